// The messages the action senders write for one action and one value, byte for byte: every
// sender's layout, the value steps, item lists, colours, screen texts, RPN/NRPN sequences, and
// the refusal of data bytes that do not fit 7 bits.

#include "MidiOutputDoubles.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

using namespace Corvane::VodizivUdo;
using namespace MidiOutputTest;

namespace
{
// The version 2 and 3 messages show which id a sender took: 0x21 for values and properties, 0x40
// for LEDs, screens and connecting.
const SenderContext kContext{0x21, 0x40};

ControllerAction Action(ActionKind inKind, uint64_t inVersion, int32_t inItem)
{
    ControllerAction action;
    action.kind = inKind;
    action.version = inVersion;
    action.itemId = inItem;
    action.paramId = 7;
    return action;
}

ControllerAction WithItems(ControllerAction inAction, std::vector<int32_t> inItems, bool inMultiple = false)
{
    // The single item is cleared, so that the list alone says where the message goes.
    inAction.itemId = -1;
    inAction.itemIds = std::move(inItems);
    inAction.mUseMultipleItems = inMultiple;
    return inAction;
}

// An on value of -1 lets the sent value follow the parameter, while one such as 64 replaces it:
// the case with the value 0.1 still sends 64.
ControllerAction With(ControllerAction inAction, int32_t inOnValue, int32_t inDiscrete = 0, int32_t inSub = -1)
{
    inAction.onValue = inOnValue;
    inAction.discreteValueCount = inDiscrete;
    inAction.subCommandId = inSub;
    return inAction;
}

ParamValue Data(const std::string& inBytes)
{
    // The size is passed along, so zero bytes inside a screen text are kept as data.
    ParamValue value;
    value.SetData(inBytes.data(), inBytes.size());
    return value;
}

std::vector<Bytes> Send(const ControllerAction& inAction, const ParamValue& inValue)
{
    PortRecord record;
    RecordingPort port(record);
    const ActionSender sender = FindActionSender(inAction.kind, inAction.version);
    // A missing sender only records a failure here, because a fatal assertion cannot be used in a
    // function that returns a value; the check below then keeps the null pointer from being
    // called.
    EXPECT_NE(sender, nullptr);
    if (sender != nullptr)
        sender(port, inAction, inValue, kContext);
    return record.Sent();
}

struct Case
{
    const char* mWhat;
    ControllerAction mAction;
    ParamValue mValue;
    std::vector<Bytes> mExpected;
};
} // namespace

