// The view's message bar as the builder makes it, on the private X server with the X server's own
// pointer: the shared-component declarations and their refusal, the bar in its named parent, the
// description of a widget and the title of a parameter written into the description label as the
// pointer rests on them, and the parameter popup beside the widget after its delay.
#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/UIBuilder/ViewTooltips.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/TextTooltip.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

const char* const kView = R"(<gui><sharedcomponents>%SHARED%</sharedcomponents>
  <components x="0" y="0" w="PW" h="PH">
    <smartcomponent title="Panel" x="0" y="0" w="400" h="260">
      <smartcomponent title="Reverb" x="20" y="20" w="80" h="40" bg-color="FF335577" tooltip="Room size of the reverb"/>
      <paramtext title="CutoffText" x="20" y="120" w="80" h="40" bg-color="FF553377" param="Cutoff"
                 param-tooltip-popup="1" tooltip-delay-ms="200"/>
    </smartcomponent>
    <autoscroll-label title="Toolbar_bottom_Description" x="0" y="270" w="400" h="30"/>
  </components></gui>)";

class MessageBarDisplay : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    MessageBarDisplay() { mParams[1] = {"Cutoff", {"Low", "High"}, 1}; }
    ~MessageBarDisplay() override { juce::Desktop::setMousePosition(mPointer); }

    bool BuildWith(const std::string& inShared)
    {
        std::string text = kView;
        text.replace(text.find("%SHARED%"), 8, inShared);
        return Build(text);
    }
    void Show()
    {
        mView->setTopLeftPosition(40, 40);
        mView->addToDesktop(0);
        mView->setVisible(true);
        UiSession::RunFor(100ms);
    }
    // The X server's pointer to the middle of the named widget.
    void PointAt(const std::string& inName)
    {
        const juce::Point<int> centre = Find(inName)->getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
    }
    std::string Label() const { return Find("Toolbar_bottom_Description")->GetText(); }
    bool LabelBecomes(const std::string& inText)
    {
        return UiSession::RunUntil([&] { return Label() == inText; }, 20s);
    }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(MessageBarDisplay, ABarAfterABubbleIsRefusedAndABubbleAfterABarTakesTheDescriptions)
{
    EXPECT_FALSE(BuildWith("<text_tooltip/><messagemanager x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>"));
    EXPECT_EQ(Error(), "Can't have both \"text_tooltip\" and \"messagemanager\".");
    EXPECT_FALSE(BuildWith("<messagemanager x=\"0\" y=\"0\" w=\"1\" h=\"1\" parent=\"Nowhere\"/>"));
    EXPECT_EQ(Error(), "Couldn't find component Nowhere (parent of messagemanager)");

    ASSERT_TRUE(BuildWith("<messagemanager x=\"0\" y=\"0\" w=\"1\" h=\"1\" parent=\"Panel\"/><text_tooltip/>"))
        << mBuilder->GetLastError();
    ViewTooltips* tooltips = mBuilder->GetTooltips();
    ASSERT_NE(tooltips, nullptr);
    MessageManager* bar = tooltips->GetMessageManager();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParentComponent(), Find("Panel"));
    EXPECT_EQ(Find("Message Manager"), bar);
    // The bar takes the builder's OpenGL setting (a bar alone has none).
    EXPECT_TRUE(bar->mUseOpenGL);
    ASSERT_NE(tooltips->GetBubble(), nullptr);
    EXPECT_TRUE(tooltips->GetTextTooltipManager()->IsRegistered(Find("Reverb")));
    EXPECT_EQ(tooltips->GetParamTooltipManager()->Find(Find("CutoffText")),
              dynamic_cast<DeclarativeUI::IViewControlled*>(Find("CutoffText")));

    Show();
    PointAt("Reverb");
    ASSERT_TRUE(UiSession::RunUntil([&] { return tooltips->GetBubble()->isVisible(); }, 20s));
    EXPECT_EQ(tooltips->GetBubble()->GetText(), "Room size of the reverb");
    EXPECT_EQ(Label(), "");
}

TEST_F(MessageBarDisplay, RestingOnWidgetsWritesTheirTextsAndThePopupFollowsItsDelay)
{
    ASSERT_TRUE(BuildWith("<messagemanager x=\"0\" y=\"0\" w=\"1\" h=\"1\" show-description=\"2\" "
                          "popup-text-color=\"FFFFEE00\"/>"))
        << mBuilder->GetLastError();
    MessageManager* bar = mBuilder->GetTooltips()->GetMessageManager();
    EXPECT_EQ(bar->getParentComponent(), mView.get());
    EXPECT_EQ(bar->GetDescriptionLabel(), Find("Toolbar_bottom_Description"));
    Show();

    PointAt("Reverb");
    ASSERT_TRUE(LabelBecomes("Room size of the reverb"));
    EXPECT_FALSE(bar->GetPopup().isVisible());

    // The parameter's title and value, its description in brackets; the popup after 200 ms.
    PointAt("CutoffText");
    ASSERT_TRUE(LabelBecomes("Cutoff: High [Cutoff]"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return bar->GetPopup().isVisible(); }, 20s));
    TooltipComponent& popup = bar->GetPopup();
    EXPECT_EQ(popup.getParentComponent(), mView.get());
    EXPECT_EQ(popup.GetText(), "High");
    EXPECT_GT(popup.getHeight(), 0);
    const juce::Rectangle<int> widget = Find("CutoffText")->getScreenBounds();
    EXPECT_FALSE(widget.intersects(popup.getScreenBounds()))
        << popup.getScreenBounds().toString() << " " << widget.toString();

    // Leaving clears the label and the popup.
    const juce::Point<int> away = mView->getScreenBounds().getTopLeft() + juce::Point<int>(300, 200);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(away.x), std::to_string(away.y)}));
    ASSERT_TRUE(LabelBecomes(""));
    EXPECT_FALSE(popup.isVisible());

    // A temporary notice holds the label while the pointer rests on a widget.
    bar->ShowTemporaryText("Undo Cutoff", 400);
    PointAt("Reverb");
    UiSession::RunFor(150ms);
    EXPECT_EQ(Label(), "Undo Cutoff");
    ASSERT_TRUE(LabelBecomes("Room size of the reverb"));
}

} // namespace
