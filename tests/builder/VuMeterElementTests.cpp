// The standalone VU meter ("vumeter") built from small documents over a level parameter: its
// fall to zero over "time-to-zero" (and at once below one tick), the smoothed level and the
// held, then falling peak marker, the bar with its moving edge and pictures of both looks.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/ImageStripWriter.h"
#include "jucecorvanelib/src/widgets/IVuMeter.h"
#include "jucecorvanelib/src/widgets/VuMeter.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class VuMeterElement : public Corvane::Test::BuilderTest
{
protected:
    // This program's tests share one private X server, started before the toolkit.
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    VuMeterElement() { mParams[0] = {"Level", {}, 0, 0.0f}; }
    VuMeter* BuildMeter(const std::string& inAttributes)
    {
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300">)"
                   R"(<smartcomponent title="Back" x="10" y="10" w="24" h="120" bg-color="FF15171C">)"
                   R"(<vumeter title="M" x="2" y="2" w="20" h="116" param="Level" bg-color="FF3FA36B" )" +
                   inAttributes + "/></smartcomponent></components></rootnode>"))
            return nullptr;
        return dynamic_cast<VuMeter*>(Find("M"));
    }
    // The engine's level: sent with a notification, or set quietly (as when the next block reports).
    void Send(VuMeter& ioMeter, float inValue, bool inNotify = true)
    {
        ioMeter.GetParameterControllerAtIndex(0)->SetValue(inNotify, inValue);
    }
};

} // namespace

TEST_F(VuMeterElement, ALevelFallsToZeroOverTimeToZero)
{
    VuMeter* meter = BuildMeter(R"(time-to-zero="400")");
    ASSERT_NE(meter, nullptr) << Error();
    EXPECT_EQ(meter->GetDecayTicks(), 10);
    EXPECT_TRUE(meter->IsTicking());
    ASSERT_EQ(IVuMeter::PpmPosition(1.0f), 1.0f);
    Send(*meter, 1.0f);
    EXPECT_NEAR(meter->GetLevel(), 0.9f, 1e-6f);
    Send(*meter, 0.0f, false);
    for (int tick = 1; tick <= 9; ++tick)
    {
        meter->Update(true);
        EXPECT_NEAR(meter->GetLevel(), 0.9f - 0.1f * float(tick), 1e-5f) << tick;
    }
    meter->Update(true);
    meter->Update(true);
    EXPECT_EQ(meter->GetLevel(), 0.0f);

    // Below one tick: up and straight back to zero on the same update.
    meter = BuildMeter(R"(time-to-zero="20")");
    ASSERT_NE(meter, nullptr) << Error();
    EXPECT_EQ(meter->GetDecayTicks(), 0);
    Send(*meter, 1.0f);
    EXPECT_EQ(meter->GetLevel(), 0.0f);
    // Without going back to zero the level is the value, and no timer runs.
    meter = BuildMeter(R"(go-back-to-zero="0")");
    ASSERT_NE(meter, nullptr) << Error();
    EXPECT_FALSE(meter->IsTicking());
    Send(*meter, 1.0f);
    EXPECT_EQ(meter->GetLevel(), 1.0f);
}

TEST_F(VuMeterElement, ThePeakHoldsThenFallsTowardTheLevel)
{
    // 200 ms of fall (5 ticks), 120 ms of hold (3 ticks).
    VuMeter* meter = BuildMeter(R"(show-peak="1" time-to-zero="200" time-show-peak="120" peak-cursor-size="4")");
    ASSERT_NE(meter, nullptr) << Error();
    Send(*meter, 1.0f);
    const float peak = meter->GetPeak();
    EXPECT_EQ(peak, 1.0f);
    // The smoothed level goes a fifth of the way down at each update, less its fall.
    Send(*meter, 0.0f);
    EXPECT_NEAR(meter->GetLevel(), 0.76f, 1e-5f);
    Send(*meter, 0.0f, false);
    std::vector<float> peaks;
    for (int tick = 0; tick < 12; ++tick)
    {
        meter->Update(true);
        peaks.push_back(meter->GetPeak());
    }
    // Held for the hold ticks, then lower at every tick until it is down at the level.
    EXPECT_EQ(peaks[0], peak);
    EXPECT_EQ(peaks[1], peak);
    EXPECT_LT(peaks[2], peak);
    for (size_t i = 2; i < peaks.size(); ++i)
        EXPECT_LE(peaks[i], peaks[i - 1]) << i;
    EXPECT_NEAR(meter->GetPeak(), meter->GetLevel(), 1e-4f);
}

