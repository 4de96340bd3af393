// The multi-column browser's construction, its templates and columns, the rebuild of its tree
// and the eased horizontal scroll that keeps the deepest column in view.
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kSource = "IMCBBrowser";

int64_t NowNs()
{
    // The steady clock never jumps with changes of the system time, so a running scroll cannot be
    // cut short or stretched by one.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

const std::vector<std::string>& IMCBBrowser::RoleNames()
{
    // Built once on first use, so the returned reference stays valid. The constructor passes the
    // number of names to the parameter list base, so adding a name here also enlarges that list.
    static const std::vector<std::string> names = {"selected-item", "pre-selected-item", "selected-item-name",
                                                   "pre-selected-item-name", "legacy-activated"};
    return names;
}

IMCBBrowser::IMCBBrowser(const Node* inNode, const std::string& inName, SShared& ioShared,
                         DeclarativeUI::ParamListDescription inParams, Environment inEnvironment)
    : SmartComponent(inName),
      IViewControlledWithParamList(this, std::move(inParams), uint32_t(RoleNames().size())),
      mShared(ioShared),
      mEnvironment(std::move(inEnvironment))
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto flag = [&](const char* inAttribute, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    const auto plain = [&](const char* inAttribute) {
        return XMLUtils::GetStringAttribute(inAttribute, inNode, style, {});
    };
    const auto resolved = [&](const char* inAttribute, std::string_view inDefault = {}) {
        return XMLUtils::GetResolvedStringAttribute(ioShared, inAttribute, inNode, style, inDefault);
    };
    mDefaultItem = plain("default-item");
    mUseBrowsingRotation = flag("use-browsing-rotation", false);
    mUsePreSelection = flag("pre-selection", true);
    mCloseOnClick = flag("close-on-click", true);
    mCloseOnDoubleClick = flag("close-on-double-click", true);
    mCloseOnReturn = flag("close-on-return", true);
    mCloseOnEscape = flag("close-on-escape", true);
    mUsesFactoryUserPath = flag("uses-factory-user-path", true);
    mDefaultIsFactory = flag("default-is-factory", true);
    mNotifyParamChange = flag("notify-param-change", true);
    mRandomRestrictionFile = plain("random-restriction-file");
    mMergeSimilarNodeDelimiter = plain("merge-similar-node-delimiter");
    mReorderFile = resolved("reorder-file");
    mRegroupAndRenameFile = plain("regroup-and-rename-file");
    mReorderUnlistedContent = plain("reorder-unlisted-content");
    // The category is required only when unlisted content is to be reordered; otherwise the
    // attribute is not looked at.
    if (!mReorderUnlistedContent.empty())
        mUnlistedContentCategory = std::string(XMLUtils::AttributeText(
            XMLUtils::GetRequiredAttribute("unlisted-content-category", inNode, style)));
    mSelectOnClick = flag("select-on-click", true);
    mDummyItem = plain("dummy-item");
    mZoomableComponentName = resolved("zoomable-component");
    mListContainerName = resolved("list-container");
    mListTemplateName = resolved("list-template");
    mItemTemplateName = resolved("item-template");
    mSeparatorTemplateName = resolved("separator-template");
    // Without the attribute the member keeps its initial duration. A negative value is raised to
    // 0, which SetNumberOfColumns takes as a jump without animation.
    if (XMLUtils::FindAttribute("animation-duration-ms", inNode, style) != nullptr)
        mAnimationDurationMs = uint64_t(std::max(0.0, XMLUtils::GetDoubleAttribute("animation-duration-ms", inNode, style,
                                                                                   ioShared.mDoubleConstants, 250.0, 1e12)));
    mEasingType = GetEasingTypeFromName(resolved("easing", "InQuad"));
    mLeafIconText = resolved("leaf-icon-text");
    mLeafIconTextActive = resolved("leaf-icon-text-active");
    mNodeIconText = resolved("node-icon-text");
    mNodeIconTextActive = resolved("node-icon-text-active");

    // Captures which member holds the signal, not the signal itself. The member is looked up at
    // each emission, so a signal created or replaced later is still reached, and a null one is
    // skipped.
    const auto emitter = [this](std::unique_ptr<TextSignal> IMCBBrowser::*inSignal) {
        return [this, inSignal](const std::string& inValue) {
            if (this->*inSignal)
                (*(this->*inSignal))(inValue);
        };
    };
    mSignalEmitters["FirstColumnItemNameChanged"] = emitter(&IMCBBrowser::mFirstColumnItemNameChangedSignal);
    mSignalEmitters["ParentItemNameChanged"] = emitter(&IMCBBrowser::mParentItemNameChangedSignal);
    mSignalEmitters["ItemNameChanged"] = emitter(&IMCBBrowser::mItemNameChangedSignal);
    mSignalEmitters["ItemPathChanged"] = emitter(&IMCBBrowser::mItemPathChangedSignal);
    setWantsKeyboardFocus(true);
}

IMCBBrowser::~IMCBBrowser()
{
    // Stopped first so that no tick can scroll or remove columns while they are being detached.
    stopTimer();
    // The view's top component is usually gone by now (it destroys its children last); the
    // listener registrations undo themselves on either side.
    for (auto& list : mCreatedLists)
        if (auto* parent = list->getParentComponent())
            parent->removeChildComponent(list.get());
}

void IMCBBrowser::InitAfterAllGUILoaded(SShared& ioShared)
{
    // The popup is mandatory: a component of that name with another type stops the loading with an
    // exception, so a browser that got through here has a usable popup pointer.
    mConfirmationPopup = dynamic_cast<IMessagePopup*>(GetRequiredComponent(ioShared, "MessagePopup", "", ""));
    if (mConfirmationPopup == nullptr)
        throw CException("Mandatory component MessagePopup has wrong type.", "GetRequiredComponentAs", __LINE__);
    if (mEnvironment.mRootComponent != nullptr)
        mEnvironment.mRootComponent->AddListener(this);
}

void IMCBBrowser::CollectListContainers(std::vector<MCBBrowserListContainer*>& ioLists)
{
    // Walks depth first and visits a component before its children, so the lists come out in the
    // order of their declaration. That order becomes the column order, and nested lists are found
    // too.
    const std::function<void(SmartComponent&)> walk = [&](SmartComponent& inComponent) {
        for (const NamedChild& child : inComponent.GetNamedChildren())
        {
            if (auto* list = dynamic_cast<MCBBrowserListContainer*>(child.child.get()))
                ioLists.push_back(list);
            walk(*child.child);
        }
    };
    walk(*this);
}

// Prepares the browser once its children exist, and the order matters. Templates are taken out
// before the lists are collected, or the list template would count as a column; the tree is built
// next, since the default selection decides how many columns are kept; row templates are handed
// out last, to the columns that remain.
void IMCBBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (!mZoomableComponentName.empty())
    {
        SmartComponent* found = GetRequiredChild(mZoomableComponentName, true);
        mZoomableComponent = dynamic_cast<ZoomableComponent*>(found);
        if (mZoomableComponent == nullptr)
            throw CException("[SmartComponent] Mandatory child " + mZoomableComponentName +
                                 " was found but didn't have the expected type",
                             "GetRequiredChildAs", __LINE__);
    }
    mListContainer = mListContainerName.empty() ? nullptr : FindChild(mListContainerName, true);
    // An empty name means that no such template was declared and gives null, while a name that
    // matches no child is an error. The taken component leaves the child tree and belongs to the
    // caller.
    const auto take = [this](const std::string& inName, const char* inWhat) -> std::unique_ptr<SmartComponent> {
        if (inName.empty())
            return nullptr;
        std::unique_ptr<SmartComponent> taken = TakeChild(inName, true);
        if (taken == nullptr)
            throw CException(std::string("The declared ") + inWhat + " template " + inName + " could not be found !",
                             kSource, __LINE__);
        return taken;
    };
    const auto hold = [](std::unique_ptr<SmartComponent> inTaken, auto& outHeld) {
        using T = typename std::decay_t<decltype(outHeld)>::element_type;
        // Ownership passes from the base pointer to the typed one, and the release comes first so
        // that two pointers never own the component. A component of another type is destroyed with
        // inTaken, leaving the held template null.
        if (auto* typed = dynamic_cast<T*>(inTaken.get()))
        {
            inTaken.release();
            outHeld.reset(typed);
        }
    };
    hold(take(mItemTemplateName, "item"), mItemTemplate);
    hold(take(mListTemplateName, "list"), mListTemplate);
    hold(take(mSeparatorTemplateName, "separator"), mSeparatorTemplate);

    CollectListContainers(mLists);
    for (size_t i = 0; i < mLists.size(); ++i)
    {
        mLists[i]->mBrowser = this;
        // The index must equal the position in mLists, because PlaceColumn uses it to find the
        // neighbour on the left and FindNodeForItem to recognise its column.
        mLists[i]->mListIndex = i;
    }
    mCurrentColumn = mLists.empty() ? 0 : mLists.size() - 1;

    BuildTree();
    mSelectedNode = GetDefaultItem();
    if (mUsePreSelection)
        mPreSelectedNode = mSelectedNode;
    // Depth counts from 0 in the first column. A selected leaf at depth 2 needs the 3 columns down
    // to its own, while a folder at depth 2 needs a fourth for its children.
    if (mSelectedNode != nullptr)
        SetNumberOfColumns(mSelectedNode->mDepth + (mSelectedNode->IsLeaf() ? 1 : 2));

    // Rows and separators dedicated to named columns; then the default row for the others.
    const auto copyItem = [](const IMCBBrowserItem& inDeclared) {
        std::unique_ptr<IMCBBrowserItem> copy = inDeclared.Clone("Template_Item");
        copy->mIsFactory = false;
        // The index size_t(-1) stands for no row, as it does in FindNodeForItem: the copy is a
        // pattern for rows and not a row of the tree.
        copy->CopyFromTemplate(inDeclared, size_t(-1), {});
        return copy;
    };
    // Names are gathered before anything is taken, since TakeChild changes the very collection
    // this loop walks. The default templates are already out of it, so only the dedicated ones are
    // found.
    std::vector<std::string> declared;
    for (const NamedChild& child : GetNamedChildren())
        if (dynamic_cast<IMCBBrowserItem*>(child.child.get()) != nullptr || dynamic_cast<MCBSeparator*>(child.child.get()) != nullptr)
            declared.push_back(child.child->GetTitle());
    for (const std::string& name : declared)
    {
        SmartComponent* child = FindChild(name, false);
        if (auto* item = dynamic_cast<IMCBBrowserItem*>(child))
        {
            // Each list named by the row gets a copy of its own, so one declaration can serve
            // several columns. When two declarations name the same list, the later one replaces
            // the earlier.
            for (const std::string& listName : item->GetListNames())
                for (MCBBrowserListContainer* list : mLists)
                    if (list->GetTitle() == listName)
                        list->mItemTemplate = copyItem(*item);
        }
        else if (auto* separator = dynamic_cast<MCBSeparator*>(child))
        {
            for (const std::string& listName : separator->mListNames)
                for (MCBBrowserListContainer* list : mLists)
                    if (list->GetTitle() == listName)
                        (separator->mIsVertical ? list->mVerticalSeparatorTemplate : list->mHorizontalSeparatorTemplate) =
                            separator->MakeCopy("tmp");
        }
        // The original leaves the child tree, so it is no longer one of the browser's children,
        // but it is kept alive here. The copies were made before this point.
        mDeclaredTemplates.push_back(TakeChild(name, false));
    }
    for (MCBBrowserListContainer* list : mLists)
    {
        // A dedicated row template wins over the default one, so the default is demanded only when
        // some list still has none.
        if (list->mItemTemplate != nullptr)
            continue;
        if (mItemTemplate == nullptr)
            throw CException("List " + list->GetTitle() +
                                 " has no dedicated item template, and there is no default item template in browser",
                             kSource, __LINE__);
        list->mItemTemplate = copyItem(*mItemTemplate);
    }
    for (MCBBrowserListContainer* list : mLists)
        if (list->mItemTemplate == nullptr)
            throw CException("smartcomponent " + list->GetTitle() + " has no specified IMCBBrowserItem defined.", kSource,
                             __LINE__);
}

