// The shipped parameter XML: it loads, every engine binding names a parameter of the engine
// library, every parameter of the engine is bound, and the init patch is audible.

#include "ParamsTestUtils.h"
#include "vodizivudo/src/Params/tools/EngineParamCatalog.h"
#include "vodizivudo/src/Params/tools/EngineParamDeclarations.h"
#include "vodizivudo/src/VST3/IParamMappingManager.h"
#include "engine/modulation/ArpOrder.h"
#include "engine/modulation/Combinate.h"
#include "engine/modulation/IGenerator.h"
#include "engine/modulation/NoiseGenerator.h"
#include "engine/modulation/SampleAndHold.h"
#include "engine/voices/PhaseDistortionWaveforms.h"
#include "engine/voices/SettingReadings.h"
#include "engine/voices/VibratoLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;

namespace
{
// The shipped file, or another made by the generator (the test of an added parameter).
const std::string kProductXml = std::getenv("LUMO_PARAMS_XML") != nullptr
                                    ? std::string(std::getenv("LUMO_PARAMS_XML"))
                                    : std::string(LUMO_SOURCE_DIR) + "/data/resources/Lumo V.xml";
// Every parameter id of the released version: hosts' projects and MIDI configurations name them.
const std::string kReleasedIds = std::string(LUMO_SOURCE_DIR) + "/tests/params/data/released_param_ids.tsv";
const std::string kEngineLibrary = std::string(LUMO_BINARY_DIR) + "/out/lib/libLumoProcessor.so";
// The processor adapter's own entries.
const std::set<std::string> kAdapterNames = {"ToolTipUpdate", "ToolTipText"};
// Automatic parameters that the loader sends to the engine although the engine's parameter table
// has no such entry (the engine decides what to do with them).
const std::set<std::string> kLoaderOnlyNames = {"PolyLimiter", "PolyBudget"};

class ProductXml : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sInstrument = NextInstrumentId();
        ContentLoader loader(sInstrument, true, {});
        sResult = loader.LoadOnce(kProductXml, "TestHost");
        sTable = InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(sInstrument);
    }

    static const ParamDescriptor& Get(const std::string& inName)
    {
        const auto index = sTable->FindParamIndexByName(inName);
        if (!index)
            throw std::runtime_error("missing " + inName);
        return sTable->GetDescriptor(*index);
    }

    // Every descriptor with its index.
    template <class F>
    static void ForEach(F inF)
    {
        const auto& vst = sTable->GetVstDescriptors();
        for (size_t i = 0; i < vst.size(); ++i)
            inF(static_cast<uint32_t>(i), vst[i]);
        const auto& internal = sTable->GetInternalDescriptors();
        for (size_t i = 0; i < internal.size(); ++i)
            inF(static_cast<uint32_t>(i) | kInternalParamBit, internal[i]);
    }

    // The MIDI helpers carry MIDI input; the host parameters added since the release follow them.
    static bool IsMidiHelper(uint32_t inIndex)
    {
        return inIndex >= sTable->GetFirstMIDIHelper() && inIndex - sTable->GetFirstMIDIHelper() < 2080;
    }

    static inline uint32_t sInstrument = 0;
    static inline int sResult = 0;
    static inline ParameterDescriptors* sTable = nullptr;
};
} // namespace

TEST_F(ProductXml, LoadsWithSuccess)
{
    ASSERT_EQ(sResult, 1);
    ASSERT_NE(sTable, nullptr);
    // The automatable host parameters come first and name what a host shows.
    EXPECT_TRUE(sTable->GetVstDescriptors().front().IsAutomatable());
    EXPECT_LE(sTable->GetFirstMIDIHelper() + 2080, sTable->GetVstParamCount());
}

