/*
 * Carries one connection through its states: idle, reading a four-byte length, reading a body of
 * that length, and writing. ReadMessage drives the reading and passes each whole frame to the
 * callback; Reply and Send build a frame and FlushSendBuffer pushes it out. When the system has no
 * more bytes or no more room, the methods return with the state and mRemaining kept, and the
 * server calls again once select reports the descriptor ready. mRemaining serves reading and
 * writing alike, so a notification may start only in the idle state.
 */
#include "ipc/SocketSession.h"

#include "ipc/IPCMessage.h"

#include "basictools/CException.h"
#include "basictools/Log.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace Corvane::IPC
{

namespace
{
constexpr char kSocketSessionLogCategory[] = "ipc";
// A waiting send gives up on a peer that reads nothing for this long.
constexpr int kWaitingSendAttempts = 200;
// 200 pauses of 5 ms make about one second.
constexpr auto kWaitingSendPause = std::chrono::milliseconds(5);
} // namespace

SocketSession::SocketSession(uint64_t inId, int inDescriptor, std::string inServerName,
                             IMessageServer::MessageCallback inCallback)
    : mId(inId), mDescriptor(inDescriptor), mServerName(std::move(inServerName)), mCallback(std::move(inCallback))
{
    if (mDescriptor >= 0)
        mState = kIdle;
}

SocketSession::~SocketSession()
{
    if (mDescriptor >= 0)
        ::close(mDescriptor);
}

void SocketSession::Close()
{
    if (mState != kClosed && mDescriptor >= 0)
    {
        ::close(mDescriptor);
        // Marks the descriptor as given up, so the destructor does not close a number the system
        // may have handed out again.
        mDescriptor = -1;
    }
    mState = kClosed;
}

// Answers a request at most once: the flag is cleared before sending. True means that an answer
// was due and handed to Send, not that the peer has it.
bool SocketSession::Reply(const std::string& inText)
{
    if (!mReplyExpected)
        return false;
    mReplyExpected = false;
    Send("message", inText, false);
    return true;
}

bool SocketSession::ReadLength()
{
    while (mRemaining > 0)
    {
        // Continues where the last read stopped: with 2 of the 4 bytes in, mRemaining is 2 and the
        // next byte goes to index 2.
        const ssize_t count = ::read(mDescriptor, mLength.data() + (4 - mRemaining), mRemaining);
        if (count > 0)
        {
            mRemaining -= static_cast<uint32_t>(count);
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            // Not one byte of a new frame has come, so the session counts as idle again and may
            // take notifications.
            if (mRemaining == 4)
                mState = kIdle;
            return false;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // A count of 0 is the peer's end of stream, and any other error ends the session as well.
        Close();
        return false;
    }
    // Lowest byte first: 2c 01 00 00 gives 44 + 256 = 300.
    const uint32_t length = static_cast<uint32_t>(mLength[0]) | (static_cast<uint32_t>(mLength[1]) << 8) |
                            (static_cast<uint32_t>(mLength[2]) << 16) | (static_cast<uint32_t>(mLength[3]) << 24);
    // Checked before the body is read, so a peer cannot make mBody grow beyond the limit.
    if (length > kMaxFrameBody)
    {
        CLOG(kSocketSessionLogCategory, 3, "[ReadMessage] closing session ", mId, " of ", mServerName, ": frame of ", length,
             " bytes over the limit of ", kMaxFrameBody);
        Close();
        return false;
    }
    mRemaining = length;
    mState = kReadingBody;
    return true;
}

// Collects the body in pieces of up to 1024 bytes. A length of 0 skips the loop and counts as
// complete.
bool SocketSession::ReadBody()
{
    while (mRemaining > 0)
    {
        const size_t wanted = mRemaining < mChunk.size() ? mRemaining : mChunk.size();
        const ssize_t count = ::read(mDescriptor, mChunk.data(), wanted);
        if (count > 0)
        {
            mBody.append(mChunk.data(), static_cast<size_t>(count));
            mRemaining -= static_cast<uint32_t>(count);
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        if (count < 0 && errno == EINTR)
            continue;
        Close();
        return false;
    }
    return true;
}

// Parses the body and runs the callback. A malformed frame closes the session without an answer.
// If the handler throws after it has replied, the Reply in the catch does nothing, so the sender
// does not get two answers.
void SocketSession::Deliver()
{
    IPCMessage header;
    std::string text;
    const bool valid = ParseFrameBody(mBody, header, text);
    mBody.clear();
    if (!valid)
    {
        Close();
        return;
    }
    mSource = header.mSource;
    mReplyExpected = header.mReplyExpected;
    if (!mCallback)
        return;
    try
    {
        mCallback(shared_from_this(), text, header.mReplyExpected);
    }
    catch (const std::exception& error)
    {
        // The listener goes on serving: the sender learns of the failure when it waits.
        CLOG(kSocketSessionLogCategory, 4, "[ReadMessage] the message handler of ", mServerName, " failed: ", error.what());
        Reply("Error: " + UserMessageOf(error));
    }
    catch (...)
    {
        CLOG(kSocketSessionLogCategory, 4, "[ReadMessage] the message handler of ", mServerName, " failed");
        Reply("Error: unknown exception");
    }
}

// Loops until the descriptor has no more bytes, since several frames may have arrived together. It
// re-enters at the state the last call left, so a frame can be spread over many calls.
void SocketSession::ReadMessage()
{
    while (true)
    {
        if (mState == kIdle)
        {
            mState = kReadingLength;
            mRemaining = 4;
            mBody.clear();
        }
        if (mState == kReadingLength && !ReadLength())
            return;
        if (mState != kReadingBody || !ReadBody())
            return;
        Deliver();
        // An answer that did not go out whole must be finished first: the next length would
        // overwrite mRemaining.
        if (mState == kWriting || mState == kClosed)
            return;
        mState = kIdle;
    }
}

void SocketSession::Send(const std::string& inKey, const std::string& inText, bool inWait)
{
    mOutput = BuildFrame(mServerName, inKey, inText);
    mRemaining = static_cast<uint32_t>(mOutput.size());
    FlushSendBuffer(inWait);
}

// Returns idle when all is sent, still writing when the peer is slow and inWait is false, or
// closed.
void SocketSession::FlushSendBuffer(bool inWait)
{
    mState = kWriting;
    int attempts = 0;
    while (mRemaining > 0)
    {
        // MSG_NOSIGNAL turns a vanished peer into an error here; otherwise SIGPIPE would by
        // default end the process.
        const ssize_t count =
            ::send(mDescriptor, mOutput.data() + (mOutput.size() - mRemaining), mRemaining, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count > 0)
        {
            mRemaining -= static_cast<uint32_t>(count);
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!inWait)
                return;
            // Counts the blocked tries of the whole call; bytes that go through do not reset it.
            if (++attempts > kWaitingSendAttempts)
            {
                CLOG(kSocketSessionLogCategory, 3, "[FlushSendBuffer] session ", mId, " of ", mServerName,
                     " reads nothing: closed");
                Close();
                return;
            }
            std::this_thread::sleep_for(kWaitingSendPause);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        Close();
        return;
    }
    mOutput.clear();
    mState = kIdle;
}

} // namespace Corvane::IPC
