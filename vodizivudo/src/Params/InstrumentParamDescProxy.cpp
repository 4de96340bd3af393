/*
 * Gives a controller checked access to the shared descriptor tables and turns parameter values
 * into display text. The proxy itself stores just its slot count and a default descriptor; table
 * lookups go to the InstrumentParamDescArray singleton. GetParamValueText picks an item's text or
 * formats the mapped number through FormatParamValue, then adds the unit.
 */
#include "vodizivudo/src/Params/InstrumentParamDescProxy.h"

#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ParamsLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Corvane::VodizivUdo
{

InstrumentParamDescProxy::InstrumentParamDescProxy(int32_t inSlotNb, uint32_t inInstrumentId) : mSlotNb(inSlotNb)
{
    // Makes sure the table exists, so IsOutOfRange does not throw for this instrument later. An id
    // beyond the array's limit throws from here.
    InstrumentParamDescArray::GetInstance()->CreateDescriptors(inInstrumentId);
}

const ParamDescriptor& InstrumentParamDescProxy::GetDescriptor(uint32_t inInstrumentId, uint32_t inParamIndex) const
{
    const ParameterDescriptors* table = InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(inInstrumentId);
    // The fallback is a member, so a reference to it is valid only as long as this proxy.
    return table != nullptr ? table->GetDescriptor(inParamIndex) : mFallbackDescriptor;
}

bool InstrumentParamDescProxy::IsOutOfRange(uint32_t inInstrumentId, uint32_t inParamIndex, bool inIsVst) const
{
    const ParameterDescriptors& table = InstrumentParamDescArray::GetInstance()->GetDescriptors(inInstrumentId);
    // Bit 31 is dropped before comparing; which list is meant comes from inIsVst, not from the
    // index.
    const uint32_t position = inParamIndex & ~kInternalParamBit;
    const size_t count = inIsVst ? table.GetVstParamCount() : table.GetInternalParamCount();
    if (position < count)
        return false;
    PARAMS_LOG("parameters", 4,
               inIsVst ? "InstrumentParamDescProxy: out of range vst param index "
                       : "InstrumentParamDescProxy: out of range internal param index ",
               ParamsLog::Value("inSlotParamIdx", position), ParamsLog::Value("inInstrumentId", inInstrumentId));
    return true;
}

bool InstrumentParamDescProxy::GetSlotIdFromParamId(uint32_t inParamId, int32_t& outSlot) const
{
    // Id 2000005 gives slot 2. Left in, bit 31 would add 2147 to the slot of every internal
    // parameter. outSlot is written even when the answer is false.
    outSlot = static_cast<int32_t>((inParamId & ~kInternalParamBit) / kParamIdSlotFactor);
    if (outSlot < mSlotNb)
        return true;
    PARAMS_LOG("internal", 4, "out of range slot id ", ParamsLog::Value("outSlotId", outSlot),
               ParamsLog::Value("mSlotNb", mSlotNb));
    return false;
}

std::string FormatParamValue(float inValue, int32_t inPrecision)
{
    int precision = inPrecision;
    const float magnitude = std::fabs(inValue);
    // Chosen before rounding: 0.25 gives "0.250", 12.34 gives "12.3", 440 gives "440", and 9.999
    // still gets two digits and reads "10.00".
    if (precision < 0)
        precision = magnitude < 0.0005f ? 2 : magnitude < 1.0f ? 3 : magnitude < 10.0f ? 2 : magnitude < 100.0f ? 1 : 0;
    const double scale = std::pow(10.0, precision);
    double rounded = std::round(static_cast<double>(inValue) * scale) / scale;
    // Rounding -0.0004 to two digits leaves a negative zero, which would print as "-0.00".
    if (std::fabs(rounded) < 1.1920929e-7)
        rounded = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*f", precision, rounded);
    return buffer;
}

std::string GetParamValueText(const ParamDescriptor& inDescriptor, const ParamValue& inValue, bool inShowUnit)
{
    const bool showUnit = inShowUnit && !inDescriptor.mUnit.empty();
    std::string text;
    const ItemList* items = inDescriptor.mItemList;
    if (items != nullptr && !items->mTexts.empty())
    {
        const auto count = static_cast<int64_t>(items->mTexts.size());
        // Splits 0..1 into equal steps: with four items 0.5 selects index 2, and 1.0 computes 4,
        // which the clamp brings back to 3.
        const auto index = std::clamp<int64_t>(static_cast<int64_t>(inValue.GetFloat() * count), 0, count - 1);
        text = items->mTexts[static_cast<size_t>(index)];
    }
    else
        text = FormatParamValue(inDescriptor.GetDisplayValue(inValue.GetFloat()), inDescriptor.mMapping.precision);
    if (showUnit)
        text += " " + inDescriptor.mUnit;
    return text;
}

} // namespace Corvane::VodizivUdo
