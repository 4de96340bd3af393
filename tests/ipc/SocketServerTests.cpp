// The socket server with real peers: replies byte for byte, frames in pieces, takeover by a
// second server, refused peers and frames, sessions, posted messages and notifications, and why a
// server does not listen.
#include "SocketPeer.h"

#include "basictools/CException.h"
#include "ipc/IPCServer.h"
#include "ipc/SocketServer.h"
#include "tests/common/OwnSocketFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Corvane::IPC
{
namespace
{
using Test::ClientFrame;
using Corvane::Test::OwnSocketFolder;
using Test::SocketPeer;
using Test::WaitFor;

// The sockets and their lock files lie in a folder of the process's own (a test names another
// where it needs one).
[[maybe_unused]] ::testing::Environment* const kOwnSocketFolder =
    ::testing::AddGlobalTestEnvironment(new Corvane::Test::OwnSocketFolderOfTheRun("lumo-ipc"));

// A name of this process and test, so that suites running side by side never share a socket.
std::string UniqueName(const char* inTest)
{
    return std::string("lumo-ipc-test.") + std::to_string(::getpid()) + "." + inTest;
}

std::string SocketPath(const std::string& inName) { return GetSocketFolder() + "/Corvane." + inName; }

struct Received
{
    std::string source;
    std::string text;
    bool reply = false;
    int64_t id = 0;
    bool remote = false;
};

// Records every message and answers "OK", or what the test sets.
struct Recorder
{
    std::mutex mutex;
    std::vector<Received> messages;
    std::weak_ptr<IMessageServer::Session> last;
    std::function<std::string(const std::string&)> answer = [](const std::string&) { return std::string("OK"); };

    IMessageServer::MessageCallback Callback()
    {
        return [this](const std::shared_ptr<IMessageServer::Session>& inSession, const std::string& inText, bool inReply) {
            std::function<std::string(const std::string&)> answerOf;
            {
                std::lock_guard<std::mutex> lock(mutex);
                messages.push_back({inSession->GetSource(), inText, inReply, inSession->GetId(), inSession->IsRemote()});
                last = inSession;
                answerOf = answer;
            }
            if (inReply)
                inSession->Reply(answerOf(inText));
        };
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages.size();
    }
    std::weak_ptr<IMessageServer::Session> Last()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return last;
    }
    void SetAnswer(std::function<std::string(const std::string&)> inAnswer)
    {
        std::lock_guard<std::mutex> lock(mutex);
        answer = std::move(inAnswer);
    }
    Received At(size_t inIndex)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages.at(inIndex);
    }
};

class SocketServerTest : public ::testing::Test
{
protected:
    void Start(const char* inTest)
    {
        name = UniqueName(inTest);
        server = std::make_unique<IPCServer>(name, TransportKind::kSocket);
        server->RunServer(recorder.Callback());
        ASSERT_TRUE(server->IsRunning());
        ASSERT_TRUE(server->IsListening());
    }
    void TearDown() override { server.reset(); }

    std::string name;
    Recorder recorder;
    std::unique_ptr<IPCServer> server;
};

std::string ServerFrame(const std::string& inName, const std::string& inKey, const std::string& inText)
{
    const std::string body = "source:" + inName + "\n" + inKey + ":" + inText;
    std::string frame(4, '\0');
    for (int i = 0; i < 4; ++i)
        frame[static_cast<size_t>(i)] = static_cast<char>((body.size() >> (8 * i)) & 0xFF);
    return frame + body;
}

TEST_F(SocketServerTest, AnswersARealPeerByteForByte)
{
    Start("answer");
    SocketPeer peer(SocketPath(name));
    ASSERT_TRUE(peer.IsConnected());
    ASSERT_TRUE(peer.Write(std::string("\x22\x00\x00\x00", 4) + "source:tester\nreply:1\nmessage:help"));
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "OK"));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.At(0).source, "tester");
    EXPECT_EQ(recorder.At(0).text, "help");
    EXPECT_TRUE(recorder.At(0).reply);
    EXPECT_EQ(recorder.At(0).id, 1);
    EXPECT_TRUE(recorder.At(0).remote);

    // Owner only.
    struct stat status{};
    ASSERT_EQ(::stat(SocketPath(name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(SocketServerTest, FramesInPiecesAndTogether)
{
    Start("pieces");
    SocketPeer peer(SocketPath(name));
    ASSERT_TRUE(peer.IsConnected());
    // One byte at a time, the length field included.
    const std::string first = ClientFrame("p", "first");
    for (char byte : first)
        ASSERT_TRUE(peer.Write(std::string(1, byte)));
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "OK"));
    // Two frames in one write arrive in order; without a reply line nothing is answered.
    ASSERT_TRUE(peer.Write(ClientFrame("p", "second", nullptr) + ClientFrame("p", "third", "1")));
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "OK"));
    ASSERT_EQ(recorder.Count(), 3u);
    EXPECT_EQ(recorder.At(1).text, "second");
    EXPECT_FALSE(recorder.At(1).reply);
    EXPECT_EQ(recorder.At(2).text, "third");
}

