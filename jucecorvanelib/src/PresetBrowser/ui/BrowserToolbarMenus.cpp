// The preset toolbar's settings menu and preset context menu, built afresh at each opening from
// the builders; every action owns copies of what it needs and does nothing once the toolbar went.

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ProductInfoUrl.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/UIBuilder/ModeMarker.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr uint32_t kOwnProductInfo = 37;
}

// Shows the menu below the anchor, at least as wide as it, or at the mouse when inAnchor is null.
// ioShowing must be a member of this toolbar: the callback writes to it long after this call has
// returned, and the "alive" test vouches only for the toolbar's own data.
void BrowserToolbarPreset::ShowMenu(juce::PopupMenu inMenu, Button* inAnchor, bool& ioShowing)
{
    juce::PopupMenu::Options options;
    if (inAnchor != nullptr)
    {
        options = options.withTargetComponent(inAnchor).withMinimumWidth(inAnchor->getWidth());
        // The button looks pressed for as long as the menu is open; the callback releases it.
        inAnchor->SetToggleState(true);
    }
    else
        options = options.withMousePosition();
    ioShowing = true;
    // JUCE calls this on every dismissal, also when nothing was chosen, so the flag and the button
    // are reset either way. The item id is ignored because each item carries its own action.
    inMenu.showMenuAsync(options, [this, inAnchor, &ioShowing, alive = std::weak_ptr<bool>(mAlive)](int) {
        if (alive.expired())
            return;
        ioShowing = false;
        if (inAnchor != nullptr)
            inAnchor->SetToggleState(false);
    });
}

void BrowserToolbarPreset::ShowSettingsMenu()
{
    juce::PopupMenu menu;
    // The separator depends on the result, so the menu does not begin with a line when there is no
    // default preset.
    if (BuildSettingsMenuNewPreset(menu))
        menu.addSeparator();
    // One flag governs saving, the opening preset, and import and export together, with the
    // separator that closes the group.
    if (mEnableSave)
    {
        BuildSettingsMenuSave(menu);
        BuildSettingsMenuSaveAsOpeningPreset(menu);
        BuildSettingsMenuImportExport(menu);
        menu.addSeparator();
    }
    BuildSettingsMenuResolution(menu);
    BuildSettingsMenuSkins(menu);
    BuildSettingsMenuMIDI(menu);
    menu.addSeparator();
    BuildSettingsMenuTutos(menu);
    BuildSettingsMenuHelp(menu);
    BuildSettingsMenuAbout(menu);
    menu.addSeparator();
    BuildSettingsMenuModes(menu);
    BuildSettingsMenuCustom(menu);
    ShowMenu(std::move(menu), mSettingsButton, mSettingsMenuShowing);
}

void BrowserToolbarPreset::ShowPresetContextMenu()
{
    // A copy, so the tag and playlist sections keep speaking of this preset even if another
    // becomes current while the menu is open.
    const PresetDataId id = mPresetManager.GetCurrentPreset().mId;
    juce::PopupMenu menu;
    BuildSettingsMenuSave(menu);
    BuildSettingsMenuDeletePreset(menu);
    // The sections of the user's tags and playlists, for the preset of the moment of opening.
    BuildSettingsMenuTags(menu, id);
    BuildSettingsMenuPlaylists(menu, id);
    ShowMenu(std::move(menu), nullptr, mContextMenuShowing);
}

// Adds the item only if the default preset is there, and returns whether it did so that the caller
// can place its separator.
bool BrowserToolbarPreset::BuildSettingsMenuNewPreset(juce::PopupMenu& ioMenu)
{
    const std::string path = Controller().GetBrowserDefaultPresetPath();
    std::error_code error;
    // The error_code form does not throw: an unreadable path counts as missing. symlink_status
    // looks at the link itself, not at what it points to.
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return false;
    ioMenu.addItem("New Preset", [this, path, alive = std::weak_ptr<bool>(mAlive)] {
        if (alive.expired())
            return;
        // The order counts: BeforeNewPreset runs while the old preset is still current, and the
        // favourite mark is cleared only after the load has been asked for.
        BeforeNewPreset();
        Controller().LoadPresetFromPath(0, 0, path, 3);
        Controller().SetCurrentPresetFavorite(false);
    });
    return true;
}

// Both entries are always present and only greyed out when they cannot be used, whereas "Delete
// Preset" is left out altogether. The first one raises a save request; the second goes to
// SavePreset directly.
void BrowserToolbarPreset::BuildSettingsMenuSave(juce::PopupMenu& ioMenu)
{
    PresetBrowserController& controller = Controller();
    ioMenu.addItem(mPresetManager.IsSoundDesignMode() ? "Save (SD)" : "Save Preset", controller.CanSaveCurrentPreset(),
                   false, Guarded([this] { EmitSaveRequest(); }));
    ioMenu.addItem("Save Preset As...", controller.HasSingleSelection(), false, Guarded([this] { SavePreset(true, 0); }));
}

