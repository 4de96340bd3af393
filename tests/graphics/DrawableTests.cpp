// Drawables without pictures: inheritance along the chain, the area model, the XML readers with
// their errors, the outlines and the text layout's measurements.
#include "jucecorvanelib/src/graphics/ADrawable.h"
#include "jucecorvanelib/src/graphics/DrawableImage.h"
#include "jucecorvanelib/src/graphics/DrawableLine.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/UiSession.h"

#include <cmath>
#include <set>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace {

// Counts repaint requests and keeps the address of the last sender. The sender can be a layer
// inside a drawable, such as its background, so tests compare mLast with the layer and not with
// the drawable around it.
struct DrawableRepaintCounter : IDrawable::RepaintHandler
{
    void RequestRepaint(IDrawable* inDrawable) override
    {
        ++mCount;
        mLast = inDrawable;
    }
    int mCount = 0;
    IDrawable* mLast = nullptr;
};

// The message of a CException thrown by the call, without its source suffix.
template <class F>
std::string DrawableErrorOf(F&& inCall)
{
    try
    {
        inCall();
    }
    catch (const Corvane::CException& e)
    {
        const std::string text = e.what();
        // Cutting at the last opening bracket keeps earlier ones, such as the "(max ...)" of a
        // range error. Without a bracket rfind gives npos and the whole text is returned.
        return text.substr(0, text.rfind('('));
    }
    // A call that doesn't throw gives this text, so the comparison in the test fails and shows it.
    // Exceptions of other types pass through.
    return "(nothing thrown)";
}

class Drawables : public UiTest
{
protected:
    void SetUp() override { UseBuiltContent(); }

    // Reads the first element of the text into the drawable, as a component's element is read.
    template <class D>
    void Read(D& ioDrawable, const std::string& inXml, const std::string& inPrefix = {}, bool inReadArea = false)
    {
        // The parsed text is destroyed on return, so the checks after a read see what the drawable
        // took from it.
        XmlText xml(inXml);
        ioDrawable.InitFromXML(xml.Root(), nullptr, mShared, inPrefix, inReadArea);
    }

    // Constants and the macro mode set here affect the later reads of the same test. GoogleTest
    // makes a new fixture for every test, so they don't carry over to the next one.
    SShared mShared;
};

} // namespace

TEST_F(Drawables, UnsetSettingsAreInheritedAlongTheChainElseTheirDefaults)
{
    ADrawable parent("parent");
    ADrawable child("child");
    // Nothing set anywhere: the defaults.
    EXPECT_EQ(child.GetRoundedCorners(), 0);
    EXPECT_EQ(child.GetRoundedCornersSize(), 0.0f);
    EXPECT_FALSE(child.GetBorderEnabled());
    // Sides are bits: 1 top, 2 bottom, 4 left and 8 right, so 15 is the full frame.
    EXPECT_EQ(child.GetBorderStyle(), 15);
    EXPECT_EQ(child.GetBorderOffset(), 0.0f);
    EXPECT_TRUE(child.GetTextDisplay());
    EXPECT_EQ(child.GetText(), "");
    // These are JUCE's justification flags: 4 for centred horizontally plus 32 for centred
    // vertically.
    EXPECT_EQ(child.mText.GetJustification(), 36);
    EXPECT_TRUE(child.GetArea().isEmpty());

    // The link is made while the parent is still empty. The values set on it afterwards must show
    // in the child, so getters have to walk the chain at each call and not copy at linking.
    child.SetParent(&parent);
    parent.SetBackgroundColour(juce::Colours::red);
    parent.mBorder.SetThickness(3.0f);
    parent.SetText("hello");
    parent.mText.SetFont(juce::Font(20.0f, juce::Font::bold));
    child.mBackground.SetColour(juce::Colours::blue);
    // A value of the child's own hides the parent's red, while the border and text it hasn't set
    // still come from the parent.
    EXPECT_EQ(child.mBackground.GetColour(), juce::Colours::blue);
    EXPECT_EQ(child.mBorder.GetThickness(), 3.0f);
    EXPECT_EQ(child.GetText(), "hello");
    EXPECT_TRUE(child.mText.GetFont().isBold());

    // The scale of the holder's context multiplies its lengths.
    CorvaneContext context;
    context.mScale = 1.5f;
    parent.SetContext(&context);
    // The thickness of 3 was set on the parent before it had a context, and is now read through
    // the child as 3 x 1.5.
    EXPECT_FLOAT_EQ(child.mBorder.GetThickness(), 4.5f);
    child.mBorder.SetThickness(3.0f);   // the child finds the same scale up the chain
    // A setter takes a length that is already scaled: 3 is read back as 3, not as 4.5, although
    // the scale is still 1.5.
    EXPECT_FLOAT_EQ(child.mBorder.GetThickness(), 3.0f);
    // The size is a setting apart from the font. The parent's font was made with height 20, yet
    // the result is 14 x 1.5 = 21, because SetFont on the text layer alone states no size.
    EXPECT_FLOAT_EQ(child.mText.GetFontSize(), 14.0f * 1.5f);   // no size anywhere: 14 times the top's scale

    // A null parent unlinks every layer.
    child.SetParent(nullptr);
    // Border and text layers each keep a parent pointer of their own, which SetParent on the
    // drawable has to keep in step with its own.
    EXPECT_EQ(child.mBorder.GetParent(), nullptr);
    EXPECT_EQ(child.mText.GetParent(), nullptr);
    // The text "hello" was held by the parent alone, so the child is back at the default once the
    // link is gone.
    EXPECT_EQ(child.GetText(), "");
}

