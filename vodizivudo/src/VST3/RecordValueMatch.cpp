#include "vodizivudo/src/VST3/RecordValueMatch.h"

#include "vodizivudo/src/VST3/ControllerParams.h"

#include <algorithm>
#include <mutex>
#include <numeric>

namespace Corvane::VodizivUdo
{

namespace
{
// The order by name made last in the process, with the descriptors it was made for.
struct LastOrder
{
    std::mutex mMutex;
    std::vector<const ParamDescriptor*> mDescriptors;
    std::vector<uint32_t> mByName;
};

LastOrder& ProcessLastOrder()
{
    static LastOrder order;
    return order;
}

// Whether inByName lists the descriptors by name, those of one name by position.
bool IsNameOrder(const std::vector<const ParamDescriptor*>& inDescriptors, const std::vector<uint32_t>& inByName)
{
    for (size_t i = 1; i < inByName.size(); ++i)
    {
        const int order = inDescriptors[inByName[i - 1]]->mName.compare(inDescriptors[inByName[i]]->mName);
        if (order > 0 || (order == 0 && inByName[i - 1] > inByName[i]))
            return false;
    }
    return true;
}
} // namespace

const std::vector<uint32_t>& RecordValueMatch::NameOrder()
{
    const size_t count = mParams.size();
    bool ordered = mOrderedParams == mParams;
    // Each parameter's descriptor reference is a miss of its own: fetched some parameters ahead.
    constexpr size_t kAhead = 16;
    for (size_t i = 0; ordered && i < count; ++i)
    {
        if (i + kAhead < count)
            mParams[i + kAhead]->Prefetch();
        ordered = &mParams[i]->GetDescriptor() == mDescriptors[i];
    }
    if (ordered)
        return mByName;
    mOrderedParams = mParams;
    mDescriptors.resize(count);
    for (size_t i = 0; i < count; ++i)
        mDescriptors[i] = &mParams[i]->GetDescriptor();
    LastOrder& last = ProcessLastOrder();
    bool taken = false;
    {
        std::lock_guard<std::mutex> lock(last.mMutex);
        if (last.mDescriptors == mDescriptors)
        {
            mByName = last.mByName;
            taken = true;
        }
    }
    // The descriptors at those addresses may have other names by now (a table made again).
    if (taken && IsNameOrder(mDescriptors, mByName))
        return mByName;
    mByName.resize(count);
    std::iota(mByName.begin(), mByName.end(), 0u);
    std::stable_sort(mByName.begin(), mByName.end(),
                     [this](uint32_t a, uint32_t b) { return mDescriptors[a]->mName < mDescriptors[b]->mName; });
    std::lock_guard<std::mutex> lock(last.mMutex);
    last.mDescriptors = mDescriptors;
    last.mByName = mByName;
    return mByName;
}

const std::vector<const float*>& RecordValueMatch::Match(const std::map<std::string, float>& inValues)
{
    const size_t count = mParams.size();
    NameOrder();
    mFound.assign(count, nullptr);
    // Both in name order: parameters of one name all find the value of that name.
    auto value = inValues.begin();
    // Each name is a miss of its own (the descriptor, then its text): both are fetched some
    // names ahead, so that their misses overlap instead of following each other.
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < count; ++k)
    {
        if (k + 2 * kAhead < count)
            __builtin_prefetch(&mDescriptors[mByName[k + 2 * kAhead]]->mName);
        if (k + kAhead < count)
            __builtin_prefetch(mDescriptors[mByName[k + kAhead]]->mName.data());
        const uint32_t position = mByName[k];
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
