// What setting one of the engine's own parameters 0..374 does beyond storing it: each value is
// converted once here and pushed into the part it controls, so the block process reads
// ready-to-use values.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Lumo.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

// Rows 51..57 form one unbroken run, the sample-and-hold input first and the six combinator
// selector rows after it. HoldsSelectedRoute finds a row's selector by subtracting this 51, so
// kSourceSelectors has to follow the same run.
constexpr uint32_t kSampleAndHoldDestination = 51;
constexpr uint32_t kArpGateLengthContainerIndex = 83; // own parameter "GateLength1"
constexpr uint32_t kArpModeContainerIndex = 15;       // own parameter "ArpMode"

// "ArpSeq_ArpModeInternal" 0..5 -> "ArpMode" plain value (1 is never produced).
constexpr float kArpModes[6] = {0, 2, 3, 4, 5, 6};

// Slot parameter indices of "MidiSync" and "RateSyncedType" of the delay, phaser and flanger.
struct SyncIndices
{
    uint32_t midiSync;
    uint32_t rateType;
};
// The entries stand in the order of the rate type parameters, delay, phaser, flanger, because
// ApplyOwnParameter picks one by position.
constexpr SyncIndices kFxSyncIndices[3] = {{27, 28}, {49, 53}, {89, 90}};
constexpr uint32_t kCombinateSelectorDestination = 52; // 52..57 for the six selectors
// The own parameters that select a matrix source, in the order of the rows they route into
// (51..57): the sample-and-hold's, then the combinators' source and modulator selectors.
constexpr uint32_t kSourceSelectors[7] = {
    kSampleAndHoldSource,  kCombinate1Source,     kCombinate1Source + 1, kCombinate1Source + 2,
    kCombinate1Source + 3, kCombinate1Source + 4, kCombinate1Source + 5};
constexpr uint32_t kNoRoute = ~0u;

// Amounts lie row by row, 28 sources to a destination: destination 52 with source 3 is cell 52 *
// 28 + 3 = 1459. HoldsSelectedRoute undoes this with kSources, so kSources has to equal the 28
// used here.
uint32_t Cell(uint32_t destination, uint32_t source)
{
    return destination * 28 + source;
}

// The matrix route source selector `selector` holds at full for its choice `plain`: the chosen
// source into the S&H input, or into the combinator's row. Choice 0 of a combinator's selector
// (None, whatever normalized value under the first source's step selects it) holds none.
uint32_t SelectedRoute(uint32_t selector, float plain)
{
    // This selector has no None: its choice 0 goes through the table like the others, so it has to
    // be handled before the test for 0 below.
    if (selector == kSampleAndHoldSource)
        return Cell(kSampleAndHoldDestination, dsp::SampleAndHoldSourceTable(static_cast<int32_t>(plain)));
    if (plain == 0.0f)
        return kNoRoute;
    // Choices stand one above the matrix source because 0 is None: choice 4 of the second selector
    // gives source 3 in row 53.
    return Cell(kCombinateSelectorDestination + (selector - kCombinate1Source), static_cast<uint32_t>(plain) - 1);
}

} // namespace

// Writes the first element of a source's shared buffer and tells the matrix that the source
// changed. Without a shared buffer, or with a block length of 0, the value is dropped here and not
// kept for later.
void Lumo::SetSharedSourceValue(uint32_t source, float value, bool compare)
{
    float* buffer = mMatrix.GetGlobalSourceBuffer(source).data;
    if (buffer == nullptr || mMatrix.BlockLength() == 0)
        return;
    // With compare set, an equal value returns before the mark, so a repeated controller value
    // causes no update. The end of a preset load passes false, since a value of 0 would equal the
    // cleared buffer and go unmarked.
    if (compare && buffer[0] == value)
        return;
    buffer[0] = value;
    mMatrix.MarkSourceChanged(source);
}

