#pragma once

// Checks that keep names from outside (banks, packs, presets, folders) from reaching beyond the
// folder they are meant for. Pure functions; any thread.

#include <string>

// Declared only: the includers pass paths by reference, and the library's header is heavy.
namespace boost::filesystem
{
class path;
}

namespace Corvane::JuceCorvaneLib
{

// A name usable as one path component: not empty, not "." or "..", no separator, no NUL.
// Shared with the bank archives, which define it.
bool IsSinglePathComponent(const std::string& name);
// Whether target, once made weakly canonical, lies strictly inside root (made canonical).
bool IsInsideFolder(const boost::filesystem::path& root, const boost::filesystem::path& target);

} // namespace Corvane::JuceCorvaneLib
