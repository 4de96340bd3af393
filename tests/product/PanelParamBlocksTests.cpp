// Parameter blocks on the product's panel as the bundle ships it, with the X server's pointer:
// the LFO view's tabs switch its controls between LFO 1 and LFO 2 (each knob then edits the LFO
// shown), and the Copy buttons copy the LFO shown onto the other, a line onto the other and the
// envelope a line shows onto the envelope the other line shows, each copy one undo step after
// which every parameter of the block matches.

#include "BoundElements.h"
#include "PanelInProcess.h"
#include "PanelMenus.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

class PanelParamBlocks : public ProductTest::PanelInProcess
{
protected:
    uint32_t BoundId(const std::string& inWidget)
    {
        return dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled&>(*Find(inWidget))
            .GetEntries()
            .front()
            .mParamId;
    }
    // Until the widget edits the parameter.
    bool Binds(const std::string& inWidget, const std::string& inParam)
    {
        return UiSession::RunUntil([&] { return BoundId(inWidget) == Id(inParam); }, 20s);
    }
    // A drag of the knob from its centre up by half its sweep (half its range).
    void DragKnobUpByHalf(const std::string& inTitle)
    {
        const juce::Rectangle<int> bounds = Find(inTitle)->getScreenBounds();
        Drag(bounds.getCentre(), bounds.getCentre() - juce::Point<int>(0, kKnobSweep / 2));
    }
    bool Becomes(const std::string& inParam, double inFrom)
    {
        return UiSession::RunUntil([&] { return std::abs(HostValue(inParam) - inFrom) > 1e-6; }, 20s);
    }
    // The copy button's menu opened with the pointer and its entry chosen.
    void CopyWith(const std::string& inButton, const std::string& inEntry)
    {
        Click(inButton);
        auto& button = dynamic_cast<Corvane::JuceCorvaneLib::CopyBlockComponent&>(*Find(inButton));
        ProductTest::ChooseMenuEntry(mRoot, button.GetMenu(), inEntry);
    }
    // The names of a family's two members: prefix + 1/2 + suffix.
    std::vector<std::pair<std::string, std::string>> Pairs(const std::string& inPrefix,
                                                           const std::vector<std::string>& inSuffixes)
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const std::string& suffix : inSuffixes)
            pairs.emplace_back(inPrefix + "1" + suffix, inPrefix + "2" + suffix);
        return pairs;
    }
    // The value the controller holds (the multi-point envelopes' parameters are internal: the host
    // does not see them).
    double Value(const std::string& inParam) { return ValueOf(Id(inParam)); }
    double ValueOf(uint32_t inId) { return mProduct.mController->GetParamInterface(inId).GetValue().GetFloat(); }
    // An internal parameter set through the widget that edits it.
    void SetThrough(const std::string& inWidget, const std::string& inParam, float inValue)
    {
        auto& widget = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled&>(*Find(inWidget));
        widget.GetParameterController(int32_t(Id(inParam)))->SetValue(true, inValue);
    }
    // One undo step of that name follows the action.
    void ExpectOneStep(int inStepsBefore, const std::string& inName)
    {
        auto& undo = mProduct.mController->GetUndoSystem();
        ASSERT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > inStepsBefore; }, 20s));
        UiSession::RunFor(300ms);
        EXPECT_EQ(undo.GetTransactionCount(), inStepsBefore + 1);
        EXPECT_EQ(undo.GetTransactionName(undo.GetCurrentTransactionNumber()), inName);
    }
};

// One of a line's envelopes as its parameters name it.
struct Envelope
{
    std::string mEg;       // its settings' infix
    std::string mStages;   // its eight stages' infix
    int mFunction;         // the function its multi-point mode runs
    bool mKeyFollow;
};
const Envelope kAmp{"AMPEG", "AMP", 3, true}, kDcw{"DCWEG", "DCW", 2, true}, kPitch{"PitchEG", "Pitch", 1, false};

