/*
 * Runs the toolbar's MIDI configuration menu and its dialogs, and mirrors the manager's current
 * configuration into one parameter as a series of small binary records. Clicks arrive in
 * onSmartComponentClicked, and menu choices go on to RunMenuChoice once the asynchronous menu
 * closes. Actions that would replace a modified configuration first pass through UnlessUnsaved.
 * The manager owns the configurations, while this class keeps pointers to widgets, some of them in
 * shared popups, which may be null and are tested before most uses. A switch of configuration has
 * a fixed order: clear the published records, change the current configuration, refresh the name,
 * publish again.
 */
#include "jucecorvanelib/src/Midi/ui/CorvaneToolbarMidiConfig.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Ids for the two timers. timerCallback stops whichever fired, so each start gives one callback.
constexpr int kEditTimer = 0;
constexpr int kMenuExitTimer = 1;
constexpr int kOpenEditMs = 500;
constexpr int kRetryEditMs = 200;
constexpr int kMenuExitMs = 200;
// Scales a 0..127 controller value to 0..1 for the published records: 0 stays 0, 64 becomes about
// 0.504 and 127 becomes 1.
constexpr float kStep = 1.0f / 127.0f;
constexpr int32_t kPopupSave = 0, kPopupDelete = 1, kPopupWarning = 5;
// Indexed by MidiConfigManager::GetFactoryLayoutIndex, so the order here must match that function
// and its result must stay within 0..2.
const char* const kFactoryLayouts[] = {"Generic", "Kibo 3", "Tastra"};

// Gives null for a null parent, a missing child or a child of another type, so callers need one
// null test for all three cases.
template <class T>
T* FindIn(DeclarativeUI::SmartComponent* inParent, const char* inName, bool inRecursive)
{
    return inParent != nullptr ? dynamic_cast<T*>(inParent->FindChild(inName, inRecursive)) : nullptr;
}
} // namespace

// The extension attribute is optional. Without it the text is empty, and the import and export
// dialogs then filter on "*" instead of "*." plus the extension. The object is allocated with new
// and handed over as a raw pointer.
CorvaneToolbarMidiConfig* CorvaneToolbarMidiConfig::Create(const rapidxml::xml_node<char>* inNode,
                                                           const std::string& inName, SShared& ioShared,
                                                           IMidiAssignmentManager& inManager)
{
    const auto* extension = inNode->first_attribute("extension");
    std::string text = extension != nullptr ? ioShared.ApplyConstants(XMLUtils::AttributeText(extension)) : "";
    return new CorvaneToolbarMidiConfig(inName, std::move(text), inManager, ioShared.mParamControllerGenerator);
}

// The assignment parameter is bound only when there is a generator and the manager's id is not
// negative; the sign test has to come before the cast to uint32_t, which would turn -1 into a huge
// id. With an empty list no parameter is requested here, and WriteRecord returns early when it
// finds no controller.
CorvaneToolbarMidiConfig::CorvaneToolbarMidiConfig(const std::string& inName, std::string inExtension,
                                                   IMidiAssignmentManager& inManager,
                                                   DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName),
      IViewControlled(inGenerator,
                      inGenerator != nullptr && inManager.GetMidiAssignmentParamId() >= 0
                          ? std::vector<uint32_t>{uint32_t(inManager.GetMidiAssignmentParamId())}
                          : std::vector<uint32_t>{},
                      this),
      DeclarativeUI::ISmartComponentListener(inName + "_Listener"), mExtension(std::move(inExtension)),
      mManager(inManager), mLastExportFolder(juce::File::getSpecialLocation(juce::File::userHomeDirectory))
{
    RegisterSignal("ShowHideFader", DeclarativeUI::SignatureIndexOf<void(int)>, &mShowHideFader);
    RegisterSignal("ShowHideMidiAssign", DeclarativeUI::SignatureIndexOf<void(int)>, &mShowHideMidiAssign);
    mManager.AddListener(this);
}

