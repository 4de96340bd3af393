// The graduation built from XML: its major and minor marks and their labels for the styles, steps,
// distances and factors of its attributes, and the refusals; a picture looked at.
#include "jucecorvanelib/src/widgets/GraduationComponent.h"
#include "tests/builder/CurveFixture.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Builds a graduation from XML once per row of attributes, then compares the majors it computed,
// each a pixel position with its label, and the number of minors. A row that does not build or has
// the wrong number of majors ends the test. After the rows, one graduation is compared with a
// stored picture, and two refused documents are checked by their error text.
class Graduation : public Corvane::Test::CurveTest
{
};

TEST_F(Graduation, MarksFollowTheRangeTheStepsAndTheDistances)
{
    struct Case
    {
        const char* mAttributes;
        std::vector<float> mPositions, mLabels;
        size_t mMinors;
    };
    // Positions are pixels along the axis of the style. By default value 0 is at the bottom, so
    // h=200 with steps of 0.1 puts marks 20 pixels apart, from 200 up to 0. The factor changes the
    // labels only: step 0.25 with factor 100 gives marks 50 pixels apart, labelled 0 to 100 by 25.
    // Sub-steps of 0.05 give ten minors, 0.05 to 0.95, because those that fall on a major are not
    // counted.
    const Case cases[] = {
        {R"(w="40" h="200")", {200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0}, {0, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f, 1}, 0},
        // 10 pixels between values: every other one is too close.
        {R"(w="40" h="100")", {100, 80, 60, 40, 20, 0}, {0, .2f, .4f, .6f, .8f, 1}, 0},
        {R"(w="40" h="200" sub-graduation-step="0.05")", {200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0},
         {0, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f, 1}, 10},
        {R"(w="40" h="200" factor="100" graduation-step="0.25")", {200, 150, 100, 50, 0}, {0, 25, 50, 75, 100}, 0},
        {R"(w="40" h="200" style="top-to-bottom" graduation-step="0.5")", {0, 100, 200}, {0, .5f, 1}, 0},
        {R"(w="200" h="20" style="right-to-left" graduation-step="0.5")", {200, 100, 0}, {0, .5f, 1}, 0},
        // A range shorter than one step: the two ends.
        {R"(w="40" h="200" graduation-step="2")", {200, 0}, {0, 1}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        ASSERT_TRUE(BuildCurves(std::string(R"(<graduation title="G" x="10" y="10" text-color="ffb0b4bc" )") +
                                c.mAttributes + "/>"))
            << Error();
        const auto& majors = Get<GraduationComponent>("G").GetMajors();
        // The loop below indexes the expected lists by the majors' count, so a different size has
        // to stop the test here.
        ASSERT_EQ(majors.size(), c.mPositions.size());
        for (size_t i = 0; i < majors.size(); ++i)
        {
            EXPECT_NEAR(majors[i].mPosition, c.mPositions[i], 1e-3f) << i;
            EXPECT_NEAR(majors[i].mLabel, c.mLabels[i], 1e-4f) << i;
        }
        EXPECT_EQ(Get<GraduationComponent>("G").GetMinors().size(), c.mMinors);
    }
    ASSERT_TRUE(BuildCurves(R"(<graduation title="G" x="10" y="10" w="60" h="200" text-color="ffb0b4bc"
                                          sub-graduation-step="0.05" text-justify="l"/>)"));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*Find("G")), "builder", "curves-graduation"));

    EXPECT_FALSE(BuildCurves(R"(<graduation title="G" x="0" y="0" w="40" h="100" param="P" mapping-min="2"/>)"));
    EXPECT_NE(Error().find("Graduation component G: can't define mapping-type, mapping-min or mapping-max if param is defined."),
              std::string::npos)
        << Error();
    EXPECT_FALSE(BuildCurves(R"(<graduation title="G" x="0" y="0" w="40" h="100" style="sideways"/>)"));
    EXPECT_NE(Error().find("Graduation component G: unknown style 'sideways'."), std::string::npos) << Error();
}

} // namespace
