#pragma once
// What the controller's start-up needs of the MIDI assignment manager: the MIDI configurations
// of the hardware controllers (factory ones from the installation, the user's own) and the
// choice of the configuration in use. The MIDI assignment library implements it and installs
// its creator in the controller's service factories; without it the configurations are not
// available.
// Threads: message thread; the completion callbacks run there too.

#include <functional>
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
};

} // namespace Corvane::VodizivUdo
