// The product's panel as the bundle ships it, built by the product's builder over the product's
// controller on a private X server: what a parameter chooses to show. A slot's tab opens its page,
// which shows the controls of the effect the slot holds (the compressor's with its screen); the delay
// and the arpeggiator show their rate in notes while their sync is on; an envelope shows the editor of
// its mode (eight stages, ADSR, or the points of its function for the multi-point mode) and its mode
// tabs, clicked with the X server's pointer, write the mode; the tabs of a line's envelopes choose the
// envelope its editor shows, in the panel of that envelope's mode, and its velocity choice, which a
// click in its menu sets as one undo step the engine plays; a line's editors share one time
// scale, on which the longest envelope shown fills its box, again after a point is let go or a
// preset loads; beneath each, a time axis in seconds shows the part of the editor its box shows,
// and zooms and scrolls it when dragged; the eight-stage editor places its points at their stages'
// times, and a point dragged across takes the rate that ends its stage there. A point of the multi-point editor dragged with the X server's
// pointer is one undo step of its function's parameters, and the engine plays it. The modulation
// matrix's source tabs show their page of columns and switch the grid's knobs to the page's routes;
// the wheel scrolls the grid down to its last rows, whose effects' rows name what the effect each
// slot holds modulates.

#include "BoundElements.h"
#include "GestureChecks.h"
#include "PanelInProcess.h"
#include "PanelMenus.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/TimeRuler.h"
#include "lumo/src/controller/gui/CompressorScreen.h"
#include "lumo/src/controller/gui/LumoMultiSegmentEnvelope.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/uitest/Pictures.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using Corvane::JuceCorvaneLib::ADSREnvelope;
using Corvane::JuceCorvaneLib::LoopableMultipointEnvelopEditor;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

class PanelSwitchedViews : public ProductTest::PanelInProcess
{
protected:
    // The host sets a discrete parameter to its item.
    void SetItem(const std::string& inName, int inItem, int inItems)
    {
        ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id(inName), double(inItem) / (inItems - 1)),
                  Steinberg::kResultOk);
    }
    // The editors of the line's envelopes (stages, ADSR, multi-point) a musician sees, once the
    // panel has taken in the change.
    std::vector<std::string> ShownEditors(int inLine, const std::vector<std::string>& inExpected)
    {
        std::vector<std::string> shown;
        UiSession::RunUntil(
            [&] {
                shown.clear();
                for (const char* envelope : {"Amp", "DCW", "Pitch"})
                    for (const char* editor : {" Stages", " ADSR Zoom", " Multi Zoom"})
                    {
                        const std::string title = "Line " + std::to_string(inLine) + " " + envelope + editor;
                        if (juce::Component* component = Find(title); component != nullptr && component->isShowing())
                            shown.push_back(title);
                    }
                return shown == inExpected;
            },
            20s);
        return shown;
    }
    // The item the controller holds of a discrete parameter of n items (also an internal one).
    int Item(const std::string& inName, int inItems)
    {
        return int(std::lround(mProduct.mController->GetParamInterface(Id(inName)).GetValue().GetFloat() * (inItems - 1)));
    }
};

} // namespace

TEST_F(PanelSwitchedViews, ASlotsTabOpensItsPageWhichShowsTheControlsOfTheEffectItHolds)
{
    constexpr int kTypes = 10;
    // Per effect type: its page and one of its knobs with the parameter it sets.
    const struct
    {
        std::string mPage, mKnob, mParam;
    } types[kTypes] = {
        {"None", "", ""},
        {"Reverb", "Reverb Decay", "Dattorro_Decay"},
        {"Delay", "Delay Feedback", "Delay_Feedback"},
        {"Chorus", "Chorus Depth", "Chorus_Depth"},
        {"Phaser", "Phaser Freq", "Phaser_Freq"},
        {"Flanger", "Flanger Depth", "Flanger_DepthFlanger"},
        {"Filter", "Filter Cutoff", "MultiModeFilter_Freq"},
        {"Overdrive", "Overdrive Drive", "TS808_Drive"},
        {"Compressor", "Compressor Attack", "Compressor_Attack"},
        {"BitCrusher", "BitCrusher Depth", "BitCrusher_Bitdepth"},
    };
    const std::vector<std::string> slotPages = {"FX 1 Page", "FX 2 Page", "FX 3 Page", "FX 4 Page"};
    EXPECT_EQ(Shown(slotPages, {"FX 1 Page"}), std::vector<std::string>{"FX 1 Page"});
    for (int slot = 4; slot >= 1; --slot)
    {
        const std::string fx = "FX " + std::to_string(slot) + " ";
        SCOPED_TRACE(fx);
        Click(fx + "Tab");
        EXPECT_EQ(Shown(slotPages, {fx + "Page"}), std::vector<std::string>{fx + "Page"});
        std::vector<std::string> pages;
        for (const auto& type : types)
            pages.push_back(fx + type.mPage + " Page");
        for (int type = kTypes - 1; type >= 0; --type)
        {
            SCOPED_TRACE(types[type].mPage);
            SetItem("FX" + std::to_string(slot) + "_ModuleType", type, kTypes);
            EXPECT_EQ(Shown(pages, {pages[size_t(type)]}), std::vector<std::string>{pages[size_t(type)]});
            // Slot 1's pages as a musician sees them, the pointer off the panel.
            if (slot == 1)
            {
                ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
                EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Effects")->getScreenBounds()), "product",
                                                          "effect-page-" + types[type].mPage, {16, 0.01}));
            }
            if (types[type].mKnob.empty())
                continue;
            auto* knob = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(Find(fx + types[type].mKnob));
            ASSERT_NE(knob, nullptr);
            EXPECT_EQ(knob->GetParamIdFromIdx(0), Id("FX" + std::to_string(slot) + "_" + types[type].mParam));
        }
        // The compressor's page holds its screen, bound to the slot's compressor.
        auto* screen = dynamic_cast<Corvane::JuceCorvaneLib::Lumo::CompressorScreen*>(Find(fx + "Compressor"));
        ASSERT_NE(screen, nullptr);
        const std::string prefix = "FX" + std::to_string(slot) + "_Compressor_";
        EXPECT_EQ(screen->GetParamIdFromIdx(0), Id(prefix + "Threshold"));
        EXPECT_EQ(screen->GetParamIdFromIdx(2), Id(prefix + "Ratio"));
        EXPECT_EQ(screen->GetParamIdFromIdx(4), Id(prefix + "Makeup"));
    }
}

