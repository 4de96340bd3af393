#pragma once
// The plug-in controller: one object per plug-in instance that is at once the VST3 component,
// audio processor and edit controller. It owns the parameters of its three slots (slot 0 the
// instrument itself), applies every parameter change on the message thread, keeps the undo
// history and the MIDI assignments, saves and restores the plug-in state and drives the engine
// through engine hosting.
//
// Threads: construction, initialize, terminate, parameter application and the editor run on the
// message thread. A controller made by the module's factory shares the module's message loop: the
// thread holding the loop is the message thread, every host call but process holds it for its
// duration (so host calls from any thread apply at once), and the loop's cycles run the posted
// messages and timers. A controller made without a loop (tests) has the thread that constructed
// it as message thread, and DispatchMessages runs what was posted. process runs on the audio
// thread and touches only the engine hosting.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetManager/ParamListenerRegistry.h"
#include "vodizivudo/src/CorvaneProcessor/EngineSwapState.h"
#include "vodizivudo/src/CorvaneProcessor/IParametersModifier.h"
#include "vodizivudo/src/CorvaneProcessor/IProcessDataController.h"
#include "vodizivudo/src/CorvaneProcessor/SpscQueue.h"
#include "vodizivudo/src/Midi/MidiRPN.h"
#include "vodizivudo/src/Params/IParamListener.h"
#include "vodizivudo/src/Params/ParamValue.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/ControllerServices.h"
#include "vodizivudo/src/VST3/HostBlockSlices.h"
#include "vodizivudo/src/VST3/IParamManager.h"
#include "vodizivudo/src/VST3/IParamMappingManager.h"
#include "vodizivudo/src/VST3/ControllerMidiAssignments.h"
#include "vodizivudo/src/VST3/MidiAssignmentListener.h"
#include "vodizivudo/src/VST3/MidiControllerRouting.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"
#include "vodizivudo/src/VST3/NKSHostNotifier.h"
#include "vodizivudo/src/VST3/NKSInterfaces.h"
#include "vodizivudo/src/VST3/NKSPages.h"
#include "vodizivudo/src/VST3/ParametersModifier.h"
#include "vodizivudo/src/VST3/PerformanceManager.h"
#include "vodizivudo/src/VST3/ProcessedHostValues.h"
#include "vodizivudo/src/VST3/RecordValueMatch.h"
#include "vodizivudo/src/VST3/ReservedParams.h"
#include "vodizivudo/src/VST3/SlotData.h"
#include "vodizivudo/src/VST3/SlotRules.h"
#include "vodizivudo/src/VST3/UndoSystem.h"
#include "vodizivudo/src/VST3/sdk/SingleComponentEffect.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"
#include "vodizivudo/src/actions/SampleExportHelper.h"

#include <nlohmann/json_fwd.hpp>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <algorithm>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class AsyncPresetLoader;
class ISamplesManager;
class ISoundStorePacks;
class PresetBrowserController;
class PresetManager;
}

class ISysexConvertor;

namespace Corvane::VodizivUdo
{

class BaseControllerMessageListener;
class MessageLoop;
class ContentLoader;
class ControllerPresetBinding;
class IStatisticsSink;
class PlugInsManager;
class PlugInsMixer;
class ProcessDataManager;
class ReservedParamListener;
struct ProcessorInstance;

// Source kinds of a parameter change: who made it decides undo recording and whether the host
// or the engine is told.
namespace SourceKind
{
constexpr int32_t kHost = 0, kSilent = 1, kFramework = 2, kGui = 3, kRule = 4, kMidi = 5, kGhost = 6,
                  kPresetLoad = 8, kHostGesture = 10, kRpn = 12;
// Values coming back from the engine: listeners hear them; no undo step, no modified preset.
constexpr int32_t kEngineValue = kPresetLoad;
}

// Keeps the UI toolkit's process-wide set-up alive while any controller exists: first base of
// the controller, so built first and destroyed last.
class BaseControllerInitFirst
{
public:
    BaseControllerInitFirst();
    ~BaseControllerInitFirst();
    static int GetLiveCount();
};

class IControllerParamListener
{
public:
    virtual ~IControllerParamListener() = default;
    virtual void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSourceKind) = 0;
};

