#pragma once
// Where the tests find the programs of Ardour (Debian's ardour package): the plug-in scanners in
// its library folder, its headless Lua session interpreter and its user interface; and a home of
// the test's own for the host, with the plug-in scanned into the host's cache.

#include <filesystem>
#include <string>
#include <vector>

namespace ProductTest
{

// The program of that name in Ardour's library folder (/usr/lib/ardour<N>/); empty when absent.
std::string FindArdourLibraryProgram(const std::string& inName);

// Ardour's headless Lua interpreter (/usr/bin/ardour<N>-lua); empty when absent.
std::string FindArdourLua();

// Ardour with its user interface: the launcher /usr/bin/ardour or /usr/bin/ardour<N>; empty when
// absent.
std::string FindArdourGui();

// The environment entries that give the host the home folder: its configuration, caches and
// plug-in folders (~/.vst3, ~/.lxvst), and the product's user data.
std::vector<std::string> ArdourHomeEnvironment(const std::filesystem::path& inHome);

// The host's scanner run on the plug-in in a plug-in folder of that home: it writes the cache the
// host's sessions read the plug-in from. The scanner's exit status; its output added to outText.
int ScanForArdour(const std::string& inScanner, const std::string& inPlugin,
                  const std::vector<std::string>& inHomeEnvironment, std::string& outText);

} // namespace ProductTest
