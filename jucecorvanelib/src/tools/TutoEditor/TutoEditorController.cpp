/*
 * Ties the component names stored in a step to the live components of the interface.
 * RefreshStepTargets turns the names of the current step into pointers, clicks change names and
 * pointers together, and RefreshHighlights shows the pointers that matter in the current edit
 * mode. The pointers are not owned: onSmartComponentDestroyed must drop each one before its
 * component goes. The names are what the step keeps, so a step can refer to components that do not
 * exist at the moment.
 */
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

using DeclarativeUI::SmartComponent;

// The leading slash lets the result be appended directly to the presets root.
std::string TutorialsPresetSubfolder()
{
    return "/" + GetInstrumentName(kOwnInstrumentId, true) + "/" + "Tutorials";
}

// The format has no colons or slashes, so the text can be used in file and folder names.
std::string GetDateTimeString()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128] = {};
    std::strftime(text, sizeof(text), "%d-%B_%H-%M-%S", &local);
    return text;
}

// mCurrentStep at mSteps.end() stands for no current step. A list's end iterator stays valid
// through insertions and removals, and mSteps is declared before mCurrentStep, so it exists when
// the iterator is taken.
TutoEditorController::TutoEditorController(IPresetManager* inPresetManager, TutorialAction* inTutoAction,
                                           TutoZoneSelection* inZoneSelection, SShared* inShared, bool inShowMigration)
    : ISmartComponentListener("Tuto Editor Listener"),
      SmartComponent("Tuto Editor"),
      mPresetManager(inPresetManager),
      mTutoAction(inTutoAction),
      mSharedContext(inShared),
      mShowMigration(inShowMigration),
      mDocument(std::make_unique<xml_tools::Document>()),
      mZoneSelection(inZoneSelection),
      mCurrentStep(mSteps.end())
{
    std::string aff, dic, own;
    Resources* resources = Resources::GetInstance();
    resources->FindFile("dictionary/en_US.aff", aff, false, true);
    resources->FindFile("dictionary/en_US.dic", dic, false, true);
    resources->FindFile("dictionary/en_US_corvane.dic", own, false, true);
    std::error_code error;
    // Both en_US files are required; without them mSpellChecker stays null and users of it must
    // test for that. The additional dictionary is optional. The error code keeps is_regular_file
    // from throwing.
    if (!aff.empty() && !dic.empty() && std::filesystem::is_regular_file(aff, error) &&
        std::filesystem::is_regular_file(dic, error))
    {
        mSpellChecker = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
        if (!own.empty())
            mSpellChecker->add_dic(own.c_str());
    }
    mTutorialsSubfolder = TutorialsPresetSubfolder();
    mTutorialsFolder = GetPresetsFolderPath() + mTutorialsSubfolder;
    // The layer's destruction must reach the controller even while it listens to nothing else.
    if (mZoneSelection != nullptr)
        mZoneSelection->AddListener(this);
}

TutoEditorController::~TutoEditorController()
{
    // Highlights are flags on components that can outlive the controller, so they are cleared
    // while the pointers are still at hand.
    for (SmartComponent* component : mPickedComponents)
        SetHighlight(component, false);
    for (const auto& [row, record] : mSignalRows)
        if (record != nullptr)
            SetHighlight(record->mComponent, false);
    mPickedComponents.clear();
    mSignalRows.clear();
    // Hunspell is only forward declared in the header, so its deletion has to be compiled here,
    // where the full type is known.
    mSpellChecker.reset();
    if (mZoneSelection != nullptr)
        mZoneSelection->setVisible(false);
}

void TutoEditorController::InitAfterAllGUILoaded(SShared& ioShared)
{
    mSharedContext = &ioShared;
    // A name that is not registered gives null, so each of the four members below may be null.
    const auto find = [&](const std::string& inName) -> SmartComponent* {
        const auto found = ioShared.mSharedComponents.find(inName);
        return found == ioShared.mSharedComponents.end() ? nullptr : found->second;
    };
    mRootComponent = find(std::string(UIStrings::kRootView));
    mTopToolbar = find("Toolbar_Container");
    mMainViewport = find("Main Viewport");
    mBottomToolbar = find("Toolbar_bottom_BG");
}

void TutoEditorController::NotifyObservers()
{
    // A copy: an observer may register another while it is told.
    const std::vector<TutoCompObserver*> observers = mObservers;
    for (TutoCompObserver* observer : observers)
        if (observer != nullptr)
            observer->OnTutoChanged();
}

