// The browser's data tree: paths, look-ups, removal, depths and the browsing order across
// folders with and without rotation; the ordering files rearranging a small tree.
#include "jucecorvanelib/src/MultiColumnBrowser/MCBConfigFiles.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;

namespace
{

using Spec = std::vector<std::pair<std::string, std::vector<std::string>>>;

// A root (depth all ones) with folders of leaves; a folder spec without leaves stays empty.
std::unique_ptr<MCBTreeNode> MakeTree(const Spec& inFolders)
{
    auto root = std::make_unique<MCBTreeNode>("", false);
    // AddChild derives a child's depth from its parent's, so this must come before the folders are
    // attached. From all ones the unsigned depth wraps: folders get 0, their leaves 1. Setting it
    // afterwards would leave the folders one level too deep.
    root->mDepth = MCBTreeNode::kRootDepth;
    for (const auto& [folder, leaves] : inFolders)
    {
        // The path part carries the trailing slash because paths are joined without separators:
        // "Bass/" and "Fat" give "Bass/Fat". A name starting with "!" and given no leaves becomes
        // a leaf of the first column, which RemoveEmptyChildren has to tell from an empty folder.
        // front() needs a non-empty folder name.
        auto node = std::make_unique<MCBTreeNode>(folder, folder + "/", leaves.empty() && folder.front() == '!');
        for (const std::string& leaf : leaves)
            node->AddChild(std::make_unique<MCBTreeNode>(leaf, true));
        root->AddChild(std::move(node));
    }
    return root;
}

// Each folder as "name(children)", leaves as their names.
std::string Describe(const MCBTreeNode& inNode)
{
    std::string text;
    for (const auto& child : inNode.mChildren)
    {
        // A null slot in mChildren is passed over before it is dereferenced, and it adds no blank
        // to the text.
        if (child == nullptr)
            continue;
        text += (text.empty() ? "" : " ") + std::string(child->GetName());
        // The brackets depend on the leaf flag, not on the child count, so an empty folder reads
        // "Empty()" and cannot be mistaken for a leaf.
        if (!child->IsLeaf())
            text += "(" + Describe(*child) + ")";
    }
    return text;
}

std::string NameOf(const MCBTreeNode* inNode)
{
    // A navigation that ends nowhere then shows up as the text "null" in a failed comparison
    // instead of crashing the test.
    return inNode == nullptr ? "null" : inNode->GetPath(false);
}

} // namespace

