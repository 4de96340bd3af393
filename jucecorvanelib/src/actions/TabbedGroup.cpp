/*
 * Shows one tab out of several, a tab being a button with its pages, on clicks, mouse entry, slot
 * calls or parameter changes. AddConnection fills mTabs and registers slots per tab; it reads
 * flags set by InitFromXML, which therefore has to run first. SetCurrentTab switches buttons and
 * pages and then sends the signals, but a group with a single tab acts as an on/off switch through
 * SetToggleTabState. TabbedGroupControlled overrides SetCurrentTab to follow the parameter
 * whatever index is passed, so code that means a particular index calls TabbedGroup::SetCurrentTab
 * by its qualified name and writes the parameter separately.
 */
#include "jucecorvanelib/src/actions/TabbedGroup.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using DeclarativeUI::SmartComponent;

// The element's own attribute as a plain boolean ("true" or "false"); the default when absent.
bool OwnBool(const Node& inNode, const char* inName, bool inDefault)
{
    const auto* attribute = inNode.first_attribute(inName);
    return attribute == nullptr ? inDefault
                                : xml_tools::ParseBool(XMLUtils::AttributeText(attribute),
                                                       {inNode.name(), inNode.name_size()}, inName);
}

// The element's attribute as a boolean that may name a constant; false when absent.
bool ConstantBool(const Node& inNode, const char* inName, const SShared& inShared)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, &inNode, nullptr);
    return attribute != nullptr && VodizivUdo::ArithmeticExpression::ParseBool(XMLUtils::AttributeText(attribute),
                                                                                {inNode.name(), inNode.name_size()},
                                                                                inName, inShared.mDoubleConstants);
}

// Takes the final state. SetToggleTabState has already applied close-instead-of-open and must come
// here directly; through SetOpen the inversion would be applied twice.
void OpenOrClose(SmartComponent& ioComponent, bool inOpen)
{
    if (inOpen)
        ioComponent.Open();
    else
        ioComponent.Close();
}
} // namespace

// The unique_ptr frees the group if InitFromXML throws; afterwards the caller receives the raw
// pointer.
TabbedGroup* TabbedGroup::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    std::unique_ptr<TabbedGroup> group;
    // An internal parameter's id has its top bit set: only -1 names no parameter.
    if (const int32_t paramId = ReadDefaultParamId(inNode, inName, ioShared); paramId != -1)
        group = std::make_unique<TabbedGroupControlled>(inName, ioShared.mParamControllerGenerator, paramId);
    else
        group = std::make_unique<TabbedGroup>(inName);
    group->InitFromXML(inNode, inName, ioShared);
    return group.release();
}

int32_t TabbedGroup::ReadDefaultParamId(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* defaultNode = inNode->first_node("default");
    if (defaultNode == nullptr || defaultNode->first_attribute("param") == nullptr)
        return -1;
    return ParametersAttributes::ReadParamAttributes(defaultNode, inName, ioShared, "param", 5).mParamId;
}

TabbedGroup::TabbedGroup(const std::string& inName) : ISmartComponentListener(inName)
{
    RegisterSignal("SwitchVisible", DeclarativeUI::e_void_int, &mSwitchVisible);
    RegisterSignal("SwitchVisibleByClick", DeclarativeUI::e_void_int, &mSwitchVisibleByClick);
    RegisterSignal("ChangeFinished", DeclarativeUI::e_void_void, &mChangeFinished);
    RegisterSignal("ChangeFinishedForComponent", DeclarativeUI::e_void_int, &mChangeFinishedForComponent);
    RegisterSlot<void()>("AllVisible", DeclarativeUI::e_void_void, [this] {
        for (const Tab& tab : mTabs)
        {
            if (tab.mButton != nullptr)
                SetOpen(*tab.mButton, true);
            for (SmartComponent* page : tab.mPages)
                SetOpen(*page, true);
        }
    });
    // The call is virtual: in a parameter-bound group this slot, like the SetActivePage_ ones,
    // lands in the override and shows the parameter's tab instead of inIndex.
    RegisterSlot<void(int)>("SetActive", DeclarativeUI::e_void_int, [this](int inIndex) { SetCurrentTab(inIndex, false); });
    RegisterSlot<void(int)>("HidePage", DeclarativeUI::e_void_int, [this](int inIndex) { HidePage(inIndex); });
    RegisterSlot<void(int)>("ShowPage", DeclarativeUI::e_void_int, [this](int inIndex) { ShowPage(inIndex); });
    RegisterSlot<void()>("SetPrevious", DeclarativeUI::e_void_void, [this] {
        if (mPreviousIdx == -1)
            return;
        // Copied because SetCurrentTab may change mPreviousIdx. After going from tab 0 to 2, the
        // slot returns to 0, which records 2 as the previous tab; clearing it afterwards makes a
        // second call do nothing instead of jumping back to 2.
        const int32_t previous = mPreviousIdx;
        SetCurrentTab(previous, false);
        mPreviousIdx = -1;
    });
    RegisterSlot<void()>("ResetActive", DeclarativeUI::e_void_void, [this] { SetCurrentTab(0, false); });
}

