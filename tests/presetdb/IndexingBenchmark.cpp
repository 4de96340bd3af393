// A user's library at scale: writes a library of preset files (10,000 by default) and measures
// the browser's first indexing on one core, an unchanged rescan, how long writes on the message
// thread's connection wait while an asynchronous indexing runs, and a start right after that
// indexing with nothing changed (which leaves the indexing out).
//
//   bench_preset_indexing [preset count]

#include "PresetDbTestUtils.h"
#include "tests/common/BenchmarkArguments.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
namespace fs = boost::filesystem;

namespace
{
// Overrides nothing, so calls from the controller get the base class's own behaviour, with a null
// pointer as the base's argument. Controllers are given its address, so it has to outlive them;
// main declares it before the controller for that reason.
class SilentPresetManager : public IPresetManager
{
public:
    SilentPresetManager() : IPresetManager(nullptr) {}
};

// Counts the calling thread alone, so work that an asynchronous indexing does on another thread is
// not in it. That is why the asynchronous run below reports wall time only.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Taken from the steady clock, which setting the system time does not move. Only the difference of
// two readings means anything.
double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Everything is derived from the index, so two runs with the same count write the same library.
// Preset 47, for example, gets "Bank 7", "Designer 11", the type "Effect" (47 % 8 = 7) and the
// moods "Soft" (47 % 6 = 5) and "Bright" (47 / 6 = 7, 7 % 6 = 1).
void WriteLibrary(const fs::path& root, int count)
{
    const char* types[] = {"Bass", "Lead", "Pad", "Keys", "Brass", "Pluck", "Sequence", "Effect"};
    const char* moods[] = {"Dark", "Bright", "Warm", "Cold", "Aggressive", "Soft"};
    const std::string instrument = GetInstrumentName(PresetBrowserController::kOwnInstrumentId, true);
    for (int i = 0; i < count; ++i)
    {
        PresetData preset;
        preset.mId.mName = "Preset " + std::to_string(i);
        preset.mId.mBank = "Bank " + std::to_string(i % 40);
        preset.mId.mInstrument = static_cast<int32_t>(PresetBrowserController::kOwnInstrumentId);
        preset.mId.mSoundDesigner = "Designer " + std::to_string(i % 12);
        preset.mId.mType = types[i % 8];
        // The second mood moves on once per six presets, so 36 consecutive presets go through each
        // ordered pair. When both indexes agree the same mood is named twice, as for preset 7.
        preset.mId.mCharacteristics["Mood"] = {moods[i % 6], moods[(i / 6) % 6]};
        preset.mId.mComment = "A preset of the generated library";
        preset.mValues["Volume"] = 0.5f;
        const fs::path path = root / instrument / "User" / preset.mId.mBank / preset.mId.mName;
        // Has to come before the write, which needs the bank's folder. Once a bank's folder exists
        // the call changes nothing.
        fs::create_directories(path.parent_path());
        // A library with gaps would make the timings incomparable, so the first failed write ends
        // the program.
        if (!WritePresetFile(path.string(), preset))
        {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            std::exit(1);
        }
    }
}

// Uses the same database path each time, so a new controller finds what the previous one stored
// unless the file is removed in between. The instrument name must be the one WriteLibrary uses for
// its top folder.
std::unique_ptr<PresetBrowserController> MakeController(const fs::path& root, IPresetManager& manager)
{
    return std::make_unique<PresetBrowserController>(
        (root / "db.db3").string(), &manager,
        std::vector<std::string>{GetInstrumentName(PresetBrowserController::kOwnInstrumentId, true)});
}
} // namespace

int main(int argc, char** argv)
{
    const int count = Corvane::Test::CountArgument(argc, argv, 10000,
                                          "usage: bench_preset_indexing [preset count]\n"
                                          "Writes a library of generated preset files (10000 by default) and prints its first\n"
                                          "indexing on one core, an unchanged rescan and the longest wait of a message-thread\n"
                                          "write during an asynchronous indexing.\n");
    Test::TempFolder folder;
    std::printf("writing %d preset files...\n", count);
    WriteLibrary(folder.Path(), count);
    SilentPresetManager manager;

    // First indexing and unchanged rescan, on this thread.
    double cpu = ThreadCpuSeconds();
    // Both clocks start before the controller is made, so its construction is part of the measured
    // time.
    double wall = WallSeconds();
    auto controller = MakeController(folder.Path(), manager);
    controller->Initialize(true, false, false);
    std::printf("first indexing:   %.2f s CPU on one core, %.2f s wall, %zu presets\n", ThreadCpuSeconds() - cpu,
                WallSeconds() - wall, size_t(controller->CountAllPresets()));
    // The old controller goes before the clocks restart, which keeps its teardown out of the
    // rescan's time.
    controller.reset();
    cpu = ThreadCpuSeconds();
    wall = WallSeconds();
    controller = MakeController(folder.Path(), manager);
    controller->Initialize(true, false, false);
    std::printf("unchanged rescan: %.2f s CPU, %.2f s wall\n", ThreadCpuSeconds() - cpu, WallSeconds() - wall);
    controller.reset();

    // Asynchronous indexing of a fresh database while this thread writes every few milliseconds.
    fs::remove(folder.Path() / "db.db3");
    // SQLite's write-ahead log and shared-memory file belong to the database just removed and must
    // not meet the new one. Removing a file that is not there is no error.
    fs::remove(folder.Path() / "db.db3-wal");
    fs::remove(folder.Path() / "db.db3-shm");
    controller = MakeController(folder.Path(), manager);
    wall = WallSeconds();
    controller->Initialize(true, true, false);
    Database& database = controller->GetDatabase();
    double longest = 0.0;
    int writes = 0;
    int failed = 0;
    // Runs for as long as the indexing does. If that is already over at the first check, no write
    // is made and the longest wait stays 0.
    while (controller->IsDatabaseBusy())
    {
        const double start = WallSeconds();
        if (database.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                             {"bench", "1", int64_t(writes)}) != 0)
            ++failed;
        // Measured around the statement alone, so the 5 ms pause is not in it; a failed write
        // counts towards the longest wait too.
        longest = std::max(longest, WallSeconds() - start);
        ++writes;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("async indexing:   %.2f s wall; %d message-thread writes, longest wait %.1f ms, %d failed\n",
                WallSeconds() - wall, writes, longest * 1000.0, failed);
    controller.reset();

    // A second instance of the host's project a moment later: its folders as the indexing found them.
    for (fs::recursive_directory_iterator it(folder.Path()), end; it != end; ++it)
        if (fs::is_directory(it->symlink_status()))
            fs::last_write_time(it->path(), 1000);
    // The clocks start after the folder walk above, so setting the folder times is not charged to
    // the start.
    cpu = ThreadCpuSeconds();
    wall = WallSeconds();
    controller = MakeController(folder.Path(), manager);
    controller->Initialize(true, true, false);
    // Read right after Initialize returns, before the printing below, because a later look could
    // find an indexing that ran already finished.
    const bool leftOut = !controller->IsDatabaseBusy();
    std::printf("start right after: %.1f ms CPU, %.1f ms wall, indexing %s\n", (ThreadCpuSeconds() - cpu) * 1000.0,
                (WallSeconds() - wall) * 1000.0, leftOut ? "left out" : "run");
    while (controller->IsDatabaseBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    controller.reset();
    // The exit code depends on failed writes only; slow timings do not fail the run.
    return failed == 0 ? 0 : 1;
}
