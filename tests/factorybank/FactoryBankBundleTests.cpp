// The factory bank as a host plays it: each shipped preset file through the plug-in bundle "Lumo
// V.vst3", loaded as a host loads it (the file's values restored as its state, the notes, the mod
// wheel and channel pressure sent as MIDI). Every preset plays chords in three registers and its
// fullest chords from C2 to C7 without clipping, with its hands at rest and at full, at onsets up
// to four seconds after the load, in a fresh instance's first block (as it plays them later) and
// at 44.1 kHz; carries no offset at its strike nor while it is held; plays at Master Volume's
// default; keeps the level of the bank (the median of the held chord, most presets near it); and its
// wheel and pressure do what the bank's description claims in every register, their vibrato
// within a player's bounds. Presets broken on purpose show that the checks catch each fault.

#include "tests/engine_core/FixedClock.h"
#include "tests/factorybank/BankPresets.h"
#include "tests/factorybank/BankSample.h"
#include "tests/factorybank/PresetPlayer.h"
#include "tests/factorybank/SoundMeasures.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace Corvane::Test;

namespace
{
// What the bank is held to through the bundle:
// The median preset's held chord (the phrase, integrated K-weighted gated loudness) lies within
// kMedianWindow of kTargetLoudness, and kWithinShare of the held and repeating presets within
// kLoudnessWindow of that median. No preset lies further from the target than the median may and
// its own window together, but for one whose fullest chord peaks within kCeilingMargin of
// kHighestPeak (a strike or a step whose peaks cap its loudness), or a struck one whose loudest
// 400 ms lies there (the silence after a strike takes it out of the integrated figure).
constexpr double kTargetLoudness = -18.0;
constexpr double kMedianWindow = 2.0;
constexpr double kLoudnessWindow = 3.0;
constexpr double kWithinShare = 0.9;
constexpr double kCeilingMargin = 3.0;
// Five notes at velocity 127 in any register from C2 to C6, the wheel and channel pressure at full,
// struck at any of the onsets after the load (or the phrase), peak under this (dBFS): a host that
// converts to fixed point would clip over 0.
constexpr double kHighestPeak = -1.0;
// A chord is also struck as the first thing a fresh instance plays (a bounce as a session opens:
// the effects at rest, the generators at their first draws), on an instance made in each of
// kDrawSeconds seconds when the preset plays noise or draws at random, in the first otherwise.
constexpr size_t kDrawSeconds = 4;
// The median preset's phrase peaks in this range (dBFS).
constexpr double kMedianPeakLow = -10.0, kMedianPeakHigh = -3.0;
// A chord's offset, against the sound's level: over its first 50 ms and while it is held (dB).
constexpr double kHighestStrikeDc = -20.0;
constexpr double kHighestDc = -40.0;
// The wheel full up (CC 1 at 127): a vibrato it claims swings within these, the wheel's own share
// over the sound's own at least kOwnVibrato (cents, half the swing).
constexpr double kLeastVibrato = 15.0, kMostVibrato = 50.0, kOwnVibrato = 8.0;
// Channel pressure at full: a vibrato it claims swings no further, and on pianos, electric
// pianos and keys, which a firm press must not detune, no further than kMostKeysPressureVibrato.
constexpr double kMostPressureVibrato = 40.0, kMostKeysPressureVibrato = 20.0;
// A vibrato swings around the note: the median pitch with a hand full moves no further from the
// note's own (cents). Its width and its centre are held on the Cs of kVibratoNotes, C2 to C6
// (middle C the third), its depth over the sound's own on middle C.
constexpr double kMostCentreShift = 8.0;
const std::array<uint8_t, 5> kVibratoNotes = {36, 48, 60, 72, 84};
constexpr size_t kVibratoMiddleC = 2;
// Every tail ends: the middle chord held for a second and let go is under this (dBFS, the level of
// its last half second, both channels) kTailFrames later.
constexpr double kTailEnd = -60.0;
constexpr size_t kTailFrames = 480000;
// A claimed brightness: the spectral centroid of the held chord this many times higher; the level
// it costs or adds stays within these (dB): a brightness or a vibrato is no volume control. A
// claimed level: this much louder.
constexpr double kBrightnessResponse = 1.1;
constexpr double kLeastHandLevel = -2.0, kMostHandLevel = 3.0;
constexpr double kLevelResponse = 4.0;

struct Register
{
    const char* name;
    // The phrase's chord there (velocity 100).
    std::vector<uint8_t> chord;
};
const std::array<Register, 3> kRegisters = {{
    {"low", {36, 43, 52}},
    {"middle", kChord},
    {"high", {60, 67, 76}},
}};
constexpr size_t kMiddle = 1;
// The fullest chords are also struck later after the load, up to four seconds (the free-running
// modulators elsewhere again), for their peaks; and some at a host's other rate.
const std::vector<size_t> kLateOnsets = {110400, 187200};
// The middle one of kFullChords.
constexpr size_t kMiddleFullChord = 3;
constexpr double kHostRate = 44100.0;
// The onset of each of kFullChords as the first chord of an instance at kHostRate (s).
const std::array<double, 7> kHostRateFirstOnsets = {0.0, 1.25, 1.75, 2.25, 2.75, 3.25, 3.75};
// The first chord of a fresh instance, struck in its first block, peaks this close to the same
// chord struck 0.1 s after the load (dB): a load starts every smoothed value where the preset has
// it, so that neither a burst nor a fade-in greets the first notes (the free-running modulators,
// 0.1 s further on, move a chord's peak by up to a dB).
constexpr double kFirstBlockWithin = 1.5;
// The chords of the other registers held for long enough to show what the hands do, and let go
// for no longer than a release's start takes to show (the middle one is the phrase, and the
// wheel's chord there as long); the fullest chords held as the phrase, for a slow swell's peak.
constexpr size_t kShortHeld = 48000, kShortRelease = 12000;
size_t Held(size_t reg)
{
    return reg == kMiddle ? kHeldFrames : kShortHeld;
}
size_t Released(size_t reg)
{
    return reg == kMiddle ? kPhraseFrames - kHeldFrames : kShortRelease;
}

// The engine's clock moved to a second for a scope, and back to where the tests keep it.
struct WallClockAt
{
    explicit WallClockAt(time_t second) { LumoTestSetWallClock(second); }
    ~WallClockAt() { LumoTestSetWallClock(kLumoTestWallClockStart); }
    WallClockAt(const WallClockAt&) = delete;
    WallClockAt& operator=(const WallClockAt&) = delete;
};

bool IsKeys(const PresetClaims& claims)
{
    return claims.type == "Piano" || claims.type == "Electric Piano" || claims.type == "Keys";
}

// A preset's figures, for the bank's summary.
struct Figures
{
    // The middle chord's loudness struck at the first onset, and how far the onsets move it (LU);
    // its loudest 400 ms there.
    double loudness = 0.0, loudnessSpread = 0.0, moment = 0.0;
    // By full chord, the worst of its onsets; the onset at which each peak is highest.
    std::array<double, kFullChords.size()> peaks{}, strikeDc{}, heldDc{};
    // The first block's chord against the same chord 0.1 s after the load (dB).
    std::array<double, kFullChords.size()> firstBlock{};
    std::array<std::string, kFullChords.size()> peakWhen{};
    std::array<double, 3> wheelLevel{}, wheelBrightness{};
    // The vibratos on each C of kVibratoNotes (all 0 where none is claimed).
    std::array<Vibratos, kVibratoNotes.size()> vibratos{};
    std::array<double, 3> pressureLevel{};
    // The level change a hand makes on the fullest chords, the furthest from none.
    double wheelFullLevel = 0.0, pressureFullLevel = 0.0;
    double tail = 0.0;
};

// What a run plays of each preset. A sampled run (the sanitizer builds') takes each way into the
// engine once: of the onsets the first and the last (the free-running modulators furthest apart),
// of the fullest chords the lowest, the middle and the highest (every register's tables and
// tracking at their ends), one late onset, the draws of one second and the vibratos on the lowest,
// the middle and the highest C; the run of the whole bank plays every chord at every onset.
struct RunReach
{
    std::vector<size_t> onsets, lateOnsets;
    size_t drawSeconds = kDrawSeconds;
    bool sample = false;
    bool FullChord(size_t c) const { return !sample || c == 0 || c == kMiddleFullChord || c + 1 == kFullChords.size(); }
    bool VibratoNote(size_t n) const { return !sample || n == 0 || n == kVibratoMiddleC || n + 1 == kVibratoNotes.size(); }
};

RunReach PlayedReach()
{
    RunReach reach;
    reach.sample = RunsASample();
    for (size_t o = 0; o < kOnsets.size(); ++o)
        if (!reach.sample || o == 0 || o + 1 == kOnsets.size())
            reach.onsets.push_back(o);
    reach.lateOnsets = reach.sample ? std::vector<size_t>{kLateOnsets.back()} : kLateOnsets;
    reach.drawSeconds = reach.sample ? 1 : kDrawSeconds;
    return reach;
}

// Every check of a preset through the bundle. `only` a kind: the renders that kind's checks need,
// no other.
std::vector<Fault> BankFaults(PresetPlayer& player, const PresetClaims& claims, const StoredValues& values,
                              Figures& figures, const std::string& only = "")
{
    static const RunReach reach = PlayedReach();
    std::vector<Fault> faults;
    auto fault = [&](const std::string& kind, const std::string& where, const std::string& detail) {
        faults.push_back({kind, where + ": " + detail});
    };
    auto checks = [&](std::initializer_list<const char*> kinds) {
        return only.empty() || std::any_of(kinds.begin(), kinds.end(), [&](const char* kind) { return only == kind; });
    };
    // What the hands do is heard against the same draws (PlayAlike), a strike on an instance
    // of its own too (its peaks follow the phases the voices were left at, and a noise's draws).
    std::array<size_t, 3> released{};
    const bool struck = claims.envelope == "decaying";
    auto chord = [&](size_t reg, Hands hands, size_t onset) {
        return PlayAlike(player, claims, values, 100, kRegisters[reg].chord, hands, Held(reg), Released(reg), &released[reg],
                         struck, onset);
    };
    if (checks({"master volume"}))
    {
        const auto& descriptors = BankDescriptors();
        // Every preset plays at one Master Volume, its default, which a fresh instance and every
        // preset saved from it carry: a musician who locks Master Volume on a fresh instance or on
        // any preset keeps the bank's balance and headroom, and the knob has room both ways. Each
        // preset's level is in its own sound: its voice drives the output stage as hot as it may,
        // its limiter's output gain after the stage carries the rest.
        const auto& master = descriptors.GetDescriptor(*descriptors.FindParamIndexByName("MasterVolume"));
        const double bank = master.GetDisplayValue(Corvane::VodizivUdo::ParamValue::GetFloat(&master.mDefaultValue));
        if (const double decibels = master.GetDisplayValue(values.at("MasterVolume")); std::fabs(decibels - bank) > 0.05)
            fault("master volume", "the preset", Db(decibels) + ", not the bank's " + Db(bank));
    }
    // The chords of the registers at rest, struck at each onset (by onset, then register): the
    // hands are heard against the chord struck at the same moment.
    std::vector<std::array<Stereo, 3>> chords(kOnsets.size());
    std::vector<double> loudness, moments;
    const bool atRest = checks({"loudness", "peak", "dc", "mod wheel", "aftertouch"});
    for (const size_t o : atRest ? reach.onsets : std::vector<size_t>{})
        for (size_t r = 0; r < kRegisters.size(); ++r)
        {
            chords[o][r] = chord(r, {}, kOnsets[o]);
            if (r != kMiddle)
                continue;
            loudness.push_back(Loudness(chords[o][r]));
            moments.push_back(LoudestMoment(chords[o][r]));
        }
    if (!loudness.empty())
    {
        figures.loudness = loudness.front();
        figures.moment = moments.front();
        figures.loudnessSpread = *std::max_element(loudness.begin(), loudness.end()) - *std::min_element(loudness.begin(), loudness.end());
    }
    // One instance at a host's other rate for the preset, which plays a few of the fullest chords.
    std::unique_ptr<PresetPlayer> atHostRate;
    for (size_t c = 0; c < kFullChords.size() && checks({"loudness", "peak", "dc", "first block"}); ++c)
    {
        const FullChord& full = kFullChords[c];
        const size_t r = full.reg;
        figures.peaks[c] = -200.0;
        figures.strikeDc[c] = figures.heldDc[c] = -200.0;
        if (!reach.FullChord(c))
            continue;
        // The peak, and with the frame of the release the offsets (none on a render at another rate).
        auto measure = [&](const Stereo& played, size_t release, const std::string& when) {
            if (const double peak = PeakDb(played); peak > figures.peaks[c])
            {
                figures.peaks[c] = peak;
                figures.peakWhen[c] = when;
            }
            if (release == 0)
                return;
            figures.strikeDc[c] = std::max(figures.strikeDc[c], StrikeDcDb(played, 0, release));
            figures.heldDc[c] = std::max(figures.heldDc[c], DcDb(played, 0, release));
        };
        auto when = [](size_t onset, double rate) {
            return "struck " + std::to_string(size_t(double(onset) * 1000.0 / rate)) + " ms after the load";
        };
        const bool onsets = checks({"loudness", "peak", "dc"});
        for (const size_t o : onsets ? reach.onsets : std::vector<size_t>{})
        {
            measure(chords[o][r], released[r], when(kOnsets[o], kMeasureRate));
            const Stereo played = player.PlayChord(values, 127, full.notes, Hands(127, 127), kHeldFrames, kShortRelease, kOnsets[o]);
            measure(played, player.ReleaseFrame(), when(kOnsets[o], kMeasureRate));
        }
        for (size_t l = 0; l < reach.lateOnsets.size() && onsets; ++l)
            measure(player.PlayChord(values, 127, full.notes, Hands(127, 127), kHeldFrames, 0, reach.lateOnsets[l]), kHeldFrames,
                    when(reach.lateOnsets[l], kMeasureRate));
        // The first block of a fresh instance (a bounce that starts with the chord, or a song whose
        // first note comes with its preset), drawn in each of the seconds; for the lowest, the
        // middle and the highest chord, in the first second, also the same chord 0.1 s after the
        // load of an instance of its own, which the first block plays as.
        const bool sampled = c == 0 || c == kMiddleFullChord || c + 1 == kFullChords.size();
        const size_t seconds = PlaysNoise(values) || DrawsAtRandom(claims, values) ? reach.drawSeconds : 1;
        std::array<double, 2> fresh{};
        for (size_t s = 0; s < seconds; ++s)
        {
            const WallClockAt clock(kLumoTestWallClockStart + time_t(s));
            for (const size_t onset : {size_t(0), kFirstOnset})
            {
                if (onset != 0 && (s > 0 || !sampled))
                    break;
                const std::unique_ptr<PresetPlayer> made = player.Fresh();
                if (!made->IsLoaded())
                {
                    fault("peak", full.name, "no fresh instance: " + made->Error());
                    break;
                }
                const Stereo played = made->PlayChord(values, 127, full.notes, Hands(127, 127), kHeldFrames, kShortRelease, onset);
                measure(played, made->ReleaseFrame(), "as the first chord of an instance made " + std::to_string(s) + " s into the session, " +
                                                          (onset == 0 ? std::string("in its first block") : when(onset, kMeasureRate)));
                if (s == 0)
                    fresh[onset == 0 ? 0 : 1] = PeakDb(played);
            }
        }
        if (sampled)
        {
            figures.firstBlock[c] = fresh[0] - fresh[1];
            if (std::fabs(figures.firstBlock[c]) > kFirstBlockWithin)
                fault("first block", full.name, "the first chord of a fresh instance peaks " + Db(figures.firstBlock[c]) +
                                                    " against the same chord 0.1 s after the load");
        }
        // At a host's other rate: each chord as the first of an instance of its own, struck at an
        // onset of its own up to 3.75 s (the lowest in the first block), as a bounce plays a track
        // whose first notes come later (its random start phases and effects as a fresh instance
        // has them); the lowest, middle and highest also on one instance of the preset's, 3.9 s
        // after the load, and the middle and highest in the first block after a load into it when
        // it has played (a load while nothing sounds; the lowest's first block is the fresh one's).
        if (checks({"peak"}))
        {
            const std::string rate = " at " + std::to_string(int(kHostRate)) + " Hz";
            const std::unique_ptr<PresetPlayer> made = player.Fresh(kHostRate);
            const size_t onset = size_t(kHostRateFirstOnsets[c] * kHostRate);
            if (made->IsLoaded())
                measure(made->PlayChord(values, 127, full.notes, Hands(127, 127), size_t(kHostRate * 2.0), 0, onset), 0,
                        "as the first chord of an instance " + when(onset, kHostRate) + rate);
            else
                fault("peak", full.name, "no instance" + rate + ": " + made->Error());
            if (sampled && !atHostRate)
                atHostRate = player.Fresh(kHostRate);
            for (const size_t later : {size_t(0), size_t(double(kLateOnsets.back()) * kHostRate / kMeasureRate)})
                if (sampled && atHostRate->IsLoaded() && (later > 0 || c > 0))
                    measure(atHostRate->PlayChord(values, 127, full.notes, Hands(127, 127), size_t(kHostRate * 2.0), 0, later), 0,
                            when(later, kHostRate) + " on the preset's own instance" + rate);
            if (sampled && !atHostRate->IsLoaded())
                fault("peak", full.name, "no instance" + rate + ": " + atHostRate->Error());
        }
        const std::string where = std::string(full.name) + " (" + kRegisters[r].name + ")";
        if (figures.peaks[c] >= kHighestPeak)
            fault("peak", where, "five notes at 127 with the hands full peak at " + Db(figures.peaks[c]) + " " + figures.peakWhen[c]);
        if (figures.strikeDc[c] > kHighestStrikeDc)
            fault("dc", where, "an offset " + Db(figures.strikeDc[c]) + " under the level at the strike");
        if (figures.heldDc[c] > kHighestDc)
            fault("dc", where, "an offset " + Db(figures.heldDc[c]) + " under the level while held");
    }
    if (checks({"loudness"}))
    {
        const double loudest = *std::max_element(figures.peaks.begin(), figures.peaks.end());
        const double window = kMedianWindow + kLoudnessWindow;
        const bool atCeiling = loudest >= kHighestPeak - kCeilingMargin;
        for (size_t o = 0; o < loudness.size(); ++o)
        {
            const bool strikeWithin = struck && std::fabs(moments[o] - kTargetLoudness) <= window;
            if (loudness[o] > kTargetLoudness + window || (loudness[o] < kTargetLoudness - window && !atCeiling && !strikeWithin))
                fault("loudness", "middle", Db(loudness[o]) + " struck " + std::to_string(kOnsets[reach.onsets[o]] * 1000 / size_t(kMeasureRate)) +
                                                " ms after the load (its fullest chord peaks at " + Db(loudest) + ", its loudest 400 ms at " +
                                                Db(moments[o]) + ")");
        }
    }

    // The hands as a player moves them: CC 1 or channel pressure sent full up before the keys (on
    // a held note, after the note's own vibrato), on a low, the middle and a high C.
    const bool vibrato = (claims.modWheel == "vibrato" || claims.aftertouch == "vibrato") && checks({"mod wheel", "aftertouch"});
    std::array<Vibratos, kVibratoNotes.size()>& vibratos = figures.vibratos;
    for (size_t n = 0; n < kVibratoNotes.size() && vibrato; ++n)
        if (reach.VibratoNote(n))
            vibratos[n] = DryVibratos(player, claims, values, kVibratoNotes[n]);
    // A hand's vibrato: its swing on middle C at least `least` and at least kOwnVibrato over the
    // sound's own, on each C no wider than `most`, and its centre where the note's own is. Its
    // swing is the pitch's as the hand leaves it, but on a fading tone (whose pitch reading
    // drifts as its waveform changes, on a low note most) what the hand adds to the note at rest.
    const bool fading = claims.envelope == "decaying";
    auto swings = [&](const std::string& kind, double least, double most, double Vibratos::*total, double Vibratos::*added,
                      double Vibratos::*centre) {
        for (size_t n = 0; n < kVibratoNotes.size(); ++n)
        {
            const Vibratos& v = vibratos[n];
            const double width = fading ? v.*added : v.*total;
            const std::string where = "C" + std::to_string(kVibratoNotes[n] / 12 - 1);
            if (n == kVibratoMiddleC && !(width >= least && v.*added >= kOwnVibrato))
                fault(kind, where, "a vibrato of +-" + std::to_string(width) + " cents, +-" + std::to_string(v.*added) +
                                       " over the sound's own");
            if (width > most)
                fault(kind, where, "a vibrato of +-" + std::to_string(width) + " cents");
            // Its centre where the tone is held for whole swings (a fading tone shows a part of one).
            if (!fading && std::fabs(v.*centre) > kMostCentreShift)
                fault(kind, where, "a vibrato centred " + std::to_string(v.*centre) + " cents off the note");
        }
    };
    // A hand full up, struck at each onset against the same chord at rest struck at the same one:
    // the level change furthest out counts; a brightness is the mean of the onsets' (a slow sweep
    // of the sound's own darkens one of them, as Frozen Field's chord 1.7 s after the load). On
    // the registers' chords, `rest` and `turned` by onset; `release`: the frame the keys go up.
    auto responds = [&](const std::string& kind, const std::string& claim, const std::string& where, bool brightens,
                        const std::vector<size_t>& onsets, const std::function<const Stereo&(size_t)>& rest,
                        const std::function<Stereo(size_t)>& turned, size_t release, double* level, double* brightness) {
        double brighter = 0.0, lowest = 1e9, highest = -1e9;
        for (const size_t o : onsets)
        {
            const Stereo& still = rest(o);
            const Stereo moved = turned(o);
            const double change = Loudness(moved) - Loudness(still);
            brighter += Brightness(moved, 0, release) / Brightness(still, 0, release) / double(onsets.size());
            lowest = std::min(lowest, change);
            highest = std::max(highest, change);
        }
        // The figure: the change nearer its bound (or further past it).
        const double change = highest - kMostHandLevel > kLeastHandLevel - lowest ? highest : lowest;
        if (level)
            *level = claim == "level" ? lowest : change;
        if (brightness)
            *brightness = brighter;
        if (claim == "level")
        {
            if (lowest < kLevelResponse)
                fault(kind, where, "louder by " + Db(lowest) + " only");
            return;
        }
        if (claim == "brightness" && brightens && !(brighter >= kBrightnessResponse))
            fault(kind, where, "brighter by a factor of " + std::to_string(brighter) + " only");
        if (lowest < kLeastHandLevel)
            fault(kind, where, "a " + claim + " that moves the level by " + Db(lowest));
        if (highest > kMostHandLevel)
            fault(kind, where, "a " + claim + " that moves the level by " + Db(highest));
    };
    // A hand on each register's chord, and on each of the fullest chords (five notes at 127, as
    // the headroom's) against the same chord at rest: whatever a wheel or pressure claims holds
    // however many keys are down and however hard they are struck. The fullest chords are struck
    // at the first and the last onset (the modulators furthest apart), each at rest once for
    // both hands.
    const std::vector<size_t>& allOnsets = reach.onsets;
    const std::vector<size_t> fullOnsets = {0, kOnsets.size() - 1};
    std::array<std::map<size_t, Stereo>, kFullChords.size()> fullRest;
    std::array<size_t, kFullChords.size()> fullRelease{};
    auto hand = [&](const std::string& kind, const std::string& claim, Hands hands, std::array<double, 3>* levels,
                    std::array<double, 3>* brightness, double* fullLevel) {
        for (size_t r = 0; r < kRegisters.size(); ++r)
            responds(kind, claim, kRegisters[r].name, kind == "mod wheel" || r == kMiddle, allOnsets,
                     [&](size_t o) -> const Stereo& { return chords[o][r]; },
                     [&](size_t o) { return chord(r, hands, kOnsets[o]); }, released[r], &(*levels)[r],
                     brightness ? &(*brightness)[r] : nullptr);
        *fullLevel = 0.0;
        for (size_t c = 0; c < kFullChords.size(); ++c)
        {
            if (!reach.FullChord(c))
                continue;
            auto play = [&](Hands with, size_t o) {
                return PlayAlike(player, claims, values, 127, kFullChords[c].notes, with, kHeldFrames, kShortRelease,
                                 &fullRelease[c], struck, kOnsets[o]);
            };
            auto rest = [&](size_t o) -> const Stereo& {
                auto found = fullRest[c].find(o);
                return found != fullRest[c].end() ? found->second : fullRest[c].emplace(o, play({}, o)).first->second;
            };
            for (const size_t o : fullOnsets)
                rest(o);
            double change = 0.0;
            responds(kind, claim, kFullChords[c].name, false, fullOnsets, rest, [&](size_t o) { return play(hands, o); },
                     fullRelease[c], &change, nullptr);
            if (std::fabs(change) > std::fabs(*fullLevel))
                *fullLevel = change;
        }
    };
    if (!claims.modWheel.empty() && checks({"mod wheel"}))
    {
        hand("mod wheel", claims.modWheel, Hands(127), &figures.wheelLevel, &figures.wheelBrightness, &figures.wheelFullLevel);
        if (claims.modWheel == "vibrato")
        {
            swings("mod wheel", kLeastVibrato, kMostVibrato, &Vibratos::wheel, &Vibratos::wheelAdded, &Vibratos::wheelCentre);
        }
    }
    if (!claims.aftertouch.empty() && checks({"aftertouch"}))
    {
        // Whatever pressure claims, it is no volume control but where it claims the level.
        hand("aftertouch", claims.aftertouch, Hands(kNoController, 127), &figures.pressureLevel, nullptr, &figures.pressureFullLevel);
        if (claims.aftertouch == "vibrato")
        {
            const double most = IsKeys(claims) ? kMostKeysPressureVibrato : kMostPressureVibrato;
            swings("aftertouch", 0.0, most, &Vibratos::pressure, &Vibratos::pressureAdded, &Vibratos::pressureCentre);
        }
    }
    if (checks({"tail"}))
    {
        const Stereo tail = player.PlayChord(values, 100, kChord, {}, kMeasureRate, kTailFrames);
        const size_t half = size_t(kMeasureRate / 2);
        figures.tail = tail.Frames() > half ? LevelsOverTime(tail, half, tail.Frames() - half, tail.Frames()).front() : 0.0;
        if (figures.tail >= kTailEnd)
            fault("tail", "middle", "still " + Db(figures.tail) + " ten seconds after the keys are let go");
    }
    return faults;
}

std::string Summary(const PresetClaims& claims, const Figures& f)
{
    char text[800];
    std::snprintf(text, sizeof(text),
                  "%-20s %6.1f LUFS (onsets %.1f LU, loudest 400 ms %6.1f)  peaks %5.1f %5.1f %5.1f %5.1f %5.1f %5.1f %5.1f  first block %+4.1f  "
                  "strike dc %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f  "
                  "held dc %6.1f %6.1f %6.1f  wheel %+5.1f %+5.1f %+5.1f dB x%.2f %.2f %.2f full %+5.1f  pressure %+5.1f %+5.1f %+5.1f dB "
                  "full %+5.1f  tail %6.1f",
                  claims.name.c_str(), f.loudness, f.loudnessSpread, f.moment, f.peaks[0], f.peaks[1], f.peaks[2], f.peaks[3], f.peaks[4], f.peaks[5],
                  f.peaks[6], *std::max_element(f.firstBlock.begin(), f.firstBlock.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }),
                  f.strikeDc[0], f.strikeDc[1], f.strikeDc[2], f.strikeDc[3], f.strikeDc[4], f.strikeDc[5], f.strikeDc[6],
                  *std::max_element(f.heldDc.begin(), f.heldDc.begin() + 3), f.heldDc[3], *std::max_element(f.heldDc.begin() + 4, f.heldDc.end()),
                  f.wheelLevel[0], f.wheelLevel[1], f.wheelLevel[2],
                  f.wheelBrightness[0], f.wheelBrightness[1], f.wheelBrightness[2], f.wheelFullLevel, f.pressureLevel[0],
                  f.pressureLevel[1], f.pressureLevel[2], f.pressureFullLevel, f.tail);
    std::string summary = text;
    // Each C's vibrato: its own, the wheel's and pressure's swings (cents) and their centres
    // against the note's own.
    if (claims.modWheel == "vibrato" || claims.aftertouch == "vibrato")
    {
        summary += "\n    vibrato";
        for (size_t n = 0; n < kVibratoNotes.size(); ++n)
        {
            const Vibratos& v = f.vibratos[n];
            std::snprintf(text, sizeof(text), "  C%d %4.1f wheel %4.1f +%4.1f (%+4.1f) pressure %4.1f +%4.1f (%+4.1f)",
                          kVibratoNotes[n] / 12 - 1, v.plain, v.wheel, v.wheelAdded, v.wheelCentre, v.pressure, v.pressureAdded,
                          v.pressureCentre);
            summary += text;
        }
    }
    return summary;
}

