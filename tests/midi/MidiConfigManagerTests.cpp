// The configuration manager: factory configurations become user configurations when edited,
// selection and deletion, the lookup order of current and fallback configurations, learn's end
// point and the takeover memory; the readers' lookup allocates nothing and takes no lock.

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"
#include "tests/common/LogCapture.h"
#include "tests/midi/MidiTestUtils.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// Consecutive ids, so A + 1 equals B. A test that adds offsets has to pick pairs that still
// differ.
constexpr int32_t kMidiConfigManagerTestsA = 1001, kMidiConfigManagerTestsB = 1002;

// Clears readOnly explicitly, because that flag changes which configuration the lookup prefers; a
// test that needs it sets it afterwards.
MidiAssignmentConfig Config(const std::string& inName, bool inFactory)
{
    MidiAssignmentConfig config;
    config.SetName(inName);
    config.factory = inFactory;
    config.readOnly = false;
    return config;
}

// Builds the key from the configuration's own name and factory flag, so the two cannot disagree.
// The configuration is taken by value: changes the caller makes to its object after this call do
// not reach the manager.
void Store(MidiConfigManager& ioManager, MidiAssignmentConfig inConfig, bool inFallback = false)
{
    ioManager.StoreMidiConfig({inConfig.GetName(), inConfig.factory}, inConfig, inFallback);
}

class TestManager : public BasicMidiAssignmentManager
{
};

// GoogleTest builds a new fixture for each test, so no configuration or takeover memory carries
// over. The listener is declared after the manager and destroyed first; TearDown runs before both
// and takes it out in time.
struct ManagerFixture : ::testing::Test
{
    TestManager manager;
    Corvane::Test::RecordingListener listener;
    void SetUp() override { manager.AddListener(&listener); }
    void TearDown() override { manager.RemoveListener(&listener); }
};
} // namespace

TEST_F(ManagerFixture, AnEditedFactoryConfigurationBecomesAUserConfigurationUnderAFreeName)
{
    Store(manager, Config("Foo", true));
    Store(manager, Config("Foo", false));
    Store(manager, Config("Foo_1", false));
    // The key's flag picks the factory "Foo" and not the user configuration of the same name.
    manager.SetCurrentMidiConfigName({"Foo", true});
    // The edit turns the factory configuration into a user one and needs a free name: "Foo" and
    // "Foo_1" are taken, so it becomes "Foo_2".
    manager.MarkCurrentConfigModified(false);
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Foo_2");
    EXPECT_EQ(manager.GetCurrentMidiConfig(false).GetName(), "Foo_2");
    EXPECT_FALSE(manager.GetCurrentMidiConfig(false).factory);
    // It is a user configuration by now, so marking it again must not rename it a second time.
    manager.MarkCurrentConfigModified(false);
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Foo_2");
}

TEST_F(ManagerFixture, AnEditedFactoryConfigurationNeverTakesAnExistingUserName)
{
    Store(manager, Config("Foo", true));
    Store(manager, Config("Foo", false));
    // Takes "Foo_1" to "Foo_120", so the search for a free name has to go past two digits and end
    // at 121.
    for (int i = 1; i <= 120; ++i)
        Store(manager, Config("Foo_" + std::to_string(i), false));
    manager.SetCurrentMidiConfigName({"Foo", true});
    manager.MarkCurrentConfigModified(false);
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Foo_121");
    manager.StoreCurrentConfig(false);
    // Two configurations named "Foo", 120 numbered ones and the newly stored "Foo_121" make 123. A
    // smaller count would mean that an existing one was replaced.
    EXPECT_EQ(manager.GetMidiConfigCount(), 123);
}

TEST_F(ManagerFixture, DeletingTheCurrentConfigurationSelectsEmptyAndForgetsItAsControllerDefault)
{
    // The deletion below selects "Empty", so it is put in the list first.
    Store(manager, Config("Empty", true));
    Store(manager, Config("Live", false));
    manager.SetControllerDefaultConfigName(3, "Live");
    manager.SetControllerDefaultConfigName(5, "Live");
    manager.SetCurrentMidiConfigName({"Live", false});
    manager.DeleteMidiConfig({"Live", false});
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Empty");
    EXPECT_FALSE(manager.HasMidiConfig({"Live", false}));
    EXPECT_EQ(manager.GetControllerDefaultConfigName(3), "");
    EXPECT_EQ(manager.GetControllerDefaultConfigName(5), "Live");
}

