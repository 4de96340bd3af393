// Modulation made by hand on the product's panel, with the X server's pointer: LFO 1's caption
// dragged onto Line 1's DCW knob makes the route LFO 1 > Line 1 DCW (one edit of the host, one
// step of the history) and the note it plays brightens and darkens at the LFO's rate; the knob's
// cell pops up the route's amount; LFO 1's Routes switch shows the route on the knob's ring,
// where a drag changes its amount; LFO 1's caption pops up the destinations it modulates; the
// matrix page shows the route; undo takes it away.

#include "BoundElements.h"
#include "GestureChecks.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/DestinationEditor.h"
#include "jucecorvanelib/src/widgets/ModulationDragSource.h"
#include "jucecorvanelib/src/widgets/SourceEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

using Corvane::Host::MidiMessage;
using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;

namespace
{
constexpr int32_t kBlock = 256;
constexpr double kRate = 48000.0;
const size_t kWindow = size_t(std::lround(4.0 * kRate / 220.0));
const std::string kRoute = "Modulations_ControlDst6_ControlSrc10_Amount";   // LFO 1 > Line 1 DCW

class PanelModulationDrag : public ProductTest::PanelInProcess
{
protected:
    Steinberg::Vst::IEditController* Controller() { return mProduct.mPlugin->GetController(); }
    double Value(const std::string& inParam) { return Controller()->getParamNormalized(Id(inParam)); }
    void SetPlain(const std::string& inParam, double inPlain)
    {
        const double value = Controller()->plainParamToNormalized(Id(inParam), inPlain);
        ASSERT_EQ(Controller()->setParamNormalized(Id(inParam), value), Steinberg::kResultOk);
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[] = {left.data(), right.data()};
        ASSERT_TRUE(mProduct.mPlugin->Process({}, {{Id(inParam), 0, value}}, outputs, kBlock));
    }
    void MoveTo(juce::Point<int> inScreen)
    {
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == inScreen; }, 20s));
    }
    juce::Point<int> Centre(const std::string& inTitle) { return Find(inTitle)->getScreenBounds().getCentre(); }

    // The brightness of a held A3 over every four of its periods (18 ms) for 2 s (after 0.3 s):
    // the level of its first difference over its own level, which a wider phase distortion raises.
    std::vector<double> Brightness()
    {
        mProduct.Play(750, kBlock);   // the tails of what played before
        std::vector<float> out;
        for (int block = 0; block < int(2.3 * kRate / kBlock); ++block)
        {
            std::vector<MidiMessage> midi;
            if (block == 0)
                midi.push_back({0, {0x90, 57, 100}});
            const std::vector<float> played = mProduct.Play(1, kBlock, midi);
            out.insert(out.end(), played.begin(), played.end());
        }
        mProduct.Play(1, kBlock, {{0, {0x80, 57, 0}}});
        std::vector<double> brightness;
        const size_t window = kWindow;
        for (size_t start = size_t(0.3 * kRate); start + window <= out.size(); start += window)
        {
            std::vector<float> difference(window - 1);
            for (size_t i = 0; i + 1 < window; ++i)
                difference[i] = out[start + i + 1] - out[start + i];
            const double level = Corvane::Test::Rms(out.data() + start, window);
            brightness.push_back(level > 1e-6 ? Corvane::Test::Rms(difference) / level : 0.0);
        }
        return brightness;
    }
    static double Swing(const std::vector<double>& inCurve)
    {
        const auto [low, high] = std::minmax_element(inCurve.begin(), inCurve.end());
        const double mean = std::accumulate(inCurve.begin(), inCurve.end(), 0.0) / double(inCurve.size());
        return (*high - *low) / mean;
    }
    // How often the curve swings around its mean: crossings / 2 per second.
    static double Rate(const std::vector<double>& inCurve)
    {
        const double mean = std::accumulate(inCurve.begin(), inCurve.end(), 0.0) / double(inCurve.size());
        int crossings = 0;
        for (size_t i = 1; i < inCurve.size(); ++i)
            crossings += (inCurve[i - 1] - mean < 0.0) != (inCurve[i] - mean < 0.0) ? 1 : 0;
        return crossings / 2.0 / (double(inCurve.size()) * double(kWindow) / kRate);
    }
    // LFO 1's caption pressed, held until its drag starts, carried to the knob and dropped.
    void DragLfo1Onto(const std::string& inKnob)
    {
        auto& source = dynamic_cast<Corvane::JuceCorvaneLib::ModulationDragSource&>(*Find("LFO 1 Source"));
        const juce::Point<int> from = Centre("LFO 1 Source");
        MoveTo(from);
        ASSERT_TRUE(XdoTool({"mousedown", "1"}));
        MoveTo(from + juce::Point<int>(6, 0));
        ASSERT_TRUE(UiSession::RunUntil([&] { return source.IsDragging(); }, 20s));
        const juce::Point<int> to = Centre(inKnob);
        for (int step = 1; step <= 6; ++step)
            MoveTo(from + (to - from) * step / 6);
        ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(Value(kRoute) - 0.625) < 1e-6; }, 20s));
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !source.IsDragging(); }, 20s));
    }
};

} // namespace

