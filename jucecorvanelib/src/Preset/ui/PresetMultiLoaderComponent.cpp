/*
 * Keeps rows of part controls in step with the preset manager's current preset, in both
 * directions. Manager notifications rebuild the rows' presets and groups; a choice in a loader, or
 * a step with its buttons, loads the preset into the whole group, writes the rows back to the
 * manager's structure and announces the new state. The rows are the shared state, so
 * UpdateAfterChildrenLoading must fill them before InitAfterAllGUILoaded binds the dialogs and
 * does the first refresh. Updates coming from the manager set loaders without notification, which
 * keeps them from being taken for user choices.
 */
#include "jucecorvanelib/src/Preset/ui/PresetMultiLoaderComponent.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kContext = "PresetMultiLoaderComponent";
constexpr const char* kLoaderChild = "PresetMultiLoader_Preset_Single";
constexpr const char* kPresetChangedSlot = "presetchanged";

// Decides where SyncPartsToPresetManager writes: for these instruments a focused part has its own
// list of sub-parts, for others the rows always go to the preset's direct children.
bool IsMultiPartInstrument(int32_t inInstrument)
{
    return inInstrument == 1 || inInstrument == 50 || inInstrument == 60;
}

// Gives null both when no child has the name and when the child found is not a Button, so callers
// treat the two cases alike.
Button* FindButton(const DeclarativeUI::SmartComponent& inParent, const std::string& inName)
{
    return dynamic_cast<Button*>(inParent.FindChild(inName, true));
}

// The six optional children of a row (null when absent).
std::array<DeclarativeUI::SmartComponent*, 6> OptionalChildren(const PresetMultiLoaderComponent::Part& inPart)
{
    return {inPart.singleButton, inPart.previousButton, inPart.nextButton, inPart.saveButton, inPart.resetButton,
            inPart.groupLabel};
}
} // namespace

PresetMultiLoaderAttributes PresetMultiLoaderComponent::ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                                                       SShared& ioShared)
{
    PresetMultiLoaderAttributes attributes;
    attributes.nbChild = XMLUtils::GetRequiredBoundedAttribute<int32_t>(
        "nb-child", inNode, nullptr, ioShared.mDoubleConstants, std::numeric_limits<int32_t>::max(), {});
    attributes.singleType = XMLUtils::GetResolvedStringAttribute(ioShared, "single-type", inNode, nullptr, "single");
    attributes.resetPresetName =
        XMLUtils::GetResolvedStringAttribute(ioShared, "reset-preset-name", inNode, nullptr, "");
    return attributes;
}

PresetMultiLoaderComponent::PresetMultiLoaderComponent(const std::string& inName, IPresetManager& inManager,
                                                       const PresetMultiLoaderAttributes& inAttributes,
                                                       uint32_t inSlotIndex)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), PresetMultiLoaderAttributes(inAttributes),
      mPresetManager(inManager), mSlotIndex(inSlotIndex)
{
    using Text = const std::string&;
    // Notifications may arrive from here on, before any row exists; the refresh then runs over an
    // empty row list.
    mPresetManager.AddListener(this);
    RegisterSignal("Children_State_Changed", DeclarativeUI::SignatureIndexOf<void(int, int)>, &mChildrenStateChanged);
    RegisterSignal("CurrentGroupChanged_PresetName", DeclarativeUI::SignatureIndexOf<void(Text)>, &mGroupPresetName);
    RegisterSignal("CurrentGroupChanged_Id", DeclarativeUI::SignatureIndexOf<void(Text)>, &mGroupId);
    RegisterSignal("SingleWasReset", DeclarativeUI::SignatureIndexOf<void(int)>, &mSingleWasReset);
    RegisterSlot<void(Text)>(kPresetChangedSlot, DeclarativeUI::e_void_string,
                             [this](Text inSender) { LoadPresetIntoGroup(inSender); });
    // The manager is told first, because the refresh that follows asks it whether the preset is
    // modified.
    RegisterSlot<void(int)>("presetmodified", DeclarativeUI::e_void_int, [this](int inPart) {
        mPresetManager.MarkPartChanged(mPresetManager.GetCurrentPreset().mId, inPart, -1);
        RefreshPartModifiedMarks(inPart);
    });
    RegisterSlot<void(Text)>("EditPreviousGroup", DeclarativeUI::e_void_string,
                             [this](Text) { ChangeActiveGroup(-1); });
    RegisterSlot<void(Text)>("EditNextGroup", DeclarativeUI::e_void_string, [this](Text) { ChangeActiveGroup(+1); });
    RegisterSlot<void(Text, int)>("SetSingleName", DeclarativeUI::e_void_string_int,
                                  [this](Text inName, int inPart) { SetSingleName(inName, inPart); });
}

