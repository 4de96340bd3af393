/*
 * Turns presses of a hardware button into a toggle state with signals, and ties such buttons into
 * groups with one current tab. An event reaches OnEvent, which calls SetToggle on release;
 * SetToggle sends the toggle signals and redraws. A tab group connects to those signals while its
 * XML is parsed, and its SetState switches off the old button, swaps the components and announces
 * the change. Buttons and group call each other back, so the early returns on an unchanged state
 * or index are what end the cycle. Components must be registered before the group's attributes are
 * read.
 */
#include "vodizivudo/src/Midi/Controllers/SysexButton.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include <algorithm>
#include <limits>

namespace Corvane::VodizivUdo
{

namespace DUI = JuceCorvaneLib::DeclarativeUI;

SysexButton::SysexButton(std::string_view inName, std::optional<uint64_t> inControlIndex)
    : SysexComponent(inName), mControlIndex(inControlIndex)
{
    // Display(true) stops its recursion here: a button's children are not redrawn along with it,
    // though events and visibility changes still go down to them.
    mDisplaysChildren = false;
    RegisterSignal("ToggleOn", DUI::e_void_void, &mToggleOn);
    RegisterSignal("ToggleOff", DUI::e_void_void, &mToggleOff);
    RegisterSignal("ToggleStatus", DUI::e_void_int, &mToggleStatus);
    RegisterSignal("ButtonPressed", DUI::e_void_int, &mButtonPressed);
    RegisterSignal("ButtonLongPressed", DUI::e_void_void, &mButtonLongPressed);
    RegisterSlot<void(int, int)>("Press", DUI::e_void_int_int,
                                 [this](int inOn, int inNotify) { SetToggle(inOn > 0, inNotify > 0); });
    RegisterSlot<void(const std::string&)>("SetTextActive", DUI::e_void_string, [this](const std::string& inText) {
        mTextActive = inText;
        Display(true);
    });
    // An empty text removes the active colour. Other text goes through ParseSysexColour, which
    // throws before the assignment when the text is malformed, so the old colour stays. While
    // mShared is null, only hexadecimal text is understood.
    RegisterSlot<void(const std::string&)>("SetColorActive", DUI::e_void_string, [this](const std::string& inText) {
        if (inText.empty())
            mColourActive.reset();
        else
            mColourActive = ParseSysexColour(mShared, inText);
    });
}

void SysexButton::timerCallback(int inTimerId)
{
    if (inTimerId == kLongPressTimer)
    {
        // Stopped first, so that one press gives one long press however long the button is held.
        // OnLongPress runs before the signal, so mLongPressFired is already set when the listeners
        // are called.
        stopTimer(kLongPressTimer);
        OnLongPress();
        mButtonLongPressed();
        return;
    }
    SysexComponent::timerCallback(inTimerId);
}

// The toggle waits for the release, because at the press it is not yet known whether it will
// become a long one. A matching event returns true, which ends DispatchEvent's search; a button
// without a control index takes no events.
bool SysexButton::OnEvent(const HardwareEvent& inEvent)
{
    // Only the low 32 bits of the control index count: an index of 0x100000005 matches event index
    // 5.
    if (inEvent.type != HardwareEvent::kButton || !mControlIndex ||
        uint32_t(inEvent.index) != uint32_t(*mControlIndex & 0xFFFFFFFFu))
        return false;
    // Must be read before the flag is cleared below. With mActionOnLongPress set, a button held
    // for 600 ms gets its flag from the timer at about 500 ms, and the release then leaves the
    // toggle alone; ButtonPressed(0) is still sent.
    const bool suppress = mLongPressFired && mActionOnLongPress;
    if (!inEvent.pressed && !suppress)
    {
        if (mMonostable)
        {
            // A pulse: from off, the listeners get on and then off. If the button was already on,
            // the first call changes nothing and only the off is sent.
            SetToggle(true, true);
            SetToggle(false, true);
        }
        else
            SetToggle(!mToggled, true);
    }
    mButtonPressed(inEvent.pressed ? 1 : 0);
    mLongPressFired = false;
    if (inEvent.pressed)
        startTimer(kLongPressTimer, kLongPressMs);
    else if (isTimerRunning(kLongPressTimer))
        stopTimer(kLongPressTimer);
    return true;
}

// An unchanged state returns with no signal and no redraw, which lets a listener call back into
// the same button without looping. mToggled changes before the signals go out, so listeners see
// the new state. With inNotify false only the signals are left out; the redraw is still asked for.
void SysexButton::SetToggle(bool inOn, bool inNotify)
{
    if (mToggled == inOn)
        return;
    mToggled = inOn;
    if (inNotify)
    {
        mToggleStatus(inOn ? 1 : 0);
        if (inOn)
            mToggleOn();
        else
            mToggleOff();
    }
    CLOG_INFO("controllers", "SysexButton ", mName, inOn ? " on" : " off");
    Display(true);
}

// mText and mColour are the fallbacks for the active text and colour, so ReadAttributes has to run
// first for them to hold this element's values. An absent "index" keeps the constructor's control
// index, and an absent "monostable" keeps what SetMonostable chose.
void SysexButton::SetAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared)
{
    mShared = &ioShared;
    if (const auto index = XMLUtils::GetOptionalBoundedAttribute<uint64_t>(
            "index", &inNode, nullptr, ioShared.mDoubleConstants, std::numeric_limits<uint64_t>::max()))
        mControlIndex = *index;
    mTextActive = XMLUtils::GetResolvedStringAttribute(ioShared, "text-active", &inNode, nullptr, mText);
    if (const auto* colour = inNode.first_attribute("color-active"))
        mColourActive = ParseSysexColour(&ioShared, std::string(XMLUtils::AttributeText(colour)));
    else
        mColourActive = mColour;
    mMonostable = XMLUtils::GetBoolAttribute("monostable", &inNode, nullptr, mMonostable, ioShared.mDoubleConstants);
    mActionOnLongPress = XMLUtils::GetBoolAttribute("action-on-long-press", &inNode, nullptr, mActionOnLongPress,
                                                    ioShared.mDoubleConstants);
}

