/*
 * Feeds configuration text to the logger, then checks the settings it leaves and the report it
 * prints, which Take collects from standard output. The logger is a single shared instance, so its
 * state carries over from one Configure to the next, and tests that open a log file finish with a
 * comment-only configuration to close it and get stdout back. The LogFileNames tests need no
 * configuration: they call the date stamp and rotation functions directly.
 */
#include "LogTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace
{

const CLog::Settings& Settings()
{
    return CLog::GetInstance()->GetSettings();
}

// Points $HOME at a folder for the length of a test.
class HomeOverride
{
public:
    explicit HomeOverride(const std::string& home)
    {
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv("HOME"))
            mOld = old;
        setenv("HOME", home.c_str(), 1);
    }
    ~HomeOverride()
    {
        if (mOld.empty())
            unsetenv("HOME");
        else
            setenv("HOME", mOld.c_str(), 1);
    }

private:
    std::string mOld;
};

} // namespace

TEST_F(LogFixture, SettingsAndCategoriesAreParsed)
{
    // The input mixes line ends, tabs, repeated categories and malformed lines. A comment mark
    // counts only at the start of the line: " # word" is read as category "#" with an unknown
    // level. The last line has no line break and must still be parsed.
    Configure("# comment\n"
              "// another\n"
              "   \t \n"
              "LogInRelease 1\r\n"
              "gui debug\n"
              "gui error\n"
              "  preset\t\tnotice  \n"
              "early warning\n"
              " # word\n"
              "DebugAllFlag 1\n"
              "late error\n"
              "LogRotate 3 files\n"
              "PERF_LOGGER 1\n"
              "PERF_HISTO_MIN 10 us\n"
              "CsvFormat 7\n"
              "LogOutputColors true");
    const std::string report = Take();
    EXPECT_EQ(report, "## LogInRelease : 1\n"
                      "Log level word not existing.\n"
                      "## DebugAllFlag : 1\n"
                      "## WARNING : this line is ignored as not well-formed LogRotate 3 files\n"
                      "## CsvFormat : 7\n"
                      "## LogOutputColors : true\n");
    EXPECT_TRUE(Settings().mLogInRelease.load());
    EXPECT_TRUE(Settings().mCsvFormat);
    // "true" is not a number, so it reads as off, although the report repeats it as written.
    EXPECT_FALSE(Settings().mLogOutputColors);
    // The three-word LogRotate line was ignored, so the default stays.
    EXPECT_EQ(Settings().mLogRotate, 0);
    // The later of the two gui lines wins, and the unknown level word leaves "#" at 4.
    const std::map<std::string, int32_t, std::less<>> expected = {
        {"gui", 0}, {"preset", 2}, {"early", 3}, {"late", 0}, {"#", 4}};
    EXPECT_EQ(Settings().mCategories, expected);
}

