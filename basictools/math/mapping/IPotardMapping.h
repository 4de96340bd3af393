#pragma once

// Value mappings: curves between a normalised position (0..1, what hosts, knobs and
// automation handle) and the curve value that the engine and the displays use.
//
// Curves are immutable after construction: Map, Unmap, MapBlock and the MappingVariant
// conversions may run on any thread at once, the audio thread included; none of them locks,
// allocates or throws.

#include <cstdint>

namespace Corvane::MappingTools
{

// Tag of the curve held by a MappingVariant (differs from the creation type number).
enum class MappingKind : int32_t
{
    None = 0,
    Linear = 1,
    Reverse = 2,
    Polynomial = 3,
    InvPolynomial = 4,
    Exponential = 5,
    BipolarExp = 6,
    BipolarPolynomial = 7,
    BipolarVariableCenterInvPow = 8,
    EnveloppeTime = 9,
    MixerTime = 10,
    VuMeter = 11,
    Harmonic = 12,
    PiecewiseLinear = 13,
    Inverse = 14,
    SemiToneToFreq = 15,
    Reference = 16,
};

class IPotardMapping
{
public:
    virtual ~IPotardMapping() = default;
    virtual float Map(float position) const = 0;
    virtual float Unmap(float value) const = 0;
    virtual float GetParameter() const { return 0.0f; }
    virtual float GetSecondParameter() const { return 0.0f; }
    // Maps count values in place; buffers are 16-byte aligned.
    virtual void MapBlock(float* values, uint32_t count) const
    {
        for (uint32_t i = 0; i < count; ++i)
            values[i] = Map(values[i]);
    }
    // True when the curve yields plain values itself (the holder's range is not applied).
    virtual bool HasOwnRange() const { return false; }
};

} // namespace Corvane::MappingTools
