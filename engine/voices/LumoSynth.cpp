/*
 * Holds the whole synth together: parameter setters, note handling, shared modulators, and the
 * block render that feeds the voices and finishes their sum. A block advances vibrato and noise,
 * smooths bend, pan and envelope levels into shared rows, then lets MidiSynth::Process run the
 * voices that read those rows, and at the end applies output gain and fade. Voices may park
 * themselves during that run so their lines can be rendered and DC-blocked side by side. Changes
 * to line mode, play mode, voice counts and envelope modes wait in pending fields until RunFade
 * reaches silence or ApplySettingsNow is called. Many values are kept with the bit patterns they
 * came from, so a settled block skips the arithmetic.
 */
#include "engine/voices/LumoSynth.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/framework/SimdClones.h"
#include "engine/voices/CurveTable.h"
#include "engine/voices/PhaseDistortionWaveforms.h"
#include "engine/voices/SettingReadings.h"
#include "engine/voices/SynthTables.h"

namespace Corvane::Lumo {

namespace {

// Lets a smoother heading for zero actually arrive: its last steps would otherwise linger among
// subnormal values, which are slow on many processors and delay the moment when a step changes
// nothing.
inline float FlushDenormal(float x) { return std::fpclassify(x) == FP_SUBNORMAL ? 0.0f : x; }

// Sixteen bytes at a time, then word by word (a call of memcmp costs more than the comparison).
template <class T>
bool SameBits(const T& a, const T& b)
{
    // The tail loop reads whole 32-bit words, so the size must be a multiple of four. Padding
    // bytes would be compared too, so T should have none. As bits are compared, 0 and -0 differ
    // while a NaN equals an identical NaN.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    // For a 68-byte struct this gives 4 vectors covering bytes 0 to 63, and the word loop takes
    // the one word left at byte 64.
    constexpr size_t kVectors = sizeof(T) / 16;
    __m128i differ = _mm_setzero_si128();
    for (size_t i = 0; i < kVectors; ++i)
        differ = _mm_or_si128(differ, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + 16 * i)),
                                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + 16 * i))));
    uint32_t rest = 0;
    for (size_t i = 16 * kVectors; i < sizeof(T); i += 4) {
        uint32_t x, y;
        std::memcpy(&x, pa + i, 4);
        std::memcpy(&y, pb + i, 4);
        rest |= x ^ y;
    }
    // Each byte of differ that stayed zero compares to 0xFF and sets one of the sixteen mask bits,
    // so 0xFFFF means no byte differed in any vector.
    return rest == 0 && _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}

// The output gain over a block: one value, or one per sample.
LUMO_SIMD_CLONES void ScaleBlock(float* __restrict x, float gain, int n)
{
    for (int i = 0; i < n; ++i)
        x[i] *= gain;
}
// The restrict qualifiers promise that x and gains do not overlap; passing the same row for both
// would be undefined.
LUMO_SIMD_CLONES void ScaleBlockBy(float* __restrict x, const float* __restrict gains, int n)
{
    for (int i = 0; i < n; ++i)
        x[i] *= gains[i];
}

} // namespace

// Leaves the synth with its tables, delay units and default-size buffers at 44100 Hz. The voices
// come separately from CreateVoices, and SetSampleRate later redoes what depends on the real rate.
LumoSynth::LumoSynth(void* engineLink1, void* engineLink2, void* engineLink3, const float* tuningTable_,
                     const float* syncRateTable_, uint32_t randomSeed)
    : MidiSynth(kDefaultBlockSize, 1), tuningTable(tuningTable_), syncRateTable(syncRateTable_),
      panTable(kSineTable.data()), engineLinks{engineLink1, engineLink2, engineLink3}, mRandom(randomSeed)
{
    for (int i = 0; i < 8; ++i)
        envelopes[i].Init(i, this);
    lines[0] = std::make_unique<PhaseDistortionLine>("PhaseDistortionLine1", kCosineTable.data(), kWaveTableSize);
    lines[1] = std::make_unique<PhaseDistortionLine>("PhaseDistortionLine2", kCosineTable.data(), kWaveTableSize);
    vibrato.sineTable = kSineTable.data();
    vibratoClock.noiseRegister = mRandom.Next() * 536835968u;
    noise.SetSampleRate(44100.0f);
    noise.SetFrequency(5500.0f);
    noise.levels[0] = 0.0f;
    noise.levels[1] = 24.0f;
    noise.value = 0.0f;
    for (auto& unit : delayUnitsA) {
        unit = std::make_unique<ModulatedDelayUnitA>(kTriangleTable.data(), kWaveTableSize);
        SetUnitSampleRate(*unit, 44100.0f, allocateDelayUnitLines);
    }
    delayUnitB = std::make_unique<ModulatedDelayUnitB>(kTriangleTable.data(), kWaveTableSize);
    SetUnitSampleRate(*delayUnitB, 44100.0f, allocateDelayUnitLines);
    // The callback captures this, so it holds good only as long as the synth stays at the same
    // address.
    retriggerCallback = [this]() { RetriggerSavedNotes(); };
    AllocateBuffers(kDefaultBlockSize);
}

LumoSynth::~LumoSynth() = default;

// Hands ownership of the new voices to the base class. They must all be LumoVoice, because the
// rest of this code casts the result of VoiceAt to that type without a check.
void LumoSynth::CreateVoices()
{
    for (int i = 0; i < kNumVoices; ++i)
        AddVoice(std::make_unique<LumoVoice>(*this));
}

