// The rows of the browser's columns: reading the declared item, cloning and placing copies, the
// item states and what clicks on an item or its delete icon tell the browser (the concrete item's
// images and icons: MCBBrowserTextItem.cpp).
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

IMCBBrowserItem::IMCBBrowserItem(const std::string& inName, SShared& ioShared, std::string inId)
    : Button(inName, true), mId(std::move(inId)), mShared(ioShared)
{
}

IMCBBrowserItem::~IMCBBrowserItem()
{
    // CreateItemIcons registered this item as the icon's listener. It has to be withdrawn here,
    // while the item is still whole, so that the icon cannot call back into a destroyed listener.
    if (mDeleteIcon != nullptr)
        mDeleteIcon->RemoveListener(this);
}

void IMCBBrowserItem::InitFromXML(const Node* inNode)
{
    mListNames = GetAttributeStringList(mShared, "list-names", inNode, nullptr, ";");
    // A missing list is only logged; the rest of the element is still read.
    if (mListNames.empty())
        CLOG("GUI", CLog::kDebug, "Mandatory attribute ", "list-names", " not found or is empty for component : ",
             GetTitle());
    mToggleAttributes = ReadToggleAttributes(inNode, mShared);
    SetToggleAttributes(mToggleAttributes);
    // Each colour is looked up in the element together with its predefined style. When neither has
    // it, kUnsetArgb marks it as unset, so a colour declared with exactly that value counts as
    // absent too.
    const Node* style = GetStyleNode(mShared, inNode->first_attribute("predefined-style"));
    const auto colour = [&](const char* inAttribute) {
        const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, style);
        return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, mShared) : juce::Colour(kUnsetArgb);
    };
    mPreSelectedTextColour = colour("text-color-pre-selected");
    mPreSelectedBgColour = colour("bg-color-pre-selected");
    mPreSelectedBorderColour = colour("border-color-pre-selected");
    // One declared colour is enough. SetItemState tests this flag on the template before it
    // applies any pre-selection.
    mHasPreSelectedColours = mPreSelectedTextColour.getARGB() != kUnsetArgb ||
                             mPreSelectedBgColour.getARGB() != kUnsetArgb ||
                             mPreSelectedBorderColour.getARGB() != kUnsetArgb;
    // rapidxml names need not be null-terminated, hence the comparison with an explicit length.
    ReadIconAndSwitch(inNode, mShared, std::string_view(inNode->name(), inNode->name_size()) == "icon-button");
}

void IMCBBrowserItem::UpdateAfterChildrenLoading()
{
    // The declared children must already exist, as they are found by title: an item titled "Row"
    // looks for "Row_SubMenuIcon" and "Row_DeleteIcon". A template that is already set is kept.
    if (mSubMenuIconTemplate == nullptr)
        mSubMenuIconTemplate = FindChild(GetTitle() + "_SubMenuIcon", true);
    if (mDeleteIconTemplate == nullptr)
        mDeleteIconTemplate = FindChild(GetTitle() + "_DeleteIcon", true);
    // Listeners hear of a click as the item is pressed.
    SetClickOnMouseDown(true);
    Button::UpdateAfterChildrenLoading();
}

const DeclarativeUI::AttributesMap& IMCBBrowserItem::GetAttributesMap() const
{
    using C = juce::Colour;
    static const DeclarativeUI::AttributesMap table =
        DeclarativeUI::AttributesMap("button", Button::GetAttributesMap())
            .DefAccessors(
                "text-color-pre-selected", [](const IMCBBrowserItem& i) { return i.mPreSelectedTextColour; },
                [](IMCBBrowserItem& i, C v) { i.mPreSelectedTextColour = v; }, C(kUnsetArgb))
            .DefAccessors(
                "bg-color-pre-selected", [](const IMCBBrowserItem& i) { return i.mPreSelectedBgColour; },
                [](IMCBBrowserItem& i, C v) { i.mPreSelectedBgColour = v; }, C(kUnsetArgb))
            .DefAccessors(
                "border-color-pre-selected", [](const IMCBBrowserItem& i) { return i.mPreSelectedBorderColour; },
                [](IMCBBrowserItem& i, C v) { i.mPreSelectedBorderColour = v; }, C(kUnsetArgb));
    return table;
}

