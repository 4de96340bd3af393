// Binding a widget to its parameters: the entries and their controllers, the lookups every
// access of the widget runs, the current and notified entries, rebinding and the writes.
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/CException.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cstring>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Fully transparent white: alpha 00 with every colour channel at FF, so it differs from
// transparent black, whose channels are all 00.
const juce::Colour IViewControlled::kUnsetColour = juce::Colour(0x00FFFFFFu);

namespace
{
// Marked noreturn so that functions which must return a value, such as GetParameterController, can
// end on this call.
[[noreturn]] void Fail(const std::string& inMessage)
{
    // The file and line macros expand here, so they give the position of this helper, and the
    // message has to identify the failing case by itself.
    throw CException(inMessage, __FILE__, __LINE__);
}
} // namespace

IViewControlled::IViewControlled(IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds,
                                 SmartComponent* inComponent)
    : mParameterControllerGenerator(inGenerator), mComponent(inComponent)
{
    // Runs before the widget's own constructor, so the generator must not call
    // ParameterValueChanged on this object while it creates a controller: the function is pure
    // virtual and has no implementation at this stage.
    if (!inParamIds.empty())
        Init(inParamIds);
    // Registered after Init because Init can throw. A failed construction does not run the
    // destructor below, which would leave the component pointing to a binding that was never
    // completed.
    if (mComponent != nullptr)
        mComponent->SetRegisterSignalSlotListener(this);
}

// Uses mComponent, so the component must still exist at this point. A widget that lists
// SmartComponent before IViewControlled among its bases meets this, since bases are destroyed in
// reverse order. A listener that has since replaced this one is left in place.
IViewControlled::~IViewControlled()
{
    // The component never asks a destroyed binding for names.
    if (mComponent != nullptr && mComponent->GetRegisterSignalSlotListener() == this)
        mComponent->SetRegisterSignalSlotListener(nullptr);
}

std::string IViewControlled::ComponentName(const char* inWithout) const
{
    return mComponent != nullptr ? mComponent->getName().toStdString() : std::string(inWithout);
}

void IViewControlled::LogIndexNotFound(int64_t inIndex) const
{
    CLOG("gui", CLog::kError, "IViewControlled:56 [GetParamIdFromIdx] Cannot find index ", inIndex,
         " on the parameter controller list (size:", mParamControllers.size(), ")");
}

// The flag is a cached answer, not computed on demand. Code that creates or drops a controller in
// the list has to call this afterwards, as Init, ReplaceParameterController and
// OffsetParamIdsPerIndex do.
void IViewControlled::UpdateHasParameterController()
{
    mHasParameterController = std::any_of(mParamControllers.begin(), mParamControllers.end(),
                                           [](const ParamControllerEntry& e) { return e.mController != nullptr; });
}

void IViewControlled::Init(const std::vector<uint32_t>& inParamIds)
{
    if (mParameterControllerGenerator == nullptr)
        Fail("Init failed, ParameterController Generator is null for component " + ComponentName(""));
    if (inParamIds.empty())
        Fail("Init failed, no param id defined for component" + ComponentName(""));
    // Local to this call: a second Init appends its entries after the existing ones and marks its
    // own first bound entry as notified too.
    bool first = true;
    for (const uint32_t id : inParamIds)
    {
        // An entry is added even for kNoParam, so an entry's index equals the position of its id
        // in the list. For the ids {kNoParam, 12, 15} there are three entries: index 0 stays
        // empty, index 1 (id 12) starts notified and index 2 does not.
        ParamControllerEntry& entry = mParamControllers.emplace_back();
        if (id == kNoParam)
            continue;
        entry.mParamId = id;
        entry.mNotified = first;
        entry.mController = mParameterControllerGenerator->CreateParameterController(id, mComponent, this);
        first = false;
    }
    UpdateHasParameterController();
}

uint32_t IViewControlled::GetParamIdFromIdx(int32_t inIndex) const
{
    if (inIndex >= 0 && size_t(inIndex) < mParamControllers.size())
        return mParamControllers[size_t(inIndex)].mParamId;
    LogIndexNotFound(inIndex);
    // As a signed id this is -1, which GetParameterController takes as a request for the first
    // entry.
    return kNoParam;
}

