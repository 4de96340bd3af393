// Parameter dispatch of the engine: every index 0..6854 reaches the part that owns it through
// a fixed chain of block range tests (layout in LumoParameterTable.h). Values of modules that
// exist both globally and in every voice are set on all copies; reads and names come from the
// global copy.

#include <cmath>

#include "engine/core/Lumo.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

bool InBlock(uint32_t index, uint32_t first, uint32_t count)
{
    // The offset is taken only once index >= first holds, so the unsigned subtraction cannot wrap.
    // With first 10 and count 4, indexes 10 to 13 pass and 14 fails.
    return index >= first && index - first < count;
}

// Matrix destination rows that ApplyMatrixAmountRule watches; entry k belongs to mLfo[k], so the
// order matters.
constexpr uint32_t kLfoAmpDestinations[2] = {26, 28};

} // namespace

// The first matching range ends the search. False comes back for a non-finite value, for an index
// no range claims, or when the owning part reports it; where voices hold copies too, the result is
// the global copy's.
bool Lumo::SetParameterValue(uint32_t index, float normalized)
{
    // The last guard: a NaN or infinity would reach smoothers and voices and never leave them.
    if (!std::isfinite(normalized))
        return false;
    // Whether the editor shows changes nothing of the sound: settled silence stays settled, so
    // that an editor opened over a resting engine gets its pictures from the resting blocks at
    // once instead of after the wait of full blocks that a written setting starts.
    mWritten = mWritten || index != kGuiVisible;
    // DrawLineDisplays compares only line mode, amounts and waveform numbers. Marking the pictures
    // stale on every finite write makes it draw again for settings that comparison does not cover.
    mLinePicturesStale = true;
    if (index < kOwnCount)
        return SetOwnParameter(index, normalized);
    if (InBlock(index, kFirstDisplay, kNumDisplays + kNumFeedbacks))
        return true; // data parameters are served by the adapter; nothing to store
    if (InBlock(index, kMatrixBlock, kMatrixCount))
    {
        const uint32_t m = index - kMatrixBlock;
        // An entry that HoldsSelectedRoute reports is kept at 1, whatever value the caller sends.
        mMatrix.SetParameterValue(m, HoldsSelectedRoute(m) ? 1.0f : normalized);
        // Has to follow the write above, because the rule sums the row's effective amounts as the
        // matrix now holds them.
        ApplyMatrixAmountRule(m);
        return true;
    }
    if (InBlock(index, kLfoBlock, 2 * kLfoParams))
    {
        // The quotient by kLfoParams picks the LFO and the remainder its parameter; the
        // combinators, functions and generators below split their offsets the same way.
        const uint32_t p = index - kLfoBlock;
        ForEachVoice([&](LumoVVoice& v) {
            v.SetModuleParameter(false, LumoVVoice::kFirstLfoModule + int(p / kLfoParams), int(p % kLfoParams), normalized);
        });
        return mLfo[p / kLfoParams]->SetParameterValue(p % kLfoParams, normalized);
    }
    if (InBlock(index, kSampleAndHoldBlock, kSampleAndHoldParams))
    {
        const uint32_t p = index - kSampleAndHoldBlock;
        // The clock switch ignores the incoming value and takes the engine's own
        // SampleAndHoldUseClock(), just as Initialize does, so both paths leave the same setting.
        return mSampleAndHold->SetParameterValue(
            p, p == dsp::SampleAndHold::kUseClock ? SampleAndHoldUseClock() : normalized);
    }
    if (InBlock(index, kCombinateBlock, 3 * kCombinateParams))
    {
        const uint32_t p = index - kCombinateBlock;
        ForEachVoice([&](LumoVVoice& v) {
            v.SetModuleParameter(false, LumoVVoice::kFirstCombinatorModule + int(p / kCombinateParams),
                                 int(p % kCombinateParams), normalized);
        });
        return mCombinate[p / kCombinateParams]->SetParameterValue(p % kCombinateParams, normalized);
    }
    if (InBlock(index, kNoiseBlock, kNoiseParams))
    {
        // Noise is written to the voices alone, with no global copy beside them; reads, names and
        // lookups therefore go through DisplayNoise.
        ForEachVoice([&](LumoVVoice& v) {
            v.SetModuleParameter(false, LumoVVoice::kNoiseModule, int(index - kNoiseBlock), normalized);
        });
        return true;
    }
    if (InBlock(index, kArpSeqBlock, kArpSeqParams))
    {
        mArpSeq.SetParameterValue(index - kArpSeqBlock, normalized);
        return true;
    }
    if (InBlock(index, kFxBlock, kFxParams))
        return mFx.SetParameterValue(index - kFxBlock, normalized);
    if (InBlock(index, kFunctionBlock, 2 * kFunctionModules * kFunctionParams))
    {
        const uint32_t p = index - kFunctionBlock;
        // The block holds the set of function modules twice, first unsynced and then synced. With
        // N = kFunctionModules * kFunctionParams, offset N + kFunctionParams means synced, module
        // 1, parameter 0.
        const bool synced = p >= kFunctionModules * kFunctionParams;
        const uint32_t local = p % (kFunctionModules * kFunctionParams);
        // Each voice's copy of the value is a cache miss of its own: all of them are fetched
        // before the first is written, so that they overlap instead of following each other.
        ForEachVoice([&](LumoVVoice& v) {
            // The lookup can return null, so the address is formed only after the check. The
            // prefetch is a mere hint, with 1 announcing a write; the values stored do not depend
            // on it.
            if (const dsp::ModuleParam* param =
                    v.FindFunctionParameter(synced, int(local / kFunctionParams), int(local % kFunctionParams)))
                __builtin_prefetch(&param->mNormalized, 1);
        });
        // This must stay a second pass over the voices: writing inside the prefetch loop would
        // wait for each cache line in turn and lose the overlap.
        for (int v = 0; v < mSynth.VoiceCount(); ++v)
            static_cast<::Corvane::Lumo::LumoVoice*>(mSynth.VoiceAt(v))
                ->SetModuleParameter(synced, int(local / kFunctionParams), int(local % kFunctionParams), normalized);
        return true;
    }
    if (InBlock(index, kGeneratorBlock, 4 * kGeneratorParams))
    {
        const uint32_t p = index - kGeneratorBlock;
        return LineGenerator(p / kGeneratorParams).SetParameterValue(p % kGeneratorParams, normalized);
    }
    if (index == kDacBypass)
    {
        // One index drives all three entries. Reads, names and lookups use entry 0 only, so
        // writing fewer of them would let the others differ unnoticed.
        mDac[1].SetParameterValue(0, normalized);
        mDac[2].SetParameterValue(0, normalized);
        return mDac[0].SetParameterValue(0, normalized);
    }
    return false;
}

