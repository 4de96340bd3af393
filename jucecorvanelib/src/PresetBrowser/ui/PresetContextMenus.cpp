/*
 * Builds the shared menu pieces from tags, playlist names and menu records, and sets up the
 * question asked before presets are deleted. The menu functions only assemble: the work sits in
 * callbacks that run later, when the user chooses an item. The delete question likewise acts in
 * its Ok button, through the controller.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/PresetContextMenus.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/ui/TagIcon.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<MenuTag> TagsOfPresetMenus(PresetBrowserModel& ioModel, const std::set<std::string>& inCarried)
{
    std::set<std::string> shown;
    for (const MenuTag& tag : ioModel.GetMenuTags(true))
        shown.insert(tag.name);
    // Walking the full list, not the shown one, keeps a carried hidden tag in its usual place:
    // with A, B, C in all, B hidden and carried, the result is A, B, C; if B is not carried, it is
    // A, C.
    std::vector<MenuTag> offered;
    for (MenuTag& tag : ioModel.GetMenuTags(false))
        if (shown.count(tag.name) != 0 || inCarried.count(tag.name) != 0)
            offered.push_back(std::move(tag));
    return offered;
}

juce::PopupMenu::Item MakeTagMenuItem(const MenuTag& inTag, bool inTicked, std::function<void()> inAction)
{
    juce::PopupMenu::Item item(inTag.displayName);
    item.setTicked(inTicked);
    // Without a valid icon the item keeps its text and tick and simply has no image.
    if (const juce::Image icon = MakeTagIcon(inTag.colour, inTicked); icon.isValid())
    {
        auto drawable = std::make_unique<juce::DrawableImage>(icon);
        drawable->setBoundingBox(juce::Rectangle<float>(0.0f, 0.0f, float(icon.getWidth()), float(icon.getHeight())));
        item.setImage(std::move(drawable));
    }
    item.setAction(std::move(inAction));
    return item;
}

juce::PopupMenu MakeAddToPlaylistMenu(const std::vector<std::string>& inPlaylists,
                                      const std::function<void(const std::string&)>& inAdd, std::function<void()> inNewPlaylist)
{
    juce::PopupMenu playlists;
    // Each action holds its own copies of the callback and the name, since it runs after this
    // function has returned and its reference parameters may be gone.
    for (const std::string& name : inPlaylists)
        playlists.addItem(name, [inAdd, name] { inAdd(name); });
    playlists.addSeparator();   // the toolkit drops it while the menu has no playlist
    playlists.addItem("+ New Playlist", std::move(inNewPlaylist));
    return playlists;
}

void AddMenuRecord(juce::PopupMenu& ioMenu, const PresetMenuRecord& inRecord)
{
    // Converts one level only: a PresetMenu's items become plain entries.
    const auto toolkitMenu = [](const PresetMenu& inMenu) {
        juce::PopupMenu menu;
        for (const PresetMenuItem& item : inMenu.items)
            menu.addItem(item.text, item.action);
        return menu;
    };
    // An empty menu is left out, so no title opens onto nothing. The submenus below are added
    // beside this one, not inside it.
    if (!inRecord.menu.items.empty())
        ioMenu.addSubMenu(inRecord.title, toolkitMenu(inRecord.menu));
    for (const auto& [title, menu] : inRecord.subMenus)
        if (!menu.items.empty())
            ioMenu.addSubMenu(title, toolkitMenu(menu));
}

// inCount only words the question. Ok deletes whatever the controller has selected at that moment,
// so the caller must have the intended presets selected first, as PresetInfoViewer::DeletePreset
// does by comparing keys before it calls this.
void AskToDeleteSelectedPresets(MessagePopup& ioPopup, PresetBrowserController& ioController, size_t inCount,
                                const std::string& inTitle)
{
    ioPopup.SetType(PopupFrame::kDelete);
    // With no title given, the pop-up's title is not touched here.
    if (!inTitle.empty())
        ioPopup.SetTitle(inTitle);
    // A count of 1 gives "1 preset", 3 gives "3 presets".
    const std::string message =
        "Are you sure you want to delete " + std::to_string(inCount) + " preset" + (inCount > 1 ? "s" : "") + "?";
    ioPopup.SetMessage(message);
    ioPopup.FitToMessage(message);
    // The controller outlives the view whose popup holds the action.
    ioPopup.SetButton(0, "Ok", [&ioPopup, &ioController] {
        const std::string left = ioController.DeleteSelectedPresets();
        if (left.empty())
            return true;
        // What stays and why takes the question's place in the pop-up, which stays open for it.
        ioPopup.SetType(PopupFrame::kInfo);
        ioPopup.SetTitle("Presets not wholly deleted");
        ioPopup.SetMessage("Not every preset was deleted: " + left + ".");
        ioPopup.SetButton(0, "Ok", [] { return true; }, true, true);
        ioPopup.SetButton(1, "", [] { return true; }, false, true);
        return false;
    }, true, true);
    ioPopup.SetButton(1, "Cancel", [] { return true; }, true, true);
    ioPopup.Open();
}

} // namespace Corvane::JuceCorvaneLib