TEST(MCBTreeNode, PathsDepthsAndLookUps)
{
    auto root = MakeTree({{"Bass", {"Deep", "Fat"}}, {"Keys", {"Piano"}}});
    MCBTreeNode* fat = root->FindNodeByPath("Bass/Fat");
    ASSERT_NE(fat, nullptr);
    // The base path joins the path parts without separators.
    EXPECT_EQ(fat->GetPath(false), "Bass/Fat");
    EXPECT_EQ(fat->mDepth, 1u);
    // The index path starts below the root: Bass is child 0 of the root and Fat is child 1 of
    // Bass.
    EXPECT_EQ(fat->GetIndexPath(), (std::vector<uint64_t>{0, 1}));
    // Leading, trailing and doubled slashes are ignored by the look-up, so all three spellings
    // must reach the same node.
    for (const char* path : {"//Bass//Fat/", "/Bass/Fat", "Bass/Fat/"})
        EXPECT_EQ(root->FindNodeByPath(path), fat) << path;
    // An empty path names the node the search starts from, here the root itself.
    EXPECT_EQ(root->FindNodeByPath(""), root.get());
    EXPECT_EQ(root->FindNodeByPath("Bass/Thin"), nullptr);

    // A subtree built detached (depth 0) below a node of depth 2 moves three levels down.
    auto sub = std::make_unique<MCBTreeNode>("Sub", false);
    sub->AddChild(std::make_unique<MCBTreeNode>("Leaf", true));
    // AddChild takes ownership and returns the raw pointer, which stays usable as long as the tree
    // holds the node. Bass has depth 0, so Deeper gets 1 and Inner 2.
    MCBTreeNode* deep = root->FindNodeByPath("Bass")->AddChild(std::make_unique<MCBTreeNode>("Deeper", false));
    MCBTreeNode* inner = deep->AddChild(std::make_unique<MCBTreeNode>("Inner", false));
    MCBTreeNode* added = inner->AddChild(std::move(sub));
    EXPECT_EQ(added->mDepth, 3u);
    // Leaf had depth 1 inside the detached subtree; attaching Sub at depth 3 must carry the shift
    // down to it, giving 4.
    EXPECT_EQ(added->FindChild("Leaf")->mDepth, 4u);

    // Two children of one name: the name finds the last added; removing either erases it.
    MCBTreeNode* keys = root->FindNodeByPath("Keys");
    // Name and path part differ here: both children are called "Piano", and only the path part
    // "Piano 2" tells them apart.
    keys->AddChild(std::make_unique<MCBTreeNode>("Piano", "Piano 2", true));
    EXPECT_EQ(root->FindNodeByPath("Keys/Piano")->mPathPart, "Piano 2");
    // This removes the older Piano, not the one the name currently finds, yet the name entry goes
    // with it. The remaining child can then be reached by index or by FindIf, which walks the
    // nodes instead of the names.
    keys->RemoveChild(0);
    EXPECT_EQ(keys->FindChild("Piano"), nullptr);
    EXPECT_EQ(keys->GetChild(0)->mPathPart, "Piano 2");
    EXPECT_TRUE(root->FindIf([](MCBTreeNode* inNode) { return inNode->GetPath(false) == "Keys/Piano 2"; }));
    EXPECT_FALSE(root->FindIf([](MCBTreeNode* inNode) { return inNode->GetPath(false) == "keys/piano 2"; }));
}

TEST(MCBTreeNode, RemovalRenumbersAndEmptyFoldersGo)
{
    auto root = MakeTree({{"A", {"1", "2", "3"}}});
    MCBTreeNode* a = root->FindChild("A");
    a->RemoveChild(1);
    EXPECT_EQ(Describe(*root), "A(1 3)");
    // "3" moves from index 2 to 1; stale indexes would break GetIndexPath.
    EXPECT_EQ(a->FindChild("3")->mIndex, 1u);
    // An index past the end is ignored and leaves the two children in place.
    a->RemoveChild(7);
    EXPECT_EQ(a->GetChildCount(), 2u);

    auto mixed = MakeTree({{"!leaf", {}}, {"Empty", {}}, {"Full", {"x"}}});
    mixed->RemoveEmptyChildren();
    EXPECT_EQ(Describe(*mixed), "!leaf Full(x)");
    EXPECT_EQ(mixed->FindChild("Full")->mIndex, 1u);
    EXPECT_EQ(mixed->FindChild("Empty"), nullptr);
}

