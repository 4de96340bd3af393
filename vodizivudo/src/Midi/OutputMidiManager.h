#pragma once
// The plug-in's MIDI output to a hardware controller: it holds the controller descriptions, makes
// one of them current and opens one output port towards it, turns parameter changes into the
// current controller's output actions (paced by a 1 ms tick), remembers the value last sent for
// every parameter, and forwards what engine hosting queues on the audio thread through its
// sender thread "OutputMidiMgr".
//
// Threads: everything on the message thread, except the audio side (IAudioMidiOutput: fixed
// lock-free queues, no allocation, no lock) and the sender thread. The port is written by the
// message thread (one action) and the sender thread (one forwarded message) under a spinning
// port lock, which also guards replacing the port.

#include "vodizivudo/src/CorvaneProcessor/IAudioMidiOutput.h"
#include "vodizivudo/src/CorvaneProcessor/SpscQueue.h"
#include "vodizivudo/src/Midi/ActionSenders.h"
#include "vodizivudo/src/Midi/ControllerDescription.h"
#include "vodizivudo/src/Midi/ControllerDescriptionReader.h"
#include "vodizivudo/src/VST3/ControllerServices.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <semaphore.h>

namespace Corvane::VodizivUdo
{

// What the manager needs of the plug-in controller (message thread).
class IOutputMidiHost
{
public:
    virtual ~IOutputMidiHost() = default;
    // The manager hears the parameter's changes (OnParamChanged) from now on, or no longer.
    virtual void ListenTo(uint32_t inParamId) = 0;
    virtual void StopListeningTo(uint32_t inParamId) = 0;
    virtual ParamValue GetCurrentValue(uint32_t inParamId) const = 0;
    // The parameter's number of discrete values, 0 when it has none.
    virtual int32_t GetDiscreteValueCount(uint32_t inParamId) const = 0;
    // kUnknownParamName for a name the instrument does not have.
    virtual uint32_t ResolveParamName(const std::string& inName) const = 0;
    // Whether a change from the host is being applied (its changes are not echoed).
    virtual bool IsApplyingHostChange() const = 0;
    // Runs the task on the message thread after the delay.
    virtual void Schedule(std::chrono::milliseconds inDelay, std::function<void()> inTask) = 0;
    virtual bool IsMessageThread() const = 0;
    // 0 the port is not held (or was lost), 1 it is open, 2 it is locked for this instance.
    virtual void OnPortStateChanged(uint32_t inState) = 0;
    virtual void OnControllerChanged(const std::string& inName) = 0;
    // The current controller is being left (its close actions sent, its port still open): what
    // the hardware is told now still reaches it.
    virtual void OnControllerLeaving(const std::string& /*inName*/) {}
    // The output port of that name could not be opened (the user may be asked to free it).
    virtual void OnPortOpenFailed(const std::string& /*inPortName*/) {}
    // The hardware controller chosen last ("MidiController" of the preferences); empty for none.
    virtual std::string GetSavedControllerName() const = 0;
};

class OutputMidiManager : public IOutputMidiManager, public IAudioMidiOutput
{
public:
    // Parameter-change origins.
    static constexpr int32_t kOriginHost = 0;
    static constexpr int32_t kOriginMidiCC = 5;
    static constexpr int32_t kOriginQueued = 6;
    static constexpr int32_t kOriginRpn = 12;
    static constexpr size_t kQueueCapacity = 512;

    struct ParameterPacket
    {
        uint32_t mParamId = 0;
        uint32_t mUnused = 0;
        float mValue = 0.0f;
        uint32_t mExtra = 0;
    };

    // inHost may be null (no parameters, no timer: actions run only when called directly). The
    // sender thread starts here; a refused thread throws std::system_error.
    OutputMidiManager(IOutputMidiHost* inHost, std::unique_ptr<IMidiOutputPortFactory> inFactory,
                      int32_t inRpnFormat = 1);
    ~OutputMidiManager() override;

