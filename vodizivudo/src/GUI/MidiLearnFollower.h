#pragma once
// Keeps a widget parameter's MIDI-learn state in step with the controller: a listener of the
// reserved parameters that carry learn mode, the parameter chosen for learning, the record of
// each assignment change, the macros' map-assign mode, its target and macro assignments, and the
// parameter-transfer mode, writing what they say into the MIDI-learn state its parameter
// controller links. Also the lookup of a parameter's assignment in the controller's current MIDI
// configuration that the widgets' states read when they are bound.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "vodizivudo/src/Params/IParamListener.h"

namespace Corvane::VodizivUdo
{

class BaseController;
class IParamManager;
class VuvorGuiParamController;

class MidiLearnFollower : public IParamListener
{
public:
    MidiLearnFollower(IParamManager* inManager, const VuvorGuiParamController& inOwner);
    // Registers for the reserved parameters (once): called when a MIDI-learn state is first linked
    // to the owner. Until then there is no state to keep, and most controllers (those of actions,
    // the A/B comparison's one per setting parameter) never get one: registering each of them
    // for seven parameters made a fifth of an editor's build time and 7 MB.
    void Follow();
    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin) override;

private:
    IParamManager* mManager;
    bool mFollowing = false;
    const VuvorGuiParamController& mOwner;
    uint32_t mLearnModeId;
    uint32_t mSelectionId;
    uint32_t mAssignmentChangedId;
    uint32_t mMapAssignModeId;
    uint32_t mMapAssignTargetId;
    uint32_t mMacroAssignedId;
    uint32_t mTransferModeId;
};

class ControllerMidiAssignmentLookup : public JuceCorvaneLib::DeclarativeUI::IMidiAssignmentLookup
{
public:
    explicit ControllerMidiAssignmentLookup(BaseController& inController) : mController(inController) {}
    // The first controller of the user's current configuration assigned to the parameter.
    bool GetAssignment(uint32_t inParamId, int32_t& outController, int32_t& outChannel) const override;

private:
    BaseController& mController;
};

} // namespace Corvane::VodizivUdo
