// The ADSR envelope editor built from its element and bound to the product's amplitude envelope
// as the editor binds it: dragging the attack point reaches the host as one edit and the undo
// history as one step, and the engine plays the longer attack (a slower rise of the note).

#include "BoundElements.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <cmath>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Host::HostContext;
using Corvane::VodizivUdo::ParamValue;
namespace SourceKind = Corvane::VodizivUdo::SourceKind;
using namespace ProductTest;

namespace
{
constexpr double kEnvelopeBindingTestsRate = 48000.0;
constexpr int32_t kEnvelopeBindingTestsBlock = 256;

class EnvelopeBinding : public Corvane::Test::DisplayTest
{
};

// The level of a middle C from 100 ms to 250 ms after its start: early in a long attack.
double EarlyLevel(ProductInProcess& ioProduct)
{
    ioProduct.Play(2, kEnvelopeBindingTestsBlock, {{0, {0x90, 60, 100}}});
    ioProduct.Play(17, kEnvelopeBindingTestsBlock);
    const std::vector<float> early = ioProduct.Play(28, kEnvelopeBindingTestsBlock);
    ioProduct.Play(40, kEnvelopeBindingTestsBlock, {{0, {0x80, 60, 0}}});
    return Corvane::Test::Rms(early);
}
// An ADSR editor on line 1's amplitude envelope, 300 x 100, bound to its four stages and to
// the extra "multiple_params" of inExtra.
std::unique_ptr<ADSREnvelope> AmpEnvelope(SShared& ioShared, const std::string& inExtra = {})
{
    std::string text = R"(<adsrenvelope point-size="20">
        <multiple_params param="Osc1_AMPEGADSRAttack" title="attack"/>
        <multiple_params param="Osc1_AMPEGADSRDecay" title="decay"/>
        <multiple_params param="Osc1_AMPEGADSRSustain" title="sustain"/>
        <multiple_params param="Osc1_AMPEGADSRRelease" title="release"/>)" +
                       inExtra + "</adsrenvelope>";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    std::unique_ptr<ADSREnvelope> envelope(ADSREnvelope::Create(document.first_node(), "amp", ioShared));
    envelope->setBounds(0, 0, 300, 100);
    envelope->UpdateAfterChildrenLoading();
    return envelope;
}
} // namespace

TEST_F(EnvelopeBinding, DraggingTheAttackIsOneEditOneUndoStepAndASlowerRise)
{
    ProductInProcess product(kEnvelopeBindingTestsRate, kEnvelopeBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto historyOpens = UndoHistoryOpens();
    product.Play(2, kEnvelopeBindingTestsBlock);
    const auto attack = product.mController->GetParamIdFromName("Osc1_AMPEGADSRAttack");
    ASSERT_TRUE(attack.has_value());
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();

    EditorBinding binding(product);
    std::unique_ptr<ADSREnvelope> envelope = AmpEnvelope(binding.mShared);
    envelope->addToDesktop(0);
    envelope->setVisible(true);
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(300));

    const double sharpRise = EarlyLevel(product);
    // The 5 ms attack of the init sound is at the left edge.
    const juce::Point<int> start = envelope->GetPoint(2).GetCentre();
    EXPECT_LE(start.x, 1);

    std::this_thread::sleep_until(historyOpens);
    host->TakeEdits();
    auto& undo = product.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    // A tenth of a full stage: 3 s of the attack's 30.
    Corvane::Test::MouseDrag(*envelope, start.toFloat() + juce::Point<float>(1, 0), start.toFloat() + juce::Point<float>(11, 0));
    const std::vector<HostContext::Edit> edits = host->TakeEdits();
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().kind, 'b');
    EXPECT_EQ(edits.back().kind, 'e');
    for (const HostContext::Edit& edit : edits)
        EXPECT_EQ(edit.id, *attack);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    const auto descriptorValue = editController->getParamNormalized(*attack);
    EXPECT_NEAR(descriptorValue * descriptorValue * descriptorValue * 30.0, 3.0, 0.05);
    EXPECT_NEAR(envelope->GetPoint(2).GetCentre().x, start.x + 10, 1);   // the value curve rounds

    const double slowRise = EarlyLevel(product);
    EXPECT_LT(slowRise, sharpRise * 0.5) << "slow " << slowRise << " sharp " << sharpRise;

    // Undo puts the attack back, and the point with it.
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(envelope->GetPoint(2).GetCentre().x, start.x);
}

