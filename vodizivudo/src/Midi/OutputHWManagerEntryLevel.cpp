// The entry-level keyboard's screens as the manager composes them (it has no SysEx UI document):
// the screen formats, the paced screen sets, the preset and filter screens, and what its
// browsing states ask of the manager about presets and filters.

#include "vodizivudo/src/Midi/OutputHWManager.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Midi/EntryLevelScreens.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
using namespace EntryLevel;

// Screens are built as byte strings by EncodeScreen and its wrappers, grouped as main screen,
// popup and button bar, and handed to SendScreenSet, which paces them with a timer. The state held
// by mEntryLevelBrowser decides what may be shown and what the button bar says, so it is moved
// with GoTo before a screen set is composed. Preset and filter data come from the preset browser
// and the preset manager. Either may be null, and the methods then fall back to the current sound,
// a neutral value or no action.
constexpr const char* kEntryLevelController = "Tastra Essential mk3";

// The display's two codes of a preset type or category name: the filter screen shows the first,
// the preset screen and the filter title the second. Unknown names have 0 and 0.
std::pair<uint8_t, uint8_t> CategoryCodes(const std::string& inName)
{
    // The name is the search key and is compared exactly, including case, so a preset type spelled
    // differently gets the codes of an unknown name.
    struct Row
    {
        const char* name;
        uint8_t first;
        uint8_t second;
    };
    // "Template" has no second code: on the preset screen it gives the same icon byte as an
    // unknown name, while the filter screen still shows its 51.
    static constexpr Row kRows[] = {
        {"Bass", 3, 4},      {"Brass & Winds", 5, 6}, {"Drums", 11, 12},    {"Electric Piano", 13, 14},
        {"Keys", 24, 25},    {"Lead", 26, 27},        {"Organ", 31, 32},    {"Pad", 33, 34},
        {"Piano", 40, 41},   {"Sequence", 45, 46},    {"Sound Effects", 47, 48}, {"Strings", 49, 50},
        {"Template", 51, 0}, {"Custom", 53, 54},      {"Vocal", 55, 56},
    };
    for (const Row& row : kRows)
        if (inName == row.name)
            return {row.first, row.second};
    return {0, 0};
}
} // namespace

bool OutputHWManager::IsTastraEssentialMk3() const
{
    // The comparison is with the full controller name, so a new name for the keyboard must be
    // entered in the constant or the entry-level screens stay off.
    return mController->GetCurrentMidiControllerName() == kEntryLevelController;
}

// ---- formats -----------------------------------------------------------------------------------

std::string OutputHWManager::EncodeScreen(uint8_t inCode, const std::map<uint8_t, std::string>& inLines,
                                          bool inClosing)
{
    // The message is the screen code, then for each field its key byte, its text and a zero byte.
    // The map sorts by key, so fields go out in ascending order however the caller filled them.
    // Keys that are left out are simply absent from the message.
    std::string message = OneByte(inCode);
    for (const auto& [key, text] : inLines)
    {
        message.push_back(char(key));
        message += text;
        message.push_back('\0');
    }
    // The closing byte follows the last field's terminator and has no key of its own. In this file
    // the parameter screen asks for it, the others do not.
    if (inClosing)
        message.push_back('\1');
    return message;
}

std::string OutputHWManager::EncodePopupLine(uint8_t inIcon, const std::string& inText)
{
    // Field 1 is the icon and field 2 the text. An icon of 0 with empty text still makes a
    // message, which differs from an empty string: SendScreenSet sends the former and skips the
    // latter.
    return EncodeScreen(kPopupScreen, {{1, OneByte(inIcon)}, {2, inText}}, false);
}

std::string OutputHWManager::EncodeButtonBar(const std::array<ScreenButtonLabel, 4>& inLabels)
{
    std::map<uint8_t, std::string> lines;
    for (size_t i = 0; i < inLabels.size(); ++i)
    {
        // Each button owns a block of sixteen keys: style at the base, text at base plus one, icon
        // at base plus two. The third button has i = 2, so its keys are 48, 49 and 50.
        const auto key = uint8_t(16 * (i + 1));
        lines[key] = OneByte(inLabels[i].style);
        lines[uint8_t(key + 1)] = inLabels[i].text;
        lines[uint8_t(key + 2)] = OneByte(inLabels[i].icon);
    }
    return EncodeScreen(kButtonBarScreen, lines, false);
}

