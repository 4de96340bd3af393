#pragma once
// Where the tests find the programs of Ardour (Debian's ardour package): the plug-in scanners in
// its library folder and its headless Lua session interpreter.

#include <string>

namespace ProductTest
{

// The program of that name in Ardour's library folder (/usr/lib/ardour<N>/); empty when absent.
std::string FindArdourLibraryProgram(const std::string& inName);

// Ardour's headless Lua interpreter (/usr/bin/ardour<N>-lua); empty when absent.
std::string FindArdourLua();

} // namespace ProductTest
