// The arpeggiator's step page on the product's panel as the bundle ships it, with the X server's
// pointer: the Steps switch shows the step's lane bars, one drag across them writes the lanes'
// parameters as one undo step (one gesture per parameter for the host), and the arpeggiator
// plays what was drawn: an octave drawn up raises every note it plays by an octave at the same
// onsets, a chance drawn to nothing silences it; undo gives the notes back. Beneath the bars, the
// lanes' random amounts, how often they are drawn anew, their spread and the key's velocity share
// are the page's knobs and choices, each knob with its value under it: the octave's amount turned
// up with the values drawn anew at every step moves the notes up and down.

#include "ArpeggioNotes.h"
#include "BoundElements.h"
#include "GestureChecks.h"
#include "PanelInProcess.h"
#include "PanelMenus.h"

#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include "tests/common/AudioTestUtils.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <thread>

using Corvane::Host::MidiMessage;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{
constexpr int32_t kPanelArpStepsTestsBlock = 256;
constexpr double kPanelArpStepsTestsRate = 48000.0;

using Notes = ProductTest::ArpeggioNotes;

class PanelArpSteps : public ProductTest::PanelInProcess
{
protected:
    double Value(const std::string& inName) { return mProduct.mPlugin->GetController()->getParamNormalized(Id(inName)); }
    // A4 held for three seconds after every tail has gone: the arpeggio's notes.
    Notes Play()
    {
        mProduct.Play(750, kPanelArpStepsTestsBlock);
        const std::vector<float> held = mProduct.Play(560, kPanelArpStepsTestsBlock, {{0, {0x90, 69, 100}}});
        mProduct.Play(1, kPanelArpStepsTestsBlock, {{0, {0x80, 69, 0}}});
        return ProductTest::FindArpeggioNotes(held, kPanelArpStepsTestsRate);
    }
    // A press on the first point, moves through the others, a release on the last.
    void DrawThrough(const std::vector<juce::Point<int>>& inPoints)
    {
        const auto move = [](juce::Point<int> inAt) {
            return Corvane::Test::XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)});
        };
        ASSERT_TRUE(move(inPoints.front()));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
        for (size_t i = 1; i < inPoints.size(); ++i)
            for (int step = 1; step <= 8; ++step)
            {
                ASSERT_TRUE(move(inPoints[i - 1] + (inPoints[i] - inPoints[i - 1]) * step / 8));
                UiSession::RunFor(10ms);
            }
        ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
        UiSession::RunUntil([&] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); }, 10s);
    }
    // The screen point of a lane's bar at a height from its bottom (0..1; beyond it outside), in
    // its middle or just inside its left edge.
    juce::Point<int> Bar(const std::string& inLane, double inHeight, bool inLeftEdge = false)
    {
        juce::Component* bar = Find("Arp Step " + inLane);
        EXPECT_NE(bar, nullptr) << inLane;
        if (bar == nullptr)
            return {};
        const juce::Rectangle<int> area = bar->getScreenBounds();
        return {inLeftEdge ? area.getX() + 2 : area.getCentreX(),
                area.getBottom() - int(std::lround(inHeight * area.getHeight()))};
    }
};

} // namespace

