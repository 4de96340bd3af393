// The handle of an envelope point: its look read from the owner's element (with the defaults an
// element gives), what it paints for each look (shadow, ring, image, hover-only, text), the hover
// animation's steps, the wheel reaching the owner, and a picture of the looks side by side.
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{

// An owner of points that counts the wheel turns reaching it as a component and as an owner.
struct Owner : DeclarativeUI::SmartComponent, DraggablePoint::Owner
{
    // The point is centred at (100, 50), so this size puts it in the middle with its whole 26
    // pixel square inside the owner.
    Owner() : SmartComponent("owner") { setSize(200, 100); }
    void OnPointDragged(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) override {}
    void OnPointMouseWheel(DraggablePoint&, int inIndex, const juce::MouseEvent&,
                           const juce::MouseWheelDetails& inWheel) override
    {
        // The index is kept with the turn so a test can tell that the point handed over its own
        // number, 1 in Make, and not a default.
        mPointWheels.push_back({inIndex, inWheel.deltaY});
    }
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails&) override
    {
        // The position is relative to the component the event was made for, so a point has to
        // convert it to the owner's coordinates before passing it on.
        mWheelPositions.push_back(inEvent.position.toInt());
    }
    std::vector<std::pair<int, float>> mPointWheels;
    std::vector<juce::Point<int>> mWheelPositions;
};

class DraggablePointTest : public UiTest
{
protected:
    DraggablePointTest() { UseBuiltContent(); }

    // A point of 26 pixels (scale 1) in the middle of an owner styled by the element.
    DraggablePoint& Make(const std::string& inElement)
    {
        mElement = std::make_unique<XmlText>(inElement);
        mOwner.ReadDraggablePointStyle(mElement->Root(), mShared);
        // The assignment destroys the point of the previous call. References obtained from an
        // earlier Make, its style included, must not be used after the next one.
        mPoint = std::make_unique<DraggablePoint>("Point 1", &mOwner, 1, juce::Point<int>(100, 50), 26);
        mOwner.addAndMakeVisible(*mPoint);
        mPoint->UpdateLayout();
        return *mPoint;
    }
    juce::Image Paint() { return RenderComponent(*mPoint); }

    SShared mShared;
    std::unique_ptr<XmlText> mElement;
    Owner mOwner;
    // Declared last so that it is destroyed first, while the owner it holds a pointer to still
    // exists.
    std::unique_ptr<DraggablePoint> mPoint;
};

} // namespace

TEST_F(DraggablePointTest, TheLookIsReadFromTheElementAndItsStyle)
{
    XmlText style(R"(<style pt-shadow-size="3" circled-pt-color="ff00ff00"/>)");
    // The shadow size and the ring's colour are given in this style alone, so the 3 and the green
    // expected below can only have come through predefined-style.
    mShared.mStyleNodes["Points"] = style.Root();
    const PointStyle& read = Make(R"(<e predefined-style="Points" pt-shape="square" circled-pt="1" diplay-pt-img="1"
        display-pt-on-hover="true" display-pt-shadow="1" pt-shadow-color="80ff0000" pt-shadow-x="0.25"
        pt-shadow-y="-0.5" pt-img="NO_IMAGE"/>)")
                                 .GetStyle();
    // 1 stands for the square asked for by pt-shape.
    EXPECT_EQ(read.mShape, 1);
    EXPECT_TRUE(read.mCircled);
    EXPECT_EQ(read.mCircleColour, juce::Colour(0xff00ff00u));
    EXPECT_TRUE(read.mDisplayImage);
    EXPECT_TRUE(read.mDisplayOnHoverOnly);
    EXPECT_TRUE(read.mShadow);
    EXPECT_EQ(read.mShadowColour, juce::Colour(0x80ff0000u));
    EXPECT_FLOAT_EQ(read.mShadowSize, 3.0f);
    EXPECT_FLOAT_EQ(read.mShadowX, 0.25f);
    EXPECT_FLOAT_EQ(read.mShadowY, -0.5f);
    EXPECT_EQ(read.mImageName, "NO_IMAGE");
    // The element names the image with pt-img, but the point offers it under the key bg-image,
    // which the image test below also uses to load a file.
    EXPECT_EQ(mPoint->GetImageAttributeText("bg-image"), "NO_IMAGE");

    // What an element without them gives: a shadow of 1.5 diameters once switched on.
    const PointStyle& plain = Make("<e/>").GetStyle();
    EXPECT_FALSE(plain.mCircled || plain.mDisplayImage || plain.mDisplayOnHoverOnly || plain.mShadow);
    EXPECT_EQ(plain.mCircleColour, juce::Colour(0x00FFFFFFu));
    EXPECT_EQ(plain.mShadowColour, juce::Colour(0xFF000000u));
    EXPECT_FLOAT_EQ(plain.mShadowSize, 1.5f);
}

