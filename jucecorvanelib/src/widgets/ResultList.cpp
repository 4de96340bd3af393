/*
 * Draws rows from a row store and turns mouse and key input into a selection that listeners hear
 * about. Rows share one height derived from the list's width, so positions and row indices convert
 * by division; the list grows as tall as its rows and an enclosing zoomable container scrolls it.
 * The selection is kept in the order of adding, and its last entry is the starting point for
 * ranges and arrow keys. Text too long for its column can slide sideways while its row is hovered.
 * Painting waits for UpdateAfterChildrenLoading, which makes the font size relative to the width.
 */
#include "jucecorvanelib/src/widgets/ResultList.h"

#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Counted between two button releases on the same row; a gap of exactly 399 still makes a double
// click.
constexpr juce::int64 kDoubleClickMs = 399;
} // namespace

ResultList::ResultList(const std::string& inName, const SResultListInfos& inStyle, ISRows& inRows,
                       std::string inFirstRowFont)
    : SmartComponent(inName), mRowStore(inRows), mTextHoverColour(inStyle.mTextHoverColour),
      mTextActiveColour(inStyle.mTextActiveColour), mTextGreyColour(inStyle.mTextGreyColour),
      mBgHoverColour(inStyle.mBgHoverColour), mBgActiveColour(inStyle.mBgActiveColour), mBarColour(inStyle.mBarColour),
      mFont(inStyle.mFont), mFirstRowFont(std::move(inFirstRowFont)), mFontSize(inStyle.mFontSize),
      mRowHeight(inStyle.mRowHeight), mSideMargin(inStyle.mSideMargin), mNonClickableIcon(inStyle.mNonClickableIcon)
{
    RegisterSignal("ListChanged", DeclarativeUI::SignatureIndexOf<void()>, &mListChanged);
    RegisterSignal("ListDoubleClicked", DeclarativeUI::SignatureIndexOf<void()>, &mListDoubleClicked);
    const auto colourSlot = [this](const char* inName, juce::Colour ResultList::*inColour) {
        RegisterSlot<void(const std::string&)>(inName, DeclarativeUI::e_void_string,
                                               [this, inColour](const std::string& inText) {
                                                   this->*inColour = ParseColourSlotText(inText);
                                                   repaint();
                                               });
    };
    colourSlot("SetTextHoverColor", &ResultList::mTextHoverColour);
    colourSlot("SetTextActiveColor", &ResultList::mTextActiveColour);
    colourSlot("SetBgActiveColor", &ResultList::mBgActiveColour);
    setWantsKeyboardFocus(true);
}

ResultList::~ResultList() = default;

int ResultList::GetColumnTextWidth(int inColumn) const
{
    return inColumn >= 0 && size_t(inColumn) < mColumns.size() ? mColumns[size_t(inColumn)].mTextWidth : 0;
}

juce::Font ResultList::RowFont(int inRow) const
{
    const std::string& fontName = inRow == 0 && !mFirstRowFont.empty() ? mFirstRowFont : mFont;
    return ListFont(fontName, mFontSize * float(getWidth()));
}

// The offset is zero or negative, and a column stops at its own overflow: at an offset of -50, a
// text 20 pixels too wide moves by -20 and one 60 too wide by the full -50. The row is checked
// against the store because rows may have gone since it was hovered.
void ResultList::UpdateLongTextScroll(int inRow, int inOffset)
{
    if (inRow < 0 || !mScrollLongTexts || inRow >= mRowStore.GetRowCount())
        return;
    mLongTextOffsets.resize(mColumns.size(), 0);
    const juce::Font font = RowFont(inRow);
    for (size_t column = 0; column < mColumns.size(); ++column)
    {
        const int spare = GetColumnTextWidth(int(column)) -
                          int(std::ceil(font.getStringWidthFloat(mRowStore.GetCellText(inRow, int(column)))));
        // A text that fits keeps its place.
        if (spare <= 0)
            mLongTextOffsets[column] = std::max(spare, inOffset);
    }
    RepaintRow(mHoveredRow);
}

