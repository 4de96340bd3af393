// The arpeggiator's scale on the product's panel as the bundle ships it, with the X server's
// pointer: a named scale shows its notes, a click on a note turns the choice to "Custom" and writes
// the user scale as one undo step, the weight bars write the user scale's weights, and undo gives
// the scale back. A scale and its weights chosen with the pointer reach the arpeggiator, and the
// arpeggio it renders of a chord in that scale stays in it, note by note the chord's.

#include "ArpeggioNotes.h"
#include "BoundElements.h"
#include "GestureChecks.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/Scales.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <thread>

using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

class PanelScales : public ProductTest::PanelInProcess
{
protected:
    double Value(const std::string& inName)
    {
        return mProduct.mPlugin->GetController()->getParamNormalized(Id(inName));
    }
    std::string LitNotes()
    {
        std::string notes;
        for (const char* note : Corvane::JuceCorvaneLib::Scales::kNoteNames)
            notes += dynamic_cast<Corvane::JuceCorvaneLib::ButtonBase&>(*Find(std::string("Arp Scale_") + note)).GetToggleState()
                         ? '1'
                         : '.';
        return notes;
    }
    bool ShowsNotes(const std::string& inNotes)
    {
        return UiSession::RunUntil([&] { return LitNotes() == inNotes; }, 20s);
    }
    // The engine takes the host's value in a block of its own.
    void HostSetsAndPlays(const std::string& inName, double inValue)
    {
        HostSets(inName, inValue);
        mProduct.Play(1, 256);
    }
};

} // namespace

TEST_F(PanelScales, ANoteClickedWritesTheUserScaleAsOneUndoStep)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    auto* scales = dynamic_cast<Corvane::JuceCorvaneLib::Scales*>(Find("Arp Scale"));
    ASSERT_NE(scales, nullptr);
    EXPECT_EQ(scales->GetPresetScales().size(), 26u);
    EXPECT_EQ(scales->GetWeightSliders().size(), 12u);
    // The default choice, the chromatic scale: every note.
    EXPECT_TRUE(ShowsNotes("111111111111")) << LitNotes();
    // The host chooses Dorian.
    ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id("ArpSeq_PitchScale"), 8.0 / 26.0),
              Steinberg::kResultOk);
    EXPECT_TRUE(ShowsNotes("1.11.1.1.11.")) << LitNotes();

    std::this_thread::sleep_until(historyOpens);
    auto& undo = mProduct.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    mProduct.mPlugin->GetHostContext()->TakeEdits();
    // A# clicked off: the choice turns to Custom and the user scale is Dorian without A#.
    Click("Arp Scale_A#");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value("ArpSeq_PitchScale") == 1.0; }, 20s));
    EXPECT_NEAR(Value("ArpSeq_UserScale"), double(0x2AD) / 4095.0, 1e-6);
    EXPECT_TRUE(ShowsNotes("1.11.1.1.1..")) << LitNotes();
    ASSERT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > stepsBefore; }, 20s));
    UiSession::RunFor(200ms);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    // The host hears the choice's edit, then the scale's.
    const uint32_t scale = Id("ArpSeq_UserScale"), choice = Id("ArpSeq_PitchScale");
    std::vector<Corvane::Host::HostContext::Edit> scaleEdits, choiceEdits;
    for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
        (edit.id == scale ? scaleEdits : choiceEdits).push_back(edit);
    ProductTest::ExpectOneGesture(scaleEdits, scale, double(0x2AD) / 4095.0, 1);
    ASSERT_FALSE(choiceEdits.empty());
    EXPECT_EQ(choiceEdits.front().kind, 'b');
    EXPECT_EQ(choiceEdits.back().kind, 'e');

    // A weight bar dragged up with the X server's pointer writes that note's weight.
    const double weightBefore = Value("ArpSeq_UserScaleWeight3");
    juce::Component* bar = Find("Arp Scale Weight D");
    ASSERT_NE(bar, nullptr);
    const juce::Point<int> at = bar->getScreenBounds().getCentre();
    Drag(at, at - juce::Point<int>(0, 60));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Value("ArpSeq_UserScaleWeight3") > weightBefore; }, 20s));

    // The section as a musician sees it, the pointer off the panel.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    UiSession::RunFor(500ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(Find("Arpeggiator")->getScreenBounds()),
                                              "product", "arpeggiator-scale", {16, 0.01}));

    // Undo, the weight's step and then the note's, gives Dorian back.
    ASSERT_TRUE(undo.Undo());
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(Value("ArpSeq_PitchScale"), 8.0 / 26.0, 1e-6);
    EXPECT_TRUE(ShowsNotes("1.11.1.1.11.")) << LitNotes();
}

