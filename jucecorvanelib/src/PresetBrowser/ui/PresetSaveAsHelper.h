#pragma once
// What the preset save dialog builds on: the identity of the preset it was opened for, the
// identity to save under (a user copy of a factory preset remembers its origin; in sound-design
// mode the save goes into the factory bank), and the dialog's four refusal checks, asked in their
// fixed order before a save.
// Threads: the message thread.

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;

class PresetSaveAsHelper
{
public:
    explicit PresetSaveAsHelper(IPresetManager& ioManager) : mPresetManager(ioManager) {}

    // The identity to save under, stamped with the current time in whole seconds.
    virtual PresetDataId SaveAs();
    // Each answers true when the save must not go on now (the dialog says why or asks).
    virtual bool CheckName(const PresetDataId& inId) = 0;
    virtual bool CheckCaseOnlyOverwrite(const PresetDataId& inId) = 0;
    virtual bool CheckFactoryOverwrite(const PresetDataId& inId) = 0;
    virtual bool CheckOverwrite(const PresetDataId& inId) = 0;
    // SaveAs, then the checks in order; nothing when one of them stops the save.
    std::optional<PresetDataId> PrepareSaveAs();

    PresetDataId mPresetId;

protected:
    ~PresetSaveAsHelper() = default;
    IPresetManager& mPresetManager;
};

} // namespace Corvane::JuceCorvaneLib
