// The modulation manager at run time: the cells, the selection, the hover previews, the clicks,
// the removal menu and the slots.
#include "jucecorvanelib/src/actions/ModulationManager.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/widgets/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using namespace DeclarativeUI;

// Ids of the one-shot delays behind the hover previews. The mouse handlers record what is hovered
// and start one of these; timerCallback then reads the recorded state as it stands when the delay
// ends, not as it was at the start.
enum ETimer
{
    kSourceFocus = 0,
    kDestHover = 1,
    kSourceHoverOnDest = 2,
};
// Starting a timer that already runs restarts it, so leaving one button and entering the next
// within 50 ms shows only the second one's preview, without a flash of the selected source in
// between.
constexpr int kHoverDelayMs = 50;
} // namespace

// The timers are stopped and the listener registrations withdrawn here so that no callback reaches
// a half-destroyed manager. The loop walks a copy of mComponents, which keeps it valid even if a
// call changes the set.
ModulationManager::~ModulationManager()
{
    DisconnectIncoming();
    stopTimer(kSourceFocus);
    stopTimer(kDestHover);
    stopTimer(kSourceHoverOnDest);
    for (SmartComponent* component : std::vector<SmartComponent*>(mComponents.begin(), mComponents.end()))
        component->RemoveListener(this);
    mTransferDispatchers.clear();
    mTransferSignals.clear();
}

// Turns a normalized value into a zero-based selection, where item 0 means nothing selected and
// gives -1. With 5 items, 0.5 gives int(2.5) = 2 and so selection 1; 1.0 would give 5, is held at
// 4 and yields 3. Fewer than one item also gives -1.
int64_t ModulationManager::DecodeSelection(float inValue, int32_t inItemCount)
{
    if (inItemCount < 1)
        return -1;
    const int64_t k = std::min<int64_t>(inItemCount - 1, int64_t(inValue * float(inItemCount)));
    return k <= 0 ? -1 : k - 1;
}

// Takes the item number counted with the empty entry, not the zero-based result of
// DecodeSelection. Item 2 of 5 becomes 2 / 4 = 0.5, which DecodeSelection reads back as selection
// 1. The test for one item or fewer avoids a division by zero.
float ModulationManager::EncodeSelection(int64_t inSelection, int32_t inItemCount)
{
    return inItemCount <= 1 ? 0.0f : float(inSelection) / float(inItemCount - 1);
}

int32_t ModulationManager::ParamAt(size_t inPosition) const
{
    return inPosition < mParamIds.size() ? mParamIds[inPosition] : -1;
}

// An undeclared parameter or a missing controller reads as -1, the same as "nothing selected", so
// callers need no separate check.
int64_t ModulationManager::DecodeParam(size_t inPosition) const
{
    if (ParamAt(inPosition) == -1 || inPosition >= mParamControllers.size() ||
        mParamControllers[inPosition].mController == nullptr)
        return -1;
    const IParameterController& controller = *mParamControllers[inPosition].mController;
    return DecodeSelection(controller.GetValue(), controller.GetDiscreteValueCount());
}

// Cells lie in one run of consecutive ids, with the sources of a destination side by side. With 4
// sources and a first id of 100, source 1 on destination 2 is 100 + 1 + 4 * 2 = 109. The
// SrcAmountChanged slot inverts this formula, so both must change together. A first id of -1 means
// the block is not declared and is not logged as an error.
int32_t ModulationManager::GetCellParamId(int32_t inFirstId, size_t inSrc, size_t inDest) const
{
    if (inFirstId == -1)
        return -1;
    if (inSrc >= mSrcCount)
    {
        CLOG("param", CLog::kError, "ModulationManager: out of range src index.");
        return -1;
    }
    if (inDest >= mDestCount)
    {
        CLOG("param", CLog::kError, "ModulationManager: out of range dest index.");
        return -1;
    }
    return inFirstId + int32_t(inSrc + mSrcCount * inDest);
}

