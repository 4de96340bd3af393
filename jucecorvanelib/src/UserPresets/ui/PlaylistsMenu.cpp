/*
 * Lists the playlists as buttons and turns clicks, a context menu and drags into calls on the
 * playlist controller. RefreshPlaylists builds the items, UpdateLayout stacks them, and
 * IsItemSelected decides which one is marked from the highlighted, hovered or current playlist.
 * Popups, menus and the save dialog answer later, so their callbacks hold the menu by SafePointer
 * and the playlist by name. A drag of the menu's own item reorders the list; presets dragged from
 * elsewhere are added to the item under the pointer, which opens after a pause.
 */
#include "jucecorvanelib/src/UserPresets/ui/PlaylistsMenu.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetDragSource.h"
#include "jucecorvanelib/src/UserPresets/JsonData.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistComponent.h"
#include "jucecorvanelib/src/widgets/DragContainer.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/PopupFrame.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cmath>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kEditIcon = "\xEE\xA7\xBE";   // U+E9FE of the icon font
// Starts at 1, as JUCE's popup menu answers 0 when it is dismissed.
enum MenuEntry : int
{
    kRename = 1,
    kDuplicate = 2,
    kDelete = 3,
    kExport = 4,
};
// The save dialog's flags: save mode, files, a question before overwriting.
constexpr int kExportFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                             juce::FileBrowserComponent::warnAboutOverwriting;

// The item painted into an image, a little transparent: what follows the pointer while it moves.
juce::ScaledImage DragImageOf(juce::Component& ioItem)
{
    // At least one pixel each way keeps the image valid for an item without a size; it starts
    // cleared, so unpainted parts stay transparent.
    juce::Image image(juce::Image::ARGB, std::max(1, ioItem.getWidth()), std::max(1, ioItem.getHeight()), true);
    {
        // The inner block ends the Graphics before the image's pixels are changed below.
        juce::Graphics g(image);
        ioItem.paintEntireComponent(g, false);
    }
    image.multiplyAllAlphas(0.7f);
    return juce::ScaledImage(image);
}
} // namespace