CorvaneToolbarMidiConfig::~CorvaneToolbarMidiConfig()
{
    // Timers stop first so that no callback reaches widgets while they are being detached.
    stopTimer(kEditTimer);
    stopTimer(kMenuExitTimer);
    mManager.RemoveListener(this);
    // The Ok, Cancel and Discard buttons were found in the shared save popup, not among this
    // component's own children, so they can outlive it and must not keep a pointer to it.
    for (Button* button : {mMenuButton, mOkButton, mCancelButton, mDiscardButton})
        if (button != nullptr)
            button->RemoveListener(this);
    if (mControllerSelector != nullptr)
        mControllerSelector->RemoveListener(this);
    if (mNameEditor != nullptr)
        mNameEditor->GetEditor().removeListener(this);
}

// Looks up only this component's own children. Widgets living in shared components wait for
// InitAfterAllGUILoaded, when the rest of the interface exists.
void CorvaneToolbarMidiConfig::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mMenuButton = FindIn<Button>(this, "Toolbar_MidiConfig_MidiMenu", true);
    if (mMenuButton != nullptr)
        mMenuButton->AddListener(this);
    mNameLabel = FindChild("Toolbar_MidiConfig_ConfigName", true);
}

// Second stage of the setup, which binds the shared popups and the controller selector. The name
// refresh, the publishing and the fader signal come last because they use what both stages have
// found.
void CorvaneToolbarMidiConfig::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    mSavePopup = GetRequiredComponent(ioShared, "MidiSavePopup", {}, {});
    mNameEditor = FindIn<TextBox>(mSavePopup, "Save MidiConfig Name Editor", true);
    if (mNameEditor != nullptr)
        mNameEditor->GetEditor().addListener(this);
    mOkButton = FindIn<Button>(mSavePopup, "MidiConfig Save Buttons Ok", true);
    mCancelButton = FindIn<Button>(mSavePopup, "MidiConfig Save Buttons Cancel", true);
    mDiscardButton = FindIn<Button>(mSavePopup, "MidiConfig Save Buttons Discard", true);
    for (Button* button : {mOkButton, mCancelButton, mDiscardButton})
        if (button != nullptr)
            button->AddListener(this);
    mSaveLabel = mSavePopup->FindChild("Save MidiConfig Name Label", true);
    if (mSaveLabel != nullptr)
    {
        // The texts from the layout are kept because SaveCurrentConfig_Ok overwrites the label
        // with its prompt; RestoreMidiSavePopupDefaultState puts them back at the next opening. An
        // empty default text also means that the label starts hidden.
        mDefaultSaveLabel = mSaveLabel->GetText();
        mSaveLabel->setVisible(!mDefaultSaveLabel.empty());
    }
    mSaveTitle = mSavePopup->FindChild("MidiConfig_Save Title", false);
    if (mSaveTitle != nullptr)
        mDefaultSaveTitle = mSaveTitle->GetText();
    const auto selector = ioShared.mSharedComponents.find("Midi_Settings_Select_MidiController");
    // The selector is optional, unlike the two popups: if it is absent, mControllerSelector is not
    // bound here.
    if (selector != ioShared.mSharedComponents.end())
        BindControllerSelector(dynamic_cast<Combobox*>(selector->second));
    mMessagePopup = dynamic_cast<IMessagePopup*>(GetRequiredComponent(ioShared, "MessagePopup", {}, {}));
    if (mMessagePopup == nullptr)
        throw CException("Mandatory component MessagePopup has wrong type.", __FILE__, __LINE__);
    RefreshConfigName();
    PublishMidiAssignments();
    FallbackConfigLoaded();
}