TabbedGroup::~TabbedGroup()
{
    // The slots reach into the tabs.
    DisconnectIncoming();
}

void TabbedGroup::InitFromXML(const Node* inNode, const std::string& /*inName*/, SShared& ioShared)
{
    mSelectOnMouseEntry = OwnBool(*inNode, "select-on-mouse-entry", false);
    mSetActiveOnShow = OwnBool(*inNode, "set-active-on-show", true);
    if (const auto* allOff = inNode->first_attribute("all-off-idx"))
        mAllOffIdx = int32_t(std::atoi(std::string(XMLUtils::AttributeText(allOff)).c_str()));
    mBringToFront = ConstantBool(*inNode, "bring-to-front", ioShared);
    mBringControlsToFront = ConstantBool(*inNode, "bring-controls-to-front", ioShared);
    mCloseInsteadOfOpen = ConstantBool(*inNode, "close-instead-of-open", ioShared);
    if (mBringToFront && mCloseInsteadOfOpen)
        throw CException("Attributes bring-to-front and close-instead-of-open are exclusives", __FILE__, __LINE__);
}

// With close-instead-of-open the meaning is swapped: asking for open closes the component and the
// other way round.
void TabbedGroup::SetOpen(SmartComponent& ioComponent, bool inOpen) const
{
    OpenOrClose(ioComponent, inOpen != mCloseInsteadOfOpen);
}

// The new tab's index is its place in mTabs and is captured by its slots, so the order of the
// calls fixes the numbering. The first tab starts selected: its button is on and its pages open.
// With bring-to-front the pages' open state is left alone and the first tab's pages are just
// raised.
void TabbedGroup::AddConnection(ButtonBase* inButton, std::vector<SmartComponent*> inPages, SmartComponent* inOffComponent)
{
    const int32_t index = int32_t(mTabs.size());
    const bool first = index == 0;
    mTabs.push_back({inButton, std::move(inPages)});
    const std::string number = std::to_string(index);
    RegisterSlot<void()>("HidePage_" + number, DeclarativeUI::e_void_void, [this, index] { HidePage(index); });
    RegisterSlot<void()>("SetActivePage_" + number, DeclarativeUI::e_void_void,
                         [this, index] { SetCurrentTab(index, false); });
    if (inButton != nullptr)
    {
        RegisterSlot<void()>("SetActivePage_" + inButton->getName().toStdString(), DeclarativeUI::e_void_void,
                             [this, index] { SetCurrentTab(index, false); });
        inButton->AddListener(this);
        inButton->SetToggleState(first);
    }
    for (SmartComponent* page : mTabs.back().mPages)
    {
        page->AddListener(this);
        if (mBringToFront)
        {
            if (first)
                page->toFront(false);
        }
        else
            SetOpen(*page, first);
    }
    // An off component set by an earlier call limits the group to that one tab, since both states
    // of the switch are then taken.
    if (mOffComponent != nullptr)
        throw CException("Cannot add another connection when using a tabbed group controlled by one toggle for component " +
                             mName,
                         __FILE__, __LINE__);
    if (inOffComponent != nullptr)
    {
        mOffComponent = inOffComponent;
        mOffComponent->AddListener(this);
        RegisterSlot<void()>("HidePage_1", DeclarativeUI::e_void_void, [this] { HidePage(1); });
        RegisterSlot<void()>("SetActivePage_1", DeclarativeUI::e_void_void, [this] { SetCurrentTab(1, false); });
    }
}

