// The configuration files of the browsers and the tree rearrangements they describe.
#include "jucecorvanelib/src/MultiColumnBrowser/MCBConfigFiles.h"

#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace Corvane::JuceCorvaneLib
{

namespace MCBConfig
{

namespace
{
// Turns lines of text into groups of entries and applies them to a node tree that is already
// built. The two readers collect entries per key; ReorderNodes and RegroupAndRename then walk the
// groups and hand each move to MoveChild, which makes the destination folders and carries the
// node's path along. Nodes are addressed by name and path, so names are copied before a move
// changes the child lists. ApplyDataTreeFiles drives the steps in a fixed order, and each one sees
// the tree as the step before left it.
constexpr std::string_view kLegacy = "##LEGACY";

void LogIllFormed(const std::string& inPath, const std::string& inLine)
{
    CLOG("gui", CLog::kWarning, "File " + inPath + " has an ill-formed line: " + inLine);
}

// Lines of one key need not be adjacent: a later line finds the group made by an earlier one, and
// new keys are appended, so groups stay in order of first appearance. The reference holds only
// until the next group is added, since the vector may then move its elements.
Group& GroupOf(Groups& ioGroups, const std::string& inKey)
{
    for (Group& group : ioGroups)
        if (group.mKey == inKey)
            return group;
    ioGroups.push_back({inKey, {}});
    return ioGroups.back();
}

std::string JoinPathPart(const std::string& inBase, const std::string& inOwn)
{
    // Besides avoiding a trailing slash, this makes front() below valid, which it would not be on
    // an empty string.
    if (inOwn.empty())
        return inBase;
    // A slash on either side is enough, so "/res/" and "Kick.wav" give "/res/Kick.wav". Two
    // slashes that meet are both kept.
    if (inBase.empty() || inBase.back() == '/' || inOwn.front() == '/')
        return inBase + inOwn;
    return inBase + "/" + inOwn;
}

// Ignoring ASCII case: the group names of one folder.
struct LessNoCase
{
    bool operator()(const std::string& inA, const std::string& inB) const
    {
        // Names that differ only in case compare as equal, so a map with this order files "Bass"
        // and "bass" under one key, spelled as the first one inserted.
        return ToLowerAscii(inA) < ToLowerAscii(inB);
    }
};
} // namespace

std::vector<std::string> SplitFields(std::string_view inLine)
{
    std::vector<std::string> fields;
    SplitString(inLine, fields, ";");
    return fields;
}

bool ForEachLineInFile(const std::string& inPath, const std::function<void(const std::string&)>& inLine)
{
    std::ifstream in(inPath);
    if (!in)
    {
        CLOG("gui", CLog::kWarning, "Unable to open file: " + inPath);
        return false;
    }
    std::string line;
    // Blank lines are passed on as well; it is up to the callback to reject them.
    while (std::getline(in, line))
        inLine(line);
    return true;
}

Groups ReadReorderLeavesFile(const std::string& inPath, bool inLegacyActivated)
{
    Groups groups;
    ForEachLineInFile(inPath, [&](const std::string& inLine) {
        const std::vector<std::string> fields = SplitFields(inLine);
        // Fields after the third are ignored here, while the regroup reader wants exactly three.
        // As empty fields are dropped, "Kick;;Perc" counts as two fields and is ill-formed.
        if (fields.size() < 3)
        {
            LogIllFormed(inPath, inLine);
            return;
        }
        // Tested before GroupOf, so a key that has only skipped entries makes no group at all.
        if (fields[2] == kLegacy && inLegacyActivated)
            return;
        // The key is the middle field: "Kick;Drums;Perc/Acoustic" adds the pair (Kick,
        // Perc/Acoustic) to the group "Drums".
        GroupOf(groups, fields[1]).mEntries.emplace_back(fields[0], fields[2]);
    });
    return groups;
}

Groups ReadRegroupAndRenameFile(const std::string& inPath)
{
    Groups groups;
    ForEachLineInFile(inPath, [&](const std::string& inLine) {
        const std::vector<std::string> fields = SplitFields(inLine);
        if (fields.size() != 3)
        {
            LogIllFormed(inPath, inLine);
            return;
        }
        // Here the key comes first: "Drums;Perc;KCK" adds the pair (Perc, KCK), a destination and
        // a name prefix, to the group "Drums".
        GroupOf(groups, fields[0]).mEntries.emplace_back(fields[1], fields[2]);
    });
    return groups;
}

MCBTreeNode* MoveChild(MCBTreeNode& ioBase, MCBTreeNode& ioOldParent, const std::string& inDestination,
                       const std::string& inChildName)
{
    if (inDestination == kLegacy)
    {
        MCBTreeNode* child = ioOldParent.FindChild(inChildName);
        // Removal goes by index, so a child that has none yet stays where it is.
        if (child != nullptr && child->mIndex)
            ioOldParent.RemoveChild(*child->mIndex);
        return nullptr;
    }
    // Walks down from the base one name at a time, reusing folders that exist and adding the
    // others with an empty path text. This happens before the child is looked up, so a call that
    // returns null may still have added folders.
    MCBTreeNode* destination = &ioBase;
    for (const std::string& name : [&] {
             std::vector<std::string> names;
             SplitString(inDestination, names, "/");
             return names;
         }())
    {
        MCBTreeNode* next = destination->FindChild(name);
        if (next == nullptr)
            next = destination->AddChild(std::make_unique<MCBTreeNode>(name, std::string(), false));
        destination = next;
    }
    if (ioOldParent.FindChild(inChildName) == nullptr)
        return nullptr;
    // The node the move takes (the first child of that name). One moved into its own subtree
    // would own itself: it stays where it is, and so does what it holds.
    const auto taken = std::find_if(ioOldParent.mChildren.begin(), ioOldParent.mChildren.end(),
                                    [&](const auto& child) { return child != nullptr && child->GetName() == inChildName; });
    // For example, with the old parent as base, "A" can go neither to "A" nor to "A/B".
    if (taken != ioOldParent.mChildren.end() && (taken->get() == destination || (*taken)->IsAncestorOf(destination)))
        return nullptr;
    ioOldParent.EraseName(inChildName);
    std::unique_ptr<MCBTreeNode> moved = ioOldParent.TakeChildByName(inChildName);
    if (moved == nullptr)
        return nullptr;
    // The node loses its old parent, so that parent's path part is put in front of its own:
    // "/res/Drums" and "Kick.wav" give "/res/Drums/Kick.wav". A parent without a parent of its
    // own, the root, adds nothing.
    const std::string base = inChildName.empty() || ioOldParent.GetParent() == nullptr ? std::string() : ioOldParent.mPathPart;
    moved->mPathPart = JoinPathPart(base, moved->mPathPart);
    // Makes the path independent of the new place: MCBFileBrowserTreeNode::GetPath stops climbing
    // at a node with this flag, so the moved node still names its file on disk.
    moved->mHasAbsolutePath = true;
    return destination->AddChild(std::move(moved));
}

void ReorderNodes(MCBTreeNode& ioRoot, const Groups& inGroups)
{
    if (ioRoot.IsLeaf())
        return;
    for (const Group& group : inGroups)
    {
        // Looked up again after every change: a legacy entry or the removal of empty folders may
        // take the group's node out of the tree.
        const auto findTarget = [&] { return group.mKey == "##ROOT" ? &ioRoot : ioRoot.FindNodeByPath(group.mKey); };
        for (const auto& [source, destination] : group.mEntries)
        {
            MCBTreeNode* target = findTarget();
            // Ends this group only; the next group is still tried.
            if (target == nullptr)
                break;
            if (!source.empty() && source.back() == '*')
            {
                const std::string folderPath = source.size() > 1 ? source.substr(0, source.size() - 2) : source;
                MCBTreeNode* folder = ioRoot.FindNodeByPath(folderPath);
                if (folder == nullptr)
                    continue;
                // Copied first, because MoveChild takes nodes out of the list this loop walks.
                std::vector<std::string> names;
                for (const auto& child : folder->mChildren)
                    if (child != nullptr)
                    {
                        const size_t slash = child->mPathPart.rfind('/');
                        names.push_back(slash == std::string::npos ? child->mPathPart : child->mPathPart.substr(slash + 1));
                    }
                for (const std::string& name : names)
                {
                    target = findTarget();
                    if (target == nullptr)
                        break;
                    MoveChild(*target, *folder, destination, name);
                }
                folder->RemoveEmptyChildren();
            }
            else
                MoveChild(ioRoot, *target, destination, source);
        }
        if (MCBTreeNode* target = findTarget())
            target->RemoveEmptyChildren();
    }
    ioRoot.RemoveEmptyChildren();
}

// The key names the folder to take from. Its children whose names begin with the prefix move to a
// destination below the root and then lose the prefix.
void RegroupAndRename(MCBTreeNode& ioRoot, const Groups& inGroups)
{
    if (ioRoot.IsLeaf())
        return;
    for (const Group& group : inGroups)
    {
        MCBTreeNode* key = ioRoot.FindNodeByPath(group.mKey);
        if (key == nullptr)
            continue;
        for (const auto& [destination, prefix] : group.mEntries)
        {
            // Owned copies, since the moves change the child list and the renaming changes the
            // names.
            std::vector<std::string> names;
            for (const auto& child : key->mChildren)
                if (child != nullptr && child->GetName().substr(0, prefix.size()) == prefix &&
                    child->GetName().size() >= prefix.size())
                    names.emplace_back(child->GetName());
            // One more character goes with the prefix, whichever it is: with "KCK", both "KCK
            // Deep" and "KCK_Deep" become "Deep", and a plain "KCK" ends up with an empty name. A
            // move that returns null renames nothing.
            for (const std::string& name : names)
                if (MCBTreeNode* moved = MoveChild(ioRoot, *key, destination, name))
                    moved->SetName(moved->mName.size() > prefix.size() ? moved->mName.substr(prefix.size() + 1) : std::string());
            key->RemoveEmptyChildren();
        }
    }
}

// Looks at direct children only; the caller visits the nodes. With delimiter " - ", the leaves
// "Bass - One" and "bass - Two" become "One" and "Two" in one folder "Bass".
void MergeSimilarNodes(MCBTreeNode& ioNode, const std::string& inDelimiter)
{
    std::map<std::string, std::vector<std::unique_ptr<MCBTreeNode>>, LessNoCase> groups;
    for (auto& child : ioNode.mChildren)
    {
        if (child == nullptr || !child->IsLeaf())
            continue;
        // The first occurrence decides: with "-", "a-b-c" gives group "a" and name "b-c".
        const size_t at = child->mName.find(inDelimiter);
        if (at == std::string::npos)
            continue;
        const std::string group = child->mName.substr(0, at);
        child->mName = child->mName.substr(at + inDelimiter.size());
        // The leaf will sit one level lower, inside a folder at mDepth + 1.
        child->mDepth = ioNode.mDepth + 2;
        // Leaves a null pointer in the child list, one reason why loops over mChildren test for
        // null.
        groups[group].push_back(std::move(child));
    }
    ioNode.RemoveEmptyChildren();
    for (auto& [name, leaves] : groups)
    {
        MCBTreeNode* existing = ioNode.FindChild(name);
        // A leaf cannot take the group in. The collected leaves are destroyed along with the map
        // on return, and mChildrenByName holds plain pointers to them, so those entries must go
        // first.
        if (existing != nullptr && existing->IsLeaf())
        {
            // The leaves go; so do their entries under the names they had.
            for (auto& leaf : leaves)
                for (auto entry = ioNode.mChildrenByName.begin(); entry != ioNode.mChildrenByName.end();)
                    entry = entry->second == leaf.get() ? ioNode.mChildrenByName.erase(entry) : std::next(entry);
            continue;
        }
        if (existing != nullptr)
        {
            // The new leaves have path parts that start at ioNode, so the folder must add nothing
            // in front of them. Its own part moves down into its present children instead: "Drums"
            // and "Kick.wav" become "Drums/Kick.wav".
            if (!existing->mPathPart.empty())
            {
                for (auto& child : existing->mChildren)
                    if (child != nullptr)
                        child->mPathPart = existing->mPathPart + "/" + child->mPathPart;
                existing->mPathPart.clear();
            }
            for (auto& leaf : leaves)
                existing->AddChild(std::move(leaf));
            continue;
        }
        auto folder = std::make_unique<MCBTreeNode>(name, std::string(), false);
        folder->mDepth = ioNode.mDepth + 1;
        for (auto& leaf : leaves)
            folder->AddChild(std::move(leaf));
        ioNode.AddChild(std::move(folder));
    }
}

// Only gathers names, compared exactly and with case, and leaves the moves to ReorderNodes. With
// an empty list every first-column node counts as unlisted.
void MoveUnlistedContent(MCBTreeNode& ioRoot, const std::vector<std::string>& inListed, const std::string& inCategory)
{
    Group group{"", {}};
    for (const auto& child : ioRoot.mChildren)
        if (child != nullptr && std::find(inListed.begin(), inListed.end(), child->GetName()) == inListed.end())
            group.mEntries.emplace_back(std::string(child->GetName()), inCategory);
    ReorderNodes(ioRoot, {group});
}

} // namespace MCBConfig

// ---- the browser's steps after each tree build ----------------------------------------------------------

void IMCBBrowser::InsertDummyItem()
{
    if (mDummyItem.empty() || mRootNode == nullptr)
        return;
    std::vector<std::string> names;
    SplitString(mDummyItem, names, "/");
    MCBTreeNode* node = mRootNode.get();
    // Existing nodes are reused. In "Init/Empty", a missing "Init" is made as a folder and a
    // missing "Empty", being last, as a leaf.
    for (size_t i = 0; i < names.size() && node != nullptr; ++i)
    {
        MCBTreeNode* next = node->FindChild(names[i]);
        if (next == nullptr)
        {
            auto made = std::make_unique<MCBTreeNode>(names[i], std::string(), i + 1 == names.size());
            made->mDepth = node->mDepth + 1;
            next = node->AddChild(std::move(made));
        }
        node = next;
    }
    // The file browser's GetDefaultItem finds the item by this mark, not by its name.
    if (node != nullptr)
        node->mIsDummy = true;
}

void IMCBBrowser::ApplyDataTreeFiles()
{
    if (mRootNode == nullptr)
        return;
    // Comes first, so the paths in the files below must name the folders that the merge has made.
    if (!mMergeSimilarNodeDelimiter.empty())
        mRootNode->VisitAll([this](MCBTreeNode& ioNode) { MCBConfig::MergeSimilarNodes(ioNode, mMergeSimilarNodeDelimiter); });
    const std::string folder = ResourcesFolder() + "/";
    if (!mReorderFile.empty())
        MCBConfig::ReorderNodes(*mRootNode, MCBConfig::ReadReorderLeavesFile(folder + mReorderFile, mIsLegacyActivated));
    if (!mReorderUnlistedContent.empty())
    {
        std::vector<std::string> listed;
        MCBConfig::ForEachLineInFile(folder + mReorderUnlistedContent,
                                     [&listed](const std::string& inLine) { listed.push_back(inLine); });
        MCBConfig::MoveUnlistedContent(*mRootNode, listed, mUnlistedContentCategory);
    }
    // Comes last, so its keys are looked up in the tree as the reorder steps left it.
    if (!mRegroupAndRenameFile.empty())
        MCBConfig::RegroupAndRename(*mRootNode, MCBConfig::ReadRegroupAndRenameFile(folder + mRegroupAndRenameFile));
}

} // namespace Corvane::JuceCorvaneLib