// Replaces the storage, so every row pointer taken earlier becomes invalid and the rows start
// again at zero.
void LumoSynth::AllocateBuffers(int maxBlockSize)
{
    // Five modulation buffers, four line buffers, a zero row, a scratch row, four pan gain rows
    // and the output gain row, 16-byte aligned.
    const size_t n = (size_t(std::max(maxBlockSize, 4)) + 3) / 4 * 4;
    // Sixteen rows of n floats, plus four spare floats so the base can move up to three floats to
    // a 16-byte boundary. As n is a multiple of four, each row starting a multiple of n further on
    // is aligned as well.
    mBufferStorage.assign(16 * n + 4, 0.0f);
    float* base = mBufferStorage.data();
    while ((reinterpret_cast<uintptr_t>(base) & 15) != 0)
        ++base;
    // The FilledRow objects are made anew with the storage, because what the old ones remembered
    // described the old memory.
    for (int k = 0; k < 5; ++k) {
        mModulationBuffers[k] = base + size_t(k) * n;
        mModulationRows[k] = FilledRow(mModulationBuffers[k]);
    }
    for (int k = 0; k < 4; ++k)
        mLineBuffers[k] = base + size_t(5 + k) * n;
    mZeroRow = base + 9 * n;
    mScratchRow = base + 10 * n;
    for (int k = 0; k < 4; ++k) {
        mPanGains[k] = base + size_t(11 + k) * n;
        mPanGainRows[k] = FilledRow(mPanGains[k]);
    }
    mGainRow = base + 15 * n;
    // The rounded size is kept: a request for 130 frames gives rows of 132, and Process then takes
    // 132 frames without splitting.
    mMaxBlockSize = int(n);
}

// Recomputes the per-sample steps and coefficients held here for the new rate and resizes the
// rows. SetPortamento works from the sampleRate member rather than the argument, so it has to
// follow the base class call.
void LumoSynth::SetSampleRate(int maxBlockSize, double rate)
{
    MidiSynth::SetSampleRate(maxBlockSize, rate);
    const float r = float(rate);
    for (auto& line : lines)
        line->SetSamplePeriod(1.0f / r);
    for (auto& def : envelopes)
        def.SetSampleRate(r, 50.0f / r, (1000.0f / 7.0f) / r);
    noise.SetSampleRate(r);
    vibratoClock.samplePeriod = 1.0f / r;
    for (auto& unit : delayUnitsA)
        SetUnitSampleRate(*unit, r, allocateDelayUnitLines);
    SetUnitSampleRate(*delayUnitB, r, allocateDelayUnitLines);
    // Gain change per sample for a full fade: with fadeMs at 10 and a rate of 48000 the fade takes
    // 480 samples, a step of 1/480.
    fadeStep = 1.0f / (fadeMs * 0.001f * r);
    SetPortamento(settings.portamento);
    vibratoDelayStep = vibratoDelayMs == 0.0f ? 0.0f : 1.0f / (vibratoDelayMs * 0.001f * r);
    pressureRiseSamples = pressureFallSamples = r * 0.2f;
    // One-pole coefficients: the distance to the target shrinks to 1/e in smoothMs milliseconds.
    // With smoothMs at 1 and 48000 Hz, smoothA is exp(-1/48), about 0.979. The two add up to 1, so
    // the smoother comes to rest at its target and not at a scaled copy of it.
    smoothA = std::exp(-1.0 / (0.001 * rate * smoothMs));
    smoothB = 1.0 - smoothA;
    AllocateBuffers(maxBlockSize);
}

// Only records the wish and starts a fade. playMode itself changes in ApplyPendingSettings, once
// RunFade has brought the gain down to silence, and asking again for the pending mode starts no
// second fade.
void LumoSynth::SetPlayMode(int mode)
{
    if (mode != pendingPlayMode) {
        pendingPlayMode = mode;
        StartFade();
    }
}

// The voices keep sounding while the fade runs down; RunFade stops them at its lowest point, which
// avoids a click.
void LumoSynth::AllNotesOff()
{
    allNotesOffPending = true;
    StartFade();
}

// Gives a pitch in semitones on a scale where 57 is 440 Hz. A tuning table holds frequencies in Hz
// and is read at entries 256 to 383, so it needs at least 384 positive-valued places up to there:
// 440 gives 57 and 880 gives 69.
double LumoSynth::NoteToPitch(int note)
{
    const int n = std::clamp(note, 0, 127);
    if (!tuningTable)
        return double(n) - 12.0; // equal temperament: 57 is 440 Hz, note 69
    return 12.0 * std::log2(double(tuningTable[n + 256]) / 440.0) + 57.0;
}

// Adds the per-channel retuning in semitones on top of the table's pitch. Without a client the
// channel makes no difference.
double LumoSynth::NoteToPitchForChannel(int note, int channel)
{
    double p = NoteToPitch(note);
    if (mtsClient)
        p += mtsClient->RetuningSemitones(int8_t(note), int8_t(channel));
    return p;
}

// Queues note-on messages (0x90, channel 0) at offset 0 instead of starting voices directly.
// Velocities go from the 0 to 1 range back to 0 to 127, so 0.5 becomes 64. The list is emptied,
// which makes a second call harmless.
void LumoSynth::RetriggerSavedNotes()
{
    for (const NoteEntry& e : savedNotes) {
        const int velocity = std::clamp(int(std::lround(e.velocity * 127.0)), 0, 127);
        eventQueue.Push({0, 0x90, uint8_t(e.note & 0x7F), uint8_t(velocity), 0});
    }
    savedNotes.clear();
}

// Writes the glide length straight into the voices that exist now; voices added later get it when
// this is called again, as SetSampleRate does with the stored setting. 100 ms at 48000 Hz gives
// 4800 samples and an inverse of 1/4800. Below two samples both fields are zero, which also avoids
// dividing by zero.
void LumoSynth::SetPortamento(float value)
{
    settings.portamento = value;
    const float ms = GlideTimeMs(value);
    const int32_t samples = int32_t(sampleRate * 0.001 * double(ms));
    const int count = std::min(kNumVoices, VoiceCount());
    for (int i = 0; i < count; ++i) {
        auto* voice = static_cast<LumoVoice*>(VoiceAt(i));
        if (samples < 2) {
            voice->glideSamples = 0;
            voice->glideInverse = 0.0f;
        } else {
            voice->glideSamples = samples;
            voice->glideInverse = 1.0f / float(samples);
        }
    }
}

void LumoSynth::ForgetGlideStarts()
{
    lastNote = -1;
    const int count = std::min(kNumVoices, VoiceCount());
    for (int i = 0; i < count; ++i)
        static_cast<LumoVoice*>(VoiceAt(i))->glideFromNote = true;
}

