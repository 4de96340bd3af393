#pragma once
// The entry-level keyboard's screen codes, icons and byte helpers, shared by the manager's files
// that compose its screens.

#include <array>
#include <cstdint>
#include <string>

namespace Corvane::VodizivUdo::EntryLevel
{

constexpr uint8_t kPopupScreen = 1, kButtonBarScreen = 3, kRangeMessageScreen = 18, kKnobParameterScreen = 20,
                  kParameterScreen = 21, kTwoLineScreen = 23,
                  kPromptScreen = 26, kFilterScreen = 27, kCurrentPresetScreen = 28, kRangeScreen = 29,
                  kPartSettingScreen = 30, kOtherPresetScreen = 31;
constexpr uint8_t kIconPartTarget = 42, kPromptIcon = 10, kControllingPartIcon = 9;

// A one-byte text.
inline std::string OneByte(uint8_t inByte)
{
    return std::string(1, char(inByte));
}

} // namespace Corvane::VodizivUdo::EntryLevel
