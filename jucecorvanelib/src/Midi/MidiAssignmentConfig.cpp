/*
 * Keeps the controller maps and the index from parameters to controllers in step, and brings a
 * parameter and a moved controller together. Assigning a CC frees that controller, takes the
 * parameter away from its other controllers, and only then writes the index and the map. Takeover
 * does not touch the maps: it works on the state its caller keeps for one controller and passes in
 * again with the next value.
 */
#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Just under one step of a 7-bit controller (1/127), so a neighbouring value does not yet count as
// a match.
constexpr float kPickUpDistance = 1.0f / 128.0f;
constexpr float kSmallestCatchUpStep = 1.0f / 64.0f;
constexpr float kDamping = 0.8f;
constexpr float kRelativeCentre = 64.0f / 127.0f;

void ResetState(MidiTakeoverState& ioState)
{
    ioState = MidiTakeoverState{};
}

// Remembers the exact value it sets. Once picked up, Takeover compares the parameter with it on
// the next call, so a caller that hands back a rounded value starts the takeover again.
bool ApplyDirectly(MidiTakeoverState& ioState, float& ioParamValue, float inControllerValue)
{
    ioParamValue = inControllerValue;
    ioState.lastParamValue = inControllerValue;
    ioState.lastControllerValue = inControllerValue;
    return true;
}

bool Track(MidiTakeoverState& ioState, float inParamValue, float inControllerValue)
{
    ioState.lastParamValue = inParamValue;
    ioState.lastControllerValue = inControllerValue;
    return false;
}
} // namespace

void ReportMidiAssertion(const char* inCondition, int inLine, std::string_view inMessage)
{
    CLOG_ERROR("internal", "assert fail  => ", inCondition, "\nat file : ", kMidiAssertSource, ":", inLine, "\n",
               inMessage);
    if (CLog* log = CLog::GetInstance())
        log->LogException("internal", 8, inCondition, std::strlen(inCondition));
}

int32_t RoundToSteps(float inValue, int32_t inSteps)
{
    const float product = inValue * float(inSteps);
    return int32_t(product < 0.0f ? product - 0.5f : product + 0.5f);
}

MidiAssignmentConfig::MidiAssignmentConfig()
{
    ccAssignments.max_load_factor(1.0f);
    rpnAssignments.max_load_factor(1.0f);
    nrpnAssignments.max_load_factor(1.0f);
    paramAssignments.max_load_factor(1.0f);
}

int32_t MidiAssignmentConfig::GetAssignableControllerIndex(int32_t inCC, int32_t inChannel)
{
    if (!(inCC < kNbControllersPerChannel))
        ReportMidiAssertion("inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel", __LINE__, "out of range CC");
    if (!(inChannel < kNbChannels))
        ReportMidiAssertion("channel < MidiAssignmentConfig::kNbChannels", __LINE__, "out of range channel");
    const int32_t result = inChannel * kNbControllersPerChannel + inCC;
    if (!(result >= 0 && result < kNbAssignableControllers))
        ReportMidiAssertion("result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers", __LINE__,
                            "out of range controller index");
    return result;
}

// Controller 7 on channel 2 gives 267. Channel 2 without a controller gives -1 - (3 * 131 + 0) =
// -394.
int32_t MidiAssignmentConfig::CCKey(int32_t inCC, int32_t inChannel)
{
    if (inCC >= 0 && inCC < kNbControllersPerChannel && inChannel >= 0 && inChannel < kNbChannels)
        return inChannel * kNbControllersPerChannel + inCC;
    // An entry without a controller or without a channel (a file may give either as -1) gets a
    // negative key of its own, one per (channel, controller): it never stands for another
    // channel's pitch bend and no incoming controller reaches it. Readers refuse other values.
    return -1 - ((inChannel + 1) * (kNbControllersPerChannel + 1) + (inCC + 1));
}

// Clearing the whole array first leaves a zero after the copied bytes, which GetName and Matches
// need to find the end.
void MidiAssignmentConfig::SetName(std::string_view inName)
{
    std::memset(name, 0, sizeof(name));
    std::memcpy(name, inName.data(), std::min(inName.size(), kNameSize - 1));
}

