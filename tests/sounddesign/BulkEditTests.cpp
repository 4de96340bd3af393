// The Utilities page's tasks on a real presets folder and database: the text rules, names
// changed in bulk (files moved, rows replaced), parameters set, searches that fill the result
// list, and macro names.

#include "FilterTestHost.h"
#include "SoundDesignFixture.h"

#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/tools/SoundDesign/PresetNameEdits.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

#include <cmath>
#include <fstream>
#include <filesystem>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = std::filesystem;

namespace
{
std::vector<std::string> RowNames(PresetBrowserController& browser)
{
    std::vector<std::string> names;
    for (const auto& row : browser.GetFilters().mPresetList)
        names.push_back(row.id.mName);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(PresetNameEdits, TheTextRules)
{
    const std::pair<const char*, const char*> formats[] = {
        {"BIG PAD", "Big Pad"},          {"BRASS_SECTION", "Brass_Section"}, {"SYNTH-LEAD", "Synth-lead"},
        {"mIXED", "mIxed"},              {"PAD 2B", "Pad 2B"},               {"A1B2", "A1b2"},
        {"ABC_DEF GHI", "Abc_Def Ghi"},  {"Warm Keys", "Warm Keys"},         {"", ""},
    };
    for (const auto& [name, formatted] : formats)
        EXPECT_EQ(FormatPresetName(name), formatted) << name;

    struct Affix
    {
        const char* name;
        const char* affix;
        bool prefix, add;
        const char* result;
    };
    const Affix affixes[] = {
        {"Pad", "SD ", true, true, "SD Pad"},     {"Pad", " SD", false, true, "Pad SD"},
        {"Pad", "", true, true, "Pad"},           {"Pad Pad", "Pad", true, false, " Pad"},
        {"Pad X Pad", "Pad", false, false, " X Pad"}, {"Lead", "Pad", true, false, "Lead"},
        {"Lead", "", false, false, "Lead"},
    };
    for (const Affix& a : affixes)
        EXPECT_EQ(ChangeAffix(a.name, a.affix, a.prefix, a.add), a.result) << a.name << " / " << a.affix;

    const std::pair<const char*, const char*> macros[] = {
        {"BRIGHTNESS", "Brightness"}, {"filter CUTOFF", "Filter cutoff"}, {"Fx", "FX"}, {"fx", "FX"},
        {"FX Amount", "Fx amount"},  {"Fx Bus", "Fx bus"},               {"", ""},     {"1st", "1st"},
    };
    for (const auto& [name, formatted] : macros)
    {
        PresetData preset;
        preset.mId.mInstrument = 37;
        preset.mDataValues["__Macro3_Name"] = name;
        NormalizeMacroNames(preset);
        EXPECT_EQ(preset.mDataValues.at("__Macro3_Name"), formatted) << name;
    }

    // Codes 0 ==, 1 <=, 2 >=, 3 <, 4 >, 5 !=: each at a value below, at and above 0.5, and NaN.
    const float nan = std::nanf("");
    const struct
    {
        int32_t code;
        bool below, at, above, withNan;
    } comparisons[] = {{0, false, true, false, true}, {1, true, true, false, false}, {2, false, true, true, true},
                       {3, true, false, false, false}, {4, false, false, true, true}, {5, true, false, true, false},
                       {6, false, false, false, false}};
    for (const auto& c : comparisons)
    {
        EXPECT_EQ(MatchesComparison(0.25f, c.code, 0.5f), c.below) << c.code;
        EXPECT_EQ(MatchesComparison(0.5f, c.code, 0.5f), c.at) << c.code;
        EXPECT_EQ(MatchesComparison(0.75f, c.code, 0.5f), c.above) << c.code;
        EXPECT_EQ(MatchesComparison(0.5f, c.code, nan), c.withNan) << c.code;
    }
}

TEST_F(SoundDesignTest, ABulkRenameMovesEveryPresetToItsNewFile)
{
    std::vector<std::string> oldPaths;
    for (const char* name : {"GLASS PAD", "ARCTIC PAD", "DEEP_DRONE"})
    {
        PresetData preset = CleanPreset(name);
        preset.mId.mIsFactory = false;
        oldPaths.push_back(WritePreset(preset));
    }
    auto& c = Start();
    RunBody([&c] { c.AddOrRemoveAffix("SD ", true, true); });
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Affix Changed"), int32_t(eMessage_Success)));
    EXPECT_DOUBLE_EQ(c.mProgress.load(), 1.0);
    for (const std::string& path : oldPaths)
        EXPECT_FALSE(fs::exists(path)) << path;
    const std::vector<PresetDataId> renamed = c.GetPresets();
    std::vector<std::string> names;
    for (const PresetDataId& id : renamed)
    {
        names.push_back(id.mName);
        EXPECT_TRUE(fs::exists(Browser().GetPresetPath(id, true))) << id.mName;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SD ARCTIC PAD", "SD DEEP_DRONE", "SD GLASS PAD"}));
    // The database holds the three new rows and none of the old.
    EXPECT_EQ(TrimLines(RunSqlite3(folder.File("db.db3"), "SELECT name FROM Preset_Id ORDER BY name;")),
              "SD ARCTIC PAD\nSD DEEP_DRONE\nSD GLASS PAD");

    RunBody([&c] { c.FormatPresetNames(); });
    EXPECT_EQ(c.GetMessage().first, "Conversion Done");
    EXPECT_EQ(TrimLines(RunSqlite3(folder.File("db.db3"), "SELECT name FROM Preset_Id ORDER BY name;")),
              "Sd Arctic Pad\nSd Deep_Drone\nSd Glass Pad");

    // A name that would leave its folder is not saved: the preset keeps its file.
    RunBody([&c] { c.AddOrRemoveAffix("../", true, true); });
    EXPECT_EQ(c.GetMessage().first, "Affix Changed");
    EXPECT_EQ(TrimLines(RunSqlite3(folder.File("db.db3"), "SELECT count(*) FROM Preset_Id;")), "3");

    // A cancel at the start leaves every preset as it was.
    RunBody([&c] { c.AddOrRemoveAffix("X", false, true); }, true);
    EXPECT_EQ(c.GetMessage().first, "Setting Affix");
    EXPECT_EQ(TrimLines(RunSqlite3(folder.File("db.db3"), "SELECT name FROM Preset_Id ORDER BY name;")),
              "Sd Arctic Pad\nSd Deep_Drone\nSd Glass Pad");
}

TEST_F(SoundDesignTest, AParameterIsSetOnlyWhereTheValueFits)
{
    PresetData withText = CleanPreset("Text Pad");
    withText.mDataValues["Label"] = "old";
    WritePreset(withText);
    WritePreset(CleanPreset("Plain Pad"));
    auto& c = Start();
    const auto value = [&](const std::string& name, const std::string& parameter) {
        PresetData preset;
        ReadPresetFile(Browser().GetPresetPath(c.GetPresets()[name == "Plain Pad" ? 0 : 1], true), preset, 0);
        EXPECT_EQ(preset.mId.mName, name);
        return preset.mValues.count(parameter) ? preset.mValues.at(parameter) : -1.0f;
    };
    ASSERT_EQ(c.GetPresets().size(), 2u);
    ASSERT_EQ(c.GetPresets()[0].mName, "Plain Pad");

    RunBody([&c] { c.SetParameterForAllPresets("Volume", "1.01", false); });
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Volume  changed to 1.01 for 2 presets"), int32_t(eMessage_Success)));
    EXPECT_FLOAT_EQ(value("Plain Pad", "Volume"), 0.5f);
    RunBody([&c] { c.SetParameterForAllPresets("Volume", "1.0", false); });
    EXPECT_FLOAT_EQ(value("Plain Pad", "Volume"), 1.0f);
    EXPECT_FLOAT_EQ(value("Text Pad", "Volume"), 1.0f);
    // "=" leaves a missing parameter missing; "New" adds it.
    RunBody([&c] { c.SetParameterForAllPresets("Drive", "0.25", false); });
    EXPECT_FLOAT_EQ(value("Plain Pad", "Drive"), -1.0f);
    RunBody([&c] { c.SetParameterForAllPresets("Drive", "0.25", true); });
    EXPECT_FLOAT_EQ(value("Plain Pad", "Drive"), 0.25f);
    // Text only goes into data parameters a preset already has.
    RunBody([&c] { c.SetParameterForAllPresets("Label", "new text", true); });
    PresetData text;
    ReadPresetFile(Browser().GetPresetPath(c.GetPresets()[1], true), text, 0);
    EXPECT_EQ(text.mDataValues.at("Label"), "new text");
    PresetData plain;
    ReadPresetFile(Browser().GetPresetPath(c.GetPresets()[0], true), plain, 0);
    EXPECT_EQ(plain.mDataValues.count("Label"), 0u);
}

TEST_F(SoundDesignTest, ASearchByValueFillsTheResultListAndItsFile)
{
    const float volumes[] = {0.25f, 0.5f, 0.75f, 1.0f};
    const char* names[] = {"Pad A", "Pad B", "Pad C", "Pad D"};
    for (int i = 0; i < 4; ++i)
    {
        PresetData preset = CleanPreset(names[i]);
        preset.mValues["Volume"] = volumes[i];
        WritePreset(preset);
    }
    PresetData without = CleanPreset("Pad E");
    without.mValues.erase("Volume");
    without.mValues["Drive"] = 0.1f;
    WritePreset(without);
    auto& c = Start();

    struct Case
    {
        int32_t code;
        std::vector<std::string> matches;
    };
    const Case cases[] = {{0, {"Pad B"}},
                          {1, {"Pad A", "Pad B"}},
                          {2, {"Pad B", "Pad C", "Pad D"}},
                          {3, {"Pad A"}},
                          {4, {"Pad C", "Pad D"}},
                          {5, {"Pad A", "Pad C", "Pad D"}}};
    for (const Case& each : cases)
    {
        RunBody([&c, code = each.code] { c.FindPresetsByParameter("Volume", "0.5", code); });
        EXPECT_EQ(RowNames(Browser()), each.matches) << each.code;
        EXPECT_EQ(c.GetMessage().first, std::to_string(each.matches.size()) + " presets match. See the result list");
        EXPECT_EQ(Browser().GetModel().mCurrentIndex, -1);
    }
    // The last search's file: the header and one line per match, the value as a stream writes it.
    const std::string csv = ReadFile(ExportFolder() + "/Volume.csv");
    EXPECT_EQ(csv.substr(0, 13), "Preset,Value\n");
    EXPECT_NE(csv.find("/Pad D,1\n"), std::string::npos) << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);

    // Nothing found: the message says so and the list stays.
    RunBody([&c] { c.FindPresetsByParameter("Volume", "0.9", 0); });
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("No preset match"), int32_t(eMessage_Warning)));
    EXPECT_EQ(RowNames(Browser()).size(), 3u);