// The listeners come off while the members still exist, so neither a child nor the manager can
// call into a half-destroyed object. RemoveChildListeners dereferences the stored child pointers,
// so the children must still be alive at this point.
PresetMultiLoaderComponent::~PresetMultiLoaderComponent()
{
    *mAlive = false;
    RemoveChildListeners();
    mPresetManager.RemoveListener(this);
}

void PresetMultiLoaderComponent::RemoveChildListeners()
{
    for (Part& part : mParts)
        for (DeclarativeUI::SmartComponent* child : OptionalChildren(part))
            if (child != nullptr)
                child->RemoveListener(this);
}

// The action is tied to this component by a weak pointer to mAlive. Both tests matter: the pointer
// expires once the members are gone, while the value is already false as soon as the destructor
// has started. A late call then does nothing.
std::function<void()> PresetMultiLoaderComponent::WhileAlive(std::function<void()> inAction) const
{
    return [alive = std::weak_ptr<bool>(mAlive), action = std::move(inAction)] {
        if (const auto living = alive.lock(); living && *living)
            action();
    };
}

// The answer is true even when the component has gone and the action was skipped.
std::function<bool()> PresetMultiLoaderComponent::WhileAliveAnswer(std::function<void()> inAction) const
{
    return [action = WhileAlive(std::move(inAction))] {
        action();
        return true;
    };
}

void PresetMultiLoaderComponent::UpdateAfterChildrenLoading()
{
    // Filled rows are kept on a second call, so the children do not get this listener twice. A
    // count of zero or less leaves the component without rows.
    if (!mParts.empty() || nbChild <= 0)
        return;
    for (int32_t n = 1; n <= nbChild; ++n)
    {
        const std::string number = std::to_string(n);
        Part part;
        // Child names count from 1 and indices from 0: with nbChild 4, the controls whose names
        // end in "4" belong to the row of index 3. Part indices passed to the manager and to the
        // signals count from 0 as well.
        part.index = n - 1;
        part.singleButton = FindButton(*this, "PresetMultiLoader_Button_Single" + number);
        part.previousButton = FindButton(*this, "PresetMultiLoader_Button_previous" + number);
        part.nextButton = FindButton(*this, "PresetMultiLoader_Button_next" + number);
        part.saveButton = FindButton(*this, "PresetMultiLoader_Button_save" + number);
        part.resetButton = FindButton(*this, "PresetMultiLoader_Button_reset" + number);
        part.groupLabel = FindChild("PresetMultiLoader_SC_Group" + number, true);
        for (DeclarativeUI::SmartComponent* child : OptionalChildren(part))
            if (child != nullptr)
                child->AddListener(this);
        part.loader = dynamic_cast<PresetLoaderComponent*>(FindChild(kLoaderChild + number, true));
        // The loader is the one child a row cannot do without: the refresh and load methods use
        // its pointer without a null test.
        if (part.loader == nullptr)
            throw CException("The PresetLoaderComponent has not been defined - " + std::string(kLoaderChild) + number,
                             __FILE__, __LINE__);
        part.loader->GetPopupMenu().mShowFilterMenu = false;
        // ComponentChanged carries the loader's name, which is how LoadPresetIntoGroup finds the
        // row that sent it.
        if (!DeclarativeUI::SignalConnector(*part.loader, *this).Connect("ComponentChanged", kPresetChangedSlot))
            throw CException("Cannot connect signal ComponentChanged from PresetLoaderComponent to slot presetchanged "
                             "from PresetMultiLoaderComponent",
                             __FILE__, __LINE__);
        mParts.push_back(part);
    }
}

