// The tooltip bubble: the switch file, the bubble's size and corner radius from its height, its
// placement beside the target, anchors and offsets, the info it picks, its colours, tooltip
// layouts, and a picture of both sides.
#include "jucecorvanelib/src/widgets/TooltipComponent.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;

namespace {

// A widget the tooltip explains; it may ask for the left side.
struct Target : SmartComponent
{
    Target() : SmartComponent("knob") {}
    void AskForTheLeft() { mTooltipOnLeft = true; }
};

ParamDisplayInfo Info(const std::string& inText, bool inShown = false, std::string inValueNumber = {},
                      juce::Colour inColour = juce::Colour(0x00FFFFFFu))
{
    ParamDisplayInfo info;
    info.mTitle = "Cutoff";
    info.mText = inText;
    info.mColour = inColour;
    info.mShown = inShown;
    info.mValueNumber = std::move(inValueNumber);
    info.mParamName = "filter_cutoff";
    return info;
}

class Tooltips : public UiTest
{
protected:
    Tooltips()
    {
        UseBuiltContent();
        mView.setBounds(0, 0, 300, 200);
        mView.addAndMakeVisible(mTarget);
        mTarget.setBounds(20, 50, 40, 20);
    }

    // A tooltip in the view, aimed at the target as the owner does, 20 px high.
    std::unique_ptr<TooltipComponent> MakeTooltip()
    {
        auto tooltip = std::make_unique<TooltipComponent>("view_Popup");
        mView.addChildComponent(tooltip.get());
        tooltip->setSize(10, 20);
        tooltip->mTarget = &mTarget;
        return tooltip;
    }

    static std::string SwitchFile()
    {
        return Resources::GetInstance()->GetProgramDataFolder() + "/Corvane/tooltipmode.txt";
    }

    SmartComponent mView{"view"};
    Target mTarget;
};

} // namespace

TEST_F(Tooltips, TheSwitchFileAddsParameterIdentifiers)
{
    const juce::File file(SwitchFile());
    file.deleteFile();
    auto plain = MakeTooltip();
    EXPECT_FALSE(plain->GetShowParamIdentifiers());
    plain->ShowParamInfos({Info("1.2 kHz", false, "0.42")});
    EXPECT_EQ(plain->GetText(), "1.2 kHz");

    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.create());   // empty: its presence is the switch
    auto designer = MakeTooltip();
    file.deleteFile();
    EXPECT_TRUE(designer->GetShowParamIdentifiers());
    designer->ShowParamInfos({Info("1.2 kHz", false, "0.42")});
    EXPECT_EQ(designer->GetText(), "1.2 kHz [filter_cutoff:0.42]");
    designer->ShowParamInfos({Info("Low pass")});   // no value number: no suffix
    EXPECT_EQ(designer->GetText(), "Low pass");
}

TEST_F(Tooltips, TheHeightDrivesTheBubble)
{
    auto tooltip = MakeTooltip();
    const auto widthFor = [&](const std::string& inText) {
        const float text = std::ceil(tooltip->GetDrawable().mText.GetFont().getStringWidthFloat(inText));
        return int(std::max(40.0f, 14.0f + text) + 20.0f * 0.33333334f);
    };
    tooltip->ShowParamInfos({Info("i")});
    EXPECT_EQ(tooltip->getWidth(), widthFor("i"));
    EXPECT_EQ(tooltip->getWidth(), 46);   // the minimum: twice the height and the pointer
    EXPECT_EQ(tooltip->getHeight(), 20);
    const std::string longText = "Filter cutoff frequency of the second layer";
    tooltip->ShowParamInfos({Info(longText)});
    EXPECT_EQ(tooltip->getWidth(), widthFor(longText));
    EXPECT_GT(tooltip->getWidth(), 100);

    // The corner radius is 15 % of the height whatever the zoom.
    EXPECT_FLOAT_EQ(tooltip->GetDrawable().GetRoundedCornersSize(), 3.0f);
    CorvaneContext zoomed;
    zoomed.mScale = 2.0f;
    tooltip->SetDrawableContext(&zoomed);
    tooltip->ShowParamInfos({Info(longText)});
    EXPECT_FLOAT_EQ(tooltip->GetDrawable().GetRoundedCornersSize(), 3.0f);
    tooltip->SetDrawableContext(nullptr);
}

