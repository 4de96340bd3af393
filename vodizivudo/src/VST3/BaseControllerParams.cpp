// Parameter registration of the slots, parameter access, host reads and writes of normalized
// values, and undo recording of parameter changes.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/Timing.h"
#include "vodizivudo/src/VST3/UndoRules.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace Corvane::VodizivUdo
{

namespace
{
uint32_t SlotOf(uint32_t inId)
{
    // An id is slot * kParamIdSlotFactor + index, with kInternalParamBit set on top for internal
    // parameters. The bit is cleared first, or it would count into the slot number. For slot 2 and
    // index 7 this gives 2 and IndexOf gives 7.
    return (inId & ~kInternalParamBit) / kParamIdSlotFactor;
}

uint32_t IndexOf(uint32_t inId)
{
    return (inId & ~kInternalParamBit) % kParamIdSlotFactor;
}

std::string ValueText(const BaseParameter& inParam, const ParamValue& inValue)
{
    const ParamDescriptor& descriptor = inParam.GetDescriptor();
    const float value = inValue.GetFloat();
    // Internal parameters without item names are shown as a bare number. The text is cut, not
    // rounded: 0.1239 becomes "0.123900" and then "0.123".
    if (DescriptorItemCount(descriptor) == 0 && IsInternalIndex(inParam.GetId()))
    {
        std::string text = std::to_string(value);   // six decimals; three are shown
        return text.substr(0, text.size() - 3);
    }
    // The parameter's own text of the value, with its own unit (a slot may have given it another).
    return DescriptorValueText(descriptor, value, nullptr, &inParam.GetUnit());
}

// One undo step for one parameter. It keeps the id rather than a pointer and looks the parameter
// up on each use, so it does not depend on the parameter object staying the same. The controller
// is held by reference and must outlive the step.
class ParameterUndoableChange : public UndoableChange
{
public:
    ParameterUndoableChange(BaseController& inController, const BaseParameter& inParam, ParamValue inPrevious,
                            ParamValue inNew)
        : mController(inController), mId(inParam.GetId()), mPrevious(std::move(inPrevious)), mNew(std::move(inNew))
    {
        // Runs in the body because the text is built from mPrevious and mNew, which the
        // initialiser list has to fill first.
        BuildText(inParam);
    }

    bool Redo() override { return Apply(mNew); }
    bool Undo() override { return Apply(mPrevious); }
    // Can become true through merging: a move from 0.2 to 0.5 and back to 0.2 ends with equal
    // values, so there is nothing to undo.
    bool IsNoOp() const override { return mPrevious == mNew; }

    bool TryMerge(const UndoableChange& inOther) override
    {
        // Only changes of the same parameter merge. The old start value stays and the newer end
        // value is taken: 0.2 > 0.3 followed by 0.3 > 0.7 becomes 0.2 > 0.7.
        const auto* other = dynamic_cast<const ParameterUndoableChange*>(&inOther);
        if (other == nullptr || other->mId != mId)
            return false;
        mNew = other->mNew;
        // The text names both values, so it is built again after the merge. If the parameter can't
        // be found, the former text stays.
        if (const BaseParameter* param = mController.FindParameter(mId))
            BuildText(*param);
        return true;
    }

private:
    bool Apply(const ParamValue& inValue)
    {
        // Begin and end bracket the write so that the host sees an undo on one of its parameters
        // as a complete gesture. ForceParamValue is used so that the value is applied without the
        // comparison SetParamValue makes.
        mController.BeginEdit(SourceKind::kFramework, mId);
        mController.ForceParamValue(SourceKind::kFramework, mId, inValue);
        mController.EndEdit(SourceKind::kFramework, mId);
        mController.MarkPresetModified(mId, 0);
        return true;
    }

    // Named by the parameter's own name (its title, which a slot may have changed) and valued
    // by its own texts.
    void BuildText(const BaseParameter& inParam)
    {
        const std::string& name = inParam.GetName();
        // ValueText reads floats, so it is used only when both values are floats. Data blocks get
        // a general wording.
        if (mPrevious.IsFloat() && mNew.IsFloat())
            mText = name + " : " + ValueText(inParam, mPrevious) + " > " + ValueText(inParam, mNew);
        else
            mText = name + " modified";
    }

    BaseController& mController;
    uint32_t mId;
    ParamValue mPrevious;
    ParamValue mNew;
};
} // namespace

const ParameterDescriptors* BaseController::GetInstrumentDescriptors() const
{
    // Instrument id 0 stands for "no instrument" and is answered without asking the descriptor
    // array.
    return mInstrumentId == 0 ? nullptr : InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(mInstrumentId);
}

void BaseController::RegisterSlotParameters(uint32_t inSlot, int32_t inInstrumentId, uint32_t inBank)
{
    // Both at() calls throw std::out_of_range for a bank or slot that does not exist, before
    // anything is changed.
    SlotData& slot = mSlotBanks.at(inBank).at(inSlot);
    // Bank 0 is the active one and uses the container the host reads. The other bank fills its own
    // container, so an instrument can be prepared without touching the host's parameters.
    Steinberg::Vst::ParameterContainer& container = inBank == 0 ? parameters : mStandbyParameters;
    // Registering the same instrument again keeps the existing parameter objects, with their
    // values and the pointers others hold to them. The empty test makes sure a slot whose
    // parameters were released is built again.
    if (inInstrumentId != 0 && inInstrumentId == slot.mInstrumentId && !slot.mInternalParameters.empty())
        return;
    // A part's ids name other parameters once it holds another instrument: who listened to the old
    // ones registers again (its rules and GUI are rebuilt). Slot 0 always holds the instrument itself.
    if (inSlot != 0)
        mParamListeners.ClearSlot(inSlot, inBank == 0 ? JuceCorvaneLib::ParamListenerRegistry::Map::Active
                                                      : JuceCorvaneLib::ParamListenerRegistry::Map::Pending);
    // A VST parameter of slot 0 has two references, one in this list and one in the container.
    // Both are dropped here, the second by removeAll, which the other slots must not call because
    // the container belongs to slot 0.
    slot.mInternalParameters.clear();
    slot.mVstParameters.clear();
    if (inSlot == 0)
        container.removeAll();
    mParamIdBanks[inBank].ClearSlot(inSlot);
    // The id is stored before the descriptors are looked up. With id 0 the slot then stays empty,
    // which is how a slot is unloaded.
    slot.mInstrumentId = inInstrumentId;
    if (inInstrumentId == 0)
        return;
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(inInstrumentId));
    if (descriptors == nullptr)
        return;
    // First id of the slot: 0 for slot 0, twice kParamIdSlotFactor for slot 2. Each parameter adds
    // its index to it.
    const uint32_t base = inSlot * kParamIdSlotFactor;
    {
        const CTiming timing("Add internal params", 1, true);
        const auto& internal = descriptors->GetInternalDescriptors();
        slot.mInternalParameters.reserve(internal.size());
        // The position in the list has to equal the index in the id, because GetParameterInBank
        // uses that index to access the list directly. Skipping or reordering a descriptor would
        // make ids name the wrong parameters.
        for (size_t i = 0; i < internal.size(); ++i)
            slot.mInternalParameters.push_back(
                std::make_unique<InternalParam>((base + uint32_t(i)) | kInternalParamBit, internal[i], &mParamListeners));
    }
    const CTiming timing("Add vst params", 1, true);
    const auto& vst = descriptors->GetVstDescriptors();
    if (inSlot == 0)
        container.init(int32_t(vst.size()));
    slot.mVstParameters.reserve(vst.size());
    // As with the internal list, position and id index must stay equal for lookups to work.
    for (size_t i = 0; i < vst.size(); ++i)
    {
        // A new parameter starts with one reference. The false below lets the list take over that
        // reference instead of adding another, so the object dies when the list drops it, unless
        // the container still holds it.
        auto* param = new VstParam(base + uint32_t(i), vst[i], &mParamListeners);
        // Slot 0's parameters are also the host's: its container holds a reference of its own.
        slot.mVstParameters.emplace_back(param, false);
        // Parameters of slots 1 and 2 stay out of the container, so the host does not see them.
        if (inSlot == 0)
        {
            // Without this extra reference, the list and the container would both release the same
            // one and the object would be freed while still in use.
            param->addRef();
            container.addParameter(param);   // the container takes that reference
        }
    }
    // Comes after the slot's old reserved ids were cleared above, and replaces them with those of
    // the new instrument.
    FillReservedIds(inSlot, *descriptors, inBank);
    // Only the active bank's main instrument decides the MIDI routing. An instrument loaded into
    // the standby bank leaves the running routing alone.
    if (inSlot == 0 && inBank == 0)
    {
        mFirstMidiHelperId = descriptors->GetFirstMIDIHelper();
        PublishMidiControllerRouting();
    }
}