TEST_F(ManagerFixture, SelectingTheSameNameAgainKeepsTheTakeoverMemory)
{
    Store(manager, Config("One", false));
    Store(manager, Config("Two", false));
    manager.SetCurrentMidiConfigName({"One", false});
    float param = 0.5f;
    // The arguments are bank 0, controller 20, channel 0, the mode, the parameter value and the
    // incoming controller value. The last one, 0.2, is what the memory keeps.
    manager.ApplyTakeover(0, 20, 0, kTakeoverHook, param, 0.2f);
    ASSERT_EQ(manager.GetTakeoverState(0, 20, 0).lastControllerValue, 0.2f);
    manager.SetCurrentMidiConfigName({"One", false});
    EXPECT_EQ(manager.GetTakeoverState(0, 20, 0).lastControllerValue, 0.2f);
    manager.SetCurrentMidiConfigName({"Two", false});
    // Choosing another name clears the memory, and -1 stands for no value received yet, as it lies
    // outside the 0 to 1 range of controller values.
    EXPECT_EQ(manager.GetTakeoverState(0, 20, 0).lastControllerValue, -1.0f);
    // An unknown name keeps the name with the first configuration's content.
    manager.SetCurrentMidiConfigName({"Nowhere", false});
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Nowhere");
    EXPECT_EQ(manager.GetCurrentMidiConfig(false).GetName(), "One");
}

TEST_F(ManagerFixture, AnUnknownFallbackNameLeavesOnlyTheCurrentConfiguration)
{
    MidiAssignmentConfig pad = Config("Pad", true);
    // Assigned before the store, because Store works on a copy.
    pad.AssignCC(20, 0, kMidiConfigManagerTestsA, false, false);
    Store(manager, pad, true);
    manager.SetCurrentFallbackMidiConfigName("Pad");
    EXPECT_EQ(manager.GetCCAssignment(20, 0, true).paramId, kMidiConfigManagerTestsA);
    EXPECT_EQ(listener.fallbackChanged, 1);
    manager.SetCurrentFallbackMidiConfigName("Nothing");
    // An unknown fallback name is not kept: it becomes empty and the fallback drops out of the
    // lookup. An unknown name for the current configuration behaves differently and stays as the
    // name.
    EXPECT_EQ(manager.GetCurrentFallbackMidiConfigName(), "");
    EXPECT_FALSE(manager.GetCCAssignment(20, 0, true).found);
}

// The fallback maps controller 20 to A and the current configuration maps it to B, so the id found
// tells which one won. A generic fallback yields to the current configuration unless it is
// read-only; a fallback for a specific model such as "Kibo 3" wins. Preferring the current
// configuration overrides both rules.
TEST_F(ManagerFixture, TheLookupChoosesBetweenFallbackAndCurrentConfiguration)
{
    struct Case
    {
        const char* fallbackName;
        bool readOnly, preferCurrent;
        int32_t expected;
    };
    for (const Case& c : {Case{"Generic 9 Knobs + 9 Faders", false, false, kMidiConfigManagerTestsB},
                          Case{"Generic 9 Knobs + 9 Faders", true, false, kMidiConfigManagerTestsA},
                          Case{"Generic 9 Knobs + 9 Faders", true, true, kMidiConfigManagerTestsB},
                          Case{"Generic 9 Knobs + 9 Faders", false, true, kMidiConfigManagerTestsB}, Case{"Kibo 3", false, false, kMidiConfigManagerTestsA},
                          Case{"Kibo 3", false, true, kMidiConfigManagerTestsB}})
    {
        SCOPED_TRACE(std::string(c.fallbackName) + (c.readOnly ? " read-only" : "") +
                     (c.preferCurrent ? " preferring current" : ""));
        // Each case gets its own manager, so no selection or preference of an earlier case
        // remains.
        TestManager m;
        MidiAssignmentConfig fallback = Config(c.fallbackName, true);
        fallback.readOnly = c.readOnly;
        fallback.AssignCC(20, 0, kMidiConfigManagerTestsA, false, false);
        Store(m, fallback, true);
        MidiAssignmentConfig current = Config("Mine", false);
        current.AssignCC(20, 0, kMidiConfigManagerTestsB, false, false);
        Store(m, current);
        m.SetCurrentMidiConfigName({"Mine", false});
        m.SetCurrentFallbackMidiConfigName(c.fallbackName);
        m.SetPreferCurrentConfig(c.preferCurrent);
        // True as the last argument includes the fallback, and false asks the current
        // configuration alone, hence B in every case. The readers' lookup must choose the same
        // entry as the first form.
        EXPECT_EQ(m.GetCCAssignment(20, 0, true).paramId, c.expected);
        EXPECT_EQ(m.LookUpCCAssignment(1, 20, 0).paramId, c.expected);
        EXPECT_EQ(m.GetCCAssignment(20, 0, false).paramId, kMidiConfigManagerTestsB);
    }
}

