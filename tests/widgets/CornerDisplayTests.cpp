// The resize corners dragged on the private X server: a vertical corner changes only the height,
// the scale corner keeps the aspect ratio while dragged and takes the closest resolution at
// release, and both follow their parent's bottom-right corner.
#include "jucecorvanelib/src/widgets/ResizeCorners.h"

#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class CornerDisplay : public Corvane::Test::DisplayTest
{
};

struct Panel
{
    explicit Panel(std::unique_ptr<CornerComponent> inCorner) : mCorner(std::move(inCorner))
    {
        mParent.setBounds(0, 0, 400, 300);
        mParent.addChildComponent(*mCorner);
        mCorner->setBounds(380, 280, 20, 20);
        mCorner->setVisible(true);
        mCorner->UpdateAfterChildrenLoading();
        mParent.addToDesktop(0);
        mParent.setTopLeftPosition(0, 0);
        mParent.setVisible(true);
        UiSession::RunFor(std::chrono::milliseconds(200));
    }
    ~Panel() { mParent.removeChildComponent(mCorner.get()); }
    void Drag(juce::Point<float> inBy)
    {
        const juce::Point<float> from = mParent.getLocalPoint(mCorner.get(), juce::Point<float>(10.0f, 10.0f));
        Corvane::Test::MouseDrag(mParent, from, from + inBy);
    }

    DeclarativeUI::SmartComponent mParent{"panel"};
    std::unique_ptr<CornerComponent> mCorner;
};

TEST_F(CornerDisplay, CornersResizeTheirParentAndScaleStepsToAResolution)
{
    auto vertical = std::make_unique<ResizableCornerComponent>("corner");
    vertical->mHeightOnly = true;
    Panel panel(std::move(vertical));
    panel.Drag({50.0f, 40.0f});
    EXPECT_EQ(panel.mParent.getWidth(), 400);
    EXPECT_EQ(panel.mParent.getHeight(), 340);
    EXPECT_EQ(panel.mCorner->getBounds(), juce::Rectangle<int>(380, 320, 20, 20));

    std::vector<size_t> chosen;
    ScaleCornerComponent::Resolutions resolutions;
    resolutions.mWidths = [] { return std::vector<int>{200, 300, 400}; };
    resolutions.mSelect = [&](size_t inIndex) { chosen.push_back(inIndex); };
    Panel scaled(std::make_unique<ScaleCornerComponent>("scale", resolutions));
    // 300 by 240 asked: the shape stays 4:3 (320 by 240); at release 320 / 400 is closest to the
    // 300 wide resolution, and the editor shrinks by 10 (keeping 4:3) before it is applied.
    scaled.Drag({-100.0f, -60.0f});
    EXPECT_EQ(chosen, std::vector<size_t>{1});
    EXPECT_EQ(scaled.mParent.getBounds(), juce::Rectangle<int>(0, 0, 310, 232));
    EXPECT_FALSE(scaled.mParent.IsFrozen());
    EXPECT_EQ(scaled.mCorner->getBounds(), juce::Rectangle<int>(290, 212, 20, 20));
}

} // namespace
