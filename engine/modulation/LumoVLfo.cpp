/*
 * Adds a cycle limit to the LFO: ResetState starts the count, and Generate watches the base's
 * cycle numbers and, once the limit is reached, writes zeros until mRunning is set again.
 */
#include "engine/modulation/LumoVLfo.h"

#include <algorithm>

namespace Corvane::Processor {

LumoVLfo::LumoVLfo(std::string name) : dsp::LFO(std::move(name), 0)
{
    // Declared once, shared by every voice's LFOs.
    static const dsp::ModuleParam retrigCount("RetrigCount", 9, 1.0f, 1.0f);
    AddParameter(retrigCount.SharedCopy());
    mChanged[kRetrigCount] = 1;
    mAnyChanged = true;
    UnitModule::SetParameterValue(kRetrigCount, 1.0f);
}

void LumoVLfo::ResetState()
{
    dsp::LFO::ResetState();
    mRunning = true;
    if (mParams.size() > kRetrigCount && mParams[kRetrigCount].GetNormalizedValue() != 1.0f)
        mCounting = true;
}

bool LumoVLfo::Generate(const dsp::ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const float limit = mParams[kRetrigCount].GetNormalizedValue();
    for (uint32_t j = 0; j < n && mCounting; ++j)
    {
        const float c = mCycleBuffer[j];
        // Both sides are compared in normalized form. With a count of 3, a cycle number of 3 stops
        // the LFO, and the whole block is silenced, including the samples before that point.
        if (c > 0.0f && c < 9.0f && mParams[kRetrigCount].ToNormalized(c) >= limit)
            mRunning = mCounting = false;
    }
    if (mRunning)
        return dsp::LFO::Generate(args);
    if (args.mNumOutputs >= 1 && args.mOutputs != nullptr && args.mOutputs[0] != nullptr)
        std::fill(args.mOutputs[0], args.mOutputs[0] + n, 0.0f);
    return true;
}

} // namespace Corvane::Processor
