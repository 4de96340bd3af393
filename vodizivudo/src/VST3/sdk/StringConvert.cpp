#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <algorithm>

namespace Steinberg::Vst::StringConvert {
namespace {

// The conversions write through a pointer into a string sized for the longest result and cut it
// to what was written: a controller converts every parameter's title, short title and units at
// its start (some 7,000 parameters), and the unoptimised sanitizer build spent a sixth of its
// controller tests' time in a string call per character.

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
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    // A byte gives at most one unit, a four-byte sequence two.
    std::u16string out(n, char16(0));
    char16* const first = &out[0];
    char16* at = first;
    for (size_t i = 0; i < n;)
    {
        uint32 cp = s[i];
        int extra = cp < 0x80 ? 0 : (cp >> 5) == 0x6 ? 1 : (cp >> 4) == 0xE ? 2 : (cp >> 3) == 0x1E ? 3 : -1;
        if (extra < 0)
        {
            *at++ = char16(0xFFFD);
            ++i;
            continue;
        }
        if (extra > 0)
        {
            cp &= (0x3F >> extra);
            bool ok = true;
            for (int k = 1; k <= extra; ++k)
            {
                if (i + size_t(k) >= n || (s[i + size_t(k)] & 0xC0) != 0x80)
                {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
            }
            if (!ok)
            {
                *at++ = char16(0xFFFD);
                ++i;
                continue;
            }
        }
        i += size_t(extra) + 1;
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            *at++ = char16(0xD800 + (cp >> 10));
            *at++ = char16(0xDC00 + (cp & 0x3FF));
        }
        else
            *at++ = char16(cp);
    }
    out.resize(size_t(at - first));
    return out;
}

bool convert(const std::string& utf8, char16* out, size_t units)
{
    if (!out || units == 0)
        return false;
    const std::u16string wide = toUtf16(utf8);
    const char16* const from = wide.data();
    size_t count = std::min(wide.size(), units - 1);
    // Never split a surrogate pair when cutting.
    if (count > 0 && count < wide.size() && from[count - 1] >= 0xD800 && from[count - 1] <= 0xDBFF)
        --count;
    std::copy(from, from + count, out);
    out[count] = 0;
    return count == wide.size();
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
