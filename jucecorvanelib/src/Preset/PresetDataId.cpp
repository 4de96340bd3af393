/*
 * Keeps a preset's identity in two forms, typed members and a text map, and converts between them.
 * Writing leaves out members that hold their default, and reading puts the same default back for a
 * missing key, so the two sync methods must agree on key names and defaults. Characteristics pass
 * through a small text format of their own, with ; after a kind, a comma before its names and |
 * between them. The remaining functions derive a log line, an equality test, a path and a JSON
 * summary from the members.
 */
#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const std::string* Find(const std::map<std::string, std::string>& metadata, const std::string& key)
{
    const auto found = metadata.find(key);
    return found == metadata.end() ? nullptr : &found->second;
}

// Only an absent key gives the missing value. Text that does not start with a number, or is out of
// range, makes std::stoi throw.
int32_t ReadInt(const std::map<std::string, std::string>& metadata, const std::string& key, int32_t missing)
{
    const std::string* text = Find(metadata, key);
    return text == nullptr ? missing : static_cast<int32_t>(std::stoi(*text, nullptr, 10));
}

// Reads back what the writer stored through a cast to uint32_t: -1 is written as 4294967295, which
// std::stoi would reject for a 32-bit int, and the casts here turn it into -1 again.
int32_t ReadUnsigned(const std::map<std::string, std::string>& metadata, const std::string& key)
{
    const std::string* text = Find(metadata, key);
    return text == nullptr ? 0 : static_cast<int32_t>(static_cast<uint32_t>(std::stoul(*text, nullptr, 10)));
}

std::string ReadText(const std::map<std::string, std::string>& metadata, const std::string& key)
{
    const std::string* text = Find(metadata, key);
    return text == nullptr ? std::string() : *text;
}

// The last piece is always added, even when empty, so "a;" gives "a" and "", and an empty text
// gives one empty piece. Callers have to allow for that.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text)
    {
        if (c == separator)
        {
            parts.push_back(current);
            current.clear();
        }
        else
        {
            current.push_back(c);
        }
    }
    parts.push_back(current);
    return parts;
}
} // namespace

// Members win over the map: a key is written when its member holds something and erased otherwise,
// so no stale entry outlives a cleared member. Keys not named here stay as they are. A part's
// version is kept or dropped with its instrument, not by its own text.
void PresetDataId::SyncMetadataFromMembers()
{
    auto& m = mMetadata;
    auto set = [&m](const std::string& key, bool keep, const std::string& value) {
        if (keep)
            m[key] = value;
        else
            m.erase(key);
    };
    set("PlaylistPreset", mPlaylistPreset > 0, std::to_string(mPlaylistPreset));
    set("InstrumentPart1", mInstrumentPart1 != 0, std::to_string(static_cast<uint32_t>(mInstrumentPart1)));
    set("InstVersionPart1", mInstrumentPart1 != 0, mInstVersionPart1);
    set("InstrumentPart2", mInstrumentPart2 != 0, std::to_string(static_cast<uint32_t>(mInstrumentPart2)));
    set("InstVersionPart2", mInstrumentPart2 != 0, mInstVersionPart2);
    set("InstrumentPart1VariationIdx", mPart1VariationIndex != -1, std::to_string(mPart1VariationIndex));
    set("InstrumentPart2VariationIdx", mPart2VariationIndex != -1, std::to_string(mPart2VariationIndex));
    set("QvoVersionFirst", !mQvoVersionFirst.empty(), mQvoVersionFirst);
    set("QvoVersionLast", !mQvoVersionLast.empty(), mQvoVersionLast);
    set("OriginalPackName", !mOriginalPackName.empty(), mOriginalPackName);
    set("OriginalPresetName", !mOriginalPresetName.empty(), mOriginalPresetName);
    set("OriginalFactory", mIsOriginalFactory, "1");
    set("Artist", !mArtist.empty(), mArtist);
    set("Subtype", !mSubtype.empty(), mSubtype);
    set("Type", !mType.empty(), mType);
    set("Characteristics", !mCharacteristics.empty(), EncodeCharacteristics(mCharacteristics));
    set("HardwareVersion", mHardwareVersion != -1, std::to_string(mHardwareVersion));
    set("IsInitPreset", mIsInitPreset != -1, std::to_string(mIsInitPreset));
    m.erase("Tags");
}

// The defaults for missing keys match the values the writer leaves out: 0 for an instrument, -1
// for a variation, the hardware version and the init flag. A number that fails to parse throws
// midway, with the earlier members already replaced.
void PresetDataId::SyncMembersFromMetadata()
{
    const auto& m = mMetadata;
    mPlaylistPreset = ReadInt(m, "PlaylistPreset", 0);
    mInstrumentPart1 = ReadUnsigned(m, "InstrumentPart1");
    mInstVersionPart1 = ReadText(m, "InstVersionPart1");
    mInstrumentPart2 = ReadUnsigned(m, "InstrumentPart2");
    mInstVersionPart2 = ReadText(m, "InstVersionPart2");
    mPart1VariationIndex = ReadInt(m, "InstrumentPart1VariationIdx", -1);
    mPart2VariationIndex = ReadInt(m, "InstrumentPart2VariationIdx", -1);
    mQvoVersionFirst = ReadText(m, "QvoVersionFirst");
    mQvoVersionLast = ReadText(m, "QvoVersionLast");
    mOriginalPackName = ReadText(m, "OriginalPackName");
    mOriginalPresetName = ReadText(m, "OriginalPresetName");
    mIsOriginalFactory = ReadInt(m, "OriginalFactory", 0) > 0;
    mArtist = ReadText(m, "Artist");
    mSubtype = ReadText(m, "Subtype");
    mType = ReadText(m, "Type");
    if (const std::string* characteristics = Find(m, "Characteristics"))
    {
        for (auto& [kind, values] : DecodeCharacteristics(*characteristics))
            mCharacteristics[kind] = std::move(values);
    }
    else
    {
        mCharacteristics.clear();
    }
    mHardwareVersion = ReadInt(m, "HardwareVersion", -1);
    mIsInitPreset = ReadInt(m, "IsInitPreset", -1);
}

