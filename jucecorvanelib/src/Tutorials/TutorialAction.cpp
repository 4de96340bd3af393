/*
 * Runs the tutorials of a plugin view: it reads their files, offers a greeting, and steps through
 * a tutorial by loading presets, setting parameters, sending signals and pointing the focus layer
 * at parts of the view. Create gathers the parameters to bind, and onAllGUILoaded finds the
 * widgets, which must exist before a tutorial can be shown. LoadTuto copies a tutorial's steps and
 * enters the first through GotoStep, and CloseTuto runs its closing action and resets the running
 * state. mCurrentTutorialIndex is -1 while nothing runs, and mCurrentStep points into the copied
 * steps.
 */
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"
#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoTextDisplay.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;

// Preferences of the main view (slot 0) that say whether a greeting is due.
constexpr const char* kLaunchPreference = "StartTutoOnLaunch";
// Reads the opposite way from the launch preference: 1 means that the news needs no greeting, any
// other whole part that it is still due.
constexpr const char* kNewsPreference = "StartNewsTuto";
constexpr const char* kGreetingPopup = "First Start MessagePopup";

// The origin has to be a string literal, because it is joined to the literals around it.
#define TUTO_LOG(origin, ...) \
    CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [" origin "] ", "Tutorials - [" origin "] ", __VA_ARGS__)

// Gives null both for an unknown name and for a component of another type.
template <class T>
T* Lookup(const SShared& inShared, const std::string& inName)
{
    const auto found = inShared.mSharedComponents.find(inName);
    return found == inShared.mSharedComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
}

// A missing component is an error only in slot 0. Other slots get null, which is why the methods
// below test these members before use.
template <class T>
T* Required(const SShared& inShared, const std::string& inName, const std::string& inMessage)
{
    T* component = Lookup<T>(inShared, inName);
    if (component == nullptr && inShared.mSlotIndex == 0)
        throw CException(inMessage, __FILE__, __LINE__);
    return component;
}

// Tells when the watched component leaves its window.
class WindowWatcher : public juce::ComponentMovementWatcher
{
public:
    // The base class registers itself with the component, so the watcher begins to work as soon as
    // it is made.
    WindowWatcher(juce::Component& inComponent, std::function<void()> inOnWindowGone)
        : ComponentMovementWatcher(&inComponent), mOnWindowGone(std::move(inOnWindowGone))
    {
    }
    void componentMovedOrResized(bool, bool) override {}
    void componentVisibilityChanged() override {}
    void componentPeerChanged() override
    {
        // A null component means it has been deleted; a null peer means that it no longer sits in
        // a window on the desktop.
        if (getComponent() != nullptr && getComponent()->getPeer() == nullptr)
            mOnWindowGone();
    }

private:
    std::function<void()> mOnWindowGone;
};

} // namespace

TutorialAction* TutorialAction::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       IPresetManager* inPresetManager, SShared& ioShared)
{
    const std::string folder = ioShared.mResourcesFolder + Tutorials::kTutorialsFolder;
    // The first start's welcome is due once, unless the preferences already say otherwise.
    const bool launch =
        XMLUtils::GetBoolAttribute("launch-first-time", inNode, nullptr, false, ioShared.mDoubleConstants);
    float kept = 0.0f;
    // Written only when no value can be read, so a later start does not bring back a welcome that
    // was already settled.
    if (inPresetManager != nullptr && !inPresetManager->GetPreferenceValue(kLaunchPreference, kept, 0))
        inPresetManager->SetPreferenceValue(kLaunchPreference, false, 0, launch ? 1.0f : 0.0f);
    std::vector<Tutorials::TutorialFile> files;
    Tutorials::ListTutorialFiles(folder, files);
    Tutorials::LoadedTutorials loaded;
    std::string news;
    // The files are read here mainly for their parameter ids, which the base class needs at
    // construction; onAllGUILoaded reads them again through ReloadTutorials.
    Tutorials::GetTutosAndParams(files, loaded, news, ioShared, inName);
    std::vector<uint32_t> ids = loaded.paramIds;
    // std::unique removes only neighbouring duplicates, so the ids have to be sorted first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    int32_t host = -1;
    if (inNode->first_attribute("param") != nullptr)
        host = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5).mParamId;
    // Outside slot 0 a node without "param" falls back to parameter 0; in slot 0 the host stays
    // -1.
    if (ioShared.mSlotIndex != 0 && host == -1)
        host = 0;
    // Inserted after sorting so that it stays at index 0, where ParameterValueChanged looks for
    // it. The same id may occur a second time further on.
    ids.insert(ids.begin(), uint32_t(host));
    return new TutorialAction(inName, "Explore The Instrument", inPresetManager, ids, std::move(loaded.tutorials),
                              ioShared, news, loaded.hasCategories, folder);
}

