// Function generator curves, multi-point envelope sustain/loop/release, function tool and
// the combinator's operations.
#include "engine/modulation/Combinate.h"
#include "engine/modulation/FunctionGenerator.h"
#include "engine/modulation/FunctionTool.h"
#include "engine/modulation/LFO.h"
#include "engine/modulation/MultiPointEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

using namespace Corvane::dsp;

namespace {

// Checks curve evaluation, envelope gate handling and the combinator's arithmetic against values
// worked out by hand. Points are written as ordinary parameters through SetPoints, and PreProcess
// or RunModule then takes them over before a level is read. Curve tests call Evaluate at a chosen
// position, while envelope and combinator tests render blocks and pick out results. Rendering
// needs SetUpAndReset first, and ProcessArgs then points to buffers that the test itself owns.
// Phase, slew and gate state carry over between blocks, so the order of writes and renders within
// a test matters.
constexpr float kFunctionTestsRate = 48000.0f;
constexpr uint32_t kFunctionTestsBlock = 64;
using Generator = FunctionGenerator<16u, false>;
using Envelope = MultiPointEnvelope<16u>;

struct Point
{
    float x, y;
};

// Works for any module type that exposes kLastActive and a nested Curve with the point indices.
// The list must not be empty, because size() - 1 would wrap. Points beyond the list keep their old
// values and are merely left inactive.
template <class G>
void SetPoints(G& g, const std::vector<Point>& points, float tension = 0.0f)
{
    // kLastActive is a zero-based index, not a count: three points give 2.
    g.SetParameterPlainValue(G::kLastActive, float(points.size() - 1));
    for (size_t k = 0; k < points.size(); ++k)
    {
        g.SetParameterPlainValue(G::Curve::kPointX + uint32_t(k), points[k].x);
        g.SetParameterPlainValue(G::Curve::kPointY + uint32_t(k), points[k].y);
        // A tension belongs to the segment that starts at point k, so the last point has none.
        // Writing 0 matters on a fresh module, whose first segment otherwise has tension -1000 and
        // jumps to its end level.
        if (k + 1 < points.size())
            g.SetParameterPlainValue(G::Curve::kTension + uint32_t(k), tension);
    }
}

// Runs PreProcess alone, with default arguments, so that the curve can be evaluated without a
// sample rate or output buffers.
void Prepare(Generator& g)
{
    ProcessArgs args;
    g.PreProcess(args);
}

TEST(FunctionCurveTest, DefaultCurveIsZero)
{
    Generator g("F", {});
    Prepare(g);
    EXPECT_FLOAT_EQ(g.mPointTime[2], 1.0f);
    EXPECT_EQ(g.Evaluate(0.3f, -1.0f), 0.0f);
}

// Position 0.25 lies halfway through the first segment, 0 to 0.5, so the level is 0.5. Evaluate
// also writes feedback as a side effect: the index of the segment's end point, here 1, and the
// fraction covered within the segment, 0.25 / 0.5 = 0.5.
TEST(FunctionCurveTest, LinearTriangleWithFeedbackBipolarAndScale)
{
    Generator g("F", {});
    SetPoints(g, {{0, 0}, {0.5f, 1}, {1, 0}});
    Prepare(g);
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f, -1.0f), 0.5f);
    EXPECT_EQ(g.GetParameterPlainValue(Generator::kFeedbackNextPoint), 1.0f);
    EXPECT_FLOAT_EQ(g.GetParameterPlainValue(Generator::kFeedbackPosition), 0.5f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.75f, -1.0f), 0.5f);

    // Bipolar maps a level v to 2v - 1, so 0.5 becomes 0 and 1 stays 1. No PreProcess comes
    // between this write and the reads, so Evaluate has to pick up the switch by itself.
    g.SetParameterPlainValue(Generator::kBipolar, 1.0f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.5f, -1.0f), 1.0f);

    g.SetParameterPlainValue(Generator::kBipolar, 0.0f);
    // A negative scale turns the curve upside down within the range 0 to |S| instead of making it
    // negative: 0.5 * (1 - 0.2) = 0.4.
    g.SetParameterPlainValue(Generator::kScale, -0.5f);
    Prepare(g);
    EXPECT_FLOAT_EQ(g.Evaluate(0.1f, -1.0f), 0.4f); // v = 0.2: |S| (1 - v)
}

