#pragma once
// The output ports of the maker's MIDI-output library, loaded by name at run time where it is
// installed. Beside plain MIDI output it lets one plug-in instance hold a hardware controller's
// port that several hosts share, tells the hardware when an instance lets it go (soft
// disconnect), and says whether the hardware may be addressed now.
// Threads: the factory on the message thread; a port's sends from the thread that holds the
// output manager's port lock, its lock operations on the message thread. The library may report
// a port's state on a thread of its own.

#include "basictools/DynamicLibrary.h"
#include "vodizivudo/src/VST3/ControllerServices.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class HubMidiSendPortFactory : public IMidiOutputPortFactory
{
public:
    static constexpr const char* kLibraryBaseName = "libhubmidisend";
    // The state the library reports for an open port (0 or 1); may be empty.
    using PortStateCallback = std::function<void(int32_t)>;
    // The MIDI output devices present, whose indexes the library's ports are opened with.
    using DeviceLister = std::function<std::vector<std::string>()>;

    // The library of the maker's shared folder. std::runtime_error "Cannot locate the HubMidiSend
    // shared lib" when it cannot be opened, "Could not locate the function <name>\n" for the
    // first of its entry points it lacks.
    explicit HubMidiSendPortFactory(PortStateCallback inPortState, DeviceLister inDevices = {});
    // The same with the library at that path.
    HubMidiSendPortFactory(const std::string& inLibraryPath, PortStateCallback inPortState, DeviceLister inDevices = {});
    ~HubMidiSendPortFactory() override;

    std::string GetOpenFailureMessage(const std::string& inPortName) const override;
    std::vector<std::string> GetDeviceNames() const override { return mDevices ? mDevices() : std::vector<std::string>(); }
    // Null (logged) when the library refuses the index.
    std::unique_ptr<IMidiOutputPort> CreatePort(int32_t inDeviceIndex) override;
    // Ports are opened by index only.
    std::unique_ptr<IMidiOutputPort> CreatePortByName(const std::string& /*inIdentifier*/) override { return nullptr; }

    // The library's entry points, in the order they are bound.
    struct Functions
    {
        int (*openPort)(int, void (*)(void*, bool), void*) = nullptr;
        bool (*isPortOpened)(int) = nullptr;
        bool (*closePort)(int, int) = nullptr;
        bool (*sendDataNowToPort)(int, int, const unsigned char*, int) = nullptr;
        bool (*sendSoftDisconnect)(int, int) = nullptr;
        bool (*canSpeak)(int, int) = nullptr;
        int (*getLockState)(int, int) = nullptr;
        bool (*lockPort)(int, int) = nullptr;
        bool (*unlockPort)(int, int) = nullptr;
    };
    const Functions& GetFunctions() const { return mFunctions; }
    // The library's report of a port's state, with the port as user data.
    static void OnPortState(void* inUserData, bool inState);

private:
    void Load(const std::string& inLibraryPath);

    PortStateCallback mPortState;
    DeviceLister mDevices;
    Functions mFunctions;
    DynamicLibrary mLibrary;
};

// The library's ports where it is installed, else the fallback's (logged).
std::unique_ptr<IMidiOutputPortFactory> MakeHubMidiSendPortFactoryOr(
    const std::function<std::unique_ptr<IMidiOutputPortFactory>()>& inFallback);

} // namespace Corvane::VodizivUdo