TEST_F(PanelSwitchedViews, TheDelayAndTheArpeggiatorShowTheRateTheirSyncChooses)
{
    const std::vector<std::string> delay = {"FX 1 Delay Time Cell", "FX 1 Delay Sync Time Cell"};
    const std::vector<std::string> arp = {"Arp Rate Cell", "Arp Synced Rate Cell"};
    SetItem("FX1_ModuleType", 2, 10);
    EXPECT_EQ(Shown(delay, {delay[0]}), std::vector<std::string>{delay[0]});
    EXPECT_EQ(Shown(arp, {arp[0]}), std::vector<std::string>{arp[0]});
    // The sync switches, clicked with the X server's pointer, show the rate in notes.
    Click("FX 1 Delay Sync");
    Click("Arp Sync");
    EXPECT_EQ(Shown(delay, {delay[1]}), std::vector<std::string>{delay[1]});
    EXPECT_EQ(Shown(arp, {arp[1]}), std::vector<std::string>{arp[1]});
    EXPECT_NEAR(mProduct.mPlugin->GetController()->getParamNormalized(Id("ArpSeq_MidiSync")), 1.0, 1e-6);
    SetItem("FX1_Delay_MidiSync", 0, 2);
    EXPECT_EQ(Shown(delay, {delay[0]}), std::vector<std::string>{delay[0]});
}

TEST_F(PanelSwitchedViews, AnEnvelopeShowsTheEditorOfItsModeAndItsTabsChooseTheMode)
{
    constexpr int kModes = 3;
    const struct
    {
        std::string mEnvelope;   // as the panel titles it
        std::string mMode;       // the mode parameter
        std::string mFirstRate;  // the stage editor's first parameter
        std::string mFunction;   // the parameters of the function the engine runs in the multi-point mode
        int mLine;
        std::string mTab;        // the tab that shows it
    } envelopes[] = {
        {"Line 1 Amp", "Osc1_AMPEGMode", "Osc1_MSEGAMPStage1_Rate", "Osc1_Function3_", 1, "Amp"},
        {"Line 1 DCW", "Osc1_DCWEGMode", "Osc1_MSEGDCWStage1_Rate", "Osc1_Function2_", 1, "DCW"},
        {"Line 2 Amp", "Osc2_AMPEGMode", "Osc2_MSEGAMPStage1_Rate", "Osc2_Function3_", 2, "Amp"},
        {"Line 2 DCW", "Osc2_DCWEGMode", "Osc2_MSEGDCWStage1_Rate", "Osc2_Function2_", 2, "DCW"},
        {"Line 1 Pitch", "Osc1_PitchEGMode", "Osc1_MSEGPitchStage1_Rate", "Osc1_Function1_", 1, "Pitch"},
        {"Line 2 Pitch", "Osc2_PitchEGMode", "Osc2_MSEGPitchStage1_Rate", "Osc2_Function1_", 2, "Pitch"},
    };
    for (const auto& e : envelopes)
    {
        SCOPED_TRACE(e.mEnvelope);
        // The ADSR and the multi-point editors show inside their zoom boxes.
        const std::vector<std::string> editors = {e.mEnvelope + " Stages", e.mEnvelope + " ADSR Zoom",
                                                  e.mEnvelope + " Multi Zoom"};
        auto* stages = dynamic_cast<Corvane::Lumo::LumoMultiSegmentEnvelope*>(Find(editors[0]));
        ASSERT_NE(stages, nullptr);
        EXPECT_EQ(stages->GetParamIdFromIdx(0), Id(e.mFirstRate));
        // The multi-point editor: the points, curves and point count of the envelope's function.
        auto* multi = dynamic_cast<LoopableMultipointEnvelopEditor*>(Find(e.mEnvelope + " Multi Point"));
        ASSERT_NE(multi, nullptr);
        EXPECT_EQ(multi->GetParamIdFromIdx(0), Id(e.mFunction + "PointX0"));
        EXPECT_EQ(multi->GetParamIdFromIdx(multi->GetPointParamIndices().back()), Id(e.mFunction + "PointY15"));
        EXPECT_EQ(multi->GetParamIdFromIdx(multi->GetCurveParamIndices().front()), Id(e.mFunction + "Tension0"));
        EXPECT_EQ(multi->GetParamIdFromIdx(multi->mActivePointCountParam), Id(e.mFunction + "LastActivePointIndex"));
        EXPECT_EQ(multi->GetActiveCount(), 3);
        // Its tab clicked with the X server's pointer: the line shows this envelope, in the editor of
        // its mode alone (the default sound's envelopes are ADSR), and each mode the host sets opens
        // its own editor.
        Click("Line " + std::to_string(e.mLine) + " Env " + e.mTab);
        EXPECT_EQ(ShownEditors(e.mLine, {editors[1]}), std::vector<std::string>{editors[1]});
        for (int mode : {0, 2, 1})
        {
            SetItem(e.mMode, mode, kModes);
            EXPECT_EQ(ShownEditors(e.mLine, {editors[size_t(mode)]}), std::vector<std::string>{editors[size_t(mode)]})
                << "mode " << mode;
        }
    }

    // Clicks with the X server's pointer: a tab writes the envelope the line shows (its first item
    // shows none); a Stages tab is one edit of the mode and opens the stage editor; a mode change of
    // an envelope not shown waits until its tab is clicked; the mode tabs shown are the envelope's.
    const auto modeIsStages = [&](const std::string& inMode) {
        return UiSession::RunUntil(
            [&] { return mProduct.mPlugin->GetController()->getParamNormalized(Id(inMode)) == 0.0; }, 20s);
    };
    constexpr int kViews = 4;
    Click("Line 2 Env DCW");
    EXPECT_TRUE(UiSession::RunUntil([&] { return Item("Line2EnvelopeView", kViews) == 2; }, 20s));
    Click("Line 2 DCW Env Stages");
    EXPECT_TRUE(modeIsStages("Osc2_DCWEGMode"));
    EXPECT_EQ(ShownEditors(2, {"Line 2 DCW Stages"}), std::vector<std::string>{"Line 2 DCW Stages"});
    SetItem("Osc2_PitchEGMode", 1, kModes);
    Click("Line 2 Env Pitch");
    EXPECT_TRUE(UiSession::RunUntil([&] { return Item("Line2EnvelopeView", kViews) == 3; }, 20s));
    EXPECT_EQ(ShownEditors(2, {"Line 2 Pitch ADSR Zoom"}), std::vector<std::string>{"Line 2 Pitch ADSR Zoom"});
    const std::vector<std::string> modeTabs = {"Line 2 Amp Env Modes", "Line 2 DCW Env Modes", "Line 2 Pitch Env Modes"};
    EXPECT_EQ(Shown(modeTabs, {modeTabs[2]}), std::vector<std::string>{modeTabs[2]});
    Click("Line 2 Pitch Env Stages");
    EXPECT_TRUE(modeIsStages("Osc2_PitchEGMode"));
    EXPECT_EQ(ShownEditors(2, {"Line 2 Pitch Stages"}), std::vector<std::string>{"Line 2 Pitch Stages"});
    SetItem("Osc2_DCWEGMode", 2, kModes);
    UiSession::RunFor(200ms);
    EXPECT_EQ(ShownEditors(2, {"Line 2 Pitch Stages"}), std::vector<std::string>{"Line 2 Pitch Stages"});
    Click("Line 2 Env DCW");
    EXPECT_EQ(ShownEditors(2, {"Line 2 DCW Multi Zoom"}), std::vector<std::string>{"Line 2 DCW Multi Zoom"});
    EXPECT_EQ(Shown(modeTabs, {modeTabs[1]}), std::vector<std::string>{modeTabs[1]});
    // Line 1 kept its own choice: the pitch envelope clicked last, in the ADSR mode set last.
    EXPECT_EQ(ShownEditors(1, {"Line 1 Pitch ADSR Zoom"}), std::vector<std::string>{"Line 1 Pitch ADSR Zoom"});
    // The tabs as a musician sees them, the pointer off the panel.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(
        SettledPicture(Find("Line 2 Env Amp")->getScreenBounds().getUnion(Find("Line 2 Multi Panel")->getScreenBounds())),
        "product", "line-2-dcw-envelope-multi", {16, 0.01}));
}

