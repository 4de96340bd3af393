#pragma once
// The named values of a discrete parameter. Owned by the instrument's ParameterDescriptors;
// descriptors, blocks and the predefined-list table only point to it, so one list may serve
// many parameters.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

struct ItemList
{
    std::vector<std::string> mTexts;
    // One engine value per item; program-change lists carry texts only.
    std::vector<int32_t> mProcessorValues;
    // True until an item gives its value explicitly (automatic values count from 0).
    bool mAutomaticValues = true;
};

} // namespace Corvane::VodizivUdo
