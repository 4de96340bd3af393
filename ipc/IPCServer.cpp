/*
 * Forwards the message-server operations to a transport that the constructor picks once and that
 * stays in place until destruction. With a kind other than kSocket the pointer stays null, which
 * is why the methods test it before use. Answers to the queries come straight from the transport;
 * no other state is kept here.
 */
#include "ipc/IPCServer.h"

#include "ipc/SocketServer.h"

namespace Corvane::IPC
{

IPCServer::IPCServer(const std::string& inName, TransportKind inKind) : IMessageServer(inName)
{
    if (inKind == TransportKind::kSocket)
        mTransport = std::make_unique<SocketServer>(inName);
}

IPCServer::~IPCServer()
{
    // Stopping twice does no harm: SocketServer's destructor calls StopServer again and then finds
    // no thread left to wait for.
    if (mTransport)
        mTransport->StopServer();
}

void IPCServer::SetThreadName(const std::string& inName)
{
    if (mTransport)
        mTransport->SetThreadName(inName);
}

void IPCServer::RunServer(const MessageCallback& inCallback)
{
    if (mTransport)
        mTransport->RunServer(inCallback);
}

bool IPCServer::IsRunning() const { return mTransport && mTransport->IsRunning(); }

void IPCServer::StopServer()
{
    if (mTransport)
        mTransport->StopServer();
}

void IPCServer::SendNotification(const std::weak_ptr<Session>& inSession, const std::string& inText)
{
    if (mTransport)
        mTransport->SendNotification(inSession, inText);
}

bool IPCServer::HasPendingNotifications() const { return mTransport && mTransport->HasPendingNotifications(); }

bool IPCServer::IsListening() const { return mTransport && mTransport->IsListening(); }

IMessageServer::ListenProblem IPCServer::GetListenProblem() const
{
    // The false stands for mWaiting: trying again later would not bring a transport.
    if (!mTransport)
        return {"this system has no transport for the console", false};
    return mTransport->GetListenProblem();
}

uint32_t IPCServer::GetSessionCount() const { return mTransport ? mTransport->GetSessionCount() : 0; }

void IPCServer::PostLocalMessage(std::string inSource, std::string inText)
{
    if (mTransport)
        mTransport->PostLocalMessage(std::move(inSource), std::move(inText));
}

} // namespace Corvane::IPC