// Once mCurrentParamIdx is set, the argument is ignored. With the ids {10, 20} and current index
// 1, asking for 10 or for -1 returns the controller of 20. The result is not null: a failed lookup
// throws.
IParameterController* IViewControlled::GetParameterController(int32_t inParamId) const
{
    int32_t id = inParamId;
    if (mCurrentParamIdx != -1)
        id = int32_t(GetParamIdFromIdx(mCurrentParamIdx));
    if (id == -1)
    {
        if (!mParamControllers.empty() && mParamControllers.front().mController != nullptr)
            return mParamControllers.front().mController.get();
    }
    else
    {
        // The first entry with the id decides. If it has no controller the search stops, and a
        // later entry with the same id is not tried.
        for (const ParamControllerEntry& entry : mParamControllers)
            if (entry.mParamId == uint32_t(id))
            {
                if (entry.mController != nullptr)
                    return entry.mController.get();
                break;
            }
    }
    Fail("An IViewControlled does not have its IParameterController param_id " + std::to_string(id));
}

// Unlike the lookup by id, this ignores the current entry, so it reaches any bound entry by its
// position.
IParameterController* IViewControlled::GetParameterControllerAtIndex(size_t inIndex) const
{
    if (inIndex >= mParamControllers.size())
        Fail("IViewControlled: out of range ParameterController index " + std::to_string(inIndex));
    if (mParamControllers[inIndex].mController == nullptr)
        Fail("IViewControlled: does not have a IParameterController at index " + std::to_string(inIndex));
    return mParamControllers[inIndex].mController.get();
}

// Searches by the id exactly as given, without regard to the current entry. The reference points
// into the deque, where appending further entries does not move existing ones.
MidiAssignable& IViewControlled::GetMidiAssignable(int32_t inParamId)
{
    if (mParamControllers.empty())
        Fail("Calling GetMidiAssignable on IViewControlled \"" + (mComponent != nullptr ? mComponent->GetTitle() : "") +
             "\" with no parameters.");
    for (ParamControllerEntry& entry : mParamControllers)
        if (entry.mParamId == uint32_t(inParamId))
            return entry.mMidiAssignable;
    return mParamControllers.front().mMidiAssignable;
}

MidiAssignable* IViewControlled::FindMidiAssignable(int32_t inParamId)
{
    if (!HasParameterController())
        return nullptr;
    // Resolve -1 to a real id first. Converted to unsigned, -1 equals kNoParam and would match an
    // unbound entry in GetMidiAssignable instead of the current parameter.
    if (inParamId == -1)
        if (const IParameterController* current = GetParameterController(-1))
            inParamId = int32_t(current->GetParamId());
    return &GetMidiAssignable(inParamId);
}

bool IViewControlled::PaintMidiOverlay(juce::Graphics& g, int32_t inParamId)
{
    const MidiAssignable* state = FindMidiAssignable(inParamId);
    return state != nullptr && state->PaintAssignOverlay(g);
}

// ---- accessors -----------------------------------------------------------------------------------

int32_t IViewControlled::GetParamIntAttribute(int32_t inParamId)
{
    // Like the accessors that follow and take an id, this goes through GetParameterController: it
    // throws when no controller is found and answers for the current entry once one is chosen.
    return GetParameterController(inParamId)->GetIntAttribute();
}

std::string IViewControlled::GetParamName(int32_t inParamId)
{
    return GetParameterController(inParamId)->GetName();
}

std::string IViewControlled::GetParamDisplayName(int32_t inParamId)
{
    return GetParameterController(inParamId)->GetDisplayName();
}

std::string IViewControlled::GetParamValueText(int32_t inParamId)
{
    return GetParameterController(inParamId)->GetValueText();
}

const std::string& IViewControlled::GetParamDescription(int32_t inParamId)
{
    return GetParameterController(inParamId)->GetDescription();
}

