// The host's MIDI-mapping query, which names the MIDI-CC helper parameters through which the host
// delivers controllers, and the MIDI configuration a restored state brings.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/LegacyMidiAssignments.h"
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
    ControllerMidiAssignments& configs = *mMidiConfigs;
    bool imported = false;
    if (IsLegacyMidiAssignmentText(inText))
    {
        JuceCorvaneLib::MidiAssignmentConfig config;
        imported = ReadLegacyMidiAssignmentText(inText, config);
        if (imported)
        {
            config.SetName(configs.GetCurrentMidiConfigName());
            configs.InstallCurrentMidiConfig(config);
            configs.NotifyMidiConfigChanged();
        }
    }
    else
        try
        {
            imported = configs.SetCurrentMidiConfigFromXmlString(inText);
        }
        catch (const std::exception& error)
        {
            CLOG("state", 3, "[ApplyRestoredState] MIDI configuration of the state not read: ", error.what());
        }
    // The current configuration is written back into every later state: it follows the restored one.
    if (imported)
        mMidiConfigFromState = true;
    else
        CLOG("state", 3, "[ApplyRestoredState] MIDI configuration of the state not read: current configuration kept");
}

void BaseController::ReselectCurrentMidiConfiguration()
{
    ControllerMidiAssignments& configs = *mMidiConfigs;
    const JuceCorvaneLib::MidiConfigKey key{configs.GetCurrentMidiConfigName(),
                                            configs.GetCurrentMidiConfig(false).factory};
    // A working copy that the list does not hold (edited, never stored) stays as it is.
    if (key.name.empty() || !configs.HasMidiConfig(key))
        return;
    configs.SetCurrentMidiConfigName(key);
    configs.NotifyMidiConfigChanged();
}

} // namespace Corvane::VodizivUdo
