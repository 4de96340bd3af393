#pragma once
// MCBToolbarBrowser (element "MCBToolbarPresetBrowser"): the multi-column browser over the
// presets of the loaded preset's instrument. Its first column holds "All" (every preset),
// "Filter" (the preset browser's current result list, only while a filter is active or the
// browser lists the liked presets or one tag) and one folder per preset type; the types named in
// "show-subtypes-for-types" are shown as their subtypes instead, before the other types. Its
// second column lists the presets of the chosen folder.
//
// Choosing a preset does not load it here: the browser makes it the preset browser controller's
// selected preset, keeps the controller's filters in step with the folder it came from (a type
// folder narrows the controller to that type, "All" clears the filters), and the preset toolbar
// attached to the controller shows it and loads it after its delay. After a rebuild the loaded
// preset is selected again. Presets are never deleted from this browser.
// Threads: the message thread.

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class PresetBrowserController;

// A leaf standing for one preset. Its name and path part are the preset's name, so its path is
// its folder's name directly followed by the preset's name.
class MCBPresetTreeNode : public MCBTreeNode
{
public:
    // Points at a record that outlives the node.
    explicit MCBPresetTreeNode(const PresetDataId& inPreset);
    // Keeps its own copy (the records of the controller's result list go with its next query).
    static std::unique_ptr<MCBPresetTreeNode> Copying(const PresetDataId& inPreset);

    const PresetDataId& GetPreset() const { return *mPreset; }

private:
    std::optional<PresetDataId> mCopy;
    const PresetDataId* mPreset;
};

class MCBToolbarBrowser : public IMCBBrowser
{
public:
    // 105: presets of every instrument.
    static constexpr InstrumentId kAnyInstrument = kInstrumentCount;
    static constexpr int32_t kAnyMode = 2;

    // CException as the browser's attributes demand.
    static MCBToolbarBrowser* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                     Environment inEnvironment, IPresetManager* inPresetManager);
    MCBToolbarBrowser(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                      DeclarativeUI::ParamListDescription inParams, Environment inEnvironment,
                      IPresetManager* inPresetManager);

    // The three throw std::runtime_error "The preset Browser Controller hasn't been created yet"
    // without a controller (the tree then stays empty).
    void CreateDataTree() override;
    MCBTreeNode* GetDefaultItem() override;
    void SelectItem(MCBTreeNode* inNode, bool inPreSelect, bool inFromNavigation) override;
    bool DeleteItem(MCBTreeNode* /*inNode*/) override { return false; }
    void SaveSelectedItem() override {}

    InstrumentId GetInstrumentId() const { return mInstrumentId; }
    int32_t GetPresetMode() const { return mPresetMode; }
    const std::vector<std::string>& GetShowSubtypesForTypes() const { return mShowSubtypesForTypes; }
    const std::string& GetLastFolderName() const { return mLastFolderName; }

private:
    PresetBrowserController& Controller() const;
    // Whether the controller shows a narrowed list: the condition of the "Filter" folder.
    bool ControllerIsNarrowed(PresetBrowserController& ioController) const;
    // The type folders' names in their order: the listed types' subtypes, then the other types.
    std::vector<std::string> FolderNames(PresetBrowserController& ioController) const;
    // The subtypes of a type the instrument has, by the instrument's taxonomy; null for none.
    const std::vector<std::string>* SubtypesOf(const std::string& inType) const;
    void FillFromResultList(MCBTreeNode& ioFolder, PresetBrowserController& ioController);
    // The controller's list narrowed to the folder's type or subtype, and run again.
    void NarrowControllerTo(PresetBrowserController& ioController, const std::string& inFolder);
    // "Filter", when shown, refilled from the controller's list, or (inKeep false) taken away.
    void RefillFilterFolder(PresetBrowserController& ioController, bool inKeep);

    IPresetManager* mPresetManager;
    InstrumentId mInstrumentId = 0;
    int32_t mPresetMode = kAnyMode;
    std::vector<std::string> mShowSubtypesForTypes;
    std::string mLastFolderName;
    std::vector<PresetDataId> mPresets;
    std::vector<std::string> mRootFolderNames = {"All", "Filter"};
};

// The pieces of a list cut at every ";": pieces kept as written, a trailing ";" adds nothing.
std::vector<std::string> SplitTypeList(const std::string& inText);

} // namespace Corvane::JuceCorvaneLib