TEST_F(PanelSwitchedViews, EachEnvelopeShowsItsVelocityChoiceWhichOneClickSetsAndTheEnginePlays)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    const struct
    {
        int mLine;
        std::string mTab, mParam;
    } envelopes[] = {
        {1, "Amp", "Osc1_AMPEGVelocity"},   {1, "DCW", "Osc1_DCWEGVelocity"},   {1, "Pitch", "Osc1_PitchEGVelocity"},
        {2, "Amp", "Osc2_AMPEGVelocity"},   {2, "DCW", "Osc2_DCWEGVelocity"},   {2, "Pitch", "Osc2_PitchEGVelocity"},
    };
    // The tab of an envelope clicked with the X server's pointer shows that envelope's velocity
    // choice beside its mode tabs, and no other of the line.
    for (const auto& e : envelopes)
    {
        const std::string line = "Line " + std::to_string(e.mLine) + " ";
        SCOPED_TRACE(line + e.mTab);
        auto* box = dynamic_cast<Corvane::JuceCorvaneLib::Combobox*>(Find(line + e.mTab + " Env Velocity"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetParamIdFromIdx(0), Id(e.mParam));
        Click(line + "Env " + e.mTab);
        std::vector<std::string> cells;
        for (const char* envelope : {"Amp", "DCW", "Pitch"})
            cells.push_back(line + envelope + " Env Velocity Cell");
        EXPECT_EQ(Shown(cells, {line + e.mTab + " Env Velocity Cell"}),
                  std::vector<std::string>{line + e.mTab + " Env Velocity Cell"});
    }

    // A soft key's held level, from the second 100 ms of the note (then every sound is stopped).
    constexpr int32_t kBlock = 256;
    const auto softLevel = [&] {
        mProduct.Play(2, kBlock, {{0, {0x90, 60, 40}}});
        mProduct.Play(18, kBlock);
        const std::vector<float> held = mProduct.Play(18, kBlock);
        mProduct.Play(40, kBlock, {{0, {0xB0, 123, 0}}});
        return Corvane::Test::Rms(held);
    };
    mProduct.Play(4, kBlock);
    const double before = softLevel();

    // Line 1's amplitude envelope shown, its velocity set to 15 in the choice's menu with the
    // pointer: one edit the host sees, one undo step, and the soft key plays quieter.
    Click("Line 1 Env Amp");
    auto& box = dynamic_cast<Corvane::JuceCorvaneLib::Combobox&>(*Find("Line 1 Amp Env Velocity"));
    const uint32_t velocity = Id("Osc1_AMPEGVelocity");
    std::this_thread::sleep_until(historyOpens);
    auto& undo = mProduct.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    mProduct.mPlugin->GetHostContext()->TakeEdits();
    Click("Line 1 Amp Env Velocity");
    ProductTest::ChooseMenuItemByText(box.GetMenuText(15));
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return mProduct.mPlugin->GetController()->getParamNormalized(velocity) == 1.0; }, 20s));
    std::vector<Corvane::Host::HostContext::Edit> edits;
    for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
        if (edit.id == velocity)
            edits.push_back(edit);
    ProductTest::ExpectOneGesture(edits, velocity, 1.0, 1);
    UiSession::RunFor(200ms);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    // The host passes the edit on to the engine.
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    ASSERT_TRUE(mProduct.mPlugin->Process({}, {{velocity, 0, edits[edits.size() - 2].value}}, outputs, kBlock));
    const double after = softLevel();
    EXPECT_LT(after, before * 0.8) << "after " << after << " before " << before;
}

