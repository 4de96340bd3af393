#pragma once

// A store over a preset tree in a temporary folder: a preset manager whose download service
// serves pack archives from a fixture folder of the test (file URLs), a message queue the test
// drains by hand, and timers the test fires by hand. Pack archives are built here from preset
// files of the test.

#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/SoundStore/CatalogueFeed.h"
#include "jucecorvanelib/src/SoundStore/LocalPackDownloadService.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

class StorePresetManager : public IPresetManager
{
public:
    StorePresetManager() : IPresetManager(nullptr) {}
    bool RequestPackDownload(int32_t productId, const std::string& target, const std::string& component) override
    {
        requests.push_back(std::to_string(productId) + ":" + component);
        return service != nullptr && service->RequestPackDownload(productId, target, component);
    }
    bool LoadThroughPresetLoader(const PresetLoadRequest& request) override
    {
        loadedPaths.push_back(request.path);
        return true;
    }
    void SendUsageEvent(const std::string& category, const std::string& event, const nlohmann::json&) override
    {
        events.push_back(category + "/" + event);
    }
    void SetSoundPreviewUrl(const std::string& url) override { previewUrl = url; }
    void SetPreferenceValue(const std::string& key, bool saveNow, int32_t part, float value) override
    {
        preferences.push_back(key + (saveNow ? " saved " : " kept ") + std::to_string(part) + " " +
                              std::to_string(int(value)));
    }
    void SetCurrent(const PresetData& preset, const std::string& path)
    {
        mCurrentPreset = preset;
        mCurrentPresetPath = path;
    }

    LocalPackDownloadService* service = nullptr;
    std::vector<std::string> requests;
    std::vector<std::string> loadedPaths;
    std::vector<std::string> events;
    std::vector<std::string> preferences;
    std::string previewUrl;
};

// A store panel that records what the controller asks of it.
class RecordingStorePanel : public IStorePanel
{
public:
    void EmitStoreInitializing(int value) override { initializing.push_back(value); }
    void EmitShowCollection(int) override {}
    void EmitCollectionTitle(const std::string& text) override { title = text; }
    void EmitOpenStore() override { ++opened; }
    void EmitPackDownloading(int value) override { downloading.push_back(value); }
    void SetNoResults(bool show, const std::string&) override { noResults = show; }
    void UpdateNewPackBadges() override {}
    void PreparePackPage() override {}
    void SelectFirstPreset() override {}
    void ShowPresetComment(int row) override { comments.push_back(row); }
    bool IsShowingOnScreen() const override { return true; }
    bool IsStorePageVisible() const override { return false; }
    void SetPresetRows(std::vector<StoreResultListRow> newRows) override { rows = std::move(newRows); }
    bool HasPresetList() const override { return true; }
    const std::vector<StoreResultListRow>& GetPresetRows() const override { return rows; }
    int GetCurrentPresetRow() const override { return current; }
    void SelectPresetRow(int row) override { current = row; }
    void ClearSearchBar() override { ++searchCleared; }

    std::vector<StoreResultListRow> rows;
    std::vector<int> initializing;
    std::vector<int> downloading;
    std::vector<int> comments;
    std::string title;
    bool noResults = false;
    int opened = 0, searchCleared = 0, current = -1;
};

// One file of a pack archive: its entry name and content.
struct ArchiveEntry
{
    std::string name;
    std::string content;
};

// The store and its fixture folder, without a test base (a display test adds the builder's).
class StoreLibrary
{
public:
    StoreLibrary();
    virtual ~StoreLibrary();

    std::string PresetsFolder() const { return (folder.Path() / "presets").string(); }
    std::string Sql(const std::string& query) const;
    // A preset file of the pack's bank as its archive carries it, with the pack's product id.
    std::string PresetFileBytes(const std::string& pack, const std::string& name, int32_t productId,
                                const std::string& type = "Bass");
    // Writes the pack's archive (presets under Presets/Lumo V/Factory/<pack>/ and its download
    // record) into the fixture folder; returns its digest.
    std::string WritePackArchive(const std::string& pack, int32_t productId, const std::vector<std::string>& presets,
                                 const std::vector<ArchiveEntry>& extra = {});
    std::string WriteArchive(const std::string& file, const std::vector<ArchiveEntry>& entries);
    std::string ArchiveUrl(const std::string& pack) const;
    // A catalogue record of the pack, its archive beside the catalogue document.
    static nlohmann::json PackRecord(int32_t productId, const std::string& name, const std::string& sha256,
                                     const nlohmann::json& genres = nlohmann::json::object());
    // Writes the catalogue document, reads it back and synchronises the store with it.
    void SyncCatalogue(const std::vector<nlohmann::json>& records);
    // Runs the posted tasks (the download service's answers) until none is left.
    void DrainMessages();
    // Fires the store timer once when it is running.
    bool FireTimer(int timerId);

    TempFolder folder;
    StorePresetManager manager;
    std::unique_ptr<SoundStoreController> store;
    // The store also once its ownership has gone to the preset manager.
    SoundStoreController* controller = nullptr;
    std::unique_ptr<LocalPackDownloadService> service;
    std::deque<std::function<void()>> messages;
    std::map<int, int> timers;   // timer id -> interval, 0 stopped
};

class StoreTest : public ::testing::Test, public StoreLibrary
{
};

} // namespace Corvane::JuceCorvaneLib::Test