TutorialAction::TutorialAction(const std::string& inName, std::string inListTitle, IPresetManager* inPresetManager,
                               const std::vector<uint32_t>& inParamIds, std::vector<Tutorial> inTutorials,
                               SShared& ioShared, std::string inNewsTutorialName, bool inHasCategories,
                               std::string inTutorialsFolder)
    : ISmartComponentListener(inName),
      IViewControlled(ioShared.mParamControllerGenerator, inParamIds, nullptr),
      mTutorials(std::move(inTutorials)),
      mListTitle(std::move(inListTitle)),
      mName(inName),
      mNewsTutorialName(std::move(inNewsTutorialName)),
      mShared(ioShared),
      mPresetManager(inPresetManager),
      mTutorialsFolder(std::move(inTutorialsFolder)),
      mHasCategories(inHasCategories)
{
    using namespace DeclarativeUI;
    RegisterSignal("TutoLaunched", e_void_int, &mTutoLaunched);
    RegisterSignal("TutoLaunchedVoid", e_void_void, &mTutoLaunchedVoid);
    RegisterSignal("TutoHelpLaunched", e_void_void, &mTutoHelpLaunched);
    RegisterSignal("TutoClosedVoid", e_void_void, &mTutoClosedVoid);
    // Does nothing if no tutorial bears the host's name or if that one is already running, so a
    // repeated signal does not restart it.
    RegisterSlot("LoadTutoHelp", e_void_void, std::function<void()>([this] {
                     const int32_t index = GetTutoIdFromName(mHostTutorialName);
                     if (index != -1 && index != mCurrentTutorialIndex)
                     {
                         CloseTuto();
                         LoadTuto(index);
                     }
                 }));
    // Closes only the host's own tutorial; any other running tutorial is left alone.
    RegisterSlot("CloseTutoHelp", e_void_void, std::function<void()>([this] {
                     const int32_t index = GetTutoIdFromName(mHostTutorialName);
                     if (index != -1 && index == mCurrentTutorialIndex)
                         CloseTuto();
                 }));
    RegisterSlot("CloseTuto", e_void_void, std::function<void()>([this] {
                     if (mCurrentTutorial != nullptr)
                         CloseTuto();
                 }));
}

TutorialAction::~TutorialAction()
{
    // The watcher's callback captures this action, so it goes first, before anything it would use
    // is taken down.
    mWindowWatcher.reset();
    DisconnectIncoming();
}

SmartComponent* TutorialAction::FindComponent(const std::string& inName) const
{
    return Lookup<SmartComponent>(mShared, inName);
}

// Order matters here: the widgets are looked up first, then ReloadTutorials fills mList, and Greet
// comes last because it needs the news tutorial's name from that reload.
void TutorialAction::onAllGUILoaded()
{
    mFocus = Required<TutoFocusComponent>(mShared, mName + "_Focus",
                                          "TutoFocusComponent " + mName + "_Focus not found .");
    mMainPanel = Required<SmartComponent>(mShared, mName + "_Main", "Tuto_ " + mName + " not found .");
    mList = Required<TutoListComponent>(mShared, "Tuto_List", "Tuto_List not found .");
    mTextDisplay = Required<TutoTextDisplay>(mShared, mName + "_TextDisplay",
                                             "TutoTextDisplay " + mName + "_TextDisplay not found.");
    mTitleLabel = Required<SmartComponent>(mShared, mName + "_Title", "TutoTitle " + mName + "_Title not found.");
    mTextViewport = Required<ZoomableComponent>(mShared, "Tuto Text Viewport",
                                                "Tuto Text Viewport from tuto-gui-generated not found.");
    // When the panel loses its window, the running tutorial is closed properly, with its closing
    // action and signals. The index test keeps an idle view from sending those signals.
    if (mMainPanel != nullptr)
        mWindowWatcher = std::make_unique<WindowWatcher>(*mMainPanel, [this] {
            if (mCurrentTutorialIndex != -1)
                CloseTuto();
        });
    // Cleared first so that a second call does not list the animators twice.
    mAnimators.clear();
    for (const std::string& name : mShared.mActionNames)
        if (const auto found = mShared.mSignalSources.find(name); found != mShared.mSignalSources.end())
            if (auto* animator = dynamic_cast<MultipleStepComponentAnimator*>(found->second))
                mAnimators.push_back(animator);
    ReloadTutorials();
    // Lists the popups and top level components in the focus layer; GotoStep closes the visible
    // ones at each step.
    if (SmartComponent* root = FindComponent(std::string(UIStrings::kRootView)); mFocus != nullptr && root != nullptr)
    {
        std::vector<SmartComponent*> found;
        CollectTopLevelComponents(*root, found);
        for (SmartComponent* component : found)
            mFocus->AddTopLevelComponent(component);
    }
    Greet();
}

