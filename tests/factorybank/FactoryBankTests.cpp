// The factory bank: the checked-in preset files are exactly what the authoring tool writes from
// the bank's description, the description's values convert as the parameters read them, and
// every preset plays an audible sound of its own through the engine library.

#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetValidation.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/engine_core/EngineHost.h"
#include "tools/factorybank/FactoryBankBuilder.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/Params/tools/EngineParamCatalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include <sstream>

using namespace Corvane;
namespace fs = std::filesystem;

namespace
{
const std::string kDescription = std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/FactoryBank.json";
const std::string kParamXml = std::string(LUMO_SOURCE_DIR) + "/data/resources/Lumo V.xml";
// The bank folder below the instrument's factory folder is named after the bank, as the folder scan reads it.
const std::string kBankFolder = std::string(LUMO_SOURCE_DIR) + "/data/preset/Lumo V/Factory/Lumo V Factory";

const VodizivUdo::ParameterDescriptors& Descriptors()
{
    return Lumo::LoadLumoDescriptors(kParamXml);
}

std::string ReadAll(const fs::path& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const VodizivUdo::ParamDescriptor& Descriptor(const std::string& inName)
{
    const auto index = Descriptors().FindParamIndexByName(inName);
    if (!index)
        throw std::runtime_error("missing " + inName);
    return Descriptors().GetDescriptor(*index);
}
} // namespace

// The factory bank and the tutorials' starting sounds, each checked in as its description gives it.
TEST(FactoryBank, CheckedInFilesAreWhatTheDescriptionGives)
{
    const std::vector<std::pair<std::string, std::string>> banks = {
        {kDescription, kBankFolder},
        {std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/TutorialPresets.json",
         std::string(LUMO_SOURCE_DIR) + "/data/preset/Lumo V/Tutorials"},
    };
    for (const auto& [description, shippedFolder] : banks)
    {
        SCOPED_TRACE(description);
        const fs::path folder = fs::path(LUMO_BINARY_DIR) / "factory-bank-check";
        fs::remove_all(folder);
        const auto written = Lumo::WriteFactoryBank(Lumo::ReadFactoryBank(description, Descriptors()), folder.string());

        std::set<std::string> expected;
        for (const auto& path : written)
            expected.insert(fs::path(path).filename().string());
        std::set<std::string> shipped;
        for (const auto& entry : fs::directory_iterator(shippedFolder))
            shipped.insert(entry.path().filename().string());
        ASSERT_EQ(shipped, expected) << "run lumo-make-factory-bank to rewrite " << shippedFolder;
        for (const auto& name : expected)
            EXPECT_EQ(ReadAll(folder / name), ReadAll(fs::path(shippedFolder) / name))
                << name << ": run lumo-make-factory-bank to rewrite " << shippedFolder;
    }
}

// A fresh instance starts on the Init preset: it holds every parameter's default, as the tool
// writes it from its own description.
TEST(FactoryBank, InitPresetHoldsTheDefaults)
{
    const fs::path folder = fs::path(LUMO_BINARY_DIR) / "init-preset-check";
    fs::remove_all(folder);
    const std::string init = std::string(LUMO_SOURCE_DIR) + "/data/preset/Lumo V/Default/Init";
    const auto written = Lumo::WriteFactoryBank(
        Lumo::ReadFactoryBank(std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/Init.json", Descriptors()),
        folder.string());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(ReadAll(written.front()), ReadAll(init)) << "run lumo-make-factory-bank on Init.json to rewrite " << init;
}

// Switched on, the arpeggiator of any preset that leaves it off plays at once: a few steps a
// second (or a tempo's division), each about half a step long.
TEST(FactoryBank, PresetsWithTheArpeggiatorOffHoldOneThatPlaysWhenSwitchedOn)
{
    const std::string folder = std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/";
    int off = 0;
    for (const char* description : {"Init.json", "FactoryBank.json", "TutorialPresets.json"})
        for (const auto& preset : Lumo::ReadFactoryBank(folder + description, Descriptors()))
        {
            SCOPED_TRACE(preset.mId.mName);
            const auto value = [&](const std::string& inName) {
                const auto found = preset.mValues.find(inName);
                EXPECT_NE(found, preset.mValues.end()) << inName;
                return found == preset.mValues.end() ? 0.0f : found->second;
            };
            if (value("ArpSeq_ArpSeqMode") > 0.5f)
                continue;
            ++off;
            if (value("ArpSeq_MidiSync") < 0.5f)
            {
                const float hertz = Descriptor("ArpSeq_RateUnSynced").GetDisplayValue(value("ArpSeq_RateUnSynced"));
                EXPECT_GE(hertz, 2.0f);
                EXPECT_LE(hertz, 12.0f);
            }
            const float gate = Descriptor("ArpSeq_GateLength").GetDisplayValue(value("ArpSeq_GateLength"));
            EXPECT_GE(gate, 30.0f);
            EXPECT_LE(gate, 70.0f);
        }
    EXPECT_GT(off, 100);
}

// A route dragged from an LFO of Init is heard at once: both swing a few times a second. A
// preset that routes an LFO names its rate itself, so the default leaves its sound alone.
TEST(FactoryBank, InitsLfosSwingAtOnceAndPresetsKeepTheirOwnRates)
{
    const std::string folder = std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/";
    const auto init = Lumo::ReadFactoryBank(folder + "Init.json", Descriptors()).front();
    for (const char* rate : {"LFO1_RateUnSynced", "LFO2_RateUnSynced"})
    {
        const float hertz = Descriptor(rate).GetDisplayValue(init.mValues.at(rate));
        EXPECT_GE(hertz, 2.0f) << rate;
        EXPECT_LE(hertz, 8.0f) << rate;
    }
    int routing = 0;
    for (const char* description : {"FactoryBank.json", "TutorialPresets.json"})
    {
        std::ifstream in(folder + description);
        const nlohmann::json bank = nlohmann::json::parse(in);
        for (const auto& preset : bank.at("presets"))
        {
            const auto& values = preset.at("values");
            for (const auto& [lfo, source] : {std::pair{"LFO1", "_ControlSrc10_Amount"}, {"LFO2", "_ControlSrc11_Amount"}})
            {
                bool routed = false;
                for (const auto& [name, amount] : values.items())
                    routed = routed || (name.find(source) != std::string::npos && amount != 0);
                if (!routed)
                    continue;
                ++routing;
                const bool synced = values.value(std::string(lfo) + "_MidiSync", std::string("Off")) == "On";
                EXPECT_TRUE(synced || values.contains(std::string(lfo) + "_RateUnSynced"))
                    << preset.at("name").get<std::string>() << " routes " << lfo << " at Init's rate";
            }
        }
    }
    EXPECT_GT(routing, 10);
}

TEST(FactoryBank, CoversTheInstrumentWithDescribedPresets)
{
    const auto presets = Lumo::ReadFactoryBank(kDescription, Descriptors());
    ASSERT_GE(presets.size(), 128u);
    std::set<std::string> names;
    std::set<std::string> types;
    std::set<std::pair<std::string, std::string>> subtypes;
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.mId.mName);
        EXPECT_TRUE(names.insert(preset.mId.mName).second) << "duplicate name";
        types.insert(preset.mId.mType);
        subtypes.insert({preset.mId.mType, preset.mId.mSubtype});
        EXPECT_TRUE(preset.mId.mIsFactory);
        EXPECT_EQ(preset.mId.mBank, "Lumo V Factory");
        EXPECT_FALSE(preset.mId.mComment.empty());
        EXPECT_FALSE(preset.mId.mCharacteristics.empty());
        // The sound-design validation knows the bank's designer.
        EXPECT_TRUE(JuceCorvaneLib::GetSoundDesignerNameSet().count(preset.mId.mSoundDesigner)) << preset.mId.mSoundDesigner;

        JuceCorvaneLib::PresetData read;
        ASSERT_TRUE(JuceCorvaneLib::ReadPresetFile(kBankFolder + "/" + preset.mId.mName, read, 0));
        EXPECT_TRUE(JuceCorvaneLib::ArePresetsEqual(read, preset));
    }
    // Every instrument type and subtype the browser offers, but the two types that hold no sound
    // of their own.
    for (const auto& [type, allowed] : JuceCorvaneLib::GetAllowedTypeMap(false))
    {
        if (type != "Template" && type != "Custom")
        {
            EXPECT_TRUE(types.count(type)) << type;
            for (const auto& subtype : allowed)
            {
                EXPECT_TRUE(subtypes.count({type, subtype})) << type << " / " << subtype;
            }
        }
    }
}

