/*
 * Shows the instrument's presets and parameter moves on the hardware controller's screen and
 * lights, and turns its encoder and button events into preset browsing. Display calls mostly
 * choose between the screen tree if one is built, the entry-level keyboard's screens, and plain
 * text written to a reserved parameter. mCurrentPreset is the preset loaded, mBrowsedPreset the
 * one on screen, and mBrowsingOtherPreset says whether they differ, without which nothing is
 * loaded from the hardware. One-shot timers end temporary screens, space out parameter refreshes
 * and delay loading while browsing.
 */
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Midi/ControllerDescription.h"
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"
#include "vodizivudo/src/Midi/Controllers/SysexUIBuilder.h"
#include "vodizivudo/src/Midi/EntryLevelScreens.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr size_t kTextLineBytes = 16;
// Either kind marks a two-part preset in IsCompleteTwoPartPreset, so presets that carry the old
// number are still recognised.
constexpr int32_t kMultiPresetKind = 60, kMultiPresetKindOld = 1;
// Controllers a performer moves while playing (modulation, expression, pedals, pitch bend): their
// parameters are never put on display.
constexpr std::array<int32_t, 7> kPerformanceControllers = {1, 11, 64, 66, 67, 68, 129};
constexpr const char* kStandaloneHost = "Standalone Corvane";

// Lets the screen tree post delayed work through the controller. It keeps only a reference, so the
// controller has to outlive every holder of the shared scheduler, the root component included.
class ControllerScheduler : public ITimerScheduler
{
public:
    explicit ControllerScheduler(BaseController& ioController) : mController(ioController) {}
    void Post(std::chrono::milliseconds inDelay, std::function<void()> inTask) override
    {
        mController.PostDelayedTask(inDelay, std::move(inTask));
    }

private:
    BaseController& mController;
};

// The reserved tables searched by name, in the order the controller resolves them.
constexpr std::array<ReservedTable, 3> kTables = {ReservedTable::kInternal, ReservedTable::kSlot, ReservedTable::kHost};

// One preset file: a preset loaded from its file and its row of the browser's list differ in the
// fields the list does not read (comment, version, characteristics) and in a like made since.
bool SamePreset(const JuceCorvaneLib::PresetDataId& inA, const JuceCorvaneLib::PresetDataId& inB)
{
    return inA.mName == inB.mName && inA.mBank == inB.mBank && inA.mIsFactory == inB.mIsFactory &&
           inA.mInstrument == inB.mInstrument;
}
} // namespace

// A multi preset counts only when both parts name an instrument. Kind 60 with part instruments 3
// and 0 is refused, because zero stands for an empty part here.
bool IsCompleteTwoPartPreset(const JuceCorvaneLib::PresetDataId& inId)
{
    return inId.mMode == JuceCorvaneLib::eMode_Multi &&
           (inId.mInstrument == kMultiPresetKind || inId.mInstrument == kMultiPresetKindOld) &&
           inId.mInstrumentPart1 != 0 && inId.mInstrumentPart2 != 0;
}

OutputHWManager::OutputHWManager(BaseController& ioController)
    : mController(&ioController), mScheduler(std::make_shared<ControllerScheduler>(ioController))
{
    if (JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager())
        mCurrentPreset = presets->GetCurrentPresetIdentity();
    // Nothing is browsed yet, so both presets start out the same. Without a preset manager both
    // stay default-made until ShowCurrentPreset reads the real one.
    mBrowsedPreset = mCurrentPreset;
    // The entry-level keyboard starts browsing presets.
    mEntryLevelBrowser.GoTo(TastraE3Browser::kBrowsingPresets);
}

OutputHWManager::~OutputHWManager()
{
    stopTimer(kParamDisplayEnd);
    stopTimer(kParamRefresh);
    stopTimer(kParamRefreshAgain);
    stopTimer(kLikedEnd);
    stopTimer(kScreenSet);
    stopTimer(kLedRefresh);
    stopTimer(kLoadBrowsedPreset);
    stopTimer(kParamHold);
    // The browser pointer is cleared before the objects behind it go, and the builder goes before
    // the root component because it was made with a reference to it.
    mSysexBrowser = nullptr;
    mBuilder.reset();
    mRootComponent.reset();
}

// ---- reserved parameters -------------------------------------------------------------------------

std::optional<uint32_t> OutputHWManager::FindReserved(std::string_view inName) const
{
    // The first match wins: a name present in both the internal and the slot table gives the
    // internal parameter. The search is linear over every name, and each id is asked for with 0 as
    // its second argument.
    for (const ReservedTable table : kTables)
        for (uint32_t index = 0; index < GetReservedCount(table); ++index)
            if (GetReservedName(table, index) == inName)
            {
                switch (table)
                {
                case ReservedTable::kInternal: return mController->GetReservedInternalParamId(index, 0);
                case ReservedTable::kSlot: return mController->GetReservedSlotParamId(index, 0);
                case ReservedTable::kHost: return mController->GetReservedHostParamId(index, 0);
                }
            }
    return std::nullopt;
}

// A name that is in none of the tables is passed over silently, so callers need not check that the
// instrument has the parameter.
void OutputHWManager::SetReservedFloat(std::string_view inName, float inValue)
{
    if (const auto id = FindReserved(inName))
        mController->SetParamValue(SourceKind::kFramework, *id, ParamValue(inValue));
}

void OutputHWManager::WriteHardwareDisplay(const std::vector<uint8_t>& inBytes)
{
    const auto id = FindReserved("Hardware Display");
    if (!id)
        return;
    const ParamDescriptor* descriptor = mController->GetSlotParamDescriptor(*id);
    // The size of the parameter's default value is the most it is given: longer messages are cut
    // to it and shorter ones are written at their own length. Without a descriptor the whole
    // message goes out.
    const size_t size = descriptor != nullptr ? size_t(descriptor->mDefaultValue.GetSize()) : inBytes.size();
    ParamValue value;
    value.SetData(inBytes.data(), std::min(inBytes.size(), size));
    mController->ForceParamValue(SourceKind::kFramework, *id, value);
}

void OutputHWManager::SetHardwareDisplayText(const std::string& inMessage, bool inRemember)
{
    // The remembered text is what returns when a parameter display ends. Passing displays hand in
    // false, or they would replace the text they are meant to give way to.
    if (inRemember)
        mDisplayText = inMessage;
    WriteHardwareDisplay(std::vector<uint8_t>(inMessage.begin(), inMessage.end()));
}

// Each line becomes its key byte, its text and a closing NUL, in rising key order because the map
// is sorted. {1, "Bass"} and {2, "Warm"} give 01 Bass 00 02 Warm 00. An empty text still sends its
// key and NUL.
std::string OutputHWManager::EncodeScreenLines(const std::map<uint8_t, std::string>& inLines)
{
    std::string message;
    for (const auto& [key, text] : inLines)
    {
        message.push_back(char(key));
        message += key == 1 || key == 2 ? text.substr(0, kTextLineBytes) : text;
        message.push_back('\0');
    }
    return message;
}

