// Every text of the product's panel, its browser and its tutorials reads whole at each size the
// panel is drawn at (100, 150 and 200 %), on a private X server with the X server's pointer
// opening each page: every label, button, choice (each of its entries), value and tutorial
// paragraph that shows is laid out whole in its font inside its own bounds, is cut by none of the
// components around it, lies under no control drawn after it, and keeps clear of every other text
// (4 px beside it, more than a word space of the smallest text, so that two captions never read
// as one). A tutorial step's text fits its panel above the step's buttons without scrolling.

#include "PanelInProcess.h"
#include "PanelMenus.h"

#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;
namespace JCL = Corvane::JuceCorvaneLib;
using JCL::DeclarativeUI::SmartComponent;

namespace
{

// A text as it shows: its owner, its ink in the panel's coordinates and what is wrong with it.
struct ShownText
{
    juce::Component* mOwner = nullptr;
    std::string mText;
    juce::Rectangle<float> mInk;
    std::string mFault;
    // The text the owner shows now (not another entry of its list, nor its other state's).
    bool mCurrent = true;
    // Inside a scrolled view: the view cuts it where it scrolls.
    bool mScrolled = false;
    // Seen (in the window, under no page), or under a page drawn over it.
    bool mVisible = false;
    bool mHidden = false;
};

// Texts whose owner is laid out by another part: the message bar scrolls a long text through its
// place, and the Size choice's entries are the editor's sizes.
bool LeftOut(const juce::Component& inComponent)
{
    return inComponent.getName() == "Toolbar_bottom_Description" || inComponent.getName() == "GUI Size";
}

std::string PathOf(const juce::Component* inComponent)
{
    std::string path;
    for (; inComponent != nullptr && inComponent->getParentComponent() != nullptr;
         inComponent = inComponent->getParentComponent())
        path = inComponent->getName().toStdString() + (path.empty() ? "" : " / " + path);
    return path;
}

// Two texts on one line keep 4 px apart, one above the other 1 px.
bool Touch(juce::Rectangle<float> inA, juce::Rectangle<float> inB)
{
    const bool sameLine = inA.getY() < inB.getBottom() && inB.getY() < inA.getBottom();
    const bool sameColumn = inA.getX() < inB.getRight() && inB.getX() < inA.getRight();
    if (sameLine)
        return inA.expanded(4.0f, 0.0f).intersects(inB);
    if (sameColumn)
        return inA.expanded(0.0f, 1.0f).intersects(inB);
    return inA.expanded(1.0f).intersects(inB);
}

class PanelTexts : public ProductTest::PanelInProcess, public ::testing::WithParamInterface<float>
{
protected:
    // A screen that holds the panel at 200 % with its keyboard.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(2560, 1920); }

    void SetUp() override
    {
        ProductTest::PanelInProcess::SetUp();
        // The panel drawn at the size, as the editor view of a host holds it.
        mRoot.removeFromDesktop();
        mWindow.addAndMakeVisible(mRoot);
        const float zoom = GetParam();
        mRoot.SetViewSize(juce::roundToInt(1200 * zoom), juce::roundToInt(790 * zoom), zoom);
        mWindow.setBounds(mRoot.GetScaledBounds());
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        UiSession::RunFor(300ms);
    }
    void TearDown() override { mWindow.removeChildComponent(&mRoot); }

    // The text laid out in the drawable's text layer as the component paints it.
    ShownText Measure(SmartComponent& inOwner, const JCL::ADrawable& inDrawable, const std::string& inText, bool inCurrent,
                      bool inScrolled)
    {
        const JCL::TextDrawable& layer = inDrawable.mText;
        juce::GlyphArrangement glyphs;
        layer.LayoutGlyphs(glyphs, inText, true);
        juce::String laid, wanted;
        juce::Path ink;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            if (const juce::PositionedGlyph& glyph = glyphs.getGlyph(i); !glyph.isWhitespace())
            {
                laid += juce::String::charToString(glyph.getCharacter());
                juce::Path outline;
                glyph.createPath(outline);
                ink.addPath(outline);
            }
        for (const juce::juce_wchar c : juce::String::fromUTF8(JCL::TextDrawable::ApplyCase(inText, layer.GetCase()).c_str()))
            if (!juce::CharacterFunctions::isWhitespace(c))
                wanted += juce::String::charToString(c);
        ShownText shown{&inOwner, inText, {}, {}, inCurrent, inScrolled};
        const juce::Rectangle<float> box = ink.getBounds() + inDrawable.GetArea().getPosition();
        if (laid != wanted)
            shown.mFault += "laid out as \"" + laid.toStdString() + "\"; ";
        if (!inOwner.getLocalBounds().toFloat().expanded(0.5f).contains(box))
            shown.mFault += "reaches out of its bounds; ";
        shown.mInk = mRoot.getLocalArea(&inOwner, box);
        return shown;
    }

