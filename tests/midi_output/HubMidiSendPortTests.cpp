// The ports of the maker's MIDI-output library over a stand-in library the tests build: the
// library loaded and its nine entry points bound, the failures of a missing library or entry
// point, the ports' calls with their handle and index, a refused open, a block stopped at its
// first failed message, and the library's reports of a port's state.

#include "basictools/DynamicLibrary.h"
#include "tests/common/LogCapture.h"
#include "vodizivudo/src/Midi/HubMidiSendPorts.h"

#include <gtest/gtest.h>

using namespace Corvane::VodizivUdo;

namespace
{
// The stand-in's own entry points, reached as the test's second user of the loaded library.
struct Fixture
{
    Fixture()
    {
        EXPECT_TRUE(mLibrary.Open(HUB_FIXTURE_PATH)) << mLibrary.lastError;
        mTake = reinterpret_cast<const char* (*)()>(mLibrary.GetSymbol("HubMidiFixture_TakeJournal"));
        mConfigure = reinterpret_cast<void (*)(int, int)>(mLibrary.GetSymbol("HubMidiFixture_Configure"));
        mReport = reinterpret_cast<void (*)(bool, bool)>(mLibrary.GetSymbol("HubMidiFixture_ReportState"));
        mConfigure(7, -1);
        mTake();
    }
    std::string Journal() { return mTake(); }

    Corvane::DynamicLibrary mLibrary;
    const char* (*mTake)() = nullptr;
    void (*mConfigure)(int, int) = nullptr;
    void (*mReport)(bool, bool) = nullptr;
};

std::string ErrorOf(const std::string& inPath)
{
    try
    {
        HubMidiSendPortFactory factory(inPath, {});
        return "no exception";
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
}
} // namespace

TEST(HubMidiSendPorts, TheLibraryIsLoadedWithItsNineEntryPointsOrRefused)
{
    Corvane::Test::LogCapture log({"midi"}, "hub-midi-send");
    EXPECT_EQ(ErrorOf("/nonexistent/libhubmidisend.so"), "Cannot locate the HubMidiSend shared lib");
    EXPECT_EQ(ErrorOf(HUB_FIXTURE_WITHOUT_UNLOCK_PATH), "Could not locate the function HubMidiSender_UnlockPort\n");
    EXPECT_EQ(ErrorOf(HUB_FIXTURE_PATH), "no exception");
    EXPECT_TRUE(log.Contains("HubMidiSend file loaded succesfully !")) << log.All();

    HubMidiSendPortFactory factory(HUB_FIXTURE_PATH, {}, [] { return std::vector<std::string>{"Keys", "Pads"}; });
    const HubMidiSendPortFactory::Functions& f = factory.GetFunctions();
    for (const void* bound : {(void*)f.openPort, (void*)f.isPortOpened, (void*)f.closePort, (void*)f.sendDataNowToPort,
                              (void*)f.sendSoftDisconnect, (void*)f.canSpeak, (void*)f.getLockState, (void*)f.lockPort,
                              (void*)f.unlockPort})
        EXPECT_NE(bound, nullptr);
    EXPECT_EQ(factory.GetDeviceNames(), (std::vector<std::string>{"Keys", "Pads"}));
    EXPECT_EQ(factory.CreatePortByName("Keys"), nullptr);
    EXPECT_EQ(factory.GetOpenFailureMessage("Keys"),
              "To enjoy full controller integration with feedback, please disable the MIDI Port called Keys in the "
              "DAW's MIDI Out preferences, then click Retry.");
}

// Each operation of a port calls its entry point with the library's handle and the port's index
// and answers what it answers; the port closes with the library when it goes.
TEST(HubMidiSendPorts, APortCallsTheLibraryWithItsHandleAndIndex)
{
    Fixture stand;
    HubMidiSendPortFactory factory(HUB_FIXTURE_PATH, {});
    std::unique_ptr<IMidiOutputPort> port = factory.CreatePort(3);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(stand.Journal(), "open 3;");
    EXPECT_TRUE(port->LockPort());
    EXPECT_FALSE(port->UnlockPort());   // the stand-in's answer passed on
    EXPECT_TRUE(port->SendSoftDisconnect());
    EXPECT_EQ(port->GetLockState(), 2);
    EXPECT_TRUE(port->CanSpeak());
    const uint8_t note[] = {0x90, 60, 127};
    EXPECT_TRUE(port->SendMessageNow(note, sizeof(note)));
    EXPECT_EQ(stand.Journal(), "lock 7 3;unlock 7 3;soft-disconnect 7 3;lock-state 7 3;can-speak 7 3;send 144,60,127 7 3;");

    // A block stops at its first failed message.
    stand.mConfigure(7, 1);
    EXPECT_FALSE(port->SendBlockOfMessagesNow({{0x90, 1, 1}, {0x90, 2, 2}, {0x90, 3, 3}}));
    EXPECT_EQ(stand.Journal(), "send 144,1,1 7 3;send 144,2,2 7 3;");
    EXPECT_TRUE(port->SendBlockOfMessagesNow({}));
    port.reset();
    EXPECT_EQ(stand.Journal(), "close 7 3;");
}

// A refused index gives no port, one line in the log and no close; the library's state reports
// reach the factory's callback as 0 or 1, and one without its port is ignored.
TEST(HubMidiSendPorts, ARefusedOpenAndThePortStateReports)
{
    Fixture stand;
    std::vector<int32_t> states;
    HubMidiSendPortFactory factory(HUB_FIXTURE_PATH, [&states](int32_t inState) { states.push_back(inState); });
    stand.mConfigure(-1, -1);
    {
        Corvane::Test::LogCapture log({"midi"}, "hub-midi-send-open");
        EXPECT_EQ(factory.CreatePort(5), nullptr);
        EXPECT_EQ(log.Count("Can't open output midi port 5"), 1u) << log.All();
    }
    EXPECT_EQ(stand.Journal(), "open 5;");

    stand.mConfigure(4, -1);
    std::unique_ptr<IMidiOutputPort> port = factory.CreatePort(0);
    ASSERT_NE(port, nullptr);
    stand.mReport(true, true);
    stand.mReport(false, true);
    stand.mReport(true, false);
    EXPECT_EQ(states, (std::vector<int32_t>{1, 0}));
}

// Where the library is not installed the fallback's ports serve, and the log says so.
TEST(HubMidiSendPorts, WithoutTheLibraryTheFallbackServes)
{
    struct Plain : IMidiOutputPortFactory
    {
        std::string GetOpenFailureMessage(const std::string& inPortName) const override { return "plain " + inPortName; }
    };
    Corvane::Test::LogCapture log({"midi"}, "hub-midi-send-fallback");
    EXPECT_EQ(ErrorOf(""), "Cannot locate the HubMidiSend shared lib");
    std::unique_ptr<IMidiOutputPortFactory> factory =
        MakeHubMidiSendPortFactoryOr([] { return std::make_unique<Plain>(); });
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetOpenFailureMessage("Keys"), "plain Keys");
    EXPECT_TRUE(log.Contains("hubmidisend.dll not found !")) << log.All();
}
