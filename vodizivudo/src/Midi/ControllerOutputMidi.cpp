/*
 * Joins an OutputMidiManager to a BaseController through a host object that passes calls both
 * ways. The manager's requests for values, tasks and listening go to the controller, and the
 * parameter changes the controller reports come back to the manager. Both live in one object,
 * whose base order and back pointer decide when changes may reach the manager.
 * InstallOutputMidiManager registers the function that builds this object for a controller.
 */
#include "vodizivudo/src/Midi/ControllerOutputMidi.h"

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

namespace Corvane::VodizivUdo
{

namespace
{
// The controller as the manager needs it; it also hears the parameters for the manager.
class ControllerHost : public IOutputMidiHost, public IControllerParamListener
{
public:
    explicit ControllerHost(BaseController& ioController) : mController(ioController) {}

    void ListenTo(uint32_t inParamId) override { mController.AddParamListener(inParamId, this); }
    void StopListeningTo(uint32_t inParamId) override { mController.RemoveParamListener(inParamId, this); }
    ParamValue GetCurrentValue(uint32_t inParamId) const override { return mController.GetParamCurrentValue(inParamId); }
    // The count is the number of item names, so an unknown parameter and one without an item list
    // both give 0.
    int32_t GetDiscreteValueCount(uint32_t inParamId) const override
    {
        const BaseParameter* param = mController.FindParameter(inParamId);
        const std::vector<std::string>* items = param != nullptr ? param->GetItemNames() : nullptr;
        return items != nullptr ? int32_t(items->size()) : 0;
    }
    uint32_t ResolveParamName(const std::string& inName) const override
    {
        const uint32_t id = mController.GetFunParamNameToId(0)(inName);
        // The controller and the manager mark an unknown name with different constants, so the
        // result is translated here.
        return id == kNoParamId ? kUnknownParamName : id;
    }
    bool IsApplyingHostChange() const override { return mController.IsApplyingHostChange(); }
    void Schedule(std::chrono::milliseconds inDelay, std::function<void()> inTask) override
    {
        mController.PostDelayedTask(inDelay, std::move(inTask));
    }
    bool IsMessageThread() const override { return mController.IsMessageThread(); }
    void OnPortStateChanged(uint32_t inState) override { mController.SetMidiControllerLockState(inState); }
    void OnControllerChanged(const std::string& inName) override { mController.SetCurrentMidiControllerName(inName); }
    void OnControllerLeaving(const std::string&) override
    {
        // A controller may have no hardware manager, in which case leaving needs no notice.
        if (IOutputHWManager* hardware = mController.GetOutputHWManager())
            hardware->NotifyPluginStops();
    }
    void OnPortOpenFailed(const std::string& inPortName) override { mController.NoticeMidiPortFailure(inPortName); }
    std::string GetSavedControllerName() const override
    {
        const auto& settings = mController.GetSettings();
        const auto found = settings.find("MidiController");
        return found == settings.end() ? std::string() : found->second;
    }

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSourceKind) override
    {
        // The pointer is null while the manager is being built or destroyed, and changes arriving
        // then are dropped.
        if (mManager != nullptr)
            mManager->OnParamChanged(inParamId, inValue, inSourceKind);
    }

    OutputMidiManager* mManager = nullptr;

private:
    BaseController& mController;
};

// Holding the host in a base class matters: bases are built before members, so a plain member
// would not exist yet when OutputMidiManager's constructor receives its address.
struct HostHolder
{
    explicit HostHolder(BaseController& ioController) : mHostImpl(ioController) {}
    ControllerHost mHostImpl;
};

// The host is built before the manager and goes after it (the manager stops listening through it).
class ControllerOutputMidiManager : private HostHolder, public OutputMidiManager
{
public:
    ControllerOutputMidiManager(BaseController& ioController, std::unique_ptr<IMidiOutputPortFactory> inFactory)
        : HostHolder(ioController), OutputMidiManager(&mHostImpl, std::move(inFactory), 1)
    {
        // Set in the body, once the OutputMidiManager base is fully constructed and can take
        // parameter changes.
        mHostImpl.mManager = this;
    }
    // This body runs before the base destructor, so a change reported while the manager stops
    // listening no longer reaches it.
    ~ControllerOutputMidiManager() override { mHostImpl.mManager = nullptr; }
};
} // namespace

std::unique_ptr<OutputMidiManager> MakeControllerOutputMidiManager(BaseController& ioController,
                                                                   std::unique_ptr<IMidiOutputPortFactory> inFactory)
{
    return std::make_unique<ControllerOutputMidiManager>(ioController, std::move(inFactory));
}

// The maker is copied into the stored function and called once for each manager, so managers do
// not share a factory unless the maker hands over a common one. An empty maker gives a null
// factory.
void InstallOutputMidiManager(std::function<std::unique_ptr<IMidiOutputPortFactory>()> inPortFactoryMaker)
{
    GetControllerServiceFactories().mOutputMidiManager =
        [inPortFactoryMaker](BaseController& ioController) -> std::unique_ptr<IOutputMidiManager> {
        return MakeControllerOutputMidiManager(ioController, inPortFactoryMaker ? inPortFactoryMaker() : nullptr);
    };
}

} // namespace Corvane::VodizivUdo
