/*
 * Builds, decodes and tidies the patch names of System Exclusive records. The default record holds
 * header, name nibbles and end byte over zeroed sound data. DecodePatchName joins each nibble pair
 * into a character through the range table, and CleanPatchName takes that fixed buffer and relies
 * on its closing NUL.
 */
#include "lumo/src/controller/SysexPatchRecord.h"

namespace Corvane::Lumo
{

namespace
{
// The hardware's character set by high nibble: the low nibbles that give a character, and the
// character of the first of them.
struct CharacterRange
{
    uint8_t mHigh;
    uint8_t mFirstLow;
    uint8_t mLastLow;
    char mFirstCharacter;
};

constexpr CharacterRange kCharacterRanges[] = {
    {2, 0, 0, ' '},  {2, 13, 15, '-'}, {3, 0, 9, '0'},   {4, 1, 15, 'A'},
    {5, 0, 10, 'P'}, {5, 15, 15, '_'}, {6, 1, 15, 'a'},  {7, 0, 10, 'p'},
};

char DecodeCharacter(uint8_t inHigh, uint8_t inLow)
{
    // High 4 and low 3 fall in the range that starts at low 1 with 'A', so the result is 'A' + 2 =
    // 'C'.
    for (const CharacterRange& range : kCharacterRanges)
        if (inHigh == range.mHigh && inLow >= range.mFirstLow && inLow <= range.mLastLow)
            return char(range.mFirstCharacter + (inLow - range.mFirstLow));
    return '\0';
}

SysexPatchRecord MakeDefaultRecord()
{
    SysexPatchRecord record;
    const uint8_t header[] = {0xF0, 0x44, 0x00, 0x00, 0x70, 0x21, 0x00};
    for (size_t i = 0; i < sizeof(header); ++i)
        record.mBytes[i] = header[i];
    const char name[] = "default         ";   // 16 characters
    for (size_t i = 0; i < 16; ++i)
    {
        // Low nibble first, as the record stores it: 'd' is 0x64 and becomes 0x04, 0x06.
        record.mBytes[SysexPatchRecord::kNameOffset + 2 * i] = uint8_t(name[i]) & 0x0F;
        record.mBytes[SysexPatchRecord::kNameOffset + 2 * i + 1] = uint8_t(name[i]) >> 4;
    }
    record.mBytes[SysexPatchRecord::kSize - 1] = 0xF7;
    return record;
}

bool IsSpaceOrEnd(char inCharacter) { return inCharacter == ' ' || inCharacter == '\0'; }
} // namespace

const SysexPatchRecord& DefaultPatchRecord()
{
    static const SysexPatchRecord record = MakeDefaultRecord();
    return record;
}

std::array<char, 16> DecodePatchName(const SysexPatchRecord& inRecord)
{
    // Zero-filled, and the loop writes 15 entries, so the sixteenth stays NUL as CleanPatchName
    // needs.
    std::array<char, 16> characters{};
    for (size_t i = 0; i < SysexPatchRecord::kNameLength; ++i)
        characters[i] = DecodeCharacter(inRecord.mBytes[SysexPatchRecord::kNameOffset + 2 * i + 1],
                                        inRecord.mBytes[SysexPatchRecord::kNameOffset + 2 * i]);
    return characters;
}

std::string CleanPatchName(const std::array<char, 16>& inCharacters)
{
    std::string name;
    if (inCharacters[0] == '\0')
        return name;
    // The first character has no predecessor to compare with, so it is handled apart from the
    // loop: " A" keeps its space, "  A" loses both.
    if (inCharacters[0] != ' ' || !IsSpaceOrEnd(inCharacters[1]))
        name += inCharacters[0];
    // The last character is always NUL, so [i + 1] stays inside the buffer.
    for (size_t i = 1; i + 1 < inCharacters.size() && inCharacters[i] != '\0'; ++i)
    {
        const char c = inCharacters[i];
        // A space stays when neither neighbour is a space and a character follows: "A B" is
        // unchanged, while "A  B" becomes "AB".
        if (c != ' ' || (!IsSpaceOrEnd(inCharacters[i + 1]) && inCharacters[i - 1] != ' '))
            name += c;
    }
    return name;
}

} // namespace Corvane::Lumo
