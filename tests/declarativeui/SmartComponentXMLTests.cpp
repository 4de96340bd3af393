// Smart components read from small XML documents: placement from layout expressions and the
// previous sibling, sizes, bounds checks, regions, behaviour flags, popup position, and the exact
// texts of the errors.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/DrawableImage.h"
#include "jucecorvanelib/src/graphics/DrawableLine.h"
#include "tests/uitest/UiSession.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace {

// Opens the members the reader writes.
struct Probe : SmartComponent
{
    using SmartComponent::SmartComponent;
    std::array<float, 4> Excluded() const { return {mExcludedRegion[0], mExcludedRegion[1], mExcludedRegion[2], mExcludedRegion[3]}; }
    bool ClipsChildren() const { return mClipChildren; }
    bool ClipsInsideBorders() const { return mClipInsideBorders; }
    float Threshold() const { return mAlphaHitTestThreshold; }
    const std::string& Tooltip() const { return mTooltip; }
    int TooltipDelay() const { return mTooltipDelayMs; }
};

class SmartComponentXML : public Corvane::Test::UiTest
{
protected:
    SmartComponentXML() : mParent("parent")
    {
        // The expected numbers in the tests rest on this size: PW/2 gives 200, PH-10 gives 290,
        // and the bounds checks compare right edges with 400 and bottoms with 300.
        mParent.setBounds(0, 0, 400, 300);
        mShared.mDoubleConstants = {{"PW", 0}, {"PH", 0}, {"PXB", 0}, {"PXE", 0}, {"PYB", 0}, {"PYE", 0}, {"FILL", 0}};
    }

    // Builds the element into a new child of the parent, as the builder does; the child is added
    // to the named children whether the reading succeeded or not.
    Probe* Build(const std::string& inXml, std::string* outError = nullptr)
    {
        // rapidxml keeps pointers into the text it parses rather than copies. Holding the string
        // behind a pointer keeps its characters in place when mTexts grows; a short string stored
        // directly in the vector would move with it.
        mTexts.push_back(std::make_unique<std::string>(inXml));
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        // Parses in place and writes terminators into the buffer, hence the non-const data().
        // Malformed text throws rapidxml's own exception here, outside the try, so it never
        // reaches outError.
        document->parse<0>(mTexts.back()->data());
        const rapidxml::xml_node<char>* node = document->first_node();
        mDocuments.push_back(std::move(document));
        auto* child = new Probe(std::string(node->name(), node->name_size()));
        // The child needs its parent before the reading starts, since PW, PH and the bounds checks
        // come from the parent.
        mParent.addAndMakeVisible(child);
        try
        {
            child->InitFromXML(node, mShared);
        }
        catch (const CException& e)
        {
            if (outError == nullptr)
                ADD_FAILURE() << e.what();
            else
                *outError = e.what();
        }
        mParent.AddNamedChild(child);
        return child;
    }

    // Returns the message without its throw site, or an empty string when the element was read
    // without error. The cut is at the last opening bracket, so brackets inside the message
    // survive: "(w=0.000000)" stays and only the site after it goes.
    std::string ErrorOf(const std::string& inXml)
    {
        std::string error;
        Build(inXml, &error);
        // The text carries the throw site after the message.
        const size_t site = error.rfind('(');
        return site == std::string::npos ? error : error.substr(0, site);
    }

    SmartComponent mParent;
    SShared mShared;
    // Declared before mDocuments because members are destroyed in reverse order: the documents go
    // first, then the text their nodes point into.
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

} // namespace

