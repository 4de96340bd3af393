/*
 * Writes and reads preset records, favourite flags of factory presets and lists of files as text
 * archives. The format is positional: each reader must consume fields in exactly the order its
 * writer emits them, including values it then drops. Preset reading goes through ReadHead, which
 * checks the version and fills the id, and then takes the part ids, sub-lists, float map and text
 * map. Older class versions are handled by stopping early or converting, so members they do not
 * store keep their defaults. Unsupported versions and refused content end in an exception, not in
 * a partial result.
 */
#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include "jucecorvanelib/src/Preset/PresetTextArchive.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Class keys of the archive's class information.
const std::string kPresetDataClass = "PresetData";
const std::string kIdClass = "PresetDataId";
const std::string kFactoryModifiedClass = "PresetDataFactoryModified";
const std::string kFileClass = "FileToImport";
const std::string kTextListClass = "vector<string>";
const std::string kIdListClass = "vector<PresetDataId>";
const std::string kIdListListClass = "vector<vector<PresetDataId>>";
const std::string kFileListClass = "vector<FileToImport>";
const std::string kFloatMapClass = "map<string,float>";
const std::string kTextMapClass = "map<string,string>";
const std::string kFloatPairClass = "pair<string,float>";
const std::string kTextPairClass = "pair<string,string>";

// One limit serves two separately stored versions, that of the preset record and that of each id
// inside it.
constexpr uint32_t kHighestReadableVersion = 9;

// Containers are filled one element at a time: a declared count never reserves more than
// this, so a damaged count fails at the end of the input instead of allocating.
constexpr uint64_t kMaxReserve = 1024;

// Lists and maps share one header: class information, element count, item version, then the
// elements. ReadTextList takes them in this order.
void WriteTextList(TextOArchive& o, const std::vector<std::string>& list)
{
    o.ClassInfo(kTextListClass, 0);
    o.Unsigned(list.size());
    o.Unsigned(0);
    for (const auto& text : list)
        o.Text(text);
}

std::vector<std::string> ReadTextList(TextIArchive& in)
{
    in.ClassVersion(kTextListClass);
    const uint64_t count = in.Unsigned();
    // The item version is not used here, but it must be consumed or the first text would be read
    // from the wrong place.
    in.ItemVersion();
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(std::min(count, kMaxReserve)));
    for (uint64_t i = 0; i < count; ++i)
        list.push_back(in.Text());
    return list;
}

void WriteTextMap(TextOArchive& o, const std::map<std::string, std::string>& map)
{
    o.ClassInfo(kTextMapClass, 0);
    o.Unsigned(map.size());
    o.Unsigned(0);
    for (const auto& [key, value] : map)
    {
        o.ClassInfo(kTextPairClass, 0);
        o.Text(key);
        o.Text(value);
    }
}

std::map<std::string, std::string> ReadTextMap(TextIArchive& in)
{
    in.ClassVersion(kTextMapClass);
    const uint64_t count = in.Unsigned();
    in.ItemVersion();
    std::map<std::string, std::string> map;
    for (uint64_t i = 0; i < count; ++i)
    {
        in.ClassVersion(kTextPairClass);
        std::string key = in.Text();
        std::string value = in.Text();
        // Written in key order: each key goes in at the end without a search (in any order, a
        // repeated key keeps its first value).
        map.emplace_hint(map.end(), std::move(key), std::move(value));
    }
    return map;
}

void WriteFloatMap(TextOArchive& o, const std::map<std::string, float>& map)
{
    o.ClassInfo(kFloatMapClass, 0);
    o.Unsigned(map.size());
    o.Unsigned(0);
    for (const auto& [key, value] : map)
    {
        o.ClassInfo(kFloatPairClass, 0);
        o.Text(key);
        o.Float(value);
    }
}

// Built in the nodes of reused as long as the archive's names come in its order (the same
// record read again): each value is written over the one of that name. From the first other name
// on, the rest of reused goes and the map grows as a fresh one would, so the result is the same.
std::map<std::string, float> ReadFloatMap(TextIArchive& in, std::map<std::string, float>&& reused = {})
{
    in.ClassVersion(kFloatMapClass);
    const uint64_t count = in.Unsigned();
    in.ItemVersion();
    std::map<std::string, float> map = std::move(reused);
    auto next = map.begin();
    std::string key;
    for (uint64_t i = 0; i < count; ++i)
    {
        in.ClassVersion(kFloatPairClass);
        in.TextInto(key);
        const float value = in.Float();
        if (next != map.end())
        {
            // Example: reused holds a, b, c and the archive a, b, d. The nodes of a and b are
            // overwritten; d differs from c, so c is erased and d is added. From then on next is
            // the end and this branch is not entered again.
            if (next->first == key)
            {
                (next++)->second = value;
                continue;
            }
            next = map.erase(next, map.end());
        }
        map.emplace_hint(map.end(), key, value);   // in key order, as ReadTextMap
    }
    // Drops reused entries left over when the archive has fewer names than the old map.
    map.erase(next, map.end());
    return map;
}

