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
// The length limit of the names that imports bring: an imported preset keeps its name whatever
// its length.
constexpr std::size_t kNoNameLengthLimit = static_cast<std::size_t>(-1);

// The one rule of a name that becomes a file or folder name (bank, preset, playlist, song, a file
// browser's file), whoever gives it (the editor's fields, the console, the browser's menus):
// CheckNameValidity, then 11 when it is not valid UTF-8 (a name is text, its file name shows it
// as such), 7 when it holds a control character (a tab, a line break, DEL; what no field takes), 9
// when it holds a separator ("/", "\"), so that the name stays inside its folder, 10 when it has
// the shape of the temporary files of interrupted writes (the start's sweep would remove its
// file), 8 when it is longer than maxLength characters (counted by character, not by byte).
int CheckFileNameValidity(const std::string& name, std::size_t maxLength);
// The name made to fit maxLength characters where a caller shortens what it was given (a bank
// name of an archive, a name a suffix is added to): its first maxLength characters, never a part
// of one, without the spaces and dots the cut left at its end (a shape the rule refuses that the
// name did not have). A name that fits is returned as it is, and so is one that is not valid
// UTF-8 (it has no characters to count; the rule refuses it).
std::string CutNameToLength(const std::string& name, std::size_t maxLength);
// "This " + noun + " name" + the rule broken; empty for 0. maxLength is the limit that code 8
// names.
std::string GetNameValidityMessage(int result, const std::string& noun, std::size_t maxLength = 0);

// The name as a line of text can show it: a control character is written as \xNN (\u00NN for
// U+0080 to U+009F), and so is each byte that is not part of a valid UTF-8 character, so that it
// neither hides nor breaks the line and the line stays text. Other names are left as they are.
std::string EscapedName(const std::string& name);
// EscapedName in double quotes.
std::string ShownName(const std::string& name);
// Why a name met by an import or a folder scan cannot be kept: the name as ShownName gives it,
// ": " and GetNameValidityMessage; empty when CheckFileNameValidity takes it.
std::string DescribeNameRefusal(const std::string& name, const std::string& noun, std::size_t maxLength);
// DescribeNameRefusal of an imported preset: its bank's name (kMaxBankNameLength), then its own
// (kNoNameLengthLimit).
std::string DescribeImportedPresetRefusal(const std::string& bank, const std::string& name);

} // namespace Corvane::JuceCorvaneLib