// Each id of the released version still names its parameter, and a parameter added since
// (LUMO_ADDED_PARAMS: names separated by blanks) is a host parameter that hosts automate, at an id
// of its own.
TEST_F(ProductXml, ReleasedIdsKeepTheirParameters)
{
    std::ifstream released(kReleasedIds);
    ASSERT_TRUE(released) << kReleasedIds;
    std::set<uint32_t> releasedIds;
    std::string line;
    while (std::getline(released, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        const uint32_t id = static_cast<uint32_t>(std::stoul(line.substr(0, tab)));
        const std::string name = line.substr(tab + 1);
        releasedIds.insert(id);
        const auto found = sTable->FindParamIndexByName(name);
        if (!found)
            ADD_FAILURE() << name << " (id " << id << ") is gone";
        else if (*found != id)
            ADD_FAILURE() << name << " moved from id " << id << " to " << *found;
    }
    EXPECT_EQ(releasedIds.size(), 9423u);
    std::istringstream added(std::getenv("LUMO_ADDED_PARAMS") != nullptr ? std::getenv("LUMO_ADDED_PARAMS") : "");
    for (std::string name; added >> name;)
    {
        SCOPED_TRACE(name);
        const auto found = sTable->FindParamIndexByName(name);
        ASSERT_TRUE(found);
        EXPECT_FALSE(IsInternalIndex(*found));
        EXPECT_EQ(releasedIds.count(*found), 0u);
        EXPECT_TRUE(sTable->GetDescriptor(*found).IsAutomatable());
        EXPECT_FALSE(sTable->IsReservedParam(*found));
    }
}

// What the page on common changes tells of the ids is so: the next free id of each list (a new
// parameter's), and the ids the shipped MIDI maps name.
TEST_F(ProductXml, TheChangesPageGivesTheNextIdsAndTheMidiMapsIds)
{
    std::ifstream page(std::string(LUMO_SOURCE_DIR) + "/docs/changes.md");
    std::stringstream text;
    text << page.rdbuf();
    // Its lines folded into one.
    const std::string prose = std::regex_replace(text.str(), std::regex("\\s+"), " ");
    std::smatch next;
    ASSERT_TRUE(std::regex_search(prose, next, std::regex("next id is (\\d+), the internal list's (\\d+) \\| 0x80000000")));
    EXPECT_EQ(std::stoul(next[1]), sTable->GetVstDescriptors().size());
    EXPECT_EQ(std::stoul(next[2]), sTable->GetInternalDescriptors().size());

    std::ifstream maps(std::string(LUMO_SOURCE_DIR) + "/data/resources/plugin.prefmidi.xml");
    std::stringstream mapText;
    mapText << maps.rdbuf();
    const std::string mapsXml = mapText.str();
    size_t assignments = 0;
    std::set<unsigned long> mapped;
    const std::regex paramId("paramid=\"(\\d+)\"");
    for (auto it = std::sregex_iterator(mapsXml.begin(), mapsXml.end(), paramId); it != std::sregex_iterator(); ++it, ++assignments)
        mapped.insert(std::stoul((*it)[1]));
    std::smatch named;
    ASSERT_TRUE(std::regex_search(prose, named, std::regex("its (\\d+) assignments name the ids ([0-9, ]+(?:and|to) [0-9 to]+)")));
    EXPECT_EQ(std::stoul(named[1]), assignments);
    // "0, 5 and 20 to 24": single ids and runs.
    std::set<unsigned long> said;
    const std::string list = std::regex_replace(named[2].str(), std::regex(" and "), ", ");
    const std::regex item("(\\d+)(?: to (\\d+))?");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator(); ++it)
        for (unsigned long id = std::stoul((*it)[1]); id <= std::stoul((*it)[(*it)[2].matched ? 2 : 1]); ++id)
            said.insert(id);
    EXPECT_EQ(said, mapped);
}

TEST_F(ProductXml, BindingsMatchTheEngineLibrary)
{
    ASSERT_EQ(sResult, 1);
    if (!std::filesystem::exists(kEngineLibrary))
        GTEST_SKIP() << "engine library not built: " << kEngineLibrary;
    std::vector<EngineParam> engine;
    std::string error;
    ASSERT_TRUE(ReadEngineParams(kEngineLibrary, engine, error)) << error;
    std::map<std::string, const EngineParam*> byName;
    for (const EngineParam& param : engine)
        if (!param.mName.empty())
            byName.emplace(param.mName, &param);

    std::set<std::string> bound;
    ForEach([&](uint32_t, const ParamDescriptor& d) {
        // Declared under the engine's name but deliberately kept from it.
        if (d.mTransmission == kNotTransmitted && byName.count(d.mName) != 0)
            bound.insert(d.mName);
        if (d.mTransmission == kNotTransmitted || kLoaderOnlyNames.count(d.mName) != 0)
            return;
        SCOPED_TRACE(d.mName);
        auto found = byName.find(d.mProcessorParamName);
        ASSERT_NE(found, byName.end()) << d.mProcessorParamName << " is no engine parameter";
        // Data stay data and values stay values on both sides.
        EXPECT_EQ(found->second->mIsData, !d.mDefaultValue.IsFloat());
        EXPECT_TRUE(bound.insert(d.mProcessorParamName).second) << "bound twice";
    });
    for (const auto& [name, param] : byName)
        if (kAdapterNames.count(name) == 0)
            EXPECT_EQ(bound.count(name), 1u) << "engine parameter " << name << " is not bound";
}