    // Controller descriptions: replaces the descriptions, closes the
    // port and selects the default or saved controller. Errors are logged, the list emptied and
    // the exception thrown on.
    bool LoadMIDIControllersFile(const std::string& inPath);
    bool LoadMIDIControllers(const xml_tools::Node* inRoot, const std::string& inPath);
    const std::vector<ControllerDescription>& GetDescriptions() const { return mDescriptions; }
    const StandalonePortConfig& GetStandaloneConfig() const { return mStandaloneConfig; }
    // The first description of that name, else the fallback (no ports, no actions).
    const ControllerDescription& FindController(const std::string& inName) const;
    ControllerDescription& FindController(const std::string& inName);
    const std::string& GetCurrentControllerName() const { return mCurrentControllerName; }

    // Start-up steps.
    void AddMidiConfigRpnActions(JuceCorvaneLib::IMidiAssignmentManager& inManager);
    void RegisterParamListeners();
    void RefreshControlActions(JuceCorvaneLib::IMidiAssignmentManager& inManager, int32_t inControlNumber);

    // Controller selection: result 0 the port failed to open, 1 it is open, 2 no port was asked for.
    int32_t SetCurrentController(const ControllerDescription& inDescription, const std::vector<std::string>& inDevices,
                                 std::string inInputName, std::string inOutputName);
    int32_t SetMidiOutput(const ControllerDescription& inDescription, const std::string& inInputName,
                          const std::string& inOutputName, int32_t inPortIndex);
    bool SelectControllerForInputPort(const std::string& inPortName);
    void SendCloseActionsForInputPort(const std::string& inPortName);
    std::string GetInputPortName() const override;
    std::string GetOutputPortName() const override;
    // The port's device left the device list, or a write to it failed: the port is closed and
    // its loss reported (port state 0); later changes are dropped until a port opens again.
    // Whether the port was lost; false while it is still listed.
    bool CheckPortPresent();

    // Output actions.
    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin);
    void ProcessPendingActions();
    void SendInitActions(const ControllerDescription& inDescription);
    void SendCloseActions(const ControllerDescription& inDescription);
    void SendCurrentValues();
    void ExecuteAction(const ControllerAction& inAction, const ParamValue& inValue);
    bool IsTimerRunning() const { return mTimerRunning; }
    size_t GetPendingCount() const { return mPending.size(); }
    void SetForwardEnabled(bool inOn) { mForwardEnabled.store(inOn, std::memory_order_release); }

    // Sender thread side, public for the tests that drive the queues without the thread.
    void ProcessParameterPacketQueue();
    void ProcessMidiNoteQueue();
    uint64_t GetDroppedNoteCount() const { return mDroppedNotes.load(std::memory_order_relaxed); }
    uint64_t GetDroppedPacketCount() const { return mDroppedPackets.load(std::memory_order_relaxed); }
    // Audio thread: a note word for the hardware (type 1 note-on, 0 note-off); false when full.
    bool AddMidiNoteOnAudioMidiOutputQueue(uint8_t inNote, uint8_t inVelocity, uint8_t inType, uint32_t inPart,
                                           uint8_t inChannel);
    bool AddParameterPacketOnAudioMidiOutputQueue(const ParameterPacket& inPacket);

    // IOutputMidiManager
    bool OpenPort(const std::string& inPortName) override;
    std::string GetPortName() const override { return mRequestedPortName; }
    IMidiOutputPortFactory* GetPortFactory() override { return mPortFactory.get(); }
    IMidiOutputPort* GetCurrentOutputPort() override { return mPort.get(); }
    bool WantsPortFailureNotice() const override;
    void LoadControllersFile(const std::string& inPath, std::function<void()> inDone) override;
    void ConnectAssignmentManager(JuceCorvaneLib::IMidiAssignmentManager* inManager) override;
    void PreparePorts() override { RegisterParamListeners(); }
    std::vector<std::string> FindDevices() override;
    std::string GetCurrentDeviceName() const override { return mCurrentControllerName; }
    void ResendCurrentValues() override { SendCurrentValues(); }
    void RefreshAssignments(int32_t inControllerNumber) override;
    int32_t GetRPNFormat() const override { return mRpnFormat; }
    uint32_t GetCurrentControllerCapabilities() const override;
    std::vector<std::string> ReadControllerFiles(const std::string& inPath, bool inTopFile) override;
    bool SelectControllerByName(const std::string& inName) override;
    IAudioMidiOutput* GetAudioMidiOutput() override { return this; }

