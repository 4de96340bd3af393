#pragma once
// ModulationManager ("modulationmanager"): ties the widgets of a modulation matrix to the blocks
// of matrix parameters, one parameter per source x destination cell (cell id = first id + s +
// srcCount x d). It owns no modulation data: when a source is selected ("current-mod-src"), every
// destination widget (a ModulationManagerDest) is re-bound to that source's amount cell; when a
// destination is selected ("current-mod-dest"), every source's amount widget edits the amount for
// that destination. Around this: source buttons coloured by assignment, sources enabled by group
// restrictions and locks, hover previews (50 ms one-shot timers), the destinations that take one
// source only, the removal menu of a destination selector, and group transfers: a slot of the
// manager that calls a slot of every member of some groups, or a signal that combines an int
// signal of every member (Or, And).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/actions/SignalDispatcher.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class ButtonControlled;
class ModulationManagerDest;

// The declaration read from the element (and its predefined style).
struct ModulationManagerAttributes
{
    struct DestinationTitle
    {
        size_t mDestIndex = 0;
        DeclarativeUI::SmartComponent* mComponent = nullptr;
        DeclarativeUI::IViewControlled* mBinding = nullptr;
        ModulationManagerDest* mDest = nullptr;
        bool mOnlyOneSrc = false;
        std::array<int32_t, 3> mGroups{0, 0, 0};
    };
    struct DestinationSelector
    {
        size_t mDestIndex = 0;
        DeclarativeUI::SmartComponent* mComponent = nullptr;
    };
    struct SourceButton
    {
        size_t mSrcIndex = 0;
        ButtonControlled* mButton = nullptr;
        int32_t mGroup = 0;
    };
    struct SourceAmount
    {
        size_t mSrcIndex = 0;
        DeclarativeUI::SmartComponent* mComponent = nullptr;
        DeclarativeUI::IViewControlled* mBinding = nullptr;
    };
    struct SourceControl
    {
        size_t mSrcIndex = 0;
        DeclarativeUI::IViewControlled* mBinding = nullptr;
    };
    struct SourceScAmount
    {
        size_t mSrcIndex = 0;
        DeclarativeUI::IViewControlled* mBinding = nullptr;
        int32_t mParamPosition = 0;
    };
    struct SourceGroups
    {
        size_t mSrcIndex = 0;
        std::vector<int32_t> mGroups;
    };
    struct MiscMember
    {
        int32_t mGroup = 0;
        DeclarativeUI::SmartComponent* mComponent = nullptr;
    };

    bool mHoverOnSrc = false;
    bool mSignalAssignedToDst = false;
    // Searched by component; iterated in the order of the components' addresses.
    std::map<DeclarativeUI::SmartComponent*, DestinationTitle> mDestTitles;
    std::map<DeclarativeUI::SmartComponent*, DestinationSelector> mDestSelectors;
    std::vector<DestinationTitle*> mDestsByIndex;
    std::vector<SourceButton> mSrcButtons;
    std::vector<SourceAmount> mSrcAmounts;
    std::vector<SourceControl> mSrcSidechains;
    std::vector<SourceScAmount> mSrcScAmounts;
    std::vector<SourceControl> mSrcActivations;
    std::vector<SourceGroups> mSrcGroups;
    std::vector<MiscMember> mMisc;
    size_t mDestCount = 0;
    size_t mSrcCount = 0;
    uint32_t mSrcColourAssigned = 0x00FFFFFFu;
    uint32_t mSrcColourDefault = 0x00FFFFFFu;
    bool mCustomSrcColours = false;
    bool mAllowRemovePopup = false;
};

class ModulationManager : public ModulationManagerAttributes,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::IViewControlledWithParamList,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public juce::MultiTimer
{
public:
    // The positions of the manager's parameter list, by their expected titles.
    enum EParam : size_t
    {
        kFirstAmount = 0,
        kCurrentModSrc,
        kCurrentModDest,
        kFirstActivated,
        kFirstDestAssigned,
        kFirstSidechain,
        kFirstSidechainAmount,
        kFirstSidechainActivated,
        kParamCount,
    };
    static const std::vector<std::string>& ExpectedParamNames();

    enum class SlotType
    {
        Void = 0,
        Int,
        String,
    };

    // Choices of the removal menu past the assigned sources (n of them): n + 1, n + 2, n + 3.
    enum ERemoval
    {
        kMuteAll = 1,
        kUnmuteAll,
        kRemoveAll,
    };

