#pragma once
// Slew-rate limiter: moves linearly toward the target by at most mMaxDelta per update.

#include "engine/framework/Smoother.h"

namespace Corvane::dsp {

class SmootherSRL : public Smoother<float>
{
public:
    float NextValue() override;
    void SetTarget(float target) override;
    void SetValue(float value) override;
    void SetValueAndTarget(float current, float target) override;
    void UpdateCoefficients() override;

    // Writes n values (n a multiple of 4) into a 16-byte aligned buffer; returns the last one.
    float FillRamp(float* out, uint32_t n);

    float mRange = 1.0f;
    float mMaxDelta = 0.0f;
};

} // namespace Corvane::dsp