// The browser controller has to exist already. A playlist controller of another type is passed on
// as null, which gives a menu without items.
PlaylistsMenu* PlaylistsMenu::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                     PresetBrowserController* inController)
{
    if (inController == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto menu = std::make_unique<PlaylistsMenu>(inName, dynamic_cast<PlaylistController*>(inController->GetPlaylistController()));
    menu->ReadViewAttributes(inNode, ioShared);
    return menu.release();
}

PlaylistsMenu::PlaylistsMenu(const std::string& inName, PlaylistController* ioPlaylists)
    : UserPresetsViewBase(inName), mPlaylists(ioPlaylists)
{
    mSeparator = false;
    using namespace DeclarativeUI;
    RegisterSignal("OpenPlaylistsView", SignatureIndexOf<void()>, &mOpenPlaylistsView);
    RegisterSignal("OpenAllSoundsView", SignatureIndexOf<void()>, &mOpenAllSoundsView);
    RegisterSlot<void()>("ExitPlaylists", e_void_void, [this] {
        if (mPlaylists != nullptr)
            mPlaylists->ExitPlaylists();
    });
    RegisterSlot<void()>("RenameCurrentPlaylist", e_void_void, [this] {
        if (mPlaylists != nullptr)
            OpenPopupRenamePlaylist(mPlaylists->GetCurrentPlaylistName());
    });
    RegisterSlot<void()>("DeleteCurrentPlaylist", e_void_void, [this] {
        if (mPlaylists != nullptr)
            OpenPopupDeletePlaylist(mPlaylists->GetCurrentPlaylistName());
    });
    RegisterSlot<void()>("ExportCurrentPlaylist", e_void_void, [this] {
        if (mPlaylists != nullptr)
            ExportPlaylist(mPlaylists->GetCurrentPlaylistName());
    });
    RegisterSlot<void()>("DragEnded", e_void_void, [this] { EndDrag(); });
    // The slots are registered before this return, so they exist without a playlist controller
    // too.
    if (mPlaylists == nullptr)
        return;
    mPlaylists->SetPlaylistsMenu(this);
    // A current playlist that is already known at construction brings its view and the playlist
    // mode back. The menu is registered first, so a refresh caused by the reload can reach it.
    if (!mPlaylists->GetCurrentPlaylistName().empty())
    {
        OpenPlaylistsView();
        mPlaylists->SetPlaylistMode(true);
    }
    mPlaylists->ReloadPlaylists();
}

// The controller holds a plain pointer to the menu, so it has to be cleared before the menu goes.
PlaylistsMenu::~PlaylistsMenu()
{
    stopTimer();
    if (mPlaylists != nullptr)
        mPlaylists->SetPlaylistsMenu(nullptr);
}

// Clears what a drag leaves behind. mDragSource keeps its value, but it is read only while
// mHoveredIndex is set, so resetting the index retires it too. Resetting mOpenedIndex lets the
// next drag open the same item again.
void PlaylistsMenu::EndDrag()
{
    stopTimer();
    GetDraggingLine().setVisible(false);
    mOpenedIndex.reset();
    mHoveredIndex.reset();
    UpdateItemsSelection();
}

// Without a rebuild this is a layout of the existing items. A rebuild drops the highlight, whose
// index belonged to the old list, and gives each item its own copy of the playlist entry, from
// which the context menu and the drop take the name.
void PlaylistsMenu::RefreshPlaylists(bool inRebuild)
{
    if (inRebuild)
    {
        ClearItems();
        mHighlightedIndex = -1;
        if (mPlaylists != nullptr)
            for (const PlaylistListEntry& entry : mPlaylists->GetPlaylists())
            {
                auto item = std::make_unique<PlaylistDetailComponent>(getName().toStdString() + "_Item_" + std::to_string(mItems.size()));
                item->mPlaylist = entry;
                item->SetText(entry.name);
                item->GetDrawable().mText.SetEllipsize(true);
                AddItem(std::move(item));
            }
    }
    UpdateLayout();
}

// A negative index removes the highlight, and the mark falls back to the hovered or the current
// playlist.
void PlaylistsMenu::SetHighlightedIndex(int32_t inIndex)
{
    if (inIndex == mHighlightedIndex)
        return;
    mHighlightedIndex = inIndex;
    UpdateItemsSelection();
}

void PlaylistsMenu::InitAfterAllGUILoaded(SShared& ioShared)
{
    UserPresetsViewBase::InitAfterAllGUILoaded(ioShared);
    setVisible(true);
    if (mPlaylists == nullptr)
        return;
    RefreshPlaylists(true);
    // The constructor ran before the whole interface was loaded, so the view is asked for again
    // now that receivers can be connected.
    if (mPlaylists->IsPlaylistMode())
        mOpenPlaylistsView();
}

void PlaylistsMenu::UpdateLayout()
{
    UserPresetsViewBase::UpdateLayout();
    const float scale = GetScale();
    const int h = int(float(mItemHeight) * scale);
    int y = 0;
    // Hidden items take no room. Three visible items 40 high with a spacing of 2 at scale 1 start
    // at 0, 42 and 84 and end at 124, as the last one adds no spacing.
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        Button& item = *mItems[i];
        if (!item.isVisible())
            continue;
        item.GetDrawable().SetFont(GetDrawable().GetTextDrawable().GetFont(), true);
        item.setBounds(0, y, getWidth(), h);
        item.repaint();
        y += h;
        if (i + 1 < mItems.size())
            y += int(mItemSpacing * scale);
    }
    // The menu stays one row high when it is empty, which leaves an area to drop on. The size is
    // set just when the height differs, so a layout caused by this resize would find nothing more
    // to change.
    const int height = std::max(h, y);
    if (height > 0 && height != getHeight())
        setSize(getWidth(), height);
    UpdateItemsSelection();
    repaint();
}

