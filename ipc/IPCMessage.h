#pragma once
// The frames of the socket transport, both directions: a 4-byte little-endian body length, then
// the body: "source" + a separator + the sender's name + "\n", optionally "reply:" + "1" or "0" +
// "\n", then "message:" or "notif:" and the text.
//
// Threads: any; no state.

#include <cstdint>
#include <istream>
#include <string>

namespace Corvane::IPC
{

// A body longer than this closes the connection: the length comes from the peer.
constexpr uint32_t kMaxFrameBody = 1u << 20;

struct IPCMessage
{
    std::string mSource;
    bool mReplyExpected = false;
    bool mNotification = false;

    // Reads the header of a body from the stream (the text follows); whether it is valid.
    bool Parse(std::istream& ioStream);
};

// The message text of the rest of a body: its lines joined with "\n", leading empty lines and
// one final line feed dropped.
std::string ReadMessageText(std::istream& ioStream);

// A whole incoming body: header and text; false for a malformed header.
bool ParseFrameBody(const std::string& inBody, IPCMessage& outHeader, std::string& outText);

// A whole outgoing frame, length field included: "source:" + name + "\n" + key + ":" + text.
std::string BuildFrame(const std::string& inServerName, const std::string& inKey, const std::string& inText);

} // namespace Corvane::IPC
