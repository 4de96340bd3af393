/*
 * Maps a reserved index to a fixed parameter name through constant tables, and keeps the ids those
 * parameters received in each slot. The three id tables are flat arrays of one row per slot,
 * reached through Entry, which gives null for an index or slot out of range, so Set, ClearSlot and
 * SwapSlot can pass such values without harm. An absent parameter is held as kNoParamId, never as
 * 0, which Get would return as a real id. The ids of the VST3 MIDI controllers lie in separate
 * rows that are cleared and swapped along with the tables.
 */
#include "vodizivudo/src/VST3/ReservedParams.h"

#include <algorithm>
#include <utility>

namespace Corvane::VodizivUdo
{

namespace
{
// A name's position is its reserved index, and the constants of ReservedSlot count on it: kMono is
// 9 and "Mono" is the tenth entry. A name inserted or moved shifts the indices after it, so those
// constants and kReservedSlotParamCount must change with it. A list shorter than the count still
// compiles and leaves empty names at its end.
constexpr std::array<std::string_view, kReservedSlotParamCount> kSlotNames = {
    "KeyboardNote1", "NoteColor1", "SlotActive1", "ControllerTabSelect1", "PresetLoading", "PresetMode", "GUI Size",
    "Anti-aliasing", "FrameLimiter", "Mono", "MonoInput", "MonoOutput", "MapAssignModeOn", "MapControllerTab",
    "Macro Edited", "CurrentMapAssignTargetParamId", "MacroAssignedParamIdChanged", "FirstPlayableNote", "MultiCore",
    "StandaloneTempo", "StandaloneTempoExternalSync", "Split Mode", "Split Point", "Bass On/Off", "Grey Keys",
    "Lower Split", "Upper Split", "MIDI Mode", "Piano Model", "Slot1_LowNote", "Slot1_HighNote", "Slot1_MidiChannel",
    "Slot1_Transpose", "Slot1_TransposeOctave", "Slot2_LowNote", "Slot2_HighNote", "Slot2_MidiChannel",
    "Slot2_Transpose", "Slot2_TransposeOctave", "StartPage", "SplitPointMode", "SplitPointSwap", "SplitOnOff",
    "ParamTransferAssignModeOn", "MPE_Enabled", "MPE_GlobalChannel", "MPE_NoteChannelsNb", "MPE_SlideCC",
    "MPE_SlideMode", "LatencyUpdated", "Firmware Update", "HardwarePartLEDControl", "HardwareDisplayLEDControl1",
    "HardwareDisplayLEDControl2", "HardwareDisplayLEDControl3", "HardwareDisplayLEDControl4", "UrlAudioStreamerPlay",
    "HardwareSaveLEDControl", "HardwareUndoLEDControl", "HardwareRedoLEDControl", "ControlPartShortcuts",
    "HWOctaveMinusLEDColor", "HWOctavePlusLEDColor", "HWTransposeMinusLEDColor", "HWTransposePlusLEDColor",
    "TransposeMinus", "TransposePlus", "MIDI Controller Lock", "MidiEvent"};

// The same rule of position holds here for ReservedHost: kBrowsePreset is 5 and "Browse Preset" is
// the sixth entry.
constexpr std::array<std::string_view, kReservedHostParamCount> kHostNames = {
    "MPE_PitchBend_0", "MPE_Aftertouch_0", "MPE_Brightness_0", "VST_ProgramChange_0", "Select Preset Timeout",
    "Browse Preset", "Validate Preset", "Browse Filter", "Validate Filter", "Select Multi Filter", "Clear Filters",
    "Active Filter Preset", "Active Filter Category", "Browse Back", "SendValuesToMIDIController", "Previous Preset",
    "Next Preset", "HW Controller Shift", "Oct Minus", "Oct Plus", "Select TastraMk2 Filter", "MPE_GlobalBrightness",
    "HardwareSaveControl", "HardwareUndoControl", "HardwareRedoControl", "HardwareDisplayControl1",
    "HardwareDisplayControl2", "HardwareDisplayControl3", "HardwareDisplayControl4", "HardwareDisplayControl5",
    "HardwareDisplayControl6", "HardwareDisplayControl7", "HardwareDisplayControl8", "HardwareBackControl"};

// Entry 10 has no parameter in this system: an empty name never matches a descriptor.
constexpr std::array<std::string_view, kReservedInternalParamCount> kInternalNames = {
    "__Mapped__0", "__HW_Mapped__0", "MIDI Assign", "CurrentParamIdSelectedForMidiCCAssignment",
    "ParamIdMidiAssignmentChanged", "MIDI Channel", "CPU", "MIDI Controller", "MidiControllerName",
    "Hardware Display", "", "Hardware TastraMk2 Filter Mode", "Hardware TastraMk2 Filter Display",
    "MIDITakeOverMode", "GUI Visible", "PluginHostType", "PolyLimiter", "PolyBudget", "PolyMaxAllowedCPU",
    "HardwareMappingChanged", "EnableAccessibility", "HardwareReceiveSoftConnect", "HardwareSendSoftConnect",
    "WarnSafetyClip", "GlobalInputMidiChannel"};

// The order is also that of the MidiControllerIds in a slot's row, so entry i of a row belongs to
// name i here.
constexpr std::array<std::string_view, kVst3MidiControllerCount> kVst3MidiNames = {
    "VST3_PitchBend", "VST3_AfterTouch", "VST3_CtrlSustainOnOff", "VST3_CtrlSustenutoOnOff",
    "VST3_CtrlSoftPedalOnOff", "VST3_CtrlExpression", "VST3_CtrlModWheel", "VST3_CtrlBreath",
    "VST3_CtrlAllNotesOff", "VST3_CtrlAllSoundsOff", "VST3_CtrlOmniModeOff", "VST3_CtrlOmniModeOn",
    "VST3_CtrlPolyModeOnOff", "VST3_CtrlPolyModeOn"};
} // namespace

std::string_view GetReservedName(ReservedTable inTable, uint32_t inIndex) noexcept
{
    // The check comes before the tables are indexed. A value that is no ReservedTable counts 0
    // entries, so it is refused here as well.
    if (inIndex >= GetReservedCount(inTable))
        return {};
    switch (inTable)
    {
    case ReservedTable::kSlot: return kSlotNames[inIndex];
    case ReservedTable::kHost: return kHostNames[inIndex];
    case ReservedTable::kInternal: return kInternalNames[inIndex];
    }
    return {};
}

std::string_view GetVst3MidiControllerName(uint32_t inIndex) noexcept
{
    // The view points to a string literal, so it stays valid for the whole run.
    return inIndex < kVst3MidiControllerCount ? kVst3MidiNames[inIndex] : std::string_view();
}

ReservedIdSet::ReservedIdSet(int inMode) : mMode(inMode)
{
    // The member initialisers leave these arrays at 0, which is not the mark for an absent
    // parameter; without the fills, Get would report id 0 for entries that were never set. In the
    // controller rows mId already starts as kNoParamId, so only the channel ids need it.
    mSlotIds.fill(kNoParamId);
    mHostIds.fill(kNoParamId);
    mInternalIds.fill(kNoParamId);
    for (auto& row : mMidiControllers)
        for (MidiControllerIds& ids : row)
            ids.mChannelIds.fill(kNoParamId);
}

uint32_t* ReservedIdSet::Entry(ReservedTable inTable, uint32_t inIndex, uint32_t inSlot) noexcept
{
    // as_const picks the const overload, which holds the bounds checks and the offset; without it
    // this function would call itself without end. Casting the const away again is allowed because
    // the object is not const here.
    return const_cast<uint32_t*>(std::as_const(*this).Entry(inTable, inIndex, inSlot));
}

void ReservedIdSet::Set(ReservedTable inTable, uint32_t inIndex, uint32_t inSlot, uint32_t inId) noexcept
{
    // An index or slot out of range is ignored without notice. Setting kNoParamId makes the entry
    // absent again.
    if (uint32_t* entry = Entry(inTable, inIndex, inSlot))
        *entry = inId;
}

void ReservedIdSet::ClearSlot(uint32_t inSlot) noexcept
{
    for (ReservedTable table : {ReservedTable::kSlot, ReservedTable::kHost, ReservedTable::kInternal})
        for (uint32_t i = 0; i < GetReservedCount(table); ++i)
            Set(table, i, inSlot, kNoParamId);
    // Set does its own check of the slot, but the controller rows are indexed directly and need
    // this one.
    if (inSlot < kControllerSlotCount)
        for (MidiControllerIds& ids : mMidiControllers[inSlot])
        {
            // The assignment resets the id and the found flags, but it leaves the channel ids at
            // 0, hence the fill after it.
            ids = MidiControllerIds{};
            ids.mChannelIds.fill(kNoParamId);
        }
}

void ReservedIdSet::SwapSlot(ReservedIdSet& ioOther, uint32_t inSlot) noexcept
{
    for (ReservedTable table : {ReservedTable::kSlot, ReservedTable::kHost, ReservedTable::kInternal})
        for (uint32_t i = 0; i < GetReservedCount(table); ++i)
        {
            // Both sets have the same layout, so the two pointers are null together. Slot 2, host
            // index 5 is entry 2 * 34 + 5 = 73 in each. The swap is made entry by entry because
            // one array holds the rows of all slots; mMode stays with its set.
            uint32_t* mine = Entry(table, i, inSlot);
            uint32_t* theirs = ioOther.Entry(table, i, inSlot);
            if (mine != nullptr && theirs != nullptr)
                std::swap(*mine, *theirs);
        }
    // Only the slot's own row: the other slots keep theirs.
    if (inSlot < kControllerSlotCount)
        std::swap(mMidiControllers[inSlot], ioOther.mMidiControllers[inSlot]);
}

} // namespace Corvane::VodizivUdo