    // The texts of the components that show now, each with its faults.
    std::vector<ShownText> TextsShown()
    {
        std::vector<ShownText> texts;
        std::vector<size_t> paintedAt;   // per text: the place of its owner in the painting order
        // What paints, in the painting order: leaves and filled components by their bounds, texts by their ink.
        std::vector<std::pair<juce::Component*, juce::Rectangle<float>>> painted;
        std::function<void(juce::Component&, bool)> walk = [&](juce::Component& inComponent, bool inScrolled) {
            if (!inComponent.isShowing())
                return;
            const juce::Rectangle<float> bounds = mRoot.getLocalArea(&inComponent, inComponent.getLocalBounds().toFloat());
            const bool leaf = inComponent.getNumChildComponents() == 0;
            if (auto* smart = dynamic_cast<SmartComponent*>(&inComponent))
            {
                const JCL::ADrawable& drawable = *smart->GetCurrentDrawable();
                const bool hasText = drawable.GetTextDisplay() && !drawable.mText.IsInvisible() &&
                                     drawable.mText.GetRotation() == 0.0f && !LeftOut(inComponent);
                const auto add = [&](const std::string& inText, bool inCurrent) {
                    texts.push_back(Measure(*smart, drawable, inText, inCurrent, inScrolled));
                    paintedAt.push_back(painted.size());
                };
                if (hasText)
                {
                    add(drawable.mText.GetText(), true);
                    if (auto* choice = dynamic_cast<JCL::Combobox*>(&inComponent))
                        for (int32_t item = 0; item < choice->GetTextCount(); ++item)
                            add(choice->GetMenuText(item), false);
                    if (auto* button = dynamic_cast<JCL::Button*>(&inComponent))
                        if (const std::string other(button->GetAttributesMap().GetAttribute("text-active").mGetter(*button).AsString());
                            !other.empty())
                            add(other, false);
                }
                const bool filled =
                    drawable.mBackground.GetColour().getAlpha() > 0 || drawable.mBackground.GetGradientEnabled();
                if (filled || (leaf && typeid(inComponent) != typeid(SmartComponent)))
                    painted.push_back({&inComponent, bounds});
                else if (hasText)
                    painted.push_back({&inComponent, texts.back().mInk});
            }
            else if (leaf)
                painted.push_back({&inComponent, bounds});
            const bool scrolls = inScrolled || dynamic_cast<JCL::ZoomableComponent*>(&inComponent) != nullptr;
            for (juce::Component* child : inComponent.getChildren())
                walk(*child, scrolls);
        };
        walk(mRoot, false);

        // Each text's own faults stand whether it shows or not (a row scrolled away, a control under
        // a page); what lies over it, cuts it or touches it counts where it shows.
        const juce::Rectangle<float> window = mRoot.getLocalBounds().toFloat();
        for (size_t i = 0; i < texts.size(); ++i)
        {
            ShownText& text = texts[i];
            // What a scrolled view shows of it.
            juce::Rectangle<float> seen = text.mInk;
            for (juce::Component* a = text.mOwner->getParentComponent(); a != nullptr && text.mScrolled;
                 a = a->getParentComponent())
                seen = seen.getIntersection(mRoot.getLocalArea(a, a->getLocalBounds().toFloat()));
            if (seen.isEmpty() || !window.intersects(seen))
                continue;
            // A page or pop-up drawn over it hides it; a control drawn over a part of it cuts it.
            std::string covered;
            for (size_t p = paintedAt[i] + 1; p < painted.size() && !text.mHidden; ++p)
            {
                const auto& [over, area] = painted[p];
                if (over == text.mOwner || !area.intersects(seen))
                    continue;
                if (area.contains(seen) || over->getNumChildComponents() > 0)
                    text.mHidden = true;
                else
                    covered += "partly under " + PathOf(over) + "; ";
            }
            if (text.mHidden)
                continue;
            text.mVisible = true;
            text.mInk = seen;
            text.mFault += covered;
            if (!window.contains(text.mInk))
                text.mFault += "cut by the window; ";
            for (juce::Component* a = text.mOwner->getParentComponent(); a != nullptr && !text.mScrolled;
                 a = a->getParentComponent())
                if (!mRoot.getLocalArea(a, a->getLocalBounds().toFloat()).expanded(0.5f).contains(text.mInk))
                {
                    text.mFault += "cut by " + PathOf(a) + "; ";
                    break;
                }
        }
        return texts;
    }