// An override that does not call this version must set the flag itself, or the release after a
// long press will toggle the button even with mActionOnLongPress set.
void SysexButton::OnLongPress()
{
    mLongPressFired = true;
}

SysexScreen::SysexScreen(std::string_view inName, OutputHWManager& ioManager)
    : SysexComponent(inName), mHWManager(ioManager), mBrowser(ioManager.GetSysexBrowser())
{
    if (mBrowser == nullptr)
        throw CException("[SYXML] Controller browser not initialized ", "SysexScreen", __LINE__);
    // The slots only capture this and call later: UpdateScreenContent is pure virtual here, so no
    // signal may reach these slots until the derived screen is constructed.
    RegisterSlot<void()>("DisplayScreen", DUI::e_void_void, [this] { Display(true); });
    RegisterSlot<void()>("UpdateScreenContent", DUI::e_void_void, [this] { UpdateScreenContent(false); });
    RegisterSlot<void()>("UpdateScreenContentAndDisplay", DUI::e_void_void, [this] { UpdateScreenContent(true); });
}

SysexTabGroup::SysexTabGroup(std::string_view inName) : ISysexAction(inName)
{
    RegisterSignal("StateChanged", DUI::e_void_int, &mStateChanged);
    RegisterSlot<void()>("Prev", DUI::e_void_void, [this] {
        if (mCurrentIndex != 0)
            SetState(mCurrentIndex - 1, false, true);
    });
    // With no current tab, kNone + 1 wraps to 0, so Next selects the first tab. On the last tab it
    // does nothing.
    RegisterSlot<void()>("Next", DUI::e_void_void, [this] {
        if (mCurrentIndex + 1 < mButtons.size())
            SetState(mCurrentIndex + 1, false, true);
    });
    // A negative index becomes a huge unsigned one, which SetState rejects as out of range: -1
    // turns into kNone, and with tab 0 current it is logged and tab 0 stays.
    RegisterSlot<void(int)>("SetActive", DUI::e_void_int,
                            [this](int inIndex) { SetState(uint64_t(int64_t(inIndex)), false, true); });
    RegisterSlot<void()>("Reset", DUI::e_void_void, [this] { SetState(mDefaultIndex, false, true); });
}

