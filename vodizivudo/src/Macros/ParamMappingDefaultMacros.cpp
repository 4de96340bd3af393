// The instrument's default macros ("defaultmappingmacro" of the mapping file): read with the
// configuration, and built into a slot whose loaded values hold no macro of their own, with their
// names, targets, curves and ranges (texts that are numbers or formulas of the target's value
// "_CUR_").

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "vodizivudo/src/Macros/MappingIds.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

void ParamMappingMgr::LoadDefaultMappingMacros(const rapidxml::xml_node<char>& inNode)
{
    LoadDefaultMappingMacros(inNode, mInstrumentInfo);
}

// Replaces the whole list, so when several nodes are read the last one wins. The position of a
// macro in the list is its macro index, which is why an entry without destinations must still be
// added: dropping it would shift each macro after it onto the wrong control.
void ParamMappingMgr::LoadDefaultMappingMacros(const rapidxml::xml_node<char>& inNode, InstrumentMappingInfo& ioInfo)
{
    mDefaultMacros.clear();
    for (const auto* macro = inNode.first_node("macro"); macro != nullptr; macro = macro->next_sibling("macro"))
    {
        MappingMacro entry;
        if (const auto* name = macro->first_attribute("name"))
            entry.mName.assign(name->value(), name->value_size());
        if (const auto* display = macro->first_attribute("display_param_name"))
            entry.mDisplayParamName.assign(display->value(), display->value_size());
        // A macro without destinations stays, empty.
        LoadDefaultParams(*macro, entry.mDests, ioInfo);
        mDefaultMacros.push_back(std::move(entry));
    }
}

// An empty text gives the caller's default, while a text that can't be evaluated is logged and
// gives -1, not the default. With a current value of 0.3, the text "_CUR_" gives 0.3.
float ParamMappingMgr::EvaluateMacroFormula(const std::string& inText, float inCurrent, float inDefault)
{
    if (inText.empty())
        return inDefault;
    try
    {
        const std::map<std::string, double> variables{{"_CUR_", double(inCurrent)}};
        return float(ArithmeticExpression::Evaluate(inText, variables));
    }
    catch (const std::exception&)
    {
        CLOG("parameters", 4, "Invalid formula ", inText);
        return -1.0f;
    }
}

// Fills position inIndex of a macro from the default macros: it picks the destination, takes the
// parameter away from other macros, stores the id, writes the macro's name, then sets curve and
// range. ioTarget hands back the absolute id, or kNoMapping when nothing was mapped.
void ParamMappingMgr::RebuildMacroSlot(SlotRecord& ioRecord, MappingFamily& ioFamily, const MappedParam& inDefinition,
                                       size_t inIndex, int32_t inDestSlot, int32_t& ioTarget)
{
    ioTarget = kNoMapping;
    const int32_t macroIndex = inDefinition.mMacroIndex;
    // A family without a macro index, or with one beyond the list, has no default macro and is
    // treated like one without a destination at this position.
    const MappingMacro* macro =
        macroIndex >= 0 && size_t(macroIndex) < mDefaultMacros.size() ? &mDefaultMacros[size_t(macroIndex)] : nullptr;
    MappingDest chosen;
    // The conditions are tested on the parameters of the current slot, the same slot the chosen
    // name is looked up in below.
    if (macro != nullptr && inIndex < macro->mDests.size())
        chosen = SelectDestinationVariant(macro->mDests[inIndex], mCurrentSlot);
    const int32_t slotParam = ioFamily.mSlotParams[inIndex];
    const bool macroOfRecord = macroIndex >= 0 && size_t(macroIndex) < ioRecord.mMacroParams.size();
    // Without a destination the stored id is cleared, and the first position also puts the macro
    // control back to 0. A name that is given but not found is only logged, and the stored id is
    // left as it was.
    if (chosen.mName.empty())
    {
        mMappingChanged.exchange(true);
        ioFamily.mTargets[inIndex] = kNoMapping;
        WriteStoredId(slotParam, kNoMapping);
        if (inIndex == 0 && macroOfRecord)
            Write(kOriginShown, ioRecord.mMacroParams[size_t(macroIndex)], 0.0f);
    }
    else if (const int32_t found = FindParamOfSlot(mCurrentSlot, chosen.mName); found == kNoMapping)
        CLOG("parameters", 4, "ParamMappingMgr: Can't find parameter '", chosen.mName, "' in slot ", mCurrentSlot);
    else
    {
        ioTarget = found;
        // A parameter is one macro slot's at most: a macro built before that names it gives it up.
        for (uint32_t r = 0; r < kSlotCount; ++r)
            for (size_t n = 0; n < mSlots[r].mMacroParams.size(); ++n)
            {
                const MappingFamily* other = FindMacroFamily(mSlots[r], n);
                if (other == nullptr)
                    continue;
                for (size_t j = 0; j < other->mSlotParams.size(); ++j)
                {
                    // The position being filled is passed over, so its own earlier content is not
                    // taken for a conflict.
                    if (int32_t(n) == macroIndex && j == inIndex)
                        continue;
                    const int32_t stored = ReadStoredId(other->mSlotParams[j]);
                    // Stored ids depend on the slot that holds them, so they are made absolute
                    // before being compared with the absolute id found above.
                    if (stored == kNoMapping || ToAbsolute(stored, r >= 1 ? int32_t(r) : 0) != found)
                        continue;
                    CLOG("macro", 4, "Safety handling of parameters shared between multiple macros - should never happen");
                    // The other mapping is removed through the regular edit, before the new id is
                    // stored below.
                    SetMappedParameterModel(uint32_t(other->mSources[j]), kNoMapping, int32_t(j));
                }
            }
        mMappingChanged.exchange(true);
        ioFamily.mTargets[inIndex] = found;
        WriteStoredId(slotParam, ToStored(found, inDestSlot));
    }
    // The name belongs to the macro as a whole, so only position 0 writes it; the other positions
    // would repeat the same write.
    if (inIndex == 0 && macroIndex >= 0 && size_t(macroIndex) < ioRecord.mMacroNameParams.size() &&
        ioRecord.mMacroNameParams[size_t(macroIndex)] != kNoMapping)
    {
        // Without a default macro the name is empty, and the write below then clears the name
        // shown.
        std::string name = macro != nullptr ? macro->mName : std::string();
        // The text of a parameter can replace the fixed name, but only if that parameter exists
        // and holds data; otherwise the name from the file stands.
        if (macro != nullptr && !macro->mDisplayParamName.empty())
            if (const int32_t shown = FindParamOfSlot(mCurrentSlot, macro->mDisplayParamName); shown != kNoMapping)
            {
                const ParamValue value = mHost.GetValue(uint32_t(shown));
                if (!value.IsFloat() && value.GetSize() > 0)
                {
                    name.assign(reinterpret_cast<const char*>(value.GetData()), value.GetSize());
                    // The data may carry a terminator and padding, so the name is cut at the first
                    // zero byte; without one the whole text is kept.
                    name = name.substr(0, name.find('\0'));
                }
            }
        ParamValue text;
        text.SetData(name.data(), name.size());
        mHost.WriteValue(kOriginPropagate, uint32_t(ioRecord.mMacroNameParams[size_t(macroIndex)]), text);
    }
    if (ioTarget == kNoMapping)
        return;
    ApplyDefaultEnvelope(ioFamily, inIndex, ioTarget, chosen.mEnvelope);
    KeepHardwareValue(ioFamily.mSources[inIndex]);
}

