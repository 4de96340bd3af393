// Effects that act: choosing an effect type in a slot, and nothing else, audibly changes a fixed
// phrase against the bypassed rack, in every slot position a user may pick; the chorus, the
// flanger and the delay spread the init patch's centred phrase across the stereo field, and the
// compressor keeps its loudness.

#include "ProductInProcess.h"

#include "tests/common/AudioTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Corvane::Host::MidiMessage;
using Corvane::Host::ParameterChange;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kEffectRenderTestsRate = 48000.0;
constexpr int32_t kEffectRenderTestsBlock = 256;
constexpr int kFrames = 282 * kEffectRenderTestsBlock;   // 1.5 s: three short chords, then their tails

const char* const kTypes[] = {"Reverb", "Delay", "Chorus", "Phaser", "Flanger", "Filter", "Overdrive",
                              "Compressor", "Bit Crusher"};

uint32_t IdOf(ProductInProcess& ioProduct, const std::string& inName)
{
    const auto index = ioProduct.mController->GetInstrumentDescriptors()->FindParamIndexByName(inName);
    EXPECT_TRUE(index.has_value()) << inName;
    return index.value_or(0);
}

struct Phrase
{
    std::vector<float> left, right;
};

// The phrase, with the slot's type set by the host before the first note.
Phrase RenderPhrase(const std::string& inSlot, int inType)
{
    ProductInProcess product(kEffectRenderTestsRate, kEffectRenderTestsBlock);
    if (!product.mPlugin)
        return {};
    const uint32_t type = IdOf(product, inSlot + "_ModuleType");
    std::vector<float> left(kEffectRenderTestsBlock), right(kEffectRenderTestsBlock);
    Phrase rendered;
    float* outputs[] = {left.data(), right.data()};
    for (int done = 0; done < kFrames; done += kEffectRenderTestsBlock)
    {
        std::vector<MidiMessage> midi;
        std::vector<ParameterChange> changes;
        if (done == 0)
            changes.push_back({type, 0, double(inType) / 9.0});
        const int block = done / kEffectRenderTestsBlock;
        for (int chord = 0; chord < 3; ++chord)
        {
            const uint8_t root = uint8_t(57 + 5 * chord);
            for (uint8_t note : {root, uint8_t(root + 4), uint8_t(root + 7)})
            {
                if (block == 8 + 30 * chord)
                    midi.push_back({0, {0x90, note, 100}});
                if (block == 20 + 30 * chord)
                    midi.push_back({0, {0x80, note, 0}});
            }
        }
        EXPECT_TRUE(product.mPlugin->Process(midi, changes, outputs, kEffectRenderTestsBlock));
        rendered.left.insert(rendered.left.end(), left.begin(), left.end());
        rendered.right.insert(rendered.right.end(), right.begin(), right.end());
        product.RunMessageTimers();
    }
    return rendered;
}

double RmsOfDifference(const std::vector<float>& inA, const std::vector<float>& inB)
{
    std::vector<float> difference(std::min(inA.size(), inB.size()));
    for (size_t i = 0; i < difference.size(); ++i)
        difference[i] = inA[i] - inB[i];
    return Corvane::Test::Rms(difference);
}

// Level of the side (L - R) against the mid (L + R), dB.
double SideAgainstMidDb(const Phrase& inPhrase)
{
    std::vector<float> mid(inPhrase.left.size()), side(inPhrase.left.size());
    for (size_t i = 0; i < mid.size(); ++i)
    {
        mid[i] = inPhrase.left[i] + inPhrase.right[i];
        side[i] = inPhrase.left[i] - inPhrase.right[i];
    }
    return 20.0 * std::log10(std::max(Corvane::Test::Rms(side), 1e-12) / std::max(Corvane::Test::Rms(mid), 1e-12));
}

bool Spreads(const std::string& inType)
{
    return inType == "Chorus" || inType == "Flanger" || inType == "Delay";
}
} // namespace

TEST(ProductEffects, EveryTypeAudiblyChangesThePhraseAtItsDefaults)
{
    for (const std::string slot : {"FX1", "FX4"})
    {
        SCOPED_TRACE(slot);
        const Phrase dryPhrase = RenderPhrase(slot, 0);
        const std::vector<float>& dry = dryPhrase.left;
        ASSERT_EQ(dry.size(), size_t(kFrames));
        EXPECT_LT(SideAgainstMidDb(dryPhrase), -60.0) << "the init patch plays in the middle";
        const double dryLevel = Corvane::Test::Rms(dry);
        ASSERT_GT(dryLevel, 0.003);
        for (int type = 1; type <= 9; ++type)
        {
            SCOPED_TRACE(kTypes[type - 1]);
            const Phrase wetPhrase = RenderPhrase(slot, type);
            const std::vector<float>& wet = wetPhrase.left;
            ASSERT_EQ(wet.size(), dry.size());
            const double level = Corvane::Test::Rms(wet);
            EXPECT_TRUE(std::isfinite(level));
            // Still the phrase, not silence or a blast...
            EXPECT_GT(level, dryLevel * 0.2);
            EXPECT_LT(level, dryLevel * 5.0);
            // ...and clearly another sound: the difference is at least a tenth of the dry level.
            EXPECT_GT(RmsOfDifference(wet, dry), dryLevel * 0.1);
            if (Spreads(kTypes[type - 1]))
            {
                EXPECT_GT(SideAgainstMidDb(wetPhrase), -20.0) << "no stereo width";
            }
            if (std::string(kTypes[type - 1]) == "Compressor")
            {
                EXPECT_NEAR(20.0 * std::log10(level / dryLevel), 0.0, 2.0) << "the compressor's make-up keeps the loudness";
            }
            if (slot == "FX1")
            {
                std::vector<float> interleaved;
                for (size_t i = 0; i < wet.size(); ++i)
                    interleaved.insert(interleaved.end(), {wetPhrase.left[i], wetPhrase.right[i]});
                Corvane::Test::WriteWav(Corvane::Test::TestAudioPath(std::string("effect-") + kTypes[type - 1]),
                                        {2, int(kEffectRenderTestsRate), interleaved});
            }
        }
    }
}
