// The frames' bytes and the header rules, without a socket.
#include "ipc/IPCMessage.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Corvane::IPC
{
namespace
{

TEST(MessageFormat, FramesAreByteExact)
{
    // The answer OK of the console: a 32-byte body.
    const std::string answer = BuildFrame("Lumo V.control", "message", "OK");
    EXPECT_EQ(answer, std::string("\x20\x00\x00\x00", 4) + "source:Lumo V.control\nmessage:OK");

    // A client named tester asking for an answer to help: a 34-byte body.
    const std::string body = "source:tester\nreply:1\nmessage:help";
    ASSERT_EQ(body.size(), 34u);
    IPCMessage header;
    std::string text;
    ASSERT_TRUE(ParseFrameBody(body, header, text));
    EXPECT_EQ(header.mSource, "tester");
    EXPECT_TRUE(header.mReplyExpected);
    EXPECT_EQ(text, "help");

    const std::string notification = BuildFrame("n", "notif", "");
    EXPECT_EQ(notification, std::string("\x0f\x00\x00\x00", 4) + "source:n\nnotif:");
}

struct HeaderCase
{
    const char* body;
    bool valid;
    const char* source;
    bool reply;
    bool notification;
    const char* text;
};

TEST(MessageFormat, HeaderRules)
{
    const HeaderCase cases[] = {
        {"", false, "", false, false, ""},
        {"sourc\nmessage:x", false, "", false, false, ""},
        {"origin:x\nmessage:x", false, "", false, false, ""},
        {"source:a\nreply:2\nmessage:x", false, "", false, false, ""},
        {"source:a\nreply:10\nmessage:x", false, "", false, false, ""},
        {"source:a\nanswer:x", false, "", false, false, ""},
        {"source:a\nmessage", false, "", false, false, ""},
        {"source:a\nmessage:x", true, "a", false, false, "x"},
        {"source:a\nreply:0\nmessage:x", true, "a", false, false, "x"},
        {"source:a\nnotif:x", true, "a", false, true, "x"},
        {"source:\nmessage:x", true, "", false, false, "x"},
        {"source-peer\nmessage:x", true, "peer", false, false, "x"},
        // Lines: an empty line between two survives, leading empty lines and one final line
        // feed go.
        {"source:a\nmessage:one\n\ntwo", true, "a", false, false, "one\n\ntwo"},
        {"source:a\nmessage:\n\none", true, "a", false, false, "one"},
        {"source:a\nmessage:one\n", true, "a", false, false, "one"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        IPCMessage header;
        std::string text;
        ASSERT_EQ(ParseFrameBody(c.body, header, text), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(header.mSource, c.source);
        EXPECT_EQ(header.mReplyExpected, c.reply);
        EXPECT_EQ(header.mNotification, c.notification);
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
} // namespace Corvane::IPC
