/*
 * Builds the engine and wires its parts together, and holds the voice bookkeeping that the limiter
 * and the block steps rely on. The constructor fills the parameter table, prepares the matrix,
 * gives the synth its voices and then sets up the global generators, whose sources it marks in the
 * matrix. The limiter is connected last. From then on the limiter reads its voice counts from the
 * synth's bit masks through the Target methods, and StopVoice keeps the fading mask in step when a
 * voice is ended.
 */
#include "engine/core/Lumo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <ctime>
#include <string>

#include "engine/framework/TableIndex.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

// About one millisecond (44 / 44100 s), in force only until the host's first Configure.
constexpr uint32_t kInitialBlockLength = 44;
constexpr float kInitialSampleRate = 44100.0f;
constexpr uint32_t kCombinateOperation = 66;

// Matrix sources behind the feedback records 383..388.
constexpr uint32_t kFeedbackSources[kNumFeedbacks] = {19, 17, 18, 20, 21, 22};

uint8_t EncodeFeedback(float v)
{
    // Scales -1..1 to 0..255 ahead of the index conversion: -1 becomes 0, 0.5 becomes 191.25 and 1
    // becomes 255.
    return static_cast<uint8_t>(dsp::TableIndex(v * 127.5f + 127.5f, 255));
}

// Re-describes a generator parameter with a power curve ("X") of the given order.
void SetPowerCurve(dsp::UnitModule& module, uint32_t index, float min, float max, float order)
{
    module.mParams[index].DeclareMapped(MappingTools::PotardMappingType::X, false, min, max, order, 0.5f);
    module.mChanged[index] = 1;
    module.mAnyChanged = true;
}

void AddToSourceMasks(dsp::LumoModulations& matrix, uint32_t source)
{
    matrix.mChangedSources |= uint64_t(1) << source;
    matrix.mContinuousSources |= uint64_t(1) << source;
}

} // namespace

// Members are built in the order the header declares them, so the matrix and the limiter do not
// exist yet when the synth receives their addresses; they can be used only from the constructor's
// body on.
Lumo::Lumo()
    : dsp::Module("Lumo", 0, 2),
      mSynth(this, &mMatrix, &mLimiter, mTuning.mSynthFrequencies.data(), mSyncRates.mFactors.data()),
      mMatrix("Modulations")
{
    // A parameter's position in this vector is its index, so the order of the three appends
    // (fixed, line, tuning and MPE) must not change.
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
    if (mMts->IsLibraryLoaded())
    {
        // The tuning object keeps a reference to the client. The header declares the client first,
        // so it is destroyed after the tuning object.
        mMicroTuning = std::make_unique<MtsMicroTuning>(*mMts);
        mSynth.mtsClient = mMicroTuning.get();
    }

    for (auto& p : BuildTuningAndMpeParameters())
        mParams.push_back(std::move(p));

    mSynth.modulations = &mMatrix;
    // ForEachVoice and VoiceModulators cast the synth's voices to LumoVVoice unchecked, so the
    // voices appended here must be of that type.
    AppendLumoVVoices(mSynth);

    // Voice 0 is the display voice from the start, so per-voice reads always name a voice.
    mMatrix.SetCurrentVoice(0);

    for (uint32_t k = 0; k < 2; ++k)
    {
        auto lfo = std::make_unique<LumoVLfo>(k == 0 ? "LFO1" : "LFO2");
        SetPowerCurve(*lfo, dsp::IGenerator::kRateUnSynced, 0.01f, 200.0f, 5.0f);
        SetPowerCurve(*lfo, dsp::LFO::kFade, 0.0f, 20.0f, 4.0f);
        lfo->SetParameterValue(dsp::IGenerator::kControlRate, 1.0f);
        mLfo[k] = std::move(lfo);
        AddToSourceMasks(mMatrix, 17 + k);
    }

    // The seed is the clock in whole seconds, so two engines made within the same second start
    // from the same one.
    mSampleAndHold = std::make_unique<dsp::SampleAndHold>("SampleAndHold", static_cast<uint32_t>(std::time(nullptr)));
    SetPowerCurve(*mSampleAndHold, dsp::IGenerator::kRateUnSynced, 0.01f, 40.0f, 5.0f);
    mSampleAndHold->SetParameterValue(dsp::IGenerator::kControlRate, 1.0f);
    mSampleAndHold->SetParameterValue(dsp::SampleAndHold::kLinkTimes, 1.0f);
    SetPowerCurve(*mSampleAndHold, dsp::SampleAndHold::kRiseTime, 0.0f, 0.3f, 3.0f);
    mSampleAndHold->SetParameterValue(dsp::SampleAndHold::kUseWhiteNoise, 0.0f);
    // Its selected source's route is held at full whether or not its output is routed: the matrix
    // computes its inputs only while it runs.
    mMatrix.SetReadThroughSource(kSampleAndHoldInputs, kSampleAndHoldOutput);
    AddToSourceMasks(mMatrix, 25);
    SetSourceShared(25, false);

    for (uint32_t k = 0; k < 3; ++k)
    {
        mCombinate[k] = std::make_unique<dsp::Combinate>("Combinate" + std::to_string(k + 1));
        mCombinate[k]->DeclareSteppedParameter(kCombinateOperation, 5, 0.0f, 1.0f);
    }

    mArpSeq.ApplyProductSettings();

    // The line outputs are per voice and change every block.
    for (uint32_t s : {26u, 27u})
    {
        AddToSourceMasks(mMatrix, s);
        SetSourceShared(s, false);
    }

    for (uint32_t k = 0; k < kNumFeedbacks; ++k)
    {
        const uint32_t s = kFeedbackSources[k];
        // A negative current voice cannot index the voice buffers, so that case reads the shared
        // buffer as well.
        const bool shared = mMatrix.IsSourceGlobal(s) || mMatrix.CurrentVoice() < 0;
        const float v = shared ? mMatrix.GetGlobalSourceBuffer(s).data[0]
                               : mMatrix.GetVoiceSourceBuffer(uint32_t(mMatrix.CurrentVoice()), s).data[0];
        const uint8_t b = EncodeFeedback(v);
        // All three banks get the same level, so GetFeedbackData returns a flat trace whichever
        // bank is on display before the first block.
        for (auto& bank : mFeedback[k])
            for (auto& byte : bank)
                byte = b;
    }

    // Until this call the limiter has no target and takes every voice count as 0.
    mLimiter.SetTarget(this);
    mSynth.cpuLimiter = &mLimiterProbe;
}

