/*
 * Checks the two texts a failure carries: what(), which ends in the throw site for the log, and
 * UserMessageOf, which leaves it out for people. Tables of cases cover odd messages and line
 * numbers, and exceptions are caught through std::exception as a general handler would catch them.
 */
#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using Corvane::CException;

TEST(CException, TextIsMessageThenFileAndLineInParentheses)
{
    struct Case
    {
        std::string message;
        const char* file;
        int line;
        const char* expected;
    };
    // An empty message, a zero or negative line and a trailing line break get no special
    // treatment: the site is appended directly to whatever the message is.
    const Case cases[] = {
        {"Node missing", "src/a.cpp", 87, "Node missing(src/a.cpp:87)"},
        {"", "/abs/b.cpp", 1, "(/abs/b.cpp:1)"},
        {"m", "f", -12, "m(f:-12)"},
        {"m", "f", 0, "m(f:0)"},
        {"ends in a line break\n", "f.cpp", 3, "ends in a line break\n(f.cpp:3)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(CException(c.message, c.file, c.line).what(), c.expected);
    }
}

TEST(CException, CaughtAsStdExceptionAndCopiesKeepTheText)
{
    const CException original("[SmartComponent] Mandatory child x not found", "w.cpp", 9);
    EXPECT_STREQ(original.what(), CException("[SmartComponent] Mandatory child x not found", "w.cpp", 9).what());
    try
    {
        // Throwing a named object copies it, so the handler below reads the text from a copy.
        throw original;
    }
    catch (const std::exception& caught)
    {
        EXPECT_STREQ(caught.what(), "[SmartComponent] Mandatory child x not found(w.cpp:9)");
    }
}

// What a person is told leaves out the throw site, however the failure is caught; the log's text
// keeps it.
TEST(CException, UserMessageIsTheMessageWithoutTheThrowSite)
{
    struct Case
    {
        const char* name;
        std::function<void()> thrower;
        const char* told;
        const char* logged;
    };
    // Trailing blanks are trimmed only from the told text; the logged one keeps them before the
    // site. A standard exception has no site, so both texts are equal.
    const Case cases[] = {
        {"own", [] { throw CException("the bank cannot be renamed", "src/PresetBanks.cpp", 87); },
         "the bank cannot be renamed", "the bank cannot be renamed(src/PresetBanks.cpp:87)"},
        {"own ending in space", [] { throw CException("Unknown instrument 'X'. \n", "x.cpp", 3); }, "Unknown instrument 'X'.",
         "Unknown instrument 'X'. \n(x.cpp:3)"},
        {"resource file", [] { throw Corvane::ResourceFileError("font unreadable", "fonts/a.ttf", "", "AFont.cpp", 85); },
         "font unreadable", "font unreadable(AFont.cpp:85)"},
        {"standard", [] { throw std::runtime_error("disk full"); }, "disk full", "disk full"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            c.thrower();
            // Reached only if the thrower returns; without it such a case would pass unchecked.
            ADD_FAILURE() << "nothing thrown";
        }
        catch (const std::exception& caught)
        {
            EXPECT_EQ(Corvane::UserMessageOf(caught), c.told);
            EXPECT_STREQ(caught.what(), c.logged);
        }
    }
}
