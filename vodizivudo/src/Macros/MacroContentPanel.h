#pragma once
// The macro panel (element "macro-content-panel"): the destinations of the macros, one row per
// mapping slot. It finds its rows by name once the whole view is built: "Macro <m> Row <n>" (m
// the macro from 1, n the slot from 1), each holding the slot's parameter selector and the knobs
// of its range, amount and curve. A row shows while its slot drives a parameter; of the empty
// slots only the first shows, where the next destination is chosen. Each macro's tab, "Macro <m>
// Tab" when there is one, shows the macro's name. The panel owns no mapping: the manager tells it
// when mappings, names, the edited macro or assign mode change.
//
// A row is a toggle button: a click on it (beside its controls) selects it alone, Shift-click
// selects the rows from the last one selected alone to it, Command-click adds or removes it;
// Command+A selects the macro's rows in use (or none when its first row is selected). Delete or
// Backspace frees every selected slot, a right click on a row offers "Delete" (the selected
// rows when it is one of them, else that row); each is one step of the history. Only rows in
// use are selected; a refresh keeps the selection of the rows still in use. Assign mode ends when the panel
// is hidden (another page of the section, the editor closed) and by the slot "QuitAssignMode";
// the panel refreshes when it shows. A click that selects a row alone publishes its destination
// as the one being edited ("CurrentMapAssignTargetParamId"), one that leaves it unselected
// publishes none. Signals "OpenMacroPanel" and "CloseMacroPanel" (no value) and
// "OpenEditViewPanel" (the slot) are sent for the selectors, which ask for them.
//
// Each macro m may have controls outside the panel, found by name in the whole view: "Toolbar_Macros
// <m> Slider" and "Info Macro <m> Knob", enabled only while the macro drives something or MIDI
// controllers are being learnt ("MIDI Assign"). When the manager resets a slot's mappings, the
// rows' knobs, bars and curves and the macros' knobs ("Macro <m> Knob") and names ("Macro <m>
// Name") bind again to the instrument's macro parameters.
//
// The rows of the macro being edited are also known to the view's documents (tutorials, other
// panels) by the names that do not depend on the macro: "Macro Container <n>" for row n, and
// inside it "Macro Min <n> Knob", "Macro Max <n> Knob", "Macro Envelope <n> Macro View" (the
// macro's place on the curve) and "Macro Envelope <n> Editor" (the curve); the panel itself is
// "macroPanel". These names follow the edited macro. A name the view gives to a component of
// its own is left to it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <rapidxml/rapidxml.hpp>

#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
}

namespace Corvane::VodizivUdo
{

class BaseController;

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

    // Every row of every macro of slot 0 must exist: CException "Error in MacroContentPanel
    // Macro <m> Row <n>" for a missing one.
    void InitAfterAllGUILoaded(JuceCorvaneLib::SShared& ioShared) override;
    // The names that follow the edited macro go into the view's tables once the build has
    // walked them all.
    void InitAsynchronouslyAtTheEnd() override;
    void OnMappingsChanged() override { Refresh(); }
    void UpdateToolbarEnablement() override;
    void RebindSlot(uint32_t inSlot) override;
    void Refresh();
    void LeaveAssignMode();
    void ShowingChanged(bool inShowing) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void OpenMacroPanel() override { mOpenMacroPanel(); }
    void CloseMacroPanel() override { mCloseMacroPanel(); }
    void OpenEditViewPanel(uint32_t inSlot) override { mOpenEditViewPanel(int(inSlot)); }

    // The row of slot n (from 0) of macro m (from 0); null before the view was built.
    juce::Component* GetRow(size_t inMacro, size_t inSlot) const;
    bool IsRowSelected(size_t inMacro, size_t inSlot) const;

    void onSmartComponentClicked(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                                 const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    // Frees the slots of the macro, as one step of the history.
    void DeleteMappings(size_t inMacro, const std::vector<size_t>& inSlots);

private:
    bool IsRowUsed(size_t inMacro, size_t inSlot) const;
    void SelectByClick(size_t inMacro, size_t inSlot, bool inShift, bool inCommand);
    std::vector<size_t> SelectedRows(size_t inMacro) const;
    void ShowSelection();
    // Enables each macro's toolbar controls while it drives something or MIDI controllers are learnt.
    void EnableToolbar();
    // Points the names that follow the edited macro at its rows (see above).
    void PublishEditedRowNames();
    juce::Component* FindInRow(size_t inMacro, size_t inSlot, const std::string& inWhat) const;

    ParamMappingMgr& mManager;
    std::vector<std::vector<juce::Component*>> mRows;   // by macro, by slot
    std::vector<std::vector<bool>> mSelected;            // by macro, by slot
    int32_t mAnchor = -1;   // the row last selected alone (of the edited macro); -1 none
    std::vector<JuceCorvaneLib::DeclarativeUI::SmartComponent*> mTabs;   // by macro; null without one
    // By macro; null where the view has none.
    struct ToolbarEntry
    {
        juce::Component* mToolbarSlider = nullptr;
        juce::Component* mInfoKnob = nullptr;
        juce::Component* mMacroKnob = nullptr;
        juce::Component* mMacroName = nullptr;
    };
    std::vector<ToolbarEntry> mToolbar;
    JuceCorvaneLib::SShared* mShared = nullptr;   // the view's tables of names, from the build
    bool mBuilt = false;                          // the build has ended: the names may be published
    std::set<std::string> mPublishedNames;        // the names the panel put in them
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mOpenMacroPanel;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mCloseMacroPanel;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mOpenEditViewPanel;
};

} // namespace Corvane::VodizivUdo