TEST_F(DraggablePointTest, EachLookPaintsWhereItShould)
{
    // Centre (13, 13); the disc is 10.4 wide, the ring 23.4.
    const auto alphaAt = [](const juce::Image& inImage, int inX, int inY) { return inImage.getPixelAt(inX, inY).getAlpha(); };

    // The ring in its own colour, at 60 % of its alpha, outside the disc.
    Make(R"(<e pt-color="ffffffff" circled-pt="1" circled-pt-color="ff00ff00"/>)");
    juce::Image image = Paint();
    // The ring's radius is 11.7, so its top edge lies at y = 13 - 11.7 = 1.3, inside pixel row 1.
    // The disc reaches up only to 13 - 5.2 = 7.8, so this pixel shows the ring alone.
    const juce::Colour ring = image.getPixelAt(13, 1);
    EXPECT_GT(ring.getGreen(), 200);
    // The point itself is white, so a low red value proves that the ring did not take the point's
    // colour.
    EXPECT_LT(ring.getRed(), 60);
    // 0.6 x 255 = 153; the wide tolerance leaves room for a pixel that the ring's edge covers only
    // partly.
    EXPECT_NEAR(ring.getAlpha(), 153, 60);
    mPoint->SetCircled(false);
    EXPECT_EQ(alphaAt(Paint(), 13, 1), 0);

    // A square is never circled.
    Make(R"(<e pt-shape="square" circled-pt="1"/>)");
    EXPECT_EQ(alphaAt(Paint(), 13, 1), 0);

    // The shadow fills around the point, darkest at its offset centre.
    Make(R"(<e display-pt-shadow="1" pt-shadow-color="ff000000" pt-shadow-x="0.5"/>)");
    image = Paint();
    // Column 19 is farther from the middle than column 9 (6.5 against 3.5 pixels), so an unshifted
    // shadow would be paler there. Being darker shows the move to the right.
    EXPECT_GT(alphaAt(image, 19, 22), alphaAt(image, 9, 22));
    EXPECT_GT(alphaAt(image, 9, 22), 0);
    EXPECT_EQ(alphaAt(image, 0, 0), 0);

    // Shown only under the mouse: nothing otherwise.
    Make(R"(<e display-pt-on-hover="1" pt-fill="1"/>)");
    image = Paint();
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            ASSERT_EQ(alphaAt(image, x, y), 0) << x << "," << y;

    // Text shows once the drawable asks for it.
    Make(R"(<e pt-color="ffffffff"/>)");
    mPoint->SetText("88888");
    // Column 3 lies left of the disc, which starts at 7.8, so only the text could paint it.
    EXPECT_EQ(alphaAt(Paint(), 3, 13), 0);
    mPoint->GetDrawable().SetTextDisplay(true);
    image = Paint();
    int lit = 0;
    for (int x = 0; x < 26; ++x)
        lit += alphaAt(image, x, 13) > 100 ? 1 : 0;
    // Along this row the disc spans 7.8 to 18.2: ten full columns and two covered by a fifth,
    // about alpha 51, which the threshold of 100 leaves out. More than 12 lit columns therefore
    // need the text.
    EXPECT_GT(lit, 12);
}

TEST_F(DraggablePointTest, AnImageReplacesADiscOnlyWhenAskedAndASquareAlways)
{
    TempFolder folder;
    const std::string path = folder.Path("dot.png");
    {
        juce::Image red(juce::Image::ARGB, 8, 8, true);
        red.clear(red.getBounds(), juce::Colours::red);
        // The enclosing block closes the stream, so the file is completely written before the
        // cases below load it.
        juce::FileOutputStream stream{juce::File(path)};
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(red, stream));
    }
    struct Case
    {
        const char* mElement;
        bool mRedCentre;
    };
    const Case cases[] = {
        {R"(<e pt-color="ffffffff" pt-fill="1"/>)", false},
        {R"(<e pt-color="ffffffff" pt-fill="1" diplay-pt-img="1"/>)", true},
        {R"(<e pt-color="ffffffff" pt-fill="1" pt-shape="square"/>)", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mElement);
        Make(c.mElement);
        // Make builds a new point for each case, so the image has to be set again after it. A
        // failed load ends the test, as the centre's colour would then prove nothing.
        ASSERT_TRUE(mPoint->SetImageAttributeFromPath("bg-image", path));
        const juce::Colour centre = Paint().getPixelAt(13, 13);
        // White also has full red, so it is the low green that tells the image from the disc. The
        // comparison checks both outcomes: the image must show where expected and stay away
        // elsewhere.
        EXPECT_EQ(centre.getRed() > 200 && centre.getGreen() < 60, c.mRedCentre) << centre.toString();
    }
}