// A kind "Genre" with "House" and "Techno" and a kind "Style" without names become
// "Genre,House|Techno;Style,;". Nothing is escaped, so kinds and names must not contain a comma, |
// or ;.
std::string EncodeCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics)
{
    std::string text;
    for (const auto& [kind, values] : characteristics)
    {
        text += kind + ",";
        for (std::size_t i = 0; i < values.size(); ++i)
            text += (i == 0 ? "" : "|") + values[i];
        text += ";";
    }
    return text;
}

std::map<std::string, std::vector<std::string>> DecodeCharacteristics(const std::string& text)
{
    std::map<std::string, std::vector<std::string>> characteristics;
    // The ; that closes the last kind leaves an empty piece at the end, which is skipped. If a
    // kind occurs twice, the later one replaces the earlier.
    for (const auto& piece : Split(text, ';'))
    {
        if (piece.empty())
            continue;
        const auto parts = Split(piece, ',');
        // "Kind," is a kind without names, as it is written.
        std::vector<std::string> values;
        // Without the empty test, Split would turn "Style," into a kind with one empty name, and
        // the text would not read back as it was encoded.
        if (parts.size() >= 2 && !parts[1].empty())
            values = Split(parts[1], '|');
        characteristics[parts[0]] = std::move(values);
    }
    return characteristics;
}

std::string PresetDataId::ToString() const
{
    std::ostringstream s;
    s << "p : " << mName << " sd : " << mSoundDesigner << " pk : " << mBank
      << " i : " << GetInstrumentBaseName(ToInstrumentId(mInstrument)) << " " << mVariationIndex
      << " t : " << mType << " st : " << mSubtype << " m : " << (mMode == 0 ? "Single" : "Multi") << " c : [";
    for (const auto& [kind, values] : mCharacteristics)
    {
        s << " [" << kind << ", ";
        for (std::size_t i = 0; i < values.size(); ++i)
            s << (i == 0 ? "" : ", ") << values[i];
        s << "] ";
    }
    s << "] (" << (mIsFactory ? "Factory" : "User") << ")";
    return s.str();
}

// Variation indices, part fields and mMetadata take no part, so ids that differ only there count
// as equal; ArePresetsEqual inherits this.
bool operator==(const PresetDataId& a, const PresetDataId& b)
{
    return a.mName == b.mName && a.mSoundDesigner == b.mSoundDesigner && a.mBank == b.mBank &&
           a.mArtist == b.mArtist && a.mType == b.mType && a.mSubtype == b.mSubtype &&
           a.mInstrument == b.mInstrument && a.mIsFavorite == b.mIsFavorite &&
           a.mCharacteristics == b.mCharacteristics && a.mComment == b.mComment &&
           a.mIsFactory == b.mIsFactory && a.mStoredNumber == b.mStoredNumber &&
           a.mInstrumentVersion == b.mInstrumentVersion && a.mByte1 == b.mByte1 && a.mByte2 == b.mByte2 &&
           a.mByte3 == b.mByte3 && a.mMode == b.mMode;
}

// Joins root, origin, bank and name, skipping empty ones and adding no second slash after a root
// that ends in one. An empty root with bank "B" and name "N" gives "User/B/N", or "User/N" without
// a bank. The origin follows the argument, not id.mIsFactory.
std::string GetPresetPath(const PresetDataId& id, const std::string& root, bool isFactory)
{
    std::string path = root;
    const std::string origin = isFactory ? "Factory" : "User";
    for (const std::string* part : {&origin, &id.mBank, &id.mName})
    {
        if (part->empty())
            continue;
        if (!path.empty() && path.back() != '/')
            path += "/";
        path += *part;
    }
    return path;
}

// A factory preset is described by its path alone, while a user preset also gives its name, type
// and instrument. The preset_modified key is present only when modified is true, so readers must
// take its absence as unmodified.
nlohmann::json GetPresetInfoJson(const PresetDataId& id, bool modified)
{
    nlohmann::json info = nlohmann::json::object();
    info["path"] = GetInstrumentName(ToInstrumentId(id.mInstrument), true) + "/" + GetPresetPath(id, "", id.mIsFactory);
    if (!id.mIsFactory)
    {
        info["preset_name"] = id.mName;
        info["type_name"] = id.mType;
        info["instrument_name"] = GetInstrumentBaseName(ToInstrumentId(id.mInstrument));
    }
    if (modified)
        info["preset_modified"] = "1";
    return info;
}

} // namespace Corvane::JuceCorvaneLib
