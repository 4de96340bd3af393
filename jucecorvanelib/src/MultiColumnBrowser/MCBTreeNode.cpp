// The browser's data tree: attaching and removing children, look-ups and the browsing order.
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

#include "basictools/Log.h"

#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

// The name is copied into mName first and only then moved into mPathPart. That order comes from
// mName being declared before mPathPart in the class; with the declarations swapped, mName would
// copy an already moved-from string.
MCBTreeNode::MCBTreeNode(std::string inName, bool inIsLeaf) : mName(inName), mPathPart(std::move(inName)), mIsLeaf(inIsLeaf)
{
}

MCBTreeNode::MCBTreeNode(std::string inName, std::string inPathPart, bool inIsLeaf)
    : mName(std::move(inName)), mPathPart(std::move(inPathPart)), mIsLeaf(inIsLeaf)
{
}

MCBTreeNode::~MCBTreeNode() = default;

std::string MCBTreeNode::GetPath(bool /*inFolderOnly*/) const
{
    // The recursion ends at the root, whose own path part comes first. Any slash has to be in the
    // parts themselves: "R/", "Bass/" and "Sub" give "R/Bass/Sub".
    return mParent != nullptr ? mParent->GetPath(false) + mPathPart : mPathPart;
}

MCBTreeNode* MCBTreeNode::AddChild(std::unique_ptr<MCBTreeNode> inChild)
{
    CLOG_ASSERT(!IsLeaf(), "gui", "MCBTreeNode::AddChild: node cannot be a leaf (dangles the unique_ptr)");
    MCBTreeNode* child = inChild.get();
    child->mParent = this;
    // Set before the push, so the list size is the place the child is about to take: the first
    // child gets 0.
    child->mIndex = uint64_t(mChildren.size());
    const uint64_t depth = mDepth + 1;
    if (child->mDepth != depth)
    {
        // The whole subtree moves by one amount, which keeps its inner levels intact. Under a root
        // of depth all ones, depth wraps to 0; a child at 2 then gets a shift of 2^64 - 2, landing
        // at 0, and its own children go from 3 to 1.
        const uint64_t shift = depth - child->mDepth;   // modulo 2^64: also a shift downwards
        child->VisitAll([shift](MCBTreeNode& node) { node.mDepth += shift; });
    }
    // With duplicate names the latest child takes over the table entry, while the earlier one
    // stays in the list and remains reachable by index.
    mChildrenByName[std::string(child->GetName())] = child;
    mChildren.push_back(std::move(inChild));
    return child;
}

void MCBTreeNode::RemoveChild(uint64_t inIndex)
{
    if (inIndex >= mChildren.size())
        return;
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it)
    {
        if (*it == nullptr || (*it)->mIndex != inIndex)
            continue;
        // Done before the erase, because GetName returns a view that can point into the child
        // about to be destroyed.
        EraseName((*it)->GetName());
        mChildren.erase(it);
        // Closes the gap in the numbering: after removing 1 from 0, 1, 2, 3 the remaining children
        // are 0, 1, 2.
        for (auto& child : mChildren)
            if (child != nullptr && child->mIndex && *child->mIndex >= inIndex)
                --*child->mIndex;
        return;
    }
}

void MCBTreeNode::ClearChildren()
{
    mChildren.clear();
    // The table holds raw pointers to the children just destroyed, so it has to be emptied
    // together with the list.
    mChildrenByName.clear();
}

void MCBTreeNode::EraseName(std::string_view inName)
{
    mChildrenByName.erase(std::string(inName));
}

void MCBTreeNode::VisitAll(const std::function<void(MCBTreeNode&)>& inVisitor)
{
    // The node is visited before its children, and the list is being iterated meanwhile, so a
    // visitor must not remove the node it is given.
    inVisitor(*this);
    for (auto& child : mChildren)
        if (child != nullptr)
            child->VisitAll(inVisitor);
}

void MCBTreeNode::CollectLeaves(std::vector<MCBTreeNode*>& ioLeaves)
{
    if (mIsLeaf)
    {
        ioLeaves.push_back(this);
        return;
    }
    for (auto& child : mChildren)
        if (child != nullptr)
            child->CollectLeaves(ioLeaves);
}

MCBTreeNode* MCBTreeNode::FindFirstLeaf()
{
    if (mIsLeaf)
        return this;
    for (auto& child : mChildren)
        if (child != nullptr)
            if (MCBTreeNode* leaf = child->FindFirstLeaf())
                return leaf;
    return nullptr;
}

