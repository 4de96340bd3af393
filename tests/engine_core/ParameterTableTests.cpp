// The engine's 6857 parameters as a host reads them at initialisation: every name present and
// unique, and a table of names at the indices the engine publishes.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "tests/engine_core/EngineHost.h"

namespace Corvane::Test {
namespace {

using namespace Processor;

// Which module library owns each index block (the engine core owns the rest).
const char* OwnerOf(uint32_t index)
{
    // The voices' own modulators: function modules and the voice noise generator.
    if ((index >= 389 && index <= 2164) || (index >= 5871 && index <= 5872))
        return "voicemodulators";
    // Ends with the DAC bypass at 5849; the sample and hold that follows at 5850 already belongs
    // to the next owner.
    if (index >= 5465 && index <= 5849)
        return "voices";
    // The hole at 5871 and 5872 is the noise generator's type and colour, claimed above. No two
    // ranges overlap, so the order of these checks does not matter, and a block that moves must be
    // changed in both neighbours.
    if ((index >= 5413 && index <= 5464) || (index >= 5850 && index <= 5870) || (index >= 5873 && index <= 6179))
        return "modulation";
    if (index >= 6180 && index <= 6854)
        return "effects";
    // What falls through: 0 to 388, the modulation matrix from 2165 to 5412, and the tool tip pair
    // at 6855 and 6856.
    return "core";
}

// Module libraries the engine of this build does not compose yet (from the build).
bool IsComposed(const char* owner)
{
    // The macro must be a string literal, since it is joined to its neighbours at compile time,
    // with names separated by bare commas. The added commas make the search match whole names:
    // "voices,effects" becomes ",voices,effects,", in which ",effects," is found. An empty list
    // becomes ",,", which holds no owner, so everything counts as composed.
    const std::string missing = "," LUMO_ENGINE_MISSING_PARTS ",";
    return missing.find("," + std::string(owner) + ",") == std::string::npos;
}

// `present` gets an entry for every index, true or false, while the returned map holds just the
// indices that answered; the caller can so tell a refused index from an empty name.
std::map<uint32_t, std::string> ReadAllNames(IProcessor_V9* p, std::map<uint32_t, bool>& present)
{
    std::map<uint32_t, std::string> names;
    for (uint32_t i = 0; i < p->GetParameterCount(); ++i)
    {
        // A fresh struct each round, so that a refused index cannot show the name of the one
        // before it.
        ParameterInfo info{};
        info.mRangeHigh = 1.0f;
        info.mType = ParameterType::kValue;
        int32_t indexOut = -1;
        present[i] = p->GetParameterInfoAndIndex(i, &indexOut, &info);
        if (present[i])
            names[i] = info.mName;
    }
    return names;
}

TEST(EngineParameterTable, EveryComposedNamePresentAndUnique)
{
    EngineLibrary library;
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    EngineHost host(library);
    ASSERT_TRUE(host.Initialize());
    // Asserted, because the loop below walks this fixed number of indices.
    ASSERT_EQ(host.Processor()->GetParameterCount(), 6857u);

    std::map<uint32_t, bool> present;
    const auto names = ReadAllNames(host.Processor(), present);
    std::map<std::string, uint32_t> seen;
    uint32_t missingOwned = 0;
    for (uint32_t i = 0; i < 6857; ++i)
    {
        // A composed part must name all its indices; for a part left out, a missing name is merely
        // counted for the skip message.
        if (IsComposed(OwnerOf(i)))
            EXPECT_TRUE(present[i]) << "no name for index " << i;
        else
            missingOwned += present[i] ? 0 : 1;
        const auto it = names.find(i);
        if (it == names.end())
            continue;
        EXPECT_FALSE(it->second.empty()) << i;
        // On a duplicate, emplace keeps the first entry, so `where` gives the index that took the
        // name first and the message can show both.
        const auto [where, inserted] = seen.emplace(it->second, i);
        EXPECT_TRUE(inserted) << "name " << it->second << " at " << i << " and " << where->second;
    }
    EXPECT_TRUE(host.Handler().mLines.empty());
    // The skip comes last, after the checks on the composed parts have run; a failure recorded by
    // then still fails the test.
    if (std::string(LUMO_ENGINE_MISSING_PARTS).empty())
        EXPECT_EQ(names.size(), 6857u);
    else
        GTEST_SKIP() << missingOwned << " names belong to module libraries not composed in this build: "
                     << LUMO_ENGINE_MISSING_PARTS;
}

TEST(EngineParameterTable, PublishedNamesAtTheirIndices)
{
    EngineLibrary library;
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    EngineHost host(library);
    ASSERT_TRUE(host.Initialize());

    struct Case { uint32_t index; const char* name; };
    const Case cases[] = {
        {0, "GUI Visible"}, {1, "VST3_PitchBend"}, {2, "VST3_CtrlModWheel"}, {8, "PresetLoading"},
        {10, "MasterVolume"}, {11, "MasterTuneCents"}, {24, "Line2DetuneFine"}, {41, "NoiseGenerator_NoiseLevel"},
        {49, "ArpSeq_ArpModeInternal"}, {52, "FX1_Delay_RateType"}, {63, "FX4_Flanger_RateType"},
        {70, "FX4_ModParamDisplay"}, {71, "Osc1_WaveA"}, {74, "Osc1_DCWBase"}, {85, "Osc1_AMPEGRateMult"},
        {95, "Osc1_PitchEGADSRAttack"}, {115, "Osc1_PitchEGFeedbackCurrentPhase"},
        {119, "Osc1_PitchEGFeedbackPhasePosition"}, {131, "Osc1_MSEGPitchStage1_Level"},
        {145, "Osc1_MSEGPitchStage8_Rate"}, {146, "Osc1_MSEGDCWStage1_Level"}, {191, "Osc1_Function1_SyncMode"},
        {195, "Osc1_Function4_MonoPoly"}, {196, "Osc2_WaveA"}, {199, "Osc2_DCWBase"}, {250, "Osc2_AMPEGEndStage"},
        {320, "Osc2_Function4_MonoPoly"}, {321, "MTS_HasMaster"}, {323, "MPE_Enabled"}, {327, "MPE_PitchBend_0"},
        {342, "MPE_PitchBend_15"}, {359, "MPE_Brightness_0"}, {374, "MPE_Brightness_15"},
        {375, "Osc1_WaveADisplay"}, {382, "Osc2_DCWFunctionBDisplay"}, {383, "SampleAndHold_Feedback"},
        {384, "LFO1_Feedback"}, {388, "Combinate3_Feedback"},
        {389, "Osc1_Function1_Mode"}, {390, "Osc1_Function1_MidiSync"}, {500, "Osc2_Function1_Mode"},
        {1055, "Osc1_Function4_Mode"}, {1277, "Osc1_SyncFunction1_Mode"}, {1388, "Osc2_SyncFunction1_Mode"},
        {2165, "Modulations_AudioDst1_AudioSrc1_Amount"}, {2166, "Modulations_AudioDst1_AudioSrc2_Amount"},
        {2173, "Modulations_AudioDst1_ControlSrc1_Amount"}, {2193, "Modulations_AudioDst2_AudioSrc1_Amount"},
        {3788, "Modulations_ControlDst50_ControlSrc20_Amount"}, {3789, "Modulations_AudioDst1_AudioSrc1_Activated"},
        {5412, "Modulations_ControlDst50_ControlSrc20_Activated"},
        {5413, "LFO1_Mode"}, {5415, "LFO1_RateUnSynced"}, {5428, "LFO1_Amp"}, {5438, "LFO1_RetrigCount"},
        {5439, "LFO2_Mode"}, {5464, "LFO2_RetrigCount"},
        {5465, "PhaseDistortionLine1_WaveA_ALastActivePointIndex"}, {5467, "PhaseDistortionLine1_WaveA_APointX1"},
        {5561, "PhaseDistortionLine1_WaveB_ALastActivePointIndex"}, {5848, "PhaseDistortionLine2_WaveB_BTension15"},
        {5849, "LumoDAC_Bypass"}, {5850, "SampleAndHold_Mode"}, {5864, "SampleAndHold_RiseTime"},
        {5870, "SampleAndHold_ConfSmoothMode"}, {5871, "NoiseGenerator_NoiseType"}, {5872, "NoiseGenerator_NoiseColor"},
        {5939, "Combinate1_Operation"}, {5940, "Combinate1_Amount"}, {5941, "Combinate1_BipolarRemap"},
        {6079, "Combinate3_BipolarRemap"}, {6080, "ArpSeq_Mode"}, {6093, "ArpSeq_Swing"},
        {6094, "ArpSeq_ArpSeqMode"}, {6095, "ArpSeq_ArpMode"}, {6163, "ArpSeq_GateLength1"},
        {6179, "ArpSeq_RepeatCycles"}, {6852, "FX_Routing"}, {6853, "FX_BusA_OutGain"}, {6854, "FX_BusB_OutGain"},
        {6855, "ToolTipUpdate"}, {6856, "ToolTipText"},
    };
    uint32_t skipped = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        // The tool tip pair is checked whatever the build leaves out.
        if (c.index < 6855 && !IsComposed(OwnerOf(c.index)))
        {
            ++skipped;
            continue;
        }
        ParameterInfo info{};
        // Asserted, since the name means nothing if the call refused.
        ASSERT_TRUE(host.Processor()->GetParameterInfo(c.index, &info));
        EXPECT_STREQ(info.mName, c.name);
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " names belong to module libraries not composed in this build: "
                     << LUMO_ENGINE_MISSING_PARTS;
}

} // namespace
} // namespace Corvane::Test

