/*
 * Runs a message server on one background thread, which opens the socket, accepts connections,
 * reads their frames and sends what is queued for them. RunServer starts that thread and
 * StopServer ends it and waits for it. Other threads do not touch a connection: they put
 * notifications and local messages into queues, each with its own mutex, and the loop empties
 * these on every pass. The listening descriptor and the lock file are opened and closed on the
 * loop's thread alone, so the lock descriptor needs no mutex.
 */
#include "ipc/SocketServer.h"

#include "basictools/Log.h"
#include "basictools/MultiThreadLoader.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Corvane::IPC
{

namespace
{
constexpr char kLogCategory[] = "ipc";
constexpr int kBacklog = 3;
// A failed attempt to listen passes two of these pauses in ServerLoop, so attempts come about 100
// ms apart.
constexpr auto kRetryPause = std::chrono::milliseconds(50);
constexpr auto kStartPoll = std::chrono::milliseconds(5);
// 50 ms. This bounds how long an idle loop takes to notice a stop, a queued notification or a
// posted message, since none of them wakes select.
constexpr suseconds_t kSelectTimeoutMicroseconds = 50000;

// Why a lock file another user made keeps this console from listening, and what the user can do.
std::string ForeignLock(const std::string& inLockPath, uid_t inOwner)
{
    return inLockPath + " belongs to another user (id " + std::to_string(inOwner) +
           "), whose console is or was there: name a folder of your own with LUMO_CONSOLE_SOCKET_FOLDER "
           "(lumo-console follows it too)";
}

void MakeNonBlocking(int inDescriptor)
{
    // The flags are read first so that setting O_NONBLOCK keeps the others; if they cannot be
    // read, the descriptor stays as it was.
    const int flags = ::fcntl(inDescriptor, F_GETFL);
    if (flags != -1)
        ::fcntl(inDescriptor, F_SETFL, flags | O_NONBLOCK);
}
} // namespace

SocketServer::SocketServer(const std::string& inName) : IMessageServer(inName) { mSessions.reserve(5); }

SocketServer::~SocketServer() { StopServer(); }

std::string GetSocketFolder()
{
    const char* folder = std::getenv("LUMO_CONSOLE_SOCKET_FOLDER");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

std::string SocketServer::GetSocketPath() const { return GetSocketFolder() + "/Corvane." + GetName(); }

// Ignored while running, because the loop's thread reads the name once, at its start.
void SocketServer::SetThreadName(const std::string& inName)
{
    if (!IsRunning())
        mThreadName = inName;
}

// False as soon as a stop is requested, even though the thread may still be sending its last
// notifications.
bool SocketServer::IsRunning() const { return mFuture.valid() && !mStop; }

// Returns only after the first attempt to listen, so the caller can ask IsListening and
// GetListenProblem at once. A failed attempt is no error here: the loop keeps trying. A call while
// the server runs does nothing, and the new callback is then not taken over.
void SocketServer::RunServer(const MessageCallback& inCallback)
{
    if (IsRunning())
        return;
    if (mFuture.valid())
        StopServer();
    mStarted = false;
    {
        std::lock_guard<std::mutex> lock(mSessionsMutex);
        mSessions.clear();
    }
    // Accept increments before use, so the ids of each run start at 1.
    mSessionCounter = 0;
    // These must be set before the thread starts: the loop ends at once if it sees mStop, and it
    // hands mCallback to each session it accepts.
    mStop = false;
    mCallback = inCallback;
    mFuture = std::async(std::launch::async, [this] { ServerLoop(); });
    while (!mStarted)
        std::this_thread::sleep_for(kStartPoll);
}

// Sets the flag first, then waits for the loop to end; the other way round the wait would not
// finish. Must not be called from the message callback, which runs on the very thread awaited
// here. After get the future is no longer valid, so a second call has nothing to wait for.
void SocketServer::StopServer()
{
    mStop = true;
    if (mFuture.valid())
    {
        try
        {
            mFuture.get();
        }
        catch (...)
        {
            // The loop's end is what was asked for.
        }
    }
    mStarted = false;
}

// Only queues the text; FlushNotifications sends it from the loop's thread. The queue holds a weak
// pointer, so a waiting notification does not keep a finished session alive.
void SocketServer::SendNotification(const std::weak_ptr<Session>& inSession, const std::string& inText)
{
    if (!IsRunning() || inSession.expired())
        return;
    std::lock_guard<std::mutex> lock(mNotificationsMutex);
    mNotifications.emplace_back(inSession, inText);
}

bool SocketServer::HasPendingNotifications() const
{
    std::lock_guard<std::mutex> lock(mNotificationsMutex);
    return !mNotifications.empty();
}

uint32_t SocketServer::GetSessionCount() const
{
    std::lock_guard<std::mutex> lock(mSessionsMutex);
    uint32_t count = 0;
    // Closed sessions stay in their slots until Accept reuses them, so the size of the vector
    // would count too many.
    for (const auto& session : mSessions)
        if (session && session->GetState() != SocketSession::kClosed)
            ++count;
    return count;
}

// Queued rather than handled here, so that the callback runs on the loop's thread, as it does for
// messages from the socket.
void SocketServer::PostLocalMessage(std::string inSource, std::string inText)
{
    if (!IsRunning())
        return;
    std::lock_guard<std::mutex> lock(mPostedMutex);
    mPosted.emplace_back(std::move(inSource), std::move(inText));
}

IMessageServer::ListenProblem SocketServer::GetListenProblem() const
{
    std::lock_guard<std::mutex> lock(mProblemMutex);
    return mProblem;
}

// An empty inWhy means that there is no problem and is stored without logging.
void SocketServer::SetProblem(std::string inWhy, bool inWaiting)
{
    std::lock_guard<std::mutex> lock(mProblemMutex);
    if (inWhy == mProblem.mWhy && inWaiting == mProblem.mWaiting)
        return;
    // Once per change: the attempts repeat every few tens of milliseconds.
    if (!inWhy.empty())
        CLOG(kLogCategory, 3, "[OpenSocket] the console ", GetName(), " does not listen: ", inWhy);
    mProblem = {std::move(inWhy), inWaiting};
}

// Takes the advisory lock that decides which process may serve the name. The system drops such a
// lock when its holder ends, even by a crash, so the lock file can stay on disk without blocking
// anyone. On success mLock keeps the descriptor open, as closing it would give up the lock; on
// failure the reason goes to SetProblem.
bool SocketServer::TakeLock()
{
    const std::string lockPath = GetLockPath();
    // Never through a link: another user could point it at a file of ours.
    const int lock = ::open(lockPath.c_str(), O_CREAT | O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
    {
        // Saved at once, because lstat below may overwrite errno.
        const int error = errno;
        struct stat status{};
        // lstat looks at the link itself; stat would follow it and S_ISLNK could not be true.
        const bool there = ::lstat(lockPath.c_str(), &status) == 0;
        if (there && S_ISLNK(status.st_mode))
            SetProblem(lockPath + " is a link, which the console never follows: remove it");
        else if (there && status.st_uid != ::geteuid())
            SetProblem(ForeignLock(lockPath, status.st_uid));
        else
            SetProblem("cannot open " + lockPath + ": " + std::strerror(error));
        return false;
    }
    struct stat status{};
    // Checks the opened descriptor rather than the path, so the answer concerns the file that gets
    // locked even if the path is replaced meanwhile.
    if (::fstat(lock, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
    {
        SetProblem(S_ISREG(status.st_mode) ? ForeignLock(lockPath, status.st_uid)
                                           : lockPath + " is not a plain file: remove it");
        ::close(lock);
        return false;
    }
    // LOCK_NB makes a held lock fail at once instead of blocking the loop, which still has posted
    // messages to deliver. This is the one problem marked as waiting.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(lock);
        SetProblem("another process of yours serves " + GetSocketPath() + "; this one takes over once that one ends",
                   true);
        return false;
    }
    mLock = lock;
    return true;
}

// Makes one attempt to listen. Either mListener is set and the problem cleared, or the problem is
// set and both descriptors are closed, so that the loop can simply call this again.
void SocketServer::OpenSocket()
{
    const std::string path = GetSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well: with a sun_path of 108 bytes, a path of 107 bytes
    // passes (108 > 108 is false) and one of 108 is refused.
    if (path.size() + 1 > sizeof(address.sun_path))
    {
        SetProblem("the socket path " + path + " is longer than the system allows (" +
                   std::to_string(sizeof(address.sun_path) - 1) + " bytes): name a shorter folder with "
                   "LUMO_CONSOLE_SOCKET_FOLDER");
        return;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
    {
        SetProblem(std::string("cannot make a socket: ") + std::strerror(errno));
        return;
    }
    // A client may go away between select and accept; a blocking listener would then hold up the
    // whole loop until the next one comes.
    MakeNonBlocking(listener);
    // Must come before the unlink below, which would otherwise remove the socket file of a process
    // that is still serving.
    if (!TakeLock())
    {
        ::close(listener);
        return;
    }
    // The lock is ours: a socket file left behind belongs to a process that is gone.
    ::unlink(path.c_str());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    // Owner only, before anyone can connect (listen comes after). Listening only once all went.
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        ::chmod(path.c_str(), 0600) == 0 && ::listen(listener, kBacklog) == 0)
    {
        mListener = listener;
        SetProblem({});
        return;
    }
    SetProblem("cannot listen on " + path + ": " + std::strerror(errno));
    ::close(listener);
    // mListener is still -1 here, so this removes the socket file and releases the lock, letting
    // the next attempt, or another process, start afresh.
    CloseSocket();
}

void SocketServer::CloseSocket()
{
    // The exchange makes IsListening answer false before the descriptor is closed.
    const int listener = mListener.exchange(-1);
    if (listener != -1)
        ::close(listener);
    // Only the holder of the lock may remove the socket file. The file goes before the lock: in
    // the reverse order another process could take over in between and lose its new socket file.
    if (mLock != -1)
    {
        ::unlink(GetSocketPath().c_str());
        ::close(mLock);
        mLock = -1;
    }
}

// Takes one connection per call; further ones leave the listener readable for the next pass. The
// caller holds mSessionsMutex, since mSessions changes here.
void SocketServer::Accept()
{
    const int descriptor = ::accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0)
        return;
    ucred peer{};
    socklen_t size = sizeof(peer);
    // SO_PEERCRED gives the user the system recorded for the other end, not something the client
    // claims.
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
    {
        CLOG(kLogCategory, 4, "[Accept] refused a connection to ", GetName(), " from user ", peer.uid);
        ::close(descriptor);
        return;
    }
    auto session = std::make_shared<SocketSession>(++mSessionCounter, descriptor, GetName(), mCallback);
    // Reusing the slot of a closed session keeps the vector from growing with every connection
    // ever made.
    for (auto& entry : mSessions)
        if (!entry || entry->GetState() == SocketSession::kClosed)
        {
            entry = std::move(session);
            return;
        }
    mSessions.push_back(std::move(session));
}

// An entry stays queued only while its session is in the middle of a frame, reading or writing;
// otherwise it is sent or dropped. Sending then would overwrite mRemaining, which the session uses
// for both directions. The queue stays locked for the whole pass, so with inWait a slow peer also
// holds up callers of SendNotification.
void SocketServer::FlushNotifications(bool inWait)
{
    std::lock_guard<std::mutex> lock(mNotificationsMutex);
    for (auto it = mNotifications.begin(); it != mNotifications.end();)
    {
        // Null when the session is gone or is not a socket session, such as the DummySession of a
        // posted message; the entry is then dropped.
        const auto session = std::dynamic_pointer_cast<SocketSession>(it->first.lock());
        bool drop = true;
        if (session)
        {
            std::lock_guard<std::mutex> sessionsLock(mSessionsMutex);
            // A handler may still hold a session that this server no longer lists, for instance
            // one from an earlier run; nothing is sent to it.
            bool member = false;
            for (const auto& entry : mSessions)
                member = member || entry == session;
            if (member)
            {
                if (session->GetState() == SocketSession::kIdle)
                    session->Send("notif", it->second, inWait);
                else if (session->GetState() != SocketSession::kClosed)
                    drop = false;
            }
        }
        it = drop ? mNotifications.erase(it) : std::next(it);
    }
}

// Hands queued local messages to the callback in the order they were posted, with no reply
// expected. mPostedMutex is held meanwhile, so the callback must not call PostLocalMessage.
void SocketServer::DeliverPosted()
{
    std::lock_guard<std::mutex> lock(mPostedMutex);
    for (auto& [source, text] : mPosted)
        if (mCallback)
        {
            try
            {
                mCallback(std::make_shared<DummySession>(std::move(source)), text, false);
            }
            catch (const std::exception& error)
            {
                CLOG(kLogCategory, 4, "[ServerLoop] the message handler of ", GetName(), " failed: ", error.what());
            }
        }
    mPosted.clear();
}

void SocketServer::ServerLoop()
{
    const std::string threadName = mThreadName.empty() ? "SocketServer" : mThreadName;
    SetCurrentThreadName(threadName.data(), threadName.size());
    OpenSocket();
    // Releases RunServer, whether or not the attempt succeeded.
    mStarted = true;
    while (!mStop)
    {
        if (mListener == -1)
        {
            OpenSocket();
            if (mListener == -1)
                std::this_thread::sleep_for(kRetryPause);
        }
        // Both queues are served before the check of the listener, so local messages arrive even
        // while another process holds the name.
        FlushNotifications(false);
        DeliverPosted();
        const int listener = mListener;
        if (listener == -1)
        {
            std::this_thread::sleep_for(kRetryPause);
            continue;
        }

        fd_set readSet;
        fd_set writeSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_SET(listener, &readSet);
        int highest = listener;
        {
            std::lock_guard<std::mutex> lock(mSessionsMutex);
            for (const auto& session : mSessions)
            {
                const int descriptor = session ? session->GetDescriptor() : -1;
                // select cannot watch descriptors beyond its set's size.
                if (descriptor < 0 || descriptor >= FD_SETSIZE)
                    continue;
                // A session with unsent output is watched for writing only, so its next request is
                // not read until the answer has gone out.
                if (session->GetState() == SocketSession::kWriting)
                    FD_SET(descriptor, &writeSet);
                else if (session->GetState() != SocketSession::kClosed)
                    FD_SET(descriptor, &readSet);
                highest = std::max(highest, descriptor);
            }
        }
        timeval timeout{0, kSelectTimeoutMicroseconds};
        if (::select(highest + 1, &readSet, &writeSet, nullptr, &timeout) < 0 && errno != EINTR)
            continue;

        // Held while sessions read, and thus while their handlers run: a handler must not call
        // GetSessionCount, which takes the same mutex.
        std::lock_guard<std::mutex> lock(mSessionsMutex);
        if (FD_ISSET(listener, &readSet))
            Accept();
        for (const auto& session : mSessions)
        {
            // A session accepted just above is in this list but was not in the sets, so it is
            // first read on the next pass.
            if (!session || session->GetState() == SocketSession::kClosed)
                continue;
            const int descriptor = session->GetDescriptor();
            if (descriptor < 0 || descriptor >= FD_SETSIZE)
                continue;
            if (FD_ISSET(descriptor, &readSet))
                session->ReadMessage();
            else if (FD_ISSET(descriptor, &writeSet))
                session->FlushSendBuffer(false);
        }
    }
    // The last chance for queued notifications: idle sessions get them with waiting sends before
    // their connections close.
    FlushNotifications(true);
    {
        std::lock_guard<std::mutex> lock(mSessionsMutex);
        // Releases the server's hold; a connection closes once the last shared pointer to its
        // session is gone.
        mSessions.clear();
    }
    CloseSocket();
}

} // namespace Corvane::IPC
