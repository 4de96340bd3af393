#pragma once
// Attack/release smoother of the dynamics processors: one state per channel, stepped by its
// user per sample with the attack factor while rising and the release factor while falling.
// Audio thread only.

#include <cmath>

namespace Corvane::dsp {

class DynamicsTools
{
public:
    struct SmootherAR
    {
        float mAttack = 1.0f;
        float mRelease = 1.0f;
        float mState[2] = {0.0f, 0.0f};

        // A time of 0 ms or less means no smoothing in that direction.
        static float Coefficient(float timeMs, float sampleRate)
        {
            return timeMs > 0.0f ? 1.0f - std::exp(-1.0f / (timeMs * 0.001f * sampleRate)) : 1.0f;
        }
        void SetAttack(float timeMs, float sampleRate) { mAttack = Coefficient(timeMs, sampleRate); }
        void SetRelease(float timeMs, float sampleRate) { mRelease = Coefficient(timeMs, sampleRate); }
        void ClearStates() { mState[0] = mState[1] = 0.0f; }

        float Step(int channel, float input)
        {
            float& s = mState[channel];
            if (input > s)
                s += (input - s) * mAttack;
            else if (input < s)
                s += (input - s) * mRelease;
            return s;
        }
    };
};

} // namespace Corvane::dsp