// Decides from the two preferences whether to ask at all, then fills and centres the popup. A
// value that cannot be read counts as 0, which means no welcome but news still due.
void TutorialAction::Greet()
{
    float launch = 0.0f;
    float news = 0.0f;
    if (mPresetManager != nullptr)
    {
        if (!mPresetManager->GetPreferenceValue(kLaunchPreference, launch, 0))
            launch = 0.0f;
        if (!mPresetManager->GetPreferenceValue(kNewsPreference, news, 0))
            news = 0.0f;
    }
    // Both can hold at once; the welcome then decides the title and message.
    const bool welcome = launch > 0.0f;
    const bool update = int32_t(news) != 1 && !mNewsTutorialName.empty();
    if (!welcome && !update)
        return;
    auto* popup = Lookup<MessagePopup>(mShared, kGreetingPopup);
    if (popup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kGreetingPopup + " not found");
    popup->SetType(PopupFrame::kInfo);
    popup->SetTitle(welcome ? "Welcome" : "Thank You For Updating!");
    if (SmartComponent* icon = popup->FindChild(popup->getName().toStdString() + " Title Icon", true))
        icon->SetText("\xEE\xA4\x80");
    popup->SetMessage(welcome ? "Hello! Thank you for installing this Corvane plugin. \n Would you like to take a "
                                "quick tour of some of its features?"
                              : "Hello! This update brings exciting new features and improvements to enhance your "
                                "musical adventures. \n Would you like a quick tour of the latest features? ");
    popup->SetButton(0, "Yes", [this, welcome, update] {
        OnGreetingAccepted(welcome, update);
        return true;
    }, true, true);
    popup->SetButton(1, "No", [] { return true; }, true, true);
    SmartComponent* ancestor = nullptr;
    // The direct parent need not be a SmartComponent, so the chain is climbed until one is found.
    for (juce::Component* parent = popup->getParentComponent(); parent != nullptr && ancestor == nullptr;
         parent = parent->getParentComponent())
        ancestor = dynamic_cast<SmartComponent*>(parent);
    // Not in a view yet: the greeting is tried again at the next opening.
    if (ancestor == nullptr)
        return;
    // Written only once the popup is sure to have a view to open in. Both are settled together, so
    // someone who has just been welcomed is not greeted with the news at the next opening.
    mPresetManager->SetPreferenceValue(kLaunchPreference, true, 0, 0.0f);
    mPresetManager->SetPreferenceValue(kNewsPreference, true, 0, 1.0f);
    popup->Open();
    // In the ancestor's coordinates: a popup 300 wide in a view 800 wide starts at x 250.
    const juce::Rectangle<int> centred((ancestor->getWidth() - popup->getWidth()) / 2,
                                       (ancestor->getHeight() - popup->getHeight()) / 2, popup->getWidth(),
                                       popup->getHeight());
    // setBounds works in the direct parent's coordinates, so the rectangle is converted when that
    // parent is not the ancestor.
    popup->setBounds(popup->getParentComponent() == ancestor
                         ? centred
                         : popup->getParentComponent()->getLocalArea(ancestor, centred));
    popup->RecordBoundsInParent(popup->getBounds());
}

