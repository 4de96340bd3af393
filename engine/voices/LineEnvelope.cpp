/*
 * Moves a voice's envelope forward sample by sample, using settings shared between voices. NoteOn
 * and Retrigger arm the state, Tick hands each sample to the routine of the current mode, and
 * NoteOff or Stop change the stage that the next Tick reads. In the eight-stage mode position
 * counts up from 0 to distance along a straight segment, while the ADSR decay, release and fades
 * count it down from 1 as the share left. The multi-point mode reads a finished row, so
 * RunMultiPoint has to fill it before the block's ticks.
 */
#include "engine/voices/LineEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/voices/LineEnvelopeTick.h"
#include "engine/voices/LumoSynth.h"
#include "engine/voices/LumoVoice.h"

namespace Corvane::Lumo {

using EnvelopeDetail::FlushDenormal;
using EnvelopeDetail::kAdsrEnd;

void EnvelopeDefinition::Init(int32_t id, LumoSynth* owner)
{
    kind = index = source = rateDestination = id;
    synth = owner;
}

void EnvelopeDefinition::SetSampleRate(float rate, float fastRelease, float fade)
{
    sampleRate = rate;
    fastReleaseStep = fastRelease;
    fadeStep = fade;
}

void EnvelopeDefinition::SetMode(int32_t newMode)
{
    mode = newMode;
    // The ADSR ticks read the smoothed levels, so a mode change snaps them to their settings
    // instead of starting from stale values.
    if (newMode >= kEightStage && newMode <= kMultiPoint) {
        sustainSmoothed = sustainLevel;
        peakSmoothed = peakLevel;
    }
}

// Describes a segment as start, sign and length; position is left alone, so callers reset it
// themselves. From 0.8 to 0.3 gives direction -1 and distance 0.5, and position 0.2 then reads
// 0.6.
void EnvelopeDefinition::AimAt(EnvelopeState& s, float start, float target)
{
    s.segmentStart = start;
    s.segmentTarget = target;
    s.direction = target > start ? 1.0f : -1.0f;
    s.distance = std::abs(target - start);
}

// Acts only on states holding both phase pointers. The callers run it on a sample whose output is
// 0, so the phase jump falls into silence.
void EnvelopeDefinition::RestartPhases(EnvelopeState& state, LumoVoice& voice)
{
    if (!state.oscillatorPhase1 || !state.oscillatorPhase2)
        return;
    ++voice.envelopeEvents;
    voice.phasesRestarted = true;
    if (phaseReset) {
        *state.oscillatorPhase1 = 0.0f;
        *state.oscillatorPhase2 = 0.0f;
    } else {
        *state.oscillatorPhase1 = synth->Random().NextUnit();
        *state.oscillatorPhase2 = synth->Random().NextUnit();
    }
}

void EnvelopeDefinition::NoteOn(EnvelopeState& s, int v, LumoVoice& voice, float velocity, float r)
{
    switch (mode) {
    case kEightStage: {
        // With every level at 0 there is nothing to play: the stage stays as it was and only
        // released is cleared below.
        const bool allZero = std::all_of(std::begin(levels), std::end(levels), [](float l) { return l == 0.0f; });
        if (allZero)
            break;
        s.stage = firstStage;
        s.position = 0.0f;
        s.velocityScale = velocity;
        s.level = 0.0f;
        s.releaseStartLevel = 0.0f;
        // r divides the speed: r = 2 halves each step of the envelope. It must not be 0.
        s.rateFactor = 1.0f / r;
        // The state keeps its own sustain and end stage, so changing these settings does not
        // redirect a note already sounding.
        s.sustainStage = sustainStage;
        s.endStage = endStage;
        s.segmentStart = 0.0f;
        s.segmentTarget = levels[0];
        s.direction = 1.0f;
        s.distance = std::abs(levels[0]);
        // Starts the sustain smoother on its target, so that reaching the sustain stage causes no
        // glide from an old value.
        s.smoothedSustain = sustainStage >= 0 && sustainStage < 8 ? levels[sustainStage] : 0.0f;
        s.forcedRelease = false;
        break;
    }
    case kAdsr:
        s.stage = firstStage;
        s.position = 0.0f;
        s.velocityScale = velocity;
        s.rateFactor = 1.0f / r;
        break;
    default:
        if (IsAmplitude())
            voice.SetFunctionRate(index, rateBase);
        s.stage = firstStage;
        s.position = 0.0f;
        s.velocityScale = velocity;
        s.level = 0.0f;
        // Parameter 10 is set to 1 here and to 0 in NoteOff; the generator's output, not this
        // state, then shapes the envelope.
        voice.SetModuleParameter(synced, index, 10, 1.0f);
        break;
    }
    s.released = false;
}

void EnvelopeDefinition::NoteOff(EnvelopeState& s, int v, LumoVoice& voice)
{
    switch (mode) {
    case kEightStage: {
        if (s.stage == EnvelopeStage::kIdle)
            return;
        // The last segment is already running, so it simply finishes; the flag keeps it from
        // looping back to the first stage.
        if (s.stage == s.endStage) {
            s.released = true;
            return;
        }
        const int sus = s.sustainStage;
        // Released before the sustain stage, or with none set: the remaining stages are skipped
        // and the level falls to 0 from where it is. This also catches the negative retrigger
        // stage, so a pending restart is dropped.
        if (sus < 0 || s.stage < sus) {
            s.releaseStartLevel = s.level;
            s.stage = EnvelopeStage::kRelease;
            s.position = 0.0f;
            s.segmentStart = s.level;
            s.segmentTarget = 0.0f;
            s.direction = -1.0f;
            s.distance = std::abs(s.level);
        } else if (sus < 8 && loop) {
            s.stage = sus + 1;
            s.position = 0.0f;
        } else if (s.stage == sus) {
            s.releaseStartLevel = s.level;
            float target;
            // Position beyond distance means the sustain level was reached, so the stages after it
            // play, aiming at 0 if the next one is the end stage. With sustain 3 and end 5, stage
            // 4 aims at levels[4]. A key released while still on the way to the sustain level goes
            // straight to the release.
            if (s.position > s.distance) {
                s.stage = sus + 1;
                target = (s.stage >= s.endStage || s.stage > 7) ? 0.0f : levels[s.stage];
            } else {
                s.stage = EnvelopeStage::kRelease;
                target = 0.0f;
            }
            AimAt(s, s.level, target);
            s.position = 0.0f;
        }
        s.released = true;
        break;
    }
    case kAdsr:
        s.releaseStartLevel = s.level;
        // Position is the share of releaseStartLevel still sounding: from a level of 0.6, position
        // 0.5 gives 0.3.
        s.position = 1.0f;
        s.stage = 4;
        s.released = true;
        break;
    default:
        voice.SetModuleParameter(synced, index, 10, 0.0f);
        if (s.stage != EnvelopeStage::kIdle)
            s.stage = 4;
        s.released = true;
        break;
    }
}

// Restarts a sounding envelope without a click. The eight-stage and ADSR modes first fade the old
// level to 0 and start the new note from there; the multi-point mode restarts its generator at
// once and mutes the output of amplitude envelopes for the same length of time.
void EnvelopeDefinition::Retrigger(EnvelopeState& s, int v, LumoVoice& voice, float velocity, float r)
{
    if (mode == kMultiPoint) {
        if (IsAmplitude())
            voice.SetFunctionRate(index, rateBase);
        s.stage = firstStage;
        s.position = 0.0f;
        s.velocityScale = velocity;
        // Serves as the length of the mute: TickMultiPoint adds fadeStep to muteCounter until it
        // reaches this value.
        s.distance = 1.0f;
        s.released = false;
        // Writing 0 before 1 gives the generator a fresh change even when the parameter already
        // stood at 1.
        voice.SetModuleParameter(synced, index, 10, 0.0f);
        voice.SetModuleParameter(synced, index, 10, 1.0f);
        if (s.oscillatorPhase1) {
            voice.retriggerMute = true;
            voice.muteCounter = 0.0f;
        }
        return;
    }
    if (mode == kEightStage) {
        const bool allZero = std::all_of(std::begin(levels), std::end(levels), [](float l) { return l == 0.0f; });
        if (allZero)
            return;
        s.position = 0.0f;
        s.endStage = endStage;
        s.sustainStage = sustainStage;
        s.smoothedSustain = sustainStage >= 0 && sustainStage < 8 ? levels[sustainStage] : 0.0f;
    } else {
        // The ADSR fade counts down from 1, whereas the eight-stage fade counts up from 0 to the
        // distance of 1 set below.
        s.position = 1.0f;
    }
    // The new velocity waits until the fade is over; applying it now would make the output jump
    // while the old note is still heard.
    s.pendingVelocity = velocity;
    s.rateFactor = 1.0f / r;
    s.releaseStartLevel = s.level;
    s.stage = EnvelopeStage::kRetriggerFade;
    s.segmentStart = s.level;
    s.direction = -1.0f;
    s.segmentTarget = 0.0f;
    s.distance = 1.0f;
    s.released = false;
    s.forcedRelease = false;
}

void EnvelopeDefinition::Stop(EnvelopeState& s, bool fast)
{
    if (s.stage == EnvelopeStage::kIdle)
        return;
    // The immediate stop does not go through Finished, so the synth gets no report from here.
    if (!fast) {
        s.MakeIdle();
        return;
    }
    s.releaseStartLevel = s.level;
    s.stage = EnvelopeStage::kRelease;
    if (mode == kEightStage) {
        // Forced release from the current level at the fast-release step (20 ms from full).
        s.position = 0.0f;
        // The distance is the current level, so a half-full envelope is silent after half the
        // time. The ADSR branch below scales its level by a share counted from 1 and takes equally
        // long from any level.
        AimAt(s, s.level, 0.0f);
        s.forcedRelease = true;
    } else {
        s.position = 1.0f;
    }
}

// Only amplitude envelopes decide when a line has ended; the others go idle without telling
// anyone. A v of -1 marks the line as finished but skips the report to the synth.
void EnvelopeDefinition::Finished(int v, LumoVoice& voice)
{
    if (!IsAmplitude())
        return;
    ++voice.envelopeEvents;
    voice.lineFinished[Line()] = true;
    if (synth && v >= 0)
        synth->FinishVoice(v);
}

float EnvelopeDefinition::Tick(EnvelopeState& s, int v, uint32_t j, LumoVoice& voice)
{
    switch (mode) {
    case kEightStage:
        return TickEightStage(s, v, j, voice);
    case kAdsr:
        return TickAdsr(s, v, j, voice);
    default:
        return TickMultiPoint(s, v, j, voice);
    }
}

float EnvelopeDefinition::TickEightStage(EnvelopeState& s, int v, uint32_t j, LumoVoice& voice)
{
    const float N = RateMultiplier(s, j);
    float L = 0.0f;
    auto stageRate = [&](int stage) { return stage >= 0 && stage < 8 ? rates[stage] : 0.0f; };
    auto levelOf = [&](int stage) { return (stage == s.endStage || stage < 0 || stage > 7) ? 0.0f : levels[stage]; };
    // A rate of 0 counts as arrived, so such a stage is passed at once instead of holding the
    // envelope still.
    auto moving = [&](int stage) { return s.position <= s.distance && stageRate(stage) != 0.0f; };
    // The level is read before the step, so a segment begins exactly on its start, and the arrival
    // branch emits the exact target. From 0 to 0.5 at 0.2 per sample this gives 0, 0.2, 0.4 and
    // then 0.5, because position 0.6 has passed the distance.
    auto move = [&](int stage) {
        L = s.segmentStart + s.direction * s.position;
        s.position += N * stageRate(stage);
    };

    switch (s.stage) {
    case EnvelopeStage::kIdle:
        s.position = 0.0f;
        L = 0.0f;
        break;
    case EnvelopeStage::kRetriggerFade:
        if (s.position <= s.distance) {
            L = float((1.0 - double(s.position)) * double(s.segmentStart));
            // No rate multiplier here: the fade lasts equally long whatever the rate modulation,
            // about 309 samples at the default step.
            s.position += fadeStep;
        } else {
            s.stage = firstStage;
            s.velocityScale = s.pendingVelocity;
            s.position = 0.0f;
            s.level = s.releaseStartLevel = 0.0f;
            s.released = false;
            AimAt(s, 0.0f, levelOf(firstStage));
            s.direction = 1.0f;
            RestartPhases(s, voice);
            L = 0.0f;
        }
        break;
    case EnvelopeStage::kRelease: {
        // A release rate of 0 would hold the voice forever: it ends at once instead.
        const float step = s.forcedRelease ? fastReleaseStep : N * stageRate(s.endStage);
        if (s.position <= s.distance && step != 0.0f) {
            L = s.segmentStart + s.direction * s.position;
            s.position += step;
        } else {
            s.stage = EnvelopeStage::kIdle;
            s.position = 0.0f;
            s.forcedRelease = false;
            L = 0.0f;
            s.level = 0.0f;
            Finished(v, voice);
        }
        break;
    }
    default: {
        const int stage = s.stage;
        if (stage == s.sustainStage) {
            if (moving(stage)) {
                move(stage);
            } else {
                const double target = levelOf(stage);
                // Once reached, the sustain level follows its setting through a smoother, so an
                // edit during a held note glides instead of stepping.
                double y = synth->smoothA * double(s.smoothedSustain) + synth->smoothB * target;
                y = FlushDenormal(y);
                L = float(y);
                s.smoothedSustain = L;
                // A loop that turns back at the sustain stage starts again from 0, not from the
                // sustain level.
                if (loop && !s.released) {
                    s.position = 0.0f;
                    s.stage = firstStage;
                    AimAt(s, 0.0f, levelOf(firstStage));
                    s.direction = 1.0f;
                }
            }
        } else if (stage == s.endStage) {
            if (moving(stage)) {
                move(stage);
            } else {
                s.position = 0.0f;
                L = s.segmentTarget;
                if (s.sustainStage == 1 || !loop || s.released) {
                    s.stage = EnvelopeStage::kIdle;
                    s.level = L;
                    Finished(v, voice);
                } else {
                    s.stage = firstStage;
                    // Looping from the end stage carries on from the level reached, so there is no
                    // jump.
                    AimAt(s, L, levelOf(firstStage));
                }
            }
        } else if (moving(stage)) {
            move(stage);
        } else if (stage >= 7) {
            // Past the last stage without meeting the end stage (an end stage set beyond 7):
            // the envelope ends instead of counting stages forever.
            s.position = 0.0f;
            L = s.segmentTarget;
            s.stage = EnvelopeStage::kIdle;
            s.level = L;
            Finished(v, voice);
        } else {
            s.position = 0.0f;
            L = s.segmentTarget;
            s.stage = stage + 1;
            AimAt(s, L, levelOf(s.stage));
        }
        break;
    }
    }
    return Emit(s, j, L);
}

float EnvelopeDefinition::TickAdsr(EnvelopeState& s, int v, uint32_t j, LumoVoice& voice)
{
    const float N = RateMultiplier(s, j);
    float L = 0.0f;
    auto restart = [&]() {
        s.stage = firstStage;
        s.velocityScale = s.pendingVelocity;
        s.position = 0.0f;
        s.level = s.releaseStartLevel = 0.0f;
        RestartPhases(s, voice);
    };
    switch (s.stage) {
    case 0:
        s.position += N * delayRate;
        L = 0.0f;
        // A rate of 0 leaves the delay after one sample; the attack treats 0 the same way and
        // lands on the peak.
        if (s.position > 0.999f || delayRate == 0.0f) {
            s.stage = 1;
            s.position = 0.0f;
        }
        break;
    case 1:
        s.position += N * attackRate;
        L = s.position * peakSmoothed;
        if (s.position > 0.999f || attackRate == 0.0f) {
            s.stage = 2;
            s.position = 1.0f;
            L = peakSmoothed;
        }
        break;
    case 2:
        // Each step removes a fraction of what is left, which gives an exponential curve. With
        // peak 1, sustain 0.4 and position 0.5 the level is 0.7. Since the share never quite
        // reaches 0, kAdsrEnd decides when the stage is over.
        s.position -= N * s.position * decayCoefficient;
        if (s.position >= kAdsrEnd) {
            L = peakSmoothed + (sustainSmoothed - peakSmoothed) * (1.0f - s.position);
        } else {
            s.stage = 3;
            s.position = 1.0f;
            L = sustainSmoothed;
        }
        break;
    case 3:
        L = sustainSmoothed;
        break;
    case 4:
        s.position -= N * s.position * releaseCoefficient;
        // A release coefficient of 0 would never shrink the share, so it ends the envelope at
        // once.
        if (s.position >= kAdsrEnd && releaseCoefficient != 0.0f) {
            L = s.position * s.releaseStartLevel;
        } else {
            s.stage = EnvelopeStage::kIdle;
            s.position = 0.0f;
            L = 0.0f;
            s.level = 0.0f;
            Finished(v, voice);
        }
        break;
    case EnvelopeStage::kIdle:
        L = s.position;
        break;
    case EnvelopeStage::kRetriggerFade:
        s.position -= fadeStep;
        if (s.position >= kAdsrEnd) {
            L = s.position * s.releaseStartLevel;
        } else {
            restart();
            L = 0.0f;
        }
        break;
    default: // forced (fast) release
        s.position -= fastReleaseStep;
        if (s.position >= kAdsrEnd) {
            L = s.position * s.releaseStartLevel;
        } else {
            s.stage = EnvelopeStage::kIdle;
            s.position = 0.0f;
            s.velocityScale = 0.0f;
            s.releaseStartLevel = 0.0f;
            L = 0.0f;
        }
        break;
    }
    return Emit(s, j, L);
}

float EnvelopeDefinition::TickMultiPoint(EnvelopeState& s, int v, uint32_t j, LumoVoice& voice)
{
    // An amplitude envelope also waits for the line's smoothed amplitude to reach exactly 0, so
    // the voice is not ended while its tail still sounds.
    if (s.stage != EnvelopeStage::kIdle && voice.IsFunctionDone(synced, index) &&
        (!IsAmplitude() || voice.ampSmoothed[Line()] == 0.0)) {
        s.stage = EnvelopeStage::kIdle;
        Finished(v, voice);
    }
    const float L = s.sourceRow ? s.sourceRow[j] : 0.0f;
    s.level = L;
    float out = L * s.velocityScale;
    // The generator has already restarted, so its output is held at 0 until the mute has run its
    // length; the phases restart on the last muted sample.
    if (IsAmplitude() && s.oscillatorPhase1 && voice.retriggerMute) {
        voice.muteCounter += fadeStep;
        out = 0.0f;
        if (voice.muteCounter >= s.distance) {
            voice.retriggerMute = false;
            voice.muteCounter = 0.0f;
            RestartPhases(s, voice);
        }
    }
    s.output = out;
    return out;
}

void EnvelopeDefinition::RunMultiPoint(EnvelopeState& s, int v, LumoVoice& voice)
{
    if (mode != kMultiPoint)
        return;
    dsp::Module* generator = voice.GetFunctionGenerator(synced, index);
    if (!generator || !synth)
        return;
    s.ForgetHeldRow(); // the generator writes the row
    dsp::ProcessArgs args;
    // Works on a copy of the block record, so swapping in this envelope's rows and dropping the
    // events leaves the engine's own record as it was.
    if (synth->currentBlock)
        args = *synth->currentBlock;
    else
        args.mNumSamples = uint32_t(synth->CurrentFrames()); // no engine block record: this block
    float* inputs[1] = {const_cast<float*>(s.rateRow)};
    float* outputs[1] = {s.sourceRow};
    args.mInputs = inputs;
    args.mNumInputs = 1;
    args.mOutputs = outputs;
    args.mNumOutputs = 1;
    args.mInputEvents = nullptr;
    args.mOutputEvents = nullptr;
    if (generator->mNumInputs >= 1 && generator->mNumOutputs >= 1)
        dsp::RunModule(*generator, args);
}

// Only segments still under way are re-aimed. The start and position stay, so a rising segment
// does not jump: from 0.2 at position 0.3 the level is 0.5 whether the target is 0.8 or 1.0, and
// only the distance grows from 0.6 to 0.8. A sustain level already reached is followed by the
// smoother in the tick instead.
void EnvelopeDefinition::UpdateLevel(int stage)
{
    if (!synth || stage < 0 || stage > 7)
        return;
    const int count = std::min(synth->numVoices, synth->VoiceCount());
    for (int i = 0; i < count; ++i) {
        auto* voice = static_cast<LumoVoice*>(synth->VoiceAt(i));
        if (!voice->IsActive())
            continue;
        EnvelopeState& s = voice->envelopeStates[index];
        if (s.position <= s.distance && s.stage == stage && rates[stage] != 0.0f) {
            s.segmentTarget = levels[stage];
            s.distance = std::abs(s.segmentTarget - s.segmentStart);
            s.direction = s.segmentStart < s.segmentTarget ? 1.0f : -1.0f;
        }
    }
}

float EnvelopeDefinition::FeedbackPosition(const EnvelopeState& s) const
{
    switch (mode) {
    case kEightStage:
        // Position can overshoot the distance by part of a step, hence the clamp; a segment
        // without length reports 0 rather than dividing by 0.
        return s.distance > 0.0f ? std::clamp(s.position / s.distance, 0.0f, 1.0f) : 0.0f;
    default:
        // The ADSR decay and release keep the share of their way still to go (1 down to 0): the
        // editor wants how far the stage has come.
        if (s.stage == 2 || s.stage == 4)
            return std::clamp(1.0f - s.position, 0.0f, 1.0f);
        return std::clamp(s.position, 0.0f, 1.0f);
    }
}

} // namespace Corvane::Lumo