// The first rule that applies wins: the highlighted index, then the item under a drag, then the
// current playlist. That last one is matched by name and counts in playlist mode alone, so
// otherwise no item is marked.
bool PlaylistsMenu::IsItemSelected(int inIndex) const
{
    if (mHighlightedIndex >= 0)
        return inIndex == mHighlightedIndex;
    if (mHoveredIndex)
        return size_t(inIndex) == *mHoveredIndex;
    return mPlaylists != nullptr && mPlaylists->IsPlaylistMode() &&
           mPlaylists->GetPlaylist(inIndex).name == mPlaylists->GetCurrentPlaylistName();
}

// The highlight is dropped first, because it would outrank the playlist just clicked. A release
// that ends a drag is not taken as a click, so dragging an item does not open it.
void PlaylistsMenu::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* button = dynamic_cast<Button*>(inComponent);
    if (button == nullptr)
        return;
    const int index = IndexOf(button);
    mHighlightedIndex = -1;
    if (inEvent.mods.isPopupMenu())
    {
        OnItemRightClicked(button);
        button->mouseExit(inEvent);
    }
    else if (!inEvent.mouseWasDraggedSinceMouseDown())
        OnItemClicked(index);
    UpdateItemsSelection();
}

// The name is copied before SetPlaylist, which may change the list it came from. An empty name
// selects nothing, but the controller still hears of the click.
void PlaylistsMenu::OnItemClicked(int inIndex)
{
    if (mPlaylists == nullptr)
        return;
    const std::string name = mPlaylists->GetPlaylist(inIndex).name;
    if (!name.empty())
        mPlaylists->SetPlaylist(name);
    mPlaylists->OnPlaylistClicked();
    UpdateLayout();
}

// Follows the same path as a click, but throws for a bad index or a missing controller where
// OnItemClicked returns silently.
void PlaylistsMenu::SelectPlaylistAt(int32_t inIndex)
{
    if (mPlaylists == nullptr || inIndex < 0 || size_t(inIndex) >= mPlaylists->GetPlaylists().size())
        throw std::out_of_range("no playlist at index " + std::to_string(inIndex));
    mHighlightedIndex = -1;
    OnItemClicked(inIndex);
    UpdateItemsSelection();
}

void PlaylistsMenu::OnItemRightClicked(const Button* inItem)
{
    const auto* item = dynamic_cast<const PlaylistDetailComponent*>(inItem);
    if (item == nullptr || mPlaylists == nullptr)
        return;
    juce::PopupMenu menu;
    menu.addItem(kRename, "Rename");
    menu.addItem(kDuplicate, "Duplicate");
    menu.addItem(kDelete, "Delete");
    menu.addItem(kExport, "Export");
    // Copied by value, since the item may have been rebuilt or removed by the time the menu
    // answers.
    const std::string name = item->mPlaylist.name;
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    // Answered later: a plug-in runs no modal loop.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(const_cast<Button*>(inItem)), [self, name](int inChoice) {
        if (self == nullptr)
            return;
        switch (inChoice)
        {
            case kRename: self->OpenPopupRenamePlaylist(name); break;
            case kDuplicate: self->OpenPopupDuplicatePlaylist(name); break;
            case kDelete: self->OpenPopupDeletePlaylist(name); break;
            case kExport: self->ExportPlaylist(name); break;
            default: self->UpdateItemsSelection(); break;
        }
    });
}

// The callback keeps the name the popup was opened with, so the rename applies to that playlist
// even if another one has become current meanwhile.
void PlaylistsMenu::OpenPopupRenamePlaylist(const std::string& inName)
{
    if (mTextInputPopup == nullptr)
        return;
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    mTextInputPopup->Setup(
        [self, inName](const std::string& inText) {
            if (self != nullptr)
                self->RenamePlaylist(inName, inText);
            return true;
        },
        "Rename " + PlaylistController::GetPlaylistLabel(false), kEditIcon, inName, 32);
    mTextInputPopup->Open();
}

void PlaylistsMenu::RenamePlaylist(const std::string& inOldName, const std::string& inNewName)
{
    std::string error;
    if (mPlaylists != nullptr && !mPlaylists->RenamePlaylist(inOldName, inNewName, error))
        OpenMessagePopup("Error", error, false);
}

