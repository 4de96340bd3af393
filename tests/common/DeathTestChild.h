#pragma once
// The end of a death test's child process that checks its steps itself: what it prints is what
// the parent's EXPECT_EXIT matches.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Corvane::Test
{

// Prints the failure and ends the child with code 1, running no exit handler.
[[noreturn]] inline void ChildFail(const std::string& inWhat)
{
    std::fprintf(stderr, "%s\n", inWhat.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Prints the text the parent matches and ends the child with code 0, running no exit handler.
[[noreturn]] inline void ChildPass(const std::string& inText)
{
    std::fprintf(stderr, "%s\n", inText.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

} // namespace Corvane::Test
