// The host's MIDI-mapping query, which names the MIDI-CC helper parameters through which the host
// delivers controllers (resolved on the message thread, published for any thread), and the MIDI
// configuration a restored state brings.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/LegacyMidiAssignments.h"

#include "basictools/Log.h"

namespace Corvane::VodizivUdo
{

// A plain table lookup; the rules behind the answers ran earlier, in PublishMidiControllerRouting.
// Bus 0 reads the instrument table and any other bus the second one. When nothing is found, id is
// left unwritten.
Steinberg::tresult BaseController::getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                               Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                               Steinberg::Vst::ParamID& id)
{
    // Read from the published routing: a host or a wrapper may ask on its audio thread.
    const std::optional<uint32_t> found = mMidiControllerRouting.Find(busIndex == 0, channel, midiControllerNumber);
    if (!found)
        return Steinberg::kResultFalse;
    id = *found;
    return Steinberg::kResultOk;
}

// Tries the sources in order of precedence: the channel filter may refuse outright, then the
// instrument's MPE parameter, then its fixed controller parameter, and last the generic helper
// parameter.
std::optional<uint32_t> BaseController::ResolveMidiControllerAssignment(bool inInstrumentBus, int32_t inChannel,
                                                                        int32_t inNumber) const
{
    // With MPE on, the channel setting is not consulted. With MPE off, setting 0 admits every
    // channel, and since the setting counts from 1, setting 3 admits only channel index 2.
    if (mMpeEnabled)
    {
        // Note channels lie directly below global channel 15: with 5 of them, channels 0 to 9 are
        // refused and 10 to 15 pass.
        if (mMpeGlobalChannel == 15 && inChannel < 15 - mMpeNoteChannels)
            return std::nullopt;
        // The mirrored layout: with global channel 0 and 5 note channels, channels 0 to 5 pass and
        // 6 to 15 are refused.
        if (mMpeGlobalChannel == 0 && inChannel > mMpeNoteChannels)
            return std::nullopt;
    }
    else if (mMidiChannelIndex != 0 && mMidiChannelIndex != inChannel + 1)
        return std::nullopt;
    if (inInstrumentBus)
        if (const ParameterDescriptors* descriptors = GetInstrumentDescriptors())
        {
            if (const auto mpe = FindMpeControllerParam(*descriptors, inChannel, inNumber))
                return mpe;
            if (const auto fixed = descriptors->GetMidiControllerParam(inNumber, inChannel))
                return fixed;
        }
    if (mFirstMidiHelperId == kNoParamId)
        return std::nullopt;
    // Helper ids run in one block per channel: channel 2, controller 7 is the first id + 2 *
    // kMidiHelperControllers + 7. HandleMidiHelperChange reverses this by division and remainder,
    // so both must change together.
    return mFirstMidiHelperId + uint32_t(inChannel) * kMidiHelperControllers + uint32_t(inNumber);
}

// Fills the table for both bus kinds with the resolver's present answers. It is a snapshot: after
// a change of the MPE settings, the channel setting, the instrument's descriptors or the first
// helper id, it must run again before the host's queries see the change.
void BaseController::PublishMidiControllerRouting()
{
    static_assert(MidiControllerRouting::kChannels == int32_t(kMidiHelperChannels) &&
                      MidiControllerRouting::kNumbers == int32_t(kMidiHelperControllers),
                  "the routing answers for every MIDI-CC helper parameter");
    for (const bool instrumentBus : {true, false})
        for (int32_t channel = 0; channel < MidiControllerRouting::kChannels; ++channel)
            for (int32_t number = 0; number < MidiControllerRouting::kNumbers; ++number)
                mMidiControllerRouting.Set(instrumentBus, channel, number,
                                           ResolveMidiControllerAssignment(instrumentBus, channel, number));
    CLOG("midi", 0, "MIDI controller routing: first helper ", mFirstMidiHelperId, ", channel setting ",
         mMidiChannelIndex, ", MPE ", mMpeEnabled ? "on" : "off", " (global channel ", mMpeGlobalChannel, ", ",
         mMpeNoteChannels, " note channels, slide controller ", mMpeSlideCC, ")");
}

void BaseController::ImportStateMidiConfiguration(const std::string& inText)
{
    ControllerMidiAssignments& configs = *mMidiConfigs;
    bool imported = false;
    // The text's form decides the reader once: a legacy text that fails to read is not tried as
    // XML.
    if (IsLegacyMidiAssignmentText(inText))
    {
        JuceCorvaneLib::MidiAssignmentConfig config;
        imported = ReadLegacyMidiAssignmentText(inText, config);
        if (imported)
        {
            // The imported assignments take over the current configuration's name before they
            // replace it, and listeners are told only once they are installed.
            config.SetName(configs.GetCurrentMidiConfigName());
            configs.InstallCurrentMidiConfig(config);
            configs.NotifyMidiConfigChanged();
        }
    }
    else
        try
        {
            // If this throws, imported stays false, so the current configuration is reported as
            // kept and mMidiConfigFromState is not set.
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
    // The key joins the name with the factory mark, so the lookup and the selection below mean the
    // same entry.
    const JuceCorvaneLib::MidiConfigKey key{configs.GetCurrentMidiConfigName(),
                                            configs.GetCurrentMidiConfig(false).factory};
    // A working copy that the list does not hold (edited, never stored) stays as it is.
    if (key.name.empty() || !configs.HasMidiConfig(key))
        return;
    configs.SetCurrentMidiConfigName(key);
    configs.NotifyMidiConfigChanged();
}

} // namespace Corvane::VodizivUdo
