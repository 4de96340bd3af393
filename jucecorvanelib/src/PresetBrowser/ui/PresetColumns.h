#pragma once
// The columns of the preset browser's list in one table, for its header (PresetsResultListHeader:
// the titles, with the choices a title offers) and its rows (PresetsResultList: the texts, which
// PresetBrowserPanel fills, one a column). A column is added here, with its text in the rows'
// filling; widths and insets are fractions of the list's usable width. The header's titles keep
// places of their own beside the rows' texts (their inset, and in two columns their width and
// justification), so each column gives both.

#include "jucecorvanelib/src/widgets/ResultListStyle.h"

#include <cstddef>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

enum PresetColumnsLayout : int
{
    kPresetNameOnly = 0,
    kPresetTwoColumns = 1,
    kPresetThreeColumns = 2,
};

// The most columns a layout has: each row holds a text for every one.
constexpr size_t kMostPresetColumns = 3;

// The layout's columns, left to right, placed as the header or as the rows place them.
std::vector<ResultListColumn> MakePresetColumns(PresetColumnsLayout inLayout, bool inForHeader);

} // namespace Corvane::JuceCorvaneLib