void PresetMultiLoaderComponent::InitAfterAllGUILoaded(SShared& ioShared)
{
    mSavePopup = dynamic_cast<IPresetSavePopup*>(GetRequiredComponent(ioShared, "PresetSavePopup", kContext, {}));
    if (mSavePopup == nullptr)
        throw CException("[PresetMultiLoaderComponent] The component PresetSavePopup is not a preset save dialog",
                         __FILE__, __LINE__);
    // The message popup is required only if at least one row has a reset button, so this test
    // needs the rows to be filled already.
    const bool resets = std::any_of(mParts.begin(), mParts.end(),
                                    [](const Part& inPart) { return inPart.resetButton != nullptr; });
    if (resets)
    {
        mMessagePopup = dynamic_cast<IMessagePopup*>(
            GetRequiredComponent(ioShared, "MessagePopup", kContext, "Required if you have Reset buttons."));
        if (mMessagePopup == nullptr)
            throw CException("[PresetMultiLoaderComponent] The component MessagePopup is not a message popup", __FILE__,
                             __LINE__);
    }
    // Notifications received before the rows existed had nothing to update, so the rows take their
    // first presets here.
    OnCurrentPresetChanged();
}

// Slot n maps to child n - 1: with 4 children, slot 2 gives mChildren[1]. Slot 0, or a slot beyond
// the children such as 5, gives the whole preset's identity.
PresetDataId PresetMultiLoaderComponent::DisplayedPreset() const
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    if (mSlotIndex > 0 && mSlotIndex <= current.mChildren.size())
        return current.mChildren[mSlotIndex - 1];
    return current.mId;
}

// Falls back to the direct children when the slot has no sub-list, for example slot 2 with a
// single sub-list. The result refers into the manager's preset, so copy it if the preset may
// change while it is in use.
const std::vector<PresetDataId>& PresetMultiLoaderComponent::DisplayedPartList() const
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    if (mSlotIndex > 0 && mSlotIndex <= current.mChildrenSubLists.size())
        return current.mChildrenSubLists[mSlotIndex - 1];
    return current.mChildren;
}

std::string PresetMultiLoaderComponent::ModifiedMark() const
{
    return mPresetManager.IsModified() ? "*" : "";
}

void PresetMultiLoaderComponent::ShowGroupNumber(Part& ioPart) const
{
    if (ioPart.groupLabel == nullptr)
        return;
    ioPart.groupLabel->SetText(std::to_string(ioPart.groupId + 1));
    ioPart.groupLabel->repaint();
}

void PresetMultiLoaderComponent::OnPresetManagerChanged()
{
    CLOG("gui", 2, "PresetMultiLoaderComponent : the preset manager has changed ");
    OnCurrentPresetChanged();
}

void PresetMultiLoaderComponent::OnCurrentPresetChanged()
{
    // Both are copied, so the rows are filled from one consistent state.
    const PresetDataId displayed = DisplayedPreset();
    const std::vector<PresetDataId> list = DisplayedPartList();
    CLOG("gui", 2, "PresetMultiLoaderComponent : the current preset has changed ", displayed.ToString());
    const bool shown = !list.empty();
    for (Part& part : mParts)
    {
        // A row beyond the end of the list shows the displayed preset itself: with 2 entries, rows
        // 0 and 1 take theirs and row 2 takes the fallback.
        part.presetId = size_t(part.index) < list.size() ? list[size_t(part.index)] : displayed;
        // Without notification, since ComponentChanged would run LoadPresetIntoGroup and load the
        // preset back into the manager during the refresh.
        part.loader->SetPreset({part.presetId, 0}, false);
        part.loader->setEnabled(shown);
        // Every optional control but the Single button.
        for (DeclarativeUI::SmartComponent* control : OptionalChildren(part))
            if (control != nullptr && control != part.singleButton)
                control->setVisible(shown);
    }

    // Parts with a group label that show the same preset share a group; the others stand alone.
    mActiveGroup = -1;
    // Holds the first row of each group, and a position in it is the group id. Rows with labels
    // that show A, B, A, C get groups 0, 1, 0, 2. The pointers stay valid because mParts is not
    // resized here.
    std::vector<const Part*> firsts;
    for (Part& part : mParts)
    {
        // In single mode every row falls into group 0, whatever its name; SendPartStates then lets
        // only the first row report as active.
        if (displayed.mMode == eMode_Single)
        {
            part.groupId = 0;
            continue;
        }
        const auto sameName = [&](const Part* inFirst) { return inFirst->presetId.mName == part.presetId.mName; };
        // A row without a group label is not compared by name and opens a new group, even if an
        // earlier row shows the same preset.
        const auto same =
            part.groupLabel == nullptr ? firsts.end() : std::find_if(firsts.begin(), firsts.end(), sameName);
        if (same != firsts.end())
            part.groupId = int32_t(same - firsts.begin());
        else
        {
            part.groupId = int32_t(firsts.size());
            firsts.push_back(&part);
        }
    }
    for (Part& part : mParts)
        ShowGroupNumber(part);
    // The active group was cleared above, so each refresh makes the first row's group active
    // again, whichever one was active before.
    if (mActiveGroup == -1 && !mParts.empty())
        mActiveGroup = mParts.front().groupId;
    SendPartStates();
}

