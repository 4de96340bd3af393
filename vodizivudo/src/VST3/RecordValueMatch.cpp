#include "vodizivudo/src/VST3/RecordValueMatch.h"

#include "vodizivudo/src/VST3/ControllerParams.h"

#include <algorithm>
#include <numeric>

namespace Corvane::VodizivUdo
{

const std::vector<const float*>& RecordValueMatch::Match(const std::map<std::string, float>& inValues)
{
    const size_t count = mParams.size();
    bool ordered = mOrderedParams == mParams;
    for (size_t i = 0; ordered && i < count; ++i)
        ordered = &mParams[i]->GetDescriptor() == mDescriptors[i];
    if (!ordered)
    {
        mOrderedParams = mParams;
        mDescriptors.resize(count);
        for (size_t i = 0; i < count; ++i)
            mDescriptors[i] = &mParams[i]->GetDescriptor();
        mByName.resize(count);
        std::iota(mByName.begin(), mByName.end(), 0u);
        std::stable_sort(mByName.begin(), mByName.end(),
                         [this](uint32_t a, uint32_t b) { return mDescriptors[a]->mName < mDescriptors[b]->mName; });
    }
    mFound.assign(count, nullptr);
    // Both in name order: parameters of one name all find the value of that name.
    auto value = inValues.begin();
    for (const uint32_t position : mByName)
    {
        const std::string& name = mDescriptors[position]->mName;
        int order = -1;
        while (value != inValues.end() && (order = value->first.compare(name)) < 0)
            ++value;
        if (value == inValues.end())
            break;
        if (order == 0)
            mFound[position] = &value->second;
    }
    return mFound;
}

} // namespace Corvane::VodizivUdo
