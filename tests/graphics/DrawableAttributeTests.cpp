// The drawables' attributes by name: the composite's table over its layers, lengths through the
// scale, the gradient and shadow groups, the text parsers and what the setters tell.
#include "jucecorvanelib/src/graphics/ADrawable.h"
#include "jucecorvanelib/src/graphics/DrawableLine.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Corvane::JuceCorvaneLib::DeclarativeUI {
// Failed comparisons show the values as the refusal texts write them.
inline void PrintTo(const AttributeValue& inValue, std::ostream* ioStream)
{
    *ioStream << inValue.Describe();
}
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;

namespace {

// Counts the requests without looking at which drawable sent them; the tests compare the count
// before and after a write.
struct RepaintCounter : IDrawable::RepaintHandler
{
    void RequestRepaint(IDrawable*) override { ++mCount; }
    int mCount = 0;
};

// Goes through the table by name, not through the drawable's methods: the entry is found first,
// then its getter is called with the holder. The lookup itself throws std::out_of_range for an
// unknown name.
AttributeValue Get(const AttributesHolder& inHolder, const std::string& inName)
{
    return inHolder.GetAttributesMap().GetAttribute(inName).mGetter(inHolder);
}

// The value is handed on as it is; converting or refusing it is left to the entry's setter.
void Set(AttributesHolder& ioHolder, const std::string& inName, const AttributeValue& inValue)
{
    ioHolder.GetAttributesMap().GetAttribute(inName).mSetter(ioHolder, inValue);
}

class DrawableAttributes : public UiTest
{
protected:
    void SetUp() override { UseBuiltContent(); }
};

} // namespace

TEST_F(DrawableAttributes, TheCompositeTableReachesEveryLayerBehindItsPrefix)
{
    EXPECT_EQ(ADrawable().GetAttributesMap().GetName(), "drawable");
    EXPECT_EQ(DrawableLine().GetAttributesMap().GetName(), "stroke-drawable");

    // A child whose chain reaches a parent drawing at scale 1.5: getters give the inherited
    // values, setters write the child's own, lengths in pixels.
    CorvaneContext context;
    context.mScale = 1.5f;
    ADrawable parent("parent");
    parent.SetContext(&context);
    ADrawable child("child");
    child.SetParent(&parent);
    // Set on the parent only, so the reading below proves that a child without its own thickness
    // takes the inherited one.
    parent.mBorder.SetThickness(3.0f);
    EXPECT_EQ(Get(child, "border-thickness").AsFloat(), 3.0f);

    // The values differ from what the parent holds, or the check that the parent is untouched
    // would prove nothing: thickness 6 here stands against the parent's 3. The types vary on
    // purpose, since the setters have to convert whole numbers, fractions and flags.
    const struct
    {
        const char* name;
        AttributeValue value;
    } cases[] = {
        {"bg-color", juce::Colour(0xFF102030u)},
        {"fg-color", juce::Colour(0x80FFFFFFu)},
        {"border-color", juce::Colour(0xFFABCDEFu)},
        {"border-thickness", 6.0},
        {"border-dash-length", 4.5},
        {"text-color", juce::Colour(0xFF00FF00u)},
        {"text-fontsize", 24.0},
        {"fontsize", 18.0},
        {"rounded-corners-size", 9.0},
        {"border-offset", 1.5},
        {"rounded-corners", 3},
        {"border-style", 12},
        {"border", true},
        {"text-display", false},
        {"text", AttributeValue(std::string("Cutoff"))},
        {"title", AttributeValue(std::string("renamed"))},
        {"text-justify", 10},
        {"text-rotate", 1.25},
        {"text-rotate-style", 1u},
        {"text-char-spacing", 0.25},
        {"text-glow", true},
        {"underline", true},
        {"ellipsize", true},
        {"text-fitted-max-lines", 3},
        {"fitted-horizontal-squeeze", 0.5},
        {"bg-gradient", true},
        {"bg-mirror-gradient", true},
        {"border-gradient-type", 2},
    };
    // All cases go to the same child, so the writes add up and the checks after the loop see the
    // last value of each attribute.
    for (const auto& c : cases)
    {
        Set(child, c.name, c.value);
        EXPECT_EQ(Get(child, c.name), c.value) << c.name;
        // The parent keeps its own.
        EXPECT_NE(Get(parent, c.name), c.value) << c.name;
    }
    // Lengths are stored divided by the scale.
    EXPECT_EQ(*child.mText.GetOwnFontSize(), 12.0f);   // "fontsize" came last
    // The getter answers in pixels again, so it gives the 6 that was written, whereas the font
    // size above is read in its stored form, 18 / 1.5 = 12.
    EXPECT_EQ(child.mBorder.GetThickness(), 6.0f);
    EXPECT_EQ(child.GetName(), "renamed");
    EXPECT_EQ(child.mBackground.GetOwnColour(), juce::Colour(0xFF102030u));
    EXPECT_EQ(child.mText.GetJustification(), 10);

    // Names the table lacks.
    EXPECT_THROW(child.GetAttributesMap().GetAttribute("hover-bg-color"), std::out_of_range);
    // The layers do not share one set of names: a thickness exists for the border but not for the
    // background.
    EXPECT_THROW(child.GetAttributesMap().GetAttribute("bg-thickness"), std::out_of_range);
}