TEST(FactoryBank, ValuesConvertAsTheParametersShowThem)
{
    struct Case
    {
        const char* name;
        const char* value;
        float shown;   // the parameter's display value of the stored value
    };
    const Case cases[] = {
        {"Osc1_AMPEGADSRRelease", "0.35", 0.35f},   // power curve over 0..30 s
        {"MasterVolume", "-12", -12.0f},            // exponential curve over -80..24 dB
        {"Osc1_DCWBase", "35", 35.0f},              // linear percent
        {"Osc1_Pan", "-50", -50.0f},                // linear, negative range
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float stored = Lumo::ToStoredValue(Descriptors(), c.name, c.value);
        EXPECT_NEAR(Descriptor(c.name).GetDisplayValue(stored), c.shown, 1e-3f * std::max(1.0f, std::fabs(c.shown)));
    }

    // Item lists: item i of N is stored as i / (N - 1), by text or by the number the item shows.
    EXPECT_FLOAT_EQ(Lumo::ToStoredValue(Descriptors(), "LFO1_Waveform", "\"Square\""), 4.0f / 5.0f);
    EXPECT_FLOAT_EQ(Lumo::ToStoredValue(Descriptors(), "Osc1_WaveB", "\"Custom B\""), 1.0f);
    EXPECT_FLOAT_EQ(Lumo::ToStoredValue(Descriptors(), "LineMode", "\"Line 1\""), 0.0f);
    EXPECT_FLOAT_EQ(Lumo::ToStoredValue(Descriptors(), "Osc1_DCWEGDepth", "-100"), 0.0f);
    EXPECT_FLOAT_EQ(Lumo::ToStoredValue(Descriptors(), "Osc1_DCWEGDepth", "100"), 1.0f);
    EXPECT_FLOAT_EQ(Lumo::ToStoredValue(Descriptors(), "ArpSeq_Hold", "true"), 1.0f);
    EXPECT_FLOAT_EQ(Lumo::ToStoredValue(Descriptors(), "Osc1_Pan", "{\"normalized\": 0.25}"), 0.25f);

    const std::pair<const char*, const char*> bad[] = {
        {"NoSuchParameter", "1"},          // unknown name
        {"LFO1_Waveform", "\"Circle\""},   // unknown item
        {"Osc1_DCWBase", "150"},           // outside the range
        {"Osc1_DCWBase", "\"High\""},      // text for a continuous parameter
        {"Osc1_Pan", "{\"normalized\": 2}"},
    };
    for (const auto& [name, value] : bad)
    {
        SCOPED_TRACE(std::string(name) + " = " + value);
        EXPECT_THROW(Lumo::ToStoredValue(Descriptors(), name, value), std::runtime_error);
    }
}

