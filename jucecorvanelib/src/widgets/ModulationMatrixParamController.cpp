/*
 * Maps source and destination pairs to parameter ids by offsetting from the first id of a block,
 * and turns changes of the preset-loading parameter into a callback. mParamIds is indexed by
 * EParam, and -1 marks a position with no parameter.
 */
#include "jucecorvanelib/src/widgets/ModulationMatrixParamController.h"

#include "jucecorvanelib/src/widgets/ModulationEditor.h"

namespace Corvane::JuceCorvaneLib
{

// The order must match EParam, since a name's place in this list is the index used into mParamIds.
const std::vector<std::string>& ModulationMatrixParamController::ExpectedParamNames()
{
    static const std::vector<std::string> names = {
        "first-amount",    "first-activated", "first-curve",    "first-source-activated",   "first-min-range",
        "first-max-range", "dest-names",      "preset-loading", "__internal-param-getter__"};
    return names;
}

ModulationMatrixParamController::ModulationMatrixParamController(DeclarativeUI::SmartComponent* inComponent,
                                                                 DeclarativeUI::ParamListDescription inParams,
                                                                 uint32_t inDestCount, uint32_t inSrcCount)
    : IViewControlledWithParamList(inComponent, std::move(inParams), uint32_t(kParamCount)),
      mMatrixDestCount(inDestCount),
      mMatrixSrcCount(inSrcCount)
{
}

// A position past the end of the list gives -1 without a log line. With a first id of 200 and 8
// sources, source 3 on destination 2 is 200 + 3 + 8 x 2 = 219.
int32_t ModulationMatrixParamController::PairId(size_t inPosition, uint32_t inSource, uint32_t inDest) const
{
    if (inPosition >= mParamIds.size())
        return -1;
    return MatrixCellId(mParamIds[inPosition], inSource, inDest, mMatrixSrcCount, mMatrixDestCount,
                        "ModulationMatrixParamController");
}

int32_t ModulationMatrixParamController::GetAmountParamId(uint32_t inSource, uint32_t inDest) const
{
    return PairId(kFirstAmount, inSource, inDest);
}

int32_t ModulationMatrixParamController::GetActivationParamId(uint32_t inSource, uint32_t inDest) const
{
    return PairId(kFirstActivated, inSource, inDest);
}

// One entry per source, with no destination term: first id 40 and source 5 give 45. The size is
// tested first so that the index is valid.
int32_t ModulationMatrixParamController::GetSourceActivationParamId(uint32_t inSource) const
{
    if (mParamIds.size() <= kFirstSourceActivated || mParamIds[kFirstSourceActivated] == -1)
        return -1;
    return mParamIds[kFirstSourceActivated] + int32_t(inSource);
}

void ModulationMatrixParamController::ParameterValueChanged(int32_t inParamId)
{
    // The -1 test keeps an unset position from matching a changed id of -1.
    if (mParamIds.size() <= kPresetLoading || mParamIds[kPresetLoading] == -1 || inParamId != mParamIds[kPresetLoading])
        return;
    const auto* controller = GetParameterController(inParamId);
    // A missing controller counts as not loading, and so does a value of exactly 0.5.
    OnPresetLoadingChanged(controller != nullptr && controller->GetValue() > 0.5f);
}

} // namespace Corvane::JuceCorvaneLib
