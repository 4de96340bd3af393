// The entry-level keyboard's parts as the manager shows them: the range editor, a part's octave
// and MIDI channel, the removal and split-point prompts, the part button's messages, the mapping
// slot, and the LEDs of the part button and the four screen buttons.

#include "vodizivudo/src/Midi/OutputHWManager.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"
#include "vodizivudo/src/Midi/EntryLevelScreens.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/IParamMappingManager.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
using namespace EntryLevel;

// Reserved parameters, looked up by name, carry the parts' notes, octaves and channels in and the
// LED states out, as fractions that are scaled to whole numbers here. Entry-level screens are
// composed from them and sent through SendScreenSet, while brief messages go straight to
// SetHardwareDisplayText and bypass its pacing. The browser state, the part being filled and the
// part selection together decide the part LED, whose state is kept in mControlledPart for the
// preset screen. Several methods serve keyboards with a SysEx browser too and hand over to it when
// there is one.
constexpr size_t kPartLedItems = 7, kScreenButtonLedItems = 4;
// The order is relied on: the same index picks the note, the edited field and its label in
// ShowSplitInfo.
constexpr std::array<const char*, 4> kRangeNotes = {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote",
                                                    "Slot2_HighNote"};

uint8_t NoteOf(float inValue)
{
    // The fraction is scaled by 128 and truncated, so 0.5 is note 64. A value of 1.0 would give
    // 128 and is held at 127.
    return uint8_t(std::clamp(int32_t(inValue * 128.0f), 0, 127));
}
} // namespace

// ---- reserved values and LEDs --------------------------------------------------------------------

std::optional<float> OutputHWManager::ReservedFloat(std::string_view inName) const
{
    // Empty means that the name is not known to this setup or that the parameter gave no number.
    // Callers must treat that apart from a value of 0.
    const auto id = FindReserved(inName);
    if (!id)
        return std::nullopt;
    return mController->TryGetParamFloat(*id);
}

bool OutputHWManager::WriteLed(std::string_view inName, int32_t inState, size_t inItems, const char* inFunction,
                               const char* inWhat)
{
    const auto id = FindReserved(inName);
    const BaseParameter* param = id ? mController->FindParameter(*id) : nullptr;
    if (param == nullptr)
        return false;
    // The state is written as a fraction of the item count, so a parameter with another count
    // would show a different state. Such a parameter is logged and left alone.
    if (param->GetItemCount() != inItems)
    {
        CLOG("midi", 4, "OutputHWManager.cpp:", __LINE__, " [", inFunction, "] OutputHWManager ", inWhat,
             " don't match with parameter values items nb for ", std::string(inName));
        return false;
    }
    // Every state goes out, also one equal to the last: the hardware may have lost it.
    mController->ForceParamValue(SourceKind::kFramework, *id, ParamValue(float(inState) / float(inItems)));
    return true;
}

void OutputHWManager::SetHardwareScreenButtonLEDState(int32_t inIndex, int32_t inState)
{
    // Indexes run from 0 to 3 but the parameter names from 1 to 4, so index 0 writes
    // HardwareDisplayLEDControl1.
    if (inIndex < 0 || inIndex > 3)
        return;
    const std::string name = "HardwareDisplayLEDControl" + std::to_string(inIndex + 1);
    WriteLed(name, inState, kScreenButtonLedItems, "SetHardwareScreenButtonLEDState",
             "hardware screen button LED States");
}

