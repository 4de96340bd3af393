// How a user moves through the multi-column browser and chooses: pre-selection and selection,
// clicks, keys, browsing, validation, random choice, deletion, opening and closing.
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBConfigFiles.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"

#include <fstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Whether the two nodes have one parent: index paths of one length that agree but in the last place.
bool SameParent(const std::vector<uint64_t>& inA, const std::vector<uint64_t>& inB)
{
    // The size and empty tests come first, so that end() - 1 is valid and the shorter range is not
    // overrun. {2, 0, 5} and {2, 0, 7} match, {2} and {3} match as children of the root, and two
    // empty paths do not.
    return inA.size() == inB.size() && !inA.empty() && std::equal(inA.begin(), inA.end() - 1, inB.begin());
}
} // namespace

// Makes the node the current one in its column and fills the column to its right with its
// children. It emits no signal and writes no parameter; SelectItem does that around it.
void IMCBBrowser::UpdateColumnsForNode(MCBTreeNode* inNode, bool inPreSelect)
{
    // A node without an index has no row in a column, so there is nothing to mark.
    if (inNode == nullptr || !inNode->mIndex)
        return;
    MCBBrowserListContainer* list = GetOrCreateList(inNode->mDepth);
    const size_t row = size_t(*inNode->mIndex);
    // With pre-selection on, the highlight moves even when inPreSelect is false, and mSelectedNode
    // stays as it was. SelectItem therefore sets mSelectedNode itself for a real choice, and
    // SelectRandomObject relies on this branch to hand its leaf to ChooseLeafForReal.
    if (mUsePreSelection || inPreSelect)
    {
        mPreSelectedNode = inNode;
        list->PreSelectIndex(row);
    }
    else
    {
        mSelectedNode = inNode;
        list->SelectIndex(row, true);
        list->RepaintItems();
    }
    const std::vector<uint64_t> nodePath = inNode->GetIndexPath();
    const std::vector<uint64_t> selectedPath = mSelectedNode != nullptr ? mSelectedNode->GetIndexPath()
                                                                          : std::vector<uint64_t>();
    // The two paths are compared over their shorter length. Node {1, 4} and selection {1, 4, 2}
    // agree over two places, so the node lies on the selected path, and the column at depth 2 gets
    // row 2 marked below. A selection of {1} agrees as well, but is too short to name a row there.
    const size_t common = std::min(nodePath.size(), selectedPath.size());
    const bool onSelectedPath = mSelectedNode != nullptr && std::equal(nodePath.begin(), nodePath.begin() + std::ptrdiff_t(common),
                                                                        selectedPath.begin());
    // This is the node just set, except when a caller asks for a pre-selection while
    // mUsePreSelection is off: then it is still mSelectedNode, and the current column follows that
    // node instead.
    MCBTreeNode* current = GetCurrentNode();
    if (inNode->IsLeaf())
    {
        // Nothing lies to the right of a leaf: one at depth 2 keeps columns 0 to 2.
        mCurrentColumn = current != nullptr ? current->mDepth : inNode->mDepth;
        SetNumberOfColumns(inNode->mDepth + 1);
        return;
    }
    MCBTreeNode* first = inNode->GetChild(0);
    if (first != nullptr)
    {
        MCBBrowserListContainer* next = GetOrCreateList(inNode->mDepth + 1);
        next->SetItemCount(inNode->GetChildCount());
        const size_t depth = size_t(inNode->mDepth);
        if (onSelectedPath && selectedPath.size() > depth + 1)
            next->SelectIndex(size_t(selectedPath[depth + 1]), false);
        next->RepaintItems();
    }
    mCurrentColumn = current != nullptr ? current->mDepth : inNode->mDepth;
    // When the first child is itself a folder, the column count is left to the caller, since
    // SelectItem and Navigate both set it afterwards.
    if (first == nullptr || first->IsLeaf())
        SetNumberOfColumns(inNode->mDepth + 2);
}

