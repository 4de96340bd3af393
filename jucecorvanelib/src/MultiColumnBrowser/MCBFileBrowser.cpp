// The file browser's data tree: its roots, the scan of the disk level by level, the factory
// marking, the order of every column and the file chosen after a rebuild.
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;
using Node = rapidxml::xml_node<char>;
// Reads folders from disk into a node tree and finds the node that a bound parameter asks for. The
// constructor settles the root folders and filters; CreateDataTree scans the root folders and user
// folders level by level through ScanFolder, and SortDataTree then orders the children and numbers
// them. GetDefaultItem searches that tree by path or name, and ParameterValueChanged turns its
// answer into list selections and signals. Only first-level nodes hold whole paths; deeper nodes
// hold a name, and GetPath joins the rest from their parents.
constexpr const char* kMCBFileBrowserSource = "MCBFileBrowser";

// A path quoted for the log: between double quotes, with "&" before every '"' or '&' inside.
std::string Quoted(const std::string& inPath)
{
    std::string quoted = "\"";
    for (const char c : inPath)
    {
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Join(const std::string& inBase, const std::string& inPart)
{
    // An empty part still gets its slash: "/res" and "" give "/res/".
    if (inBase.empty() || inBase.back() == '/' || (!inPart.empty() && inPart.front() == '/'))
        return inBase + inPart;
    return inBase + "/" + inPart;
}

// The file name without folders and extension.
std::string_view StemOf(std::string_view inName)
{
    // Both kinds of slash count as separators, whatever the platform.
    const size_t slash = inName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        inName.remove_prefix(slash + 1);
    // Only the last dot counts: "Kick.v2.wav" gives "Kick.v2". The result is a view into the
    // caller's text and lives no longer than that text.
    const size_t dot = inName.rfind('.');
    return dot == std::string_view::npos ? inName : inName.substr(0, dot);
}

// Depth first, a node before its children, and the start node itself is not tested. In a sorted
// tree the first hit is thus the topmost one in column order.
MCBTreeNode* FindNodeIf(MCBTreeNode* inNode, const std::function<bool(MCBTreeNode*)>& inPredicate)
{
    if (inNode == nullptr)
        return nullptr;
    for (auto& child : inNode->mChildren)
    {
        if (child == nullptr)
            continue;
        if (inPredicate(child.get()))
            return child.get();
        if (MCBTreeNode* found = FindNodeIf(child.get(), inPredicate))
            return found;
    }
    return nullptr;
}

bool CompareFileNodes(const MCBTreeNode& inA, const MCBTreeNode& inB)
{
    const std::string_view a = inA.GetDisplayName();
    const std::string_view b = inB.GetDisplayName();
    if (a == "User")
        return false;
    if (a == "Factory")
        return true;
    if (b == "User")
        return true;
    if (b == "Factory")
        return false;
    // Reached only when neither display name is "User" or "Factory"; folders then come before
    // files.
    if (inA.IsLeaf() != inB.IsLeaf())
        return !inA.IsLeaf();
    // An empty name goes before the others, and two empty names count as equal, since 0 < 0 is
    // false.
    if (a.empty() || b.empty())
        return a.size() < b.size();
    return NaturalLess(a, b);
}

void SortChildren(MCBTreeNode& ioNode)
{
    if (!ioNode.HasChildren())
        return;
    // The comparison dereferences both pointers, so null entries must go before the sort.
    ioNode.mChildren.remove(nullptr);
    ioNode.mChildren.sort([](const auto& inA, const auto& inB) { return CompareFileNodes(*inA, *inB); });
    uint64_t index = 0;
    for (auto& child : ioNode.mChildren)
    {
        // Sorting changes the rows, so each child is numbered again from 0 in its new place.
        child->mIndex = index++;
        SortChildren(*child);
    }
}
} // namespace

// Repeated slashes do not matter: "/res//Presets" equals "/res/Presets". A leading slash does, and
// so does a trailing one, which counts as a last piece ".": "/a/b/" equals "/a/b/." but not
// "/a/b".
bool SamePathByComponents(const std::string& inA, const std::string& inB)
{
    const auto parts = [](const std::string& inPath) {
        std::vector<std::string> pieces;
        SplitString(inPath, pieces, "/");
        if (!inPath.empty() && inPath.back() == '/')
            pieces.emplace_back(".");
        return std::make_pair(!inPath.empty() && inPath.front() == '/', pieces);
    };
    return parts(inA) == parts(inB);
}

// ---- nodes ----------------------------------------------------------------------------------------

std::string_view MCBFileBrowserTreeNode::GetDisplayName() const
{
    // The name of a user folder node is its whole path, so "/home/Samples" is shown as "Samples".
    return StemOf(GetName());
}

std::string MCBFileBrowserTreeNode::GetPath(bool inFolderOnly) const
{
    // Climbs until it meets a node with an absolute path or without a parent. Under the absolute
    // node "/res/Drums", the child "Kick.wav" gives "/res/Drums/Kick.wav", and "/res/Drums/" when
    // only the folder is asked for.
    if (mParent != nullptr && !mHasAbsolutePath)
        return mParent->GetPath(false) + "/" + (inFolderOnly ? std::string() : mPathPart);
    return inFolderOnly ? std::string() : mPathPart;
}

// ---- construction ---------------------------------------------------------------------------------

MCBFileBrowser* MCBFileBrowser::Create(const Node* inNode, const std::string& inName, SShared& ioShared,
                                       Environment inEnvironment)
{
    auto params = ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, RoleNames());
    return new MCBFileBrowser(inNode, inName, ioShared, std::move(params), std::move(inEnvironment));
}

