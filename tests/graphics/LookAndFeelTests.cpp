// The look-and-feel's configuration: XML reading, copies, fonts and glows.
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/ALookAndFeel.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/common/LogCapture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/UiSession.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::XmlText;

namespace {

// Runs the call and returns the text of the CException it throws, or an empty string when nothing
// is thrown. An expected message is not found in an empty string, so a missing exception fails the
// caller's check. Exceptions of other types pass through and fail the test.
std::string LookAndFeelErrorOf(const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const CException& e)
    {
        return e.what();
    }
    return "";
}

// Makes the built content available to each test. The shared state handed to InitFromXML is new
// for each test, while singletons such as AColour are not.
class LookAndFeelXml : public Corvane::Test::UiTest
{
protected:
    void SetUp() override { Corvane::Test::UseBuiltContent(); }
    SShared mShared;
};

} // namespace

TEST_F(LookAndFeelXml, ChildrenSetMetricsStringsColoursAndTheToggleFlag)
{
    BaseLookAndFeel lnf("test");
    // A null node is accepted and leaves the defaults, which the next three checks record.
    EXPECT_TRUE(lnf.InitFromXML(nullptr, mShared));
    EXPECT_EQ(lnf.GetMetric("combo-roundedcorner"), 5.0f);
    EXPECT_EQ(lnf.GetMetric("popupmenu-item-height"), 32.0f);
    EXPECT_TRUE(lnf.UsesDefaultToggleButton());

    XmlText xml(R"(<lookandfeel>
        <constants name="combo-roundedcorner" value="8"/>
        <constants name="scrollbar-thumbindent" value="1.5px"/>
        <constants name="combo-two-triangles" value="yes"/>
        <string name="popupmenu-tick-icon" value="T"/>
        <colour name="combobox-text" value="#FF112233"/>
        <user_togglebutton/>
    </lookandfeel>)");
    EXPECT_TRUE(lnf.InitFromXML(xml.Root(), mShared));
    EXPECT_EQ(lnf.GetMetric("combo-roundedcorner"), 8.0f);
    EXPECT_EQ(lnf.GetMetric("scrollbar-thumbindent"), 1.5f);   // atof: the number before the unit
    EXPECT_EQ(lnf.GetMetric("combo-two-triangles"), 0.0f);     // atof: no number
    EXPECT_EQ(lnf.GetString("popupmenu-tick-icon"), "T");
    // One named colour sets three colour ids of the combo box: text, button and arrow.
    for (const int id : {juce::ComboBox::textColourId, juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId})
        EXPECT_EQ(lnf.findColour(id).getARGB(), 0xFF112233u);
    EXPECT_FALSE(lnf.UsesDefaultToggleButton());
}

