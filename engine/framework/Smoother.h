#pragma once
// Smoothers turn once-per-block parameter targets into click-free per-sample values.
// A smoother belongs to one module and is driven on the audio thread only; it never allocates.
// Owners set mTime at construction, then mSampleRate and mStepSamples (1) before calling
// UpdateCoefficients from their Configure.

#include <cstdint>

namespace Corvane::dsp {

template <typename T>
class Smoother
{
public:
    virtual ~Smoother() = default;

    virtual float NextValue() = 0;
    virtual void SetTarget(float target) = 0;
    virtual void SetValue(float value) = 0;
    virtual void SetValueAndTarget(float current, float target) = 0;
    virtual void UpdateCoefficients() = 0;

    T mTarget = 0;
    T mCurrent = 0;
    T mTime = 0;
    uint32_t mStepSamples = 0;
    T mSampleRate = 0;
};

} // namespace Corvane::dsp
