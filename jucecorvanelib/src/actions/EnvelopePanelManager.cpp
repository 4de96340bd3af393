/*
 * Opens one component of a group and closes the others as plug-in parameters change. Each Create
 * reads the parameter list, checks its length and looks up the named components, so these must
 * already be in the shared map when it runs. Afterwards ParameterValueChanged does the work, and
 * onAllGUILoaded calls it by hand to bring the components into line with the current values. The
 * two panel managers share FollowedParameter, which decides whether a change matters and records
 * the selected envelope; the tabbed group keeps its own tab and sync state instead. Components are
 * held as plain pointers that nothing here deletes.
 */
#include "jucecorvanelib/src/actions/EnvelopePanelManager.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ComboboxItemOrder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kEnvelopePanelManagerSource = "jucecorvanelib/src/actions/EnvelopePanelManager";

// The order of the returned ids carries meaning: callers take entry 0 as the selector or tab
// parameter and the later entries by position.
std::vector<uint32_t> ReadIds(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    return ids;
}

// Gives null for an unknown name, which each Create turns into an exception naming the component.
SmartComponent* FindComponent(const SShared& inShared, const std::string& inName)
{
    const auto found = inShared.mSharedComponents.find(inName);
    return found != inShared.mSharedComponents.end() ? found->second : nullptr;
}

// Null is accepted so that a tabbed group with fewer than four components can address all its
// positions without checking each one.
void SetOpen(SmartComponent* ioComponent, bool inOpen)
{
    if (ioComponent == nullptr)
        return;
    if (inOpen)
        ioComponent->Open();
    else
        ioComponent->Close();
}

// The parameter whose value a change of inId makes the panels follow: for the selector (entry 0)
// the mode of the envelope it selects (itself for index 0, none past the list), for an envelope's
// own parameter that parameter while its envelope is selected.
std::optional<uint32_t> FollowedParameter(const std::vector<uint32_t>& inIds, int32_t& ioSelected, int32_t inId,
                                          int32_t inSelectorIndex)
{
    // The search stops at the first match, so an id listed twice counts only at its first
    // position.
    const auto position = std::find(inIds.begin(), inIds.end(), uint32_t(inId));
    if (position == inIds.end())
        return std::nullopt;
    const auto p = size_t(position - inIds.begin());
    if (p == 0)
    {
        // An index outside the list leaves ioSelected as it was, so the previous envelope stays
        // selected and its panel stays open. The negative test must come before the cast to
        // size_t.
        if (inSelectorIndex < 0 || size_t(inSelectorIndex) >= inIds.size())
            return std::nullopt;
        // The selection is zero-based and the selector is not. With ids {10, 20, 30}, index 2
        // stores 1 and returns 30; index 0 stores -1 and returns 10, the selector itself, after
        // which no envelope's own parameter matches.
        ioSelected = inSelectorIndex - 1;
        return inIds[size_t(inSelectorIndex)];
    }
    // Position p belongs to envelope p - 1. With ids {10, 20, 30} and envelope 1 selected, a
    // change of 20 (p = 1) gives 0 and is dropped, while 30 (p = 2) gives 1 and is followed. A
    // dropped change needs no storing, because the controller is read again when that envelope is
    // selected.
    if (int32_t(p) - 1 != ioSelected)
        return std::nullopt;
    return uint32_t(inId);
}

// The item a discrete parameter's controller holds.
int32_t ValueIndex(const DeclarativeUI::IParameterController* inController)
{
    // A missing controller counts as item 0, the first panel or tab.
    return inController != nullptr
               ? ComboboxItemOrder::TextIndexOfValue(inController->GetValue(), inController->GetDiscreteValueCount())
               : 0;
}
} // namespace

// ---- the envelope panel manager ------------------------------------------------------------------

