#pragma once
// The browser's list of playlists, element "playlistsmenu": one item a playlist of the playlist
// model, in its order. A click makes the playlist current (the model opens the playlists view);
// the right button offers "Rename", "Duplicate", "Delete" and "Export" (into a playlist archive
// named in a save dialog, with a please-wait popup behind it); an item dragged up or down moves
// its playlist ("DRAG_PLAYLISTS_IN_MENU", a line shows where it goes); presets dragged from a
// preset list and dropped on an item are added to its playlist, those dragged from the playlist
// editor are pasted at its end (its first song made when it has none), and a drag resting 400 ms on an
// item opens that playlist. Signals "IsEmpty" (int), "OpenPlaylistsView", "OpenAllSoundsView";
// slots "ExitPlaylists", "RenameCurrentPlaylist", "DeleteCurrentPlaylist", "ExportCurrentPlaylist",
// "DragEnded".
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistRecords.h"
#include "jucecorvanelib/src/UserPresets/ui/UserPresetsViewBase.h"

#include <memory>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

class IPresetDragSource;
class IPresetManager;
class PlaylistController;
class PresetBrowserController;

constexpr const char* kDragPlaylistsInMenu = "DRAG_PLAYLISTS_IN_MENU";

class PlaylistDetailComponent : public Button
{
public:
    explicit PlaylistDetailComponent(const std::string& inName) : Button(inName, true) { mIgnoreAlphaInHitTest = true; }
    PlaylistListEntry mPlaylist;
};

class PlaylistsMenu : public UserPresetsViewBase, public IPlaylistController::IMenu, private juce::Timer
{
public:
    static constexpr int kHoverOpenMs = 400;

    static PlaylistsMenu* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                 PresetBrowserController* inController);
    PlaylistsMenu(const std::string& inName, PlaylistController* ioPlaylists);
    ~PlaylistsMenu() override;

    // ---- what the playlist model asks ----
    void RefreshPlaylists(bool inRebuild) override;
    void OpenPlaylistsView() override { mOpenPlaylistsView(); }
    void SetHighlightedIndex(int32_t inIndex) override;

    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    bool IsItemSelected(int inIndex) const override;
    void OnItemClicked(int inIndex) override;
    void OnItemRightClicked(const Button* inItem) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragMove(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;

    // After which item a drop at the position goes: -1 before the first, -2 above the items (or
    // with none).
    int GetDropIndex(juce::Point<int> inPosition) const;
    void OpenPopupRenamePlaylist(const std::string& inName);
    void OpenPopupDuplicatePlaylist(const std::string& inName);
    void OpenPopupDeletePlaylist(const std::string& inName);
    void ExportPlaylist(const std::string& inName);
    void RenamePlaylist(const std::string& inOldName, const std::string& inNewName);
    void DeletePlaylist(const std::string& inName);

    std::optional<size_t> GetHoveredIndex() const { return mHoveredIndex; }
    // What a click on the item at the index does; throws std::out_of_range without that item.
    void SelectPlaylistAt(int32_t inIndex);

private:
    void timerCallback() override;
    void EndDrag();

    PlaylistController* mPlaylists;
    std::unique_ptr<juce::FileChooser> mChooser;
    int32_t mHighlightedIndex = -1;
    std::optional<size_t> mHoveredIndex;
    std::optional<size_t> mOpenedIndex;
    // The presets showed when a drag resting on an item opened its playlist: a drop on the item
    // shows them again, so that the next preset can be dragged from where the last one was.
    bool mPresetsShownBeforeOpen = false;
    IPresetDragSource* mDragSource = nullptr;
    DeclarativeUI::Signal<void()> mOpenPlaylistsView;
    DeclarativeUI::Signal<void()> mOpenAllSoundsView;
};

} // namespace Corvane::JuceCorvaneLib
