#pragma once

// Creation of the preset browser controller from the user-interface XML: its "database" node
// names the instruments whose presets the browser lists. Message thread, during initialize.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class PresetBrowserController;
}

namespace Corvane::VodizivUdo
{

struct PresetBrowserConfig
{
    bool found = false;                      // the XML was read and has a "rootnode"
    std::string databasePath;                // empty: no database
    std::vector<std::string> instrumentNames;
};

// The manager's browser controller; null without a manager, without a browser controller (its
// user-interface XML could not be read: the instance plays and keeps its state all the same) or
// for a browser of another kind.
JuceCorvaneLib::PresetBrowserController* FindBrowser(JuceCorvaneLib::IPresetManager* inManager);
inline JuceCorvaneLib::PresetBrowserController* BrowserOf(JuceCorvaneLib::IPresetManager& inManager)
{
    return FindBrowser(&inManager);
}

// Reads the browser configuration. Throws CException for an instrument name that is not known.
PresetBrowserConfig ReadPresetBrowserConfig(const std::string& guiXml, const std::string& presetsFolder);

// Runs a task on the message thread once the delay has passed.
using DelayedTaskPoster = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

// Creates the browser controller for the configuration, installs it in the preset manager and
// starts it (runAsync false runs the start-up population on this thread). With a poster, the
// controller's timer (which completes the population and follows other instances' changes)
// ticks through it. False, logged, when the XML could not be read: no controller is created then,
// and outWhyNot (when given) says so as the panel's error screen does, naming the file missing or
// damaged and its bundle (resourcesFolder). soundStore: the sound-pack store's controller in place
// of the plain one.
bool CreatePresetBrowserController(const std::string& guiXml, const std::string& presetsFolder,
                                   JuceCorvaneLib::IPresetManager& manager, bool runAsync,
                                   const DelayedTaskPoster& postDelayed = {}, bool soundStore = false,
                                   const std::string& resourcesFolder = {}, std::string* outWhyNot = nullptr);

} // namespace Corvane::VodizivUdo
