/*
 * Keeps validation findings grouped by problem number and updates the related ones when one is
 * fixed. The two add functions append to the list of a number and return the stored finding, so a
 * caller can fill in further fields. ResolveValidationEntry later matches findings by the full
 * path that AddValidationEntry gave them. A number exists in the map only while it has findings,
 * which is what Empty() relies on.
 */
#include "jucecorvanelib/src/Preset/PresetValidationReport.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

std::size_t PresetValidationReport::Count(int32_t errorType) const
{
    // Looked up with find, since operator[] would add an empty list and isn't available on a const
    // map.
    const auto found = mFindings.find(errorType);
    return found == mFindings.end() ? 0 : found->second.size();
}

std::list<std::string> PresetValidationReport::Messages(int32_t errorType) const
{
    std::list<std::string> messages;
    const auto found = mFindings.find(errorType);
    if (found != mFindings.end())
        for (const auto& finding : found->second)
            messages.push_back(finding.message);
    return messages;
}

// Copies the preset, so later changes to it don't reach the finding. The path is built from the
// report's base folder, which must therefore be set before entries are added.
PresetValidationFinding& AddValidationEntry(PresetValidationReport& report, int32_t errorType,
                                            const std::string& message, const PresetData& preset)
{
    PresetValidationFinding finding;
    finding.errorType = errorType;
    finding.message = message;
    const std::string root =
        report.mBaseFolder + "/" + GetInstrumentName(ToInstrumentId(preset.mId.mInstrument), true);
    finding.path = GetPresetPath(preset.mId, root, preset.mId.mIsFactory);
    finding.fullPath = finding.path;
    finding.hasPreset = true;
    finding.preset = preset;
    auto& list = report.mFindings[errorType];
    list.push_back(std::move(finding));
    // Being a list node, the finding stays at this address while others are added, until it is
    // itself removed.
    return list.back();
}

// For problems without a preset: hasPreset stays false and the paths stay empty.
PresetValidationFinding& AddValidationMessage(PresetValidationReport& report, int32_t errorType,
                                              const std::string& message)
{
    PresetValidationFinding finding;
    finding.errorType = errorType;
    finding.message = message;
    auto& list = report.mFindings[errorType];
    list.push_back(std::move(finding));
    return list.back();
}

void ResolveValidationEntry(PresetValidationReport& report, const PresetValidationFinding& finding)
{
    // The finding may be one of the report's own: keep what the others take before it goes.
    const PresetValidationFinding fixed = finding;
    if (const auto list = report.mFindings.find(fixed.errorType); list != report.mFindings.end())
    {
        auto& findings = list->second;
        const auto same = std::find_if(findings.begin(), findings.end(),
                                       [&](const PresetValidationFinding& f) { return f.fullPath == fixed.fullPath; });
        if (same != findings.end())
            findings.erase(same);
        // An emptied number must go, or Empty() would still return false. The reference to its
        // list is dead after this.
        if (findings.empty())
            report.mFindings.erase(list);
    }
    for (auto& [errorType, findings] : report.mFindings)
    {
        // Findings of the same number are left as they are, even those with the same full path.
        if (errorType == fixed.errorType)
            continue;
        for (auto& other : findings)
            if (other.fullPath == fixed.fullPath)
            {
                other.preset = fixed.preset;
                other.hasPreset = fixed.hasPreset;
                other.path = fixed.path;
                // Takes the new path, not the old full path. If a fix changed only the path, the
                // match above still used the old place, and a later call finds this entry under
                // the new one.
                other.fullPath = fixed.path;
            }
    }
}

// The numbers have gaps, so a lookup may find nothing; find keeps the shared table unchanged then.
std::string GetValidationErrorLabel(int32_t errorType)
{
    static const std::map<int32_t, std::string> labels = {
        {0, "Comment shoud start with a capital letter "},
        {1, "Comment shoud finish with '.'"},
        {2, "[Preset] invalid [( ] instead of [(]"},
        {3, "[Preset] invalid [ )] instead of [)]"},
        {4, "[Preset] name should not contain _"},
        {5, "[Preset] All word should start with a capital letter"},
        {6, "Pack name should not contain _"},
        {7, "Invalid Instrument Variation"},
        {8, "Invalid Factory for file"},
        {9, "Invalid Favorite for file"},
        {10, "Invalid Styles"},
        {11, "Invalid Subtype"},
        {12, "Macro - invalid min or max value"},
        {13, "Macro - corrupted macro on main slot"},
        {14, "Orvisk - All parts should be ON in the studio"},
        {15, "Invalid param __STATE__RESERVED__ on the preset"},
        {16, "Preset have custom Ovix control panel assignments"},
        {17, "Guideline"},
        {18, "All pack word should start with a capital letter"},
        {19, "Comment must have at least 20 characters"},
        {20, "No comments"},
        {21, "Pack name length should be"},
        {22, "Invalid Type"},
        {23, "Invalid Sound Designer"},
        {24, "Invalid Tribute Artist"},
        {25, "Invalid Pack"},
        {29, "The preset name shouldn't contain the word \"Vask\""},
        {30, "Invalid char in preset name"},
        {31, "Filename Check not passed"},
        {32, "Preset name is too long"},
        {34, "Invalid file"},
        {35, "Invalid Mode for Orvisk preset file"},
        {38, "Invalid Header Boost for file"},
        {42, "Error in algorithm"},
        {43, "Invalid Preset Data for file"},
        {44, "Preset's comment may contain spell errors"},
    };
    const auto found = labels.find(errorType);
    return found == labels.end() ? std::string() : found->second;
}

} // namespace Corvane::JuceCorvaneLib