void OutputHWManager::UpdatePartLEDState()
{
    if (!IsTastraEssentialMk3())
        return;
    const auto id = FindReserved("HardwarePartLEDControl");
    if (!id || mController->FindParameter(*id) == nullptr)
        return;
    int32_t state = 0;
    const TastraE3Browser::State* current = mEntryLevelBrowser.GetCurrentState();
    // Editing goes before part selection. Within it the LED shows 5 or 6 for the part being filled
    // and 4 when none is. Outside it a two-part preset gives 1 to 3, and anything else leaves 0.
    if (current != nullptr && current->IsPartEditing())
    {
        const int32_t slot = PartSlotBeingFilled();
        state = slot == 1 ? 5 : slot == 2 ? 6 : 4;
    }
    else if (IsCurrentPresetTwoPart())
    {
        // A selection of 0 gives 0 and state 1, 0.4 gives 1 and state 2, 0.7 gives 2 and state 3.
        // A full 1.0 gives 3, which also ends in state 3.
        const auto part = int32_t(GetPartSelection() * 3.0f);
        state = part < 1 ? 1 : part == 1 ? 2 : 3;
    }
    // The state is remembered only if it was really written, so the preset screen names the part
    // that the LED shows.
    if (WriteLed("HardwarePartLEDControl", state, kPartLedItems, "UpdatePartLEDState", "Part button LED States"))
        mControlledPart = state;
}

void OutputHWManager::RefreshEntryLevelLeds()
{
    // The part LED comes first because it also updates mControlledPart. The button LEDs use the
    // labels as they stand; the state is not asked to update them here.
    UpdatePartLEDState();
    const auto& labels = mEntryLevelBrowser.GetLabels();
    for (size_t i = 0; i < labels.size(); ++i)
        SetHardwareScreenButtonLEDState(int32_t(i), labels[i].ledState);
}

// ---- parts ---------------------------------------------------------------------------------------

void OutputHWManager::ShowSplitInfo(int32_t inField, bool inEditing)
{
    // Both values are kept before the state changes, so ShowPartRanges can draw the same field and
    // mode again later. They are stored for other keyboards too.
    mRangeEditField = inField;
    mRangeEditing = inEditing;
    if (IsTastraEssentialMk3())
    {
        // Entering the parts' editing shows the ranges.
        const bool entering =
            mEntryLevelBrowser.IsStarted() && mEntryLevelBrowser.GetCurrentId() != TastraE3Browser::kEditingParts;
        // Whether this is an entry had to be worked out before this call, since afterwards the
        // current state is the editing one.
        mEntryLevelBrowser.GoTo(TastraE3Browser::kEditingParts);
        if (entering)
            return;
        // The four notes are needed together: if one cannot be read, main screen and popup stay
        // empty, SendScreenSet skips them and only the button bar goes out.
        std::array<uint8_t, 4> notes{};
        bool complete = true;
        for (size_t i = 0; i < notes.size(); ++i)
            if (const auto value = ReservedFloat(kRangeNotes[i]))
                notes[i] = NoteOf(*value);
            else
                complete = false;
        std::string main, popup;
        if (complete)
        {
            // While a field is edited its own note is named. Otherwise adjoining ranges count as a
            // split: part 1 up to 59 and part 2 from 60 shows note 59, and with the parts swapped,
            // part 2 up to 59 and part 1 from 60, it shows note 60. Both are the edge of part 1.
            // Gaps and overlaps show "Multi Part".
            std::string text;
            if (inEditing)
            {
                static constexpr const char* kFields[] = {"Part 1 Start: ", "Part 1 Stop: ", "Part 2 Start: ",
                                                          "Part 2 Stop: "};
                // A field outside 0 to 3 has no label, so the text stays empty and no popup is
                // made.
                if (inField >= 0 && inField < 4)
                    text = kFields[inField] + NoteName(notes[size_t(inField)]);
            }
            else if (notes[2] == notes[1] + 1)
                text = "Split Point: " + NoteName(notes[1]);
            else if (notes[3] + 1 == notes[0])
                text = "Split Point: " + NoteName(notes[0]);
            else
                text = "Multi Part";
            if (!text.empty())
                popup = EncodePopupLine(0, text);
            // Fields 1 to 4 are the raw note numbers in the order of kRangeNotes, 5 is the chosen
            // field and 6 tells whether it is being edited.
            main = EncodeScreen(kRangeScreen,
                                {{1, OneByte(notes[0])},
                                 {2, OneByte(notes[1])},
                                 {3, OneByte(notes[2])},
                                 {4, OneByte(notes[3])},
                                 {5, OneByte(uint8_t(inField))},
                                 {6, OneByte(inEditing ? 1 : 0)}},
                                false);
        }
        SendScreenSet({main, popup, UpdatedButtonBar()});
        UpdatePartLEDState();
    }
}