// Display and trace indexes have no test here and end at the final 0, since their bytes travel
// through the output data instead. PublishEnvelopeFeedback reads stages and positions through this
// method, so those are computed during the call.
float Lumo::GetParameterValue(uint32_t index)
{
    if (index < kOwnCount)
        return GetOwnParameter(index);
    if (InBlock(index, kMatrixBlock, kMatrixCount))
        return mMatrix.GetParameterValue(index - kMatrixBlock);
    if (InBlock(index, kLfoBlock, 2 * kLfoParams))
    {
        const uint32_t p = index - kLfoBlock;
        return mLfo[p / kLfoParams]->GetParameterValue(p % kLfoParams);
    }
    if (InBlock(index, kSampleAndHoldBlock, kSampleAndHoldParams))
        return mSampleAndHold->GetParameterValue(index - kSampleAndHoldBlock);
    if (InBlock(index, kCombinateBlock, 3 * kCombinateParams))
    {
        const uint32_t p = index - kCombinateBlock;
        return mCombinate[p / kCombinateParams]->GetParameterValue(p % kCombinateParams);
    }
    if (InBlock(index, kArpSeqBlock, kArpSeqParams))
        return mArpSeq.GetParameterValue(index - kArpSeqBlock);
    if (InBlock(index, kFxBlock, kFxParams))
        return mFx.GetParameterValue(index - kFxBlock);
    if (InBlock(index, kFunctionBlock, 2 * kFunctionModules * kFunctionParams))
    {
        // Passing true lets a shared function 4 be read from voice 0. Without a usable voice the
        // result is null and the value reads as 0.
        dsp::Module* module = FunctionModuleFor(index - kFunctionBlock, true);
        // The remainder needs no split into unsynced and synced halves, because each half is a
        // whole number of kFunctionParams long.
        return module != nullptr ? module->GetParameterValue((index - kFunctionBlock) % kFunctionParams) : 0.0f;
    }
    if (InBlock(index, kGeneratorBlock, 4 * kGeneratorParams))
    {
        const uint32_t p = index - kGeneratorBlock;
        return LineGenerator(p / kGeneratorParams).GetParameterValue(p % kGeneratorParams);
    }
    if (index == kDacBypass)
        return mDac[0].GetParameterValue(0);
    if (InBlock(index, kNoiseBlock, kNoiseParams))
        return DisplayNoise().GetParameterValue(index - kNoiseBlock);
    return 0.0f;
}