// The parameters of an envelope of one line, paired with those of an envelope of the other line
// by what they set: the settings, the eight stages and the multi-point function's points and pins
// (the key follow when both have one).
std::vector<std::pair<std::string, std::string>> EnvelopeBlock(int inFromLine, const Envelope& inFrom, const Envelope& inTo)
{
    std::vector<std::string> suffixes = {"Velocity", "RateMult", "Mode", "ADSRDelay", "ADSRAttack", "ADSRPeak",
                                         "ADSRDecay", "ADSRSustain", "ADSRRelease", "EndStage", "SustainStage"};
    std::vector<std::pair<std::string, std::string>> block;
    const std::string from = "Osc" + std::to_string(inFromLine) + "_", to = "Osc" + std::to_string(3 - inFromLine) + "_";
    for (const std::string& suffix : suffixes)
        block.emplace_back(from + inFrom.mEg + suffix, to + inTo.mEg + suffix);
    if (inFrom.mKeyFollow && inTo.mKeyFollow)
        block.emplace_back(from + inFrom.mEg + "KeyFollow", to + inTo.mEg + "KeyFollow");
    for (int stage = 1; stage <= 8; ++stage)
        for (const char* part : {"_Level", "_Rate"})
            if (stage < 8 || std::string(part) == "_Rate")
            {
                const std::string suffix = "Stage" + std::to_string(stage) + part;
                block.emplace_back(from + "MSEG" + inFrom.mStages + suffix, to + "MSEG" + inTo.mStages + suffix);
            }
    const auto function = [](const Envelope& inEnvelope, const char* inKind) {
        return std::string(inKind) + std::to_string(inEnvelope.mFunction);
    };
    for (const char* pin : {"_SyncMode", "_LastActivePointIndex", "_SustainPoint", "_LoopStartPoint", "_LoopOn"})
        block.emplace_back(from + function(inFrom, "Function") + pin, to + function(inTo, "Function") + pin);
    block.emplace_back(from + function(inFrom, "SyncFunction") + "_LastActivePointIndex",
                       to + function(inTo, "SyncFunction") + "_LastActivePointIndex");
    for (int point = 0; point < 16; ++point)
        for (const char* axis : {"_PointX", "_PointY"})
            block.emplace_back(from + function(inFrom, "Function") + axis + std::to_string(point),
                               to + function(inTo, "Function") + axis + std::to_string(point));
    return block;
}

const std::vector<std::string> kLfoSettings = {"_Mode",        "_MidiSync",     "_RateUnSynced",  "_RateSynced",
                                               "_AllRateSynced", "_PhaseInit",  "_KbTracking",    "_Waveform",
                                               "_Amp",         "_Smooth",       "_Fade",          "_Stereo",
                                               "_Unipolar",    "_KeyRetrig",    "_MonoPoly",      "_RateType"};

} // namespace

