// The output manager's selection half: reading the controller descriptions, finding which
// described controllers are connected, making one current and opening its output port, and
// noticing when that port goes away.

#include "vodizivudo/src/Midi/OutputMidiManager.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "vodizivudo/src/Midi/ControllerDescriptionNames.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr auto kPortCheckPeriod = std::chrono::milliseconds(1000);

// The test goes one way: the device name must contain the described name. With inSubstr, "Pad"
// matches a device "Pad MIDI 1", but "Pad MIDI 1" does not match a device "Pad". An empty inName
// with inSubstr matches every device.
bool NameMatches(const std::string& inDevice, const std::string& inName, bool inSubstr)
{
    return inDevice == inName || (inSubstr && inDevice.find(inName) != std::string::npos);
}
} // namespace

bool OutputMidiManager::LoadMIDIControllersFile(const std::string& inPath)
{
    try
    {
        // The document and its buffer stay in scope until the descriptions are read, because root
        // is a node of that document.
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const xml_tools::Node* root = xml_tools::LoadRootNode(inPath, document, buffer, false);
        return LoadMIDIControllers(root, inPath);
    }
    catch (const CException& error)
    {
        CLOG_ERROR("midi", "[LoadMIDIControllersFile] ", error.what());
        // The null root makes LoadMIDIControllers drop the old descriptions and close the port, so
        // a file that failed to load does not leave the former controller in use when the error
        // goes on to the caller.
        LoadMIDIControllers(nullptr, inPath);
        throw;
    }
}

// Closes the port and forgets the current controller before it reads, so a failed read ends with
// no controller selected. The result tells only whether the descriptions were read; whether a port
// opened afterwards is not passed on.
bool OutputMidiManager::LoadMIDIControllers(const xml_tools::Node* inRoot, const std::string& inPath)
{
    mDescriptions.clear();
    ReplacePort(nullptr);
    mCurrentControllerName.clear();
    ControllerFileReading reading;
    reading.mMainPath = inPath;
    if (mHost != nullptr)
    {
        reading.mResolver = [this](const std::string& inName) { return mHost->ResolveParamName(inName); };
        reading.mDiscreteCount = [this](uint32_t inId) { return mHost->GetDiscreteValueCount(inId); };
    }
    else
        reading.mResolver = [](const std::string&) { return kUnknownParamName; };
    std::string defaultName;
    if (!ReadControllerDescriptions(inRoot, reading, mDescriptions, mStandaloneConfig, defaultName))
        return false;
    // A name saved by the host outranks the default from the file; an empty saved name leaves the
    // default in place.
    std::string name = defaultName;
    if (mHost != nullptr)
        if (std::string saved = mHost->GetSavedControllerName(); !saved.empty())
            name = std::move(saved);
    SelectControllerByName(name);
    return true;
}

// The handler swallows the error, so inDone runs after a failed read too and must not be taken as
// a sign of success.
void OutputMidiManager::LoadControllersFile(const std::string& inPath, std::function<void()> inDone)
{
    try
    {
        LoadMIDIControllersFile(inPath);
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("midi", "[LoadControllersFile] controller descriptions not read: ", error.what());
    }
    if (inDone)
        inDone();
}

std::vector<std::string> OutputMidiManager::ReadControllerFiles(const std::string& inPath, bool inTopFile)
{
    return ParseControllerNames(inPath, inTopFile);
}

// Adds a description's name once for each matching pair of output name and device, so the list can
// hold duplicates: one substr description with the output name "Pad" and the devices "Pad 1" and
// "Pad 2" gives its name twice.
std::vector<std::string> OutputMidiManager::FindDevices()
{
    std::vector<std::string> found;
    const std::vector<std::string> devices = mPortFactory ? mPortFactory->GetDeviceNames() : std::vector<std::string>();
    for (const std::string& device : devices)
        CLOG("midi", 2, "Device found : ", device);
    for (const ControllerDescription& description : mDescriptions)
        for (const std::string& output : description.outputNames)
            for (const std::string& device : devices)
                if (NameMatches(device, output, description.substr))
                    found.push_back(description.name);
    return found;
}

