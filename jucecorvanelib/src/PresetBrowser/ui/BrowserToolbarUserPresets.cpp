// The preset context menu's sections of the user's tags and playlists. They act on the presets
// selected in the browser's result list when it has more than one, else on the preset the menu was
// opened for; every action reads that target again when it is chosen.

#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetContextMenus.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/TagsController.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// This product's instrument id as the playlists' instrument key.
constexpr const char* kOwnInstrumentKey = "37";

// Turns a null controller into a std::runtime_error, so the caller gets a reference it can use
// without a test of its own.
PresetBrowserController& Required(PresetBrowserController* inController)
{
    if (inController == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *inController;
}
} // namespace

// Picks what a menu action works on. The browser's selection counts only if there is a view with a
// result list and more than one row is selected; with no browser, or with a single selected row,
// the answer is one path, that of inId. A single selected row that differs from inId is therefore
// ignored.
std::vector<std::string> BrowserToolbarPreset::GetTargetPresetPaths(PresetBrowserController* inController,
                                                                    const PresetDataId& inId)
{
    PresetBrowserController& controller = Required(inController);
    IPresetBrowserView* view = controller.GetBrowserView();
    IBrowserResultList* list = view != nullptr ? view->GetResultList() : nullptr;
    if (list != nullptr && list->HasMultipleSelection())
        return controller.GetSelectedPresetPaths();
    return {controller.GetPresetPath(inId, true)};
}

void BrowserToolbarPreset::BuildSettingsMenuTags(juce::PopupMenu& ioMenu, const PresetDataId& inId)
{
    if (inId.mPlaylistPreset != 0)
        return;   // a playlist's own copy carries no tags
    PresetBrowserController& controller = Controller();
    ioMenu.addSeparator();
    const std::set<std::string> carried = controller.GetModel().GetTagNamesOfPresets(GetTargetPresetPaths(&controller, inId));
    for (const MenuTag& tag : TagsOfPresetMenus(controller.GetModel(), carried))
    {
        // The tick also fixes what the item does: a ticked tag is removed from the targets, an
        // unticked one is added. It is captured by value, so the action matches what the user saw
        // in the menu, while the target paths are read again at the click.
        const bool ticked = carried.count(tag.name) != 0;
        ioMenu.addItem(MakeTagMenuItem(tag, ticked, Guarded([this, id = inId, name = tag.name, ticked] {
            PresetBrowserController& browser = Controller();
            const std::vector<std::string> paths = GetTargetPresetPaths(&browser, id);
            TagsController& tags = browser.GetTagsController();
            std::string failure;
            if (ticked ? !tags.RemovePresetsFromTag(paths, name, &failure) : !tags.AddPresetsToTag(paths, name, &failure))
                OpenMessagePopup("Error", failure, false);
        })));
    }
}

void BrowserToolbarPreset::BuildSettingsMenuPlaylists(juce::PopupMenu& ioMenu, const PresetDataId& inId)
{
    PresetBrowserController& controller = Controller();
    // Returns before the separator is added, so the menu gets no empty section when playlists are
    // off or the preset is a playlist's own copy.
    if (!mPlaylistsEnabled || inId.mPlaylistPreset != 0)
        return;
    const std::vector<std::string> names = controller.GetModel().GetPlaylistNames(kOwnInstrumentKey);
    ioMenu.addSeparator();
    const juce::PopupMenu playlists = MakeAddToPlaylistMenu(
        names,
        [this, id = inId, alive = std::weak_ptr<bool>(mAlive)](const std::string& inName) {
            // The menu's callback can run after the toolbar is gone, so this test has to come
            // before any use of this.
            if (alive.expired())
                return;
            PresetBrowserController& browser = Controller();
            // If the controller is null or of another type, the cast gives null and the choice
            // does nothing, without a message. A failed AddPresets does show its text.
            if (auto* model = dynamic_cast<PlaylistController*>(browser.GetPlaylistController()))
                if (std::string failure; !model->AddPresets(GetTargetPresetPaths(&browser, id), inName, &failure))
                    OpenMessagePopup("Error", failure, false);
        },
        Guarded([this] { mCreateNewPlaylist(); }));
    ioMenu.addSubMenu("Add To Playlist", playlists);
}

} // namespace Corvane::JuceCorvaneLib
