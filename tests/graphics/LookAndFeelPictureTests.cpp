// Pictures of JUCE's standard widgets as the look-and-feel draws them.
#include "jucecorvanelib/src/ALookAndFeel.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/WidgetPanel.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace {

using Panel = WidgetPanel;

// Each test gets its own look-and-feel, so settings read from XML in one test do not change the
// pictures of the next.
class LookAndFeelPictures : public UiTest
{
protected:
    // The content folders are added first, so they can be searched by the time anything is drawn.
    void SetUp() override
    {
        UseBuiltContent();
        // The colours the application's look-and-feel takes from the named colours.
        mLookAndFeel.ApplyCustomizableColours();
    }
    BaseLookAndFeel mLookAndFeel{"pictures"};
    SShared mShared;
};

} // namespace

TEST_F(LookAndFeelPictures, ButtonsAndToggles)
{
    Panel panel(mLookAndFeel, 260, 110);
    panel.Add(std::make_unique<juce::TextButton>("Save"), {10, 10, 70, 26});
    // The panel takes over the widget and hands back a reference, through which its state is set
    // before the picture is taken.
    auto& pressed = panel.Add(std::make_unique<juce::TextButton>("Load"), {90, 10, 70, 26});
    // Sets the pressed look directly, without a mouse event.
    pressed.setState(juce::Button::buttonDown);
    auto& disabled = panel.Add(std::make_unique<juce::TextButton>("Off"), {170, 10, 70, 26});
    disabled.setEnabled(false);
    auto& libraryToggle = panel.Add(std::make_unique<juce::ToggleButton>("Legato"), {10, 48, 110, 22});
    libraryToggle.setToggleState(true, juce::dontSendNotification);
    // Compared before the XML below is read, because this panel is drawn with the same
    // look-and-feel that the XML changes.
    EXPECT_TRUE(MatchesPicture(RenderComponent(panel), "graphics", "buttons"));

    // With the look-and-feel's own tick boxes.
    XmlText xml("<l><user_togglebutton/></l>");
    // The empty <user_togglebutton/> element is enough to switch away from the default toggle
    // drawing.
    mLookAndFeel.InitFromXML(xml.Root(), mShared);
    Panel own(mLookAndFeel, 260, 60);
    auto& on = own.Add(std::make_unique<juce::ToggleButton>("Glide"), {10, 8, 110, 20});
    on.setToggleState(true, juce::dontSendNotification);
    // Left as it is, to show the plain state between a ticked and a disabled toggle.
    own.Add(std::make_unique<juce::ToggleButton>("Mono"), {130, 8, 110, 20});
    auto& off = own.Add(std::make_unique<juce::ToggleButton>("Hold"), {10, 34, 110, 20});
    off.setEnabled(false);
    EXPECT_TRUE(MatchesPicture(RenderComponent(own), "graphics", "toggles"));
}

TEST_F(LookAndFeelPictures, ComboBoxesSlidersAndScrollbars)
{
    Panel panel(mLookAndFeel, 300, 150);
    panel.AddComboSliderScrollbar();
    EXPECT_TRUE(MatchesPicture(RenderComponent(panel), "graphics", "combo-slider-scrollbar"));

    // Two triangles and rounder corners from the XML.
    XmlText xml(R"(<l><constants name="combo-two-triangles" value="1"/><constants name="combo-roundedcorner" value="10"/>
                   <constants name="scrollbar-roundedcorner" value="5"/></l>)");
    mLookAndFeel.InitFromXML(xml.Root(), mShared);
    // The same panel is drawn again and no widget is touched, so what differs from the first
    // picture comes from the three constants.
    EXPECT_TRUE(MatchesPicture(RenderComponent(panel), "graphics", "combo-slider-scrollbar-custom"));
}