// Points the manager's own controller at inPosition to the given cell and hands it out for
// reading. The position is shared by all cells of its block, so a value must be read before the
// next Probe of the same position moves it on.
IParameterController* ModulationManager::Probe(size_t inPosition, int32_t inCellId)
{
    if (inCellId == -1 || inPosition >= mParamControllers.size())
        return nullptr;
    ReplaceParameterController(inPosition, uint32_t(inCellId), true);
    return mParamControllers[inPosition].mController.get();
}

// A cell that can't be reached reads as the neutral amount, so the comparisons made elsewhere
// treat it as not assigned.
float ModulationManager::GetModAmount(size_t inSrc, size_t inDest)
{
    const IParameterController* controller = Probe(kFirstAmount, GetCellParamId(mFirstAmountId, inSrc, inDest));
    return controller != nullptr ? controller->GetValue() : GetNeutralAmount(inDest);
}

// Falls back to 0.5, the middle of the normalized range, for a destination without a registered
// title. Assignment is tested by exact comparison with this value, so clearing a cell has to write
// precisely what is returned here.
float ModulationManager::GetNeutralAmount(size_t inDest) const
{
    if (inDest >= mDestsByIndex.size() || mDestsByIndex[inDest] == nullptr || mDestsByIndex[inDest]->mDest == nullptr)
        return 0.5f;
    return mDestsByIndex[inDest]->mDest->GetNeutralAmount();
}

// The probe serves as an existence test: with an undeclared block, an index out of range or no
// controller at the position, nothing is written.
void ModulationManager::SetCell(size_t inPosition, int32_t inFirstId, size_t inSrc, size_t inDest, float inValue)
{
    const int32_t id = GetCellParamId(inFirstId, inSrc, inDest);
    if (Probe(inPosition, id) != nullptr)
        SetParamValue(id, false, inValue);
}

void ModulationManager::SetSelection(size_t inPosition, float inValue)
{
    if (ParamAt(inPosition) != -1)
        SetParamValue(ParamAt(inPosition), true, inValue);
}

// The order of the tests matters. A source that already modulates the destination stays assignable
// even when locked or outside its groups, so an existing amount can still be edited. Only then
// does a lock refuse it, and last come the groups.
bool ModulationManager::IsSrcAssignableToDest(size_t inSrc, const DestinationTitle& inTitle)
{
    if (!mRestrictionsActive)
        return true;
    if (GetModAmount(inSrc, inTitle.mDestIndex) != GetNeutralAmount(inTitle.mDestIndex))
        return true;
    if (inSrc < mLockedSources.size() && mLockedSources[inSrc] != 0)
        return false;
    const auto record = std::find_if(mSrcGroups.begin(), mSrcGroups.end(),
                                     [inSrc](const SourceGroups& inGroups) { return inGroups.mSrcIndex == inSrc; });
    // A source without groups is unrestricted. Otherwise one shared group is enough: groups {1, 3}
    // match a title with {3, 4} but not one with {2}.
    if (record == mSrcGroups.end() || record->mGroups.empty())
        return true;
    return std::any_of(record->mGroups.begin(), record->mGroups.end(), [&](int32_t inGroup) {
        return std::find(inTitle.mGroups.begin(), inTitle.mGroups.end(), inGroup) != inTitle.mGroups.end();
    });
}

