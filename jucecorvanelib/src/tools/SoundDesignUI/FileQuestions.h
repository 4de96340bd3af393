#pragma once
// The file and folder questions of the sound-design pages: the toolkit's chooser, shown
// asynchronously, or the answerer a test installs. The answer is a full path, empty when the
// question was dismissed. Message thread.

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

enum class FileQuestionKind
{
    OpenFile,
    OpenFolder,
    SaveFile,
};

struct FileQuestion
{
    FileQuestionKind kind = FileQuestionKind::OpenFile;
    std::string title;
    std::string initialPath;
    std::string pattern;
};

using FileAnswer = std::function<void(const std::string&)>;
using FileQuestionAnswerer = std::function<void(const FileQuestion&, FileAnswer)>;

// Asks; the answer comes later on the message thread (at once from a test's answerer).
void AskFileQuestion(const FileQuestion& question, FileAnswer answer);
// Replaces the toolkit's chooser (null restores it).
void SetFileQuestionAnswerer(FileQuestionAnswerer answerer);

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