void BaseController::FillReservedIds(uint32_t inSlot, const ParameterDescriptors& inDescriptors, uint32_t inBank)
{
    for (ReservedTable table : {ReservedTable::kSlot, ReservedTable::kHost, ReservedTable::kInternal})
        for (uint32_t i = 0; i < GetReservedCount(table); ++i)
        {
            const std::string_view name = GetReservedName(table, i);
            // Entries without a name in the table skip the search and count as not found.
            const auto index = name.empty() ? std::nullopt : inDescriptors.FindParamIndexByName(name);
            // A miss is written too, as kNoParamId, so no entry keeps an id that belonged to the
            // previous instrument.
            mParamIdBanks[inBank].Set(table, i, inSlot, index ? inSlot * kParamIdSlotFactor + *index : kNoParamId);
        }
    if (inSlot != 0)
        return;
    // The controller ids exist once per bank and not per slot, which is why the parts returned
    // above.
    for (uint32_t i = 0; i < kVst3MidiControllerCount; ++i)
    {
        MidiControllerIds& ids = mParamIdBanks[inBank].MidiController(i);
        const std::string name(GetVst3MidiControllerName(i));
        const auto index = inDescriptors.FindParamIndexByName(name);
        ids.mFound = index.has_value();
        ids.mId = index.value_or(kNoParamId);
        // Besides the plain name, each controller may have one parameter per channel. Channels
        // count from 0 here and from 1 in the names, so channel 0 looks for "Channel1_" followed
        // by the controller's name.
        for (uint32_t channel = 0; channel < kMidiChannelCount; ++channel)
        {
            const auto channelIndex =
                inDescriptors.FindParamIndexByName("Channel" + std::to_string(channel + 1) + "_" + name);
            ids.mChannelFound[channel] = channelIndex.has_value();
            ids.mChannelIds[channel] = channelIndex.value_or(kNoParamId);
        }
    }
}