// Model ids in the order the selector shows them. Each one's name must exist in the selector's
// menu, or BindControllerSelector throws, so a model added here needs a matching menu entry. The
// vector is static, which keeps the returned reference valid.
const std::vector<int32_t>& CorvaneToolbarMidiConfig::GetListedControllerModels()
{
    static const std::vector<int32_t> models = {0, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    return models;
}

void CorvaneToolbarMidiConfig::BindControllerSelector(Combobox* inSelector)
{
    mControllerSelector = inSelector;
    if (inSelector == nullptr)
        return;
    inSelector->AddListener(this);
    // The selector's own popup is turned off because a click must first pass the unsaved-changes
    // question; onSmartComponentClicked opens the list itself afterwards.
    inSelector->SetShowPopup(false);
    const int32_t count = inSelector->GetTextCount();
    // With zero or one entry there is nothing to reorder, and the name search below, which throws
    // on a missing model, is skipped.
    if (count <= 1)
        return;
    // Holds menu positions in display order. If the first listed model's name sits at menu
    // position 3, the vector begins with 3.
    std::vector<int32_t> order;
    for (const int32_t model : GetListedControllerModels())
    {
        const std::string name = GetMidiControllerModelName(model);
        int32_t position = 0;
        while (position < count && inSelector->GetMenuText(position) != name)
            ++position;
        if (position == count)
            throw CException("The MIDI Controller expected name " + name +
                                 " defined in MidiAssignmentManager has not been found on controllers.pref.xml",
                             "InitAfterAllGUILoaded", 139);
        order.push_back(position);
    }
    // Entries beyond the listed models follow in menu order. With ten listed models and a menu of
    // 12, this adds positions 10 and 11.
    for (int32_t position = int32_t(order.size()); position < count; ++position)
        order.push_back(position);
    inSelector->SetDisplayOrder(order);
}

void CorvaneToolbarMidiConfig::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                       const juce::MouseEvent& /*inEvent*/)
{
    // Must come before the comparisons: the widget pointers can be null themselves, and a null
    // component would match the first null one.
    if (inComponent == nullptr)
        return;
    if (inComponent == mMenuButton)
    {
        // The menu call returns at once and the choice comes later, when this object may be gone.
        // The weak pointer to mAlive expires with the object, so the callback tests it before
        // touching any member.
        BuildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(mMenuButton),
                                  [this, alive = std::weak_ptr<bool>(mAlive)](int inChoice) {
                                      if (!alive.expired())
                                          RunMenuChoice(inChoice);
                                  });
        // Counted from the request for the menu, not from its closing, so the synthetic mouse exit
        // can reach the button while the menu is still open.
        startTimer(kMenuExitTimer, kMenuExitMs);
    }
    else if (inComponent == mCancelButton)
    {
        // Cancels a pending edit timer, which would otherwise put the name editor back into
        // editing after the popup has closed.
        stopTimer(kEditTimer);
        if (mNameEditor != nullptr)
            mNameEditor->SetTextBoxText("");
        mSavePopup->Close();
    }
    else if (inComponent == mOkButton)
    {
        stopTimer(kEditTimer);
        SaveCurrentConfig_Ok();
    }
    else if (inComponent == mDiscardButton)
    {
        stopTimer(kEditTimer);
        mSavePopup->Close();
        mPendingSaveAction();
    }
    else if (mControllerSelector != nullptr && inComponent == mControllerSelector)
        UnlessUnsaved([this, alive = std::weak_ptr<bool>(mAlive)] {
            // This can run long after the click, once the user has answered the unsaved-changes
            // question, so both the object and the selector are tested again. The same holds for
            // the inner callback, which waits for a choice in the list.
            if (alive.expired() || mControllerSelector == nullptr)
                return;
            mControllerSelector->OpenDropDown([this, alive] {
                if (!alive.expired() && mControllerSelector != nullptr)
                    mManager.SelectControllerDefaultConfig(mControllerSelector->GetText());
            });
        });
    else
        CLOG("gui", CLog::kError, "Condition failed  => ", CLogFileName(__FILE__), ":", __LINE__,
             " [onSmartComponentClicked] No widgets contains the event");
}

// Ignores which component went and drops all the widget pointers together. The methods that use
// them test for null, so they skip the missing parts.
void CorvaneToolbarMidiConfig::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* /*inComponent*/)
{
    // Whichever went, the children it holds are no longer trusted (the popups and the label stay).
    mMenuButton = mOkButton = mCancelButton = mDiscardButton = nullptr;
    mControllerSelector = nullptr;
    mSaveTitle = nullptr;
    mSaveLabel = nullptr;
    if (mNameEditor != nullptr)
        mNameEditor->GetEditor().removeListener(this);
    mNameEditor = nullptr;
}

void CorvaneToolbarMidiConfig::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (mNameEditor != nullptr)
        mNameEditor->SetTextBoxText("");
    if (mSavePopup != nullptr)
        mSavePopup->Close();
}

