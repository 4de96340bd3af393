/*
 * Ties a set of parameters together: a change to one is written on to the others, as an equal
 * value or so that the values keep a rising order. The Create functions build the object from an
 * element, and CreateVL applies its options. Later changes enter through ParameterValueChanged and
 * go to PassOn, which does the writing, with mUpdating closing the way back for its own writes.
 * ToggleLinkedViewActive switches the link and, depending on the affinity, aligns the parameters
 * through PassOn or writes their defaults. The controlled variant drives that switch from one
 * extra parameter.
 */
#include "jucecorvanelib/src/actions/ViewLinked.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kViewLinkedSource = "jucecorvanelib/src/actions/ViewLinked";

// Returns the listed ids and hands out the single parameter id separately; ViewLinkedControlled
// takes that one as its control.
std::vector<uint32_t> ParamList(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                int32_t& outSingle)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    outSingle = parameters.mParamId;
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    return ids;
}
} // namespace

ViewLinked::SynchronousMode ViewLinked::GetSynchronousModeFromXml(const rapidxml::xml_node<char>* inNode)
{
    const std::optional<std::string> mode = ParameterEdits::RawText(inNode, "mode");
    // A missing mode counts as "notified", but unknown text throws instead of falling back to it.
    if (!mode || *mode == "notified")
        return SynchronousMode::Notified;
    if (*mode == "increasing")
        return SynchronousMode::Increasing;
    if (*mode == "discrete-increasing")
        return SynchronousMode::DiscreteIncreasing;
    throw CException("Unknown mode " + *mode + " for ViewLinked", "GetSynchronousModeFromXml", __LINE__);
}

ViewLinked* ViewLinked::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    int32_t single = -1;
    const std::vector<uint32_t> ids = ParamList(inNode, inName, ioShared, single);
    const SynchronousMode mode = GetSynchronousModeFromXml(inNode);
    auto action = std::make_unique<ViewLinked>(inName, ioShared.mParamControllerGenerator, ids, mode);
    CreateVL(*action, inNode, inName);
    return action.release();
}

ViewLinkedControlled* ViewLinkedControlled::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    int32_t control = -1;
    std::vector<uint32_t> ids = ParamList(inNode, inName, ioShared, control);
    // The control has to be named by "param" itself: an id that is merely the first of the list,
    // without that attribute, is refused.
    if (control == -1 || (!ids.empty() && ids.front() == uint32_t(control) && inNode->first_attribute("param") == nullptr))
        throw std::runtime_error("ViewLinkedControlled requires a paramId");
    // The control joins the ids so that the base class binds it too and its changes arrive in
    // ParameterValueChanged. It goes last so that the linked parameters keep the same positions in
    // mParamIds and in GetEntries().
    ids.push_back(uint32_t(control));
    const SynchronousMode mode = GetSynchronousModeFromXml(inNode);
    auto action = std::make_unique<ViewLinkedControlled>(inName, ioShared.mParamControllerGenerator, ids, mode);
    CreateVL(*action, inNode, inName);
    action->mControlParamId = control;
    auto& linked = action->mParamIds;
    // From here on mParamIds holds the linked parameters only, so aligning and resetting pass the
    // control by. The bound entries still contain it.
    linked.erase(std::remove(linked.begin(), linked.end(), uint32_t(control)), linked.end());
    return action.release();
}

void ViewLinked::CreateVL(ViewLinked& ioAction, const rapidxml::xml_node<char>* inNode, const std::string& inName)
{
    bool startUnlinked = false;
    if (const auto text = ParameterEdits::RawText(inNode, "start-as-unlinked"))
        startUnlinked = xml_tools::ParseBool(*text, std::string_view(inNode->name(), inNode->name_size()), "start-as-unlinked");
    // Runs before the affinity, the reset flags and the ignore condition are read, so setting the
    // starting state uses none of the element's values for them: "start-as-unlinked" does not
    // trigger the resets of "rst-on-unlink".
    ioAction.ToggleLinkedViewActive(startUnlinked ? 0 : 1);
    if (const auto affinity = ParameterEdits::RawText(inNode, "link-affinity"))
    {
        if (*affinity == "min")
            ioAction.mLinkAffinity = LinkAffinity::Min;
        else if (*affinity == "max")
            ioAction.mLinkAffinity = LinkAffinity::Max;
        else if (*affinity == "reset")
            ioAction.mLinkAffinity = LinkAffinity::Reset;
        else
            throw CException("Unknown affinity " + *affinity + " for ViewLinked", "CreateVL", __LINE__);
    }
    const auto& entries = ioAction.GetEntries();
    // This mode works on value indices, so each bound entry needs value names; in the controlled
    // variant that includes the control.
    if (ioAction.mSynchronousMode == SynchronousMode::DiscreteIncreasing)
        for (const auto& entry : entries)
            if (entry.mController == nullptr || entry.mController->GetValueNames().empty())
                throw CException("Trying to use the discrete inscreasing mode with non discrete parameters", "CreateVL",
                                 __LINE__);
    if (const auto reset = ParameterEdits::RawText(inNode, "rst-on-unlink"))
    {
        // One flag per entry, by position: "0;2" with three entries gives 1, 0, 1.
        std::vector<uint8_t> flags(entries.size(), 0);
        for (size_t start = 0; start < reset->size();)
        {
            const size_t end = std::min(reset->find(';', start), reset->size());
            const auto position = uint32_t(std::atoi(reset->substr(start, end - start).c_str()));
            // A negative number becomes a huge unsigned one and is refused here as well. An empty
            // item reads as 0 and so flags the first position.
            if (position >= flags.size())
                throw CException("[ViewLinked] Resettable idx bigger than param list size.", "CreateVL", __LINE__);
            flags[position] = 1;
            start = end + 1;
        }
        ioAction.mResetOnUnlink = std::move(flags);
    }
    if (ParameterEdits::RawText(inNode, "ignore-updates-condition"))
    {
        if (!ParameterEdits::RawText(inNode, "idx"))
            throw CException("[ViewLinked] " + inName +
                                 " have ignore-updates-condition attribute set to 1 but no idx is set. ",
                             kViewLinkedSource, __LINE__);
        // Only the value 1 turns the condition on, although "idx" is demanded as soon as the
        // attribute is present.
        ioAction.mIgnoreUpdatesEnabled = ParameterEdits::RawInteger(inNode, "ignore-updates-condition", 0) == 1;
        ioAction.mIgnoreUpdatesIdx = ParameterEdits::RawInteger(inNode, "idx", 0);
    }
}