// Mode 1 is a half cosine that ignores tension here, e.g. (1 - cos(pi/4)) / 2 = 0.146 at u = 0.25.
// Mode 0 is exponential: -5 rises early and gives about 0.782 at u = 0.3, while +5 is the same
// shape mirrored through the centre and gives about 0.024. A tension near 0 has to come out as a
// straight line, since the exponential quotient tends to 0 / 0 there.
TEST(FunctionCurveTest, SegmentShapesByTension)
{
    struct Case
    {
        float mode, tension, u, expected;
    } cases[] = {
        {1, 0, 0.5f, 0.5f},
        {1, 0, 0.25f, float((1 - std::cos(3.14159265 / 4)) / 2)},
        {0, 1000, 0.99f, 0.0f},  // holds the start level
        {0, -1000, 0.01f, 1.0f}, // the end level from the start
        {0, 0.00005f, 0.3f, 0.3f},
        {0, -5, 0.3f, float(std::expm1(-5 * 0.3) / std::expm1(-5.0))},
        {0, 5, 0.3f, float(1 + (0 - 1) * std::expm1(-5 * 0.7) / std::expm1(-5.0))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tension " << c.tension << " u " << c.u);
        Generator g("F", {});
        SetPoints(g, {{0, 0}, {1, 1}}, c.tension);
        g.SetParameterPlainValue(Generator::kTensionMode, c.mode);
        Prepare(g);
        EXPECT_NEAR(g.Evaluate(c.u, -1.0f), c.expected, 2e-4);
    }
}

TEST(FunctionCurveTest, CoincidentPointsJumpAndOutOfOrderTimesAreRaised)
{
    Generator g("F", {});
    SetPoints(g, {{0, 0}, {0.5f, 1}, {0.5f, 0.2f}, {1, 0.2f}});
    Prepare(g);
    EXPECT_NEAR(g.Evaluate(0.4999f, -1.0f), 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(g.Evaluate(0.5f, -1.0f), 0.2f);

    // Point 2 asks for 0.3 although point 1 sits at 0.6. Its working time is raised to 0.6, which
    // keeps the times from running backwards and again leaves a jump.
    SetPoints(g, {{0, 0}, {0.6f, 1}, {0.3f, 0.5f}, {1, 0}});
    Prepare(g);
    EXPECT_FLOAT_EQ(g.mPointTime[2], 0.6f);
}

// Past the last point the last level holds, and the feedback stays on index 2 with position 1
// instead of running off the list. With one active point there is no segment at all, so the level
// of point 0 applies at both positions read.
TEST(FunctionCurveTest, BeyondTheLastPointAndSinglePoint)
{
    Generator g("F", {});
    SetPoints(g, {{0, 0.3f}, {0.5f, 0.7f}, {1, 0.9f}});
    Prepare(g);
    EXPECT_FLOAT_EQ(g.Evaluate(1.5f, -1.0f), 0.9f);
    EXPECT_EQ(g.GetParameterPlainValue(Generator::kFeedbackNextPoint), 2.0f);
    EXPECT_EQ(g.GetParameterPlainValue(Generator::kFeedbackPosition), 1.0f);
    g.SetParameterPlainValue(Generator::kLastActive, 0.0f);
    Prepare(g);
    EXPECT_FLOAT_EQ(g.Evaluate(0.2f, -1.0f), 0.3f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.9f, -1.0f), 0.3f);
}

// At 0.5 Hz a cycle lasts 96000 samples, and the doubled point at 0.5 puts a step from 0 to 1 at
// sample 48000. Full smoothing spreads that step over 0.3 s as a straight ramp, which is why the
// level is 0.5 after 7200 samples.
TEST(FunctionGeneratorTest, SmoothLimitsTheSlewAndGateOutMarksCycleStarts)
{
    Generator g("F", {});
    SetPoints(g, {{0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}});
    g.SetParameterPlainValue(IGenerator::kMode, 1.0f);
    g.SetParameterPlainValue(IGenerator::kRateUnSynced, 0.5f); // the step at t = 1 s
    g.SetParameterValue(Generator::kSmooth, 1.0f);
    g.SetUpAndReset(kFunctionTestsBlock, kFunctionTestsRate);
    std::vector<float> out(kFunctionTestsBlock), all;
    float* outs[1] = {out.data()};
    ProcessArgs args;
    args.mNumSamples = kFunctionTestsBlock;
    args.mOutputs = outs;
    args.mNumOutputs = 1;
    std::vector<float> gateOut;
    // 1200 blocks of 64 are 76800 samples: enough for the ramp to end at 62400, but short of the
    // next cycle at 96000, which would pull the output down again.
    for (int b = 0; b < 1200; ++b)
    {
        RunModule(g, args);
        all.insert(all.end(), out.begin(), out.end());
        gateOut.push_back(g.GetParameterPlainValue(Generator::kGateOut));
    }
    EXPECT_EQ(gateOut[0], 0.0f); // the restart's cycle start
    EXPECT_EQ(gateOut[1], 1.0f);
    // 0.3 s for a change of 1.0: 14400 samples from the step at sample 48000.
    size_t start = 48000, reached = 0;
    for (size_t i = start; i < all.size(); ++i)
        if (all[i] >= 1.0f)
        {
            reached = i;
            break;
        }
    // If the output never got to 1, reached would still be 0 and the unsigned difference would
    // wrap to a huge number, so the check fails in that case too.
    EXPECT_NEAR(double(reached - start), 14400.0, 2.0);
    EXPECT_NEAR(all[start + 7200], 0.5f, 1e-3);
}

TEST(FunctionGeneratorTest, ListenersHearEveryParameterWriteAndAreUnlinked)
{
    // Declared outside the inner block so that it outlives the generator. The generator's
    // destruction has to clear the links held in the listener, which the last two checks read
    // after the generator is gone.
    struct Recorder : Generator::Listener
    {
        void OnParameterChanged(uint32_t index, float normalized) override { calls.push_back({index, normalized}); }
        std::vector<std::pair<uint32_t, float>> calls;
    } recorder;
    {
        Generator g("F", {});
        g.AddListener(recorder);
        g.SetParameterValue(Generator::kSmooth, 0.5f);
        g.SetParameterPlainValue(Generator::kBipolar, 1.0f);
        // Stops the test here if the count is wrong, because the next lines index the list. Values
        // arrive normalized, even for a write made with a plain value.
        ASSERT_EQ(recorder.calls.size(), 2u);
        EXPECT_EQ(recorder.calls[0], std::make_pair(Generator::kSmooth, 0.5f));
        EXPECT_EQ(recorder.calls[1], std::make_pair(Generator::kBipolar, 1.0f));
        ProcessArgs args;
        g.SetUpAndReset(kFunctionTestsBlock, kFunctionTestsRate);
        std::vector<float> out(kFunctionTestsBlock);
        float* outs[1] = {out.data()};
        args.mNumSamples = kFunctionTestsBlock;
        args.mOutputs = outs;
        args.mNumOutputs = 1;
        // Drops the notifications caused by the test's own writes and by the set-up, so whatever
        // is found afterwards came from RunModule.
        recorder.calls.clear();
        RunModule(g, args); // feedback writes notify too
        EXPECT_FALSE(recorder.calls.empty());
    }
    EXPECT_EQ(recorder.mObserved, nullptr);
    EXPECT_EQ(recorder.mNext, nullptr);
}

// Envelopes, function tools and LFOs share one prepared list each: edits of one (values,
// declarations, curves, names) reach neither the list nor modules made later, and a later one
// starts as the first did.
template <class M, class Make>
void ExpectEachOwnsItsParameters(Make make, uint32_t edited, uint32_t redeclared, uint32_t remapped)
{
    // Takes what a shared list could leak: names, values, step counts and changed flags.
    // ToPlain(0.3f) stands in for the mapping curve, since a different range or curve would
    // normally give another plain value at that point.
    auto snapshot = [](UnitModule& m) {
        std::vector<std::tuple<std::string, float, float, float, float, bool>> v;
        for (uint32_t i = 0; i < m.GetParameterCount(); ++i)
        {
            const ModuleParam& p = *m.FindParam(i);
            v.emplace_back(p.Name(), m.GetParameterValue(i), m.GetParameterPlainValue(i), p.mStepHigh,
                           p.ToPlain(0.3f), m.IsParameterChanged(i));
        }
        return v;
    };
    M first = make();
    const auto initial = snapshot(first);
    // Each of these edits touches a different part of a parameter: its value, its step
    // declaration, its mapping and its name. Clearing the changed flags comes last, so that flags
    // cleared in a shared place would show up in the later module.
    first.SetParameterPlainValue(edited, 5.0f);
    first.DeclareSteppedParameter(redeclared, 7, 0.0f, 1.0f);
    first.mParams[remapped].DeclareMapped(Corvane::MappingTools::PotardMappingType::X, false, 2.0f, 8.0f, 3.0f, 0.5f);
    first.mParams[0].Rename("Renamed");
    first.SetAllChanged(false);
    M later = make();
    EXPECT_EQ(snapshot(later), initial);
    // Confirms that the edits really took hold in the first module; otherwise the comparison above
    // would prove nothing. The new mapping gives 2 + 6 * 0.125 = 2.75 at 0.5, where 0.125 is 0.5
    // cubed.
    EXPECT_EQ(first.GetParameterPlainValue(edited), 5.0f);
    EXPECT_EQ(first.FindParam(0)->Name(), "Renamed");
    EXPECT_NEAR(first.FindParam(remapped)->ToPlain(0.5f), 2.0f + 6.0f * 0.125f, 1e-5f);
}

TEST(FunctionGeneratorTest, EachEnvelopeToolAndLfoOwnsItsParametersAndStartsFromTheSameOnes)
{
    Envelope envelope("Osc1_Function1", {});
    ASSERT_EQ(envelope.GetParameterCount(), Envelope::kEnvelopeParamCount);
    EXPECT_EQ(envelope.FindParam(Envelope::kSustainPoint)->Name(), "SustainPoint");
    // The index is taken from Generator but used on an Envelope, so the parameters common to both
    // have to keep the same numbers.
    EXPECT_EQ(envelope.FindParam(Generator::kConfResetToLast)->Name(), "ConfResetToLastAfterOneIsFinished");
    ExpectEachOwnsItsParameters<Envelope>([] { return Envelope("Osc1_Function1", {}); }, Envelope::kSustainPoint,
                                          IGenerator::kMode, Generator::kSmooth);
    ExpectEachOwnsItsParameters<FunctionTool>([] { return FunctionTool(); }, FunctionTool::kScale,
                                              FunctionTool::kBipolar, FunctionTool::Curve::kTension);
    ExpectEachOwnsItsParameters<LFO>([] { return LFO("LFO1", 0); }, LFO::kAmp, LFO::kWaveform, LFO::kStereoSpread);
}

// ---- multi-point envelope ----

class EnvelopeTest : public ::testing::Test
{
protected:
    // The curve rises to 1 at 0.2, falls to 0.5 at 0.5 and reaches 0 at 0.8. The sustain point
    // counts from one, so 3 means the point at index 2, with level 0.5. At 1 Hz, times in the
    // tests can be read directly as curve positions.
    void SetUp() override
    {
        SetPoints(env, {{0, 0}, {0.2f, 1}, {0.5f, 0.5f}, {0.8f, 0}});
        env.SetParameterPlainValue(Envelope::kSustainPoint, 3.0f);
        env.SetParameterPlainValue(IGenerator::kRateUnSynced, 1.0f); // position = seconds
        env.SetUpAndReset(kFunctionTestsBlock, kFunctionTestsRate);
        args.mNumSamples = kFunctionTestsBlock;
        outs[0] = block.data();
        args.mOutputs = outs;
        args.mNumOutputs = 1;
    }
    // Renders the given seconds and returns the output.
    std::vector<float> Render(double seconds)
    {
        std::vector<float> v;
        // Renders whole blocks and so may return more than asked for: 0.05 s is 2400 samples,
        // which becomes 38 blocks or 2432 samples. The envelope runs on between calls.
        for (double t = 0; t < seconds * kFunctionTestsRate; t += kFunctionTestsBlock)
        {
            RunModule(env, args);
            v.insert(v.end(), block.begin(), block.end());
        }
        return v;
    }
    // The index is cut down to a whole sample and not checked, so t has to be below the rendered
    // length.
    float At(const std::vector<float>& v, double t) { return v[size_t(t * kFunctionTestsRate)]; }

    Envelope env{"Osc1_Function3", {}};
    std::vector<float> block = std::vector<float>(kFunctionTestsBlock);
    float* outs[1];
    ProcessArgs args;
};

TEST_F(EnvelopeTest, IdleBeforeTheFirstGate)
{
    const auto v = Render(0.1);
    EXPECT_EQ(v.back(), 0.0f);
    EXPECT_EQ(env.GetParameterPlainValue(Generator::kGateOut), 0.0f);
    // This flag tells that envelope mode is selected, not that a note is running: it is set here
    // although no gate has arrived.
    EXPECT_TRUE(env.mEnvelopeActive);
}

// While the gate is held the position stops at 0.5, and the feedback names the point after the
// sustain, index 3, as the next one. Release goes on from there, so 0.15 s later the position is
// 0.65, halfway from 0.5 down to 0.
TEST_F(EnvelopeTest, SustainsAndReleasesFromTheSustainPoint)
{
    env.SetParameterValue(IGenerator::kGateIn, 1.0f);
    const auto held = Render(1.0);
    EXPECT_NEAR(At(held, 0.1), 0.5f, 1e-3);
    EXPECT_NEAR(At(held, 0.2), 1.0f, 1e-3);
    EXPECT_NEAR(At(held, 0.35), 0.75f, 1e-3);
    EXPECT_NEAR(At(held, 0.9), 0.5f, 1e-6);
    EXPECT_EQ(env.GetParameterPlainValue(Generator::kFeedbackNextPoint), 3.0f);

    env.SetParameterValue(IGenerator::kGateIn, 0.0f);
    const auto released = Render(0.5);
    EXPECT_NEAR(At(released, 0.15), 0.25f, 1e-3);
    EXPECT_NEAR(released.back(), 0.0f, 1e-6);
    EXPECT_EQ(env.GetParameterPlainValue(Generator::kGateOut), 0.0f);
}

// The gate falls during the attack, at a level near 0.253. The position moves to the sustain point
// at once, but the release is scaled to begin at the current level instead of 0.5, so the output
// does not jump.
TEST_F(EnvelopeTest, EarlyReleaseStartsFromTheCurrentLevel)
{
    env.SetParameterValue(IGenerator::kGateIn, 1.0f);
    const auto attack = Render(0.05);
    EXPECT_NEAR(attack.back(), 0.25f, 0.01f);
    const float level = attack.back();
    env.SetParameterValue(IGenerator::kGateIn, 0.0f);
    const auto released = Render(0.4);
    EXPECT_NEAR(released[0], level, 0.01f);      // continues from the level at release,
    EXPECT_NEAR(At(released, 0.15), level / 2, 0.01f); // now at position 0.5 heading for 0 at 0.8
    EXPECT_NEAR(released.back(), 0.0f, 1e-6);
}

TEST_F(EnvelopeTest, LoopsBetweenLoopStartAndSustainWhileHeld)
{
    env.SetParameterValue(Envelope::kLoopOn, 1.0f);
    // Loop points count from one like the sustain point: 2 is the peak at time 0.2. The loop
    // therefore falls from 1 to 0.5 in 0.3 s and jumps back, passing 0.75 at 0.35, 0.65, 0.95 and
    // so on.
    env.SetParameterPlainValue(Envelope::kLoopStartPoint, 2.0f);
    env.SetParameterValue(IGenerator::kGateIn, 1.0f);
    const auto v = Render(2.0);
    // After the attack the curve runs 0.2 -> 0.5 again and again: every 0.3 s.
    for (double t : {0.35, 0.65, 0.95, 1.25})
        EXPECT_NEAR(At(v, t), 0.75f, 0.01f) << t;
    float lo = 1, hi = 0;
    // Starts at 0.3 s to leave out the attack, whose low levels would otherwise set the minimum.
    for (size_t i = size_t(0.3 * kFunctionTestsRate); i < v.size(); ++i)
    {
        lo = std::min(lo, v[i]);
        hi = std::max(hi, v[i]);
    }
    EXPECT_NEAR(lo, 0.5f, 0.01f);
    EXPECT_NEAR(hi, 1.0f, 0.01f);

    env.SetParameterPlainValue(Envelope::kLoopStartPoint, 3.0f); // equal to the sustain: a hold
    const auto h = Render(0.5);
    EXPECT_NEAR(h.back(), 0.5f, 0.01f);
}

TEST_F(EnvelopeTest, WithoutEnvelopeModeItLoopsLikeTheFunctionGenerator)
{
    env.SetParameterPlainValue(IGenerator::kMode, 1.0f);
    env.SetParameterValue(IGenerator::kGateIn, 1.0f);
    const auto v = Render(2.0);
    EXPECT_FALSE(env.mEnvelopeActive);
    // A sustained envelope would also read 0.5 here. The next check tells the two apart, as the
    // looping curve is back at its peak of 1 at time 1.2.
    EXPECT_NEAR(At(v, 1.1), 0.5f, 0.01f); // second cycle, position 0.1
    EXPECT_NEAR(At(v, 1.2), 1.0f, 0.01f);
}

// ---- function tool and combinator ----

TEST(FunctionToolTest, NamesAndCurveEnds)
{
    FunctionTool tool;
    char buf[64];
    ParamNameBuffer b(buf, sizeof buf);
    tool.GetParameterName(FunctionTool::kPointX, b);
    EXPECT_EQ(std::string(b.View()), "MapFunction_PointX1");
    // Uses the same storage as the first name, which is why that one is compared before this
    // point. Names count from one, so offset 10 gives 11.
    ParamNameBuffer t(buf, sizeof buf);
    tool.GetParameterName(FunctionTool::kTension + 10, t);
    EXPECT_EQ(std::string(t.View()), "MapFunction_Tension11");

    ProcessArgs args;
    tool.PreProcess(args);
    EXPECT_EQ(tool.Evaluate(0.5f, -1.0f), 0.0f); // fresh: segment 1 at tension -1000, level of point 2
    EXPECT_FLOAT_EQ(tool.mPointTime[2], 1.0f);

    // With one active point the tool reports index 0 as the next point and position 1, since there
    // is no segment to move through.
    tool.SetParameterPlainValue(FunctionTool::kLastActive, 0.0f);
    tool.SetParameterPlainValue(FunctionTool::kPointY, 0.3f);
    tool.PreProcess(args);
    EXPECT_FLOAT_EQ(tool.Evaluate(0.8f, -1.0f), 0.3f);
    EXPECT_EQ(tool.GetParameterPlainValue(FunctionTool::kFeedbackNextPoint), 0.0f);
    EXPECT_EQ(tool.GetParameterPlainValue(FunctionTool::kFeedbackPosition), 1.0f);

    // Scale applies before bipolar: 1 * (1 - 0.3) = 0.7, and then 2 * 0.7 - 1 = 0.4.
    tool.SetParameterPlainValue(FunctionTool::kScale, -1.0f);
    tool.PreProcess(args);
    EXPECT_FLOAT_EQ(tool.Evaluate(0.8f, -1.0f), 0.7f);
    tool.SetParameterPlainValue(FunctionTool::kBipolar, 1.0f);
    EXPECT_FLOAT_EQ(tool.Evaluate(0.8f, -1.0f), 0.4f);
}

// Feeds the combinator one value per input and call. The input pointers sit four floats into their
// rows, so the float just before each one exists and can be set, as the constructor does for the
// third. They refer to this object's own vectors, so a copied rig would still read the rows of the
// old one.
struct CombinatorRig
{
    explicit CombinatorRig(float blockRate = 44100.0f, uint32_t block = 44) : c("Combinate1"), n(block)
    {
        c.SetUpAndReset(block, blockRate);
        for (auto& r : rows)
            r.assign(8, 0.0f);
        for (int i = 0; i < 3; ++i)
            in[i] = rows[i].data() + 4;
        rows[2][3] = 1.23456f;
    }
    // There is room for a single output value although mNumSamples is 44, so this works only with
    // a module that computes once per call. The inputs likewise hold just four floats from their
    // pointers on.
    float Run(float j, float h)
    {
        rows[0][4] = j;
        rows[1][4] = h;
        float out = 0.0f;
        float* outs[1] = {&out};
        ProcessArgs args;
        args.mNumSamples = n;
        args.mInputs = in;
        args.mNumInputs = 3;
        args.mOutputs = outs;
        args.mNumOutputs = 1;
        RunModule(c, args);
        return out;
    }
    Combinate c;
    uint32_t n;
    std::vector<float> rows[3];
    float* in[3];
};

TEST(CombinatorTest, OperationsTable)
{
    const float j = 0.6f, h = 0.4f;
    // One-pole step for a 44-sample call. The factor 5 means that after the full lag time about
    // 99.3 % of a change is covered, since exp(-5) is 0.0067. Starting from 0, the first output is
    // 0.6 times this.
    const double lagCoef = 1 - std::exp(-5.0 * 44 / (Combinate::LagTime(0.5f) * 44100.0));
    // Amount weights the second input in most rows. For operation 0, (0.6 + 0.5 * 0.4) / 2 = 0.4;
    // for 2, 0.6 * (0.5 + 0.5 * 0.4) = 0.42; for 4, a crossfade, 0.3 + 0.2 = 0.5. The rows with
    // amount 0 show what is left of the first input alone.
    struct Case
    {
        int op;
        float amount;
        double expected;
    } cases[] = {
        {0, 0.5f, 0.4},      {1, 0.5f, 0.2},        {2, 0.5f, 0.42}, {3, 0.5f, 0.6 * 0.5 / 0.9},
        {4, 0.5f, 0.5},      {5, 0.5f, 0.6 * lagCoef}, {6, 0.5f, 0.6}, {7, 0.5f, 0.8},
        {8, 0.5f, 0.3}, // fresh curve maps everything to 0
        {0, 0.0f, 0.3},      {1, 0.0f, 0.3},        {2, 0.0f, 0.6},  {4, 0.0f, 0.6},
        {6, 0.0f, 0.6},      {7, 0.0f, 0.6},        {8, 0.0f, 0.6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " amount " << c.amount);
        // A new rig per case keeps lag memory and the slewed amount of one operation out of the
        // next.
        CombinatorRig rig;
        rig.c.SetParameterPlainValue(Combinate::kOperation, float(c.op));
        rig.c.SetParameterValue(Combinate::kAmount, c.amount);
        rig.c.ResetWithFlag(true); // the first call then takes the amount without slewing
        EXPECT_NEAR(rig.Run(j, h), c.expected, 1e-5);
    }
}

TEST(CombinatorTest, OutputIsLimitedAndDivisionIsGuarded)
{
    CombinatorRig rig;
    rig.c.SetParameterPlainValue(Combinate::kOperation, 3.0f);
    EXPECT_EQ(rig.Run(0.5f, 0.0f), 1.0f);  // 0.25 / 0.000001
    EXPECT_EQ(rig.Run(-0.5f, 0.0f), -1.0f);
    rig.c.SetParameterPlainValue(Combinate::kOperation, 0.0f);
    rig.c.SetParameterValue(Combinate::kAmount, 1.0f);
    rig.rows[2][4] = 0.0f;
    // The amount takes about ten calls to reach 1, so twenty calls check the limit during the slew
    // as well as after it. At full amount (5 + 9) / 2 = 7 would be far outside the range.
    for (int i = 0; i < 20; ++i)
        EXPECT_LE(std::fabs(rig.Run(5.0f, 9.0f)), 1.0f);
}

TEST(CombinatorTest, AmountSlewsOverTenMilliseconds)
{
    CombinatorRig rig; // 44 samples per call at 44.1 kHz: 44/441 per call
    // With inputs 0 and 1, operation 4 puts out the amount itself, which makes the slew visible.
    // Ten milliseconds are 441 samples, and twelve calls in all cover 528, so the last read has to
    // stop at exactly 1.
    rig.c.SetParameterPlainValue(Combinate::kOperation, 4.0f);
    rig.Run(0.0f, 1.0f); // amount 0 after the reset
    rig.c.SetParameterValue(Combinate::kAmount, 1.0f);
    EXPECT_NEAR(rig.Run(0.0f, 1.0f), 44.0 / 441.0, 1e-5);
    EXPECT_NEAR(rig.Run(0.0f, 1.0f), 88.0 / 441.0, 1e-5);
    for (int i = 0; i < 10; ++i)
        rig.Run(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(rig.Run(0.0f, 1.0f), 1.0f);
}

// A lag time of zero must not leave a remainder: the output takes the new value in the same call,
// even when the sign changes.
TEST(CombinatorTest, LagWithZeroAmountFollowsAtOnce)
{
    CombinatorRig rig;
    rig.c.SetParameterPlainValue(Combinate::kOperation, 5.0f);
    EXPECT_FLOAT_EQ(rig.Run(0.7f, 0.0f), 0.7f);
    EXPECT_FLOAT_EQ(rig.Run(-0.2f, 0.0f), -0.2f);
}

TEST(CombinatorTest, FunctionMapWithBipolarRemap)
{
    CombinatorRig rig;
    auto& c = rig.c;
    c.SetParameterPlainValue(Combinate::kOperation, 8.0f);
    c.SetParameterValue(Combinate::kAmount, 1.0f);
    c.SetParameterPlainValue(FunctionTool::kLastActive, 1.0f);
    c.SetParameterPlainValue(FunctionTool::kPointY, 0.25f);
    c.SetParameterPlainValue(FunctionTool::kPointX + 1, 1.0f);
    c.SetParameterPlainValue(FunctionTool::kPointY + 1, 0.75f);
    // Without this the segment would keep its fresh tension of -1000 and give 0.75 almost from the
    // start. With 0 it is a line, so 0.5 maps to 0.25 + 0.5 * 0.5 = 0.5.
    c.SetParameterPlainValue(FunctionTool::kTension, 0.0f);
    c.ResetWithFlag(true);
    EXPECT_FLOAT_EQ(rig.Run(-1.0f, 0.0f), 0.25f); // negative sources read the curve at 0
    EXPECT_FLOAT_EQ(rig.Run(0.5f, 0.0f), 0.5f);
    c.SetParameterPlainValue(Combinate::kBipolarRemap, 1.0f);
    // The source is first moved from -1..1 to 0..1, so -1 reads the curve at 0, and the level 0.25
    // then goes back as 2 * 0.25 - 1.
    EXPECT_FLOAT_EQ(rig.Run(-1.0f, 0.0f), -0.5f); // read at 0, mapped back to -1..1

    char buf[64];
    ParamNameBuffer b(buf, sizeof buf);
    c.GetParameterName(FunctionTool::kPointX, b);
    EXPECT_EQ(std::string(b.View()), "Combinate1_MapFunction_PointX1");
}

} // namespace
