/*
 * Splits a frame body into header fields and text, and builds outgoing frames. ParseFrameBody runs
 * Parse and then ReadMessageText on one stream, in that order, because Parse stops just past the
 * key's colon, where the text begins. Bodies come in without their length field, while BuildFrame
 * puts one in front.
 */
#include "ipc/IPCMessage.h"

#include <sstream>

namespace Corvane::IPC
{

bool IPCMessage::Parse(std::istream& ioStream)
{
    mSource.clear();
    mReplyExpected = false;
    mNotification = false;

    std::string line;
    std::getline(ioStream, line);
    // Seven characters keep substr(7) in range; "source:" alone passes with an empty name.
    if (line.size() < 7 || line.compare(0, 6, "source") != 0)
        return false;
    // The seventh character is a separator of any value.
    mSource = line.substr(7);

    // A key ends at its ':', which must be there.
    std::string key;
    std::getline(ioStream, key, ':');
    // End-of-file here means no colon was found: a colon as the last character ends the read
    // before that flag is set.
    if (!ioStream || ioStream.eof())
        return false;
    if (key == "reply")
    {
        std::string value;
        std::getline(ioStream, value);
        if (value == "1")
            mReplyExpected = true;
        else if (value != "0")
            return false;
        std::getline(ioStream, key, ':');
        if (!ioStream || ioStream.eof())
            return false;
    }
    if (key == "notif")
    {
        mNotification = true;
        return true;
    }
    return key == "message";
}

std::string ReadMessageText(std::istream& ioStream)
{
    std::string text;
    std::string line;
    while (true)
    {
        // A read at the end leaves the line as it was.
        line.clear();
        const bool read = static_cast<bool>(std::getline(ioStream, line));
        if (!read && line.empty())
            break;
        // Leading empty lines add no separator, so "\n\na\nb\n" becomes "a\nb".
        if (!text.empty())
            text += '\n';
        text += line;
        if (!read)
            break;
    }
    return text;
}

bool ParseFrameBody(const std::string& inBody, IPCMessage& outHeader, std::string& outText)
{
    std::istringstream stream(inBody);
    // On failure outText keeps its old value, though outHeader may already be changed.
    if (!outHeader.Parse(stream))
        return false;
    outText = ReadMessageText(stream);
    return true;
}

std::string BuildFrame(const std::string& inServerName, const std::string& inKey, const std::string& inText)
{
    std::string frame(4, '\0');
    frame += "source:";
    frame += inServerName;
    frame += '\n';
    frame += inKey;
    frame += ':';
    frame += inText;
    const auto length = static_cast<uint32_t>(frame.size() - 4);
    // Low byte first: a 300-byte body gives 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        frame[static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFFu);
    return frame;
}

} // namespace Corvane::IPC
