// The column browser's configuration files of the resources folder (reorder and regroup lines)
// applied to a small data tree, then its similar names merged and its unlisted content moved.

#include "FuzzGuiTargets.h"
#include "FuzzSupport.h"

#include "jucecorvanelib/src/MultiColumnBrowser/MCBConfigFiles.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

#include <algorithm>
#include <memory>

namespace Corvane::Fuzz
{

// The bytes up to the first NUL are the reorder file, those after it the regroup file (without a
// NUL both files hold all of them); an odd length reads the reorder file with legacy content on.
int ColumnBrowserConfig(const uint8_t* inData, size_t inSize)
{
    using namespace JuceCorvaneLib;
    const uint8_t* end = inData + inSize;
    const uint8_t* nul = std::find(inData, end, uint8_t(0));
    const uint8_t* regroup = nul == end ? inData : nul + 1;
    const std::string reorderPath = WriteInputFile(inData, size_t(nul - inData), "reorder.txt");
    const std::string regroupPath = WriteInputFile(regroup, size_t(end - regroup), "regroup.txt");

    auto root = std::make_unique<MCBTreeNode>("", false);
    root->mDepth = MCBTreeNode::kRootDepth;
    const std::pair<const char*, std::vector<const char*>> folders[] = {
        {"Pads", {"Warm", "Cold"}}, {"Keys", {"EP Suitcase", "EP Wurli", "Organ"}}, {"Old", {"x"}}, {"Empty", {}}};
    for (const auto& [folder, leaves] : folders)
    {
        auto node = std::make_unique<MCBTreeNode>(folder, std::string(folder) + "/", false);
        for (const char* leaf : leaves)
            node->AddChild(std::make_unique<MCBTreeNode>(leaf, true));
        root->AddChild(std::move(node));
    }
    MCBConfig::ReorderNodes(*root, MCBConfig::ReadReorderLeavesFile(reorderPath, inSize % 2 == 1));
    MCBConfig::RegroupAndRename(*root, MCBConfig::ReadRegroupAndRenameFile(regroupPath));
    root->VisitAll([](MCBTreeNode& ioNode) { MCBConfig::MergeSimilarNodes(ioNode, " "); });
    MCBConfig::MoveUnlistedContent(*root, {"Keys"}, "More");
    root->FindNodeByPath("More/Pads/Warm");
    return 0;
}

} // namespace Corvane::Fuzz
