// The preview's read-ahead ring: the samples come out in the stream's order across the ring's
// wrap-around, decoded ahead by the owner or by the background thread, and silence follows the
// end of the stream.

#include "PresetDbTestUtils.h"

#include "tests/common/WaitFor.h"
#include "vodizivudo/src/VST3/PreviewStreamBuffer.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using VodizivUdo::PreviewStreamBuffer;

constexpr int kFrames = 5000;

float RampValue(int frame, int channel)
{
    return (channel == 0 ? 1.0f : -1.0f) * float(frame) / float(kFrames);
}

std::unique_ptr<juce::AudioFormatReader> RampReader(const TempFolder& folder)
{
    const juce::File file(folder.File("ramp.wav"));
    juce::AudioBuffer<float> buffer(2, kFrames);
    for (int i = 0; i < kFrames; ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample(channel, i, RampValue(i, channel));
    juce::WavAudioFormat wav;
    {
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(new juce::FileOutputStream(file), 48000.0, 2, 32, {}, 0));
        EXPECT_NE(writer, nullptr);
        writer->writeFromAudioSampleBuffer(buffer, 0, kFrames);
    }
    return std::unique_ptr<juce::AudioFormatReader>(wav.createReaderFor(file.createInputStream().release(), true));
}

// Reads blocks until the end of the stream and beyond; every sample must be the ramp's or, past
// the end, silence. refill runs before each block.
void ExpectRampThenSilence(PreviewStreamBuffer& buffer, int block, const std::function<void()>& refill)
{
    juce::AudioBuffer<float> out(2, block);
    for (int start = 0; start < kFrames + 2 * block; start += block)
    {
        refill();
        buffer.Read(out, block);
        for (int i = 0; i < block; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                const int frame = start + i;
                const float expected = frame < kFrames ? RampValue(frame, channel) : 0.0f;
                ASSERT_NEAR(out.getSample(channel, i), expected, 1e-6f) << "frame " << frame << " channel " << channel;
            }
    }
}

TEST(PreviewStreamBuffer, ASmallRingRefilledByItsOwnerWrapsAroundInOrder)
{
    TempFolder folder;
    PreviewStreamBuffer buffer(RampReader(folder), 700);
    // Blocks of 300 over a ring of 700: every few blocks the read and the write wrap.
    ExpectRampThenSilence(buffer, 300, [&buffer] { buffer.Prefill(700); });
    EXPECT_TRUE(buffer.IsDecoded());
}

TEST(PreviewStreamBuffer, TheBackgroundThreadDecodesTheStream)
{
    TempFolder folder;
    juce::TimeSliceThread thread("Preview Test Thread");
    thread.startThread();
    {
        PreviewStreamBuffer buffer(RampReader(folder), kFrames);
        buffer.Attach(thread);
        ASSERT_TRUE(Corvane::Test::WaitFor([&buffer] { return buffer.IsDecoded(); }, std::chrono::seconds(60)));
        ExpectRampThenSilence(buffer, 256, [] {});
    }
    thread.stopThread(-1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