TEST_F(ProductXml, ParametersAreDescribed)
{
    ASSERT_EQ(sResult, 1);
    ForEach([&](uint32_t inIndex, const ParamDescriptor& d) {
        SCOPED_TRACE(d.mName);
        EXPECT_FALSE(d.mDisplayName.empty());
        // What the file declares is grouped by the panel's sections, the host's units; the
        // loader's own parameters are not grouped.
        static const std::set<std::string> kSections = {"Lines",       "Envelopes", "Modulation",
                                                        "Arpeggiator", "Effects",   "Master"};
        if (!sTable->IsReservedParam(inIndex))
            EXPECT_EQ(kSections.count(d.mGroupName), 1u) << d.mGroupName;
        if (d.mHasItems)
            EXPECT_TRUE(d.mItemList != nullptr && !d.mItemList->mTexts.empty());
    });
    EXPECT_EQ(Get("MasterVolume").mUnit, "dB");
    EXPECT_EQ(Get("Osc1_AMPEGADSRAttack").mUnit, "s");
    for (const char* trim : {"FX1_TS808_InGainCompensated", "FX1_Compressor_InGainCompensated", "FX1_BitCrusher_InGainCompensated"})
        EXPECT_EQ(Get(trim).mUnit, "dB") << trim;
    EXPECT_EQ(Get("FX1_BitCrusher_JitterRate").mUnit, "Hz");
    EXPECT_EQ(Get("LFO1_Waveform").mItemList->mTexts.size(), 6u);
    EXPECT_EQ(Get("FX1_ModuleType").mItemList->mTexts.size(), 10u);
    EXPECT_EQ(Get("MasterTuneCents").mItemList->mTexts.size(), 201u);
    // The host sees the controls users play, the editors keep their drawings internal.
    EXPECT_FALSE(IsInternalIndex(*sTable->FindParamIndexByName("Modulations_AudioDst1_AudioSrc1_Amount")));
    EXPECT_TRUE(IsInternalIndex(*sTable->FindParamIndexByName("PhaseDistortionLine1_WaveA_APointX1")));
    EXPECT_TRUE(IsInternalIndex(*sTable->FindParamIndexByName("Osc1_WaveADisplay")));
}

TEST_F(ProductXml, InitPatchIsAudible)
{
    ASSERT_EQ(sResult, 1);
    auto display = [](const std::string& inName) {
        const ParamDescriptor& d = Get(inName);
        return d.GetDisplayValue(ParamValue::GetFloat(&d.mDefaultValue));
    };
    auto item = [](const std::string& inName) {
        const ParamDescriptor& d = Get(inName);
        const size_t count = d.mItemList->mTexts.size();
        const float value = ParamValue::GetFloat(&d.mDefaultValue);
        return d.mItemList->mTexts[std::min(count - 1, static_cast<size_t>(value * count))];
    };
    EXPECT_NEAR(display("MasterVolume"), -6.0f, 0.05f);
    EXPECT_NEAR(display("Osc1_AMPEGLevel"), 80.0f, 0.01f);
    EXPECT_NEAR(display("Osc1_AMPEGADSRPeak"), 100.0f, 0.01f);
    EXPECT_NEAR(display("Osc1_AMPEGADSRSustain"), 70.0f, 0.01f);
    EXPECT_NEAR(display("Osc1_AMPEGADSRRelease"), 0.35f, 0.001f);
    EXPECT_NEAR(display("Osc1_Pan"), 0.0f, 0.01f);
    EXPECT_EQ(item("PolyVoices"), "8");
    EXPECT_EQ(item("MasterTuneCents"), "0");
    EXPECT_EQ(item("Line2DetuneOctave"), "0");
    EXPECT_EQ(item("OctaveShift"), "0");
    EXPECT_NEAR(ParamValue::GetFloat(&Get("VST3_PitchBend").mDefaultValue), 0.5f, 1e-6f);
}

