// The factory bank sounds as its presets say: each shipped preset file plays a fixed phrase (a
// chord held for two seconds, then released) on the engine library, and what its claims in the
// bank's description say is measured on the render: the parts that must be heard, the interval
// between its lines, a stereo image, how it holds its level while the keys are held, what a harder
// key does, how far the output stage's error lies under it. A few presets' figures are compared
// through the plug-in bundle loaded as a host loads it (FactoryBankBundleTests.cpp measures the
// bank's level and hands there). Each render is written
// as a WAV file and a spectrogram picture to test-audio/factory-bank/ in the build folder, to
// listen and look at.

#include "tests/common/AudioTestUtils.h"
#include "tests/factorybank/BankPresets.h"
#include "tests/factorybank/BankSample.h"
#include "tests/factorybank/PresetClaims.h"
#include "tests/factorybank/PresetPlayer.h"
#include "tests/factorybank/SoundMeasures.h"
#include "tools/factorybank/FactoryBankBuilder.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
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
using Sound::Fault;
using Sound::Contains;
using Sound::Describe;
using Sound::Db;
using Sound::Is;
using Sound::LinePlays;
using Sound::kMiddleC;
using Sound::ClaimsOf;
using Sound::TestName;

namespace
{
// What the phrase is held to on the engine library:
// While it plays, a sound's offset stays this far under its level (dB).
constexpr double kHighestDc = -40.0;
// A compressor at this ratio or more limits, with an attack no slower than this (ms): at 0.05 ms
// a strike's first sample got a third of the reduction it needed and passed the ceiling, at
// 0.01 ms seven eighths.
constexpr float kLimiterRatio = 10.0f;
constexpr float kLimiterAttackMs = 0.0101f;
// An effect slot that holds a high-pass under this (Hz) keeps an offset out, and without it the
// phrase's offset rises by at least kOffsetFilterGain (dB); without a limiter's hold (its ratio at
// 1), the loudest of the fullest chords peaks at least kLimiterHold higher (dB).
constexpr float kOffsetFilterHz = 100.0f;
constexpr double kOffsetFilterGain = 6.0;
constexpr double kLimiterHold = 1.0;
// A part is heard when taking it out changes the phrase by at least this much (difference level
// relative to the phrase, dB).
constexpr double kAudibleChange = -20.0;
constexpr double kStereoCorrelation = 0.9;
constexpr double kIntervalCents = 15.0;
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
// The output stage's error lies this far under a soft note (middle C at velocity 30, held for
// 1.5 s) and under the phrase (dB, over the 100 ms windows within 30 dB of the loudest), unless
// the voice drives the stage as hot as it allows: its fullest chord within kStageHeadroom of the
// stage's full scale. A margin of 30 dB keeps the grid's error out of earshot under the sound.
constexpr double kLeastSoftMargin = 20.0, kLeastPhraseMargin = 30.0, kStageHeadroom = 18.0;
constexpr uint8_t kSoftVelocity = 30;
constexpr size_t kSoftFrames = 72000;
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
    return Sound::BankDescriptors();
}

const std::map<std::string, StoredValues>& Values()
{
    return Sound::BankValues();
}

const VodizivUdo::ParamDescriptor& Descriptor(const std::string& name)
{
    return Descriptors().GetDescriptor(*Descriptors().FindParamIndexByName(name));
}

