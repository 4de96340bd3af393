#pragma once
// Elements that add almost nothing to a smart component:
// - "smartcomponentover": paints its own look over its children instead of under them;
// - "smartcomponentmousegroup": tells through signals when the mouse enters or leaves the area of
//   itself and all its nested children ("MouseEnterVoid", "MouseExitVoid", "MouseIsOverGroup"
//   1/0), so that a group of widgets reacts as one; the slot "DisableMouseEvents" (0 enables)
//   silences it;
// - "dropcomponentmousegroup": a drop target for any dragged item that tells when a drag enters
//   or leaves it ("ItemDragEnterVoid", "ItemDragExitVoid", "ItemDragIsOverGroup" 1/0).
// And the deep copy of a drawable of any of the three concrete drawable classes.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponentOver : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void PaintContent(juce::Graphics& /*g*/) override {}
    // The look, then the overlay, after the children.
    void PaintOverlay(juce::Graphics& g) override;
};

class SmartComponentMouseGroup : public SmartComponent, public MouseEnterGroup
{
public:
    explicit SmartComponentMouseGroup(const std::string& inName)
        : SmartComponent(inName), MouseEnterGroup(static_cast<juce::Component&>(*this))
    {
    }

    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;
    // Listeners start with the mouse not over the group.
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    bool AreEventsEnabled() const { return mEventsEnabled; }

private:
    bool mEventsEnabled = true;
    std::unique_ptr<Signal<void()>> mMouseEnterVoid;
    std::unique_ptr<Signal<void()>> mMouseExitVoid;
    std::unique_ptr<Signal<void(int)>> mMouseIsOverGroup;
};

class DropComponentMouseGroup : public SmartComponent, public juce::DragAndDropTarget
{
public:
    using SmartComponent::SmartComponent;

    bool RegisterSignalImpl(const std::string& inName) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    virtual bool IsInterestedInDrag(const SourceDetails& /*inDetails*/) { return true; }
    virtual void OnItemDropped(const SourceDetails& /*inDetails*/) {}
    virtual void OnItemDragEnter(const SourceDetails& inDetails);
    // Only an exit whose position is the origin ends the drag over the group.
    virtual void OnItemDragExit(const SourceDetails& inDetails);

    bool isInterestedInDragSource(const SourceDetails& inDetails) override { return IsInterestedInDrag(inDetails); }
    void itemDropped(const SourceDetails& inDetails) override { OnItemDropped(inDetails); }
    void itemDragEnter(const SourceDetails& inDetails) override { OnItemDragEnter(inDetails); }
    void itemDragExit(const SourceDetails& inDetails) override { OnItemDragExit(inDetails); }

    bool IsDragOver() const { return mDragOver; }

private:
    bool mDragOver = false;
    std::unique_ptr<Signal<void()>> mItemDragEnterVoid;
    std::unique_ptr<Signal<void()>> mItemDragExitVoid;
    std::unique_ptr<Signal<void(int)>> mItemDragIsOverGroup;
};

// A new drawable of the same class with the same settings (an image drawable keeps its image);
// null for null. CException "Can't copy drawable <name>: Unknown drawable type." for another class.
std::unique_ptr<IDrawable> CopyDrawable(const IDrawable* inDrawable);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