TEST_F(EnvelopeBinding, TheFeedbackMarkerSitsOnTheStageTheEngineReports)
{
    // The product's feedback parameter as the editor binds it: stepped, so the editor accepts it,
    // and read back as the stage the engine reports (1 idle, stage + 2 while the voice plays).
    ProductInProcess product(kEnvelopeBindingTestsRate, kEnvelopeBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto phase = product.mController->GetParamIdFromName("Osc1_AMPEGFeedbackCurrentPhase");
    ASSERT_TRUE(phase.has_value());

    EditorBinding binding(product);
    std::unique_ptr<ADSREnvelope> envelope;
    ASSERT_NO_THROW(envelope = AmpEnvelope(binding.mShared, R"(
        <multiple_params param="Osc1_AMPEGADSRDelay" title="delay"/>
        <multiple_params param="Osc1_AMPEGFeedbackCurrentPhase" title="feedback_current_phase"/>
        <multiple_params param="Osc1_AMPEGFeedbackPhasePosition" title="feedback_phase_position"/>)"));
    const auto x = [&](int inPoint) { return float(envelope->GetPoint(inPoint).GetCentre().x); };

    // The engine's stage index, and the points the marker runs between for it (none when idle).
    struct Case
    {
        int mStage, mFrom, mTo;
    };
    for (const Case& c : std::vector<Case>{{-1, -1, -1}, {0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 3}, {4, 3, 4}})
    {
        const float plain = c.mStage < 0 ? 1.0f : float(c.mStage + 2);
        product.mController->ForceParamValue(SourceKind::kEngineValue, *phase, ParamValue((plain - 1.0f) / 9.0f));
        juce::Point<float> marker;
        const bool shown = envelope->GetFeedbackPoint(marker);
        EXPECT_EQ(shown, c.mFrom >= 0) << "stage " << c.mStage;
        if (!shown || c.mFrom < 0)
            continue;
        // At the stage's start: the phase position is 0.
        EXPECT_NEAR(marker.x, x(c.mFrom), 0.5f) << "stage " << c.mStage;
        EXPECT_LE(x(c.mFrom), x(c.mTo));
    }
}

TEST_F(EnvelopeBinding, TheFeedbackMarkerFollowsAPlayedNote)
{
    // A live host's mode with the editor open: the engine reports the amplitude envelope's stage
    // while a note plays, and the editor's marker follows it through the held note and its release.
    ProductInProcess product(kEnvelopeBindingTestsRate, kEnvelopeBindingTestsBlock, true);
    ASSERT_TRUE(product.mPlugin);
    product.mController->SetGuiVisible(true);
    auto* editController = product.mPlugin->GetController();
    const auto id = [&](const std::string& inName) { return product.ParamId(inName); };
    // The envelope in its ADSR mode, with stages of 0.2 s (times are the cube of the value over 30 s).
    const double stageTime = std::cbrt(0.2 / 30.0);
    std::vector<Corvane::Host::ParameterChange> changes;
    for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
             {"Osc1_AMPEGMode", 0.5}, {"Osc1_AMPEGADSRAttack", stageTime}, {"Osc1_AMPEGADSRDecay", stageTime},
             {"Osc1_AMPEGADSRSustain", 0.5}, {"Osc1_AMPEGADSRRelease", stageTime}})
        changes.push_back({id(name), 0, value});
    std::vector<float> left(kEnvelopeBindingTestsBlock), right(kEnvelopeBindingTestsBlock);
    float* outputs[] = {left.data(), right.data()};
    ASSERT_TRUE(product.mPlugin->Process({}, changes, outputs, kEnvelopeBindingTestsBlock));
    product.Play(4, kEnvelopeBindingTestsBlock);

    EditorBinding binding(product);
    std::unique_ptr<ADSREnvelope> envelope = AmpEnvelope(binding.mShared, R"(
        <multiple_params param="Osc1_AMPEGADSRDelay" title="delay"/>
        <multiple_params param="Osc1_AMPEGFeedbackCurrentPhase" title="feedback_current_phase"/>
        <multiple_params param="Osc1_AMPEGFeedbackPhasePosition" title="feedback_phase_position"/>)");
    const auto phase = id("Osc1_AMPEGFeedbackCurrentPhase");
    // The engine's stage as the controller holds it (-1 idle), and where the marker is drawn,
    // checked against the points the stage runs between.
    struct Stage
    {
        int mFrom, mTo;
    };
    constexpr Stage kStages[5] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {3, 4}};
    const auto playedStage = [&]() {
        const int stage = int(std::lround(editController->getParamNormalized(phase) * 9.0)) - 1;
        juce::Point<float> marker;
        const bool shown = envelope->GetFeedbackPoint(marker);
        EXPECT_EQ(shown, stage >= 0) << "stage " << stage;
        if (shown && stage >= 0 && stage < 5)
        {
            EXPECT_GE(marker.x, float(envelope->GetPoint(kStages[stage].mFrom).GetCentre().x) - 0.5f) << stage;
            EXPECT_LE(marker.x, float(envelope->GetPoint(kStages[stage].mTo).GetCentre().x) + 0.5f) << stage;
        }
        return stage;
    };
    const auto blocks = [](double inSeconds) { return int(inSeconds * kEnvelopeBindingTestsRate / kEnvelopeBindingTestsBlock); };

    EXPECT_EQ(playedStage(), -1);
    product.Play(blocks(0.1), kEnvelopeBindingTestsBlock, {{0, {0x90, 60, 100}}});
    EXPECT_EQ(playedStage(), 1) << "attack";
    product.Play(blocks(0.2), kEnvelopeBindingTestsBlock);
    EXPECT_EQ(playedStage(), 2) << "decay";
    product.Play(blocks(0.4), kEnvelopeBindingTestsBlock);
    EXPECT_EQ(playedStage(), 3) << "sustain";
    product.Play(blocks(0.1), kEnvelopeBindingTestsBlock, {{0, {0x80, 60, 0}}});
    EXPECT_EQ(playedStage(), 4) << "release";
    product.Play(blocks(1.0), kEnvelopeBindingTestsBlock);
    EXPECT_EQ(playedStage(), -1) << "idle";
}
