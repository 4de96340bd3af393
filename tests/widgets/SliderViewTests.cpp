// The slider views beyond the knob and the bar, over fake parameters: their attributes, geometry
// and pictures at three values.
#include "tests/widgets/SliderViewSupport.h"

#include "jucecorvanelib/src/widgets/DoubleSlider.h"
#include "jucecorvanelib/src/widgets/Joystick.h"
#include "jucecorvanelib/src/widgets/sliders/StripFrameCount.h"
#include "jucecorvanelib/src/widgets/sliders/views/CurveSlopeSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/SlidingKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftImageKnob.h"



// ---- curve slope ------------------------------------------------------------------------------------------

TEST_F(SliderViews, TheCurveSlopeBendsTowardsACornerWithTheValue)
{
    // A 100 x 60 slider: a square of 48 from (26, 6) to (74, 54).
    mGenerator.mParameter.mValue = 0.0f;
    // One slider serves the whole table. The square's side is 48, so it stands (100 - 48) / 2 = 26
    // from the left and (60 - 48) / 2 = 6 from the top.
    auto falling = Build<CurveSlopeSlider>(R"(<curveslopeslider param="Cutoff" rising="false"/>)", {0, 0, 100, 60});
    EXPECT_FALSE(falling->mReverse);
    struct Row
    {
        float mValue;
        juce::Point<float> mControl;
    };
    // Walks the path and keeps the control point of the last quadratic segment; x1, y1 is the
    // control point there, while x2, y2 would be the segment's end. A path without such a segment
    // gives (0, 0), which matches no row, so a curve drawn another way fails.
    const auto control = [](const juce::Path& inPath) {
        juce::Path::Iterator it(inPath);
        juce::Point<float> point;
        while (it.next())
            if (it.elementType == juce::Path::Iterator::quadraticTo)
                point = {it.x1, it.y1};
        return point;
    };
    // Unreversed, the control point runs up the diagonal from bottom left to top right: x = 26 +
    // 48 * value, y = 54 - 48 * value. For 0.5 that is (50, 30), the middle of the square, where
    // the curve is a straight line.
    for (const Row& row : std::vector<Row>{{0.0f, {26, 54}}, {1.0f, {74, 6}}, {0.5f, {50, 30}}})
    {
        // A plain write to the fake, with no word to the slider: GetCurve has to read the
        // parameter at each call for the next checks to hold.
        mGenerator.mParameter.mValue = row.mValue;
        EXPECT_EQ(control(falling->GetCurve()), row.mControl) << row.mValue;
        // The top-left of the bounds is the same for the three values, so the value moves the bend
        // and leaves the square where it is.
        EXPECT_EQ(falling->GetCurve().getBounds().getTopLeft(), juce::Point<float>(26, 6));
    }
    // Rising (the default) reverses the value: 0 bends to the top-left corner.
    auto rising = Build<CurveSlopeSlider>(R"(<slider view="curveslopeslider" param="Cutoff"/>)", {0, 0, 100, 60});
    EXPECT_TRUE(rising->mReverse);
    mGenerator.mParameter.mValue = 0.0f;
    // Reversed, the control point takes the other diagonal: value 0 is at the top-left corner and
    // value 1 at the bottom-right one, (26 + 48, 6 + 48) = (74, 54).
    EXPECT_EQ(control(rising->GetCurve()), juce::Point<float>(26, 6));
    mGenerator.mParameter.mValue = 1.0f;
    EXPECT_EQ(control(rising->GetCurve()), juce::Point<float>(74, 54));
    // The element was written as a slider with a view attribute, yet its attribute map carries the
    // view's own name, as if it had been written as a curveslopeslider.
    EXPECT_EQ(std::string(rising->GetAttributesMap().GetName()), "curveslopeslider");
}

