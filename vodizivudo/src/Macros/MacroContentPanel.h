#pragma once
// The macro panel (element "macro-content-panel"): the destinations of the macros, one row per
// mapping slot. It finds its rows by name once the whole view is built: "Macro <m> Row <n>" (m
// the macro from 1, n the slot from 1), each holding the slot's parameter selector and the knobs
// of its range, amount and curve. A row shows while its slot drives a parameter; of the empty
// slots only the first shows, where the next destination is chosen. Each macro's tab, "Macro <m>
// Tab" when there is one, shows the macro's name. The panel owns no mapping: the manager tells it
// when mappings, names, the edited macro or assign mode change. Assign mode ends when the panel
// is hidden (another page of the section, the editor closed) and by the slot "QuitAssignMode";
// the panel refreshes when it shows.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <rapidxml/rapidxml.hpp>

#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
}

namespace Corvane::VodizivUdo
{

class BaseController;

class MacroContentPanel : public JuceCorvaneLib::DeclarativeUI::SmartComponent, public MacroContentPanelHooks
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
    void OnMappingsChanged() override { Refresh(); }
    void Refresh();
    void LeaveAssignMode();
    void ShowingChanged(bool inShowing) override;
    bool RegisterSlotImpl(const std::string& inName) override;

    // The row of slot n (from 0) of macro m (from 0); null before the view was built.
    juce::Component* GetRow(size_t inMacro, size_t inSlot) const;

private:
    ParamMappingMgr& mManager;
    std::vector<std::vector<juce::Component*>> mRows;   // by macro, by slot
    std::vector<JuceCorvaneLib::DeclarativeUI::SmartComponent*> mTabs;   // by macro; null without one
};

} // namespace Corvane::VodizivUdo
