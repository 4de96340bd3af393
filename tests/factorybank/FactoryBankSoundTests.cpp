// The factory bank sounds as its presets say: each shipped preset file plays a fixed phrase (a
// chord held for two seconds, then released) on the engine library, the mod wheel moved as a host
// sends CC 1, and what its claims in the bank's description say is measured on the render: the
// parts that must be heard, the interval between its lines, a stereo image, how it holds its
// level while the keys are held, what the hands do. Every preset is as loud as the bank's target
// (or its peaks), carries no offset, and no two sound alike; the bank's level is measured, and a
// few presets' figures compared, through the plug-in bundle loaded as a host loads it (the file's
// values restored as its state, the notes and CC 1 sent as MIDI). Each render is written as a WAV file and a
// spectrogram picture to test-audio/factory-bank/ in the build folder, to listen and look at.

#include "tests/common/AudioTestUtils.h"
#include "tests/factorybank/PresetClaims.h"
#include "tests/factorybank/PresetPlayer.h"
#include "tests/factorybank/SoundMeasures.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "tools/factorybank/FactoryBankBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <tuple>

using namespace Corvane;
namespace Sound = Corvane::Test;
using Sound::PresetClaims;
using Sound::Stereo;
using Sound::StoredValues;

namespace
{
const std::string kDescription = std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/FactoryBank.json";
const std::string kParamXml = std::string(LUMO_SOURCE_DIR) + "/data/resources/Lumo V.xml";
const std::string kBankFolder = std::string(LUMO_SOURCE_DIR) + "/data/preset/Lumo V/Factory/Lumo V Factory";
// The plug-in the presets play through, loaded as a host loads it.
const std::string kBundle = LUMO_PRODUCT_BUNDLE;

// What the bank is held to, measured on the shipped preset files:
// Loudness of the held chord (integrated, K-weighted, gated) every preset meets within
// kLoudnessWindow, with Master Volume at its default: the level the sounds' own parameters give,
// as loud as a player expects a synthesizer's starting sounds. The bank's median lies within
// kMedianWindow of the target, and kWithinShare of all presets within kLoudnessWindow of the
// median: plucks, pianos and drums too, their strikes held under the peak by the limiter in their
// last slot.
constexpr double kTargetLoudness = -18.0;
constexpr double kLoudnessWindow = 3.0;
constexpr double kMedianWindow = 2.0;
constexpr double kWithinShare = 0.9;
// Above this the phrase, or five notes at velocity 127, would clip on a louder chord.
constexpr double kHighestPeak = -1.0;
// A sound's peaks cap its level: one whose five-note chord peaks within this of kHighestPeak may
// sit under the window (one of the few a limiter cannot lift without flattening its velocity).
constexpr double kCeilingMargin = 3.0;
// The median preset's phrase peaks in this range (dBFS).
constexpr double kMedianPeakLow = -10.0, kMedianPeakHigh = -3.0;
// While it plays, a sound's offset stays this far under its level (dB).
constexpr double kHighestDc = -40.0;
// The mod wheel turned full up (CC 1 at 127): a vibrato it claims swings within these (cents,
// half the swing), and a brightness it claims costs no more level than this (dB).
constexpr double kLeastVibrato = 15.0, kMostVibrato = 50.0;
// The wheel's own share of that vibrato, over the sound's own (cents).
constexpr double kWheelVibrato = 8.0;
constexpr double kBrightnessLevelLoss = 2.0;
// A part is heard when taking it out changes the phrase by at least this much (difference level
// relative to the phrase, dB).
constexpr double kAudibleChange = -20.0;
constexpr double kStereoCorrelation = 0.9;
constexpr double kIntervalCents = 15.0;
// No two presets' band spectrograms are closer (dB).
constexpr double kLeastDistance = 4.0;
// Middle C, where the plain tones are measured.
constexpr double kMiddleC = 261.6255653;
// A line's fundamental is within this of the strongest partial, and this close to its key.
constexpr double kFundamentalWithin = 20.0;
constexpr double kPitchCents = 20.0;
// A sound that glides starts its first note after a load this close to the note's pitch.
constexpr double kStartPitchCents = 50.0;
// The channels are within this of each other (dB).
constexpr double kChannelBalance = 3.0;
// The first 10 ms of a tone that is not struck rise no more over what follows (dB).
constexpr double kOnsetBurst = 6.0;
// A drum has fallen this far under its loudest 0.75 s after its hit, and every preset this far a
// second after the keys are let go (dB).
constexpr double kDrumRing = 30.0;
constexpr double kAfterRelease = 10.0;
// A release's highest partials rise no more over the held tone's (dB): a step at the note-off
// reads well over it (Rubber Sub: +37 dB with no release, +20 dB with 1 ms, +7 dB with 5 ms), a
// 10 ms release under it (+2 dB).
constexpr double kReleaseClick = 6.0;
// A chord let go early, while a strike decays or a swell rises (frames from its start).
constexpr size_t kEarlyRelease = 14400;
// A harder key or a controller turned up makes it this much louder (dB) or brighter (factor of
// the spectral centroid) where the preset claims so; velocities 40 against 110.
constexpr double kLevelResponse = 4.0;
constexpr double kBrightnessResponse = 1.1;
// A sequence whose steps vary has this many of the held chord's steps differ from the same steps
// with that lane held still: left out, or by an accent (dB) or a jump of the centroid (octaves; a
// fifth is 0.58).
constexpr int kStepsThatDiffer = 3;
constexpr double kStepAccent = 3.0;
constexpr double kStepJump = 0.58;

const VodizivUdo::ParameterDescriptors& Descriptors()
{
    return Lumo::LoadLumoDescriptors(kParamXml);
}

const std::vector<PresetClaims>& Claims()
{
    static const std::vector<PresetClaims> claims = Sound::ReadPresetClaims(kDescription);
    return claims;
}

// The presets as the bank ships them: the values of its files.
const std::map<std::string, StoredValues>& Values()
{
    static const std::map<std::string, StoredValues> values = [] {
        std::map<std::string, StoredValues> byName;
        for (const auto& claims : Claims())
        {
            JuceCorvaneLib::PresetData read;
            if (!JuceCorvaneLib::ReadPresetFile(kBankFolder + "/" + claims.name, read, 0))
                throw std::runtime_error("cannot read the preset file of " + claims.name);
            byName[claims.name] = StoredValues(read.mValues.begin(), read.mValues.end());
        }
        return byName;
    }();
    return values;
}

std::vector<std::string> PresetNames()
{
    std::vector<std::string> names;
    for (const auto& claims : Claims())
        names.push_back(claims.name);
    return names;
}

bool Is(const StoredValues& values, const std::string& name, const std::string& readable)
{
    return values.at(name) == Lumo::ToStoredValue(Descriptors(), name, readable);
}

bool Contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// How a preset of a type holds its level while the keys are held, where the type says it.
std::string EnvelopeOfType(const std::string& type, const std::string& subtype)
{
    static const std::map<std::string, std::string> bySubtype = {
        {"Plucked Bass", "decaying"}, {"Plucked Lead", "decaying"},    {"Percussive Lead", "decaying"},
        {"Evolving Keys", ""},        {"Plucked Strings", "decaying"}, {"Guitar", "decaying"},
        {"Hit", "decaying"},          {"Bowed Strings", "sustained"},  {"String Ensemble", "sustained"},
        {"Drum Loop", "repeating"},
    };
    static const std::map<std::string, std::string> byType = {
        {"Pad", "sustained"},      {"Organ", "sustained"},    {"Brass & Winds", "sustained"}, {"Vocal", "sustained"},
        {"Keys", "decaying"},      {"Piano", "decaying"},     {"Electric Piano", "decaying"}, {"Drums", "decaying"},
        {"Sequence", "repeating"},
    };
    if (const auto found = bySubtype.find(subtype); found != bySubtype.end())
        return found->second;
    const auto found = byType.find(type);
    return found != byType.end() ? found->second : std::string();
}

std::filesystem::path AudioFolder()
{
    const auto folder = std::filesystem::path(LUMO_BINARY_DIR) / "test-audio" / "factory-bank";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string TestName(const std::string& preset)
{
    std::string name;
    for (char c : preset)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// One engine library for the suite: a process runs many of its tests (the sanitizer build's).
class FactoryPresetSound : public ::testing::TestWithParam<std::string>
{
protected:
    static void SetUpTestSuite() { sPlayer = std::make_unique<Sound::PresetPlayer>(Descriptors()); }
    static void TearDownTestSuite() { sPlayer.reset(); }
    static std::unique_ptr<Sound::PresetPlayer> sPlayer;
};
std::unique_ptr<Sound::PresetPlayer> FactoryPresetSound::sPlayer;
} // namespace

// What the bank's description says of a preset is true of its values: two lines both sound, an
// active effect is heard, line modulation and the arpeggiator are claimed where they are on.
TEST_P(FactoryPresetSound, ClaimsCoverWhatItsValuesTurnOn)
{
    const auto& claims = *std::find_if(Claims().begin(), Claims().end(), [](const auto& c) { return c.name == GetParam(); });
    const StoredValues& values = Values().at(GetParam());
    auto claimed = [&](const std::string& part) { return Contains(claims.sounding, part); };

    const bool twoLines = Is(values, "LineMode", "\"Lines 1 + 2\"") || Is(values, "LineMode", "\"Line 1 + Copy\"");
    if (twoLines)
    {
        EXPECT_TRUE(claimed("Line 1") && claimed("Line 2")) << "plays two lines";
    }
    for (int slot = 1; slot <= 4; ++slot)
    {
        const std::string fx = "FX" + std::to_string(slot);
        if (!Is(values, fx + "_ModuleType", "\"None\"") && Is(values, fx + "_Bypass", "\"Off\""))
        {
            EXPECT_TRUE(claimed(fx)) << fx << " is on";
        }
    }
    if (twoLines && Is(values, "ModMode", "\"Ring\""))
    {
        EXPECT_TRUE(claimed("Ring")) << "ring modulation is on";
    }
    if (twoLines && Is(values, "ModMode", "\"Noise\""))
    {
        EXPECT_TRUE(claimed("Noise")) << "noise modulation is on";
    }
    if (Is(values, "ArpSeq_ArpSeqMode", "\"On\""))
    {
        EXPECT_TRUE(claimed("Arpeggiator") && claims.envelope == "repeating") << "the arpeggiator is on";
    }
    if (claims.interval)
    {
        EXPECT_TRUE(twoLines) << "an interval needs two lines";
    }
    // Steps that change from one to the next are claimed, lane by lane, and need the arpeggiator;
    // a lane's random amount varies the steps only while its deviations are drawn anew.
    for (const std::string way : {"rests", "velocity", "octave"})
    {
        const auto [name, still] = Sound::WithoutStepVariation(way).front();
        const bool varies = std::fabs(values.at(name) - Lumo::ToStoredValue(Descriptors(), name, still)) > 1e-6f &&
                            (way == "rests" || !Is(values, "ArpSeq_RandomizeRate", "\"Off\""));
        EXPECT_EQ(varies, Contains(claims.steps, way)) << "the steps' " << way;
    }
    if (!claims.steps.empty())
    {
        EXPECT_TRUE(Is(values, "ArpSeq_ArpSeqMode", "\"On\"")) << "steps play through the arpeggiator";
    }
    const std::string typical = EnvelopeOfType(claims.type, claims.subtype);
    if (!typical.empty())
    {
        EXPECT_EQ(claims.envelope, typical) << claims.type << " / " << claims.subtype;
    }
    // The sound's own parameters set its level: a load leaves the player's master level alone.
    EXPECT_EQ(values.at("MasterVolume"), Lumo::ToStoredValue(Descriptors(), "MasterVolume", "-6")) << "Master Volume moved";
    EXPECT_TRUE(Contains(claims.velocity, "level")) << "a harder key must play louder";
    // A sound without a pitch to hold has no vibrato to give.
    if (claims.unpitched)
    {
        EXPECT_NE(claims.modWheel, "vibrato") << "the mod wheel's vibrato on an unpitched sound";
    }
    // A controller routed through the matrix is claimed, with what it does.
    for (const auto& [source, claim, controller] : {std::tuple{"_ControlSrc6_Amount", &claims.modWheel, "the mod wheel"},
                                                    {"_ControlSrc8_Amount", &claims.aftertouch, "aftertouch"}})
    {
        bool routed = false;
        for (const auto& [name, value] : values)
            routed = routed || (name.find(source) != std::string::npos && value != 0.5f);
        EXPECT_EQ(routed, !claim->empty()) << controller << (routed ? " is routed but not claimed" : " is claimed but not routed");
    }
}

namespace
{
// What a check found wrong with a preset's sound: the kind of fault and what was measured.
struct Fault
{
    std::string kind;
    std::string detail;
};

std::string Describe(const std::vector<Fault>& faults)
{
    std::string text;
    for (const auto& fault : faults)
        text += "\n  " + fault.kind + ": " + fault.detail;
    return text;
}

std::string Db(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f dB", value);
    return text;
}

bool LinePlays(const StoredValues& values, int line)
{
    const bool alone1 = Is(values, "LineMode", "\"Line 1\""), alone2 = Is(values, "LineMode", "\"Line 2\"");
    return line == 1 ? !alone2 : !alone1;
}

// The vibrato of a preset's held middle C (the line it sounds on alone, dry: no effects,
// unison, noise or arpeggio to blur its pitch), cents, with the wheel full up and without it.
std::pair<double, double> WheelVibrato(Sound::PresetPlayer& player, const PresetClaims& claims, const StoredValues& values)
{
    const int line = LinePlays(values, 1) ? 1 : 2;
    Sound::ReadableValues alone;
    for (const char* part : {line == 1 ? "Line 2" : "Line 1", "FX1", "FX2", "FX3", "FX4", "Ring", "Noise Generator",
                             "Arpeggiator", "Unison"})
        for (const auto& value : Sound::WithoutPart(part))
            alone.push_back(value);
    const StoredValues dry = player.With(values, alone);
    const double semitones = claims.transpose + (line == 2 ? claims.interval.value_or(0.0) : 0.0);
    const double hz = kMiddleC * std::pow(2.0, semitones / 12.0);
    // From 0.3 s, after pitch envelopes and a vibrato's delay, to 1.5 s.
    const size_t from = size_t(0.3 * Sound::kMeasureRate), to = size_t(1.5 * Sound::kMeasureRate);
    auto depth = [&](int wheel) {
        const Stereo tone = player.PlayNote(dry, 60, to + 4800, wheel);
        return Sound::VibratoCents(tone.left, from, to, hz / 1.5, hz * 1.5);
    };
    return {depth(127), depth(Sound::kNoController)};
}

// Every check of a preset's sound, on its phrase and the renders its claims need. Each fault
// names its kind, so that a preset broken on purpose shows which check caught it.
// `loadForgets` false: a load that keeps the note played before it as the glide's start.
// `only` a kind: the checks of that kind and the measures of the phrase, with no other render
// (the other checks' renders are most of a preset's time); `phrase` stays empty when that kind's
// checks need none.
std::vector<Fault> SoundFaults(Sound::PresetPlayer& player, const PresetClaims& claims, const StoredValues& values,
                               Stereo& phrase, bool loadForgets = true, const std::string& only = "")
{
    std::vector<Fault> faults;
    auto fault = [&](const std::string& kind, const std::string& detail) { faults.push_back({kind, detail}); };
    auto checks = [&](std::initializer_list<const char*> kinds) {
        return only.empty() || std::any_of(kinds.begin(), kinds.end(), [&](const char* kind) { return only == kind; });
    };
    const bool onPhrase = only.empty() || !checks({"pitch", "interval", "glide", "steps", "velocity"});
    size_t releaseFrame = 0;
    if (onPhrase)
    {
        phrase = player.PlayChord(values);
        releaseFrame = player.ReleaseFrame();
        if (const double peak = Sound::PeakDb(phrase); peak >= kHighestPeak)
            fault("peak", "the phrase peaks at " + Db(peak));
        if (const double balance = Sound::ChannelBalanceDb(phrase); std::fabs(balance) > kChannelBalance)
            fault("balance", "the right channel is " + Db(balance) + " against the left");
        if (claims.stereo && Sound::Correlation(phrase) >= kStereoCorrelation)
            fault("stereo", "correlation " + std::to_string(Sound::Correlation(phrase)));
        if (const double dc = Sound::DcDb(phrase, 0, releaseFrame); dc > kHighestDc)
            fault("dc", "an offset " + Db(dc) + " under the level while the chord plays");
    }
    double fullPeak = -std::numeric_limits<double>::infinity();
    if (checks({"peak", "loudness"}))
    {
        fullPeak = Sound::PeakDb(player.PlayChord(values, 127, Sound::kFiveNoteChord));
        if (fullPeak >= kHighestPeak)
            fault("peak", "a five-note chord at velocity 127 peaks at " + Db(fullPeak));
    }
    if (onPhrase && checks({"loudness"}))
    {
        // A sound whose peaks stand far over its level (a pluck, a drum, short steps) is as loud
        // as they let it be: under the window only where its fullest chord reaches the ceiling.
        const double loudness = Sound::Loudness(phrase);
        const bool atCeiling = fullPeak >= kHighestPeak - kCeilingMargin;
        if (loudness > kTargetLoudness + kLoudnessWindow || (loudness < kTargetLoudness - kLoudnessWindow && !atCeiling))
            fault("loudness", Db(loudness) + " (its fullest chord peaks at " + Db(fullPeak) + "), the bank's window is " +
                                  Db(kTargetLoudness) + " +- " + Db(kLoudnessWindow));
    }
    for (const auto& part : claims.sounding)
    {
        if (!checks({"part"}))
            break;
        const Stereo without = player.PlayChord(player.With(values, Sound::WithoutPart(part)));
        if (Sound::DifferenceDb(phrase, without) <= kAudibleChange)
            fault("part", part + " is not heard");
    }

    // Middle C held; the spectrum is taken from 0.1 s on, after attack blips and before a plucked
    // tone has faded (a sequence's short notes from 20 ms on). Each line that plays sounds where
    // the claims put it, in both channels.
    const size_t kFrom = claims.envelope == "repeating" ? 960 : 4800;
    const size_t frames = kFrom + 32768;
    double lineHz[2] = {0.0, 0.0};
    for (int line = 1; line <= 2 && !claims.unpitched && checks({"pitch", "interval"}); ++line)
    {
        if (!LinePlays(values, line) && !claims.interval)
            continue;
        const Stereo tone = player.PlayNote(player.With(values, Sound::PlainTone(line)), 60, frames);
        const double semitones = claims.transpose + (line == 2 ? claims.interval.value_or(0.0) : 0.0);
        const double expected = kMiddleC * std::pow(2.0, semitones / 12.0);
        for (const auto* channel : {&tone.left, &tone.right})
        {
            const double hz = Sound::Fundamental(*channel, kFrom, kFundamentalWithin);
            if (hz <= 0.0 || std::fabs(1200.0 * std::log2(hz / expected)) > kPitchCents)
                fault("pitch", "line " + std::to_string(line) + " sounds at " + std::to_string(hz) + " Hz, not " +
                                   std::to_string(expected) + " Hz (" + (channel == &tone.left ? "left" : "right") + ")");
        }
        lineHz[line - 1] = Sound::Fundamental(tone.left, kFrom);
    }
    // A sound that glides glides from the first note played after a load, not from a note
    // played before it: the first note's plain tone (no pitch or DCW envelope), 5 to 25 ms after its
    // key, is at its pitch although a note two octaves under it was played before the load.
    if (!claims.unpitched && !Is(values, "Portamento", "\"0 ms\"") && checks({"glide"}))
    {
        const int line = LinePlays(values, 1) ? 1 : 2;
        const StoredValues plain = player.With(values, Sound::PlainTone(line));
        Sound::ReadableValues steady = Sound::WithoutPart("Pitch EG " + std::to_string(line));
        for (const auto& value : Sound::WithoutPart("DCW EG " + std::to_string(line)))
            steady.push_back(value);
        const Stereo tone = player.PlayNoteAfter(player.With(plain, steady), 36, 60, 4800, loadForgets);
        const double semitones = claims.transpose + (line == 2 ? claims.interval.value_or(0.0) : 0.0);
        const double expected = kMiddleC * std::pow(2.0, semitones / 12.0);
        const double hz = Sound::PeriodHz(tone.left, 240, 960, expected / 4.0, expected * 1.5);
        if (hz <= 0.0 || std::fabs(1200.0 * std::log2(hz / expected)) > kStartPitchCents)
            fault("glide", "the first note after a load starts at " + std::to_string(hz) + " Hz, not " +
                               std::to_string(expected) + " Hz");
    }
    if (claims.interval && lineHz[0] > 0.0 && lineHz[1] > 0.0 &&
        std::fabs(1200.0 * std::log2(lineHz[1] / lineHz[0]) - 100.0 * *claims.interval) > kIntervalCents)
        fault("interval", "line 1 at " + std::to_string(lineHz[0]) + " Hz, line 2 at " + std::to_string(lineHz[1]) + " Hz");

    // While the chord is held: the loudest 50 ms against the last quarter second.
    double loudest = 0.0;
    if (onPhrase)
    {
        const auto levels = Sound::LevelsOverTime(phrase, 2400, 0, Sound::kHeldFrames);
        loudest = *std::max_element(levels.begin(), levels.end());
        const double end = Sound::LevelsOverTime(phrase, 12000, Sound::kHeldFrames - 12000, Sound::kHeldFrames).front();
        if (claims.envelope == "sustained")
        {
            if (end <= loudest - 6.0)
                fault("envelope", "does not hold its level: " + Db(end - loudest) + " at the end of the chord");
            // A tone that is not struck starts without a click or a burst.
            if (const double burst = Sound::OnsetBurstDb(phrase); burst > kOnsetBurst)
                fault("click", "the first 10 ms are " + Db(burst) + " over the tone that follows");
        }
        else if (claims.envelope == "decaying")
        {
            if (end >= loudest - 10.0)
                fault("envelope", "does not decay: " + Db(end - loudest) + " at the end of the chord");
        }
        else if (Sound::CountNoteStarts(phrase, 0, Sound::kHeldFrames) < 8)
            fault("envelope", "plays no notes of its own");
        if (claims.type == "Drums" && claims.envelope == "decaying")
        {
            const double ring = Sound::LevelsOverTime(phrase, 12000, 36000, 48000).front();
            if (ring >= loudest - kDrumRing)
                fault("envelope", "a drum still rings at " + Db(ring - loudest) + " after 0.75 s");
        }
    }
    // A sequence whose steps vary plays steps unlike the same steps with that lane held still
    // (the other lanes and the random draws stay as they were: they come in the same order): steps
    // left out, accents of 3 dB or more, jumps of a fifth or more in brightness. Effects off, so
    // that echoes do not blur the steps.
    if (!claims.steps.empty() && checks({"steps"}))
    {
        const Sound::ReadableValues dry = {
            {"FX1_Bypass", "\"On\""}, {"FX2_Bypass", "\"On\""}, {"FX3_Bypass", "\"On\""}, {"FX4_Bypass", "\"On\""}};
        const StoredValues played = player.With(values, dry);
        const auto varied = Sound::Steps(player.PlayChord(played), 0, Sound::kHeldFrames);
        for (const auto& lane : claims.steps)
        {
            const auto still = Sound::Steps(player.PlayChord(player.With(played, Sound::WithoutStepVariation(lane))), 0, Sound::kHeldFrames);
            int differing = 0;
            for (const auto& step : still)
            {
                const auto match = std::find_if(varied.begin(), varied.end(), [&](const Sound::Step& s) {
                    return std::max(s.start, step.start) - std::min(s.start, step.start) <= size_t(0.015 * Sound::kMeasureRate);
                });
                if (lane == "rests")
                    differing += match == varied.end();
                else if (match == varied.end() || !(step.brightness > 0.0 && match->brightness > 0.0))
                    continue;
                else if (lane == "octave")
                    differing += std::fabs(std::log2(match->brightness / step.brightness)) >= kStepJump;
                else
                    differing += std::fabs(match->peakDb - step.peakDb) >= kStepAccent;
            }
            if (differing < kStepsThatDiffer)
                fault("steps", "the " + lane + " of " + std::to_string(differing) + " of " + std::to_string(still.size()) +
                                   " steps differs");
        }
    }
    if (onPhrase)
    {
        // A second after the keys are let go the sound has died away.
        const double after = Sound::LevelsOverTime(phrase, 12000, Sound::kPhraseFrames - 12000, Sound::kPhraseFrames).front();
        if (after >= loudest - kAfterRelease)
            fault("release", "still " + Db(after - loudest) + " a second after the release");
        // Letting go of the keys ends the tone without a click: after the held chord, and after
        // one let go while its envelopes still move (a strike's decay, a swell, a sweep).
        if (const double click = Sound::ReleaseClickDb(phrase, releaseFrame); click > kReleaseClick)
            fault("release click", "the highest partials rise " + Db(click) + " at the note-off");
        const Stereo early = player.PlayChord(values, 100, Sound::kChord, Sound::kNoController, kEarlyRelease);
        if (const double click = Sound::ReleaseClickDb(early, player.ReleaseFrame()); click > kReleaseClick)
            fault("release click", "the highest partials rise " + Db(click) + " at a note-off " +
                                       std::to_string(kEarlyRelease * 1000 / size_t(Sound::kMeasureRate)) + " ms in");
    }

    // The hands: a harder key, the mod wheel and aftertouch each do what the claims say.
    auto responds = [&](const std::string& kind, const std::string& response, const Stereo& low, const Stereo& high) {
        if (response == "level" && Sound::Loudness(high) - Sound::Loudness(low) < kLevelResponse)
            fault(kind, "louder by " + Db(Sound::Loudness(high) - Sound::Loudness(low)) + " only");
        else if (response == "brightness")
        {
            const double ratio = Sound::Brightness(high, 0, Sound::kHeldFrames) / Sound::Brightness(low, 0, Sound::kHeldFrames);
            if (!(ratio >= kBrightnessResponse))
                fault(kind, "brighter by a factor of " + std::to_string(ratio) + " only");
        }
        else if (Sound::DifferenceDb(low, high) <= kAudibleChange)
            fault(kind, response + " is not heard");
    };
    if (!claims.velocity.empty() && checks({"velocity"}))
    {
        const Stereo soft = player.PlayChord(values, 40), hard = player.PlayChord(values, 110);
        for (const auto& response : claims.velocity)
            responds("velocity", response, soft, hard);
    }
    // The wheel as a player moves it: CC 1 sent full up after the load, before the keys.
    if (!claims.modWheel.empty() && checks({"mod wheel"}))
    {
        if (claims.modWheel == "vibrato")
        {
            const auto [cents, plain] = WheelVibrato(player, claims, values);
            std::printf("%s: the wheel's vibrato +-%.1f cents (+-%.1f without it)\n", claims.name.c_str(), cents, plain);
            if (!(cents >= kLeastVibrato && cents <= kMostVibrato && cents - plain >= kWheelVibrato))
                fault("mod wheel", "a vibrato of +-" + std::to_string(cents) + " cents at full wheel (+-" +
                                       std::to_string(plain) + " without it)");
        }
        else
        {
            const Stereo turned = player.PlayChord(values, 100, Sound::kChord, 127);
            responds("mod wheel", claims.modWheel, phrase, turned);
            const double change = Sound::Loudness(turned) - Sound::Loudness(phrase);
            if (claims.modWheel == "brightness" && change < -kBrightnessLevelLoss)
                fault("mod wheel", "brighter, but " + Db(change) + " in level");
        }
    }
    if (!claims.aftertouch.empty() && checks({"aftertouch"}))
    {
        StoredValues turned = values;
        turned["VST3_AfterTouch"] = 1.0f;
        responds("aftertouch", claims.aftertouch, phrase, player.PlayChord(turned));
    }
    return faults;
}

const PresetClaims& ClaimsOf(const std::string& name)
{
    return *std::find_if(Claims().begin(), Claims().end(), [&](const auto& c) { return c.name == name; });
}
} // namespace

// The phrase is as loud as the bank's target, does not clip, and sounds as the claims say.
TEST_P(FactoryPresetSound, SoundsAsItsClaimsSay)
{
    const auto& claims = ClaimsOf(GetParam());
    Sound::PresetPlayer& player = *sPlayer;
    ASSERT_TRUE(player.IsLoaded()) << player.Error();

    Stereo phrase;
    const auto faults = SoundFaults(player, claims, Values().at(GetParam()), phrase);
    ASSERT_EQ(phrase.Frames(), Sound::kPhraseFrames);
    const auto folder = AudioFolder();
    std::vector<float> interleaved;
    for (size_t i = 0; i < phrase.Frames(); ++i)
        interleaved.insert(interleaved.end(), {phrase.left[i], phrase.right[i]});
    EXPECT_TRUE(Sound::WriteWav((folder / (claims.name + ".wav")).string(), {2, 48000, interleaved}));
    EXPECT_TRUE(Sound::WriteSpectrogramPng(phrase, (folder / (claims.name + ".png")).string()));
    EXPECT_TRUE(faults.empty()) << Describe(faults);
}

// Presets of the bank broken on purpose, each the way a preset goes wrong: the checks above
// find each fault and name its kind.
TEST(FactoryBankSound, ChecksCatchPresetsBrokenOnPurpose)
{
    struct Broken
    {
        const char* preset;
        const char* what;
        Sound::ReadableValues changes;
        const char* kind;
        bool loadForgets = true;
    };
    const Broken cases[] = {
        {"Rubber Sub", "a bass moved up two octaves", {{"OctaveShift", "1"}}, "pitch"},
        {"Slow Tide", "panned hard to one side", {{"Osc1_Pan", "-100"}, {"Osc2_Pan", "-100"}, {"FX1_Bypass", "\"On\""}, {"FX2_Bypass", "\"On\""}}, "balance"},
        {"Rubber Sub", "its line panned hard right", {{"Osc1_Pan", "100"}}, "balance"},
        {"Twin Line Bass", "both lines panned hard left", {{"Osc1_Pan", "-100"}, {"Osc2_Pan", "-100"}}, "balance"},
        {"Choir Haze", "a click at note-on",
         {{"Osc1_AMPEGADSRAttack", "0"}, {"Osc1_AMPEGADSRDecay", "0.004"}, {"Osc1_AMPEGADSRPeak", "100"}, {"Osc1_AMPEGADSRSustain", "20"}},
         "click"},
        {"Felt Piano",
         "deaf to velocity",
         {{"Modulations_ControlDst8_ControlSrc5_Amount", "0"},
          {"Modulations_ControlDst9_ControlSrc5_Amount", "0"}},
         "velocity"},
        {"Glass Lead", "the mod wheel routed nowhere", {{"Modulations_ControlDst4_ControlSrc6_Amount", "0"}}, "mod wheel"},
        {"Tine EP", "the wheel's vibrato at half its range", {{"Modulations_ControlDst4_ControlSrc6_Amount", "50"}}, "mod wheel"},
        {"Pulse Pluck Bass", "a brightness wheel that takes the level down",
         {{"Modulations_ControlDst8_ControlSrc6_Amount", "-40"}}, "mod wheel"},
        {"Felt Piano", "a brightness wheel that does not brighten", {{"Modulations_ControlDst6_ControlSrc6_Amount", "0"},
                                                                    {"Modulations_ControlDst7_ControlSrc6_Amount", "0"}}, "mod wheel"},
        {"Warm Pad", "aftertouch routed nowhere", {{"Modulations_ControlDst4_ControlSrc8_Amount", "0"}}, "aftertouch"},
        {"Glass Lead", "its chorus off, left mono", {{"FX1_Bypass", "\"On\""}}, "stereo"},
        {"Warm Pad", "10 dB under the bank", {{"MasterVolume", "-16"}}, "loudness"},
        {"Marimba Bar", "a chord over full scale", {{"MasterVolume", "6"}}, "peak"},
        {"Warm Pad", "6 dB over the bank", {{"MasterVolume", "0"}}, "loudness"},
        {"Hand Clap", "a drum 6 dB under its ceiling", {{"MasterVolume", "-12"}}, "loudness"},
        {"Stepped Fifths", "its high-pass left out: its pulses' offset", {{"FX3_Bypass", "\"On\""}}, "dc"},
        {"White Noise Wash", "brown noise with no high-pass under it", {{"NoiseGenerator_NoiseColor", "0"}, {"FX3_Bypass", "\"On\""}}, "dc"},
        {"Round Kick", "a drum that rings on", {{"Osc1_AMPEGADSRDecay", "4"}}, "envelope"},
        {"Warm Pad", "its release cut off at once", {{"Osc1_AMPEGADSRRelease", "0"}, {"Osc2_AMPEGADSRRelease", "0"}}, "release click"},
        {"Felt Piano", "its release cut off at once (a click the held chord's faded tail hides)",
         {{"Osc1_AMPEGADSRRelease", "0"}, {"Osc2_AMPEGADSRRelease", "0"}}, "release click"},
        {"Pulse Runner", "every step played", {{"ArpSeq_TrigProba1", "100"}}, "steps"},
        {"Pulse Runner", "no accents", {{"ArpSeq_Random3_Amount", "0"}}, "steps"},
        {"Swing Steps", "its step lanes drawn once, never again", {{"ArpSeq_RandomizeRate", "\"Off\""}}, "steps"},
        {"Drawbar Organ", "a release that never ends", {{"Osc1_AMPEGADSRRelease", "8"}, {"Osc2_AMPEGADSRRelease", "8"}}, "release"},
        {"Glass Lead", "a glide from the note played before the load", {}, "glide", false},
        {"Rubber Sub", "a glide from the note played before the load", {}, "glide", false},
    };
    Sound::PresetPlayer player(Descriptors());
    ASSERT_TRUE(player.IsLoaded()) << player.Error();
    // CC 1 reaches the wheel's parameter, as the plug-in assigns it.
    ASSERT_TRUE(player.ControllerParameter(1).has_value());
    for (const auto& broken : cases)
    {
        SCOPED_TRACE(std::string(broken.preset) + ": " + broken.what);
        Stereo phrase;
        const auto faults = SoundFaults(player, ClaimsOf(broken.preset), player.With(Values().at(broken.preset), broken.changes),
                                        phrase, broken.loadForgets, broken.kind);
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const Fault& f) { return f.kind == broken.kind; }))
            << "no " << broken.kind << " fault; found:" << Describe(faults);
    }
}