// What is wrong with where a preset keeps its level, one text each. The output stage after the
// voices quantises what they give it on a fixed grid, so the voice drives it as hot as it may and
// the level the preset needs beyond that comes after it, from the limiter in its fourth slot: its
// output gain carries the level, its threshold holds the fullest chords under the bank's ceiling.
// No other stage adds gain of its own (the level stays in one place), a compressor compresses (a
// stage at ratio 1 only adds gain), and a limiter is set to catch a strike's first peak.
std::vector<std::string> LevelFaults(const StoredValues& values)
{
    std::vector<std::string> faults;
    for (int slot = 1; slot <= 4; ++slot)
    {
        const std::string fx = "FX" + std::to_string(slot) + "_Compressor_", name = "FX" + std::to_string(slot);
        const bool compressor = Is(values, name + "_ModuleType", "\"Compressor\"");
        const float ratio = compressor ? Descriptor(fx + "Ratio").GetDisplayValue(values.at(fx + "Ratio")) : 0.0f;
        if (slot == 4 && !(ratio >= kLimiterRatio && Is(values, name + "_Bypass", "\"Off\"")))
            faults.push_back(name + ": no limiter to carry the level after the output stage");
        if (!compressor)
            continue;
        if (ratio <= 1.01f)
            faults.push_back(name + ": a compressor at ratio 1, a gain stage");
        if (slot != 4 && std::fabs(Descriptor(fx + "OutputGain").GetDisplayValue(values.at(fx + "OutputGain"))) > 0.05f)
            faults.push_back(name + ": its output gain holds level outside the fourth slot's limiter");
        if (ratio >= kLimiterRatio && !Is(values, fx + "Makeup", "\"Off\""))
            faults.push_back(name + ": a limiter whose makeup adds gain");
        if (ratio >= kLimiterRatio && !Is(values, fx + "LookaheadEnable", "\"On\""))
            faults.push_back(name + ": a limiter that lets the strike through");
        if (ratio >= kLimiterRatio && Descriptor(fx + "Attack").GetDisplayValue(values.at(fx + "Attack")) > kLimiterAttackMs)
            faults.push_back(name + ": a limiter's attack too slow for a strike's first peak");
    }
    return faults;
}

// Whether the part (an effect slot, "FX1".."FX4") is a compressor set as a limiter.
bool IsLimiter(const StoredValues& values, const std::string& part)
{
    if (part.rfind("FX", 0) != 0 || !Is(values, part + "_ModuleType", "\"Compressor\""))
        return false;
    return Descriptor(part + "_Compressor_Ratio").GetDisplayValue(values.at(part + "_Compressor_Ratio")) >= kLimiterRatio;
}

