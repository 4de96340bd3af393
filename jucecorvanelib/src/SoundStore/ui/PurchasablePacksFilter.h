#pragma once
// The grid of pack tiles ("purchasablepacksfilter"): a filter panel over one of the store's pack
// lists whose tiles also show each pack's state ("Owned", "Installed", "Syncing..." for an
// installed pack whose files are gone), its preset count, a download control and, while the pack
// downloads, a progress bar. The store controller pushes states and progress by pack name; a click
// on a tile's download control asks it to install the pack (downloading it first when needed).
// Slot "FilterBanks" (text) narrows the tiles to the packs whose name holds the text.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/SoundStore/StoreViews.h"

#include <map>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class SoundStoreController;

class PurchasablePacksFilter : public SmartFilledComponent, public IPackTiles
{
public:
    // Throws CException when the manager's browser controller is not the store's.
    static PurchasablePacksFilter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared, IPresetManager* inManager);
    PurchasablePacksFilter(const std::string& inName, SoundStoreController& inController);

    void mouseDown(const juce::MouseEvent& inEvent) override;

    // IPackTiles.
    void SetPackTileState(const std::string& inPackName, int32_t inState) override;
    void SetPackProgress(const std::string& inPackName, float inProgress) override;
    void RefreshPackDownloadState(const std::string& inPackName) override;

    // The download control of a tile (its right end).
    juce::Rectangle<int> GetDownloadBounds(int inShownIndex) const;
    // What the tile's action label reads for a pack state.
    static std::string StateLabel(int32_t inState);

protected:
    void PaintItemExtra(juce::Graphics& g, juce::Rectangle<int> inBounds, juce::Colour inText) override;

private:
    // The state a tile shows: an installed pack whose files are gone shows as syncing.
    int32_t ShownState(const std::string& inPackName) const;

    SoundStoreController& mController;
    std::map<std::string, float> mProgress;
};

} // namespace Corvane::JuceCorvaneLib
