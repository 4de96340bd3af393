// The rich-text layout ("text-layout") built from small documents: the runs its content gives
// (source line feeds joined, leading spaces kept, nested fonts combined, line breaks), parameter
// runs that follow their parameters, the refusals of its vocabulary, and a picture of a block.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/widgets/TextLayout.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Builds small documents around a single text-layout element and checks three views of the result:
// the parsed runs, the parameter entries, and the attributed text that is finally laid out. Each
// test passes its content to BuildText, which wraps it in a fixed document, and then reads the
// returned layout. Texts flattens the runs to strings so that one comparison covers their order
// and their kind. The two parameters set up in the constructor supply the values that parameter
// runs show.
class TextLayoutElement : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    TextLayoutElement()
    {
        Corvane::Test::UseBuiltContent();
        // The last number is the starting choice, counted from 0: Wave starts at "Saw" and Cutoff
        // at "Low", which the parameter test relies on.
        mParams[0] = {"Wave", {"Sine", "Saw", "Square"}, 1};
        mParams[1] = {"Cutoff", {"Low", "High"}, 0};
    }
    // Returns null both when the build is refused and when "T" is not a TextLayout, so callers
    // print Error() on failure. Extra attributes go inside the opening tag, after the fixed ones.
    TextLayout* BuildText(const std::string& inContent, const std::string& inAttributes = {})
    {
        // The font test depends on these defaults: size 14 and colour FFE6E9EF apply outside
        // nested fonts, and "Accent" sets a colour but no size.
        if (!Build(R"(<rootnode><predefined-styles><predefined-style title="Accent" text-color="FFFFB347"/></predefined-styles>)"
                   R"(<components x="0" y="0" w="400" h="300"><text-layout title="T" x="10" y="10" w="240" h="90" )"
                   R"(bg-color="FF1E2128" text-color="FFE6E9EF" text-fontsize="14" text-justify="tl" )" +
                   inAttributes + ">" + inContent + "</text-layout></components></rootnode>"))
            return nullptr;
        return dynamic_cast<TextLayout*>(Find("T"));
    }
    static std::string Literal(const TextLayout::AttributedString& inRun)
    {
        // A run holds either literal text or a number. The number is written as "<param N>" so
        // that both kinds fit in one list of strings.
        const auto* text = std::get_if<std::string>(&inRun.mText);
        return text != nullptr ? *text : "<param " + std::to_string(std::get<uint64_t>(inRun.mText)) + ">";
    }
    static std::vector<std::string> Texts(const TextLayout& inLayout)
    {
        std::vector<std::string> texts;
        for (const auto& run : inLayout.GetRuns())
            texts.push_back(Literal(run));
        return texts;
    }
};

} // namespace

TEST_F(TextLayoutElement, TheContentBecomesRunsWithSourceLinesJoinedAndSpacesKept)
{
    TextLayout* layout = BuildText("");
    ASSERT_NE(layout, nullptr) << Error();
    EXPECT_TRUE(layout->GetRuns().empty());
    EXPECT_TRUE(layout->GetEntries().empty());

    // A line feed goes together with the indentation after it, and no space takes its place:
    // "Hello\n      world" gives "Helloworld". A space before the feed survives, giving "Hello
    // world". The break is a run of its own, and the second content element starts a new run with
    // its two spaces intact.
    layout = BuildText("<content>Hello\n      world<br/>Hello \n   world</content><content>  two</content>");
    ASSERT_NE(layout, nullptr) << Error();
    EXPECT_EQ(Texts(*layout), (std::vector<std::string>{"Helloworld", "\n", "Hello world", "  two"}));
    EXPECT_EQ(layout->GetAttributedText().getText(), "Helloworld\nHello world  two");
    EXPECT_EQ(layout->GetLayout().getNumLines(), 2);
}

