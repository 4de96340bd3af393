#pragma once
// The parameters a preset record's values go to, in the order they are applied, and the value of
// each in a record, found by name in one pass over the record's values (a map in name order) and
// the parameters in name order. That order is kept from one record to the next and made again only
// when the parameters or their descriptors are not the last match's; a fresh match first takes the
// order the process made last (every instance of an instrument walks the same descriptors), once
// it has checked that order against the names.
//
// One thread at a time (the controller's message thread); the process's last order is shared
// under a lock.

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class BaseParameter;
struct ParamDescriptor;

class RecordValueMatch
{
public:
    // The walk's parameters, filled in the order they are applied (kept from the last walk).
    std::vector<BaseParameter*>& Parameters() { return mParams; }
    // The positions of the walk's parameters in the order of their descriptors' names (parameters
    // of one name in walk order).
    const std::vector<uint32_t>& NameOrder();
    // For each parameter, by position, the value in inValues under its descriptor's name, or null.
    const std::vector<const float*>& Match(const std::map<std::string, float>& inValues);

private:
    std::vector<BaseParameter*> mParams;
    // What the order by name was made for: the parameters and their descriptors, by position.
    std::vector<BaseParameter*> mOrderedParams;
    std::vector<const ParamDescriptor*> mDescriptors;
    std::vector<uint32_t> mByName;
    std::vector<const float*> mFound;
};

} // namespace Corvane::VodizivUdo