// Keeps a source and a destination from staying selected together: choosing one sets the other's
// parameter to 0, its empty entry. That reset can't bounce back, because a branch only clears the
// other side when its own new selection is not -1.
void ModulationManager::ParameterValueChanged(int32_t inParamId)
{
    // Unlike the destination branch, this one also accepts -1. timerCallback relies on it when no
    // source parameter is declared: DecodeParam then gives -1 and SelectModSrc ends the edit mode
    // left by a preview.
    if (inParamId == ParamAt(kCurrentModSrc))
    {
        mCurrentSrc = DecodeParam(kCurrentModSrc);
        SelectModSrc(mCurrentSrc, -1);
        if (mCurrentSrc != -1 && mCurrentDest != -1)
            SetSelection(kCurrentModDest, 0.0f);
        mFocusedSrcSignal(int(mCurrentSrc + 1));
    }
    else if (inParamId != -1 && inParamId == ParamAt(kCurrentModDest))
    {
        mCurrentDest = DecodeParam(kCurrentModDest);
        SelectModDest(mCurrentDest);
        if (mCurrentDest != -1)
        {
            // A real selection replaces the preview. If the hovered destination were kept,
            // SelectModDest would announce it again as soon as the selection was cleared.
            mHoveredDest = -1;
            stopTimer(kDestHover);
            if (mCurrentSrc != -1)
                SetSelection(kCurrentModSrc, 0.0f);
        }
    }
}

// Binds the destinations to the cells of one source and puts them in edit mode; -1 as source ends
// that mode. A filter other than -1 limits the work to titles of that destination and leaves the
// others as they are, which the preview from an amount control uses.
void ModulationManager::SelectModSrc(int64_t inSrc, int64_t inDestFilter)
{
    for (auto& [component, title] : mDestTitles)
    {
        if (inDestFilter != -1 && int64_t(title.mDestIndex) != inDestFilter)
            continue;
        if (inSrc == -1)
        {
            title.mDest->SetModulationEditMode(false);
            continue;
        }
        if (title.mBinding == nullptr)
            continue;
        const size_t s = size_t(inSrc);
        // The cell is bound before edit mode is switched below, so the destination enters that
        // mode already showing this source's amount.
        title.mBinding->ReplaceParameterController(size_t(title.mDest->GetAmountParamIndex()),
                                                   uint32_t(GetCellParamId(mFirstAmountId, s, title.mDestIndex)), true);
        if (mFirstActivatedId != -1 && title.mDest->GetActivatedParamIndex() != -1)
            title.mBinding->ReplaceParameterController(size_t(title.mDest->GetActivatedParamIndex()),
                                                       uint32_t(GetCellParamId(mFirstActivatedId, s, title.mDestIndex)),
                                                       true);
        title.mDest->SetModulationEditMode(IsSrcAssignableToDest(s, title));
    }
}

void ModulationManager::ApplySourceColour(ButtonControlled& ioButton, uint32_t inArgb)
{
    ioButton.SetOverrideColour(juce::Colour(inArgb));
    ioButton.repaint();
}

