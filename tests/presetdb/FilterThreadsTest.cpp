/*
 * Checks that list queries on a worker thread keep giving exact answers while the main thread
 * changes the pack filter and reruns the preset query.
 */
#include "FilterTestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::FilterTestHost;
using Corvane::JuceCorvaneLib::Test::Joined;

// The remote console asks its list queries on a thread of its own, with that thread's
// connection, while the message thread keeps filtering.
TEST(FilterThreads, ListQueriesOnAWorkerWhileTheBrowserFilters)
{
    FilterTestHost host;
    // Of the numbers 0 to 19, seven divide by 3 and go to "User"; the other 13 go to "Factory".
    // The size checks below rely on this split.
    for (int i = 0; i < 20; ++i)
        host.AddPreset({"Preset " + std::to_string(i), i % 2 == 0 ? "Bass" : "Lead", "", i % 3 == 0 ? "User" : "Factory", i % 3 != 0});
    std::atomic<bool> stop{false};
    std::atomic<int> wrongAnswers{0};
    std::thread console([&] {
        // The connection is opened and closed on the thread that uses it, around all its queries.
        host.GetDatabase().OpenThreadConnection();
        std::vector<std::string> names;
        std::vector<PresetFileMatch> files;
        while (!stop)
        {
            host.filters.SuggestPresetNames(names, "Preset 1", "", 0);
            if (Joined(names) != "Preset 1,Preset 10,Preset 11,Preset 12,Preset 13,Preset 14,Preset 15,Preset 16,Preset 17,Preset 18,Preset 19")
                ++wrongAnswers;
            host.filters.FindPresetFiles(files, "Preset 3", "User", 37);
            if (files.size() != 1)
                ++wrongAnswers;
        }
        host.GetDatabase().CloseThreadConnection();
    });
    for (int i = 0; i < 30; ++i)
    {
        host.filters.mPacks.mSelection = {i % 2 == 0 ? "User" : "Factory"};
        host.filterPresetList(true, true);
        // EXPECT lets the loop go on to the join; returning early with the thread still joinable
        // would end the process.
        EXPECT_EQ(host.filters.mPresetList.size(), i % 2 == 0 ? 7u : 13u);
    }
    stop = true;
    console.join();
    EXPECT_EQ(wrongAnswers, 0);
}