SmartComponent* TutoEditorController::Registered(const std::string& inName) const
{
    if (mSharedContext == nullptr)
        return nullptr;
    const auto found = mSharedContext->mSharedComponents.find(inName);
    return found == mSharedContext->mSharedComponents.end() ? nullptr : found->second;
}

void TutoEditorController::SetHighlight(SmartComponent* inComponent, bool inOn) const
{
    if (inComponent == nullptr)
        return;
    inComponent->mEditorHighlight = inOn;
    inComponent->repaint();
}

int TutoEditorController::GetCurrentStepPosition() const
{
    if (mCurrentStep == mSteps.end())
        return 0;
    // The explicit const_iterator is needed because begin() is const here and std::distance takes
    // two iterators of one type. The third step gives 2 + 1 = 3.
    return int(std::distance(mSteps.begin(), Steps::const_iterator(mCurrentStep))) + 1;
}

// In component mode a click toggles the component in the step's focus lists; in signal mode it
// sets or clears the selected row, and components other than buttons are ignored. Without a loaded
// tutorial nothing happens.
void TutoEditorController::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (!mLoaded || inComponent == nullptr)
        return;
    StepController* step = GetCurrentStep();
    const std::string name = inComponent->getName().toStdString();
    if (mEditMode == EditMode::ComponentSelection && step != nullptr)
    {
        const auto picked = std::find(mPickedComponents.begin(), mPickedComponents.end(), inComponent);
        if (picked == mPickedComponents.end())
        {
            SetHighlight(inComponent, true);
            // A name already among the listeners is not added to mComponents too, so one component
            // does not end up in both lists.
            const auto listed = [&](const std::vector<std::string>& inNames) {
                return std::find(inNames.begin(), inNames.end(), name) != inNames.end();
            };
            if (!listed(step->mComponents) && !listed(step->mListeners))
                step->mComponents.push_back(name);
            mPickedComponents.push_back(inComponent);
        }
        else
        {
            SetHighlight(inComponent, false);
            // The name may be in either list, so both are searched.
            for (std::vector<std::string>* names : {&step->mComponents, &step->mListeners})
                if (const auto found = std::find(names->begin(), names->end(), name); found != names->end())
                    names->erase(found);
            mPickedComponents.erase(picked);
        }
    }
    else if (mEditMode == EditMode::SignalTargetSelection && dynamic_cast<Button*>(inComponent) != nullptr)
    {
        // The [] creates an empty entry for a row not used before, which is why readers of
        // mSignalRows test the record for null.
        std::unique_ptr<SignalRow>& row = mSignalRows[mSelectedSignalRow];
        bool done = false;
        if (row != nullptr && row->mComponent != nullptr)
        {
            SetHighlight(row->mComponent, false);
            if (row->mComponent == inComponent)
            {
                // Erasing the entry ends the life of row, so the code below must look the entry up
                // again. Clicking the row's own button thus clears the row.
                mSignalRows.erase(mSelectedSignalRow);
                RemoveSignal(name);
                done = true;
            }
        }
        // A button can fill only one row: if row 0 holds it and row 1 is selected, clicking it
        // changes neither row.
        const bool held = !done && std::any_of(mSignalRows.begin(), mSignalRows.end(), [&](const auto& inRow) {
            return inRow.second != nullptr && inRow.second->mComponent == inComponent;
        });
        if (!done && !held)
        {
            mSignalRows[mSelectedSignalRow] = std::make_unique<SignalRow>(SignalRow{name, 1, inComponent});
            SetSignalSlot(name, 1);
        }
    }
    // Highlights are recomputed from the lists, which also restores one switched off above when
    // the row was kept.
    RefreshHighlights();
    NotifyObservers();
}

