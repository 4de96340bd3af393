// The playlist editor's menus and popups: the right-click menu of an item, the menu of the whole
// playlist, the names asked for new and renamed songs and presets and for a copy of the playlist,
// and the question before a deletion. Every change goes through the playlist model; a refusal
// shows in the message popup under "Error". Message thread.

#include "jucecorvanelib/src/UserPresets/ui/PlaylistComponent.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kNewIcon = "\xEE\xAC\xAB";    // U+EB2B of the icon font
const char* const kEditIcon = "\xEE\xA7\xBE";   // U+E9FE
// AskForName hands this limit to the text popup for songs, presets and playlist copies alike.
constexpr int kMaxNameLength = 32;
const char* const kSongTooltip = "Drag & Drop presets from the presets list";

// The item menu's entries.
enum ItemMenu : int
{
    // The ids start at 1 because JUCE reports 0 when a menu closes without a choice.
    kCopyItem = 1,
    kRenameItem = 2,
    kPasteItem = 3,
    kDeleteItem = 4,
    kDuplicateItem = 5,
};

// The playlist menu's entries.
enum PlaylistMenu : int
{
    // These values overlap those of ItemMenu, so an id has a meaning only in the callback of the
    // menu that offered it.
    kRenamePlaylist = 1,
    kSavePlaylistAs = 2,
    kExportPlaylist = 3,
    kDeletePlaylist = 4,
};
} // namespace

// Builds the menu from the selection and the clicked item, then acts on the answer in a callback
// that may come long after this method has returned. The callback therefore reaches the view and
// the item through weak references and checks them first.
void PlaylistComponent::OnItemRightClicked(const Button* inItem)
{
    if (mPlaylists == nullptr || inItem == nullptr)
        return;
    // A paste goes after the clicked item.
    int pasteAt = -2;
    // -2 stands for nowhere and keeps Paste disabled. Bottom - 1 is the item's last pixel row, as
    // JUCE's bottom edge lies just outside: an item at y 40 with height 20 is probed at y 59.
    if (!mPlaylists->GetCopiedElements().empty())
        pasteAt = GetDropIndex({inItem->getX(), inItem->getBottom() - 1});
    const auto* preset = dynamic_cast<const PresetsDetailComponent*>(inItem);
    const auto* song = dynamic_cast<const SongDetailComponent*>(inItem);
    const bool selection = !mSelected.empty();
    juce::PopupMenu menu;
    // A song leaves the preset pointer null and so passes this test; a placeholder preset gets no
    // Rename entry.
    if (preset == nullptr || !preset->mPreset.placeholder)
        menu.addItem(kRenameItem, "Rename", mKeyboardIndex >= 0);
    // Copy and Duplicate are added for a preset selection only, so with songs selected the menu
    // holds Rename, Paste and Delete.
    if (mSelectionKind == kPresets)
        menu.addItem(kCopyItem, "Copy", selection);
    // The test admits -1 because that is a real target, the place before the first element.
    menu.addItem(kPasteItem, "Paste", pasteAt >= -1 && !mPlaylists->GetCopiedElements().empty());
    menu.addItem(kDeleteItem, "Delete", selection);
    if (mSelectionKind == kPresets)
        menu.addItem(kDuplicateItem, "Duplicate", selection);
    // Turns null if the item is deleted while the menu is open.
    const juce::Component::SafePointer<Button> item(const_cast<Button*>(inItem));
    std::weak_ptr<PlaylistComponent*> alive = mAlive;
    // Answered later: a plug-in runs no modal loop.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(const_cast<Button*>(inItem)),
                       [alive, item, isSong = song != nullptr, pasteAt](int inChoice) {
                           const auto self = alive.lock();
                           if (!self)
                               return;
                           // mAlive holds a pointer to the view, hence two dereferences: the
                           // shared pointer first, then the pointer in it.
                           PlaylistComponent& view = **self;
                           switch (inChoice)
                           {
                               case kCopyItem: view.CopyCurrentSelection(); break;
                               case kRenameItem:
                                   if (item == nullptr)
                                       break;
                                   if (isSong)
                                       view.OpenPopupRenameSong(dynamic_cast<const SongDetailComponent*>(item.getComponent()));
                                   else
                                       view.OpenPopupRenamePreset(dynamic_cast<const PresetsDetailComponent*>(item.getComponent()));
                                   break;
                               case kPasteItem: view.PasteItems(pasteAt); break;
                               case kDeleteItem: view.OpenPopupDeleteCurrentSelection(); break;
                               case kDuplicateItem:
                                   // Checked again, as the selection can have changed since the
                                   // entry was enabled.
                                   if (!view.mSelected.empty())
                                       view.DuplicateCurrentSelection();
                                   break;
                               // A menu closed without a choice arrives here with 0.
                               default: view.UpdateItemsSelection(); break;
                           }
                       });
}

