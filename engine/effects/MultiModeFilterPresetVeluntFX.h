#pragma once
// The effect slot's filter: the multimode filter in stereo with eleven of its modes, chosen by
// a family and a slope, plus a dry/wet mix. Construction and Configure on the set-up thread;
// everything else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/EffectContainer.h"
#include "engine/effects/MultiModeFilter.h"
#include "engine/framework/SmootherInterpLPF.h"

#include <string>

namespace Corvane::dsp {

class MultiModeFilterPresetVeluntFX : public EffectContainer<MultiModeFilter>
{
public:
    // Own parameters (container indices 12 to 17).
    enum Own : uint32_t
    {
        kWet,
        kMode,
        kFreq,
        kQ,
        kSlope,
        kCombFreq,
        kNumOwn
    };

    explicit MultiModeFilterPresetVeluntFX(const std::string& name);

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    MultiModeFilter& Filter() { return Child<0>(); }
    bool RestsInSilence();
    // Inner mode for a family (0..4) and slope (12, 24, 36).
    static int InnerMode(int family, int slope);

private:
    // The filter's own mode, cutoff, resonance and comb frequency set from the slot's.
    void FollowOwnSettings();

    AlignedBuffer mWet;
    SmootherInterpLPF mWetSmoother;
};

} // namespace Corvane::dsp