// An index outside the tabs throws, unlike in ShowPage and HidePage, which log it. With a single
// tab the index is a state instead: 0 or less is off, anything above is on.
void TabbedGroup::SetCurrentTab(int32_t inIndex, bool inByClick)
{
    if (mTabs.size() == 1)
    {
        SetToggleTabState(inIndex > 0);
        return;
    }
    if (inIndex < 0 || inIndex >= int32_t(mTabs.size()))
        throw CException("Idx " + std::to_string(inIndex) + " not valid for tabbed button group " + mName, __FILE__,
                         __LINE__);
    const Tab& current = mTabs[size_t(inIndex)];
    bool anyOn = false;
    for (size_t i = 0; i < mTabs.size(); ++i)
    {
        if (int32_t(i) == inIndex)
            continue;
        const Tab& other = mTabs[i];
        if (other.mButton != nullptr)
        {
            // Remembers the tab being left for the "SetPrevious" slot. The target's own button is
            // skipped above, so selecting the current tab again does not record it as its own
            // predecessor.
            if (other.mButton->GetToggleState())
            {
                mPreviousIdx = int32_t(i);
                anyOn = true;
            }
            other.mButton->SetToggleState(false);
        }
        if (mBringToFront)
            continue;
        // A page that also belongs to the new tab is left open. Going from a tab with pages A and
        // B to one with B and C closes A and opens C, and B is not closed in between.
        for (SmartComponent* page : other.mPages)
            if (std::find(current.mPages.begin(), current.mPages.end(), page) == current.mPages.end())
                SetOpen(*page, false);
    }
    if (!anyOn && mAllOffIdx != -1)
        mPreviousIdx = mAllOffIdx;
    if (current.mButton != nullptr)
    {
        current.mButton->SetToggleState(true);
        if (mBringControlsToFront)
            current.mButton->toFront(false);
    }
    for (SmartComponent* page : current.mPages)
    {
        if (mBringToFront)
            page->toFront(false);
        else
            SetOpen(*page, true);
    }
    // The signals follow once buttons and pages are in their new state. Nothing is animated here,
    // so the two finished signals come at once after SwitchVisible.
    if (inByClick)
        mSwitchVisibleByClick(inIndex);
    mSwitchVisible(inIndex);
    mChangeFinishedForComponent(inIndex);
    mChangeFinished();
}

// Works on the state of the single tab. The button shows inOn itself, while the pages follow it
// through close-instead-of-open and the off component takes the opposite: with that flag set, on
// closes the pages and opens the off component. No signal with an index is sent, just
// ChangeFinished.
void TabbedGroup::SetToggleTabState(bool inOn)
{
    const bool open = inOn != mCloseInsteadOfOpen;
    if (mOffComponent != nullptr)
        OpenOrClose(*mOffComponent, !open);
    if (!mTabs.empty())
    {
        const Tab& tab = mTabs.front();
        if (tab.mButton != nullptr)
        {
            tab.mButton->SetToggleState(inOn);
            if (mBringControlsToFront && inOn)
                tab.mButton->toFront(false);
        }
        for (SmartComponent* page : tab.mPages)
        {
            if (!mBringToFront)
                OpenOrClose(*page, open);
            else if (open)
                page->toFront(false);
        }
    }
    mChangeFinished();
}

void TabbedGroup::OnTabButtonClicked(SmartComponent* inComponent)
{
    auto* button = dynamic_cast<ButtonBase*>(inComponent);
    if (button == nullptr)
        return;
    if (mTabs.size() == 1)
    {
        SetToggleTabState(button->GetToggleState());
        return;
    }
    // With all-off-idx set, a button that was clicked off leads to that tab: for an all-off-idx of
    // 0, switching off button 2 selects tab 0. Without it the clicked tab is selected and its
    // button turned on again. The qualified call keeps a parameter-bound group from going by the
    // parameter, which has not been written yet.
    for (size_t i = 0; i < mTabs.size(); ++i)
        if (mTabs[i].mButton == button)
            TabbedGroup::SetCurrentTab(mAllOffIdx != -1 && !button->GetToggleState() ? mAllOffIdx : int32_t(i), true);
}

