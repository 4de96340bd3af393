#include "engine/core/Lumo.h"

#include <bit>
#include <cmath>

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

constexpr uint32_t kInitialBlockLength = 44;
constexpr float kInitialSampleRate = 44100.0f;

// Matrix sources behind the feedback records 383..388.
constexpr uint32_t kFeedbackSources[kNumFeedbacks] = {19, 17, 18, 20, 21, 22};

uint8_t EncodeFeedback(float v)
{
    return static_cast<uint8_t>(static_cast<int>(v * 127.5f + 127.5f));
}

} // namespace

Lumo::Lumo() : dsp::Module("Lumo", 0, 2), mMatrix("Modulations")
{
    mParams = BuildFixedParameters();

    // The matrix starts configured for the initial block so its buffers exist before the host's
    // set-up; the host's Configure rebuilds them for the real block length.
    mMatrix.Configure(kInitialBlockLength, kInitialSampleRate);
    mMatrix.Initialize(true);

    mMasterVolume.mTime = 0.01;
    mMasterVolume.mThreshold = 1e-12;

    for (const char* prefix : {"Osc1", "Osc2"})
        for (auto& p : BuildLineParameters(prefix))
            mParams.push_back(std::move(p));

    mMts = std::make_unique<engine::MtsEspClient>();

    for (auto& p : BuildTuningAndMpeParameters())
        mParams.push_back(std::move(p));

    // Voice 0 is the display voice from the start, so per-voice reads always name a voice.
    mMatrix.SetCurrentVoice(0);

    // LFO1, LFO2 and the voice noise change every block.
    for (uint32_t s : {17u, 18u, 25u})
    {
        mMatrix.mChangedSources |= uint64_t(1) << s;
        mMatrix.mContinuousSources |= uint64_t(1) << s;
    }
    // The line outputs are per voice and change every block.
    for (uint32_t s : {26u, 27u})
    {
        mMatrix.mChangedSources |= uint64_t(1) << s;
        mMatrix.mContinuousSources |= uint64_t(1) << s;
        SetSourceShared(s, false);
    }
    SetSourceShared(25, false);

    for (uint32_t k = 0; k < kNumFeedbacks; ++k)
    {
        const uint32_t s = kFeedbackSources[k];
        const bool shared = mMatrix.IsSourceGlobal(s) || mMatrix.CurrentVoice() < 0;
        const float v = shared ? mMatrix.GetGlobalSourceBuffer(s).data[0]
                               : mMatrix.GetVoiceSourceBuffer(uint32_t(mMatrix.CurrentVoice()), s).data[0];
        const uint8_t b = EncodeFeedback(v);
        for (auto& bank : mFeedback[k])
            for (auto& byte : bank)
                byte = b;
    }

    mLimiter.SetTarget(this);
}

Lumo::~Lumo() = default;

uint32_t Lumo::NumProcessedVoices()
{
    return 0;
}

uint32_t Lumo::NumPlayingVoices()
{
    return NumProcessedVoices();
}

uint32_t Lumo::NumFadingVoices()
{
    return 0;
}

void Lumo::SetSourceShared(uint32_t source, bool shared)
{
    if (mMatrix.IsSourceGlobal(source) == shared)
        return;
    mMatrix.SetSourceGlobal(source, shared);
}

} // namespace Corvane::Processor
