// MIDI learn at the controller: the selection of a parameter, learn mode, assigning the next
// moved controller, editing assignments of the user's MIDI configuration and telling the
// assignment listeners. The state widgets follow lives in reserved internal parameters.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include <algorithm>
#include <cstring>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr int32_t kMidiCCAssignmentChanged = 0x20;   // restartComponent flag
constexpr int32_t kUserConfiguration = 0;
constexpr int32_t kFallbackConfiguration = 1;
constexpr float kControllerSteps = 127.0f;
// Controller numbers 120 and above (channel-mode messages, aftertouch, pitch bend) are not learned.
constexpr int32_t kFirstReservedController = 120;
constexpr uint32_t kMapAssignModeOnIndex = 12;   // reserved slot parameter "MapAssignModeOn"

// The comparison is exact, so case and spaces count. AssignMidiController uses the answer to
// decide whether a host of type 1 may still be told about a changed assignment.
bool IsMakerWrapper(const std::string& inHostName)
{
    static const char* const kWrappers[] = {"VST2 Wrapper", "VST3-AU Wrapper", "Standalone Corvane",
                                            "Corvane AAX Wrapper"};
    return std::any_of(std::begin(kWrappers), std::end(kWrappers),
                       [&](const char* inName) { return inHostName == inName; });
}

// Accepts controllers 0 to 119 on channels 0 to kNbChannels - 1. The -1 that stands for a removal
// fails here too, so AssignMidiController tests for -1 before it asks.
bool IsLearnable(int32_t inNumber, int32_t inChannel)
{
    return inNumber >= 0 && inNumber < kFirstReservedController && inChannel >= 0 &&
           inChannel < JuceCorvaneLib::MidiAssignmentConfig::kNbChannels;
}
} // namespace

// Finds the parameter an MPE message drives. The result is empty while MPE is off, or when the
// number is neither the configured slide controller nor aftertouch nor pitch bend. With
// mMpeSlideCC at 1 and mMpeGlobalChannel at 0, controller 1 on channel 0 is looked up as channel
// -1, controller 74; on channel 3 it is looked up as channel 3, controller 74.
std::optional<uint32_t> BaseController::FindMpeControllerParam(const ParameterDescriptors& inDescriptors,
                                                               int32_t inChannel, int32_t inNumber) const
{
    const bool slide = inNumber == mMpeSlideCC;
    if (!mMpeEnabled || (!slide && !IsAftertouchController(inNumber) && !IsPitchBendController(inNumber)))
        return std::nullopt;
    // The MPE table keys the global channel as -1 and every slide controller as 74.
    constexpr int32_t kTableSlideController = 74;
    return inDescriptors.GetChannelControllerParam(inChannel == mMpeGlobalChannel ? -1 : inChannel,
                                                   slide ? kTableSlideController : inNumber);
}

// Learn mode has no member of its own: it is the value of a reserved parameter, on above 0.5. When
// that parameter does not exist the mode reads as off, and the code that asks here then learns
// nothing.
bool BaseController::IsMidiLearnModeOn() const
{
    const auto id = GetReservedInternalParamId(ReservedInternal::kMidiAssign, 0);
    return id && GetParamValue(*id) > 0.5f;
}

// Writes the parameter that IsMidiLearnModeOn reads, 1 for on and 0 for off. The settings refresh
// runs only on the message thread; called from elsewhere, this method changes the parameter and
// nothing more.
void BaseController::SetMidiLearnMode(bool inOn)
{
    if (const auto id = GetReservedInternalParamId(ReservedInternal::kMidiAssign, 0))
        ForceParamValue(SourceKind::kFramework, *id, ParamValue(inOn ? 1.0f : 0.0f));
    // The next block already learns (or plays) what its controllers do.
    if (mProcessDataManager && IsMessageThread())
        mProcessDataManager->RefreshMidiSettings();
}