// ---- the tree ---------------------------------------------------------------------------------------

void IMCBBrowser::FilterDataTree(MCBTreeNode& ioNode)
{
    // Children are filtered before their parent is judged, so the filter sees a folder with only
    // what survived inside it and can reject one that has become empty. The node passed in is not
    // tested itself, so the root stays.
    for (auto& child : ioNode.mChildren)
        if (child != nullptr)
            FilterDataTree(*child);
    std::vector<uint64_t> rejected;
    // Children without an index are neither tested nor removed, as removal goes by index. With 1
    // and 3 rejected, 3 is removed first and 1 still names the right child.
    for (auto& child : ioNode.mChildren)
        if (child != nullptr && child->mIndex && !(*mNodeFilter)(child.get()))
            rejected.push_back(*child->mIndex);
    // From the last, so that the indices still to remove stay valid.
    for (auto it = rejected.rbegin(); it != rejected.rend(); ++it)
        ioNode.RemoveChild(*it);
}

// The dummy item is inserted before the files, the filter and the sort are applied, so those steps
// work on a tree that already includes it. The filter is optional, and the root may be null after
// creation.
void IMCBBrowser::BuildTree()
{
    CreateDataTree();
    InsertDummyItem();
    ApplyDataTreeFiles();
    if (mNodeFilter && mRootNode != nullptr)
        FilterDataTree(*mRootNode);
    SortDataTree();
}