// True means that the output port is open. False can still leave the controller current, for
// example when its device is not connected and SetCurrentController returns 2. Off the host's
// message thread nothing is changed.
bool OutputMidiManager::SelectControllerByName(const std::string& inName)
{
    if (mHost != nullptr && !mHost->IsMessageThread())
        return false;
    const std::vector<std::string> devices = mPortFactory ? mPortFactory->GetDeviceNames() : std::vector<std::string>();
    return SetCurrentController(FindController(inName), devices, std::string(), std::string()) == 1;
}

// Leaves the old controller while its port is still open, then takes over the new description and
// looks for its device. Returns 1 when the port is open, 0 when opening it failed, and 2 when no
// opening was tried, because the description wants no output or no device matched.
int32_t OutputMidiManager::SetCurrentController(const ControllerDescription& inDescription,
                                                const std::vector<std::string>& inDevices, std::string inInputName,
                                                std::string inOutputName)
{
    CLOG("midi", 2, "OutputMidiManager::SetCurrentController ", inDescription.name);
    // The description may live in the list: keep a copy while the current one changes.
    const ControllerDescription description = inDescription;
    // Selecting the current controller again without port names keeps the ports in use, provided
    // the output device is still listed. Otherwise the search below could move to another device
    // that matches as well.
    if (mPort != nullptr && description.name == mCurrentControllerName && inInputName.empty() && inOutputName.empty() &&
        std::find(inDevices.begin(), inDevices.end(), mOutputPortName) != inDevices.end())
    {
        inInputName = mInputPortName;
        inOutputName = mOutputPortName;
    }
    // The close actions must go out before ReplacePort below, and mCurrentControllerName must
    // still hold the old name for FindController to return the right description.
    SendCloseActions(FindController(mCurrentControllerName));
    if (mHost != nullptr)
        mHost->OnControllerLeaving(mCurrentControllerName);
    ProcessPendingActions();
    StopTimer();
    // Whatever ProcessPendingActions left over belongs to the controller being left, so it is
    // dropped before the new one takes its place.
    mPending.clear();
    mLastSentValues.clear();

    mCurrentControllerName = description.name;
    mForwardMode.store(description.midiForward, std::memory_order_release);
    mInputPortName.clear();
    mOutputPortName.clear();
    // Forwarding stays off from here until SetMidiOutput has a new port open.
    mForwardEnabled.store(false, std::memory_order_release);
    ReplacePort(nullptr);
    mPatchIdSetValues = description.patchIdSetValues;
    mPatchIdGlobal = description.patchIdGlobal;

    int32_t result = 2;
    if (description.openOutput && !description.outputNames.empty())
    {
        // The index is a position in inDevices and is later handed to CreatePort. It stays at -1
        // when the requested name is not in the list, which SetMidiOutput treats as no device.
        int32_t index = -1;
        if (!inOutputName.empty())
        {
            const auto found = std::find(inDevices.begin(), inDevices.end(), inOutputName);
            index = found == inDevices.end() ? -1 : int32_t(found - inDevices.begin());
        }
        else
            for (size_t d = 0; d < inDevices.size(); ++d)
            {
                const std::string& device = inDevices[d];
                CLOG("midi", 2, "OutputMidiManager::SetCurrentController Device found: ", device);
                for (size_t k = 0; k < description.outputNames.size(); ++k)
                {
                    if (!NameMatches(device, description.outputNames[k], description.substr))
                        continue;
                    // The search goes on after a match, so the last one counts: with the devices
                    // "Pad 1" and "Pad 2" and the substr name "Pad", index ends as 1.
                    inOutputName = device;
                    index = int32_t(d);
                    // Input and output names are paired by position. An output name without a
                    // partner uses the same device for input; with a partner, the device must
                    // match that name too.
                    if (k >= description.inputNames.size() ||
                        NameMatches(device, description.inputNames[k], description.substr))
                        inInputName = device;
                }
            }
        mRequestedPortName = inOutputName;
        result = SetMidiOutput(description, inInputName, inOutputName, index);
    }
    // The host hears of the change whatever the result was, and after the port names are settled,
    // so it can ask for them in this call.
    if (mHost != nullptr)
        mHost->OnControllerChanged(mCurrentControllerName);
    return result;
}

