#pragma once
// The import of tutorials written in online documents: the outside program "parse_tuto" (in the
// maker's folder of the program-data folder, beside its access-token file "token.json") turns a
// document into tutorial files. The tutorial folder's files are moved into a dated backup folder
// first; the program runs without a command interpreter, its arguments passed exactly as given
// ("-id" <document> "-o" <output folder> "-token" <token file>), and the editor waits for it. When
// it writes no tutorial file, the former files are put back and the backup folder goes.
// Threads: the message thread (it blocks until the program ends).

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

struct TutorialParserPaths
{
    std::string mParserFolder;    // <program data>/Corvane/parse_tuto/
    std::string mProgram;         // mParserFolder + "parse_tuto"
    std::string mTokenFile;       // mParserFolder + "/token.json"
    std::string mOutputFolder;    // <resources>gui_xml/tutorials/
    std::string mTutorialFolder;  // the player's folder, without a final separator
    std::string mBackupFolder;    // beside it: "tutorials_backup_<date and time>/"
};

// The paths for the player's tutorial folder, from the resources and the program-data folder.
TutorialParserPaths GetTutorialParserPaths(const std::string& inTutorialFolder);

// The program's argument vector (without the program itself).
std::vector<std::string> TutorialParserArguments(const std::string& inDocumentId, const TutorialParserPaths& inPaths);

// The whole import; true when the program wrote at least one tutorial file. outMessage is what
// the dialog shows.
bool ParseTutorials(const std::string& inDocumentId, const TutorialParserPaths& inPaths, std::string& outMessage);

} // namespace Corvane::JuceCorvaneLib::TutoEditor
