/*
 * Checks one preset's identity, metadata, wording, macro ranges and comment spelling, and files
 * each problem as a numbered finding in a report that the caller supplies. ValidatePresetMetadata
 * is the main pass and calls the macro and part checks itself, while SpellCheckComment is a
 * separate pass with its own speller. The main pass trims the preset's comment in place, so a
 * spell check that follows it reads the trimmed text. Findings copy the preset as it is when they
 * are filed, so those filed before the trim hold the untrimmed comment.
 */
#include "jucecorvanelib/src/Preset/PresetValidation.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetStrings.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// ValidatePresetMetadata returns at once for these, before any finding and before the comment is
// trimmed.
const std::set<int32_t> kSupersededInstruments = {1, 18, 4, 7, 3, 8, 16, 28, 6, 17, 9};

// Compared as whole words, case included. "it)" is listed because a split at spaces leaves the
// closing bracket on the word.
const std::set<std::string> kLowerCaseWords = {"and", "to", "in", "of", "is", "as", "at", "a", "an", "it", "or",
                                               "on", "the", "&", "n", "for", "into", "w", "with", "m7", "m9", "bpm",
                                               "la", "du", "le", "un", "les", "des", "ne", "de", "it)"};

// A digit or a quote can't be a capital, so "80s" passes both as a word of a name and as the start
// of a comment.
bool IsLeadingChar(char c)
{
    return (c >= '0' && c <= '9') || c == '\'' || c == '"';
}

// ASCII ranges only: the first byte of an accented UTF-8 letter is neither lower nor upper case,
// so the name checks don't report such a word.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every space ends a word, so "a  b" gives "a", "" and "b", and an empty text gives one empty
// word. Callers must skip empty words before they look at word[0].
std::vector<std::string> SplitAtSpaces(const std::string& text)
{
    std::vector<std::string> words;
    std::string current;
    for (char c : text)
    {
        if (c == ' ')
        {
            words.push_back(current);
            current.clear();
        }
        else
        {
            current.push_back(c);
        }
    }
    words.push_back(current);
    return words;
}

// A missing key, an unreadable value and the reference -1 all count as not assigned.
bool MappingAssigned(const PresetData& preset, const std::string& key)
{
    const auto found = preset.mDataValues.find(key);
    int32_t reference = -1;
    return found != preset.mDataValues.end() && ReadParamReference(found->second, reference) && reference != -1;
}

// Looks at the first letter of each word only: "Best of Bass" passes because "of" is listed, "Deep
// bass" is a fault.
bool PackWordingFault(const std::string& bank)
{
    for (const auto& word : SplitAtSpaces(bank))
    {
        if (word.empty() || kLowerCaseWords.count(word) != 0 || IsLeadingChar(word[0]))
            continue;
        if (IsLower(word[0]))
            return true;
    }
    return false;
}

// Same rule as for packs, with more exceptions, as preset names may hold units and short forms.
bool PresetWordingFault(const std::string& name)
{
    for (const auto& word : SplitAtSpaces(name))
    {
        if (word.empty() || kLowerCaseWords.count(word) != 0 || IsLeadingChar(word[0]))
            continue;
        if (word.size() >= 2)
        {
            // Lets through a lower-case first letter in forms such as "wDelay", "d'Or" and "dB".
            // The size test above makes word[1] a real character.
            const char a = word[0];
            const char b = word[1];
            if ((a == 'w' && IsUpper(b)) || (a == 'd' && b == '\'') || (a == 'd' && b == 'B') ||
                (a == '\'' && IsDigit(b)) || (a == '(' && (IsUpper(b) || IsDigit(b))))
                continue;
        }
        if (IsLower(word[0]))
            return true;
    }
    return false;
}
} // namespace

const std::set<std::string>& GetSoundDesignerNameSet()
{
    static const std::set<std::string> names = {"Anouk Verhal", "Bastien Moreau", "Celia Strand", "Corvane Sound Team",
                                                "Dario Fenn",   "Elin Haspar",    "Jonas Kell",   "Lumo Team",
                                                "Lumo V Sound Team", "Maya Orlov",   "Noor Albrecht",  "Tomas Reyes",  "Yuki Tanabe"};
    return names;
}