void PlaylistsMenu::OpenPopupDuplicatePlaylist(const std::string& inName)
{
    if (mTextInputPopup == nullptr)
        return;
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    mTextInputPopup->Setup(
        [self, inName](const std::string& inText) {
            std::string error;
            if (self != nullptr && self->mPlaylists != nullptr && !self->mPlaylists->DuplicatePlaylist(inName, inText, error))
                self->OpenMessagePopup("Error", error, false);
            return true;
        },
        "Duplicate " + PlaylistController::GetPlaylistLabel(false), kEditIcon, inName, 32);
    mTextInputPopup->Open();
}

// Nothing is deleted here; DeletePlaylist runs from the Ok button's callback, while Cancel just
// returns.
void PlaylistsMenu::OpenPopupDeletePlaylist(const std::string& inName)
{
    if (mMessagePopup == nullptr)
        return;
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    mMessagePopup->SetType(PopupFrame::kDelete);
    mMessagePopup->SetMessage("Are you sure you want to delete " + inName + " ?");
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->SetButton(
        0, "Ok",
        [self, inName] {
            if (self != nullptr)
                self->DeletePlaylist(inName);
            return true;
        },
        true, true);
    mMessagePopup->Open();
}

// mChooser doubles as the mark of a running export: while it is set, a further request is ignored.
void PlaylistsMenu::ExportPlaylist(const std::string& inName)
{
    if (mPlaylists == nullptr || mChooser != nullptr)
        return;
    const std::string title = "Export " + PlaylistController::GetPlaylistLabel(false);
    // The please-wait popup shows behind the save dialog.
    if (mMessagePopup != nullptr)
    {
        mMessagePopup->SetType(6);
        mMessagePopup->SetTitle(title);
        mMessagePopup->SetMessage("Exporting, please wait . . .");
        mMessagePopup->SetButton(0, "Please wait", [] { return true; }, false, true);
        mMessagePopup->Open();
    }
    const juce::File proposed =
        juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile(ToJuceString(inName));
    // Held as a member because the chooser has to outlive this call until the dialog has answered.
    mChooser = std::make_unique<juce::FileChooser>(ToJuceString(title + " " + inName), proposed,
                                                   juce::String("*") + kPlaylistArchiveExtension);
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    // Answered later: a plug-in runs no modal loop.
    mChooser->launchAsync(kExportFlags, [self, inName](const juce::FileChooser& inChooser) {
        if (self == nullptr)
            return;
        const juce::File chosen = inChooser.getResult();
        PlaylistsMenu& menu = *self;
        std::string failure = "The playlist " + inName + " could not be exported.";
        // A cancelled dialog gives an empty File, so Export is not called and the wait popup
        // closes without an error. The failure text set above remains if Export fails without
        // writing one of its own.
        const bool written = chosen != juce::File() && menu.mPlaylists != nullptr &&
                             menu.mPlaylists->Export(inName, chosen.getFullPathName().toStdString(), inName, &failure);
        if (menu.mMessagePopup != nullptr)
        {
            if (written || chosen == juce::File())
                menu.mMessagePopup->Close();
            else
            {
                menu.mMessagePopup->SetType(4);
                menu.mMessagePopup->SetMessage(failure);
                menu.mMessagePopup->Open();
            }
        }
        // Released after this call has returned: the dialog is still answering it.
        juce::MessageManager::callAsync([self] {
            if (self != nullptr)
                self->mChooser.reset();
        });
    });
}

void PlaylistsMenu::DeletePlaylist(const std::string& inName)
{
    if (mPlaylists == nullptr)
        return;
    // Read before the deletion, which may change it. The switch to all sounds happens when the
    // deleted playlist was the current one and the controller has left it; after a refused
    // deletion the name is unchanged and the view stays.
    const std::string current = mPlaylists->GetCurrentPlaylistName();
    if (std::string failure; !mPlaylists->DeletePlaylist(inName, &failure))
        OpenMessagePopup("Error", failure, false);
    if (inName == current && mPlaylists->GetCurrentPlaylistName() != current)
        mOpenAllSoundsView();
}

