/*
 * Provides text helpers that replace, split, compare, check UTF-8 and expand constants, keeping no
 * state between calls. Plain replacement, variable values and table constants build on
 * StringReplaceAll, and the two public splitters share one template that varies in the part type.
 * Macro expansion edits one string in place: a recursive helper resolves a reference and tells its
 * caller where to go on searching. The note-name table is built once, when the program starts.
 */
#include "basictools/stlutils/StringUtils.h"

#include "basictools/CException.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <sstream>

#include <utf8.h>

namespace Corvane
{

bool StringReplaceAll(std::string& text, std::string_view search, std::string_view replacement)
{
    if (search.empty())
        return false;
    bool found = false;
    std::string::size_type pos = 0;
    while ((pos = text.find(search.data(), pos, search.size())) != std::string::npos)
    {
        text.replace(pos, search.size(), replacement.data(), replacement.size());
        // Stepping over the inserted text keeps the loop finite when the replacement contains the
        // search text: a by aa turns aba into aabaa.
        pos += replacement.size();
        found = true;
    }
    return found;
}

std::string StringReplaced(std::string text, std::string_view search, std::string_view replacement, bool& found)
{
    found = StringReplaceAll(text, search, replacement);
    return text;
}

std::string StringReplaced(std::string text, std::string_view search, std::string_view replacement)
{
    StringReplaceAll(text, search, replacement);
    return text;
}

namespace
{

// Once maxCount parts are out, the rest of the text is dropped, not joined to the last part: a,b,c
// with a limit of 2 gives a and b.
template <class Part>
void SplitInto(std::string_view text, std::vector<Part>& out, std::string_view separator, bool wholeSeparator,
               size_t maxCount)
{
    size_t produced = 0;
    if (!wholeSeparator)
    {
        if (separator.empty())
        {
            if (!text.empty() && maxCount > 0)
                out.emplace_back(text);
            return;
        }
        // Runs of separator characters are skipped as a whole, so ,,a;b, with the set ,; gives a
        // and b, and text made only of separators gives nothing.
        size_t pos = text.find_first_not_of(separator);
        while (pos != std::string_view::npos && produced < maxCount)
        {
            const size_t end = text.find_first_of(separator, pos);
            out.emplace_back(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
            ++produced;
            if (end == std::string_view::npos)
                break;
            pos = text.find_first_not_of(separator, end);
        }
        return;
    }
    if (separator.empty())
    {
        if (maxCount > 0)
            out.emplace_back(text);
        return;
    }
    // One leading separator is skipped, while a trailing one leaves an empty last part: ,a,,b,
    // gives a, an empty part, b and an empty part. Empty text gives one empty part.
    size_t pos = text.compare(0, separator.size(), separator) == 0 ? separator.size() : 0;
    while (produced < maxCount)
    {
        const size_t end = text.find(separator, pos);
        if (end == std::string_view::npos)
        {
            out.emplace_back(text.substr(pos));
            break;
        }
        out.emplace_back(text.substr(pos, end - pos));
        ++produced;
        pos = end + separator.size();
    }
}

} // namespace

void SplitString(std::string_view text, std::vector<std::string>& out, std::string_view separator,
                 bool wholeSeparator, size_t maxCount)
{
    SplitInto(text, out, separator, wholeSeparator, maxCount);
}

// The views share the storage behind text, which must stay alive and unchanged while they are
// used.
void SplitStringToVector(std::string_view text, std::vector<std::string_view>& out, std::string_view separator,
                         bool wholeSeparator, size_t maxCount)
{
    SplitInto(text, out, separator, wholeSeparator, maxCount);
}

bool IsNumeric(const std::string& text)
{
    std::istringstream stream(text);
    stream >> std::noskipws;
    float value = 0.0f;
    stream >> value;
    // A trailing character leaves eof unset, while empty text, a leading blank or a value too
    // large for float sets fail.
    return stream.eof() && !stream.fail() && !stream.bad();
}

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the run of digits at pos; false when it does not fit into 64 bits.
bool ReadDigitRun(std::string_view text, size_t pos, long long& value)
{
    size_t end = pos;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    // strtoll needs a terminated string, which a view does not promise, hence the copy. errno is
    // cleared next because strtoll leaves an old ERANGE in place on success.
    const std::string digits(text.substr(pos, end - pos));
    errno = 0;
    value = std::strtoll(digits.c_str(), nullptr, 10);
    return errno != ERANGE;
}

const char* const kOutOfRangeMessage = "Conversion from string to Long Long Int reached out of range.";

} // namespace

std::string ToUpperAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ToLowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

namespace
{
// The unsigned result makes bytes from 0x80 up sort after the ASCII ones, whatever the sign of
// char. The inner cast is needed because toupper is undefined for negative values other than EOF.
unsigned char UpperByte(char c)
{
    return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
}
} // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first, since this form of std::equal reads as many bytes of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperByte(x) == UpperByte(y); });
}

