#pragma once
// Builders of MIDI System Exclusive messages for hardware controllers. Any thread.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib {

// Appends the low seven bits of the value: a data byte can never be a status byte.
void AppendSysExDataByte(std::vector<uint8_t>& ioBytes, int inValue);
// Frames the list (0xF0 in front unless it starts with it, 0xF7 at the end; the list keeps the
// framing) and returns it as a MIDI message with time stamp 0.
juce::MidiMessage MakeSysExMessage(std::vector<uint8_t>& ioBytes);

} // namespace Corvane::JuceCorvaneLib