// ---- dragging ----

void PlaylistsMenu::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* button = dynamic_cast<Button*>(inComponent);
    // Up to 6 pixels of movement still count as an unsteady click; a drag starts at 7.
    if (button == nullptr || std::lround(inEvent.getDistanceFromDragStart()) < 7)
        return;
    auto* container = DragContainer::Find(this);
    const int index = IndexOf(button);
    if (container == nullptr || container->IsDragRunning() || index < 0)
        return;
    mSelected = {index};
    // itemDropped reads this index as the row to move, so it has to be set before the drag starts.
    mKeyboardIndex = index;
    UpdateItemsSelection();
    const juce::Point<int> at = inEvent.getMouseDownPosition();
    container->StartDrag(kDragPlaylistsInMenu, this, DragImageOf(*button), false, &at);
}

// Takes the menu's own items for reordering, and other sources if they carry at least one preset.
bool PlaylistsMenu::isInterestedInDragSource(const SourceDetails& inDetails)
{
    juce::Component* source = inDetails.sourceComponent.get();
    if (source == this)
        return true;
    auto* presets = dynamic_cast<IPresetDragSource*>(source);
    return presets != nullptr && presets->GetDraggedPresetCount() > 0;
}

void PlaylistsMenu::itemDragEnter(const SourceDetails&)
{
    mHoveredIndex.reset();
    UpdateItemsSelection();
}

// Gives the index of the item to drop behind: -1 is before the first, -2 no place at all. An
// item's area reaches up to the bottom of the visible one above, so the spacing leaves no hole.
// With rows at 0 to 40 and 42 to 82, the second area is 40 to 82 with its middle at 61: y 50 gives
// 0 and y 70 gives 1. Below the last item the result is the last index.
int PlaylistsMenu::GetDropIndex(juce::Point<int> inPosition) const
{
    if (mItems.empty())
        return -2;
    const Button* previous = nullptr;
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        const Button& item = *mItems[i];
        if (!item.isVisible())
            continue;
        juce::Rectangle<int> hit = item.getBounds();
        if (previous != nullptr)
            hit = hit.withTop(previous->getBottom()).withHeight(std::max(0, item.getBottom() - previous->getBottom()));
        if (hit.contains(inPosition))
            return int(i) - (inPosition.y < hit.getY() + hit.getHeight() / 2 ? 1 : 0);
        previous = &item;
    }
    const int count = int(mItems.size());
    if (inPosition.y >= getHeight() || inPosition.y >= mItems.back()->getBottom())
        return count - 1;
    return -2;
}

void PlaylistsMenu::itemDragMove(const SourceDetails& inDetails)
{
    juce::Component* source = inDetails.sourceComponent.get();
    if (source == this)
    {
        const int index = GetDropIndex(inDetails.localPosition);
        auto& line = GetDraggingLine();
        if (index >= int(mItems.size()))
        {
            line.setVisible(false);
            return;
        }
        int top = 0;
        // The line sits on the item's lower edge but stays inside the menu: in a menu 124 high, a
        // bottom of 40 gives 39, and a bottom of 124 gives 121, which leaves room for its 3
        // pixels.
        if (index >= 0)
            if (const int bottom = mItems[size_t(index)]->getBottom(); bottom > 0)
                top = std::min(bottom - 1, getHeight() - 3);
        line.setBounds(0, top, getWidth(), 3);
        line.setVisible(true);
        line.toFront(false);
        return;
    }
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        if (dynamic_cast<PlaylistDetailComponent*>(mItems[i].get()) == nullptr || !mItems[i]->getBounds().contains(inDetails.localPosition))
            continue;
        // This item was already opened by the present drag, so the timer is not started again for
        // it.
        if (mOpenedIndex == i)
            return;
        mHoveredIndex = i;
        UpdateItemsSelection();
        mDragSource = dynamic_cast<IPresetDragSource*>(source);
        // Starting a running timer begins its interval anew, so the item opens once the pointer
        // has rested for kHoverOpenMs without a further move.
        startTimer(kHoverOpenMs);
        if (source != nullptr)
            source->setMouseCursor(juce::MouseCursor::CopyingCursor);
        return;
    }
    stopTimer();
    mHoveredIndex.reset();
    UpdateItemsSelection();
}