void PresetMultiLoaderComponent::SendPartStates()
{
    CLOG("gui", 2, "PresetMultiLoaderComponent : send single state changed ");
    const bool multi = DisplayedPreset().mMode != eMode_Single;
    // With groups 0, 1, 0 and group 0 active, a multi preset sends states 1, 0, 1. A single preset
    // sends 1 for row 0 and 0 for the others, although they share a group.
    for (const Part& part : mParts)
        mChildrenStateChanged(part.index, multi ? (part.groupId == mActiveGroup ? 1 : 0) : (part.index == 0 ? 1 : 0));
    const auto active = std::find_if(mParts.begin(), mParts.end(),
                                     [this](const Part& inPart) { return inPart.groupId == mActiveGroup; });
    // Without a row in the active group, for instance when there are no rows, the name and number
    // signals are not sent.
    if (active == mParts.end())
        return;
    // The first row of the group supplies the name for all of it. The number sent below counts
    // from 1, as on the labels.
    mGroupPresetName(active->presetId.mName + ModifiedMark());
    mGroupId(std::to_string(active->groupId + 1));
}

void PresetMultiLoaderComponent::LoadPresetIntoGroup(const std::string& inSenderName)
{
    const auto sender = std::find_if(mParts.begin(), mParts.end(), [&](const Part& inPart) {
        return inPart.loader->getName().toStdString() == inSenderName;
    });
    // A name that matches no row's loader is ignored.
    if (sender == mParts.end())
        return;
    const int32_t group = sender->groupId;
    const PresetPopupMenu& menu = sender->loader->GetPopupMenu();
    // Identity and part index are copied from the sender's menu, because the loop below calls
    // SetPreset on the sender too, which writes to that same menu.
    const PresetDataId id = menu.mSelectedPreset;
    const int32_t entry = menu.mSelectedPartIndex;
    if (id.mMode == eMode_Multi && entry == PresetPopupMenu::kFilterPartIndex)
    {
        CLOG("gui", 4, "Cannot copy a complete multi into a part of a multi");
        return;
    }
    IPresetUndoTransactions* undo = mPresetManager.GetUndoSystem();
    // A transaction is opened only when none is running, and only the call that opened it ends it.
    // Inside an outer transaction the load becomes part of that one.
    const bool opened = undo != nullptr && !undo->IsTransactionOpen();
    if (opened)
        undo->BeginTransaction("Group " + std::to_string(group + 1) + " Load : " + id.mName, true);
    for (Part& part : mParts)
    {
        // If rows 0 and 2 share the sender's group, parts 0 and 2 are loaded and part 1 is left
        // alone.
        if (part.groupId != group)
            continue;
        mPresetManager.LoadSingleIntoPart(id, entry, part.index);
        part.loader->SetPreset({id, entry}, false);
        part.presetId = id;
    }
    // Runs after the loop because it copies the presetId values just assigned; run earlier, it
    // would write the old identities back.
    SyncPartsToPresetManager();
    SendPartStates();
    if (opened)
        undo->EndTransaction(false);
}

