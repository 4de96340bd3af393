// The macro panel's row selection and the deletions it leads to.

#include "vodizivudo/src/Macros/MacroContentPanel.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

bool MacroContentPanel::IsRowUsed(size_t inMacro, size_t inSlot) const
{
    const SlotRecord& record = mManager.GetSlot(0);
    int32_t target = kNoMapping;
    return inMacro < record.mMacroParams.size() &&
           mManager.FindTargetAt(uint32_t(record.mMacroParams[inMacro]), inSlot, target);
}

bool MacroContentPanel::IsRowSelected(size_t inMacro, size_t inSlot) const
{
    return inMacro < mSelected.size() && inSlot < mSelected[inMacro].size() && mSelected[inMacro][inSlot];
}

std::vector<size_t> MacroContentPanel::SelectedRows(size_t inMacro) const
{
    std::vector<size_t> rows;
    if (inMacro < mSelected.size())
        for (size_t n = 0; n < mSelected[inMacro].size(); ++n)
            if (mSelected[inMacro][n])
                rows.push_back(n);
    return rows;
}

void MacroContentPanel::ShowSelection()
{
    for (size_t m = 0; m < mRows.size(); ++m)
        for (size_t n = 0; n < mRows[m].size(); ++n)
            if (auto* button = dynamic_cast<JuceCorvaneLib::Button*>(mRows[m][n]))
                if (button->GetToggleState() != mSelected[m][n])
                    button->SetToggleState(mSelected[m][n]);
}

void MacroContentPanel::SelectByClick(size_t inMacro, size_t inSlot, bool inShift, bool inCommand)
{
    std::vector<bool>& selected = mSelected[inMacro];
    if (inShift)
    {
        // From the row last selected alone (this one when there is none) to this one.
        if (mAnchor < 0 || size_t(mAnchor) >= selected.size())
            mAnchor = int32_t(inSlot);
        const size_t low = std::min(size_t(mAnchor), inSlot);
        const size_t high = std::max(size_t(mAnchor), inSlot);
        for (size_t n = 0; n < selected.size(); ++n)
            selected[n] = n >= low && n <= high && IsRowUsed(inMacro, n);
    }
    else if (inCommand)
    {
        selected[inSlot] = !selected[inSlot];
        if (selected[inSlot])
            mAnchor = int32_t(inSlot);
    }
    else
    {
        const bool on = !selected[inSlot];
        std::fill(selected.begin(), selected.end(), false);
        selected[inSlot] = on;
        mAnchor = on ? int32_t(inSlot) : -1;
    }
}

void MacroContentPanel::onSmartComponentClicked(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                                                const juce::MouseEvent& inEvent)
{
    for (size_t m = 0; m < mRows.size(); ++m)
        for (size_t n = 0; n < mRows[m].size(); ++n)
        {
            if (mRows[m][n] != inComponent)
                continue;
            if (!IsRowUsed(m, n))
            {
                // A free slot has nothing to select: its row stays as it was.
                ShowSelection();
                return;
            }
            if (inEvent.mods.isPopupMenu())
            {
                ShowSelection();
                const std::vector<size_t> rows = mSelected[m][n] ? SelectedRows(m) : std::vector<size_t>{n};
                juce::PopupMenu menu;
                menu.addItem(1, "Delete");
                juce::Component::SafePointer<MacroContentPanel> alive(this);
                menu.showMenuAsync(juce::PopupMenu::Options()
                                       .withTargetComponent(inComponent)
                                       .withMinimumWidth(inComponent->getWidth()),
                                   [alive, m, n, rows](int inItemId) {
                                       if (alive == nullptr || inItemId != 1)
                                           return;
                                       CLOG("gui", 2, "Right-Click - Delete Mapping ", n + 1);
                                       alive->DeleteMappings(m, rows);
                                   });
                return;
            }
            SelectByClick(m, n, inEvent.mods.isShiftDown(), inEvent.mods.isCommandDown());
            ShowSelection();
            // The row clicked, selected, is the destination being edited; unselected, none is.
            int32_t target = kNoMapping;
            if (mSelected[m][n])
                mManager.FindTargetAt(uint32_t(mManager.GetSlot(0).mMacroParams[m]), n, target);
            mManager.SetCurrentAssignTarget(target);
            grabKeyboardFocus();
            return;
        }
}

bool MacroContentPanel::keyPressed(const juce::KeyPress& inKey)
{
    const size_t macro = mManager.GetEditedMacro();
    if (macro >= mSelected.size())
        return false;
    std::vector<bool>& selected = mSelected[macro];
    if (inKey.getModifiers().isCommandDown() && (inKey.getKeyCode() == 'a' || inKey.getKeyCode() == 'A'))
    {
        const bool on = selected.empty() || !selected[0];
        for (size_t n = 0; n < selected.size(); ++n)
            selected[n] = on && IsRowUsed(macro, n);
        ShowSelection();
        return true;
    }
    if (inKey.getKeyCode() == juce::KeyPress::deleteKey || inKey.getKeyCode() == juce::KeyPress::backspaceKey)
    {
        const std::vector<size_t> rows = SelectedRows(macro);
        if (rows.empty())
            Refresh();
        else
            DeleteMappings(macro, rows);
        return true;
    }
    return false;
}

void MacroContentPanel::DeleteMappings(size_t inMacro, const std::vector<size_t>& inSlots)
{
    const SlotRecord& record = mManager.GetSlot(0);
    if (inMacro >= record.mMacroParams.size() || inSlots.empty())
        return;
    const uint32_t source = uint32_t(record.mMacroParams[inMacro]);
    mManager.BeginUndoStep(inSlots.size() > 1 ? "Delete macro destinations" : "Delete macro destination");
    for (size_t n : inSlots)
        mManager.SetMappedParameterModelAndNotify(source, kNoMapping, int32_t(n));
    mManager.EndUndoStep();
    mAnchor = -1;
    Refresh();
}

} // namespace Corvane::VodizivUdo