    // CException for the refusals of the declaration.
    static ModulationManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared);
    // Reads the "src", "dest" and "misc" children of the node into the record, the counts going on.
    static void AddAllSrcAndDst(const rapidxml::xml_node<char>& inNode, ModulationManagerAttributes& ioAttributes,
                                const std::string& inName, SShared& ioShared);

    ModulationManager(const std::string& inName, DeclarativeUI::ParamListDescription inParams,
                      ModulationManagerAttributes inAttributes);
    ~ModulationManager() override;

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void timerCallback(int inTimerId) override;

    // The group transfers of the "slot" and "signal" children.
    void AddSlotToTransfer(const std::string& inTitle, const std::vector<int32_t>& inGroups,
                           const std::string& inSlot, SlotType inType);
    void AddSignalToTransfer(const std::string& inTitle, const std::vector<int32_t>& inGroups,
                             const std::string& inSignal, SlotType inType, const std::string& inCombine);
    // The components of the groups: source buttons, destination titles, misc members.
    std::vector<DeclarativeUI::SmartComponent*> GetGroupMembers(const std::vector<int32_t>& inGroups) const;

    // first + s + srcCount x d; -1 for an absent block, and (logged) for s or d out of range.
    int32_t GetCellParamId(int32_t inFirstId, size_t inSrc, size_t inDest) const;
    float GetModAmount(size_t inSrc, size_t inDest);
    float GetNeutralAmount(size_t inDest) const;
    bool IsSrcAssignableToDest(size_t inSrc, const DestinationTitle& inTitle);
    void SelectModSrc(int64_t inSrc, int64_t inDestFilter);
    void SelectModDest(int64_t inDest);
    void SignalSrcsAssignedToDest(size_t inDest, float inNeutral);
    // The source numbers (s + 1) whose amount for the destination is not neutral.
    std::vector<size_t> GetAssignedSources(size_t inDest);
    // What a choice of the removal menu does (1 ... n removes the k-th assigned source).
    void ApplyRemovalChoice(size_t inDest, int inChoice);

    int64_t GetCurrentSrc() const { return mCurrentSrc; }
    int64_t GetCurrentDest() const { return mCurrentDest; }
    int64_t GetHoveredSrc() const { return mHoveredSrc; }
    int64_t GetHoveredDest() const { return mHoveredDest; }
    const std::vector<uint8_t>& GetLockedSources() const { return mLockedSources; }
    bool AreRestrictionsActive() const { return mRestrictionsActive; }
    const std::deque<SignalDispatcher>& GetTransferDispatchers() const { return mTransferDispatchers; }

    // Selection values: 0 for none, i + 1 for index i.
    static int64_t DecodeSelection(float inValue, int32_t inItemCount);
    static float EncodeSelection(int64_t inSelection, int32_t inItemCount);

private:
    int32_t ParamAt(size_t inPosition) const;
    int64_t DecodeParam(size_t inPosition) const;
    // Re-binds the probe position to the cell and answers its controller (null for -1).
    DeclarativeUI::IParameterController* Probe(size_t inPosition, int32_t inCellId);
    void SetCell(size_t inPosition, int32_t inFirstId, size_t inSrc, size_t inDest, float inValue);
    void SetSelection(size_t inPosition, float inValue);
    void ApplySourceColour(ButtonControlled& ioButton, uint32_t inArgb);
    void ShowRemovalMenu(DeclarativeUI::SmartComponent& ioSelector, size_t inDest);
    void RegisterSignalsAndSlots();
    void ConnectSourceWidgets();

    int32_t mFirstAmountId = -1;
    int32_t mFirstActivatedId = -1;
    int32_t mFirstSidechainId = -1;
    int32_t mFirstSidechainAmountId = -1;
    int64_t mHoveredSrc = -1;
    int64_t mExternalHoveredSrc = -1;
    int64_t mHoveredDest = -1;
    int64_t mCurrentSrc = -1;
    int64_t mCurrentDest = -1;
    DeclarativeUI::Signal<void(int)> mFocusedSrcSignal;
    DeclarativeUI::Signal<void(int)> mHoveredDestSignal;
    DeclarativeUI::Signal<void(int, int)> mAssignedSignal;
    DeclarativeUI::Signal<void(int)> mAtLeastOneSignal;
    std::deque<SignalDispatcher> mTransferDispatchers;
    std::unordered_map<std::string, std::unique_ptr<DeclarativeUI::Signal<void(int)>>> mTransferSignals;
    std::vector<uint8_t> mLockedSources;
    bool mRestrictionsActive = false;
    // What an open removal menu holds on to: it expires with the manager.
    std::shared_ptr<bool> mMenuGuard = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
