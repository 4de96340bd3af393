// The OpenGL knob as the builder creates it: where its pointer and value bands lie for a value,
// bipolar, discrete and reversed, its colours while MIDI learn shows it, and its picture.

#include "jucecorvanelib/src/widgets/OpenGLSlider.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// Multiplying by it turns degrees into radians; the checks divide the knob's radians by it to
// compare in degrees.
constexpr float kDegree = 3.14159265358979f / 180.0f;

class OpenGLKnobs : public Corvane::Test::BuilderTest
{
protected:
    // Level has no value names and serves as the continuous parameter. Mode has five, so its steps
    // are 0.25 apart and 0.75 is the fourth, "D".
    OpenGLKnobs()
    {
        mParams[0] = {"Level", {}, 0, 0.0f, {}};
        mParams[1] = {"Mode", {"A", "B", "C", "D", "E"}, 0, 0.0f, {}};
    }
    // Each call builds a new document, so finish with the returned knob before calling again. The
    // cast is to a reference and throws if the element is no OpenGLSlider.
    OpenGLSlider& Knob(const std::string& inAttributes, const std::string& inParam = "Level")
    {
        EXPECT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><opengl_knob title="K" x="0" y="0" w="64" h="64" )"
                          R"(disc_col="FF46FFC6" param=")" + inParam + R"(" )" + inAttributes + "/></components></gui>"))
            << Error();
        return dynamic_cast<OpenGLSlider&>(*Find("K"));
    }
};

} // namespace

TEST_F(OpenGLKnobs, PointerAndBandsFollowTheValue)
{
    struct Case
    {
        const char* mWhat;
        const char* mAttributes;
        const char* mParam;
        float mValue;
        float mPosition;
        float mPointerStart;   // degrees
        size_t mBands;         // value band sectors
    };
    // The track starts at 120 degrees and spans 300, and the pointer is 7.2 wide and stays inside
    // it, so it starts at 120 + position * (300 - 7.2). Position 1 gives 412.8, 0.5 gives 266.4
    // (its centre at 270, the top), and 0.8 gives 354.24. Reversed, the value 0.2 lies at position
    // 0.8.
    for (const Case& c : {Case{"at 0", "", "Level", 0.0f, 0.0f, 120.0f, 2},
                          Case{"at 1", "", "Level", 1.0f, 1.0f, 412.8f, 2},
                          Case{"bipolar in the middle", R"(bipolar="1")", "Level", 0.5f, 0.5f, 266.4f, 0},
                          Case{"bipolar above", R"(bipolar="1")", "Level", 0.8f, 0.8f, 120.0f + 240.0f - 0.8f * 7.2f, 2},
                          Case{"reversed", R"(style-reverse="1")", "Level", 0.2f, 0.8f, 120.0f + 240.0f - 0.8f * 7.2f, 2},
                          Case{"discrete", "", "Mode", 0.75f, 0.75f, 120.0f + 225.0f - 0.75f * 7.2f, 2}})
    {
        SCOPED_TRACE(c.mWhat);
        OpenGLSlider& knob = Knob(c.mAttributes, c.mParam);
        knob.GetParameterController(-1)->SetValue(true, c.mValue);
        EXPECT_NEAR(knob.GetPosition(), c.mPosition, 1e-5f);
        const auto sectors = knob.Sectors();
        const bool bipolar = knob.IsBipolar();
        // Track, gap, two end dots, the bands, the centre dot of a bipolar knob, the pointer.
        ASSERT_EQ(sectors.size(), 4 + c.mBands + (bipolar ? 1 : 0) + 1);
        // The pointer comes last, whatever the number of bands. The count asserted above also
        // makes the indices 4 and 5 below valid when there are bands.
        const auto& pointer = sectors.back();
        EXPECT_NEAR(pointer.mStart / kDegree, c.mPointerStart, 0.01f);
        EXPECT_NEAR((pointer.mEnd - pointer.mStart) / kDegree, 7.2f, 0.01f);
        if (c.mBands > 0)
        {
            // A unipolar band begins at the track's start. A bipolar one lies between 270 and the
            // value's angle and begins at the smaller: for 0.8 that angle is 354.24 + 5.76 = 360,
            // so the band begins at 270.
            const float from = bipolar ? std::min(270.0f, pointer.mStart / kDegree + c.mPosition * 7.2f) : 120.0f;
            EXPECT_NEAR(sectors[4].mStart / kDegree, from, 0.01f);
            EXPECT_EQ(sectors[5].mInner, juce::Colour(0xFF46FFC6));
        }
    }
}

// The bipolar knob is set to 0.3, below the middle, so its picture covers the side that no row of
// the table above reaches.
TEST_F(OpenGLKnobs, ItsPicture)
{
    OpenGLSlider& unipolar = Knob("");
    unipolar.GetParameterController(-1)->SetValue(true, 0.7f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(unipolar), "builder", "opengl-knob"));
    OpenGLSlider& bipolar = Knob(R"(bipolar="1")");
    bipolar.GetParameterController(-1)->SetValue(true, 0.3f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(bipolar), "builder", "opengl-knob-bipolar"));
}
