// What the browser passes on to a connected hardware controller's manager, and the toolbar's
// menu state it reports. Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Calls `call` with the hardware manager, or does nothing when the preset manager is null or has
// no hardware manager, so the methods below need no checks of their own. The call finishes before
// this returns, which is why their lambdas can capture arguments by reference.
template <class Call>
void WithHardware(IPresetManager* manager, Call call)
{
    if (manager == nullptr)
        return;
    if (IOutputHWManager* hardware = manager->GetOutputHWManager())
        call(*hardware);
}
} // namespace

void PresetBrowserController::ShowCurrentPresetOnDevice(bool flag)
{
    WithHardware(mPresetManager, [flag](IOutputHWManager& hardware) { hardware.ShowCurrentPreset(flag); });
}

void PresetBrowserController::NotifyHardwarePartAction(int32_t part)
{
    WithHardware(mPresetManager, [part](IOutputHWManager& hardware) { hardware.NotifyPartAction(part); });
}

void PresetBrowserController::NotifyHardwarePartsChanged()
{
    WithHardware(mPresetManager, [](IOutputHWManager& hardware) { hardware.NotifyPartsChanged(); });
}

void PresetBrowserController::NotifyHardwareBrowserOpened()
{
    WithHardware(mPresetManager, [](IOutputHWManager& hardware) { hardware.NotifyBrowserOpened(); });
}

// A click on a playlist sends no playlist along; the hardware manager is only asked to update its
// browser state.
void PresetBrowserController::NotifyPlaylistClick()
{
    WithHardware(mPresetManager, [](IOutputHWManager& hardware) { hardware.UpdateBrowserState(); });
}

void PresetBrowserController::ShowPresetOnDevice(const PresetDataId& id)
{
    // Only the id is filled in, so the hardware side gets a PresetData whose other fields are as
    // default construction leaves them.
    WithHardware(mPresetManager, [&id](IOutputHWManager& hardware) {
        PresetData preset;
        preset.mId = id;
        hardware.ShowPreset(preset);
    });
}

void PresetBrowserController::ShowBrowseTextOnDevice(const BrowseDisplayTexts& texts)
{
    WithHardware(mPresetManager, [&texts](IOutputHWManager& hardware) { hardware.ShowBrowseTexts(texts); });
}

bool PresetBrowserController::IsToolbarMenuShowing() const
{
    // Without a toolbar the answer is false. Either of the two menus is enough, and menu 1 is
    // asked about only when menu 0 is not showing.
    return mToolbar != nullptr && (mToolbar->IsMenuShowing(0) || mToolbar->IsMenuShowing(1));
}

} // namespace Corvane::JuceCorvaneLib
