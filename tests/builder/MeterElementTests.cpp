// The meters the builder creates: the processor-load meter's percentage; the level meters' scale,
// attributes, ballistics, peak marker, colour zones and image steps, and their pictures; the clip
// light and the peak readout beside them.
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/CpuMeter.h"
#include "jucecorvanelib/src/widgets/VuMeterClip.h"
#include "jucecorvanelib/src/widgets/VuMeterPeakDisplay.h"
#include "jucecorvanelib/src/widgets/VuMeterViews.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Fixture for the meter tests. A test builds its elements from XML with BuildElement, fetches them
// by title with Meter, and feeds them values straight through their parameter controllers.
// Animated meters are then advanced by calling Step, and the hold timers of the clip light and the
// peak readout are mostly fired by calling timerCallback, so that ticks are counted exactly and no
// test has to sit through a hold of seconds.
class MeterElements : public Corvane::Test::BuilderTest
{
protected:
    MeterElements()
    {
        // The elements refer to parameters by these titles, and the tests by these indices, so
        // both have to be in place before a build. The order of the four Clip Mode names matters
        // too: the tests send the position in this list, and step 1, Hold, is the one that never
        // resets by itself.
        mParams[0] = {"Load", {}, 0, 0.0f};
        mParams[1] = {"Clip Mode", {"Fast", "Hold", "Medium", "Slow"}, 1, 0.0f};
    }
    // One element in a view of 400 x 300; the builder's answer.
    bool BuildElement(const std::string& inElement, const std::string& inStyles = {})
    {
        // The styles come in a section ahead of the components so that an element can name one
        // with predefined-style. Without styles the section is simply empty.
        return Build("<gui><predefined-styles>" + inStyles +
                     R"(</predefined-styles><components x="0" y="0" w="PW" h="PH">)" + inElement +
                     "</components></gui>");
    }
    // Finds an element by title and checks its type in one go. It throws for a missing title or a
    // wrong type, because gtest's ASSERT macros only work in functions returning void, and the
    // exception fails the test instead of letting it go on with a null pointer.
    template <class T>
    T& Meter(const std::string& inName = "M")
    {
        auto* meter = dynamic_cast<T*>(Find(inName));
        if (meter == nullptr)
            throw std::runtime_error("no meter " + inName);
        return *meter;
    }
    // Delivers a value but does not advance time: an animated meter moves towards it only on the
    // following Step, while one without animation shows it at once.
    void Send(IVuMeter& ioMeter, float inValue) { ioMeter.GetParameterController(-1)->SetValue(true, inValue); }
    // The level and the reset mode (a step of four) of a clip light, as the controller sends them.
    void SendLevel(VuMeterClip& ioClip, float inValue)
    {
        // Controller 0 is the level and controller 1 the reset mode, for a clip light that
        // declares its Peak parameter first and its Reset Mode second, as kClipLight does.
        ioClip.GetParameterControllerAtIndex(0)->SetValue(true, inValue);
    }
    void SendMode(VuMeterClip& ioClip, int inStep)
    {
        // Four steps span 0 to 1, so step 2 is sent as 2/3, about 0.667. The cast comes before the
        // division; in integers steps 1 and 2 would both become 0.
        ioClip.GetParameterControllerAtIndex(1)->SetValue(true, float(inStep) / 3.0f);
    }
    // A picture of the size in one colour, in the test's folder.
    void WritePicture(const std::string& inName, juce::Colour inColour, int inWidth, int inHeight)
    {
        juce::Image image(juce::Image::ARGB, inWidth, inHeight, true);
        image.clear(image.getBounds(), inColour);
        const juce::File file(Write(inName, ""));
        // A JUCE FileOutputStream continues at the end of an existing file, so the file goes first
        // and the PNG becomes its whole content.
        file.deleteFile();
        juce::FileOutputStream out(file);
        // A failed assertion here leaves only this helper; the calling test runs on and then fails
        // at its build or its checks.
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
};

TEST_F(MeterElements, CpuMeterShowsWholePercentages)
{
    ASSERT_TRUE(BuildElement(R"(<cpumeter title="Cpu" x="0" y="0" w="40" h="20" param="Load"/>)"))
        << mBuilder->GetLastError();
    auto& meter = Meter<CpuMeter>("Cpu");
    // Before the first value the meter reports -1, which no real load can produce, so a first
    // value of 0 still counts as a change.
    EXPECT_EQ(meter.GetShownPercent(), -1);
    // Percentages are cut, not rounded: 0.999 is 99.9 and shows "99%", so "100%" appears only at
    // full load. 0.3799 also stays at 37.
    const struct
    {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0%"}, {0.999f, "99%"}, {1.0f, "100%"}, {0.372f, "37%"}, {0.3799f, "37%"}};
    for (const auto& c : cases)
    {
        meter.GetParameterController(-1)->SetValue(true, c.value);
        EXPECT_EQ(meter.GetText(), c.text) << c.value;
    }
    EXPECT_EQ(meter.GetShownPercent(), 37);
}

// The scale is piecewise linear in decibels. 0 dB is position 1, -20 dB (amplitude 0.1) is 0.5,
// -30 dB is 0.3, -40 dB is 0.15, -60 dB is 0.05, and from -70 dB down it is 0. Above full scale
// the top slope of 0.025 per dB goes on without a limit: amplitude 2 is +6.02 dB, so 1 + 6.02 *
// 0.025 = 1.1505. Amplitude 0 has no finite decibel value and must still give 0.
TEST(LevelMeterScale, PeakProgrammeScale)
{
    const struct
    {
        float amplitude;
        float position;
    } cases[] = {{1.0f, 1.0f},   {2.0f, 1.1505f}, {0.1f, 0.5f}, {0.0316227766f, 0.3f}, {0.01f, 0.15f},
                 {0.001f, 0.05f}, {0.00031622776f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(IVuMeter::PpmPosition(c.amplitude), c.position, 1e-4) << c.amplitude;
}

// Covers where a meter's settings come from: built-in defaults (M), a style partly overridden by
// the element (Z), and a style with one attribute added (S). Times in milliseconds become whole
// ticks of 40 ms, so 400 is 10 ticks, 200 is 5, 80 is 2 and 30 is 0. Zone thresholds are given in
// dB but stored as positions on the meter's scale.
TEST_F(MeterElements, SoftMeterAttributesAndZones)
{
    ASSERT_TRUE(BuildElement(R"(<softvumeter title="M" x="0" y="0" w="20" h="100" param="Load"/>
        <softvumeter title="Z" x="0" y="0" w="20" h="100" param="Load" release-time="30" predefined-style="Zones">
        <optionalcolor color="#00ff00" threshold="-20"/></softvumeter>
        <softvumeter title="S" x="0" y="0" w="20" h="100" param="Load" predefined-style="Zones" glow="0.1"/>)",
                             R"(<predefined-style title="Zones" peak-hold-time="80" peak-cursor-size="2" peak-release-time="200">
        <optionalcolor color="#ffff00" threshold="-30"/><optionalcolor color="#ff8000" threshold="0"
        gradient-color="#ff0000"/><optionalclippingcolor color="#ff0000"/></predefined-style>)"))
        << mBuilder->GetLastError();
    auto& plain = Meter<SoftVuMeter>("M");
    EXPECT_EQ(plain.mBacklight, 0.0f);
    EXPECT_EQ(plain.mGlow, 0.0f);
    EXPECT_FLOAT_EQ(plain.mGlowAlpha, 0.2f);
    EXPECT_EQ(plain.mSeparationThickness, 1.0f);
    EXPECT_EQ(plain.GetReleaseTicks(), 10);
    EXPECT_EQ(plain.GetPeakReleaseTicks(), 10);
    EXPECT_EQ(plain.GetPeakHoldTicks(), 10);
    // Without a cursor size there is no peak marker.
    EXPECT_FALSE(plain.GetShowPeak());
    EXPECT_TRUE(plain.GetZones().empty());
    EXPECT_FALSE(plain.GetClipping().has_value());
    EXPECT_TRUE(plain.IsVertical());
    EXPECT_DOUBLE_EQ(double(plain.DbToPosition(0.0f)), 1.0);
    // One dB above full scale lies at 1 + 0.025, so callers must expect positions greater than 1.
    EXPECT_NEAR(plain.DbToPosition(1.0f), 1.025f, 1e-6);

    // The element's own zones replace its style's; under 40 ms there is no fall.
    auto& own = Meter<SoftVuMeter>("Z");
    // One zone, not three: the element's list replaces the style's two instead of being added to
    // them. Its -20 dB is stored as 0.5. The marker checked below still comes from the style's
    // peak-cursor-size, so only the zones are replaced.
    ASSERT_EQ(own.GetZones().size(), 1u);
    EXPECT_NEAR(own.GetZones()[0].mThreshold, 0.5f, 1e-5);
    EXPECT_EQ(own.GetReleaseTicks(), 0);
    EXPECT_TRUE(own.GetShowPeak());

    auto& styled = Meter<SoftVuMeter>("S");
    ASSERT_EQ(styled.GetZones().size(), 2u);
    EXPECT_NEAR(styled.GetZones()[0].mThreshold, 0.3f, 1e-5);
    EXPECT_EQ(styled.GetZones()[1].mGradientColour, juce::Colour(0xffff0000));
    ASSERT_TRUE(styled.GetClipping().has_value());
    // The style gives its clipping colour no threshold, and the default lands at 1.025, the
    // position of +1 dB.
    EXPECT_NEAR(styled.GetClipping()->mThreshold, 1.025f, 1e-5);
    EXPECT_FLOAT_EQ(styled.mGlow, 0.1f);
    EXPECT_EQ(styled.GetPeakHoldTicks(), 2);
    EXPECT_EQ(styled.GetPeakReleaseTicks(), 5);

    // The threshold slots move a zone; an index outside the zones does nothing.
    const auto slot = [&](const char* inName, double inValue, int inIndex) {
        // The any_cast needs exactly this function type; a slot registered with another signature
        // throws bad_any_cast here.
        boost::any_cast<std::function<void(double, int)>>(styled.FindSlot(inName)->value)(inValue, inIndex);
    };
    // The first slot takes decibels and the second an amplitude, and both end as positions: -20 dB
    // becomes 0.5, while amplitude 0.01 is -40 dB and becomes 0.15. The meter has two zones, so
    // index 2 is just past the end and must change neither.
    slot("SetOptionalColorThresholdDB", -20.0, 1);
    slot("SetOptionalColorThreshold", 0.01, 0);
    slot("SetOptionalColorThreshold", 1.0, 2);
    EXPECT_NEAR(styled.GetZones()[1].mThreshold, 0.5f, 1e-5);
    EXPECT_NEAR(styled.GetZones()[0].mThreshold, 0.15f, 1e-5);
}

TEST_F(MeterElements, Refusals)
{
    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {R"(<softvumeter title="M" param="Load" vu-mapping="rms"/>)",
         "vu-mappingargument for component Mis not a valid vu-meter mapping."},
        {R"(<softvumeter title="M" param="Load"><optionalcolor threshold="-3"/></softvumeter>)",
         "Attribute (color) required not defined"},
        {R"(<imagevumeter title="M" param="Load" fg-image="none.png"/>)", "Can't find image none.png for vumeter M"},
        {R"(<imagevumeter title="M" param="Load" fg-image="none.png" image-nb="4"/>)",
         "Can't find image strip none.png for vumeter M"},
    };
    // The message is searched for as a part of the error, so text around it does not matter. The
    // last two cases differ only in image-nb, which turns the complaint about an image into one
    // about an image strip.
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildElement(c.element)) << c.element;
        EXPECT_NE(Error().find(c.error), std::string::npos) << c.element << "\n" << Error();
    }
}

// With vu-mapping="param" the sent value is the position itself, so the expected numbers follow
// from the tick counts alone, without the decibel scale.
TEST_F(MeterElements, BallisticsAndPeakMarker)
{
    ASSERT_TRUE(BuildElement(R"(<softvumeter title="M" x="0" y="0" w="20" h="100" param="Load" vu-mapping="param"
        peak-hold-time="80" peak-release-time="200" peak-cursor-size="2"/>
        <softvumeter title="Inf" x="0" y="0" w="20" h="100" param="Load" vu-mapping="param" peak-hold-time="40"
        peak-cursor-size="2" infinite-peak="true"/>
        <softvumeter title="Now" x="0" y="0" w="20" h="100" param="Load" release-time="0"/>)"))
        << mBuilder->GetLastError();
    auto& meter = Meter<SoftVuMeter>();
    ASSERT_TRUE(meter.IsAnimated());
    Send(meter, 1.0f);
    // Rises are immediate: a single tick takes both the level and the marker from the bottom to
    // full scale. Only falls are spread over ticks.
    meter.Step();
    EXPECT_EQ(meter.GetCurrentLevel(), 1.0f);
    EXPECT_EQ(meter.GetPeakLevel(), 1.0f);
    // The level falls a tenth per tick (400 ms); the peak holds two ticks, then falls a fifth.
    Send(meter, 0.0f);
    std::vector<std::pair<float, float>> steps;
    for (int i = 0; i < 4; ++i)
    {
        meter.Step();
        steps.emplace_back(meter.GetCurrentLevel(), meter.GetPeakLevel());
    }
    // Each pair is level and marker after one tick. The level loses 0.1 each time. The marker
    // stands still for its 2 hold ticks, then loses 1/5 per tick, since 200 ms is 5 ticks: 1.0,
    // 1.0, 0.8, 0.6. On the fourth tick the two meet.
    const std::vector<std::pair<float, float>> expected = {{0.9f, 1.0f}, {0.8f, 1.0f}, {0.7f, 0.8f}, {0.6f, 0.6f}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(steps[i].first, expected[i].first, 1e-5) << i;
        EXPECT_NEAR(steps[i].second, expected[i].second, 1e-5) << i;
    }
    // A level at or above the marker resets it.
    Send(meter, 0.7f);
    meter.Step();
    // Had the marker gone on falling it would now be at 0.4; the level of 0.7 is above its 0.6, so
    // it is lifted to the level instead.
    EXPECT_NEAR(meter.GetPeakLevel(), 0.7f, 1e-6);

    auto& infinite = Meter<SoftVuMeter>("Inf");
    for (float value : {0.5f, 0.8f, 0.2f})
    {
        Send(infinite, value);
        // Thirty ticks are far more than needed: the fall from 0.8 to 0.2 takes 6 and the marker's
        // hold is a single one. A marker still at 0.8 afterwards can therefore only come from
        // infinite-peak.
        for (int i = 0; i < 30; ++i)
            infinite.Step();
    }
    EXPECT_FLOAT_EQ(infinite.GetPeakLevel(), 0.8f);
    EXPECT_FLOAT_EQ(infinite.GetCurrentLevel(), 0.2f);

    // Without fall or marker no timer runs and each value shows at once, on the meter's scale.
    auto& immediate = Meter<SoftVuMeter>("Now");
    EXPECT_FALSE(immediate.IsAnimated());
    Send(immediate, 0.1f);
    // No Step precedes this check. The element has no vu-mapping, so the amplitude 0.1, or -20 dB,
    // appears at position 0.5.
    EXPECT_NEAR(immediate.GetCurrentLevel(), 0.5f, 1e-5);
}

TEST_F(MeterElements, ImageMeterSteps)
{
    // The pictures have to exist before the build, because a missing image makes the builder
    // refuse the element. A strip is written as numbered files, steps1.png to steps10.png, and
    // named in the XML without the number.
    WritePicture("meter.png", juce::Colours::green, 10, 50);
    for (int i = 1; i <= 10; ++i)
        WritePicture("steps" + std::to_string(i) + ".png", juce::Colours::green, 10, 50);
    // A peak strip of four images, 10, 20, 30 and 40 pixels high.
    for (int i = 1; i <= 4; ++i)
        WritePicture("peak" + std::to_string(i) + ".png", juce::Colours::red, 10, 10 * i);
    ASSERT_TRUE(BuildElement(R"(<imagevumeter title="M" x="0" y="0" w="10" h="50" param="Load" vu-mapping="param"
        fg-image="meter.png" image-nb="1" release-time="0"/>
        <imagevumeter title="S" x="0" y="0" w="10" h="50" param="Load" vu-mapping="param" fg-image="steps.png"
        image-nb="10" release-time="0"/>
        <imagevumeter title="P" x="0" y="0" w="10" h="50" param="Load" vu-mapping="param" fg-image="meter.png"
        image-nb="4" peak-image="peak.png" peak-image-overlap="2"/>)"))
        << mBuilder->GetLastError();
    // One image: it is its own peak image, and the marker needs no cursor size.
    auto& single = Meter<ImageVuMeter>("M");
    EXPECT_EQ(single.GetImageIndex(), 1);
    EXPECT_EQ(single.GetPeakImageIndex(), -1);
    EXPECT_TRUE(single.GetShowPeak());
    EXPECT_TRUE(single.GetPeakImages().empty());

    auto& steps = Meter<ImageVuMeter>("S");
    // Image numbers start at 1. With ten images 0.55 lies in the sixth tenth and selects image 6,
    // and full scale selects the last image, 10, not one beyond it.
    for (const auto& [value, index] : std::vector<std::pair<float, int32_t>>{{0.05f, 1}, {0.55f, 6}, {1.0f, 10}})
    {
        Send(steps, value);
        steps.Step();
        EXPECT_EQ(steps.GetImageIndex(), index) << value;
    }

    // Entries from the start of the meter to its end: 2, 1, 0, each overlapping the next by 2.
    const auto& peaks = Meter<ImageVuMeter>("P").GetPeakImages();
    ASSERT_EQ(peaks.size(), 3u);
    // Entry 2 is 30 pixels long, entry 1 is 20 and entry 0 is 10. The first two give up 2 pixels
    // of overlap each, so the sum is 28 + 18 + 10 = 56. The starts are then 0, 28/56 = 0.5 and
    // 46/56, about 0.82, and the last entry's 10/56 ends exactly at 1. The 40-pixel picture does
    // not enter into these lengths.
    const float sum = 30.0f - 2.0f + 20.0f - 2.0f + 10.0f;
    EXPECT_FLOAT_EQ(peaks[2].mStart, 0.0f);
    EXPECT_FLOAT_EQ(peaks[1].mStart, 28.0f / sum);
    EXPECT_FLOAT_EQ(peaks[0].mStart, 46.0f / sum);
    EXPECT_FLOAT_EQ(peaks[0].mSize, 10.0f / sum);
}

// These meters use the decibel scale. B's 0.25 is about -12 dB, position 0.7. C's 0.6 is about
// -4.4 dB, position 0.89: past its -12 dB zone but short of its clipping colour at 0 dB, which D
// reaches exactly.
TEST_F(MeterElements, SoftMeterPictures)
{
    ASSERT_TRUE(BuildElement(R"(<smartcomponent title="Back" x="0" y="0" w="PW" h="PH" bg-color="#101214"/>
        <softvumeter title="A" x="20" y="20" w="24" h="200" param="Load" bg-color="#2a2e34" fg-color="#30c050"
        peak-cursor-size="4" separation-thickness="2"><optionalcolor color="#e0d040" threshold="-12"/>
        <optionalcolor color="#e05030" threshold="-3"/></softvumeter>
        <softvumeter title="B" x="70" y="20" w="24" h="200" param="Load" bg-color="#2a2e34" fg-color="#3080e0"
        backlight="1.5" glow="0.2" glow-alpha="0.6" rounded-corners-size="6"/>
        <softvumeter title="C" x="120" y="40" w="240" h="20" param="Load" horizontal="true" bg-color="#2a2e34"
        fg-color="#30c050"><optionalcolor color="#e0d040" threshold="-12" gradient-color="#e05030"/>
        <optionalclippingcolor color="#ff2020" threshold="0"/></softvumeter>
        <softvumeter title="D" x="120" y="90" w="240" h="20" param="Load" horizontal="true" bg-color="#2a2e34"
        fg-color="#30c050"><optionalcolor color="#e0d040" threshold="-12"/>
        <optionalclippingcolor color="#ff2020" threshold="0"/></softvumeter>)"))
        << mBuilder->GetLastError();
    // Amplitudes: A fell from full scale for two ticks, its marker held at the top; C below the
    // clipping threshold, D at it.
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, float>>{{"A", 1.0f}, {"B", 0.25f}, {"C", 0.6f}, {"D", 1.0f}})
    {
        Send(Meter<SoftVuMeter>(name), value);
        Meter<SoftVuMeter>(name).Step();
    }
    auto& a = Meter<SoftVuMeter>("A");
    Send(a, 0.5f);
    a.Step();
    a.Step();
    // Amplitude 0.5 is -6.02 dB, position 0.849. The first tick falls to 0.9, and the second stops
    // at the target instead of going on to 0.8. The marker has a default hold of 10 ticks, so it
    // is still at the top.
    EXPECT_NEAR(a.GetCurrentLevel(), 0.849f, 1e-3);
    EXPECT_EQ(a.GetPeakLevel(), 1.0f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "builder", "soft_vu_meters"));
}

// A clip light bound to the level "Load" and the reset mode "Clip Mode".
constexpr const char* kClipLight = R"(<vumeterclip title="C" x="0" y="0" w="20" h="20" bg-color="#802020">
    <multiple_params title="Peak" param="Load"/><multiple_params title="Reset Mode" param="Clip Mode"/>
    </vumeterclip>)";

TEST_F(MeterElements, ClipLightGoesOnAtFullScaleAndOutAfterTheHoldTimeOfItsResetMode)
{
    ASSERT_TRUE(BuildElement(kClipLight)) << mBuilder->GetLastError();
    auto& clip = Meter<VuMeterClip>("C");
    EXPECT_EQ(clip.GetPeakParam(), 0);
    EXPECT_EQ(clip.GetResetModeParam(), 1);
    EXPECT_FALSE(clip.IsAutoReset());

    // These two values bracket the threshold: the light needs a little less than exactly 1.0, and
    // 0.998 is still too low.
    SendLevel(clip, 0.998f);
    EXPECT_FALSE(clip.IsClipped());
    SendLevel(clip, 0.999f);
    EXPECT_TRUE(clip.IsClipped());
    EXPECT_TRUE(clip.GetToggleState());

    // Step 1 holds the light until it is reset by hand.
    SendMode(clip, 1);
    SendLevel(clip, 0.2f);
    EXPECT_FALSE(clip.IsAutoReset());
    EXPECT_FALSE(clip.isTimerRunning());
    EXPECT_TRUE(clip.IsClipped());

    // The hold time counts from the first level below a clip; a level at full scale again stops it.
    const struct
    {
        int step;
        int holdMs;
    } modes[] = {{3, 3000}, {2, 1500}, {0, 200}};
    // Each round lights the clip, lets the level drop and fires the timer by hand. Step 0 is last
    // on purpose of the wait after the loop: the mode stays set, so the real timer there needs
    // only 200 ms.
    for (const auto& mode : modes)
    {
        SendMode(clip, mode.step);
        EXPECT_TRUE(clip.IsAutoReset()) << mode.step;
        EXPECT_EQ(clip.GetHoldTimeMs(), mode.holdMs);
        SendLevel(clip, 1.0f);
        EXPECT_FALSE(clip.isTimerRunning()) << mode.step;
        SendLevel(clip, 0.5f);
        ASSERT_TRUE(clip.isTimerRunning()) << mode.step;
        EXPECT_EQ(clip.getTimerInterval(), mode.holdMs);
        SendLevel(clip, 0.4f);
        // A further level below a clip, while the light is already waiting, must leave the wait
        // and its interval as they are.
        EXPECT_EQ(clip.getTimerInterval(), mode.holdMs);
        EXPECT_TRUE(clip.IsClipped()) << mode.step;
        clip.timerCallback();
        EXPECT_FALSE(clip.IsClipped()) << mode.step;
        EXPECT_FALSE(clip.GetToggleState());
        EXPECT_FALSE(clip.isTimerRunning());
    }

    // The message loop's timer puts it out by itself.
    SendLevel(clip, 1.0f);
    SendLevel(clip, 0.0f);
    EXPECT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return !clip.IsClipped(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(clip.GetToggleState());
}

// The reset mode is Hold throughout, so no timer can put the light out and only the click or the
// slot can have done it. Both the clipped flag and the toggle state are checked, because a click
// on a button could flip the one without the other.
TEST_F(MeterElements, ClipLightGoesOutOnAClickAndOnTheResetSlot)
{
    // Calls Build directly because the signal connection needs an actions section, which
    // BuildElement does not write. The light covers x 0 to 20 and the Reset button x 40 to 60, so
    // the clicks at 10 and 50 hit their centres.
    ASSERT_TRUE(Build(std::string(R"(<gui><components x="0" y="0" w="PW" h="PH">)") + kClipLight +
                      R"(<button title="Reset" x="40" y="0" w="20" h="20" bg-color="#404040"/></components><actions>
        <connect signal="MouseDownVoid" src="Reset" slot="ResetClip" dest="C"/></actions></gui>)"))
        << mBuilder->GetLastError();
    auto& clip = Meter<VuMeterClip>("C");
    SendMode(clip, 1);

    // A click darkens it and its release does not light it again.
    SendLevel(clip, 1.0f);
    SendLevel(clip, 0.0f);
    Corvane::Test::MouseClick(*mView, {10.0f, 10.0f});
    EXPECT_FALSE(clip.IsClipped());
    EXPECT_FALSE(clip.GetToggleState());
    // A click on a dark light leaves it dark.
    Corvane::Test::MouseClick(*mView, {10.0f, 10.0f});
    EXPECT_FALSE(clip.GetToggleState());

    // Through the slot, from another widget's press.
    SendLevel(clip, 1.0f);
    ASSERT_TRUE(clip.GetToggleState());
    Corvane::Test::MouseClick(*mView, {50.0f, 10.0f});
    EXPECT_FALSE(clip.IsClipped());
    EXPECT_FALSE(clip.GetToggleState());
}

// A round light of the colour, with a glow around it up to the image's edge.
juce::Image ClipLightImage(juce::Colour inColour, bool inGlow)
{
    // The image starts transparent, and the glow goes in first so that the light covers its
    // middle. The gradient is radial with a radius of 24, so its alpha reaches 0 right at the
    // image's edge. The light is 24 pixels wide with 12 on each side, a margin of 12/48 = 0.25,
    // the value given as glow-margin-vertical in the picture test.
    juce::Image image(juce::Image::ARGB, 48, 48, true);
    juce::Graphics g(image);
    if (inGlow)
    {
        g.setGradientFill(juce::ColourGradient(inColour.withAlpha(0.7f), 24.0f, 24.0f, inColour.withAlpha(0.0f),
                                               24.0f, 0.0f, true));
        g.fillEllipse(0.0f, 0.0f, 48.0f, 48.0f);
    }
    g.setColour(inColour);
    g.fillEllipse(12.0f, 12.0f, 24.0f, 24.0f);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawEllipse(12.0f, 12.0f, 24.0f, 24.0f, 1.5f);
    return image;
}

TEST_F(MeterElements, ClipLightAndPeakReadoutPictures)
{
    for (const auto& [name, image] : {std::pair{"clip-on.png", ClipLightImage(juce::Colour(0xffff3020), true)},
                                      std::pair{"clip-off.png", ClipLightImage(juce::Colour(0xff4a1810), false)}})
    {
        const juce::File file(Write(name, ""));
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    // Two meters with their lights and readouts: the left one clipped, the right one below full
    // scale; a third light narrowed by its glow margin.
    ASSERT_TRUE(BuildElement(R"(<smartcomponent title="Back" x="0" y="0" w="PW" h="PH" bg-color="#101214"/>
        <softvumeter title="A" x="20" y="70" w="24" h="200" param="Load" bg-color="#2a2e34" fg-color="#30c050"
        release-time="0"><optionalcolor color="#e0d040" threshold="-12"/><optionalcolor color="#e05030"
        threshold="-3"/></softvumeter>
        <softvumeter title="B" x="100" y="70" w="24" h="200" param="Load" bg-color="#2a2e34" fg-color="#30c050"
        release-time="0"><optionalcolor color="#e0d040" threshold="-12"/><optionalcolor color="#e05030"
        threshold="-3"/></softvumeter>
        <vumeterclip title="CA" x="8" y="16" w="48" h="48" img-on="clip-on.png" img-off="clip-off.png">
        <multiple_params title="Peak" param="Load"/></vumeterclip>
        <vumeterclip title="CB" x="88" y="16" w="48" h="48" img-on="clip-on.png" img-off="clip-off.png">
        <multiple_params title="Peak" param="Load"/></vumeterclip>
        <vumeterclip title="CM" x="168" y="16" w="96" h="48" img-on="clip-on.png" img-off="clip-off.png"
        glow-margin-vertical="0.25"><multiple_params title="Peak" param="Load"/></vumeterclip>
        <vumeterpeak title="PA" x="0" y="276" w="64" h="20" param="Load" text-color="#e0e0e0" fontsize="11"/>
        <vumeterpeak title="PB" x="80" y="276" w="64" h="20" param="Load" text-color="#e0e0e0" fontsize="11"/>)"))
        << mBuilder->GetLastError();
    // Neither meter has a fall or a peak marker, so the values show at once and no Step is needed
    // before rendering.
    for (const auto& [meter, clip, value] : {std::tuple{"A", "CA", 1.0f}, std::tuple{"B", "CB", 0.3f}})
    {
        Send(Meter<SoftVuMeter>(meter), value);
        SendLevel(Meter<VuMeterClip>(clip), value);
    }
    SendLevel(Meter<VuMeterClip>("CM"), 1.0f);
    // The readouts: a clip, and the level of B.
    Meter<VuMeterPeakDisplay>("PA").GetParameterControllerAtIndex(0)->SetValue(true, 1.0f);
    // Unlike the clip on PA, a level of 0.3 is not shown when it arrives. PB has no reset mode to
    // refresh it, so the double click is what brings its reading, about -10.5 dB, into the
    // picture.
    Meter<VuMeterPeakDisplay>("PB").GetParameterControllerAtIndex(0)->SetValue(true, 0.3f);
    Meter<VuMeterPeakDisplay>("PB").mouseDoubleClick(DeclarativeUI::SmartComponent::SyntheticMouseEvent());
    EXPECT_TRUE(Meter<VuMeterClip>("CA").GetToggleState());
    EXPECT_FALSE(Meter<VuMeterClip>("CB").GetToggleState());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "builder", "meter_companions"));
}

TEST(PeakReadout, LevelTexts)
{
    // Ordinary readings end in a line break, while "-inf" and "CLIP" do not. Exactly 1.0 is
    // "CLIP", yet 1.5 is written as a number, 20 * log10(1.5) = 3.5. Just under full scale, 0.9995
    // rounds to zero but keeps its minus sign.
    const struct
    {
        float peak;
        bool db;
        const char* text;
    } cases[] = {{0.5f, true, "-6.0 dB\n"}, {0.5f, false, "-6.0\n"}, {0.9995f, true, "-0.0 dB\n"},
                 {1.5f, true, "3.5 dB\n"},  {0.0f, true, "-inf"},   {1.0f, true, "CLIP"}};
    for (const auto& c : cases)
        EXPECT_EQ(VuMeterPeakDisplay::LevelText(c.peak, c.db), c.text) << c.peak;
}

TEST_F(MeterElements, PeakReadoutShowsAClipAtOnceAndOtherLevelsOnADoubleClickOrAfterTheHoldTime)
{
    // The second level parameter has to be added before the build, since the element refers to it
    // by title.
    mParams[2] = {"Load R", {}, 0, 0.0f};
    ASSERT_TRUE(BuildElement(R"(<vumeterpeak title="P" x="0" y="0" w="60" h="20" param="Clip Mode">
        <multiple_params param="Load"/><multiple_params param="Load R"/></vumeterpeak>
        <vumeterpeak title="Q" x="0" y="30" w="60" h="20" param="Load" display-dB="false" reset-time="250ms"/>)"))
        << mBuilder->GetLastError();
    auto& peak = Meter<VuMeterPeakDisplay>("P");
    // With multiple_params present these are the levels, and the element's own param becomes the
    // reset mode. The controllers follow the same order: 0 is Load, 1 is Load R and 2 is Clip
    // Mode, which is why the mode is sent to index 2 below.
    EXPECT_EQ(peak.GetLevelParams(), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(peak.GetResetModeParam(), 1);
    EXPECT_EQ(peak.GetText(), "-inf");
    const auto send = [&](size_t inIndex, float inValue) {
        peak.GetParameterControllerAtIndex(inIndex)->SetValue(true, inValue);
    };

    // Without an automatic reset a level below a clip waits for a double click.
    send(0, 0.5f);
    EXPECT_EQ(peak.GetText(), "-inf");
    EXPECT_FALSE(peak.isTimerRunning());
    peak.mouseDoubleClick(DeclarativeUI::SmartComponent::SyntheticMouseEvent());
    EXPECT_EQ(peak.GetText(), "-6.0 dB\n");

    // Step 3: the largest level after 3000 ms; a clip shows at once and stops the wait.
    send(2, 3.0f / 3.0f);
    EXPECT_TRUE(peak.IsAutoReset());
    send(1, 0.25f);
    ASSERT_TRUE(peak.isTimerRunning());
    EXPECT_EQ(peak.getTimerInterval(), 3000);
    // While the wait runs, the old text stays; 0.25 has arrived but is not shown yet.
    EXPECT_EQ(peak.GetText(), "-6.0 dB\n");
    send(0, 1.0f);
    EXPECT_EQ(peak.GetText(), "CLIP");
    EXPECT_FALSE(peak.isTimerRunning());
    send(0, 0.1f);
    ASSERT_TRUE(peak.isTimerRunning());
    peak.timerCallback();
    // The larger of the two current levels is shown: Load is at 0.1 (-20 dB) and Load R still at
    // 0.25 (-12.0 dB). The full-scale value on Load has been replaced by then and no longer
    // counts.
    EXPECT_EQ(peak.GetText(), "-12.0 dB\n");
    EXPECT_FALSE(peak.isTimerRunning());

    // Step 2 waits 1500 ms; step 0 switches the automatic refresh off and stops a wait.
    send(2, 2.0f / 3.0f);
    send(0, 0.3f);
    EXPECT_EQ(peak.getTimerInterval(), 1500);
    send(2, 0.0f);
    // Step 0 differs between the widgets: the clip light resets after 200 ms, but the readout
    // stops refreshing by itself.
    EXPECT_FALSE(peak.IsAutoReset());
    EXPECT_FALSE(peak.isTimerRunning());
    send(0, 0.2f);
    EXPECT_FALSE(peak.isTimerRunning());

    // A "param" alone is the level; the hold time's leading digits are read, and no unit is shown.
    auto& plain = Meter<VuMeterPeakDisplay>("Q");
    EXPECT_EQ(plain.GetResetModeParam(), -1);
    EXPECT_EQ(plain.GetHoldTimeMs(), 250);
    plain.GetParameterControllerAtIndex(0)->SetValue(true, 0.5f);
    plain.mouseDoubleClick(DeclarativeUI::SmartComponent::SyntheticMouseEvent());
    EXPECT_EQ(plain.GetText(), "-6.0\n");
}

} // namespace