// Zeroes the shared buffers over the full block length and passes over the sources and
// destinations held per voice. SetSharedSourceValue has to run again afterwards for the values
// that should survive, as the end of a preset load does.
void Lumo::ClearSharedBuffers()
{
    const uint32_t n = mMatrix.BlockLength();
    if (n == 0)
        return;
    for (uint32_t s = 0; s < kSources; ++s)
        if (mMatrix.IsSourceGlobal(s))
            std::fill_n(mMatrix.GetGlobalSourceBuffer(s).data, n, 0.0f);
    for (uint32_t d = 0; d < kDestinations; ++d)
        if (mMatrix.IsDestinationGlobal(d))
            std::fill_n(mMatrix.GetGlobalDestinationBuffer(d).data, n, 0.0f);
}

// The flag is what sets this reset apart from the one at the end of a preset load, which passes
// false.
void Lumo::HandleAllNotesOff()
{
    ResetWithFlag(true);
}

// v is the normalized value. The new value must be stored before the call, because P and the
// helpers read it back through Plain. oldPlain serves the source selectors alone, which have to
// release the route of the former choice. An index that meets neither a case nor a range below has
// no effect beyond being stored.
void Lumo::ApplyOwnParameter(uint32_t index, float v, float oldPlain)
{
    const float P = Plain(index);
    switch (index)
    {
    case kGuiVisible:
        mGuiVisible = v > 0.5f;
        // The generators run for the editor's pictures of them.
        mMatrix.SetEveryDestinationRead(mGuiVisible);
        mDisplayCounter = 0;
        // A shown interface gets every trace once more (the pictures sent are kept by the host).
        mDisplayResting = false;
        std::fill(std::begin(mFeedbackSent), std::end(mFeedbackSent), false);
        return;
    case kPitchBend:
    {
        // The matrix source takes the bend as 0..1 with rest at 0.5, while the synth gets the
        // signed 14-bit form worked out below.
        SetSharedSourceValue(14, v, true);
        int bend = static_cast<int>((2.0f * P - 1.0f) * 8192.0f);
        if (bend < -8191)
            bend = -8192;
        // P 0.5 gives bend 0 and b 8192, sent as low 0 and high 64. P 1 gives 8192, which would
        // make 16384 and not fit 14 bits, so it is held at 16383, sent as 127 and 127.
        const int b = std::min(bend + 8192, 16383);
        // A load's bend is a value of the state: it holds from the load's first block on, where
        // a queued event would reach the synth only within that block, after its smoothed bend set
        // out from the bend before.
        if (mPresetLoading)
            mSynth.pitchBend = mSynth.PitchBendOf(uint8_t(b & 0x7F), uint8_t(b >> 7));
        else
            QueueSynthEvent(0xE0, uint8_t(b & 0x7F), uint8_t(b >> 7));
        return;
    }
    case kModWheel:
        SetSharedSourceValue(13, v, true);
        // The product is cut, not rounded: P 0.5 sends 63, and 127 needs P 1. The sustain and
        // expression messages are scaled the same way.
        QueueSynthEvent(0xB0, 1, uint8_t(static_cast<int>(P * 127.0f) & 0xFF));
        return;
    case kSustain:
        QueueSynthEvent(0xB0, 64, uint8_t(static_cast<int>(P * 127.0f) & 0xFF));
        return;
    case kAfterTouch:
        // With MPE on, a voice's aftertouch is the sum of its channel's value and this global one,
        // so a change here has to be added in again on all 16 channels.
        SetSharedSourceValue(15, v, true);
        if (mMpeEnabled)
            for (uint32_t c = 0; c < 16; ++c)
                SetChannelSource(c, 15, v);
        return;
    case kExpression:
        SetSharedSourceValue(16, v, true);
        QueueSynthEvent(0xB0, 11, uint8_t(static_cast<int>(P * 127.0f) & 0xFF));
        return;
    case kAllNotesOff:
    case kPanic:
        // Both parameters act at any value above 0, and going back to 0 does nothing, so a button
        // press that returns to 0 stops the notes once.
        if (v > 0.0f)
        {
            mSynth.heldNotes.clear();
            mSynth.soundingNotes.clear();
            mSynth.sustainPedal = false;
            mSynth.AllNotesOff();
            HandleAllNotesOff();
        }
        return;
    case kPresetLoading:
        // A value above 0 begins a load and 0 ends it. The end part runs on any 0, whether or not
        // a load was begun before.
        mPresetLoading = v > 0.0f;
        if (mPresetLoading)
        {
            ClearSharedBuffers();
            return;
        }
        // The start of the load zeroed the shared buffers, so the macros and controllers are
        // written again from their stored values. A macro at normalized 0.75 gives 0.5, on the
        // same -1..1 scale as a macro moved by hand.
        for (uint32_t k = 0; k < 4; ++k)
            SetSharedSourceValue(8 + k, 2.0f * Normalized(kMacro1 + k) - 1.0f, false);
        SetSharedSourceValue(15, Normalized(kAfterTouch), false);
        SetSharedSourceValue(13, Normalized(kModWheel), false);
        SetSharedSourceValue(16, Normalized(kExpression), false);
        // The reset comes after the sources hold their loaded values, and mReady is raised once
        // the reset and the synth's settings calls are done.
        ResetWithFlag(false);
        mSynth.ApplySettingsNow();
        mSynth.ForgetGlideStarts();
        mReady = true;
        if (mLimiter.IsEnabled())
            mLimiter.ResetHistories();
        return;
    case kPolyMaxAllowedCpu:
        mLimiter.SetLimitFromNormalized(v);
        return;
    case kMacro1:
    case kMacro1 + 1:
    case kMacro1 + 2:
    case kMacro1 + 3:
        SetSharedSourceValue(8 + (index - kMacro1), P * 0.01f, true);
        return;
    case kNoiseLevel:
        mNoiseLevel = v;
        mSynth.settings.noiseLevel = v;
        return;
    case kLineMode:
        // The mode is kept in three places. The effects take it at once, while the synth gets it
        // as a pending value, with a fade if it differs.
        mLineMode = static_cast<int32_t>(P);
        mFx.mLineMode = static_cast<uint32_t>(mLineMode);
        SetPending(mSynth.pendingLineMode, static_cast<uint16_t>(mLineMode));
        return;
    case kMasterTuneCents:
        mSynth.settings.masterTune = P * 0.01f;
        return;
    case kModMode:
        SetPending(mSynth.pendingModMode, static_cast<int32_t>(P));
        return;
    case kModAmount:
        mSynth.settings.modAmount = v;
        return;
    case kPortamento:
        mSynth.settings.portamento = P;
        mSynth.SetPortamento(P);
        return;
    case kBendRange:
        mSynth.bendRange = float(static_cast<int>(P));
        return;
    case kOctaveShift:
        // Choices -2..2 give offsets of -12, 0, 12, 24 and 36, so the middle choice already adds
        // 12.
        mSynth.octaveOffset = float(static_cast<int>(P) * 12 + 12);
        return;
    case kPolyMode:
    case kPolyVoices:
    case kUnisonVoices:
        // Play mode and voice count depend on all three settings together, so a change to one
        // works them all out again from the stored values.
        ApplyVoiceAllocation();
        return;
    case kUnisonDetuneAmount:
        // One amount drives two things: 50 gives a detune of 0.25 and a pan spread of 0.5, and 100
        // gives 0.5 and 1.
        mSynth.settings.unisonDetune = P * 0.5f * 0.01f;
        mSynth.panSpread = std::clamp(P * 0.01f, 0.0f, 1.0f);
        return;
    case kLine2DetuneOctave:
    case kLine2DetuneSemi:
    case kLine2DetuneFine:
        mSynth.settings.line2DetuneOctave = Plain(kLine2DetuneOctave);
        mSynth.settings.line2DetuneSemi = Plain(kLine2DetuneSemi);
        mSynth.settings.line2DetuneFine = Plain(kLine2DetuneFine);
        return;
    case kVibratoWave:
        mSynth.vibrato.shape = std::clamp(static_cast<int32_t>(P), 0, 6);
        return;
    case kVibratoRateMode:
        mSynth.vibratoRateMode = static_cast<int32_t>(P) > 0 ? 1 : 0;
        return;
    case kVibratoRate:
        mSynth.vibratoRate = P;
        return;
    case kVibratoSyncRate:
        mSynth.vibratoSyncRate = static_cast<int32_t>(P);
        return;
    case kVibratoDelay:
        mSynth.SetVibratoDelay(P);
        return;
    case kVibratoDepth:
        mSynth.settings.vibratoDepth = P;
        return;
    case kOsc1ModEgDepth:
    case kOsc1ModEgDepth + 1:
        mSynth.settings.lines[index - kOsc1ModEgDepth].modEnvDepth = P * 0.01f;
        return;
    case kLfo1KeyRetrig:
    case kLfo2KeyRetrig:
    {
        const uint32_t k = index - kLfo1KeyRetrig;
        // The shared LFO and the voices' LFOs are set running whatever the value is. The choice
        // itself goes into the voices' retrigger flags.
        mLfo[k]->mRunning = true;
        ForEachVoice([&](LumoVVoice& voice) {
            voice.lfoRetrigger[k] = P != 0.0f;
            voice.lfos[k]->mRunning = true;
        });
        return;
    }
    case kLfo1MonoPoly:
    case kLfo2MonoPoly:
    {
        const uint32_t k = index - kLfo1MonoPoly;
        // LFO 1 is source 17 with rows 26 and 25, LFO 2 is source 18 with rows 28 and 27, and
        // value 0 means shared. The combinators are resolved last because they read the sharing
        // just set here.
        const uint32_t destinations[2] = {26 + 2 * k, 25 + 2 * k};
        ApplyMonoPoly(17 + k, destinations, 2, P == 0.0f);
        ForEachVoice([&](LumoVVoice& voice) { voice.lfoPerVoice[k] = P != 0.0f; });
        ResolveCombinatorSharing();
        return;
    }
    case kSampleAndHoldKeyRetrig:
        mSampleAndHold->SetParameterValue(dsp::SampleAndHold::kUseClock, SampleAndHoldUseClock());
        return;
    case kLfo1RateType:
    case kLfo1RateType + 1:
        // Both the shared LFO and the voices' own take the rate type, so the rate stays the same
        // when the mono/poly choice changes which of them is used.
        SetGeneratorRateType(*mLfo[index - kLfo1RateType], P);
        ForEachVoice([&](LumoVVoice& voice) { SetGeneratorRateType(*voice.lfos[index - kLfo1RateType], P); });
        return;
    case kSampleAndHoldRateType:
        SetGeneratorRateType(*mSampleAndHold, P);
        return;
    case kArpSeqGateLength:
        mArpSeq.SetParameterValue(kArpGateLengthContainerIndex, v);
        return;
    case kArpModeInternal:
    {
        const int mode = static_cast<int>(P);
        // The test keeps the index inside kArpModes. A value outside 0..5 leaves the arpeggiator's
        // mode as it was.
        if (mode >= 0 && mode <= 5)
            mArpSeq.SetParameterPlainValue(kArpModeContainerIndex, kArpModes[mode]);
        return;
    }
    case kSampleAndHoldSource:
    case kCombinate1Source:
    case kCombinate1Source + 1:
    case kCombinate1Source + 2:
    case kCombinate1Source + 3:
    case kCombinate1Source + 4:
    case kCombinate1Source + 5:
        ApplySourceSelector(index, P, oldPlain);
        return;
    case kMtsRetuningMode:
        mMtsRetuningMode = P > 0.5f;
        return;
    case kMpeEnabled:
        mMpeEnabled = v > 0.5f;
        mSynth.mpeEnabled = mMpeEnabled;
        // Source 15 is shared while MPE is off. With MPE on it is held per voice, because
        // SetChannelSource gives the voices of each channel a different value.
        SetSourceShared(15, v < 0.5f);
        return;
    case kMpeGlobalBrightness:
        if (mMpeEnabled)
            for (uint32_t c = 0; c < 16; ++c)
                SetChannelSource(c, 24, P);
        return;
    default:
        break;
    }
    if (index >= kFxDelayRateType && index < kLfo1RateType)
    {
        // The twelve parameters are three effects of four slots each. Offset 5 is
        // FX2_Phaser_RateType: 5 / 4 = 1 picks the phaser and 5 % 4 = 1 the second slot.
        const uint32_t effect = (index - kFxDelayRateType) / 4;
        const uint32_t slot = (index - kFxDelayRateType) % 4;
        SetFxRateType(slot, kFxSyncIndices[effect].midiSync, kFxSyncIndices[effect].rateType, P);
        return;
    }
    if (index >= kMpePitchBend && index < kMpePitchBend + 16)
    {
        if (!mMpeEnabled)
            return;
        const uint32_t c = index - kMpePitchBend;
        // The channel's bend of -1..1 is scaled by the range stored at this moment: 0.5 with a
        // range of 48 gives 24. It is kept for the channel and also pushed into the voices the
        // channel holds now.
        const float bend = P * Plain(kMpePitchRange);
        mSynth.channelPitchOffsets[c] = bend;
        for (int32_t voice : mSynth.channelVoices[c])
            if (voice >= 0 && voice < mSynth.VoiceCount())
                mSynth.VoiceAt(voice)->channelPitchOffset = bend;
        return;
    }
    if (index >= kMpeAftertouch && index < kMpeAftertouch + 16)
    {
        // SetChannelSource reads the channel's own new value from the store, so what is passed
        // here is the global part to add to it.
        if (mMpeEnabled)
            SetChannelSource(index - kMpeAftertouch, 15, Plain(kAfterTouch));
        return;
    }
    if (index >= kMpeBrightness && index < kMpeBrightness + 16)
    {
        if (mMpeEnabled)
            SetChannelSource(index - kMpeBrightness, 24, Plain(kMpeGlobalBrightness));
        return;
    }
    if (index >= kFirstLineParameter && index < kMtsHasMaster)
    {
        const uint32_t line = (index - kFirstLineParameter) / kLineParameterCount;
        const uint32_t offset = (index - kFirstLineParameter) % kLineParameterCount;
        ApplyLineParameter(line, offset, v, P);
    }
}