TEST_F(PanelSwitchedViews, TheMultiTabShowsTheFunctionsPointsAndADraggedPointIsOneStepTheEnginePlays)
{
    constexpr int32_t kBlock = 256;
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    auto* editor = dynamic_cast<LoopableMultipointEnvelopEditor*>(Find("Line 1 Amp Multi Point"));
    ASSERT_NE(editor, nullptr);
    const auto param = [&](const std::string& inName) {
        return editor->GetParameterController(int32_t(Id("Osc1_Function3_" + inName)));
    };
    // A sound's multi-point amplitude envelope: an attack to full level, a decay to the held
    // sustain point, a release; straight segments.
    const std::pair<const char*, float> shape[] = {
        {"LastActivePointIndex", 3.0f / 15.0f}, {"PointX0", 0.0f}, {"PointY0", 0.0f},   {"PointX1", 0.05f},
        {"PointY1", 1.0f},  {"PointX2", 0.3f},  {"PointY2", 0.6f}, {"PointX3", 0.45f}, {"PointY3", 0.0f},
        {"Tension0", 0.5f}, {"Tension1", 0.5f}, {"Tension2", 0.5f}, {"SustainPoint", 2.0f / 15.0f}};
    for (const auto& [name, value] : shape)
        param(name)->SetValue(true, value);

    // The Multi tab clicked with the X server's pointer: one edit of the mode the host sees, and the
    // function's editor in place of the ADSR editor, its four points and the sustain mark on point 2.
    const uint32_t mode = Id("Osc1_AMPEGMode");
    mProduct.mPlugin->GetHostContext()->TakeEdits();
    Click("Line 1 Amp Env Multi");
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return mProduct.mPlugin->GetController()->getParamNormalized(mode) == 1.0; }, 20s));
    std::vector<Corvane::Host::HostContext::Edit> edits;
    for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
        if (edit.id == mode)
            edits.push_back(edit);
    ProductTest::ExpectOneGesture(edits, mode, 1.0, 1);
    EXPECT_EQ(ShownEditors(1, {"Line 1 Amp Multi Zoom"}), std::vector<std::string>{"Line 1 Amp Multi Zoom"});
    ASSERT_EQ(editor->GetActiveCount(), 4);
    // The envelope ends at 45 % of the function's range: the editor is widened so that it fills
    // the box, its release point near the right edge.
    juce::Component* box = Find("Line 1 Amp Multi Zoom");
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor->getWidth() > box->getWidth() * 2; }, 20s))
        << editor->getWidth();
    EXPECT_GT(editor->GetPoint(3).getRight(), box->getWidth() * 85 / 100);
    EXPECT_LT(editor->GetPoint(3).getBounds().getCentreX(), box->getWidth());
    EXPECT_EQ(editor->getX(), 0);
    EXPECT_EQ(editor->GetLoopEnd(), 2);
    EXPECT_TRUE(editor->GetPoint(2).mSustainMark);

    // The envelope as a musician sees it, the pointer off the panel.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    const juce::Rectangle<int> area = box->getScreenBounds().getUnion(Find("Line 1 Env Amp")->getScreenBounds());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(area), "product", "editor-envelope-multi", {16, 0.01}));

    // The engine plays the envelope: a note's first 100 ms rise through the attack (then every
    // sound is stopped).
    const auto earlyLevel = [&](uint8_t inKey) {
        mProduct.Play(2, kBlock, {{0, {0x90, inKey, 100}}});
        const std::vector<float> early = mProduct.Play(18, kBlock);
        mProduct.Play(40, kBlock, {{0, {0xB0, 123, 0}}});
        return Corvane::Test::Rms(early);
    };
    mProduct.Play(4, kBlock);
    const double shortAttack = earlyLevel(60);

    // The attack's point dragged 60 px to the right by the X server's pointer: one undo step, the
    // point's x written, a slower rise.
    std::this_thread::sleep_until(historyOpens);
    auto& undo = mProduct.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    const float attackX = param("PointX1")->GetValue();
    const juce::Point<int> from = editor->GetPoint(1).getScreenBounds().getCentre();
    Drag(from, from + juce::Point<int>(60, 0));
    ASSERT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > stepsBefore; }, 20s));
    UiSession::RunFor(200ms);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    const float draggedX = param("PointX1")->GetValue();
    EXPECT_NEAR(draggedX, attackX + 60.0f / float(editor->getWidth()), 0.02f);
    EXPECT_NEAR(param("PointY1")->GetValue(), 1.0f, 1e-6);
    const double slowAttack = earlyLevel(62);
    EXPECT_LT(slowAttack, shortAttack * 0.5) << "slow " << slowAttack << " short " << shortAttack;

    // Undo puts the point back.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(param("PointX1")->GetValue(), attackX, 1e-6);
    EXPECT_TRUE(UiSession::RunUntil([&] { return editor->GetPoint(1).getScreenBounds().getCentre() == from; }, 5s));
}

TEST_F(PanelSwitchedViews, ALinesMultiPointEnvelopesShareOneTimeScaleFittedToTheOneShown)
{
    constexpr int kModes = 3;
    auto* amp = dynamic_cast<LoopableMultipointEnvelopEditor*>(Find("Line 2 Amp Multi Point"));
    auto* dcw = dynamic_cast<LoopableMultipointEnvelopEditor*>(Find("Line 2 DCW Multi Point"));
    ASSERT_TRUE(amp != nullptr && dcw != nullptr);
    // Two short envelopes of four points: the amplitude's ends at 20 % of the range, the DCW's at 12 %.
    const auto shape = [&](LoopableMultipointEnvelopEditor& ioEditor, const std::string& inFunction, float inEnd) {
        const std::pair<const char*, float> points[] = {
            {"LastActivePointIndex", 3.0f / 15.0f}, {"PointX0", 0.0f}, {"PointY0", 0.0f}, {"PointX1", inEnd * 0.1f},
            {"PointY1", 1.0f}, {"PointX2", inEnd * 0.6f}, {"PointY2", 0.5f}, {"PointX3", inEnd}, {"PointY3", 0.0f}};
        for (const auto& [name, value] : points)
            ioEditor.GetParameterController(int32_t(Id(inFunction + name)))->SetValue(true, value);
    };
    shape(*amp, "Osc2_Function3_", 0.2f);
    shape(*dcw, "Osc2_Function2_", 0.12f);
    SetItem("Osc2_DCWEGMode", 2, kModes);
    SetItem("Osc2_AMPEGMode", 2, kModes);

    // The amplitude envelope shown: its editor widened until its release point is near the box's
    // right edge; the DCW editor, hidden, on the same scale.
    juce::Component* box = Find("Line 2 Amp Multi Zoom");
    ASSERT_TRUE(UiSession::RunUntil([&] { return amp->getWidth() > box->getWidth() * 3; }, 20s)) << amp->getWidth();
    EXPECT_EQ(dcw->getWidth(), amp->getWidth());
    EXPECT_NEAR(Find("Line 2 Amp Multi Ruler")->getWidth(), amp->getWidth(), 1);
    EXPECT_GT(amp->GetPoint(3).getRight(), box->getWidth() * 85 / 100);
    EXPECT_LT(amp->GetPoint(3).getBounds().getCentreX(), box->getWidth());

    // The envelope as a musician sees it, the pointer off the panel.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    const juce::Rectangle<int> area =
        Find("Line 2 Env Amp")->getScreenBounds().getUnion(Find("Line 2 Multi Panel")->getScreenBounds());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(area), "product", "editor-envelopes-auto-zoom", {16, 0.01}));

    // The release point dragged halfway in by the X server's pointer: on release the scale closes in,
    // the shortened envelope fills the box again.
    const int widthBefore = amp->getWidth();
    const float endBefore = amp->GetParameterController(int32_t(Id("Osc2_Function3_PointX3")))->GetValue();
    const juce::Point<int> from = amp->GetPoint(3).getScreenBounds().getCentre();
    Drag(from, from - juce::Point<int>(from.x - amp->GetPoint(2).getScreenBounds().getCentreX(), 0) / 2);
    ASSERT_TRUE(UiSession::RunUntil([&] { return amp->getWidth() > widthBefore; }, 20s)) << amp->getWidth();
    EXPECT_LT(amp->GetParameterController(int32_t(Id("Osc2_Function3_PointX3")))->GetValue(), endBefore);
    EXPECT_GT(amp->GetPoint(3).getRight(), box->getWidth() * 85 / 100);
    EXPECT_LT(amp->GetPoint(3).getBounds().getCentreX(), box->getWidth());

    // The DCW tab clicked: the shorter DCW envelope, shown, fills the box on a wider scale.
    const int widthShortened = amp->getWidth();
    Click("Line 2 Env DCW");
    ASSERT_TRUE(UiSession::RunUntil([&] { return dcw->isShowing() && dcw->getWidth() > widthShortened; }, 20s))
        << dcw->getWidth();
    EXPECT_GT(dcw->GetPoint(3).getRight(), box->getWidth() * 85 / 100);
    EXPECT_LT(dcw->GetPoint(3).getBounds().getCentreX(), box->getWidth());
    // And back to the amplitude envelope: its own scale again.
    Click("Line 2 Env Amp");
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return amp->isShowing() && std::abs(amp->getWidth() - widthShortened) <= 1; }, 20s))
        << amp->getWidth();
}

