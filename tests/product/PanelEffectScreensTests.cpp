// The effect screens of the product's panel as the bundle ships it, on a private X server with the
// X server's pointer: a type chosen from a slot's list shows the page of that effect with its
// screen, bound to the slot's parameters; a drag across the filter's screen is one undo step of its
// cutoff that the engine plays (a note above the new cutoff sounds quieter), and undo gives the
// cutoff back; a drag up the flanger's or the chorus's screen raises its feedback as one undo step;
// a drag up the delay's screen raises its feedback as one undo step, and its echoes last longer; a
// drag across the bit crusher's screen moves its rate as one undo step the engine plays (a note's
// harmonics change); a drag
// across the phaser's screen moves its notches as one undo step the engine plays.

#include "BoundElements.h"
#include "GestureChecks.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/DistortionScreen.h"
#include "jucecorvanelib/src/widgets/ReverbScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/CombFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/LoFiFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/PhaserFilterScreen.h"
#include "lumo/src/controller/gui/CompressorScreen.h"
#include "lumo/src/controller/gui/DelayScreen.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

using Corvane::Test::UiSession;
using namespace std::chrono_literals;
namespace JCL = Corvane::JuceCorvaneLib;

namespace
{

class PanelEffectScreens : public ProductTest::PanelInProcess
{
protected:
    double Value(const std::string& inName)
    {
        return mProduct.mPlugin->GetController()->getParamNormalized(Id(inName));
    }
    // The slot's type list opened with the X server's pointer and the entry of the type clicked.
    void ChooseType(int inSlot, int inType)
    {
        const std::string name = "FX " + std::to_string(inSlot) + " Type";
        auto* list = dynamic_cast<JCL::Combobox*>(Find(name));
        ASSERT_NE(list, nullptr);
        const std::vector<juce::Component*> ours = {&mRoot};
        const auto menuWindow = [&]() -> juce::Component* {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (juce::Component* c = desktop.getComponent(i); c != &mRoot && c->isShowing())
                    return c;
            return nullptr;
        };
        Click(name);
        ASSERT_TRUE(UiSession::RunUntil([&] { return menuWindow() != nullptr; }, 20s));
        UiSession::RunFor(300ms);
        juce::Component* menu = menuWindow();
        ASSERT_GT(menu->getNumChildComponents(), inType + 1);
        const juce::Point<int> item = menu->getChildComponent(inType + 1)->getScreenBounds().getCentre();
        // The menu notices the pointer on its own timer: a click before it did leaves it open.
        for (int attempt = 0; attempt < 5 && list->IsMenuOpen(); ++attempt)
        {
            ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(item.x + attempt), std::to_string(item.y)}));
            UiSession::RunFor(300ms);
            ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
            UiSession::RunUntil([&] { return !list->IsMenuOpen(); }, 2s);
        }
        ASSERT_FALSE(list->IsMenuOpen());
        const std::string type = "FX" + std::to_string(inSlot) + "_ModuleType";
        EXPECT_TRUE(UiSession::RunUntil([&] { return std::abs(Value(type) - inType / 9.0) < 1e-6; }, 20s)) << Value(type);
    }
    // A drag with the X server's pointer that is one undo step, the parameter's edits one gesture
    // for the host; the parameter's value after it.
    double DragAsOneStep(const std::string& inParam, juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        auto& undo = mProduct.mController->GetUndoSystem();
        const int stepsBefore = undo.GetTransactionCount();
        mProduct.mPlugin->GetHostContext()->TakeEdits();
        Drag(inFrom, inTo);
        EXPECT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > stepsBefore; }, 20s));
        UiSession::RunFor(200ms);
        EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
        const double after = Value(inParam);
        const uint32_t id = Id(inParam);
        std::vector<Corvane::Host::HostContext::Edit> edits;
        for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
            if (edit.id == id)
                edits.push_back(edit);
        ProductTest::ExpectOneGesture(edits, id, after);
        return after;
    }
    double HeldNoteLevel(uint8_t inKey) { return Corvane::Test::Rms(HeldNote(inKey)); }
    // The level of the first 24 harmonics of middle C in a note, in dB (phases left out: a note
    // never starts twice in the same phase).
    static std::vector<double> Harmonics(const std::vector<float>& inNote)
    {
        std::vector<double> levels;
        const double fundamental = 440.0 * std::pow(2.0, (60 - 69) / 12.0);
        for (int harmonic = 1; harmonic <= 24; ++harmonic)
        {
            const double w = 2.0 * juce::MathConstants<double>::pi * fundamental * harmonic / 48000.0;
            double re = 0.0, im = 0.0;
            for (size_t i = 0; i < inNote.size(); ++i)
            {
                re += inNote[i] * std::cos(w * double(i));
                im -= inNote[i] * std::sin(w * double(i));
            }
            levels.push_back(10.0 * std::log10(re * re + im * im + 1e-12));
        }
        return levels;
    }
    // How far two notes' harmonics lie apart on average, over those within 30 dB of the first
    // note's loudest (the others are mostly noise).
    static double HarmonicsApart(const std::vector<float>& inA, const std::vector<float>& inB)
    {
        const std::vector<double> a = Harmonics(inA), b = Harmonics(inB);
        const double loudest = *std::max_element(a.begin(), a.end());
        double sum = 0.0;
        int counted = 0;
        for (size_t k = 0; k < a.size(); ++k)
            if (a[k] > loudest - 30.0)
            {
                sum += std::abs(a[k] - b[k]);
                ++counted;
            }
        return sum / std::max(counted, 1);
    }
    // The engine played the edit: middle C held after it sounds unlike before, far more than two
    // notes held before it differ.
    static void ExpectHeard(const std::vector<float>& inBefore, const std::vector<float>& inAgain,
                            const std::vector<float>& inAfter)
    {
        const double repeat = HarmonicsApart(inBefore, inAgain), moved = HarmonicsApart(inAgain, inAfter);
        EXPECT_GT(moved, 0.2) << "moved " << moved << " dB, repeat " << repeat << " dB";
        EXPECT_GT(moved, repeat * 4.0) << "moved " << moved << " dB, repeat " << repeat << " dB";
    }
    std::vector<float> HeldNote(uint8_t inKey)
    {
        constexpr int32_t kBlock = 256;
        mProduct.Play(2, kBlock, {{0, {0x90, inKey, 100}}});
        const std::vector<float> held = mProduct.Play(40, kBlock);
        mProduct.Play(40, kBlock, {{0, {0xB0, 123, 0}}});
        mProduct.Play(200, kBlock);   // until the tail has gone
        return held;
    }
};

} // namespace

