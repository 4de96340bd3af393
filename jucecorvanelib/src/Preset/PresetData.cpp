/*
 * Builds the identity under which a preset, or one part of it, is to be saved, and compares two
 * presets in full. The constructor starts from the context's identity and children, then either
 * places the new id in one slot or makes it the identity of the whole. The comparison goes from
 * ids through values and data to children, and stops at the first difference.
 */
#include "jucecorvanelib/src/Preset/PresetData.h"

#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{


PresetData::PresetData(const PresetDataId& id, const PresetData& context, uint32_t slot, uint32_t instrument)
    : mId(context.mId), mChildren(context.mChildren), mChildrenSubLists(context.mChildrenSubLists)
{
    if (slot != 0)
    {
        // Saving a part out of a single makes a container in single mode, with the given id as
        // both the outer identity and part 1.
        if (context.mId.mMode == eMode_Single)
        {
            mId = id;
            mId.mInstrumentPart1 = id.mInstrument;
            mId.mInstVersionPart1 = id.mInstrumentVersion;
            mId.mInstrument = 60;
            mId.mInstrumentVersion = id.mQvoVersionLast;
            mId.mMode = eMode_Single;
        }
        mChildren.at(slot - 1) = id;
    }
    else
    {
        mId = id;
        mId.mInstrument = static_cast<int32_t>(instrument);
        const std::size_t parts = instrument <= 60 ? GetMultiPartCount(static_cast<int32_t>(instrument)) : 0;
        if (instrument == 26)
            mId.mMode = eMode_Multi;
        // Children copied from the context survive the resize and missing ones are added blank.
        // Instrument 13 in multi mode gets 12, each marked as a single of instrument 13; for 60
        // they keep their own instruments.
        if (parts != 0 && mId.mMode == eMode_Multi)
        {
            mChildren.resize(parts);
            if (instrument != 60)
                for (auto& child : mChildren)
                {
                    child.mMode = eMode_Single;
                    child.mInstrument = mId.mInstrument;
                }
        }
    }
    mId.mRuntimeFlag = 0;
}

bool ArePresetsEqual(const PresetData& a, const PresetData& b)
{
    if (a.mId != b.mId)
        return false;
    if (a.mValues.size() != b.mValues.size())
        return false;
    // Equal sizes let both sorted maps be walked in step with one end test.
    for (auto ia = a.mValues.begin(), ib = b.mValues.begin(); ia != a.mValues.end(); ++ia, ++ib)
    {
        const float difference = std::fabs(ia->second - ib->second);
        // The negated test also counts a NaN difference as unequal, which a plain >= would let
        // through.
        if (ia->first != ib->first || !(static_cast<double>(difference) < 0.00001))
        {
            PresetLog("preset", 1, "Preset are different ", ia->first, " : ", ia->second, " =/= ", ib->first, " : ",
                      ib->second);
            return false;
        }
    }
    if (a.mDataValues != b.mDataValues)
        return false;
    if (a.mChildren.size() != b.mChildren.size())
        return false;
    for (std::size_t i = 0; i < a.mChildren.size(); ++i)
        if (a.mChildren[i] != b.mChildren[i])
            return false;
    if (a.mChildrenSubLists.size() != b.mChildrenSubLists.size())
        return false;
    for (std::size_t i = 0; i < a.mChildrenSubLists.size(); ++i)
    {
        const auto& la = a.mChildrenSubLists[i];
        const auto& lb = b.mChildrenSubLists[i];
        if (la.size() != lb.size())
            return false;
        for (std::size_t j = 0; j < la.size(); ++j)
            if (la[j] != lb[j])
                return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
