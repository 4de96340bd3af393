// The output manager's action half: parameter changes to pending entries, the 1 ms tick that
// sends them, the action execution through the sender table, and the MIDI configuration hooks.

#include "vodizivudo/src/Midi/OutputMidiManager.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>

namespace Corvane::VodizivUdo
{

// The spinning port lock: held for one action or one forwarded message, never across a wait.
class OutputMidiManager::PortLock
{
public:
    // Taking the lock twice on one thread would spin forever, so code holding it must not call
    // anything that locks the port again.
    explicit PortLock(std::atomic<uint8_t>& ioFlag) : mFlag(ioFlag)
    {
        // The exchange returns the previous value: 0 means this thread has just taken the lock, 1
        // that another holder still has it. The acquire here pairs with the release in the
        // destructor, so the next holder sees what the last one wrote.
        while (mFlag.exchange(1, std::memory_order_acquire) == 1)
            sched_yield();
    }
    ~PortLock() { mFlag.store(0, std::memory_order_release); }
    // A copy would clear the flag a second time, possibly while another thread holds the lock.
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

private:
    std::atomic<uint8_t>& mFlag;
};

namespace
{
// The port as the senders see it: every write goes through, a write the port refuses is noted.
class WatchedPort : public IMidiOutputPort
{
public:
    explicit WatchedPort(IMidiOutputPort& ioPort) : mPort(ioPort) {}
    bool LockPort() override { return mPort.LockPort(); }
    bool UnlockPort() override { return mPort.UnlockPort(); }
    bool SendMessageNow(const uint8_t* inBytes, size_t inSize) override
    {
        const bool sent = mPort.SendMessageNow(inBytes, inSize);
        // The flag is sticky: one refused write in a sender's series marks the whole action, even
        // if later writes succeed. ExecuteAction reads it once the sender is done.
        mFailed = mFailed || !sent;
        return sent;
    }
    bool mFailed = false;

private:
    IMidiOutputPort& mPort;
};

constexpr auto kTransmitWindow = std::chrono::milliseconds(50);
constexpr auto kTick = std::chrono::milliseconds(1);

// These are the kinds SendCurrentValues resends. kSendCurrentValues is not among them, which keeps
// a direct resend from calling itself again.
bool SendsCurrentValue(ActionKind inKind)
{
    return inKind == ActionKind::kSetValue || inKind == ActionKind::kSetLed || inKind == ActionKind::kSetValueWide ||
           inKind == ActionKind::kSetProperty;
}

std::string ValueText(const ParamValue& inValue)
{
    if (!inValue.IsFloat())
        return "data";
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", double(inValue.GetFloat()));
    return text;
}
} // namespace

// Never fails: an unknown name yields the fallback description, so callers need no null check. Of
// several descriptions with the same name the first one is used.
const ControllerDescription& OutputMidiManager::FindController(const std::string& inName) const
{
    for (const ControllerDescription& description : mDescriptions)
        if (description.name == inName)
            return description;
    return mFallbackDescription;
}

ControllerDescription& OutputMidiManager::FindController(const std::string& inName)
{
    // The cast is allowed because this overload runs on a non-const object. Changes made through
    // the result for an unknown name land in the shared fallback.
    return const_cast<ControllerDescription&>(std::as_const(*this).FindController(inName));
}

bool OutputMidiManager::ShouldIgnoreOrigin(int32_t inOrigin) const
{
    return inOrigin == kOriginQueued || inOrigin == kOriginHost || (mHost != nullptr && mHost->IsApplyingHostChange());
}

// The window is closed for 50 ms after the last recorded incoming control change: 30 ms later a
// change is held off, 60 ms later it passes.
bool OutputMidiManager::IsTransmitWindowOpen(const ControllerAction& inAction)
{
    return std::chrono::steady_clock::now() - inAction.lastIncomingTime > kTransmitWindow;
}

ControllerAction* OutputMidiManager::FindControlAction(ControllerDescription& ioDescription, uint32_t inParamId)
{
    // The map is keyed by control number, so finding a parameter takes a walk. The test for -1
    // must come before the comparison, because an unassigned -1 would turn into the largest
    // uint32_t.
    for (auto& entry : ioDescription.controlActions)
        if (entry.second.paramId != -1 && uint32_t(entry.second.paramId) == inParamId)
            return &entry.second;
    return nullptr;
}

void OutputMidiManager::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin)
{
    // The queued packets come back with their own origin, which stops here before anything of
    // the message thread is touched (the sender thread passes them).
    if (ShouldIgnoreOrigin(inOrigin) || mPort == nullptr)
        return;
    ControllerDescription& description = FindController(mCurrentControllerName);
    // A parameter may have an action of its own and also be assigned to a control; both are
    // handled, each with its own transmit flags and time stamp.
    if (const auto found = description.paramActions.find(inParamId); found != description.paramActions.end())
        HandleChange(found->second, inValue, inOrigin);
    if (ControllerAction* control = FindControlAction(description, inParamId))
        HandleChange(*control, inValue, inOrigin);
}

