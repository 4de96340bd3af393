#include "basictools/CException.h"

#include <gtest/gtest.h>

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
        throw original;
    }
    catch (const std::exception& caught)
    {
        EXPECT_STREQ(caught.what(), "[SmartComponent] Mandatory child x not found(w.cpp:9)");
    }
}
