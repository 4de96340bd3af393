// The velocity viewer ("velocityviewer") built from small documents: where the marks and labels
// of a velocity or a range go (kept apart and inside), what it leaves blank, the slot that feeds
// it, its "notes-height", and pictures of a single velocity and of a range.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/widgets/VelocityViewer.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class VelocityViewerElement : public Corvane::Test::BuilderTest
{
protected:
    // This program's tests share one private X server, started before the toolkit.
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    VelocityViewer* BuildViewer(const std::string& inAttributes)
    {
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300">)"
                   R"(<smartcomponent title="Back" x="10" y="10" w="40" h="200" bg-color="FF1E2128">)"
                   R"(<velocityviewer title="V" x="0" y="0" w="40" h="200" border-color="FFFFB347" text-color="FFE6E9EF" text-fontsize="11" )" +
                   inAttributes + "/></smartcomponent></components></rootnode>"))
            return nullptr;
        return dynamic_cast<VelocityViewer*>(Find("V"));
    }
    // The rows of the viewer's column that hold a mark's colour.
    static std::vector<int> MarkRows(const juce::Image& inImage, int inColumn)
    {
        std::vector<int> rows;
        for (int y = 0; y < inImage.getHeight(); ++y)
            if (inImage.getPixelAt(inColumn, y) == juce::Colour(0xFFFFB347))
                rows.push_back(y);
        return rows;
    }
};

} // namespace

TEST_F(VelocityViewerElement, MarksAndLabelsOfAVelocityAndOfARange)
{
    struct Row
    {
        int mLow, mHigh, mHeight, mLabelHeight;
        VelocityViewer::Placement mExpected;
    };
    // Height 200, bands of 20, labels of 13: velocity 64 one mark at 190 - (63/127) x 180.
    const std::vector<Row> rows = {
        {64, 64, 200, 13, {100, 100, 94, 94}},
        // The whole range: 1 at the bottom band's centre, 127 one step below the top band's.
        {1, 127, 200, 13, {190, 11, 187, 1}},
        // 60 and 62 on a short viewer: pushed apart by a label's height, then kept inside.
        {60, 62, 40, 13, {20, 20, 20, 8}},
        {1, 2, 30, 13, {20, 19, 17, 4}},
        {126, 127, 30, 13, {10, 10, 12, 0}},
    };
    for (const Row& row : rows)
    {
        const auto place = VelocityViewer::Place(row.mLow, row.mHigh, row.mHeight, 20.0f, row.mLabelHeight);
        EXPECT_EQ(std::vector<int>({place.mMarkLow, place.mMarkHigh, place.mLabelLow, place.mLabelHigh}),
                  std::vector<int>({row.mExpected.mMarkLow, row.mExpected.mMarkHigh, row.mExpected.mLabelLow,
                                    row.mExpected.mLabelHigh}))
            << row.mLow << "-" << row.mHigh << " on " << row.mHeight;
    }
}

TEST_F(VelocityViewerElement, TheSlotChoosesWhatIsShownAndEmptyChoicesDrawNothing)
{
    VelocityViewer* viewer = BuildViewer("");
    ASSERT_NE(viewer, nullptr) << Error();
    EXPECT_EQ(viewer->GetNotesHeight(), 20.0f);
    auto* back = Find("Back");
    const juce::Image blank = Corvane::Test::RenderComponent(*back);
    ASSERT_TRUE(Corvane::Test::CallSlot<void(int, int)>(*viewer, "SetSelectedVelocityRange", 64, 64));
    EXPECT_EQ(viewer->GetLowVelocity(), 64);
    const juce::Image single = Corvane::Test::RenderComponent(*back);
    // The mark spans the right fifth of the viewer at row 100; nothing left of it.
    EXPECT_EQ(MarkRows(single, 36), std::vector<int>{100});
    EXPECT_TRUE(MarkRows(single, 30).empty());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(single, "builder", "velocity-viewer-64"));

    ASSERT_TRUE(Corvane::Test::CallSlot<void(int, int)>(*viewer, "SetSelectedVelocityRange", 20, 110));
    const juce::Image range = Corvane::Test::RenderComponent(*back);
    EXPECT_EQ(MarkRows(range, 36).size(), 2u);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(range, "builder", "velocity-viewer-range"));

    for (const auto& [low, high] : std::vector<std::pair<int, int>>{{0, 0}, {0, 50}, {50, 128}, {50, 0}})
    {
        viewer->SetSelectedVelocityRange(low, high);
        EXPECT_EQ(Corvane::Test::ComparePictures(Corvane::Test::RenderComponent(*back), blank, 0).mDifferingPixels, 0)
            << low << "-" << high;
    }
}

TEST_F(VelocityViewerElement, NotesHeightMovesTheEndsAndAZeroWidthDrawsNoMark)
{
    VelocityViewer* viewer = BuildViewer(R"(notes-height="40")");
    ASSERT_NE(viewer, nullptr) << Error();
    EXPECT_EQ(viewer->GetNotesHeight(), 40.0f);
    viewer->SetSelectedVelocityRange(1, 1);
    // Velocity 1 at the centre of the bottom band: 200 - 40 / 2.
    EXPECT_EQ(MarkRows(Corvane::Test::RenderComponent(*Find("Back")), 36), std::vector<int>{180});
    viewer->setSize(0, 200);
    viewer->SetSelectedVelocityRange(1, 127);
    EXPECT_TRUE(MarkRows(Corvane::Test::RenderComponent(*Find("Back")), 36).empty());
}
