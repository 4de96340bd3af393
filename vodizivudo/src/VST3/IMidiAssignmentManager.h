#pragma once
// What the controller's start-up needs of the MIDI assignment manager: the MIDI configurations
// of the hardware controllers (factory ones from the installation, the user's own) and the
// choice of the configuration in use. The MIDI assignment library implements it and installs
// its creator in the controller's service factories; without it the configurations are not
// available.
// Threads: message thread; the completion callbacks run there too.

#include "vodizivudo/src/VST3/MidiAssignmentInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Corvane::VodizivUdo
{

class IMidiAssignmentManager
{
public:
    virtual ~IMidiAssignmentManager() = default;

    virtual void SetEnabled(bool inEnabled) = 0;
    // The manager serves a plug-in controller (not a stand-alone tool).
    virtual void SetOwnedByPluginController(bool inOwned) = 0;
    // Reads the configurations of a controllers file; inUser marks the user's own file. The
    // callback runs once the file is read.
    virtual void LoadFallbackMIDIConfigs(const std::string& inPath, std::function<void()> inDone, bool inUser) = 0;
    // The user's "controllers.prefmidi.xml".
    virtual std::string GetControllersPrefMidiPath() const = 0;
    virtual bool HasConfigurationFor(const std::string& inControllerName) const = 0;
    virtual void SelectMidiController(const std::string& inControllerName) = 0;

    // Deletes a configuration; false when the manager keeps no configuration of that name.
    virtual bool RemoveConfiguration(const std::string& /*inName*/) { return false; }

    // What the controller's MIDI input and state restore need. A manager without these
    // operations answers that it has no fallback configuration, refuses configuration texts and
    // has no current configuration name.
    // The hardware controller's fallback configuration's answer for a controller, when it answers
    // the lookup (inCurrentAssigns: the current configuration assigns the controller a parameter);
    // none: the current configuration answers.
    virtual std::optional<MidiCCAssignmentInfo> GetFallbackCCAssignment(int32_t /*inController*/,
                                                                        int32_t /*inChannel*/,
                                                                        bool /*inCurrentAssigns*/) const
    {
        return std::nullopt;
    }
    // The parameter id an RPN or NRPN number of a channel drives in the fallback configuration.
    virtual std::optional<int32_t> GetFallbackRpnAssignment(int32_t /*inNumber*/, int32_t /*inChannel*/,
                                                            bool /*inIsNrpn*/) const
    {
        return std::nullopt;
    }
    // Imports the current configuration from the text a plug-in state carries; false when the
    // text is not one of the manager's.
    virtual bool SetCurrentMidiConfigFromXmlString(const std::string& /*inText*/) { return false; }
    virtual std::string GetCurrentMidiConfigName() const { return {}; }
    // Selects a configuration of the user's list as the current one.
    virtual void SetCurrentMidiConfigName(const std::string& /*inName*/) {}
    // Every takeover record (last controller values of the MIDI-CC helper block) back to "no
    // position known".
    virtual void ResetTakeoverStates() {}
};

} // namespace Corvane::VodizivUdo
