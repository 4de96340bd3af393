#pragma once
// The preset toolbar, element "browser_toolbar_preset". Its children, found by name: the preset
// button "Toolbar_Preset_Preset" (the shown preset's name, "*" while it is modified; a press opens
// the preset list), "Toolbar_Preset_Previous" and "Toolbar_Preset_Next" (step through the
// browser's current result, wrapping at its ends; in a playlist its entries, without wrapping),
// "Toolbar_Preset_Favorite" (the liked state of the loaded preset, kept in the database and the
// file) and "Toolbar_Settings_Button" (the settings menu); a main toolbar without one of these
// five fails the view's build. A step shows the neighbour's name at once and loads it once no
// further step came for "preset-load-delay" ms (10 by default), so that a run of presses loads
// only the last one.
// The slot "Save" saves the current preset under its identity, or through the view's save dialog
// ("PresetSavePopup", required) when that identity cannot be written as it is (a factory preset,
// no name or bank); "SaveAs" always asks the dialog. A save that fails says so in the view's
// "MessagePopup" and leaves the earlier file and rows as they were.
// The settings menu and the preset context menu are built from the virtual builders below, afresh
// at each opening; the tag and playlist sections of the context menu: BrowserToolbarUserPresets.cpp.
// Export and import of presets and banks: see BrowserToolbarExchange.cpp.
// The information's background (the view's shared component "preset info viewer image
// background", optional) shows the preset's type picture: "images/norl8_images/bmp/<size>/
// preset_bg/<type>/<n>/PRESET-INFO.png" of the resource folders, n chosen from the type's variant
// folders by the preset's name (the same preset always the same), "Default/PRESET-INFO.png" for a
// type without.
// Control with 1 to 9 goes to the browser's result list (its tags); the arrows step.
// Menus and file choosers open asynchronously (a plug-in has no modal loop); their answers come
// on the message thread while the toolbar lives.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ui/IPresetSavePopup.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetPopupMenu;

class ATopLevelComponent;
class Button;
class PresetBrowserController;
namespace SoundDesignManager
{
class SoundDesignerWindow;
}
class UIBuilder;
struct PresetSaveRequest;