MCBFileBrowser::MCBFileBrowser(const Node* inNode, const std::string& inName, SShared& ioShared,
                               DeclarativeUI::ParamListDescription inParams, Environment inEnvironment)
    : IMCBBrowser(inNode, inName, ioShared, std::move(inParams), std::move(inEnvironment))
{
    // Passes files and those folders that have children, so an empty folder does not pass.
    mNodeFilter = [](MCBTreeNode* inNode) { return inNode->IsLeaf() || inNode->HasChildren(); };
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    mUsesSampleFolder = XMLUtils::GetBoolAttribute("uses-sample-folder", inNode, style, false, ioShared.mDoubleConstants);
    mUserFoldersFile = XMLUtils::GetResolvedStringAttribute(ioShared, "user-folders-file", inNode, style, {});
    // The view has no samples manager: the samples folder falls back to the resources folder.
    mBaseFolder = ResourcesFolder() + "/";
    XMLUtils::GetRequiredAttribute("root-folder", inNode, style);
    const std::string root = XMLUtils::GetResolvedStringAttribute(ioShared, "root-folder", inNode, style, {});
    // With the root "Presets" this gives "Factory/Presets" and "User/Presets" when the sample
    // folder is used, else "Presets/Factory" and "Presets/User". The user half is always second,
    // and the code for the user directory below relies on that.
    if (mUsesFactoryUserPath)
        for (const char* half : {"Factory", "User"})
            mRootFolders.push_back(mUsesSampleFolder ? std::string(half) + "/" + root : root + "/" + half);
    else
        mRootFolders.push_back(root);

    const bool hasExtensions = XMLUtils::FindAttribute("extensions", inNode, style) != nullptr;
    const bool hasWildcards = XMLUtils::FindAttribute("wildcards", inNode, style) != nullptr;
    // Both attributes fill the same list, so having the two together is refused.
    if (hasExtensions && hasWildcards)
        throw CException("[MCBFileBrowser] cannot use both attributes 'wildcards' and 'extensions' together, prefer "
                         "using attribute extensions",
                         kMCBFileBrowserSource, __LINE__);
    mExtensions = GetAttributeStringList(ioShared, "extensions", inNode, style, ";");
    // Wildcards are turned into extensions by cutting the star: "*.wav" becomes ".wav". Pieces
    // that do not start with a star are dropped. If the list is still empty, ScanFolder does not
    // filter by extension.
    if (mExtensions.empty())
    {
        CLOG("gui", CLog::kWarning, inName,
             " MCBFileBrowser uses legacy attribute \"wildcards\", should be ported to \"extensions\" and format should "
             "be adapted.");
        for (const std::string& piece : GetAttributeStringList(ioShared, "wildcards", inNode, style, ";"))
            if (piece.front() == '*')
                mExtensions.push_back(piece.substr(1));
    }
    mIgnoredFolders = GetAttributeStringList(ioShared, "ignore-folder", inNode, style, ";");
    // The word "all" has this effect only as the first entry; further back it is just a folder
    // name.
    mIgnoreSubFolders = !mIgnoredFolders.empty() && mIgnoredFolders.front() == "all";
    // Without the factory and user halves there is a single root folder, so the first test also
    // guards the index 1 below.
    if (mUsesFactoryUserPath && XMLUtils::GetBoolAttribute("create-user-directory", inNode, style, false,
                                                            ioShared.mDoubleConstants))
    {
        mUserDirectory = Join(Join(mBaseFolder, mRootFolders[1]), "User");
        // Makes missing parent folders too, and the error_code form reports a failure without
        // throwing.
        std::error_code error;
        if (!fs::create_directories(mUserDirectory, error))
            CLOG("init", CLog::kDebug, "Could not create folder. Path is : ", Quoted(mUserDirectory));
    }
}