EnvelopePanelManager* EnvelopePanelManager::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    const std::vector<uint32_t> ids = ReadIds(inNode, inName, ioShared);
    const auto* count = XMLUtils::FindAttribute("nb-env", inNode, nullptr);
    // A missing attribute gives 0, and so does text that atoi cannot read; the length check below
    // then accepts the selector alone.
    const int32_t envelopes = count != nullptr ? std::atoi(std::string(XMLUtils::AttributeText(count)).c_str()) : 0;
    // The unique_ptr frees the manager if a check below throws; release hands it to the caller
    // only once it is complete.
    auto manager = std::make_unique<EnvelopePanelManager>(inName, ioShared.mParamControllerGenerator, ids, envelopes);
    // One id more than the envelopes, for the selector: 4 envelopes need 5 ids. The 64-bit sum
    // cannot overflow, even for the largest int32_t count.
    if (int64_t(ids.size()) != int64_t(envelopes) + 1)
        throw CException("[Envelope Panel Manager] Wrong number of parameters, expected : " +
                             std::to_string(int64_t(envelopes) + 1) + ", actual : " + std::to_string(ids.size()),
                         kEnvelopePanelManagerSource, __LINE__);
    for (const auto* panel = inNode->first_node("panel"); panel != nullptr; panel = panel->next_sibling("panel"))
    {
        const std::string name = xml_tools::GetAttribute(panel, "name");
        SmartComponent* component = FindComponent(ioShared, name);
        if (component == nullptr)
            throw CException("[Env Panel Manager] Component " + name + " does not exist.", kEnvelopePanelManagerSource, __LINE__);
        if (manager->mPanels.size() == 3)
            throw CException("[Envelope Panel Manager] Trying to have more than 3 panels.", kEnvelopePanelManagerSource, __LINE__);
        // The order of the panel elements fixes the mode each one serves: the first is opened for
        // item 0, the third for item 2.
        manager->mPanels.push_back(component);
    }
    return manager.release();
}

// The ids go to the IViewControlled base and are also kept here, because FollowedParameter works
// from their positions.
EnvelopePanelManager::EnvelopePanelManager(const std::string& inName,
                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                           const std::vector<uint32_t>& inParamIds, int32_t inEnvelopes)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inName), mNbEnv(inEnvelopes),
      mParamIds(inParamIds)
{
}

void EnvelopePanelManager::ParameterValueChanged(int32_t inParamId)
{
    // The selector's item is read on each change, though only a change of the selector uses it.
    // The call also updates mSelectedEnvelope, which therefore changes even when the panel check
    // below returns early.
    const std::optional<uint32_t> mode = FollowedParameter(mParamIds, mSelectedEnvelope, inParamId,
                                                           mParamIds.empty() ? -1 : ValueIndex(GetParameterController(int32_t(mParamIds[0]))));
    if (!mode)
        return;
    const int32_t m = ValueIndex(GetParameterController(int32_t(*mode)));
    // Create accepts fewer than three panels, but then none is ever opened or closed here.
    if (mPanels.size() != 3)
        return;
    // An item above 2 matches no panel, so all three are closed, and mShownPanel still takes that
    // item.
    for (int32_t i = 0; i < 3; ++i)
        SetOpen(mPanels[size_t(i)], m == i);
    mShownPanel = m;
}

// Acting as if the selector had changed sets both the selection and the open panel from the
// current values. The modes need no call of their own, since the selected one is read on the way.
void EnvelopePanelManager::onAllGUILoaded()
{
    if (!mParamIds.empty())
        ParameterValueChanged(int32_t(mParamIds[0]));
}

// ---- the two-panel manager ----------------------------------------------------------------------

