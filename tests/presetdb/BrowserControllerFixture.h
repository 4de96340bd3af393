#pragma once

// A preset tree in a temporary folder with the database file at its root, a preset manager that
// records what the browser controller asks of it, and a controller that counts filter refreshes.

#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

class RecordingPresetManager : public IPresetManager
{
public:
    RecordingPresetManager() : IPresetManager(nullptr) {}
    bool LoadThroughPresetLoader(const PresetLoadRequest& request) override
    {
        loadedPaths.push_back(request.path);
        return true;
    }
    void OnPresetDatabaseChanged() override { ++databaseChanged; }
    bool IsSoundDesignMode() override { return soundDesign; }
    void SendUsageEvent(const std::string& category, const std::string& event, const nlohmann::json&) override
    {
        events.push_back(category + "/" + event);
    }
    void SetPlaylistPositionParameter(float element) override { playlistPositions.push_back(element); }
    IOutputHWManager* GetOutputHWManager() override { return outputHardware; }
    void SetCurrent(const PresetData& preset, const std::string& path)
    {
        mCurrentPreset = preset;
        mCurrentPresetPath = path;
    }

    std::vector<std::string> loadedPaths;
    std::vector<std::string> events;
    std::vector<float> playlistPositions;
    int databaseChanged = 0;
    bool soundDesign = false;
    IOutputHWManager* outputHardware = nullptr;
};

class CountingController : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    ~CountingController() override { StopPopulation(); }
    void UpdateSmartFilledControllers(bool all) override
    {
        ++refreshes;
        PresetBrowserController::UpdateSmartFilledControllers(all);
    }
    int refreshes = 0;
};

// A controller whose population waits at the gate each time it tells of an update (twice a
// population: after the own folder, at its end), until the gate opens.
class GatedController : public CountingController
{
public:
    using CountingController::CountingController;
    void OnDatabaseUpdated() override
    {
        ++updates;
        gate.wait();
    }
    std::shared_future<void> gate;
    std::atomic<int> updates{0};
};

// A preset of the own instrument with a designer, a comment and one value.
PresetData MakeOwnPreset(bool factory, const std::string& bank, const std::string& name, const std::string& type = "Bass");

class BrowserControllerTest : public ::testing::Test
{
protected:
    std::string Root() const { return folder.Path().string(); }
    std::string DatabasePath() const { return folder.File("db.db3"); }

    // <root>/<instrument folder>/<Factory|User>/<bank>/<name>; returns the canonical path.
    std::string WritePreset(const std::string& instrumentFolder, bool factory, const std::string& bank,
                            const std::string& name, const std::string& type = "Bass", int64_t mtime = 1000);
    std::string WriteOwnPreset(bool factory, const std::string& bank, const std::string& name,
                               const std::string& type = "Bass", int64_t mtime = 1000)
    {
        return WritePreset(PresetBrowserController::kOwnInstrumentFolder, factory, bank, name, type, mtime);
    }
    CountingController& MakeController();
    std::string Sql(const std::string& query) const { return TrimLines(RunSqlite3(DatabasePath(), query)); }

    TempFolder folder;
    RecordingPresetManager manager;
    std::unique_ptr<CountingController> controller;
};

} // namespace Corvane::JuceCorvaneLib::Test