std::vector<std::string> BankTypes()
{
    std::vector<std::string> types;
    for (const auto& claims : BankClaims())
        if (!Contains(types, claims.type))
            types.push_back(claims.type);
    return types;
}

} // namespace

// One instance of the bundle's plug-in for the presets of a type (a process runs several of the
// sanitizer build's tests).
class FactoryBankType : public ::testing::TestWithParam<std::string>
{
protected:
    static void SetUpTestSuite() { sPlayer = std::make_unique<PresetPlayer>(BankDescriptors(), ProductBundle()); }
    static void TearDownTestSuite() { sPlayer.reset(); }
    static std::unique_ptr<PresetPlayer> sPlayer;
};
std::unique_ptr<PresetPlayer> FactoryBankType::sPlayer;

// Each preset of a type, through the bundle: chords in three registers, with the hands at rest
// and at full; the bank's level; the wheel and pressure as claimed. Its figures are printed.
TEST_P(FactoryBankType, EachPresetHoldsTheBanksLevelAndItsHandsDoWhatItSays)
{
    ASSERT_TRUE(sPlayer->IsLoaded()) << sPlayer->Error();
    for (const auto& claims : BankClaims())
    {
        if (claims.type != GetParam() || !InBankSample(claims.name))
            continue;
        Figures figures;
        const auto faults = BankFaults(*sPlayer, claims, BankValues().at(claims.name), figures);
        ASSERT_EQ(sPlayer->Error(), "");
        std::printf("%s\n", Summary(claims, figures).c_str());
        EXPECT_TRUE(faults.empty()) << claims.name << ":" << Describe(faults);
    }
    LUMO_END_SAMPLED_TEST();
}

