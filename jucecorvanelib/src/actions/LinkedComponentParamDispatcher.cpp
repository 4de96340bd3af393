/*
 * Makes a group of parameters follow one of its members. Create turns the element's numbered names
 * into parameter ids, and from then on two slots drive the work. UpdateParam picks the reference
 * and adds or drops links; ReferenceChanged computes a new value for each link and writes or
 * signals it. ParameterValueChanged refreshes the stored difference when a linked parameter moves.
 * These methods share mReferenceParamId, mReferenceValue and mLinks, and nothing follows until
 * action 3 has chosen a reference.
 */
#include "jucecorvanelib/src/actions/LinkedComponentParamDispatcher.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/actions/ParamBlockPattern.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

LinkedComponentParamDispatcher* LinkedComponentParamDispatcher::Create(const rapidxml::xml_node<char>* inNode,
                                                                       const std::string& inName, SShared& ioShared)
{
    const UpdateMode mode =
        ParameterEdits::RawText(inNode, "update-mode").value_or("") == "signal" ? UpdateMode::Signal : UpdateMode::Parameter;
    const auto prefix = ParameterEdits::RawText(inNode, "param_prefix");
    const std::string suffix = ParameterEdits::RawText(inNode, "param_suffix").value_or("");
    const std::string missing = "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute ";
    if (!prefix)
        throw CException(missing + "param_prefix", "Create", __LINE__);
    // Tested apart from the read below, whose default of 0 would turn a missing attribute into an
    // empty family without an error.
    if (!ParameterEdits::RawText(inNode, "params_count"))
        throw CException(missing + "params_count", "Create", __LINE__);
    const int32_t count = ParameterEdits::RawInteger(inNode, "params_count", 0);
    std::vector<uint32_t> ids;
    for (int32_t n = 1; n <= count; ++n)
    {
        // Numbering starts at 1: prefix "osc", suffix "_vol" and a count of 3 give osc1_vol,
        // osc2_vol and osc3_vol.
        ids.push_back(uint32_t(ParamBlockPattern::ParamId(ioShared, "", *prefix + std::to_string(n) + suffix)));
    }
    return new LinkedComponentParamDispatcher(inName, ioShared.mParamControllerGenerator, ids, mode,
                                              ParameterEdits::RawFlag(inNode, "absolute_link"),
                                              ParameterEdits::RawFlag(inNode, "keep_diff"));
}

LinkedComponentParamDispatcher::LinkedComponentParamDispatcher(const std::string& inName,
                                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                               const std::vector<uint32_t>& inParamIds, UpdateMode inMode,
                                                               bool inAbsolute, bool inKeepDiff)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamIds, nullptr), mKeepDiff(inKeepDiff),
      mUpdateMode(inMode), mAbsoluteLink(inAbsolute)
{
    RegisterSignal("LinkedComponentParamDispatcherStatus", DeclarativeUI::e_void_int_float, &mStatusSignal);
    RegisterSlot<void(int, int)>("lcpd_updateparam", DeclarativeUI::e_void_int_int,
                                 [this](int inPosition, int inAction) { UpdateParam(inPosition, inAction); });
    // This slot takes a parameter id, whereas "lcpd_updateparam" takes a position in the family.
    RegisterSlot<void(int, float)>("lcpdParamChanged", DeclarativeUI::e_void_int_float,
                                   [this](int inId, float inValue) { ReferenceChanged(inId, inValue); });
}

float LinkedComponentParamDispatcher::ValueOf(int32_t inParamId) const
{
    const auto* controller = ParameterEdits::ControllerOf(*this, uint32_t(inParamId));
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

// A link stores reference minus follower: 0.7 and 0.5 give 0.2. Linking twice keeps the stored
// difference, since emplace leaves an existing entry alone.
void LinkedComponentParamDispatcher::UpdateParam(int inPosition, int inAction)
{
    if (inAction != 0 && inAction != 1 && inAction != 3)
        return;
    const int32_t id = int32_t(GetParamIdFromIdx(inPosition));
    // A position outside the family (logged above) names no parameter.
    if (ParameterEdits::ControllerOf(*this, uint32_t(id)) == nullptr)
        return;
    if (inAction == 3)
    {
        // The reference must not follow itself, so its own link is dropped; its present value is
        // the base for the next delta.
        mReferenceParamId = id;
        mReferenceValue = ValueOf(id);
        mLinks.erase(id);
    }
    else if (inAction == 1)
        mLinks.emplace(id, mReferenceValue - ValueOf(id));
    else
        mLinks.erase(id);
}

void LinkedComponentParamDispatcher::ReferenceChanged(int inParamId, float inValue)
{
    if (mReferenceParamId < 0 || inParamId != mReferenceParamId)
        return;
    const float old = mReferenceValue;
    // Stored before the writes, because ParameterValueChanged measures against it when they come
    // back.
    mReferenceValue = inValue;
    const float delta = old == -1.0f ? 0.0f : inValue - old;
    // The writes come back as ParameterValueChanged, which rewrites the differences: walk a copy.
    const std::vector<std::pair<int32_t, float>> links(mLinks.begin(), mLinks.end());
    for (const auto& [id, difference] : links)
    {
        const float current = ValueOf(id);
        // "absolute_link" wins over "keep_diff". If the reference goes from 0.5 to 0.6, a follower
        // at 0.95 without either flag aims at 1.05 and is held at 1.0.
        const float target = std::clamp(mAbsoluteLink ? inValue : mKeepDiff ? inValue - difference : current + delta, 0.0f, 1.0f);
        if (target == current)
            continue;
        // In signal mode the parameter is left as it is; moving it is up to whoever receives the
        // signal.
        if (mUpdateMode == UpdateMode::Signal)
            mStatusSignal(id, target);
        else
            ParameterEdits::WriteValue(*this, uint32_t(id), false, target);
    }
}

void LinkedComponentParamDispatcher::ParameterValueChanged(int32_t inParamId)
{
    // The reference normally has no entry here, so its own moves act only through
    // ReferenceChanged.
    if (const auto link = mLinks.find(inParamId); link != mLinks.end())
        link->second = mReferenceValue - ValueOf(inParamId);
}

} // namespace Corvane::JuceCorvaneLib
