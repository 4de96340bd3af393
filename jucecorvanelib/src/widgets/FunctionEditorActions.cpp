// The function editor's menus (on the background and on a point), the edits of the whole
// function (doubling, mirroring, shifting) and the pencil.
#include "jucecorvanelib/src/widgets/FunctionEditor.h"

#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"
#include "jucecorvanelib/src/widgets/ISaveAsMenu.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Result ids of the background menu. They start at 1 because JUCE reports 0 for a menu dismissed
// without a choice. kMenuCopyTo has to stay last: every id from it upwards belongs to the copy
// button's blocks, so an entry placed after it would collide with them.
enum BackgroundItem
{
    kMenuReset = 1,
    kMenuDuplicate,
    kMenuHorizontalFlip,
    kMenuVerticalFlip,
    kMenuDeleteSelected,
    kMenuCopyTo   // then one item a block
};

enum PointItem
{
    kMenuDeletePoint = 1,
    kMenuDeleteSelectedPoints,
    kMenuSetLoopStart,
    kMenuSetLoopEnd
};
} // namespace

// ---- the menus --------------------------------------------------------------------------------------

juce::PopupMenu FunctionEditor::BuildBackgroundMenu() const
{
    juce::PopupMenu menu;
    if (mSelectedPoints.empty())
    {
        menu.addItem(kMenuReset, "Reset");
        menu.addItem(kMenuDuplicate, "Duplicate");
        menu.addItem(kMenuHorizontalFlip, "Horizontal Flip");
        menu.addItem(kMenuVerticalFlip, "Vertical Flip");
        // The browser's entry runs its own save as (its result id is none of this menu's).
        if (mSaveAs != nullptr)
            mSaveAs->CreateSaveAsMenu(menu, "Save as...", ".xml");
        if (mCopyBlock != nullptr)
        {
            // The copy button's items (from 1) after this menu's own.
            const juce::PopupMenu items = mCopyBlock->BuildMenu();
            juce::PopupMenu blocks;
            for (juce::PopupMenu::MenuItemIterator it(items); it.next();)
            {
                juce::PopupMenu::Item item = it.getItem();
                // Shifts the copy button's ids past this menu's own: its item 1 becomes 1 + 6 - 1
                // = 6, which is kMenuCopyTo. ApplyBackgroundMenu subtracts the same offset before
                // calling Choose, so the two must change together.
                item.itemID += kMenuCopyTo - 1;
                blocks.addItem(std::move(item));
            }
            menu.addSubMenu("Copy to", blocks);
        }
    }
    else
        menu.addItem(kMenuDeleteSelected, "Delete selected points");
    return menu;
}

// A point inside the selection offers only the bulk deletion; the single-point entries appear for
// unselected points alone.
juce::PopupMenu FunctionEditor::BuildPointMenu(int inIndex) const
{
    juce::PopupMenu menu;
    if (IsSelected(inIndex))
    {
        menu.addItem(kMenuDeleteSelectedPoints, "Delete selected points");
        return menu;
    }
    // The first and last points bound a non-cyclic function, so deletion is offered for them only
    // when the function is cyclic.
    const bool edge = inIndex == 0 || size_t(inIndex) + 1 == mFunction.mPoints.size();
    if (mFunction.mCyclic || !edge)
        menu.addItem(kMenuDeletePoint, "Delete point");
    if (mMode == 2)
    {
        // The two conditions keep the loop start at or before the loop end. With mLoopStart 1 and
        // mSustain 3, point 2 offers both entries, point 0 only the start and point 4 only the
        // end.
        if (inIndex <= mSustain)
            menu.addItem(kMenuSetLoopStart, "Set loop start");
        if (inIndex >= mLoopStart)
            menu.addItem(kMenuSetLoopEnd, "Set loop end");
    }
    else if (mMode == 1)
        menu.addItem(kMenuSetLoopEnd, "Set sustain");
    return menu;
}

