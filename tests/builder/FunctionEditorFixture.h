#pragma once
// The function editor built from XML and bound to test parameters, with the X server's pointer
// to edit it, and the function block's bytes written and read.

#include "jucecorvanelib/src/widgets/FunctionEditor.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Corvane::Test
{

namespace FunctionBlocks
{
inline float FloatAt(const std::string& inBlock, size_t inOffset)
{
    float value = 0.0f;
    std::memcpy(&value, inBlock.data() + inOffset, sizeof(value));
    return value;
}

inline uint32_t CountOf(const std::string& inBlock)
{
    uint32_t count = 0;
    std::memcpy(&count, inBlock.data(), sizeof(count));
    return count;
}

// The block of the points (x, y, bend).
inline std::string BlockOf(const std::vector<std::array<float, 3>>& inPoints)
{
    std::string block(JuceCorvaneLib::FunctionPoints::kBlockSize, '\0');
    const auto count = uint32_t(inPoints.size());
    std::memcpy(block.data(), &count, 4);
    for (size_t i = 0; i < inPoints.size(); ++i)
        std::memcpy(block.data() + 4 + 12 * i, inPoints[i].data(), 12);
    return block;
}

// The points of a block as (x, y) pairs.
inline std::vector<std::array<float, 2>> PointsOf(const std::string& inBlock)
{
    std::vector<std::array<float, 2>> points;
    for (uint32_t i = 0; i < CountOf(inBlock); ++i)
        points.push_back({FloatAt(inBlock, 4 + 12 * i), FloatAt(inBlock, 8 + 12 * i)});
    return points;
}
} // namespace FunctionBlocks

// P0 the function block (868 bytes), P1 the grid columns (values 4, 8, 16), P2 snap-to-grid (2
// values), P3 and P4 the sustain and loop start points (32 values each), P5 the pencil's draw
// mode (4 values), P6 and P7 the playback's phase and segment (32 values); the last five bound
// only when asked.
class FunctionEditorWidget : public BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    FunctionEditorWidget()
    {
        mParams[0] = {"P0", {}, 0, 0.0f, std::string(JuceCorvaneLib::FunctionPoints::kBlockSize, '\0')};
        mParams[1] = {"P1", {"4", "8", "16"}, 1};
        mParams[2] = {"P2", {"off", "on"}, 0};
        std::vector<std::string> indices;
        for (int i = 0; i < 32; ++i)
            indices.push_back(std::to_string(i));
        mParams[3] = {"P3", indices, 0};
        mParams[4] = {"P4", indices, 0};
        mParams[5] = {"P5", {"off", "step", "ramp up", "ramp down"}, 0};
        mParams[6] = {"P6", {}, 0, 0.0f};
        mParams[7] = {"P7", indices, 0};
    }
    static constexpr const char* kPins =
        R"(<multiple_params param="P3" title="sustain-point"/><multiple_params param="P4" title="loopstart-point"/>)";
    static constexpr const char* kPencil = R"(<multiple_params param="P5" title="draw-mode"/>)";
    static constexpr const char* kFeedback =
        R"(<multiple_params param="P6" title="feedback-phase"/><multiple_params param="P7" title="feedback-next-segment-index"/>)";
    // The editor with the block, the grid and the magnetism, and the extra roles (or children),
    // then the components beside it.
    bool BuildEditor(const std::string& inAttributes, const std::string& inExtraRoles = "",
                     const std::string& inBeside = "")
    {
        return Build(
            R"(<gui><components x="0" y="0" w="PW" h="PH"><function-editor title="F" x="0" y="0" w="340" h="220" point-size="20" segment-handle-size="16" curve-color="FF6FB7FF" grid-color="FF808890" point-color="FFFFFFFF" bg-color="FF15181E" )" +
            inAttributes +
            R"(><multiple_params param="P0" title="function-data"/><multiple_params param="P1" title="horizontal-grid"/><multiple_params param="P2" title="snap-to-grid"/>)" +
            inExtraRoles + R"(</function-editor>)" + inBeside + R"(</components></gui>)");
    }
    JuceCorvaneLib::FunctionEditor& Widget() { return dynamic_cast<JuceCorvaneLib::FunctionEditor&>(*Find("F")); }
    std::string& Stored() { return mBuilder->mParams[0].mData; }
    void HostSets(const std::string& inBlock)
    {
        using namespace std::chrono_literals;
        Stored() = inBlock;
        Widget().ParameterValueChanged(0);
        UiSession::RunFor(50ms);
    }
    void Show()
    {
        using namespace std::chrono_literals;
        mView->setTopLeftPosition(40, 40);
        mView->addToDesktop(0);
        mView->setVisible(true);
        UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, 5s);
        Widget().ParameterValueChanged(1);
    }
    bool Move(juce::Point<int> inLocal)
    {
        const juce::Point<int> at = mView->localPointToGlobal(inLocal);
        return XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
    }
    // A press, ten moves and the release, with the X server's pointer (and Ctrl held when asked).
    void Drag(juce::Point<int> inFrom, juce::Point<int> inTo, bool inCtrl = false)
    {
        using namespace std::chrono_literals;
        ASSERT_TRUE(Move(inFrom));
        if (inCtrl)
        {
            ASSERT_TRUE(XdoTool({"keydown", "Control_L"}));
        }
        ASSERT_TRUE(XdoTool({"mousedown", "1"}));
        for (int step = 1; step <= 10; ++step)
        {
            ASSERT_TRUE(Move(inFrom + (inTo - inFrom) * step / 10));
            UiSession::RunFor(10ms);
        }
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        if (inCtrl)
        {
            ASSERT_TRUE(XdoTool({"keyup", "Control_L"}));
        }
        UiSession::RunFor(100ms);
    }
    // A click of the button at the position (1 left, 3 right).
    void Click(juce::Point<int> inAt, int inButton = 1)
    {
        using namespace std::chrono_literals;
        ASSERT_TRUE(Move(inAt));
        ASSERT_TRUE(XdoTool({"click", std::to_string(inButton)}));
        UiSession::RunFor(100ms);
    }
    // A vertical drag of the bend handle of a segment.
    void BendHandle(int inSegment, int inPixels)
    {
        juce::Component* handle = nullptr;
        for (juce::Component* child : Widget().GetCurveLayer().getChildren())
            if (auto* segment = dynamic_cast<JuceCorvaneLib::BendableSegment*>(child);
                segment != nullptr && segment->GetIndex() == inSegment)
                handle = child;
        ASSERT_NE(handle, nullptr);
        const juce::Point<int> centre = mView->getLocalPoint(handle, handle->getLocalBounds().getCentre());
        Drag(centre, centre + juce::Point<int>(0, inPixels));
    }
    // The pixel of a normalised position.
    juce::Point<int> At(float inX, float inY)
    {
        const JuceCorvaneLib::ScreenProperty& screen = Widget().GetScreen();
        return {int(std::lround(screen.ToPixelX(inX))), int(std::lround(screen.ToPixelY(inY)))};
    }
};

} // namespace Corvane::Test
