// Slot banks, parameter-id banks, the default preset of a bank and the safety clipper.

#include "ControllerTestUtils.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
namespace fs = std::filesystem;

namespace
{

// One output bus of two channels holding the given samples, processed by the clipper.
std::vector<float> Clip(std::vector<float> inSamples)
{
    std::vector<float> right = inSamples;
    float* channels[2] = {inSamples.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers bus{};
    bus.numChannels = 2;
    bus.channelBuffers32 = channels;
    Steinberg::Vst::ProcessData data{};
    data.numSamples = Steinberg::int32(inSamples.size());
    data.numOutputs = 1;
    data.outputs = &bus;
    BaseController::ApplySafetyClip(data);
    // Both channels the same, bit for bit (NaNs too).
    EXPECT_EQ(std::memcmp(inSamples.data(), right.data(), sizeof(float) * inSamples.size()), 0);
    return inSamples;
}

} // namespace

TEST(SafetyClip, SoftKneeFromPlus8ToPlus12Decibels)
{
    struct Case
    {
        float in;
        float out;
        float tolerance;
    } cases[] = {
        {2.5f, 2.5f, 0.0f},          {-2.5f, -2.5f, 0.0f},          {3.0f, 2.9595f, 1e-4f},
        {-3.0f, -2.9595f, 1e-4f},    {4.0f, 3.6232f, 1e-4f},        {-6.0f, -3.9810717f, 0.0f},
        {5.4502573f, 3.9810717f, 0.0f}, {100.0f, 3.9810717f, 0.0f}, {0.0f, 0.0f, 0.0f},
        // The knee joins the identity at +8 dB and the ceiling at its end.
        {2.5118866f, 2.5118866f, 1e-5f}, {5.45f, 3.9810717f, 1e-5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(Clip({c.in})[0], c.out, c.tolerance);
    }
}

TEST(SafetyClip, ABlockShapesEverySampleAsOnItsOwn)
{
    // Loud samples first, in the middle and last of blocks of several lengths: each comes out
    // as it does alone, and the quiet ones as they were. The quiet ones reach 2.5 (between +6 and
    // +8 dB, so every stretch of the block is searched) or 1.9 (under +6 dB, where the search skips
    // stretches without a magnitude of 2 or more).
    const float loud[] = {3.0f, -4.0f, 100.0f, -INFINITY, 2.5118866f, -5.45f, 2.2f};
    for (float level : {2.5f, 1.9f})
        for (size_t frames : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(16), size_t(37), size_t(64), size_t(96),
                              size_t(128)})
            for (size_t at : {size_t(0), frames / 2, frames - 1})
                for (float x : loud)
                {
                    SCOPED_TRACE(testing::Message() << level << " quiet, " << frames << " frames, " << x << " at " << at);
                    std::vector<float> block(frames);
                    for (size_t i = 0; i < frames; ++i)
                        block[i] = level * std::sin(float(i));
                    block[at] = x;
                    const std::vector<float> clipped = Clip(block);
                    for (size_t i = 0; i < frames; ++i)
                        EXPECT_EQ(clipped[i], Clip({block[i]})[0]) << "sample " << i;
                }
}

TEST(SafetyClip, ANaNBesideALoudSampleHidesNothing)
{
    // The search for a loud sample takes the largest magnitudes of stretches of a block: a NaN
    // in the same stretch, the same lane or the next, before or after it, must not hide it.
    const std::pair<size_t, size_t> places[] = {{0, 4}, {4, 0}, {8, 9}, {9, 8}, {12, 28}, {31, 3}, {40, 63}, {63, 40}};
    for (const auto& [nan, loud] : places)
    {
        SCOPED_TRACE(testing::Message() << "NaN at " << nan << ", 4.0 at " << loud);
        std::vector<float> block(64, 0.5f);
        block[nan] = NAN;
        block[loud] = 4.0f;
        const std::vector<float> clipped = Clip(block);
        EXPECT_TRUE(std::isnan(clipped[nan]));
        EXPECT_EQ(clipped[loud], Clip({4.0f})[0]);
    }
}

TEST(SafetyClip, MissingBuffersAreSkipped)
{
    float left[2] = {9.0f, 1.0f};
    float* channels[2] = {left, nullptr};
    Steinberg::Vst::AudioBusBuffers buses[2]{};
    buses[0].numChannels = 2;
    buses[0].channelBuffers32 = channels;
    buses[1].numChannels = 2;   // no buffers at all
    Steinberg::Vst::ProcessData data{};
    data.numSamples = 2;
    data.numOutputs = 2;
    data.outputs = buses;
    BaseController::ApplySafetyClip(data);
    EXPECT_FLOAT_EQ(left[0], 3.9810717f);
    EXPECT_FLOAT_EQ(left[1], 1.0f);
}

TEST(ParamIdBanks, SetsAndSlotExchange)
{
    ParametersModifier modifier;
    ParamIdBank& bank0 = modifier.GetParamIdBank(0);
    ParamIdBank& bank1 = modifier.GetParamIdBank(1);
    EXPECT_EQ(bank0.GetBankIndex(), 0);
    EXPECT_EQ(bank1.GetBankIndex(), 1);

    const uint32_t slot1Id = 1000005;
    ASSERT_TRUE(bank0.GetSet(1, 13).Add(slot1Id));
    bank0.Set(ReservedTable::kSlot, 68, 1, 1000042);
    bank1.Set(ReservedTable::kInternal, 6, 1, 1000077 | kInternalParamBit);
    EXPECT_TRUE(modifier.IsParamInSlotIdSets(slot1Id));
    EXPECT_FALSE(modifier.IsParamInSlotIdSets(slot1Id + 1));
    // Slot 3 and beyond holds no sets; bit 31 does not move an id to another slot.
    EXPECT_FALSE(modifier.IsParamInSlotIdSets(3000000));
    EXPECT_FALSE(modifier.IsParamInSlotIdSets(slot1Id | kInternalParamBit));

    // A set holds 17 ids.
    ParamIdSet set;
    for (uint32_t i = 0; i < ParamIdSet::kEntries; ++i)
        EXPECT_TRUE(set.Add(i));
    EXPECT_FALSE(set.Add(99));
    EXPECT_TRUE(set.Contains(16));
    EXPECT_FALSE(set.Contains(99));

    modifier.SwapSlotBanks(1, false);
    EXPECT_TRUE(modifier.IsParamInSlotIdSets(slot1Id));

    modifier.SwapSlotBanks(1, true);
    EXPECT_FALSE(modifier.IsParamInSlotIdSets(slot1Id));
    EXPECT_TRUE(bank1.GetSet(1, 13).Contains(slot1Id));
    EXPECT_EQ(bank1.Get(ReservedTable::kSlot, 68, 1), 1000042u);
    EXPECT_EQ(bank0.Get(ReservedTable::kInternal, 6, 1), 1000077u | kInternalParamBit);
    EXPECT_EQ(bank0.GetBankIndex(), 0);

    modifier.SwapSlotBanks(1, true);
    EXPECT_TRUE(modifier.IsParamInSlotIdSets(slot1Id));
    EXPECT_EQ(bank0.Get(ReservedTable::kSlot, 68, 1), 1000042u);
    EXPECT_FALSE(bank1.Get(ReservedTable::kSlot, 68, 1).has_value());
}

TEST(SlotBanks, QueriesReachBankZeroOffTheLoaderThread)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    EXPECT_EQ(controller.GetLoadingBankIndex(), 0u);
    EXPECT_TRUE(controller.HasSlotInstrument(0));
    EXPECT_EQ(controller.GetSlotInstrumentId(0), 37);
    EXPECT_FALSE(controller.HasSlotInstrument(1));
    EXPECT_EQ(controller.GetSlotInstrumentId(7), 0);
    EXPECT_EQ(controller.GetPolyLimiter(3), nullptr);
    EXPECT_FALSE(controller.IsSlotExtraOutputEnabled(0));
    std::thread other([&] { EXPECT_EQ(controller.GetLoadingBankIndex(), 0u); });
    other.join();