INSTANTIATE_TEST_SUITE_P(Types, FactoryBankType, ::testing::ValuesIn(BankTypes()),
                         [](const auto& info) { return TestName(info.param); });

// The bank as a whole: no two presets have close band spectrograms of the phrase; the median
// preset is as loud as the target, most held and repeating presets close to it, and its chord
// peaks where a player expects it. A preset loaded again into the instance that played it (as a
// musician goes back to it) sounds as it did: nothing of it is lost on the way.
TEST(FactoryBankSound, PresetsDifferAndPlayAtTheBanksLevel)
{
    LUMO_SKIP_IN_SAMPLE("the bank as a whole");
    constexpr double kLeastDistance = 4.0;
    PresetPlayer player(BankDescriptors(), ProductBundle());
    ASSERT_TRUE(player.IsLoaded()) << player.Error();
    std::vector<std::vector<std::vector<double>>> spectrograms;
    std::vector<double> peaks, loudness;
    for (const auto& claims : BankClaims())
    {
        const StoredValues& values = BankValues().at(claims.name);
        const Stereo phrase = player.PlayChord(values);
        ASSERT_EQ(phrase.Frames(), kPhraseFrames) << player.Error();
        spectrograms.push_back(BandSpectrogram(phrase));
        peaks.push_back(PeakDb(phrase));
        loudness.push_back(Loudness(phrase));
        EXPECT_NEAR(Loudness(player.PlayChord(values)), loudness.back(), kLoudnessWindow) << claims.name << ": loaded again";
    }
    std::vector<double> sorted = loudness;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    EXPECT_NEAR(median, kTargetLoudness, kMedianWindow);
    size_t held = 0, within = 0, all = 0;
    for (size_t i = 0; i < loudness.size(); ++i)
    {
        const bool near = std::fabs(loudness[i] - median) <= kLoudnessWindow;
        all += near;
        if (BankClaims()[i].envelope != "decaying")
        {
            ++held;
            within += near;
        }
    }
    EXPECT_GE(double(within), kWithinShare * double(held)) << within << " of " << held << " held and repeating presets within "
                                                           << kLoudnessWindow << " LU of the median";
    std::printf("median %.1f LUFS, from %.1f to %.1f; within %.0f LU of it: %zu of %zu held and repeating presets, %zu of %zu "
                "in all\n", median, sorted.front(), sorted.back(), kLoudnessWindow, within, held, all, loudness.size());
    for (size_t a = 0; a < spectrograms.size(); ++a)
        for (size_t b = a + 1; b < spectrograms.size(); ++b)
            EXPECT_GT(SpectralDistance(spectrograms[a], spectrograms[b]), kLeastDistance)
                << BankClaims()[a].name << " and " << BankClaims()[b].name << " sound alike";
    std::nth_element(peaks.begin(), peaks.begin() + long(peaks.size() / 2), peaks.end());
    EXPECT_GT(peaks[peaks.size() / 2], kMedianPeakLow);
    EXPECT_LT(peaks[peaks.size() / 2], kMedianPeakHigh);
}