// Drops every pointer to the component that this class stores, in the lists, the steps and the
// single members. The names in the steps are left alone, so the tutorial keeps its references and
// RefreshStepTargets can find a component registered again under the same name.
void TutoEditorController::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (inComponent == nullptr)
        return;
    if (inComponent == mZoneSelection)
        mZoneSelection = nullptr;
    for (StepController& step : mSteps)
        if (step.mZoneSelection == inComponent)
            step.mZoneSelection = nullptr;
    // map::erase returns the next entry, so the iterator is never advanced from an erased one.
    for (auto row = mSignalRows.begin(); row != mSignalRows.end();)
        row = row->second != nullptr && row->second->mComponent == inComponent ? mSignalRows.erase(row) : std::next(row);
    // A picked component that goes is never touched again.
    mPickedComponents.erase(std::remove(mPickedComponents.begin(), mPickedComponents.end(), inComponent),
                            mPickedComponents.end());
    if (inComponent == mRootComponent)
        mRootComponent = nullptr;
    for (SmartComponent** member : {&mTopToolbar, &mMainViewport, &mBottomToolbar})
        if (*member == inComponent)
            *member = nullptr;
}

// In each mode the switching off comes before the switching on. The order matters because a button
// may be both picked and in a signal row: in component mode signalRows(false) after picked(true)
// would put out its highlight.
void TutoEditorController::RefreshHighlights()
{
    const auto signalRows = [&](bool inSelectedOn) {
        for (const auto& [row, record] : mSignalRows)
            if (record != nullptr && record->mComponent != nullptr)
                SetHighlight(record->mComponent, inSelectedOn && row == mSelectedSignalRow);
    };
    const auto picked = [&](bool inOn) {
        for (SmartComponent* component : mPickedComponents)
            SetHighlight(component, inOn);
    };
    const auto overlay = [&](bool inShown) {
        if (mZoneSelection != nullptr)
        {
            mZoneSelection->setVisible(inShown);
            // The false brings the overlay to the front without taking the keyboard focus.
            if (inShown)
                mZoneSelection->toFront(false);
        }
    };
    switch (mEditMode)
    {
    case EditMode::None: picked(false); signalRows(false); overlay(false); break;
    case EditMode::ComponentSelection: signalRows(false); picked(true); overlay(false); break;
    case EditMode::ZoneEditing: picked(false); signalRows(false); overlay(true); break;
    case EditMode::SignalTargetSelection: picked(false); signalRows(true); overlay(false); break;
    }
}

// Only the lists change here. RefreshHighlights reaches just the components listed when it runs,
// so highlights of the previous step have to be put out before this call.
void TutoEditorController::RefreshStepTargets()
{
    mPickedComponents.clear();
    const StepController* step = GetCurrentStep();
    mSignalRows.clear();
    if (step == nullptr)
        return;
    // Names without a live component are skipped here but stay in the step, and a component found
    // twice is listed once.
    for (const std::vector<std::string>* names : {&step->mComponents, &step->mListeners})
        for (const std::string& name : *names)
            if (SmartComponent* component = Registered(name))
                if (std::find(mPickedComponents.begin(), mPickedComponents.end(), component) == mPickedComponents.end())
                    mPickedComponents.push_back(component);
    // Rows run from 0 to 5, and row advances only for registered names: with A, B and C where B is
    // not registered, A gets row 0 and C row 1. Signals past the sixth row stay in the step
    // without a row.
    int row = 0;
    for (const auto& [name, slot] : step->mSignals)
    {
        if (row > 5)
            break;
        if (SmartComponent* component = Registered(name))
            mSignalRows[row++] = std::make_unique<SignalRow>(SignalRow{name, slot, component});
    }
}

// Keeps the row's copy of the slot and the step's entry equal. A name new to the step is added to
// its signals.
void TutoEditorController::SetSignalSlot(const std::string& inName, int inSlot)
{
    for (auto& [row, record] : mSignalRows)
        if (record != nullptr && record->mComponentName == inName)
            record->mSlot = inSlot;
    if (StepController* step = GetCurrentStep(); mLoaded && step != nullptr)
        step->mSignals[inName] = inSlot;
}

// Changes the step only; the caller clears the matching row, as the click handler does.
void TutoEditorController::RemoveSignal(const std::string& inName)
{
    if (StepController* step = GetCurrentStep(); mLoaded && step != nullptr)
        step->mSignals.erase(inName);
}

// Null means either no entry or an empty one. The map keeps ownership, so the pointer is valid
// only until the row is replaced or erased.
const SignalRow* TutoEditorController::GetSignalRow(int inRow) const
{
    const auto found = mSignalRows.find(inRow);
    return found == mSignalRows.end() ? nullptr : found->second.get();
}

SmartComponent* TutoEditorController::GetSignalRowComponent(int inRow) const
{
    const SignalRow* row = GetSignalRow(inRow);
    return row == nullptr ? nullptr : row->mComponent;
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
