// The automatic correction of one validation finding, applied to the finding's copy of the
// preset and to its display path; the fix saves it afterwards.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignFiles.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// Words are matched exactly, case and punctuation included: "the" is exempt, while "The" is
// examined and passes by its capital.
const std::set<std::string>& SmallWords()
{
    static const std::set<std::string> words = {"and", "to",  "in", "of", "is",  "as", "at", "a",   "an",  "it", "or",
                                                "on",  "the", "&",  "n",  "for", "into", "w", "with", "m7", "m9", "bpm",
                                                "la",  "du",  "le", "un", "les", "des", "ne", "de",  "it)"};
    return words;
}

// Words that TitleCase and IsTitleCase both have to skip; sharing the test keeps the correction
// and its check in agreement. The test for empty comes first because front() needs a character.
bool IsExamined(const std::string& word)
{
    return !word.empty() && SmallWords().count(word) == 0 && !std::isdigit(static_cast<unsigned char>(word.front()));
}

// The display path ends with the name: everything from the old text's first occurrence on
// becomes the new tail.
void ReplaceTail(std::string& path, const std::string& from, const std::string& tail)
{
    const auto at = path.find(from);
    // An empty search text is found at position 0 and would replace the whole path, hence the
    // second condition.
    if (at != std::string::npos && !from.empty())
        path = path.substr(0, at) + tail;
}

// The path is changed first, because the search needs the old name.
void SetName(PresetCheckResult& result, const std::string& name)
{
    ReplaceTail(result.path, result.preset.mId.mName, name);
    result.preset.mId.mName = name;
}

void SetBank(PresetCheckResult& result, const std::string& bank)
{
    // Cutting at the bank also removes the name behind it, so the name is appended again:
    // "User/Old_Bank/Lead" becomes "User/Old Bank/Lead".
    ReplaceTail(result.path, result.preset.mId.mBank, bank + "/" + result.preset.mId.mName);
    result.preset.mId.mBank = bank;
}

// Only the first character of a word changes, so "FM bass" becomes "FM Bass". The flag processed
// tells that some word was examined, not that the text differs; without such a word the text is
// returned untouched.
std::string TitleCase(const std::string& text, bool& processed)
{
    std::vector<std::string> words;
    SplitString(text, words, " ");
    processed = false;
    for (auto& word : words)
        if (IsExamined(word))
        {
            word.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(word.front())));
            processed = true;
        }
    if (!processed)
        return text;
    std::string joined;
    for (const auto& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

// Only A to Z count as capitals. A word such as "(live)" fails here, and TitleCase cannot mend it,
// since the upper case of a bracket is the bracket itself.
bool IsTitleCase(const std::string& text)
{
    std::vector<std::string> words;
    SplitString(text, words, " ");
    return std::none_of(words.begin(), words.end(), [](const std::string& word) {
        return IsExamined(word) && !(word.front() >= 'A' && word.front() <= 'Z');
    });
}

// Works on a copy, so SetName and SetBank still find the old text in the preset when they patch
// the path.
std::string Replaced(std::string text, const char* from, const char* to)
{
    StringReplaceAll(text, from, to);
    return text;
}

std::string TrimEnd(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}


// Characteristics outside the instrument family's table go.
void RepairCharacteristics(PresetDataId& id)
{
    const AllowedCharacteristicMap& allowed = GetAllowedCharacteristicMap(IsEffectKey(id.mInstrument));
    for (auto kind = id.mCharacteristics.begin(); kind != id.mCharacteristics.end();)
    {
        const auto table = allowed.find(kind->first);
        auto& values = kind->second;
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [&](const std::string& value) {
                                        // When the kind itself is not in the table, all its values
                                        // go.
                                        return table == allowed.end() ||
                                               std::find(table->second.begin(), table->second.end(), value) ==
                                                   table->second.end();
                                    }),
                     values.end());
        // A kind left without values is removed too; erase returns the next iterator, so the loop
        // advances in one place only.
        kind = values.empty() ? id.mCharacteristics.erase(kind) : std::next(kind);
    }
}

// The type becomes the one whose subtypes hold the preset's subtype.
void RepairSubtype(PresetDataId& id)
{
    // The first type that lists the subtype wins. When none does, the preset keeps its type.
    for (const auto& [type, subtypes] : GetAllowedTypeMap(IsEffectKey(id.mInstrument)))
        if (std::find(subtypes.begin(), subtypes.end(), id.mSubtype) != subtypes.end())
        {
            id.mType = type;
            return;
        }
}
} // namespace