TEST_F(Drawables, AreasAreFractionsOfTheBoundsOnceTheyHaveASize)
{
    ADrawable drawable;
    drawable.SetArea({10.0f, 5.0f, 50.0f, 20.0f});   // no bounds yet: absolute
    EXPECT_EQ(drawable.GetArea(), juce::Rectangle<float>(10.0f, 5.0f, 50.0f, 20.0f));
    drawable.SetBounds({0.0f, 0.0f, 100.0f, 40.0f});
    // The waiting absolute area is turned into fractions at the first bounds that have a size: 10
    // / 100, 5 / 40, 50 / 100 and 20 / 40.
    EXPECT_EQ(*drawable.GetOwnRelativeArea(), juce::Rectangle<float>(0.1f, 0.125f, 0.5f, 0.5f));
    drawable.SetBounds({0.0f, 0.0f, 200.0f, 80.0f});
    // The fractions are kept when the bounds double, so x is 0.1 x 200 = 20 and y is 0.125 x 80 =
    // 10.
    EXPECT_EQ(drawable.GetArea(), juce::Rectangle<float>(20.0f, 10.0f, 100.0f, 40.0f));
    // The layers live in the drawable's area.
    EXPECT_EQ(drawable.mText.GetArea(), juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 40.0f));

    // A pending width of 0 takes the bounds' width and then follows the bounds.
    ADrawable wide;
    wide.SetArea({0.0f, 10.0f, 0.0f, 10.0f});
    wide.SetBounds({0.0f, 0.0f, 80.0f, 40.0f});
    // Only the width of 0 is filled in, with 80. The height of 10 stays, which is a quarter of the
    // bounds.
    EXPECT_EQ(wide.GetArea(), juce::Rectangle<float>(0.0f, 10.0f, 80.0f, 10.0f));
    wide.SetBounds({0.0f, 0.0f, 160.0f, 40.0f});
    // The width was stored as the whole of the bounds, fraction 1, and so gives 160 here.
    EXPECT_EQ(wide.GetArea().getWidth(), 160.0f);

    // Area from XML: x and h given, y 0 and w the rest of the bounds' width.
    ADrawable read;
    // Bounds come before the read, because the missing width is worked out from them: 100 - 30 =
    // 70.
    read.SetBounds({0.0f, 0.0f, 100.0f, 50.0f});
    Read(read, R"(<d x="30" h="20"/>)", {}, true);
    const auto area = read.GetArea();
    // Values that go through a fraction and back can be off by rounding, so they are compared with
    // a tolerance. The y of 0 is exact.
    EXPECT_FLOAT_EQ(area.getX(), 30.0f);
    EXPECT_EQ(area.getY(), 0.0f);
    EXPECT_FLOAT_EQ(area.getWidth(), 70.0f);
    EXPECT_FLOAT_EQ(area.getHeight(), 20.0f);
}

TEST_F(Drawables, ASetterNotifiesTheNearestHandlerOnlyOnAChange)
{
    DrawableRepaintCounter handler;
    ADrawable base;
    ADrawable hover;
    hover.SetParent(&base);
    // The handler sits on the parent alone. A request from the child's background has to climb
    // from the layer through the chain to reach it.
    base.SetRepaintHandler(&handler);
    hover.mBackground.SetColour(juce::Colours::green);
    hover.mBackground.SetColour(juce::Colours::green);
    EXPECT_EQ(handler.mCount, 1);
    // The handler is given the layer whose setting changed, not the drawable that holds it.
    EXPECT_EQ(handler.mLast, &hover.mBackground);
    base.SetRoundedCorners(5);
    base.SetRoundedCorners(5);
    // With true the font's size is set as well, so the first call raises two requests. The
    // repeated call changes neither and raises none.
    hover.SetFont(juce::Font(12.0f), true);
    hover.SetFont(juce::Font(12.0f), true);
    EXPECT_EQ(handler.mCount, 4);   // the colour, the corners, the font and its size
    // The gradient written in place copies the inherited one and tells nobody.
    base.mBackground.SetGradient(Gradient{});
    // The count is taken after the gradient was set on the parent, so a request from that call
    // can't blur the comparison.
    const int before = handler.mCount;
    hover.mBackground.GetOwnGradientForWrite().mMirror = true;
    EXPECT_EQ(handler.mCount, before);
    EXPECT_TRUE(hover.mBackground.GetGradient().mMirror);
    // Had the parent's gradient been handed out for writing, the flag would be set here too, and
    // every other drawable inheriting from it would change.
    EXPECT_FALSE(base.mBackground.GetGradient().mMirror);
}

