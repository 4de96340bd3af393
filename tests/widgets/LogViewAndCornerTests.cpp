// The log view and the resize corners without a display: line levels as a table, lines written by
// another thread while the message thread is busy, the log view's place as the logger's output,
// the size limits with their aspect ratio, and the resolution a scale reaches (over the width that
// the window resizers which are on add).
#include "jucecorvanelib/src/widgets/LoggerOutputView.h"
#include "jucecorvanelib/src/widgets/ResizeCorners.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/IToggleState.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/UiSession.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

#include <thread>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{

class LogView : public Corvane::Test::UiTest
{
};

TEST(LogViewLevels, TheLastLevelWordOfALineWinsAndPlainLinesKeepTheLevelBefore)
{
    const std::vector<std::tuple<const char*, int, int>> cases = {
        {"a warning here", 0, 3},      {"continued", 3, 3},          {"debug then error", 0, 4},
        {"first line", 0, 0},          {"info and error", 1, 4},     {"assert", 4, 6},
        {"notice", 6, 2},
    };
    for (const auto& [line, before, after] : cases)
        EXPECT_EQ(LoggerOutputView::CodeTok::LevelOfLine(line, before), after) << line;
}

TEST_F(LogView, LinesOfAnotherThreadWaitForNobodyAndReachTheViewInOrder)
{
    CLog::Acquire();
    {
        SShared shared;
        std::unique_ptr<LoggerOutputView> view(LoggerOutputView::Create(nullptr, "log", shared));
        ASSERT_EQ(CLog::GetInstance()->mOutput.load(), view.get());
        // The message thread is busy here (it joins the writer): the writer must not wait for it.
        std::thread writer([&] {
            for (int i = 0; i < 500; ++i)
                view->Write("line " + std::to_string(i) + (i == 7 ? " error\n" : "\n"));
        });
        writer.join();
        view->Drain();
        const juce::String text = view->GetDocument().getAllContent();
        EXPECT_TRUE(text.startsWith("line 0\nline 1\n"));
        EXPECT_TRUE(text.contains("line 7 error\nline 8\n"));
        EXPECT_TRUE(text.endsWith("line 499\n"));

        // Another output installed later keeps its place when the view goes.
        struct Other : CLog::Output
        {
            void Write(const std::string&) override {}
        } other;
        CLog::GetInstance()->SetOutput(&other);
        view.reset();
        EXPECT_EQ(CLog::GetInstance()->mOutput.load(), &other);
        CLog::GetInstance()->SetOutput(nullptr);
    }
    CLog::Release();
}

TEST(ResizeLimitsTable, SizesStayWithinTheLimitsAndKeepTheAspectRatio)
{
    ResizeLimits free;
    free.mMinWidth = 100;
    free.mMaxHeight = 300;
    EXPECT_EQ(free.Apply({0, 0, 50, 400}, {0, 0, 200, 200}), juce::Rectangle<int>(0, 0, 100, 300));
    ResizeLimits aspect;
    aspect.mAspectRatio = 2.0;
    aspect.mMaxHeight = 240;
    // The height follows the width unless the current shape is wider than the target.
    EXPECT_EQ(aspect.Apply({0, 0, 300, 100}, {0, 0, 400, 200}), juce::Rectangle<int>(0, 0, 300, 150));
    EXPECT_EQ(aspect.Apply({0, 0, 300, 300}, {0, 0, 400, 200}), juce::Rectangle<int>(0, 0, 480, 240));
    // Taller than allowed: the height stops and the width follows it.
    EXPECT_EQ(aspect.Apply({0, 0, 600, 300}, {0, 0, 400, 200}), juce::Rectangle<int>(0, 0, 480, 240));
}

TEST(ScaleSteps, TheClosestResolutionWinsAndTiesGoToTheLowerOne)
{
    const std::vector<int> widths = {600, 800, 1000};
    EXPECT_EQ(ScaleCornerComponent::ClosestResolution(widths, 800, 0.74), 0u);
    EXPECT_EQ(ScaleCornerComponent::ClosestResolution(widths, 800, 0.875), 0u);
    EXPECT_EQ(ScaleCornerComponent::ClosestResolution(widths, 800, 0.9), 1u);
    EXPECT_EQ(ScaleCornerComponent::ClosestResolution(widths, 800, 2.0), 2u);
    EXPECT_EQ(ScaleCornerComponent::ClosestResolution({}, 800, 1.0), 0u);
}

// A window resizer button that adds 200 pixels while it is on.
struct Resizer : DeclarativeUI::SmartComponent, IToggleState, IWindowResizer
{
    Resizer() : SmartComponent("Wide") {}
    bool GetToggleState() const override { return mOn; }
    float GetAddedWidth() const override { return 200.0f; }
    bool mOn = false;
};

TEST_F(LogView, TheScaleCornerCountsTheWidthOfTheResizersThatAreOn)
{
    std::string text = R"(<scalecornercomponent resizers="Wide,Plain,Missing"/>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    SShared shared;
    std::vector<size_t> chosen;
    ScaleCornerComponent::Resolutions resolutions;
    resolutions.mWidths = [] { return std::vector<int>{200, 300, 400}; };
    resolutions.mSelect = [&](size_t inIndex) { chosen.push_back(inIndex); };
    std::unique_ptr<ScaleCornerComponent> corner(
        ScaleCornerComponent::Create(document.first_node(), "corner", shared, resolutions));
    EXPECT_EQ(corner->mResizerNames, (std::vector<std::string>{"Wide", "Plain", "Missing"}));

    DeclarativeUI::SmartComponent parent("panel");
    parent.setSize(400, 300);
    parent.addAndMakeVisible(*corner);
    corner->UpdateAfterChildrenLoading();
    Resizer wide;
    DeclarativeUI::SmartComponent plain("Plain");
    shared.mSharedComponents = {{"Wide", &wide}, {"Plain", &plain}};
    corner->InitAfterAllGUILoaded(shared);
    EXPECT_EQ(corner->GetResizers(), std::vector<IWindowResizer*>{&wide});

    // 320 wide is 0.8 of 400 (closest to 300 / 400), and 0.53 of 600 with the resizer on (200 / 400).
    Corvane::Test::LogCapture log({"timing"}, "scale_corner");
    const juce::MouseEvent release(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                   0.0f, corner.get(), corner.get(), juce::Time(), {}, juce::Time(), 1, false);
    for (const bool on : {false, true})
    {
        wide.mOn = on;
        parent.setSize(320, 240);
        corner->mouseUp(release);
    }
    EXPECT_EQ(chosen, (std::vector<size_t>{1, 0}));
    EXPECT_EQ(log.Count("Reload Cache after ScaleCornerComponent change : "), 2u) << log.All();
    parent.removeChildComponent(corner.get());
}

} // namespace