// The bank's figures do not depend on the path the presets play through: a few presets (held, struck,
// a drum, a mono lead, with a vibrato and a brightness wheel) played through the plug-in bundle, loaded as a
// host loads it, with their values restored as its state and the wheel sent as MIDI CC 1, measure
// as they do on the engine library; and through the bundle too, presets broken on purpose are
// caught by the checks that catch them on the engine.
TEST(FactoryBankSound, TheBundlePlaysThePresetsAsTheEngineDoes)
{
    Sound::PresetPlayer engine(Descriptors()), bundle(Descriptors(), kBundle);
    ASSERT_TRUE(engine.IsLoaded()) << engine.Error();
    struct Figure
    {
        const char* what;
        std::function<double(Sound::PresetPlayer&, const PresetClaims&, const StoredValues&)> measure;
        double tolerance;
    };
    const Figure figures[] = {
        {"loudness (LUFS)", [](auto& p, auto&, auto& v) { return Sound::Loudness(p.PlayChord(v)); }, 0.3},
        {"five notes at 127, peak (dBFS)", [](auto& p, auto&, auto& v) { return Sound::PeakDb(p.PlayChord(v, 127, Sound::kFiveNoteChord)); }, 0.5},
        {"velocity 110 over 40 (dB)",
         [](auto& p, auto&, auto& v) { return Sound::Loudness(p.PlayChord(v, 110)) - Sound::Loudness(p.PlayChord(v, 40)); }, 0.3},
        {"dc (dB, from -80)", [](auto& p, auto&, auto& v) {
             const Stereo phrase = p.PlayChord(v);
             return std::max(-80.0, Sound::DcDb(phrase, 0, p.ReleaseFrame())); }, 3.0},
        {"the full wheel's change of level (dB)",
         [](auto& p, auto&, auto& v) { return Sound::Loudness(p.PlayChord(v, 100, Sound::kChord, 127)) - Sound::Loudness(p.PlayChord(v)); }, 0.3},
        {"the full wheel's brightness (factor)",
         [](auto& p, auto&, auto& v) {
             return Sound::Brightness(p.PlayChord(v, 100, Sound::kChord, 127), 0, Sound::kHeldFrames) /
                    Sound::Brightness(p.PlayChord(v), 0, Sound::kHeldFrames); }, 0.03},
        {"a click at the note-off (dB)", [](auto& p, auto&, auto& v) {
             const Stereo phrase = p.PlayChord(v);
             return Sound::ReleaseClickDb(phrase, p.ReleaseFrame()); }, 1.0},
        {"the full wheel's vibrato (cents)",
         [](auto& p, auto& c, auto& v) { return c.modWheel == "vibrato" ? WheelVibrato(p, c, v).first : 0.0; }, 2.0},
    };
    for (const char* preset : {"Warm Pad", "Tine EP", "Concert Grand", "Deep Kick", "Sync Scream"})
        for (const auto& figure : figures)
        {
            SCOPED_TRACE(std::string(preset) + ", " + figure.what);
            const auto& claims = ClaimsOf(preset);
            const double onEngine = figure.measure(engine, claims, Values().at(preset));
            const double onBundle = figure.measure(bundle, claims, Values().at(preset));
            ASSERT_EQ(bundle.Error(), "");
            std::printf("%s, %s: %.2f on the engine, %.2f through the bundle\n", preset, figure.what, onEngine, onBundle);
            EXPECT_NEAR(onBundle, onEngine, figure.tolerance);
        }
    const std::tuple<const char*, Sound::ReadableValues, const char*> broken[] = {
        {"Warm Pad", {{"MasterVolume", "-16"}}, "loudness"},
        {"Marimba Bar", {{"MasterVolume", "6"}}, "peak"},
        {"Glass Lead", {{"Modulations_ControlDst4_ControlSrc6_Amount", "0"}}, "mod wheel"},
        {"Pulse Pluck Bass", {{"Modulations_ControlDst8_ControlSrc6_Amount", "-40"}}, "mod wheel"},
        {"Stepped Fifths", {{"FX3_Bypass", "\"On\""}}, "dc"},
        {"Warm Pad", {{"Osc1_AMPEGADSRRelease", "0"}, {"Osc2_AMPEGADSRRelease", "0"}}, "release click"},
    };
    for (const auto& [preset, changes, kind] : broken)
    {
        SCOPED_TRACE(std::string(preset) + " broken, through the bundle");
        Stereo phrase;
        const auto faults = SoundFaults(bundle, ClaimsOf(preset), bundle.With(Values().at(preset), changes), phrase, true, kind);
        const std::string wanted = kind; // a lambda may not capture a structured binding in C++17
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const Fault& f) { return f.kind == wanted; }))
            << "no " << kind << " fault; found:" << Describe(faults);
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, FactoryPresetSound, ::testing::ValuesIn(PresetNames()),
                         [](const auto& info) { return TestName(info.param); });