TEST_F(VuMeterElement, TheBarWithItsEdgeAndThePeakCursorInPictures)
{
    VuMeter* meter = BuildMeter(R"(go-back-to-zero="0" edge-color="FFF2F4F8" edge-size="3")");
    ASSERT_NE(meter, nullptr) << Error();
    Send(*meter, 0.5f);
    const float level = IVuMeter::PpmPosition(0.5f);
    EXPECT_EQ(meter->BarArea(), juce::Rectangle<int>(0, 116 - int(level * 116.0f), 20, int(level * 116.0f)));
    const juce::Image bar = Corvane::Test::RenderComponent(*Find("Back"));
    // The edge on top of the bar, the bar's colour below it, nothing above.
    const int top = 2 + meter->BarArea().getY();
    EXPECT_EQ(bar.getPixelAt(12, top), juce::Colour(0xFFF2F4F8));
    EXPECT_EQ(bar.getPixelAt(12, top + 4), juce::Colour(0xFF3FA36B));
    EXPECT_EQ(bar.getPixelAt(12, top - 2), juce::Colour(0xFF15171C));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(bar, "builder", "vumeter-bar-edge"));
    // Transparent edge: none drawn.
    meter = BuildMeter(R"(go-back-to-zero="0" edge-size="3")");
    ASSERT_NE(meter, nullptr) << Error();
    Send(*meter, 0.5f);
    EXPECT_EQ(Corvane::Test::RenderComponent(*Find("Back")).getPixelAt(12, top), juce::Colour(0xFF3FA36B));

    // Horizontal, the peak cursor held above a lower level.
    if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300">)"
               R"(<smartcomponent title="Back" x="10" y="10" w="124" h="16" bg-color="FF15171C">)"
               R"(<vumeter title="M" x="2" y="2" w="120" h="12" param="Level" bg-color="FFE0A030" horizontal="1" show-peak="1" )"
               R"(time-to-zero="400" time-show-peak="400" peak-cursor-size="4"/></smartcomponent></components></rootnode>)"))
        FAIL() << Error();
    meter = dynamic_cast<VuMeter*>(Find("M"));
    ASSERT_NE(meter, nullptr);
    Send(*meter, 1.0f);
    Send(*meter, 0.0f);
    for (int tick = 0; tick < 4; ++tick)
        meter->Update(true);
    EXPECT_GT(meter->GetPeak(), meter->GetLevel());
    const juce::Image peak = Corvane::Test::RenderComponent(*Find("Back"));
    // A 4-pixel cursor in the bar's colour at the held full scale, dark between it and the bar.
    EXPECT_EQ(peak.getPixelAt(2 + 117, 8), juce::Colour(0xFFE0A030));
    EXPECT_EQ(peak.getPixelAt(2 + 112, 8), juce::Colour(0xFF15171C));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(peak, "builder", "vumeter-peak"));
}

TEST_F(VuMeterElement, AStripFileGivesOneImageALevelStepAndItsLastAsThePeak)
{
    // Three frames of a 20 x 116 meter: dark, amber, red.
    std::vector<std::string> frames;
    for (const juce::Colour colour : {juce::Colour(0xFF202020), juce::Colour(0xFFE0A030), juce::Colour(0xFFD03030)})
    {
        juce::Image frame(juce::Image::ARGB, 20, 116, true);
        frame.clear(frame.getBounds(), colour);
        const juce::File file(Write("frame" + std::to_string(frames.size() + 1) + ".png", ""));
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(frame, out));
        out.flush();
        frames.push_back(file.getFullPathName().toStdString());
    }
    std::string error;
    ASSERT_TRUE(WriteImageStrip(mFolder + "/meter.astr", frames, error)) << error;
    VuMeter* meter = BuildMeter(R"(fg-image="meter.astr" image-nb="3" go-back-to-zero="0" show-peak="1")");
    ASSERT_NE(meter, nullptr) << Error();
    // No "peak-image": the strip's last image, one picture, so no peak steps.
    EXPECT_EQ(meter->GetImageAttribute("peak-image").getPixelAt(5, 5), juce::Colour(0xFFD03030));
    Send(*meter, 1.0f);
    EXPECT_EQ(meter->GetImageIndex(), 3);
    EXPECT_EQ(Corvane::Test::RenderComponent(*meter).getPixelAt(10, 10), juce::Colour(0xFFD03030));
}

TEST_F(VuMeterElement, AMissingImageFailsTheElement)
{
    EXPECT_FALSE(BuildMeter(R"(fg-image="none.png")"));
    EXPECT_NE(Error().find("Can't find image none.png for vumeter M"), std::string::npos) << Error();
    EXPECT_FALSE(BuildMeter(R"(fg-image="none.png" image-nb="8")"));
    EXPECT_NE(Error().find("Can't find image strip none.png for vumeter M"), std::string::npos) << Error();
}

// With "use-param-mapping" the level is the parameter's plain value over the width of its range,
// its curve read from the far end when the record is reversed and taken unscaled when direct.
TEST_F(VuMeterElement, TheParameterMappingGivesThePlainValueOverTheRange)
{
    struct Case
    {
        const char* mWhat;
        float mMin, mMax;
        bool mReversed, mDirect;
        float mValue, mLevel;
    };
    const Case cases[] = {
        {"from zero", 0.0f, 2.0f, false, false, 0.25f, 0.25f},
        {"centred range", -10.0f, 10.0f, false, false, 0.75f, 0.25f},
        {"reversed", -10.0f, 10.0f, true, false, 0.25f, 0.25f},
        {"reversed, from zero", 0.0f, 4.0f, true, false, 0.25f, 0.75f},
        {"direct", -10.0f, 10.0f, false, true, 0.75f, 0.75f / 20.0f},
        {"direct and reversed", 0.0f, 2.0f, true, true, 0.25f, 0.75f / 2.0f},
        {"clamped above", 0.0f, 2.0f, false, false, 1.5f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        mParams[0].mMin = c.mMin;
        mParams[0].mMax = c.mMax;
        mParams[0].mReversed = c.mReversed;
        mParams[0].mDirect = c.mDirect;
        VuMeter* meter = BuildMeter(R"(use-param-mapping="1" go-back-to-zero="0")");
        ASSERT_NE(meter, nullptr) << Error();
        Send(*meter, c.mValue);
        EXPECT_NEAR(meter->GetLevel(), c.mLevel, 1e-6f);
    }
}