// A value picks one entry of an item list: 0.9 over {5, 0, 7} picks 7, and 0.6 over {4, 5} picks
// 5. Entry 0 holds the place of a step that has no item, so set_value 1 writes nothing for it,
// while set_property with the multiple flag does address item 0.
TEST(ActionSenders, EachSenderWritesItsLayout)
{
    using K = ActionKind;
    // The whole list of messages is compared, so an empty one means that nothing may be sent. In
    // the rpn case, item 2 * 16384 + 300 splits into channel 2, hence the status byte 0xB2, and
    // number 300, which is 2 * 128 + 44 and goes out as 0x02 and 0x2C. The value 0.5 becomes 8192,
    // sent as 0x40 and 0x00.
    const std::vector<Case> cases = {
        {"set_value 1: the selected item gets 0, then the on value; item 0 is skipped",
         WithItems(Action(K::kSetValue, 1, 0), {5, 0, 7}), ParamValue(0.9f),
         {Sysex({0x02, 0x02, 0x03, 5, 0}), Sysex({0x02, 0x02, 0x03, 7, 0}), Sysex({0x02, 0x02, 0x03, 7, 0x7F})}},
        {"set_value 1: an on value whatever the value", With(Action(K::kSetValue, 1, 3), 64), ParamValue(0.1f),
         {Sysex({0x02, 0x02, 0x03, 3, 64})}},
        {"set_value 1: 128 steps", Action(K::kSetValue, 1, 3), ParamValue(0.5f), {Sysex({0x02, 0x02, 0x03, 3, 64})}},
        {"set_value 1: 7 bits of the item", Action(K::kSetValue, 1, 0x83), ParamValue(1.0f),
         {Sysex({0x02, 0x02, 0x03, 0x03, 0x7F})}},
        {"set_led 1", Action(K::kSetLed, 1, 9), ParamValue(1.0f), {Sysex({0x02, 0x08, 0x03, 9, 0x7F})}},
        {"set_value 2: patch id, sub-command (none gives 0)", Action(K::kSetValue, 2, 14), ParamValue(1.0f),
         {Sysex({0x7F, 0x42, 0x02, 0x21, 0x00, 14, 127})}},
        {"set_value 2 with its sub-command", With(Action(K::kSetValue, 2, 14), -1, 0, 1), ParamValue(0.0f),
         {Sysex({0x7F, 0x42, 0x02, 0x21, 0x01, 14, 0})}},
        {"set_led 2 at 0.5 is off", Action(K::kSetLed, 2, 40), ParamValue(0.5f), {Sysex({0x7F, 0x42, 0x02, 0x40, 0x10, 40, 0})}},
        {"set_led 2 above 0.5 is the on value", Action(K::kSetLed, 2, 40), ParamValue(0.51f),
         {Sysex({0x7F, 0x42, 0x02, 0x40, 0x10, 40, 0x7F})}},
        {"set_led 2 on a list: all off, then the selected one",
         With(WithItems(Action(K::kSetLed, 2, 0), {4, 5}), 33), ParamValue(0.6f),
         {Sysex({0x7F, 0x42, 0x02, 0x40, 0x10, 4, 0}), Sysex({0x7F, 0x42, 0x02, 0x40, 0x10, 5, 0}),
          Sysex({0x7F, 0x42, 0x02, 0x40, 0x10, 5, 33})}},
        {"set_led_color 2: every listed item takes the colour", With(WithItems(Action(K::kSetLedColor, 2, 0), {4, 0, 6}), 5),
         ParamValue(0.0f), {Sysex({0x7F, 0x42, 0x02, 0x40, 0x11, 4, 5}), Sysex({0x7F, 0x42, 0x02, 0x40, 0x11, 6, 5})}},
        {"set_value_wide 2 at 0.5", Action(K::kSetValueWide, 2, 2), ParamValue(0.5f),
         {Sysex({0x7F, 0x42, 0x0A, 0x21, 0x00, 2, 0x40, 0x00})}},
        {"set_value_wide 2 at 1", Action(K::kSetValueWide, 2, 2), ParamValue(1.0f),
         {Sysex({0x7F, 0x42, 0x0A, 0x21, 0x00, 2, 0x7F, 0x7F})}},
        {"connect 3", With(Action(K::kConnect, 3, 1), -1, 0, 2), ParamValue(1.0f), {Sysex({0x7F, 0x42, 0x00, 0x40, 2, 1})}},
        {"soft_connect 3", With(Action(K::kSoftConnect, 3, -1), -1, 0, 3), ParamValue(1.0f),
         {Sysex({0x7F, 0x42, 0x00, 0x40, 3, 1})}},
        {"set_property 3: the discrete index", [] {
             ControllerAction action = With(Action(K::kSetProperty, 3, 41), -1, 7, 5);
             action.index = 1;
             return action;
         }(),
         ParamValue(0.5f), {Sysex({0x7F, 0x42, 0x00, 0x21, 5, 41, 1, 3, 0})}},
        {"set_property 3 on multiple items: one message each, 0 included", [] {
             // Without a discrete count, 1.0 is sent as 127, and both items get it: the flag
             // addresses the whole list rather than the one entry the value picks.
             ControllerAction action = With(WithItems(Action(K::kSetProperty, 3, 0), {8, 0}, true), -1, 0, 5);
             action.index = 2;
             return action;
         }(),
         ParamValue(1.0f), {Sysex({0x7F, 0x42, 0x00, 0x21, 5, 8, 2, 127, 0}), Sysex({0x7F, 0x42, 0x00, 0x21, 5, 0, 2, 127, 0})}},
        {"set_property 3 on items without the multiple flag sends nothing",
         With(WithItems(Action(K::kSetProperty, 3, 0), {8, 9}), -1, 0, 5), ParamValue(1.0f), {}},
        {"lcd 2: the screen text as it is", Action(K::kLcd, 2, -1), Data(std::string("Pad\0Warm", 8)),
         {Sysex({0x7F, 0x42, 0x04, 0x40, 0x60, 'P', 'a', 'd', 0, 'W', 'a', 'r', 'm'})}},
        {"lcd 2: an empty first and second line sends nothing", Action(K::kLcd, 2, -1), Data(std::string("\0\0", 2)), {}},
        {"lcd 2: a character beyond 7 bits becomes one question mark", Action(K::kLcd, 2, -1), Data("Caf\xC3\xA9"),
         {Sysex({0x7F, 0x42, 0x04, 0x40, 0x60, 'C', 'a', 'f', '?'})}},
        {"lcd 3: every byte masked to 7 bits", With(Action(K::kLcd, 3, -1), -1, 0, 9), Data("A\xC3"),
         {Sysex({0x7F, 0x42, 0x00, 0x40, 9, 'A', 0x43})}},
        {"set_led_color_string 2: the text of the step", [] {
             ControllerAction action = Action(K::kSetLedColorString, 2, 6);
             // Two texts make two steps, so 0.7 lands on the second one, and its characters go out
             // unchanged after the item.
             action.values = {"red", "blue"};
             return action;
         }(),
         ParamValue(0.7f), {Sysex({0x7F, 0x42, 0x04, 0x40, 0x16, 6, 'b', 'l', 'u', 'e'})}},
        {"set_led_color_string 3: #FF8000,2", [] {
             ControllerAction action = Action(K::kSetLedColorString, 3, 6);
             // Version 3 halves each colour byte to fit 7 bits: FF, 80 and 00 are 255, 128 and 0
             // and go out as 127, 64 and 1, a zero being sent as 1. The number after the comma
             // becomes the last byte.
             action.values = {"#FF8000,2", "00ff00"};
             return action;
         }(),
         ParamValue(0.0f), {Sysex({0x7F, 0x42, 0x00, 0x40, 0x03, 6, 127, 64, 1, 2})}},
        {"set_led_color_string 3: 00ff00", [] {
             ControllerAction action = Action(K::kSetLedColorString, 3, 6);
             // The second text has neither the # nor a number after a comma: the colour is read
             // the same way, giving 1, 127 and 1, and the last byte is 0.
             action.values = {"#FF8000,2", "00ff00"};
             return action;
         }(),
         ParamValue(1.0f), {Sysex({0x7F, 0x42, 0x00, 0x40, 0x03, 6, 1, 127, 1, 0})}},
        {"rpn: number and value on the item's channel", Action(K::kRpn, 1, 2 * 16384 + 300), ParamValue(0.5f),
         {{0xB2, 101, 0x02}, {0xB2, 100, 0x2C}, {0xB2, 6, 0x40}, {0xB2, 38, 0x00}}},
        {"nrpn: the non-registered numbers", Action(K::kNrpn, 1, 5), ParamValue(1.0f),
         {{0xB0, 99, 0}, {0xB0, 98, 5}, {0xB0, 6, 0x7F}, {0xB0, 38, 0x7F}}},
        {"set_value 2: an item beyond 7 bits refuses the message", Action(K::kSetValue, 2, 200), ParamValue(1.0f), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(c.mAction, c.mValue), c.mExpected) << c.mWhat;
}

TEST(ActionSenders, ValueStepsFollowTheDiscreteCount)
{
    const ControllerAction four = With(Action(ActionKind::kSetValue, 1, 3), -1, 4);
    // Four values make the steps 0 to 3, so 1.0 must give 3, the last one, and not 4.
    const std::vector<std::pair<float, uint8_t>> steps = {{0.0f, 0}, {0.3f, 1}, {0.6f, 2}, {1.0f, 3}};
    for (const auto& [value, step] : steps)
        EXPECT_EQ(Send(four, ParamValue(value)), (std::vector<Bytes>{Sysex({0x02, 0x02, 0x03, 3, step})})) << value;
}

TEST(ActionSenders, LongScreenTextIsCutAnd120BytesSendOnly99)
{
    const std::vector<Bytes> sent = Send(Action(ActionKind::kLcd, 2, -1), Data(std::string(120, 'x')));
    ASSERT_EQ(sent.size(), 1u);
    // One start byte, three bytes before the layout, the five layout bytes 0x7F, 0x42, 0x04, 0x40
    // and 0x60, 99 characters of text and one end byte make 109.
    EXPECT_EQ(sent[0].size(), 1u + 3u + 5u + 99u + 1u);
}

TEST(ActionSenders, TableAndHexDump)
{
    EXPECT_EQ(FindActionSender(ActionKind::kSetValue, 3), nullptr);
    EXPECT_EQ(FindActionSender(ActionKind::kLcd, 1), nullptr);
    EXPECT_EQ(FindActionSender(ActionKind::kSendCurrentValues, 1), nullptr);
    EXPECT_EQ(FindActionSender(ActionKind::kRpn, 4), nullptr);
    // Versions 1 and 3 share one sender, while version 4 above has none.
    EXPECT_EQ(FindActionSender(ActionKind::kRpn, 3), FindActionSender(ActionKind::kRpn, 1));
    const Bytes noteOn = {0x90, 0x3C, 0x7F};
    EXPECT_EQ(HexDump(noteOn.data(), noteOn.size()), "90 3c 7f ");
    const Bytes start = {0xF0};
    EXPECT_EQ(HexDump(start.data(), start.size()), "f0 ");
}

TEST(ActionSenders, RefusalsAndUnsupportedListsAreLogged)
{
    Corvane::Test::LogCapture log({"midi"}, "action-senders");
    // 0x80 is 128, the first value that needs an eighth bit.
    EXPECT_TRUE(Send(Action(ActionKind::kSetValue, 2, 0x80), ParamValue(1.0f)).empty());
    EXPECT_TRUE(log.Contains("a data byte does not fit 7 bits")) << log.All();
    // The two senders refuse opposite lists: set_value 1 takes a plain list but not the multiple
    // flag, and set_property 3 takes the flag but not a plain list.
    EXPECT_TRUE(Send(WithItems(Action(ActionKind::kSetValue, 1, 0), {1, 2}, true), ParamValue(1.0f)).empty());
    EXPECT_TRUE(log.Contains("SetValue: mUseMultipleItems support not implemented.")) << log.All();
    EXPECT_TRUE(Send(WithItems(Action(ActionKind::kSetProperty, 3, 0), {1}), ParamValue(1.0f)).empty());
    EXPECT_TRUE(log.Contains("SetProperty: Group ids classic behavior not implemented.")) << log.All();
}
