#include "engine/effects/MultiModeFilterPresetVeluntFX.h"

#include "engine/effects/SmootherSetUp.h"

#include <algorithm>

namespace Corvane::dsp {

MultiModeFilterPresetVeluntFX::MultiModeFilterPresetVeluntFX(const std::string& name)
    : EffectContainer<MultiModeFilter>(name, 5, 2)
{
    AddOwnParameter(PlainParam("Wet"));
    AddOwnParameter(SteppedParam("Mode", 5, 0.0f, 1.0f));
    AddOwnParameter(MappedParam("Freq", kMapExponential, 20.0f, 20000.0f, 6.0f), {MultiModeFilter::kFreq});
    AddOwnParameter(MappedParam("Q", kMapExponential, 0.5f, 15.0f, 5.0f), {MultiModeFilter::kQ});
    AddOwnParameter(SteppedParam("Slope", 3, 12.0f, 12.0f));
    AddOwnParameter(MappedParam("CombFreq", kMapExponential, 20.0f, 2000.0f, 6.0f), {MultiModeFilter::kCombFreq});
    Filter().SetModeList({1, 2, 3, 5, 6, 7, 9, 10, 11, 19, 20});
    Filter().SetParameterValue(MultiModeFilter::kStereo, 1.0f);
    Filter().SetParameterValue(MultiModeFilter::kFMAmount, 0.0f);
    mWetSmoother.mTime = 0.01;
}

int MultiModeFilterPresetVeluntFX::InnerMode(int family, int slope)
{
    const int stages = std::clamp(slope / 12, 1, 3);
    switch (family)
    {
    case 0: return stages;
    case 1: return 4 + stages;
    case 2: return 8 + stages;
    case 3: return 19;
    default: return 20;
    }
}

void MultiModeFilterPresetVeluntFX::Configure(uint32_t blockLength, float sampleRate)
{
    mWet.Resize(AlignedBuffer::Padded(blockLength));
    SmootherSetUp::InterpLPF(mWetSmoother, 0.01, sampleRate, blockLength);
}

void MultiModeFilterPresetVeluntFX::Initialize(bool)
{
    mWetSmoother.SetValue(OwnPlain(kWet));
}

bool MultiModeFilterPresetVeluntFX::PreProcess(const ProcessArgs& args)
{
    SmootherSetUp::Aim(mWetSmoother, OwnModulated(args, kWet, 2), JustReset());
    mWetSmoother.FillBlock(mWet.Data(), args.mNumSamples);
    FollowOwnSettings();
    return true;
}

void MultiModeFilterPresetVeluntFX::FollowOwnSettings()
{
    // The filter's mode, cutoff, resonance and comb frequency are parameters of its own, which a
    // preset load or a host state writes too, in its own order and from files that hold them at
    // their defaults: a load that leaves the slot's settings as they were would leave the filter
    // as the file says. The filter takes the slot's settings at every block, changed or not (the
    // setters flag only a value that differs), so that what plays is what the slot says.
    const int mode = InnerMode(int(OwnPlain(kMode)), int(OwnPlain(kSlope)));
    Filter().SetParameterPlainValue(MultiModeFilter::kMode, std::max(Filter().GetModeStep(mode), 0.0f));
    Filter().SetParameterValue(MultiModeFilter::kFreq, OwnNorm(kFreq));
    Filter().SetParameterValue(MultiModeFilter::kQ, OwnNorm(kQ));
    Filter().SetParameterValue(MultiModeFilter::kCombFreq, OwnNorm(kCombFreq));
}

void MultiModeFilterPresetVeluntFX::Process(const ProcessArgs& args)
{
    float* inputs[5] = {HasInput(args, 0) ? args.mInputs[0] : nullptr, HasInput(args, 1) ? args.mInputs[1] : nullptr,
                        nullptr, HasInput(args, 3) ? args.mInputs[3] : nullptr,
                        HasInput(args, 4) ? args.mInputs[4] : nullptr};
    ProcessArgs inner = args;
    inner.mInputs = inputs;
    inner.mNumInputs = 5;
    RunModule(Filter(), inner);

    const float* wet = mWet.Data();
    const uint32_t n = args.mNumSamples;
    for (uint32_t c = 0; c < 2; ++c)
    {
        if (!HasInput(args, c) || !HasOutput(args, c))
            continue;
        const float* in = args.mInputs[c];
        float* out = args.mOutputs[c];
        for (uint32_t i = 0; i < n; ++i)
            out[i] = in[i] + (out[i] - in[i]) * wet[i];
    }
}

bool MultiModeFilterPresetVeluntFX::RestsInSilence()
{
    return Filter().RestsInSilence() && SmootherSetUp::AtRest(mWetSmoother);
}

} // namespace Corvane::dsp
