/*
 * Builds the preset manager's log texts and hands them to the preset log. Except for LogWithText,
 * which passes its pieces straight on, the loggers ask PresetShouldLog first and join the strings
 * only when the line will be written.
 */
#include "jucecorvanelib/src/PresetManager/PresetManagerLog.h"

#include "jucecorvanelib/src/Preset/PresetLog.h"

namespace Corvane::JuceCorvaneLib
{

std::string DataSizeMessage(bool tooBig, const std::string& key, const std::string& presetName,
                            const std::string& bank, const std::string& expected, const std::string& received)
{
    // Log readers match these texts: no space after "expected:", one after "received:".
    return std::string(tooBig ? "Data size too big" : "Unexpected data size") + " for parameter " + key +
           " in preset: " + presetName + ", in bank: " + bank + ", expected:" + expected + ", received: " + received;
}

void LogDataSizeMismatch(bool tooBig, const std::string& key, const std::string& presetName, const std::string& bank,
                         const std::string& expected, const std::string& received)
{
    // Too much data logs at level 4, too little at level 3; the same flag picks the matching
    // wording in DataSizeMessage.
    const int level = tooBig ? 4 : 3;
    if (PresetShouldLog("preset", level))
        PresetWriteLog("preset", level, DataSizeMessage(tooBig, key, presetName, bank, expected, received));
}

void LogWithPresetId(const char* category, int level, const std::string& text, const PresetDataId& id)
{
    // ToString runs only after the check passes, so a muted category costs no string work.
    if (PresetShouldLog(category, level))
        PresetWriteLog(category, level, text + id.ToString());
}

void LogWithText(const char* category, int level, const std::string& text, const std::string& more)
{
    PresetLog(category, level, text, more);
}

} // namespace Corvane::JuceCorvaneLib
