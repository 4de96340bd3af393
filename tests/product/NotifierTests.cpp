// The channel to the standalone application: messages reach an attached listener at once, or wait
// (the last payload per id) until one attaches; some messages reach a listener only.

#include "lumo/src/controller/StandaloneHostNotifier.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// One delivered message, held as a copy so that a test can compare it after the callback has
// returned.
struct Received
{
    int32_t mId;
    std::vector<uint8_t> mBytes;   // copied from the payload by the size its id implies
    bool mNull;
};

// Stands in for the standalone application: it appends each event in order of arrival, so the
// tests can check messages by index.
class RecordingListener : public IStandaloneHostListener
{
public:
    void OnStandaloneHostEvent(int32_t inId, const void* inPayload) override
    {
        Received r{inId, {}, inPayload == nullptr};
        const auto* bytes = static_cast<const uint8_t*>(inPayload);
        // An event without a payload is still recorded, with mNull set and no bytes, as the test
        // of SendSignal0 expects.
        if (bytes != nullptr)
        {
            // The callback gets no length, so the id alone decides how many bytes are read. A case
            // with too large a size would read past the payload. An id without a case, such as 3,
            // is recorded with empty bytes, so only its arrival can be checked.
            switch (inId)
            {
            case 4: case 12: case 14: r.mBytes.assign(bytes, bytes + 1); break;
            case 8: r.mBytes.assign(bytes, bytes + 2); break;
            case 9: case 10: r.mBytes.assign(bytes, bytes + 4); break;
            // The terminating zero is copied too: "name" gives five bytes.
            case 1: case 2: case 5: case 6: r.mBytes.assign(bytes, bytes + std::strlen(reinterpret_cast<const char*>(bytes)) + 1); break;
            case 13:
            {
                // Only the first byte of each record is kept, enough to tell apart those made by
                // Record(): Record(1) and Record(2) give {1, 2}.
                const auto* list = static_cast<const StandaloneList<StandaloneRecord>*>(inPayload);
                for (size_t i = 0; i < list->mCount; ++i)
                    r.mBytes.push_back(list->mFirst[i][0]);
                break;
            }
            case 16:
            {
                // Each value is narrowed to one byte, so a test must send values from 0 to 255 to
                // compare them here.
                const auto* list = static_cast<const StandaloneList<int32_t>*>(inPayload);
                for (size_t i = 0; i < list->mCount; ++i)
                    r.mBytes.push_back(uint8_t(list->mFirst[i]));
                break;
            }
            default: break;
            }
        }
        mReceived.push_back(r);
    }
    std::vector<Received> mReceived;
};

StandaloneRecord Record(uint8_t inFirst)
{
    StandaloneRecord record{};
    record[0] = inFirst;
    return record;
}
} // namespace

TEST(StandaloneHostNotifier, KeepsTheLastPayloadOfEachMessageWithoutListener)
{
    StandaloneHostNotifier notifier;
    notifier.SendFlag4(1);
    notifier.SendFlag4(7);
    notifier.SendText1("not kept");
    // An empty text does wait, but as an entry without bytes, not even a terminator; "abc" below
    // waits as four bytes.
    notifier.SendText2("");
    notifier.SendText5("abc");
    notifier.SendText6("");
    notifier.SendFloat9(0.5f);
    notifier.SendInteger10(-3);
    notifier.SendBytes8(2, 9);
    notifier.SendDataBlock3("xyz", 3);   // listener only
    int object = 0;
    notifier.SendObject11(&object);      // listener only
    // The second list replaces the first instead of extending it, so {5} is left. It is read
    // through GetPendingValues(), not from the map of messages.
    notifier.SendValues16({1, 2});
    notifier.SendValues16({5});

    const auto& pending = notifier.GetPendingMessages();
    // at() throws for an id that is absent, so these lines also check that the message waits at
    // all.
    EXPECT_EQ(pending.at(4), std::vector<uint8_t>{7});
    EXPECT_EQ(pending.count(1), 0u);
    EXPECT_TRUE(pending.at(2).empty());
    EXPECT_EQ(pending.at(5), (std::vector<uint8_t>{'a', 'b', 'c', 0}));
    EXPECT_TRUE(pending.at(6).empty());
    float value = 0;
    std::memcpy(&value, pending.at(9).data(), 4);
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(pending.at(10).size(), 4u);
    EXPECT_EQ(pending.at(8), (std::vector<uint8_t>{2, 9}));
    EXPECT_EQ(pending.count(3), 0u);
    EXPECT_EQ(pending.count(11), 0u);
    EXPECT_EQ(notifier.GetPendingValues(), std::vector<int32_t>{5});
}

TEST(StandaloneHostNotifier, AttachingDeliversWhatWaitedOnce)
{
    StandaloneHostNotifier notifier;
    notifier.SendSignal0();
    notifier.SendFlag4(3);
    notifier.SendRecords13({Record(1), Record(2)});
    notifier.SendValues16({4});   // values wait but are not replayed on attachment

    RecordingListener listener;
    notifier.SetListener(&listener);
    // Delivery happens inside SetListener(). Send order and id order agree here (0, 4, 13), so the
    // checks below do not tell which of them the replay follows.
    ASSERT_EQ(listener.mReceived.size(), 3u);
    EXPECT_EQ(listener.mReceived[0].mId, 0);
    EXPECT_TRUE(listener.mReceived[0].mNull);
    EXPECT_EQ(listener.mReceived[1].mId, 4);
    EXPECT_EQ(listener.mReceived[1].mBytes, std::vector<uint8_t>{3});
    EXPECT_EQ(listener.mReceived[2].mId, 13);
    EXPECT_EQ(listener.mReceived[2].mBytes, (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(notifier.GetPendingMessages().empty());
    EXPECT_TRUE(notifier.GetPendingRecords().empty());

    // Attaching again replays nothing, because the first attachment emptied what was waiting.
    notifier.SetListener(&listener);
    EXPECT_EQ(listener.mReceived.size(), 3u);

    // Attached: everything goes straight through, listener-only messages included.
    notifier.SendText1("name");
    notifier.SendDataBlock3("xyz", 3);
    notifier.SendValues16({6, 7});
    ASSERT_EQ(listener.mReceived.size(), 6u);
    EXPECT_EQ(listener.mReceived[3].mBytes, (std::vector<uint8_t>{'n', 'a', 'm', 'e', 0}));
    EXPECT_EQ(listener.mReceived[4].mId, 3);
    EXPECT_EQ(listener.mReceived[5].mBytes, (std::vector<uint8_t>{6, 7}));
    EXPECT_TRUE(notifier.GetPendingMessages().empty());
}

TEST(StandaloneHostNotifier, DetachingKeepsLaterMessagesForTheNextListener)
{
    StandaloneHostNotifier notifier;
    RecordingListener first;
    notifier.SetListener(&first);
    notifier.RemoveListener();
    notifier.SendFloat9(0.25f);
    // The detached listener hears nothing; the float waits and goes to the second listener alone.
    EXPECT_TRUE(first.mReceived.empty());

    RecordingListener second;
    notifier.SetListener(&second);
    ASSERT_EQ(second.mReceived.size(), 1u);
    EXPECT_EQ(second.mReceived[0].mId, 9);
    float value = 0;
    std::memcpy(&value, second.mReceived[0].mBytes.data(), 4);
    EXPECT_EQ(value, 0.25f);
}
