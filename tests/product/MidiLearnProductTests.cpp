// MIDI learn through the product as a host drives it: a controller learned on a parameter drives
// it and the engine hears it; the host's saved state brings the assignment back in a fresh
// instance, where it works again.

#include "ProductInProcess.h"

#include "tests/common/AudioTestUtils.h"
#include "tools/host/Vst3Module.h"

#include <gtest/gtest.h>

#include <cmath>

using Corvane::Host::MidiMessage;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;
constexpr uint8_t kController = 20;

// Host blocks with the messages in the first, and the message thread's work between them; the
// rendered samples of the left channel.
std::vector<float> Play(ProductInProcess& ioProduct, int inBlocks, const std::vector<MidiMessage>& inMidi = {})
{
    std::vector<float> left(kBlock), right(kBlock), all;
    float* outputs[] = {left.data(), right.data()};
    for (int i = 0; i < inBlocks; ++i)
    {
        EXPECT_TRUE(ioProduct.mPlugin->Process(i == 0 ? inMidi : std::vector<MidiMessage>{}, {}, outputs, kBlock));
        ioProduct.RunMessageTimers();
        all.insert(all.end(), left.begin(), left.end());
    }
    return all;
}

MidiMessage CC(uint8_t inValue)
{
    return {0, {0xB0, kController, inValue}};
}

uint32_t MasterVolume(ProductInProcess& ioProduct)
{
    const auto id = ioProduct.mController->GetParamIdFromName("MasterVolume");
    EXPECT_TRUE(id.has_value());
    return id.value_or(0);
}

double Normalized(ProductInProcess& ioProduct, uint32_t inId)
{
    return ioProduct.mPlugin->GetController()->getParamNormalized(inId);
}

// Moves the controller to where the parameter is (it picks the parameter up whatever the
// takeover mode), then to inValue; the parameter follows.
void Move(ProductInProcess& ioProduct, uint32_t inId, uint8_t inValue)
{
    const auto at = uint8_t(std::lround(Normalized(ioProduct, inId) * 127.0));
    Play(ioProduct, 1, {CC(at)});
    Play(ioProduct, 2, {CC(inValue)});
    EXPECT_NEAR(Normalized(ioProduct, inId), inValue / 127.0, 1e-6);
}

// The level of a held note, after the parameter changes have settled.
double NoteLevel(ProductInProcess& ioProduct)
{
    Play(ioProduct, 4, {{0, {0x90, 60, 100}}});
    const std::vector<float> held = Play(ioProduct, 8);
    Play(ioProduct, 8, {{0, {0x80, 60, 0}}});
    return Corvane::Test::Rms(held);
}
} // namespace

TEST(ProductMidiLearn, ALearnedControllerDrivesItsParameterAndComesBackWithTheState)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    Play(product, 2);
    const uint32_t volume = MasterVolume(product);

    // Learn: the parameter is selected with learn mode on, then the controller moves.
    product.mController->SetLastSelectedParameterId(volume, false, true);
    ASSERT_TRUE(product.mController->IsMidiLearnModeOn());
    Play(product, 2, {CC(64)});
    EXPECT_EQ(product.mController->GetParamAssignedToController(kController, 0), volume);
    product.mController->SetMidiLearnMode(false);

    Move(product, volume, 127);
    const double loud = NoteLevel(product);
    Move(product, volume, 40);
    const double quiet = NoteLevel(product);
    EXPECT_GT(loud, 0.0);
    EXPECT_GT(loud, quiet * 4.0) << "loud " << loud << " quiet " << quiet;

    std::vector<uint8_t> state;
    ASSERT_TRUE(product.mPlugin->GetState(state));

    ProductInProcess fresh(kRate, kBlock);
    ASSERT_TRUE(fresh.mPlugin);
    Play(fresh, 2);
    EXPECT_NE(fresh.mController->GetParamAssignedToController(kController, 0), volume);
    ASSERT_TRUE(fresh.mPlugin->SetState(state));
    Play(fresh, 4);
    EXPECT_EQ(fresh.mController->GetParamAssignedToController(kController, 0), volume);
    EXPECT_NEAR(Normalized(fresh, volume), 40 / 127.0, 1e-6);
    Move(fresh, volume, 127);
    EXPECT_GT(NoteLevel(fresh), quiet * 4.0);
}
