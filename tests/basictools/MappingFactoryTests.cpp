/*
 * Checks how potentiometer curves are chosen, by type or by text, and placed in a MappingVariant
 * record, then number formatting and the table curve. CreatePotardMapping takes an enum value,
 * SetMappingFromName a text such as "X(2)"; both also get a precision, a range and a record to
 * fill. The tests then read the curve's kind and parameters back from the record. Most tests walk
 * a table of cases, with a trace that names the failing row.
 */
#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace Corvane::MappingTools;

namespace
{

// compare() clips the range to the text's length, so a text shorter than the start is simply
// unequal and nothing throws. Error messages are checked this way because they go on after the
// part given here.
bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

TEST(CreatePotardMapping, EveryTypeCreatesItsKindWithItsParameters)
{
    struct Case
    {
        PotardMappingType type;
        MappingKind kind;
        float p1;
        float p2;
        float parameter;
        float secondParameter;
        bool ownRange;
    };
    // p1 and p2 are what is passed in; the two parameter columns are what the curve reports back.
    // Linear ignores both and reports 0, X keeps only p1, and Inverse keeps both. PotA drops the 7
    // and 9 given here and reports its own constant.
    const Case cases[] = {
        {PotardMappingType::None, MappingKind::Linear, 1, 0.5f, 0, 0, false},
        {PotardMappingType::Linear, MappingKind::Linear, 1, 0.5f, 0, 0, false},
        {PotardMappingType::X, MappingKind::Polynomial, 2, 0.5f, 2, 0, false},
        {PotardMappingType::InvX, MappingKind::InvPolynomial, 3, 0.5f, 3, 0, false},
        {PotardMappingType::Exp, MappingKind::Exponential, 4, 0.5f, 4, 0, false},
        {PotardMappingType::BipolarExp, MappingKind::BipolarExp, 5, 0.5f, 5, 0, false},
        {PotardMappingType::BipolarX, MappingKind::BipolarPolynomial, 2, 0.5f, 2, 0, false},
        {PotardMappingType::BipolarVariableCenterInvPow, MappingKind::BipolarVariableCenterInvPow, 2, 0.3f, 2, 0.3f,
         false},
        {PotardMappingType::PotA, MappingKind::Exponential, 7, 9, 4.429489f, 0, false},
        {PotardMappingType::EnveloppeTime, MappingKind::EnveloppeTime, 1, 0.5f, 0, 0, false},
        {PotardMappingType::MixerTime, MappingKind::MixerTime, 1, 0.5f, 0, 0, false},
        {PotardMappingType::VuMeter, MappingKind::VuMeter, 1, 0.5f, 0, 0, false},
        {PotardMappingType::Harmonic, MappingKind::Harmonic, 8, 0.5f, 8, 0, true},
        {PotardMappingType::Reverse, MappingKind::Reverse, 1, 0.5f, 0, 0, false},
        {PotardMappingType::PiecewiseLinear, MappingKind::PiecewiseLinear, 0.2f, 0.5f, 0.2f, 0, false},
        {PotardMappingType::Inverse, MappingKind::Inverse, 20, 20000, 20, 20000, false},
        {PotardMappingType::StToFreq, MappingKind::SemiToneToFreq, 440, 13, 440, 13, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        MappingVariant record;
        // Set beforehand so that the check below proves the call clears it; a fresh record would
        // pass either way.
        record.reversed = true;
        CreatePotardMapping(record, c.type, -1, 5.0f, 7.0f, c.p1, c.p2);
        EXPECT_EQ(record.kind, c.kind);
        // The curve is built inside the record's own storage, not on the heap, so the pointer must
        // lead there.
        EXPECT_EQ(record.mapping, reinterpret_cast<IPotardMapping*>(record.storage));
        EXPECT_FLOAT_EQ(record.mapping->GetParameter(), c.parameter);
        EXPECT_FLOAT_EQ(record.mapping->GetSecondParameter(), c.secondParameter);
        EXPECT_EQ(record.hasOwnRange, c.ownRange);
        EXPECT_FALSE(record.reversed);
        EXPECT_EQ(record.precision, -1);
        EXPECT_EQ(record.fineTunePrecision, -1);
        // None forces the range to 0..1 although 5..7 was asked for. The other types keep 5..7,
        // even those whose curve has its own range.
        const bool forcedRange = c.type == PotardMappingType::None;
        EXPECT_EQ(record.min, forcedRange ? 0.0f : 5.0f);
        EXPECT_EQ(record.max, forcedRange ? 1.0f : 7.0f);
    }
}

TEST(CreatePotardMapping, PotATaperUsesItsFixedScale)
{
    MappingVariant record;
    CreatePotardMapping(record, PotardMappingType::PotA, -1, 0.0f, 1.0f, 1.0f, 0.5f);
    // The 1.0 and 0.5 passed as parameters play no part. The scale brings the top of the curve to
    // about 1, as exp(4.429489) - 1 is about 82.89, and half travel to about 0.098.
    EXPECT_NEAR(record.mapping->Map(1.0f), (std::exp(4.429489f) - 1.0f) * 0.012064393f, 1e-6f);
    EXPECT_NEAR(record.mapping->Map(0.5f), (std::exp(4.429489f * 0.5f) - 1.0f) * 0.012064393f, 1e-6f);
}

TEST(CreatePotardMapping, ErrorsLeaveTheRecordUsable)
{
    MappingVariant record;
    CreatePotardMapping(record, PotardMappingType::X, -1, 0.0f, 10.0f, 2.0f, 0.5f);
    try
    {
        // 17 is no known type, so the call fails before any curve is built.
        CreatePotardMapping(record, static_cast<PotardMappingType>(17), -1, 0.0f, 1.0f, 1.0f, 0.5f);
        ADD_FAILURE();
    }
    catch (const Corvane::CException& error)
    {
        EXPECT_TRUE(StartsWith(error.what(), "Potard Mapping not found.(")) << error.what();
    }
    // Here -1 and 1 are the curve's own bounds, and a range across zero makes its constructor
    // throw. The old curve may therefore be given up only after the new one has been built.
    EXPECT_THROW(CreatePotardMapping(record, PotardMappingType::Inverse, -1, 0.0f, 1.0f, -1.0f, 1.0f),
                 Corvane::CException);
    EXPECT_EQ(record.kind, MappingKind::Polynomial);
    // The squared curve and its range are still in place: 0.5 * 0.5 = 0.25, times 10 gives 2.5.
    EXPECT_FLOAT_EQ(record.ToPlain(0.5f), 2.5f);
}

TEST(SetMappingFromName, TextsSelectTypeAndParameters)
{
    struct Case
    {
        const char* text;
        MappingKind kind;
        float parameter;
        float secondParameter;
    };
    // Names are case-sensitive, so "linear" is known while "Linear" is not. X without parentheses
    // uses order 1, and a missing centre becomes 0.5. A number ends at the first character that
    // does not belong to it, so "2.5abc" reads as 2.5.
    const Case cases[] = {
        {"linear", MappingKind::Linear, 0, 0},
        {"reverse", MappingKind::Reverse, 0, 0},
        {"X", MappingKind::Polynomial, 1, 0},
        {"X(2)", MappingKind::Polynomial, 2, 0},
        {"InvX(3.5)", MappingKind::InvPolynomial, 3.5f, 0},
        {"Exp(4)", MappingKind::Exponential, 4, 0},
        {"BipolarExp(2)", MappingKind::BipolarExp, 2, 0},
        {"BipolarX(3)", MappingKind::BipolarPolynomial, 3, 0},
        {"BipolarVariableCenterInvPow(2,0.3)", MappingKind::BipolarVariableCenterInvPow, 2, 0.3f},
        {"BipolarVariableCenterInvPow(2)", MappingKind::BipolarVariableCenterInvPow, 2, 0.5f},
        {"Harmonic(16)", MappingKind::Harmonic, 16, 0},
        {"PiecewiseLinear(0.1)", MappingKind::PiecewiseLinear, 0.1f, 0},
        {"Inverse(10,100)", MappingKind::Inverse, 10, 100},
        {"StToFreq(55,25)", MappingKind::SemiToneToFreq, 55, 25},
        {"PotA", MappingKind::Exponential, 4.429489f, 0},
        {"EnveloppeTime", MappingKind::EnveloppeTime, 0, 0},
        {"MixerTime", MappingKind::MixerTime, 0, 0},
        {"VuMeter", MappingKind::VuMeter, 0, 0},
        {"X(2.5abc)", MappingKind::Polynomial, 2.5f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        MappingVariant record;
        PotardMappingUtils::SetMappingFromName(record, c.text, -1, 3.0f, 9.0f);
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_FLOAT_EQ(record.mapping->GetParameter(), c.parameter);
        EXPECT_FLOAT_EQ(record.mapping->GetSecondParameter(), c.secondParameter);
        EXPECT_EQ(record.min, 3.0f);
        EXPECT_EQ(record.max, 9.0f);
    }
}

TEST(SetMappingFromName, MalformedTextsAndUnknownNamesThrow)
{
    // The text in question comes first and this part follows it. It stops at an opening
    // parenthesis because the rest of the message is not compared.
    const std::string expected = " - Expected: Type(Order,Center), where order is a float and type can be "
                                 "X,InvX,Exp,BipolarExp,BipolarX(";
    struct Case
    {
        const char* text;
        std::string start;
    };
    // A known name with an unusable argument is "not well formed": empty, no number, or beyond the
    // range of a float as 1e60 is. Any other name is "not found" and is quoted with its
    // parentheses. "PotA(2)" belongs there because PotA is only known without an argument.
    const Case cases[] = {
        {"X()", "Not well formed mapping tag X()" + expected},
        {"X(abc)", "Not well formed mapping tag X(abc)" + expected},
        {"X(1e60)", "Not well formed mapping tag X(1e60)" + expected},
        {"X(", "Not well formed mapping tag X(" + expected},
        {"Cubic(2)", "Potard Mapping not found Cubic(2)("},
        {"Linear", "Potard Mapping not found Linear("},
        {"PotA(2)", "Potard Mapping not found PotA(2)("},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        MappingVariant record;
        try
        {
            PotardMappingUtils::SetMappingFromName(record, c.text, -1, 0.0f, 1.0f);
            ADD_FAILURE() << "no exception";
        }
        catch (const Corvane::CException& error)
        {
            EXPECT_TRUE(StartsWith(error.what(), c.start)) << error.what();
        }
    }
}

TEST(FormatValueWithPrecision, AutomaticAndFixedPrecisions)
{
    struct Case
    {
        int precision;
        float value;
        const char* text;
    };
    // Precision -1 picks the decimals from the size of the value: three for 0.5, two for 5.4321,
    // one for 54.321 and none for 543.21. A result that rounds to zero loses its minus sign, and a
    // half is rounded away from zero, so 2.5 becomes "3" where rounding to even would give "2".
    const Case cases[] = {
        {-1, 0.0001f, "0.00"}, {-1, 0.5f, "0.500"},   {-1, 5.4321f, "5.43"}, {-1, 54.321f, "54.3"},
        {-1, 543.21f, "543"},  {-1, -0.0002f, "0.00"}, {-1, -2.5f, "-2.50"}, {2, 1.234f, "1.23"},
        {0, 2.5f, "3"},        {1, -0.04f, "0.0"},    {3, 1.0f, "1.000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatValueWithPrecision(c.precision, c.value), c.text);
    }
}

TEST(TablePotardMapping, InterpolatesAndInverts)
{
    // Five values make four segments, each 0.25 wide. Position 0.125 lies halfway between 10 and
    // 20 and gives 15; the other way, 120 lies halfway between 80 and 160 and gives 0.75 + 0.125 =
    // 0.875.
    TablePotardMapping table({10.0f, 20.0f, 40.0f, 80.0f, 160.0f});
    EXPECT_TRUE(table.HasOwnRange());
    EXPECT_EQ(table.GetFirstValue(), 10.0f);
    EXPECT_EQ(table.GetLastValue(), 160.0f);
    EXPECT_EQ(table.GetParameter(), 0.0f);
    EXPECT_FLOAT_EQ(table.Map(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(table.Map(0.125f), 15.0f);
    EXPECT_FLOAT_EQ(table.Map(0.5f), 40.0f);
    EXPECT_FLOAT_EQ(table.Map(1.0f), 160.0f);
    // Values below the first entry give position 0, and values above the last give 1.
    EXPECT_EQ(table.Unmap(5.0f), 0.0f);
    EXPECT_EQ(table.Unmap(10.0f), 0.0f);
    EXPECT_FLOAT_EQ(table.Unmap(15.0f), 0.125f);
    EXPECT_FLOAT_EQ(table.Unmap(120.0f), 0.875f);
    EXPECT_FLOAT_EQ(table.Unmap(160.0f), 1.0f);
    EXPECT_FLOAT_EQ(table.Unmap(1000.0f), 1.0f);
    // Outside 0..1 only a finite result is required; which value comes out is left open.
    EXPECT_TRUE(std::isfinite(table.Map(3.0f)));
    EXPECT_TRUE(std::isfinite(table.Map(-3.0f)));

    alignas(16) float block[6] = {0.0f, 0.25f, 0.5f, 1.0f, 0.5f, 0.5f};
    // Only the whole group of four is converted. Element 4 keeps its 0.5, where a mapped value
    // would be 40.
    table.MapBlock(block, 6);
    EXPECT_FLOAT_EQ(block[1], 20.0f);
    EXPECT_FLOAT_EQ(block[3], 160.0f);
    EXPECT_EQ(block[4], 0.5f);
}

// The constructor must refuse a table with equal neighbours as well as a falling one, since a
// repeated value has no single position for Unmap to return. The messages are compared in full, so
// any change to their wording in the class must be repeated here.
TEST(TablePotardMapping, RejectsEmptyAndUnsortedTables)
{
    try
    {
        TablePotardMapping empty({});
        ADD_FAILURE();
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "TablePotardMapping: empty table.");
    }
    try
    {
        TablePotardMapping flat({1.0f, 2.0f, 2.0f});
        ADD_FAILURE();
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "TablePotardMapping: table is not striclty increasing.");
    }
}
