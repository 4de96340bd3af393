// The configuration record: assigning and unassigning controllers keeps the parameter index in
// step, ranges are rounded to controller steps, and every (channel, controller) has its own key.

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// Both are unsigned, as the parameter index wants them, while an entry's paramId is signed so that
// -1 can mean no parameter. Comparisons against paramId therefore cast to int32_t.
constexpr uint32_t kA = 1001, kB = 1002;

// The index can hold several entries under one parameter, so this can exceed 1. Reading 0 after a
// reassignment shows that the reverse side was updated along with the controller maps.
size_t IndexEntries(const MidiAssignmentConfig& inConfig, uint32_t inParamId)
{
    return inConfig.paramAssignments.count(inParamId);
}
} // namespace

TEST(MidiConfigModel, AssigningAControllerTakesItFromItsPreviousParameter)
{
    MidiAssignmentConfig config;
    config.AssignCC(7, 0, kA, false, false);
    config.SetCCRange(7, 0, 0.25f, 0.5f);
    // Relative mode, takeover and range all get values other than their defaults first, so the
    // checks after the reassignment can tell a reset field from a kept one.
    config.FindCC(7, 0)->isRelative = 1;
    config.FindCC(7, 0)->takeover = kTakeoverScale;
    config.FindCC(7, 0)->editable = true;
    // Same controller and channel, new parameter: the entry is reused for kB, its range goes back
    // to 0..1 and relative mode is cleared, and kA loses its index entry.
    config.AssignCC(7, 0, kB, false, false);

    EXPECT_EQ(IndexEntries(config, kA), 0u);
    ASSERT_EQ(config.GetParamCCs(kB, false), (std::vector<std::pair<int32_t, int32_t>>{{7, 0}}));
    const MidiCCAssignmentInfo info = config.GetCCAssignmentInfo(7, 0);
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.paramId, int32_t(kB));
    EXPECT_EQ(info.min, 0.0f);
    EXPECT_EQ(info.max, 1.0f);
    EXPECT_FALSE(info.isRelative);
    EXPECT_EQ(info.takeover, kTakeoverScale);   // an editable entry survives and keeps its takeover mode
    // With the flag off, the next assignment no longer preserves the takeover mode, which falls
    // back to kTakeoverNone.
    config.FindCC(7, 0)->editable = false;
    config.AssignCC(7, 0, kA, false, false);
    EXPECT_EQ(config.GetCCAssignmentInfo(7, 0).takeover, kTakeoverNone);
}

TEST(MidiConfigModel, AParameterFollowsOneControllerUnlessOneIsNonExclusive)
{
    struct Case
    {
        const char* what;
        bool firstShared, secondShared;
        size_t expectedControllers;
    };
    for (const Case& c : {Case{"both exclusive", false, false, 1}, Case{"first non-exclusive", true, false, 2},
                          Case{"second non-exclusive", false, true, 2}})
    {
        SCOPED_TRACE(c.what);
        MidiAssignmentConfig config;
        config.AssignCC(20, 0, kA, false, false);
        config.FindCC(20, 0)->nonExclusive = c.firstShared;
        // The second controller's entry must exist with its flag before AssignCC runs, because the
        // flag has to be there when the assignment decides whether to drop controller 20. Indexing
        // the map creates that entry.
        if (c.secondShared)
            config.ccAssignments[MidiAssignmentConfig::CCKey(21, 0)].nonExclusive = true;
        config.AssignCC(21, 0, kA, false, false);
        EXPECT_EQ(config.GetParamCCs(kA, false).size(), c.expectedControllers);
        // Controller 20 is the one that gives way: with a single expected controller its entry is
        // gone, not merely detached from the parameter.
        EXPECT_EQ(config.FindCC(20, 0) != nullptr, c.expectedControllers == 2);
    }
}