TEST_F(PanelModulationDrag, LfoOneDraggedOntoTheDcwKnobModulatesItsBrightnessUntilUndone)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    // LFO 1 at 4 Hz, a sine; Line 1 alone.
    SetPlain("LFO1_RateUnSynced", 4.0);
    UiSession::RunFor(200ms);
    const std::vector<double> before = Brightness();
    EXPECT_LT(Swing(before), 0.05);
    ASSERT_DOUBLE_EQ(Value(kRoute), 0.5);

    UiSession::RunUntil([&] { return std::chrono::steady_clock::now() >= historyOpens; }, 10s);
    auto* host = mProduct.mPlugin->GetHostContext();
    host->TakeEdits();
    auto& undo = mProduct.mController->GetUndoSystem();
    const int steps = undo.GetTransactionCount();
    DragLfo1Onto("Line 1 DCW");
    UiSession::RunFor(200ms);
    ProductTest::ExpectOneGesture(host->TakeEdits(), Id(kRoute), 0.625, 1);
    EXPECT_EQ(undo.GetTransactionCount(), steps + 1);
    EXPECT_DOUBLE_EQ(Value(kRoute), 0.625);
    EXPECT_NEAR(Value("Osc1_DCWBase"), Controller()->plainParamToNormalized(Id("Osc1_DCWBase"), 35.0), 1e-6);

    // The engine hears it: the note's brightness swings at LFO 1's rate.
    const std::vector<double> after = Brightness();
    EXPECT_GT(Swing(after), 0.15);
    EXPECT_NEAR(Rate(after), 4.0, 0.6);

    // Resting on the knob: its cell pops up the route's amount knob in LFO 1's colour.
    MoveTo(Centre("Line 1 DCW") + juce::Point<int>(1, 1));
    auto* editor = Find("Mod Source Editor");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor->isVisible(); }, 20s));
    auto* amount = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(
        Find("Mod Source Editor Amount 1"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->GetParamIdFromIdx(0), Id(kRoute));
    EXPECT_FALSE(Find("Mod Source Editor Amount 2")->isVisible());
    UiSession::RunFor(100ms);
    const juce::Rectangle<int> popupArea = Find("Line 1 DCW Cell")->getScreenBounds().getUnion(editor->getScreenBounds());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(popupArea.expanded(8)), "product",
                                              "modulation-source-editor", {24, 0.03}));

    // Resting on LFO 1's caption: its pop-up lists the destination it modulates, with its amount.
    MoveTo(Centre("LFO 1 Source"));
    auto* destinations = dynamic_cast<Corvane::JuceCorvaneLib::DestinationEditorBase*>(Find("Mod Destination Editor"));
    ASSERT_NE(destinations, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return destinations->isVisible(); }, 20s));
    ASSERT_EQ(destinations->GetShownEntries().size(), 1u);
    EXPECT_EQ(destinations->GetShownEntries()[0].mName, "Line 1 DCW");
    EXPECT_EQ(destinations->GetRows()[0].mAmount->GetParamIdFromIdx(0), Id(kRoute));
    EXPECT_FALSE(destinations->GetRows()[1].mContainer->isVisible());
    UiSession::RunFor(100ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(
        Corvane::Test::CaptureScreen(Find("LFO 1 Source")->getScreenBounds().getUnion(destinations->getScreenBounds()).expanded(8)),
        "product", "modulation-destination-editor", {24, 0.03}));

    MoveTo(Centre("Modulation Title"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !destinations->isVisible(); }, 20s));

    // LFO 1's Routes switch: the DCW knob's ring shows the route; a drag on it changes the amount.
    MoveTo(Centre("LFO 1 Routes"));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    auto* display = dynamic_cast<Corvane::JuceCorvaneLib::WithModulationDisplay*>(Find("Line 1 DCW"));
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return display->mAssignMode; }, 20s));
    UiSession::RunFor(200ms);
    host->TakeEdits();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(
        Corvane::Test::CaptureScreen(Find("Line 1 DCW Cell")->getScreenBounds().expanded(8)), "product",
        "modulation-knob-with-route", {24, 0.03}));
    // The ring (the centre turns the knob's own value) is pressed at its top and dragged up.
    const juce::Point<int> ring = Centre("Line 1 DCW") - juce::Point<int>(0, Find("Line 1 DCW")->getHeight() * 2 / 5);
    Drag(ring, ring + juce::Point<int>(0, -12));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value(kRoute) > 0.63; }, 20s));
    UiSession::RunFor(200ms);
    const double dragged = Value(kRoute);
    ProductTest::ExpectOneGesture(host->TakeEdits(), Id(kRoute), dragged, 0, 1e-4);
    EXPECT_NEAR(Value("Osc1_DCWBase"), Controller()->plainParamToNormalized(Id("Osc1_DCWBase"), 35.0), 1e-6);
    EXPECT_EQ(undo.GetTransactionCount(), steps + 2);
    MoveTo(Centre("LFO 1 Routes"));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !display->mAssignMode; }, 20s));

    // The matrix page shows the route in LFO 1's column of the LFO sources, on Line 1 DCW's row.
    Click("Modulation Matrix Tab");
    Click("Matrix LFO Tab");
    auto* cell = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(Find("Matrix Cell 1 Line 1 DCW"));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return cell->GetParamIdFromIdx(cell->GetCurrentParamIdx()) == Id(kRoute); }, 20s));
    EXPECT_NEAR(cell->GetParameterController(int32_t(Id(kRoute)))->GetValue(), dragged, 1e-6);

    // Undone twice: the amount's drag, then the route.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(Value(kRoute), 0.625, 1e-6);
    ASSERT_TRUE(undo.Undo());
    EXPECT_DOUBLE_EQ(Value(kRoute), 0.5);
    const std::vector<double> undone = Brightness();
    EXPECT_LT(Swing(undone), 0.05);
    Click("Modulation LFOs Tab");
}
