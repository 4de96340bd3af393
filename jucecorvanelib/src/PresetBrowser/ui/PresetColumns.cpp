/*
 * Turns three constant tables, one for each layout, into the column lists that a result list's
 * header and rows use. Every table entry carries two placements, and one flag picks which is
 * copied, so header and rows get the same columns in the same order. Nothing is kept between
 * calls: the caller receives a fresh vector.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/PresetColumns.h"

#include <iterator>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace
{
struct Place
{
    float width, inset;
    int justification;
};

struct PresetColumn
{
    std::vector<std::string> titles;   // the first is shown; the others are the title's choices
    Place header, row;
};

constexpr int kLeft = juce::Justification::centredLeft;

const PresetColumn kNameOnlyColumns[] = {
    {{"NAME"}, {1.0f, 0.0f, juce::Justification::centred}, {1.0f, 0.0f, juce::Justification::centred}},
};
const PresetColumn kTwoColumns[] = {
    {{"NAME"}, {0.61f, 0.07f, kLeft}, {0.64f, 0.11f, kLeft}},
    {{"TYPE"}, {0.42f, 0.08f, juce::Justification::centredRight}, {0.5f, 0.04f, kLeft}},
};
const PresetColumn kThreeColumns[] = {
    {{"NAME"}, {0.36f, 0.067f, kLeft}, {0.36f, 0.07f, kLeft}},
    {{"TYPE"}, {0.3f, 0.021f, kLeft}, {0.3f, 0.02f, kLeft}},
    {{"DESIGNER", "BANK"}, {0.3f, 0.046f, kLeft}, {0.3f, 0.02f, kLeft}},
};
// A fourth entry in a table stops the build here until the constant is raised.
static_assert(std::size(kNameOnlyColumns) <= kMostPresetColumns && std::size(kTwoColumns) <= kMostPresetColumns &&
                  std::size(kThreeColumns) <= kMostPresetColumns,
              "a row holds a text for each column: kMostPresetColumns counts the widest layout");

// N is deduced from the array, so tables of one, two or three entries share this loop.
template <size_t N>
std::vector<ResultListColumn> Columns(const PresetColumn (&inTable)[N], bool inForHeader)
{
    std::vector<ResultListColumn> columns;
    for (const PresetColumn& entry : inTable)
    {
        const Place& place = inForHeader ? entry.header : entry.row;
        ResultListColumn column;
        // Row columns leave both title members as ResultListColumn sets them.
        if (inForHeader)
        {
            column.mOptions = entry.titles;
            // Needs at least one title in the entry; {"DESIGNER", "BANK"} starts out showing
            // DESIGNER.
            column.mOptionText = entry.titles.front();
        }
        column.mWidthFraction = place.width;
        column.mInsetFraction = place.inset;
        column.mJustification = place.justification;
        columns.push_back(std::move(column));
    }
    return columns;
}
} // namespace

std::vector<ResultListColumn> MakePresetColumns(PresetColumnsLayout inLayout, bool inForHeader)
{
    switch (inLayout)
    {
    case kPresetNameOnly: return Columns(kNameOnlyColumns, inForHeader);
    case kPresetTwoColumns: return Columns(kTwoColumns, inForHeader);
    case kPresetThreeColumns: break;
    }
    // Placed after the switch so that an int cast to no enumerator also gets three columns.
    return Columns(kThreeColumns, inForHeader);
}

} // namespace Corvane::JuceCorvaneLib