TEST(MCBTreeNode, BrowsingOrderCrossesFoldersAndRotatesInsideThem)
{
    auto root = MakeTree({{"A", {"a1", "a2"}}, {"Empty", {}}, {"B", {"b1", "b2"}}});
    struct Case
    {
        const char* mFrom;
        bool mForward;
        bool mRotate;
        const char* mTo;
    };
    for (const Case& c : std::vector<Case>{
             {"A/a2", true, false, "B/b1"},    // past a folder's end: the next branch, the empty one passed over
             {"B/b2", true, false, "A/a1"},    // past the tree's end: its beginning
             {"B/b2", true, true, "B/b1"},     // with rotation: the same folder's first
             {"B/b1", false, false, "A/a2"},
             {"A/a1", false, true, "A/a2"},
             {"A", false, false, "B"},         // the first top-level node back to the last
             {"A", true, false, "B"},          // folders without children are no stopping points
         })
    {
        // Both paths of a case must exist in the tree, since from and the expected node are
        // dereferenced without a check.
        MCBTreeNode* from = root->FindNodeByPath(c.mFrom);
        MCBTreeNode* to = c.mForward ? from->GetNextNode(c.mRotate) : from->GetPreviousNode(c.mRotate);
        EXPECT_EQ(NameOf(to), root->FindNodeByPath(c.mTo)->GetPath(false)) << c.mFrom << (c.mForward ? " next" : " previous");
    }
    // Stepping from a folder and descending lands on a leaf.
    EXPECT_EQ(NameOf(MCBTreeNode::Navigate(root->FindChild("A"), 1, 1, false, true)), "B/b1");
    // Going backwards enters a folder at its end: from B the step passes over Empty to A and lands
    // on a2, not a1.
    EXPECT_EQ(NameOf(MCBTreeNode::Navigate(root->FindChild("B"), 1, -1, false, true)), "A/a2");
    std::vector<MCBTreeNode*> none = {root->FindChild("Empty")};
    EXPECT_EQ(MCBTreeNode::GetRandomLeaf(none), nullptr);
    std::vector<MCBTreeNode*> pool = {root->FindChild("B")};
    // The pick is random, so only the folder it comes from can be checked.
    EXPECT_EQ(MCBTreeNode::GetRandomLeaf(pool)->GetParent(), root->FindChild("B"));
}

// ---- the ordering files ---------------------------------------------------------------------------------