// Copies the stored values without applying them to the button; CopyLookFromTemplate does that.
// The icon templates are shared pointers to the same components, not duplicates, so those
// components must outlive the copy. Index, list and factory flag are not copied.
void IMCBBrowserItem::CopyItemFieldsFrom(const IMCBBrowserItem& inTemplate)
{
    mToggleAttributes = inTemplate.mToggleAttributes;
    mHasPreSelectedColours = inTemplate.mHasPreSelectedColours;
    mPreSelectedTextColour = inTemplate.mPreSelectedTextColour;
    mPreSelectedBgColour = inTemplate.mPreSelectedBgColour;
    mPreSelectedBorderColour = inTemplate.mPreSelectedBorderColour;
    mSubMenuIconTemplate = inTemplate.mSubMenuIconTemplate;
    mDeleteIconTemplate = inTemplate.mDeleteIconTemplate;
    mListNames = inTemplate.mListNames;
}

// inIndex serves only the name. The position comes from mIndex and mList, so both must be set
// before this call.
void IMCBBrowserItem::CopyFromTemplate(const IMCBBrowserItem& inTemplate, size_t inIndex,
                                       juce::Point<int> inSeparatorSize)
{
    LayoutInList(inTemplate, inSeparatorSize);
    setName(inIndex == size_t(-1) ? inTemplate.getName() : inTemplate.getName() + "_" + juce::String(uint64_t(inIndex)));
    CopyLookFromTemplate(inTemplate);
}

void IMCBBrowserItem::CopyLookFromTemplate(const IMCBBrowserItem& inTemplate)
{
    mToggleAttributes = inTemplate.mToggleAttributes;
    SetToggleAttributes(mToggleAttributes);
    SetTextColourInactive(inTemplate.mTextColour);
    SetBackgroundColourActive(inTemplate.mBackgroundColourActive);
    // A template without an icon leaves this item's icon attributes untouched.
    if (inTemplate.mIcon.mHasIcon)
        SetIconAttributes(inTemplate.mIcon);
    // The qualified call runs only the button's part and bypasses the icon lookup by title above;
    // the icon templates are taken from the template instead.
    Button::UpdateAfterChildrenLoading();
    mSubMenuIconTemplate = inTemplate.mSubMenuIconTemplate;
    mDeleteIconTemplate = inTemplate.mDeleteIconTemplate;
}

void IMCBBrowserItem::LayoutInList(const IMCBBrowserItem& inTemplate, juce::Point<int> inSeparatorSize)
{
    const float s = GetScale();
    // At least one column, so an item without a list, or a list reporting zero, cannot cause a
    // division by zero below.
    const size_t columns = mList != nullptr ? std::max<size_t>(1, mList->mNumberOfColumns) : 1;
    // Rounding down once per item gives all clones of a template the same size at a given scale: a
    // width of 21 at 1.5 becomes 31.
    const int w = int(std::floor(s * float(inTemplate.getWidth())));
    const int h = int(std::floor(s * float(inTemplate.getHeight())));
    // An item without an index is placed like the first one.
    const size_t i = mIndex == size_t(-1) ? 0 : mIndex;
    int x = int(s * float(inTemplate.getX()));
    int y = 0;
    if (columns == 1)
        y = int(i) * h + int(i) * inSeparatorSize.y;
    else
    {
        // Rows of several items: each row below the separator that precedes it.
        const size_t c = i % columns;
        // With 3 columns, index 7 gives column 1 and row 2. For a scaled item of 100 by 20 and a
        // separator of 4, x moves right by 100 and y is 2 * (20 + 4) = 48. Columns touch each
        // other, since only the separator's y is used.
        const size_t r = i / columns;
        x += int(c) * w;
        y = int(r) * (h + inSeparatorSize.y);
    }
    setBounds(x, y, w, h);
    // Icon bounds are relative to the item, so they are only scaled: (10, 4, 16, 16) at 1.5
    // becomes (15, 6, 24, 24). Icons that were not created are skipped.
    for (auto [icon, model] : {std::pair{mSubMenuIcon, mSubMenuIconTemplate}, std::pair{mDeleteIcon, mDeleteIconTemplate}})
        if (icon != nullptr && model != nullptr)
            icon->setBounds(model->getBounds().toFloat().transformedBy(juce::AffineTransform::scale(s)).toNearestInt());
}

