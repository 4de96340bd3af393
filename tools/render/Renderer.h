#pragma once
// Renders a MIDI sequence through a loaded plug-in instance, block by block, as a host would in
// offline mode: events land at their sample offsets; after the last event a tail is rendered.

#include "tools/host/PluginInstance.h"
#include "tools/render/MidiFile.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane::Render {

struct RenderSettings
{
    double sampleRate = 44100.0;
    int blockSize = 512;
    double tailSeconds = 2.0;
    // Live: the blocks go at the pace of the sample rate, each with the MIDI this gives at its
    // start (the stand-alone host's, from the remote console).
    std::function<std::vector<Host::MidiMessage>()> liveMidi;
};

struct RenderedAudio
{
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> interleaved;
};

// False with a message when the plug-in cannot be prepared or a block fails.
bool RenderSequence(Host::PluginInstance& plugin, const MidiSequence& sequence, const RenderSettings& settings,
                    RenderedAudio& out, std::string* error);

} // namespace Corvane::Render