// Note 60 gives 60 % 12 = 0, "C", and 60 / 12 - 2 = 3, so "C3"; note 0 is "C-2". A negative note
// gives an empty text, as its remainder could not index the table.
std::string OutputHWManager::NoteName(int32_t inNote)
{
    static constexpr std::array<const char*, 12> kNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                           "F#", "G",  "G#", "A",  "A#", "B"};
    if (inNote < 0)
        return {};
    return std::string(kNames[size_t(inNote % 12)]) + std::to_string(inNote / 12 - 2);
}

// ---- the screen tree ---------------------------------------------------------------------------

bool OutputHWManager::BuildSysexBrowser(const std::string& inControllerName, bool inForceRebuild)
{
    // A rebuild reads the current tree's document again.
    const std::string name = inForceRebuild && mRootComponent ? mRootComponent->GetName() : inControllerName;
    // The same controller keeps its tree and with it the state of its screens. A forced call goes
    // on to read the document again; if there is no tree to take a name from, it uses the name
    // passed in.
    if (!inForceRebuild && mRootComponent && mRootComponent->GetName() == name)
        return true;
    mSysexBrowser = nullptr;
    const std::string& controllers = mController->GetControllersXMLPath();
    // The documents lie in a "browser" folder beside the controllers file: for /a/controllers.xml
    // and the name X this is /a/browser/X-generated.xml.
    const std::filesystem::path path =
        std::filesystem::path(controllers).parent_path() / "browser" / (name + "-generated.xml");
    // With an error code the file test reports a problem as "not a regular file" instead of
    // throwing, and the controller is then treated as one without screens.
    std::error_code error;
    if (controllers.empty() || !std::filesystem::is_regular_file(path, error))
    {
        // A controller without screens of its own: nothing to build, nothing failed.
        mBuilder.reset();
        mRootComponent.reset();
        return true;
    }
    return BuildSysexBrowserAt(path.string(), name);
}

bool OutputHWManager::BuildSysexBrowserAt(const std::string& inPath, const std::string& inControllerName)
{
    // What refers to the old tree goes before the tree itself: first the browser pointer, then the
    // builder, then the root component. The pointer also has to be null here for the check after
    // the build to mean anything.
    mSysexBrowser = nullptr;
    mBuilder.reset();
    mRootComponent.reset();
    mRootComponent = std::make_unique<SysexComponent>(inControllerName);
    mRootComponent->SetTimerScheduler(mScheduler);
    // The builder is given this manager, and the browser pointer cleared above has to be set again
    // while the document is read. A document that is read without creating a browser counts as a
    // failure.
    mBuilder = std::make_unique<SysexUIBuilder>(*this, mController, *mRootComponent);
    bool built = mBuilder->BuildSysexBrowserFromFile(inPath);
    if (built && mSysexBrowser == nullptr)
    {
        CLOG_ERROR("controllers", "OutputHWManager.cpp:", __LINE__, " [BuildSysexBrowser] : Midi Controller Browser not created");
        built = false;
    }
    if (!built)
    {
        // A tree the document could not finish is not kept half-built.
        mSysexBrowser = nullptr;
        mBuilder.reset();
        mRootComponent.reset();
    }
    return built;
}

// False means that there is no tree or that the tree did not take the event; callers use it to go
// on to their own handling.
bool OutputHWManager::DispatchHardwareEvent(const HardwareEvent& inEvent)
{
    return mSysexBrowser != nullptr && mSysexBrowser->DispatchEvent(inEvent);
}

bool OutputHWManager::IsShiftNavigationHeld(const JuceCorvaneLib::PresetBrowserController& inBrowser) const
{
    const auto held = [this](std::string_view inName) {
        const auto value = ReservedFloat(inName);
        return value && *value != 0.0f;
    };
    // Shift is needed in every case. A pending filter step counts like a held Previous or Next
    // button, so the walk goes on after that button is released. A reserved parameter without a
    // value counts as not held.
    return held("HW Controller Shift") &&
           (held("Previous Preset") || held("Next Preset") || inBrowser.GetFilters().mPendingIndex >= 0);
}

void OutputHWManager::RefreshBrowser(bool inFull)
{
    // Shift held with Previous or Next (or a step pending) walks the filters: the screen keeps
    // showing where that walk is.
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    if (browser != nullptr && IsShiftNavigationHeld(*browser))
    {
        // If either text is empty the screen is left as it is. The return below applies in both
        // cases, so the preset does not overwrite the filter walk.
        const JuceCorvaneLib::BrowseDisplayTexts texts = browser->GetBrowseDisplayTexts();
        if (!texts.itemText.empty() && !texts.contextText.empty())
            ShowBrowseTexts(texts);
        return;
    }
    if (mSysexBrowser != nullptr && inFull)
        mSysexBrowser->Display(true);
    // This reads the loaded preset again and gives up the browsed one, so a refresh also ends
    // browsing.
    ShowCurrentPreset(false);
}

void OutputHWManager::RefreshParts()
{
    if (mSysexBrowser != nullptr)
        mSysexBrowser->OnControlledSlotSet(GetSelectedPart());
}

void OutputHWManager::RefreshScreen()
{
    if (mSysexBrowser != nullptr)
    {
        mSysexBrowser->mPresetModifiedChanged();
        return;
    }
    // Without a screen tree the browsed preset is sent again as a whole, since the other two
    // displays have no separate signal for the modified mark.
    if (IsTastraEssentialMk3())
    {
        ShowEntryLevelPreset(mBrowsedPreset, false);
        return;
    }
    ShowPresetAsText(mBrowsedPreset);
}

void OutputHWManager::SetSaveIndicator(bool inModified)
{
    // Only the flag is kept here. The light itself is written by UpdateSaveLed, which reads this
    // flag.
    mPresetModified = inModified;
}

void OutputHWManager::ShowScreenMessage(const std::string& inText)
{
    SetHardwareDisplayText(inText, true);
}

void OutputHWManager::NotifyPluginStops()
{
    // The controller being left: the MIDI output's current one, which changes only after this.
    const IOutputMidiManager* output = mController->GetOutputMidiManager();
    const std::string name = output != nullptr ? output->GetCurrentDeviceName() : mController->GetMidiControllerName();
    if (name == "Kibo 3")
        SetHardwareDisplayText("_Q", true);
}

bool OutputHWManager::IsTastra3() const
{
    return mController->GetMidiControllerName() == "Tastra mk3";
}

bool OutputHWManager::IsKibo3() const
{
    return mController->GetCurrentMidiControllerName() == "Kibo 3";
}

bool OutputHWManager::IsShowingPlaylist()
{
    return !mController->GetCurrentMidiControllerName().empty() && IsPlaylistActive();
}

void OutputHWManager::ShowPlaylistPreset(const JuceCorvaneLib::BrowseDisplayTexts& inTexts)
{
    if (mSysexBrowser != nullptr)
        RefreshFromPreset(false);
    else if (IsTastraEssentialMk3())
        SendScreenSet({EncodeScreen(EntryLevel::kCurrentPresetScreen, {{1, inTexts.itemText}, {2, inTexts.contextText}, {3, ""}}, false),
                       EncodePopupLine(0, ""), UpdatedButtonBar()});
    else
        SetHardwareDisplayText(EncodeScreenLines({{1, inTexts.contextText}, {2, inTexts.itemText}, {3, inTexts.contextText}}),
                               true);
}