// The modified, readOnly and factory flags keep their values.
void MidiAssignmentConfig::Clear()
{
    std::memset(name, 0, sizeof(name));
    ccAssignments.clear();
    rpnAssignments.clear();
    nrpnAssignments.clear();
    paramAssignments.clear();
}

MidiCCAssignment* MidiAssignmentConfig::FindCC(int32_t inCC, int32_t inChannel)
{
    const auto found = ccAssignments.find(CCKey(inCC, inChannel));
    return found == ccAssignments.end() ? nullptr : &found->second;
}

const MidiCCAssignment* MidiAssignmentConfig::FindCC(int32_t inCC, int32_t inChannel) const
{
    const auto found = ccAssignments.find(CCKey(inCC, inChannel));
    return found == ccAssignments.end() ? nullptr : &found->second;
}

// Both removals must come before the insert: RemoveOtherParamAssignments does not spare the
// controller it is given and could take the new index entry out again. An entry that
// RemoveCCAssignment kept is reused here, so its takeover, editable and nonExclusive values
// survive, while range and relative mode go back to their defaults.
void MidiAssignmentConfig::AssignCC(int32_t inCC, int32_t inChannel, uint32_t inParamId, bool inIgnore,
                                    bool inOnlyIfChanged)
{
    RemoveCCAssignment(inCC, inChannel);
    RemoveOtherParamAssignments(inParamId, {inCC, inChannel}, kAssignmentCC);
    paramAssignments.emplace(inParamId, MidiParamAssignment{inCC, inChannel, kAssignmentCC});
    MidiCCAssignment& entry = ccAssignments[CCKey(inCC, inChannel)];
    entry.paramId = int32_t(inParamId);
    entry.isRelative = 0;
    entry.min = 0;
    entry.max = 127;
    entry.ignore = inIgnore;
    entry.onlyIfChanged = inOnlyIfChanged;
}

// Call it after AssignCC, which resets the range to 0 to 127; without an entry it does nothing.
// Both limits must lie in 0 to 1 to fit the byte: 0.25 is stored as 32.
void MidiAssignmentConfig::SetCCRange(int32_t inCC, int32_t inChannel, float inMin, float inMax)
{
    if (MidiCCAssignment* entry = FindCC(inCC, inChannel))
    {
        entry->min = uint8_t(RoundToSteps(inMin, 127));
        entry->max = uint8_t(RoundToSteps(inMax, 127));
    }
}

void MidiAssignmentConfig::RemoveCCAssignment(int32_t inCC, int32_t inChannel)
{
    const int32_t key = CCKey(inCC, inChannel);
    const auto found = ccAssignments.find(key);
    // An entry marked ignore is left as it is, index entry included.
    if (found == ccAssignments.end() || found->second.ignore)
        return;
    const uint32_t paramId = uint32_t(found->second.paramId);
    // Editable and non-exclusive entries stay without a parameter, so their flags are still there
    // for the next assignment.
    if (found->second.editable || found->second.nonExclusive)
        found->second.paramId = -1;
    else
        ccAssignments.erase(found);
    const auto [first, last] = paramAssignments.equal_range(paramId);
    for (auto it = first; it != last; ++it)
        if (it->second.kind == kAssignmentCC && CCKey(it->second.number, it->second.channel) == key)
        {
            paramAssignments.erase(it);
            break;
        }
}

// Works like RemoveCCAssignment, but without an ignore mark. The kind has to match as well as the
// key, because an RPN and an NRPN with the same number and channel have the same key value.
void MidiAssignmentConfig::RemoveRPNAssignment(int32_t inNumber, int32_t inChannel, bool inIsNRPN)
{
    RPNMap& map = RPNs(inIsNRPN);
    const int32_t key = RPNKey(inNumber, inChannel);
    const auto found = map.find(key);
    if (found == map.end())
        return;
    const uint32_t paramId = uint32_t(found->second.paramId);
    if (found->second.editable || found->second.nonExclusive)
        found->second.paramId = -1;
    else
        map.erase(found);
    const int32_t kind = inIsNRPN ? kAssignmentNRPN : kAssignmentRPN;
    const auto [first, last] = paramAssignments.equal_range(paramId);
    for (auto it = first; it != last; ++it)
        if (it->second.kind == kind && RPNKey(it->second.number, it->second.channel) == key)
        {
            paramAssignments.erase(it);
            break;
        }
}

