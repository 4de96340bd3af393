// The factory bank sounds as its presets say: each preset plays a fixed phrase (a chord held for
// two seconds, then released) on the engine library, and what its claims in the bank's
// description say is measured on the render: the parts that must be heard, the interval between
// its lines, a stereo image, how it holds its level while the keys are held. Every preset is as
// loud as the others, and no two sound alike. Each render is written as a WAV file and a
// spectrogram picture to test-audio/factory-bank/ in the build folder, to listen and look at.

#include "tests/common/AudioTestUtils.h"
#include "tests/factorybank/PresetClaims.h"
#include "tests/factorybank/PresetPlayer.h"
#include "tests/factorybank/SoundMeasures.h"
#include "tools/factorybank/FactoryBankBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

using namespace Corvane;
namespace Sound = Corvane::Test;
using Sound::PresetClaims;
using Sound::Stereo;
using Sound::StoredValues;

namespace
{
const std::string kDescription = std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/FactoryBank.json";
const std::string kParamXml = std::string(LUMO_SOURCE_DIR) + "/data/resources/Lumo V.xml";

// Loudness of the held chord every preset meets within kLoudnessWindow: a chord at this level
// peaks between -12 and -3 dBFS.
constexpr double kTargetLoudness = -21.0;
constexpr double kLoudnessWindow = 3.0;
// Above this the phrase would clip on a louder chord or a harder key.
constexpr double kHighestPeak = -1.0;
// A part is heard when taking it out changes the phrase by at least this much (difference level
// relative to the phrase, dB).
constexpr double kAudibleChange = -20.0;
constexpr double kStereoCorrelation = 0.9;
constexpr double kIntervalCents = 15.0;
// No two presets' band spectrograms are closer (dB).
constexpr double kLeastDistance = 4.0;

const VodizivUdo::ParameterDescriptors& Descriptors()
{
    return Lumo::LoadLumoDescriptors(kParamXml);
}

const std::vector<PresetClaims>& Claims()
{
    static const std::vector<PresetClaims> claims = Sound::ReadPresetClaims(kDescription);
    return claims;
}

const std::map<std::string, StoredValues>& Values()
{
    static const std::map<std::string, StoredValues> values = [] {
        std::map<std::string, StoredValues> byName;
        for (auto& preset : Lumo::ReadFactoryBank(kDescription, Descriptors()))
            byName[preset.mId.mName] = preset.mValues;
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

class FactoryPresetSound : public ::testing::TestWithParam<std::string>
{
};
} // namespace

// What the bank's description says of a preset is true of its values: two lines both sound, an
// active effect is heard, line modulation and the arpeggiator are claimed where they are on.
TEST_P(FactoryPresetSound, ClaimsCoverWhatItsValuesTurnOn)
{
    const auto& claims = *std::find_if(Claims().begin(), Claims().end(), [](const auto& c) { return c.name == GetParam(); });
    const StoredValues& values = Values().at(GetParam());
    auto claimed = [&](const std::string& part) { return Contains(claims.sounding, part); };

    const bool twoLines = Is(values, "LineMode", "\"3\"") || Is(values, "LineMode", "\"4\"");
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
    const std::string typical = EnvelopeOfType(claims.type, claims.subtype);
    if (!typical.empty())
    {
        EXPECT_EQ(claims.envelope, typical) << claims.type << " / " << claims.subtype;
    }
}

// The phrase is as loud as the bank's target, does not clip, and sounds as the claims say.
TEST_P(FactoryPresetSound, SoundsAsItsClaimsSay)
{
    const auto& claims = *std::find_if(Claims().begin(), Claims().end(), [](const auto& c) { return c.name == GetParam(); });
    const StoredValues& values = Values().at(GetParam());
    Sound::PresetPlayer player(Descriptors());
    ASSERT_TRUE(player.IsLoaded()) << player.Error();

    const Stereo phrase = player.PlayChord(values);
    ASSERT_EQ(phrase.Frames(), Sound::kPhraseFrames);
    const auto folder = AudioFolder();
    std::vector<float> interleaved;
    for (size_t i = 0; i < phrase.Frames(); ++i)
        interleaved.insert(interleaved.end(), {phrase.left[i], phrase.right[i]});
    EXPECT_TRUE(Sound::WriteWav((folder / (claims.name + ".wav")).string(), {2, 48000, interleaved}));
    EXPECT_TRUE(Sound::WriteSpectrogramPng(phrase, (folder / (claims.name + ".png")).string()));

    const double loudness = Sound::Loudness(phrase);
    EXPECT_NEAR(loudness, kTargetLoudness, kLoudnessWindow) << "loudness of the phrase";
    EXPECT_LT(Sound::PeakDb(phrase), kHighestPeak) << "peak";

    for (const auto& part : claims.sounding)
    {
        const Stereo without = player.PlayChord(player.With(values, Sound::WithoutPart(part)));
        EXPECT_GT(Sound::DifferenceDb(phrase, without), kAudibleChange) << part << " is not heard";
    }
    if (claims.stereo)
    {
        EXPECT_LT(Sound::Correlation(phrase), kStereoCorrelation) << "not stereo";
    }
    if (claims.interval)
    {
        // Middle C held; the spectrum is taken from 0.1 s on, after attack blips and before a
        // plucked tone has faded.
        constexpr size_t kFrom = 4800;
        const size_t frames = kFrom + 32768;
        const double line1 = Sound::Fundamental(player.PlayNote(player.With(values, Sound::PlainTone(1)), 60, frames).left, kFrom);
        const double line2 = Sound::Fundamental(player.PlayNote(player.With(values, Sound::PlainTone(2)), 60, frames).left, kFrom);
        ASSERT_GT(line1, 0.0);
        ASSERT_GT(line2, 0.0);
        EXPECT_NEAR(1200.0 * std::log2(line2 / line1), 100.0 * *claims.interval, kIntervalCents)
            << "line 1 at " << line1 << " Hz, line 2 at " << line2 << " Hz";
    }

    // While the chord is held: the loudest 50 ms against the last quarter second.
    const auto levels = Sound::LevelsOverTime(phrase, 2400, 0, Sound::kHeldFrames);
    const double loudest = *std::max_element(levels.begin(), levels.end());
    const double end = Sound::LevelsOverTime(phrase, 12000, Sound::kHeldFrames - 12000, Sound::kHeldFrames).front();
    if (claims.envelope == "sustained")
    {
        EXPECT_GT(end, loudest - 6.0) << "does not hold its level";
    }
    else if (claims.envelope == "decaying")
    {
        EXPECT_LT(end, loudest - 10.0) << "does not decay";
    }
    else
    {
        EXPECT_GE(Sound::CountNoteStarts(phrase, 0, Sound::kHeldFrames), 8) << "plays no notes of its own";
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, FactoryPresetSound, ::testing::ValuesIn(PresetNames()),
                         [](const auto& info) { return TestName(info.param); });

// The bank as a whole: no two presets have close band spectrograms of the phrase, and at the
// common loudness a chord peaks where a player expects it (the median preset's peak).
TEST(FactoryBankSound, PresetsDifferAndTheirChordsPeakWhereExpected)
{
    Sound::PresetPlayer player(Descriptors());
    ASSERT_TRUE(player.IsLoaded()) << player.Error();
    std::vector<std::vector<std::vector<double>>> spectrograms;
    std::vector<double> peaks;
    for (const auto& claims : Claims())
    {
        const Stereo phrase = player.PlayChord(Values().at(claims.name));
        spectrograms.push_back(Sound::BandSpectrogram(phrase));
        peaks.push_back(Sound::PeakDb(phrase));
    }
    for (size_t a = 0; a < spectrograms.size(); ++a)
        for (size_t b = a + 1; b < spectrograms.size(); ++b)
            EXPECT_GT(Sound::SpectralDistance(spectrograms[a], spectrograms[b]), kLeastDistance)
                << Claims()[a].name << " and " << Claims()[b].name << " sound alike";
    std::nth_element(peaks.begin(), peaks.begin() + long(peaks.size() / 2), peaks.end());
    const double median = peaks[peaks.size() / 2];
    EXPECT_GT(median, -12.0);
    EXPECT_LT(median, -3.0);
}
