/*
 * Sends a question either to an installed answerer or to a juce::FileChooser launched
 * asynchronously. The answerer and the last chooser live in function-local statics, created at
 * first use and shared by every caller.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/FileQuestions.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
FileQuestionAnswerer& Answerer()
{
    static FileQuestionAnswerer answerer;
    return answerer;
}
// The last chooser: kept until the next question replaces it (one question at a time).
std::unique_ptr<juce::FileChooser>& LastChooser()
{
    static std::unique_ptr<juce::FileChooser> chooser;
    return chooser;
}
} // namespace

void SetFileQuestionAnswerer(FileQuestionAnswerer answerer) { Answerer() = std::move(answerer); }

void AskFileQuestion(const FileQuestion& question, FileAnswer answer)
{
    // An empty std::function tests false, which is how installing null brings the chooser back.
    if (Answerer())
    {
        Answerer()(question, std::move(answer));
        return;
    }
    // launchAsync returns at once and the dialog lives only as long as its chooser, so a local
    // chooser would take the dialog down before the user answers.
    auto& chooser = LastChooser();
    chooser = std::make_unique<juce::FileChooser>(
        ToJuceString(question.title),
        question.initialPath.empty() ? juce::File::getCurrentWorkingDirectory()
                                     : juce::File(ToJuceString(question.initialPath)),
        ToJuceString(question.pattern), true, false);
    int flags = 0;
    switch (question.kind)
    {
    case FileQuestionKind::OpenFile:
        flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
        break;
    case FileQuestionKind::OpenFolder:
        flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
        break;
    case FileQuestionKind::SaveFile:
        flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                juce::FileBrowserComponent::warnAboutOverwriting;
        break;
    }
    // The callback owns the answer because the asker has returned by then. A dismissed dialog
    // gives an empty File, whose full path is the empty string.
    chooser->launchAsync(flags, [answer = std::move(answer)](const juce::FileChooser& done) {
        answer(done.getResult().getFullPathName().toStdString());
    });
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