// Sends the toolbar's signal for both greetings, then loads the news tutorial only for a pure
// update greeting.
void TutorialAction::OnGreetingAccepted(bool inWelcome, bool inUpdate)
{
    // The preset toolbar's "TutoClicked", which its settings menu's "Tutorials" sends too.
    const auto toolbar = mShared.mSignalSources.find("ToolbarPreset");
    const DeclarativeUI::SignalInfo* clicked =
        toolbar == mShared.mSignalSources.end() ? nullptr : toolbar->second->FindSignal("TutoClicked");
    // The type is checked before the cast, since boost::any_cast to a reference or value throws
    // when the stored type differs.
    if (clicked == nullptr || clicked->type != DeclarativeUI::e_void_void)
        return;
    (*boost::any_cast<DeclarativeUI::Signal<void()>*>(clicked->value))();
    if (inWelcome || !inUpdate)
        return;
    const int32_t index = GetTutoIdFromName(mNewsTutorialName);
    if (index != -1 && index != mCurrentTutorialIndex)
    {
        // The running tutorial is closed first so that its closing action is carried out before
        // the new one starts.
        CloseTuto();
        LoadTuto(index);
    }
}

void TutorialAction::SetAnimatorsPaused(bool inPaused)
{
    for (MultipleStepComponentAnimator* animator : mAnimators)
        animator->SetTutorialRunning(inPaused);
}

// Reads the folder again, so tutorial files added or changed since are picked up, and refills the
// list widget.
void TutorialAction::ReloadTutorials()
{
    mTutorials.clear();
    // This pointer refers to an element of the vector just cleared. The steps of a running
    // tutorial are a copy in mSteps and stay valid.
    mCurrentTutorial = nullptr;
    std::vector<Tutorials::TutorialFile> files;
    Tutorials::ListTutorialFiles(mTutorialsFolder, files);
    Tutorials::LoadedTutorials loaded;
    Tutorials::GetTutosAndParams(files, loaded, mNewsTutorialName, mShared, mName);
    mTutorials = std::move(loaded.tutorials);
    mHasCategories = loaded.hasCategories;
    if (mList == nullptr)
        return;
    for (const CategoryGroup& group : GroupByCategory(mTutorials))
        mList->SetCategory(group.category, group.names);
    mList->LayoutList();
}

// Groups appear in the order in which their category first occurs, and names keep their order.
// Tutorials a, b, c in categories X, Y, X give X with a and c, then Y with b.
std::vector<TutorialAction::CategoryGroup> TutorialAction::GroupByCategory(const std::vector<Tutorial>& inTutorials)
{
    std::vector<CategoryGroup> groups;
    for (const Tutorial& tutorial : inTutorials)
    {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const CategoryGroup& g) { return g.category == tutorial.category; });
        if (group == groups.end())
            groups.push_back({tutorial.category, {tutorial.name}});
        else
            group->names.push_back(tutorial.name);
    }
    return groups;
}

// Takes the part after a leading number. "+3_Mixing_x" gives "Mixing", "Mixing_x" gives "Mixing",
// and "12" stays "12" because nothing follows it. A sign without a digit after it is kept as part
// of the title.
std::string TutorialAction::TitleFromName(const std::string& inName)
{
    const std::vector<std::string> parts = Split(inName, '_');
    const std::string& first = parts[0];
    size_t at = 0;
    if (at < first.size() && (first[at] == '+' || first[at] == '-'))
        ++at;
    // The cast is needed because std::isdigit is undefined for negative char values.
    const bool numbered = at < first.size() && std::isdigit(static_cast<unsigned char>(first[at])) != 0;
    return numbered && parts.size() > 1 ? parts[1] : first;
}

// Walks the tree depth first, listing a match before its descendants. The search goes on below a
// match too, so nested popups are found.
void TutorialAction::CollectTopLevelComponents(const SmartComponent& inComponent, std::vector<SmartComponent*>& outFound)
{
    for (const auto& named : inComponent.GetNamedChildren())
    {
        SmartComponent* child = named.child.get();
        if (child == nullptr)
            continue;
        if (dynamic_cast<ATopLevelComponent*>(child) != nullptr || dynamic_cast<IMessagePopup*>(child) != nullptr)
            outFound.push_back(child);
        CollectTopLevelComponents(*child, outFound);
    }
}

// The first tutorial with the name wins. A miss is logged and gives -1, so callers need only test
// the index.
int32_t TutorialAction::GetTutoIdFromName(const std::string& inName) const
{
    for (size_t index = 0; index < mTutorials.size(); ++index)
        if (mTutorials[index].name == inName)
            return int32_t(index);
    TUTO_LOG("GetTutoIdFromName", "Couldn't load Tutorial ", inName);
    return -1;
}