// Binds the per-source controls to the cells of one destination and refreshes source colours and
// assignment signals. It serves both selection and hover preview, so inDest may differ from
// mCurrentDest.
void ModulationManager::SelectModDest(int64_t inDest)
{
    // Sent as a one-based number with 0 for none, and only while no destination is selected. It
    // depends on the members, not on inDest, so callers must update mHoveredDest and mCurrentDest
    // first.
    mHoveredDestSignal(mHoveredDest != -1 && mCurrentDest == -1 ? int(mHoveredDest + 1) : 0);
    if (inDest == -1)
    {
        // With no destination there is nothing to be assigned to: colours go back to the default
        // and the sources are reported as unassigned. The amount controls keep their last binding.
        if (mCustomSrcColours)
            for (SourceButton& source : mSrcButtons)
                ApplySourceColour(*source.mButton, mSrcColourDefault);
        if (mSignalAssignedToDst)
            for (size_t s = 0; s < mSrcCount; ++s)
                mAssignedSignal(0, int(s));
        return;
    }
    const size_t d = size_t(inDest);
    if (d >= mDestsByIndex.size() || mDestsByIndex[d] == nullptr || mDestsByIndex[d]->mDest == nullptr)
        return;
    const DestinationTitle& title = *mDestsByIndex[d];
    const float neutral = title.mDest->GetNeutralAmount();
    // Worked out once per source because a source can have several controls, all of which are
    // enabled or disabled alike below.
    std::vector<bool> allowed(mSrcCount, true);
    if (mRestrictionsActive)
        for (size_t s = 0; s < mSrcCount; ++s)
            allowed[s] = IsSrcAssignableToDest(s, title);
    if (mCustomSrcColours)
        for (SourceButton& source : mSrcButtons)
            ApplySourceColour(*source.mButton, GetModAmount(source.mSrcIndex, d) == neutral ? mSrcColourDefault
                                                                                          : mSrcColourAssigned);
    // Moves one control to its cell for this destination and then enables it according to the
    // restrictions. The position is 0 except for sidechain amounts, whose entries carry their own
    // parameter position.
    const auto show = [&](IViewControlled& ioBinding, size_t inPosition, int32_t inFirstId, size_t inSrc) {
        ioBinding.ReplaceParameterController(inPosition, uint32_t(GetCellParamId(inFirstId, inSrc, d)), true);
        if (SmartComponent* component = ioBinding.GetControlledComponent())
            component->setEnabled(allowed[inSrc]);
    };
    for (SourceAmount& amount : mSrcAmounts)
        show(*amount.mBinding, 0, mFirstAmountId, amount.mSrcIndex);
    for (SourceScAmount& amount : mSrcScAmounts)
        show(*amount.mBinding, size_t(amount.mParamPosition), mFirstSidechainAmountId, amount.mSrcIndex);
    for (SourceControl& sidechain : mSrcSidechains)
        show(*sidechain.mBinding, 0, mFirstSidechainId, sidechain.mSrcIndex);
    for (SourceControl& activation : mSrcActivations)
        show(*activation.mBinding, 0, mFirstActivatedId, activation.mSrcIndex);
    if (mSignalAssignedToDst)
        SignalSrcsAssignedToDest(d, neutral);
}

// A source counts as assigned when its own amount is not neutral, or when another source's cell
// uses it as sidechain with an amount that is not zero. If source 0 picks sidechain entry 3 with
// such an amount, source 2 is flagged even though its own amount is neutral.
void ModulationManager::SignalSrcsAssignedToDest(size_t inDest, float inNeutral)
{
    std::vector<uint8_t> flags(mSrcCount, 0);
    bool any = false;
    const bool sidechainMode = ParamAt(kFirstSidechain) != -1 && ParamAt(kFirstSidechainAmount) != -1;
    for (size_t s = 0; s < mSrcCount; ++s)
    {
        // An earlier pass may already have flagged this source as a sidechain, so the flag is kept
        // rather than overwritten.
        flags[s] = flags[s] != 0 || GetModAmount(s, inDest) != inNeutral ? 1 : 0;
        any = any || flags[s] != 0;
        if (!sidechainMode)
            continue;
        const IParameterController* sidechain = Probe(kFirstSidechain, GetCellParamId(mFirstSidechainId, s, inDest));
        if (sidechain == nullptr)
            continue;
        // Adding 1 brings back the item number, so 0 is the empty entry and k stands for source k
        // - 1.
        const int64_t k = DecodeSelection(sidechain->GetValue(), sidechain->GetDiscreteValueCount()) + 1;
        if (k == 0)
            continue;
        const IParameterController* amount =
            Probe(kFirstSidechainAmount, GetCellParamId(mFirstSidechainAmountId, s, inDest));
        // Compared in plain units, since a normalized zero need not be a plain zero: on a range
        // from -1 to 1, plain 0 lies at 0.5.
        if (amount == nullptr || amount->ToPlain(amount->GetValue()) == 0.0f)
            continue;
        // The list may offer more entries than there are sources; those beyond mSrcCount must not
        // index the flags.
        if (size_t(k - 1) < mSrcCount)
        {
            flags[size_t(k - 1)] = 1;
            any = true;
        }
    }
    // Signals go out only after the full pass, because a later source can still flag an earlier
    // one through its sidechain.
    mAtLeastOneSignal(any ? 1 : 0);
    for (size_t s = 0; s < mSrcCount; ++s)
        mAssignedSignal(int(flags[s]), int(s));
}

