#pragma once
// The MIDI-learn state of one bound parameter of a widget: whether the parameter can be learned,
// the controller assigned to it in the current MIDI configuration, and what MIDI learn shows on
// the widget (learn mode on, the parameter chosen for learning), so that the widget can tint
// itself and leave presses to MIDI learn. The same for the macros' map-assign mode (the parameter
// can be mapped, is the mapping's target, is driven by a macro) and the parameter-transfer mode
// (the parameter can receive a transfer, is its target); learn mode's colour wins over
// map-assign's, transfer's over both. Held by value in each parameter entry of an
// IViewControlled; the parameter controller keeps the learn flags in step with the controller.
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IParameterController;
class SmartComponent;

// Answers which controller the current MIDI configuration assigns to a parameter.
class IMidiAssignmentLookup
{
public:
    virtual ~IMidiAssignmentLookup() = default;
    // False when nothing is assigned to the parameter.
    virtual bool GetAssignment(uint32_t inParamId, int32_t& outController, int32_t& outChannel) const = 0;
};

class MidiAssignable
{
public:
    // The colours laid over widgets in learn mode (their alpha is replaced by 0x80): under the
    // pointer, the parameter chosen for learning, a parameter that has a controller.
    struct OverlayColours
    {
        juce::Colour mHover{0xff4fc3f7};
        juce::Colour mSelected{0xffff9800};
        juce::Colour mAssigned{0xff66bb6a};
    };
    static constexpr uint8_t kOverlayAlpha = 0x80;
    static void SetOverlayColours(const OverlayColours& inColours);
    static const OverlayColours& GetOverlayColours();

    MidiAssignable();
    // The linked controller points here: the object stays where it is made.
    MidiAssignable(const MidiAssignable&) = delete;
    MidiAssignable& operator=(const MidiAssignable&) = delete;
    ~MidiAssignable();

    // Throws CException "Cannot have a parent null" without a parent; with a controller the
    // assignment is read at once.
    void Init(const IMidiAssignmentLookup* inLookup, SmartComponent* inParent, IParameterController* inController);
    // Links the controller to this state and reads its assignment, learn mode and selection; the
    // parent repaints when the parameter can be learned. A null controller leaves the state
    // unassignable.
    void RefreshAssignment(IParameterController* inController);

    bool IsAssignable() const { return mAssignable; }
    bool IsMapAssignable() const { return mMapAssignable; }
    bool IsTransferAssignable() const { return mTransferAssignable; }
    bool IsMapAssignModeOn() const { return mMapAssignModeOn || mMapAssignModeOnForTarget; }
    bool IsTransferModeOn() const { return mTransferModeOn; }
    int32_t GetController() const { return mController; }
    int32_t GetChannel() const { return mChannel; }
    bool IsLearnMode() const { return mLearnMode; }
    bool IsSelected() const { return mSelected; }

    // The learn flags as the controller tells them; each stores only for a learnable parameter
    // and repaints the parent when it changed.
    void SetLearnMode(bool inOn);
    void SetSelected(bool inSelected);
    void SetAssignment(int32_t inController, int32_t inChannel);
    // Reads the assignment again from the lookup.
    void ReadAssignment();
    // The map-assign and transfer modes as the controller tells them; each stores only for a
    // parameter that shows that mode and repaints the parent.
    void SetMapAssignModeOn(bool inOn);
    void SetMapAssignModeOnForTarget(bool inOn);
    void SetMapAssignTarget(bool inIsTarget);
    void SetMacroAssigned(bool inAssigned);
    void SetTransferModeOn(bool inOn);
    void SetTransferTarget(bool inIsTarget);

    // True while learn mode (or the map-assign or transfer mode) shows this parameter: presses,
    // drags and double clicks on the widget choose it then, not its value.
    bool TakesMouse() const
    {
        return (mAssignable && mLearnMode) || (mMapAssignable && IsMapAssignModeOn()) ||
               (mTransferAssignable && mTransferModeOn);
    }
    // A press that MIDI learn takes chooses the parameter for learning (a pop-up press, Ctrl or
    // the right button, removes its assignment); false when the press is the widget's.
    bool HandlePress(const juce::MouseEvent& inEvent);

    // Transparent outside the modes and for a parameter neither under the pointer, chosen nor
    // assigned; else the colour of the first of these states, with alpha 0x80. In map-assign
    // mode a mappable parameter shows the assigned colour as the target or while a macro drives
    // it, the hover colour otherwise; learn mode overrides that, and transfer mode (the assigned
    // colour for its target) overrides both.
    juce::Colour GetOverlayColour() const;
    // While learn mode shows the parameter on an enabled widget (or one that reacts to the mouse
    // when disabled): frames the widget, leaves the overlay colour as the current colour and
    // answers true. False otherwise, with the graphics untouched.
    bool PaintAssignOverlay(juce::Graphics& g) const;

private:
    // Repaints the parent when the pointer enters or leaves it while learn mode shows.
    class HoverWatcher : public juce::MouseListener
    {
    public:
        explicit HoverWatcher(MidiAssignable& inOwner) : mOwner(inOwner) {}
        void mouseEnter(const juce::MouseEvent&) override { mOwner.RepaintIfShown(); }
        void mouseExit(const juce::MouseEvent&) override { mOwner.RepaintIfShown(); }

    private:
        MidiAssignable& mOwner;
    };

    void Unlink();
    void Repaint() const;
    void RepaintIfShown() const;
    bool IsHovered() const;
    bool IsParentEnabled() const;

    const IMidiAssignmentLookup* mLookup = nullptr;
    juce::Component::SafePointer<juce::Component> mParent;
    SmartComponent* mSmartParent = nullptr;
    IParameterController* mLinked = nullptr;
    HoverWatcher mHoverWatcher;
    bool mAssignable = false;
    bool mShowsMapAssignMode = false;
    bool mMapAssignable = false;
    bool mIsMapAssignTarget = false;
    bool mIsMacroAssigned = false;
    bool mTransferAssignable = false;
    bool mIsTransferTarget = false;
    bool mMapAssignModeOn = false;
    bool mMapAssignModeOnForTarget = false;
    bool mTransferModeOn = false;
    bool mLearnMode = false;
    bool mSelected = false;
    int32_t mController = -1;
    int32_t mChannel = -1;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