TEST_F(DrawableAttributes, ModesCasesFontsAndTheTextArea)
{
    // Declared before the drawable, so the handler is still alive when the drawable that refers to
    // it is destroyed.
    RepaintCounter handler;
    ADrawable drawable("panel");
    drawable.SetRepaintHandler(&handler);
    // The bounds must be set before the text area is written, because the area is kept as a
    // fraction of them.
    drawable.SetBounds({0.0f, 0.0f, 200.0f, 100.0f});

    // A flag written false goes back to the plain mode or case, whichever was chosen.
    Set(drawable, "text-fitted", true);
    EXPECT_EQ(drawable.mText.GetLayoutMode(), TextDrawable::LayoutMode::Fitted);
    Set(drawable, "text-multiline", false);
    EXPECT_EQ(drawable.mText.GetLayoutMode(), TextDrawable::LayoutMode::SingleLine);
    Set(drawable, "text-lowercase", true);
    // Both flags are views of a single case value, so choosing lowercase makes the uppercase flag
    // read false.
    EXPECT_EQ(Get(drawable, "text-uppercase"), AttributeValue(false));
    Set(drawable, "text-uppercase", false);
    // Clearing the uppercase flag also ends the lowercase chosen before it.
    EXPECT_EQ(drawable.mText.GetCase(), TextDrawable::TextCase::None);
    Set(drawable, "uppercase", true);
    EXPECT_EQ(Get(drawable, "text-uppercase"), AttributeValue(true));

    // Fonts go by the name the registry knows them by; the short form keeps the size.
    EXPECT_EQ(Get(drawable, "font").AsString(), juce::Font::getDefaultSansSerifFontName().toStdString());
    Set(drawable, "fontsize", 20.0);
    Set(drawable, "font", AttributeValue(std::string(kFontInterRegular)));
    // "font" and "text-font" reach the same font: written through the one, read through the other,
    // with the size of 20 set earlier kept.
    EXPECT_EQ(Get(drawable, "text-font").AsString(), kFontInterRegular);
    EXPECT_EQ(Get(drawable, "fontsize").AsFloat(), 20.0f);

    // The text area: one side replaced, a negative size taken as 0, stored as fractions of the
    // bounds, nobody told.
    const int before = handler.mCount;
    // Each write reads the area, changes one side and stores it again, so the three calls build up
    // one rectangle.
    Set(drawable, "text-x", 20.0);
    Set(drawable, "text-w", 100.0);
    Set(drawable, "text-h", -5.0);
    EXPECT_EQ(drawable.mText.GetArea(), juce::Rectangle<float>(20.0f, 0.0f, 100.0f, 0.0f));
    // In bounds of 200 by 100, x 20 becomes 20 / 200 = 0.1 and the width 100 becomes 0.5.
    EXPECT_EQ(*drawable.mText.GetOwnRelativeArea(), juce::Rectangle<float>(0.1f, 0.0f, 0.5f, 0.0f));
    EXPECT_EQ(Get(drawable, "text-w").AsFloat(), 100.0f);
    EXPECT_EQ(handler.mCount, before);

    // Other setters tell once per change.
    Set(drawable, "bg-color", juce::Colour(0xFF112233u));
    // The second write has an equal value and asks for no repaint, so the two calls add one to the
    // count.
    Set(drawable, "bg-color", juce::Colour(0xFF112233u));
    EXPECT_EQ(handler.mCount, before + 1);

    // Values that do not convert change nothing.
    EXPECT_THROW(Set(drawable, "text", 3), std::invalid_argument);
    EXPECT_THROW(Set(drawable, "fontsize", AttributeValue(std::string("big"))), std::invalid_argument);
    // The size set earlier is still there: the conversion fails before anything is stored.
    EXPECT_EQ(Get(drawable, "fontsize").AsFloat(), 20.0f);
}