ViewLinked::ViewLinked(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const std::vector<uint32_t>& inParamIds, SynchronousMode inMode)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamIds, nullptr), mParamIds(inParamIds),
      mSynchronousMode(inMode)
{
    RegisterSignal("IsLinkedAlready", DeclarativeUI::e_void_int, &mIsLinkedAlreadySignal);
    // A state counts only when its key is mIgnoreUpdatesIdx; a non-zero one then keeps PassOn from
    // writing until a 0 arrives for the same key.
    RegisterSlot<void(int, int)>("CheckLink", DeclarativeUI::e_void_int_int, [this](int inKey, int inState) {
        if (mIgnoreUpdatesEnabled && inKey == mIgnoreUpdatesIdx)
            mIgnoreUpdates = inState != 0;
    });
    RegisterSlot<void(int, int)>("Parameter_NotifyIdx", DeclarativeUI::e_void_int_int,
                                 [this](int inPosition, int inOn) { SetParamNotifiedAtIdx(inPosition, inOn > 0 ? 1 : 0); });
    RegisterSlot<void(int)>("ToggleLinkedViewActive", DeclarativeUI::e_void_int,
                            [this](int inOn) { ToggleLinkedViewActive(inOn); });
    // Each parameter starts out notified, so the link works before any "Parameter_NotifyIdx"
    // arrives.
    for (size_t i = 0; i < inParamIds.size(); ++i)
        SetParamNotifiedAtIdx(int32_t(i), 1);
}

void ViewLinked::ParameterValueChanged(int32_t inParamId)
{
    PassOn(inParamId);
}

void ViewLinked::PassOn(int32_t inParamId)
{
    // mUpdating stops recursion: a write made below and reported back through
    // ParameterValueChanged would otherwise start a new round from the parameter just written.
    if (!mActive || (mIgnoreUpdatesEnabled && mIgnoreUpdates) || mUpdating)
        return;
    const auto& entries = GetEntries();
    int32_t k = -1;
    for (size_t i = 0; i < entries.size() && k < 0; ++i)
        if (entries[i].mParamId == uint32_t(inParamId))
            k = int32_t(i);
    // A loading preset brings a value for each parameter, and passing one on could overwrite
    // another's.
    if (k < 0 || entries[size_t(k)].mController == nullptr || entries[size_t(k)].mController->IsLoadingPreset())
        return;
    mUpdating = true;
    CLOG("gui", CLog::kInfo, "Update view for param ", inParamId, ", (idx:", k, ") on component ", mName);
    const DeclarativeUI::IParameterController& changed = *entries[size_t(k)].mController;
    // A parameter that is not notified passes nothing on, whatever the mode. The flag of the
    // receiving parameters matters in Notified mode only.
    if (entries[size_t(k)].mNotified)
    {
        const float v = changed.GetValue();
        // The bound by mParamIds keeps the control of the controlled variant, appended as the last
        // entry, out of the writing.
        for (size_t i = 0; i < mParamIds.size() && i < entries.size(); ++i)
        {
            DeclarativeUI::IParameterController* other = entries[i].mController.get();
            if (other == nullptr || int32_t(i) == k)
                continue;
            const float b = other->GetValue();
            // The order of the list is the order of the values: those after k may not be lower
            // than it, those before k not higher.
            const bool after = int32_t(i) > k;
            switch (mSynchronousMode)
            {
                case SynchronousMode::Notified:
                    if (entries[i].mNotified && b != v)
                        ParameterEdits::WriteValue(*this, entries[i].mParamId, true, v);
                    break;
                case SynchronousMode::Increasing:
                    // Moves only the parameters that break the order. With 0.2, 0.5, 0.7, raising
                    // the second to 0.8 pulls the third up to 0.8 and leaves the first; lowering
                    // it to 0.1 pulls the first down to 0.1 and leaves the third.
                    if ((after && b < v) || (!after && b > v))
                        ParameterEdits::WriteValue(*this, entries[i].mParamId, true, v);
                    break;
                case SynchronousMode::DiscreteIncreasing:
                {
                    const int32_t h = ParameterEdits::ValueIndex(changed), own = ParameterEdits::ValueIndex(*other);
                    const int32_t items = other->GetDiscreteValueCount();
                    // Indices are compared, not values, because the value counts may differ. The
                    // target is the lower edge of the step in the other parameter's own count:
                    // index 3 of 8 values gives 0.375. An index beyond that count is clamped to 1.
                    const float target = std::clamp(items > 0 ? float(h) / float(items) : 0.0f, 0.0f, 1.0f);
                    if ((after && own < h) || (!after && own > h))
                        ParameterEdits::WriteValue(*this, entries[i].mParamId, true, target);
                    break;
                }
            }
        }
    }
    mUpdating = false;
}