TEST_F(PanelScales, TheArpeggioRenderedAfterAScaleIsChosenWithThePointerStaysInIt)
{
    // A rate of the arpeggio presets (7 to 12 Hz), then the arpeggiator switched on.
    HostSetsAndPlays("ArpSeq_RateUnSynced", 0.69);
    Click("Arp On");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value("ArpSeq_ArpSeqMode") > 0.5; }, 20s));
    EXPECT_TRUE(ShowsNotes("111111111111")) << LitNotes();
    // From every note, the five sharps clicked off one after the other: C major as the user scale.
    std::string lit = "111111111111";
    for (const auto& [note, at] : {std::pair{"C#", 1}, {"D#", 3}, {"F#", 6}, {"G#", 8}, {"A#", 10}})
    {
        Click(std::string("Arp Scale_") + note);
        lit[size_t(at)] = '.';
        ASSERT_TRUE(ShowsNotes(lit)) << note << " " << LitNotes();
    }
    constexpr uint32_t kMajor = 0xAB5;   // C D E F G A B
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(Value("ArpSeq_UserScale") - kMajor / 4095.0) < 1e-6; }, 20s))
        << Value("ArpSeq_UserScale") * 4095.0;
    EXPECT_EQ(Value("ArpSeq_PitchScale"), 1.0);
    // G's weight bar dragged from its foot to above its top: G weighs the most.
    juce::Component* bar = Find("Arp Scale Weight G");
    ASSERT_NE(bar, nullptr);
    const juce::Rectangle<int> barArea = bar->getScreenBounds();
    Drag({barArea.getCentreX(), barArea.getBottom() - 1}, {barArea.getCentreX(), barArea.getY() - 40});
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value("ArpSeq_UserScaleWeight8") == 1.0; }, 20s))
        << Value("ArpSeq_UserScaleWeight8");
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Arp Scale")->getScreenBounds().getUnion(bar->getScreenBounds())), "product",
                                              "arpeggiator-scale-major", {16, 0.01}));

    // Both lines without phase distortion and with a short release, and the step's gate long, so
    // that each step sounds alone as a sine whose zero crossings read its pitch.
    HostSetsAndPlays("ArpSeq_GateLength", 0.7);
    for (const char* line : {"Osc1_", "Osc2_"})
    {
        HostSetsAndPlays(std::string(line) + "DCWBase", 0.0);
        HostSetsAndPlays(std::string(line) + "AMPEGADSRRelease", 0.05);
    }
    // A chord in the scale held for four seconds: every note the arpeggio renders is in it, one of
    // the chord's (the arpeggiator plays the keys; the scale shapes the step's drawn pitch).
    std::vector<Corvane::Host::MidiMessage> chord;
    for (uint8_t key : {uint8_t(48), uint8_t(52), uint8_t(55), uint8_t(59)})
        chord.push_back({0, {0x90, key, 100}});
    const std::vector<float> audio = mProduct.Play(750, 256, chord);
    const ProductTest::ArpeggioNotes notes = ProductTest::FindArpeggioNotes(audio, 48000.0);
    ASSERT_GT(notes.Onsets(), 8);
    std::set<int> played;
    for (int pitch : notes.mPitches)
    {
        EXPECT_TRUE((kMajor >> (pitch % 12)) & 1u) << "played " << pitch;
        played.insert(pitch);
    }
    EXPECT_EQ(played, (std::set<int>{48, 52, 55, 59}));
}
