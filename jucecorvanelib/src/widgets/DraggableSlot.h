#pragma once
// DraggableSlot ("draggable_slot"): one panel of a DraggableSlotContainer that the user drags to
// another place. It carries a fixed slot index ("slot-index", required) and starts a drag from
// its drag handles ("drag-handles", names of built components), or from its whole body when it
// has none. A component named "<slot name>_Drag_and_Drop_Style" shows only while the drag image
// is made. Entering another slot during a drag moves the dragged slot to that slot's place.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace Corvane::JuceCorvaneLib
{
struct SShared;
class DraggableSlotContainer;

class DraggableSlot : public juce::DragAndDropTarget,
                      public DeclarativeUI::SmartComponentMouseGroup,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    static DraggableSlot* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    DraggableSlot(const std::string& inName, uint8_t inSlotIndex, std::vector<std::string> inHandleNames,
                  const SShared& inShared);
    ~DraggableSlot() override;

    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& /*inDetails*/) override {}
    // Resolves the drag handles and the drag-and-drop style component by name.
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    uint8_t GetSlotIndex() const { return mSlotIndex; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetDragHandles() const { return mDragHandles; }
    DeclarativeUI::SmartComponent* GetDragStyleComponent() const { return mDragStyle; }
    void SetContainer(DraggableSlotContainer* inContainer) { mContainer = inContainer; }
    bool IsDragging() const { return mDragging; }

private:
    void StartDrag();
    void EndGesture();

    uint8_t mSlotIndex;
    std::vector<std::string> mHandleNames;
    std::vector<DeclarativeUI::SmartComponent*> mDragHandles;
    DeclarativeUI::SmartComponent* mDragStyle = nullptr;
    DraggableSlotContainer* mContainer = nullptr;
    bool mDragging = false;
    // The build's table of components, until the handles are resolved.
    const SShared* mShared;
};

} // namespace Corvane::JuceCorvaneLib