std::string OutputHWManager::CentreText(const std::string& inText, size_t inWidth)
{
    // The text is cut to the width first, so the subtraction below cannot wrap around. Lengths are
    // counted in bytes, not in characters.
    const std::string text = inText.substr(0, inWidth);
    const size_t rest = inWidth - text.size();
    // Half of the free width, rounded down, goes in front. "Pad" in a width of 4 leaves 1, so
    // nothing goes in front and one space follows; in a width of 5 it leaves 2, so one space goes
    // in front and none follows.
    std::string centred = rest > 1 ? std::string(rest / 2, ' ') + text : text;
    if (rest % 2 == 1)
        centred.push_back(' ');
    return centred;
}

void OutputHWManager::SendScreenSet(const ScreenSet& inSet)
{
    // The set is stored before the timer is looked at, so a set that arrives during the pause
    // replaces the one waiting. During fast browsing the intermediate screens are dropped and the
    // newest one is kept.
    mScreenSet = inSet;
    if (isTimerRunning(kScreenSet))
    {
        mScreensPending = true;
        return;
    }
    // An empty string means that this screen is left as it is; nothing is sent for it.
    for (const std::string& screen : mScreenSet)
        if (!screen.empty())
            SetHardwareDisplayText(screen, false);
    startTimer(kScreenSet, kRefreshMs);
}

std::string OutputHWManager::UpdatedButtonBar()
{
    // The state refreshes its labels before they are read; otherwise the bar would show the
    // buttons as they were before the latest change. With no current state the labels are encoded
    // as they stand.
    if (TastraE3Browser::State* state = mEntryLevelBrowser.GetCurrentState())
        state->Update();
    return EncodeButtonBar(mEntryLevelBrowser.GetLabels());
}

// ---- presets and filters -------------------------------------------------------------------------

void OutputHWManager::ShowEntryLevelPreset(const JuceCorvaneLib::PresetData& inPreset, bool inResetBrowsing)
{
    const JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager();
    // While another preset than the loaded one is being browsed, the LEDs keep describing the
    // loaded one and are not touched. Otherwise they are written at once, or marked pending if the
    // last write was too recent.
    if (!mBrowsingOtherPreset)
    {
        if (isTimerRunning(kLedRefresh))
            mLedRefreshPending = true;
        else
        {
            RefreshEntryLevelLeds();
            startTimer(kLedRefresh, kLedRefreshMs);
        }
    }
    // This precedes the tests of the current state below and the button bar, both of which depend
    // on the state chosen here.
    if (inResetBrowsing)
        mEntryLevelBrowser.GoTo(TastraE3Browser::kBrowsingPresets);
    const int32_t slot = PartSlotBeingFilled();
    // Outside part filling the popup is sent empty rather than skipped, so that a part text from
    // an earlier screen is replaced.
    const std::string popup = slot != 0 ? EncodePopupLine(kIconPartTarget, mPartTargetText) : EncodePopupLine(0, "");
    std::map<uint8_t, std::string> lines{{1, GetPresetDisplayName(inPreset)}};
    const JuceCorvaneLib::PresetDataId& id = inPreset.mId;
    // A playlist entry: marked as one and not a plain preset of it.
    const bool playlistEntry = id.mPlaylistPreset != 0 && id.mByte1 == 0;
    if (slot == 0 && mEntryLevelBrowser.GetCurrentId() == TastraE3Browser::kControllingPart)
    {
        // mControlledPart holds the state of the part LED, not a part number: UpdatePartLEDState
        // stores 2 for part 1 and 3 for part 2, hence the subtraction.
        lines[2] = "Controlling Part " + std::to_string(mControlledPart - 1);
        lines[3] = OneByte(kControllingPartIcon);
    }
    else if ((browser == nullptr || !browser->IsPlaylistMode()) && !playlistEntry)
    {
        // The more specific name is shown when there is one, but the icon is still looked up by
        // the main type, since the table has no subtypes. A "Bass" preset with a subtype shows the
        // subtype's name and code 4.
        const std::string& type = id.mSubtype.empty() ? id.mType : id.mSubtype;
        lines[2] = type;
        lines[3] = OneByte(CategoryCodes(id.mType).second);
    }
    else
    {
        const JuceCorvaneLib::IPlaylistController* playlists = browser != nullptr ? browser->GetPlaylistController() : nullptr;
        // In playlist mode the song name takes the place of the type, and the icon field is sent
        // empty. Without a playlist controller the song name is empty too.
        lines[2] = playlists != nullptr ? playlists->GetCurrentSongName() : std::string();
        lines[3] = "";
    }
    // The same preset file as the current preset's (by the preset path rule of their identities).
    const JuceCorvaneLib::PresetDataId* current = presets != nullptr ? &presets->GetCurrentPreset().mId : nullptr;
    // Each identity is turned into a path with its own factory flag, so other differences between
    // the two identities do not matter. Without a preset manager the preset counts as another one.
    const bool isCurrent = current != nullptr && JuceCorvaneLib::GetPresetPath(*current, "", current->mIsFactory) ==
                                                     JuceCorvaneLib::GetPresetPath(id, "", id.mIsFactory);
    const std::string main = EncodeScreen(isCurrent ? kCurrentPresetScreen : kOtherPresetScreen, lines, false);
    SendScreenSet({main, popup, UpdatedButtonBar()});
}