namespace Corvane::Test {
namespace {

// Every value parameter, set to its ends and a middle value, reads back a finite normalized
// value in 0..1 (one-value stepped parameters included).
TEST(EngineParameterTable, EveryValueReadsBackFiniteAndInRange)
{
    EngineLibrary library;
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    EngineHost host(library);
    ASSERT_TRUE(host.Initialize());
    host.SetUp(48000.0f);
    IProcessor_V9* p = host.Processor();
    uint32_t bad = 0;
    // Starting values first: some are set as plain values at construction ("SeqLength1" and the
    // other one-value lanes), whose normalized form must not divide by their empty range.
    for (uint32_t i = 0; i < 6855; ++i)
    {
        // Outside the valid range, so a call that reports success without writing a value fails
        // the check below.
        float v = -2.0f;
        // The line pictures and the modulators' feedback are not single values; the pictures are
        // read as bytes through GetParameterData.
        if (i >= 375 && i <= 388)
            continue;
        EXPECT_TRUE(p->GetParameterValue(i, &v)) << i;
        EXPECT_TRUE(std::isfinite(v) && v >= 0.0f && v <= 1.0f) << "index " << i << " starts at " << v;
    }
    // Each round writes the whole table before the next value starts, so the render at the end
    // runs with the written parameters at 1.0.
    for (float x : {0.0f, 0.37f, 1.0f})
        for (uint32_t i = 0; i < 6855; ++i)
        {
            if (i >= 375 && i <= 388)
                continue;
            if (i == 4 || i == 5 || i == 8)
                continue; // all-notes-off, panic and the preset bracket act rather than store
            p->SetParameterValue(i, x);
            float v = -2.0f;
            const bool ok = p->GetParameterValue(i, &v);
            // The finite check is needed beside the range: NaN compares false with both bounds and
            // would pass them.
            if (!ok || !std::isfinite(v) || v < 0.0f || v > 1.0f)
            {
                ++bad;
                ADD_FAILURE() << "index " << i << " set " << x << " reads " << v << (ok ? "" : " (refused)");
            }
            // Gives up at the 21st failure, to keep a fault common to the whole table from
            // flooding the log.
            if (bad > 20)
                return;
        }
    // The values were set and read with no block between them; these blocks make the engine
    // process with the extreme settings in place.
    host.RenderBlocks(4);
    EXPECT_TRUE(host.mLastProcessResult);
}

} // namespace
} // namespace Corvane::Test
