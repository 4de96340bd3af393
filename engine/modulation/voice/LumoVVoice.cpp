/*
 * Builds a voice's own modulators, sets their parameters and runs some of them into the modulation
 * matrix. UpdateModulators decides for each LFO, the noise source and each combinator whether it
 * is needed, and RunInto connects the chosen module to the matrix's row and source buffers. The
 * function generators are not run here: this code sets their rates and parameters, resets them at
 * stop, and hands them out through GetFunctionGenerator. Note start and stop are passed on to the
 * matrix before the base class handles them. ConfigureModules gives the modules their block length
 * and sample rate.
 */
#include "engine/modulation/voice/LumoVVoice.h"

#include "engine/modulation/XorShift32.h"
#include "engine/voices/LumoSynth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Corvane::Processor {

namespace {

constexpr uint32_t kVelocitySource = 12;
constexpr uint32_t kLfoSource[2] = {17, 18};
constexpr uint32_t kLfoRows[2][2] = {{25, 26}, {27, 28}};
constexpr uint32_t kNoiseSource = 25;
constexpr uint32_t kNoiseLevelRow = 30;
constexpr uint32_t kNoiseRow = 31;
constexpr uint32_t kCombinatorSource[3] = {20, 21, 22};
constexpr uint32_t kCombinatorRows[3][3] = {{52, 53, 41}, {54, 55, 42}, {56, 57, 43}};

std::string FunctionName(int i, bool synced)
{
    const int line = i % 2 + 1, function = i / 2 + 1;
    return "Osc" + std::to_string(line) + (synced ? "_SyncFunction" : "_Function") + std::to_string(function);
}

// A copy of the parameter with the curve of the given type and order. The voice gives every free
// function's rate and every LFO's rate and fade the same curve: declared once on the first voice's
// parameter (every voice's is the same before), each voice shares it instead of holding its own.
dsp::ModuleParam Declared(const dsp::ModuleParam& param, MappingTools::PotardMappingType type, float min, float max,
                          float order)
{
    dsp::ModuleParam declared = param;
    declared.DeclareMapped(type, false, min, max, order, 0.5f);
    return declared;
}

} // namespace

LumoVVoice::LumoVVoice(Lumo::LumoSynth& owner) : Lumo::LumoVoice(owner)
{
    using dsp::IGenerator;
    for (int i = 0; i < 8; ++i)
    {
        // True for indices 6 and 7 only.
        const bool modEnvelope = i / 2 + 1 == 4; // evaluated once per block
        auto& f = functions[i];
        f = std::make_unique<Function>(FunctionName(i, false), std::vector<float>{});
        // Free rate 1/1200 .. 1/12 of the envelope rate; 1/11 is the default 1/120.
        static const dsp::ModuleParam freeRate = Declared(f->mParams[IGenerator::kRateUnSynced],
                                                          MappingTools::PotardMappingType::Linear, 0.00083333335f,
                                                          0.083333336f, 1.0f);
        f->mParams[IGenerator::kRateUnSynced] = freeRate.SharedCopy();
        // On the linear range this is 1/1200 + (1/11)(99/1200) = 10/1200, hence 1/120.
        // SetFunctionRate reaches the same value with a multiplier of 1.
        f->SetParameterValue(IGenerator::kRateUnSynced, 0.09090909f);
        f->SetParameterValue(IGenerator::kControlRate, modEnvelope ? 1.0f : 0.0f);
        f->SetParameterValue(IGenerator::kMidiSync, 0.0f);

        auto& s = syncFunctions[i];
        s = std::make_unique<Function>(FunctionName(i, true), std::vector<float>{});
        s->SetParameterValue(IGenerator::kControlRate, modEnvelope ? 1.0f : 0.0f);
        s->SetParameterValue(IGenerator::kMidiSync, 1.0f);
    }
    for (int k = 0; k < 2; ++k)
    {
        auto& lfo = lfos[k];
        lfo = std::make_unique<LumoVLfo>("LFO" + std::to_string(k + 1));
        static const dsp::ModuleParam lfoRate =
            Declared(lfo->mParams[IGenerator::kRateUnSynced], MappingTools::PotardMappingType::X, 0.01f, 200.0f, 5.0f);
        lfo->mParams[IGenerator::kRateUnSynced] = lfoRate.SharedCopy();
        // The parameter object was replaced directly, not set through SetParameterValue, so the
        // change flags are raised by hand: one for each replaced parameter and mAnyChanged for the
        // LFO as a whole.
        lfo->mChanged[IGenerator::kRateUnSynced] = 1;
        lfo->SetParameterValue(IGenerator::kControlRate, 1.0f);
        static const dsp::ModuleParam lfoFade =
            Declared(lfo->mParams[dsp::LFO::kFade], MappingTools::PotardMappingType::X, 0.0f, 20.0f, 4.0f);
        lfo->mParams[dsp::LFO::kFade] = lfoFade.SharedCopy();
        lfo->mChanged[dsp::LFO::kFade] = 1;
        lfo->mAnyChanged = true;
    }
    noise = std::make_unique<dsp::NoiseGenerator>(int32_t(dsp::XorShift32::SecondsSeed()));
    noise->SetParameterPlainValue(dsp::NoiseGenerator::kNoiseType, 5.0f);
    for (int c = 0; c < 3; ++c)
    {
        combinators[c] = std::make_unique<dsp::Combinate>("Combinate" + std::to_string(c + 1));
        combinators[c]->DeclareSteppedParameter(dsp::Combinate::kOperation, 5, 0.0f, 1.0f);
    }
}