void ModulationManager::timerCallback(int inTimerId)
{
    // JUCE timers repeat until stopped, so stopping first makes each delay fire once.
    stopTimer(inTimerId);
    if (inTimerId == kSourceFocus)
    {
        // The manager's own source buttons take precedence over a hover reported through the
        // SetCurrentSrcHovered slot.
        const int64_t hovered = mHoveredSrc != -1 ? mHoveredSrc : mExternalHoveredSrc;
        if (hovered != -1)
        {
            mFocusedSrcSignal(int(hovered + 1));
            SelectModSrc(hovered, -1);
            return;
        }
        mFocusedSrcSignal(int(mCurrentSrc + 1));
        // Ends the preview by replaying the source parameter's change, which reads the selection
        // again and rebinds every destination to it.
        ParameterValueChanged(ParamAt(kCurrentModSrc));
    }
    else if (inTimerId == kDestHover)
        SelectModDest(mCurrentDest != -1 ? mCurrentDest : mHoveredDest);
    else if (inTimerId == kSourceHoverOnDest && mHoveredSrc != -1 && mHoveredDest != -1)
    {
        mFocusedSrcSignal(int(mHoveredSrc + 1));
        SelectModSrc(mHoveredSrc, mHoveredDest);
    }
}

void ModulationManager::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (const auto button = std::find_if(mSrcButtons.begin(), mSrcButtons.end(),
                                         [&](const SourceButton& inSource) { return inSource.mButton == inComponent; });
        button != mSrcButtons.end())
    {
        mHoveredSrc = int64_t(button->mSrcIndex);
        startTimer(kSourceFocus, kHoverDelayMs);
        return;
    }
    // Hovering a source's amount control previews that source on the selected destination alone,
    // so without a selected destination nothing is recorded.
    if (const auto amount = std::find_if(mSrcAmounts.begin(), mSrcAmounts.end(),
                                         [&](const SourceAmount& inAmount) { return inAmount.mComponent == inComponent; });
        amount != mSrcAmounts.end())
    {
        if (mCurrentDest != -1)
        {
            mHoveredSrc = int64_t(amount->mSrcIndex);
            mHoveredDest = mCurrentDest;
            startTimer(kSourceHoverOnDest, kHoverDelayMs);
        }
        return;
    }
    // While a destination is selected the per-source controls belong to it, so hovering another
    // one must not rebind them.
    if (mCurrentDest != -1)
        return;
    if (const auto title = mDestTitles.find(inComponent); title != mDestTitles.end())
        mHoveredDest = int64_t(title->second.mDestIndex);
    else if (const auto selector = mDestSelectors.find(inComponent); selector != mDestSelectors.end())
        mHoveredDest = int64_t(selector->second.mDestIndex);
    else
        return;
    startTimer(kDestHover, kHoverDelayMs);
}

void ModulationManager::onSmartComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (std::any_of(mSrcButtons.begin(), mSrcButtons.end(),
                    [&](const SourceButton& inSource) { return inSource.mButton == inComponent; }))
    {
        if (mHoveredSrc != -1)
        {
            mHoveredSrc = -1;
            startTimer(kSourceFocus, kHoverDelayMs);
        }
        return;
    }
    if (std::any_of(mSrcAmounts.begin(), mSrcAmounts.end(),
                    [&](const SourceAmount& inAmount) { return inAmount.mComponent == inComponent; }))
    {
        // Clearing both hovers also defuses a pending kSourceHoverOnDest, which does nothing
        // unless both are set. The two timers then restore the source and the destination side.
        mHoveredSrc = -1;
        mHoveredDest = -1;
        startTimer(kSourceFocus, kHoverDelayMs);
        startTimer(kDestHover, kHoverDelayMs);
        return;
    }
    if (mCurrentDest == -1 && mHoveredDest != -1 &&
        (mDestTitles.count(inComponent) != 0 || mDestSelectors.count(inComponent) != 0))
    {
        mHoveredDest = -1;
        startTimer(kDestHover, kHoverDelayMs);
    }
}

