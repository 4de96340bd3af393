// Smart components paint themselves from the drawable of their state: pictures of a composed
// panel (look, background image margins, extra drawables, effects) normal, hovered and disabled,
// the area a component repaints, the excluded region, the highlight, and the frozen state.
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"

#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace {

// Builds components from short XML texts under one 200 by 100 root, paints the root offscreen over
// a known backdrop colour and checks the result. Build makes the element a child of the root and
// reads its attributes, the test then changes state or adds children by hand, and Picture paints
// the whole tree as it stands at that moment. Whole looks are compared with stored pictures, while
// rules about clipping, order and freezing are checked at single pixels chosen so that each
// outcome has its own colour. A pixel equal to the backdrop means that nothing was painted there.
const juce::Colour kBackdrop(0xff202024);

class SmartComponentPainting : public Corvane::Test::UiTest
{
protected:
    SmartComponentPainting() : mRoot("root")
    {
        Corvane::Test::UseBuiltContent();
        mRoot.setBounds(0, 0, 200, 100);
    }

    // Builds the element as a child of the root (its only one).
    template <class Component = SmartComponent>
    Component* Build(const std::string& inXml)
    {
        // The parsed text is kept in the fixture, so nodes the component was initialised from stay
        // valid after Build returns.
        mTexts.push_back(std::make_unique<Corvane::Test::XmlText>(inXml));
        // The tag name becomes the component's name, so <a .../> gives a component called "a".
        auto* child = new Component(std::string(mTexts.back()->Root()->name()));
        mRoot.addAndMakeVisible(child);
        child->InitFromXML(mTexts.back()->Root(), mShared);
        mRoot.AddNamedChild(child);
        return child;
    }

    // The root painted offscreen over the backdrop.
    juce::Image Picture()
    {
        // Painting goes straight to the root and its subtree, so no window is needed; the true
        // argument ignores the root's own alpha.
        return Corvane::Test::RenderPainted(mRoot.getWidth(), mRoot.getHeight(), [&](juce::Graphics& g) {
            mRoot.paintEntireComponent(g, true);
        }, kBackdrop);
    }

    SmartComponent mRoot;
    SShared mShared;
    std::vector<std::unique_ptr<Corvane::Test::XmlText>> mTexts;
};

// A button-like panel: rounded background with a border, a centred label, a rule drawn by its
// "graphics" element and a drop shadow; hovering lightens it, disabling greys its text.
constexpr const char* kPanel = R"(<panel x="30" y="25" w="140" h="50" bg-color="FF2E3440" rounded-corners="1"
    rounded-corners-size="10" border="1" border-color="FF88C0D0" border-thickness="2" text="Resonance"
    text-color="FFECEFF4" text-fontsize="16" hover-bg-color="FF4C566A" hover-border-color="FFFFFFFF"
    disable-text-color="FF6C7486" disable-border-color="FF4C566A" fx1="drop-shadow" fx1-drop-shadow-radius="8"
    fx1-drop-shadow-color="C0000000" fx1-drop-shadow-offset="0,3" extend-painting-bounds-by="12,12,12,12">
    <graphics>
        <line title="rule" x1="PW*0.2" y1="PH-9" x2="PW*0.8" y2="PH-9" line-color="A088C0D0" line-thickness="1"/>
    </graphics>
</panel>)";

} // namespace

TEST_F(SmartComponentPainting, APanelPaintsTheLookOfItsState)
{
    SmartComponent* panel = Build(kPanel);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Picture(), "declarativeui", "panel-normal"));
    panel->SetHovered(true);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Picture(), "declarativeui", "panel-hover"));
    // Hover is taken back first, so the third picture shows the disabled look alone and not a mix
    // of two states.
    panel->SetHovered(false);
    panel->setEnabled(false);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Picture(), "declarativeui", "panel-disabled"));
}

TEST_F(SmartComponentPainting, TheRepaintedAreaCoversWideningAndEffects)
{
    SmartComponent* wide = Build(R"(<a x="10" y="10" w="100" h="50" extend-painting-bounds-by="10,5,10,5"/>)");
    // The result is in the parent's coordinates: x is 10 - 10 = 0, y is 10 - 5 = 5, the width is
    // 10 + 100 + 10 = 120 and the height 5 + 50 + 5 = 60.
    EXPECT_EQ(wide->GetPaintedBounds(), juce::Rectangle<int>(0, 5, 120, 60));
    SmartComponent* shadowed = Build(R"(<b x="50" y="30" w="40" h="20" fx1="drop-shadow" fx1-drop-shadow-radius="8"/>)");
    const juce::Rectangle<int> painted = shadowed->GetPaintedBounds();
    EXPECT_TRUE(painted.contains(shadowed->getBounds()));
    // The effect's bounds alone might not include the whole component, so the area is the union of
    // both; a smaller area would leave stale pixels after a repaint.
    EXPECT_EQ(painted, shadowed->getBounds().getUnion(shadowed->GetComponentFX()->GetEffects()[0]->GetBounds()));
}

