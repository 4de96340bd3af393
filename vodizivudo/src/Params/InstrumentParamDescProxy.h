#pragma once
// A controller's access to the descriptor tables: knows the number of instrument slots and
// answers a fallback descriptor for instruments without a table. Any thread.

#include "vodizivudo/src/Params/ParamDescriptor.h"

#include <cstdint>
#include <string>

namespace Corvane::VodizivUdo
{

class ParamValue;

class InstrumentParamDescProxy
{
public:
    InstrumentParamDescProxy(int32_t inSlotNb, uint32_t inInstrumentId);

    const ParamDescriptor& GetDescriptor(uint32_t inInstrumentId, uint32_t inParamIndex) const;
    // Logs and answers true past the list; throws std::out_of_range without a table.
    bool IsOutOfRange(uint32_t inInstrumentId, uint32_t inParamIndex, bool inIsVst) const;
    // outSlot = (id without bit 31) / 1,000,000; false (and a log) when it is not a slot.
    bool GetSlotIdFromParamId(uint32_t inParamId, int32_t& outSlot) const;
    const ParamDescriptor& GetFallbackDescriptor() const { return mFallbackDescriptor; }

private:
    int32_t mSlotNb;
    ParamDescriptor mFallbackDescriptor;
};

// The display text of a value: the item for a discrete parameter, else the displayed number
// at the mapping's precision; " " + unit when asked and the descriptor has one.
std::string GetParamValueText(const ParamDescriptor& inDescriptor, const ParamValue& inValue, bool inShowUnit);

// "%.*f" of the value rounded to the precision; a negative precision is chosen by magnitude.
std::string FormatParamValue(float inValue, int32_t inPrecision);

} // namespace Corvane::VodizivUdo