TEST(MidiConfigModel, UnassigningKeepsEditableAndNonExclusiveEntriesAndNeverIgnoredOnes)
{
    MidiAssignmentConfig config;
    config.AssignCC(1, 0, kA, false, false);
    config.FindCC(1, 0)->editable = true;
    config.FindCC(1, 0)->takeover = kTakeoverScale;
    // 0.25 * 127 = 31.75 is stored as 32. That value is checked again after the removal, so
    // unassigning keeps the range of an editable entry, unlike assigning another parameter, which
    // resets it.
    config.SetCCRange(1, 0, 0.25f, 0.75f);
    config.AssignCC(2, 0, kB, true, false);

    config.RemoveCCAssignment(1, 0);
    ASSERT_NE(config.FindCC(1, 0), nullptr);
    EXPECT_EQ(config.FindCC(1, 0)->paramId, -1);
    EXPECT_EQ(config.FindCC(1, 0)->takeover, kTakeoverScale);
    EXPECT_EQ(config.FindCC(1, 0)->min, 32);
    EXPECT_EQ(IndexEntries(config, kA), 0u);

    // This entry was made with true as the fourth argument of AssignCC, and the removal leaves it
    // whole: both its parameter and its index entry stay.
    config.RemoveCCAssignment(2, 0);
    ASSERT_NE(config.FindCC(2, 0), nullptr);
    EXPECT_EQ(config.FindCC(2, 0)->paramId, int32_t(kB));
    EXPECT_EQ(IndexEntries(config, kB), 1u);
}

TEST(MidiConfigModel, RemovingOtherAssignmentsPassesOverEntriesWithoutAController)
{
    MidiAssignmentConfig config;
    config.AssignCC(-1, 2, kA, false, false);   // a file entry without a controller
    config.AssignCC(5, 2, kA, false, false);
    // Two exclusive assignments of one parameter would normally leave one entry. Here both remain,
    // since the step that removes the other controllers skips an entry whose controller is -1.
    EXPECT_EQ(IndexEntries(config, kA), 2u);
    EXPECT_NE(config.FindCC(-1, 2), nullptr);
}

TEST(MidiConfigModel, RpnAndNrpnAssignmentsAreRemovedByTheirOwnKind)
{
    MidiAssignmentConfig config;
    // The two sides are filled by hand, so they must agree: the index names number 300 on channel
    // 1 as an NRPN, and the NRPN map holds kA under the same key.
    config.paramAssignments.emplace(kA, MidiParamAssignment{300, 1, kAssignmentNRPN});
    config.nrpnAssignments[MidiAssignmentConfig::RPNKey(300, 1)].paramId = int32_t(kA);
    config.RemoveRPNAssignment(300, 1, false);   // an RPN of that number: nothing
    EXPECT_EQ(IndexEntries(config, kA), 1u);
    // A CC for the parameter replaces its exclusive NRPN.
    config.AssignCC(10, 1, kA, false, false);
    EXPECT_TRUE(config.nrpnAssignments.empty());
    // The count is still 1 because the NRPN's index entry went and the controller's came in. A
    // count of 2 would mean a stale entry was left behind.
    EXPECT_EQ(IndexEntries(config, kA), 1u);
}

TEST(MidiConfigModel, RangesAreStoredAsControllerStepsRoundedHalfAway)
{
    MidiAssignmentConfig config;
    config.AssignCC(7, 0, kA, false, false);
    // 0.25 * 127 = 31.75 gives 32, and 0.5 * 127 = 63.5 gives 64.
    config.SetCCRange(7, 0, 0.25f, 0.5f);
    EXPECT_EQ(config.FindCC(7, 0)->min, 32);
    EXPECT_EQ(config.FindCC(7, 0)->max, 64);
    // The product is -0.5, which goes to -1. Adding a half and taking the floor would give 0
    // instead, so negative values need the symmetric rounding.
    EXPECT_EQ(RoundToSteps(-0.5f / 127.0f, 127), -1);
    config.SetCCRange(8, 0, 0.1f, 0.2f);   // no entry: nothing
    EXPECT_EQ(config.FindCC(8, 0), nullptr);
}

