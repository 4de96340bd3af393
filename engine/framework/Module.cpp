/*
 * Drives a module's life cycle: both set-up paths end by raising the module flag, and only a block
 * that ran clears it.
 */
#include "engine/framework/Module.h"

#include <utility>

namespace Corvane::dsp {

Module::Module(std::string name, uint32_t numInputs, uint32_t numOutputs)
    : mName(std::move(name)), mNumInputs(numInputs), mNumOutputs(numOutputs)
{
}

void Module::SetUpAndReset(uint32_t blockLength, float sampleRate)
{
    Configure(blockLength, sampleRate);
    Initialize(true);
    mModuleChanged = true;
}

void Module::ResetWithFlag(bool flag)
{
    Initialize(flag);
    mModuleChanged = true;
}

bool RunModule(Module& module, const ProcessArgs& args)
{
    if (!module.PreProcess(args))
        return false;
    // PreProcess has already run by now; refusing here skips the clearing below, so raised flags
    // stay for a later block.
    if (args.mNumInputs > module.mNumInputs || args.mNumOutputs > module.mNumOutputs)
        return false;
    module.Process(args);
    module.mModuleChanged = false;
    module.SetAllChanged(false);
    return true;
}

} // namespace Corvane::dsp