// Decides whether a change goes out. It either queues an entry for the next tick, or, when the
// change came from the controller and is not to be sent back, only records the value.
void OutputMidiManager::HandleChange(ControllerAction& ioAction, const ParamValue& inValue, int32_t inOrigin)
{
    const uint32_t id = uint32_t(ioAction.paramId);
    // Control changes and RPN each have their own flag; every other origin that gets here falls
    // under transmitFromOther.
    const bool transmitted = (inOrigin == kOriginMidiCC && ioAction.transmitFromCC) ||
                             (inOrigin == kOriginRpn && ioAction.transmitFromRPN) ||
                             (inOrigin != kOriginMidiCC && inOrigin != kOriginRpn && ioAction.transmitFromOther);
    if (!transmitted)
    {
        // The hardware did not send this change, so it must not be recorded as a value the
        // controller already shows.
        if (inOrigin != kOriginMidiCC && inOrigin != kOriginRpn)
            return;
        // Only a control change that is not transmitted back sets the stamp, so only such input
        // closes the transmit window.
        if (inOrigin == kOriginMidiCC)
            ioAction.lastIncomingTime = std::chrono::steady_clock::now();
        // The controller already shows the value it sent.
        mLastSentValues[id] = inValue;
        // An older value still waiting would otherwise go out on the next tick and overwrite what
        // the controller has just set.
        if (ioAction.async)
            mPending.erase(std::remove_if(mPending.begin(), mPending.end(),
                                          [id](const PendingEntry& inEntry) { return inEntry.mParamId == id; }),
                           mPending.end());
        return;
    }
    // A change inside the window is dropped, not postponed.
    if (!IsTransmitWindowOpen(ioAction))
        return;
    const auto pending = std::find_if(mPending.begin(), mPending.end(),
                                      [id](const PendingEntry& inEntry) { return inEntry.mParamId == id; });
    // Async actions keep only the newest value: 0.2, 0.3 and 0.4 arriving within one tick leave a
    // single entry of 0.4 at its first position. Other actions queue every change in order.
    if (pending != mPending.end() && ioAction.async)
        pending->mValue = inValue;
    else
        mPending.push_back({id, inValue});
    // A running timer is left alone, so a stream of changes cannot keep pushing the tick back.
    if (!mTimerRunning)
        StartTimer();
}

void OutputMidiManager::StartTimer()
{
    // Without a host nothing is scheduled, and queued entries wait until ProcessPendingActions is
    // called directly.
    if (mHost == nullptr)
        return;
    mTimerRunning = true;
    // Each start gets its own number, so that only the task scheduled last may run.
    const uint64_t generation = ++mTimerGeneration;
    std::weak_ptr<bool> alive = mAlive;
    mHost->Schedule(kTick, [this, alive, generation] {
        // The weak pointer must be tested first: once the manager is destroyed, reading its
        // members through the captured this would be invalid.
        if (alive.expired() || !mTimerRunning || generation != mTimerGeneration)
            return;
        ProcessPendingActions();
    });
}

