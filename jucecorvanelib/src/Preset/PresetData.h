#pragma once

// The preset record: parameter values, data parameters, identity, and for a two-part preset
// the identities of its parts. Same record and stored form for preset files, the default
// preset, the plug-in state and exported bank entries.

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetData
{
public:
    static constexpr uint32_t kClassVersion = 7;

    PresetData() = default;

    // Names where the current preset, or its part `slot`, is to be saved: identity and parts
    // of `context` without any value. Throws std::out_of_range for a slot past the last child.
    PresetData(const PresetDataId& id, const PresetData& context, uint32_t slot, uint32_t instrument);

    std::map<std::string, float> mValues;
    std::map<std::string, std::string> mDataValues;
    PresetDataId mId;
    std::vector<PresetDataId> mChildren;
    std::vector<std::vector<PresetDataId>> mChildrenSubLists;
};

// Reads only the leading part of a stored PresetData, up to and including its id.
class PresetDataParseHelper : public PresetData
{
public:
    static constexpr uint32_t kClassVersion = 0;
};

// Favourite flag of a factory preset, kept in a ".info" side-car file.
struct PresetDataFactoryModified
{
    static constexpr uint32_t kClassVersion = 7;
    bool mIsFavorite = false;
};

// A file carried inside an export entry.
struct FileToImport
{
    static constexpr uint32_t kClassVersion = 1;
    std::string mPath;
    std::string mContent;
};

struct FileToExport
{
    std::string mSourcePath;
    std::string mTargetName;
    std::string mUnused;
};

// Same preset: ids, values (within 0.00001), data, children and sub-lists. Logs the first
// differing value in category "preset".
bool ArePresetsEqual(const PresetData& a, const PresetData& b);

} // namespace Corvane::JuceCorvaneLib