// The bank as a whole, played through the plug-in bundle as a host plays it: no two presets have
// close band spectrograms of the phrase; the median preset is as loud as the target, most presets
// close to it, and its chord peaks where a player expects it; no preset's five-note chord at
// velocity 127 clips, none carries an offset. The figures of every preset are printed.
TEST(FactoryBankSound, PresetsDifferAndPlayAtTheBanksLevel)
{
    Sound::PresetPlayer player(Descriptors(), kBundle);
    ASSERT_TRUE(player.IsLoaded()) << player.Error();
    std::vector<std::vector<std::vector<double>>> spectrograms;
    std::vector<double> peaks, loudness;
    double loudest = -std::numeric_limits<double>::infinity(), worstDc = loudest;
    for (const auto& claims : Claims())
    {
        const Stereo phrase = player.PlayChord(Values().at(claims.name));
        ASSERT_EQ(phrase.Frames(), Sound::kPhraseFrames) << player.Error();
        spectrograms.push_back(Sound::BandSpectrogram(phrase));
        peaks.push_back(Sound::PeakDb(phrase));
        loudness.push_back(Sound::Loudness(phrase));
        const double dc = Sound::DcDb(phrase, 0, player.ReleaseFrame());
        // Loaded again into the instance that played it (as a musician goes back to it), the
        // preset sounds as it did: nothing of it is lost on the way.
        const double again = Sound::Loudness(player.PlayChord(Values().at(claims.name)));
        EXPECT_NEAR(again, loudness.back(), kLoudnessWindow) << claims.name << ": loaded again";
        const double fullPeak = Sound::PeakDb(player.PlayChord(Values().at(claims.name), 127, Sound::kFiveNoteChord));
        std::printf("%-20s %6.1f LUFS  peak %6.1f dBFS, five notes at 127 %6.1f dBFS  dc %6.1f dB\n", claims.name.c_str(),
                    loudness.back(), peaks.back(), fullPeak, dc);
        EXPECT_LT(fullPeak, kHighestPeak) << claims.name << ": five notes at velocity 127 clip";
        EXPECT_LE(dc, kHighestDc) << claims.name << ": an offset while it plays";
        loudest = std::max(loudest, fullPeak);
        worstDc = std::max(worstDc, dc);
    }
    std::vector<double> sorted = loudness;
    std::sort(sorted.begin(), sorted.end());
    const double medianLoudness = sorted[sorted.size() / 2];
    EXPECT_NEAR(medianLoudness, kTargetLoudness, kMedianWindow);
    size_t within = 0;
    for (const double each : loudness)
        within += std::fabs(each - medianLoudness) <= kLoudnessWindow;
    EXPECT_GE(double(within), kWithinShare * double(loudness.size()))
        << within << " of " << loudness.size() << " presets within " << kLoudnessWindow << " LU of the median";
    std::printf("median %.1f LUFS, from %.1f to %.1f; within %.0f LU of it: %zu of %zu presets; loudest five-note chord "
                "%.1f dBFS, worst dc %.1f dB\n", medianLoudness, sorted.front(), sorted.back(), kLoudnessWindow, within,
                loudness.size(), loudest, worstDc);
    for (size_t a = 0; a < spectrograms.size(); ++a)
        for (size_t b = a + 1; b < spectrograms.size(); ++b)
            EXPECT_GT(Sound::SpectralDistance(spectrograms[a], spectrograms[b]), kLeastDistance)
                << Claims()[a].name << " and " << Claims()[b].name << " sound alike";
    std::nth_element(peaks.begin(), peaks.begin() + long(peaks.size() / 2), peaks.end());
    const double median = peaks[peaks.size() / 2];
    EXPECT_GT(median, kMedianPeakLow);
    EXPECT_LT(median, kMedianPeakHigh);
}

