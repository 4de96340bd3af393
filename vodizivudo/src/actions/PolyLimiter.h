#pragma once
// The polyphony limiter of a slot as the controller drives it: the rule built from a slot's
// "poly_limiter" element keeps the voices the slot's engine plays within the limits of the
// instrument loaded there. The library that builds the rule derives from this class.
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

class PolyLimiter : public IParamAction
{
public:
    // Selects the limits of the instrument (0: none), in the variant of a one-part preset or of
    // a preset whose slots 1 and 2 both hold an instrument.
    virtual void SetInstrument(int32_t inInstrumentId, bool inMulti) = 0;
    // The value the engine gets in place of the parameter's own (polyphony, unison, unison on);
    // none for any other parameter.
    virtual std::optional<float> GetForcedValue(uint32_t /*inParamId*/) const { return std::nullopt; }
    // Every forced value: polyphony, unison, unison on, for those the instrument has.
    virtual std::vector<std::pair<uint32_t, float>> GetForcedValues() const { return {}; }
};

} // namespace Corvane::VodizivUdo
