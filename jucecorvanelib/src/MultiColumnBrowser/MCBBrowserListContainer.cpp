// The browser's columns: their content, lazily created rows and separators, the row states and
// scrolling; the separators handed to them.
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;
using Text = const std::string&;

// ---- separators -----------------------------------------------------------------------------------

MCBSeparator* MCBSeparator::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    auto separator = std::make_unique<MCBSeparator>(inName, ioShared);
    separator->InitFromXML(inNode);
    return separator.release();
}

// The names are split at semicolons, so "a;b" gives two lists. An empty result is only logged: the
// separator is still built, with no list to go to.
void MCBSeparator::InitFromXML(const Node* inNode)
{
    mListNames = GetAttributeStringList(mShared, "list-names", inNode, nullptr, ";");
    if (mListNames.empty())
        CLOG("GUI", CLog::kDebug, "Mandatory attribute ", "list-names", " not found or is empty for component : ",
             GetTitle());
    mIsVertical = XMLUtils::GetBoolAttribute("is-vertical", inNode, nullptr, false, mShared.mDoubleConstants);
}

// Unlike CopyFromTemplate, this keeps the unscaled bounds and the list names, so the result can
// itself serve as a template. mIndex stays 0.
std::unique_ptr<MCBSeparator> MCBSeparator::MakeCopy(const std::string& inName) const
{
    auto copy = std::make_unique<MCBSeparator>(inName, mShared);
    copy->setBounds(getBounds());
    copy->SetDrawableContext(GetDrawableContext());
    DeclarativeUI::AttributesMap::CopyAttributes(*copy, *this);
    copy->mIsVertical = mIsVertical;
    copy->mListNames = mListNames;
    return copy;
}

// inIndex is used only for the name, and size_t(-1) keeps the template's name unchanged. The
// position comes from mIndex, which the caller must set before calling, because LayoutInList runs
// here.
void MCBSeparator::CopyFromTemplate(const MCBSeparator& inTemplate, size_t inIndex, size_t inColumns, int inItemHeight,
                                    int inItemWidth)
{
    mIsVertical = inTemplate.mIsVertical;
    DeclarativeUI::AttributesMap::CopyAttributes(*this, inTemplate);
    setName(inIndex == size_t(-1) ? inTemplate.getName() : inTemplate.getName() + "_" + juce::String(uint64_t(inIndex)));
    LayoutInList(inTemplate, inColumns, inItemHeight, inItemWidth);
}

// The template's bounds are unscaled and are multiplied and floored here, while inItemHeight and
// inItemWidth must arrive already scaled, as ItemSize returns them.
void MCBSeparator::LayoutInList(const MCBSeparator& inTemplate, size_t inColumns, int inItemHeight, int inItemWidth)
{
    const float s = GetScale();
    const int h = int(std::floor(s * float(inTemplate.getHeight())));
    const int w = int(std::floor(s * float(inTemplate.getWidth())));
    const int x = int(std::floor(s * float(inTemplate.getX())));
    const int y = int(std::floor(s * float(inTemplate.getY())));
    // With no column count the separator simply takes the template's scaled place, without regard
    // to mIndex.
    if (inColumns == 0)
    {
        setBounds(x, y, w, h);
        return;
    }
    // One item a row: the separator sits directly under item mIndex, and the template's y is
    // ignored. With items 20 high, separators 2 high and mIndex 2, y is 3 * 20 + 2 * 2 = 64.
    if (inColumns == 1)
    {
        setBounds(x, int(mIndex + 1) * inItemHeight + int(mIndex) * h, w, h);
        return;
    }
    // Several items a row: a horizontal separator above the row that item mIndex + 1 starts, a
    // vertical one at the right edge of item mIndex.
    const size_t next = mIndex + 1;
    // With three columns, mIndex 2 gives next 3 and so row 1, and a horizontal separator lands at
    // y = 20 for items 20 high. The horizontal case needs row to be at least 1, which holds
    // because AddSeparatorBefore picks that template only for an item that starts a row after the
    // first.
    const size_t row = next / inColumns;
    // A vertical separator is centred on the boundary between two items. With three columns, items
    // 100 wide, w 4 and mIndex 3, next % 3 is 1 and x is 100 - 2 = 98.
    if (mIsVertical)
        setBounds(int(next % inColumns) * inItemWidth - w / 2, int(row) * (inItemHeight + h), w, inItemHeight);
    else
        setBounds(x, int(row) * inItemHeight + int(row - 1) * h, w, h);
}