TEST_F(PanelEffectScreens, ATypeChosenFromTheSlotsListShowsItsScreen)
{
    // Per effect type with a screen: its item, its page and its screen.
    const struct
    {
        int mType;
        std::string mPage, mScreen;
    } types[] = {
        {6, "Filter", "FX 1 Filter"},   {4, "Phaser", "FX 1 Phaser"},       {1, "Reverb", "FX 1 Reverb"},
        {7, "Overdrive", "FX 1 Overdrive"}, {8, "Compressor", "FX 1 Compressor"}, {5, "Flanger", "FX 1 Flanger"},
        {3, "Chorus", "FX 1 Chorus"},       {2, "Delay", "FX 1 Delay"},     {9, "BitCrusher", "FX 1 BitCrusher"},
    };
    for (const auto& t : types)
    {
        SCOPED_TRACE(t.mPage);
        ChooseType(1, t.mType);
        EXPECT_EQ(Shown({t.mScreen}, {t.mScreen}), std::vector<std::string>{t.mScreen});
    }
    // Bound to the slot's own parameters.
    auto* filter = dynamic_cast<JCL::MultiModeBiquadScreen*>(Find("FX 2 Filter"));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetParamIdFromIdx(0), Id("FX2_MultiModeFilter_Freq"));
    EXPECT_EQ(filter->GetParamIdFromIdx(2), Id("FX2_MultiModeFilter_Q"));
    auto* phaser = dynamic_cast<JCL::PhaserFilterScreen*>(Find("FX 3 Phaser"));
    ASSERT_NE(phaser, nullptr);
    EXPECT_EQ(phaser->GetOrder(), 6);   // the default six poles
    EXPECT_NEAR(phaser->GetCutoff(), 700.0f, 1.0f);
    auto* reverb = dynamic_cast<JCL::ReverbScreen*>(Find("FX 4 Reverb"));
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->GetParamIdFromIdx(0), Id("FX4_Dattorro_E_Size"));
    auto* drive = dynamic_cast<JCL::DistortionScreen*>(Find("FX 4 Overdrive"));
    ASSERT_NE(drive, nullptr);
    EXPECT_NEAR(drive->GetDrive(), 0.5f, 1e-6f);
    EXPECT_NEAR(filter->GetCutoff(), 900.0f, 1.0f);
    // The flanger's comb from its shortest delay (1 ms: peaks at the multiples of 1 kHz) and its
    // feedback (60 %), negative with its polarity.
    auto* flanger = dynamic_cast<JCL::CombFilterScreen*>(Find("FX 2 Flanger"));
    ASSERT_NE(flanger, nullptr);
    EXPECT_NEAR(flanger->GetFrequency(), 1000.0f, 1.0f);
    EXPECT_NEAR(flanger->GetGain(), 0.6f, 1e-3f);
    EXPECT_FALSE(flanger->IsFeedForward());
    ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id("FX2_Flanger_Chorus_FBPolarity"), 1.0),
              Steinberg::kResultOk);
    EXPECT_TRUE(UiSession::RunUntil([&] { return flanger->GetGain() < -0.59f; }, 5s)) << flanger->GetGain();
    // The chorus's comb from its delay (7 ms) and its feedback (none: flat), in percent.
    auto* chorus = dynamic_cast<JCL::CombFilterScreen*>(Find("FX 3 Chorus"));
    ASSERT_NE(chorus, nullptr);
    EXPECT_NEAR(chorus->GetFrequency(), 1000.0f / 7.0f, 0.1f);
    EXPECT_EQ(chorus->GetGain(), 0.0f);
    ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id("FX3_Chorus_Feedback"), 0.5), Steinberg::kResultOk);
    EXPECT_TRUE(UiSession::RunUntil([&] { return std::abs(chorus->GetGain() - 0.45f) < 1e-3f; }, 5s)) << chorus->GetGain();
    ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id("FX3_Chorus_FBPolarity"), 1.0), Steinberg::kResultOk);
    EXPECT_TRUE(UiSession::RunUntil([&] { return chorus->GetGain() < -0.44f; }, 5s)) << chorus->GetGain();
    // The delay's echoes from its time (320 ms) and feedback (35 %); with sync on, its note value
    // (1/32 of a whole note, 62.5 ms on the screen's scale).
    auto* delay = dynamic_cast<JCL::Lumo::DelayScreen*>(Find("FX 2 Delay"));
    ASSERT_NE(delay, nullptr);
    EXPECT_NEAR(delay->GetDelayMs(), 320.0f, 0.5f);
    EXPECT_NEAR(delay->GetFeedback(), 0.35f, 1e-3f);
    ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id("FX2_Delay_MidiSync"), 1.0), Steinberg::kResultOk);
    EXPECT_TRUE(UiSession::RunUntil([&] { return delay->IsSynced(); }, 5s));
    EXPECT_NEAR(delay->GetDelayMs(), 62.5f, 0.5f);
}