LumoVVoice::~LumoVVoice()
{
    // Reverse order of construction.
    for (int c = 2; c >= 0; --c)
        combinators[c].reset();
    noise.reset();
    for (int k = 1; k >= 0; --k)
        lfos[k].reset();
    // The constructor makes the free and synced generators in pairs, so each pair is released here
    // with the synced one first. Left to the members' own destruction, all synced ones would go
    // before any free one.
    for (int i = 7; i >= 0; --i)
    {
        syncFunctions[i].reset();
        functions[i].reset();
    }
}

// A template because the modules have different types, so callers pass a lambda taking auto&.
// Combinators are left out: they are set up and reset through other calls, and each caller handles
// them itself after this.
template <class F>
void LumoVVoice::ForEachModule(F&& f)
{
    for (auto& m : functions)
        f(*m);
    for (auto& m : syncFunctions)
        f(*m);
    for (auto& m : lfos)
        f(*m);
    f(*noise);
}

// The matrix may be null and the index outside its voices; the note then starts without being
// registered. An LFO restarts only if it is both per-voice and set to retrigger, otherwise its
// phase runs on across notes.
void LumoVVoice::NoteOn(bool retrigger, double velocity)
{
    auto* matrix = synth->modulations;
    const int v = VoiceIndex();
    if (matrix != nullptr && v >= 0 && v < int(Lumo::LumoModulations::kVoices))
        matrix->StartVoice(uint32_t(v), float(velocity));
    for (int k = 0; k < 2; ++k)
        if (lfoPerVoice[k] && lfoRetrigger[k])
        {
            lfos[k]->Initialize(false);
            lfos[k]->mModuleChanged = true;
        }
    // The channel must already be set when NoteOn is called, as it picks the offset here. The mask
    // keeps the index in 0..15, and the offset is in place before the base class starts the note.
    channelPitchOffset = synth->channelPitchOffsets[channel & 15];
    Lumo::LumoVoice::NoteOn(retrigger, velocity);
}

// Closes the gate of all sixteen function generators and resets them, free and synced alike,
// whichever set was in use. The LFOs, noise and combinators keep their state.
void LumoVVoice::Stop(bool fast)
{
    auto* matrix = synth->modulations;
    const int v = VoiceIndex();
    if (matrix != nullptr && v >= 0 && v < int(Lumo::LumoModulations::kVoices))
        matrix->StopVoice(uint32_t(v));
    for (int i = 0; i < 8; ++i)
        for (Function* f : {functions[i].get(), syncFunctions[i].get()})
        {
            f->SetParameterValue(dsp::IGenerator::kGateIn, 0.0f);
            f->Initialize(false);
            f->mModuleChanged = true;
        }
    Lumo::LumoVoice::Stop(fast);
}

