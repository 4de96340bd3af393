#pragma once
// The edit controller's parameters, in registration order and by id.

#include "vodizivudo/src/VST3/sdk/Parameter.h"

#include <unordered_map>
#include <vector>

namespace Steinberg::Vst {

// Used on the thread that owns the edit controller.
class ParameterContainer
{
public:
    void init(int32 initialSize = 10) { mParams.reserve(size_t(initialSize)); }

    // Takes over the caller's reference. A parameter whose id is already present is refused:
    // it is released and null is returned.
    Parameter* addParameter(Parameter* p);
    Parameter* addParameter(const ParameterInfo& info);
    Parameter* addParameter(const TChar* title, const TChar* units, int32 stepCount, ParamValue defaultValueNormalized,
                            int32 flags, ParamID tag, UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);

    Parameter* getParameter(ParamID tag) const;
    Parameter* getParameterByIndex(int32 index) const;
    int32 getParameterCount() const { return int32(mParams.size()); }
    bool removeParameter(ParamID tag);
    void removeAll();
    // Exchanges the parameters of two containers (references and indexes move with them).
    void swap(ParameterContainer& other) noexcept
    {
        mParams.swap(other.mParams);
        mDenseIndex.swap(other.mDenseIndex);
        mIndexById.swap(other.mIndexById);
    }

private:
    // Ids below this (an instrument's own, counted from 0) are indexed by a table: a controller
    // adds thousands at each start, one allocation each in a map. The others by the map.
    static constexpr ParamID kDenseIds = 1u << 16;
    static constexpr int32 kNone = -1;

    // The index of the id's parameter, or kNone.
    int32 IndexOf(ParamID tag) const;
    void Index(ParamID tag, size_t index);

    std::vector<IPtr<Parameter>> mParams;
    std::vector<int32> mDenseIndex;   // up to the highest id below kDenseIds added
    std::unordered_map<ParamID, size_t> mIndexById;
};

} // namespace Steinberg::Vst
