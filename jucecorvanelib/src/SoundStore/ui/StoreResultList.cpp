/*
 * Gives the preset list and its header their columns from one table, so that titles and cells
 * share the same widths, and answers questions about the rows by index. Whoever replaces the rows
 * has to call OnRowsChanged afterwards: it drops the stale hover, lays the list out and tells the
 * listeners. The row getters check their index, so an outdated one yields an empty text or a
 * refusal.
 */
#include "jucecorvanelib/src/SoundStore/ui/StoreResultList.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
struct StoreColumn
{
    const char* title;
    float width;
    float inset;
};
// Widths are fractions of the list's width and add up to 1 (0.28 + 3 * 0.24). The order has to
// match the cases of GetCellText, which finds a cell by column number alone.
const StoreColumn kColumns[] = {
    {"Name", 0.28f, 0.005f},
    {"Designer", 0.24f, 0.0f},
    {"Instrument", 0.24f, 0.0f},
    {"Type", 0.24f, 0.0f},
};

std::vector<ResultListColumn> MakeColumns(bool inHeader)
{
    std::vector<ResultListColumn> columns;
    for (const StoreColumn& shape : kColumns)
    {
        ResultListColumn column;
        if (inHeader)
        {
            column.mOptions = {shape.title};
            column.mOptionText = shape.title;
        }
        column.mWidthFraction = shape.width;
        column.mInsetFraction = shape.inset;
        column.mJustification = juce::Justification::centredLeft;
        columns.push_back(column);
    }
    return columns;
}
} // namespace

StoreResultListHeader* StoreResultListHeader::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     SShared& ioShared)
{
    return new StoreResultListHeader(inName, ReadListStyle(inNode, inName, ioShared));
}

StoreResultListHeader::StoreResultListHeader(const std::string& inName, const SResultListInfos& inStyle)
    : ResultListHeader(inName, inStyle)
{
    mColumns = MakeColumns(true);
}

StoreResultList* StoreResultList::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    return new StoreResultList(inName, ReadListStyle(inNode, inName, ioShared));
}

StoreResultList::StoreResultList(const std::string& inName, const SResultListInfos& inStyle)
    : ResultList(inName, inStyle, *this, {})
{
    mMultiSelection = false;
    mDeleteEnabled = false;
    mExtraRows = 0;
    mColumns = MakeColumns(false);
}

std::string StoreResultList::GetCellText(int inRow, int inColumn) const
{
    if (inRow < 0 || inRow >= GetRowCount())
        return {};
    const StoreResultListRow& row = mRows[size_t(inRow)];
    switch (inColumn)
    {
    case 0:
        return row.name;
    case 1:
        return row.soundDesigner;
    case 2:
        return row.instrument;
    case 3:
        return row.type;
    case 4:
        return row.pack;
    default:
        return {};
    }
}

bool StoreResultList::IsRowSelectable(int inRow) const
{
    // A row without a name can't be selected, even when its index is valid.
    return inRow >= 0 && inRow < GetRowCount() && !mRows[size_t(inRow)].name.empty();
}

void StoreResultList::OnRowsChanged()
{
    // The hovered index pointed into the old rows and may now be past the end or on another
    // preset.
    mHoveredRow = -1;
    UpdateLayout();
    repaint();
    mListChanged();
}

int StoreResultList::GetCurrentRow() const
{
    // The highlight may be unset or beyond the present rows, so its range is checked before it
    // wins over the selection.
    if (mHighlightedRow >= 0 && mHighlightedRow < GetRowCount())
        return mHighlightedRow;
    return mSelectedRows.empty() ? -1 : mSelectedRows.front();
}

} // namespace Corvane::JuceCorvaneLib
