// Set-up of the engine: Configure sizes every buffer and binds every part for a block length
// and rate (the only place besides construction that allocates), Initialize brings the parts to
// their starting state, Reset clears running sound and keeps the set-up.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Lumo.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

// Block length rounded up to a multiple of 4.
uint64_t RoundedLength(uint32_t n)
{
    return n == 0 ? 0 : ((uint64_t(n) - 1) & ~uint64_t(3)) + 4;
}

void ResizePool(std::vector<float>& pool, uint64_t size)
{
    pool.clear();
    pool.resize(size, 0.0f);
    pool.shrink_to_fit();
}

float MasterGainFromDecibels(float dB)
{
    return std::exp2(0.1660964f * dB);
}

} // namespace

void Lumo::Configure(uint32_t blockLength, float sampleRate)
{
    const uint64_t e = RoundedLength(blockLength);
    mSampleRate = sampleRate;
    mSettledSilence = 0;

    mMatrix.Configure(blockLength, sampleRate);
    mMatrix.Initialize(true);
    mMatrix.mModuleChanged = true;

    ResizePool(mFxPool, 8 * e);
    for (uint32_t k = 0; k < 8; ++k)
        mFxChannels[k] = mFxPool.data() + k * e;

    static constexpr uint32_t kOutputSources[8] = {17, 18, 19, 0, 20, 21, 22, 0};
    for (uint32_t list : {0u, 1u, 2u, 4u, 5u, 6u})
        mOutputBindings[list].assign(1, mMatrix.GetGlobalSourceBuffer(kOutputSources[list]).data);
    auto dst = [&](uint32_t d) { return mMatrix.GetGlobalDestinationBuffer(d).data; };
    mInputBindings[0] = {dst(25), dst(26)};
    mInputBindings[1] = {dst(27), dst(28)};
    mInputBindings[2] = {dst(51), dst(29), nullptr, nullptr};
    mInputBindings[4] = {dst(52), dst(53), dst(41)};
    mInputBindings[5] = {dst(54), dst(55), dst(42)};
    mInputBindings[6] = {dst(56), dst(57), dst(43)};
    mInputBindings[7] = {dst(32), nullptr};

    mFxInputs.assign(14, nullptr);
    for (uint32_t k = 0; k < 6; ++k)
        mFxInputs[k] = mFxChannels[k];
    static constexpr uint32_t kFxModulation[8] = {33, 37, 34, 38, 35, 39, 36, 40};
    for (uint32_t k = 0; k < 8; ++k)
        mFxInputs[6 + k] = dst(kFxModulation[k]);

    mSynth.SetSampleRate(int(blockLength), double(sampleRate));
    mSynth.subBlockSize = int32_t(blockLength);
    for (auto& dac : mDac)
        dac.SetUpAndReset(blockLength, sampleRate);
    mFx.SetUpAndReset(blockLength, sampleRate);

    ResizePool(mScratch, 6 * e);
    for (uint32_t k = 0; k < 6; ++k)
        mScratchChannels[k] = mScratch.data() + k * e;

    for (uint32_t g = 0; g < 4; ++g)
        LineGenerator(g).SetUpAndReset(blockLength, sampleRate);
    ForEachVoice([&](LumoVVoice& voice) { voice.ConfigureModules(blockLength, sampleRate); });
    for (auto& lfo : mLfo)
        lfo->SetUpAndReset(blockLength, sampleRate);
    mSampleAndHold->SetUpAndReset(blockLength, sampleRate);
    mArpSeq.SetUpAndReset(blockLength, sampleRate);
    for (auto& c : mCombinate)
        c->SetUpAndReset(blockLength, sampleRate);

    for (auto& d : mDisplay)
        std::fill(std::begin(d), std::end(d), 0.0f);
    for (auto& d : mPublishedDisplay)
        std::fill(std::begin(d), std::end(d), 0.0f);
    mDisplayCounter = 0;
    mLinePicturesStale = true;
    mLinePicturesUnsent = false;
    mDisplayResting = false;
    std::fill(std::begin(mFeedbackSent), std::end(mFeedbackSent), false);

    mMasterVolume.mSampleRate = sampleRate;
    mMasterVolume.mStepSamples = 1;
    mMasterVolume.UpdateCoefficients();

    mLimiter.SetLoadFactor(blockLength == 0 ? 0.0f : sampleRate / (float(blockLength) * 1e9f));
}

void Lumo::Initialize(bool reset)
{
    // Silence settles again from here (the shortcut waits for full blocks after any set-up).
    mSettledSilence = 0;
    for (uint32_t g = 0; g < 4; ++g)
        LineGenerator(g).ResetWithFlag(reset);
    ForEachVoice([&](LumoVVoice& voice) { voice.InitializeModules(reset); });
    for (auto& lfo : mLfo)
        lfo->ResetWithFlag(reset);
    for (auto& dac : mDac)
        dac.ResetWithFlag(reset);
    mFx.ResetWithFlag(reset);
    mSampleAndHold->SetParameterValue(dsp::SampleAndHold::kUseClock, SampleAndHoldUseClock());
    mSampleAndHold->ResetWithFlag(reset);
    mArpSeq.ResetWithFlag(reset);
    for (auto& c : mCombinate)
        c->ResetWithFlag(reset);

    HoldSelectedRoutes();
    mMatrix.Initialize(reset);
    mMatrix.mModuleChanged = true;

    // What the engine smooths starts at its targets rather than gliding there from the values
    // before: the set-up plays nothing yet, a preset load ends with every voice stopped (the
    // rack's effects place their own at their first block).
    const float gain = MasterGainFromDecibels(Plain(kMasterVolume));
    mMasterVolume.SetValue(gain);
    mMasterDecibels = NAN;
    mSynth.StartSignalsAtTargets();

    for (auto& list : mSynth.channelVoices)
        list.clear();
}

void Lumo::Reset()
{
    mSettledSilence = 0;
    ForEachVoice([](LumoVVoice& voice) { voice.ResetModules(); });
    for (auto& lfo : mLfo)
        lfo->Reset();
    mFx.Reset();
    mSampleAndHold->Reset();
    mArpSeq.Reset();
    for (auto& c : mCombinate)
        c->Reset();
}

} // namespace Corvane::Processor