// What a host shows of a parameter is what the engine plays: the same steps, the same range and
// curve, the same default, for every automatable host parameter.
TEST_F(ProductXml, HostParametersFollowTheEngineDeclarations)
{
    ASSERT_EQ(sResult, 1);
    std::map<std::string, EngineParamDeclaration> engine;
    for (EngineParamDeclaration& d : ReadEngineDeclarations())
        engine.emplace(d.mName, std::move(d));
    using Kind = EngineParamDeclaration::Kind;
    std::set<std::string> shown;
    size_t compared = 0;
    const auto& vst = sTable->GetVstDescriptors();
    for (uint32_t i = 0; i < vst.size(); ++i)
    {
        if (IsMidiHelper(i))
            continue;
        const ParamDescriptor& d = vst[i];
        if (!d.IsAutomatable() || d.mTransmission == kNotTransmitted)
            continue;
        SCOPED_TRACE(d.mName);
        EXPECT_TRUE(shown.insert(d.mDisplayName).second) << "two host parameters read " << d.mDisplayName;
        std::istringstream words(d.mDisplayName);
        std::string word, previous;
        while (words >> word)
        {
            EXPECT_NE(word, previous) << "a word read twice in " << d.mDisplayName;
            previous = word;
        }
        auto found = engine.find(d.mProcessorParamName);
        if (found == engine.end() || found->second.mKind == Kind::kUndeclared)
            continue;
        const EngineParamDeclaration& e = found->second;
        ++compared;
        const float start = ParamValue::GetFloat(&d.mDefaultValue);
        if (e.mKind == Kind::kStepped)
        {
            ASSERT_TRUE(d.mHasItems && d.mItemList != nullptr) << "the engine steps it, the host slides it";
            const auto& texts = d.mItemList->mTexts;
            ASSERT_EQ(texts.size(), e.mStepCount);
            // Numbered items count the engine's steps: they name its value of each step, or number
            // its steps from 1 (waveforms 1 to 9 over the engine's 0 to 8).
            std::vector<float> numbers;
            for (const std::string& text : texts)
            {
                char* end = nullptr;
                const float number = std::strtof(text.c_str(), &end);
                if (end == text.c_str() || *end != '\0')
                    break;
                numbers.push_back(number);
            }
            // Runs of evenly spaced numbers only: a list such as 1..8, 16, 32 names what the engine
            // makes of its steps.
            bool arithmetic = numbers.size() == texts.size() && numbers.size() > 2;
            for (size_t k = 2; arithmetic && k < numbers.size(); ++k)
                arithmetic = numbers[k] - numbers[k - 1] == numbers[1] - numbers[0];
            if (arithmetic && !(e.mFirst == 0.0f && e.mStep == 1.0f && numbers[0] == 1.0f && numbers[1] == 2.0f))
                for (size_t k = 0; k < numbers.size(); ++k)
                    EXPECT_FLOAT_EQ(numbers[k], e.mFirst + float(k) * e.mStep) << "item " << k;
            const size_t item = std::min(texts.size() - 1, size_t(start * float(texts.size())));
            EXPECT_FLOAT_EQ(e.ToPlain(start), e.mFirst + float(item) * e.mStep) << "default between two steps";
            continue;
        }
        if (d.mHasItems)
        {
            // A two-state switch over a plain 0..1 value.
            EXPECT_EQ(e.mKind, Kind::kPlain);
            EXPECT_EQ(d.mItemList->mTexts.size(), 2u);
            continue;
        }
        // A fraction the engine takes within -1..1, shown in percent (plain, or through a curve
        // such as a mix's; a feedback up to 0.9 reads up to 90 %, a route's amount -100..100 %).
        const bool unitRange = e.mKind == Kind::kPlain || (e.mMin >= -1.0f && e.mMax > e.mMin && e.mMax <= 1.0f);
        float scale = unitRange && d.mUnit == "%" ? 100.0f : 1.0f;
        // A step's octave: the engine moves its notes by trunc(2 x its value) octaves.
        if (d.mProcessorParamName == "ArpSeq_Octave1")
            scale = 2.0f;
        for (float n : {0.0f, 0.37f, 1.0f, start})
            EXPECT_NEAR(d.GetDisplayValue(n), scale * e.ToPlain(n), 1e-4f * std::max(1.0f, std::fabs(scale * e.ToPlain(n))))
                << "at " << n;
    }
    EXPECT_GT(compared, 2000u);
    // A list of every synced rate with its type does not read as the list of rates with a word more.
    for (const std::string& name : shown)
        if (name.size() > 4 && name.compare(name.size() - 4, 4, " All") == 0)
            EXPECT_EQ(shown.count(name.substr(0, name.size() - 4)), 0u) << name << " reads as another with All";
}