// Makes inId the parameter that LearnMidiController will assign the next moved controller to. The
// id is kept as a float in a reserved parameter, with -1 for no selection, which is the form
// MIDICCAssignmentParamChanged decodes. The parameter is written before the listeners and
// mMidiConfigs are told, so keep that order: a listener may ask for the selection while it is
// being told.
void BaseController::SelectParamForMidiLearn(uint32_t inId, bool inFlag)
{
    if (const auto selection = GetReservedInternalParamId(ReservedInternal::kCurrentParamIdSelected, 0))
        ForceParamValue(SourceKind::kFramework, *selection, ParamValue(inId == kNoParamId ? -1.0f : float(inId)));
    const auto listeners = mMidiAssignmentListeners;   // a listener may leave while told
    for (IMidiAssignmentListener* listener : listeners)
        listener->OnMidiLearnSelection(inId, inFlag);
    if (mMidiConfigs)
        mMidiConfigs->NotifyMidiLearnParamChanged(inId == kNoParamId ? -1 : int32_t(inId), inFlag);
}

void BaseController::ClearMidiLearnSelection()
{
    SelectParamForMidiLearn(kNoParamId, false);
}

// Decodes the selection written by SelectParamForMidiLearn: a stored 42.0 gives id 42, a stored
// -1.0 gives kNoParamId. A missing selection parameter also counts as no selection.
uint32_t BaseController::MIDICCAssignmentParamChanged() const
{
    const auto selection = GetReservedInternalParamId(ReservedInternal::kCurrentParamIdSelected, 0);
    if (!selection)
        return kNoParamId;
    const ParamValue& value = GetParamInterface(*selection).GetValue();
    if (value.IsFloat())
    {
        const float id = value.GetFloat();
        // Through 64 bits: ids above 2^31 do not fit a signed 32-bit truncation.
        return id == -1.0f ? kNoParamId : uint32_t(int64_t(id));
    }
    if (value.GetSize() == sizeof(float))
    {
        CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
        return 0;
    }
    CLOG("midi", 0, "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
    return kNoParamId;
}

// Gathers the ids in one go so that a caller can compare a changed parameter against them. The
// first three come from the internal table and the other four from the slot table; one that is not
// found is reported as kNoParamId rather than left out.
IParamManager::MidiLearnParamIds BaseController::GetMidiLearnParamIds() const
{
    MidiLearnParamIds ids;
    ids.mLearnMode = GetReservedInternalParamId(ReservedInternal::kMidiAssign, 0).value_or(kNoParamId);
    ids.mSelection = GetReservedInternalParamId(ReservedInternal::kCurrentParamIdSelected, 0).value_or(kNoParamId);
    ids.mAssignmentChanged =
        GetReservedInternalParamId(ReservedInternal::kParamIdMidiAssignmentChanged, 0).value_or(kNoParamId);
    ids.mMapAssignMode = GetReservedSlotParamId(ReservedSlot::kMapAssignModeOn, 0).value_or(kNoParamId);
    ids.mMapAssignTarget = GetReservedSlotParamId(ReservedSlot::kCurrentMapAssignTarget, 0).value_or(kNoParamId);
    ids.mMacroAssigned = GetReservedSlotParamId(ReservedSlot::kMacroAssignedChanged, 0).value_or(kNoParamId);
    ids.mTransferMode = GetReservedSlotParamId(ReservedSlot::kParamTransferAssignModeOn, 0).value_or(kNoParamId);
    return ids;
}

uint32_t BaseController::GetMidiAssignParamId() const
{
    return GetReservedInternalParamId(ReservedInternal::kMidiAssign, 0).value_or(kNoParamId);
}

uint32_t BaseController::GetMidiAssignmentChangedParamId() const
{
    return GetReservedInternalParamInterface(ReservedInternal::kParamIdMidiAssignmentChanged, 0).GetId();
}

// An id without a slot descriptor gives an empty name, not an error.
std::string BaseController::GetParamName(uint32_t inId) const
{
    const ParamDescriptor* descriptor = GetSlotParamDescriptor(inId);
    return descriptor != nullptr ? descriptor->mName : std::string();
}

// Entry point for a parameter the user has touched. The cases are tried in a fixed order: the
// learn switch itself, macro assign mode, transfer assign mode, and last MIDI learn. Only the
// parameter is chosen here; the controller follows later through LearnMidiController.
void BaseController::SetLastSelectedParameterId(uint32_t inId, bool inRemove, bool inSwitch)
{
    // The learn switch must not become the learn target itself. Touching it while the mode is on
    // drops the selection and has the output manager resend its current values; the mode is not
    // changed here.
    const auto learnParam = GetReservedInternalParamId(ReservedInternal::kMidiAssign, 0);
    if (learnParam && inId == *learnParam && IsMidiLearnModeOn())
    {
        ClearMidiLearnSelection();
        if (mOutputMidiManager)
            mOutputMidiManager->ResendCurrentValues();
        return;
    }
    const ParamDescriptor* descriptor = GetSlotParamDescriptor(inId);
    if (descriptor == nullptr)
        return;
    if (mParamMappingMgr && mParamMappingMgr->IsAssignModeOn())
    {
        // The switch of the assign mode is no candidate for a mapping. An empty optional never
        // equals an id, so when the reserved parameter is missing this test lets the parameter
        // through.
        if (inId == GetReservedSlotParamId(kMapAssignModeOnIndex, 0))
            return;
        // There is no return after this call, so a parameter picked for a macro goes on to the
        // MIDI learn tests below. Transfer mode, by contrast, ends the method.
        SelectForMacroMapping(inId, *descriptor);
    }
    else if (IsTransferAssignActive())
    {
        SetTransferAssignTarget(inId);
        OnTransferAssignChanged(inId);
        return;
    }
    // From here on the concern is MIDI learn alone; parameters without the flag stop here even if
    // they have just taken part in a macro mapping.
    if (!descriptor->HasFlag(kFlagMidiAssignable))
        return;
    if (IsInternalIndex(inId))
    {
        CLOG("midi", 4,
             "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignment on a internal parameter ",
             descriptor->mName);
        return;
    }
    // With inSwitch the mode follows the request: a selection (inRemove false) turns learning on,
    // a removal turns it off. The comparison skips the call when the mode is already right, which
    // spares a forced parameter write and a settings refresh.
    if (inSwitch && IsMidiLearnModeOn() != !inRemove)
        SetMidiLearnMode(!inRemove);
    if (!IsMidiLearnModeOn())
        return;
    // A removal acts at once, with -1 for both controller and channel, and tells the host. A
    // selection only records the parameter and waits for a controller to move.
    if (inRemove)
        AssignMidiController(inId, -1, -1, kUserConfiguration, true);
    else
        SelectParamForMidiLearn(inId, false);
}

// Decides what a touched parameter becomes in the macro being edited: destination, source or new
// target. mParamMappingMgr must exist, since it is dereferenced without a test; the caller has
// checked it. Internal parameters and those with more than one mapping are left out.
void BaseController::SelectForMacroMapping(uint32_t inId, const ParamDescriptor& inDescriptor)
{
    if (IsInternalIndex(inId) || inDescriptor.mNbMapping > 1)
        return;
    IParamMappingManager& manager = *mParamMappingMgr;
    if ((inDescriptor.mMappingRoles & kRoleMappable) == 0)
    {
        // A plain parameter becomes a destination of the macro being edited.
        if (IsPlainMacroDestination(inDescriptor))
            manager.AssignParamToMacro(inId);
        return;
    }
    // A mappable parameter becomes the current source when there is no target yet, when the target
    // has more than one mapping, or when the manager says the target accepts sources. Otherwise it
    // becomes the target itself, and its mapping 0 is selected so that editing starts at a defined
    // place.
    const uint32_t target = manager.GetAssignTargetId();
    const ParamDescriptor* targetDescriptor = target == kNoParamId ? nullptr : GetSlotParamDescriptor(target);
    if (target == kNoParamId || (targetDescriptor != nullptr && targetDescriptor->mNbMapping > 1) ||
        manager.TargetAcceptsSources())
        manager.MakeCurrentSource(inId);
    else
    {
        manager.MakeTarget(inId);
        manager.SelectMapping(0);
    }
}

uint32_t BaseController::GetParamAssignedToController(int32_t inController, int32_t inChannel) const
{
    return GetParamAssignedToController(inController, inChannel, kUserConfiguration);
}

// Gives kNoParamId in three cases: an unknown configuration kind, no entry for the controller and
// channel, and an entry whose paramId is -1, meaning that no parameter is attached.
uint32_t BaseController::GetParamAssignedToController(int32_t inNumber, int32_t inChannel, int32_t inKind) const
{
    if (!IsMidiConfigurationAvailable(inKind, "GetParamAssignedToController"))
        return kNoParamId;
    // The const_cast serves the lookup alone; the entry found is held through a const pointer and
    // only read.
    auto& configs = const_cast<ControllerMidiAssignments&>(*mMidiConfigs);
    const JuceCorvaneLib::MidiCCAssignment* entry =
        configs.GetCurrentMidiConfig(inKind == kFallbackConfiguration).FindCC(inNumber, inChannel);
    return entry != nullptr && entry->paramId != -1 ? uint32_t(entry->paramId) : kNoParamId;
}

// Called with a controller that has moved; it acts only if a parameter is selected, learn mode is
// on and the controller may be learned. The selection is kept afterwards, so a further controller
// can replace the one just learned.
void BaseController::LearnMidiController(int32_t inController, int32_t inChannel)
{
    const uint32_t selected = MIDICCAssignmentParamChanged();
    if (selected == kNoParamId || !IsMidiLearnModeOn() || !CanLearnMidiController(inController, inChannel))
        return;
    // A knob being turned sends its number again and again. When this controller is already the
    // parameter's one assignment, stopping here avoids a new record and a host restart for each
    // message.
    const auto current = mMidiConfigs->GetCurrentMidiConfig(false).GetParamCCs(selected, false);
    if (current.size() == 1 && current.front() == std::make_pair(inController, inChannel))
        return;
    // The controller is taken from its former parameter first, without telling the host; the
    // second call tells it once for both changes. If controller 71 belongs to parameter 12 and 30
    // is selected, 12 is cleared with -1 and then 30 receives 71.
    const uint32_t previous = GetParamAssignedToController(inController, inChannel, kUserConfiguration);
    if (previous != kNoParamId && previous != selected)
        AssignMidiController(previous, -1, -1, kUserConfiguration, false);
    AssignMidiController(selected, inController, inChannel, kUserConfiguration, true);
}

// Kinds 0 (user) and 1 (fallback) pass, anything else is logged under inOperation and refused.
// Only the kind is checked: the methods that rely on this go on to dereference mMidiConfigs.
bool BaseController::IsMidiConfigurationAvailable(int32_t inKind, const char* inOperation) const
{
    if (inKind == kUserConfiguration || inKind == kFallbackConfiguration)
        return true;
    CLOG("midi", 4, "[", inOperation, "] MIDI configuration of kind ", inKind, " not available: skipped");
    return false;
}

bool BaseController::AssignMidiController(uint32_t inId, int32_t inController, int32_t inChannel, bool inNotifyHost)
{
    return AssignMidiController(inId, inController, inChannel, kUserConfiguration, inNotifyHost);
}

// All assignments and removals made by learning or selecting end here. An inNumber of -1 removes
// the assignment of inId. True means that the configuration was handled and the change record
// written, whether or not the host was told.
bool BaseController::AssignMidiController(uint32_t inId, int32_t inNumber, int32_t inChannel, int32_t inKind,
                                          bool inNotifyHost)
{
    if (!IsMidiConfigurationAvailable(inKind, "AssignMidiController"))
        return false;
    const bool fallback = inKind == kFallbackConfiguration;
    mMidiConfigs->MarkCurrentConfigModified(fallback);
    // A refused controller leaves the parameter's current assignment in place.
    if (inNumber != -1 && !IsLearnable(inNumber, inChannel))
        return false;
    // A refusal by the configuration ends an assignment, but not a removal: with -1 the method
    // goes on, so the record is still written and followers see the parameter as unassigned.
    if (!mMidiConfigs->SetMIDICCAssigned(int32_t(inId), inNumber, inChannel, fallback) && inNumber != -1)
        return false;
    // Must come after the configuration has changed, because the record is filled from the entry
    // that is now stored there.
    WriteAssignmentRecord(inId, inNumber, inChannel, inKind);
    // For host type 1 the restart is sent only if the host name is one of the known wrappers;
    // other host types are always eligible. The flag asks a VST3 host to query the controller's
    // MIDI mapping again.
    const bool hostMayBeTold = !(mPluginHostType == 1 && !IsMakerWrapper(mHostName));
    if (inNotifyHost && hostMayBeTold && componentHandler)
        componentHandler->restartComponent(kMidiCCAssignmentChanged);
    return true;
}

// Publishes one change as a block of bytes in a reserved parameter, so widgets can follow
// assignments by watching that parameter. The copies fix the layout: 4-byte fields at offsets 0,
// 4, 8, 12 and 16, then single bytes at 20 and 21. Readers depend on these offsets and on the
// native byte order.
void BaseController::WriteAssignmentRecord(uint32_t inId, int32_t inNumber, int32_t inChannel, int32_t inKind)
{
    const auto changed = GetReservedInternalParamId(ReservedInternal::kParamIdMidiAssignmentChanged, 0);
    if (!changed)
        return;
    // 24 bytes: id, controller, channel, minimum, maximum, takeover flag, configuration kind, padding.
    uint8_t record[24] = {};
    // A removal names no controller and no channel.
    int32_t id = int32_t(inId), controller = inNumber, channel = inNumber == -1 ? -1 : inChannel;
    float min = 0.0f, max = 1.0f;
    uint8_t takeover = 0;   // the entry's takeover value is 1 (hook)
    if (inNumber != -1)
    {
        // For an assignment the id comes from the stored entry, not from inId, so the record shows
        // what the configuration really holds. If no entry is found the id stays -1 and the range
        // stays 0 to 1.
        id = -1;
        if (const JuceCorvaneLib::MidiCCAssignment* entry =
                mMidiConfigs->GetCurrentMidiConfig(inKind == kFallbackConfiguration).FindCC(inNumber, inChannel))
        {
            id = entry->paramId;
            // Entries keep their range in controller steps, the record carries it from 0 to 1: a
            // minimum of 0 stays 0, 64 becomes about 0.504 and 127 becomes 1.
            min = float(entry->min) * (1.0f / kControllerSteps);
            max = float(entry->max) * (1.0f / kControllerSteps);
            takeover = entry->takeover == JuceCorvaneLib::kTakeoverHook ? 1 : 0;
        }
    }
    const uint8_t kind = uint8_t(inKind);
    std::memcpy(record + 0, &id, 4);
    std::memcpy(record + 4, &controller, 4);
    std::memcpy(record + 8, &channel, 4);
    std::memcpy(record + 12, &min, 4);
    std::memcpy(record + 16, &max, 4);
    record[20] = takeover;
    record[21] = kind;
    ParamValue value;
    value.SetData(record, sizeof(record));
    ForceParamValue(SourceKind::kFramework, *changed, value);
}

void BaseController::RemoveMidiConfig(const std::string& inConfigurationName)
{
    // The selection is dropped first, and so also when no configuration of that name exists.
    ClearMidiLearnSelection();
    const JuceCorvaneLib::MidiConfigKey key{inConfigurationName, false};
    if (!mMidiConfigs->HasMidiConfig(key))
    {
        CLOG("midi", 4, "[RemoveMidiConfig] no configuration named ", inConfigurationName);
        return;
    }
    mMidiConfigs->DeleteMidiConfig(key);
}

void BaseController::RemoveMidiAssignment(uint32_t inId, int32_t inNumber, int32_t inChannel, int32_t inKind)
{
    if (!IsMidiConfigurationAvailable(inKind, "RemoveMidiAssignment"))
        return;
    const bool fallback = inKind == kFallbackConfiguration;
    mMidiConfigs->MarkCurrentConfigModified(fallback);
    // Removes only if the controller still drives inId, so a caller with an outdated picture
    // cannot take the assignment of another parameter.
    if (GetParamAssignedToController(inNumber, inChannel, inKind) != inId)
        return;
    // The entry goes first, then the takeover state kept for that controller, and the lookup is
    // published last so that it reflects the removal. Unlike AssignMidiController, this path
    // writes no change record and does not restart the host.
    mMidiConfigs->GetCurrentMidiConfig(fallback).RemoveCCAssignment(inNumber, inChannel);
    mMidiConfigs->ResetTakeoverStates(inNumber, inChannel);
    mMidiConfigs->PublishLookup();
}

void BaseController::SetMidiAssignmentRange(int32_t inNumber, int32_t inChannel, int32_t inKind, float inMin,
                                            float inMax)
{
    if (!IsMidiConfigurationAvailable(inKind, "SetMidiAssignmentRange"))
        return;
    const bool fallback = inKind == kFallbackConfiguration;
    mMidiConfigs->MarkCurrentConfigModified(fallback);
    // The range comes in controller steps; a bound outside them is held at its end.
    const float min = std::clamp(inMin, 0.0f, kControllerSteps) / kControllerSteps;
    const float max = std::clamp(inMax, 0.0f, kControllerSteps) / kControllerSteps;
    mMidiConfigs->SetCCRange(inNumber, inChannel, fallback, min, max);
    const auto listeners = mMidiAssignmentListeners;
    for (IMidiAssignmentListener* listener : listeners)
        listener->OnMidiAssignmentRangeChanged(inNumber, inChannel, inKind, inMin, inMax);
}

bool BaseController::SetMidiAssignmentOption(uint8_t inValue, int32_t inNumber, int32_t inChannel, int32_t inKind)
{
    if (!IsMidiConfigurationAvailable(inKind, "SetMidiAssignmentOption"))
        return false;
    const bool fallback = inKind == kFallbackConfiguration;
    mMidiConfigs->MarkCurrentConfigModified(fallback);
    // The option of an assignment is how its values arrive: 1 relative steps, else absolute.
    JuceCorvaneLib::MidiCCAssignment* entry = mMidiConfigs->GetCurrentMidiConfig(fallback).FindCC(inNumber, inChannel);
    if (entry == nullptr)
        return false;
    // The entry is edited in place, so the lookup has to be published afterwards, as after a
    // removal. False means that the controller has no entry to change.
    entry->isRelative = inValue == 1 ? 1 : 0;
    mMidiConfigs->PublishLookup();
    return true;
}

// For changes that concern the whole configuration: listeners get one general call, and the output
// manager gets -1 in place of a controller number.
void BaseController::NotifyMidiAssignmentsChanged()
{
    const auto listeners = mMidiAssignmentListeners;
    for (IMidiAssignmentListener* listener : listeners)
        listener->OnAllMidiAssignmentsChanged();
    if (mOutputMidiManager)
        mOutputMidiManager->RefreshAssignments(-1);
}

// Counterpart for a single assignment: the listeners get its details, and the output manager is
// asked to refresh that controller number alone.
void BaseController::NotifyMidiAssignmentChanged(uint32_t inId, int32_t inNumber, int32_t inChannel, int32_t inKind,
                                                 float inMin, float inMax)
{
    const auto listeners = mMidiAssignmentListeners;
    for (IMidiAssignmentListener* listener : listeners)
        listener->OnMidiAssignmentChanged(inId, inNumber, inChannel, inKind, inMin, inMax);
    if (mOutputMidiManager)
        mOutputMidiManager->RefreshAssignments(inNumber);
}

// Null and repeated registrations are ignored, so a listener is told once per change. The list
// holds plain pointers and does not own them: a listener must be removed before it is destroyed.
void BaseController::AddMidiAssignmentListener(IMidiAssignmentListener* inListener)
{
    if (inListener != nullptr &&
        std::find(mMidiAssignmentListeners.begin(), mMidiAssignmentListeners.end(), inListener) ==
            mMidiAssignmentListeners.end())
        mMidiAssignmentListeners.push_back(inListener);
}

// Removing a listener that is not registered changes nothing. The notifying loops run over copies
// of the list, so this may be called from inside a notification.
void BaseController::RemoveMidiAssignmentListener(IMidiAssignmentListener* inListener)
{
    mMidiAssignmentListeners.erase(
        std::remove(mMidiAssignmentListeners.begin(), mMidiAssignmentListeners.end(), inListener),
        mMidiAssignmentListeners.end());
}

} // namespace Corvane::VodizivUdo