void PresetMultiLoaderComponent::SyncPartsToPresetManager()
{
    PresetData& current = mPresetManager.EditCurrentPreset();
    const int32_t focused = mPresetManager.GetCurrentPart();
    std::vector<PresetDataId>* target = &current.mChildren;
    // The focused part counts from 1, and 0 selects the direct children. With instrument 50, part
    // 2 focused and 4 children, the sub-lists grow to 4 if there are fewer, and
    // mChildrenSubLists[1] is written. The address is taken after the resize, which could move the
    // lists.
    if (IsMultiPartInstrument(current.mId.mInstrument) && focused > 0 && size_t(focused - 1) < current.mChildren.size())
    {
        if (current.mChildrenSubLists.size() < current.mChildren.size())
            current.mChildrenSubLists.resize(current.mChildren.size());
        target = &current.mChildrenSubLists[size_t(focused - 1)];
    }
    // Stops at the shorter of the two: existing entries are overwritten, but the preset's list
    // never grows or shrinks to match the number of rows.
    for (size_t k = 0; k < std::min(target->size(), mParts.size()); ++k)
        (*target)[k] = mParts[k].presetId;
    mPresetManager.MarkPartChanged(current.mId, focused, -1);
}

void PresetMultiLoaderComponent::StepPart(int32_t inPart, int32_t inDirection)
{
    if (inPart < 0 || size_t(inPart) >= mParts.size())
        return;
    PresetLoaderComponent& loader = *mParts[size_t(inPart)].loader;
    PresetPopupMenu& menu = loader.GetPopupMenu();
    // The step moves through the menu's entries, which are empty until the menu is first built.
    // They are built here without being shown; if that throws, the error is logged and the part
    // keeps its preset.
    if (menu.mEntries.empty())
    {
        try
        {
            menu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
        }
        catch (const std::exception& error)
        {
            CLOG("gui", CLog::kError, "[PresetMultiLoaderComponent] ", error.what());
            return;
        }
    }
    // A part of a multi preset listed in single mode: Previous leaves from its first part, Next
    // from its last. The selected preset is found as the menu ticks it, and the step goes to the
    // nearest entry that lists another preset (a preset can be listed again next to itself).
    const int32_t lastPart = int32_t(GetMultiPartCount(menu.mInstrumentId)) - 1;
    const bool byPart = menu.mMode == PresetPopupMenu::kSingle && menu.mSelectedPreset.mMode == eMode_Multi;
    // For a multi preset listed by part with a count of 4, Previous starts at part 0 and Next at
    // part 3. A count of 0 makes lastPart -1, and the test on wantedPart then lets Next find
    // nothing instead of matching an entry whose index is -1.
    const int32_t wantedPart = inDirection < 0 ? 0 : lastPart;
    const auto& entries = menu.mEntries;
    const auto isSelected = [&menu](const PresetPopupMenu::Entry& inEntry) {
        return PresetPopupMenu::IsListedAs(inEntry.id, menu.mSelectedPreset);
    };
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const PresetPopupMenu::Entry& inEntry) {
        return isSelected(inEntry) && (!byPart || (wantedPart >= 0 && inEntry.partIndex == wantedPart));
    });
    // A selected preset that the menu does not list has no neighbours, so the step does nothing.
    if (found == entries.end())
        return;
    auto step = found;
    do
    {
        // Tested before the iterator moves, so it cannot leave the range. There is no wrap-around:
        // stepping past either end returns and leaves the current preset loaded.
        if ((inDirection < 0 && step == entries.begin()) || (inDirection > 0 && step + 1 == entries.end()))
            return;
        step += inDirection < 0 ? -1 : 1;
    } while (isSelected(*step) && step->partIndex == found->partIndex);
    const PresetPopupMenu::Entry target = *step;
    // The menu's selection has to be set before LoadPresetIntoGroup, which takes the preset to
    // load from there.
    menu.mSelectedPreset = target.id;
    menu.mSelectedPartIndex = 0;
    // No notification, since the load is called directly below; firing ComponentChanged as well
    // would load the preset twice.
    loader.SetPreset(target, false);
    LoadPresetIntoGroup(loader.getName().toStdString());
}

void PresetMultiLoaderComponent::OnPresetSelected(const PresetDataId& /*inId*/, int32_t inSlot, int32_t inPart)
{
    // Ignores selections without a part (-1) and those for another slot: a component on slot 2
    // reacts to slot 2, part 0, but not to slot 1, part 0.
    if (inPart != -1 && inSlot == int32_t(mSlotIndex))
        RefreshPartModifiedMarks(inPart);
}

