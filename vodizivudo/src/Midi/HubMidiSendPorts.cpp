/*
 * Loads the HubMidiSend shared library at run time and offers its functions as MIDI output ports.
 * The factory's constructor opens the library and binds the functions, and CreatePort then makes
 * ports that call through them. Ports hold a reference to the factory, so it must outlive them.
 * Port state changes travel the other way, from the library through a static function to the
 * factory's callback. MakeHubMidiSendPortFactoryOr is the entry that copes with a library that
 * cannot be loaded.
 */
#include "vodizivudo/src/Midi/HubMidiSendPorts.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <stdexcept>
#include <utility>

namespace Corvane::VodizivUdo
{

namespace
{
// One port of the library, addressed by the handle from Open together with the device index. Open
// must succeed before the other calls make sense; CreatePort hands out opened ports only.
class HubMidiSendPort : public IMidiOutputPort
{
public:
    HubMidiSendPort(const HubMidiSendPortFactory& inFactory, int32_t inPortIndex)
        : mFactory(inFactory), mPortIndex(inPortIndex)
    {
    }
    ~HubMidiSendPort() override
    {
        if (mOpened && mPortIndex >= 0)
            Functions().closePort(mHandle, mPortIndex);
    }
    // The library's answer for the index (negative: refused); the port is closed with the
    // library only once it was opened.
    void Open(void (*inPortState)(void*, bool))
    {
        // The library gets this object's address as user data and hands it back to OnPortState, so
        // the object must stay at that address while it is open.
        mHandle = Functions().openPort(mPortIndex, inPortState, this);
        if (mHandle < 0)
            throw std::runtime_error("Can't open output midi port " + std::to_string(mPortIndex));
        // Set after the check, so destroying a port whose opening failed does not call closePort.
        mOpened = true;
    }
    const HubMidiSendPortFactory& GetFactory() const { return mFactory; }

    bool LockPort() override { return Functions().lockPort(mHandle, mPortIndex); }
    bool UnlockPort() override { return Functions().unlockPort(mHandle, mPortIndex); }
    bool SendSoftDisconnect() override { return Functions().sendSoftDisconnect(mHandle, mPortIndex); }
    int32_t GetLockState() const override { return Functions().getLockState(mHandle, mPortIndex); }
    bool CanSpeak() const override { return Functions().canSpeak(mHandle, mPortIndex); }
    bool SendMessageNow(const uint8_t* inBytes, size_t inSize) override
    {
        // A negative index is answered as a failed send without calling the library.
        if (mPortIndex < 0)
            return false;
        return Functions().sendDataNowToPort(mHandle, mPortIndex, inBytes, int(inSize));
    }

private:
    const HubMidiSendPortFactory::Functions& Functions() const { return mFactory.GetFunctions(); }

