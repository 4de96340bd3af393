// Incoming MIDI controllers before they reach a parameter: the RPN/NRPN decoder, the takeover
// step that keeps a knob from making the parameter jump, and the text of the MIDI assignments
// that plug-in states carry.

#include "vodizivudo/src/Midi/MidiRPN.h"
#include "vodizivudo/src/VST3/MidiAssignmentInfo.h"
#include "vodizivudo/src/VST3/MidiAssignmentTable.h"
#include "vodizivudo/src/VST3/MidiTakeover.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Corvane::VodizivUdo;

namespace
{
struct CC
{
    int32_t mController;
    uint8_t mValue;
    int32_t mChannel;
};

// Feeds the sequence to a fresh decoder; the results of every step, in order.
std::vector<std::optional<RpnMessage>> Decode(const std::vector<CC>& inSequence)
{
    MidiRPN decoder;
    std::vector<std::optional<RpnMessage>> results;
    for (const CC& cc : inSequence)
        results.push_back(decoder.ProcessCC(cc.mController, cc.mValue, cc.mChannel));
    return results;
}
} // namespace

TEST(MidiRpnDecoder, CompletesOnBothDataBytesAfterTheNumber)
{
    struct Case
    {
        const char* mName;
        std::vector<CC> mSequence;
        std::optional<RpnMessage> mLast;   // what the last step gives; the earlier steps give nothing
    };
    const Case cases[] = {
        {"RPN 0 = 256", {{101, 0, 3}, {100, 0, 3}, {6, 2, 3}, {38, 0, 3}}, RpnMessage{0, 256, false, 3}},
        {"NRPN, data LSB first", {{99, 1, 0}, {98, 2, 0}, {38, 5, 0}, {6, 4, 0}}, RpnMessage{130, 517, true, 0}},
        {"channel change before the last data byte", {{99, 1, 0}, {98, 2, 0}, {38, 5, 0}, {6, 4, 1}}, std::nullopt},
        {"number sent again resets the data", {{101, 0, 2}, {100, 7, 2}, {6, 1, 2}, {100, 8, 2}, {38, 1, 2}},
         std::nullopt},
        // All four bytes start at 0: a data pair alone completes RPN 0.
        {"right after construction", {{6, 127, 9}, {38, 127, 9}}, RpnMessage{0, 16383, false, 9}},
        {"other controllers change nothing", {{101, 0, 1}, {100, 6, 1}, {7, 64, 1}, {6, 64, 1}, {38, 0, 1}},
         RpnMessage{6, 8192, false, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const auto results = Decode(c.mSequence);
        for (size_t i = 0; i + 1 < results.size(); ++i)
            EXPECT_FALSE(results[i].has_value()) << "step " << i;
        const auto& last = results.back();
        ASSERT_EQ(last.has_value(), c.mLast.has_value());
        if (!last)
            continue;
        EXPECT_EQ(last->mNumber, c.mLast->mNumber);
        EXPECT_EQ(last->mValue, c.mLast->mValue);
        EXPECT_EQ(last->mIsNrpn, c.mLast->mIsNrpn);
        EXPECT_EQ(last->mChannel, c.mLast->mChannel);
    }
}

TEST(MidiRpnDecoder, TheNumberMustBeSentAgainBeforeTheNextValue)
{
    MidiRPN decoder;
    for (const CC& cc : {CC{101, 0, 0}, CC{100, 0, 0}, CC{6, 2, 0}})
        decoder.ProcessCC(cc.mController, cc.mValue, cc.mChannel);
    ASSERT_TRUE(decoder.ProcessCC(38, 0, 0).has_value());
    EXPECT_FALSE(decoder.ProcessCC(6, 3, 0).has_value());
    EXPECT_FALSE(decoder.ProcessCC(38, 3, 0).has_value());
}

TEST(MidiTakeoverStep, FollowsTheClosedFormsOfEachMode)
{
    using namespace MidiTakeoverMode;
    struct Step
    {
        float mController;
        bool mApplied;
        float mParamAfter;
    };
    struct Case
    {
        const char* mName;
        int32_t mMode;
        float mParam;   // the parameter's value before the first step; each step starts from the last result
        std::vector<Step> mSteps;
    };
    const Case cases[] = {
        {"none applies at once", kNone, 0.5f, {{0.1f, true, 0.1f}, {0.9f, true, 0.9f}}},
        {"knob applies at once", kKnob, 0.5f, {{0.2f, true, 0.2f}}},
        {"hook waits until crossed", kHook, 0.5f,
         {{0.2f, false, 0.5f}, {0.3f, false, 0.5f}, {0.45f, false, 0.5f}, {0.55f, true, 0.55f}, {0.6f, true, 0.6f}}},
        {"hook picks up within 1/128", kHook, 0.5f, {{0.505f, true, 0.505f}}},
        {"hook ignores an unmoved controller", kHook, 0.5f, {{0.2f, false, 0.5f}, {0.2f, false, 0.5f}}},
        // d 0.1, room 0.2 for the parameter and 0.7 for the controller: 0.1 x 0.8 x 0.2 / 0.7.
        {"scale damps with less room", kScale, 0.8f, {{0.2f, false, 0.8f}, {0.3f, true, 0.8f + 0.1f * 0.8f * 0.2f / 0.7f}}},
        // Room 0.1 > 0.05: max(0.1 x 0.01 / 0.05, 1/64) = 0.02; at 1.0 the controller has no room left.
        {"scale catches up with more room", kScale, 0.9f,
         {{0.94f, false, 0.9f}, {0.95f, true, 0.92f}, {1.0f, true, 0.92f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        MidiTakeoverState state;
        float param = c.mParam;
        for (const Step& step : c.mSteps)
        {
            SCOPED_TRACE(step.mController);
            float value = param;
            EXPECT_EQ(Takeover(state, c.mMode, value, step.mController), step.mApplied);
            EXPECT_NEAR(value, step.mParamAfter, 1e-5f);
            param = value;
        }
    }
}

TEST(MidiTakeoverStep, APickedUpKnobStartsAgainWhenSomethingElseMovedTheParameter)
{
    MidiTakeoverState state;
    float value = 0.5f;
    ASSERT_TRUE(Takeover(state, MidiTakeoverMode::kHook, value, 0.503f));
    value = 0.9f;   // automation moved the parameter
    EXPECT_FALSE(Takeover(state, MidiTakeoverMode::kHook, value, 0.52f));
    EXPECT_EQ(value, 0.9f);
    EXPECT_EQ(state.mPickedUp, 0);
}

TEST(MidiTakeoverStep, LegacyRelativeTurnsSignAndMagnitudeIntoAnOffsetValue)
{
    const std::pair<float, float> cases[] = {{1.0f / 127.0f, 65.0f / 127.0f}, {65.0f / 127.0f, 63.0f / 127.0f},
                                             {0.0f, 64.0f / 127.0f},          {64.0f / 127.0f, 64.0f / 127.0f},
                                             {1.0f, 1.0f / 127.0f}};
    for (const auto& [controller, expected] : cases)
    {
        SCOPED_TRACE(controller);
        MidiTakeoverState state;
        float value = 0.3f;
        EXPECT_TRUE(Takeover(state, MidiTakeoverMode::kLegacyRelative, value, controller));
        EXPECT_FLOAT_EQ(value, expected);
        EXPECT_EQ(state.mLastControllerValue, -1.0f);   // the memory is not touched
    }
}

TEST(MidiTakeoverMemoryTest, GlobalResolvesToTheGlobalModeAndBadControllersAreRefused)
{
    MidiTakeoverMemory memory;
    memory.SetGlobalMode(MidiTakeoverMode::kHook);
    memory.SetGlobalMode(MidiTakeoverMode::kGlobal);   // ignored: global cannot stand for itself
    EXPECT_EQ(memory.GetGlobalMode(), MidiTakeoverMode::kHook);
    float value = 0.5f;
    EXPECT_FALSE(memory.Apply(0, 7, 1, MidiTakeoverMode::kGlobal, value, 0.1f));
    ASSERT_NE(memory.Find(0, 7, 1), nullptr);
    EXPECT_EQ(memory.Find(0, 7, 1)->mLastControllerValue, 0.1f);
    // Each path has its own bank.
    EXPECT_EQ(memory.Find(1, 7, 1)->mLastControllerValue, -1.0f);
    memory.Reset();
    EXPECT_EQ(memory.Find(0, 7, 1)->mLastControllerValue, -1.0f);

    for (const auto& [controller, channel] : {std::pair{130, 0}, std::pair{0, 16}, std::pair{-1, 0}})
    {
        SCOPED_TRACE(std::to_string(controller) + "/" + std::to_string(channel));
        float untouched = 0.25f;
        EXPECT_FALSE(memory.Apply(0, controller, channel, MidiTakeoverMode::kNone, untouched, 0.75f));
        EXPECT_EQ(untouched, 0.25f);
    }
    EXPECT_NE(memory.Find(0, 129, 15), nullptr);
}

TEST(MidiAssignmentText, ReadsTheFirstFormAndCarriesTakeoverAndFlagsCompatibly)
{
    // A text of the first form reads as absolute assignments without takeover.
    MidiAssignmentTable table;
    ASSERT_TRUE(table.FromText("LUMO_MIDI_ASSIGNMENTS 1\n7 1 12 0 1\n21 3 40 0.25 0.75\n"));
    const auto plain = table.Find(21, 3);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->mTakeover, MidiTakeoverMode::kNone);
    EXPECT_FALSE(plain->mRelative);
    EXPECT_FALSE(plain->mOnlyIfChanged);
    // Assignments without options are written as before.
    EXPECT_EQ(table.ToText(), "LUMO_MIDI_ASSIGNMENTS 1\n7 1 12 0 1\n21 3 40 0.25 0.75\n");
    // The form with the option byte alone reads too.
    MidiAssignmentTable withOption;
    ASSERT_TRUE(withOption.FromText("LUMO_MIDI_ASSIGNMENTS 1\n7 1 12 0 1 3\n"));
    EXPECT_EQ(withOption.Find(7, 1)->mOption, 3);
    EXPECT_EQ(withOption.Find(7, 1)->mTakeover, MidiTakeoverMode::kNone);

    ASSERT_TRUE(table.SetValueHandling(21, 3, MidiTakeoverMode::kScale, true, true));
    EXPECT_FALSE(table.SetValueHandling(22, 3, MidiTakeoverMode::kHook, false, false));   // not assigned
    EXPECT_FALSE(table.SetValueHandling(21, 3, 6, false, false));                          // no such mode
    const std::string text = table.ToText();
    // The value handling follows the option field, written as 0 when the option is not set.
    EXPECT_EQ(text, "LUMO_MIDI_ASSIGNMENTS 1\n7 1 12 0 1\n21 3 40 0.25 0.75 0 2 1 1\n");
    MidiAssignmentTable copy;
    ASSERT_TRUE(copy.FromText(text));
    EXPECT_TRUE(copy == table);
    // Learning the controller again keeps its takeover mode and starts absolute.
    ASSERT_TRUE(table.Assign(41, 21, 3));
    EXPECT_EQ(table.Find(21, 3)->mTakeover, MidiTakeoverMode::kScale);
    EXPECT_FALSE(table.Find(21, 3)->mRelative);

    for (const char* bad : {"LUMO_MIDI_ASSIGNMENTS 1\n7 1 12 0 1 0 2\n", "LUMO_MIDI_ASSIGNMENTS 1\n7 1 12 0 1 0 6 0 0\n",
                            "LUMO_MIDI_ASSIGNMENTS 1\n7 1 12 0 1 0 1 2 0\n",
                            "LUMO_MIDI_ASSIGNMENTS 1\n7 1 12 0 1 0 1 0 0 9\n",
                            "LUMO_MIDI_ASSIGNMENTS 1\n7 1 12 0 1 256 1 0 0\n"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(copy.FromText(bad));
        EXPECT_EQ(copy.ToText(), text);   // unchanged
    }
}
