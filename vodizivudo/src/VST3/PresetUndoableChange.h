#pragma once
// The undoable change of a whole preset load: the parameter state before and after the load,
// applied back or again as one step.
// Threads: message thread only, like the undo history that owns it.

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "vodizivudo/src/VST3/UndoSystem.h"

#include <functional>
#include <string>

namespace Corvane::VodizivUdo
{

class PresetUndoableChange : public UndoableChange
{
public:
    // Applies a preset record and sets the preset's modified mark to the flag given.
    using Apply = std::function<void(const JuceCorvaneLib::PresetData&, bool)>;

    // inText, when not empty, is the change's label; otherwise the label names the loaded preset
    // (and its part when the part is not 0). The two names identify the selection before and
    // after the load and are kept as given.
    // inWasModified, inModifiedAfter: the preset's modified mark before and after the change.
    PresetUndoableChange(Apply inApply, bool inWasModified, bool inModifiedAfter, JuceCorvaneLib::PresetData inBefore,
                         JuceCorvaneLib::PresetData inAfter, int32_t inPart, std::string inNameBefore,
                         std::string inNameAfter, const std::string& inText);

    bool Redo() override;
    bool Undo() override;
    bool IsPresetChange() const override { return true; }

    int32_t GetPart() const { return mPart; }
    const std::string& GetNameBefore() const { return mNameBefore; }
    const std::string& GetNameAfter() const { return mNameAfter; }

private:
    Apply mApply;
    bool mWasModified;
    bool mModifiedAfter;
    JuceCorvaneLib::PresetData mBefore;
    JuceCorvaneLib::PresetData mAfter;
    int32_t mPart;
    std::string mNameBefore;
    std::string mNameAfter;
};

} // namespace Corvane::VodizivUdo
