/*
 * Compares each curve with an independent formula or with fixed points, then checks the
 * MappingVariant record that holds a curve together with its range. Curves() lists one case per
 * formula curve, and two tests run over that list: one checks single values in both directions,
 * the other checks the block form against Map. The curves read from tables, the meter curve and
 * the range checks have tests of their own. The record tests cover conversion, copying, sharing
 * and moving, where the curve pointer must follow the storage it belongs to.
 */
#include "basictools/CException.h"
#include "basictools/math/mapping/MappingVariant.h"
#include "basictools/math/mapping/PowerMappings.h"
#include "basictools/math/mapping/RangeMappings.h"
#include "basictools/math/mapping/TimeMappings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace Corvane::MappingTools;

namespace
{

// One curve with the results expected from it. make builds a new curve on each call, so the tests
// share no object, and the formulas are written out here so that they do not depend on the class
// under test.
struct CurveCase
{
    std::string name;
    std::function<std::unique_ptr<IPotardMapping>()> make;
    std::function<float(float)> map;     // closed form of Map
    std::function<float(float)> unmap;   // closed form of Unmap
    float parameter;
    float secondParameter;
    bool ownRange;
};

const float kE = std::exp(1.0f);

std::vector<CurveCase> Curves()
{
    // Scales exp(3x) - 1 so that x = 1 gives exactly 1. The lambdas below capture it by value
    // because they are called after this function has returned.
    const float s3 = 1.0f / (std::exp(3.0f) - 1.0f);
    return {
        {"linear", [] { return std::make_unique<LinearPotardMapping>(); }, [](float x) { return x; },
         [](float y) { return y; }, 0, 0, false},
        {"reverse", [] { return std::make_unique<ReversePotardMapping>(); }, [](float x) { return 1 - x; },
         [](float y) { return 1 - y; }, 0, 0, false},
        {"polynomial p=2", [] { return std::make_unique<PolynomialPotardMapping>(2.0f); },
         [](float x) { return x * x; }, [](float y) { return std::sqrt(y); }, 2, 0, false},
        {"inverse polynomial p=3", [] { return std::make_unique<InvPolynomialPotardMapping>(3.0f); },
         [](float x) { return 1 - std::pow(1 - x, 3.0f); }, [](float y) { return 1 - std::cbrt(1 - y); }, 3, 0,
         false},
        {"exponential k=3", [] { return std::make_unique<ExponentialPotardMapping>(3.0f); },
         [=](float x) { return (std::exp(3 * x) - 1) * s3; }, [=](float y) { return std::log(y / s3 + 1) / 3; }, 3,
         0, false},
        {"bipolar exponential k=3", [] { return std::make_unique<BipolarExpPotardMapping>(3.0f); },
         [=](float x) {
             // Two exponential halves meet at 0.5, each half as high as the full curve. At x = 1
             // the upper one gives 0.5 + 0.5 = 1, and at x = 0 the lower one gives 0.5 - 0.5 = 0.
             return x > 0.5f ? 0.5f * s3 * (std::exp(3 * (2 * x - 1)) - 1) + 0.5f
                             : 0.5f * s3 * (1 - std::exp(3 * (1 - 2 * x))) + 0.5f;
         },
         [=](float y) {
             return y > 0.5f ? std::log((2 * y - 1) / s3 + 1) * 0.5f / 3 + 0.5f
                             : 0.5f - std::log((1 - 2 * y) / s3 + 1) * 0.5f / 3;
         },
         3, 0, false},
        {"bipolar polynomial p=2", [] { return std::make_unique<BipolarPolynomialPotardMapping>(2.0f); },
         [](float x) {
             // d runs from -1 to 1 around the centre. Squaring loses its sign, so copysign puts it
             // back: x = 0.25 gives d = -0.5, then -0.25, and so 0.375.
             const float d = 2 * x - 1;
             return 0.5f + 0.5f * std::copysign(d * d, d);
         },
         [](float y) {
             const float d = 2 * y - 1;
             return 0.5f + 0.5f * std::copysign(std::sqrt(std::fabs(d)), d);
         },
         2, 0, false},
        {"bipolar variable centre p=2 c=0.25",
         [] { return std::make_unique<BipolarVariableCenterInvPowPotardMapping>(2.0f, 0.25f); },
         [](float x) {
             // Both branches give 0.25 at the centre, so the curve has no jump there. Above it the
             // power applies to the distance from the top: x = 0.625 gives 0.5 squared, and 0.25 +
             // 0.75 * 0.75 = 0.8125.
             return x <= 0.25f ? 0.25f * std::pow(x / 0.25f, 2.0f)
                               : 0.25f + 0.75f * (1 - std::pow((0.25f - x) / 0.75f + 1, 2.0f));
         },
         [](float y) {
             // The same two branches with the exponent 1/2, which undoes the square.
             return y <= 0.25f ? 0.25f * std::pow(y / 0.25f, 0.5f)
                               : 0.25f + 0.75f * (1 - std::pow((0.25f - y) / 0.75f + 1, 0.5f));
         },
         2, 0.25f, false},
        {"harmonic h=8", [] { return std::make_unique<HarmonicMapping>(8.0f); },
         [](float x) { return x < 0.5f ? 1 / (8 + 2 * x * (1 - 8)) : x == 0.5f ? 1.0f : 7 * (2 * x - 1) + 1; },
         [](float y) { return y < 1 ? (1 / y - 8) / (2 - 16.0f) : y == 1 ? 0.5f : (y - 1) / 14 + 0.5f; }, 8, 0, true},
        {"piecewise linear v=0.2", [] { return std::make_unique<PiecewiseLinearPotardMapping>(0.2f); },
         [](float x) { return x < 0.75f ? x / 0.75f * 0.2f : 0.8f * (4 * x - 3) + 0.2f; },
         [](float y) { return std::fmin(1.0f, y < 0.2f ? y * 0.75f / 0.2f : (y - 0.2f) * 0.25f / 0.8f + 0.75f); },
         0.2f, 0, false},
        {"inverse 100..1000", [] { return std::make_unique<InversePotardMapping>(100.0f, 1000.0f); },
         [](float x) { return (1 / ((0.01f - 0.001f) * x + 0.001f) - 100) / 900; },
         [](float y) { return (1 / (900 * y + 100) - 0.001f) / (0.01f - 0.001f); }, 100, 1000, false},
        {"semitones 440 N=13", [] { return std::make_unique<SemiToneToFreqMapping>(440.0f, 13.0f); },
         [](float x) { return 440 * std::exp2(x); }, [](float y) { return std::log2(y / 440); }, 440, 13, true},
    };
}

// Relative for large values and absolute below 1, so that results near zero do not demand an
// impossible precision. An expected 880 allows an error of about 0.018.
float RelativeTolerance(float expected)
{
    return 2e-5f * std::max(1.0f, std::fabs(expected));
}

} // namespace

