/*
 * Runs a tree of display components: it keeps their state, works out whether each is really
 * visible, and limits how often each renders. Slots and XML attributes change the state and call
 * Display, which renders through DisplayImpl or leaves a mark for the refresh timer. Nothing
 * renders, handles events or sends visibility signals until SetBuilt has been called on the
 * component. Parent links carry messages and the search for the timer scheduler up to the root,
 * while events, visibility and redraws go down through the children.
 */
#include "vodizivudo/src/Midi/Controllers/SysexComponent.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::VodizivUdo
{

namespace DUI = JuceCorvaneLib::DeclarativeUI;

namespace
{
// Being [[noreturn]], it lets both lookups below use the entry right after their check. A name
// registered with a null pointer counts as unknown.
[[noreturn]] void ThrowUnknownName(const std::string& inName)
{
    throw CException("[SYXML] '" + inName + "' not found in components and actions.", "SysexUIBuilderUtils",
                     __LINE__);
}
} // namespace

DUI::Signals& SysexShared::GetSignals(const std::string& inName)
{
    const auto found = mSignals.find(inName);
    if (found == mSignals.end() || found->second == nullptr)
        ThrowUnknownName(inName);
    return *found->second;
}

DUI::Slots& SysexShared::GetSlots(const std::string& inName)
{
    const auto found = mSlots.find(inName);
    if (found == mSlots.end() || found->second == nullptr)
        ThrowUnknownName(inName);
    return *found->second;
}

// Never returns null: an unknown name throws in GetSignals.
DUI::Signals* SysexShared::GetSignalSource(const std::string& inName)
{
    return &GetSignals(inName);
}

DUI::Slots* SysexShared::GetSlotTarget(const std::string& inName)
{
    return &GetSlots(inName);
}

// The text is resolved first, then looked up as a constant, and only then read as a number, so a
// constant whose name looks like hexadecimal digits wins. "#336699" gives 0xFF336699, and
// "80336699" keeps its alpha of 0x80.
uint32_t ParseSysexColour(const SysexShared* inShared, const std::string& inText)
{
    const std::string text = inShared != nullptr ? inShared->ResolveText(inText) : inText;
    if (inShared != nullptr)
        if (const auto constant = inShared->mColourConstants.find(text); constant != inShared->mColourConstants.end())
            return constant->second;
    // "#AARRGGBB", "0xAARRGGBB" or "AARRGGBB"; six digits are an opaque colour.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    // The digits are checked here because std::stoul alone would accept a sign or leading space
    // and stop quietly at the first wrong character. At most eight digits also means the value
    // fits 32 bits.
    if ((digits.size() == 6 || digits.size() == 8) &&
        digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos)
    {
        const auto value = uint32_t(std::stoul(std::string(digits), nullptr, 16));
        return digits.size() == 6 ? 0xFF000000u | value : value;
    }
    throw CException("Attribute color malformed " + inText, "SysexComponent", __LINE__);
}

SysexComponent::SysexComponent(std::string_view inName) : mName(inName)
{
    RegisterSignal("Shown", DUI::e_void_void, &mShown);
    RegisterSignal("Hidden", DUI::e_void_void, &mHidden);
    RegisterSignal("VisibilityChanged", DUI::e_void_int, &mVisibilityChanged);
    RegisterSlot<void(const std::string&)>("SetText", DUI::e_void_string, [this](const std::string& inText) {
        mText = inText;
        Display(true);
    });
    RegisterSlot<void(const std::string&)>("SetColor", DUI::e_void_string, [this](const std::string& inText) {
        if (inText.empty())
        {
            mColour.reset();
            return;
        }
        mColour = ParseSysexColour(mShared, inText);
        Display(true);
    });
    RegisterSlot<void()>("ResetColor", DUI::e_void_void, [this] { mColour.reset(); });
    RegisterSlot<void(int)>("ShowComponent", DUI::e_void_int, [this](int inShown) { SetVisible(inShown != 0); });
    // The inverse of ShowComponent: 1 hides and 0 shows.
    RegisterSlot<void(int)>("HideComponent", DUI::e_void_int, [this](int inHidden) { SetVisible(inHidden == 0); });
}

SysexComponent::~SysexComponent()
{
    // The slots reach into this component: no signal may call them while it goes.
    DisconnectIncoming();
    // The timers are stopped while mParent is still usable, since the scheduler is found by
    // walking up to the root.
    stopTimer(kRefreshTimer);
    stopTimer(kLongPressTimer);
    mShown.disconnect_all_slots();
    mHidden.disconnect_all_slots();
    mVisibilityChanged.disconnect_all_slots();
    // The children go while this object is still whole: their destructors stop timers through the
    // root's mScheduler. Left to member destruction, mScheduler, declared after mChildren, would
    // be gone before them.
    while (!mChildren.empty())
        mChildren.pop_back();
}

// Displays at 0, 20 and 40 ms render at once, then only mark twice; one render here, at about 66
// ms, shows the latest state. The timer is stopped either way, so the next Display renders at
// once.
void SysexComponent::timerCallback(int inTimerId)
{
    if (inTimerId != kRefreshTimer)
        return;
    if (mRefreshPending)
    {
        CLOG_DEBUG("controllers", "SysexComponent.cpp:", __LINE__, " [timerCallback] ", mName,
                   " DisplayImpl() in timerCallback()");
        DisplayImpl();
        mRefreshPending = false;
    }
    stopTimer(kRefreshTimer);
}

void SysexComponent::OnTreeBuilt(SysexShared&) {}

void SysexComponent::SetBuilt()
{
    mBuilt = true;
}

void SysexComponent::DisplayImpl() {}

bool SysexComponent::OnEvent(const HardwareEvent&)
{
    return false;
}

void SysexComponent::SendToHardware(const std::vector<uint8_t>& inBytes)
{
    if (mParent != nullptr)
        mParent->SendToHardware(inBytes);
}

// The context is kept by pointer for later colour changes, so it must outlive their use. On a
// component not yet built, the Display calls render nothing and "hide" only sets the flag, without
// signals.
void SysexComponent::ReadAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared)
{
    mShared = &ioShared;
    mText = XMLUtils::GetResolvedStringAttribute(ioShared, "text", &inNode, nullptr, "");
    Display(true);
    if (const auto* colour = inNode.first_attribute("color"))
        mColour = ParseSysexColour(&ioShared, std::string(XMLUtils::AttributeText(colour)));
    else
        mColour.reset();
    Display(true);
    SetVisible(!XMLUtils::GetBoolAttribute("hide", &inNode, nullptr, false, ioShared.mDoubleConstants));
}