// The caller must have checked that the matrix exists and that v is one of its voices, since
// neither is tested here. At most three rows fit the input array.
void LumoVVoice::RunInto(dsp::Module& module, uint32_t v, const uint32_t* rows, uint32_t rowCount, uint32_t source)
{
    auto& matrix = *synth->modulations;
    dsp::ProcessArgs args;
    // Starts from a copy of the current block's arguments, so the changes below stay local to this
    // module's run. With no current block, defaults and the matrix's full block length are used.
    if (synth->currentBlock != nullptr)
        args = *synth->currentBlock;
    // Source and destination buffers hold the matrix's block length.
    args.mNumSamples = synth->currentBlock != nullptr ? std::min(args.mNumSamples, matrix.BlockLength())
                                                      : matrix.BlockLength();
    float* inputs[3] = {};
    for (uint32_t r = 0; r < rowCount; ++r)
    {
        // A shared destination is computed only in its shared buffer.
        const uint32_t d = rows[r];
        inputs[r] = matrix.IsDestinationGlobal(d) ? matrix.GetGlobalDestinationBuffer(d).data
                                                  : matrix.GetVoiceDestinationBuffer(v, d).data;
    }
    float* outputs[1] = {matrix.GetVoiceSourceBuffer(v, source).data};
    // These point to arrays on this stack frame, so they are good only for the duration of the
    // run.
    args.mInputs = inputs;
    args.mNumInputs = rowCount;
    args.mOutputs = outputs;
    args.mNumOutputs = 1;
    args.mInputEvents = nullptr;
    args.mOutputEvents = nullptr;
    dsp::RunModule(module, args);
}

// Returns whether any module ran, not whether any output changed. Without a matrix, a voice index
// in its range or a block length there are no buffers to work on, and the answer is false.
bool LumoVVoice::UpdateModulators()
{
    auto* matrix = synth->modulations;
    const int vi = VoiceIndex();
    if (matrix == nullptr || vi < 0 || vi >= int(Lumo::LumoModulations::kVoices) || matrix->BlockLength() == 0)
        return false;
    const auto v = uint32_t(vi);
    const bool forced = synth->forceAllModulators;

    bool ran = false;
    // The force flag overrides the matrix test but not lfoPerVoice: an LFO that is not per-voice
    // is left alone, so its source buffer for this voice is not written here.
    for (int k = 0; k < 2; ++k)
        if ((matrix->NonZero(kLfoSource[k]) != 0 || forced) && lfoPerVoice[k])
        {
            RunInto(*lfos[k], v, kLfoRows[k], 2, kLfoSource[k]);
            ran = true;
        }

    // Noise is also needed when it is merely audible: it runs if the level setting plus the first
    // value of its modulation row is not 0, as with a setting of 0 and a row value of 0.25.
    bool noiseRuns = matrix->NonZero(kNoiseSource) != 0 || forced;
    if (!noiseRuns)
    {
        const uint32_t d = kNoiseLevelRow;
        const float row = matrix->IsDestinationGlobal(d) ? matrix->GetGlobalDestinationBuffer(d).data[0]
                                                         : matrix->GetVoiceDestinationBuffer(v, d).data[0];
        noiseRuns = synth->settings.noiseLevel + row != 0.0f;
    }
    if (noiseRuns)
    {
        const uint32_t row = kNoiseRow;
        RunInto(*noise, v, &row, 1, kNoiseSource);
        ran = true;
    }

    for (int c = 0; c < 3; ++c)
    {
        const uint32_t s = kCombinatorSource[c];
        // A global source is skipped even when forced, because the run below writes to this
        // voice's buffer.
        if ((matrix->NonZero(s) == 0 && !forced) || matrix->IsSourceGlobal(s))
            continue;
        float* out = matrix->GetVoiceSourceBuffer(v, s).data;
        // Saved before the run overwrites it. The source is marked changed only if the first value
        // of the block differs.
        const float before = out[0];
        RunInto(*combinators[c], v, kCombinatorRows[c], 3, s);
        if (out[0] != before)
            matrix->MarkSourceChanged(s);
        ran = true;
    }
    return ran;
}

void LumoVVoice::SetFunctionRate(int index, float multiplier)
{
    if (index < 0 || index > 7)
        return;
    float f = 1.0f;
    // Indices 4 and 5 are the amplitude functions of the two lines. With ampKeyFollow 0, key 36
    // gives a factor of 1 and key 96 gives 1 / 0.1 = 10; with 1 the factor stays 1 for every key.
    // Clamping the key keeps the divisor from reaching 0, which it would near key 103.
    if (index == 4 || index == 5)
    {
        const float c = synth->settings.lines[index - 4].ampKeyFollow;
        const float key = float(std::clamp(note, 36, 96));
        f = 1.0f / ((1.0f - c) * float(1.54 - 0.015 * double(key)) + c);
    }
    const float x = multiplier * (10.0f / 99.0f) * f;
    // A clamp of x - 1/99 to 0..1 written with absolute values. With a factor of 1, a multiplier
    // of 1 gives 10/99 - 1/99 = 1/11, 0.1 gives 0 and 10 gives 1; anything beyond stays at that
    // end.
    const float normalized = (std::fabs(x - 1.0f / 99.0f) + 1.0f - std::fabs(x - 100.0f / 99.0f)) / 2.0f;
    functions[index]->SetParameterValue(dsp::IGenerator::kRateUnSynced, normalized);
}

