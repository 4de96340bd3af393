#pragma once

// The pop-up menu of banks and presets embedded by the preset loader component and the
// preset toolbar. It listens to the preset manager from construction to destruction; the
// manager must outlive it. Message thread.

#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetPopupMenu : public IPresetManager::IListener
{
public:
    struct Item
    {
        PresetDataId id;
        int32_t index = 0;
    };

    PresetPopupMenu(IPresetManager& manager, int32_t partSelector, bool displayFlag);
    ~PresetPopupMenu() override;

    void OnCurrentPresetChanged() override {}

protected:
    IPresetManager& mPresetManager;
    int32_t mPartSelector;
    bool mDisplayFlag;
    int32_t mInstrument = 60;
    int32_t mSecondNumber = 2;
    bool mFirstFlag = true;
    bool mSecondFlag = false;
    std::vector<std::string> mFirstList;
    std::vector<std::string> mSecondList;
    bool mThirdFlag = false;
    Item mCurrentItem;
    std::vector<Item> mItems;
    int32_t mLastValue = 0;
    int64_t mLastHandle = 0;
};

} // namespace Corvane::JuceCorvaneLib
