#pragma once
// An event of a hardware controller as the component tree of its screens receives it. Text views
// point into strings of the sender and are valid only while the event is dispatched.

#include <cstdint>
#include <string_view>

namespace Corvane::VodizivUdo
{

struct HardwareEvent
{
    enum Type : int32_t
    {
        kButton = 1,         // index, pressed
        kEncoderTurn = 2,    // step, value
        kEncoderPress = 3,   // pressed
        kBack = 4,           // pressed
        kParameter = 5,      // styleFlag, paramName, valueText, value127
        kSplitPoint = 6,     // split: the note in the low byte (128 and above: none), 1 above it when on
        kPartShift = 7,      // part, text, transposition (false: octave), amount
        kRefresh = 8,
    };

    int32_t type = 0;
    int32_t index = 0;
    bool pressed = false;
    int32_t step = 0;
    float value = 0.0f;
    bool styleFlag = false;
    std::string_view paramName;
    std::string_view valueText;
    uint8_t value127 = 0;
    uint16_t split = 0;
    int32_t part = 0;
    std::string_view text;
    bool transposition = false;
    int32_t amount = 0;
};

} // namespace Corvane::VodizivUdo
