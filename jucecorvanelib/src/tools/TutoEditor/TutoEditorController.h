#pragma once
// TutoEditorController: the tutorial editor's model. It holds the tutorial file being edited (its
// document, edited in place, and one StepController per "screen"), the current step, and lets the
// author build a step on the plug-in's own interface: while it listens to every component of the
// view, a click adds or removes the component in the step's focus list (component mode) or makes a
// button the destination of one of the step's six signal rows (signal mode), and the zone layer
// edits the step's zones (zone mode). Every change of the model is told to the observers.
// The step list, the loading and saving of files and the zones' parents are in their own files.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoStep.h"
#include "basictools/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Hunspell;

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class TutorialAction;
struct SShared;
}

namespace Corvane::JuceCorvaneLib::TutoEditor
{

class TutoCompObserver
{
public:
    virtual void OnTutoChanged() = 0;

protected:
    ~TutoCompObserver() = default;
};

enum class EditMode
{
    None = 0,
    ComponentSelection = 1,
    ZoneEditing = 2,
    SignalTargetSelection = 3,
};

struct SignalRow
{
    std::string mComponentName;
    int mSlot = 1;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
};

// The folder of the tutorials' presets, relative to the presets root: "/<instrument>/Tutorials".
std::string TutorialsPresetSubfolder();
// Local time as "%d-%B_%H-%M-%S" (05-March_14-07-09).
std::string GetDateTimeString();

class TutoEditorController : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::SmartComponent
{
public:
    using Steps = std::list<StepController>;

    TutoEditorController(IPresetManager* inPresetManager, TutorialAction* inTutoAction,
                         TutoZoneSelection* inZoneSelection, SShared* inShared, bool inShowMigration);
    ~TutoEditorController() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void AddObserver(TutoCompObserver* inObserver) { mObservers.push_back(inObserver); }
    void NotifyObservers();

    // Files (TutoEditorFiles.cpp). A file that does not parse throws CException, leaving no step.
    void LoadTutoFromPath(const std::string& inPath);
    void LoadTutoFromName(const std::string& inName);
    void SaveTuto();
    void SaveAndReloadTuto();
    // Gives the layer's zones without parent a parent component and their offset from it.
    void ResolveZoneParents();
    // Rewrites in the file's text, from inStart on, the zone elements whose parent was resolved.
    void PatchZoneElements(std::string& ioText, size_t inStart) const;
    // Forgets the loaded tutorial (its file deleted by the toolbar).
    void Unload();

    // Steps (TutoEditorSteps.cpp).
    void AddStep();
    void MoveStepUp();
    void MoveStepDown();
    void SelectStep(int inIndex);
    void RemoveStep(int inIndex);
    void RemoveSubstep(int inPosition);

    void SetSignalSlot(const std::string& inName, int inSlot);
    void RemoveSignal(const std::string& inName);
    DeclarativeUI::SmartComponent* GetSignalRowComponent(int inRow) const;
    const SignalRow* GetSignalRow(int inRow) const;
    void RefreshStepTargets();
    void RefreshHighlights();

    StepController* GetCurrentStep() { return mCurrentStep == mSteps.end() ? nullptr : &*mCurrentStep; }
    // 1 for the first step; 0 without a current step.
    int GetCurrentStepPosition() const;
    const Steps& GetSteps() const { return mSteps; }
    rapidxml::xml_document<char>& GetDocument() { return *mDocument; }
    TutoZoneSelection* GetZoneSelection() const { return mZoneSelection; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetPickedComponents() const { return mPickedComponents; }

    IPresetManager* mPresetManager = nullptr;
    TutorialAction* mTutoAction = nullptr;
    std::string mTutoPath;
    uint8_t mTutoIndex = 0;
    std::vector<std::string> mSpellWarnings;
    std::string mTutorialsSubfolder;
    std::string mTutorialsFolder;
    bool mLoaded = false;
    std::unique_ptr<Hunspell> mSpellChecker;
    SShared* mSharedContext = nullptr;
    EditMode mEditMode = EditMode::None;
    int mSelectedSignalRow = 0;
    bool mShowMigration = false;

private:
    // The overlay shows the current step's zones (none without a current step).
    void ShowCurrentZones();
    void TakeOverlayZones();
    DeclarativeUI::SmartComponent* Registered(const std::string& inName) const;
    void SetHighlight(DeclarativeUI::SmartComponent* inComponent, bool inOn) const;
    void ClearSteps();

    xml_tools::DocumentPtr mDocument;
    std::string mFileText;
    rapidxml::xml_node<char>* mRootNode = nullptr;
    TutoZoneSelection* mZoneSelection = nullptr;
    Steps mSteps;
    std::vector<DeclarativeUI::SmartComponent*> mPickedComponents;
    std::map<int, std::unique_ptr<SignalRow>> mSignalRows;
    Steps::iterator mCurrentStep;
    std::vector<TutoCompObserver*> mObservers;
    DeclarativeUI::SmartComponent* mRootComponent = nullptr;
    DeclarativeUI::SmartComponent* mTopToolbar = nullptr;
    DeclarativeUI::SmartComponent* mMainViewport = nullptr;
    DeclarativeUI::SmartComponent* mBottomToolbar = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
