#pragma once
// A container that holds one ready-built instance of each of its module types and runs one of
// them, the active type. Around that choice: a type selector that switches at once or with a
// 25 ms fade-out/fade-in, and a bypass that passes the dry input or silence, at once or with a
// 50 ms crossfade. Switching types never creates or destroys anything.
//
// Inputs: every type receives the first min(its input count, Shared) inputs; a type with more
// inputs receives the rest from a block of its own placed after the shared ones, blocks
// assigned in type order.
// Construction and set-up on the set-up thread; everything else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/EffectContainer.h"
#include "engine/effects/SilentRest.h"
#include "engine/effects/SmootherSetUp.h"
#include "engine/framework/SmootherSRL.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace Corvane::engine {

template <uint32_t Shared, uint32_t Outputs, typename... Types>
class ModuleVariant : public dsp::EffectContainer<Types...>
{
public:
    using Base = dsp::EffectContainer<Types...>;
    static constexpr uint32_t kNumTypes = sizeof...(Types);
    static constexpr uint32_t kMaxTypeInputs = 16;

    // Own parameters, in this order after the types' parameter blocks.
    enum Own : uint32_t
    {
        kModuleType,
        kBypass,
        kCopyOnBypass,
        kCrossfadeOnBypass,
        kFadeOnModuleChange,
        kNumVariantOwn
    };

    template <typename... Args>
    ModuleVariant(const std::string& name, Args&&... typeArgs)
        : Base(name, 0, Outputs, std::in_place, std::forward<Args>(typeArgs)...)
    {
        uint32_t next = Shared;
        uint32_t k = 0;
        this->ForEachChild([&](auto& module) {
            const uint32_t n = module.mNumInputs < kMaxTypeInputs ? module.mNumInputs : kMaxTypeInputs;
            mTypeInputs[k] = n;
            for (uint32_t i = 0; i < n; ++i)
                mRoute[k][i] = i < Shared ? i : next++;
            ++k;
        });
        this->mNumInputs = next;
        this->AddOwnParameter(dsp::SteppedParam("ModuleType", kNumTypes, 0.0f, 1.0f));
        this->AddOwnParameter(dsp::SteppedParam("Bypass", 2, 0.0f, 1.0f));
        this->AddOwnParameter(dsp::SteppedParam("CopyOnBypass", 2, 0.0f, 1.0f));
        this->AddOwnParameter(dsp::SteppedParam("CrossfadeOnBypass", 2, 0.0f, 1.0f));
        this->AddOwnParameter(dsp::SteppedParam("FadeOnModuleChange", 2, 0.0f, 1.0f));
        mBypassRamp.mTime = 0.05f;
        mChangeRamp.mTime = 0.025f;
        mBypassRamp.SetValue(0.0f);
        mChangeRamp.SetValue(1.0f);
        this->SetParameterValue(this->OwnIndex(kCopyOnBypass), 1.0f);
        this->SetParameterValue(this->OwnIndex(kCrossfadeOnBypass), 1.0f);
    }

    void ResetWithFlag(bool flag) override
    {
        ResolveActiveType();
        ResetTable()[mActive](*this, flag);
        Initialize(flag);
        this->mModuleChanged = true;
        if (flag)
            this->MarkAllOwnChanged();
    }

    void Configure(uint32_t blockLength, float sampleRate) override
    {
        dsp::SmootherSetUp::SRL(mBypassRamp, 0.05f, sampleRate, 1.0f);
        dsp::SmootherSetUp::SRL(mChangeRamp, 0.025f, sampleRate, 1.0f);
        mBypassRamp.SetValue(0.0f);
        mChangeRamp.SetValue(1.0f);
        mActive = SelectedType();
        mBlockLength = blockLength;
        mPadded = dsp::AlignedBuffer::Padded(blockLength);
        mScratch.Resize(2 * std::size_t(mPadded));
        NoteQuiet();
    }

    void Initialize(bool) override
    {
        mBypassRamp.SetValue(On(kCrossfadeOnBypass) && !On(kBypass) ? 1.0f : 0.0f);
        mChangeRamp.SetValue(1.0f);
        mActive = SelectedType();
        NoteQuiet();
    }

