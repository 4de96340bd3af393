// Custom-shaped components built from small documents: their creation errors, the cubic and the
// toolkit's rounded corners, outlines that follow the size, their shapes for clipping and
// effects, the border's visible width, and a picture.
#include "jucecorvanelib/src/widgets/CustomShapedComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

#include <memory>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace {

// Fixture that turns small XML texts into components. It owns the texts and the parsed documents,
// so the nodes given to CustomShapedComponent::Create stay valid for the whole test.
class CustomShapes : public UiTest
{
protected:
    // Creates a component from the root element of inXml. A CException gives nullptr, and its text
    // goes to outError when the caller expects a failure, otherwise into a test failure.
    std::unique_ptr<CustomShapedComponent> Create(const std::string& inXml, std::string* outError = nullptr)
    {
        // rapidxml parses in place: it writes terminators into the buffer and its nodes point into
        // it. Each text sits in its own heap string, because growing a plain vector of strings
        // could move the characters of a short one and leave the nodes dangling.
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        try
        {
            return std::unique_ptr<CustomShapedComponent>(
                CustomShapedComponent::Create(mDocuments.back()->first_node(), "shape", mShared));
        }
        catch (const CException& e)
        {
            // The cut below is at the last opening parenthesis, so a trailing parenthesised part
            // is dropped while "Attribute (y) required not defined" keeps its own pair. Without a
            // parenthesis rfind gives npos and the text stays whole.
            const std::string text = e.what();
            if (outError == nullptr)
                ADD_FAILURE() << text;
            else
                *outError = text.substr(0, text.rfind('('));
        }
        return nullptr;
    }

    // Sized, given a corner size and loaded as the builder does.
    std::unique_ptr<CustomShapedComponent> Build(const std::string& inXml, juce::Rectangle<int> inBounds,
                                                 float inCornerSize)
    {
        auto shape = Create(inXml);
        shape->setBounds(inBounds);
        // A corner size of 0 leaves the drawable's own setting untouched rather than setting it to
        // zero.
        if (inCornerSize > 0.0f)
            shape->GetDrawable().SetRoundedCornersSize(inCornerSize);
        shape->UpdateAfterChildrenLoading();
        return shape;
    }

    SShared mShared;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

const char* kSquare = R"(<custom-shaped-component cubic-rounded-corners="1"><point x="0" y="0"/>)"
                      R"(<point x="100" y="0"/><point x="100" y="100"/><point x="0" y="100"/></custom-shaped-component>)";

} // namespace

TEST_F(CustomShapes, CreationNeedsEnoughPointsAndKnownCaps)
{
    struct Row
    {
        const char* mXml;
        const char* mError;
    };
    // With no closed-shape attribute the outline is closed, so the first row fails with two
    // points; the second is open but has only one. The next two show that neither coordinate has a
    // default. "Rounded" is refused while "rounded" is accepted below, so the cap names are
    // case-sensitive.
    const Row rows[] = {
        {R"(<c><point x="0" y="0"/><point x="10" y="0"/></c>)",
         "CustomShapedComponent shape needs at least 2 points to be drawn, 3 points if closed"},
        {R"(<c closed-shape="false"><point x="0" y="0"/></c>)",
         "CustomShapedComponent shape needs at least 2 points to be drawn, 3 points if closed"},
        {R"(<c closed-shape="0"><point x="0" y="0"/><point x="10"/></c>)", "Attribute (y) required not defined"},
        {R"(<c closed-shape="0"><point y="0"/><point x="10" y="0"/></c>)", "Attribute (x) required not defined"},
        {R"(<c closed-shape="0" end-cap-style="Rounded"><point x="0" y="0"/><point x="10" y="0"/></c>)",
         "CustomShapedComponent shape has invalid end-cap-style : Rounded"},
        {R"(<c closed-shape="maybe"><point x="0" y="0"/><point x="10" y="0"/></c>)",
         "Invalid argument for attribute closed-shape in node c: required one of 0, false, 1, true instead of : maybe"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mXml);
        std::string error;
        EXPECT_EQ(Create(row.mXml, &error), nullptr);
        EXPECT_EQ(error, row.mError);
    }
    // Two points make an open line; the caps of a closed outline are not read at all.
    mShared.mDoubleConstants["W"] = 40;
    // The second point's x is the name W, looked up in mShared.mDoubleConstants, so a coordinate
    // may be a constant as well as a number.
    auto line = Create(R"(<c closed-shape="false" end-cap-style="rounded"><point x="0" y="0"/><point x="W" y="5"/></c>)");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsClosed());
    EXPECT_NE(Create(R"(<c end-cap-style="bogus"><point x="0" y="0"/><point x="1" y="0"/><point x="0" y="1"/></c>)"),
              nullptr);
}