// A task already handed to the host is not withdrawn; raising the generation makes it return
// without doing anything.
void OutputMidiManager::StopTimer()
{
    mTimerRunning = false;
    ++mTimerGeneration;
}

// Without sleepBetweenMessages one call works through the whole queue. With it, the call ends
// after the first entry that ran an action and leaves the rest to later ticks, so five such
// entries take about five ticks.
void OutputMidiManager::ProcessPendingActions()
{
    // The tick is marked as over before anything is sent, so a change queued from here on can
    // start a new one.
    StopTimer();
    ControllerDescription& description = FindController(mCurrentControllerName);
    // By index: an action may add entries (send_current_values) while the walk runs.
    for (size_t i = 0; i < mPending.size(); ++i)
    {
        // The entry is copied because an action that appends to mPending may reallocate it and
        // leave a reference dangling.
        const PendingEntry entry = mPending[i];
        bool ran = false;
        // ProcessAction stands on the left of the "or" so that it is called even when ran is
        // already true.
        if (const auto found = description.paramActions.find(entry.mParamId); found != description.paramActions.end())
            ran = ProcessAction(found->second, entry.mValue) || ran;
        if (const ControllerAction* control = FindControlAction(description, entry.mParamId))
            ran = ProcessAction(*control, entry.mValue) || ran;
        // The port went while sending: nothing more goes out.
        if (mPort == nullptr)
            break;
        if (ran && description.sleepBetweenMessages)
        {
            CLOG("midi", 1, "[OutputMidi] Processing ASYNC param ", entry.mParamId, " with value ",
                 ValueText(entry.mValue));
            // Only the entry that ran is removed. Starting the timer again also outdates a task
            // that the action itself may have scheduled.
            mPending.erase(mPending.begin() + std::ptrdiff_t(i));
            StartTimer();
            return;
        }
    }
    mPending.clear();
}

// False means the value equals the one last sent and nothing was done. True means only that the
// action was handed to ExecuteAction; it paces the queue and does not prove that a message went
// out.
bool OutputMidiManager::ProcessAction(const ControllerAction& inAction, const ParamValue& inValue)
{
    if (inAction.onlyIfChanged)
        if (const auto last = mLastSentValues.find(uint32_t(inAction.paramId));
            last != mLastSentValues.end() && last->second == inValue)
            return false;
    ExecuteAction(inAction, inValue);
    return true;
}

// Runs one action at once, without the onlyIfChanged test or the transmit window. Init and close
// actions call it directly, and so does SendCurrentValues when messages are not paced.
void OutputMidiManager::ExecuteAction(const ControllerAction& inAction, const ParamValue& inValue)
{
    if (mPort == nullptr)
        return;
    if (inAction.version < 1 || inAction.version > kMaxProtocolVersion)
    {
        CLOG_ERROR("midi", "OutputMidiManager: Unknown protocol version '", inAction.version, "'");
        return;
    }
    // The range is checked before the kind is used for the sender lookup or the name lookup in the
    // error messages below.
    if (size_t(inAction.kind) >= kActionKindCount)
    {
        CLOG_ERROR("midi", "OutputMidiManager: Unknown action");
        return;
    }
    // This kind is handled without the port lock, because SendCurrentValues may come back into
    // ExecuteAction, which takes the lock for each action.
    if (inAction.kind == ActionKind::kSendCurrentValues)
        SendCurrentValues();
    else if (const ActionSender sender = FindActionSender(inAction.kind, inAction.version))
    {
        bool failed = false;
        WatchedPort port(*mPort);
        {
            // The inner block ends the lock before a lost port is reported. Replacing a port needs
            // the same lock, and this thread would wait for itself.
            const PortLock lock(mPortLock);
            // A sender that throws is logged here, so one bad action does not stop the pending
            // queue or an init sequence.
            try
            {
                sender(port, inAction, inValue, GetSenderContext());
            }
            catch (const std::exception& error)
            {
                // A colour text whose number part is not a number, for one.
                CLOG_ERROR("midi", "OutputMidiManager: action ", ActionKindName(inAction.kind), " failed: ", error.what());
                failed = true;
            }
        }
        if (port.mFailed)
            ReportPortLost();
        // The value is not recorded after an exception, so an onlyIfChanged action with the same
        // value is tried again next time.
        if (failed)
            return;
    }
    else
        CLOG_ERROR("midi", "OutputMidiManager: No action ", ActionKindName(inAction.kind), " for protocol version ",
                   inAction.version);
    mLastSentValues[uint32_t(inAction.paramId)] = inValue;
}