TEST(FactoryBank, EveryPresetPlaysItsOwnSound)
{
    Corvane::Test::EngineLibrary library;
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    const auto presets = Lumo::ReadFactoryBank(kDescription, Descriptors());
    // Values reach the engine by name, as the plug-in binds its parameters.
    std::vector<VodizivUdo::EngineParam> engineParams;
    std::string error;
    ASSERT_TRUE(VodizivUdo::ReadEngineParams(Corvane::Test::EngineLibraryPath(), engineParams, error)) << error;
    std::map<std::string, uint32_t> engineIndex;
    for (const auto& param : engineParams)
        engineIndex[param.mName] = param.mIndex;

    std::vector<std::vector<float>> renders;
    for (const auto& preset : presets)
    {
        SCOPED_TRACE(preset.mId.mName);
        std::vector<std::pair<uint32_t, float>> values;
        for (const auto& [name, value] : preset.mValues)
            if (const auto found = engineIndex.find(name); found != engineIndex.end())
                values.emplace_back(found->second, value);
        ASSERT_GT(values.size(), 1000u);
        Corvane::Test::EngineHost host(library);
        ASSERT_TRUE(host.Initialize());
        const uint32_t block = host.SetUp(48000.0f);
        host.LoadPreset(values);
        host.RenderBlocks(4);
        host.ClearAudio();
        for (uint8_t note : {48, 55, 64})
            host.Midi(0x90, note, 100);
        const uint32_t second = 48000 / block;
        host.RenderBlocks(second);
        for (uint8_t note : {48, 55, 64})
            host.Midi(0x80, note, 0);
        host.RenderBlocks(second / 2);

        const std::vector<float>& left = host.Left();
        // At each preset's Master Volume the bank plays about -19 LUFS: a chord peaks near -6 dBFS.
        EXPECT_GT(Corvane::Test::Peak(left), 0.01) << "not audible";
        EXPECT_GT(Corvane::Test::Rms(left), 1e-3) << "not audible";
        EXPECT_LT(Corvane::Test::Peak(left), 4.0) << "far too loud";
        for (float sample : left)
            ASSERT_TRUE(std::isfinite(sample));
        renders.push_back(left);

        Corvane::Test::AudioBuffer audio{1, 48000, left};
        Corvane::Test::WriteWav(Corvane::Test::TestAudioPath("factory-" + preset.mId.mName), audio);
    }
    for (size_t a = 0; a < renders.size(); ++a)
        for (size_t b = a + 1; b < renders.size(); ++b)
            EXPECT_TRUE(Corvane::Test::DifferOnAverageByMoreThan(renders[a], renders[b], 1e-4))
                << presets[a].mId.mName << " and " << presets[b].mId.mName << " sound the same";
}