// One cycle rests for kLongTextPause, moves during mLongTextDuration, rests again at the end and
// starts over. With an overflow of -60, half the duration gives an offset of -30. A duration of
// zero keeps the offset at 0 and avoids the division.
void ResultList::AdvanceLongTextScroll()
{
    const float progress = mLongTextDuration > 0.0f
                               ? std::clamp((mLongTextElapsed - kLongTextPause) / mLongTextDuration, 0.0f, 1.0f)
                               : 0.0f;
    UpdateLongTextScroll(mLongTextRow, int(progress * float(mLongTextOverflow)));
    mLongTextElapsed += float(kLongTextTick);
    if (mLongTextElapsed > 2.0f * kLongTextPause + mLongTextDuration)
        mLongTextElapsed = 0.0f;
}

// Has to run before mLongTextRow and mHoveredRow change, because the reset works on the first and
// repaints the second.
void ResultList::StopLongTextScroll()
{
    mLongTextTimer.stopTimer();
    UpdateLongTextScroll(mLongTextRow, 0);
    // Offsets of a row that is gone are dropped too.
    std::fill(mLongTextOffsets.begin(), mLongTextOffsets.end(), 0);
}

// Scales the styled height by current over declared width: 24 at a declared 600 becomes 36 at 900.
// The result is at least 1 because RowAt and GetPaintedRows divide by it.
int ResultList::GetRowHeight() const
{
    const int declared = mXmlBounds[2] > 0 ? mXmlBounds[2] : std::max(1, getWidth());
    return std::max(1, int(float(getWidth()) * mRowHeight / float(declared)));
}

int ResultList::RowAt(int inY) const
{
    const int row = inY / GetRowHeight();
    // The sign is tested separately because integer division rounds towards zero: -5 / 20 is 0 and
    // would hit the first row.
    return inY >= 0 && row < mRowStore.GetRowCount() + mExtraRows ? row : -1;
}

// The upper bound is the row count itself, one past the last stored row. Extra rows end up there,
// and mouseUp takes that value as no row.
int ResultList::ClampRow(int inRow) const
{
    return std::clamp(inRow, 0, mRowStore.GetRowCount());
}

void ResultList::RepaintRow(int inRow)
{
    if (inRow >= 0)
        repaint(0, inRow * GetRowHeight(), getWidth(), GetRowHeight());
}

void ResultList::FitHeightToRows()
{
    const int rows = std::max(1, mRowStore.GetRowCount() + mExtraRows);
    const int height = rows * GetRowHeight();
    if (height != getHeight())
        setSize(getWidth(), height);
}

// Keeps up to three rows visible around the target, fewer when the view is too small for both
// borders. With rows of 20 and a view from 0 to 200 the border is 60; row 8 ends at 180, beyond
// 140, so the top moves to 180 + 60 - 200 = 40. An index outside the list counts as position 0.
void ResultList::ScrollRowIntoView(int inRow)
{
    if (mScroller == nullptr)
        return;
    const int h = GetRowHeight();
    const int y = inRow >= 0 && inRow < mRowStore.GetRowCount() + mExtraRows ? inRow * h : 0;
    const juce::Rectangle<int> view = mScroller->GetViewport().getViewArea();
    const int border = std::min(3 * h, std::max(0, (view.getHeight() - h) / 2));
    int top = view.getY();
    if (y < top + border)
        top = y - border;
    else if (y + h > view.getBottom() - border)
        top = y + h + border - view.getHeight();
    if (top != view.getY())
        mScroller->ScrollTo({view.getX(), std::max(0, top)});
}

void ResultList::ScrollToTop()
{
    if (mScroller != nullptr)
        mScroller->ScrollTo({0, 0});
}