// Opens the tab's button and pages next to whatever is open already. Toggle states and
// mPreviousIdx stay as they are and no signal is sent.
void TabbedGroup::ShowPage(int32_t inIndex)
{
    if (inIndex < 0 || inIndex >= int32_t(mTabs.size()))
    {
        CLOG("gui", 4, "Inavlid index for TabbedGroup::ShowPage ", "\n[LOG] ## inIdx = ", inIndex,
             "\n[LOG] ## mName = ", mName);
        return;
    }
    const Tab& tab = mTabs[size_t(inIndex)];
    if (tab.mButton != nullptr)
        SetOpen(*tab.mButton, true);
    for (SmartComponent* page : tab.mPages)
    {
        if (mBringToFront)
            page->toFront(false);
        else
            SetOpen(*page, true);
    }
}

// With bring-to-front the pages are left alone and the button alone is affected.
void TabbedGroup::HidePage(int32_t inIndex)
{
    if (inIndex < 0 || inIndex >= int32_t(mTabs.size()))
    {
        CLOG("gui", 4, "Inavlid index for TabbedGroup::HidePage ", "\n[LOG] ## inIdx = ", inIndex,
             "\n[LOG] ## mName = ", mName);
        return;
    }
    const Tab& tab = mTabs[size_t(inIndex)];
    if (tab.mButton != nullptr)
        SetOpen(*tab.mButton, false);
    if (!mBringToFront)
        for (SmartComponent* page : tab.mPages)
            SetOpen(*page, false);
}

void TabbedGroup::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (mSelectOnMouseEntry)
        return;
    // Clicks on pages arrive here as well, because AddConnection listens to them too.
    if (std::any_of(mTabs.begin(), mTabs.end(),
                    [&](const Tab& inTab) { return inTab.mButton != nullptr && inTab.mButton == inComponent; }))
        OnTabButtonClicked(inComponent);
}

void TabbedGroup::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (mSelectOnMouseEntry)
        OnTabButtonClicked(inComponent);
}

// Buttons, pages and the off component are held as raw pointers, so the loss of one component
// drops them all. The slots stay registered; ShowPage and HidePage then find no tab and log the
// index.
void TabbedGroup::onSmartComponentDestroyed(SmartComponent* /*inComponent*/)
{
    Forget();
}

void TabbedGroup::CheckOnePagePerTab(const char* inClass) const
{
    for (const Tab& tab : mTabs)
        if (tab.mPages.size() > 1)
            throw CException(std::string(inClass) + " can only deal with 1 component per controller. Name:" + mName,
                             "onAllGUILoaded", 0);
}

void TabbedGroup::Forget()
{
    mOffComponent = nullptr;
    mTabs.clear();
}

// ---- bound to a parameter ---------------------------------------------------------------------

TabbedGroupControlled::TabbedGroupControlled(const std::string& inName,
                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             int32_t inParamId)
    : TabbedGroup(inName), IViewControlled(inGenerator, {uint32_t(inParamId)}, nullptr)
{
    RegisterSlot<void(int)>("ActivateParameter", DeclarativeUI::e_void_int, [this](int inIndex) {
        // A request for the tab the parameter already names writes nothing, so no gesture is
        // opened for it.
        if (GetParamTabIndex() == inIndex)
            return;
        WriteTab(inIndex);
        TabbedGroup::SetCurrentTab(inIndex, false);
    });
    const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(0);
    const int32_t count = controller != nullptr ? controller->GetDiscreteValueCount() : 0;
    for (int32_t i = 0; i < count; ++i)
        RegisterSlot<void()>("ActivateParameterIdx_" + std::to_string(i), DeclarativeUI::e_void_void, [this, i] {
            WriteTab(i);
            TabbedGroup::SetCurrentTab(i, false);
        });
    RegisterSlot<void()>("ResetParameter", DeclarativeUI::e_void_void, [this] {
        // The default is a parameter value and not a tab index, so the tab is worked out from the
        // parameter after writing.
        if (const DeclarativeUI::IParameterController* parameter = GetParameterControllerAtIndex(0))
            WriteValue(parameter->GetDefaultValue());
        TabbedGroup::SetCurrentTab(GetParamTabIndex(), false);
    });
    // Calls the base version directly, so it also works when no-change-after-init makes the
    // overrides ignore changes.
    RegisterSlot<void()>("RefreshParameter", DeclarativeUI::e_void_void,
                         [this] { TabbedGroup::SetCurrentTab(GetParamTabIndex(), false); });
}