    const HubMidiSendPortFactory& mFactory;
    int32_t mPortIndex;
    int32_t mHandle = -1;
    bool mOpened = false;
};

// F is deduced from the member being filled, so the cast follows that declaration. Nothing checks
// it against the library: a wrong signature there would still compile and bind.
template <class F>
void Bind(DynamicLibrary& ioLibrary, const char* inName, F& outFunction)
{
    void* address = ioLibrary.GetSymbol(inName);
    if (address == nullptr)
        throw std::runtime_error(std::string("Could not locate the function ") + inName + "\n");
    outFunction = reinterpret_cast<F>(address);
}
} // namespace

HubMidiSendPortFactory::HubMidiSendPortFactory(PortStateCallback inPortState, DeviceLister inDevices)
    : mPortState(std::move(inPortState)), mDevices(std::move(inDevices))
{
    std::string path;
    try
    {
        path = Resources::GetLibraryFilePath(kLibraryBaseName);
    }
    catch (const std::exception&)
    {
        // No folder holds it: the same failure as a file that does not open.
    }
    // After a failed search the path is still empty, and Load turns that into its own exception.
    Load(path);
}

HubMidiSendPortFactory::HubMidiSendPortFactory(const std::string& inLibraryPath, PortStateCallback inPortState,
                                               DeviceLister inDevices)
    : mPortState(std::move(inPortState)), mDevices(std::move(inDevices))
{
    Load(inLibraryPath);
}

HubMidiSendPortFactory::~HubMidiSendPortFactory() = default;

// Runs inside the constructors, so a throw means that no factory comes into being and callers
// never meet one with unbound functions.
void HubMidiSendPortFactory::Load(const std::string& inLibraryPath)
{
    // An empty path would open the program itself.
    if (inLibraryPath.empty() || !mLibrary.Open(inLibraryPath.c_str()))
        throw std::runtime_error("Cannot locate the HubMidiSend shared lib");
    CLOG("midi", 0, "HubMidiSend file loaded succesfully !\n");
    // The library closes with the factory (the member's destructor) when a function is missing.
    Bind(mLibrary, "HubMidiSender_OpenPort", mFunctions.openPort);
    Bind(mLibrary, "HubMidiSender_IsPortOpened", mFunctions.isPortOpened);
    Bind(mLibrary, "HubMidiSender_ClosePort", mFunctions.closePort);
    Bind(mLibrary, "HubMidiSender_SendDataNowToPort", mFunctions.sendDataNowToPort);
    Bind(mLibrary, "HubMidiSender_SendSoftDisconnect", mFunctions.sendSoftDisconnect);
    Bind(mLibrary, "HubMidiSender_CanSpeak", mFunctions.canSpeak);
    Bind(mLibrary, "HubMidiSender_GetLockState", mFunctions.getLockState);
    Bind(mLibrary, "HubMidiSender_LockPort", mFunctions.lockPort);
    Bind(mLibrary, "HubMidiSender_UnlockPort", mFunctions.unlockPort);
}

std::string HubMidiSendPortFactory::GetOpenFailureMessage(const std::string& inPortName) const
{
    return "To enjoy full controller integration with feedback, please disable the MIDI Port called " + inPortName +
           " in the DAW's MIDI Out preferences, then click Retry.";
}

// The failure of an opening stays in here: it is logged and the caller gets null, which it must
// test for.
std::unique_ptr<IMidiOutputPort> HubMidiSendPortFactory::CreatePort(int32_t inDeviceIndex)
{
    auto port = std::make_unique<HubMidiSendPort>(*this, inDeviceIndex);
    try
    {
        // A static member fits the library's plain function pointer; the port it concerns comes
        // back through the user data.
        port->Open(&HubMidiSendPortFactory::OnPortState);
        return port;
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("midi", error.what());
        return nullptr;
    }
}

void HubMidiSendPortFactory::OnPortState(void* inUserData, bool inState)
{
    if (inUserData == nullptr)
        return;
    // The cast must name the same class whose address Open passed; a base class here could give a
    // wrong pointer.
    const HubMidiSendPortFactory& factory = static_cast<HubMidiSendPort*>(inUserData)->GetFactory();
    // The callback is optional: the factory made by MakeHubMidiSendPortFactoryOr has an empty one.
    // The bool becomes 1 or 0.
    if (factory.mPortState)
        factory.mPortState(inState ? 1 : 0);
}

std::unique_ptr<IMidiOutputPortFactory> MakeHubMidiSendPortFactoryOr(
    const std::function<std::unique_ptr<IMidiOutputPortFactory>()>& inFallback)
{
    try
    {
        // The library opens ports by the index of the devices the fallback lists.
        HubMidiSendPortFactory::DeviceLister devices;
        // Shared ownership keeps the lambda copyable and the listing factory alive as long as the
        // lambda. Without a fallback, or when it returns null, the device lister stays empty.
        if (std::shared_ptr<IMidiOutputPortFactory> lister = inFallback ? inFallback() : nullptr)
            devices = [lister] { return lister->GetDeviceNames(); };
        return std::make_unique<HubMidiSendPortFactory>(HubMidiSendPortFactory::PortStateCallback(), std::move(devices));
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("midi", "hubmidisend.dll not found ! ", error.what());
        // Calls the fallback anew, since the factory made above served just for listing and is
        // gone by now. The result is null when there is no fallback, and an exception thrown by
        // this call reaches the caller.
        return inFallback ? inFallback() : nullptr;
    }
}

} // namespace Corvane::VodizivUdo