    // A parameter name that is a path writes no file outside the export folder.
    RunBody([&c] { c.FindPresetsByParameter("../Volume", "0.5", 2); });
    EXPECT_FALSE(fs::exists(fs::path(ExportFolder()).parent_path() / "Volume.csv"));
}

TEST_F(SoundDesignTest, TheDesignerSearchSkipsAPresetTheBrowserCannotShow)
{
    WritePreset(CleanPreset("Pad A"));
    PresetData other = CleanPreset("Pad B");
    other.mId.mSoundDesigner = "Ilse Brandt";
    WritePreset(other);
    WritePreset(CleanPreset("Pad C"));
    auto& c = Start();
    RunBody([&c] { c.FilterPresetsByDesigner("Maya Orlov"); });
    EXPECT_EQ(RowNames(Browser()), (std::vector<std::string>{"Pad A", "Pad C"}));
    RunBody([&c] { c.FilterPresetsByDesigner("maya orlov"); });
    EXPECT_EQ(c.GetMessage().first, "No preset match");
    RunBody([&c] { c.FilterPresetsByDesigner("ALL"); });
    EXPECT_EQ(RowNames(Browser()).size(), 3u);

    // A row whose stored path is not in its canonical form gives no key for that path: the preset
    // is left out and said, and the worker stays ready for its next task.
    RunSqlite3(folder.File("db.db3"),
               "UPDATE Preset_Id SET file_path = replace(file_path, '/Deep Space/', '/Deep Space/./') WHERE name = 'Pad C';");
    ASSERT_EQ(c.GetAllPresets().size(), 3u);
    ASSERT_EQ(Browser().GetModel().GetPresetKeyByPath(Browser().GetPresetPath(c.GetAllPresets()[2], true)), "");
    RunBody([&c] { c.FilterPresetsByDesigner("ALL"); });
    EXPECT_EQ(c.GetMessage().second, eMessage_Success) << c.GetMessage().first;
    EXPECT_EQ(RowNames(Browser()), (std::vector<std::string>{"Pad A", "Pad B"}));
    RunSqlite3(folder.File("db.db3"), "UPDATE Preset_Id SET hide_in_browser = 1 WHERE name <> 'Pad C';");
    RunBody([&c] { c.FilterPresetsByDesigner("ALL"); });
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("No preset match (1 not in the database)"),
                                             int32_t(eMessage_Warning)));
    RunBody([&c] { c.FilterPresetsByDesigner("ALL"); });
    EXPECT_EQ(c.mTaskState.load(), eTask_Idle);
}