void BaseController::ReleaseParameters()
{
    // The slots of both the active and the standby bank give up their references first, then the
    // containers give up theirs, after which the reserved ids are cleared so that they no longer
    // name released parameters.
    for (SlotBank& bank : mSlotBanks)
        for (SlotData& slot : bank)
        {
            slot.mInternalParameters.clear();
            slot.mVstParameters.clear();
            slot.mInstrumentId = 0;
        }
    parameters.removeAll();
    mStandbyParameters.removeAll();
    for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
        for (ParamIdBank& bank : mParamIdBanks)
            bank.ClearSlot(slot);
}

// Lookup used by most of the accessors here. It reads the bank given by GetLoadingBankIndex, so
// during a load the same id can name a parameter of the instrument being prepared.
BaseParameter* BaseController::FindParameter(uint32_t inId) const
{
    const uint32_t bank = GetLoadingBankIndex();
    BaseParameter* param = GetParameterInBank(inId, bank);
    // A miss is logged with the slot's sizes. kNoParamId is left out, since it is the regular
    // marker for "no parameter" and not a wrong id.
    if (param == nullptr && inId != kNoParamId)
    {
        const uint32_t slotIndex = SlotOf(inId);
        // The slot number comes from the id that just failed and may be out of range, so it is
        // checked before the log reads the slot.
        const SlotData* slot = slotIndex < kControllerSlotCount ? &mSlotBanks[bank][slotIndex] : nullptr;
        const auto& container = bank == 0 ? parameters : mStandbyParameters;
        CLOG("internal", 4, "Param not found (wrong id) \n[LOG] ## inParamId = ", inId,
             "\n[LOG] ## InternalParamIds::GetParamIndex(inParamId) = ", inId & ~kInternalParamBit,
             "\n[LOG] ## inSlotData.mSlot->mInternalParameters.size() = ",
             slot != nullptr ? slot->mInternalParameters.size() : 0,
             "\n[LOG] ## inSlotData.mVstParameters->getParameterCount() = ", container.getParameterCount(),
             "\n[LOG] ## inSlotData.mSlot->mInstrumentUI = ", slot != nullptr && HasSlotUIBuilder(slotIndex) ? 1 : 0,
             "\n[LOG] ## inSlotData.mSlotId = ", slotIndex);
    }
    return param;
}

// Gives nullopt for an unknown id and for a parameter holding data, which spares callers a marker
// value.
std::optional<float> BaseController::TryGetParamFloat(uint32_t inId) const
{
    const BaseParameter* param = FindParameter(inId);
    if (param == nullptr || !param->GetValue().IsFloat())
        return std::nullopt;
    return param->GetValue().GetFloat();
}

Steinberg::Vst::ParameterContainer* BaseController::GetSlotParameterContainer(uint32_t inSlot)
{
    if (inSlot >= kControllerSlotCount)
        return nullptr;
    // The slot is only checked for its range; the choice depends on the bank alone.
    // RegisterSlotParameters adds slot 0's parameters to these containers, not those of the parts.
    return GetLoadingBankIndex() == 0 ? &parameters : &mStandbyParameters;
}

BaseParameter* BaseController::GetParameterInBank(uint32_t inId, uint32_t inBank) const
{
    // Unlike FindParameter, this lookup logs nothing and takes the bank from the caller, so it
    // suits callers that expect misses.
    if (inId == kNoParamId || inBank >= kSlotBankCount)
        return nullptr;
    const uint32_t slotIndex = SlotOf(inId);
    if (slotIndex >= kControllerSlotCount)
        return nullptr;
    const SlotData& slot = mSlotBanks[inBank][slotIndex];
    const uint32_t index = IndexOf(inId);
    // The internal bit chooses the list, so an internal and a VST parameter of one slot can share
    // an index. An index past the end gives null, as in a slot without an instrument.
    if (IsInternalIndex(inId))
        return index < slot.mInternalParameters.size() ? slot.mInternalParameters[index].get() : nullptr;
    return index < slot.mVstParameters.size() ? slot.mVstParameters[index].get() : nullptr;
}

