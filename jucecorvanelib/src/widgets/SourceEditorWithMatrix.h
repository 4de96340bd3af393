#pragma once
// SourceEditorWithMatrix ("source-editor-with-matrix"): the source editor over a modulation
// matrix, one amount per source and destination (id = "first-amount" + s + S x d, 0.5 meaning no
// modulation), with optional blocks of the same layout: "first-activated", "first-sidechain" (the
// sidechain source selector: step 0 none, n + 1 source n), "first-sidechain-amount",
// "first-sidechain-activated". "current-mod-src" and "current-mod-dest" (a selection above 0)
// block the pop-up while one is selected; "current-mod-dest"'s value count minus one is the
// destination count. A tentative assignment (a source dragged over a destination) is one edit
// gesture of its amount, ended when the drag leaves (at 0.5 again) or drops.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/SourceEditor.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

class SourceEditorWithMatrix : public SourceEditorBase, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum EParam : size_t
    {
        kFirstAmount = 0,
        kFirstActivated,
        kFirstSidechain,
        kFirstSidechainAmount,
        kFirstSidechainActivated,
        kCurrentModSrc,
        kCurrentModDest,
        kParamGetter,
        kParamCount,
    };
    static const std::vector<std::string>& ExpectedParamNames();
    // CException "<name>: Missing required parameter 0." without "first-amount".
    static SourceEditorWithMatrix* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared);
    SourceEditorWithMatrix(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                           DeclarativeUI::ParamListDescription inParams);
    ~SourceEditorWithMatrix() override;

    std::vector<ModulationAssignment> GetAssignments(uint32_t inDest) override;
    bool IsModulationActive(uint8_t inSource, uint32_t inDest) override;
    bool IsSidechainActive(uint8_t inSource, uint32_t inDest) override;
    std::optional<int32_t> Assign(uint8_t inSource, uint32_t inDest) override;
    std::optional<int32_t> AssignSidechain(uint8_t inSource, uint32_t inDest, uint8_t inSidechainSource,
                                           std::optional<int32_t> inEntryId) override;
    void Unassign(int32_t inAmountId) override;
    void UnassignSidechain(int32_t inId, std::optional<int32_t> inEntryId) override;
    void CleanUpSidechain(uint8_t inSource, uint32_t inDest, std::optional<int32_t> inEntryId) override;
    void KeepAssignment(int32_t inId) override;
    void ParameterValueChanged(int32_t inParamId) override;

    // The id of position p's block for (s, d): -1 for an unset block and, logged, for s or d out
    // of range.
    int32_t GetPairId(size_t inPosition, uint32_t inSource, uint32_t inDest) const;

private:
    // Re-binds the getter position to the id; null for -1.
    DeclarativeUI::IParameterController* Probe(int32_t inId);
    float Read(int32_t inId, float inAbsent);
    void Write(int32_t inId, float inValue);
    void EndGesture();

    std::optional<int32_t> mGestureId;
};

} // namespace Corvane::JuceCorvaneLib
