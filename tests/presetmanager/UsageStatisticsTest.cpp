/*
 * Tests the collection of usage events in a JSON document, from adding an event to handing the
 * document to a sink. Preset events are timed from one call to the next, with the time passed in,
 * so the tests need no waiting. Session data is merged into the same document before the sink sees
 * it. A long run checks that full event lists are let go, with or without a sink, so memory stays
 * bounded.
 */
#include "jucecorvanelib/src/PresetManager/UsageStatistics.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include <malloc.h>

namespace Corvane::JuceCorvaneLib
{
namespace
{

using nlohmann::json;
using namespace std::chrono_literals;

// The library's default object keeps its keys sorted, capitals before small letters, so the result
// does not depend on the order of insertion.
std::vector<std::string> Keys(const json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

TEST(UsageStatistics, EventsTakeTheContentAndTheirOwnMembers)
{
    UsageStatistics stats;
    // Taken before the first event as a lower bound for its timestamp. Both count whole seconds,
    // so they may be equal.
    const auto before = std::time(nullptr);
    stats.AddStatisticsEvent("Multi", "Convert To Multi", json{{"a", 1}, {"rev", 99}}, 1);
    // A plain number has no members to spread into the event, so it is kept whole under "content".
    stats.AddStatisticsEvent("Misc", "Number", json(5), 3);
    stats.AddStatisticsEvent("HW", "Snapshot", 1);

    const json& events = stats.GetDocument().at("Events");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Keys(events[0]), (std::vector<std::string>{"Category", "Event", "a", "rev", "ts"}));
    EXPECT_EQ(events[0]["Category"], "Multi");
    EXPECT_EQ(events[0]["Event"], "Convert To Multi");
    EXPECT_EQ(events[0]["rev"], 1);   // the class's members win
    EXPECT_GE(events[0]["ts"].get<int64_t>(), static_cast<int64_t>(before));
    EXPECT_EQ(events[1]["content"], 5);
    EXPECT_EQ(Keys(events[2]), (std::vector<std::string>{"Category", "Event", "rev", "ts"}));
}

TEST(UsageStatistics, AnEventThatCannotBeAddedLeavesTheDocument)
{
    UsageStatistics stats;
    // A string where the event list belongs makes appending impossible. The call must then change
    // nothing and let no exception out.
    stats.MergeStatistics(json{{"Events", "not a list"}});
    // This has to be a copy: a reference would follow the document and compare it with itself.
    const json before = stats.GetDocument();
    stats.AddStatisticsEvent("Preset", "Loaded", json{{"a", 1}}, 2);
    EXPECT_EQ(stats.GetDocument(), before);
}

TEST(UsageStatistics, PresetUsageIsTimedFromOnePresetToTheNext)
{
    PresetDataId lumo;
    lumo.mName = "Glass Pad";
    lumo.mInstrument = 37;
    lumo.mTypeText = "Pad";
    PresetDataId none;
    none.mName = "Nothing";
    const auto t0 = UsageStatistics::Clock::time_point{} + 100s;

    UsageStatistics stats;
    stats.RecordPresetUsage(false, lumo, t0);              // controller not initialised
    stats.RecordPresetUsage(true, lumo, t0 + 1s);          // first preset: timing starts
    EXPECT_TRUE(stats.GetDocument().is_null());
    // Durations are cut to whole seconds, not rounded, and stored as text: 3.9 - 1 = 2.9 gives
    // "2".
    stats.RecordPresetUsage(true, lumo, t0 + 3900ms);      // 2.9 s later
    stats.RecordPresetUsage(false, lumo, t0 + 50s);        // ignored, time base kept
    // An event describes the preset passed in the same call, not the one before. So this call adds
    // none, although lumo came earlier, and the next one records lumo with 70 - 60 = 10 seconds.
    // The ignored call at 50 s plays no part.
    stats.RecordPresetUsage(true, none, t0 + 60s);         // instrument 0: no event, timing restarts
    stats.RecordPresetUsage(true, lumo, t0 + 70s);

    const json& events = stats.GetDocument().at("Events");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["Category"], "Preset");
    EXPECT_EQ(events[0]["Event"], "Loaded");
    EXPECT_EQ(events[0]["rev"], 2);
    EXPECT_EQ(events[0]["instrument_name"], "Lumo V");
    EXPECT_EQ(events[0]["preset_name"], "Glass Pad");
    EXPECT_EQ(events[0]["type_name"], "Pad");
    EXPECT_EQ(events[0]["time_used_s"], "2");
    EXPECT_EQ(events[1]["time_used_s"], "10");

