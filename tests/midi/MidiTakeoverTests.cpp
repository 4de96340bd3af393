// The takeover step: a controller value reaches its parameter at once (none, knob), once the
// controller reaches or crosses the parameter (hook), or by converging on it (scale); legacy
// relative values become offsets around 64/127.

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{
struct Step
{
    float controller;
    bool applied;
    float param;   // the parameter value after the step
};

// Runs the steps on one state, starting with the parameter at inStart.
void RunSteps(int32_t inMode, float inStart, const std::vector<Step>& inSteps)
{
    MidiTakeoverState state;
    float param = inStart;
    for (size_t i = 0; i < inSteps.size(); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i) + " controller " + std::to_string(inSteps[i].controller));
        float value = param;
        const bool applied = Takeover(state, inMode, value, inSteps[i].controller);
        EXPECT_EQ(applied, inSteps[i].applied);
        EXPECT_NEAR(value, inSteps[i].param, 1e-5f);
        if (applied)
            param = value;
    }
}
} // namespace

TEST(MidiTakeover, NoneAndKnobApplyEveryValueAtOnce)
{
    for (int32_t mode : {kTakeoverNone, kTakeoverKnob})
    {
        SCOPED_TRACE(mode);
        RunSteps(mode, 0.5f, {{0.1f, true, 0.1f}, {0.9f, true, 0.9f}});
    }
}

TEST(MidiTakeover, HookWaitsUntilTheControllerReachesOrCrossesTheParameter)
{
    RunSteps(kTakeoverHook, 0.5f,
             {{0.2f, false, 0.5f}, {0.3f, false, 0.5f}, {0.45f, false, 0.5f}, {0.55f, true, 0.55f},
              {0.6f, true, 0.6f}});
    // Within 1/128 of the parameter the first value applies.
    RunSteps(kTakeoverHook, 0.5f, {{0.505f, true, 0.505f}});
    // An unmoved controller is ignored.
    RunSteps(kTakeoverHook, 0.5f, {{0.2f, false, 0.5f}, {0.2f, false, 0.5f}});
}

TEST(MidiTakeover, APickedUpControllerStartsAgainWhenTheParameterMovedElsewhere)
{
    MidiTakeoverState state;
    float param = 0.5f;
    Takeover(state, kTakeoverHook, param, 0.2f);
    ASSERT_TRUE(Takeover(state, kTakeoverHook, param, 0.55f));
    EXPECT_EQ(state.pickedUp, 1);
    param = 0.9f;   // moved by the host
    EXPECT_FALSE(Takeover(state, kTakeoverHook, param, 0.6f));
    EXPECT_EQ(state.pickedUp, 0);
    EXPECT_EQ(state.lastControllerValue, 0.6f);
    EXPECT_EQ(param, 0.9f);
}

TEST(MidiTakeover, ScaleConvergesOnTheParameter)
{
    // Less room for the parameter than for the controller: damped steps.
    RunSteps(kTakeoverScale, 0.8f, {{0.2f, false, 0.8f}, {0.3f, true, 0.8f + 0.1f * 0.8f * 0.2f / 0.7f}});
    // More room: at least 1/64 per step, and nothing more once the controller is at its end.
    RunSteps(kTakeoverScale, 0.9f, {{0.94f, false, 0.9f}, {0.95f, true, 0.92f}, {1.0f, true, 0.92f}});
    // Meeting the controller picks it up.
    RunSteps(kTakeoverScale, 0.5f, {{0.3f, false, 0.5f}, {0.6f, true, 0.6f}, {0.7f, true, 0.7f}});
}

TEST(MidiTakeover, LegacyRelativeValuesBecomeOffsetsAroundTheCentre)
{
    struct Case
    {
        float controller, param;
    };
    for (const Case& c : {Case{1.0f / 127.0f, 65.0f / 127.0f}, Case{65.0f / 127.0f, 63.0f / 127.0f},
                          Case{0.0f, 64.0f / 127.0f}, Case{64.0f / 127.0f, 64.0f / 127.0f},
                          Case{1.0f, 1.0f / 127.0f}})
    {
        MidiTakeoverState state;
        float value = 0.3f;
        EXPECT_TRUE(Takeover(state, kTakeoverLegacyRelative, value, c.controller));
        EXPECT_FLOAT_EQ(value, c.param) << c.controller;
        EXPECT_EQ(state.lastControllerValue, -1.0f);
    }
}
