#pragma once
// The tutorials as read from their files: plain values (copied deeply, no links to widgets or XML
// once loaded). A tutorial is a list of steps; each step may load a preset, set parameters and send
// signals to named slots, and shows a screen of texts, highlighted zones and tooltips.
// Threads: plain values; the tutorial code uses them on the message thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace juce
{
class Component;
}

namespace Corvane::JuceCorvaneLib::Tutorials
{

// The text styles, by the names the tutorial files and the widgets' style elements use.
enum class TextKind : int32_t
{
    Title = 0,
    Header = 1,
    Body = 2,
    Header2 = 3,
    Body2 = 4,
    Header3 = 5,
    Body3 = 6,
    Tips = 7,
    Image = 8,
    MainTitle = 9,
    AboveHeader = 10,
};
constexpr int32_t kTextKindCount = 11;

// "title", "header" ... "above-header", by kind.
std::string_view TextKindName(TextKind inKind);
// The kind of a style name (case-sensitive); none for a name that is not one of the eleven.
std::optional<TextKind> TextKindFromName(std::string_view inName);

enum class NextCondition : int32_t
{
    Next = 0,   // "next": the musician moves on with the Next button
    None = 1,   // the empty text, or no condition at all
};
// "next" and the empty text; none for any other text.
std::optional<NextCondition> NextConditionFromText(std::string_view inText);

struct Bounds
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool operator==(const Bounds& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// A rectangle to highlight, in the editor's design units; the scaled and placed rectangles are
// the focus overlay's, zero after loading.
struct Zone
{
    std::string id;
    Bounds bounds;
    Bounds scaledBounds;
    Bounds placedBounds;
    int32_t offsetY = 0;
    std::string parent;
    juce::Component* parentComponent = nullptr;   // not owned; resolved while a screen shows
    // The element's attributes the tutorial editor does not edit ("hide" ...), kept as they were
    // when it writes the zone again.
    std::vector<std::pair<std::string, std::string>> otherAttributes;
};

// A tooltip of the zone of the same id. Without coordinates (hasNoCoords) the overlay places it
// itself; with them bounds holds x, y, w and a height of 1.
struct Tooltip : Zone
{
    std::string text;
    bool hasNoCoords = false;
};

struct TextPart
{
    TextKind kind = TextKind::Body;
    std::string text;   // for an image, the picture's file name
    bool operator==(const TextPart& o) const { return kind == o.kind && text == o.text; }
};

struct Screen
{
    std::string title;
    std::vector<TextPart> texts;
    NextCondition condition = NextCondition::None;
    std::string components;   // names put in focus, separated by ";"
    std::vector<Zone> zones;
    std::unordered_map<std::string, std::vector<Tooltip>> tooltips;   // by zone id
};

struct ParamValue
{
    uint32_t paramId = 0;
    float value = 0.0f;
    bool valueIsMapped = false;   // value in the parameter's displayed units, not normalised
    bool operator==(const ParamValue& o) const
    {
        return paramId == o.paramId && value == o.value && valueIsMapped == o.valueIsMapped;
    }
};

struct SignalSend
{
    std::string dest;
    std::string slot;
    std::string value;   // "|"-separated arguments
    bool operator==(const SignalSend& o) const { return dest == o.dest && slot == o.slot && value == o.value; }
};

// One step: what is done as it is entered, then what it shows.
struct Action
{
    std::string preset;
    std::vector<ParamValue> params;
    std::vector<SignalSend> signals;
    Screen screen;
};

struct Tutorial
{
    std::string name;       // the file's name without ".xml"
    std::string category;   // never empty once loaded
    std::string path;
    std::string preset;     // loaded as the tutorial starts; no file sets it
    std::vector<Action> actions;
    Action closeAction;     // run as the tutorial closes; empty once loaded
};

} // namespace Corvane::JuceCorvaneLib::Tutorials