class OrderingFiles : public ::testing::Test
{
protected:
    // The process id in the folder name keeps test processes running at the same time from sharing
    // or deleting each other's files.
    OrderingFiles() : mFolder(std::filesystem::temp_directory_path() / ("mcb-order-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mFolder);
    }
    ~OrderingFiles() override { std::filesystem::remove_all(mFolder); }
    std::string Write(const std::string& inName, const std::string& inText)
    {
        const std::string path = (mFolder / inName).string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed to a reader. An existing file of that name is overwritten.
        std::ofstream(path) << inText;
        return path;
    }
    std::filesystem::path mFolder;
};

TEST_F(OrderingFiles, ReorderRegroupAndUnlistedContentReshapeTheTree)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(MCBTreeNode&)> mApply;
        const char* mExpected;
    };
    const Spec start = {{"Pads", {"Warm", "Cold"}}, {"Keys", {"EP Suitcase", "EP Wurli", "Organ"}}, {"Old", {"x"}}};
    for (const Case& c : std::vector<Case>{
             {"lines of the root fix the first column's order; unnamed nodes stay first",
              [&](MCBTreeNode& ioRoot) {
                  MCBConfig::ReorderNodes(ioRoot, MCBConfig::ReadReorderLeavesFile(
                                                      Write("reorder.txt", "Pads;##ROOT;/\nKeys;##ROOT;/\n"), false));
              },
              "Old(x) Pads(Warm Cold) Keys(EP Suitcase EP Wurli Organ)"},
             {"a legacy destination removes the node while legacy is off",
              [&](MCBTreeNode& ioRoot) {
                  // "ill;formed" has two fields instead of three and must leave the tree
                  // untouched.
                  MCBConfig::ReorderNodes(ioRoot, MCBConfig::ReadReorderLeavesFile(
                                                      Write("legacy.txt", "Old;##ROOT;##LEGACY\nill;formed\n"), false));
              },
              "Pads(Warm Cold) Keys(EP Suitcase EP Wurli Organ)"},
             {"and is skipped while legacy is on",
              [&](MCBTreeNode& ioRoot) {
                  MCBConfig::ReorderNodes(ioRoot, MCBConfig::ReadReorderLeavesFile(
                                                      Write("legacy.txt", "Old;##ROOT;##LEGACY\n"), true));
              },
              "Pads(Warm Cold) Keys(EP Suitcase EP Wurli Organ) Old(x)"},
             {"a folder's content moves below the key; the emptied folder goes",
              [&](MCBTreeNode& ioRoot) {
                  // The folders named in the third field are created below Keys as needed: Soft,
                  // then Pads inside it.
                  MCBConfig::ReorderNodes(ioRoot, MCBConfig::ReadReorderLeavesFile(
                                                      Write("star.txt", "Pads/*;Keys;Soft/Pads\n"), false));
              },
              "Keys(EP Suitcase EP Wurli Organ Soft(Pads(Warm Cold))) Old(x)"},
             {"a node a line would move into its own subtree stays where it is, with what it holds",
              [&](MCBTreeNode& ioRoot) {
                  MCBTreeNode* soft = ioRoot.FindChild("Keys")->AddChild(std::make_unique<MCBTreeNode>("Soft", "Soft", false));
                  soft->AddChild(std::make_unique<MCBTreeNode>("Pad", true));
                  // The star also matches Soft, but the destination Keys/Soft/Deep lies inside
                  // Soft, so only the other three children move.
                  MCBConfig::ReorderNodes(ioRoot, MCBConfig::ReadReorderLeavesFile(
                                                      Write("star.txt", "Keys/*;Keys/Soft;Deep\n"), false));
              },
              "Pads(Warm Cold) Keys(Soft(Pad Deep(EP Suitcase EP Wurli Organ))) Old(x)"},
             {"a legacy line may remove the key's own node: the rest of its lines are skipped",
              [&](MCBTreeNode& ioRoot) {
                  ioRoot.FindChild("Keys")->AddChild(std::make_unique<MCBTreeNode>("Soft", "Soft", false))->AddChild(
                      std::make_unique<MCBTreeNode>("Pad", true));
                  // The star covers Soft too, which is the key of both lines. Once it is removed,
                  // the Organ line has no node to work under, and the emptied Keys folder goes as
                  // well.
                  MCBConfig::ReorderNodes(ioRoot, MCBConfig::ReadReorderLeavesFile(
                                                      Write("legacy.txt", "Keys/*;Keys/Soft;##LEGACY\nOrgan;Keys/Soft;/\n"), false));
              },
              "Pads(Warm Cold) Old(x)"},
             {"a regroup line moves the prefixed children and strips the prefix",
              [&](MCBTreeNode& ioRoot) {
                  // "EP Suitcase" becomes "Suitcase" under the new folder Electric, which comes
                  // after Organ; the two-field line is ignored.
                  MCBConfig::RegroupAndRename(ioRoot, MCBConfig::ReadRegroupAndRenameFile(
                                                          Write("regroup.txt", "Keys;Keys/Electric;EP\nbad;line\n")));
              },
              "Pads(Warm Cold) Keys(Organ Electric(Suitcase Wurli)) Old(x)"},
             {"unlisted first-column nodes move into the category",
              [&](MCBTreeNode& ioRoot) { MCBConfig::MoveUnlistedContent(ioRoot, {"Keys"}, "More"); },
              "Keys(EP Suitcase EP Wurli Organ) More(Pads(Warm Cold) Old(x))"},
             {"merging splits leaf names at the delimiter, groups meeting case once",
              [&](MCBTreeNode& ioRoot) {
                  MCBTreeNode* keys = ioRoot.FindChild("Keys");
                  // The lower-case "ep" must join the group formed by "EP Suitcase", whose
                  // spelling the group keeps. Organ has no blank to split at and stays a plain
                  // leaf.
                  keys->AddChild(std::make_unique<MCBTreeNode>("ep Rhodes", true));
                  ioRoot.VisitAll([](MCBTreeNode& ioNode) { MCBConfig::MergeSimilarNodes(ioNode, " "); });
              },
              "Pads(Warm Cold) Keys(Organ EP(Suitcase Wurli Rhodes)) Old(x)"},
         })
    {
        // Each case gets a fresh tree, because the steps change it in place and the expected texts
        // all assume the same start.
        std::unique_ptr<MCBTreeNode> root = MakeTree(start);
        c.mApply(*root);
        EXPECT_EQ(Describe(*root), c.mExpected) << c.mWhat;
    }
}