// Sets how fast the delay ramp climbs but leaves the ramp where it is. 500 ms at 48000 Hz gives a
// step of 1/24000, and RunFreeClocks ends the silence when the ramp reaches 0.999, after about
// 23976 samples. Zero delay stores a zero step.
void LumoSynth::SetVibratoDelay(float value)
{
    const float ms = VibratoDelayMs(value);
    if (ms > 0.0f) {
        vibratoDelayMs = ms;
        vibratoDelayStep = float(1.0 / (double(ms) * 0.001 * sampleRate));
    } else {
        vibratoDelayMs = 0.0f;
        vibratoDelayStep = 0.0f;
    }
}

// For the time kinds the value is in milliseconds, for sustain (kind 3) it is a percentage. The
// rate comes from the definition itself, so the definition must have its sample rate before its
// times are set.
void LumoSynth::SetEnvelopeTime(int id, int kind, float value)
{
    if (id < 0 || id > 7)
        return;
    EnvelopeDefinition& def = envelopes[id];
    const double rate = def.sampleRate;
    const double ms = std::clamp(double(value), 0.022675738, 60000.0);
    // The clamp above keeps ms over zero, so neither division here can fail. For 1 ms at 48000 Hz
    // the linear rate is 1/48 per sample, while the exponential coefficient is about 0.134,
    // leaving a thousandth of the distance after 48 samples.
    const double perSample = 1.0 / (ms * 0.001 * rate);
    // Reaches -60 dB after ms milliseconds: 6907.755... = 1000 ln 1000.
    const double coefficient = std::min(1.0, 1.0 - std::exp(-6907.755278982137 / (ms * rate)));
    switch (kind) {
    case 0:
        def.delayRate = float(perSample);
        break;
    case 1:
        def.attackRate = float(perSample);
        break;
    case 2:
        def.decayCoefficient = float(coefficient);
        break;
    // Uses the raw value and not the clamped time: 70 becomes 0.7, and 0 stays 0.
    case 3:
        def.sustainLevel = value * 0.01f;
        break;
    case 4:
        def.releaseCoefficient = float(coefficient);
        break;
    default:
        break;
    }
}

// An unknown envelope id is ignored, whereas a stage outside 0 to 7 is moved to the nearest end.
void LumoSynth::SetEnvelopeStageLevel(int id, int stage, float value)
{
    if (id < 0 || id > 7)
        return;
    const int st = std::clamp(stage, 0, 7);
    const int index = dsp::TableIndex(value, 99);
    // Envelopes 0 and 1 take their level from the pitch table; the others scale the value by 1/99,
    // so 99 gives full level and 49.5 gives half.
    envelopes[id].levels[st] = id < 2 ? pitchLevelTable[index] : float(0.010101010101010102 * double(value));
    envelopes[id].UpdateLevel(st);
}

void LumoSynth::SetEnvelopeStageRate(int id, int stage, float value)
{
    if (id < 0 || id > 7)
        return;
    const int st = std::clamp(stage, 0, 7);
    const int index = dsp::TableIndex(value, 99);
    const double rate = envelopes[id].sampleRate;
    float perSample;
    if (id < 2) {
        // The table entry is a time in milliseconds used directly as a divisor, so the entries
        // must be above zero.
        perSample = float(1.0 / (double(pitchRateTable[index]) * 0.001 * rate));
    } else {
        // Half a millisecond is taken off the table's time. An entry of 10.5 at 48000 Hz leaves 10
        // ms, or 1/480 per sample; an entry of 0.5 or less gives a rate of 0 in place of a
        // division by zero.
        const double ms = double(rateTable[index]) - 0.5;
        perSample = ms > 0.0 ? float(1.0 / (ms * 0.001 * rate)) : 0.0f;
    }
    envelopes[id].rates[st] = perSample;
}

// The selection is stored before the mode is looked at, so ApplyPendingSettings can restore it
// later. In line mode 3 both lines play the first line's waveforms, and so a change to the first
// line goes to both.
void LumoSynth::SetLineWave(int line, int slot, int wave)
{
    if (line < 0 || line > 1 || slot < 0 || slot > 1)
        return;
    settings.waveSelection[line][slot] = wave;
    if (lineMode == 3) {
        if (line == 1)
            return; // kept for when line 2 plays its own waveforms again
        lines[0]->SetWaveform(slot, wave);
        lines[1]->SetWaveform(slot, wave);
        return;
    }
    lines[line]->SetWaveform(slot, wave);
}

// Applies everything pending at once, with no fade. Voices are stopped first, so the result of
// ApplyPendingSettings, which asks for held keys to be played again, can be ignored.
void LumoSynth::ApplySettingsNow()
{
    StopAllVoices();
    allNotesOffPending = false;
    // Any notes still saved from an interrupted fade are queued here and not lost when the list is
    // cleared below.
    retriggerCallback();
    fadeGain = 1.0f;
    fadeIncrement = 0.0f;
    savedNotes.clear();
    ApplyPendingSettings();
}