    // The builder's descriptor: slot 3 and beyond, or an empty slot, give the default one.
    const ParamDescriptor& fallback = controller.GetBuilderParamDescriptor(3000001);
    EXPECT_EQ(&fallback, &controller.GetBuilderParamDescriptor(1000001 | kInternalParamBit));
    const auto volume = controller.GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(volume.has_value());
    EXPECT_EQ(controller.GetBuilderParamDescriptor(*volume).mName, "MasterVolume");

    // The slot context: the playing bank's record and build context, the controller's data.
    int controllerData = 0;
    controller.SetSlotContextData(&controllerData);
    const SlotContext context = controller.GetSlotContext(2);
    EXPECT_EQ(context.mSlot, &controller.GetSlotData(0, 2));
    EXPECT_NE(context.mShared, nullptr);
    EXPECT_EQ(context.mShared, controller.GetSlotContext(0).mShared);
    EXPECT_EQ(context.mControllerData, &controllerData);
    EXPECT_EQ(context.mSlotIndex, 2u);
    EXPECT_EQ(context.mBankIndex, 0u);
    EXPECT_THROW(controller.GetSlotContext(3), std::out_of_range);

    // One default converter for every caller, which leaves presets as they are.
    auto* converter = controller.GetPresetConverter();
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter, ParametersModifier().GetPresetConverter());
    EXPECT_EQ(converter->Convert(Corvane::JuceCorvaneLib::PresetConversionContext{}), 0);
}

