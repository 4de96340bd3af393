#pragma once
// What each factory preset claims of its sound, kept as data beside its values in the bank's
// description ("claims"), and the parts of the instrument a claim can name.
//
//   "sounding": parts whose removal changes the phrase audibly ("Line 1", "Line 2", "FX1".."FX4",
//               "Ring", "Noise", "Noise Generator", "Vibrato", "LFO 1", "LFO 2", "Arpeggiator",
//               "Unison", "Pitch EG 1", "Pitch EG 2", "DCW EG 1", "DCW EG 2")
//   "interval": line 2's pitch above line 1's, in semitones, heard in a held tone's spectrum
//   "stereo":   true when the two channels differ (correlation under a bound)
//   "envelope": "sustained" (holds its level while the keys are held), "decaying" (fades while
//               held) or "repeating" (plays notes of its own while held)
//   "transpose": semitones line 1's fundamental sounds above the key played (0 unless told)
//   "unpitched": true for sounds without a fundamental to hold to a key (drums, noises)
//   "velocity": what a harder key does: "level" (louder), "brightness" (brighter)
//   "modWheel", "aftertouch": what the controller turned up does: "level", "brightness",
//               "vibrato" or "effect"
//   "steps":    what changes from one step of the arpeggiator to the next, drawn at every step:
//               "rests" (the step's chance under 100 %: steps left out), "velocity" (accents) or
//               "octave" (jumps; the lane's random amount over 0 with its deviations drawn anew)

#include "tests/factorybank/PresetPlayer.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvane::Test {

struct PresetClaims
{
    std::string name;
    std::string type;
    std::string subtype;
    std::vector<std::string> sounding;
    std::optional<double> interval;
    bool stereo = false;
    std::string envelope;
    double transpose = 0.0;
    bool unpitched = false;
    std::vector<std::string> velocity;
    std::string modWheel;
    std::string aftertouch;
    std::vector<std::string> steps;
};

// The claims of every preset of the description, in its order. Throws std::runtime_error naming
// the preset for a claim or a part it does not know, or a missing envelope.
std::vector<PresetClaims> ReadPresetClaims(const std::string& descriptionPath);

// What takes the named part out of a preset (description values); empty for an unknown name.
ReadableValues WithoutPart(const std::string& part);

// What keeps the steps from varying as the named claim says ("rests": every step plays;
// "velocity", "octave": the lane's random amount at 0). Empty for an unknown name.
ReadableValues WithoutStepVariation(const std::string& lane);

// What leaves one line's plain tone: the other line silent, no effects, line modulation, noise,
// vibrato, LFOs, sample-and-hold, arpeggio or unison. `line` is 1 or 2.
ReadableValues PlainTone(int line);

} // namespace Corvane::Test
