#pragma once
// The headless host's view of a loaded plug-in instance, whatever its format: prepare, process
// blocks with MIDI messages and parameter changes, save and restore state.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Host {

struct MidiMessage
{
    int32_t sampleOffset = 0; // within the block
    uint8_t bytes[3] = {0, 0, 0};
};

struct ParameterChange
{
    uint32_t id = 0;          // VST3 id; VST2 parameter index for VST2 instances
    int32_t sampleOffset = 0;
    double value = 0.0;       // normalised
};

// Not thread-safe: the caller plays host main thread and audio thread in turn.
class PluginInstance
{
public:
    virtual ~PluginInstance() = default;

    // Sets up processing for stereo output at the given rate and largest block and activates it.
    virtual bool Prepare(double sampleRate, int32_t maxBlock, std::string* error) = 0;
    // Deactivates processing (Prepare may follow with other settings).
    virtual void Unprepare() = 0;
    virtual int32_t GetOutputChannels() const = 0;
    // Renders numSamples (at most the prepared block) into one buffer per output channel.
    virtual bool Process(const std::vector<MidiMessage>& midi, const std::vector<ParameterChange>& changes,
                         float* const* outputs, int32_t numSamples) = 0;
    virtual bool GetState(std::vector<uint8_t>& state) = 0;
    virtual bool SetState(const std::vector<uint8_t>& state) = 0;
};

// Stores the text in *error when an error is wanted; false, for "return SetError(...)".
inline bool SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace Corvane::Host
