#pragma once
// LoggerOutputView, element "logger_output": the program's log while it runs. It is the logger's
// output; every line is coloured by the last level word it holds (a line without one keeps the
// colour of the line before). A logging thread never waits for the message thread: Write only
// queues the line under a lock of its own held for a push, and a message-thread timer moves the
// queued lines into the view.
// Threads: Write from any thread; everything else on the message thread.

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <deque>
#include <mutex>

namespace Corvane::JuceCorvaneLib
{

class LoggerOutputView : public DeclarativeUI::SmartComponent, public CLog::Output, private juce::Timer
{
public:
    // Lines kept waiting at most: older ones are dropped when a burst outruns the view.
    static constexpr size_t kMaxQueuedLines = 10000;
    static constexpr int kDrainMs = 50;

    class CodeTok : public juce::CodeTokeniser
    {
    public:
        int readNextToken(juce::CodeDocument::Iterator& ioSource) override;
        juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;
        // The level of a line: the last of the level words found in their order, else inLevel.
        static int LevelOfLine(const juce::String& inLine, int inLevel);

    private:
        int mLevel = 0;
    };

    // Constructs the view and installs it as the logger's output.
    static LoggerOutputView* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    explicit LoggerOutputView(const std::string& inName);
    ~LoggerOutputView() override;

    void Write(const std::string& inLine) override;
    // Moves the queued lines into the editor (the timer does it every 50 ms).
    void Drain();
    void UpdateLayout() override;
    juce::CodeDocument& GetDocument() { return mDocument; }
    juce::CodeEditorComponent& GetEditor() { return mEditor; }

private:
    void timerCallback() override { Drain(); }

    CodeTok mTokeniser;
    juce::CodeDocument mDocument;
    juce::CodeEditorComponent mEditor{mDocument, &mTokeniser};
    std::mutex mQueueMutex;
    std::deque<std::string> mQueue;
};

} // namespace Corvane::JuceCorvaneLib