void ParamMappingMgr::ApplyDefaultEnvelope(MappingFamily& ioFamily, size_t inIndex, int32_t inTarget,
                                           const MappingEnvelope& inEnvelope)
{
    // Read before anything is written, because the formulas and the range are all worked out from
    // the value the target has now.
    const float current = ReadFloat(inTarget);
    Write(kOriginShown, ioFamily.mValueDisplays.at(inIndex), current);
    const MacroEnvelope& curve = ioFamily.mCurves.at(inIndex);
    const size_t points = curve.mXParams.size();
    // The curve needs room for two end points; with fewer, only the range below is set.
    if (points >= 2 && curve.mYParams.size() >= points)
    {
        // The parameter holds the index of the last point in use, divided by the capacity. Two
        // points end at index 1, so a curve with room for 16 gets 1/16 = 0.0625.
        Write(kOriginShown, curve.mPointIndexParam, 1.0f / float(points));
        Write(kOriginShown, curve.mXParams[0], 0.0f);
        Write(kOriginShown, curve.mYParams[0], EvaluateMacroFormula(inEnvelope.mEnvYMin, current, 0.0f));
        Write(kOriginShown, curve.mXParams[1], 1.0f);
        Write(kOriginShown, curve.mYParams[1], EvaluateMacroFormula(inEnvelope.mEnvYMax, current, 1.0f));
        // A middle point takes precedence over steps. It is inserted after the two ends are
        // written, so it goes into a curve that already runs from 0 to 1.
        if (!inEnvelope.mEnvYMid.empty())
            InsertCurvePoint(curve, EvaluateMacroFormula(inEnvelope.mEnvXMid, current, 0.5f),
                             EvaluateMacroFormula(inEnvelope.mEnvYMid, current, 0.5f));
        else if (const size_t steps = inEnvelope.mSteps.size(); steps > 0)
        {
            // K steps are K + 1 points, the last repeating the last step; as many as the curve holds.
            const size_t last = std::min(steps, points - 1);
            // Four steps in a curve of 16 points give last = 4: x runs 0, 0.25, 0.5, 0.75, 1, the
            // fifth y repeats the fourth step, and the index becomes 4/16. Eight steps in a curve
            // of 5 points also give last = 4, and x then ends at 4/8 = 0.5.
            for (size_t j = 0; j <= last; ++j)
            {
                Write(kOriginShown, curve.mXParams[j], float(j) / float(steps));
                Write(kOriginShown, curve.mYParams[j],
                      EvaluateMacroFormula(inEnvelope.mSteps[std::min(j, steps - 1)], current, 0.0f));
            }
            Write(kOriginShown, curve.mPointIndexParam, float(last) / float(points));
        }
    }
    // The range runs from its texts, widened to take the target's value in.
    const float low = EvaluateMacroFormula(inEnvelope.mMin, current, 0.0f);
    const float high = EvaluateMacroFormula(inEnvelope.mMax, current, 1.0f);
    // An inverted range stays inverted. From 0.2 to 0.6 with a value of 0.7 becomes 0.2 to 0.7;
    // from 0.8 to 0.2 with a value of 0.9 becomes 0.9 to 0.2.
    const float start = low < high ? std::min(low, current) : std::max(low, current);
    const float end = low < high ? std::max(high, current) : std::min(high, current);
    Write(kOriginShown, ioFamily.mMinimums.at(inIndex), start);
    Write(kOriginShown, ioFamily.mMaximums.at(inIndex), end);
    InitMappingCurve(ioFamily, inIndex, inTarget);
}

} // namespace Corvane::VodizivUdo