void OutputHWManager::ShowPartRanges()
{
    // The ranges are redrawn with the field and mode last given to ShowSplitInfo.
    ShowSplitInfo(mRangeEditField, mRangeEditing);
}

void OutputHWManager::ShowPartOctave(int32_t inPart)
{
    if (!IsTastraEssentialMk3())
        return;
    // Eight steps cover the fraction and 4 is the centre: 0.5 gives 0, 0.625 gives 1, and the ends
    // give -4 and 4. A missing parameter or another part number shows 0.
    int32_t octave = 0;
    if (inPart == 1 || inPart == 2)
        if (const auto value = ReservedFloat(inPart == 1 ? "Slot1_TransposeOctave" : "Slot2_TransposeOctave"))
            octave = int32_t(*value * 8.0f) - 4;
    const std::string popup = EncodePopupLine(0, "Editing part " + std::to_string(inPart));
    const std::string main = EncodeScreen(kPartSettingScreen, {{1, "Octave"}, {2, std::to_string(octave)}}, false);
    SendScreenSet({main, popup, UpdatedButtonBar()});
}

void OutputHWManager::ShowPartMidiChannel(int32_t inPart)
{
    if (!IsTastraEssentialMk3())
        return;
    // The fraction times 16 is an index into the parameter's item names, so 0.5 picks entry 8. A
    // negative value is raised to 0 before it becomes unsigned.
    size_t index = 0;
    const BaseParameter* param = nullptr;
    if (inPart == 1 || inPart == 2)
        if (const auto id = FindReserved(inPart == 1 ? "Slot1_MidiChannel" : "Slot2_MidiChannel"))
            if ((param = mController->FindParameter(*id)) != nullptr && param->GetValue().IsFloat())
                index = size_t(std::max(0.0f, param->GetValue().GetFloat() * 16.0f));
    const std::vector<std::string>* names = param != nullptr ? param->GetItemNames() : nullptr;
    // The parameter's own name for the channel is preferred; without names, or with an index past
    // their end, the bare index is shown.
    ShowEditingPart(inPart, names != nullptr && index < names->size() ? (*names)[index] : std::to_string(index));
}

void OutputHWManager::ShowEditingPart(int32_t inPart, const std::string& inText)
{
    if (!IsTastraEssentialMk3())
        return;
    const std::string popup = EncodePopupLine(0, "Editing part " + std::to_string(inPart));
    const std::string main = EncodeScreen(kPartSettingScreen, {{1, "Midi Ch."}, {2, inText}}, false);
    SendScreenSet({main, popup, UpdatedButtonBar()});
}

void OutputHWManager::ShowRemovePart2Prompt()
{
    if (!IsTastraEssentialMk3())
        return;
    const std::string main = EncodeScreen(kPromptScreen, {{1, "Remove Part 2 ?"}, {3, OneByte(kPromptIcon)}}, false);
    // The empty popup is skipped by SendScreenSet. This only asks the question; the removal itself
    // is done by RemovePart2.
    SendScreenSet({main, "", UpdatedButtonBar()});
}

void OutputHWManager::ShowSplitPointPrompt()
{
    // The prompt does not enter the stored screen set, so the set that was shown before it stays
    // available.
    if (IsTastraEssentialMk3())
        SetHardwareDisplayText(EncodeScreen(kRangeMessageScreen,
                                            {{1, "Split point setting"}, {2, "Press a key to set split\nOr release button to edit"}},
                                            false),
                               true);
}

