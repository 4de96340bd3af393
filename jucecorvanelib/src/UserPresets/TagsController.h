#pragma once

// The preset browser's model of the user's tags: the Tags_V2 rows in tag order, the current tag
// (or "Liked" for the liked presets), the tag list view and its edit mode. Tagging, untagging and
// following a moved preset go through here. Owned by the preset browser controller; message
// thread only. View updates are posted to the message thread and do nothing once the controller
// or the view has gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class TagFile;

// What the user reads of a tag file that was not written: the tag and the system's reason.
std::string DescribeTagWriteFailure(const TagFile& file);

struct TagInfo
{
    std::string name;
    std::string display_name;
    std::string color;
    bool show_in_menu = false;
};

// What the tags controller asks of the tag list view.
class ITagsView
{
public:
    virtual ~ITagsView() = default;
    // true: recreate the items from the controller's list; false: refresh texts and selection.
    virtual void RebuildTagItems(bool recreate) = 0;
    virtual void UpdateItemsSelection() = 0;
    virtual void SetHighlight(int32_t index, bool highlighted) = 0;
};

class TagsController
{
public:
    static constexpr const char* kLikedTag = "Liked";

    explicit TagsController(PresetBrowserController& controller);
    ~TagsController();
    TagsController(const TagsController&) = delete;
    TagsController& operator=(const TagsController&) = delete;

    void LoadTagsFromDatabase();
    // The view detaches with nullptr before it goes.
    void SetView(ITagsView* view);
    void Reload();
    void SetCurrentTag(const std::string& name, bool focusResults);
    void HighlightTag(const std::string& name);
    std::string GetCurrentTagDisplayName() const;
    // Full preset paths. Throw CException for a name that is not a tag. False when the tag's file
    // could not be written (nothing changed then), with why in outError (DescribeTagWriteFailure).
    bool AddPresetsToTag(const std::vector<std::string>& paths, const std::string& tagName, std::string* outError = nullptr);
    bool RemovePresetsFromTag(const std::vector<std::string>& paths, const std::string& tagName, std::string* outError = nullptr);
    bool UpdatePresetPathInTag(const std::string& oldPath, const std::string& newPath, const std::string& tagName,
                               std::string* outError = nullptr);

    bool IsEditMode() const { return mEditMode; }
    void SetEditMode(bool on) { mEditMode = on; }
    const std::vector<TagInfo>& GetTags() const { return mTags; }
    const std::string& GetCurrentTag() const { return mCurrentTag; }
    ITagsView* GetView() const { return mView; }

private:
    void PostViewRebuild(bool recreate, bool focusResults);
    void RefilterInTagMode();

    bool mEditMode = false;
    PresetBrowserController& mPresetBrowserController;
    ITagsView* mView = nullptr;
    std::vector<TagInfo> mTags;
    std::string mCurrentTag;
    // Posted tasks hold it weakly: they do nothing once the controller has gone.
    std::shared_ptr<TagsController*> mAlive;
};

} // namespace Corvane::JuceCorvaneLib
