#pragma once
// MCBFileBrowser (element "MCBFileBrowser"): the multi-column browser over folders and files on
// disk. Its first column holds the entries of its root folders ("root-folder" below the resources
// folder, or below the samples folder with "uses-sample-folder"; with "uses-factory-user-path"
// a "Factory" and a "User" half) and the user folders listed in the JSON file
// "user-folders-file"; deeper columns one folder level each. Only files of "extensions" (or the
// legacy "wildcards") are listed, folders of "ignore-folder" are never entered, empty folders are
// left out, symbolic links are skipped. Columns sort "Factory" first and "User" last, folders
// before files, then in natural order. Content of the "Factory" half is protected.
//
// After every rebuild the browser chooses the file its "selected-item" (else
// "selected-item-name") parameter names. Slots "AddUserFolder" and "RemoveUserFolder" (a path)
// change the user folders (never the folders on disk); "Save" and "SaveAs" emit "SaveFile" with
// the path the owner of the data writes, then rebuild; an item's delete icon removes a user
// folder from the list or, after confirmation, a file (or empty folder) of the user's part.
// Threads: the message thread.

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include <list>

namespace Corvane::JuceCorvaneLib
{

class ITextInputPopup;

class MCBFileBrowserTreeNode : public MCBTreeNode
{
public:
    using MCBTreeNode::MCBTreeNode;
    // The file name without folders and extension.
    std::string_view GetDisplayName() const override;
    // The parent's path, "/" and the own part; the own part alone when it is absolute.
    std::string GetPath(bool inFolderOnly) const override;

    bool mIsUserFolder = false;
};

class MCBFileBrowser : public IMCBBrowser
{
public:
    static MCBFileBrowser* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                  Environment inEnvironment);
    MCBFileBrowser(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                   DeclarativeUI::ParamListDescription inParams, Environment inEnvironment);

    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void ParameterValueChanged(int32_t inParamId) override;
    MCBItemInfo GetItemInfo(size_t inColumn, size_t inRow) override;
    void DeleteItemWithConfirmation(MCBTreeNode* inNode) override;
    bool DeleteItem(MCBTreeNode* inNode) override;
    void SaveSelectedItem() override;
    void SortDataTree() override;
    MCBTreeNode* GetDefaultItem() override;
    void CreateDataTree() override;

    std::vector<MCBTreeNode*> ScanFolder(MCBTreeNode& ioParent, const std::string& inFolder, bool inTopLevel);
    void AddUserPath(const std::string& inPath);
    void RemoveUserPath(const std::string& inPath, bool inRefresh);
    void SaveUserFolders();
    void SaveAs();
    void SaveImpl(const std::string& inPath);
    // The "Save As" validation of a typed name: false keeps the text input open.
    bool ConfirmSaveAs(const std::string& inText);

    const std::string& GetBaseFolder() const { return mBaseFolder; }
    const std::string& GetUserDirectory() const { return mUserDirectory; }
    const std::list<std::string>& GetUserFolders() const { return mUserFolders; }
    const std::vector<std::string>& GetRootFolders() const { return mRootFolders; }
    const std::vector<std::string>& GetExtensions() const { return mExtensions; }

private:
    std::string UserFoldersFilePath() const;
    void LoadUserFolders();
    bool IsListedUserFolder(const std::string& inPath) const;
    // Whether the path lies inside a root folder's "User" half or a user folder, never in the
    // factory half (the only places a file may be removed).
    bool IsInsideUserContent(const std::string& inPath) const;
    void ShowUserFolderError();

    std::string mBaseFolder;
    std::string mUserDirectory;
    std::vector<std::string> mExtensions;
    std::vector<std::string> mIgnoredFolders;
    bool mIgnoreSubFolders = false;
    bool mUsesSampleFolder = false;
    std::string mUserFoldersFile;
    ITextInputPopup* mTextInputPopup = nullptr;
    std::vector<std::string> mRootFolders;
    std::list<std::string> mUserFolders;
    std::unique_ptr<TextSignal> mSaveFileSignal;
};

// Paths equal component by component (runs of separators count as one).
bool SamePathByComponents(const std::string& inA, const std::string& inB);

} // namespace Corvane::JuceCorvaneLib
