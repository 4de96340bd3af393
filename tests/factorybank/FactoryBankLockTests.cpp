// The factory bank under the Master Volume Lock, as a musician meets it: the product in process,
// the lock switched on through its controller on a fresh instance or at one preset's Master
// Volume, then every preset of the bank and Init loaded in turn as the browser loads them. The
// lock keeps the bank's Master Volume, which a fresh instance has too, so every preset plays as
// loud, and peaks as high, as it does loaded with the lock off.

#include "ProductInProcess.h"

#include "jucecorvanelib/src/PresetManager/PresetLoadEnds.h"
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
#include <filesystem>
#include <optional>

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
// strike's peak by a dB or so (Breath Synth) on a loaded machine. The Master Volume the load
// brings is compared exactly.
constexpr double kSameLoudness = 4.5, kSamePeak = 4.5;
// The bank's balance: at least kBalancedShare of its held and repeating presets within
// kLoudnessWindow of their median (a struck preset's loudness over the phrase is no measure of its
// level), locked as unlocked. Not the unlocked share itself: a preset whose free-running
// modulators move its loudness by a few tenths sits at the window's edge, and one of 85 moves the
// share by 1.2 %.
constexpr double kLoudnessWindow = 3.0, kBalancedShare = 0.9;

void SetParam(ProductInProcess& product, const std::string& name, float value)
{
    product.mController->ForceParamValue(Corvane::VodizivUdo::SourceKind::kGui, product.ParamId(name),
                                         Corvane::VodizivUdo::ParamValue(value));
}

// The preset a fresh instance plays, shipped beside the factory bank.
const std::string kInit = "Init";
std::string PresetPath(const std::string& name)
{
    if (name != kInit)
        return ProductTest::FactoryPresetPath(name);
    const std::filesystem::path bank = std::filesystem::path(ProductTest::FactoryPresetPath(name)).parent_path();
    return (bank.parent_path().parent_path() / "Default" / kInit).string();
}

