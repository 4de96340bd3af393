// MIDI learn at the controller: the host's MIDI-mapping query, the MIDI-CC helper parameters
// through which the host delivers controllers, and assigning learned controllers.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <cmath>
#include <cstring>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr int32_t kMidiCCAssignmentChanged = 0x20;   // restartComponent flag
}

Steinberg::tresult BaseController::getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                               Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                               Steinberg::Vst::ParamID& id)
{
    if (channel < 0 || channel > 15)
        return Steinberg::kResultFalse;
    if (mMpeEnabled)
    {
        if (mMpeGlobalChannel == 15 && channel < 15 - mMpeNoteChannels)
            return Steinberg::kResultFalse;
        if (mMpeGlobalChannel == 0 && channel > mMpeNoteChannels)
            return Steinberg::kResultFalse;
    }
    else if (mMidiChannelIndex != 0 && mMidiChannelIndex != channel + 1)
        return Steinberg::kResultFalse;
    if (busIndex == 0)
        if (const ParameterDescriptors* descriptors = GetInstrumentDescriptors())
            if (const auto fixed = descriptors->GetMidiControllerParam(midiControllerNumber, channel))
            {
                id = *fixed;
                return Steinberg::kResultOk;
            }
    if (midiControllerNumber < 0 || midiControllerNumber > 129 || mFirstMidiHelperId == kNoParamId)
        return Steinberg::kResultFalse;
    id = mFirstMidiHelperId + uint32_t(channel) * kMidiHelperControllers + uint32_t(midiControllerNumber);
    CLOG("midi", 0, "get midi assignment : cc ", midiControllerNumber, ", chan ", channel, ", tag ", id);
    return Steinberg::kResultOk;
}

Steinberg::tresult BaseController::HandleMidiHelperChange(uint32_t inId, double inValue)
{
    const uint32_t k = inId - mFirstMidiHelperId;
    if (mPresetManager)
        mPresetManager->GetPresetBrowserController();   // throws when the browser is not there yet
    if (BaseParameter* helper = GetParameterById(inId))
    {
        ParamValue value(static_cast<float>(inValue));
        helper->SetValue(value, SourceKind::kSilent, ParamNotifyMode::kNever);
    }
    const int32_t channel = int32_t(k / kMidiHelperControllers);
    const int32_t number = int32_t(k % kMidiHelperControllers);
    CLOG("midi", 1, "setParamNormalized: midi cc ", number, " chan ", channel, " val ", inValue);
    if (number == 0 || number == 32)
        return HandleBankSelect(number, channel, inValue);
    LearnMidiController(number, channel);
    if (IsMidiLearnModeOn())
        return Steinberg::kResultOk;
    const auto assignment = mMidiAssignments.Find(number, channel);
    if (!assignment)
    {
        CLOG("midi", 1, " Param midi ", inId, " not assigned");
        return Steinberg::kResultOk;
    }
    // A relative encoder on the browsing controls measures its next step from the centre.
    if (assignment->mParamId == GetReservedHostParamId(ReservedHost::kBrowsePreset, 0) ||
        assignment->mParamId == GetReservedHostParamId(ReservedHost::kBrowseFilter, 0))
        if (BaseParameter* helper = GetParameterById(inId))
        {
            if (auto* vst = dynamic_cast<VstParam*>(helper))
                vst->SetNormalizedFromHost(0.5);
            ParamValue centre(0.5f);
            helper->SetValue(centre, SourceKind::kSilent, ParamNotifyMode::kNever);
        }
    const float scaled = float(inValue) * (assignment->mMax - assignment->mMin) + assignment->mMin;
    const BaseParameter* target = GetParameterById(assignment->mParamId);
    if (target == nullptr || !target->GetValue().IsFloat())
        return Steinberg::kResultFalse;
    ForceParamValue(SourceKind::kMidi, assignment->mParamId, ParamValue(scaled));
    return Steinberg::kResultOk;
}

bool BaseController::IsMidiLearnModeOn() const
{
    const auto id = GetReservedInternalParamId(ReservedInternal::kMidiAssign, 0);
    return id && GetParamValue(*id) > 0.5f;
}

void BaseController::SetMidiLearnMode(bool inOn)
{
    if (const auto id = GetReservedInternalParamId(ReservedInternal::kMidiAssign, 0))
        ForceParamValue(SourceKind::kFramework, *id, ParamValue(inOn ? 1.0f : 0.0f));
}

void BaseController::SelectParamForMidiLearn(uint32_t inId)
{
    if (const auto selection = GetReservedInternalParamId(ReservedInternal::kCurrentParamIdSelected, 0))
        ForceParamValue(SourceKind::kFramework, *selection,
                        ParamValue(inId == kNoParamId ? -1.0f : float(inId)));
}