TEST(ValueMappings, EveryCurveMatchesItsClosedForm)
{
    // Besides both ends, these include the points where a formula changes branch: 0.25 for the
    // variable centre, 0.5 for the bipolar and harmonic curves and 0.75 for the piecewise one.
    const float positions[] = {0.0f, 0.05f, 0.2f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f};
    for (const CurveCase& c : Curves())
    {
        SCOPED_TRACE(c.name);
        const auto curve = c.make();
        EXPECT_FLOAT_EQ(curve->GetParameter(), c.parameter);
        EXPECT_FLOAT_EQ(curve->GetSecondParameter(), c.secondParameter);
        EXPECT_EQ(curve->HasOwnRange(), c.ownRange);
        for (float x : positions)
        {
            SCOPED_TRACE(x);
            const float y = c.map(x);
            EXPECT_NEAR(curve->Map(x), y, RelativeTolerance(y));
            EXPECT_NEAR(curve->Unmap(y), c.unmap(y), 1e-4f);
            // The round trip gets twice the tolerance of a single Unmap, as the errors of both
            // calls add up.
            EXPECT_NEAR(curve->Unmap(curve->Map(x)), x, 2e-4f);
        }
    }
}

TEST(ValueMappings, BlockFormsMatchMapOnWholeGroupsAndLeaveTheRest)
{
    // Eleven values make two whole groups of four and three left over, so both treatments of the
    // remainder can occur.
    alignas(16) float input[11];
    for (int i = 0; i < 11; ++i)
        input[i] = static_cast<float>(i) / 10.0f;
    for (const CurveCase& c : Curves())
    {
        SCOPED_TRACE(c.name);
        const auto curve = c.make();
        alignas(16) float block[11];
        // MapBlock overwrites its input, so each curve starts from a new copy and the original
        // stays available for Map.
        std::copy(std::begin(input), std::end(input), block);
        curve->MapBlock(block, 11);
        // Curves with a per-value default map everything; the vector forms only 8 of 11.
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(block[i], curve->Map(input[i]), 1e-4f * std::max(1.0f, std::fabs(curve->Map(input[i]))))
                << "index " << i;
    }
}

