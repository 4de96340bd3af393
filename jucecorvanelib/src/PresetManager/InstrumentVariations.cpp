/*
 * Places instruments and their variations in one combined list, where an instrument takes either
 * one entry or one entry per variation name. The id texts first become a sorted set, so the count
 * and the index lookup walk the same ids in ascending order, whatever order the caller gave. Both
 * use the same entry count per instrument, which keeps the index in step with the total.
 */
#include "jucecorvanelib/src/PresetManager/InstrumentVariations.h"

#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{

std::set<int32_t> ToIdSet(const std::vector<std::string>& ids)
{
    std::set<int32_t> result;
    for (const auto& text : ids)
        result.insert(static_cast<int32_t>(std::stoi(text)));
    return result;
}

const VariationInfo* FindListed(const VariationInfoMap& variations, int32_t id)
{
    if (id < 0)
        return nullptr;
    const auto found = variations.find(static_cast<InstrumentId>(id));
    return found != variations.end() && found->second.listVariations ? &found->second : nullptr;
}

// Unknown, negative and unlisted ids still take one entry; a listed instrument takes one per name,
// so none when its list is empty.
int EntryCount(const VariationInfoMap& variations, int32_t id)
{
    const VariationInfo* info = FindListed(variations, id);
    return info ? static_cast<int>(info->variationNames.size()) : 1;
}

} // namespace

const VariationInfoMap& GetInstrumentVariations()
{
    static const VariationInfoMap table = [] {
        VariationInfoMap t;
        for (const auto& [id, entry] : GetInstrumentVariationTable())
            t[id] = VariationInfo{entry.first, entry.second, false};
        return t;
    }();
    return table;
}

int GetVariationsCount(const std::vector<std::string>& ids)
{
    return GetVariationsCount(ids, GetInstrumentVariations());
}

int GetVariationsCount(const std::vector<std::string>& ids, const VariationInfoMap& variations)
{
    int total = 0;
    for (int32_t id : ToIdSet(ids))
        total += EntryCount(variations, id);
    return total;
}

VariationRef GetVariationIndexAndName(const std::vector<std::string>& ids, InstrumentId id, int variation)
{
    return GetVariationIndexAndName(ids, id, variation, GetInstrumentVariations());
}

// If id 1 lists four names and id 3 lists two, variation 1 of id 3 gives 4 + 1 = 5.
VariationRef GetVariationIndexAndName(const std::vector<std::string>& ids, InstrumentId id, int variation,
                                      const VariationInfoMap& variations)
{
    int32_t running = 0;
    for (int32_t listed : ToIdSet(ids))
    {
        if (listed >= 0 && static_cast<InstrumentId>(listed) == id)
        {
            // This result stands when the instrument is unlisted or the variation is out of range.
            VariationRef ref{running, GetInstrumentBaseName(id)};
            const VariationInfo* info = FindListed(variations, listed);
            if (info && variation >= 0 && static_cast<std::size_t>(variation) < info->variationNames.size())
            {
                ref.index = running + variation;
                ref.name = info->variationNames[static_cast<std::size_t>(variation)];
            }
            return ref;
        }
        running += EntryCount(variations, listed);
    }
    // An id absent from the list gives index 0 and an empty name.
    return {};
}

} // namespace Corvane::JuceCorvaneLib
