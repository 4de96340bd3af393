#pragma once
// The plug-in bundle driven as a host drives it, with the calls the preset player makes of the
// engine library's host: the bundle's module loaded once, one instance of its audio module made
// for all the renders it plays, a preset's values restored as the host state that holds them, MIDI
// (notes, controllers, channel pressure) at the start of each block, the audio of both channels
// kept.

#include "tests/factorybank/PresetPlayer.h"
#include "tools/host/Vst3Module.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::Test {

class BundleHost
{
public:
    // The module of the bundle at `bundlePath` ("Lumo V.vst3"), loaded on first use for the process.
    explicit BundleHost(const std::string& bundlePath);

    // The instance of the plug-in, made on first use; false (Error() says why) when it cannot be
    // made.
    bool Initialize();
    // Prepared at the rate in offline blocks, as for a render of its own: the transport back at its
    // start, the audio and MIDI of an earlier render gone. Returns the block size.
    uint32_t SetUp(float sampleRate);
    // The values (stored, by parameter name) restored as the host state holding exactly them.
    void LoadPreset(const StoredValues& values);
    void Midi(uint8_t status, uint8_t data1, uint8_t data2) { mPendingMidi.push_back({0, {status, data1, data2}}); }
    void RenderBlocks(uint32_t count);
    bool GetState(std::vector<uint8_t>& state) { return mPlugin && mPlugin->GetState(state); }
    void ClearAudio();
    std::vector<float>& Left() { return mLeft; }
    std::vector<float>& Right() { return mRight; }
    const std::string& Error() const { return mError; }

private:
    std::string mBundlePath;
    std::string mError;
    std::unique_ptr<Host::Vst3Plugin> mPlugin;
    float mPreparedRate = 0.0f;
    std::vector<Host::MidiMessage> mPendingMidi;
    std::vector<float> mBlockLeft, mBlockRight, mLeft, mRight;
};

} // namespace Corvane::Test
