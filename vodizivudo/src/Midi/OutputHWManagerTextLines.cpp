// The screens of the controllers with a plain text display (neither a screen tree nor the
// entry-level keyboard): keyed text lines for a preset and for the filter being browsed, and the
// preset names both kinds of screens show while a part is being filled.

#include "vodizivudo/src/Midi/OutputHWManager.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/BaseController.h"

namespace Corvane::VodizivUdo
{

namespace
{
// This limit is applied only to the filter lines in ShowFilterAsText. It counts bytes, not
// characters, and the brackets and the "*" mark are taken out of it.
constexpr size_t kLineBytes = 16;
constexpr const char* kNoPresetName = "Browse to load";
constexpr const char* kFilterIconController = "Kibo 3";

// For these ids ScreenInstrumentName looks for the instrument inside the container instead of
// naming the container itself.
bool IsMultiContainer(int32_t inInstrument)
{
    return inInstrument == 1 || inInstrument == 50 || inInstrument == 60;
}

// Zero, negative ids and ids from kInstrumentCount upwards give an empty string, which
// ShowPresetAsText turns into "Preset" or "Replace".
std::string InstrumentDisplayName(int32_t inInstrument)
{
    return inInstrument > 0 && inInstrument < int32_t(JuceCorvaneLib::kInstrumentCount)
               ? JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::InstrumentId(inInstrument), true)
               : std::string();
}

// A playlist entry: marked as one and not a plain preset of it.
bool IsPlaylistEntry(const JuceCorvaneLib::PresetDataId& inId)
{
    return inId.mPlaylistPreset != 0 && inId.mByte1 == 0;
}
} // namespace

// The name depends on two states. With no part being filled it is the preset's own name. While a
// part is filled, it is the browsed preset's name, or, when no other preset is browsed, the name
// of the child now in that part.
std::string OutputHWManager::GetPresetDisplayName(const JuceCorvaneLib::PresetData& inPreset) const
{
    const int32_t slot = PartSlotBeingFilled();
    std::string name;
    // Slots count from 1 and children from 0, so slot 2 reads mChildren[1]. A slot beyond the
    // children leaves the name empty and falls through to the fallback below. The pointer declared
    // in the middle condition is still in scope in the last branch.
    if (slot == 0)
        name = inPreset.mId.mName;
    else if (JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager(); mBrowsingOtherPreset)
    {
        // While a part is filled, the part's present preset is not offered as another one.
        if (presets == nullptr || inPreset.mId.mName != presets->GetCurrentPreset().mId.mName)
            name = inPreset.mId.mName;
    }
    else if (presets != nullptr && size_t(slot) <= presets->GetCurrentPreset().mChildren.size())
        name = presets->GetCurrentPreset().mChildren[size_t(slot) - 1].mName;
    if (name.empty())
        return slot != 0 && IsTastra3() ? inPreset.mId.mName : kNoPresetName;
    return name;
}

// Returns the song name first and the entry name second. Both are empty without a browser
// controller or a playlist controller.
std::pair<std::string, std::string> OutputHWManager::GetPlaylistLines(bool inShowsOther, bool inUseSelected) const
{
    const JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    const JuceCorvaneLib::IPlaylistController* playlists = browser != nullptr ? browser->GetPlaylistController() : nullptr;
    if (playlists == nullptr)
        return {};
    const std::vector<JuceCorvaneLib::PlaylistEntry>& entries = playlists->GetEntries();
    // The entry browsed to (the cursor) or the one loaded.
    const int32_t index = inShowsOther || inUseSelected ? playlists->GetCursorIndex() : playlists->GetLoadedIndex();
    std::string entry;
    // The index is checked against both ends before use. A song header or an index outside the
    // list leaves only the entry text empty; the song name is still returned.
    if (index >= 0 && size_t(index) < entries.size() && !entries[size_t(index)].isSongHeader)
        entry = playlists->GetPresetDisplayName(entries[size_t(index)], true);
    return {playlists->GetCurrentSongName(), entry};
}