TEST_F(ManagerFixture, AnIgnoredFallbackControllerDrivesNothing)
{
    MidiAssignmentConfig fallback = Config("Kibo 3", true);
    // The first flag marks the controller as ignored. It still names parameter A, so a lookup that
    // overlooked the flag would find that parameter.
    fallback.AssignCC(30, 0, kMidiConfigManagerTestsA, true, false);
    Store(manager, fallback, true);
    manager.SetCurrentFallbackMidiConfigName("Kibo 3");
    const MidiCCAssignmentInfo info = manager.GetCCAssignment(30, 0, true);
    // An ignored controller counts as not found, and the separate flag lets a caller tell it from
    // a controller without an entry.
    EXPECT_FALSE(info.found);
    EXPECT_TRUE(info.ignore);
    EXPECT_FALSE(manager.LookUpCCAssignment(1, 30, 0).found);
}

TEST_F(ManagerFixture, CurrentConfigurationEntriesWithoutTakeoverUseTheGlobalMode)
{
    // The entry gets no takeover mode of its own. The global mode is set after it and still
    // applies, so it is resolved when looked up and not fixed at assignment.
    manager.SetMIDICCAssigned(kMidiConfigManagerTestsA, 20, 0, false);
    manager.SetGlobalTakeoverMode(kTakeoverScale);
    EXPECT_EQ(manager.GetCCAssignment(20, 0, true).takeover, kTakeoverScale);
    EXPECT_EQ(manager.LookUpCCAssignment(0, 20, 0).takeover, kTakeoverScale);
    // Gives controller 20 a mode of its own, which then wins over the global Scale.
    manager.SetTakeoverModeOnAllChannels(kTakeoverHook, 20);
    EXPECT_EQ(manager.LookUpCCAssignment(0, 20, 0).takeover, kTakeoverHook);
    // Global is never stored as the global mode: a Global step resolves once and ends.
    manager.SetGlobalTakeoverMode(kTakeoverGlobal);
    EXPECT_EQ(manager.GetGlobalTakeoverMode(), kTakeoverScale);
    manager.SetGlobalTakeoverMode(kTakeoverNone);
    float param = 0.5f;
    // The step asks for Global, which resolves to None at this point, so the controller value 0.9
    // passes straight into the parameter.
    EXPECT_TRUE(manager.ApplyTakeover(1, 20, 0, kTakeoverGlobal, param, 0.9f));
    EXPECT_EQ(param, 0.9f);
}