// A click on a title that accepts one source keeps the selected source and sets the others to
// neutral: with 4 sources and source 2 selected, cells 0, 1 and 3 are cleared. The removal menu
// opens from selectors only.
void ModulationManager::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (const auto title = mDestTitles.find(inComponent); title != mDestTitles.end())
    {
        if (title->second.mOnlyOneSrc && mCurrentSrc != -1)
        {
            const size_t d = title->second.mDestIndex;
            for (size_t s = 0; s < mSrcCount; ++s)
                if (int64_t(s) != mCurrentSrc)
                    SetCell(kFirstAmount, mFirstAmountId, s, d, GetNeutralAmount(d));
        }
        return;
    }
    const auto selector = mDestSelectors.find(inComponent);
    if (mAllowRemovePopup && inEvent.mods.isPopupMenu() && selector != mDestSelectors.end())
        ShowRemovalMenu(*inComponent, selector->second.mDestIndex);
}

// Returns one-based source numbers in ascending order, so that they index the source parameter's
// value names directly, where entry 0 is the empty one. Sources 0 and 2 give {1, 3}.
std::vector<size_t> ModulationManager::GetAssignedSources(size_t inDest)
{
    const float neutral = GetNeutralAmount(inDest);
    std::vector<size_t> assigned;
    for (size_t s = 0; s < mSrcCount; ++s)
        if (GetModAmount(s, inDest) != neutral)
            assigned.push_back(s + 1);
    return assigned;
}

// Item ids 1 to n stand for the n assigned sources and the common actions follow at n plus their
// constant. ApplyRemovalChoice decodes the same numbering, so both must change together.
void ModulationManager::ShowRemovalMenu(SmartComponent& ioSelector, size_t inDest)
{
    const std::vector<size_t> assigned = GetAssignedSources(inDest);
    juce::PopupMenu menu;
    menu.setLookAndFeel(&ioSelector.getLookAndFeel());
    const auto options = juce::PopupMenu::Options().withTargetComponent(&ioSelector);
    if (assigned.empty())
    {
        menu.addItem(1, "No modulation assigned", false);
        menu.showMenuAsync(options);
        return;
    }
    // Without a source parameter the list stays empty and the entries below read "Remove " with no
    // name.
    const std::vector<std::string> names =
        ParamAt(kCurrentModSrc) != -1 ? GetParameterControllerAtIndex(kCurrentModSrc)->GetValueNames()
                                      : std::vector<std::string>();
    menu.addSectionHeader("Modulators");
    for (size_t k = 0; k < assigned.size(); ++k)
        menu.addItem(int(k + 1), "Remove " + (assigned[k] < names.size() ? names[assigned[k]] : std::string()));
    menu.addSeparator();
    const int n = int(assigned.size());
    menu.addItem(n + kMuteAll, "Mute All");
    menu.addItem(n + kUnmuteAll, "Unmute All");
    if (n >= 2)
        menu.addItem(n + kRemoveAll, "Remove All");
    // The choice comes back once the menu closes, when the manager and the selector may be gone.
    juce::Component::SafePointer<SmartComponent> selector(&ioSelector);
    std::weak_ptr<bool> manager = mMenuGuard;
    menu.showMenuAsync(options, [this, manager, selector, inDest](int inChoice) {
        if (!manager.expired() && selector != nullptr)
            ApplyRemovalChoice(inDest, inChoice);
    });
}

