// The remote console's socket as a peer feeds it: the bytes go through a connected socket pair
// into a session, which reads the length fields and bodies, parses the headers and answers.
#include "FuzzTargets.h"

#include "ipc/SocketSession.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Corvane::Fuzz
{

int IpcFrames(const uint8_t* inData, size_t inSize)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    size_t delivered = 0;
    auto session = std::make_shared<IPC::SocketSession>(
        1, ends[0], "fuzz", [&delivered](const std::shared_ptr<IPC::IMessageServer::Session>& inSession,
                                         const std::string& inText, bool inReplyExpected) {
            ++delivered;
            if (inReplyExpected)
                inSession->Reply(inText);
        });
    char answers[4096];
    size_t written = 0;
    // In pieces of varying size, so that frames split anywhere.
    for (size_t piece = 1; written < inSize && session->GetState() != IPC::SocketSession::kClosed; piece = piece % 7 + 1)
    {
        const size_t count = std::min(piece, inSize - written);
        const ssize_t sent = ::send(ends[1], inData + written, count, MSG_NOSIGNAL);
        if (sent <= 0)
            break;
        written += static_cast<size_t>(sent);
        if (session->GetState() == IPC::SocketSession::kWriting)
            session->FlushSendBuffer(false);
        else
            session->ReadMessage();
        while (::read(ends[1], answers, sizeof(answers)) > 0)
        {
        }
    }
    session.reset();
    ::close(ends[1]);
    return delivered > inSize ? 1 : 0;
}

} // namespace Corvane::Fuzz
