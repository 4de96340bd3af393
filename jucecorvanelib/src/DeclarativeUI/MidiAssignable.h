#pragma once
// The MIDI-learn state of one bound parameter of a widget: whether the parameter can be learned,
// the controller assigned to it in the current MIDI configuration, and what MIDI learn shows on
// the widget (learn mode on, the parameter chosen for learning), so that the widget can tint
// itself and leave presses to MIDI learn. Held by value in each parameter entry of an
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

    // True while learn mode shows this parameter: presses, drags and double clicks on the widget
    // belong to MIDI learn then, not to the value.
    bool TakesMouse() const { return mAssignable && mLearnMode; }
    // A press that MIDI learn takes chooses the parameter for learning (a pop-up press, Ctrl or
    // the right button, removes its assignment); false when the press is the widget's.
    bool HandlePress(const juce::MouseEvent& inEvent);

    // Transparent outside learn mode and for a parameter neither under the pointer, chosen nor
    // assigned; else the colour of the first of these states, with alpha 0x80.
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
    bool mLearnMode = false;
    bool mSelected = false;
    int32_t mController = -1;
    int32_t mChannel = -1;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