TEST_F(PanelEffectScreens, ADragAcrossTheFilterScreenIsOneUndoStepTheEnginePlays)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    ChooseType(1, 6);
    auto* screen = dynamic_cast<JCL::MultiModeBiquadScreen*>(Find("FX 1 Filter"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return screen->isShowing(); }, 20s));
    mProduct.Play(4, 256);
    const double open = HeldNoteLevel(84);

    std::this_thread::sleep_until(historyOpens);
    const double before = Value("FX1_MultiModeFilter_Freq");
    const float cutoffBefore = screen->GetCutoff();
    // Leftwards across the screen: the cutoff goes down.
    const juce::Point<int> from = screen->getScreenBounds().getCentre() + juce::Point<int>(40, 0);
    EXPECT_LT(DragAsOneStep("FX1_MultiModeFilter_Freq", from, from - juce::Point<int>(120, 0)), before - 0.05);
    EXPECT_DOUBLE_EQ(Value("FX1_MultiModeFilter_Q"), screen->GetParameterControllerAtIndex(2)->GetValue());
    EXPECT_TRUE(UiSession::RunUntil([&] { return screen->GetCutoff() < cutoffBefore; }, 5s));
    // The engine plays the lower cutoff: the same note, its fundamental above the cutoff now, sounds
    // quieter.
    const double closed = HeldNoteLevel(84);
    EXPECT_LT(closed, open * 0.6) << "closed " << closed << " open " << open << " cutoff " << screen->GetCutoff();

    ASSERT_TRUE(mProduct.mController->GetUndoSystem().Undo());
    EXPECT_NEAR(Value("FX1_MultiModeFilter_Freq"), before, 1e-6);
    EXPECT_TRUE(UiSession::RunUntil([&] { return screen->GetCutoff() == cutoffBefore; }, 5s));
}