// Moves pending values into use and returns true when the caller should stop the voices and play
// the held keys again. It is meant for a moment of silence, since waveforms and envelope states
// change abruptly. New modulation or envelope modes alone do not ask for a replay.
bool LumoSynth::ApplyPendingSettings()
{
    bool changed = false;
    modMode = pendingModMode;
    if (pendingLineMode != lineMode) {
        lineMode = pendingLineMode;
        lines[0]->SetWaveform(0, settings.waveSelection[0][0]);
        lines[0]->SetWaveform(1, settings.waveSelection[0][1]);
        // Line mode 3 gives the second line the first line's selection; leaving that mode brings
        // back the second line's own.
        const int source = lineMode == 3 ? 0 : 1;
        lines[1]->SetWaveform(0, settings.waveSelection[source][0]);
        lines[1]->SetWaveform(1, settings.waveSelection[source][1]);
        changed = true;
    }
    if (pendingPlayMode != playMode) {
        playMode = pendingPlayMode;
        changed = true;
    }
    // The inner maximum keeps the upper bound at 1 or more before any voice exists, as std::clamp
    // requires the bounds in order. A request for 12 with 8 voices gives 8.
    const int wantedVoices = std::clamp<int>(pendingVoiceCount, 1, std::max(1, VoiceCount()));
    if (wantedVoices != numVoices) {
        StopAllVoices();
        numVoices = wantedVoices;
        changed = false; // the voices are gone: no key is played again for this alone
    }
    // Compared after the limit to the voices in use, so a request above it does not count as a
    // change at every later fade.
    const uint16_t wantedUnison = uint16_t(std::min(std::max<int>(pendingUnisonVoices, 1), numVoices));
    // Evenness follows the requested count, not the limited one: a request for 4 with 3 voices in
    // use plays 3 but still counts as even.
    if (wantedUnison != unisonVoices || (pendingUnisonVoices % 2 == 0) != unisonEven) {
        unisonVoices = wantedUnison;
        unisonEven = pendingUnisonVoices % 2 == 0;
        // Keeps the summed power about level as voices stack up: four voices are each scaled by
        // 0.5.
        unisonGain = 1.0f / std::sqrt(float(unisonVoices));
        changed = true;
    }
    for (int e = 0; e < 8; ++e) {
        if (pendingEnvelopeModes[e] == envelopeModes[e])
            continue;
        envelopeModes[e] = pendingEnvelopeModes[e];
        envelopes[e].SetMode(envelopeModes[e]);
        // A running state was built up under the old mode and cannot be continued under the new
        // one, so it is made idle; states already idle are left alone.
        for (int i = 0; i < numVoices && i < VoiceCount(); ++i) {
            EnvelopeState& s = static_cast<LumoVoice*>(VoiceAt(i))->envelopeStates[e];
            if (s.stage != EnvelopeStage::kIdle)
                s.MakeIdle();
        }
    }
    // Refreshed on each call without counting as a change. The limit of 7 is the last of the eight
    // stages.
    envelopes[4].endStage = std::min<int>(ampStageLimits[0], 7);
    envelopes[5].endStage = std::min<int>(ampStageLimits[1], 7);
    return changed;
}

// Calls f with k (0 or 1), the envelope id (6 or 7) and voice 0. Starting, releasing and rendering
// all select through here, so they agree on which envelopes are shared.
template <typename F>
void LumoSynth::ForEachSharedModEnvelope(F&& f)
{
    // Modulation envelopes that the matrix uses and voice 0 does not run per voice run once for
    // the synth, on voice 0's state.
    if (VoiceCount() == 0)
        return;
    auto* voice0 = static_cast<LumoVoice*>(VoiceAt(0));
    for (int k = 0; k < 2; ++k) {
        const int id = 6 + k;
        if (IsSourceRouted(id) && !voice0->UsesVoiceModEnvelope(k))
            f(k, id, *voice0);
    }
}

void LumoSynth::StartModEnvelopes()
{
    ForEachSharedModEnvelope([this](int, int id, LumoVoice& voice0) {
        envelopes[id].NoteOn(voice0.envelopeStates[id], 0, voice0, 1.0f, 1.0f);
    });
}

void LumoSynth::ReleaseModEnvelopes()
{
    ForEachSharedModEnvelope(
        [this](int, int id, LumoVoice& voice0) { envelopes[id].NoteOff(voice0.envelopeStates[id], 0, voice0); });
}

// Packs one bit per envelope into two masks, so envelopes 0 and 6 being routed gives 0x41. The
// masks are a snapshot and go stale if routes or modes change afterwards.
void LumoSynth::NoteEnvelopeMasks()
{
    uint32_t routed = 0, multiPoint = 0;
    for (int e = 0; e < 8; ++e) {
        routed |= uint32_t(IsSourceRouted(e)) << e;
        multiPoint |= uint32_t(envelopes[e].mode == kMultiPoint) << e;
    }
    mRoutedEnvelopes = routed;
    mMultiPointEnvelopes = multiPoint;
}

// Gathers what the voices' held results depend on and raises the epoch only when some bit of it
// differs from last time, so a reader can compare one number in place of the whole set.
void LumoSynth::NoteHeldInputs(int offset, int frames)
{
    HeldInputs now;
    now.settingsEpoch = mSettingsEpoch;
    now.lineMode = lineMode;
    bool steady = offset == 0;
    for (int m = 0; m < 3; ++m) {
        // Only the first value of the row is recorded; whether it stands for the whole stretch is
        // kept in the steady flag, which also requires starting at the block's first frame.
        now.modulations[m] = ValueBits(ModulationBuffer(m)[0]);
        steady = steady && ModulationBufferConstant(m, frames);
    }
    for (int e = 0; e < 6; ++e) {
        now.modes[e] = envelopes[e].mode;
        now.sustains[e] = ValueBits(envelopes[e].sustainSmoothed);
    }
    // One epoch, one line mode, three modulations, six modes and six sustains make 17 words. The
    // check guarantees there is no padding, whose undefined bytes would upset SameBits.
    static_assert(sizeof(HeldInputs) == 17 * sizeof(uint32_t));
    if (!SameBits(now, mHeldInputs)) {
        mHeldInputs = now;
        ++mHeldInputsEpoch;
    }
    mHeldInputsSteady = steady;
}

// Must come before anything that reads mFedDestinations, such as VibratoRead. All bits set means
// every destination is treated as fed, which is the answer for no matrix as well as for an
// overlong block.
void LumoSynth::BeginBlock(int frames)
{
    mCurrentFrames = frames;
    // The zero row holds a block of at most the set-up size: longer blocks read the matrix rows.
    mFedDestinations = modulations && frames <= mMaxBlockSize ? modulations->FedDestinations() : ~uint64_t(0);
}

