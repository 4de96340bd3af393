/*
 * Translates changes of seven reserved parameters into calls on the owner's MIDI-learn state. The
 * constructor only copies their ids; Follow registers the listener, and OnParamChanged then picks
 * the action by id. The state is fetched from the owner at each change, and a change that finds
 * none is dropped. Messages about one parameter reach every registered follower, so each compares
 * the id carried with its owner's. The assignment lookup works apart from this and asks the
 * controller's current configuration.
 */
#include "vodizivudo/src/GUI/MidiLearnFollower.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"
#include "vodizivudo/src/GUI/VuvorGuiParamController.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/IParamManager.h"
#include "vodizivudo/src/VST3/ParamInterface.h"

#include <cstring>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kNone = 0xFFFFFFFFu;
// The record of an assignment change: parameter id, controller number, channel, then its range,
// takeover and configuration kind.
constexpr uint64_t kAssignmentRecordSize = 24;
// The part that is read: id at byte 0, controller at 4, channel at 8, four bytes each.
constexpr uint64_t kAssignmentFieldsSize = 12;
} // namespace

MidiLearnFollower::MidiLearnFollower(IParamManager* inManager, const VuvorGuiParamController& inOwner)
    : mManager(inManager), mOwner(inOwner)
{
    // Without a manager the ids keep their defaults, which is harmless because Follow then
    // registers nothing.
    const IParamManager::MidiLearnParamIds ids =
        inManager != nullptr ? inManager->GetMidiLearnParamIds() : IParamManager::MidiLearnParamIds{};
    mLearnModeId = ids.mLearnMode;
    mSelectionId = ids.mSelection;
    mAssignmentChangedId = ids.mAssignmentChanged;
    mMapAssignModeId = ids.mMapAssignMode;
    mMapAssignTargetId = ids.mMapAssignTarget;
    mMacroAssignedId = ids.mMacroAssigned;
    mTransferModeId = ids.mTransferMode;
}

void MidiLearnFollower::Follow()
{
    // The flag makes repeated calls harmless: the listener is registered once per id.
    if (mFollowing || mManager == nullptr)
        return;
    mFollowing = true;
    for (const uint32_t id : {mLearnModeId, mSelectionId, mAssignmentChangedId, mMapAssignModeId, mMapAssignTargetId,
                              mMacroAssignedId, mTransferModeId})
        if (id != kNone)
            mManager->RegisterController(id, this);
}

void MidiLearnFollower::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin)
{
    JuceCorvaneLib::DeclarativeUI::MidiAssignable* state = mOwner.GetMidiAssignable();
    if (state == nullptr || inOrigin == ParamChangeSource::kOwnHandler)
        return;
    if (inParamId == mLearnModeId)
        state->SetLearnMode(inValue.IsFloat() && inValue.GetFloat() > 0.0f);
    else if (inParamId == mSelectionId)
    {
        // -1 means nothing is selected and is ruled out before the conversion, where it would turn
        // into 0xFFFFFFFF. The step through int64_t keeps a negative float from being converted
        // straight to unsigned, which is undefined.
        const float selected = inValue.IsFloat() ? inValue.GetFloat() : -1.0f;
        state->SetSelected(selected != -1.0f && uint32_t(int64_t(selected)) == mOwner.GetParamId());
    }
    else if (inParamId == mMapAssignModeId)
    {
        const bool on = inValue.IsFloat() && inValue.GetFloat() > 0.0f;
        state->SetMapAssignModeOn(on);
        state->SetMapAssignModeOnForTarget(on);
    }
    else if (inParamId == mMapAssignTargetId)
    {
        // Here any negative value, like a value that is not a float, means no target.
        const float target = inValue.IsFloat() ? inValue.GetFloat() : -1.0f;
        state->SetMapAssignTarget(target >= 0.0f && uint32_t(int64_t(target)) == mOwner.GetParamId());
    }
    else if (inParamId == mMacroAssignedId)
    {
        // {parameter id, assigned flag}; an id of -1 clears every widget.
        constexpr uint64_t kMacroRecordSize = 8;
        // A longer record is accepted and its first eight bytes are used; a shorter one would be
        // read past its end.
        if (inValue.IsFloat() || inValue.GetSize() < kMacroRecordSize)
            return;
        int32_t id = -1, assigned = 0;
        std::memcpy(&id, inValue.GetData(), 4);
        std::memcpy(&assigned, inValue.GetData() + 4, 4);
        if (id == -1)
            state->SetMacroAssigned(false);
        else if (uint32_t(id) == mOwner.GetParamId())
            state->SetMacroAssigned(assigned != 0);
    }
    else if (inParamId == mTransferModeId)
    {
        // The target mark is asked of the owner again whenever the mode changes, on or off.
        state->SetTransferModeOn(inValue.IsFloat() && inValue.GetFloat() > 0.0f);
        state->SetTransferTarget(mOwner.IsTransferTarget());
    }
    else if (inParamId == mAssignmentChangedId)
    {
        // A wrong size is always logged but only refused when the three fields do not fit: 16
        // bytes are logged and applied, 8 are logged and dropped.
        if (inValue.IsFloat() || inValue.GetSize() != kAssignmentRecordSize)
            CLOG("gui", CLog::kError, "ParamIdMidiAssignmentChanged data value size is wrong for param :", inParamId,
                 ", is ", inValue.IsFloat() ? 4 : inValue.GetSize(), " should be :", kAssignmentRecordSize);
        if (inValue.IsFloat() || inValue.GetSize() < kAssignmentFieldsSize)
            return;
        uint32_t id = 0;
        int32_t controller = -1, channel = -1;
        std::memcpy(&id, inValue.GetData(), 4);
        std::memcpy(&controller, inValue.GetData() + 4, 4);
        std::memcpy(&channel, inValue.GetData() + 8, 4);
        // A controller or channel out of their ranges is refused, never shown as another.
        const bool assigned = controller != -1 || channel != -1;
        // Controller and channel both -1 mean unassigned and skip this check, so the pair goes on
        // and clears the assignment. Controller 7 with channel -1 counts as assigned and is
        // refused.
        if (assigned && (controller < 0 || controller >= JuceCorvaneLib::MidiAssignmentConfig::kNbControllersPerChannel ||
                         channel < 0 || channel >= JuceCorvaneLib::MidiAssignmentConfig::kNbChannels))
        {
            CLOG("gui", CLog::kError, "ParamIdMidiAssignmentChanged record out of range: controller ", controller,
                 ", channel ", channel);
            return;
        }
        // A record for another parameter is ignored; the id 0xFFFFFFFF concerns every follower and
        // makes its state read the assignment again.
        if (id == mOwner.GetParamId())
            state->SetAssignment(controller, channel);
        else if (id == kNone)
            state->ReadAssignment();
    }
}

bool ControllerMidiAssignmentLookup::GetAssignment(uint32_t inParamId, int32_t& outController,
                                                    int32_t& outChannel) const
{
    // Each entry pairs a controller with its channel. Without an entry the outputs stay untouched,
    // so callers must check the result.
    const auto assigned = mController.GetMidiConfigs().GetCurrentMidiConfig(false).GetParamCCs(inParamId, false);
    if (assigned.empty())
        return false;
    outController = assigned.front().first;
    outChannel = assigned.front().second;
    return true;
}

} // namespace Corvane::VodizivUdo