    // No text that shows now is cut, hidden in part or touches another; the count of texts.
    size_t ExpectTextsWhole(const std::string& inView)
    {
        SCOPED_TRACE(inView);
        const std::vector<ShownText> texts = TextsShown();
        for (const ShownText& text : texts)
            EXPECT_TRUE(text.mFault.empty()) << PathOf(text.mOwner) << " \"" << text.mText << "\": " << text.mFault;
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (texts[i].mVisible && texts[j].mVisible && texts[i].mCurrent && texts[j].mCurrent &&
                    texts[i].mOwner != texts[j].mOwner)
                    EXPECT_FALSE(Touch(texts[i].mInk, texts[j].mInk))
                        << PathOf(texts[i].mOwner) << " \"" << texts[i].mText << "\" touches " << PathOf(texts[j].mOwner)
                        << " \"" << texts[j].mText << "\"";
        return size_t(std::count_if(texts.begin(), texts.end(), [](const ShownText& inText) { return inText.mVisible; }));
    }

    bool Showing(const std::string& inTitle)
    {
        juce::Component* component = Find(inTitle);
        return component != nullptr && component->isShowing();
    }
    // A click on the component, then its page shows.
    void Open(const std::string& inTitle, const std::string& inShown)
    {
        Click(inTitle);
        ASSERT_TRUE(UiSession::RunUntil([&] { return Showing(inShown); }, 10s)) << inShown;
        // The window follows the panel where it grows (the history's strip, the keyboard).
        mWindow.setSize(mRoot.GetScaledBounds().getWidth(), mRoot.GetScaledBounds().getHeight());
        UiSession::RunFor(200ms);
    }
    std::string Counter() { return dynamic_cast<SmartComponent&>(*Find("tuto_TextBox_Steps")).GetText(); }
    // The settings menu's Tutorials, with the X server's pointer: the list shows.
    void OpenTheTutorialList()
    {
        Click("Toolbar_Settings_Button");
        juce::Component* item = nullptr;
        ASSERT_TRUE(UiSession::RunUntil([&] { return (item = ProductTest::FindMenuItem("Tutorials")) != nullptr; }, 10s));
        // A menu takes an item once it has seen the press released (it looks at the button now and
        // then): pressed until seen, released, again while it stays open.
        const juce::Point<int> at = item->getScreenBounds().getCentre();
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        for (int attempt = 0; attempt < 5 && ProductTest::FindMenuItem("Tutorials") != nullptr; ++attempt)
        {
            ASSERT_TRUE(XdoTool({"mousedown", "1"}));
            UiSession::RunUntil([] { return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown(); }, 5s);
            ASSERT_TRUE(XdoTool({"mouseup", "1"}));
            UiSession::RunUntil([&] { return ProductTest::FindMenuItem("Tutorials") == nullptr; }, 2s);
        }
        ASSERT_TRUE(UiSession::RunUntil([&] { return Showing("Tutorials Panel"); }, 10s));
    }

    juce::Component mWindow;
};

} // namespace