void IMCBBrowser::RefreshData()
{
    mRebuilding = true;
    // Destroying the tree leaves both node pointers dangling, so they are cleared before the new
    // tree is built. The old selection is not carried over: the default item takes its place.
    mRootNode.reset();
    mPreSelectedNode = nullptr;
    mSelectedNode = nullptr;
    BuildTree();
    mSelectedNode = GetDefaultItem();
    if (mUsePreSelection)
        mPreSelectedNode = mSelectedNode;
    mRebuilding = false;
    if (mSelectedNode != nullptr)
    {
        SetNumberOfColumns(mSelectedNode->mDepth + (mSelectedNode->IsLeaf() ? 1 : 2));
        // A node's depth is also the index of the column that lists it, so the current column
        // becomes the one showing the selected item.
        mCurrentColumn = mSelectedNode->mDepth;
        UpdateListsFromSelection();
    }
    else
        RemovePendingLists();
}

// ---- columns ----------------------------------------------------------------------------------------

void IMCBBrowser::RemovePendingLists()
{
    if (mListContainer == nullptr)
        return;
    for (MCBBrowserListContainer* list : mListsToRemove)
    {
        // Detached before the erase, which may destroy the list. A column not found in
        // mCreatedLists is owned elsewhere and is only detached.
        mListContainer->removeChildComponent(list);
        mCreatedLists.erase(std::remove_if(mCreatedLists.begin(), mCreatedLists.end(),
                                           [list](const auto& inOwned) { return inOwned.get() == list; }),
                            mCreatedLists.end());
    }
    mListsToRemove.clear();
    mListContainer->repaint();
}