bool ResultList::IsRowSelected(int inRow) const
{
    return std::find(mSelectedRows.begin(), mSelectedRows.end(), inRow) != mSelectedRows.end();
}

// Listeners are not told, so a caller that adds several rows can notify once at the end;
// RemoveFromSelection does tell them.
void ResultList::AddToSelection(int inRow)
{
    if (inRow < 0 || inRow >= mRowStore.GetRowCount() || IsRowSelected(inRow))
        return;
    mSelectedRows.push_back(inRow);
    repaint();
}

void ResultList::RemoveFromSelection(int inRow)
{
    if (inRow < 0 || inRow >= mRowStore.GetRowCount())
        return;
    mSelectedRows.erase(std::remove(mSelectedRows.begin(), mSelectedRows.end(), inRow), mSelectedRows.end());
    NotifySelectionChanged(mSelectedRows);
    repaint();
}

void ResultList::ToggleRowSelection(int inRow)
{
    if (IsRowSelected(inRow))
        RemoveFromSelection(inRow);
    else
        AddToSelection(inRow);
}

// The row added last is the fixed end: from row 2 to row 5 the selection becomes 2, 3, 4, 5. Rows
// are added in ascending order, so the highest one is the fixed end of the next range.
void ResultList::SelectRangeTo(int inRow)
{
    if (mSelectedRows.empty())
        return;
    const int anchor = mSelectedRows.back();
    mSelectedRows.clear();
    for (int row = std::min(anchor, inRow); row <= std::max(anchor, inRow); ++row)
        AddToSelection(row);
    repaint();
}

void ResultList::ClearSelectionAndNotify()
{
    mSelectedRows.clear();
    mHighlightedRow = -1;
    NotifySelectionChanged(mSelectedRows);
    repaint();
}

void ResultList::SelectFirstRowAndFocus()
{
    if (mRowStore.GetRowCount() > 0)
    {
        // The first call sets and reports the selection, the second reports the click, so
        // listeners get what a mouse click would give them.
        SetSelection({0}, true);
        HandleRowClick(Click, 0, 0, {});
    }
    grabKeyboardFocus();
}

void ResultList::SetSelection(const std::vector<int>& inRows, bool inScroll)
{
    // Decided before mSelectedRows is replaced, so that setting the same single row again does not
    // move the view. Several rows do not scroll either.
    if (inScroll)
    {
        if (inRows.empty())
            ScrollToTop();
        else if (inRows.size() == 1 && mSelectedRows != inRows)
            ScrollRowIntoView(inRows.front());
    }
    mSelectedRows = inRows;
    if (!mSelectedRows.empty())
        mHighlightedRow = -1;
    NotifySelectionChanged(mSelectedRows);
    repaint();
}

void ResultList::SetHighlightedRow(int inRow)
{
    mHighlightedRow = inRow;
    if (inRow >= 0)
        ScrollRowIntoView(inRow);
    repaint();
}

// Loops over a copy of the set, as the other notifiers do, so a callback can add or remove
// listeners without invalidating the iterator.
void ResultList::NotifyDeleteRequested(const std::vector<int>& inRows)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnDeleteRequested(inRows);
}

void ResultList::NotifyRowClicked(int inRow, int inClickType)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnRowClicked(inRow, inClickType);
}

void ResultList::NotifySelectionChanged(const std::vector<int>& inRows)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnSelectionChanged(inRows);
}

void ResultList::NotifyRowHovered(int inRow)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnRowHovered(inRow);
}