// ---- columns ----------------------------------------------------------------------------------------

MCBBrowserListContainer* MCBBrowserListContainer::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    auto list = std::make_unique<MCBBrowserListContainer>(inName, ioShared);
    list->mNumberOfColumns = XMLUtils::GetBoundedAttribute<size_t>("number-of-column", inNode, nullptr, size_t(1),
                                                                  ioShared.mDoubleConstants, size_t(1) << 20);
    return list.release();
}

// The content is held by a unique_ptr until AddNamedChild takes it, and mContent keeps a plain
// pointer for later use. The viewport is told not to delete it, so it has one owner.
MCBBrowserListContainer::MCBBrowserListContainer(const std::string& inName, SShared& ioShared)
    : SmartComponent(inName), mShared(ioShared)
{
    auto content = std::make_unique<SmartComponent>(inName + "_viewport");
    content->setBounds(0, 0, getWidth(), 100);
    content->SetDrawableContext(GetDrawableContext());
    mContent = content.get();
    mViewport.setViewedComponent(mContent, false);
    // Only the vertical bar is shown. Vertical scrolling also works while the bar is hidden, and
    // horizontal scrolling without a bar stays off.
    mViewport.setScrollBarsShown(true, false, true, false);
    mViewport.setScrollBarThickness(6);
    addAndMakeVisible(mViewport);
    AddNamedChild(content.release());
    mContent->setVisible(true);
    setWantsKeyboardFocus(true);
}

// The viewport drops its pointer to the content first. ClearContent then takes the rows out of the
// content, so it has to run while the content still exists.
MCBBrowserListContainer::~MCBBrowserListContainer()
{
    mViewport.setViewedComponent(nullptr, false);
    ClearContent();
}

// The content takes the column's width only while its own is zero. Once SetItemCount has sized it
// to the items, later resizes leave it alone.
void MCBBrowserListContainer::resized()
{
    SmartComponent::resized();
    mViewport.setBounds(getLocalBounds());
    if (mContent != nullptr && mContent->getWidth() == 0)
        mContent->setSize(getWidth(), mContent->getHeight());
}

// The scroll position is turned into the index of the first item of the top row. With rows 22
// high, three columns and y 110, that is row 5 and item 15. A row height of zero, as without
// templates, would divide by zero and is skipped.
void MCBBrowserListContainer::Viewport::visibleAreaChanged(const juce::Rectangle<int>& inArea)
{
    const int row = mOwner.RowHeight();
    if (row > 0)
        mOwner.CreateVisibleItems(size_t(inArea.getY() / row) * std::max<size_t>(1, mOwner.mNumberOfColumns));
}

void MCBBrowserListContainer::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (mBrowser != nullptr)
        mBrowser->mouseEnter(inEvent.getEventRelativeTo(mBrowser));
    SmartComponent::mouseEnter(inEvent);
}

// The base class sees the key, but its answer is dropped. The browser decides whether the key is
// used up, and without a browser the result is false, so JUCE offers the key to the parent.
bool MCBBrowserListContainer::keyPressed(const juce::KeyPress& inKey)
{
    SmartComponent::keyPressed(inKey);
    return mBrowser != nullptr && mBrowser->keyPressed(inKey);
}

// The two signals exist only after they have been asked for by name, which is why SelectIndex and
// PreSelectIndex test the pointers before announcing a text.
bool MCBBrowserListContainer::RegisterSignalImpl(const std::string& inName)
{
    auto* signal = inName == "SelectedItemText"      ? &mSelectedItemTextSignal
                   : inName == "PreSelectedItemText" ? &mPreSelectedItemTextSignal
                                                     : nullptr;
    if (signal == nullptr)
        return SmartComponent::RegisterSignalImpl(inName);
    *signal = std::make_unique<DeclarativeUI::Signal<void(Text)>>();
    RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(Text)>, signal->get());
    return true;
}

bool MCBBrowserListContainer::RegisterSlotImpl(const std::string& inName)
{
    if (inName != "SetItemsBGActiveColor")
        return SmartComponent::RegisterSlotImpl(inName);
    RegisterSlot<void(Text)>(inName, DeclarativeUI::e_void_string, [this](Text inText) { SetItemsBGActiveColor(inText); });
    return true;
}