TEST_F(PanelArpSteps, ADragAcrossTheStepsWritesTheLanesAsOneUndoStepAndTheArpeggiatorPlaysIt)
{
    // The arpeggiator on at a rate of the arpeggio presets, each step two thirds of its length.
    for (const auto& [name, value] : std::map<std::string, double>{{"ArpSeq_RateUnSynced", 0.69}, {"ArpSeq_ArpSeqMode", 1.0}})
    {
        ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id(name), value), Steinberg::kResultOk);
        std::vector<float> left(kPanelArpStepsTestsBlock), right(kPanelArpStepsTestsBlock);
        float* outputs[] = {left.data(), right.data()};
        ASSERT_TRUE(mProduct.mPlugin->Process({}, {{Id(name), 0, value}}, outputs, kPanelArpStepsTestsBlock));
    }
    const Notes before = Play();
    ASSERT_GT(before.Onsets(), 5);

    // The Steps switch shows the lanes over the arpeggiator's controls.
    EXPECT_FALSE(Find("Arp Steps")->isShowing());
    Click("Arp Steps Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("Arp Steps")->isShowing(); }, 20s));

    auto& undo = mProduct.mController->GetUndoSystem();
    ASSERT_TRUE(ProductTest::UndoHistoryOpen(undo));
    const int stepsBefore = undo.GetTransactionCount();
    const std::map<std::string, double> lanesBefore = {{"ArpSeq_Octave1", Value("ArpSeq_Octave1")},
                                                       {"ArpSeq_Velocity1", Value("ArpSeq_Velocity1")},
                                                       {"ArpSeq_TrigProba1", Value("ArpSeq_TrigProba1")},
                                                       {"ArpSeq_GateLength1", Value("ArpSeq_GateLength1")}};
    mProduct.mPlugin->GetHostContext()->TakeEdits();
    // One drag in steps, as a musician draws bars: the octave at 0.8 of its bar (one octave up),
    // the velocity at 0.9, the chance above its top (all of it), the gate at a third; each height
    // is changed just inside the next bar.
    DrawThrough({Bar("Octave", 0.8), Bar("Velocity", 0.8, true), Bar("Velocity", 0.9, true), Bar("Chance", 0.9, true),
                 Bar("Chance", 1.1, true), Bar("Gate", 1.1, true), Bar("Gate", 0.33, true), Bar("Gate", 0.33)});
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(Value("ArpSeq_GateLength1") - 0.33) < 0.03; }, 20s));
    EXPECT_NEAR(Value("ArpSeq_Octave1"), 0.8, 0.03);
    EXPECT_NEAR(Value("ArpSeq_TrigProba1"), 1.0, 1e-6);
    EXPECT_GT(Value("ArpSeq_Velocity1"), 0.8);
    ASSERT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > stepsBefore; }, 20s));
    UiSession::RunFor(200ms);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    // The host hears one gesture per lane, begun at its first write and ended at the release.
    std::map<uint32_t, std::vector<Corvane::Host::HostContext::Edit>> edits;
    for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
        edits[edit.id].push_back(edit);
    for (const auto& [name, value] : lanesBefore)
    {
        SCOPED_TRACE(name);
        std::string kinds;
        for (const auto& edit : edits[Id(name)])
            kinds += std::string(1, edit.kind) + std::to_string(edit.value).substr(0, 5) + " ";
        SCOPED_TRACE(kinds);
        ProductTest::ExpectOneGesture(edits[Id(name)], Id(name), Value(name), 0, 1e-4);
    }

    // The page as a musician sees it, the pointer off the panel.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    UiSession::RunFor(500ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(Find("Arpeggiator")->getScreenBounds()),
                                              "product", "arpeggiator-steps", {16, 0.01}));

    // Played: the same onsets, an octave higher.
    const Notes drawn = Play();
    EXPECT_NEAR(drawn.mOnsetsPerSecond, before.mOnsetsPerSecond, before.mOnsetsPerSecond * 0.2 + 0.5);
    EXPECT_EQ(drawn.MedianPitch(), before.MedianPitch() + 12);

    // The chance drawn to nothing: the arpeggiator plays no note.
    DrawThrough({Bar("Chance", 0.5), Bar("Chance", -0.1)});
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value("ArpSeq_TrigProba1") == 0.0; }, 20s));
    EXPECT_EQ(Play().Onsets(), 0);

    // Undo, the chance's step and then the drag's, gives every lane and the notes back.
    ASSERT_TRUE(undo.Undo());
    ASSERT_TRUE(undo.Undo());
    for (const auto& [name, value] : lanesBefore)
        EXPECT_NEAR(Value(name), value, 1e-6) << name;
    EXPECT_EQ(Play().MedianPitch(), before.MedianPitch());
}