bool LessIgnoreCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return UpperByte(x) < UpperByte(y); });
}

bool IsValidUtf8(std::string_view text)
{
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end)
    {
        if (end - at >= 8)
        {
            uint64_t word = 0;
            // memcpy reads the word at any alignment. If a byte in it has its top bit set, the
            // code below moves on one byte at a time.
            std::memcpy(&word, at, sizeof(word));
            if ((word & kHighBits) == 0)
            {
                at += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(*at) < 0x80)
        {
            ++at;
            continue;
        }
        // A multi-byte sequence cut short by an ASCII byte ends the run early and fails the check.
        const char* const run = at;
        while (at != end && static_cast<unsigned char>(*at) >= 0x80)
            ++at;
        if (!utf8::is_valid(run, at))
            return false;
    }
    return true;
}

std::string ValidUtf8(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    if (IsValidUtf8(text))
        return std::string(text);
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    return valid;
}

bool NaturalLess(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return a.size() < b.size();
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < common && std::tolower(static_cast<unsigned char>(a[i])) == std::tolower(static_cast<unsigned char>(b[i])))
        ++i;
    // Apart from case, one text starts with the other, so the shorter comes first and equal texts
    // give false.
    if (i == common)
        return a.size() < b.size();
    if (IsDigit(a[i]) && IsDigit(b[i]))
    {
        constexpr long long kMax = std::numeric_limits<long long>::max();
        long long numberA = 0;
        long long numberB = 0;
        if (!ReadDigitRun(a, i, numberA))
        {
            CLOG_ERROR("common", kOutOfRangeMessage);
            numberA = kMax;
        }
        if (!ReadDigitRun(b, i, numberB))
        {
            CLOG_ERROR("common", kOutOfRangeMessage);
            return numberA < kMax ? true : a[i] < b[i];
        }
        // 01 and 1 have the same value, so the first differing digit decides and 01 comes first.
        if (numberA == numberB)
            return a[i] < b[i];
        return numberA < numberB;
    }
    return std::tolower(static_cast<unsigned char>(a[i])) < std::tolower(static_cast<unsigned char>(b[i]));
}

std::string TrimCharacters(std::string_view text, std::string_view characters)
{
    if (characters.empty())
        return std::string(text);
    const size_t first = text.find_first_not_of(characters);
    // Text made only of the given characters becomes empty; past this point the search for the
    // last kept character must succeed.
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

std::string SubstituteVariableValues(const std::string& text, const std::map<std::string, double>& values,
                                     const std::vector<std::string>& excluded)
{
    std::string result = text;
    for (const auto& [name, value] : values)
    {
        if (std::find(excluded.begin(), excluded.end(), name) != excluded.end())
            continue;
        std::ostringstream number;
        // The default stream format keeps six significant digits: 0.123456789 is inserted as
        // 0.123457.
        number << value;
        StringReplaceAll(result, name, number.str());
    }
    return result;
}

std::string MakeRandomHexId(std::string pattern)
{
    static const char kDigits[] = "0123456789abcdef";
    std::random_device device("/dev/urandom");
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> distribution(0, 15);
    for (char& c : pattern)
        if (c == '%')
            c = kDigits[distribution(generator)];
    return pattern;
}

std::string HexTextToBytes(const std::string& text)
{
    if (text.size() % 2 != 0)
        return {};
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2)
    {
        std::istringstream pair(text.substr(i, 2));
        unsigned int value = 0;
        pair >> std::hex >> value;
        // An unreadable pair becomes a zero byte instead of being left out, so the result keeps
        // half the length of the text.
        if (pair.fail())
            value = 0;
        bytes.push_back(static_cast<char>(value & 0xFF));
    }
    return bytes;
}