MsegPanelManager* MsegPanelManager::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    const std::vector<uint32_t> ids = ReadIds(inNode, inName, ioShared);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Unlike in EnvelopePanelManager::Create, the predefined-style node is passed to the lookup
    // too.
    const auto* count = XMLUtils::FindAttribute("nb-envs", inNode, style);
    const int32_t envelopes = count != nullptr ? std::atoi(std::string(XMLUtils::AttributeText(count)).c_str()) : 0;
    auto manager = std::make_unique<MsegPanelManager>(inName, ioShared.mParamControllerGenerator, ids, envelopes);
    if (int64_t(ids.size()) != int64_t(envelopes) + 1)
        throw CException("[Envelope Panel Manager] Wrong number of parameters, expected : " +
                             std::to_string(int64_t(envelopes) + 1) + ", actual : " + std::to_string(ids.size()),
                         kEnvelopePanelManagerSource, __LINE__);
    for (const auto* child = inNode->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Built with the explicit size because rapidxml names need not be zero-terminated; the
        // view also makes the comparisons below compare text, not pointers.
        const std::string_view element(child->name(), child->name_size());
        std::vector<SmartComponent*>* list = element == "panel"     ? &manager->mPanels
                                             : element == "presets" ? &manager->mPresets
                                                                    : nullptr;
        // Other child elements are skipped without an error. Panels and presets may be mixed
        // freely, as only the order within each list counts: first for off, second for on.
        if (list == nullptr)
            continue;
        const std::string name = xml_tools::GetAttribute(child, "name");
        SmartComponent* component = FindComponent(ioShared, name);
        if (component == nullptr)
            throw CException("[Mseg Panel Manager] Component " + name + " does not exist.", kEnvelopePanelManagerSource, __LINE__);
        if (list->size() == 2)
            throw CException(std::string("[Envelope Panel Manager] Trying to have more than 2 ") +
                                 (element == "panel" ? "panels." : "presets."),
                             kEnvelopePanelManagerSource, __LINE__);
        list->push_back(component);
    }
    return manager.release();
}

MsegPanelManager::MsegPanelManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<uint32_t>& inParamIds, int32_t inEnvelopes)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inName), mNbEnv(inEnvelopes),
      mParamIds(inParamIds)
{
}

// Uses the selection logic of EnvelopePanelManager but reads the followed parameter as a switch:
// any value above 0 is on, and a missing controller is off. For selector index 0 the value tested
// is the selector's own.
void MsegPanelManager::ParameterValueChanged(int32_t inParamId)
{
    const std::optional<uint32_t> followed = FollowedParameter(
        mParamIds, mSelectedEnvelope, inParamId, mParamIds.empty() ? -1 : ValueIndex(GetParameterController(int32_t(mParamIds[0]))));
    if (!followed)
        return;
    const DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(*followed));
    const bool on = controller != nullptr && controller->GetValue() > 0.0f;
    if (mPanels.size() != 2)
        return;
    SetOpen(mPanels[0], !on);
    // Presets are optional, unlike the two panels. A single one is open only while the switch is
    // off.
    if (!mPresets.empty())
        SetOpen(mPresets[0], !on);
    SetOpen(mPanels[1], on);
    if (mPresets.size() == 2)
        SetOpen(mPresets[1], on);
    mIsOn = on ? 1 : 0;
}

void MsegPanelManager::onAllGUILoaded()
{
    if (!mParamIds.empty())
        ParameterValueChanged(int32_t(mParamIds[0]));
}

// ---- the envelope tabbed group -------------------------------------------------------------------