// Whether the part (an effect slot, "FX1".."FX4") is a high-pass under every note played.
bool IsOffsetFilter(const StoredValues& values, const std::string& part)
{
    if (part.rfind("FX", 0) != 0)
        return false;
    const std::string fx = part + "_";
    return Is(values, fx + "ModuleType", "\"Filter\"") && Is(values, fx + "MultiModeFilter_Mode", "\"High Pass\"") &&
           Descriptor(fx + "MultiModeFilter_Freq").GetDisplayValue(values.at(fx + "MultiModeFilter_Freq")) < kOffsetFilterHz;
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
    const auto& claims = Sound::ClaimsOf(GetParam());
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
    EXPECT_EQ(LevelFaults(values), std::vector<std::string>{});
    EXPECT_TRUE(Contains(claims.velocity, "level")) << "a harder key must play louder";
    // A sound without a pitch to hold has no vibrato to give.
    if (claims.unpitched)
    {
        EXPECT_NE(claims.modWheel, "vibrato") << "the mod wheel's vibrato on an unpitched sound";
        EXPECT_NE(claims.aftertouch, "vibrato") << "aftertouch's vibrato on an unpitched sound";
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
    const bool onPhrase = only.empty() || !checks({"pitch", "interval", "glide", "steps", "velocity", "noise"});
    size_t releaseFrame = 0;
    if (onPhrase)
    {
        phrase = Sound::PlayAlike(player, claims, values, 100, Sound::kChord, {}, Sound::kHeldFrames,
                                  Sound::kPhraseFrames - Sound::kHeldFrames, &releaseFrame, true);
        if (const double balance = Sound::ChannelBalanceDb(phrase); std::fabs(balance) > kChannelBalance)
            fault("balance", "the right channel is " + Db(balance) + " against the left");
        if (claims.stereo && Sound::Correlation(phrase) >= kStereoCorrelation)
            fault("stereo", "correlation " + std::to_string(Sound::Correlation(phrase)));
        if (const double dc = Sound::DcDb(phrase, 0, releaseFrame); dc > kHighestDc)
            fault("dc", "an offset " + Db(dc) + " under the level while the chord plays");
    }
    for (const auto& part : claims.sounding)
    {
        if (!checks({"part"}))
            break;
        auto without = [&] {
            return Sound::PlayAlike(player, claims, player.With(values, Sound::WithoutPart(part)), 100, Sound::kChord, {},
                                    Sound::kHeldFrames, Sound::kPhraseFrames - Sound::kHeldFrames, nullptr, true);
        };
        // A high-pass under the lowest note is there for the offset it takes away, a limiter for the
        // peaks of the fullest chords it holds back, not to be heard in the phrase.
        if (IsOffsetFilter(values, part))
        {
            if (Sound::DcDb(without(), 0, releaseFrame) < Sound::DcDb(phrase, 0, releaseFrame) + kOffsetFilterGain)
                fault("part", part + " takes no offset away");
        }
        else if (IsLimiter(values, part))
        {
            // On the loudest of the fullest chords (five notes at 127, the hands full, in every
            // register) with the slot at ratio 1, which keeps the level its output gain carries,
            // each render on an instance of its own.
            auto peak = [&](const StoredValues& v, const Sound::FullChord& full) {
                return Sound::PeakDb(Sound::PlayAlike(player, claims, v, 127, full.notes, Sound::Hands(127, 127), Sound::kHeldFrames,
                                                      0, nullptr, true));
            };
            const StoredValues open = player.With(values, {{part + "_Compressor_Ratio", "1"}});
            const Sound::FullChord* loudest = &Sound::kFullChords.front();
            double free = -200.0;
            for (const auto& full : Sound::kFullChords)
                if (const double p = peak(open, full); p > free)
                {
                    free = p;
                    loudest = &full;
                }
            const double held = peak(values, *loudest);
            if (free < held + kLimiterHold)
                fault("part", part + " limits nothing: " + loudest->name + " at 127 with the hands full peaks at " + Db(free) +
                                  " without it, " + Db(held) + " with it");
        }
        else if (const double change = Sound::DifferenceDb(phrase, without()); change <= kAudibleChange)
            fault("part", part + " is not heard: the phrase changes by " + Db(change) + " without it");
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
    // (the other lanes and the random draws stay as they were: each render on an instance of its
    // own, whose draws come in the same order from the executable's fixed clock): steps left out,
    // accents of 3 dB or more, jumps of a fifth or more in brightness. Effects off, so that echoes
    // do not blur the steps.
    if (!claims.steps.empty() && checks({"steps"}))
    {
        const Sound::ReadableValues dry = {
            {"FX1_Bypass", "\"On\""}, {"FX2_Bypass", "\"On\""}, {"FX3_Bypass", "\"On\""}, {"FX4_Bypass", "\"On\""}};
        const StoredValues played = player.With(values, dry);
        auto steps = [&](const StoredValues& v) {
            Sound::PresetPlayer fresh(Descriptors());
            return Sound::Steps(fresh.PlayChord(v), 0, Sound::kHeldFrames);
        };
        const auto varied = steps(played);
        for (const auto& lane : claims.steps)
        {
            const auto still = steps(player.With(played, Sound::WithoutStepVariation(lane)));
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

    // The output stage's error under the sound: a soft note and the phrase, each against the same
    // render with the stage bypassed, the effects out (a limiter's or a crusher's answer to the
    // stage's small difference is no error of the stage's; what comes after the stage lifts sound
    // and error alike). A margin under its bound holds only where the voice drives the stage as hot
    // as it allows: its fullest chord near the stage's full scale, as the bypassed stage passes it
    // at Master Volume 0 dB.
    if (checks({"noise"}))
    {
        const Sound::ReadableValues dry = {{"FX1_Bypass", "\"On\""}, {"FX2_Bypass", "\"On\""}, {"FX3_Bypass", "\"On\""},
                                           {"FX4_Bypass", "\"On\""}};
        const StoredValues played = player.With(values, dry), bypassed = player.With(played, {{"LumoDAC_Bypass", "\"On\""}});
        auto margin = [&](uint8_t velocity, const std::vector<uint8_t>& notes, size_t held, size_t released) {
            auto play = [&](const StoredValues& v) {
                return Sound::PlayAlike(player, claims, v, velocity, notes, {}, held, released, nullptr, true);
            };
            return Sound::StageMarginDb(play(played), play(bypassed), 0, held);
        };
        const double soft = margin(kSoftVelocity, {60}, kSoftFrames, 0);
        const double chord = margin(100, Sound::kChord, Sound::kHeldFrames, Sound::kPhraseFrames - Sound::kHeldFrames);
        if (soft < kLeastSoftMargin || chord < kLeastPhraseMargin)
        {
            const Stereo full = Sound::PlayAlike(player, claims, player.With(bypassed, {{"MasterVolume", "0"}}), 127, Sound::kFiveNoteChord,
                                                 Sound::Hands(127, 127), Sound::kHeldFrames, 0, nullptr, true);
            if (const double drive = Sound::PeakDb(full); drive < -kStageHeadroom)
                fault("noise", "the output stage's error " + Db(soft) + " under a soft note and " + Db(chord) +
                                   " under the phrase, its fullest chord " + Db(-drive) + " under the stage's full scale");
        }
    }

    // A harder key does what the claims say (the wheel and aftertouch: FactoryBankBundleTests.cpp).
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
        auto play = [&](uint8_t velocity) {
            return Sound::PlayAlike(player, claims, values, velocity, Sound::kChord, {}, Sound::kHeldFrames,
                                    Sound::kPhraseFrames - Sound::kHeldFrames, nullptr, true);
        };
        const Stereo soft = play(40), hard = play(110);
        for (const auto& response : claims.velocity)
            responds("velocity", response, soft, hard);
    }
    return faults;
}

} // namespace

// The phrase sounds as the claims say.
TEST_P(FactoryPresetSound, SoundsAsItsClaimsSay)
{
    if (!Sound::InBankSample(GetParam()))
        GTEST_SKIP() << "not in the sample of the bank";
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
    LUMO_END_SAMPLED_TEST();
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
        {"Glass Lead", "its chorus off, left mono", {{"FX1_Bypass", "\"On\""}}, "stereo"},
        {"Concert Grand", "a limiter that holds nothing back", {{"FX4_Compressor_Threshold", "20"}}, "part"},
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
        // As the last bank: the voice under the output stage's drive, Master Volume raised to match.
        {"Tine EP", "its lines 15 dB down and Master Volume 15 dB up", Sound::Both(Sound::VoiceLevelBy("Tine EP", -15), {{"MasterVolume", "9"}}),
         "noise"},
        {"Rubber Sub", "a glide from the note played before the load", {}, "glide", false},
    };
    Sound::PresetPlayer player(Descriptors());
    ASSERT_TRUE(player.IsLoaded()) << player.Error();
    // Where the banks before kept their levels, and limiters that do not hold a strike.
    const std::tuple<const char*, const char*, Sound::ReadableValues> levels[] = {
        {"Warm Pad", "its level in a compressor at ratio 1",
         {{"FX4_ModuleType", "\"Compressor\""}, {"FX4_Compressor_Ratio", "1"}, {"FX4_Compressor_Threshold", "20"},
          {"FX4_Compressor_OutputGain", "18.6"}}},
        {"Concert Grand", "its level in a compressor before its limiter",
         {{"FX2_ModuleType", "\"Compressor\""}, {"FX2_Compressor_Ratio", "4"}, {"FX2_Compressor_OutputGain", "12"}}},
        {"Concert Grand", "a limiter that lets the strike through", {{"FX4_Compressor_LookaheadEnable", "\"Off\""}}},
        {"Celesta", "a limiter whose attack lets a strike's first peak through", {{"FX4_Compressor_Attack", "0.05"}}},
        {"Tine EP", "no limiter after the output stage", {{"FX4_Bypass", "\"On\""}}},
    };
    for (const auto& [preset, what, changes] : levels)
        EXPECT_NE(LevelFaults(player.With(Values().at(preset), changes)), std::vector<std::string>{}) << preset << ": " << what;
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
    Sound::PresetPlayer engine(Descriptors()), bundle(Descriptors(), Sound::ProductBundle());
    ASSERT_TRUE(engine.IsLoaded()) << engine.Error();
    // CC 1 reaches the wheel's parameter on the engine as the plug-in assigns it.
    ASSERT_TRUE(engine.ControllerParameter(1).has_value());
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
         [](auto& p, auto& c, auto& v) { return c.modWheel == "vibrato" ? Sound::DryVibrato(p, c, v, Sound::Hands(127)) : 0.0; }, 2.0},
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
        {"Felt Piano", {{"Modulations_ControlDst8_ControlSrc5_Amount", "0"}, {"Modulations_ControlDst9_ControlSrc5_Amount", "0"}}, "velocity"},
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

INSTANTIATE_TEST_SUITE_P(Presets, FactoryPresetSound, ::testing::ValuesIn(Sound::BankPresetNames()),
                         [](const auto& info) { return TestName(info.param); });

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
             return Sound::VibratoCents(note.left, second / 4, 2 * second - 4800, kMiddleC);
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