TEST_F(SoundDesignTest, MacroNamesAreGivenTheirDefaultsAndReformatted)
{
    PresetData preset = CleanPreset("Pad A");
    preset.mDataValues["__Macro2_Name"] = "FILTER CUTOFF";
    const std::string path = WritePreset(preset);
    auto& c = Start();
    RunBody([&c] { c.ReformatMacroNames(); });
    PresetData read;
    ReadPresetFile(path, read, 0);
    EXPECT_EQ(read.mDataValues.at("__Macro2_Name"), "Filter cutoff");
    EXPECT_EQ(read.mDataValues.count("__Macro1_Name"), 0u);
    RunBody([&c] { c.RenameMacros(2, true); });
    EXPECT_EQ(c.GetMessage().first, "Rename Macros Done");
    ReadPresetFile(path, read, 0);
    EXPECT_EQ(read.mDataValues.at("__Macro3_Name"), "Time");
    EXPECT_EQ(read.mDataValues.count("__Macro1_Name"), 0u);
    RunBody([&c] { c.RenameMacros(0, false); });
    ReadPresetFile(path, read, 0);
    EXPECT_EQ(read.mDataValues.at("__Macro1_Name"), "Brightness");
    EXPECT_EQ(read.mDataValues.at("__Macro2_Name"), "Timbre");
    EXPECT_EQ(read.mDataValues.at("__Macro4_Name"), "Movement");
}