void OutputHWManager::ShowEntryLevelFilter(const JuceCorvaneLib::BrowseDisplayTexts& inTexts)
{
    // Texts can arrive after the keyboard has left filter browsing; they are dropped so that they
    // don't overwrite the preset screen.
    if (mEntryLevelBrowser.GetCurrentId() != TastraE3Browser::kBrowsingFilters ||
        (inTexts.itemText.empty() && inTexts.contextText.empty()))
        return;
    // Item and context take different codes from the table: item "Bass" within context "Keys"
    // gives 3 on the main screen and 25 in the popup.
    const std::string main =
        EncodeScreen(kFilterScreen, {{1, inTexts.itemText}, {3, OneByte(CategoryCodes(inTexts.itemText).first)}}, false);
    const std::string popup = EncodePopupLine(CategoryCodes(inTexts.contextText).second, inTexts.contextText);
    SendScreenSet({main, popup, UpdatedButtonBar()});
}

std::string OutputHWManager::EntryLevelParameterScreen() const
{
    // The longest name the screen shows whole.
    constexpr size_t kNameWidth = 14;
    const std::string name =
        mParamName.size() < kNameWidth ? mParamName : mParamName.substr(0, kNameWidth - 1) + "...";
    // The clamp keeps the result within 0 to 127 before it is narrowed to a byte. The fraction is
    // cut off, so 0.5 gives 63.5 and is sent as 63.
    const auto position = uint8_t(std::clamp(mParamValue, 0.0f, 1.0f) * 127.0f);
    return EncodeScreen(mParamStyle ? kKnobParameterScreen : kParameterScreen,
                        {{1, name}, {2, ParamValueShown()}, {3, OneByte(position)}}, true);
}

void OutputHWManager::SetFilterBrowsing(bool inOn)
{
    if (inOn == mFilterBrowsing)
        return;
    // The flag is stored before the model is checked, so it follows the request on other keyboards
    // too, where no entry-level screen is touched.
    mFilterBrowsing = inOn;
    if (!IsTastraEssentialMk3() || mSysexBrowser != nullptr)
        return;
    // Without a browser there are no filters to walk: the keyboard stays on the current sound.
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    if (inOn)
    {
        if (browser == nullptr || browser->IsPlaylistMode())
            return;
        // A walk that is already running is joined where it stands instead of being started again.
        if (!browser->IsBrowsing())
            browser->HardwareBrowseStart();
        // The state has to change first, because ShowEntryLevelFilter ignores texts outside the
        // filter state.
        mEntryLevelBrowser.GoTo(TastraE3Browser::kBrowsingFilters);
        ShowEntryLevelFilter(browser->GetBrowseDisplayTexts());
        return;
    }
    if (browser != nullptr && browser->IsBrowsing())
        browser->HardwareBrowseExit(false);
    // Leaving the filters returns to what the user was doing: filling a part if one is still
    // targeted, otherwise browsing presets.
    mEntryLevelBrowser.GoTo(PartSlotBeingFilled() != 0 ? TastraE3Browser::kAddingOrReplacingPart
                                                   : TastraE3Browser::kBrowsingPresets);
}

// The result tells whether the walk moved up a level. False means it was already at its top or
// that filters are not being browsed.
bool OutputHWManager::BrowseBack()
{
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    if (mSysexBrowser != nullptr && IsTastra3())
    {
        const JuceCorvaneLib::BrowseNode* level = browser != nullptr ? browser->GetCurrentBrowseNode() : nullptr;
        // Here the walk stops one level below the root: a level whose parent is the root counts as
        // the top.
        if (level == nullptr || level->mParent == nullptr || level->mParent == &browser->GetBrowseRoot())
            return false;
        browser->HardwareBrowseBack();
        return true;
    }
    if (!IsTastraEssentialMk3() || mEntryLevelBrowser.GetCurrentId() != TastraE3Browser::kBrowsingFilters)
        return false;
    const JuceCorvaneLib::BrowseNode* level = browser != nullptr ? browser->GetCurrentBrowseNode() : nullptr;
    if (browser != nullptr && browser->IsBrowsing() && level != nullptr && level->mParent != nullptr)
    {
        browser->HardwareBrowseBack();
        return true;
    }
    // At the top the walk ends and the keyboard browses presets (or the part) again.
    SetFilterBrowsing(false);
    // SetFilterBrowsing returns early when its flag is already off or a SysEx browser exists, so
    // the state is set here as well to be sure of leaving the filters.
    mEntryLevelBrowser.GoTo(PartSlotBeingFilled() != 0 ? TastraE3Browser::kAddingOrReplacingPart
                                                   : TastraE3Browser::kBrowsingPresets);
    return false;
}

