/*
 * Builds the preset toolbar's popup menu of banks and types and turns the chosen item into a
 * filter of the browser controller. OpenPresetList fills the menu through BuildFilterMenu and
 * shows it asynchronously, and the item id comes back to ApplyChoice with the same name lists the
 * ids were numbered from. ApplyChoice sets the bank or type selection, records the kind in
 * mPresetListFilter for the next menu's tick and refilters the list. Negative ids lead to
 * AskToDeleteCurrent instead, which deletes only once its popup is confirmed.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/SimpleBrowserToolbarPreset.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Bank and type lists of this instrument: factory and user, any mode.
constexpr int32_t kAnyOrigin = 2;
constexpr int32_t kAnyMode = 2;

// The first entry in the selection's own order, or an empty string when nothing is selected, so
// begin() is never dereferenced on an empty selection.
std::string FirstSelected(const SmartFilledController& inFilter)
{
    return inFilter.mSelection.empty() ? std::string() : *inFilter.mSelection.begin();
}
} // namespace

// The controller is prepared first because the toolbar's constructor needs the preset manager this
// returns. The unique_ptr frees the toolbar if reading the attributes throws; after release() the
// caller holds the raw pointer.
SimpleBrowserToolbarPreset* SimpleBrowserToolbarPreset::Create(const rapidxml::xml_node<char>* inNode,
                                                               const std::string& inName, SShared& ioShared,
                                                               UIBuilder& ioBuilder)
{
    IPresetManager& manager = PrepareController(inNode, ioShared, ioBuilder);
    auto toolbar = std::make_unique<SimpleBrowserToolbarPreset>(inName, manager, &ioBuilder);
    toolbar->ReadAttributes(inNode, ioShared);
    return toolbar.release();
}

// Fills both name lists as well as the menu, as an item id is only a position in them. ApplyChoice
// must get these same lists, unchanged.
juce::PopupMenu SimpleBrowserToolbarPreset::BuildFilterMenu(std::vector<std::string>& outBanks,
                                                            std::vector<std::string>& outTypes)
{
    PresetBrowserController& controller = Controller();
    const InstrumentId instrument = PresetBrowserController::kOwnInstrumentId;
    outBanks = controller.GetInstrumentBankNames(kAnyOrigin, kAnyMode, instrument);
    outTypes = controller.GetPresetTypes(kAnyMode, "", kAnyOrigin, instrument);
    const std::string tickedBank = FirstSelected(controller.GetFilters().mPacks);
    const std::string tickedType = FirstSelected(controller.GetFilters().mTypes);

    juce::PopupMenu banks;
    for (size_t i = 0; i < outBanks.size(); ++i)
        banks.addItem(int(i) + 2, ToJuceString(outBanks[i]), true,
                      mPresetListFilter == kBankFilter && outBanks[i] == tickedBank);
    juce::PopupMenu types;
    // Types are numbered straight on from the banks: with 3 banks and 2 types, the banks are 2 to
    // 4 and the types 5 and 6.
    const int firstType = int(outBanks.size()) + 2;
    for (size_t j = 0; j < outTypes.size(); ++j)
        types.addItem(firstType + int(j), ToJuceString(outTypes[j]), true,
                      mPresetListFilter == kTypeFilter && outTypes[j] == tickedType);

    juce::PopupMenu menu;
    menu.addItem(kAllItemId, "ALL", true, mPresetListFilter == kNoFilter || (outBanks.empty() && outTypes.empty()));
    menu.addSeparator();
    // An empty submenu shows disabled.
    menu.addSubMenu("Banks", banks, true);
    menu.addSubMenu("Types", types, true);
    if (mInlineDelete)
    {
        menu.addItem(kDeleteItemId, "Delete current");
        menu.addSeparator();
    }
    return menu;
}

void SimpleBrowserToolbarPreset::OpenPresetList()
{
    Controller();   // throws without a browser controller
    if (mPresetButton == nullptr)
        return;
    auto banks = std::make_shared<std::vector<std::string>>();
    auto types = std::make_shared<std::vector<std::string>>();
    juce::PopupMenu menu = BuildFilterMenu(*banks, *types);
    mPresetButton->SetToggleState(true);
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent(static_cast<juce::Component*>(mPresetButton))
                             .withMinimumWidth(mPresetButton->getWidth())
                             .withMaximumNumColumns(5);
    // The menu outlives this call, so the shared pointers keep the name lists for the callback.
    // The weak pointer is checked before any member is touched, as the toolbar may be gone by the
    // time the menu closes.
    menu.showMenuAsync(options, [this, banks, types, alive = std::weak_ptr<bool>(mAlive)](int inItemId) {
        if (alive.expired())
            return;
        mPresetButton->SetToggleState(false);
        ApplyChoice(inItemId, *banks, *types);
    });
}

void SimpleBrowserToolbarPreset::ApplyChoice(int inItemId, const std::vector<std::string>& inBanks,
                                             const std::vector<std::string>& inTypes)
{
    // JUCE reports 0 when the menu is dismissed without a choice; the filters then stay as they
    // are.
    if (inItemId == 0)
        return;
    if (inItemId < 0)
    {
        AskToDeleteCurrent();
        return;
    }
    PresetFilters& filters = Controller().GetFilters();
    const size_t bank = size_t(inItemId - 2);
    // Undoes the numbering of BuildFilterMenu: with 3 banks, id 6 gives bank 4, which is past the
    // banks, and type 1, the second type. For a bank id this subtraction wraps to a huge unsigned
    // value, so the bank range must be tested before the type range.
    const size_t type = bank - inBanks.size();
    if (inItemId == kAllItemId)
    {
        filters.mPacks.ClearSelection(false);
        filters.mTypes.ClearSelection(false);
        mPresetListFilter = kNoFilter;
    }
    else if (bank < inBanks.size())
    {
        // A bank and a type are exclusive here: choosing one clears the other, so that
        // mPresetListFilter can name a single kind for the tick.
        filters.mPacks.SetSelection({inBanks[bank]}, false);
        filters.mTypes.ClearSelection(false);
        mPresetListFilter = kBankFilter;
    }
    else if (type < inTypes.size())
    {
        filters.mPacks.ClearSelection(false);
        filters.mTypes.SetSelection({inTypes[type]}, false);
        mPresetListFilter = kTypeFilter;
    }
    else
        return;
    // Runs once, after both selections are in place; an id outside both lists has already returned
    // without refiltering.
    Controller().filterPresetList(true, true);
}

void SimpleBrowserToolbarPreset::AskToDeleteCurrent()
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    // Slots count from 1. Slot 2 of a preset with three children means mChildren[1]; slot 0, or a
    // slot beyond the children, means the current preset itself.
    const PresetDataId id = mSlot >= 1 && current.mChildren.size() >= mSlot ? current.mChildren[mSlot - 1] : current.mId;
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(1);
    // A factory preset can be deleted only in sound design mode; otherwise the popup just states
    // the refusal.
    if (id.mIsFactory && !mPresetManager.IsSoundDesignMode())
    {
        const std::string refusal = "You are not allowed to delete the selected preset";
        mMessagePopup->SetMessage(refusal);
        mMessagePopup->FitToMessage(refusal);
        mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
        mMessagePopup->Open();
        return;
    }
    const std::string question = "Are you sure you want to delete preset " + id.mName + "?";
    mMessagePopup->SetMessage(question);
    mMessagePopup->FitToMessage(question);
    // The id is captured by value, so the preset named in the question is the one deleted even if
    // the current preset changes while the popup is open. The path is looked up only on
    // confirmation.
    mMessagePopup->SetButton(
        0, "Ok",
        [this, id, alive = std::weak_ptr<bool>(mAlive)] {
            if (alive.expired())
                return true;
            PresetBrowserController& controller = Controller();
            const std::string path = controller.GetPresetPath(id, true);
            const auto [deleted, removed] = controller.DeletePreset(controller.GetModel().GetPresetKeyByPath(path), path);
            if (!deleted)
                CLOG("preset", CLog::kError, "[SimpleBrowserToolbarPreset] the preset was not deleted: ", path);
            // Refilters after a failed deletion too, which is only logged.
            controller.filterPresetList(true, true);
            return true;
        },
        true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

} // namespace Corvane::JuceCorvaneLib