// Stores the value and starts a fade, but only when it differs from the pending one. Setting the
// same choice again therefore causes no fade in the sound.
template <class T>
void Lumo::SetPending(T& field, T value)
{
    if (field != value)
    {
        field = value;
        mSynth.StartFade();
    }
}

// Splits one choice into a switch and a type: 0 turns sync off and sets type 0, while 3 turns it
// on with type 2.
void Lumo::SetGeneratorRateType(dsp::UnitModule& generator, float plain)
{
    const int r = static_cast<int>(plain);
    generator.SetParameterPlainValue(dsp::IGenerator::kMidiSync, r != 0 ? 1.0f : 0.0f);
    generator.SetParameterPlainValue(dsp::IGenerator::kRateSyncedType, r != 0 ? float(r - 1) : 0.0f);
}

// Maps the choice as SetGeneratorRateType does, for one effect slot. Each slot owns kNumParameters
// consecutive indices, so slot 2 begins at twice that number.
void Lumo::SetFxRateType(uint32_t slot, uint32_t midiSyncIndex, uint32_t rateTypeIndex, float plain)
{
    const int r = static_cast<int>(plain);
    const uint32_t base = slot * engine::FXVariant::kNumParameters;
    mFx.SetParameterPlainValue(base + midiSyncIndex, r != 0 ? 1.0f : 0.0f);
    mFx.SetParameterPlainValue(base + rateTypeIndex, r != 0 ? float(r - 1) : 0.0f);
}

