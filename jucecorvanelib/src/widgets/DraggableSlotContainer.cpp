/*
 * Keeps a row or column of slots in a user-defined order and mirrors that order in parameters.
 * mSlots holds the slots by place and mOrder the matching slot indices, so mOrder[i] is the index
 * of the slot at place i. A change comes either from a drag, through MoveSlot, or from the order
 * parameter, through ParameterValueChanged; both lay the slots out again and then write the
 * optional position parameters. During a drag the slots are frozen and the dragged one is hidden
 * behind its image.
 */
#include "jucecorvanelib/src/widgets/DraggableSlotContainer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/DraggableSlot.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kSlotsOrigin = "DraggableSlotContainer";

// Tells whether the bytes hold each value from 0 to size - 1 exactly once. {2, 0, 1} passes; {0,
// 0, 2} fails on the repeated 0 and {0, 3, 1} on the 3.
bool IsSlotPermutation(const std::vector<uint8_t>& inOrder)
{
    std::vector<bool> seen(inOrder.size(), false);
    for (uint8_t index : inOrder)
    {
        // The range test must come first, because it guards the access to seen.
        if (index >= inOrder.size() || seen[index])
            return false;
        seen[index] = true;
    }
    return true;
}
} // namespace

DraggableSlotContainer* DraggableSlotContainer::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto slots = XMLUtils::GetBoundedAttribute<size_t>("nb-slots", inNode, style, 4, ioShared.mDoubleConstants,
                                                             std::numeric_limits<size_t>::max());
    std::vector<uint32_t> ids = params.mParamIds;
    // A single parameter may come without a list; -1 means there is none, and the constructor then
    // throws on the empty ids.
    if (ids.empty() && params.mParamId != -1)
        ids.push_back(uint32_t(params.mParamId));
    // Held by a unique_ptr so that an exception while the attributes are read frees the container;
    // release then hands ownership to the caller.
    auto container = std::make_unique<DraggableSlotContainer>(inName, slots, ioShared.mParamControllerGenerator, ids);
    const bool horizontal = XMLUtils::GetBoolAttribute("horizontal-container", inNode, style, true, ioShared.mDoubleConstants);
    container->InitFlexFromXML(inNode, ioShared, style, horizontal);
    return container.release();
}

DraggableSlotContainer::DraggableSlotContainer(const std::string& inName, size_t inSlotCount,
                                               IParameterControllerGenerator* inGenerator,
                                               const std::vector<uint32_t>& inIds)
    : Flex(inName), IViewControlled(inGenerator, inIds, this), mSlotCount(inSlotCount),
      mItemIndexChanged(std::make_unique<Signal<void(int)>>())
{
    if (inIds.empty())
        throw CException("DraggableSlotContainer: missing mandatory parameter (processing order).", kSlotsOrigin, __LINE__);
    const IParameterController* order = GetParameterControllerAtIndex(0);
    if (order->GetDataSize() == 0)
        throw CException("DraggableSlotContainer: the first parameter must be a data (processing order).", kSlotsOrigin, __LINE__);
    // The order takes one byte per slot, so the data may not be longer than the slot count.
    if (order->GetDataSize() > mSlotCount)
        throw CException("DraggableSlotContainer: data size > number of slot. Should be " + std::to_string(mSlotCount) +
                             " bytes.",
                         kSlotsOrigin, __LINE__);
    // Either the order parameter stands alone or one position parameter per slot follows it: with
    // 4 slots, 1 or 5 ids.
    if (inIds.size() > 1 && inIds.size() != mSlotCount + 1)
        throw CException("DraggableSlotContainer: the number of slot defined in the xml attribute (" +
                             std::to_string(mSlotCount) + ") is different than the number of parameters( " +
                             std::to_string(inIds.size()) + ").",
                         kSlotsOrigin, __LINE__);
    if (inIds.size() > 1)
    {
        // Only the first position id is kept. WritePositions adds the slot index to it, so the
        // position ids must be consecutive and sorted by slot index.
        mFirstPositionId = inIds[1];
        for (size_t i = 1; i < inIds.size(); ++i)
        {
            const IParameterController* position = GetParameterControllerAtIndex(i);
            // One discrete value per place, so that the i / (count - 1) written by WritePositions
            // falls on a step.
            if (!position->IsDiscrete() || size_t(position->GetDiscreteValueCount()) != mSlotCount)
                throw CException("DraggableSlotContainer: wrong discrete value nb for part size.", kSlotsOrigin, __LINE__);
        }
    }
    mOrderId = inIds[0];
    RegisterSignal("DraggableItemIndexChanged", SignatureIndexOf<void(int)>, mItemIndexChanged.get());
}

DraggableSlotContainer::~DraggableSlotContainer() = default;

void DraggableSlotContainer::UpdateAfterChildrenLoading()
{
    // Slots are taken in child order and other children are skipped. mOrder starts as 0, 1, 2...
    // until the order parameter or a drag replaces it.
    for (juce::Component* child : getChildren())
        if (auto* slot = dynamic_cast<DraggableSlot*>(child))
        {
            mSlots.push_back(slot);
            slot->SetContainer(this);
        }
    mOrder.resize(mSlots.size());
    std::iota(mOrder.begin(), mOrder.end(), uint8_t(0));
}