TEST_F(PanelSwitchedViews, ALinesADSREnvelopesAreWidenedUntilTheLongestFillsItsBox)
{
    auto* amp = dynamic_cast<ADSREnvelope*>(Find("Line 1 Amp Envelope"));
    auto* dcw = dynamic_cast<ADSREnvelope*>(Find("Line 1 DCW Envelope"));
    ASSERT_TRUE(amp != nullptr && dcw != nullptr);
    // The default sound's amplitude envelope (5 ms attack, 0.6 s decay, 0.35 s release) ends in
    // the first seventh of its editor's range: the panel opens with the editors widened until its
    // release point ends near the box's right edge; the DCW envelope, not shown, takes the same
    // scale.
    juce::Component* box = Find("Line 1 Amp ADSR Zoom");
    ASSERT_TRUE(UiSession::RunUntil([&] { return amp->getWidth() > box->getWidth() * 4; }, 20s)) << amp->getWidth();
    EXPECT_GT(amp->GetPoint(4).getRight(), box->getWidth() * 95 / 100);
    EXPECT_LE(amp->GetPoint(4).getRight(), box->getWidth() + 1);
    EXPECT_EQ(amp->getX(), 0);
    EXPECT_EQ(dcw->getWidth(), amp->getWidth());

    // The envelopes as a musician sees them, the pointer off the panel.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    const juce::Rectangle<int> area =
        Find("Line 1 Env Amp")->getScreenBounds().getUnion(Find("Line 1 ADSR Panel")->getScreenBounds());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(area), "product", "editor-envelopes-adsr-zoom", {16, 0.01}));

    // The time axis beneath shows the part of the editor its box shows, in seconds: the release
    // point ends the 0.955 s of the default sound's envelope (each of its four stages placed to
    // the whole pixel).
    auto* ruler = dynamic_cast<Corvane::JuceCorvaneLib::TimeRuler*>(Find("Line 1 Amp ADSR Ruler"));
    ASSERT_NE(ruler, nullptr);
    const auto sameWindow = [&] { return std::abs(ruler->getWidth() - amp->getWidth()) <= 1 && ruler->getX() == amp->getX(); };
    EXPECT_TRUE(sameWindow()) << ruler->getWidth() << " " << amp->getWidth();
    EXPECT_NEAR(double(amp->GetPoint(4).GetCentre().x) / ruler->getWidth() * ruler->GetMaxTime(), 0.955,
                4.0 * ruler->GetMaxTime() / ruler->getWidth());
    // A drag down on the axis with the X server's pointer zooms the editor in with it, a drag
    // sideways scrolls both, a double click fits the line's envelopes again.
    const int fitted = amp->getWidth();
    const juce::Point<int> onAxis = ruler->getParentComponent()->getScreenBounds().getCentre();
    Drag(onAxis, onAxis + juce::Point<int>(0, 60));
    ASSERT_TRUE(UiSession::RunUntil([&] { return amp->getWidth() > fitted * 3 / 2 && sameWindow(); }, 20s))
        << amp->getWidth() << " " << ruler->getWidth();
    Drag(onAxis, onAxis - juce::Point<int>(120, 0));
    ASSERT_TRUE(UiSession::RunUntil([&] { return amp->getX() < -100 && sameWindow(); }, 20s)) << amp->getX();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(onAxis.x), std::to_string(onAxis.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
    // (The fit from another scale settles within a pixel of the box's edge, not of the first fit.)
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return std::abs(amp->getWidth() - fitted) < fitted / 100 && amp->getX() == 0 && sameWindow(); }, 20s))
        << amp->getWidth() << " " << amp->getX();
    EXPECT_GT(amp->GetPoint(4).getRight(), box->getWidth() * 95 / 100);
    EXPECT_LE(amp->GetPoint(4).getRight(), box->getWidth() + 1);
    // The envelope's rate multiplier at 2 plays its stages twice as fast: its axes, of both the
    // ADSR and the multi-point editor, end at 60 s; the DCW envelope's stay at 120 s.
    const auto maxTime = [&](const char* inRuler) {
        return dynamic_cast<Corvane::JuceCorvaneLib::TimeRuler*>(Find(inRuler))->GetMaxTime();
    };
    EXPECT_FLOAT_EQ(maxTime("Line 1 Amp Multi Ruler"), 120.0f);
    ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id("Osc1_AMPEGRateMult"), 1.9 / 9.9),
              Steinberg::kResultOk);
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(ruler->GetMaxTime() - 60.0f) < 0.01f; }, 20s))
        << ruler->GetMaxTime();
    EXPECT_NEAR(maxTime("Line 1 Amp Multi Ruler"), 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(maxTime("Line 1 DCW ADSR Ruler"), 120.0f);
    ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id("Osc1_AMPEGRateMult"), 0.9 / 9.9),
              Steinberg::kResultOk);
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(ruler->GetMaxTime() - 120.0f) < 0.01f; }, 20s));

    // The release point dragged halfway back to the sustain point by the X server's pointer (taken
    // by its upper half: at level 0 its centre lies on the box's lower edge): a shorter release,
    // and on letting go the scale closes in until the envelope fills the box again.
    const int widthBefore = amp->getWidth();
    const uint32_t release = Id("Osc1_AMPEGADSRRelease");
    const double releaseBefore = mProduct.mPlugin->GetController()->getParamNormalized(release);
    const juce::Point<int> from = amp->GetPoint(4).getScreenBounds().getCentre() - juce::Point<int>(0, 3);
    Drag(from, from - juce::Point<int>(from.x - amp->GetPoint(3).getScreenBounds().getCentreX(), 0) / 2);
    ASSERT_TRUE(UiSession::RunUntil([&] { return amp->getWidth() > widthBefore; }, 20s)) << amp->getWidth();
    EXPECT_LT(mProduct.mPlugin->GetController()->getParamNormalized(release), releaseBefore);
    EXPECT_GT(amp->GetPoint(4).getRight(), box->getWidth() * 95 / 100);
    EXPECT_LE(amp->GetPoint(4).getRight(), box->getWidth() + 1);
    EXPECT_EQ(dcw->getWidth(), amp->getWidth());

    // A factory preset of long stages loaded through the preset manager, as the preset bar loads
    // it: once it has loaded, the scale widens out until its envelope fills the box.
    const int widthShortened = amp->getWidth();
    Corvane::JuceCorvaneLib::PresetManager& manager = *mProduct.mController->GetPresetManager();
    Corvane::JuceCorvaneLib::PresetToLoadInfo request;
    request.mPath = ProductTest::FactoryPresetPath("Bell Tower");
    request.mAsync = 1;
    manager.RequestLoad(request);
    std::vector<float> left(256), right(256);
    float* outputs[] = {left.data(), right.data()};
    ASSERT_TRUE(UiSession::RunUntil(
        [&] {
            mProduct.mPlugin->Process({}, {}, outputs, 256);
            mProduct.RunMessageTimers();
            return manager.GetCurrentPreset().mId.mName == "Bell Tower" && !manager.IsRequestInProgress() &&
                   amp->getWidth() < widthShortened;
        },
        20s))
        << amp->getWidth();
    EXPECT_GT(amp->GetPoint(4).getRight(), box->getWidth() * 95 / 100);
    EXPECT_LE(amp->GetPoint(4).getRight(), box->getWidth() + 1);
    EXPECT_EQ(dcw->getWidth(), amp->getWidth());
}