    // IAudioMidiOutput (audio thread, but SendAllNotesOff: any thread)
    bool IsActive() const override { return mForwardEnabled.load(std::memory_order_acquire); }
    int32_t GetMode() const override { return mForwardMode.load(std::memory_order_acquire); }
    bool PushParameter(const MidiOutputParamEntry& inEntry) override;
    bool PushNote(uint8_t inNote, uint8_t inVelocity, bool inOn, uint32_t inSlot, uint8_t inChannel) override;
    void SendAllNotesOff() override;
    bool HasQueuedData() const override;
    void WakeSender() override;

private:
    struct PendingEntry
    {
        uint32_t mParamId;
        ParamValue mValue;
    };
    class PortLock;

    bool ShouldIgnoreOrigin(int32_t inOrigin) const;
    static bool IsTransmitWindowOpen(const ControllerAction& inAction);
    void HandleChange(ControllerAction& ioAction, const ParamValue& inValue, int32_t inOrigin);
    bool ProcessAction(const ControllerAction& inAction, const ParamValue& inValue);
    ControllerAction* FindControlAction(ControllerDescription& ioDescription, uint32_t inParamId);
    void StartTimer();
    void StopTimer();
    // Replaces the port under the port lock (null closes it).
    void ReplacePort(std::unique_ptr<IMidiOutputPort> inPort);
    void ReportPortLost();
    // While a port is open its device is looked for once a second.
    void SchedulePortCheck();
    void WaitAndSendQueueDataToOutput();
    void SendQueuedAllNotesOff();
    SenderContext GetSenderContext() const { return {mPatchIdSetValues, mPatchIdGlobal}; }

    IOutputMidiHost* mHost;
    std::vector<ControllerDescription> mDescriptions;
    std::set<uint32_t> mListenedParams;
    ControllerDescription mFallbackDescription;
    std::atomic<bool> mForwardEnabled{false};
    std::atomic<int32_t> mForwardMode{kForwardNone};
    std::unordered_map<uint32_t, ParamValue> mLastSentValues;
    std::vector<PendingEntry> mPending;
    StandalonePortConfig mStandaloneConfig;
    int32_t mPatchIdSetValues = 0;
    int32_t mPatchIdGlobal = 0;
    std::string mCurrentControllerName;
    std::string mRequestedPortName;
    std::string mInputPortName;
    std::string mOutputPortName;
    std::unique_ptr<IMidiOutputPortFactory> mPortFactory;
    std::unique_ptr<IMidiOutputPort> mPort;
    int32_t mRpnFormat;
    JuceCorvaneLib::IMidiAssignmentManager* mAssignments = nullptr;
    bool mTimerRunning = false;
    bool mOpeningOnRequest = false;
    uint64_t mTimerGeneration = 0;
    uint64_t mPortCheckGeneration = 0;
    // Tasks the host runs later find out through it whether the manager still exists.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);

    // The audio side and the sender thread.
    SpscQueue<ParameterPacket, kQueueCapacity> mParameterPacketQueue;
    SpscQueue<uint32_t, kQueueCapacity> mMidiNoteQueue;
    std::atomic<bool> mAllNotesOffRequested{false};
    std::atomic<uint64_t> mDroppedNotes{0};
    std::atomic<uint64_t> mDroppedPackets{0};
    uint64_t mReportedDrops = 0;   // sender thread
    // The sender sleeps on a semaphore: posting it takes no lock on the audio thread, and a post
    // made before the sender waits is kept, so the sender needs no poll.
    sem_t mSenderWake;
    std::atomic<uint8_t> mPortLock{0};
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mWakeRequested{false};
    std::atomic<bool> mPortLost{false};   // set by the sender thread when a forwarded write fails
    std::thread mSenderThread;
};

} // namespace Corvane::VodizivUdo