class BrowserToolbarPreset : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public IPresetManager::IListener,
                             public SavePopupListener,
                             public PopupsHelper,
                             public IPresetToolbar,
                             private juce::Timer
{
public:
    static constexpr const char* kSavePopupName = "PresetSavePopup";
    static constexpr const char* kPresetButtonName = "Toolbar_Preset_Preset";
    static constexpr const char* kSettingsButtonName = "Toolbar_Settings_Button";
    static constexpr const char* kPreviousButtonName = "Toolbar_Preset_Previous";
    static constexpr const char* kNextButtonName = "Toolbar_Preset_Next";
    static constexpr const char* kFavoriteButtonName = "Toolbar_Preset_Favorite";
    static constexpr const char* kLibraryButtonName = "Toolbar_Preset_Lib";
    static constexpr const char* kBannerName = "Toolbar_banner";
    static constexpr const char* kPopupContainerName = "PresetToolbarPopup Container";
    static constexpr const char* kBackgroundName = "preset info viewer image background";
    // Host codes of the host detection that change the settings menu.
    static constexpr int32_t kHostGivingZoomKeys = 1;
    static constexpr int32_t kHostWithOwnOpeningPreset = 7;

    // The element's creator: hands "extension" and "backup-extension" to the browser controller,
    // reads the attributes. Throws std::runtime_error without a browser controller, CException for
    // an attribute of the wrong kind.
    static BrowserToolbarPreset* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared, UIBuilder& ioBuilder);

    // The first step of every toolbar element's creator: the element's "extension" and
    // "backup-extension" to the builder's browser controller. Throws std::runtime_error without one.
    static IPresetManager& PrepareController(const rapidxml::xml_node<char>* inNode, SShared& ioShared,
                                             UIBuilder& ioBuilder);
    // The element's other attributes, the build's slot, standalone flag and host; CException for
    // an attribute of the wrong kind.
    void ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);

    // Throws std::runtime_error without a browser controller.
    BrowserToolbarPreset(const std::string& inName, IPresetManager& ioManager, UIBuilder* inBuilder);
    ~BrowserToolbarPreset() override;

    // CException when one of the five buttons is missing.
    void UpdateAfterChildrenLoading() override;
    // CException when the view has no save dialog.
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    // ---- saving ----
    // inDialog: through the dialog whatever the identity.
    // False when a save in place failed.
    bool SavePreset(bool inDialog, int32_t inPart);
    void OnSaveConfirmed(const PresetDataId& inId) override;
    bool SaveConfirmed(const PresetDataId& inId);
    int32_t GetSavePart() const { return mSavePart; }
    void EmitSaveRequest() { mSaveSignal(1); }

    // ---- stepping (BrowserToolbarStepping.cpp) ----
    void StepToNextPreset() { Step(+1); }
    void StepToPreviousPreset() { Step(-1); }
    // The preset list; a view's "PresetToolbarPopup Container" opens instead.
    virtual void OpenPresetList();
    // The preset list's menu on the selected preset, with the element's "popup-*" options.
    std::shared_ptr<PresetPopupMenu> MakePresetMenu();
    // After filters were cleared for a preset picked past the menu's "All" section: the type
    // filter on its type and, with "popup-show-subtype" or for the "popup-show-subtype-for-types",
    // the sub-type filter on its sub-type (the list is not queried again here).
    void FilterByPickedType(const PresetDataId& inPicked);
    bool HasPendingLoad() const { return isTimerRunning(); }
    const std::string& GetPendingPresetPath() const { return mPendingPresetPath; }
    void SetPresetLoadDelay(int inMilliseconds) { mPresetLoadDelay = inMilliseconds; }
    bool keyPressed(const juce::KeyPress& inKey) override;

    // ---- menus (BrowserToolbarMenus.cpp) ----
    void ShowSettingsMenu();
    void ShowPresetContextMenu();
    // Each appends its entries; the settings menu calls them in this order.
    virtual bool BuildSettingsMenuNewPreset(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuSave(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuDeletePreset(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuSaveAsOpeningPreset(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuImportExport(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuResolution(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuSkins(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuMIDI(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuTutos(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuHelp(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuAbout(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuModes(juce::PopupMenu& ioMenu);
    virtual void BuildSettingsMenuCustom(juce::PopupMenu& /*ioMenu*/) {}
    virtual void BuildSettingsMenuRecommendation(juce::PopupMenu& ioMenu);
    // ---- the context menu's tag and playlist sections (BrowserToolbarUserPresets.cpp) ----
    // One entry per tag (ticked when a target preset carries it; choosing it takes it from all of
    // them, else gives it to all), then "Add To Playlist" with the playlists and "+ New Playlist".
    // Neither for a preset of a playlist; no playlists without "IS_USING_PLAYLISTS" at 1.
    virtual void BuildSettingsMenuTags(juce::PopupMenu& ioMenu, const PresetDataId& inId);
    virtual void BuildSettingsMenuPlaylists(juce::PopupMenu& ioMenu, const PresetDataId& inId);
    // The presets the sections act on: the rows selected in the browser's result list when it has
    // more than one, else the preset of inId.
    static std::vector<std::string> GetTargetPresetPaths(PresetBrowserController* inController, const PresetDataId& inId);
    virtual void BeforeNewPreset() {}
    // The menu showing, null while none is.
    bool IsSettingsMenuShowing() const { return mSettingsMenuShowing; }

    // ---- the sound-design window (BrowserToolbarSoundDesign.cpp) ----
    // A new window replaces an open one; nothing without a main display.
    void OpenSoundDesignWindow();
    SoundDesignManager::SoundDesignerWindow* GetSoundDesignWindow() const { return mSoundDesignWindow.get(); }
    virtual std::unique_ptr<SoundDesignManager::SoundDesignerWindow> CreateSoundDesignerWindow(float inWidth,
                                                                                               float inHeight);

    // ---- export and import (BrowserToolbarExchange.cpp) ----
    void onExportPreset();
    void onExportPack(const std::string& inBank);
    // Lets the user pick files and imports each; inPatterns: the controller's preset patterns.
    void Import(const std::string& inPatterns);
    // One file; false, with its message shown, when it failed.
    bool ImportFile(const std::string& inPath);
    virtual void ImportBackupFile(const std::string& /*inPath*/) {}
    static std::string GetExportTimeStamp();
    // The proposed file names (without folder and extension).
    std::string ProposedPresetFileName() const;
    std::string ProposedBankFileName(const std::string& inBank) const;
    const juce::File& GetLastExportFolder() const { return mLastExportFolder; }
    void SetLastExportFolder(const juce::File& inFolder) { mLastExportFolder = inFolder; }

    // ---- display ----
    // The banner ("Toolbar_banner", optional) shows the product's name.
    void UpdateBanner();
    // The library button ("Toolbar_Preset_Lib", optional) takes the keyboard focus ("FocusToolbar").
    void FocusLibraryButton();
    // The view's preset list container closed (when there is one).
    void ClosePopupContainer();
    // The browser shows that bank's presets alone, while a bank filter is chosen at all.
    void SelectBankInBrowser(const std::string& inBank, bool inShowBanks);
    void UpdateFavoriteButton();
    // The information's background picture of that preset (nothing without a background component).
    void ShowPresetBackground(const PresetDataId& inId);
    // The picture's path as the background is given it ("__SIZE__" unresolved).
    std::string GetPresetBackgroundPath(const PresetDataId& inId) const;
    // The name with the mark as it fits the width in the font: whole, else its beginning, "..."
    // and the mark; "..." and the mark when nothing more fits.
    static std::string FitName(const std::string& inName, const std::string& inMark, const juce::Font& inFont,
                               float inWidth);
    bool IsStandalone() const { return mStandalone; }
    int32_t GetHostCode() const { return mHostCode; }
    void EmitCurrentPresetName();
    bool IsCurrentPresetFromPlaylist() const;
    Button* GetPresetButton() const { return mPresetButton; }

    // IPresetManager::IListener
    void OnCurrentPresetChanged() override;
    void OnPresetLoadFinished() override { mPresetLoadedAllDone(); }
    void OnPresetSelected(const PresetDataId& inId, int32_t inSlot, int32_t inChild) override;

    // ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // IPresetToolbar
    IBrowseComponent* GetBrowserButton() override { return nullptr; }
    void SetLikeState(bool inLiked) override;
    bool RequestSave(bool inDialog, int32_t inPart) override { return SavePreset(inDialog, inPart); }
    void RefreshAfterPresetLoaded() override { UpdateFavoriteButton(); }
    void RefreshPresetDisplay() override {}
    // The controller's current row shown on the preset button (and announced), loaded after the
    // delay. std::runtime_error without a browser controller.
    void TakeSelectedPreset() override;
    bool IsMenuShowing(int32_t inMenu) const override;
    // 0: the steps' buttons let go and "StartLoadPreset"; 1 and 2 (while the toolbar shows) the
    // reason in the message popup.
    void ShowLoadResult(int32_t inCode) override;

protected:
    PresetBrowserController& Controller() const;
    // The action, skipped once the toolbar went (a menu's or a popup's answer may come later).
    template <class Action>
    std::function<void()> Guarded(Action inAction) const
    {
        return [alive = std::weak_ptr<bool>(mAlive), inAction]() mutable {
            if (!alive.expired())
                inAction();
        };
    }
    // The view's message popup as a please-wait panel (no button); nothing without one.
    void ShowPleaseWait(int32_t inType, const std::string& inTitle, const std::string& inMessage);
    // The message popup as an error (or, with inError false, an information) with an "Ok" button;
    // inDetails go into its details box when it has one.
    void ShowResult(bool inError, const std::string& inTitle, const std::string& inMessage,
                    const std::string& inDetails = {}, bool inEmitImportSuccessful = false);
    void ClosePopup();

    IPresetManager& mPresetManager;
    UIBuilder* mBuilder = nullptr;
    Button* mPresetButton = nullptr;
    Button* mSettingsButton = nullptr;
    Button* mNextButton = nullptr;
    Button* mPreviousButton = nullptr;
    Button* mFavoriteButton = nullptr;
    Button* mLibraryButton = nullptr;
    DeclarativeUI::SmartComponent* mBanner = nullptr;
    IPresetSavePopup* mSavePopup = nullptr;
    ATopLevelComponent* mPopupContainer = nullptr;
    std::string mPendingPresetPath;
    int32_t mSavePart = 0;
    int mPresetLoadDelay = 10;
    // 0: the whole preset; n: part n of a multi preset.
    uint32_t mSlot = 0;
    bool mInlineDelete = false;
    // The preset list's options ("popup-show-subtype", "popup-shown-characs",
    // "popup-preserve-type-order", "popup-show-subtype-for-types").
    bool mPopupShowSubtypes = false;
    std::string mPopupShownCharacteristics;
    bool mPopupPreserveTypeOrder = true;
    std::vector<std::string> mPopupSubtypeTypes;
    bool mEnableSave = true;
    bool mUpdateFiltersAfterImport = true;
    bool mAudioSettingsEnabled = false;
    bool mPlaylistsEnabled = true;
    bool mSettingsMenuShowing = false;
    bool mContextMenuShowing = false;
    // The view runs in the standalone application; the host's code (the build context's): they
    // add the keys to the zoom entries and hide "Save as Opening Preset".
    bool mStandalone = false;
    int32_t mHostCode = 0;
    // A step announced the name it shows: the load's own name change raises no second event.
    bool mNameAnnounced = false;
    DeclarativeUI::SmartComponent* mBackgroundComponent = nullptr;
    std::string mImagesFolder;
    std::string mBackgroundFolder;
    // Preset type folder -> its number of variant folders.
    std::unordered_map<std::string, int> mBackgroundVariants;
    juce::File mLastExportFolder = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    std::unique_ptr<juce::FileChooser> mChooser;
    std::unique_ptr<SoundDesignManager::SoundDesignerWindow> mSoundDesignWindow;
    // Answers of a menu or chooser that come after the toolbar went are dropped.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);

private:
    void Step(int32_t inDirection);
    void timerCallback() override;
    // How a shown name reaches a screen reader: its title changes (Changed); a loaded preset's,
    // not again after a step told it (Loaded); a step's, told at once (Stepped).
    enum class NameNews
    {
        Changed,
        Loaded,
        Stepped
    };
    void ShowName(const std::string& inName, bool inModified, NameNews inNews);
    void ReadBackgroundVariants();
    // Shows the menu at the button (toggled on while it shows), the mouse without one.
    void ShowMenu(juce::PopupMenu inMenu, Button* inAnchor, bool& ioShowing);
    void ExportTo(const juce::File& inTarget, std::vector<PresetData> inPresets, const std::string& inFallback);
    // The save chooser at the last export folder; inChosen runs with the file chosen.
    void ChooseExportFile(const std::string& inTitle, const std::string& inProposedName,
                          std::function<void(const juce::File&)> inChosen);

    DeclarativeUI::Signal<void()> mSaveDone;
    DeclarativeUI::Signal<void(int)> mSaveSignal;
    DeclarativeUI::Signal<void()> mZoomIn;
    DeclarativeUI::Signal<void()> mZoomOut;
    DeclarativeUI::Signal<void()> mOpenAudioSettings;
    DeclarativeUI::Signal<void()> mOpenAbout;
    DeclarativeUI::Signal<void()> mTutoClicked;
    DeclarativeUI::Signal<void()> mDeletePreset;
    DeclarativeUI::Signal<void()> mDeletePlaylistPreset;
    DeclarativeUI::Signal<void()> mCreateNewPlaylist;
    DeclarativeUI::Signal<void()> mImportSuccessful;
    DeclarativeUI::Signal<void()> mDiscoverSimilarPresets;
    DeclarativeUI::Signal<void()> mPresetSelectedInToolbar;
    DeclarativeUI::Signal<void(const std::string&)> mChangeCurrentPresetName;
    DeclarativeUI::Signal<void(int)> mIsPlaylistPreset;
    DeclarativeUI::Signal<void(int)> mIsStandaloneSignal;
    DeclarativeUI::Signal<void(int)> mCustomItemClicked;
    DeclarativeUI::Signal<void()> mLoadAnyPreset;
    DeclarativeUI::Signal<void()> mLoadPreset;
    DeclarativeUI::Signal<void()> mLoadPresetMulti;
    DeclarativeUI::Signal<void(const std::string&)> mChangeCurrentPresetMultiName;
    DeclarativeUI::Signal<void()> mStartLoadPresetMulti;
    DeclarativeUI::Signal<void()> mStopLoadPresetMulti;
    DeclarativeUI::Signal<void()> mStartLoadPreset;
    DeclarativeUI::Signal<void()> mStopLoadPreset;
    DeclarativeUI::Signal<void()> mPresetLoadedAllDone;
};

} // namespace Corvane::JuceCorvaneLib
