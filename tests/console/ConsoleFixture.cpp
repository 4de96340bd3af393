/*
 * Runs the product bundle in the test's own process as the stand-alone application and talks to
 * its console over a socket. SetUp builds module, plug-in, host and peer in that order, as each
 * needs the one before; TearDown undoes it backwards. A line sent through AskConsole comes back as
 * one frame: four length bytes, a fixed header, then the text. ConnectToConsole and AskConsole
 * need no fixture, so tests that start the instance in another process use them too.
 */
#include "ConsoleFixture.h"

#include "tests/common/OwnSocketFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ConsoleTest
{

namespace
{
constexpr char kHeader[] = "source:Lumo V.control\nmessage:";

// Registered while statics are initialised, before main runs the tests; googletest owns and
// deletes the object.
[[maybe_unused]] ::testing::Environment* const kOwnSocketFolder =
    ::testing::AddGlobalTestEnvironment(new Corvane::Test::OwnSocketFolderOfTheRun("lumo-console"));
} // namespace

std::string SocketPath()
{
    const char* folder = std::getenv("LUMO_CONSOLE_SOCKET_FOLDER");
    return std::string(folder != nullptr ? folder : "/tmp") + "/Corvane.Lumo V.control";
}

std::string AnswerFrame(const std::string& inText)
{
    const std::string body = kHeader + inText;
    // The length goes least significant byte first and leaves its own four bytes out: "[]" makes a
    // 32-byte body, so the field is 20 00 00 00 in hex.
    std::string frame(4, '\0');
    for (int i = 0; i < 4; ++i)
        frame[static_cast<size_t>(i)] = static_cast<char>((body.size() >> (8 * i)) & 0xFF);
    return frame + body;
}

void ConsoleFixture::SetUp()
{
    std::string error;
    mModule = Corvane::Host::Vst3Module::Load(LUMO_PRODUCT_BUNDLE, &error);
    ASSERT_TRUE(mModule) << error;
    mPlugin = Corvane::Host::Vst3Plugin::Create(*mModule, nullptr, &error);
    ASSERT_TRUE(mPlugin) << error;
    ASSERT_TRUE(mPlugin->Prepare(48000.0, 512, &error)) << error;
    ASSERT_TRUE(mHost.Attach(mPlugin->GetComponent()));
    ASSERT_TRUE(mHost.OpenRemoteConsole());
    mPeer = Connect();
    ASSERT_TRUE(mPeer);
}

void ConsoleFixture::TearDown()
{
    // The plug-in's code lives in the module, so the module is released last.
    mPeer.reset();
    mHost.Detach();
    mPlugin.reset();
    mModule.reset();
}

std::unique_ptr<Corvane::IPC::Test::SocketPeer> ConsoleFixture::Connect()
{
    return ConnectToConsole();
}

std::string ConsoleFixture::Ask(const std::string& inLine)
{
    return AskConsole(mPeer.get(), inLine);
}

std::unique_ptr<Corvane::IPC::Test::SocketPeer> ConnectToConsole()
{
    std::unique_ptr<Corvane::IPC::Test::SocketPeer> peer;
    // The console serves once a console before it, if any, has let the socket go.
    const bool answered = Corvane::Test::WaitFor([&] {
        // A refused or unanswered connection is dropped and a new one made at each pass.
        peer = std::make_unique<Corvane::IPC::Test::SocketPeer>(SocketPath());
        return peer->IsConnected() && peer->Write(Corvane::IPC::Test::ClientFrame("tester", "noteplayed")) &&
               !peer->ReadFrame(std::chrono::seconds(2)).empty();
    }, std::chrono::seconds(20));
    return answered ? std::move(peer) : nullptr;
}

std::string AskConsole(Corvane::IPC::Test::SocketPeer* ioPeer, const std::string& inLine)
{
    if (ioPeer == nullptr || !ioPeer->Write(Corvane::IPC::Test::ClientFrame("tester", inLine)))
        return "<not sent>";
    const std::string frame = ioPeer->ReadFrame();
    // The four zeros only stand for the length field: the comparison skips them.
    const std::string prefix = std::string(4, '\0') + kHeader;
    if (frame.size() < prefix.size() || frame.compare(4, prefix.size() - 4, kHeader) != 0)
        return "<no answer>";
    return frame.substr(prefix.size());
}

float ConsoleFixture::RenderPeak(int inBlocks)
{
    std::vector<float> left(512), right(512);
    float* outputs[] = {left.data(), right.data()};
    float peak = 0.0f;
    for (int block = 0; block < inBlocks; ++block)
    {
        // A failed block gives -1, which no real peak can be.
        if (!mPlugin->Process(mHost.TakeMidi(), {}, outputs, 512))
            return -1.0f;
        for (float sample : left)
            peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

} // namespace ConsoleTest
