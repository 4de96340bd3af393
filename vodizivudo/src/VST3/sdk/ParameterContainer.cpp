#include "vodizivudo/src/VST3/sdk/ParameterContainer.h"

namespace Steinberg::Vst {

Parameter* ParameterContainer::addParameter(Parameter* p)
{
    if (!p)
        return nullptr;
    const ParamID id = p->getInfo().id;
    if (mIndexById.count(id))
    {
        p->release();
        return nullptr;
    }
    mIndexById.emplace(id, mParams.size());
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
    auto it = mIndexById.find(tag);
    return it == mIndexById.end() ? nullptr : mParams[it->second].get();
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const
{
    return index >= 0 && index < int32(mParams.size()) ? mParams[size_t(index)].get() : nullptr;
}

bool ParameterContainer::removeParameter(ParamID tag)
{
    auto it = mIndexById.find(tag);
    if (it == mIndexById.end())
        return false;
    mParams.erase(mParams.begin() + std::ptrdiff_t(it->second));
    mIndexById.clear();
    for (size_t i = 0; i < mParams.size(); ++i)
        mIndexById.emplace(mParams[i]->getInfo().id, i);
    return true;
}

void ParameterContainer::removeAll()
{
    mParams.clear();
    mIndexById.clear();
}

} // namespace Steinberg::Vst