// Fills the matrix source rows of the shared envelopes. The depth is read once per block, so its
// modulation moves in block steps.
void LumoSynth::RenderGlobalModEnvelopes(int frames)
{
    BeginBlock(frames);
    ForEachSharedModEnvelope([&](int k, int id, LumoVoice& voice0) {
        voice0.BindEnvelopeRows(id, 0);
        EnvelopeState& s = voice0.envelopeStates[id];
        envelopes[id].RunMultiPoint(s, 0, voice0);
        float* out = GlobalSourceRow(id);
        // The sum is limited to full depth either way: a setting of 0.8 with 0.5 of modulation
        // gives 1.
        const float depth = std::clamp(settings.lines[k].modEnvDepth + GlobalDestinationValue(49 + k), -1.0f, 1.0f);
        for (int i = 0; i < frames; ++i)
            out[i] = envelopes[id].Tick(s, 0, uint32_t(i), voice0) * depth;
    });
}

// Frees a voice once the lines that count in the current mode have ended: the second line in mode
// 1, both in mode 2, the first in any other. Otherwise it changes nothing, so it can be called
// after either line ends.
void LumoSynth::FinishVoice(int voiceIndex)
{
    if (voiceIndex < 0 || voiceIndex >= VoiceCount())
        return;
    auto* voice = static_cast<LumoVoice*>(VoiceAt(voiceIndex));
    bool done;
    switch (lineMode) {
    case 1:
        done = voice->lineFinished[1];
        break;
    case 2:
        done = voice->lineFinished[0] && voice->lineFinished[1];
        break;
    default:
        done = voice->lineFinished[0];
        break;
    }
    if (!done)
        return;
    if (modulations && voiceIndex < int(LumoModulations::kVoices))
        modulations->StopVoice(uint32_t(voiceIndex));
    voice->lineFinished[0] = voice->lineFinished[1] = false;
    for (int id : {0, 1, 2, 3, 6, 7}) {
        if (dsp::Module* generator = voice->GetFunctionGenerator(envelopes[id].synced, id)) {
            generator->Initialize(false);
            generator->mModuleChanged = true;
        }
    }
    // A note of -1 means the voice was already let go, so NoteOff is not sent twice. previousNote
    // has to be taken before note is overwritten.
    if (voice->note != -1) {
        voice->NoteOff();
        voice->previousNote = voice->note;
        voice->note = -1;
        voice->pressure = 0.0;
    }
}

// Reports stage -1 and position 0 for an index out of range or a voice that is not sounding.
void LumoSynth::GetEnvelopeFeedback(int voiceIndex, int id, int& stage, float& position)
{
    stage = -1;
    position = 0.0f;
    if (voiceIndex < 0 || voiceIndex >= VoiceCount() || id < 0 || id > 7)
        return;
    auto* voice = static_cast<LumoVoice*>(VoiceAt(voiceIndex));
    if (!voice->IsActive())
        return;
    const EnvelopeState& s = voice->envelopeStates[id];
    stage = s.stage;
    position = envelopes[id].FeedbackPosition(s);
}

// Tells RunFreeClocks whether the vibrato row needs real values. Pressure or a matrix route counts
// as reading it even if its present value is zero, so the answer can err only towards rendering.
bool LumoSynth::VibratoRead() const
{
    // The voices scale the vibrato by their depth (the setting, or the setting and the matrix
    // row when a route feeds it) and by their pressure times its vibrato amount.
    if (settings.pressureToVibrato != 0.0f || (mFedDestinations >> ModDestination::kVibratoDepth & 1) != 0)
        return true;
    // The curve is looked up again only for a new depth.
    const uint32_t bits = ValueBits(settings.vibratoDepth);
    if (!mVibratoDepthMemo.valid || bits != mVibratoDepthMemo.depth)
        mVibratoDepthMemo = {true, bits, VibratoDepthSemitones(settings.vibratoDepth) != 0.0f};
    return mVibratoDepthMemo.audible;
}

float LumoSynth::VibratoRateFor(float rateMod) const
{
    // Truncation goes toward zero: from rate 5 a modulation of 0.5 adds 6 steps (13 x 0.5 = 6.5)
    // and reaches 11, while -0.05 gives -0.65 and moves nothing.
    if (vibratoRateMode == 1) {
        // The modulation moves the synced rate by whole steps; past either end the end holds.
        const float k = float(vibratoSyncRate) + std::trunc(13.0f * rateMod);
        if (!syncRateTable)
            return 1.0f;
        return syncRateTable[VibratoSyncRateEntry(k)];
    }
    return VibratoRateHz(vibratoRate + 99.0f * rateMod);
}

// Returns true when the voice's mixing has been taken over and false when the voice must finish by
// itself, as it must outside the voice run in ProcessBlock. A full list is mixed at once, so there
// is room for the next voice.
bool LumoSynth::ParkVoice(LumoVoice& voice)
{
    if (!mParking)
        return false;
    mParked[mParkedCount++] = &voice;
    if (mParkedCount == kMaxParked)
        MixParkedVoices();
    return true;
}

void LumoSynth::RenderDeferredLines()
{
    if (mParkedCount == 0)
        return;
    // A voice alone has rendered its own lines: no lanes are set up (or written) for it.
    int deferred = 0;
    for (int i = 0; i < mParkedCount; ++i)
        deferred += mParked[i]->DeferredLineCount();
    if (deferred == 0)
        return;
    // Room for two lines from each parked voice. One frame count, taken from the first voice,
    // serves all of them, so voices parked together must cover the same stretch.
    LineLane lanes[2 * kMaxParked];
    int n = 0;
    for (int i = 0; i < mParkedCount; ++i)
        n += mParked[i]->TakeDeferredLines(lanes + n);
    LineLanes::Render(lanes, n, mParked[0]->PendingFrames());
}

// Finishes the parked voices in fixed order: lines rendered, DC offset removed across all lanes,
// then each voice mixed with true to say its blockers have already run. The list is empty
// afterwards.
void LumoSynth::MixParkedVoices()
{
    if (mParkedCount == 0)
        return;
    RenderDeferredLines();
    if (mParkedCount == 1) { // alone, its own blockers are quicker
        mParked[0]->MixLines(false);
        mParkedCount = 0;
        return;
    }
    LineOscillatorState* states[2 * kMaxParked];
    float* io[2 * kMaxParked];
    int lines = 0;
    for (int i = 0; i < mParkedCount; ++i)
        lines += mParked[i]->PendingLines(states + lines, io + lines);
    const int frames = mParked[0]->PendingFrames();
    PhaseDistortionLine::DcBlockLanes(states, io, lines, frames);
    for (int i = 0; i < mParkedCount; ++i)
        mParked[i]->MixLines(true);
    mParkedCount = 0;
}

