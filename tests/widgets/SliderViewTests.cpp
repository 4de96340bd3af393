// The slider views beyond the knob and the bar, over fake parameters: their attributes, geometry
// and pictures at three values.
#include "tests/widgets/SliderTestSupport.h"

#include "jucecorvanelib/src/widgets/sliders/views/CurveSlopeSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"

#include <unistd.h>

namespace {

class SliderViews : public Sliders
{
protected:
    // A strip of 16 frames of a dial, one file per frame ("<folder>/dial_16<n>.png"), its pointer
    // turning with the frame; the path of the strip.
    static std::string DialStrip()
    {
        static const std::string path = [] {
            const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                          .getChildFile("sliders-views-" + juce::String(int(getpid())));
            folder.createDirectory();
            for (int frame = 1; frame <= 16; ++frame)
            {
                juce::Image image(juce::Image::ARGB, 32, 32, true);
                {
                    juce::Graphics g(image);
                    g.setColour(juce::Colour(0xff3a3a40));
                    g.fillEllipse(2.0f, 2.0f, 28.0f, 28.0f);
                    const float angle = -2.4f + 4.8f * float(frame - 1) / 15.0f;
                    g.setColour(juce::Colour(0xff4fb3ff));
                    g.drawLine(16.0f, 16.0f, 16.0f + 12.0f * std::sin(angle), 16.0f - 12.0f * std::cos(angle), 3.0f);
                }
                juce::FileOutputStream out(folder.getChildFile("dial_16" + juce::String(frame) + ".png"));
                out.setPosition(0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream(image, out);
            }
            return folder.getChildFile("dial_16.png").getFullPathName().toStdString();
        }();
        return path;
    }
};

} // namespace

// ---- curve slope ------------------------------------------------------------------------------------------

TEST_F(SliderViews, TheCurveSlopeBendsTowardsACornerWithTheValue)
{
    // A 100 x 60 slider: a square of 48 from (26, 6) to (74, 54).
    mGenerator.mParameter.mValue = 0.0f;
    auto falling = Build<CurveSlopeSlider>(R"(<curveslopeslider param="Cutoff" rising="false"/>)", {0, 0, 100, 60});
    EXPECT_FALSE(falling->mReverse);
    struct Row
    {
        float mValue;
        juce::Point<float> mControl;
    };
    const auto control = [](const juce::Path& inPath) {
        juce::Path::Iterator it(inPath);
        juce::Point<float> point;
        while (it.next())
            if (it.elementType == juce::Path::Iterator::quadraticTo)
                point = {it.x1, it.y1};
        return point;
    };
    for (const Row& row : std::vector<Row>{{0.0f, {26, 54}}, {1.0f, {74, 6}}, {0.5f, {50, 30}}})
    {
        mGenerator.mParameter.mValue = row.mValue;
        EXPECT_EQ(control(falling->GetCurve()), row.mControl) << row.mValue;
        EXPECT_EQ(falling->GetCurve().getBounds().getTopLeft(), juce::Point<float>(26, 6));
    }
    // Rising (the default) reverses the value: 0 bends to the top-left corner.
    auto rising = Build<CurveSlopeSlider>(R"(<slider view="curveslopeslider" param="Cutoff"/>)", {0, 0, 100, 60});
    EXPECT_TRUE(rising->mReverse);
    mGenerator.mParameter.mValue = 0.0f;
    EXPECT_EQ(control(rising->GetCurve()), juce::Point<float>(26, 6));
    mGenerator.mParameter.mValue = 1.0f;
    EXPECT_EQ(control(rising->GetCurve()), juce::Point<float>(74, 54));
    EXPECT_EQ(std::string(rising->GetAttributesMap().GetName()), "curveslopeslider");
}

TEST_F(SliderViews, PicturesOfTheCurveSlopeAtThreeValues)
{
    const juce::Image picture = RenderPainted(270, 60, [&](juce::Graphics& g) {
        int x = 0;
        for (const char* rising : {"true", "false"})
            for (const float value : {0.1f, 0.5f, 0.9f})
            {
                mGenerator.mParameter.mValue = value;
                auto slider = Build(std::string(R"(<curveslopeslider param="Cutoff" bg-color="ff2a2a30" text-color="ff4fb3ff" margin="4" curve-size="3" rising=")") +
                                        rising + "\"/>",
                                    {0, 0, 40, 40});
                juce::Graphics::ScopedSaveState state(g);
                g.setOrigin(x, 10);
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
    for (const auto& [name, count] : std::vector<std::pair<const char*, std::optional<int32_t>>>{
             {"knobs/knob_32.png", 32}, {"knob.png", std::nullopt}, {"k_+7.png", 7}, {"k_3x.png", std::nullopt}})
        EXPECT_EQ(ImageSlider::FrameCountOfName(name), count) << name;
    const std::string strip = DialStrip();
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
        std::string mAttributes;
        float mValue;
        int32_t mFrame;
    };
    for (const Row& row : std::vector<Row>{{"", 0.0f, 1},
                                           {"", 0.5f, 9},
                                           {"", 1.0f, 16},
                                           {R"(reverse="1")", 0.0f, 16},
                                           {R"(image-mapping-table="0,0.8,1")", 0.5f, 13}})
    {
        mGenerator.mParameter.mValue = row.mValue;
        auto slider = Build<ImageSlider>(R"(<imageslider param="Cutoff" image=")" + strip + "\" " + row.mAttributes + "/>",
                                         {0, 0, 32, 32});
        EXPECT_EQ(slider->mImageNb, 16);
        EXPECT_EQ(slider->mCurrentImage, row.mFrame) << row.mAttributes << " " << row.mValue;
    }
    // The hit test follows the frame's opaque pixels.
    auto slider = Build<ImageSlider>(R"(<imageslider param="Cutoff" image=")" + strip + "\"/>", {0, 0, 32, 32});
    EXPECT_TRUE(slider->hitTest(16, 16));
    EXPECT_FALSE(slider->hitTest(0, 0));
}

TEST_F(SliderViews, PicturesOfTheImageSliderAtThreeValues)
{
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
