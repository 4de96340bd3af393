/*
 * Tracks how the assign modes show one parameter on its widget, and turns that state into an
 * overlay colour and a claim on mouse presses. Init attaches the state to a parent component, and
 * RefreshAssignment links it with a controller in both directions. The setters then store what
 * they are told and repaint the parent. TakesMouse gates both HandlePress and the painting, so a
 * widget shows an overlay just when its presses are taken.
 */
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// One set of colours shared by all instances, built on first use.
MidiAssignable::OverlayColours& Colours()
{
    static MidiAssignable::OverlayColours colours;
    return colours;
}
} // namespace

// Nothing is repainted here: widgets show the new colours at their next paint.
void MidiAssignable::SetOverlayColours(const OverlayColours& inColours)
{
    Colours() = inColours;
}

const MidiAssignable::OverlayColours& MidiAssignable::GetOverlayColours()
{
    return Colours();
}

MidiAssignable::MidiAssignable() : mHoverWatcher(*this) {}

// Unlinking keeps the controller from pointing at a dead object. The safe pointer is null if the
// parent went first, and then there is no listener to remove.
MidiAssignable::~MidiAssignable()
{
    Unlink();
    if (mParent != nullptr)
        mParent->removeMouseListener(&mHoverWatcher);
}

// The back pointer is cleared only while it still names this object, since another MidiAssignable
// may have linked itself to the same controller since.
void MidiAssignable::Unlink()
{
    if (mLinked != nullptr && mLinked->GetMidiAssignable() == this)
        mLinked->SetMidiAssignable(nullptr);
    mLinked = nullptr;
}

// The watcher leaves the former parent before joining the new one, so a repeated Init does not
// leave it listening to both. The flag true also brings it the mouse events of nested children. A
// null controller leaves an existing link alone.
void MidiAssignable::Init(const IMidiAssignmentLookup* inLookup, SmartComponent* inParent,
                          IParameterController* inController)
{
    if (inParent == nullptr)
        throw CException("Cannot have a parent null", __FILE__, __LINE__);
    mLookup = inLookup;
    if (mParent != nullptr)
        mParent->removeMouseListener(&mHoverWatcher);
    mParent = inParent;
    mSmartParent = inParent;
    inParent->addMouseListener(&mHoverWatcher, true);
    if (inController != nullptr)
        RefreshAssignment(inController);
}

// Resets first, so that the early returns leave no learn state or assignment of the former
// controller behind. The assignable flag is set before ReadAssignment, which repaints only if it
// is on.
void MidiAssignable::RefreshAssignment(IParameterController* inController)
{
    Unlink();
    mAssignable = false;
    mLearnMode = false;
    mSelected = false;
    mController = -1;
    mChannel = -1;
    mShowsMapAssignMode = mMapAssignable = mTransferAssignable = false;
    mIsMapAssignTarget = false;
    if (inController == nullptr)
        return;
    mLinked = inController;
    inController->SetMidiAssignable(this);
    mAssignable = inController->IsMidiAssignable();
    mShowsMapAssignMode = inController->ShowsMapAssignMode();
    mMapAssignable = inController->IsMapAssignable();
    mTransferAssignable = inController->IsTransferAssignable();
    ReadAssignment();
    if (!mAssignable)
        return;
    mLearnMode = inController->IsMidiLearnModeOn();
    mSelected = inController->IsSelectedForMidiAssignment();
    Repaint();
}

// Both numbers return to -1 whenever there is no link, no lookup or no assignment, whatever the
// lookup wrote into them.
void MidiAssignable::ReadAssignment()
{
    if (mLinked == nullptr || mLookup == nullptr ||
        !mLookup->GetAssignment(mLinked->GetParamId(), mController, mChannel))
    {
        mController = -1;
        mChannel = -1;
    }
    if (mAssignable)
        Repaint();
}

void MidiAssignable::SetLearnMode(bool inOn)
{
    if (!mAssignable || mLearnMode == inOn)
        return;
    mLearnMode = inOn;
    Repaint();
}

void MidiAssignable::SetSelected(bool inSelected)
{
    if (!mAssignable || mSelected == inSelected)
        return;
    mSelected = inSelected;
    Repaint();
}

void MidiAssignable::SetAssignment(int32_t inController, int32_t inChannel)
{
    if (!mAssignable || (mController == inController && mChannel == inChannel))
        return;
    mController = inController;
    mChannel = inChannel;
    Repaint();
}