void IMCBBrowser::PlaceColumn(MCBBrowserListContainer& ioList)
{
    // Side by side: each new column starts where the one before it ends.
    const size_t index = ioList.mListIndex;
    // The left neighbour must have been placed already, and the first column keeps its position.
    // If column 0 ends at 200, a column 1 of width 200 spans 200 to 400, and a container 300 wide
    // grows to 400. The container is never shrunk here.
    const int x = index > 0 && mLists[index - 1] != nullptr ? mLists[index - 1]->getRight() : ioList.getX();
    ioList.setTopLeftPosition(x, ioList.getY());
    if (mListContainer != nullptr && mListContainer->getWidth() < ioList.getRight())
        mListContainer->setSize(ioList.getRight(), mListContainer->getHeight());
}

MCBBrowserListContainer* IMCBBrowser::GetOrCreateList(size_t inIndex, bool* outCreated)
{
    if (inIndex < mLists.size() && mLists[inIndex] != nullptr)
    {
        if (outCreated != nullptr)
            *outCreated = false;
        return mLists[inIndex];
    }
    const auto missing = [inIndex](const char* inWhat, const char* inAttribute) {
        return CException("New list for index " + std::to_string(inIndex) + " requested, but there is no " + inWhat +
                              " template (see attribute \"" + inAttribute + "\")",
                          kSource, __LINE__);
    };
    // Both templates are checked before anything changes, so a failed request leaves the columns
    // as they were.
    if (mListTemplate == nullptr)
        throw missing("list", "list-template");
    if (mItemTemplate == nullptr)
        throw missing("item", "item-template");
    // Columns waiting for removal may still stand where the new ones are going to be placed, so
    // they are cleared away first.
    RemovePendingLists();
    if (outCreated != nullptr)
        *outCreated = true;
    // Fills every gap up to the requested index: with 2 columns present, a request for index 4
    // creates columns 2, 3 and 4. mLists holds plain pointers in column order, while mCreatedLists
    // owns the new lists.
    while (inIndex >= mLists.size())
    {
        const size_t n = mLists.size();
        std::unique_ptr<MCBBrowserListContainer> list = mListTemplate->Clone("List #" + std::to_string(n));
        MCBBrowserListContainer* raw = list.get();
        mLists.push_back(raw);
        std::unique_ptr<IMCBBrowserItem> item = mItemTemplate->Clone("tmp");
        item->CopyFromTemplate(*mItemTemplate, size_t(-1), {});
        item->UpdateAfterChildrenLoading();
        raw->mItemTemplate = std::move(item);
        raw->mBrowser = this;
        raw->SetDrawableContext(GetDrawableContext());
        // Must be set before PlaceColumn, which reads it to find the column on the left.
        raw->mListIndex = n;
        raw->SetItemCount(0);
        raw->UpdateAfterChildrenLoading();
        if (mListContainer != nullptr)
        {
            mListContainer->addAndMakeVisible(raw);
            PlaceColumn(*raw);
        }
        mCreatedLists.push_back(std::move(list));
    }
    return mLists[inIndex];
}