TEST_F(TextLayoutElement, NestedFontsCombineAndTheInnermostWins)
{
    TextLayout* layout = BuildText(R"(<content>plain <font fontsize="12">small <font predefined-style="Accent">accent</font>)"
                                   R"(<font text-color="FF88C0D0" fontsize="20">big</font></font></content>)");
    ASSERT_NE(layout, nullptr) << Error();
    const auto& runs = layout->GetRuns();
    ASSERT_EQ(runs.size(), 4u);
    // Text outside a font element carries no size of its own; the element's 14 points come in only
    // when the attributed text is made.
    EXPECT_FALSE(runs[0].mFontSize);
    EXPECT_EQ(runs[1].mFontSize, 12.0f);
    // Accent names no size, so the 12 of the enclosing font carries through, while the next run's
    // own 20 replaces it.
    EXPECT_EQ(runs[2].mFontSize, 12.0f);
    EXPECT_EQ(runs[2].mColour, juce::Colour(0xFFFFB347));
    EXPECT_EQ(runs[3].mFontSize, 20.0f);
    EXPECT_EQ(runs[3].mColour, juce::Colour(0xFF88C0D0));
    // Laid out: the element's 14 points outside, the run's sizes inside, at scale 1.
    const juce::AttributedString& text = layout->GetAttributedText();
    ASSERT_EQ(text.getNumAttributes(), 4);
    EXPECT_NEAR(text.getAttribute(0).font.getHeightInPoints(), 14.0f, 0.01f);
    EXPECT_NEAR(text.getAttribute(1).font.getHeightInPoints(), 12.0f, 0.01f);
    EXPECT_EQ(text.getAttribute(0).colour, juce::Colour(0xFFE6E9EF));
    EXPECT_EQ(text.getAttribute(2).colour, juce::Colour(0xFFFFB347));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*layout), "builder", "text-layout-fonts",
                                              {40, 0.02}));
}

TEST_F(TextLayoutElement, ParameterRunsFollowTheirParameters)
{
    TextLayout* layout = BuildText(R"(<content>Wave: <param param="Wave"/>, again <param param="Wave"/>; )"
                                   R"(cutoff <param param="Cutoff"/></content>)");
    ASSERT_NE(layout, nullptr) << Error();
    // Two nodes of one parameter: two entries, two controllers.
    ASSERT_EQ(layout->GetEntries().size(), 3u);
    // The number counts param nodes, not parameters, so Wave appears as both 0 and 1, and Cutoff
    // is 2.
    EXPECT_EQ(Texts(*layout), (std::vector<std::string>{"Wave: ", "<param 0>", ", again ", "<param 1>", "; cutoff ", "<param 2>"}));
    EXPECT_EQ(layout->GetAttributedText().getText(), "Wave: Saw, again Saw; cutoff Low");
    // A value of 1.0 picks the last choice, "High" here and "Square" below. The text is read back
    // with no event loop run in between, so the change has to arrive within the call.
    layout->GetParameterControllerAtIndex(2)->SetValue(true, 1.0f);
    EXPECT_EQ(layout->GetAttributedText().getText(), "Wave: Saw, again Saw; cutoff High");
    // Only the first Wave controller is set, yet both Wave runs change because they follow the
    // same parameter.
    layout->GetParameterControllerAtIndex(0)->SetValue(true, 1.0f);
    EXPECT_EQ(layout->GetAttributedText().getText(), "Wave: Square, again Square; cutoff High");
}

TEST_F(TextLayoutElement, TheVocabularyIsRefusedOutsideItsThreeElements)
{
    struct Row
    {
        const char* mContent;
        const char* mError;
    };
    // Names are case-sensitive, so <BR> is unknown although <br/> is accepted. Plain text inside
    // <br> counts as a child node too.
    for (const Row& row : std::vector<Row>{
             {"<content>a<BR/>b</content>", "[TextLayout] found unknown node <BR> !"},
             {"<content><b>bold</b></content>", "[TextLayout] found unknown node <b> !"},
             {"<content><br>x</br></content>", "[TextLayout] node <br> can't have child nodes ! (Found x)"},
             {R"(<content><param param="Wave"><br/></param></content>)", "[TextLayout] node <param> can't have child nodes ! (Found br)"},
             {"<content><param/></content>", "Attribute (param) required not defined"},
         })
    {
        EXPECT_FALSE(BuildText(row.mContent)) << row.mContent;
        // The message is checked as well because a null result alone doesn't tell which rule
        // refused the content.
        EXPECT_NE(Error().find(row.mError), std::string::npos) << row.mContent << ": " << Error();
    }
}