// The item's own content may always show the icon. Factory content needs a browser in sound-design
// mode, so without a list or browser the answer is no. mIsFactory starts as true and must be set
// before the icons are created.
bool IMCBBrowserItem::DeleteIconAllowed() const
{
    const IMCBBrowser* browser = mList != nullptr ? mList->mBrowser : nullptr;
    return !mIsFactory || (browser != nullptr && browser->IsSoundDesignMode());
}

// Takes the template's unscaled bounds; LayoutInList applies the scale. Ownership leaves the
// unique_ptr at release(), so the returned pointer is for access only and must not be deleted by
// the caller.
DeclarativeUI::SmartComponent* IMCBBrowserItem::MakeIcon(const SmartComponent& inTemplate, const std::string& inName,
                                                         IMCBBrowserItem& ioOwner)
{
    auto icon = std::make_unique<SmartComponent>(inName);
    icon->setBounds(inTemplate.getBounds());
    icon->SetDrawableContext(ioOwner.GetDrawableContext());
    DeclarativeUI::AttributesMap::CopyAttributes(*icon, inTemplate);
    SmartComponent* raw = icon.get();
    ioOwner.addChildComponent(raw);
    ioOwner.AddNamedChild(icon.release());
    return raw;
}

// Both icons start hidden: SetItemState reveals the sub-menu icon, mouseEnter the delete icon. An
// icon that is not wanted stays null, which is why the other methods test the pointers.
void IMCBBrowserItem::CreateItemIcons(const IMCBBrowserItem& /*inTemplate*/, bool inIsLeaf, bool inIsDeletable)
{
    if (mSubMenuIconTemplate != nullptr && !inIsLeaf)
    {
        mSubMenuIcon = MakeIcon(*mSubMenuIconTemplate, GetTitle() + "_SubMenuIcon", *this);
        mSubMenuIcon->setVisible(false);
    }
    if (mDeleteIconTemplate != nullptr && inIsDeletable && DeleteIconAllowed())
    {
        mDeleteIcon = MakeIcon(*mDeleteIconTemplate, GetTitle() + "_DeleteIcon", *this);
        mDeleteIcon->AddListener(this);
        mDeleteIcon->setVisible(false);
    }
}

void IMCBBrowserItem::SetSelected(bool inSelected)
{
    SetToggleState(inSelected);
    mIsSelected = inSelected;
}

void IMCBBrowserItem::SetItemState(const IMCBBrowserItem& inTemplate, int inState)
{
    // Hidden first, so only the states that want the sub-menu icon have to show it again.
    if (mSubMenuIcon != nullptr)
        mSubMenuIcon->setVisible(false);
    switch (inState)
    {
        case kItemNormal:
            SetSelected(false);
            break;
        case kItemSelected:
        case kItemSelectedAndPreSelected:
            // The template's on-look, undoing a pre-selection's colours.
            SetTextColourActive(inTemplate.mTextColourActive);
            SetBackgroundColourActive(inTemplate.mBackgroundColourActive);
            SetBorderColourActive(inTemplate.mBorderColourActive);
            if (mSubMenuIcon != nullptr)
                mSubMenuIcon->setVisible(inState == kItemSelectedAndPreSelected);
            SetSelected(true);
            break;
        case kItemPreSelected:
            // Without pre-selection colours the toggle state stays as it was and the sub-menu icon
            // remains hidden.
            if (!inTemplate.mHasPreSelectedColours)
                break;
            // An unset colour leaves the current active colour in place, so a template may declare
            // just one of the three.
            if (inTemplate.mPreSelectedTextColour.getARGB() != kUnsetArgb)
                SetTextColourActive(inTemplate.mPreSelectedTextColour);
            if (inTemplate.mPreSelectedBgColour.getARGB() != kUnsetArgb)
                SetBackgroundColourActive(inTemplate.mPreSelectedBgColour);
            if (inTemplate.mPreSelectedBorderColour.getARGB() != kUnsetArgb)
                SetBorderColourActive(inTemplate.mPreSelectedBorderColour);
            if (mSubMenuIcon != nullptr)
                mSubMenuIcon->setVisible(true);
            // Only the toggle is switched on. SetSelected is not called, so mIsSelected keeps its
            // value and a pre-selected item can be told from a selected one.
            SetToggleState(true);
            break;
        default:
            break;
    }
    repaint();
}