    bool PreProcess(const dsp::ProcessArgs&) override
    {
        // No own setting changed since the last block: only the quiet state is looked at again.
        if (!this->mAnyChanged)
        {
            NoteQuiet();
            return true;
        }
        if (this->OwnChanged(kFadeOnModuleChange) && !On(kFadeOnModuleChange))
        {
            mChangeRamp.SetValue(1.0f);
            mActive = SelectedType();
        }
        const bool bypassChanged = this->OwnChanged(kBypass);
        if (this->OwnChanged(kModuleType) || (bypassChanged && !On(kBypass)))
        {
            const uint32_t previous = mActive;
            const uint32_t selected = SelectedType();
            if (this->OwnChanged(kModuleType) && selected != previous)
            {
                if (On(kFadeOnModuleChange))
                    mChangeRamp.SetTarget(0.0f);
                else
                {
                    mActive = selected;
                    mChangeRamp.SetTarget(1.0f);
                }
            }
            if (!this->JustReset() || selected != previous)
                ResetTable()[selected](*this, false);
        }
        if (On(kCrossfadeOnBypass) && bypassChanged)
            mBypassRamp.SetTarget(On(kBypass) ? 0.0f : 1.0f);
        else if (this->OwnChanged(kCrossfadeOnBypass) && !On(kCrossfadeOnBypass))
            mBypassRamp.SetValue(0.0f);
        if (bypassChanged && this->OwnNorm(kBypass) > 0.5f)
            OnBypassTurnedOn();
        NoteQuiet();
        return true;
    }

    void Process(const dsp::ProcessArgs& args) override
    {
        // Nothing changed and nothing moves: the selected type runs, as the general block would
        // run it, and only whether it processed is looked at again.
        if (RunsOnly(mActive) && args.mNumInputs >= this->mNumInputs)
        {
            RunActiveOnly(args);
            return;
        }
        RunBlock(args);
        NoteQuiet();
    }

    // The block of a slot that only runs its active type (RunsOnly) without the set-up and the
    // checks around it, which would change nothing: what RunModule does with it, a record that
    // does not fit the slot running nothing. False leaves the block to RunModule.
    bool RunSteady(const dsp::ProcessArgs& args)
    {
        if (!RunsOnly(mActive))
            return false;
        if (args.mNumInputs == this->mNumInputs && args.mNumOutputs <= this->mNumOutputs)
            RunActiveOnly(args);
        return true;
    }

    // RunSteady for a slot known to run type I: the same block without the table's call.
    template <size_t I>
    bool RunSteadyType(const dsp::ProcessArgs& args)
    {
        if (!RunsOnly(I))
            return false;
        if (args.mNumInputs == this->mNumInputs && args.mNumOutputs <= this->mNumOutputs)
        {
            mLastRunProcessed = RunType<I>(*this, args);
            mQuiet = mLastRunProcessed ? mActive : kNotQuiet;
        }
        return true;
    }