void OutputHWManager::OpenRangeEditor()
{
    // Slot 0 releases a part's mapping before the editor opens on the first field, chosen but not
    // yet being edited.
    SelectMappingSlot(0);
    ShowSplitInfo(0, false);
}

void OutputHWManager::ShowTwoLineMessage(const std::string& inLine1, const std::string& inLine2, uint8_t inByte3)
{
    SetHardwareDisplayText(EncodeScreen(kTwoLineScreen, {{1, inLine1}, {2, inLine2}, {3, OneByte(inByte3)}}, false),
                           true);
}

void OutputHWManager::OnPartCycled(int32_t inPart)
{
    if (mSysexBrowser != nullptr || !IsTastraEssentialMk3())
        return;
    ShowPartSelection(inPart);
}

void OutputHWManager::OnPartSelectionChanged()
{
    // A selection of 1.0 gives 3, which the clamp brings back to 2, the last part. A SysEx browser
    // gets this number itself; otherwise the entry-level screens show it.
    const auto part = std::clamp(int32_t(GetPartSelection() * 3.0f), 0, 2);
    if (mSysexBrowser != nullptr)
        mSysexBrowser->OnControlledSlotSet(part);
    if (mSysexBrowser == nullptr && IsTastraEssentialMk3())
        ShowPartSelection(part);
}

void OutputHWManager::ShowPartSelection(int32_t inPart)
{
    // A part is controlled only if one is selected, none is being filled and the current preset
    // has two. The state is settled from this before the LED is written, and the LED before the
    // preset screen, which takes its part number from mControlledPart.
    const bool controlling = inPart > 0 && PartSlotBeingFilled() == 0 && IsCurrentPresetTwoPart();
    // The keyboard controls the part; when the part is no longer controlled it browses presets
    // again. Choosing a part while one is being added or replaced keeps that state.
    if (controlling && mEntryLevelBrowser.GetCurrentId() != TastraE3Browser::kAddingOrReplacingPart)
        mEntryLevelBrowser.GoTo(TastraE3Browser::kControllingPart);
    else if (!controlling && mEntryLevelBrowser.GetCurrentId() == TastraE3Browser::kControllingPart)
        mEntryLevelBrowser.GoTo(TastraE3Browser::kBrowsingPresets);
    // The preset screen again, with the part now controlled and the part LED.
    UpdatePartLEDState();
    CopyPresetModifiedFlag();
    ShowEntryLevelPreset(mCurrentPreset, false);
    // The hint is sent directly rather than through the paced set, and only when a part has become
    // controlled.
    if (controlling)
        SetHardwareDisplayText(
            EncodeScreen(kTwoLineScreen, {{1, "Controlling P" + std::to_string(inPart)}, {2, "Long press to edit"}}, false),
            true);
}

void OutputHWManager::ShowSplitPoint(int32_t inNote, bool inEnabled)
{
    if (mSysexBrowser != nullptr)
    {
        HardwareEvent event;
        event.type = HardwareEvent::kSplitPoint;
        // The note takes the low eight bits and the enabled flag the bit above them: note 60 is
        // sent as 0x13C when enabled and as 0x3C when not.
        event.split = uint16_t((inNote & 0xFF) | (inEnabled ? 0x100 : 0));
        DispatchHardwareEvent(event);
        return;
    }
    // A disabled split reads "Off" whatever the note is. An enabled one with a note outside 0 to
    // 127 shows no name.
    const std::string text = !inEnabled ? "Off" : inNote < 0 || inNote >= 128 ? "" : NoteName(inNote);
    if (IsTastraEssentialMk3())
        SetHardwareDisplayText(
            EncodeScreen(kTwoLineScreen, {{1, "Split Point : " + text}, {2, ""}, {3, OneByte(0)}}, false), true);
    else
        SetHardwareDisplayText("Split Point:\n" + text, true);
}