TEST_F(PanelSwitchedViews, ALinesEightStageEnvelopeLiesOnItsTimeAxis)
{
    namespace Times = Corvane::Lumo::StageEnvelopeTimes;
    // Line 1's amplitude envelope in its eight-stage mode, set by the host: 0 -> 99 -> 50 -> 70 -> 0
    // at rates 40, 45, 50 and 35, some 4 s in all, where the editor spans 832 s.
    const auto set = [&](const std::string& inName, double inValue) {
        ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id(inName), inValue), Steinberg::kResultOk);
    };
    const auto setting = [&](const std::string& inName) {
        return std::min(int(std::floor(mProduct.mPlugin->GetController()->getParamNormalized(Id(inName)) * 100.0)), 99);
    };
    std::vector<int> rates = {0, 40, 45, 50, 35}, levels = {0, 99, 50, 70, 0};
    SetItem("Osc1_AMPEGMode", 0, 3);
    Click("Line 1 Env Amp");
    auto* editor = dynamic_cast<Corvane::Lumo::LumoMultiSegmentEnvelope*>(Find("Line 1 Amp Stages"));
    auto* ruler = dynamic_cast<Corvane::JuceCorvaneLib::TimeRuler*>(Find("Line 1 Amp Stages Ruler"));
    juce::Component* box = Find("Line 1 Amp Stages Zoom");
    ASSERT_TRUE(editor != nullptr && ruler != nullptr && box != nullptr);
    EXPECT_EQ(ShownEditors(1, {"Line 1 Amp Stages"}), std::vector<std::string>{"Line 1 Amp Stages"});

    // The default sound's eight stages are silent (every level 0): they take no time, and their
    // points lie on one another at 0 s. A drag up from the pile with the X server's pointer takes
    // the first stage's point (not the end point beneath it, which only moves across).
    ASSERT_EQ(editor->GetActiveCount(), 3);
    EXPECT_EQ(editor->GetPoint(1).GetCentre().x, editor->GetPoint(2).GetCentre().x);
    const juce::Point<int> pile = editor->GetPoint(1).getScreenBounds().getCentre() - juce::Point<int>(0, 2);
    Drag(pile, pile - juce::Point<int>(0, 40));
    ASSERT_TRUE(UiSession::RunUntil([&] { return setting("Osc1_MSEGAMPStage1_Level") > 20; }, 20s))
        << setting("Osc1_MSEGAMPStage1_Level");
    EXPECT_GT(editor->GetPoint(2).GetCentre().x, editor->GetPoint(1).GetCentre().x);

    set("Osc1_AMPEGEndStage", 2 / 6.0);
    for (int k = 1; k <= 4; ++k)
    {
        set("Osc1_MSEGAMPStage" + std::to_string(k) + "_Rate", rates[size_t(k)] / 99.0);
        if (k < 4)
            set("Osc1_MSEGAMPStage" + std::to_string(k) + "_Level", levels[size_t(k)] / 99.0);
    }
    const auto seconds = [&](int inIndex) {
        double ms = 0.0;
        for (int i = 1; i <= inIndex; ++i)
            ms += Times::StageMs(Times::Kind::kLevel, rates[size_t(i)], levels[size_t(i - 1)], levels[size_t(i)]);
        return ms * 0.001;
    };
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor->GetActiveCount() == 5; }, 20s));
    // The host's values keep the scale; a double click on the axis fits the envelope again.
    const juce::Point<int> axis = ruler->getParentComponent()->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(axis.x), std::to_string(axis.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));

    // Fitted: the end point near the box's right edge; the axis shows the editor's window and
    // ends at the editor's span; each point sits at its stages' time on the axis.
    const auto fitted = [&] {
        return editor->GetPoint(4).getRight() > box->getWidth() * 95 / 100 &&
               editor->GetPoint(4).getRight() <= box->getWidth() + 1 && std::abs(ruler->getWidth() - editor->getWidth()) <= 1 &&
               ruler->getX() == editor->getX();
    };
    ASSERT_TRUE(UiSession::RunUntil(fitted, 20s)) << editor->getWidth() << " " << editor->GetPoint(4).getRight();
    EXPECT_NEAR(ruler->GetMaxTime(), editor->SpanSeconds(), 0.01);
    const auto onAxis = [&](int inIndex) {
        return double(editor->GetPoint(inIndex).GetCentre().x) / ruler->getWidth() * ruler->GetMaxTime();
    };
    const double secondsPerPixel = ruler->GetMaxTime() / ruler->getWidth();
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(onAxis(i), seconds(i), (0.5 * i + 1.0) * secondsPerPixel) << i;

    // Point 2 dragged 30 px right with the X server's pointer: a slower rate ends its stage near
    // where it was let go (a rate's step apart); the other stages keep their rates; let go, the
    // longer envelope is fitted again.
    const juce::Point<int> from = editor->GetPoint(2).getScreenBounds().getCentre();
    const juce::Point<int> to = from + juce::Point<int>(30, 0);
    const double aimed = onAxis(2) + 30 * secondsPerPixel;
    Drag(from, to);
    ASSERT_TRUE(UiSession::RunUntil([&] { return setting("Osc1_MSEGAMPStage2_Rate") < 45; }, 20s));
    rates[2] = setting("Osc1_MSEGAMPStage2_Rate");
    EXPECT_NEAR(seconds(2), aimed, seconds(2) * 0.1);
    for (int k : {1, 3, 4})
        EXPECT_EQ(setting("Osc1_MSEGAMPStage" + std::to_string(k) + "_Rate"), rates[size_t(k)]) << k;
    EXPECT_EQ(setting("Osc1_MSEGAMPStage2_Level"), 50);
    ASSERT_TRUE(UiSession::RunUntil(fitted, 20s)) << editor->getWidth() << " " << editor->GetPoint(4).getRight();
    const double perPixel = ruler->GetMaxTime() / ruler->getWidth();
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(onAxis(i), seconds(i), (0.5 * i + 1.0) * perPixel) << i;

    // The pitch envelope's stages run on the pitch tables: its editor spans eight full swings at
    // the slowest pitch rate, as does its axis.
    auto* pitch = dynamic_cast<Corvane::Lumo::LumoMultiSegmentEnvelope*>(Find("Line 1 Pitch Stages"));
    auto* pitchRuler = dynamic_cast<Corvane::JuceCorvaneLib::TimeRuler*>(Find("Line 1 Pitch Stages Ruler"));
    ASSERT_TRUE(pitch != nullptr && pitchRuler != nullptr);
    EXPECT_NEAR(pitch->SpanSeconds(), Times::LongestEnvelopeMs(Times::Kind::kPitch) * 0.001, 1e-9);
    EXPECT_NEAR(pitchRuler->GetMaxTime(), pitch->SpanSeconds(), 0.01);
    EXPECT_NEAR(editor->SpanSeconds(), Times::LongestEnvelopeMs(Times::Kind::kLevel) * 0.001, 1e-9);
    // The envelope's rate multiplier at 2 halves its times: the axis ends at half the span.
    set("Osc1_AMPEGRateMult", 1.9 / 9.9);
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(ruler->GetMaxTime() - editor->SpanSeconds() / 2) < 0.01; }, 20s))
        << ruler->GetMaxTime();
    set("Osc1_AMPEGRateMult", 0.9 / 9.9);
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(ruler->GetMaxTime() - editor->SpanSeconds()) < 0.01; }, 20s));

    // The envelope as a musician sees it, the pointer off the panel.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    const juce::Rectangle<int> area =
        Find("Line 1 Env Amp")->getScreenBounds().getUnion(Find("Line 1 Stages Panel")->getScreenBounds());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(area), "product", "editor-envelope-stages", {16, 0.01}));
}