TEST_F(DrawableAttributes, TextParsersOfSidesAndJustifications)
{
    // The class's table can be had without a drawable, so the parsers can be run on their own.
    const AttributesMap& table = ADrawable::GetClassAttributesMap();
    const auto parse = [&](const char* inName, const std::string& inText) {
        return table.GetAttribute(inName).mParser(inText, "knob").AsInt();
    };
    // Letters add up as flags: t and b give 1 + 2 = 3. A plain "1" is not read as the flag 1 but
    // as "all corners", 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(parse("rounded-corners", "tb"), 3);
    EXPECT_EQ(parse("rounded-corners", "1"), 15);
    // The numbers are JUCE's justification flags: top 8 and right 2 make 10. A number is taken as
    // given, also in hexadecimal: 0x11 is 17, bottom 16 and left 1.
    EXPECT_EQ(parse("text-justify", "tr"), 10);
    EXPECT_EQ(parse("text-justify", "0x11"), 17);
}

TEST_F(DrawableAttributes, TextParserErrorsNameTheOwner)
{
    const AttributesMap& table = ADrawable::GetClassAttributesMap();
    // Runs one parser and gives its message up to the last opening bracket, which leaves out the
    // ending of the exception's text. Exceptions of other types are not caught here.
    const auto error = [&](const char* inName, const std::string& inText) -> std::string {
        try
        {
            table.GetAttribute(inName).mParser(inText, "knob");
        }
        catch (const Corvane::CException& e)
        {
            const std::string text = e.what();
            return text.substr(0, text.rfind('('));
        }
        return "(nothing thrown)";
    };
    // The name passed to the parser appears in the text, which is how a reader of the message
    // finds the element at fault.
    EXPECT_EQ(error("rounded-corners", "tlr"), "Bad corner flag for drawable knob: \"tlr\".");
    EXPECT_EQ(error("text-justify", ""), "Bad justification type for drawable knob: \"\".");
    // Left and right exclude each other, so the two letters are refused together although each is
    // valid alone.
    EXPECT_EQ(error("text-justify", "lr"), "2 horizontal flags in justification type for drawable knob: \"lr\".");
    // The side set of borders and the gradient fields take numbers only.
    EXPECT_FALSE(table.GetAttribute("border-style").mParser);
    // An attribute can lack a parser, so code that reads texts has to test for one before calling
    // it.
    EXPECT_FALSE(table.GetAttribute("bg-gradient-color").mParser);
}

TEST_F(DrawableAttributes, GradientFieldsAreWrittenInPlaceWithoutANotice)
{
    RepaintCounter handler;
    ADrawable parent;
    ADrawable child;
    child.SetParent(&parent);
    parent.SetRepaintHandler(&handler);
    Gradient gradient;
    gradient.mColors = {{0.0f, juce::Colour(0xFFFF0000u)}, {1.0f, juce::Colour(0xFF0000FFu)}};
    parent.mBackground.SetGradient(gradient);
    // Taken after the parent got its gradient, so the final comparison covers the field writes
    // alone.
    const int before = handler.mCount;

    // The text form lists the stops separated by semicolons, each as a position and an ARGB colour
    // in hex.
    EXPECT_EQ(Get(child, "bg-gradient-color").AsString(), "0.000000,FFFF0000;1.000000,FF0000FF");
    // The four numbers are x0, y0, x1 and y1; from 0,0 to 0,1 the gradient runs downwards. The
    // word "right" below turns into 0,0 to 1,0.
    EXPECT_EQ(Get(child, "bg-gradient-direction").AsString(), "0.000000,0.000000,0.000000,1.000000");
    // The child's own gradient starts as a copy of the inherited one.
    Set(child, "bg-gradient-direction", AttributeValue(std::string("right")));
    EXPECT_EQ(Get(child, "bg-gradient-color").AsString(), "0.000000,FFFF0000;1.000000,FF0000FF");
    EXPECT_EQ(Get(child, "bg-gradient-direction").AsString(), "0.000000,0.000000,1.000000,0.000000");
    // Writing to the child left the parent's gradient as it was, so the copy is a real one and not
    // shared.
    EXPECT_EQ(Get(parent, "bg-gradient-direction").AsString(), "0.000000,0.000000,0.000000,1.000000");
    Set(child, "bg-gradient-color", AttributeValue(std::string("FF00FF00")));
    // The new text replaces the whole list of stops. A single colour without a position is given
    // back in the same short form.
    EXPECT_EQ(Get(child, "bg-gradient-color").AsString(), "FF00FF00");
    Set(child, "bg-gradient-size", 0.5);
    Set(child, "bg-gradient-type", 1);
    EXPECT_EQ(child.mBackground.GetGradient().mSize, 0.5f);
    EXPECT_EQ(child.mBackground.GetGradient().mType, Gradient::Type::Radial);
    // Four fields were written and no repaint was asked for; a caller that wants the change to
    // show has to ask for it.
    EXPECT_EQ(handler.mCount, before);

    // Run-time colours are hexadecimal only, directions name no component.
    const auto error = [&](const char* inName, const char* inText) -> std::string {
        try
        {
            // The same path as a write at run time, through the setter and not through the table's
            // text parser.
            Set(child, inName, AttributeValue(std::string(inText)));
        }
        catch (const Corvane::CException& e)
        {
            const std::string text = e.what();
            return text.substr(0, text.rfind('('));
        }
        return "(nothing thrown)";
    };
    // A setter has no table of colour constants at hand, so a name that might work in XML is
    // malformed here.
    EXPECT_EQ(error("bg-gradient-color", "accent"), "Attribute color malformed accent");
    EXPECT_EQ(error("bg-gradient-direction", "0,1"),
              "[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component ");
    // The refused texts left the earlier colour in place.
    EXPECT_EQ(Get(child, "bg-gradient-color").AsString(), "FF00FF00");
}