void MCBBrowserListContainer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    ClearContent();
}

// The flag belongs to the browser, so a single column that is several items wide turns the
// keyboard off for its neighbours too.
void MCBBrowserListContainer::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    if (mNumberOfColumns >= 2 && mBrowser != nullptr)
        mBrowser->mKeyboardEnabled = false;
}

// The rows are discarded, not just hidden. Open afterwards shows an empty column until
// SetItemCount fills it again.
void MCBBrowserListContainer::Close()
{
    ClearContent();
    setVisible(false);
}

std::unique_ptr<MCBBrowserListContainer> MCBBrowserListContainer::Clone(const std::string& inName) const
{
    auto copy = std::make_unique<MCBBrowserListContainer>(inName, mShared);
    copy->SetDrawableContext(GetDrawableContext());
    DeclarativeUI::AttributesMap::CopyAttributes(*copy, *this);
    copy->setBounds(getBounds());
    copy->RecordBoundsInParent(getBounds());
    return copy;
}

// mItems holds plain pointers to the objects mOwnedItems owns, so both must be emptied together.
// Pointers obtained from GetItem are dead after this call. Both indices become size_t(-1), for
// which GetItem returns null.
void MCBBrowserListContainer::ClearContent()
{
    for (auto& item : mOwnedItems)
        if (mContent != nullptr)
            mContent->removeChildComponent(item.get());
    for (auto& separator : mSeparators)
        if (mContent != nullptr)
            mContent->removeChildComponent(separator.get());
    mOwnedItems.clear();
    mSeparators.clear();
    mItems.clear();
    mSelectedIndex = size_t(-1);
    mPreSelectedIndex = size_t(-1);
}

// The size is floored in the same way as in MCBSeparator::LayoutInList, so that the content height
// and the places of the separators agree to the pixel.
juce::Point<int> MCBBrowserListContainer::ItemSize() const
{
    if (mItemTemplate == nullptr)
        return {};
    const float s = GetScale();
    return {int(std::floor(s * float(mItemTemplate->getWidth()))), int(std::floor(s * float(mItemTemplate->getHeight())))};
}

juce::Point<int> MCBBrowserListContainer::SeparatorSize() const
{
    if (mHorizontalSeparatorTemplate == nullptr)
        return {};
    const float s = GetScale();
    return {int(std::floor(s * float(mHorizontalSeparatorTemplate->getWidth()))),
            int(std::floor(s * float(mHorizontalSeparatorTemplate->getHeight())))};
}

int MCBBrowserListContainer::RowHeight() const
{
    return ItemSize().y + SeparatorSize().y;
}

// At least one row is reported, even for a column lower than a row, so the range that
// CreateVisibleItems derives from it is not empty. A height of 250 with rows of 22 gives 11.
int MCBBrowserListContainer::RowsPerPage() const
{
    const int row = RowHeight();
    return row > 0 ? std::max(1, getHeight() / row) : 1;
}

// Refilling drops the old rows and both selections. A count of zero empties the column but leaves
// its visibility as it was.
void MCBBrowserListContainer::SetItemCount(size_t inCount)
{
    if (inCount != 0)
        setVisible(true);
    ClearContent();
    const juce::Point<int> item = ItemSize();
    const juce::Point<int> separator = SeparatorSize();
    const size_t columns = std::max<size_t>(1, mNumberOfColumns);
    // This rounds up, so a partly filled last row counts: 7 items in 3 columns make 3 rows. With
    // items 20 high and separators 2 high, the height is 3 * 20 + 2 * 2 = 64, as no separator
    // follows the last row.
    const size_t rows = (inCount + columns - 1) / columns;
    const int height = int(rows) * item.y + (rows > 0 && mHorizontalSeparatorTemplate != nullptr ? int(rows - 1) * separator.y : 0);
    // Resizing the content can make the viewport call visibleAreaChanged. mItems is still empty at
    // that moment, so no rows are built before the new count is in place.
    mContent->setBounds(0, 0, item.x * int(columns), height);
    // A null entry stands for a row that is known but not created yet.
    mItems.assign(inCount, nullptr);
    CreateVisibleItems(0);
    repaint();
}