// Init actions have no parameter change behind them, so they run with the fixed value 1.0; close
// actions get 0.0.
void OutputMidiManager::SendInitActions(const ControllerDescription& inDescription)
{
    for (const ControllerAction& action : inDescription.initActions)
        ExecuteAction(action, ParamValue(1.0f));
}

void OutputMidiManager::SendCloseActions(const ControllerDescription& inDescription)
{
    // Queued changes are processed first, so what this call sends of them reaches the hardware
    // ahead of the close messages.
    ProcessPendingActions();
    for (const ControllerAction& action : inDescription.closeActions)
        ExecuteAction(action, ParamValue(0.0f));
}

// Reads each value from the host instead of mLastSentValues, so the controller gets the present
// state even for parameters never sent before.
void OutputMidiManager::SendCurrentValues()
{
    if (mHost == nullptr)
        return;
    const ControllerDescription& description = FindController(mCurrentControllerName);
    std::vector<const ControllerAction*> actions;
    for (const auto& entry : description.paramActions)
        actions.push_back(&entry.second);
    // Map order: by parameter id, then the control actions by control number.
    std::sort(actions.begin(), actions.end(),
              [](const ControllerAction* a, const ControllerAction* b) { return uint32_t(a->paramId) < uint32_t(b->paramId); });
    std::vector<const ControllerAction*> controls;
    for (const auto& entry : description.controlActions)
        controls.push_back(&entry.second);
    // The controls are sorted apart and appended, so they always follow the parameter actions.
    std::sort(controls.begin(), controls.end(),
              [](const ControllerAction* a, const ControllerAction* b) { return a->cc < b->cc; });
    actions.insert(actions.end(), controls.begin(), controls.end());
    for (const ControllerAction* action : actions)
    {
        // Controls without an assigned parameter have no value to ask for, and other kinds of
        // action are not meant to repeat a state.
        if (action->paramId == -1 || !SendsCurrentValue(action->kind))
            continue;
        const ParamValue value = mHost->GetCurrentValue(uint32_t(action->paramId));
        // A paced controller gets its values through the queue, one per tick; the others are sent
        // right here.
        if (description.sleepBetweenMessages)
            mPending.push_back({uint32_t(action->paramId), value});
        else
            ExecuteAction(*action, value);
    }
    if (description.sleepBetweenMessages)
    {
        // Restarting gives the queue a full tick from now, and a task scheduled earlier finds its
        // generation outdated.
        StopTimer();
        StartTimer();
    }
}

// Listens for the parameters of all descriptions, not just the current one, so changing the
// controller needs no new registration. Run it after AddMidiConfigRpnActions, or the parameters
// added there are not heard. It also drops the control parameters that RefreshControlActions had
// added, until that runs again.
void OutputMidiManager::RegisterParamListeners()
{
    if (mHost == nullptr)
        return;
    for (const uint32_t id : mListenedParams)
        mHost->StopListeningTo(id);
    mListenedParams.clear();
    for (const ControllerDescription& description : mDescriptions)
        for (const auto& entry : description.paramActions)
            mListenedParams.insert(entry.first);
    for (const uint32_t id : mListenedParams)
        mHost->ListenTo(id);
}