TEST_P(PanelTexts, EveryPageOfThePanelShowsItsTextsWhole)
{
    EXPECT_GT(ExpectTextsWhole("the panel"), 300u);
    // The lines' envelopes in each mode, the LFO's second page, the scope, the arpeggiator's
    // synced rate and its steps.
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"Line 1 Env DCW", "Line 1 DCW ADSR Zoom"},      {"Line 1 DCW Env Stages", "Line 1 DCW Stages"},
        {"Line 1 DCW Env Multi", "Line 1 DCW Multi Zoom"}, {"Line 2 Env Pitch", "Line 2 Pitch ADSR Zoom"},
        {"LFO View 2 Tab", "LFO View 2 Tab"},            {"Output Scope Tab", "Output Scope Page"},
        {"Arp Sync", "Arp Synced Rate Cell"},            {"Arp Steps Tab", "Arp Steps Page"},
        {"Line 1 Wave A Shape", "Line 1 Wave A Shape Panel"},
    };
    for (const auto& [control, page] : pages)
    {
        Open(control, page);
        ExpectTextsWhole(control);
    }
    // The steps and the shape lie over the sections below them.
    Click("Arp Steps Tab");
    Click("Line 1 Wave A Shape");
    // The modulation matrix, each of its pages of sources, and the macros.
    for (const char* tab : {"Matrix", "Play", "LFO", "Macro", "Voice", "Comb", "EG 1", "EG 2"})
    {
        const std::string title = std::string(tab) == "Matrix" ? "Modulation Matrix Tab" : "Matrix " + std::string(tab) + " Tab";
        Open(title, std::string(tab) == "Matrix" ? "Modulation Matrix" : "Matrix " + std::string(tab) + " Page");
        ExpectTextsWhole(title);
    }
    Open("Modulation Macros Tab", "Modulation Macros");
    ExpectTextsWhole("Macros");
    // Every effect's page.
    for (int type = 1; type <= 9; ++type)
    {
        HostSets("FX1_ModuleType", type / 9.0);
        UiSession::RunFor(300ms);
        ExpectTextsWhole("effect type " + std::to_string(type));
    }
    // The MIDI page, the history's strip and the keyboard.
    Open("MIDI Page Button", "MIDI Page");
    ExpectTextsWhole("MIDI");
    Open("MIDI Page Button", "Effects");
    Open("ShowHistory", "Undo History List");
    ExpectTextsWhole("History");
    Open("Keyboard Switch", "Keyboard Page");
    ExpectTextsWhole("Keys");
}

TEST_P(PanelTexts, TheBrowserShowsItsTextsWhole)
{
    Open("Preset Browser Button", "Preset Browser");
    EXPECT_GT(ExpectTextsWhole("the browser"), 20u);
}

TEST_P(PanelTexts, EveryTutorialStepShowsItsTextWholeAboveItsButtons)
{
    auto& action = dynamic_cast<JCL::TutorialAction&>(*mBuilder.GetAction("Tutorial"));
    for (const char* name : {"01_Lines", "02_Envelopes", "03_Modulation", "04_Arpeggiator", "05_Effects"})
    {
        OpenTheTutorialList();
        ExpectTextsWhole("the tutorials' list");
        auto& list = dynamic_cast<JCL::TutoListComponent&>(*Find("Tuto_List"));
        ASSERT_NE(list.FindEntry(name), nullptr) << name;
        const juce::Point<int> entry = list.FindEntry(name)->getScreenBounds().getCentre();
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(entry.x), std::to_string(entry.y), "click", "1"}));
        // A tour started over edits asks first.
        if (UiSession::RunUntil([&] { return Showing("MessagePopup") || Showing("Tutorial_Main"); }, 10s) &&
            Showing("MessagePopup"))
            Click("MessagePopup Buttons 1");
        ASSERT_TRUE(UiSession::RunUntil([&] { return Showing("Tutorial_Main"); }, 10s)) << name;
        const size_t steps = action.GetTutorials()[size_t(action.GetCurrentTutorialIndex())].actions.size();
        for (size_t step = 1; step <= steps; ++step)
        {
            const std::string counter = std::to_string(step) + "/" + std::to_string(steps);
            ASSERT_TRUE(UiSession::RunUntil([&] { return Counter() == counter; }, 10s)) << name << ": " << Counter();
            UiSession::RunFor(200ms);
            const std::string view = std::string(name) + " " + counter;
            ExpectTextsWhole(view);
            EXPECT_LE(Find("Tutorial_TextDisplay")->getHeight(), Find("Tuto Text Viewport")->getHeight()) << view;
            Click("tuto_TextBox_Next");
        }
        ASSERT_TRUE(UiSession::RunUntil([&] { return !Showing("Tutorial_Main"); }, 10s)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelTexts, ::testing::Values(1.0f, 1.5f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& inInfo) {
                             return "At" + std::to_string(juce::roundToInt(inInfo.param * 100.0f));
                         });