// Splits a block longer than the rows: with room for 512, 1200 frames run as 512, 512 and 176.
// Both output channels are needed.
bool LumoSynth::Process(float** inputs, float** outputs, int numInputs, int numOutputs, int frames)
{
    callerScales = false;
    if (frames <= mMaxBlockSize)
        return ProcessBlock(inputs, outputs, numInputs, numOutputs, frames);
    const bool toCaller = outputGainToCaller;
    // A single callerGain could not describe several blocks that may each settle on a different
    // gain, so the scaling stays here during the split and the caller's choice is put back at the
    // end.
    outputGainToCaller = false;
    // Longer than the buffers sized at set-up: rendered as consecutive blocks (the line buffers
    // then hold the last of them).
    bool silent = true;
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, mMaxBlockSize);
        float* outs[2] = {outputs[0] + done, outputs[1] + done};
        // ProcessBlock stands on the left of the && so that it runs for every part even after one
        // has sounded. The whole counts as silent only if all parts were.
        silent = ProcessBlock(inputs, outs, numInputs, numOutputs, n) && silent;
        done += n;
    }
    outputGainToCaller = toCaller;
    return silent;
}

// Keeps vibrato, noise and parked modulators moving through a block that is not rendered. The
// synth's own beat position stays put, just as it does in a silent ProcessBlock. With inHeld the
// voice found earlier is reused and the matrix is not asked again.
void LumoSynth::AdvanceFreeClocks(int frames, bool inHeld)
{
    BeginBlock(frames);
    RunFreeClocks(frames);
    if (!inHeld)
        UpdateParkedModulators();
    else if (mParkedVoice != nullptr)
        mParkedVoice->UpdateModulators();
}

void LumoSynth::UpdateParkedModulators()
{
    // A silent block runs the modulators of the voice the matrix follows (its noise among them):
    // a block left out runs them alike.
    mParkedVoice = nullptr;
    if (modulations) {
        const int current = modulations->CurrentVoice();
        if (current >= 0 && current < VoiceCount()) {
            auto* voice = static_cast<LumoVoice*>(VoiceAt(current));
            if (voice->UpdateModulators())
                mParkedVoice = voice;
        }
    }
}

LumoSynth::BeatMemo& LumoSynth::RunFreeClocks(int frames)
{
    BeatMemo& beats = mBeatMemo;
    if (!beats.valid || InputBits(sampleRate) != beats.rate || InputBits(tempo) != beats.tempo) {
        // At 48000 Hz and tempo 120 a beat is 24000 samples. A tempo of 0 is treated as 1 to avoid
        // dividing by zero.
        beats = {true, InputBits(sampleRate), InputBits(tempo), sampleRate * 60.0 / (tempo != 0.0 ? tempo : 1.0)};
    }
    const double samplesPerBeat = beats.samplesPerBeat;
    const double beatStart = usesHostPosition ? beatPosition[0] : beatPosition[1];
    const float rateMod = GlobalDestinationValue(ModDestination::kVibratoRate);
    vibratoClock.tempo = tempo;
    vibrato.tempoSync = vibratoRateMode == 1 ? 1 : 0;
    // The free rate's division only when its setting or modulation changed.
    VibratoRateMemo& rate = mVibratoRateMemo;
    // The synced rate is looked up each block, as its setting is not among the memo's keys.
    // Marking the memo invalid makes the free rate be worked out afresh on return.
    if (vibratoRateMode == 1) {
        rate.valid = false;
    } else if (!rate.valid || ValueBits(vibratoRate) != rate.setting || ValueBits(rateMod) != rate.modulation) {
        rate = {true, ValueBits(vibratoRate), ValueBits(rateMod), VibratoRateFor(rateMod)};
    }
    const float vibRate = rate.valid ? rate.rate : VibratoRateFor(rateMod);
    const bool noiseOn = modMode == 2 && lineMode >= 2;
    float* vibBuf = mModulationBuffers[0];
    float* noiseBuf = mModulationBuffers[1];
    // The song position only reaches a vibrato locked to it.
    const bool songLocked = vibrato.songPositionLock == 1;
    if (songLocked) {
        RunSongLockedVibrato(vibBuf, frames, vibRate, beatStart, samplesPerBeat);
    } else {
        // The delay's ramp only rises: silent up to its end, then the oscillator for the rest.
        // A block no voice reads holds zeros throughout.
        const bool read = VibratoRead();
        // After this loop i is the first frame past the delay, and the oscillator fills the row
        // from there. It is called even when nobody reads the row, with read set to false.
        int i = 0;
        for (; i < frames && vibratoDelayMs > 0.0f && vibratoDelayRamp < 0.999f; ++i) {
            if (read)
                vibBuf[i] = 0.0f;
            vibratoDelayRamp += vibratoDelayStep;
        }
        VibratoLfo::RunFree(vibratoClock, vibrato, vibRate, vibBuf + i, frames - i, read);
        if (read)
            mModulationRows[0].Forget();
        else
            mModulationRows[0].Fill(0.0f, 0, frames);
        // Without a delay the step is zero and adding it leaves the ramp as it is (never -0: it
        // starts at 0 or 1 and only grows).
        if (vibratoDelayStep != 0.0f)
            for (; i < frames; ++i)
                vibratoDelayRamp += vibratoDelayStep;
    }

    // While noise is off its phase stands still and no random numbers are drawn.
    if (!noiseOn)
        mModulationRows[1].Fill(0.0f, 0, frames);
    else
        RunNoise(noiseBuf, frames);
    return beats;
}