// Takes the parameter off its other controllers unless one side is shared. Say parameter 7 is
// driven by CC 20 and by a non-exclusive CC 21: giving it CC 22 removes 20 and keeps 21. If the
// entry of CC 22 is itself non-exclusive, both stay.
void MidiAssignmentConfig::RemoveOtherParamAssignments(uint32_t inParamId, std::pair<int32_t, int32_t> inNumberChannel,
                                                       int32_t inKind)
{
    const auto [number, channel] = inNumberChannel;
    bool newIsShared = false;
    if (inKind == kAssignmentCC)
    {
        const MidiCCAssignment* entry = FindCC(number, channel);
        newIsShared = entry != nullptr && entry->nonExclusive;
    }
    else
    {
        const RPNMap& map = RPNs(inKind == kAssignmentNRPN);
        const auto found = map.find(RPNKey(number, channel));
        newIsShared = found != map.end() && found->second.nonExclusive;
    }
    // The removals below edit the multimap: visit a copy of the parameter's entries.
    std::vector<MidiParamAssignment> entries;
    const auto [first, last] = paramAssignments.equal_range(inParamId);
    for (auto it = first; it != last; ++it)
        entries.push_back(it->second);
    for (const MidiParamAssignment& entry : entries)
    {
        if (entry.number == -1 || newIsShared)
            continue;
        bool keep = false;
        if (entry.kind == kAssignmentCC)
        {
            const MidiCCAssignment* own = FindCC(entry.number, entry.channel);
            keep = own != nullptr && own->nonExclusive;
        }
        else
        {
            const RPNMap& map = RPNs(entry.kind == kAssignmentNRPN);
            const auto own = map.find(RPNKey(entry.number, entry.channel));
            keep = own != map.end() && own->second.nonExclusive;
        }
        if (keep)
            continue;
        // Erase the index entry, then the controller's own entry (which looks for an index entry
        // again and finds none: the order keeps one erase per visit).
        const auto [from, to] = paramAssignments.equal_range(inParamId);
        // The range is looked up anew on each pass, since an earlier pass may have erased the
        // element at its start.
        for (auto it = from; it != to; ++it)
            if (it->second.number == entry.number && it->second.channel == entry.channel &&
                it->second.kind == entry.kind)
            {
                paramAssignments.erase(it);
                break;
            }
        if (entry.kind == kAssignmentCC)
            RemoveCCAssignment(entry.number, entry.channel);
        else
            RemoveRPNAssignment(entry.number, entry.channel, entry.kind == kAssignmentNRPN);
    }
}

// Test found, not paramId: a missing entry answers with parameter 0, and an entry kept without a
// parameter is found with -1.
MidiCCAssignmentInfo MidiAssignmentConfig::GetCCAssignmentInfo(int32_t inCC, int32_t inChannel) const
{
    MidiCCAssignmentInfo info;
    const MidiCCAssignment* entry = FindCC(inCC, inChannel);
    if (entry == nullptr)
        return info;
    info.paramId = entry->paramId;
    info.found = true;
    info.min = float(entry->min) * (1.0f / 127.0f);
    info.max = float(entry->max) * (1.0f / 127.0f);
    info.takeover = entry->takeover;
    info.isRelative = entry->isRelative != 0;
    info.ignore = entry->ignore;
    info.onlyIfChanged = entry->onlyIfChanged;
    return info;
}

