#pragma once
// The preset browser's result list, element "presetbrowserresultlist": one row per preset of the
// browser controller's current query (name, type, designer or bank), a heart on liked rows that a
// click toggles, a star on featured rows. The browser panel fills the rows; the list is the view's
// result list as the controller sees it. "NbPresetsChanged" carries the count text ("12 presets").
// A drag from a row takes that row's preset, or the selection when the row is in it, to a drop
// target of the view ("ROW_PRESET_DRAG"), "StartDraggingPresetList" (the count) and, for one
// preset, "StartDraggingPreset" tell of it; the release that ends a drag selects nothing and
// emits "PresetDropped". A
// secondary click opens the context menu of the row under the pointer (selected first, which
// loads it) or of the selection: "Delete Preset", the user's tags, "Add To Playlist" and the
// controller's submenus; its "+ New Playlist" emits "CreateNewPlaylist". For a screen reader the
// list's title is the last selected preset ("Echo Pad, liked") or, without a selection, how many
// presets it holds ("Red presets, 12 presets found" under a tag). In marker mode (a preset manager
// that recommends presets) a marker at the row's right end shows on the selected row, or on the
// loaded preset's row among several selected; a click on it, or the slot "OpenRecommendation",
// brings the selection to the top and emits "OpenRecommendation".
// The first row can be marked (a frame in the first-row colour, opaque white from the element);
// nothing in the product marks it.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetColumns.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetDragSource.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/widgets/ResultList.h"

#include <array>
#include <functional>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;

struct SBrowserRow
{
    std::array<std::string, kMostPresetColumns> mTexts;   // a text for each column (PresetColumns.h)
    bool mPart = false;
    bool mLiked = false;
    bool mFeatured = false;
};

class PresetsResultList : public ResultList, public SRows<SBrowserRow>, public IBrowserResultList, public IPresetDragSource,
                          public PopupsHelper
{
public:
    enum ColumnsToDisplay : int
    {
        NameOnly = kPresetNameOnly,
        TwoColumns = kPresetTwoColumns,
        ThreeColumns = kPresetThreeColumns,
    };

    class IListener : public ResultList::IListener
    {
    public:
        // The rows whose liked flag the user changed, by row index.
        virtual void OnRowsLikedChanged(const std::unordered_map<int, SBrowserRow>& inRows) = 0;
    };

    // The element's creator; a missing style attribute throws CException.
    static PresetsResultList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    PresetsResultList(const std::string& inName, const SResultListInfos& inStyle, ColumnsToDisplay inColumns,
                      juce::Colour inFirstRowColour = juce::Colours::white);

    // ---- rows ----
    std::string GetCellText(int inRow, int inColumn) const override;
    void OnRowsChanged() override;
    void SetRowsLiked(const std::vector<int>& inRows, bool inLiked);
    std::string GetCountText() const;

    // ---- the controller's view of the list ----
    void SelectRows(const std::vector<int32_t>& inRows, bool inNotify) override;
    void ShowPendingRow(int32_t inRow, float inRemainder) override;
    void RefreshHeader(size_t inSelectedCount, size_t inRowCount) override;
    void ScrollToFirstRow() override { ScrollToTop(); }
    bool HasMultipleSelection() const override { return GetSelectedRows().size() > 1; }
    void RefreshMultipleSelection() override { repaint(); }
    void RepaintFavoriteMark(int32_t inRow) override { RepaintRow(inRow); }

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void HandleRowClick(int inClickType, int inRow, int inX, juce::ModifierKeys inModifiers) override;
    void PaintContent(juce::Graphics& g) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void focusGained(FocusChangeType inCause) override;
    void NotifySelectionChanged(const std::vector<int>& inRows) override;
    // The title as above, inPrefix before the count; set (and told while the list has the
    // keyboard) when it changes or with inForce.
    void UpdateAccessibleTitle(const std::string& inPrefix, bool inForce);
    // Where the heart of a row is centred, and whether x lies on it.
    int HeartCentre() const;
    bool IsOnHeart(int inX) const;

    // ---- the current-preset marker ----
    // The row of the preset loaded in the preset manager (by its database key), -1 outside marker
    // mode, without a controller or when the list does not hold it.
    int GetCurrentPresetRow() const;
    // The row the marker goes with: the selected row of a single selection, else the loaded one.
    int GetMarkerRow() const;
    // Whether x lies on the marker's place at the right end of a row (marker mode only).
    bool IsOnMarker(int inX) const;
    // Emits "OpenRecommendation" and scrolls the first selected row to the top; nothing while a
    // drag lasts.
    void RevealSelection();
    bool mMarkerMode = false;

    // ---- dragging presets ----
    std::vector<DraggedPreset> GetDraggedPresets() override { return GetDraggedPresetsOf(mDragRows); }
    std::vector<DraggedPreset> GetDraggedPresetsOf(const std::vector<int>& inRows) const;
    int GetDraggedPresetCount() override { return int(mDragRows.size()); }
    // The first dragged row's file, empty without one.
    std::string GetDraggedPresetPath() override;
    // The files of the rows' presets (the browser page gives them).
    std::function<std::vector<std::string>(const std::vector<int>&)> mRowPaths;
    // The page's tag operations on the selected rows: the tag of that place among the tags shown
    // in menus toggled; the tag whose presets the browser shows toggled (false when it shows none).
    std::function<void(int, const std::vector<int>&)> mToggleMenuTag;
    std::function<bool(const std::vector<int>&)> mToggleCurrentTag;
    // The digit 1 to 9 of a key (main keys or number pad) with Control or Command and without
    // Alt; 0 for any other key.
    static int TagDigit(const juce::KeyPress& inKey);

    // ---- the context menu (PresetsResultListMenu.cpp) ----
    // The menu of a secondary click at the event's row, shown at the pointer; none when its rows
    // have no preset file.
    void HandleRightClick(const juce::MouseEvent& inEvent);
    // The menu for the rows and their files (not empty).
    juce::PopupMenu BuildContextMenu(const std::vector<int>& inRows, const std::vector<std::string>& inPaths);
    // Deletion is offered unless a row is a factory preset (not a playlist's copy), or in
    // sound-design mode.
    bool CanDeleteRows(const std::vector<int>& inRows) const;
    // The controller whose tags, playlists and banks the menu offers (the browser page sets it).
    PresetBrowserController* mController = nullptr;
    bool mPlaylistsEnabled = true;

    int mFeaturedIconOffset = 40;
    int mFavoriteX = -1;

    // ---- the first row's mark ----
    void SetFirstRowHighlight(bool inOn);
    bool HasFirstRowHighlight() const { return mFirstRowHighlight; }
    juce::Colour GetFirstRowColour() const { return mFirstRowColour; }

private:
    void EmitCount();

    ColumnsToDisplay mDisplay;
    juce::Colour mFirstRowColour;
    bool mFirstRowHighlight = false;
    bool mHeartClick = false;
    bool mDragging = false;
    std::vector<int> mDragRows;
    DeclarativeUI::Signal<void()> mEscapePressed;
    DeclarativeUI::Signal<void(const std::string&)> mCountChanged;
    DeclarativeUI::Signal<void()> mCreateNewPlaylist;
    DeclarativeUI::Signal<void()> mStartDraggingPreset;
    DeclarativeUI::Signal<void(int)> mStartDraggingPresetList;
    DeclarativeUI::Signal<void()> mPresetDropped;
    DeclarativeUI::Signal<void()> mOpenRecommendation;
};

} // namespace Corvane::JuceCorvaneLib
