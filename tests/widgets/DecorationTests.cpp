// Decorating elements built from small documents: the shadower's attributes, its shown state by
// the child's visibility and toggle state, the glower's outline, sizes following zoom, their
// errors and their pictures.
#include "jucecorvanelib/src/widgets/Glower.h"
#include "jucecorvanelib/src/widgets/Shadower.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ADrawable.h"
#include "jucecorvanelib/src/widgets/IToggleState.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

#include <memory>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;

namespace {

// A child widget: a plain plate, optionally a toggle that tells its listeners.
struct Plate : SmartComponent, IToggleState
{
    Plate(juce::Colour inColour, bool inIsToggle) : SmartComponent("plate"), mColour(inColour), mIsToggle(inIsToggle) {}
    bool GetToggleState() const override { return mOn; }
    // mOn changes before the listeners are called, so one that reads GetToggleState in its
    // callback sees the new state. Setting mOn directly, as one test does, tells nobody.
    void Toggle(bool inOn)
    {
        mOn = inOn;
        for (auto* listener : GetListeners())
            listener->onSmartComponentToggled(this);
    }
    void PaintContent(juce::Graphics& g) override
    {
        g.setColour(mColour);
        g.fillRect(getLocalBounds());
    }
    juce::Colour mColour;
    bool mIsToggle;
    bool mOn = false;
};

// A plate whose look rounds its corners, as the glower's child.
struct RoundedPlate : SmartComponent
{
    RoundedPlate(int inCorners, float inSize) : SmartComponent("rounded")
    {
        GetDrawable().SetRoundedCorners(inCorners);
        GetDrawable().SetRoundedCornersSize(inSize);
    }
    void PaintContent(juce::Graphics& g) override { GetDrawable().FillShape(g, juce::Colour(0xff2a2e36)); }
};

// A plate that is not a toggle widget.
struct PlainPlate : SmartComponent
{
    PlainPlate() : SmartComponent("plain") {}
};

// Fixture that builds a decorating element from XML, gives it children and paints the tree by
// direct calls. mTexts and mDocuments own what the parsed nodes point into, so they live as long
// as the fixture.
class Decorations : public UiTest
{
protected:
    // Works for an element type with a static Create taking node, name and shared data, such as
    // Shadower and Glower. The name is fixed to "deco", which is why that word appears in some
    // expected errors.
    template <class Element>
    std::unique_ptr<Element> Create(const std::string& inXml, std::string* outError = nullptr)
    {
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        const auto* node = mDocuments.back()->first_node();
        try
        {
            return std::unique_ptr<Element>(Element::Create(node, "deco", mShared));
        }
        catch (const CException& e)
        {
            if (outError == nullptr)
                ADD_FAILURE() << e.what();
            else
                *outError = std::string(e.what()).substr(0, std::string(e.what()).rfind('('));
        }
        return nullptr;
    }

    // Gives the element its size and children as the builder does, then loads them.
    template <class Child>
    Child* Populate(SmartComponent& ioElement, juce::Rectangle<int> inBounds, juce::Rectangle<int> inChild,
                    std::unique_ptr<Child> inChildComponent)
    {
        // Only sizes and links the child; the test calls UpdateAfterChildrenLoading itself once it
        // has added as many children as it wants, because that call checks their count. Calling
        // Populate again adds another child to the same element.
        ioElement.setBounds(inBounds);
        Child* child = inChildComponent.release();
        child->setBounds(inChild);
        ioElement.addAndMakeVisible(child);
        // addAndMakeVisible puts the child in the component tree, and AddNamedChild enters it in
        // the list that GetNamedChildren returns, which PaintWithChildren walks.
        ioElement.AddNamedChild(child);
        return child;
    }

    // Paints an element first and its visible children over it, recursively. Each level moves the
    // origin by its own position, and the saved state undoes that on return, so siblings start
    // from the same origin. A hidden child is skipped with its whole subtree.
    static void PaintWithChildren(juce::Graphics& g, SmartComponent& inElement)
    {
        const juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(inElement.getPosition());
        inElement.PaintContent(g);
        for (const auto& entry : inElement.GetNamedChildren())
            if (entry.child->isVisible())
                PaintWithChildren(g, *entry.child);
    }