void CorvaneToolbarMidiConfig::timerCallback(int inTimerId)
{
    // A JUCE MultiTimer repeats until stopped; stopping it here makes both timers one-shot.
    stopTimer(inTimerId);
    if (inTimerId == kEditTimer && mNameEditor != nullptr)
        mNameEditor->SetEditing(true);
    else if (inTimerId == kMenuExitTimer && mMenuButton != nullptr)
        mMenuButton->mouseExit(SyntheticMouseEvent());
}

// True only for a current configuration that is not a factory one and whose name is stored among
// the user ones. A factory configuration fails the first test even if a user configuration shares
// its name.
bool CorvaneToolbarMidiConfig::IsSavedUserConfig()
{
    const MidiAssignmentConfig& current = mManager.GetCurrentMidiConfig(false);
    return !current.factory && mManager.HasMidiConfig({mManager.GetCurrentMidiConfigName(), false});
}

// Built anew for each click, so the enabled states follow the manager's present state. It also
// logs every controller assignment that drives a parameter.
juce::PopupMenu CorvaneToolbarMidiConfig::BuildMenu()
{
    const MidiAssignmentConfig& current = mManager.GetCurrentMidiConfig(false);
    for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
            if (const MidiCCAssignment* entry = current.FindCC(cc, channel); entry != nullptr && entry->paramId != -1)
                CLOG_NOTICE("midi", "[Current midi config] CC", cc, "-Ch", channel, ":",
                            mManager.GetParamName(entry->paramId));
    const bool saved = IsSavedUserConfig();
    // An empty name means that the controller has no user default, so its factory layout applies.
    // That is why "Reset" is disabled for an empty name.
    const std::string& defaultName = mManager.GetControllerDefaultConfigName(
        mManager.FindControllerByName(mManager.GetCurrentFallbackMidiConfigName()));
    juce::PopupMenu menu;
    menu.addSectionHeader("MIDI Controller Configs");
    menu.addItem(kSaveAs, "Save Current Config As... ");
    menu.addItem(kSave, "Save Current Config", current.modified && saved);
    menu.addItem(kDelete, "Delete Current Config", mManager.GetMidiConfigCount() > 0 && saved);
    menu.addSeparator();
    menu.addItem(kSetDefault, "Set User Config As Default", saved && mManager.GetCurrentMidiConfigName() != defaultName);
    menu.addItem(kResetDefault, "Reset Factory Default Config", !defaultName.empty());
    menu.addSeparator();
    menu.addItem(kImport, "Import Config");
    menu.addItem(kExport, "Export Current Config", mManager.GetMidiConfigCount() > 0);
    menu.addSeparator();
    // Menu ids index this list, so it is emptied and refilled together with the menu, factory
    // entries before user ones.
    mMenuConfigs.clear();
    AddConfigsSection(menu, true);
    AddConfigsSection(menu, false);
    return menu;
}

void CorvaneToolbarMidiConfig::AddConfigsSection(juce::PopupMenu& ioMenu, bool inFactory)
{
    const std::vector<std::string> names = mManager.GetMidiConfigNames(inFactory);
    if (names.empty())
        return;
    const std::string controller = mManager.GetCurrentFallbackMidiConfigName();
    const std::string& defaultName = mManager.GetControllerDefaultConfigName(mManager.FindControllerByName(controller));
    const std::string layout = kFactoryLayouts[MidiConfigManager::GetFactoryLayoutIndex(controller)];
    const MidiAssignmentConfig& current = mManager.GetCurrentMidiConfig(false);
    ioMenu.addSectionHeader(inFactory ? "Factory" : "User");
    for (const std::string& name : names)
    {
        bool isDefault = name == defaultName;
        if (inFactory)
        {
            // Of the factory configurations, only the current controller's layout, "Generic" and
            // "Empty" are offered; the others never get a menu id.
            if (name != layout && name != "Generic" && name != "Empty")
                continue;
            // A factory layout is marked as default only while no user default is set, so the two
            // sections do not both claim it.
            isDefault = defaultName.empty() && name == layout;
        }
        // The name alone is not enough, since a factory and a user configuration may share one;
        // the factory flag tells them apart.
        const bool ticked = name == mManager.GetCurrentMidiConfigName() && current.factory == inFactory;
        mMenuConfigs.push_back({name, inFactory});
        // The entry has just been appended, so its index is size minus one: the first gets
        // kFirstConfig, the fourth kFirstConfig + 3. RunMenuChoice subtracts kFirstConfig to get
        // back to the index.
        ioMenu.addItem(kFirstConfig + int(mMenuConfigs.size()) - 1, name + (isDefault ? " (default)" : ""), true,
                       ticked);
    }
}