TEST_F(SoundDesignTest, ResettingMacrosOfASinglePresetSavesItAsASinglePreset)
{
    using Values = std::map<std::string, float>;
    const struct
    {
        const char* what;
        uint32_t index;
        bool single;
        bool refused;
        Values regenerated;              // what the instrument puts back into its state
        std::vector<std::string> calls;  // to the instrument, in order
        Values saved;                    // macro values in the saved file, and none else
        bool nameKept;                   // macro 2's name
    } cases[] = {
        // "All": the macros go without the instrument.
        {"all", 0, false, false, {}, {}, {}, false},
        // "2": the instrument holds the preset as slot 1 of a multi and regenerates macro 2 there.
        {"macro 2", 1, true, false, {{"_Slot1___Macro2", 0.25f}},
         {"apply", "reload 0 1 1", "reload 1 1 1", "reload 2 1 1", "state"},
         {{"__Macro1", 0.3f}, {"__Macro2", 0.25f}, {"__Macro4", 0.6f}}, false},
        // "4" refused by the instrument: saved without macro 4.
        {"macro 4 refused", 3, true, true, {}, {"apply"}, {{"__Macro1", 0.3f}, {"__Macro2", 0.6f}}, true},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.what);
        PresetData preset = CleanPreset("Pad A");
        preset.mValues["__Macro1"] = 0.3f;
        preset.mValues["__Macro2"] = 0.6f;
        preset.mValues["__Macro4"] = 0.6f;
        preset.mDataValues["__Macro2_Name"] = "Old name";
        const std::string path = WritePreset(preset);
        auto& c = Start();
        manager.calls.clear();
        manager.refuseApply = k.refused;
        manager.regenerated = k.regenerated;
        // In place, as the page runs it.
        c.RunTask([&c, &k] { c.ResetMacros(k.index, k.single); }, false);
        EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Reset Macros Done"), int32_t(eMessage_Success)));
        EXPECT_EQ(manager.calls, k.calls);
        if (!k.calls.empty() && !k.refused)
        {
            EXPECT_EQ(manager.applied.mId.mInstrument, 60);
            EXPECT_EQ(manager.applied.mValues.count("_Slot1___Macro1"), 1u);
            EXPECT_EQ(manager.applied.mValues.count("_Slot1___Macro" + std::to_string(k.index + 1)), 0u);
        }
        PresetData read;
        ASSERT_TRUE(ReadPresetFile(path, read, 0));
        EXPECT_EQ(read.mId.mInstrument, 37);
        EXPECT_EQ(read.mId.mMode, int32_t(eMode_Single));
        Values macros;
        for (const auto& [name, value] : read.mValues)
            if (name.rfind("__Macro", 0) == 0)
                macros[name] = value;
        EXPECT_EQ(macros, k.saved);
        EXPECT_EQ(read.mDataValues.count("__Macro2_Name"), k.nameKept ? 1u : 0u);
        EXPECT_FLOAT_EQ(read.mValues.at("Volume"), 0.5f);
    }
}

