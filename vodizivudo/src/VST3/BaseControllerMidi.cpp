// The host's MIDI-mapping query, which names the MIDI-CC helper parameters through which the host
// delivers controllers, and the MIDI configuration a restored state brings.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include "basictools/Log.h"


namespace Corvane::VodizivUdo
{

Steinberg::tresult BaseController::getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                               Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                               Steinberg::Vst::ParamID& id)
{
    const MessageLoopScope hold(mMessageLoop.get());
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

void BaseController::ImportStateMidiConfiguration(const std::string& inText)
{
    const bool imported = mMidiAssignmentManager && mMidiAssignmentManager->SetCurrentMidiConfigFromXmlString(inText);
    // The current assignments are written back into the next state: they follow the restored one.
    const bool read = mMidiAssignments.FromText(inText);
    if (imported || read)
        mMidiConfigFromState = true;
    else
        CLOG("state", 3, "[ApplyRestoredState] MIDI configuration of the state not read: current configuration kept");
}

void BaseController::ReselectCurrentMidiConfiguration()
{
    if (!mMidiAssignmentManager)
    {
        CLOG("state", 0, "[ApplyRestoredState] MIDI configuration manager not available: current configuration kept");
        return;
    }
    const std::string name = mMidiAssignmentManager->GetCurrentMidiConfigName();
    if (!name.empty())
        mMidiAssignmentManager->SetCurrentMidiConfigName(name);
}

} // namespace Corvane::VodizivUdo
