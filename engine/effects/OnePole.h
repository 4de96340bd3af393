#pragma once
// First-order low-pass (bilinear, pre-warped) and high-pass (bilinear, not pre-warped) shared by
// the chorus loop filters, the reverb's input band-limit and the multimode filter's first-order
// modes; transposed direct form II with the state held by the caller. Audio thread only.

#include <cmath>

namespace Corvane::dsp {

struct OnePole
{
    float b0 = 1, b1 = 0, a1 = 0;

    static OnePole LowPass(float fc, float fs)
    {
        const float j = std::tan(3.1415927f * fc / fs);
        OnePole f;
        f.b0 = f.b1 = 1.0f / (1.0f / j + 1.0f);
        f.a1 = f.b0 * (1.0f - 1.0f / j);
        return f;
    }

    static OnePole HighPass(float fc, float fs)
    {
        const float r = fs / (3.1415927f * fc);
        OnePole f;
        f.b0 = r / (r + 1.0f);
        f.b1 = -f.b0;
        f.a1 = (1.0f - r) / (r + 1.0f);
        return f;
    }

    float Run(float x, float& s) const
    {
        const float y = b0 * x + s;
        s = b1 * x - a1 * y;
        return y;
    }
};

} // namespace Corvane::dsp