TEST_F(LookAndFeelPictures, PopupMenuItems)
{
    XmlText xml(R"(<l><constants name="popupmenu-item-height" value="14"/>
                   <constants name="popupmenu-rounded-corner-size" value="0.25"/></l>)");
    mLookAndFeel.InitFromXML(xml.Root(), mShared);
    // The font is scaled from an unscaled height that follows popupmenu-item-height, so the XML
    // has to be read first.
    mLookAndFeel.ScaleDefaultFont(1.0f);
    const int w = 200;
    const int h = 24;
    juce::DrawableText star;
    // The text is one character of the icon font, so the font must be set for it to show as the
    // picture that is meant.
    star.setFont(mLookAndFeel.GetIconFont(), false);
    star.setText(juce::String::fromUTF8("\xee\xa4\x80"));   // U+E900 of the icon font
    star.setColour(juce::Colours::black);
    // Eight rows of 24 pixels give a height of 192; the calls at the end fill them from top to
    // bottom. A further item needs a larger factor here and in the background call.
    const auto picture = RenderPainted(w, 8 * h, [&](juce::Graphics& g) {
        mLookAndFeel.drawPopupMenuBackground(g, w, 8 * h);
        int y = 0;
        // Draws one row and moves y down by its height, so the order of the calls is the order in
        // the picture.
        const auto item = [&](bool separator, bool active, bool highlighted, bool ticked, bool subMenu,
                              const char* text, const char* shortcut, const juce::Drawable* icon) {
            // Restores colour, font and clip after each row, so a row cannot change how the next
            // one looks.
            juce::Graphics::ScopedSaveState state(g);
            mLookAndFeel.drawPopupMenuItem(g, {0, y, w, h}, separator, active, highlighted, ticked, subMenu, text,
                                           shortcut, icon, nullptr);
            y += h;
        };
        item(false, true, false, false, false, "Init", "", nullptr);
        item(false, true, true, false, false, "Copy", "Ctrl+C", nullptr);
        item(false, true, false, true, false, "Ticked", "", nullptr);
        // The separator is the fourth row and starts at y = 3 * 24 = 72; it takes a full row like
        // the others.
        item(true, true, false, false, false, "", "", nullptr);
        item(false, true, false, false, true, "Banks", "", nullptr);
        item(false, false, false, false, false, "Disabled", "", nullptr);
        // Ticked and with an icon at once, which shows how the two share the row. The drawable is
        // passed by pointer and lives outside the lambda.
        item(false, true, false, true, false, "Favourite", "", &star);
        item(false, true, true, false, true, "Highlighted", "", nullptr);
    });
    EXPECT_TRUE(MatchesPicture(picture, "graphics", "popup-menu"));
}

TEST_F(LookAndFeelPictures, BubbleTreeBoxResizerAndGlows)
{
    const auto picture = RenderPainted(240, 100, [&](juce::Graphics& g) {
        // BubbleComponent is abstract, so its two methods need bodies. Their content does not
        // matter here, as the tip and the body are given to drawBubble directly.
        struct Bubble : juce::BubbleComponent
        {
            void getContentSize(int& w, int& h) override { w = h = 1; }
            void paintContent(juce::Graphics&, int, int) override {}
        } bubble;
        // The body ends at y = 10 + 60 = 70 and the tip is at y = 90, so the arrow points 20
        // pixels downwards.
        mLookAndFeel.drawBubble(g, bubble, {40.0f, 90.0f}, {10.0f, 10.0f, 100.0f, 60.0f});
        // The same box twice, first closed and then open.
        mLookAndFeel.drawTreeviewPlusMinusBox(g, {130.0f, 10.0f, 16.0f, 16.0f}, juce::Colours::white, false, false);
        mLookAndFeel.drawTreeviewPlusMinusBox(g, {130.0f, 34.0f, 16.0f, 16.0f}, juce::Colours::white, true, false);
        {
            // The resizer draws from its own origin, which is moved to (200, 60). The scope ends
            // before the wave: with the origin still moved, the wave would start at x = 320,
            // outside the 240 pixels of the picture.
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(200, 60);
            mLookAndFeel.drawCornerResizer(g, 30, 30, false, false);
        }
        juce::Path wave;
        wave.startNewSubPath(120.0f, 80.0f);
        wave.cubicTo(150.0f, 40.0f, 170.0f, 110.0f, 200.0f, 60.0f);
        mLookAndFeel.StrokePathWithGlow(g, wave, juce::Colour(0xff008ff7), 2.0f, 14.0f);
    });
    EXPECT_TRUE(MatchesPicture(picture, "graphics", "bubble-tree-resizer-glow"));
}