void PresetMultiLoaderComponent::RefreshPartModifiedMarks(int32_t inPart)
{
    if (inPart < 0 || size_t(inPart) >= mParts.size())
        return;
    Part& part = mParts[size_t(inPart)];
    const std::string mark = ModifiedMark();
    const std::string& text = part.loader->GetText();
    // Worked out before the loader is refreshed, because the refresh can add the very mark tested
    // here.
    const bool alreadyMarked = !text.empty() && mark.size() == 1 && text.back() == mark[0];
    part.loader->RefreshModifiedMark();
    for (Part& other : mParts)
        if (&other != &part && other.groupId == part.groupId)
            other.loader->RefreshModifiedMark();
    // The group name goes out only if the "*" is new for this row, so repeated edits do not resend
    // it. An unmodified preset has an empty mark and always counts as not yet marked.
    if (!alreadyMarked && part.groupId == mActiveGroup)
        mGroupPresetName(part.presetId.mName + mark);
}

void PresetMultiLoaderComponent::SetSingleName(const std::string& inName, int32_t inPart)
{
    if (inPart < 0 || size_t(inPart) >= mParts.size())
        return;
    // The group is read once, and the new name goes to each of its parts, not just to the one
    // asked for.
    const int32_t group = mParts[size_t(inPart)].groupId;
    for (Part& part : mParts)
    {
        if (part.groupId != group)
            continue;
        const size_t i = size_t(part.index);
        IPresetUndoTransactions* undo = mPresetManager.GetUndoSystem();
        const std::string oldName = GetPartPresetEntry(part.index).id.mName;
        // Nothing is recorded while the undo system replays, since the replayed action calls this
        // method again and would add a new record. An unchanged name is not recorded either.
        if (undo != nullptr && !undo->IsReplaying() && oldName != inName)
            undo->AddLambdaChange(WhileAlive([this, inName, inPart] { SetSingleName(inName, inPart); }),
                                  WhileAlive([this, oldName, inPart] { SetSingleName(oldName, inPart); }),
                                  "Single " + std::to_string(inPart + 1) + " rename : " + oldName + " --> " + inName);

        PresetData& current = mPresetManager.EditCurrentPreset();
        // Stays null when the slot has no sub-list; the name is then not stored, but the loader
        // below is still refreshed.
        std::vector<PresetDataId>* list = nullptr;
        if (mSlotIndex > 0)
        {
            if (mSlotIndex <= current.mChildrenSubLists.size())
                list = &current.mChildrenSubLists[mSlotIndex - 1];
        }
        else
            list = &current.mChildren;
        if (list != nullptr && i < list->size())
        {
            (*list)[i].mName = inName;
            const bool inSubParts = mSlotIndex > 0 && mSlotIndex <= current.mChildren.size();
            // For sub-parts the manager is told the identity of the part that contains them: slot
            // 2, row 3 reports mChildren[1] with slot 2 and part 3. At slot 0 it is the renamed
            // entry itself.
            const PresetDataId payload = inSubParts ? current.mChildren[mSlotIndex - 1] : (*list)[i];
            mPresetManager.MarkPartChanged(payload, int32_t(mSlotIndex), part.index);
        }
        const std::vector<PresetDataId>& displayed = DisplayedPartList();
        if (i < displayed.size())
        {
            // SetPreset rewrites the text without a mark, so the mark has to be added after it.
            // The list is read again above, so the loader shows what the preset now holds.
            part.loader->SetPreset({displayed[i], 0}, false);
            part.loader->RefreshModifiedMark();
        }
    }
}

void PresetMultiLoaderComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                         const juce::MouseEvent& /*inEvent*/)
{
    // This test also protects the comparisons below: absent optional controls are null, so a null
    // component would match the first control a row lacks.
    if (inComponent == nullptr)
        return;
    for (const Part& part : mParts)
    {
        const int32_t i = part.index;
        if (inComponent == part.singleButton)
            ChangeActiveGroup(0);
        else if (inComponent == part.groupLabel)
            OpenGroupMenu(i);
        else if (inComponent == part.previousButton)
            StepPart(i, -1);
        else if (inComponent == part.nextButton)
            StepPart(i, +1);
        else if (inComponent == part.saveButton)
            OpenSaveDialog(i);
        else if (inComponent == part.resetButton)
            AskReset(i);
        else
            continue;
        // Reached only after a control matched, so one click triggers one action. A component that
        // belongs to no row runs through the loop without effect.
        return;
    }
}

} // namespace Corvane::JuceCorvaneLib