// Presets of the bank broken on purpose, each the way a preset goes wrong through a host: the
// checks above find each fault through the bundle and name its kind.
TEST(FactoryBankSound, BankChecksCatchPresetsBrokenOnPurpose)
{
    LUMO_SKIP_IN_SAMPLE("the checks themselves, on presets broken on purpose");
    struct Broken
    {
        const char* preset;
        const char* what;
        ReadableValues changes;
        const char* kind;
    };
    const std::string wheel = "Modulations_ControlDst%d_ControlSrc6_Amount", pressure = "Modulations_ControlDst%d_ControlSrc8_Amount";
    auto route = [](const std::string& pattern, int destination, const char* amount) {
        char name[64];
        std::snprintf(name, sizeof(name), pattern.c_str(), destination);
        return std::pair<std::string, std::string>{name, amount};
    };
    const Broken cases[] = {
        {"Warm Pad", "10 dB under the bank", LevelAfterStageBy("Warm Pad", -10), "loudness"},
        {"Warm Pad", "10 dB over the bank", LevelAfterStageBy("Warm Pad", 10), "loudness"},
        {"Hand Clap", "a drum 6 dB under its ceiling", LevelAfterStageBy("Hand Clap", -6), "loudness"},
        {"Marimba Bar", "its strikes' limiter let go (its ratio at 1)", {{"FX4_Compressor_Ratio", "1"}}, "peak"},
        // As the bank's zap was: under the ceiling but for the first chord of an instance.
        {"Laser Zap", "3 dB louder into a limiter 4 dB higher",
         Both(LevelAfterStageBy("Laser Zap", 3), ValueBy("Laser Zap", "FX4_Compressor_Threshold", 4)), "peak"},
        // As the bank's limiters were: a strike's first sample got a third of the reduction it
        // needed, and the highest chord passed the ceiling.
        {"Celesta", "its limiter's attack at 0.05 ms", {{"FX4_Compressor_Attack", "0.05"}}, "peak"},
        // As the bank before the last: its level in Master Volume, which a musician's lock takes away.
        {"Tine EP", "its level in Master Volume", {{"MasterVolume", "3.5"}}, "master volume"},
        // As the last bank: the voice under the output stage's drive and Master Volume raised to
        // match (the engine's sound tests hear the stage's error come up).
        {"Tine EP", "its lines 15 dB down and Master Volume 15 dB up", Both(VoiceLevelBy("Tine EP", -15), {{"MasterVolume", "9"}}),
         "master volume"},
        // Louder as the keys go up, its limiter open: the middle chord stays under full scale, the
        // high one does not.
        {"Warm Pad", "a level that follows the key past an open limiter",
         {route("Modulations_ControlDst%d_ControlSrc16_Amount", 8, "60"), route("Modulations_ControlDst%d_ControlSrc16_Amount", 9, "60"),
          {"FX4_Compressor_Ratio", "1"}}, "peak"},
        {"Nylon Pick", "its pulse's offset let through at the strike", {{"FX3_Bypass", "\"On\""}}, "dc"},
        {"Robot Chatter", "its bit crusher's offset let through while held", {{"FX3_Bypass", "\"On\""}}, "dc"},
        {"Glass Lead", "the mod wheel routed nowhere", {route(wheel, 4, "0")}, "mod wheel"},
        {"Tine EP", "the wheel's vibrato at half its range", {route(wheel, 4, "50")}, "mod wheel"},
        {"Acid Bass", "a vibrato wheel that also takes the level down", {route(wheel, 8, "-60")}, "mod wheel"},
        // As the last bank's Robot Voice: its wheel raised both lines' levels.
        {"Warm Pad", "a brightness wheel that raises the level", {route(wheel, 8, "30"), route(wheel, 9, "30")}, "mod wheel"},
        {"Pulse Pluck Bass", "a brightness wheel that takes the level down", {route(wheel, 8, "-40")}, "mod wheel"},
        {"Concert Grand", "a brightness wheel that does not brighten", {route(wheel, 6, "0"), route(wheel, 7, "0")}, "mod wheel"},
        // As the bank's steps were: the wheel's level kept on three notes, lost on five low ones at 127.
        {"Stepped Fifths", "a brightness wheel that takes the fullest chords down", {route(wheel, 6, "15"), route(wheel, 8, "12")}, "mod wheel"},
        // A controller that also moves the note: a vibrato that swings around another pitch.
        {"Glass Lead", "a vibrato wheel that also fine-tunes", {route(wheel, 2, "30")}, "mod wheel"},
        {"Warm Pad", "aftertouch routed nowhere", {route(pressure, 4, "0")}, "aftertouch"},
        {"Acid Bass", "an aftertouch vibrato that also takes the level down", {route(pressure, 8, "-60")}, "aftertouch"},
        {"Acid Bass", "doubled aftertouch vibrato", {route(pressure, 4, "32")}, "aftertouch"},
        {"Tine EP", "the last bank's aftertouch vibrato on an electric piano", {route(pressure, 4, "50")}, "aftertouch"},
        {"Wurly Bark", "its keys' aftertouch vibrato doubled", {route(pressure, 4, "22")}, "aftertouch"},
        {"Synth Pluck", "its echo fed back for ever", {{"FX1_Delay_Feedback", "100"}}, "tail"},
        // Faults of one register, each through the combinators (key 0 at C4, 0.2 an octave; Divide
        // gives half its source over the amount and the modulator, at full from where that sum
        // reaches 0): a hundredth of the wheel over 0.3 plus the key, on the fine tune, detunes the
        // keys up to F#2 20 cents flat (C3 1 cent).
        {"Glass Lead", "a vibrato wheel that flattens the lowest keys",
         {{"Combinate1_Mod", "\"Key\""}, {"Combinate1_Operation", "\"Divide\""}, {"Combinate1_Amount", "30"},
          route(wheel, 45, "1"), route("Modulations_ControlDst%d_ControlSrc13_Amount", 2, "-20")}, "mod wheel"},
        // Combinator 1 takes half the key away (Subtract); a thousandth of the wheel over 0.045 and
        // that takes both lines' levels about 9 dB down from F#4 up (E4 a twentieth of the route).
        {"Glass Lead", "a vibrato wheel that takes the high keys down",
         {{"Combinate1_Mod", "\"Key\""}, {"Combinate1_Operation", "\"Subtract\""}, {"Combinate1_Amount", "100"},
          {"Combinate2_Mod", "\"Combinator 1\""}, {"Combinate2_Operation", "\"Divide\""}, {"Combinate2_Amount", "4.5"},
          route(wheel, 47, "0.1"), route("Modulations_ControlDst%d_ControlSrc14_Amount", 8, "-25"),
          route("Modulations_ControlDst%d_ControlSrc14_Amount", 9, "-25")}, "mod wheel"},
        // The same with pressure over 0.15, on the fine tune: 20 cents sharp from F#5 up (C5 0.2).
        {"Warm Pad", "an aftertouch vibrato that sharpens the highest keys",
         {{"Combinate1_Mod", "\"Key\""}, {"Combinate1_Operation", "\"Subtract\""}, {"Combinate1_Amount", "100"},
          {"Combinate2_Mod", "\"Combinator 1\""}, {"Combinate2_Operation", "\"Divide\""}, {"Combinate2_Amount", "15"},
          route(pressure, 47, "0.1"), route("Modulations_ControlDst%d_ControlSrc14_Amount", 2, "20")}, "aftertouch"},
    };
    PresetPlayer player(BankDescriptors(), ProductBundle());
    ASSERT_TRUE(player.IsLoaded()) << player.Error();
    for (const auto& broken : cases)
    {
        SCOPED_TRACE(std::string(broken.preset) + ": " + broken.what);
        Figures figures;
        const auto faults = BankFaults(player, ClaimsOf(broken.preset), player.With(BankValues().at(broken.preset), broken.changes),
                                       figures, broken.kind);
        EXPECT_TRUE(HasFault(faults, broken.kind)) << "no " << broken.kind << " fault; found:" << Describe(faults);
    }
}