// A row takes its missing values from the element built just before it, so rows cannot be
// reordered freely. Element b has no x, w or h and gets 10, 30 and 40 from a, with y = 20 + 40 +
// 10 = 70. An explicit x wins over offset-x and center-x, as d and g show.
TEST_F(SmartComponentXML, PlacementFollowsExpressionsSiblingsAndCentres)
{
    mShared.mDoubleConstants["MARGIN"] = 4;
    // FILL around a centre takes twice the distance to the nearer edge. For f that is 2 * 100 =
    // 200 wide and, with the centre at 290 of 300, 2 * 10 = 20 high. Fractions are cut, not
    // rounded: i has x 2.9 and w 397.1 and ends at 2 and 397.
    const struct
    {
        const char* xml;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {R"(<a x="10" y="20" w="30" h="40"/>)", {10, 20, 30, 40}},
        {R"(<b offset-y="10"/>)", {10, 70, 30, 40}},                 // under a, with a's size
        {R"(<c offset-x="MARGIN" h="5"/>)", {44, 70, 30, 5}},        // right of b, its top
        {R"(<d x="5" offset-x="100" y="0" w="10" h="10"/>)", {5, 0, 10, 10}},
        {R"(<e center-x="PW/2" w="FILL" y="0" h="10"/>)", {0, 0, 400, 10}},
        {R"(<f center-x="100" w="FILL" center-y="PH-10" h="FILL"/>)", {0, 280, 200, 20}},
        {R"(<g x="5" center-x="100" y="0" w="10" h="10"/>)", {5, 0, 10, 10}},
        {R"(<h x="390" y="290" w="10" h="10"/>)", {390, 290, 10, 10}},   // right edge on the parent's
        {R"(<i x="2.9" y="0" w="PW-2.9" h="1.5"/>)", {2, 0, 397, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(Build(c.xml)->getBounds(), c.bounds);
    }
    EXPECT_EQ(mShared.mDoubleConstants.count("THIS_W"), 0u);
}

TEST_F(SmartComponentXML, BadPlacementsGiveTheirExactErrors)
{
    // Texts are compared in full, down to the newline that closes both bounds messages, so a
    // change of wording in the reader has to be made here as well. The bounds rows overshoot by 10
    // and 5: 390 + 20 = 410 against 400, 295 + 10 = 305 against 300.
    const struct
    {
        const char* xml;
        const char* error;
    } cases[] = {
        {R"(<k y="0" w="1" h="1"/>)", "k: Attribute (x) required not defined"},
        {R"(<k x="0" w="1" h="1"/>)", "k: Attribute (y) required not defined"},
        {R"(<k x="0" y="0" h="10"/>)", "Width is negative or null for component k (w=0.000000)"},
        {R"(<k x="0" y="0" w="10" h="-1"/>)", "Height is negative or null for component k (h=-1.000000)"},
        {R"(<k x="0" y="0" w="10" h="scale"/>)", "k: 'scale' is available only when using an image to deduce the size."},
        {R"(<k x="-1" y="0" w="10" h="10"/>)", "Position X is negative for component k (x=-1.000000)"},
        {R"(<k x="0" y="-0.5" w="10" h="10"/>)", "Position Y is negative for component k (y=-0.500000)"},
        {R"(<k x="390" y="0" w="20" h="10"/>)",
         "Horizontal Bounds Failure: k (x:390.000000,w:20.000000,right:410.000000) Parent : parent (w:400)\n"},
        {R"(<k x="0" y="295" w="20" h="10"/>)",
         "Vertical Bounds Failure: k (y:295.000000,h:10.000000,bot:305.000000) Parent : parent (h:300)\n"},
        {R"(<k x="0" y="0" w="10" h="10" using-scale="1" using-desktop-scale="true"/>)",
         "k: Can't use both 'using-scale' and 'using-desktop-scale'"},
        {R"(<k x="0" y="0" w="10" h="10" excluded-region="1,2,3"/>)",
         "Excluded region must explicit x, y, w & h coordinates for component k"},
        {R"(<k x="0" y="0" w="10" h="10" extend-painting-bounds-by="1,2"/>)",
         "Extended painting bounds must explicit l, t, r & b offsets for component k"},
        {R"(<k x="0" y="0" w="10" h="10" excluded-region="c,c,2,2" clip-children="true"/>)",
         "k: excluded-region and clip-children are incompatible"},
        {R"(<k x="0" y="0" w="10" h="10" popup-position="10"/>)",
         "Poupup position must be defined as a string \"x,y\" for component k"},
        {R"(<k x="0" y="0" w="10" h="10" popup-position="10, 20"/>)",
         "x and y position for popup must be integers for component k"},
        {R"(<k x="0" y="0" w="10" h="10" tooltip-container="nowhere"/>)",
         "The tooltip container nowhere has not been found."},
        {R"(<k x="0" y="0" w="10" h="10" bg-noise="1"/>)", "Attribute (bg-noise-texture) required not defined"},
        {R"(<k x="0" y="0" w="10" h="10" fit-height-to-text="1" fit-width-to-text="1"/>)",
         "k: fit-height-to-text and fit-width-to-text are incompatible"},
        {R"(<k x="0" y="0" w="10" h="10" text-ellipsize="1" fit-height-to-text="1"/>)",
         "k: fit-height-to-text=\"1\" is not compatible with ellipsize=\"1\""},
        {R"(<k x="0" y="0" w="10" h="10" text-multiline="1" fit-width-to-text="1"/>)",
         "k: fit-width-to-text and text-multiline are incompatible"},
        {R"(<k x="0" y="0" w="10" h="10"><graphics><drawable x="0"/></graphics></k>)",
         "Attribute (title) required not defined"},
        {R"(<k x="0" y="0" w="10" h="10"><graphics><circle title="dot"/></graphics></k>)",
         "Unknown drawable type : circle for drawable dot"},
        {R"(<k x="0" y="0" w="10" h="10" check-bounds="yes"/>)", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        const std::string error = ErrorOf(c.xml);
        // Where a row gives no text, some error is still required but its wording is left open.
        if (*c.error != '\0')
            EXPECT_EQ(error, c.error);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST_F(SmartComponentXML, BoundsChecksFollowTheSwitches)
{
    EXPECT_EQ(Build(R"(<a x="390" y="0" w="20" h="10" check-bounds="0"/>)")->getBounds(),
              juce::Rectangle<int>(390, 0, 20, 10));
    // Switches the check off for elements read with this record. It lifts the check on negative
    // positions too, so -5 is kept without any attribute on the element.
    mShared.mCheckBounds = false;
    EXPECT_EQ(Build(R"(<b x="-5" y="0" w="20" h="10"/>)")->getX(), -5);
}

TEST_F(SmartComponentXML, RegionsFlagsAndTooltipAreRead)
{
    // Here c centres the region on its axis, and the result is stored as a fraction of the
    // component: (100 - 10) / 2 = 45 gives 45 / 100 = 0.45, and (50 - 10) / 2 = 20 gives 20 / 50 =
    // 0.4. The size 10 x 10 becomes 0.1 and 0.2.
    Probe* region = Build(R"(<a x="10" y="10" w="100" h="50" excluded-region="c,c,10,10"/>)");
    const auto excluded = region->Excluded();
    EXPECT_FLOAT_EQ(excluded[0], 0.45f);
    EXPECT_FLOAT_EQ(excluded[1], 0.4f);
    EXPECT_FLOAT_EQ(excluded[2], 0.1f);
    EXPECT_FLOAT_EQ(excluded[3], 0.2f);

    Probe* painted = Build(R"(<b x="10" y="10" w="100" h="50" extend-painting-bounds-by="5,5,5,5"/>)");
    EXPECT_EQ(painted->GetPaintedBounds(), juce::Rectangle<int>(5, 5, 110, 60));

    // The threshold is read as a leading number and the letters after it are ignored. The popup
    // position is stricter: it takes a sign, but a blank after the comma is refused, as the error
    // table above shows.
    Probe* flags = Build(R"(<c x="0" y="0" w="10" h="10" alpha-hit-test-threshold="0.5abc" intercept-mouse="0"
        popup-position="10,-20" tooltip="help" tooltip-delay-ms="100" clip-children="1" clip-inside-borders="true"
        disable="true" url="https://example.org" using-scale="1"/>)");
    EXPECT_FLOAT_EQ(flags->Threshold(), 0.5f);
    // Both start as true, the opposite of what is expected, because getInterceptsMouseClicks
    // writes its answers through these references.
    bool self = true;
    bool children = true;
    flags->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_EQ(flags->GetPopupPosition(), juce::Point<int>(10, -20));
    EXPECT_EQ(flags->Tooltip(), "help");
    EXPECT_EQ(flags->TooltipDelay(), 100);
    EXPECT_TRUE(flags->ClipsChildren());
    EXPECT_TRUE(flags->ClipsInsideBorders());
    EXPECT_FALSE(flags->isEnabled());
    EXPECT_EQ(flags->GetUrl(), "https://example.org");
    EXPECT_EQ(flags->GetResizeMode(), SmartComponent::UsingScale);

    Probe* hosted = Build(R"(<d x="0" y="0" w="10" h="10" hide-if-hosted="true" disable-if-hosted="1"/>)");
    EXPECT_TRUE(hosted->isVisible());
    EXPECT_TRUE(hosted->isEnabled());
    mShared.mHosted = true;
    // The hide="0" does not win over hide-if-hosted: the element is still hidden.
    hosted = Build(R"(<e x="0" y="0" w="10" h="10" hide-if-hosted="true" disable-if-hosted="1" hide="0"/>)");
    EXPECT_FALSE(hosted->isVisible());
    EXPECT_FALSE(hosted->isEnabled());

    // The container is looked up by this name in the shared record, which holds a plain pointer to
    // mParent. Nothing is compared afterwards: Build itself records a failure if the name is not
    // found.
    mShared.mSharedComponents["tips"] = &mParent;
    Build(R"(<f x="0" y="0" w="10" h="10" tooltip-container="tips"/>)");
}

TEST_F(SmartComponentXML, TheThreeStatesHaveTheirLooksAndTheStateShownPicksOne)
{
    Probe* button = Build(R"(<a x="0" y="0" w="100" h="50" bg-color="FF102030" text="Play" text-color="FFFFFFFF"
        hover-bg-color="FF405060" disable-text-color="FF808080" border-disable-color="FF00FF00"/>)");
    EXPECT_EQ(button->GetDrawable().mBackground.GetColour(), juce::Colour(0xFF102030u));
    EXPECT_EQ(button->GetDrawable().GetText(), "Play");
    EXPECT_EQ(button->GetHoverDrawable().mBackground.GetColour(), juce::Colour(0xFF405060u));
    // What a state does not set, it takes from the base look.
    EXPECT_EQ(button->GetHoverDrawable().mText.GetColour(), juce::Colour(0xFFFFFFFFu));
    EXPECT_EQ(button->GetDisabledDrawable().mText.GetColour(), juce::Colour(0xFF808080u));
    EXPECT_EQ(button->GetDisabledDrawable().mBorder.GetColour(), juce::Colour(0xFF00FF00u));
    EXPECT_TRUE(button->GetRepaintsOnMouseActivity());
    EXPECT_EQ(button->GetCurrentDrawable(), &button->GetDrawable());
    button->SetHovered(true);
    EXPECT_EQ(button->GetCurrentDrawable(), &button->GetHoverDrawable());
    // Hover is still set at this point, so the result shows that the disabled look wins over the
    // hover look.
    button->setEnabled(false);
    EXPECT_EQ(button->GetCurrentDrawable(), &button->GetDisabledDrawable());

    // The state colours of the element and of the table.
    Probe* coloured = Build(R"(<b x="0" y="0" w="10" h="10" hover-color="FF112233" bg-disable-color="FF445566"
        text-disable-color="FF778899"/>)");
    EXPECT_EQ(coloured->GetHoverDrawable().mBackground.GetColour(), juce::Colour(0xFF112233u));
    EXPECT_EQ(coloured->GetDisabledDrawable().mBackground.GetColour(), juce::Colour(0xFF445566u));
    EXPECT_EQ(coloured->GetDisabledDrawable().mText.GetColour(), juce::Colour(0xFF778899u));
    const auto* hover = coloured->GetAttributesMap().FindAttribute("hover-color");
    ASSERT_NE(hover, nullptr);
    // This colour has zero alpha and clears the hover colour instead of painting with it.
    // GetOwnColour then has no value, unlike GetColour, which falls back on the base look, and
    // mouse activity no longer asks for repaints.
    hover->mSetter(*coloured, AttributeValue(juce::Colour(0x00FFFFFFu)));
    EXPECT_EQ(coloured->GetHoverDrawable().mBackground.GetOwnColour(), std::nullopt);
    EXPECT_FALSE(coloured->GetRepaintsOnMouseActivity());
}

TEST_F(SmartComponentXML, GraphicsChildrenAndEffectsBelongToTheComponent)
{
    // Inside graphics, PW and PH mean the component itself, not its parent: PH/2 is 40 / 2 = 20,
    // which gives the band both its y and its height.
    Probe* panel = Build(R"(<a x="0" y="0" w="100" h="40" fx1="drop-shadow">
        <graphics>
            <drawable title="band" x="0" y="PH/2" w="PW" h="PH/2" bg-color="FF00FF00"/>
            <line title="rule" x1="0" y1="0.5" x2="1" y2="0.5" line-color="FFFFFFFF"/>
            <drawable-image title="logo"/>
        </graphics>
    </a>)");
    // Drawables keep the document order, and the tag decides the class. The size is asserted first
    // because the checks after it index into the list.
    const auto& drawables = panel->GetDrawables();
    ASSERT_EQ(drawables.size(), 3u);
    EXPECT_EQ(drawables[0]->GetName(), "band");
    EXPECT_EQ(drawables[0]->GetArea(), juce::Rectangle<float>(0.0f, 20.0f, 100.0f, 20.0f));
    EXPECT_NE(dynamic_cast<DrawableLine*>(drawables[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<DrawableImage*>(drawables[2].get()), nullptr);
    ASSERT_NE(panel->GetComponentFX(), nullptr);
    EXPECT_EQ(panel->GetComponentFX()->GetEffects().size(), 1u);
    // The component's own size stands for the parent's in the next element's expressions.
    EXPECT_EQ(mShared.mDoubleConstants["PW"], 100.0);
    EXPECT_EQ(mShared.mDoubleConstants.count("FILL"), 0u);
}

TEST_F(SmartComponentXML, SizesFitTheText)
{
    Probe* label = Build(R"(<a x="0" y="0" w="10" h="10" text="Cutoff" fit-width-to-text="1" padding-for-fit-to-text="2"/>)");
    const int wide = label->getWidth();
    EXPECT_GT(wide, 10);
    std::vector<std::string> texts;
    ASSERT_TRUE(label->RegisterSignalImpl("TextChanged"));
    // The signal exists on demand, so it has to be registered before it can be found. The record
    // holds a pointer in a boost::any, and the any_cast below throws unless the signal type
    // matches exactly.
    SignalInfo info = *label->FindSignal("TextChanged");
    boost::any_cast<Signal<void(const std::string&)>*>(info.value)->connect(
        [&](const std::string& inText) { texts.push_back(inText); });
    label->SetText("Cutoff");
    EXPECT_TRUE(texts.empty());
    label->SetText("Cutoff frequency");
    EXPECT_EQ(texts, std::vector<std::string>{"Cutoff frequency"});
    EXPECT_GT(label->getWidth(), wide);
    // The entry in the parent holds the width with the padding, the size without it when fitting the height.
    Probe* one = Build(R"(<b x="0" y="0" w="50" h="10" text="x" text-multiline="1" fit-height-to-text="1"
        padding-for-fit-to-text="3"/>)");
    // Measured with the component's own text object so that the expected height follows the font
    // in use. The padding counts above and below: 2 * 3 = 6.
    const int line = int(std::ceil(one->GetDrawable().mText.GetTextBounds("x", false).getHeight()));
    EXPECT_EQ(one->getHeight(), line + 6);
    // Without text-multiline the flag is stored but the height stays at the given 10.
    Probe* single = Build(R"(<c x="0" y="0" w="50" h="10" text="x" fit-height-to-text="1"/>)");
    EXPECT_EQ(single->getHeight(), 10);
    EXPECT_TRUE(single->GetFitHeightToText());
}

// A look-and-feel of the component's own: its popup-menu font follows the component's look scale
// at every layout, from the unscaled height; the process-wide one is left alone.
TEST_F(SmartComponentXML, AnOwnLookAndFeelScalesItsPopupFontAtEachLayout)
{
    Probe* menu = Build(R"(<a x="0" y="0" w="100" h="40">
        <lookandfeel><constants name="popupmenu-item-height" value="20"/></lookandfeel></a>)");
    // A JUCE component without its own look-and-feel answers with its parent's or the default one,
    // so the pointer is also compared with the process-wide instance.
    auto* own = dynamic_cast<BaseLookAndFeel*>(&menu->getLookAndFeel());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, ALookAndFeel::GetInstance());
    const float unscaled = own->GetDefaultPopupMenuFont().getHeight();
    const float processWide = ALookAndFeel::GetInstance()->getPopupMenuFont().getHeight();
    CorvaneContext context;
    // The context is a local of the test and the component outlives it, which is why the last line
    // detaches it.
    menu->SetDrawableContext(&context);
    // The scales go up and then down to show that they do not build up: after 1.5 the second round
    // expects 2.0 times the base height, not 3.0.
    for (const float scale : {1.5f, 2.0f, 0.75f})
    {
        SCOPED_TRACE(scale);
        context.mScale = scale;
        // JUCE calls resized only when the size really changes, so one pixel is added each round
        // to force a layout.
        menu->setSize(menu->getWidth() + 1, menu->getHeight());
        EXPECT_FLOAT_EQ(own->getPopupMenuFont().getHeight(), scale * unscaled);
    }
    EXPECT_FLOAT_EQ(ALookAndFeel::GetInstance()->getPopupMenuFont().getHeight(), processWide);
    menu->SetDrawableContext(nullptr);
}