const std::vector<std::string>& IViewControlled::GetParamValueNames(int32_t inParamId)
{
    return GetParameterController(inParamId)->GetValueNames();
}

std::string IViewControlled::GetParamValueAsString(int32_t inParamId)
{
    // Prints six decimals: a value of 0.5 gives "0.500000". GetParamValueText returns the
    // controller's own text instead.
    return std::to_string(GetParameterController(inParamId)->GetValue());
}

float IViewControlled::GetParamDefaultValue(int32_t inParamId)
{
    return GetParameterController(inParamId)->GetDefaultValue();
}

bool IViewControlled::IsParamDiscrete(int32_t inParamId)
{
    return GetParameterController(inParamId)->IsDiscrete();
}

int32_t IViewControlled::GetParamValueCount(int32_t inParamId)
{
    return GetParameterController(inParamId)->GetDiscreteValueCount();
}

// Shared by the reads and writes of the notified entries. It iterates over the live deque, so
// inCall must not add or remove entries. With no notified entry it does nothing and does not
// throw.
void IViewControlled::ForEachNotifiedController(const std::function<void(IParameterController&)>& inCall) const
{
    for (const ParamControllerEntry& entry : mParamControllers)
        if (entry.mNotified && entry.mController != nullptr)
            inCall(*entry.mController);
}

std::vector<std::string> IViewControlled::GetNotifiedParamNames()
{
    std::vector<std::string> names;
    ForEachNotifiedController([&](IParameterController& c) { names.push_back(c.GetName()); });
    return names;
}

std::vector<std::string> IViewControlled::GetNotifiedParamValueTexts()
{
    std::vector<std::string> texts;
    ForEachNotifiedController([&](IParameterController& c) { texts.push_back(c.GetValueText()); });
    return texts;
}

std::vector<float> IViewControlled::GetNotifiedParamValues()
{
    std::vector<float> values;
    ForEachNotifiedController([&](IParameterController& c) { values.push_back(c.GetValue()); });
    return values;
}

// ---- current and notified entries ----------------------------------------------------------------

void IViewControlled::SwitchToParamIdx(int32_t inIndex)
{
    // Clearing all flags first leaves the chosen entry as the sole notified one. An index outside
    // the list leaves none notified.
    for (ParamControllerEntry& entry : mParamControllers)
        entry.mNotified = false;
    SetParamNotifiedAtIdx(inIndex, 1);
    // The upper limit is the list size, one past the last entry. With three entries, index 7
    // becomes 3, which is logged below and reported as -1; lookups then fall back to the first
    // entry.
    mCurrentParamIdx = std::clamp(inIndex, 0, int32_t(mParamControllers.size()));
    if (size_t(mCurrentParamIdx) < mParamControllers.size())
        ParameterValueChanged(int32_t(mParamControllers[size_t(mCurrentParamIdx)].mParamId));
    else
    {
        LogIndexNotFound(mCurrentParamIdx);
        ParameterValueChanged(-1);
    }
}

void IViewControlled::SetParamNotifiedAtIdx(int32_t inIndex, int32_t inNotify)
{
    // An index outside the list changes no flag, but the current entry is still worked out again
    // below.
    if (inIndex >= 0 && size_t(inIndex) < mParamControllers.size())
        mParamControllers[size_t(inIndex)].mNotified = inNotify > 0;
    // Without a current entry only the flag changes: the widget is not told, and lookups keep
    // using the requested id.
    if (mCurrentParamIdx == -1)
        return;
    // The current entry follows the first notified one in list order, not necessarily the one just
    // changed. With the ids {10, 20, 30} and entry 2 current, notifying entry 0 makes entry 0
    // current and reports id 10, although entry 2 stays notified.
    const auto notified = std::find_if(mParamControllers.begin(), mParamControllers.end(),
                                       [](const ParamControllerEntry& e) { return e.mNotified; });
    // Removing the last notified flag keeps the former current entry.
    if (notified == mParamControllers.end())
        return;
    const uint32_t id = notified->mParamId;
    // Searches by id, so when several entries share it, the first of them becomes current.
    const auto current = std::find_if(mParamControllers.begin(), mParamControllers.end(),
                                      [id](const ParamControllerEntry& e) { return e.mParamId == id; });
    mCurrentParamIdx = int32_t(current - mParamControllers.begin());
    ParameterValueChanged(int32_t(id));
}

