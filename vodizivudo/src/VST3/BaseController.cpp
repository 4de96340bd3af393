#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/BackgroundWork.h"
#include "basictools/FileReplace.h"
#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/UserFolders.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsMixer.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/Midi/ControllerDescriptionNames.h"
#include "vodizivudo/src/actions/PolyLimiter.h"
#include "vodizivudo/src/actions/SamplesManager.h"
#include "vodizivudo/src/Params/ContentLoader.h"
#include "vodizivudo/src/Remote/InstallCheckStatistics.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/BaseControllerMessageListener.h"
#include "vodizivudo/src/VST3/ControllerPresetBinding.h"
#include "vodizivudo/src/VST3/GuiToolkitLifetime.h"
#include "vodizivudo/src/VST3/HostDetection.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"
#include "vodizivudo/src/VST3/ReservedParamListener.h"
#include "vodizivudo/src/VST3/StartupChoices.h"
#include "vodizivudo/src/VST3/StartupTiming.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/ModuleTeardown.h"
#include "vodizivudo/src/VST3/Timing.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"
#include "vodizivudo/src/VST3/sdk/Unit.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace Corvane::VodizivUdo
{

namespace
{
int gLiveControllers = 0;   // message thread only

std::string Address(const void* inObject)
{
    std::ostringstream text;
    text << inObject;
    return text.str();
}

} // namespace

BaseControllerInitFirst::BaseControllerInitFirst()
{
    ++gLiveControllers;
}

BaseControllerInitFirst::~BaseControllerInitFirst()
{
    --gLiveControllers;
}

// The module's last exit with initialised instances alive ends each of them.
static void EndLiveControllersForModuleExit()
{
    // Each leaves the list as it terminates: a copy is gone through.
    for (const void* controller : GetLiveControllers())
        static_cast<BaseController*>(const_cast<void*>(controller))->EndForModuleExit();
}

int BaseControllerInitFirst::GetLiveCount()
{
    return gLiveControllers;
}

BaseController::BaseController()
    : mMessageThread(std::this_thread::get_id()),
      mUndoSystem(
          // The module's clock for its timings (a test moves it).
          [] {
              return int64_t(
                  std::chrono::duration_cast<std::chrono::nanoseconds>(MessageLoop::Now().time_since_epoch()).count());
          },
          [this](std::function<void()> inTask) { PostTask(std::move(inTask)); })
{
    CLog::Acquire();
    Steinberg::SetInstancesExit(&EndLiveControllersForModuleExit);
    SetBackgroundWorkGate({&Steinberg::EnterModuleWork, &Steinberg::LeaveModuleWork, &Steinberg::ModuleTeardownBegun});
    RegisterSamplesRuleCreator();
    CLOG("init", 0, "In : BaseController:", __LINE__, " [BaseController] ", Address(this));
    std::string name = GetFileNameFromPath(GetDyLibFullPath());
    if (name.rfind("lib", 0) == 0)
        name.erase(0, 3);
    LoadXMLFiles(name);
    mAccessibilityStatePath = Resources::GetInstance()->GetProgramDataFolder() + "/Corvane/AccessibilityState.txt";
    // How long the host takes from loading the bundle to running the first message after the
    // first controller: measured once per process.
    if (GetLiveCount() == 1)
        PostTask([this] {
            if (mPerformanceManager)
                RecordStartupMilestone(*mPerformanceManager, kBootFirstMessage, std::chrono::steady_clock::now());
        });
}

BaseController::~BaseController()
{
    {
        MessageLoopScope hold(mMessageLoop.get());
        CLOG("exit", 0, "In : BaseController:", __LINE__, " [~BaseController] ", Address(this),
             " FirstCtorLastDtor::Id ", CLog::GetUserCount());
        // The editor view clears itself from the controller when it goes: one still set here
        // outlives its controller.
        if (mEditorView != nullptr)
            CLOG("internal", 4, "Condition failed  => mPlugView == 0\nin file : BaseController:", __LINE__,
                 "\nPlugView should have been reset in terminate");
        if (mInitialised)
            terminate();
        ForgetLiveController(this);
        StopMessageLoopCycles();
    }
    // The last instance of the module stops the loop here.
    mMessageLoop.reset();
    CLog::Release();
}

bool BaseController::IsMessageThread() const
{
    return mMessageLoop ? mMessageLoop->IsHeldByCallingThread() : std::this_thread::get_id() == mMessageThread;
}

void BaseController::AttachMessageLoop(std::shared_ptr<MessageLoop> inLoop)
{
    if (!inLoop || mMessageLoop)
        return;
    mMessageLoop = std::move(inLoop);
    mMessageLoopClient = mMessageLoop->AddClient([this] { return RunMessageLoopCycle(); });
}

void BaseController::StopMessageLoopCycles()
{
    if (mMessageLoop && mMessageLoopClient != 0)
        mMessageLoop->RemoveClient(mMessageLoopClient);
    mMessageLoopClient = 0;
}

std::chrono::steady_clock::time_point BaseController::RunMessageLoopCycle()
{
    // The engine's output values are drained every 20 ms while blocks bring some; posted work at
    // every cycle.
    constexpr auto kEngineDrainInterval = std::chrono::milliseconds(20);
    TakeProcessedHostValues();
    const auto now = MessageLoop::Now();
    if (!mEngineDrainRunning.load() || now - mLastEngineDrain < kEngineDrainInterval)
    {
        // The settings the drain reads for the audio thread stay as current while it rests as when
        // it runs (every cycle of a still editor's toolkit would otherwise read them again).
        if (!mEngineDrainRunning.load() && now - mLastSettingsRefresh >= kEngineDrainInterval)
        {
            mLastSettingsRefresh = now;
            RefreshSettingsForAudioThread();
        }
        DispatchMessages();
    }
    else
    {
        mLastEngineDrain = now;
        ++mEngineDrains;
        RunMessageTimers();
        if (!mBlockSinceDrain.exchange(false))
        {
            mEngineDrainRunning.store(false);
            // A block that came meanwhile saw the timer running and did not wake the loop.
            if (mBlockSinceDrain.load())
                mEngineDrainRunning.store(true);
        }
    }
    MessageLoop::TimePoint next = MessageLoop::kNoDeadline;
    if (mEngineDrainRunning.load())
        next = mLastEngineDrain + kEngineDrainInterval;
    std::lock_guard<std::mutex> lock(mMessageMutex);
    for (const auto& task : mDelayedTasks)
        next = std::min(next, task.first);
    return next;
}

void BaseController::NoteBlockForMessageThread(const Steinberg::Vst::ProcessData& inData)
{
    // A block that brought nothing for the message thread leaves the drain as it is: silent
    // blocks with nothing to show let it stop.
    const bool hostInput = (inData.inputParameterChanges != nullptr && inData.inputParameterChanges->getParameterCount() > 0) ||
                           (inData.inputEvents != nullptr && inData.inputEvents->getEventCount() > 0);
    if (!hostInput && !(mProcessDataManager && mProcessDataManager->HasOutputToDrain()) &&
        !(mPlugInsManager && mPlugInsManager->HasFreshOutputTables()))
        return;
    // Already raised: the message thread's next look clears it and drains once more, as it would
    // after the store (which then stays off the audio thread, a locked operation every block).
    if (!mBlockSinceDrain.load(std::memory_order_relaxed))
        mBlockSinceDrain.store(true);
    if (!mEngineDrainRunning.load() && !mEngineDrainRunning.exchange(true))
    {
        mEngineDrainWakes.store(mEngineDrainWakes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        if (mMessageLoop)
            mMessageLoop->Wake();
    }
}

void BaseController::OfferHostRunLoop(Steinberg::FUnknown* inContext)
{
    Steinberg::FUnknownPtr<Steinberg::Linux::IRunLoop> runLoop(inContext);
    if (!mMessageLoop || !runLoop)
        return;
    if (mMessageLoop->AttachHostRunLoop(runLoop.get()))
    {
        mHostRunLoop = runLoop.get();
        CLOG("init", 2, "[initialize] the message loop runs from the host's run loop");
    }
}

void BaseController::WithdrawHostRunLoop()
{
    if (mMessageLoop && mHostRunLoop)
        mMessageLoop->DetachHostRunLoop(mHostRunLoop.get());
    mHostRunLoop = nullptr;
}

Steinberg::tresult BaseController::queryInterface(const Steinberg::TUID iid, void** obj)
{
    // Refused so that hosts do not compensate a presentation latency the engine does not report.
    static constexpr Steinberg::TUID kAudioPresentationLatencyIid =
        V3_ID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
    QUERY_INTERFACE(iid, obj, Steinberg::Vst::IMidiMapping::iid, Steinberg::Vst::IMidiMapping)
    QUERY_INTERFACE(iid, obj, nks::INKS1Plugin::iid, nks::INKS1Plugin)
    QUERY_INTERFACE(iid, obj, nks::INKSMetadataPlugin::iid, nks::INKSMetadataPlugin)
    if (Steinberg::IidEqual(iid, kAudioPresentationLatencyIid))
        return Steinberg::kNoInterface;
    return SingleComponentEffect::queryInterface(iid, obj);
}

void BaseController::LoadXMLFiles(const std::string& inName)
{
    const std::string base = RemoveFileExtension(inName);
    Resources* resources = Resources::GetInstance();
    mParamXML.clear();
    mParamActionsXML.clear();
    mGUIXML.clear();
    if (!resources->FindFile(base + ".xml", mParamXML, true, false))
        CLOG("description", 4, "Condition failed  => fileStatus\nin file : BaseController:", __LINE__,
             "\n[XML] File not found, unlock and exit.\n[LOG] ## filename = ", base + ".xml",
             "\n[LOG] ## mParamXML = ", mParamXML);
    if (!resources->FindFile(base + "_actions.xml", mParamActionsXML, false, true))
        CLOG("description", 2, "There's no parameter actions XML.");
    const std::string folder = GetParentFolder(mParamXML);
    mControllersXML = folder + "/controllers/controllers.prefmidi.xml";
    if (!std::filesystem::exists(mControllersXML))
    {
        mControllersXML = folder + "/controllers/controllers-common.prefmidi.xml";
        if (!std::filesystem::exists(mControllersXML))
            mControllersXML.clear();
    }
    if (!resources->FindFile(base + "_gui.xml", mGUIXML, true, false))
    {
        CLOG("description", 4, "Condition failed  => fileStatus\nin file : BaseController:", __LINE__,
             "\n[XML] File not found, unlock and exit.\n[LOG] ## filename_gui = ", base + "_gui.xml",
             "\n[LOG] ## mGUIXML = ", mGUIXML);
        // Where the installation holds it: what tells of it missing (the panel's error screen,
        // the answers of the presets) names it there.
        mGUIXML = folder.empty() ? std::string() : (std::filesystem::path(folder) / (base + "_gui.xml")).string();
    }
    if (!folder.empty())
    {
        CLOG("description", 2, "Set Resources Folder to : ", folder);
        resources->SetResourcesFolder(folder);
    }
    // Slot 0's settings file lives in the resources folder, for both copies of the slot.
    for (SlotBank& bank : mSlotBanks)
        bank[0].mPreferences.SetPath(resources->GetResourcesFolder());
}

Steinberg::tresult BaseController::initialize(Steinberg::FUnknown* context)
{
    if (RefusesHostCalls())
        return Steinberg::kResultFalse;
    const MessageLoopScope hold(mMessageLoop.get());
    if (mInitialised && !IsMakerWrapperName(mHostName))
        return Steinberg::kResultOk;
    CLOG("init", 0, "In : BaseController:", __LINE__, " [initialize] ");
    CLOG("description", 2, "VST3 32 bits");
    mTerminated = false;
    // Each step names itself so that a log shows how far initialisation went.
    auto step = [](const char* inName) { CLOG("init", 2, "[initialize] step: ", inName); };

    step("ui toolkit");
    AddLiveController(this);
    if (!mMessageLoop)
        CLOG("gui", 2, "[initialize] no message loop: posted work waits for DispatchMessages");

    step("message listener");
    mMessageListener = std::make_unique<BaseControllerMessageListener>(this);
    {
        // Posted tasks stay: they belong to the controller, not to an earlier initialisation.
        std::lock_guard<std::mutex> lock(mMessageMutex);
        mMessages.erase(std::remove_if(mMessages.begin(), mMessages.end(),
                                       [](const PostedMessage& inMessage) { return inMessage.mKind != -1; }),
                        mMessages.end());
    }
    // The listener's first message: the message thread's queue is known to run once it arrives.
    PostMessageToMessageQueue(kListenerStarted, 0, kNoParamId, ParamValue(0.0f));
    CreateOutputMidiManager();
    mInstrumentId = kInstrumentId;

    step("host context");
    if (hostContext)
        return Steinberg::kResultFalse;
    if (SingleComponentEffect::initialize(context) != Steinberg::kResultOk)
        return Steinberg::kResultFalse;
    OfferHostRunLoop(context);

    step("tmp folder");
    {
        const std::string tmp = GetWritableFolderBeside() + "/tmp";
        std::error_code error;
        std::filesystem::create_directories(tmp, error);
        if (error)
            CLOG("init", 4, "[initialize] cannot create ", tmp, ": ", error.message());
        // The working files' temporaries of an instance killed mid-write (the user's data has
        // its own at the browser's population).
        RemoveInterruptedWrites(GetWritableFolderBeside());
    }

    step("preset manager");
    if (!CreatePresetManager())
        return Steinberg::kResultFalse;
    step("preferences");
    GetSlotPreferences(0).SetPath(Resources::GetInstance()->GetResourcesFolder());
    GetSlotPreferences(0).Load();
    step("preset browser");
    try
    {
        // The libraries' own test programs populate on this thread and find the database complete.
        Resources* resources = Resources::GetInstance();
        const bool runAsync = !resources->IsWrapperTestBinary() && !resources->IsUiLibraryTestBinary();
        // The instance plays and keeps its state without one; what asks for presets is told why.
        mNoBrowserWhy.clear();
        CreatePresetBrowserController(mGUIXML, JuceCorvaneLib::GetPresetsFolderPath(), *mPresetManager, runAsync,
                                      [this](std::chrono::milliseconds inDelay, std::function<void()> inTask) {
                                          PostDelayedTask(inDelay, std::move(inTask));
                                      },
                                      UseSoundStoreBrowser(), resources->GetResourcesFolder(), &mNoBrowserWhy);
    }
    catch (const std::exception& error)
    {
        // An unknown instrument in the user-interface XML is an installation fault.
        CLOG("init", 4, "[initialize] ", error.what());
        return Steinberg::kResultFalse;
    }
    step("hardware controllers");
    CreateOutputHWManager();
    mControllerDescriptionNames.clear();
    if (!mControllersXML.empty())
        try
        {
            // The names of the "MIDI Controller" choice; without MIDI output they are read all the same.
            mControllerDescriptionNames = mOutputMidiManager ? mOutputMidiManager->ReadControllerFiles(mControllersXML, true)
                                                             : ParseControllerNames(mControllersXML, true);
        }
        catch (const std::exception& error)
        {
            CLOG("init", 4, "[initialize] controller descriptions not read: ", error.what());
            mControllerDescriptionNames.clear();
        }

    step("content loader");
    mContentLoader = CreateContentLoader(uint32_t(mInstrumentId), true, mControllerDescriptionNames);

    step("host name");
    mHostName.clear();
    {
        Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> application(context);
        Steinberg::Vst::String128 name{};
        if (application && application->getName(name) == Steinberg::kResultOk)
            mHostName = Steinberg::Vst::StringConvert::convert(name, 128);
    }
    // Outside the maker's wrappers the NKS channel would be the NKS SDK's host interface, which
    // this build does not have: vendor commands then reach only a VST2 host.
    if (!IsMakerWrapperName(mHostName))
        CLOG("init", 2, "[initialize] NKS host interface not available: no NKS extension for this host");

    step("parameter xml");
    {
        const CTiming timing("Read Parameter XML " + GetFileNameFromPath(mParamXML), 1, true);
        const int status = mContentLoader->LoadOnce(mParamXML, mHostName);
        ParameterDescriptors* descriptors = InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(mInstrumentId);
        if (status == 2 || mParamXML.empty() || descriptors == nullptr)
        {
            CLOG("init", 4, "[initialize] parameter XML cannot be read: ", mParamXML);
            return Steinberg::kResultFalse;
        }
        mResourcesVersion = descriptors->GetGeneratedVersion();
    }
    // A fresh instance starts on the default preset when one is installed.
    InitDefaultPreset("");

    step("slot 0 parameters");
    RegisterSlotParameters(0, mInstrumentId);
    if (const auto& create = GetControllerServiceFactories().mParamMappingMgr)
        SetParamMappingManager(create(*this));
    if (!InitMappingSlot())
        return Steinberg::kResultFalse;

    step("units and program lists");
    AddUnitsAndProgramLists();

    step("parameter actions");
    if (!mParamActionsXML.empty())
    {
        try
        {
            CreateAndAddAllParamActions(0, mParamActionsXML);
        }
        catch (const std::exception&)
        {
            // Logged with the file's name; the instrument works without its rules.
        }
    }

    step("processing");
    // Without its engine the plug-in still loads, answers the host and stays silent.
    if (!InitProcessing())
        CLOG("init", 4, "[initialize] engine hosting not available: the engine is not run");

    step("state or defaults");
    ApplyStartupState();
    step("preference parameters");
    {
        // Values may go straight to the first engine: the audio thread stays off slot 0 meanwhile.
        const bool lock = mPlugInsManager && mPlugInsManager->GetSlotCount() > 0 && !mPlugInsManager->OwnsMainLock(0);
        if (lock)
            mPlugInsManager->AcquireMainLock(0);
        ApplyPreferenceParams(0);
        if (lock)
            mPlugInsManager->ReleaseMainLock(0);
    }
    // The host parameters of slot 0 are built: each has a slot for its processed values (the
    // parameters added since the release follow the MIDI helpers).
    const ParameterDescriptors* descriptors = GetInstrumentDescriptors();
    if (descriptors != nullptr && mFirstMidiHelperId != kNoParamId)
        mProcessedHostValues.Resize(descriptors->GetVstParamCount(), mFirstMidiHelperId,
                                    size_t(mFirstMidiHelperId) + kMidiHelperCount);
    else
        mProcessedHostValues.Resize(0);
    step("reserved parameter listening");
    ListenToReservedParams();
    if (const ParameterDescriptors* descriptors = GetInstrumentDescriptors())
        if (const auto panic = descriptors->FindParamIndexByName("Panic"))
            mPanicParamIndex = int32_t(*panic);

    step("host family");
    mHostCode = DetectHostApplication();
    mPluginHostType = HostFamilyFromCode(mHostCode);

    step("midi configurations");
    LoadMidiConfigurations();
    step("soft connect");
    if (mOutputHWManager)
        mOutputHWManager->SendSoftConnect(true);
    else
        CLOG("init", 4, "[initialize] hardware soft connect not available: skipped");
    if (mPresetManager)
        mPresetManager->SelectHardwareFilterDisplay(0.0f);

    mInitialised = true;
    mTerminating = false;
    if (mPresetManager)
        mPresetManager->NotifyControllerInitialized();
    step("macros");
    ApplyStartupMappings();
    step("part activity");
    if (mPresetManager)
        for (uint32_t part = 1; part < kControllerSlotCount; ++part)
            SetSlotActive(part, mSlotBanks[0][part].mInstrumentId);
    step("usage record");
    SendUsageRecord();
    step("engine data switches");
    ApplyEngineDataSwitches();
    step("accessibility");
    InitAccessibilityState();
    OnInitialized();
    step("install check");
    if (mPresetManager)
        SendInstallCheckStatistics(*mPresetManager);
    // What initialisation built (the engine library and its objects among them) goes at exit
    // only after this instance knows it.
    Steinberg::WatchModuleTeardown();
    CLOG("init", 0, "Out : BaseController:", __LINE__, " [initialize] ");
    return Steinberg::kResultOk;
}

Steinberg::tresult BaseController::terminate()
{
    // Hosts built on the plug provider terminate twice.
    if (mTerminated)
        return Steinberg::kResultOk;
    mTerminated = true;
    // A host exiting with the instance alive: the module's objects this would release are gone,
    // and the process ends.
    if (Steinberg::ModuleTeardownBegun())
    {
        mInitialised = false;
        return Steinberg::kResultOk;
    }
    const MessageLoopScope hold(mMessageLoop.get());
    CLOG("exit", 0, "In : BaseController:", __LINE__, " [terminate] ");
    mTerminating = true;
    // The parameters and engines go: no state is applied any more.
    mAppliedState.reset();
    Steinberg::tresult result = Steinberg::kResultOk;
    try
    {
        if (mOutputHWManager)
            mOutputHWManager->NotifyPluginStops();
        // Loads stop and the current preset's use ends now; the manager itself stays until the
        // editor and the rules, which may still reach it, are gone.
        if (mPresetManager)
        {
            mPresetManager->AbortLoads();
            mPresetManager->RecordPresetUsage();
        }
        for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
            if (mSlotBanks[0][slot].mInstrumentId != 0)
                ClearSlotInternalParams(mSlotBanks[0][slot].mInstrumentId, slot);
        // The mixer stops its threads before the engines it drives go away.
        mPlugInsMixer.reset();
        mProcessDataManager.reset();
        mPlugInsManager.reset();
        ReleaseOutputManagers();
        mDeferredPopups.clear();
        // The editor's widgets and the parts' GUIs hold the rules and parameters released below.
        ReleaseEditorForTerminate();
        // The voice limiters let go of their instruments' parameters before the rules go.
        for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
            if (PolyLimiter* limiter = GetPolyLimiter(slot))
            {
                try
                {
                    limiter->SetInstrument(0, false);
                }
                catch (const std::exception& error)
                {
                    CLOG("internal", 4, "could not terminate with exception : ", error.what());
                }
            }
        for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
        {
            mSlotRules[slot].Clear();
            mStandbySlotRules[slot].Clear();
        }
        LinkSlotRules();
        mListeners.clear();
        SetParamMappingManager(nullptr);
        StopListeningToReservedParams();
        // The settings file keeps the values the user left, for the next instance.
        for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
            SaveSlotParamsToPreferences(slot);
        ShutDownPresetManager();
        ReleaseParameters();
        mContentLoader.reset();
        {
            std::lock_guard<std::mutex> lock(mMessageMutex);
            mMessages.clear();
            mPostedTasks.clear();
            mDelayedTasks.clear();
        }
        mUndoSystem.Clear();
        CLOG("exit", 0, "Out : BaseController:", __LINE__, " [terminate] ");
        mNKSHostNotifier.SetHostInterface({});
    }
    catch (const std::exception& error)
    {
        CLOG("internal", 4, "could not terminate with exception : ", error.what());
        result = Steinberg::kResultFalse;
    }
    catch (...)
    {
        CLOG("internal", 4, "could not terminate");
        result = Steinberg::kResultFalse;
    }
    if (result != Steinberg::kResultOk)
    {
        // Whatever stopped the shut-down, the host's parameter objects go.
        StopListeningToReservedParams();
        ReleaseParameters();
    }
    SingleComponentEffect::terminate();
    WithdrawHostRunLoop();
    // Its timers stop with it; their queued ticks then do nothing.
    mMessageListener.reset();
    mStateRecord.reset();
    mDefaultPreset = JuceCorvaneLib::PresetData();
    mInitialised = false;
    ShutdownGuiToolkit(this);
    return result;
}

bool BaseController::RefusesHostCalls() const
{
    return mModuleExited.load(std::memory_order_relaxed) || Steinberg::ModuleTeardownBegun();
}

void BaseController::EndForModuleExit()
{
    if (mModuleExited.load())
        return;
    // What terminate stops (the engines' mixer and its workers, the preset loads, the browser's
    // population, the editor) ends now, while the module's loop still runs; the host's later calls
    // are refused, and its release, if it comes before the unload, destroys a terminated instance.
    if (mInitialised)
        terminate();
    // The console's server thread and the performance record's thread end with the module too.
    mRemoteController.reset();
    if (mPerformanceManager)
        mPerformanceManager->StopDraining();
    mModuleExited.store(true);
    StopMessageLoopCycles();
}

void BaseController::AddUnitsAndProgramLists()
{
    using namespace Steinberg::Vst;
    addUnit(new Unit(u"Root", kRootUnitId, kNoParentUnitId, kNoProgramListId));
    const auto programChange = GetReservedHostParamId(ReservedHost::kProgramChange, 0);
    for (int32_t channel = 1; programChange && channel <= 16; ++channel)
    {
        const std::u16string unitName = StringConvert::toUtf16("Program Ch" + std::to_string(channel));
        addUnit(new Unit(unitName.c_str(), channel, kRootUnitId, channel - 1));
        if (Parameter* parameter = getParameterObject(*programChange + uint32_t(channel) - 1))
            parameter->setUnitID(channel);
        const std::u16string listName = StringConvert::toUtf16("ProgramList Ch" + std::to_string(channel));
        auto* list = new ProgramList(listName.c_str(), channel - 1, channel);
        for (int k = 1; k <= 128; ++k)
            list->addProgram(StringConvert::toUtf16("ProgramChange " + std::to_string(k)).c_str());
        addProgramList(list);
    }
    // Group units keep their ids whether or not the instrument has program changes.
    AddParameterGroupUnits(int32_t(kMidiChannelCount) + 1);
}

Steinberg::tresult BaseController::getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                                Steinberg::int32 busIndex, Steinberg::int32 channel,
                                                Steinberg::Vst::UnitID& unitId)
{
    if (type == Steinberg::Vst::kEvent && dir == Steinberg::Vst::kInput && busIndex == 0 && channel >= 0 &&
        channel < 16)
    {
        unitId = channel + 1;
        return Steinberg::kResultOk;
    }
    return Steinberg::kResultFalse;
}

void BaseController::PostTask(std::function<void()> inTask)
{
    {
        std::lock_guard<std::mutex> lock(mMessageMutex);
        mMessages.push_back(PostedMessage{-1, 0, kNoParamId, ParamValue(0.0f)});
        mPostedTasks.push_back(std::move(inTask));
    }
    if (mMessageLoop)
        mMessageLoop->Wake();
}

void BaseController::PostDelayedTask(std::chrono::milliseconds inDelay, std::function<void()> inTask)
{
    {
        std::lock_guard<std::mutex> lock(mMessageMutex);
        mDelayedTasks.emplace_back(MessageLoop::Now() + inDelay, std::move(inTask));
    }
    // The loop sets its timer for the new task in the cycle this asks for.
    if (mMessageLoop)
        mMessageLoop->Wake();
}

void BaseController::PostMessageToMessageQueue(int32_t inKind, int32_t inChange, uint32_t inTarget,
                                               const ParamValue& inValue, bool inWake)
{
    {
        std::lock_guard<std::mutex> lock(mMessageMutex);
        mMessages.push_back(PostedMessage{inKind, inChange, inTarget, inValue});
    }
    if (mMessageLoop && inWake)
        mMessageLoop->Wake();
}

size_t BaseController::DispatchMessages()
{
    if (!IsMessageThread())
        return 0;
    size_t handled = 0;
    for (AudioPost post{}; mAudioPosts.Pop(post); ++handled)
        ForceParamValue(post.mSourceKind, post.mParamId, ParamValue(post.mValue));
    for (;;)
    {
        PostedMessage message{-1, 0, kNoParamId, ParamValue(0.0f)};
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(mMessageMutex);
            if (mMessages.empty())
                break;
            message = std::move(mMessages.front());
            mMessages.pop_front();
            if (message.mKind == -1 && !mPostedTasks.empty())
            {
                task = std::move(mPostedTasks.front());
                mPostedTasks.pop_front();
            }
        }
        if (task)
            task();
        else
            HandleMessage(message);
        ++handled;
    }
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mMessageMutex);
        const auto now = MessageLoop::Now();
        for (auto it = mDelayedTasks.begin(); it != mDelayedTasks.end();)
            if (it->first <= now)
            {
                due.push_back(std::move(it->second));
                it = mDelayedTasks.erase(it);
            }
            else
                ++it;
    }
    // Timers are not messages: what falls due here is left out of the count, so that callers can
    // tell whether anything was posted.
    for (auto& task : due)
        task();
    return handled;
}