// Text is only appended. An index outside the tested ranges, or a function parameter while the
// matrix follows no voice, leaves the buffer as it was.
void Lumo::GetParameterName(uint32_t index, dsp::ParamNameBuffer& buffer)
{
    if (index < kOwnCount)
        buffer.Append(mParams[index].Name());
    else if (InBlock(index, kFirstDisplay, kNumDisplays + kNumFeedbacks))
        buffer.Append(kDataParameterNames[index - kFirstDisplay]);
    else if (InBlock(index, kMatrixBlock, kMatrixCount))
        mMatrix.GetParameterName(index - kMatrixBlock, buffer);
    else if (InBlock(index, kLfoBlock, 2 * kLfoParams))
        mLfo[(index - kLfoBlock) / kLfoParams]->GetParameterName((index - kLfoBlock) % kLfoParams, buffer);
    else if (InBlock(index, kSampleAndHoldBlock, kSampleAndHoldParams))
        mSampleAndHold->GetParameterName(index - kSampleAndHoldBlock, buffer);
    else if (InBlock(index, kCombinateBlock, 3 * kCombinateParams))
        mCombinate[(index - kCombinateBlock) / kCombinateParams]->GetParameterName(
            (index - kCombinateBlock) % kCombinateParams, buffer);
    else if (InBlock(index, kArpSeqBlock, kArpSeqParams))
        mArpSeq.GetParameterName(index - kArpSeqBlock, buffer);
    else if (InBlock(index, kFxBlock, kFxParams))
        mFx.GetParameterName(index - kFxBlock, buffer);
    else if (InBlock(index, kFunctionBlock, 2 * kFunctionModules * kFunctionParams))
    {
        if (dsp::Module* module = FunctionModuleFor(index - kFunctionBlock, false))
            module->GetParameterName((index - kFunctionBlock) % kFunctionParams, buffer);
    }
    else if (InBlock(index, kGeneratorBlock, 4 * kGeneratorParams))
        LineGenerator((index - kGeneratorBlock) / kGeneratorParams)
            .GetParameterName((index - kGeneratorBlock) % kGeneratorParams, buffer);
    else if (index == kDacBypass)
        mDac[0].GetParameterName(0, buffer);
    else if (InBlock(index, kNoiseBlock, kNoiseParams))
        DisplayNoise().GetParameterName(index - kNoiseBlock, buffer);
}