    SShared mShared;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

// Puts colour, radius and offset in one string, such as 66000000 r4 (2,2), so a table row needs
// just one expected text. The colour has eight hex digits with alpha first.
std::string ShadowText(const juce::DropShadow& inShadow)
{
    return inShadow.colour.toDisplayString(true).toStdString() + " r" + std::to_string(inShadow.radius) + " (" +
           std::to_string(inShadow.offset.x) + "," + std::to_string(inShadow.offset.y) + ")";
}

} // namespace

TEST_F(Decorations, TheShadowerReadsItsSizesAsPixelsAndFollowsTheHeight)
{
    mShared.mDoubleConstants["S"] = 3;
    struct Row
    {
        const char* mXml;
        const char* mAt50;
        const char* mAt100;
    };
    // Sizes are pixels at the loading height of 50 and then scale with the height. In the second
    // row the radius is 3 * 4 = 12, then 24. Its off-y of 5.9 is cut to 5, but at twice the height
    // it is 11.8, cut to 11, so the fraction is kept until after scaling. Alpha is held between 0
    // and 1: 1.5 gives FF and -1 gives 00. The radius is at least 1, even for 0.3 * 2 = 0.6.
    const Row rows[] = {
        {"<shadower/>", "66000000 r4 (2,2)", "66000000 r8 (4,4)"},
        {R"(<shadower radius="S*4" off-x="-3" off-y="5.9" alpha="1.5"/>)", "FF000000 r12 (-3,5)",
         "FF000000 r24 (-6,11)"},
        {R"(<shadower radius="0" alpha="-1"/>)", "00000000 r1 (2,2)", "00000000 r1 (4,4)"},
        {R"(<shadower radius="0.3" alpha="0.5"/>)", "80000000 r1 (2,2)", "80000000 r1 (4,4)"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mXml);
        auto shadower = Create<Shadower>(row.mXml);
        ASSERT_NE(shadower, nullptr);
        Populate(*shadower, {0, 0, 100, 50}, {20, 10, 60, 30}, std::make_unique<PlainPlate>());
        shadower->UpdateAfterChildrenLoading();
        EXPECT_EQ(ShadowText(shadower->GetShadow()), row.mAt50);
        shadower->setSize(200, 100);   // the view zoomed to twice the size
        EXPECT_EQ(ShadowText(shadower->GetShadow()), row.mAt100);
    }

    // A style gives what the element does not; the element's own attributes win.
    const std::string styleText = R"(<style radius="9" toggle-mode="0"/>)";
    // The style node points into styleDocument and styleBuffer, so both must outlive the creation
    // of the element that uses it. The buffer is a copy since parsing writes into it.
    rapidxml::xml_document<char> styleDocument;
    std::string styleBuffer = styleText;
    styleDocument.parse<0>(styleBuffer.data());
    mShared.mStyleNodes["soft"] = styleDocument.first_node();
    auto styled = Create<Shadower>(R"(<shadower predefined-style="soft" off-x="1"/>)");
    Populate(*styled, {0, 0, 100, 50}, {20, 10, 60, 30}, std::make_unique<PlainPlate>());
    styled->UpdateAfterChildrenLoading();
    // Radius 9 comes from the style and off-x 1 from the element; off-y 2 and alpha 0x66 are the
    // defaults, which neither sets.
    EXPECT_EQ(ShadowText(styled->GetShadow()), "66000000 r9 (1,2)");

    std::string error;
    Create<Shadower>(R"(<shadower clip-shadow="yes"/>)", &error);
    EXPECT_EQ(error, "Invalid argument for attribute clip-shadow in node shadower: required one of 0, false, 1, true "
                     "instead of : yes");
    Create<Shadower>(R"(<shadower predefined-style="hard"/>)", &error);
    EXPECT_EQ(error, "Style hard not existing");
}

TEST_F(Decorations, TheShadowerNeedsExactlyOneChild)
{
    auto none = Create<Shadower>("<shadower/>");
    none->setBounds(0, 0, 100, 50);
    std::string error;
    try
    {
        none->UpdateAfterChildrenLoading();
    }
    catch (const CException& e)
    {
        error = e.what();
    }
    EXPECT_EQ(error.substr(0, error.rfind('(')), "Shadower component deco must have only one child.");

    auto two = Create<Shadower>("<shadower/>");
    Populate(*two, {0, 0, 100, 50}, {0, 0, 10, 10}, std::make_unique<PlainPlate>());
    Populate(*two, {0, 0, 100, 50}, {20, 0, 10, 10}, std::make_unique<PlainPlate>());
    EXPECT_THROW(two->UpdateAfterChildrenLoading(), CException);

    // An element without height keeps its sizes in pixels instead of dividing by zero.
    auto flat = Create<Shadower>("<shadower/>");
    Populate(*flat, {0, 0, 100, 0}, {0, 0, 10, 0}, std::make_unique<PlainPlate>());
    flat->UpdateAfterChildrenLoading();
    EXPECT_EQ(ShadowText(flat->GetShadow()), "66000000 r4 (2,2)");
}

TEST_F(Decorations, TheShadowFollowsTheChildsVisibilityAndToggleState)
{
    // Shown after each toggle to off, then on, by mode; a plain child ignores the mode.
    struct Row
    {
        const char* mMode;
        bool mToggleChild;
        bool mShownOff;
        bool mShownOn;
    };
    // Mode 1 shows the shadow while the toggle is off, 2 while it is on, and 0 ignores the toggle;
    // -3 gives the same result as 2. The last row pairs mode 1 with a child that has no toggle
    // state, where the shadow stays shown.
    const Row rows[] = {
        {"1", true, true, false}, {"2", true, false, true}, {"-3", true, false, true},
        {"0", true, true, true},  {"1", false, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.mMode) + (row.mToggleChild ? " toggle" : " plain"));
        auto shadower = Create<Shadower>(std::string(R"(<shadower toggle-mode=")") + row.mMode + "\"/>");
        auto* child = Populate(*shadower, {0, 0, 100, 50}, {20, 10, 60, 30},
                               std::make_unique<Plate>(juce::Colours::white, row.mToggleChild));
        shadower->UpdateAfterChildrenLoading();
        // Plate derives from IToggleState whatever its flag says, so this row needs a second
        // shadower around a PlainPlate. The notification is sent by hand, as PlainPlate has no
        // Toggle.
        if (!row.mToggleChild)
        {
            // A non-toggle child: the shadower sees no toggle state.
            auto plain = Create<Shadower>(std::string(R"(<shadower toggle-mode=")") + row.mMode + "\"/>");
            auto* other = Populate(*plain, {0, 0, 100, 50}, {20, 10, 60, 30}, std::make_unique<PlainPlate>());
            plain->UpdateAfterChildrenLoading();
            plain->onSmartComponentToggled(other);
            EXPECT_TRUE(plain->IsShadowShown());
            other->setVisible(false);
            EXPECT_FALSE(plain->IsShadowShown());
            continue;
        }
        // Started on: the shadow stays shown until the child first reports.
        child->mOn = true;
        // mOn was set without telling the listeners, so the shadow is shown here even for mode 1,
        // which hides it once an on state is reported.
        EXPECT_TRUE(shadower->IsShadowShown());
        child->Toggle(false);
        EXPECT_EQ(shadower->IsShadowShown(), row.mShownOff);
        child->Toggle(true);
        EXPECT_EQ(shadower->IsShadowShown(), row.mShownOn);
        // Hiding the child hides the shadow whatever the mode, and showing it again returns to
        // what the toggle state gives. For mode 1 with the toggle on, that is still no shadow.
        child->setVisible(false);
        EXPECT_FALSE(shadower->IsShadowShown());
        child->setVisible(true);
        EXPECT_EQ(shadower->IsShadowShown(), row.mShownOn);
    }
}

