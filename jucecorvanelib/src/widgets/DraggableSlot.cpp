/*
 * Turns mouse gestures on a slot or its handles into calls on the container, which owns the drag
 * and the ordering. After the children are built, the handle names are resolved once to components
 * and the slot starts listening to them. A drag on a handle, or on the body when there are no
 * handles, starts one container drag. While it runs, each slot entered asks the container to move
 * the dragged one there, so nothing is left to do at the drop. Releasing the mouse ends the
 * gesture and allows the next one.
 */
#include "jucecorvanelib/src/widgets/DraggableSlot.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/DraggableSlotContainer.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;

// Reads the index as a double, from the node or else its style, and drops any fraction: 2.9 gives
// 2.
uint8_t ReadSlotIndex(const Node* inNode, const Node* inFallback, const SShared& inShared)
{
    const auto value = XMLUtils::GetBoundedAttribute<double>("slot-index", inNode, inFallback, 0.0,
                                                             inShared.mDoubleConstants,
                                                             std::numeric_limits<double>::max());
    return uint8_t(int64_t(value));
}
} // namespace

DraggableSlot* DraggableSlot::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    XMLUtils::CheckRequiredAttribute(inNode->first_attribute("slot-index"), "jucecorvanelib/src/widgets/DraggableSlot",
                                     __LINE__, "slot-index", {});
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    return new DraggableSlot(inName, ReadSlotIndex(inNode, style, ioShared),
                             GetAttributeStringList(ioShared, "drag-handles", inNode, style, ","), ioShared);
}

DraggableSlot::DraggableSlot(const std::string& inName, uint8_t inSlotIndex, std::vector<std::string> inHandleNames,
                             const SShared& inShared)
    : SmartComponentMouseGroup(inName), ISmartComponentListener(inName + "_Listener"), mSlotIndex(inSlotIndex),
      mHandleNames(std::move(inHandleNames)), mShared(&inShared)
{
}

DraggableSlot::~DraggableSlot()
{
    // The handles keep a pointer to this slot as listener, so it must be withdrawn before the slot
    // goes. The handles themselves must still exist here.
    for (SmartComponent* handle : mDragHandles)
        handle->RemoveListener(this);
}

void DraggableSlot::UpdateAfterChildrenLoading()
{
    // A null table means the names were already resolved; a second call must not add the handles
    // and listeners twice.
    if (mShared == nullptr)
        return;
    for (const std::string& name : mHandleNames)
    {
        const auto found = mShared->mSharedComponents.find(name);
        // A missing handle stops the build, whereas the style component looked up below is
        // optional and stays null.
        if (found == mShared->mSharedComponents.end() || found->second == nullptr)
            throw CException("[DraggableSlot] component " + name + " not found", "DraggableSlot", __LINE__);
        mDragHandles.push_back(found->second);
        found->second->AddListener(this);
    }
    const auto style = mShared->mSharedComponents.find(getName().toStdString() + "_Drag_and_Drop_Style");
    mDragStyle = style != mShared->mSharedComponents.end() ? style->second : nullptr;
    // The build's tables are not kept beyond the build.
    mShared = nullptr;
}

bool DraggableSlot::isInterestedInDragSource(const SourceDetails& inDetails)
{
    // The slot is recognised by its source component, not by the drag description, which StartDrag
    // leaves empty. A source that is gone gives null and is refused.
    return dynamic_cast<DraggableSlot*>(inDetails.sourceComponent.get()) != nullptr;
}

void DraggableSlot::itemDragEnter(const SourceDetails& inDetails)
{
    auto* source = dynamic_cast<DraggableSlot*>(inDetails.sourceComponent.get());
    if (source == nullptr || source == this || mContainer == nullptr)
        return;
    mContainer->MoveSlot(*source, *this);
}

void DraggableSlot::StartDrag()
{
    // Drag events keep coming while the mouse moves, so only the first one of a gesture may reach
    // the container.
    if (mDragging || mContainer == nullptr)
        return;
    mDragging = mContainer->StartDrag(juce::var(juce::String()), this);
}

void DraggableSlot::EndGesture()
{
    setMouseCursor(juce::MouseCursor());
    mDragging = false;
}

void DraggableSlot::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    // The pointing hand (the toolkit's dragging hand is decoded from an image whose decoder reads
    // out of its bounds on this platform).
    if (std::find(mDragHandles.begin(), mDragHandles.end(), inComponent) != mDragHandles.end())
        inComponent->setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void DraggableSlot::onSmartComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (std::find(mDragHandles.begin(), mDragHandles.end(), inComponent) != mDragHandles.end())
        inComponent->setMouseCursor(juce::MouseCursor());
}

void DraggableSlot::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    // Listener calls also name their component; only those from a resolved handle may start a
    // drag.
    if (std::find(mDragHandles.begin(), mDragHandles.end(), inComponent) == mDragHandles.end())
        return;
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    StartDrag();
}

void DraggableSlot::onSmartComponentMouseUp(SmartComponent* /*inComponent*/, const juce::MouseEvent& /*inEvent*/)
{
    EndGesture();
}

void DraggableSlot::mouseDrag(const juce::MouseEvent& /*inEvent*/)
{
    // With handles present, the body does not drag; those gestures arrive through
    // onSmartComponentMouseDrag instead.
    if (mDragging || mContainer == nullptr || !mDragHandles.empty())
        return;
    StartDrag();
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void DraggableSlot::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    // Body and handle releases both end here in EndGesture, since mDragging is shared by the two
    // ways of starting.
    EndGesture();
}

} // namespace Corvane::JuceCorvaneLib