TEST_F(ManagerFixture, LearningAssignsTheControllerAndTellsTheListeners)
{
    // 129 and 15 are the highest controller and channel accepted; the calls further down use 130
    // and 16, one step beyond each.
    EXPECT_TRUE(manager.SetMIDICCAssigned(kMidiConfigManagerTestsA, 129, 15, false));
    EXPECT_EQ(manager.GetCCAssignment(129, 15, false).paramId, kMidiConfigManagerTestsA);
    EXPECT_TRUE(manager.GetCurrentMidiConfig(false).modified);
    ASSERT_EQ(listener.assigned.size(), 1u);
    EXPECT_EQ(listener.assigned[0].cc, 129);
    EXPECT_EQ(listener.assigned[0].max, 1.0f);

    // The reports end in the logic error while the category logs at every level.
    Corvane::Test::LogCapture log({"internal"}, "midi_manager_learn");
    EXPECT_THROW(manager.SetMIDICCAssigned(kMidiConfigManagerTestsA, 130, 0, false), std::logic_error);
    EXPECT_TRUE(log.Contains("assert fail  => false"));
    EXPECT_THROW(manager.SetMIDICCAssigned(kMidiConfigManagerTestsA, 20, 16, false), std::logic_error);
    // The count is still that of the first assignment, so the refused calls told the listeners
    // nothing.
    EXPECT_EQ(listener.assigned.size(), 1u);
}

TEST_F(ManagerFixture, UnassigningAParameterRemovesEachExclusiveController)
{
    // A reference to the live configuration. The lines below edit it directly, past the manager's
    // own methods, so the lookup has to be published by hand afterwards.
    MidiAssignmentConfig& config = manager.GetCurrentMidiConfig(false);
    config.AssignCC(20, 0, kMidiConfigManagerTestsA, false, false);
    config.FindCC(20, 0)->nonExclusive = false;
    // Gives the parameter a second controller, 21 on channel 1. The link is kept in both
    // directions, parameter to controller and controller to parameter, so both maps are filled
    // here and must agree.
    config.paramAssignments.emplace(kMidiConfigManagerTestsA, MidiParamAssignment{21, 1, kAssignmentCC});
    config.ccAssignments[MidiAssignmentConfig::CCKey(21, 1)].paramId = kMidiConfigManagerTestsA;
    manager.PublishLookup();
    ASSERT_EQ(config.GetParamCCs(kMidiConfigManagerTestsA, false).size(), 2u);

    // -1 for both controller and channel means no new controller: the parameter is released from
    // those it has. The listeners hear of each one, with parameter -1 and a maximum of 0 instead
    // of the 1 sent on assignment.
    EXPECT_TRUE(manager.SetMIDICCAssigned(kMidiConfigManagerTestsA, -1, -1, false));
    EXPECT_TRUE(config.GetParamCCs(kMidiConfigManagerTestsA, false).empty());
    ASSERT_EQ(listener.assigned.size(), 2u);
    for (const auto& told : listener.assigned)
    {
        EXPECT_EQ(told.paramId, -1);
        EXPECT_EQ(told.max, 0.0f);
    }
    EXPECT_FALSE(manager.LookUpCCAssignment(1, 21, 1).found);
    // Nothing is left to remove, so the same call now returns false.
    EXPECT_FALSE(manager.SetMIDICCAssigned(kMidiConfigManagerTestsA, -1, -1, false));
}

TEST_F(ManagerFixture, AssigningResetsTheControllersTakeoverInBothBanks)
{
    float param = 0.5f;
    // Fills the memory of controller 20 in both banks, and that of controller 21 as a control: the
    // assignment below must clear the first two and leave the third.
    manager.ApplyTakeover(0, 20, 0, kTakeoverHook, param, 0.2f);
    manager.ApplyTakeover(1, 20, 0, kTakeoverHook, param, 0.3f);
    manager.ApplyTakeover(1, 21, 0, kTakeoverHook, param, 0.3f);
    manager.SetMIDICCAssigned(kMidiConfigManagerTestsA, 20, 0, false);
    EXPECT_EQ(manager.GetTakeoverState(0, 20, 0).lastControllerValue, -1.0f);
    EXPECT_EQ(manager.GetTakeoverState(1, 20, 0).lastControllerValue, -1.0f);
    EXPECT_EQ(manager.GetTakeoverState(1, 21, 0).lastControllerValue, 0.3f);
}

