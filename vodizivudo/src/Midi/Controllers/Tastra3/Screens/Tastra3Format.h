#pragma once
// The screen messages of the third-generation controller (bodies of SysexMessage, see
// SysexMessage.h): lines, two-line screens, popups, the side icons of preset types and
// instruments, and the list protocol.
//
// Lists: the display keeps the rows it was sent and shows at most seven of them. The program
// keeps the whole list and sends a title with the row count and the visible window, then only a
// row added above or below when the selection moves the window, or a bare scroll message when it
// does not.
// Threads: the thread that runs the controller's component tree.

#include "vodizivudo/src/Midi/Controllers/SysexMessage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

struct ScreenLine
{
    std::string text;
    uint32_t colour = 0;
    bool hasColour = false;
};

struct PopupLines
{
    std::string_view line1;
    std::string_view line2;
    uint8_t value = 0;
    uint32_t colour = 0;
    bool hasColour = false;
    uint8_t kind = 28;
};

struct Tastra3ListRow
{
    std::string text;
    // What activating the row does (the menu's rows); empty for plain rows.
    std::function<bool()> action;
    std::optional<uint16_t> icon;
};

struct Tastra3ListState
{
    std::string title;
    std::optional<uint16_t> titleIcon;
    std::optional<uint16_t> sideIcon;   // for rows without an icon of their own
    std::vector<Tastra3ListRow> rows;
    bool ready = true;
    bool anyRowIcon = false;
    std::optional<size_t> marked;
    size_t selected = 0;
    std::function<void(const std::vector<uint8_t>&)> send;

    // Appends the row; a row that lands in the visible window refreshes the whole list.
    void AddRow(Tastra3ListRow inRow);
};

namespace Tastra3Format
{
// The text up to its first line break.
std::string_view FirstLine(std::string_view inText);

// Field n: the text, n + 1: whether the line has a colour, n + 2: the colour (only then).
void AddLine(SysexMessage& ioMessage, uint8_t inId, const ScreenLine& inLine);
// Line 1 at field 0, line 2 at field 3, then the extra bytes at 6, 7, 8.
std::vector<uint8_t> TwoLineMsg(uint8_t inKind, const ScreenLine& inLine1, const ScreenLine& inLine2,
                                const std::vector<uint32_t>& inExtraBytes = {});
std::vector<uint8_t> PopupLinesMsg(const PopupLines& inLines);

// Side icon of a preset type name: 1..14 for the known types, 15 for any other.
std::optional<uint16_t> TypeIcon(const std::string& inTypeName);
// Side icon of an instrument id: none for 0, the generic 59 past the table.
std::optional<uint16_t> InstrumentIcon(int32_t inInstrumentId);

// The visible rows [first, second) of n rows with the selection s.
std::pair<size_t, size_t> VisibleWindow(size_t inRowCount, size_t inSelected);

std::vector<uint8_t> TitleMsg(const Tastra3ListState& inList);
std::vector<uint8_t> AppendMsg(const Tastra3ListState& inList, size_t inIndex, const Tastra3ListRow& inRow,
                               std::optional<uint16_t> inSelected);
std::vector<uint8_t> PrependMsg(const Tastra3ListState& inList, size_t inIndex, const Tastra3ListRow& inRow,
                                std::optional<uint16_t> inSelected);
// Title and visible rows; nothing while the list is not ready.
void FullRefresh(Tastra3ListState& ioList);
// Brings the display from the old selection to the new one (already stored in selected).
void ScrollMsg(Tastra3ListState& ioList, size_t inOldSelected, size_t inNewSelected);
} // namespace Tastra3Format

} // namespace Corvane::VodizivUdo