void IMCBBrowser::SetNumberOfColumns(size_t inCount)
{
    if (mListTemplate != nullptr && mLists.size() > inCount)
    {
        // Surplus columns leave mLists at once but are only queued for removal, so they stay
        // visible while the view scrolls away from them. Without a list template the columns are
        // fixed and none is trimmed.
        mListsToRemove.insert(mListsToRemove.end(), mLists.begin() + std::ptrdiff_t(inCount), mLists.end());
        mLists.resize(inCount);
    }
    // The last column is the one to bring into view when the count matches. With no columns and a
    // count of 0 the subtraction wraps to the largest index, which the next test rejects.
    const size_t b = inCount == mLists.size() ? inCount - 1 : inCount;
    if (b >= mLists.size() || mLists[b] == nullptr || mZoomableComponent == nullptr)
        return;
    const int width = mZoomableComponent->getWidth();
    MCBBrowserListContainer* column = mLists[b];
    MCBBrowserListContainer* next = b + 1 < mLists.size() ? mLists[b + 1] : nullptr;
    const int right = next != nullptr && next->isVisible() && next->GetItemCount() > 0 ? next->getRight() : column->getRight();
    // Brings the right edge into view without scrolling past the column's left edge. With a view
    // 500 wide, a column from 400 to 600 gives min(400, 100) = 100; one from 400 to 1000 gives
    // min(400, 500) = 400, so its start stays visible.
    const int x = std::min(column->getX(), right - width);
    if (mAnimationDurationMs == 0)
    {
        mZoomableComponent->ScrollTo({x, 0});
        RemovePendingLists();
        return;
    }
    // A scroll already running is only given the new target and keeps its start position and
    // timing, so quick changes of selection do not restart it.
    mAnimationTargetX = x;
    if (mIsAnimating)
        return;
    mAnimationStartTime = NowNs();
    // The duration is in milliseconds and the clock in nanoseconds: 250 ms adds 250000000.
    mAnimationEndTime = mAnimationStartTime + int64_t(mAnimationDurationMs) * 1000000;
    mIsAnimating = true;
    mAnimationStartX = mZoomableComponent->GetViewport().getViewPositionX();
    startTimer(kAnimationPeriodMs);
}

void IMCBBrowser::timerCallback()
{
    const int64_t now = NowNs();
    if (mAnimationEndTime < now)
    {
        mIsAnimating = false;
        // The last tick rarely falls exactly on the end, so the view is put on the target itself.
        // Only then are the columns that scrolled out removed.
        if (mZoomableComponent != nullptr)
            mZoomableComponent->ScrollTo({mAnimationTargetX, 0});
        stopTimer();
        RemovePendingLists();
        return;
    }
    if (now < mAnimationStartTime || mZoomableComponent == nullptr)
        return;
    // The fraction of the duration that has passed: 125 ms into 250 ms gives 0.5. The division is
    // sound because a duration of 0 never starts the timer. An eased value of 0.25 between 100 and
    // 300 places the view at 150.
    const float t = float(double(now - mAnimationStartTime) / 1.0e6) / float(mAnimationDurationMs);
    const float eased = ApplyEasing(mEasingType, t);
    mZoomableComponent->ScrollTo(
        {int(std::floor(eased * float(mAnimationTargetX - mAnimationStartX) + float(mAnimationStartX))), 0});
}