Lumo::~Lumo() = default;

uint32_t Lumo::NumProcessedVoices()
{
    return static_cast<uint32_t>(__builtin_popcount(static_cast<uint32_t>(mSynth.activeVoiceMask)));
}

uint32_t Lumo::NumPlayingVoices()
{
    return NumProcessedVoices();
}

uint32_t Lumo::NumFadingVoices()
{
    // The limiter subtracts this from the active count, so the result is right only while a voice
    // marked here also keeps its bit in activeVoiceMask.
    return static_cast<uint32_t>(__builtin_popcount(static_cast<uint32_t>(mSynth.fastReleaseMask)));
}

::Corvane::Lumo::LumoVoice* Lumo::DisplayVoice()
{
    const int32_t v = mMatrix.CurrentVoice();
    if (v < 0 || v >= mSynth.VoiceCount())
        return nullptr;
    return static_cast<::Corvane::Lumo::LumoVoice*>(mSynth.VoiceAt(v));
}

int Lumo::OldestActiveVoice()
{
    // Voices beyond numVoices are ignored. The strict comparison lets the lower index win a tie:
    // start times 40, 12 and 12 give voice 1.
    int oldest = -1;
    const int inUse = std::min<int>(mSynth.numVoices, mSynth.VoiceCount());
    for (int i = 0; i < inUse; ++i)
    {
        auto* v = mSynth.VoiceAt(i);
        if (!v->IsActive())
            continue;
        if (oldest < 0 || v->startTime < mSynth.VoiceAt(oldest)->startTime)
            oldest = i;
    }
    return oldest;
}

// The index is not checked, so a caller must first rule out the -1 that OldestActiveVoice can
// return. The note is saved as previousNote before -1 marks the voice free. Setting or clearing
// the fading bit decides whether NumFadingVoices counts the voice; activeVoiceMask is not changed
// here.
void Lumo::StopVoice(int i, bool fade)
{
    auto* v = mSynth.VoiceAt(i);
    v->Stop(fade);
    v->previousNote = v->note;
    v->note = -1;
    const uint64_t bit = uint64_t(1) << i;
    if (fade)
        mSynth.fastReleaseMask |= bit;
    else
        mSynth.fastReleaseMask &= ~bit;
}

void Lumo::QueueSynthEvent(uint8_t status, uint8_t data1, uint8_t data2)
{
    mSynth.eventQueue.Push(::Corvane::Lumo::MidiEvent{0, status, data1, data2, 0});
}

void Lumo::SetSourceShared(uint32_t source, bool shared)
{
    if (mMatrix.IsSourceGlobal(source) == shared)
        return;
    mMatrix.SetSourceGlobal(source, shared);
}

} // namespace Corvane::Processor
