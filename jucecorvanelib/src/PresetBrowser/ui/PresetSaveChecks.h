#pragma once
// The save dialog's four refusals, asked before a preset is saved under the identity the user
// entered: an identity the preset manager refuses (empty or unusable name, reserved bank), a file
// that exists under another letter case of the name, a user preset about to replace a factory one
// in sound-design mode, and a preset that exists under exactly this name. The first two explain and
// stop; the last two ask whether to overwrite. What the user sees goes through ISaveMessages.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/PresetSaveAsHelper.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

class ISaveMessages
{
public:
    virtual ~ISaveMessages() = default;
    // A message with one "Ok" button; the dialog stays open underneath.
    virtual void ShowSaveError(const std::string& inTitle, const std::string& inMessage) = 0;
    // The dialog closes and asks with "Ok" (overwrite) and "Cancel" (back to the dialog).
    virtual void AskOverwrite(const std::string& inMessage) = 0;
};

class PresetSaveChecks : public PresetSaveAsHelper
{
public:
    PresetSaveChecks(IPresetManager& ioManager, ISaveMessages& ioMessages)
        : PresetSaveAsHelper(ioManager), mMessages(ioMessages)
    {
    }
    virtual ~PresetSaveChecks() = default;

    // A preset of this name (exact case), instrument, bank and origin is shown in the browser.
    bool PresetExists(const PresetDataId& inId);

    bool CheckName(const PresetDataId& inId) override;
    bool CheckCaseOnlyOverwrite(const PresetDataId& inId) override;
    bool CheckFactoryOverwrite(const PresetDataId& inId) override;
    bool CheckOverwrite(const PresetDataId& inId) override;

private:
    ISaveMessages& mMessages;
};

} // namespace Corvane::JuceCorvaneLib