BaseParameter& BaseController::GetParamInterface(uint32_t inId) const
{
    // For callers that need a reference and can't go on without the parameter: a miss throws
    // instead of returning null, so they must be ready to catch it.
    if (BaseParameter* param = FindParameter(inId))
        return *param;
    CLOG("internal", 4, "paraminterface is null \n[LOG] ## inParamId = ", inId,
         "\n[LOG] ## InternalParamIds::IsInternalParam(inParamId) = ", IsInternalIndex(inId) ? 1 : 0);
    throw std::out_of_range("ParamInterface " + std::to_string(inId) + " not found");
}

float BaseController::GetParamValue(uint32_t inId) const
{
    // A missing parameter and one holding data both give -1 here. GetParamFloatOrZero differs: it
    // gives 0 for data.
    return TryGetParamFloat(inId).value_or(-1.0f);
}

std::optional<uint32_t> BaseController::GetParamIdFromName(const std::string& inName, uint32_t inSlot) const
{
    // Names are resolved against the active bank, whatever bank is being loaded, so the id may not
    // fit the parameters FindParameter sees during a load.
    if (inSlot >= kControllerSlotCount || mSlotBanks[0][inSlot].mInstrumentId == 0)
        return std::nullopt;
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(mSlotBanks[0][inSlot].mInstrumentId));
    if (descriptors == nullptr)
        return std::nullopt;
    const auto index = descriptors->FindParamIndexByName(inName);
    if (!index)
        return std::nullopt;
    return inSlot * kParamIdSlotFactor + *index;
}

const ParamDescriptor* BaseController::GetSlotParamDescriptor(uint32_t inId) const
{
    const BaseParameter* param = FindParameter(inId);
    return param != nullptr ? &param->GetDescriptor() : nullptr;
}

bool BaseController::SetParamValue(int32_t inSourceKind, uint32_t inId, const ParamValue& inValue)
{
    // Parameters are changed on the message thread. From another thread the call is queued and
    // true means only that it was posted, as none of the checks below has run yet.
    if (!IsMessageThread())
    {
        PostMessageToMessageQueue(kSetParam, inSourceKind, inId, inValue);
        return true;
    }
    if (!IsSlotInRange(SlotOf(inId)))
        return false;
    const BaseParameter* param = FindParameter(inId);
    // A value can't change its kind: a data block for a float parameter, or the reverse, is
    // refused.
    if (param == nullptr || param->GetValue().IsFloat() != inValue.IsFloat())
        return false;
    // Setting the current value counts as success but applies nothing. Callers that need the value
    // applied even when it is equal use ForceParamValue.
    if (param->GetValue() == inValue)
        return true;
    return ApplyParamValue(inSourceKind, inId, inValue);
}

bool BaseController::ForceParamValue(int32_t inSourceKind, uint32_t inId, const ParamValue& inValue)
{
    if (!IsMessageThread())
    {
        PostMessageToMessageQueue(kForceParam, inSourceKind, inId, inValue);
        return true;
    }
    // Only the slot range is checked here. Existence, kind and equality are not tested as in
    // SetParamValue, so the value goes on to ApplyParamValue even when it equals the current one.
    if (!IsSlotInRange(SlotOf(inId)))
        return false;
    return ApplyParamValue(inSourceKind, inId, inValue);
}

bool BaseController::IsSlotInRange(uint32_t inSlot) const
{
    if (inSlot < kControllerSlotCount)
        return true;
    CLOG("internal", 4, "ParameterDescriptors:789 [GetSlotIdFromParamId] out of range slot id \n[LOG] ## outSlotId = ",
         inSlot, "\n[LOG] ## mSlotNb = ", kControllerSlotCount);
    return false;
}

// Whether an edit gesture of this source on this parameter groups its changes in the history:
// GUI, MIDI and hardware sources on parameters saved in presets or sample paths.
bool GroupsUndo(int32_t inSourceKind, uint64_t inFlags)
{
    constexpr uint64_t kExcluded = 0x20;
    // The excluded bit overrules the rest. Otherwise one of the two flags is enough: a sample path
    // groups even when it is not saved in presets.
    if ((inFlags & kExcluded) != 0 || (inFlags & (kFlagSavedInPreset | kFlagAudioSamplePath)) == 0)
        return false;
    if (inSourceKind == SourceKind::kGui)
        return (inFlags & kFlagHistoryIgnoreFromProcessor) == 0;
    if (inSourceKind == SourceKind::kMidi || inSourceKind == 9 || inSourceKind == SourceKind::kHostGesture)
        return true;
    // Of the sources not named above, numbers 11 and up group unless the flag forbids it; the
    // remaining lower numbers do not.
    return inSourceKind >= 11 && (inFlags & kFlagHistoryIgnoreFromUI) == 0;
}