// A preset whose smoothed values lie far from a fresh instance's plays the chord of its first block
// as it plays it 0.1 s after the load: Tine EP as the last bank kept its level (its lines 20.5 dB
// under the output stage's drive, its limiter's threshold with them and no output gain, Master
// Volume at the top), whose envelopes' levels, limiter and Master Volume glided from a fresh
// instance's defaults in that block, five notes at 127 bursting to +5 dBFS.
TEST(FactoryBankSound, AChordStruckWithTheLoadPlaysAsLater)
{
    PresetPlayer player(BankDescriptors(), ProductBundle());
    ASSERT_TRUE(player.IsLoaded()) << player.Error();
    const std::string preset = "Tine EP";
    const ReadableValues lastBank = Both(Both(VoiceLevelBy(preset, -20.5), ValueBy(preset, "FX4_Compressor_Threshold", -20.5)),
                                         {{"FX4_Compressor_OutputGain", "0"}, {"MasterVolume", "24"}});
    Figures figures;
    const auto faults = BankFaults(player, ClaimsOf(preset), player.With(BankValues().at(preset), lastBank), figures, "first block");
    EXPECT_FALSE(HasFault(faults, "first block")) << Describe(faults);
    EXPECT_FALSE(HasFault(faults, "peak")) << Describe(faults);
}