class BaseController : public BaseControllerInitFirst,
                       public Steinberg::Vst::SingleComponentEffect,
                       public Steinberg::Vst::IMidiMapping,
                       public nks::INKS1Plugin,
                       public nks::INKSMetadataPlugin,
                       public ParametersModifier,
                       public IParamRuleHost,
                       public IParametersModifier,
                       public IProcessDataController,
                       public IParamManager
{
public:
    static constexpr int32_t kInstrumentId = 37;
    // What the editor's refresh of a part's panel throws without the preset browser's controller.
    static constexpr const char* kNoBrowserController = "The preset Browser Controller hasn't been created yet";
    static constexpr uint32_t kMidiHelperControllers = 130;
    static constexpr uint32_t kMidiHelperCount = 16 * kMidiHelperControllers;

    // Message kinds handed to the message thread.
    enum MessageKind : int32_t
    {
        kForceParam = 0,
        kSetParam = 1,
        kApplyState = 2,
        kSlotPresetApplied = 3,        // target: slot (0 all); value: reason (4: a preset was loaded)
        kSampleRateUnsupported = 4,
        kLoadMonoStereoDefault = 5,   // value: 1.0 mono, 0.5 mono to stereo, 0.0 stereo
        kListenerStarted = 6,         // the first message of a new listener; nothing to handle
        kRestartComponent = 7,        // value: the restart flags, told to the host after its call
    };
    // The "MidiEvent" parameter of the first reserved table: set when notes arrive.
    static constexpr uint32_t kMidiEventReservedIndex = 68;

    BaseController();
    ~BaseController() override;

    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(SingleComponentEffect)

    // IPluginBase
    Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult terminate() override;
    // The module's last exit with this instance alive (the host may unload the module without
    // releasing it): terminates it, and it refuses the host's calls from then on. Host's main thread.
    void EndForModuleExit();

    // State (any thread)
    Steinberg::tresult getState(Steinberg::IBStream* state) override;
    Steinberg::tresult setState(Steinberg::IBStream* state) override;
    Steinberg::tresult setComponentState(Steinberg::IBStream* state) override;

    // Host parameter edits (any thread: with the module's loop the write holds the loop and applies
    // at once; without one a write from another thread is checked for range and preset loading,
    // then handed to the message thread whole)
    Steinberg::Vst::ParamValue getParamNormalized(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;

    // IMidiMapping (any thread, the audio thread included: no lock, no allocation)
    Steinberg::tresult getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                   Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                   Steinberg::Vst::ParamID& id) override;

    // Processing
    Steinberg::tresult getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                    Steinberg::int32 busIndex, Steinberg::int32 channel,
                                    Steinberg::Vst::UnitID& unitId) override;
    Steinberg::tresult setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    // The editor's view (the editor library's, when its creator is installed); the name is not
    // looked at. Null before initialize, after terminate and when the GUI cannot be built.
    Steinberg::IPlugView* createView(Steinberg::FIDString name) override;
    void editorDestroyed(Steinberg::Vst::EditorView* editor) override;
    // The GUI counts as visible while any view is attached (a host may show two at once).
    void editorAttached(Steinberg::Vst::EditorView* editor) override;
    void editorRemoved(Steinberg::Vst::EditorView* editor) override;
    // The editor made by the first createView; null before.
    IControllerEditor* GetEditor() const { return mEditor.get(); }
    // Writes the names and display names of the slot's instrument parameters as XML (the host-
    // visible ones, then the internal ones) to the path, by default the user's documents folder's
    // "<instrument with version>_ParamNames.xml"; 1 when written, 0 for a slot beyond 2, a slot
    // without instrument or a file that cannot be written.
    uint32_t ExportParamNames(const std::string& inPath, uint32_t inSlot);
    Steinberg::tresult setProcessing(Steinberg::TBool) override { return Steinberg::kResultOk; }
    Steinberg::tresult setActive(Steinberg::TBool state) override;
    Steinberg::tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                          Steinberg::Vst::SpeakerArrangement* outputs,
                                          Steinberg::int32 numOuts) override;
    Steinberg::uint32 getLatencySamples() override;
    // Audio thread only: never throws to the host, allocates nothing, takes no mutex.
    Steinberg::tresult process(Steinberg::Vst::ProcessData& data) override;
    // Any thread: the soft +8 dB safety clipper applied to every output sample.
    static void ApplySafetyClip(Steinberg::Vst::ProcessData& ioData);
    // Message thread: hands the slot's engine output streams to its "stream" parameters.
    // Throws CException on a duplicate stream id.
    void ConnectEngineOutputStreams(int32_t inInstrumentId, uint32_t inSlot);
    // Message thread: withdraws the stream addresses handed out to a slot's parameters.
    void ClearSlotInternalParams(int32_t inInstrumentId, uint32_t inSlot);
    bool IsSampleRateSupported() const { return mSampleRateSupported; }
    // Message thread: shows the unsupported-rate notice in the editor's message pop-up, then
    // tells the standalone application the supported range.
    void NotifySamplerateUnsupported();
    // Message thread: a numbered message to the standalone application that hosts the plug-in;
    // ignored by a controller without that channel.
    virtual void SendToStandaloneHost(int32_t /*inMessageId*/, const void* /*inBytes*/, size_t /*inSize*/) {}
    float GetMinSampleRate() const { return mMinSampleRate; }
    float GetMaxSampleRate() const { return mMaxSampleRate; }
    // Any thread: set by every process call; cleared when the host stops processing.
    bool IsProcessStarted() const { return mProcessStarted.load(); }
    // Any thread: whether the processing code asked for attention since the last call; clears it.
    bool TakeProcessingRequestFlag() { return mProcessingRequest.exchange(false); }
    void SetProcessStopped() { mProcessStarted.store(false); }
    bool IsEngineSwapActive() const { return mEngineSwapActive.load(); }
    const EngineSwapState& GetEngineSwapState() const { return mEngineSwap; }
    PlugInsManager* GetPlugInsManager() const { return mPlugInsManager.get(); }
    PlugInsMixer* GetPlugInsMixer() const { return mPlugInsMixer.get(); }
    ProcessDataManager* GetProcessDataManager() const { return mProcessDataManager.get(); }

    // Slot banks (any thread unless said otherwise): the bank rule picks bank 1 only on the
    // preset loader's worker while it loads into the second bank.
    uint32_t GetLoadingBankIndex() const override;
    // Whether the slot holds an instrument, in the bank of the bank rule; false beyond the last slot.
    bool HasSlotInstrument(uint32_t inSlot) const;
    int32_t GetSlotInstrumentId(uint32_t inSlot) const override;
    const ParamDescriptor& GetBuilderParamDescriptor(uint32_t inParamId) const;
    // Null for slots beyond the last.
    PolyLimiter* GetPolyLimiter(uint32_t inSlot) const;
    // The slot's record and build context in the bank of the bank rule; throws std::out_of_range
    // for a slot beyond the last.
    SlotContext GetSlotContext(uint32_t inSlot);
    // Passed through unchanged in every slot context.
    void SetSlotContextData(void* inData) { mSlotContextData = inData; }
    bool IsSlotExtraOutputEnabled(uint32_t inSlot) const;
    SlotData& GetSlotData(uint32_t inBank, uint32_t inSlot) { return mSlotBanks.at(inBank).at(inSlot); }
    // Exchanges a slot's records and id tables between bank 0 and bank 1 (a committed load).
    void SwapSlotBanks(uint32_t inSlot, bool inFlag) override;
    // Loads (the preset loader's worker, or the thread that runs the loader): gives a slot its
    // instrument in the bank GetLoadingBankIndex names, with the pending flags the commit reads.
    // Slot 0 keeps the instrument itself; slots beyond 2 are ignored.
    void ChangeSlotInstrument(uint32_t inSlot, int32_t inInstrumentId);
    // Before a commit of a bank-1 load of the same instrument: parameters that are not being
    // changed and keep their value stop counting as changed in bank 1.
    void MarkUnchangedParams(uint32_t inSlot);
    // Ends a load of the slot: with inStandby the banks exchange the slot (records, reserved ids,
    // slot 0's host parameters, pending flags); then the slot's activity and mappings follow.
    // Runs under the engine manager's slot lock.
    void CommitSlotLoad(uint32_t inSlot, int32_t inStandby);
    // Preset loader's worker, loading into bank 1: gives bank 1's copy of the slot the
    // instrument's parameters (kept when it already holds them) with no value marked as
    // written, so that the commit can tell the values the load wrote.
    void PrepareStandbySlot(uint32_t inSlot, int32_t inInstrumentId);
    // Message thread, the slot locked against the audio thread: makes the values a load wrote
    // into bank 1 current. Values the load did not write keep their current value, the banks
    // exchange the slot (CommitSlotLoad), and the listeners of every value that changed hear it.
    void CommitStandbyPresetLoad(uint32_t inSlot);
    // Parts 1 and 2: the "SlotActive" parameter of the part follows whether it holds an instrument.
    void SetSlotActive(uint32_t inPart, int32_t inInstrumentId);
    virtual void OnEngineSwapRequested(uint32_t /*inSlot*/) {}
    virtual std::unique_ptr<ProcessDataManager> CreateProcessDataManager();

    // Engine exchange (preset loader's worker thread): waits at most 0.5 s for the audio thread.
    void SwapEnginesForPreset(const int32_t inInstrumentIds[3], uint32_t inBankIndex);
    void SwapEngineForSlot(uint32_t inSlot, int32_t inInstrumentId, uint32_t inBankIndex);
    void RecycleRetiredEngines();
    void SetSlotLoadLock(bool inLock, uint32_t inSlot);
    // Message thread: sends the current values of a slot's parameters (slot 0: of every slot) to
    // its engine inside the engine's "PresetLoading" bracket, the audio thread kept off the slot
    // meanwhile; the preset group or the state group. False when an engine refused the binding.
    bool BindSlotParametersToEngines(uint32_t inSlot, bool inPreset);
    // The process data manager's caches and special ids of a slot, after its binding.
    void InitProcessDataSlot(uint32_t inSlot);
    // Message thread: the periodic work (engine output values, then the posted messages and the
    // due ticks of the message listener's timers); the host's idle or timer runs it every 10 ms
    // or so.
    void RunMessageTimers();
    // Timer 0 of the message listener: old engines wait to be released.
    bool IsSwapCompletionTimerRunning() const;
    void PullEngineOutputValues();
    void ApplyEngineOutputValue(uint32_t inSlot, uint32_t inIndex, const ParamValue& inValue, int32_t inStepCount);

    // IProcessDataController
    void SetParamFromOrigin(int32_t inOrigin, uint32_t inParamId, float inValue) override;
    void SetParamDataFromOrigin(int32_t inOrigin, uint32_t inParamId, const void* inData, size_t inSize) override;
    void RefreshAfterDrain() override {}
    void FollowMidiControllerValue(uint32_t inParamId, float inValue, int32_t inController) override;
    // Message thread, while the controller follows a change the engine took from its block (a MIDI
    // controller's, a value the host wrote into the block): whether the engine has the value of the
    // parameter already, the changed one's or the one its mappings gave a target in that block.
    // The controller and the host follow; the engine is not handed the value again, which a later
    // block would take after the engine had moved on.
    bool EngineHasValueFromBlock(uint32_t inId) const;
    // Hardware controllers. A change of a source that must not act on the hardware: the
    // controller's own and the GUI's (1 to 4), the engine's and the rules' (6 to 10), and any above
    // 11; the host's (0), MIDI (5) and 11 act.
    virtual bool IsSourceIgnoredByHardware(int32_t inSourceKind) const;
    // The steps an encoder-driven parameter's received value stands for: from an absolute knob
    // of a generic controller the direction it moved, from a relative encoder the distance from
    // its rest value 64/127 (to which the parameter is set back), accelerated.
    int32_t GetEncoderSteps(uint32_t inParamId, float inValue);
    // One step per detent in the direction turned; the controller whose detents are finer needs
    // five of them in one direction for a step.
    virtual int32_t AccelerateEncoderSteps(int32_t inSteps);
    // The value a press of a hardware button stands for: the keyboard whose buttons send only
    // presses, in the one host that hands them on as such, alternates 1 and 0 with every press;
    // any other controller's value is its own.
    float GetToggledButtonValue(const IOutputMidiManager* inManager, uint32_t inParamId, float inValue) const;
    // A browser view that is not on screen takes the browsing state now, so that it shows it when
    // it is opened again.
    void RefreshBrowserViewIfHidden();
    void ShowMidiControllerGhost(uint32_t inParamId, float inValue) override;
    void LearnMidiControllerOfBlock(int32_t inController, int32_t inChannel) override;
    uint32_t GetSlotCount() const override { return kControllerSlotCount; }
    const ParamDescriptor* GetParamDescriptor(uint32_t inParamId) const override;
    std::optional<uint32_t> FindParamIdOfEngineIndex(uint32_t inSlot, uint32_t inEngineIndex) const override;
    bool IsProcessing() const override { return mProcessStarted.load(); }
    // The MIDI-CC helpers' assignments as the audio thread reads them.
    IAudioMidiAssignments* GetAudioMidiAssignments() override { return mMidiConfigs.get(); }
    IAudioParamMappings* GetAudioParamMappings() override { return mAudioParamMappings; }
    IAudioMidiOutput* GetAudioMidiOutput() override
    {
        return mOutputMidiManager ? mOutputMidiManager->GetAudioMidiOutput() : nullptr;
    }

    // IParametersModifier as the engine host sees it
    std::optional<float> GetParamFloatValue(uint32_t inSlot, uint32_t inParamId) const override;
    void PrefetchParam(uint32_t inParamId) const override;
    bool GetParamData(uint32_t inParamId, const void*& outData, std::size_t& outSize) const override;
    bool IsSecondOutputListWanted(uint32_t inSlot) const override { return IsSlotExtraOutputEnabled(inSlot); }
    int32_t GetPresetLoadingParamId(uint32_t inSlot) const override;
    void GetExtraParamIdsToPush(uint32_t, std::vector<uint32_t>&) const override {}
    float GetForcedEngineValue(uint32_t inParamId, float inValue) const override;
    bool IsParamInSlotIdSets(uint32_t inParamId) const override
    {
        return ParametersModifier::IsParamInSlotIdSets(inParamId);
    }

    // Installation files, derived from the plug-in file's base name.
    virtual void LoadXMLFiles(const std::string& inName);
    const std::string& GetParamXMLPath() const { return mParamXML; }
    // Empty when the installation has no such file.
    const std::string& GetParamActionsXMLPath() const { return mParamActionsXML; }
    const std::string& GetControllersXMLPath() const { return mControllersXML; }
    const std::string& GetGUIXMLPath() const { return mGUIXML; }

    // Parameter access (message thread unless said otherwise). Lookups address the bank that
    // GetLoadingBankIndex names: the standby copy only on the preset loader's worker.
    // The parameter of an id in the given bank, without a report when there is none (existence
    // checks of bank-level code).
    BaseParameter* GetParameterInBank(uint32_t inId, uint32_t inBank) const;
    // Gives a slot of a bank the parameters of an instrument (0: none); nothing changes when the
    // slot already holds that instrument. Message thread, or the loader's worker for bank 1.
    void RegisterSlotParameters(uint32_t inSlot, int32_t inInstrumentId, uint32_t inBank = 0);
    // The parameter of an id in the bank of the bank rule; null, with a "not found" report in
    // the log, for an id that names no parameter (the "no parameter" id is not reported).
    BaseParameter* FindParameter(uint32_t inId) const;
    BaseParameter& GetParamInterface(uint32_t inId) const;   // throws std::out_of_range
    const BaseParameter& GetParamInterfaceConst(uint32_t inId) const { return GetParamInterface(inId); }
    float GetParamValue(uint32_t inId) const override;       // -1.0 when absent
    float GetParamValuePair(uint32_t inId) const { return GetParamValue(inId); }
    // The value when the parameter exists and holds a float.
    std::optional<float> TryGetParamFloat(uint32_t inId) const;
    // Slot 0's host-visible parameters in the bank of the bank rule (the same container serves
    // every slot's lookups); null beyond the last slot.
    Steinberg::Vst::ParameterContainer* GetSlotParameterContainer(uint32_t inSlot);
    std::optional<uint32_t> GetParamIdFromName(const std::string& inName, uint32_t inSlot = 0) const;
    const ParamDescriptor* GetSlotParamDescriptor(uint32_t inId) const;
    // Applies a changed value only; any thread (posted off the message thread).
    bool SetParamValue(int32_t inSourceKind, uint32_t inId, const ParamValue& inValue);
    // Applies unconditionally; any thread (posted off the message thread).
    bool ForceParamValue(int32_t inSourceKind, uint32_t inId, const ParamValue& inValue) override;
    // The one operation every change ends in (message thread): records it for undo, checks it
    // against the descriptor, marks the preset modified, stores it, propagates it through linked
    // values, part transfers and mappings, and tells the host or the engine as the source kind
    // says. False when refused, and for a ghost position.
    bool ApplyParamValue(int32_t inSourceKind, uint32_t inId, const ParamValue& inValue);
    // Parameters that follow a changed float parameter, with their new values; none here.
    virtual std::vector<std::pair<uint32_t, float>> GetLinkedParamValues(uint32_t /*inId*/, float /*inValue*/) const
    {
        return {};
    }
    // Toggles slot 0's "SlotTransfer<part>_<name>" twin of the parameter, once per parameter
    // (the mapping manager's transferred list); whether it toggled, with the new value.
    bool ToggleSlotTransferParam(const BaseParameter& inParam, uint32_t inId, uint32_t inPart, float& outValue);
    // A temporary text on the hardware controller's screen; nothing without the manager.
    virtual void ShowHardwareMessage(const std::string& inText);
    // A screen-reader announcement while announcements are enabled and an editor is open.
    void AnnounceForAccessibility(const std::string& inText);
    // Whether the id is the global or a per-channel parameter of a VST3 MIDI controller entry
    // (0 pitch bend, 6 modulation wheel, ...), in the reserved ids of the loading bank.
    bool IsMidiControllerChannelParam(uint32_t inId, uint32_t inEntry) const;
    // Copies the parameter's value into its slot's settings record, kept by name.
    void UpdatePresetDataFromParam(uint32_t inId);
    // Raised by the GUI building of a slot; no edit marks the preset modified meanwhile.
    void SetSlotGuiBuilding(uint32_t inSlot, bool inBuilding);
    bool IsAnySlotGuiBuilding() const;
    // Raised while the mapping manager re-applies its mappings at start-up.
    void SetReinitialisingMappings(bool inOn) { mReinitialisingMappings = inOn; }
    // A value the engine gets in place of the parameter's own (slots 1 and 2, internal ids);
    // false when the slot already holds as many overrides as it can. Clear removes them all.
    bool SetEngineValueOverride(uint32_t inSlot, uint32_t inId, float inValue);
    void ClearEngineValueOverrides(uint32_t inSlot);
    void BeginEdit(int32_t inSourceKind, uint32_t inId) override;
    void EndEdit(int32_t inSourceKind, uint32_t inId) override;
    void AddParamListener(uint32_t inId, IControllerParamListener* inListener);

    // Single-parameter services (message thread; the two reads from any thread).
    // The float value and whether a preset value is being applied to it; -1.0 with the flag
    // untouched for an unknown id, 0.0 for a data parameter.
    float GetParamValueAndChangingFlag(uint32_t inId, bool& outChanging) const;
    // An internal parameter's bytes (a float as its four bytes); the result is its changing flag.
    // Size 0 and null for an id that names no internal parameter.
    bool GetInternalParamData(uint32_t inId, int32_t& outSize, const void*& outData, bool& outChanging) const;
    bool GetInternalParamDataNoFlag(uint32_t inId, int32_t& outSize, const void*& outData) const
    {
        bool changing = false;
        return GetInternalParamData(inId, outSize, outData, changing);
    }
    // Title, default value, mapping and unit of this instance's parameter; unknown ids change
    // nothing. An empty title gives the display name back; the host hears of new titles of its
    // parameters once the controller is initialised and no preset or state is being applied.
    void SetParamTitle(uint32_t inId, const std::string& inTitle);
    void SetParamDefaultValue(uint32_t inId, float inDefault);
    void SetParamMapping(uint32_t inId, const ParamMapping& inMapping);
    void SetParamUnit(uint32_t inId, const std::string& inUnit);
    // Flag queries of an instrument's parameter by name; false for unknown names. The default
    // value is written when it is a float and outDefault is given.
    bool IsOptimizedSaveParam(const std::string& inName, float* outDefault, int32_t inInstrumentId) const;
    bool IsSavedInState(const std::string& inName, float* outDefault, int32_t inInstrumentId) const;
    bool IsSavedInPreset(const std::string& inName, float* outDefault, int32_t inInstrumentId) const;
    bool IsResetOnLoad(const std::string& inName, int32_t inInstrumentId) const;
    bool IsAAXWrapper() const;
    // Empties the host's units and program lists; never throws.
    void ReleaseUnitsAndProgramLists() noexcept;
    // Whether the preset browser is the sound-pack store's; not in this product.
    virtual bool UseSoundStoreBrowser() const { return false; }
    // A preset's value into the parameter of the bank GetLoadingBankIndex names (the preset
    // loader's worker or the message thread): refused when its kind differs from the
    // parameter's or its data outgrows a fixed-size parameter, or the id names no parameter.
    // The value is moved (the caller's becomes float 0.0) and the parameter is marked as
    // changing for the slot refresh. Listeners are not told here.
    bool SetParamValueFromPreset(uint32_t inId, ParamValue& ioValue);
    // Message thread: the default preset of the bus layout (1.0 mono, 0.5 mono to stereo, 0.0
    // stereo, the last only for the host family that reports it) unless a host state was
    // restored; whether one was applied. Off the message thread it is posted there.
    bool LoadMonoStereoDefaultPreset(float inLayout);
    // A data parameter's bytes, read in place; empty for a float or an unknown id.
    std::optional<std::pair<const uint8_t*, uint64_t>> GetParamValueView(uint32_t inId) const;
    // Hands a data parameter's block to the engine; refusals and a missing engine are logged.
    void ProcessInternalParamData(uint32_t inId, const ParamValue& inValue);
    // The descriptor's flag word, default value and name; false for an unknown id.
    bool GetParamInfo(uint32_t inId, uint64_t& outFlags, float& outDefault, std::string& outName) const;
    // The MPE settings cached from the reserved parameters (read by the MIDI input code).
    struct MpeSettings
    {
        bool mEnabled;
        int32_t mGlobalChannel;    // 0 or 15
        int32_t mSlideController;  // 0..119
        int32_t mNoteChannels;     // 1..15
    };
    MpeSettings GetMpeSettings() const;
    // Refreshes the MPE cache (and the selected MIDI channel) from a changed parameter, and the
    // published MIDI controller routing with it; whether an MPE value changed.
    bool UpdateMpeSetting(uint32_t inId);
    // The macro and mapping manager, when the macro library provides one (null: not available).
    void SetParamMappingManager(std::unique_ptr<IParamMappingManager> inManager);
    IParamMappingManager* GetParamMappingMgr() const { return mParamMappingMgr.get(); }
    // Whether a macro of the edited slot drives a parameter, or an internal one (false without a
    // mapping manager).
    virtual bool HasMacroWithAssignedTarget() const;
    virtual bool HasMacroWithSpecialTarget() const;
    // The stored mappings of a slot brought into force again (one macro's or all).
    virtual void LoadCurrentMappingSlot(uint32_t inSlot, uint64_t inIndex, bool inSingle);
    // The parameter an edit gesture of a mapped parameter is reported for; the id itself when
    // nothing maps it.
    uint32_t RedirectEditId(uint32_t inId) const;
    // The host parameter whose edit began last of those still open (kNoParamId when none is).
    uint32_t GetEditedParamId() const { return mOpenHostEdits.empty() ? kNoParamId : mOpenHostEdits.back(); }
    bool IsHostEditOpen(uint32_t inId) const
    {
        return std::find(mOpenHostEdits.begin(), mOpenHostEdits.end(), inId) != mOpenHostEdits.end();
    }
    void RemoveParamListener(uint32_t inId, IControllerParamListener* inListener);

    // Parameter rules (message thread). Rules hear the changes of the parameters they are
    // attached to and write with their own source id.
    void AttachParamAction(uint32_t inParamId, IParamAction* inAction) override;
    void SetParamValueWithSource(uint32_t inSource, uint32_t inParamId, const ParamValue& inValue) override;
    uint32_t TakeNextActionId() override { return mNextActionId++; }
    const ParamDescriptor& GetParamDescOrDefault(uint32_t inParamId) const override;
    ParamValue GetParamCurrentValue(uint32_t inParamId) const override;
    void SetParamValueIfChanged(uint32_t inSource, uint32_t inParamId, const ParamValue& inValue) override;
    void ResendParamToEngine(uint32_t inParamId) override;
    void BeginRuleEdit(uint32_t inParamId) override;
    void EndRuleEdit(uint32_t inParamId) override;
    bool IsPresetLoadInProgress() const override;
    bool IsRestoringStateFromPreset() const override;
    bool IsBuildingAnySlotGui() const override;
    bool IsUndoSystemBusy() const override;
    bool IsControllerInitialised() const override;
    void SetParamDisplayName(uint32_t inParamId, const std::string& inName) override;
    void SetParamDescMapping(uint32_t inParamId, const ParamMapping& inMapping) override;
    void SetParamDescUnit(uint32_t inParamId, const std::string& inUnit) override;
    void SetParamDescDefault(uint32_t inParamId, float inDefault) override;
    void AddPresetListener(JuceCorvaneLib::IPresetManager::IListener* inListener) override;
    void RemovePresetListener(JuceCorvaneLib::IPresetManager::IListener* inListener) override;
    void MarkPresetEditedByRule(uint32_t inParamId) override;
    int32_t GetRuleSlotInstrument(uint32_t inSlot) const override;
    std::string GetRuleSlotInstrumentName(uint32_t inSlot) const override;
    std::optional<uint32_t> GetReservedRuleParamId(uint32_t inIndex, uint32_t inSlot) const override;
    // A slot's parameter names to ids, reading the slot's instrument at each call.
    JuceCorvaneLib::ParamNameToId GetFunParamNameToId(uint32_t inSlot) const;
    // Replaces the slot's rules by those of the actions file; errors are logged and thrown on.
    void CreateAndAddAllParamActions(uint32_t inSlot, const std::string& inPath);
    // Builds the rules of the node's children into the slot; includes are found in inFolder.
    virtual void BuildActionsNode(SlotRules& ioSlot, rapidxml::xml_node<char>& inNode,
                                  JuceCorvaneLib::SShared& ioShared, const std::string& inFolder);
    const SlotRules& GetSlotRules(uint32_t inSlot) const { return mSlotRules.at(inSlot); }
    // After a preset's values reached a slot: its link groups pass their masters' values on and
    // its locks write the kept values back; whether a lock had to write.
    bool RunSlotParameterRules(uint32_t inSlot);
    // Message thread: hands the voice limiters' forced values to the audio thread's table.
    void PublishForcedEngineValues();
    // Listeners of parameters (GUI parameter controllers): registered once per id; the result
    // is the listener's source number, counted with the rules' source ids.
    int32_t RegisterController(uint32_t inParamId, IParamListener* inListener) override;
    // Logs when the id names no parameter.
    void UnregisterController(uint32_t inParamId, IParamListener* inListener) override;
    void ChangeRegisteredController(IParamListener* inListener, uint32_t inOldId, uint32_t inNewId) override;
    const ParamInterface* GetParamForUI(uint32_t inParamId) const override;
    const ParamDescriptor* GetParamDescriptorForUI(uint32_t inParamId) const override;
    bool IsLoadingPresetForUI() const override { return IsLoadingPreset(); }
    std::string GetParamValueTextForUI(uint32_t inParamId, float inNormalized) const override;
    const std::vector<std::string>* GetParamItemNamesForUI(uint32_t inParamId) const override;
    void SelectParamForAssignment(uint32_t inParamId, bool inUnselect, bool inNotify) override;
    MidiLearnParamIds GetMidiLearnParamIds() const override;
    bool IsMidiLearnModeOnForUI() const override { return IsMidiLearnModeOn(); }
    uint32_t GetMidiLearnSelectionForUI() const override { return MIDICCAssignmentParamChanged(); }
    // The same removal without the check, for listeners that unhook themselves.
    void UnregisterListener(uint32_t inParamId, IParamListener* inListener);

    // Reserved parameters
    std::optional<uint32_t> GetReservedSlotParamId(uint32_t inIndex, uint32_t inSlot) const override;
    std::optional<uint32_t> GetReservedHostParamId(uint32_t inIndex, uint32_t inSlot) const;
    std::optional<uint32_t> GetReservedInternalParamId(uint32_t inIndex, uint32_t inSlot) const override;
    BaseParameter* GetReservedSlotParamInterface(uint32_t inIndex, uint32_t inSlot) const;
    BaseParameter& GetReservedHostParamInterface(uint32_t inIndex, uint32_t inSlot) const;       // throws
    BaseParameter& GetReservedInternalParamInterface(uint32_t inIndex, uint32_t inSlot) const;   // throws
    const BaseParameter* GetReservedSlotParamInterfaceConst(uint32_t inIndex, uint32_t inSlot) const
    {
        return GetReservedSlotParamInterface(inIndex, inSlot);
    }
    const BaseParameter& GetReservedHostParamInterfaceConst(uint32_t inIndex, uint32_t inSlot) const
    {
        return GetReservedHostParamInterface(inIndex, inSlot);
    }
    const BaseParameter& GetReservedInternalParamInterfaceConst(uint32_t inIndex, uint32_t inSlot) const
    {
        return GetReservedInternalParamInterface(inIndex, inSlot);
    }
    bool SetMonoConfiguration(bool inMonoInput, bool inMonoOutput);
    uint32_t GetFirstMidiHelperId() const override { return mFirstMidiHelperId; }

    // MIDI learn
    bool IsMidiLearnModeOn() const override;
    void SetMidiLearnMode(bool inOn);
    // The assignment listeners hear (id, flag).
    void SelectParamForMidiLearn(uint32_t inId, bool inFlag = false);
    // Writes the record of an assignment change that the widgets show ("ParamIdMidiAssignmentChanged"):
    // a removal names the parameter with controller and channel -1; a record of no parameter
    // makes every widget read its assignment again.
    void WriteAssignmentRecord(uint32_t inId, int32_t inNumber, int32_t inChannel, int32_t inKind);
    void SetLastSelectedParameterId(uint32_t inId, bool inRemove, bool inSwitch);
    uint32_t MIDICCAssignmentParamChanged() const;
    bool AssignMidiController(uint32_t inId, int32_t inController, int32_t inChannel, bool inNotifyHost);
    void LearnMidiController(int32_t inController, int32_t inChannel);
    uint32_t GetParamAssignedToController(int32_t inController, int32_t inChannel) const;
    // The instance's MIDI configurations (the user's current configuration, the hardware
    // controller's fallback configuration, their files and the takeover memory).
    ControllerMidiAssignments& GetMidiConfigs() { return *mMidiConfigs; }
    const ControllerMidiAssignments& GetMidiConfigs() const { return *mMidiConfigs; }
    // The assignment of an incoming controller on the controller's parameter path: the hardware
    // controller's fallback configuration when it answers, else the current configuration, whose
    // takeover None stands for the global mode there.
    JuceCorvaneLib::MidiCCAssignmentInfo LookUpMidiAssignment(int32_t inController, int32_t inChannel) const;
    // A completed RPN/NRPN message as the parameter the configurations assign and its normalized
    // value; false when nothing is assigned or the value cannot be converted.
    virtual bool ProcessRpnMessage(uint32_t& outId, ParamValue& outValue, const RpnMessage& inMessage);
    // Every controller's takeover record back to "no position known".
    void ResetMidiTakeover();
    // Restored state: its MIDI configuration text becomes the current configuration (texts of
    // earlier versions are read too); a state without one selects the current configuration
    // again by name.
    void ImportStateMidiConfiguration(const std::string& inText);
    void ReselectCurrentMidiConfiguration();

    // Presets and state
    // Applies the record and makes it the preset manager's current preset: the record is consumed
    // (its values move there).
    int32_t setStateFromPresetData(JuceCorvaneLib::PresetData& ioRecord, bool inRestoreModified);
    JuceCorvaneLib::PresetData BuildStateRecord() const;
    // Applies a preset's values to slot 0 as one undoable step.
    bool LoadPresetData(const JuceCorvaneLib::PresetData& inPreset, int32_t inPart = 0);
    bool IsPresetModified() const { return mPresetModified; }
    void SetPresetModified(bool inModified) { mPresetModified = inModified; }
    // An edit changed the current preset of the slot: noted here and told to the preset manager.
    void MarkPresetModified(uint32_t inId, uint32_t inSlot, int32_t inSubPreset = -1);
    bool IsLoadingPreset() const { return mPresetLoading || mStateBeingApplied; }
    bool IsApplyingState() const { return mStateBeingApplied; }

    // Start-up and shut-down services (message thread).
    // Gives a slot's parameters kept in the settings file the stored values (slots 1 and 2 only
    // with an instrument). In the standby bank (the preset loader's) the values are only stored,
    // marked as written by the load; its commit makes them current.
    void ApplyPreferenceParams(uint32_t inSlot, uint32_t inBank = 0);
    // Writes the slot's settings-file parameters (or only inId) to its settings file.
    void SaveSlotParamsToPreferences(uint32_t inSlot, std::optional<uint32_t> inId = std::nullopt);
    Preferences& GetSlotPreferences(uint32_t inSlot) { return mSlotBanks[0].at(inSlot).mPreferences; }
    // Writes "1" or "0" to the accessibility file; the state is remembered for the process even
    // when the file cannot be written.
    void WriteAccessibilityState(bool inEnabled);
    static bool IsAccessibilityEnabled();
    const std::string& GetAccessibilityStatePath() const { return mAccessibilityStatePath; }
    // The installation's location by default.
    void SetAccessibilityStatePath(const std::string& inPath) { mAccessibilityStatePath = inPath; }
    // The hardware controller chosen at start-up; empty when none was.
    const std::string& GetMidiControllerName() const { return mMidiControllerName; }
    // The reserved parameters the controller listens to, each once.
    const IParamListener::Registrations& GetListenedReservedIds() const;

    // Undo (message thread). The preset loader brackets the application of a preset with the
    // two recording calls, so that the load enters the history as one change.
    UndoSystem& GetUndoSystem() { return mUndoSystem; }
    void BeginPresetLoadRecording(int32_t inPart);
    // inText: the step's label (empty: named after the preset loaded).
    void EndPresetLoadRecording(const std::string& inText = std::string());
    // Closes the recording of a load that did not happen, recording nothing.
    void CancelPresetLoadRecording();
    // Whether changes are recorded, kept here and passed on to the history; disabling with
    // inClearWhenDisabled also empties the history.
    void SetUndoEnabled(bool inEnabled, bool inClearWhenDisabled);
    bool IsUndoEnabled() const { return mUndoEnabled; }
    void AddUndoListener(UndoSystem::Listener* inListener);
    void RemoveUndoListener(UndoSystem::Listener* inListener);

    // The preset manager, created by initialize (null before and after terminate); message thread.
    JuceCorvaneLib::PresetManager* GetPresetManager() const { return mPresetManager.get(); }
    // What a request for presets is told without a preset browser: that presets are not available,
    // and why (the GUI document missing or damaged, in the words of the panel's error screen);
    // empty while there is one.
    std::string GetPresetsUnavailableNotice() const;
    // The preset manager's current preset; an empty record without a preset manager.
    virtual JuceCorvaneLib::PresetData GetCurrentPresetRecord() const;
    // Whether the controller plays sound previews; this product has no preview player.
    virtual bool IsSoundPreviewEnabled() const { return false; }
    // The sound preview's player, made by InitProcessing when the preview is enabled and its
    // creator installed; null otherwise.
    ISoundPreviewPlayer* GetSoundPreviewPlayer() const { return mPreviewPlayer.get(); }
    // The stream the preview plays (the preset manager's demo song); nothing without a player.
    void SetSoundPreviewUrl(const std::string& inUrl);

    // Host thread: a write of one of the 16 "VST_ProgramChange_" parameters selects preset
    // round(127 x value) of the preset browser's list when the channel setting (0 all, else
    // channel index + 1) lets its channel through; false: not a program change to obey here.
    bool HandleProgramChangeParam(uint32_t inId, int32_t inChannelSetting, float inValue);

    // Cross-thread messages: runs the messages and tasks posted to the message thread and the
    // delayed tasks that are due; answers how many posted messages and tasks ran (due delayed
    // tasks are not counted). Message thread only.
    size_t DispatchMessages();
    // Any thread: a message of one of the kinds above, handled at once on the message thread and
    // posted elsewhere. Kind 3 first marks every slot for a view refresh.
    virtual void PostControllerMessage(int32_t inKind, int32_t inValue, float inFloat);
    // Message thread: marks the slot (slot 0: every slot) for a view refresh and runs the refresh.
    virtual void RequestSlotViewRefresh(uint32_t inSlot, int32_t inMode, const std::function<void()>& inCallback = {});
    // Message thread: refreshes the views of the marked slots that hold an instrument (slot 0 or
    // -1: every slot), the callback after each; reason 4 (a preset was loaded) then settles the
    // current part and tells the preset browser and manager that the load is over.
    void OnSlotPresetApplied(int32_t inSlot, int32_t inReason, const std::function<void()>& inCallback = {});
    // Message thread: replays a slot's values to its listeners (mode 4: those a preset carries),
    // a part's "PresetLoading" raised meanwhile; the callback between internal and host parameters.
    void SetPresetLoadingFlag(uint32_t inSlot, int32_t inMode, const std::function<void()>& inCallback = {});
    bool IsSlotRefreshPending(uint32_t inSlot) const { return inSlot < kControllerSlotCount && mSlotRefreshPending[inSlot]; }
    // Set when a whole preset was applied to an initialised controller outside a state restore.
    bool IsPresetRefreshPending() const { return mPresetRefreshPending; }
    // True for the duration of the application of a host state on the message thread.
    bool IsRestoringHostState() const { return mRestoringHostState; }
    // Message thread: the hardware controller a state names becomes the "MIDI Controller" choice
    // (when one of its items matches) and the preset browser's controller name.
    void SelectMidiControllerByName(const std::string& inName);
    bool IsMessageThread() const;
    // Whether a change from the host is being applied now (its echoes are not sent back out).
    bool IsApplyingHostChange() const { return mParamIdAutomation != kNoParamId; }
    // The module's message loop runs this controller's posted work and timers from now on (the
    // factory's instances); the host calls hold it. Before initialize.
    void AttachMessageLoop(std::shared_ptr<MessageLoop> inLoop);
    MessageLoop* GetMessageLoop() const { return mMessageLoop.get(); }
    // The loop runs no more cycles for this controller; the first step of a derived controller's
    // destructor. Waits for a running cycle to end.
    void StopMessageLoopCycles();
    // One cycle of the loop's work for this controller: the posted messages and due timers, and
    // every 20 ms the engine's output values while blocks come. Answers when the next cycle is
    // due at the latest (the earliest delayed task or the next drain; the time point's maximum
    // when only posted work can bring any).
    std::chrono::steady_clock::time_point RunMessageLoopCycle();
    // How often since the controller was made a block woke the resting engine drain, and how
    // often the drain ran in the loop's cycles.
    struct EngineDrainCounts
    {
        uint64_t mWakes = 0;
        uint64_t mDrains = 0;
    };
    EngineDrainCounts GetEngineDrainCounts() const { return {mEngineDrainWakes.load(), mEngineDrains}; }
    // Any thread: the host blocks that rested (RestBlock), and the times an engine at rest gave
    // something but silence when its blocks ran (none, while the rest's conditions hold).
    struct RestCounts
    {
        uint64_t mBlocks = 0;
        uint64_t mBreaks = 0;
    };
    RestCounts GetRestCounts() const { return {mRestBlocks.load(), mRestBreaks.load()}; }

    bool IsInitialized() const { return mInitialised; }
    const std::string& GetHostName() const { return mHostName; }
    int32_t GetPluginHostType() const { return mPluginHostType; }
    // The host application's code (0 for a host the detection does not know).
    int32_t GetHostCode() const { return mHostCode; }
    // The host code as detection found it at initialisation; a test host stands for another.
    void SetHostCode(int32_t inCode) { mHostCode = inCode; }
    int32_t GetInstrumentId() const { return mInstrumentId; }
    const ParameterDescriptors* GetInstrumentDescriptors() const;
    bool IsEngineRunning() const { return mPlugInsMixer != nullptr; }
    NKSHostNotifier& GetNKSHostNotifier() { return mNKSHostNotifier; }
    PerformanceManagerImpl* GetPerformanceManager() const { return mPerformanceManager.get(); }
    // Runs the task later on the message thread (DispatchMessages); any thread. Tasks still
    // queued when the controller goes are dropped with it.
    void PostTask(std::function<void()> inTask);
    // The same, not before the delay has passed.
    void PostDelayedTask(std::chrono::milliseconds inDelay, std::function<void()> inTask);

    // Services (message thread). A service whose library is not installed is not available:
    // its creation logs and leaves it absent.
    bool IsProductKind9() const;
    void CreateOutputMidiManager();
    void CreateOutputHWManager();
    std::unique_ptr<ContentLoader> CreateContentLoader(uint32_t inInstrumentId, bool inMainInstrument,
                                                       std::vector<std::string> inDescriptions);
    void RefreshPresetBrowser();   // nothing without a preset browser controller
    // A new remote text console, owned by the caller; null when not available.
    virtual std::unique_ptr<IRemoteController> CreateRemoteController();
    // The stand-alone host application's numbered events (message thread). Event 2 replaces the
    // console by a new one, which takes over the console's socket once the old one is gone.
    virtual void OnStandaloneHostEvent(int32_t inEvent, const void* inPayload);
    // Whether the stand-alone host application listens: the console's MIDI needs it.
    virtual bool HasStandaloneHostListener() const { return false; }
    // One MIDI message for the stand-alone host to play into the instrument; nothing without it.
    virtual void SendMidiToStandaloneHost(const uint8_t* /*inBytes*/, size_t /*inSize*/) {}
    IOutputMidiManager* GetOutputMidiManager() const { return mOutputMidiManager.get(); }
    IOutputHWManager* GetOutputHWManager() const { return mOutputHWManager.get(); }
    // Hooks of the MIDI output: the current hardware controller and whether its port is held.
    void SetCurrentMidiControllerName(const std::string& inName);
    void SetMidiControllerLockState(uint32_t inState);
    const std::map<std::string, std::string>& GetSettings() const { return mSettings; }

    // Pop-ups that wait for the editor: queued while no editor exists, run in order once its
    // view is built (RunDeferredPopups); an action that throws is logged and ends the run.
    using DeferredPopup = std::function<void(BaseController&)>;
    void QueueDeferredPopup(DeferredPopup inAction);
    void DisplayMissingFilePopup();
    void RunDeferredPopups();
    size_t GetDeferredPopupCount() const { return mDeferredPopups.size(); }
    // The editor's pop-ups while its UI builder exists; null otherwise.
    void SetEditorPopups(IEditorPopups* inPopups) { mEditorPopups = inPopups; }
    // The open editor view; null while there is none (the hooks below then do nothing).
    void SetEditorView(IEditorView* inView) { mEditorView = inView; }
    // The open editor hears what the hardware controller's display shows (nothing without one).
    void SetHardwareStatusText(const std::string& inText)
    {
        if (mEditorView != nullptr)
            mEditorView->SetHardwareStatusText(inText);
    }
    void NotifyGuiValueSet(uint32_t inParamId, float inExtra);
    void NotifyGuiEditBegan(uint32_t inParamId, float inExtra);
    void NotifyGuiEditEnded(uint32_t inParamId, float inExtra);
    // The editor switches to part 1 or 2; other parts are refused (logged).
    void ShowPartEditor(uint32_t inPart);
    // The mapping manager follows the part the user edits; focusing the instrument itself (0)
    // while the manager edits a part's mappings turns its assign mode off.
    void SetMappingFocusedPart(uint32_t inPart);
    // The preset manager's answer whether its current preset's information is being edited
    // unsaved; false without a preset manager.
    bool ForwardToPresetManager() const;
    // The hardware's save indicator follows the preset manager's modified flag; Mark only sets it.
    void UpdateHardwareSaveIndicator();
    void MarkHardwareSaveIndicator();
    // A preset was loaded: the hardware shows it and whether it has changes to save (nothing
    // before the preset browser's controller exists).
    void ShowCurrentPresetOnHardware();
    // Opens the hardware controller's port; a failure the controller asks to hear of is shown
    // (at once with the editor open, else when it opens) with a Retry button.
    void TryOpenMidiPort(const std::string& inPortName);
    // The same notice for a port the MIDI output failed to open itself (no second attempt).
    void NoticeMidiPortFailure(const std::string& inPortName);
    // Gives the port back 50 ms later.
    void ReleaseMidiController();
    // Holds the current output port for this instance (LockPort) and reports the port state: 2
    // when held, else 0.
    void ReportMidiOutputPortState();
    // "MIDI Controller Lock" switched by the user, the host or the hardware: off gives the port back
    // 50 ms later; on chooses the current controller again, holds its port and tells the hardware.
    void SwitchMidiControllerLock(bool inOn);
    // The hardware asks to connect: the port is held when the hardware may be addressed now.
    void TakeMidiPortWhenHardwareSpeaks();
    // The product's SysEx patch convertor (owned by the product controller); null when the
    // product imports no SysEx dumps.
    virtual ISysexConvertor* GetSysexConvertor() { return nullptr; }

    // Samples (message thread). Points the slots' samples managers at the samples of the
    // product's installed pack, when the preset browser is the sound-pack store's.
    void UpdateSampleFolders();
    // The samples managers of the playing slots, in slot order (a slot without one is left out),
    // as the editor's missing-sample popup lists their samples.
    std::vector<JuceCorvaneLib::ISamplesManager*> GetSlotSamplesManagers() const;
    // The export description of an instrument: from the samples manager of the slot that holds
    // it, else from the instrument's actions document. False when there is none.
    bool GetSampleExportHelper(int32_t inInstrumentId, SampleExportHelper& outHelper) const;
    // The preset sample operations with the description of the preset's instrument; nothing
    // happens without one. ioFiles is the caller's list of files, passed through.
    void ProcessPresetSamplePaths(JuceCorvaneLib::PresetData& ioPreset, void* ioFiles, bool inFlag);
    void ProcessPresetSampleFiles(JuceCorvaneLib::PresetData& ioPreset, void* ioFiles, bool inFlag);
    // With inConvertFirst the preset is first converted for its instrument.
    void PrepareToSendToHardware(JuceCorvaneLib::PresetData& ioPreset, void* ioFiles, bool inConvertFirst);

    // NKS (message thread, or the host's thread that asks for the metadata).
    // The key colours that a change of the parameter changes, or all for -1, sent to the host.
    virtual void UpdateNKSKeyColours(int64_t inParamId);
    // The parameters on the eight knobs of the small keyboard controller: (id, short name or name).
    std::vector<NKSParamEntry> GetSmallControllerKnobParams() const;
    // The pages of slot 0's parameters.
    std::vector<NKSGroup> BuildNKSGroups() const;
    // Writes the page layout to "<desktop>/<instrument>_NKS2.txt" and shows it as a menu.
    virtual void ExportNKSPages();
    Steinberg::tresult WriteNKSMetadata(Steinberg::IBStream* inStream) override;
    Steinberg::int32 ForwardNKSVendorCall(Steinberg::int32 inOpcode, intptr_t inValue, void* inPointer) override;
    // Refreshes all NKS colours once, the given time after it was started; runs on the message
    // thread through the controller's delayed tasks.
    class NKSColorUpdaterTimer
    {
    public:
        explicit NKSColorUpdaterTimer(BaseController& inController) : mController(inController) {}
        void Start(std::chrono::milliseconds inInterval);
        void Stop();
        bool IsRunning() const { return mRunning; }
        void timerCallback();

    private:
        void Tick();
        BaseController& mController;
        std::chrono::milliseconds mInterval{0};
        bool mRunning = false;
        uint64_t mGeneration = 0;
    };
    NKSColorUpdaterTimer& GetNKSColorUpdaterTimer() { return mNKSColorUpdaterTimer; }
    // How long after createView an NKS host gets the colours of all keys.
    static constexpr std::chrono::milliseconds kNKSColourDelay{500};

    // The remote text console, owned from here on (null: none); message thread.
    void SetRemoteController(std::unique_ptr<IRemoteController> inConsole) { mRemoteController = std::move(inConsole); }
    IRemoteController* GetRemoteController() const { return mRemoteController.get(); }
    // True while initialize lets the mapping manager apply its mappings: edits it makes then
    // mark no preset as modified.
    bool IsReinitialisingMappings() const { return mReinitialisingMappings; }
    // Set from the start of terminate to the end of the next initialize; any thread.
    bool IsTerminating() const { return mTerminating; }
    // Whether the host's calls are refused: the module ended this instance, or the module's static
    // objects are going (a host exiting with the instance alive calls it after they are gone).
    // Any thread, the audio thread too: two atomic loads.
    bool RefusesHostCalls() const;
    // The names of the hardware-controller descriptions read at start-up.
    const std::vector<std::string>& GetControllerDescriptionNames() const { return mControllerDescriptionNames; }
    // The message listener's five timers (ids and intervals in BaseControllerMessageListener.h),
    // started and stopped by the code that needs them: engine-slot changes (0), hardware browsing
    // (1), GUI loading (2), the part button's long press (3), the sound preview (4). Any thread:
    // off the message thread the request is posted there. Other ids are ignored; without a
    // listener (before initialize, after terminate) nothing starts.
    void StartMessageTimer(int32_t inTimerId);
    void StopMessageTimer(int32_t inTimerId);
    // Message thread.
    bool IsMessageTimerRunning(int32_t inTimerId) const;
    BaseControllerMessageListener* GetMessageListener() const { return mMessageListener.get(); }
    // The timers' work (message thread). Timer 0: releases the old engines the audio thread
    // handed back and stops once no slot waits. Timer 2: the editor root takes the keyboard focus.
    // Timer 3: once per press, the split-point prompt or the part-settings action. Timer 4: the
    // sound preview's clean-up.
    void RunEngineReleaseTimer();
    void RunEditorFocusTimer();
    void RunLongPressTimer();
    void RunSoundPreviewTimer();
    // Timer 1: offers the browser's current selection to the hardware-controller manager (the
    // browser selects the preset itself when the manager does not take it); with inStop the timer
    // stops and the browse-timer-fired flag is set. Throws std::runtime_error when the preset
    // manager has no browser controller.
    void RefreshBrowserSelection(bool inStop);
    // Read and cleared by the hardware browsing code: timer 1 fired since the last call.
    bool TakeBrowseTimerFired();
    // Read and cleared by the part button's release: timer 3 acted on this press.
    bool TakeLongPressHandled();
    // The hardware controller the MIDI output has selected; empty when none.
    std::string GetCurrentMidiControllerName() const;
    // The part button's short press: the next edited part (the whole instrument, part 1, part 2).
    virtual void CyclePartSelection();
    // Moves the parameter by whole steps and a fraction, each 1/127 of its range and at least one
    // value of a stepped parameter, within 0..1.
    void MoveParamBySteps(uint32_t inId, int32_t inWhole, float inFraction);
    // Part 1 or 2's octave (inKind 0) or transposition (other kinds), MIDI channel, and the
    // key-range end the hardware edits, moved by inDelta values; the hardware shows the result.
    void ShiftPartTransposition(int32_t inPart, int32_t inDelta, int32_t inKind);
    void ShiftPartMidiChannel(int32_t inPart, int32_t inDelta);
    void ShiftSplitNote(int32_t inDelta);