// Accepts a parameter that merely shows the mode as well as a mappable one, but TakesMouse reacts
// to the flag only for a mappable one.
void MidiAssignable::SetMapAssignModeOn(bool inOn)
{
    if (!mShowsMapAssignMode && !mMapAssignable)
        return;
    mMapAssignModeOn = inOn;
    Repaint();
}

void MidiAssignable::SetMapAssignModeOnForTarget(bool inOn)
{
    if (!mMapAssignable)
        return;
    mMapAssignModeOnForTarget = inOn;
    Repaint();
}

void MidiAssignable::SetMapAssignTarget(bool inIsTarget)
{
    if (!mMapAssignable)
        return;
    mIsMapAssignTarget = inIsTarget;
    Repaint();
}

void MidiAssignable::SetMacroAssigned(bool inAssigned)
{
    if (!mMapAssignable)
        return;
    mIsMacroAssigned = inAssigned;
    Repaint();
}

void MidiAssignable::SetTransferModeOn(bool inOn)
{
    if (!mTransferAssignable)
        return;
    mTransferModeOn = inOn;
    Repaint();
}

void MidiAssignable::SetTransferTarget(bool inIsTarget)
{
    if (!mTransferAssignable)
        return;
    mIsTransferTarget = inIsTarget;
    Repaint();
}

// Once a mode shows the parameter, the press is consumed even if no controller is linked, so it
// does not reach the widget's value.
bool MidiAssignable::HandlePress(const juce::MouseEvent& inEvent)
{
    if (!TakesMouse())
        return false;
    if (mLinked != nullptr)
        mLinked->SelectForAssignment(inEvent.mods.isPopupMenu() || inEvent.mods.isCtrlDown(), false);
    return true;
}

juce::Colour MidiAssignable::GetOverlayColour() const
{
    if (!TakesMouse())
        return juce::Colour();
    const OverlayColours& colours = Colours();
    // Transfer is tested first and returns at once, which is how it overrides the two other modes.
    if (mTransferAssignable && mTransferModeOn)
        return (mIsTransferTarget ? colours.mAssigned : colours.mHover).withAlpha(kOverlayAlpha);
    juce::Colour colour;
    if (mAssignable && mLearnMode)
    {
        // The order sets the priority: a chosen parameter keeps its colour under the pointer, and
        // an assigned one shows the hover colour while pointed at. With controller 21, neither
        // chosen nor hovered, the assigned colour results; with -1, a transparent one.
        if (mSelected)
            colour = colours.mSelected;
        else if (IsHovered())
            colour = colours.mHover;
        else if (mController != -1)
            colour = colours.mAssigned;
        else
            return juce::Colour();
    }
    else
        colour = mIsMacroAssigned || mIsMapAssignTarget ? colours.mAssigned : colours.mHover;
    return colour.withAlpha(kOverlayAlpha);
}

bool MidiAssignable::PaintAssignOverlay(juce::Graphics& g) const
{
    if (!TakesMouse() || mParent == nullptr || !IsParentEnabled())
        return false;
    // Every learnable widget is framed, so that learn mode shows what can be learned.
    const juce::Colour overlay = GetOverlayColour();
    // A transparent overlay would give an invisible frame, so the frame falls back to the hover
    // colour. The current colour is then set to the overlay itself, and a caller filling with it
    // draws nothing if it is transparent.
    g.setColour(overlay.getAlpha() != 0 ? overlay : Colours().mHover.withAlpha(kOverlayAlpha));
    g.drawRect(mParent->getLocalBounds(), 1);
    g.setColour(overlay);
    return true;
}

void MidiAssignable::Repaint() const
{
    if (mParent != nullptr)
        mParent->repaint();
}

void MidiAssignable::RepaintIfShown() const
{
    if (TakesMouse())
        Repaint();
}

bool MidiAssignable::IsHovered() const
{
    // The component named both: it is alive while the safe pointer holds it.
    return mParent != nullptr && (mSmartParent->IsHovered() || mParent->isMouseOver(true));
}

// Reads mParent without a test, so callers check it first, as PaintAssignOverlay does.
bool MidiAssignable::IsParentEnabled() const
{
    return mParent->isEnabled() || mSmartParent->GetReactToMouseWhenDisabled();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
