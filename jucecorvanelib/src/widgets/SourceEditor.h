#pragma once
// SourceEditorBase: the pop-up next to a modulation destination (its owner, a ModulationDragDest)
// that shows every modulation reaching it, one knob set each: the amount knob "<name> Amount i" in
// its source's colour and, under it, the sidechain knob "<name> Sidechain i" (each sidechain knob
// gets a SidechainDropZone). It paints nothing of its own: its children ("<name> Background", the
// knobs, "<name> Fixed Modulation Placeholder i") are placed, bound, coloured and shown by
// UpdateAndShow. Attributes: "knob-size" (60), "sidechain-knob-size" (30), "space-between-knobs"
// (0), "max-knob-per-row" (4), "bg-margin" (15), "margin" (10), "src-colors" (one per source,
// required), "src-tooltips", "src-displayed", "src-bipolar", "sidechain-zone-bg-color".
// Labels: a child "<name> Label i" shows the source of knob i (its "src-tooltips" text) under it,
// "label-width" by "label-height" (0: none), its column as wide as the label when that is wider
// than the knob. "keep-clear": titles of components the pop-up must not cover; it opens below its
// owner, or above when below covers one of them (or has no room) and above covers none, or beside
// the owner where below and above would cover controls of the owner's section and beside covers
// fewer (PopupPlacement.h); while a source is dragged over the owner, below or above only.
// The model (which parameters hold a modulation) is the derived editor's: slots or a matrix.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/ModulationEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ModulationDragDest;
class SidechainDropZone;
class SoftKnob;

struct SourceEditorAttributes
{
    int32_t mKnobSize = 60;
    int32_t mSidechainKnobSize = 30;
    int32_t mSpaceBetweenKnobs = 0;
    uint8_t mMaxKnobPerRow = 4;
    float mBaseBorderThickness = 0.0f;
    float mBaseCornerSize = 0.0f;
    int32_t mBgMargin = 15;
    int32_t mMargin = 10;
    int32_t mLabelWidth = 0;
    int32_t mLabelHeight = 0;
    std::vector<std::string> mKeepClear;
    std::vector<uint32_t> mSrcColours;
    std::vector<std::string> mSrcTooltips;
    std::vector<uint8_t> mSrcDisplayed;
    std::vector<bool> mSrcBipolar;
    uint32_t mSidechainZoneBgColour = 0xff2b2b2bu;
};

struct ModulationAssignment
{
    uint8_t mSource = 0;
    int32_t mAmountId = -1;
    std::optional<int32_t> mActivationId;
    uint8_t mSidechainSource = 0;
    int32_t mSidechainAmountId = -1;
    bool mHasSidechain = false;
    std::optional<int32_t> mEntryId;
};

struct ModulationEntry : ModulationAssignment
{
    uint32_t mSourceColour = 0;
    uint32_t mSidechainColour = 0xff0000ffu;
};