void OutputHWManager::SelectFirstPreset()
{
    IOutputMidiManager* output = mController->GetOutputMidiManager();
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    // One named port, input or output, is enough to count as a connected device; the browser's
    // selection is moved only then.
    if (browser != nullptr && output != nullptr && !(output->GetInputPortName().empty() && output->GetOutputPortName().empty()))
    {
        browser->SelectFirstPreset();
        if ((output->GetCurrentControllerCapabilities() & kFlagCanSelectFilteringMode) == 0)
            ShowBrowserSelection();
    }
    if (!IsTastraEssentialMk3())
        return;
    // The part counts as being filled here only when the choice was made from the filters; this
    // must be read before GoTo changes the state.
    const bool fillingPart = mEntryLevelBrowser.GetCurrentId() == TastraE3Browser::kBrowsingFilters && PartSlotBeingFilled() != 0;
    const auto state = fillingPart ? TastraE3Browser::kAddingOrReplacingPart : TastraE3Browser::kBrowsingPresets;
    if (mEntryLevelBrowser.GetCurrentId() != state)
        mEntryLevelBrowser.GoTo(state);
}

void OutputHWManager::ShowBrowserSelection()
{
    // Without a browser nothing is selected: the screens show the current sound.
    const JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    if (browser == nullptr)
    {
        ShowCurrentPreset(false);
        return;
    }
    JuceCorvaneLib::PresetData selected;
    // Only the identity is filled in; the other fields of the preset keep their defaults.
    selected.mId = browser->GetCurrentPresetId();
    ShowPreset(selected);
}

void OutputHWManager::ShowFilterStep(int32_t inStep)
{
    if (JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController())
        ShowBrowseTexts(browser->HardwareBrowseTurn(inStep, 0.0f, false));
}

void OutputHWManager::BrowseFilter(int32_t inSteps, float)
{
    // A turn of zero steps is ignored, so it causes no redraw.
    if (inSteps != 0)
        ShowFilterStep(inSteps);
}

void OutputHWManager::BrowseFilter(int32_t inStep, int32_t inMode, float inValue)
{
    // The mode decides what inStep means. Nonzero makes it a relative turn, passed to the overload
    // above; zero makes it the index to highlight in the current level, where a negative value is
    // ignored.
    if (inMode != 0)
    {
        BrowseFilter(inStep, inValue);
        return;
    }
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    JuceCorvaneLib::BrowseNode* level = browser != nullptr ? browser->GetCurrentBrowseNode() : nullptr;
    // A level is found only through a browser, so this test also covers the browser used below.
    if (level == nullptr || inStep < 0)
        return;
    level->mCurrentIndex = inStep;
    browser->RefreshBrowseHighlight();
}

void OutputHWManager::ValidateFilter(bool inPressed)
{
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    // The choice is made when the button is released; the press itself does nothing.
    if (browser == nullptr || inPressed)
        return;
    const JuceCorvaneLib::BrowseDisplayTexts texts = browser->HardwareBrowsePush(true);
    mController->AnnounceForAccessibility(texts.itemText);
    browser->ShowBrowseTextOnDevice(texts);
}

void OutputHWManager::ShowPresetForPartTarget()
{
    CopyPresetModifiedFlag();
    // Browsing is not reset, so the keyboard stays in its state while the part target is shown in
    // the popup.
    ShowEntryLevelPreset(mCurrentPreset, false);
}

bool OutputHWManager::IsPlaylistActive()
{
    const JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    return browser != nullptr && browser->IsPlaylistMode();
}

float OutputHWManager::GetPartSelection()
{
    JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager();
    // The value is a fraction that callers multiply by 3 and truncate to get 0, 1 or 2. Without a
    // preset manager it is 0, which selects no single part.
    return presets != nullptr ? presets->GetReservedParam13() : 0.0f;
}

bool OutputHWManager::IsCurrentPresetTwoPart()
{
    JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager();
    return presets != nullptr && IsCompleteTwoPartPreset(presets->GetCurrentPreset().mId);
}

bool OutputHWManager::IsSelectedPresetFavourite()
{
    const JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    return browser != nullptr && browser->GetCurrentPresetId().mIsFavorite;
}

} // namespace Corvane::VodizivUdo