TEST_F(Tooltips, TheBubbleSitsBesideItsTarget)
{
    auto tooltip = MakeTooltip();
    tooltip->ShowParamInfos({Info("Cutoff")});
    const int w = tooltip->getWidth();
    // Right of the target, 5 px away, centred on it.
    EXPECT_EQ(tooltip->getBounds(), juce::Rectangle<int>(65, 50, w, 20));
    EXPECT_FALSE(tooltip->IsPlacedOnLeft());
    tooltip->mOffsetX = 7.9f;
    tooltip->mOffsetY = -4.5f;
    tooltip->UpdatePosition();
    EXPECT_EQ(tooltip->getBounds(), juce::Rectangle<int>(72, 46, w, 20));
    tooltip->mOffsetX = tooltip->mOffsetY = 0.0f;

    // Near the right edge: on the left, and it stays there for later texts of the same target
    // while it fits there; where it does not, back on the right, inside its parent.
    mTarget.setBounds(250, 50, 40, 20);
    tooltip->ShowParamInfos({Info("Cutoff")});
    EXPECT_TRUE(tooltip->IsPlacedOnLeft());
    EXPECT_EQ(tooltip->getBounds(), juce::Rectangle<int>(250 - 5 - w, 50, w, 20));
    mTarget.setBounds(150, 50, 40, 20);
    tooltip->ShowParamInfos({Info("Cutoff")});
    EXPECT_EQ(tooltip->getBounds(), juce::Rectangle<int>(150 - 5 - w, 50, w, 20));
    mTarget.setBounds(20, 50, 40, 20);
    tooltip->ShowParamInfos({Info("Cutoff")});
    EXPECT_EQ(tooltip->getBounds(), juce::Rectangle<int>(65, 50, w, 20));
    // A new target starts on the right again; a target may ask for the left.
    tooltip->mPlacementRequested = true;
    tooltip->ShowParamInfos({Info("Cutoff")});
    EXPECT_EQ(tooltip->getX(), 65);
    mTarget.setBounds(150, 50, 40, 20);
    mTarget.AskForTheLeft();
    tooltip->mPlacementRequested = true;
    tooltip->ShowParamInfos({Info("Cutoff")});
    EXPECT_EQ(tooltip->getX(), 150 - 5 - w);
    mTarget.setBounds(20, 50, 40, 20);

    // An anchor places the bubble at that point of the target, scaled, without flipping.
    CorvaneContext zoomed;
    zoomed.mScale = 2.0f;
    tooltip->SetDrawableContext(&zoomed);
    tooltip->mAnchor = {100, 3};
    tooltip->UpdatePosition();
    EXPECT_EQ(tooltip->getPosition(), juce::Point<int>(220, 56));
    tooltip->SetDrawableContext(nullptr);
}

TEST_F(Tooltips, TheFlaggedInfoAndItsColours)
{
    auto tooltip = MakeTooltip();
    tooltip->ShowParamInfos({Info("first"), Info("second", true, {}, juce::Colour(0xffff8000))});
    EXPECT_EQ(tooltip->GetText(), "second");
    EXPECT_EQ(tooltip->GetDrawable().mText.GetColour(), juce::Colour(0xffff8000));
    EXPECT_EQ(tooltip->GetDrawable().mBackground.GetColour(), juce::Colours::black);
    tooltip->ShowParamInfos({Info("unset colour")});
    EXPECT_EQ(tooltip->GetDrawable().mText.GetColour(), juce::Colours::white);

    // An empty text keeps the bubble but takes the new colours.
    const auto bounds = tooltip->getBounds();
    tooltip->ShowParamInfos({Info("", false, {}, juce::Colour(0xff00ff00))});
    EXPECT_EQ(tooltip->GetText(), "unset colour");
    EXPECT_EQ(tooltip->getBounds(), bounds);
    EXPECT_EQ(tooltip->GetDrawable().mText.GetColour(), juce::Colour(0xff00ff00));
    tooltip->ShowParamInfos({});
    EXPECT_EQ(tooltip->GetText(), "unset colour");
}

TEST_F(Tooltips, ALayoutShowsTheTitleAndTheText)
{
    auto tooltip = MakeTooltip();
    SmartComponent layout("Rich");
    layout.setSize(120, 40);
    auto* title = new SmartComponent("Rich_param_name");
    auto* value = new SmartComponent("Rich_param_value");
    for (auto* child : {title, value})
    {
        layout.addAndMakeVisible(child);
        layout.AddNamedChild(child);
    }
    tooltip->SetContentComponent(&layout);
    EXPECT_EQ(layout.getParentComponent(), tooltip.get());
    tooltip->ShowParamInfos({Info("1.2 kHz")});
    EXPECT_EQ(title->GetText(), "Cutoff");
    EXPECT_EQ(value->GetText(), "1.2 kHz");
    EXPECT_EQ(tooltip->getBounds(), juce::Rectangle<int>(65, 40, 120, 40));
    EXPECT_EQ(tooltip->GetText(), "");
    EXPECT_EQ(tooltip->GetDrawable().mBackground.GetColour(), juce::Colour(0x00FFFFFFu));

    // Back to the text: the layout is hidden and the bubble is painted again.
    tooltip->SetContentComponent(nullptr);
    EXPECT_FALSE(layout.isVisible());
    tooltip->ShowParamInfos({Info("plain")});
    EXPECT_EQ(tooltip->GetText(), "plain");
    tooltip->SetContentComponent(&layout);   // known by its name: reused
    EXPECT_TRUE(layout.isVisible());
    tooltip->removeChildComponent(&layout);
}

TEST_F(Tooltips, Picture)
{
    auto right = MakeTooltip();
    right->ShowParamInfos({Info("Cutoff 1.2 kHz", false, {}, juce::Colour(0xffffc040))});
    mTarget.setBounds(250, 12, 40, 20);
    auto left = MakeTooltip();
    left->setSize(10, 24);
    left->ShowParamInfos({Info("Resonance 40 %")});
    const auto picture = RenderPainted(300, 100, [&](juce::Graphics& g) {
        for (auto* tooltip : {right.get(), left.get()})
        {
            const juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(tooltip->getPosition());
            tooltip->PaintContent(g);
        }
        g.setColour(juce::Colour(0xff506070));
        g.fillRect(juce::Rectangle<int>(20, 50, 40, 20));
        g.fillRect(mTarget.getBounds());
    }, juce::Colour(0xffc8ccd4));
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "tooltips"));
}
