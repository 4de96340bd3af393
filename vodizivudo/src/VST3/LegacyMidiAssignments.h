#pragma once
// The MIDI assignments as plug-in states of earlier versions carry them: a header line
// "LUMO_MIDI_ASSIGNMENTS 1", then one line per assignment: controller, channel, parameter id,
// minimum, maximum (0..1), optionally an option byte and then takeover mode, relative and
// only-if-changed flags. Restoring such a state turns the lines into a MIDI configuration.
// Pure functions; any thread.

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include <string>

namespace Corvane::VodizivUdo
{

bool IsLegacyMidiAssignmentText(const std::string& inText);
// Strict: any malformed line refuses the whole text (false, outConfig untouched).
bool ReadLegacyMidiAssignmentText(const std::string& inText, JuceCorvaneLib::MidiAssignmentConfig& outConfig);

} // namespace Corvane::VodizivUdo