TEST_F(SocketServerTest, ReplyOnlyOncePerMessage)
{
    Start("once");
    std::mutex mutex;
    std::vector<bool> results;
    server->StopServer();
    server->RunServer([&](const std::shared_ptr<IMessageServer::Session>& inSession, const std::string&, bool) {
        const bool first = inSession->Reply("first");
        const bool second = inSession->Reply("second");
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(first);
        results.push_back(second);
    });
    SocketPeer peer(SocketPath(name));
    ASSERT_TRUE(peer.Write(ClientFrame("p", "x", "1") + ClientFrame("p", "y", "0")));
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "first"));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return results.size() >= 4;
    }));
    server->StopServer();
    EXPECT_EQ(results, (std::vector<bool>{true, false, false, false}));
}

TEST_F(SocketServerTest, MalformedAndOversizedFramesCloseOnlyTheirConnection)
{
    Start("refuse");
    const std::string bad[] = {
        std::string(4, '\0'),
        ClientFrame("p", "x", "2"),
        std::string("\x09\x00\x00\x00", 4) + "sourcex\nz",
        // Over the limit: the length alone closes the connection.
        std::string("\x00\x00\x20\x00", 4),
    };
    for (const auto& frame : bad)
    {
        SocketPeer peer(SocketPath(name));
        ASSERT_TRUE(peer.IsConnected());
        ASSERT_TRUE(peer.Write(frame));
        EXPECT_TRUE(peer.WaitClosed());
    }
    EXPECT_EQ(recorder.Count(), 0u);
    // The server goes on.
    SocketPeer peer(SocketPath(name));
    ASSERT_TRUE(peer.Write(ClientFrame("p", "after")));
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "OK"));
}

TEST_F(SocketServerTest, AFailingHandlerIsAnsweredAndTheServerGoesOn)
{
    Start("throws");
    recorder.SetAnswer([](const std::string& inText) -> std::string {
        if (inText == "boom")
            throw std::runtime_error("boom happened");
        if (inText == "own")
            throw CException("the bank is not there", __FILE__, __LINE__);
        return "fine";
    });
    SocketPeer peer(SocketPath(name));
    ASSERT_TRUE(peer.Write(ClientFrame("p", "boom")));
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "Error: boom happened"));
    // Where our own error was thrown is the log's.
    ASSERT_TRUE(peer.Write(ClientFrame("p", "own")));
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "Error: the bank is not there"));
    ASSERT_TRUE(peer.Write(ClientFrame("p", "again")));
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "fine"));
    EXPECT_TRUE(server->IsRunning());
}

TEST_F(SocketServerTest, SecondServerTakesOverWhenTheFirstStops)
{
    Start("takeover");
    SocketServer second(name);
    Recorder secondRecorder;
    second.RunServer(secondRecorder.Callback());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_FALSE(second.IsListening());
    // The first one still answers, and its socket file is untouched by the second.
    {
        SocketPeer peer(SocketPath(name));
        ASSERT_TRUE(peer.Write(ClientFrame("p", "to first")));
        EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "OK"));
    }
    const auto stopped = std::chrono::steady_clock::now();
    server.reset();
    ASSERT_TRUE(WaitFor([&] { return second.IsListening(); }));
    const auto takeover = std::chrono::steady_clock::now() - stopped;
    RecordProperty("takeover_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(takeover).count()));
    SocketPeer peer(SocketPath(name));
    ASSERT_TRUE(peer.Write(ClientFrame("p", "to second")));
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "OK"));
    EXPECT_EQ(secondRecorder.Count(), 1u);
}

