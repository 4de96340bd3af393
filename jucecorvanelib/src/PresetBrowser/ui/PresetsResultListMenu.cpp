// The result list's context menu: what a secondary click on a row offers for that row's preset,
// or for the selection when the row is part of it.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetContextMenus.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/PresetBrowser/ui/ResultListTags.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

namespace Corvane::JuceCorvaneLib
{

// Brings selection and clicked row into agreement first, then builds the menu for the resulting
// rows.
void PresetsResultList::HandleRightClick(const juce::MouseEvent& inEvent)
{
    if (isShowing() && !hasKeyboardFocus(false))
        grabKeyboardFocus();
    const int row = ClampRow(RowAt(inEvent.y));
    // A preset's row outside the selection becomes the selection (and is loaded, as a click is).
    if (row < int(mRows.size()) && !GetCellText(row, 0).empty() && !IsRowSelected(row))
    {
        // A frozen selection would keep the click from selecting the row, so the flag is cleared
        // just for this call and then put back as it was.
        const bool frozen = std::exchange(mSelectionFrozen, false);
        ResultList::mouseUp(inEvent);
        mSelectionFrozen = frozen;
    }
    // With rows 2, 5 and 7 selected the menu acts on all three; with one row or none selected it
    // acts on the clicked row alone.
    const std::vector<int> rows = mSelectedRows.size() > 1 ? mSelectedRows : std::vector<int>{row};
    const std::vector<std::string> paths = mRowPaths ? mRowPaths(rows) : std::vector<std::string>();
    // BuildContextMenu dereferences mController without a check, so this test has to come before
    // it.
    if (paths.empty() || mController == nullptr)
        return;
    BuildContextMenu(rows, paths).showMenuAsync(juce::PopupMenu::Options().withMousePosition());
}

// One undeletable row blocks the whole set: if row 4 is a factory preset whose mPlaylistPreset is
// 0, rows 1 and 4 together give false. Sound design mode skips the check, and rows without a
// record are passed over.
bool PresetsResultList::CanDeleteRows(const std::vector<int>& inRows) const
{
    if (mController == nullptr)
        return false;
    if (mController->IsSoundDesignMode())
        return true;
    const std::vector<PresetRow>& records = mController->GetFilters().mPresetList;
    for (const int row : inRows)
        if (row >= 0 && size_t(row) < records.size() && records[size_t(row)].id.mIsFactory &&
            records[size_t(row)].id.mPlaylistPreset == 0)
            return false;
    return true;
}

juce::PopupMenu PresetsResultList::BuildContextMenu(const std::vector<int>& inRows, const std::vector<std::string>& inPaths)
{
    PresetBrowserController& controller = *mController;
    // The menu's actions run later: the list may be gone; the controller outlives every view.
    juce::Component::SafePointer<PresetsResultList> self(this);
    juce::PopupMenu menu;
    if (mDeleteEnabled && CanDeleteRows(inRows))
    {
        // The lambda keeps only the number of paths, and looks at the list and its popup again
        // when the item is chosen, as either may be gone by then.
        menu.addItem("Delete Preset", [self, &controller, count = inPaths.size()] {
            if (self != nullptr && self->mMessagePopup != nullptr)
                AskToDeleteSelectedPresets(*self->mMessagePopup, controller, count,
                                           count > 1 ? "Delete Presets" : "Delete Preset");
        });
        menu.addSeparator();
    }
    // A disabled item that serves as the heading of the tag items below it.
    menu.addItem(juce::PopupMenu::Item("Tags...").setID(1).setEnabled(false));
    // ToggleTagOnPresets makes the same lookup, so a ticked tag is one that choosing the item
    // removes, as long as the tags do not change in between.
    const std::set<std::string> carried = controller.GetModel().GetTagNamesOfPresets(inPaths);
    for (const MenuTag& tag : TagsOfPresetMenus(controller.GetModel(), carried))
        menu.addItem(MakeTagMenuItem(tag, carried.count(tag.name) != 0, [self, &controller, name = tag.name, inPaths] {
            // If the list is gone this passes null, and the toggle still happens, without an error
            // popup.
            ToggleTagOnPresets(controller, name, inPaths, self.getComponent());
        }));
    // The submenu needs the concrete PlaylistController, so it is left out when the cast fails or
    // playlists are switched off.
    if (auto* playlists = dynamic_cast<PlaylistController*>(controller.GetPlaylistController()); mPlaylistsEnabled && playlists != nullptr)
        menu.addSubMenu("Add To Playlist",
                        MakeAddToPlaylistMenu(
                            controller.GetModel().GetPlaylistNames(std::to_string(PresetBrowserController::kOwnInstrumentId)),
                            [self, playlists, inPaths](const std::string& inName) {
                                // The presets are added first, whether or not the list still
                                // exists; the list is needed only to show the failure.
                                if (std::string failure; !playlists->AddPresets(inPaths, inName, &failure) && self != nullptr)
                                    self->OpenMessagePopup("Error", failure, false);
                            },
                            [self] {
                                if (self != nullptr)
                                    self->mCreateNewPlaylist();
                            }));
    AddMenuRecord(menu, controller.GetExtraSubMenu());
    // The banks submenu takes both popups by reference, so it is added only when both exist.
    if (mMessagePopup != nullptr && mTextInputPopup != nullptr)
        AddMenuRecord(menu, controller.GetBanksSubMenu(inPaths, *mMessagePopup, *mTextInputPopup));
    return menu;
}

} // namespace Corvane::JuceCorvaneLib