void SysexComponent::SetVisible(bool inVisible)
{
    if (mVisible == inVisible)
        return;
    mVisible = inVisible;
    UpdateVisibility();
}

bool SysexComponent::IsEffectivelyVisible() const
{
    for (const SysexComponent* component = this; component != nullptr; component = component->mParent)
        if (!component->mVisible)
            return false;
    return true;
}

// The signals carry the effective visibility, not mVisible: a child that is itself shown reports 0
// under a hidden parent. They may repeat a value, as when a parent is shown above a child that
// stays hidden.
void SysexComponent::UpdateVisibility()
{
    if (!mBuilt)
        return;
    const bool visible = IsEffectivelyVisible();
    mVisibilityChanged(visible ? 1 : 0);
    if (visible)
        mShown();
    else
    {
        mHidden();
        // timerCallback does not check visibility, so a refresh still waiting would render a
        // hidden component.
        stopTimer(kRefreshTimer);
    }
    for (const auto& child : mChildren)
        child->UpdateVisibility();
    Display(true);
}

void SysexComponent::Display(bool inRecursive)
{
    CLOG_INFO("controllers", "SysexComponent.cpp:", __LINE__, " [Display] Display component ", mName);
    const bool displaysChildren = DisplaysChildren();
    if (mBuilt && IsEffectivelyVisible())
    {
        if (isTimerRunning(kRefreshTimer))
            mRefreshPending = true;
        else if (mDisplayOnRequest && !mDisplayRequested)
            return;
        else
        {
            DisplayImpl();
            mRefreshPending = false;
            if (mDisplayOnRequest)
                mDisplayRequested = false;
            else
            {
                CLOG_DEBUG("controllers", "SysexComponent.cpp:", __LINE__, " [Display] startTimer(Refresh) in ", mName);
                startTimer(kRefreshTimer, kRefreshMs);
            }
        }
    }
    // Reached even when this component is not built or not visible; each child makes its own
    // check.
    if (inRecursive && displaysChildren)
        for (const auto& child : mChildren)
            child->Display(true);
}

bool SysexComponent::DispatchEvent(const HardwareEvent& inEvent)
{
    if (!IsEffectivelyVisible())
        return false;
    // A component not yet built is passed over, but its children are still tried.
    if (mBuilt && OnEvent(inEvent))
        return true;
    for (const auto& child : mChildren)
        if (child->DispatchEvent(inEvent))
            return true;
    return false;
}

// Only the root's scheduler counts; one set on a component with a parent is ignored. The result is
// null when the root has none.
ITimerScheduler* SysexComponent::GetTimerScheduler() const
{
    const SysexComponent* root = this;
    while (root->mParent != nullptr)
        root = root->mParent;
    return root->mScheduler.get();
}

// Takes ownership and needs a non-null child. The order of the calls is the order in which
// children are offered events and redrawn.
void SysexComponent::AddChild(std::unique_ptr<SysexComponent> inChild)
{
    inChild->mParent = this;
    mChildren.push_back(std::move(inChild));
}

} // namespace Corvane::VodizivUdo
