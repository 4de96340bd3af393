#pragma once
// The socket transport of the message server: a Unix-domain stream socket at "/tmp/Corvane." +
// name (the folder is LUMO_CONSOLE_SOCKET_FOLDER's instead when that variable is set, so that test
// runs side by side each have their own), guarded by the lock file of that path + ".lock", so that one process at a time serves a
// name; another keeps trying and takes over when the first goes away. One listener thread serves
// every connection with non-blocking descriptors and select.
//
// The socket is made readable and writable by its owner only, and a connection from another user
// is closed at once: the console drives the instance.
//
// Threads: the operations from the owner's thread; the loop, the sessions and the callback on the
// listener thread. Lock order on that thread: notifications, then sessions.

#include "ipc/IMessageServer.h"
#include "ipc/SocketSession.h"

#include <atomic>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::IPC
{

// The folder of the sockets: LUMO_CONSOLE_SOCKET_FOLDER when set and not empty, else "/tmp".
std::string GetSocketFolder();

class SocketServer : public IMessageServer
{
public:
    explicit SocketServer(const std::string& inName);
    ~SocketServer() override;
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    void SetThreadName(const std::string& inName) override;
    void RunServer(const MessageCallback& inCallback) override;
    bool IsRunning() const override;
    void StopServer() override;
    void SendNotification(const std::weak_ptr<Session>& inSession, const std::string& inText) override;
    bool HasPendingNotifications() const override;
    bool IsListening() const override { return mListener.load() != -1; }
    ListenProblem GetListenProblem() const override;
    uint32_t GetSessionCount() const override;
    void PostLocalMessage(std::string inSource, std::string inText) override;

    // GetSocketFolder() + "/Corvane." + name, and the lock file beside it.
    std::string GetSocketPath() const;
    std::string GetLockPath() const { return GetSocketPath() + ".lock"; }

private:
    void ServerLoop();
    void OpenSocket();
    void CloseSocket();
    bool TakeLock();
    // What the last attempt to listen met (nothing once it listens); logged when it changes.
    void SetProblem(std::string inWhy, bool inWaiting = false);
    void Accept();
    void FlushNotifications(bool inWait);
    void DeliverPosted();

    std::string mThreadName;
    std::atomic<int> mListener{-1};
    int mLock = -1;
    MessageCallback mCallback;
    ListenProblem mProblem;
    mutable std::mutex mProblemMutex;

    std::vector<std::shared_ptr<SocketSession>> mSessions;
    mutable std::mutex mSessionsMutex;
    std::list<std::pair<std::weak_ptr<Session>, std::string>> mNotifications;
    mutable std::mutex mNotificationsMutex;
    std::deque<std::pair<std::string, std::string>> mPosted;
    std::mutex mPostedMutex;

    uint64_t mSessionCounter = 0;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mStarted{false};
    std::future<void> mFuture;
};

} // namespace Corvane::IPC
