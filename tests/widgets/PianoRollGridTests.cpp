// The step piano roll's grid and its editing operations as tables: each case starts from a grid
// drawn as text (one line per row, a digit the length of a note at its start cell, '.' empty),
// applies one operation and compares the grid drawn again.
#include "jucecorvanelib/src/widgets/PianoRollGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Rows separated by '|'.
PianoRollGrid Grid(const std::string& inText, uint32_t inMaxPerColumn = 0)
{
    uint32_t rows = 1, steps = 0;
    for (char c : inText)
        if (c == '|')
            ++rows;
    steps = uint32_t(inText.find('|') == std::string::npos ? inText.size() : inText.find('|'));
    PianoRollGrid grid(rows, steps);
    grid.mHasParam1 = grid.mHasParam2 = true;
    if (inMaxPerColumn != 0)
        grid.mOptions.mMaxStepsPerColumn = inMaxPerColumn;
    uint32_t row = 0, step = 0;
    for (char c : inText)
    {
        if (c == '|')
        {
            ++row;
            step = 0;
            continue;
        }
        if (c >= '1' && c <= '9')
            grid.mNotes[grid.Index(int32_t(row), int32_t(step))] = float(c - '0');
        if (c == 'h')
            grid.mNotes[grid.Index(int32_t(row), int32_t(step))] = 0.5f;
        ++step;
    }
    return grid;
}

std::string Text(const PianoRollGrid& inGrid)
{
    std::string text;
    for (uint32_t r = 0; r < inGrid.Rows(); ++r)
    {
        if (r > 0)
            text += '|';
        for (uint32_t s = 0; s < inGrid.Steps(); ++s)
        {
            const float v = inGrid.Length(int32_t(r), int32_t(s));
            text += v == 0.0f ? '.' : v == 0.5f ? 'h' : v == std::floor(v) && v < 10 ? char('0' + int(v)) : '?';
        }
    }
    return text;
}

} // namespace

TEST(PianoRollGrid, FindNoteStartAndEmptyCells)
{
    PianoRollGrid grid = Grid("..3...|......");
    EXPECT_EQ(grid.FindNoteStart(0, 2), 2);
    EXPECT_EQ(grid.FindNoteStart(0, 4), 2);
    EXPECT_EQ(grid.FindNoteStart(0, 5), -1);
    EXPECT_EQ(grid.FindNoteStart(0, 1), -1);
    EXPECT_EQ(grid.FindNoteStart(2, 0), -1);
    EXPECT_EQ(grid.FindNoteStart(0, 9), -1);
    // NaN counts as empty everywhere.
    grid.mNotes[grid.Index(1, 1)] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(grid.FindNoteStart(1, 1), -1);
    EXPECT_TRUE(grid.AddNote(1, 1));
    EXPECT_EQ(Text(grid), "..3...|.1....");
}

