#pragma once

// What the preset manager needs of the preset browser controller (database, lists, preset
// folder). The browser's controller implements it.

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetBrowserController
{
public:
    virtual ~IPresetBrowserController() = default;

    virtual std::string GetPresetFolder() = 0;
    virtual void RecordSavedPreset(const PresetDataId& id, const std::string& path) = 0;
    virtual void CompletePresetId(PresetDataId& id) = 0;
    virtual void OnPresetLoaded(const PresetData& preset) = 0;
    virtual std::string GetCurrentPlaylistEntryPath() = 0;
    virtual bool IsPresetInDatabase(const PresetDataId& id, bool compareFactory) = 0;
    virtual bool IsPresetNameUsed(const std::string& name) = 0;
    virtual bool IsBankNameUsed(const std::string& bank) = 0;
    virtual std::string GetPresetFilePath(const PresetDataId& id, bool compareFactory) = 0;
    virtual void UpdateSmartFilledControllers(bool all) = 0;
    virtual void filterPresetList(bool keepSelection, bool select) = 0;
};

} // namespace Corvane::JuceCorvaneLib
