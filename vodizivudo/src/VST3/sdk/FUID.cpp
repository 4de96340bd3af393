/*
 * Builds, compares and converts 16-byte ids. Words are stored with their most significant byte
 * first, so the bytes, the four words and the text form all read in the same order.
 */
#include "vodizivudo/src/VST3/sdk/FUID.h"

#include <cstdio>
#include <random>

namespace Steinberg {
namespace {

uint32 ReadWord(const TUID d, int at)
{
    // The bytes 12 34 56 78 (hex) give 0x12345678. Widening to uint32 first keeps the shift by 24
    // out of the sign bit of an int.
    return (uint32(d[at]) << 24) | (uint32(d[at + 1]) << 16) | (uint32(d[at + 2]) << 8) | uint32(d[at + 3]);
}

void WriteWord(TUID d, int at, uint32 w)
{
    d[at] = uint8(w >> 24);
    d[at + 1] = uint8(w >> 16);
    d[at + 2] = uint8(w >> 8);
    d[at + 3] = uint8(w);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // A negative result marks a character that is no hex digit, which fromString tests for.
    return -1;
}

} // namespace

FUID::FUID() { std::memset(mData, 0, sizeof(mData)); }
FUID::FUID(const TUID uid) { std::memcpy(mData, uid, sizeof(mData)); }

FUID::FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
{
    WriteWord(mData, 0, l1);
    WriteWord(mData, 4, l2);
    WriteWord(mData, 8, l3);
    WriteWord(mData, 12, l4);
}

bool FUID::generate()
{
    std::random_device rd;
    for (int i = 0; i < 16; i += 4)
        WriteWord(mData, i, rd());
    // These two lines set the version and variant bits of a random UUID: 0xAB in byte 6 becomes
    // 0x4B, and 0xFF in byte 8 becomes 0xBF.
    mData[6] = uint8((mData[6] & 0x0F) | 0x40);
    mData[8] = uint8((mData[8] & 0x3F) | 0x80);
    return true;
}

// An id of sixteen zero bytes, as the default constructor makes, counts as invalid.
bool FUID::isValid() const
{
    for (uint8 b : mData)
        if (b != 0)
            return true;
    return false;
}

std::string FUID::toString() const
{
    // Each snprintf writes two digits and a zero that the next pair overwrites; the last zero
    // lands at index 32, hence 33 characters.
    char text[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + 2 * i, 3, "%02X", unsigned(mData[i]));
    return std::string(text, 32);
}

bool FUID::fromString(const std::string& text)
{
    if (text.size() != 32)
        return false;
    // Parsing into a local copy leaves the id unchanged when a bad digit turns up halfway.
    TUID parsed;
    for (int i = 0; i < 16; ++i)
    {
        const int hi = HexValue(text[size_t(2 * i)]), lo = HexValue(text[size_t(2 * i + 1)]);
        if (hi < 0 || lo < 0)
            return false;
        parsed[i] = uint8(hi * 16 + lo);
    }
    std::memcpy(mData, parsed, sizeof(mData));
    return true;
}

uint32 FUID::getLong1() const { return ReadWord(mData, 0); }
uint32 FUID::getLong2() const { return ReadWord(mData, 4); }
uint32 FUID::getLong3() const { return ReadWord(mData, 8); }
uint32 FUID::getLong4() const { return ReadWord(mData, 12); }
void FUID::toTUID(TUID out) const { std::memcpy(out, mData, sizeof(mData)); }
bool FUID::operator==(const FUID& o) const { return std::memcmp(mData, o.mData, sizeof(mData)) == 0; }
bool FUID::operator<(const FUID& o) const { return std::memcmp(mData, o.mData, sizeof(mData)) < 0; }

} // namespace Steinberg
