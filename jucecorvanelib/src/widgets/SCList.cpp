/*
 * Manages a vertical list of child components: it selects them by mouse, key or slot, and can
 * stack them to fit their heights. Items are found by name after the children load, and the list
 * listens to each of them and to its clean button. mActiveIndices holds the selection and
 * mLastActiveIndex the item that signals report and that keys and shift-clicks start from. A fresh
 * selection goes through ResetActiveItems and then SetLastActive, since the reset is what restores
 * the old items' colours. In fit mode, a resized item leads to ReorganizeToFit, which moves the
 * items after it and sets the list's own height.
 */
#include "jucecorvanelib/src/widgets/SCList.h"

#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;
using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

SCList* SCList::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    auto list = std::make_unique<SCList>(inName, true);
    const std::string tag(inNode->name(), inNode->name_size());
    // An absent attribute leaves the member at its default.
    const auto flag = [&](std::string_view inAttribute, bool& ioValue) {
        if (const auto* attribute = inNode->first_attribute(inAttribute.data(), inAttribute.size()))
            ioValue = xml_tools::ParseBool(XMLUtils::AttributeText(attribute), tag, inAttribute);
    };
    flag("fit-on-child-resize", list->mFitOnChildResize);
    flag("allow-empty-selection", list->mAllowEmptySelection);
    flag("allow-multiple-selection", list->mAllowMultipleSelection);
    flag("multi-select-order", list->mKeepSelectionOrder);
    // An active colour of zero ARGB switches highlighting off; any other value switches it on.
    if (const auto colour = AColour::GetOptionalColourAttribute("active-color", inNode, nullptr, ioShared))
    {
        list->mActiveColour = *colour;
        list->mHighlightActive = colour->getARGB() != 0;
    }
    return list.release();
}

SCList::SCList(const std::string& inName, bool inWantsKeyboardFocus)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener")
{
    setWantsKeyboardFocus(inWantsKeyboardFocus);
    using Sig = void(const std::string&, int);
    RegisterSignal("SCList_LastActive", SignatureIndexOf<Sig>, &mLastActiveSignal);
    RegisterSignal("SCList_CleanItem", SignatureIndexOf<Sig>, &mCleanItemSignal);
    RegisterSlot<void(int)>("SCList_UpdateLastActive", SignatureIndexOf<void(int)>, [this](int inIndex) {
        ResetActiveItems();
        SetLastActive(inIndex, true);
    });
}

SCList::~SCList()
{
    DisconnectIncoming();
    for (SCListItem& item : mItems)
    {
        // Unregistering must come before the delete: a destruction notice reaching this list would
        // clear mItems in the middle of the loop.
        item.mComponent->RemoveListener(this);
        if (item.mComponent->getParentComponent() == this)
            removeChildComponent(item.mComponent);
        // The clean button is found through the item, so this has to happen while the item still
        // exists.
        if (SmartComponent* clean = GetCleanButton(item.mComponent))
            clean->RemoveListener(this);
        if (item.mOwned)
            delete item.mComponent;
    }
    mItems.clear();
    mActiveIndices.clear();
}

SmartComponent* SCList::GetCleanButton(SmartComponent* inItem) const
{
    // Looked up by name on each call, so no pointer to it is kept; null when the item has none.
    return inItem != nullptr ? inItem->FindChild(inItem->GetTitle() + "_Clean", false) : nullptr;
}

void SCList::UpdateAfterChildrenLoading()
{
    for (int n = 1;; ++n)
    {
        // Numbering starts at 1 and the first gap ends the search: with items 1, 2 and 4 present,
        // only two are taken.
        SmartComponent* child = FindChild(GetTitle() + "_Item_" + std::to_string(n), false);
        if (child == nullptr)
            return;
        mItems.push_back({true, child, false});
        ++mVisibleItemCount;
        child->AddListener(this);
        if (SmartComponent* clean = GetCleanButton(child))
            clean->AddListener(this);
    }
}

void SCList::EmitLastActive()
{
    mLastActiveSignal(GetTitle(), mLastActiveIndex);
}

void SCList::Colour(int inIndex, juce::Colour inColour)
{
    // Does no range check; callers must pass a valid index into mItems.
    SmartComponent& item = *mItems[size_t(inIndex)].mComponent;
    item.GetDrawable().mBackground.SetColour(inColour);
    item.repaint();
}

