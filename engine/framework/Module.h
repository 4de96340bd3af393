#pragma once
// Base of every engine component: a name, audio input and output counts, a flat parameter
// index space and the life cycle Configure -> Initialize -> (PreProcess, Process)* per block.
//
// Threads: modules are used from one thread at a time: construction on the thread that creates
// the engine, everything else on the audio thread (set-up calls while processing is stopped).
// Nothing here locks, and nothing allocates after construction and Configure.

#include <cstdint>
#include <string>

#include "processorsdk/tools/ParamNameBuffer.h"
#include "processorsdk/tools/ProcessArgs.h"

namespace Corvane::dsp {

struct ModuleParam;

class Module
{
public:
    Module(std::string name, uint32_t numInputs, uint32_t numOutputs);
    virtual ~Module() = default;

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    virtual void SetUpAndReset(uint32_t blockLength, float sampleRate);
    virtual void Reset() {}
    virtual void ResetWithFlag(bool flag);
    virtual bool SetParameterValue(uint32_t index, float normalized) = 0;
    virtual float GetParameterValue(uint32_t index) = 0;
    virtual void GetParameterName(uint32_t index, ParamNameBuffer& buffer) = 0;
    // The declaration (kind, steps, mapping) of parameter index, which describes the parameter
    // to the plug-in; null when the module has no such parameter or keeps it undeclared.
    virtual const ModuleParam* FindParam(uint32_t) { return nullptr; }
    virtual void Configure(uint32_t blockLength, float sampleRate) = 0;
    virtual void Initialize(bool reset) = 0;
    virtual bool PreProcess(const ProcessArgs& args) = 0;
    virtual void SetAllChanged(bool flag) {}
    virtual void Process(const ProcessArgs& args) = 0;

    const std::string& GetName() const { return mName; }

    std::string mName;
    uint32_t mNumInputs;
    uint32_t mNumOutputs;
    // True after construction, SetUpAndReset and ResetWithFlag: the next block applies every
    // setting afresh. Whoever runs the module clears it after that block's Process.
    bool mModuleChanged = true;
};

// Runs one block as every owner does: PreProcess; when it agrees and the record's channel
// counts fit the module, Process, then clear the module flag and the parameter flags.
// Returns whether Process ran.
bool RunModule(Module& module, const ProcessArgs& args);

// RunModule for a complete object of type M (not a base of the module's own type): the same
// calls, bound where it runs instead of through the module's virtual table, so that the
// module's set-up and change flags can be inlined into the caller.
template <class M>
bool RunModuleOf(M& module, const ProcessArgs& args)
{
    if (!module.M::PreProcess(args))
        return false;
    if (args.mNumInputs > module.mNumInputs || args.mNumOutputs > module.mNumOutputs)
        return false;
    module.M::Process(args);
    module.mModuleChanged = false;
    module.M::SetAllChanged(false);
    return true;
}

} // namespace Corvane::dsp
