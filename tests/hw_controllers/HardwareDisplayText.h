#pragma once
// What a controller with a plain text display is shown: the value of the reserved data parameter
// "Hardware Display" without the zeros that fill the parameter's size after the message.

#include "vodizivudo/src/VST3/BaseController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace HardwareTest
{

inline std::string HardwareDisplayText(const Corvane::VodizivUdo::BaseController& inController)
{
    constexpr uint32_t kHardwareDisplay = 9;
    const auto id = inController.GetReservedInternalParamId(kHardwareDisplay, 0);
    EXPECT_TRUE(id.has_value());
    if (!id)
        return {};
    const Corvane::VodizivUdo::ParamValue value = inController.GetParamCurrentValue(*id);
    std::string text(reinterpret_cast<const char*>(value.GetData()), size_t(value.GetSize()));
    while (text.size() >= 2 && text[text.size() - 1] == '\0' && text[text.size() - 2] == '\0')
        text.pop_back();
    return text;
}

// Key, text, 0 for each line, in order.
inline std::string TextLines(const std::vector<std::pair<char, std::string>>& inLines)
{
    std::string message;
    for (const auto& [key, text] : inLines)
        message += std::string(1, key) + text + std::string(1, '\0');
    return message;
}

} // namespace HardwareTest