void OutputHWManager::SendSoftConnect(bool inActive)
{
    CLOG_DEBUG("controllers", "OutputHWManager.cpp:", __LINE__, " [SendSoftConnect] active=", inActive ? 1 : 0);
    const auto id = FindReserved("HardwareSendSoftConnect");
    if (!id)
        return;
    mController->SetParamValue(SourceKind::kFramework, *id, ParamValue(inActive ? 1.0f : 0.0f));
    // Only a disconnect goes on from here, and not in the standalone program. The reserved
    // parameter has been written by then in both directions.
    if (inActive || mController->GetHostName() == kStandaloneHost)
        return;
    if (IOutputMidiManager* output = mController->GetOutputMidiManager())
        if (IMidiOutputPort* port = output->GetCurrentOutputPort(); port != nullptr && port->GetLockState() == 0)
            port->SendSoftDisconnect();
}

// ---- hardware events --------------------------------------------------------------------------

void OutputHWManager::BrowsePresetsFromHardware(int32_t inSteps)
{
    // The turn is offered to the screen tree first, then to the entry-level keyboard's state, and
    // only if neither takes it does it move through the preset list. That last step highlights
    // without loading; loading takes a press.
    HardwareEvent event;
    event.type = HardwareEvent::kEncoderTurn;
    event.step = inSteps;
    event.value = float(inSteps);
    if (DispatchHardwareEvent(event))
        return;
    // The entry-level keyboard's state may take the encoder (filters, parts, a prompt).
    if (mSysexBrowser == nullptr && IsTastraEssentialMk3())
        if (TastraE3Browser::State* state = mEntryLevelBrowser.GetCurrentState();
            state != nullptr && state->OnBrowseTurn(inSteps, event.value))
            return;
    BrowsePreset(inSteps, false);
}

void OutputHWManager::ValidatePresetFromHardware(bool inPressed)
{
    HardwareEvent event;
    event.type = HardwareEvent::kEncoderPress;
    event.pressed = inPressed;
    if (DispatchHardwareEvent(event))
        return;
    if (mSysexBrowser == nullptr && IsTastraEssentialMk3())
        if (TastraE3Browser::State* state = mEntryLevelBrowser.GetCurrentState();
            state != nullptr && state->OnBrowsePress(inPressed))
            return;
    // The load happens on release, so a press and its release load once. LoadHighlightedPreset
    // does nothing if the loaded preset is the one on screen.
    if (!inPressed)
        LoadHighlightedPreset();
}

void OutputHWManager::OnContextButton(int32_t inIndex, bool inPressed)
{
    HardwareEvent event;
    event.type = HardwareEvent::kButton;
    event.index = inIndex;
    event.pressed = inPressed;
    // What follows is for the entry-level keyboard alone. With a screen tree the button belongs to
    // the tree, even if the tree did not take the event.
    if (DispatchHardwareEvent(event) || mSysexBrowser != nullptr || !IsTastraEssentialMk3())
        return;
    if (TastraE3Browser::State* state = mEntryLevelBrowser.GetCurrentState())
        state->OnContextButton(inIndex, inPressed);
    // A held button lights brighter unless its label has the LED off.
    if (inIndex >= 0 && inIndex < 4)
    {
        // The label is read after the state has handled the button, so a label changed by that
        // press counts. LED state 1 goes to 2 while the button is held and back to 1 on release; 0
        // stays 0.
        const int32_t led = mEntryLevelBrowser.GetLabels()[size_t(inIndex)].ledState;
        SetHardwareScreenButtonLEDState(inIndex, inPressed && led != 0 ? 2 : led);
    }
}

// Only the screen tree handles Back. Without a tree the event is dropped, as there is no other
// handling for it.
void OutputHWManager::OnBackButton(bool inPressed)
{
    HardwareEvent event;
    event.type = HardwareEvent::kBack;
    event.pressed = inPressed;
    DispatchHardwareEvent(event);
}

void OutputHWManager::OnSoftConnect()
{
    CLOG_DEBUG("controllers", "OutputHWManager.cpp:", __LINE__, " [OnSoftConnect] Received soft connect event");
    // The parameter is set before the refresh event, so the tree redraws with the connection
    // already marked active.
    SendSoftConnect(true);
    HardwareEvent event;
    event.type = HardwareEvent::kRefresh;
    DispatchHardwareEvent(event);
}

// ---- presets -----------------------------------------------------------------------------------

JuceCorvaneLib::PresetBrowserController* OutputHWManager::FindBrowserController() const
{
    return FindBrowser(mController->GetPresetManager());
}

void OutputHWManager::NotifyBrowserOpened()
{
    if (JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController())
        browser->SelectFirstPresetIfNone();
}

// Asks about the preset on screen, while IsLoadedPresetMulti asks about the one that sounds. They
// differ while browsing, and RefreshFromPreset needs both.
bool OutputHWManager::IsMultiPreset() const
{
    return IsCompleteTwoPartPreset(mBrowsedPreset.mId);
}

bool OutputHWManager::IsLoadedPresetMulti() const
{
    return IsCompleteTwoPartPreset(mCurrentPreset.mId);
}

int32_t OutputHWManager::GetSelectedPart() const
{
    return mSelectedPart;
}

void OutputHWManager::ShowCurrentPreset(bool inResetBrowsing)
{
    if (JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager())
    {
        // Everything is read again from the preset manager, so a caller that has just loaded or
        // changed a preset need not update the copies here first.
        mCurrentPreset = presets->GetCurrentPresetIdentity();
        mPresetModified = presets->IsModified();
    }
    // Browsing goes back to the loaded preset before anything is drawn, because the tree's refresh
    // reads these fields and not an argument.
    mBrowsedPreset = mCurrentPreset;
    mBrowsingOtherPreset = false;
    if (mSysexBrowser != nullptr)
        RefreshFromPreset(false);
    else if (IsTastraEssentialMk3())
        ShowEntryLevelPreset(mCurrentPreset, inResetBrowsing);
    else
        ShowPresetAsText(mCurrentPreset);
}

void OutputHWManager::ShowPreset(const JuceCorvaneLib::PresetData& inPreset)
{
    mBrowsedPreset = inPreset;
    // The comparison uses name, bank, factory flag and instrument only. The loaded preset's own
    // row in the browser's list therefore does not count as another preset, even if its like has
    // changed since.
    mBrowsingOtherPreset = !SamePreset(inPreset.mId, mCurrentPreset.mId);
    if (mSysexBrowser != nullptr)
        RefreshFromPreset(false);
    else if (IsTastraEssentialMk3())
        ShowEntryLevelPreset(inPreset, false);
    else
        ShowPresetAsText(inPreset);
}

void OutputHWManager::ShowBrowseTexts(const JuceCorvaneLib::BrowseDisplayTexts& inTexts)
{
    if (mSysexBrowser != nullptr)
        mSysexBrowser->mFiltersChanged(FilterInfo{inTexts.itemText, inTexts.contextText});
    else if (IsTastraEssentialMk3())
        ShowEntryLevelFilter(inTexts);
    else
        ShowFilterAsText(inTexts);
}

