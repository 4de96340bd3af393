#pragma once
// Composite module: embeds one instance of each child module type, in template order, and adds
// parameters of its own, all in one index space: the first child's parameters from 0, the next
// child's after them, then the own parameters. An own parameter may be linked to further
// container indices, which receive its normalised value whenever it is set.
//
// Children must offer GetParameterCount() and the UnitModule-style parameter operations
// (SetParameterPlainValue, DeclareSteppedParameter). Threads: as dsp::Module.

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/framework/EngineLog.h"
#include "engine/framework/Module.h"
#include "engine/framework/ModuleParam.h"
#include "engine/framework/UnitModule.h"

namespace Corvane::dsp {

template <typename... Children>
class ModuleContainer : public Module
{
public:
    static constexpr size_t kNumChildren = sizeof...(Children);

    // Children constructed from their default constructors.
    ModuleContainer(std::string name, uint32_t numInputs, uint32_t numOutputs)
        : Module(std::move(name), numInputs, numOutputs)
    {
        ComputeChildOffsets();
    }

    // Each child constructed in place from its own argument (one argument per child).
    template <typename... ChildArgs, typename = std::enable_if_t<sizeof...(ChildArgs) == kNumChildren>>
    ModuleContainer(std::string name, uint32_t numInputs, uint32_t numOutputs, std::in_place_t, ChildArgs&&... childArgs)
        : Module(std::move(name), numInputs, numOutputs), mChildren(std::forward<ChildArgs>(childArgs)...)
    {
        ComputeChildOffsets();
    }

    void SetUpAndReset(uint32_t blockLength, float sampleRate) override
    {
        const auto childSetUp = GetChildSetUp(blockLength, sampleRate);
        ForEachChild([&](auto& child) { child.SetUpAndReset(childSetUp.first, childSetUp.second); });
        Configure(blockLength, sampleRate);
        Initialize(true);
        mModuleChanged = true;
        MarkAllOwnChanged();
    }

    void Reset() override
    {
        ForEachChild([](auto& child) { child.Reset(); });
        OnReset();
    }

    void ResetWithFlag(bool flag) override
    {
        ForEachChild([&](auto& child) { child.ResetWithFlag(flag); });
        Initialize(flag);
        mModuleChanged = true;
        if (flag)
            MarkAllOwnChanged();
    }

    bool SetParameterValue(uint32_t p, float x) override
    {
        if (p < mChildTotal) {
            VisitChildAt(p, [&](auto& child, uint32_t local) { child.SetParameterValue(local, x); });
            return true;
        }
        const uint32_t j = p - mChildTotal;
        if (j >= mOwnParams.size())
            return true;
        ApplyChangedRule(mOwnChanged[j], mAnyChanged, x, mOwnParams[j].GetNormalizedValue());
        mOwnParams[j].SetNormalized(x);
        ForwardToLinks(j, x);
        return true;
    }

    virtual bool SetParameterPlainValue(uint32_t p, float v)
    {
        if (p < mChildTotal) {
            VisitChildAt(p, [&](auto& child, uint32_t local) { child.SetParameterPlainValue(local, v); });
            return true;
        }
        const uint32_t j = p - mChildTotal;
        if (j >= mOwnParams.size())
            return true;
        ApplyChangedRule(mOwnChanged[j], mAnyChanged, v, mOwnParams[j].PeekPlainValue());
        mOwnParams[j].SetPlain(v);
        ForwardToLinks(j, mOwnParams[j].GetNormalizedValue());
        return true;
    }

    float GetParameterValue(uint32_t p) override
    {
        if (p < mChildTotal) {
            float value = 0.0f;
            VisitChildAt(p, [&](auto& child, uint32_t local) { value = child.GetParameterValue(local); });
            return value;
        }
        const uint32_t j = p - mChildTotal;
        return j < mOwnParams.size() ? mOwnParams[j].GetNormalizedValue() : 0.0f;
    }

    void GetParameterName(uint32_t p, ParamNameBuffer& buffer) override
    {
        const uint32_t j = p - mChildTotal;
        if (p >= mChildTotal && j >= mOwnParams.size()) {
            LogEngineError("ModuleContainer::GetParameterName: paramId " + std::to_string(p) + " out of bounds. " +
                           "Accessing " + std::to_string(j + 1) + " additional parameters but only " +
                           std::to_string(mOwnParams.size()) + " ModuleParam are initialized");
            return;
        }
        if (!mName.empty()) {
            buffer.Append(mName);
            buffer.AppendSeparator();
        }
        if (p < mChildTotal)
            VisitChildAt(p, [&](auto& child, uint32_t local) { child.GetParameterName(local, buffer); });
        else
            buffer.Append(mOwnParams[j].Name());
    }

    const ModuleParam* FindParam(uint32_t p) override
    {
        if (p < mChildTotal) {
            const ModuleParam* found = nullptr;
            VisitChildAt(p, [&](auto& child, uint32_t local) { found = child.FindParam(local); });
            return found;
        }
        const uint32_t j = p - mChildTotal;
        return j < mOwnParams.size() ? &mOwnParams[j] : nullptr;
    }

