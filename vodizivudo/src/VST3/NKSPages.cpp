/*
 * Sorts parameter descriptors into groups and sections with shortened names, describes the special
 * ones, and writes the result as text or as JSON bytes. One filter decides which parameters both
 * the groups and the descriptions take in, so the two cover the same set. The descriptions, the
 * performance sections and the groups then meet in the encoder, which links them by parameter id
 * only. The functions share no state: each works on its arguments, and descriptors are only read.
 */
#include "vodizivudo/src/VST3/NKSPages.h"

#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr const char* kBlanks = " \t\n\v\f\r";

bool Contains(const std::string& inText, const char* inPart) { return inText.find(inPart) != std::string::npos; }

// The group's name without its trailing number ("Osc12" gives "Osc"); empty when it has none or
// is only a number.
std::string BaseOfGroup(const std::string& inGroup)
{
    // The cast matters: std::isdigit is undefined for negative char values, which bytes of
    // non-ASCII names can be.
    size_t end = inGroup.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(inGroup[end - 1])))
        --end;
    return end < inGroup.size() && end > 0 ? inGroup.substr(0, end) : std::string();
}

// Null when the parameter has no item list; otherwise a pointer into that list, valid only as long
// as the list is.
const std::vector<std::string>* ValueNamesOf(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mHasItems && inDescriptor.mItemList != nullptr ? &inDescriptor.mItemList->mTexts : nullptr;
}

// Keeps items in the order they were first seen, except that inFirstName goes to the front
// whenever it turns up. The returned reference holds only until the next insertion into the same
// vector.
template <class Item>
Item& FindOrInsert(std::vector<Item>& ioItems, const std::string& inName, const char* inFirstName)
{
    const auto found = std::find_if(ioItems.begin(), ioItems.end(), [&](const Item& i) { return i.mName == inName; });
    if (found != ioItems.end())
        return *found;
    Item item;
    item.mName = inName;
    if (inName == inFirstName)
        return *ioItems.insert(ioItems.begin(), std::move(item));
    return ioItems.emplace_back(std::move(item));
}
} // namespace

// Either of the two saving flags is enough. The helper test compares the whole flag value, not one
// bit of it.
bool IsNKSPageParam(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mVstFlags != kVstMidiCCHelper &&
           (inDescriptor.mFlags & (kFlagSavedInState | kFlagSavedInPreset)) != 0;
}

void StripNamePrefix(std::string& ioName, const std::string& inPrefix)
{
    if (ioName.compare(0, inPrefix.size(), inPrefix) != 0)
        return;
    // The rest is copied into its own string before ioName is overwritten, because the view points
    // into ioName.
    const std::string rest = TrimCharacters(std::string_view(ioName).substr(inPrefix.size()), kBlanks);
    // "Osc 2" keeps its prefix "Osc", since a bare "2" would say nothing; a rest such as "2 Pitch"
    // is left alone for the same leading digit.
    if (!rest.empty() && !std::isdigit(static_cast<unsigned char>(rest.front())))
        ioName = rest;
}

std::vector<NKSGroup> BuildNKSGroups(const NKSParamList& inParams)
{
    std::vector<NKSGroup> groups;
    for (const auto& [id, descriptor] : inParams)
    {
        if (descriptor == nullptr || !IsNKSPageParam(*descriptor))
            continue;
        const std::string group = descriptor->mParentGroupName.empty() ? "Master" : descriptor->mParentGroupName;
        std::string section = descriptor->mGroupName.empty() ? "Main" : descriptor->mGroupName;
        std::string name = descriptor->mDisplayName;
        const std::string base = BaseOfGroup(group);
        // The combined prefix has to go first: "Osc1 Filter Cutoff" in group "Osc1", section
        // "Filter" becomes "Cutoff". Stripping the section and then the group would stop at
        // "Filter Cutoff". The base does the same for names without the number, such as "Osc
        // Filter Cutoff".
        StripNamePrefix(name, group + " " + section);
        if (!base.empty())
            StripNamePrefix(name, base + " " + section);
        StripNamePrefix(name, section);
        StripNamePrefix(name, group);
        if (!base.empty())
            StripNamePrefix(name, base);
        // Shortened only after the names were matched against its full text. Section "Osc1 Filter"
        // of group "Osc1" is listed as "Filter" and shares one entry with a section already called
        // that.
        StripNamePrefix(section, group);

        // The group reference stays valid through the next statement, which inserts only into that
        // group's own sections. Parameters keep the order of inParams within a section.
        NKSGroup& entry = FindOrInsert(groups, group, "Master");
        FindOrInsert(entry.mSections, section, "Main").mParams.push_back({id, std::move(name)});
    }
    return groups;
}

std::string CleanNKSName(const std::string& inName)
{
    // The position found in the lowered copy is applied to the original, so lowering must not
    // change the length. Everything from "on/off" onwards is dropped, but a name that is nothing
    // else stays whole.
    const size_t at = ToLowerAscii(inName).find("on/off");
    if (at == std::string::npos)
        return inName;
    std::string before = TrimCharacters(std::string_view(inName).substr(0, at), kBlanks);
    return before.empty() ? inName : before;
}