protected:
    virtual bool InitProcessing();
    // The host family as detection found it; a derived controller may correct it.
    void SetPluginHostType(int32_t inFamily) { mPluginHostType = inFamily; }
    // Rules of element names the registry does not know; none by default.
    virtual std::unique_ptr<IParamAction> CreateProductAction(SlotRules& /*ioSlot*/,
                                                                  rapidxml::xml_node<char>& /*inElement*/,
                                                                  JuceCorvaneLib::SShared& /*ioShared*/,
                                                                  const JuceCorvaneLib::ParamNameToId& /*inNameToId*/)
    {
        return nullptr;
    }
    virtual void OnInitialized() {}
    // A loaded preset left a part without an instrument; nothing to do in this product.
    virtual void OnPartWithoutInstrument(uint32_t /*inPart*/) {}
    // After slot 0's MIDI-controller value caches were reset (a whole preset was applied);
    // nothing to do in this product.
    virtual void OnMidiControllerCachesReset() {}
    // The sound preview's clean-up, every 50 ms while a preview plays; whether the preview still
    // needs the timer. Without a preview player nothing waits to be cleaned up.
    virtual bool ServicePreviewTimer();
    // After setState accepted a state (applied, or posted to the message thread).
    virtual void OnStateHook() {}
    // The preset manager's asynchronous loader, null while the controller has none.
    virtual const JuceCorvaneLib::AsyncPresetLoader* GetAsyncPresetLoader() const;
    // Audio thread: a slot's engine was exchanged this block.
    virtual void OnSlotSwapped(uint32_t /*inSlot*/) {}
    // Converts a preset for its instrument before it goes to a hardware device.
    virtual void ConvertPresetForHardware(JuceCorvaneLib::PresetData& ioPreset, int32_t inInstrumentId);
    // A committed load changed what part 1 or 2 holds (message thread); nothing in this class.
    virtual void OnSlotEngineUpdate(uint32_t /*inSlot*/) {}
    // A slot's parameters were bound to its engine (also when the slot is empty); message thread.
    virtual void OnSlotEngineBound(uint32_t /*inSlot*/) {}
    // Audio thread, once per process call after the engines rendered: no lock, no allocation.
    virtual void OnProcessBlock(Steinberg::Vst::ProcessData& /*ioData*/) {}
    // Raised by processing code that needs the message thread to act; any thread.
    void RaiseProcessingRequestFlag() { mProcessingRequest.store(true); }