void ModulationManager::ApplyRemovalChoice(size_t inDest, int inChoice)
{
    // JUCE reports 0 when the menu is dismissed without a choice.
    if (inChoice <= 0)
        return;
    const std::vector<size_t> assigned = GetAssignedSources(inDest);
    const int n = int(assigned.size());
    // "Remove All" is only offered for two sources or more, so its id is refused below that. With
    // no assigned source, the test against n below can't hold either, which keeps the index into
    // the list valid.
    if (inChoice > n + kRemoveAll || (inChoice == n + kRemoveAll && n < 2))
        return;
    std::vector<size_t> selected;
    // The subtraction turns the one-based numbers of GetAssignedSources back into cell indices.
    if (inChoice <= n)
        selected.push_back(assigned[size_t(inChoice - 1)] - 1);
    else
        for (const size_t number : assigned)
            selected.push_back(number - 1);
    // Muting only writes the activation cells, 0 for off and 1 for on. The amounts stay, so a
    // muted source is still listed as assigned and can be unmuted from the same menu.
    if (inChoice == n + kMuteAll || inChoice == n + kUnmuteAll)
    {
        for (const size_t s : selected)
            SetCell(kFirstActivated, mFirstActivatedId, s, inDest, inChoice == n + kMuteAll ? 0.0f : 1.0f);
        SelectModDest(int64_t(inDest));
        return;
    }
    // Writing the neutral amount is what takes a source out of GetAssignedSources.
    const float neutral = GetNeutralAmount(inDest);
    for (const size_t s : selected)
    {
        SetCell(kFirstAmount, mFirstAmountId, s, inDest, neutral);
        SetCell(kFirstActivated, ParamAt(kFirstActivated), s, inDest, 1.0f);
        SetCell(kFirstSidechain, ParamAt(kFirstSidechain), s, inDest, 0.0f);
        SetCell(kFirstSidechainAmount, ParamAt(kFirstSidechainAmount), s, inDest, neutral);
        SetCell(kFirstSidechainActivated, ParamAt(kFirstSidechainActivated), s, inDest, 1.0f);
    }
    SelectModDest(int64_t(inDest));
}

void ModulationManager::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (const auto title = mDestTitles.find(inComponent); title != mDestTitles.end())
    {
        const size_t d = title->second.mDestIndex;
        // mDestsByIndex points into the records of mDestTitles, so the pointer must go before the
        // record is erased. The comparison spares the entry when it belongs to another title with
        // the same destination index.
        if (d < mDestsByIndex.size() && mDestsByIndex[d] == &title->second)
            mDestsByIndex[d] = nullptr;
        mDestTitles.erase(title);
    }
    else
        mDestSelectors.erase(inComponent);
    // SelectModDest and SrcAmountChanged repaint through the stored button pointer, so a destroyed
    // button has to leave the list.
    if (const auto button = std::find_if(mSrcButtons.begin(), mSrcButtons.end(),
                                         [&](const SourceButton& inSource) { return inSource.mButton == inComponent; });
        button != mSrcButtons.end())
        mSrcButtons.erase(button);
    if (const auto amount = std::find_if(mSrcAmounts.begin(), mSrcAmounts.end(),
                                         [&](const SourceAmount& inAmount) { return inAmount.mComponent == inComponent; });
        amount != mSrcAmounts.end())
        mSrcAmounts.erase(amount);
}

