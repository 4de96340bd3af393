// The stomp boxes: their creation, the views grouped by slot, the swap of effects between slots,
// the end of a preset load, and the stomp cable's creator.
#include "jucecorvanelib/src/widgets/Stomps.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollBinding.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kStompsSource = "jucecorvanelib/src/widgets/Stomps";

// Text that does not begin with a number reads as 0 through atoi, so a malformed nb-effects ends
// up at the range test in Create.
int32_t RequiredInteger(const Node* inNode, const char* inAttribute, const std::string& inName)
{
    const auto* attribute = inNode->first_attribute(inAttribute);
    XMLUtils::CheckRequiredAttribute(attribute, kStompsSource, __LINE__, inAttribute, inName);
    return int32_t(std::atoi(attribute->value()));
}
} // namespace

Stomps* Stomps::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const int32_t slots = RequiredInteger(inNode, "nb-effects", inName);
    // The constructor copies the first nb-effects ids as slot parameters, so the count must be
    // proved to fit before the object is built. With five parameters listed and nb-effects at 3,
    // ids 0 to 2 choose effects and the other two remain free for the loading markers.
    if (slots < 1 || size_t(slots) > params.mParamIds.size())
        throw CException(inName + ": nb-effects must be at least 1 and name no more slots than the parameters listed",
                         kStompsSource, __LINE__);
    auto stomps = std::make_unique<Stomps>(inName, ioShared.mParamControllerGenerator, params.mParamIds, slots);
    // Without the attribute the header's -1 stands. EndLoading counts its steps from 0, so no step
    // is then passed over there as the empty one.
    if (const auto* empty = inNode->first_attribute("empty-index"))
        stomps->mEmptyIndex = int32_t(std::atoi(empty->value()));
    // Names and ids are paired by position, so the loop stops at the shorter list. A marker that
    // is not named keeps the id -1, which ParameterValueChanged tests before comparing.
    for (size_t i = 0; i < params.mParamNames.size() && i < params.mParamIds.size(); ++i)
    {
        if (params.mParamNames[i] == "Start Loading Stomps")
            stomps->mStartLoadingParamId = int32_t(params.mParamIds[i]);
        else if (params.mParamNames[i] == "Stop Loading Stomps")
            stomps->mStopLoadingParamId = int32_t(params.mParamIds[i]);
    }
    return stomps.release();
}

// The full id list goes to the controlled base while the slots keep just its front part.
// inSlotCount must be no larger than the list, which Create checks.
Stomps::Stomps(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               const std::vector<uint32_t>& inParamIds, int32_t inSlotCount)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamIds, this),
      mEffectViews(size_t(inSlotCount)),
      mSlotCount(inSlotCount),
      mSlotParamIds(inParamIds.begin(), inParamIds.begin() + inSlotCount)
{
}

Stomps::~Stomps() = default;

// Reads the controller's present value, not mLastValues. The swap depends on this difference: the
// controllers tell who holds an effect now, the map tells what a slot held before.
int32_t Stomps::StepOf(uint32_t inParamId) const
{
    return StepIndexOf(*GetParameterController(int32_t(inParamId)));
}

// The map serves here as the list of slots, with one entry for each slot once the children are
// loaded; its stored values are not looked at.
bool Stomps::IsHeldBySomeSlot(int32_t inStep) const
{
    return std::any_of(mLastValues.begin(), mLastValues.end(),
                       [&](const auto& inEntry) { return StepOf(inEntry.first) == inStep; });
}

void Stomps::UpdateAfterChildrenLoading()
{
    for (const NamedChild& child : GetNamedChildren())
    {
        const std::string& name = child.name;
        // Only the final character gives the slot, so "EffectDelay2" belongs to slot 2 and so
        // would "Effect12". Slots above 9 cannot be named this way.
        if (name.rfind("Effect", 0) != 0 || name.size() <= 6 || !std::isdigit((unsigned char)name.back()))
            continue;
        const int32_t digit = name.back() - '0';
        if (digit < 1 || digit > mSlotCount)
            continue;
        // The position in this list is the effect step, so the order of the children in the layout
        // must follow the order of the parameter's steps. The pointers do not own the views.
        mEffectViews[size_t(digit - 1)].push_back(child.child.get());
        child.child->setVisible(false);
        child.child->setAlwaysOnTop(true);
    }
    // Each slot needs a remembered value before its first change, since a swap hands that value to
    // the other slot.
    for (const uint32_t id : mSlotParamIds)
        mLastValues[id] = GetParameterController(int32_t(id))->GetValue();
    // Set last, because ParameterValueChanged and UpdateLayout rely on the views and remembered
    // values gathered above.
    mInitialised = true;
}

void Stomps::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // A layout pass only shows the chosen views again; it never enters or leaves a load.
    if (mInitialised)
        UpdateViews();
}