void SCList::SetLastActive(int inIndex, bool inNotify)
{
    const int count = int(mItems.size());
    if (inIndex >= 0 && mHighlightActive && inIndex < count)
    {
        // The normal background is learned once, from the first item highlighted, and is then used
        // to restore every item. Zero ARGB means it is not known yet. Reading it after colouring
        // would store the active colour instead.
        if (mInactiveColour.getARGB() == 0)
            mInactiveColour = mItems[size_t(inIndex)].mComponent->GetDrawable().mBackground.GetColour();
        Colour(inIndex, mActiveColour);
    }
    mLastActiveIndex = std::max(std::min(inIndex, count), -1);
    mActiveIndices.push_back(mLastActiveIndex);
    if (inNotify)
        EmitLastActive();
}

void SCList::ResetActiveItems()
{
    // The list can contain -1, which SetLastActive records too, so each index is tested before
    // use.
    for (const int index : mActiveIndices)
        if (index >= 0 && index < int(mItems.size()) && mHighlightActive)
            Colour(index, mInactiveColour);
    mActiveIndices.clear();
    // Sends no signal; a caller that selects something next reports the final state, so listeners
    // don't see the empty step between.
    mLastActiveIndex = -1;
}

void SCList::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        const int index = int(i);
        if (inComponent == GetCleanButton(mItems[i].mComponent))
        {
            // A clean click only reports the index and leaves the selection as it was.
            mCleanItemSignal(GetTitle(), index);
            continue;
        }
        if (inComponent != mItems[i].mComponent)
            continue;
        const juce::ModifierKeys modifiers = inEvent.mods;
        // Tested before shift, so holding both keys toggles a single item.
        if (modifiers.isCommandDown() && mAllowMultipleSelection)
        {
            // A command click toggles the item, except that the only selected one stays selected
            // when an empty selection is not allowed.
            const auto found = std::find(mActiveIndices.begin(), mActiveIndices.end(), index);
            if (found == mActiveIndices.end())
            {
                // With item 2 active, adding item 5 here makes 5 the last active one and signals
                // 5. When the order is kept, the indices become 2, 5 but the signal still carries
                // 2.
                if (!mKeepSelectionOrder)
                    SetLastActive(index, true);
                else
                {
                    mActiveIndices.push_back(index);
                    EmitLastActive();
                }
            }
            else if (mActiveIndices.size() == 1 && !mAllowEmptySelection)
            {
            }
            else
            {
                if (mHighlightActive)
                    Colour(index, mInactiveColour);
                mActiveIndices.erase(found);
                if (mActiveIndices.empty())
                    ResetActiveItems();
                else
                {
                    // Removing an item may take away the last active one, so the most recently
                    // added survivor replaces it. Without a kept order, that happens on every
                    // removal.
                    if (index == mLastActiveIndex || !mKeepSelectionOrder)
                        mLastActiveIndex = mActiveIndices.back();
                    EmitLastActive();
                }
            }
        }
        else if (modifiers.isShiftDown() && mAllowMultipleSelection && mLastActiveIndex >= 0)
        {
            // Copied first because ResetActiveItems sets mLastActiveIndex to -1. With anchor 2 and
            // a shift-click on 5, items 3, 4 and 5 are selected silently, then 2 with the one
            // signal. Selecting the anchor last keeps it as the start of the next shift-click.
            const int anchor = mLastActiveIndex;
            ResetActiveItems();
            for (int j = std::min(index, anchor); j <= std::max(index, anchor); ++j)
                if (j != anchor)
                    SetLastActive(j, false);
            SetLastActive(anchor, true);
        }
        else
        {
            ResetActiveItems();
            SetLastActive(index, true);
        }
    }
}

bool SCList::HandleNavigationKey(int inKeyCode)
{
    const int active = mLastActiveIndex;
    const int count = int(std::min<uint64_t>(mItems.size(), mVisibleItemCount));
    // A page is a tenth of the count, rounded up: 25 items give 3, and 7 items give 1.
    const int step = int(std::ceil(float(count) * 0.1f));
    int target = 0;
    const char* what = nullptr;
    if (inKeyCode == juce::KeyPress::upKey)
    {
        // Items 0 and 1, as well as no selection (-1), all lead to the first item.
        target = active < 2 ? 0 : active - 1;
        what = "Upkey pressed on SCList ";
    }
    else if (inKeyCode == juce::KeyPress::downKey)
    {
        target = std::min(active + 1, count - 1);
        what = "Downkey pressed on SCList ";
    }
    else if (inKeyCode == juce::KeyPress::pageUpKey)
    {
        target = std::max(active - step, 0);
        what = "pageUpKey pressed on SCList ";
    }
    else if (inKeyCode == juce::KeyPress::pageDownKey)
    {
        target = std::min(active + step, count - 1);
        what = "pageDownKey pressed on SCList ";
    }
    else
        return false;
    ResetActiveItems();
    SetLastActive(target, true);
    CLOG("gui", CLog::kNotice, what, GetTitle(), ", current idx = ", mLastActiveIndex);
    return true;
}

