/*
 * Connects to a Unix stream socket and exchanges frames over it: a 4-byte little-endian length,
 * then that many bytes of text. Reads go through ReadExactly, which polls until a shared deadline
 * and notes end of file in mClosed, the flag WaitClosed waits for. ClientFrame only builds the
 * bytes; Write sends them unchanged, so malformed frames can be sent too.
 */
#include "SocketPeer.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Corvane::IPC::Test
{

SocketPeer::SocketPeer(const std::string& inPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, inPath.c_str(), sizeof(address.sun_path) - 1);
    mDescriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(mDescriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        // Saved before close, which may overwrite errno.
        mError = errno;
        ::close(mDescriptor);
        mDescriptor = -1;
    }
}

SocketPeer::~SocketPeer()
{
    if (mDescriptor >= 0)
        ::close(mDescriptor);
}

bool SocketPeer::Write(const std::string& inBytes)
{
    size_t done = 0;
    while (done < inBytes.size())
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the process.
        const ssize_t count = ::send(mDescriptor, inBytes.data() + done, inBytes.size() - done, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

// inCount is the buffer's total size, not the number of bytes to add, so a second call extends
// what the first one read.
bool SocketPeer::ReadExactly(std::string& ioBuffer, size_t inCount, std::chrono::steady_clock::time_point inEnd)
{
    while (ioBuffer.size() < inCount)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(inEnd - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{mDescriptor, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char chunk[4096];
        // Never asks for more than is missing, so the next frame's bytes stay in the socket.
        const ssize_t count = ::read(mDescriptor, chunk, std::min(sizeof(chunk), inCount - ioBuffer.size()));
        if (count <= 0)
        {
            mClosed = true;
            return false;
        }
        ioBuffer.append(chunk, static_cast<size_t>(count));
    }
    return true;
}

std::string SocketPeer::ReadFrame(std::chrono::milliseconds inDeadline)
{
    const auto end = std::chrono::steady_clock::now() + inDeadline;
    std::string frame;
    if (!ReadExactly(frame, 4, end))
        return {};
    const uint32_t length = static_cast<uint8_t>(frame[0]) | (static_cast<uint8_t>(frame[1]) << 8) |
                            (static_cast<uint8_t>(frame[2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(frame[3])) << 24);
    // For the length bytes 20 00 00 00 (hex), a 32-byte body, this reads on from 4 to 36 bytes.
    if (!ReadExactly(frame, 4 + static_cast<size_t>(length), end))
        return {};
    return frame;
}

bool SocketPeer::WaitClosed(std::chrono::milliseconds inDeadline)
{
    const auto end = std::chrono::steady_clock::now() + inDeadline;
    std::string ignored;
    while (!mClosed && std::chrono::steady_clock::now() < end)
    {
        // A byte left here would satisfy ReadExactly at once, without reading the socket.
        ignored.clear();
        ReadExactly(ignored, 1, end);
    }
    return mClosed;
}

std::string ClientFrame(const std::string& inSource, const std::string& inText, const char* inReply)
{
    std::string body = "source:" + inSource + "\n";
    if (inReply)
        body += std::string("reply:") + inReply + "\n";
    body += "message:" + inText;
    std::string frame(4, '\0');
    for (int i = 0; i < 4; ++i)
        frame[static_cast<size_t>(i)] = static_cast<char>((body.size() >> (8 * i)) & 0xFF);
    return frame + body;
}

} // namespace Corvane::IPC::Test
