/*
 * Decides whether a name may become a file or folder name and words the refusal when it may not.
 * The checks run in a fixed order and return the code of the first rule broken;
 * GetNameValidityMessage turns that code into a sentence, and the Describe functions put the
 * escaped name in front of it. UTF-8 validity is tested before anything that steps or counts by
 * character, because utf8::next and utf8::distance throw on invalid text.
 */
#include "jucecorvanelib/src/Preset/PresetNameRules.h"

#include "basictools/FileReplace.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"

#include <utf8.h>

#include <algorithm>
#include <cstdio>
#include <locale>

namespace Corvane::JuceCorvaneLib
{

const std::string AllowedNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
const std::string ExtraTextCharacters = "+,;:!?=<>#/\\\"";
const std::unordered_set<std::string> ReservedSystemNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

int CheckNameValidity(const std::string& name)
{
    if (name.empty())
        return 1;
    std::string upper = name;
    // The empty name has already returned, so upper[0] exists. Upper-casing a copy makes "con" and
    // "Con" match the entry "CON".
    std::use_facet<std::ctype<char>>(std::locale()).toupper(&upper[0], &upper[0] + upper.size());
    if (ReservedSystemNames.count(upper) != 0)
        return 4;
    if (name.front() == ' ' || name.back() == ' ')
        return 2;
    if (name.front() == '.' || name.back() == '.')
        return 3;
    return 0;
}

namespace
{
constexpr int kControlCharacter = 7;
constexpr int kTooLong = 8;
constexpr int kSeparator = 9;
constexpr int kTemporaryFileName = 10;
constexpr int kNotUtf8 = 11;

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, two bytes in UTF-8).
bool HoldsControlCharacter(const std::string& name)
{
    for (size_t i = 0; i < name.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // In valid UTF-8 the byte 0xC2 only ever starts a two-byte character, so this cannot match
        // inside a longer one. C2 85 (U+0085) is caught; C2 A0 (U+00A0) is not a control and
        // passes.
        if (byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(name[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// The length in bytes of the valid UTF-8 character that starts at `at`; 0 when no valid one does
// (a stray continuation byte, a cut or overlong sequence, a surrogate).
size_t ValidCharacterLength(const std::string& text, size_t at)
{
    const auto begin = text.begin() + static_cast<std::ptrdiff_t>(at);
    // A character takes four bytes at most: when the first one is valid, it lies whole in them.
    const auto window = begin + static_cast<std::ptrdiff_t>(std::min<size_t>(4, text.size() - at));
    // Only a fault at the very start counts. The window may cut the next character in half: for C3
    // A9 E6 97, find_invalid stops at E6, not at the start, and the length is still 2.
    if (utf8::find_invalid(begin, window) == begin)
        return 0;
    auto next = begin;
    utf8::next(next, window);
    return static_cast<size_t>(next - begin);
}
} // namespace

int CheckFileNameValidity(const std::string& name, std::size_t maxLength)
{
    if (const int code = CheckNameValidity(name))
        return code;
    // Must stay ahead of the length test below, whose utf8::distance throws on invalid bytes.
    if (!IsValidUtf8(name))
        return kNotUtf8;
    if (HoldsControlCharacter(name))
        return kControlCharacter;
    if (!IsSinglePathComponent(name))
        return kSeparator;
    if (IsInterruptedWriteFile(name))
        return kTemporaryFileName;
    return static_cast<std::size_t>(utf8::distance(name.begin(), name.end())) > maxLength ? kTooLong : 0;
}

std::string CutNameToLength(const std::string& name, std::size_t maxLength)
{
    // Each character takes one byte at least: a name of no more bytes fits.
    if (name.size() <= maxLength || !IsValidUtf8(name))
        return name;
    auto end = name.begin();
    for (std::size_t count = 0; count < maxLength && end != name.end(); ++count)
        utf8::next(end, name.end());
    // More bytes than maxLength can still be few enough characters: two letters of two bytes each
    // fit a limit of 3.
    if (end == name.end())
        return name;
    std::string cut(name.begin(), end);
    // "Warm. Pad" cut to 5 characters is "Warm." and becomes "Warm". When only spaces and dots are
    // left, find_last_not_of gives npos, npos + 1 is 0, and the result is empty.
    cut.erase(cut.find_last_not_of(" .") + 1);
    return cut;
}

std::string GetNameValidityMessage(int result, const std::string& noun, std::size_t maxLength)
{
    switch (result)
    {
    case 0:
        return {};
    case 1:
        return "This " + noun + " name cannot be empty.";
    case 2:
        return "This " + noun + " name cannot start or end with a space.";
    case 3:
        return "This " + noun + " name cannot start or end with a dot.";
    case 4:
        return "This " + noun + " name cannot be used because it's reserved by the system.";
    case 5:
        return "This " + noun + " already exists.";
    case kControlCharacter:
        return "This " + noun + " name cannot hold a control character (a tab, a line break or another).";
    case kTooLong:
        return "This " + noun + " name cannot be longer than " + std::to_string(maxLength) + " characters.";
    case kSeparator:
        return "This " + noun + " name cannot hold a slash or a backslash.";
    case kTemporaryFileName:
        return "This " + noun + " name cannot end like the program's temporary files (\"" + InterruptedWriteNameEnding() + "\").";
    case kNotUtf8:
        return "This " + noun + " name cannot hold bytes that are not UTF-8 text.";
    default:
        return "This " + noun + " name is not allowed.";
    }
}

std::string EscapedName(const std::string& name)
{
    std::string shown;
    char escape[8];
    for (size_t i = 0; i < name.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(name[i]);
        const size_t length = byte < 0x80 ? 1 : ValidCharacterLength(name, i);
        // Read only for a two-byte character, so the index stays inside the name.
        const auto next = length == 2 ? static_cast<unsigned char>(name[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F || length == 0)
            std::snprintf(escape, sizeof(escape), "\\x%02X", byte);
        else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F)
            std::snprintf(escape, sizeof(escape), "\\u00%02X", name[++i] & 0xFF);
        else
        {
            shown.append(name, i, length);
            i += length - 1;
            continue;
        }
        shown += escape;
    }
    return shown;
}

std::string ShownName(const std::string& name)
{
    return "\"" + EscapedName(name) + "\"";
}

std::string DescribeNameRefusal(const std::string& name, const std::string& noun, std::size_t maxLength)
{
    const int code = CheckFileNameValidity(name, maxLength);
    return code == 0 ? std::string() : ShownName(name) + ": " + GetNameValidityMessage(code, noun, maxLength);
}

std::string DescribeImportedPresetRefusal(const std::string& bank, const std::string& name)
{
    // The bank is judged first, so when both names are refused only the bank's refusal is
    // returned.
    if (std::string refusal = DescribeNameRefusal(bank, "bank", kMaxBankNameLength); !refusal.empty())
        return refusal;
    return DescribeNameRefusal(name, "preset", kNoNameLengthLimit);
}

} // namespace Corvane::JuceCorvaneLib
