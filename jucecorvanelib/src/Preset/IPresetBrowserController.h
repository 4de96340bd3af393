#pragma once

// What the preset manager and the preset pop-up menu need of the preset browser controller
// (database, lists, preset folder). The browser's controller implements it.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// The browser's filters as the preset menu ticks its sections.
struct PresetMenuFilterState
{
    bool typesSelected = false;
    bool subtypesSelected = false;
    // Filters beyond one type, a search text, or the liked or tag library page.
    bool busy = false;
};

class IPresetBrowserController
{
public:
    virtual ~IPresetBrowserController() = default;

    virtual std::string GetPresetFolder() = 0;
    // The saved file's row written; empty when it reached the database, else why the preset is
    // not listed yet (the browser lists it once the database can be written again).
    virtual std::string RecordSavedPreset(const PresetDataId& id, const std::string& path) = 0;
    // What the editor tells the user when it opens: once what happened to the database and each
    // file the scans did not list for its name, and every time why saving is off. Empty when
    // there is nothing to tell. Message thread.
    virtual std::string TakeEditorNotice() { return {}; }
    virtual void CompletePresetId(PresetDataId& id) = 0;
    virtual void OnPresetLoaded(const PresetData& preset) = 0;
    virtual std::string GetCurrentPlaylistEntryPath() = 0;
    virtual bool IsPresetInDatabase(const PresetDataId& id, bool compareFactory) = 0;
    virtual bool IsPresetNameUsed(const std::string& name) = 0;
    virtual bool IsBankNameUsed(const std::string& bank) = 0;
    virtual std::string GetPresetFilePath(const PresetDataId& id, bool compareFactory) = 0;
    virtual void UpdateSmartFilledControllers(bool all) = 0;
    virtual void filterPresetList(bool keepSelection, bool select) = 0;
    // After a write to the presets (a save): the filter columns' items and the list from the
    // database; a browser that can reads them off the message thread first.
    virtual void RefreshAfterWrite(bool select)
    {
        UpdateSmartFilledControllers(false);
        filterPresetList(true, select);
    }
    // The outcome of one load of the asynchronous loader for the view's preset toolbar (message
    // thread): 0 applied, 1 the file does not exist, 2 not read, refused or not applied.
    virtual void ShowLoadResult(int32_t /*code*/) {}

    // ---- the preset menu's queries (the neutral bodies answer as an empty database) ----
    // Mode 0 single, 1 multi, 2 any; origin 0 factory packs, 1 user packs, 2 any; instrument 105
    // any. Names are sorted case-insensitively.
    virtual std::vector<std::string> GetInstrumentBankNames(int32_t origin, int32_t mode, InstrumentId instrument)
    {
        return {};
    }
    virtual std::vector<std::string> GetPresetTypes(int32_t mode, const std::string& pack, int32_t origin,
                                                    InstrumentId instrument)
    {
        return {};
    }
    virtual std::vector<PresetDataId> GetPresets(int32_t mode, InstrumentId instrument) { return {}; }
    // A preset must carry every listed characteristic; empty texts do not restrict.
    virtual std::vector<PresetDataId> GetPresetsByTypesAndPacks(int32_t mode, const std::string& pack, int32_t origin,
                                                                const std::string& type, InstrumentId instrument,
                                                                const std::string& subtype,
                                                                const std::vector<std::string>& characteristics)
    {
        return {};
    }
    virtual PresetMenuFilterState GetMenuFilterState() { return {}; }
    // The presets of the browser's current result list, in its order.
    virtual std::vector<PresetDataId> GetResultListPresets() { return {}; }
    // The instruments the browser lists presets of, as decimal ids in their registration order.
    virtual std::vector<std::string> GetInstrumentIds() const { return {}; }
    // The save shortcut: the toolbar's save request, "save as" with shift.
    virtual void SaveFromShortcut(bool shift) {}
};

} // namespace Corvane::JuceCorvaneLib