namespace
{
bool ShouldGroupEditForUndo(const UndoSystem& inUndo, bool inStateBeingApplied, const ParamDescriptor* inDescriptor,
                            int32_t inSourceKind)
{
    // While an undo step is applied, its own BeginEdit and EndEdit calls come through here.
    // Grouping them would record the undo as a new edit.
    if (inUndo.IsApplying() || !inUndo.IsRecordingEnabled() || inStateBeingApplied)
        return false;
    return inDescriptor != nullptr && GroupsUndo(inSourceKind, inDescriptor->mFlags);
}

bool IsHostVisibleOfSlot0(uint32_t inId)
{
    // Slot 0 holds the ids below kParamIdSlotFactor, so with the internal bit clear this one
    // comparison is enough.
    return (inId & kInternalParamBit) == 0 && inId < kParamIdSlotFactor;
}
} // namespace

void BaseController::BeginEdit(int32_t inSourceKind, uint32_t inId)
{
    // Parameters of the parts (slots 1 and 2) are never reported to the host. A gesture may edit
    // several host parameters at once (a pad's two axes): each gets its own begin and end.
    const uint32_t reported = RedirectEditId(inId);
    // A second begin for a parameter that is already open is dropped, so the host gets one begin
    // for one end. Gestures are not counted: the first EndEdit closes it, however many begins came
    // before.
    if (IsHostVisibleOfSlot0(reported) && !IsHostEditOpen(reported))
    {
        // Only logged, since overlapping gestures on different parameters are allowed.
        if (!mOpenHostEdits.empty())
            CLOG("parameters", 4, "[BeginEdit] Currently editing param ", mOpenHostEdits.back(),
                 " while receiving another param ", reported);
        // Entered in the list before the host is called, so code the host re-enters from beginEdit
        // already finds the gesture open.
        mOpenHostEdits.push_back(reported);
        CLOG("parameters", 2, "[BeginEdit] ", reported);
        beginEdit(reported);
    }
    // Undo uses the id the user edited, not the redirected one that is reported to the host.
    if (ShouldGroupEditForUndo(mUndoSystem, mStateBeingApplied, GetSlotParamDescriptor(inId), inSourceKind))
        mUndoSystem.OpenGesture(inId);
}

void BaseController::EndEdit(int32_t inSourceKind, uint32_t inId)
{
    // Goes through the same redirect as BeginEdit, so the mapping has to stay the same during a
    // gesture for both to report one parameter.
    const uint32_t reported = RedirectEditId(inId);
    const auto open = std::find(mOpenHostEdits.begin(), mOpenHostEdits.end(), reported);
    // An end without a matching begin is not passed on, so the host does not see an unbalanced
    // gesture.
    if (IsHostVisibleOfSlot0(reported) && open != mOpenHostEdits.end())
    {
        // Gestures may close in another order than they opened; this is logged and then carried
        // out. The log reads the list's last entry and so has to come before the erase.
        if (reported != mOpenHostEdits.back())
            CLOG("parameters", 4, "[EndEdit] Trying to end parameter ", reported, " while the edited parameter is ",
                 mOpenHostEdits.back());
        CLOG("parameters", 2, "[EndEdit] ", reported);
        // Removed before the host is called, so that code re-entered from endEdit no longer finds
        // the parameter under edit.
        mOpenHostEdits.erase(open);
        endEdit(reported);
    }
    if (ShouldGroupEditForUndo(mUndoSystem, mStateBeingApplied, GetSlotParamDescriptor(inId), inSourceKind))
        mUndoSystem.EndParamEdit(inId);
}

void BaseController::AddParamListener(uint32_t inId, IControllerParamListener* inListener)
{
    auto& list = mListeners[inId];
    // A listener is held once per parameter, so adding it twice still gives one call and one
    // removal takes it out. The list holds plain pointers and owns nothing: a listener must
    // unregister before it is destroyed.
    if (std::find(list.begin(), list.end(), inListener) == list.end())
        list.push_back(inListener);
}

void BaseController::RemoveParamListener(uint32_t inId, IControllerParamListener* inListener)
{
    // Uses find so that removing from an unknown id does not create an empty entry.
    const auto it = mListeners.find(inId);
    if (it == mListeners.end())
        return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), inListener), list.end());
}

// The registry's listeners hear of the change from the parameter itself (BaseParameter::SetValue).
void BaseController::NotifyListeners(uint32_t inId, const ParamValue& inValue, int32_t inSourceKind)
{
    const auto it = mListeners.find(inId);
    if (it == mListeners.end())
        return;
    // The loop runs over a copy, because a change to the list in a callback would invalidate its
    // iterators. A listener removed during the round is still called in it, so it must stay alive
    // until the round ends.
    const std::vector<IControllerParamListener*> listeners = it->second;   // a listener may unregister
    for (IControllerParamListener* listener : listeners)
        listener->OnParamChanged(inId, inValue, inSourceKind);
}

