/*
 * Shows a list of named items in a grid or in flowing rows and lets the user choose among them by
 * mouse or keyboard. FillItems keeps the full list in mItems, filters it into mShown, then sizes
 * the panel, places a reused tile for each shown name and refreshes the looks. An inShownIndex is
 * a position in mShown, which the page start and end narrow to what is on screen. With a model
 * set, selected and matching names are read from it; without one the panel keeps its own choices
 * in mChosen, once SetItems has made it choosable. Mouse presses and Return or Space all end in
 * PressItem, which decides what the press means.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/ResultListStyle.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

// Returns a panel the caller owns. The unique_ptr holds it until the end because ReadAttributes
// can throw, for example on a picture that can't be found.
SmartFilledComponent* SmartFilledComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    auto panel = std::make_unique<SmartFilledComponent>(inName);
    ReadAttributes(*panel, inNode, ioShared);
    panel->UseItemButtons();
    return panel.release();
}

// Fills the panel's settings from the node and its predefined style. The order matters where one
// value is the default of another: the hover colours and hover pictures fall back on values read
// just before them.
void SmartFilledComponent::ReadAttributes(SmartFilledComponent& ioPanel, const rapidxml::xml_node<char>* inNode,
                                          SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    SmartFilledComponent* panel = &ioPanel;
    const auto number = [&](const char* inAttribute, int inDefault) {
        return XMLUtils::GetBoundedAttribute<int>(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants,
                                                  std::numeric_limits<int>::max());
    };
    // The item height has no default, unlike the other numbers here: rows can't be placed without
    // it.
    panel->mItemHeight = XMLUtils::GetRequiredBoundedAttribute<int>("item-h", inNode, style, ioShared.mDoubleConstants,
                                                                    std::numeric_limits<int>::max(), ioPanel.GetTitle());
    // Given at 0 or less the items flow (without it, one a row).
    const int perRow = number("elem-by-row", 1);
    panel->mFlowLayout = perRow <= 0;
    // At least 1 even when the items flow, since GetCellBounds and FitHeightToItems divide by it.
    // An "elem-by-row" of 0 gives a flowing layout with mElementsPerRow at 1.
    panel->mElementsPerRow = std::max(1, perRow);
    panel->mPadding = number("padding", 0);
    panel->mCornerSize = number("item-rounded-corners-size", 0);
    const std::string notMatching = XMLUtils::GetStringAttribute("not-matching", inNode, style, "obscure");
    // Any word other than "show" or "hide" counts as "obscure", a misspelt one too.
    panel->mNotMatching = notMatching == "show" ? Show : notMatching == "hide" ? Hide : Obscure;
    const auto colour = [&](const char* inAttribute, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inAttribute, inNode, style, ioShared).value_or(inDefault);
    };
    panel->mItemColour = colour("item-bg-color", juce::Colour(0x00FFFFFFu));
    panel->mItemActiveColour = colour("item-active-color", juce::Colour(0x00FFFFFFu));
    panel->mItemHoverColour = colour("item-hover-color", panel->mItemColour);
    // Kept apart because mItemHoverColour falls back on the item colour, after which nobody could
    // tell whether a hover colour was given.
    panel->mItemHoverColourGiven = AColour::GetOptionalColourAttribute("item-hover-color", inNode, style, ioShared).has_value();
    panel->mTextActiveColour = colour("text-color-active", juce::Colours::white);
    panel->mTextHoverColour = colour("text-color-hover", panel->mTextActiveColour);
    panel->mItemDisableColour = colour("item-disable-color", juce::Colour(0x80FFFFFFu));
    // GetItemImage puts the item's name straight after this text, so once resolved it has to end
    // in a slash to name a folder.
    panel->mImageFolder = ioShared.ResolveText(XMLUtils::GetStringAttribute("image-path", inNode, style, ""));
    panel->mImageType = XMLUtils::GetStringAttribute("image-type", inNode, style, "png");
    // A number, on when above 0.
    panel->mLastElement = XMLUtils::GetBoundedAttribute<int>("last-element", inNode, style, 0, ioShared.mDoubleConstants,
                                                             std::numeric_limits<int>::max()) > 0;
    panel->mLastElementName = XMLUtils::GetStringAttribute("last-element-name", inNode, style, "");
    panel->mItemBorderThickness = number("item-border-thickness", 0);
    panel->mBorderActiveColour = colour("border-color-active", juce::Colour(0x00FFFFFFu));
    panel->mBorderHoverColour = colour("border-hover-color", juce::Colour(0x00FFFFFFu));
    panel->mHighlightAlpha = XMLUtils::GetBoundedAttribute<float>("highlight-alpha", inNode, style, 0.6f, ioShared.mDoubleConstants,
                                                                  std::numeric_limits<float>::max());
    panel->mSeparator = XMLUtils::GetBoundedAttribute<int>("separator", inNode, style, 0, ioShared.mDoubleConstants,
                                                           std::numeric_limits<int>::max()) > 0;
    panel->mSeparatorColour = colour("separator-color", juce::Colour(0x00FFFFFFu));
    const auto picture = [&](const char* inAttribute, const std::string& inDefault) {
        // An empty name means no picture and passes unchecked; a name that can't be resolved stops
        // the building of the panel. The lookup only proves that the picture exists: what is
        // returned is the name, not the resolved path.
        const std::string name = ioShared.ResolveText(XMLUtils::GetStringAttribute(inAttribute, inNode, style, inDefault));
        std::string resolved;
        if (!name.empty() && !CorvaneImageManager::GetInstance()->ResolveImagePath(name, resolved, false, true))
            throw CException("Can't find image " + name + " of " + ioPanel.GetTitle(),
                             "jucecorvanelib/src/PresetBrowser/SmartFilledComponent", __LINE__);
        return name;
    };
    panel->mItemImageOn = picture("item-bg-img-on", "");
    panel->mItemImageOff = picture("item-bg-img-off", "");
    panel->mItemImageOnHover = picture("item-bg-img-on-hover", panel->mItemImageOn);
    panel->mItemImageOffHover = picture("item-bg-img-off-hover", panel->mItemImageOff);
    panel->mItemImageDisable = picture("item-bg-img-disable", "");
    panel->mHoverActiveColour = colour("hover-active-color", juce::Colour(0x00FFFFFFu));
    panel->mItemBgDisableColour = colour("item-bg-disable-color", juce::Colour(0x00FFFFFFu));
    panel->mItemBorderDisableColour = colour("item-border-disable-color", juce::Colour(0x00FFFFFFu));
    // Text that doesn't start with a number gives 0, the same as leaving the attribute out.
    panel->mDisplayLimit = std::atoi(XMLUtils::GetStringAttribute("nb-char-before-ellipsize", inNode, style, "0").c_str());
    const auto flag = [&](const char* inAttribute, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    panel->mCommandSelection = flag("multiple-selection-using-command", true);
    panel->mCloseOnClick = flag("close-on-click", true);
    panel->mPreviewPanel = flag("preview-panel", false);
    panel->mDefaultSelected = ioShared.ResolveText(XMLUtils::GetStringAttribute("default-selected", inNode, style, ""));
    panel->mTitleTextColour = colour("title-text-color", juce::Colour(0x00FFFFFFu));
    panel->mTitleTextSelectedColour = colour("title-text-selected-color", juce::Colour(0x00FFFFFFu));
    // Paged from the first item on.
    panel->mRowsPerPage = number("max-rows", 0);
    // (Flowing rows have no pages: a page is counted in items a row.)
    if (panel->mRowsPerPage > 0 && !panel->mFlowLayout)
    {
        panel->mFirstVisible = 0;
        panel->mShowAll = false;
    }
    ReadLayoutAttributes(ioPanel, inNode, style, ioShared);
    // From here until UpdateAfterChildrenLoading, FitHeightToItems leaves the height of a panel in
    // rows alone, so filling it early doesn't resize it.
    panel->mBuildingChildren = true;
}

// Finds the picture of an item by its name, falling back on the folder's "default" picture. With
// type "png", "Bass" under the mouse is looked for as hover/Bass.png, then hover/default.png, and
// stored under "Bass_hover". An empty result isn't stored, so the next call looks again.
std::string SmartFilledComponent::GetItemImage(const std::string& inName, bool inHover)
{
    const std::string key = inHover ? inName + "_hover" : inName;
    if (const auto cached = mImageCache.find(key); cached != mImageCache.end())
        return cached->second;
    if (mImageFolder.empty())
        return {};
    CorvaneImageManager* images = CorvaneImageManager::GetInstance();
    const std::string folder = mImageFolder + (inHover ? "hover/" : "");
    std::string path;
    if (!images->ResolveImagePath(folder + inName + "." + mImageType, path, false, false) &&
        !images->ResolveImagePath(folder + "default." + mImageType, path, false, false))
        return {};
    mImageCache[key] = path;
    return path;
}

// Takes the scaled margin off both sides and leaves the height. The margin is cut to whole pixels:
// at scale 1.5 an item in a plain grid loses 9 either side, a flowing one 7 (from 7.5).
juce::Rectangle<int> SmartFilledComponent::GetItemTextBounds(juce::Rectangle<int> inItem) const
{
    // An item as wide as its name has 5 either side of it.
    return inItem.reduced(int((mFlowLayout || mDynamicWidth ? 5.0f : 6.0f) * GetScale()), 0);
}

// Where flowing items keep room for a cross, the text moves left by 24 scaled pixels and keeps its
// width. The last element has no such shift.
juce::Rectangle<int> SmartFilledComponent::GetItemLabelBounds(size_t inShownIndex, juce::Rectangle<int> inItem) const
{
    const juce::Rectangle<int> text = GetItemTextBounds(inItem);
    if (!mFlowLayout || !mCrossRoom || IsLastElement(int(inShownIndex)))
        return text;
    return text.translated(-int(24.0f * GetScale()), 0);
}

// A justification set on the panel itself wins over the one of its text style.
juce::Justification SmartFilledComponent::GetItemJustification() const
{
    return mTextJustification.value_or(juce::Justification(GetDrawable().mText.GetJustification()));
}

// Turns a position in mShown into one in mItems, or -1 when out of range. Names may repeat, so the
// match is by name and by how many of that name came before. With items A, B, A and B filtered
// out, shown position 1 is the second A, which gives 2.
int SmartFilledComponent::FilledPosition(int inShownIndex) const
{
    if (inShownIndex < 0 || size_t(inShownIndex) >= mShown.size())
        return -1;
    // The shown names keep the filled order; count the same names before this one.
    const std::string& name = mShown[size_t(inShownIndex)];
    const auto same = std::count(mShown.begin(), mShown.begin() + inShownIndex, name);
    for (size_t position = 0, seen = 0; position < mItems.size(); ++position)
        if (mItems[position] == name && seen++ == size_t(same))
            return int(position);
    return -1;
}

SmartFilledComponent::SmartFilledComponent(const std::string& inName) : SmartComponent(inName)
{
    RegisterSignal("ItemClicked", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, &mItemClicked);
    RegisterSignal("LastAdditionalElementClicked", DeclarativeUI::SignatureIndexOf<void()>, &mLastElementClicked);
    RegisterPanelSignals();
    RegisterPagingSignals();
}

SmartFilledComponent::~SmartFilledComponent()
{
    // The buttons (and the title buttons) go before their listener.
    mTitles.clear();
    mTiles.clear();
    // A model still set is told to drop this view, so it has to be alive at this point.
    if (mModel != nullptr)
        mModel->RemoveView(this);
}

// Empties the list but not mChosen. Tiles already made aren't destroyed: with nothing shown,
// PlaceItemComponents hides them all and the next fill uses them again.
void SmartFilledComponent::ResetPanel()
{
    mItems.clear();
    mShown.clear();
    mHovered = mHighlighted = -1;
    FitHeightToItems();
    PlaceItemComponents();
}

// Only detaches the panel; deleting it stays with whoever owns it.
void SmartFilledComponent::RemoveFromParent()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
}

// Selection goes by name, so two items of the same name are selected together. Once a model is
// set, its selection is the one that counts and mChosen isn't looked at.
bool SmartFilledComponent::IsItemSelected(const std::string& inName) const
{
    if (mModel == nullptr)
        return mChosen.count(inName) != 0;
    return mModel->mSelection.count(inName) != 0;
}

// A selected item always matches, so it never fades and can still be pressed to deselect it.
// Without a model there is nothing to filter by, and every name matches.
bool SmartFilledComponent::IsItemMatching(const std::string& inName) const
{
    if (mModel == nullptr || IsItemSelected(inName))
        return true;
    return mModel->mAvailable.count(inName) != 0;
}

// Replaces the list and rebuilds all that depends on it. Empty names keep their place in mItems,
// so positions counted there stay right, but are never shown. mShown has to be complete before the
// pages are told, and the pages before the sizing and placing, which read the page's start and
// end.
void SmartFilledComponent::FillItems(const std::vector<std::string>& inNames, bool, bool)
{
    mItems = inNames;
    mShown.clear();
    mLastShown = -1;
    if (mLastElement)
        mItems.push_back(mLastElementName);
    for (size_t position = 0; position < mItems.size(); ++position)
    {
        const std::string& name = mItems[position];
        if (name.empty())
            continue;
        // The last element is known by its position, not its name, so an ordinary item with the
        // same name is still treated as an item. It skips the filters below, and mLastShown stays
        // -1 when it isn't shown.
        if (mLastElement && position + 1 == mItems.size())
        {
            if (ShowsLastElement(inNames.size()))
            {
                mLastShown = int(mShown.size());
                mShown.push_back(name);
            }
            continue;
        }
        if (mShowOnlySelected && !IsItemSelected(name))
            continue;
        // "hide" leaves out what the other filters leave out, a chosen item too.
        if (mNotMatching == Hide && mModel != nullptr && mModel->mAvailable.count(name) == 0)
            continue;
        mShown.push_back(name);
    }
    mHovered = -1;
    // Drops a focus past the end of the new list. Focus 4 survives with five names shown (5 > 5 is
    // false) and is lost with four; -1 becomes 0 here and is never above the size.
    if (size_t(mFocused + 1) > mShown.size())
        mFocused = -1;
    TellPagesFilled();
    if (mShown.empty())
        LetFocusLeaveItems();
    FitHeightToItems();
    PlaceItemComponents();
    RefreshAllItems();
    TellListenersColour();
    TellFilled();
}

// Only stores the model and sets the keyboard focus; the list changes at the next FillItems.
void SmartFilledComponent::SetModel(SmartFilledController* inController)
{
    mModel = inController;
    // Only a panel that filters takes the keys (a shown list would be a stop of Tab for nothing).
    setWantsKeyboardFocus(inController != nullptr && TakesKeys());
}

// Fading exists only in "obscure" mode. The last element and the item that adds a name are exempt,
// since they are commands rather than values to match. A faded item is passed over by the arrow
// keys and refused by PressItem.
bool SmartFilledComponent::IsItemFaded(int inShownIndex) const
{
    if (mNotMatching != Obscure || inShownIndex < 0 || size_t(inShownIndex) >= mShown.size() || IsLastElement(inShownIndex))
        return false;
    const std::string& name = mShown[size_t(inShownIndex)];
    return name != kAddItemLabel && !IsItemMatching(name);
}

bool SmartFilledComponent::IsReachable(int inShownIndex) const
{
    return IsOnPage(inShownIndex) && !IsItemFaded(inShownIndex);
}

// Moves to the next reachable item in the direction of inStep, passing over faded items and those
// off the page. From item 2 with item 3 faded, a step of +1 lands on 4. It doesn't wrap: with
// nothing reachable ahead, the focus stays. With no focus yet, a step forward enters at the first
// reachable item and a step back at the last.
void SmartFilledComponent::MoveFocus(int inStep)
{
    if (mFocused < 0)
    {
        FocusEnd(inStep > 0);
        return;
    }
    for (int candidate = mFocused + inStep; candidate >= 0 && size_t(candidate) < mShown.size(); candidate += inStep)
        if (IsReachable(candidate))
        {
            mFocused = candidate;
            break;
        }
    ShowFocusedItem();
}

// Tries the items from one end inwards: with four shown, 0, 1, 2, 3 from the front or 3, 2, 1, 0
// from the back. If none is reachable the focus stays as it was.
void SmartFilledComponent::FocusEnd(bool inFirst)
{
    const int count = int(mShown.size());
    for (int step = 0; step < count; ++step)
    {
        const int candidate = inFirst ? step : count - 1 - step;
        if (IsReachable(candidate))
        {
            mFocused = candidate;
            break;
        }
    }
    ShowFocusedItem();
}

// An index outside the shown items clears the focus. Unlike the arrow keys, this doesn't check
// whether the item is faded or on the page.
void SmartFilledComponent::SetFocusedItem(int inShownIndex)
{
    mFocused = inShownIndex >= 0 && size_t(inShownIndex) < mShown.size() ? inShownIndex : -1;
    ShowFocusedItem();
}

void SmartFilledComponent::ShowFocusedItem()
{
    ScrollItemIntoView(mFocused);
    repaint();
}

void SmartFilledComponent::ScrollItemIntoView(int inShownIndex)
{
    if (inShownIndex < 0)
        return;
    if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
    {
        // The item's place in what the viewport scrolls (the panel itself, or a content holding it),
        // kept inside the visible part.
        const juce::Component* content = viewport->getViewedComponent();
        if (content == nullptr)
            return;
        const juce::Rectangle<int> item = content->getLocalArea(this, GetItemBounds(inShownIndex));
        juce::Point<int> view = viewport->getViewPosition();
        const int visible = viewport->getViewHeight();
        // Scrolls by the least that brings the item in. With the view at 100 and 50 high, an item
        // from 140 to 170 moves the view to 120, so that its bottom edge just fits; an item that
        // starts above 100 is brought to the top.
        if (item.getY() < view.y)
            view.y = item.getY();
        else if (item.getBottom() > view.y + visible)
            view.y = item.getBottom() - visible;
        viewport->setViewPosition(view);
    }
}

// Returns true for a key used here; the rest go to the base class. Shift or Alt always passes on.
// Without arrow navigation just Return and Space are used, and these are handled before the
// Command and Ctrl check because Command has a meaning for them.
bool SmartFilledComponent::keyPressed(const juce::KeyPress& inKey)
{
    const juce::ModifierKeys mods = inKey.getModifiers();
    if ((mModel == nullptr && !mChoosing) || !TakesKeys() || mods.isShiftDown() || mods.isAltDown())
        return SmartComponent::keyPressed(inKey);
    const int code = inKey.getKeyCode();
    if (!mArrowKeyNavigation && code != juce::KeyPress::returnKey && code != juce::KeyPress::spaceKey)
        return SmartComponent::keyPressed(inKey);
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
    {
        // Command (Ctrl outside macOS) adds to the selection, as it does with a click. The key
        // counts as used even when no item has the focus.
        if (mFocused >= 0)
            PressItem(mFocused, mCommandSelection && mods.isCommandDown());
        return true;
    }
    if (mods.isCommandDown() || mods.isCtrlDown())
        return SmartComponent::keyPressed(inKey);
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey)
        MoveFocus(-1);
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey)
        MoveFocus(+1);
    else if (code == juce::KeyPress::homeKey)
        FocusEnd(true);
    else if (code == juce::KeyPress::endKey)
        FocusEnd(false);
    else
        return SmartComponent::keyPressed(inKey);
    return true;
}

void SmartFilledComponent::focusGained(FocusChangeType inCause)
{
    SmartComponent::focusGained(inCause);
    // The ring round the focused item is drawn only while the panel has the keyboard focus, so it
    // must be redrawn when that changes.
    repaint();
}

void SmartFilledComponent::focusLost(FocusChangeType inCause)
{
    SmartComponent::focusLost(inCause);
    repaint();
}

// Refreshes how the tiles look without moving them. Both limits are needed: spare tiles may
// outnumber the shown names, and a panel without item components has no tiles at all.
void SmartFilledComponent::RefreshAllItems()
{
    for (size_t index = 0; index < mShown.size() && index < mTiles.size(); ++index)
        UpdateItem(index);
    repaint();
}

void SmartFilledComponent::UpdateItem(size_t inShownIndex)
{
    if (inShownIndex < mShown.size() && inShownIndex < mTiles.size())
        FillItem(*mTiles[inShownIndex], mShown[inShownIndex], IsItemSelected(mShown[inShownIndex]));
}

// Matches the tiles to mShown, tile n standing for shown name n whatever the page. Tiles are added
// when short and never removed here: going from ten names to six hides tiles 6 to 9 for later use.
// A tile off the page is hidden but still gets its text.
void SmartFilledComponent::PlaceItemComponents()
{
    if (!mUsesItemComponents)
        return;
    while (mTiles.size() < mShown.size())
    {
        std::unique_ptr<DeclarativeUI::SmartComponent> tile = MakeItemComponent(mTiles.size());
        // Each new tile gets its own copies of the drawables taken by UpdateAfterChildrenLoading;
        // the models stay behind for tiles made later.
        for (const auto& [model, area] : mItemDrawables)
        {
            std::unique_ptr<IDrawable> drawable = DeclarativeUI::CopyDrawable(model.get());
            drawable->SetBounds(tile->getLocalBounds().toFloat());
            drawable->SetArea(area);
            tile->AddDrawable(std::move(drawable));
        }
        // Added hidden: the loop below decides which tiles are visible. It is attached to the
        // context only once it has this panel as its parent.
        addChildComponent(tile.get());
        tile->AttachToParentContext();
        mTiles.push_back(std::move(tile));
    }
    for (size_t index = 0; index < mTiles.size(); ++index)
    {
        DeclarativeUI::SmartComponent& tile = *mTiles[index];
        const bool used = index < mShown.size();
        tile.setVisible(used && IsOnPage(int(index)));
        if (!used)
        {
            if (index < mTitles.size() && mTitles[index] != nullptr)
                mTitles[index]->setVisible(false);
            continue;
        }
        tile.setBounds(GetItemBounds(int(index)));
        // FindItemComponent finds a tile by this text, so it must be set anew each time the names
        // change.
        tile.SetText(mShown[index]);
        LayoutItem(index);
        PlaceTitle(index);
    }
}

std::unique_ptr<DeclarativeUI::SmartComponent> SmartFilledComponent::MakeItemComponent(size_t inShownIndex)
{
    if (mItemButtons)
        return MakeItemButton(inShownIndex);
    auto tile = std::make_unique<DeclarativeUI::SmartComponent>(GetTitle() + " Item " + std::to_string(inShownIndex));
    // The tile itself lets clicks through to the panel, whose mouseDown works out the item from
    // the position; components inside the tile can still take clicks.
    tile->setInterceptsMouseClicks(false, true);
    return tile;
}

// Null for an index past the shown names even if a spare tile exists there, since that tile stands
// for no item.
DeclarativeUI::SmartComponent* SmartFilledComponent::GetItemComponent(size_t inShownIndex) const
{
    return inShownIndex < mShown.size() && inShownIndex < mTiles.size() ? mTiles[inShownIndex].get() : nullptr;
}

// Stops at the end of mShown because spare tiles still carry the text of an earlier fill. Of
// repeated names the first one is returned.
DeclarativeUI::SmartComponent* SmartFilledComponent::FindItemComponent(const std::string& inName) const
{
    for (size_t index = 0; index < mShown.size() && index < mTiles.size(); ++index)
        if (mTiles[index]->GetText() == inName)
            return mTiles[index].get();
    return nullptr;
}

// Names left out are still in mItems, so filling again from there brings them back when this is
// turned off.
void SmartFilledComponent::SetShowOnlySelected(bool inOnlySelected)
{
    mShowOnlySelected = inOnlySelected;
    FillItems(mItems, true, false);
}

void SmartFilledComponent::HighlightItem(int32_t inPosition, float)
{
    // The controller counts its own items; the panel may leave some out.
    mHighlighted = -1;
    if (inPosition >= 0 && size_t(inPosition) < mItems.size())
    {
        // Translates a position in mItems to one in mShown by name. With items A, B, C and B
        // filtered out, position 2 highlights shown item 1, while position 1 highlights nothing. A
        // repeated name gives its first place.
        const auto found = std::find(mShown.begin(), mShown.end(), mItems[size_t(inPosition)]);
        if (found != mShown.end())
            mHighlighted = int(found - mShown.begin());
    }
    if (mItemButtons)
        RefreshAllItems();
    // (A hardware controller's knob steps through the items: the one it is on stays in view.)
    ScrollItemIntoView(mHighlighted);
    repaint();
}

juce::Rectangle<int> SmartFilledComponent::GetItemBounds(int inShownIndex) const
{
    // Off the page an item has no place.
    if (!IsOnPage(inShownIndex))
        return {};
    // Cells are counted from the start of the page, so the first item of any page gets cell 0.
    const juce::Rectangle<int> cell = GetCellBounds(inShownIndex - int(GetPageStart()));
    if (!mElementResize)
        return cell;
    // The item is its picture inside the cell.
    const float s = GetScale();
    // The picture's left, top, width and height are unscaled and count from the cell's corner. At
    // scale 2, a cell at (100, 0) with 4, 2, 20, 20 gives an item at (108, 4), 40 by 40.
    return {cell.getX() + int(float(mElementBounds[0]) * s), cell.getY() + int(float(mElementBounds[1]) * s),
            int(float(mElementBounds[2]) * s), int(float(mElementBounds[3]) * s)};
}

juce::Rectangle<int> SmartFilledComponent::GetCellBounds(int inIndex) const
{
    // Flowing items have their places in mFlowCells; an index outside it gives an empty rectangle,
    // which no point hits.
    if (mFlowLayout)
        return inIndex >= 0 && size_t(inIndex) < mFlowCells.size() ? mFlowCells[size_t(inIndex)] : juce::Rectangle<int>();
    const float scale = GetScale();
    const int columns = mElementsPerRow;
    // The cells fill the width from the left edge: the gap (at least a pixel) widens to take up
    // what the division leaves, and the rows keep the same gap.
    int gap = std::max(int(float(mPadding) * scale), 1);
    // Width 100, three columns and a gap of 4 give cells of (100 - 8) / 3 = 30. The 10 pixels left
    // over make the gap 5, so the cells start at 0, 35 and 70 and the last one ends exactly at
    // 100.
    const int width = (getWidth() - gap * (columns - 1)) / columns;
    if (columns > 1)
        gap = (getWidth() - columns * width) / (columns - 1);
    const int height = int(float(mItemHeight) * scale);
    const int row = inIndex / columns;
    const int column = inIndex % columns;
    int itemWidth = width;
    // As wide as its name, within its cell.
    if (const size_t shown = GetPageStart() + size_t(inIndex); mDynamicWidth && inIndex >= 0 && shown < mShown.size())
    {
        // The last item of the page, while chosen or while its field of a new name is open, is
        // as wide as that field asks.
        const bool widened = mNewItemWidth > 0 && shown + 1 == GetPageEnd() &&
                             (IsItemSelected(mShown[shown]) || GetNewItemEditor() != nullptr);
        // Just the item narrows. The column step below still uses the full cell width, so the
        // items beside it don't move.
        itemWidth = std::min(width, widened ? int(float(mNewItemWidth) * scale) : NameWidth(mShown[shown]));
    }
    // The row's top is scaled before it is cut to whole pixels, so fractions don't add up down the
    // list: with height 15 at scale 1.5, row 2 starts at 45 plus gaps, not at twice 22.
    return {column * (width + gap), int(float(row) * float(mItemHeight) * scale) + row * gap, itemWidth, height};
}

// Searches the current page only. A point in a gap gives -1, which PressItem refuses.
int SmartFilledComponent::ItemAt(juce::Point<int> inPoint) const
{
    for (size_t index = GetPageStart(); index < GetPageEnd(); ++index)
        if (GetItemBounds(int(index)).contains(inPoint))
            return int(index);
    return -1;
}

void SmartFilledComponent::FitHeightToItems()
{
    int rows = 0;
    if (mFlowLayout)
    {
        // LayoutFlow has to run before mFlowWidth is read below; it also gives the number of rows
        // for the height.
        rows = LayoutFlow();
        if (mAdaptToChildrenWidth)
        {
            // As wide as the items (and the gap after each), one item high; its parent keeps it so.
            setSize(std::max(mFlowWidth, 0), int(float(mItemHeight) * GetScale()));
            RememberChildBounds();
            return;
        }
    }
    else
    {
        const size_t count = GetPageEnd() - GetPageStart();
        // Rounds up so that a part-filled row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
        // rows, and no items give 0.
        rows = int((count + size_t(mElementsPerRow) - 1) / size_t(mElementsPerRow));
    }
    // A panel without a width waits, as its cells have nothing to divide yet; the next
    // UpdateLayout comes back here.
    if (const int height = RowsHeight(rows); height != getHeight() && getWidth() > 0 && !mBuildingChildren)
        setSize(getWidth(), height);
}

void SmartFilledComponent::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // After the base class, because the cells are worked out from the panel's size and scale.
    Reorganize();
}

// With item components, the drawables loaded for the panel become models for its items: they are
// taken off the panel and copied to each tile as it is made.
void SmartFilledComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (mUsesItemComponents)
        for (auto& drawable : TakeDrawables())
        {
            // Read first, since the drawable is moved away on the next line.
            const juce::Rectangle<float> area = drawable->GetArea();
            mItemDrawables.emplace_back(std::move(drawable), area);
        }
    // (Fitted at the next layout: a subclass may still take its children's bounds now.)
    mBuildingChildren = false;
}

// Sizes the panel before placing the tiles, because their cells depend on its width. The signal
// comes last, so listeners find the tiles already in place.
void SmartFilledComponent::Reorganize()
{
    FitHeightToItems();
    PlaceItemComponents();
    repaint();
    mReorganized();
}

void SmartFilledComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    // An item toggles on the press, with the modifiers held then.
    SmartComponent::mouseDown(inEvent);
    const int item = ItemAt(inEvent.getPosition());
    if (inEvent.mods.isPopupMenu() && OnItemPopupMenu(item, inEvent))
        return;
    // A press in a gap keeps the focused item. The focus moves before the press is handled, so the
    // arrow keys go on from the clicked item.
    if (item >= 0)
        mFocused = item;
    PressItem(item, mCommandSelection && inEvent.mods.isCommandDown());
}

// A press from code, as if made without Command: it replaces or toggles by the same rules as the
// mouse.
bool SmartFilledComponent::ClickItem(int inShownIndex)
{
    return PressItem(inShownIndex, false);
}

// The one place that decides what a press does; true means it was handled. The cases go in order:
// the last element just sends its signal, a preview panel shows the description without selecting,
// a panel without a model toggles its own choice if SetItems was called, and otherwise the model
// is asked.
bool SmartFilledComponent::PressItem(int inShownIndex, bool inAdd)
{
    if (inShownIndex < 0 || size_t(inShownIndex) >= mShown.size() || !isEnabled() || IsItemFaded(inShownIndex))
        return false;
    if (IsLastElement(inShownIndex))
    {
        mLastElementClicked();
        return true;
    }
    if (mPreviewPanel)
    {
        ShowItemDescription(inShownIndex);
        return mModel != nullptr;
    }
    if (mModel == nullptr)
    {
        if (!mChoosing)
            return false;
        ToggleChosen(inShownIndex);
        return true;
    }
    // A copy, not a reference: mShown may be filled again during the calls below, and the name is
    // needed to the end.
    const std::string name = mShown[size_t(inShownIndex)];
    // " + " is never a filter value: it types one, on the panels that offer it.
    if (name == kAddItemLabel)
    {
        StartNewItem(inShownIndex);
        return true;
    }
    mModel->PressItem(name, inAdd);
    // The model has already handled the press, so the 1 or 0 tells the outcome: selected or no
    // longer selected.
    mAddOrRemoveNames(name, IsItemSelected(name) ? 1 : 0);
    mModel->OnItemClicked(mCloseOnClick);
    mItemClicked(name);
    TellPressed(name);
    if (mFocusResultsAfterClick)
        if (auto* browser = dynamic_cast<PresetBrowserController*>(mModel->mController))
            if (IPresetBrowserView* view = browser->GetBrowserView())
                view->FocusResultList();
    return true;
}

bool SmartFilledComponent::ReadEditableCharacteristics(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    return XMLUtils::GetBoolAttribute("editable-characteristics", inNode, style, true, ioShared.mDoubleConstants);
}

// Makes the panel a list to choose from, starting with nothing chosen. An open field is closed
// first without adding its text, and the choices are cleared before the fill because the
// only-selected filter reads them.
void SmartFilledComponent::SetItems(const std::vector<std::string>& inNames)
{
    EndNewItem(false);
    mChoosing = true;
    mChosen.clear();
    setWantsKeyboardFocus(TakesKeys());
    FillItems(inNames, false, false);
}

// Adds to the present choice without clearing it and sends no signal. Names the panel doesn't hold
// are ignored, as is the item that adds a name.
void SmartFilledComponent::SelectItems(const std::vector<std::string>& inNames)
{
    for (const std::string& name : inNames)
        if (name != kAddItemLabel && std::find(mItems.begin(), mItems.end(), name) != mItems.end())
            mChosen.insert(name);
    RefreshAllItems();
}

// Gives the chosen names in the order of mItems, each once even if the list repeats it. A chosen
// name no longer in the list is left out.
std::vector<std::string> SmartFilledComponent::GetSelectedItems() const
{
    std::vector<std::string> chosen;
    for (const std::string& name : mItems)
        if (mChosen.count(name) != 0 && std::find(chosen.begin(), chosen.end(), name) == chosen.end())
            chosen.push_back(name);
    return chosen;
}

// The field is kept hidden between uses, so being visible is what counts as open; null means that
// nobody is typing.
juce::TextEditor* SmartFilledComponent::GetNewItemEditor() const
{
    return mNewItemEditor != nullptr && mNewItemEditor->isVisible() ? mNewItemEditor.get() : nullptr;
}

// Expects an index already checked, as PressItem does. The choice and the looks are updated before
// anyone is told, so a listener that asks for the selection gets the new one.
void SmartFilledComponent::ToggleChosen(int inShownIndex)
{
    const std::string name = mShown[size_t(inShownIndex)];
    if (name == kAddItemLabel)
    {
        StartNewItem(inShownIndex);
        return;
    }
    // erase returns how many it removed: 0 means the name wasn't chosen, so this press chooses it.
    const bool chosen = mChosen.erase(name) == 0;
    if (chosen)
        mChosen.insert(name);
    RefreshAllItems();
    mItemClicked(name);
    mAddOrRemoveNames(name, chosen ? 1 : 0);
    TellPressed(name);
    if (mChoiceListener)
        mChoiceListener(name, chosen);
}

// Changes one choice without telling listeners, unlike ToggleChosen. Choosing needs a name the
// panel holds; removing a choice works for any name.
void SmartFilledComponent::SetItemChosen(const std::string& inName, bool inChosen)
{
    if (!inChosen)
        mChosen.erase(inName);
    else if (inName != kAddItemLabel && std::find(mItems.begin(), mItems.end(), inName) != mItems.end())
        mChosen.insert(inName);
    RefreshAllItems();
}

// Opens a text field over the item to type a new name. The field is made on first use and then
// reused, so colours, font and text are set again each time. Return adds the name; Escape or
// losing the focus drops it.
void SmartFilledComponent::StartNewItem(int inShownIndex)
{
    if (mNewItemEditor == nullptr)
    {
        mNewItemEditor = std::make_unique<juce::TextEditor>(GetTitle() + " New Item");
        mNewItemEditor->setInputRestrictions(32, TextBox::kAllowedCharacters);
        mNewItemEditor->onReturnKey = [this] { EndNewItem(true); };
        mNewItemEditor->onEscapeKey = [this] { EndNewItem(false); };
        mNewItemEditor->onFocusLost = [this] { EndNewItem(false); };
        addChildComponent(mNewItemEditor.get());
    }
    juce::TextEditor& editor = *mNewItemEditor;
    editor.setColour(juce::TextEditor::backgroundColourId, mItemHoverColour);
    editor.setColour(juce::TextEditor::textColourId, mNewItemTextColour.value_or(mTextHoverColour));
    editor.setColour(juce::TextEditor::outlineColourId, mItemActiveColour);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, mItemActiveColour);
    editor.setFont(GetDrawable().mText.GetFont());
    editor.setText({}, false);
    // Visible before the layout below, because GetCellBounds widens the item only while
    // GetNewItemEditor finds the field open. The bounds are then read from the new layout.
    editor.setVisible(true);
    // The item may widen for the field.
    if (mDynamicWidth)
        Reorganize();
    juce::Rectangle<int> field = GetItemBounds(inShownIndex);
    // The field widens to the width asked for, within the panel.
    if (mNewItemWidth > 0)
        field.setWidth(std::min(int(float(mNewItemWidth) * GetScale()), getWidth() - field.getX()));
    editor.setBounds(field);
    editor.setVisible(true);
    // Over the item's button.
    editor.toFront(false);
    editor.grabKeyboardFocus();
}

void SmartFilledComponent::EndNewItem(bool inAdd)
{
    // Also stops a second round: hiding the field takes its focus away, which calls this method
    // again through onFocusLost, and by then the field counts as closed.
    if (GetNewItemEditor() == nullptr)
        return;
    const std::string typed = mNewItemEditor->getText().trim().toStdString();
    // Hidden, not destroyed: this may run inside the field's own callback.
    mNewItemEditor->setVisible(false);
    if (mDynamicWidth)
        Reorganize();
    if (!inAdd || typed.empty() || typed == kAddItemLabel)
        return;
    if (std::find(mItems.begin(), mItems.end(), typed) == mItems.end())
    {
        AddTypedItem(typed);
        return;
    }
    // A name the panel has: that item is chosen, told as a typed name is.
    if (mModel != nullptr)
        return;
    // Inserted rather than toggled, so typing a name that is already chosen keeps it chosen.
    mChosen.insert(typed);
    RefreshAllItems();
    grabKeyboardFocus();
    mAddOrRemoveNames(typed, 1);
    mSelectedNamesSignal(JoinedSelection());
    if (mChoiceListener)
        mChoiceListener(typed, true);
}

// Works on a copy of the list because FillItems replaces mItems.
void SmartFilledComponent::AddTypedItem(const std::string& inName)
{
    std::vector<std::string> items = mItems;
    const auto added = std::find(items.begin(), items.end(), std::string(kAddItemLabel));
    // Goes just before the item that adds names, so that one stays behind it, or at the end when
    // there is no such item. Typing "Lead" into Bass, " + " gives Bass, Lead, " + ".
    items.insert(added, inName);
    // Chosen before the fill, or a panel without a model that shows only selected items would
    // leave the new name out.
    mChosen.insert(inName);
    FillItems(items, true, false);
    grabKeyboardFocus();
    mAddOrRemoveNames(inName, 1);
    mSelectedNamesSignal(JoinedSelection());
    if (mChoiceListener)
        mChoiceListener(inName, true);
}

void SmartFilledComponent::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    const int index = ItemAt(inEvent.getPosition());
    // Repaints only when the mouse crosses to another item, not on every move.
    if (index != mHovered)
    {
        mHovered = index;
        repaint();
    }
}

void SmartFilledComponent::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    mHovered = -1;
    repaint();
}

// Paints the background, then the items of the current page, unless the item components draw
// themselves.
void SmartFilledComponent::PaintContent(juce::Graphics& g)
{
    g.fillAll(GetDrawable().mBackground.GetColour());
    if (mItemComponentsDrawItems && mUsesItemComponents)
        return;
    const juce::Colour textColour = GetDrawable().mText.GetColour();
    const float scale = GetScale();
    const juce::Font font = GetDrawable().mText.GetFont();
    for (size_t index = GetPageStart(); index < GetPageEnd(); ++index)
    {
        const std::string& name = mShown[index];
        const juce::Rectangle<int> bounds = GetItemBounds(int(index));
        const bool selected = !IsLastElement(int(index)) && IsItemSelected(name);
        // An item highlighted through HighlightItem looks the same as one under the mouse; being
        // selected comes before both in the colours below.
        const bool hovered = int(index) == mHovered || int(index) == mHighlighted;
        const juce::Colour fill = selected ? mItemActiveColour : hovered ? mItemHoverColour : mItemColour;
        g.setColour(fill);
        g.fillRoundedRectangle(bounds.toFloat(), float(mCornerSize) * scale);
        const bool matching = IsItemMatching(name);
        PaintItemPicture(g, bounds, name, matching);
        juce::Colour text = selected ? mTextActiveColour : hovered ? mTextHoverColour : textColour;
        // Wins over the hover colour but never over the active one, since a selected name always
        // matches.
        if (mNotMatching == Obscure && !matching)
            text = mItemDisableColour;
        g.setColour(text);
        g.setFont(font);
        if (ShowsItemText(name))
            g.drawText(name, GetItemTextBounds(bounds), GetItemJustification(), true);
        PaintItemExtra(g, bounds, text, int(index));
        if (int(index) == mFocused && hasKeyboardFocus(false))
        {
            g.setColour(mTextHoverColour);
            // Drawn inwards by 0.75, half the line's 1.5, so the whole stroke stays inside the
            // item.
            g.drawRoundedRectangle(bounds.toFloat().reduced(0.75f), float(mCornerSize) * scale, 1.5f);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