// For a part slot this names the child in that part. For slot 0 it names the preset's instrument,
// looking inside containers unless IsCompleteTwoPartPreset holds, in which case the container
// keeps its own name.
std::string OutputHWManager::ScreenInstrumentName(const JuceCorvaneLib::PresetData& inPreset, int32_t inSlot) const
{
    const JuceCorvaneLib::PresetDataId& id = inPreset.mId;
    if (inSlot != 0)
        return size_t(inSlot) <= inPreset.mChildren.size()
                   ? InstrumentDisplayName(inPreset.mChildren[size_t(inSlot) - 1].mInstrument)
                   : std::string();
    int32_t instrument = id.mInstrument;
    if (IsMultiContainer(instrument) && !IsCompleteTwoPartPreset(id))
    {
        // A container shows the instrument it holds.
        instrument = id.mInstrumentPart1 != 0 ? id.mInstrumentPart1 : id.mInstrumentPart2;
        // The children are tried only when neither part id is set. With part ids 0 and 0 and
        // children 0 and 9, instrument 9 is named; if all are 0, the result is empty.
        if (instrument == 0 && inPreset.mChildren.size() >= 2)
            instrument = inPreset.mChildren[0].mInstrument != 0 ? inPreset.mChildren[0].mInstrument
                                                                : inPreset.mChildren[1].mInstrument;
    }
    return InstrumentDisplayName(instrument);
}

void OutputHWManager::ShowPresetAsText(const JuceCorvaneLib::PresetData& inPreset)
{
    const JuceCorvaneLib::PresetDataId& id = inPreset.mId;
    JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager();
    std::map<uint8_t, std::string> lines;
    if (IsPlaylistActive() || IsPlaylistEntry(id))
    {
        // The second argument is true, so the entry at the cursor is shown whatever
        // mBrowsingOtherPreset says.
        const auto [song, entry] = GetPlaylistLines(mBrowsingOtherPreset, true);
        lines = {{1, song}, {2, entry}, {3, song}};
    }
    else
    {
        const int32_t slot = PartSlotBeingFilled();
        const std::string instrument = ScreenInstrumentName(inPreset, slot);
        // Slot 0 shows the bare instrument name. Slot 2 without a known instrument gives "Part2
        // Replace".
        if (slot == 0)
            lines[1] = instrument.empty() ? "Preset" : instrument;
        else
            lines[1] = "Part" + std::to_string(slot) + " " + (instrument.empty() ? "Replace" : instrument);
        // "*" marks the loaded preset.
        const std::string name = GetPresetDisplayName(inPreset);
        // When no other preset is browsed the mark is always set. Otherwise the displayed name
        // decides, so the comparison must use the result of GetPresetDisplayName. An unmarked name
        // gets a space instead, which keeps it in the same column.
        const bool loaded = !mBrowsingOtherPreset || (presets != nullptr && name == presets->GetCurrentPreset().mId.mName);
        lines[2] = (loaded ? "*" : " ") + name;
        lines[3] = id.mSubtype.empty() ? id.mType : id.mSubtype;
        // The favourite mark belongs to the whole preset, so it is left empty while a part is
        // being filled.
        lines[4] = slot == 0 && id.mIsFavorite ? GetFavoriteMark() : std::string();
    }
    SetHardwareDisplayText(EncodeScreenLines(lines), true);
}

void OutputHWManager::ShowFilterAsText(const JuceCorvaneLib::BrowseDisplayTexts& inTexts)
{
    const JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController();
    const bool withPresets = mController->GetPresetManager() != nullptr;
    // By default the first line carries the angle brackets. The controller named by
    // kFilterIconController moves them to the second line, and other controllers in playlist mode
    // drop them unless the browser is browsing.
    bool bracketFirst = true;
    bool bracketSecond = false;
    uint8_t icon = 0;
    if (mController->GetMidiControllerName() == kFilterIconController)
    {
        bracketFirst = false;
        bracketSecond = true;
        icon = withPresets ? 1 : 0;
    }
    else if (browser != nullptr && browser->IsPlaylistMode())
        bracketFirst = browser->IsBrowsing();

    std::string line1 = inTexts.contextText.substr(0, kLineBytes);
    // Two bytes of the width go to the brackets: 14 for the text plus 2 makes 16.
    if (bracketFirst)
        line1 = "<" + CentreText(line1, kLineBytes - 2) + ">";
    // The mark is added before the cut, so a current item with a 16-byte name keeps its first 15
    // bytes.
    std::string line2 = ((inTexts.isCurrent ? "*" : "") + inTexts.itemText).substr(0, kLineBytes);
    if (bracketSecond && !line2.empty())
        line2 = "<" + CentreText(line2, kLineBytes - 2) + ">";
    else
        line2 = CentreText(line2, kLineBytes);
    // Without extra text the third line repeats the finished first line, brackets included.
    std::map<uint8_t, std::string> lines{{1, line1}, {2, line2}, {3, inTexts.extraText.empty() ? line1 : inTexts.extraText}};
    // The icon is sent as the letter "i" followed by the raw byte 1, not the digit "1".
    if (icon != 0)
        lines[4] = std::string("i") + char(icon);
    SetHardwareDisplayText(EncodeScreenLines(lines), true);
}

} // namespace Corvane::VodizivUdo
