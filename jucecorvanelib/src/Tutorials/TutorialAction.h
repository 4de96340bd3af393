#pragma once
// TutorialAction ("tuto_action" of the actions node): the tutorial player. It reads the tutorial
// files, fills the tutorial list, greets the musician once after installing or updating, and plays
// a tutorial step by step: each step first loads its preset, sets its parameters (as edits made
// in the editor) and sends its signals to named slots, then hands its zones, tooltips, focus
// components and texts to the focus overlay ("<name>_Focus"), the text display
// ("<name>_TextDisplay") and the list's step box ("Tuto_List"), all shown on "<name>_Main".
// Signals "TutoLaunched" (int: 1 started, 0 closed), "TutoLaunchedVoid", "TutoHelpLaunched",
// "TutoClosedVoid"; slots "LoadTutoHelp", "CloseTutoHelp", "CloseTuto" (no argument).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/Tutorials/TutorialFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class MultipleStepComponentAnimator;
class TutoFocusComponent;
class TutoListComponent;
class TutoTextDisplay;
class ZoomableComponent;
struct SShared;

namespace DeclarativeUI
{
class SmartComponent;
}

class TutorialAction : public DeclarativeUI::ISmartComponentListener,
                       public DeclarativeUI::IViewControlled,
                       public DeclarativeUI::Slots,
                       public DeclarativeUI::Signals
{
public:
    using Tutorial = Tutorials::Tutorial;
    using Action = Tutorials::Action;

    struct CategoryGroup
    {
        std::string category;
        std::vector<std::string> names;
    };

    static TutorialAction* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  IPresetManager* inPresetManager, SShared& ioShared);
    // inParamIds: the host parameter first (-1 for none), then the parameters the tutorials set.
    TutorialAction(const std::string& inName, std::string inListTitle, IPresetManager* inPresetManager,
                   const std::vector<uint32_t>& inParamIds, std::vector<Tutorial> inTutorials, SShared& ioShared,
                   std::string inNewsTutorialName, bool inHasCategories, std::string inTutorialsFolder);
    ~TutorialAction() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // Finds the widgets (CException for a missing one in the main view), fills the list, greets.
    void onAllGUILoaded() override;
    void ParameterValueChanged(int32_t inParamId) override;
    // The temporary signals "__Internal_PreAction" + signature that the steps send through.
    bool RegisterSignalImpl(const std::string& inName) override;

    // Starts the tutorial (asking first when the current preset has unsaved edits); an unknown
    // name shows the error in the view's "MessagePopup".
    void ShouldOverrideCurrentPresetAndLoadTuto(const std::string& inName);
    void ShouldOverrideCurrentPresetAndLoadTuto(int32_t inIndex);
    bool LoadTuto(int32_t inIndex);
    // 1: the next step (the last one closes the tutorial); anything else: the previous one.
    bool GotoStep(int32_t inDirection);
    bool CloseTuto();
    bool ExecuteAction(const Action* inAction);
    int32_t GetTutoIdFromName(const std::string& inName) const;
    void ReloadTutorials();
    std::vector<std::string> GetTutoNames() const;
    std::vector<std::pair<std::string, std::string>> GetTutoFiles() const;

    // The folder the tutorial files are read from, without a final separator.
    const std::string& GetTutorialsFolder() const { return mTutorialsFolder; }
    const std::string& GetListTitle() const { return mListTitle; }
    bool HasCategories() const { return mHasCategories; }
    const std::string& GetHostTutorialName() const { return mHostTutorialName; }
    const std::vector<Tutorial>& GetTutorials() const { return mTutorials; }
    int32_t GetCurrentTutorialIndex() const { return mCurrentTutorialIndex; }
    // Index of the step on screen, -1 when none.
    int64_t GetCurrentStepIndex() const { return mCurrentStep == nullptr ? -1 : int64_t(mStepIndex); }

    // "Filters" for "12_Filters" and for "Filters".
    static std::string TitleFromName(const std::string& inName);
    static std::vector<CategoryGroup> GroupByCategory(const std::vector<Tutorial>& inTutorials);
    // Every popup or window among the named children, depth first, parents first.
    static void CollectTopLevelComponents(const DeclarativeUI::SmartComponent& inComponent,
                                          std::vector<DeclarativeUI::SmartComponent*>& outFound);

private:
    bool SendPreSignal(const Tutorials::SignalSend& inSignal);
    void SetParameter(const Tutorials::ParamValue& inValue);
    bool LoadPreset(const std::string& inPreset, const char* inOrigin);
    // The first-start or update greeting, shown once each (its preferences say when).
    void Greet();
    void OnGreetingAccepted(bool inWelcome, bool inUpdate);
    void SetAnimatorsPaused(bool inPaused);
    DeclarativeUI::SmartComponent* FindComponent(const std::string& inName) const;
    void ShowStepBox(const Action& inStep);

    std::vector<Tutorial> mTutorials;
    const Tutorial* mCurrentTutorial = nullptr;
    std::string mListTitle;
    std::string mName;
    std::vector<Action> mSteps;
    const Action* mCurrentStep = nullptr;
    uint64_t mStepIndex = 0;
    int32_t mCurrentTutorialIndex = -1;
    std::string mNewsTutorialName;
    SShared& mShared;
    TutoFocusComponent* mFocus = nullptr;
    DeclarativeUI::SmartComponent* mMainPanel = nullptr;
    TutoListComponent* mList = nullptr;
    TutoTextDisplay* mTextDisplay = nullptr;
    DeclarativeUI::SmartComponent* mTitleLabel = nullptr;
    ZoomableComponent* mTextViewport = nullptr;
    // Every multiple-step animator of the view: held still while a tutorial runs.
    std::vector<MultipleStepComponentAnimator*> mAnimators;
    IPresetManager* mPresetManager = nullptr;
    DeclarativeUI::Signal<void(int)> mTutoLaunched;
    DeclarativeUI::Signal<void()> mTutoLaunchedVoid;
    DeclarativeUI::Signal<void()> mTutoClosedVoid;
    DeclarativeUI::Signal<void()> mTutoHelpLaunched;
    // The temporary signals by signature index, each made when first connected.
    std::map<int32_t, std::shared_ptr<void>> mPreActionSignals;
    std::string mTutorialsFolder;
    std::string mHostTutorialName;
    bool mHasCategories = false;
    // Ends a running tour when the editor's window goes (the host closes the editor and may keep
    // the view for the next opening).
    std::unique_ptr<juce::ComponentMovementWatcher> mWindowWatcher;
};

} // namespace Corvane::JuceCorvaneLib
