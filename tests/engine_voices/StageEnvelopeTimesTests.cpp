// The eight-stage envelope editors' copy of the synth's rate and level tables and their law of a
// stage's time, against the synth: the tables are equal, and a stage set through the synth's
// setters lasts as many ticks as the law says.
#include <gtest/gtest.h>

#include "SynthFixture.h"
#include "engine/voices/SynthTables.h"
#include "lumo/src/controller/gui/StageEnvelopeTimes.h"

using namespace Corvane::Lumo;
using Corvane::Lumo::Test::SynthHarness;
namespace Times = Corvane::Lumo::StageEnvelopeTimes;

TEST(StageEnvelopeTimes, TheTablesAreTheSynths)
{
    for (int i = 0; i < Times::kSettings; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Times::kRateMs[i], rateTable[i]);
        EXPECT_EQ(Times::kPitchRateMs[i], pitchRateTable[i]);
        EXPECT_EQ(Times::kPitchLevels[i], pitchLevelTable[i]);
    }
}

TEST(StageEnvelopeTimes, AStageLastsAsLongAsTheSynthPlaysIt)
{
    // Envelope 2 is line 1's amplitude envelope, 0 its pitch envelope. The second stage is timed
    // (the first reaches its start level fast); a stage between equal levels takes a tick or two.
    struct Case
    {
        int mEnvelope;
        Times::Kind mKind;
        int mRate, mFrom, mTo;
    };
    const Case cases[] = {
        {2, Times::Kind::kLevel, 99, 0, 99}, {2, Times::Kind::kLevel, 60, 99, 40},
        {2, Times::Kind::kLevel, 45, 20, 70}, {2, Times::Kind::kLevel, 30, 80, 80},
        {0, Times::Kind::kPitch, 99, 0, 99}, {0, Times::Kind::kPitch, 70, 90, 30},
        {0, Times::Kind::kPitch, 55, 10, 64},
    };
    constexpr double kTicksPerMs = 48.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mEnvelope << ": rate " << c.mRate << " from " << c.mFrom << " to " << c.mTo);
        SynthHarness h;
        EnvelopeDefinition& def = h.synth->envelopes[c.mEnvelope];
        def.mode = kEightStage;
        h.synth->SetEnvelopeStageLevel(c.mEnvelope, 0, float(c.mFrom));
        h.synth->SetEnvelopeStageRate(c.mEnvelope, 0, 99.0f);
        h.synth->SetEnvelopeStageLevel(c.mEnvelope, 1, float(c.mTo));
        h.synth->SetEnvelopeStageRate(c.mEnvelope, 1, float(c.mRate));
        h.synth->SetEnvelopeStageLevel(c.mEnvelope, 2, 99.0f);
        def.endStage = 7;
        def.sustainStage = -1;
        LumoVoice& v = h.Voice(0);
        EnvelopeState& s = v.envelopeStates[c.mEnvelope];
        def.NoteOn(s, 0, v, 1.0f, 1.0f);
        while (s.stage == 0)
            def.Tick(s, 0, 0, v);
        ASSERT_EQ(s.stage, 1);
        int ticks = 0;
        while (s.stage == 1 && ticks < 10000000)
        {
            def.Tick(s, 0, 0, v);
            ++ticks;
        }
        const double expected = Times::StageMs(c.mKind, c.mRate, c.mFrom, c.mTo) * kTicksPerMs;
        EXPECT_NEAR(double(ticks), expected, 2.0 + expected * 1e-3);
    }
}
