// The result-list header's settings that the user's preferences keep: the kind of the third
// column and the favourites and featured toggles; the result list and the filter state as the
// preset menu reads them. Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int32_t kKindColumn = 2;
} // namespace

void PresetBrowserController::RestoreResultListPreferences()
{
    if (mPresetManager == nullptr)
        return;
    IResultListHeader* header = mBrowserView != nullptr ? mBrowserView->GetResultListHeader() : nullptr;
    using Toggle = IResultListHeader::Toggle;

    float value = 0.0f;
    const bool kindFound = mPresetManager->GetPreferenceValue("Pref_presetbrowserresultlist_column2_type", value, 0);
    if (header != nullptr && header->GetColumnCount() > kKindColumn)
    {
        header->SetColumnSelectedIndex(kKindColumn, 0);
        const std::vector<std::string> choices = header->GetColumnChoices(kKindColumn);
        // A stored value that is no valid choice (negative, not a number, too large) keeps the
        // first column kind.
        const float stored = kindFound ? value : 0.0f;
        if (stored >= 0.0f && stored < static_cast<float>(choices.size()))
        {
            const auto choice = static_cast<size_t>(stored);
            header->SetColumnSelectedIndex(kKindColumn, static_cast<int32_t>(choice));
            header->SetColumnText(kKindColumn, choices[choice]);
        }
    }

    value = 0.0f;
    const bool favoritesFound = mPresetManager->GetPreferenceValue("Pref_presetbrowserresultlist_favorites", value, 0);
    if (favoritesFound && header != nullptr && header->HasToggle(Toggle::Favorites))
    {
        header->SetToggleState(Toggle::Favorites, value > 0.0f);
        header->NotifyToggleListeners(Toggle::Favorites, value > 0.0f);
    }

    value = 0.0f;
    const bool featuredFound = mPresetManager->GetPreferenceValue("Pref_presetbrowserresultlist_featured", value, 0);
    if (header != nullptr && header->HasToggle(Toggle::Featured))
    {
        // Featured order is on until the user switched it off.
        const bool on = !featuredFound || value > 0.0f;
        header->SetToggleState(Toggle::Featured, on);
        header->NotifyToggleListeners(Toggle::Featured, on);
    }
}

PresetMenuFilterState PresetBrowserController::GetMenuFilterState()
{
    PresetMenuFilterState state;
    state.typesSelected = !mFilters.mTypes.mSelection.empty();
    state.subtypesSelected = !mFilters.mSubtypes.mSelection.empty();
    const LibraryFilter page = mFilters.mState.libraryFilter;
    state.busy = mFilters.HasActiveFilters() || page == Library::Liked || page == Library::Tag;
    return state;
}

std::vector<PresetDataId> PresetBrowserController::GetResultListPresets()
{
    std::vector<PresetDataId> presets;
    presets.reserve(mFilters.mPresetList.size());
    for (const PresetRow& row : mFilters.mPresetList)
        presets.push_back(row.id);
    return presets;
}

} // namespace Corvane::JuceCorvaneLib
