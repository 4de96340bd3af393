#pragma once
// The senders that turn one output action and one parameter value into the MIDI messages of a
// hardware controller (system-exclusive messages in protocol versions 1 to 3, and RPN/NRPN
// controller sequences), the table that picks a sender by kind and version, and the one send
// path every message takes. Senders keep no state; they run on the thread that executes the
// action, inside the output manager's port lock.

#include "vodizivudo/src/Midi/ControllerDescription.h"
#include "vodizivudo/src/Params/ParamValue.h"
#include "vodizivudo/src/VST3/ControllerServices.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

// The manufacturer identifier written after F0 in every system-exclusive message.
inline constexpr std::array<uint8_t, 3> kSysexManufacturerId = {0x00, 0x7F, 0x5C};

// What the senders read of the current controller.
struct SenderContext
{
    int32_t mPatchIdSetValues = 0;
    int32_t mPatchIdGlobal = 0;
};

using ActionSender = void (*)(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                              const SenderContext& inContext);

// The sender of a kind in a protocol version (1..3); null for an empty cell, for
// send_current_values and out of range.
ActionSender FindActionSender(ActionKind inKind, uint64_t inVersion);

// The bytes as two lower-case hexadecimal digits each, each followed by a space.
std::string HexDump(const uint8_t* inBytes, size_t inSize);

// Logs the bytes (category "midi", level 0) and writes the message; the port's answer.
bool SendMidiMessageToPort(IMidiOutputPort& ioPort, const std::vector<uint8_t>& inMessage);

// A system-exclusive message: F0, the manufacturer identifier, the body, F7. A body byte above
// 7 bits would end the message early on the wire: such a message is refused (logged, not sent).
bool SendSysex(IMidiOutputPort& ioPort, const std::vector<uint8_t>& inBody);

// Text for a system-exclusive body: 7-bit bytes as they are, each other UTF-8 character as one
// "?" (a multi-byte character gives one question mark).
std::vector<uint8_t> SevenBitText(const uint8_t* inBytes, size_t inSize);

// The step of a value among n entries: v x n truncated toward zero, clamped to 0..n - 1.
int32_t StepOf(float inValue, int32_t inCount);

} // namespace Corvane::VodizivUdo
