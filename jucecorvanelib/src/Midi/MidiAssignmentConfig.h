#pragma once
// One MIDI configuration: which parameter each incoming controller (CC, channel aftertouch, pitch
// bend), RPN and NRPN drives, over which range and with which takeover mode, with an index from
// parameters back to their controllers. Also the takeover step that turns a controller value into
// a parameter value without a jump.
//
// A configuration is a plain value copied between the manager's lists and working copies; it is
// not locked. The audio thread never reads one: it reads the manager's published lookup table.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

enum MidiTakeoverMode : int32_t
{
    kTakeoverNone = 0,
    kTakeoverHook = 1,
    kTakeoverScale = 2,
    kTakeoverLegacyRelative = 3,
    kTakeoverKnob = 4,
    kTakeoverGlobal = 5,
};

enum MidiAssignmentKind : int32_t
{
    kAssignmentCC = 0,
    kAssignmentRPN = 1,
    kAssignmentNRPN = 2,
};

struct MidiCCAssignment
{
    int32_t paramId = -1;   // -1: the entry is kept without a parameter
    int32_t isRelative = 0;
    uint8_t min = 0;   // round(x * 127) of a 0..1 value
    uint8_t max = 127;
    int32_t takeover = kTakeoverNone;
    bool ignore = false;
    bool editable = false;
    bool onlyIfChanged = false;
    bool nonExclusive = false;
};

struct MidiRPNAssignment
{
    bool sendRpnByAction = false;
    int32_t paramId = -1;
    uint16_t min = 0;   // round(x * 16383)
    uint16_t max = 16383;
    bool editable = false;
    bool nonExclusive = false;
};

struct MidiParamAssignment
{
    int32_t number = -1;   // controller number, or RPN/NRPN number
    int32_t channel = -1;
    int32_t kind = kAssignmentCC;
};

// The answer of a CC lookup; nothing found gives the defaults.
struct MidiCCAssignmentInfo
{
    int32_t paramId = 0;
    bool found = false;
    float min = 0.0f;
    float max = 1.0f;
    int32_t takeover = kTakeoverNone;
    bool isRelative = false;
    bool ignore = false;
    bool onlyIfChanged = false;
};

struct MidiConfigKey
{
    std::string name;
    bool factory = false;
};

// The memory of one controller for the takeover step.
struct MidiTakeoverState
{
    float lastControllerValue = -1.0f;   // -1: none yet
    float lastParamValue = -1.0f;
    int32_t pickedUp = 0;
};

// Where the assertion reports of this subsystem say they come from.
inline constexpr const char* kMidiAssertSource = "jucecorvanelib/src/Midi/IMidiAssignmentManager";
// The assertion report: logged in "internal" at error level, then the logger's exception check
// (which throws a logic error when that category logs at level except).
void ReportMidiAssertion(const char* inCondition, int inLine, std::string_view inMessage);

// 0..1 stored as an integer of inSteps (127 or 16383): halves away from zero.
int32_t RoundToSteps(float inValue, int32_t inSteps);

class MidiAssignmentConfig
{
public:
    static constexpr int32_t kNbChannels = 16;
    static constexpr int32_t kNbControllersPerChannel = 130;   // 0-127 CCs, 128 aftertouch, 129 pitch bend
    static constexpr int32_t kNbAssignableControllers = kNbChannels * kNbControllersPerChannel;
    static constexpr int32_t kRpnNumbersPerChannel = 16384;
    static constexpr size_t kNameSize = 128;

    using CCMap = std::unordered_map<int32_t, MidiCCAssignment>;
    using RPNMap = std::unordered_map<int32_t, MidiRPNAssignment>;
    using ParamMap = std::unordered_multimap<uint32_t, MidiParamAssignment>;

    MidiAssignmentConfig();

    // The flat controller index channel * 130 + cc, with range reports (the result may still be
    // outside 0..2079 when the reports do not throw).
    static int32_t GetAssignableControllerIndex(int32_t inCC, int32_t inChannel);
    // The key of a stored CC entry: also for entries without a controller (-1) or channel (-1),
    // which get keys no incoming controller reaches.
    static int32_t CCKey(int32_t inCC, int32_t inChannel);
    static int32_t RPNKey(int32_t inNumber, int32_t inChannel) { return inChannel * kRpnNumbersPerChannel + inNumber; }

    std::string GetName() const { return std::string(name); }
    // Cut to 127 bytes.
    void SetName(std::string_view inName);
    bool Matches(const MidiConfigKey& inKey) const { return factory == inKey.factory && inKey.name == name; }

    void Clear();
    void AssignCC(int32_t inCC, int32_t inChannel, uint32_t inParamId, bool inIgnore, bool inOnlyIfChanged);
    void SetCCRange(int32_t inCC, int32_t inChannel, float inMin, float inMax);
    void RemoveCCAssignment(int32_t inCC, int32_t inChannel);
    void RemoveRPNAssignment(int32_t inNumber, int32_t inChannel, bool inIsNRPN);
    void RemoveOtherParamAssignments(uint32_t inParamId, std::pair<int32_t, int32_t> inNumberChannel, int32_t inKind);
    MidiCCAssignmentInfo GetCCAssignmentInfo(int32_t inCC, int32_t inChannel) const;
    std::vector<std::pair<int32_t, int32_t>> GetParamCCs(uint32_t inParamId, bool inOnlyNonExclusive) const;

    MidiCCAssignment* FindCC(int32_t inCC, int32_t inChannel);
    const MidiCCAssignment* FindCC(int32_t inCC, int32_t inChannel) const;
    RPNMap& RPNs(bool inIsNRPN) { return inIsNRPN ? nrpnAssignments : rpnAssignments; }
    const RPNMap& RPNs(bool inIsNRPN) const { return inIsNRPN ? nrpnAssignments : rpnAssignments; }

    char name[kNameSize] = {};
    CCMap ccAssignments;
    RPNMap rpnAssignments;
    RPNMap nrpnAssignments;
    ParamMap paramAssignments;
    bool modified = false;
    bool readOnly = true;
    bool factory = false;
};

// One takeover step: true when the parameter is to be set to ioParamValue now, false when the
// controller value is to be ignored (ioParamValue unchanged). inMode is never Global.
bool Takeover(MidiTakeoverState& ioState, int32_t inMode, float& ioParamValue, float inControllerValue);

} // namespace Corvane::JuceCorvaneLib