TEST(SlotBanks, ExchangeMovesTheSlotRecordsButNotTheEngineExchangeFields)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    SlotData& playing = controller.GetSlotData(0, 1);
    SlotData& loaded = controller.GetSlotData(1, 1);
    loaded.mInstrumentId = 37;
    loaded.mHasEngine = true;
    playing.mEngineSwapState = EngineSwap::kDone;
    playing.mCurrentInstrumentId = 5;
    controller.GetParamIdBank(1).GetSet(1, 0).Add(1000003);

    controller.SwapSlotBanks(1, true);
    EXPECT_EQ(playing.mInstrumentId, 37);
    EXPECT_TRUE(playing.mHasEngine);
    EXPECT_EQ(loaded.mInstrumentId, 0);
    EXPECT_EQ(playing.mEngineSwapState.load(), EngineSwap::kDone);
    EXPECT_EQ(playing.mCurrentInstrumentId, 5);
    EXPECT_EQ(loaded.mCurrentInstrumentId, 0);
    EXPECT_TRUE(controller.IsParamInSlotIdSets(1000003));
    EXPECT_TRUE(controller.HasSlotInstrument(1));
}

// The default preset of a bank, found under a presets folder of its own.
class DefaultPreset : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLog = std::make_unique<LogCapture>();
        mRoot = fs::path(LUMO_BINARY_DIR) / ("default-preset-" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "resources");
        mPreviousResources = Corvane::Resources::GetInstance()->GetResourcesFolder();
        Corvane::Resources::GetInstance()->SetResourcesFolder((mRoot / "resources").string());
        mPresets = Corvane::JuceCorvaneLib::GetPresetsFolderPath();
    }
    void TearDown() override
    {
        Corvane::Resources::GetInstance()->SetResourcesFolder(mPreviousResources);
        fs::remove_all(mRoot);
        mLog.reset();
    }
    void WritePreset(const fs::path& inPath, const std::string& inName)
    {
        Corvane::JuceCorvaneLib::PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mBank = "Factory";
        preset.mValues["MasterVolume"] = 0.25f;
        fs::create_directories(inPath.parent_path());
        ASSERT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(inPath.string(), preset));
    }
    void WriteFeatured(const std::string& inItems)
    {
        fs::create_directories(fs::path(mPresets) / "Lumo V");
        std::ofstream(fs::path(mPresets) / "Lumo V" / "presets.featured.xml") << "<rootnode>" << inItems
                                                                             << "</rootnode>";
    }

    std::unique_ptr<LogCapture> mLog;
    fs::path mRoot;
    std::string mPresets;
    std::string mPreviousResources;
};

TEST_F(DefaultPreset, FeaturedItemsAndFactoryFolder)
{
    const fs::path presets(mPresets);
    WritePreset(presets / "Lumo V/Factory/Mono/x", "x");
    WritePreset(presets / "Lumo V/Factory/Stereo/y", "y");
    WritePreset(presets / "Lumo V/Factory/Other/z", "z");
    WritePreset(presets / "Lumo V/Factory/Other/.hidden", "hidden");
    WriteFeatured("<item path=\"Lumo V/Factory/Mono/x\"/><item path=\"Lumo V/Factory/Stereo/y\"/>");

    struct Case
    {
        const char* bank;
        const char* expected;
    } cases[] = {{"Stereo", "y"}, {"", "x"}, {"Mono", "x"}, {"Other", "z"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bank);
        ParametersModifier modifier;
        ASSERT_TRUE(modifier.InitDefaultPreset(c.bank));
        EXPECT_EQ(modifier.GetDefaultPreset().mValues.at("MasterVolume"), 0.25f);
        EXPECT_GE(mLog->Find(std::string("[InitDefaultPreset] Bank:") + c.bank + " Preset:Lumo V/Factory/"), 0);
        mLog->Clear();
    }

    // The stored default preset comes first, without the featured list.
    WritePreset(mRoot / "tmp" / "defaultpreset.pref", "stored");
    ParametersModifier modifier;
    ASSERT_TRUE(modifier.InitDefaultPreset("Stereo"));
    EXPECT_GE(mLog->Find((mRoot / "tmp" / "defaultpreset.pref").string()), 0);
}

TEST_F(DefaultPreset, WithoutFeaturedListOrFileTheRecordStays)
{
    ParametersModifier modifier;
    WritePreset(fs::path(mPresets) / "Lumo V/Factory/Factory/a", "a");
    EXPECT_FALSE(modifier.InitDefaultPreset(""));
    EXPECT_GE(mLog->Find("Load default preset failed - init preset path empty"), 0);

    // A featured item naming a missing file.
    WriteFeatured("<item path=\"Lumo V/Factory/Gone/none\"/>");
    EXPECT_FALSE(modifier.InitDefaultPreset(""));
    EXPECT_GE(mLog->Find("Load preset failed [File not found] \n[LOG] ## initPresetPath = Lumo V/Factory/Gone/none"), 0);
    EXPECT_TRUE(modifier.GetDefaultPreset().mValues.empty());

    // A malformed list counts as none: no folder scan.
    WriteFeatured("<item path=");
    mLog->Clear();
    EXPECT_FALSE(modifier.InitDefaultPreset(""));
    EXPECT_GE(mLog->Find("Load default preset failed - init preset path empty"), 0);
}
