#pragma once

// What the preset browser asks of the manager of a connected hardware controller. The preset
// manager hands it out (null while no hardware controller is handled). Message thread only.

#include "jucecorvanelib/src/PresetBrowser/BrowseNode.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class PresetData;

class IOutputHWManager
{
public:
    virtual ~IOutputHWManager() = default;

    virtual void ShowCurrentPreset(bool flag) = 0;
    virtual void ShowPreset(const PresetData& preset) = 0;
    virtual void ShowBrowseTexts(const BrowseDisplayTexts& texts) = 0;
    virtual void NotifyPartAction(int32_t part) = 0;
    virtual void NotifyPartsChanged() = 0;
    // Calls back the browser's SelectFirstPresetIfNone.
    virtual void NotifyBrowserOpened() = 0;
    virtual void SetLikedMode(bool liked) = 0;
    virtual void SetFilterBrowsing(bool browsing) = 0;
    // The connected controller is of the third generation.
    virtual bool IsTastra3() const = 0;
    virtual void NotifyFilterListsChanged() = 0;
    // Shown before a favourite preset's name ("F ").
    virtual std::string GetFavoriteMark() const = 0;

    // ---- what the playlists ask ----------------------------------------------------------------
    // The connected controller is the entry-level keyboard (its screen marks the loaded preset by
    // itself), or the small keyboard whose mark leads the text.
    virtual bool IsTastraEssentialMk3() const { return false; }
    virtual bool IsKibo3() const { return false; }
    // The controller's screen is in its playlist mode.
    virtual bool IsShowingPlaylist() { return false; }
    // A playlist preset on the screen: its display text (itemText) and its song's name
    // (contextText).
    virtual void ShowPlaylistPreset(const BrowseDisplayTexts& texts) {}
    // Brings the controller's browsing state and screen up to date with the preset browser (after a
    // playlist was chosen in the browser).
    virtual void UpdateBrowserState() {}
    // The hardware's browser starts from the first preset (nothing without a connected port).
    virtual void SelectFirstPreset() {}
};

} // namespace Corvane::JuceCorvaneLib