const std::set<std::string>& GetTributeArtistSet()
{
    static const std::set<std::string> names = {"Arclight", "Neon Harbour", "Polar Drift", "The Velvet Engines"};
    return names;
}

// These banks count only for instrument 26 in single mode, on top of the caller's pack names.
const std::set<std::string>& GetSamplerBankNameSet()
{
    static const std::set<std::string> names = {
        "ANALOG",   "BELLS",    "CYMBALS1", "DRUMS2",  "EFFECTS3", "GUITARS2",  "HUMANS2",   "LOSTRING",
        "MODE1",    "PIANO",    "STRINGS3", "ANIMALS", "BRASS1",   "CYMBALS2",  "EFFECTS1",  "EFFECTS4",
        "HISTRING", "KEYBOARD1", "MACHINES", "PERCUSN1", "REEDS1",  "WIND",      "BASS",      "BRASS2",
        "DRUMS1",   "EFFECTS2", "GUITARS1", "HUMANS1", "KEYBOARD2", "MALLETS",  "PERCUSN2",  "REEDS2"};
    return names;
}

std::string GetValidationPath(const PresetDataId& id)
{
    return GetInstrumentName(ToInstrumentId(id.mInstrument), true) + "/" + GetPresetPath(id, "", id.mIsFactory);
}

// Cuts the value at its first zero byte, so "abc", zero, "x" reads as "abc". A missing key and an
// empty value look the same to the caller.
std::string GetDataText(const PresetData& preset, const std::string& key)
{
    const auto found = preset.mDataValues.find(key);
    if (found == preset.mDataValues.end())
        return {};
    const auto zero = found->second.find('\0');
    return zero == std::string::npos ? found->second : found->second.substr(0, zero);
}

// Slot 0 uses the bare keys, other slots a prefix: slot 2 reads "_Slot2_Macro1_MinValue5" for
// target 5 of macro 1.
void CheckMacroRanges(const PresetData& preset, PresetValidationReport& report, const std::string& path, int slot)
{
    const std::string prefix = slot == 0 ? std::string() : "_Slot" + std::to_string(slot) + "_";
    for (int m = 1; m <= 4; ++m)
        for (int t = 1; t <= 36; ++t)
        {
            const std::string base = prefix + "Macro" + std::to_string(m);
            const std::string ts = std::to_string(t);
            // The test is for the key, not its value, so the range of a mapping that holds -1 is
            // still checked.
            if (preset.mDataValues.count(base + "_Mapped" + ts) == 0)
                continue;
            for (const std::string& key : {base + "_MinValue" + ts, base + "_MaxValue" + ts})
            {
                const auto found = preset.mValues.find(key);
                if (found == preset.mValues.end())
                    continue;
                const float x = found->second;
                // The tolerance lets rounding through at both ends: -0.000005 passes, -0.001 and
                // 1.01 are reported.
                if (std::fabs(x) >= 0.00001f && std::fabs(x - 1.0f) >= 0.00001f && (x < 0.0f || x > 1.0f))
                    AddValidationEntry(report, 12, key + " " + FixedSixDecimals(x) + " in " + path, preset);
            }
        }
}

// A part without an "_OnOff" value counts as on; only a stored value of 0.5 or less is reported.
void CheckPartEnabled(const PresetData& preset, PresetValidationReport& report, const std::string& path, int part)
{
    const auto found = preset.mValues.find("Part" + std::to_string(part) + "_OnOff");
    if (found != preset.mValues.end() && found->second <= 0.5f)
        AddValidationEntry(report, 14, "Part " + std::to_string(part) + " should be ON in " + path, preset);
}