// The connected lambdas capture this. Clearing the scoped connections disconnects them, so a
// button that outlives the group no longer calls into it.
SysexTabGroup::~SysexTabGroup()
{
    DisconnectIncoming();
    mConnections.clear();
}

void SysexTabGroup::SetAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared)
{
    if (const auto index = XMLUtils::GetOptionalBoundedAttribute<uint64_t>(
            "all-off-idx", &inNode, nullptr, ioShared.mDoubleConstants, std::numeric_limits<uint64_t>::max()))
        mAllOffIndex = *index;
    for (const auto* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag(child->name(), child->name_size());
        if (tag == "default")
            mDefaultIndex = uint64_t(XMLUtils::GetRequiredBoundedAttribute<int64_t>(
                "index", child, nullptr, ioShared.mDoubleConstants, int64_t(2147483647), "tab_group"));
        else if (tag == "controller")
            ParseControllerChild(*child, ioShared);
        else
            CLOG_ERROR("controllers", "SysexTabGroup.cpp:", __LINE__, " [SetAttributes] : Unknown tag ", tag,
                       " in tab_group ", mName);
    }
}

void SysexTabGroup::ParseControllerChild(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared)
{
    const std::string control = ioShared.ResolveText(
        XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("control", &inNode, nullptr)));
    // Tabs are numbered from 0 in document order. The lambdas below keep this number by value, so
    // mButtons must not be reordered or shortened afterwards.
    const uint64_t index = mButtons.size();
    std::string slotName = "SetActive_" + control;
    // A control named "Scene A" gives the slot "SetActive_Scene_A".
    std::replace(slotName.begin(), slotName.end(), ' ', '_');
    const auto activate = [this, index] { SetState(index, false, true); };
    RegisterSlot<void()>(slotName, DUI::e_void_void, activate);
    if (inNode.first_attribute("title") != nullptr)
        RegisterSlot<void()>("SetActive_" + XMLUtils::GetResolvedStringAttribute(ioShared, "title", &inNode, nullptr, ""),
                             DUI::e_void_void, activate);
    const auto found = ioShared.mComponents.find(control);
    if (found == ioShared.mComponents.end() || found->second == nullptr)
        throw CException("[SYXML] Cannot find reference to component named " + control + " in XML", "SysexTabGroup",
                         __LINE__);
    auto* button = dynamic_cast<SysexButton*>(found->second);
    if (button == nullptr)
        throw CException("[SYXML] Cannot point non-button component '" + control + "' to tab group '" + mName + "'",
                         "SysexTabGroup", __LINE__);
    // Done before the connections are made, so the ToggleOff sent here does not come back to this
    // group. The button starts off, which makes the later activation of the default tab a real
    // change.
    button->SetToggle(false, true);
    mConnections.emplace_back(button->ToggleOnSignal().connect([this, index] {
        CLOG_NOTICE("controllers", "SysexTabGroup.cpp:", __LINE__, " [operator()] : controller button pressed => index=",
                    index);
        SetState(index, false, true);
    }));
    // A ToggleOff from a button that is not current is the group's own doing and is ignored. When
    // the user switches off the current tab, the group moves to the all-off tab if there is one;
    // otherwise the button is switched back on without signals, so the tab stays current.
    mConnections.emplace_back(button->ToggleOffSignal().connect([this, index, button] {
        if (index != mCurrentIndex)
            return;
        if (mAllOffIndex != kNone)
            SetState(mAllOffIndex, false, true);
        else
            button->SetToggle(true, false);
    }));
    mButtons.push_back(button);
    TabState state;
    for (const auto* child = inNode.first_node("component"); child != nullptr; child = child->next_sibling("component"))
    {
        const std::string name = ioShared.ResolveText(
            XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("name", child, nullptr)));
        const auto component = ioShared.mComponents.find(name);
        if (component == ioShared.mComponents.end() || component->second == nullptr)
            throw CException("[SYXML] Cannot find component named " + name + " in tab_group " + mName,
                             "SysexTabGroup", __LINE__);
        state.mComponents.insert(component->second);
    }
    // The signal lives on the heap, so its address stays the same when the state is moved into the
    // map, and the pointer registered below stays valid as long as the entry exists.
    state.mActivated = std::make_unique<DUI::Signal<void(int)>>();
    const auto [entry, added] = mStates.emplace(button, std::move(state));
    RegisterSignal("Activated_" + std::to_string(index), DUI::e_void_int, entry->second.mActivated.get());
}

