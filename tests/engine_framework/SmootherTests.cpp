// Smoothers against the closed forms of their update rules.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SmootherLPF.h"
#include "engine/framework/SmootherSRL.h"

using namespace Corvane::dsp;

TEST(SmootherSRL, StepsByMaxDeltaAndLandsOnTarget)
{
    struct Case { float target; float expected[5]; };
    // No step is larger than 0.25, and the last one is shortened to land on the target: 0.75 to
    // 0.9 moves by 0.15 only. The fifth value shows that the smoother then stays there.
    const Case cases[] = {
        {1.0f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {0.9f, {0.25f, 0.5f, 0.75f, 0.9f, 0.9f}},
        {-0.6f, {-0.25f, -0.5f, -0.6f, -0.6f, -0.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        SmootherSRL s;
        s.mMaxDelta = 0.25f;
        s.SetValue(0.0f);
        s.SetTarget(c.target);
        for (float e : c.expected)
            EXPECT_FLOAT_EQ(s.NextValue(), e);
    }
}

TEST(SmootherSRL, NanFreezesValue)
{
    SmootherSRL s;
    s.mMaxDelta = 0.25f;
    // A NaN target must not reach the output: the current value is held instead.
    s.SetValueAndTarget(0.5f, NAN);
    EXPECT_FLOAT_EQ(s.NextValue(), 0.5f);
}

TEST(SmootherSRL, UpdateCoefficients)
{
    SmootherSRL s;
    s.mTime = 0.05f;
    s.mSampleRate = 44100.0f;
    s.mStepSamples = 1;
    s.UpdateCoefficients();
    // 0.05 s at 44100 Hz is 2205 updates, so a change of 1.0 takes the whole smoothing time and a
    // smaller one proportionally less.
    EXPECT_FLOAT_EQ(s.mMaxDelta, 1.0f / 2205.0f);
}

TEST(SmootherSRL, FillRamp)
{
    struct Case { float current, target, delta; float expected[8]; };
    // The rows cover a ramp that ends before the target, ramps up and down that arrive on the
    // fourth sample and hold, one that crosses zero, and one with nothing to do. The first output
    // is already one step away from the current value.
    const Case cases[] = {
        {0, 1, 0.1f, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}},
        {0, 1, 0.25f, {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1}},
        {1, 0, 0.25f, {0.75f, 0.5f, 0.25f, 0, 0, 0, 0, 0}},
        {1, -1, 0.1f, {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f}},
        {0.5f, 0.5f, 0.1f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "->" << c.target << " d=" << c.delta);
        SmootherSRL s;
        s.mMaxDelta = c.delta;
        s.SetValueAndTarget(c.current, c.target);
        alignas(16) float out[8];
        const float last = s.FillRamp(out, 8);
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(out[k], c.expected[k], 1e-6f) << k;
        // The return value and mCurrent both equal the last sample written, so the next block
        // continues from there without repeating or skipping a step.
        EXPECT_FLOAT_EQ(last, c.expected[7]);
        EXPECT_FLOAT_EQ(s.mCurrent, c.expected[7]);
    }
}

TEST(SmootherLPF, Coefficients)
{
    SmootherLPF s;
    s.mTime = 0.01;
    s.mSampleRate = 44100.0;
    s.mStepSamples = 1;
    s.UpdateCoefficients();
    // a is the part of the distance to the target left after one update: 0.01 s is 441 updates,
    // and 441 of them leave exp(-5). mCoef is the part covered per update, and mCoef4 is what four
    // updates leave.
    const double a = std::exp(-5.0 / 441.0);
    EXPECT_NEAR(s.mCoef, 1.0 - a, 1e-15);
    EXPECT_NEAR(s.mInvCoef, 1.0 / (1.0 - a), 1e-9);
    EXPECT_NEAR(s.mCoef4, a * a * a * a, 1e-15);
}

TEST(SmootherLPF, ThresholdFollowsTargetAndSameTargetChangesNothing)
{
    SmootherLPF s;
    s.SetTarget(2.0f);
    // The threshold is the target scaled by 1e-12. For a target of 0 that product would be 0, so a
    // floor of 1e-20 applies.
    EXPECT_DOUBLE_EQ(s.mThreshold, 2e-12);
    s.SetTarget(0.0f);
    EXPECT_DOUBLE_EQ(s.mThreshold, 1e-20);
    // A planted value shows whether the next call recomputes the threshold: it survives because
    // the target is the one already set.
    s.mThreshold = 0.5;
    s.SetTarget(0.0f);
    EXPECT_DOUBLE_EQ(s.mThreshold, 0.5);
}

TEST(SmootherLPF, ReachesTargetAfterTimeToEMinus5AndSnaps)
{
    SmootherLPF s;
    s.mTime = 0.01;
    s.mSampleRate = 48000.0;
    s.mStepSamples = 1;
    s.UpdateCoefficients();
    s.SetValue(0.0f);
    s.SetTarget(1.0f);
    // 480 updates are exactly 0.01 s at 48000 Hz, after which exp(-5), about 0.0067, of the
    // distance remains.
    for (int i = 0; i < 480; ++i)
        s.NextValue();
    EXPECT_NEAR(1.0 - s.mCurrent, std::exp(-5.0), 1e-6);
    for (int i = 0; i < 48000; ++i)
        s.NextValue();
    // Exact equality is meant: once the distance is below the threshold, the value is set to the
    // target itself.
    EXPECT_EQ(s.mCurrent, 1.0);
}

TEST(SmootherInterpLPF, LineReachesTargetAfterRampLength)
{
    SmootherInterpLPF s;
    s.mTime = 0.001;
    s.mSampleRate = 44100.0;
    s.mStepSamples = 1;
    s.UpdateCoefficients();
    // The ramp length and its reciprocal are separate fields and must be set together; four
    // updates then move the line by 0.25 each.
    s.mRampLength = 4;
    s.mInvRampLength = 0.25;
    s.SetValue(0.0f);
    s.SetTarget(1.0f);
    // The fifth update finds the line finished and leaves it on the target.
    const double line[] = {0.25, 0.5, 0.75, 1.0, 1.0};
    for (double l : line) {
        s.NextValue();
        EXPECT_DOUBLE_EQ(s.mRampValue, l);
    }
    // Setting the value the line already holds does not restart it.
    const uint32_t pos = s.mRampPos;
    s.SetTarget(1.0f);
    EXPECT_EQ(s.mRampPos, pos);
}

TEST(SmootherInterpLPF, FillBlockMatchesPerSampleUpdates)
{
    // The block form is the closed form of the one-update rule: both must agree.
    for (float target : {1.0f, -0.3f, 0.0f}) {
        SCOPED_TRACE(target);
        SmootherInterpLPF a, b;
        for (auto* s : {&a, &b}) {
            s->mTime = 0.002;
            s->mSampleRate = 48000.0;
            s->mStepSamples = 1;
            s->UpdateCoefficients();
            s->mRampLength = 32;
            s->mInvRampLength = 1.0 / 32;
            s->SetValue(0.2f);
        }
        alignas(16) float block[32];
        // The ramp is as long as one block, so the first block covers the moving line and the next
        // two the held target. Both smoothers get the same calls, apart from how they produce the
        // samples.
        for (int blockIndex = 0; blockIndex < 3; ++blockIndex) {
            a.SetTarget(target);
            b.SetTarget(target);
            a.FillBlock(block, 32);
            for (int j = 0; j < 32; ++j)
                EXPECT_NEAR(block[j], b.NextValue(), 1e-5) << blockIndex << ":" << j;
        }
    }
}

TEST(SmootherInterpLPF, AdvanceLeavesTheStateFillBlockLeaves)
{
    // Ramping toward new targets, settling on a held one (snapping included), and at rest.
    SmootherInterpLPF filled, advanced;
    for (auto* s : {&filled, &advanced}) {
        s->mTime = 0.001;
        s->mSampleRate = 48000.0;
        s->mStepSamples = 1;
        s->UpdateCoefficients();
        s->mRampLength = 48;
        s->mInvRampLength = 1.0 / 48;
        s->SetValue(0.2f);
    }
    // The repeated targets give the smoother time to settle on -0.4 and then on 0.1, while 0.7 is
    // left after only 52 updates.
    const float targets[] = {0.7f, -0.4f, -0.4f, -0.4f, -0.4f, -0.4f, -0.4f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    alignas(16) float block[48];
    for (float target : targets) {
        // A block of 48 finishes the ramp; the block of 4 after it sets the same target again and
        // starts with the line already there.
        for (uint32_t n : {48u, 4u}) {
            filled.SetTarget(target);
            advanced.SetTarget(target);
            filled.FillBlock(block, n);
            advanced.Advance(n);
            // Compared exactly, not within a tolerance: a caller may skip blocks with Advance and
            // return to FillBlock, and any difference in state would be carried along.
            EXPECT_EQ(advanced.mCurrent, filled.mCurrent) << target << " n=" << n;
            EXPECT_EQ(advanced.mRampValue, filled.mRampValue);
            EXPECT_EQ(advanced.mRampPos, filled.mRampPos);
        }
    }
    EXPECT_EQ(float(advanced.mCurrent), 0.1f); // it did come to rest
}