TEST_F(Drawables, SideSetsAndJustificationsFromTheirTexts)
{
    struct Sides
    {
        const char* text;
        // The largest number of letters allowed, 2 for corners and 3 for border sides in these
        // tests. The text "tlr" passes with 3 and throws with 2.
        int max;
        int sides;   // -1: an error
    };
    // The letters are combined as bits, so "tlr" is 1 + 4 + 8 = 13 and "tt" is still 1, though it
    // counts as two letters. Capitals are accepted. A leading 0 means no side whatever follows,
    // "1" and "a" mean all four, and an empty text is an error.
    for (const Sides& c : {Sides{"1", 2, 15}, {"2", 2, 0}, {"0", 2, 0}, {"0t", 2, 0}, {"tb", 2, 3}, {"TB", 2, 3},
                           {"a", 2, 15}, {"tl", 3, 5}, {"tlr", 3, 13}, {"tlr", 2, -1}, {"tlbr", 3, -1}, {"x", 2, -1},
                           {"", 2, -1}, {"tt", 2, 1}})
    {
        SCOPED_TRACE(c.text);
        if (c.sides >= 0)
            EXPECT_EQ(ADrawable::GetSidesFromAttribute(c.text, "knob", c.max), c.sides);
        else
            EXPECT_THROW(ADrawable::GetSidesFromAttribute(c.text, "knob", c.max), Corvane::CException);
    }
    // The two errors have their own messages. All letters of "tlb" are known but there are three
    // for a limit of 2, while "x" is short enough and is named as the unknown letter.
    EXPECT_EQ(DrawableErrorOf([] { ADrawable::GetSidesFromAttribute("tlb", "knob", 2); }),
              R"(Bad corner flag for drawable knob: "tlb".)");
    EXPECT_EQ(DrawableErrorOf([] { ADrawable::GetSidesFromAttribute("x", "knob", 2); }),
              R"(Unknown Corner flag 'x' for drawable knob: "x".)");

    struct Justify
    {
        const char* text;
        int flags;
    };
    // A text starting with a digit is taken as the flag value itself, decimal or hexadecimal:
    // "0x11" is 17. Letters give JUCE's flags, and an axis that isn't named is centred: "l" is 1 +
    // 32 = 33, "b" is 16 + 4 = 20, "j" is 64 + 32 = 96. With both named, "tr" is 8 + 2 = 10.
    for (const Justify& c : {Justify{"12", 12}, {"0x11", 17}, {"0", 0}, {"0x", 0}, {"c", 36}, {"cc", 36}, {"l", 33},
                             {"tr", 10}, {"b", 20}, {"TL", 9}, {"j", 96}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextDrawable::GetJustificationFromAttribute(c.text, "label"), c.flags);
    }
    // One flag per axis is allowed. Left with right, or top with bottom, is refused instead of
    // being combined or letting the last letter win.
    EXPECT_EQ(DrawableErrorOf([] { TextDrawable::GetJustificationFromAttribute("lr", "label"); }),
              R"(2 horizontal flags in justification type for drawable label: "lr".)");
    EXPECT_EQ(DrawableErrorOf([] { TextDrawable::GetJustificationFromAttribute("tb", "label"); }),
              R"(2 vertical flags in justification type for drawable label: "tb".)");
    EXPECT_EQ(DrawableErrorOf([] { TextDrawable::GetJustificationFromAttribute("q", "label"); }),
              R"(Unknown justification flag 'q' for drawable label: "q".)");
    EXPECT_EQ(DrawableErrorOf([] { TextDrawable::GetJustificationFromAttribute("", "label"); }),
              R"(Bad justification type for drawable label: "".)");
}

