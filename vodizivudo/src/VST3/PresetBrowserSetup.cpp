/*
 * Turns the user-interface XML into a running preset browser. ReadPresetBrowserConfig derives the
 * database path and the instrument names; CreatePresetBrowserController builds the controller from
 * them, connects its timer and background tasks to the caller's poster, hands it to the preset
 * manager and only then initializes it. An unreadable XML or an instrument without a name ends in
 * a false return, while an unknown instrument name leaves as an exception. FindBrowser gets the
 * installed controller back from the manager.
 */
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/ResourceFileNotice.h"
#include "basictools/XMLReader.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"

#include <filesystem>
#include <map>
#include <memory>

namespace Corvane::VodizivUdo
{

JuceCorvaneLib::PresetBrowserController* FindBrowser(JuceCorvaneLib::IPresetManager* inManager)
{
    // Asked first because the getter returns a reference and has no null to give; the pointer form
    // of dynamic_cast yields null for another kind instead of throwing.
    return inManager != nullptr && inManager->HasPresetBrowserController()
               ? dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(&inManager->GetPresetBrowserController())
               : nullptr;
}

namespace
{
// The product's short name: the instrument the browser lists when the XML names none.
constexpr const char* kDefaultInstrumentName = "Lumo";

bool IsKnownInstrument(const std::string& name)
{
    using namespace JuceCorvaneLib;
    // A result of 0 does not settle the matter: the name is then compared exactly with the table,
    // starting at id 0.
    if (GetInstrumentIdFromName(name) != 0)
        return true;
    for (InstrumentId id = 0; id < kInstrumentCount; ++id)
        if (const InstrumentInfo* info = GetInstrumentInfo(id); info != nullptr && info->name == name)
            return true;
    return false;
}

// One pending tick at a time: every (re)start or stop of the timer makes the ticks already posted
// stale, so none reaches a browser that stopped its timer in its destructor. Message thread.
JuceCorvaneLib::PresetBrowserController::TimerScheduler MakeTimerScheduler(
    JuceCorvaneLib::PresetBrowserController& browser, const DelayedTaskPoster& postDelayed)
{
    // One generation per timer id: re-arming or stopping one timer leaves the others running.
    auto generations = std::make_shared<std::map<int, uint64_t>>();
    return [&browser, generations, postDelayed](int timerId, int intervalMs) {
        // Starting timer 3 makes its count 1 and posts a tick holding 1; stopping it makes the
        // count 2, so that tick later finds 2 and does nothing. A stop must therefore count up
        // before the interval check returns.
        const uint64_t mine = ++(*generations)[timerId];
        if (intervalMs <= 0)
            return;
        postDelayed(std::chrono::milliseconds(intervalMs), [&browser, generations, mine, timerId] {
            // Compared before the browser is touched: a stale tick may run after the browser is
            // gone, and the map still exists then because the task shares its ownership.
            if ((*generations)[timerId] == mine)
                browser.timerCallback(timerId);
        });
    };
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // For " ab " first is 1 and the last kept position 2, so the length is 2 - 1 + 1 = 2. Blank
    // text has already returned, so the search from the end finds a character.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
} // namespace

PresetBrowserConfig ReadPresetBrowserConfig(const std::string& guiXml, const std::string& presetsFolder)
{
    PresetBrowserConfig config;
    std::unique_ptr<XMLReader> reader;
    try
    {
        reader = std::make_unique<XMLReader>(guiXml);
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("gui", " Error on opening XML file : ", guiXml, " ", error.what());
        return config;
    }
    if (!reader->loaded || reader->root == nullptr)
        return config;
    config.found = true;
    config.databasePath = (std::filesystem::path(presetsFolder) / "db.db3").string();
    const auto* database = reader->root->first_node("database");
    if (database == nullptr)
    {
        // Without the node the browser lists the plug-in's own instrument. An empty name clears
        // the path, which CreatePresetBrowserController takes as no database.
        const std::string name = JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::kOwnInstrumentId, true);
        config.instrumentNames = {name};
        if (name.empty())
            config.databasePath.clear();
        return config;
    }
    if (const auto* instruments = database->first_attribute("instruments"))
    {
        std::vector<std::string> parts;
        SplitString(std::string_view(instruments->value(), instruments->value_size()), parts, ",");
        for (const std::string& part : parts)
        {
            const std::string name = Trimmed(part);
            // One unknown name rejects the whole list, as the exception discards config. Names are
            // compared after trimming, so "A, B" is looked up as A and B.
            if (!IsKnownInstrument(name))
                throw CException("Error: Unknown instrument name '" + name + "' in gui xml. ", __FILE__, __LINE__);
            config.instrumentNames.push_back(name);
        }
        return config;
    }
    const std::string name = kDefaultInstrumentName;
    if (!IsKnownInstrument(name))
        throw CException("Error: Unknown default instrument name '" + name + "' for browser config. ", __FILE__, __LINE__);
    config.instrumentNames.push_back(name);
    return config;
}

bool CreatePresetBrowserController(const std::string& guiXml, const std::string& presetsFolder,
                                   JuceCorvaneLib::IPresetManager& manager, bool runAsync,
                                   const DelayedTaskPoster& postDelayed, bool soundStore,
                                   const std::string& resourcesFolder, std::string* outWhyNot)
{
    const PresetBrowserConfig config = ReadPresetBrowserConfig(guiXml, presetsFolder);
    if (!config.found)
    {
        CLOG_ERROR("init", "GUI XML file not found for database initialization ", guiXml);
        if (outWhyNot != nullptr)
            *outWhyNot = ResourceFileNotice(guiXml, WhyResourceDocumentUnusable(guiXml), resourcesFolder);
        return false;
    }
    if (config.databasePath.empty())
    {
        CLOG_ERROR("init", "No preset database for an instrument without name: the preset browser is not created");
        return false;
    }
    // Checked before the controller receives the path, so the answer describes the file as it was
    // found. With the error code, a failed check counts as not existing instead of throwing.
    std::error_code error;
    const bool existed = std::filesystem::exists(config.databasePath, error);
    std::unique_ptr<JuceCorvaneLib::PresetBrowserController> controller;
    if (soundStore)
        controller = std::make_unique<JuceCorvaneLib::SoundStoreController>(config.databasePath, &manager,
                                                                            config.instrumentNames);
    else
        controller = std::make_unique<JuceCorvaneLib::PresetBrowserController>(config.databasePath, &manager,
                                                                               config.instrumentNames);
    // Taken before the move below empties controller; the object itself stays where it is.
    JuceCorvaneLib::PresetBrowserController& browser = *controller;
    if (postDelayed)
    {
        browser.SetTimerScheduler(MakeTimerScheduler(browser, postDelayed));
        // The browser's refills read on a worker and hand their rows over through the message loop.
        browser.SetBackgroundPoster([postDelayed](std::function<void()> inTask) {
            postDelayed(std::chrono::milliseconds(0), std::move(inTask));
        });
    }
    // Told before the population starts: the population task reads it on its own thread.
    browser.SetDatabaseExisted(existed);
    // The manager owns the browser from here. Initialize comes last so that it finds the
    // scheduler, the poster and the installed browser in place.
    manager.SetPresetBrowserController(std::move(controller));
    browser.Initialize(true, runAsync, false);
    return true;
}

} // namespace Corvane::VodizivUdo