void OutputHWManager::NotifyPartAction(int32_t inPart)
{
    // The part is held to 0..2, where 1 and 2 are the two parts of a preset and 0 is what
    // ResetPartSelection goes back to. SelectControlledPart stores it the same way but does not
    // refresh the screen.
    mSelectedPart = std::clamp(inPart, 0, 2);
    RefreshParts();
}

void OutputHWManager::NotifyPartsChanged()
{
    if (mSysexBrowser != nullptr)
        mSysexBrowser->OnPartsChanged();
}

void OutputHWManager::SetLikedMode(bool inLiked)
{
    if (mSysexBrowser != nullptr)
        mSysexBrowser->mLikedModeChanged(inLiked ? 1 : 0);
}

// True means that the like was shown here. False comes back when the current controller's
// capabilities exclude the like message, and then no text is sent and no timer is started.
bool OutputHWManager::ShowLiked(bool inLiked, const std::string& inPresetName)
{
    if (mSysexBrowser != nullptr)
    {
        mSysexBrowser->mLikeChanged(inLiked ? 1 : 0);
        return true;
    }
    if (const IOutputMidiManager* output = mController->GetOutputMidiManager();
        output != nullptr && (output->GetCurrentControllerCapabilities() & kFlagDontDisplayLikeAnimation) != 0)
        return false;
    const std::string text = (inLiked ? "Liked " : "Unliked ") + inPresetName;
    SetHardwareDisplayText(EncodeScreenLines({{1, text}, {2, ""}, {3, text}}), true);
    // A second like while the message is up gives it its full time again. When the timer ends,
    // timerCallback puts the browsed preset back on display.
    stopTimer(kLikedEnd);
    startTimer(kLikedEnd, kLikedMs);
    return true;
}

void OutputHWManager::NotifyFilterListsChanged()
{
    if (mSysexBrowser != nullptr)
        mSysexBrowser->mRefreshFilters();
}

void OutputHWManager::RefreshFromPreset(bool inShowBrowsing)
{
    // Calls that come before the tree is ready are dropped, not queued, so a caller without a
    // ready tree gets no display from here.
    if (mSysexBrowser == nullptr || !mSysexBrowser->IsReady())
        return;
    MidiControllerBrowser& browser = *mSysexBrowser;
    browser.mPresetUpdated();
    browser.mLikeChanged(mBrowsedPreset.mId.mIsFavorite ? 1 : 0);
    browser.mIsCurrentPresetHighlighted(mBrowsingOtherPreset ? 1 : 0);
    browser.mLoadedPresetName(mCurrentPreset.mId.mName);
    // This signal follows the preset on screen, while the slot controls on the next line follow
    // the loaded one: browsing past a two-part preset must not show controls for parts that are
    // not loaded.
    browser.mPresetMultiChanged(IsMultiPreset() ? 1 : 0);
    browser.mShowSlotControls(IsLoadedPresetMulti() ? 1 : 0);
    browser.OnControlledSlotSet(GetSelectedPart());
    browser.OnPartsChanged();
    browser.UpdateAddPartButtonText();
    if (inShowBrowsing)
        browser.ShowPresetBrowsing();
}

// Moves the highlight through the browser's result list and shows where it lands. A step of 0
// finds the row of the browsed preset and redraws only if that preset is not in the list. With
// inLoad the preset is loaded after a delay, not here.
void OutputHWManager::BrowsePreset(int32_t inStep, bool inLoad)
{
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    if (browser == nullptr)
        return;
    const std::vector<JuceCorvaneLib::PresetDataId> presets = browser->GetResultListPresets();
    if (presets.empty())
        return;
    const auto found = std::find_if(presets.begin(), presets.end(),
                                    [&](const JuceCorvaneLib::PresetDataId& inId) { return SamePreset(inId, mBrowsedPreset.mId); });
    // A preset that is not in the list, for instance after a filter change, counts as row 0, so a
    // step of 0 then lands on the first row.
    const int64_t current = found == presets.end() ? 0 : found - presets.begin();
    // The position stops at both ends instead of wrapping: in a list of 5, row 3 with a step of 4
    // gives row 4. The sum is made in 64 bits so that a large step cannot overflow.
    const int64_t next = std::clamp<int64_t>(current + inStep, 0, int64_t(presets.size()) - 1);
    if (inStep != 0 || found == presets.end())
    {
        // The record is emptied first, since the list fills in only the identity; otherwise the
        // comment and other fields of the previous preset would stay with the new name.
        mBrowsedPreset = JuceCorvaneLib::PresetData();
        mBrowsedPreset.mId = presets[size_t(next)];
        mBrowsingOtherPreset = !SamePreset(mBrowsedPreset.mId, mCurrentPreset.mId);
        // LoadHighlightedPreset loads by this row, so it has to be set together with the browsed
        // preset. It counts rows of the list as read in this call.
        mBrowsedIndex = int32_t(next);
        // Told once what is browsed, then each preset's name.
        if (inStep != 0 && !mBrowsedPreset.mId.mName.empty())
            (void)browser->AnnounceBrowsing(mBrowsedPreset.mId.mName, "presets");
        if (mSysexBrowser != nullptr)
            RefreshFromPreset(false);
        else if (IsTastraEssentialMk3())
            ShowEntryLevelPreset(mBrowsedPreset, false);
        else
            SetHardwareDisplayText(
                EncodeScreenLines({{1, GetPresetDisplayName(mBrowsedPreset)}, {2, mBrowsedPreset.mId.mTypeText}}), false);
    }
    else
        mBrowsedIndex = int32_t(current);
    if (inLoad)
    {
        // Each further step starts the delay again, so quick browsing loads only the preset it
        // comes to rest on.
        stopTimer(kLoadBrowsedPreset);
        startTimer(kLoadBrowsedPreset, kLoadDelayMs);
    }
}

void OutputHWManager::OnBrowserEncoderPress(bool inPressed)
{
    if (!inPressed)
        LoadHighlightedPreset();
}

void OutputHWManager::LoadHighlightedPreset()
{
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    // With the loaded preset itself on screen there is nothing to load, so a press does not load
    // it a second time.
    if (!mBrowsingOtherPreset || browser == nullptr)
        return;
    browser->LoadPresetAtIndex(mBrowsedIndex);
    JuceCorvaneLib::PresetBrowserController::Announce("Load " + mBrowsedPreset.mId.mName);
}

void OutputHWManager::ValidateHighlightedPreset()
{
    LoadHighlightedPreset();
}

void OutputHWManager::ShowLoadedPresetAgain()
{
    mBrowsedPreset = mCurrentPreset;
    mBrowsingOtherPreset = false;
    // Only the screen tree is redrawn; without one this call just resets the browsed preset.
    RefreshFromPreset(false);
}

void OutputHWManager::CopyPresetModifiedFlag()
{
    if (JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager())
        mPresetModified = presets->IsModified();
}