EnvelopeTabbedGroup* EnvelopeTabbedGroup::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    const std::vector<uint32_t> ids = ReadIds(inNode, inName, ioShared);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    bool synced = true;
    if (const auto* attribute = XMLUtils::FindAttribute("synced-param", inNode, style))
        synced = xml_tools::ParseBool(XMLUtils::AttributeText(attribute), inName, "synced-param");
    auto group = std::make_unique<EnvelopeTabbedGroup>(inName, ioShared.mParamControllerGenerator, ids, synced);
    // With the sync parameter the list is tab then sync; without it, the tab alone.
    const size_t expected = synced ? 2 : 1;
    if (ids.size() != expected)
        throw CException("[Envelope tabbed group] Wrong number of parameters, expected : " + std::to_string(expected) +
                             ", actual : " + std::to_string(ids.size()),
                         kEnvelopePanelManagerSource, __LINE__);
    for (const auto* envelope = inNode->first_node("envelope"); envelope != nullptr;
         envelope = envelope->next_sibling("envelope"))
    {
        const std::string name = ioShared.ResolveText(xml_tools::GetAttribute(envelope, "component"));
        SmartComponent* component = FindComponent(ioShared, name);
        if (component == nullptr)
            throw CException("[EnvTabbedGroup] Component " + name + " does not exist.", kEnvelopePanelManagerSource, __LINE__);
        // The lookup comes first, so an unknown name throws even past the fourth component, while
        // a known one there is dropped.
        if (group->mComponents.size() < 4)
            group->mComponents.push_back(component);
    }
    return group.release();
}

EnvelopeTabbedGroup::EnvelopeTabbedGroup(const std::string& inName,
                                         DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         const std::vector<uint32_t>& inParamIds, bool inSynced)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inName), mParamIds(inParamIds),
      mSyncedParam(inSynced)
{
}

// Expects the last tab to be showing. It touches only positions 2 and 3, so callers deal with the
// first two.
void EnvelopeTabbedGroup::ShowSyncVariant()
{
    const auto component = [&](size_t inIndex) { return inIndex < mComponents.size() ? mComponents[inIndex] : nullptr; };
    SetOpen(component(2), !mSyncOn);
    SetOpen(component(3), mSyncOn);
}

void EnvelopeTabbedGroup::ParameterValueChanged(int32_t inParamId)
{
    if (mParamIds.empty())
        return;
    const auto component = [&](int32_t inIndex) {
        return size_t(inIndex) < mComponents.size() ? mComponents[size_t(inIndex)] : nullptr;
    };
    if (uint32_t(inParamId) == mParamIds[0])
    {
        const int32_t c = ValueIndex(GetParameterController(inParamId));
        // The last tab has two candidate components, so mSyncOn picks one: item 2 with sync on
        // opens position 3 and stores 3 as the current tab. A synced item above 2 fits neither
        // branch and changes nothing.
        if (mSyncedParam && c == 2)
        {
            SetOpen(component(0), false);
            SetOpen(component(1), false);
            ShowSyncVariant();
            mCurrentTab = mSyncOn ? 3 : 2;
        }
        else if (!mSyncedParam || c < 2)
        {
            // In synced mode the loop runs to position 3 so that leaving the last tab closes
            // whichever variant was open. Without sync a fourth component is never touched.
            const int32_t last = mSyncedParam ? 3 : 2;
            for (int32_t i = 0; i <= last; ++i)
                SetOpen(component(i), i == c);
            mCurrentTab = c;
        }
        return;
    }
    if (mSyncedParam && mParamIds.size() > 1 && uint32_t(inParamId) == mParamIds[1])
    {
        const DeclarativeUI::IParameterController* sync = GetParameterController(inParamId);
        // Stored whichever tab is showing, so that a later switch to the last tab opens the right
        // variant.
        mSyncOn = sync != nullptr && sync->GetValue() >= 0.5f;
        // Both variants, 2 and 3, count as the last tab. On another tab, opening a variant here
        // would show it beside that tab's component.
        if (mCurrentTab >= 2)
            ShowSyncVariant();
    }
}

void EnvelopeTabbedGroup::onAllGUILoaded()
{
    // The sync state is read before the tab, because the tab change uses mSyncOn to choose the
    // variant and the stored tab number. In the other order, a view starting on the last tab with
    // sync on would first open the free variant.
    if (mSyncedParam && mParamIds.size() > 1)
        ParameterValueChanged(int32_t(mParamIds[1]));
    if (!mParamIds.empty())
        ParameterValueChanged(int32_t(mParamIds[0]));
}

} // namespace Corvane::JuceCorvaneLib