// Six cells of 40 pixels, 45 apart, fill the 270 pixels of width: first the rising curve at its
// three values, then the falling one.
TEST_F(SliderViews, PicturesOfTheCurveSlopeAtThreeValues)
{
    const juce::Image picture = RenderPainted(270, 60, [&](juce::Graphics& g) {
        int x = 0;
        for (const char* rising : {"true", "false"})
            for (const float value : {0.1f, 0.5f, 0.9f})
            {
                // Set before Build, so that the slider is already created on the value it is
                // painted with.
                mGenerator.mParameter.mValue = value;
                auto slider = Build(std::string(R"(<curveslopeslider param="Cutoff" bg-color="ff2a2a30" text-color="ff4fb3ff" margin="4" curve-size="3" rising=")") +
                                        rising + "\"/>",
                                    {0, 0, 40, 40});
                // Undoes the origin at the end of each round. Without it the offsets would add up,
                // and the third cell would land at 0 + 45 + 90 = 135 instead of 90.
                juce::Graphics::ScopedSaveState state(g);
                g.setOrigin(x, 10);
                // PaintContent is called directly on the shared picture, so the cell is filled
                // here first, in the same colour as the bg-color attribute.
                g.setColour(juce::Colour(0xff2a2a30));
                g.fillRect(0, 0, 40, 40);
                slider->PaintContent(g);
                x += 45;
            }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "curve-slope-sliders"));
}

// ---- image slider -----------------------------------------------------------------------------------------

TEST_F(SliderViews, AnImageSliderShowsTheFrameOfItsValue)
{
    // The count is the whole number between the underscore and the extension. A folder in front
    // doesn't matter and a plus sign is accepted, but trailing letters as in 3x make the name one
    // without a count.
    for (const auto& [name, count] : std::vector<std::pair<const char*, std::optional<int32_t>>>{
             {"knobs/knob_32.png", 32}, {"knob.png", std::nullopt}, {"k_+7.png", 7}, {"k_3x.png", std::nullopt}})
        EXPECT_EQ(FrameCountOfStripName(name), count) << name;
    const std::string strip = DialStrip();
    // Each row gets one step further than the one before: nowhere_4.png has a count in its name,
    // so it passes the image-nb check and fails on the file, and the last row has a good strip but
    // a table entry of 1.2, above 1.
    for (const auto& [xml, error] : std::vector<std::pair<std::string, const char*>>{
             {R"(<imageslider param="Cutoff"/>)", "s: Attribute (image) required not defined"},
             {R"(<imageslider param="Cutoff" image="knob.png"/>)", "s: Attribute (image-nb) required not defined"},
             {R"(<imageslider param="Cutoff" image="nowhere_4.png"/>)", "Can't find image strip nowhere_4.png for slider s"},
             {R"(<imageslider param="Cutoff" image=")" + strip + R"(" image-mapping-table="0.1,1.2"/>)",
              "Can't read attribute image-mapping-table (must be bounded between 0 and 1) for slider s"},
         })
        EXPECT_EQ(ErrorOf(xml), error) << xml;
    struct Row
    {
        // Pasted into the element as written; empty leaves the defaults.
        std::string mAttributes;
        float mValue;
        int32_t mFrame;
    };
    // Frames are numbered from 1, so the ends of the range are frames 1 and 16, and 0.5 falls on
    // the ninth. With reverse, 0 shows the last frame. The three table entries sit at 0, 0.5 and
    // 1, so 0.5 is first turned into 0.8, which falls on frame 13 of 16.
    for (const Row& row : std::vector<Row>{{"", 0.0f, 1},
                                           {"", 0.5f, 9},
                                           {"", 1.0f, 16},
                                           {R"(reverse="1")", 0.0f, 16},
                                           {R"(image-mapping-table="0,0.8,1")", 0.5f, 13}})
    {
        // Has to come before Build, as mCurrentImage is read right after it with no change
        // notified in between.
        mGenerator.mParameter.mValue = row.mValue;
        auto slider = Build<ImageSlider>(R"(<imageslider param="Cutoff" image=")" + strip + "\" " + row.mAttributes + "/>",
                                         {0, 0, 32, 32});
        // No image-nb is given in the element, so the 16 can't come from an attribute.
        EXPECT_EQ(slider->mImageNb, 16);
        EXPECT_EQ(slider->mCurrentImage, row.mFrame) << row.mAttributes << " " << row.mValue;
    }
    // The hit test follows the frame's opaque pixels.
    auto slider = Build<ImageSlider>(R"(<imageslider param="Cutoff" image=")" + strip + "\"/>", {0, 0, 32, 32});
    // The dial covers the middle of its frame and leaves the corner transparent, so a click in the
    // corner goes to whatever lies behind the slider.
    EXPECT_TRUE(slider->hitTest(16, 16));
    EXPECT_FALSE(slider->hitTest(0, 0));
}

