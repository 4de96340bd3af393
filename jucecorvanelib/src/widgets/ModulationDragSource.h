#pragma once
// ModulationDragSource ("modulation_drag_source"): the button standing for one modulation source
// ("source-index", required, at most 255). Hovered, it owns the destination editor named
// "destination-editor-name" (which pops up next to it); pressed and dragged for 150 ms, it starts
// a toolkit drag through its DraggableModulationContainer, dragging its display child
// ("modulation_drag_source_display", at most one; shown only while hovered with
// "show-display-comp-on-hover") or itself. Its signals: "IsDragging" (1 at a drag start, 0 at every
// release), "StartDragging", "StopDragging", and "IsDraggedOverByASource" once a dragged source
// has rested on it for 300 ms. It tells its container's "FocusedSrc" the source under the mouse.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/widgets/IDragSource.h"
#include "jucecorvanelib/src/widgets/ModulationEditor.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class ModulationDragSourceDisplay;
class DestinationEditorBase;

class ModulationDragSource : public Button,
                             public DeclarativeUI::MouseEnterGroup,
                             public juce::MultiTimer,
                             public IDragSource,
                             public IModulationEditor::OwnerComp,
                             public juce::DragAndDropTarget
{
public:
    enum ETimer
    {
        kDragStartTimer = 0,
        kDraggedOverTimer = 1,
    };
    static constexpr int kDragStartDelayMs = 150;
    static constexpr int kDraggedOverDelayMs = 300;

    static ModulationDragSource* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    ModulationDragSource(const std::string& inName, const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    ~ModulationDragSource() override;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    // CException "[ModulationDragSource] Several ModulationDragSourceDisplay have been defined
    // inside the dragsource. There must be only one" for a second display.
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    uint8_t GetSourceIndex() const override { return mSourceIndex; }
    void DragEnded() override;
    bool IsDraggedOver(const juce::Component& inComponent) const override;
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;
    void timerCallback(int inTimerId) override;
    juce::Rectangle<int> GetOwnerBounds() const override;
    bool IsMouseOverGroup() const override { return mMouseOverGroup; }
    int GetOwnerIndex() const override { return GetSourceIndex(); }
    juce::Component* GetComponent() override { return this; }
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails&) override {}

    void SetContainer(DraggableModulationContainer* inContainer) { mContainer = inContainer; }
    DraggableModulationContainer* GetContainer() const { return mContainer; }
    ModulationDragSourceDisplay* GetDisplay() const { return mDisplay; }
    DestinationEditorBase* GetDestinationEditor() const { return mDestinationEditor; }
    bool IsDragging() const { return mDragging; }

private:
    void SetCursor(bool inDragging);
    void EmitFocused(int inSource);

    uint8_t mSourceIndex = 0;
    bool mDragging = false;
    juce::Point<int> mLastDragPosition;
    ModulationDragSourceDisplay* mDisplay = nullptr;
    DraggableModulationContainer* mContainer = nullptr;
    std::string mDestinationEditorName;
    DestinationEditorBase* mDestinationEditor = nullptr;
    bool mMouseOverGroup = false;
    bool mShowDisplayOnHover = false;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mDraggedOverSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mIsDraggingSignal;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mStartDraggingSignal;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mStopDraggingSignal;
};

} // namespace Corvane::JuceCorvaneLib
