// The rack's 675 parameters: every index is addressable and named as the rack and slot
// layouts give them.
#include "engine/effects/FXContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Corvane::dsp::ParamNameBuffer;
using Corvane::engine::FXContainer;
using Corvane::engine::FXVariant;

// Returns a copy of the name, since the buffer only writes into the local storage. An index
// without a name leaves the buffer empty and gives an empty string.
std::string NameOf(Corvane::dsp::Module& module, uint32_t index)
{
    char storage[256] = {};
    ParamNameBuffer buffer(storage, sizeof storage);
    module.GetParameterName(index, buffer);
    return std::string(buffer.View());
}

// The order of the calls is the order of the indices: each name takes the next free place, so a
// list moved or a name added shifts everything after it.
void Append(std::vector<std::string>& out, const std::string& prefix, const std::vector<std::string>& names)
{
    for (const auto& n : names)
        out.push_back(prefix + n);
}

// The 168 names of a slot's index space, without the slot prefix.
std::vector<std::string> SlotNames()
{
    // Used twice, as the slot's chorus at 32 to 47 and as the chorus inside the flanger at 80 to
    // 95.
    const std::vector<std::string> chorus = {"DryWet",   "Delay",      "Depth",          "Freq",
                                             "Feedback", "FBPolarity", "StereoMode",     "Voices",
                                             "LFOShape", "MidiSync",   "RateSyncedType", "RateSynced",
                                             "LPFfc",    "HPFfc",      "LPFOn",          "HPFOn"};
    const std::vector<std::string> lfo = {
        "Mode",      "MidiSync",  "RateUnSynced", "RateSynced",       "AllRateSynced",  "RateSyncedType",
        "PhaseInit", "KbTracking", "KbTrackingAmount", "KbTrackingFreq", "GateIn",      "ControlRate",
        "SppHardFollow", "Swing", "Waveform",     "Amp",              "Smooth",         "SmoothRateLinked",
        "Fade",      "Stereo",    "StereoSpread", "SnHStereoMode",    "Unipolar",       "CurrentPhaseFeedback",
        "CurrentValueLFeedback"};
    std::vector<std::string> n;
    // Index 0 belongs to no module, so the first module's parameters start at 1.
    n.push_back("Dummy");
    Append(n, "Dattorro_",
           {"Predelay", "E_Id1", "E_Id2", "Decay", "E_Dd1", "E_Dd2", "Damping", "E_Excursion", "E_MKFosc",
            "E_MDFosc", "E_Size", "SmoothTimeDelay", "Freeze", "LPBandWith", "HPBandWith", "Wet", "OutputGain",
            "MSMix"});
    Append(n, "Delay_",
           {"DelayTimeMs", "Feedback", "Wet", "HPFreq", "LPFreq", "StereoWidth", "StereoWidthPP", "StereoMode",
            "MidiSync", "RateSyncedType", "DelayTimeSynced", "DelayFineMs", "VibratoMaxAmount"});
    Append(n, "Chorus_", chorus);
    // Where an effect contains another unit, the inner unit's parameters come first: the LFO's 25
    // take 48 to 72 and the phaser's own start at 73. The flanger and the filter follow the same
    // pattern.
    Append(n, "Phaser_LFO_", lfo);
    Append(n, "Phaser_", {"Gain", "Freq", "NPoles", "Feedback", "LFOAmount", "Stereo", "LFOWaveform"});
    Append(n, "Flanger_Chorus_", chorus);
    Append(n, "Flanger_", {"MinDelay", "DepthFlanger"});
    Append(n, "MultiModeFilter_MultiModeFilter_",
           {"Stereo", "Mode", "Freq", "CombFreq", "Q", "Gain", "FMAmount", "ConfBypassOnOpen", "ConfFadeOnModeChange",
            "ConfGainCompensationOn", "BassComp", "ConfFMAudioRate"});
    Append(n, "MultiModeFilter_", {"Wet", "Mode", "Freq", "Q", "Slope", "CombFreq"});
    Append(n, "TS808_", {"DryWet", "Drive", "Tone", "Level", "Stereo", "InGainCompensated", "ClippingLED"});
    Append(n, "Compressor_",
           {"ConfOnlyComputeGain", "Wet", "InGainCompensated", "InputGain", "OutputGain", "Attack", "Release",
            "Threshold", "Ratio", "RatioInfinite", "KneeWidth", "Makeup", "StereoMode", "OutGainReduction",
            "LevelMeasureSmoothAR", "LevelMeasureAtMs", "LevelMeasureReMs", "LookaheadEnable", "LookaheadTimeMs",
            "ConfStereo", "SideChain", "GRLimitEnable", "GRLimit"});
    Append(n, "BitCrusher_",
           {"Wet", "Bitdepth", "Downsample", "Frequency", "StereoBC", "Aliasing", "Jitter", "JitterRate",
            "JitterMode", "Mode", "Scale", "ConfDownSample", "ConfAliasing", "ConfScale", "ConfFeedbackOn",
            "InGainCompensated"});
    // The slot's own six close the index space at 162 to 167 and carry no module prefix.
    Append(n, "", {"ModuleType", "Bypass", "CopyOnBypass", "CrossfadeOnBypass", "FadeOnModuleChange", "Dry_Wet"});
    return n;
}