void ViewLinked::ToggleLinkedViewActive(int inOn)
{
    const bool was = mActive;
    // Set before any write: PassOn tests it when aligning, and on switching off it keeps the
    // resets below from being passed on to the other parameters.
    mActive = inOn > 0;
    // Repeating the present state ends here, so a control going from 0.5 to 0.8 does not align the
    // parameters again.
    if ((inOn != 0) == was)
        return;
    // Resets the flagged positions only; an empty flag list, as without "rst-on-unlink", resets
    // nothing.
    if (inOn == 0 && was)
        for (size_t position = 0; position < mResetOnUnlink.size() && position < mParamIds.size(); ++position)
            if (mResetOnUnlink[position] != 0)
                if (const auto* controller = ParameterEdits::ControllerOf(*this, mParamIds[position]))
                    ParameterEdits::WriteValue(*this, mParamIds[position], false, controller->GetDefaultValue());
    switch (mLinkAffinity)
    {
        case LinkAffinity::Reset:
            for (const uint32_t id : mParamIds)
                if (const auto* controller = ParameterEdits::ControllerOf(*this, id))
                    ParameterEdits::WriteValue(*this, id, true, controller->GetDefaultValue());
            break;
        case LinkAffinity::None:
            // List order decides: in Notified mode, with all notified, 0.6, 0.2, 0.9 become 0.6
            // throughout, since the first one passes its value on first. After switching off,
            // PassOn returns at its mActive test.
            for (const uint32_t id : mParamIds)
                PassOn(int32_t(id));
            break;
        case LinkAffinity::Min:
        case LinkAffinity::Max:
        {
            std::vector<std::pair<uint32_t, float>> values;
            for (const uint32_t id : mParamIds)
                if (const auto* controller = ParameterEdits::ControllerOf(*this, id))
                    values.emplace_back(id, controller->GetValue());
            const bool ascending = mLinkAffinity == LinkAffinity::Min;
            // The parameter that goes first sets the value for the rest. In Notified mode, with
            // all notified, 0.7, 0.3, 0.5 end at 0.3 with Min and at 0.7 with Max.
            std::sort(values.begin(), values.end(), [ascending](const auto& inA, const auto& inB) {
                return ascending ? inA.second < inB.second : inA.second > inB.second;
            });
            // The stored values serve for the order only; PassOn reads each parameter afresh, as
            // an earlier round may have changed it.
            for (const auto& [id, value] : values)
                PassOn(int32_t(id));
            break;
        }
    }
    // Comes after the aligning and, because of the early return above, only when the state has
    // really been switched.
    if (mIgnoreUpdatesEnabled)
        mIsLinkedAlreadySignal(mIgnoreUpdatesIdx);
}

void ViewLinkedControlled::ParameterValueChanged(int32_t inParamId)
{
    // PassOn has this test too, but the control's path below does not go through it first: a
    // control change reported during a round of writes must not switch the link.
    if (mUpdating)
        return;
    if (inParamId != mControlParamId)
    {
        PassOn(inParamId);
        return;
    }
    // The step that switches the link is undone from its first change on: the control comes back
    // before the parameters the link moved.
    if (mParameterControllerGenerator != nullptr)
        if (DeclarativeUI::IUndoTransactions* undo = mParameterControllerGenerator->GetUndoTransactions())
            undo->SetReverseUndo(false);
    // Any value above 0 links; a control without a controller counts as off.
    const auto* control = ParameterEdits::ControllerOf(*this, uint32_t(mControlParamId));
    ToggleLinkedViewActive(control != nullptr && control->GetValue() > 0.0f ? 1 : 0);
}

} // namespace Corvane::JuceCorvaneLib
