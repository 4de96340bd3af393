#pragma once
// Flanger: a one-voice chorus with a longer delay range, bipolar feedback and both loop
// filters on, driven by a minimum delay and a sweep depth in milliseconds.
// Construction on the set-up thread; everything else on the audio thread.

#include "engine/effects/Chorus.h"
#include "engine/effects/EffectContainer.h"

#include <string>

namespace Corvane::dsp {

class Flanger : public EffectContainer<Chorus>
{
public:
    enum Own : uint32_t
    {
        kMinDelay,
        kDepthFlanger,
        kNumOwn
    };

    explicit Flanger(const std::string& name = "Flanger");

    void ResetWithFlag(bool flag) override;
    void Configure(uint32_t, float) override {}
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    Chorus& GetChorus() { return Child<0>(); }
    bool RestsInSilence() { return GetChorus().RestsInSilence(); }
    void AdvanceRestingClocks(const ProcessArgs& context) { GetChorus().AdvanceRestingClocks(context); }

private:
    void ApplyOwnParameters();
};

} // namespace Corvane::dsp