// Loads a preset of the factory bank (or Init) as the browser does, playing blocks until its load
// has ended (a preset loaded again is current before its load has even begun).
bool Load(ProductInProcess& product, const std::string& name)
{
    Corvane::JuceCorvaneLib::PresetManager& manager = *product.mController->GetPresetManager();
    Corvane::JuceCorvaneLib::PresetToLoadInfo request;
    request.mPath = PresetPath(name);
    request.mAsync = 1;
    request.mTicket = manager.GetLoadEnds()->NewTicket();
    manager.RequestLoad(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::optional<Corvane::JuceCorvaneLib::PresetLoadEnd> end;
    while (!end && std::chrono::steady_clock::now() < deadline)
    {
        product.Play(1, kBlock);
        end = manager.GetLoadEnds()->Wait(request.mTicket, std::chrono::milliseconds(1));
    }
    product.Play(2, kBlock);
    return end && end->loaded && manager.GetCurrentPreset().mId.mName == name;
}

struct Played
{
    // `level` is what the lock must keep: a struck preset's loudest 400 ms (its loudness over the
    // phrase follows which of its fading blocks the loudness gate keeps, and moves by 4.6 LU
    // between two plays of a shaken noise on a loaded machine), a held one's loudness.
    double loudness = 0.0, level = 0.0, peak = 0.0;
    float masterVolume = 0.0f;
};

// The phrase after the preset's load: its loudness (the left channel on both sides), its level,
// its peak and the Master Volume the controller holds.
Played PlayPhrase(ProductInProcess& product, bool struck)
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
    const double loudness = Loudness(phrase);
    return {loudness, struck ? LoudestMoment(phrase) : loudness, PeakDb(phrase),
            product.mController->GetParamValue(product.ParamId("MasterVolume"))};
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

// The lock made on a fresh instance, and held at the first and at the last preset of the bank:
// every preset, and Init after them, then plays as it does with the lock off, the bank's balance
// and headroom with it.
TEST(FactoryBankLock, EveryPresetKeepsItsLevelWithTheMasterVolumeLocked)
{
    std::vector<PresetClaims> bank = ReadPresetClaims(std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/FactoryBank.json");
    bank.erase(std::remove_if(bank.begin(), bank.end(), [](const PresetClaims& c) { return !InBankSample(c.name); }), bank.end());
    ASSERT_FALSE(bank.empty());
    std::vector<std::string> names;
    std::vector<bool> struck;
    for (const auto& claims : bank)
    {
        names.push_back(claims.name);
        struck.push_back(claims.envelope == "decaying");
    }
    names.push_back(kInit);
    struck.push_back(false);
    ProductInProcess product(kRate, kBlock);
    ASSERT_NE(product.mPlugin, nullptr);
    // Every preset and Init loaded in turn, each phrase played after its load.
    auto playAll = [&] {
        std::vector<Played> played;
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (!Load(product, names[i]))
            {
                ADD_FAILURE() << names[i] << " was not loaded";
                break;
            }
            played.push_back(PlayPhrase(product, struck[i]));
        }
        return played;
    };
    // A fresh instance's Master Volume, which the lock made on it keeps.
    const float fresh = product.mController->GetParamValue(product.ParamId("MasterVolume"));
    SetParam(product, "MasterVolumeLock", 1.0f);
    const std::vector<Played> freshLocked = playAll();
    SetParam(product, "MasterVolumeLock", 0.0f);
    const std::vector<Played> unlocked = playAll();
    ASSERT_EQ(freshLocked.size(), names.size());
    ASSERT_EQ(unlocked.size(), names.size());
    // The bank's balance, Init (the last) left out.
    std::vector<double> loudness;
    for (size_t i = 0; i + 1 < names.size(); ++i)
        if (!struck[i])
            loudness.push_back(unlocked[i].loudness);
    ASSERT_FALSE(loudness.empty());
    const std::pair<double, double> balance = Balance(loudness);
    const double share = balance.first;
    std::printf("unlocked: median %.1f LUFS, %.0f %% within %.0f LU\n", balance.second, 100.0 * share, kLoudnessWindow);
    EXPECT_GE(share, kBalancedShare);
    // Each preset against its own play unlocked, under the lock at `kept`.
    auto compare = [&](const std::string& at, float kept, const std::vector<Played>& lockedPlays) {
        SCOPED_TRACE("locked at " + at);
        std::vector<double> lockedLoudness;
        double widest = 0.0, highest = -200.0;
        for (size_t i = 0; i < names.size(); ++i)
        {
            const Played& locked = lockedPlays[i];
            if (names[i] != kInit && !struck[i])
                lockedLoudness.push_back(locked.loudness);
            widest = std::max(widest, std::fabs(locked.level - unlocked[i].level));
            highest = std::max(highest, locked.peak);
            EXPECT_EQ(locked.masterVolume, kept) << names[i] << ": the lock let the preset's Master Volume in";
            EXPECT_EQ(unlocked[i].masterVolume, kept) << names[i] << ": its own Master Volume is not the bank's, which the lock holds";
            EXPECT_NEAR(locked.level, unlocked[i].level, kSameLoudness)
                << names[i] << ": locked, not as loud as the bank has it";
            EXPECT_NEAR(locked.peak, unlocked[i].peak, kSamePeak)
                << names[i] << ": locked, peaks elsewhere than the bank has it";
        }
        const auto [lockedShare, lockedMedian] = Balance(lockedLoudness);
        std::printf("locked at %s: median %.1f LUFS, %.0f %% within %.0f LU, at most %.2f LU from unlocked, highest peak %.1f dBFS\n",
                    at.c_str(), lockedMedian, 100.0 * lockedShare, kLoudnessWindow, widest, highest);
        EXPECT_GE(lockedShare, kBalancedShare);
    };
    compare("a fresh instance", fresh, freshLocked);
    for (const PresetClaims* at : {&bank.front(), &bank.back()})
    {
        SetParam(product, "MasterVolumeLock", 0.0f);
        ASSERT_TRUE(Load(product, at->name));
        const float kept = product.mController->GetParamValue(product.ParamId("MasterVolume"));
        SetParam(product, "MasterVolumeLock", 1.0f);
        const std::vector<Played> locked = playAll();
        ASSERT_EQ(locked.size(), names.size());
        compare(at->name, kept, locked);
    }
    SetParam(product, "MasterVolumeLock", 0.0f);
    LUMO_END_SAMPLED_TEST();
}