TEST(ValueMappings, VectorFormsTouchOnlyWholeGroupsOfFour)
{
    ReversePotardMapping reverse;
    alignas(16) float three[4] = {0.1f, 0.2f, 0.3f, 0.9f};
    // Three values are less than one group, so nothing may change.
    reverse.MapBlock(three, 3);
    EXPECT_FLOAT_EQ(three[0], 0.1f);
    alignas(16) float six[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0, 0};
    reverse.MapBlock(six, 6);
    EXPECT_FLOAT_EQ(six[0], 0.9f);
    EXPECT_FLOAT_EQ(six[3], 0.6f);
    EXPECT_FLOAT_EQ(six[4], 0.5f);
    // This element shows that the remainder is untouched, since mapping would turn 0.6 into 0.4.
    // The one before it could not, as 0.5 reverses to itself.
    EXPECT_FLOAT_EQ(six[5], 0.6f);

    LinearPotardMapping linear;
    alignas(16) float same[4] = {0.3f, 7.0f, -2.0f, 0.5f};
    linear.MapBlock(same, 4);
    // The linear curve passes values through without clamping them to 0..1.
    EXPECT_FLOAT_EQ(same[1], 7.0f);

    alignas(16) float ends[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // The ends must come out exact and not merely close, hence the plain equality at 0, where a
    // power is hardest to compute.
    PolynomialPotardMapping(2.5f).MapBlock(ends, 4);
    EXPECT_EQ(ends[0], 0.0f);
    EXPECT_EQ(ends[2], 0.0f);
    alignas(16) float ones[4] = {1.0f, 1.0f, 0.0f, 1.0f};
    // This curve raises 1 - x to the power, so its critical end is x = 1, where the base is 0 and
    // the result must be exactly 1.
    InvPolynomialPotardMapping(2.5f).MapBlock(ones, 4);
    EXPECT_EQ(ones[0], 1.0f);
    EXPECT_EQ(ones[3], 1.0f);
}

TEST(ValueMappings, EnvelopeTimeTable)
{
    EnveloppeTimeMapping curve;
    EXPECT_FLOAT_EQ(curve.Map(0.5f), 0.037835404f);
    EXPECT_EQ(curve.Map(1.0f), 1.0f);
    EXPECT_EQ(curve.Map(1.5f), 1.0f);
    EXPECT_EQ(curve.Map(-0.1f), 0.0f);
    EXPECT_EQ(curve.Map(0.0f), 0.0f);
    // NaN fails every comparison, so a bound test written the other way round would let it through
    // to the table index. It has to end at 0, like an input below the range.
    EXPECT_EQ(curve.Map(NAN), 0.0f);
    // The table has a step of 0.05, so 0.525 lies halfway between entries 10 and 11 and gives
    // their mean.
    EXPECT_NEAR(curve.Map(0.525f), (0.037835404f + 0.049538624f) / 2, 1e-7f);
    for (int i = 0; i <= 20; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(curve.Unmap(EnveloppeTimeMapping::kTable[static_cast<size_t>(i)]), i / 20.0f, 1e-6f);
        EXPECT_NEAR(curve.Map(i / 20.0f), EnveloppeTimeMapping::kTable[static_cast<size_t>(i)], 1e-6f);
    }
}

TEST(ValueMappings, MixerTimeTableAndItsBoundTests)
{
    MixerTimeMapping curve;
    EXPECT_EQ(curve.Map(-0.01f), 0.0f);
    EXPECT_EQ(curve.Map(0.0f), 0.0f);
    EXPECT_EQ(curve.Unmap(0.0f), 0.0f);
    EXPECT_EQ(curve.Unmap(1.0f), 1.0f);
    // Ten entries make nine steps, so position 7/9 falls on entry 7 and needs no interpolation.
    EXPECT_FLOAT_EQ(curve.Map(7.0f / 9.0f), 0.28584823f);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(curve.Unmap(MixerTimeMapping::kTable[static_cast<size_t>(i)]), i / 9.0f, 1e-6f) << i;
}

TEST(ValueMappings, MeterCurvePassesThroughItsBends)
{
    VuMeterMapping meter;
    struct Point
    {
        float level;
        float position;
    };
    // The slope changes at each inner point: 1.5 up to level 1/3, then 1.2, and so on. Level 1
    // sits at 0.95, which leaves the last 0.05 for levels up to 7/6; anything higher stays at 1.
    const Point points[] = {{0.0f, 0.0f},    {1.0f / 3, 0.5f}, {0.5f, 0.7f},    {2.0f / 3, 0.85f},
                            {5.0f / 6, 0.925f}, {1.0f, 0.95f}, {7.0f / 6, 1.0f}, {2.0f, 1.0f}};
    for (const Point& p : points)
    {
        SCOPED_TRACE(p.level);
        EXPECT_NEAR(meter.Unmap(p.level), p.position, 1e-5f);
    }
    EXPECT_NEAR(meter.Unmap(0.25f), 1.0f - (1.0f - 1.5f * 0.25f), 1e-6f);
    EXPECT_EQ(meter.Map(0.0f), 0.0f);
    // Map reaches 1 at position 1, while Unmap puts level 1 at 0.95. The two do not cancel out at
    // the top, and the round trip below is checked at 0.6 only.
    EXPECT_EQ(meter.Map(1.0f), 1.0f);
    EXPECT_NEAR(meter.Unmap(meter.Map(0.6f)), 0.6f, 1e-5f);
}

TEST(ValueMappings, SpotValuesOfTheRangeCurves)
{
    // The lower half climbs from 1/8 to 1 and the upper half from 1 to 8, with exactly 1 in the
    // middle. These are final values, not positions to be scaled into a range.
    HarmonicMapping harmonic(8.0f);
    EXPECT_FLOAT_EQ(harmonic.Map(0.0f), 0.125f);
    EXPECT_EQ(harmonic.Map(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(harmonic.Map(1.0f), 8.0f);
    EXPECT_EQ(harmonic.Unmap(1.0f), 0.5f);

    PiecewiseLinearPotardMapping piecewise(0.2f);
    EXPECT_FLOAT_EQ(piecewise.Map(0.75f), 0.2f);
    EXPECT_FLOAT_EQ(piecewise.Map(1.0f), 1.0f);
    // Results are capped at 1 for values above the curve's top.
    EXPECT_EQ(piecewise.Unmap(2.0f), 1.0f);

    // The curve falls: position 0 stands for the maximum, (1000 - 100) / 900 = 1, and position 1
    // for the minimum, which gives 0.
    InversePotardMapping inverse(100.0f, 1000.0f);
    EXPECT_FLOAT_EQ(inverse.Map(0.0f), 1.0f);
    EXPECT_NEAR(inverse.Map(1.0f), 0.0f, 1e-6f);

    // The count of 13 includes both ends, so it spans 12 semitones, one octave, and the top is
    // twice 440.
    SemiToneToFreqMapping semitones(440.0f, 13.0f);
    EXPECT_FLOAT_EQ(semitones.Map(0.0f), 440.0f);
    EXPECT_FLOAT_EQ(semitones.Map(1.0f), 880.0f);
    EXPECT_FLOAT_EQ(semitones.GetSecondParameter(), 13.0f);
}

TEST(ValueMappings, InverseRangeChecks)
{
    struct Case
    {
        float min;
        float max;
        const char* start;
    };
    // A bound of exactly 0 already counts as crossing zero, because the curve works with 1/min and
    // 1/max. Equal bounds are refused just like swapped ones.
    const Case cases[] = {
        {0.0f, 10.0f, "Inverse Mapping range should not cross 0 value("},
        {-1.0f, 1.0f, "Inverse Mapping range should not cross 0 value("},
        {5.0f, 5.0f, "Max value must be bigger than min value("},
        {-1.0f, -5.0f, "Max value must be bigger than min value("},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start);
        try
        {
            InversePotardMapping curve(c.min, c.max);
            ADD_FAILURE() << "no exception";
        }
        catch (const Corvane::CException& error)
        {
            EXPECT_EQ(std::string(error.what()).rfind(c.start, 0), 0u) << error.what();
        }
    }
    // A range that lies wholly below zero is allowed, as long as it rises.
    EXPECT_NO_THROW(InversePotardMapping(-10.0f, -1.0f));
}

TEST(MappingVariant, DefaultIsLinearOverZeroToOne)
{
    MappingVariant record;
    EXPECT_EQ(record.kind, MappingKind::Linear);
    EXPECT_EQ(record.mapping, reinterpret_cast<IPotardMapping*>(record.storage));
    EXPECT_EQ(record.min, 0.0f);
    EXPECT_EQ(record.max, 1.0f);
    EXPECT_EQ(record.precision, -1);
    EXPECT_EQ(record.fineTunePrecision, -1);
    EXPECT_FALSE(record.hasOwnRange);
    EXPECT_FALSE(record.reversed);
}

TEST(MappingVariant, ConversionsApplyReverseClampAndRange)
{
    MappingVariant record;
    record.max = 10.0f;
    record.reversed = true;
    // Reversing comes before the range is applied: 0.2 becomes 0.8, and 0.8 * 10 = 8. The way back
    // turns 8 into 0.8 and then into 0.2.
    EXPECT_FLOAT_EQ(record.ToPlain(0.2f), 8.0f);
    EXPECT_FLOAT_EQ(record.ToNormalized(8.0f), 0.2f);
    // Clamping comes before reversing, so -3 becomes 0, then 1, and ends at the maximum.
    EXPECT_FLOAT_EQ(record.ToPlain(-3.0f), 10.0f);
    EXPECT_FLOAT_EQ(record.ToNormalized(50.0f), 0.0f);

    MappingVariant falling;
    falling.min = 10.0f;
    falling.max = 0.0f;
    EXPECT_FLOAT_EQ(falling.ToNormalized(-5.0f), 1.0f);   // clamped into 0..10 first
    // The minimum may be larger than the maximum: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(falling.ToNormalized(2.5f), 0.75f);

    MappingVariant flat;
    flat.min = flat.max = 3.0f;
    // With equal bounds the division by the width of the range would be 0 / 0, so the result is
    // fixed at 0.
    EXPECT_EQ(flat.ToNormalized(3.0f), 0.0f);

    MappingVariant harmonic;
    harmonic.Emplace<HarmonicMapping>(4.0f);
    harmonic.min = 100.0f;
    harmonic.max = 200.0f;
    EXPECT_TRUE(harmonic.hasOwnRange);
    // A curve with its own range already returns final values, so the 100..200 of the record must
    // have no effect.
    EXPECT_FLOAT_EQ(harmonic.ToPlain(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(harmonic.ToNormalized(4.0f), 1.0f);
}

TEST(MappingVariant, CopiesRepointIntoTheirOwnStorage)
{
    MappingVariant source;
    source.Emplace<ExponentialPotardMapping>(2.0f);
    source.min = -1.0f;
    source.max = 5.0f;
    source.precision = 2;
    source.fineTunePrecision = 3;
    source.reversed = true;

    MappingVariant copy(source);
    EXPECT_EQ(copy.kind, MappingKind::Exponential);
    // A copy that took over the pointer as it is would call into the source's storage and break
    // once the source is gone.
    EXPECT_EQ(copy.mapping, reinterpret_cast<IPotardMapping*>(copy.storage));
    EXPECT_FLOAT_EQ(copy.mapping->GetParameter(), 2.0f);
    EXPECT_EQ(copy.min, -1.0f);
    EXPECT_EQ(copy.max, 5.0f);
    EXPECT_EQ(copy.precision, 2);
    EXPECT_EQ(copy.fineTunePrecision, 3);
    EXPECT_TRUE(copy.reversed);
    EXPECT_FLOAT_EQ(copy.ToPlain(0.3f), source.ToPlain(0.3f));

    MappingVariant assigned;
    assigned = source;
    EXPECT_EQ(assigned.mapping, reinterpret_cast<IPotardMapping*>(assigned.storage));
    // Self-assignment must not destroy the curve before it has been copied from; the checks below
    // would then read a dead object.
    assigned = assigned;
    EXPECT_EQ(assigned.kind, MappingKind::Exponential);
    EXPECT_FLOAT_EQ(assigned.ToPlain(0.3f), source.ToPlain(0.3f));
}

TEST(MappingVariant, ReferenceRecordsShareTheCurve)
{
    auto curve = std::make_unique<SemiToneToFreqMapping>(100.0f, 25.0f);
    MappingVariant source;
    // The record only refers to this curve and does not own it. The curve is declared first and
    // therefore outlives the record.
    source.SetReference(curve.get());
    EXPECT_TRUE(source.hasOwnRange);
    {
        MappingVariant copy(source);
        EXPECT_EQ(copy.kind, MappingKind::Reference);
        EXPECT_EQ(copy.mapping, curve.get());
    }
    // A copy's end must not delete the shared curve. 25 steps span two octaves, so the middle is
    // one octave above 100.
    EXPECT_FLOAT_EQ(curve->Map(0.5f), 200.0f);   // still alive after the copy went
}

TEST(MappingVariant, MoveLeavesTheSourceLinearWithItsSettings)
{
    MappingVariant source;
    source.Emplace<HarmonicMapping>(3.0f);
    source.min = 2.0f;
    source.max = 4.0f;
    source.precision = 1;
    source.reversed = true;
    MappingVariant target;
    // The curve goes to the target, and the source gets a linear one in its own storage so that it
    // can still be used. Its range, precision and reversal stay, while hasOwnRange turns false
    // because it depends on the curve.
    target = std::move(source);
    EXPECT_EQ(target.kind, MappingKind::Harmonic);
    EXPECT_TRUE(target.hasOwnRange);
    EXPECT_EQ(source.kind, MappingKind::Linear);
    EXPECT_EQ(source.mapping, reinterpret_cast<IPotardMapping*>(source.storage));
    EXPECT_FALSE(source.hasOwnRange);
    EXPECT_EQ(source.min, 2.0f);
    EXPECT_EQ(source.max, 4.0f);
    EXPECT_EQ(source.precision, 1);
    EXPECT_TRUE(source.reversed);
}