bool SCList::keyStateChanged(bool /*inIsKeyDown*/)
{
    // The callback doesn't say which key changed, so the keys are polled; the first one held in
    // this order wins, up before down.
    for (const int key : {juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::pageUpKey,
                          juce::KeyPress::pageDownKey})
        if (juce::KeyPress::isKeyCurrentlyDown(key))
            return HandleNavigationKey(key);
    return false;
}

void SCList::UpdateLayout()
{
    if (!mFitOnChildResize)
    {
        SmartComponent::UpdateLayout();
        return;
    }
    // Only the width is imposed on the items; their heights are their own, and the list's height
    // follows from them. The base layout is not run in this mode, so the drawable bounds and the
    // size signals are handled here.
    for (const SCListItem& item : mItems)
        item.mComponent->setBounds(item.mComponent->getX(), item.mComponent->getY(), getWidth(),
                                   item.mComponent->getHeight());
    UpdateDrawableBounds();
    Fire(mBuiltInSignals.mHeightChanged, getHeight());
    Fire(mBuiltInSignals.mWidthChanged, getWidth());
}

void SCList::onSmartComponentResized(SmartComponent* inComponent)
{
    // Moving items and resizing the list may bring resize notices back here; the flag stops them
    // from starting a second pass.
    if (inComponent == nullptr || !mFitOnChildResize || mReorganizing)
        return;
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].mComponent == inComponent)
        {
            ReorganizeToFit(int(i));
            return;
        }
}

void SCList::ReorganizeToFit(int inFirst)
{
    if (inFirst < 0 || mReorganizing)
        return;
    mReorganizing = true;
    mVisibleItemCount = 0;
    int y = 0;
    if (inFirst > 0)
    {
        if (size_t(inFirst) > mItems.size() || mItems[size_t(inFirst) - 1].mComponent == nullptr)
        {
            JCL_LOG_AT("gui", CLog::kError, "SCList: ReorganizeToFit called with invalid index ", inFirst,
                       " (size = ", mItems.size(), ")");
            // Without this reset, every later call would return at the top.
            mReorganizing = false;
            return;
        }
        // Items above the first one keep their place. With heights 20, 30, 20 and the second grown
        // to 50, it stays at 20, the third moves to 70 and the list becomes 90 high.
        y = mItems[size_t(inFirst) - 1].mComponent->getBottom();
    }
    for (size_t i = size_t(inFirst); i < mItems.size(); ++i)
    {
        SmartComponent* component = mItems[i].mComponent;
        // Skipped items take no space, so the next one closes the gap.
        if (component == nullptr || !mItems[i].mLaidOut || !component->isVisible())
            continue;
        ++mVisibleItemCount;
        if (component->getY() != y)
            component->setTopLeftPosition(component->getX(), y);
        y = component->getBottom();
    }
    // Done while mReorganizing is still set, so the list's own resize cannot start another pass.
    setSize(getWidth(), y);
    mReorganizing = false;
}

bool SCList::onSmartComponentVisibilityChanged(SmartComponent* inComponent, bool inVisible)
{
    // Compares with the current state, so the notice has to arrive before the component changes;
    // showing an item already visible is not counted twice.
    if (inComponent != nullptr && inVisible != inComponent->isVisible())
    {
        if (inVisible)
            ++mVisibleItemCount;
        else if (mVisibleItemCount > 0)
            --mVisibleItemCount;
    }
    return true;
}

void SCList::onSmartComponentDestroyed(SmartComponent* /*inComponent*/)
{
    // Drops the whole list, not just the destroyed item, so no raw pointer to it remains; the
    // indices refer to mItems and must go with it.
    mItems.clear();
    mActiveIndices.clear();
}

} // namespace Corvane::JuceCorvaneLib