// The flag is only ever raised here, never cleared, so the caller must give it a start value.
// Apart from the trimmed comment the preset is left as it is, even where the flag is raised.
void ValidatePresetMetadata(PresetValidationReport& errorReport, PresetValidationReport& warningReport,
                            PresetData& preset, const AllowedTypeMap& allowedTypes,
                            const AllowedCharacteristicMap& allowedCharacteristics,
                            const std::vector<std::string>& packNames, uint8_t& modifiedFlag, bool checkSoundDesigner)
{
    auto& id = preset.mId;
    if (kSupersededInstruments.count(id.mInstrument) != 0)
        return;
    const std::string path = GetValidationPath(id);
    auto error = [&](int32_t type, const std::string& message) { AddValidationEntry(errorReport, type, message, preset); };
    auto warning = [&](int32_t type, const std::string& message) { AddValidationEntry(warningReport, type, message, preset); };

    // Identity flags.
    if (!id.mIsFactory)
    {
        error(8, path);
        modifiedFlag = 1;
    }
    if (id.mIsFavorite)
    {
        error(9, path);
        modifiedFlag = 1;
    }
    if (id.mInstrument == 60 && id.mMode == eMode_Single)
        error(35, path);
    // The three indices share one finding, since the test stops at the first that fails.
    if (!CheckVariationIndex(preset, 0) || !CheckVariationIndex(preset, 1) || !CheckVariationIndex(preset, 2))
        error(7, path);

    // Type and subtype.
    if (!allowedTypes.empty())
    {
        // An empty table switches the type and subtype checks off instead of rejecting every type.
        const auto type = allowedTypes.find(id.mType);
        if (type == allowedTypes.end())
            error(22, "Invalid Type " + id.mType + " for file " + path);
        else if (!(id.mInstrument == 26 && id.mMode == eMode_Single))
        {
            // Only "Template" may go without a subtype. A subtype that is present must be in the
            // list of its type, for "Template" too.
            if ((id.mSubtype.empty() && id.mType != "Template") ||
                (!id.mSubtype.empty() && !ListContains(type->second, id.mSubtype)))
                error(11, "Invalid SubType " + id.mSubtype + " [Type:" + id.mType + "] for file " + path);
        }
    }

    if (checkSoundDesigner && GetSoundDesignerNameSet().count(id.mSoundDesigner) == 0)
        error(23, "Invalid Sound Designer " + id.mSoundDesigner + " for file " + path);

    // The second branch needs an empty artist. The leading space in " Tribute" means the word must
    // follow another one in the bank name.
    if (!id.mArtist.empty() && GetTributeArtistSet().count(id.mArtist) == 0)
        error(24, "Invalid Tribute Artist " + id.mArtist + " for file " + path);
    else if (id.mArtist.empty() && id.mBank.find(" Tribute") != std::string::npos)
        error(24, "Tribute pack " + id.mBank + " have empty Tribute Artist for file" + path);

    // Default preset and characteristics.
    if (id.mName == "Default")
    {
        // The exception for effects depends on kOwnInstrumentId, not on the instrument of the
        // preset.
        if (id.mType != "Template" && !IsEffectInstrument(kOwnInstrumentId))
            error(22, "Expected Type:Template for file " + path);
        if (!id.mSubtype.empty())
            error(11, "Expected empty Subtype for file " + path);
        for (const auto& [kind, values] : id.mCharacteristics)
            if (!values.empty())
                error(10, "Expected empty characs for file " + path);
    }
    else
    {
        std::size_t total = 0;
        // Values are counted, not kinds, so kinds with empty lists still lead to the warning
        // below. Invalid values count as well: a preset with a single bad value gets the error but
        // not the warning.
        for (const auto& [kind, values] : id.mCharacteristics)
        {
            // A kind that the table doesn't know makes each of its values an error.
            const auto allowed = allowedCharacteristics.find(kind);
            for (const auto& value : values)
            {
                ++total;
                if (allowed == allowedCharacteristics.end() || !ListContains(allowed->second, value))
                    error(10, kind + "|" + value + " for file " + path);
            }
        }
        if (total == 0)
            warning(10, "No characteristic on file " + path);
    }

    // Pack membership.
    const bool inPacks = ListContains(packNames, id.mBank);
    bool accepted = inPacks;
    // The three instruments with banks of their own never raise the flag here. For the others, a
    // bank outside packNames both raises it and gives finding 25.
    if (id.mInstrument == 26 && id.mMode == eMode_Single)
        accepted = inPacks || GetSamplerBankNameSet().count(id.mBank) != 0;
    else if (id.mInstrument == 66)
        accepted = inPacks || id.mBank == "Quillet 2.0";
    else if (id.mInstrument == 22)
    {
        static const std::set<std::string> velunt = {"Velunt 2.0", "Velunt 3.0", "Velunt 3.5", "Velunt 4.0", "Velunt 5.0"};
        accepted = inPacks || velunt.count(id.mBank) != 0;
    }
    else if (!inPacks)
        modifiedFlag = 1;
    if (!accepted)
        error(25, id.mBank + " for file " + path);

    for (const auto& entry : preset.mDataValues)
        if (entry.first.find("__STATE__RESERVED__") != std::string::npos)
        {
            // The break keeps this to one warning per preset, however many keys match.
            warning(15, "Data param __STATE__RESERVED__ found for file " + path);
            break;
        }

    // Comment wording.
    id.mComment = TrimWhiteSpace(id.mComment);
    // Bound after the trim, so the tests below see the final text: a comment stored as "Warm pad.
    // " ends in a full stop here.
    const std::string& comment = id.mComment;
    const std::size_t n = comment.size();
    // Texts below two bytes get this warning alone, which also guarantees that back() and front()
    // below have a character to read.
    if (n < 2)
        warning(20, path);
    else
    {
        // Length is in bytes: 19 is too short, 20 passes.
        if (n <= 19)
            warning(19, path);
        const char last = comment.back();
        if (last != '.' && last != '?' && last != '!')
            warning(1, path);
        const char first = comment.front();
        // For instrument 26 a comment may also open with ".IN".
        if (!IsUpper(first) && !IsLeadingChar(first) && !(id.mInstrument == 26 && n > 2 && comment.compare(0, 3, ".IN") == 0))
            warning(0, path);
    }

    // Pack name wording, trademark word and length.
    if (PackWordingFault(id.mBank))
        error(18, "Pack " + id.mBank + " for file " + path);
    if (id.mBank.find('_') != std::string::npos)
        error(6, id.mBank);
    if (id.mName != "Moody Vaskuy")
    {
        // Searched in lower case and anywhere in the name, so "VASK" inside a longer word is found
        // too. One preset is exempt by its exact name.
        if (ToLowerAscii(id.mName).find("vask") != std::string::npos)
            error(29, id.mName);
    }
    // Counted in bytes, so an accented letter in UTF-8 takes two of the 24.
    if (id.mBank.size() > 24)
        error(21, "24 characters max for instrument " + GetInstrumentBaseName(ToInstrumentId(id.mInstrument)));

    // Preset name wording.
    if (id.mName.find("( ") != std::string::npos)
        error(2, path);
    if (id.mName.find(" )") != std::string::npos)
        error(3, path);
    if (id.mName.find('_') != std::string::npos)
        error(4, path);
    if (PresetWordingFault(id.mName))
        error(5, path);

    // Macros and parts.
    CheckMacroRanges(preset, warningReport, path, 0);
    if (id.mInstrument == 60)
    {
        // Both slots have macro keys of their own, and both parts must be on whatever the mode is.
        CheckMacroRanges(preset, warningReport, path, 1);
        CheckMacroRanges(preset, warningReport, path, 2);
        CheckPartEnabled(preset, errorReport, path, 1);
        CheckPartEnabled(preset, errorReport, path, 2);
        // Main-slot macros are accepted only in a multi preset with both parts filled. Otherwise
        // each assigned mapping is an error of its own.
        if (id.mMode != eMode_Multi || id.mInstrumentPart1 == 0 || id.mInstrumentPart2 == 0)
            for (int m = 1; m <= 4; ++m)
                for (int t = 1; t <= 36; ++t)
                {
                    const std::string key = "Macro" + std::to_string(m) + "_Mapped" + std::to_string(t);
                    if (MappingAssigned(preset, key))
                        error(13, key + " mapped in " + path);
                }
    }

    // The main slot and both part slots are tested one by one, so a preset can get up to three
    // findings with the same text.
    for (const char* key : {"HardwareMappingChanged", "_Slot1_HardwareMappingChanged", "_Slot2_HardwareMappingChanged"})
    {
        const auto found = preset.mValues.find(key);
        if (found != preset.mValues.end() && found->second == 1.0f)
            error(16, "Ovix mappings changed in preset " + path);
    }
}

