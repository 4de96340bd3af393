/*
 * Gives the sound tests their shared view of a preset bank: what the description claims, what the
 * preset files store, and helpers that play, alter and measure a preset. Claims are parsed once,
 * and their names then locate the preset files, so the two tables share the same keys. Helpers
 * that change a preset return lists of readable values rather than touching the cached table. The
 * vibrato measurements reduce a preset to one dry line, work out the pitch that line should have,
 * and track the rendered tone against it.
 */
#include "tests/factorybank/BankPresets.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "tools/factorybank/FactoryBankBuilder.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Corvane::Test {
namespace {

// These strings are built during static initialisation, so the functions that read them must not
// be called from another source file's static initialisers, where the order is not fixed.
const std::string kDescription = std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/FactoryBank.json";
const std::string kParamXml = std::string(LUMO_SOURCE_DIR) + "/data/resources/Lumo V.xml";
const std::string kBankFolder = std::string(LUMO_SOURCE_DIR) + "/data/preset/Lumo V/Factory/Lumo V Factory";

} // namespace

const VodizivUdo::ParameterDescriptors& BankDescriptors()
{
    return Lumo::LoadLumoDescriptors(kParamXml);
}

// Parsed on the first call and kept until the program ends, so references into it, such as those
// ClaimsOf returns, stay valid. If reading throws, the static remains uninitialised and the next
// call tries again.
const std::vector<PresetClaims>& BankClaims()
{
    static const std::vector<PresetClaims> claims = ReadPresetClaims(kDescription);
    return claims;
}

// Throws for an unknown name rather than dereferencing the end iterator; if a name occurs twice,
// the first entry wins.
const PresetClaims& ClaimsOf(const std::string& preset)
{
    const auto found = std::find_if(BankClaims().begin(), BankClaims().end(), [&](const auto& c) { return c.name == preset; });
    if (found == BankClaims().end())
        throw std::runtime_error("no preset \"" + preset + "\" in the bank");
    return *found;
}

std::vector<std::string> BankPresetNames()
{
    std::vector<std::string> names;
    for (const auto& claims : BankClaims())
        names.push_back(claims.name);
    return names;
}

