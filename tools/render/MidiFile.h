#pragma once
// A small Standard MIDI File reader: formats 0 and 1, tempo changes, running status; channel
// messages on a time line in seconds. System exclusive and meta events other than tempo are skipped.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Render {

struct TimedMidi
{
    double seconds = 0.0;
    uint8_t bytes[3] = {0, 0, 0};
};

struct MidiSequence
{
    std::vector<TimedMidi> events; // sorted by time; at equal times in file order
    double lengthSeconds = 0.0;    // time of the last event of any track
};

// The longest render the command makes, MIDI file and tail together.
constexpr double kMaxRenderSeconds = 1800.0;

// Parses the bytes of a file. Files that play longer than kMaxRenderSeconds are refused. False with a message on malformed input (nothing is read past the data).
bool ParseMidiFile(const std::vector<uint8_t>& data, MidiSequence& out, std::string* error);
bool ReadMidiFile(const std::string& path, MidiSequence& out, std::string* error);

// The phrase rendered when no MIDI file is given: a short arpeggio and a closing chord.
MidiSequence DemoPhrase();

} // namespace Corvane::Render