void BrowserToolbarPreset::BuildSettingsMenuDeletePreset(juce::PopupMenu& ioMenu)
{
    const PresetDataId id = mPresetManager.GetCurrentPreset().mId;
    if (!Controller().CanDeleteCurrentPreset())
        return;
    // A preset shown from a playlist has a non-zero mPlaylistPreset and gets the playlist's own
    // delete signal. The choice is fixed when the menu is built, not at the click.
    const bool fromPlaylist = id.mPlaylistPreset != 0;
    ioMenu.addItem("Delete Preset", Guarded([this, fromPlaylist] { fromPlaylist ? mDeletePlaylistPreset() : mDeletePreset(); }));
}

// Choosing the item writes nothing yet: it sets up the message popup as a question, and only the
// "Overwrite" button replaces the opening preset. Without a popup the item does nothing.
void BrowserToolbarPreset::BuildSettingsMenuSaveAsOpeningPreset(juce::PopupMenu& ioMenu)
{
    // The standalone application and the host that keeps its own opening state have no use for it.
    if (mStandalone || mHostCode == kHostWithOwnOpeningPreset)
        return;
    ioMenu.addItem("Save as Opening Preset", Controller().HasSingleSelection(), false, Guarded([this] {
        if (mMessagePopup == nullptr)
            return;
        // The popup is a member used for other messages too, so type, title, text and both buttons
        // are set again before each opening.
        mMessagePopup->SetType(0);
        mMessagePopup->SetTitle("Default Preset");
        const std::string question = "Are you sure you want to change the opening preset?";
        mMessagePopup->SetMessage(question);
        mMessagePopup->FitToMessage(question);
        mMessagePopup->SetButton(
            0, "Overwrite",
            [this] {
                // Read when "Overwrite" is pressed, so changes made to the sound while the
                // question was open are included.
                const PresetData preset = mPresetManager.GetCurrentPresetData();
                const std::string path = GetDefaultPresetPath("");
                // A failed write is reported in the log only; the button answers true in both
                // cases.
                if (!WritePresetFile(path, preset))
                    CLOG("preset", CLog::kError, "[BrowserToolbarPreset] the opening preset was not written: ", path);
                return true;
            },
            true, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
        mMessagePopup->Open();
    }));
}

void BrowserToolbarPreset::BuildSettingsMenuImportExport(juce::PopupMenu& ioMenu)
{
    PresetBrowserController& controller = Controller();
    // The wildcard is asked for at the click, not when the menu is built; Import puts the playlist
    // pattern before it and "*" after it.
    ioMenu.addItem("Import...", Guarded([this] { Import(Controller().GetFileWildcard()); }));
    juce::PopupMenu exportMenu;
    exportMenu.addItem("Export Preset...", Guarded([this] { onExportPreset(); }));
    juce::PopupMenu banks;
    // The user's banks; in sound-design mode the factory's too.
    const std::vector<std::string> names =
        mPresetManager.IsSoundDesignMode()
            ? controller.GetInstrumentBankNames(2, 2, PresetBrowserController::kOwnInstrumentId)
            : controller.GetBankNames(1);
    // Each entry owns a copy of its bank name, because the list of names is gone by the time the
    // user clicks.
    for (const std::string& bank : names)
        banks.addItem(bank, [this, bank, alive = std::weak_ptr<bool>(mAlive)] {
            if (!alive.expired())
                onExportPack(bank);
        });
    // An empty sub-menu shows disabled.
    exportMenu.addSubMenu("Export Bank", banks, true);
    ioMenu.addSubMenu("Export", exportMenu, true);
}

// Two zoom steps, then the builder's resolutions by name with the current one ticked. Without a
// builder only the two steps remain, and they do no more than raise their signals.
void BrowserToolbarPreset::BuildSettingsMenuResolution(juce::PopupMenu& ioMenu)
{
    juce::PopupMenu sizes;
    // The keys are named where the editor takes them itself: in the standalone application and
    // in the one host that gives a plug-in those keys.
    const bool keys = mStandalone || mHostCode == kHostGivingZoomKeys;
    // The signals tell whoever the view connects; the builder changes the size itself.
    sizes.addItem(keys ? "Zoom Out (Cmd -)" : "Zoom Out", Guarded([this] {
        // The signal goes out before the size changes, so a listener is called while the old
        // resolution is still set.
        mZoomOut();
        if (mBuilder != nullptr)
            mBuilder->SelectPreviousResolution();
    }));
    sizes.addItem(keys ? "Zoom In (Cmd +)" : "Zoom In", Guarded([this] {
        mZoomIn();
        if (mBuilder != nullptr)
            mBuilder->SelectNextResolution();
    }));
    if (mBuilder != nullptr)
        for (const UIBuilder::Resolution& resolution : mBuilder->GetResolutions())
        {
            // Copied because the action runs later and must not depend on a reference into the
            // builder's list.
            const std::string name = resolution.mName;
            sizes.addItem(name, true, name == mBuilder->GetCurrentResolution(),
                          [this, name, alive = std::weak_ptr<bool>(mAlive)] {
                              if (!alive.expired())
                                  mBuilder->SetResolution(name);
                          });
        }
    ioMenu.addSubMenu("Resize Window", sizes, true);
}

// With fewer than two skins there is nothing to choose, so the whole submenu is left out rather
// than greyed.
void BrowserToolbarPreset::BuildSettingsMenuSkins(juce::PopupMenu& ioMenu)
{
    if (mBuilder == nullptr || mBuilder->GetSkins().size() < 2)
        return;
    juce::PopupMenu skins;
    for (const UIBuilder::Skin& skin : mBuilder->GetSkins())
    {
        // A skin has two names: mName identifies it for the tick and for SetSkin, mDisplayName is
        // only what the user reads.
        const std::string name = skin.mName;
        skins.addItem(skin.mDisplayName, true, name == mBuilder->GetCurrentSkin(),
                      [this, name, alive = std::weak_ptr<bool>(mAlive)] {
                          if (!alive.expired())
                              mBuilder->SetSkin(name, true);
                      });
    }
    ioMenu.addSubMenu("Theme", skins, true);
}

// Left out, not greyed, where audio settings are disabled. The item only raises a signal; opening
// the settings is up to whoever is connected.
void BrowserToolbarPreset::BuildSettingsMenuMIDI(juce::PopupMenu& ioMenu)
{
    if (mAudioSettingsEnabled)
        ioMenu.addItem("Audio Midi Settings", Guarded([this] { mOpenAudioSettings(); }));
}

void BrowserToolbarPreset::BuildSettingsMenuTutos(juce::PopupMenu& ioMenu)
{
    ioMenu.addItem("Tutorials", Guarded([this] { mTutoClicked(); }));
}

void BrowserToolbarPreset::BuildSettingsMenuHelp(juce::PopupMenu& ioMenu)
{
    juce::PopupMenu help;
    // Each pair holds the text shown and the key its address is looked up by. The key is copied
    // into a string of the action's own, which also avoids capturing a structured binding,
    // something C++17 does not allow.
    for (const auto& [text, key] : {std::pair{"User Manual", "ResourcesUrl"}, std::pair{"FAQ", "FAQUrl"}})
        help.addItem(text, [this, key = std::string(key), alive = std::weak_ptr<bool>(mAlive)] {
            if (alive.expired())
                return;
            // The address is looked up at the click. An exception is logged here so that it does
            // not escape into JUCE's message loop, and a missing address simply opens nothing.
            try
            {
                if (const auto url = GetProductInfoUrl(mPresetManager, kOwnProductInfo, key))
                    juce::URL(ToJuceString(*url)).launchInDefaultBrowser();
            }
            catch (const std::exception& error)
            {
                CLOG("gui", CLog::kError, "[BrowserToolbarPreset] ", key, ": ", error.what());
            }
        });
    ioMenu.addSubMenu("Help", help, true);
}

void BrowserToolbarPreset::BuildSettingsMenuAbout(juce::PopupMenu& ioMenu)
{
    ioMenu.addItem("About", Guarded([this] { mOpenAbout(); }));
}

// The special-purpose entries. The first two depend on the preset manager's modes, the others on a
// marker file and a builder, so an ordinary installation sees none of them.
void BrowserToolbarPreset::BuildSettingsMenuModes(juce::PopupMenu& ioMenu)
{
    if (mPresetManager.IsSoundDesignModeAvailable())
    {
        // The settings menu has just added a separator of its own; JUCE ignores a second one in a
        // row, so only one line shows.
        ioMenu.addSeparator();
        // The tick shows the mode at opening, while the click reads the mode again and flips it.
        ioMenu.addItem("Sound Designer Mode ", true, mPresetManager.IsSoundDesignMode(),
                       Guarded([this] { mPresetManager.SetSoundDesignMode(!mPresetManager.IsSoundDesignMode()); }));
    }
    // Validator mode is enough for this window, even where the sound-design switch above is not
    // offered.
    if (mPresetManager.IsSoundDesignMode() || mPresetManager.IsValidatorMode())
        ioMenu.addItem("Open Sound Design Window ", Guarded([this] { OpenSoundDesignWindow(); }));
    // The tutorial authors' editor, over this view (its builder keeps the one window).
    if (mBuilder != nullptr && HasModeMarkerFile("tutoeditor"))
        ioMenu.addItem("Open Tuto Editor Window ", Guarded([this] { mBuilder->OpenTutoEditorWindow(); }));
    if (mBuilder != nullptr && HasModeMarkerFile("nks2"))
        ioMenu.addItem("NKS2 Viewer ", Guarded([this] { mPresetManager.ExportNKSPages(); }));
    if (mBuilder != nullptr && HasModeMarkerFile("debug"))
        ioMenu.addItem("Open Debug Window ", Guarded([this] { mBuilder->OpenDebugWindow(false); }));
}

// Only raises the signal; the search for similar presets is left to whoever is connected.
void BrowserToolbarPreset::BuildSettingsMenuRecommendation(juce::PopupMenu& ioMenu)
{
    ioMenu.addItem("Discover Similar Presets", Guarded([this] { mDiscoverSimilarPresets(); }));
}

} // namespace Corvane::JuceCorvaneLib