TEST_F(SliderViews, PicturesOfTheImageSliderAtThreeValues)
{
    // Made once, outside the paint callback, and used by the three sliders; only the value differs
    // between the cells.
    const std::string strip = DialStrip();
    const juce::Image picture = RenderPainted(140, 48, [&](juce::Graphics& g) {
        int x = 4;
        for (const float value : {0.0f, 0.5f, 1.0f})
        {
            mGenerator.mParameter.mValue = value;
            auto slider = Build(R"(<imageslider param="Cutoff" image=")" + strip + "\"/>", {0, 0, 40, 40});
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(x, 4);
            slider->PaintContent(g);
            x += 46;
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "image-sliders"));
}

// ---- image text slider ------------------------------------------------------------------------------------

TEST_F(SliderViews, AnImageTextSliderWritesItsValueIntoItsDigitSlots)
{
    // Frames: a digit d is d + 1, the minus 11, the blank 12.
    constexpr size_t M = 11;
    constexpr size_t B = 12;
    const std::string strip = DigitStrip();
    struct Row
    {
        std::string mAttributes;
        float mValue;   // mapped through -128..128, so that the values shown are exact
        // One frame per slot, from left to right.
        std::vector<size_t> mFrames;
        // The slot that the decimal point stands in front of, counted from 0; empty when no point
        // is shown.
        std::optional<size_t> mPoint;
    };
    // The inverse of the -128..128 mapping. The range is a power of two, so 5.25 becomes 133.25 /
    // 256 = 533 / 1024, which a float holds exactly. This matters because 5.25 lies right between
    // 5.2 and 5.3.
    const auto at = [](double inShown) { return float((inShown + 128.0) / 256.0); };
    // There are three slots by default, the first for the sign. 5.25 is rounded to 5.3: blank, 5
    // (frame 6), 3 (frame 4), with the point before slot 2. Zero is a lone minus unless that is
    // switched off. Without a sign slot -5.25 has three digits to use and shows 5.25, its sign
    // dropped. 123.5 doesn't fit in two digits, so the leading 1 and 2 remain and the point goes.
    // With no slots there are no frames at all.
    for (const Row& row : std::vector<Row>{
             {"", at(5.25), {B, 6, 4}, 2},
             {"", at(-5.25), {M, 6, 4}, 2},
             {"", at(0.0), {B, M, B}, std::nullopt},
             {R"(display-zero-with-minus-sign="0")", at(0.0), {B, 1, 1}, 2},
             {R"(signed-digits="0")", at(-5.25), {6, 3, 6}, 1},
             {"", at(123.5), {B, 2, 3}, std::nullopt},
             {R"(float-precision="2" nb-digits="4")", at(7.5), {B, 8, 6, 1}, 2},
             {R"(nb-digits="0")", at(5.25), {}, std::nullopt},
         })
    {
        // Parameter 7 is the one behind param="Cutoff". Its mapping turns the normalized value
        // back into the number to be shown.
        Param(7).mMapping = Linear(-128.0f, 128.0f, -1, -1);
        Param(7).mValue = row.mValue;
        auto slider = Build<ImageTextSlider>(R"(<imagetextslider param="Cutoff" image=")" + strip + "\" " +
                                                 row.mAttributes + "/>",
                                             {0, 0, 60, 20});
        const auto digits = slider->ComputeDigits();
        EXPECT_EQ(digits.mFrames, row.mFrames) << row.mAttributes << " " << row.mValue;
        EXPECT_EQ(digits.mPointSlot, row.mPoint) << row.mAttributes << " " << row.mValue;
    }
    // A discrete parameter shows its value name, right-aligned; the name 0 as the lone minus.
    Param(7) = FakeParameter();
    // The fake was just replaced by a fresh one, so the linear mapping of the table above is gone.
    // With three values, the normalized 0, 0.5 and 1 stand for the indices 0, 1 and 2, and so for
    // the names 0, 2 and 13.
    Param(7).mCount = 3;
    Param(7).mNames = {"0", "2", "13"};
    // Built once: ComputeDigits has to take up each new value by itself in the loop below.
    auto names = Build<ImageTextSlider>(R"(<imagetextslider param="Cutoff" image=")" + strip + "\"/>", {0, 0, 60, 20});
    for (const auto& [value, frames] : std::vector<std::pair<float, std::vector<size_t>>>{
             {0.0f, {B, M, B}}, {0.5f, {B, B, 3}}, {1.0f, {B, 2, 4}}})
    {
        Param(7).mValue = value;
        EXPECT_EQ(names->ComputeDigits().mFrames, frames) << value;
        // The names are whole numbers, so there is no slot with a point before it.
        EXPECT_FALSE(names->ComputeDigits().mPointSlot);
    }
    EXPECT_FLOAT_EQ(names->mDigitHeightRatio, 1.0f);
    for (const auto& [xml, error] : std::vector<std::pair<std::string, const char*>>{
             {R"(<imagetextslider param="Cutoff"/>)", "s: Attribute (image) required not defined"},
             {R"(<imagetextslider param="Cutoff" image="nowhere_13.png"/>)",
              "Can't find image strip nowhere_13.png for slider s"},
         })
        EXPECT_EQ(ErrorOf(xml), error) << xml;
}