TEST_F(Decorations, ShadowerPicture)
{
    // Plain, strong and offset, clipped around a half-transparent child, and at twice the size.
    const char* elements[] = {
        "<shadower/>",
        R"(<shadower radius="10" off-x="4" off-y="6" alpha="0.8"/>)",
        R"(<shadower radius="8" off-x="0" off-y="0" alpha="1" clip-shadow="1"/>)",
        "<shadower/>",
    };
    std::vector<std::unique_ptr<Shadower>> shadowers;
    int x = 0;
    for (const char* xml : elements)
    {
        shadowers.push_back(Create<Shadower>(xml));
        // The third element, at x = 160, gets a child with alpha 0x40, about 25 percent, so a
        // shadow left under the child would show through it; the other children are opaque.
        Populate(*shadowers.back(), {x, 0, 80, 60}, {15, 15, 50, 30},
                 std::make_unique<Plate>(juce::Colour(x == 160 ? 0x40f0f0f0u : 0xfff0f0f0u), false));
        shadowers.back()->UpdateAfterChildrenLoading();
        x += 80;
    }
    // The last element was loaded at 80 by 60 and doubles only now, so its radius goes from 4 to 8
    // and its offset from (2, 2) to (4, 4). The child's bounds are doubled by hand to match.
    shadowers.back()->setBounds(240, 0, 160, 120);
    shadowers.back()->GetNamedChildren().front().child->setBounds(30, 30, 100, 60);
    const auto picture = RenderPainted(
        400, 120,
        [&](juce::Graphics& g) {
            for (auto& shadower : shadowers)
                PaintWithChildren(g, *shadower);
        },
        juce::Colour(0xffb8bcc4));
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "shadower"));
}