TEST_F(PanelParamBlocks, TheLfoTabsSwitchTheKnobsAndTheCopyMakesTheOtherLfoTheSame)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    const struct
    {
        const char* mWidget;
        const char* mSuffix;
    } widgets[] = {{"LFO Rate", "_RateUnSynced"}, {"LFO Amount", "_Amp"},      {"LFO Waveform", "_Waveform"},
                   {"LFO Retrigger", "_KeyRetrig"}, {"LFO Phase", "_PhaseInit"}, {"LFO Fade", "_Fade"},
                   {"LFO Smooth", "_Smooth"},      {"LFO Screen", "_Waveform"}};
    for (const auto& widget : widgets)
        EXPECT_TRUE(Binds(widget.mWidget, std::string("LFO1") + widget.mSuffix)) << widget.mWidget;

    // LFO 1's rate knob dragged up by half its sweep: LFO 1 moves, LFO 2 stays.
    HostSets("LFO1_RateUnSynced", 0.0);
    HostSets("LFO2_RateUnSynced", 0.0);
    UiSession::RunFor(200ms);
    DragKnobUpByHalf("LFO Rate");
    ASSERT_TRUE(Becomes("LFO1_RateUnSynced", 0.0));
    EXPECT_NEAR(HostValue("LFO1_RateUnSynced"), 0.5, 0.08);
    EXPECT_EQ(HostValue("LFO2_RateUnSynced"), 0.0);

    // The LFO 2 tab: every control of the view edits LFO 2, and shows its values.
    Click("LFO View 2 Tab");
    for (const auto& widget : widgets)
        EXPECT_TRUE(Binds(widget.mWidget, std::string("LFO2") + widget.mSuffix)) << widget.mWidget;
    const double amount1 = HostValue("LFO1_Amp");
    HostSets("LFO2_Amp", 0.0);
    UiSession::RunFor(200ms);
    DragKnobUpByHalf("LFO Amount");
    ASSERT_TRUE(Becomes("LFO2_Amp", 0.0));
    EXPECT_NEAR(HostValue("LFO2_Amp"), 0.5, 0.08);
    EXPECT_EQ(HostValue("LFO1_Amp"), amount1);
    EXPECT_EQ(HostValue("LFO2_RateUnSynced"), 0.0);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "600", "400"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Modulation")->getScreenBounds()), "product",
                                              "modulation-lfo-2-shown", {16, 0.01}));

    // LFO 2, shown, copied onto LFO 1: one undo step, and every setting of LFO 1 is LFO 2's.
    std::this_thread::sleep_until(historyOpens);
    auto& undo = mProduct.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    CopyWith("LFO Copy", "Copy to LFO 1");
    ExpectOneStep(stepsBefore, "Copy LFO 2 into LFO 1");
    for (const auto& [first, second] : Pairs("LFO", kLfoSettings))
        EXPECT_EQ(HostValue(first), HostValue(second)) << first;
    // Undone, LFO 1 has its own rate again.
    ASSERT_TRUE(undo.Undo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return std::abs(HostValue("LFO1_RateUnSynced") - 0.5) < 0.08; }, 20s));

    // Back on LFO 1, the knobs edit LFO 1 again.
    Click("LFO View 1 Tab");
    for (const auto& widget : widgets)
        EXPECT_TRUE(Binds(widget.mWidget, std::string("LFO1") + widget.mSuffix)) << widget.mWidget;
}

// Both lines show their amp envelopes as the panel opens: line 1's "Copy to line 2" copies its amp
// envelope onto line 2's.
TEST_F(PanelParamBlocks, CopyingLineOnesAmpEnvelopeOntoLineTwosIsOneUndoStep)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    const auto block = EnvelopeBlock(1, kAmp, kAmp);
    // Line 1's envelope made unlike line 2's.
    const double attack2 = HostValue("Osc2_AMPEGADSRAttack");
    const double point2 = Value("Osc2_Function3_PointY2");
    HostSets("Osc1_AMPEGADSRAttack", 0.42);
    HostSets("Osc1_AMPEGADSRSustain", 0.3);
    HostSets("Osc1_AMPEGADSRRelease", 0.61);
    HostSets("Osc1_AMPEGKeyFollow", 0.7);
    HostSets("Osc1_MSEGAMPStage3_Level", 0.25);
    SetThrough("Line 1 Amp Multi Point", "Osc1_Function3_PointY2", 0.8f);
    UiSession::RunFor(200ms);
    size_t differing = 0;
    for (const auto& [first, second] : block)
        differing += Value(first) != Value(second) ? 1 : 0;
    ASSERT_GE(differing, 6u);

    std::this_thread::sleep_until(historyOpens);
    auto& undo = mProduct.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    Click("Line 1 Env Copy");
    ExpectOneStep(stepsBefore, "Copy Line 1 Amp Env into Line 2 Amp Env");
    for (const auto& [first, second] : block)
        EXPECT_EQ(Value(first), Value(second)) << first;
    // The line's level is not the envelope's: it stays.
    EXPECT_NE(HostValue("Osc1_AMPEGLevel"), HostValue("Osc2_AMPEGLevel"));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "600", "400"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(
        SettledPicture(Find("Line 2 Amp ADSR Zoom")->getScreenBounds().getUnion(Find("Line 2 Env Amp")->getScreenBounds())),
        "product", "line-2-amp-envelope-copied", {16, 0.01}));

    // The one step undone gives line 2 its whole envelope back.
    ASSERT_TRUE(undo.Undo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return HostValue("Osc2_AMPEGADSRAttack") == attack2; }, 20s));
    EXPECT_NE(HostValue("Osc2_AMPEGADSRSustain"), 0.3);
    EXPECT_TRUE(UiSession::RunUntil([&] { return Value("Osc2_Function3_PointY2") == point2; }, 20s));
}