void OutputHWManager::LikeHighlightedPreset()
{
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    if (browser == nullptr)
        return;
    // The like is toggled from the browsed preset's own flag. The flags here are turned only once
    // the browser has been told, and a refusal for a preset that is not loaded leaves both the
    // flag and the screen unchanged.
    const bool liked = !mBrowsedPreset.mId.mIsFavorite;
    if (!mBrowsingOtherPreset)
    {
        // The loaded preset: the browser marks it, and shows it again on the hardware.
        browser->SetCurrentPresetFavorite(liked);
        mCurrentPreset.mId.mIsFavorite = liked;
    }
    else
    {
        // A preset that is only highlighted is found by its file path, from which the browser's
        // key is made. An empty path means it could not be found, and the like is dropped.
        const std::string path = browser->GetPresetPath(mBrowsedPreset.mId, true);
        if (path.empty() ||
            !browser->SetFavorite(browser->GetModel().GetPresetKeyByPath(path), liked, false, mBrowsedIndex, true))
            return;
    }
    mBrowsedPreset.mId.mIsFavorite = liked;
    if (mSysexBrowser != nullptr)
        mSysexBrowser->mLikeChanged(liked ? 1 : 0);
}

void OutputHWManager::SetLikedFilter(int inValue)
{
    // The browser tells the screens the liked mode it enters (SetLikedMode).
    if (JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController())
        browser->SetLibraryFilter(inValue >= 1 ? JuceCorvaneLib::Library::Liked : JuceCorvaneLib::Library::All, false);
}

std::vector<std::string> OutputHWManager::GetPlaylistNames() const
{
    const JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    const JuceCorvaneLib::IPlaylistController* playlists = browser != nullptr ? browser->GetPlaylistController() : nullptr;
    return playlists != nullptr ? playlists->GetPlaylistNames() : std::vector<std::string>();
}

void OutputHWManager::SetActivePlaylist()
{
    CLOG("controllers", 3, "TODO: setting active playlist not implemented");
}

void OutputHWManager::OnBrowserPageShown(bool)
{
    // The keyboard settings and the preset editing: the preset browser has nothing to do for them
    // in this program.
}

void OutputHWManager::OpenFilterMode(int inMode)
{
    using Kind = JuceCorvaneLib::BrowseNodeKind;
    struct Opening
    {
        bool clearBanks;
        Kind category;
    };
    // Types, genres (the bank choice goes too), banks, instruments.
    static constexpr Opening kOpenings[] = {
        {false, Kind::Types}, {true, Kind::Characteristics}, {false, Kind::SoundBanks}, {false, Kind::Instruments}};
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    // The mode comes from outside and indexes the table below, so it is checked first. A mode out
    // of range leaves the filters and the remembered mode alone.
    if (browser == nullptr || inMode < 0 || inMode >= int(std::size(kOpenings)))
        return;
    const Opening& opening = kOpenings[inMode];
    // The old filters are cleared before the category opens, so the new list starts unfiltered.
    // Mode 1 passes true and clears the banks as well; the other modes pass false.
    browser->ClearFilters(opening.clearBanks);
    mFilterMode = inMode;
    browser->SetCurrentFilterCategory(opening.category, false);
}

void OutputHWManager::SetInBrowser(bool inInBrowser)
{
    // Only a change acts. A repeated "left the browser" would otherwise bring its screen up again
    // over whatever is shown now.
    if (mInBrowser == inInBrowser)
        return;
    mInBrowser = inInBrowser;
    if (inInBrowser || mSysexBrowser == nullptr)
        return;
    // Leaving the browser picks the screen by the selected part: part 1 or 2 goes to adding or
    // replacing that part, 0 to the plain preset browsing.
    if (GetSelectedPart() != 0)
        mSysexBrowser->ShowAddOrReplacePart();
    else
        mSysexBrowser->ShowPresetBrowsing();
}

void OutputHWManager::SetFilterCategory(int inCategory)
{
    // The category indexes kKinds below and mFilterSelections, so anything outside 0..3 is logged
    // and the previous category stays.
    if (inCategory < 0 || inCategory > 3)
    {
        CLOG_WARNING("controllers", "OutputHWManager - Filter category not implemented : ", inCategory);
        return;
    }
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    if (browser == nullptr)
        return;
    // From here on GetRememberedFilterSelection and RememberFilterSelection work on this
    // category's entry. Without a browser the category is not changed.
    mFilterCategory = uint32_t(inCategory);
    using Kind = JuceCorvaneLib::BrowseNodeKind;
    static constexpr Kind kKinds[] = {Kind::Types, Kind::Characteristics, Kind::SoundBanks, Kind::Instruments};
    browser->SetCurrentFilterCategory(kKinds[inCategory], false);
}

// One selection is remembered for each filter category, so returning to a category finds the value
// last chosen there. A category outside the table gives an empty text.
std::string OutputHWManager::GetRememberedFilterSelection() const
{
    return mFilterCategory < kFilterCategories ? mFilterSelections[mFilterCategory] : std::string();
}

void OutputHWManager::RememberFilterSelection(const std::string& inValue)
{
    if (mFilterCategory < kFilterCategories)
        mFilterSelections[mFilterCategory] = inValue;
}

void OutputHWManager::SelectControlledPart(int inPart)
{
    mSelectedPart = std::clamp(inPart, 0, 2);
}

void OutputHWManager::SelectMappingSlotFromHardware(int inSlot)
{
    mSelectedPart = std::clamp(inSlot, 0, 2);
}

void OutputHWManager::ResetPartSelection()
{
    // The selection has to be set before the refresh, because RefreshParts passes on whatever is
    // selected at that moment.
    SelectMappingSlotFromHardware(0);
    RefreshParts();
}

void OutputHWManager::RemoveSlotOnCurrentPreset(int inPart)
{
    // Only parts 1 and 2 can be removed; 0 is a valid selection elsewhere but names no slot to
    // empty.
    if (inPart != 1 && inPart != 2)
    {
        CLOG_ERROR("controllers", "OutputHWManager.cpp:", __LINE__, " [RemoveSlotOnCurrentPreset] ",
                   "OutputHWManager - Trying to remove a slot that does not exists : ", inPart);
        return;
    }
    if (JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController())
        browser->LoadPresetIntoPart(JuceCorvaneLib::PresetDataId(), inPart);
}

void OutputHWManager::LoadPresetFile(const std::string& inPath)
{
    if (JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController())
        browser->LoadPresetFromPath(0, 0, inPath, 0);
}

std::string OutputHWManager::SaveTemporaryPreset()
{
    std::string path;
    // A missing preset manager and a failed write end the same way, with a warning and an empty
    // path. Callers have to test the path before loading from it.
    if (JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager(); presets == nullptr ||
                                                                                 !presets->WriteCurrentPresetToTemp(path))
    {
        CLOG_WARNING("controllers", "OutputHWManager.cpp:", __LINE__, " [SaveTemporaryPreset] The current sound could not be saved");
        return {};
    }
    return path;
}

void OutputHWManager::OnSplitShortcut(bool inPressed)
{
    SetReservedFloat("SplitOnOff", inPressed ? 1.0f : 0.0f);
}