TEST_F(PanelSwitchedViews, TheMatrixSourceTabsSwitchTheGridToTheirRoutesAndTheWheelReachesTheLastRows)
{
    const auto value = [&](const std::string& inName) {
        return mProduct.mPlugin->GetController()->getParamNormalized(Id(inName));
    };
    Click("Modulation Matrix Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("Modulation Matrix")->isVisible(); }, 20s));
    const std::vector<std::string> pages = {"Matrix Play Page", "Matrix LFO Page",  "Matrix Macro Page",
                                            "Matrix Voice Page", "Matrix Comb Page", "Matrix EG 1 Page",
                                            "Matrix EG 2 Page"};
    EXPECT_EQ(Shown(pages, {pages[0]}), std::vector<std::string>{pages[0]});
    Click("Matrix EG 2 Tab");
    EXPECT_EQ(Shown(pages, {pages[6]}), std::vector<std::string>{pages[6]});

    // The last row lies below the list's view: wheel steps with the pointer over a knob of the grid
    // scroll the list (the knobs leave the wheel to it) until the row shows whole.
    juce::Component* list = Find("Matrix List");
    juce::Component* knob = Find("Matrix Cell 3 FX 4 Mod B");
    ASSERT_TRUE(list != nullptr && knob != nullptr);
    const auto inView = [&] { return list->getScreenBounds().contains(knob->getScreenBounds()); };
    EXPECT_FALSE(inView());
    const juce::Point<int> over = Find("Matrix Cell 2 Line 1 DCW")->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(over.x), std::to_string(over.y)}));
    for (int step = 0; step < 400 && !inView(); ++step)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "5"}));
        UiSession::RunFor(20ms);
    }
    ASSERT_TRUE(inView());
    EXPECT_DOUBLE_EQ(value("Modulations_ControlDst6_AudioSrc4_Amount"), 0.5) << "the wheel turned a knob";

    // A drag upwards on the knob turns the third source of the page, line 2's amp envelope, into
    // the last destination; the same cell's route of the first page stays.
    const std::string route = "Modulations_ControlDst33_AudioSrc6_Amount";
    const std::string firstPage = "Modulations_ControlDst33_ControlSrc7_Amount";
    ASSERT_DOUBLE_EQ(value(route), 0.5);
    const juce::Point<int> at = knob->getScreenBounds().getCentre();
    Drag(at, at - juce::Point<int>(0, 80));
    EXPECT_TRUE(UiSession::RunUntil([&] { return value(route) > 0.6; }, 20s)) << value(route);
    EXPECT_DOUBLE_EQ(value(firstPage), 0.5);

    // Another page's tab gives the cell its own route.
    Click("Matrix Play Tab");
    EXPECT_EQ(Shown(pages, {pages[0]}), std::vector<std::string>{pages[0]});
    Drag(at, at + juce::Point<int>(0, 80));
    EXPECT_TRUE(UiSession::RunUntil([&] { return value(firstPage) < 0.4; }, 20s)) << value(firstPage);
    EXPECT_GT(value(route), 0.6);

    // The list never takes the keyboard from the panel: after the clicks and drags on it the arrow
    // keys still reach the root's own signal.
    std::vector<int> arrows;
    boost::any_cast<Corvane::JuceCorvaneLib::DeclarativeUI::Signal<void(int)>*>(
        mRoot.FindSignal("UpOrDownArrowKeyPressed")->value)
        ->connect([&](int inUp) { arrows.push_back(inUp); });
    Corvane::Test::PressKey(mRoot, juce::KeyPress(juce::KeyPress::upKey));
    EXPECT_EQ(arrows, std::vector<int>{1});
}

