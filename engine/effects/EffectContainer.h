#pragma once
// Short-hands the effect containers share on top of the framework's ModuleContainer: own
// parameter access, changed flags, the just-reset flag and the construction-time re-ranging
// of any parameter in the container's index space. Audio thread only, except the
// Declare... operations (construction).

#include "engine/effects/EffectUnit.h"
#include "engine/framework/ModuleContainer.h"

#include <cstdint>
#include <type_traits>

namespace Corvane::dsp {

template <typename... Children>
class EffectContainer : public ModuleContainer<Children...>
{
public:
    using Base = ModuleContainer<Children...>;
    using Base::Base;

    ModuleParam& OwnParam(uint32_t j) { return this->mOwnParams[j]; }
    float OwnPlain(uint32_t j) { return this->mOwnParams[j].GetValue(); }
    float OwnNorm(uint32_t j) { return this->mOwnParams[j].GetNormalizedValue(); }
    float OwnModulated(const ProcessArgs& args, uint32_t j, uint32_t input)
    {
        return this->mOwnParams[j].GetModulatedValue(args, input);
    }
    bool OwnChanged(uint32_t j) const { return this->mOwnChanged[j] != 0; }
    bool JustReset() const { return this->mModuleChanged; }
    // Container index of own parameter j.
    uint32_t OwnIndex(uint32_t j) const { return this->GetChildParameterTotal() + j; }

    // Re-declares container parameter p with a mapped range (normalised 0, plain = min) and
    // marks it changed; an own parameter passes the same change on to its linked indices.
    void DeclareMappedParameter(uint32_t p, MappingTools::PotardMappingType type, float min, float max, float c)
    {
        const uint32_t total = this->GetChildParameterTotal();
        if (p < total)
        {
            uint32_t offset = 0;
            bool done = false;
            this->ForEachChild([&](auto& child) {
                const uint32_t count = child.GetParameterCount();
                if (!done && p < offset + count)
                {
                    done = true;
                    DeclareMappedIn(child, p - offset, type, min, max, c);
                }
                offset += count;
            });
            return;
        }
        const uint32_t j = p - total;
        if (j >= this->mOwnParams.size())
            return;
        this->mOwnParams[j].DeclareMapped(type, false, min, max, c, 0.5f);
        this->mOwnParams[j].SetNormalized(0.0f);
        this->mOwnChanged[j] = 1;
        this->mAnyChanged = true;
        for (uint32_t link : this->mLinks[j])
            if (link != p)
                DeclareMappedParameter(link, type, min, max, c);
    }

private:
    template <typename Child>
    static void DeclareMappedIn(Child& child, uint32_t local, MappingTools::PotardMappingType type, float min,
                                float max, float c)
    {
        if constexpr (std::is_base_of_v<UnitModule, Child>)
        {
            child.mParams[local].DeclareMapped(type, false, min, max, c, 0.5f);
            child.mParams[local].SetNormalized(0.0f); // plain from the curve (a reversed curve starts at max)
            child.mChanged[local] = 1;
            child.mAnyChanged = true;
        }
        else
            child.DeclareMappedParameter(local, type, min, max, c);
    }
};

} // namespace Corvane::dsp
