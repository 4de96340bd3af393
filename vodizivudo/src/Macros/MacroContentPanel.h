#pragma once
// The macro panel (element "macro-content-panel"): the destinations of the macro being edited
// ("Macro Edited"), one row per mapping slot. The rows are the same for every macro: when another
// macro is edited they bind to its parameters. The panel finds its parts by name once the whole
// view is built, for as many rows as the edited macro has slots (n from 1):
//   "Macro Container <n>"            a toggle button, a direct child of the panel: the row;
//   "Macro Min <n> Knob", "Macro Max <n> Knob"
//                                    sliders, direct children of the row: the slot's range;
//   "Macro Envelope <n> Macro View"  a slider below the panel: where the macro stands;
//   "Macro Envelope <n> Editor"      a multi-point envelope below the panel: the slot's curve;
//   "macroPanel"                     any component of the view, holding "Panel Macro Add
//                                    Destination" (the assign button) and, per macro i, "Macro <i>
//                                    Knob" and "Macro <i> Name" when the view has them.
// A part missing (or of another kind) is a CException "Error in MacroContentPanel <member>"
// (mButton, mMinSlider, mMaxSlider, mMacroViewSlider, mMacroEnv, parent, mAddDestination); the panel
// then stays unbuilt and shows nothing. A row may hold a parameter selector ("param-selector"),
// which then shows and chooses the edited macro's slot of that row.
//
// A row's text is its destination's name (with "P1 " or "P2 " before a part's target of a
// two-part preset). A row shows while its slot drives a parameter; of the empty slots only the
// first shows, where the next destination is chosen. Each macro's tab, "Macro <i> Tab" when
// there is one, shows the macro's name.
//
// A click on a row (beside its controls) selects it alone, Shift-click selects the rows from the
// last one selected alone to it, Command-click adds or removes it; Command+A selects the rows in
// use (or none when the first row is selected). Delete or Backspace frees every selected slot, a
// right click on a row offers "Delete" (the selected rows when it is one of them, else that row);
// each is one step of the history. Only rows in use are selected. A refresh selects the row
// whose destination is the one published as edited ("CurrentMapAssignTargetParamId") and no
// other. A click that selects a row alone publishes its destination, one that leaves it
// unselected publishes none. Assign mode ends when the panel is hidden and by the slot
// "QuitAssignMode"; the panel refreshes when it shows. Signals "OpenMacroPanel" and
// "CloseMacroPanel" (no value) and "OpenEditViewPanel" (the slot) are sent for the selectors.
//
// Each macro i may have controls outside the panel, found by name in the whole view:
// "Toolbar_Macros <i> Slider" and "Info Macro <i> Knob", enabled only while the macro drives
// something or MIDI controllers are being learnt ("MIDI Assign").
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
class Button;
class ISlider;
class BasicMultiPointEnvelopEditor;
namespace DeclarativeUI
{
class IViewControlled;
}
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::VodizivUdo
{

class BaseController;
class ParamSelector;

class MacroContentPanel : public JuceCorvaneLib::DeclarativeUI::SmartComponent,
                          public JuceCorvaneLib::DeclarativeUI::ISmartComponentListener,
                          public MacroContentPanelHooks
{
public:
    // CException "[MacroContentPanel] <title>: no mapping manager" without one.
    static MacroContentPanel* Create(const rapidxml::xml_node<char>& inNode, const std::string& inTitle,
                                     JuceCorvaneLib::SShared& ioShared, BaseController& inController);

    MacroContentPanel(const std::string& inName, ParamMappingMgr& inManager);
    ~MacroContentPanel() override;

    void InitAfterAllGUILoaded(JuceCorvaneLib::SShared& ioShared) override;
    void OnMappingsChanged() override { Refresh(); }
    void UpdateToolbarEnablement() override;
    void RebindSlot(uint32_t inSlot) override;
    // Binds the rows to the edited macro and shows its destinations; nothing before the panel is
    // built or while it changes mappings itself.
    void Refresh();
    void LeaveAssignMode();
    void ShowingChanged(bool inShowing) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void OpenMacroPanel() override { mOpenMacroPanel(); }
    void CloseMacroPanel() override { mCloseMacroPanel(); }
    void OpenEditViewPanel(uint32_t inSlot) override { mOpenEditViewPanel(int(inSlot)); }

    bool IsInitialized() const { return mInitialized; }
    size_t GetRowCount() const { return mRows.size(); }
    // The row n (from 0); null when there is none.
    juce::Component* GetRow(size_t inRow) const;
    bool IsRowSelected(size_t inRow) const { return inRow < mSelected.size() && mSelected[inRow]; }

    void onSmartComponentClicked(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                                 const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    // Frees the edited macro's slots, as one step of the history.
    void DeleteMappings(const std::vector<size_t>& inRows);

private:
    struct DestinationRow
    {
        JuceCorvaneLib::Button* mButton = nullptr;
        JuceCorvaneLib::ISlider* mMinSlider = nullptr;
        JuceCorvaneLib::ISlider* mMaxSlider = nullptr;
        JuceCorvaneLib::ISlider* mMacroViewSlider = nullptr;
        JuceCorvaneLib::BasicMultiPointEnvelopEditor* mMacroEnv = nullptr;
        ParamSelector* mSelector = nullptr;   // null when the row has none
    };
    // Each may be null.
    struct MacroToolbarEntry
    {
        JuceCorvaneLib::ISlider* mMacroKnob = nullptr;
        JuceCorvaneLib::DeclarativeUI::IViewControlled* mMacroName = nullptr;
        JuceCorvaneLib::ISlider* mToolbarSlider = nullptr;
        JuceCorvaneLib::ISlider* mInfoKnob = nullptr;
    };

    // The edited macro's family of slot 0 (the rows show the whole instrument's macros).
    const MappingFamily* EditedFamily() const;
    // The rows' controls and selectors bound to the family's parameters.
    void BindRows(const MappingFamily& inFamily);
    // The macros' knobs and names bound to slot 0's macro parameters.
    void BindToolbar();
    bool IsRowUsed(size_t inRow) const;
    void SelectByClick(size_t inRow, bool inShift, bool inCommand);
    std::vector<size_t> SelectedRows() const;
    void ShowSelection();
    // Enables each macro's toolbar controls while it drives something or MIDI controllers are learnt.
    void EnableToolbar();

    ParamMappingMgr& mManager;
    bool mInitialized = false;
    bool mUpdating = false;   // the panel is changing mappings itself: refreshes wait for its own
    JuceCorvaneLib::Button* mAddDestination = nullptr;
    int32_t mSelectedIndex = -1;   // the row last selected alone; -1 none
    std::vector<DestinationRow> mRows;
    std::vector<bool> mSelected;   // by row
    std::vector<MacroToolbarEntry> mToolbar;
    std::vector<JuceCorvaneLib::DeclarativeUI::SmartComponent*> mTabs;   // by macro; null without one
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mOpenMacroPanel;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mCloseMacroPanel;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mOpenEditViewPanel;
};

} // namespace Corvane::VodizivUdo