TEST(PianoRollGrid, EditingOperations)
{
    struct Case
    {
        const char* mWhat;
        const char* mBefore;
        uint32_t mMaxPerColumn;
        std::function<bool(PianoRollGrid&)> mEdit;
        bool mResult;
        const char* mAfter;
    };
    const Case cases[] = {
        // Add: a note of one step; on a note: true, nothing changes; a full column refuses.
        {"add", "......|......", 0, [](PianoRollGrid& g) { return g.AddNote(1, 3); }, true, "......|...1.."},
        {"add on a note", "..3...|......", 0, [](PianoRollGrid& g) { return g.AddNote(0, 3); }, true, "..3...|......"},
        {"add in a full column", "...1..|......", 1, [](PianoRollGrid& g) { return g.AddNote(1, 3); }, false,
         "...1..|......"},
        {"add outside", "......", 0, [](PianoRollGrid& g) { return g.AddNote(0, 6); }, false, "......"},
        // Delete: the note covering the cell.
        {"delete", "..3...|......", 0, [](PianoRollGrid& g) { return g.DeleteNote(0, 4, true); }, true,
         "......|......"},
        {"delete nothing", "..3...|......", 0, [](PianoRollGrid& g) { return g.DeleteNote(1, 4, true); }, true,
         "..3...|......"},
        // Move: onto the start of another note removes it; into its middle cuts it; past the end
        // or into a full column nothing moves; a copy keeps the source.
        {"move", "2.....|......", 0, [](PianoRollGrid& g) { return g.MoveNote(0, 0, 1, 3, false, 0); }, true,
         "......|...2.."},
        {"move onto a start", "2..2..", 0, [](PianoRollGrid& g) { return g.MoveNote(0, 0, 0, 3, false, 0); }, true,
         "...2.."},
        {"move into a middle", "2.4...", 0, [](PianoRollGrid& g) { return g.MoveNote(0, 0, 0, 4, false, 0); }, true,
         "..2.2."},
        {"move past the end", "2.....", 0, [](PianoRollGrid& g) { return g.MoveNote(0, 0, 0, 5, false, 0); }, true,
         "2....."},
        {"move into a full column", "2.....|...1..", 1, [](PianoRollGrid& g) { return g.MoveNote(0, 0, 0, 3, false, 0); },
         true, "2.....|...1.."},
        {"copy", "2.....", 0, [](PianoRollGrid& g) { return g.MoveNote(0, 0, 0, 3, true, 0); }, true, "2..2.."},
        {"move onto itself", "2.....", 0, [](PianoRollGrid& g) { return g.MoveNote(0, 0, 0, 0, false, 0); }, false,
         "2....."},
        // Resize the end (whole and half steps) and the start (shorter and longer).
        {"end longer", "2.....", 0, [](PianoRollGrid& g) { return g.SetNoteEnd(0, 0, 4); }, true, "5....."},
        {"end shorter", "4.....", 0, [](PianoRollGrid& g) { return g.SetNoteEnd(0, 0, 0); }, true, "1....."},
        {"end before start", "4.....", 0, [](PianoRollGrid& g) { return g.SetNoteEnd(0, 2, 1); }, false, "4....."},
        {"end in half steps", "2.....", 0, [](PianoRollGrid& g) { return g.SetNoteEndHalfStep(0, 0, -0.5f).first; },
         true, "h....."},
        {"start later", "..4...", 0, [](PianoRollGrid& g) { return g.MoveNoteStart(0, 2, 4); }, true, "....2."},
        {"start earlier", "..2...", 0, [](PianoRollGrid& g) { return g.MoveNoteStart(0, 2, 0); }, true, "4....."},
        {"start earlier cuts", ".2.2..", 0, [](PianoRollGrid& g) { return g.MoveNoteStart(0, 3, 2); }, true, ".13..."},
        {"start past the end", "..2...", 0, [](PianoRollGrid& g) { return g.MoveNoteStart(0, 2, 4); }, true, "..2..."},
    };
    for (const Case& c : cases)
    {
        PianoRollGrid grid = Grid(c.mBefore, c.mMaxPerColumn);
        EXPECT_EQ(c.mEdit(grid), c.mResult) << c.mWhat;
        EXPECT_EQ(Text(grid), c.mAfter) << c.mWhat;
    }
}

TEST(PianoRollGrid, ParametersFollowTheNotes)
{
    PianoRollGrid grid = Grid("......|......");
    grid.mOptions.mParam1Default = 0.25f;
    grid.mOptions.mParam2Default = 0.75f;
    ASSERT_TRUE(grid.AddNote(0, 1));
    EXPECT_FLOAT_EQ(grid.mParam1[1], 0.25f);
    EXPECT_FLOAT_EQ(grid.mParam2[1], 0.75f);
    ASSERT_TRUE(grid.SetNoteEnd(0, 1, 3));
    // A parameter drag writes every cell the note covers, from the value at the drag's start.
    float start = -1.0f;
    ASSERT_TRUE(grid.ChangeParam(grid.mParam2, start, 0, 1, 0.5f));
    EXPECT_FLOAT_EQ(start, 0.75f);
    EXPECT_EQ(std::vector<float>(grid.mParam2.begin(), grid.mParam2.begin() + 6),
              (std::vector<float>{0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}));
    // A move carries them along; the cells left keep theirs.
    ASSERT_TRUE(grid.MoveNote(0, 1, 1, 2, false, 0));
    EXPECT_FLOAT_EQ(grid.mParam2[grid.Index(1, 2)], 1.0f);
    EXPECT_FLOAT_EQ(grid.mParam2[grid.Index(1, 4)], 1.0f);
    // Free draw: one note per column, the column's former second parameter carried over.
    grid.mOptions.mFreeDraw = true;
    ASSERT_TRUE(grid.AddNote(0, 2));
    EXPECT_EQ(Text(grid), "..1...|......");
    EXPECT_FLOAT_EQ(grid.mParam2[grid.Index(0, 2)], 1.0f);
}

TEST(PianoRollGrid, SelectingARectangle)
{
    PianoRollGrid grid = Grid("3...2.|.1....|....3.");
    grid.SelectNotesInRect(1, 0, 3, 2);
    ASSERT_EQ(grid.mSelection.size(), 2u);
    EXPECT_EQ(grid.mSelection[0], (PianoRollCell{0, 0}));
    EXPECT_EQ(grid.mSelection[1], (PianoRollCell{1, 1}));
    grid.SelectNotesInRect(0, 0, 6, 3);
    EXPECT_EQ(grid.mSelection.size(), 4u);
    // With multi-select a deletion takes the note out of the selection.
    grid.mOptions.mMultiSelect = true;
    grid.DeleteNote(2, 5, true);
    EXPECT_EQ(grid.mSelection.size(), 3u);
    EXPECT_EQ(Text(grid), "3...2.|.1....|......");
}
