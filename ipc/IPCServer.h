#pragma once
// The message server of an instance name over one transport, chosen at construction.
// Threads: as IMessageServer.

#include "ipc/IMessageServer.h"

#include <memory>

namespace Corvane::IPC
{

enum class TransportKind : int32_t
{
    // The system's service transport, not present on this platform: the facade has no transport.
    kService = 0,
    // The Unix-domain socket "/tmp/Corvane." + name (SocketServer.h: the folder a test run sets).
    kSocket = 1,
};

class IPCServer : public IMessageServer
{
public:
    // Opens nothing and starts no thread; RunServer does. Without a transport every operation
    // does nothing and the queries answer false or 0.
    IPCServer(const std::string& inName, TransportKind inKind);
    // Stops the transport (waiting for its thread) before it goes.
    ~IPCServer() override;

    void SetThreadName(const std::string& inName) override;
    void RunServer(const MessageCallback& inCallback) override;
    bool IsRunning() const override;
    void StopServer() override;
    void SendNotification(const std::weak_ptr<Session>& inSession, const std::string& inText) override;
    bool HasPendingNotifications() const override;
    bool IsListening() const override;
    // Without a transport: that there is none.
    ListenProblem GetListenProblem() const override;
    uint32_t GetSessionCount() const override;
    void PostLocalMessage(std::string inSource, std::string inText) override;

    bool HasTransport() const { return mTransport != nullptr; }

private:
    std::unique_ptr<IMessageServer> mTransport;
};

} // namespace Corvane::IPC
