#pragma once
// The element factory's table: the widget that each element tag of a GUI description creates.
// Tags are matched by their hash alone (ElementTagHash); each widget family keeps its rows in a
// function of its own, registered with one line in BuiltInElementRows(), and all hashes of the
// table must stay distinct (the table refuses a duplicate when it is made).
// Threads: the message thread (the table is made once, on first use).

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class UIBuilder;

namespace DeclarativeUI
{
class ISmartComponentListener;
class SmartComponent;
}

// What a creator reads: the element, its title (the new component's name), the build and the
// build-children flag (cleared by a widget that builds its own content from the element's
// children).
struct ElementContext
{
    const rapidxml::xml_node<char>& mNode;
    const std::string& mTitle;
    SShared& mShared;
    UIBuilder& mBuilder;
    bool& mBuildChildren;
};

// A new component owned by the caller; throws CException for invalid attributes.
using ElementCreator = DeclarativeUI::SmartComponent* (*)(const ElementContext&);

struct ElementRow
{
    std::string_view mTag;
    ElementCreator mCreator;
};

// The creator of a widget whose class reads its element: T::Create(node, title, shared).
template <class T>
DeclarativeUI::SmartComponent* CreateFromXml(const ElementContext& inContext)
{
    return T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}

// The creator of a widget that reads its element's children itself (they are no components).
template <class T>
DeclarativeUI::SmartComponent* CreateOwnContentFromXml(const ElementContext& inContext)
{
    inContext.mBuildChildren = false;
    return T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}

// 5381, then hash * 33 + byte for every byte of the tag as written, the byte taken as a signed
// 8-bit value, modulo 2^64.
constexpr uint64_t ElementTagHash(std::string_view inTag)
{
    uint64_t hash = 5381;
    for (const char c : inTag)
        hash = hash * 33 + uint64_t(int64_t(static_cast<signed char>(c)));
    return hash;
}

class ElementFactory
{
public:
    static const ElementFactory& Get();
    // Makes a table of the rows; two rows of one hash throw std::logic_error naming both tags.
    explicit ElementFactory(const std::vector<ElementRow>& inRows);
    // The creator of the hash; null when the table has none.
    ElementCreator Find(uint64_t inHash) const;
    size_t GetSize() const { return mCreators.size(); }

private:
    std::unordered_map<uint64_t, ElementCreator> mCreators;
};

// The rows of the widgets built so far: the shared ones and each family's.
std::vector<ElementRow> BuiltInElementRows();
// The rows of one widget family each.
std::vector<ElementRow> TextControlElementRows();
std::vector<ElementRow> ButtonElementRows();   // buttons and envelope editors
std::vector<ElementRow> SliderElementRows();   // sliders and knobs
std::vector<ElementRow> EnvelopeElementRows();   // multi-point envelopes, histogram, voice modulator
std::vector<ElementRow> CableElementRows();      // patch-panel jacks, plain and stackable
std::vector<ElementRow> KeyboardElementRows();   // on-screen keyboards and the range over them
std::vector<ElementRow> PresetMultiLoaderElementRows();   // the multi-part preset loader
std::vector<ElementRow> PresetElementRows();   // preset loaders (they need the builder's preset manager)
std::vector<ElementRow> BrowserElementRows();   // the preset browser page and its lists, panels and search bar
std::vector<ElementRow> CreatorElementRows();   // the builder's own: meters, about panel, LFO screen, modulation drag
std::vector<ElementRow> MeterCompanionElementRows();   // beside the level meters: clip light, peak readout
std::vector<ElementRow> ModulationElementRows();   // modulation drag destination, modulable button, matrix cells
std::vector<ElementRow> LayoutElementRows();       // OpenGL-rendered component, flex containers
std::vector<ElementRow> CurveElementRows();        // curve editors and views, XY pads, envelope and EQ editors
std::vector<ElementRow> PatternElementRows();      // step sequencer and the other pattern editors
std::vector<ElementRow> PianoRollElementRows();    // the piano rolls, their velocity lanes, range strip and ruler
std::vector<ElementRow> ListAndMeterElementRows();   // undo buttons and list, file drop target, mini file browser, VU meter
std::vector<ElementRow> ResizerElementRows();        // the window resizer buttons
std::vector<ElementRow> SmallWidgetElementRows();    // lamp, clock, cursor, velocity viewer, confirmation button,
                                                     // parameter label, spinner, rich-text layout
std::vector<ElementRow> TutorialElementRows();       // the tutorial overlay, list and text display
std::vector<ElementRow> MidiElementRows();           // MIDI assignment list and header, MIDI configuration toolbar
std::vector<ElementRow> BlockElementRows();          // the copy button and copy icons of parameter blocks
std::vector<ElementRow> MultiColumnBrowserElementRows();   // the column browsers, their columns, rows and separators
std::vector<ElementRow> SampleElementRows();         // the sample loader, viewer and marker, the zoom ruler
std::vector<ElementRow> SampleBrowserElementRows();  // the sample browser, its bank and sample lists, the folder explorer
std::vector<ElementRow> SoundStoreElementRows();       // the sound-pack store's panel, pack page and preset list

// The action table of the actions node, by the same hash: the creators of the non-visual actions.
struct ActionContext
{
    const rapidxml::xml_node<char>& mNode;
    const std::string& mTitle;
    SShared& mShared;
    UIBuilder& mBuilder;
};

using ActionCreator = DeclarativeUI::ISmartComponentListener* (*)(const ActionContext&);

// The creator of an action whose class reads its element: T::Create(node, title, shared).
template <class T>
DeclarativeUI::ISmartComponentListener* CreateActionFromXml(const ActionContext& inContext)
{
    return T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}

struct ActionRow
{
    std::string_view mTag;
    ActionCreator mCreator;
};

class ActionFactory
{
public:
    static const ActionFactory& Get();
    explicit ActionFactory(const std::vector<ActionRow>& inRows);
    ActionCreator Find(uint64_t inHash) const;

private:
    std::unordered_map<uint64_t, ActionCreator> mCreators;
};

// The rows of the actions built so far: the shared ones and each family's.
std::vector<ActionRow> BuiltInActionRows();
std::vector<ActionRow> CreatorActionRows();   // converters, notifier, sliding and resizable tabbed groups
std::vector<ActionRow> PresetActionRows();    // the local preset manager
std::vector<ActionRow> LayoutActionRows();    // the component flasher
std::vector<ActionRow> TutorialActionRows();  // the tutorial player
std::vector<ActionRow> BlockActionRows();     // parameter blocks: selection, copy, linked views and groups

} // namespace Corvane::JuceCorvaneLib