private:
    friend class ControllerPresetBinding;

    struct PostedMessage
    {
        int32_t mKind;
        int32_t mValue;
        uint32_t mTarget;
        ParamValue mParamValue;
    };

    void FillReservedIds(uint32_t inSlot, const ParameterDescriptors& inDescriptors, uint32_t inBank);
    void AddUnitsAndProgramLists();
    // One unit per parameter group of slot 0's host-visible parameters, numbered from the id given.
    void AddParameterGroupUnits(int32_t inFirstUnitId);
    void ReleaseParameters();
    // inWake: the loop runs a cycle now; otherwise the message waits for a cycle something else brings.
    void PostMessageToMessageQueue(int32_t inKind, int32_t inChange, uint32_t inTarget, const ParamValue& inValue,
                                   bool inWake = true);
    void HandleMessage(PostedMessage& ioMessage);
    // Whether the restored state was applied (failures are logged, never thrown).
    bool ApplyRestoredState();
    // What a restore sets beyond the parameters' values and the engine: the preset manager's
    // current preset (identity and parts) and its modified mark, the browser's view entries and
    // the MIDI configuration.
    JuceCorvaneLib::PresetData RestoredStateMarks() const;
    // The browser's view entries of a saved state: the browser's, or without one those the
    // records restored left.
    void WriteBrowserViewEntries(JuceCorvaneLib::PresetData& ioRecord, bool inCurrentPresetLiked) const;
    // After a state read from inBytes was applied directly: what it left, for the next setState.
    void RememberAppliedState(std::string&& inBytes);
    // Whether a state of these bytes would set again only what the last one applied left and
    // nothing has changed since (no value, no block rendered, none of the marks).
    bool IsAppliedStateAgain(const std::string& inBytes);
    // Kind 5: the current preset's variation follows the bus layout.
    void ApplyLayoutVariation(float inLayout);
    void SettleCurrentPartAfterLoad();
    // Steps of initialize and terminate.
    void ApplyStartupState();
    void ListenToReservedParams();
    void StopListeningToReservedParams();
    void OnReservedParamChanged(uint32_t inId, const ParamValue& inValue, int32_t inSourceKind);
    // The hardware controller's buttons and encoders, which arrive as reserved parameters: preset
    // browsing and validation, the display buttons, Back and the soft-connect request. Whether
    // the change was one of them.
    bool OnHardwareParamChanged(uint32_t inId, float inValue, int32_t inSourceKind);
    // The octave and transpose buttons shift the parts selected for editing (or the part the
    // hardware's part-edit screen shows) by one value.
    void ShiftSelectedParts(int32_t inDelta, int32_t inKind);
    // The preset manager's browser controller (null without a preset manager or a browser
    // controller).
    JuceCorvaneLib::PresetBrowserController* HardwareBrowser();
    // The hardware manager when its screens can show presets: they read the preset browser (null
    // without one, or without a hardware manager).
    IOutputHWManager* HardwareShowingPresets() const;
    // The hardware's filter encoder and its press, and its previous and next buttons: the browser
    // walks the filters or steps the presets, and the hardware shows where it is.
    void BrowseFilterFromHardware(int32_t inSteps, bool inWrap);
    void ValidateFilterFromHardware(bool inPressed);
    void StepPresetFromHardware(int32_t inDirection, uint32_t inId, float inValue);
    // Shift, the tab buttons, the active-filter button and Save; whether the change was one of them.
    bool OnHardwareBrowserButton(uint32_t inId, float inValue, int32_t inSourceKind);
    // The part button ("MapControllerTab"): a short press cycles the edited part, a long one
    // prompts for the split point; whether the change was the button.
    bool OnHardwarePartButton(uint32_t inId, float inValue, int32_t inSourceKind);
    // The current preset plays two filled parts of the two-part instrument.
    bool IsCurrentPresetTwoPart() const;
    // A press on the hardware among the usage records (category "HW").
    void RecordHardwareUsage(const std::string& inEvent, const nlohmann::json& inContent);
    void ApplyMidiTakeOverMode(uint32_t inId, float inValue);
    void LoadMidiConfigurations();
    // The chosen hardware controller's own configuration becomes the fallback configuration (none
    // when the controller files hold none) and its default configuration the current one.
    void SelectMidiControllerConfigurations(const std::string& inControllerName);
    // Another "MIDI Controller" item chosen after start-up: that controller's configurations.
    void OnMidiControllerChosen(uint32_t inId, float inValue, int32_t inSourceKind);
    void SendUsageRecord();
    void ApplyEngineDataSwitches();
    void InitAccessibilityState();
    void NotifyListeners(uint32_t inId, const ParamValue& inValue, int32_t inSourceKind);
    // ApplyParamValue on a parameter already found (its own id); for callers that walk the
    // parameters themselves.
    bool ApplyParamValueTo(int32_t inSourceKind, BaseParameter& ioParam, const ParamValue& inValue);
    // Steps of ApplyParamValue.
    bool MarksPresetModified(int32_t inSourceKind, const ParamDescriptor& inDescriptor) const;
    void ApplyLinkedValuesAndTransfers(int32_t inSourceKind, uint32_t inId, const BaseParameter& inParam,
                                       const ParamValue& inValue);
    void PulseAllSoundsOff(int32_t inSourceKind, uint32_t inId);
    void UpdateMappingsOfParam(int32_t inSourceKind, uint32_t inId, const ParamDescriptor& inDescriptor,
                               const ParamValue& inValue);
    bool IsSentOn(int32_t inSourceKind, uint32_t inId, const ParamDescriptor& inDescriptor) const;
    void TellHost(uint32_t inId, const ParamValue& inValue, int32_t inSourceKind);
    void HandToSlotEngine(uint32_t inId, const ParamValue& inValue, int32_t inSourceKind);
    // For its lifetime the controller follows the change of a parameter that the engine took from
    // its block (EngineHasValueFromBlock); through a MIDI controller's helper or the host's own id.
    class BlockChangeFollowed
    {
    public:
        BlockChangeFollowed(BaseController& ioController, uint32_t inId, bool inThroughHelper);
        ~BlockChangeFollowed();
        BlockChangeFollowed(const BlockChangeFollowed&) = delete;
        BlockChangeFollowed& operator=(const BlockChangeFollowed&) = delete;

    private:
        BaseController& mController;
        uint32_t mPreviousId;
        bool mPreviousMapped;
    };
    Steinberg::tresult HandleMidiHelperChange(uint32_t inId, double inValue);
    Steinberg::tresult ApplyMidiControllerValue(uint32_t inHelperId, int32_t inController, int32_t inChannel,
                                                double inValue);
    Steinberg::tresult HandleBankSelect(int32_t inController, int32_t inChannel, double inValue);
    void ApplyPresetValues(const JuceCorvaneLib::PresetData& inPreset);
    // Keeps the identity and parts of the preset just applied in mLastPresetData.
    void RememberLastPreset(const JuceCorvaneLib::PresetData& inPreset);
    Steinberg::tresult ReadState(Steinberg::IBStream* inStream, JuceCorvaneLib::PresetData& outRecord);
    float GetParamFloatOrZero(uint32_t inId) const;
    void ShowPortFailurePopup(const std::string& inPortName);
    void ReleaseOutputManagers();
    void BuildActionElement(SlotRules& ioSlot, rapidxml::xml_node<char>& inElement, JuceCorvaneLib::SShared& ioShared,
                            const std::string& inFolder);
    void IncludeActionsFile(SlotRules& ioSlot, rapidxml::xml_node<char>& inElement, JuceCorvaneLib::SShared& ioShared,
                            const std::string& inFolder);
    JuceCorvaneLib::PresetData CapturePresetRecord() const;
    // Adds the values of slot 0's parameters that have one of the flags.
    void CollectParamValues(JuceCorvaneLib::PresetData& ioRecord, uint64_t inFlags) const;
    // Slot 0's host-visible parameters, then its internal ones: the parameters a record holds.
    void FillRecordWalk(std::vector<BaseParameter*>& outWalk) const;
    std::string GetBrowserEntryName() const;
    bool CreatePresetManager();
    void ShutDownPresetManager();
    JuceCorvaneLib::ISoundStorePacks* GetSoundStorePacks() const;
    std::optional<SampleExportHelper> FindPresetSampleExportHelper(const JuceCorvaneLib::PresetData& inPreset) const;
    BaseParameter& GetReservedInterfaceOrThrow(ReservedTable inTable, uint32_t inIndex, uint32_t inSlot,
                                               const char* inTableLabel) const;
    void OfferHostRunLoop(Steinberg::FUnknown* inContext);
    // The values the processed blocks brought become the table's, as if the host had set them.
    void TakeProcessedHostValues();
    // Audio thread, after every block: the engine drain runs when the block brought the message
    // thread something (host values or events, queued output, fresh output values; lock-free;
    // wakes the loop when it had stopped).
    void NoteBlockForMessageThread(const Steinberg::Vst::ProcessData& inData);
    // Message thread: the settings the drain reads for the audio thread (the multi-core flag, the
    // MIDI channel and learn mode), read while the drain rests.
    void RefreshSettingsForAudioThread();
    Steinberg::tresult ProcessBlock(Steinberg::Vst::ProcessData& data);
    void WithdrawHostRunLoop();

    std::thread::id mMessageThread;
    std::shared_ptr<MessageLoop> mMessageLoop;
    uint64_t mMessageLoopClient = 0;
    // The run loop the host context offers, driving the module's loop while initialised.
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> mHostRunLoop;
    std::chrono::steady_clock::time_point mLastEngineDrain{};
    // When the resting drain's settings for the audio thread were last read (message thread).
    std::chrono::steady_clock::time_point mLastSettingsRefresh{};
    // The engine drain's timer runs while blocks bring something: a drain that finds no such
    // block since the one before stops it, and the next one (audio thread) starts it again and
    // wakes the loop.
    std::atomic<bool> mEngineDrainRunning{true};
    std::atomic<bool> mBlockSinceDrain{false};
    // Written by the audio thread only (no read-modify-write on it); the drains by the message thread.
    std::atomic<uint64_t> mEngineDrainWakes{0};
    uint64_t mEngineDrains = 0;
    // Host values of slot 0's parameters that the processed blocks brought, for the table.
    ProcessedHostValues mProcessedHostValues;
    bool mInitialised = false;
    // Set by terminate until the next initialize: a second terminate does nothing.
    bool mTerminated = false;
    std::atomic<bool> mTerminating{false};
    // Set by EndForModuleExit: initialize, processing, state and parameter calls are refused.
    std::atomic<bool> mModuleExited{false};

    std::string mParamXML;
    std::string mParamActionsXML;
    std::string mControllersXML;
    std::string mGUIXML;

    // Read by the preset loader thread too.
    std::atomic<bool> mStateBeingApplied{false};
    // Within the host's setState call: the host hears of the new values only after it returns.
    bool mInHostSetState = false;
    bool mStateRestored = false;
    std::atomic<bool> mPresetLoading{false};
    // While a whole record is applied: the engine's forced values are published once, by the
    // binding that ends it, not after each of its thousands of values.
    bool mApplyingRecord = false;
    // The parameters of a record's walk and their order by name, kept from one record to the next
    // (a save reads the order too).
    mutable RecordValueMatch mRecordValueMatch;
    bool mRecordValueMatchInUse = false;
    bool mPresetModified = false;
    // The part (slot and sub-preset, packed) whose edit last told the preset's listeners.
    std::atomic<uint64_t> mModifiedPartAnnounced{~uint64_t(0)};
    bool mApplyingUndo = false;
    uint32_t mParamIdAutomation = kNoParamId;
    // The host parameters whose edit gesture is open, in the order they began.
    std::vector<uint32_t> mOpenHostEdits;
    uint32_t mPerformEditParamId = kNoParamId;
    // The parameter whose change from a block the controller follows (kNoParamId: none), and
    // whether the engine expanded its mappings in that block.
    uint32_t mBlockChangeId = kNoParamId;
    bool mBlockChangeMapped = false;

    // Bank 0 plays; bank 1 is the preset loader's (GetLoadingBankIndex).
    std::array<SlotBank, kSlotBankCount> mSlotBanks;
    // Slot 0's host-visible parameters of bank 1 (bank 0's are the host's container).
    Steinberg::Vst::ParameterContainer mStandbyParameters;
    std::array<JuceCorvaneLib::SShared, kSlotBankCount> mBankShared;
    void* mSlotContextData = nullptr;
    std::array<std::atomic<bool>, 4> mOutputFlags{};   // slots 0..2: second output list; 3: general
    std::unique_ptr<ContentLoader> mContentLoader;
    std::string mHostName;
    int32_t mPluginHostType = 0;
    int32_t mHostCode = 0;
    int32_t mInstrumentId = 0;
    int32_t mPanicParamIndex = -1;
    uint32_t mFirstMidiHelperId = kNoParamId;
    int32_t mMidiChannelIndex = 0;
    bool mMpeEnabled = false;
    int32_t mMpeGlobalChannel = 0;
    int32_t mMpeSlideCC = 74;
    int32_t mMpeNoteChannels = 15;
    MidiControllerRouting mMidiControllerRouting;

    // The restored state until the message thread applies it; empty once applied.
    std::optional<JuceCorvaneLib::PresetData> mStateRecord;
    // The last state setState applied on its own thread, as the host gave it, with the parameter
    // value count and the marks it left: a host restores the same bytes through the component
    // and the controller one after the other. Host calls hold the message loop.
    struct AppliedState
    {
        std::string mBytes;
        uint64_t mValueChanges = 0;
        int mUndoSteps = 0;
        JuceCorvaneLib::PresetData mMarks;
    };
    std::optional<AppliedState> mAppliedState;
    // Lowered when a state begins to be applied, raised by the next block rendered (audio thread:
    // stored only when it changes).
    std::atomic<bool> mBlockSinceStateApplied{true};
    // What the one wrapper that passes a component state gave (guarded by mMessageMutex); its
    // values are merged into the next restored state.
    JuceCorvaneLib::PresetData mComponentStateRecord;
    // The values the preset manager's current preset gave up at the last state applied: the next
    // state is read into their nodes (a host restores the same state again and again). Guarded by
    // mReusedValuesMutex: states are read on the host's threads.
    std::map<std::string, float> mReusedStateValues;
    std::mutex mReusedValuesMutex;
    // The MIDI configuration came from a restored state: every saved state carries it then.
    bool mMidiConfigFromState = false;
    // Without a preset browser: the browser's view entries of the records restored, for the next
    // state saved (StateBrowserEntries.h).
    std::map<std::string, std::string> mKeptBrowserEntries;
    // Why initialize made no preset browser (the file that is missing or damaged, and the bundle);
    // empty when it made one.
    std::string mNoBrowserWhy;
    std::atomic<uint32_t> mStateDumpCounter{0};
    // The identity and parts of the preset last applied (its values are not kept: the state
    // record and the undo steps read only these).
    JuceCorvaneLib::PresetData mLastPresetData;
    std::string mResourcesVersion;
    bool mStateApplied = true;
    std::array<bool, kControllerSlotCount> mSlotRefreshPending{};
    bool mPresetRefreshPending = false;
    bool mRestoringHostState = false;

    UndoSystem mUndoSystem;
    bool mUndoEnabled = true;
    bool mRecordingPresetLoad = false;
    bool mUndoWasEnabled = true;
    int32_t mPresetLoadPart = 0;
    bool mPresetLoadModifiedFlag = false;
    JuceCorvaneLib::PresetData mPresetBefore;
    JuceCorvaneLib::PresetData mPresetAfter;
    std::string mPresetNameBefore;
    std::map<uint32_t, ParamValue> mGestureStartValues;
    // Fed by the helper writes of RPN/NRPN controller numbers.
    MidiRPN mMidiRPN;
    std::map<uint32_t, std::vector<IControllerParamListener*>> mListeners;
    // Declared before the rules, which unregister from it when they go.
    JuceCorvaneLib::ParamListenerRegistry mParamListeners;
    std::array<SlotRules, kControllerSlotCount> mSlotRules;
    // The voice limiters' forced values as the audio thread reads them (id kNoParamId: none).
    struct ForcedEngineValue
    {
        std::atomic<uint32_t> mId{0xFFFFFFFFu};
        std::atomic<float> mValue{0.0f};
    };
    std::array<std::array<ForcedEngineValue, 3>, kControllerSlotCount> mForcedEngineValues;
    // The rules a load into bank 1 builds; they become the slot's rules when the load commits.
    std::array<SlotRules, kControllerSlotCount> mStandbySlotRules;
    uint32_t mNextActionId = 13;
    std::vector<std::string> mActionFilesBeingRead;

    std::mutex mMessageMutex;   // guards mMessages; never taken on the audio thread
    // Engine completion runs on the loader's worker after its wait and on the message thread's
    // release timer; the engine cache takes one releaser at a time. Never the audio thread.
    std::mutex mEngineReleaseMutex;
    std::deque<PostedMessage> mMessages;
    std::deque<std::function<void()>> mPostedTasks;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::function<void()>>> mDelayedTasks;
    std::deque<DeferredPopup> mDeferredPopups;
    IEditorPopups* mEditorPopups = nullptr;
    IEditorView* mEditorView = nullptr;
    int mAttachedEditorViews = 0;   // views attached to a host window (message thread)
    std::unique_ptr<IControllerEditor> mEditor;
    std::map<std::string, std::string> mSettings;
    std::unique_ptr<IOutputMidiManager> mOutputMidiManager;
    std::unique_ptr<IOutputHWManager> mOutputHWManager;
    // The detents of the fine encoder turned so far in one direction (a fifth of a step each).
    float mEncoderAccumulator = 0.0f;
    std::unique_ptr<PerformanceManagerImpl> mPerformanceManager = std::make_unique<PerformanceManagerImpl>();

    std::unique_ptr<ControllerPresetBinding> mPresetBinding;
    std::unique_ptr<JuceCorvaneLib::PresetManager> mPresetManager;   // after its binding: destroyed first
    NKSHostNotifier mNKSHostNotifier;
    NKSColorUpdaterTimer mNKSColorUpdaterTimer{*this};
    std::unique_ptr<IParamMappingManager> mParamMappingMgr;
    // The manager's audio table, kept beside it (SetParamMappingManager sets both): the audio
    // thread reads it every block, one load instead of a chain of them through the manager.
    IAudioParamMappings* mAudioParamMappings = nullptr;
    std::unique_ptr<ControllerMidiAssignments> mMidiConfigs = std::make_unique<ControllerMidiAssignments>(*this);
    // After the parameter listener registry, which it leaves before it goes.
    std::unique_ptr<ReservedParamListener> mReservedListener;
    std::string mAccessibilityStatePath;
    std::string mMidiControllerName;
    std::atomic<bool> mApplyingDefaultState{false};

    // Audio side.
    struct AudioPost
    {
        uint32_t mParamId;
        float mValue;
        int32_t mSourceKind;
    };
    void SendToEngine(uint32_t inId, const ParamValue& inValue);
    // A block with nothing to do but render: true, with outResult, when it took the steady path;
    // false, with nothing done, for the general one.
    bool ProcessSteadyBlock(Steinberg::Vst::ProcessData& ioData, Steinberg::tresult& outResult);
    // A block at rest: offered while the last block left the rest armed (a steady block, or a
    // rest, that gave the host silence and the message thread nothing). When it brings what a
    // steady block brings and the controller, the mixer and the transport are as that block left
    // them, the host gets silence at once, and its engine blocks run later with the blocks at rest
    // after it (FlushRest): the block touches little memory. False, with the blocks waiting run
    // and nothing else done, when it does not rest; otherwise outResult is the block's answer.
    bool RestBlock(Steinberg::Vst::ProcessData& ioData, Steinberg::tresult& outResult);
    // Runs the engine blocks of the blocks at rest that wait, in their order, as they would have
    // run at their time.
    void FlushRest();
    void RunEngineProcess(Steinberg::Vst::ProcessData& ioData);
    void RunEngineProcessInSlices(Steinberg::Vst::ProcessData& ioData);
    void PrepareEngineSwap();
    void UpdateEngineFades(int32_t inNumSamples);
    void ExchangeSlot(uint32_t inSlot);
    void ReportNoteEvents(Steinberg::Vst::ProcessData& ioData);
    void DeclareEngineBuses();
    void ApplyEngineCacheRule(const EngineCache& inRule);
    void SendSupportedRatesToStandaloneHost();
    // Points each bank's records at the rules that bank holds now.
    void LinkSlotRules();
    SlotRules& GetSlotRulesOfBank(uint32_t inBank, uint32_t inSlot);
    // Instrument change of a slot: the engine entry a load of the bank prepares (bank 0: the
    // playing instance, bank 1: the standby instance), and its steps.
    ProcessorInstance* GetEngineEntryOfBank(uint32_t inSlot, uint32_t inBank);
    void PutEngineInSlot(uint32_t inSlot, uint32_t inBank, int32_t inProcessorId, int32_t inInstrumentId);
    void PrepareSlot0Engine(uint32_t inBank, int32_t inInstrumentId);
    void LoadSlotMidiControllerIds(uint32_t inSlot, uint32_t inBank, const std::string& inName);
    void ReloadSlotActions(uint32_t inSlot, const std::string& inName);
    // Commit of a load: the owned objects and the prepared engine of a slot become current.
    void CommitSlotOwnedObjects(uint32_t inSlot, bool inSameInstrument);
    void ActivatePreparedEngine(uint32_t inSlot);
    bool CompleteEngineSwaps();
    void WaitForEngineSwap(uint32_t inMask);
    void ExchangeAtOnce(uint32_t inSlot, int32_t inInstrumentId);

    // Declared in creation order and destroyed the other way: the mixer stops its threads before
    // the process data manager and the engines go away.
    // The engine host's statistics go to the performance manager through this.
    std::unique_ptr<IStatisticsSink> mStatisticsSink;
    std::unique_ptr<PlugInsManager> mPlugInsManager;
    std::unique_ptr<ProcessDataManager> mProcessDataManager;
    std::unique_ptr<PlugInsMixer> mPlugInsMixer;
    // Mixed into output bus 0 after the engines (audio thread); made and released on the message
    // thread while no block is processed.
    std::unique_ptr<ISoundPreviewPlayer> mPreviewPlayer;
    std::atomic<bool> mProcessStarted{false};
    std::atomic<bool> mProcessingRequest{false};
    bool mInEngineProcess = false;
    // Audio thread. The last block left the rest armed, with the transport it found (whether the
    // host gave one, and its playing flag); the blocks at rest whose engine blocks wait, oldest
    // first (their arrival, frames, mode and transport), and their frames. They run together once
    // they hold kRestBatchFrames frames, or before a block that does not rest: an engine at rest
    // gives nothing but silence until something reaches it, and the host's transport starting or
    // stopping ends the rest.
    struct RestedBlock
    {
        int64_t mArrival = 0;
        double mTempo = 0.0;
        double mProjectTimeMusic = 0.0;
        int64_t mProjectTimeSamples = 0;
        uint32_t mState = 0;
        Steinberg::int32 mFrames = 0;
        Steinberg::int32 mMode = 0;
        bool mHasContext = false;
    };
    static constexpr uint32_t kRestedBlocks = 16;
    static constexpr Steinberg::int32 kRestBatchFrames = 512;
    bool mRestArmed = false;
    bool mRestHasContext = false;
    std::atomic<uint64_t> mRestBlocks{0};
    std::atomic<uint64_t> mRestBreaks{0};
    uint32_t mRestPlaying = 0;
    uint32_t mRestedCount = 0;
    Steinberg::int32 mRestedFrames = 0;
    std::array<RestedBlock, kRestedBlocks> mRested{};
    std::atomic<bool> mEngineSwapActive{false};
    EngineSwapState mEngineSwap;
    std::array<std::vector<float>, 2> mInputCopy;
    float* mInputPointers[2] = {nullptr, nullptr};
    // Host blocks longer than the engine host takes go through it in slices.
    HostBlockSlices mHostBlockSlices;
    std::atomic<bool> mMultiCoreFlag{false};   // reserved "MultiCore" above 0.5; read by the audio thread
    // Messages of the audio thread for the message thread: fixed storage, never allocates.
    SpscQueue<AudioPost, 256> mAudioPosts;
    float mMinSampleRate = 44100.0f;
    float mMaxSampleRate = 384000.0f;
    bool mSampleRateSupported = true;

    std::unique_ptr<BaseControllerMessageListener> mMessageListener;
    bool mBrowseTimerFired = false;
    bool mLongPressHandled = false;
    // The part the hardware's part button edits (0 the whole instrument, 1, 2).
    int32_t mHardwareEditedPart = 0;
    // Set while the part button writes the selection it cycled to (its screens follow from there).
    bool mCyclingPart = false;