// The field order is the one ReadId expects for version 7, so a change here needs a new class
// version and a matching branch there. The id is not const because the metadata sync may update
// it.
void WriteId(TextOArchive& o, PresetDataId& id)
{
    o.ClassInfo(kIdClass, PresetDataId::kClassVersion);
    o.Text(id.mName);
    o.Text(id.mBank);
    o.Signed(id.mInstrument);
    o.Text(id.mSoundDesigner);
    o.Text(id.mTypeText);
    WriteTextList(o, id.mTextList);
    o.Bool(id.mIsFactory);
    o.Bool(id.mIsFavorite);
    o.Text(id.mComment);
    o.Unsigned(id.mStoredNumber);
    o.Text(id.mInstrumentVersion);
    o.Unsigned(id.mByte1);
    o.Unsigned(id.mByte2);
    o.Unsigned(id.mByte3);
    o.Signed(id.mMode);
    o.Signed(id.mVariationIndex);
    // The list of product ids carries no class information.
    o.Unsigned(id.mProductIds.size());
    o.Unsigned(0);
    for (int32_t productId : id.mProductIds)
        o.Signed(productId);
    o.Text(id.mExtraText);
    // Must run before the map is written, so that the metadata carries the current member values.
    // ReadId syncs the other way after reading.
    id.SyncMetadataFromMembers();
    WriteTextMap(o, id.mMetadata);
}

int32_t ReadInt32(TextIArchive& in)
{
    return static_cast<int32_t>(in.Signed(INT32_MIN, INT32_MAX));
}

uint8_t ReadByte(TextIArchive& in)
{
    return static_cast<uint8_t>(in.Unsigned(UINT8_MAX));
}

// Each version appends to the one before, so the function returns where the stored version ends.
// Version 1 ends after the instrument version, 2 and 3 add the three bytes and the mode, 4 the
// variation, 5 the product ids and extra text. From 6 on metadata follows in some form. An early
// return leaves the remaining members as the caller passed them.
void ReadId(TextIArchive& in, PresetDataId& id)
{
    const uint32_t v = in.ClassVersion(kIdClass);
    if (v > kHighestReadableVersion)
        throw std::runtime_error("PresetDataId version " + std::to_string(v) + " is too high. Can't read preset.");
    id.mName = in.Text();
    if (v == 0)
    {
        id.mSoundDesigner = in.Text();
        id.mTypeText = in.Text();
        id.mIsFactory = in.Bool();
        // Version 0 stores no bank, so it is derived from the factory flag.
        id.mBank = id.mIsFactory ? "Factory" : "User";
        return;
    }
    id.mBank = in.Text();
    id.mInstrument = ReadInt32(in);
    id.mSoundDesigner = in.Text();
    id.mTypeText = in.Text();
    id.mTextList = ReadTextList(in);
    id.mIsFactory = in.Bool();
    id.mIsFavorite = in.Bool();
    id.mComment = in.Text();
    id.mStoredNumber = in.Unsigned();
    id.mInstrumentVersion = in.Text();
    if (v == 1)
        return;
    id.mByte1 = ReadByte(in);
    id.mByte2 = ReadByte(in);
    id.mByte3 = ReadByte(in);
    id.mMode = ReadInt32(in);
    if (v <= 3)
        return;
    id.mVariationIndex = ReadInt32(in);
    if (v == 4)
        return;
    const uint64_t count = in.Unsigned();
    in.ItemVersion();
    id.mProductIds.clear();
    for (uint64_t i = 0; i < count; ++i)
        id.mProductIds.push_back(ReadInt32(in));
    id.mExtraText = in.Text();
    if (v == 5)
        return;
    // Version 6 has a single number where later versions have the metadata map. It is turned into
    // a map entry, 1500 becoming the text 1500, and zero adds no entry.
    if (v == 6)
    {
        const uint64_t duration = in.Unsigned();
        if (duration != 0)
            id.mMetadata["SampleDuration"] = std::to_string(duration);
        return;
    }
    id.mMetadata = ReadTextMap(in);
    id.SyncMembersFromMetadata();
    // The list is dropped but has to be consumed, since the playlist number or the next record
    // follows it.
    if (v >= 8)
        ReadTextList(in);   // written empty by those versions
    if (v == 9)
        id.mPlaylistPreset = ReadInt32(in);
}