void OutputHWManager::OnPartShortcut(int inPart, bool inPressed)
{
    // The parameter is written first because UpdatePartShortcutLEDs reads it back: on a press the
    // lights are set, on a release that call finds 0 and returns.
    SetReservedFloat("ControlPartShortcuts", inPressed ? 1.0f : 0.0f);
    // The buttons count from 0 and the selection from 1, so button 0 selects part 1. mShortcutPart
    // keeps the button's own count, and a release leaves the selection as it is.
    if (inPressed && (inPart == 0 || inPart == 1))
        mSelectedPart = inPart + 1;
    if (inPart == 0 || inPart == 1)
        mShortcutPart = inPart;
    RefreshParts();
    UpdatePartShortcutLEDs();
}

void OutputHWManager::UpdateUndoRedoLed(bool inUndo, bool inPressed)
{
    UndoSystem& undo = mController->GetUndoSystem();
    const bool available = inUndo ? undo.CanUndo() : undo.CanRedo();
    const auto id = FindReserved(inUndo ? "HardwareUndoLEDControl" : "HardwareRedoLEDControl");
    const BaseParameter* param = id ? mController->FindParameter(*id) : nullptr;
    if (param == nullptr)
        return;
    // 0 is nothing to undo or redo, 1 is available and 2 is available with the button held. A
    // press with nothing available stays at 0.
    const int32_t state = !available ? 0 : inPressed ? 2 : 1;
    int32_t& last = inUndo ? mUndoLedState : mRedoLedState;
    // Only a change is written. The last state is kept after the parameter has been found, so a
    // call made while it is missing does not suppress the first real write.
    if (state == last)
        return;
    last = state;
    const size_t items = param->GetItemCount();
    // The state is scaled to the parameter's 0..1 range: with three items, state 1 gives 1 / 2 =
    // 0.5 and state 2 gives 1. With one item or none the value is 0, which also avoids dividing by
    // zero.
    mController->SetParamValue(SourceKind::kFramework, *id,
                               ParamValue(items > 1 ? float(state) / float(items - 1) : 0.0f));
}

void OutputHWManager::UpdateSaveLed(bool inPressed)
{
    // Only the keyboard with a save button has its light.
    if (!IsTastra3())
        return;
    const auto id = FindReserved("HardwareSaveLEDControl");
    if (!id)
        return;
    float level = 0.0f;
    // The light needs a preset that can be saved, the preset manager's modified state or save
    // option, and the flag kept by SetSaveIndicator or CopyPresetModifiedFlag. It is then 1 while
    // the button is held and 0.5 otherwise; in every other case it is written as 0.
    if (JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager(); presets && presets->CanSavePreset())
        if ((presets->IsModified() || presets->IsSaveOptionOn()) && mPresetModified)
            level = inPressed ? 1.0f : 0.5f;
    mController->SetParamValue(SourceKind::kFramework, *id, ParamValue(level));
}

void OutputHWManager::RefreshUndoRedoLeds()
{
    UpdateUndoRedoLed(false, false);
    UpdateUndoRedoLed(true, false);
}

void OutputHWManager::ShowPartOctaveOrTranspose(int32_t inPart, const std::string& inValueText, bool inTranspose,
                                                int32_t inSteps)
{
    // A screen tree shows the shift itself, so the event carries both the text and the steps, and
    // no plain text is sent afterwards whether or not the tree took the event.
    if (mSysexBrowser != nullptr)
    {
        HardwareEvent event;
        event.type = HardwareEvent::kPartShift;
        event.part = inPart;
        event.text = inValueText;
        event.transposition = inTranspose;
        event.amount = inSteps;
        DispatchHardwareEvent(event);
        UpdatePartShortcutLEDs();
        return;
    }
    if (IsTastraEssentialMk3())
    {
        // While a part is edited its state shows the octave; elsewhere the octave screen shows it.
        const TastraE3Browser::StateId state = mEntryLevelBrowser.GetCurrentId();
        if (state != TastraE3Browser::kEditingPart1 && state != TastraE3Browser::kEditingPart2 && !inTranspose)
            ShowPartOctave(inPart);
        // Beyond this point the entry-level keyboard has only one case left: a transposition while
        // no part is being edited, which has no screen of its own and uses the plain text below.
        if (state == TastraE3Browser::kEditingPart1 || state == TastraE3Browser::kEditingPart2 || !inTranspose)
            return;
    }
    // For part 1 and a value of "+1" this reads "Part 1 Oct:" or "Part 1 Transp:" with "+1" on the
    // next line.
    SetHardwareDisplayText("Part " + std::to_string(inPart) + (inTranspose ? " Transp" : " Oct") + ":\n" + inValueText,
                           true);
}

void OutputHWManager::UpdatePartShortcutLEDs()
{
    if (!IsTastra3())
        return;
    const auto shortcuts = FindReserved("ControlPartShortcuts");
    const BaseParameter* param = shortcuts ? mController->FindParameter(*shortcuts) : nullptr;
    // The lights are coloured only while the shortcut is held, that is while its parameter is
    // above one half. A missing parameter or one that is not a float counts as not held.
    if (param == nullptr || !param->GetValue().IsFloat() || param->GetValue().GetFloat() <= 0.5f)
        return;
    const std::string_view octave = mShortcutPart == 0 ? "Slot1_TransposeOctave" : "Slot2_TransposeOctave";
    const std::string_view transpose = mShortcutPart == 0 ? "Slot1_Transpose" : "Slot2_Transpose";
    SetShortcutLEDColour(octave, "HWOctaveMinusLEDColor");
    SetShortcutLEDColour(octave, "HWOctavePlusLEDColor");
    SetShortcutLEDColour(transpose, "HWTransposeMinusLEDColor");
    SetShortcutLEDColour(transpose, "HWTransposePlusLEDColor");
}

void OutputHWManager::SetShortcutLEDColour(std::string_view inSource, std::string_view inLed)
{
    const auto led = FindReserved(inLed);
    const BaseParameter* ledParam = led ? mController->FindParameter(*led) : nullptr;
    if (ledParam == nullptr)
        return;
    // The LED's name decides the direction: the two Plus names light for settings above zero, any
    // other name for settings below it.
    const bool plus = inLed == "HWOctavePlusLEDColor" || inLed == "HWTransposePlusLEDColor";
    // Lit (items 2 and 3) while the setting lies on the button's side of its "0" item; the part's
    // colour picks the item of each pair.
    int32_t lit = 0;
    const auto source = FindReserved(inSource);
    if (const BaseParameter* param = source ? mController->FindParameter(*source) : nullptr)
        if (const std::vector<std::string>* names = param->GetItemNames(); names != nullptr && !names->empty())
        {
            const float value = param->GetValue().IsFloat() ? param->GetValue().GetFloat() : 0.0f;
            const auto current = StepIndexOf(names->size(), value);
            const auto zero = std::find(names->begin(), names->end(), "0");
            if (zero != names->end())
            {
                // The zero point is the item named "0", not the middle of the list. With items -2,
                // -1, 0, 1, 2 it is index 2: a setting at index 3 lights plus, one at index 1
                // lights minus, and index 2 lights neither. Without a "0" item nothing is lit.
                const auto zeroIndex = uint32_t(zero - names->begin());
                lit = (plus && current > zeroIndex) || (!plus && current < zeroIndex) ? 2 : 0;
            }
        }
    const size_t items = ledParam->GetItemCount();
    if (items == 0)
        return;
    mController->SetParamValue(SourceKind::kFramework, *led, ParamValue(float(lit + mShortcutPart) / float(items)));
}

