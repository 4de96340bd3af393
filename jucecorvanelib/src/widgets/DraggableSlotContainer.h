#pragma once
// DraggableSlotContainer ("draggable_slot_container"): a flex row ("horizontal-container", the
// default) or column of DraggableSlots that the user puts into another order by dragging them,
// the order kept in the processing-order data parameter: byte k is the slot index of the slot
// shown at position k. Optionally one discrete parameter per slot (consecutive ids in slot-index
// order, "nb-slots" values each) holds that slot's position. A new order from elsewhere re-orders
// the slots; an order that is no permutation is replaced by the identity and written back. When
// a drag ends the signal "DraggableItemIndexChanged" (int) gives the dragged slot's new position.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/DragContainer.h"
#include "jucecorvanelib/src/widgets/Flex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class DraggableSlot;

class DraggableSlotContainer : public DeclarativeUI::Flex,
                               public DeclarativeUI::IViewControlled,
                               public DragContainer
{
public:
    // CException for the parameter faults (see the messages in the source).
    static DraggableSlotContainer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared);
    DraggableSlotContainer(const std::string& inName, size_t inSlotCount,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inIds);
    ~DraggableSlotContainer() override;

    // Collects the direct children that are slots; the order starts as the identity.
    void UpdateAfterChildrenLoading() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& inDetails) override;
    void dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& inDetails) override;

    // The dragged slot takes the target's place, the slots between shift toward the place it left.
    void MoveSlot(DraggableSlot& inSource, DraggableSlot& inTarget);

    const std::vector<DraggableSlot*>& GetSlots() const { return mSlots; }
    const std::vector<uint8_t>& GetOrder() const { return mOrder; }

private:
    void ApplySlotOrder();
    void WritePositions();

    size_t mSlotCount;
    std::vector<DraggableSlot*> mSlots;
    std::vector<uint8_t> mOrder;
    uint32_t mOrderId = kNoParam;
    uint32_t mFirstPositionId = kNoParam;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mItemIndexChanged;
};

} // namespace Corvane::JuceCorvaneLib