void ResultList::mouseUp(const juce::MouseEvent& inEvent)
{
    // The clicked list takes the arrow keys.
    if (isShowing() && !hasKeyboardFocus(false))
        grabKeyboardFocus();
    const int count = mRowStore.GetRowCount();
    const int row = ClampRow(RowAt(inEvent.y));
    const juce::int64 time = inEvent.eventTime.toMilliseconds();
    const juce::int64 elapsed = time - mLastClickTime;
    mLastClickTime = time;
    const juce::ModifierKeys modifiers = inEvent.mods;
    // Tested before the selection code, so the second click leaves the selection as the first one
    // made it. Three quick clicks report two double clicks, since each one renews the time.
    if (elapsed <= kDoubleClickMs && row == mLastClickedRow)
    {
        HandleRowClick(DoubleClick, row, inEvent.x, modifiers);
        return;
    }
    if (row >= count)
        return;
    const bool popup = modifiers.isRightButtonDown() || modifiers.isCtrlDown();
    // After a popup click the stored -1 cannot match the next row, which is at least 0, so that
    // click starts afresh.
    mLastClickedRow = popup ? -1 : row;
    if (!mSelectionFrozen)
    {
        // On Windows and Linux JUCE takes Ctrl as the command key, so with multi-selection a Ctrl
        // click toggles the row here although it also counts as a popup click; HandleRowClick then
        // drops it.
        if (mMultiSelection && modifiers.isCommandDown())
        {
            ToggleRowSelection(row);
            NotifySelectionChanged(mSelectedRows);
        }
        else if (mMultiSelection && modifiers.isShiftDown() && !mSelectedRows.empty())
        {
            SelectRangeTo(row);
            NotifySelectionChanged(mSelectedRows);
        }
        else if (IsRowSelectable(row))
        {
            // An empty first cell marks a blank row: the selection stays and no click is reported.
            if (mRowStore.GetCellText(row, 0).empty())
                return;
            ClearSelectionAndNotify();
            ToggleRowSelection(row);
            NotifySelectionChanged(mSelectedRows);
        }
    }
    HandleRowClick(popup ? PopupClick : Click, row, inEvent.x, modifiers);
}

// Reports the click and leaves the selection to the callers. Blank and non-selectable rows are
// dropped, popup clicks pass just with mNotifyPopupClicks, and a single click that changed a
// multi-selection through a modifier key is not reported as a row click.
void ResultList::HandleRowClick(int inClickType, int inRow, int, juce::ModifierKeys inModifiers)
{
    if (mRowStore.GetCellText(inRow, 0).empty())
        return;
    if (inClickType == DoubleClick)
    {
        if (IsRowSelectable(inRow))
        {
            NotifyRowClicked(inRow, DoubleClick);
            mListDoubleClicked();
        }
        return;
    }
    if ((inClickType == PopupClick && !mNotifyPopupClicks) || (inClickType != Click && inClickType != PopupClick))
        return;
    if (mMultiSelection && (inModifiers.isCommandDown() || (inModifiers.isShiftDown() && !mSelectedRows.empty())))
        return;
    if (!IsRowSelectable(inRow))
        return;
    mLongTextElapsed = 0.0f;
    NotifyRowClicked(inRow, inClickType);
}

void ResultList::mouseMove(const juce::MouseEvent& inEvent)
{
    const int count = mRowStore.GetRowCount();
    const int hit = RowAt(inEvent.y);
    const int row = ClampRow(hit);
    if (row == mHoveredRow)
        return;
    StopLongTextScroll();
    mLongTextRow = row;
    RepaintRow(mHoveredRow);
    mHoveredRow = row;
    RepaintRow(row);
    // The most any text of the row overflows its column; the scroll runs only where it shows.
    mLongTextOverflow = 0;
    const juce::Font font = RowFont(row);
    // A 260 pixel text in a 200 pixel column gives -60. The smallest value over the columns sets
    // the duration, so all columns move at one speed and those with less overflow stop early.
    for (size_t column = 0; column < mColumns.size(); ++column)
        mLongTextOverflow = std::min(mLongTextOverflow,
                                     GetColumnTextWidth(int(column)) -
                                         int(std::ceil(font.getStringWidthFloat(mRowStore.GetCellText(row, int(column))))));
    if (mLongTextOverflow != 0 && mScrollLongTexts)
    {
        mLongTextElapsed = 0.0f;
        mLongTextDuration = -float(mLongTextOverflow) * kLongTextPerPixel;
        mLongTextTimer.startTimer(kLongTextTick);
    }
    NotifyRowHovered(hit == count ? -1 : hit);
}