TEST_F(SmartComponentPainting, TheExcludedRegionStaysUnpaintedButChildrenStillPaintThere)
{
    // The hole covers 25 to 74 on both axes. Of the pixels read below, (10, 10) lies outside it,
    // (30, 30) inside it but beside the child, and (50, 50) inside it and on the child.
    SmartComponent* holed = Build(R"(<a x="0" y="0" w="100" h="100" bg-color="FFFF0000" excluded-region="25,25,50,50"/>)");
    auto* child = new SmartComponent("inner");
    child->GetDrawable().SetBackgroundColour(juce::Colour(0xFF00FF00u));
    child->setBounds(40, 40, 20, 20);
    holed->addAndMakeVisible(child);
    holed->AddNamedChild(child);
    const juce::Image image = Picture();
    EXPECT_EQ(image.getPixelAt(10, 10), juce::Colour(0xFFFF0000u));
    EXPECT_EQ(image.getPixelAt(30, 30), kBackdrop);
    EXPECT_EQ(image.getPixelAt(50, 50), juce::Colour(0xFF00FF00u));
}

TEST_F(SmartComponentPainting, ChildrenAreClippedToTheOutlineDownTheTree)
{
    const struct
    {
        const char* attributes;
        bool cornerClipped;
        bool borderClipped;
    } cases[] = {
        {"", false, false},
        {R"(clip-children="1")", true, false},
        {R"(clip-children="1" clip-inside-borders="1")", true, true},
    };
    for (const auto& c : cases)
    {
        // Removes the component of the previous case, so each picture shows one tree only.
        mRoot.DeleteAllNamedChildren();
        SmartComponent* round = Build(std::string(R"(<a x="0" y="0" w="100" h="100" rounded-corners="1"
            rounded-corners-size="30" border="1" border-thickness="6" border-color="FF0000FF" )") +
                                      c.attributes + "/>");
        // A child over the whole outline and a grandchild in its corner.
        auto* child = new SmartComponent("inner");
        child->GetDrawable().SetBackgroundColour(juce::Colour(0xFF00FF00u));
        child->setBounds(0, 0, 100, 100);
        round->addAndMakeVisible(child);
        round->AddNamedChild(child);
        auto* grandchild = new SmartComponent("corner");
        grandchild->GetDrawable().SetBackgroundColour(juce::Colour(0xFFFF0000u));
        grandchild->setBounds(0, 0, 20, 20);
        child->addAndMakeVisible(grandchild);
        child->AddNamedChild(grandchild);

        const juce::Image image = Picture();
        // The corner's circle has its centre at (30, 30) and radius 30, and (2, 2) is about 39.6
        // away, so it lies outside the outline. Unclipped, the red grandchild shows there; the
        // backdrop means that the clip also reached a child's child.
        EXPECT_EQ(image.getPixelAt(2, 2), c.cornerClipped ? kBackdrop : juce::Colour(0xFFFF0000u)) << c.attributes;
        EXPECT_EQ(image.getPixelAt(50, 50), juce::Colour(0xFF00FF00u)) << c.attributes;
        // Within the border's width on the left edge.
        EXPECT_EQ(image.getPixelAt(3, 50) == juce::Colour(0xFF00FF00u), !c.borderClipped) << c.attributes;
    }
}

TEST_F(SmartComponentPainting, HighlightAndOverChildrenPaintAfterTheChildren)
{
    // The foreground is blue with alpha 0x80, about half, so over the opaque green child both
    // channels come out near 127. Painted before the child, it would be hidden and blue would be
    // 0.
    auto* over = Build<SmartComponentOver>(R"(<o x="0" y="0" w="60" h="60" fg-color="800000FF"/>)");
    auto* child = new SmartComponent("inner");
    child->GetDrawable().SetBackgroundColour(juce::Colour(0xFF00FF00u));
    child->setBounds(0, 0, 60, 60);
    over->addAndMakeVisible(child);
    over->AddNamedChild(child);
    // The over-children element's foreground lies over its child.
    const juce::Colour blended = Picture().getPixelAt(30, 30);
    EXPECT_GT(blended.getBlue(), 100);
    EXPECT_GT(blended.getGreen(), 100);

    // Neither the foreground nor the child has any red, so a high red value at the left edge can
    // only come from the highlight.
    over->mHighlight = true;
    const juce::Colour highlighted = Picture().getPixelAt(1, 30);
    EXPECT_GT(highlighted.getRed(), 200);
}

TEST_F(SmartComponentPainting, AFrozenComponentPaintsItsPictureInsteadOfItselfAndItsChildren)
{
    SmartComponent* frozen = Build(R"(<a x="0" y="0" w="100" h="100" bg-color="FFFF0000"/>)");
    auto* child = new SmartComponent("inner");
    child->GetDrawable().SetBackgroundColour(juce::Colour(0xFF00FF00u));
    child->setBounds(0, 0, 50, 50);
    frozen->addAndMakeVisible(child);
    frozen->AddNamedChild(child);
    frozen->SetFrozen(true);
    // No picture yet (offscreen, no display to render at): nothing is painted.
    const juce::Image image = Picture();
    // (10, 10) is on the child and (80, 80) on the component alone, so the two checks show that
    // both of them stay unpainted while frozen.
    EXPECT_EQ(image.getPixelAt(10, 10), kBackdrop);
    EXPECT_EQ(image.getPixelAt(80, 80), kBackdrop);
    EXPECT_TRUE(child->IsPaintedFromCachedImage());
    // Unfreezing brings back normal painting with no other call: the child shows at (10, 10) again
    // and the component's own red at (80, 80).
    frozen->SetFrozen(false);
    EXPECT_EQ(Picture().getPixelAt(10, 10), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(Picture().getPixelAt(80, 80), juce::Colour(0xFFFF0000u));
}