// ---- parameter display -------------------------------------------------------------------------

namespace
{
// A NUL ends a line in the text sent to the hardware, so one inside a parameter's name would cut
// the name short and shift what follows.
std::string WithoutNuls(std::string inText)
{
    inText.erase(std::remove(inText.begin(), inText.end(), '\0'), inText.end());
    return inText;
}
} // namespace

// Takes one move of a hardware control and keeps what the display needs: name, value text, style
// and whether the value was applied. The first move is sent at once; while a refresh timer runs,
// later moves only update the fields and timerCallback sends them. Unknown parameters change
// nothing.
void OutputHWManager::OnMidiControllerValue(uint32_t inParamId, int32_t inController, bool inKnob, bool inApplied,
                                            float inValue)
{
    const ParamDescriptor* descriptor = mController->GetSlotParamDescriptor(inParamId);
    const BaseParameter* param = mController->GetParameterInBank(inParamId, 0);
    if (param == nullptr || descriptor == nullptr)
        return;
    // Another parameter waits until the one on display has been there 200 ms.
    if (isTimerRunning(kParamHold))
    {
        // Dropped moves are not kept for later. The hold is not extended by moves of the same
        // parameter, so another one can take the display as soon as the hold ends, even while the
        // first still moves.
        if (inParamId != mParamId)
            return;
    }
    else
        startTimer(kParamHold, kParamHoldMs);
    mParamController = inController;
    mParamStyle = inKnob;
    // This has to be set before ParamValueText is called below, which takes the slot from mParamId
    // and not from an argument.
    mParamId = inParamId;
    mParamValue = inValue;
    mParamUnassignedMacro = IsUnassignedMacro(inParamId, *descriptor);
    if (std::string name = mParamUnassignedMacro ? std::string("Unassigned") : WithoutNuls(param->GetName());
        name != mParamName)
    {
        // The flag stays up until AnnounceParameter has spoken the new name, however many moves
        // come in between. Two unassigned macros share one name and so do not raise it.
        mParamName = std::move(name);
        mParamNameChanged = true;
    }
    // A value without a text keeps the last one.
    mTooltipTextParam = -1;
    if (mParamUnassignedMacro)
        mParamValueText = std::to_string(int32_t(127.0f * inValue));
    else if (std::string text = ParamValueText(*descriptor, inValue); !text.empty())
        mParamValueText = std::move(text);
    mParamApplied = inApplied;
    // The wheels, the expression and the pedals move parameters while playing: their values are
    // followed, without a screen of their own.
    mParamSilent = std::find(kPerformanceControllers.begin(), kPerformanceControllers.end(), inController) !=
                   kPerformanceControllers.end();
    if (!isTimerRunning(kParamRefresh) && !isTimerRunning(kParamRefreshAgain))
    {
        // A silent parameter still starts the timer below, but it is not drawn here, and the
        // refresh stops early for it.
        if (!mParamSilent)
            SendParameterDisplay();
        startTimer(kParamRefresh, kRefreshMs);
    }
    // The tooltip's text comes back from the instrument a little later.
    if (mTooltipTextParam != -1)
        startTimer(kTooltipText, kTooltipMs);
    // Started at each move, so the display ends a fixed time after the last one.
    startTimer(kParamDisplayEnd, kParamDisplayMs);
}

std::string OutputHWManager::ParamValueText(const ParamDescriptor& inDescriptor, float inValue)
{
    // The slot is the id's millions: 2000017 / 1000000 gives slot 2, and the tooltip parameters
    // are looked up in that slot.
    const uint32_t slot = mParamId / 1'000'000u;
    const auto update = mController->GetParamIdFromName("TOOLTIP_UPDATE", slot);
    const bool hasItems = inDescriptor.mItemList != nullptr && !inDescriptor.mItemList->mTexts.empty();
    // Parameters with item texts, without a tooltip number, or in a slot without the update
    // parameter get their text straight from the descriptor. The others have to ask the
    // instrument.
    if (hasItems || !update || inDescriptor.mTooltipValue == -1)
        return DescriptorValueText(inDescriptor, inValue);
    // Writing the tooltip's number is the request. The answer arrives later in the text parameter,
    // so the empty return tells the caller to keep the old text, and the two ids kept below let
    // the timer ask and read again.
    mController->SetParamValue(SourceKind::kFramework, *update, ParamValue(float(inDescriptor.mTooltipValue)));
    mTooltipUpdateValue = inDescriptor.mTooltipValue;
    if (const auto text = mController->GetParamIdFromName("TOOLTIP_TEXT", slot))
    {
        mTooltipTextParam = int32_t(*text);
        mTooltipUpdateParam = int32_t(*update);
    }
    return {};
}

std::string OutputHWManager::TooltipText() const
{
    const BaseParameter* param = mController->GetParameterInBank(uint32_t(mTooltipTextParam), 0);
    if (param == nullptr || param->GetValue().IsFloat())
        return {};
    const ParamValue& value = param->GetValue();
    const char* bytes = reinterpret_cast<const char*>(value.GetData());
    // The length is bounded by the value's size, since the text may fill it without a closing NUL.
    // A parameter that holds a float, or no data, gives an empty text.
    return bytes != nullptr ? std::string(bytes, strnlen(bytes, size_t(value.GetSize()))) : std::string();
}

// True for a parameter that can be mapped but has no target in any mapping slot. Without a mapping
// manager or a mapping parameter the answer is false, so such a parameter shows its own name.
bool OutputHWManager::IsUnassignedMacro(uint32_t inParamId, const ParamDescriptor& inDescriptor) const
{
    const IParamMappingManager* mappings = mController->GetParamMappingMgr();
    if (mappings == nullptr || inDescriptor.mMappingParam.empty())
        return false;
    // At least slot 0 is asked even if the descriptor gives a count of 0. One mapped slot is
    // enough to make the macro assigned.
    for (size_t slot = 0; slot < std::max<uint64_t>(inDescriptor.mNbMapping, 1); ++slot)
        if (mappings->GetMappedParamIdAt(inParamId, slot))
            return false;
    return !mappings->GetMappedParamId(inParamId);
}

void OutputHWManager::AnnounceParameter()
{
    if (mController->GetPresetManager() == nullptr)
        return;
    // A new parameter, or one left alone a while, is told by name; its moves by their value, at
    // most each 300 ms.
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = now - std::exchange(mLastAnnounce, now);
    if (mParamNameChanged || elapsed > std::chrono::milliseconds(2000))
    {
        JuceCorvaneLib::PresetBrowserController::Announce(mParamName + " " + mParamValueText);
        // Cleared only once the name has been spoken, so the next calls go on with the value
        // alone.
        mParamNameChanged = false;
    }
    else if (elapsed > std::chrono::milliseconds(300) && !mParamValueText.empty())
        JuceCorvaneLib::PresetBrowserController::Announce(mParamValueText);
}

std::string OutputHWManager::ParamValueShown() const
{
    // A value the assignment has not taken yet (the knob has not caught it) is marked.
    return mParamApplied ? mParamValueText : mParamValueText + "*";
}