// ---- rebinding ---------------------------------------------------------------------------------------

void IViewControlled::Rebind(ParamControllerEntry& ioEntry, uint32_t inParamId)
{
    ioEntry.mParamId = inParamId;
    if (inParamId == kNoParam)
    {
        // The MIDI state is refreshed with null while the controller still exists; the controller
        // is destroyed on the next line.
        ioEntry.mMidiAssignable.RefreshAssignment(nullptr);
        ioEntry.mController.reset();
        return;
    }
    if (mParameterControllerGenerator == nullptr)
        return;
    // An existing controller is kept and pointed at the new parameter, so pointers to it remain
    // valid. A new one is created only for an entry that had none.
    if (ioEntry.mController != nullptr)
        mParameterControllerGenerator->ReassignParameter(*ioEntry.mController, inParamId);
    else
        ioEntry.mController = mParameterControllerGenerator->CreateParameterController(inParamId, mComponent, this);
    ioEntry.mMidiAssignable.RefreshAssignment(ioEntry.mController.get());
}

void IViewControlled::ReplaceParameterController(size_t inIndex, uint32_t inParamId, bool inNotify)
{
    if (inIndex < mParamControllers.size())
        Rebind(mParamControllers[inIndex], inParamId);
    // Needed because rebinding to kNoParam may have removed the last controller, or a new id may
    // have created the first.
    UpdateHasParameterController();
    if (inNotify)
    {
        ParamIdChangedAtIndex(inIndex, inParamId);
        ParameterValueChanged(int32_t(inParamId));
    }
}

void IViewControlled::OffsetParamIds(int32_t inOffset)
{
    OffsetParamIdsPerIndex([inOffset](size_t) { return inOffset; });
}

void IViewControlled::OffsetParamIdsPerIndex(const std::function<int32_t(size_t)>& inOffsetOfIndex)
{
    for (size_t i = 0; i < mParamControllers.size(); ++i)
    {
        ParamControllerEntry& entry = mParamControllers[i];
        // Unbound entries are skipped; adding an offset to kNoParam would wrap round to an
        // ordinary id and bind them.
        if (entry.mParamId == kNoParam)
            continue;
        // A negative offset works through unsigned wrap-around: id 10 with offset -3 gives 7. A
        // sum that equals kNoParam unbinds the entry in Rebind.
        Rebind(entry, entry.mParamId + uint32_t(inOffsetOfIndex(i)));
    }
    UpdateHasParameterController();
    NotifyParamIdsChanged();
}