TEST_F(PanelEffectScreens, ADragUpAModulationEffectsScreenRaisesItsFeedbackAsOneUndoStep)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    // Per effect: its type, its screen, the feedback a drag raises and the delay it leaves.
    const struct
    {
        int mType;
        std::string mScreen, mFeedback, mDelay;
    } effects[] = {
        {5, "FX 1 Flanger", "FX1_Flanger_Chorus_Feedback", "FX1_Flanger_MinDelay"},
        {3, "FX 1 Chorus", "FX1_Chorus_Feedback", "FX1_Chorus_Delay"},
    };
    for (const auto& e : effects)
    {
        SCOPED_TRACE(e.mScreen);
        ChooseType(1, e.mType);
        auto* screen = dynamic_cast<JCL::CombFilterScreen*>(Find(e.mScreen));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(UiSession::RunUntil([&] { return screen->isShowing(); }, 20s));
        std::this_thread::sleep_until(historyOpens);
        const double before = Value(e.mFeedback);
        const double delay = Value(e.mDelay);
        const float gainBefore = screen->GetGain();
        const juce::Point<int> from = screen->getScreenBounds().getCentre() + juce::Point<int>(0, 20);
        EXPECT_GT(DragAsOneStep(e.mFeedback, from, from - juce::Point<int>(0, 90)), before + 0.05);
        EXPECT_DOUBLE_EQ(Value(e.mDelay), delay);
        EXPECT_DOUBLE_EQ(Value(e.mDelay), screen->GetParameterControllerAtIndex(4)->GetValue());
        EXPECT_TRUE(UiSession::RunUntil([&] { return screen->GetGain() > gainBefore; }, 5s));

        ASSERT_TRUE(mProduct.mController->GetUndoSystem().Undo());
        EXPECT_NEAR(Value(e.mFeedback), before, 1e-6);
        EXPECT_TRUE(UiSession::RunUntil([&] { return screen->GetGain() == gainBefore; }, 5s));
    }
}

TEST_F(PanelEffectScreens, ADragUpTheDelaysScreenIsOneUndoStepAndItsEchoesLastLonger)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    ChooseType(1, 2);
    auto* screen = dynamic_cast<JCL::Lumo::DelayScreen*>(Find("FX 1 Delay"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return screen->isShowing(); }, 20s));
    // What is left of a short note between 1.5 s and 3 s after it: its echoes.
    const auto echoes = [&] {
        constexpr int32_t kBlock = 256;
        mProduct.Play(2, kBlock, {{0, {0x90, 60, 100}}});
        mProduct.Play(8, kBlock, {{0, {0x80, 60, 0}}});
        mProduct.Play(250, kBlock);
        const double late = Corvane::Test::Rms(mProduct.Play(260, kBlock));
        mProduct.Play(400, kBlock, {{0, {0xB0, 123, 0}}});
        return late;
    };
    mProduct.Play(4, 256);
    const double before = echoes();

    std::this_thread::sleep_until(historyOpens);
    const double feedback = Value("FX1_Delay_Feedback");
    const double time = Value("FX1_Delay_DelayTimeMs");
    const float shown = screen->GetFeedback();
    const juce::Point<int> from = screen->getScreenBounds().getCentre() + juce::Point<int>(0, 20);
    EXPECT_GT(DragAsOneStep("FX1_Delay_Feedback", from, from - juce::Point<int>(0, 150)), feedback + 0.15);
    EXPECT_DOUBLE_EQ(Value("FX1_Delay_DelayTimeMs"), time);
    EXPECT_TRUE(UiSession::RunUntil([&] { return screen->GetFeedback() > shown + 0.15f; }, 5s));
    const double after = echoes();
    EXPECT_GT(after, before * 3.0) << "before " << before << " after " << after;

    ASSERT_TRUE(mProduct.mController->GetUndoSystem().Undo());
    EXPECT_NEAR(Value("FX1_Delay_Feedback"), feedback, 1e-6);
    EXPECT_TRUE(UiSession::RunUntil([&] { return screen->GetFeedback() == shown; }, 5s));
}

