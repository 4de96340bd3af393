/*
 * Joins the assignment manager base class to the plug-in controller. Learn state and names are
 * read from the controller, edits reach the base class after the configuration is marked modified,
 * and notifications go on to the controller once the base class has handled them. Ids cross two
 * conventions here: -1 on the manager's side, kNoParamId on the controller's. The lookups at the
 * end serve the parameter path and the audio thread, each with its own bank.
 */
#include "vodizivudo/src/VST3/ControllerMidiAssignments.h"

#include "vodizivudo/src/VST3/BaseController.h"

namespace Corvane::VodizivUdo
{

using namespace JuceCorvaneLib;

ControllerMidiAssignments::ControllerMidiAssignments(BaseController& inController) : mController(inController) {}

bool ControllerMidiAssignments::IsMidiLearnActive() const
{
    return mController.IsMidiLearnModeOn();
}

void ControllerMidiAssignments::SetMidiLearnActive(bool inOn)
{
    mController.SetMidiLearnMode(inOn);
}

int32_t ControllerMidiAssignments::GetMidiLearnParam() const
{
    const uint32_t id = mController.MIDICCAssignmentParamChanged();
    return id == kNoParamId ? -1 : int32_t(id);
}

void ControllerMidiAssignments::SetMidiLearnParam(int32_t inParamId, bool inFallback)
{
    // The controller tells the listeners (NotifyMidiLearnParamChanged), as it does for a learn
    // target chosen on a widget.
    mController.SelectParamForMidiLearn(inParamId < 0 ? kNoParamId : uint32_t(inParamId), inFallback);
}

void ControllerMidiAssignments::NotifyMidiLearnParamChanged(int32_t inParamId, bool inFallback)
{
    ForEachListener([&](IListener& inListener) { inListener.OnMidiLearnParamChanged(inParamId, inFallback); });
}

int32_t ControllerMidiAssignments::GetMidiLearnActiveParamId() const
{
    const uint32_t id = mController.GetMidiAssignParamId();
    return id == kNoParamId ? -1 : int32_t(id);
}

int32_t ControllerMidiAssignments::GetMidiAssignmentParamId() const
{
    // Looked up in slot 0; -1 when that slot has no such reserved parameter.
    const auto id = mController.GetReservedInternalParamId(ReservedInternal::kParamIdMidiAssignmentChanged, 0);
    return id ? int32_t(*id) : -1;
}

std::string ControllerMidiAssignments::GetParamName(int32_t inParamId) const
{
    return mController.GetParamName(uint32_t(inParamId));
}

void ControllerMidiAssignments::DeleteMidiConfig(const MidiConfigKey& inKey)
{
    // The learn target is cleared first, so that no parameter is still waiting for a controller
    // while the configuration goes away.
    SetMidiLearnParam(-1, false);
    IMidiAssignmentManager::DeleteMidiConfig(inKey);
}

void ControllerMidiAssignments::SetCCRelative(bool inIsRelative, int32_t inCC, int32_t inChannel, bool inFallback)
{
    MarkCurrentConfigModified(inFallback);
    IMidiAssignmentManager::SetCCRelative(inIsRelative, inCC, inChannel, inFallback);
}

void ControllerMidiAssignments::SetCCRange(int32_t inCC, int32_t inChannel, bool inFallback, float inMin, float inMax)
{
    // This edit marks the configuration on both sides of the change, where the other edits mark it
    // only before.
    MarkCurrentConfigModified(inFallback);
    IMidiAssignmentManager::SetCCRange(inCC, inChannel, inFallback, inMin, inMax);
    MarkCurrentConfigModified(inFallback);
}

bool ControllerMidiAssignments::SetCCEditable(bool inEditable, int32_t inCC, int32_t inChannel, bool inFallback)
{
    MarkCurrentConfigModified(inFallback);
    return IMidiAssignmentManager::SetCCEditable(inEditable, inCC, inChannel, inFallback);
}

bool ControllerMidiAssignments::SetMIDICCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback)
{
    MarkCurrentConfigModified(inFallback);
    return IMidiAssignmentManager::SetMIDICCAssigned(inParamId, inCC, inChannel, inFallback);
}

void ControllerMidiAssignments::NotifyMidiConfigChanged()
{
    // The base class goes first, so the controller's own notice follows its handling of the
    // change.
    IMidiAssignmentManager::NotifyMidiConfigChanged();
    mController.NotifyMidiAssignmentsChanged();
}

void ControllerMidiAssignments::NotifyMidiCCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel,
                                                     bool inFallback, float inMin, float inMax)
{
    IMidiAssignmentManager::NotifyMidiCCAssigned(inParamId, inCC, inChannel, inFallback, inMin, inMax);
    // The widgets show it too: a removal names no parameter, so every widget reads its own again.
    if (!inFallback)
        mController.WriteAssignmentRecord(inParamId < 0 ? kNoParamId : uint32_t(inParamId), inParamId < 0 ? -1 : inCC,
                                          inChannel, 0);
    // Unlike the record above, this notice is also sent for the fallback configuration, and on a
    // removal it keeps the real controller number instead of -1.
    mController.NotifyMidiAssignmentChanged(inParamId < 0 ? kNoParamId : uint32_t(inParamId), inCC, inChannel,
                                            inFallback ? 1 : 0, inMin, inMax);
}

std::optional<int32_t> ControllerMidiAssignments::FindRpnParam(int32_t inNumber, int32_t inChannel,
                                                               bool inIsNrpn) const
{
    const int32_t paramId = LookUpRpnParam(kControllerPathBank, inNumber, inChannel, inIsNrpn);
    // The table lookup reports a miss as -1, which becomes an empty optional here.
    return paramId != -1 ? std::optional<int32_t>(paramId) : std::nullopt;
}

AudioMidiAssignment ControllerMidiAssignments::Find(int32_t inController, int32_t inChannel) const
{
    const MidiCCAssignmentInfo info = LookUpCCAssignment(kAudioBank, inController, inChannel);
    AudioMidiAssignment assignment;
    // An entry can be found and still name no parameter; it counts as disabled. The range, mode
    // and direction fields below are filled in either way, so a reader has to look at mEnabled
    // first.
    assignment.mEnabled = info.found && info.paramId != -1;
    assignment.mParamId = assignment.mEnabled ? info.paramId : -1;
    assignment.mMin = info.min;
    assignment.mMax = info.max;
    // An entry set to kTakeoverGlobal takes the global mode at each lookup, so a change of that
    // setting needs no rewrite of the entries.
    assignment.mMode = info.takeover == kTakeoverGlobal ? GetGlobalTakeoverMode() : info.takeover;
    assignment.mRelative = info.isRelative;
    return assignment;
}

bool ControllerMidiAssignments::Takeover(int32_t inController, int32_t inChannel, int32_t inMode, float inIncoming,
                                         float inCurrent, float& outValue)
{
    // The working copy starts at the current value and is handed back whatever the result, so
    // outValue alone does not tell whether the move applies; the return value does.
    float value = inCurrent;
    const bool apply = ApplyTakeover(kAudioBank, inController, inChannel, inMode, value, inIncoming);
    outValue = value;
    return apply;
}

} // namespace Corvane::VodizivUdo
