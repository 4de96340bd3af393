// The macro panel's row selection and the deletions it leads to.

#include "vodizivudo/src/Macros/MacroContentPanel.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

// False without a family or past its last slot, so callers may pass any row index.
bool MacroContentPanel::IsRowUsed(size_t inRow) const
{
    const MappingFamily* family = EditedFamily();
    int32_t target = kNoMapping;
    return family != nullptr && inRow < family->mSources.size() &&
           mManager.FindTargetAt(uint32_t(family->mSources[inRow]), inRow, target);
}

// The rows come in ascending order and as a copy, which stays valid when a refresh rewrites
// mSelected.
std::vector<size_t> MacroContentPanel::SelectedRows() const
{
    std::vector<size_t> rows;
    for (size_t n = 0; n < mSelected.size(); ++n)
        if (mSelected[n])
            rows.push_back(n);
    return rows;
}

void MacroContentPanel::ShowSelection()
{
    // The rows' buttons toggle themselves when clicked: the selection puts them right.
    for (size_t n = 0; n < mRows.size(); ++n)
        if (mRows[n].mButton->GetToggleState() != mSelected[n])
            mRows[n].mButton->SetToggleState(mSelected[n]);
}

void MacroContentPanel::SelectByClick(size_t inRow, bool inShift, bool inCommand)
{
    if (inShift)
    {
        // From the row last selected alone (this one when there is none) to this one.
        if (mSelectedIndex < 0 || size_t(mSelectedIndex) >= mSelected.size())
            mSelectedIndex = int32_t(inRow);
        // The range works in both directions. With the start at row 1, Shift-click on row 3
        // selects 1 to 3; the start stays at 1, so Shift-click on row 0 then selects 0 and 1. Free
        // rows in between are left out, and rows outside lose their selection.
        const size_t low = std::min(size_t(mSelectedIndex), inRow);
        const size_t high = std::max(size_t(mSelectedIndex), inRow);
        for (size_t n = 0; n < mSelected.size(); ++n)
            mSelected[n] = n >= low && n <= high && IsRowUsed(n);
    }
    else if (inCommand)
    {
        // Other rows keep their state. Adding a row makes it the start of the next Shift range;
        // removing one leaves the start where it was.
        mSelected[inRow] = !mSelected[inRow];
        if (mSelected[inRow])
            mSelectedIndex = int32_t(inRow);
    }
    else
    {
        // A plain click on a selected row clears everything: with rows 0 and 2 selected, clicking
        // 2 leaves none and no start for a range.
        const bool on = !mSelected[inRow];
        std::fill(mSelected.begin(), mSelected.end(), false);
        mSelected[inRow] = on;
        mSelectedIndex = on ? int32_t(inRow) : -1;
    }
}