void Lumo::ApplyVoiceAllocation()
{
    const int voices = static_cast<int>(Plain(kPolyVoices));
    // Choices 1..8 mean that many notes, and the last two, 9 and 10, stand for 16 and 32.
    const int notes = voices == 9 ? 16 : voices == 10 ? 32 : voices;
    const int unison = static_cast<int>(Plain(kUnisonVoices));
    SetPending(mSynth.pendingUnisonVoices, static_cast<uint16_t>(unison));
    int32_t mode = 0;
    // Each note takes one voice per unison voice, up to 32 in all: 16 notes with 4 unison voices
    // would need 64 and get 32.
    int count = std::clamp(notes * unison, 1, 32);
    // A single note picks mode 2 whatever PolyMode says, and PolyMode is looked at for the other
    // note counts. Both of these modes use a fixed 16 voices, whatever the unison setting.
    if (notes == 1)
    {
        mode = 2;
        count = 16;
    }
    else if (static_cast<int>(Plain(kPolyMode)) == 1)
    {
        mode = 1;
        count = 16;
    }
    SetPending(mSynth.pendingPlayMode, mode);
    SetPending(mSynth.pendingVoiceCount, static_cast<uint16_t>(count));
}

void Lumo::SetChannelSource(uint32_t channel, uint32_t source, float value)
{
    const uint32_t own = source == 15 ? kMpeAftertouch : kMpeBrightness;
    const float x = std::clamp(Plain(own + channel) + value, 0.0f, 1.0f);
    // A channel's list can hold entries that are no voice number. They are skipped, since the
    // number picks a buffer.
    for (int32_t voice : mSynth.channelVoices[channel])
        if (voice >= 0 && voice < int32_t(kNumVoices) && mMatrix.BlockLength() != 0)
            mMatrix.GetVoiceSourceBuffer(uint32_t(voice), source).data[0] = x;
    mMatrix.MarkSourceChanged(source);
}

