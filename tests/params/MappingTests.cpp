// Mapping records as parameters hold them: names with their tags, table curves, and the moving
// assignment that installs a freshly built record.

#include "ParamsTestUtils.h"
#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;
namespace MT = Corvane::MappingTools;

// Loads one small document per row and checks which curve kind and parameter its mapping text
// gives, or which error refuses it.
TEST(Mapping, NamesInParameterElements)
{
    struct Case
    {
        std::string mAttributes;
        std::string mError;   // empty: loads
        // In rows that expect an error, this and mParameter are fillers that nothing reads.
        MT::MappingKind mKind;
        float mParameter;
    };
    // A bare Exp gets parameter 1, and Exp(3,0.2) reports its first argument. linear accepts an
    // argument but reports 0. StToFreq loads without mapping-min and mapping-max.
    const Case cases[] = {
        {"mapping=\"Exp\" mapping-min=\"0\" mapping-max=\"1\"", "", MT::MappingKind::Exponential, 1.0f},
        {"mapping=\"Exp(3,0.2)\" mapping-min=\"0\" mapping-max=\"1\"", "", MT::MappingKind::Exponential, 3.0f},
        {"mapping=\"linear(2)\" mapping-min=\"0\" mapping-max=\"1\"", "", MT::MappingKind::Linear, 0.0f},
        {"mapping=\"PotA\" mapping-min=\"0\" mapping-max=\"1\"", "", MT::MappingKind::Exponential, 4.429489f},
        {"mapping=\"StToFreq(440,13)\"", "", MT::MappingKind::SemiToneToFreq, 440.0f},
        {"mapping=\"linear(x)\" mapping-min=\"0\" mapping-max=\"1\"", "Not well formed mapping tag linear(x)",
         MT::MappingKind::Linear, 0},
        {"mapping=\"Exp(3\" mapping-min=\"0\" mapping-max=\"1\"", "Not well formed mapping tag Exp(3",
         MT::MappingKind::Linear, 0},
        {"mapping=\"Inverse(0,10)\" mapping-min=\"0\" mapping-max=\"1\"", "Inverse Mapping range should not cross 0 value",
         MT::MappingKind::Linear, 0},
    };
    // Shared by the rows and not cleared between them, so each expected error text has to differ
    // from the earlier ones.
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        ScratchFolder folder;
        const LoadResult r = LoadMain(folder, "<param name=\"M\" " + c.mAttributes + "/>");
        if (!c.mError.empty())
        {
            EXPECT_EQ(r.mCode, 2);
            EXPECT_TRUE(log.Contains(" : " + c.mError)) << log.All();
            continue;
        }
        ASSERT_EQ(r.mCode, 1) << log.All();
        EXPECT_EQ(r.Find("M")->mMapping.kind, c.mKind);
        EXPECT_NEAR(r.Find("M")->mMapping.mapping->GetParameter(), c.mParameter, 1e-5f);
    }
}

TEST(Mapping, TableCurve)
{
    MT::TablePotardMapping table(std::vector<float>{0.0f, 10.0f, 100.0f});
    EXPECT_FLOAT_EQ(table.Map(0.0f), 0.0f);
    // The three points sit at 0, 0.5 and 1, so 0.25 is halfway between 0 and 10.
    EXPECT_FLOAT_EQ(table.Map(0.25f), 5.0f);
    EXPECT_FLOAT_EQ(table.Map(0.5f), 10.0f);
    EXPECT_FLOAT_EQ(table.Map(1.0f), 100.0f);
    // A value below the table is clamped to the start of the range.
    EXPECT_FLOAT_EQ(table.Unmap(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(table.Unmap(5.0f), 0.25f);
    EXPECT_FLOAT_EQ(table.Unmap(100.0f), 1.0f);
    EXPECT_TRUE(table.HasOwnRange());
    EXPECT_THROW(MT::TablePotardMapping(std::vector<float>{}), std::invalid_argument);
    // Equal neighbours make a flat stretch that Unmap could not invert, so the constructor refuses
    // them, as it does an empty table.
    EXPECT_THROW(MT::TablePotardMapping(std::vector<float>{1.0f, 1.0f, 2.0f}), std::invalid_argument);
}

TEST(Mapping, MoveAssignmentInstallsTheCurveAndResetsTheSource)
{
    ParamMapping target;
    {
        ParamMapping source;
        MT::CreatePotardMapping(source, MT::PotardMappingType::Exp, -1, 5.0f, 50.0f, 2.0f, 0.5f);
        const float expected = source.ToPlain(0.3f);
        target = std::move(source);
        EXPECT_FLOAT_EQ(target.ToPlain(0.3f), expected);
        EXPECT_EQ(source.kind, MT::MappingKind::Linear);
        // The source falls back to a linear curve but keeps its range of 5 to 50, giving 18.5
        // here.
        EXPECT_FLOAT_EQ(source.ToPlain(0.3f), 5.0f + 45.0f * 0.3f);
    }
    {
        ParamMapping source;
        MT::CreatePotardMapping(source, MT::PotardMappingType::Harmonic, -1, 0.0f, 1.0f, 4.0f, 0.5f);
        target = std::move(source);
        // The own-range mark travels with the curve and must not stay behind on the source.
        EXPECT_TRUE(target.hasOwnRange);
        EXPECT_FALSE(source.hasOwnRange);
    }
    MT::TablePotardMapping table(std::vector<float>{1.0f, 2.0f});
    {
        ParamMapping source;
        // The mapping only borrows this table: the move passes on the same pointer.
        source.SetReference(&table);
        target = std::move(source);
        EXPECT_EQ(target.mapping, &table);
        EXPECT_NE(source.mapping, &table);
    }
    // The table still answers after the source is destroyed, so a borrowed curve is not freed with
    // its mapping.
    EXPECT_FLOAT_EQ(table.Map(1.0f), 2.0f);
    // Moving a mapping onto itself must leave it unchanged, although a moved-from source is
    // normally reset.
    ParamMapping& self = target;
    target = std::move(self);
    EXPECT_EQ(target.mapping, &table);
}