// Works in two passes, so the widget knows all new ids before the first value is reported. Entries
// with the ids 7, none and 3 give ParamIdChangedAtIndex(0, 7) and (2, 3), then
// ParameterValueChanged(3) and (7). An id bound twice is reported twice.
void IViewControlled::NotifyParamIdsChanged()
{
    std::vector<uint32_t> ids;
    ids.reserve(mParamControllers.size());
    for (size_t i = 0; i < mParamControllers.size(); ++i)
    {
        const uint32_t id = mParamControllers[i].mParamId;
        if (id != kNoParam)
            ParamIdChangedAtIndex(i, id);
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    for (const uint32_t id : ids)
        if (id != kNoParam)
            ParameterValueChanged(int32_t(id));
}

void IViewControlled::InitMidiAssignables(const IMidiAssignmentLookup* inLookup)
{
    // Unbound entries are skipped, so an entry that first gets its controller in a later Rebind
    // has its state refreshed there but not initialised.
    for (ParamControllerEntry& entry : mParamControllers)
        if (entry.mController != nullptr)
            entry.mMidiAssignable.Init(inLookup, mComponent, entry.mController.get());
}

// ---- writes ------------------------------------------------------------------------------------------

void IViewControlled::SetNotifiedParamsValue(bool inNotify, float inValue)
{
    ForEachNotifiedController([&](IParameterController& c) { c.SetValue(inNotify, inValue); });
}

void IViewControlled::SetNotifiedParamsData(const DataBlock& inData, bool inNotify)
{
    ForEachNotifiedController([&](IParameterController& c) { c.SetData(inData, inNotify); });
}

void IViewControlled::SetParamValue(int32_t inParamId, bool inNotify, float inValue)
{
    GetParameterController(inParamId)->SetValue(inNotify, inValue);
}

void IViewControlled::SetParamData(int32_t inParamId, const DataBlock& inData, bool inNotify)
{
    GetParameterController(inParamId)->SetData(inData, inNotify);
}

void IViewControlled::SetParamDataFromString(int32_t inParamId, const std::string& inText, bool inNotify)
{
    IParameterController* controller = GetParameterController(inParamId);
    const uint32_t size = controller->GetDataSize();
    std::vector<uint8_t> bytes(size, 0);
    // Copies the smaller of the two lengths. With a data size of 8, "abc" gives three bytes and
    // five zeros; with a size of 2 it gives "ab" and no terminating zero.
    std::memcpy(bytes.data(), inText.data(), std::min<size_t>(inText.size(), size));
    // The block points into the local vector, so its bytes are valid only until this function
    // returns.
    controller->SetData(DataBlock{bytes.data(), size}, inNotify);
}

void IViewControlled::SetParamDiscreteValue(int32_t inParamId, int32_t inIndex, bool inNotify)
{
    const int32_t count = GetParameterController(inParamId)->GetDiscreteValueCount();
    // Spreads the indices evenly from 0 to 1: with five values, index 2 gives 2 / 4 = 0.5 and
    // index 4 gives 1. A single value is handled apart because count - 1 would be a zero divisor.
    // The index is not clamped.
    const float value = count == 1 ? 0.0f : float(inIndex) / float(count - 1);
    SetParamValue(inParamId, inNotify, value);
}

void IViewControlled::ResetParamsToDefault(bool inNotify)
{
    // Writes straight to the controllers, so neither the current entry nor an override of
    // SetParamValue affects the reset.
    for (ParamControllerEntry& entry : mParamControllers)
        if (entry.mController != nullptr)
            entry.mController->SetValue(inNotify, entry.mController->GetDefaultValue());
}

// Begin and end each look up the notified entries when called. Keep the notified flags unchanged
// between the two, or a parameter could receive one without the other.
void IViewControlled::BeginNotifiedParamsGesture()
{
    ForEachNotifiedController([](IParameterController& c) { c.BeginGesture(); });
}

void IViewControlled::EndNotifiedParamsGesture()
{
    ForEachNotifiedController([](IParameterController& c) { c.EndGesture(); });
}

// ---- checks ------------------------------------------------------------------------------------------

void IViewControlled::CheckParamIsDiscrete(int32_t inParamId) const
{
    IParameterController* controller = GetParameterController(inParamId);
    // The test is the number of values, not IsDiscrete, so a parameter without a value list fails
    // here whatever that function reports.
    if (controller->GetDiscreteValueCount() == 0)
        Fail("IViewControlled - The parameter " + controller->GetName() + "(attached to " + ComponentName("None") +
             ") should be discrete but isn't, maybe you forgot to assign an item list for this parameter.");
}

void IViewControlled::CheckParamValueCount(int32_t inParamId, int32_t inExpected) const
{
    // Runs first so that a parameter with no values gets the message about the missing item list
    // rather than a count mismatch. After it, a parameter with three values checked against four
    // throws below.
    CheckParamIsDiscrete(inParamId);
    IParameterController* controller = GetParameterController(inParamId);
    const int32_t count = controller->GetDiscreteValueCount();
    if (count != inExpected)
        Fail("IViewControlled - The parameter " + controller->GetName() + "(attached to " + ComponentName("None") +
             ") have " + std::to_string(count) + " discrete values but this not match to the component nb values (" +
             std::to_string(inExpected) + ")");
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