// Calls the emitter registered under that name first, then tells the listener.
void IMCBBrowser::EmitBrowserSignal(const std::string& inName, const std::string& inValue)
{
    const auto emitter = mSignalEmitters.find(inName);
    // A name without an emitter is logged and dropped; the listener does not hear of it either.
    if (emitter == mSignalEmitters.end())
    {
        CLOG("gui", CLog::kError, "Signal not found for browser ", GetTitle(), " : ", inName);
        return;
    }
    emitter->second(inValue);
    if (mListener != nullptr)
        mListener->OnBrowserSignal(this, inName, inValue);
}

// The common path of clicks, keys, browsing and validation. It shapes the columns, records the
// node as selected or pre-selected, emits the signals for a selected leaf, writes the bound
// parameters and repaints. The signals go out before the parameters are written, so a handler that
// reads a parameter still finds the former value.
void IMCBBrowser::SelectItem(MCBTreeNode* inNode, bool inPreSelect, bool /*inFromNavigation*/)
{
    if (inNode == nullptr)
        return;
    GetOrCreateList(inNode->mDepth);
    UpdateColumnsForNode(inNode, inPreSelect);
    const std::string path = inNode->GetPath(false);
    const std::string name(inNode->GetDisplayName());
    // A folder with children needs one more column for them. At depth 1 such a folder leaves three
    // columns, while a leaf or an empty folder leaves two.
    SetNumberOfColumns(inNode->mDepth + (inNode->IsLeaf() || !inNode->HasChildren() ? 1 : 2));
    const bool validColumn = inNode->mDepth < mLists.size() && mLists[inNode->mDepth] != nullptr;
    if (inPreSelect)
    {
        if (inNode->mIndex)
            mPreSelectedNode = inNode;
        if (validColumn && inNode->mIndex)
        {
            MCBBrowserListContainer* list = mLists[inNode->mDepth];
            const size_t row = size_t(*inNode->mIndex);
            // The row's component may not exist yet, so rows are created as far as this one before
            // its position is asked for.
            list->CreateVisibleItems(row);
            if (IMCBBrowserItem* item = list->GetItem(row))
                list->ScrollTo(item->getY());
            list->PreSelectIndex(row);
        }
    }
    else
    {
        // Needed although UpdateColumnsForNode has run: with pre-selection on, that call moved
        // only the pre-selected node.
        if (inNode->mIndex)
            mSelectedNode = inNode;
        if (validColumn && inNode->mIndex)
        {
            mLists[inNode->mDepth]->SelectIndex(size_t(*inNode->mIndex), false);
            if (inNode->IsLeaf())
            {
                // For a leaf in the first column the parent is the root, so the parent signal
                // carries the root's display name. The first-column signal falls back to the
                // leaf's own name if there is no top-level ancestor.
                if (MCBTreeNode* parent = inNode->GetParent())
                {
                    EmitBrowserSignal("ParentItemNameChanged", std::string(parent->GetDisplayName()));
                    MCBTreeNode* top = inNode->GetTopLevelAncestor();
                    EmitBrowserSignal("FirstColumnItemNameChanged", top != nullptr ? std::string(top->GetDisplayName()) : name);
                }
                EmitBrowserSignal("ItemNameChanged", name);
                EmitBrowserSignal("ItemPathChanged", path);
            }
        }
    }
    // Folders leave the parameters alone, so these keep the last leaf. The dummy item writes empty
    // text for both path and name.
    if (mNotifyParamChange && inNode->IsLeaf())
    {
        WriteTextParam(inPreSelect ? kPreSelectedItem : kSelectedItem, inNode->mIsDummy ? std::string() : path, true);
        WriteTextParam(inPreSelect ? kPreSelectedItemName : kSelectedItemName, inNode->mIsDummy ? std::string() : name, true);
    }
    // Marks the whole chain down to the selected node again, since the columns above may show
    // another row. For {1, 4, 2} that is row 1 in column 0, row 4 in column 1 and row 2 in column
    // 2. A first-column node was marked above already.
    if (!inPreSelect && inNode->GetParent() != mRootNode.get() && mSelectedNode != nullptr)
    {
        const std::vector<uint64_t> selectedPath = mSelectedNode->GetIndexPath();
        for (size_t level = 0; level < selectedPath.size() && level < mLists.size(); ++level)
            GetOrCreateList(level)->SelectIndex(size_t(selectedPath[level]), false);
    }
    RepaintLists();
}