// Sounds that must keep what their names promise, each measured on one held note (middle C
// unless told), and each caught again with the values that once broke it.
TEST(FactoryBankSound, NamedSoundsKeepTheirCharacter)
{
    Sound::PresetPlayer player(Descriptors());
    ASSERT_TRUE(player.IsLoaded()) << player.Error();
    const size_t second = size_t(Sound::kMeasureRate), window = second / 20;
    // Level of the 50 ms at `at` seconds against the loudest 50 ms of the note, dB.
    auto fallAt = [&](const Stereo& note, double at) {
        const auto levels = Sound::LevelsOverTime(note, window, 0, note.Frames());
        return levels[size_t(at * 20.0)] - *std::max_element(levels.begin(), levels.end());
    };
    struct Character
    {
        const char* preset;
        const char* what;
        std::function<double(const StoredValues&)> measure;
        double least, most;
        Sound::ReadableValues broken;
    };
    const Character characters[] = {
        {"Concert Grand", "a held note 1 s after its strike (dB)",
         [&](const StoredValues& v) { return fallAt(player.PlayNote(v, 60, 2 * second), 1.0); }, -20.0, 0.0,
         {{"Osc1_AMPEGADSRDecay", "2.8"}, {"Osc2_AMPEGADSRDecay", "2.2"}}},
        {"Harp Pluck", "a plucked string half a second on (dB)",
         [&](const StoredValues& v) { return fallAt(player.PlayNote(v, 60, second), 0.5); }, -12.0, 0.0,
         {{"Osc1_AMPEGADSRDecay", "0.7"}}},
        {"Percussive Drawbar", "the percussion: its first 50 ms over the tone at 0.5 s (dB)",
         [&](const StoredValues& v) {
             const auto levels = Sound::LevelsOverTime(player.PlayNote(v, 60, second), window, 0, second);
             return levels.front() - levels[10];
         },
         2.5, 20.0,
         {{"Osc2_AMPEGLevel", "9"}, {"Osc2_AMPEGADSRDecay", "0.6"}}},
        {"Drawbar Organ", "the chorus's pitch swing on its wet signal alone (cents)",
         [&](const StoredValues& v) {
             const Stereo note = player.PlayNote(
                 player.With(v, {{"FX1_Chorus_DryWet", "100"}, {"VibratoDepth", "\"0 st\""}, {"LineMode", "\"Line 1\""}}), 60, 2 * second);
             return Sound::VibratoCents(note.left, second / 4, 2 * second - 4800, kMiddleC / 1.5, kMiddleC * 1.5);
         },
         0.0, 25.0, {{"FX1_Chorus_Depth", "4"}, {"FX1_Chorus_Freq", "5"}}},
        {"Choir Aah", "the vowel: the spectral centroid of its held chord (Hz)",
         [&](const StoredValues& v) { return Sound::Brightness(player.PlayChord(v), 0, Sound::kHeldFrames); }, 0.0, 2000.0,
         {{"FX2_Bypass", "\"On\""}}},
    };
    for (const auto& c : characters)
    {
        SCOPED_TRACE(std::string(c.preset) + ": " + c.what);
        const StoredValues& values = Values().at(c.preset);
        const double shipped = c.measure(values), broken = c.measure(player.With(values, c.broken));
        std::printf("%s, %s: %.1f (%.1f with its old values)\n", c.preset, c.what, shipped, broken);
        EXPECT_GE(shipped, c.least);
        EXPECT_LE(shipped, c.most);
        EXPECT_FALSE(broken >= c.least && broken <= c.most) << "its old values pass: " << broken;
    }
}