void WriteIdList(TextOArchive& o, std::vector<PresetDataId>& list)
{
    o.ClassInfo(kIdListClass, 0);
    o.Unsigned(list.size());
    o.Unsigned(PresetDataId::kClassVersion);
    for (auto& id : list)
        WriteId(o, id);
}

// A preset names a few parts; each id read costs about a kilobyte for a dozen bytes of file, so
// longer lists from outside are refused.
constexpr uint64_t kMaxPartIds = 256;

// Used for the ids in one list and also for the number of sub-lists, so each level is limited to
// 256. The check comes before any element is read.
uint64_t PartIdCount(TextIArchive& in)
{
    const uint64_t count = in.Unsigned();
    if (count > kMaxPartIds)
        throw TextArchiveError("too many part ids: " + std::to_string(count));
    return count;
}

std::vector<PresetDataId> ReadIdList(TextIArchive& in)
{
    in.ClassVersion(kIdListClass);
    const uint64_t count = PartIdCount(in);
    in.ItemVersion();
    std::vector<PresetDataId> list;
    list.reserve(static_cast<std::size_t>(std::min(count, kMaxReserve)));
    for (uint64_t i = 0; i < count; ++i)
    {
        // The element is created first and filled in place, which avoids moving a finished id into
        // the list.
        list.emplace_back();
        ReadId(in, list.back());
    }
    return list;
}

void CheckPresetDataVersion(uint32_t v)
{
    if (v > kHighestReadableVersion)
        throw std::runtime_error("PresetData version " + std::to_string(v) + " is too high. Can't read preset.");
}

// Holds the values that version 0 stores ahead of the id until the id itself has been read.
struct Version0Prefix
{
    uint8_t a = 0, b = 0, c = 0;
    int32_t m = 0;
};

// Steps shared by the whole record and the head-only reader: version check, version-0 prefix
// and id. Returns the class version of the stored PresetData.
uint32_t ReadHead(TextIArchive& in, PresetData& preset)
{
    const uint32_t v = in.ClassVersion(kPresetDataClass);
    CheckPresetDataVersion(v);
    if (v == 0)
    {
        Version0Prefix prefix;
        prefix.a = ReadByte(in);
        prefix.b = ReadByte(in);
        prefix.c = ReadByte(in);
        prefix.m = ReadInt32(in);
        // This flag is not kept, but skipping the read would shift everything after it.
        in.Bool();
        ReadId(in, preset.mId);
        // Assigned after ReadId, which may set the same members from the id's own record. The
        // first two bytes are stored in swapped order: the first goes to mByte2 and the second to
        // mByte1. Any positive mode becomes eMode_Multi, while zero and negative modes are kept.
        preset.mId.mByte2 = prefix.a;
        preset.mId.mByte1 = prefix.b;
        preset.mId.mByte3 = prefix.c;
        preset.mId.mMode = prefix.m > 0 ? eMode_Multi : prefix.m;
    }
    else
    {
        ReadId(in, preset.mId);
    }
    return v;
}

// Standard text-to-float conversion: leading blanks skipped, longest numeric prefix taken.
bool ConvertToFloat(const std::string& text, float& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so an old ERANGE would otherwise
    // reject a good number. On failure value is left untouched. Texts such as nan and inf do
    // convert; the check at the end of ReadPresetArchive catches them.
    errno = 0;
    const float converted = std::strtof(start, &end);
    if (end == start || errno == ERANGE)
        return false;
    value = converted;
    return true;
}
} // namespace

