/*
 * Shows the presets the tools work on as a drop-down and turns a choice into controller state.
 * Each click on the drop-down rebuilds its entries before the popup opens. A choice arrives in
 * comboBoxChanged, which writes the source flags and the pack name to the controller, then reports
 * the result and tells the observers. On tab 0 a new choice also starts a validation, the same
 * task the button starts.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/ToolbarSoundDesigner.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
constexpr const char* kFullResultList = "Full Result List";
constexpr const char* kFromSelection = "From Selection";
} // namespace

ComboBoxSoundDesigner::ComboBoxSoundDesigner(SoundDesignerModeController* controller) : mController(controller)
{
    setTextWhenNothingSelected("Select Bank");
    setJustificationType(juce::Justification::centred);
}

// Item ids count up from 1 because JUCE keeps 0 for "nothing selected". With three packs, the
// packs get 1 to 3, the full result list 4 and the selection 5.
void ComboBoxSoundDesigner::FillItems()
{
    // Without a notification, emptying the list does not reach comboBoxChanged as if the user had
    // chosen something.
    clear(juce::dontSendNotification);
    IPresetManager* manager = mController != nullptr ? mController->mPresetManager : nullptr;
    if (manager == nullptr || !manager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    std::vector<std::string> packs = manager->GetPresetBrowserController().GetInstrumentBankNames(2, 2, kOwnInstrumentId);
    std::sort(packs.begin(), packs.end());
    int id = 1;
    for (const std::string& pack : packs)
        addItem(ToJuceString(pack), id++);
    addSeparator();
    addItem(kFullResultList, id++);
    addItem(kFromSelection, id);
}

// The entries must be in place before showPopup, which displays what the box holds at that moment.
// If FillItems throws, no popup opens.
void ComboBoxSoundDesigner::mouseDown(const juce::MouseEvent&)
{
    FillItems();
    showPopup();
}

ToolbarSoundDesigner::ToolbarSoundDesigner(SoundDesignerModeController* controller)
    : mController(controller), mPackSelector(controller)
{
    mRefreshButton.setButtonText("Refresh Validation");
    mRefreshButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF0000FF));
    mRefreshButton.addListener(this);
    addAndMakeVisible(mRefreshButton);
    addAndMakeVisible(mPackSelector);
    mPackSelector.addListener(this);
    mRefreshButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
    mRefreshButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xFFFFFFFF));
    mRefreshButton.setLookAndFeel(&mLookAndFeel);
    mPackSelector.setLookAndFeel(ALookAndFeel::GetInstance());
}

ToolbarSoundDesigner::~ToolbarSoundDesigner()
{
    mRefreshButton.setLookAndFeel(nullptr);
    mPackSelector.setLookAndFeel(nullptr);
}

void ToolbarSoundDesigner::resized()
{
    const int w = getWidth(), h = getHeight();
    mPackSelector.setBounds(0, 0, w / 2, h);
    mRefreshButton.setBounds(w / 2, 0, w / 2, h);
}

void ToolbarSoundDesigner::paint(juce::Graphics& g) { g.fillAll(juce::Colour(0x00000000)); }

void ToolbarSoundDesigner::StartValidation()
{
    // The task holds the controller, which outlives the window's bands.
    SoundDesignerModeController* controller = mController;
    controller->RunTask([controller] { controller->ValidatePack(); }, true);
}

// The button acts on tab 0 alone; on other tabs a click does nothing.
void ToolbarSoundDesigner::buttonClicked(juce::Button* button)
{
    if (button == &mRefreshButton && mController != nullptr && mController->mCurrentTab == 0)
        StartValidation();
}

void ToolbarSoundDesigner::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &mPackSelector || mController == nullptr)
        return;
    // The choice is read by its text, since an id belongs to a different pack once the list has
    // been rebuilt with more or fewer packs.
    const std::string text = mPackSelector.getText().toStdString();
    if (text == kFromSelection || text == kFullResultList)
    {
        mController->mUseResultList = true;
        mController->mUseSelectionOnly = text == kFromSelection;
        // Both result-list entries store the same pack name; mUseSelectionOnly alone tells them
        // apart.
        mController->mPackName = kFullResultList;
    }
    else
    {
        mController->mUseResultList = false;
        mController->mUseSelectionOnly = false;
        mController->mPackName = text;
    }
    // The three fields are written before this call and before the observers run, so that both see
    // the new choice. An empty list changes the message only: the observers are still told.
    if (mController->GetPresets().empty())
        mController->SetMessage("No Preset in bank " + text, eMessage_Error);
    else
        mController->SetMessage("Selected Pack " + text, eMessage_Success);
    for (ObserverSoundDesigner* observer : mController->mObservers)
        observer->OnPresetListChanged();
    mController->ShowProgress();
    if (mController->mCurrentTab == 0)
        StartValidation();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
