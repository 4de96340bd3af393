/*
 * Lists the preset browser's filter values for one category on the controller's screen and turns
 * encoder and button events into filter browsing. mMode says which category is listed. A filter
 * change from the browser goes through SetFilteringModeFromString, which picks the mode, refills
 * the rows if it changed, and then moves the selection. Encoder turns do not touch the selection
 * here but go to the hardware manager. The browser controller is looked up anew at each use,
 * because there may be none.
 */
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3BrowseFiltersScreen.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include <algorithm>
#include <optional>

namespace Corvane::VodizivUdo
{

namespace
{
// The mode a category text of the preset browser selects; none for any other text.
std::optional<int32_t> ModeOfCategory(const std::string& inCategory)
{
    // Two texts share kGenres, so going from one to the other doesn't refill the list. Subtypes
    // have no text here: SetFilteringModeFromString recognises them by the name of their type.
    static const std::pair<const char*, int32_t> kCategories[] = {
        {"Types", Tastra3BrowseFiltersScreen::kTypes},
        {"Instruments", Tastra3BrowseFiltersScreen::kInstruments},
        {"Genres", Tastra3BrowseFiltersScreen::kGenres},
        {"Characteristics", Tastra3BrowseFiltersScreen::kGenres},
        {"Sound Banks", Tastra3BrowseFiltersScreen::kBanks},
    };
    for (const auto& [text, mode] : kCategories)
        if (inCategory == text)
            return mode;
    return std::nullopt;
}

// The default covers kTypes. UpdateScreenContent doesn't ask for kSubtypes, since it shows the
// selected type's name as the title there.
const char* TitleOfMode(int32_t inMode)
{
    switch (inMode)
    {
    case Tastra3BrowseFiltersScreen::kInstruments: return "INSTRUMENTS";
    case Tastra3BrowseFiltersScreen::kGenres: return "GENRES";
    case Tastra3BrowseFiltersScreen::kBanks: return "BANKS";
    default: return "TYPES";
    }
}

// The instrument a filter value names (through its aliases); 0 when none does.
int32_t InstrumentOfName(const std::string& inText)
{
    const std::string name = JuceCorvaneLib::GetInstrumentNameFromAlias(inText);
    // Ids without an entry are passed over. The scan starts at 0, so a result of 0 can mean the
    // first id as well as no match.
    for (JuceCorvaneLib::InstrumentId id = 0; id < JuceCorvaneLib::kInstrumentCount; ++id)
        if (const JuceCorvaneLib::InstrumentInfo* info = JuceCorvaneLib::GetInstrumentInfo(id); info && info->name == name)
            return int32_t(id);
    return 0;
}
} // namespace

Tastra3BrowseFiltersScreen::Tastra3BrowseFiltersScreen(std::string_view inName, OutputHWManager& ioManager)
    : Tastra3ListView(inName, "TYPES", ioManager)
{
    mShownConnection = mShown.connect([this] { UpdateScreenContent(false); });
    if (mBrowser != nullptr)
        mFiltersConnection =
            mBrowser->mFiltersChanged.connect([this](const FilterInfo& inInfo) { SetFilteringModeFromString(inInfo); });
}

// Null only when there is no browser controller; kTypes is served by the default.
JuceCorvaneLib::SmartFilledController* Tastra3BrowseFiltersScreen::ModeController() const
{
    JuceCorvaneLib::PresetBrowserController* browser = mHWManager.FindBrowserController();
    if (browser == nullptr)
        return nullptr;
    JuceCorvaneLib::PresetFilters& filters = browser->GetFilters();
    switch (mMode)
    {
    case kSubtypes: return &filters.mSubtypes;
    case kInstruments: return &filters.mVariations;
    case kGenres: return &filters.mCharacteristics;
    case kBanks: return &filters.mPacks;
    default: return &filters.mTypes;
    }
}

void Tastra3BrowseFiltersScreen::UpdateScreenContent(bool inDisplay)
{
    mList.title = mMode == kSubtypes ? mSelectedType : TitleOfMode(mMode);
    mList.ready = false;
    // The selected text is saved before the rows go, because the same index may name another value
    // in the new list. The empty check keeps the index from reading past the rows.
    const std::string remembered = mList.rows.empty() ? std::string() : mList.rows[mList.selected].text;
    ClearRows();
    mList.sideIcon = mMode == kSubtypes ? Tastra3Format::TypeIcon(mSelectedType) : std::nullopt;
    // Without a browser there are none: the screen says that no presets are found.
    std::vector<std::string> values;
    // ModeController is used unchecked because it returns null only without a browser controller,
    // and one has just been found.
    if (JuceCorvaneLib::PresetBrowserController* browser = mHWManager.FindBrowserController())
        values = mMode == kSubtypes ? browser->GetFilters().mSubtypes.GetSubtypes(mSelectedType) : ModeController()->mItems;
    for (const std::string& value : values)
        if (!value.empty())
            AddFilterRow(value, remembered);
    mHasValues = !mList.rows.empty();
    mList.ready = true;
    if (inDisplay)
        Display(false);
}

void Tastra3BrowseFiltersScreen::AddFilterRow(const std::string& inText, const std::string& inRemembered)
{
    std::optional<uint16_t> icon;
    if (mMode == kTypes)
        icon = Tastra3Format::TypeIcon(inText);
    else if (mMode == kInstruments)
        icon = Tastra3Format::InstrumentIcon(InstrumentOfName(inText));
    mList.AddRow({inText, {}, icon});
    // During a refill mHasValues still describes the previous list, so a selection is restored
    // only if there were rows before. SetSelected searches the rows added so far, hence the call
    // after AddRow.
    if (mHasValues && !inRemembered.empty() && inRemembered == inText)
        SetSelected(inText);
}

void Tastra3BrowseFiltersScreen::DisplayImpl()
{
    // An empty list is replaced by a message, and in that state OnEvent makes the back button act
    // on the browser's state.
    if (mHasValues)
    {
        Tastra3Format::FullRefresh(mList);
        return;
    }
    SendToHardware(Tastra3Format::TwoLineMsg(13, {"No presets found", 0xFF000000, true}, {"CLEAR BROWSING FILTERS"}));
}

bool Tastra3BrowseFiltersScreen::OnEvent(const HardwareEvent& inEvent)
{
    if (mBrowser == nullptr)
        return Tastra3ListView::OnEvent(inEvent);
    switch (inEvent.type)
    {
    case HardwareEvent::kEncoderTurn: mHWManager.BrowseFilter(int32_t(inEvent.step), 1, inEvent.value); return true;
    case HardwareEvent::kEncoderPress:
        mHWManager.OnFilterEncoderPress(inEvent.pressed);
        // The remembered text is what SetFilteringModeFromString later selects again. Subtypes are
        // left out, so that they don't replace the text remembered from the level above.
        if (mMode != kSubtypes && !mList.rows.empty() && !mList.rows[mList.selected].text.empty())
            mHWManager.RememberFilterSelection(mList.rows[mList.selected].text);
        return true;
    case HardwareEvent::kBack:
        if (!inEvent.pressed)
            return false;
        if (!mHasValues)
        {
            mBrowser->SetState(0, true);
            mBrowser->UndoState();
            return true;
        }
        // If BrowseBack returns false, the preset list is filtered and the event is reported as
        // not handled.
        if (mHWManager.BrowseBack())
            return true;
        if (JuceCorvaneLib::PresetBrowserController* browser = mHWManager.FindBrowserController())
            browser->filterPresetList(true, true);
        return false;
    default: return Tastra3ListView::OnEvent(inEvent);
    }
}

void Tastra3BrowseFiltersScreen::SetSelected(const std::string& inText)
{
    if (inText.empty())
        return;
    const auto found = std::find_if(mList.rows.begin(), mList.rows.end(),
                                    [&](const Tastra3ListRow& inRow) { return inRow.text == inText; });
    if (found == mList.rows.end())
    {
        CLOG_ERROR("controllers", "Tastra3BrowseFiltersScreen.cpp:", __LINE__, " [SetSelected] Filter ", inText,
                   " not found in list view");
        return;
    }
    const auto index = size_t(found - mList.rows.begin());
    if (index == mList.selected)
        return;
    const size_t old = mList.selected;
    // Updated before the message and the signal, so that both work on a list that already has the
    // new selection; the old index is passed separately.
    mList.selected = index;
    Tastra3Format::ScrollMsg(mList, old, index);
    mSelectionChanged(old, index);
}

// A known category text decides the mode. Any other text is tried as a type name, but only while
// types are listed: if "Bass" is among them, the screen changes to the subtypes of "Bass". While
// subtypes are listed, an unknown text changes no mode and logs nothing.
void Tastra3BrowseFiltersScreen::SetFilteringModeFromString(const FilterInfo& inInfo)
{
    if (!inInfo.mCategory.empty())
    {
        std::optional<int32_t> mode = ModeOfCategory(inInfo.mCategory);
        if (!mode && mMode == kTypes)
        {
            // Gives the reference below a lasting empty list to bind to when there is no browser,
            // without copying the items otherwise.
            static const std::vector<std::string> kNoTypes;
            const JuceCorvaneLib::PresetBrowserController* browser = mHWManager.FindBrowserController();
            const std::vector<std::string>& types = browser != nullptr ? browser->GetFilters().mTypes.mItems : kNoTypes;
            if (std::find(types.begin(), types.end(), inInfo.mCategory) != types.end())
            {
                CLOG_DEBUG("controllers", "Tastra3BrowseFiltersScreen.cpp:", __LINE__,
                           " [SetFilteringModeFromString] Setting selected type: ", inInfo.mCategory);
                // Set before UpdateScreenContent runs, which takes both the title and the subtypes
                // from it.
                mSelectedType = inInfo.mCategory;
                mode = kSubtypes;
            }
            else
                CLOG_ERROR("controllers", "Tastra3BrowseFiltersScreen.cpp:", __LINE__,
                           " [SetFilteringModeFromString] Cannot set filtering mode to ", inInfo.mCategory,
                           ": unknown type");
        }
        else if (!mode && mMode != kSubtypes)
            CLOG_ERROR("controllers", "Tastra3BrowseFiltersScreen.cpp:", __LINE__,
                       " [SetFilteringModeFromString] Cannot set filtering mode to ", inInfo.mCategory, ": unknown mode");
        if (mode && *mode != mMode)
        {
            const int32_t old = mMode;
            mMode = *mode;
            UpdateScreenContent(true);
            // Going from subtypes up to types requests no restore, so the selection then follows
            // the browser's own value.
            if (mBrowser != nullptr && !(old == kSubtypes && mMode == kTypes))
                mHWManager.SetFilterSelectionRestore(true);
        }
    }
    if (mBrowser != nullptr && mHWManager.IsFilterSelectionRestorePending())
    {
        // Cleared before BrowseFilter, so that a filter change caused by that call doesn't start
        // the restore again.
        mHWManager.SetFilterSelectionRestore(false);
        const std::string remembered = mHWManager.GetRememberedFilterSelection();
        if (!remembered.empty() && remembered != inInfo.mValue)
        {
            SetSelected(remembered);
            if (JuceCorvaneLib::SmartFilledController* filter = ModeController())
                mHWManager.BrowseFilter(filter->IndexOfItem(remembered), 0, 0.0f);
            // Leaves early, because selecting inInfo.mValue below would undo the restored
            // selection.
            return;
        }
    }
    SetSelected(inInfo.mValue);
}

} // namespace Corvane::VodizivUdo