void BaseController::AddParameterUndoStep(uint32_t inId, const ParamValue& inPrevious, const ParamValue& inNewValue)
{
    // The parameter is needed for the step's id and text, so an id that can't be found records
    // nothing.
    const BaseParameter* param = FindParameter(inId);
    if (param != nullptr)
        mUndoSystem.AddChange(std::make_unique<ParameterUndoableChange>(*this, *param, inPrevious, inNewValue));
}

namespace
{
// The cached MPE settings as the reserved parameters' normalized values give them.
bool MpeEnabledOf(float inValue)
{
    return inValue >= 0.5f;
}

int32_t MpeGlobalChannelOf(float inValue)
{
    // Only two results are possible: channel index 0 up to and including 0.5, and 15 above it.
    return inValue <= 0.5f ? 0 : 15;
}

// Controller numbers 0..119: the channel-mode messages above are never a slide controller.
int32_t MpeSlideControllerOf(float inValue)
{
    // The product is truncated and then held within 0..119: 0.5 gives 60 and 1.0 gives 120, which
    // becomes 119. The -1 of a missing parameter ends as 0.
    const int32_t n = int32_t(inValue * 120.0f);
    return n < 1 ? 0 : (n < 119 ? n : 119);
}

int32_t MpeNoteChannelCountOf(float inValue)
{
    // Truncated and shifted into 1..15: 0.0 gives 1, 0.5 gives 7 and so 8 channels, and 1.0 gives
    // 15. At least one note channel is left in each case.
    const int32_t m = int32_t(inValue * 15.0f);
    return m < 1 ? 1 : (m < 14 ? m + 1 : 15);
}

template <class T>
bool UpdateCached(T& ioField, T inValue)
{
    // Compared before the field is overwritten, since the callers republish the routing only on a
    // real change.
    const bool changed = ioField != inValue;
    ioField = inValue;
    return changed;
}
} // namespace

float BaseController::GetParamFloatOrZero(uint32_t inId) const
{
    const BaseParameter* param = FindParameter(inId);
    // Here -1 marks a missing parameter, and 0 one that holds data.
    if (param == nullptr)
        return -1.0f;
    if (!param->GetValue().IsFloat())
    {
        CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
        return 0.0f;
    }
    return param->GetValue().GetFloat();
}

// Refreshes the cached setting that belongs to this id, if there is one. It reads the value back
// from the parameter, so it has to be called after the new value was stored.
bool BaseController::UpdateMpeSetting(uint32_t inId)
{
    // FillReservedIds stores kNoParamId for names an instrument lacks, so this id is turned away
    // before it is compared with the table.
    if (inId == kNoParamId)
        return false;
    // Called for every value set: the bank is looked up once.
    const ReservedIdSet& ids = mParamIdBanks[GetLoadingBankIndex()];
    // Compares with slot 0's entries, so the same settings in a part do not change the cache.
    auto is = [&](ReservedTable inTable, uint32_t inIndex) { return inId == ids.Get(inTable, inIndex, 0); };
    bool mpeChanged = false;
    bool channelChanged = false;
    if (is(ReservedTable::kSlot, ReservedSlot::kMpeEnabled))
        mpeChanged = UpdateCached(mMpeEnabled, MpeEnabledOf(GetParamFloatOrZero(inId)));
    else if (is(ReservedTable::kSlot, ReservedSlot::kMpeGlobalChannel))
        mpeChanged = UpdateCached(mMpeGlobalChannel, MpeGlobalChannelOf(GetParamFloatOrZero(inId)));
    else if (is(ReservedTable::kSlot, ReservedSlot::kMpeSlideCC))
        mpeChanged = UpdateCached(mMpeSlideCC, MpeSlideControllerOf(GetParamValue(inId)));
    else if (is(ReservedTable::kSlot, ReservedSlot::kMpeNoteChannelsNb))
        mpeChanged = UpdateCached(mMpeNoteChannels, MpeNoteChannelCountOf(GetParamFloatOrZero(inId)));
    else if (is(ReservedTable::kInternal, ReservedInternal::kMidiChannel))
    {
        const ParamDescriptor* descriptor = GetSlotParamDescriptor(inId);
        // The normalized value is turned into a step among the descriptor's items. Without a
        // descriptor the item count passed is 0.
        const int32_t channel =
            int32_t(StepIndexOf(descriptor != nullptr ? DescriptorItemCount(*descriptor) : 0, GetParamValue(inId)));
        channelChanged = UpdateCached(mMidiChannelIndex, channel);
    }
    // The host's mapping query answers by the new settings from here on, on any thread.
    if (mpeChanged || channelChanged)
        PublishMidiControllerRouting();
    // A changed MIDI channel publishes the routing too but is not reported: the result speaks of
    // the MPE settings alone.
    return mpeChanged;
}