TEST_F(CustomShapes, CubicCornersAreQuarterCircleApproximations)
{
    using P = juce::Point<float>;
    struct Row
    {
        P mPrevious, mPoint, mNext;
        P mEntry, mControl1, mControl2, mExit;
    };
    // The curve leaves the incoming edge 10 px before the corner and joins the outgoing one 10 px
    // after it. The controls lie 10 * (1 - 0.55) = 4.5 px from the corner, 0.55 being the usual
    // factor for a quarter circle drawn as one cubic. At (100, 0) the entry is at x = 90 and the
    // first control at 95.5.
    const Row rows[] = {
        // The square's corners clockwise: entry 10 px before, controls 4.5 px from the corner.
        {{0, 100}, {0, 0}, {100, 0}, {0, 10}, {0, 4.5f}, {4.5f, 0}, {10, 0}},
        {{0, 0}, {100, 0}, {100, 100}, {90, 0}, {95.5f, 0}, {100, 4.5f}, {100, 10}},
        {{100, 0}, {100, 100}, {0, 100}, {100, 90}, {100, 95.5f}, {95.5f, 100}, {90, 100}},
        {{100, 100}, {0, 100}, {0, 0}, {10, 100}, {4.5f, 100}, {0, 95.5f}, {0, 90}},
        // Three points on one line match no turn: the point stays sharp.
        {{0, 50}, {50, 50}, {100, 50}, {50, 50}, {50, 50}, {50, 50}, {50, 50}},
    };
    for (const Row& row : rows)
    {
        const auto corner = CustomShapedComponent::ComputeCubicCorner(row.mPrevious, row.mPoint, row.mNext, 10.0f);
        SCOPED_TRACE(row.mPoint.toString());
        EXPECT_EQ(corner.mEntry, row.mEntry);
        EXPECT_EQ(corner.mControl1, row.mControl1);
        EXPECT_EQ(corner.mControl2, row.mControl2);
        EXPECT_EQ(corner.mExit, row.mExit);
    }
}

TEST_F(CustomShapes, OutlinesFollowTheSize)
{
    // Cubic corners scale with the component; the toolkit's rounding keeps its radius.
    auto cubic = Build(kSquare, {0, 0, 100, 100}, 10.0f);
    std::string toolkitXml = kSquare;
    toolkitXml.replace(toolkitXml.find(R"( cubic-rounded-corners="1")"), 26, "");
    auto toolkit = Build(toolkitXml, {0, 0, 100, 100}, 10.0f);
    for (auto* shape : {cubic.get(), toolkit.get()})
    {
        EXPECT_EQ(shape->GetOutline().getBounds(), juce::Rectangle<float>(0, 0, 100, 100));
        // With radius 10 the arc's centre is (10, 10): the point (1, 1) is 12.7 away and outside,
        // (4, 4) is 8.5 away and inside.
        EXPECT_FALSE(shape->GetOutline().contains(1.0f, 1.0f));
        EXPECT_TRUE(shape->GetOutline().contains(4.0f, 4.0f));
        EXPECT_TRUE(shape->GetOutline().contains(50.0f, 50.0f));
    }
    cubic->setSize(200, 200);
    toolkit->setSize(200, 200);
    EXPECT_EQ(cubic->GetOutline().getBounds(), juce::Rectangle<float>(0, 0, 200, 200));
    // The cubic corner doubled with the size, so its centre is (20, 20) and (4, 4) is 22.6 away,
    // beyond the arc.
    EXPECT_FALSE(cubic->GetOutline().contains(4.0f, 4.0f));   // radius 20 now
    EXPECT_TRUE(toolkit->GetOutline().contains(4.0f, 4.0f));  // still 10

    // An open polyline with cubic corners keeps its ends sharp and rounds the turns between.
    auto open = Build(R"(<c closed-shape="0" cubic-rounded-corners="true"><point x="0" y="0"/>)"
                      R"(<point x="50" y="0"/><point x="50" y="40"/></c>)",
                      {0, 0, 50, 40}, 8.0f);
    juce::Path::Iterator it(open->GetOutline());
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.elementType, juce::Path::Iterator::startNewSubPath);
    EXPECT_EQ(juce::Point<float>(it.x1, it.y1), juce::Point<float>(0, 0));
    juce::Point<float> last;
    int cubics = 0;
    while (it.next())
    {
        // A cubic element ends at x3, y3, since its first two pairs are control points, while a
        // line ends at x1, y1. Tracking that end shows where the open path finishes.
        cubics += it.elementType == juce::Path::Iterator::cubicTo ? 1 : 0;
        last = it.elementType == juce::Path::Iterator::cubicTo ? juce::Point<float>(it.x3, it.y3)
                                                               : juce::Point<float>(it.x1, it.y1);
    }
    EXPECT_EQ(cubics, 1);
    EXPECT_EQ(last, juce::Point<float>(50, 40));

    // No size at loading: nothing to draw.
    auto empty = Build(kSquare, {0, 0, 0, 0}, 0.0f);
    EXPECT_TRUE(empty->GetOutline().isEmpty());
}

