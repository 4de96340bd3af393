#pragma once
// ModulationDragDest: an area of the view standing for one destination of the modulation model.
// It reads, on its element or the element's predefined style, the source editor it pops up and
// assigns through ("source-editor-name", required) and its destination index ("dest-index",
// unsigned, 0 by default). The source editor is looked up once the whole view is built; until
// then the destination has none.
// Hovered, it owns the source editor (which pops up next to it and lists the modulations reaching
// the destination); a modulation source dragged over it is assigned tentatively (the editor shows
// it at once), taken back when the drag leaves, kept by a drop. The sliders with a modulation
// display inside it take its destination index and show what the editor asks them to.
// ModulationDragDestComponent ("modulation_drag_dest") is the smart component that is its own
// destination area; it tells "MouseIsOverGroup" (1 on entering, 0 on leaving).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/ModulationEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SourceEditorBase;
class WithModulationDisplay;

class ModulationDragDest : public juce::DragAndDropTarget,
                           public DeclarativeUI::MouseEnterGroup,
                           public IModulationEditor::OwnerComp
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
    SourceEditorBase* GetSourceEditor() const { return mSourceEditor; }
    juce::Component& GetOwner() const { return *mOwner; }
    uint32_t GetDestinationIndex() const { return mDestinationIndex; }
    const std::vector<WithModulationDisplay*>& GetModulationDisplays() const { return mModulationDisplays; }

    // Once the view is built: finds the source editor (a level-3 log line "[ModulationDragDest]
    // Source Editor Component not found in the map" without it), gives the sliders inside the
    // destination index and registers with the editor when there are some.
    void InitSourceEditorRef(SShared& ioShared);
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;
    int GetOwnerIndex() const override { return int(mDestinationIndex); }
    bool IsMouseOverGroup() const override { return mMouseOverGroup; }
    juce::Rectangle<int> GetOwnerBounds() const override;
    virtual void ClearModulationDisplays();
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;

protected:
    std::string mSourceEditorName;
    SourceEditorBase* mSourceEditor = nullptr;
    bool mMouseOverGroup = false;
    std::vector<WithModulationDisplay*> mModulationDisplays;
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

    juce::Component* GetComponent() override { return this; }
    bool RegisterSignalImpl(const std::string& inName) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override { InitSourceEditorRef(ioShared); }
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;

private:
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mMouseIsOverGroupSignal;
};

} // namespace Corvane::JuceCorvaneLib