    uint32_t ActiveType() const { return mActive; }
    // The type the next run uses: the stored type, or the selected one when no fade is on.
    uint32_t ResolveActiveType()
    {
        const uint32_t t = SelectedType();
        if (t != mActive && !On(kFadeOnModuleChange))
        {
            mActive = t;
            NoteQuiet();
        }
        return mActive;
    }
    // Whether the next run would only copy its input to its output and change nothing else: no
    // setting waits to be applied, neither ramp moves, and either the slot is bypassed with its
    // input copied or the active type, which is also the selected one, is passThroughType.
    // Everything but the change flags is as the last set-up, PreProcess, Process or type switch
    // left it (nothing else changes it), so that part of the answer is kept from then.
    bool PassesInputThrough(uint32_t passThroughType)
    {
        if (this->mModuleChanged || this->mAnyChanged)
            return false;
        return mQuiet == kCopiesInput || mQuiet == passThroughType;
    }
    // Whether the next run only runs the active type, type, as the last run did: no setting
    // waits to be applied, neither ramp moves, the slot is not bypassed.
    bool RunsOnly(uint32_t type) const { return !this->mModuleChanged && !this->mAnyChanged && mQuiet == type; }
    // Whether the next run, given silence, would give silence and change nothing but the active
    // type's free-running clocks: the slot runs only its active type (RunsOnly) and that type has
    // settled (a type that cannot tell never has). AdvanceRestingClocks moves those clocks over
    // the runs left out.
    bool RestsInSilence() { return RunsOnly(mActive) && RestTable()[mActive](*this); }
    void AdvanceRestingClocks(const dsp::ProcessArgs& context) { ClockTable()[mActive](*this, context); }
    float BypassRamp() const { return mBypassRamp.mCurrent; }
    float ChangeRamp() const { return mChangeRamp.mCurrent; }
    // Whether the last run of the active module ran its Process.
    bool LastRunProcessed() const { return mLastRunProcessed; }

protected:
    // Called from PreProcess in the block in which "Bypass" is turned on.
    virtual void OnBypassTurnedOn() {}

    bool On(uint32_t own) { return this->OwnPlain(own) > 0.5f; }
    uint32_t SelectedType()
    {
        const uint32_t t = uint32_t(this->OwnPlain(kModuleType));
        return t < kNumTypes ? t : kNumTypes - 1;
    }

private:
    static constexpr uint32_t kCopiesInput = kNumTypes, kNotQuiet = kNumTypes + 1;

    // PassesInputThrough's answer without the change flags: kCopiesInput for a bypass copying its
    // input, the active type when it is also the selected one and its last run processed,
    // kNotQuiet while a ramp moves or otherwise.
    void NoteQuiet()
    {
        if (!dsp::SmootherSetUp::AtRest(mBypassRamp) || !dsp::SmootherSetUp::AtRest(mChangeRamp))
            mQuiet = kNotQuiet;
        else if (On(kBypass))
            mQuiet = On(kCopyOnBypass) ? kCopiesInput : kNotQuiet;
        else
            mQuiet = mActive == SelectedType() && mLastRunProcessed ? mActive : kNotQuiet;
    }

    // One block: the active type, the bypass's copy or silence, and the ramps between them.
    void RunActiveOnly(const dsp::ProcessArgs& args)
    {
        mLastRunProcessed = RunTable()[mActive](*this, args);
        mQuiet = mLastRunProcessed ? mActive : kNotQuiet;
    }

    void RunBlock(const dsp::ProcessArgs& args)
    {
        if (args.mNumInputs < this->mNumInputs)
            return;
        const bool moving = !dsp::SmootherSetUp::AtRest(mBypassRamp);
        if (On(kCrossfadeOnBypass) && moving)
        {
            ResolveActiveType();
            RunActive(args);
        }
        if (!moving && !On(kBypass))
        {
            ResolveActiveType();
            RunActive(args);
            return;
        }
        const uint32_t n = args.mNumSamples;
        float* ramp = mScratch.Block(0, mPadded);
        if (moving)
            mBypassRamp.FillRamp(ramp, n);
        for (uint32_t c = 0; c < 2; ++c)
        {
            const float* in = args.mInputs[c];
            float* out = args.mOutputs[c];
            if (On(kCopyOnBypass))
            {
                if (moving)
                    for (uint32_t i = 0; i < n; ++i)
                        out[i] = in[i] + (out[i] - in[i]) * ramp[i];
                else if (in != out)
                    std::memcpy(out, in, n * sizeof(float));
            }
            else if (moving)
                for (uint32_t i = 0; i < n; ++i)
                    out[i] *= ramp[i];
            else
                std::memset(out, 0, n * sizeof(float));
        }
    }

    using Resetter = void (*)(ModuleVariant&, bool);
    using Runner = bool (*)(ModuleVariant&, const dsp::ProcessArgs&);

    template <size_t I>
    static void ResetType(ModuleVariant& self, bool flag)
    {
        std::get<I>(self.mChildren).ResetWithFlag(flag);
    }

