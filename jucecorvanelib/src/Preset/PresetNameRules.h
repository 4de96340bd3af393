#pragma once

// Name rules of the names users type (banks, presets, playlists, songs, tags), shared by the save
// dialog, the browser's bank operations and the pack checks. The constants are built before any
// caller runs and only read afterwards; any thread.

#include <cstddef>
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
// The longest names, in characters, that the editor's fields take and so every caller: a bank's,
// a preset's, a playlist's, a song's or a file's of the file browsers.
constexpr std::size_t kMaxBankNameLength = 24;
constexpr std::size_t kMaxPresetNameLength = 32;
constexpr std::size_t kMaxFieldNameLength = 32;

// The one rule of a name that becomes a file or folder name (bank, preset, playlist, song, a file
// browser's file), whoever gives it (the editor's fields, the console, the browser's menus):
// CheckNameValidity, then 7 when it holds a control character (a tab, a line break, DEL; what no
// field takes), 9 when it holds a separator ("/", "\"), so that the name stays inside its
// folder, 8 when it is longer than maxLength characters (UTF-8 counted by character).
int CheckFileNameValidity(const std::string& name, std::size_t maxLength);
// "This " + noun + " name" + the rule broken; empty for 0. maxLength is the limit that code 8
// names.
std::string GetNameValidityMessage(int result, const std::string& noun, std::size_t maxLength = 0);

} // namespace Corvane::JuceCorvaneLib
