#pragma once
// The view's "Save As" dialog of presets as its callers use it: it is filled from the identity of
// the preset to save and shown; the identity the user validates comes back to the listener, which
// writes the preset. The dialog itself lives with the preset browser's views and implements this.
// Threads: the message thread.

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

class SavePopupListener
{
public:
    virtual ~SavePopupListener() = default;
    // The identity entered when the user validated the dialog.
    virtual void OnSaveConfirmed(const PresetDataId& inId) = 0;
    virtual void OnSaveCancelled() {}
};

class IPresetSavePopup
{
public:
    virtual ~IPresetSavePopup() = default;
    // Fills the dialog from the identity (inPart: 0 a whole preset, n part n of a multi-part
    // preset) and remembers the listener; does not show it.
    virtual void OpenForSave(const PresetDataId& inId, SavePopupListener* inListener, int32_t inPart) = 0;
    // Shows the filled dialog.
    virtual void ShowPopup() = 0;
};

} // namespace Corvane::JuceCorvaneLib
