/*
 * Turns a button into a draggable modulation source with hover feedback and an optional child
 * display. A press becomes a drag after a delay: mouseDrag arms a timer, timerCallback starts the
 * drag when it expires, and mouseUp ends it through DragEnded. mDragging and mLastDragPosition
 * hold the state from which IsDraggedOver answers. The object is also a drag target itself, and a
 * second timer signals when a source has stayed over it. UpdateAfterChildrenLoading links the
 * display and InitAfterAllGUILoaded the destination editor; code using either tests for null.
 */
#include "jucecorvanelib/src/widgets/ModulationDragSource.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/DestinationEditor.h"
#include "jucecorvanelib/src/widgets/ModulationDragSourceDisplay.h"

#include <functional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

ModulationDragSource* ModulationDragSource::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    return new ModulationDragSource(inName, inNode, ioShared);
}

ModulationDragSource::ModulationDragSource(const std::string& inName, const rapidxml::xml_node<char>* inNode,
                                           SShared& ioShared)
    : Button(inName, false), DeclarativeUI::MouseEnterGroup(static_cast<juce::Component&>(*this))
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Called only for its error when the attribute is missing, since the read below would fall
    // back to 0. The bound of 255 lets the value fit uint8_t without loss.
    XMLUtils::GetRequiredAttribute("source-index", inNode, style);
    mSourceIndex = uint8_t(
        XMLUtils::GetBoundedAttribute<uint32_t>("source-index", inNode, style, 0, ioShared.mDoubleConstants, 255u));
    mDestinationEditorName = XMLUtils::GetResolvedStringAttribute(ioShared, "destination-editor-name", inNode, style, "");
    mShowDisplayOnHover =
        XMLUtils::GetBoolAttribute("show-display-comp-on-hover", inNode, style, false, ioShared.mDoubleConstants);
}

ModulationDragSource::~ModulationDragSource()
{
    // Stopping both timers first keeps a callback from reaching an object that is being destroyed.
    stopTimer(kDragStartTimer);
    stopTimer(kDraggedOverTimer);
}

bool ModulationDragSource::RegisterSignalImpl(const std::string& inName)
{
    // Signals are created only when asked for by name, so each one is tested for null before it is
    // emitted.
    const auto make = [&](std::unique_ptr<DeclarativeUI::Signal<void()>>& ioSignal) {
        ioSignal = std::make_unique<DeclarativeUI::Signal<void()>>();
        RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void()>, ioSignal.get());
        return true;
    };
    if (inName == "IsDragging")
    {
        mIsDraggingSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
        RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(int)>, mIsDraggingSignal.get());
        return true;
    }
    if (inName == "StopDragging")
        return make(mStopDraggingSignal);
    if (inName == "StartDragging")
        return make(mStartDraggingSignal);
    if (inName == "IsDraggedOverByASource")
        return make(mDraggedOverSignal);
    return Button::RegisterSignalImpl(inName);
}

void ModulationDragSource::UpdateAfterChildrenLoading()
{
    std::vector<ModulationDragSourceDisplay*> displays;
    ForEachNamedDescendant(*this, [&](SmartComponent& inChild) {
        if (auto* display = dynamic_cast<ModulationDragSourceDisplay*>(&inChild))
            displays.push_back(display);
    });
    // The count is checked before anything is linked, so a failure leaves no display attached. A
    // single display starts closed.
    if (displays.size() > 1)
        throw CException("[ModulationDragSource] Several ModulationDragSourceDisplay have been defined inside the "
                         "dragsource. There must be only one",
                         "UpdateAfterChildrenLoading", __LINE__);
    if (displays.size() == 1)
    {
        mDisplay = displays.front();
        mDisplay->SetSource(this);
        mDisplay->Close();
    }
}

void ModulationDragSource::InitAfterAllGUILoaded(SShared& ioShared)
{
    Button::InitAfterAllGUILoaded(ioShared);
    const auto found = ioShared.mSharedComponents.find(mDestinationEditorName);
    // An empty or unknown name skips the assignment, and a component of another type gives null;
    // the button then works without an editor.
    if (!mDestinationEditorName.empty() && found != ioShared.mSharedComponents.end())
        mDestinationEditor = dynamic_cast<DestinationEditorBase*>(found->second);
}

