/*
 * Shows a list of types in which each titled item carries its own zoomable panel of subtypes.
 * Filling an item makes or finds that panel, gives it the subtypes controller as its model and
 * registers it there as the type's one view; laying out then places it over the item. A container
 * is owned by the item's button but is a child of the types panel on screen, so its position and
 * visibility must be set by hand whenever the button's change. Buttons may come to show another
 * type, which is why containers and panels are looked up by names built from the type.
 * Highlighting and keys are passed on between a type and its subtypes.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledTypes.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include <algorithm>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A type's panel of subtypes: a filter panel whose items say they are subtypes.
class SubtypesPanel : public SmartFilledComponent
{
public:
    using SmartFilledComponent::SmartFilledComponent;

protected:
    // The base fills the tile first, so the subtype's wording is the one that stays.
    void FillItem(DeclarativeUI::SmartComponent& ioTile, const std::string& inName, bool inSelected) override
    {
        SmartFilledComponent::FillItem(ioTile, inName, inSelected);
        ioTile.SetAccessibilityTexts(inName + SmartFilledTypes::kSubtypeHelp, "", "", false);
    }
};

// The attributes the element gave the types panel (every member its reader sets), onto a panel
// made in code. Paging is left out: the subtypes flow, and flowing rows have no pages.
void CopyPanelAttributes(const SmartFilledComponent& inFrom, SmartFilledComponent& ioTo)
{
    // An attribute that is to reach the subtypes as well needs its line here; MakeSubtypes then
    // replaces some of these values with its own.
    ioTo.mElementsPerRow = inFrom.mElementsPerRow;
    ioTo.mItemHeight = inFrom.mItemHeight;
    ioTo.mImageFolder = inFrom.mImageFolder;
    ioTo.mImageType = inFrom.mImageType;
    ioTo.mTextJustification = inFrom.mTextJustification;
    ioTo.mPadding = inFrom.mPadding;
    ioTo.mCornerSize = inFrom.mCornerSize;
    ioTo.mNotMatching = inFrom.mNotMatching;
    ioTo.mItemColour = inFrom.mItemColour;
    ioTo.mItemActiveColour = inFrom.mItemActiveColour;
    ioTo.mItemHoverColour = inFrom.mItemHoverColour;
    ioTo.mTextActiveColour = inFrom.mTextActiveColour;
    ioTo.mTextHoverColour = inFrom.mTextHoverColour;
    ioTo.mItemDisableColour = inFrom.mItemDisableColour;
    ioTo.mLastElement = inFrom.mLastElement;
    ioTo.mLastElementName = inFrom.mLastElementName;
    ioTo.mItemBorderThickness = inFrom.mItemBorderThickness;
    ioTo.mBorderActiveColour = inFrom.mBorderActiveColour;
    ioTo.mBorderHoverColour = inFrom.mBorderHoverColour;
    ioTo.mHighlightAlpha = inFrom.mHighlightAlpha;
    ioTo.mHoverActiveColour = inFrom.mHoverActiveColour;
    ioTo.mItemBgDisableColour = inFrom.mItemBgDisableColour;
    ioTo.mItemBorderDisableColour = inFrom.mItemBorderDisableColour;
    ioTo.mItemImageOn = inFrom.mItemImageOn;
    ioTo.mItemImageOff = inFrom.mItemImageOff;
    ioTo.mItemImageOnHover = inFrom.mItemImageOnHover;
    ioTo.mItemImageOffHover = inFrom.mItemImageOffHover;
    ioTo.mItemImageDisable = inFrom.mItemImageDisable;
    ioTo.mSeparator = inFrom.mSeparator;
    ioTo.mSeparatorColour = inFrom.mSeparatorColour;
    ioTo.mItemHoverColourGiven = inFrom.mItemHoverColourGiven;
    ioTo.mDisplayLimit = inFrom.mDisplayLimit;
    ioTo.mCommandSelection = inFrom.mCommandSelection;
    ioTo.mCloseOnClick = inFrom.mCloseOnClick;
    ioTo.mPreviewPanel = inFrom.mPreviewPanel;
    ioTo.mDefaultSelected = inFrom.mDefaultSelected;
    ioTo.mFlowLayout = inFrom.mFlowLayout;
    ioTo.mDynamicWidth = inFrom.mDynamicWidth;
    ioTo.mAdaptToChildrenWidth = inFrom.mAdaptToChildrenWidth;
    ioTo.mCrossRoom = inFrom.mCrossRoom;
    ioTo.mBottomPadding = inFrom.mBottomPadding;
    ioTo.mElementResize = inFrom.mElementResize;
    ioTo.mElementBounds = inFrom.mElementBounds;
    ioTo.mTitleOutside = inFrom.mTitleOutside;
    ioTo.mTitleIsButton = inFrom.mTitleIsButton;
    ioTo.mTitleBounds = inFrom.mTitleBounds;
    ioTo.mTitleFontRatio = inFrom.mTitleFontRatio;
    ioTo.mTitleJustification = inFrom.mTitleJustification;
    ioTo.mItemIcon = inFrom.mItemIcon;
    ioTo.mItemIconFont = inFrom.mItemIconFont;
    ioTo.mTitleTextColour = inFrom.mTitleTextColour;
    ioTo.mTitleTextSelectedColour = inFrom.mTitleTextSelectedColour;
    ioTo.mRowsPerPage = inFrom.mRowsPerPage;
}

// A missing child and a child of another class both give null, so callers need only one test.
template <class T>
T* ChildAs(const DeclarativeUI::SmartComponent& inHolder, const std::string& inName, bool inRecursive)
{
    return dynamic_cast<T*>(inHolder.FindChild(inName, inRecursive));
}
} // namespace

// The caller owns the returned panel; until release() the unique_ptr frees it if reading the
// attributes throws.
SmartFilledTypes* SmartFilledTypes::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    auto panel = std::make_unique<SmartFilledTypes>(inName);
    ReadAttributes(*panel, inNode, ioShared);
    panel->UseItemButtons();
    return panel.release();
}

SmartFilledTypes::SmartFilledTypes(const std::string& inName) : SmartFilledComponent(inName)
{
    // The arrows go into the subtypes, not from type to type.
    mArrowKeyNavigation = false;
    mFocusResultsAfterClick = true;
}

// The subtypes panels tell the subtypes filter when they go (with their buttons).
SmartFilledTypes::~SmartFilledTypes() = default;

// Finds the button by its address, not by its name. The -1 for a button that stands for no shown
// item makes FillItem stop before it touches any subtypes.
int SmartFilledTypes::ShownIndexOfTile(const DeclarativeUI::SmartComponent& inTile) const
{
    for (size_t index = 0; index < GetShownItems().size(); ++index)
        if (GetItemComponent(index) == &inTile)
            return int(index);
    return -1;
}

// With a model, a position counts in the model's list, which can hold types that are not shown, so
// the way to the shown index goes through the name. If the model has A, B, C and B is left out,
// position 2 is C, shown at index 1. An empty name or one not shown gives -1. Without a model the
// position is the shown index itself, once it is in range.
int SmartFilledTypes::ShownIndexOfPosition(int32_t inPosition) const
{
    const auto& shown = GetShownItems();
    if (SmartFilledController* model = GetModel())
    {
        const std::string name = model->GetItemAt(inPosition);
        const auto found = std::find(shown.begin(), shown.end(), name);
        return name.empty() || found == shown.end() ? -1 : int(found - shown.begin());
    }
    return inPosition >= 0 && size_t(inPosition) < shown.size() ? int(inPosition) : -1;
}

// In the types panel's coordinates, since the containers are its children: a button at 40 with a
// title offset of 10 at scale 1.5 gives 55.
int SmartFilledTypes::TitleX(const DeclarativeUI::SmartComponent& inTile) const
{
    return inTile.getX() + int(float(mTitleBounds[0]) * GetScale());
}

int SmartFilledTypes::TitleHeight() const
{
    return int(float(mTitleBounds[3]) * GetScale());
}

// Null when the type is not shown, has no button yet or has no subtypes panel. The search is
// recursive because the panel is a named child of the container, one level below the button.
SmartFilledComponent* SmartFilledTypes::GetSubtypesPanel(const std::string& inType) const
{
    const auto& shown = GetShownItems();
    const auto found = std::find(shown.begin(), shown.end(), inType);
    const DeclarativeUI::SmartComponent* tile = found == shown.end() ? nullptr : GetItemComponent(size_t(found - shown.begin()));
    return tile == nullptr ? nullptr : ChildAs<SmartFilledComponent>(*tile, SubtypesPanelName(inType), true);
}

// Not recursive: the container is the button's own named child.
ZoomableComponent* SmartFilledTypes::GetSubtypesContainer(const std::string& inType) const
{
    const auto& shown = GetShownItems();
    const auto found = std::find(shown.begin(), shown.end(), inType);
    const DeclarativeUI::SmartComponent* tile = found == shown.end() ? nullptr : GetItemComponent(size_t(found - shown.begin()));
    return tile == nullptr ? nullptr : ChildAs<ZoomableComponent>(*tile, SubtypesContainerName(inType), false);
}

// Builds the chain of owners, button to container to panel, and returns the container. The sizes
// set here are only a start; FillItem calls PlaceSubtypes for a container just made.
ZoomableComponent& SmartFilledTypes::MakeSubtypes(DeclarativeUI::SmartComponent& ioTile, const std::string& inType)
{
    auto* panel = new SubtypesPanel(SubtypesPanelName(inType));
    // Must come before the settings below, which replace the copied row length, padding, item
    // height, justification and layout switches.
    CopyPanelAttributes(*this, *panel);
    panel->mFlowLayout = true;
    panel->mElementsPerRow = 1;
    panel->mPadding = kSubtypePadding;
    panel->mItemHeight = kSubtypeItemHeight;
    panel->mElementResize = false;
    panel->mTitleOutside = false;
    panel->mBottomPadding = false;
    panel->mTextJustification = juce::Justification::centred;
    panel->UseItemButtons();
    panel->setBounds(0, 0, 200, 100);
    const int titleHeight = TitleHeight();
    // The container is the button's (it goes with it) but a child of the panel, over the items;
    // it zooms with Command held, does not stretch its panel, and its viewport takes the keys.
    auto* zoom = new ZoomableComponent(SubtypesContainerName(inType), SubtypesPanelName(inType), true, false, true, true);
    zoom->GetAttributesMap().GetAttribute("check-bounds").mSetter(*zoom, DeclarativeUI::AttributeValue(false));
    zoom->setBounds(TitleX(ioTile), ioTile.getY() + ioTile.getHeight() / 2, ioTile.getWidth() - 65,
                    int(float(mItemHeight) - float(titleHeight) * 2.0f));
    // Their places are the panel's layout's, not their holders' proportions.
    zoom->SetResizeMode(DeclarativeUI::SmartComponent::None);
    panel->SetResizeMode(DeclarativeUI::SmartComponent::None);
    zoom->AddNamedChild(panel);
    ioTile.AddNamedChild(zoom);
    // A component has one parent at a time, so this comes after AddNamedChild: the types panel has
    // to end up as the parent, while the button stays the owner.
    addAndMakeVisible(zoom);
    zoom->AttachToParentContext();
    zoom->UpdateAfterChildrenLoading();
    panel->AttachToParentContext();

    // The subtypes' look: the panel's text colour, the button's font at 29, rounded all round,
    // the panel's border (at least 0.1 thick when it has one).
    ADrawable& look = panel->GetDrawable();
    look.mText.SetColour(GetDrawable().mText.GetColour());
    look.SetFont(ioTile.GetDrawable().mText.GetFont(), false);
    look.mText.SetFontSize(kSubtypeFontSize * panel->GetScale());
    look.SetRoundedCorners(15);
    // A border of 0.05 becomes 0.1, while 0 stays 0: no border is made where the panel has none.
    float border = GetDrawable().mBorder.GetThickness();
    if (border > 0.0f && border < 0.1f)
        border = 0.1f;
    look.mBorder.SetThickness(border);
    panel->mFocusResultsAfterClick = true;
    return *zoom;
}

// Does nothing for an item without a button, a title or a container, so it can be called for any
// shown index. The container starts at the title's left edge and halfway down the button, in the
// panel's coordinates, and has to be placed again whenever the button moves.
void SmartFilledTypes::PlaceSubtypes(size_t inShownIndex)
{
    DeclarativeUI::SmartComponent* tile = GetItemComponent(inShownIndex);
    if (tile == nullptr || GetItemTitle(inShownIndex) == nullptr)
        return;
    const std::string& type = GetShownItems()[inShownIndex];
    ZoomableComponent* zoom = ChildAs<ZoomableComponent>(*tile, SubtypesContainerName(type), false);
    if (zoom == nullptr)
        return;
    const int x = TitleX(*tile);
    const int y = tile->getY() + tile->getHeight() / 2;
    SmartFilledComponent* panel = ChildAs<SmartFilledComponent>(*tile, SubtypesPanelName(type), true);
    if (panel == nullptr)
    {
        // A container whose panel is gone still gets a place, sized from the button alone.
        zoom->setBounds(x, y, tile->getWidth() - 80, tile->getHeight() * 4);
        return;
    }
    // With an item height of 200 and a scaled title height of 30, the container is 200 - 60 = 140
    // high.
    const float s = GetScale();
    // The declared item height, unscaled, less the (scaled) title above and its room below.
    zoom->setBounds(x, y, int(float(kSubtypeAreaWidth) * s), int(float(mItemHeight) - float(TitleHeight()) * 2.0f));
    // Thickness and corner size depend on the scale, so each layout sets them again.
    panel->GetDrawable().mBorder.SetThickness(2.0f * panel->GetScale());
    panel->GetDrawable().SetRoundedCornersSize(10.0f * panel->GetScale());
    panel->setBounds(0, 0, zoom->getWidth() - 15, zoom->getHeight());
    // Last, once the container and its panel both have their new sizes.
    zoom->UpdateLayout();
}

// The base goes first, as the subtypes are placed from the button's bounds.
void SmartFilledTypes::LayoutItem(size_t inShownIndex)
{
    SmartFilledComponent::LayoutItem(inShownIndex);
    PlaceSubtypes(inShownIndex);
}

// Clears from a button the containers of types it showed before. They are not destroyed here but
// hidden and moved to mRetired, which owns them from then on.
void SmartFilledTypes::RetireOtherSubtypes(DeclarativeUI::SmartComponent& ioTile, const std::string& inType)
{
    // The names are gathered first, since releasing a child changes the list being walked.
    std::vector<std::string> others;
    for (const DeclarativeUI::SmartComponent::NamedChild& child : ioTile.GetNamedChildren())
        if (child.name != SubtypesContainerName(inType) && dynamic_cast<ZoomableComponent*>(child.child.get()) != nullptr)
            others.push_back(child.name);
    for (const std::string& name : others)
    {
        std::unique_ptr<DeclarativeUI::SmartComponent> zoom = ioTile.ReleaseNamedChild(name);
        if (zoom == nullptr)
            continue;
        // The container is still a child of the types panel on screen, so losing its button does
        // not hide it.
        zoom->setVisible(false);
        // The subtypes controller has to drop its pointer to the panel while the panel still
        // exists. The cast to the container cannot fail, as the loop above collected nothing else.
        if (SmartFilledController* model = GetModel(); model != nullptr && model->mController != nullptr)
            if (auto* attached = dynamic_cast<ZoomableComponent*>(zoom.get())->GetAttached())
                model->mController->GetSubtypesController().RemoveView(dynamic_cast<SmartFilledComponent*>(attached));
        mRetired.push_back(std::move(zoom));
    }
}

// Runs for each fill of a button, also when the button now shows another type. Containers of
// former types go first, even if the item has no title and so gets no subtypes of its own. After
// that the type's container is reused or made, its panel is tied to the subtypes controller and
// filled, and the visibility is set.
void SmartFilledTypes::FillItem(DeclarativeUI::SmartComponent& ioTile, const std::string& inType, bool inSelected)
{
    SmartFilledComponent::FillItem(ioTile, inType, inSelected);
    const int shown = ShownIndexOfTile(ioTile);
    if (shown < 0)
        return;
    ioTile.SetAccessibilityTexts(inType + kTypeHelp, "", "", false);
    RetireOtherSubtypes(ioTile, inType);
    if (GetItemTitle(size_t(shown)) == nullptr)
        return;
    ZoomableComponent* zoom = ChildAs<ZoomableComponent>(ioTile, SubtypesContainerName(inType), true);
    const bool made = zoom == nullptr;
    if (made)
        zoom = &MakeSubtypes(ioTile, inType);
    auto* panel = ChildAs<SmartFilledComponent>(ioTile, SubtypesPanelName(inType), true);
    // A panel the type's view gave up while another button showed the type goes back into its
    // container.
    if (panel != nullptr && !zoom->isParentOf(panel))
    {
        // The viewport is emptied first; UpdateAfterChildrenLoading then takes up the named panel
        // again, as it does for a new container.
        zoom->GetViewport().setViewedComponent(nullptr, false);
        zoom->UpdateAfterChildrenLoading();
    }
    if (SmartFilledController* model = GetModel(); model != nullptr && model->mController != nullptr && panel != nullptr)
    {
        FilterSubtypesController& subtypes = model->mController->GetSubtypesController();
        // The subtypes panels of this types panel share one controller as their model; what sets
        // them apart is their entry in mTypedViews.
        panel->SetModel(&subtypes);
        // One view a type: the entry of the type goes (its panel with it, when it is another).
        auto& views = subtypes.mTypedViews;
        // erase() returns the next entry, so the iterator is advanced by hand only past entries
        // that stay. A panel that is another one leaves its parent before its entry goes, while
        // the pointer is still at hand.
        for (auto view = views.begin(); view != views.end();)
        {
            if (view->type != inType)
            {
                ++view;
                continue;
            }
            if (view->panel != nullptr && view->panel != panel)
                view->panel->RemoveFromParent();
            view = views.erase(view);
        }
        // Added only after the old entry is gone: CurrentTypedView takes the first view with the
        // type's name and would otherwise find the old one.
        subtypes.AddTypedView({inType, panel});
        panel->FillItems(subtypes.GetSubtypes(inType), false, true);
    }
    // The layout places the subtypes after the items; a container just made is placed now.
    if (made)
        PlaceSubtypes(size_t(shown));
    // Shown while the type matches (and its button shows: not off its page).
    const bool visible = IsItemMatching(inType) && ioTile.isVisible();
    // Needed on its own, since hiding the button does not hide a container that is the types
    // panel's child.
    zoom->setVisible(visible);
    if (panel != nullptr)
        panel->setVisible(visible);
}

// Hides the containers that belong to no shown type, such as those of buttons left over when a
// list gets shorter. It only ever hides; showing is up to FillItem. A button without a container
// puts a null into the set, which does no harm because no child is null.
void SmartFilledTypes::HideUnusedSubtypes()
{
    std::set<const juce::Component*> used;
    for (size_t index = 0; index < GetShownItems().size(); ++index)
        if (const DeclarativeUI::SmartComponent* tile = GetItemComponent(index))
            used.insert(ChildAs<ZoomableComponent>(*tile, SubtypesContainerName(GetShownItems()[index]), false));
    for (juce::Component* child : getChildren())
        if (dynamic_cast<ZoomableComponent*>(child) != nullptr && used.count(child) == 0)
            child->setVisible(false);
}

// The sweep follows the base's filling, as it compares the containers with the types shown now.
// ResetPanel keeps the same order.
void SmartFilledTypes::FillItems(const std::vector<std::string>& inNames, bool inKeepScroll, bool inNotify)
{
    SmartFilledComponent::FillItems(inNames, inKeepScroll, inNotify);
    HideUnusedSubtypes();
}

void SmartFilledTypes::ResetPanel()
{
    SmartFilledComponent::ResetPanel();
    HideUnusedSubtypes();
}

// Moves the highlight from one type to another. Going from shown index 1 to 3, title 3 becomes
// hovered and its subtypes lose their highlight, then title 1 and its subtypes are cleared. The
// same type told twice keeps its hover, and a position that leads to no shown type only clears the
// former one.
void SmartFilledTypes::HighlightItem(int32_t inPosition, float inValue)
{
    // Read before mHighlightedType is overwritten below; the 0 is never used, as the clearing also
    // asks for wasActive.
    const int previous = mHighlightActive ? mHighlightedType : 0;
    const bool wasActive = mHighlightActive;
    SmartFilledComponent::HighlightItem(inPosition, inValue);
    const int index = ShownIndexOfPosition(inPosition);
    const juce::MouseEvent pointer = DeclarativeUI::SmartComponent::SyntheticMouseEvent();
    // Position -1 stands for no item, so it takes the highlight off the whole subtypes panel; a
    // type without one is passed over.
    const auto clearSubtypes = [this](int inShown) {
        if (SmartFilledComponent* panel = GetSubtypesPanel(GetShownItems()[size_t(inShown)]))
            panel->HighlightItem(-1, 0.0f);
    };
    if (index >= 0)
    {
        if (DeclarativeUI::SmartComponent* title = GetItemTitle(size_t(index)))
            title->SetHovered(true, &pointer);
        clearSubtypes(index);
        mHighlightedType = index;
        mHighlightActive = true;
    }
    // The list may have become shorter since the last highlight, so the old index is checked
    // against the present size.
    if (wasActive && previous != index && previous >= 0 && size_t(previous) < GetShownItems().size())
    {
        if (DeclarativeUI::SmartComponent* title = GetItemTitle(size_t(previous)))
            title->SetHovered(false, &pointer);
        clearSubtypes(previous);
    }
}

// The index is checked against the shown types because a refill can leave mCurrentType beyond the
// end. Null also covers a type without a registered view, and keyPressed then leaves the arrows to
// the base.
SmartFilledComponent* SmartFilledTypes::CurrentTypedView() const
{
    SmartFilledController* model = GetModel();
    if (model == nullptr || model->mController == nullptr || mCurrentType < 0 || size_t(mCurrentType) >= GetShownItems().size())
        return nullptr;
    // By the type's name: once types are left out ("hide") or come and go, the views' order is no
    // longer the order of the shown types.
    const std::string& type = GetShownItems()[size_t(mCurrentType)];
    for (const FilterSubtypesController::TypedView& view : model->mController->GetSubtypesController().mTypedViews)
        if (view.type == type)
            return dynamic_cast<SmartFilledComponent*>(view.panel);
    return nullptr;
}

// Keeps mCurrentType as the type the keys work on, also while the focus is inside that type's
// subtypes, and decides from it where Tab and the arrows go.
bool SmartFilledTypes::keyPressed(const juce::KeyPress& inKey)
{
    const int code = inKey.getKeyCode();
    const juce::ModifierKeys mods = inKey.getModifiers();
    const int count = int(GetShownItems().size());
    // The ring is on the type last pressed or reached by the keys.
    if (GetFocusedItem() >= 0)
        mCurrentType = GetFocusedItem();
    if (code == juce::KeyPress::tabKey)
    {
        // From the type itself Tab goes on; from inside its subtypes it comes back to it.
        const int candidate = mCurrentType + (mods.isShiftDown() ? -1 : 1);
        // hasKeyboardFocus(false) does not count children, so this is false while a subtypes panel
        // has the focus. With three types and the ring on index 1, Tab goes to 2 and Shift+Tab to
        // 0; from the subtypes of type 1 either one returns to type 1.
        const bool onType = hasKeyboardFocus(false) && GetFocusedItem() == mCurrentType;
        if (onType && candidate >= 0 && candidate < count)
            mCurrentType = candidate;
        grabKeyboardFocus();
        SetFocusedItem(mCurrentType);
        // Tab is used up even at either end, where the ring stays on its type, so it does not move
        // the focus out of the panel.
        return true;
    }
    // Down and right enter the subtypes at the first item, up and left at the last.
    const bool backward = code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey;
    const bool forward = code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey;
    if ((backward || forward) && !mods.isAnyModifierKeyDown())
        if (SmartFilledComponent* subtypes = CurrentTypedView())
        {
            subtypes->FocusFirstOrLastItem(forward);
            return true;
        }
    // Arrows with a modifier, arrows on a type without a subtypes view and the remaining keys end
    // up here.
    return SmartFilledComponent::keyPressed(inKey);
}

} // namespace Corvane::JuceCorvaneLib