void BaseController::HandleMessage(PostedMessage& ioMessage)
{
    // Messages belong to the listener: without one (before initialize, after terminate) they go
    // unhandled, as the parameters and managers they would reach are gone.
    if (!mMessageListener)
    {
        CLOG("message", 2, "[HandleMessage] no message listener: message of kind ", ioMessage.mKind, " dropped");
        return;
    }
    // The message loop is the host's: a failed message is logged and the next ones still run.
    try
    {
        switch (ioMessage.mKind)
        {
        case kForceParam: ApplyParamValue(ioMessage.mValue, ioMessage.mTarget, ioMessage.mParamValue); break;
        case kSetParam: SetParamValue(ioMessage.mValue, ioMessage.mTarget, ioMessage.mParamValue); break;
        case kApplyState: ApplyRestoredState(); break;
        case kSlotPresetApplied: OnSlotPresetApplied(int32_t(ioMessage.mTarget), ioMessage.mValue); break;
        case kSampleRateUnsupported: NotifySamplerateUnsupported(); break;
        case kRestartComponent:
            if (Steinberg::IPtr<Steinberg::Vst::IComponentHandler> handler = componentHandler)
            {
                // Hosts hold their own lock while they call the plug-in from their thread: the
                // loop is not held across this call into the host.
                const MessageLoopReleaseScope released(mMessageLoop.get());
                handler->restartComponent(ioMessage.mValue);
            }
            break;
        case kLoadMonoStereoDefault:
            if (ioMessage.mParamValue.IsFloat())
                LoadMonoStereoDefaultPreset(ioMessage.mParamValue.GetFloat());
            break;
        default: break;
        }
    }
    catch (const std::exception& error)
    {
        CLOG("message", 4, "message of kind ", ioMessage.mKind, " failed: ", error.what());
    }
}

} // namespace Corvane::VodizivUdo
