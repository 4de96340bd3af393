// The preset toolbar's steps through the browser's current result, the deferred load after them,
// the preset list of the preset button and the toolbar's keys.

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/ui/PresetMenuRunner.h"
#include "jucecorvanelib/src/PresetManager/PresetPopupMenu.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

namespace Corvane::JuceCorvaneLib
{

void BrowserToolbarPreset::Step(int32_t inDirection)
{
    // Not while the save dialog, or a message over it, waits for the user.
    const auto* dialog = dynamic_cast<const juce::Component*>(mSavePopup);
    const juce::Component* message = mMessagePopup;
    if ((dialog != nullptr && dialog->isVisible()) || (message != nullptr && message->isVisible()))
        return;
    CLOG("preset", CLog::kNotice, inDirection > 0 ? "Load Next Preset - val:" : "Load Previous Preset - val:", 1);
    PresetBrowserController& controller = Controller();
    // The controller selects the neighbouring row that holds a file, wrapping at the list's ends;
    // in a playlist it moves (and loads) the playlist's entry itself and answers -1.
    const int32_t row = inDirection > 0 ? controller.SelectNextRow(true) : controller.SelectPreviousRow(true);
    if (row < 0)
        return;
    TakeSelectedPreset();
}

void BrowserToolbarPreset::TakeSelectedPreset()
{
    PresetBrowserController& controller = Controller();
    const std::string& path = controller.GetModel().mCurrentPath;
    if (path.empty())
        return;
    mPendingPresetPath = path;
    const PresetDataId& selected = controller.GetCurrentPresetId();
    CLOG("preset", CLog::kNotice, "PreviousNextReloadTimer Selected : ", selected.mBank, ",", selected.mName);
    ShowName(selected.mName, false, NameNews::Stepped);
    stopTimer();
    startTimer(std::max(1, mPresetLoadDelay));
}

void BrowserToolbarPreset::timerCallback()
{
    stopTimer();
    const std::string path = mPendingPresetPath;
    // The background follows the name at once, before the load.
    if (mBackgroundComponent != nullptr)
        ShowPresetBackground(Controller().ReadPresetIdByPath(path));
    if (!Controller().LoadPresetFromPath(1, 0, path, 3))
    {
        // Refused (the information panel is editing, the file went): the bar shows the loaded preset.
        CLOG("preset", CLog::kWarning, "[BrowserToolbarPreset] the stepped preset was not loaded: ", path);
        OnCurrentPresetChanged();
    }
}

void BrowserToolbarPreset::OpenPresetList()
{
    if (mPresetButton == nullptr)
        return;
    if (mPopupContainer != nullptr)
    {
        mPopupContainer->Open();
        return;
    }
    std::shared_ptr<PresetPopupMenu> menu = MakePresetMenu();
    menu->ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
    mPresetButton->SetToggleState(true);
    ShowToolkitMenu(*menu, [this, menu, alive = std::weak_ptr<bool>(mAlive)](int32_t inItemId) {
        if (alive.expired())
            return;
        mPresetButton->SetToggleState(false);
        const int32_t picked = menu->TakeChoice(inItemId);
        if (picked <= 0)
            return;
        PresetBrowserController& browser = Controller();
        const std::string path = browser.GetPresetPath(menu->mSelectedPreset, true);
        if (path.empty())
            return;
        // Outside the liked or tag pages, or for a preset the result list does not hold, the filters
        // make way for the pick.
        if (browser.GetLibraryFilter() == Library::All || !browser.SelectPresetInList(path))
        {
            browser.ClearFilters(true);
            if (picked > menu->mAllPresetsEntryCount)
                FilterByPickedType(menu->mSelectedPreset);
            browser.filterPresetList(true, true);
            mPresetSelectedInToolbar();
            browser.SelectPresetInList(path);
        }
        mPendingPresetPath = path;
        ShowName(menu->mSelectedPreset.mName, false, NameNews::Stepped);
        stopTimer();
        startTimer(std::max(1, mPresetLoadDelay));
    });
}

std::shared_ptr<PresetPopupMenu> BrowserToolbarPreset::MakePresetMenu()
{
    auto menu = std::make_shared<PresetPopupMenu>(mPresetManager, PresetPopupMenu::kSingle, false);
    menu->mTargetComponent = static_cast<juce::Component*>(mPresetButton);
    menu->mSelectedPreset = mPresetManager.GetCurrentPreset().mId;
    menu->mSubtypeTypes = mPopupSubtypeTypes;
    menu->SetPopupOptions(mPopupShowSubtypes, mPopupShownCharacteristics, mPopupPreserveTypeOrder);
    return menu;
}

void BrowserToolbarPreset::FilterByPickedType(const PresetDataId& inPicked)
{
    PresetFilters& filters = Controller().GetFilters();
    if (inPicked.mType.empty())
        return;
    filters.mTypes.SetSelection({inPicked.mType}, false);
    const bool subtypes = mPopupShowSubtypes || std::find(mPopupSubtypeTypes.begin(), mPopupSubtypeTypes.end(),
                                                          inPicked.mType) != mPopupSubtypeTypes.end();
    if (subtypes && !inPicked.mSubtype.empty())
        filters.mSubtypes.SetSelection({inPicked.mSubtype}, false);
    Controller().RebuildActiveFilters();
}

bool BrowserToolbarPreset::keyPressed(const juce::KeyPress& inKey)
{
    const juce::ModifierKeys modifiers = inKey.getModifiers();
    const bool command = (modifiers.isCtrlDown() || modifiers.isCommandDown()) && !modifiers.isAltDown();
    if (inKey.getKeyCode() == juce::KeyPress::upKey)
        StepToPreviousPreset();
    else if (inKey.getKeyCode() == juce::KeyPress::downKey)
        StepToNextPreset();
    else if (command && (inKey.getKeyCode() == 'L' || inKey.getKeyCode() == 'l'))
    {
        if (mFavoriteButton != nullptr)
        {
            mFavoriteButton->SetToggleState(!mFavoriteButton->GetToggleState());
            if (Controller().GetBrowserView() != nullptr)
                Controller().SetCurrentPresetFavorite(mFavoriteButton->GetToggleState());
        }
    }
    else if (PresetsResultList::TagDigit(inKey) > 0)
    {
        // The result list's tag keys; without a browser the key is taken all the same.
        IPresetBrowserView* view = Controller().GetBrowserView();
        if (auto* list = view != nullptr ? dynamic_cast<juce::Component*>(view->GetResultList()) : nullptr)
            list->keyPressed(inKey);
    }
    else
        return SmartComponent::keyPressed(inKey);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
