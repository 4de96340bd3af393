/*
 * Runs the preset filters against a temporary SQLite file instead of a full browser. The
 * constructor seeds two instruments with one variation each and configures the filter controllers;
 * tests then add presets and call filterPresetList, which passes straight on to the filters. The
 * filters call back into the host, which logs refreshes and usage events for later checks. A
 * refresh can also start another filter run from inside the callback.
 */
#include "FilterTestHost.h"

#include "jucecorvanelib/src/PresetBrowser/PresetQueryFragments.h"

#include <nlohmann/json.hpp>

namespace Corvane::JuceCorvaneLib::Test
{

FilterTestHost::FilterTestHost()
{
    // Variation 1 belongs to instrument 37 and variation 2 to instrument 12. AddPreset hard-codes
    // the same pairing, so change both together.
    Sql("INSERT INTO Instruments (key_id, name, display_name, version, category_id) VALUES (37, 'Lumo V', 'Lumo V', '1', 2), "
        "(12, 'Other', 'Other', '1', 2); INSERT INTO Variations (key_id, name, display_name, variation_idx, instrument_id) "
        "VALUES (1, 'Lumo V', 'Lumo V', 0, 37), (2, 'Other', 'Other', 0, 12);");
    filters.mState.instrumentKeys = {"37"};
    filters.ConfigureControllers();
}

std::string FilterTestHost::Sql(const std::string& query)
{
    return TrimLines(RunSqlite3(path, query, true));
}

int FilterTestHost::AddPreset(const TestPreset& preset)
{
    const int type = model.GetOrAddType(preset.type);
    // Key 0 stands for no subtype. Otherwise the subtype is looked up under its type, so one name
    // can be asked for under two types.
    const int subtype = preset.subtype.empty() ? 0 : model.GetOrAddSubtype(preset.subtype, preset.type);
    const int pack = model.GetOrAddPack(preset.pack, preset.factory);
    const int designer = model.GetOrAddSoundDesigner(preset.designer);
    const int artist = model.GetOrAddArtist(preset.artist);
    // Only instruments 37 and 12 are seeded; a third one would wrongly share variation 2 unless
    // this choice is extended.
    const int variation = preset.instrument == 37 ? 1 : 2;
    model.GetDatabase().execute("INSERT INTO Preset_Id (name, type_v2, subtype_v2, instrument_key, sound_designer, artist, pack, "
                                "file_path, time_last_save, favorite, comment, hide_in_browser, instrument_variation_key_id) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '0', ?, ?, ?, ?)",
                                {preset.name, int64_t(type), int64_t(subtype), int64_t(preset.instrument), int64_t(designer),
                                 int64_t(artist), int64_t(pack), "/presets/" + preset.pack + "/" + preset.name,
                                 int64_t(preset.favorite), preset.comment, int64_t(preset.hidden), int64_t(variation)});
    // The new key is read back by path, which is built from pack and name alone, so a test should
    // not add the same pair twice.
    const int key = std::stoi(model.GetPresetKeyByPath("/presets/" + preset.pack + "/" + preset.name));
    if (!preset.styles.empty())
    {
        // The characteristics must exist before their keys are loaded, because keys.at throws for
        // a style that is not in the map.
        model.AddCharacteristics({{"Styles", std::set<std::string>(preset.styles.begin(), preset.styles.end())}});
        const auto keys = model.LoadCharacteristicKeys();
        for (const std::string& style : preset.styles)
            model.GetDatabase().execute("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES (?, ?)",
                                        {int64_t(key), int64_t(keys.at({style, "Styles"}))});
    }
    return key;
}

std::vector<std::string> FilterTestHost::ResultNames() const
{
    std::vector<std::string> names;
    for (const PresetRow& row : filters.mPresetList)
        names.push_back(row.id.mName);
    return names;
}

void FilterTestHost::filterPresetList(bool runQuery, bool reselect)
{
    ++filterCalls;
    filters.FilterPresetList(runQuery, reselect);
}

void FilterTestHost::RefreshResultList(bool reselect, bool hadMultipleSelection)
{
    refreshes.emplace_back(reselect, hadMultipleSelection);
    // The flag is not cleared here, so each refresh while it is set starts another run, and
    // filterCalls counts these nested runs too.
    if (reenterOnRefresh)
        filterPresetList(true, true);
}

void FilterTestHost::RecordUsageEvent(const std::string& category, const std::string& event, const nlohmann::json& content, bool)
{
    usageEvents.push_back(category + "/" + event + "/" + content.dump());
}

SqlText FilterTestHost::GetBaseCondition()
{
    return kVisibleCondition;
}

} // namespace Corvane::JuceCorvaneLib::Test