void ResultList::mouseExit(const juce::MouseEvent&)
{
    if (mHoveredRow < 0)
        return;
    StopLongTextScroll();
    RepaintRow(mHoveredRow);
    mHoveredRow = -1;
    NotifyRowHovered(-1);
}

bool ResultList::keyPressed(const juce::KeyPress& inKey)
{
    const int count = mRowStore.GetRowCount();
    if (inKey.getKeyCode() == juce::KeyPress::tabKey && !hasKeyboardFocus(false))
    {
        grabKeyboardFocus();
        return true;
    }
    if (inKey.getKeyCode() == juce::KeyPress::deleteKey)
    {
        // Returning false lets JUCE pass the key on to the parent. The rows are not removed here;
        // listeners receive the selection, which may be empty.
        if (!mDeleteEnabled)
            return false;
        NotifyDeleteRequested(mSelectedRows);
        return true;
    }
    const bool up = inKey.getKeyCode() == juce::KeyPress::upKey;
    const bool down = inKey.getKeyCode() == juce::KeyPress::downKey;
    if ((up || down) && count > 0)
    {
        int target = 0;
        if (!mSelectedRows.empty())
        {
            // Read before the selection is cleared below, and wrapped at both ends: with 5 rows,
            // up from row 0 gives -1 and so row 4, down from row 4 gives 5 and so row 0.
            const int next = mSelectedRows.back() + (up ? -1 : 1);
            target = next < 0 ? count + next : next < count ? next : next - count;
            ScrollRowIntoView(target);
        }
        ClearSelectionAndNotify();
        AddToSelection(target);
        NotifySelectionChanged(mSelectedRows);
        HandleRowClick(Click, target, 0, {});
        repaint();
        return true;
    }
    return SmartComponent::keyPressed(inKey);
}

void ResultList::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    // The container's viewport holds the list; the container itself is further up.
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(parent))
        {
            // The nearest zoomable container ends the search, but it becomes the scroller just
            // when it really holds this list.
            if (zoomable->GetAttached() == this || zoomable->GetViewport().getViewedComponent() == this)
                mScroller = zoomable;
            break;
        }
}

// Turns the font size into a fraction of the width, 14 at 700 becoming 0.02, which RowFont
// multiplies by the current width. A second run would divide again.
void ResultList::UpdateAfterChildrenLoading()
{
    mFontSize /= float(std::max(1, getWidth()));
    mInitialised = true;
}

// Repeats the search for the container, which may have received its content after the list got its
// parent.
void ResultList::InitAfterAllGUILoaded(SShared&)
{
    parentHierarchyChanged();
}

// The height is set first, so the base class and the scrolling work with the final size. While
// mRefreshing is set, the scroll position is left alone.
void ResultList::UpdateLayout()
{
    FitHeightToRows();
    SmartComponent::UpdateLayout();
    if (!mRefreshing)
        ScrollRowIntoView(mSelectedRows.empty() ? 0 : mSelectedRows.front());
    LayOutColumns(mColumns, getWidth(), mSideMargin);
}

// The range is half-open and has a spare row above the view. With rows of 20 and a view from 100
// to 300 it is 4 to 15, so rows 4 to 14 are painted. Clamping to the count leaves out extra rows.
std::pair<int, int> ResultList::GetPaintedRows() const
{
    const int count = mRowStore.GetRowCount();
    if (mScroller == nullptr)
        return {0, count};
    const int h = GetRowHeight();
    const juce::Rectangle<int> view = mScroller->GetViewport().getViewArea();
    return {std::clamp(view.getY() / h - 1, 0, count), std::clamp((view.getBottom() - 1) / h + 1, 0, count)};
}