// Returns true in every case, even when the module number or parameter is out of range and nothing
// is written, so the result does not tell whether a value was set. The synced flag matters only
// for modules 0..7.
bool LumoVVoice::SetModuleParameter(bool synced, int module, int param, float value)
{
    auto valid = [&](uint32_t count) { return param >= 0 && uint32_t(param) < count; };
    if (module >= 0 && module < 8)
    {
        Function& f = synced ? *syncFunctions[module] : *functions[module];
        if (valid(f.GetParameterCount()))
            f.SetParameterValue(uint32_t(param), value);
        return true;
    }
    if (module == kFirstLfoModule || module == kFirstLfoModule + 1)
    {
        // The engine hands every module the host's normalized value, and the voice's copy of an
        // LFO takes it as the shared LFO does. Taken as a plain value it put every setting near the
        // bottom of its range, below it for some (a key-tracking centre of 0 Hz, where the phase
        // turned NaN and the matrix carried it to every destination).
        LumoVLfo& lfo = *lfos[module - kFirstLfoModule];
        if (valid(lfo.GetParameterCount()))
            lfo.SetParameterValue(uint32_t(param), value);
        return true;
    }
    if (module == kNoiseModule)
    {
        if (valid(noise->GetParameterCount()))
            noise->SetParameterValue(uint32_t(param), value);
        return true;
    }
    if (module >= kFirstCombinatorModule && module < kFirstCombinatorModule + 3)
    {
        combinators[module - kFirstCombinatorModule]->SetParameterValue(uint32_t(param), value); // out of range: ignored
        return true;
    }
    // Numbers that belong to no module, such as 10, end here without effect.
    return true;
}

// The voice keeps ownership, so the pointer must not outlive it.
dsp::Module* LumoVVoice::GetFunctionGenerator(bool synced, int index)
{
    if (index < 0 || index > 7)
        return nullptr;
    return synced ? syncFunctions[index].get() : functions[index].get();
}

const dsp::ModuleParam* LumoVVoice::FindFunctionParameter(bool synced, int index, int param)
{
    if (index < 0 || index > 7 || param < 0)
        return nullptr;
    return (synced ? syncFunctions[index] : functions[index])->FindParam(uint32_t(param));
}

// An index out of range counts as done, so a caller waiting for it to finish is not held up.
bool LumoVVoice::IsFunctionDone(bool synced, int index)
{
    if (index < 0 || index > 7)
        return true;
    return (synced ? syncFunctions[index] : functions[index])->mIsDone;
}

// The modules get their sample rate here, since the voice's SetSampleRate does nothing. All
// parameters are marked changed after the reset, so none keeps a flag that says it was already
// handled.
void LumoVVoice::ConfigureModules(uint32_t blockLength, float sampleRate)
{
    ForEachModule([&](auto& m) {
        m.Configure(blockLength, sampleRate);
        m.Initialize(true);
        m.mModuleChanged = true;
        m.SetAllChanged(true);
    });
    for (auto& c : combinators)
        c->SetUpAndReset(blockLength, sampleRate);
}

// Parameters are marked changed only when flag is true; with false the modules restart and their
// parameter flags stay as Initialize leaves them.
void LumoVVoice::InitializeModules(bool flag)
{
    ForEachModule([&](auto& m) {
        m.Initialize(flag);
        m.mModuleChanged = true;
        if (flag)
            m.SetAllChanged(true);
    });
    for (auto& c : combinators)
        c->ResetWithFlag(flag);
}

void LumoVVoice::ResetModules()
{
    ForEachModule([](auto& m) { m.Reset(); });
    for (auto& c : combinators)
        c->Reset();
}

// The voices keep a reference to the synth and use it in their calls, so it must outlive them. The
// first voice ever built also creates the shared rate and fade curves.
void AppendLumoVVoices(Lumo::LumoSynth& synth)
{
    for (int i = 0; i < Lumo::LumoSynth::kNumVoices; ++i)
        synth.AddVoice(std::make_unique<LumoVVoice>(synth));
}

} // namespace Corvane::Processor