// Adds output actions for the RPN and NRPN assignments of the current MIDI configuration. They go
// to the description with the configuration's name, which need not be the current controller;
// without such a description nothing is added.
void OutputMidiManager::AddMidiConfigRpnActions(JuceCorvaneLib::IMidiAssignmentManager& inManager)
{
    const JuceCorvaneLib::MidiAssignmentConfig& config = inManager.GetCurrentMidiConfig(true);
    ControllerDescription* description = nullptr;
    for (ControllerDescription& candidate : mDescriptions)
        if (candidate.name == config.GetName())
            description = &candidate;
    if (description == nullptr)
        return;
    const auto add = [description](const JuceCorvaneLib::MidiAssignmentConfig::RPNMap& inMap, ActionKind inKind) {
        for (const auto& [key, assignment] : inMap)
        {
            // An action the description already has for the parameter is kept, so running this
            // twice adds nothing new.
            if (!assignment.sendRpnByAction || assignment.paramId < 0 ||
                description->paramActions.count(uint32_t(assignment.paramId)) != 0)
                continue;
            ControllerAction action;
            action.kind = inKind;
            action.version = 1;
            action.paramId = assignment.paramId;
            action.itemId = key;
            action.onValue = -1;
            description->paramActions.emplace(uint32_t(assignment.paramId), action);
        }
    };
    // RPN comes first, so a parameter assigned to both an RPN and an NRPN gets the RPN action.
    add(config.rpnAssignments, ActionKind::kRpn);
    add(config.nrpnAssignments, ActionKind::kNrpn);
}

// Points the current controller's control actions at the parameters the configuration now assigns
// to them. A control number of -1 refreshes every control, any other number just that one.
void OutputMidiManager::RefreshControlActions(JuceCorvaneLib::IMidiAssignmentManager& inManager, int32_t inControlNumber)
{
    ControllerDescription& description = FindController(mCurrentControllerName);
    const JuceCorvaneLib::MidiAssignmentConfig& config = inManager.GetCurrentMidiConfig(false);
    for (auto& [number, action] : description.controlActions)
    {
        if (inControlNumber != -1 && number != inControlNumber)
            continue;
        const auto found = config.ccAssignments.find(number);
        if (found != config.ccAssignments.end() && found->second.paramId >= 0)
        {
            action.paramId = found->second.paramId;
            inManager.SetTakeoverModeOnAllChannels(JuceCorvaneLib::kTakeoverKnob, number);
            // The insert reports true only for a parameter not yet in the set, so the host is
            // asked to listen once per parameter.
            if (mListenedParams.insert(uint32_t(action.paramId)).second && mHost != nullptr)
                mHost->ListenTo(uint32_t(action.paramId));
        }
        else
        {
            // With -1 the action stays in the map but is passed over by FindControlAction and
            // SendCurrentValues until a later refresh assigns a parameter again.
            action.paramId = -1;
            inManager.SetTakeoverModeOnAllChannels(JuceCorvaneLib::kTakeoverNone, number);
        }
    }
}

void OutputMidiManager::ConnectAssignmentManager(JuceCorvaneLib::IMidiAssignmentManager* inManager)
{
    // The pointer is kept without ownership and used again by RefreshAssignments, so it must stay
    // valid until another call replaces it. Passing null disconnects it and turns later refreshes
    // into no-ops.
    mAssignments = inManager;
    if (mAssignments == nullptr)
        return;
    AddMidiConfigRpnActions(*mAssignments);
    RefreshControlActions(*mAssignments, -1);
}

void OutputMidiManager::RefreshAssignments(int32_t inControllerNumber)
{
    if (mAssignments != nullptr)
        RefreshControlActions(*mAssignments, inControllerNumber);
}

uint32_t OutputMidiManager::GetCurrentControllerCapabilities() const
{
    return uint32_t(FindController(mCurrentControllerName).flags);
}

// A notice makes sense only for a controller that wants an output opened and names at least one
// port for it.
bool OutputMidiManager::WantsPortFailureNotice() const
{
    const ControllerDescription& description = FindController(mCurrentControllerName);
    return description.openOutput && !description.outputNames.empty();
}

} // namespace Corvane::VodizivUdo