void CorvaneToolbarMidiConfig::RunMenuChoice(int inChoice)
{
    switch (inChoice)
    {
    case kSaveAs:
        OpenSavePopup();
        break;
    case kSave:
        // Passes a copy, so the manager is not given a reference to its own current configuration
        // while it stores it.
        mManager.SaveMidiConfig(MidiAssignmentConfig(mManager.GetCurrentMidiConfig(false)), false);
        RefreshConfigName();
        break;
    case kDelete:
        if (mMessagePopup == nullptr)
            break;
        mMessagePopup->SetType(kPopupDelete);
        mMessagePopup->SetTitle("Delete Current Config");
        mMessagePopup->SetMessage("Are you sure you want to delete this config?");
        mMessagePopup->FitToMessage("Are you sure you want to delete this config?");
        mMessagePopup->SetButton(0, "Ok", [this] { return DeleteCurrentConfig(); }, true, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
        mMessagePopup->Open();
        break;
    case kSetDefault:
    case kResetDefault:
        // Both choices share one call. Reset passes an empty name, which BuildMenu and
        // AddConfigsSection read as "no user default".
        mManager.SetControllerDefaultConfigName(
            mManager.FindControllerByName(mManager.GetCurrentFallbackMidiConfigName()),
            inChoice == kSetDefault ? mManager.GetCurrentMidiConfigName() : std::string());
        mManager.SaveAllMIDIConfigs();
        break;
    case kImport:
        UnlessUnsaved([this] { ImportMidiConfig(); });
        break;
    case kExport:
        ExportCurrentConfig();
        break;
    default:
        // JUCE reports 0 when the menu is dismissed, which must fall through here without effect.
        // The upper bound keeps an id from indexing past the list.
        if (inChoice >= kFirstConfig && size_t(inChoice - kFirstConfig) < mMenuConfigs.size())
        {
            // Copied out of the list because the action may wait for the user's answer, and the
            // list is rebuilt each time the menu opens.
            const MidiConfigKey key = mMenuConfigs[size_t(inChoice - kFirstConfig)];
            UnlessUnsaved([this, key] { LoadMidiConfig(key); });
        }
        break;
    }
}

// Runs the action at once when nothing is modified; otherwise it runs only if the user picks
// Discard. Actions may capture a bare this, because the delayed path tests mAlive before calling
// them.
void CorvaneToolbarMidiConfig::UnlessUnsaved(std::function<void()> inAction)
{
    if (mManager.GetCurrentMidiConfig(false).modified)
        OpenWarningMidiConfigNotSaved(std::move(inAction));
    else
        inAction();
}

void CorvaneToolbarMidiConfig::OpenSavePopup()
{
    if (mSavePopup == nullptr || mNameEditor == nullptr)
        return;
    // Comes before the name is filled in, because restoring the defaults also clears the editor.
    RestoreMidiSavePopupDefaultState();
    mSavePopup->Open();
    mNameEditor->SetTextBoxText(mManager.GetCurrentMidiConfigName());
    // Editing starts half a second after the popup is opened, through timerCallback.
    startTimer(kEditTimer, kOpenEditMs);
}

void CorvaneToolbarMidiConfig::RestoreMidiSavePopupDefaultState()
{
    if (mSaveTitle != nullptr)
        mSaveTitle->SetText(mDefaultSaveTitle);
    if (mSaveLabel != nullptr)
    {
        mSaveLabel->setVisible(!mDefaultSaveLabel.empty());
        mSaveLabel->SetText(mDefaultSaveLabel);
    }
    if (mNameEditor != nullptr)
        mNameEditor->SetTextBoxText("");
    if (mDiscardButton != nullptr)
        mDiscardButton->setVisible(false);
    // A callable that does nothing, not an empty std::function: Ok, Overwrite and Discard call it
    // without a test, and calling an empty one would throw.
    mPendingSaveAction = [] {};
}

// Handles Ok in three outcomes: an empty name shows a prompt and keeps the popup open, a name
// already in use leads to AskOverwrite, and a free name closes the popup and saves.
void CorvaneToolbarMidiConfig::SaveCurrentConfig_Ok()
{
    if (mNameEditor == nullptr)
        return;
    const std::string typed = mNameEditor->GetEntryText();
    if (mSaveLabel != nullptr && typed.empty())
    {
        mSaveLabel->setVisible(true);
        mSaveLabel->SetText("Please enter a name for this config");
        mSaveLabel->repaint();
        mNameEditor->FocusEditor();
        startTimer(kEditTimer, kRetryEditMs);
        return;
    }
    // The question is asked of the name as it will be kept, after another instance's saves.
    const std::string name = MidiConfigManager::CutConfigName(typed);
    mManager.ReloadUserMidiConfigs();
    if (mManager.HasMidiConfig({name, false}))
    {
        // The save popup stays open behind the question, so that Cancel can return the user to the
        // name just typed.
        AskOverwrite(name);
        return;
    }
    if (mSavePopup != nullptr)
        mSavePopup->Close();
    mPendingSaveAction();
    SaveCurrentConfigAs(name, false);
}

void CorvaneToolbarMidiConfig::AskOverwrite(const std::string& inName)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(kPopupSave);
    mMessagePopup->SetTitle("Save Current Config As... ");
    mMessagePopup->SetMessage("This config name is already in use. Overwrite ?");
    mMessagePopup->FitToMessage("This config name is already in use. Overwrite ?");
    // The name is captured by value because the button is pressed after this method has returned.
    // Passing true to SaveCurrentConfigAs stops it from asking the same question again.
    mMessagePopup->SetButton(
        0, "Overwrite",
        [this, inName] {
            if (mSavePopup != nullptr)
                mSavePopup->Close();
            mPendingSaveAction();
            SaveCurrentConfigAs(inName, true);
            return true;
        },
        true, true);
    mMessagePopup->SetButton(
        1, "Cancel",
        [this] {
            if (mNameEditor != nullptr)
                mNameEditor->FocusEditor();
            startTimer(kEditTimer, kRetryEditMs);
            return true;
        },
        true, true);
    mMessagePopup->Open();
}