namespace {

// An owner of two shadows, as widgets that expose them hold them.
struct ShadowOwner : AttributesHolder
{
    // The table is built on the first call and shared by all owners. That works because its
    // entries hold pointers to members and get the owner passed in with each call. The prefix
    // keeps the two groups apart, giving for example bar-drop-shadow-radius and
    // bar-inner-shadow-radius.
    const AttributesMap& GetAttributesMap() const override
    {
        static const AttributesMap table = [] {
            AttributesMap built("shadow-owner");
            ShadowEffect::AddAttributesToMapImpl(built, &ShadowOwner::mDrop, "bar-drop-");
            ShadowEffect::AddAttributesToMapImpl(built, &ShadowOwner::mInner, "bar-inner-");
            return built;
        }();
        return table;
    }
    // The setters call this on the owner after a change, since a shadow effect has no way here to
    // ask for a repaint by itself.
    void OnAttributeMemberChanged() override { ++mChanges; }

    DropShadowEffect mDrop;
    InnerShadowEffect mInner;
    int mChanges = 0;
};

} // namespace

TEST_F(DrawableAttributes, ShadowAttributesOfAnOwner)
{
    ShadowOwner owner;
    // Two shadows with four attributes each: the switch, the colour, the radius and the offset.
    EXPECT_EQ(owner.GetAttributesMap().Size(), 8u);
    EXPECT_EQ(owner.GetAttributesMap().GetAttribute("bar-drop-shadow-color").mDefault,
              AttributeValue(juce::Colours::black));

    Set(owner, "bar-inner-shadow-offset", AttributeValue(std::string("3,-2")));
    EXPECT_EQ(owner.mInner.mOffset, juce::Point<int>(3, -2));
    EXPECT_EQ(Get(owner, "bar-inner-shadow-offset").AsString(), "3,-2");
    // The other shadow still has its starting offset, so each prefix reaches its own member.
    EXPECT_EQ(Get(owner, "bar-drop-shadow-offset").AsString(), "0,0");
    Set(owner, "bar-inner-shadow-offset", AttributeValue(std::string()));
    EXPECT_EQ(owner.mInner.mOffset, juce::Point<int>());
    Set(owner, "bar-drop-shadow", false);
    Set(owner, "bar-drop-shadow-radius", 4.0);
    Set(owner, "bar-drop-shadow-radius", 4.0);
    Set(owner, "bar-drop-shadow-color", juce::Colour(0x80102030u));
    EXPECT_FALSE(owner.mDrop.mEnabled);
    EXPECT_EQ(owner.mDrop.mRadius, 4.0f);
    EXPECT_EQ(owner.mDrop.mColour, juce::Colour(0x80102030u));
    EXPECT_TRUE(owner.mInner.mEnabled);
    // Six calls to the setters of both shadows give five changes: two offsets, the switch, one
    // radius and the colour. The repeated radius of 4 is not counted.
    EXPECT_EQ(owner.mChanges, 5);   // equal values tell nothing

    EXPECT_THROW(Set(owner, "bar-drop-shadow-offset", AttributeValue(std::string("1,2,3"))), Corvane::CException);
    // The refused text left the offset as it was, with no part of 1,2,3 taken over.
    EXPECT_EQ(owner.mDrop.mOffset, juce::Point<int>());
}