// inIndex must be at least 1, since the separator belongs to the item before it. With three
// columns, items 1 and 2 get the vertical template and item 3, which starts a row, the horizontal
// one. If the chosen template is missing, no separator is made.
void MCBBrowserListContainer::AddSeparatorBefore(size_t inIndex, int inItemHeight, int inItemWidth)
{
    const size_t columns = std::max<size_t>(1, mNumberOfColumns);
    const bool startsRow = (inIndex % columns) == 0;
    const MCBSeparator* model = columns >= 2 && !startsRow ? mVerticalSeparatorTemplate.get()
                                                           : mHorizontalSeparatorTemplate.get();
    if (model == nullptr)
        return;
    auto separator = std::make_unique<MCBSeparator>("tmp", model->mShared);
    separator->SetDrawableContext(GetDrawableContext());
    // This has to come before CopyFromTemplate, which computes the position from mIndex.
    separator->mIndex = inIndex - 1;
    separator->CopyFromTemplate(*model, inIndex - 1, columns, inItemHeight, inItemWidth);
    mContent->addAndMakeVisible(separator.get());
    mSeparators.push_back(std::move(separator));
}

// Creates the missing rows in a window of three pages that starts one page before inFirst. With a
// page of 11 items and inFirst 40, these are items 29 to 61, cut at the item count. Rows already
// made stay until ClearContent, so repeated calls while scrolling only fill gaps.
void MCBBrowserListContainer::CreateVisibleItems(size_t inFirst)
{
    if (mItemTemplate == nullptr || mBrowser == nullptr)
        return;
    const size_t columns = std::max<size_t>(1, mNumberOfColumns);
    const size_t page = size_t(RowsPerPage()) * columns;
    const size_t start = inFirst > page ? inFirst - page : 0;
    const size_t end = std::min(mItems.size(), start + 3 * page);
    const juce::Point<int> size = ItemSize();
    for (size_t h = start; h < end; ++h)
    {
        // Skipping here also keeps the separators single, because each one is made together with
        // the item that follows it.
        if (mItems[h] != nullptr)
            continue;
        if (h > 0)
            AddSeparatorBefore(h, size.y, size.x);
        const MCBItemInfo info = mBrowser->GetItemInfo(mListIndex, h);
        // The full text becomes the copy's id, from which MCBBrowserItem derives its image and
        // icon names, while SetItemText may show only part of it.
        std::unique_ptr<IMCBBrowserItem> item = mItemTemplate->Clone(info.mText);
        item->SetDrawableContext(GetDrawableContext());
        item->mList = this;
        item->mIndex = h;
        // This must be set before CreateItemIcons, which reads it to choose the default factory
        // icon.
        item->mIsFactory = info.mIsFactory;
        item->CopyFromTemplate(*mItemTemplate, h, SeparatorSize());
        item->SetItemText(info.mText);
        item->CreateItemIcons(*mItemTemplate, info.mIsLeaf, info.mIsDeletable);
        const std::string& icon = info.mIsLeaf ? mBrowser->mLeafIconText : mBrowser->mNodeIconText;
        if (!icon.empty())
            item->SetIconText(icon);
        const std::string& active = info.mIsLeaf ? mBrowser->mLeafIconTextActive : mBrowser->mNodeIconTextActive;
        if (!active.empty())
            item->SetTextActive(active);
        mItems[h] = item.get();
        mContent->addAndMakeVisible(item.get());
        // SelectIndex and PreSelectIndex store their index before they ask for a missing row, so a
        // row built on demand gets its state here.
        if (h == mSelectedIndex)
            item->SetItemState(*mItemTemplate, mSelectedIndex == mPreSelectedIndex ? kItemSelectedAndPreSelected : kItemSelected);
        else if (h == mPreSelectedIndex)
            item->SetItemState(*mItemTemplate, kItemPreSelected);
        // Growth of this vector moves the owning pointers, not the items, so the plain pointers in
        // mItems stay valid.
        mOwnedItems.push_back(std::move(item));
    }
}