TEST_F(DraggablePointTest, HoveringGrowsThePointStepByStepAndLeavingShrinksIt)
{
    Make("<e/>");
    const auto event = [this] {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {13, 13}, {}, 0.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, mPoint.get(), mPoint.get(), juce::Time(), {13, 13}, juce::Time(), 0, false);
    };
    EXPECT_FLOAT_EQ(mPoint->GetDiameter(), DraggablePoint::kNormalDiameter);
    mPoint->mouseEnter(event());
    std::vector<float> sizes;
    for (int i = 0; i < 8; ++i)
    {
        // The callback is called by hand, which makes the number of steps exact and independent of
        // real time.
        mPoint->timerCallback();
        sizes.push_back(mPoint->GetDiameter());
    }
    // From 10.4 the diameter grows by 1 per step and stops at 15.6, one and a half times the
    // normal size. The sixth step adds only the remaining 0.2, and the last two show that it stays
    // there.
    const std::vector<float> growing{11.400001f, 12.400001f, 13.400001f, 14.400001f, 15.400001f, 15.6f, 15.6f, 15.6f};
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_NEAR(sizes[i], growing[i], 1e-4) << i;
    mPoint->mouseExit(event());
    // The way back is 5.2, so steps of 1 need six calls, the last one being cut short at the
    // normal diameter.
    for (int i = 0; i < 6; ++i)
        mPoint->timerCallback();
    EXPECT_FLOAT_EQ(mPoint->GetDiameter(), DraggablePoint::kNormalDiameter);
}

TEST_F(DraggablePointTest, TheWheelReachesTheOwnerAsAComponentThenAsTheOwner)
{
    Make("<e/>");
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.5f;
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {2, 3}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, mPoint.get(), mPoint.get(), juce::Time(), {2, 3}, juce::Time(), 0, false);
    mPoint->mouseWheelMove(event, wheel);
    // The point's top-left lies at (87, 37) in the owner.
    EXPECT_EQ(mOwner.mWheelPositions, (std::vector<juce::Point<int>>{{89, 40}}));
    EXPECT_EQ(mOwner.mPointWheels, (std::vector<std::pair<int, float>>{{1, 0.5f}}));
}

TEST_F(DraggablePointTest, PictureOfTheLooks)
{
    const char* const looks[] = {
        R"(<e pt-color="ff4fc3f7"/>)",
        R"(<e pt-color="ff4fc3f7" pt-fill="1" pt-dot-color="ff1e2127" pt-dot-size="0.4"/>)",
        R"(<e pt-color="ff4fc3f7" circled-pt="1"/>)",
        R"(<e pt-color="ffffb300" circled-pt="1" circled-pt-color="ffffffff" flat-design="1" pt-fill="1"/>)",
        R"(<e pt-color="ff4fc3f7" display-pt-shadow="1" pt-shadow-color="c0000000" pt-shadow-y="0.3"/>)",
        R"(<e pt-color="ff4fc3f7" pt-shape="square" pt-border-thickness="1"/>)",
    };
    std::vector<juce::Image> images;
    for (const char* look : looks)
    {
        Make(look);
        // At scale 2 a point gives a 52 pixel image. The image is kept because the next Make
        // destroys the point it was painted from.
        images.push_back(RenderComponent(*mPoint, 2.0f));
    }
    // Each look takes 56 pixels, its 52 and a gap of 4, with 4 more at the end: six looks give
    // 340. Adding or removing a look changes the picture's size.
    const juce::Image picture = RenderPainted(int(images.size()) * 56 + 4, 60, [&](juce::Graphics& g) {
        // The second look's inner dot has this same colour, so it appears as a hole in the filled
        // disc.
        g.fillAll(juce::Colour(0xff1e2127));
        for (size_t i = 0; i < images.size(); ++i)
            g.drawImageAt(images[i], 4 + int(i) * 56, 4);
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "draggable_points"));
}
