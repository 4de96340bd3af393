#pragma once
// What the store controller asks of the store's widgets: the store panel, the pack page and the
// pack tiles implement these. Keeping them apart lets the controller live without the toolkit.
// Message thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// One preset of the pack page's preset list.
struct StoreResultListRow
{
    std::string name;
    std::string pack;
    std::string type;
    std::string soundDesigner;
    std::string instrument;
    std::string filePath;
    int32_t presetKey = 0;
};

class IStorePanel
{
public:
    virtual ~IStorePanel() = default;
    virtual void EmitStoreInitializing(int value) = 0;
    virtual void EmitShowCollection(int value) = 0;
    virtual void EmitCollectionTitle(const std::string& title) = 0;
    virtual void EmitOpenStore() = 0;
    virtual void EmitPackDownloading(int value) = 0;
    virtual void SetNoResults(bool show, const std::string& searchText) = 0;
    virtual void UpdateNewPackBadges() = 0;
    virtual void PreparePackPage() = 0;
    virtual void SelectFirstPreset() = 0;
    virtual void ShowPresetComment(int row) = 0;
    // Every ancestor visible and the window on the desktop.
    virtual bool IsShowingOnScreen() const = 0;
    // One of the home, browse and library pages is visible (the pack page is not in front).
    virtual bool IsStorePageVisible() const = 0;
    // The pack page's preset list: its rows are replaced, then it lays itself out again.
    virtual void SetPresetRows(std::vector<StoreResultListRow> rows) = 0;
    virtual bool HasPresetList() const = 0;
    virtual const std::vector<StoreResultListRow>& GetPresetRows() const = 0;
    // The list's current row: the highlighted one, else the first selected one, else -1.
    virtual int GetCurrentPresetRow() const = 0;
    virtual void SelectPresetRow(int row) = 0;
    // Empties the search bar without notification and tells the GUI it is empty.
    virtual void ClearSearchBar() = 0;
};

class IPackPage
{
public:
    virtual ~IPackPage() = default;
    virtual void UpdateActionButton(int32_t state) = 0;
    virtual void UpdateSoundCount(int32_t phase) = 0;
    // fraction 0 resets the status bar.
    virtual void ShowDownloadProgress(float fraction) = 0;
};

class IPackTiles
{
public:
    virtual ~IPackTiles() = default;
    virtual void SetPackTileState(const std::string& packName, int32_t state) = 0;
    virtual void SetPackProgress(const std::string& packName, float progress) = 0;
    virtual void RefreshPackDownloadState(const std::string& packName) = 0;
};

} // namespace Corvane::JuceCorvaneLib