// ---- the tree ---------------------------------------------------------------------------------------

std::vector<MCBTreeNode*> MCBFileBrowser::ScanFolder(MCBTreeNode& ioParent, const std::string& inFolder, bool inTopLevel)
{
    // Deeper levels pass no folder and scan the parent's own path. The first level must name its
    // folder, because several root folders are read into the one root node.
    const std::string folder = inFolder.empty() ? ioParent.GetPath(false) : inFolder;
    std::vector<MCBTreeNode*> folders;
    // Stays null for a plain MCBTreeNode, whose children then do not count as user content.
    const auto* parent = dynamic_cast<const MCBFileBrowserTreeNode*>(&ioParent);
    std::error_code error;
    // On an error the iterator becomes the end iterator, here and in increment, so the loop stops
    // and the error is logged after it. Entries read until then stay in the tree.
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
    {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        std::error_code status;
        // A link may point back to a folder above it, and following it could lead the scan round
        // in circles.
        if (entry.is_symlink(status))
            continue;
        const bool isFolder = entry.is_directory(status);
        bool folderAccepted = false;
        if (isFolder)
        {
            // Refuses folders that start with a dot, those named in the ignore list and, with
            // "all", those below the first level: only the root node has no parent, so its own
            // subfolders still pass.
            folderAccepted = name.front() != '.' &&
                             std::find(mIgnoredFolders.begin(), mIgnoredFolders.end(), name) == mIgnoredFolders.end() &&
                             !(mIgnoreSubFolders && ioParent.GetParent() != nullptr);
        }
        // The extension keeps its dot, as the entries of mExtensions do, and case is ignored:
        // "Kick.WAV" gives ".WAV" and matches ".wav". A name without a dot gives an empty text.
        const size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
        const bool extensionAccepted = std::any_of(mExtensions.begin(), mExtensions.end(), [&](const std::string& e) {
            return EqualsIgnoreCase(e, extension);
        });
        if (!(mExtensions.empty() || extensionAccepted || folderAccepted))
            continue;
        // A first-level node stores the whole path, because its parent, the root, stands for the
        // base folder and not for the root folder scanned. A deeper node stores just its name.
        auto node = std::make_unique<MCBFileBrowserTreeNode>(name, inTopLevel ? entry.path().string() : name, !isFolder);
        node->mHasAbsolutePath = inTopLevel;
        node->mDepth = ioParent.mDepth + 1;
        // Both marks are copied from the parent at this moment, so a folder must have its own set
        // before it is scanned.
        node->mIsFactory = ioParent.mIsFactory;
        node->mIsUserFolder = parent != nullptr && parent->mIsUserFolder;
        MCBTreeNode* added = ioParent.AddChild(std::move(node));
        if (isFolder)
            folders.push_back(added);
    }
    if (error)
        CLOG("filesystem", CLog::kError, "Folder ", Quoted(folder), " couldn't be read from the disk. Cannot create data tree",
             "operator()", "262");
    return folders;
}

