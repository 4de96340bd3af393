#pragma once
// Messages for the standalone application: delivered at once to an attached listener, else kept
// (the last payload of each message id, and the record and value lists) until one attaches.
//
// Threads: the message thread only; no lock.

#include "lumo/src/controller/IStandaloneHostNotifier.h"

#include <map>

namespace Corvane::JuceCorvaneLib
{

class StandaloneHostNotifier : public IStandaloneHostNotifier
{
public:
    ~StandaloneHostNotifier() override = default;

    void SendSignal0() override;
    void SendText1(const std::string& inText) override { SendListenerOnlyText(1, inText); }
    void SendText2(const std::string& inText) override { SendListenerOnlyText(2, inText); }
    void SendFlag4(uint8_t inFlag) override { Send(4, &inFlag, 1); }
    void SendText5(const std::string& inText) override { SendTerminatedText(5, inText); }
    void SendText6(const std::string& inText) override { SendTerminatedText(6, inText); }
    void SendSignal7() override;
    void SendBytes8(uint8_t inFirst, uint8_t inSecond) override;
    void SendDataBlock3(const void* inData, size_t inSize) override;
    void SendFloat9(float inValue) override { Send(9, &inValue, sizeof(inValue)); }
    void SendInteger10(int32_t inValue) override { Send(10, &inValue, sizeof(inValue)); }
    void SendByte12(uint8_t inValue) override { Send(12, &inValue, 1); }
    void SendObject11(void* inObject) override;
    void SendByte14(uint8_t inValue) override { Send(14, &inValue, 1); }
    void SendRecords13(const std::vector<StandaloneRecord>& inRecords) override;
    void SendValues16(const std::vector<int32_t>& inValues) override;
    void SetListener(IStandaloneHostListener* inListener) override;
    void RemoveListener() override { mListener = nullptr; }

    // With a listener: forwards (id, bytes); without: keeps a copy of the bytes as the pending
    // message of that id (an empty one when the bytes are null).
    void Send(int32_t inMessageId, const void* inBytes, size_t inSize);

    IStandaloneHostListener* GetListener() const { return mListener; }
    const std::map<int32_t, std::vector<uint8_t>>& GetPendingMessages() const { return mPendingMessages; }
    const std::vector<StandaloneRecord>& GetPendingRecords() const { return mPendingRecords; }
    const std::vector<int32_t>& GetPendingValues() const { return mPendingValues; }

private:
    void SendListenerOnlyText(int32_t inMessageId, const std::string& inText);
    void SendTerminatedText(int32_t inMessageId, const std::string& inText);

    // Ordered by id, so that an attaching listener receives them in a fixed order.
    std::map<int32_t, std::vector<uint8_t>> mPendingMessages;
    std::vector<StandaloneRecord> mPendingRecords;
    std::vector<int32_t> mPendingValues;
    IStandaloneHostListener* mListener = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