// Asks the tree for the target node, then brings the columns in line with it. A sibling of the
// start needs no new columns; for a target elsewhere they are filled again from the root down.
// Returns false, with nothing changed, when there is no start node or no target.
bool IMCBBrowser::Navigate(int inStep, bool inPreSelect, bool inRotate, bool inDescendToLeaf)
{
    MCBTreeNode* start = inPreSelect ? mPreSelectedNode : mSelectedNode;
    if (start == nullptr)
        return false;
    // The signed step is split into a distance and a direction: -1 becomes 1 and -1. Rotation
    // applies if either the caller or the browser's setting wants it.
    MCBTreeNode* target = MCBTreeNode::Navigate(start, std::abs(inStep), inStep >= 0 ? 1 : -1,
                                                inRotate || mUseBrowsingRotation, inDescendToLeaf);
    if (target == nullptr)
        return false;
    const std::vector<uint64_t> startPath = start->GetIndexPath();
    const std::vector<uint64_t> targetPath = target->GetIndexPath();
    // Tells for one column whether the move goes to a smaller row. From {0, 3} to {1, 0} it is
    // false for column 0 and true for column 1. Where one path has no such level, a target at
    // least as deep as the start counts as upwards.
    const auto upwards = [&](size_t inLevel) {
        if (inLevel < startPath.size() && inLevel < targetPath.size())
            return targetPath[inLevel] < startPath[inLevel];
        return targetPath.size() >= startPath.size();
    };
    // Taken before the walk below, because with pre-selection off UpdateColumnsForNode moves
    // mSelectedNode at each level and the old path would be lost.
    const std::vector<uint64_t> selectedPath = mSelectedNode != nullptr ? mSelectedNode->GetIndexPath()
                                                                          : std::vector<uint64_t>();
    // Marks the selected row in a column only if that column lists the children of a node on the
    // selected path. With selection {1, 4, 2} and path {1, 7}, level 1 shares the prefix {1}, so
    // row 4 is marked although the path runs through row 7.
    const auto markSelected = [&](MCBBrowserListContainer* ioList, size_t inLevel, const std::vector<uint64_t>& inPath) {
        if (inLevel < selectedPath.size() && inPath.size() > inLevel &&
            std::equal(inPath.begin(), inPath.begin() + std::ptrdiff_t(inLevel), selectedPath.begin()))
            ioList->SelectIndex(size_t(selectedPath[inLevel]), !inPreSelect);
    };
    if (SameParent(startPath, targetPath))
        mCurrentColumn = start->mDepth;
    else
    {
        // Each column gets its row count before a row in it is highlighted, as the column may
        // still hold the children of another node.
        MCBTreeNode* parent = mRootNode.get();
        for (size_t g = 0; g < targetPath.size() && parent != nullptr; ++g)
        {
            MCBTreeNode* h = parent->GetChild(targetPath[g]);
            if (h == nullptr)
                break;
            MCBBrowserListContainer* list = GetOrCreateList(g);
            list->SetItemCount(parent->GetChildCount());
            UpdateColumnsForNode(h, false);
            list->ScrollToPreSelected(false, upwards(g));
            markSelected(list, g, h->GetIndexPath());
            list->RepaintItems();
            parent = h;
        }
        SetNumberOfColumns(targetPath.size());
        // The test for an empty path keeps the unsigned subtraction from wrapping round.
        mCurrentColumn = targetPath.empty() ? 0 : targetPath.size() - 1;
    }
    SelectItem(target, inPreSelect, true);
    // mCurrentColumn is read afresh here, since SelectItem sets it again through
    // UpdateColumnsForNode.
    if (mCurrentColumn < mLists.size() && mLists[mCurrentColumn] != nullptr)
        mLists[mCurrentColumn]->ScrollToPreSelected(false, upwards(std::min(mCurrentColumn, targetPath.size() - 1)));
    if (target->IsLeaf() || !target->HasChildren())
        SetNumberOfColumns(mCurrentColumn + 1);
    else
    {
        // Opens the columns below a folder along its first children, without selecting them. If
        // the target is at depth 0, its first child a folder and that one's first child a leaf,
        // three columns stay open. OnItemClicked follows the same first children for clicks in
        // these columns.
        MCBTreeNode* child = target->GetChild(0);
        MCBTreeNode* last = target;
        while (child != nullptr)
        {
            MCBBrowserListContainer* list = GetOrCreateList(child->mDepth);
            list->SetItemCount(child->GetParent()->GetChildCount());
            markSelected(list, size_t(child->mDepth), child->GetIndexPath());
            last = child;
            if (child->IsLeaf() || !child->HasChildren())
                break;
            child = child->GetChild(0);
        }
        SetNumberOfColumns(last->mDepth + 1);
    }
    return true;
}

