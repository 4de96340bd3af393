#pragma once
// What a multi-column browser's column shows, as one text for the tests' comparisons.

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"

#include <string>

namespace Corvane::Test
{

// The texts of the column's rows, the selected one marked "*", the pre-selected one "^"; "none"
// for a column the browser does not have.
inline std::string ColumnText(const JuceCorvaneLib::IMCBBrowser& inBrowser, size_t inIndex)
{
    if (inIndex >= inBrowser.GetLists().size())
        return "none";
    const JuceCorvaneLib::MCBBrowserListContainer& list = *inBrowser.GetLists()[inIndex];
    std::string text;
    for (size_t row = 0; row < list.GetItemCount(); ++row)
    {
        const JuceCorvaneLib::IMCBBrowserItem* item = list.GetItem(row);
        text += (text.empty() ? "" : ", ") + (item != nullptr ? item->GetText() : std::string("?")) +
                (row == list.mSelectedIndex ? "*" : "") + (row == list.mPreSelectedIndex ? "^" : "");
    }
    return text;
}

} // namespace Corvane::Test
