// The matrix of on/off cells on the private X server, with the X server's pointer: the rows'
// declaration, a click on a cell toggling its bit in one edit, and the highlight's cross-hair
// through the cell under the pointer.
#include "jucecorvanelib/src/widgets/MatrixLine.h"
#include "tests/modulation/MatrixFixture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;

namespace
{

class MatrixCells : public Corvane::Test::MatrixTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    MatrixCells()
    {
        // Two rows of routes, a bit per cell.
        mMatrix.mParams[30] = {"RowA", 0, 0.0f, {}, 16777215.0f};
        mMatrix.mParams[31] = {"RowB", 0, 0.0f, {}, 16777215.0f};
    }
    void WritePicture(const std::string& inName, juce::Colour inColour)
    {
        juce::Image image(juce::Image::ARGB, 12, 12, true);
        juce::Graphics g(image);
        g.setColour(inColour);
        g.fillEllipse(1.0f, 1.0f, 10.0f, 10.0f);
        const juce::File file(Write(inName, ""));
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    // Two rows of 6 cells, 4 of which exist in the first, inside a highlight.
    bool BuildCells()
    {
        WritePicture("cellOn.png", juce::Colour(0xffff9f43));
        WritePicture("cellOff.png", juce::Colour(0xff50505a));
        if (!BuildMatrix(R"(<matrixhighlight title="H" x="10" y="10" w="160" h="60" columns="6" color="ff70707a"
                                              hl-color="ff4fb3ff" bg-color="ff202024">
              <matrixline title="A" x="10" y="10" w="140" h="20" param="RowA" nb-column="6" mask="0x2f" img-path="cell"/>
              <matrixline title="B" x="10" y="35" w="140" h="20" param="RowB" nb-column="6" mask="0xFFFFFF"
                          img-on="cellOn.png" img-off="cellOff.png"/></matrixhighlight>)",
                         {}))
            return false;
        mView->setTopLeftPosition(40, 40);
        mView->addToDesktop(0);
        mView->setVisible(true);
        return UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, 20s);
    }
    MatrixLine& Line(const std::string& inName) { return dynamic_cast<MatrixLine&>(*Find(inName)); }
    MatrixHighlight& Highlight() { return dynamic_cast<MatrixHighlight&>(*Find("H")); }
    // The pointer over the cell of the row, then (when asked) a click; done once the pointer is there
    // and a click was written.
    void PointAt(MatrixLine& inRow, int inCell, bool inClick)
    {
        const float step = float(inRow.getWidth() - inRow.getHeight()) / 5.0f;
        const juce::Point<int> target =
            inRow.getScreenPosition() + juce::Point<int>(inRow.getHeight() / 2 + int(float(inCell) * step), inRow.getHeight() / 2);
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(target.x), std::to_string(target.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == target; }, 20s));
        if (!inClick)
            return;
        const size_t written = mMatrix.mJournal.size();
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return mMatrix.mJournal.size() > written; }, 20s));
    }
};

TEST_F(MatrixCells, ReadsItsRows)
{
    ASSERT_TRUE(BuildCells()) << Error();
    EXPECT_EQ(Line("A").GetMask(), 0x2fu);
    EXPECT_EQ(Line("B").GetMask(), 0x3fu);   // only the six cells of the row count
    EXPECT_EQ(Highlight().GetColumnCentres(), (std::vector<int32_t>{20, 44, 68, 92, 116, 140}));

    const struct
    {
        const char* row;
        const char* message;
    } refusals[] = {
        {R"(<matrixline title="L" x="0" y="0" w="60" h="10" param="RowA" img-on="none.png"/>)",
         "Can't find image none.png for matrixline L"},
        {R"(<matrixline title="L" x="0" y="0" w="60" h="10" param="RowA" mouse-to-parent="yes"/>)", nullptr},
    };
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE(refusal.row);
        EXPECT_FALSE(BuildMatrix(refusal.row, {}));
        if (refusal.message != nullptr)
            EXPECT_EQ(Error(), refusal.message);
    }
}

TEST_F(MatrixCells, AClickTogglesItsCellsBitInOneEdit)
{
    ASSERT_TRUE(BuildCells()) << Error();
    mMatrix.mJournal.clear();
    PointAt(Line("A"), 3, true);
    EXPECT_EQ(Line("A").GetBits(), 8u);
    EXPECT_EQ(mMatrix.mJournal, (std::vector<std::string>{"begin RowA", "RowA 4.77e-07", "end RowA"}));
    PointAt(Line("A"), 0, true);
    EXPECT_EQ(Line("A").GetBits(), 9u);
    // A cell outside the mask writes nothing; the same cell again gives the value back.
    const size_t written = mMatrix.mJournal.size();
    PointAt(Line("A"), 4, false);
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    PointAt(Line("A"), 3, true);
    EXPECT_EQ(mMatrix.mJournal.size(), written + 3);
    EXPECT_EQ(Line("A").GetBits(), 1u);
}

TEST_F(MatrixCells, TheCrossHairFollowsTheCellUnderThePointer)
{
    ASSERT_TRUE(BuildCells()) << Error();
    mMatrix.Set(30, 0b101001 / 16777215.0f);
    mMatrix.Set(31, 0b000110 / 16777215.0f);
    PointAt(Line("B"), 2, false);
    ASSERT_TRUE(UiSession::RunUntil([&] { return Highlight().GetHoveredColumn() == 2; }, 20s));
    EXPECT_EQ(Highlight().GetHoveredRowTop(), Line("B").getY());
    EXPECT_TRUE(Highlight().IsPointerOver());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(mView->createComponentSnapshot({0, 0, 180, 80}), "modulation",
                                              "matrix-cells-hovered"));
}

} // namespace