TEST_F(PanelParamBlocks, CopyingLineOneOntoLineTwoIsOneUndoStepAfterWhichTheLinesAreAlike)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    // The families of a line's settings: (first parameter of line 1, distance to line 2's, count).
    struct Family
    {
        std::string mFirst;
        uint32_t mCount;
    };
    std::vector<Family> families = {{"Osc1_WaveA", 117}, {"Osc1_MODEGDepth", 1},
                                    {"PhaseDistortionLine1_WaveA_ALastActivePointIndex", 192}};
    for (const char* kind : {"Function", "SyncFunction"})
        for (int n = 1; n <= 4; ++n)
            families.push_back({"Osc1_" + std::string(kind) + std::to_string(n) + "_Mode", 111});
    const auto second = [&](const Family& inFamily) {
        std::string name = inFamily.mFirst;
        name.replace(name.find('1'), 1, "2");
        return Id(name);
    };
    // What the engine reports back is no setting.
    const auto reported = [&](uint32_t inId) {
        const std::string name = mProduct.mController->GetParamName(inId);
        return name.find("Feedback") != std::string::npos || name.find("Output Value") != std::string::npos;
    };
    HostSets("Osc1_WaveA", 0.4);
    HostSets("Osc1_DCWBase", 0.8);
    HostSets("Osc1_Pan", 0.2);
    HostSets("Osc1_DCWEGADSRAttack", 0.55);
    SetThrough("Line 1 Amp Multi Point", "Osc1_Function3_PointY2", 0.7f);
    UiSession::RunFor(200ms);

    std::this_thread::sleep_until(historyOpens);
    auto& undo = mProduct.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    CopyWith("Line 1 Copy", "Copy to Line 2");
    ExpectOneStep(stepsBefore, "Copy Line 1 into Line 2");
    size_t compared = 0;
    for (const Family& family : families)
        for (uint32_t k = 0; k < family.mCount; ++k)
        {
            const uint32_t one = Id(family.mFirst) + k, two = second(family) + k;
            if (reported(one))
                continue;
            EXPECT_EQ(ValueOf(one), ValueOf(two)) << mProduct.mController->GetParamName(one);
            ++compared;
        }
    EXPECT_GT(compared, 1000u);
    EXPECT_EQ(HostValue("Osc2_DCWBase"), HostValue("Osc1_DCWBase"));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "600", "400"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Line 2")->getScreenBounds()), "product",
                                              "line-2-copied-from-line-1", {16, 0.01}));
    // One undo gives line 2 back its own settings.
    ASSERT_TRUE(undo.Undo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return HostValue("Osc2_DCWBase") != 0.8; }, 20s));
}

