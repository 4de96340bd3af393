// MIDI learn at the controller: the host's MIDI-mapping query, the MIDI-CC helper parameters
// through which the host delivers controllers, and assigning learned controllers.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <cmath>
#include <cstring>

namespace Corvane::VodizivUdo
{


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
        {
            if (const auto mpe = FindMpeControllerParam(*descriptors, channel, midiControllerNumber))
            {
                id = *mpe;
                return Steinberg::kResultOk;
            }
            if (const auto fixed = descriptors->GetMidiControllerParam(midiControllerNumber, channel))
            {
                id = *fixed;
                return Steinberg::kResultOk;
            }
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

} // namespace Corvane::VodizivUdo
