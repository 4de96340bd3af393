/*
 * Keeps parameters in a vector in registration order and finds them by id through two indexes, a
 * table for low ids and a map for the others. Both indexes store vector positions, so whatever
 * moves an element has to rebuild them. Ids are read when a parameter is added or the indexes are
 * rebuilt; an id changed in between is still found under its old value.
 */
#include "vodizivudo/src/VST3/sdk/ParameterContainer.h"

namespace Steinberg::Vst {

Parameter* ParameterContainer::addParameter(Parameter* p)
{
    if (!p)
        return nullptr;
    const ParamID id = p->getInfo().id;
    if (IndexOf(id) != kNone)
    {
        p->release();
        return nullptr;
    }
    // Must come before the emplace, while the size is still the new element's position.
    Index(id, mParams.size());
    // false adopts the caller's reference without adding another.
    mParams.emplace_back(p, false);
    return p;
}

Parameter* ParameterContainer::addParameter(const ParameterInfo& info) { return addParameter(new Parameter(info)); }

Parameter* ParameterContainer::addParameter(const TChar* title, const TChar* units, int32 stepCount,
                                            ParamValue defaultValueNormalized, int32 flags, ParamID tag, UnitID unitID,
                                            const TChar* shortTitle)
{
    return addParameter(new Parameter(title, tag, units, defaultValueNormalized, stepCount, flags, unitID, shortTitle));
}

Parameter* ParameterContainer::getParameter(ParamID tag) const
{
    const int32 index = IndexOf(tag);
    return index == kNone ? nullptr : mParams[size_t(index)].get();
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const
{
    return index >= 0 && index < int32(mParams.size()) ? mParams[size_t(index)].get() : nullptr;
}

bool ParameterContainer::removeParameter(ParamID tag)
{
    const int32 index = IndexOf(tag);
    if (index == kNone)
        return false;
    // Later elements move down by one, so each remaining position is indexed afresh.
    mParams.erase(mParams.begin() + std::ptrdiff_t(index));
    mDenseIndex.clear();
    mIndexById.clear();
    for (size_t i = 0; i < mParams.size(); ++i)
        Index(mParams[i]->getInfo().id, i);
    return true;
}

void ParameterContainer::removeAll()
{
    mParams.clear();
    mDenseIndex.clear();
    mIndexById.clear();
}

int32 ParameterContainer::IndexOf(ParamID tag) const
{
    if (tag < kDenseIds)
        return tag < mDenseIndex.size() ? mDenseIndex[tag] : kNone;
    const auto it = mIndexById.find(tag);
    return it == mIndexById.end() ? kNone : int32(it->second);
}

void ParameterContainer::Index(ParamID tag, size_t index)
{
    if (tag >= kDenseIds)
    {
        mIndexById.emplace(tag, index);
        return;
    }
    // Gaps are filled with kNone: adding id 5 first makes six entries, of which 0 to 4 read as
    // absent.
    if (tag >= mDenseIndex.size())
        mDenseIndex.resize(size_t(tag) + 1, kNone);
    mDenseIndex[tag] = int32(index);
}

} // namespace Steinberg::Vst
