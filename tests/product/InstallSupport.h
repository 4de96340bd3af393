#pragma once
// The product installed as a user or a packager installs it: `cmake --install` of the build's
// "plugin" component into a prefix (below DESTDIR for a staged install), the uninstall as the
// build's uninstall target makes it, and what an install left compared with the built bundle.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ProductTest
{

// Runs the program (RunProgram.h): empty when it exits with status 0, else the status and what it
// wrote.
std::string RunAndReport(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment = {});

// Installs the plug-in component into the prefix (the build's own with an empty one), the
// environment entries given (DESTDIR, HOME) in place of the inherited ones; empty, or what went
// wrong.
std::string Install(const std::filesystem::path& inPrefix, const std::vector<std::string>& inEnvironment = {});
// Removes what the installs into the folder wrote (the prefix, with DESTDIR before it for a staged
// install), as the uninstall target does for every folder; empty, or what went wrong.
std::string Uninstall(const std::filesystem::path& inInstalledPrefix);

// Every entry under the folder with its size and time: what an install left there.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& inFolder);

// Where the folder differs from the expected one, entry by entry: an entry missing on either
// side, another kind, mode or link target, other bytes; empty when they are the same.
std::vector<std::string> Differences(const std::filesystem::path& inExpected, const std::filesystem::path& inActual);

} // namespace ProductTest
