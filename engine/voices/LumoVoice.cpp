#include "engine/voices/LumoVoice.h"

#include <algorithm>
#include <cmath>

#include "engine/voices/CurveTable.h"
#include "engine/voices/LumoSynth.h"
#include "engine/voices/SynthTables.h"

namespace Corvane::Lumo {

namespace {

inline float Clamp(float x, float lo, float hi) { return std::min(hi, std::max(lo, x)); }

inline float FlushDenormal(float x) { return std::fpclassify(x) == FP_SUBNORMAL ? 0.0f : x; }

// Detune ratios by unison slot, for odd and even unison counts.
constexpr float kUnisonOdd[8] = {0.893f, 0.939f, 0.98f, 1.0f, 1.02f, 1.064f, 1.11f, 0.0f};
constexpr float kUnisonEven[8] = {0.845f, 0.893f, 0.939f, 0.98f, 1.02f, 1.064f, 1.11f, 1.133f};

// Envelope indices: 2 k + line - 1 with k = 0 pitch, 1 DCW, 2 amplitude, 3 modulation.
constexpr int kPitch[2] = {0, 1};
constexpr int kDcw[2] = {2, 3};
constexpr int kAmp[2] = {4, 5};
constexpr int kMod[2] = {6, 7};
// Release order of NoteOff, also used for starting.
constexpr int kEnvelopeOrder[8] = {4, 2, 0, 5, 3, 1, 6, 7};

// Constant-power pan gain from the shared sine table at a fractional position.
inline float PanRead(const float* table, float position)
{
    const int i = int(position);
    const float f = position - float(i);
    return table[i] + f * (table[i + 1] - table[i]);
}

} // namespace

LumoVoice::LumoVoice(LumoSynth& owner) : synth(&owner)
{
    for (int k = 0; k < 2; ++k) {
        envelopeStates[kAmp[k]].oscillatorPhase1 = &oscillators[0].phase;
        envelopeStates[kAmp[k]].oscillatorPhase2 = &oscillators[1].phase;
    }
}

int LumoVoice::VoiceIndex() const { return synth->IndexOfVoice(this); }

bool LumoVoice::IsActive()
{
    return envelopeStates[kAmp[0]].stage != EnvelopeStage::kIdle ||
           envelopeStates[kAmp[1]].stage != EnvelopeStage::kIdle;
}

bool LumoVoice::IsReleasing()
{
    // An amplitude envelope that does not run (the silent line of line modes 0 and 1) never sees
    // the note-off, so only the running ones decide.
    auto released = [this](int e) {
        const EnvelopeState& s = envelopeStates[e];
        return s.stage == EnvelopeStage::kIdle || s.released;
    };
    return released(kAmp[0]) && released(kAmp[1]);
}

bool LumoVoice::EnvelopeRuns(int e)
{
    const bool routed = synth->IsSourceRouted(e);
    if (e == kMod[0] || e == kMod[1])
        return routed && UsesVoiceModEnvelope(e - kMod[0]);
    const int line = e & 1;
    const int mode = synth->lineMode;
    const bool lineRuns = line == 0 ? mode != 1 : (mode == 1 || mode == 2);
    return lineRuns || routed;
}

void LumoVoice::RestartOscillatorPhases(bool resetToZero)
{
    for (auto& osc : oscillators)
        osc.Restart(resetToZero ? 0.0f : synth->Random().NextUnit());
}

void LumoVoice::BindEnvelopeRows(int e, int v)
{
    EnvelopeState& s = envelopeStates[e];
    const bool global = (e == kMod[0] || e == kMod[1]) && !UsesVoiceModEnvelope(e - kMod[0]);
    if (global) {
        s.rateRow = synth->GlobalDestinationRow(e);
        s.sourceRow = synth->GlobalSourceRow(e);
    } else {
        s.rateRow = synth->VoiceDestinationRow(v, e);
        s.sourceRow = synth->VoiceSourceRow(v, e);
    }
}

void LumoVoice::NoteOn(bool retrigger, double velocityIn)
{
    const float velocity = float(velocityIn);
    const int v = VoiceIndex();
    const VoiceSettings& set = synth->settings;

    // Vibrato restart: always on a single held key, else only in mono retrigger mode.
    const bool onlyInMode2 = synth->heldNotes.size() != 1 || synth->vibratoRestartInhibit;
    if (!onlyInMode2 || synth->playMode == 2) {
        synth->vibrato.phase = 0.0f;
        synth->vibratoDelayRamp = 0.0f;
    }

    if (synth->playMode == 0) {
        const double p = synth->lastNote == -1 ? synth->NoteToPitchForChannel(note, channel)
                                               : synth->NoteToPitchForChannel(synth->lastNote, synth->lastChannel);
        glideCurrent = float(p) + set.masterTune;
        glideTarget = float(note) + set.masterTune;
    }

    if (synth->IsSourceRouted(ModSource::kKey)) {
        float* row = synth->VoiceSourceRow(v, ModSource::kKey);
        const float key = float(note) * 0.016666668f - 1.0f;
        if (row[0] != key) {
            row[0] = key;
            if (synth->modulations)
                synth->modulations->MarkSourceChanged(ModSource::kKey);
        }
    }

    const int n = synth->unisonVoices;
    unisonSlot = n == 1 ? -1 : unisonIndex + (8 - n) / 2;

    const float kf = float(std::clamp(note, 36, 96)) * -0.015f + 1.54f;
    const float c = velocityCurve[std::clamp(int(127.0f * velocity), 0, 127)];

    if (!retrigger) {
        RestartOscillatorPhases(synth->resetPhaseOnNote);
        retriggerMute = false;
        muteCounter = 0.0f;
    }
    if (synth->playMode == 2)
        retrigger = retrigger || IsActive();

    for (int e : kEnvelopeOrder) {
        if (!EnvelopeRuns(e))
            continue;
        const int line = e & 1;
        const VoiceSettings::Line& ls = set.lines[line];
        float levelScale = 1.0f;
        float rateScale = 1.0f;
        if (e == kAmp[line]) {
            const float g = ls.ampVelocity;
            const float x = (g * c + (1.0f - g)) * 20.0f - 20.0f;
            levelScale = std::exp2(x * 0.16609640474436813f);
            rateScale = (1.0f - ls.ampKeyFollow) * kf + ls.ampKeyFollow;
            lineFinished[line] = false;
        } else if (e == kDcw[line]) {
            levelScale = ls.dcwVelocity * velocity + (1.0f - ls.dcwVelocity);
        } else if (e == kPitch[line]) {
            levelScale = ls.pitchVelocity * velocity + (1.0f - ls.pitchVelocity);
        }
        EnvelopeDefinition& def = synth->envelopes[e];
        if (retrigger)
            def.Retrigger(envelopeStates[e], v, *this, levelScale, rateScale);
        else
            def.NoteOn(envelopeStates[e], v, *this, levelScale, rateScale);
    }

    unisonPan = n == 1 ? 0.0f : float(unisonIndex) / float(n - 1) - 0.5f;
}

void LumoVoice::NoteOff()
{
    const int v = VoiceIndex();
    for (int e : kEnvelopeOrder)
        if (EnvelopeRuns(e))
            synth->envelopes[e].NoteOff(envelopeStates[e], v, *this);
}

void LumoVoice::Stop(bool fast)
{
    const int order[8] = {4, 5, 2, 3, 0, 1, 6, 7};
    for (int e : order)
        synth->envelopes[e].Stop(envelopeStates[e], fast);
    ampSmoothed[0] = ampSmoothed[1] = 0.0;
}

void LumoVoice::Render(float** inputs, float** outputs, int numInputs, int numOutputs, int offset, double,
                       int frames)
{
    LumoSynth& sy = *synth;
    const VoiceSettings& set = sy.settings;
    const int v = VoiceIndex();
    namespace D = ModDestination;

    // Per block.
    float ratio = 1.0f;
    if (unisonSlot >= 0) {
        const float d = Clamp(set.unisonDetune + sy.DestinationValue(v, D::kUnisonDetune), 0.0f, 1.0f);
        const float* table = sy.unisonEven ? kUnisonEven : kUnisonOdd;
        ratio = (table[unisonSlot & 7] - 1.0f) * d + 1.0f;
    }
    oscillators[0].frequencyRatio = oscillators[1].frequencyRatio = ratio;

    const float fine = Clamp(set.masterTune + sy.DestinationValue(v, D::kFineTune), -1.0f, 1.0f);
    float dcwBase[2], level[2], pitchDepth[2], dcwDepth[2], modDepth[2];
    for (int k = 0; k < 2; ++k) {
        const VoiceSettings::Line& ls = set.lines[k];
        dcwBase[k] = Clamp(ls.dcwBase + sy.DestinationValue(v, D::kDcwBase1 + k), -1.0f, 1.0f);
        level[k] = Clamp(ls.level + sy.DestinationValue(v, D::kLevel1 + k), 0.0f, 1.0f);
        pitchDepth[k] = Clamp(ls.pitchEnvDepth + 84.0f * sy.DestinationValue(v, D::kPitchEnvDepth1 + k), -84.0f, 84.0f);
        dcwDepth[k] = Clamp(ls.dcwEnvDepth + sy.DestinationValue(v, D::kDcwEnvDepth1 + k), -1.0f, 1.0f);
        modDepth[k] = Clamp(ls.modEnvDepth + sy.DestinationValue(v, D::kModEnvDepth1 + k), -1.0f, 1.0f);
    }
    const float octave = Clamp(set.line2DetuneOctave + std::trunc(3.0f * sy.DestinationValue(v, D::kDetuneOctave)), -3.0f, 3.0f);
    const float semis = Clamp(set.line2DetuneSemi + std::trunc(11.0f * sy.DestinationValue(v, D::kDetuneSemi)), -11.0f, 11.0f);
    const float finePart = Clamp(set.line2DetuneFine / 60.0f + sy.DestinationValue(v, D::kDetuneFine), -1.0f, 1.0f);
    const float ringAmount = Clamp(set.modAmount + sy.GlobalDestinationValue(D::kModAmount), 0.0f, 1.0f);
    const float pitchMod1 = Clamp(sy.DestinationValue(v, D::kPitch1), -1.0f, 1.0f);
    const float pitchMod2 = Clamp(sy.DestinationValue(v, D::kPitch2), -1.0f, 1.0f);
    const float noiseMod = sy.DestinationValue(v, D::kNoiseLevel);
    const float vibDepthMod = sy.DestinationValue(v, D::kVibratoDepth);
    const float line2Detune = semis + 12.0f * octave + finePart + pitchMod2;

    UpdateModulators();

    bool runs[8];
    for (int e = 0; e < 8; ++e)
        runs[e] = EnvelopeRuns(e);
    // Block preparation, modulation envelopes first.
    const int prepOrder[8] = {6, 7, 0, 1, 2, 3, 4, 5};
    for (int e : prepOrder) {
        if (!runs[e])
            continue;
        BindEnvelopeRows(e, v);
        sy.envelopes[e].RunMultiPoint(envelopeStates[e], v, *this);
    }

    if (sy.continuousRetuning)
        pitch = sy.NoteToPitchForChannel(IsReleasing() ? previousNote : note, channel);

    const float noiseLevel = Clamp(set.noiseLevel + noiseMod, 0.0f, 1.0f);
    const int depthIndex = std::clamp(int(set.vibratoDepth + std::trunc(99.0f * vibDepthMod)), 0, 99);
    const float vibDepth = vibratoDepthCurve[depthIndex];

    const float* vibBuffer = sy.ModulationBuffer(0);
    const float* noiseBuffer = sy.ModulationBuffer(1);
    const float* bendBuffer = sy.ModulationBuffer(2);
    const float* panBuffer[2] = {sy.ModulationBuffer(3), sy.ModulationBuffer(4)};
    const float* noiseSource = sy.VoiceSourceRow(v, ModSource::kNoise);
    float* out1Source = sy.VoiceSourceRow(v, ModSource::kLine1Output);
    float* out2Source = sy.VoiceSourceRow(v, ModSource::kLine2Output);
    float* modSource[2] = {runs[6] ? envelopeStates[6].sourceRow : nullptr,
                           runs[7] ? envelopeStates[7].sourceRow : nullptr};
    float* lineOut[4] = {sy.LineOutputBuffer(0), sy.LineOutputBuffer(1), sy.LineOutputBuffer(2),
                         sy.LineOutputBuffer(3)};
    PhaseDistortionLine& line1 = *sy.lines[0];
    PhaseDistortionLine& line2 = *sy.lines[1];
    const int lineMode = sy.lineMode;
    const int modMode = sy.modMode;
    const float cb = channelPitchOffset;

    for (int j = 0; j < frames; ++j) {
        const int s = offset + j;

        // Glide.
        const float t = float(pitch + double(fine));
        if (t != glideTarget) {
            glideTarget = t;
            if (glideSamples < 2) {
                glideIncrement = 0.0f;
                glideRemaining = 0;
                glideCurrent = t;
            } else {
                glideIncrement = (t - glideCurrent) * glideInverse;
                glideRemaining = glideSamples;
                glideCurrent += glideIncrement;
            }
        } else if (glideRemaining > 0) {
            glideCurrent += glideIncrement;
            if (--glideRemaining == 0) {
                glideIncrement = 0.0f;
                glideCurrent = glideTarget;
            }
        }
        const float g = glideRemaining > 0 ? glideCurrent : glideTarget;

        // Key pressure, a 0.2 s one-pole.
        const float x = float(pressure);
        float r = 0.0f;
        if (x > pressureSmoothed)
            r = sy.pressureRiseSamples;
        else if (x < pressureSmoothed)
            r = sy.pressureFallSamples;
        if (x != pressureSmoothed)
            pressureSmoothed = r <= 1.0f ? x : pressureSmoothed + (x - pressureSmoothed) / r;
        pressureSmoothed = FlushDenormal(pressureSmoothed);
        const float P = pressureSmoothed;

        const float vib = vibBuffer[s];
        const float n = noiseSource[s] * noiseLevel;
        const float vibPressure = vib * P * set.pressureToVibrato;
        const float vibAmount = vib * vibDepth;
        const float dcwPressure = P * set.pressureToDcw;
        const float ampPressure = P * set.pressureToAmp;

        float A[2] = {0.0f, 0.0f}, W[2] = {0.0f, 0.0f}, E[2] = {0.0f, 0.0f};
        for (int k = 0; k < 2; ++k) {
            if (runs[kAmp[k]]) {
                EnvelopeDefinition& def = sy.envelopes[kAmp[k]];
                const float y = def.Tick(envelopeStates[kAmp[k]], v, uint32_t(s), *this);
                if (def.mode == kEightStage) {
                    A[k] = (y * y) * (y * y);
                } else {
                    A[k] = y;
                    if (def.mode == kMultiPoint)
                        ampSmoothed[k] = y;
                }
            }
            if (runs[kDcw[k]])
                W[k] = sy.envelopes[kDcw[k]].Tick(envelopeStates[kDcw[k]], v, uint32_t(s), *this);
            if (runs[kPitch[k]])
                E[k] = sy.envelopes[kPitch[k]].Tick(envelopeStates[kPitch[k]], v, uint32_t(s), *this);
            if (runs[kMod[k]]) {
                const float m = sy.envelopes[kMod[k]].Tick(envelopeStates[kMod[k]], v, uint32_t(s), *this);
                if (modSource[k])
                    modSource[k][s] = m * modDepth[k];
            }
        }

        const float bend = bendBuffer[s];
        const float noiseBuf = noiseBuffer[s];
        const float common = g + vibPressure + vibAmount + bend + cb;
        const float pitch1 = common + pitchMod1 + E[0] * pitchDepth[0];
        const float dcw1 = dcwPressure + dcwBase[0] + W[0] * dcwDepth[0];
        const float dcw2 = dcwPressure + dcwBase[1] + W[1] * dcwDepth[1];
        const float a1 = A[0] + ampPressure;
        const float a2 = A[1] + ampPressure;

        float o1 = 0.0f, o2 = 0.0f;
        switch (lineMode) {
        case 0: {
            const float step1 = line1.Step(oscillators[0], pitch1, dcw1, set.lines[0].dcwKeyFollow);
            o1 = (step1 + n) * level[0] * a1;
            dcwDisplay[0] = Clamp(dcw1, 0.0f, 1.0f);
            break;
        }
        case 1: {
            const float pitch2 = common + pitchMod2 + E[1] * pitchDepth[1];
            const float step2 = line2.Step(oscillators[1], pitch2, dcw2, set.lines[1].dcwKeyFollow);
            o2 = (step2 + n) * level[1] * a2;
            dcwDisplay[1] = Clamp(dcw2, 0.0f, 1.0f);
            break;
        }
        case 2: {
            const float pitch2 = common + line2Detune + E[1] * pitchDepth[1] + noiseBuf * ringAmount;
            const float step1 = line1.Step(oscillators[0], pitch1, dcw1, set.lines[0].dcwKeyFollow);
            const float step2 = line2.Step(oscillators[1], pitch2, dcw2, set.lines[1].dcwKeyFollow);
            o1 = (step1 + n) * a1 * level[0];
            o2 = (step2 + n) * a2 * level[1];
            if (modMode == 1)
                o2 *= (step1 + n) * a1 * ringAmount;
            dcwDisplay[0] = Clamp(dcw1, 0.0f, 1.0f);
            dcwDisplay[1] = Clamp(dcw2, 0.0f, 1.0f);
            break;
        }
        default: {
            // Line 2 doubles line 1: line 1's pitch envelope, DCW, key follow and amplitude.
            const float pitch2 = common + line2Detune + E[0] * pitchDepth[0] + noiseBuf * ringAmount;
            const float step1 = line1.Step(oscillators[0], pitch1, dcw1, set.lines[0].dcwKeyFollow);
            const float step2 = line2.Step(oscillators[1], pitch2, dcw1, set.lines[0].dcwKeyFollow);
            const float u1 = (step1 + n) * a1;
            const float u2 = (step2 + n) * a1;
            if (modMode == 1) {
                o1 = u1 * level[0];
                o2 = u2 * level[1] * ringAmount * u1 * level[0];
            } else if (modMode == 2) {
                o1 = (u1 + u2) * level[0];
                o2 = u2 * level[1];
            } else {
                o1 = u1 * level[0];
                o2 = u2 * level[1];
            }
            dcwDisplay[0] = dcwDisplay[1] = Clamp(dcw1, 0.0f, 1.0f);
            break;
        }
        }

        float gains[2][2];
        for (int k = 0; k < 2; ++k) {
            const float p = panBuffer[k][s];
            const float spread = 2.0f * sy.panSpread * unisonPan;
            const float c = Clamp(p + spread * (p < 0.5f ? p : 1.0f - p), 0.0f, 1.0f);
            gains[k][0] = PanRead(sy.panTable, 128.0f + 128.0f * c);
            gains[k][1] = PanRead(sy.panTable, 128.0f * c);
        }
        outputs[0][s] += o1 * gains[0][0] + o2 * gains[1][0];
        outputs[1][s] += o1 * gains[0][1] + o2 * gains[1][1];
        lineOut[0][s] += o1 * gains[0][0];
        lineOut[1][s] += o1 * gains[0][1];
        lineOut[2][s] += o2 * gains[1][0];
        lineOut[3][s] += o2 * gains[1][1];
        out1Source[s] = Clamp(o1, -1.0f, 1.0f);
        out2Source[s] = Clamp(o2, -1.0f, 1.0f);
    }
}

} // namespace Corvane::Lumo