std::vector<std::string> TutorialAction::GetTutoNames() const
{
    std::vector<std::string> names;
    for (const Tutorial& tutorial : mTutorials)
        names.push_back(tutorial.name);
    return names;
}

std::vector<std::pair<std::string, std::string>> TutorialAction::GetTutoFiles() const
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const Tutorial& tutorial : mTutorials)
        files.emplace_back(tutorial.path, tutorial.name);
    return files;
}

void TutorialAction::ParameterValueChanged(int32_t inParamId)
{
    // Other bound parameters are only written by tutorials; index 0 is the host parameter put
    // there by Create.
    if (inParamId != int32_t(GetParamIdFromIdx(0)))
        return;
    const DeclarativeUI::IParameterController* host = GetParameterController(inParamId);
    if (host == nullptr)
        return;
    const std::vector<std::string>& names = host->GetValueNames();
    const int32_t count = int32_t(names.size());
    // Spreads the normalised value over the names: with 4 names, 0.5 gives step 2, and 1.0 would
    // give 4 and is clamped to 3.
    const int32_t step = count == 0 ? 0 : std::clamp(int32_t(host->GetValue() * float(count)), 0, count - 1);
    std::string name = count == 0 ? std::string() : names[size_t(step)];
    // A name that merely contains one of these is cut down to it, so that variants of a host lead
    // to the same tutorial name.
    for (const char* known : {"Ableton Live", "Cakewalk", "Steinberg Cubase"})
        if (name.find(known) != std::string::npos)
        {
            name = known;
            break;
        }
    mHostTutorialName = name;
    if (mList == nullptr)
        return;
    // Only this category is sent to the list again; the others stay as ReloadTutorials set them.
    for (const CategoryGroup& group : GroupByCategory(mTutorials))
        if (group.category == "Routing Help")
            mList->SetCategory(group.category, group.names);
    mList->LayoutList();
}