TEST_F(SocketServerTest, StaleSocketFileIsReplacedAndALinkedLockFileRefused)
{
    name = UniqueName("stale");
    // A socket file of a process that is gone.
    {
        SocketServer gone(name);
        gone.RunServer({});
        ASSERT_TRUE(gone.IsListening());
    }
    ASSERT_EQ(::mknod(SocketPath(name).c_str(), S_IFREG | 0600, 0), 0);
    server = std::make_unique<IPCServer>(name, TransportKind::kSocket);
    server->RunServer(recorder.Callback());
    ASSERT_TRUE(server->IsListening());
    server.reset();

    // A lock file that is a link is never followed.
    const std::string lockPath = SocketPath(name) + ".lock";
    ::unlink(lockPath.c_str());
    const std::string target = lockPath + ".target";
    ASSERT_EQ(::symlink(target.c_str(), lockPath.c_str()), 0);
    SocketServer linked(name);
    linked.RunServer({});
    EXPECT_FALSE(linked.IsListening());
    linked.StopServer();
    struct stat status{};
    EXPECT_NE(::stat(target.c_str(), &status), 0);
    ::unlink(lockPath.c_str());
}

TEST_F(SocketServerTest, AnotherUsersConnectionIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    // In a folder every user may reach, as /tmp is: only the server keeps the stranger out.
    OwnSocketFolder shared("lumo-ipc-shared");
    ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
    Start("peer-uid");
    const std::string path = SocketPath(name);
    // Even where the file lets everyone in, the server closes a stranger's connection.
    for (bool openToAll : {false, true})
    {
        if (openToAll)
        {
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(10);
            SocketPeer peer(path);
            if (!peer.IsConnected())
                ::_exit(peer.GetError() == EACCES ? 1 : 11);
            peer.Write(ClientFrame("stranger", "help"));
            ::_exit(peer.WaitClosed() && peer.ReadFrame().empty() ? 2 : 12);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), openToAll ? 2 : 1);
    }
    EXPECT_EQ(recorder.Count(), 0u);
    server.reset();
}

TEST_F(SocketServerTest, SessionsRunsPostedMessagesAndNotifications)
{
    Start("sessions");
    // A second RunServer keeps the first callback.
    Recorder other;
    server->RunServer(other.Callback());
    server->PostLocalMessage("local", "posted");
    ASSERT_TRUE(WaitFor([&] { return recorder.Count() == 1; }));
    const Received posted = recorder.At(0);
    EXPECT_EQ(posted.source, "local");
    EXPECT_EQ(posted.id, -1);
    EXPECT_FALSE(posted.remote);
    EXPECT_FALSE(posted.reply);

    SocketPeer peer(SocketPath(name));
    ASSERT_TRUE(peer.Write(ClientFrame("p", "hello")));
    ASSERT_FALSE(peer.ReadFrame().empty());
    EXPECT_EQ(server->GetSessionCount(), 1u);
    server->SendNotification(recorder.Last(), "news");
    EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "notif", "news"));
    EXPECT_TRUE(WaitFor([&] { return !server->HasPendingNotifications(); }));
    EXPECT_EQ(other.Count(), 0u);

    // A fresh run numbers its sessions from 1 again and drops notifications of the old one.
    const auto oldSession = recorder.Last();
    server->StopServer();
    EXPECT_FALSE(server->IsRunning());
    server->RunServer(recorder.Callback());
    server->SendNotification(oldSession, "stale");
    EXPECT_TRUE(WaitFor([&] { return !server->HasPendingNotifications(); }));
    SocketPeer again(SocketPath(name));
    ASSERT_TRUE(again.Write(ClientFrame("p", "hello")));
    ASSERT_FALSE(again.ReadFrame().empty());
    EXPECT_EQ(recorder.At(recorder.Count() - 1).id, 1);
}

