#pragma once
// Draws a straight line to each new target over mRampLength samples and low-passes that line.
// Owners set mRampLength (and mInvRampLength) to their block length, so a target set for a
// block is reached by the line at the end of that block.

#include "engine/framework/SmootherLPF.h"

namespace Corvane::dsp {

class SmootherInterpLPF : public SmootherLPF
{
public:
    float NextValue() override;
    void SetTarget(float target) override;
    void SetValue(float value) override;
    void SetValueAndTarget(float current, float target) override;

    // Writes n values (n a multiple of 4, at least 4) into a 16-byte aligned buffer.
    void FillBlock(float* out, uint32_t n);
    // Leaves the state FillBlock(out, n) leaves, computing only the last value: for a block nobody
    // reads.
    void Advance(uint32_t n);

    uint32_t mRampLength = 1;
    double mInvRampLength = 1.0;
    uint32_t mRampPos = 0;
    double mRampInc = 0.0;
    double mRampValue = 0.0;
};

} // namespace Corvane::dsp