// Only Save As is carried out here. Rename, Export and Delete just fire their signals and leave
// the work to whatever is connected to them.
void PlaylistComponent::OpenPlaylistMenu()
{
    if (mPlaylists == nullptr)
        return;
    const std::string label = PlaylistController::GetPlaylistLabel(false);
    juce::PopupMenu menu;
    menu.addItem(kRenamePlaylist, "Rename " + label);
    menu.addItem(kSavePlaylistAs, "Save " + label + " As");
    menu.addItem(kExportPlaylist, "Export " + label);
    menu.addItem(kDeletePlaylist, "Delete " + label);
    std::weak_ptr<PlaylistComponent*> alive = mAlive;
    menu.showMenuAsync(juce::PopupMenu::Options(), [alive](int inChoice) {
        const auto self = alive.lock();
        if (!self)
            return;
        PlaylistComponent& view = **self;
        switch (inChoice)
        {
            case kRenamePlaylist: view.mRenamePlaylist(); break;
            case kSavePlaylistAs: view.OpenPopupDuplicatePlaylist(); break;
            case kExportPlaylist: view.mExportPlaylist(); break;
            case kDeletePlaylist: view.mDeletePlaylist(); break;
            default: break;
        }
    });
}

// Opens the rename popup from a call posted to the message thread instead of inside the mouse
// callback. Between the click and the posted call the view or the item may have gone, so both are
// checked anew.
void PlaylistComponent::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == nullptr)
        return;
    std::weak_ptr<PlaylistComponent*> alive = mAlive;
    const juce::Component::SafePointer<juce::Component> item(inComponent);
    PostToMessageThread([alive, item] {
        const auto self = alive.lock();
        if (!self || item == nullptr)
            return;
        PlaylistComponent& view = **self;
        // Compares addresses, so a double click reported by a component that is not, or no longer,
        // an item of this list is ignored.
        const bool ours = std::any_of(view.mItems.begin(), view.mItems.end(),
                                      [&](const auto& inItem) { return inItem.get() == item.getComponent(); });
        if (!ours)
            return;
        if (const auto* preset = dynamic_cast<const PresetsDetailComponent*>(item.getComponent()))
        {
            // As in the right-click menu, a placeholder offers no renaming.
            if (!preset->mPreset.placeholder)
                view.OpenPopupRenamePreset(preset);
        }
        else if (const auto* song = dynamic_cast<const SongDetailComponent*>(item.getComponent()))
            view.OpenPopupRenameSong(song);
    });
}

// Only song headers announce the drag hint; the exit handler sends an empty message for the same
// items.
void PlaylistComponent::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (dynamic_cast<SongDetailComponent*>(inComponent) != nullptr)
        Fire(mBuiltInSignals.mNewTooltipMessage, std::string(kSongTooltip));
}

void PlaylistComponent::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (dynamic_cast<SongDetailComponent*>(inComponent) != nullptr)
        Fire(mBuiltInSignals.mNewTooltipMessage, std::string());
}

// The name popups share this path. An operation should not capture the view or the model: it gets
// both as arguments once the callback has found them alive, and captures only copies, such as an
// old name. On a refusal it returns false and leaves the reason in the error string.
void PlaylistComponent::AskForName(const std::string& inTitle, const char* inIcon, const std::string& inInitial,
                                   NameOperation inOperation)
{
    if (mPlaylists == nullptr || mTextInputPopup == nullptr)
        return;
    std::weak_ptr<PlaylistComponent*> alive = mAlive;
    mTextInputPopup->Setup(
        [alive, operation = std::move(inOperation)](const std::string& inText) {
            if (const auto self = alive.lock(); self && (*self)->mPlaylists != nullptr)
            {
                PlaylistComponent& view = **self;
                std::string error;
                if (!operation(view, *view.mPlaylists, inText, error))
                    view.OpenMessagePopup("Error", error, false);
            }
            // True is returned after a refusal too; the user learns of it from the message popup
            // opened above, not from this result.
            return true;
        },
        inTitle, inIcon, inInitial, kMaxNameLength);
    mTextInputPopup->Open();
}

