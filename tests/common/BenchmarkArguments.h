#pragma once
// The one optional argument of a benchmark that takes a count: "--help" (or "-h") prints the usage
// and ends the program with 0, so that asking for help never starts the work; an argument that is
// not a positive number prints the usage to the error stream and ends it with 2.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Corvane::Test
{

inline int CountArgument(int inArgc, char** inArgv, int inDefault, const char* inUsage)
{
    if (inArgc < 2)
        return inDefault;
    const char* argument = inArgv[1];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
    {
        std::printf("%s", inUsage);
        std::exit(0);
    }
    char* end = nullptr;
    const long count = std::strtol(argument, &end, 10);
    if (inArgc > 2 || end == argument || *end != '\0' || count < 1 || count > 100000000)
    {
        std::fprintf(stderr, "%s", inUsage);
        std::exit(2);
    }
    return static_cast<int>(count);
}

} // namespace Corvane::Test
