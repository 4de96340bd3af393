#pragma once
// Checks of the located lines of the signals ("Signals:<line> [<operation>] <text>").

#include "tests/common/LogCapture.h"

#include <cctype>
#include <string>

namespace Corvane::Test {

// True when a captured line holds "[operation] text" right after "Signals:" and a line number.
inline bool HasLocatedLine(const LogCapture& inLog, const std::string& inOperation, const std::string& inText)
{
    const std::string all = inLog.All();
    const std::string located = " [" + inOperation + "] " + inText;
    for (size_t at = all.find(located); at != std::string::npos; at = all.find(located, at + 1))
    {
        size_t digits = at;
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(all[digits - 1])))
            --digits;
        const std::string origin = "Signals:";
        if (digits < at && digits >= origin.size() && all.compare(digits - origin.size(), origin.size(), origin) == 0)
            return true;
    }
    return false;
}

// True when a captured line holds the text and was written in that category at that level word
// ("warning", "error").
inline bool HasLine(const LogCapture& inLog, const std::string& inCategory, const std::string& inLevel,
                    const std::string& inText)
{
    const std::string all = "\n" + inLog.All();
    for (size_t at = all.find(inText); at != std::string::npos; at = all.find(inText, at + 1))
    {
        const size_t start = all.rfind("\n| ", at);
        const std::string head = all.substr(start, at - start);
        if (head.find("| " + inCategory + " ") != std::string::npos && head.find("| " + inLevel + " ") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace Corvane::Test
