// The circular bands viewer as the builder creates it: the direction and distance of each band's
// point, the opacity that follows the mean level, its refusals and its picture.

#include "jucecorvanelib/src/widgets/CircularBandsViewer.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;

namespace
{
constexpr float kCircularBandsElementTestsPi = 3.14159265358979f;

// The fixture feeds six parameters to every document it builds. A test picks how many of them to
// bind and, separately, what nb-bands says, so the two can disagree.
class CircularBands : public Corvane::Test::BuilderTest
{
protected:
    CircularBands()
    {
        for (uint32_t i = 0; i < 6; ++i)
            mParams[i] = {"B" + std::to_string(i), {}, 0, 0.0f, {}};
    }
    // inBands is text rather than a number so that a value such as "3.9" can reach the builder
    // unchanged. Parameters bind in order: with inParams 3 the view gets B0, B1 and B2. At most
    // six exist in the fixture.
    bool BuildBands(const std::string& inBands, int inParams, const std::string& inSize = R"(w="120" h="80")")
    {
        std::string params;
        for (int i = 0; i < inParams; ++i)
            params += R"(<multiple_params param="B)" + std::to_string(i) + R"(" title="Band)" + std::to_string(i) + R"("/>)";
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><circular-bands-view title="C" x="0" y="0" )" + inSize +
                     R"( nb-bands=")" + inBands + R"(" curve-color="FF46FFC6" bg-color="FF15181E">)" + params +
                     "</circular-bands-view></components></gui>");
    }
    // Call only after a successful build; a component of another type makes the reference cast
    // throw.
    CircularBandsViewer& Viewer() { return dynamic_cast<CircularBandsViewer&>(*Find("C")); }
};

} // namespace

TEST_F(CircularBands, EachBandsPointLiesInItsDirectionAtItsLevel)
{
    ASSERT_TRUE(BuildBands("4", 4)) << Error();
    CircularBandsViewer& viewer = Viewer();
    ASSERT_EQ(viewer.GetBandCount(), 4u);
    // Each band's angle is the middle of its sector: with 4 bands a sector is pi/2, so band 0 sits
    // at pi/4 and band 3 at 3 * pi/2 + pi/4 = 7 * pi/4.
    EXPECT_NEAR(viewer.GetAngle(0), kCircularBandsElementTestsPi / 4.0f, 1e-6f);
    EXPECT_NEAR(viewer.GetAngle(3), 7.0f * kCircularBandsElementTestsPi / 4.0f, 1e-6f);
    // All at 0: every point at 0.035 of the smaller side (80), the shape fully transparent.
    EXPECT_EQ(viewer.GetLevel(), 0.0f);
    for (const auto& point : viewer.Anchors())
        EXPECT_NEAR(point.getDistanceFrom({60.0f, 40.0f}), 0.035f * 80.0f, 1e-4f);
    // Band 0 at 1 lies up and to the right at 0.46 of the side; the mean 1/4 gives 1 - (3/4)^3.
    viewer.GetParameterController(0)->SetValue(true, 1.0f);
    const juce::Point<float> first = viewer.Anchors()[0];
    const float r = 0.46f * 80.0f;
    // Angles run clockwise from straight up, hence sine for x and a subtracted cosine for y, which
    // grows downwards. Here r is 36.8, so the point is near (86.02, 13.98).
    EXPECT_NEAR(first.x, 60.0f + r * std::sin(kCircularBandsElementTestsPi / 4.0f), 1e-3f);
    EXPECT_NEAR(first.y, 40.0f - r * std::cos(kCircularBandsElementTestsPi / 4.0f), 1e-3f);
    EXPECT_NEAR(viewer.GetLevel(), 1.0f - 27.0f / 64.0f, 1e-5f);
    for (uint32_t i = 1; i < 4; ++i)
        viewer.GetParameterController(int32_t(i))->SetValue(true, 1.0f);
    EXPECT_NEAR(viewer.GetLevel(), 1.0f, 1e-6f);
}

TEST_F(CircularBands, TooFewBandsAreRefusedAndTheShapeIsPictured)
{
    // "3.9" shows that a fraction is not rounded up to the minimum of 4.
    for (const char* bands : {"3.9", "0"})
    {
        SCOPED_TRACE(bands);
        EXPECT_FALSE(BuildBands(bands, 3));
        EXPECT_EQ(Error(), "C: You must have at least 4 bands");
    }
    ASSERT_TRUE(BuildBands("6", 6, R"(w="100" h="100")")) << Error();
    CircularBandsViewer& viewer = Viewer();
    // Uneven levels give the picture an irregular outline, so a swapped or mirrored band would
    // show. Their mean is 0.6.
    const float levels[6] = {0.9f, 0.4f, 0.7f, 0.2f, 0.6f, 0.8f};
    for (uint32_t i = 0; i < 6; ++i)
        viewer.GetParameterController(int32_t(i))->SetValue(true, levels[i]);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(viewer), "builder", "circular-bands"));
}