void MacroContentPanel::onSmartComponentClicked(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                                                const juce::MouseEvent& inEvent)
{
    // The null test matters, because mAddDestination is null before the build and after its button
    // is destroyed.
    if (inComponent != nullptr && inComponent == mAddDestination)
    {
        // The button's parameter ("MapAssignModeOn") has turned assign mode on or off already.
        if (mManager.IsAssignModeOn())
        {
            const uint32_t slot = mManager.GetCurrentSlot();
            mManager.SetEditedPart(slot);
            if (MacroContentPanelHooks* panel = mManager.GetPanelHooks())
                panel->OpenEditViewPanel(slot);
        }
        Refresh();
        return;
    }
    const MappingFamily* family = EditedFamily();
    if (family == nullptr)
        return;
    const size_t count = std::min(family->mSources.size(), mRows.size());
    for (size_t n = 0; n < count; ++n)
    {
        if (mRows[n].mButton != inComponent)
            continue;
        // Later steps rely on this check: SelectByClick does not test the clicked row itself on a
        // plain or Command-click.
        if (!IsRowUsed(n))
        {
            // A free slot has nothing to select: its row stays as it was.
            ShowSelection();
            return;
        }
        if (inEvent.mods.isPopupMenu())
        {
            ShowSelection();
            // With rows 1 and 2 selected, a right click on 2 takes both, and one on 0 takes only
            // 0. The selection itself doesn't change.
            const std::vector<size_t> rows = mSelected[n] ? SelectedRows() : std::vector<size_t>{n};
            juce::PopupMenu menu;
            menu.addItem(1, "Delete");
            // The menu answers after this method has returned, when the panel may be gone; the
            // pointer is null then. The rows are captured by value, so the deletion applies to
            // those chosen when the menu opened.
            juce::Component::SafePointer<MacroContentPanel> alive(this);
            menu.showMenuAsync(juce::PopupMenu::Options()
                                   .withTargetComponent(inComponent)
                                   .withMinimumWidth(inComponent->getWidth()),
                               [alive, n, rows](int inItemId) {
                                   if (alive == nullptr || inItemId != 1)
                                       return;
                                   CLOG("gui", 2, "Right-Click - Delete Mapping ", n + 1);
                                   alive->DeleteMappings(rows);
                               });
            return;
        }
        SelectByClick(n, inEvent.mods.isShiftDown(), inEvent.mods.isCommandDown());
        ShowSelection();
        // The row clicked, selected, is the destination being edited; unselected, none is.
        int32_t target = kNoMapping;
        // A Shift or Command-click can leave several rows selected; only the clicked one's
        // destination is published.
        if (mSelected[n])
            mManager.FindTargetAt(uint32_t(family->mSources[n]), n, target);
        mManager.SetCurrentAssignTarget(target);
        // Without the focus, Delete or Command+A pressed next might go to another component.
        grabKeyboardFocus();
        return;
    }
}

bool MacroContentPanel::keyPressed(const juce::KeyPress& inKey)
{
    // False lets JUCE offer the key to the parent component.
    if (EditedFamily() == nullptr)
        return false;
    if (inKey.getModifiers().isCommandDown() && (inKey.getKeyCode() == 'a' || inKey.getKeyCode() == 'A'))
    {
        // The first row alone decides: if it is selected, the key clears all rows, even when
        // others in use were not selected yet.
        const bool on = mSelected.empty() || !mSelected[0];
        for (size_t n = 0; n < mSelected.size(); ++n)
            mSelected[n] = on && IsRowUsed(n);
        ShowSelection();
        return true;
    }
    if (inKey.getKeyCode() == juce::KeyPress::deleteKey || inKey.getKeyCode() == juce::KeyPress::backspaceKey)
    {
        const std::vector<size_t> rows = SelectedRows();
        // Nothing to delete, but the key still counts as handled.
        if (rows.empty())
            Refresh();
        else
            DeleteMappings(rows);
        return true;
    }
    return false;
}

void MacroContentPanel::DeleteMappings(const std::vector<size_t>& inRows)
{
    const MappingFamily* family = EditedFamily();
    if (family == nullptr || family->mSources.empty() || inRows.empty())
        return;
    // The first slot's source stands for the macro in every call below; the row index tells which
    // slot to free.
    const uint32_t source = uint32_t(family->mSources[0]);
    // Each freed slot refreshes the panel through the manager: it refreshes once, at the end.
    mUpdating = true;
    // Follows mUpdating, so a refresh it leads to is held back, and comes before the step opens,
    // which encloses only the freed slots.
    mManager.SetCurrentAssignTarget(kNoMapping);
    mManager.BeginUndoStep(inRows.size() > 1 ? "Delete macro destinations" : "Delete macro destination");
    // All slots are freed inside one open step, so a single undo covers them: rows 0 and 2 need
    // one undo, not two.
    for (size_t n : inRows)
        mManager.SetMappedParameterModelAndNotify(source, kNoMapping, int32_t(n));
    mManager.EndUndoStep();
    // Must be reset before the call below, which would otherwise return at once and leave the
    // deleted rows on display.
    mUpdating = false;
    Refresh();
}

} // namespace Corvane::VodizivUdo
