/*
 * Adds a tag to presets or takes it away, and ties the result list's key callbacks to that toggle.
 * The callbacks turn row numbers into preset paths through the list, pick a tag from the
 * controller, and leave the change, the announcement and the error popup to ToggleTagOnPresets.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/ResultListTags.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/UserPresets/TagsController.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

bool ToggleTagOnPresets(PresetBrowserController& ioController, const std::string& inTag,
                        const std::vector<std::string>& inPaths, PopupsHelper* ioPopups)
{
    if (inPaths.empty())
        return false;
    // Decided once for the whole group, so the presets are all handled in the same direction.
    const bool carried = ioController.GetModel().GetTagNamesOfPresets(inPaths).count(inTag) != 0;
    TagsController& tags = ioController.GetTagsController();
    std::string failure;
    if (carried ? !tags.RemovePresetsFromTag(inPaths, inTag, &failure) : !tags.AddPresetsToTag(inPaths, inTag, &failure))
    {
        PresetBrowserController::Announce(failure);
        if (ioPopups != nullptr)
            ioPopups->OpenMessagePopup("Error", failure, false);
        // True means there were presets to act on, not that the change was saved.
        return true;
    }
    std::string message = "Preset ";
    // Joins the file names with commas and no trailing one, extensions included, as in "Preset
    // A.x,B.x added to tag Red".
    for (size_t index = 0; index < inPaths.size(); ++index)
        message += std::filesystem::path(inPaths[index]).filename().string() + (index + 1 < inPaths.size() ? "," : "");
    message += std::string(" ") + (carried ? "removed from" : "added to") + " tag " + inTag;
    PresetBrowserController::Announce(message);
    return true;
}

void BindResultListTags(PresetsResultList& ioList, PresetBrowserController& ioController)
{
    // The callbacks keep plain pointers, so the list and the controller must both exist whenever
    // one of them runs.
    PresetsResultList* list = &ioList;
    PresetBrowserController* controller = &ioController;
    const auto paths = [list](const std::vector<int>& inRows) {
        return list->mRowPaths ? list->mRowPaths(inRows) : std::vector<std::string>();
    };
    // The digit keys count the tags the TAGS list and the preset menu show, in their order.
    ioList.mToggleMenuTag = [list, controller, paths](int inIndex, const std::vector<int>& inRows) {
        const std::vector<MenuTag> tags = controller->GetModel().GetMenuTags(true);
        // The index counts from 0, and one past the last tag is ignored.
        if (inIndex >= 0 && size_t(inIndex) < tags.size())
            ToggleTagOnPresets(*controller, tags[size_t(inIndex)].name, paths(inRows), list);
    };
    // Returns false only when no tag is current, so the caller can tell that nothing was handled.
    ioList.mToggleCurrentTag = [list, controller, paths](const std::vector<int>& inRows) {
        const std::string tag = controller->GetTagsController().GetCurrentTag();
        if (tag.empty())
            return false;
        // The liked presets are shown as a tag's but carry no tag: they leave the view unliked.
        if (tag == TagsController::kLikedTag)
        {
            list->SetRowsLiked(inRows, false);
            return true;
        }
        ToggleTagOnPresets(*controller, tag, paths(inRows), list);
        return true;
    };
}

} // namespace Corvane::JuceCorvaneLib