// Changes the preset it writes: ids get their metadata synced and non-finite values become 0.
// Without that replacement ReadPresetArchive would refuse the whole record.
void WritePresetArchive(std::ostream& out, PresetData& preset)
{
    TextOArchive o(out);
    o.ClassInfo(kPresetDataClass, PresetData::kClassVersion);
    WriteId(o, preset.mId);
    WriteIdList(o, preset.mChildren);
    o.ClassInfo(kIdListListClass, 0);
    o.Unsigned(preset.mChildrenSubLists.size());
    o.Unsigned(0);
    for (auto& list : preset.mChildrenSubLists)
        WriteIdList(o, list);
    for (auto& entry : preset.mValues)
        if (!std::isfinite(entry.second))
            entry.second = 0.0f;
    WriteFloatMap(o, preset.mValues);
    WriteTextMap(o, preset.mDataValues);
    o.Close();
}

PresetData ReadPresetArchive(std::istream& stream) { return ReadPresetArchive(stream, {}); }

// reusedValues only supplies map nodes and does not affect the result. Its contents are taken over
// once the float map is reached, so the caller must not rely on them afterwards, even if the read
// throws.
PresetData ReadPresetArchive(std::istream& stream, std::map<std::string, float>&& reusedValues)
{
    TextIArchive in(stream);
    PresetData preset;
    const uint32_t v = ReadHead(in, preset);
    preset.mChildren = ReadIdList(in);
    // Records below version 3 have no sub-lists and go straight on to the float map.
    if (v >= 3)
    {
        in.ClassVersion(kIdListListClass);
        const uint64_t count = PartIdCount(in);
        in.ItemVersion();
        for (uint64_t i = 0; i < count; ++i)
            preset.mChildrenSubLists.push_back(ReadIdList(in));
    }
    preset.mValues = ReadFloatMap(in, std::move(reusedValues));
    preset.mDataValues = ReadTextMap(in);
    // In version 0 numbers can sit in the text map. An entry with text 0.25 moves to mValues,
    // replacing a value of the same name, while one with text Pad stays. Texts are moved out
    // during the loop, so the old map must be replaced afterwards.
    if (v == 0)
    {
        std::map<std::string, std::string> remaining;
        for (auto& [key, text] : preset.mDataValues)
        {
            float value = 0.0f;
            if (ConvertToFloat(text, value))
                preset.mValues[key] = value;
            else
                remaining.emplace(key, std::move(text));
        }
        preset.mDataValues = std::move(remaining);
    }
    // Stored values are normalised numbers: a record that carries NaN or infinity is refused whole,
    // before any of it reaches parameters.
    for (const auto& [name, value] : preset.mValues)
        if (!std::isfinite(value))
            throw TextArchiveError("value of " + name + " is not a number");
    return preset;
}

// Stops after the id, so children, values and data entries stay at their defaults and their
// content is not checked. This spares a caller who needs only the id from reading the whole
// record.
PresetDataParseHelper ReadPresetArchiveHead(std::istream& stream)
{
    TextIArchive in(stream);
    PresetDataParseHelper head;
    ReadHead(in, head);
    return head;
}

void WriteFactoryModifiedArchive(std::ostream& out, const PresetDataFactoryModified& record)
{
    TextOArchive o(out);
    o.ClassInfo(kFactoryModifiedClass, PresetDataFactoryModified::kClassVersion);
    o.Bool(record.mIsFavorite);
    o.Close();
}

PresetDataFactoryModified ReadFactoryModifiedArchive(std::istream& stream)
{
    TextIArchive in(stream);
    // The version is consumed but not examined, as a single layout with one flag is read.
    in.ClassVersion(kFactoryModifiedClass);
    PresetDataFactoryModified record;
    record.mIsFavorite = in.Bool();
    return record;
}

void WriteFilesArchive(std::ostream& out, const std::vector<FileToImport>& files)
{
    TextOArchive o(out);
    o.ClassInfo(kFileListClass, 0);
    o.Unsigned(files.size());
    o.Unsigned(FileToImport::kClassVersion);
    for (const auto& file : files)
    {
        o.ClassInfo(kFileClass, FileToImport::kClassVersion);
        o.Text(file.mPath);
        o.Text(file.mContent);
    }
    o.Close();
}

// The count is not used to reserve memory. Files are appended as they are read, and an exception
// on the way discards the list.
std::vector<FileToImport> ReadFilesArchive(std::istream& stream)
{
    TextIArchive in(stream);
    in.ClassVersion(kFileListClass);
    const uint64_t count = in.Unsigned();
    in.ItemVersion();
    std::vector<FileToImport> files;
    for (uint64_t i = 0; i < count; ++i)
    {
        in.ClassVersion(kFileClass);
        FileToImport file;
        file.mPath = in.Text();
        file.mContent = in.Text();
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace Corvane::JuceCorvaneLib
