#include "vodizivudo/src/Macros/MacroContentPanel.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <algorithm>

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
    mShared = &ioShared;
    mRows.clear();
    mSelected.clear();
    mAnchor = -1;
    mTabs.clear();
    mToolbar.clear();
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
        auto shared = [&ioShared](const std::string& inName) -> juce::Component* {
            const auto found = ioShared.mSharedComponents.find(inName);
            return found != ioShared.mSharedComponents.end() ? found->second : nullptr;
        };
        const std::string number = std::to_string(m + 1);
        mToolbar.push_back({shared("Toolbar_Macros " + number + " Slider"), shared("Info Macro " + number + " Knob"),
                            FindChild("Macro " + number + " Knob", true), FindChild("Macro " + number + " Name", true)});
    }
    Refresh();
}

void MacroContentPanel::UpdateToolbarEnablement()
{
    EnableToolbar();
    if (isShowing())
        Refresh();
}

void MacroContentPanel::EnableToolbar()
{
    const uint32_t slot = mManager.GetCurrentSlot();
    if (slot >= ParamMappingMgr::kSlotCount)
        return;
    const bool learning = mManager.IsMidiAssignOn();
    const SlotRecord& record = mManager.GetSlot(slot);
    for (size_t m = 0; m < mToolbar.size(); ++m)
    {
        bool drives = false;
        if (const MappingFamily* family = m < record.mMacroParams.size() ? ParamMappingMgr::FindMacroFamily(record, m) : nullptr)
            drives = std::any_of(family->mTargets.begin(), family->mTargets.end(),
                                 [](int32_t inTarget) { return inTarget != kNoMapping; });
        for (juce::Component* control : {mToolbar[m].mToolbarSlider, mToolbar[m].mInfoKnob})
            if (control != nullptr)
                control->setEnabled(drives || learning);
    }
}

juce::Component* MacroContentPanel::FindInRow(size_t inMacro, size_t inSlot, const std::string& inWhat) const
{
    juce::Component* row = GetRow(inMacro, inSlot);
    auto* smart = dynamic_cast<SmartComponent*>(row);
    return smart != nullptr ? smart->FindChild("Macro " + std::to_string(inMacro + 1) + " " + inWhat, true) : nullptr;
}

void MacroContentPanel::RebindSlot(uint32_t inSlot)
{
    if (inSlot != mManager.GetCurrentSlot())
        return;
    using JuceCorvaneLib::DeclarativeUI::IViewControlled;
    auto bind = [](juce::Component* inControl, size_t inIndex, int32_t inId, bool inNotify) {
        if (auto* controlled = dynamic_cast<IViewControlled*>(inControl); controlled != nullptr && inId != kNoMapping)
            controlled->ReplaceParameterController(inIndex, uint32_t(inId), inNotify);
    };
    // The instrument's macros: a part's rows show the macros of the whole instrument.
    const SlotRecord& record = mManager.GetSlot(0);
    for (size_t m = 0; m < mRows.size() && m < record.mMacroParams.size(); ++m)
    {
        const MappingFamily* family = ParamMappingMgr::FindMacroFamily(record, m);
        for (size_t n = 0; family != nullptr && n < mRows[m].size() && n < family->mSlotParams.size(); ++n)
        {
            const std::string slot = std::to_string(n + 1);
            bind(FindInRow(m, n, "Min " + slot + " Knob"), 0, family->mMinimums[n], true);
            bind(FindInRow(m, n, "Max " + slot + " Knob"), 0, family->mMaximums[n], true);
            bind(FindInRow(m, n, "View " + slot), 0, record.mMacroParams[m], true);
            // The curve's points in pairs, then its count of active points.
            juce::Component* editor = FindInRow(m, n, "Curve " + slot + " Editor");
            const MacroEnvelope& curve = family->mCurves[n];
            const size_t points = std::min(curve.mXParams.size(), curve.mYParams.size());
            for (size_t i = 0; i < points; ++i)
            {
                bind(editor, 2 * i, curve.mXParams[i], false);
                bind(editor, 2 * i + 1, curve.mYParams[i], false);
            }
            bind(editor, 2 * points, curve.mPointIndexParam, false);
            if (auto* controlled = dynamic_cast<IViewControlled*>(editor))
                controlled->NotifyParamIdsChanged();
        }
    }
    for (size_t m = 0; m < mToolbar.size(); ++m)
    {
        if (m < record.mMacroParams.size())
            bind(mToolbar[m].mMacroKnob, 0, record.mMacroParams[m], true);
        if (m < record.mMacroNameParams.size())
            bind(mToolbar[m].mMacroName, 0, record.mMacroNameParams[m], true);
    }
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
    EnableToolbar();
    PublishEditedRowNames();
}

} // namespace Corvane::VodizivUdo