// Stores a copy of the current configuration as a user one, makes it current and writes everything
// to disk. The name is cut here too, so the lookup, the key and the stored name agree whatever the
// caller passed.
void CorvaneToolbarMidiConfig::SaveCurrentConfigAs(const std::string& inName, bool inOverwriteConfirmed)
{
    const std::string name = MidiConfigManager::CutConfigName(inName);
    // Remembered before the switch and set again after it, so that saving under a new name leaves
    // the selected controller as it was.
    const std::string controller = mManager.GetCurrentFallbackMidiConfigName();
    // Taken by value before the reload, which may replace the user configurations; the edits to be
    // saved must not depend on a reference into them.
    MidiAssignmentConfig copy = mManager.GetCurrentMidiConfig(false);
    mManager.ReloadUserMidiConfigs();
    // Asked again after this reload, since another instance may have stored the same name in the
    // meantime. A confirmed overwrite skips it.
    if (!inOverwriteConfirmed && mManager.HasMidiConfig({name, false}))
    {
        AskOverwrite(name);
        return;
    }
    copy.SetName(name);
    // A copy made from a factory configuration becomes a user one; IsSavedUserConfig would
    // otherwise refuse it, leaving Save and Delete disabled.
    copy.factory = false;
    mManager.StoreMidiConfig({name, false}, copy, false);
    mManager.SetCurrentMidiConfigName({name, false});
    mManager.SetCurrentFallbackMidiConfigName(controller);
    if (!mManager.SaveAllMIDIConfigs())
        CLOG("gui", CLog::kError, "Cannot save MIDI configs");
    RefreshConfigName();
}