// The envelope a line's tab shows copied onto the envelope the other line's tab shows, with the
// line's "Copy to line" button: one undo step after which every setting the two envelopes share
// matches, the envelopes' depths (knobs of the line) left as they were. Envelopes of two kinds
// share all but the key follow, which the pitch envelope does not have.
TEST_F(PanelParamBlocks, CopyingTheEnvelopeALineShowsOntoTheOneTheOtherShowsIsOneUndoStep)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    const struct
    {
        const char* mFrom;   // the tab shown on the line copied
        const char* mTo;     // the tab shown on the other line
        Envelope mSource, mTarget;
        int mFromLine;
    } cases[] = {{"DCW", "DCW", kDcw, kDcw, 2}, {"Pitch", "Pitch", kPitch, kPitch, 1}, {"Amp", "Pitch", kAmp, kPitch, 1},
                 {"Pitch", "DCW", kPitch, kDcw, 2}};
    std::this_thread::sleep_until(historyOpens);
    auto& undo = mProduct.mController->GetUndoSystem();
    double unlike = 0.0;   // each case's values unlike the cases' before
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mFrom) + " onto " + c.mTo);
        unlike += 0.05;
        const int toLine = 3 - c.mFromLine;
        const std::string from = "Osc" + std::to_string(c.mFromLine) + "_", to = "Osc" + std::to_string(toLine) + "_";
        const std::string eg = c.mSource.mEg, function = "Function" + std::to_string(c.mSource.mFunction);
        HostSets(from + eg + "ADSRAttack", 0.42 + unlike);
        HostSets(from + eg + "ADSRSustain", 0.3 + unlike);
        HostSets(from + "MSEG" + c.mSource.mStages + "Stage3_Level", 0.25 + unlike);
        if (std::string(c.mFrom) != "Amp")
            HostSets(from + eg + "Depth", 0.9);
        HostSets(to + c.mTarget.mEg + "Depth", 0.2);
        SetThrough("Line " + std::to_string(c.mFromLine) + " " + c.mFrom + " Multi Point", from + function + "_PointY2",
                   0.8f - float(unlike));
        UiSession::RunFor(200ms);
        const auto block = EnvelopeBlock(c.mFromLine, c.mSource, c.mTarget);
        size_t differing = 0;
        for (const auto& [first, second] : block)
            differing += Value(first) != Value(second) ? 1 : 0;
        ASSERT_GE(differing, 4u);
        // The key follow of a DCW envelope a pitch envelope is copied onto stays.
        const bool keyFollowStays = c.mTarget.mKeyFollow && !c.mSource.mKeyFollow;
        const double keyFollow = keyFollowStays ? HostValue(to + c.mTarget.mEg + "KeyFollow") : 0.0;

        Click("Line " + std::to_string(c.mFromLine) + " Env " + c.mFrom);
        Click("Line " + std::to_string(toLine) + " Env " + c.mTo);
        const int stepsBefore = undo.GetTransactionCount();
        Click("Line " + std::to_string(c.mFromLine) + " Env Copy");
        ExpectOneStep(stepsBefore, "Copy Line " + std::to_string(c.mFromLine) + " " + c.mFrom + " Env into Line " +
                                       std::to_string(toLine) + " " + c.mTo + " Env");
        for (const auto& [first, second] : block)
            EXPECT_EQ(Value(first), Value(second)) << first;
        EXPECT_NEAR(HostValue(to + c.mTarget.mEg + "Depth"), 0.2, 1e-6);
        if (keyFollowStays)
            EXPECT_EQ(HostValue(to + c.mTarget.mEg + "KeyFollow"), keyFollow);
    }
    // The last copy undone gives line 1 its own DCW envelope back.
    ASSERT_TRUE(undo.Undo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return std::abs(HostValue("Osc1_DCWEGADSRSustain") - (0.3 + unlike)) > 1e-3; }, 20s));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "600", "400"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(
        SettledPicture(Find("Line 1 Env Amp")->getScreenBounds().getUnion(Find("Line 1 ADSR Panel")->getScreenBounds())),
        "product", "line-1-dcw-envelope-tabs", {16, 0.01}));
}