// From the rate multipliers on, the tests run in ascending offset order, each covering the group
// that ends where the next begins. A new group has to go into the table, the Line constants and
// this chain at the same place. The amp level goes from -30 dB at v 0, a factor of about 0.032, to
// 1 at v 1, so 0 is not silence. Amp key follow is reversed: 0 gives 1 and 9 gives 0.
void Lumo::ApplyLineParameter(uint32_t line, uint32_t offset, float v, float plain)
{
    auto& settings = mSynth.settings.lines[line];
    // Envelope number e = 2 g + line, g = 0 pitch, 1 DCW, 2 amp, 3 mod.
    auto envelope = [&](uint32_t first) { return int(2 * (offset - first) + line); };
    if (offset == Line::kWaveA || offset == Line::kWaveB)
    {
        int wave = static_cast<int>(plain);
        // Wave B's last choice, 8, is wave number 9, while wave A's choice 8 stays 8.
        if (offset == Line::kWaveB && wave == 8)
            wave = 9;
        // The offset itself is the second array index, which needs the two wave parameters to be
        // the first two of the line.
        mSynth.settings.waveSelection[line][offset] = wave;
        mSynth.SetLineWave(int(line), int(offset), wave);
    }
    else if (offset == Line::kPan)
        (line == 0 ? mSynth.pan1 : mSynth.pan2) = plain * 0.005f + 0.5f;
    else if (offset == Line::kDcwBase)
        settings.dcwBase = v;
    else if (offset == Line::kPitchEgDepth)
        settings.pitchEnvDepth = plain * 0.84f;
    else if (offset == Line::kDcwEgDepth)
        settings.dcwEnvDepth = plain * 0.01f;
    else if (offset == Line::kAmpEgLevel)
        settings.level = std::exp2((30.0f * v - 30.0f) * 0.16609640474436813f);
    else if (offset == Line::kVelocity)
        settings.pitchVelocity = plain / 15.0f;
    else if (offset == Line::kVelocity + 1)
        settings.dcwVelocity = plain / 15.0f;
    else if (offset == Line::kVelocity + 2)
        settings.ampVelocity = plain / 15.0f;
    else if (offset == Line::kDcwKeyFollow)
        settings.dcwKeyFollow = plain / 9.0f;
    else if (offset == Line::kAmpKeyFollow)
        settings.ampKeyFollow = 1.0f - plain / 9.0f;
    else if (offset < Line::kMode)
    {
        const int e = envelope(Line::kRateMult);
        mSynth.envelopes[e].rateBase = plain;
        for (int i = 0; i < mSynth.VoiceCount(); ++i)
            static_cast<::Corvane::Lumo::LumoVoice*>(mSynth.VoiceAt(i))->SetFunctionRate(e, plain);
    }
    else if (offset < Line::kAdsrDelay)
        SetPending(mSynth.pendingEnvelopeModes[envelope(Line::kMode)], static_cast<int32_t>(plain));
    else if (offset < Line::kAdsrAttack)
        mSynth.SetEnvelopeTime(envelope(Line::kAdsrDelay), 0, plain * 1000.0f);
    else if (offset < Line::kAdsrPeak)
        mSynth.SetEnvelopeTime(envelope(Line::kAdsrAttack), 1, plain * 1000.0f);
    else if (offset < Line::kAdsrDecay)
        mSynth.envelopes[envelope(Line::kAdsrPeak)].peakLevel = v;
    else if (offset < Line::kAdsrSustain)
        mSynth.SetEnvelopeTime(envelope(Line::kAdsrDecay), 2, plain * 1000.0f);
    else if (offset < Line::kAdsrRelease)
        mSynth.SetEnvelopeTime(envelope(Line::kAdsrSustain), 3, v * 100.0f);
    else if (offset < Line::kFeedbackCurrentPhase)
        mSynth.SetEnvelopeTime(envelope(Line::kAdsrRelease), 4, plain * 1000.0f);
    else if (offset < Line::kEndStage)
        return; // feedback values: stored only
    else if (offset < Line::kSustainStage)
    {
        // An amplitude envelope's end stage goes into the line's stage limit and starts a fade
        // each time, even for the same value. The other envelopes store it directly, held to 0..7,
        // so 6 becomes 7.
        const int e = envelope(Line::kEndStage);
        if (mSynth.envelopes[e].IsAmplitude())
        {
            mSynth.ampStageLimits[line] = static_cast<uint16_t>(static_cast<int>(plain) + 1);
            mSynth.StartFade();
        }
        else
            mSynth.envelopes[e].endStage = std::clamp(static_cast<int>(plain), -1, 6) + 1;
    }
    else if (offset < Line::kMseg)
        mSynth.envelopes[envelope(Line::kSustainStage)].sustainStage = std::clamp(static_cast<int>(plain), 0, 8) - 1;
    else if (offset < Line::kSyncMode)
    {
        // Each envelope has 15 values. The value 20 into the range gives group 1 and j = 5, an odd
        // j, so it is the rate of stage 2 counted from 0, named Stage3_Rate in the table.
        const uint32_t group = (offset - Line::kMseg) / 15;
        const uint32_t j = (offset - Line::kMseg) % 15;
        const int e = int(2 * group + line);
        // The last stage has a rate but no level. Its j is even, so it has to be caught before the
        // even/odd split, which would take it for a level.
        if (j == 14)
            mSynth.SetEnvelopeStageRate(e, 7, plain);
        else if (j % 2 == 0)
            mSynth.SetEnvelopeStageLevel(e, int(j / 2), plain);
        else
            mSynth.SetEnvelopeStageRate(e, int(j / 2), plain);
    }
    else if (offset < Line::kFunction4MonoPoly)
        mSynth.envelopes[envelope(Line::kSyncMode)].synced = plain != 0.0f;
    else
    {
        // Value 0 means one mod envelope shared by the voices, and the voices' flag is the
        // opposite. The combinators are resolved last because this source may feed them.
        const bool shared = plain == 0.0f;
        const uint32_t destinations[2] = {6 + line, 49 + line};
        ApplyMonoPoly(6 + line, destinations, 2, shared);
        ForEachVoice([&](LumoVVoice& voice) { voice.voiceModEnvelope[line] = !shared; });
        ResolveCombinatorSharing();
    }
}

