// The system's MIDI outputs through the toolkit: on a machine with an ALSA sequencer a virtual
// input port appears among the output devices, and what the output port writes to it arrives
// byte for byte.

#include "vodizivudo/src/Midi/ActionSenders.h"
#include "vodizivudo/src/Midi/JuceMidiOutputPorts.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <thread>

using namespace Corvane::VodizivUdo;

namespace
{
struct Receiver : juce::MidiInputCallback
{
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& inMessage) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The bytes are copied out here because the message is only lent for the length of the
        // call.
        mReceived.emplace_back(inMessage.getRawData(), inMessage.getRawData() + inMessage.getRawDataSize());
    }
    // The toolkit delivers on a thread of its own while the test polls, so the list is handed out
    // as a copy taken under the lock, which later arrivals cannot change.
    std::vector<std::vector<uint8_t>> Received()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReceived;
    }
    std::mutex mMutex;
    std::vector<std::vector<uint8_t>> mReceived;
};
} // namespace

TEST(JuceMidiPorts, AVirtualPortReceivesWhatThePortWrites)
{
    // Reading and writing are both needed, and without them the test is skipped, not failed.
    if (::access("/dev/snd/seq", R_OK | W_OK) != 0)
        GTEST_SKIP() << "this machine has no ALSA sequencer (/dev/snd/seq): no MIDI port to read back";
    // Declared before the input that keeps a pointer to it, so it is destroyed after that input.
    Receiver receiver;
    std::unique_ptr<juce::MidiInput> input = juce::MidiInput::createNewDevice("Lumo Output Test", &receiver);
    ASSERT_NE(input, nullptr);
    input->start();

    std::unique_ptr<IMidiOutputPortFactory> factory = MakeJuceMidiOutputPortFactory();
    const std::vector<std::string> devices = factory->GetDeviceNames();
    const auto found = std::find(devices.begin(), devices.end(), "Lumo Output Test");
    ASSERT_NE(found, devices.end());
    // A position in GetDeviceNames is the index CreatePort takes, so the distance from the start
    // of the list picks the virtual port.
    std::unique_ptr<IMidiOutputPort> port = factory->CreatePort(int32_t(found - devices.begin()));
    ASSERT_NE(port, nullptr);

    const std::vector<uint8_t> note = {0x90, 0x3C, 0x7F};
    EXPECT_TRUE(SendMidiMessageToPort(*port, note));
    EXPECT_TRUE(SendSysex(*port, {0x7F, 0x42, 0x02, 0x21, 0x00, 14, 127}));
    // Delivery is asynchronous. The loop ends at the second message or after ten seconds, and the
    // size check below then fails if fewer than two came.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (receiver.Received().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    const std::vector<std::vector<uint8_t>> received = receiver.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], note);
    // SendSysex was given seven body bytes; F0, three identifier bytes and F7 around them make the
    // twelve expected here.
    std::vector<uint8_t> sysex = {0xF0, kSysexManufacturerId[0], kSysexManufacturerId[1], kSysexManufacturerId[2],
                                  0x7F, 0x42, 0x02, 0x21, 0x00, 14, 127, 0xF7};
    EXPECT_EQ(received[1], sysex);
    input->stop();
}

TEST(JuceMidiPorts, ABadIndexOpensNoPort)
{
    std::unique_ptr<IMidiOutputPortFactory> factory = MakeJuceMidiOutputPortFactory();
    // One index below the list and one far beyond what a machine would list: both must answer with
    // null, without an exception.
    EXPECT_EQ(factory->CreatePort(-1), nullptr);
    EXPECT_EQ(factory->CreatePort(100000), nullptr);
    EXPECT_EQ(factory->GetOpenFailureMessage("Keys"), "Couldn't open port Keys.");
}