// ---- mouse ------------------------------------------------------------------------------------------

void IMCBBrowserItem::mouseEnter(const juce::MouseEvent& inEvent)
{
    // Permission is asked again on each entry, because the browser's mode can differ from when the
    // icon was created.
    if (mDeleteIcon != nullptr && DeleteIconAllowed())
        mDeleteIcon->setVisible(true);
    // The column gets the event too, converted to its own coordinates.
    if (mList != nullptr)
        mList->mouseEnter(inEvent.getEventRelativeTo(mList));
    Button::mouseEnter(inEvent);
}

void IMCBBrowserItem::mouseExit(const juce::MouseEvent& inEvent)
{
    // Moving onto the delete icon, a child component, makes JUCE report an exit from the item.
    // Returning early keeps the icon visible and clickable; onSmartComponentMouseExit finishes the
    // exit later.
    if (mDeleteIcon != nullptr && mDeleteIcon->getBounds().contains(inEvent.getPosition()))
        return;
    if (mDeleteIcon != nullptr)
        mDeleteIcon->setVisible(false);
    Button::mouseExit(inEvent);
}

void IMCBBrowserItem::mouseDown(const juce::MouseEvent& inEvent)
{
    // The second press of a double click is dropped, so the button handles the pair as one press.
    if (inEvent.getNumberOfClicks() > 1)
        return;
    Button::mouseDown(inEvent);
}

void IMCBBrowserItem::mouseUp(const juce::MouseEvent& inEvent)
{
    // Calls SmartComponent directly, so Button's own release handling is not run. The item is then
    // switched on explicitly, and clicking an item that is already on leaves it on.
    SmartComponent::mouseUp(inEvent);
    if (inEvent.getNumberOfClicks() > 1)
        return;
    SetToggleState(true);
    if (mList != nullptr && mList->mBrowser != nullptr)
        mList->mBrowser->OnItemClicked(mList->mListIndex, mIndex);
}

// No index is passed on; the first click of the pair has already reported the item through
// mouseUp.
void IMCBBrowserItem::mouseDoubleClick(const juce::MouseEvent& /*inEvent*/)
{
    if (mList != nullptr && mList->mBrowser != nullptr)
        mList->mBrowser->OnItemDoubleClicked();
}

void IMCBBrowserItem::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // The null test matters because a null component would otherwise equal a missing icon. A
    // release after a drag does not count as a click.
    if (inComponent != mDeleteIcon || mDeleteIcon == nullptr || inEvent.mouseWasDraggedSinceMouseDown())
        return;
    if (mList == nullptr || mList->mBrowser == nullptr)
        return;
    IMCBBrowser* browser = mList->mBrowser;
    browser->DeleteItemWithConfirmation(browser->FindNodeForItem(mList->mListIndex, mIndex));
}

void IMCBBrowserItem::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    // Keeps the item's hovered look while the pointer is over its icon.
    if (inComponent == mDeleteIcon && mDeleteIcon != nullptr)
        SetHovered(true);
}

void IMCBBrowserItem::onSmartComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent != mDeleteIcon || mDeleteIcon == nullptr)
        return;
    SetHovered(false);
    // The event is converted to item coordinates because mouseExit compares its position with the
    // icon's bounds. Once the pointer is outside them, the icon is hidden.
    mouseExit(inEvent.getEventRelativeTo(this));
}

} // namespace Corvane::JuceCorvaneLib