    template <size_t I>
    static bool RunType(ModuleVariant& self, const dsp::ProcessArgs& args)
    {
        auto& module = std::get<I>(self.mChildren);
        float* inputs[kMaxTypeInputs];
        const uint32_t count = self.mTypeInputs[I];
        for (uint32_t i = 0; i < count; ++i)
            inputs[i] = self.mRoute[I][i] < args.mNumInputs ? args.mInputs[self.mRoute[I][i]] : nullptr;
        dsp::ProcessArgs routed = args;
        routed.mInputs = inputs;
        routed.mNumInputs = count;
        return dsp::RunModuleOf(module, routed);
    }

    using Rester = bool (*)(ModuleVariant&);
    using Clocker = void (*)(ModuleVariant&, const dsp::ProcessArgs&);

    template <size_t I>
    static bool RestType(ModuleVariant& self)
    {
        return dsp::RestsInSilence(std::get<I>(self.mChildren));
    }
    template <size_t I>
    static void ClockType(ModuleVariant& self, const dsp::ProcessArgs& context)
    {
        dsp::AdvanceRestingClocks(std::get<I>(self.mChildren), context);
    }
    template <size_t... I>
    static constexpr std::array<Rester, kNumTypes> MakeRestTable(std::index_sequence<I...>)
    {
        return {&RestType<I>...};
    }
    template <size_t... I>
    static constexpr std::array<Clocker, kNumTypes> MakeClockTable(std::index_sequence<I...>)
    {
        return {&ClockType<I>...};
    }
    static const std::array<Rester, kNumTypes>& RestTable()
    {
        static constexpr auto table = MakeRestTable(std::index_sequence_for<Types...>{});
        return table;
    }
    static const std::array<Clocker, kNumTypes>& ClockTable()
    {
        static constexpr auto table = MakeClockTable(std::index_sequence_for<Types...>{});
        return table;
    }

    template <size_t... I>
    static constexpr std::array<Resetter, kNumTypes> MakeResetTable(std::index_sequence<I...>)
    {
        return {&ResetType<I>...};
    }
    template <size_t... I>
    static constexpr std::array<Runner, kNumTypes> MakeRunTable(std::index_sequence<I...>)
    {
        return {&RunType<I>...};
    }
    static const std::array<Resetter, kNumTypes>& ResetTable()
    {
        static constexpr auto table = MakeResetTable(std::index_sequence_for<Types...>{});
        return table;
    }
    static const std::array<Runner, kNumTypes>& RunTable()
    {
        static constexpr auto table = MakeRunTable(std::index_sequence_for<Types...>{});
        return table;
    }

    void RunActive(const dsp::ProcessArgs& args)
    {
        mLastRunProcessed = RunTable()[mActive](*this, args);
        if (On(kFadeOnModuleChange) && !dsp::SmootherSetUp::AtRest(mChangeRamp))
        {
            const uint32_t n = args.mNumSamples;
            float* ramp = mScratch.Block(1, mPadded);
            mChangeRamp.FillRamp(ramp, n);
            for (uint32_t c = 0; c < 2; ++c)
            {
                float* out = args.mOutputs[c];
                for (uint32_t i = 0; i < n; ++i)
                    out[i] *= ramp[i];
            }
            if (dsp::SmootherSetUp::AtRest(mChangeRamp) && mChangeRamp.mCurrent == 0.0f)
            {
                mActive = SelectedType();
                mChangeRamp.SetTarget(1.0f);
            }
        }
    }

    uint32_t mQuiet = kNotQuiet; // next to the container's change flags
    uint32_t mActive = 0;
    dsp::SmootherSRL mBypassRamp, mChangeRamp;
    uint32_t mBlockLength = 0;
    uint32_t mPadded = 0;
    dsp::AlignedBuffer mScratch;
    uint32_t mTypeInputs[kNumTypes] = {};
    uint32_t mRoute[kNumTypes][kMaxTypeInputs] = {};
    bool mLastRunProcessed = false;
};

} // namespace Corvane::engine
