#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Steinberg::Vst::StringConvert {
namespace {

// The conversions write through a pointer into a string sized for the longest result and cut it
// to what was written: a controller converts every parameter's title, short title and units at
// its start (some 7,000 parameters), and the unoptimised sanitizer build spent a sixth of its
// controller tests' time in a string call per character.

constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Four ASCII bytes as four 16-bit units, the first byte lowest (little-endian units).
uint64_t SpreadToUnits(uint32_t inBytes)
{
    uint64_t x = inBytes;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    return x;
}

char* AppendUtf8(char* out, uint32 cp)
{
    if (cp < 0x80)
        *out++ = char(cp);
    else if (cp < 0x800)
    {
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    else
    {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    return out;
}

// UTF-8 as UTF-16 units from `at` on, no further than `end`; malformed bytes become U+FFFD. Returns
// the end of what was written, `cut` set when the text did not fit whole. Runs of ASCII go eight
// bytes a step: parameter titles and units are nearly all ASCII, and the sanitizer builds check
// every access.
char16* DecodeUtf8(const std::string& utf8, char16* at, char16* const end, bool& cut)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    size_t i = 0;
    while (i < n)
    {
        if (kLittleEndian && n - i >= 8 && end - at >= 8)
        {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & kHighBits) == 0)
            {
                const uint64_t lanes[2] = {SpreadToUnits(uint32_t(word)), SpreadToUnits(uint32_t(word >> 32))};
                std::memcpy(at, lanes, 16);
                at += 8;
                i += 8;
                continue;
            }
        }
        uint32 cp = s[i];
        int extra = cp < 0x80 ? 0 : (cp >> 5) == 0x6 ? 1 : (cp >> 4) == 0xE ? 2 : (cp >> 3) == 0x1E ? 3 : -1;
        size_t length = 1;
        if (extra > 0)
        {
            cp &= (0x3F >> extra);
            for (int k = 1; k <= extra; ++k)
            {
                if (i + size_t(k) >= n || (s[i + size_t(k)] & 0xC0) != 0x80)
                {
                    extra = -1;
                    break;
                }
                cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
            }
            if (extra > 0)
                length = size_t(extra) + 1;
        }
        if (extra < 0)
            cp = 0xFFFD;
        if (at == end)
        {
            cut = true;
            return at;
        }
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            *at++ = char16(0xD800 + (cp >> 10));
            if (at == end)
            {
                cut = true;
                return at;
            }
            *at++ = char16(0xDC00 + (cp & 0x3FF));
        }
        else
            *at++ = char16(cp);
        i += length;
    }
    return at;
}

} // namespace

std::string convert(const char16* text, size_t maxUnits)
{
    std::string out;
    if (!text)
        return out;
    size_t units = 0;
    while (units < maxUnits && text[units] != 0)
        ++units;
    // A unit gives at most three bytes, a surrogate pair (two units) four.
    out.resize(3 * units);
    char* const first = &out[0];
    char* at = first;
    for (size_t i = 0; i < units; ++i)
    {
        uint32 cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (uint32(text[i + 1]) - 0xDC00);
            ++i;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        at = AppendUtf8(at, cp);
    }
    out.resize(size_t(at - first));
    return out;
}

std::u16string toUtf16(const std::string& utf8)
{
    // A byte gives at most one unit, a four-byte sequence two: the text always fits.
    std::u16string out(utf8.size(), char16(0));
    char16* const first = &out[0];
    bool cut = false;
    out.resize(size_t(DecodeUtf8(utf8, first, first + utf8.size(), cut) - first));
    return out;
}

bool convert(const std::string& utf8, char16* out, size_t units)
{
    if (!out || units == 0)
        return false;
    bool cut = false;
    char16* at = DecodeUtf8(utf8, out, out + (units - 1), cut);
    // Never leave half a surrogate pair at a cut.
    if (cut && at > out && at[-1] >= 0xD800 && at[-1] <= 0xDBFF)
        --at;
    *at = 0;
    return !cut;
}

void copy(const char16* text, char16* out, size_t units)
{
    if (!out || units == 0)
        return;
    size_t i = 0;
    for (; text && i + 1 < units && text[i] != 0; ++i)
        out[i] = text[i];
    out[i] = 0;
}

void copyAscii(const std::string& text, char8* out, size_t size)
{
    if (!out || size == 0)
        return;
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), std::min(text.size(), size - 1));
}

} // namespace Steinberg::Vst::StringConvert
