#pragma once
// One screen message of a hardware controller with a display: a kind byte and numbered, typed
// fields, turned into the body of a system-exclusive message (no start byte, maker id or end
// byte: the controller description's action frames it). Built on the stack, serialised, dropped.
//
// Every byte of the body must stay below 0x80, or it would end or break the SysEx framing on the
// wire: texts are masked to 7 bits as they are written, and a kind, a byte field or a 14-bit
// value out of range is refused when the message is built (it is logged and clamped to the
// largest value the field can carry).
// Threads: any; a message is not shared.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace Corvane::VodizivUdo
{

enum class SysexFieldType : uint8_t
{
    Byte = 1,
    Value14 = 2,
    Colour = 3,   // 0xAARRGGBB; the alpha byte is not sent
    Text = 4,     // a view on text that must outlive Serialize
};

struct SysexField
{
    SysexFieldType type = SysexFieldType::Byte;
    uint32_t value = 0;
    std::string_view text;
};

class SysexMessage
{
public:
    explicit SysexMessage(uint32_t inKind);

    // Setting an id that is present replaces its field.
    void SetByte(uint8_t inId, uint32_t inValue);
    void SetValue14(uint8_t inId, uint32_t inValue);
    void SetColour(uint8_t inId, uint32_t inArgb);
    void SetText(uint8_t inId, std::string_view inText);

    // Kind, payload, then per field in ascending id order: id, value bytes, 0x00.
    std::vector<uint8_t> Serialize() const;

    uint8_t GetKind() const { return mKind; }
    const std::map<uint8_t, SysexField>& GetFields() const { return mFields; }

    // A colour component 0..255 as the display takes it: 1..127.
    static uint8_t ColourComponent(uint32_t inComponent);

private:
    uint8_t mKind;
    std::vector<uint8_t> mPayload;
    std::map<uint8_t, SysexField> mFields;
};

} // namespace Corvane::VodizivUdo
