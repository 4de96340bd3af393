#include "jucecorvanelib/src/tools/TutoEditor/TutoParser.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
namespace fs = std::filesystem;

size_t CountFiles(const std::string& inFolder, bool inOnlyTutorials)
{
    std::error_code error;
    size_t count = 0;
    for (fs::directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && (!inOnlyTutorials || it->path().extension() == ".xml"))
            ++count;
    return count;
}

// Moves every entry that is not a folder from one folder into another; false at the first failure.
bool MoveFiles(const fs::path& inFrom, const fs::path& inTo)
{
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(inFrom, error), end; !error && it != end; it.increment(error))
        if (!it->is_directory(error))
            files.push_back(it->path());
    if (error)
        return false;
    for (const fs::path& file : files)
    {
        if (!fs::copy_file(file, inTo / file.filename(), fs::copy_options::none, error) || !fs::remove(file, error))
        {
            CLOG_ERROR("TutoEditor", "[ParseTutorials] Could not move ", file.string(), ": ", error.message());
            return false;
        }
    }
    return true;
}

// Runs the program with the arguments, no command interpreter between; waits for its end.
void Run(const std::string& inProgram, const std::vector<std::string>& inArguments)
{
    std::vector<std::string> argv{inProgram};
    argv.insert(argv.end(), inArguments.begin(), inArguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (const int result = posix_spawn(&pid, inProgram.c_str(), nullptr, nullptr, pointers.data(), environ); result != 0)
    {
        CLOG_ERROR("TutoEditor", "[ParseTutorials] Could not start ", inProgram, ": ", std::strerror(result));
        return;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR)
    {
    }
}
} // namespace

TutorialParserPaths GetTutorialParserPaths(const std::string& inTutorialFolder)
{
    Resources* resources = Resources::GetInstance();
    TutorialParserPaths paths;
    paths.mParserFolder = resources->GetProgramDataFolder() + "/" + "Corvane" + "/" + "parse_tuto" + "/";
    paths.mProgram = paths.mParserFolder + "parse_tuto";
    paths.mTokenFile = paths.mParserFolder + "/" + "token.json";
    paths.mOutputFolder = resources->GetResourcesFolder() + "gui_xml" + "/" + "tutorials" + "/";
    paths.mTutorialFolder = inTutorialFolder;
    paths.mBackupFolder = GetParentFolder(inTutorialFolder) + "/" + "tutorials_backup_" + GetDateTimeString() + "/";
    return paths;
}

std::vector<std::string> TutorialParserArguments(const std::string& inDocumentId, const TutorialParserPaths& inPaths)
{
    return {"-id", inDocumentId, "-o", inPaths.mOutputFolder, "-token", inPaths.mTokenFile};
}

bool ParseTutorials(const std::string& inDocumentId, const TutorialParserPaths& inPaths, std::string& outMessage)
{
    if (inDocumentId.empty())
    {
        outMessage = "Error parsing the tutorial (internal).";
        return false;
    }
    std::error_code error;
    if (!fs::exists(fs::status(inPaths.mTokenFile, error)))
    {
        outMessage = "The parser hasn't been found in : " + inPaths.mParserFolder;
        return false;
    }
    const fs::path folder(inPaths.mTutorialFolder);
    bool backedUp = false;
    if (fs::is_directory(folder, error))
    {
        if (CountFiles(inPaths.mTutorialFolder, true) > 0)
        {
            fs::create_directories(inPaths.mBackupFolder, error);
            if (error || !MoveFiles(folder, inPaths.mBackupFolder))
            {
                // What was moved goes back: the folder stays as it was.
                MoveFiles(inPaths.mBackupFolder, folder);
                outMessage = "Error while backing up the tutorials in : " + inPaths.mBackupFolder;
                return false;
            }
            backedUp = true;
        }
    }
    else if (!fs::exists(fs::status(folder, error)))
        fs::create_directories(folder, error);

    Run(inPaths.mProgram, TutorialParserArguments(inDocumentId, inPaths));

    // Only tutorial files count: anything else left in the folder is no parser output.
    if (CountFiles(inPaths.mOutputFolder, true) > 0)
    {
        outMessage = "Tutorials successfully parsed";
        return true;
    }
    if (backedUp && MoveFiles(inPaths.mBackupFolder, folder))
        fs::remove(inPaths.mBackupFolder, error);
    outMessage = "Error parsing the tutorial, no file were generated. Check the Tuto ID.";
    return false;
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