void ModulationManager::RegisterSignalsAndSlots()
{
    RegisterSignal("FocusedSrc", e_void_int, &mFocusedSrcSignal);
    RegisterSignal("HoveredDest", e_void_int, &mHoveredDestSignal);
    // Sends the focus again on request, for a receiver that missed earlier changes: the hovered
    // source first, then the selected one, else 0.
    RegisterSlot<void()>("NotifyFocusedSrc", e_void_void, [this] {
        mFocusedSrcSignal(int(mHoveredSrc != -1 ? mHoveredSrc + 1 : mCurrentSrc != -1 ? mCurrentSrc + 1 : 0));
    });
    RegisterSlot<void()>("UnselectModSrc", e_void_void, [this] { SetSelection(kCurrentModSrc, 0.0f); });
    RegisterSlot<void(int, float)>("SrcAmountChanged", e_void_int_float, [this](int inId, float inValue) {
        if (mFirstAmountId == -1 || inId < mFirstAmountId || size_t(inId - mFirstAmountId) >= mSrcCount * mDestCount)
            return;
        // Inverse of GetCellParamId: with 4 sources, offset 9 is destination 9 / 4 = 2 and source
        // 9 % 4 = 1.
        const size_t o = size_t(inId - mFirstAmountId);
        const size_t d = o / mSrcCount, s = o % mSrcCount;
        const float neutral = GetNeutralAmount(d);
        if (mCustomSrcColours)
            for (SourceButton& source : mSrcButtons)
                if (source.mSrcIndex == s)
                    ApplySourceColour(*source.mButton, inValue == neutral ? mSrcColourDefault : mSrcColourAssigned);
        if (!mSignalAssignedToDst || int64_t(d) != mCurrentDest)
            return;
        // With sidechains a neutral amount doesn't prove that the source is unassigned, since
        // another source may use it, so all flags are worked out again. Without them this one
        // source's flag is enough.
        if (ParamAt(kFirstSidechain) != -1 && ParamAt(kFirstSidechainAmount) != -1)
            SignalSrcsAssignedToDest(d, neutral);
        else
            mAssignedSignal(inValue != neutral ? 1 : 0, int(s));
    });
    // Builds the handler shared by both sidechain blocks. The first id is copied when the slot is
    // registered, so it must be set before this method runs. The new value is ignored because the
    // flags are read from the cells again.
    const auto sidechainBlock = [this](int32_t inFirst) {
        return [this, inFirst](int inId, float) {
            if (inFirst == -1 || inId < inFirst || size_t(inId - inFirst) >= mSrcCount * mDestCount)
                return;
            const size_t d = size_t(inId - inFirst) / mSrcCount;
            if (mSignalAssignedToDst && int64_t(d) == mCurrentDest)
                SignalSrcsAssignedToDest(d, GetNeutralAmount(d));
        };
    };
    RegisterSlot<void(int, float)>("SrcSCAmountChanged", e_void_int_float, sidechainBlock(mFirstSidechainAmountId));
    RegisterSlot<void(int, float)>("SrcSCChanged", e_void_int_float, sidechainBlock(mFirstSidechainId));
    RegisterSlot<void(int, int)>("LockSrc", e_void_int_int, [this](int inSrc, int inLocked) {
        // Set before the range check, so even a call with an invalid source switches the
        // restrictions on, the groups included.
        mRestrictionsActive = true;
        if (inSrc < 0 || size_t(inSrc) >= mSrcCount)
            return;
        const uint8_t locked = inLocked > 0 ? 1 : 0;
        const bool changed = mLockedSources[size_t(inSrc)] != locked;
        mLockedSources[size_t(inSrc)] = locked;
        // Only the selected source shows its assignability on the destinations, and only a real
        // change of its lock needs a refresh.
        if (changed && int64_t(inSrc) == mCurrentSrc)
            SelectModSrc(inSrc, -1);
    });
    if (mSignalAssignedToDst)
    {
        RegisterSignal("SrcAssignedToCurrentDst", e_void_int_int, &mAssignedSignal);
        RegisterSignal("AtLeastOneSrcAssignedToCurrentDst", e_void_int, &mAtLeastOneSignal);
    }
    // Takes a zero-based source, with -1 to end the hover, whereas FocusedSrc sends one-based
    // numbers. The delay is the same as for the manager's own buttons.
    RegisterSlot<void(int)>("SetCurrentSrcHovered", e_void_int, [this](int inSrc) {
        mExternalHoveredSrc = inSrc;
        startTimer(kSourceFocus, kHoverDelayMs);
    });
}

} // namespace Corvane::JuceCorvaneLib