// Changes the finding in place and returns whether the correction succeeded. Edits made before a
// false return are not undone, so the caller should not take false to mean that the preset is
// unchanged.
bool SoundDesignerModeController::CorrectPreset(PresetCheckResult& result)
{
    PresetData& preset = result.preset;
    PresetDataId& id = preset.mId;
    if (id.mName.empty() || id.mBank.empty())
        return false;
    switch (result.errorType)
    {
    case 0:
    {
        if (id.mComment.empty())
            return false;
        id.mComment.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(id.mComment.front())));
        // Upper-casing does nothing to digits and punctuation, so the result is checked. A digit
        // is accepted as a start, and for instrument 26 so is a comment beginning with ".IN".
        const char first = id.mComment.front();
        if ((first >= 'A' && first <= 'Z') || std::isdigit(static_cast<unsigned char>(first)))
            return true;
        return id.mInstrument == 26 && id.mComment.rfind(".IN", 0) == 0;
    }
    case 1:
        // Trailing white space goes first, so that the full stop follows the last word directly.
        id.mComment = TrimEnd(id.mComment) + ".";
        return true;
    case 2:
        SetName(result, Replaced(id.mName, "( ", "("));
        // Success is judged by searching the changed name again; the next two cases do the same.
        return id.mName.find("( ") == std::string::npos;
    case 3:
        SetName(result, Replaced(id.mName, " )", ")"));
        return id.mName.find(" )") == std::string::npos;
    case 4:
        SetName(result, Replaced(id.mName, "_", " "));
        return id.mName.find('_') == std::string::npos;
    case 5:
    {
        bool processed = false;
        SetName(result, TitleCase(id.mName, processed));
        // The flag is not used for the result, because it would be true even for a word that could
        // not be capitalised.
        return IsTitleCase(id.mName);
    }
    case 6:
        // Underscores are replaced before trimming, since those at the ends turn into spaces:
        // "_Pads_" becomes " Pads " and then "Pads".
        SetBank(result, TrimCharacters(Replaced(id.mBank, "_", " "), " \t\r\n\f\v"));
        return id.mBank.find('_') == std::string::npos;
    case 7:
        for (int slot = 0; slot <= 2; ++slot)
            if (!CheckVariationIndex(preset, slot))
            {
                UpdateVariationIndex(preset, slot);
                break;
            }
        return true;
    case 8:
        if (!id.mIsFactory)
        {
            id.mIsFactory = true;
            // The slash after the bank keeps a bank named "Bass" from matching "User/Bass 2/". The
            // path follows the flag, so "User/Bass/Lead" becomes "Factory/Bass/Lead".
            const std::string user = "User/" + id.mBank + "/";
            const auto at = result.path.find(user);
            if (at != std::string::npos)
                result.path.replace(at, user.size(), "Factory/" + id.mBank + "/");
        }
        return true;
    case 9:
        id.mIsFavorite = false;
        return true;
    case 10:
        RepairCharacteristics(id);
        return true;
    case 11:
        RepairSubtype(id);
        return true;
    case 12:
    {
        if (mPresetManager == nullptr)
            return false;
        // This loads the preset into the manager and replaces its current state, which stays so
        // even when no mapping is updated and the correction fails.
        mPresetManager->ApplyPresetData(preset);
        if (mPresetManager->UpdateParamMappings() == 0)
            return false;
        const PresetData current = mPresetManager->GetCurrentPresetData();
        // Only the two value maps are taken back; the identity, with its name, bank and comment,
        // stays that of the finding.
        preset.mValues = current.mValues;
        preset.mDataValues = current.mDataValues;
        return true;
    }
    case 13:
        RemoveMacrosParameters(preset, 0, false, 0, false);
        return true;
    case 14:
        if (id.mInstrument == 60)
            for (int part = 1; part <= 2; ++part)
            {
                const auto found = preset.mValues.find("Part" + std::to_string(part) + "_OnOff");
                // A part at 0.5 or below counts as off and is set to 1. A missing entry is not
                // added.
                if (found != preset.mValues.end() && found->second <= 0.5f)
                    found->second = 1.0f;
            }
        return true;
    case 15:
        RemoveReservedStateEntries(preset);
        return true;
    case 16:
        EraseParamKeys(preset, {"HardwareMappingChanged", "_Slot1_HardwareMappingChanged", "_Slot2_HardwareMappingChanged"},
                       {});
        return true;
    case 18:
    {
        bool processed = false;
        SetBank(result, TitleCase(id.mBank, processed));
        return IsTitleCase(id.mBank);
    }
    // Other error types leave the preset as it is and still return true.
    default:
        return true;
    }
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