// The old row is reset before the new one is set, so selecting the same row again announces its
// text again. An index past the end, such as size_t(-1), clears the selection and announces
// nothing.
void MCBBrowserListContainer::SelectIndex(size_t inIndex, bool inAlsoPreSelect)
{
    if (IMCBBrowserItem* previous = GetItem(mSelectedIndex))
    {
        previous->SetSelected(false);
        previous->SetItemState(*mItemTemplate, kItemNormal);
    }
    if (inAlsoPreSelect)
    {
        if (IMCBBrowserItem* previous = GetItem(mPreSelectedIndex))
            previous->SetItemState(*mItemTemplate, kItemNormal);
        mPreSelectedIndex = inIndex;
    }
    mSelectedIndex = inIndex;
    if (inIndex >= mItems.size())
        return;
    if (mItems[inIndex] == nullptr)
        CreateVisibleItems(inIndex);
    // The item can still be null here, since CreateVisibleItems does nothing without a template or
    // a browser.
    if (IMCBBrowserItem* item = GetItem(inIndex))
    {
        item->SetSelected(true);
        item->SetItemState(*mItemTemplate, mSelectedIndex == mPreSelectedIndex ? kItemSelectedAndPreSelected : kItemSelected);
        if (mSelectedItemTextSignal)
            (*mSelectedItemTextSignal)(item->GetText());
    }
}

// Resets the old row, marks the new one and announces its text, creating the row first if needed.
void MCBBrowserListContainer::PreSelectIndex(size_t inIndex)
{
    if (IMCBBrowserItem* previous = GetItem(mPreSelectedIndex))
        previous->SetItemState(*mItemTemplate, kItemNormal);
    mPreSelectedIndex = inIndex;
    if (inIndex < mItems.size() && mItems[inIndex] == nullptr)
        CreateVisibleItems(inIndex);
    if (IMCBBrowserItem* item = GetItem(inIndex))
    {
        item->SetItemState(*mItemTemplate, inIndex == mSelectedIndex ? kItemSelectedAndPreSelected : kItemPreSelected);
        if (mPreSelectedItemTextSignal)
            (*mPreSelectedItemTextSignal)(item->GetText());
    }
    // The reset above may have hit the selected row. If row 3 was both selected and pre-selected
    // and the pre-selection moves to row 4, row 3 went to normal and gets its selected state back
    // here.
    if (IMCBBrowserItem* selected = GetItem(mSelectedIndex))
        selected->SetItemState(*mItemTemplate, mSelectedIndex == mPreSelectedIndex ? kItemSelectedAndPreSelected : kItemSelected);
}

// The margin is counted in rows from the top of the item, and the + 1 includes the item's own
// height. With 12 rows a page it is 7 centred, -3 upwards and 4 downwards. ScrollTo moves nothing
// if the resulting point is already in view.
void MCBBrowserListContainer::ScrollToPreSelected(bool inCentre, bool inUpwards)
{
    IMCBBrowserItem* item = GetItem(mPreSelectedIndex);
    if (item == nullptr)
        return;
    const int rows = RowsPerPage();
    const int margin = inCentre ? rows / 2 + 1 : inUpwards ? -(rows / 4) : rows / 4 + 1;
    ScrollTo(item->getY() + margin * RowHeight());
    repaint();
}

void MCBBrowserListContainer::ScrollTo(int inY)
{
    const int row = RowHeight();
    if (row > 0)
        CreateVisibleItems(size_t(std::max(0, mViewport.getViewPositionY()) / row) * std::max<size_t>(1, mNumberOfColumns));
    const juce::Rectangle<int> view = mViewport.getViewArea();
    int y = view.getY();
    // A point above the view becomes its top edge, and one below it the bottom edge. An upward
    // margin near the start can make inY negative, such as 22 - 66 = -44, which the max below
    // turns into 0.
    if (inY < view.getY())
        y = inY;
    else if (inY > view.getBottom())
        y = inY - view.getHeight();
    mViewport.setViewPosition(view.getX(), std::max(0, y));
}

void MCBBrowserListContainer::SetItemsBGActiveColor(const std::string& inText)
{
    const juce::Colour colour = AColour::ParseSlotColour(inText);
    // The template is changed as well, because rows that scroll into view later are made from it.
    if (mItemTemplate != nullptr)
        mItemTemplate->SetBackgroundColourActive(colour);
    for (IMCBBrowserItem* item : mItems)
        if (item != nullptr)
        {
            item->SetBackgroundColourActive(colour);
            item->repaint();
        }
}

void MCBBrowserListContainer::RepaintItems()
{
    for (IMCBBrowserItem* item : mItems)
        if (item != nullptr)
            item->repaint();
    mContent->repaint();
}

} // namespace Corvane::JuceCorvaneLib
