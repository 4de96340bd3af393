#pragma once
// The voice the engine plays: a product voice that also owns its own modulators (sixteen
// multi-point function generators serving as the lines' envelopes in multi-point mode, free and
// tempo-synced; two LFOs; a noise source; three combinators) and joins the voice to the
// modulation matrix: it registers with the matrix at note start, writes its per-voice sources
// (velocity, LFOs, noise, combinators) and clears its buffers at stop.
//
// Function generator index i = 2 (n - 1) + (k - 1) for line k and function n (1 pitch, 2 DCW,
// 3 amplitude, 4 modulation envelope), the envelope index of the line envelopes.
// Matrix use: LFO1 -> source 17 (rows 25, 26), LFO2 -> 18 (rows 27, 28), noise -> 25 (row 31,
// level check on 30), combinators -> 20..22 (rows 52/53/41, 54/55/42, 56/57/43).
// Threads: audio thread only; ConfigureModules allocates (module buffers), nothing else does.

#include "engine/modulation/Combinate.h"
#include "engine/modulation/LumoVLfo.h"
#include "engine/modulation/MultiPointEnvelope.h"
#include "engine/modulation/NoiseGenerator.h"
#include "engine/voices/LumoVoice.h"

#include <memory>

namespace Corvane::Lumo {
class LumoSynth;
}

namespace Corvane::Processor {

class LumoVVoice : public Lumo::LumoVoice
{
public:
    using Function = dsp::MultiPointEnvelope<16u>;
    // Module numbers of SetModuleParameter.
    static constexpr int kFirstLfoModule = 8;
    static constexpr int kNoiseModule = 11;
    static constexpr int kFirstCombinatorModule = 12;

    explicit LumoVVoice(Lumo::LumoSynth& owner);
    ~LumoVVoice() override;

    void NoteOn(bool retrigger, double velocity) override;
    void Stop(bool fast) override;
    void SetSampleRate(double) override {}
    bool UpdateModulators() override;
    bool UsesVoiceModEnvelope(int k) override { return k >= 0 && k < 2 && voiceModEnvelope[k]; }
    void SetFunctionRate(int index, float multiplier) override;
    bool SetModuleParameter(bool synced, int module, int param, float value) override;
    dsp::Module* GetFunctionGenerator(bool synced, int index) override;
    // Where a function generator's parameter is held (null out of range), for a caller that
    // fetches it ahead of the write.
    const dsp::ModuleParam* FindFunctionParameter(bool synced, int index, int param);
    bool IsFunctionDone(bool synced, int index) override;

    // Called by the engine's Configure, Initialize and Reset for every voice.
    void ConfigureModules(uint32_t blockLength, float sampleRate);
    void InitializeModules(bool flag);
    void ResetModules();

    std::unique_ptr<Function> functions[8];
    std::unique_ptr<Function> syncFunctions[8];
    bool voiceModEnvelope[2] = {false, false};
    std::unique_ptr<LumoVLfo> lfos[2];
    bool lfoPerVoice[2] = {false, false};
    bool lfoRetrigger[2] = {false, false};
    std::unique_ptr<dsp::NoiseGenerator> noise;
    std::unique_ptr<dsp::Combinate> combinators[3];

private:
    template <class F>
    void ForEachModule(F&& f);
    // Runs one module over the given destination rows into one source buffer of voice v.
    void RunInto(dsp::Module& module, uint32_t v, const uint32_t* rows, uint32_t rowCount, uint32_t source);
};

// Appends the engine's 32 voices to the synth (instead of the synth's plain voices).
void AppendLumoVVoices(Lumo::LumoSynth& synth);

} // namespace Corvane::Processor
