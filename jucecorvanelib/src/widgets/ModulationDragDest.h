#pragma once
// ModulationDragDest: an area of the view standing for one destination of the modulation model.
// It reads, on its element or the element's predefined style, the source editor it pops up and
// assigns through ("source-editor-name", required) and its destination index ("dest-index",
// unsigned, 0 by default). The source editor is looked up once the whole view is built; until
// then the destination has none.
// ModulationDragDestComponent ("modulation_drag_dest") is the smart component that is its own
// destination area.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class ModulationDragDest
{
public:
    // CException "[ModulationDragDest] The owner is not allowed to be null" for a null owner; the
    // required-attribute error without "source-editor-name".
    ModulationDragDest(juce::Component* inOwner, const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    virtual ~ModulationDragDest() = default;
    ModulationDragDest(const ModulationDragDest&) = delete;
    ModulationDragDest& operator=(const ModulationDragDest&) = delete;

    const std::string& GetSourceEditorName() const { return mSourceEditorName; }
    // The source editor once found (not owned); null until then.
    juce::Component* GetSourceEditor() const { return mSourceEditor; }
    juce::Component& GetOwner() const { return *mOwner; }
    uint32_t GetDestinationIndex() const { return mDestinationIndex; }

protected:
    std::string mSourceEditorName;
    juce::Component* mSourceEditor = nullptr;
    juce::Component* mOwner;
    uint32_t mDestinationIndex = 0;
};

class ModulationDragDestComponent : public DeclarativeUI::SmartComponent, public ModulationDragDest
{
public:
    ModulationDragDestComponent(const std::string& inName, const rapidxml::xml_node<char>* inNode, SShared& ioShared)
        : SmartComponent(inName), ModulationDragDest(this, inNode, ioShared)
    {
    }
};

} // namespace Corvane::JuceCorvaneLib