TEST_F(PanelEffectScreens, ADragAcrossTheBitCrushersScreenMovesItsRateAsOneUndoStep)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    ChooseType(1, 9);
    auto* screen = dynamic_cast<JCL::LoFiFilterScreen*>(Find("FX 1 BitCrusher"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return screen->isShowing(); }, 20s));
    mProduct.Play(4, 256);
    const std::vector<float> first = HeldNote(60), second = HeldNote(60);
    std::this_thread::sleep_until(historyOpens);
    const double rate = Value("FX1_BitCrusher_Downsample");
    const double jitter = Value("FX1_BitCrusher_Jitter");
    const float nyquist = screen->GetNyquist();
    EXPECT_NEAR(nyquist, 3675.0f, 1.0f);   // 44100 Hz over the factor of 6, halved
    // To the right as the rate knob turns up: a larger factor, a lower rate.
    const juce::Point<int> from = screen->getScreenBounds().getCentre() - juce::Point<int>(60, 0);
    EXPECT_GT(DragAsOneStep("FX1_BitCrusher_Downsample", from, from + juce::Point<int>(140, 0)), rate + 0.1);
    EXPECT_DOUBLE_EQ(Value("FX1_BitCrusher_Jitter"), jitter);
    EXPECT_TRUE(UiSession::RunUntil([&] { return screen->GetNyquist() < nyquist * 0.8f; }, 5s)) << screen->GetNyquist();
    ExpectHeard(first, second, HeldNote(60));

    ASSERT_TRUE(mProduct.mController->GetUndoSystem().Undo());
    EXPECT_NEAR(Value("FX1_BitCrusher_Downsample"), rate, 1e-6);
    EXPECT_TRUE(UiSession::RunUntil([&] { return std::abs(screen->GetNyquist() - nyquist) < 0.5f; }, 5s));
}

TEST_F(PanelEffectScreens, ADragAcrossThePhasersScreenMovesItsNotchesAsOneUndoStepTheEnginePlays)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    ChooseType(1, 4);
    auto* screen = dynamic_cast<JCL::PhaserFilterScreen*>(Find("FX 1 Phaser"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return screen->isShowing(); }, 20s));
    // Without its sweep the phaser's notches stand still: a note held twice sounds alike.
    HostSets("FX1_Phaser_LFOAmount", 0.0);
    mProduct.Play(4, 256);
    const std::vector<float> before = HeldNote(60), again = HeldNote(60);

    std::this_thread::sleep_until(historyOpens);
    const double freq = Value("FX1_Phaser_Freq");
    const float cutoff = screen->GetCutoff();
    // Rightwards across the screen: the notches go up.
    const juce::Point<int> from = screen->getScreenBounds().getCentre() - juce::Point<int>(40, 0);
    EXPECT_GT(DragAsOneStep("FX1_Phaser_Freq", from, from + juce::Point<int>(80, 0)), freq + 0.05);
    EXPECT_TRUE(UiSession::RunUntil([&] { return screen->GetCutoff() > cutoff; }, 5s)) << screen->GetCutoff();
    const std::vector<float> after = HeldNote(60);
    ExpectHeard(before, again, after);

    ASSERT_TRUE(mProduct.mController->GetUndoSystem().Undo());
    EXPECT_NEAR(Value("FX1_Phaser_Freq"), freq, 1e-6);
    EXPECT_TRUE(UiSession::RunUntil([&] { return screen->GetCutoff() == cutoff; }, 5s));
}