TEST_F(SoundDesignTest, ResettingTheMacrosOfAFullMultiRegeneratesThePartsAndKeepsOnlySlotZeros)
{
    PresetData preset = CleanPreset("Pad A");
    preset.mValues["__Macro1"] = 0.3f;
    ConvertPresetToOrviskSlot(preset, 1, eMode_Multi);
    // The same sound in the second part.
    preset.mId.mInstrumentPart2 = 37;
    preset.mChildren[1] = preset.mChildren[0];
    preset.mValues["__Macro2"] = 0.6f;
    preset.mValues["_Slot2___Macro4"] = 0.9f;
    const std::string path = WritePreset(preset);
    auto& c = Start();
    // The library lists only the product's own presets: the multi comes from the result list.
    c.mUseResultList = true;
    PresetRow row;
    row.filePath = path;
    Browser().GetFilters().mPresetList = {row};
    manager.regenerated = {{"__Macro1", 0.7f}, {"_Slot1___Macro1", 0.4f}, {"_Slot2___Macro3", 0.2f}};
    c.RunTask([&c] { c.ResetMacros(0, false); }, false);
    EXPECT_EQ(c.GetMessage().first, "Reset Macros Done");
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"apply", "generate 1 0 0", "generate 2 0 0", "state"}));
    // What the instrument was given has no macro left in any slot.
    for (const char* key : {"__Macro2", "_Slot1___Macro1", "_Slot2___Macro4"})
        EXPECT_EQ(manager.applied.mValues.count(key), 0u) << key;
    // Saved as a preset of the multi's own instrument, wherever its folder is.
    std::vector<std::string> saved;
    for (const auto& entry : fs::recursive_directory_iterator(Root()))
        if (entry.is_regular_file() && entry.path().filename() == "Pad A")
            saved.push_back(entry.path().string());
    ASSERT_EQ(saved.size(), 1u);
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(saved[0], read, 0));
    EXPECT_EQ(read.mId.mInstrument, 60);
    EXPECT_FLOAT_EQ(read.mValues.at("__Macro1"), 0.7f);
    EXPECT_EQ(read.mValues.count("__Macro2"), 0u);
    EXPECT_EQ(read.mValues.count("_Slot1___Macro1") + read.mValues.count("_Slot2___Macro3") +
                  read.mValues.count("_Slot2___Macro4"),
              0u);
}

namespace
{
// A browser view whose filter panels record nothing of interest: the comparison only needs one
// to exist.
struct EmptyBrowserView : IPresetBrowserView
{
    IFilterPanel* FindFilterPanel(const std::string& name) override
    {
        auto& panel = panels[name];
        if (!panel)
            panel = std::make_unique<RecordingPanel>(name);
        return panel.get();
    }
    std::map<std::string, std::unique_ptr<RecordingPanel>> panels;
    IActiveFiltersPanel* FindActiveFiltersPanel(const std::string&) override { return nullptr; }
    IBrowseComponent* GetCategoryComponent(BrowseNodeKind) override { return nullptr; }
    IBrowserPageTabs* GetPageTabs() override { return nullptr; }
    void EmitNotification() override {}
};
} // namespace