bool IMCBBrowser::Previous()
{
    // Only pre-selects while the browser is on screen and a click does not select by itself.
    // Otherwise, as when the browser is hidden, the step starts from the selected node and chooses
    // for real.
    return Navigate(-1, mUsePreSelection && isShowing() && !mSelectOnClick, false, true);
}

bool IMCBBrowser::Next()
{
    return Navigate(+1, mUsePreSelection && isShowing() && !mSelectOnClick, false, true);
}

bool IMCBBrowser::NavigateToPrevious()
{
    // Takes the same step as the up arrow in keyPressed. Unlike Previous, it does not look at
    // whether the browser is showing, and it does not ask for a leaf.
    return Navigate(-1, mUsePreSelection, false, false);
}

bool IMCBBrowser::NavigateToNext()
{
    return Navigate(+1, mUsePreSelection, false, false);
}

// Moves to the parent of the node and hands the keyboard focus to the parent's column. Returns
// false in the first column, where the parent is the root.
bool IMCBBrowser::NavigateToParentColumn(bool inPreSelect)
{
    MCBTreeNode* node = inPreSelect ? mPreSelectedNode : mSelectedNode;
    if (node == nullptr || node->GetParent() == nullptr || node->GetParent() == mRootNode.get() || mCurrentColumn == 0 ||
        mCurrentColumn >= mLists.size() || mLists[mCurrentColumn] == nullptr || mLists[mCurrentColumn - 1] == nullptr ||
        !node->mIndex)
        return false;
    MCBBrowserListContainer* list = mLists[mCurrentColumn];
    // The row being left loses its highlight here. It may have no component, hence the test.
    if (IMCBBrowserItem* item = list->GetItem(size_t(*node->mIndex)))
        item->SetItemState(*list->mItemTemplate, kItemNormal);
    list->setWantsKeyboardFocus(false);
    SelectItem(node->GetParent(), inPreSelect, false);
    // SelectItem has moved mCurrentColumn, so this is the parent's column and no longer the one
    // held in list.
    if (mCurrentColumn < mLists.size() && mLists[mCurrentColumn] != nullptr && !mLists[mCurrentColumn]->hasKeyboardFocus(false))
    {
        mLists[mCurrentColumn]->setWantsKeyboardFocus(true);
        mLists[mCurrentColumn]->grabKeyboardFocus();
    }
    return true;
}

// Moves to the first child of a folder, and the focus to its column. Returns false on a leaf, or
// when no column is open to the right, as after SelectItem on an empty folder.
bool IMCBBrowser::NavigateToChildColumn(bool inPreSelect)
{
    MCBTreeNode* node = inPreSelect ? mPreSelectedNode : mSelectedNode;
    if (node == nullptr || node->IsLeaf() || mCurrentColumn + 1 >= mLists.size() || mLists[mCurrentColumn] == nullptr ||
        mLists[mCurrentColumn + 1] == nullptr || node->mDepth + 1 >= mLists.size())
        return false;
    mLists[mCurrentColumn]->setWantsKeyboardFocus(false);
    SelectItem(node->GetChild(0), inPreSelect, false);
    if (mCurrentColumn < mLists.size() && mLists[mCurrentColumn] != nullptr)
    {
        MCBBrowserListContainer* list = mLists[mCurrentColumn];
        list->setWantsKeyboardFocus(true);
        if (!list->hasKeyboardFocus(false))
            list->grabKeyboardFocus();
        list->ScrollToPreSelected(true, false);
    }
    return true;
}

