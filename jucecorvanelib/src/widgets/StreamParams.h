#pragma once
// The parameters of a stream view's element: its "multiple_params" list, else its one "param".
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Corvane::VodizivUdo
{
class FeedbackStream;
}

namespace Corvane::JuceCorvaneLib
{

inline std::vector<uint32_t> StreamParamIds(const SParameterAttribute& inAttributes)
{
    if (!inAttributes.mParamIds.empty())
        return inAttributes.mParamIds;
    if (inAttributes.mParamId != -1)   // internal ids have their top bit set
        return {uint32_t(inAttributes.mParamId)};
    return {};
}

// The stream whose address the parameter's data holds in its first 8 bytes (it may be null);
// false when the data is missing or shorter.
inline bool ReadStreamAddress(const DeclarativeUI::IParameterController* inController,
                              VodizivUdo::FeedbackStream*& outStream)
{
    const DeclarativeUI::DataBlock data = inController != nullptr ? inController->GetData() : DeclarativeUI::DataBlock{};
    if (data.mData == nullptr || data.mSize < sizeof(outStream))
        return false;
    std::memcpy(&outStream, data.mData, sizeof(outStream));
    return true;
}

} // namespace Corvane::JuceCorvaneLib
