#pragma once
// One step of a tutorial in the editor: what its "screen" element says, as the editor edits it.
// Read from the element (older files' "focus" and "text" attributes folded into the newer
// items), and written back into the same element: "components", "listeners", and the "signal",
// "body" and "zone" children; every other attribute and child stays as it was.
// Threads: the message thread.

#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"

#include <rapidxml/rapidxml.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

// The slot names of the signals a step sends to buttons, by id: 1 "SwitchOn", 2 "SwitchOff".
const std::string* SlotName(int inId);
int SlotId(const std::string& inName);   // 0 for an unknown name

// An element's attributes the editor does not edit, written back after the edited ones.
using OtherAttributes = std::vector<std::pair<std::string, std::string>>;

struct Substep
{
    std::string mText;   // the picture's path for the style "image"
    int mStyle = 2;      // a text kind of the tutorials (Tutorials::TextKind)
    OtherAttributes mOther;
};

class StepController
{
public:
    using Node = rapidxml::xml_node<char>;

    // A new step of no element.
    StepController() = default;
    // Reads the element (its "text" attribute is taken out of it); a zone coordinate that is not
    // a number throws std::exception. The zone layer's scale gives the display rectangles.
    StepController(int inIndex, Node* inScreen, TutoZoneSelection* inZoneSelection);

    // Writes the step into its element (inDocument owns the new nodes); the zones' design
    // rectangles come from their display rectangles at the zone layer's scale.
    void WriteComponentsAndListeners(rapidxml::xml_document<char>& inDocument) const;
    float GetScale() const;

    int mIndex = 0;
    std::vector<std::string> mComponents;
    std::vector<std::string> mListeners;
    std::map<std::string, int> mSignals;
    std::map<std::string, OtherAttributes> mSignalOther;   // by destination
    Node* mScreenNode = nullptr;
    std::vector<Substep> mSubsteps;
    TutoZoneSelection* mZoneSelection = nullptr;
    std::vector<TutoZone> mZones;
    std::string mTitle;
    std::string mPreset;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