class SourceEditorBase : public IModulationEditor,
                         public SourceEditorAttributes,
                         public DeclarativeUI::ISmartComponentListener,
                         public juce::DragAndDropTarget
{
public:
    static constexpr uint32_t kDimAlpha = 0x33000000u;
    static uint32_t Dimmed(uint32_t inArgb) { return (inArgb & 0xffffffu) | kDimAlpha; }

    // CExceptions (origin "SourceEditorAttributes") for a colour count other than "nb-src", a
    // tooltip count other than "nb-src" and a bipolar index out of range.
    SourceEditorBase(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    ~SourceEditorBase() override;

    void setVisible(bool inVisible) override;
    void UpdateAfterChildrenLoading() override;
    void Close() override;
    void timerCallback(int inTimerId) override;
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;
    // The grid of the entries next to the owner (SourceEditorLayout.cpp).
    void UpdateAndShow() override;

    // ---- the model ----
    virtual std::vector<ModulationAssignment> GetAssignments(uint32_t inDest) = 0;
    virtual bool IsModulationActive(uint8_t /*inSource*/, uint32_t /*inDest*/) { return true; }
    virtual bool IsSourceAbsent(uint8_t inSource) const;
    virtual std::string GetAmountTooltip(uint8_t inSource, uint32_t inDest, int32_t inAmountId);
    virtual bool IsSidechainActive(uint8_t /*inSource*/, uint32_t /*inDest*/) { return true; }
    virtual std::optional<int32_t> Assign(uint8_t inSource, uint32_t inDest) = 0;
    virtual std::optional<int32_t> AssignSidechain(uint8_t inSource, uint32_t inDest, uint8_t inSidechainSource,
                                                   std::optional<int32_t> inEntryId) = 0;
    virtual void Unassign(int32_t inAmountId) = 0;
    virtual void UnassignSidechain(int32_t inId, std::optional<int32_t> inEntryId) = 0;
    virtual void CleanUpSidechain(uint8_t inSource, uint32_t inDest, std::optional<int32_t> inEntryId) = 0;
    // A drop (or a sidechain drop) keeps the tentative assignment: the model closes its gesture.
    virtual void KeepAssignment(int32_t /*inId*/) {}

    virtual void ShowHoveredModulation(size_t inEntry);
    virtual void ClearOwnerModulationDisplay();
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;

    void RefreshEntries();
    void LeaveDragOverEditor();
    void ShowModulationOnDestination(uint32_t inDest, uint8_t inSource, int32_t inAmountId);
    void ClearModulationOnDestination(uint32_t inDest);
    void RegisterDestination(uint32_t inDest, ModulationDragDest* inDestination);
    bool AreListsComplete() const;

    const std::vector<ModulationEntry>& GetEntries() const { return mEntries; }
    const std::vector<SoftKnob*>& GetAmountKnobs() const { return mAmountKnobs; }
    const std::vector<SoftKnob*>& GetSidechainKnobs() const { return mSidechainKnobs; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetLabels() const { return mLabels; }
    const std::vector<SidechainDropZone*>& GetDropZones() const { return mDropZones; }
    const std::unordered_map<int32_t, std::vector<ModulationDragDest*>>& GetDestinations() const
    {
        return mDestinations;
    }
    std::vector<std::function<void(uint32_t)>>& GetDropHandlers() { return mDropHandlers; }

    std::optional<int32_t> mPendingAssignment;
    std::optional<int32_t> mPendingSidechainAssignment;
    bool mDragOverDestination = false;
    bool mDragOverEditor = false;
    uint8_t mHighlightedSource = 0;
    bool mBlocked = false;

protected:
    bool IsBipolar(uint8_t inSource) const { return inSource < mSrcBipolar.size() && mSrcBipolar[inSource]; }
    uint32_t ColourOf(uint8_t inSource) const
    {
        return inSource < mSrcColours.size() ? mSrcColours[inSource] : 0xff0000ffu;
    }
    void EmitAssignmentFlags();
    void PlaceItem(size_t inItem, size_t inEntryCount, const std::vector<DeclarativeUI::SmartComponent*>& inPlaceholders,
                   int inX, int inY, int inKnob, int inSidechainKnob);
    void PlaceDropZone(size_t inZone, const ModulationEntry& inEntry, int inX, int inY, int inKnob, int inSidechainKnob);
    void LayOutGrid(const std::vector<DeclarativeUI::SmartComponent*>& inPlaceholders);
    void LayOutForDrop();
    // Whether the area (in the parent's coordinates) meets a showing component of "keep-clear".
    bool CoversKeptClear(juce::Rectangle<int> inArea) const;
    // The labels' width and height at the editor's scale; none without labels.
    std::pair<int, int> LabelSize() const;

    std::vector<SidechainDropZone*> mDropZones;
    std::vector<SoftKnob*> mAmountKnobs;
    std::vector<SoftKnob*> mSidechainKnobs;
    std::vector<DeclarativeUI::SmartComponent*> mPlaceholders;
    std::vector<DeclarativeUI::SmartComponent*> mLabels;
    // "keep-clear"'s components, found on the first layout.
    mutable std::vector<juce::Component::SafePointer<juce::Component>> mKeptClear;
    std::vector<ModulationEntry> mEntries;
    std::optional<uint8_t> mHoveredEntry;
    uint8_t mHoveredSource = 0;
    std::optional<uint8_t> mHoveredSidechainSource = uint8_t(0);
    DeclarativeUI::SmartComponent* mBackground = nullptr;
    std::unordered_map<int32_t, std::vector<ModulationDragDest*>> mDestinations;
    std::vector<std::function<void(uint32_t)>> mDropHandlers;
    std::function<uint32_t(const std::string&)> mColourReader;

    DeclarativeUI::Signal<void(int, int)> mSrcAssignedSignal;
    DeclarativeUI::Signal<void(int)> mOneAmountHoveredSignal;
    DeclarativeUI::Signal<void(int, int)> mSrcIsEditedSignal;
    DeclarativeUI::Signal<void(int, int)> mEditedAmountIdSignal;
    DeclarativeUI::Signal<void(int, int)> mEditedAmountDestSignal;
    DeclarativeUI::Signal<void(int)> mEditedAmountSrcSignal;
};

} // namespace Corvane::JuceCorvaneLib