TEST_F(SoundDesignTest, TheComparisonNeedsTheResultListsSelectionAndReadableFiles)
{
    PresetData a = CleanPreset("Pad A"), b = CleanPreset("Pad B");
    b.mValues["Volume"] = 0.75f;
    WritePreset(a);
    WritePreset(b);
    auto& c = Start();
    const std::string csv = ExportFolder() + "/diff.csv";
    const auto compare = [&](bool difference) { RunBody([&c, &csv, difference] { c.ExportPresetParamsToCSV(csv, difference); }); };
    compare(true);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Unable to get presets from the result list selection"),
                                             int32_t(eMessage_Error)));
    EmptyBrowserView view;
    Browser().setBrowserComponent(&view);
    Browser().filterPresetList(true, false);
    ASSERT_EQ(Browser().GetFilters().mPresetList.size(), 2u);
    compare(false);
    EXPECT_EQ(c.GetMessage().first, "Need to select at least 1 preset in the result list.");
    Browser().GetModel().mSelectedRows = {0};
    compare(true);
    EXPECT_EQ(c.GetMessage().first, "Need to select at least 2 presets in the result list.");
    EXPECT_FALSE(fs::exists(csv));

    Browser().GetModel().mSelectedRows = {0, 1, 7};   // a row beyond the list is left out
    compare(true);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Export done"), int32_t(eMessage_Success)));
    const std::string text = ReadFile(csv);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Preset,\"Pad A\",\"Pad B\"");
    EXPECT_NE(text.find("\nModified Parameters\nVolume,\"0.500000\",\"0.750000\"\n"), std::string::npos) << text;

    // One file that no longer reads: it is named and nothing is written.
    fs::remove(csv);
    std::ofstream(Browser().GetFilters().mPresetList[1].filePath, std::ios::trunc) << "not a preset";
    compare(true);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Failed to read Pad B"), int32_t(eMessage_Error)));
    EXPECT_FALSE(fs::exists(csv));
    Browser().resetBrowserComponent();
}

