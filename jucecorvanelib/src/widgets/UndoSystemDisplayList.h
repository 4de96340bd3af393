#pragma once
// UndoSystemDisplayList ("undosystemdisplaylist"): the controller's undo history as a one-column
// result list, one row per position ("Initial State" first), the current position selected. A
// row picked moves the history there, undoing or redoing several steps at once. With
// "text-gradient" (default on) older rows are drawn darker: the brightness of the text colour
// goes from 60 % on the first row to full on the last. After every change of the history the rows
// are rebuilt and the list scrolls so that two rows above the current one stay in view. Without a
// history (a preset manager that gives none) the list keeps its one empty row.
// Threads: the message thread.

#include "jucecorvanelib/src/Preset/IUndoSystem.h"
#include "jucecorvanelib/src/widgets/ResultList.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

struct SUndoSystemDisplayListRow
{
    std::string mText;
};

class UndoSystemDisplayList : public ResultList,
                              public SRows<SUndoSystemDisplayListRow>,
                              public IUndoSystem::Listener
{
public:
    static UndoSystemDisplayList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared, IUndoSystemGetter* inGetter);

    UndoSystemDisplayList(const std::string& inName, IUndoSystemGetter* inGetter, const SResultListInfos& inStyle);
    ~UndoSystemDisplayList() override;

    std::string GetCellText(int inRow, int inColumn) const override;
    void OnRowsChanged() override;
    void UndoSystemChanged() override;
    void NotifySelectionChanged(const std::vector<int>& inRows) override;
    void AdjustRowColours(juce::Colour& ioPrimary, juce::Colour& ioSecondary, int inRow) const override;

    bool mTextGradient = false;

private:
    void ScrollToCurrent();

    IUndoSystemGetter* mGetter;
};

} // namespace Corvane::JuceCorvaneLib
