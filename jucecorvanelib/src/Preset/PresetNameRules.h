#pragma once

// Name rules of the names users type (banks, presets, playlists, songs, tags), shared by the save
// dialog, the browser's bank operations and the pack checks. The constants are built before any
// caller runs and only read afterwards; any thread.

#include <string>
#include <unordered_set>

namespace Corvane::JuceCorvaneLib
{

// The characters the name fields accept as typed input.
extern const std::string AllowedNameCharacters;
// What free-text fields accept on top of AllowedNameCharacters.
extern const std::string ExtraTextCharacters;
// Device names no file may take, upper case.
extern const std::unordered_set<std::string> ReservedSystemNames;

// 0 valid, 1 empty, 2 starts or ends with a space, 3 starts or ends with a dot, 4 reserved by the
// system (its upper-case form is a device name). Callers use 5 for a name already taken and
// higher codes for their own refusals.
int CheckNameValidity(const std::string& name);
// The rules of a name that becomes a file or folder name (bank, preset): CheckNameValidity, then
// 6 when it is not one path component (a separator, "." or "..", a NUL), so that the name stays
// inside its folder whoever gives it.
int CheckFileNameValidity(const std::string& name);
// "This " + noun + the reason; empty for 0.
std::string GetNameValidityMessage(int result, const std::string& noun);

} // namespace Corvane::JuceCorvaneLib
