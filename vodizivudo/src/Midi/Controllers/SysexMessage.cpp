/*
 * Collects numbered fields and writes them out as a body of 7-bit bytes. The setters clamp numbers
 * as they are stored, while colours and texts are brought into range only in Serialize. The map
 * keeps the fields sorted by id, so the order of the setter calls does not affect the output.
 */
#include "vodizivudo/src/Midi/Controllers/SysexMessage.h"

#include "basictools/Log.h"

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kMaxByte = 0x7F;
constexpr uint32_t kMaxValue14 = 0x3FFF;

// Clamps rather than fails: a byte field set to 200 is logged and sent as 127. inWhat and inId
// serve only the log.
uint32_t Checked(uint32_t inValue, uint32_t inMax, const char* inWhat, uint32_t inId)
{
    if (inValue <= inMax)
        return inValue;
    CLOG_ERROR("controllers", "[SysexMessage] ", inWhat, " ", inId, " out of range: ", inValue, " (max ", inMax,
               "), sent as ", inMax);
    return inMax;
}
} // namespace

SysexMessage::SysexMessage(uint32_t inKind) : mKind(uint8_t(Checked(inKind, kMaxByte, "kind", inKind))) {}

void SysexMessage::SetByte(uint8_t inId, uint32_t inValue)
{
    mFields[inId] = {SysexFieldType::Byte, Checked(inValue, kMaxByte, "byte field", inId), {}};
}

void SysexMessage::SetValue14(uint8_t inId, uint32_t inValue)
{
    mFields[inId] = {SysexFieldType::Value14, Checked(inValue, kMaxValue14, "14-bit field", inId), {}};
}

void SysexMessage::SetColour(uint8_t inId, uint32_t inArgb)
{
    mFields[inId] = {SysexFieldType::Colour, inArgb, {}};
}

void SysexMessage::SetText(uint8_t inId, std::string_view inText)
{
    mFields[inId] = {SysexFieldType::Text, 0, inText};
}

// Maps 0 to 1, 128 to 64 and 255 to 127, so a colour byte is never the 0x00 that closes a field.
// The mask lets Serialize pass shifted colours without cutting them first.
uint8_t SysexMessage::ColourComponent(uint32_t inComponent)
{
    return uint8_t((inComponent & 0xFF) * 126 / 255 + 1);
}

std::vector<uint8_t> SysexMessage::Serialize() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + mPayload.size() + 4 * mFields.size());
    bytes.push_back(mKind);
    bytes.insert(bytes.end(), mPayload.begin(), mPayload.end());
    for (const auto& [id, field] : mFields)
    {
        bytes.push_back(id);
        switch (field.type)
        {
        case SysexFieldType::Byte: bytes.push_back(uint8_t(field.value)); break;
        case SysexFieldType::Value14:
            // High seven bits first: 300 is sent as 2 and 44, since 2 * 128 + 44 = 300.
            bytes.push_back(uint8_t(field.value >> 7));
            bytes.push_back(uint8_t(field.value & 0x7F));
            break;
        case SysexFieldType::Colour:
            bytes.push_back(ColourComponent(field.value >> 16));
            bytes.push_back(ColourComponent(field.value >> 8));
            bytes.push_back(ColourComponent(field.value));
            break;
        case SysexFieldType::Text:
            // Masking changes characters outside ASCII: a byte 0xE9 goes out as 0x69.
            for (const char c : field.text)
                bytes.push_back(uint8_t(c) & 0x7F);
            break;
        }
        bytes.push_back(0x00);
    }
    return bytes;
}

} // namespace Corvane::VodizivUdo