// The same MIDI rendered twice with the same preset, each render on an instance of its own (two
// bounces of a session), on a clock that has nanoseconds as a host's has. The engine seeds each
// voice's noise and the sample-and-hold from the wall clock's second when an instance is made, the
// arpeggiator's random steps from its nanoseconds: two bounces made in the same second repeat
// sample for sample but for a preset whose steps are drawn at random, which keeps its level, not
// its samples; a bounce made in another second draws other noise and sample-and-hold values too.
TEST(FactoryBankSound, TheSameMidiRenderedTwiceGivesTheSameSound)
{
    constexpr time_t kSession = kLumoTestWallClockStart;
    // Steps left out at random move a two-second phrase's loudness further than noise does.
    constexpr double kSameLoudness = 1.5, kSameStepsLoudness = 3.0;
    struct Restore
    {
        ~Restore()
        {
            LumoTestSetWallClock(kSession);
            LumoTestRunWallClockNanoseconds(false);
        }
    } restore;
    LumoTestRunWallClockNanoseconds(true);
    // Held, struck, noise, noise with the sample-and-hold, random steps (rests and accents; rests,
    // octaves and crushed noise).
    for (const char* preset : {"Warm Pad", "Concert Grand", "Hand Clap", "Rain Field", "Pulse Runner", "Swing Steps", "Noise Gate Seq"})
    {
        SCOPED_TRACE(preset);
        const StoredValues& values = BankValues().at(preset);
        auto bounce = [&](time_t second) {
            LumoTestSetWallClock(second);
            PresetPlayer player(BankDescriptors(), ProductBundle());
            return player.IsLoaded() ? player.PlayChord(values) : Stereo{};
        };
        const Stereo first = bounce(kSession), second = bounce(kSession), later = bounce(kSession + 1);
        ASSERT_EQ(first.Frames(), kPhraseFrames);
        auto same = [](const Stereo& a, const Stereo& b) { return a.left == b.left && a.right == b.right; };
        const PresetClaims& claims = ClaimsOf(preset);
        const double level = claims.steps.empty() ? kSameLoudness : kSameStepsLoudness;
        if (!claims.steps.empty())
        {
            EXPECT_FALSE(same(first, second)) << "two bounces in one second repeat the random steps";
            EXPECT_NEAR(Loudness(second), Loudness(first), level) << "a bounce in the same second";
        }
        else
        {
            EXPECT_TRUE(same(first, second)) << "two bounces in one second differ";
        }
        if (DrawsAtRandom(claims, values) || PlaysNoise(values))
        {
            EXPECT_NEAR(Loudness(later), Loudness(first), level) << "a bounce a second later";
        }
        else
        {
            EXPECT_TRUE(same(first, later)) << "a bounce a second later differs";
        }
    }
}

