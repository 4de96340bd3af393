#pragma once
// Common frame of the dynamics processors. It owns two attack/release smoothers whose roles the
// derived class decides, the parameter "ConfOnlyComputeGain" at index 0 (the derived class's
// parameters follow from 1), and connections that forward changed parameters to smoother
// setters. Per block it runs the derived class's hooks in a fixed order and, unless only the
// gain is wanted, turns the gain signal the derived class wrote into audio.
// Construction on the set-up thread; everything else on the audio thread.

#include "engine/effects/EffectContainer.h"
#include "engine/effects/SmootherAR.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::dsp {

template <typename Smoother0 = DynamicsTools::SmootherAR, typename Smoother1 = DynamicsTools::SmootherAR>
class DynamicsModuleInterface : public EffectContainer<>, public DynamicsTools
{
public:
    static constexpr uint32_t kConfOnlyComputeGain = 0;

    DynamicsModuleInterface(const std::string& name, uint32_t numInputs, uint32_t numOutputs,
                            std::vector<ModuleParam>&& params, uint32_t channels)
        : EffectContainer<>(name, numInputs, numOutputs)
        , mChannels(channels)
    {
        AddOwnParameter(SteppedParam("ConfOnlyComputeGain", 2, 0.0f, 1.0f));
        for (auto& p : params)
            AddOwnParameter(std::move(p));
    }

    void SetUpAndReset(uint32_t blockLength, float sampleRate) override
    {
        GetChildSetUp(blockLength, sampleRate);
        mSmoother0.ClearStates();
        mSmoother1.ClearStates();
        Configure(blockLength, sampleRate);
        Initialize(true);
        mModuleChanged = true;
        MarkAllOwnChanged();
    }

    void Reset() override { OnReset(); }

    void ResetWithFlag(bool flag) override
    {
        mSmoother0.ClearStates();
        mSmoother1.ClearStates();
        Initialize(flag);
        mModuleChanged = true;
        if (flag)
            MarkAllOwnChanged();
    }

    void Configure(uint32_t blockLength, float sampleRate) override { ConfigureDynamics(blockLength, sampleRate); }
    void Initialize(bool flag) override { InitializeDynamics(flag); }

    bool PreProcess(const ProcessArgs& args) override
    {
        const bool result = PreProcessDynamics(args);
        if (OwnChanged(kConfOnlyComputeGain))
            mOnlyComputeGain = OwnNorm(kConfOnlyComputeGain) > 0.5f;
        for (const Connection& c : mConnections)
            if (OwnChanged(c.mParameter))
                (c.mSmoother->*c.mSetter)(OwnPlain(c.mParameter), *c.mOther);
        return result;
    }

    void Process(const ProcessArgs& args) override
    {
        ProcessDynamics(args);
        if (!mOnlyComputeGain)
            for (uint32_t c = 0; c < mChannels; ++c)
            {
                if (!HasInput(args, c) || !HasOutput(args, c))
                    continue;
                const float* in = args.mInputs[c];
                float* out = args.mOutputs[c];
                for (uint32_t i = 0; i < args.mNumSamples; ++i)
                    out[i] *= in[i];
            }
        PostProcessDynamics(args);
    }

    virtual void ConfigureDynamics(uint32_t blockLength, float sampleRate) = 0;
    virtual void InitializeDynamics(bool flag) = 0;
    virtual bool PreProcessDynamics(const ProcessArgs& args) = 0;
    virtual void ProcessDynamics(const ProcessArgs& args) = 0;
    virtual void PostProcessDynamics(const ProcessArgs&) {}

    using Setter = void (SmootherAR::*)(float, float);

    // From then on, every block in which the parameter changed calls smoother.setter(plain
    // value, *other). Construction only.
    void ConnectParameter(uint32_t parameter, SmootherAR& smoother, Setter setter, const float& other)
    {
        mConnections.push_back(Connection{parameter, &smoother, setter, &other});
    }

    bool OnlyComputeGain() const { return mOnlyComputeGain; }

protected:
    struct Connection
    {
        uint32_t mParameter;
        SmootherAR* mSmoother;
        Setter mSetter;
        const float* mOther;
    };

    Smoother0 mSmoother0;
    Smoother1 mSmoother1;
    uint32_t mChannels;
    std::vector<Connection> mConnections;
    bool mOnlyComputeGain = false;
};

} // namespace Corvane::dsp
