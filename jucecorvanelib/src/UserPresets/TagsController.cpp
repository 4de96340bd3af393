/*
 * Keeps the browser's tag list in memory and carries out changes to tags. Each change opens a
 * TagFile for the named tag, edits its record and saves it, which writes the file and the database
 * rows. After adding or removing presets the preset list is filtered again if it is showing a tag,
 * and the tag list is reloaded when a hidden tag has become visible. View rebuilds are posted
 * rather than run at once, so they work on the state found when they run.
 */
#include "jucecorvanelib/src/UserPresets/TagsController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/TagFile.h"
#include "jucecorvanelib/src/UserPresets/UserPresetPaths.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Appends one row to the vector passed as out. The columns are read by position and must keep the
// order of the SELECT in LoadTagsFromDatabase; a NULL text becomes an empty string and a NULL flag
// means hidden.
int ReadTagInfoRow(void* out, int count, char** values, char**)
{
    if (count < 4)
        return 0;
    const auto text = [&](int i) { return std::string(values[i] != nullptr ? values[i] : ""); };
    static_cast<std::vector<TagInfo>*>(out)->push_back(
        {text(0), text(1), text(2), values[3] != nullptr && std::atoi(values[3]) != 0});
    return 0;
}
} // namespace

TagsController::TagsController(PresetBrowserController& controller)
    : mPresetBrowserController(controller), mAlive(std::make_shared<TagsController*>(this))
{
}

TagsController::~TagsController() = default;

// Outside edit mode hidden tags are left out. SetEditMode only sets the flag, so the list follows
// it at the next load. Clearing first is needed because the row callback appends.
void TagsController::LoadTagsFromDatabase()
{
    mTags.clear();
    std::string sql = "SELECT DISTINCT t.name, t.display_name, t.color, t.show_in_menu FROM Tags_V2 t ";
    if (!mEditMode)
        sql += "WHERE t.show_in_menu = 1 ";
    mPresetBrowserController.GetDatabase().execute(sql + "ORDER BY t.idx", &ReadTagInfoRow, &mTags);
}

void TagsController::PostViewRebuild(bool recreate, bool focusResults)
{
    // The task captures no plain this pointer: it may run after the controller is destroyed, and
    // then lock() yields nothing.
    std::weak_ptr<TagsController*> alive = mAlive;
    PostToMessageThread([alive, recreate, focusResults] {
        const auto self = alive.lock();
        // The view is checked when the task runs, since it may have been detached after the post.
        if (!self || (*self)->mView == nullptr)
            return;
        (*self)->mView->RebuildTagItems(recreate);
        if (focusResults)
            if (IPresetBrowserView* browser = (*self)->mPresetBrowserController.GetBrowserView())
                browser->FocusResultList();
    });
}

// A view attached while a tag is current gets a refresh, so it shows a tag that was set before it
// existed. Detaching with nullptr may post too, but that task then finds no view.
void TagsController::SetView(ITagsView* view)
{
    mView = view;
    if (!mCurrentTag.empty())
        PostViewRebuild(false, false);
}

void TagsController::Reload()
{
    // The list is loaded before the rebuild is posted, because the view recreates its items from
    // it.
    LoadTagsFromDatabase();
    PostViewRebuild(true, false);
    mPresetBrowserController.RebuildFavoritesBrowseNode();
}

void TagsController::SetCurrentTag(const std::string& name, bool focusResults)
{
    mCurrentTag = name;
    if (mView != nullptr)
        PostViewRebuild(false, focusResults);
}

// Acts on the view at once instead of posting. The index is the tag's position in mTags, so the
// view's items must match that list; a name not in it, such as a hidden tag outside edit mode,
// switches the highlight off.
void TagsController::HighlightTag(const std::string& name)
{
    if (mView == nullptr)
        return;
    const auto found = std::find_if(mTags.begin(), mTags.end(), [&](const TagInfo& tag) { return tag.name == name; });
    if (found != mTags.end())
        mView->SetHighlight(static_cast<int32_t>(found - mTags.begin()), true);
    else
        mView->SetHighlight(0, false);
    mView->UpdateItemsSelection();
}

// "Liked" is answered directly and not looked up among the tags. A tag that is not in the loaded
// list gives an empty string.
std::string TagsController::GetCurrentTagDisplayName() const
{
    if (mCurrentTag == kLikedTag)
        return kLikedTag;
    const auto found = std::find_if(mTags.begin(), mTags.end(), [&](const TagInfo& tag) { return tag.name == mCurrentTag; });
    return mCurrentTag.empty() || found == mTags.end() ? std::string() : found->display_name;
}

void TagsController::RefilterInTagMode()
{
    if (mPresetBrowserController.GetLibraryFilter() == Library::Tag)
        mPresetBrowserController.filterPresetList(true, true);
}

std::string DescribeTagWriteFailure(const TagFile& file)
{
    return "The tag " + file.GetData().display_name + " could not be saved: " + file.GetWriteFailure();
}

namespace
{
// Save(true) also drops entries whose file is gone and rebuilds the tag's preset rows. outError is
// written only on failure and may be null.
bool Saved(TagFile& file, std::string* outError)
{
    if (file.Save(true))
        return true;
    if (outError != nullptr)
        *outError = DescribeTagWriteFailure(file);
    return false;
}
} // namespace

// Adds all paths in memory and saves once, so a failure applies to the whole batch. The inner
// block ends the TagFile's life before the lists are reloaded.
bool TagsController::AddPresetsToTag(const std::vector<std::string>& paths, const std::string& tagName, std::string* outError)
{
    bool becameShown = false;
    {
        TagFile file(tagName, mPresetBrowserController);
        const bool shownBefore = file.GetData().show_in_menu;
        for (const std::string& path : paths)
            file.AddPreset(path);
        if (!Saved(file, outError))
            return false;
        becameShown = !shownBefore && file.GetData().show_in_menu;
    }
    // A tag that was hidden is missing from the list loaded outside edit mode, so a refresh of the
    // existing items would not bring it in.
    if (becameShown)
        Reload();
    RefilterInTagMode();
    return true;
}

bool TagsController::RemovePresetsFromTag(const std::vector<std::string>& paths, const std::string& tagName, std::string* outError)
{
    {
        TagFile file(tagName, mPresetBrowserController);
        for (const std::string& path : paths)
            file.RemovePreset(path);
        if (!Saved(file, outError))
            return false;
    }
    // No Reload is needed, as removing presets does not change whether the tag is shown.
    RefilterInTagMode();
    return true;
}

// Call it once the preset is at newPath: saving drops entries whose file does not exist, so a path
// changed too early would lose the tag.
bool TagsController::UpdatePresetPathInTag(const std::string& oldPath, const std::string& newPath, const std::string& tagName,
                                           std::string* outError)
{
    TagFile file(tagName, mPresetBrowserController);
    const std::string& root = mPresetBrowserController.GetModel().GetDatabaseFolder();
    const std::string oldStored = MakeStoredPresetPath(root, oldPath);
    const std::string newStored = MakeStoredPresetPath(root, newPath);
    auto& presets = file.GetData().presets;
    // If the tag already holds the new path, the old entry is removed, as rewriting it would list
    // the preset twice. Otherwise the entry is changed in place and keeps its position and date.
    if (std::any_of(presets.begin(), presets.end(), [&](const JsonData::TagPreset& p) { return p.path == newStored; }))
        file.RemovePreset(oldPath);
    else
        for (JsonData::TagPreset& entry : presets)
            if (entry.path == oldStored)
                entry.path = newStored;
    return Saved(file, outError);
}

} // namespace Corvane::JuceCorvaneLib