// The first call reads the file of every claimed preset, so a single unreadable one makes the
// whole table throw, whichever preset was wanted.
const std::map<std::string, StoredValues>& BankValues()
{
    static const std::map<std::string, StoredValues> values = [] {
        std::map<std::string, StoredValues> byName;
        for (const auto& claims : BankClaims())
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

const std::string& ProductBundle()
{
    static const std::string bundle = LUMO_PRODUCT_BUNDLE;
    return bundle;
}

// The comparison is exact, without tolerance, which suits choices such as LineMode; PlaysNoise
// shows why a level needs another test. A string value carries its own JSON quotes in `readable`,
// and a name absent from `values` throws.
bool Is(const StoredValues& values, const std::string& name, const std::string& readable)
{
    return values.at(name) == Lumo::ToStoredValue(BankDescriptors(), name, readable);
}

bool Contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Each line is ruled out only by the mode that plays the other one alone, so any further mode
// counts as both lines sounding.
bool LinePlays(const StoredValues& values, int line)
{
    const bool alone1 = Is(values, "LineMode", "\"Line 1\""), alone2 = Is(values, "LineMode", "\"Line 2\"");
    return line == 1 ? !alone2 : !alone1;
}

bool DrawsAtRandom(const PresetClaims& claims, const StoredValues& values)
{
    if (!claims.steps.empty())
        return true;
    // A stored amount of 0.5 counts as no modulation; a value on either side of it, say 0.4 or
    // 0.6, counts as a draw.
    for (const auto& [name, value] : values)
        if (name.find("_ControlSrc12_Amount") != std::string::npos && value != 0.5f)
            return true;
    return false;
}

bool PlaysNoise(const StoredValues& values)
{
    // By its level as the panel shows it: the stored value of a 0 put through the parameter's
    // curve lies a hair over the 0 a preset's default is stored as.
    const auto& descriptors = BankDescriptors();
    const char* name = "NoiseGenerator_NoiseLevel";
    return descriptors.GetDescriptor(*descriptors.FindParamIndexByName(name)).GetDisplayValue(values.at(name)) >= 0.5;
}

// The fresh instance must outlive both the chord and the ReleaseFrame call, since the frame has to
// come from the instance that played. An instance that is not loaded yields an empty Stereo, which
// callers have to expect.
Stereo PlayAlike(PresetPlayer& player, const PresetClaims& claims, const StoredValues& values, uint8_t velocity,
                 const std::vector<uint8_t>& notes, Hands hands, size_t held, size_t released, size_t* releaseFrame,
                 bool strikeAlike, size_t onset)
{
    const bool alike = strikeAlike || DrawsAtRandom(claims, values);
    const std::unique_ptr<PresetPlayer> fresh = alike ? player.Fresh() : nullptr;
    PresetPlayer& playing = fresh ? *fresh : player;
    Stereo played = playing.IsLoaded() ? playing.PlayChord(values, velocity, notes, hands, held, released, onset) : Stereo{};
    if (releaseFrame)
        *releaseFrame = playing.ReleaseFrame();
    return played;
}

ReadableValues VoiceLevelBy(const std::string& preset, double decibels)
{
    const auto& descriptors = BankDescriptors();
    const StoredValues& values = BankValues().at(preset);
    ReadableValues changes;
    for (const char* name : {"Osc1_AMPEGADSRPeak", "Osc1_AMPEGADSRSustain", "Osc2_AMPEGADSRPeak", "Osc2_AMPEGADSRSustain"})
    {
        const auto& descriptor = descriptors.GetDescriptor(*descriptors.FindParamIndexByName(name));
        // Decibels become an amplitude factor: a level of 50 moved by -6 dB gives about 25.06,
        // while 80 moved by +6 dB would reach about 159.6 and is held at 100.
        const double level = descriptor.GetDisplayValue(values.at(name)) * std::pow(10.0, decibels / 20.0);
        changes.push_back({name, std::to_string(std::min(level, 100.0))});
    }
    return changes;
}

// A name present in both lists stays in twice, with the entry from `more` last, so the order of
// the arguments matters.
ReadableValues Both(ReadableValues changes, const ReadableValues& more)
{
    changes.insert(changes.end(), more.begin(), more.end());
    return changes;
}

// Adds in displayed units without clamping: a shown -3 moved by 1.5 becomes "-1.500000". The
// caller keeps the result within the parameter's range.
ReadableValues ValueBy(const std::string& preset, const std::string& name, double by)
{
    const auto& descriptors = BankDescriptors();
    const double shown = descriptors.GetDescriptor(*descriptors.FindParamIndexByName(name)).GetDisplayValue(BankValues().at(preset).at(name));
    return {{name, std::to_string(shown + by)}};
}

ReadableValues LevelAfterStageBy(const std::string& preset, double decibels)
{
    return ValueBy(preset, "FX4_Compressor_OutputGain", decibels);
}

// Each byte outside letters and digits becomes one underscore, so "Pad 1-A" gives "Pad_1_A". The
// cast matters because isalnum is undefined for negative char values.
std::string TestName(const std::string& preset)
{
    std::string name;
    for (char c : preset)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Every fault starts on a new line, so the text can follow a message directly; no faults give an
// empty string.
std::string Describe(const std::vector<Fault>& faults)
{
    std::string text;
    for (const auto& fault : faults)
        text += "\n  " + fault.kind + ": " + fault.detail;
    return text;
}

bool HasFault(const std::vector<Fault>& faults, const std::string& kind)
{
    return std::any_of(faults.begin(), faults.end(), [&](const Fault& f) { return f.kind == kind; });
}

std::string Db(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f dB", value);
    return text;
}

namespace {

// Collects the changes that remove the other line and each listed part, then applies them together
// to `values`.
StoredValues DryLine(PresetPlayer& player, const StoredValues& values, int line)
{
    ReadableValues alone;
    for (const char* part : {line == 1 ? "Line 2" : "Line 1", "FX1", "FX2", "FX3", "FX4", "Ring", "Noise Generator",
                             "Arpeggiator", "Unison"})
        for (const auto& value : WithoutPart(part))
            alone.push_back(value);
    return player.With(values, alone);
}

double LineHz(const PresetClaims& claims, int line)
{
    const double semitones = claims.transpose + (line == 2 ? claims.interval.value_or(0.0) : 0.0);
    return kMiddleC * std::pow(2.0, semitones / 12.0);
}

} // namespace

Vibratos DryVibratos(PresetPlayer& player, const PresetClaims& claims, const StoredValues& values, uint8_t note)
{
    const int line = LinePlays(values, 1) ? 1 : 2;
    const double hz = LineHz(claims, line) * std::pow(2.0, (double(note) - 60.0) / 12.0);
    // Each hand heard on a note of its own, moved before it, over the same stretch of it as the
    // note without: a vibrato's centre against the note's own as it stands at that moment (a
    // waveform that opens while held moves a low note's pitch reading a little). A tone that
    // fades while held from 0.3 s, after pitch envelopes and a vibrato's delay, to 1.5 s; a held
    // one from 0.6 s, after a delayed vibrato's fade-in, for 1.2 s.
    const bool fading = claims.envelope == "decaying";
    const size_t from = size_t((fading ? 0.3 : 0.6) * kMeasureRate), to = from + size_t(1.2 * kMeasureRate);
    auto track = [&](Hands hands) {
        const Stereo tone = player.PlayNote(DryLine(player, values, line), note, to + 4800, hands);
        return PitchTrackCents(tone.left, from, to, hz);
    };
    const std::vector<double> plain = track({}), wheel = track(Hands(127)), pressure = track(Hands(kNoController, 127));
    // What a hand adds, stretch by stretch against the note without it.
    auto added = [&](const std::vector<double>& moved) {
        // The tracks may differ in length, so only the stretches present in both are subtracted.
        std::vector<double> difference(std::min(moved.size(), plain.size()));
        for (size_t i = 0; i < difference.size(); ++i)
            difference[i] = moved[i] - plain[i];
        return Swing(difference);
    };
    const PitchSwing byWheel = added(wheel), byPressure = added(pressure);
    // Filled by position, so the order must match the fields of Vibratos.
    return {Swing(plain).depth, Swing(wheel).depth, Swing(pressure).depth, byWheel.depth, byPressure.depth, byWheel.centre,
            byPressure.centre};
}

// Takes one reading with no resting note to compare against, so the result includes any vibrato
// the preset has by itself. The note is fixed at 60, which is why LineHz needs no further shift
// here.
double DryVibrato(PresetPlayer& player, const PresetClaims& claims, const StoredValues& values, Hands hands)
{
    const int line = LinePlays(values, 1) ? 1 : 2;
    const double hz = LineHz(claims, line);
    // From 0.3 s, after pitch envelopes and a vibrato's delay, to 1.5 s.
    const size_t from = size_t(0.3 * kMeasureRate), to = size_t(1.5 * kMeasureRate);
    const Stereo tone = player.PlayNote(DryLine(player, values, line), 60, to + 4800, hands);
    return VibratoCents(tone.left, from, to, hz);
}

} // namespace Corvane::Test
