#pragma once
// The MIDI-learn state of one bound parameter of a widget: whether the parameter can be learned
// and the controller assigned to it in the current MIDI configuration, so that the widget can
// show it. Held by value in each parameter entry of an IViewControlled.
// Threads: the message thread.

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
    MidiAssignable() = default;
    // The linked controller points here: the object stays where it is made.
    MidiAssignable(const MidiAssignable&) = delete;
    MidiAssignable& operator=(const MidiAssignable&) = delete;
    ~MidiAssignable();

    // Throws CException "Cannot have a parent null" without a parent; with a controller the
    // assignment is read at once.
    void Init(const IMidiAssignmentLookup* inLookup, SmartComponent* inParent, IParameterController* inController);
    // Links the controller to this state and reads its assignment; the parent repaints when the
    // parameter can be learned. A null controller leaves the state unassignable.
    void RefreshAssignment(IParameterController* inController);

    bool IsAssignable() const { return mAssignable; }
    int32_t GetController() const { return mController; }
    int32_t GetChannel() const { return mChannel; }

private:
    void Unlink();

    const IMidiAssignmentLookup* mLookup = nullptr;
    SmartComponent* mParent = nullptr;
    IParameterController* mLinked = nullptr;
    bool mAssignable = false;
    int32_t mController = -1;
    int32_t mChannel = -1;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