TEST_F(PanelSwitchedViews, TheSwitchesInTheSectionTitlesTakeAClick)
{
    // Line 2 on beside line 1, and the arpeggiator on, each with one click of the X server's
    // pointer on the switch in its section's title.
    const double lines = mProduct.mPlugin->GetController()->getParamNormalized(Id("LineMode"));
    Click("Line 2 On");
    UiSession::RunUntil(
        [&] { return mProduct.mPlugin->GetController()->getParamNormalized(Id("LineMode")) != lines; }, 10s);
    EXPECT_NE(mProduct.mPlugin->GetController()->getParamNormalized(Id("LineMode")), lines);
    Click("Arp On");
    UiSession::RunUntil(
        [&] { return mProduct.mPlugin->GetController()->getParamNormalized(Id("ArpSeq_ArpSeqMode")) > 0.5; }, 10s);
    EXPECT_GT(mProduct.mPlugin->GetController()->getParamNormalized(Id("ArpSeq_ArpSeqMode")), 0.5);
}

// A line switched off is drawn dimmed, its title and controls, while its switches stay as they
// are; switched on with a click it is drawn as the line that sounds. Line 2 playing a copy of
// line 1 has its own controls dimmed.
TEST_F(PanelSwitchedViews, ALineSwitchedOffLooksOff)
{
    // How far the section's content stands out from its background, on average (its header's
    // switches left out; the background read in its empty left margin).
    const auto ink = [&](const std::string& inLine) {
        const juce::Rectangle<int> area = Find(inLine)->getScreenBounds().withTrimmedTop(36);
        const juce::Image shot = SettledPicture(area);
        const juce::Image::BitmapData pixels(shot, juce::Image::BitmapData::readOnly);
        const float background = pixels.getPixelColour(6, 20).getPerceivedBrightness();
        double sum = 0.0;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                sum += std::abs(pixels.getPixelColour(x, y).getPerceivedBrightness() - background);
        return sum / double(pixels.width * pixels.height);
    };
    const auto alpha = [&](const std::string& inTitle) { return Find(inTitle)->getAlpha(); };
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    // Init plays line 1 alone.
    EXPECT_EQ(alpha("Line 1 Content"), 1.0f);
    EXPECT_LT(alpha("Line 2 Content"), 0.5f);
    EXPECT_LT(alpha("Line 2 Title"), 0.5f);
    EXPECT_EQ(alpha("Line 2 On"), 1.0f);
    const double off = ink("Line 2");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Line 2")->getScreenBounds()), "product",
                                              "line-2-off", {16, 0.01}));
    Click("Line 2 On");
    ASSERT_TRUE(UiSession::RunUntil([&] { return alpha("Line 2 Content") == 1.0f; }, 10s));
    EXPECT_EQ(alpha("Line 2 Title"), 1.0f);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    const double on = ink("Line 2");
    EXPECT_GT(on, off * 2.0) << off << " " << on;
    // Line 1 switched off in turn (line 2 sounds alone).
    Click("Line 1 On");
    ASSERT_TRUE(UiSession::RunUntil([&] { return alpha("Line 1 Content") < 0.5f; }, 10s));
    EXPECT_EQ(alpha("Line 2 Content"), 1.0f);
    // A copy of line 1 in line 2's place: line 2's own controls do not sound.
    Click("Line 1 On");
    ASSERT_TRUE(UiSession::RunUntil([&] { return alpha("Line 1 Content") == 1.0f; }, 10s));
    Click("Line 2 Copies Line 1");
    ASSERT_TRUE(UiSession::RunUntil([&] { return alpha("Line 2 Content") < 0.5f; }, 10s));
    EXPECT_EQ(alpha("Line 2 Title"), 1.0f);
}

TEST_F(PanelSwitchedViews, TheMatrixRowsOfTheEffectsNameWhatTheirSlotsEffectModulates)
{
    const auto caption = [&](const std::string& inTitle) {
        auto* component = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent*>(Find(inTitle));
        return component != nullptr ? component->GetText() : std::string("(missing)");
    };
    // Slot, the effect the host sets (an item of ten) and the names of the slot's two rows.
    const struct
    {
        int mSlot, mType;
        std::string mModulated, mMix;
    } cases[] = {
        {1, 1, "FX1 Reverb Decay", "FX1 Reverb Dry/Wet"},
        {2, 2, "FX2 Delay Time", "FX2 Delay Dry/Wet"},
        {3, 9, "FX3 BitCrusher Depth", "FX3 BitCrusher Dry/Wet"},
        {4, 8, "FX4 Compressor Release", "FX4 Compressor Dry/Wet"},
        {1, 0, "FX1 Mod Param", "FX1 Dry/Wet"},
    };
    for (const auto& row : cases)
    {
        const std::string slot = std::to_string(row.mSlot);
        SCOPED_TRACE("FX " + slot + ", type " + std::to_string(row.mType));
        SetItem("FX" + slot + "_ModuleType", row.mType, 10);
        const std::string rows = "Matrix FX " + slot + " Mod ";
        // The engine gives the first of a slot's two routes to the effect's mix, the second to its
        // modulated parameter.
        EXPECT_TRUE(UiSession::RunUntil([&] { return caption(rows + "B Caption") == row.mModulated; }, 20s))
            << caption(rows + "B Caption");
        EXPECT_EQ(caption(rows + "A Caption"), row.mMix);
        // The effects section names the slot's modulated parameter too.
        EXPECT_EQ(caption("FX " + slot + " Target"), row.mModulated);
    }

    // The rows as the grid shows them, scrolled down to its last rows.
    Click("Modulation Matrix Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("Modulation Matrix")->isVisible(); }, 20s));
    juce::Component* list = Find("Matrix List");
    juce::Component* last = Find("Matrix FX 4 Mod B Caption");
    const juce::Point<int> over = Find("Matrix Cell 2 Line 1 DCW")->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(over.x), std::to_string(over.y)}));
    for (int step = 0; step < 400 && !list->getScreenBounds().contains(last->getScreenBounds()); ++step)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "5"}));
        UiSession::RunFor(20ms);
    }
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1250", "850"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(list->getScreenBounds()), "product",
                                              "matrix-effect-rows", {16, 0.01}));
}