public:
    // --- MIDI learn services (message thread). Configuration kind 0 is the user's current MIDI
    // configuration; kind 1, a hardware controller's own configuration, belongs to the MIDI
    // configuration library and is refused (logged) while that library is not installed.
    static bool IsAftertouchController(int32_t inNumber) { return inNumber == 128; }
    static bool IsPitchBendController(int32_t inNumber) { return inNumber == 129; }
    // The shape of the MIDI-CC helper block: 16 channels of 130 controller numbers.
    static bool IsMidiCCHelperShape(int32_t inChannels, int32_t inNumbers) { return inChannels == 16 && inNumbers == 130; }
    void ClearMidiLearnSelection();
    uint32_t ForwardMidiCCAssignmentParamChanged() const { return MIDICCAssignmentParamChanged(); }
    // Id of the reserved "MIDI Assign"; kNoParamId when the instrument has none.
    uint32_t GetMidiAssignParamId() const;
    // Id of the reserved "ParamIdMidiAssignmentChanged"; throws std::out_of_range without it.
    uint32_t GetMidiAssignmentChangedParamId() const;
    std::string GetParamName(uint32_t inId) const;
    void RemoveMidiConfig(const std::string& inConfigurationName);
    void RemoveMidiAssignment(uint32_t inId, int32_t inNumber, int32_t inChannel, int32_t inKind);
    // inMin and inMax in controller steps 0..127, as the configuration keeps them.
    void SetMidiAssignmentRange(int32_t inNumber, int32_t inChannel, int32_t inKind, float inMin, float inMax);
    bool SetMidiAssignmentOption(uint8_t inValue, int32_t inNumber, int32_t inChannel, int32_t inKind);
    uint32_t GetParamAssignedToController(int32_t inNumber, int32_t inChannel, int32_t inKind) const;
    // Number -1 removes the parameter's assignment.
    bool AssignMidiController(uint32_t inId, int32_t inNumber, int32_t inChannel, int32_t inKind, bool inNotifyHost);
    // Whether a moved controller may be learned now; always in this class.
    virtual bool CanLearnMidiController(int32_t /*inNumber*/, int32_t /*inChannel*/) { return true; }
    void NotifyMidiAssignmentsChanged();
    void NotifyMidiAssignmentChanged(uint32_t inId, int32_t inNumber, int32_t inChannel, int32_t inKind, float inMin,
                                     float inMax);
    void AddMidiAssignmentListener(IMidiAssignmentListener* inListener);
    void RemoveMidiAssignmentListener(IMidiAssignmentListener* inListener);
    // Parameter-transfer hooks of products that move values between parameters; none here.
    virtual void SetTransferAssignTarget(uint32_t /*inId*/) {}
    virtual bool IsTransferAssignActive() const { return false; }
    virtual void OnTransferAssignChanged(uint32_t /*inId*/) {}
    virtual int32_t GetTransferAssignState() const { return 0; }
    virtual int32_t GetTransferAssignSource() const { return -1; }
    virtual int32_t GetTransferTargetParamId() const { return -1; }

    // --- Undo recording (message thread). Decides whether a change about to be applied becomes an
    // undoable step; the mapping manager calls it too, forced for a mapping's source parameter.
    void RecordParameterUndo(int32_t inSourceKind, uint32_t inId, const ParamValue& inNewValue, bool inForced = false);
    // After a step was recorded; nothing in this class.
    virtual void OnParameterChangeRecorded(int32_t /*inSourceKind*/, uint32_t /*inId*/, const ParamValue& /*inValue*/) {}

    // --- Reserved-parameter services (message thread; the lookups also on the preset loader's
    // worker, in the bank it loads).
    bool HasReservedInternalParam(uint32_t inIndex, uint32_t inSlot) const;
    bool HasReservedHostParam(uint32_t inIndex, uint32_t inSlot) const;
    // Whether the reserved parameter exists; the rule is attached to it when it does.
    bool AttachParamActionToReservedInternal(uint32_t inIndex, uint32_t inSlot, IParamAction* inAction);
    bool AttachParamActionToReservedSlotParam(uint32_t inIndex, uint32_t inSlot, IParamAction* inAction);
    bool DetachParamActionFromReservedInternal(uint32_t inIndex, uint32_t inSlot, IParamAction* inAction);
    bool DetachParamActionFromReservedSlotParam(uint32_t inIndex, uint32_t inSlot, IParamAction* inAction);
    // 1 on the preset loader's worker while it loads into the standby copy, else 0.
    int32_t GetPresetLoadTargetMode() const { return int32_t(GetLoadingBankIndex()); }
    // The reserved "MIDI Controller" of slot 0 back to 0.
    void ResetMidiControllerParam();
    // The host attached (true) or removed (false) the editor: slot 0 and the selected part follow,
    // and their reserved "GUI Visible" once the controller is initialised.
    void SetGuiVisible(bool inVisible);
    // A part's GUI was built: its visible flag and its reserved "GUI Visible" become 1.
    void SetSlotGuiVisible(uint32_t inSlot);
    // A part's GUI went: its visible flag becomes 0; with inNotify its reserved "GUI Visible" too,
    // unless the controller is terminated.
    void ClearSlotGuiVisible(uint32_t inSlot, bool inNotify);
    // The part's instrument GUI through the editor (false without one; see IEditorView).
    virtual bool BuildSlotGui(uint32_t inSlot, const std::string& inInstrument, bool inLight, bool inCaseCheck);
    // Any thread (the engine output forwarding reads it).
    bool IsSlotGuiVisible(uint32_t inSlot) const;
    // Whether the default preset applied at start-up applied cleanly.
    bool IsStateApplied() const { return mStateApplied; }

