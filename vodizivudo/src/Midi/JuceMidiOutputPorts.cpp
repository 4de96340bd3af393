/*
 * Lists the toolkit's MIDI outputs and opens them behind the plug-in's port interfaces. The
 * factory asks for the device list afresh at each call, and both ways of opening end in one
 * helper, which turns any refusal into a logged error and a null result. A port owns its device,
 * so the device closes when the port is destroyed. There is no lock here.
 */
#include "vodizivudo/src/Midi/JuceMidiOutputPorts.h"

#include "basictools/Log.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <unistd.h>

#include <stdexcept>

namespace Corvane::VodizivUdo
{

namespace
{
// The toolkit's MIDI outputs are ALSA sequencer ports. Without the sequencer's device there are
// none, and asking the toolkit would only load ALSA's configuration into the process (a global
// cache that stays behind when the plug-in is unloaded) to find that out.
bool HasSequencer()
{
    // F_OK asks only whether the node exists, not whether this process may use it, so opening a
    // device can still fail after this says yes.
    return ::access("/dev/snd/seq", F_OK) == 0;
}

class JuceMidiOutputPort : public IMidiOutputPort
{
public:
    explicit JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> inDevice) : mDevice(std::move(inDevice)) {}

    // Plain MIDI output has no locking of its own: these answer whether a device is open.
    bool LockPort() override { return mDevice != nullptr; }
    bool UnlockPort() override { return mDevice != nullptr; }
    bool SendSoftDisconnect() override { return mDevice != nullptr; }
    int32_t GetLockState() const override { return mDevice != nullptr ? 1 : 0; }
    bool CanSpeak() const override { return false; }
    bool SendMessageNow(const uint8_t* inBytes, size_t inSize) override
    {
        if (mDevice == nullptr || inSize == 0)
            return false;
        // The message copies the bytes, so the caller's buffer need not outlive the call. The
        // toolkit reports no result for the send: true means handed over, not received.
        mDevice->sendMessageNow(juce::MidiMessage(inBytes, int(inSize), 0.0));
        return true;
    }
    bool SendBlockOfMessagesNow(const std::vector<std::vector<uint8_t>>& inMessages) override
    {
        if (mDevice == nullptr)
            return false;
        juce::MidiBuffer buffer;
        int position = 0;
        // Rising positions state the order given. An empty message is skipped and takes no
        // position: for {A, empty, B}, A gets 0 and B gets 1.
        for (const std::vector<uint8_t>& message : inMessages)
            if (!message.empty())
                buffer.addEvent(message.data(), int(message.size()), position++);
        mDevice->sendBlockOfMessagesNow(buffer);
        return true;
    }

private:
    std::unique_ptr<juce::MidiOutput> mDevice;
};

class JuceMidiOutputPortFactory : public IMidiOutputPortFactory
{
public:
    std::string GetOpenFailureMessage(const std::string& inPortName) const override
    {
        return "Couldn't open port " + inPortName + ".";
    }
    std::vector<std::string> GetDeviceNames() const override
    {
        std::vector<std::string> names;
        if (!HasSequencer())
            return names;
        for (const juce::MidiDeviceInfo& device : juce::MidiOutput::getAvailableDevices())
            names.push_back(device.name.toStdString());
        return names;
    }
    std::unique_ptr<IMidiOutputPort> CreatePort(int32_t inDeviceIndex) override
    {
        if (!HasSequencer())
            return Open(juce::String());
        const auto devices = juce::MidiOutput::getAvailableDevices();
        // The index is checked against the list as it is now, which may have changed since the
        // caller read the names. A bad index becomes an empty identifier, so it is logged like any
        // other refusal.
        if (inDeviceIndex < 0 || inDeviceIndex >= devices.size())
            return Open(juce::String());
        return Open(devices[inDeviceIndex].identifier);
    }
    std::unique_ptr<IMidiOutputPort> CreatePortByName(const std::string& inIdentifier) override
    {
        return Open(juce::String(inIdentifier));
    }

private:
    static std::unique_ptr<IMidiOutputPort> Open(const juce::String& inIdentifier)
    {
        // A missing device is thrown to the catch below, so it shares one log line and one null
        // result with exceptions from the toolkit.
        try
        {
            std::unique_ptr<juce::MidiOutput> device =
                inIdentifier.isEmpty() || !HasSequencer() ? nullptr : juce::MidiOutput::openDevice(inIdentifier);
            if (device == nullptr)
                throw std::runtime_error("Couldn't open port");
            return std::make_unique<JuceMidiOutputPort>(std::move(device));
        }
        catch (const std::exception& error)
        {
            CLOG_ERROR("midi", error.what());
            return nullptr;
        }
    }
};
} // namespace

std::unique_ptr<IMidiOutputPortFactory> MakeJuceMidiOutputPortFactory()
{
    return std::make_unique<JuceMidiOutputPortFactory>();
}

} // namespace Corvane::VodizivUdo
