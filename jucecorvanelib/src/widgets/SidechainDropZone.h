#pragma once
// SidechainDropZone: the circle the source editor shows at a sidechain knob while a source is
// dragged: a source dragged onto it becomes, tentatively, the sidechain of the zone's entry (the
// circle takes the source's colour, half transparent); leaving takes it back, a drop keeps it.
// Made by the source editor, one per sidechain knob; not an element.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SourceEditorBase;

class SidechainDropZone : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget
{
public:
    SidechainDropZone(const std::string& inName, SourceEditorBase* inEditor, int32_t inDiameter, uint32_t inColour,
                      const std::vector<uint32_t>* inSourceColours);

    // Shown, the circle of the knob's diameter at the bottom centre.
    void setVisible(bool inVisible) override;
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;

    void SetBorderColour(uint32_t inArgb);
    SmartComponent& GetZone() const { return *mZone; }

    uint8_t mSourceIndex = 0;
    std::optional<int32_t> mEntryId;

private:
    void SetFill(uint32_t inArgb);

    SourceEditorBase* mEditor;
    SmartComponent* mZone = nullptr;
    int32_t mDiameter;
    uint32_t mColour;
    const std::vector<uint32_t>* mSourceColours;
};

} // namespace Corvane::JuceCorvaneLib