// Turns the highlighted leaf into the selected one, which emits the signals and writes the
// parameters. A folder is left alone. With pre-selection off the selected leaf goes through
// SelectItem again, so its signals are sent again too.
void IMCBBrowser::ChooseLeafForReal()
{
    if (mUsePreSelection)
    {
        if (mPreSelectedNode != nullptr && mPreSelectedNode->IsLeaf())
        {
            mSelectedNode = mPreSelectedNode;
            SelectItem(mPreSelectedNode, false, false);
        }
    }
    else if (mSelectedNode != nullptr && mSelectedNode->IsLeaf())
        SelectItem(mSelectedNode, false, false);
}

// On a folder this steps into its first child instead of choosing. Unlike the return key, it does
// not close the browser.
void IMCBBrowser::Validate()
{
    if (mPreSelectedNode == nullptr || !mPreSelectedNode->IsLeaf())
    {
        NavigateToChildColumn(true);
        return;
    }
    ChooseLeafForReal();
}

void IMCBBrowser::Back()
{
    MCBTreeNode* node = GetCurrentNode();
    if (node != nullptr && node->GetParent() != nullptr)
        NavigateToParentColumn(mUsePreSelection);
}

void IMCBBrowser::ToggleVisibleBrowser()
{
    if (isVisible())
        Close();
    else
        Open();
}

// The result says whether the key was used up; on false JUCE offers it to the parent component. An
// arrow key that finds nowhere to go is passed on in this way.
bool IMCBBrowser::keyPressed(const juce::KeyPress& inKey)
{
    if (!mKeyboardEnabled)
        return false;
    const int code = inKey.getKeyCode();
    if (code == juce::KeyPress::returnKey)
    {
        // Nothing is chosen when a folder is highlighted, but the browser still closes if
        // mCloseOnReturn is set.
        ChooseLeafForReal();
        if (mCloseOnReturn)
            Close();
        return true;
    }
    if (code == juce::KeyPress::escapeKey)
    {
        if (!mCloseOnEscape)
            return false;
        Close();
        return true;
    }
    if (code == juce::KeyPress::upKey)
        return Navigate(-1, mUsePreSelection, false, false);
    if (code == juce::KeyPress::downKey)
        return Navigate(+1, mUsePreSelection, false, false);
    if (code == juce::KeyPress::leftKey)
        return NavigateToParentColumn(mUsePreSelection);
    if (code == juce::KeyPress::rightKey)
        return NavigateToChildColumn(mUsePreSelection);
    return false;
}

// Finds the clicked node from its column and row, then selects or pre-selects it. Returns whether
// the current node has changed, judged by index path.
bool IMCBBrowser::OnItemClicked(size_t inColumn, size_t inRow)
{
    MCBTreeNode* current = GetCurrentNode();
    if (current == nullptr)
        return false;
    const std::vector<uint64_t> before = current->GetIndexPath();
    bool chosen = false;
    if (inColumn < mLists.size())
    {
        // The click names no parent, so it is found along the current path, with the first child
        // where that path ends. With current node {1}, a click in column 2 on row 3 goes through
        // child 1 and its child 0 to child 3.
        MCBTreeNode* node = mRootNode.get();
        for (size_t level = 0; level < inColumn && node != nullptr; ++level)
            node = node->GetChild(level < before.size() ? before[level] : 0);
        // A row of size_t(-1) stands for no row at all.
        MCBTreeNode* clicked = node != nullptr && !node->IsLeaf() && inRow != size_t(-1) ? node->GetChild(inRow) : nullptr;
        if (clicked != nullptr)
        {
            // With pre-selection on, a folder is only highlighted. A leaf is chosen at once if a
            // click either closes or selects, and is highlighted if neither applies.
            const bool preSelect = mUsePreSelection && !((mCloseOnClick || mSelectOnClick) && clicked->IsLeaf());
            SelectItem(clicked, preSelect, false);
            chosen = !preSelect && clicked->IsLeaf();
        }
    }
    // A leaf the click chose already is not chosen (and announced) a second time.
    if (mSelectOnClick && !chosen)
        ChooseLeafForReal();
    if (mCloseOnClick && GetCurrentNode() != nullptr && GetCurrentNode()->IsLeaf())
        Close();
    MCBTreeNode* after = GetCurrentNode();
    return after == nullptr || after->GetIndexPath() != before;
}

