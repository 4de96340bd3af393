#pragma once
// One accepted connection of the socket server: reads frames in pieces as they arrive and sends
// answers and notifications, with non-blocking descriptors.
//
// Threads: the server's listener thread only.

#include "ipc/IMessageServer.h"

#include <array>
#include <memory>
#include <sstream>
#include <string>

namespace Corvane::IPC
{

class SocketSession : public IMessageServer::Session, public std::enable_shared_from_this<SocketSession>
{
public:
    enum State : int32_t
    {
        kIdle = 0,
        kReadingBody = 1,
        kReadingLength = 2,
        kWriting = 3,
        kClosed = 4,
    };

    // Takes an accepted, non-blocking descriptor (-1 leaves the session closed).
    SocketSession(uint64_t inId, int inDescriptor, std::string inServerName,
                  IMessageServer::MessageCallback inCallback);
    ~SocketSession() override;
    SocketSession(const SocketSession&) = delete;
    SocketSession& operator=(const SocketSession&) = delete;

    bool Reply(const std::string& inText) override;
    bool IsRemote() const override { return true; }
    std::string GetSource() const override { return mSource; }
    int64_t GetId() const override { return static_cast<int64_t>(mId); }

    int GetDescriptor() const { return mDescriptor; }
    State GetState() const { return mState; }
    // The descriptor is readable: reads what is there and delivers every complete frame.
    void ReadMessage();
    // Sends a frame with the key; with inWait, retries until sent (giving up after about a
    // second of a peer that does not read).
    void Send(const std::string& inKey, const std::string& inText, bool inWait);
    // Sends what is left of the output frame; see Send for inWait.
    void FlushSendBuffer(bool inWait);
    void Close();

private:
    // false when the session closed or must wait for more bytes.
    bool ReadLength();
    bool ReadBody();
    void Deliver();

    const uint64_t mId;
    int mDescriptor = -1;
    State mState = kClosed;
    const std::string mServerName;
    std::string mSource;
    IMessageServer::MessageCallback mCallback;
    bool mReplyExpected = false;
    uint32_t mRemaining = 0;
    std::array<uint8_t, 4> mLength{};
    std::string mBody;
    std::string mOutput;
    std::array<char, 1024> mChunk{};
};

} // namespace Corvane::IPC
