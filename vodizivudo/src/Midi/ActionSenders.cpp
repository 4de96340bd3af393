/*
 * Each sender reduces a parameter value to a small integer or a piece of text, builds a message
 * body and hands it to SendSysex, or straight to SendMidiMessageToPort for RPN and NRPN.
 * FindActionSender chooses the sender from a table of kind by version. The value and LED senders
 * share two family functions and differ in the layout function passed in, so the choice of items
 * and numbers is written once. An itemId of -1 makes the senders that support lists use itemIds
 * instead. Senders return nothing, so a refused message shows up only in the log.
 */
#include "vodizivudo/src/Midi/ActionSenders.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Midi/ControllerDescriptionReader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Corvane::VodizivUdo
{

namespace
{
using Bytes = std::vector<uint8_t>;

uint8_t Low(int32_t inValue)
{
    // Keeps eight bits, not seven, so that an out-of-range number is caught later: 200 stays 0xC8
    // and -1 becomes 0xFF, and SendSysex refuses both. A number of 256 or more wraps before that
    // check, so 256 goes out as 0.
    return uint8_t(uint32_t(inValue) & 0xFFu);
}

uint8_t SubPlus(const ControllerAction& inAction)
{
    // A negative subCommandId is sent as 0, where plain Low would turn -1 into 0xFF and have the
    // message refused.
    return Low(std::max(inAction.subCommandId, 0));
}

int32_t OnValue(const ControllerAction& inAction)
{
    // An onValue of -1 means none was given, and the largest 7-bit value stands in.
    return inAction.onValue == -1 ? 127 : inAction.onValue;
}

std::string ListText(const std::vector<int32_t>& inIds)
{
    std::string text;
    for (size_t i = 0; i < inIds.size(); ++i)
        text += (i == 0 ? "" : ",") + std::to_string(inIds[i]);
    return text;
}

std::string DataText(const ParamValue& inValue)
{
    if (inValue.IsFloat())
        return std::to_string(inValue.GetFloat());
    // The size is passed explicitly, so the data needs no terminating zero.
    return std::string(reinterpret_cast<const char*>(inValue.GetData()), size_t(inValue.GetSize()));
}

// How one message of the value and LED families is laid out for an item and a number.
using Layout = Bytes (*)(const ControllerAction&, const SenderContext&, int32_t inItem, int32_t inNumber);

Bytes SetValueV1Layout(const ControllerAction&, const SenderContext&, int32_t inItem, int32_t inNumber)
{
    // Item and number are masked to 7 bits, so an item of 130 goes out as 2; the version 2 layouts
    // use Low and leave such a value to be refused.
    return {0x02, 0x02, 0x03, uint8_t(inItem & 0x7F), uint8_t(inNumber & 0x7F)};
}
Bytes SetLedV1Layout(const ControllerAction&, const SenderContext&, int32_t inItem, int32_t inNumber)
{
    return {0x02, 0x08, 0x03, uint8_t(inItem & 0x7F), uint8_t(inNumber & 0x7F)};
}
Bytes SetValueV2Layout(const ControllerAction& inAction, const SenderContext& inContext, int32_t inItem, int32_t inNumber)
{
    return {0x7F, 0x42, 0x02, Low(inContext.mPatchIdSetValues), SubPlus(inAction), Low(inItem), Low(inNumber)};
}
Bytes SetLedV2Layout(const ControllerAction&, const SenderContext& inContext, int32_t inItem, int32_t inNumber)
{
    // Addresses the global patch with a fixed command byte, where SetValueV2Layout uses the
    // set-values patch and the action's own subCommandId.
    return {0x7F, 0x42, 0x02, Low(inContext.mPatchIdGlobal), 0x10, Low(inItem), Low(inNumber)};
}
Bytes SetLedColorV2Layout(const ControllerAction&, const SenderContext& inContext, int32_t inItem, int32_t inNumber)
{
    return {0x7F, 0x42, 0x02, Low(inContext.mPatchIdGlobal), 0x11, Low(inItem), Low(inNumber)};
}
Bytes SetValueWideV2Layout(const ControllerAction& inAction, const SenderContext& inContext, int32_t inItem,
                           int32_t inNumber)
{
    // The number is split into two 7-bit halves, high half first: 1000 becomes 7 and 104, as 7 x
    // 128 + 104 = 1000. The item still has a single byte.
    return {0x7F,        0x42, 0x0A, Low(inContext.mPatchIdSetValues), SubPlus(inAction), Low(inItem),
            uint8_t((inNumber >> 7) & 0x7F), uint8_t(inNumber & 0x7F)};
}

void SendItem(IMidiOutputPort& ioPort, const ControllerAction& inAction, const SenderContext& inContext, Layout inLayout,
              int32_t inItem, int32_t inNumber)
{
    SendSysex(ioPort, inLayout(inAction, inContext, inItem, inNumber));
}

// Every listed item off (the items 0 stand for "all off" and are skipped), then the selected one on.
void SendItemList(IMidiOutputPort& ioPort, const ControllerAction& inAction, const SenderContext& inContext,
                  Layout inLayout, float inValue, const std::string& inSelectedLog)
{
    // The list must not be empty, which both callers check first: StepOf gives 0 for a count of 0,
    // and that index would be out of range. With items {0, 5, 6} and a value of 0.5, 1.5 truncates
    // to index 1, so 5 and 6 are switched off and then 5 is switched on.
    const int32_t selected = inAction.itemIds[size_t(StepOf(inValue, int32_t(inAction.itemIds.size())))];
    for (const int32_t id : inAction.itemIds)
        if (id != 0)
            SendItem(ioPort, inAction, inContext, inLayout, id, 0);
    if (selected == 0)
        return;
    // The layout is compared only to word the log line; it has no effect on what is sent.
    CLOG("midi", 0, inSelectedLog, selected, inLayout == SetLedV1Layout || inLayout == SetLedV2Layout ? " LED to " : " value to ",
         OnValue(inAction));
    SendItem(ioPort, inAction, inContext, inLayout, selected, OnValue(inAction));
}

void SetValueFamily(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                    const SenderContext& inContext, Layout inLayout, const char* inName, int32_t inSteps)
{
    const float value = inValue.GetFloat();
    if (inAction.itemId != -1)
    {
        // A fixed onValue wins over the parameter value. Otherwise the value is cut into
        // discreteValueCount steps, or inSteps when that count is 0: 0.5 gives 2 of 4 steps, or 64
        // of 128.
        const int32_t number = inAction.onValue >= 0
                                   ? inAction.onValue
                                   : StepOf(value, inAction.discreteValueCount != 0 ? inAction.discreteValueCount : inSteps);
        CLOG("midi", 0, inName, ": itemid ", inAction.itemId, ", value ", number, " (float val: ", value, ")");
        SendItem(ioPort, inAction, inContext, inLayout, inAction.itemId, number);
        return;
    }
    if (inAction.itemIds.empty())
        return;
    if (inAction.mUseMultipleItems)
    {
        CLOG_ERROR("midi", inName, ": mUseMultipleItems support not implemented.");
        return;
    }
    CLOG("midi", 0, inName, ": set itemids [", ListText(inAction.itemIds), "] values to 0.");
    SendItemList(ioPort, inAction, inContext, inLayout, value, std::string(inName) + ": set itemid ");
}

void SetLedFamily(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                  const SenderContext& inContext, Layout inLayout)
{
    const float value = inValue.GetFloat();
    if (inAction.itemId != -1)
    {
        // The comparison is strict, so a value of exactly 0.5 leaves the LED off.
        const int32_t number = value > 0.5f ? OnValue(inAction) : 0;
        CLOG("midi", 0, "SetLed: itemid ", inAction.itemId, ", LED value ", number, " (float val: ", value, ")");
        SendItem(ioPort, inAction, inContext, inLayout, inAction.itemId, number);
        return;
    }
    if (inAction.itemIds.empty())
        return;
    CLOG("midi", 0, "SetLed: set itemids [", ListText(inAction.itemIds), "] LEDs to 0.");
    SendItemList(ioPort, inAction, inContext, inLayout, value, "SetLed: set itemid ");
}

void SetValueV1(IMidiOutputPort& p, const ControllerAction& a, const ParamValue& v, const SenderContext& c)
{
    // 128 steps give numbers 0 to 127, which is what one data byte can carry.
    SetValueFamily(p, a, v, c, SetValueV1Layout, "SetValue", 128);
}
void SetValueV2(IMidiOutputPort& p, const ControllerAction& a, const ParamValue& v, const SenderContext& c)
{
    SetValueFamily(p, a, v, c, SetValueV2Layout, "SetValue", 128);
}
void SetValueWideV2(IMidiOutputPort& p, const ControllerAction& a, const ParamValue& v, const SenderContext& c)
{
    // 16384 steps fill the two 7-bit halves of the wide layout: 0.5 gives 8192, sent as 64 and 0,
    // and 1.0 gives 16383, sent as 127 and 127.
    SetValueFamily(p, a, v, c, SetValueWideV2Layout, "SetValueWide", 16384);
}
void SetLedV1(IMidiOutputPort& p, const ControllerAction& a, const ParamValue& v, const SenderContext& c)
{
    SetLedFamily(p, a, v, c, SetLedV1Layout);
}
void SetLedV2(IMidiOutputPort& p, const ControllerAction& a, const ParamValue& v, const SenderContext& c)
{
    SetLedFamily(p, a, v, c, SetLedV2Layout);
}

void SetLedColorV2(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                   const SenderContext& inContext)
{
    const int32_t colour = OnValue(inAction);
    if (inAction.itemId == -1)
    {
        // For a list the parameter value is not read: every non-zero item gets the colour, with no
        // item selected and none switched off.
        if (inAction.itemIds.empty())
            return;
        CLOG("midi", 0, "SetLed: set itemids [", ListText(inAction.itemIds), "] LEDs color to ", colour);
        for (const int32_t id : inAction.itemIds)
            if (id != 0)
                SendItem(ioPort, inAction, inContext, SetLedColorV2Layout, id, colour);
        return;
    }
    const float value = inValue.GetFloat();
    const int32_t number = value > 0.5f ? colour : 0;
    CLOG("midi", 0, "SetLedColor: itemid ", inAction.itemId, ", LED color", number, " (float val: ", value, ")");
    SendItem(ioPort, inAction, inContext, SetLedColorV2Layout, inAction.itemId, number);
}

void DisplayStringV2(IMidiOutputPort& ioPort, const ControllerAction&, const ParamValue& inValue,
                     const SenderContext& inContext)
{
    CLOG("midi", 0, "DisplayString: value ", DataText(inValue));
    if (inValue.IsFloat() || inValue.GetSize() == 0)
        return;
    const uint8_t* data = inValue.GetData();
    const size_t size = size_t(inValue.GetSize());
    // Data that starts with two zero bytes, or is a single zero byte, counts as empty text and
    // sends nothing, so the display keeps what it shows.
    if (data[0] == 0 && (size < 2 || data[1] == 0))
        return;
    CLOG("midi", 1, "[DisplayString] ", DataText(inValue));
    Bytes body = {0x7F, 0x42, 0x04, Low(inContext.mPatchIdGlobal), 0x60};
    // The limit applies to the bytes read, before conversion. SevenBitText never lengthens the
    // text, so the body stays within 5 + 99 = 104 bytes.
    const Bytes text = SevenBitText(data, std::min<size_t>(size, 99));
    body.insert(body.end(), text.begin(), text.end());
    SendSysex(ioPort, body);
}

void DisplayStringV3(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                     const SenderContext& inContext)
{
    // A negative subCommandId is not replaced by 0 here: -1 becomes 0xFF and SendSysex refuses the
    // whole message.
    Bytes body = {0x7F, 0x42, 0x00, Low(inContext.mPatchIdGlobal), Low(inAction.subCommandId)};
    const size_t size = inValue.IsFloat() ? sizeof(float) : size_t(inValue.GetSize());
    const uint8_t* data = inValue.GetData();
    // Bytes are masked one by one instead of going through SevenBitText, and there is no length
    // limit. A float value is sent as its raw bytes.
    for (size_t i = 0; i < size; ++i)
        body.push_back(uint8_t(data[i] & 0x7F));
    SendSysex(ioPort, body);
}

// The colour text the value selects; null for an item list or without texts.
const std::string* ColourText(const ControllerAction& inAction, const ParamValue& inValue)
{
    if (inAction.itemId == -1 || inAction.values.empty())
        return nullptr;
    // The value picks one of the texts as a step: with three texts, 0.5 gives 1.5 and so index 1.
    // The pointer returned refers into inAction.values and is valid only while the action lives
    // unchanged.
    const std::string& text = inAction.values[size_t(StepOf(inValue.GetFloat(), int32_t(inAction.values.size())))];
    CLOG("midi", 0, "SetLedColorString: itemid ", inAction.itemId, ", LED color", text);
    return &text;
}

void SetLedColorStringV2(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                         const SenderContext& inContext)
{
    const std::string* text = ColourText(inAction, inValue);
    if (text == nullptr)
        return;
    Bytes body = {0x7F, 0x42, 0x04, Low(inContext.mPatchIdGlobal), 0x16, Low(inAction.itemId)};
    const Bytes bytes =
        SevenBitText(reinterpret_cast<const uint8_t*>(text->data()), std::min<size_t>(text->size(), 98));
    body.insert(body.end(), bytes.begin(), bytes.end());
    SendSysex(ioPort, body);
}

uint8_t ColourComponent(uint32_t inComponent)
{
    // Maps 0..255 onto 1..127, so a component always fits 7 bits and is never 0: 0 gives 1, 128
    // gives 64 and 255 gives 127.
    return uint8_t(int32_t(float(inComponent) * 0.49411768f + 1.0f));
}

void SetLedColorStringV3(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                         const SenderContext& inContext)
{
    const std::string* text = ColourText(inAction, inValue);
    if (text == nullptr)
        return;
    // The text is a hexadecimal colour with an optional decimal number after a comma. "FF8000,5"
    // gives the components 127, 64 and 1 and the extra byte 5; without a comma the extra byte is
    // 0. What follows the comma must begin with a number, because std::stoi throws otherwise.
    const size_t comma = text->find(',');
    const std::string colour = comma == std::string::npos ? *text : text->substr(0, comma);
    const int32_t extra = comma == std::string::npos ? 0 : std::stoi(text->substr(comma + 1));
    uint32_t rgb = 0;
    for (const char c : colour)
    {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        // Characters that are not hexadecimal digits are skipped, so a leading "#" does no harm.
        // With more than six digits, the last six decide the colour.
        if (digit >= 0)
            rgb = (rgb << 4) + uint32_t(digit);
    }
    SendSysex(ioPort, {0x7F, 0x42, 0x00, Low(inContext.mPatchIdGlobal), 0x03, Low(inAction.itemId),
                       ColourComponent((rgb >> 16) & 0xFF), ColourComponent((rgb >> 8) & 0xFF), ColourComponent(rgb & 0xFF),
                       Low(extra)});
}

void ConnectV3(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue&, const SenderContext& inContext)
{
    // The parameter value plays no part: the same message goes out whatever the value is.
    SendSysex(ioPort, {0x7F, 0x42, 0x00, Low(inContext.mPatchIdGlobal), Low(inAction.subCommandId), Low(inAction.itemId)});
}

void SoftConnectV3(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                   const SenderContext& inContext)
{
    // The value is taken as a plain number and truncated, not scaled through StepOf: 3.7 is sent
    // as 3.
    SendSysex(ioPort, {0x7F, 0x42, 0x00, Low(inContext.mPatchIdGlobal), Low(inAction.subCommandId),
                       Low(int32_t(inValue.GetFloat()))});
}

void SetPropertyV3(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                   const SenderContext& inContext)
{
    // Computed once, so every item of a list receives the same property value. Without a
    // discreteValueCount the 128 steps keep it within one data byte.
    const int32_t property =
        StepOf(inValue.GetFloat(), inAction.discreteValueCount != 0 ? inAction.discreteValueCount : 128);
    // Uses the set-values patch, unlike the other version 3 senders here, which address the global
    // one.
    const auto send = [&](int32_t inItem) {
        SendSysex(ioPort, {0x7F, 0x42, 0x00, Low(inContext.mPatchIdSetValues), Low(inAction.subCommandId), Low(inItem),
                           inAction.index, Low(property), 0x00});
    };
    if (inAction.itemId != -1)
    {
        send(inAction.itemId);
        return;
    }
    if (inAction.itemIds.empty())
        return;
    if (!inAction.mUseMultipleItems)
    {
        CLOG_ERROR("midi", "SetProperty: Group ids classic behavior not implemented.");
        return;
    }
    // Each listed item gets its own message, an item 0 included; SendItemList, by contrast, skips
    // zeros and selects one item.
    for (const int32_t id : inAction.itemIds)
        send(id);
}

// A registered or non-registered parameter number and its 14-bit value as four controller
// changes on the channel of the item (item id = channel x 16384 + parameter number): the number's
// MSB and LSB, then the data entry MSB (6) and LSB (38).
void SendParameterNumber(IMidiOutputPort& ioPort, const ControllerAction& inAction, const ParamValue& inValue,
                         bool inNrpn)
{
    if (inAction.itemId < 0)
        return;
    // An itemId of 33768 is 2 x 16384 + 1000, so the status is 0xB2 and the parameter number 1000.
    // Only four bits of the channel are kept, so channel 16 wraps to 0.
    const uint8_t status = uint8_t(0xB0 | ((inAction.itemId / 16384) & 0x0F));
    const int32_t number = inAction.itemId % 16384;
    const int32_t value = inAction.onValue >= 0
                              ? inAction.onValue
                              : StepOf(inValue.GetFloat(),
                                       inAction.discreteValueCount != 0 ? inAction.discreteValueCount : 16384);
    CLOG("midi", 0, inNrpn ? "SendNrpn: " : "SendRpn: ", "channel ", (inAction.itemId / 16384) & 0x0F, ", number ",
         number, ", value ", value);
    const uint8_t numberMsb = inNrpn ? 99 : 101;
    const uint8_t numberLsb = inNrpn ? 98 : 100;
    // The order matters: the two number messages select the parameter that the data entry messages
    // then set. The masks are needed because these messages bypass SendSysex and its 7-bit check.
    SendMidiMessageToPort(ioPort, {status, numberMsb, uint8_t((number >> 7) & 0x7F)});
    SendMidiMessageToPort(ioPort, {status, numberLsb, uint8_t(number & 0x7F)});
    SendMidiMessageToPort(ioPort, {status, 6, uint8_t((value >> 7) & 0x7F)});
    SendMidiMessageToPort(ioPort, {status, 38, uint8_t(value & 0x7F)});
}

void SendRpn(IMidiOutputPort& p, const ControllerAction& a, const ParamValue& v, const SenderContext&)
{
    SendParameterNumber(p, a, v, false);
}
void SendNrpn(IMidiOutputPort& p, const ControllerAction& a, const ParamValue& v, const SenderContext&)
{
    SendParameterNumber(p, a, v, true);
}

// Rows are indexed by the numeric value of ActionKind and columns by version minus 1, so a new or
// moved kind must change the enum and this table together. RPN and NRPN are plain controller
// changes and use the same sender in every version.
constexpr ActionSender kSenderTable[kActionKindCount][3] = {
    {SetValueV1, SetValueV2, nullptr},
    {SetLedV1, SetLedV2, nullptr},
    {nullptr, SetLedColorV2, nullptr},
    {nullptr, DisplayStringV2, DisplayStringV3},
    {nullptr, nullptr, nullptr},
    {SendRpn, SendRpn, SendRpn},
    {SendNrpn, SendNrpn, SendNrpn},
    {nullptr, SetValueWideV2, nullptr},
    {nullptr, SetLedColorStringV2, SetLedColorStringV3},
    {nullptr, nullptr, ConnectV3},
    {nullptr, nullptr, SetPropertyV3},
    {nullptr, nullptr, SoftConnectV3},
};
} // namespace

ActionSender FindActionSender(ActionKind inKind, uint64_t inVersion)
{
    const auto row = size_t(inKind);
    // Version 0 has to be rejected before 1 is subtracted, since the unsigned result would wrap.
    // The table has three columns, so kMaxProtocolVersion must not exceed 3. Callers must test for
    // null before calling the result.
    if (row >= kActionKindCount || inVersion < 1 || inVersion > kMaxProtocolVersion)
        return nullptr;
    return kSenderTable[row][inVersion - 1];
}

bool HasActionSender(ActionKind inKind, uint64_t inVersion)
{
    return FindActionSender(inKind, inVersion) != nullptr;
}

std::string HexDump(const uint8_t* inBytes, size_t inSize)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // Three characters per byte, the trailing space included: F0 7F becomes "f0 7f ".
    text.reserve(inSize * 3);
    for (size_t i = 0; i < inSize; ++i)
    {
        text.push_back(kDigits[inBytes[i] >> 4]);
        text.push_back(kDigits[inBytes[i] & 0x0F]);
        text.push_back(' ');
    }
    return text;
}