TEST_F(SliderViews, PicturesOfTheImageTextSliderAtThreeValues)
{
    const std::string strip = DigitStrip();
    // The three values are shown as -10 + 20 * 0.1 = -8, as 0 and as -10 + 20 * 0.8125 = 6.25,
    // which gives one negative number, the zero case and one with decimals.
    Param(7).mMapping = Linear(-10.0f, 10.0f, -1, -1);
    const juce::Image picture = RenderPainted(230, 32, [&](juce::Graphics& g) {
        int x = 4;
        for (const float value : {0.1f, 0.5f, 0.8125f})
        {
            Param(7).mValue = value;
            auto slider = Build(R"(<imagetextslider param="Cutoff" nb-digits="4" image=")" + strip + "\"/>",
                                {0, 0, 70, 24});
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(x, 4);
            g.setColour(juce::Colour(0xff1b1b20));
            g.fillRect(0, 0, 70, 24);
            slider->PaintContent(g);
            x += 75;
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "image-text-sliders"));
}

// ---- sliding knob -----------------------------------------------------------------------------------------

TEST_F(SliderViews, ASlidingKnobsThumbSlidesAlongItsRing)
{
    // Both elements are refused while they are being built, and the second message quotes the word
    // it couldn't read.
    for (const auto& [xml, error] : std::vector<std::pair<const char*, const char*>>{
             {R"(<slidingknob param="Cutoff" bipolar="true"/>)", "s: SlidingKnob can't be bipolar."},
             {R"(<slidingknob param="Cutoff" thumb-position="middle"/>)", "s: thumb-position unknown: 'middle'."},
         })
        EXPECT_EQ(ErrorOf(xml), error);
    // A sweep of 4.712 and a thumb of 0.4712: a tenth of the sweep.
    struct Row
    {
        const char* mPosition;
        // The value asked for, and the start of the thumb as a fraction of the sweep.
        float mValue, mStart;
    };
    // With a thumb of 0.1, standard keeps the whole thumb inside the ring by scaling the value to
    // the 0.9 that is left: 0.5 * 0.9 = 0.45. The others hang the thumb on the value itself:
    // centered starts half a thumb before it, hence -0.05 at 0, left ends on it (0.5 - 0.1) and
    // right starts on it.
    for (const Row& row : std::vector<Row>{{"standard", 1.0f, 0.9f},
                                           {"standard", 0.0f, 0.0f},
                                           {"standard", 0.5f, 0.45f},
                                           {"centered", 0.0f, -0.05f},
                                           {"left", 0.5f, 0.4f},
                                           {"right", 0.5f, 0.5f}})
    {
        auto knob = Build<SlidingKnob>(std::string(R"(<slidingknob param="Cutoff" angle="2.356" left-angle="2.356" thumb-angle="0.4712" thumb-position=")") +
                                       row.mPosition + "\"/>");
        // GetThumb takes the value as an argument, so the parameter is left alone here.
        const auto [start, length] = knob->GetThumb(row.mValue);
        // The length is 0.4712 / (2.356 + 2.356) = 0.1, the same for each position and value.
        EXPECT_NEAR(length, 0.1f, 1e-4);
        EXPECT_NEAR(start, row.mStart, 1e-4) << row.mPosition << " " << row.mValue;
    }
}

