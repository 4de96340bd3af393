/*
 * Turns a timed event list into one interleaved float buffer by driving the plug-in through
 * prepare, a loop of process calls and unprepare. A single cursor into the event list carries over
 * from block to block, so the events must be sorted by time. The plug-in writes one buffer per
 * channel, which is interleaved into the output after each block.
 */
#include "tools/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <new>
#include <string>

namespace Corvane::Render {

bool RenderSequence(Host::PluginInstance& plugin, const MidiSequence& sequence, const RenderSettings& settings,
                    RenderedAudio& out, std::string* error)
{
    if (settings.sampleRate <= 0 || settings.blockSize <= 0 || settings.tailSeconds < 0)
    {
        if (error)
            *error = "bad render settings";
        return false;
    }
    // The negated comparison also rejects a NaN length, which a plain "greater than" test would
    // let through.
    if (!(sequence.lengthSeconds + settings.tailSeconds <= kMaxRenderSeconds))
    {
        if (error)
            *error = "render longer than " + std::to_string(int(kMaxRenderSeconds)) + " s";
        return false;
    }
    if (!plugin.Prepare(settings.sampleRate, settings.blockSize, error))
        return false;
    const int channels = plugin.GetOutputChannels();
    // Rounded up so a fractional last frame is kept: 1 s plus a 2 s tail at 44100 gives 132300
    // frames, which is 258 blocks of 512 and a last one of 204.
    const auto total = int64_t(std::ceil((sequence.lengthSeconds + settings.tailSeconds) * settings.sampleRate));
    out.channels = channels;
    out.sampleRate = int(settings.sampleRate);
    try
    {
        out.interleaved.assign(size_t(total) * size_t(channels), 0.f);
    }
    catch (const std::bad_alloc&)
    {
        if (error)
            *error = "not enough memory for the render";
        return false;
    }

    std::vector<std::vector<float>> buffers(size_t(channels), std::vector<float>(size_t(settings.blockSize)));
    std::vector<float*> pointers;
    for (auto& b : buffers)
        pointers.push_back(b.data());
    std::vector<Host::MidiMessage> midi;
    size_t next = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int64_t start = 0; start < total; start += settings.blockSize)
    {
        const int n = int(std::min<int64_t>(settings.blockSize, total - start));
        midi.clear();
        if (settings.liveMidi)
        {
            // The deadline counts from the common begin time, not from the previous block, so
            // oversleeping in one block does not add up over the render.
            std::this_thread::sleep_until(begin + std::chrono::duration<double>(double(start) / settings.sampleRate));
            midi = settings.liveMidi();
        }
        for (; next < sequence.events.size(); ++next)
        {
            const auto at = int64_t(std::llround(sequence.events[next].seconds * settings.sampleRate));
            // The cursor stays on this event for a later block. At 44100, an event at 0.02 s is
            // frame 882, so it waits for the block starting at 512 and gets offset 370.
            if (at >= start + n)
                break;
            Host::MidiMessage m;
            // An event timed before this block is played at its first frame.
            m.sampleOffset = int32_t(std::max<int64_t>(0, at - start));
            std::copy(std::begin(sequence.events[next].bytes), std::end(sequence.events[next].bytes), m.bytes);
            midi.push_back(m);
        }
        if (!plugin.Process(midi, {}, pointers.data(), n))
        {
            plugin.Unprepare();
            if (error)
                *error = "the plug-in failed to process a block";
            return false;
        }
        // In stereo, frame 10 of channel 1 lands at index 21.
        for (int s = 0; s < n; ++s)
            for (int c = 0; c < channels; ++c)
                out.interleaved[size_t(start + s) * size_t(channels) + size_t(c)] = buffers[size_t(c)][size_t(s)];
    }
    plugin.Unprepare();
    return true;
}

} // namespace Corvane::Render