TEST_F(LookAndFeelXml, ABrokenChildThrowsAndLeavesTheChildrenBeforeItApplied)
{
    const struct
    {
        // Each text begins with a valid constant of 9, followed by one child that cannot be
        // applied.
        const char* xml;
        const char* message;
    } cases[] = {
        {R"(<l><constants name="combo-roundedcorner" value="9"/><constants name="combo-rounded" value="1"/></l>)",
         "Attribute combo-rounded not initialized on lookandfeel CTOR"},
        {R"(<l><constants name="combo-roundedcorner" value="9"/><string name="tick" value="1"/></l>)",
         "Attribute tick not initialized on lookandfeel <string>"},
        {R"(<l><constants name="combo-roundedcorner" value="9"/><colour name="window-bg" value="#FF000000"/></l>)",
         "Colour window-bg is not a part of the colors available for look'n'feel customization."},
        {R"(<l><constants name="combo-roundedcorner" value="9"/><colour name="combobox-bg"/></l>)",
         "Attribute (value) required not defined"},
        {R"(<l><constants name="combo-roundedcorner" value="9"/><colour name="combobox-bg" value="#F00"/></l>)",
         "Attribute color malformed #F00"},
        {R"(<l><constants name="combo-roundedcorner" value="9"/><xmlfile/></l>)",
         "Attribute (filename) required not defined"},
        {R"(<l><constants name="combo-roundedcorner" value="9"/><font name="x"/></l>)",
         "[XML] Invalid Node in LookAndFeel: font"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        // A new object for each case, so the 9 checked below cannot be left over from the case
        // before.
        BaseLookAndFeel lnf("test");
        XmlText xml(c.xml);
        const std::string error = LookAndFeelErrorOf([&] { lnf.InitFromXML(xml.Root(), mShared); });
        // Searched for within the text, because the exception may say more than the message
        // itself.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The default is 5, so 9 shows that the first child was applied and is not rolled back by
        // the exception.
        EXPECT_EQ(lnf.GetMetric("combo-roundedcorner"), 9.0f);
    }
}

TEST_F(LookAndFeelXml, IncludedFilesAreReadInPlaceAndAFileIncludingItselfOnce)
{
    Corvane::Test::TempFolder folder;
    Corvane::Test::LogCapture log({"gui"}, "lookandfeel_includes");
    const std::string inner = folder.Write("inner.xml", R"(<rootnode><lookandfeel>
        <constants name="combo-txt-padding" value="4"/>
        <constants name="combo-roundedcorner" value="3"/>
    </lookandfeel></rootnode>)");
    // The path is needed before the file is written, since the file has to name itself.
    const std::string loop = folder.Path("loop.xml");
    folder.Write("loop.xml", "<rootnode><lookandfeel><constants name=\"popupmenu-item-height\" value=\"20\"/>"
                             "<xmlfile filename=\"" + loop + "\"/><constants name=\"combo-two-triangles\" value=\"1\"/>"
                             "</lookandfeel></rootnode>");
    // Three files that give no settings in different ways: one without a <lookandfeel> element,
    // which is passed over, one with another root, and one that is cut off. The last two throw
    // when they are included below.
    const std::string empty = folder.Write("empty.xml", "<rootnode><other/></rootnode>");
    const std::string broken = folder.Write("broken.xml", "<notroot/>");
    const std::string unparsable = folder.Write("unparsable.xml", "<rootnode><lookandfeel>");

    BaseLookAndFeel lnf("test");
    // The include is read before the following child: the last write of a metric wins.
    XmlText xml("<l><constants name=\"combo-roundedcorner\" value=\"7\"/><xmlfile filename=\"" + inner +
                "\"/><xmlfile filename=\"" + folder.Path("missing.xml") + "\"/><xmlfile filename=\"" + empty +
                "\"/><xmlfile filename=\"" + loop + "\"/></l>");
    EXPECT_TRUE(lnf.InitFromXML(xml.Root(), mShared));
    EXPECT_EQ(lnf.GetMetric("combo-txt-padding"), 4.0f);
    // The outer text sets 7 first, then the included file sets 3.
    EXPECT_EQ(lnf.GetMetric("combo-roundedcorner"), 3.0f);
    EXPECT_EQ(lnf.GetMetric("popupmenu-item-height"), 20.0f);
    // This constant stands behind the self-include, so reading has to go on after that include is
    // refused.
    EXPECT_EQ(lnf.GetMetric("combo-two-triangles"), 1.0f);
    // A missing file is logged and skipped, in contrast to a file that exists without the expected
    // root.
    EXPECT_TRUE(log.Contains("Read xmlfilecomponent " + folder.Path("missing.xml"))) << log.All();
    // The outer text includes the loop file once; its include of itself is refused at the first
    // attempt. Without that stop the reading would never end.
    EXPECT_EQ(log.Count("includes itself"), 1u) << log.All();

    XmlText bad("<l><xmlfile filename=\"" + broken + "\"/></l>");
    const std::string error = LookAndFeelErrorOf([&] { lnf.InitFromXML(bad.Root(), mShared); });
    EXPECT_NE(error.find("Node (rootnode in file " + broken + ") required not defined "), std::string::npos) << error;
    // A file that cannot be parsed gives the same error as one with another root, so callers have
    // a single message to handle.
    XmlText cut("<l><xmlfile filename=\"" + unparsable + "\"/></l>");
    const std::string cutError = LookAndFeelErrorOf([&] { lnf.InitFromXML(cut.Root(), mShared); });
    EXPECT_NE(cutError.find("Node (rootnode in file " + unparsable + ") required not defined "), std::string::npos)
        << cutError;
}

TEST_F(LookAndFeelXml, ACopyTakesColoursFromAnyLookAndFeelAndSettingsFromOurs)
{
    juce::LookAndFeel_V4 plain;
    plain.setColour(juce::Label::textColourId, juce::Colour(0xFF010101));
    plain.setColour(juce::Slider::thumbColourId, juce::Colour(0xFF020202));   // not inherited
    // The source is a plain JUCE look-and-feel, so certain colours can be taken over, but there
    // are no metrics to copy and these keep their defaults.
    BaseLookAndFeel fromPlain("copy", plain);
    EXPECT_EQ(fromPlain.findColour(juce::Label::textColourId).getARGB(), 0xFF010101u);
    EXPECT_NE(fromPlain.findColour(juce::Slider::thumbColourId).getARGB(), 0xFF020202u);
    EXPECT_EQ(fromPlain.GetMetric("combo-roundedcorner"), 5.0f);

    BaseLookAndFeel base("base");
    XmlText xml(R"(<l><constants name="combo-roundedcorner" value="11"/><user_togglebutton/>
                   <string name="popupmenu-submenu-icon" value="S"/><colour name="popupmenu-bg" value="#FF445566"/></l>)");
    base.InitFromXML(xml.Root(), mShared);
    // Set directly on the object and not through a named colour. The last check expects the copy
    // to have the named colour instead, so this change does not travel with it.
    base.setColour(BaseLookAndFeel::PopupMenuSeparatorColourId, juce::Colour(0xFF0000AA));
    // The font is set by hand to a height of 23, to show that the copy takes it over instead of
    // making a default one.
    base.SetPopupMenuFont(juce::Font(23.0f));
    BaseLookAndFeel copy("copy", base);
    EXPECT_EQ(copy.GetMetric("combo-roundedcorner"), 11.0f);
    EXPECT_EQ(copy.GetString("popupmenu-submenu-icon"), "S");
    EXPECT_FALSE(copy.UsesDefaultToggleButton());
    EXPECT_EQ(copy.findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFF445566u);
    EXPECT_EQ(copy.getPopupMenuFont().getHeight(), 23.0f);
    EXPECT_EQ(copy.findColour(BaseLookAndFeel::PopupMenuSeparatorColourId),
              AColour::GetInstance()->GetColour("popupmenu-separator-color"));
}

TEST_F(LookAndFeelXml, TheApplicationLookAndFeelRedefinesNamedColours)
{
    // Both objects are shared by the whole process, so what is changed here is seen by later tests
    // until it is set back.
    auto* lnf = ALookAndFeel::GetInstance();
    auto* colours = AColour::GetInstance();
    EXPECT_TRUE(lnf->InitFromXML(nullptr, mShared));
    EXPECT_EQ(lnf->findColour(juce::PopupMenu::backgroundColourId), colours->GetColour("popupmenu-bg"));

    XmlText xml(R"(<l><colour name="popupmenu-bg" value="#FF101010"/><colour name="label-passive" value="#FF202020"/></l>)");
    EXPECT_TRUE(lnf->InitFromXML(xml.Root(), mShared));
    // The colour is checked in both places: the XML changes the named colour, and the
    // look-and-feel's colour id follows it.
    EXPECT_EQ(colours->GetColour("popupmenu-bg").getARGB(), 0xFF101010u);
    EXPECT_EQ(lnf->findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFF101010u);
    EXPECT_EQ(colours->GetColour("label-passive").getARGB(), 0xFF202020u);

    XmlText unknown(R"(<l><colour name="popupmenu-text" value="#FF303030"/><colour name="nope" value="#FF000000"/></l>)");
    // Remembered because the XML below changes the named colour and then fails. The ids are
    // brought up to date after the children have been read, so this one must keep its old value.
    const auto before = lnf->findColour(juce::PopupMenu::textColourId);
    const std::string error = LookAndFeelErrorOf([&] { lnf->InitFromXML(unknown.Root(), mShared); });
    EXPECT_NE(error.find("Colour nope not defined."), std::string::npos) << error;
    EXPECT_EQ(colours->GetColour("popupmenu-text").getARGB(), 0xFF303030u);   // applied before the error
    EXPECT_EQ(lnf->findColour(juce::PopupMenu::textColourId), before);         // not re-applied

    // Gives the three redefined names fixed values again, so the test colours do not reach tests
    // that run later in this process.
    colours->SetColour("popupmenu-bg", juce::Colour(0xFF2E3033));
    colours->SetColour("popupmenu-text", juce::Colour(0xFFF0F0F0));
    colours->SetColour("label-passive", juce::Colour(0xFF7AACDE));
}

TEST_F(LookAndFeelXml, FontsComeFromTheShippedFilesOrADefault)
{
    BaseLookAndFeel lnf("test");
    EXPECT_EQ(lnf.GetIconFont().getTypefaceName(), "Corvane Icons");
    EXPECT_EQ(lnf.GetFontAwesomeFont().getTypefaceName(), "FontAwesome");
    const auto popup = lnf.GetDefaultPopupMenuFont();
    EXPECT_EQ(popup.getTypefaceName(), "Inter");
    // The default popupmenu-item-height of 32 is taken as a height in points.
    EXPECT_NEAR(popup.getHeightInPoints(), 32.0f, 0.01f);

    XmlText zero(R"(<l><constants name="popupmenu-item-height" value="0"/></l>)");
    lnf.InitFromXML(zero.Root(), mShared);
    // A height of zero is raised to the lower limit of 0.1.
    EXPECT_FLOAT_EQ(lnf.GetDefaultPopupMenuFont().getHeight(), 0.1f);
    XmlText twenty(R"(<l><constants name="popupmenu-item-height" value="20"/></l>)");
    lnf.InitFromXML(twenty.Root(), mShared);
    // Kept as the unscaled height against which the scaled ones below are measured.
    const float height = lnf.GetDefaultPopupMenuFont().getHeight();
    lnf.ScaleDefaultFont(2.0f);
    EXPECT_FLOAT_EQ(lnf.getPopupMenuFont().getHeight(), 2.0f * height);
    // From the unscaled height each time, within 0.1 and 10000.
    lnf.ScaleDefaultFont(2.0f);
    // Scaling twice by 2 still gives twice the height, not four times, because the factor is not
    // applied to the scaled font.
    EXPECT_FLOAT_EQ(lnf.getPopupMenuFont().getHeight(), 2.0f * height);
    lnf.ScaleDefaultFont(0.0f);
    EXPECT_FLOAT_EQ(lnf.getPopupMenuFont().getHeight(), 0.1f);
    // A million times the height is far beyond the upper limit, so the result is held at 10000.
    lnf.ScaleDefaultFont(1.0e6f);
    EXPECT_FLOAT_EQ(lnf.getPopupMenuFont().getHeight(), 10000.0f);
}

TEST(Glow, AlphasOfTheFourStrokes)
{
    // The expected alphas are 2, 4, 6 and 10 per cent of the input, rounded: for 255 these are
    // 5.1, 10.2, 15.3 and 25.5, which give 5, 10, 15 and 26.
    EXPECT_EQ(BaseLookAndFeel::GlowAlphas(255), (std::array<juce::uint8, 4>{5, 10, 15, 26}));
    EXPECT_EQ(BaseLookAndFeel::GlowAlphas(100), (std::array<juce::uint8, 4>{2, 4, 6, 10}));
    EXPECT_EQ(BaseLookAndFeel::GlowAlphas(0), (std::array<juce::uint8, 4>{0, 0, 0, 0}));
}

// Across a glowing line the alpha steps down where each of the four strokes ends: the strokes are
// 1, 0.8, 0.65 and 0.4 times the glow width wide.
TEST(Glow, StrokeWidthsOfTheFourStrokes)
{
    BaseLookAndFeel lnf("test");
    juce::Image image(juce::Image::ARGB, 200, 100, true);
    {
        // The scope ends the drawing before the pixels are read.
        juce::Graphics g(image);
        juce::Path line;
        line.startNewSubPath(10.0f, 50.0f);
        line.lineTo(190.0f, 50.0f);
        lnf.DrawPathGlow(g, line, juce::Colours::white, 40.0f);
    }
    // The alpha where the first n strokes overlap (each laid over the ones before).
    auto overlap = [](int inStrokes) {
        const auto alphas = BaseLookAndFeel::GlowAlphas(255);
        float alpha = 0.0f;
        // Each stroke covers part of what is still transparent. For two strokes this is 5 + 10 *
        // (1 - 5 / 255), about 14.8 of 255; for all four it is about 52. The widest stroke comes
        // first, so fewer strokes means further out.
        for (int i = 0; i < inStrokes; ++i)
            alpha += alphas[size_t(i)] / 255.0f * (1.0f - alpha);
        return alpha * 255.0f;
    };
    // Pixel rows below the line, by the distance of their upper edge from it: half widths 20, 16, 13, 8.
    for (const auto& [distance, strokes] : {std::pair{2, 4}, std::pair{7, 4}, std::pair{8, 3}, std::pair{12, 3},
                                            std::pair{13, 2}, std::pair{15, 2}, std::pair{16, 1}, std::pair{19, 1},
                                            std::pair{20, 0}})
    {
        // Row 50 + distance reaches from distance to distance + 1 below the line. At 7 it ends at
        // 8 and is inside the narrowest stroke; at 8 it is just outside, which leaves three
        // strokes.
        SCOPED_TRACE(distance);
        EXPECT_NEAR(image.getPixelAt(100, 50 + distance).getAlpha(), overlap(strokes), 2.0f);
        // The line runs along the edge between rows 49 and 50, so row 49 - distance is the mirror
        // image of the row checked above.
        EXPECT_NEAR(image.getPixelAt(100, 49 - distance).getAlpha(), overlap(strokes), 2.0f);
    }
}

TEST_F(LookAndFeelXml, AGradientGlowLeavesTheGradientWithTheLastStrokesAlphas)
{
    BaseLookAndFeel lnf("test");
    // The start is opaque, alpha 255, and the end has 0x80 = 128, so the two stops show the
    // rounding for different values.
    juce::ColourGradient gradient(juce::Colour(0xFFFF0000), 0.0f, 0.0f, juce::Colour(0x80FF0000), 10.0f, 0.0f, false);
    juce::Image image(juce::Image::ARGB, 16, 16, true);
    juce::Graphics g(image);
    juce::Path path;
    path.addLineSegment({2.0f, 8.0f, 14.0f, 8.0f}, 1.0f);
    // Changes the gradient it is given. Each stroke multiplies the alphas left by the one before
    // and rounds them, so a caller that needs the gradient afterwards has to pass a copy.
    lnf.DrawPathGradientGlow(g, path, gradient, 6.0f);
    // 255 * 0.2 = 51, * 0.5 = 25.5 -> 26, * 0.6 = 15.6 -> 16, * 0.8 = 12.8 -> 13
    EXPECT_EQ(gradient.getColour(0).getAlpha(), 13);
    // 128 * 0.2 = 25.6 -> 26, * 0.5 = 13, * 0.6 = 7.8 -> 8, * 0.8 = 6.4 -> 6
    EXPECT_EQ(gradient.getColour(1).getAlpha(), 6);

    // The stroking form works on a copy.
    juce::ColourGradient kept(gradient);
    // The gradient passed in has already been faded to 13. It must still be 13 afterwards, where
    // the drawing form above would have lowered it further.
    lnf.StrokePathWithGradientGlow(g, path, kept, 1.0f, 6.0f);
    EXPECT_EQ(kept.getColour(0).getAlpha(), 13);
}
