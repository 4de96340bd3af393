// The description bubble on the private X server: entering a widget shows its "tooltip" text at
// once beside it, leaving it fades the bubble out shortly after, and a widget destroyed while
// hovered hides the bubble and leaves the manager.
#include "jucecorvanelib/src/widgets/TextTooltip.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class TooltipDisplay : public Corvane::Test::DisplayTest
{
};

std::unique_ptr<DeclarativeUI::SmartComponent> Widget(const std::string& inName, const std::string& inTooltip, int inTop)
{
    auto widget = std::make_unique<DeclarativeUI::SmartComponent>(inName);
    widget->GetAttributesMap().GetAttribute("tooltip").mSetter(*widget, DeclarativeUI::AttributeValue(inTooltip));
    widget->setBounds(0, 0, 100, 30);
    widget->addToDesktop(0);
    widget->setTopLeftPosition(20, inTop);
    widget->setVisible(true);
    return widget;
}

TEST_F(TooltipDisplay, EnteringShowsTheTextLeavingFadesItAndDestructionForgetsTheWidget)
{
    Tooltip bubble;
    TextTooltipManager manager(bubble);
    auto cutoff = Widget("cutoff", "Filter cutoff", 40);
    auto resonance = Widget("resonance", "Filter resonance", 120);
    manager.Register(cutoff.get());
    manager.Register(resonance.get());
    UiSession::RunFor(std::chrono::milliseconds(200));

    Corvane::Test::MouseMove(*cutoff, {50.0f, 15.0f});
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_EQ(bubble.GetText(), "Filter cutoff");
    EXPECT_EQ(manager.GetCurrent(), cutoff.get());
    // Beside the widget, not over it (the bubble's bounds hold its arrow too).
    EXPECT_FALSE(cutoff->getScreenBounds().contains(bubble.getScreenBounds().getCentre()))
        << bubble.getScreenBounds().toString() << " " << cutoff->getScreenBounds().toString();

    // Leaving: gone at the first tick after the 50 ms delay.
    Corvane::Test::MouseMove(*cutoff, {-30.0f, 15.0f});
    EXPECT_TRUE(bubble.isVisible());
    ASSERT_TRUE(UiSession::RunUntil([&] { return !bubble.isVisible(); }, std::chrono::milliseconds(1000)));

    Corvane::Test::MouseMove(*resonance, {50.0f, 15.0f});
    EXPECT_EQ(bubble.GetText(), "Filter resonance");
    EXPECT_TRUE(bubble.isVisible());
    const DeclarativeUI::SmartComponent* gone = resonance.get();
    resonance.reset();
    EXPECT_EQ(manager.GetCurrent(), nullptr);
    EXPECT_FALSE(manager.IsRegistered(gone));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !bubble.isVisible(); }, std::chrono::milliseconds(1000)));
    EXPECT_TRUE(manager.IsRegistered(cutoff.get()));
}

} // namespace
