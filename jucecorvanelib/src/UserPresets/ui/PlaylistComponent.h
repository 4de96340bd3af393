#pragma once
// The editor of the current playlist, element "playlistcomponent", inside its scroll container
// "<name> Zoomable" (required): a header item per song followed by an item per preset (number,
// name, type). A click on a preset selects and loads it, on a song selects it; Shift and Command
// extend the selection; the up and down keys load the preset before or after the current one;
// Delete removes the selected presets, Command with C, V and D copies, pastes after the selection
// and duplicates. The selection dragged within the list moves its presets (or songs) to where the
// line shows; presets dragged from a preset list are added where they are dropped. The labels
// "<name> Current Playlist Name" and "<name> Current Playlist Info" show the playlist's name and
// its songs and last change. A right click offers Rename, Copy, Paste, Delete and Duplicate, a
// double click renames; deleting asks first. Signals "IsEmpty" (int), "ItemDropped",
// "RenamePresetDone" (the new name of the loaded preset), and "RenamePlaylist", "DeletePlaylist",
// "ExportPlaylist" from the playlist's menu; slots "DeleteSelectedPresets", "CreateNewSong" (asks
// for the new song's name) and "PlaylistMenuClicked" (the playlist's menu).
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetDragSource.h"
#include "jucecorvanelib/src/UserPresets/PlaylistRecords.h"
#include "jucecorvanelib/src/UserPresets/ui/UserPresetsViewBase.h"

#include <functional>

namespace Corvane::JuceCorvaneLib
{

class PlaylistController;
class PresetBrowserController;
class ZoomableComponent;

constexpr const char* kDragPresetsFromPlaylists = "DRAG_PRESETS_FROM_PLAYLISTS";

class SongDetailComponent : public Button
{
public:
    explicit SongDetailComponent(const std::string& inName) : Button(inName, true) { mIgnoreAlphaInHitTest = true; }
    void PaintContent(juce::Graphics& g) override;
    PlaylistSong mSong;
    juce::Font mFont{17.0f};
};

class PresetsDetailComponent : public Button
{
public:
    explicit PresetsDetailComponent(const std::string& inName) : Button(inName, true) { mIgnoreAlphaInHitTest = true; }
    void PaintContent(juce::Graphics& g) override;
    PlaylistPresetInfo mPreset;
    juce::Colour mGrey{0xFFAEB6C4u};
    juce::Colour mTextColour{0xFFE6E9EFu}, mActiveTextColour{0xFFFFFFFFu};
    juce::Font mFont{13.0f};
};

class PlaylistComponent : public UserPresetsViewBase, public IPlaylistController::IView, public IPresetDragSource
{
public:
    static PlaylistComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                     PresetBrowserController* inController);
    PlaylistComponent(const std::string& inName, PlaylistController* ioPlaylists);
    ~PlaylistComponent() override;

    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void RefreshList();

    // ---- what the playlist model tells ----
    void OnPlaylistChanged() override { RefreshList(); }
    void OnCurrentElementChanged(int32_t inIndex) override;
    void ShowElement(int32_t inIndex) override;
    void OnSelectedElementChanged(int32_t inIndex) override;

    // ---- selection ----
    void UpdateItemsSelection() override;
    bool IsItemSelected(int inIndex) const override;
    void OnItemClicked(int inIndex) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    const std::set<int>& GetSelection() const { return mSelected; }
    // Asks before deleting: the selection when the anchor is in it, else the anchor alone.
    void OpenPopupDeleteCurrentSelection();
    // The anchor alone for a count of one, else the whole selection.
    void DeleteCurrentSelection(int inCount);
    void CopyCurrentSelection();
    void PasteItems(int inAfter);
    void DuplicateCurrentSelection();

    // ---- dragging ----
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    std::vector<DraggedPreset> GetDraggedPresets() override;
    int GetDraggedPresetCount() override;
    // The file of the lowest selected preset while presets are dragged, else empty.
    std::string GetDraggedPresetPath() override;
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragMove(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;
    // After which element a drop at the position goes: -1 before the first, -2 nowhere.
    int GetInsertIndexAt(juce::Point<int> inPosition, bool inSongRule) const;
    int GetDropIndex(juce::Point<int> inPosition) const;
    void MoveSelectionTo(int inAfter);
    void DropPresets(juce::Point<int> inPosition, IPresetDragSource& ioSource);

    int GetSelectionKind() const { return mSelectionKind; }

    // ---- menus and popups ----
    void OnItemRightClicked(const Button* inItem) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OpenPlaylistMenu();
    void OpenPopupAddSong();
    void OpenPopupRenameSong(const SongDetailComponent* inItem);
    void OpenPopupRenamePreset(const PresetsDetailComponent* inItem);
    void OpenPopupDuplicatePlaylist();

private:
    enum Kind : int
    {
        kNone = 0,
        kPresets = 1,
        kSongs = 2,
    };
    int KindOf(int inIndex) const;
    void ShowLineAt(int inY);
    std::vector<int32_t> SelectionList() const { return {mSelected.begin(), mSelected.end()}; }
    // The name popup: the operation takes the typed name when the view still exists; its refusal
    // (false, with the model's error) shows under "Error".
    using NameOperation = std::function<bool(PlaylistComponent&, PlaylistController&, const std::string&, std::string&)>;
    void AskForName(const std::string& inTitle, const char* inIcon, const std::string& inInitial, NameOperation inOperation);

    PlaylistController* mPlaylists;
    ZoomableComponent* mZoomable = nullptr;
    DeclarativeUI::SmartComponent* mNameLabel = nullptr;
    DeclarativeUI::SmartComponent* mInfoLabel = nullptr;
    int mSelectionKind = kNone;
    int mDropTarget = -1;
    bool mDragHover = false;
    bool mDropping = false;
    std::string mDragSourcePlaylist;
    DeclarativeUI::Signal<void()> mItemDropped;
    DeclarativeUI::Signal<void(const std::string&)> mRenamePresetDone;
    DeclarativeUI::Signal<void()> mRenamePlaylist;
    DeclarativeUI::Signal<void()> mDeletePlaylist;
    DeclarativeUI::Signal<void()> mExportPlaylist;
    std::shared_ptr<PlaylistComponent*> mAlive;
};

} // namespace Corvane::JuceCorvaneLib
