#pragma once
// MCBTreeNode: a node of the data tree a multi-column browser shows. The root stands for the whole
// content and is never shown; its children fill the first column, theirs the second, and so on.
// A node owns its children; each attached child knows its parent, its index among its siblings
// and its depth (the column it shows in; a browser's root has depth all ones so that its children
// sit in column 0). Browsing order (GetNextNode, GetPreviousNode) runs through the nodes of one
// depth across folder boundaries, skipping folders without children.
// Threads: the message thread.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class MCBTreeNode
{
public:
    static constexpr uint64_t kRootDepth = ~uint64_t(0);

    MCBTreeNode(std::string inName, bool inIsLeaf);
    MCBTreeNode(std::string inName, std::string inPathPart, bool inIsLeaf);
    virtual ~MCBTreeNode();
    MCBTreeNode(const MCBTreeNode&) = delete;
    MCBTreeNode& operator=(const MCBTreeNode&) = delete;

    virtual std::string_view GetName() const { return mName; }
    virtual std::string_view GetDisplayName() const { return mName; }
    // The parent's path followed by this node's path part (no separator between them).
    virtual std::string GetPath(bool inFolderOnly) const;

    // Attaches the child at the end (re-depthing its subtree below this node); the entry made.
    // A leaf is reported through the "gui" assertion and, unless that raises, still takes it.
    MCBTreeNode* AddChild(std::unique_ptr<MCBTreeNode> inChild);
    // Destroys the child of that index and renumbers those after it; nothing out of range.
    void RemoveChild(uint64_t inIndex);
    void ClearChildren();
    bool IsLeaf() const { return mIsLeaf; }
    // The node, then every descendant, pre-order.
    void VisitAll(const std::function<void(MCBTreeNode&)>& inVisitor);
    void CollectLeaves(std::vector<MCBTreeNode*>& ioLeaves);
    // The first leaf in depth-first order (the node itself when it is one); null when none.
    MCBTreeNode* FindFirstLeaf();
    // A leaf under the pool's nodes drawn with rand(); null when they hold none.
    static MCBTreeNode* GetRandomLeaf(const std::vector<MCBTreeNode*>& inPool);
    // Slash-separated child names from this node (empty names dropped); null when one is missing.
    MCBTreeNode* FindNodeByPath(std::string_view inPath);
    // Whether the predicate holds for a descendant (pre-order, this node not tested).
    bool FindIf(const std::function<bool(MCBTreeNode*)>& inPredicate);
    // The index of every ancestor below the root and of the node, top first.
    std::vector<uint64_t> GetIndexPath() const;
    MCBTreeNode* GetPreviousNode(bool inRotate);
    MCBTreeNode* GetNextNode(bool inRotate);
    // inCount steps forward (direction 1) or backward, then optionally down to a leaf.
    static MCBTreeNode* Navigate(MCBTreeNode* inStart, int inCount, int inDirection, bool inRotate,
                                 bool inDescendToLeaf);
    // Drops emptied entries and folders without children among the direct children; renumbers.
    void RemoveEmptyChildren();

    // The child whose index is that one; null when none.
    MCBTreeNode* GetChild(uint64_t inIndex) const;
    // The child of that name in the name table; null when none.
    MCBTreeNode* FindChild(std::string_view inName) const;
    size_t GetChildCount() const;
    bool HasChildren() const { return GetChildCount() > 0; }
    MCBTreeNode* GetParent() const { return mParent; }
    // The ancestor whose parent is the root (the node itself in the first column).
    MCBTreeNode* GetTopLevelAncestor();
    bool IsAncestorOf(const MCBTreeNode* inNode) const;
    void SetName(std::string inName) { mName = std::move(inName); }

    // Takes the child of that name out of the child list (its place stays empty until
    // RemoveEmptyChildren); the name table entry is the caller's to erase.
    std::unique_ptr<MCBTreeNode> TakeChildByName(std::string_view inName);
    void EraseName(std::string_view inName);

    std::list<std::unique_ptr<MCBTreeNode>> mChildren;
    std::unordered_map<std::string, MCBTreeNode*> mChildrenByName;
    std::optional<uint64_t> mIndex;
    bool mHasAbsolutePath = false;
    std::string mName;
    std::string mPathPart;
    MCBTreeNode* mParent = nullptr;
    uint64_t mDepth = 0;
    bool mIsLeaf;
    bool mIsFactory = true;
    bool mIsDummy = false;

private:
    bool IsStoppingPoint() const { return mIsLeaf || HasChildren(); }
    MCBTreeNode* Neighbour(bool inForward, bool inRotate);
    MCBTreeNode* SiblingStep(bool inForward, bool inRotate);
    // Down through first (forward) or last children until a leaf, a node without children or the
    // depth; null when an expected child is missing.
    MCBTreeNode* Descend(bool inForward, uint64_t inDepth, bool inRootNeverStops);
};

} // namespace Corvane::JuceCorvaneLib
