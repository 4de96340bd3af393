// The comparison of the presets selected in the browser's result list, written as one CSV file
// (worker thread).

#include "jucecorvanelib/src/tools/SoundDesign/PresetComparison.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

// Collects the selected presets into up to three sections in memory, reduces them in difference
// mode, and only then opens the file. A refused selection or an unreadable preset therefore
// returns before an existing CSV at that path is truncated.
void SoundDesignerModeController::ExportPresetParamsToCSV(const std::string& path, bool difference)
{
    SetMessage("Exporting to CSV...", eMessage_Info);
    PresetBrowserController& browser = GetBrowser();
    if (browser.GetBrowserView() == nullptr)
    {
        SetMessage("Unable to get presets from the result list selection", eMessage_Error);
        return;
    }
    const std::vector<std::string> paths = browser.GetSelectedPresetPaths();
    // Tested before the empty check, so an empty selection in difference mode gets the message
    // about 2 presets; the next test matters for a plain export.
    if (difference && paths.size() < 2)
    {
        SetMessage("Need to select at least 2 presets in the result list.", eMessage_Error);
        return;
    }
    if (paths.empty())
    {
        SetMessage("Need to select at least 1 preset in the result list.", eMessage_Error);
        return;
    }
    PresetComparisonSection multi, part1, part2;
    std::vector<std::string> names, failed;
    bool multiSeen = false;
    for (std::size_t p = 0; p < paths.size(); ++p)
    {
        PresetData preset;
        // A failed read does not stop the loop, so the final error message can name every
        // unreadable file at once.
        if (!ReadPresetFile(paths[p], preset, eReadPreset_Upgrade))
        {
            failed.push_back(std::filesystem::path(paths[p]).filename().string());
            continue;
        }
        names.push_back(preset.mId.mName);
        const bool isMulti = preset.mId.mInstrument == 1 || preset.mId.mInstrument == 60;
        // A single preset fills the same section as the first part of a multi, which lines the two
        // up when a selection mixes both kinds.
        if (!isMulti)
        {
            FillComparisonSection(part1, p, preset, false, preset.mId, 0, mPresetManager);
            continue;
        }
        FillComparisonSection(multi, p, preset, true, preset.mId, 0, mPresetManager);
        // A child whose instrument is 0 counts as an empty part and adds nothing to the section.
        if (!preset.mChildren.empty() && preset.mChildren[0].mInstrument != 0)
            FillComparisonSection(part1, p, preset, true, preset.mChildren[0], 1, mPresetManager);
        multiSeen = true;
        if (preset.mChildren.size() >= 2 && preset.mChildren[1].mInstrument != 0)
            FillComparisonSection(part2, p, preset, true, preset.mChildren[1], 2, mPresetManager);
    }
    if (!failed.empty())
    {
        std::string list;
        for (std::size_t i = 0; i < failed.size(); ++i)
            list += (i > 0 ? ", " : "") + failed[i];
        SetMessage("Failed to read " + list, eMessage_Error);
        return;
    }
    // Any failed read has returned by now, so names holds one entry per selected path and its
    // indexes agree with the p given to the sections.
    const std::size_t n = names.size();
    const bool two = n == 2;
    // Without a multi only part1 was filled, so the other two sections are left alone.
    if (difference)
        for (PresetComparisonSection* section : {&multi, &part1, &part2})
            if (multiSeen || section == &part1)
                ReduceComparisonSection(*section, n, two);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!multiSeen)
        out << WriteComparisonSection(part1, "Preset", two, difference);
    else
    {
        // A part section is written only if at least one preset gave it a name; when every multi
        // leaves its second part empty, the "Part 2 Preset" block is left out.
        const auto anyTitle = [](const PresetComparisonSection& section) {
            for (const std::string& name : section.mPresetNames)
                if (!name.empty())
                    return true;
            return false;
        };
        const char* const separator = "\n----------------\n";
        out << "Preset,";
        for (std::size_t i = 0; i < n; ++i)
        {
            std::string name = names[i];
            std::size_t at = 0;
            // Quotes inside a quoted CSV field are doubled. For a"b the quote is found at 1, the
            // insertion gives a""b, and the search resumes at 3, on the b; without the step of 2
            // it would find the same quote for ever.
            while ((at = name.find('"', at)) != std::string::npos)
                name.insert(at, "\""), at += 2;
            out << (i > 0 ? "," : "") << "\"" << name << "\"";
        }
        out << "\n" << separator << WriteComparisonSection(multi, "Orvisk Preset", two, difference);
        if (anyTitle(part1))
            out << separator << WriteComparisonSection(part1, "Part 1 Preset", two, difference);
        if (anyTitle(part2))
            out << separator << WriteComparisonSection(part2, "Part 2 Preset", two, difference);
    }
    SetMessage("Export done", eMessage_Success);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