// Opens the device at inPortIndex and starts watching it. A negative index means that the device
// was not found: the names stay as they are and the result is 2.
int32_t OutputMidiManager::SetMidiOutput(const ControllerDescription& inDescription, const std::string& inInputName,
                                         const std::string& inOutputName, int32_t inPortIndex)
{
    if (inPortIndex < 0)
    {
        if (mHost != nullptr)
            mHost->OnPortStateChanged(0);
        return 2;
    }
    if (mPort != nullptr)
        mPort->UnlockPort();
    mInputPortName = inInputName;
    mOutputPortName = inOutputName;
    ReplacePort(mPortFactory ? mPortFactory->CreatePort(inPortIndex) : nullptr);
    if (mPort == nullptr)
    {
        CLOG_ERROR("midi", "OutputMidiManager::SetMidiOutput ", inOutputName, " Failed to open device");
        if (mHost != nullptr && !mOpeningOnRequest)
            mHost->OnPortOpenFailed(inOutputName);
        return 0;
    }
    CLOG("midi", 2, "OutputMidiManager::SetMidiOutput ", inOutputName, " open device");
    // The flag may still be set from a failed send on the previous port; left standing, it would
    // make the next CheckPortPresent report the new port as lost.
    mPortLost.store(false, std::memory_order_release);
    // Played notes follow to a controller that asks for them.
    mForwardEnabled.store(inDescription.midiForward != kForwardNone, std::memory_order_release);
    // The init actions need the open port, and they go out before the host is told that the port
    // is ready.
    SendInitActions(inDescription);
    if (mHost != nullptr)
        mHost->OnPortStateChanged(1);
    SchedulePortCheck();
    return 1;
}

// Opens a port by its exact name for the current controller, whose description and input port name
// are kept. A name that is not among the devices gives index -1 and so false.
bool OutputMidiManager::OpenPort(const std::string& inPortName)
{
    const std::vector<std::string> devices = mPortFactory ? mPortFactory->GetDeviceNames() : std::vector<std::string>();
    const auto found = std::find(devices.begin(), devices.end(), inPortName);
    mRequestedPortName = inPortName;
    const int32_t index = found == devices.end() ? -1 : int32_t(found - devices.begin());
    // The caller of OpenPort tells the user of a failure itself.
    mOpeningOnRequest = true;
    const bool opened = SetMidiOutput(FindController(mCurrentControllerName), mInputPortName, inPortName, index) == 1;
    mOpeningOnRequest = false;
    return opened;
}

// Each call raises the generation, so only the latest chain of checks goes on: if a port is
// reopened while check 4 is waiting, the counter becomes 5 and the callback holding 4 returns
// without doing anything.
void OutputMidiManager::SchedulePortCheck()
{
    if (mHost == nullptr)
        return;
    std::weak_ptr<bool> alive = mAlive;
    const uint64_t generation = ++mPortCheckGeneration;
    mHost->Schedule(kPortCheckPeriod, [this, alive, generation] {
        // The alive test must come first: the destructor resets mAlive, and after that the
        // callback may not touch any member through this.
        if (alive.expired() || generation != mPortCheckGeneration || mPort == nullptr)
            return;
        if (!CheckPortPresent())
            SchedulePortCheck();
    });
}