MCBTreeNode* MCBTreeNode::GetRandomLeaf(const std::vector<MCBTreeNode*>& inPool)
{
    std::vector<MCBTreeNode*> leaves;
    for (MCBTreeNode* node : inPool)
        if (node != nullptr)
            node->CollectLeaves(leaves);
    if (leaves.empty())
        return nullptr;
    // The empty case has returned above, so the modulo never divides by zero. A leaf reached
    // through two pool entries, such as a folder and its parent, is in the list twice and is twice
    // as likely to be drawn.
    return leaves[size_t(std::rand()) % leaves.size()];
}

MCBTreeNode* MCBTreeNode::FindNodeByPath(std::string_view inPath)
{
    MCBTreeNode* node = this;
    size_t start = 0;
    while (start <= inPath.size() && node != nullptr)
    {
        // A missing slash gives npos, which min turns into the end of the text. For "Bass//Sub"
        // the pieces are 0-4, an empty one at 5 that is skipped, and 6-9; start then becomes 10
        // and the loop ends. An empty path yields this node.
        const size_t end = std::min(inPath.find('/', start), inPath.size());
        if (end > start)
            node = node->FindChild(inPath.substr(start, end - start));
        start = end + 1;
    }
    return node;
}

bool MCBTreeNode::FindIf(const std::function<bool(MCBTreeNode*)>& inPredicate)
{
    for (auto& child : mChildren)
    {
        if (child == nullptr)
            continue;
        if (inPredicate(child.get()) || child->FindIf(inPredicate))
            return true;
    }
    return false;
}

std::vector<uint64_t> MCBTreeNode::GetIndexPath() const
{
    // The root contributes nothing, so the second child of the third first-column folder gives 2,
    // 1.
    if (mParent == nullptr || !mIndex)
        return {};
    std::vector<uint64_t> path = mParent->GetIndexPath();
    path.push_back(*mIndex);
    return path;
}

MCBTreeNode* MCBTreeNode::GetChild(uint64_t inIndex) const
{
    for (const auto& child : mChildren)
        if (child != nullptr && child->mIndex == inIndex)
            return child.get();
    return nullptr;
}

MCBTreeNode* MCBTreeNode::FindChild(std::string_view inName) const
{
    const auto found = mChildrenByName.find(std::string(inName));
    return found != mChildrenByName.end() ? found->second : nullptr;
}

size_t MCBTreeNode::GetChildCount() const
{
    size_t count = 0;
    for (const auto& child : mChildren)
        count += child != nullptr ? 1 : 0;
    return count;
}

MCBTreeNode* MCBTreeNode::GetTopLevelAncestor()
{
    MCBTreeNode* node = this;
    while (node->mParent != nullptr && node->mParent->mParent != nullptr)
        node = node->mParent;
    return node->mParent != nullptr ? node : nullptr;
}

bool MCBTreeNode::IsAncestorOf(const MCBTreeNode* inNode) const
{
    for (const MCBTreeNode* node = inNode != nullptr ? inNode->mParent : nullptr; node != nullptr; node = node->mParent)
        if (node == this)
            return true;
    return false;
}

std::unique_ptr<MCBTreeNode> MCBTreeNode::TakeChildByName(std::string_view inName)
{
    for (auto& child : mChildren)
        if (child != nullptr && child->GetName() == inName)
            return std::move(child);
    return nullptr;
}

void MCBTreeNode::RemoveEmptyChildren()
{
    uint64_t index = 0;
    for (auto it = mChildren.begin(); it != mChildren.end();)
    {
        MCBTreeNode* child = it->get();
        // Only direct children are examined: a folder holding nothing but empty folders counts as
        // filled, so nested levels have to be cleaned from the bottom up.
        if (child != nullptr && (child->mIsLeaf || child->HasChildren()))
        {
            child->mIndex = index++;
            ++it;
            continue;
        }
        if (child != nullptr)
        {
            // The entry is erased only if it points at this child, since a sibling of the same
            // name may own it.
            const auto named = mChildrenByName.find(std::string(child->GetName()));
            if (named != mChildrenByName.end() && named->second == child)
                mChildrenByName.erase(named);
        }
        it = mChildren.erase(it);
    }
}

// ---- browsing order -------------------------------------------------------------------------------

