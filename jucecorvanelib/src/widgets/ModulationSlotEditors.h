#pragma once
// The modulation editors over modulation slots (ModulationSlotsParamController):
// SourceEditorWithSlots ("source-editor-with-slots") lists the slots of the owner destination
// that carry a source and assigns a dragged source to the destination's first free slot (no
// sidechains); DestinationEditorWithSlots ("destination-editor-with-slots") lists, for the
// hovered source, every slot it feeds, by destination, then slot.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/DestinationEditor.h"
#include "jucecorvanelib/src/widgets/ModulationSlotsParamController.h"
#include "jucecorvanelib/src/widgets/SourceEditor.h"

namespace Corvane::JuceCorvaneLib
{

class SourceEditorWithSlots : public SourceEditorBase, public ModulationSlotsParamController
{
public:
    static SourceEditorWithSlots* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared);
    SourceEditorWithSlots(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                          const DeclarativeUI::ParamListDescription& inParams);

    std::vector<ModulationAssignment> GetAssignments(uint32_t inDest) override;
    std::optional<int32_t> Assign(uint8_t inSource, uint32_t inDest) override;
    std::optional<int32_t> AssignSidechain(uint8_t, uint32_t, uint8_t, std::optional<int32_t>) override
    {
        return std::nullopt;
    }
    void Unassign(int32_t inAmountId) override;
    void UnassignSidechain(int32_t, std::optional<int32_t>) override {}
    void CleanUpSidechain(uint8_t, uint32_t, std::optional<int32_t>) override {}
    void KeepAssignment(int32_t inId) override;

private:
    bool Carries(uint32_t inSlot, uint32_t inDest) const;
    void EndGesture();

    std::optional<size_t> mGesturePosition;
};

class DestinationEditorWithSlots : public DestinationEditorBase, public ModulationSlotsParamController
{
public:
    static DestinationEditorWithSlots* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                              SShared& ioShared);
    DestinationEditorWithSlots(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                               const DeclarativeUI::ParamListDescription& inParams);

    std::vector<DestinationEntry> GetDestinationsOfSource(uint32_t inSource) override;
    int32_t GetSourceActivationParamId(uint32_t inSource) override;
};

} // namespace Corvane::JuceCorvaneLib
