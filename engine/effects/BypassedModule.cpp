/*
 * Passes two channels through unchanged, skipping one without an input or output.
 */
#include "engine/effects/BypassedModule.h"

#include <cstring>

namespace Corvane::dsp {

BypassedModule::BypassedModule(const std::string& name)
    : EffectUnit(name, 2, 2, std::vector<std::string>{"Dummy"})
{
}

void BypassedModule::Process(const ProcessArgs& args)
{
    // A channel sharing one buffer already holds its result, and memcpy does not allow overlap.
    for (uint32_t c = 0; c < 2; ++c)
        if (HasInput(args, c) && HasOutput(args, c) && args.mInputs[c] != args.mOutputs[c])
            std::memcpy(args.mOutputs[c], args.mInputs[c], args.mNumSamples * sizeof(float));
}

} // namespace Corvane::dsp
