// The product's panel as the bundle ships it, built by the product's builder over the product's
// controller on a private X server: the custom shapes of the lines' waves. The Shape button above
// a wave's choice shows that wave's shape over the line's envelopes (a second click, the other
// wave's button, Escape or a press anywhere but on the shapes takes it away), its tabs show the
// points at DCW 0 % or those at DCW 100 %; a point dragged with the X server's pointer is one undo
// step of its parameter, and the phase curve the engine then reports is drawn behind the points.

#include "BoundElements.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "lumo/src/controller/gui/PhaseDistortionEditor.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

using Corvane::Lumo::PhaseDistortionEditor;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;
namespace DeclarativeUI = Corvane::JuceCorvaneLib::DeclarativeUI;

namespace
{

constexpr int32_t kBlock = 256;
// The shapes' points: 64 px at the panel's widget scale of a quarter.
constexpr int kPointSize = 16;

// A way to the product's parameters for the test's own reads and writes, the editor's way (the
// shapes' parameters are internal: the host does not list them).
struct Probe : DeclarativeUI::IViewControlled
{
    explicit Probe(DeclarativeUI::IParameterControllerGenerator* inGenerator) : IViewControlled(inGenerator, {}, nullptr) {}
    void ParameterValueChanged(int32_t) override {}
};

class PanelCustomShape : public ProductTest::PanelInProcess
{
protected:
    // A live host's mode with the editor open: the engine reports the lines' phase curves.
    PanelCustomShape() : PanelInProcess(true) { mProduct.mController->SetGuiVisible(true); }

    DeclarativeUI::IParameterController& Param(const std::string& inName)
    {
        auto& controller = mParams[inName];
        if (!controller)
            controller = mBinding.mGenerator.CreateParameterController(Id(inName), nullptr, &mProbe);
        return *controller;
    }
    PhaseDistortionEditor* Editor(const std::string& inTitle)
    {
        return dynamic_cast<PhaseDistortionEditor*>(Find(inTitle));
    }
    // Blocks played until the condition holds (the engine sends the lines' pictures every 32 blocks
    // while the editor is open), at most for 3 s of sound; whether it held.
    bool PlayUntil(const std::function<bool()>& inCondition)
    {
        for (int i = 0; i < 140; ++i)
        {
            mProduct.Play(4, kBlock);
            UiSession::RunFor(1ms);
            if (inCondition())
                return true;
        }
        return false;
    }
    // Whether the panel's component under the screen point is the titled one or inside it.
    bool PointerReaches(juce::Point<int> inScreenPoint, const std::string& inTitle)
    {
        juce::Component* hit = mRoot.getComponentAt(mRoot.getLocalPoint(nullptr, inScreenPoint));
        juce::Component* component = Find(inTitle);
        return hit != nullptr && component != nullptr && (hit == component || component->isParentOf(hit));
    }

    ProductTest::EditorBinding mBinding{mProduct};
    Probe mProbe{&mBinding.mGenerator};
    std::map<std::string, std::unique_ptr<DeclarativeUI::IParameterController>> mParams;
};

} // namespace

