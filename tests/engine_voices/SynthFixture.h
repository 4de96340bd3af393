#pragma once
// A product synth with its 32 plain voices, an equal-tempered tuning table, amplitude envelopes
// in ADSR mode (short attack, full sustain, short release) and helpers to play and render.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/modulation/LumoModulations.h"
#include "engine/voices/LumoSynth.h"

namespace Corvane::Lumo::Test {

class SynthHarness
{
public:
    static constexpr int kBlock = 64;
    static constexpr double kRate = 48000.0;

    explicit SynthHarness(uint32_t seed = 1234)
    {
        tuning.resize(512);
        for (int n = 0; n < 128; ++n)
            tuning[size_t(n + 256)] = float(440.0 * std::pow(2.0, (n - 69) / 12.0));
        for (int i = 0; i < 15; ++i)
            syncRates[i] = float(i + 1) * 0.25f;
        synth = std::make_unique<LumoSynth>(nullptr, nullptr, nullptr, tuning.data(), syncRates, seed);
        synth->CreateVoices();
        synth->SetSampleRate(kBlock, kRate);
        synth->subBlockSize = kBlock; // the engine's chunk length is its block size
        synth->octaveOffset = 12.0f; // "OctaveShift" 0
        for (int e : {4, 5}) {
            synth->pendingEnvelopeModes[e] = kAdsr;
            synth->SetEnvelopeTime(e, 0, 0.0f); // shortest delay
            synth->SetEnvelopeTime(e, 1, 2.0f);
            synth->SetEnvelopeTime(e, 2, 100.0f);
            synth->SetEnvelopeTime(e, 3, 100.0f);
            synth->SetEnvelopeTime(e, 4, 10.0f);
            synth->envelopes[e].delayRate = 0.0f;
        }
        synth->ApplySettingsNow();
    }

    void Event(uint8_t status, uint8_t d1, uint8_t d2, int offset = 0)
    {
        synth->eventQueue.Push({offset, status, d1, d2, 0});
    }
    void NoteOn(int note, int velocity = 100) { Event(0x90, uint8_t(note), uint8_t(velocity)); }
    void NoteOff(int note) { Event(0x80, uint8_t(note), 0); }

    // Renders frames (a multiple of kBlock) and appends them to left/right.
    void Render(int frames)
    {
        alignas(16) float l[kBlock];
        alignas(16) float r[kBlock];
        float* outs[2] = {l, r};
        for (int done = 0; done < frames; done += kBlock) {
            synth->Process(nullptr, outs, 0, 2, kBlock);
            left.insert(left.end(), l, l + kBlock);
            right.insert(right.end(), r, r + kBlock);
        }
    }

    // The synth plays with matrix, set up for the harness's blocks.
    void UseMatrix(Corvane::dsp::LumoModulations& matrix)
    {
        matrix.Configure(kBlock, float(kRate));
        synth->modulations = &matrix;
    }

    LumoVoice& Voice(int i) { return *static_cast<LumoVoice*>(synth->VoiceAt(i)); }

    std::vector<float> tuning;
    float syncRates[15];
    std::unique_ptr<LumoSynth> synth;
    std::vector<float> left, right;
};

} // namespace Corvane::Lumo::Test
