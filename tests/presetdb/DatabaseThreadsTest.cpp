#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::TempFolder;

namespace
{
int KeepCount(void* out, int count, char** values, char**)
{
    if (count == 1 && values[0] != nullptr)
        *static_cast<int*>(out) = std::atoi(values[0]);
    return 0;
}
} // namespace

// Writers on their own connections and readers on the shared main connection at the same time:
// every row arrives once and the same name always yields one key.
TEST(DatabaseThreads, OwnConnectionsAndSharedMainConnection)
{
    TempFolder folder;
    PresetBrowserModel model(folder.File("presets.db"), {});
    constexpr int kWriters = 3;
    constexpr int kRows = 60;
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back([&, w] {
            model.GetDatabase().OpenThreadConnection();
            model.GetDatabase().OpenThreadConnection();   // a second call opens nothing new
            for (int i = 0; i < kRows; ++i)
            {
                ScopedTransaction transaction(model.GetDatabase());
                if (model.GetOrAddSoundDesigner("shared " + std::to_string(i % 7)) <= 0)
                    failed = true;
                model.GetOrAddArtist("writer " + std::to_string(w) + " row " + std::to_string(i));
                if (!transaction.Commit())
                    failed = true;
            }
            model.GetDatabase().CloseThreadConnection();
        });
    threads.emplace_back([&] {
        for (int i = 0; i < 40; ++i)
        {
            int count = -1;
            if (model.GetDatabase().execute("SELECT COUNT(*) FROM Artists", &KeepCount, &count) != 0 || count < 0)
                failed = true;
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(failed);
    int artists = 0;
    int designers = 0;
    model.GetDatabase().execute("SELECT COUNT(*) FROM Artists", &KeepCount, &artists);
    model.GetDatabase().execute("SELECT COUNT(*) FROM Sound_Designers", &KeepCount, &designers);
    EXPECT_EQ(artists, kWriters * kRows);
    EXPECT_EQ(designers, 7);
}