// Returns a pointer into the owning part, or null for data parameters and unclaimed indexes. For
// function and noise parameters it points into the voice followed at the time of the call, so a
// later call may return another address.
const dsp::ModuleParam* Lumo::FindParam(uint32_t index)
{
    // For envelope feedback this is the stored parameter, not the live figure that GetOwnParameter
    // computes.
    if (index < kOwnCount)
        return &mParams[index];
    if (InBlock(index, kMatrixBlock, kMatrixCount))
        return mMatrix.FindParam(index - kMatrixBlock);
    if (InBlock(index, kLfoBlock, 2 * kLfoParams))
        return mLfo[(index - kLfoBlock) / kLfoParams]->FindParam((index - kLfoBlock) % kLfoParams);
    if (InBlock(index, kSampleAndHoldBlock, kSampleAndHoldParams))
        return mSampleAndHold->FindParam(index - kSampleAndHoldBlock);
    if (InBlock(index, kCombinateBlock, 3 * kCombinateParams))
        return mCombinate[(index - kCombinateBlock) / kCombinateParams]->FindParam((index - kCombinateBlock) %
                                                                                   kCombinateParams);
    if (InBlock(index, kArpSeqBlock, kArpSeqParams))
        return mArpSeq.FindParam(index - kArpSeqBlock);
    if (InBlock(index, kFxBlock, kFxParams))
        return mFx.FindParam(index - kFxBlock);
    if (InBlock(index, kFunctionBlock, 2 * kFunctionModules * kFunctionParams))
    {
        // With false, the redirect to voice 0 is left out and the followed voice's module is used;
        // settings are written to every voice, so its copy serves.
        dsp::Module* module = FunctionModuleFor(index - kFunctionBlock, false);
        return module != nullptr ? module->FindParam((index - kFunctionBlock) % kFunctionParams) : nullptr;
    }
    if (InBlock(index, kGeneratorBlock, 4 * kGeneratorParams))
        return LineGenerator((index - kGeneratorBlock) / kGeneratorParams)
            .FindParam((index - kGeneratorBlock) % kGeneratorParams);
    if (index == kDacBypass)
        return mDac[0].FindParam(0);
    if (InBlock(index, kNoiseBlock, kNoiseParams))
        return DisplayNoise().FindParam(index - kNoiseBlock);
    return nullptr;
}

dsp::NoiseGenerator& Lumo::DisplayNoise()
{
    const int32_t v = mMatrix.CurrentVoice();
    // Voice 0 stands in when the matrix follows no voice (-1) or an index out of range, so a
    // reference can be returned without a null case. This relies on voice 0 existing.
    return *VoiceModulators(v >= 0 && v < mSynth.VoiceCount() ? uint32_t(v) : 0u).noise;
}

Processor::PhaseDistortionGenerator& Lumo::LineGenerator(uint32_t g)
{
    return mSynth.lines[g / 2]->Generator(int(g % 2));
}

// The function module behind offset p of the function blocks, from the display voice; the
// function-4 modules of a line in shared mode are read from voice 0, which carries them.
dsp::Module* Lumo::FunctionModuleFor(uint32_t p, bool forValue)
{
    const bool synced = p >= kFunctionModules * kFunctionParams;
    // The remainder drops the synced half first, so q names the same function in both halves.
    const uint32_t q = (p % (kFunctionModules * kFunctionParams)) / kFunctionParams;
    int32_t voice = mMatrix.CurrentVoice();
    // Modules 6 and 7 are function 4 of the first and second line, and a mode value of exactly 0
    // means shared. Their values can then be read even while no voice is followed.
    if (forValue && ((q == 6 && Normalized(kFirstLineParameter + Line::kFunction4MonoPoly) == 0.0f) ||
                     (q == 7 && Normalized(kFirstLineParameter + kLineParameterCount + Line::kFunction4MonoPoly) == 0.0f)))
        voice = 0;
    if (voice < 0 || voice >= mSynth.VoiceCount())
        return nullptr;
    return static_cast<::Corvane::Lumo::LumoVoice*>(mSynth.VoiceAt(voice))->GetFunctionGenerator(synced, int(q));
}