void FunctionEditor::ShowBackgroundMenu()
{
    mMenuOpen = true;
    // The menu is asynchronous, so the editor may be deleted while it is open; the callback then
    // finds a null pointer and returns.
    juce::Component::SafePointer<FunctionEditor> self(this);
    BuildBackgroundMenu().showMenuAsync(juce::PopupMenu::Options().withMousePosition(), [self](int inResult) {
        if (self == nullptr)
            return;
        self->mMenuOpen = false;
        self->ApplyBackgroundMenu(inResult);
    });
}

void FunctionEditor::ShowPointMenu(int inIndex, DraggablePoint& ioPoint)
{
    mMenuOpen = true;
    juce::Component::SafePointer<FunctionEditor> self(this);
    BuildPointMenu(inIndex).showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&ioPoint),
                                          [self, inIndex](int inResult) {
                                              if (self == nullptr)
                                                  return;
                                              self->mMenuOpen = false;
                                              self->ApplyPointMenu(inIndex, inResult);
                                          });
}

// The scope joins all writes of the chosen entry into one undo step. A dismissed menu arrives as
// 0, which matches no case and lies below kMenuCopyTo, so nothing happens.
void FunctionEditor::ApplyBackgroundMenu(int inResult)
{
    const ActionScope action(*this);
    switch (inResult)
    {
    case kMenuReset:
        Clear(true);
        if (mResetSignal)
            (*mResetSignal)();
        break;
    case kMenuDuplicate: DoubleCurve(); break;
    case kMenuHorizontalFlip: MirrorHorizontal(); break;
    case kMenuVerticalFlip: MirrorVertical(); break;
    case kMenuDeleteSelected: DeleteSelectedPoints(); break;
    default:
        if (mCopyBlock != nullptr && inResult >= kMenuCopyTo)
            mCopyBlock->Choose(inResult - (kMenuCopyTo - 1));
        break;
    }
}

void FunctionEditor::ApplyPointMenu(int inIndex, int inResult)
{
    // The index was captured when the menu opened and the function may have shrunk since, so it is
    // checked again before use.
    if (inIndex < 0 || size_t(inIndex) >= mFunction.mPoints.size())
        return;
    const ActionScope action(*this);
    switch (inResult)
    {
    case kMenuDeletePoint: DeletePoint(size_t(inIndex)); break;
    case kMenuDeleteSelectedPoints: DeleteSelectedPoints(); break;
    case kMenuSetLoopStart: SetLoopStartPoint(inIndex); break;
    // Also serves "Set sustain" of mode 1, which shares this id because mSustain holds both the
    // sustain point and the loop end.
    case kMenuSetLoopEnd: SetSustainPoint(inIndex); break;
    default: break;
    }
}

// ---- the whole function -----------------------------------------------------------------------------

void FunctionEditor::FunctionReplaced()
{
    // Selections are kept by index and would name other points after the replacement, so they are
    // dropped before the components are rebuilt.
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    RebuildPoints();
    WriteFunction();
    repaint();
}

void FunctionEditor::DoubleCurve()
{
    if (mFunction.Double(mAttributes.mPointsLimit))
        FunctionReplaced();
}

void FunctionEditor::MirrorHorizontal()
{
    mFunction.MirrorHorizontal();
    FunctionReplaced();
}

void FunctionEditor::MirrorVertical()
{
    mFunction.MirrorVertical();
    FunctionReplaced();
}

void FunctionEditor::Shift(int32_t inDirection)
{
    // The empty check also protects the modulo by the point count below from a division by zero.
    if (mFunction.mPoints.empty() || !mFunction.mCyclic)
        return;
    // One grid column; a finer step for the coarsest grids.
    const int n = mGridColumns;
    // The shift is 1 / step of the width: 16 columns move by 1/16, 3 columns by 1/6, and 1 or 2
    // columns by 1/4.
    const float step = n == 3 ? 6.0f : n < 3 ? 4.0f : float(n);
    const int wrapped = mFunction.Shift((inDirection == -1 ? -1.0f : 1.0f) / step);
    // Adding count before the modulo keeps a backward wrap from going negative: with 5 points,
    // index 0 and wrapped -1, (0 - 1 + 5) % 5 gives 4.
    const auto count = int32_t(mFunction.mPoints.size());
    // The sustain and loop start points follow their points.
    StoreSustain((mSustain + wrapped + count) % count);
    StoreLoopStart((mLoopStart + wrapped + count) % count);
    FunctionReplaced();
}