void Stomps::ParameterValueChanged(int32_t inParamId)
{
    if (!mInitialised)
        return;
    if (mStartLoadingParamId >= 0 && inParamId == mStartLoadingParamId)
        mLoading = true;
    else if (mStopLoadingParamId >= 0 && inParamId == mStopLoadingParamId)
    {
        // The flag is cleared before the free effects are handed out, so IsLoading already answers
        // false during EndLoading.
        mLoading = false;
        EndLoading();
        UpdateViews();
        return;
    }
    // The position found here serves twice: it identifies the parameter and it picks the row of
    // views belonging to the same slot.
    const auto slot = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), uint32_t(inParamId));
    if (slot == mSlotParamIds.end())
        return;
    const uint32_t id = *slot;
    const std::vector<SmartComponent*>& views = mEffectViews[size_t(slot - mSlotParamIds.begin())];
    const int32_t chosen = StepOf(id);
    const auto* controller = GetParameterController(inParamId);
    if (!controller->IsLoadingPreset() && !mLoading && chosen >= 0 && size_t(chosen) < views.size())
    {
        SmartComponent* view = views[size_t(chosen)];
        // The effect's on switch is the view's last named child.
        if (auto* on = dynamic_cast<Button*>(view->FindChild(view->GetLastAddedChildName(), false)))
            on->SetToggleState(true);
    }
    const float value = controller->GetValue();
    // The empty step is exempt because several slots may be empty at once. Example with five
    // steps: slot A holds step 2 (0.5) and slot B goes from 0.0 to 0.5; A is found holding step 2
    // and receives B's former 0.0.
    if (chosen != mEmptyIndex)
    {
        // The slot that held the effect takes the one this slot held before.
        for (auto& [other, last] : mLastValues)
            if (other != id && StepOf(other) == chosen)
            {
                last = mLastValues[id];
                SetParamValue(int32_t(other), false, last);
            }
    }
    // Must follow the swap, which still needs the value this slot had before the change.
    mLastValues[id] = value;
    UpdateViews();
}

// Fills each empty slot with the lowest step that is neither empty nor held. When every effect is
// taken the slot stays empty.
void Stomps::EndLoading()
{
    for (const uint32_t id : mSlotParamIds)
    {
        if (StepOf(id) != mEmptyIndex)
            continue;
        const int32_t count = GetParameterController(int32_t(id))->GetDiscreteValueCount();
        for (int32_t j = 0; j < count; ++j)
        {
            if (j == mEmptyIndex || IsHeldBySomeSlot(j))
                continue;
            // Steps are spread evenly over 0 to 1, so step 2 of 5 becomes 2 / 4 = 0.5. A single
            // step would divide by zero and is given 0.
            const float value = count == 1 ? 0.0f : float(j) / float(count - 1);
            mLastValues[id] = value;
            SetParamValue(int32_t(id), false, value);
            ResetEffect(j);
            break;
        }
    }
    // The first slot's step count stands for all slots, and Create guarantees that there is a
    // first slot. Effects placed by the loop above were reset there; this pass takes those left
    // without a slot.
    const int32_t count = GetParameterController(int32_t(mSlotParamIds.front()))->GetDiscreteValueCount();
    for (int32_t i = 0; i < count; ++i)
        if (i != mEmptyIndex && !IsHeldBySomeSlot(i))
            ResetEffect(i);
}

void Stomps::ResetEffect(int32_t inStep)
{
    // The views of the first slot stand for the effect's parameters.
    const std::vector<SmartComponent*>& views = mEffectViews.front();
    if (inStep < 0 || size_t(inStep) >= views.size())
        return;
    // Goes through the direct named children of the view. Those not bound to parameters fail the
    // cast and are passed over.
    for (const NamedChild& child : views[size_t(inStep)]->GetNamedChildren())
        if (auto* controlled = dynamic_cast<DeclarativeUI::IViewControlled*>(child.child.get()))
            controlled->ResetParamsToDefault(true);
}

void Stomps::UpdateViews()
{
    // Everything is hidden first, so a view left over from the previous choice cannot stay on
    // screen beside the new one.
    for (const auto& views : mEffectViews)
        for (SmartComponent* view : views)
            view->setVisible(false);
    for (size_t s = 0; s < mSlotParamIds.size(); ++s)
    {
        const int32_t chosen = StepOf(mSlotParamIds[s]);
        // A step without a view, as the empty one may be, leaves its slot blank.
        if (chosen >= 0 && size_t(chosen) < mEffectViews[s].size())
            mEffectViews[s][size_t(chosen)]->setVisible(true);
    }
    repaint();
}

// Both slot numbers are mandatory and are stored as written, without a range test against any
// stomps element. The caller owns the result.
StompCable* StompCable::Create(const Node* inNode, const std::string& inName, SShared&)
{
    const int32_t from = RequiredInteger(inNode, "from-slot", inName);
    const int32_t to = RequiredInteger(inNode, "to-slot", inName);
    return new StompCable(inName, from, to);
}

} // namespace Corvane::JuceCorvaneLib
