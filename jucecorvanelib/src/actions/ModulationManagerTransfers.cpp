// The modulation manager's group transfers: a slot of the manager that reaches a slot of every
// member of some groups, and a signal of the manager that combines an int signal of every member.
// Each transfer is a signal dispatcher the manager owns.
#include "jucecorvanelib/src/actions/ModulationManager.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using namespace DeclarativeUI;

// A plain linear search; an empty group list matches nothing, so a transfer given no groups
// reaches no member.
bool InGroups(const std::vector<int32_t>& inGroups, int32_t inGroup)
{
    return std::find(inGroups.begin(), inGroups.end(), inGroup) != inGroups.end();
}
} // namespace

// Collects in a fixed order: source buttons, then destination titles, then misc members.
// AddSignalToTransfer numbers its inputs by position in this result, so changing the order
// renumbers them. A component held in two of the lists is returned twice.
std::vector<SmartComponent*> ModulationManager::GetGroupMembers(const std::vector<int32_t>& inGroups) const
{
    std::vector<SmartComponent*> members;
    for (const SourceButton& source : mSrcButtons)
        if (InGroups(inGroups, source.mGroup))
            members.push_back(source.mButton);
    // A title can belong to several groups; any_of adds its component once however many of them
    // match. With groups {1, 2} asked for, a title in both 1 and 2 still gives one entry.
    for (const auto& [component, title] : mDestTitles)
        if (std::any_of(title.mGroups.begin(), title.mGroups.end(),
                        [&](int32_t inGroup) { return InGroups(inGroups, inGroup); }))
            members.push_back(component);
    for (const MiscMember& member : mMisc)
        if (InGroups(inGroups, member.mGroup))
            members.push_back(member.mComponent);
    return members;
}

// Members are looked up once, during this call, and become the dispatcher's targets; the slot
// registered at the end only forwards to them.
void ModulationManager::AddSlotToTransfer(const std::string& inTitle, const std::vector<int32_t>& inGroups,
                                          const std::string& inSlot, SlotType inType)
{
    // Indexed by the numeric value of SlotType, so the order here must follow the enumerators.
    static const char* const kModes[] = {"SignalAllVoid", "SignalAllInt", "SignalAllString"};
    // The slot lambdas below keep this element's address, so the container must leave its elements
    // in place when it grows.
    SignalDispatcher& dispatcher =
        mTransferDispatchers.emplace_back(mName + "_internal_dispatcher", kModes[int(inType)], 0u,
                                          std::vector<std::string>());
    for (SmartComponent* member : GetGroupMembers(inGroups))
        dispatcher.AddTarget(member, member->GetTitle(), inSlot);
    dispatcher.CheckAndRecordSlots();
    // The manager's slot sends to the dispatcher's children without touching its stored values.
    SignalDispatcher* children = &dispatcher;
    if (inType == SlotType::Void)
        RegisterSlot<void()>(inTitle, e_void_void, [children] { children->SendToAllChildren(); });
    else if (inType == SlotType::Int)
        RegisterSlot<void(int)>(inTitle, e_void_int, [children](int inValue) { children->SendToAllChildren(inValue); });
    else
        RegisterSlot<void(const std::string&)>(inTitle, e_void_string,
                                               [children](const std::string& inText) { children->SendToAllChildren(inText); });
}

// Builds a loop through the manager: member signals feed the dispatcher's numbered inputs, the
// dispatcher sends its result to the manager's slot inTitle, and that slot fires the manager's
// signal of the same title.
void ModulationManager::AddSignalToTransfer(const std::string& inTitle, const std::vector<int32_t>& inGroups,
                                            const std::string& inSignal, SlotType /*inType*/,
                                            const std::string& inCombine)
{
    const std::vector<SmartComponent*> members = GetGroupMembers(inGroups);
    // RegisterSignal receives a raw pointer, so the Signal lives on the heap behind the map entry.
    // A second call with the same title reuses it, which keeps a pointer registered earlier valid.
    auto& kept = mTransferSignals[inTitle];
    if (kept == nullptr)
        kept = std::make_unique<Signal<void(int)>>();
    RegisterSignal(inTitle, e_void_int, kept.get());
    RegisterSlot<void(int)>(inTitle, e_void_int, [this, inTitle](int inValue) {
        auto& signal = mTransferSignals[inTitle];
        if (signal == nullptr)
            signal = std::make_unique<Signal<void(int)>>();
        (*signal)(inValue);
    });
    // The input count comes from the same member list that the connecting loop walks, so each
    // member has one input.
    SignalDispatcher& dispatcher = mTransferDispatchers.emplace_back(mName + "_internal_dispatcher", inCombine,
                                                                     uint32_t(members.size()), std::vector<std::string>());
    dispatcher.AddTarget(this, mName, inTitle);
    dispatcher.CheckAndRecordSlots();
    // Inputs are named by mode and position: with a mode M and three members, inSignal is
    // connected to M_0, M_1 and M_2.
    for (size_t k = 0; k < members.size(); ++k)
        SignalConnector(*members[k], dispatcher).Connect(inSignal, inCombine + "_" + std::to_string(k));
}

} // namespace Corvane::JuceCorvaneLib
