// The searches of the Utilities page: presets by a parameter's stored value and by sound
// designer. The matches replace the browser's result list (under the message-thread lock).

#include "jucecorvanelib/src/tools/SoundDesign/PresetNameEdits.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <charconv>
#include <fstream>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// The database key of a preset file as a number; empty when the database does not know the file.
std::optional<int32_t> PresetKey(PresetBrowserController& browser, const std::string& path)
{
    const std::string key = browser.GetModel().GetPresetKeyByPath(path);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // from_chars stops at the first character that is not part of the number, so the end pointer
    // is checked too: "12a" parses as 12 but is rejected. A number too large for int32_t is
    // reported through the error code.
    if (key.empty() || error != std::errc() || end != key.data() + key.size())
        return std::nullopt;
    return value;
}
} // namespace

void SoundDesignerModeController::PublishResultList(std::vector<PresetRow> rows)
{
    PresetBrowserController& browser = GetBrowser();
    // Counted here because the rows are moved away before the message is built.
    const std::size_t count = rows.size();
    // When a cancel comes before the lock is obtained, the work is not run and the browser keeps
    // its previous list. Otherwise the list, its index and the view change together under one hold
    // of the lock.
    RunWithMessageLock([&] {
        auto& list = browser.GetFilters().mPresetList;
        list = std::move(rows);
        browser.GetFilters().ForgetListQuery();
        browser.GetModel().mCurrentIndex = -1;
        SetMessage(std::to_string(count) + " presets match. See the result list", eMessage_Success);
        browser.filterPresetList(false, false);
        if (IPresetBrowserView* view = browser.GetBrowserView())
            view->UpdateResultList(false);
    });
}

void SoundDesignerModeController::FindPresetsByParameter(const std::string& name, const std::string& value,
                                                         int32_t code)
{
    // std::stof throws when the text does not start with a number or is out of range; in a worker
    // task RunTask turns that into an error message. Trailing text is ignored, so "0.5x" searches
    // for 0.5.
    const float number = std::stof(value);
    FilterPresetsByParameter(name, code, number);
}

void SoundDesignerModeController::FilterPresetsByParameter(const std::string& name, const int32_t& code, float value)
{
    SetMessage("Filtering all the presets for the parameter " + name, eMessage_Warning);
    // Multis keep each part's parameters under "_Slot1_" and "_Slot2_": the search looks at the first part.
    const std::string key = mAllPresetsAreMultis ? "_Slot1_" + name : name;
    PresetBrowserController& browser = GetBrowser();
    std::vector<PresetRow> rows;
    // Runs parallel to rows: values[i] is the stored value of rows[i]. Both are filled together
    // after the last check, which the CSV loop depends on.
    std::vector<float> values;
    std::size_t unknown = 0;
    for (const PresetDataId& id : GetPresets())
    {
        const std::string path = browser.GetPresetPath(id, true);
        PresetData preset;
        // A preset without a path or with an unreadable file is passed over and is not part of the
        // unknown count.
        if (path.empty() || !ReadPresetFile(path, preset, eReadPreset_Upgrade))
            continue;
        const auto found = preset.mValues.find(key);
        if (found == preset.mValues.end() || !MatchesComparison(found->second, code, value))
            continue;
        const std::optional<int32_t> databaseKey = PresetKey(browser, path);
        if (!databaseKey)
        {
            // A file the database does not know cannot stand in the result list.
            ++unknown;
            continue;
        }
        rows.push_back({id, *databaseKey, path, true, false, false});
        values.push_back(found->second);
    }
    // Without a match the method stops here, so neither the earlier result list nor an earlier CSV
    // file is touched.
    if (rows.empty())
    {
        SetMessage(unknown > 0 ? "No preset match (" + std::to_string(unknown) + " not in the database)" : "No preset match",
                   eMessage_Warning);
        return;
    }
    const std::string file = ResolveExportFolder() + "/" + key + ".csv";
    // The key comes from the parameter name and becomes a file name, so one with a path separator
    // or NUL gets no CSV; the result list is still published. For multis the prefix is part of the
    // name: "Cutoff" is written to "_Slot1_Cutoff.csv".
    if (IsFileNamePart(key))
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "Preset,Value\n";
        for (std::size_t i = 0; i < rows.size(); ++i)
            out << rows[i].filePath << "," << values[i] << "\n";
    }
    // This must follow the CSV loop, because the move hands the rows over.
    PublishResultList(std::move(rows));
}

void SoundDesignerModeController::FilterPresetsByDesigner(const std::string& designer)
{
    SetMessage("Filtering all the presets with sound designer " + designer, eMessage_Warning);
    PresetBrowserController& browser = GetBrowser();
    std::vector<PresetRow> rows;
    std::size_t unknown = 0;
    // Searches the packs returned by GetAllPresets, whatever pack or result list is selected. The
    // designer is compared with the one in the preset id, so no preset file is read in this loop.
    for (const PresetDataId& id : GetAllPresets())
    {
        // "ALL" switches the designer test off; any other text must equal the stored name exactly,
        // including case.
        if (designer != "ALL" && id.mSoundDesigner != designer)
            continue;
        const std::string path = browser.GetPresetPath(id, true);
        if (const std::optional<int32_t> databaseKey = PresetKey(browser, path))
            rows.push_back({id, *databaseKey, path, true, false, false});
        else
            ++unknown;
    }
    if (rows.empty())
    {
        SetMessage(unknown > 0 ? "No preset match (" + std::to_string(unknown) + " not in the database)" : "No preset match",
                   eMessage_Warning);
        return;
    }
    PublishResultList(std::move(rows));
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
