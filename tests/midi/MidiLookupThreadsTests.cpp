// The audio thread and the controller's parameter path look controllers, RPNs and NRPNs up and take them over
// while the message thread learns, edits and switches configurations: the readers always see a
// whole configuration, allocate nothing and take no lock. Run under ThreadSanitizer too.

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// The readers and the test share one object of this type, while the readers look up and the test's
// own thread edits it.
class TestManager : public BasicMidiAssignmentManager
{
};

// Each reader thread fills its own result, and the test reads it after joining that thread, so the
// plain fields need no atomics.
struct ReaderResult
{
    size_t allocations = 0;
    size_t locks = 0;
    size_t lookups = 0;
    size_t rpnHits = 0;
    bool sawForeignParam = false;
};

// Reads every controller of channel 0 and 1 until told to stop. Every parameter a configuration
// of this test assigns lies in [100, 200).
void Read(TestManager& ioManager, size_t inBank, const std::atomic<bool>& inStop, ReaderResult& outResult)
{
    Corvane::Test::ScopedAllocationCounter allocations;
    Corvane::Test::ScopedLockCounter locks;
    float param = 0.5f;
    while (!inStop.load())
    {
        for (int32_t channel = 0; channel < 2; ++channel)
            for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
            {
                const MidiCCAssignmentInfo info = ioManager.LookUpCCAssignment(inBank, cc, channel);
                ++outResult.lookups;
                if (!info.found || info.paramId == -1)
                    continue;
                if (info.paramId < 100 || info.paramId >= 200)
                    outResult.sawForeignParam = true;
                // The running lookup count gives a moving controller value: taken modulo 128 and
                // divided by 127 it spans 0 to 1, then it is mapped into the range of the
                // assignment. Lookup 64 with the range 0.1 to 0.9 gives about 0.503.
                const float value = float(outResult.lookups % 128) / 127.0f * (info.max - info.min) + info.min;
                if (ioManager.ApplyTakeover(inBank, cc, channel, info.takeover, param, value))
                    param = value;
            }
        for (int32_t number = 0; number < 8; ++number)
        {
            // Channel and flag follow from the number just as in MakeConfig, so the even numbers
            // 0, 2, 4 and 6 match entries made there, and the odd ones do not.
            const int32_t rpnParam = ioManager.LookUpRpnParam(inBank, number, number % 2, number % 3 == 0);
            ++outResult.lookups;
            if (rpnParam != -1)
                ++outResult.rpnHits;
            if (rpnParam != -1 && (rpnParam < 100 || rpnParam >= 200))
                outResult.sawForeignParam = true;
        }
    }
    outResult.allocations = allocations.Count();
    outResult.locks = locks.Count();
}

MidiAssignmentConfig MakeConfig(const std::string& inName, int32_t inFirstParam, bool inFactory)
{
    MidiAssignmentConfig config;
    config.SetName(inName);
    config.factory = inFactory;
    config.readOnly = false;
    for (int32_t cc = 1; cc < 120; cc += 3)
    {
        // The offset cc % 50 stays between 0 (cc 100) and 49 (cc 49), so first parameters of 100,
        // 140 and 150 reach at most 149, 189 and 199. A higher first parameter would make the
        // readers report a foreign one.
        config.AssignCC(cc, cc % 2, uint32_t(inFirstParam + cc % 50), false, false);
        config.FindCC(cc, cc % 2)->takeover = cc % 4 == 1 ? kTakeoverScale : kTakeoverGlobal;
    }
    for (int32_t number = 0; number < 8; number += 2)
        config.RPNs(number % 3 == 0)[MidiAssignmentConfig::RPNKey(number, number % 2)].paramId = inFirstParam + number;
    return config;
}
} // namespace

TEST(MidiLookupThreads, ReadersSeeWholeConfigurationsWhileTheMessageThreadChangesThem)
{
    TestManager manager;
    for (const auto& [name, first] : {std::pair<const char*, int32_t>{"One", 100}, {"Two", 140}})
    {
        MidiAssignmentConfig config = MakeConfig(name, first, false);
        manager.StoreMidiConfig({name, false}, config, false);
    }
    MidiAssignmentConfig pad = MakeConfig("Kibo 3", 150, true);
    manager.StoreMidiConfig({"Kibo 3", true}, pad, true);
    manager.SetCurrentMidiConfigName({"One", false});
    // Taken while "One" is current, so restoring this text during the run brings back assignments
    // that lie in the accepted range.
    const std::string stateText = manager.GetCurrentMidiConfigAsXmlString();

    std::atomic<bool> stop{false};
    ReaderResult audio, controllerPath;
    // The threads borrow the manager, the flag and the results by reference, so all of these must
    // outlive the joins.
    std::thread audioThread([&] { Read(manager, 1, stop, audio); });
    std::thread pathThread([&] { Read(manager, 0, stop, controllerPath); });

    for (int round = 0; round < 150; ++round)
    {
        // The parameters run from 100 to 159 and so stay in the accepted range; the controller
        // number goes up to 129 and starts again at 0 in round 130.
        manager.SetMIDICCAssigned(100 + round % 60, round % 130, round % 2, false);
        manager.SetCCRange(round % 130, round % 2, false, 0.1f, 0.9f);
        manager.SetCCRelative(round % 5 == 0, round % 130, round % 2, false);
        manager.SetTakeoverModeOnAllChannels(round % 3, (round * 7) % 130);
        manager.SetGlobalTakeoverMode(round % 3);
        if (round % 4 == 0)
            manager.SetMIDICCAssigned(100 + (round + 30) % 60, -1, -1, false);
        if (round % 10 == 0)
            manager.SetCurrentMidiConfigName({round % 20 == 0 ? "Two" : "One", false});
        if (round % 15 == 0)
            manager.SetCurrentFallbackMidiConfigName(round % 30 == 0 ? "Kibo 3" : "");
        if (round % 25 == 0)
            manager.SetCurrentMidiConfigFromXmlString(stateText);
        if (round % 12 == 0)
            manager.SetPreferCurrentConfig(round % 24 == 0);
        std::this_thread::yield();
    }
    // The flag must be set before the joins, since the readers loop until they see it.
    stop.store(true);
    audioThread.join();
    pathThread.join();

    for (const ReaderResult* result : {&audio, &controllerPath})
    {
        // Without lookups and hits, the zero counts and the range check would pass having tested
        // nothing.
        EXPECT_GT(result->lookups, 0u);
        EXPECT_GT(result->rpnHits, 0u);
        EXPECT_EQ(result->allocations, 0u);
        if (Corvane::Test::ScopedLockCounter::Available())
            EXPECT_EQ(result->locks, 0u);
        EXPECT_FALSE(result->sawForeignParam);
    }
}