bool Lumo::SetOwnParameter(uint32_t index, float normalized)
{
    dsp::ModuleParam& p = mParams[index];
    // Must be read before SetNormalized overwrites it, since ApplyOwnParameter is given both the
    // new and the previous value.
    const float oldPlain = p.GetValue();
    p.SetNormalized(normalized);
    ApplyOwnParameter(index, normalized, oldPlain);
    // The value is already stored and applied when this reports false, which happens only for
    // kArpModeInternal above 5. The cast truncates, so 5.9 passes and 6.0 does not.
    return index != kArpModeInternal || static_cast<int>(Plain(index)) <= 5;
}

float Lumo::GetOwnParameter(uint32_t index)
{
    // For an index below kFirstLineParameter this wraps to a meaningless number, which goes unused
    // because the next condition tests the index first.
    const uint32_t offset = (index - kFirstLineParameter) % kLineParameterCount;
    if (index < kFirstLineParameter || index >= kMtsHasMaster || offset < Line::kFeedbackCurrentPhase ||
        offset >= Line::kEndStage)
        return mParams[index].GetNormalizedValue();

    // Envelope feedback, computed on every read from the display voice.
    const uint32_t line = (index - kFirstLineParameter) / kLineParameterCount;
    const uint32_t kind = (offset - Line::kFeedbackCurrentPhase) % 4;
    // Envelopes are numbered with the two lines interleaved: kind 2 of the second line (line = 1)
    // is envelope 5.
    const int envelope = int(2 * kind + line);
    // Stage -1 means idle and stays in place when no voice is followed, so both kinds of feedback
    // then give their resting value.
    int stage = -1;
    float position = 0.0f;
    const int32_t voice = mMatrix.CurrentVoice();
    if (voice >= 0 && voice < mSynth.VoiceCount())
        mSynth.GetEnvelopeFeedback(voice, envelope, stage, position);
    if (offset >= Line::kFeedbackPhasePosition)
        return stage < 0 ? 0.0f : position;
    // Plain value 1 is reserved for idle, so running stages start at 2: stage 0 gives 2 and stage
    // 3 gives 5.
    const float plain = stage < 0 ? 1.0f : float(stage + 2);
    return mParams[index].ToNormalized(plain);
}

// After a matrix amount into an LFO's amplitude row: the LFO's "Amp" becomes clamp(1 - S, 0, 1),
// S the row's summed effective amounts, so routed modulation replaces the LFO's own level.
void Lumo::ApplyMatrixAmountRule(uint32_t matrixIndex)
{
    // Amounts lie row by row, kSources to a destination: index 26 * kSources + 3 is source 3 into
    // row 26, the first LFO's.
    const uint32_t d = matrixIndex / kSources;
    for (uint32_t k = 0; k < 2; ++k)
    {
        if (d != kLfoAmpDestinations[k])
            continue;
        // The whole row is summed afresh on each write, so taking an amount away raises the level
        // again without any remembered total.
        float sum = 0.0f;
        for (uint32_t s = 0; s < kSources; ++s)
            sum += mMatrix.Effective(d, s);
        // Clamp without branches: S = 0.25 gives (0.75 + 0.75) / 2 = 0.75, S = 1.5 gives (-0.5 +
        // 0.5) / 2 = 0, and S = -0.5 gives (0.5 + 1.5) / 2 = 1.
        const float amp = ((1.0f - std::fabs(sum)) + std::fabs(1.0f - sum)) * 0.5f;
        mLfo[k]->SetParameterValue(dsp::LFO::kAmp, amp);
    }
}

} // namespace Corvane::Processor
