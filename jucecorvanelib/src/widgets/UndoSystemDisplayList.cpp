#include "jucecorvanelib/src/widgets/UndoSystemDisplayList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

UndoSystemDisplayList* UndoSystemDisplayList::Create(const rapidxml::xml_node<char>* inNode,
                                                     const std::string& inName, SShared& ioShared,
                                                     IUndoSystemGetter* inGetter)
{
    const SResultListInfos style = ReadListStyle(inNode, inName, ioShared);
    const rapidxml::xml_node<char>* styleNode = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto list = std::make_unique<UndoSystemDisplayList>(inName, inGetter, style);
    list->mTextGradient =
        XMLUtils::GetBoolAttribute("text-gradient", inNode, styleNode, true, ioShared.mDoubleConstants);
    return list.release();
}

UndoSystemDisplayList::UndoSystemDisplayList(const std::string& inName, IUndoSystemGetter* inGetter,
                                             const SResultListInfos& inStyle)
    : ResultList(inName, inStyle, *this, {}), mGetter(inGetter)
{
    mRows.push_back({});
    if (mGetter != nullptr)
        mGetter->AddUndoSystemListener(this);
    ResultListColumn column;
    column.mWidthFraction = 1.0f;
    column.mInsetFraction = 0.005f;
    column.mJustification = juce::Justification::centredLeft;
    mColumns.push_back(column);
    mExtraRows = 0;
    // A long step or parameter name scrolls while the pointer rests on its row.
    mScrollLongTexts = true;
    UndoSystemChanged();
}

UndoSystemDisplayList::~UndoSystemDisplayList()
{
    if (mGetter != nullptr)
        mGetter->RemoveUndoSystemListener(this);
}

std::string UndoSystemDisplayList::GetCellText(int inRow, int) const
{
    return inRow >= 0 && inRow < GetRowCount() ? mRows[size_t(inRow)].mText : std::string();
}

void UndoSystemDisplayList::UndoSystemChanged()
{
    if (mGetter == nullptr)
        return;
    const IUndoSystem& history = mGetter->GetUndoSystem();
    const int current = history.GetCurrentTransactionIndex();
    const int count = history.GetTransactionCount();
    mRows.clear();
    for (int i = 0; i <= count; ++i)
        mRows.push_back({history.GetTransactionName(i)});
    mSelectedRows = {current};
    OnRowsChanged();
    ScrollToCurrent();
}

void UndoSystemDisplayList::ScrollToCurrent()
{
    if (mScroller == nullptr || mSelectedRows.empty())
        return;
    const int first = std::max(mSelectedRows.front(), 2) - 2;
    const int offset = first < GetRowCount() + mExtraRows ? first * GetRowHeight() : 0;
    mScroller->ScrollTo({0, offset});
}

void UndoSystemDisplayList::OnRowsChanged()
{
    mHoveredRow = -1;
    mRefreshing = true;
    UpdateLayout();
    mRefreshing = false;
    repaint();
}

void UndoSystemDisplayList::NotifySelectionChanged(const std::vector<int>& inRows)
{
    ResultList::NotifySelectionChanged(inRows);
    if (inRows.size() == 1 && mGetter != nullptr)
        mGetter->GetUndoSystem().GoToTransaction(inRows.front());
}

void UndoSystemDisplayList::AdjustRowColours(juce::Colour& ioPrimary, juce::Colour&, int inRow) const
{
    if (!mTextGradient)
        return;
    const int count = GetRowCount();
    // With one row there is no age to show: full brightness.
    const float brightness =
        count > 1 ? std::min(1.0f, ioPrimary.getBrightness() * (0.6f + 0.4f * float(inRow) / float(count - 1))) : 1.0f;
    ioPrimary = juce::Colour::fromHSV(ioPrimary.getHue(), ioPrimary.getSaturation(), brightness, ioPrimary.getFloatAlpha());
}

} // namespace Corvane::JuceCorvaneLib