void MCBFileBrowser::CreateDataTree()
{
    // Comes first, as the test for a missing base folder below depends on the user folders.
    LoadUserFolders();
    if (mRootNode != nullptr)
    {
        // Both point into the tree and would dangle once its nodes are destroyed.
        mPreSelectedNode = nullptr;
        mSelectedNode = nullptr;
        mRootNode->ClearChildren();
    }
    std::error_code error;
    // User folders alone are enough to build a tree. Without them the function returns here, and
    // an earlier root stays, but empty.
    if (!fs::exists(mBaseFolder, error) && mUserFolders.empty())
    {
        CLOG("filesystem", CLog::kError, "Root folder ", Quoted(mBaseFolder), "not found on disk. Cannot create data tree",
             "CreateDataTree", "201");
        return;
    }
    auto root = std::make_unique<MCBFileBrowserTreeNode>(mBaseFolder, mBaseFolder, false);
    root->mDepth = MCBTreeNode::kRootDepth;
    root->mHasAbsolutePath = true;
    mRootNode = std::move(root);
    std::vector<MCBTreeNode*> toScan;
    // The contents of all root folders land side by side in the first column; the root folders
    // themselves get no node.
    for (const std::string& rootFolder : mRootFolders)
    {
        // The base folder already ends with a slash, so these paths hold a double one, as in
        // "/res//Presets". SamePathByComponents lets them match a path written with a single
        // slash.
        const std::string full = mBaseFolder + "/" + rootFolder;
        if (fs::is_directory(full, error))
        {
            const std::vector<MCBTreeNode*> found = ScanFolder(*mRootNode, full, true);
            toScan.insert(toScan.end(), found.begin(), found.end());
        }
        else
            CLOG("filesystem", CLog::kError, "Folder ", full, " not found on disk. Cannot create data tree",
                 "CreateDataTree", "272");
    }
    // Unlike a root folder, a user folder is itself an entry of the first column, with its content
    // below it.
    for (const std::string& userFolder : mUserFolders)
    {
        if (!fs::is_directory(userFolder, error))
        {
            CLOG("filesystem", CLog::kWarning, "Folder ", Quoted(userFolder), " not found on disk. Did not add it to the data-tree.",
                 "CreateDataTree", "287");
            continue;
        }
        auto node = std::make_unique<MCBFileBrowserTreeNode>(userFolder, userFolder, false);
        node->mHasAbsolutePath = true;
        node->mIsUserFolder = true;
        toScan.push_back(mRootNode->AddChild(std::move(node)));
    }
    // The slashes around the word keep a folder such as "MyFactory" from matching:
    // "/res/Factory/Drums" is marked, "/res/MyFactory/Drums" is not. This has to come before the
    // loop below, in which the children inherit the mark.
    for (MCBTreeNode* node : toScan)
        node->mIsFactory = node->GetPath(false).find("/Factory/") != std::string::npos;
    // Each round scans all folders of one level and gathers those of the next, so it ends at the
    // first level without folders.
    while (!toScan.empty())
    {
        std::vector<MCBTreeNode*> next;
        for (MCBTreeNode* node : toScan)
        {
            const std::vector<MCBTreeNode*> found = ScanFolder(*node, {}, false);
            next.insert(next.end(), found.begin(), found.end());
        }
        toScan = std::move(next);
    }
}

void MCBFileBrowser::SortDataTree()
{
    if (mRootNode != nullptr)
        SortChildren(*mRootNode);
}

// A bound item parameter goes before a bound name parameter, and the default item alone counts
// when neither is bound. mDefaultItemMissing tells the caller that the result is a stand-by and
// not what was asked for.
MCBTreeNode* MCBFileBrowser::GetDefaultItem()
{
    const bool itemBound = RoleId(kSelectedItem) != -1;
    const bool nameBound = RoleId(kSelectedItemName) != -1;
    MCBTreeNode* root = mRootNode.get();
    if (itemBound)
    {
        const std::string text = ReadTextParam(kSelectedItem);
        std::string wanted;
        // The parameter's text comes first, then the dummy item, then the default item taken from
        // the base folder. The dummy branch returns at once, with null if no node carries the
        // mark.
        if (!text.empty())
            wanted = text;
        else if (!mDummyItem.empty() && root != nullptr)
        {
            mDefaultItemMissing = false;
            return FindNodeIf(root, [](MCBTreeNode* inNode) { return inNode->mIsDummy; });
        }
        else if (!mDefaultItem.empty())
            wanted = Join(mBaseFolder, mDefaultItem);
        if (!wanted.empty())
            if (MCBTreeNode* found = FindNodeIf(root, [&wanted](MCBTreeNode* inNode) {
                    // The tree's paths may hold double slashes, so comparing the plain strings
                    // would miss equal paths.
                    return SamePathByComponents(inNode->GetPath(false), wanted);
                }))
            {
                mDefaultItemMissing = false;
                return found;
            }
    }
    else if (nameBound)
    {
        const std::string text = ReadTextParam(kSelectedItemName);
        mDefaultItemMissing = false;
        // Folders are passed over, and the name is compared without its extension. Of several
        // files with that name the first in tree order is taken.
        MCBTreeNode* found = FindNodeIf(root, [&text](MCBTreeNode* inNode) {
            return inNode->IsLeaf() && inNode->GetDisplayName() == text;
        });
        // An unknown name falls back to the first file without being flagged as missing.
        return found != nullptr || root == nullptr ? found : root->FindFirstLeaf();
    }
    else if (!mDefaultItem.empty())
    {
        mDefaultItemMissing = false;
        return root;
    }
    // Reached when nothing was asked for or the wanted path is not in the tree. The first file
    // stands in, and is null when there is no tree.
    mDefaultItemMissing = true;
    return root != nullptr ? root->FindFirstLeaf() : nullptr;
}