TEST_F(LogFixture, OnOffValuesAndDebugAllWithoutDigits)
{
    struct Case
    {
        const char* line;
        bool on;
    };
    // Only a number above zero switches the setting on; a sign is accepted, and a word counts as
    // zero.
    const Case cases[] = {{"LogInRelease 1", true}, {"LogInRelease true", false}, {"LogInRelease 0", false},
                          {"LogInRelease +2", true}, {"LogInRelease -1", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Configure(std::string(c.line) + "\n");
        EXPECT_EQ(Settings().mLogInRelease.load(), c.on);
    }
    // Drops the report lines of the loop, so the next check sees only its own.
    Take();
    Configure("DebugAllFlag abc\ngui error\n");
    EXPECT_EQ(Take(), "## DebugAllFlag : abc\n");
    // With a DebugAllFlag value that has no digits, the category gets 4 instead of the 0 that
    // "error" gave in the test above.
    EXPECT_EQ(Settings().mCategories.at("gui"), 4);
}

TEST_F(LogFixture, CommentOnlyFileRestoresDefaults)
{
    // Moves settings away from their defaults first, so that the second configuration has
    // something to reset.
    Configure("LogInRelease 1\nCsvFormat 1\nLogRotate 2\ngui debug\n");
    Configure("# nothing\n\n");
    EXPECT_FALSE(Settings().mLogInRelease.load());
    EXPECT_FALSE(Settings().mCsvFormat);
    EXPECT_TRUE(Settings().mExtendedFilename);
    EXPECT_TRUE(Settings().mLogOutputColors);
    EXPECT_EQ(Settings().mLogRotate, 0);
    EXPECT_TRUE(Settings().mCategories.empty());
}

TEST_F(LogFixture, VerboseReportLines)
{
    Configure("gui info\n", true);
    const std::string path = mDir / "log.conf";
    EXPECT_EQ(Take(), "## Config File : " + path + "\n"
                      "###################### \n"
                      "## Log Conf parsing ## \n"
                      "###################### \n"
                      "## Category : gui          level : info\n"
                      "###################### \n"
                      "## Final Output File : \n"
                      "#### Output file not open ()\n");

    CLog::GetInstance()->ReadConfigFileLocked("", true, true);
    EXPECT_EQ(Take(), "#### Log conf file empty.\n"
                      "## Final Output File : \n"
                      "#### Output file not open ()\n");
    CLog::GetInstance()->ReadConfigFileLocked(mDir / "absent.conf", false, true);
    EXPECT_EQ(Take(), "Conf file " + (mDir / "absent.conf") + " not found.\n");
    // The last argument turns the report on; without it a missing file is passed over silently.
    CLog::GetInstance()->ReadConfigFileLocked(mDir / "absent.conf", false, false);
    EXPECT_EQ(Take(), "");
}

TEST_F(LogFixture, LogFileReceivesStandardOutputUntilItCloses)
{
    const std::string logFile = mDir / "run.log";
    Configure("OutputFile " + logFile + "\nExtendedFilename 0\nlines info\n");
    // The redirect notice is the last line on the original stdout; what follows goes to the file.
    EXPECT_EQ(Take(), "## OutputFile : " + logFile + "\n## ExtendedFilename : 0\n#### Redirect stdout to file " +
                          logFile + "\n");
    EXPECT_TRUE(Settings().mLogToFile.load());
    CLOG_INFO("lines", "into the file");
    // Not a log statement: the redirection takes everything written to stdout.
    std::cout << "plain text" << std::endl;
    Configure("# close\n");   // replacing the settings closes the file and gives stdout back
    EXPECT_FALSE(Settings().mLogToFile.load());
    std::cout << "after" << std::endl;
    EXPECT_EQ(Take(), "after\n");

    const std::string written = TempDir::Read(logFile);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // first line of the file.
    EXPECT_EQ(written.rfind("#### Stdout redirected to file " + logFile + "\n", 0), 0u) << written;
    EXPECT_NE(written.find(" | lines       | info    | into the file\n"), std::string::npos) << written;
    EXPECT_NE(written.find("plain text\n"), std::string::npos);
    // Colors are on by default, yet no escape character, which starts a color sequence, may reach
    // the file.
    EXPECT_EQ(written.find('\x1b'), std::string::npos);
}

TEST_F(LogFixture, RotationAndDateStampExcludeEachOther)
{
    const std::string logFile = mDir / "x.log";
    // Rotation wins over the date stamp whichever line comes first.
    for (const char* order : {"LogRotate 2\nExtendedFilename 1\n", "ExtendedFilename 1\nLogRotate 2\n"})
    {
        SCOPED_TRACE(order);
        Configure("OutputFile " + logFile + "\n" + order);
        EXPECT_EQ(Settings().mLogRotate, 2);
        EXPECT_FALSE(Settings().mExtendedFilename);
        const std::string& name = Settings().mOutputFile;
        // The stored rotation index survives from one pass to the next, so either of the two slots
        // is accepted.
        EXPECT_TRUE(name == mDir / "x_0.log" || name == mDir / "x_1.log") << name;
        Configure("# close\n");
    }
}

TEST_F(LogFixture, BareFileNamesGoToTheDesktop)
{
    HomeOverride home(mDir.Path());
    std::filesystem::create_directories(mDir / "Desktop");
    // Rotation and date stamp are both off, so the file name stays exactly as given and can be
    // compared whole.
    Configure("OutputFile run.log\nLogRotate 0\nExtendedFilename 0\n");
    // Compared as text, so the double slash matters here, although the system treats it as a
    // single one.
    EXPECT_EQ(Settings().mOutputFile, mDir / "Desktop//run.log");
    EXPECT_TRUE(Settings().mLogToFile.load());
    Configure("# close\n");
}

TEST(LogFileNames, DateStampFollowsTheCtimeLayout)
{
    std::tm march5{};
    march5.tm_year = 2024 - 1900;
    // Months count from 0, so 2 is March.
    march5.tm_mon = 2;
    march5.tm_mday = 5;
    march5.tm_hour = 9;
    march5.tm_min = 4;
    march5.tm_sec = 3;
    // A negative value lets mktime work out daylight saving, so the hour comes back unchanged when
    // the stamp is made in local time.
    march5.tm_isdst = -1;
    // The ctime layout pads a one-digit day with a space, and spaces become underscores, hence two
    // of them before the 5.
    EXPECT_EQ(CLog::MakeDateStamp(std::mktime(&march5)), "2024_Mar__5_09-04-03");
    std::tm march12 = march5;
    march12.tm_mday = 12;
    // The copy was taken after mktime had filled this field in, so it is set back to undecided.
    march12.tm_isdst = -1;
    EXPECT_EQ(CLog::MakeDateStamp(std::mktime(&march12)), "2024_Mar_12_09-04-03");
}

TEST(LogFileNames, RotationCyclesThroughTheSlots)
{
    TempDir dir;
    // Three slots, so the fourth call wraps around to 0.
    const char* expected[] = {"x_0.log", "x_1.log", "x_2.log", "x_0.log"};
    for (const char* slot : expected)
    {
        std::string name = dir / "x.log";
        CLog::ApplyRotation(name, 3);
        EXPECT_EQ(name, dir / slot);
    }
    // The index file holds the slot used last, not the next one.
    EXPECT_EQ(TempDir::Read(dir / "x_N.log"), "0");

    dir.Write("y_N.log", "7");
    std::string y = dir / "y.log";
    CLog::ApplyRotation(y, 3);
    // A stored 7 is followed by 8, and 8 modulo 3 gives slot 2.
    EXPECT_EQ(y, dir / "y_2.log");

    std::string plain = dir / "run";
    CLog::ApplyRotation(plain, 3);
    EXPECT_EQ(plain, dir / "run_0");
    EXPECT_EQ(TempDir::Read(dir / "run_N"), "0");

    dir.Write("z_N.log", "garbage");
    std::string z = dir / "z.log";
    CLog::ApplyRotation(z, 3);
    // An index that is not a number starts over at 0, as a missing file does.
    EXPECT_EQ(z, dir / "z_0.log");

    std::string dotted = dir / "v.1/file";
    CLog::ApplyRotation(dotted, 2);
    // The dot belongs to the folder, so it is not taken for an extension and the slot goes at the
    // end.
    EXPECT_EQ(dotted, dir / "v.1/file_0");

    // Indexes edited by hand: the largest number does not overflow, a negative one starts over.
    for (const auto& [index, slot] : {std::pair<const char*, const char*>{"9223372036854775807", "w_2.log"},
                                      {"-5", "w_0.log"}})
    {
        SCOPED_TRACE(index);
        // Written anew for each case because rotation stores its own index there. The largest
        // value leaves 1 modulo 3, and the next slot is 2; adding 1 before the modulo would
        // overflow.
        dir.Write("w_N.log", index);
        std::string w = dir / "w.log";
        CLog::ApplyRotation(w, 3);
        EXPECT_EQ(w, dir / slot);
    }
}
