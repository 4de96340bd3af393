#pragma once
// A peer of the socket server as another process would be one: connects to the path, writes raw
// bytes and reads whole frames, waiting for a condition with a generous deadline.

#include "tests/common/WaitFor.h"

#include <chrono>
#include <string>

namespace Corvane::IPC::Test
{

class SocketPeer
{
public:
    // -1 descriptor when the connection fails (see GetError).
    explicit SocketPeer(const std::string& inPath);
    ~SocketPeer();
    SocketPeer(const SocketPeer&) = delete;
    SocketPeer& operator=(const SocketPeer&) = delete;

    bool IsConnected() const { return mDescriptor >= 0; }
    int GetError() const { return mError; }
    bool Write(const std::string& inBytes);
    // One whole frame, length field included; empty when the server closed or nothing came.
    std::string ReadFrame(std::chrono::milliseconds inDeadline = std::chrono::seconds(10));
    // The server closed the connection (read gives end of file) before the deadline.
    bool WaitClosed(std::chrono::milliseconds inDeadline = std::chrono::seconds(10));

private:
    bool ReadExactly(std::string& ioBuffer, size_t inCount, std::chrono::steady_clock::time_point inEnd);

    int mDescriptor = -1;
    int mError = 0;
    bool mClosed = false;
};

// A frame as a client writes it: length field, then "source:" + source, a "reply" line when
// given, and "message:" + text.
std::string ClientFrame(const std::string& inSource, const std::string& inText, const char* inReply = "1");

using Corvane::Test::WaitFor;

} // namespace Corvane::IPC::Test