std::string NKSWaveformIcon(const std::string& inValueName)
{
    const std::string name = ToLowerAscii(inValueName);
    if (name == "on" || name == "off")
        return "default";
    // The first match wins, so the order of the tests is part of the result: "Saw-Square" gives
    // "square", not a saw icon.
    for (const auto& [part, icon] : {std::pair{"rand", "Rand"}, std::pair{"noise", "noise"}, std::pair{"square", "square"}})
        if (Contains(name, part))
            return icon;
    // "Saw Up" gives "saw", "Saw Down" gives "saw2", and a saw without a direction "saw3".
    if (Contains(name, "saw"))
        return Contains(name, "up") ? "saw" : Contains(name, "down") ? "saw2" : "saw3";
    if (Contains(name, "sine"))
        return "sine";
    if (Contains(name, "tri"))
        return "triangle";
    if (Contains(name, "s & h") || Contains(name, "s&h") || Contains(name, "snh"))
        return "S&H";
    return "default";
}

std::optional<NKSDescriptiveInfo> DescribeNKSParam(const ParamDescriptor& inDescriptor)
{
    const float minimum = inDescriptor.mMapping.min;
    const float maximum = inDescriptor.mMapping.max;
    const std::vector<std::string>* values = ValueNamesOf(inDescriptor);
    // Exact symmetry around zero: -12 to 12 counts, -12 to 6 does not. The test for a negative
    // minimum keeps out a range of 0 to 0, which would pass the comparison alone. This check comes
    // first, so a symmetric range wins over the name tests below.
    if (minimum < 0.0f && maximum == -minimum)
        return NKSDescriptiveInfo{1, 0, 0, {}};
    if (Contains(ToLowerAscii(inDescriptor.mDisplayName), "on/off") && !inDescriptor.mHasItems)
        return NKSDescriptiveInfo{2, 0, 2, {"Off", "On"}};
    const std::string name = ToLowerAscii(inDescriptor.mName);
    // Two values or fewer make no waveform selector, whatever the name says. Here the internal
    // name is searched, while the on/off test above looks at the display name.
    if (values != nullptr && values->size() > 2 && (Contains(name, "wave") || Contains(name, "shape")))
    {
        NKSDescriptiveInfo info{3, 6, int32_t(values->size()), {}};
        // One icon per value, in list order, so that the entries match the count and a value's
        // index finds its icon.
        for (const std::string& value : *values)
            info.mDisplayValues.push_back(NKSWaveformIcon(value));
        return info;
    }
    return std::nullopt;
}

NKSInfoMap DescribeNKSParams(const NKSParamList& inParams)
{
    NKSInfoMap info;
    for (const auto& [id, descriptor] : inParams)
        if (descriptor != nullptr && IsNKSPageParam(*descriptor))
            if (auto entry = DescribeNKSParam(*descriptor))
                info.emplace(id, std::move(*entry));
    return info;
}

void WriteNKSPagesText(std::ostream& ioStream, const NKSSection& inPerformance, const std::vector<NKSGroup>& inGroups)
{
    ioStream << "# PERFORMANCE" << std::endl;
    for (const NKSParamEntry& entry : inPerformance.mParams)
        ioStream << "--- " << entry.mId << " " << entry.mName << std::endl;
    ioStream << "# GROUPS" << std::endl;
    for (const NKSGroup& group : inGroups)
    {
        ioStream << "# " << group.mName << std::endl;
        for (const NKSSection& section : group.mSections)
        {
            ioStream << "=== " << section.mName << std::endl;
            for (const NKSParamEntry& entry : section.mParams)
                ioStream << "----- " << entry.mId << " " << entry.mName << std::endl;
        }
    }
}

int32_t EncodeNKSMetadata(const NKSInfoMap& inInfo, const std::vector<NKSSection>& inPerformance,
                          const std::vector<NKSGroup>& inGroups, std::vector<uint8_t>& outBuffer)
{
    using nlohmann::json;
    auto sectionJson = [](const NKSSection& inSection) {
        // An explicit array, so that a section without parameters is written as [] and not as
        // null.
        json params = json::array();
        for (const NKSParamEntry& entry : inSection.mParams)
            params.push_back({{"id", entry.mId}, {"name", entry.mName}});
        return json{{"name", inSection.mName}, {"params", std::move(params)}};
    };
    try
    {
        json document;
        // Each of these references is finished with before the next key is added to the document.
        json& performance = document["performance"] = json::array();
        for (const NKSSection& section : inPerformance)
            performance.push_back(sectionJson(section));
        json& groups = document["groups"] = json::array();
        for (const NKSGroup& group : inGroups)
        {
            json sections = json::array();
            for (const NKSSection& section : group.mSections)
                sections.push_back(sectionJson(section));
            groups.push_back({{"name", group.mName}, {"sections", std::move(sections)}});
        }
        // In id order, so that equal pages give equal bytes.
        std::vector<uint32_t> ids;
        for (const auto& entry : inInfo)
            ids.push_back(entry.first);
        std::sort(ids.begin(), ids.end());
        json& info = document["info"] = json::array();
        for (uint32_t id : ids)
        {
            const NKSDescriptiveInfo& entry = inInfo.at(id);
            info.push_back({{"id", id}, {"type", entry.mType}, {"style", entry.mStyle},
                            {"count", entry.mValueCount}, {"values", entry.mDisplayValues}});
        }
        const std::string text = document.dump();
        // The text is complete before the buffer is touched. It replaces the old content and
        // carries no terminating zero, so the vector's size is the length.
        outBuffer.assign(text.begin(), text.end());
        return 0;
    }
    catch (const json::exception&)
    {
        // A name that is not UTF-8 cannot be encoded.
        outBuffer.clear();
        return 1;
    }
}

} // namespace Corvane::VodizivUdo
