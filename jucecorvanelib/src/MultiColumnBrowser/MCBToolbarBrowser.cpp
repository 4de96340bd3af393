// The preset toolbar browser: its tree of preset folders, the preset found again after a rebuild,
// and the hand-over of a chosen preset to the preset browser controller and its toolbar.
#include "jucecorvanelib/src/MultiColumnBrowser/MCBToolbarBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// Presets of this instrument are requested with mode 1, those of other instruments with any mode;
// see CreateDataTree.
constexpr InstrumentId kModeOneInstrument = 26;
// Types and packs of either origin.
constexpr int32_t kAnyOrigin = 2;

// True when the filter holds this one name and nothing else; two selected names, or none, do not
// match.
bool SelectsExactly(const SmartFilledController& inFilter, const std::string& inName)
{
    return inFilter.mSelection.size() == 1 && *inFilter.mSelection.begin() == inName;
}
} // namespace

// Splits at semicolons. "a;b" gives two pieces, "a;;b" keeps an empty one in the middle, a
// trailing semicolon adds none, and empty text gives an empty list.
std::vector<std::string> SplitTypeList(const std::string& inText)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < inText.size())
    {
        const size_t end = inText.find(';', start);
        if (end == std::string::npos)
        {
            pieces.push_back(inText.substr(start));
            break;
        }
        pieces.push_back(inText.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// ---- nodes ----------------------------------------------------------------------------------------

MCBPresetTreeNode::MCBPresetTreeNode(const PresetDataId& inPreset)
    : MCBTreeNode(inPreset.mName, inPreset.mName, true), mPreset(&inPreset)
{
    // Presets sit one level below the folders of the first column. The node stores a pointer to
    // the preset it was given, so that object has to outlive the node unless Copying is used.
    mDepth = 1;
}

// Makes a node that owns its preset, for sources that may change while the tree is alive.
std::unique_ptr<MCBPresetTreeNode> MCBPresetTreeNode::Copying(const PresetDataId& inPreset)
{
    auto node = std::make_unique<MCBPresetTreeNode>(inPreset);
    node->mCopy = inPreset;
    // Redirected to the node's own copy; until this line the pointer still leads to the caller's
    // object.
    node->mPreset = &*node->mCopy;
    return node;
}

// ---- construction ---------------------------------------------------------------------------------

MCBToolbarBrowser* MCBToolbarBrowser::Create(const Node* inNode, const std::string& inName, SShared& ioShared,
                                             Environment inEnvironment, IPresetManager* inPresetManager)
{
    auto params = ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, RoleNames());
    return new MCBToolbarBrowser(inNode, inName, ioShared, std::move(params), std::move(inEnvironment), inPresetManager);
}

MCBToolbarBrowser::MCBToolbarBrowser(const Node* inNode, const std::string& inName, SShared& ioShared,
                                     DeclarativeUI::ParamListDescription inParams, Environment inEnvironment,
                                     IPresetManager* inPresetManager)
    : IMCBBrowser(inNode, inName, ioShared, std::move(inParams), std::move(inEnvironment)),
      mPresetManager(inPresetManager)
{
    // From the element itself, not from its style.
    mShowSubtypesForTypes =
        SplitTypeList(XMLUtils::GetResolvedStringAttribute(ioShared, "show-subtypes-for-types", inNode, nullptr, {}));
}

// Throws when there is no preset manager, so callers get a reference they can use without a null
// test.
PresetBrowserController& MCBToolbarBrowser::Controller() const
{
    if (mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return PresetBrowser::RequiredController(*mPresetManager);
}

// The Liked and Tag pages count as narrowed even with no filter set. CreateDataTree adds the
// filter folder at index 1 under this condition, and GetDefaultItem relies on the same test to
// find it there.
bool MCBToolbarBrowser::ControllerIsNarrowed(PresetBrowserController& ioController) const
{
    const LibraryFilter page = ioController.GetLibraryFilter();
    return ioController.HasActiveFilters() || page == Library::Liked || page == Library::Tag;
}

const std::vector<std::string>* MCBToolbarBrowser::SubtypesOf(const std::string& inType) const
{
    // The any-instrument value is excluded before the effect test, so it uses the taxonomy for
    // instruments. The result points into that taxonomy and is null for an unknown type.
    const bool effects = mInstrumentId < kAnyInstrument && IsEffectInstrument(mInstrumentId);
    const AllowedTypeMap& taxonomy = GetAllowedTypeMap(effects);
    const auto found = taxonomy.find(inType);
    return found == taxonomy.end() ? nullptr : &found->second;
}

// ---- the tree ---------------------------------------------------------------------------------------

std::vector<std::string> MCBToolbarBrowser::FolderNames(PresetBrowserController& ioController) const
{
    // Listed types give way to their subtypes, which come first. With types Bass, Lead, Pad, the
    // listed type Lead and its subtypes Hard and Soft, the result is Hard, Soft, Bass, Pad.
    std::vector<std::string> types = ioController.GetPresetTypes(mPresetMode, {}, kAnyOrigin, mInstrumentId);
    std::vector<std::string> names;
    for (const std::string& listed : mShowSubtypesForTypes)
    {
        const auto at = std::find(types.begin(), types.end(), listed);
        // A listed type the controller does not offer for this instrument adds no subtypes either.
        if (at == types.end())
            continue;
        if (const std::vector<std::string>* subtypes = SubtypesOf(listed))
            names.insert(names.end(), subtypes->begin(), subtypes->end());
        types.erase(at);
    }
    names.insert(names.end(), types.begin(), types.end());
    return names;
}

// Uses copying nodes because the rows belong to the controller, whose result list is filtered anew
// while these nodes exist.
void MCBToolbarBrowser::FillFromResultList(MCBTreeNode& ioFolder, PresetBrowserController& ioController)
{
    for (const PresetRow& row : ioController.GetFilters().mPresetList)
        ioFolder.AddChild(MCBPresetTreeNode::Copying(row.id));
}

// Rebuilds the whole tree in a fixed order: the folder of all presets, the filter folder if the
// controller is narrowed, then the type and subtype folders. Other functions address the first two
// by index 0 and 1.
void MCBToolbarBrowser::CreateDataTree()
{
    if (mRootNode != nullptr)
    {
        // These point into the tree about to be destroyed, so they are cleared first.
        mPreSelectedNode = nullptr;
        mSelectedNode = nullptr;
        mRootNode->ClearChildren();
    }
    auto root = std::make_unique<MCBTreeNode>(std::string(), false);
    root->mDepth = MCBTreeNode::kRootDepth;
    mRootNode = std::move(root);

    // The instrument of the loaded preset, or of its selected part.
    const PresetData& loaded = mPresetManager != nullptr ? mPresetManager->GetCurrentPreset() : PresetData();
    // Points into loaded, which stays alive to the end of the function even when it is bound to a
    // temporary.
    const PresetDataId* shown = &loaded.mId;
    const int32_t part = mPresetManager != nullptr ? mPresetManager->GetCurrentPart() : 0;
    // Parts count from 1, so part 2 reads mChildren[1]. Part 0, or a number beyond the children,
    // keeps the container's own instrument.
    if (IsMultiContainer(loaded.mId.mInstrument) && part > 0 && size_t(part) <= loaded.mChildren.size())
        shown = &loaded.mChildren[size_t(part) - 1];
    // Instrument 0 is treated as any instrument.
    mInstrumentId = shown->mInstrument == 0 ? kAnyInstrument : ToInstrumentId(shown->mInstrument);
    mPresetMode = mInstrumentId == kModeOneInstrument ? 1 : kAnyMode;

    PresetBrowserController& controller = Controller();
    // The nodes made below point at the elements of mPresets. It is replaced only after the old
    // tree is gone, and must not change while the new one is in use.
    mPresets = controller.GetPresets(mPresetMode, mInstrumentId);

    auto all = std::make_unique<MCBTreeNode>(mRootFolderNames[0], false);
    for (const PresetDataId& preset : mPresets)
        all->AddChild(std::make_unique<MCBPresetTreeNode>(preset));
    mRootNode->AddChild(std::move(all));
    if (ControllerIsNarrowed(controller))
    {
        auto filter = std::make_unique<MCBTreeNode>(mRootFolderNames[1], false);
        FillFromResultList(*filter, controller);
        mRootNode->AddChild(std::move(filter));
    }

    // Folders by name; a name listed twice keeps its first place.
    std::vector<std::unique_ptr<MCBTreeNode>> folders;
    std::unordered_map<std::string, MCBTreeNode*> byName;
    for (const std::string& name : FolderNames(controller))
        if (byName.count(name) == 0)
        {
            folders.push_back(std::make_unique<MCBTreeNode>(name, false));
            // The raw pointer stays valid while the vector grows and when the folder moves into
            // the root, because the node itself stays where it is on the heap.
            byName.emplace(name, folders.back().get());
        }
    for (const PresetDataId& preset : mPresets)
    {
        // The type decides first and the subtype is the fallback. If Lead was replaced by its
        // subtypes, a preset of type Lead and subtype Soft lands in Soft. A preset matching
        // neither is found in the folder of all presets.
        auto folder = byName.find(preset.mType);
        if (folder == byName.end())
            folder = byName.find(preset.mSubtype);
        if (folder != byName.end())
            folder->second->AddChild(std::make_unique<MCBPresetTreeNode>(preset));
    }
    // Folders that received no preset are dropped here, after the filling.
    for (auto& folder : folders)
        if (folder->HasChildren())
            mRootNode->AddChild(std::move(folder));
}

// Looks for the loaded preset in the folder that matches the controller's filters: a single
// selected type, else the filter folder, else all presets. It needs the tree CreateDataTree has
// built.
MCBTreeNode* MCBToolbarBrowser::GetDefaultItem()
{
    PresetBrowserController& controller = Controller();
    const bool narrowed = ControllerIsNarrowed(controller);
    const FilterTypesController& types = controller.GetTypesController();
    MCBTreeNode* folder = nullptr;
    bool inAll = false;
    // The search can fail, for instance when that type was replaced by its subtypes or its folder
    // was empty, so folder may be null from here on.
    if (types.mSelection.size() == 1 && !controller.HasActiveFiltersExceptTypes())
        folder = mRootNode->FindChild(*types.mSelection.begin());
    else if (narrowed)
        folder = mRootNode->GetChild(1);
    else
    {
        folder = mRootNode->GetChild(0);
        inAll = true;
    }

    const std::string& loadedName = mPresetManager->GetCurrentPreset().mId.mName;
    if (MCBTreeNode* found = folder != nullptr ? folder->FindChild(loadedName) : nullptr)
    {
        // Remembered so that choosing another preset of the same folder does not count as a folder
        // change in SelectItem.
        mLastFolderName = std::string(folder->GetName());
        if (mListener != nullptr)
            mListener->OnBrowserClicked(this);
        return found;
    }
    if (!inAll)
    {
        // The narrowed folder lacks the loaded preset, so the folder itself is selected. A folder
        // is no preset node, so SelectItem stops after the base class part and loads nothing.
        SelectItem(folder, false, true);
        return folder;
    }
    MCBTreeNode* first = mRootNode->FindFirstLeaf();
    if (first != nullptr && first->GetParent() != nullptr)
        mLastFolderName = std::string(first->GetParent()->GetName());
    return first;
}

// ---- choosing a preset ------------------------------------------------------------------------------

void MCBToolbarBrowser::NarrowControllerTo(PresetBrowserController& ioController, const std::string& inFolder)
{
    // A subtype folder of a listed type narrows the subtypes, any other folder the types.
    std::vector<std::string> selection;
    // With Lead listed and Soft among its subtypes, folder Soft sets the subtype filter to Soft,
    // while folder Bass falls through and sets the type filter to Bass.
    if (!mShowSubtypesForTypes.empty())
    {
        const std::vector<std::string> types = ioController.GetPresetTypes(mPresetMode, {}, kAnyOrigin, mInstrumentId);
        for (const std::string& type : mShowSubtypesForTypes)
        {
            if (std::find(types.begin(), types.end(), type) == types.end())
                continue;
            const std::vector<std::string>* subtypes = SubtypesOf(type);
            if (subtypes != nullptr && std::find(subtypes->begin(), subtypes->end(), inFolder) != subtypes->end())
            {
                selection = {inFolder};
                break;
            }
        }
        if (!selection.empty())
            ioController.GetSubtypesController().SetSelection(selection, false);
    }
    // The folder of all presets sets neither filter; the list is still filtered again below.
    if (selection.empty() && inFolder != mRootFolderNames[0])
        ioController.GetTypesController().SetSelection({inFolder}, false);
    // Runs after the selections are set, so the active filters and the result list both reflect
    // them.
    ioController.RebuildActiveFilters();
    ioController.filterPresetList(true, true);
}

void MCBToolbarBrowser::RefillFilterFolder(PresetBrowserController& ioController, bool inKeep)
{
    MCBTreeNode* filter = mRootNode->GetChild(1);
    // Index 1 holds an ordinary folder when the tree was built without a filter folder, so the
    // name is checked before anything is cleared.
    if (filter == nullptr || filter->GetDisplayName() != mRootFolderNames[1])
        return;
    // Must precede ClearChildren, which destroys the node this may point to.
    if (filter->IsAncestorOf(mPreSelectedNode))
        mPreSelectedNode = nullptr;
    filter->ClearChildren();
    if (inKeep)
    {
        FillFromResultList(*filter, ioController);
        return;
    }
    // Removing the folder moves later folders up by one, from index 3 to 2 for example, so the
    // lists are refreshed from the tree.
    mRootNode->RemoveChild(1);
    UpdateListsFromSelection();
    RepaintLists();
    repaint();
}

// The base class handles the selection itself. Folders and mere pre-selection end there; a chosen
// preset goes on to adjust the filters and is handed to the controller and the toolbar.
void MCBToolbarBrowser::SelectItem(MCBTreeNode* inNode, bool inPreSelect, bool inFromNavigation)
{
    IMCBBrowser::SelectItem(inNode, inPreSelect, inFromNavigation);
    auto* presetNode = dynamic_cast<MCBPresetTreeNode*>(inNode);
    if (presetNode == nullptr || inPreSelect)
        return;
    PresetBrowserController& controller = Controller();
    // Preset, path and folder name are copied up front, because refilling the filter folder below
    // can destroy the chosen node.
    const PresetDataId preset = presetNode->GetPreset();
    const std::string path = controller.GetPresetFilePath(preset, true);
    const std::string folder(inNode->GetParent() != nullptr ? inNode->GetParent()->GetName() : std::string_view());
    const LibraryFilter page = controller.GetLibraryFilter();
    const std::vector<PresetRow>& results = controller.GetFilters().mPresetList;
    const bool listed = std::any_of(results.begin(), results.end(), [&](const PresetRow& inRow) { return inRow.filePath == path; });

    // The preset is already among the results of a narrowed page, so its filters stay. The cleared
    // name makes a later choice from a named folder count as a change.
    if (page != Library::All && listed)
        mLastFolderName.clear();
    else
    {
        // The filter folder is left out because it shows the current results, and choosing from it
        // should not replace the filters behind them.
        const bool folderChanged = folder != mLastFolderName && folder != mRootFolderNames[1];
        if (folderChanged && (folder == mRootFolderNames[0] || page == Library::Liked || page == Library::Tag ||
                              controller.HasActiveFiltersExceptTypes()))
        {
            // Filters from the former folder are dropped before the new narrowing, so the two do
            // not combine.
            controller.CancelPendingSelection(true);
            controller.ClearFilters(true);
            controller.SelectPresetInList(path);
        }
        // Read after the possible clearing above, so it describes the filters that remain in
        // force.
        bool narrowedAlready = ControllerIsNarrowed(controller);
        bool narrow = true;
        if (folder == mRootFolderNames[0])
        {
            const std::vector<uint64_t> at = mPreSelectedNode != nullptr ? mPreSelectedNode->GetIndexPath()
                                                                         : std::vector<uint64_t>();
            // Compares the first column's index with the place of the leading folders. A path
            // starting with 0, the folder of all presets, gives false, so no narrowing follows.
            narrow = !at.empty() && at.front() > (narrowedAlready ? 1u : 0u);
        }
        else if (!controller.HasActiveFiltersExceptTypes() && SelectsExactly(controller.GetTypesController(), folder))
            narrowedAlready = true;

        if (narrow && !narrowedAlready)
            NarrowControllerTo(controller, folder);
        // Runs after the narrowing so that the folder is filled from the new results. On the All
        // page without narrowing it is removed.
        if (folderChanged)
            RefillFilterFolder(controller, page != Library::All || narrow);
        mLastFolderName = folder;
    }

    // The row is set before the toolbar is told to take the selection, so that it takes this
    // preset and not the former one.
    controller.SetCurrentRow(preset, path, -1);
    if (IPresetToolbar* toolbar = controller.GetToolbar())
        toolbar->TakeSelectedPreset();
    if (mPreSelectedNode != nullptr)
    {
        // The index path is read again here, since removing the filter folder may have shifted it.
        // The loop stops at the shorter of path and lists, and skips columns without a list.
        const std::vector<uint64_t> at = mPreSelectedNode->GetIndexPath();
        for (size_t column = 0; column < at.size() && column < mLists.size(); ++column)
            if (mLists[column] != nullptr)
                mLists[column]->SelectIndex(size_t(at[column]), false);
    }
}

} // namespace Corvane::JuceCorvaneLib