class RackParameterTest : public ::testing::Test
{
protected:
    std::unique_ptr<FXContainer> rack = std::make_unique<FXContainer>();
};

TEST_F(RackParameterTest, EveryIndexIsNamedAsTheLayoutSays)
{
    const auto slot = SlotNames();
    // The sizes are asserted before any name is compared, because one missing name would shift all
    // later ones and bury the cause under hundreds of mismatches.
    ASSERT_EQ(slot.size(), FXVariant::kNumParameters);
    std::vector<std::string> expected;
    for (const char* prefix : {"FX1_", "FX2_", "FX3_", "FX4_"})
        Append(expected, prefix, slot);
    Append(expected, "", {"FX_Routing", "FX_BusA_OutGain", "FX_BusB_OutGain"});
    ASSERT_EQ(expected.size(), FXContainer::kNumParameters);
    ASSERT_EQ(rack->GetParameterCount(), FXContainer::kNumParameters);
    for (uint32_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(NameOf(*rack, i), expected[i]) << "index " << i;
    // Spot checks of the slot and module indices the engine relies on.
    EXPECT_EQ(NameOf(*rack, 0), "FX1_Dummy");
    EXPECT_EQ(NameOf(*rack, 19), "FX1_Delay_DelayTimeMs");
    EXPECT_EQ(NameOf(*rack, 1), "FX1_Dattorro_Predelay");
    // A rack index is the slot number times 168 plus the index within the slot. The second slot's
    // module type is thus 168 + 162 = 330, and the rack's own three follow the four slots at 672
    // to 674.
    EXPECT_EQ(NameOf(*rack, 168 + 162), "FX2_ModuleType");
    EXPECT_EQ(NameOf(*rack, 504 + 166), "FX4_FadeOnModuleChange");
    EXPECT_EQ(NameOf(*rack, 673), "FX_BusA_OutGain");
}

TEST_F(RackParameterTest, EveryIndexIsAddressable)
{
    for (uint32_t i = 0; i < FXContainer::kNumParameters; ++i)
    {
        SCOPED_TRACE(i);
        const float x = (i % 7 == 0) ? 0.8f : 0.3f;
        rack->SetParameterValue(i, x);
        // Each value is read back right after its write, before later writes can touch it. The
        // first slot's index 21 gets 0.8, for example, but index 167, the slot's dry/wet, later
        // sets it to 0.3. Switches and stepped parameters also have to return the normalized value
        // as written, not a rounded one.
        EXPECT_FLOAT_EQ(rack->GetParameterValue(i), x);
    }
}

TEST_F(RackParameterTest, OutOfRangeIndexIsIgnoredAndNamesNothing)
{
    // 675 is one past the last index. The write still reports true, the read gives 0, and asking
    // for the name must leave text already in the buffer alone.
    EXPECT_TRUE(rack->SetParameterValue(675, 0.7f));
    EXPECT_EQ(rack->GetParameterValue(675), 0.0f);
    char storage[32] = {};
    ParamNameBuffer buffer(storage, sizeof storage);
    buffer.Append("keep");
    rack->GetParameterName(675, buffer);
    EXPECT_EQ(std::string(buffer.View()), "keep");
    EXPECT_EQ(NameOf(*rack, 168 * 4 + 3), "");
}

// Pins the slot's defaults: type 0 is active, copying and crossfading on bypass are on, fading on
// a module change is off, and dry/wet is at 0.
TEST_F(RackParameterTest, SlotOwnParametersAfterConstruction)
{
    FXVariant& slot = rack->Slot(0);
    EXPECT_EQ(slot.ActiveType(), 0u);
    EXPECT_EQ(slot.GetParameterValue(FXVariant::kCopyOnBypassIndex), 1.0f);
    EXPECT_EQ(slot.GetParameterValue(FXVariant::kCrossfadeOnBypassIndex), 1.0f);
    EXPECT_EQ(slot.GetParameterValue(FXVariant::kFadeOnModuleChangeIndex), 0.0f);
    EXPECT_EQ(slot.GetParameterValue(FXVariant::kDryWetIndex), 0.0f);
}

TEST_F(RackParameterTest, RoutingSwitchesAtHalf)
{
    rack->SetParameterValue(672, 0.49f);
    EXPECT_EQ(rack->OwnPlain(FXContainer::kRouting), 0.0f);
    // Exactly 0.5 already belongs to the upper setting.
    rack->SetParameterValue(672, 0.5f);
    EXPECT_EQ(rack->OwnPlain(FXContainer::kRouting), 1.0f);
}

TEST_F(RackParameterTest, BusGainMappingSpansMinus80To24Db)
{
    for (float x : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        rack->SetParameterValue(673, x);
        // An exponential curve that rises fastest at the low end. At 0 the fraction is 0 and the
        // gain -80 dB, at 1 it is 1 and the gain 24 dB; at 0.5 it is about 0.731, which gives
        // about -4 dB and not the linear middle of -28 dB.
        const double expected = -80.0 + 104.0 * (std::exp(-2.0 * x) - 1.0) / (std::exp(-2.0) - 1.0);
        EXPECT_NEAR(rack->OwnPlain(FXContainer::kBusAOutGain), expected, 1e-3) << x;
    }
}

TEST_F(RackParameterTest, DryWetDrivesEveryMixParameter)
{
    FXVariant& slot = rack->Slot(1);
    slot.SetParameterValue(FXVariant::kDryWetIndex, 0.3f);
    // These are the mix parameters of the nine modules, one each, as indices within the slot. The
    // phaser's at 73 is called Gain, and the flanger's at 80 is that of its inner chorus.
    for (uint32_t i : {16u, 21u, 32u, 73u, 80u, 110u, 116u, 124u, 146u})
        EXPECT_FLOAT_EQ(slot.GetParameterValue(i), 0.3f) << i;
    // Each reads its own plain value through its own mapping: the reverb's "Wet" is BipolarExp -3.
    auto& reverb = slot.Module<FXVariant::kReverb>();
    const double k = 1.0 / (std::exp(-3.0) - 1.0);
    // The curve is mirrored around 0.5, and this is its lower half. For 0.3 the inner exponent is
    // -3 * 0.4 = -1.2, and the plain value comes to about 0.132. What the slot passes on is
    // therefore the normalized value, not the plain one.
    const double bipolar = 0.5 + 0.5 * k * (1.0 - std::exp(-3.0 * (1.0 - 2.0 * 0.3)));
    EXPECT_NEAR(reverb.OwnPlain(Corvane::dsp::Reverb::kWet), bipolar, 1e-5);
    // A write by plain value has to reach the modules as well, and 0.6 plain is also 0.6
    // normalized here.
    slot.SetParameterPlainValue(FXVariant::kDryWetIndex, 0.6f);
    EXPECT_FLOAT_EQ(slot.GetParameterValue(21), 0.6f);
}

TEST_F(RackParameterTest, ModuleTypeSteps)
{
    FXVariant& slot = rack->Slot(0);
    // The top of the range selects the highest type, 9, so there are ten types counting 0. The
    // type is asked for through ResolveActiveType(), without a block being played.
    slot.SetParameterValue(FXVariant::kModuleTypeIndex, 1.0f);
    EXPECT_EQ(slot.ResolveActiveType(), 9u);
    slot.SetParameterValue(FXVariant::kModuleTypeIndex, 0.55f);
    EXPECT_EQ(slot.ResolveActiveType(), 5u);
}

TEST_F(RackParameterTest, SlotReRangesModuleParameters)
{
    FXVariant& slot = rack->Slot(0);
    struct Case
    {
        uint32_t index;
        float normalized;
        float plain;
    };
    // Both ends of a range are listed where both matter. Bit depth runs backwards: 16 bits sit at
    // normalized 0 and 1.5 bits at normalized 1, so turning it up crushes more.
    const Case cases[] = {
        {130, 0.0f, -60.0f},  {130, 1.0f, 20.0f},   // compressor threshold -60..20
        {147, 0.0f, 16.0f},   {147, 1.0f, 1.5f},    // bit depth reversed 1.5..16
        {114, 0.0f, 12.0f},   {114, 1.0f, 36.0f},   // filter slope 12, 24, 36
        {39, 1.0f, 3.0f},                           // chorus voices 1..3
        {96, 1.0f, 10.0f},    {97, 1.0f, 10.0f},    // flanger delay and depth in ms
        {19, 1.0f, 2000.0f},  {19, 0.0f, 2.0f},     // delay time
    };
    for (const Case& c : cases)
    {
        slot.SetParameterValue(c.index, c.normalized);
        SCOPED_TRACE(c.index);
        // Writing the plain value back must land on the same normalized value.
        slot.SetParameterPlainValue(c.index, c.plain);
        // This holds only if the slot's ranges are in force: a threshold of -60 lands on 0 and one
        // of 20 on 1 just when the range is -60 to 20.
        EXPECT_NEAR(slot.GetParameterValue(c.index), c.normalized, 1e-5);
    }
    // Values the slot writes at construction.
    EXPECT_FLOAT_EQ(slot.Module<FXVariant::kOverdrive>().Plain(Corvane::dsp::TubeScreamer808::kInGainCompensated),
                    -10.0f);
    // None of the indices written in the loop above belongs to these parameters, so they still
    // hold what construction gave them.
    EXPECT_FLOAT_EQ(slot.Module<FXVariant::kCompressor>().OwnPlain(Corvane::dsp::Compressor::kInGainCompensated), 20.0f);
    EXPECT_FLOAT_EQ(slot.Module<FXVariant::kBitCrusher>().Plain(Corvane::dsp::BitCrusher::kInGainCompensated), 12.0f);
    EXPECT_FLOAT_EQ(slot.Module<FXVariant::kChorus>().Plain(Corvane::dsp::Chorus::kLPFfc), 10000.0f);
    EXPECT_FLOAT_EQ(slot.Module<FXVariant::kChorus>().Plain(Corvane::dsp::Chorus::kLPFOn), 1.0f);
}

} // namespace
