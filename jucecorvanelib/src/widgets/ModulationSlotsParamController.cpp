/*
 * Expands a declaration that lists just the first slot of each destination into a flat parameter
 * list covering the further slots, then reads and writes those parameters by position. The
 * constructor hands the expanded list to the base class and rejects a declared position that has
 * no id. From then on StepAt, ValueAt and WriteAt look up the controller at a position and accept
 * a missing one, so their callers need no null check.
 */
#include "jucecorvanelib/src/widgets/ModulationSlotsParamController.h"

#include "basictools/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

// The number of declared ids alone picks the layout: with 2 destinations and 3 sources, 9 ids mean
// the full layout, 4 the short one, and another count throws. Names and ids are appended together,
// so an entry has the same position in both lists.
ParamListDescription ModulationSlotsParamController::Expand(const ParamListDescription& inDeclared, uint32_t inDestCount,
                                                            uint32_t inSrcCount, uint32_t inSlotCount)
{
    ParamListDescription inParams = inDeclared;
    const size_t D = inDestCount, S = inSrcCount;
    const bool full = inParams.mIds.size() == 3 * D + S;
    std::vector<std::string> expected;
    if (full)
        for (size_t i = 0; i < S; ++i)
            expected.push_back("src" + std::to_string(i) + "-activated");
    for (size_t d = 0; d < D; ++d)
    {
        const std::string dest = "dest" + std::to_string(d);
        expected.push_back(dest + "-amount-first");
        expected.push_back(dest + "-src-first");
        if (full)
            expected.push_back(dest + "-activated-first");
    }
    if (inParams.mIds.size() != 2 * D && !full)
        throw CException("[ModulationSlotsParamController] Must declare " + std::to_string(2 * D) + " or  " +
                             std::to_string(3 * D + S) + " param ids",
                         "GetParamAttributesWithExpectedNames", __LINE__);
    const size_t k = full ? 3 : 2, o = full ? S : 0;
    // Copied before the loop appends to mIds, so that lookups stay within the ids as declared.
    const std::vector<int32_t> declared = inParams.mIds;
    // Slots form the outer loop and destinations the inner one, because AmountPosition computes
    // that order. In the full layout with D = 2 and S = 3, slot 1 of destination 0 is at (2 * 1 +
    // 0) * 3 + 3 = 9, the first appended entry.
    for (uint32_t h = 1; h < inSlotCount; ++h)
        for (size_t d = 0; d < D; ++d)
        {
            const size_t p = o + k * d;
            const std::string dest = "dest" + std::to_string(d) + "-INTERNAL-";
            const std::string n = std::to_string(h);
            const auto add = [&](const std::string& inName, size_t inDeclared) {
                expected.push_back(inName);
                inParams.mTitles.push_back(inName);
                // The id is the declared one plus the slot number, so 40 becomes 42 in slot 2. An
                // unresolved -1 stays -1 instead of turning into a plausible id.
                const int32_t id = inDeclared < declared.size() ? declared[inDeclared] : -1;
                inParams.mIds.push_back(id == -1 ? -1 : id + int32_t(h));
            };
            add(dest + "amount-" + n, p);
            add(dest + "src-" + n, p + 1);
            if (full)
                add(dest + "bypass-" + n, p + 2);
        }
    inParams.mSupportedNames = std::move(expected);
    return inParams;
}

bool ModulationSlotsParamController::IsFullDeclaration(const ParamListDescription& inParams, uint32_t inDestCount,
                                                       uint32_t inSrcCount)
{
    return inParams.mIds.size() == 3 * size_t(inDestCount) + inSrcCount;
}

// The base class is initialised before mFullLayout exists, so the layout is derived from the
// unexpanded inParams each time. A slot count of 0 counts as 1, since Expand keeps the declared
// first slots in that case too.
ModulationSlotsParamController::ModulationSlotsParamController(SmartComponent* inComponent,
                                                               const ParamListDescription& inParams,
                                                               uint32_t inDestCount, uint32_t inSrcCount,
                                                               uint32_t inSlotCount)
    : IViewControlledWithParamList(
          inComponent, Expand(inParams, inDestCount, inSrcCount, inSlotCount),
          uint32_t((IsFullDeclaration(inParams, inDestCount, inSrcCount) ? 3 : 2) * size_t(inDestCount) *
                       std::max<uint32_t>(inSlotCount, 1) +
                   (IsFullDeclaration(inParams, inDestCount, inSrcCount) ? inSrcCount : 0))),
      mSlotDestCount(inDestCount),
      mSlotSrcCount(inSrcCount),
      mSlotCount(inSlotCount),
      mFullLayout(IsFullDeclaration(inParams, inDestCount, inSrcCount))
{
    // Checking the declared positions is enough, as the appended ids are derived from them.
    const size_t required = mFullLayout ? 3 * size_t(inDestCount) + inSrcCount : 2 * size_t(inDestCount);
    for (size_t i = 0; i < required; ++i)
        if (IdAt(i) == -1)
        {
            const std::string name = inComponent != nullptr ? inComponent->GetTitle() : std::string();
            throw CException(name + ": Missing required parameter .", "CheckParamIndex", __LINE__);
        }
}

// Rounds to the nearest step: with 5 steps, 0.7 gives 0.7 * 4 + 0.5 = 3.3, hence step 3. A missing
// controller or a single step gives 0, which reads as an empty slot.
int32_t ModulationSlotsParamController::StepAt(size_t inPosition) const
{
    const IParameterController* controller = GetParameterControllerAtIndex(inPosition);
    if (controller == nullptr)
        return 0;
    const int32_t count = controller->GetDiscreteValueCount();
    return count > 1 ? int32_t(controller->GetValue() * float(count - 1) + 0.5f) : 0;
}

// Without a controller the result is the middle of the normalised range, not 0.
float ModulationSlotsParamController::ValueAt(size_t inPosition) const
{
    const IParameterController* controller = GetParameterControllerAtIndex(inPosition);
    return controller != nullptr ? controller->GetValue() : 0.5f;
}

void ModulationSlotsParamController::WriteAt(size_t inPosition, float inValue)
{
    if (IParameterController* controller = GetParameterControllerAtIndex(inPosition))
        controller->SetValue(true, inValue);
}

} // namespace Corvane::JuceCorvaneLib
