/*
 * Turns list state, text lines and popups into SysexMessage bytes, and works out how little has to
 * be sent when a list selection moves. The message builders return bytes and send nothing;
 * FullRefresh, ScrollMsg and, through FullRefresh, AddRow pass them to the list's send callback,
 * which must be set by then. VisibleWindow alone decides which rows are on the display, so a full
 * refresh and a later scroll agree on what it already holds.
 */
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3Format.h"

#include "basictools/Log.h"

#include <algorithm>
#include <array>
#include <map>

namespace Corvane::VodizivUdo
{

namespace
{
// Also the length of jump from which ScrollMsg stops sending single rows and sends the whole
// window again.
constexpr size_t kVisibleRows = 7;
constexpr uint16_t kGenericInstrumentIcon = 59;
constexpr uint16_t kOtherTypeIcon = 15;
// A title is of kind 40 instead of 20 as soon as one row or the list itself has a side icon. Kind
// 21 also serves as the bare scroll message, then without a text.
constexpr uint8_t kTitleKind = 20, kTitleWithIconsKind = 40, kAppendKind = 21, kPrependKind = 22;

// The icons of the instruments that have one of their own; every other id up to 97 has the
// generic one.
constexpr std::array<std::pair<int32_t, uint16_t>, 54> kInstrumentIcons = {{
    {1, 18},  {2, 42},  {3, 39},  {4, 28},  {5, 16},  {6, 48},  {7, 35},  {8, 49},  {9, 58},  {11, 56}, {12, 52},
    {13, 37}, {14, 33}, {15, 54}, {16, 44}, {17, 53}, {18, 24}, {22, 45}, {23, 30}, {25, 31}, {26, 26}, {27, 25},
    {28, 44}, {35, 38}, {36, 55}, {37, 29}, {38, 24}, {51, 43}, {52, 57}, {53, 32}, {57, 34}, {58, 35}, {59, 53},
    {60, 18}, {65, 51}, {66, 40}, {68, 46}, {69, 50}, {70, 36}, {72, 28}, {73, 44}, {75, 47}, {77, 21}, {78, 22},
    {82, 20}, {84, 19}, {86, 23}, {87, 17}, {88, 58}, {91, 41}, {92, 27}, {94, 39}, {96, 87}, {97, 88},
}};

std::vector<uint8_t> RowMsg(uint8_t inKind, const Tastra3ListState& inList, size_t inIndex,
                            const Tastra3ListRow& inRow, std::optional<uint16_t> inSelected, const char* inFunction)
{
    CLOG_DEBUG("controllers", "Tastra3Format.cpp:", __LINE__, " [", inFunction, "] ", inRow.text);
    SysexMessage message(inKind);
    message.SetText(0, inRow.text);
    // The row's own icon wins over the list's; with neither, field 1 is left out.
    if (const std::optional<uint16_t> icon = inRow.icon ? inRow.icon : inList.sideIcon)
        message.SetByte(1, *icon & 0xFF);
    message.SetByte(2, inList.marked && *inList.marked == inIndex ? 1 : 0);
    // Field 3 carries the selection. It is left out for the further rows of one scroll, since the
    // first row sent already had it.
    if (inSelected)
        message.SetValue14(3, *inSelected);
    return message.Serialize();
}
} // namespace

namespace Tastra3Format
{

std::string_view FirstLine(std::string_view inText)
{
    // Without a line break find gives npos and the whole text is kept. The result is a view into
    // the caller's characters and must not outlive them.
    return inText.substr(0, inText.find('\n'));
}

void AddLine(SysexMessage& ioMessage, uint8_t inId, const ScreenLine& inLine)
{
    ioMessage.SetText(inId, inLine.text);
    ioMessage.SetByte(uint8_t(inId + 1), inLine.hasColour ? 1 : 0);
    if (inLine.hasColour)
        ioMessage.SetColour(uint8_t(inId + 2), inLine.colour);
}

std::vector<uint8_t> TwoLineMsg(uint8_t inKind, const ScreenLine& inLine1, const ScreenLine& inLine2,
                                const std::vector<uint32_t>& inExtraBytes)
{
    SysexMessage message(inKind);
    AddLine(message, 0, inLine1);
    AddLine(message, 3, inLine2);
    for (size_t i = 0; i < inExtraBytes.size(); ++i)
        message.SetByte(uint8_t(6 + i), inExtraBytes[i]);
    return message.Serialize();
}

// Both lines are cut at their first line break, and field 4 is present only when field 3 is 1.
std::vector<uint8_t> PopupLinesMsg(const PopupLines& inLines)
{
    SysexMessage message(inLines.kind);
    message.SetText(0, FirstLine(inLines.line1));
    message.SetText(1, FirstLine(inLines.line2));
    message.SetByte(2, inLines.value);
    message.SetByte(3, inLines.hasColour ? 1 : 0);
    if (inLines.hasColour)
        message.SetColour(4, inLines.colour);
    return message.Serialize();
}

std::optional<uint16_t> TypeIcon(const std::string& inTypeName)
{
    static const std::map<std::string, uint16_t, std::less<>> kIcons = {
        {"Bass", 1},     {"Brass & Winds", 2}, {"Drums", 3},         {"Electric Piano", 4}, {"Keys", 5},
        {"Lead", 6},     {"Organ", 7},         {"Pad", 8},           {"Piano", 9},          {"Sequence", 10},
        {"Sound Effects", 11}, {"Strings", 12}, {"Template", 13},    {"Vocal", 14}};
    // The name must match exactly, case included: "Bass" gives 1, "bass" gives 15.
    const auto found = kIcons.find(inTypeName);
    return found == kIcons.end() ? kOtherTypeIcon : found->second;
}

std::optional<uint16_t> InstrumentIcon(int32_t inInstrumentId)
{
    if (inInstrumentId == 0)
        return std::nullopt;
    // Ids missing from the table take the generic icon: 3 gives 39, 10 gives 59, and so does an id
    // below 0 or above 97.
    const auto found = std::find_if(kInstrumentIcons.begin(), kInstrumentIcons.end(),
                                    [inInstrumentId](const auto& inEntry) { return inEntry.first == inInstrumentId; });
    return found == kInstrumentIcons.end() ? kGenericInstrumentIcon : found->second;
}

// The selected row has three rows above it and three below, except near the ends of the list. With
// 20 rows, selection 10 gives [7, 14), selection 0 gives [0, 7) and selection 18 gives [13, 20).
// Raising the end to seven before the subtraction keeps the start at 0 for short lists, so 3 rows
// give [0, 3). The 3 and the 4 add up to kVisibleRows and have to change with it.
std::pair<size_t, size_t> VisibleWindow(size_t inRowCount, size_t inSelected)
{
    const size_t end = std::min(inRowCount, std::max<size_t>(inSelected, 3) + 4);
    return {std::max(end, kVisibleRows) - kVisibleRows, end};
}

std::vector<uint8_t> TitleMsg(const Tastra3ListState& inList)
{
    CLOG_DEBUG("controllers", "Tastra3Format.cpp:", __LINE__, " [TitleMsg] ", inList.title,
               "has side icon: ", inList.sideIcon ? 1 : 0);
    SysexMessage message(inList.anyRowIcon || inList.sideIcon ? kTitleWithIconsKind : kTitleKind);
    message.SetText(0, inList.title);
    if (inList.titleIcon)
        message.SetByte(1, *inList.titleIcon & 0xFF);
    // The cap keeps the narrowing to 32 bits from wrapping round.
    message.SetValue14(2, uint32_t(std::min<size_t>(inList.rows.size(), UINT32_MAX)));
    return message.Serialize();
}

std::vector<uint8_t> AppendMsg(const Tastra3ListState& inList, size_t inIndex, const Tastra3ListRow& inRow,
                               std::optional<uint16_t> inSelected)
{
    return RowMsg(kAppendKind, inList, inIndex, inRow, inSelected, "AppendMsg");
}

std::vector<uint8_t> PrependMsg(const Tastra3ListState& inList, size_t inIndex, const Tastra3ListRow& inRow,
                                std::optional<uint16_t> inSelected)
{
    return RowMsg(kPrependKind, inList, inIndex, inRow, inSelected, "PrependMsg");
}

void FullRefresh(Tastra3ListState& ioList)
{
    if (!ioList.ready)
        return;
    const auto [start, end] = VisibleWindow(ioList.rows.size(), ioList.selected);
    CLOG_DEBUG("controllers", "Tastra3Format.cpp:", __LINE__, " [FullRefresh] Visible range [", start, ", ", end, "[");
    ioList.send(TitleMsg(ioList));
    for (size_t i = start; i < end; ++i)
        ioList.send(AppendMsg(ioList, i, ioList.rows[i], uint16_t(ioList.selected)));
}

void ScrollMsg(Tastra3ListState& ioList, size_t inOld, size_t inNew)
{
    if (inOld == inNew)
        return;
    // The larger value comes first because a size_t difference cannot go below zero. The full
    // refresh reads the list's selected field, not inNew, so the caller has to store the new
    // selection before this call.
    if ((inOld > inNew ? inOld - inNew : inNew - inOld) >= kVisibleRows)
    {
        FullRefresh(ioList);
        return;
    }
    const size_t oldEnd = VisibleWindow(ioList.rows.size(), inOld).second;
    const size_t newEnd = VisibleWindow(ioList.rows.size(), inNew).second;
    if (inNew < inOld)
    {
        const size_t oldStart = std::max(oldEnd, kVisibleRows) - kVisibleRows;
        const size_t newStart = std::max(newEnd, kVisibleRows) - kVisibleRows;
        if (oldStart > newStart && oldStart > 0)
        {
            // Rows go out from the nearest to the farthest, each landing above the one before.
            // With 20 rows, 10 to 8 moves the window from [7, 14) to [5, 12): row 6 is sent with
            // selection 8, then row 5 without one.
            for (size_t i = oldStart; i-- > newStart;)
                ioList.send(PrependMsg(ioList, i, ioList.rows[i],
                                       i + 1 == oldStart ? std::optional<uint16_t>(uint16_t(inNew)) : std::nullopt));
            return;
        }
    }
    else if (oldEnd < newEnd)
    {
        // With 20 rows, 10 to 12 moves the end from 14 to 16: row 14 is sent with selection 12,
        // then row 15 without one.
        for (size_t i = oldEnd; i < newEnd; ++i)
            ioList.send(AppendMsg(ioList, i, ioList.rows[i],
                                  i == oldEnd ? std::optional<uint16_t>(uint16_t(inNew)) : std::nullopt));
        return;
    }
    // The window stayed where it was, as between selections 0 and 3, so the new selection is
    // enough.
    CLOG_DEBUG("controllers", "Tastra3Format.cpp:", __LINE__, " [ScrollMsg] ");
    SysexMessage message(kAppendKind);
    message.SetValue14(3, uint32_t(inNew));
    ioList.send(message.Serialize());
}

} // namespace Tastra3Format

void Tastra3ListState::AddRow(Tastra3ListRow inRow)
{
    const size_t index = rows.size();
    if (inRow.icon)
        anyRowIcon = true;
    rows.push_back(std::move(inRow));
    // The window is computed with the new row counted in. With selection 0 the seventh row
    // refreshes the list, while the eighth lies outside [0, 7) and sends nothing. Clearing ready
    // while several rows are added avoids a full refresh for each visible one.
    const auto [start, end] = Tastra3Format::VisibleWindow(rows.size(), selected);
    if (index >= start && index < end && ready)
        Tastra3Format::FullRefresh(*this);
}

} // namespace Corvane::VodizivUdo