// Goes from index to button to state; at() throws std::out_of_range on a bad index, so SetState
// checks the range first.
SysexTabGroup::TabState& SysexTabGroup::StateOf(uint64_t inIndex)
{
    return mStates.at(mButtons.at(inIndex));
}

// No tab is current yet, so there is no old state to compare with: the exclusive mode goes through
// all the other tabs instead. The default button's own toggle signals are held back, but Activated
// and StateChanged are sent.
void SysexTabGroup::OnTreeBuilt(SysexShared&)
{
    SetState(mDefaultIndex, true, false);
}

// inNotify governs only the toggle signals of the button being switched on. An unknown index is
// logged and leaves the current tab as it was.
void SysexTabGroup::SetState(uint64_t inIndex, bool inExclusive, bool inNotify)
{
    if (inIndex == mCurrentIndex)
        return;
    if (inIndex >= mButtons.size())
    {
        CLOG_ERROR("controllers", mName, " - Trying to set a state that doesn't exists : ", inIndex);
        return;
    }
    const uint64_t old = mCurrentIndex;
    // Changed before any button is touched: the old button's ToggleOff handler compares its index
    // with this one and would otherwise take the switch-off for the user's and undo it. A ToggleOn
    // that comes back for the new tab ends at the first check.
    mCurrentIndex = inIndex;
    CLOG_DEBUG("controllers", "SysexTabGroup.cpp:", __LINE__, " [SetState] ", mName, ": Set state [", old, " => ",
               inIndex, "]");
    TabState& target = StateOf(inIndex);
    std::vector<SysexComponent*> entering;
    if (inExclusive)
    {
        for (uint64_t i = 0; i < mButtons.size(); ++i)
        {
            if (i == inIndex)
                continue;
            mButtons[i]->SetToggle(false, true);
            TabState& other = StateOf(i);
            for (SysexComponent* component : other.mComponents)
                component->SetVisible(false);
            (*other.mActivated)(0);
        }
    }
    else if (old != kNone)
    {
        TabState& previous = StateOf(old);
        std::vector<SysexComponent*> leaving;
        // Both sets have the same pointer order, as set_difference requires. Going from {list,
        // header} to {header, knobs} hides list and shows knobs, while header is left alone and
        // sends no visibility signals.
        std::set_difference(previous.mComponents.begin(), previous.mComponents.end(), target.mComponents.begin(),
                            target.mComponents.end(), std::back_inserter(leaving));
        std::set_difference(target.mComponents.begin(), target.mComponents.end(), previous.mComponents.begin(),
                            previous.mComponents.end(), std::back_inserter(entering));
        mButtons[old]->SetToggle(false, true);
        for (SysexComponent* component : leaving)
        {
            CLOG_NOTICE("controllers", "SysexTabGroup.cpp:", __LINE__, " [SetState] ", mName, ": Deactivating ",
                        component->GetName());
            component->SetVisible(false);
        }
        (*previous.mActivated)(0);
    }
    // Does nothing when the change began with a press of this button, since it is already on.
    // Otherwise, as after Next or SetActive, this is what lights it.
    mButtons[inIndex]->SetToggle(true, inNotify);
    for (SysexComponent* component : entering)
    {
        CLOG_NOTICE("controllers", "SysexTabGroup.cpp:", __LINE__, " [SetState] ", mName, ": Activating ",
                    component->GetName());
        component->SetVisible(true);
    }
    (*target.mActivated)(1);
    mStateChanged(int(mCurrentIndex));
}

} // namespace Corvane::VodizivUdo