TEST(MidiConfigModel, AnEntryWithoutAControllerNeverStandsForAnotherChannelsController)
{
    MidiAssignmentConfig config;
    // A plain channel * 130 + controller key would make this 1 * 130 - 1 = 129, the same number as
    // controller 129 on channel 0. The two entries must stay apart when looked up and when
    // removed.
    config.AssignCC(-1, 1, kA, false, false);
    config.AssignCC(129, 0, kB, false, false);   // pitch bend of channel 0
    EXPECT_EQ(config.GetCCAssignmentInfo(129, 0).paramId, int32_t(kB));
    EXPECT_EQ(config.GetCCAssignmentInfo(-1, 1).paramId, int32_t(kA));
    config.RemoveCCAssignment(-1, 1);
    EXPECT_EQ(config.GetCCAssignmentInfo(129, 0).paramId, int32_t(kB));
    EXPECT_EQ(IndexEntries(config, kB), 1u);
    // Keys of entries without a controller or channel stay outside the controllers' keys.
    for (int32_t channel = -1; channel < 16; ++channel)
        for (int32_t cc : {-1})
            EXPECT_LT(MidiAssignmentConfig::CCKey(cc, channel), 0);
    // Being negative is not enough: a missing controller on channel 0 and controller 0 without a
    // channel must also have different keys.
    EXPECT_NE(MidiAssignmentConfig::CCKey(-1, 0), MidiAssignmentConfig::CCKey(0, -1));
}

TEST(MidiConfigModel, ControllerIndexesAreCheckedAndReported)
{
    Corvane::Test::LogCapture log({"internal"}, "midi_model_index");
    // The highest valid index: 15 * 130 + 129 = 2079, the last of 16 * 130 = 2080 controllers.
    EXPECT_EQ(MidiAssignmentConfig::GetAssignableControllerIndex(129, 15), 2079);
    EXPECT_EQ(MidiAssignmentConfig::GetAssignableControllerIndex(0, 0), 0);
    EXPECT_FALSE(log.Contains("assert fail"));
    // With the category logging at every level the report ends in the logic error.
    EXPECT_THROW(MidiAssignmentConfig::GetAssignableControllerIndex(130, 0), std::logic_error);
    EXPECT_TRUE(log.Contains("assert fail  => inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel\nat file : "
                             "jucecorvanelib/src/Midi/IMidiAssignmentManager:"))
        << log.All();
    EXPECT_TRUE(log.Contains("out of range CC"));
    EXPECT_THROW(MidiAssignmentConfig::GetAssignableControllerIndex(0, 16), std::logic_error);
    EXPECT_TRUE(log.Contains("channel < MidiAssignmentConfig::kNbChannels"));
    // -5 passes the upper bound on the controller, so it is the check on the computed index that
    // catches it.
    EXPECT_THROW(MidiAssignmentConfig::GetAssignableControllerIndex(-5, 0), std::logic_error);
    EXPECT_TRUE(log.Contains("result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers"));
    EXPECT_TRUE(log.Contains("out of range controller index"));
}

TEST(MidiConfigModel, NamesAreCutTo127BytesAndClearEmptiesNameAndMaps)
{
    MidiAssignmentConfig config;
    config.SetName(std::string(200, 'x'));
    EXPECT_EQ(config.GetName(), std::string(127, 'x'));
    config.AssignCC(7, 0, kA, false, false);
    // Set before Clear to show that clearing empties the name and the maps but leaves this flag as
    // it was.
    config.factory = true;
    config.Clear();
    EXPECT_EQ(config.GetName(), "");
    EXPECT_TRUE(config.ccAssignments.empty());
    EXPECT_TRUE(config.paramAssignments.empty());
    EXPECT_TRUE(config.factory);
    // A newly constructed configuration is read-only until something says otherwise.
    EXPECT_TRUE(MidiAssignmentConfig().readOnly);
}
