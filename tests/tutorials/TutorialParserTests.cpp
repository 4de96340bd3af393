// The import of tutorials through the outside parser, a small script standing for it: the exact
// argument vector it receives, the backup of the tutorial folder, and what counts as its output.

#include "basictools/Resources.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Corvane::JuceCorvaneLib::TutoEditor;
namespace fs = std::filesystem;

namespace
{
// A file that cannot be opened gives an empty text, so a missing file shows up as a failed
// comparison and not as an exception.
std::string Read(const fs::path& inPath)
{
    std::ifstream in(inPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A line break at the end adds no empty last line: "a\nb\n" gives "a" and "b". An argument with a
// line break in it would count as two.
std::vector<std::string> Lines(const std::string& inText)
{
    std::vector<std::string> lines;
    std::istringstream in(inText);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs the real import against a shell script in a fresh folder. A test writes the script with
// Parser and the existing tutorials with Tutorial, calls ParseTutorials, and then compares the
// folders, the message and the arguments the script noted down.
class TutorialParser : public ::testing::Test
{
protected:
    TutorialParser()
    {
        // mkdtemp writes the unique name over the six X, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tutorial-parser-XXXXXX";
        mFolder = mkdtemp(pattern);
        mPaths.mParserFolder = (mFolder / "parse_tuto").string() + "/";
        mPaths.mProgram = mPaths.mParserFolder + "parse_tuto";
        // The parser folder already ends in a slash, so the path has two in a row.
        // GetTutorialParserPaths builds it the same way, as the last test checks, and the system
        // reads them as one.
        mPaths.mTokenFile = mPaths.mParserFolder + "/token.json";
        mPaths.mTutorialFolder = (mFolder / "gui_xml" / "tutorials").string();
        mPaths.mOutputFolder = mPaths.mTutorialFolder + "/";
        // The backup folder is only named here. Whether it exists after a call tells the tests if
        // anything was moved.
        mPaths.mBackupFolder = (mFolder / "gui_xml" / "tutorials_backup_now").string() + "/";
        fs::create_directories(mPaths.mParserFolder);
        std::ofstream(mPaths.mTokenFile) << "{}";
        fs::create_directories(mPaths.mTutorialFolder);
    }
    ~TutorialParser() override { fs::remove_all(mFolder); }

    // The parser: writes each argument on a line of "args.txt", then runs the given shell lines.
    void Parser(const std::string& inThen)
    {
        // "$@" in quotes keeps each argument whole, spaces included. In the lines added by a test,
        // $4 is the output folder, since the order is -id, the id, -o, the folder, -token, the
        // token file.
        std::ofstream(mPaths.mProgram) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                                       << (mFolder / "args.txt").string() << "\"\n" << inThen << "\n";
        // The script is started as a program of its own, so it needs the right to be executed.
        fs::permissions(mPaths.mProgram, fs::perms::owner_all);
    }
    void Tutorial(const std::string& inName, const std::string& inText = "<rootnode/>")
    {
        std::ofstream(fs::path(mPaths.mTutorialFolder) / inName) << inText;
    }
    // A directory is listed in no fixed order, so the names are sorted before a test compares
    // them. Sub-folders are marked with a closing slash.
    std::vector<std::string> Files(const fs::path& inFolder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(inFolder))
            names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path mFolder;
    TutorialParserPaths mPaths;
    std::string mMessage;
};
} // namespace

TEST_F(TutorialParser, TheParserGetsItsArgumentsUnchangedAndTheFormerTutorialsAreBackedUp)
{
    Parser("echo '<rootnode/>' > \"$4/new.xml\"");
    Tutorial("old.xml");
    Tutorial("notes.txt");
    fs::create_directories(fs::path(mPaths.mTutorialFolder) / "pictures");
    // The second id has quotes, a variable, a semicolon and backquotes, which a shell would split,
    // replace or run. It has to reach the parser as one argument, letter for letter.
    for (const std::string id : {"Tuto ID", "a \"quoted\" $HOME; rm -rf x `id`"})
    {
        SCOPED_TRACE(id);
        // The paths of the fixture are fixed, so both runs use the same backup folder. With the
        // first run's backup removed, the last check sees only what the second run moved.
        fs::remove_all(mPaths.mBackupFolder);
        ASSERT_TRUE(ParseTutorials(id, mPaths, mMessage));
        EXPECT_EQ(mMessage, "Tutorials successfully parsed");
        EXPECT_EQ(Lines(Read(mFolder / "args.txt")),
                  (std::vector<std::string>{"-id", id, "-o", mPaths.mOutputFolder, "-token", mPaths.mTokenFile}));
    }
    // The first run moved every file aside (sub-folders stay); the second the first run's output.
    EXPECT_EQ(Files(mPaths.mTutorialFolder), (std::vector<std::string>{"new.xml", "pictures/"}));
    EXPECT_EQ(Files(mPaths.mBackupFolder), (std::vector<std::string>{"new.xml"}));
}

TEST_F(TutorialParser, AParseThatWritesNoTutorialLeavesTheFolderAsItWas)
{
    // The parser writes something, but no tutorial file.
    Parser("echo log > \"$4/parse.log\"");
    Tutorial("old.xml", "<rootnode><screen/></rootnode>");
    Tutorial("notes.txt");
    // The script succeeds in writing "parse.log", but only a tutorial file counts as a result. The
    // old files are back in place afterwards, the log stays beside them, and no backup folder is
    // left.
    EXPECT_FALSE(ParseTutorials("doc", mPaths, mMessage));
    EXPECT_EQ(mMessage, "Error parsing the tutorial, no file were generated. Check the Tuto ID.");
    EXPECT_EQ(Files(mPaths.mTutorialFolder), (std::vector<std::string>{"notes.txt", "old.xml", "parse.log"}));
    EXPECT_EQ(Read(fs::path(mPaths.mTutorialFolder) / "old.xml"), "<rootnode><screen/></rootnode>");
    EXPECT_FALSE(fs::exists(mPaths.mBackupFolder));

    // Without any tutorial nothing is moved, and the files left there are no parser output.
    fs::remove(fs::path(mPaths.mTutorialFolder) / "old.xml");
    EXPECT_FALSE(ParseTutorials("doc", mPaths, mMessage));
    EXPECT_FALSE(fs::exists(mPaths.mBackupFolder));
    EXPECT_EQ(Files(mPaths.mTutorialFolder), (std::vector<std::string>{"notes.txt", "parse.log"}));
}

TEST_F(TutorialParser, RefusalsBeforeTheParserRuns)
{
    Parser("echo '<rootnode/>' > \"$4/new.xml\"");
    // An empty id is refused with a message of its own, before the parser's files matter.
    EXPECT_FALSE(ParseTutorials("", mPaths, mMessage));
    EXPECT_EQ(mMessage, "Error parsing the tutorial (internal).");
    // The program is still there. The token file alone being gone is enough for the parser to
    // count as not found.
    fs::remove(mPaths.mTokenFile);
    EXPECT_FALSE(ParseTutorials("doc", mPaths, mMessage));
    EXPECT_EQ(mMessage, "The parser hasn't been found in : " + mPaths.mParserFolder);
    // The script writes this file as its first act, so its absence shows that neither refusal
    // started it.
    EXPECT_FALSE(fs::exists(mFolder / "args.txt"));
    // A missing tutorial folder is made before the parser runs; a program that cannot start
    // writes nothing.
    std::ofstream(mPaths.mTokenFile) << "{}";
    fs::remove_all(mPaths.mTutorialFolder);
    fs::remove(mPaths.mProgram);
    EXPECT_FALSE(ParseTutorials("doc", mPaths, mMessage));
    EXPECT_TRUE(fs::is_directory(mPaths.mTutorialFolder));
    EXPECT_EQ(mMessage, "Error parsing the tutorial, no file were generated. Check the Tuto ID.");
}

TEST_F(TutorialParser, ThePathsComeFromTheProgramDataAndResourcesFolders)
{
    Corvane::Resources* resources = Corvane::Resources::GetInstance();
    const TutorialParserPaths paths = GetTutorialParserPaths("/res/gui_xml/tutorials");
    const std::string parser = resources->GetProgramDataFolder() + "/Corvane/parse_tuto/";
    EXPECT_EQ(paths.mParserFolder, parser);
    EXPECT_EQ(paths.mProgram, parser + "parse_tuto");
    EXPECT_EQ(paths.mTokenFile, parser + "/token.json");
    EXPECT_EQ(paths.mOutputFolder, resources->GetResourcesFolder() + "gui_xml/tutorials/");
    // rfind with position 0 matches at the start only, so this asks whether the path begins with
    // the text. The part after it is left open.
    EXPECT_EQ(paths.mBackupFolder.rfind("/res/gui_xml/tutorials_backup_", 0), 0u) << paths.mBackupFolder;
    EXPECT_EQ(TutorialParserArguments("x", paths),
              (std::vector<std::string>{"-id", "x", "-o", paths.mOutputFolder, "-token", paths.mTokenFile}));
}
