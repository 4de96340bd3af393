#pragma once
// Pieces of the preset context menus that the result list and the preset toolbar share: the tags
// they offer, a tag's item (its name, ticked when the presets carry it, the tag's disc or ring), the "Add To Playlist"
// submenu, the controller's submenus given as data, and the question before presets are deleted.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetMenuRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class MessagePopup;
class PresetBrowserController;
class PresetBrowserModel;
struct MenuTag;

// The tags a preset's menu offers, in their order: those the tag list shows (the tags shown in
// menus), and a hidden one that the presets carry (inCarried), so that it can be taken off.
std::vector<MenuTag> TagsOfPresetMenus(PresetBrowserModel& ioModel, const std::set<std::string>& inCarried);

// The item of a tag; chosen, it runs inAction.
juce::PopupMenu::Item MakeTagMenuItem(const MenuTag& inTag, bool inTicked, std::function<void()> inAction);
// One item per playlist name (inAdd with the name), then "+ New Playlist" (inNewPlaylist).
juce::PopupMenu MakeAddToPlaylistMenu(const std::vector<std::string>& inPlaylists,
                                      const std::function<void(const std::string&)>& inAdd, std::function<void()> inNewPlaylist);
// The record's menu under its title and each of its submenus under theirs, those with an item.
void AddMenuRecord(juce::PopupMenu& ioMenu, const PresetMenuRecord& inRecord);
// "Are you sure you want to delete 3 presets?" with Ok, which deletes the presets selected in the
// browser, and Cancel; inTitle, when not empty, above it.
void AskToDeleteSelectedPresets(MessagePopup& ioPopup, PresetBrowserController& ioController, size_t inCount,
                                const std::string& inTitle);

} // namespace Corvane::JuceCorvaneLib
