#pragma once
// What the controller description files say of one hardware MIDI controller: its name, the MIDI
// port names under which the system shows it, a few protocol options, and the output actions
// that turn parameter changes into the controller's messages. Also the port configuration of the
// standalone application. Plain values, filled by the description reader and read by the MIDI
// output manager on the message thread.

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::VodizivUdo
{

// The message kinds of an output action, in the order of their "type" names.
enum class ActionKind : uint64_t
{
    kSetValue = 0,
    kSetLed,
    kSetLedColor,
    kLcd,
    kSendCurrentValues,
    kRpn,
    kNrpn,
    kSetValueWide,
    kSetLedColorString,
    kConnect,
    kSetProperty,
    kSoftConnect,
};
inline constexpr size_t kActionKindCount = 12;
inline constexpr uint64_t kMaxProtocolVersion = 3;

// The "type" name of a kind; empty above the last kind.
const char* ActionKindName(ActionKind inKind);

struct ControllerAction
{
    ActionKind kind = ActionKind::kSetValue;
    uint64_t version = 0;
    int32_t paramId = -1;        // -1: init, close and control actions
    int32_t cc = -1;             // control number of a control action
    int32_t subCommandId = -1;
    int32_t itemId = -1;         // -1: the action addresses the item list
    std::vector<int32_t> itemIds;   // 0 stands for "all items off"
    std::vector<std::string> values;   // one text per discrete value (LED colour strings)
    int32_t onValue = -1;        // fixed value 0..127 sent instead of one from the parameter
    int32_t discreteValueCount = 0;   // the parameter's discrete values when its index is sent
    bool transmitFromCC = false;
    bool transmitFromRPN = false;
    bool transmitFromOther = true;
    std::chrono::steady_clock::time_point lastIncomingTime{};
    bool onlyIfChanged = false;
    bool async = false;
    uint8_t index = 0;
    bool mUseMultipleItems = false;
};

enum MidiForwardMode : int32_t
{
    kForwardNone = 0,
    kForwardAll = 1,
    kForwardParts = 2,
};

// Bits of ControllerDescription::flags, each set by its attribute of a "flags" element.
enum ControllerFlag : uint64_t
{
    kFlagDisplayValues = 1,
    kFlagCanSelectFilteringMode = 2,
    kFlagFixBrowsingParams = 4,
    kFlagLockInCategory = 8,
    kFlagAddBackButtonInCategory = 16,
    kFlagSelectFirstPresetOnCategoryChange = 32,
    kFlagDontDisplayLikeAnimation = 64,
    kFlagIncludeAllTypeSubtype = 128,
    kFlagIncludeAllTypeSubtypeOnlyOnController = 256,
    kFlagSingleInstanceLink = 512,
};

struct ControllerDescription
{
    std::string name;
    std::vector<std::string> outputNames;
    std::vector<std::string> inputNames;   // as long as outputNames; entry i pairs with output i
    std::unordered_map<uint32_t, ControllerAction> paramActions;
    std::unordered_map<int32_t, ControllerAction> controlActions;
    std::vector<ControllerAction> initActions;
    std::vector<ControllerAction> closeActions;
    bool openOutput = true;
    bool synth = false;
    MidiForwardMode midiForward = kForwardNone;
    bool substr = false;
    int32_t patchIdSetValues = 0;
    int32_t patchIdGlobal = 0;
    uint64_t flags = 0;
    bool sleepBetweenMessages = true;
};

// How the standalone application opens its MIDI ports.
struct StandalonePortConfig
{
    bool openAllInputs = false;
    bool openAllOutputs = false;
    bool enableMidiOutput = false;
    std::vector<std::string> midiInputs;
    std::vector<std::string> midiOutputs;
    std::vector<std::string> excludedMidiInputs;
    std::vector<std::string> excludedMidiOutputs;
};

} // namespace Corvane::VodizivUdo
