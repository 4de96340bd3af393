// The factory bank under the Master Volume Lock, as a musician meets it: the product in process,
// the lock switched on through its controller at one preset's Master Volume, then every preset of
// the bank loaded in turn as the browser loads it. The lock keeps the bank's Master Volume, so
// every preset plays as loud, and peaks as high, as it does loaded with the lock off.

#include "ProductInProcess.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/factorybank/BankSample.h"
#include "tests/factorybank/PresetClaims.h"
#include "tests/factorybank/PresetPlayer.h"
#include "tests/factorybank/SoundMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

using namespace Corvane::Test;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;
// The phrase's chord (C3, G3, E4 at 100) held for two seconds and let go for one, in blocks.
constexpr int kHeldBlocks = 375, kReleasedBlocks = 188;
// A locked preset plays its phrase this close to its own unlocked (LU, dB): the blocks a load
// takes vary, so its free-running modulators stand elsewhere at each load, which moves a
// strike's peak by a dB or so (Breath Synth) and a shaken noise's loudness by up to 3.5 LU
// (Shaker) on a loaded machine. The Master Volume the load brings is compared exactly.
constexpr double kSameLoudness = 4.5, kSamePeak = 4.5;
// The bank's balance: the share of its presets within kLoudnessWindow of their median.
constexpr double kLoudnessWindow = 3.0;

void SetParam(ProductInProcess& product, const std::string& name, float value)
{
    product.mController->ForceParamValue(Corvane::VodizivUdo::SourceKind::kGui, product.ParamId(name),
                                         Corvane::VodizivUdo::ParamValue(value));
}

// Loads a preset of the factory bank as the browser does, playing blocks until it is in.
bool Load(ProductInProcess& product, const std::string& name)
{
    Corvane::JuceCorvaneLib::PresetManager& manager = *product.mController->GetPresetManager();
    Corvane::JuceCorvaneLib::PresetToLoadInfo request;
    request.mPath = ProductTest::FactoryPresetPath(name);
    request.mAsync = 1;
    manager.RequestLoad(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((manager.GetCurrentPreset().mId.mName != name || manager.IsRequestInProgress()) &&
           std::chrono::steady_clock::now() < deadline)
    {
        product.Play(1, kBlock);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    product.Play(2, kBlock);
    return manager.GetCurrentPreset().mId.mName == name;
}

struct Played
{
    double loudness = 0.0, peak = 0.0;
    float masterVolume = 0.0f;
};

// The phrase after the preset's load: its loudness (the left channel on both sides), its peak and
// the Master Volume the controller holds.
Played PlayPhrase(ProductInProcess& product)
{
    std::vector<Corvane::Host::MidiMessage> on, off;
    for (uint8_t note : kChord)
    {
        on.push_back({0, {0x90, note, 100}});
        off.push_back({0, {0x80, note, 0}});
    }
    std::vector<float> left = product.Play(kHeldBlocks, kBlock, on);
    const std::vector<float> released = product.Play(kReleasedBlocks, kBlock, off);
    left.insert(left.end(), released.begin(), released.end());
    const Stereo phrase{left, left};
    return {Loudness(phrase), PeakDb(phrase), product.mController->GetParamValue(product.ParamId("MasterVolume"))};
}

// The share of `loudness` within kLoudnessWindow of its median, and the median.
std::pair<double, double> Balance(std::vector<double> loudness)
{
    std::vector<double> sorted = loudness;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const auto near = std::count_if(loudness.begin(), loudness.end(), [&](double l) { return std::fabs(l - median) <= kLoudnessWindow; });
    return {double(near) / double(loudness.size()), median};
}
} // namespace

// The lock held at the first and at the last preset of the bank: every preset then plays as it
// does with the lock off, the bank's balance and headroom with it.
TEST(FactoryBankLock, EveryPresetKeepsItsLevelWithTheMasterVolumeLocked)
{
    std::vector<PresetClaims> bank = ReadPresetClaims(std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/FactoryBank.json");
    bank.erase(std::remove_if(bank.begin(), bank.end(), [](const PresetClaims& c) { return !InBankSample(c.name); }), bank.end());
    ASSERT_FALSE(bank.empty());
    ProductInProcess product(kRate, kBlock);
    ASSERT_NE(product.mPlugin, nullptr);
    std::vector<Played> unlocked;
    std::vector<double> loudness;
    for (const auto& claims : bank)
    {
        ASSERT_TRUE(Load(product, claims.name)) << claims.name;
        unlocked.push_back(PlayPhrase(product));
        loudness.push_back(unlocked.back().loudness);
    }
    const auto [share, median] = Balance(loudness);
    std::printf("unlocked: median %.1f LUFS, %.0f %% within %.0f LU\n", median, 100.0 * share, kLoudnessWindow);
    for (const PresetClaims* at : {&bank.front(), &bank.back()})
    {
        SCOPED_TRACE("locked at " + at->name);
        SetParam(product, "MasterVolumeLock", 0.0f);
        ASSERT_TRUE(Load(product, at->name));
        const float kept = product.mController->GetParamValue(product.ParamId("MasterVolume"));
        SetParam(product, "MasterVolumeLock", 1.0f);
        std::vector<double> lockedLoudness;
        double widest = 0.0, highest = -200.0;
        for (size_t i = 0; i < bank.size(); ++i)
        {
            const PresetClaims& claims = bank[i];
            ASSERT_TRUE(Load(product, claims.name)) << claims.name;
            const Played locked = PlayPhrase(product);
            lockedLoudness.push_back(locked.loudness);
            widest = std::max(widest, std::fabs(locked.loudness - unlocked[i].loudness));
            highest = std::max(highest, locked.peak);
            EXPECT_EQ(locked.masterVolume, kept) << claims.name << ": the lock let the preset's Master Volume in";
            EXPECT_EQ(unlocked[i].masterVolume, kept) << claims.name << ": its own Master Volume is not the bank's, which the lock holds";
            EXPECT_NEAR(locked.loudness, unlocked[i].loudness, kSameLoudness)
                << claims.name << ": locked, not as loud as the bank has it";
            EXPECT_NEAR(locked.peak, unlocked[i].peak, kSamePeak)
                << claims.name << ": locked, peaks elsewhere than the bank has it";
        }
        const auto [lockedShare, lockedMedian] = Balance(lockedLoudness);
        std::printf("locked at %s: median %.1f LUFS, %.0f %% within %.0f LU, at most %.2f LU from unlocked, highest peak %.1f dBFS\n",
                    at->name.c_str(), lockedMedian, 100.0 * lockedShare, kLoudnessWindow, widest, highest);
        EXPECT_GE(lockedShare, share - 0.01);
    }
    SetParam(product, "MasterVolumeLock", 0.0f);
    LUMO_END_SAMPLED_TEST();
}