std::vector<std::pair<int32_t, int32_t>> MidiAssignmentConfig::GetParamCCs(uint32_t inParamId,
                                                                           bool inOnlyNonExclusive) const
{
    std::vector<std::pair<int32_t, int32_t>> result;
    const auto [first, last] = paramAssignments.equal_range(inParamId);
    for (auto it = first; it != last; ++it)
    {
        if (it->second.kind != kAssignmentCC)
            continue;
        if (inOnlyNonExclusive)
        {
            const MidiCCAssignment* entry = FindCC(it->second.number, it->second.channel);
            if (entry == nullptr || !entry->nonExclusive)
                continue;
        }
        result.emplace_back(it->second.number, it->second.channel);
    }
    return result;
}

bool Takeover(MidiTakeoverState& ioState, int32_t inMode, float& ioParamValue, float inControllerValue)
{
    const float x = inControllerValue;
    if (inMode == kTakeoverLegacyRelative)
    {
        // A sign-and-magnitude step (bit 6 the sign) as an offset around 64/127.
        const int32_t v = std::clamp(int32_t(x * 128.0f), 0, 127);
        // The factor 128 turns n/127 back into n, with the clamp catching 127. A sent 3 then gives
        // 67/127 and a sent 67 gives 61/127.
        if (v <= 63)
            ioParamValue = float(v + 64) / 127.0f;
        else if (v == 64)
            ioParamValue = kRelativeCentre;
        else
            ioParamValue = float(128 - v) / 127.0f;
        return true;
    }
    const float saved = ioParamValue;
    // Moved by something else since the controller last set it: start again.
    if (ioState.pickedUp != 0 && ioParamValue != ioState.lastParamValue)
        ResetState(ioState);
    if (inMode == kTakeoverNone || inMode == kTakeoverKnob || ioState.pickedUp != 0)
        return ApplyDirectly(ioState, ioParamValue, x);
    const float p = ioParamValue;
    if (std::fabs(x - p) <= kPickUpDistance)
    {
        ioState.pickedUp = 1;
        return ApplyDirectly(ioState, ioParamValue, x);
    }
    const float h = ioState.lastControllerValue;
    // Without movement there is no direction; going on, Scale could still add its smallest step.
    if (x == h)
        return Track(ioState, p, x);
    if (inMode == kTakeoverHook)
    {
        // Waits until the controller crosses the parameter. With the parameter at 0.5, moving from
        // 0.3 to 0.4 leaves both differences negative and is ignored; going on to 0.55 gives
        // differing signs, and the parameter is picked up.
        if (h < 0.0f || (h - p) * (x - p) > 0.0f)
            return Track(ioState, p, x);
        ioState.pickedUp = 1;
        return ApplyDirectly(ioState, ioParamValue, x);
    }
    // Scale: the first value after a reset only records where the controller is.
    if (h < 0.0f)
        return Track(ioState, p, x);
    const float d = x - h;
    const float roomParam = d > 0.0f ? 1.0f - p : p;
    const float roomController = d > 0.0f ? 1.0f - x : x;
    float step = 0.0f;
    // At the end stop there is no room to divide by, and the parameter holds still.
    if (roomController != 0.0f)
    {
        // The step follows the room left on each side. Parameter 0.2, controller from 0.5 to 0.6:
        // 0.8 * 0.1 / 0.4 = 0.2, giving 0.4. With no more room than the controller the step is
        // damped, so the two draw together: parameter 0.8 moves by 0.1 * 0.8 * 0.2 / 0.4 = 0.04 to
        // 0.84.
        if (roomParam > roomController)
            step = std::copysign(std::max(roomParam * std::fabs(d) / roomController, kSmallestCatchUpStep), d);
        else
            step = d * kDamping * roomParam / roomController;
    }
    const float v = std::clamp(p + step, 0.0f, 1.0f);
    ioParamValue = v;
    // While the signs agree the two have not met and the scaling goes on. Parameter 0.58,
    // controller from 0.5 to 0.6: the step of 0.105 gives 0.685, past 0.6, so the signs differ and
    // the parameter is set to 0.6.
    if ((x - v) * (x - saved) > 0.0f)
    {
        ioState.lastParamValue = v;
        ioState.lastControllerValue = x;
        return true;
    }
    ioState.pickedUp = 1;
    return ApplyDirectly(ioState, ioParamValue, x);
}

} // namespace Corvane::JuceCorvaneLib