bool SendMidiMessageToPort(IMidiOutputPort& ioPort, const std::vector<uint8_t>& inMessage)
{
    // Checked first so that the dump is not built for each message while this log level is off.
    if (CLog* log = CLog::GetInstance(); log != nullptr && log->ShouldLog("midi", 0))
        CLOG("midi", 0, HexDump(inMessage.data(), inMessage.size()));
    return ioPort.SendMessageNow(inMessage.data(), inMessage.size());
}

bool SendSysex(IMidiOutputPort& ioPort, const std::vector<uint8_t>& inBody)
{
    // In MIDI a byte with its top bit set is a status byte. The whole message is dropped rather
    // than the byte masked, so a controller never receives an altered number.
    if (std::any_of(inBody.begin(), inBody.end(), [](uint8_t inByte) { return inByte > 0x7F; }))
    {
        CLOG_ERROR("midi", "[SendSysex] message refused, a data byte does not fit 7 bits: ",
                   HexDump(inBody.data(), inBody.size()));
        return false;
    }
    std::vector<uint8_t> message;
    // The five extra bytes are F0, the three identifier bytes and F7.
    message.reserve(inBody.size() + 5);
    message.push_back(0xF0);
    message.insert(message.end(), kSysexManufacturerId.begin(), kSysexManufacturerId.end());
    message.insert(message.end(), inBody.begin(), inBody.end());
    message.push_back(0xF7);
    return SendMidiMessageToPort(ioPort, message);
}

std::vector<uint8_t> SevenBitText(const uint8_t* inBytes, size_t inSize)
{
    std::vector<uint8_t> text;
    text.reserve(inSize);
    for (size_t i = 0; i < inSize; ++i)
    {
        if (inBytes[i] < 0x80)
            text.push_back(inBytes[i]);
        else if (inBytes[i] >= 0xC0 || (i == 0 || inBytes[i - 1] < 0x80))
            text.push_back('?');   // a lead byte, or a stray continuation byte
    }
    return text;
}

int32_t StepOf(float inValue, int32_t inCount)
{
    if (inCount < 1)
        return 0;
    const float product = inValue * float(inCount);
    // Written as a negated comparison so that NaN gives 0, as negative values do. The upper bound
    // is tested before the conversion, since converting a float too large for int32_t is
    // undefined. With four entries, 0.5 gives 2 and 1.0 gives 3, the last entry.
    const int32_t step = !(product > 0.0f) ? 0 : product >= float(inCount) ? inCount - 1 : int32_t(product);
    return std::clamp(step, 0, inCount - 1);
}

} // namespace Corvane::VodizivUdo
