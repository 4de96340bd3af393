/*
 * Checks the text the logger writes and the settings it keeps between calls. The static line
 * composers are tested on plain values; the other tests drive the one shared logger inside the
 * fixture, which redirects standard output into a string. Take() returns that string and empties
 * it, so a Take() right after Configure() drops whatever configuring printed and the next one
 * holds only the lines under test. Where a call takes a name as text, the number after it is its
 * length, as in ("gui", 3).
 */
#include "LogTestSupport.h"

#include <regex>
#include <stdexcept>

namespace
{

const char kEsc = 27;

class RecordingOutput : public CLog::Output
{
public:
    void Write(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

} // namespace

TEST(LogLines, HumanReadableFormPadsEachField)
{
    // The last argument is the width of the category column, so "gui" gets 8 spaces to reach 11.
    // The first number is padded to 9, the thread with its T to 6 and the level word to 7, and " |
    // " follows each.
    EXPECT_EQ(CLog::ComposeLine(1234, 5678, "gui", 4, "m", 11),
              "| 1234     "
              " | T5678 "
              " | gui        "
              " | error  "
              " | m\n");
    // Longer fields are written whole and shift the rest of the line.
    EXPECT_EQ(CLog::ComposeLine(1234567890, 123456, "fourteen_chars", 1, "x", 11),
              "| 1234567890 | T123456 | fourteen_chars | info    | x\n");
}

TEST(LogLines, CsvFormDoublesQuotes)
{
    // CSV fields get no padding and the thread no T. Only the message is quoted, so a line break
    // inside it stays as it is and one record can span two lines.
    EXPECT_EQ(CLog::ComposeCsvLine(12, 34, "gui", 3, "a\"b"), "12,34,gui,warning,\"a\"\"b\"\n");
    EXPECT_EQ(CLog::ComposeCsvLine(0, 1, "c", 0, "two\nlines"), "0,1,c,debug,\"two\nlines\"\n");
}

TEST_F(LogFixture, WithoutConfigurationNothingIsLoggedOrThrown)
{
    CLog* log = CLog::GetInstance();
    // Levels run from 0 (debug) to 6 (assert); even the highest is refused while no configuration
    // is active. Asking must not add the category either, which the empty map below confirms.
    for (int level = 0; level <= 6; ++level)
        EXPECT_FALSE(log->ShouldLog("gui", 3, level)) << level;
    EXPECT_FALSE(log->LogException("gui", 3, "cond", 4));
    CLOG_ERROR("gui", "dropped");
    EXPECT_TRUE(log->GetSettings().mCategories.empty());
    EXPECT_EQ(Take(), "");
}

// On a terminal a warning is yellow and an error red, each closed by a reset; other lines have no
// escape at all (a reset after every line put one at the start of the next).
TEST(LogLines, ColoursAreForWarningsAndErrorsEachClosedByAReset)
{
    const std::string esc(1, kEsc);
    EXPECT_EQ(CLog::ColouredLine("| w\n", 3), esc + "[1;33m| w\n" + esc + "[0m");
    EXPECT_EQ(CLog::ColouredLine("| e\n", 4), esc + "[1;31m| e\n" + esc + "[0m");
    for (int level : {0, 1, 2})
        EXPECT_EQ(CLog::ColouredLine("| n\n", level), "| n\n") << level;
}

// Standard output that is no terminal (here a capture; a file or a pipe alike) gets plain lines,
// colours on or not.
TEST_F(LogFixture, StandardOutputLinesWithoutATerminalHaveNoEscapes)
{
    Configure("LogInRelease 1\n");
    Take();
    CLog* log = CLog::GetInstance();
    // "x" is not in the configuration, so it starts at level 3 (warning): 2 is dropped and 3
    // passes.
    log->Log("x", 1, 2, "dropped");
    EXPECT_EQ(Take(), "");
    log->Log("x", 1, 3, "value ", 42, ' ', 0.5);
    const std::string warning = Take();
    EXPECT_TRUE(std::regex_match(warning, std::regex(R"(\| \d+ +\| T\d+ +\| x {11}\| warning \| value 42 0\.5\n)"))) << warning;
    EXPECT_EQ(log->GetSettings().mCategories.at("x"), 3);

    log->Log("x", 1, 4, "bad");
    // Lowering the level lets the notice through. The call also prints a line of its own, so the
    // checks below search the text instead of comparing all of it.
    log->SetCategoryLevel("x", 1, 2);
    log->Log("x", 1, 2, "notice");
    const std::string rest = Take();
    EXPECT_EQ(rest.find(kEsc), std::string::npos) << rest;
    EXPECT_NE(rest.find("| error   | bad\n"), std::string::npos) << rest;
    EXPECT_NE(rest.find("| notice  | notice\n"), std::string::npos) << rest;
}

TEST_F(LogFixture, ColoursOffCsvAndSink)
{
    Configure("LogInRelease 1\nLogOutputColors 0\nCsvFormat 1\n");
    Take();
    RecordingOutput sink;
    // The logger writes through this pointer to a local object, so the pointer is cleared at the
    // end of the test, while the sink still exists.
    CLog::GetInstance()->SetOutput(&sink);
    CLOG_WARNING("csv", "say \"hi\"");
    const std::string line = Take();
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d+,\d+,csv,warning,"say ""hi"""\n)"))) << line;
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], line);
    CLog::GetInstance()->SetOutput(nullptr);
}