// Returns true when the port was lost, and false when it is still there or none is open.
// SchedulePortCheck therefore goes on checking after false.
bool OutputMidiManager::CheckPortPresent()
{
    if (mPort == nullptr)
        return false;
    // The sender thread sets this flag when a send fails. Taking it with exchange reports one
    // failure once and makes the look at the device list unnecessary.
    bool lost = mPortLost.exchange(false, std::memory_order_acq_rel);
    if (!lost && mPortFactory)
    {
        const std::vector<std::string> devices = mPortFactory->GetDeviceNames();
        lost = std::find(devices.begin(), devices.end(), mOutputPortName) == devices.end();
    }
    if (lost)
    {
        ReportPortLost();
        mPending.clear();
    }
    return lost;
}

// The controller and port names are kept, so the getters still name the port that went away.
void OutputMidiManager::ReportPortLost()
{
    if (mPort == nullptr)
        return;
    CLOG_ERROR("midi", "OutputMidiManager: the output port ", mOutputPortName, " of ", mCurrentControllerName,
               " went away; it is closed");
    mForwardEnabled.store(false, std::memory_order_release);
    ReplacePort(nullptr);
    StopTimer();
    if (mHost != nullptr)
        mHost->OnPortStateChanged(0);
}

// The sender thread holds mPortLock while it sends, so once the swap is done no send from there
// can still be using the old port. A null inPort just closes the current one.
void OutputMidiManager::ReplacePort(std::unique_ptr<IMidiOutputPort> inPort)
{
    std::unique_ptr<IMidiOutputPort> old;
    {
        const PortLock lock(mPortLock);
        old = std::move(mPort);
        mPort = std::move(inPort);
    }
    // Closing a device may take a while: outside the lock.
    old.reset();
}

// The first description with a matching input name wins. True means that such a description was
// found, not that its output port opened.
bool OutputMidiManager::SelectControllerForInputPort(const std::string& inPortName)
{
    const std::vector<std::string> devices = mPortFactory ? mPortFactory->GetDeviceNames() : std::vector<std::string>();
    for (const ControllerDescription& description : mDescriptions)
        for (size_t k = 0; k < description.inputNames.size(); ++k)
        {
            if (!NameMatches(inPortName, description.inputNames[k], description.substr))
                continue;
            std::string output = k < description.outputNames.size() ? description.outputNames[k] : std::string();
            // SetCurrentController looks up a given output name exactly, so a partial name is
            // first replaced by the full device name: "Pad" becomes "Pad MIDI 1". If no device
            // contains it, the input port's name is tried.
            if (description.substr)
            {
                const auto device = std::find_if(devices.begin(), devices.end(), [&output](const std::string& inDevice) {
                    return inDevice.find(output) != std::string::npos;
                });
                output = device != devices.end() ? *device : inPortName;
            }
            SetCurrentController(description, devices, inPortName, output);
            return true;
        }
    return false;
}

// Does nothing unless the port belongs to the current controller. Returning after the first match
// keeps the actions from going out twice when several input names match.
void OutputMidiManager::SendCloseActionsForInputPort(const std::string& inPortName)
{
    for (const ControllerDescription& description : mDescriptions)
    {
        if (description.name != mCurrentControllerName)
            continue;
        for (const std::string& input : description.inputNames)
            if (NameMatches(inPortName, input, description.substr))
            {
                SendCloseActions(description);
                return;
            }
    }
}

// Without a chosen port this falls back to the first name in the description, which for a substr
// description may be only part of a device name.
std::string OutputMidiManager::GetInputPortName() const
{
    if (!mInputPortName.empty())
        return mInputPortName;
    const ControllerDescription& description = FindController(mCurrentControllerName);
    return description.inputNames.empty() ? std::string() : description.inputNames.front();
}

// The fallback works as in GetInputPortName, so a non-empty result does not prove that a port is
// open.
std::string OutputMidiManager::GetOutputPortName() const
{
    if (!mOutputPortName.empty())
        return mOutputPortName;
    const ControllerDescription& description = FindController(mCurrentControllerName);
    return description.outputNames.empty() ? std::string() : description.outputNames.front();
}

} // namespace Corvane::VodizivUdo
