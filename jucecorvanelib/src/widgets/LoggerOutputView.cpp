/*
 * Carries log lines from the logging threads into a code editor and colours them by level. Write
 * queues a line under the mutex, and the timer's Drain takes the queue over and inserts the text.
 * The editor then calls the tokeniser, which returns one token per line; its type is an index into
 * kLevelWords and so into the colour scheme.
 */
#include "jucecorvanelib/src/widgets/LoggerOutputView.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::array<const char*, 7> kLevelWords = {"debug", "info", "notice", "warning", "error", "except", "assert"};
constexpr std::array<juce::uint32, 7> kLevelColours = {0xFF0000FF, 0xFF000000, 0xFF000000, 0xFFFFA500,
                                                       0xFFFF0000, 0xFF800080, 0xFFFF0000};
} // namespace

int LoggerOutputView::CodeTok::LevelOfLine(const juce::String& inLine, int inLevel)
{
    int level = inLevel;
    for (size_t i = 0; i < kLevelWords.size(); ++i)
        if (inLine.contains(kLevelWords[i]))
            level = int(i);
    // The table's order decides, not the place in the text: a line holding both "error" and "info"
    // gives 4.
    return level;
}

int LoggerOutputView::CodeTok::readNextToken(juce::CodeDocument::Iterator& ioSource)
{
    juce::String line;
    while (!ioSource.isEOF() && ioSource.peekNextChar() != '\n')
        line += juce::String::charToString(ioSource.nextChar());
    mLevel = LevelOfLine(line, mLevel);
    // Steps over the line break; without it the next call would stop at the same '\n' and make no
    // progress.
    ioSource.skip();
    return mLevel;
}

juce::CodeEditorComponent::ColourScheme LoggerOutputView::CodeTok::getDefaultColourScheme()
{
    // Entries are set in kLevelWords order because the editor looks up a token's colour by its
    // position here.
    juce::CodeEditorComponent::ColourScheme scheme;
    for (size_t i = 0; i < kLevelWords.size(); ++i)
        scheme.set(kLevelWords[i], juce::Colour(kLevelColours[i]));
    return scheme;
}

LoggerOutputView* LoggerOutputView::Create(const rapidxml::xml_node<char>* /*inNode*/, const std::string& inName,
                                           SShared& /*ioShared*/)
{
    auto view = std::make_unique<LoggerOutputView>(inName);
    if (CLog* log = CLog::GetInstance())
        log->SetOutput(view.get());
    return view.release();
}

LoggerOutputView::LoggerOutputView(const std::string& inName) : SmartComponent(inName)
{
    addAndMakeVisible(mEditor);
    startTimer(kDrainMs);
}

LoggerOutputView::~LoggerOutputView()
{
    stopTimer();
    // Only this view's own place: another output installed since stays the logger's.
    if (CLog* log = CLog::GetInstance(); log != nullptr && log->mOutput.load() == this)
        log->SetOutput(nullptr);
}

void LoggerOutputView::Write(const std::string& inLine)
{
    const std::lock_guard<std::mutex> lock(mQueueMutex);
    if (mQueue.size() >= kMaxQueuedLines)
        mQueue.pop_front();
    mQueue.push_back(inLine);
}

void LoggerOutputView::Drain()
{
    // Swapping keeps the lock for a moment only, so the slower inserts do not hold up a thread in
    // Write.
    std::deque<std::string> lines;
    {
        const std::lock_guard<std::mutex> lock(mQueueMutex);
        lines.swap(mQueue);
    }
    for (const std::string& line : lines)
        mEditor.insertTextAtCaret(juce::String::fromUTF8(line.c_str(), int(line.size())));
}

void LoggerOutputView::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    mEditor.setBounds(0, 0, getWidth(), getHeight());
}

} // namespace Corvane::JuceCorvaneLib