void CorvaneToolbarMidiConfig::OpenWarningMidiConfigNotSaved(std::function<void()> inAction)
{
    // With no popup to ask through, the action is dropped and the unsaved changes stay.
    if (mMessagePopup == nullptr)
        return;
    const std::string message = "Unsaved changes on the current MIDI config will be lost. Would you like to save "
                                "your current MIDI config?";
    mMessagePopup->SetType(kPopupWarning);
    mMessagePopup->SetMessage(message);
    mMessagePopup->FitToMessage(message);
    mMessagePopup->SetButton(2, "Cancel", [] { return true; }, true, true);
    mMessagePopup->SetButton(
        1, "Discard",
        [this, action = std::move(inAction), alive = std::weak_ptr<bool>(mAlive)] {
            mMessagePopup->Close();
            // Deferred to the message loop so that the action starts after this button handler has
            // returned; it may open a dialog or load another configuration. It holds its own copy
            // of the action and tests mAlive, as the object may be destroyed in between.
            juce::MessageManager::callAsync([action, alive] {
                if (!alive.expired())
                    action();
            });
            return true;
        },
        true, true);
    mMessagePopup->SetButton(
        0, "Save As",
        [this] {
            mMessagePopup->Close();
            OpenSavePopup();
            return true;
        },
        true, true);
    mMessagePopup->Open();
}

// An empty name selects the default of the current controller, which DeleteCurrentConfig relies
// on. Clearing must come first because it walks the current configuration: after the switch it
// would reset the new assignments and leave the old ones published.
void CorvaneToolbarMidiConfig::LoadMidiConfig(const MidiConfigKey& inKey)
{
    ClearPublishedMidiAssignments();
    if (!inKey.name.empty())
        mManager.SetCurrentMidiConfigName(inKey);
    else
        mManager.SelectControllerDefaultConfig(mManager.GetCurrentFallbackMidiConfigName());
    RefreshConfigName();
    PublishMidiAssignments();
}

bool CorvaneToolbarMidiConfig::DeleteCurrentConfig()
{
    // Done before the deletion, while the assignments to be cleared can still be read from the
    // configuration.
    ClearPublishedMidiAssignments();
    mManager.DeleteMidiConfig({mManager.GetCurrentMidiConfigName(), false});
    mManager.SaveAllMIDIConfigs();
    LoadMidiConfig({"", false});
    return true;
}

// Packs one assignment into 24 bytes: parameter id at 0, controller at 4, channel at 8, minimum at
// 12, maximum at 16 and the relative flag at 20. Bytes 21 to 23 stay zero. Values are copied in
// the machine's own byte order, so a reader must use the same offsets and order. Without a bound
// parameter nothing is written.
void CorvaneToolbarMidiConfig::WriteRecord(int32_t inParamId, int32_t inController, int32_t inChannel, float inMin,
                                           float inMax, bool inRelative)
{
    const int32_t id = mManager.GetMidiAssignmentParamId();
    if (id < 0 || GetParameterController(id) == nullptr)
        return;
    uint8_t record[24] = {};
    std::memcpy(record + 0, &inParamId, 4);
    std::memcpy(record + 4, &inController, 4);
    std::memcpy(record + 8, &inChannel, 4);
    std::memcpy(record + 12, &inMin, 4);
    std::memcpy(record + 16, &inMax, 4);
    record[20] = inRelative ? 1 : 0;
    SetParamData(id, DeclarativeUI::DataBlock{record, sizeof(record)}, true);
}

// Sends one record for each controller and channel pair that drives a parameter; a paramId of -1
// marks an entry without one. An entry for controller 7 with range 0 to 127 goes out as 0 to 1.
// Listeners are notified once, after the last record, and also when there was none.
void CorvaneToolbarMidiConfig::PublishMidiAssignments()
{
    const MidiAssignmentConfig& current = mManager.GetCurrentMidiConfig(false);
    for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
            if (const MidiCCAssignment* entry = current.FindCC(cc, channel); entry != nullptr && entry->paramId != -1)
                WriteRecord(entry->paramId, cc, channel, float(entry->min) * kStep, float(entry->max) * kStep,
                            entry->isRelative == 1);
    mManager.NotifyMidiConfigChanged();
}

