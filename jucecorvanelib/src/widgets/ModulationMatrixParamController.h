#pragma once
// ModulationMatrixParamController: the parameters of a modulation matrix as blocks declared by
// their first id: "first-amount" (source s on destination d: first + s + S x d), "first-activated"
// (same layout), "first-curve", "first-source-activated" (first + s), "first-min-range",
// "first-max-range", "dest-names" (a parameter whose value texts name the destinations),
// "preset-loading" (above 0.5 while a preset loads) and a spare position the owner re-binds to
// read any parameter ("__internal-param-getter__"). Every position is optional.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ModulationMatrixParamController : public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum EParam : size_t
    {
        kFirstAmount = 0,
        kFirstActivated,
        kFirstCurve,
        kFirstSourceActivated,
        kFirstMinRange,
        kFirstMaxRange,
        kDestNames,
        kPresetLoading,
        kParamGetter,
        kParamCount,
    };
    static const std::vector<std::string>& ExpectedParamNames();

    ModulationMatrixParamController(DeclarativeUI::SmartComponent* inComponent,
                                    DeclarativeUI::ParamListDescription inParams, uint32_t inDestCount,
                                    uint32_t inSrcCount);

    // -1 without the block and, logged ("ModulationMatrixParamController: out of range src
    // index." or "... dest index."), for s or d out of range.
    int32_t GetAmountParamId(uint32_t inSource, uint32_t inDest) const;
    int32_t GetActivationParamId(uint32_t inSource, uint32_t inDest) const;
    int32_t GetSourceActivationParamId(uint32_t inSource) const;
    void ParameterValueChanged(int32_t inParamId) override;
    virtual void OnPresetLoadingChanged(bool /*inLoading*/) {}

protected:
    int32_t PairId(size_t inPosition, uint32_t inSource, uint32_t inDest) const;

    uint32_t mMatrixDestCount;
    uint32_t mMatrixSrcCount;
};

} // namespace Corvane::JuceCorvaneLib
