#include "vodizivudo/src/Macros/MacroContentPanel.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "vodizivudo/src/VST3/BaseController.h"

namespace Corvane::VodizivUdo
{

MacroContentPanel* MacroContentPanel::Create(const rapidxml::xml_node<char>& /*inNode*/, const std::string& inTitle,
                                             JuceCorvaneLib::SShared& /*ioShared*/, BaseController& inController)
{
    auto* manager = dynamic_cast<ParamMappingMgr*>(inController.GetParamMappingMgr());
    if (manager == nullptr)
        throw CException("[MacroContentPanel] " + inTitle + ": no mapping manager", __FILE__, __LINE__);
    return new MacroContentPanel(inTitle, *manager);
}

MacroContentPanel::MacroContentPanel(const std::string& inName, ParamMappingMgr& inManager)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mManager(inManager)
{
    setWantsKeyboardFocus(true);
    using JuceCorvaneLib::DeclarativeUI::SignatureIndexOf;
    RegisterSignal("OpenMacroPanel", SignatureIndexOf<void()>, &mOpenMacroPanel);
    RegisterSignal("CloseMacroPanel", SignatureIndexOf<void()>, &mCloseMacroPanel);
    RegisterSignal("OpenEditViewPanel", SignatureIndexOf<void(int)>, &mOpenEditViewPanel);
    mManager.SetPanelHooks(this);
}

MacroContentPanel::~MacroContentPanel()
{
    mManager.SetPanelHooks(nullptr);
}

void MacroContentPanel::InitAfterAllGUILoaded(JuceCorvaneLib::SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    mRows.clear();
    mSelected.clear();
    mAnchor = -1;
    mTabs.clear();
    const SlotRecord& record = mManager.GetSlot(0);
    for (size_t m = 0; m < record.mMacroParams.size(); ++m)
    {
        std::vector<juce::Component*> rows;
        for (uint64_t n = 0; n < mManager.GetMappingCount(uint32_t(record.mMacroParams[m])); ++n)
        {
            const std::string name = "Macro " + std::to_string(m + 1) + " Row " + std::to_string(n + 1);
            juce::Component* row = FindChild(name, true);
            if (row == nullptr)
                throw CException("Error in MacroContentPanel " + name, __FILE__, __LINE__);
            if (auto* button = dynamic_cast<JuceCorvaneLib::Button*>(row))
                button->AddListener(this);
            rows.push_back(row);
        }
        mSelected.emplace_back(rows.size(), false);
        mRows.push_back(std::move(rows));
        mTabs.push_back(dynamic_cast<SmartComponent*>(FindChild("Macro " + std::to_string(m + 1) + " Tab", true)));
    }
    Refresh();
}

void MacroContentPanel::LeaveAssignMode()
{
    if (mManager.IsAssignModeOn())
        mManager.SetAssignMode(false);
    else
        mManager.SetCurrentAssignTarget(kNoMapping);
}

void MacroContentPanel::ShowingChanged(bool inShowing)
{
    SmartComponent::ShowingChanged(inShowing);
    if (inShowing)
        Refresh();
    else
        LeaveAssignMode();
}

bool MacroContentPanel::RegisterSlotImpl(const std::string& inName)
{
    if (inName == "QuitAssignMode")
    {
        RegisterSlot<void()>(inName, JuceCorvaneLib::DeclarativeUI::e_void_void, [this] {
            LeaveAssignMode();
            Refresh();
        });
        return true;
    }
    return SmartComponent::RegisterSlotImpl(inName);
}

juce::Component* MacroContentPanel::GetRow(size_t inMacro, size_t inSlot) const
{
    return inMacro < mRows.size() && inSlot < mRows[inMacro].size() ? mRows[inMacro][inSlot] : nullptr;
}

void MacroContentPanel::Refresh()
{
    const SlotRecord& record = mManager.GetSlot(0);
    for (size_t m = 0; m < mTabs.size(); ++m)
        if (mTabs[m] != nullptr)
            mTabs[m]->SetText(mManager.GetMacroDisplayName(m));
    for (size_t m = 0; m < mRows.size() && m < record.mMacroParams.size(); ++m)
    {
        bool offered = false;
        for (size_t n = 0; n < mRows[m].size(); ++n)
        {
            int32_t target = kNoMapping;
            const bool used = mManager.FindTargetAt(uint32_t(record.mMacroParams[m]), n, target);
            // The first empty slot is where the next destination is chosen.
            mRows[m][n]->setVisible(used || !offered);
            offered = offered || !used;
            if (!used)
                mSelected[m][n] = false;
        }
    }
    ShowSelection();
}

} // namespace Corvane::VodizivUdo
