/*
 * Passes numbered messages to one listener, or stores some of them until a listener is set. Byte
 * messages go through Send, which keeps the latest payload per id, while the two lists have stores
 * of their own. Messages that carry a caller's pointer are dropped when nobody listens, since the
 * pointer may no longer be valid later.
 */
#include "lumo/src/controller/StandaloneHostNotifier.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int32_t kRecordsMessage = 13;
constexpr int32_t kValuesMessage = 16;
} // namespace

void StandaloneHostNotifier::Send(int32_t inMessageId, const void* inBytes, size_t inSize)
{
    if (mListener != nullptr)
    {
        // The size is not passed on, so the listener must know the length from the id or find a
        // terminator.
        mListener->OnStandaloneHostEvent(inMessageId, inBytes);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(inBytes);
    mPendingMessages[inMessageId] = bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + inSize)
                                                     : std::vector<uint8_t>();
}

void StandaloneHostNotifier::SendSignal0() { Send(0, nullptr, 0); }

void StandaloneHostNotifier::SendSignal7() { Send(7, nullptr, 0); }

void StandaloneHostNotifier::SendBytes8(uint8_t inFirst, uint8_t inSecond)
{
    const uint8_t bytes[2] = {inFirst, inSecond};
    Send(8, bytes, sizeof(bytes));
}

void StandaloneHostNotifier::SendListenerOnlyText(int32_t inMessageId, const std::string& inText)
{
    // Empty text is sent as null and can be stored; other text is lost without a listener.
    if (inText.empty())
        Send(inMessageId, nullptr, 0);
    else if (mListener != nullptr)
        mListener->OnStandaloneHostEvent(inMessageId, inText.data());
}

void StandaloneHostNotifier::SendTerminatedText(int32_t inMessageId, const std::string& inText)
{
    // The extra byte stores the terminator, so a copy replayed later is still a C string: "hi"
    // takes 3 bytes.
    if (inText.empty())
        Send(inMessageId, nullptr, 0);
    else
        Send(inMessageId, inText.c_str(), inText.size() + 1);
}

void StandaloneHostNotifier::SendDataBlock3(const void* inData, size_t inSize)
{
    if (mListener == nullptr)
        return;
    // The block lives on the stack and borrows the data, so it is valid only during the call.
    const StandaloneDataBlock block{inData, inSize};
    mListener->OnStandaloneHostEvent(3, &block);
}

void StandaloneHostNotifier::SendObject11(void* inObject)
{
    if (mListener != nullptr)
        mListener->OnStandaloneHostEvent(11, inObject);
}

void StandaloneHostNotifier::SendRecords13(const std::vector<StandaloneRecord>& inRecords)
{
    if (mListener == nullptr)
    {
        // Replaces the stored list, so an empty one discards what was waiting.
        mPendingRecords = inRecords;
        return;
    }
    const StandaloneList<StandaloneRecord> list{inRecords.size(), inRecords.data()};
    mListener->OnStandaloneHostEvent(kRecordsMessage, &list);
}

void StandaloneHostNotifier::SendValues16(const std::vector<int32_t>& inValues)
{
    if (mListener == nullptr)
    {
        mPendingValues = inValues;
        return;
    }
    const StandaloneList<int32_t> list{inValues.size(), inValues.data()};
    mListener->OnStandaloneHostEvent(kValuesMessage, &list);
}

void StandaloneHostNotifier::SetListener(IStandaloneHostListener* inListener)
{
    // Set before the replay, so that messages sent from within a callback are delivered directly
    // and not stored.
    mListener = inListener;
    if (mListener == nullptr)
        return;
    // Taken out first: the listener may send again while it is told.
    const auto pending = std::move(mPendingMessages);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    mPendingMessages.clear();
    // An empty payload becomes null again, just as a live signal delivers it.
    for (const auto& [id, bytes] : pending)
        mListener->OnStandaloneHostEvent(id, bytes.empty() ? nullptr : bytes.data());
    if (!mPendingRecords.empty())
    {
        const std::vector<StandaloneRecord> records = std::move(mPendingRecords);
        mPendingRecords.clear();
        const StandaloneList<StandaloneRecord> list{records.size(), records.data()};
        mListener->OnStandaloneHostEvent(kRecordsMessage, &list);
    }
}

} // namespace Corvane::JuceCorvaneLib
