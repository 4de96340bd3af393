#pragma once
// The browsers' small configuration files of the resources folder: text lines whose fields are
// separated by ";" (empty fields dropped), and the rearrangements of a data tree they ask for
// (reorder, unlisted content, regroup and rename, merge of similar names).
// Threads: the message thread.

#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::MCBConfig
{

std::vector<std::string> SplitFields(std::string_view inLine);
// Every line of the file in order; false (and "Unable to open file: <path>" on "gui") when it
// cannot be opened.
bool ForEachLineInFile(const std::string& inPath, const std::function<void(const std::string&)>& inLine);

// Entries of one key (a node path), in file order.
struct Group
{
    std::string mKey;
    std::vector<std::pair<std::string, std::string>> mEntries;
};
using Groups = std::vector<Group>;

// source;key;destination lines; "##LEGACY" destinations are skipped while legacy is on.
Groups ReadReorderLeavesFile(const std::string& inPath, bool inLegacyActivated);
// key;destination;prefix lines.
Groups ReadRegroupAndRenameFile(const std::string& inPath);

// The node moved from the old parent to the destination path below the base (folders made on the
// way); "##LEGACY" removes it instead. The moved node, or null.
MCBTreeNode* MoveChild(MCBTreeNode& ioBase, MCBTreeNode& ioOldParent, const std::string& inDestination,
                       const std::string& inChildName);
void ReorderNodes(MCBTreeNode& ioRoot, const Groups& inGroups);
void RegroupAndRename(MCBTreeNode& ioRoot, const Groups& inGroups);
// Leaves whose names hold the delimiter go into a folder named by the text before it.
void MergeSimilarNodes(MCBTreeNode& ioNode, const std::string& inDelimiter);
// Every first-column node that the listed names miss moves into the category path.
void MoveUnlistedContent(MCBTreeNode& ioRoot, const std::vector<std::string>& inListed, const std::string& inCategory);

} // namespace Corvane::JuceCorvaneLib::MCBConfig