    PresetDataId unknown = lumo;
    // An instrument number without a known name still yields an event, with the name left empty.
    unknown.mInstrument = 105;
    stats.RecordPresetUsage(true, unknown, t0 + 71s);
    EXPECT_EQ(stats.GetDocument()["Events"][2]["instrument_name"], "");
}

TEST(UsageStatistics, SessionDataIsMergedAndHandedToTheLocalSink)
{
    UsageStatistics stats;
    stats.AddStatisticsEvent("HW", "Snapshot", 1);
    json received;
    int calls = 0;
    // The document is copied so that it can be compared after the flush has returned.
    stats.SetSink([&](const json& document) {
        received = document;
        ++calls;
    });
    SessionMachineInfo machine;
    machine.os = "Linux 6.1";
    machine.cpuName = "GenuineIntel";
    machine.cpuSpeedMhz = 3000;
    machine.cpuLogicalCount = 8;
    machine.cpuPhysicalCount = 4;
    machine.ramMb = 24576;
    // The flush merges the session data first and calls the sink once afterwards. It does not
    // empty the document, which must still equal what the sink received, event included.
    stats.FlushSessionStatistics(machine);

    ASSERT_EQ(calls, 1);
    EXPECT_EQ(received, stats.GetDocument());
    const json& session = received.at("session_data");
    // The C library's date text has 25 characters with its closing line break; 24 means that the
    // break was removed.
    EXPECT_EQ(session["Date"].get<std::string>().size(), 24u);
    EXPECT_EQ(session["Date"].get<std::string>().find('\n'), std::string::npos);
    // Measured with the real clock, so just the sign can be checked.
    EXPECT_GE(session["duration_s"].get<int32_t>(), 0);
    EXPECT_EQ(session["rev"], 2);
    EXPECT_EQ(session["os"], "Linux 6.1");
    EXPECT_EQ(session["is_64"], true);
    EXPECT_EQ(session["cpu_name"], "GenuineIntel");
    EXPECT_EQ(session["cpu_speed_mhz"], 3000);
    EXPECT_EQ(session["cpu_logical_nb"], 8);
    EXPECT_EQ(session["cpu_physical_nb"], 4);
    EXPECT_EQ(session["ram_mb"], 24576);
    EXPECT_EQ(received["Events"].size(), 1u);

    // Merging follows JSON merge patch: a null deletes that member, and members not mentioned
    // stay.
    stats.MergeStatistics(json{{"session_data", {{"os", nullptr}}}});
    EXPECT_FALSE(stats.GetDocument()["session_data"].contains("os"));
    EXPECT_TRUE(stats.GetDocument()["session_data"].contains("ram_mb"));
}

// 30,000 preset changes (a session of browsing, a validator's state test) hold no more than one
// full event list: each full list goes to the sink, and the heap stays flat.
TEST(UsageStatistics, ThousandsOfPresetChangesHoldABoundedAmount)
{
    PresetDataId lumo;
    lumo.mName = "Glass Pad";
    lumo.mInstrument = 37;
    lumo.mTypeText = "Pad";
    size_t handedOn = 0;
    size_t largestList = 0;
    UsageStatistics stats;
    // Adds up the events handed over and notes the longest list, for the totals checked at the
    // end.
    stats.SetSink([&](const json& document) {
        handedOn += document.at("Events").size();
        largestList = std::max(largestList, document.at("Events").size());
    });
    const auto t0 = UsageStatistics::Clock::time_point{} + 100s;
    constexpr int kChanges = 30000;
    size_t heapAfterFirst = 0;
    // Runs 30,001 times: the first call merely starts the timing, which leaves exactly 30,000
    // events.
    for (int i = 0; i <= kChanges; ++i)
    {
        stats.RecordPresetUsage(true, lumo, t0 + i * 1s);
        // The baseline is read after 1,000 changes, so start-up allocations do not count as
        // growth.
        if (i == 1000)
            heapAfterFirst = mallinfo2().uordblks;
    }
    const size_t heapAtEnd = mallinfo2().uordblks;
    const size_t held = stats.GetDocument().at("Events").size();
    // Strictly less, because a list is handed over as soon as it reaches the limit.
    EXPECT_LT(held, UsageStatistics::kMaxHeldEvents);
    EXPECT_EQ(largestList, UsageStatistics::kMaxHeldEvents);
    // Events passed on plus events still held must equal the changes, so none was lost or handed
    // over twice.
    EXPECT_EQ(handedOn + held, static_cast<size_t>(kChanges));
    // The margin of 1 MiB allows for a different fill of the current list at the two readings.
    EXPECT_LT(heapAtEnd, heapAfterFirst + (1u << 20)) << "the heap grew from " << heapAfterFirst << " to " << heapAtEnd << " bytes";

    // Without a sink (the product sets none) a full list is let go all the same.
    UsageStatistics alone;
    for (int i = 0; i <= kChanges; ++i)
        alone.RecordPresetUsage(true, lumo, t0 + i * 1s);
    EXPECT_LT(alone.GetDocument().at("Events").size(), UsageStatistics::kMaxHeldEvents);
}

TEST(UsageStatistics, MachineDescriptionOfThisComputer)
{
    // The values come from the machine running the test, so they are checked for being present and
    // positive, not for exact amounts.
    const SessionMachineInfo machine = SessionMachineInfo::Read();
    EXPECT_FALSE(machine.os.empty());
    EXPECT_GT(machine.cpuLogicalCount, 0);
    EXPECT_GT(machine.cpuPhysicalCount, 0);
    EXPECT_GT(machine.ramMb, 0);
#if defined(__x86_64__)
    // The x86 processor identification gives a vendor text of 12 characters, such as
    // "GenuineIntel", hence the check for this architecture alone.
    EXPECT_EQ(machine.cpuName.size(), 12u);
#endif
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