protected:
    // Whether a part's instrument GUI has its UI builder; the editor library's controller answers.
    virtual bool HasSlotUIBuilder(uint32_t /*inSlot*/) const { return false; }

public:

private:
    // Step 3 of the selection: the macro-mapping editor takes the selected parameter.
    void SelectForMacroMapping(uint32_t inId, const ParamDescriptor& inDescriptor);
    bool IsMidiConfigurationAvailable(int32_t inKind, const char* inOperation) const;
    // The instrument's MPE table entry for a controller of a channel, while MPE is on.
    std::optional<uint32_t> FindMpeControllerParam(const ParameterDescriptors& inDescriptors, int32_t inChannel,
                                                   int32_t inNumber) const;
    // The parameter a controller of a channel reaches as the MIDI channel and MPE settings, the
    // instrument's controller tables and the MIDI-CC helpers have it now (message thread);
    // inside the routing's table.
    std::optional<uint32_t> ResolveMidiControllerAssignment(bool inInstrumentBus, int32_t inChannel,
                                                            int32_t inNumber) const;
    // Every answer of the mapping query resolved again and published (message thread), after
    // anything ResolveMidiControllerAssignment reads changed.
    void PublishMidiControllerRouting();
    std::vector<IMidiAssignmentListener*> mMidiAssignmentListeners;
    // Undo recording: whether the change of this id may join the history (labels, groups).
    bool IsUndoRecordedForInstrument(int32_t inSourceKind, uint32_t inId, const std::string& inName,
                                     const ParamValue& inNewValue);
    void AddParameterUndoStep(uint32_t inId, const ParamValue& inPrevious, const ParamValue& inNewValue);
    // Logs the out-of-range report for a slot beyond the last.
    bool IsSlotInRange(uint32_t inSlot) const;
    // Ids whose next change follows from a change already recorded (a macro's target).
    std::set<uint32_t> mUndoSkipIds;
    bool mConversionTransactionOpen = false;
    // Per slot 0..2 (and a spare): whether the slot's GUI is shown.
    std::array<std::atomic<uint8_t>, 4> mGuiVisible{};
    // The slot's reserved "GUI Visible" to the value, when the slot has that parameter.
    void ForceSlotGuiVisibleParam(uint32_t inSlot, float inValue);
    // Steps of initialize and terminate, and the slot preparation of an instrument change.
    bool InitMappingSlot();
    void ApplyStartupMappings();
    void ReleaseEditorForTerminate();
    void PrepareSlotForInstrument(uint32_t inSlot);
    void UpdateSinglePartFlag(int32_t inInstrumentId);
    std::vector<std::string> mControllerDescriptionNames;
    std::unique_ptr<IRemoteController> mRemoteController;
    bool mReinitialisingMappings = false;
};

} // namespace Corvane::VodizivUdo