uint32_t BaseController::MIDICCAssignmentParamChanged() const
{
    const auto selection = GetReservedInternalParamId(ReservedInternal::kCurrentParamIdSelected, 0);
    if (!selection)
        return kNoParamId;
    const ParamValue& value = GetParamInterface(*selection).GetValue();
    if (!value.IsFloat())
        return kNoParamId;
    const float id = value.GetFloat();
    return id < 0.0f ? kNoParamId : uint32_t(id);
}

void BaseController::SetLastSelectedParameterId(uint32_t inId, bool inRemove, bool inSwitch)
{
    const auto learnParam = GetReservedInternalParamId(ReservedInternal::kMidiAssign, 0);
    if (learnParam && inId == *learnParam && IsMidiLearnModeOn())
    {
        SelectParamForMidiLearn(kNoParamId);
        return;
    }
    const ParamDescriptor* descriptor = GetSlotParamDescriptor(inId);
    if (descriptor == nullptr || !descriptor->HasFlag(kFlagMidiAssignable))
        return;
    if (IsInternalIndex(inId))
    {
        CLOG("midi", 4,
             "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignment on a internal parameter ",
             descriptor->mName);
        return;
    }
    if (inSwitch && IsMidiLearnModeOn() != !inRemove)
        SetMidiLearnMode(!inRemove);
    if (!IsMidiLearnModeOn())
        return;
    if (inRemove)
        AssignMidiController(inId, -1, -1, true);
    else
        SelectParamForMidiLearn(inId);
}

uint32_t BaseController::GetParamAssignedToController(int32_t inController, int32_t inChannel) const
{
    const auto assignment = mMidiAssignments.Find(inController, inChannel);
    return assignment ? assignment->mParamId : kNoParamId;
}

void BaseController::LearnMidiController(int32_t inController, int32_t inChannel)
{
    const uint32_t selected = MIDICCAssignmentParamChanged();
    if (selected == kNoParamId || !IsMidiLearnModeOn())
        return;
    const auto current = mMidiAssignments.FindControllersOf(selected);
    if (current.size() == 1 && current.front() == std::make_pair(inController, inChannel))
        return;
    const uint32_t previous = GetParamAssignedToController(inController, inChannel);
    if (previous != kNoParamId && previous != selected)
        AssignMidiController(previous, -1, -1, false);
    AssignMidiController(selected, inController, inChannel, true);
}

bool BaseController::AssignMidiController(uint32_t inId, int32_t inController, int32_t inChannel, bool inNotifyHost)
{
    if (inController == -1)
        mMidiAssignments.RemoveParam(inId);
    else
    {
        // One controller per parameter in the user's configuration: the new one replaces the old.
        mMidiAssignments.RemoveParam(inId);
        if (!mMidiAssignments.Assign(inId, inController, inChannel))
            return false;
    }
    WriteAssignmentChange(inId, inController, inChannel);
    const bool hostMayBeTold = !(mPluginHostType == 1 && !mHostName.empty() && mHostName != "VST2 Wrapper" &&
                                 mHostName != "VST3-AU Wrapper" && mHostName != "Standalone Corvane" &&
                                 mHostName != "Corvane AAX Wrapper");
    if (inNotifyHost && hostMayBeTold && componentHandler)
        componentHandler->restartComponent(kMidiCCAssignmentChanged);
    return true;
}

void BaseController::WriteAssignmentChange(uint32_t inId, int32_t inController, int32_t inChannel)
{
    const auto changed = GetReservedInternalParamId(ReservedInternal::kParamIdMidiAssignmentChanged, 0);
    if (!changed)
        return;
    // 24-byte record: id, controller, channel, minimum, maximum, takeover flag, configuration kind.
    uint8_t record[24] = {};
    int32_t id = int32_t(inId), controller = inController, channel = inChannel;
    float min = 0.0f, max = 1.0f;
    if (inController != -1)
        if (const auto assignment = mMidiAssignments.Find(inController, inChannel))
        {
            id = int32_t(assignment->mParamId);
            min = assignment->mMin;
            max = assignment->mMax;
        }
    std::memcpy(record + 0, &id, 4);
    std::memcpy(record + 4, &controller, 4);
    std::memcpy(record + 8, &channel, 4);
    std::memcpy(record + 12, &min, 4);
    std::memcpy(record + 16, &max, 4);
    ParamValue value;
    value.SetData(record, sizeof(record));
    ForceParamValue(SourceKind::kFramework, *changed, value);
}

} // namespace Corvane::VodizivUdo