void OutputHWManager::SendParameterDisplay()
{
    // This lets the refresh timers go on. It is cleared when the display ends, after which a late
    // refresh draws nothing over the screen that came back.
    mParamShown = true;
    // The value is clamped before the conversion, so one outside 0..1 cannot wrap in the byte: 1.2
    // gives 127, and 0.5 gives 63.
    const auto position = uint8_t(std::clamp(mParamValue, 0.0f, 1.0f) * 127.0f);
    if (mSysexBrowser != nullptr)
    {
        // The event's texts are views: the value shown lives here until the event is handled.
        const std::string shown = ParamValueShown();
        HardwareEvent event;
        event.type = HardwareEvent::kParameter;
        event.styleFlag = mParamStyle;
        event.paramName = mParamName;
        event.valueText = shown;
        event.value127 = position;
        DispatchHardwareEvent(event);
        return;
    }
    // Without a tree nothing is sent until there is a text. A tooltip still being fetched leaves
    // the earlier screen in place until a refresh finds one.
    if (mParamValueText.empty())
        return;
    if (IsTastraEssentialMk3())
    {
        // Sent without being remembered, as is the plain text below, so the lasting message is
        // still there to restore when the display ends.
        SetHardwareDisplayText(EntryLevelParameterScreen(), false);
        return;
    }
    // The controller's number and the position follow the texts.
    const std::string position4 = "c" + std::string(1, char(uint8_t(std::clamp(mParamController, 0, 255)))) +
                                  std::string(1, char(position)) + ";";
    SetHardwareDisplayText(EncodeScreenLines({{1, mParamName}, {2, ParamValueShown()}, {3, ""}, {4, position4}}), false);
}

void OutputHWManager::timerCallback(int inTimerId)
{
    // The timers are used as one-shots: each is stopped first, and a case that wants another round
    // starts one itself.
    stopTimer(inTimerId);
    switch (inTimerId)
    {
    case kParamDisplayEnd:
        mParamShown = false;
        if (mSysexBrowser != nullptr)
            mSysexBrowser->Display(true);
        else if (IsTastraEssentialMk3())
        {
            // The entry-level keyboard gets its last set of screens again, empty ones left out.
            // They go through the same display parameter but do not replace the remembered text.
            for (const std::string& screen : mScreenSet)
                if (!screen.empty())
                    SetHardwareDisplayText(screen, false);
        }
        else
            SetHardwareDisplayText(mDisplayText, true);
        // The editor's status line was filled by the refresh below, so it is emptied together with
        // the hardware's display.
        mController->SetHardwareStatusText(std::string());
        break;
    case kParamRefresh:
    case kParamRefreshAgain:
    case kTooltipText:
        // Leaving here starts no further timer, which ends the chain of refreshes once the display
        // has gone or for a control used while playing.
        if (!mParamShown || mParamSilent)
            break;
        if (mTooltipTextParam != -1)
        {
            // Asked again: the instrument answers in the text parameter.
            mController->SetParamValue(SourceKind::kFramework, uint32_t(mTooltipUpdateParam),
                                       ParamValue(float(mTooltipUpdateValue)));
            mParamValueText = TooltipText();
        }
        // The value the parameter has come to meanwhile.
        else if (const auto value = mController->TryGetParamFloat(mParamId))
        {
            if (mParamUnassignedMacro)
                mParamValueText = std::to_string(int32_t(127.0f * *value));
            else if (const ParamDescriptor* descriptor = mController->GetSlotParamDescriptor(mParamId))
                if (std::string text = DescriptorValueText(*descriptor, *value); !text.empty())
                    mParamValueText = std::move(text);
        }
        // The text is renewed above before this call, so the hardware, the editor's status line
        // and the announcement all show the same value.
        SendParameterDisplay();
        // The editor shows what the display shows.
        mController->SetHardwareStatusText(mParamName + " " + mParamValueText);
        AnnounceParameter();
        // The first refresh is followed by one more, which catches a value that settled after the
        // last move. Later rounds go on only while the tooltip timer still runs; otherwise the
        // chain ends until the next move.
        if (inTimerId == kParamRefresh || isTimerRunning(kTooltipText))
            startTimer(kParamRefreshAgain, kRefreshMs);
        break;
    case kLikedEnd:
        // The preset on display before the like comes back.
        CopyPresetModifiedFlag();
        if (mSysexBrowser != nullptr)
            RefreshFromPreset(false);
        else if (IsTastraEssentialMk3())
            ShowEntryLevelPreset(mBrowsedPreset, true);
        else
            ShowPresetAsText(mBrowsedPreset);
        break;
    case kScreenSet:
        // The flag is cleared before the send, so a set that is put off again during the send
        // raises it anew and is not lost.
        if (std::exchange(mScreensPending, false))
            SendScreenSet(mScreenSet);
        break;
    case kLedRefresh:
        // The pending mark is cleared even if the keyboard has been changed meanwhile, so a
        // refresh meant for the entry-level lights does not wait for a later controller.
        if (std::exchange(mLedRefreshPending, false) && IsTastraEssentialMk3())
            RefreshEntryLevelLeds();
        break;
    // The delay set by BrowsePreset has run out. If the highlight has gone back to the loaded
    // preset by then, nothing is loaded.
    case kLoadBrowsedPreset: LoadHighlightedPreset(); break;
    default: break;
    }
}

// Registers how the output manager is made; each controller that asks gets a manager of its own,
// bound to it by reference. Calling this again only stores the same maker.
void InstallOutputHWManager()
{
    GetControllerServiceFactories().mOutputHWManager = [](BaseController& ioController) {
        return std::make_unique<OutputHWManager>(ioController);
    };
}

// Keeps the last value of a parameter by slot, by internal or ordinary kind, and by its number
// within the slot. With the internal bit removed, an id of 2 x kParamIdSlotFactor + 5 goes to slot
// 2, entry 5.
void OutputHWManager::KeepSourceValue(uint32_t inParamId, float inValue)
{
    const uint32_t plain = inParamId & ~kInternalParamBit;
    const uint32_t slot = plain / kParamIdSlotFactor;
    // An id beyond the slots held here is ignored, and GetSourceValue answers such an id with no
    // value.
    if (slot >= mSourceValues.size())
        return;
    std::vector<float>& table = mSourceValues[slot][(inParamId & kInternalParamBit) != 0 ? 1 : 0];
    const size_t index = plain % kParamIdSlotFactor;
    // The table grows only as far as the highest number kept, and the gap is filled with 0.
    if (index >= table.size())
        table.resize(index + 1, 0.0f);
    table[index] = inValue;
}

std::optional<float> OutputHWManager::GetSourceValue(uint32_t inParamId) const
{
    const uint32_t plain = inParamId & ~kInternalParamBit;
    const uint32_t slot = plain / kParamIdSlotFactor;
    if (slot >= mSourceValues.size())
        return std::nullopt;
    const std::vector<float>& table = mSourceValues[slot][(inParamId & kInternalParamBit) != 0 ? 1 : 0];
    const size_t index = plain % kParamIdSlotFactor;
    // Beyond the table there is no value. Below its end an entry that was never kept reads as 0,
    // because growing the table filled it.
    if (index >= table.size())
        return std::nullopt;
    return table[index];
}

} // namespace Corvane::VodizivUdo