TEST_F(PanelCustomShape, EachWaveShowsItsShapeAndItsTabsChooseThePointsEdited)
{
    const std::vector<std::string> panels = {"Line 1 Wave A Shape Panel", "Line 1 Wave B Shape Panel",
                                             "Line 2 Wave A Shape Panel", "Line 2 Wave B Shape Panel"};
    // The panel opens on the envelopes.
    juce::Component* envelope = Find("Line 1 Amp ADSR Zoom");
    ASSERT_NE(envelope, nullptr);
    const juce::Point<int> atEnvelope = envelope->getScreenBounds().getCentre();
    EXPECT_EQ(Shown(panels, {}), std::vector<std::string>{});
    EXPECT_FALSE(PointerReaches(atEnvelope, panels[0]) || PointerReaches(atEnvelope, panels[1]));
    // The shape each line shows (the lines' shapes are apart: line 1's stays while line 2 shows one).
    std::map<std::string, std::string> open;
    for (const std::string line : {"1", "2"})
        for (const std::string wave : {"A", "B"})
        {
            const std::string prefix = "Line " + line + " Wave " + wave + " Shape";
            SCOPED_TRACE(prefix);
            // Each set's editor binds its wave's points, the segments' tensions, the point count
            // and the phase curve the engine reports for the wave.
            for (const std::string set : {"A", "B"})
            {
                PhaseDistortionEditor* editor = Editor(prefix + " " + set);
                ASSERT_NE(editor, nullptr) << set;
                const std::string points = "PhaseDistortionLine" + line + "_Wave" + wave + "_" + set;
                const std::pair<uint32_t, std::string> bound[] = {
                    {0, points + "PointX1"},   {1, points + "PointY1"},   {30, points + "PointX16"},
                    {31, points + "PointY16"}, {32, points + "Tension1"}, {46, points + "Tension15"},
                    {47, points + "LastActivePointIndex"}, {48, "Osc" + line + "_DCWFunction" + wave + "Display"}};
                for (const auto& [index, name] : bound)
                    EXPECT_EQ(editor->GetParamIdFromIdx(index), Id(name)) << set << " " << index;
                EXPECT_EQ(editor->GetFunctionIndex(), 48) << set;
            }
            const std::string button = "Line " + line + " Wave " + wave + " Shape";
            Click(button);
            open[line] = prefix + " Panel";
            std::vector<std::string> expected;
            for (const auto& [shownLine, panel] : open)
                expected.push_back(panel);
            EXPECT_EQ(Shown(panels, expected), expected);
            // The shape lies over the envelopes: the pointer at the amplitude envelope reaches it.
            EXPECT_TRUE(PointerReaches(Find("Line " + line + " Amp ADSR Zoom")->getScreenBounds().getCentre(),
                                       prefix + " Panel"));
            const std::vector<std::string> sets = {prefix + " A", prefix + " B"};
            EXPECT_EQ(Shown(sets, {sets[0]}), std::vector<std::string>{sets[0]});
            Click(prefix + " B Tab");
            EXPECT_EQ(Shown(sets, {sets[1]}), std::vector<std::string>{sets[1]});
            Click(prefix + " A Tab");
            EXPECT_EQ(Shown(sets, {sets[0]}), std::vector<std::string>{sets[0]});
        }
    // The other wave's button took line 1's wave A away; a second click on a wave's button closes
    // its shape.
    EXPECT_EQ(Shown(panels, {panels[1], panels[3]}), (std::vector<std::string>{panels[1], panels[3]}));
    Click("Line 1 Wave B Shape");
    Click("Line 2 Wave B Shape");
    EXPECT_EQ(Shown(panels, {}), std::vector<std::string>{});
    EXPECT_FALSE(PointerReaches(atEnvelope, panels[0]) || PointerReaches(atEnvelope, panels[1]));
}

TEST_F(PanelCustomShape, ADraggedPointIsOneUndoStepAndTheEnginesCurveFollowsIt)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    auto* host = mProduct.mPlugin->GetHostContext();
    // Line 1 plays Custom A at DCW 0 %: the phase curve of its points A, here a rise through three
    // points, straight (tension 0.5) to the middle and bent from there (0.502: 4 of the engine's
    // -1000..1000).
    const std::string points = "PhaseDistortionLine1_WaveA_A";
    const std::pair<std::string, float> settings[] = {
        {"Osc1_WaveA", 1.0f}, {"Osc1_DCWBase", 0.0f}, {points + "LastActivePointIndex", 2.0f / 15.0f},
        {points + "PointX2", 0.5f}, {points + "PointY2", 0.5f}, {points + "PointX3", 1.0f}, {points + "PointY3", 1.0f},
        {points + "Tension1", 0.5f}, {points + "Tension2", 0.502f}};
    for (const auto& [name, value] : settings)
        Param(name).SetValue(false, value);

    Click("Line 1 Wave A Shape");
    PhaseDistortionEditor* editor = Editor("Line 1 Wave A Shape A");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor->isShowing(); }, 20s));
    ASSERT_EQ(editor->GetActiveCount(), 3);
    // The curve the engine reports for the wave: its 128 phases, drawn as the editor draws them.
    const uint32_t function = Id("Osc1_DCWFunctionADisplay");
    const auto reported = [&] {
        const auto view = mProduct.mController->GetParamValueView(function);
        return view ? PhaseDistortionEditor::BuildFunctionPath(editor->getWidth(), editor->getHeight(), kPointSize,
                                                               reinterpret_cast<const float*>(view->first),
                                                               size_t(view->second / 4))
                    : juce::Path();
    };
    const auto phaseAt = [&](size_t inSample) {
        const auto view = mProduct.mController->GetParamValueView(function);
        return view && view->second / 4 > inSample ? reinterpret_cast<const float*>(view->first)[inSample] : -1.0f;
    };
    ASSERT_TRUE(PlayUntil([&] { return std::abs(phaseAt(64) - 0.5f) < 1e-3f; })) << phaseAt(64);
    EXPECT_TRUE(editor->GetFunctionPath() == reported());
    // The editor bends the second segment as the engine plays it.
    const float bend = editor->GetHandle(1).mBend;
    EXPECT_NEAR(bend, 4.0f, 1e-3f);
    EXPECT_NEAR(phaseAt(96), Corvane::JuceCorvaneLib::EnvelopeCurves::SegmentCurveY(0.5, 0.5, 1.0, 1.0, bend, 0.75),
                1e-3);
    const juce::Rectangle<int> area = editor->getScreenBounds();

    // The middle point 30 px up with the X server's pointer: one undo step of its level, which the
    // host does not hear (the shape's parameters are internal).
    std::this_thread::sleep_until(historyOpens);
    host->TakeEdits();
    auto& undo = mProduct.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    const juce::Point<int> middle = editor->GetPoint(1).GetCentre();
    Drag(area.getPosition() + middle, area.getPosition() + middle - juce::Point<int>(0, 30));
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor->GetPoint(1).GetCentre().y < middle.y - 20; }, 20s));
    const float raised = Param(points + "PointY2").GetValue();
    const float height = float(editor->getHeight() - kPointSize);
    EXPECT_NEAR(raised, 0.5f + 30.0f / height, 1.5f / height);
    EXPECT_NEAR(Param(points + "PointX2").GetValue(), 0.5f, 1.5f / float(editor->getWidth()));
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    EXPECT_TRUE(host->TakeEdits().empty());

    // The engine plays the raised point: half way through its cycle the phase is the point's level,
    // and the editor draws that curve behind the points (the pointer off the panel, so that no
    // point shows its hover).
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    UiSession::RunFor(300ms);
    const juce::Image dragged = Corvane::Test::CaptureScreen(area);
    ASSERT_TRUE(PlayUntil([&] { return std::abs(phaseAt(64) - raised) < 1e-3f; })) << phaseAt(64);
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor->GetFunctionPath() == reported(); }, 20s));
    UiSession::RunFor(300ms);
    const juce::Image followed = Corvane::Test::CaptureScreen(area);
    EXPECT_GT(Corvane::Test::ComparePictures(followed, dragged, 16).mDifferingPixels, 200)
        << "the engine's curve did not change on the screen";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(Find("Line 1")->getScreenBounds()),
                                              "product", "panel-custom-shape", {16, 0.01}));

    // Undo takes the point back, and the engine's curve with it.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(Param(points + "PointY2").GetValue(), 0.5f, 1e-6f);
    EXPECT_EQ(editor->GetPoint(1).GetCentre(), middle);
    EXPECT_TRUE(PlayUntil([&] { return std::abs(phaseAt(64) - 0.5f) < 1e-3f; })) << phaseAt(64);
}