TEST_F(SliderViews, PicturesOfTheSlidingKnobAtThreeValues)
{
    const juce::Image picture = RenderPainted(150, 50, [&](juce::Graphics& g) {
        int x = 4;
        for (const float value : {0.0f, 0.5f, 1.0f})
        {
            mGenerator.mParameter.mValue = value;
            // The raw string runs over two lines; the line break and the indent are plain white
            // space between two attributes to the XML parser.
            auto slider = Build(R"(<slidingknob param="Cutoff" bg-color="ff3a3a40" fg-color="ff4fb3ff" ring-thickness="0.25"
                                                thumb-angle="0.6"/>)",
                                {0, 0, 44, 44});
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(x, 3);
            slider->PaintContent(g);
            x += 49;
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "sliding-knobs"));
}

// ---- soft image knob --------------------------------------------------------------------------------------

TEST_F(SliderViews, ASoftImageKnobPlacesItsCentreImage)
{
    const std::string dial = DialFrame();
    // With neither image given, the message names the hover image, and the empty file name leaves
    // two blanks in a row.
    EXPECT_EQ(ErrorOf(R"(<softimageknob param="Cutoff"/>)"), "Can't find center-hover-image  for component s");
    EXPECT_EQ(ErrorOf(R"(<softimageknob param="Cutoff" center-image="nowhere.png"/>)"),
              "Can't find center-image nowhere.png for component s");
    // Fractions of the knob, kept in pixels of its reference height.
    auto knob = Build<SoftImageKnob>(R"(<softimageknob param="Cutoff" center-image=")" + dial +
                                         R"(" center-image-relative-x="0.25" center-image-relative-y="0.25"
                                             center-image-relative-w="0.5" center-image-relative-h="0.5"/>)",
                                     {0, 0, 100, 100});
    // A quarter of 100 is 25 and half of it is 50.
    EXPECT_EQ(knob->GetCenterImageArea(), juce::Rectangle<float>(25, 25, 50, 50));
    // Twice the height doubles the area, offset and size alike, without the element being read
    // again.
    knob->setSize(200, 200);
    EXPECT_EQ(knob->GetCenterImageArea(), juce::Rectangle<float>(50, 50, 100, 100));
    // In pixels, the image's own size by default; the hovered centre shows the same image.
    auto plain = Build<SoftImageKnob>(R"(<softimageknob param="Cutoff" center-image=")" + dial + R"(" center-image-x="4"/>)",
                                      {0, 0, 40, 40});
    // Only x is given: y stays 0, and the width and height are those of the dial frame, 32 by 32.
    EXPECT_EQ(plain->GetCenterImageArea(), juce::Rectangle<float>(4, 0, 32, 32));
    EXPECT_TRUE(plain->GetImageAttribute("center-hover-image").isValid());
    // The slot is called through its name with the type it was registered for. The string is
    // hexadecimal with the alpha first, so this one is an opaque blue.
    CallSlot<void(const std::string&)>(*plain, "SetBgImageColor", std::string("ff0000ff"));
    EXPECT_EQ(plain->mBgImageColor.getARGB(), 0xff0000ffu);
    CallSlot<void(const std::string&)>(*plain, "SetBgImageColor", std::string("green"));
    // A string that isn't such a number puts the colour back to unset; the blue from the call
    // before isn't kept.
    EXPECT_EQ(plain->mBgImageColor.getARGB(), ISlider::kUnsetArgb);
}