void IMCBBrowser::OnItemDoubleClicked()
{
    ChooseLeafForReal();
    // With pre-selection on, a double click on a folder leaves the browser open; with it off, the
    // kind of node does not matter.
    if (mCloseOnDoubleClick && (!mUsePreSelection || (mPreSelectedNode != nullptr && mPreSelectedNode->IsLeaf())))
        Close();
}

void IMCBBrowser::Open()
{
    setVisible(true);
    // Opened while it rebuilds (a dispatcher activating it on news from the rebuild): the rebuild
    // under way stands, a nested one would destroy the nodes it still holds.
    if (mRebuilding)
        return;
    RefreshData();
    // Passing true counts the children as well, so a column that already has the focus keeps it.
    if (!hasKeyboardFocus(true))
    {
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
}

// With a listener the browser does not hide itself: it only asks, and the listener decides.
// Without one it hides at once.
void IMCBBrowser::Close()
{
    setWantsKeyboardFocus(false);
    if (mListener != nullptr)
        mListener->OnBrowserCloseRequested(this);
    else
        setVisible(false);
}

void IMCBBrowser::onSmartComponentClicked(SmartComponent* /*inComponent*/, const juce::MouseEvent& /*inEvent*/)
{
    setWantsKeyboardFocus(true);
    // JUCE gives the focus only to a component that is on screen. The listener is told of the
    // click either way.
    if (isShowing())
        grabKeyboardFocus();
    if (mListener != nullptr)
        mListener->OnBrowserClicked(this);
}

void IMCBBrowser::mouseEnter(const juce::MouseEvent& /*inEvent*/)
{
    if (!hasKeyboardFocus(true) && isShowing())
    {
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
}

void IMCBBrowser::ParameterValueChanged(int32_t inParamId)
{
    // An unbound role has the id -1, which must not match here. Changes that come before the first
    // tree exists, or from the browser's own writes, do not cause a rebuild.
    if (inParamId == -1 || inParamId != RoleId(kLegacyActivated) || mRootNode == nullptr || mWritingParams)
        return;
    DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    // Any value above 0 turns the mode on; 0, or no controller, turns it off. The tree is then
    // built again under the new mode.
    mIsLegacyActivated = controller != nullptr && controller->GetValue() > 0.0f;
    RefreshData();
}

bool IMCBBrowser::HasItem(const std::string& inPath)
{
    return mRootNode != nullptr && mRootNode->FindIf([&inPath](MCBTreeNode* inNode) { return inNode->GetPath(false) == inPath; });
}

// Chooses a random leaf from a pool of nodes. The restriction file can narrow the pool according
// to the first-column ancestor of the selected item; without a usable entry the pool is the whole
// tree.
void IMCBBrowser::SelectRandomObject()
{
    if (GetCurrentNode() == nullptr || mRootNode == nullptr)
        return;
    std::vector<MCBTreeNode*> pool;
    MCBTreeNode* category = nullptr;
    if (mSelectedNode != nullptr)
    {
        const std::vector<uint64_t> path = mSelectedNode->GetIndexPath();
        category = path.empty() ? nullptr : mRootNode->GetChild(path.front());
    }
    if (!mRandomRestrictionFile.empty() && category != nullptr)
    {
        const std::string file = ResourcesFolder() + "/" + mRandomRestrictionFile;
        std::ifstream in(file);
        if (!in)
            CLOG("gui", CLog::kWarning, "Unable to open file: ", file);
        std::string line;
        // A line counts if one of its fields is the category's name, and then each node the root
        // finds for its fields joins the pool. For category A, a line with the fields A and B
        // allows leaves from both. Names that are not found are skipped.
        while (std::getline(in, line))
        {
            const std::vector<std::string> fields = MCBConfig::SplitFields(line);
            if (std::find(fields.begin(), fields.end(), category->GetName()) == fields.end())
                continue;
            for (const std::string& field : fields)
                if (MCBTreeNode* node = mRootNode->FindChild(field))
                    pool.push_back(node);
        }
    }
    // Also the way out when the file could not be opened or has no line for the category.
    if (pool.empty())
        pool.push_back(mRootNode.get());
    MCBTreeNode* leaf = MCBTreeNode::GetRandomLeaf(pool);
    if (leaf == nullptr)
        return;
    // Makes the leaf current in either mode, pre-selected or selected, which is where
    // ChooseLeafForReal looks for it.
    UpdateColumnsForNode(leaf, false);
    ChooseLeafForReal();
}

void IMCBBrowser::DeleteItemWithConfirmation(MCBTreeNode* inNode)
{
    if (inNode == nullptr || mConfirmationPopup == nullptr)
        return;
    mConfirmationPopup->SetType(1);
    mConfirmationPopup->SetMessage("Are you sure you want to remove this file ?");
    // The node is looked up again when the button is pressed. If it is gone the lookup gives null,
    // which DeleteItemAndUpdate refuses.
    mConfirmationPopup->SetButton(0, "Ok", [this, at = inNode->GetIndexPath(), path = inNode->GetPath(false)] {
        DeleteItemAndUpdate(FindNodeAgain(at, path));
        return true;
    }, true, true);
    mConfirmationPopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mConfirmationPopup->Open();
}

// Deletes the content first, then moves the selection off the node, and only then takes the node
// out of the tree. Returns false for null or when DeleteItem fails, in which case the node stays
// in the tree.
bool IMCBBrowser::DeleteItemAndUpdate(MCBTreeNode* inNode)
{
    if (inNode == nullptr)
        return false;
    if (inNode->IsAncestorOf(mSelectedNode))
        mSelectedNode = nullptr;
    if (!DeleteItem(inNode))
        return false;
    // This must run while the node is still in the tree, because Navigate starts from it. In a
    // column of several rows it steps forward with rotation, so the last row has somewhere to go;
    // a lone row steps back instead.
    if (inNode == mSelectedNode)
    {
        MCBBrowserListContainer* list = inNode->mDepth < mLists.size() ? mLists[inNode->mDepth] : nullptr;
        if (list != nullptr)
        {
            if (list->GetItemCount() < 2)
                Navigate(-1, false, false, false);
            else
                Navigate(+1, false, true, false);
        }
        // If navigation found no other node, the selection would point at the one about to be
        // removed.
        if (mSelectedNode == inNode || list == nullptr)
            mSelectedNode = nullptr;
    }
    // Has to come before the removal, so that no pointer to the node or to one of its descendants
    // is left behind.
    if (mPreSelectedNode == inNode || inNode->IsAncestorOf(mPreSelectedNode))
        mPreSelectedNode = nullptr;
    RemoveNodeFromTree(inNode);
    mPreSelectedNode = mSelectedNode;
    UpdateListsFromSelection();
    return true;
}

MCBTreeNode* IMCBBrowser::FindNodeAgain(const std::vector<uint64_t>& inIndexPath, const std::string& inPath) const
{
    MCBTreeNode* node = inIndexPath.empty() ? nullptr : mRootNode.get();
    for (uint64_t index : inIndexPath)
        if (node != nullptr)
            node = node->GetChild(index);
    // The index path alone is not enough: after a rebuild another item may sit at {0, 3}.
    // Comparing the path text as well rejects it. An empty index path gives null, so the root is
    // not returned.
    return node != nullptr && node->GetPath(false) == inPath ? node : nullptr;
}

void IMCBBrowser::RemoveNodeFromTree(MCBTreeNode* inNode)
{
    if (mRootNode == nullptr || inNode == nullptr)
        return;
    MCBTreeNode* node = mRootNode.get();
    for (uint64_t index : inNode->GetIndexPath())
        if (node != nullptr)
            node = node->GetChild(index);
    // The root has no parent and is therefore not removed.
    if (node == nullptr || !node->mIndex || node->GetParent() == nullptr)
        return;
    node->ClearChildren();
    node->GetParent()->RemoveChild(*node->mIndex);
}

} // namespace Corvane::JuceCorvaneLib