// Switches a source and its destinations together, so that neither is left shared while the other
// is per voice.
void Lumo::ApplyMonoPoly(uint32_t source, const uint32_t* destinations, uint32_t count, bool shared)
{
    SetSourceShared(source, shared);
    for (uint32_t i = 0; i < count; ++i)
        mMatrix.SetDestinationGlobal(destinations[i], shared);
}

void Lumo::ApplySourceSelector(uint32_t index, float plain, float oldPlain)
{
    // Amount 1 is normalized 1 and amount 0 normalized 0.5 on the matrix's -1..1 amount range.
    const uint32_t before = SelectedRoute(index, oldPlain);
    const uint32_t after = SelectedRoute(index, plain);
    // The old route is released before the new one is set. If both are the same cell it ends at
    // full, where the reverse order would leave it at zero.
    if (before != kNoRoute)
        mMatrix.SetParameterValue(before, 0.5f);
    if (after != kNoRoute)
        mMatrix.SetParameterValue(after, 1.0f);
    // A combinator's new input can change whether it may be shared. The sample-and-hold's choice
    // plays no part in that test.
    if (index != kSampleAndHoldSource)
        ResolveCombinatorSharing();
}

// Sets the selectors' current routes to full again from the stored choices. It releases no other
// cell, so a route left from a former choice is for ApplySourceSelector to clear.
void Lumo::HoldSelectedRoutes()
{
    for (uint32_t selector : kSourceSelectors)
        if (const uint32_t cell = SelectedRoute(selector, Plain(selector)); cell != kNoRoute)
            mMatrix.SetParameterValue(cell, 1.0f);
}