// The order matters: clocks, bend, pan and envelope levels are ready before the voices read them,
// and gain and fade work on the finished sum.
bool LumoSynth::ProcessBlock(float** inputs, float** outputs, int numInputs, int numOutputs, int frames)
{
    BeginBlock(frames);
    // The epoch goes up once per block in which any setting's bits changed; NoteHeldInputs passes
    // it on to the voices' comparison.
    if (!SameBits(settings, mSettingsSeen)) {
        mSettingsSeen = settings;
        ++mSettingsEpoch;
    }
    BeatMemo& beats = RunFreeClocks(frames);
    const float pan1Mod = GlobalDestinationValue(ModDestination::kPan1);
    const float pan2Mod = GlobalDestinationValue(ModDestination::kPan2);
    if (lineOutputsWanted)
        for (auto* b : mLineBuffers)
            std::memset(b, 0, sizeof(float) * size_t(frames));

    // The one-pole smoothers below aim at a value fixed for the block: once a step leaves the
    // value unchanged, every later step of the block does too, and the rest is filled. A signal
    // that settled in an earlier block with the same target is not stepped, and its rows keep
    // what they hold.
    const uint64_t a = InputBits(smoothA), b = InputBits(smoothB);
    const double bendTarget = double(bendRange) * pitchBend;
    if (__builtin_expect(mSignalsStartAtTargets, false))
        PlaceSignalsAtTargets(bendTarget, pan1Mod, pan2Mod);
    auto bendStep = [&](float y) { return FlushDenormal(float(smoothA * y + smoothB * bendTarget)); };
    FilledRow& bendRow = mModulationRows[2];
    float* bendBuf = bendRow.Data();
    // Run gives back the first frame it did not step, so the fill below covers exactly the rest.
    // The octave offset is added after the smoother, which lets an octave change jump while bend
    // glides.
    const int bendEnd = mBendMemo.Run(bendSmoothed, frames, {InputBits(bendTarget), a, b}, bendStep,
                                      [&](int i, float y) { bendBuf[i] = y + octaveOffset; });
    bendRow.Fill(bendSmoothed + octaveOffset, bendEnd, frames);

    // Pan, with the gains shared by every voice without unison spread (the same gains as its
    // own at spread 0).
    float* panSmoothed[2] = {&pan1Smoothed, &pan2Smoothed};
    const float panTarget[2] = {PanTarget(pan1, pan1Mod), PanTarget(pan2, pan2Mod)};
    for (int k = 0; k < 2; ++k) {
        FilledRow& panRow = mModulationRows[3 + k];
        FilledRow& leftRow = mPanGainRows[2 * k];
        FilledRow& rightRow = mPanGainRows[2 * k + 1];
        float* buf = panRow.Data();
        float* left = leftRow.Data();
        float* right = rightRow.Data();
        // The left channel reads the table 128 entries ahead of the right: pan 0 reads 128 and 0,
        // pan 0.5 reads 192 and 64, pan 1 reads 256 and 128, left first.
        auto leftGain = [&](float y) { return PanTableRead(panTable, 128.0f + 128.0f * std::clamp(y, 0.0f, 1.0f)); };
        auto rightGain = [&](float y) { return PanTableRead(panTable, 128.0f * std::clamp(y, 0.0f, 1.0f)); };
        auto gains = [&](int i, float y) {
            buf[i] = y;
            left[i] = leftGain(y);
            right[i] = rightGain(y);
        };
        const double target = panTarget[k];
        auto step = [&](float y) { return FlushDenormal(float(smoothA * y + smoothB * target)); };
        const int end = mPanMemos[k].Run(*panSmoothed[k], frames, {InputBits(target), a, b}, step, gains);
        // A settled smoother is not enough to skip the fill: after AllocateBuffers the rows are
        // fresh and hold zeros, and only the Holds test catches that.
        const float y = *panSmoothed[k];
        // The three rows are filled together: a pan row holding y holds its gains beside it.
        if (end == 0 && panRow.Holds(y, frames))
            continue;
        panRow.Fill(y, end, frames);
        leftRow.Fill(leftGain(y), end, frames);
        rightRow.Fill(rightGain(y), end, frames);
    }

    // An ADSR definition whose sustain and peak both settled for the levels and values it still
    // has is passed over in one comparison.
    for (int e = 0; e < 8; ++e) {
        EnvelopeDefinition& def = envelopes[e];
        if (def.mode != kAdsr)
            continue;
        SettledLevels& levels = mSettledLevels[e];
        const uint32_t now[4] = {ValueBits(def.sustainSmoothed), ValueBits(def.sustainLevel),
                                 ValueBits(def.peakSmoothed), ValueBits(def.peakLevel)};
        if (levels.settled && ((now[0] ^ levels.bits[0]) | (now[1] ^ levels.bits[1]) | (now[2] ^ levels.bits[2]) |
                               (now[3] ^ levels.bits[3])) == 0)
            continue;
        SmoothEnvelopeLevels(e, frames);
    }

    // Voices may park only during this call; with the flag down again, ParkVoice turns them away.
    mParking = true;
    const bool silent = MidiSynth::Process(inputs, outputs, numInputs, numOutputs, frames);
    mParking = false;
    float* left = outputs[0];
    float* right = outputs[1];
    if (silent) {
        UpdateParkedModulators();
    } else {
        // The output gain per sample while it moves, then the settled gain to the end; settled
        // from the block's start, every sample is scaled by the same gain.
        float* gains = mGainRow;
        const double gainTarget = GainTarget();
        auto gainStep = [&](float y) { return FlushDenormal(float(smoothA * y + smoothB * gainTarget)); };
        const int gainEnd = mGainMemo.Run(gainSmoothed, frames, {InputBits(gainTarget), a, b}, gainStep,
                                          [&](int i, float y) { gains[i] = y * unisonGain; });
        // unisonGain lies outside the smoother and so acts at once; in RunFade it changes only at
        // the silent point.
        const float settledGain = gainSmoothed * unisonGain;
        const int buffers = lineOutputsWanted ? 6 : 2;
        float* scaled[6] = {left, right, mLineBuffers[0], mLineBuffers[1], mLineBuffers[2], mLineBuffers[3]};
        // The multiplication can be left to the caller only when one number describes it: gain
        // settled from the first frame, no line buffers to scale and no fade. Otherwise
        // callerScales stays false and the samples leave here already scaled.
        if (gainEnd == 0 && outputGainToCaller && buffers == 2 && fadeGain == 1.0f && fadeIncrement == 0.0f) {
            callerScales = true;
            callerGain = settledGain;
        } else if (gainEnd == 0) {
            for (int k = 0; k < buffers; ++k)
                ScaleBlock(scaled[k], settledGain, frames);
        } else {
            std::fill(gains + gainEnd, gains + frames, settledGain);
            for (int k = 0; k < buffers; ++k)
                ScaleBlockBy(scaled[k], gains, frames);
        }
        if (beats.frames != frames) {
            beats.frames = frames;
            // 480 frames at 24000 samples per beat move the position by 0.02. Silent blocks do not
            // move it.
            beats.perBlock = double(frames) / beats.samplesPerBeat;
        }
        beatPosition[1] += beats.perBlock;
    }

    // At full level with no fade running every sample would be multiplied by 1: nothing to do.
    if (fadeGain == 1.0f && fadeIncrement == 0.0f)
        return silent;
    // Reached for silent blocks too: pending settings are applied at the fade's lowest point, so
    // the fade must go on when nothing sounds.
    RunFade(left, right, frames);
    return silent;
}

