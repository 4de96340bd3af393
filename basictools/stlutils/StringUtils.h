#pragma once

// Text helpers shared by both deliverables. Stateless and re-entrant; any thread.

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane
{

// Replaces every occurrence left to right; inserted text is not searched again.
// An empty search text changes nothing. True when something was replaced.
bool StringReplaceAll(std::string& text, std::string_view search, std::string_view replacement);
std::string StringReplaced(std::string text, std::string_view search, std::string_view replacement,
                           bool& found);
// Same without the found flag.
std::string StringReplaced(std::string text, std::string_view search, std::string_view replacement);

constexpr size_t kNoSplitLimit = std::numeric_limits<size_t>::max();

// wholeSeparator false: the separator is a set of characters and empty parts never arise.
// wholeSeparator true: the separator is one string; empty parts between adjacent ones are kept.
// Parts are appended; at most maxCount of them.
void SplitString(std::string_view text, std::vector<std::string>& out, std::string_view separator,
                 bool wholeSeparator = false, size_t maxCount = kNoSplitLimit);
// Same, with views into text.
void SplitStringToVector(std::string_view text, std::vector<std::string_view>& out,
                         std::string_view separator, bool wholeSeparator = false,
                         size_t maxCount = kNoSplitLimit);

// The text up to its first NUL, each invalid UTF-8 sequence in it read as U+FFFD (a text in
// another encoding, a damaged file, a file name of any bytes).
std::string ValidUtf8(std::string_view text);
// Whether the whole text is valid UTF-8 (as utf8::is_valid says): the runs of ASCII, nearly all of
// our files and names, are passed over eight bytes at a time, each other run checked by the UTF-8
// reader (a sequence never holds an ASCII byte).
bool IsValidUtf8(std::string_view text);

// A float read by stream extraction that consumes the whole text (no surrounding blanks).
bool IsNumeric(const std::string& text);
// Case-insensitive order with runs of digits compared as numbers ("Pad 9" < "Pad 10").
bool NaturalLess(std::string_view a, std::string_view b);
std::string TrimCharacters(std::string_view text, std::string_view characters);
// Case changes and comparisons of the ASCII letters ("C" locale); other bytes pass unchanged.
std::string ToUpperAscii(std::string text);
std::string ToLowerAscii(std::string text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Byte order of the upper-case forms.
bool LessIgnoreCase(std::string_view a, std::string_view b);

// Replaces each table name (in table order, except the excluded names) by its number.
std::string SubstituteVariableValues(const std::string& text, const std::map<std::string, double>& values,
                                     const std::vector<std::string>& excluded);
// Each "%" of the pattern becomes a random lower-case hexadecimal digit.
std::string MakeRandomHexId(std::string pattern);
// Pairs of hexadecimal digits to bytes; an odd length gives an empty result.
std::string HexTextToBytes(const std::string& text);
// major.minor.patch into numbers (missing parts 0).
void ParseVersionNumbers(std::string_view text, std::array<int32_t, 3>& numbers);

using StringConstants = std::map<std::string, std::string>;

// Whole-name lookup, else replacement of every constant name in table order.
std::string ApplyStringConstants(std::string_view text, const StringConstants& constants);
// Expands ${name} references, innermost first. Throws CException on an unclosed reference
// or an unknown name.
std::string ResolveStringMacros(std::string_view text, const StringConstants& constants);
// Expands the reference whose "{" is at bracePos and whose end mark is at endMark (npos: none)
// inside result; returns the position just after the inserted value.
size_t ExpandMacroReference(std::string& result, size_t bracePos, size_t endMark, std::string_view input,
                            const StringConstants& constants);

// Characters accepted in user-given names.
const std::string kAllowedNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
// Characters rejected in preset names.
const std::string kForbiddenNameCharacters = "+,;:!?=<>#/\\\"";

// "C-2" .. "G8", indexed by MIDI note number.
extern const std::array<std::string, 128> kMidiNoteNames;

} // namespace Corvane