TEST_F(SliderViews, PicturesOfTheSoftImageKnobAtThreeValues)
{
    const std::string dial = DialFrame();
    const juce::Image picture = RenderPainted(150, 50, [&](juce::Graphics& g) {
        int x = 4;
        for (const float value : {0.0f, 0.5f, 1.0f})
        {
            mGenerator.mParameter.mValue = value;
            // In a knob of 44 pixels the fractions give the centre image an offset of 11 and a
            // size of 22.
            auto slider = Build(R"(<softimageknob param="Cutoff" bg-color="ff3a3a40" fg-color="ff4fb3ff" ring-thickness="0.2"
                                                  center-image=")" + dial + R"(" center-image-relative-x="0.25"
                                                  center-image-relative-y="0.25" center-image-relative-w="0.5"
                                                  center-image-relative-h="0.5"/>)",
                                {0, 0, 44, 44});
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(x, 3);
            slider->PaintContent(g);
            x += 49;
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "soft-image-knobs"));
}

// ---- double slider ----------------------------------------------------------------------------------------

TEST_F(SliderViews, ADoubleSliderEditsItsSecondParameterWithModifiers)
{
    // The element names its first parameter twice, on itself and in the first multiple_params; the
    // second entry, Upper, is parameter 8.
    const auto* node = Parse(R"(<double_fader param="Cutoff" style="kVerticalBar" x="0" y="0" w="16" h="100">
                                  <multiple_params param="Cutoff" title="first"/>
                                  <multiple_params param="Upper" title="second"/></double_fader>)");
    std::unique_ptr<DoubleSlider> slider(DoubleSlider::Create(node, "d", mShared));
    Load(*slider, node, {0, 0, 16, 100});
    mGenerator.mParameter.mValue = 0.5f;
    Param(8).mValue = 0.5f;
    // Differs from both the start value and the 0.25 that Cutoff is reset to, so that the double
    // click below shows that each parameter gets its own default.
    Param(8).mDefault = 0.75f;
    // 250 pixels per range: 25 pixels up is 0.1.
    Drag(*slider, {{8, 50}, {8, 25}});
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.6f, 1e-5);
    // Shift and the right button each redirect the drag to the second parameter. Two drags of 0.1
    // take it from 0.5 to 0.7, while the first stays at the 0.6 of the plain drag.
    for (const auto mods : {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::rightButtonModifier})
    {
        Drag(*slider, {{8, 50}, {8, 25}}, juce::ModifierKeys(mods | juce::ModifierKeys::leftButtonModifier));
        // The redirection lasts for one drag: after the release the first parameter is the current
        // one again.
        EXPECT_EQ(slider->GetCurrentParamIdx(), 0);
    }
    EXPECT_NEAR(Param(8).mValue, 0.7f, 1e-5);
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.6f, 1e-5);
    // A double click resets both.
    slider->mouseDoubleClick(At(*slider, {8, 50}));
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.25f);
    EXPECT_FLOAT_EQ(Param(8).mValue, 0.75f);
    // The reset closes its edit, like a drag does.
    EXPECT_EQ(Param(8).mJournal.back(), "end");
}

// ---- joystick ---------------------------------------------------------------------------------------------