void PlaylistComponent::OpenPopupAddSong()
{
    // A song needs a playlist to go into, so without a current one no popup opens.
    if (mPlaylists == nullptr || mPlaylists->GetCurrentPlaylistName().empty())
        return;
    AskForName("New " + PlaylistController::GetSongLabel(false), kNewIcon, mPlaylists->MakeNewSongName(),
               [](PlaylistComponent&, PlaylistController& ioModel, const std::string& inName, std::string& outError) {
                   std::string song = inName;
                   // The current playlist is asked for when the name is confirmed, not when the
                   // popup opens.
                   return ioModel.CreateSong(ioModel.GetCurrentPlaylistName(), song, outError, true);
               });
}

void PlaylistComponent::OpenPopupRenameSong(const SongDetailComponent* inItem)
{
    if (inItem == nullptr)
        return;
    // The old name is copied into the operation because the item component may be gone by the time
    // the user answers.
    AskForName("Rename " + PlaylistController::GetSongLabel(false), kEditIcon, inItem->mSong.name,
               [oldName = inItem->mSong.name](PlaylistComponent&, PlaylistController& ioModel, const std::string& inName,
                                              std::string& outError) {
                   return ioModel.RenameSong(ioModel.GetCurrentPlaylistName(), oldName, inName, outError);
               });
}

void PlaylistComponent::OpenPopupRenamePreset(const PresetsDetailComponent* inItem)
{
    if (inItem == nullptr)
        return;
    // Old name and uuid are both copied and handed to the model, whereas a song is addressed by
    // its name alone.
    AskForName("Rename Preset", kEditIcon, inItem->mPreset.name,
               [oldName = inItem->mPreset.name, uuid = inItem->mPreset.uuid](
                   PlaylistComponent& ioView, PlaylistController& ioModel, const std::string& inName, std::string& outError) {
                   if (!ioModel.RenamePlaylistPreset(ioModel.GetCurrentPlaylistName(), oldName, uuid, inName, outError))
                       return false;
                   // The preset bar names the loaded preset anew.
                   const int32_t current = ioModel.GetLoadedIndex();
                   const auto& elements = ioModel.GetElements();
                   // Fires for the loaded preset only. Songs share the list with presets, so
                   // isSong is tested before the uuid. With a loaded index of 3, the list needs at
                   // least four elements and element 3 must be a preset with the renamed uuid; a
                   // negative index ends the test at once.
                   if (current >= 0 && size_t(current) < elements.size() && !elements[size_t(current)].isSong &&
                       elements[size_t(current)].preset.uuid == uuid)
                       ioView.mRenamePresetDone(inName);
                   return true;
               });
}

void PlaylistComponent::OpenPopupDuplicatePlaylist()
{
    if (mPlaylists == nullptr)
        return;
    // The popup starts with the current playlist's name filled in as a base for the new one.
    AskForName("Save " + PlaylistController::GetPlaylistLabel(false) + " As", kNewIcon, mPlaylists->GetCurrentPlaylistName(),
               [](PlaylistComponent&, PlaylistController& ioModel, const std::string& inName, std::string& outError) {
                   return ioModel.DuplicatePlaylist(ioModel.GetCurrentPlaylistName(), inName, outError);
               });
}

// Puts the question and returns; the deletion itself runs from the Ok button's callback, if the
// view still exists then.
void PlaylistComponent::OpenPopupDeleteCurrentSelection()
{
    if (mPlaylists == nullptr || mMessagePopup == nullptr || mSelected.empty())
        return;
    // With elements 2, 3 and 5 selected, an anchor of 3 gives 3 and an anchor of 7 gives 1. The
    // count is both the number shown and the argument that tells DeleteCurrentSelection whether to
    // take the anchor alone.
    const int count = mSelected.count(mKeyboardIndex) != 0 ? int(mSelected.size()) : 1;
    const std::string kind = mSelectionKind == kPresets ? std::string(count >= 2 ? "Presets" : "Preset")
                                                        : PlaylistController::GetSongLabel(count > 1);
    std::weak_ptr<PlaylistComponent*> alive = mAlive;
    mMessagePopup->SetType(PopupFrame::kDelete);
    mMessagePopup->SetMessage("Are you sure you want to delete " + std::to_string(count) + " " + kind + " ?\n");
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->SetButton(
        0, "Ok",
        [alive, count] {
            // Only the count is carried over to the answer; the selection and anchor are not
            // captured with it.
            if (const auto self = alive.lock())
                (*self)->DeleteCurrentSelection(count);
            return true;
        },
        true, true);
    mMessagePopup->Open();
}

} // namespace Corvane::JuceCorvaneLib
