#pragma once
// The scrolling list of rows in columns on which the browser's result lists build. A row store
// (ISRows, usually the derived list itself) gives the row count and the cell texts; the list draws
// them, highlights the selected, hovered and highlighted rows, selects with the mouse (Command and
// Shift extend) and the up and down keys, and tells its listeners of clicks, double clicks (two
// releases on one row within 399 ms), hover, selection changes and the delete key. Inside a
// zoomable container attached to it, the list keeps the selected row in view. With
// mScrollLongTexts on, the texts of the hovered row that are wider than their column scroll to
// their end and back (a rest of 500 ms at either end, 20 ms a pixel) and are otherwise cut without
// an ellipsis (the first column keeps its ellipsis); off, they end with an ellipsis and never move.
// Signals "ListChanged" and "ListDoubleClicked"; slots "SetTextHoverColor", "SetTextActiveColor",
// "SetBgActiveColor" (hexadecimal ARGB).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/ResultListStyle.h"

#include <set>

namespace Corvane::JuceCorvaneLib
{

class ZoomableComponent;

class ISRows
{
public:
    virtual ~ISRows() = default;
    virtual int GetRowCount() const = 0;
    // Empty for a row out of range.
    virtual std::string GetCellText(int inRow, int inColumn) const = 0;
    // The owner calls it after changing the rows.
    virtual void OnRowsChanged() = 0;
};

template <class T>
class SRows : public ISRows
{
public:
    int GetRowCount() const override { return int(mRows.size()); }
    std::vector<T> mRows;
};

class ResultList : public DeclarativeUI::SmartComponent
{
public:
    enum ClickType : int
    {
        DoubleClick = 0,
        Click = 1,
        PopupClick = 2,
    };

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnRowClicked(int inRow, int inClickType) = 0;
        virtual void OnDeleteRequested(const std::vector<int>& inRows) = 0;
        virtual void OnSelectionChanged(const std::vector<int>& inRows) = 0;
        virtual void OnRowHovered(int inRow) = 0;
    };

    ResultList(const std::string& inName, const SResultListInfos& inStyle, ISRows& inRows, std::string inFirstRowFont);
    ~ResultList() override;

    // The long-text scroll's timing, in milliseconds.
    static constexpr float kLongTextPause = 500.0f;
    static constexpr int kLongTextTick = 30;
    static constexpr float kLongTextPerPixel = 20.0f;

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void parentHierarchyChanged() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;

    virtual void HandleRowClick(int inClickType, int inRow, int inX, juce::ModifierKeys inModifiers);
    virtual bool IsRowSelectable(int /*inRow*/) const { return true; }
    virtual void NotifyDeleteRequested(const std::vector<int>& inRows);
    virtual void NotifyRowClicked(int inRow, int inClickType);
    virtual void NotifySelectionChanged(const std::vector<int>& inRows);
    virtual void NotifyRowHovered(int inRow);
    virtual void SetSelection(const std::vector<int>& inRows, bool inScroll);
    virtual void SetHighlightedRow(int inRow);
    // The width the texts of a column have; 0 for a column that does not exist.
    virtual int GetColumnTextWidth(int inColumn) const;
    // The primary and secondary text colours of a row before selection and hover apply.
    virtual void AdjustRowColours(juce::Colour& /*ioPrimary*/, juce::Colour& /*ioSecondary*/, int /*inRow*/) const {}

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }
    bool IsRowSelected(int inRow) const;
    void AddToSelection(int inRow);
    void RemoveFromSelection(int inRow);
    void ToggleRowSelection(int inRow);
    void SelectRangeTo(int inRow);
    void SelectFirstRowAndFocus();
    // The row at the vertical position, -1 outside the rows and the extra rows.
    int RowAt(int inY) const;
    int GetRowHeight() const;
    // Scrolls the container so that the row lies at least three rows inside the visible area.
    void ScrollRowIntoView(int inRow);
    void ScrollToTop();
    // The rows to paint, first inclusive, last exclusive: those in the container's visible area and
    // one either side, every row without a container.
    std::pair<int, int> GetPaintedRows() const;

    const std::vector<int>& GetSelectedRows() const { return mSelectedRows; }
    int GetHoveredRow() const { return mHoveredRow; }
    int GetHighlightedRow() const { return mHighlightedRow; }
    ZoomableComponent* GetScroller() const { return mScroller; }
    const std::vector<ResultListColumn>& GetColumns() const { return mColumns; }
    // The row whose long texts scroll (-1: none) and how far each column's text is moved left now
    // (0 or negative).
    int GetLongTextRow() const { return mLongTextRow; }
    const std::vector<int>& GetLongTextOffsets() const { return mLongTextOffsets; }
    bool IsLongTextScrolling() const { return mLongTextTimer.isTimerRunning(); }
    juce::Colour GetTextActiveColour() const { return mTextActiveColour; }

    bool mMultiSelection = true;
    bool mSelectionFrozen = false;
    bool mDeleteEnabled = true;
    bool mNotifyPopupClicks = false;
    int mExtraRows = 1;
    bool mScrollLongTexts = false;

protected:
    // The list is as high as its rows (one row at least).
    void FitHeightToRows();
    void RepaintRow(int inRow);
    void ClearSelectionAndNotify();
    int ClampRow(int inRow) const;
    // The font of a row's texts.
    juce::Font RowFont(int inRow) const;
    // One tick of the long-text scroll; and the texts of the row moved left by inOffset, as far
    // as each one's overflow allows.
    void AdvanceLongTextScroll();
    void UpdateLongTextScroll(int inRow, int inOffset);
    // The scroll stopped and every text back in place.
    void StopLongTextScroll();

    std::set<IListener*> mListeners;
    ISRows& mRowStore;
    bool mInitialised = false;
    juce::int64 mLastClickTime = 0;
    int mLastClickedRow = -1;
    juce::Colour mTextHoverColour, mTextActiveColour, mTextGreyColour, mBgHoverColour, mBgActiveColour, mBarColour;
    std::string mFont;
    std::string mFirstRowFont;
    float mFontSize = 0.0f;
    float mRowHeight = 0.0f;
    float mSideMargin = 0.0f;
    std::string mNonClickableIcon;
    std::vector<int> mSelectedRows;
    int mHoveredRow = -1;
    int mHighlightedRow = -1;
    std::vector<ResultListColumn> mColumns;
    ZoomableComponent* mScroller = nullptr;
    bool mRefreshing = false;
    // The long-text scroll of the hovered row: the cycle's length and time so far (ms), the largest
    // overflow (0 or negative pixels), the row and each column's offset.
    struct LongTextTimer : juce::Timer
    {
        explicit LongTextTimer(ResultList& inList) : mList(inList) {}
        void timerCallback() override { mList.AdvanceLongTextScroll(); }
        ResultList& mList;
    } mLongTextTimer{*this};
    float mLongTextDuration = 0.0f;
    float mLongTextElapsed = 0.0f;
    int mLongTextOverflow = 0;
    int mLongTextRow = -1;
    std::vector<int> mLongTextOffsets;
    DeclarativeUI::Signal<void()> mListChanged;
    DeclarativeUI::Signal<void()> mListDoubleClicked;
};

} // namespace Corvane::JuceCorvaneLib
