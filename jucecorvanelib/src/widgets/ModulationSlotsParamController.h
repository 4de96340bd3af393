#pragma once
// ModulationSlotsParamController: the parameters of modulation slots. Each of the D destinations
// owns L slots ("src-limit") of consecutive ids; the element declares the first slot of each:
// the full layout "src<i>-activated" (i < S), then per destination "dest<d>-amount-first",
// "dest<d>-src-first", "dest<d>-activated-first"; the short layout only the amount and source of
// each destination. Positions: full k = 3, o = S (source i's activation at i), short k = 2,
// o = 0; slot s of destination d has its amount at (D s + d) k + o, its source selector next
// (step 0: empty, n + 1: source n) and, full, its bypass after that.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ModulationSlotsParamController : public DeclarativeUI::IViewControlledWithParamList
{
public:
    // CException "[ModulationSlotsParamController] Must declare <2D> or  <3D+S> param ids", the
    // unsupported-parameter error, "<name>: Missing required parameter ." for an unresolved one.
    ModulationSlotsParamController(DeclarativeUI::SmartComponent* inComponent,
                                   const DeclarativeUI::ParamListDescription& inParams, uint32_t inDestCount,
                                   uint32_t inSrcCount, uint32_t inSlotCount);

    void ParameterValueChanged(int32_t) override {}

    bool IsFullLayout() const { return mFullLayout; }
    size_t AmountPosition(uint32_t inSlot, uint32_t inDest) const
    {
        return size_t(mSlotDestCount * inSlot + inDest) * Stride() + Offset();
    }
    size_t Stride() const { return mFullLayout ? 3 : 2; }
    size_t Offset() const { return mFullLayout ? mSlotSrcCount : 0; }
    int32_t IdAt(size_t inPosition) const
    {
        return inPosition < mParamIds.size() ? mParamIds[inPosition] : -1;
    }
    // The step index of a selector (0 for none) and the normalised value of a position.
    int32_t StepAt(size_t inPosition) const;
    float ValueAt(size_t inPosition) const;
    void WriteAt(size_t inPosition, float inValue);

protected:
    static DeclarativeUI::ParamListDescription Expand(const DeclarativeUI::ParamListDescription& inParams,
                                                      uint32_t inDestCount, uint32_t inSrcCount, uint32_t inSlotCount);
    static bool IsFullDeclaration(const DeclarativeUI::ParamListDescription& inParams, uint32_t inDestCount,
                                  uint32_t inSrcCount);

    uint32_t mSlotDestCount;
    uint32_t mSlotSrcCount;
    uint32_t mSlotCount;
    bool mFullLayout;
    // The slots in use: (source, destination, slot).
    std::vector<std::array<uint32_t, 3>> mUsedSlots;
};

} // namespace Corvane::JuceCorvaneLib