void ModulationDragSource::SetCursor(bool inDragging)
{
    setMouseCursor(inDragging ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

// Callers pass -1 for no source, which cannot be mistaken for an index, as those run from 0 to
// 255.
void ModulationDragSource::EmitFocused(int inSource)
{
    if (mContainer != nullptr)
        mContainer->GetFocusedSrcSignal()(inSource);
}

void ModulationDragSource::mouseEnter(const juce::MouseEvent& inEvent)
{
    SetCursor(true);
    Button::mouseEnter(inEvent);
    if (mDestinationEditor != nullptr)
        mDestinationEditor->HandOver(*this);
    if (mShowDisplayOnHover && mDisplay != nullptr)
        mDisplay->Open();
}

void ModulationDragSource::mouseExit(const juce::MouseEvent& inEvent)
{
    SetCursor(false);
    Button::mouseExit(inEvent);
    if (mDestinationEditor != nullptr)
        mDestinationEditor->Release();
    if (mShowDisplayOnHover && mDisplay != nullptr)
        mDisplay->Close();
}

void ModulationDragSource::OnMouseEnterGroup(const juce::MouseEvent&)
{
    SetCursor(true);
    mMouseOverGroup = true;
    EmitFocused(mSourceIndex);
}

void ModulationDragSource::OnMouseExitGroup(const juce::MouseEvent&)
{
    EmitFocused(-1);
    SetCursor(false);
    mMouseOverGroup = false;
}

void ModulationDragSource::mouseDrag(const juce::MouseEvent& inEvent)
{
    // Only an idle timer is started: startTimer restarts a running countdown, so a pointer that
    // kept moving would otherwise put off the drag for as long as it moved.
    if (!mDragging && !isTimerRunning(kDragStartTimer))
        startTimer(kDragStartTimer, kDragStartDelayMs);
    if (mDragging)
        mLastDragPosition = inEvent.getPosition();
    SmartComponent::mouseDrag(inEvent);
}

// Timers repeat until stopped, so each branch stops its own and acts once per start.
void ModulationDragSource::timerCallback(int inTimerId)
{
    if (inTimerId == kDragStartTimer)
    {
        // A display, when there is one, is dragged in place of the button. If hovering opens it,
        // it is closed before the drag starts.
        juce::Component* dragged = this;
        if (mDisplay != nullptr)
        {
            if (mShowDisplayOnHover)
                mDisplay->Close();
            dragged = mDisplay;
        }
        if (mContainer != nullptr)
            mContainer->StartDrag(juce::var(juce::String()), dragged, juce::ScaledImage(), true);
        mDragging = true;
        SetCursor(true);
        if (mIsDraggingSignal)
            (*mIsDraggingSignal)(1);
        if (mStartDraggingSignal)
            (*mStartDraggingSignal)();
        if (mDestinationEditor != nullptr)
            mDestinationEditor->Close();
        stopTimer(kDragStartTimer);
    }
    else if (inTimerId == kDraggedOverTimer)
    {
        stopTimer(kDraggedOverTimer);
        if (mDraggedOverSignal)
            (*mDraggedOverSignal)();
    }
    else
        stopTimer(inTimerId);
}

bool ModulationDragSource::IsDraggedOver(const juce::Component& inComponent) const
{
    if (!mDragging)
        return false;
    // The last position is in the button's coordinates and is converted to those of inComponent.
    // The far edges are excluded: a component 100 wide accepts x from 0 to 99.
    const juce::Point<int> at = inComponent.getLocalPoint(this, mLastDragPosition);
    return at.x >= 0 && at.x < inComponent.getWidth() && at.y >= 0 && at.y < inComponent.getHeight();
}

void ModulationDragSource::DragEnded()
{
    // Stopping the timer makes a press shorter than the delay a plain click. On a release away
    // from the button the cursor and the focused source are reset; on a release over it both stay.
    stopTimer(kDragStartTimer);
    if (!IsHovered() && mContainer != nullptr)
    {
        SetCursor(false);
        EmitFocused(-1);
    }
    mDragging = false;
}

void ModulationDragSource::mouseUp(const juce::MouseEvent& inEvent)
{
    // Runs on each release, so IsDragging with 0 and StopDragging are also sent after a plain
    // click. Because DragEnded comes first, listeners already find IsDraggedOver false.
    DragEnded();
    if (mIsDraggingSignal)
        (*mIsDraggingSignal)(0);
    if (mStopDraggingSignal)
        (*mStopDraggingSignal)();
    Button::mouseUp(inEvent);
    // Brings back the hover display that the drag start closed, if the pointer is still inside the
    // group.
    if (mMouseOverGroup && mDisplay != nullptr && mShowDisplayOnHover)
        mDisplay->Open();
}

// The rectangle is in the coordinates of the editor's parent. Without an editor or a parent on
// either side it falls back to the bounds in the button's own parent.
juce::Rectangle<int> ModulationDragSource::GetOwnerBounds() const
{
    juce::Component* editorParent =
        mDestinationEditor != nullptr ? mDestinationEditor->getParentComponent() : nullptr;
    if (editorParent == nullptr || getParentComponent() == nullptr)
        return getBounds();
    return editorParent->getLocalArea(getParentComponent(), getBounds());
}

bool ModulationDragSource::isInterestedInDragSource(const SourceDetails& inDetails)
{
    return dynamic_cast<IDragSource*>(inDetails.sourceComponent.get()) != nullptr;
}

void ModulationDragSource::itemDragEnter(const SourceDetails&)
{
    // itemDragExit cancels this timer, so a source that only passes over quickly triggers no
    // signal.
    startTimer(kDraggedOverTimer, kDraggedOverDelayMs);
}

void ModulationDragSource::itemDragExit(const SourceDetails&)
{
    stopTimer(kDraggedOverTimer);
}

} // namespace Corvane::JuceCorvaneLib
