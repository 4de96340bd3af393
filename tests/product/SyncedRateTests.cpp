// The clocked generators' "all rate synced" lists as a host uses them: each step names the synced
// value and type it makes the engine play, a host's step changes the rate the engine renders, and
// a saved state brings it back.

#include "ProductInProcess.h"

#include "lumo/src/controller/SyncedRateSteps.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using Corvane::Host::MidiMessage;
using Corvane::Host::ParameterChange;
using Corvane::VodizivUdo::ParamDescriptor;
using ProductTest::ProductInProcess;
namespace RuleSupport = Corvane::VodizivUdo::RuleSupport;

namespace
{
constexpr double kSyncedRateTestsRate = 48000.0;
constexpr int32_t kSyncedRateTestsBlock = 256;

const char* const kGenerators[] = {"LFO1_", "LFO2_", "SampleAndHold_", "ArpSeq_", "FX1_Phaser_LFO_",
                                   "FX2_Phaser_LFO_", "FX3_Phaser_LFO_", "FX4_Phaser_LFO_"};

uint32_t IdOf(ProductInProcess& ioProduct, const std::string& inName)
{
    const auto id = ioProduct.mController->GetParamIdFromName(inName);
    EXPECT_TRUE(id.has_value()) << inName;
    return id.value_or(0);
}

const std::vector<std::string>& TextsOf(ProductInProcess& ioProduct, const std::string& inName)
{
    static const std::vector<std::string> kNone;
    const ParamDescriptor* descriptor = ioProduct.mController->GetParamDescriptor(IdOf(ioProduct, inName));
    return descriptor != nullptr && descriptor->mItemList != nullptr ? descriptor->mItemList->mTexts : kNone;
}

double StepValue(ProductInProcess& ioProduct, const std::string& inName, const std::string& inText)
{
    const auto& texts = TextsOf(ioProduct, inName);
    const auto found = std::find(texts.begin(), texts.end(), inText);
    EXPECT_NE(found, texts.end()) << inText;
    return RuleSupport::ItemValue(uint32_t(found - texts.begin()), uint32_t(texts.size()));
}

// The period of the level's rise and fall (an LFO on the pan), from its first to its last
// upward crossing of the mean level, over 10 ms windows of the left channel.
double ModulationPeriod(const std::vector<float>& inSamples)
{
    constexpr size_t kWindow = 480;
    std::vector<double> level;
    for (size_t at = 0; at + kWindow <= inSamples.size(); at += kWindow)
    {
        double sum = 0.0;
        for (size_t i = at; i < at + kWindow; ++i)
            sum += double(inSamples[i]) * double(inSamples[i]);
        level.push_back(std::sqrt(sum / double(kWindow)));
    }
    double mean = 0.0;
    for (double v : level)
        mean += v / double(level.size());
    std::vector<size_t> rises;
    bool below = level.empty() || level[0] < mean;
    for (size_t k = 1; k < level.size(); ++k)
    {
        // 5 % hysteresis so that the ripple near the mean counts once.
        if (below && level[k] > mean * 1.05)
        {
            rises.push_back(k);
            below = false;
        }
        else if (!below && level[k] < mean * 0.95)
            below = true;
    }
    if (rises.size() < 3)
        return 0.0;
    return double(rises.back() - rises.front()) * double(kWindow) / kSyncedRateTestsRate / double(rises.size() - 1);
}

// A held C6; the changes in its first block.
void HoldNote(ProductInProcess& ioProduct, const std::vector<ParameterChange>& changes)
{
    std::vector<float> left(kSyncedRateTestsBlock), right(kSyncedRateTestsBlock);
    float* outputs[] = {left.data(), right.data()};
    EXPECT_TRUE(ioProduct.mPlugin->Process({{0, {0x90, 84, 100}}}, changes, outputs, kSyncedRateTestsBlock));
    // The message loop's cycle takes in the values of the processed blocks.
    ioProduct.mController->RunMessageLoopCycle();
}

// LFO 1 pans line 1 (the left channel's level rises and falls), synced to the host's 120 beats
// per minute, at the step given.
std::vector<ParameterChange> Tremolo(ProductInProcess& ioProduct, const std::string& inStep)
{
    return {{IdOf(ioProduct, "Modulations_ControlDst10_ControlSrc10_Amount"), 0, 1.0},
            {IdOf(ioProduct, "LFO1_RateType"), 0, StepValue(ioProduct, "LFO1_RateType", "Sync")},
            {IdOf(ioProduct, "LFO1_MidiSync"), 0, 1.0},
            {IdOf(ioProduct, "LFO1_AllRateSynced"), 0, StepValue(ioProduct, "LFO1_AllRateSynced", inStep)}};
}

// Three seconds after half a second of settling.
std::vector<float> Listen(ProductInProcess& ioProduct)
{
    const std::vector<float> all = ioProduct.Play(int(3.5 * kSyncedRateTestsRate) / kSyncedRateTestsBlock, kSyncedRateTestsBlock);
    return std::vector<float>(all.begin() + long(kSyncedRateTestsRate / 2), all.end());
}
} // namespace

