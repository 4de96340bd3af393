/*
 * Fills one second of stereo audio with a fixed value per channel, encodes it as 24-bit WAV and
 * returns the file's URL.
 */
#include "tests/store/PreviewSoundFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace Corvane::Test
{

std::string WriteLevelsFile(const std::string& inPath, float inLeft, float inRight)
{
    const juce::File file{juce::String(inPath)};
    juce::AudioBuffer<float> buffer(2, 48000);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        buffer.setSample(0, i, inLeft);
        buffer.setSample(1, i, inRight);
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), 48000.0, 2, 24, {}, 0));
    EXPECT_NE(writer, nullptr) << inPath;
    // The expectation above only records a failure and carries on, so a null writer has to be
    // skipped here; the URL is returned either way.
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
    return "file://" + file.getFullPathName().toStdString();
}

} // namespace Corvane::Test
