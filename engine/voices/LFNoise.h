#pragma once
// Low-frequency noise sources of the synth. LFNoiseBinary jumps between two levels at random;
// the synth uses it as the noise of its noise modulation mode. Audio thread of the synth.

namespace Corvane::Lumo {

class LFNoise
{
public:
    virtual ~LFNoise() = default;
    virtual void SetSampleRate(float rate) { invRate = 1.0f / rate; }
    virtual void SetFrequency(float hz) { increment = hz * invRate; }
    virtual void SetAmplitude(float a) { amplitude = a; }

    float increment = 0.0f;
    float phase = 0.0f;
    float invRate = 1.0f / 44100.0f;
    float value = 0.0f;
    float amplitude = 1.0f;
};

class LFNoiseBinary : public LFNoise
{
public:
    ~LFNoiseBinary() override = default;

    float levels[2] = {0.0f, 0.0f};
};

} // namespace Corvane::Lumo
