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
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Host::HostContext;
using namespace ProductTest;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;

class EnvelopeBinding : public Corvane::Test::DisplayTest
{
};

// The level of a middle C from 100 ms to 250 ms after its start: early in a long attack.
double EarlyLevel(ProductInProcess& ioProduct)
{
    ioProduct.Play(2, kBlock, {{0, {0x90, 60, 100}}});
    ioProduct.Play(17, kBlock);
    const std::vector<float> early = ioProduct.Play(28, kBlock);
    ioProduct.Play(40, kBlock, {{0, {0x80, 60, 0}}});
    return Corvane::Test::Rms(early);
}
} // namespace

TEST_F(EnvelopeBinding, DraggingTheAttackIsOneEditOneUndoStepAndASlowerRise)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto historyOpens = UndoHistoryOpens();
    product.Play(2, kBlock);
    const auto attack = product.mController->GetParamIdFromName("Osc1_AMPEGADSRAttack");
    ASSERT_TRUE(attack.has_value());
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();

    EditorBinding binding(product);
    SShared& shared = binding.mShared;
    std::string text = R"(<adsrenvelope point-size="20">
        <multiple_params param="Osc1_AMPEGADSRAttack" title="attack"/>
        <multiple_params param="Osc1_AMPEGADSRDecay" title="decay"/>
        <multiple_params param="Osc1_AMPEGADSRSustain" title="sustain"/>
        <multiple_params param="Osc1_AMPEGADSRRelease" title="release"/></adsrenvelope>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    std::unique_ptr<ADSREnvelope> envelope(ADSREnvelope::Create(document.first_node(), "amp", shared));
    envelope->setBounds(0, 0, 300, 100);
    envelope->UpdateAfterChildrenLoading();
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
