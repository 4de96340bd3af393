#pragma once
// The result list's tag keys bound to the browser controller: Control (or Command) with 1 to 9
// toggles the user's tag of that place among the tags shown in menus (the TAGS list's order) on
// the selected presets; Delete, while
// the browser shows a tag's presets, takes that tag from them (under the liked presets, unlikes
// them). A preset that has the tag loses it, else all gain it; a screen reader is told ("Preset
// A,B added to tag Red"). A tag that could not be saved is told with why, in the popup when
// one is given.
// Threads: the message thread.

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PopupsHelper;
class PresetBrowserController;
class PresetsResultList;

void BindResultListTags(PresetsResultList& ioList, PresetBrowserController& ioController);
// False when there is no preset to change.
bool ToggleTagOnPresets(PresetBrowserController& ioController, const std::string& inTag,
                        const std::vector<std::string>& inPaths, PopupsHelper* ioPopups = nullptr);

} // namespace Corvane::JuceCorvaneLib