TEST_F(PanelCustomShape, AShapeClosesByEscapeOrAPressElsewhereButNotByAPressOnTheShapes)
{
    const std::string panel = "Line 1 Wave A Shape Panel";
    const std::vector<std::string> watched = {panel, "Line 2 Wave B Shape Panel"};
    auto* button = dynamic_cast<Corvane::JuceCorvaneLib::Button*>(Find("Line 1 Wave A Shape"));
    ASSERT_NE(button, nullptr);
    const auto open = [&] {
        Click("Line 1 Wave A Shape");
        ASSERT_EQ(Shown(watched, {panel}), std::vector<std::string>{panel});
    };
    const auto closed = [&] {
        EXPECT_EQ(Shown(watched, {}), std::vector<std::string>{});
        EXPECT_FALSE(button->GetToggleState());
        // The envelopes under the shape take the pointer again.
        const juce::Point<int> at = Find("Line 1 Amp ADSR Zoom")->getScreenBounds().getCentre();
        EXPECT_FALSE(PointerReaches(at, panel));
    };

    // Presses on the shape, its tabs, its points and the Shape buttons leave it open (another line's
    // button opens that line's shape beside it).
    open();
    for (const std::string title : {"Line 1 Wave A Shape B Tab", "Line 1 Wave A Shape A Tab", "Line 1 Wave A Shape Caption"})
    {
        Click(title);
        EXPECT_EQ(Shown(watched, {panel}), std::vector<std::string>{panel}) << title;
    }
    Click("Line 2 Wave B Shape");
    EXPECT_EQ(Shown(watched, watched), watched);
    Click("Line 2 Wave B Shape");
    EXPECT_EQ(Shown(watched, {panel}), std::vector<std::string>{panel});

    // Escape closes it, and so does a press anywhere else on the panel; it opens again each time.
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Escape"}));
    closed();
    for (const std::string elsewhere : {"Line 1 Title", "Effects Title", "Toolbar_bottom_Description"})
    {
        SCOPED_TRACE(elsewhere);
        open();
        Click(elsewhere);
        closed();
    }
    // Once closed by the panel, its button opens it with one click and closes it with the next.
    open();
    Click("Line 1 Wave A Shape");
    closed();
}