// Splits the comment at white space, cleans each word and asks the speller. Each unknown word
// becomes one finding 44, such as "Name: wrod -> (word, rod)", in the order of the comment.
void SpellCheckComment(PresetValidationReport& report, const PresetData& preset, Hunspell& speller)
{
    if (preset.mId.mInstrument == 16 || preset.mId.mInstrument == 18)
        return;
    const std::string prefix = preset.mId.mName + ": ";
    std::vector<std::string> entries;
    std::string word;
    const std::string& comment = preset.mId.mComment;
    auto checkWord = [&](std::string w) {
        // The trailing mark goes first: in "(warm)," the comma would otherwise hide the closing
        // bracket from the pair test below.
        if (!w.empty() && std::string("?,;:!+&-;.").find(w.back()) != std::string::npos)
            w.pop_back();
        std::vector<std::string> tokens;
        bool single = false;
        if (w.size() >= 2)
        {
            static const std::map<char, char> pairs = {{'"', '"'}, {'\'', '\''}, {'(', ')'}, {'[', ']'}};
            const auto closing = pairs.find(w.front());
            if (closing != pairs.end() && w.back() == closing->second)
            {
                w = w.substr(1, w.size() - 2);
                single = w.size() < 2;
            }
        }
        // "kick/snare" is checked as two words. Only the first slash splits, and a slash at either
        // end doesn't.
        const auto slash = w.find('/');
        if (!single && slash != std::string::npos && slash != 0 && slash != w.size() - 1)
        {
            tokens.push_back(w.substr(0, slash));
            tokens.push_back(w.substr(slash + 1));
        }
        else
        {
            tokens.push_back(w);
        }
        for (const auto& token : tokens)
        {
            // Brackets and quotes around a word or a few words, "(a few words)", are no part of it.
            std::string word = token;
            // A token made up only of brackets and quotes ends up empty here and is then skipped,
            // as it has no letter.
            while (!word.empty() && std::string("(['\"").find(word.front()) != std::string::npos)
                word.erase(0, 1);
            while (!word.empty() && std::string(")]'\"").find(word.back()) != std::string::npos)
                word.pop_back();
            // Numbers, ratios and counts ("1:1", "+7", "2's") are no words to spell.
            std::string stem = word;
            // The stem only decides whether there is a word at all: "2's" leaves "2" and is
            // skipped, while "pad's" goes to the speller whole.
            if (stem.size() > 2 && stem.compare(stem.size() - 2, 2, "'s") == 0)
                stem.resize(stem.size() - 2);
            // The unsigned parameter matters, as isalpha is undefined for the negative values a
            // plain char can have.
            const bool isWord = std::any_of(stem.begin(), stem.end(),
                                            [](unsigned char c) { return std::isalpha(c) != 0; });
            if (!isWord || speller.spell(word))
                continue;
            std::string entry = word;
            const auto suggestions = speller.suggest(word);
            if (!suggestions.empty())
            {
                entry += " -> (";
                for (std::size_t i = 0; i < suggestions.size(); ++i)
                    entry += (i == 0 ? "" : ", ") + suggestions[i];
                entry += ")";
            }
            entries.push_back(entry);
        }
    };
    for (char c : comment)
    {
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            if (!word.empty())
                checkWord(word);
            word.clear();
        }
        else
        {
            word.push_back(c);
        }
    }
    // The last word has no white space after it, so the loop hasn't checked it yet.
    if (!word.empty())
        checkWord(word);
    for (const auto& entry : entries)
        AddValidationEntry(report, 44, prefix + entry, preset);
}

} // namespace Corvane::JuceCorvaneLib
