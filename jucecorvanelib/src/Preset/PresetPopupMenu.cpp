/*
 * Adds the menu to the given manager's listeners on construction and removes it on destruction,
 * through the reference kept in between.
 */
#include "jucecorvanelib/src/Preset/PresetPopupMenu.h"

namespace Corvane::JuceCorvaneLib
{

PresetPopupMenu::PresetPopupMenu(IPresetManager& manager, int32_t partSelector, bool displayFlag)
    : mPresetManager(manager), mPartSelector(partSelector), mDisplayFlag(displayFlag)
{
    mPresetManager.AddListener(this);
}

PresetPopupMenu::~PresetPopupMenu()
{
    mPresetManager.RemoveListener(this);
}

} // namespace Corvane::JuceCorvaneLib