// A host offers a musician what plays: no placeholder of a removed parameter, no list of one
// choice, none of the engine's own configuration and no switch to a multi-point envelope's
// synchronised copy (which no control edits: switched on, it would play an empty envelope) is
// automatable, nor a macro's destination. They stay where they are, hidden, so that every id after
// them stays too.
TEST_F(ProductXml, HostsAutomateNoPlaceholderNoSingleChoiceNoEngineConfigurationAndNoUneditedCopy)
{
    ASSERT_EQ(sResult, 1);
    const auto& vst = sTable->GetVstDescriptors();
    size_t hidden = 0, syncedCopies = 0;
    for (uint32_t i = 0; i < vst.size(); ++i)
    {
        if (IsMidiHelper(i))
            continue;
        const ParamDescriptor& d = vst[i];
        SCOPED_TRACE(d.mName);
        const bool placeholder = d.mName.rfind("Removed_", 0) == 0;
        const bool single = d.mHasItems && d.mItemList != nullptr && d.mItemList->mTexts.size() == 1;
        const bool configuration = d.mName.find("_Conf") != std::string::npos;
        const bool syncedCopy = d.mName.find("_Function") != std::string::npos &&
                                d.mName.size() > 9 && d.mName.compare(d.mName.size() - 9, 9, "_SyncMode") == 0;
        if (!placeholder && !single && !configuration && !syncedCopy)
            continue;
        EXPECT_FALSE(d.IsAutomatable());
        EXPECT_EQ(d.mVstFlags, kVstHidden);
        EXPECT_FALSE(IsPlainMacroDestination(d));
        // What a preset or a host's project holds of it still plays as saved.
        if (syncedCopy)
            EXPECT_TRUE(d.HasFlag(kFlagSavedInState) && d.HasFlag(kFlagSavedInPreset));
        syncedCopies += syncedCopy ? 1 : 0;
        ++hidden;
    }
    EXPECT_GT(hidden, 50u);
    EXPECT_EQ(syncedCopies, 8u);
}

// A value's text keeps as many decimals as the start of its range needs: a range that starts at a
// fraction (0.01 ms, 0.005 Hz) does not read its start, or a value near it, as 0.
TEST_F(ProductXml, ARangeThatStartsAtAFractionReadsItsStart)
{
    ASSERT_EQ(sResult, 1);
    size_t fractions = 0;
    const auto& vst = sTable->GetVstDescriptors();
    for (uint32_t i = 0; i < vst.size(); ++i)
    {
        if (IsMidiHelper(i))
            continue;
        const ParamDescriptor& d = vst[i];
        const float low = std::fabs(d.mMapping.min);
        if (!d.IsAutomatable() || d.mHasItems || !(low > 0.0f && low < 1.0f) || d.mMapping.precision < 0)
            continue;
        ++fractions;
        EXPECT_GE(std::round(low * std::pow(10.0f, float(d.mMapping.precision))), 1.0f)
            << d.mName << " starts at " << d.mMapping.min << ", shown with " << d.mMapping.precision << " decimals";
    }
    EXPECT_GT(fractions, 20u);
}

// The synced types a host lists name what the engine makes of each: a type's multiplier of the note
// length below 1 is the triplet, above 1 the dotted; the rate types put "Free" before them.
TEST_F(ProductXml, SyncedTypeTextsFollowTheEngine)
{
    ASSERT_EQ(sResult, 1);
    const auto typeName = [](float inMultiplier) -> std::string {
        return inMultiplier == 1.0f ? "Straight" : inMultiplier < 1.0f ? "Triplet" : "Dotted";
    };
    const auto endsWith = [](const std::string& inText, const std::string& inEnd) {
        return inText.size() >= inEnd.size() && inText.compare(inText.size() - inEnd.size(), inEnd.size(), inEnd) == 0;
    };
    constexpr auto& multipliers = Corvane::dsp::IGenerator::kTypeMultipliers;
    size_t types = 0, rateTypes = 0;
    ForEach([&](uint32_t, const ParamDescriptor& d) {
        if (!d.mHasItems || d.mItemList == nullptr)
            return;
        SCOPED_TRACE(d.mName);
        const auto& texts = d.mItemList->mTexts;
        if (endsWith(d.mName, "RateSyncedType"))
        {
            ++types;
            ASSERT_EQ(texts.size(), 3u);
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(texts[k], typeName(multipliers[k]));
        }
        else if (endsWith(d.mName, "_RateType"))
        {
            ++rateTypes;
            ASSERT_EQ(texts.size(), 4u);
            EXPECT_EQ(texts[0], "Free");
            EXPECT_EQ(texts[1], "Sync");
            for (size_t k = 1; k < 3; ++k)
                EXPECT_EQ(texts[k + 1], "Sync " + typeName(multipliers[k]));
        }
    });
    EXPECT_GT(types, 8u);
    EXPECT_GT(rateTypes, 10u);
}