// Tells whether a cell is the one a selector holds now: cell 1459 is row 52, source 3, so it is
// held when Combinate1_Source is at choice 4. A selector at None gives kNoRoute, which no cell
// that passed the range check can equal.
bool Lumo::HoldsSelectedRoute(uint32_t cell)
{
    if (cell >= kSources * kDestinations)
        return false;
    const uint32_t destination = cell / kSources;
    if (destination < kSampleAndHoldDestination || destination >= kCombinateSelectorDestination + 6)
        return false;
    const uint32_t selector = kSourceSelectors[destination - kSampleAndHoldDestination];
    return SelectedRoute(selector, Plain(selector)) == cell;
}

// Clock and key retrigger exclude each other, so the clock is on exactly when the retrigger is
// below 0.5.
float Lumo::SampleAndHoldUseClock()
{
    return Plain(kSampleAndHoldKeyRetrig) >= 0.5f ? 0.0f : 1.0f;
}

// Decides for each combinator whether it is worked out once for all voices or per voice: it may be
// shared only if both inputs are. An input can be another combinator's output, so the order of
// decisions matters.
void Lumo::ResolveCombinatorSharing()
{
    // Element 0 is unused, so that k is the combinator's number. Choices are turned into sources,
    // with -1 for None: choice 21 becomes source 20 = 19 + 1, the output of combinator 1.
    int src[4] = {0, 0, 0, 0};
    int mod[4] = {0, 0, 0, 0};
    for (int k = 1; k <= 3; ++k)
    {
        src[k] = static_cast<int>(Plain(kCombinate1Source + 2 * (k - 1))) - 1;
        mod[k] = static_cast<int>(Plain(kCombinate1Source + 2 * (k - 1) + 1)) - 1;
    }
    auto uses = [&](int k, int j) { return src[k] == 19 + j || mod[k] == 19 + j; };
    // A missing input does not stand in the way of sharing. The rest is read from the matrix as it
    // is now, so a change to a source's sharing has to be made before this method is called.
    auto isShared = [&](int x) { return x == -1 || mMatrix.IsSourceGlobal(static_cast<uint32_t>(x)); };
    bool done[4] = {false, false, false, false};
    auto apply = [&](int k, bool shared) {
        // The first decision for a combinator stands, so a forced one is not undone by the
        // resolves further down.
        if (done[k])
            return;
        done[k] = true;
        // The output and its rows change together: for combinator 2 these are source 21 and rows
        // 54, 55 and 42.
        SetSourceShared(static_cast<uint32_t>(19 + k), shared);
        mMatrix.SetDestinationGlobal(static_cast<uint32_t>(50 + 2 * k), shared);
        mMatrix.SetDestinationGlobal(static_cast<uint32_t>(51 + 2 * k), shared);
        mMatrix.SetDestinationGlobal(static_cast<uint32_t>(40 + k), shared);
    };
    auto resolve = [&](int k) {
        if (!done[k])
            apply(k, isShared(src[k]) && isShared(mod[k]));
    };
    auto force = [&](int k) { apply(k, false); };

    // When two combinators read each other, neither can be settled from the other's state, so both
    // are made per voice.
    if (uses(1, 2) && uses(2, 1))
    {
        force(1);
        force(2);
    }
    if (uses(1, 3) && uses(3, 1))
    {
        force(1);
        force(3);
    }
    if (uses(2, 3) && uses(3, 2))
    {
        force(2);
        force(3);
    }
    // The combinator that is read is settled first, because the test for the reader asks the
    // matrix whether that output is shared.
    if (uses(1, 3))
    {
        resolve(3);
        resolve(1);
    }
    if (uses(1, 2))
    {
        resolve(2);
        resolve(1);
    }
    if (uses(2, 3))
    {
        resolve(3);
        resolve(2);
    }
    // Settles the combinators not reached above, and does nothing for those already decided.
    resolve(1);
    resolve(2);
    resolve(3);
}

} // namespace Corvane::Processor
