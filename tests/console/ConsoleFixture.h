#pragma once
// The product bundle in the headless host playing the stand-alone application, with the remote
// console opened by its event and a peer connected to the console's socket.

#include "SocketPeer.h"

#include "tools/host/StandaloneHost.h"
#include "tools/host/Vst3Module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ConsoleTest
{

// The console's socket in the folder of this test process's own (LUMO_CONSOLE_SOCKET_FOLDER, made
// before the first test and removed after the last), so that console tests run side by side, with
// each other and with another suite on the machine.
std::string SocketPath();

// The frame of the console's answer, length field included.
std::string AnswerFrame(const std::string& inText);
// A fresh connection that the console answers; null when none answers within 20 s.
std::unique_ptr<Corvane::IPC::Test::SocketPeer> ConnectToConsole();
// Sends the command line through the peer and answers the console's text (the whole frame must be
// an answer of the console).
std::string AskConsole(Corvane::IPC::Test::SocketPeer* ioPeer, const std::string& inLine);

class ConsoleFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends the command line and answers the console's text (the whole frame must be an answer
    // of the console).
    std::string Ask(const std::string& inLine);
    // A fresh connection that the console answers.
    std::unique_ptr<Corvane::IPC::Test::SocketPeer> Connect();
    // Renders blocks with the MIDI the console sent through the host; the peak of the output.
    float RenderPeak(int inBlocks);

    std::unique_ptr<Corvane::Host::Vst3Module> mModule;
    std::unique_ptr<Corvane::Host::Vst3Plugin> mPlugin;
    Corvane::Host::StandaloneHost mHost;
    std::unique_ptr<Corvane::IPC::Test::SocketPeer> mPeer;
};

} // namespace ConsoleTest
