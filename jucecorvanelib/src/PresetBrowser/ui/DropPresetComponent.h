#pragma once
// A place of the view a preset is dropped on, element "droppresetcomponent": a preset dragged out
// of the result list or a playlist view and dropped here asks, with "SlotToLoad" (its file, the
// "slot" number), to be loaded into that slot. It takes a drag of one preset; "drag_only" makes a
// target that takes any preset drag and only tells of it ("DragEnteredOnDragOnly"). While an
// accepted drag is over it, it is painted over in "fg_drag_color" ("DragEnter", "DragExit",
// "DragIsOver" 1/0 tell of it; enclosing drop groups hear of it too); the slot
// "StartDraggingPreset" flashes that colour and lets it fade in ten steps of 100 ms, and
// "DisableDropPreset" (above 0) turns all of it off until a value of 0 or less.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class DropPresetComponent : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget, private juce::Timer
{
public:
    // A "slot" that is no number, or one above the largest int, throws the conversion's CException.
    static DropPresetComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    DropPresetComponent(const std::string& inName, uint32_t inSlot, bool inDragOnly);
    ~DropPresetComponent() override;

    // The colour taken when no drag is over it: its look's background, else the nearest enclosing
    // component's.
    void UpdateAfterChildrenLoading() override;
    void PaintOverlay(juce::Graphics& g) override;

    // A source that is a preset drag source; one preset unless drag-only.
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;

    // The flash of "StartDraggingPreset": one step of its fade.
    void FadeStep();

    uint32_t GetSlot() const { return mSlot; }
    bool IsDragOnly() const { return mDragOnly; }
    bool IsDropEnabled() const { return mEnabled; }
    juce::Colour GetOverlayColour() const { return mOverlayColour; }
    juce::Colour mDragColour{0x00FFFFFFu};

private:
    void timerCallback() override { FadeStep(); }
    void StartFlash();
    // The enclosing drop groups told of a drag entering or leaving.
    void TellGroups(const SourceDetails& inDetails, bool inEnter);

    uint32_t mSlot;
    int mFadeStep = 10;
    bool mEnabled = true;
    bool mDragOnly;
    juce::Colour mBaseColour{0x00FFFFFFu};
    juce::Colour mOverlayColour{0x00FFFFFFu};
    DeclarativeUI::Signal<void(const std::string&, int)> mSlotToLoad;
    DeclarativeUI::Signal<void(int)> mDragEnteredOnDragOnly;
    DeclarativeUI::Signal<void()> mDragEnter;
    DeclarativeUI::Signal<void()> mDragExit;
    DeclarativeUI::Signal<void(int)> mDragIsOver;
};

} // namespace Corvane::JuceCorvaneLib
