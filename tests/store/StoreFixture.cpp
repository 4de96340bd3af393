/*
 * Builds a preset store inside a temporary folder and lets a test drive it by hand. Pack archives
 * and a catalogue document are written to the "feed" subfolder, then the catalogue is read back
 * and handed to the store and its download service. Work the service posts waits in a queue until
 * it is drained, and timer requests are recorded in a map until one is fired, so no real clock or
 * message loop is involved.
 */
#include "StoreFixture.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/UserPresets/JsonFile.h"
#include "ziptool/src/ZipFile.h"

#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

StoreLibrary::StoreLibrary()
{
    fs::create_directories(PresetsFolder());
    fs::create_directories(folder.Path() / "feed");
    fs::create_directories(folder.Path() / "tmp");
    store = std::make_unique<SoundStoreController>(
        (fs::path(PresetsFolder()) / "db.db3").string(), &manager,
        std::vector<std::string>{GetInstrumentName(PresetBrowserController::kOwnInstrumentId, true)},
        (folder.Path() / "tmp").string());
    controller = store.get();
    store->mSamplesFolder = (folder.Path() / "samples").string();
    // A stop request arrives as interval 0 and stays in the map, which is what FireTimer tests
    // for.
    store->SetTimerScheduler([this](int id, int ms) { timers[id] = ms; });
    service = std::make_unique<LocalPackDownloadService>(
        *store, [this](std::function<void()> task) { messages.push_back(std::move(task)); });
    manager.service = service.get();
}

StoreLibrary::~StoreLibrary()
{
    // The manager holds a raw pointer to the service, so it is cleared before the service goes;
    // the service in turn refers to the store and goes before it.
    manager.service = nullptr;
    service.reset();
    // The store goes while the timers it stops are still there.
    store.reset();
    // A controller whose ownership went to the manager is no longer in the store pointer. It is
    // dropped here because the manager member outlives the timers map, which the controller's
    // scheduler callback writes to.
    if (manager.HasPresetBrowserController())
        manager.SetPresetBrowserController(nullptr);
}

std::string StoreLibrary::Sql(const std::string& query) const
{
    return TrimLines(RunSqlite3((fs::path(PresetsFolder()) / "db.db3").string(), query));
}

// Goes through a real file in "scratch", so the bytes are those WritePresetFile produces; the file
// is removed once read.
std::string StoreLibrary::PresetFileBytes(const std::string& pack, const std::string& name, int32_t productId,
                                       const std::string& type)
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mBank = pack;
    preset.mId.mIsFactory = true;
    preset.mId.mInstrument = static_cast<int32_t>(PresetBrowserController::kOwnInstrumentId);
    preset.mId.mSoundDesigner = "Designer";
    preset.mId.mType = type;
    preset.mId.mComment = "comment of " + name;
    preset.mId.mProductIds = {productId};
    preset.mValues["Volume"] = 0.5f;
    const fs::path path = folder.Path() / "scratch" / name;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(WritePresetFile(path.string(), preset));
    std::ifstream in(path.string(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    fs::remove(path);
    return bytes.str();
}

std::string StoreLibrary::WriteArchive(const std::string& file, const std::vector<ArchiveEntry>& entries)
{
    ZipFile zip;
    for (const ArchiveEntry& entry : entries)
    {
        std::istringstream in(entry.content);
        EXPECT_TRUE(zip.AddFile(entry.name, in));
    }
    std::ostringstream out;
    zip.Write(out);
    const std::string bytes = out.str();
    // The temporary stream closes at the end of this statement, so the archive is complete on disk
    // before its digest is returned.
    std::ofstream(( folder.Path() / "feed" / file).string(), std::ios::binary) << bytes;
    return Sha256Hex(bytes);
}

std::string StoreLibrary::WritePackArchive(const std::string& pack, int32_t productId, const std::vector<std::string>& presets,
                                        const std::vector<ArchiveEntry>& extra)
{
    std::vector<ArchiveEntry> entries;
    const std::string bank = "Presets/Lumo V/Factory/" + pack + "/";
    for (const std::string& name : presets)
        entries.push_back({bank + name, PresetFileBytes(pack, name, productId)});
    entries.push_back({"Presets/" + pack + ".json", R"({"version":"1.0","is_preview":false})"});
    entries.insert(entries.end(), extra.begin(), extra.end());
    return WriteArchive(pack + ".zip", entries);
}

std::string StoreLibrary::ArchiveUrl(const std::string& pack) const
{
    return "file://" + (folder.Path() / "feed" / (pack + ".zip")).string();
}

nlohmann::json StoreLibrary::PackRecord(int32_t productId, const std::string& name, const std::string& sha256,
                                     const nlohmann::json& genres)
{
    // The month is productId % 9 + 1, which stays a single digit for non-negative ids: id 12 gives
    // 2024-04-01. The preset count is fixed at 2, whatever the archive holds.
    return {{"product_id", productId}, {"name", name},          {"baseline", "Baseline of " + name},
            {"description", "About " + name}, {"preset_count", 2}, {"issued_on", "2024-0" + std::to_string(productId % 9 + 1) + "-01"},
            {"sound_designer", "Designer"}, {"instruments", {{{"id", 37}, {"name", "Lumo V"}}}},
            {"genres", genres},           {"archive", name + ".zip"}, {"sha256", sha256}};
}

void StoreLibrary::SyncCatalogue(const std::vector<nlohmann::json>& records)
{
    const std::string path = (folder.Path() / "feed" / "catalogue.json").string();
    // A failed assertion leaves just this function, so the calling test carries on with an
    // unsynchronised store.
    ASSERT_TRUE(WriteTextFile(path, DumpJson(nlohmann::json{{"packs", records}})));
    const CatalogueFeed feed = ReadCatalogueFeed(path);
    controller->SyncPurchasablePacks(feed.packs);
    service->SetSources(feed.sources);
    controller->UpdatePackLists(true);
}

void StoreLibrary::DrainMessages()
{
    while (!messages.empty())
    {
        // The task is taken off the queue before it runs, since it may post further tasks; those
        // run in the same loop.
        auto task = std::move(messages.front());
        messages.pop_front();
        task();
    }
}

bool StoreLibrary::FireTimer(int timerId)
{
    auto found = timers.find(timerId);
    if (found == timers.end() || found->second == 0)
        return false;
    // Marked stopped before the callback, so an interval the callback sets survives. With 200
    // recorded, the first call fires and a second returns false unless the callback restarted the
    // timer.
    found->second = 0;
    controller->timerCallback(timerId);
    return true;
}

} // namespace Corvane::JuceCorvaneLib::Test