TEST_F(CustomShapes, ShapesForClippingAndEffects)
{
    auto closed = Build(kSquare, {0, 0, 100, 100}, 0.0f);
    EXPECT_EQ(closed->GetShape().getBounds(), juce::Rectangle<float>(0, 0, 100, 100));
    closed->GetDrawable().SetBorderEnabled(true);
    closed->GetDrawable().mBorder.SetThickness(5.0f);
    EXPECT_EQ(closed->GetInnerShape().getBounds(), juce::Rectangle<float>(5, 5, 90, 90));

    auto open = Build(R"(<c closed-shape="0" end-cap-style="square"><point x="10" y="20"/><point x="90" y="20"/></c>)",
                      {0, 0, 100, 40}, 0.0f);
    // An open line encloses no area, so its shape is empty until a border gives it a stroke.
    EXPECT_TRUE(open->GetShape().isEmpty());
    open->GetDrawable().SetBorderEnabled(true);
    open->GetDrawable().mBorder.SetThickness(4.0f);
    // The 4 px stroke reaches 2 px to both sides of y = 20, giving 18 to 22, and the caps stretch
    // the line from 10 to 90 into 8 to 92.
    EXPECT_EQ(open->GetShape().getBounds(), juce::Rectangle<float>(8, 18, 84, 4));   // square caps reach 2 px out
    EXPECT_TRUE(open->GetInnerShape().isEmpty());
}

TEST_F(CustomShapes, Picture)
{
    const juce::Colour border(0xffffc040);
    // A plain closed rectangle: its 3-pixel border lies inside the shape.
    auto plain = Build(R"(<c><point x="0" y="0"/><point x="60" y="0"/><point x="60" y="40"/><point x="0" y="40"/></c>)",
                       {10, 10, 60, 40}, 0.0f);
    // The turn at (40, 20) goes the other way from the rest, so the picture also covers an inward
    // corner, which the table of cubic corners leaves out.
    auto tab = Build(R"(<c cubic-rounded-corners="1"><point x="0" y="20"/><point x="40" y="20"/><point x="40" y="0"/>)"
                     R"(<point x="100" y="0"/><point x="100" y="60"/><point x="0" y="60"/></c>)",
                     {90, 10, 100, 60}, 8.0f);
    auto wave = Build(R"(<c closed-shape="0" end-cap-style="rounded"><point x="5" y="35"/><point x="30" y="5"/>)"
                      R"(<point x="55" y="35"/><point x="80" y="5"/></c>)",
                      {200, 10, 85, 40}, 6.0f);
    for (auto* shape : {plain.get(), tab.get(), wave.get()})
    {
        ADrawable& look = shape->GetDrawable();
        look.SetBackgroundColour(juce::Colour(0xff2c3440));
        look.SetBorderEnabled(true);
        look.mBorder.SetThickness(3.0f);
        look.mBorder.SetColour(border);
    }
    tab->GetDrawable().mForeground.SetColour(juce::Colour(0x3020a0ff));
    const auto picture = RenderPainted(300, 80, [&](juce::Graphics& g) {
        for (auto* shape : {plain.get(), tab.get(), wave.get()})
        {
            // setOrigin adds to the current origin, so the state is restored after each shape;
            // otherwise the tab at (90, 10) would land at (100, 20).
            const juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(shape->getPosition());
            shape->PaintContent(g);
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "custom-shapes"));
    // Across the middle of the plain rectangle: 3 border pixels, then the background.
    for (int x = 10; x < 13; ++x)
        EXPECT_EQ(picture.getPixelAt(x, 30).getARGB(), border.getARGB()) << x;
    // The rectangle starts at x = 10, so its border covers 10 to 12 and 13 is the first background
    // pixel.
    EXPECT_EQ(picture.getPixelAt(13, 30).getARGB(), 0xff2c3440u);
}
