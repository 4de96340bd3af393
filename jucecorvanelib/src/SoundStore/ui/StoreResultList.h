#pragma once
// The pack page's preset list ("storeresultlist") and its header ("storeresultlistheader"): name,
// designer, instrument and type of the presets of the chosen packs. The store controller replaces
// the rows; the store panel loads a clicked row's preset and turns the header's sort into the
// controller's order. Single selection, no delete key, no dragging.
// Threads: the message thread.

#include "jucecorvanelib/src/SoundStore/StoreViews.h"
#include "jucecorvanelib/src/widgets/ResultList.h"
#include "jucecorvanelib/src/widgets/ResultListHeader.h"

namespace Corvane::JuceCorvaneLib
{

class StoreResultListHeader : public ResultListHeader
{
public:
    static StoreResultListHeader* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared);
    StoreResultListHeader(const std::string& inName, const SResultListInfos& inStyle);
};

class StoreResultList : public ResultList, public SRows<StoreResultListRow>
{
public:
    static StoreResultList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    StoreResultList(const std::string& inName, const SResultListInfos& inStyle);

    // Columns 0 to 3 as shown, 4 the pack name; empty outside the rows.
    std::string GetCellText(int inRow, int inColumn) const override;
    bool IsRowSelectable(int inRow) const override;
    // The rows were replaced: nothing hovered, laid out again without scrolling to the selection.
    void OnRowsChanged() override;
    // The row a click or a key step would act on: the highlighted row, else the first selected one.
    int GetCurrentRow() const;
};

} // namespace Corvane::JuceCorvaneLib