// The choices the panel shows by name name what the engine makes of each step: the waveform of a
// line's wave pair (wave B's last step plays the second custom waveform), the vibrato's shape and
// the arpeggiator's order.
TEST_F(ProductXml, ChoiceNamesFollowTheEngine)
{
    ASSERT_EQ(sResult, 1);
    using namespace Corvane::Lumo;
    using Corvane::engine::ArpPattern;
    const auto texts = [](const std::string& inName) {
        const ParamDescriptor& d = Get(inName);
        return d.mHasItems && d.mItemList != nullptr ? d.mItemList->mTexts : std::vector<std::string>();
    };
    const std::map<int, std::string> waves = {
        {kSawtooth, "Saw"},           {kSquare, "Square"},          {kPulse, "Pulse"},
        {kDoubleSine, "Double Sine"}, {kSawPulse, "Saw Pulse"},     {kResonance1, "Resonance 1"},
        {kResonance2, "Resonance 2"}, {kResonance3, "Resonance 3"}, {kCustomA, "Custom A"},
        {kCustomB, "Custom B"},
    };
    for (const char* line : {"Osc1", "Osc2"})
        for (const char* slot : {"_WaveA", "_WaveB"})
        {
            SCOPED_TRACE(std::string(line) + slot);
            const std::vector<std::string> names = texts(std::string(line) + slot);
            ASSERT_EQ(names.size(), 9u);
            for (int step = 0; step < 9; ++step)
            {
                const int wave = step == 8 && std::string(slot) == "_WaveB" ? kCustomB : step;
                EXPECT_EQ(names[size_t(step)], waves.at(wave)) << "step " << step;
            }
        }
    const std::map<int, std::string> shapes = {
        {VibratoLfoState::kSine, "Sine"},          {VibratoLfoState::kSquare, "Square"},
        {VibratoLfoState::kTriangle, "Triangle"},  {VibratoLfoState::kFallingSaw, "Saw Down"},
        {VibratoLfoState::kRisingSaw, "Saw Up"},   {VibratoLfoState::kRandomSteps, "Random"},
        {VibratoLfoState::kSmoothRandom, "Smooth Random"},
    };
    const std::map<int, std::string> orders = {
        {ArpPattern::kArpAsPlayed, "As Played"}, {ArpPattern::kArpAsPlayedReversed, "Reversed"},
        {ArpPattern::kArpUp, "Up"},              {ArpPattern::kArpDown, "Down"},
        {ArpPattern::kArpUpDown, "Up/Down"},     {ArpPattern::kArpUpDownBoth, "Up/Down Ends x2"},
        {ArpPattern::kArpRandom, "Random"},
    };
    using Corvane::dsp::Combinate;
    using Corvane::dsp::NoiseGenerator;
    const std::map<int, std::string> noises = {
        {NoiseGenerator::kBlue, "Blue"},   {NoiseGenerator::kWhite, "White"},
        {NoiseGenerator::kPink, "Pink"},   {NoiseGenerator::kBrown, "Brown"},
        {NoiseGenerator::kPinkBrown, "Pink + Brown"}, {NoiseGenerator::kBlend, "Blend"},
    };
    const std::map<int, std::string> operations = {
        {Combinate::kAddHalf, "Add"},       {Combinate::kSubtractHalf, "Subtract"}, {Combinate::kMultiply, "Multiply"},
        {Combinate::kDivide, "Divide"},     {Combinate::kCrossfade, "Crossfade"},
    };
    for (const auto& [name, expected] :
         {std::pair{"VibratoWave", shapes}, {"ArpSeq_ArpMode", orders}, {"NoiseGenerator_NoiseType", noises},
          {"Combinate1_Operation", operations}, {"Combinate3_Operation", operations}})
    {
        SCOPED_TRACE(name);
        std::vector<std::string> wanted;
        for (const auto& [step, text] : expected)
        {
            ASSERT_EQ(size_t(step), wanted.size());
            wanted.push_back(text);
        }
        EXPECT_EQ(texts(name), wanted);
        // The product's own order choice plays the same orders, the reversed one left out.
        if (std::string(name) == "ArpSeq_ArpMode")
        {
            wanted.erase(wanted.begin() + ArpPattern::kArpAsPlayedReversed);
            EXPECT_EQ(texts("ArpSeq_ArpModeInternal"), wanted);
        }
    }
}