TEST_F(LogFixture, AssertionCheckFollowsTheCategoryLevel)
{
    Configure("LogInRelease 1\nstrict assert\n");
    CLog* log = CLog::GetInstance();
    try
    {
        // "fresh" has no configured level and so starts at 3; a failed check at 5 reaches it and
        // throws, with the condition text as what().
        log->LogException("fresh", 5, "x > 0", 5);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "x > 0");
    }
    // "strict" was configured as assert (6), which is above 5, so the same failure returns true
    // without throwing.
    EXPECT_TRUE(log->LogException("strict", 6, "x > 0", 5));
    EXPECT_THROW(CLOG_ASSERT(1 + 1 == 3, "fresh", "sum"), std::logic_error);
    const std::string logged = Take();
    EXPECT_NE(logged.find("assert fail  => 1 + 1 == 3\nat file : LogTests.cpp:"), std::string::npos) << logged;
}

TEST_F(LogFixture, ConditionAndInternalErrorForms)
{
    Configure("LogInRelease 1\nLogOutputColors 0\n");
    Take();
    const int answer = 41;
    CLOG_CHECK(answer == 42, "gui", "wrong answer");
    const std::string check = Take();
    EXPECT_NE(check.find("| Condition failed  => answer == 42\nin file : LogTests.cpp:"), std::string::npos) << check;
    EXPECT_NE(check.find("\nwrong answer\n"), std::string::npos);
    CLOG_INTERNAL_ERROR("broken", CLOG_VAR(answer));
    const std::string report = Take();
    // The test framework puts each body in a method called TestBody, hence that name in the
    // report. The file name appears without its directory, so renaming the source breaks this
    // pattern.
    EXPECT_TRUE(std::regex_search(report, std::regex(R"(\| LogTests\.cpp:\d+ \[TestBody\] broken\n\[LOG\] ## answer = 41\n$)")))
        << report;
}

TEST_F(LogFixture, LevelWordsAndRuntimeLevels)
{
    EXPECT_EQ(CLog::ParseLevel("debug", 5), 0);
    EXPECT_EQ(CLog::ParseLevel("assert", 6), 6);
    EXPECT_EQ(Take(), "");
    // Words are matched case-sensitively: "Error" is reported as unknown, and the call still
    // yields 4.
    EXPECT_EQ(CLog::ParseLevel("Error", 5), 4);
    EXPECT_EQ(Take(), "Log level Error not existing.\n");

    CLog* log = CLog::GetInstance();
    log->SetCategoryLevel("gui", 3, 1);
    EXPECT_EQ(Take(), "[LOG] Setting category gui to level info\n");
    log->SetCategoryLevel("gui", 3, 5);
    EXPECT_EQ(Take(), "[LOG] Setting category gui to level except\n");
    EXPECT_EQ(log->GetSettings().mCategories.size(), 1u);
    EXPECT_EQ(log->GetSettings().mCategories.at("gui"), 5);
}

TEST_F(LogFixture, UsersCountAndTheLastReleaseRestoresDefaults)
{
    EXPECT_TRUE(CLog::Acquire());
    EXPECT_FALSE(CLog::Acquire());
    Configure("LogInRelease 1\ngui debug\n");
    EXPECT_FALSE(CLog::Release());
    EXPECT_TRUE(CLog::GetInstance()->GetSettings().mLogInRelease.load());
    // The count went 0, 1, 2 and is now back to 0. Only the step that reaches 0 resets the
    // settings; the release before it left them alone.
    EXPECT_TRUE(CLog::Release());
    EXPECT_FALSE(CLog::GetInstance()->GetSettings().mLogInRelease.load());
    EXPECT_TRUE(CLog::GetInstance()->GetSettings().mCategories.empty());
    EXPECT_TRUE(CLog::Release());   // below zero: nothing left to reset
    // The extra release took the count to -1, so this returns it to 0 and yields false, as only
    // the step from 0 to 1 yields true. The fixture does not reset the count, so each test has to
    // leave it at 0.
    EXPECT_FALSE(CLog::Acquire());   // back to no user
}