void OutputHWManager::SetPartSlotTarget(int32_t inSlot)
{
    // The SysEx browser hears of slots 0 to 2 only, while the value stored below is clamped: a
    // slot of 5 is kept as 2 without this call.
    if (inSlot >= 0 && inSlot <= 2 && mSysexBrowser != nullptr)
        mSysexBrowser->mHotswappedSlotChanged(inSlot);
    mPartSlot = std::clamp(inSlot, 0, 2);
    // Slot 0 ends the filling of a part, so the current preset is shown again and no target text
    // is made.
    if (mPartSlot == 0)
    {
        ShowCurrentPreset(true);
        return;
    }
    // Replacing a part the current preset has, adding one it lacks.
    bool replacing = false;
    if (JuceCorvaneLib::PresetManager* presets = mController->GetPresetManager())
    {
        const JuceCorvaneLib::PresetData& current = presets->GetCurrentPreset();
        const int32_t key = mPartSlot == 1 ? current.mId.mInstrumentPart1 : current.mId.mInstrumentPart2;
        const size_t part = size_t(mPartSlot);
        // Either the part's key in the identity or an instrument in the matching child shows that
        // the part exists. The size is tested first: for part 2 there must be two children before
        // the second is read.
        replacing = key != 0 || (current.mChildren.size() >= part && current.mChildren[part - 1].mInstrument != 0);
    }
    // The text is set before either browser is told to show it, as the popup of the preset screen
    // reads it too.
    mPartTargetText = (replacing ? "Replacing Part " : "Adding Part ") + std::to_string(mPartSlot);
    if (mSysexBrowser != nullptr)
    {
        mSysexBrowser->mSetTextForAddOrReplaceSlot(mPartTargetText);
        mSysexBrowser->ShowAddOrReplacePart();
        return;
    }
    if (IsTastraEssentialMk3())
        mEntryLevelBrowser.GoTo(TastraE3Browser::kAddingOrReplacingPart);
}

int32_t OutputHWManager::GetEditedPartOnScreen() const
{
    // The result counts parts from 0, unlike the part numbers 1 and 2 used elsewhere here, and is
    // -1 when neither part's own editing state is current.
    switch (mEntryLevelBrowser.GetCurrentId())
    {
    case TastraE3Browser::kEditingPart1: return 0;
    case TastraE3Browser::kEditingPart2: return 1;
    default: return -1;
    }
}

void OutputHWManager::ChangePartNoteRange(int32_t inSteps)
{
    // The controller makes the change; nothing is redrawn from here, and the same goes for channel
    // and octave below.
    mController->ShiftSplitNote(inSteps);
}

void OutputHWManager::ChangePartMidiChannel(int32_t inPart, int32_t inSteps)
{
    mController->ShiftPartMidiChannel(inPart, inSteps);
}

void OutputHWManager::ChangePartOctave(int32_t inPart, int32_t inSteps)
{
    mController->ShiftPartTransposition(inPart, inSteps, 0);
}

void OutputHWManager::SelectMappingSlot(int32_t inPart)
{
    // The part number is passed as both arguments and made unsigned, so it must not be negative; 0
    // stands for no single part.
    if (IParamMappingManager* mapping = mController->GetParamMappingMgr())
        mapping->SelectSlotFromHardware(uint32_t(inPart), uint32_t(inPart));
}

void OutputHWManager::ResetMappingSlot()
{
    // The part being filled is done with.
    mPartSlot = 0;
    // The target was cleared first, so the LED written afterwards no longer shows a part as being
    // filled.
    SelectMappingSlot(0);
    UpdatePartLEDState();
}

void OutputHWManager::RemovePart2()
{
    // Part 2 is emptied by loading a default identity, one that names no preset, into it. Without
    // a browser nothing happens.
    if (JuceCorvaneLib::PresetBrowserController* browser = FindBrowserController())
        browser->LoadPresetIntoPart(JuceCorvaneLib::PresetDataId(), 2);
}

} // namespace Corvane::VodizivUdo
