#pragma once
// Presents a module with fewer inputs and outputs than it has: the wrapped module receives the
// first Inputs entries of the caller's inputs and the caller's first Outputs outputs followed
// by empty entries up to its own output count. Audio thread only after construction.

#include "engine/framework/Module.h"
#include "processorsdk/tools/ProcessArgs.h"

#include <cstdint>
#include <utility>

namespace Corvane::engine {

template <typename Wrapped, uint32_t Inputs, uint32_t Outputs>
class IOSubset : public Wrapped
{
public:
    template <typename... Args>
    explicit IOSubset(Args&&... args)
        : Wrapped(std::forward<Args>(args)...)
        , mWrappedOutputs(Wrapped::mNumOutputs)
    {
        this->mNumInputs = Inputs;
        this->mNumOutputs = Outputs;
    }

    bool PreProcess(const dsp::ProcessArgs& args) override
    {
        float* outputs[kMaxOutputs];
        const dsp::ProcessArgs adapted = Adapt(args, outputs);
        return Wrapped::PreProcess(adapted);
    }

    void Process(const dsp::ProcessArgs& args) override
    {
        float* outputs[kMaxOutputs];
        const dsp::ProcessArgs adapted = Adapt(args, outputs);
        Wrapped::Process(adapted);
    }

private:
    static constexpr uint32_t kMaxOutputs = 16;

    dsp::ProcessArgs Adapt(const dsp::ProcessArgs& args, float** outputs) const
    {
        dsp::ProcessArgs adapted = args;
        adapted.mNumInputs = args.mNumInputs < Inputs ? args.mNumInputs : Inputs;
        for (uint32_t i = 0; i < kMaxOutputs; ++i)
            outputs[i] = (i < Outputs && i < args.mNumOutputs && args.mOutputs) ? args.mOutputs[i] : nullptr;
        adapted.mOutputs = outputs;
        adapted.mNumOutputs = mWrappedOutputs;
        return adapted;
    }

    uint32_t mWrappedOutputs;
};

} // namespace Corvane::engine