// Sends each assigned parameter a record with controller and channel -1 and the full 0 to 1 range,
// then a last one whose parameter id is -1 as well. It changes only what is published: the
// configuration keeps its entries.
void CorvaneToolbarMidiConfig::ClearPublishedMidiAssignments()
{
    const MidiAssignmentConfig& current = mManager.GetCurrentMidiConfig(false);
    for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
            if (const MidiCCAssignment* entry = current.FindCC(cc, channel); entry != nullptr && entry->paramId != -1)
                WriteRecord(entry->paramId, -1, -1, 0.0f, 1.0f, false);
    WriteRecord(-1, -1, -1, 0.0f, 1.0f, false);
}

void CorvaneToolbarMidiConfig::RefreshConfigName()
{
    // A trailing "*" marks unsaved changes. It belongs to the displayed text only and is never
    // part of the name used as a key.
    mNameText = mManager.GetCurrentMidiConfigName() + (mManager.GetCurrentMidiConfig(false).modified ? "*" : "");
    if (mNameLabel == nullptr)
        return;
    mNameLabel->SetText(mNameText);
    mNameLabel->repaint();
}

void CorvaneToolbarMidiConfig::FallbackConfigLoaded()
{
    const std::string name = mManager.GetCurrentFallbackMidiConfigName();
    CLOG_NOTICE("midi", "FallbackConfigLoaded ", name);
    // Compares whole names, so a longer name that merely begins with one of these sends 1, as does
    // every other controller.
    mShowHideFader(name == "Kibo mkII" || name == "Kibo" ? 0 : 1);
}

void CorvaneToolbarMidiConfig::ImportMidiConfig()
{
    mManager.ReloadUserMidiConfigs();
    // Held in a member because a JUCE FileChooser must stay alive while its asynchronous dialog is
    // open; a local one would be destroyed on return.
    mChooser = std::make_unique<juce::FileChooser>("Import MIDI Configuration File ", juce::File(),
                                                   mExtension.empty() ? "*" : "*." + mExtension, true, false);
    mChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this, alive = std::weak_ptr<bool>(mAlive)](const juce::FileChooser& inChooser) {
                              // Cancelling the dialog gives an empty File. The lifetime test comes
                              // first, before any member is used.
                              if (alive.expired() || inChooser.getResult() == juce::File())
                                  return;
                              std::string name;
                              // The manager fills in the name of the imported configuration. An
                              // empty one must not reach LoadMidiConfig, which would take it as a
                              // request for the controller's default.
                              if (mManager.ImportMIDIConfigFromFile(
                                      inChooser.getResult().getFullPathName().toStdString(), name) &&
                                  !name.empty())
                                  LoadMidiConfig({name, false});
                          });
}

void CorvaneToolbarMidiConfig::ExportCurrentConfig()
{
    const juce::File initial = mLastExportFolder.getChildFile(mManager.GetCurrentMidiConfigName() + "." + mExtension);
    mChooser = std::make_unique<juce::FileChooser>("Export MIDI Configuration", initial,
                                                   mExtension.empty() ? "*" : "*." + mExtension, true, false);
    mChooser->launchAsync(
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting,
        [this, alive = std::weak_ptr<bool>(mAlive)](const juce::FileChooser& inChooser) {
            const juce::File chosen = inChooser.getResult();
            if (alive.expired() || chosen == juce::File())
                return;
            // The dialog has already asked about overwriting, so an existing target is removed
            // before the export. If it cannot be removed, nothing is exported and the remembered
            // folder stays unchanged.
            if (chosen.exists() && !chosen.deleteRecursively())
            {
                CLOG("gui", CLog::kError, "Cannot replace ", chosen.getFullPathName().toStdString());
                return;
            }
            // The configuration is exported under the chosen file's name without its extension,
            // which may differ from its current name.
            mManager.ExportCurrentMIDIConfigOnFile(chosen.getFullPathName().toStdString(),
                                                   chosen.getFileNameWithoutExtension().toStdString());
            // The next export dialog of this object opens in this folder; the first one starts in
            // the user's home directory.
            mLastExportFolder = chosen.getParentDirectory();
        });
}

} // namespace Corvane::JuceCorvaneLib
