#pragma once
// A local message server: peers on the same machine send short text messages to this process and
// may wait for a text answer. One callback receives every message with the session it came from.
//
// Threads: the operations are called from the owner's thread; the callback runs on the server's
// own thread, one message at a time. From inside the callback, StopServer, RunServer and the
// destructor are not allowed (they wait for the thread that runs the callback).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corvane::IPC
{

class IMessageServer
{
public:
    class Session
    {
    public:
        virtual ~Session() = default;
        // Answers the message being delivered; true when an answer was sent (at most once per
        // message, and only when the sender asked for one). Only from inside the callback.
        virtual bool Reply(const std::string& inText) = 0;
        // A peer connection stands behind the session.
        virtual bool IsRemote() const = 0;
        // The sender's name as its last message stated it.
        virtual std::string GetSource() const = 0;
        // The session's number within the current run of the server (-1 for local senders).
        virtual int64_t GetId() const = 0;
    };

    // The sender of a message posted in this process with PostLocalMessage.
    class DummySession : public Session
    {
    public:
        explicit DummySession(std::string inSource) : mSource(std::move(inSource)) {}
        bool Reply(const std::string&) override { return false; }
        bool IsRemote() const override { return false; }
        std::string GetSource() const override { return mSource; }
        int64_t GetId() const override { return -1; }

    private:
        std::string mSource;
    };

    // Why a running server does not listen: no text while it listens (or before it first tried),
    // else a sentence for its user; waiting when another process of the same user serves the name,
    // which this server takes over once that one lets it go.
    struct ListenProblem
    {
        std::string mWhy;
        bool mWaiting = false;
    };

    // (session, message text, whether the sender waits for an answer). May be empty: messages
    // are then read and dropped.
    using MessageCallback =
        std::function<void(const std::shared_ptr<Session>&, const std::string&, bool inReplyExpected)>;

    explicit IMessageServer(std::string inName) : mName(std::move(inName)) {}
    virtual ~IMessageServer() = default;

    // The name the server thread gives itself; ignored while running.
    virtual void SetThreadName(const std::string& /*inName*/) {}
    // Starts the server thread with the callback and returns once it is up; does nothing while
    // running (the first callback stays).
    virtual void RunServer(const MessageCallback& inCallback) = 0;
    virtual bool IsRunning() const = 0;
    // Asks the thread to end and waits for it.
    virtual void StopServer() = 0;
    // An unsolicited message to one remote, open session of this server; dropped otherwise.
    virtual void SendNotification(const std::weak_ptr<Session>& inSession, const std::string& inText) = 0;
    virtual bool HasPendingNotifications() const = 0;
    virtual bool IsListening() const = 0;
    virtual ListenProblem GetListenProblem() const = 0;
    // Sessions that are not closed.
    virtual uint32_t GetSessionCount() const = 0;
    // Delivers a message to the callback on the server's side, from a DummySession.
    virtual void PostLocalMessage(std::string inSource, std::string inText) = 0;

    const std::string& GetName() const { return mName; }

private:
    const std::string mName;
};

} // namespace Corvane::IPC