// Every step of each list sets the synced value and type its text names (the item texts of the
// two parameters the engine plays, "1/8 T" being 1/8 as a triplet).
TEST(ProductSyncedRates, EveryStepSetsTheValueAndTypeItNames)
{
    ProductInProcess product(kSyncedRateTestsRate, kSyncedRateTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    for (const std::string stem : kGenerators)
    {
        SCOPED_TRACE(stem);
        const uint32_t all = IdOf(product, stem + "AllRateSynced");
        EXPECT_FALSE(Corvane::VodizivUdo::IsInternalIndex(all)) << "no host parameter";
        const auto& texts = TextsOf(product, stem + "AllRateSynced");
        const auto& rates = TextsOf(product, stem + "RateSynced");
        const auto& types = TextsOf(product, stem + "RateSyncedType");
        ASSERT_EQ(texts.size(), 3 * rates.size());
        ASSERT_EQ(types, (std::vector<std::string>{"Straight", "Triplet", "Dotted"}));
        const std::string suffixes[] = {"", " T", " D"};
        for (uint32_t step = 0; step < texts.size(); ++step)
        {
            const auto linked = product.mController->GetLinkedParamValues(
                all, RuleSupport::ItemValue(step, uint32_t(texts.size())));
            ASSERT_EQ(linked.size(), 2u) << step;
            EXPECT_EQ(linked[0].first, IdOf(product, stem + "RateSynced"));
            EXPECT_EQ(linked[1].first, IdOf(product, stem + "RateSyncedType"));
            const std::string named = rates[RuleSupport::ItemIndex(linked[0].second, uint32_t(rates.size()))] +
                                      suffixes[RuleSupport::ItemIndex(linked[1].second, 3)];
            EXPECT_EQ(named, texts[step]) << step;
        }
        // What the list shows at first is what plays.
        const auto first = product.mController->GetLinkedParamValues(
            all, float(product.mPlugin->GetController()->getParamNormalized(all)));
        ASSERT_EQ(first.size(), 2u);
        EXPECT_FLOAT_EQ(first[0].second, float(product.mPlugin->GetController()->getParamNormalized(first[0].first)));
        EXPECT_FLOAT_EQ(first[1].second, float(product.mPlugin->GetController()->getParamNormalized(first[1].first)));
    }
    EXPECT_FALSE(Corvane::Lumo::SyncedRateOfStep(27, 27));
    EXPECT_FALSE(Corvane::Lumo::SyncedRateOfStep(0, 26));
}

// 120 beats per minute: a quarter note lasts 0.5 s, an eighth triplet 1/6 s. The host's step,
// automated in a block or set from its main thread, is the rate the pan moves at; the synced
// value and type follow it, and a saved state plays the same rate.
TEST(ProductSyncedRates, AHostStepIsTheRateTheEngineRendersAndAStateKeepsIt)
{
    std::vector<uint8_t> state;
    double saved = 0.0;
    {
        ProductInProcess product(kSyncedRateTestsRate, kSyncedRateTestsBlock);
        ASSERT_TRUE(product.mPlugin);
        auto& controller = *product.mPlugin->GetController();
        const uint32_t all = IdOf(product, "LFO1_AllRateSynced");
        HoldNote(product, Tremolo(product, "1/4"));
        EXPECT_NEAR(ModulationPeriod(Listen(product)), 0.5, 0.01);

        saved = StepValue(product, "LFO1_AllRateSynced", "1/8 T");
        ASSERT_EQ(controller.setParamNormalized(all, saved), Steinberg::kResultOk);
        EXPECT_NEAR(ModulationPeriod(Listen(product)), 1.0 / 6.0, 0.005);
        EXPECT_DOUBLE_EQ(controller.getParamNormalized(IdOf(product, "LFO1_RateSynced")),
                         StepValue(product, "LFO1_RateSynced", "1/8"));
        EXPECT_DOUBLE_EQ(controller.getParamNormalized(IdOf(product, "LFO1_RateSyncedType")),
                         StepValue(product, "LFO1_RateSyncedType", "Triplet"));
        ASSERT_TRUE(product.mPlugin->GetState(state));
    }
    ProductInProcess restored(kSyncedRateTestsRate, kSyncedRateTestsBlock);
    ASSERT_TRUE(restored.mPlugin);
    ASSERT_TRUE(restored.mPlugin->SetState(state));
    restored.RunMessageTimers();
    HoldNote(restored, {});
    EXPECT_NEAR(ModulationPeriod(Listen(restored)), 1.0 / 6.0, 0.005);
    EXPECT_DOUBLE_EQ(restored.mPlugin->GetController()->getParamNormalized(IdOf(restored, "LFO1_AllRateSynced")),
                     saved);
}