// The sample-and-hold's choices name the matrix sources the engine samples for them, as the
// matrix's own routes name those sources.
TEST_F(ProductXml, SampleAndHoldChoicesNameTheSourcesTheEngineSamples)
{
    ASSERT_EQ(sResult, 1);
    // The name of matrix source k, read from its route to the volume (the first control row).
    const auto source = [](uint32_t inColumn) {
        const std::string route = inColumn < 8 ? "Modulations_ControlDst1_AudioSrc" + std::to_string(inColumn + 1)
                                               : "Modulations_ControlDst1_ControlSrc" + std::to_string(inColumn - 7);
        const std::string title = Get(route + "_Amount").mDisplayName;
        const size_t from = title.find(": "), to = title.find(" > ");
        return from == std::string::npos || to == std::string::npos ? title : title.substr(from + 2, to - from - 2);
    };
    const auto& sampled = Get("SampleAndHold_Source").mItemList->mTexts;
    ASSERT_EQ(sampled.size(), 16u);
    for (int32_t choice = 0; choice < 16; ++choice)
        EXPECT_EQ(sampled[size_t(choice)], source(Corvane::dsp::SampleAndHoldSourceTable(choice))) << choice;
}

// The settings that run 0..99 read in the units the synth plays them in: each step's text is the
// engine's reading of that step (to the shown precision), and the synced vibrato names its tempo
// divisions in the engine's order, slowest first.
TEST_F(ProductXml, SteppedSettingsReadWhatTheEngineHears)
{
    ASSERT_EQ(sResult, 1);
    using namespace Corvane::Lumo;
    const auto texts = [](const std::string& inName) {
        const ParamDescriptor& d = Get(inName);
        return d.mHasItems && d.mItemList != nullptr ? d.mItemList->mTexts : std::vector<std::string>();
    };
    struct Reading
    {
        const char* mName;
        float (*mReading)(float);
        const char* mUnit;
    };
    for (const Reading& r : {Reading{"Portamento", GlideTimeMs, "ms"}, Reading{"VibratoRate", VibratoRateHz, "Hz"},
                             Reading{"VibratoDelay", VibratoDelayMs, "ms"},
                             Reading{"VibratoDepth", VibratoDepthSemitones, "st"}})
    {
        SCOPED_TRACE(r.mName);
        const std::vector<std::string> shown = texts(r.mName);
        ASSERT_EQ(shown.size(), 100u);
        for (size_t step = 0; step < shown.size(); ++step)
        {
            char unit[8] = {};
            float number = -1.0f;
            ASSERT_EQ(std::sscanf(shown[step].c_str(), "%f %7s", &number, unit), 2) << shown[step];
            const bool seconds = std::string(unit) == "s" && std::string(r.mUnit) == "ms";
            EXPECT_TRUE(seconds || std::string(unit) == r.mUnit) << shown[step];
            const float value = seconds ? number * 1000.0f : number;
            const float heard = r.mReading(float(step));
            EXPECT_NEAR(value, heard, 0.006f * heard + 1e-3f) << "step " << step << " reads " << shown[step];
        }
    }
    // The glide's breakpoints, as a musician times them.
    for (const auto& [step, text] : {std::pair{0, "0 ms"}, {75, "700 ms"}, {85, "1.70 s"}, {99, "18.00 s"}})
        EXPECT_EQ(texts("Portamento")[size_t(step)], text);
    const std::vector<std::string> divisions = {"8/1", "4/1", "2/1", "1/1", "1/2", "1/4 D", "1/4",
                                                "1/8 T", "1/8 D", "1/8", "1/16 T", "1/16 D", "1/16", "1/32"};
    EXPECT_EQ(texts("VibratoSyncRate"), divisions);
}