// A test run names a folder of its own for the sockets; the product, which sets nothing, keeps
// "/tmp".
TEST(SocketFolder, ARunsOwnFolderHoldsTheSocketAndTheProductKeepsTmp)
{
    OwnSocketFolder own("lumo-ipc-folder");
    const std::string folder = own.Path();
    ASSERT_NE(folder, "");
    ::unsetenv("LUMO_CONSOLE_SOCKET_FOLDER");
    const std::string name = UniqueName("folder");
    EXPECT_EQ(SocketServer(name).GetSocketPath(), "/tmp/Corvane." + name);
    ::setenv("LUMO_CONSOLE_SOCKET_FOLDER", "", 1);
    EXPECT_EQ(SocketServer(name).GetSocketPath(), "/tmp/Corvane." + name);

    ::setenv("LUMO_CONSOLE_SOCKET_FOLDER", folder.c_str(), 1);
    {
        Recorder recorder;
        IPCServer server(name, TransportKind::kSocket);
        server.RunServer(recorder.Callback());
        ASSERT_TRUE(server.IsListening());
        SocketPeer peer(folder + "/Corvane." + name);
        ASSERT_TRUE(peer.Write(ClientFrame("p", "here")));
        EXPECT_EQ(peer.ReadFrame(), ServerFrame(name, "message", "OK"));
        struct stat status{};
        EXPECT_NE(::stat(("/tmp/Corvane." + name).c_str(), &status), 0);
    }
    // The socket went with its server; its lock file stays, for the next server of the name.
    ::unlink((folder + "/Corvane." + name + ".lock").c_str());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A server that cannot listen says why, and whether it waits for another process of the same user
// to let the name go; once it listens it has nothing to say. Each case in a folder of its own.
TEST(SocketServerListening, SaysWhyItDoesNotListen)
{
    OwnSocketFolder own("lumo-ipc-why");
    const std::string top = own.Path();
    ASSERT_NE(top, "");
    const struct
    {
        const char* what;
        std::string folder;   // below the case's own
        std::function<void(const std::string& inLock)> prepare;
        const char* said;
        bool waiting;
    } cases[] = {
        {"a free name", "", [](const std::string&) {}, "", false},
        {"a link for a lock file", "", [](const std::string& inLock) { ASSERT_EQ(::symlink("elsewhere", inLock.c_str()), 0); },
         "is a link", false},
        {"another user's lock file", "",
         [](const std::string& inLock) {
             const int file = ::open(inLock.c_str(), O_CREAT | O_WRONLY, 0600);
             ASSERT_GE(file, 0);
             ASSERT_EQ(::fchown(file, 65534, 65534), 0);
             ::close(file);
         },
         "belongs to another user (id 65534)", false},
        {"a folder that is not there", "/missing", [](const std::string&) {}, "cannot open", false},
        {"a path longer than a socket's", "/" + std::string(120, 'x'), [](const std::string&) {}, "longer than", false},
    };
    for (size_t k = 0; k < std::size(cases); ++k)
    {
        const auto& c = cases[k];
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's lock file" && ::geteuid() != 0)
            continue;   // only root gives a file to another user
        const std::string folder = top + "/" + std::to_string(k);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ::setenv("LUMO_CONSOLE_SOCKET_FOLDER", (folder + c.folder).c_str(), 1);
        const std::string name = UniqueName("why");
        ASSERT_NO_FATAL_FAILURE(c.prepare(SocketPath(name) + ".lock"));
        SocketServer server(name);
        server.RunServer({});
        const IMessageServer::ListenProblem problem = server.GetListenProblem();
        EXPECT_EQ(server.IsListening(), *c.said == '\0');
        EXPECT_NE(problem.mWhy.find(c.said), std::string::npos) << problem.mWhy;
        EXPECT_EQ(problem.mWhy.empty(), *c.said == '\0') << problem.mWhy;
        EXPECT_EQ(problem.mWaiting, c.waiting);
        if (*c.said != '\0') {
            EXPECT_NE(problem.mWhy.find(SocketPath(name)), std::string::npos) << "names where: " << problem.mWhy;
        }
    }

    // The name's lock held by another of this user's processes (a descriptor of its own): the
    // server waits, says so, and listens with nothing to say once the lock goes.
    ::setenv("LUMO_CONSOLE_SOCKET_FOLDER", top.c_str(), 1);
    const std::string name = UniqueName("why-waiting");
    const int held = ::open((SocketPath(name) + ".lock").c_str(), O_CREAT | O_RDONLY | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    SocketServer server(name);
    server.RunServer({});
    EXPECT_FALSE(server.IsListening());
    EXPECT_TRUE(server.GetListenProblem().mWaiting);
    EXPECT_NE(server.GetListenProblem().mWhy.find("another process of yours"), std::string::npos)
        << server.GetListenProblem().mWhy;
    ::close(held);
    EXPECT_TRUE(WaitFor([&] { return server.IsListening(); }));
    EXPECT_EQ(server.GetListenProblem().mWhy, "");
    EXPECT_FALSE(server.GetListenProblem().mWaiting);
    server.StopServer();
}

TEST(IPCServerFacade, WithoutTransportNothingHappens)
{
    IPCServer server("unused", TransportKind::kService);
    EXPECT_FALSE(server.HasTransport());
    server.RunServer([](const std::shared_ptr<IMessageServer::Session>&, const std::string&, bool) {});
    server.PostLocalMessage("a", "b");
    EXPECT_FALSE(server.IsRunning());
    EXPECT_FALSE(server.IsListening());
    EXPECT_NE(server.GetListenProblem().mWhy, "");
    EXPECT_EQ(server.GetSessionCount(), 0u);
    server.StopServer();

    // Stopping a server never started returns at once; posting before a run does nothing.
    SocketServer idle(UniqueName("idle"));
    idle.PostLocalMessage("a", "b");
    idle.StopServer();
    EXPECT_FALSE(idle.IsRunning());
}

} // namespace
} // namespace Corvane::IPC