TEST_F(PanelArpSteps, TheLanesRandomAmountsAndTheirRedrawAreOnThePageAndTheArpeggiatorPlaysThem)
{
    const std::pair<const char*, const char*> controls[] = {
        {"Arp Step Octave Random", "ArpSeq_Random2_Amount"}, {"Arp Step Velocity Random", "ArpSeq_Random3_Amount"},
        {"Arp Step Chance Random", "ArpSeq_Random4_Amount"}, {"Arp Step Gate Random", "ArpSeq_Random5_Amount"},
        {"Arp Step Redraw", "ArpSeq_RandomizeRate"},         {"Arp Step Spread", "ArpSeq_RandomizeMode"},
        {"Arp Step Key Velocity", "ArpSeq_VelocityAmount"},
    };
    for (const auto& [title, param] : controls)
    {
        auto* control = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(Find(title));
        ASSERT_NE(control, nullptr) << title;
        EXPECT_EQ(control->GetParamIdFromIdx(0), Id(param)) << title;
    }
    // Each of the five knobs shows its value under it, as the arpeggiator's other knobs do.
    for (const auto& [title, param] : controls)
    {
        if (dynamic_cast<Corvane::JuceCorvaneLib::ISlider*>(Find(title)) == nullptr)
            continue;
        SCOPED_TRACE(title);
        auto* value = dynamic_cast<Corvane::JuceCorvaneLib::TextSlider*>(Find(std::string(title) + " Value"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetParamIdFromIdx(0), Id(param));
        const juce::Rectangle<int> knob = Find(title)->getScreenBounds(), under = value->getScreenBounds();
        EXPECT_GE(under.getY(), knob.getBottom());
        EXPECT_LE(under.getY(), knob.getBottom() + 20);
        EXPECT_NEAR(under.getCentreX(), knob.getCentreX(), 2);
    }
    HostSets("ArpSeq_RateUnSynced", 0.69);
    HostSets("ArpSeq_ArpSeqMode", 1.0);
    // Each step sounds alone, as a sine whose zero crossings read its pitch: both lines without
    // phase distortion and with a short release, the step's gate long. (Read over the tail of the
    // note before, an octave or two away, a note reads between the two, or above the highest the
    // octave lane reaches.)
    HostSets("ArpSeq_GateLength", 0.7);
    for (const char* line : {"Osc1_", "Osc2_"})
    {
        HostSets(std::string(line) + "DCWBase", 0.0);
        HostSets(std::string(line) + "AMPEGADSRRelease", 0.05);
    }
    const auto pitches = [](const Notes& inNotes) { return std::set<int>(inNotes.mPitches.begin(), inNotes.mPitches.end()); };
    const Notes before = Play();
    ASSERT_GT(before.Onsets(), 5);
    EXPECT_EQ(pitches(before).size(), 1u);

    Click("Arp Steps Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("Arp Step Redraw")->isShowing(); }, 20s));
    auto& undo = mProduct.mController->GetUndoSystem();
    ASSERT_TRUE(ProductTest::UndoHistoryOpen(undo));
    const int stepsBefore = undo.GetTransactionCount();
    mProduct.mPlugin->GetHostContext()->TakeEdits();
    // The values drawn anew at every step, chosen in the Redraw menu with the pointer; the octave's
    // random amount turned all the way up by a drag on its knob.
    Click("Arp Step Redraw");
    ProductTest::ChooseMenuItemByText(dynamic_cast<Corvane::JuceCorvaneLib::Combobox&>(*Find("Arp Step Redraw")).GetMenuText(5));
    ASSERT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > stepsBefore; }, 20s));
    // A musician's pause between two gestures: the history joins changes within 120 ms.
    UiSession::RunFor(200ms);
    const juce::Point<int> knob = Find("Arp Step Octave Random")->getScreenBounds().getCentre();
    Drag(knob, knob - juce::Point<int>(0, kKnobSweep + 20));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value("ArpSeq_Random2_Amount") == 1.0; }, 20s));
    // The value under the knob follows the drag.
    auto& shown = dynamic_cast<Corvane::JuceCorvaneLib::TextSlider&>(*Find("Arp Step Octave Random Value"));
    EXPECT_TRUE(UiSession::RunUntil([&] { return shown.GetText() == "100.00 %"; }, 20s)) << shown.GetText();
    ASSERT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > stepsBefore + 1; }, 20s))
        << undo.GetTransactionCount() - stepsBefore;
    UiSession::RunFor(200ms);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 2);
    // One gesture each for the host, which passes the values on to the engine.
    std::map<uint32_t, std::vector<Corvane::Host::HostContext::Edit>> edits;
    for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
        edits[edit.id].push_back(edit);
    for (const char* name : {"ArpSeq_RandomizeRate", "ArpSeq_Random2_Amount"})
    {
        SCOPED_TRACE(name);
        ProductTest::ExpectOneGesture(edits[Id(name)], Id(name), Value(name), 0, 1e-4);
        HostSets(name, Value(name));
    }
    EXPECT_NEAR(Value("ArpSeq_RandomizeRate"), 5.0 / 8.0, 1e-6);

    // Played: the same onsets, the notes moved up and down by whole octaves, within the octave
    // lane's two octaves either way.
    const Notes drawn = Play();
    EXPECT_NEAR(drawn.mOnsetsPerSecond, before.mOnsetsPerSecond, before.mOnsetsPerSecond * 0.2 + 0.5);
    const std::set<int> moved = pitches(drawn);
    EXPECT_GE(moved.size(), 3u);
    for (int pitch : moved)
    {
        EXPECT_LE(std::abs(pitch - before.MedianPitch()), 24) << pitch;
        EXPECT_EQ((pitch - before.MedianPitch()) % 12, 0) << pitch;
    }
}