void ParseVersionNumbers(std::string_view text, std::array<int32_t, 3>& numbers)
{
    numbers = {0, 0, 0};
    if (text.empty())
    {
        CLOG_NOTICE("common", "Empty version");
        return;
    }
    std::vector<std::string_view> parts;
    // The dot is used as a character set, so empty parts vanish and 1..2 reads as 1, 2, 0.
    SplitStringToVector(text, parts, ".");
    if (parts.size() > 3)
        CLOG_NOTICE("common", "Version provided with more than 3 numbers. Be careful, comparison is only "
                              "performed on the 3 first numbers");
    // atoi takes leading digits and gives 0 when there are none: 2.1b becomes 2, 1, 0. The copy
    // supplies the terminator it needs.
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
        numbers[i] = std::atoi(std::string(parts[i]).c_str());
}

std::string ApplyStringConstants(std::string_view text, const StringConstants& constants)
{
    const std::string key(text);
    if (const auto whole = constants.find(key); whole != constants.end())
        return whole->second;
    std::string result = key;
    bool replaced = false;
    // The |= form runs each replacement even after an earlier one has succeeded.
    for (const auto& [name, value] : constants)
        replaced |= StringReplaceAll(result, name, value);
    // The replaced text may itself be a name. With Z standing for A and AB for y, ZB becomes AB
    // after the turn of AB has passed, and this lookup gives y, which is not looked up again.
    if (replaced)
        if (const auto whole = constants.find(result); whole != constants.end())
            return whole->second;
    return result;
}

namespace
{

constexpr size_t kNoPos = std::string::npos;

size_t FindReferenceStart(const std::string& text, size_t from)
{
    const size_t dollar = text.find("${", from);
    return dollar == kNoPos ? kNoPos : dollar + 1;   // position of the "{"
}

// First "}" or "{" of a "${" at or after from; npos when the text ends first.
size_t FindEndMark(const std::string& text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
    {
        if (text[i] == '}')
            return i;
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '{')
            return i + 1;
    }
    return kNoPos;
}

} // namespace

// Resolves nested references by recursion before reading the name, as they may form part of it.
// With b as 1 and a1 as xy, p${a${b}} has bracePos 2 and endMark 5; the inner call leaves p${a1},
// the name a1 is looked up, and pxy results with 3 returned. bracePos must be at least 1, because
// the $ before it is replaced too.
size_t ExpandMacroReference(std::string& result, size_t bracePos, size_t endMark, std::string_view input,
                            const StringConstants& constants)
{
    const auto mismatch = [&]() {
        // The message quotes the untouched input, as result may already be partly expanded.
        return CException("Brackets mismatch in string: " + std::string(input), __FILE__, __LINE__);
    };
    if (endMark == kNoPos)
        throw mismatch();
    while (result[endMark] == '{')
    {
        const size_t nestedEnd = FindEndMark(result, endMark + 1);
        ExpandMacroReference(result, endMark, nestedEnd, input, constants);
        endMark = FindEndMark(result, endMark);
        if (endMark == kNoPos)
            throw mismatch();
    }
    const std::string name = result.substr(bracePos + 1, endMark - bracePos - 1);
    const auto found = constants.find(name);
    if (found == constants.end())
        throw CException("In string \"" + std::string(input) + "\", constant not found: " + name, __FILE__,
                         __LINE__);
    // The span runs from the $ at bracePos - 1 through the closing brace, hence the + 2.
    result.replace(bracePos - 1, endMark - bracePos + 2, found->second);
    return bracePos - 1 + found->second.size();
}

std::string ResolveStringMacros(std::string_view text, const StringConstants& constants)
{
    std::string result(text);
    size_t brace = FindReferenceStart(result, 0);
    if (brace == kNoPos)
        return result;
    result.reserve(text.size() * 2);
    size_t next = ExpandMacroReference(result, brace, FindEndMark(result, brace + 1), text, constants);
    // The search resumes behind the inserted value, so a ${ within that value stays as text.
    while ((brace = FindReferenceStart(result, next)) != kNoPos)
        next = ExpandMacroReference(result, brace, FindEndMark(result, brace + 1), text, constants);
    return result;
}

namespace
{

std::array<std::string, 128> MakeMidiNoteNames()
{
    static const char* const kPitches[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::array<std::string, 128> names;
    // Note 60 gives pitch 0 and octave 5 - 2 = 3, so C3; note 127 gives pitch 7 and octave 8, so
    // G8.
    for (int note = 0; note < 128; ++note)
        names[static_cast<size_t>(note)] = std::string(kPitches[note % 12]) + std::to_string(note / 12 - 2);
    return names;
}

} // namespace

// Filled during dynamic initialisation, so initialisers of globals in other source files must not
// rely on it.
const std::array<std::string, 128> kMidiNoteNames = MakeMidiNoteNames();

} // namespace Corvane
