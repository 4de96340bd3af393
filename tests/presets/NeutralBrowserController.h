#pragma once
// A preset browser controller that answers as one over an empty database and does nothing; tests
// override what they need.

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"

#include <string>

namespace Corvane::Test
{

class NeutralBrowserController : public JuceCorvaneLib::IPresetBrowserController
{
public:
    using PresetData = JuceCorvaneLib::PresetData;
    using PresetDataId = JuceCorvaneLib::PresetDataId;

    std::string GetPresetFolder() override { return {}; }
    std::string RecordSavedPreset(const PresetDataId&, const std::string&) override { return {}; }
    void CompletePresetId(PresetDataId&) override {}
    void OnPresetLoaded(const PresetData&) override {}
    std::string GetCurrentPlaylistEntryPath() override { return {}; }
    bool IsPresetInDatabase(const PresetDataId&, bool) override { return false; }
    bool IsPresetNameUsed(const std::string&) override { return false; }
    bool IsBankNameUsed(const std::string&) override { return false; }
    std::string GetPresetFilePath(const PresetDataId&, bool) override { return {}; }
    void UpdateSmartFilledControllers(bool) override {}
    void filterPresetList(bool, bool) override {}
};

} // namespace Corvane::Test
