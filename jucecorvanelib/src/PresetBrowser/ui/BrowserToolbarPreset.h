#pragma once
// The preset toolbar, element "browser_toolbar_preset": for now its saving. The slot "Save" saves
// the current preset under its identity, or through the view's save dialog ("PresetSavePopup",
// required) when that identity cannot be written as it is (a factory preset, no name or bank);
// "SaveAs" always asks the dialog. The toolbar is the dialog's listener: the identity the user
// validates is saved through the browser controller, then "SaveDone" is emitted; a save that fails
// says so in the view's "MessagePopup" and leaves the earlier file and rows as they were.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/ui/IPresetSavePopup.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
struct PresetSaveRequest;

class BrowserToolbarPreset : public DeclarativeUI::SmartComponent, public SavePopupListener, public PopupsHelper
{
public:
    static constexpr const char* kSavePopupName = "PresetSavePopup";

    // Throws std::runtime_error without a browser controller.
    BrowserToolbarPreset(const std::string& inName, IPresetManager& ioManager);

    // CException when the view has no save dialog.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    // inDialog: through the dialog whatever the identity.
    void SavePreset(bool inDialog, int32_t inPart);
    void OnSaveConfirmed(const PresetDataId& inId) override;
    int32_t GetSavePart() const { return mSavePart; }

private:
    IPresetManager& mPresetManager;
    IPresetSavePopup* mSavePopup = nullptr;
    int32_t mSavePart = 0;
    DeclarativeUI::Signal<void()> mSaveDone;
};

} // namespace Corvane::JuceCorvaneLib