// Turns the name into an index for the overload below, or reports an unknown name in the message
// popup.
void TutorialAction::ShouldOverrideCurrentPresetAndLoadTuto(const std::string& inName)
{
    const int32_t index = GetTutoIdFromName(inName);
    if (index != -1)
    {
        ShouldOverrideCurrentPresetAndLoadTuto(index);
        return;
    }
    auto* popup = Lookup<MessagePopup>(mShared, std::string(UIStrings::kMessagePopup));
    if (popup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
    auto* button = Lookup<Button>(mShared, "Toolbar_Preset_Lib");
    popup->SetType(4);
    popup->SetMessage("Error while loading Tutorial: " + inName);
    popup->SetButton(0, "Ok", [button] {
        if (button != nullptr)
            button->SetToggleState(false);
        return true;
    }, true, true);
    popup->Open();
}

// Starts at once when no preset manager exists or the preset is unmodified. Otherwise nothing is
// closed or loaded until "Ok" is pressed, and "Cancel" leaves the running tutorial as it is.
void TutorialAction::ShouldOverrideCurrentPresetAndLoadTuto(int32_t inIndex)
{
    if (mPresetManager == nullptr || !mPresetManager->IsModified())
    {
        CloseTuto();
        LoadTuto(inIndex);
        return;
    }
    auto* popup = Lookup<MessagePopup>(mShared, std::string(UIStrings::kMessagePopup));
    if (popup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
    auto* button = Lookup<Button>(mShared, "Toolbar_Preset_Lib");
    popup->SetType(5);
    popup->SetMessage("Launching tutorial will override your current preset. Make sure you have saved your "
                      "modifications before continuing.");
    popup->SetButton(0, "Ok", [this, button, inIndex] {
        if (button != nullptr)
            button->SetToggleState(false);
        CloseTuto();
        LoadTuto(inIndex);
        return true;
    }, true, true);
    popup->SetButton(1, "Cancel", [] { return true; }, true, true);
    popup->Open();
}

// Throws when no preset browser controller is available, but only logs and returns false when the
// preset itself does not load.
bool TutorialAction::LoadPreset(const std::string& inPreset, const char* inOrigin)
{
    if (mPresetManager == nullptr || !mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto* controller = dynamic_cast<PresetBrowserController*>(&mPresetManager->GetPresetBrowserController());
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    // A preset written as a path under the presets root, else as it stands.
    std::string path = FindShippedPresetFile(GetPresetsFolderPath() + inPreset);
    // With an error code passed in, exists reports failures through it and does not throw, so an
    // odd path simply leads to the fallback.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        path = inPreset;
    if (controller->LoadPresetFromPath(0, 0, path, 3))
        return true;
    CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [", inOrigin, "] Tutorials - [", inOrigin,
               "] Couldn't load preset ", inPreset);
    return false;
}

// Announces the start, makes the tutorial current, loads its preset and enters the first step. The
// result is false if the preset or that step fails.
bool TutorialAction::LoadTuto(int32_t inIndex)
{
    mTutoLaunched(1);
    mTutoLaunchedVoid();
    SetAnimatorsPaused(true);
    // The bounds-checked at throws std::out_of_range for a bad index.
    mCurrentTutorial = &mTutorials.at(size_t(inIndex));
    mCurrentTutorialIndex = inIndex;
    // A copy, so that ReloadTutorials can replace the tutorials while this one is running.
    mSteps = mCurrentTutorial->actions;
    // Null makes GotoStep begin at index 0 whatever mStepIndex still holds from an earlier
    // tutorial.
    mCurrentStep = nullptr;
    // The test for an empty name avoids an error log entry when no host is known yet.
    if (!mHostTutorialName.empty())
        if (const int32_t host = GetTutoIdFromName(mHostTutorialName); host != -1 && host == inIndex)
            mTutoHelpLaunched();
    if (!mCurrentTutorial->preset.empty() && !LoadPreset(mCurrentTutorial->preset, "LoadTuto"))
        return false;
    if (mMainPanel != nullptr && mFocus != nullptr && mList != nullptr && mTitleLabel != nullptr)
    {
        mFocus->setVisible(true);
        mFocus->setWantsKeyboardFocus(true);
        mMainPanel->setVisible(true);
        mTitleLabel->SetText(TitleFromName(mCurrentTutorial->name));
    }
    return GotoStep(1);
}

// 1 goes forward and any other value goes back. The step's action runs first, and its zones,
// tooltips, focus components and texts are shown only if it succeeds.
bool TutorialAction::GotoStep(int32_t inDirection)
{
    if (mFocus == nullptr || mMainPanel == nullptr || mList == nullptr || mTextViewport == nullptr)
        return false;
    mTextViewport->GetViewport().setViewPosition(0, 0);
    // Popups left open by the previous step are closed before this step's action, which may open
    // its own.
    for (SmartComponent* popup : mFocus->GetTopLevelComponents())
        if (popup->isVisible())
            popup->Close();
    if (mSteps.empty())
        return false;
    // Going forward from the last step ends the tutorial, matching the "Close" text that the
    // button gets there.
    if (inDirection == 1 && mCurrentStep != nullptr && mStepIndex + 1 == mSteps.size())
        return CloseTuto();
    // The index is unsigned, so going back from step 0 wraps to a huge number, which the size test
    // below rejects.
    const uint64_t index = mCurrentStep == nullptr ? 0 : (inDirection == 1 ? mStepIndex + 1 : mStepIndex - 1);
    mStepIndex = index;
    if (index >= mSteps.size())
        return false;
    mCurrentStep = &mSteps[index];
    if (SmartComponent* next = mList->GetNextButton())
        next->SetText(index + 1 == mSteps.size() ? std::string("Close") : mList->GetNextText());
    // On failure the zones and texts of the step shown before stay in place.
    if (!ExecuteAction(mCurrentStep))
        return false;
    const Tutorials::Screen& screen = mCurrentStep->screen;
    mFocus->SetZones(screen.zones);
    mFocus->SetTooltips(screen.tooltips);
    // A set, so a component named twice on the screen is focused once; names that are not found
    // are passed over.
    std::set<SmartComponent*> components;
    if (!screen.components.empty())
        for (const std::string& name : Split(screen.components, ';'))
            if (SmartComponent* component = FindComponent(name))
                components.insert(component);
    // Components already registered as top level ones are kept out of the focus set, even when the
    // screen names them.
    for (SmartComponent* popup : mFocus->GetTopLevelComponents())
        components.erase(popup);
    mFocus->SetFocusComponents(components);
    ShowStepBox(*mCurrentStep);
    return true;
}

void TutorialAction::ShowStepBox(const Action& inStep)
{
    // A step with another condition hides the button, as it is not meant to be passed by pressing
    // Next.
    if (SmartComponent* next = mList->GetNextButton())
        next->setVisible(inStep.screen.condition == Tutorials::NextCondition::Next);
    if (SmartComponent* previous = mList->GetPrevButton())
        previous->setVisible(mStepIndex != 0);
    SmartComponent* box = mList->GetStepBox();
    // Hidden while the texts are replaced, so the box is not visible during the new layout.
    if (box != nullptr)
        box->setVisible(false);
    if (mTextDisplay != nullptr)
        mTextDisplay->SetTexts(inStep.screen.texts);
    if (box != nullptr)
        box->setVisible(true);
    // The index counts from 0 and the display from 1: index 0 of 5 steps reads "1/5".
    if (SmartComponent* counter = mList->GetStepCounter())
        counter->SetText(std::to_string(mStepIndex + 1) + "/" + std::to_string(mSteps.size()));
}

// Writes one value to a bound parameter, always as a normalised number from 0 to 1. An unbound
// parameter is logged and passed over, and does not stop the step.
void TutorialAction::SetParameter(const Tutorials::ParamValue& inValue)
{
    // Only the parameters bound as the action was made can be set (a tutorial file added since
    // names others).
    DeclarativeUI::IParameterController* controller = nullptr;
    // A lookup that throws is treated like one that returns null; the log entry below covers both.
    try
    {
        controller = GetParameterController(int32_t(inValue.paramId));
    }
    catch (const CException&)
    {
    }
    if (controller == nullptr)
    {
        TUTO_LOG("ExecuteAction", "Parameter not bound ", inValue.paramId);
        return;
    }
    float value = inValue.value;
    // A mapped value is in the parameter's own units and has to be normalised; an unmapped one is
    // used as it stands.
    if (inValue.valueIsMapped)
    {
        if (controller->IsDiscrete())
        {
            const int32_t count = controller->GetDiscreteValueCount();
            // The value is the index of a choice: index 2 of 5 gives 2 / 4 = 0.5. With a single
            // choice the divisor would be 0, hence the test.
            value = count <= 1 ? 0.0f : float(int32_t(inValue.value)) / float(count - 1);
        }
        else
            value = controller->ToNormalised(inValue.value);
    }
    // One edit of the editor: a gesture of its own, one step of the history.
    controller->BeginGesture();
    controller->SetValue(true, std::clamp(value, 0.0f, 1.0f));
    controller->EndGesture();
}

// The order is fixed: the preset first, since loading it afterwards would overwrite the parameter
// values, then the parameters, then the signals. The first signal that fails ends the action.
bool TutorialAction::ExecuteAction(const Action* inAction)
{
    if (inAction == nullptr)
    {
        TUTO_LOG("ExecuteAction", "Action is null ");
        return false;
    }
    if (!inAction->preset.empty() && !LoadPreset(inAction->preset, "ExecuteAction"))
        return false;
    for (const Tutorials::ParamValue& value : inAction->params)
        SetParameter(value);
    // Only the signals are covered: an exception from LoadPreset goes on to the caller.
    try
    {
        for (const Tutorials::SignalSend& signal : inAction->signals)
            if (!SendPreSignal(signal))
                return false;
    }
    catch (const std::exception& e)
    {
        TUTO_LOG("SendPreSignal", "Slot destination doesn't exist ", e.what());
        return false;
    }
    return true;
}

bool TutorialAction::CloseTuto()
{
    // If the closing action fails, the method stops here and the tutorial stays open, with no
    // closing signal sent.
    if (mCurrentTutorial != nullptr && !ExecuteAction(&mCurrentTutorial->closeAction))
    {
        TUTO_LOG("CloseTuto", "Couldn't close tutorial");
        return false;
    }
    mTutoLaunched(0);
    mTutoClosedVoid();
    SetAnimatorsPaused(false);
    // Reset along with the steps, because it points into the vector that is cleared next.
    mCurrentStep = nullptr;
    mSteps.clear();
    if (mMainPanel != nullptr && mFocus != nullptr)
    {
        mFocus->setVisible(false);
        mMainPanel->setVisible(false);
        mFocus->setWantsKeyboardFocus(false);
    }
    // Marks that no tutorial is running; the window watcher and the help slots compare against
    // this index.
    mCurrentTutorialIndex = -1;
    return true;
}

} // namespace Corvane::JuceCorvaneLib