// The variation conversion copies every listed preset into the variation's pack with the value
// that selects it; the refusals touch nothing, a second run replaces what the first made, a
// cancel and a failed read end with the tally so far. The instrument id is set in every preset
// that can be read, each success telling so.
TEST_F(SoundDesignTest, VariationConversionAndInstrumentIdAsATable)
{
    for (const char* name : {"A Pad", "B Pad", "C Pad"})
        WritePreset(CleanPreset(name));
    auto& c = Start();
    ASSERT_EQ(c.GetPresets().size(), 3u);
    using Source = SoundDesignerModeController::VariationSource;
    const Source variations{true, std::make_pair(std::string("FxVariation"),
                                                 std::vector<std::string>{"Clean", "Warm", "Dark", "Bright"})};
    const std::string product = Root() + "/" + GetInstrumentName(kOwnInstrumentId, true);
    const auto pathIn = [&](const std::string& name, const std::string& pack) {
        PresetDataId id = CleanPreset(name).mId;
        id.mBank = pack;
        return GetPresetPath(id, product, true);
    };
    const auto converted = [&](const std::string& name, const std::string& pack) {
        PresetData preset;
        EXPECT_TRUE(ReadPresetFile(pathIn(name, pack), preset, 0)) << name;
        return preset;
    };
    struct Case
    {
        const char* mWhat;
        std::string mVariation;
        Source mSource;
        bool mCancelled;
        std::string mMessage;
        int32_t mType;
    };
    // In the order of the list; the second one is made unreadable below.
    const std::vector<PresetDataId> listed = c.GetPresets();
    const std::string b = Browser().GetPresetPath(listed[1], true);
    const std::vector<Case> cases = {
        {"no variation", "", variations, false, "Variation is empty.", eMessage_Error},
        {"not an effect", "Dark", Source{false, variations.hiddenVariations}, false, "This instrument is not an FX.",
         eMessage_Error},
        {"variations shown in the browser", "Dark", Source{true, std::nullopt}, false,
         "This instrument doesn't have variations or they are visible in the browser.", eMessage_Error},
        {"an unknown variation", "Nope", variations, false, "Variation Nope is not a valid variation.", eMessage_Error},
        {"cancelled at the start", "Dark", variations, true, "Convertion cancelled (Presets :0 created, 0 replaced, 3 left)",
         eMessage_Warning},
        {"the first run", "Dark", variations, false, "Convert to VariationDark: OK (Presets :3 created, 0 replaced, 0 left)",
         eMessage_Success},
        {"the second run", "Dark", variations, false,
         "Convert to VariationDark: OK (Presets :0 created, 3 replaced, 0 left)", eMessage_Success},
        {"a variation of a list of one", "Only", Source{true, std::make_pair(std::string("FxVariation"), std::vector<std::string>{"Only"})},
         false, "Convert to VariationOnly: OK (Presets :3 created, 0 replaced, 0 left)", eMessage_Success},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.mWhat);
        RunBody([&c, &k] { c.ConvertToVariation(k.mVariation, k.mSource); }, k.mCancelled);
        EXPECT_EQ(c.GetMessage(), std::make_pair(k.mMessage, k.mType));
        if (k.mType != eMessage_Success)
            EXPECT_FALSE(fs::exists(product + "/Factory/" + (k.mVariation.empty() ? "Dark" : k.mVariation))) << k.mVariation;
    }
    // The copies: in the variation's pack, with its index and value; the originals stay.
    const PresetData dark = converted(listed[1].mName, "Dark");
    EXPECT_EQ(dark.mId.mBank, "Dark");
    EXPECT_FLOAT_EQ(dark.mValues.at("FxVariation"), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(converted(listed[2].mName, "Only").mValues.at("FxVariation"), 0.0f);
    EXPECT_TRUE(fs::exists(b));
    // The product is no effect: its own task refuses.
    RunBody([&c] { c.ConvertToVariation("Dark"); });
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("This instrument is not an FX."), int32_t(eMessage_Error)));

    // A preset that cannot be read in the middle ends the run with the tally of those before it.
    const std::string saved = ReadFile(b);
    fs::remove(b);
    RunBody([&c, &variations] { c.ConvertToVariation("Warm", variations); });
    EXPECT_EQ(c.GetMessage(),
              std::make_pair("Error when loading preset " + b + ". (Presets :1 created, 0 replaced, 2 left)",
                             int32_t(eMessage_Error)));
    EXPECT_TRUE(fs::exists(pathIn(listed[0].mName, "Warm")));
    EXPECT_FALSE(fs::exists(pathIn(listed[2].mName, "Warm")));

    // The instrument id: of the name, 0 for a name the table does not know; each preset saved
    // again tells so, one that cannot be read is reported and the next one tried, whose success
    // is the last word. The progress does not move.
    std::ofstream(b, std::ios::binary) << saved;
    const auto instrumentsOfPack = [&] {
        std::vector<int32_t> found;
        for (const auto& entry : fs::recursive_directory_iterator(Root()))
            if (entry.is_regular_file() && entry.path().parent_path().filename() == "Deep Space")
            {
                PresetData preset;
                if (ReadPresetFile(entry.path().string(), preset, 0))
                    found.push_back(preset.mId.mInstrument);
            }
        return found;
    };
    const InstrumentInfo* other = GetInstrumentInfo(22);
    ASSERT_NE(other, nullptr);
    fs::remove(Browser().GetPresetPath(listed[0], true));
    c.mProgress = 0.0;
    RunBody([&c, &other] { c.SetInstrumentId(other->name); });
    EXPECT_EQ(c.GetMessage(), std::make_pair("Instrument ID changed to " + other->name + " - Please reload the bank",
                                             int32_t(eMessage_Success)));
    EXPECT_EQ(instrumentsOfPack(), (std::vector<int32_t>{22, 22}));
    EXPECT_DOUBLE_EQ(c.mProgress.load(), 0.0);
    // A name the table does not know gives id 0 (whose name is empty).
    for (const auto& entry : fs::recursive_directory_iterator(Root()))
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "Deep Space")
            fs::remove(entry.path());
    WritePreset(CleanPreset("D Pad"));
    auto& again = Start();
    ASSERT_EQ(again.GetPresets().size(), 1u);
    RunBody([&again] { again.SetInstrumentId("No Such Instrument"); });
    EXPECT_EQ(again.GetMessage(), std::make_pair(std::string("Instrument ID changed to  - Please reload the bank"),
                                                 int32_t(eMessage_Success)));
    EXPECT_EQ(instrumentsOfPack(), std::vector<int32_t>{0});
}