TEST_F(ManagerFixture, EachBankKeepsItsOwnMemoryAndBadControllersAreRefused)
{
    manager.SetGlobalTakeoverMode(kTakeoverHook);
    float value = 0.5f;
    // The first value, 0.1, is away from the parameter's 0.5, so Hook does not let it through and
    // the call returns false. The value is remembered all the same, in bank 0 alone.
    EXPECT_FALSE(manager.ApplyTakeover(0, 7, 1, kTakeoverGlobal, value, 0.1f));
    EXPECT_EQ(manager.GetTakeoverState(0, 7, 1).lastControllerValue, 0.1f);
    EXPECT_EQ(manager.GetTakeoverState(1, 7, 1).lastControllerValue, -1.0f);
    manager.ResetTakeoverStates();
    EXPECT_EQ(manager.GetTakeoverState(0, 7, 1).lastControllerValue, -1.0f);
    // One step above the highest controller, one above the highest channel, and one below zero.
    for (const auto& [controller, channel] : {std::pair{130, 0}, std::pair{0, 16}, std::pair{-1, 0}})
    {
        SCOPED_TRACE(std::to_string(controller) + "/" + std::to_string(channel));
        float untouched = 0.25f;
        // The report ends in a logic error when the "internal" category logs at every level.
        try
        {
            // Mode None would copy 0.75 into the parameter, so an unchanged 0.25 proves the
            // refusal. Both ways of refusing are accepted, a false result or a logic error, and
            // the value is checked after either.
            EXPECT_FALSE(manager.ApplyTakeover(0, controller, channel, kTakeoverNone, untouched, 0.75f));
        }
        catch (const std::logic_error&)
        {
        }
        EXPECT_EQ(untouched, 0.25f);
    }
    float last = 0.25f;
    // The highest valid pair goes through, which fixes the limits from the other side. The next
    // call has a valid controller, so it is bank 2 that gets it refused.
    EXPECT_TRUE(manager.ApplyTakeover(0, 129, 15, kTakeoverNone, last, 0.75f));
    EXPECT_FALSE(manager.ApplyTakeover(2, 7, 1, kTakeoverNone, last, 0.5f));
}

TEST_F(ManagerFixture, ControllerModelsChooseTheirDefaultConfiguration)
{
    Corvane::Test::LogCapture log({"midi"}, "midi_manager_models");
    Store(manager, Config("Generic", true));
    Store(manager, Config("Kibo 3", true));
    Store(manager, Config("Tastra", true));
    Store(manager, Config("Live", false));
    EXPECT_EQ(manager.FindControllerByName("Kibo 3"), 10);
    EXPECT_EQ(manager.FindControllerByName("Fennix"), 15);
    // Names are compared with case. An unknown name is logged and gives index 0, so the result
    // alone does not tell a caller that the name was not found.
    EXPECT_EQ(manager.FindControllerByName("kibo 3"), 0);
    EXPECT_TRUE(log.Contains("Unknown midi controller name required kibo 3"));

    // No default is set for this model, so its layout is chosen: the "Tastra" configuration,
    // although the model name is longer.
    manager.SelectControllerDefaultConfig("Tastra Essential mk3");
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Tastra");
    manager.SelectControllerDefaultConfig("Kibo 3");
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Kibo 3");
    // A default set for the model, here index 10, goes before the layout of the same name. It
    // resolves to the user configuration "Live".
    manager.SetControllerDefaultConfigName(10, "Live");
    manager.SelectControllerDefaultConfig("Kibo 3");
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Live");
    EXPECT_FALSE(manager.GetCurrentMidiConfig(false).factory);
    // One notification for each of the three selections above.
    EXPECT_EQ(listener.configChanged, 3);
    // Tells generic controller models from the rest. The configuration called plain "Generic" is
    // not such a name.
    EXPECT_TRUE(MidiConfigManager::IsGenericMidiConfigName("Generic 9 Knobs"));
    EXPECT_FALSE(MidiConfigManager::IsGenericMidiConfigName("Generic"));
}