// Splits the range 0 to 1 into count equal parts. With four values 0.5 gives 2, and 1.0 gives 4,
// which is clamped to 3. What WriteTab stores is read back as the same index: tab 1 is written as
// 1/3, and 1/3 * 4 = 1.33 gives 1. Without a controller or values the result is 0.
int32_t TabbedGroupControlled::GetParamTabIndex() const
{
    const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(0);
    const int32_t count = controller != nullptr ? controller->GetDiscreteValueCount() : 0;
    if (count < 1)
        return 0;
    return std::clamp(int32_t(controller->GetValue() * float(count)), 0, count - 1);
}

void TabbedGroupControlled::WriteValue(float inValue)
{
    DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(0);
    if (controller == nullptr)
        return;
    // The write is enclosed in a begin and end of gesture, which have to stay paired around it.
    controller->BeginGesture();
    SetNotifiedParamsValue(true, inValue);
    controller->EndGesture();
}

// Spreads the tabs so that the first is 0.0 and the last 1.0: index 2 of 5 is written as 0.5. The
// test for more than one value avoids a division by zero.
void TabbedGroupControlled::WriteTab(int32_t inIndex)
{
    const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(0);
    const int32_t count = controller != nullptr ? controller->GetDiscreteValueCount() : 0;
    WriteValue(count > 1 ? float(inIndex) / float(count - 1) : 0.0f);
}

void TabbedGroupControlled::SetCurrentTab(int32_t /*inIndex*/, bool /*inByClick*/)
{
    // With no-change-after-init, slots and parameter changes move the tabs until onAllGUILoaded
    // has run and are ignored from then on. Clicks still work, because OnTabButtonClicked calls
    // the base version.
    if (!(mAllGUILoaded && mNoChangeAfterInit))
        OnParameterChanged(-1);
}

void TabbedGroupControlled::OnParameterChanged(int32_t /*inParamId*/)
{
    if (!(mAllGUILoaded && mNoChangeAfterInit))
        TabbedGroup::SetCurrentTab(GetParamTabIndex(), false);
}

void TabbedGroupControlled::ParameterValueChanged(int32_t inParamId)
{
    OnParameterChanged(inParamId);
}

void TabbedGroupControlled::OnTabButtonClicked(SmartComponent* inComponent)
{
    // Runs first, since the toggle state read below is the one it leaves behind. If button 2 is
    // clicked off with an all-off-idx of 0, the base selects tab 0 and button 2 stays off, so 0 is
    // what gets written and the parameter agrees with the tab shown.
    TabbedGroup::OnTabButtonClicked(inComponent);
    auto* button = dynamic_cast<ButtonBase*>(inComponent);
    if (button == nullptr)
        return;
    if (mTabs.size() == 1)
    {
        if (mTabs.front().mButton != nullptr)
            WriteValue(mTabs.front().mButton->GetToggleState() ? 1.0f : 0.0f);
        return;
    }
    for (size_t i = 0; i < mTabs.size(); ++i)
        if (mTabs[i].mButton == button)
            WriteTab(mAllOffIdx != -1 && !button->GetToggleState() ? mAllOffIdx : int32_t(i));
}

void TabbedGroupControlled::InitFromXML(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    TabbedGroup::InitFromXML(inNode, inName, ioShared);
    mNoChangeAfterInit = OwnBool(*inNode, "no-change-after-init", false);
}

// A single tab needs two value names, one for off and one for on; otherwise there must be as many
// names as tabs. A parameter with more values than tabs could name an index on which SetCurrentTab
// throws. Without a controller the count is 0, which just an empty group passes.
void TabbedGroupControlled::CheckConsistency()
{
    const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(0);
    const size_t names = controller != nullptr ? controller->GetValueNames().size() : 0;
    if (mTabs.size() == 1 && names != 2)
        throw CException("Parameter used for tabbed group '" + mName + "' with 2 elements should have 2 items instead of " +
                             std::to_string(names),
                         __FILE__, __LINE__);
    if (mTabs.size() != 1 && names != mTabs.size())
        throw CException("There is not as many parameter id as buttons in the tabbed group '" + mName +
                             "'. comp: " + std::to_string(mTabs.size()) + " param: " + std::to_string(names),
                         __FILE__, __LINE__);
}

void TabbedGroupControlled::onAllGUILoaded()
{
    // Tells the listeners the initial tab without touching the pages. The flag is set afterwards,
    // so a tab change made in response is still let through with no-change-after-init.
    mSwitchVisible(GetParamTabIndex());
    mAllGUILoaded = true;
}

} // namespace Corvane::JuceCorvaneLib