void PlaylistsMenu::timerCallback()
{
    stopTimer();
    if (mHoveredIndex && mDragSource != nullptr)
    {
        // Noted before OnItemClicked, which may switch to playlist mode. itemDropped uses it to go
        // back to all sounds if the drag came from there.
        mPresetsShownBeforeOpen = mPlaylists != nullptr && !mPlaylists->IsPlaylistMode();
        mOpenedIndex = mHoveredIndex;
        OnItemClicked(int(*mHoveredIndex));
    }
}

void PlaylistsMenu::itemDragExit(const SourceDetails& inDetails)
{
    if (auto* source = inDetails.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    EndDrag();
}

void PlaylistsMenu::itemDropped(const SourceDetails& inDetails)
{
    stopTimer();
    juce::Component* source = inDetails.sourceComponent.get();
    if (source != nullptr)
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    // Evaluated before the reset on the next line, as the flag has a meaning only while an item
    // was opened by hovering.
    const bool openedFromPresets = mOpenedIndex.has_value() && mPresetsShownBeforeOpen;
    mOpenedIndex.reset();
    if (source == this)
    {
        GetDraggingLine().setVisible(false);
        // The row noted at the start of the drag goes to the place under the pointer. A refusal
        // without a text is passed over silently; one with a text is shown.
        if (std::string failure; mPlaylists != nullptr && !mPlaylists->MovePlaylist(mKeyboardIndex, GetDropIndex(inDetails.localPosition), &failure) &&
                                 !failure.empty())
            OpenMessagePopup("Error", failure, false);
        return;
    }
    const std::string description = inDetails.description.toString().toStdString();
    // Null unless the pointer was last over an existing item and the source offers presets; both
    // kinds of preset drop below depend on it.
    auto* item = mHoveredIndex && mDragSource != nullptr && mPlaylists != nullptr && *mHoveredIndex < mItems.size()
                     ? dynamic_cast<PlaylistDetailComponent*>(mItems[*mHoveredIndex].get())
                     : nullptr;
    if (item != nullptr && description == kDragPresetsFromPlaylists && dynamic_cast<PlaylistComponent*>(source) != nullptr)
    {
        // The editor's dragged presets are pasted into the playlist; one without a song gets one.
        const std::string name = item->mPlaylist.name;
        std::vector<PlaylistSong> songs;
        mPlaylists->GetSongs(name, songs);
        if (songs.empty())
        {
            std::string song = mPlaylists->MakeNewSongName();
            std::string error;
            if (!mPlaylists->CreateSong(name, song, error, true))
                OpenMessagePopup("Error", error, false);
        }
        std::string failure;
        // The visible playlist is refreshed just when it is the one that received the presets.
        if (mPlaylists->PasteCopiedElements(-2, name, &failure) && name == mPlaylists->GetCurrentPlaylistName())
            mPlaylists->RefreshPlaylist(name);
        else if (!failure.empty())
            OpenMessagePopup("Error", failure, false);
    }
    else if (item != nullptr && description == kRowPresetDrag)
    {
        std::vector<std::string> paths;
        for (DraggedPreset& preset : mDragSource->TakeDraggedPresets())
            paths.push_back(std::move(preset.mPath));
        if (std::string failure; !mPlaylists->AddPresets(paths, item->mPlaylist.name, &failure))
            OpenMessagePopup("Error", failure, false);
        // Hovering had opened the playlist over the list of all sounds, so that list is brought
        // back once the presets are added.
        if (openedFromPresets)
        {
            mPlaylists->ExitPlaylists();
            mOpenAllSoundsView();
        }
    }
    // Cleared at the end, because the target item above was looked up through it.
    mHoveredIndex.reset();
    UpdateItemsSelection();
}

} // namespace Corvane::JuceCorvaneLib
