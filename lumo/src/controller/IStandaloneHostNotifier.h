#pragma once
// The channel by which the controller and the editor view report state to the maker's standalone
// application when it hosts the plug-in: numbered messages with payloads. The application attaches
// an IStandaloneHostListener; what it does with the messages is its own affair.
//
// Threads: the message thread only (the listener is attached and detached on the sending thread).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IStandaloneHostListener
{
public:
    virtual ~IStandaloneHostListener() = default;
    // The payload's size and meaning follow from the message id; null when there is none.
    virtual void OnStandaloneHostEvent(int32_t inMessageId, const void* inPayload) = 0;
};

// Payload of message 3.
struct StandaloneDataBlock
{
    const void* mData;
    size_t mSize;
};

// Payload of messages 13 and 16: a count and the first element.
template <class T>
struct StandaloneList
{
    size_t mCount;
    const T* mFirst;
};

using StandaloneRecord = std::array<uint8_t, 512>;

class IStandaloneHostNotifier
{
public:
    virtual ~IStandaloneHostNotifier() = default;

    virtual void SendSignal0() = 0;
    // Non-empty text reaches a listener only; empty text is a message without payload.
    virtual void SendText1(const std::string& inText) = 0;
    virtual void SendText2(const std::string& inText) = 0;
    virtual void SendFlag4(uint8_t inFlag) = 0;
    // The text with its terminating zero; empty text is a message without payload.
    virtual void SendText5(const std::string& inText) = 0;
    virtual void SendText6(const std::string& inText) = 0;
    virtual void SendSignal7() = 0;
    virtual void SendBytes8(uint8_t inFirst, uint8_t inSecond) = 0;
    // Reaches a listener only.
    virtual void SendDataBlock3(const void* inData, size_t inSize) = 0;
    virtual void SendFloat9(float inValue) = 0;
    virtual void SendInteger10(int32_t inValue) = 0;
    virtual void SendByte12(uint8_t inValue) = 0;
    // Reaches a listener only.
    virtual void SendObject11(void* inObject) = 0;
    virtual void SendByte14(uint8_t inValue) = 0;
    virtual void SendRecords13(const std::vector<StandaloneRecord>& inRecords) = 0;
    virtual void SendValues16(const std::vector<int32_t>& inValues) = 0;
    // Attaches the listener and delivers what waited for it; null detaches.
    virtual void SetListener(IStandaloneHostListener* inListener) = 0;
    // Detaches; what is pending stays.
    virtual void RemoveListener() = 0;
};

} // namespace Corvane::JuceCorvaneLib