void FunctionEditor::DrawAt(const juce::MouseEvent& inEvent)
{
    if (mJustDeselected)
        return;
    const int n = std::max(1, mGridColumns);
    const float u = std::clamp((inEvent.position.x - mScreen.mMargin) / (mScreen.mWidth - 2.0f * mScreen.mMargin), 0.0f, 1.0f);
    // At the right border u is 1 and the floor gives n, one past the last column; the clamp brings
    // it back to n - 1.
    const int column = std::clamp(int(std::floor(u * float(n))), 0, n - 1);
    const float level =
        std::clamp(1.0f - (inEvent.position.y - mScreen.mMargin) / (mScreen.mHeight - 2.0f * mScreen.mMargin), 0.0f, 1.0f);
    const int32_t oldSustain = mSustain, oldLoopStart = mLoopStart;
    // A new column is drawn only with room for four more points, so at a limit of 32 with at most
    // 28 present. Otherwise the else branch just changes levels of existing points.
    if ((!mDrawing || column != mLastColumn) && mFunction.mPoints.size() + 4 <= mAttributes.mPointsLimit)
    {
        // Every column from the one after the last drawn towards this one.
        const int step = !mDrawing ? 0 : column > mLastColumn ? 1 : -1;
        // A fast drag can skip columns: from 3 to 6 this draws 4, 5 and 6, from 6 to 3 it draws 5,
        // 4 and 3. The first column of a stroke has step 0 and leaves after one pass.
        for (int c = mDrawing ? mLastColumn + step : column;; c += step)
        {
            const FunctionPoints::Drawn drawn = mFunction.DrawColumn(c, n, level, mDrawMode);
            // The sustain and loop start points stay on their points.
            for (const size_t index : drawn.mInserted)
            {
                // An insertion at the index itself pushes the point up, hence >=; a deletion below
                // moves it down only for a strictly smaller index, hence >. Sustain 3 becomes 4
                // after an insertion at 2, and 3 again after a deletion at 2.
                mSustain += mSustain >= int32_t(index) ? 1 : 0;
                mLoopStart += mLoopStart >= int32_t(index) ? 1 : 0;
            }
            for (const size_t index : drawn.mDeleted)
            {
                mSustain -= mSustain > int32_t(index) ? 1 : 0;
                mLoopStart -= mLoopStart > int32_t(index) ? 1 : 0;
            }
            // Each column may add four points: the function stops growing at the limit.
            if (c == column || step == 0 || mFunction.mPoints.size() + 4 > mAttributes.mPointsLimit)
                break;
        }
        mLastColumn = column;
        mDrawing = true;
    }
    else
    {
        const float a = float(column) / float(n);
        const float b = float(column + 1) / float(n);
        auto& points = mFunction.mPoints;
        if (mDrawMode != FunctionPoints::kRampUp)
        {
            // Finds the last point at or before the column's left edge, so of several points
            // sharing that x the rightmost is taken. If none is found, last stays at size and the
            // bounds test below rejects it; point 0 is left alone too.
            size_t last = points.size();
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i].mX <= a)
                    last = i;
            if (last != 0 && last + 1 < points.size())
                points[last].mY = level;
        }
        // The right edge takes the level for steps and upward ramps, the left edge above for steps
        // and downward ramps; a step therefore moves both.
        if (mDrawMode != FunctionPoints::kRampDown)
            for (FunctionPoint& point : points)
                if (point.mX >= b)
                {
                    point.mY = level;
                    break;
                }
    }
    // The loops adjusted the members in place. The old values are put back first, so that the
    // Store calls begin from the state before this edit and receive the new indices as arguments.
    const int32_t sustain = mSustain, loopStart = mLoopStart;
    mSustain = oldSustain;
    mLoopStart = oldLoopStart;
    StoreSustain(sustain);
    StoreLoopStart(loopStart);
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    RebuildPoints();
    WriteFunction();
}

} // namespace Corvane::JuceCorvaneLib