void DraggableSlotContainer::ApplySlotOrder()
{
    // Only the flex order changes; the child list stays as built.
    for (size_t i = 0; i < mSlots.size(); ++i)
        mSlots[i]->GetFlexItem().order = int(i);
    StopAnimation();
    PerformLayout();
}

void DraggableSlotContainer::WritePositions()
{
    if (mFirstPositionId == kNoParam)
        return;
    // Inverts mOrder: each slot's own parameter receives its place, scaled to 0..1. With 4 slots
    // and mOrder {2, 0, 1, 3}, slot 2 gets 0, slot 0 gets 1/3, slot 1 gets 2/3 and slot 3 gets 1.
    // A lone slot gets 0, which avoids dividing by zero.
    for (size_t i = 0; i < mSlotCount && i < mOrder.size(); ++i)
        SetParamValue(int32_t(mFirstPositionId + mOrder[i]), false,
                      mSlotCount > 1 ? float(i) / float(mSlotCount - 1) : 0.0f);
}

void DraggableSlotContainer::ParameterValueChanged(int32_t inParamId)
{
    // Position parameters are output only: a change to one of them does not move slots.
    if (uint32_t(inParamId) != mOrderId)
        return;
    const DataBlock data = GetParameterController(inParamId)->GetData();
    mOrder.assign(data.mData, data.mData + (data.mData != nullptr ? data.mSize : 0));
    if (!IsSlotPermutation(mOrder))
    {
        // An invalid order is replaced by the identity of the same length and written back; mSlots
        // is not touched in this call.
        std::iota(mOrder.begin(), mOrder.end(), uint8_t(0));
        SetParamData(inParamId, {mOrder.data(), uint32_t(mOrder.size())}, false);
        return;
    }
    // Rebuilds mSlots in the received order by looking up each slot index: {2, 0, 1} puts the slot
    // with index 2 first.
    std::vector<DraggableSlot*> ordered;
    for (uint8_t index : mOrder)
    {
        const auto found = std::find_if(mSlots.begin(), mSlots.end(),
                                        [&](const DraggableSlot* inSlot) { return inSlot->GetSlotIndex() == index; });
        if (found != mSlots.end())
            ordered.push_back(*found);
    }
    mSlots = std::move(ordered);
    ApplySlotOrder();
    WritePositions();
}

void DraggableSlotContainer::MoveSlot(DraggableSlot& inSource, DraggableSlot& inTarget)
{
    const auto source = std::find(mSlots.begin(), mSlots.end(), &inSource);
    const auto target = std::find(mSlots.begin(), mSlots.end(), &inTarget);
    if (source == mSlots.end() || target == mSlots.end())
        return;
    // The direction must be known before the erase, which invalidates both iterators; the target
    // is therefore searched again afterwards. The moved slot takes the target's place: in A B C D,
    // A entering C gives B C A D, while D entering B gives A D B C.
    const bool forwards = source < target;
    mSlots.erase(source);
    const auto place = std::find(mSlots.begin(), mSlots.end(), &inTarget);
    mSlots.insert(forwards ? place + 1 : place, &inSource);
    ApplySlotOrder();
    // mOrder is rebuilt from mSlots before anything is written, as WritePositions reads it.
    mOrder.resize(mSlots.size());
    for (size_t i = 0; i < mSlots.size(); ++i)
        mOrder[i] = mSlots[i]->GetSlotIndex();
    SetNotifiedParamsData({mOrder.data(), uint32_t(mOrder.size())}, false);
    WritePositions();
}

void DraggableSlotContainer::dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& inDetails)
{
    auto* slot = dynamic_cast<DraggableSlot*>(inDetails.sourceComponent.get());
    if (slot == nullptr)
        return;
    // The style component must be visible while the slot is rendered, so that it appears in the
    // drag image but not in the panel afterwards.
    SmartComponent* style = slot->GetDragStyleComponent();
    if (style != nullptr)
        style->setVisible(true);
    setCurrentDragImage(juce::ScaledImage(slot->RenderToCachedImage()));
    if (style != nullptr)
        style->setVisible(false);
    // Hidden only after the image is taken; the slot keeps its place in mSlots, so MoveSlot can
    // still find it.
    slot->setVisible(false);
    for (DraggableSlot* each : mSlots)
    {
        each->SetFrozen(true);
        each->repaint();
    }
}

void DraggableSlotContainer::dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& inDetails)
{
    if (auto* slot = dynamic_cast<DraggableSlot*>(inDetails.sourceComponent.get()))
    {
        slot->setMouseCursor(juce::MouseCursor());
        slot->setVisible(true);
        const auto found = std::find(mSlots.begin(), mSlots.end(), slot);
        // Signals the final place of the slot, counted from 0, even when the drag ended where it
        // began.
        if (found != mSlots.end())
            (*mItemIndexChanged)(int(found - mSlots.begin()));
    }
    // Undoes the freeze of dragOperationStarted for all slots, including when the source is gone
    // or is not a slot.
    for (DraggableSlot* each : mSlots)
    {
        each->SetFrozen(false);
        each->repaint();
    }
}

} // namespace Corvane::JuceCorvaneLib