[[gnu::noinline]] void LumoSynth::RunSongLockedVibrato(float* out, int frames, float rate, double beatStart, double samplesPerBeat)
{
    mModulationRows[0].Forget();
    for (int i = 0; i < frames; ++i) {
        if (vibratoDelayMs > 0.0f && vibratoDelayRamp < 0.999f)
            out[i] = 0.0f;
        else
            out[i] = VibratoLfo::Step(vibratoClock, vibrato, rate, beatStart + double(i) / samplesPerBeat);
        vibratoDelayRamp += vibratoDelayStep;
    }
}

// Holds one of two levels and draws again whenever the phase passes 1: an increment of 0.125 draws
// every eighth sample. The inner loop brings the phase back below 1 even for increments above 1,
// with a single draw.
[[gnu::noinline]] void LumoSynth::RunNoise(float* out, int frames)
{
    mModulationRows[1].Forget();
    for (int i = 0; i < frames; ++i) {
        noise.phase += noise.increment;
        if (noise.phase > 1.0f) {
            noise.value = mRandom.Next() >= (1u << 30) ? noise.levels[1] : noise.levels[0];
            while (noise.phase >= 1.0f)
                noise.phase -= 1.0f;
        }
        out[i] = noise.amplitude * noise.value;
    }
}

// Runs once when flagged, so the first block starts at the set bend, pan, gain and envelope levels
// and does not glide there from the initial values. It must come before the smoothers of that
// block.
[[gnu::noinline]] void LumoSynth::PlaceSignalsAtTargets(double bendTarget, float pan1Mod, float pan2Mod)
{
    mSignalsStartAtTargets = false;
    bendSmoothed = float(bendTarget);
    pan1Smoothed = PanTarget(pan1, pan1Mod);
    pan2Smoothed = PanTarget(pan2, pan2Mod);
    gainSmoothed = float(GainTarget());
    for (EnvelopeDefinition& def : envelopes) {
        def.sustainSmoothed = def.sustainLevel;
        def.peakSmoothed = def.peakLevel;
    }
}

// Moves 1% of the way to the target per sample whatever the sample rate: from 0 toward 1 it stands
// at about 0.63 after 100 samples.
[[gnu::noinline]] void LumoSynth::SmoothEnvelopeLevels(int e, int frames)
{
    EnvelopeDefinition& def = envelopes[e];
    SettledLevels& levels = mSettledLevels[e];
    auto none = [](int, float) {};
    const float sustain = def.sustainLevel;
    const float peak = def.peakLevel;
    SmoothingMemo* memos = mEnvelopeMemos[e];
    memos[0].Run(def.sustainSmoothed, frames, {InputBits(sustain), 0, 0},
                 [&](float y) { return FlushDenormal(0.99f * y + 0.01f * sustain); }, none);
    memos[1].Run(def.peakSmoothed, frames, {InputBits(peak), 0, 0},
                 [&](float y) { return FlushDenormal(0.99f * y + 0.01f * peak); }, none);
    levels.settled = memos[0].Settled() && memos[1].Settled();
    // The bits are taken after the smoothers have run, so ProcessBlock's comparison also fails if
    // something else moves a smoothed value later.
    levels.bits[0] = ValueBits(def.sustainSmoothed);
    levels.bits[1] = ValueBits(sustain);
    levels.bits[2] = ValueBits(def.peakSmoothed);
    levels.bits[3] = ValueBits(peak);
}

// Carries the fade down, does the waiting work at silence, and comes back up. With a step of 1/480
// the way up takes about 481 samples, after which the saved notes are queued and the fade rests.
[[gnu::noinline]] void LumoSynth::RunFade(float* left, float* right, int frames)
{
    for (int i = 0; i < frames; ++i) {
        if (fadeGain < 0.00001f) {
            if (allNotesOffPending) {
                StopAllVoices();
                allNotesOffPending = false;
            }
            // The held notes are copied before the voices stop, and the copy is what gets played
            // again once the gain is back.
            if (ApplyPendingSettings()) {
                savedNotes = heldNotes;
                StopAllVoices();
            }
        }
        // Both ends are corrected before the sample is scaled: a step can overshoot 1 or land
        // slightly below 0, which would amplify or invert the sample.
        if (fadeGain > 1.0f) {
            retriggerCallback();
            fadeGain = 1.0f;
            fadeIncrement = 0.0f;
        } else if (fadeGain < 0.00001f) {
            fadeGain = 0.0f;
            fadeIncrement = fadeStep;
        }
        left[i] *= fadeGain;
        right[i] *= fadeGain;
        fadeGain += fadeIncrement;
    }
}

} // namespace Corvane::Lumo