std::optional<uint32_t> BaseController::GetReservedSlotParamId(uint32_t inIndex, uint32_t inSlot) const
{
    // Like the two queries after it, this reads the loading bank, the same one FindParameter uses,
    // so the id and the parameter found by it belong together.
    return mParamIdBanks[GetLoadingBankIndex()].Get(ReservedTable::kSlot, inIndex, inSlot);
}

std::optional<uint32_t> BaseController::GetReservedHostParamId(uint32_t inIndex, uint32_t inSlot) const
{
    return mParamIdBanks[GetLoadingBankIndex()].Get(ReservedTable::kHost, inIndex, inSlot);
}

std::optional<uint32_t> BaseController::GetReservedInternalParamId(uint32_t inIndex, uint32_t inSlot) const
{
    return mParamIdBanks[GetLoadingBankIndex()].Get(ReservedTable::kInternal, inIndex, inSlot);
}

BaseParameter* BaseController::GetReservedSlotParamInterface(uint32_t inIndex, uint32_t inSlot) const
{
    const auto id = GetReservedSlotParamId(inIndex, inSlot);
    // Null means that the instrument has no such reserved parameter. An id that exists but can't
    // be resolved throws from GetParamInterface.
    return id ? &GetParamInterface(*id) : nullptr;
}

BaseParameter& BaseController::GetReservedInterfaceOrThrow(ReservedTable inTable, uint32_t inIndex, uint32_t inSlot,
                                                           const char* inTableLabel) const
{
    const auto id = mParamIdBanks[GetLoadingBankIndex()].Get(inTable, inIndex, inSlot);
    // A missing reserved id is an error here, and the message carries its table and name. The host
    // and internal variants below share this, while the slot variant returns null.
    if (!id)
        throw std::out_of_range(std::string("ParamInterface for reserved ") + inTableLabel + " " +
                                std::string(GetReservedName(inTable, inIndex)) + " not found");
    return GetParamInterface(*id);
}

BaseParameter& BaseController::GetReservedHostParamInterface(uint32_t inIndex, uint32_t inSlot) const
{
    return GetReservedInterfaceOrThrow(ReservedTable::kHost, inIndex, inSlot, "vst");
}

BaseParameter& BaseController::GetReservedInternalParamInterface(uint32_t inIndex, uint32_t inSlot) const
{
    return GetReservedInterfaceOrThrow(ReservedTable::kInternal, inIndex, inSlot, "internal");
}

bool BaseController::SetMonoConfiguration(bool inMonoInput, bool inMonoOutput)
{
    bool any = false;
    // The combined switch is on only when both sides are mono: mono input with stereo output
    // writes 0, 1 and 0 in this order.
    const std::pair<uint32_t, bool> entries[] = {{ReservedSlot::kMono, inMonoInput && inMonoOutput},
                                                 {ReservedSlot::kMonoInput, inMonoInput},
                                                 {ReservedSlot::kMonoOutput, inMonoOutput}};
    // Switches the instrument does not have are skipped. The result is true as soon as one of the
    // three exists, whether or not its value changed.
    for (const auto& [index, on] : entries)
        if (const auto id = GetReservedSlotParamId(index, 0))
        {
            any = true;
            ForceParamValue(SourceKind::kGui, *id, ParamValue(on ? 1.0f : 0.0f));
        }
    return any;
}

Steinberg::Vst::ParamValue BaseController::getParamNormalized(Steinberg::Vst::ParamID id)
{
    const BaseParameter* param = FindParameter(id);
    // The host expects a normalized value, so a missing parameter or a data block gives 0 here and
    // not the -1 used inside the controller.
    if (param == nullptr)
        return 0.0;
    if (!param->GetValue().IsFloat())
    {
        CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
        return 0.0;
    }
    return double(param->GetValue().GetFloat());
}

