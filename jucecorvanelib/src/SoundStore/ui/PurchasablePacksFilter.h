#pragma once
// The grid of pack tiles ("purchasablepacksfilter"): a filter panel over one of the store's pack
// lists. Each tile is an item button that writes its pack's name; every tile also gets its own controls, cloned at its
// first layout from hidden children of the widget that the designer placed in its XML, named
// after the widget followed by
//   " Action Template"      (a button) -> "<tile> action": the pack's state ("Owned", "Installed",
//                           "Syncing..." for an installed pack whose files are gone); a click
//                           installs a pack that is not installed;
//   " Download Template"    (a button) -> "<tile> download": a toggle that asks for the pack's
//                           download, on and disabled while it is awaited, hidden once installed;
//   " Downloaded Template"  (any)      -> "<tile> downloaded": shown once the pack is installed;
//   " Status Bar Template"  (a circular status bar) -> "<tile> progress": shown while the pack
//                           downloads.
// A template missing or of another type gives no such control. The buttons take clicks only
// where they are drawn (a click beside a label is the tile's, which chooses the pack).
// The drawables of the widget's "graphics" element, placed as in one tile, go into every tile:
//   "Sound Bank Name", "Sound Bank Count" ("<n> presets"), "Sound Bank Baseline" (texts; a
//   chosen tile's in the panel's chosen text colour), "Sound Bank Icon" (a "drawable-image": the
//   pack's icon), "Sound Bank New Icon" (in "notification-color" while the pack is new),
//   "Sound Bank Play" (white while the pointer is over the tile).
// With a "Sound Bank Name" drawable the panel writes no name of its own; the count takes the
// baseline's colour when "preset-count-color-as-baseline" is on.
// The store controller pushes states, download states and progress by pack name. Slot
// "FilterBanks" (text) narrows the tiles to the packs whose name holds the text.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/SoundStore/StoreViews.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <map>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class CircularStatusBar;
class IPresetManager;
class SoundStoreController;

class PurchasablePacksFilter : public SmartFilledComponent,
                               public IPackTiles,
                               public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr int32_t kActionControl = 0;
    static constexpr int32_t kDownloadControl = 2;

    // A tile's action or download button: which tile it belongs to and what it does.
    class IndexedButton : public Button
    {
    public:
        IndexedButton(const std::string& inName, bool inIsToggle, size_t inTileIndex, int32_t inKind);
        size_t mTileIndex;
        int32_t mControlKind;
    };

    // Throws CException when the manager's browser controller is not the store's.
    static PurchasablePacksFilter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared, IPresetManager* inManager);
    PurchasablePacksFilter(const std::string& inName, SoundStoreController& inController);

    // Finds the templates among the children built from the XML and hides them.
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // IPackTiles.
    void SetPackTileState(const std::string& inPackName, int32_t inState) override;
    void SetPackProgress(const std::string& inPackName, float inProgress) override;
    void RefreshPackDownloadState(const std::string& inPackName) override;

    // What the tile's action button reads for a pack state.
    static std::string StateLabel(int32_t inState);
    // A control's bounds in its tile from its template's bounds at a display scale: edges
    // outwards to whole pixels.
    static juce::Rectangle<int> ScaledControlBounds(juce::Rectangle<float> inTemplate, float inScale);
    // The pack's icon: "<folder>/<product id>.png", else "<folder>/default.png", whichever
    // exists (without a folder the bare names); empty when neither does.
    static std::string GetPackIconPath(const std::string& inIconsFolder, int32_t inProductId);

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    // A tile the pointer entered or left: its "Sound Bank Play" lights up or goes out.
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    juce::Colour mNotificationColour{0x00000000u};
    bool mPresetCountColourAsBaseline = false;

protected:
    bool ShowsItemText(const std::string& inName) const override;
    void LayoutItem(size_t inShownIndex) override;
    void FillItem(DeclarativeUI::SmartComponent& inTile, const std::string& inName, bool inSelected) override;
    void OnItemButtonHover(DeclarativeUI::SmartComponent& ioTile, bool inEntered) override;

private:
    // The state a tile shows: an installed pack whose files are gone shows as syncing.
    int32_t ShownState(const std::string& inPackName) const;
    void ApplyTileState(DeclarativeUI::SmartComponent& inTile, int32_t inState);
    void UpdateTileDownloadState(DeclarativeUI::SmartComponent& inTile);
    // The tile's control of that suffix (" action", " download", ...), null when it has none.
    static DeclarativeUI::SmartComponent* FindControl(const DeclarativeUI::SmartComponent& inTile, const char* inSuffix);
    void SetPlayLit(DeclarativeUI::SmartComponent* inComponent, bool inLit);

    SoundStoreController& mController;
    Button* mActionTemplate = nullptr;
    Button* mDownloadTemplate = nullptr;
    DeclarativeUI::SmartComponent* mDownloadedTemplate = nullptr;
    CircularStatusBar* mStatusBarTemplate = nullptr;
    juce::Colour mBaselineColour{0x00FFFFFFu};
    DeclarativeUI::SmartComponent* mHoveredTile = nullptr;
    std::map<std::string, int32_t> mProductIds;
    // The value each progress bar shows (it reads it while it runs).
    std::map<const DeclarativeUI::SmartComponent*, double> mProgress;
};

} // namespace Corvane::JuceCorvaneLib
