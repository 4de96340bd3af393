#pragma once
// One-pole low-pass smoother in double precision; snaps onto the target once the step is
// negligibly small, so the value really arrives.

#include "engine/framework/Smoother.h"

namespace Corvane::dsp {

class SmootherLPF : public Smoother<double>
{
public:
    float NextValue() override;
    void SetTarget(float target) override;
    void SetValue(float value) override;
    void SetValueAndTarget(float current, float target) override;
    void UpdateCoefficients() override;

    double mCoef = 0.0;
    double mInvCoef = 0.0;
    double mCoef4 = 0.0;
    double mThreshold = 1e-12;

protected:
    static double ThresholdFor(double target);
};

} // namespace Corvane::dsp