TEST_F(SliderViews, AJoystickShowsAndDragsItsTwoParameters)
{
    struct Row
    {
        float mX, mY;
        bool mRotate;
        int32_t mFrame;
    };
    // 25 frames are a grid of 5 by 5, numbered by rows from the top left, with Y pointing up:
    // (0.5, 0.5) is row 2, column 2, so 2 * 5 + 2 + 1 = 13. Rotated, the pad is a diamond: the
    // column follows (x + y) / 2 and the row, from the top, (1 - x + y) / 2. So (1, 0) is the
    // middle of the top row, frame 3, and (0, 0) the middle of the left column, frame 11.
    for (const Row& row : std::vector<Row>{{0, 1, false, 1},
                                           {1, 0, false, 25},
                                           {0.5f, 0.5f, false, 13},
                                           {0, 0, true, 11},
                                           {1, 1, true, 15},
                                           {1, 0, true, 3},
                                           {0, 1, true, 23},
                                           {0.5f, 0.5f, true, 13}})
        EXPECT_EQ(Joystick::FrameOf(row.mX, row.mY, 25, row.mRotate), row.mFrame) << row.mX << " " << row.mY;
    // 30 is not a square, so the grid is the largest one that fits, 5 by 5, and its last corner is
    // frame 25.
    EXPECT_EQ(Joystick::FrameOf(1, 0, 30, false), 25);

    mGenerator.mParameter.mValue = 0.2f;
    Param(8).mValue = 0.5f;
    auto pad = BuildJoystick(R"(<joystick x="0" y="0" w="30" h="30" param="Cutoff" image=")" + PadStrip() + R"(">
                                  <multiple_params param="Cutoff" title="x"/>
                                  <multiple_params param="Upper" title="y"/></joystick>)");
    EXPECT_EQ(pad->mImageNb, 9);
    // Nine frames cut each axis into thirds: 0.2 is column 0 and 0.5 is row 1, so 1 * 3 + 0 + 1 =
    // 4.
    EXPECT_EQ(pad->mCurrentImage, 4);
    // 125 pixels right and 50 up: X 0.7, Y 0.7, one edit of each.
    Drag(*pad, {{10, 20}, {135, -30}});
    // 250 pixels make a full range on both axes: 0.2 + 125 / 250 and 0.5 + 50 / 250.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.7f, 1e-6);
    EXPECT_NEAR(Param(8).mValue, 0.7f, 1e-6);
    EXPECT_EQ(Param(8).mJournal.front(), "begin");
    EXPECT_EQ(Param(8).mJournal.back(), "end");
    // 0.7 is above two thirds on both axes: the last column of the top row.
    EXPECT_EQ(pad->mCurrentImage, 3);
    mGenerator.mParameter.mValue = 0.2f;
    Drag(*pad, {{10, 20}, {135, 20}}, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier));
    // Ctrl makes the drag sixteen times finer: the same 125 pixels add 0.5 / 16 = 0.03125.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.23125f, 1e-6);
    mGenerator.mParameter.mValue = 0.25f;
    // The fake was changed by a plain assignment, so the pad is told by hand, with the id of
    // Cutoff.
    pad->ParameterValueChanged(7);
    std::vector<ParamDisplayInfo> infos;
    pad->GetParamsToDisplay(infos);
    // An assertion, since the next line reads the first entry. The two parameters share one entry,
    // with three decimals each.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mText, "X:0.250, Y:0.700");
    pad->mouseDoubleClick(At(*pad, {10, 10}));
    // Both go to the middle of the pad, not to the 0.25 that a double click on the double slider
    // gives Cutoff.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.5f);
    EXPECT_FLOAT_EQ(Param(8).mValue, 0.5f);
    EXPECT_EQ(ErrorOf(R"(<slider view="softknob" param="Cutoff"/>)"), "no exception");
}

TEST_F(SliderViews, PicturesOfTheJoystickAtThreePositions)
{
    const std::string strip = PadStrip();
    const juce::Image picture = RenderPainted(110, 38, [&](juce::Graphics& g) {
        int x = 4;
        // Along the diagonal of the 3 by 3 strip: bottom left, centre and top right, frames 7, 5
        // and 3.
        for (const auto& [px, py] : std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}})
        {
            mGenerator.mParameter.mValue = px;
            Param(8).mValue = py;
            auto pad = BuildJoystick(R"(<joystick x="0" y="0" w="30" h="30" param="Cutoff" image=")" + strip + R"(">
                                          <multiple_params param="Cutoff" title="x"/>
                                          <multiple_params param="Upper" title="y"/></joystick>)");
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(x, 4);
            pad->PaintContent(g);
            x += 36;
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "joysticks"));
}