void ResultList::PaintContent(juce::Graphics& g)
{
    // Before initialisation the font size is not yet relative, and RowFont would multiply it by
    // the whole width.
    if (!mInitialised)
        return;
    const int h = GetRowHeight();
    const int width = getWidth();
    const auto [first, last] = GetPaintedRows();
    const int margin = int(float(width) * mSideMargin);
    const juce::Rectangle<int> clip = g.getClipBounds();
    g.setColour(GetDrawable().mBackground.GetColour());
    g.fillRect(clip);
    if (first >= last)
        return;

    const juce::Colour textColour = GetDrawable().mText.GetColour();
    for (int row = first; row < last; ++row)
    {
        const juce::Rectangle<int> band(margin, row * h, width - margin, h);
        if (!band.intersects(clip))
            continue;
        const bool selected = IsRowSelected(row);
        const bool hovered = row == mHoveredRow || row == mHighlightedRow;
        if (selected || hovered)
        {
            g.setColour(selected ? mBgActiveColour : mBgHoverColour);
            g.fillRect(band);
        }
        g.setColour(textColour.withMultipliedAlpha(0.1f));
        g.fillRect(margin, (row + 1) * h - 1, width - margin, 1);

        g.setFont(RowFont(row));
        juce::Colour primary = textColour;
        juce::Colour secondary = mTextGreyColour;
        AdjustRowColours(primary, secondary, row);
        if (selected)
            primary = secondary = mTextActiveColour;
        else if (hovered)
            primary = secondary = mTextHoverColour;
        const bool selectable = IsRowSelectable(row);
        if (!selectable)
        {
            // The secondary colour is taken from the primary one already dimmed, so it ends at a
            // quarter of the opacity, 0.5 * 0.5.
            primary = primary.withMultipliedAlpha(0.5f);
            secondary = primary.withMultipliedAlpha(0.5f);
        }
        const bool scrolled = mScrollLongTexts && row == mLongTextRow;
        for (size_t column = 0; column < mColumns.size(); ++column)
        {
            const ResultListColumn& geometry = mColumns[column];
            const int textWidth = column == 0 ? geometry.mTextWidth - (selectable ? 0 : h) : GetColumnTextWidth(int(column));
            const int offset = scrolled && column < mLongTextOffsets.size() ? mLongTextOffsets[column] : 0;
            const std::string text = mRowStore.GetCellText(row, int(column));
            g.setColour(column == 0 ? primary : secondary);
            if (offset != 0)
            {
                // Moved left inside its own column, as wide as the text needs.
                juce::Graphics::ScopedSaveState state(g);
                // The drawn width grows by the offset to bring in the hidden end: at -30 a column
                // of 200 draws 230 pixels, starting 30 to the left, and the clip keeps this out of
                // the neighbouring column.
                g.reduceClipRegion(geometry.mTextX, row * h, std::max(0, textWidth), h);
                g.drawText(text, geometry.mTextX + offset, row * h, std::max(0, textWidth - offset), h,
                           juce::Justification(geometry.mJustification), false);
                continue;
            }
            // The last argument asks for an ellipsis: at rest the first column gets one in any
            // case, the others just when long texts do not scroll.
            g.drawText(text, geometry.mTextX, row * h, std::max(0, textWidth), h, juce::Justification(geometry.mJustification),
                       column == 0 || !mScrollLongTexts);
        }
        if (!selectable && !mNonClickableIcon.empty() && !mColumns.empty())
        {
            g.setColour(primary);
            g.setFont(ListFont("fontawesome-webfont.ttf", 1.3f * mFontSize * float(width)));
            g.drawText(mNonClickableIcon, mColumns[0].mTextX, row * h, mColumns[0].mTextWidth - h / 2, h,
                       juce::Justification::centredRight, false);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