Steinberg::tresult BaseController::setParamNormalized(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)
{
    if (RefusesHostCalls())
        return Steinberg::kResultFalse;
    const MessageLoopScope hold(mMessageLoop.get());
    try
    {
        // While a preset loads, its values take precedence, so host writes are refused rather than
        // queued.
        if (IsLoadingPreset())
        {
            CLOG("parameters", 1, "Preset is loading : do not process host event.");
            return Steinberg::kResultFalse;
        }
        CLOG("parameters", 1, "Controller::setParamNormalized(cc:", id, ") ", value);
        // Has to come before the range test: -1 would be refused there instead of accepted and
        // ignored, and NaN would pass it, because comparisons with NaN are false.
        if (value == -1.0 || std::isnan(value))
            return Steinberg::kResultOk;
        if (value < 0.0 || value > 1.0)
            return Steinberg::kResultFalse;
        // The MIDI decoding, learn and assignment state below belong to the message thread.
        if (!IsMessageThread())
        {
            // The posted call runs this whole function again on the message thread, including the
            // preset check. The host is told "ok" at once and does not learn the later result.
            PostTask([this, id, value] { setParamNormalized(id, value); });
            return Steinberg::kResultOk;
        }
        // Helper ids form one block of kMidiHelperCount from the first. They carry incoming MIDI,
        // so they are decoded and not stored like ordinary parameters.
        if (mFirstMidiHelperId != kNoParamId && id >= mFirstMidiHelperId && id < mFirstMidiHelperId + kMidiHelperCount)
            return HandleMidiHelperChange(id, value);
        if (HandleProgramChangeParam(id, mMidiChannelIndex, float(value)))
            return Steinberg::kResultOk;
        // Runs ahead of the equality test, so the helpers of this parameter's controllers are set
        // to -1 even when the host repeats the current value.
        for (const auto& [controller, channel] : mMidiConfigs->GetCurrentMidiConfig(false).GetParamCCs(id, false))
        {
            // Entries without a controller or channel have no helper parameter.
            if (controller < 0 || controller >= int32_t(kMidiHelperControllers) || channel < 0 || channel > 15)
                continue;
            CLOG("midi", 1, "setParamNormalized[", __LINE__, "] Unassigned param id ", id, " cc ", controller,
                 " chan ", channel);
            // Helpers are ordered by channel, then controller: channel 2 and controller 7 lie at
            // first + 2 * kMidiHelperControllers + 7. The -1 is outside the normalized range, so
            // it can't be taken for a controller value.
            ForceParamValue(SourceKind::kHost,
                            mFirstMidiHelperId + uint32_t(channel) * kMidiHelperControllers + uint32_t(controller),
                            ParamValue(-1.0f));
        }
        const BaseParameter* param = FindParameter(id);
        // The stored float is widened and compared with the host's double. A value the host got
        // from getParamNormalized matches exactly and stops here, while a double 0.1 differs from
        // the widened float 0.1 and goes on.
        if (param != nullptr && param->GetValue().IsFloat() && double(param->GetValue().GetFloat()) == value)
        {
            CLOG("parameters", 1, " setParamNormalized ", id, "] IGNORED (equal value) ", value);
            return Steinberg::kResultOk;
        }
        // The running gesture wins over the host. Its value is dropped with "ok", so an automation
        // read can't pull a control out of the user's hand.
        if (IsHostEditOpen(id))
        {
            CLOG("parameters", 1, " setParamNormalized ", id, "] IGNORED (param under edition) ");
            return Steinberg::kResultOk;
        }
        Steinberg::Vst::Parameter* object = getParameterObject(id);
        if (object == nullptr)
            return Steinberg::kResultFalse;
        // The parameter object gets the host's value as a double before the float goes through the
        // common path, which serves the controller's own state and listeners.
        if (auto* vst = dynamic_cast<VstParam*>(object))
            vst->SetNormalizedFromHost(value);
        ForceParamValue(SourceKind::kHost, id, ParamValue(float(value)));
        return Steinberg::kResultOk;
    }
    catch (const std::exception& error)
    {
        CLOG("internal", 4, "assert fail  => false\nat file : BaseController:", __LINE__, "\n", error.what());
        return Steinberg::kResultFalse;
    }
    catch (...)
    {
        // Nothing may reach the host, whatever a listener or rule throws.
        CLOG("internal", 4, "assert fail  => false\nat file : BaseController:", __LINE__, "\n");
        return Steinberg::kResultFalse;
    }
}

void BaseController::TakeProcessedHostValues()
{
    // A state or preset being applied replaces what the blocks brought before it.
    if (IsLoadingPreset() || mRestoringHostState)
    {
        mProcessedHostValues.Clear();
        return;
    }
    mProcessedHostValues.Take([this](uint32_t inId, float inValue) {
        // Reads the active bank directly, since the blocks play the active instrument. An id that
        // is gone by now is skipped without a log line.
        BaseParameter* param = GetParameterInBank(inId, 0);
        // The same rules as in setParamNormalized: an open gesture wins, and an equal value is not
        // applied again. Both sides are floats here, so an unchanged value compares equal exactly.
        if (param == nullptr || IsHostEditOpen(inId) || !param->GetValue().IsFloat() ||
            param->GetValue().GetFloat() == inValue)
            return;
        // A program change loads its preset on the host's own call, once.
        if ((param->GetDescriptor().mVstFlags & kVstProgramChange) == kVstProgramChange)
            return;
        if (auto* vst = dynamic_cast<VstParam*>(getParameterObject(inId)))
            vst->SetNormalizedFromHost(inValue);
        // Lives until the end of the lambda, so it is in place during the whole ForceParamValue
        // call below.
        const BlockChangeFollowed followed(*this, inId, false);
        ForceParamValue(SourceKind::kHost, inId, ParamValue(inValue));
    });
}

} // namespace Corvane::VodizivUdo
