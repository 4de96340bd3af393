#pragma once
// The text a data parameter holds: its bytes up to the first zero (texts are padded with zeros to
// the parameter's size); empty without data.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

inline std::string ParamDataText(const IParameterController& inController)
{
    const DataBlock data = inController.GetData();
    if (data.mData == nullptr)
        return {};
    const std::string text(reinterpret_cast<const char*>(data.mData), data.mSize);
    return text.substr(0, text.find('\0'));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