TEST_F(Drawables, GradientsReadFromXMLAndTheirErrors)
{
    mShared.mColourConstants["ACCENT"] = 0xff112233;
    // Every call starts from a new gradient, so an attribute missing from one text can't keep a
    // value from the read before. The prefix "bg-" is part of the attribute names but not of those
    // in the error messages.
    const auto read = [&](const std::string& inAttributes) {
        XmlText xml("<c " + inAttributes + "/>");
        Gradient gradient;
        gradient.InitFromXML(xml.Root(), nullptr, mShared, "panel", "bg-");
        return gradient;
    };
    const auto radial = read(R"(bg-radial-gradient="true")");
    EXPECT_EQ(radial.mType, Gradient::Type::Radial);
    EXPECT_TRUE(radial.mColors.empty());
    // An empty type counts as not given, so the separate radial flag still decides.
    EXPECT_EQ(read(R"(bg-gradient-type="" bg-radial-gradient="1")").mType, Gradient::Type::Radial);
    EXPECT_EQ(read(R"(bg-gradient-type="angular")").mType, Gradient::Type::Angular);
    // Empty parts are skipped, both between the semicolons of the stops and between the commas of
    // the direction, so "0,,0,1,1" is four numbers. The rule about 0 and 1 concerns the first and
    // last stop as written, and leaves 0.7 before 0.3 valid.
    const auto full = read(R"(bg-gradient-color="0,#000000;0.7,ACCENT;;0.3,#404040;1,#FFFFFF;" bg-gradient-size="0.5")"
                           R"( bg-mirror-gradient="1" bg-gradient-direction="0,,0,1,1")");
    ASSERT_EQ(full.mColors.size(), 4u);   // kept in their written order
    EXPECT_EQ(full.mColors[1].colour, juce::Colour(0xff112233));
    EXPECT_FLOAT_EQ(full.mColors[2].position, 0.3f);
    EXPECT_EQ(full.mSize, 0.5f);
    EXPECT_TRUE(full.mMirror);
    EXPECT_TRUE((full.mDirection == GradientDirection{0.0f, 0.0f, 1.0f, 1.0f}));
    const auto single = read(R"(bg-gradient-color="#FF0000")");
    ASSERT_EQ(single.mColors.size(), 1u);
    // A lone colour without a position is accepted and placed at the end, 1.
    EXPECT_EQ(single.mColors[0].position, 1.0f);

    // Being present is enough, even with the value 0, but the prefix has to match. The temporary
    // XmlText lives to the end of the full expression, so the root stays valid during the call.
    EXPECT_TRUE(Gradient::IsDefinedInXML(XmlText(R"(<c bg-mirror-gradient="0"/>)").Root(), nullptr, "bg-"));
    EXPECT_FALSE(Gradient::IsDefinedInXML(XmlText(R"(<c mirror-gradient="0"/>)").Root(), nullptr, "bg-"));

    const std::string malformed = "gradient-color attribute malformed. You must define at least 2 positions & colors. "
                                  "First position must be 0.0 and last one must be 1.0.";
    // One pair of position and colour is too few, unlike a lone colour. The next case has two
    // pairs but begins at 0.1, and gets the same message.
    EXPECT_EQ(DrawableErrorOf([&] { read(R"(bg-gradient-color="0,#FF0000;")"); }), malformed);
    EXPECT_EQ(DrawableErrorOf([&] { read(R"(bg-gradient-color="0.1,#FF0000;1,#00FF00")"); }), malformed);
    // A middle part without a comma is a syntax error, reported apart from the rule on the first
    // and last position.
    EXPECT_EQ(DrawableErrorOf([&] { read(R"(bg-gradient-color="0,#000000;0.5;1,#FFFFFF")"); }),
              R"(Bad syntax for gradient-color attribute. Expected "rel_pos,color;rel_pos,color;...")");
    // Type names are compared with their case, so "Radial" is refused although "radial" is valid.
    EXPECT_EQ(DrawableErrorOf([&] { read(R"(bg-gradient-type="Radial")"); }),
              "Unknown gradient-type value. Authorized values are: linear, radial & angular.");
    // Three numbers and five are both refused, so surplus values are not dropped silently.
    for (const char* direction : {"0,0,1", "0,0,1,1,0"})
        EXPECT_EQ(DrawableErrorOf([&] { read(std::string(R"(bg-gradient-direction=")") + direction + "\""); }),
                  "[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component panel");
    // At run time only hexadecimal colours.
    EXPECT_THROW(Gradient::ReadGradientColors("0,ACCENT;1,#FFFFFF", nullptr), Corvane::CException);
    // Written back, positions have six decimals and colours carry their alpha, so #FF0000 becomes
    // FFFF0000. A lone colour is written without a position, and can be read without the # sign.
    EXPECT_EQ(Gradient::ColorsToString(Gradient::ReadGradientColors("0,#FF0000;1,#0000FF", nullptr)),
              "0.000000,FFFF0000;1.000000,FF0000FF");
    EXPECT_EQ(Gradient::ColorsToString(Gradient::ReadGradientColors("80FF0000", nullptr)), "80FF0000");
    // Towards the left means x from 1 to 0, so the first stop is at the right edge.
    EXPECT_EQ(Gradient::DirectionToString(Gradient::ReadDirection("left", {})), "1.000000,0.000000,0.000000,0.000000");
}

TEST_F(Drawables, GradientFillsForARectangle)
{
    const juce::Rectangle<float> area(10.0f, 20.0f, 100.0f, 50.0f);
    const juce::Colour fallback(0xff406080);
    Gradient gradient;   // down, no stops: the plain colour darkened to brightened
    auto fill = gradient.CreateColourGradient(area, fallback);
    // The default direction goes down the left edge of the area, from y 20 to 20 + 50 = 70, at x
    // 10.
    EXPECT_EQ(fill.point1, juce::Point<float>(10.0f, 20.0f));
    EXPECT_EQ(fill.point2, juce::Point<float>(10.0f, 70.0f));
    EXPECT_EQ(fill.getColour(0), fallback.withMultipliedBrightness(0.9f));
    EXPECT_EQ(fill.getColour(1), fallback.withMultipliedBrightness(1.1f));

    // The stop's own position of 0.3 has no effect, as the colour is placed at 1.
    gradient.mColors = {{0.3f, juce::Colours::red}};   // one stop: from the plain colour to it
    fill = gradient.CreateColourGradient(area, fallback);
    EXPECT_EQ(fill.getColour(0), fallback);
    EXPECT_EQ(fill.getColourPosition(1), 1.0);

    gradient.mColors = {{0.0f, juce::Colours::black}, {1.0f, juce::Colours::white}};
    gradient.mSize = 0.5f;   // the end stays, the extent from it halves
    fill = gradient.CreateColourGradient(area, fallback);
    // The extent of 50 becomes 25 and the end stays at 70, so the start is 70 - 25 = 45.
    EXPECT_EQ(fill.point1, juce::Point<float>(10.0f, 45.0f));

    gradient.mSize = 1.0f;
    gradient.mMirror = true;
    gradient.mDirection = {0.5f, 0.5f, 1.0f, 0.5f};
    fill = gradient.CreateColourGradient(area, fallback);
    // The direction goes from the centre (60, 45) to the right edge (110, 45). Mirroring moves the
    // start as far to the other side, 60 - 50 = 10.
    EXPECT_EQ(fill.point1, juce::Point<float>(10.0f, 45.0f));
    EXPECT_EQ(fill.point2, juce::Point<float>(110.0f, 45.0f));
    EXPECT_EQ(fill.getColourAtPosition(0.0), juce::Colours::white);
    // The stops are squeezed into each half: position 0 lands in the middle at 0.5 and position 1
    // at both ends.
    EXPECT_EQ(fill.getColourAtPosition(0.5), juce::Colours::black);
    EXPECT_EQ(fill.getColourAtPosition(1.0), juce::Colours::white);

    // Angular, point 2 straight above point 1: 0 above, a quarter to the right, half below.
    juce::ColourGradient angular;
    angular.point1 = {50.0f, 50.0f};
    angular.point2 = {50.0f, 0.0f};
    angular.addColour(0.0, juce::Colours::black);
    angular.addColour(1.0, juce::Colours::white);
    const auto image = Gradient::RenderAngular(angular, {0, 0, 100, 100});
    // On a ramp from black to white the red channel divided by 255 is the share of a full turn, so
    // each sample below can be read as an angle.
    const auto level = [&](int x, int y) { return image.getPixelAt(x, y).getRed() / 255.0f; };
    // The pixel is picked with care: one to the left of this line the turn is nearly complete and
    // the level would be close to 1.
    EXPECT_NEAR(level(50, 5), 0.0f, 0.02f);   // just right of the start line
    EXPECT_NEAR(level(95, 49), 0.25f, 0.02f);
    EXPECT_NEAR(level(49, 95), 0.5f, 0.02f);
    EXPECT_NEAR(level(5, 50), 0.75f, 0.02f);

    // Inequality: one stop compares colours only; lists of different lengths differ.
    Gradient a, b;
    // A lone stop is painted at the end whatever its position, so 0.2 and 0.9 look the same and
    // must not count as a change.
    a.mColors = {{0.2f, juce::Colours::red}};
    b.mColors = {{0.9f, juce::Colours::red}};
    EXPECT_FALSE(a != b);
    b.mColors = {{0.0f, juce::Colours::red}, {1.0f, juce::Colours::red}};
    EXPECT_TRUE(a != b);
    a.mColors.clear();
    EXPECT_TRUE(a != b);
    b.mType = Gradient::Type::Radial;
    EXPECT_TRUE(Gradient{} != b);
}

TEST_F(Drawables, StrokeVisibilityAndTheLayersXMLReading)
{
    struct Case
    {
        const char* attributes;
        bool invisible;
    };
    // A gradient replaces the plain colour, so white with a gradient but no stops draws nothing.
    // With one stop the gradient starts from the plain colour, and an opaque one is visible even
    // if the stop is transparent. With two stops a faint alpha of 0x10 on one of them is enough.
    for (const Case& c : {
             Case{R"(color="#FF000000")", true},                                          // no thickness
             {R"(thickness="0" color="#FFFFFFFF")", true},                                // not above 0
             {R"(thickness="1" color="#00FFFFFF")", true},                                // transparent, no gradient
             {R"(thickness="1" color="#FFFFFFFF")", false},
             {R"(thickness="1" color="#FFFFFFFF" gradient="1")", true},                   // gradient without stops
             {R"(thickness="1" color="#FFFFFFFF" gradient="1" gradient-color="#00000000")", false},   // one stop
             {R"(thickness="1" color="#00FFFFFF" gradient="1" gradient-color="#00000000")", true},
             {R"(thickness="1" gradient="1" gradient-color="0,#00000000;1,#10000000")", false},
         })
    {
        SCOPED_TRACE(c.attributes);
        // A new stroke without a parent is used for every case, so a missing attribute means the
        // default and not a value from the case before.
        StrokeDrawable stroke;
        Read(stroke, std::string("<s ") + c.attributes + "/>");
        EXPECT_EQ(stroke.IsInvisible(), c.invisible);
    }

    // Reading a node replaces every setting of the layer: what it lacks is inherited again.
    StrokeDrawable parent, child;
    child.SetParent(&parent);
    Read(parent, R"(<s border-thickness="2" border-dash-length="4"/>)", "border-");
    Read(child, R"(<s border-thickness="5" border-color="#FF00FF00"/>)", "border-");
    EXPECT_EQ(child.GetThickness(), 5.0f);
    Read(child, R"(<s border-color="#FF00FF00"/>)", "border-");
    // The 5 of the previous read is cleared because this node has no thickness, and the parent's 2
    // shows again. A dash length was not given to the child in either read.
    EXPECT_EQ(child.GetThickness(), 2.0f);
    EXPECT_EQ(child.GetDashLength(), 4.0f);
    // Lengths may be written as arithmetic. The product 4e38 is above the largest float, about
    // 3.4e38, so it has to be checked before it is narrowed.
    const std::string tooBig = DrawableErrorOf([&] {
        Read(child, R"(<s border-thickness="4 * 100000000000000000000000000000000000000"/>)", "border-");
    });
    // The comparison stops after the first digit, because 4e38 has no exact double and may print
    // as 3999 and so on.
    EXPECT_EQ(tooBig.substr(0, 30), "attribute thickness too big: 3");
    EXPECT_NE(tooBig.find(".000000 (max 340282346638528859811704183484516925440.000000)"), std::string::npos);
    // The thickness is still the parent's 2, so nothing of the refused node was applied and the
    // child did not lose its link.
    EXPECT_EQ(child.GetLineWidth(), 2.0f);   // the failing read kept the state before it
    child.SetThickness(0.04f);
    // A positive thickness below 0.1 is drawn as 0.1, which keeps very thin lines from vanishing.
    EXPECT_FLOAT_EQ(child.GetLineWidth(), 0.1f);
}

TEST_F(Drawables, TextSettingsFromXMLAndTheirErrors)
{
    TextDrawable text;
    // The numbers accept arithmetic too, so "2+1" gives three lines.
    Read(text, R"(<t text="Hi" text-rotate="90" text-rotate-style="left" text-fitted="1" text-titlecase="true")"
               R"( text-justify="tr" text-fontsize="20" text-fitted-max-lines="2+1"/>)");
    EXPECT_EQ(text.GetText(), "Hi");
    // The XML gives degrees and the getter radians: 90 becomes half of pi.
    EXPECT_FLOAT_EQ(text.GetRotation(), juce::MathConstants<float>::halfPi);
    EXPECT_EQ(text.GetRotationStyle(), TextDrawable::Rotation::TopLeft);
    EXPECT_EQ(text.GetLayoutMode(), TextDrawable::LayoutMode::Fitted);
    EXPECT_EQ(text.GetCase(), TextDrawable::TextCase::Title);
    EXPECT_EQ(text.GetJustification(), 10);
    EXPECT_EQ(text.GetFittedMaxLines(), 3);
    EXPECT_FLOAT_EQ(text.GetFont().getHeightInPoints(), 20.0f);

    // Only a colour: the font, justification, rotation style, mode and case stay; the rest goes.
    Read(text, R"(<t text-color="#FFFFFFFF"/>)");
    // This differs from the stroke layer, where a setting missing from the node is dropped. A
    // caller who reuses a text layer for another node must expect these settings to carry over.
    EXPECT_EQ(text.GetText(), "");
    EXPECT_EQ(text.GetJustification(), 10);
    EXPECT_EQ(text.GetRotationStyle(), TextDrawable::Rotation::TopLeft);
    EXPECT_EQ(text.GetLayoutMode(), TextDrawable::LayoutMode::Fitted);
    EXPECT_EQ(text.GetCase(), TextDrawable::TextCase::Title);
    EXPECT_EQ(text.GetRotation(), 0.0f);
    // The font stays but its size doesn't: the 20 of the first read is gone and the default of 14
    // applies.
    EXPECT_FLOAT_EQ(text.GetFont().getHeightInPoints(), 14.0f);

    // The style is compared with its case, so "left" was accepted above and "Left" is not.
    EXPECT_EQ(DrawableErrorOf([&] { Read(text, R"(<t text-rotate-style="Left"/>)"); }),
              "[TextDrawable] Invalid rotation type attribute: Left");
    EXPECT_EQ(DrawableErrorOf([&] { Read(text, R"(<t text-multiline="1" text-fitted="true"/>)"); }),
              "[TextDrawable] Attributes text-multiline and text-fitted are exclusive.");
    EXPECT_EQ(DrawableErrorOf([&] { Read(text, R"(<t text-uppercase="1" text-lowercase="0" text-titlecase="1"/>)"); }),
              "[TextDrawable] Attributes text-uppercase and text-lowercase and text-titlecase are exclusive.");
    // A value of 0 is still a statement and selects the single line, where a missing attribute
    // would leave the earlier mode. The case below works the same way.
    Read(text, R"(<t text-multiline="0"/>)");
    EXPECT_EQ(text.GetLayoutMode(), TextDrawable::LayoutMode::SingleLine);
    Read(text, R"(<t text-uppercase="0"/>)");
    EXPECT_EQ(text.GetCase(), TextDrawable::TextCase::None);

    // Constants and macros in texts.
    mShared.mStringConstants["NAME"] = "Lead";
    Read(text, R"(<t text="NAME"/>)");
    EXPECT_EQ(text.GetText(), "Lead");
    mShared.mMacroMode = true;
    Read(text, R"(<t text="${NAME} 2"/>)");
    EXPECT_EQ(text.GetText(), "Lead 2");

    // Title case also lowers the rest of each word, and it keeps runs of spaces and leading ones.
    EXPECT_EQ(TextDrawable::ApplyCase("hELLO wORLD", TextDrawable::TextCase::Title), "Hello World");
    EXPECT_EQ(TextDrawable::ApplyCase("  two  words", TextDrawable::TextCase::Title), "  Two  Words");
    // Only ASCII letters change, so the umlaut and the sharp s stay as they are inside the
    // capitals.
    EXPECT_EQ(TextDrawable::ApplyCase("Grüße", TextDrawable::TextCase::Upper), "GRüßE");
}

TEST_F(Drawables, TextLayoutModes)
{
    const juce::Font inter = AFont::GetInstance()->GetFont(kFontInterRegular);
    TextDrawable text;
    text.SetFont(inter);
    text.SetColour(juce::Colours::white);
    text.SetBounds({0.0f, 0.0f, 100.0f, 30.0f});
    const std::string longText = "Resonance and cutoff";
    // A layer without text has empty bounds, even though it has a font and an area.
    EXPECT_TRUE(text.GetTextBounds({}, true).isEmpty());

    // Single line: too wide is cut; with the ellipsis it ends with "...".
    const auto glyphsOf = [&](const std::string& inText, bool inEllipsis) {
        juce::GlyphArrangement glyphs;
        text.LayoutGlyphs(glyphs, inText, inEllipsis);
        juce::String shown;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            shown += glyphs.getGlyph(i).getCharacter();
        return std::make_pair(shown.toStdString(), glyphs.getBoundingBox(0, -1, true));
    };
    // The half pixel of tolerance allows for fractional glyph widths at the right edge of 100.
    EXPECT_LE(glyphsOf(longText, false).second.getRight(), 100.5f);
    text.SetEllipsize(true);
    EXPECT_EQ(glyphsOf(longText, true).first.substr(glyphsOf(longText, true).first.size() - 3), "...");
    // The ellipsis needs both the layer's setting and the argument of the call. With false the
    // text is simply cut, although the setting is on.
    EXPECT_EQ(glyphsOf(longText, false).first.find("..."), std::string::npos);

    // Auto-reduce: the font shrinks to the width (measured on the transformed text).
    text.SetAutoReduceFontSize(true);
    text.SetCase(TextDrawable::TextCase::Upper);
    const auto reduced = glyphsOf(longText, true);
    // The text was passed in mixed case and comes out whole and in capitals, so the layout applies
    // the case itself. As it fits after shrinking, no ellipsis appears even though that setting is
    // still on.
    EXPECT_EQ(reduced.first, "RESONANCE AND CUTOFF");
    EXPECT_NEAR(reduced.second.getWidth(), 100.0f, 1.5f);
    // Both settings go back to their defaults, as they would change the measurements of the modes
    // below.
    text.SetCase(TextDrawable::TextCase::None);
    text.SetAutoReduceFontSize(false);

    // Multiline: three lines in 30 pixels are cut after the second with "...".
    text.SetLayoutMode(TextDrawable::LayoutMode::Multiline);
    text.SetFontSize(14.0f);
    // The letter "t" is top and centred across, 8 + 4 = 12, so the cut text has to begin at y 0.
    text.SetJustification(TextDrawable::GetJustificationFromAttribute("t", {}));
    const std::string threeLines = "one two three four five six seven eight nine ten";
    const auto cut = glyphsOf(threeLines, true);
    EXPECT_EQ(cut.first.substr(cut.first.size() - 3), "...");
    EXPECT_LE(cut.second.getBottom(), 30.5f);
    EXPECT_NEAR(cut.second.getY(), 0.0f, 0.5f);
    text.SetJustification(TextDrawable::GetJustificationFromAttribute("b", {}));
    // A single short line shows the vertical placement: with "b" its lower edge meets the bottom
    // of the area at 30.
    EXPECT_NEAR(glyphsOf("one", true).second.getBottom(), 30.0f, 0.5f);

    // Fitted with one line: the font is lowered while the text spreads over two lines.
    text.SetLayoutMode(TextDrawable::LayoutMode::Fitted);
    text.SetFittedMaxLines(1);
    text.SetBounds({0.0f, 0.0f, 100.0f, 60.0f});
    juce::GlyphArrangement fitted;
    text.LayoutGlyphs(fitted, "first\nsecond", true);
    // A glyph's top is its baseline less the font's ascent, so letters of different shapes share
    // it along a line. The number of different tops is the number of lines.
    std::set<int> tops;
    for (int i = 0; i < fitted.getNumGlyphs(); ++i)
        tops.insert(int(fitted.getGlyph(i).getTop()));
    EXPECT_GE(tops.size(), 2u);   // a line break stays: the loop stops at height 8
    const auto& glyph = fitted.getGlyph(0);
    // Bottom minus top is the font's height, here at the floor of 8 with a small allowance for
    // rounding.
    EXPECT_LE(glyph.getBottom() - glyph.getTop(), 8.05f);
}

TEST_F(Drawables, OutlinesOfTheFillAndTheBorder)
{
    ADrawable drawable;
    drawable.SetBounds({0.0f, 0.0f, 100.0f, 50.0f});
    drawable.SetBorderOffset(2.0f);
    // With no area given, the drawable's own is used. The offset of 2 is taken from every side, so
    // 100 x 50 becomes 96 x 46.
    auto shape = drawable.ComputeShape(std::nullopt);
    EXPECT_EQ(shape.type, DrawableShapeType::Rectangle);
    EXPECT_EQ(shape.area, juce::Rectangle<float>(2.0f, 2.0f, 96.0f, 46.0f));

    drawable.SetBorderOffset(0.0f);
    // The letter "t" means both top corners. With them the outline can't be a plain rectangle any
    // more, so the shape's type changes to a path.
    drawable.SetRoundedCorners(ADrawable::GetSidesFromAttribute("t", {}, 2));
    drawable.SetRoundedCornersSize(8.0f);
    shape = drawable.ComputeShape(std::nullopt);
    ASSERT_EQ(shape.type, DrawableShapeType::Path);
    // The point is about 10.6 from the corner's centre at (8, 8), which is more than the radius of
    // 8, so it lies outside the curve.
    EXPECT_FALSE(shape.path.contains(0.5f, 0.5f));    // top-left rounded
    EXPECT_TRUE(shape.path.contains(0.5f, 49.5f));    // bottom-left square

    // A visible border widens the fill's corners by its thickness; its line is inset by half.
    drawable.SetRoundedCorners(15);
    drawable.SetBorderEnabled(true);
    drawable.mBorder.SetThickness(2.0f);
    drawable.mBorder.SetColour(juce::Colours::white);
    shape = drawable.ComputeShape(std::nullopt);
    juce::Path expected;
    // The corner size of 8 plus the thickness of 2 gives the radius of 10. The fill itself still
    // covers the full 100 x 50.
    expected.addRoundedRectangle(0.0f, 0.0f, 100.0f, 50.0f, 10.0f, 10.0f, true, true, true, true);
    EXPECT_TRUE((shape == DrawableShape{DrawableShapeType::Path, expected, {}}));
    const auto border = drawable.ComputeBorderPath(std::nullopt, std::nullopt);
    // A stroke is centred on its path, so an inset of 1 keeps a line of 2 pixels inside the area:
    // 100 - 2 by 50 - 2.
    EXPECT_EQ(border.path.getBounds(), juce::Rectangle<float>(1.0f, 1.0f, 98.0f, 48.0f));

    // Inside a 3-pixel border the outline is scaled by 0.94 and 0.88 and moved by 3.
    drawable.mBorder.SetThickness(3.0f);
    const auto inner = drawable.GetInnerShape();
    // The factors come from taking the border off both sides: (100 - 6) / 100 = 0.94 and (50 - 6)
    // / 50 = 0.88. Scaling leaves small errors, hence the tolerances.
    EXPECT_NEAR(inner.area.getX(), 3.0f, 1e-4f);
    EXPECT_NEAR(inner.area.getWidth(), 94.0f, 1e-3f);
    EXPECT_NEAR(inner.area.getHeight(), 44.0f, 1e-3f);

    // Sides alone: "b" without rounding is one line across the full width at the bottom.
    ADrawable sides;
    sides.SetBounds({0.0f, 0.0f, 100.0f, 50.0f});
    sides.mBorder.SetThickness(2.0f);
    sides.SetBorderStyle(ADrawable::GetSidesFromAttribute("b", {}, 3));
    const auto bottom = sides.ComputeBorderPath(std::nullopt, std::nullopt).path.getBounds();
    // The line's centre is half its thickness above the bottom, 50 - 1 = 49. The path is a bare
    // line, so its bounds have no height.
    EXPECT_EQ(bottom, juce::Rectangle<float>(0.0f, 49.0f, 100.0f, 0.0f));
    // "tl" with every corner rounded: the top stops where the top-right curve would start.
    sides.SetBorderStyle(ADrawable::GetSidesFromAttribute("tl", {}, 3));
    sides.SetRoundedCorners(15);
    sides.SetRoundedCornersSize(10.0f);
    const auto corner = sides.ComputeBorderPath(std::nullopt, std::nullopt).path.getBounds();
    // The inset of 1 and the corner of 10 both come off: 100 - 1 - 10 = 89 across and 50 - 1 - 10
    // = 39 down. The curve joining the two sides at the top left is kept.
    EXPECT_FLOAT_EQ(corner.getRight(), 89.0f);
    EXPECT_FLOAT_EQ(corner.getBottom(), 39.0f);
    EXPECT_FLOAT_EQ(corner.getX(), 1.0f);
    EXPECT_FLOAT_EQ(corner.getY(), 1.0f);

    // An area without width: the shape's area is the path's bounds.
    const auto thin = sides.ComputeShape(juce::Rectangle<float>(5.0f, 5.0f, 0.0f, 30.0f));
    EXPECT_EQ(thin.area, thin.path.getBounds());
}

TEST_F(Drawables, CompositeXMLReading)
{
    ADrawable base("knob");
    // Mixes prefixed attributes with short forms such as fontsize and uppercase, which belong to
    // the text layer and are passed on by the drawable.
    Read(base, R"(<k rounded-corners-size="6" border-thickness="2" border-color="#FFFFFFFF" bg-color="#FF102030")"
               R"( text="Cut" text-ellipsize="0" ellipsize="1" fontsize="18" uppercase="1" gradient-color="#FF0000"/>)");
    EXPECT_EQ(base.GetRoundedCorners(), 15);   // a size alone rounds every corner
    EXPECT_TRUE(base.GetBorderEnabled());      // a thickness turns the border on
    EXPECT_TRUE(base.mText.GetEllipsize());    // the short form wins
    EXPECT_FLOAT_EQ(base.mText.GetFontSize(), 18.0f);
    // Capitals are applied for display, while the stored text stays "Cut", as the hover drawable
    // below inherits it.
    EXPECT_EQ(base.mText.GetDisplayText(), "CUT");
    EXPECT_EQ(base.mBackground.GetGradient().mColors.size(), 1u);

    ADrawable off;
    Read(off, R"(<k border-thickness="2" border="0" rounded-corners="t" rounded-corners-size="6"/>)");
    // An explicit border="0" wins over the thickness, which would otherwise turn the border on.
    EXPECT_FALSE(off.GetBorderEnabled());
    // Named corners are respected: the size doesn't widen "t" to all four.
    EXPECT_EQ(off.GetRoundedCorners(), 1);

    // A hover look: only what it states; no gradient, font or short forms behind a prefix.
    ADrawable hover;
    hover.SetParent(&base);
    Read(hover, R"(<k hover-bg-color="#FF405060" hover-border-offset="3" fontsize="30" gradient-type="radial"/>)",
         "hover-");
    EXPECT_EQ(hover.mBackground.GetColour(), juce::Colour(0xff405060));
    EXPECT_EQ(hover.GetBorderOffset(), 3.0f);
    // The size of 30 was written without the prefix and so doesn't belong to this look. The 18
    // comes from the parent.
    EXPECT_FLOAT_EQ(hover.mText.GetFontSize(), 18.0f);
    EXPECT_EQ(hover.GetText(), "Cut");
    // A second read replaces the first, so the offset of 3 is cleared. The parent has none either,
    // which leaves the default.
    Read(hover, R"(<k hover-bg-color="#FF405060"/>)", "hover-");
    EXPECT_EQ(hover.GetBorderOffset(), 0.0f);   // absent: inherited again

    // fitted-max-lines is read only in the fitted mode.
    ADrawable fitted;
    Read(fitted, R"(<k fitted-max-lines="3"/>)");
    // Outside the fitted mode the attribute is ignored without an error, and the default of 1000
    // lines stays.
    EXPECT_EQ(fitted.mText.GetFittedMaxLines(), 1000);
    Read(fitted, R"(<k text-fitted="1" fitted-max-lines="3"/>)");
    EXPECT_EQ(fitted.mText.GetFittedMaxLines(), 3);
}

TEST_F(Drawables, LinesAndImagesFromXML)
{
    DrawableLine early;
    Read(early, R"(<line x1="0" x2="100" line-thickness="2"/>)");
    early.SetBounds({0.0f, 0.0f, 100.0f, 20.0f});
    // A line turns its coordinates into fractions during the read and has no size to divide by
    // here. Unlike an area set early, they are not kept waiting for the bounds, so bounds must be
    // set before the XML is read.
    EXPECT_EQ(early.GetRelativeLine(), (DrawableLine::RelativeLine{0.0f, 0.0f, 0.0f, 0.0f}));   // read too early

    DrawableLine line;
    line.SetBounds({0.0f, 0.0f, 100.0f, 20.0f});
    Read(line, R"(<line x1="0" x2="100" x="50" w="10" line-thickness="2" thickness="7"/>)");
    // The end is 100 / 100 = 1 and the missing y values are 0. The x and w of the node are not the
    // line's coordinates and have no effect, so its area stays the full bounds.
    EXPECT_EQ(line.GetRelativeLine(), (DrawableLine::RelativeLine{0.0f, 0.0f, 1.0f, 0.0f}));
    // The line's own attribute is used, and the plain thickness of 7 is ignored.
    EXPECT_EQ(line.GetThickness(), 2.0f);
    EXPECT_EQ(line.GetArea(), juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 20.0f));

    TempFolder folder;
    folder.Folder().getChildFile("images").createDirectory();
    {
        // As in the picture tests, the end of the block closes the stream, so the file is complete
        // before it is looked up.
        juce::FileOutputStream out(folder.Folder().getChildFile("images/dot.png"));
        juce::PNGImageFormat().writeImageToStream(juce::Image(juce::Image::ARGB, 4, 4, true), out);
    }
    Corvane::Resources::GetInstance()->AddNewResourcesPath(folder.Folder().getFullPathName().toStdString() + "/");
    DrawableImage image;
    Read(image, R"(<i bg-image="images/dot.png"/>)");
    // The name may hold the path of the temporary folder, which changes between runs, so only the
    // file's part is checked.
    EXPECT_NE(image.GetImageName().find("dot.png"), std::string::npos);
    Read(image, R"(<i bg-image="images/none.png"/>)");   // unresolved: the old name stays
    EXPECT_NE(image.GetImageName().find("dot.png"), std::string::npos);
    Read(image, R"(<i bg-image=""/>)");
    // An empty value clears the image, whereas a name that can't be found leaves the old one in
    // place.
    EXPECT_EQ(image.GetImageName(), "");
}