TEST_F(ManagerFixture, StoringEditableAssignmentsTakesOnlyEditableEntries)
{
    // Three entries for three outcomes: 20 is editable and edited, 21 is edited but not editable,
    // and 22 is editable but missing from the edited configuration.
    MidiAssignmentConfig stored = Config("Kibo 3", true);
    stored.AssignCC(20, 0, kMidiConfigManagerTestsA, false, false);
    stored.FindCC(20, 0)->editable = true;
    stored.AssignCC(21, 0, kMidiConfigManagerTestsA + 1, false, false);
    stored.AssignCC(22, 0, kMidiConfigManagerTestsA + 2, false, false);
    stored.FindCC(22, 0)->editable = true;
    Store(manager, stored, true);

    MidiAssignmentConfig edited = Config("Kibo 3", true);
    edited.AssignCC(20, 0, kMidiConfigManagerTestsB, false, false);
    edited.FindCC(20, 0)->isRelative = 2;   // only 1 means relative
    edited.AssignCC(21, 0, kMidiConfigManagerTestsB + 1, false, false);
    manager.StoreEditableAssignments({"Kibo 3", true}, edited, true);
    const MidiAssignmentConfig& result = manager.GetFallbackConfigs().front();
    EXPECT_EQ(result.FindCC(20, 0)->paramId, kMidiConfigManagerTestsB);
    // The edited value 2 is stored as 0, so the flag is normalised on the way in.
    EXPECT_EQ(result.FindCC(20, 0)->isRelative, 0);
    // A + 1 is 1002 and the edit asked for B + 1, which is 1003, so the two can be told apart.
    EXPECT_EQ(result.FindCC(21, 0)->paramId, kMidiConfigManagerTestsA + 1);
    // An editable entry that the edited configuration lacks is unassigned: it stays in the map
    // with parameter -1, so the user's removal is kept.
    EXPECT_EQ(result.FindCC(22, 0)->paramId, -1);
}

TEST_F(ManagerFixture, StoringTheCurrentConfigurationFilesItUnderItsUserName)
{
    Corvane::Test::LogCapture log({"midi"}, "midi_manager_store");
    manager.StoreCurrentConfig(false);   // not modified: nothing
    EXPECT_EQ(manager.GetMidiConfigCount(), 0);
    // The list is empty, so this sets the name alone; the assignment below then marks the
    // configuration as modified, without which the store would do nothing.
    manager.SetCurrentMidiConfigName({"Fresh", false});
    manager.SetMIDICCAssigned(kMidiConfigManagerTestsA, 20, 0, false);
    manager.StoreCurrentConfig(false);
    EXPECT_TRUE(log.Contains("Cannot find current midi config in list. A new one will be created."));
    ASSERT_TRUE(manager.HasMidiConfig({"Fresh", false}));
    // Storing clears the flag, so storing again without an edit does nothing.
    EXPECT_FALSE(manager.GetCurrentMidiConfig(false).modified);
}

TEST_F(ManagerFixture, ReadersLookUpAndTakeOverWithoutAllocatingOrLocking)
{
    // The setup stays outside the counted block, because changing assignments may allocate and
    // lock; the promise concerns the reading calls alone.
    manager.SetMIDICCAssigned(kMidiConfigManagerTestsA, 20, 0, false);
    manager.SetGlobalTakeoverMode(kTakeoverHook);
    size_t allocations = 0, locks = 0;
    {
        Corvane::Test::ScopedAllocationCounter allocationCounter;
        Corvane::Test::ScopedLockCounter lockCounter;
        // The controller value runs from 0.00 to 0.99 and passes the parameter's 0.5 at i = 50, so
        // Hook is exercised on both sides of it. The parameter is set back to 0.5 in each round.
        for (int i = 0; i < 100; ++i)
        {
            const MidiCCAssignmentInfo info = manager.LookUpCCAssignment(1, 20, 0);
            float param = 0.5f;
            manager.ApplyTakeover(1, 20, 0, info.takeover, param, float(i) / 100.0f);
        }
        // Read while the counters are still in scope and checked after it ends, so whatever the
        // test macros allocate or lock is not counted.
        allocations = allocationCounter.Count();
        locks = lockCounter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // Locks cannot be counted in every build, so this check depends on the counter being
    // available. Allocations are checked regardless.
    if (Corvane::Test::ScopedLockCounter::Available())
        EXPECT_EQ(locks, 0u);
}
