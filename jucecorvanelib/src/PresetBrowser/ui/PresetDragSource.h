#pragma once
// What a component that drags presets offers the drop targets (the tag list, the playlists):
// the dragged presets' files. A preset list starts its drags with the description
// "ROW_PRESET_DRAG"; the targets compare descriptions as plain strings.
// Threads: the message thread.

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

    // The list prepared when the drag started, once; else what the source gives now.
    std::vector<DraggedPreset> TakeDraggedPresets()
    {
        if (!mPreparedValid)
            return GetDraggedPresets();
        mPreparedValid = false;
        return std::exchange(mPrepared, {});
    }

protected:
    std::vector<DraggedPreset> mPrepared;
    bool mPreparedValid = false;
};

} // namespace Corvane::JuceCorvaneLib
