#pragma once
// DestinationEditorBase: the pop-up under a modulation source (its owner, a drag source) that
// lists every destination the source modulates, one row each: "<name> Dest<n> Container" holding
// its "Text", its "Amount" bar and, optionally, its "OffOn" switch and its sidechain widgets
// ("Sidechain Source", "Sidechain Amount", "Sidechain Amount Border"); "<name> OffOn" switches the
// source itself. Attributes: "offset-x-from-source" (0), "dest-names" (one per destination),
// "source-editor-name" (the source editor that shows the routes on the destinations' knobs), and
// the destination groups of its "content" children ("dest-group": "id", "name", "dests",
// "dest-from"/"dest-to", "dest-from2"/"dest-to2" ..., "parent"). Signals (int, int):
// "DestIsEdited", "GrouptIsEdited", "DestSwitchModId", "AmountIsHovered"; slot "SetDestName".
// The model is the derived editor's: slots or a matrix.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/ModulationEditor.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SoftBar;
class SourceEditorBase;
class ZoomableComponent;
namespace DeclarativeUI
{
class IViewControlled;
}

struct DestinationEditorAttributes
{
    int32_t mOffsetXFromSource = 0;
    std::vector<std::string> mDestNames;
    std::string mSourceEditorName;
};

struct DestinationEntry
{
    int32_t mAmountId = -1;
    int32_t mActivationId = -1;
    int32_t mDestIndex = 0;
    std::string mName;
    int32_t mSidechainSourceId = -1;
    int32_t mSidechainAmountId = -1;
};

struct DestinationRow
{
    DeclarativeUI::SmartComponent* mContainer = nullptr;
    DeclarativeUI::SmartComponent* mText = nullptr;
    SoftBar* mAmount = nullptr;
    DeclarativeUI::IViewControlled* mOffOn = nullptr;
    DeclarativeUI::IViewControlled* mSidechainSource = nullptr;
    SoftBar* mSidechainAmount = nullptr;
    DeclarativeUI::SmartComponent* mSidechainAmountBorder = nullptr;
};

class DestinationEditorBase : public IModulationEditor,
                              public DeclarativeUI::ISmartComponentListener,
                              public DestinationEditorAttributes
{
public:
    // CException "[DestinationEditorBase] dest-names: Must declare <D> destination names. Only <n>
    // destination names are declared" for too few names; the group declarations' errors.
    DestinationEditorBase(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    virtual std::vector<DestinationEntry> GetDestinationsOfSource(uint32_t inSource) = 0;
    virtual int32_t GetSourceActivationParamId(uint32_t inSource) = 0;

    // CException "[DestinationEditorBase] must define a Text component and an Amount Slider" for
    // a row without them, "[DestinationEditorBase] wrong number of destination names defined <n>
    // (param) vs <D> (gui attribute)".
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateAndShow() override;
    void setVisible(bool inVisible) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;

    // The groups of one "content" node (DestinationGroups.cpp).
    void BuildDestGroups(const rapidxml::xml_node<char>& inContent, SShared& ioShared);
    void HighlightDestinationGroups(uint32_t inDest);
    void ClearGroupHighlights();

    const std::vector<DestinationEntry>& GetShownEntries() const { return mEntries; }
    const std::vector<DestinationRow>& GetRows() const { return mRows; }
    const std::map<uint8_t, std::string>& GetGroups() const { return mGroups; }
    const std::map<uint32_t, std::set<uint8_t>>& GetDestGroups() const { return mDestGroups; }
    SourceEditorBase* GetSourceEditor() const { return mSourceEditor; }

protected:
    void HoverAmount(DeclarativeUI::SmartComponent* inComponent, bool inHovered);
    void UpdateSidechain(const DestinationRow& inRow);

    std::vector<DestinationEntry> mEntries;
    DeclarativeUI::IViewControlled* mGlobalOffOn = nullptr;
    std::vector<DestinationRow> mRows;
    std::vector<ZoomableComponent*> mZoomables;
    SourceEditorBase* mSourceEditor = nullptr;
    std::map<uint8_t, std::string> mGroups;
    std::map<uint32_t, std::set<uint8_t>> mDestGroups;
    DeclarativeUI::Signal<void(int, int)> mDestIsEditedSignal;
    DeclarativeUI::Signal<void(int, int)> mGroupIsEditedSignal;
    DeclarativeUI::Signal<void(int, int)> mDestSwitchModIdSignal;
    DeclarativeUI::Signal<void(int, int)> mAmountIsHoveredSignal;
};

} // namespace Corvane::JuceCorvaneLib
