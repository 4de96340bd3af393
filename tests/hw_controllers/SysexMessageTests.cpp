// The bytes of the third-generation controller's screen messages: serialisation of each field
// type, the 7-bit guard on what would break the SysEx framing, lines and popups, the side-icon
// tables, and the list protocol (visible window, refresh, scroll, rows added).

#include "tests/common/LogCapture.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3Format.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Corvane::VodizivUdo;

namespace
{
using Bytes = std::vector<uint8_t>;

// The fill callback runs between construction and Serialize, so each case states just its fields
// and gets back the finished bytes.
Bytes Serialized(uint32_t inKind, const std::function<void(SysexMessage&)>& inFill)
{
    SysexMessage message(inKind);
    inFill(message);
    return message.Serialize();
}
} // namespace

TEST(SysexMessage, FieldsSerialiseByTypeInIdOrder)
{
    const std::string pad = "Pad", empty, accented = "\xC3\xA9t\xC3\xA9";
    struct Case
    {
        const char* what;
        std::function<void(SysexMessage&)> fill;
        Bytes expected;
    };
    // Each message is the kind, then for each field its id, its payload and a closing 0. A 14-bit
    // value goes out high seven bits first: 200 = 1 * 128 + 72, hence 0x01, 0x48. A payload may
    // itself hold zeros (value14 128 ends in 0x00), so a reader needs the field's type to find
    // where it ends.
    const std::vector<Case> cases = {
        {"row example", [&](SysexMessage& m) { m.SetText(0, pad); m.SetByte(2, 1); m.SetValue14(3, 200); },
         {0x15, 0x00, 0x50, 0x61, 0x64, 0x00, 0x02, 0x01, 0x00, 0x03, 0x01, 0x48, 0x00}},
        {"no fields", [](SysexMessage&) {}, {0x15}},
        {"ids written in order", [](SysexMessage& m) { m.SetByte(3, 3); m.SetByte(0, 0); m.SetByte(2, 2); },
         {0x15, 0, 0, 0, 2, 2, 0, 3, 3, 0}},
        {"a field set twice is replaced", [](SysexMessage& m) { m.SetByte(1, 5); m.SetValue14(1, 128); },
         {0x15, 1, 0x01, 0x00, 0}},
        {"value14 127", [](SysexMessage& m) { m.SetValue14(0, 127); }, {0x15, 0, 0x00, 0x7F, 0}},
        {"value14 128", [](SysexMessage& m) { m.SetValue14(0, 128); }, {0x15, 0, 0x01, 0x00, 0}},
        {"value14 16383", [](SysexMessage& m) { m.SetValue14(0, 16383); }, {0x15, 0, 0x7F, 0x7F, 0}},
        {"black whatever its alpha", [](SysexMessage& m) { m.SetColour(0, 0x80000000); }, {0x15, 0, 1, 1, 1, 0}},
        {"white", [](SysexMessage& m) { m.SetColour(0, 0xFFFFFFFF); }, {0x15, 0, 0x7F, 0x7F, 0x7F, 0}},
        {"red 255 green 128 blue 0", [](SysexMessage& m) { m.SetColour(0, 0xFFFF8000); }, {0x15, 0, 0x7F, 0x40, 0x01, 0}},
        {"empty text", [&](SysexMessage& m) { m.SetText(4, empty); }, {0x15, 4, 0}},
        {"non-ASCII text loses its top bits", [&](SysexMessage& m) { m.SetText(0, accented); },
         {0x15, 0, 0x43, 0x29, 0x74, 0x43, 0x29, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Serialized(0x15, c.fill), c.expected) << c.what;
    // The colour component curve: 0 -> 1, 3 -> 2, 128 -> 64, 254 -> 126, 255 -> 127.
    for (const auto& [in, out] : std::vector<std::pair<uint32_t, uint8_t>>{{0, 1}, {3, 2}, {128, 64}, {254, 126}, {255, 127}})
        EXPECT_EQ(SysexMessage::ColourComponent(in), out) << in;
}

TEST(SysexMessage, ValuesThatWouldBreakTheFramingAreClampedAndLogged)
{
    Corvane::Test::LogCapture log({"controllers"}, "sysex-message", true);
    // Kind and fields are out of range on purpose: 0x85 is 133, one byte field is just past 127,
    // and one 14-bit field is just past 16383.
    const Bytes bytes = Serialized(0x85, [](SysexMessage& m) {
        m.SetByte(1, 0x80);
        m.SetByte(2, 300);
        m.SetValue14(3, 16384);
        m.SetValue14(4, 70000);
    });
    // Numbers saturate, they are not masked: 300 becomes 0x7F, where masking would give 44, and
    // 16384 becomes 0x7F, 0x7F, where masking would give 0. Text differs, as its bytes just lose
    // their top bit.
    EXPECT_EQ(bytes, (Bytes{0x7F, 1, 0x7F, 0, 2, 0x7F, 0, 3, 0x7F, 0x7F, 0, 4, 0x7F, 0x7F, 0}));
    // In MIDI a byte with its top bit set is a status byte, which would cut the SysEx short.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; }));
    EXPECT_TRUE(log.Contains("14-bit field 3 out of range: 16384")) << log.All();
    EXPECT_TRUE(log.Contains("kind 133 out of range")) << log.All();
}

TEST(Tastra3Format, LinesAndPopups)
{
    const ScreenLine plain{"Hi", 0, false}, coloured{"Yo", 0xFF00BCFA, true};
    // The second line repeats the first line's three fields, moved up by three ids: text 0 and 3,
    // flag 1 and 4, colour 2 and 5. The plain line's flag is 0, so field 2 is left out altogether.
    EXPECT_EQ(Tastra3Format::TwoLineMsg(12, plain, coloured),
              (Bytes{12, 0, 'H', 'i', 0, 1, 0, 0, 3, 'Y', 'o', 0, 4, 1, 0, 5, 0x01, 0x5D, 0x7C, 0}));
    // The optional third argument fills fields 6, 7 and 8 in order; the call above omits it and
    // its message stops at field 5.
    EXPECT_EQ(Tastra3Format::TwoLineMsg(17, plain, plain, {8, 9, 2}),
              (Bytes{17, 0, 'H', 'i', 0, 1, 0, 0, 3, 'H', 'i', 0, 4, 0, 0, 6, 8, 0, 7, 9, 0, 8, 2, 0}));
    // Only the first line of each text; the colour only when set.
    EXPECT_EQ(Tastra3Format::PopupLinesMsg({"ab\ncd", "Cutoff", 64, 0, false, 28}),
              (Bytes{28, 0, 'a', 'b', 0, 1, 'C', 'u', 't', 'o', 'f', 'f', 0, 2, 64, 0, 3, 0, 0}));
    // An empty second text still sends field 1, as an id followed directly by its closing 0. The
    // last member of the popup is the message kind.
    EXPECT_EQ(Tastra3Format::PopupLinesMsg({"1", "", 0, 0xFFFFFFFF, true, 29}),
              (Bytes{29, 0, '1', 0, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0x7F, 0x7F, 0x7F, 0}));
}

TEST(Tastra3Format, SideIconTables)
{
    // Names match exactly, case included: "Bass" gives 1, while "bass", like the empty and unknown
    // names, falls back to 15.
    const std::vector<std::pair<std::string, uint16_t>> types = {
        {"Bass", 1}, {"Brass & Winds", 2}, {"Electric Piano", 4}, {"Sound Effects", 11}, {"Vocal", 14},
        {"bass", 15}, {"", 15}, {"Unknown", 15}};
    for (const auto& [name, icon] : types)
        EXPECT_EQ(Tastra3Format::TypeIcon(name), icon) << name;
    // Id 0 means no icon at all, unlike ids past the table such as 98, which get the generic 59.
    EXPECT_EQ(Tastra3Format::InstrumentIcon(0), std::nullopt);
    const std::vector<std::pair<int32_t, uint16_t>> instruments = {
        {1, 18}, {10, 59}, {60, 18}, {87, 17}, {96, 87}, {97, 88}, {98, 59}, {104, 59}};
    for (const auto& [id, icon] : instruments)
        EXPECT_EQ(Tastra3Format::InstrumentIcon(id), icon) << id;
    // 97 instruments: 43 with the generic icon, the others from 16..58, 87 and 88.
    int generic = 0;
    for (int32_t id = 1; id <= 97; ++id)
    {
        // Dereferencing relies on ids 1 to 97 each having an icon; starting the loop at 0 would
        // dereference an empty optional.
        const uint16_t icon = *Tastra3Format::InstrumentIcon(id);
        generic += icon == 59;
        EXPECT_TRUE((icon >= 16 && icon <= 59) || icon == 87 || icon == 88) << id;
    }
    // The range check above accepts 59 for any id, so this count is what catches an entry that
    // wrongly falls back to the generic icon.
    EXPECT_EQ(generic, 43);
}

namespace
{
struct ListFixture
{
    explicit ListFixture(size_t inRows, std::optional<uint16_t> inSideIcon = std::nullopt)
    {
        list.sideIcon = inSideIcon;
        // The callback holds this fixture's address, so a copied or moved fixture would still
        // record into the original's sent.
        list.send = [this](const Bytes& inBytes) { sent.push_back(inBytes); };
        // Rows added to a ready list can trigger a refresh, so the list is filled while not ready
        // and sent starts empty.
        list.ready = false;
        for (size_t i = 0; i < inRows; ++i)
            list.AddRow({"r" + std::to_string(i), {}, std::nullopt});
        list.ready = true;
    }
    // What moving the selection sends: (kind, row text or "" for a scroll, selected index or -1).
    std::vector<std::tuple<uint8_t, std::string, int>> Move(size_t inFrom, size_t inTo)
    {
        // Set before the call because FullRefresh receives just the list, which is then its one
        // source for the selection.
        list.selected = inTo;
        sent.clear();
        Tastra3Format::ScrollMsg(list, inFrom, inTo);
        std::vector<std::tuple<uint8_t, std::string, int>> summary;
        for (const Bytes& message : sent)
        {
            std::string text;
            int selected = -1;
            // Starts past the kind byte; each pass reads an id, steps over its payload, then over
            // the closing 0.
            for (size_t i = 1; i < message.size();)
            {
                const uint8_t id = message[i++];
                // Read within the message: a field this summary does not know (the title's 14-bit
                // row count) leaves it out of step.
                if (id == 0)
                    while (i < message.size() && message[i] != 0)
                        text.push_back(char(message[i++]));
                else if (id == 3)
                {
                    if (i + 1 < message.size())
                        selected = message[i] * 128 + message[i + 1];
                    // Advances even when the value is cut off, so the loop still ends.
                    i += 2;
                }
                else
                    ++i;   // a byte field
                ++i;
            }
            summary.emplace_back(message[0], text, selected);
        }
        return summary;
    }

    Tastra3ListState list;
    std::vector<Bytes> sent;
};
} // namespace

TEST(Tastra3Lists, VisibleWindow)
{
    struct Case
    {
        size_t rows, selected, start, end;
    };
    // The window is half-open, seven rows at most, with the selection three rows below its start
    // where possible. For 20 rows, selection 10 gives 7 to 14; selection 17 would start at 14 but
    // is held at 20 - 7 = 13.
    for (const Case& c : std::vector<Case>{{5, 0, 0, 5}, {20, 0, 0, 7}, {20, 3, 0, 7}, {20, 4, 1, 8}, {20, 10, 7, 14},
                                           {20, 19, 13, 20}, {20, 17, 13, 20}, {0, 0, 0, 0}})
        EXPECT_EQ(Tastra3Format::VisibleWindow(c.rows, c.selected), std::make_pair(c.start, c.end))
            << c.rows << " rows, selection " << c.selected;
}

TEST(Tastra3Lists, ScrollingSendsOnlyWhatTheDisplayLacks)
{
    using Summary = std::vector<std::tuple<uint8_t, std::string, int>>;
    struct Case
    {
        size_t rows, from, to;
        Summary expected;
    };
    // Kind 21 adds a row at the bottom, kind 22 at the top. From 3 to 9 the window goes from 0-7
    // to 6-13, so r7 to r12 are sent; from 12 to 8 it goes from 9-16 to 5-12, so r8 down to r5 are
    // sent, nearest first. The first message carries the selection. If the window stays put, a
    // kind 21 without text moves the selection alone.
    const std::vector<Case> cases = {
        {20, 3, 4, {{21, "r7", 4}}},
        {20, 10, 9, {{22, "r6", 9}}},
        {20, 2, 1, {{21, "", 1}}},
        {4, 0, 3, {{21, "", 3}}},
        {20, 19, 17, {{21, "", 17}}},
        {20, 3, 9, {{21, "r7", 9}, {21, "r8", -1}, {21, "r9", -1}, {21, "r10", -1}, {21, "r11", -1}, {21, "r12", -1}}},
        {20, 12, 8, {{22, "r8", 8}, {22, "r7", -1}, {22, "r6", -1}, {22, "r5", -1}}},
    };
    for (const Case& c : cases)
    {
        ListFixture fixture(c.rows);
        EXPECT_EQ(fixture.Move(c.from, c.to), c.expected) << c.rows << " rows, " << c.from << " -> " << c.to;
    }
    // A jump of seven rows or more refreshes the whole list (title and the seven rows).
    ListFixture fixture(20);
    // The distance that counts is the selection's: the window moves just from 0-7 to 4-11, and r4
    // to r6 are sent again although already shown.
    const Summary jump = fixture.Move(0, 7);
    ASSERT_EQ(jump.size(), 8u);
    EXPECT_EQ(std::get<0>(jump[0]), 20);
    EXPECT_EQ(jump[1], std::make_tuple(uint8_t(21), std::string("r4"), 7));
}

TEST(Tastra3Lists, RefreshAndAddedRows)
{
    ListFixture five(5);
    five.sent.clear();
    Tastra3Format::FullRefresh(five.list);
    ASSERT_EQ(five.sent.size(), 6u);
    // An empty title in field 0, then the row count as a 14-bit value in field 2.
    EXPECT_EQ(five.sent[0], (Bytes{20, 0, 0, 2, 0, 5, 0}));
    EXPECT_EQ(five.sent[1], (Bytes{21, 0, 'r', '0', 0, 2, 0, 0, 3, 0, 0, 0}));

    // Not ready: nothing, not even the title.
    five.sent.clear();
    five.list.ready = false;
    Tastra3Format::FullRefresh(five.list);
    EXPECT_TRUE(five.sent.empty());

    // Side icons: the list's default for rows without one, the title of kind 40 from then on.
    ListFixture iconed(1, 8);
    EXPECT_EQ(Tastra3Format::AppendMsg(iconed.list, 0, iconed.list.rows[0], std::nullopt),
              (Bytes{21, 0, 'r', '0', 0, 1, 8, 0, 2, 0, 0}));
    // With neither a row icon nor a list default, field 1 is absent; passing no selection leaves
    // out field 3.
    EXPECT_EQ(Tastra3Format::AppendMsg(five.list, 0, five.list.rows[0], std::nullopt), (Bytes{21, 0, 'r', '0', 0, 2, 0, 0}));
    EXPECT_EQ(Tastra3Format::TitleMsg(five.list)[0], 20);
    five.list.ready = true;
    five.sent.clear();
    five.list.AddRow({"typed", {}, uint16_t(3)});
    // The new row is visible: the whole list again, now with a title of kind 40.
    ASSERT_EQ(five.sent.size(), 7u);
    EXPECT_EQ(five.sent[0][0], 40);
    // The row's own icon 3 fills field 1. In a refresh the last row carries the selection too,
    // unlike the later rows of a scroll.
    EXPECT_EQ(five.sent[6], (Bytes{21, 0, 't', 'y', 'p', 'e', 'd', 0, 1, 3, 0, 2, 0, 0, 3, 0, 0, 0}));
    // A row added below the window sends nothing.
    ListFixture long20(20);
    long20.sent.clear();
    // The new row has index 20, while selection 0 shows rows 0 to 6.
    long20.list.AddRow({"late", {}, std::nullopt});
    EXPECT_TRUE(long20.sent.empty());
}
