#pragma once
// The factory bank as its sound tests read it: the shipped preset files, the claims of the bank's
// description, and what the tests share to say what they found.

#include "tests/factorybank/PresetClaims.h"
#include "tests/factorybank/PresetPlayer.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{
class ParameterDescriptors;
}

namespace Corvane::Test {

// Middle C, where the plain tones and the vibrato are measured.
constexpr double kMiddleC = 261.6255653;

// The fullest chords a player strikes (five notes at 127) from C2 to C7, by their lowest and
// highest notes; `reg`: the register (low, middle, high) whose phrase chord shares their figures
// through the bundle.
struct FullChord
{
    const char* name;
    std::vector<uint8_t> notes;
    size_t reg;
};
inline const std::array<FullChord, 7> kFullChords = {{
    {"C2-D3", {36, 40, 43, 47, 50}, 0},
    {"D2-E3", {38, 42, 45, 50, 52}, 0},
    {"C2-E4", {36, 43, 52, 60, 64}, 0},
    {"C3-E5", kFiveNoteChord, 1},
    {"C4-C6", {60, 67, 72, 76, 84}, 2},
    {"D5-C6", {74, 77, 79, 81, 84}, 2},
    {"C6-C7", {84, 88, 91, 93, 96}, 2},
}};

const VodizivUdo::ParameterDescriptors& BankDescriptors();
// The claims of every preset of the description, in its order.
const std::vector<PresetClaims>& BankClaims();
const PresetClaims& ClaimsOf(const std::string& preset);
std::vector<std::string> BankPresetNames();
// The presets as the bank ships them: the values of their files, by preset name.
const std::map<std::string, StoredValues>& BankValues();
// The plug-in bundle the presets play through, loaded as a host loads it.
const std::string& ProductBundle();

// Whether the stored value of `name` is the one `readable` (JSON text) gives.
bool Is(const StoredValues& values, const std::string& name, const std::string& readable);
bool Contains(const std::vector<std::string>& list, const std::string& text);
// Whether line 1 or 2 sounds in the line mode of `values`.
bool LinePlays(const StoredValues& values, int line);
// Whether the preset's notes or modulation draw random values (steps, the sample-and-hold; its
// noise runs on evenly): two renders on one instance then play different draws, and what a change
// does is heard against a render on an instance of its own, whose draws come in the same order
// (the test executable's fixed clock seeds them alike).
bool DrawsAtRandom(const PresetClaims& claims, const StoredValues& values);
// Whether the preset plays the noise generator.
bool PlaysNoise(const StoredValues& values);
// The chord played by `player`, or, for a preset that draws at random (or wherever `strikeAlike`:
// a strike's peaks depend on what the instance played before, the phases its voices were left at,
// and on a noise's draws), by a fresh instance on the same path (its release frame in
// `releaseFrame` when given), struck `onset` frames after the load.
Stereo PlayAlike(PresetPlayer& player, const PresetClaims& claims, const StoredValues& values, uint8_t velocity = 100,
                 const std::vector<uint8_t>& notes = kChord, Hands hands = {}, size_t held = kHeldFrames,
                 size_t released = kPhraseFrames - kHeldFrames, size_t* releaseFrame = nullptr, bool strikeAlike = false,
                 size_t onset = kFirstOnset);
// A preset's level moved by `decibels` before the output stage, in its voice: its lines'
// amplitude envelopes (peak and sustain, none over their top); and after it, in the output gain of
// its fourth slot's limiter.
ReadableValues VoiceLevelBy(const std::string& preset, double decibels);
ReadableValues LevelAfterStageBy(const std::string& preset, double decibels);
// `changes` and then `more` over them.
ReadableValues Both(ReadableValues changes, const ReadableValues& more);
// A parameter of a preset moved by `by` as the panel shows it.
ReadableValues ValueBy(const std::string& preset, const std::string& name, double by);
// A preset's name as a test name (letters and digits, the rest "_").
std::string TestName(const std::string& preset);

// What a check found wrong with a preset's sound: the kind of fault and what was measured.
struct Fault
{
    std::string kind;
    std::string detail;
};
std::string Describe(const std::vector<Fault>& faults);
bool HasFault(const std::vector<Fault>& faults, const std::string& kind);
std::string Db(double value);

// The vibrato of a preset's held middle C (the line it sounds on alone, dry: no effects, unison,
// noise or arpeggio to blur its pitch), cents, with the hands as given.
double DryVibrato(PresetPlayer& player, const PresetClaims& claims, const StoredValues& values, Hands hands);
// The same with the hands at rest, with the wheel full up and with channel pressure full (a note
// of its own for each), on `note` (middle C unless told): the swing of each; and against the note
// at rest, stretch by stretch, the swing each hand adds and how far it moves the pitch's centre
// (the median of the difference, cents). A tone whose waveform changes as it fades reads a low
// note's pitch drifting a little; the same drift in both renders, the difference is the hand's.
struct Vibratos
{
    double plain = 0.0, wheel = 0.0, pressure = 0.0;
    double wheelAdded = 0.0, pressureAdded = 0.0;
    double wheelCentre = 0.0, pressureCentre = 0.0;
};
Vibratos DryVibratos(PresetPlayer& player, const PresetClaims& claims, const StoredValues& values, uint8_t note = 60);

} // namespace Corvane::Test