MCBTreeNode* MCBTreeNode::SiblingStep(bool inForward, bool inRotate)
{
    if (mParent == nullptr || !mIndex || mParent->mIsLeaf)
        return nullptr;
    // This counts live children but is compared with stored indices, so stepping relies on the
    // indices running from 0 without gaps. After TakeChildByName that holds again once
    // RemoveEmptyChildren has run.
    const uint64_t count = mParent->GetChildCount();
    if (inForward)
    {
        if (*mIndex + 1 < count)
            return mParent->GetChild(*mIndex + 1);
        return inRotate ? mParent->GetChild(0) : nullptr;
    }
    if (*mIndex > 0)
        return mParent->GetChild(*mIndex - 1);
    return inRotate && count > 0 ? mParent->GetChild(count - 1) : nullptr;
}

MCBTreeNode* MCBTreeNode::Descend(bool inForward, uint64_t inDepth, bool inRootNeverStops)
{
    MCBTreeNode* node = this;
    while (node != nullptr)
    {
        // With inRootNeverStops the walk passes through the root whatever its depth, so the hidden
        // root is never returned as a browsing target.
        const bool mayStop = !(inRootNeverStops && node->mParent == nullptr);
        if (mayStop && (node->mIsLeaf || !node->HasChildren() || node->mDepth == inDepth))
            return node;
        const size_t count = node->GetChildCount();
        if (count == 0)
            return nullptr;
        node = node->GetChild(inForward ? 0 : count - 1);
    }
    return nullptr;
}

MCBTreeNode* MCBTreeNode::Neighbour(bool inForward, bool inRotate)
{
    // inRotate wraps inside the current folder. Without it the search leaves the folder at its
    // end, enters the next branch, and wraps only at the end of the whole tree.
    if (mParent == nullptr)
        return nullptr;
    // Among the siblings: folders without children are passed over (at most once round).
    MCBTreeNode* target = SiblingStep(inForward, inRotate);
    // The sibling count bounds the search; with inRotate and only childless folders it would
    // otherwise circle forever.
    for (size_t tries = mParent->GetChildCount(); target != nullptr && tries > 0; --tries)
    {
        if (target->IsStoppingPoint())
            return target;
        target = target->SiblingStep(inForward, inRotate);
    }
    // Climbing: the next branch at an upper level, entered down to this depth.
    for (MCBTreeNode* ancestor = mParent; ancestor != nullptr; ancestor = ancestor->mParent)
    {
        // Recursion finds the ancestor's own neighbour, including its wrap-around; for the root it
        // returns null at once. From the last item of folder A this gives folder B, and Descend
        // below then enters B at its first item, or at its last when going backward.
        MCBTreeNode* next = ancestor->Neighbour(inForward, inRotate);
        for (size_t tries = ancestor->mParent != nullptr ? ancestor->mParent->GetChildCount() : 0;
             next != nullptr && !next->IsStoppingPoint() && tries > 0; --tries)
            next = next->Neighbour(inForward, inRotate);
        if (next == nullptr || !next->IsStoppingPoint())
            continue;
        if (next->mIsLeaf)
            return next;
        return next->Descend(inForward, mDepth, false);
    }
    // Past the end of the whole tree: from the beginning (or the end) again.
    return mParent->Descend(inForward, mDepth, true);
}

MCBTreeNode* MCBTreeNode::GetNextNode(bool inRotate)
{
    return Neighbour(true, inRotate);
}

MCBTreeNode* MCBTreeNode::GetPreviousNode(bool inRotate)
{
    return Neighbour(false, inRotate);
}

MCBTreeNode* MCBTreeNode::Navigate(MCBTreeNode* inStart, int inCount, int inDirection, bool inRotate,
                                   bool inDescendToLeaf)
{
    const bool forward = inDirection == 1;
    MCBTreeNode* node = inStart;
    for (int i = 0; node != nullptr && i < inCount; ++i)
    {
        MCBTreeNode* next = forward ? node->GetNextNode(inRotate) : node->GetPreviousNode(inRotate);
        // Running out of neighbours keeps the last node reached, so fewer than inCount steps may
        // be taken.
        if (next == nullptr)
            break;
        node = next;
    }
    if (node != nullptr && inDescendToLeaf && !node->mIsLeaf)
    {
        // Going backward enters through last children, so the result is the leaf nearest to where
        // the step came from. A childless folder ends the descent and is returned itself, and a
        // browser's root is not entered.
        while (node != nullptr && !node->mIsLeaf && node->HasChildren() && node->mDepth != kRootDepth)
        {
            const size_t count = node->GetChildCount();
            node = node->GetChild(forward ? 0 : count - 1);
        }
    }
    return node;
}

} // namespace Corvane::JuceCorvaneLib