TEST_F(Decorations, TheGlowerNeedsItsThicknessAndColour)
{
    mShared.mColourConstants["ACCENT"] = 0xff20c0ffu;
    std::string error;
    Create<Glower>(R"(<glower glow-color="ACCENT"/>)", &error);
    EXPECT_EQ(error, "deco: Attribute (glow-thickness) required not defined");
    Create<Glower>(R"(<glower glow-thickness="4"/>)", &error);
    EXPECT_EQ(error, "deco: Attribute (glow-color) required not defined");
    Create<Glower>(R"(<glower glow-thickness="4" glow-color="#zz"/>)", &error);
    EXPECT_EQ(error, "Attribute color malformed #zz");

    auto glower = Create<Glower>(R"(<glower glow-thickness="2*5" glow-color="ACCENT"/>)");
    ASSERT_NE(glower, nullptr);
    EXPECT_EQ(glower->GetColour(), juce::Colour(0xff20c0ff));
    Populate(*glower, {0, 0, 100, 50}, {20, 10, 60, 30}, std::make_unique<PlainPlate>());
    glower->UpdateAfterChildrenLoading();
    // The expression 2*5 gives 10 at the loading height of 50; at height 100 the thickness doubles
    // to 20.
    EXPECT_FLOAT_EQ(glower->GetThickness(), 10.0f);
    glower->setSize(200, 100);
    EXPECT_FLOAT_EQ(glower->GetThickness(), 20.0f);

    for (int children : {0, 2})
    {
        auto wrong = Create<Glower>(R"(<glower glow-thickness="4" glow-color="ACCENT"/>)");
        wrong->setBounds(0, 0, 100, 50);
        for (int i = 0; i < children; ++i)
            Populate(*wrong, {0, 0, 100, 50}, {0, 0, 10, 10}, std::make_unique<PlainPlate>());
        // The string still holds the message of an earlier failure. Without clearing it, the pass
        // with two children would succeed on the text left by the pass with none, even if nothing
        // was thrown.
        error.clear();
        try
        {
            wrong->UpdateAfterChildrenLoading();
        }
        catch (const CException& e)
        {
            error = e.what();
        }
        EXPECT_EQ(error.substr(0, error.rfind('(')), "Glower component deco must have only one child.");
    }
}

TEST_F(Decorations, TheGlowFollowsTheChildsRoundedCorners)
{
    // Returns a copy of the outline, since the glower it comes from is destroyed when the lambda
    // ends.
    const auto outlineOf = [&](std::unique_ptr<SmartComponent> inChild) {
        auto glower = Create<Glower>(R"(<glower glow-thickness="4" glow-color="#ffffffff"/>)");
        Populate(*glower, {0, 0, 100, 60}, {10, 10, 80, 40}, std::move(inChild));
        glower->UpdateAfterChildrenLoading();
        return glower->GetOutline();
    };
    // Rounded on the top only: the top corners are cut, the bottom ones square.
    const juce::Path top = outlineOf(std::make_unique<RoundedPlate>(int(ADrawable::Sides::Top), 8.0f));
    // The outline is in the glower's coordinates and has the child's bounds. A radius of 8 puts
    // the top left arc's centre at (18, 18), which is 10.6 away from (10.5, 10.5), so that point
    // is cut off.
    EXPECT_EQ(top.getBounds(), juce::Rectangle<float>(10, 10, 80, 40));
    EXPECT_FALSE(top.contains(10.5f, 10.5f));
    EXPECT_FALSE(top.contains(89.5f, 10.5f));
    EXPECT_TRUE(top.contains(10.5f, 49.5f));
    EXPECT_TRUE(top.contains(89.5f, 49.5f));
    // Corners set to none, or a child without a drawable: the plain rectangle.
    for (bool withDrawable : {true, false})
    {
        // The first case keeps a corner size of 8 with no corners picked, so the size alone must
        // not round anything.
        const juce::Path plain = withDrawable ? outlineOf(std::make_unique<RoundedPlate>(0, 8.0f))
                                              : outlineOf(std::make_unique<PlainPlate>());
        EXPECT_TRUE(plain.contains(10.5f, 10.5f));
        EXPECT_TRUE(plain.contains(89.5f, 49.5f));
    }
}

TEST_F(Decorations, GlowerPicture)
{
    auto round = Create<Glower>(R"(<glower glow-thickness="12" glow-color="#ff30c8ff"/>)");
    // The child leaves 25 px at the sides and 20 above and below, more than the glow thickness of
    // 12.
    Populate(*round, {0, 0, 120, 80}, {25, 20, 70, 40},
             std::make_unique<RoundedPlate>(int(ADrawable::Sides::All), 10.0f));
    round->UpdateAfterChildrenLoading();
    auto top = Create<Glower>(R"(<glower glow-thickness="12" glow-color="#c0ff9020"/>)");
    Populate(*top, {120, 0, 120, 80}, {25, 20, 70, 40},
             std::make_unique<RoundedPlate>(int(ADrawable::Sides::Top), 10.0f));
    top->UpdateAfterChildrenLoading();
    const auto picture = RenderPainted(240, 80, [&](juce::Graphics& g) {
        PaintWithChildren(g, *round);
        PaintWithChildren(g, *top);
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "glower"));
}
