// The controller's service objects (MIDI output, hardware-controller screens, remote console),
// the hooks through which the MIDI output reports the hardware controller and its port, and
// the pop-ups that wait for the editor: a port that cannot be opened, missing files.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Params/ContentLoader.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

namespace Corvane::VodizivUdo
{

namespace
{
// Reserved slot parameter that mirrors whether the plug-in holds the hardware controller's port.
constexpr uint32_t kLockHeld = 2;
// Host families that get no port-failure notice.
constexpr int32_t kNoPortNoticeFamilies[] = {7, 11};
// Remote console of this product; its message server derives its socket and service names from it.
constexpr const char* kRemoteConsoleName = "Lumo V.control";
int32_t gProductKind = 0;   // nothing in this program sets it
} // namespace

ControllerServiceFactories& GetControllerServiceFactories()
{
    static ControllerServiceFactories factories;
    return factories;
}

bool BaseController::IsProductKind9() const
{
    return gProductKind == 9;
}

void BaseController::CreateOutputMidiManager()
{
    const auto& create = GetControllerServiceFactories().mOutputMidiManager;
    if (!create)
    {
        CLOG("init", 4, "[CreateOutputMidiManager] MIDI output not available: skipped");
        return;
    }
    std::unique_ptr<IOutputMidiManager> previous = std::move(mOutputMidiManager);
    mOutputMidiManager = create(*this);
}

void BaseController::CreateOutputHWManager()
{
    const auto& create = GetControllerServiceFactories().mOutputHWManager;
    if (!create)
    {
        CLOG("init", 4, "[CreateOutputHWManager] hardware-controller manager not available: skipped");
        return;
    }
    if (mOutputHWManager)
        mUndoSystem.RemoveListener(mOutputHWManager->GetUndoListener());
    std::unique_ptr<IOutputHWManager> previous = std::move(mOutputHWManager);
    mOutputHWManager = create(*this);
    previous.reset();
    if (!mOutputHWManager)
        return;
    mOutputHWManager->RefreshParts();
    mOutputHWManager->RefreshUndoRedoLeds();
    mUndoSystem.AddListener(mOutputHWManager->GetUndoListener());
}

void BaseController::ReleaseOutputManagers()
{
    if (mOutputHWManager)
        mUndoSystem.RemoveListener(mOutputHWManager->GetUndoListener());
    mOutputHWManager.reset();
    mOutputMidiManager.reset();
}

std::unique_ptr<ContentLoader> BaseController::CreateContentLoader(uint32_t inInstrumentId, bool inMainInstrument,
                                                                   std::vector<std::string> inDescriptions)
{
    return std::make_unique<ContentLoader>(inInstrumentId, inMainInstrument, std::move(inDescriptions));
}

std::string BaseController::GetPresetsUnavailableNotice() const
{
    if (FindBrowser(mPresetManager.get()) != nullptr)
        return {};
    const std::string notice = "Presets are not available.";
    return mNoBrowserWhy.empty() ? notice : notice + " " + mNoBrowserWhy;
}

void BaseController::RefreshPresetBrowser()
{
    // The browser skips the refresh while it is busy; without one there is nothing to refresh.
    if (mPresetManager && mPresetManager->HasPresetBrowserController())
        mPresetManager->GetPresetBrowserController().UpdateSmartFilledControllers(true);
}

std::unique_ptr<IRemoteController> BaseController::CreateRemoteController()
{
    const auto& create = GetControllerServiceFactories().mRemoteController;
    if (!create)
    {
        CLOG("init", 4, "[CreateRemoteController] remote console not available");
        return nullptr;
    }
    return create(*this, kRemoteConsoleName);
}

void BaseController::OnStandaloneHostEvent(int32_t inEvent, const void* /*inPayload*/)
{
    if (inEvent != 2)
        return;
    // The new console first: it serves once the old one has let the socket go.
    std::unique_ptr<IRemoteController> previous = std::move(mRemoteController);
    mRemoteController = CreateRemoteController();
    previous.reset();
}

void BaseController::SetCurrentMidiControllerName(const std::string& inName)
{
    mSettings["MidiController"] = inName;
    // What the previous controller was browsing is closed before the new one's screens exist.
    JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser();
    if (browser != nullptr && browser->IsBrowsing())
        browser->ResetControllerBrowsing();
    if (IOutputHWManager* hardware = HardwareShowingPresets(); hardware != nullptr && hardware->BuildSysexBrowser(inName, false))
        hardware->RefreshBrowser(true);
    if (browser != nullptr)
        browser->SetMidiControllerName(inName);
}

void BaseController::SetMidiControllerLockState(uint32_t inState)
{
    // The browser shows every state the port reports; the parameter only held or not.
    if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
        browser->SetMidiFocusButtonState(int32_t(inState));
    const auto id = GetReservedSlotParamId(ReservedSlot::kMidiControllerLock, 0);
    if (!id || inState > kLockHeld)
        return;
    SetParamValueWithSource(SourceKind::kFramework, *id, ParamValue(inState == kLockHeld ? 1.0f : 0.0f));
}

void BaseController::QueueDeferredPopup(DeferredPopup inAction)
{
    mDeferredPopups.push_back(std::move(inAction));
}

void BaseController::DisplayMissingFilePopup()
{
    QueueDeferredPopup([](BaseController& ioController) {
        // The missing-file pop-up is shown by the preset browser's view, reached through the
        // preset manager's browser controller: without one there is no view to show it.
        JuceCorvaneLib::PresetBrowserController* browser = ioController.HardwareBrowser();
        if (JuceCorvaneLib::IPresetBrowserView* view = browser != nullptr ? browser->GetBrowserView() : nullptr)
            view->DisplayMissingFilePopup();
    });
}

void BaseController::RunDeferredPopups()
{
    while (!mDeferredPopups.empty())
    {
        DeferredPopup action = std::move(mDeferredPopups.front());
        mDeferredPopups.pop_front();
        try
        {
            action(*this);
        }
        catch (const std::exception& error)
        {
            CLOG("gui", 4, "exception caught when creating view :", error.what());
            return;
        }
        catch (...)
        {
            CLOG("gui", 4, "non std exception caught when creating view");
            return;
        }
    }
}

void BaseController::TryOpenMidiPort(const std::string& inPortName)
{
    if (!mOutputMidiManager || mOutputMidiManager->OpenPort(inPortName))
        return;
    NoticeMidiPortFailure(inPortName);
}

void BaseController::NoticeMidiPortFailure(const std::string& inPortName)
{
    if (!mOutputMidiManager || !mOutputMidiManager->WantsPortFailureNotice())
        return;
    for (const int32_t family : kNoPortNoticeFamilies)
        if (mPluginHostType == family)
            return;
    DeferredPopup action = [inPortName](BaseController& ioController) { ioController.ShowPortFailurePopup(inPortName); };
    if (mEditorPopups != nullptr)
        action(*this);
    else
        QueueDeferredPopup(std::move(action));
}

void BaseController::ShowPortFailurePopup(const std::string& inPortName)
{
    JuceCorvaneLib::IMessagePopup* popup = mEditorPopups != nullptr ? mEditorPopups->FindMessagePopup() : nullptr;
    if (popup == nullptr)
        return;
    popup->SetType(4);
    popup->SetTitle("Information");
    const std::string portName = mOutputMidiManager ? mOutputMidiManager->GetPortName() : inPortName;
    std::string text;
    if (mHostName == "Standalone Corvane")
        text = "Couldn't open port " + portName + ".";
    else if (IMidiOutputPortFactory* factory = mOutputMidiManager ? mOutputMidiManager->GetPortFactory() : nullptr)
        text = factory->GetOpenFailureMessage(portName);
    if (!text.empty())
        popup->SetMessage(text);
    popup->FitToMessage(text);
    popup->SetButton(1, "Cancel", [] { return true; }, true, true);
    popup->SetButton(
        0, "Retry",
        [this, inPortName] {
            PostDelayedTask(std::chrono::milliseconds(200), [this, inPortName] { TryOpenMidiPort(inPortName); });
            return true;
        },
        true, true);
    popup->Open();
}

void BaseController::ReleaseMidiController()
{
    PostDelayedTask(std::chrono::milliseconds(50), [this] {
        if (IMidiOutputPort* port = mOutputMidiManager ? mOutputMidiManager->GetCurrentOutputPort() : nullptr)
            port->UnlockPort();
    });
}

void BaseController::ReportMidiOutputPortState()
{
    IMidiOutputPort* port = mOutputMidiManager ? mOutputMidiManager->GetCurrentOutputPort() : nullptr;
    SetMidiControllerLockState(port != nullptr && port->LockPort() ? kLockHeld : 0);
}

void BaseController::SwitchMidiControllerLock(bool inOn)
{
    if (!mOutputMidiManager)
        return;
    if (!inOn)
    {
        ReleaseMidiController();
        return;
    }
    // The current controller is chosen again (its port opened anew) and its port held. The manager
    // is asked directly: the "MIDI Controller" choice stays where it is, so no other controller's
    // port is opened on the way.
    if (const std::string current = mOutputMidiManager->GetCurrentDeviceName(); !current.empty())
        mOutputMidiManager->SelectControllerByName(current);
    ReportMidiOutputPortState();
    if (mOutputHWManager)
        mOutputHWManager->SendSoftConnect(true);
}

void BaseController::TakeMidiPortWhenHardwareSpeaks()
{
    const IMidiOutputPort* port = mOutputMidiManager ? mOutputMidiManager->GetCurrentOutputPort() : nullptr;
    if (port != nullptr && port->CanSpeak())
        ReportMidiOutputPortState();
}

} // namespace Corvane::VodizivUdo
