// The audio of a store preview, as the preview player reads a file URL the store hands it: the
// toolkit's readers (WAV, AIFF, MP3) open the stream, and the read-ahead ring decodes it and hands
// blocks to the audio side, first prefilled as before playing, then in turns as the background
// thread and the audio thread take them.

#include "FuzzGuiTargets.h"
#include "FuzzSupport.h"

#include "vodizivudo/src/VST3/PreviewStreamBuffer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>

namespace Corvane::Fuzz
{

namespace
{
// Small against the player's, so that the ring wraps on short inputs. A header may claim hours,
// which the player would decode for as long as it plays: here no more than a second of two
// channels' worth of values.
constexpr int kRingSamples = 1000;
constexpr int kBlockSamples = 256;
constexpr juce::int64 kMostValues = 2 * 48000;
} // namespace

int StorePreview(const uint8_t* inData, size_t inSize)
{
    static juce::AudioFormatManager* const formats = [] {
        auto* manager = new juce::AudioFormatManager();
        manager->registerBasicFormats();
        return manager;
    }();
    const juce::File file{juce::String(WriteInputFile(inData, inSize, "preview"))};
    auto stream = juce::URL(file).createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress));
    if (stream == nullptr)
        return 0;
    std::unique_ptr<juce::AudioFormatReader> reader(formats->createReaderFor(std::move(stream)));
    if (reader == nullptr || !VodizivUdo::IsPlayableStream(*reader))
        return 0;
    const juce::int64 channels = reader->numChannels;
    VodizivUdo::PreviewStreamBuffer buffer(std::move(reader), kRingSamples);
    juce::AudioBuffer<float> out(2, kBlockSamples);
    buffer.Prefill(kRingSamples / 2);
    for (juce::int64 read = 0; read * channels < kMostValues && !buffer.IsDecoded(); read += kBlockSamples)
    {
        buffer.Read(out, kBlockSamples);
        buffer.Prefill(kBlockSamples + int(read % 3) * 100);
    }
    buffer.Read(out, kBlockSamples);
    return 0;
}

} // namespace Corvane::Fuzz