void MCBFileBrowser::ParameterValueChanged(int32_t inParamId)
{
    // A role that is not bound has the id -1, so without the first test such an id would match it
    // below.
    if (inParamId == -1 || mRootNode == nullptr || mWritingParams)
        return;
    if (inParamId == RoleId(kSelectedItem))
    {
        mSelectedNode = nullptr;
        mSelectedNode = GetDefaultItem();
        if (mUsePreSelection)
            mPreSelectedNode = mSelectedNode;
        MCBTreeNode* node = mSelectedNode;
        if (node == nullptr)
            return;
        // Depths start at 0 in the first column. A file at depth 2 needs the 3 columns 0 to 2; a
        // folder there needs a fourth one for its content.
        SetNumberOfColumns(node->mDepth + (node->IsLeaf() ? 1 : 2));
        mCurrentColumn = node->mDepth;
        const std::vector<uint64_t> path = node->GetIndexPath();
        // Entry i of the path is the row to select in column i, from the first column down to the
        // node.
        for (size_t i = 0; i < path.size(); ++i)
            GetOrCreateList(i)->SelectIndex(size_t(path[i]), true);
        // The root is not an entry of any column, so nothing is told about it.
        if (node->GetParent() != nullptr)
        {
            // The selected node is only a stand-by here, so its names are not sent. The item name
            // is taken from the parameter's text instead, "/res/Old Pad.wav" giving "Old Pad", or
            // is empty while legacy is on; the other three signals are empty.
            if (mDefaultItemMissing)
            {
                const std::string text = ReadTextParam(kSelectedItem);
                EmitBrowserSignal("ItemPathChanged", {});
                EmitBrowserSignal("ItemNameChanged", !mIsLegacyActivated && !text.empty() ? std::string(StemOf(text)) : "");
                EmitBrowserSignal("ParentItemNameChanged", {});
                EmitBrowserSignal("FirstColumnItemNameChanged", {});
            }
            else
            {
                MCBTreeNode* top = node->GetTopLevelAncestor();
                EmitBrowserSignal("ItemPathChanged", std::string(node->GetName()));
                EmitBrowserSignal("ItemNameChanged", std::string(node->GetDisplayName()));
                // In the first column the parent is the root, whose name is the base folder, so an
                // empty text is sent instead.
                EmitBrowserSignal("ParentItemNameChanged",
                                  node->GetParent() == mRootNode.get() ? std::string() : std::string(node->GetParent()->GetDisplayName()));
                EmitBrowserSignal("FirstColumnItemNameChanged", top != nullptr ? std::string(top->GetDisplayName()) : "");
            }
        }
        UpdateListsFromSelection();
        return;
    }
    if (inParamId == RoleId(kLegacyActivated))
    {
        DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
        // Set before the refresh, because ApplyDataTreeFiles passes this flag on when it reads the
        // reorder file.
        mIsLegacyActivated = controller != nullptr && controller->GetValue() > 0.0f;
        RefreshData();
    }
}

MCBItemInfo MCBFileBrowser::GetItemInfo(size_t inColumn, size_t inRow)
{
    MCBItemInfo info = IMCBBrowser::GetItemInfo(inColumn, inRow);
    // Folders made by the rearrangements are plain MCBTreeNode objects, so the cast gives null and
    // they keep the base class's answer. In a user folder only the first-column entry can be
    // deleted, not what lies below it. Elsewhere factory content can be deleted only in sound
    // design mode.
    if (const auto* node = dynamic_cast<const MCBFileBrowserTreeNode*>(FindNodeForItem(inColumn, inRow)))
        info.mIsDeletable = node->mIsUserFolder ? inColumn == 0 : (IsSoundDesignMode() || !node->mIsFactory);
    return info;
}

} // namespace Corvane::JuceCorvaneLib