    // Applies to the container's own flags only; the children keep theirs.
    void SetAllChanged(bool flag) override
    {
        if (mAnyChanged || flag) {
            for (auto& f : mOwnChanged)
                f = flag ? 1 : 0;
            mAnyChanged = flag;
        }
    }

    virtual void OnReset() {}
    virtual std::pair<uint32_t, float> GetChildSetUp(uint32_t blockLength, float sampleRate)
    {
        return {blockLength, sampleRate};
    }

    uint32_t GetParameterCount() const { return mChildTotal + uint32_t(mOwnParams.size()); }
    uint32_t GetChildParameterTotal() const { return mChildTotal; }

    // Re-declares container parameter p (a child's or an own one) as stepped, marks it and the
    // container changed, and repeats for its linked parameters.
    void DeclareSteppedParameter(uint32_t p, uint32_t count, float first, float step)
    {
        RedeclareParameter(p, [&](ModuleParam& param) { param.DeclareStepped(count, first, step); },
                           [&](auto& child, uint32_t local) { child.DeclareSteppedParameter(local, count, first, step); });
    }

    // Re-declares container parameter p as a linear range 0.06..1 (the arpeggiator's gate).
    void DeclareGateRange(uint32_t p)
    {
        RedeclareParameter(
            p, [](ModuleParam& param) { param.DeclareMapped(MappingTools::PotardMappingType(1), false, 0.06f, 1.0f, 1.0f, 0.5f); },
            [](auto& child, uint32_t local) {
                child.mParams[local].DeclareMapped(MappingTools::PotardMappingType(1), false, 0.06f, 1.0f, 1.0f, 0.5f);
                child.mChanged[local] = 1;
                child.mAnyChanged = true;
                child.mModuleChanged = true;
            });
    }

    // Construction-time helpers for subclasses.
    uint32_t AddOwnParameter(ModuleParam param, std::vector<uint32_t> links = {})
    {
        mOwnParams.push_back(std::move(param));
        mLinks.push_back(std::move(links));
        mOwnChanged.push_back(0);
        return uint32_t(mOwnParams.size() - 1);
    }
    void LinkParameter(uint32_t ownIndex, uint32_t containerIndex) { mLinks[ownIndex].push_back(containerIndex); }

    template <size_t I>
    auto& Child()
    {
        return std::get<I>(mChildren);
    }

    template <typename F>
    void ForEachChild(F&& f)
    {
        std::apply([&](auto&... child) { (f(child), ...); }, mChildren);
    }

    std::tuple<Children...> mChildren;
    std::vector<ModuleParam> mOwnParams;
    std::vector<std::vector<uint32_t>> mLinks;
    std::vector<uint8_t> mOwnChanged;
    bool mAnyChanged = false;

protected:
    void MarkAllOwnChanged()
    {
        for (auto& f : mOwnChanged)
            f = 1;
        mAnyChanged = true;
    }

private:
    void ComputeChildOffsets()
    {
        uint32_t total = 0;
        size_t k = 0;
        ForEachChild([&](auto& child) {
            mChildOffsets[k++] = total;
            total += child.GetParameterCount();
        });
        mChildTotal = total;
    }

    void ForwardToLinks(uint32_t own, float x)
    {
        for (uint32_t link : mLinks[own])
            SetParameterValue(link, x);
    }

    // Calls f(child, localIndex) on the first child whose cumulated count exceeds p.
    template <typename F>
    void VisitChildAt(uint32_t p, F&& f)
    {
        VisitChildAtImpl(p, f, std::index_sequence_for<Children...>{});
    }

    template <typename F, size_t... I>
    void VisitChildAtImpl(uint32_t p, F& f, std::index_sequence<I...>)
    {
        size_t owner = 0;
        for (size_t k = 0; k < kNumChildren; ++k)
            if (p >= mChildOffsets[k])
                owner = k;
        // Children with zero parameters share an offset with the next one; the last child
        // starting at or below p owns it.
        ((owner == I ? (f(std::get<I>(mChildren), p - mChildOffsets[I]), void()) : void()), ...);
    }

    template <typename OwnF, typename ChildF>
    void RedeclareParameter(uint32_t p, OwnF&& own, ChildF&& child)
    {
        if (p < mChildTotal) {
            VisitChildAt(p, child);
        } else {
            const uint32_t j = p - mChildTotal;
            if (j >= mOwnParams.size())
                return;
            own(mOwnParams[j]);
            mOwnChanged[j] = 1;
            mAnyChanged = true;
            for (uint32_t link : mLinks[j])
                if (link != p)
                    RedeclareParameter(link, own, child);
        }
        mModuleChanged = true;
    }

    std::array<uint32_t, kNumChildren == 0 ? 1 : kNumChildren> mChildOffsets{};
    uint32_t mChildTotal = 0;
};

} // namespace Corvane::dsp
