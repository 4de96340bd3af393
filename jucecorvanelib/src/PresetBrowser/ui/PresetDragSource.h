#pragma once
// What a component that drags presets offers the drop targets (the tag list, the playlists):
// the dragged presets' files. A preset list starts its drags with the description
// "ROW_PRESET_DRAG"; the targets compare descriptions as plain strings. A target that wants to act
// once the drag is over (after the release has been handled) stores its callback in mOnDragEnded.
// Threads: the message thread.

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

constexpr const char* kRowPresetDrag = "ROW_PRESET_DRAG";

struct DraggedPreset
{
    std::string mPath;   // the preset's file, a full path
};

class IPresetDragSource
{
public:
    virtual ~IPresetDragSource() = default;
    virtual std::vector<DraggedPreset> GetDraggedPresets() = 0;
    virtual int GetDraggedPresetCount() = 0;
    // The file of the (first) dragged preset; empty here.
    virtual std::string GetDraggedPresetPath() { return {}; }
    // How many presets a drop target counts in the drag: the prepared list's when there is one.
    int CountDraggedPresets() { return mPreparedValid ? int(mPrepared.size()) : GetDraggedPresetCount(); }

    // The list prepared when the drag started, once; else what the source gives now.
    std::vector<DraggedPreset> TakeDraggedPresets()
    {
        if (!mPreparedValid)
            return GetDraggedPresets();
        mPreparedValid = false;
        return std::exchange(mPrepared, {});
    }

    // The drag is over: mOnDragEnded runs once, later on the message thread, and is emptied then
    // (a callback cleared in between, or a source gone, runs nothing).
    void DragEnded()
    {
        juce::MessageManager::callAsync([alive = std::weak_ptr<IPresetDragSource*>(mAlive)] {
            const std::shared_ptr<IPresetDragSource*> source = alive.lock();
            if (source == nullptr || !(*source)->mOnDragEnded)
                return;
            std::function<void()> ended = std::exchange((*source)->mOnDragEnded, {});
            ended();
        });
    }
    std::function<void()> mOnDragEnded;

protected:
    std::vector<DraggedPreset> mPrepared;
    bool mPreparedValid = false;

private:
    std::shared_ptr<IPresetDragSource*> mAlive = std::make_shared<IPresetDragSource*>(this);
};

} // namespace Corvane::JuceCorvaneLib