void IMCBBrowser::UpdateListsFromSelection()
{
    // Nothing is filled while the browser is not showing, so a selection made then needs another
    // call once it is visible.
    if (!isShowing())
        return;
    if (mRootNode == nullptr || mSelectedNode == nullptr)
    {
        SetNumberOfColumns(0);
        RepaintLists();
        return;
    }
    // The path holds one child index per level. For {2, 0}, column 0 lists the root's children
    // with row 2 selected, and column 1 lists the children of that node with row 0 selected;
    // missing columns are created on the way.
    const std::vector<uint64_t> path = mSelectedNode->GetIndexPath();
    MCBTreeNode* parent = mRootNode.get();
    for (size_t i = 0; i < path.size() && parent != nullptr; ++i)
    {
        MCBBrowserListContainer* list = GetOrCreateList(i);
        MCBTreeNode* node = parent->GetChild(path[i]);
        if (node == nullptr)
            break;
        // The count comes before the selection, so that the selected row lies within the rows the
        // list knows of.
        list->SetItemCount(parent->GetChildCount());
        list->SelectIndex(size_t(path[i]), true);
        list->ScrollToPreSelected(true, false);
        parent = node;
    }
    RepaintLists();
}

void IMCBBrowser::RepaintLists()
{
    for (MCBBrowserListContainer* list : mLists)
        if (list != nullptr)
            list->RepaintItems();
}

MCBTreeNode* IMCBBrowser::FindNodeForItem(size_t inColumn, size_t inRow)
{
    MCBTreeNode* node = mRootNode.get();
    for (size_t k = 0; k < mLists.size() && node != nullptr; ++k)
    {
        if (mLists[k]->mListIndex == inColumn)
            break;
        const size_t row = mUsePreSelection ? mLists[k]->mPreSelectedIndex : mLists[k]->mSelectedIndex;
        // Each column left of the wanted one leads a level down through its marked row, the
        // pre-selected one when pre-selection is in use. A column without a marked row counts as
        // being on its first.
        node = node->GetChild(row == size_t(-1) ? 0 : row);
    }
    // A leaf has no rows to offer and size_t(-1) names none, so both give null, which GetItemInfo
    // turns into its default values.
    if (node == nullptr || node->IsLeaf() || inRow == size_t(-1))
        return nullptr;
    return node->GetChild(inRow);
}

MCBItemInfo IMCBBrowser::GetItemInfo(size_t inColumn, size_t inRow)
{
    MCBItemInfo info;
    if (MCBTreeNode* node = FindNodeForItem(inColumn, inRow))
    {
        info.mIsFactory = node->mIsFactory;
        info.mIsLeaf = node->IsLeaf();
        info.mText = std::string(node->GetDisplayName());
    }
    return info;
}

std::string IMCBBrowser::ResourcesFolder() const
{
    std::string folder = mShared.mResourcesFolder;
    // Trailing slashes are dropped, but a lone "/" stays, since emptying it would lose the root
    // folder: "/data//" becomes "/data".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void IMCBBrowser::WriteTextParam(Role inRole, const std::string& inText, bool inNotify)
{
    const int32_t id = RoleId(inRole);
    if (id == -1 || GetParameterController(id) == nullptr)
        return;
    // Marks the change as the browser's own while it is being sent. The earlier value is restored
    // instead of false, so a write nested in another does not clear the flag too soon.
    const bool writing = std::exchange(mWritingParams, true);
    SetParamDataFromString(id, inText, inNotify);
    mWritingParams = writing;
}

std::string IMCBBrowser::ReadTextParam(Role inRole)
{
    const int32_t id = RoleId(inRole);
    DeclarativeUI::IParameterController* controller = id == -1 ? nullptr : GetParameterController(id);
    if (controller == nullptr)
        return {};
    const DeclarativeUI::DataBlock data = controller->GetData();
    if (data.mData == nullptr)
        return controller->GetValueText();
    const auto* begin = reinterpret_cast<const char*>(data.mData);
    // The text ends at the first zero byte or, without one, at the end of the block, so the data
    // need not be terminated. A parameter with no data block gives its value text instead.
    return std::string(begin, std::find(begin, begin + data.mSize, '\0'));
}

} // namespace Corvane::JuceCorvaneLib
