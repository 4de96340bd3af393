// The file browser's operations on what it shows and on the disk: user folders (kept in a JSON
// list file), saving through "SaveFile", "Save As" and deletion after confirmation. Names typed
// by the user are one checked path component, and only the user's part of the tree (the "User"
// halves and the user folders, never the factory half) is ever removed from.
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"

#include "basictools/CException.h"
#include "basictools/FileReplace.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ITextInputPopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"

#include <boost/filesystem/path.hpp>
#include <juce_core/juce_core.h>

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;
// Limits the text input in SaveAs and the check in ConfirmSaveAs alike, so a name the field
// accepts is not refused for its length later.
constexpr int kMaxNameLength = 32;

// Resolves symbolic links and dot parts against the disk, so one folder reached by two spellings
// gives one string. It throws when the path does not exist, so callers wrap it in a try block.
std::string Canonical(const std::string& inPath)
{
    return fs::canonical(fs::absolute(fs::path(inPath))).string();
}
} // namespace

// The signal object comes into being on registration, which is why SaveImpl tests the pointer
// before emitting.
bool MCBFileBrowser::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "SaveFile")
        return IMCBBrowser::RegisterSignalImpl(inName);
    mSaveFileSignal = std::make_unique<TextSignal>();
    // The registry gets a raw pointer while mSaveFileSignal keeps ownership, so the signal must
    // not be reset while it can still be connected.
    RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(const std::string&)>, mSaveFileSignal.get());
    return true;
}

bool MCBFileBrowser::RegisterSlotImpl(const std::string& inName)
{
    using Text = const std::string&;
    // The handlers capture this and forward to the member functions. A name that matches no branch
    // goes on to the base class, whose answer is returned.
    if (inName == "Save")
        RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this] { SaveSelectedItem(); });
    else if (inName == "SaveAs")
        RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this] { SaveAs(); });
    else if (inName == "AddUserFolder")
        RegisterSlot<void(Text)>(inName, DeclarativeUI::e_void_string, [this](Text inPath) { AddUserPath(inPath); });
    else if (inName == "RemoveUserFolder")
        RegisterSlot<void(Text)>(inName, DeclarativeUI::e_void_string, [this](Text inPath) { RemoveUserPath(inPath, true); });
    else if (inName == "DeletePreSelected")
        RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [] {});
    else
        return IMCBBrowser::RegisterSlotImpl(inName);
    return true;
}

void MCBFileBrowser::InitAfterAllGUILoaded(SShared& ioShared)
{
    IMCBBrowser::InitAfterAllGUILoaded(ioShared);
    mTextInputPopup = dynamic_cast<ITextInputPopup*>(GetRequiredComponent(ioShared, "TextInputPopup", "", ""));
    // The cast gives null for a component of another type. Throwing here turns a wrong layout into
    // an error at load time instead of a Save As that does nothing.
    if (mTextInputPopup == nullptr)
        throw CException("Mandatory component TextInputPopup has wrong type.", "GetRequiredComponentAs", __LINE__);
}

// ---- user folders -----------------------------------------------------------------------------------

std::string MCBFileBrowser::UserFoldersFilePath() const
{
    return ResourcesFolder() + "/" + mUserFoldersFile;
}

void MCBFileBrowser::LoadUserFolders()
{
    // Cleared before any early return, so a missing or unusable file leaves an empty list and not
    // the entries of an earlier load.
    mUserFolders.clear();
    const juce::File file{juce::String(UserFoldersFilePath())};
    if (mUserFoldersFile.empty() || !file.existsAsFile())
        return;
    // Text that does not parse gives a value that is no object, and a property of another type
    // gives no array; both end with an empty list. Entries other than strings are skipped: ["/a",
    // 3] loads "/a" alone.
    const juce::var json = juce::JSON::parse(file.loadFileAsString());
    const juce::var folders = json.isObject() ? json.getProperty("user-folders", {}) : juce::var();
    if (const juce::Array<juce::var>* array = folders.getArray())
        for (const juce::var& entry : *array)
            if (entry.isString())
                mUserFolders.push_back(entry.toString().toStdString());
}

// AddUserPath uses this to refuse duplicates, and the delete functions use it to tell a list entry
// from content on disk.
bool MCBFileBrowser::IsListedUserFolder(const std::string& inPath) const
{
    return std::any_of(mUserFolders.begin(), mUserFolders.end(),
                       [&inPath](const std::string& inFolder) { return SamePathByComponents(inFolder, inPath); });
}

void MCBFileBrowser::SaveUserFolders()
{
    const std::string path = UserFoldersFilePath();
    // An error from creating the parent folder is not examined here, because the write below then
    // fails and reports its own reason.
    std::error_code error;
    if (!fs::exists(path, error))
        fs::create_directories(fs::path(path).parent_path(), error);
    juce::Array<juce::var> folders;
    for (const std::string& folder : mUserFolders)
        folders.add(juce::String(folder));
    // The juce::var made from this pointer below holds it by reference count, so it must not be
    // deleted by hand.
    auto* object = new juce::DynamicObject();
    object->setProperty("user-folders", folders);
    std::string failure;
    // A failed write is only logged. The list in memory keeps its change, so the list and the file
    // can differ until a later save succeeds.
    if (!WriteFileIfChanged(path, juce::JSON::toString(juce::var(object)).toStdString(), &failure))
        CLOG("gui", CLog::kError, "Could not save the user folder list ", mUserFoldersFile, ": ", failure);
}

void MCBFileBrowser::ShowUserFolderError()
{
    if (mConfirmationPopup == nullptr)
        return;
    mConfirmationPopup->SetType(0);
    mConfirmationPopup->SetTitle("User Folder Error");
    mConfirmationPopup->SetMessage("Hard drives cannot be added as a user folder.\nOnly folders containing audio files can be added.");
    mConfirmationPopup->SetButton(0, "Ok", [] { return true; }, true, true);
    mConfirmationPopup->Open();
}

// Stores the canonical form of the path, then saves and rebuilds. A path that cannot be resolved
// is logged and reported in the popup, and the list stays as it was.
void MCBFileBrowser::AddUserPath(const std::string& inPath)
{
    std::string path;
    try
    {
        path = Canonical(inPath);
    }
    catch (const std::exception&)
    {
        CLOG("filesystem", CLog::kError, "Tried to add unsupported user path to MCB : ", GetTitle(), ". Error path is : ", inPath);
        ShowUserFolderError();
        return;
    }
    // A folder already listed causes neither a write nor a rebuild.
    if (IsListedUserFolder(path))
        return;
    mUserFolders.push_back(path);
    SaveUserFolders();
    RefreshData();
}

// Takes the folder off the list and leaves the disk alone. DeleteItem passes false for inRefresh
// because the confirmation handler rebuilds afterwards; the slot passes true.
void MCBFileBrowser::RemoveUserPath(const std::string& inPath, bool inRefresh)
{
    std::string path;
    try
    {
        path = Canonical(inPath);
    }
    catch (const std::exception&)
    {
        CLOG("filesystem", CLog::kError, "Tried to delete unsupported user path to MCB : ", GetTitle(), ". Error path is : ",
             inPath);
        return;
    }
    // Entries loaded from the file are stored as written there, so they are compared by components
    // and not as plain strings.
    const auto listed = std::find_if(mUserFolders.begin(), mUserFolders.end(),
                                     [&path](const std::string& inFolder) { return SamePathByComponents(inFolder, path); });
    if (listed != mUserFolders.end())
        mUserFolders.erase(listed);
    SaveUserFolders();
    if (inRefresh)
        RefreshData();
}

// ---- saving -------------------------------------------------------------------------------------------

void MCBFileBrowser::SaveSelectedItem()
{
    if (mSelectedNode != nullptr)
        SaveImpl(mSelectedNode->GetPath(false));
}

// Publishes the name, lets the signal's receiver write the file, rebuilds the tree and selects
// again. That order matters: the scan can only list a file that is already on disk, and the
// default item is looked up by the parameter.
void MCBFileBrowser::SaveImpl(const std::string& inPath)
{
    // Applies when the name parameter is bound and the full item parameter is not. Only the last
    // extension is cut, so "/u/My.Pad.xml" is written as "My.Pad".
    if (RoleId(kSelectedItem) == -1 && RoleId(kSelectedItemName) != -1)
    {
        const std::string name = fs::path(inPath).filename().string();
        const size_t dot = name.rfind('.');
        WriteTextParam(kSelectedItemName, dot == std::string::npos ? name : name.substr(0, dot), false);
    }
    if (mSaveFileSignal)
        (*mSaveFileSignal)(inPath);
    try
    {
        BuildTree();
    }
    catch (const std::exception& e)
    {
        CLOG("filesystem", CLog::kError, "Folder ", e.what(), "SaveImpl", "343");
    }
    // Both pointers referred to nodes of the tree before the rebuild, so they are set again from
    // the current one.
    mSelectedNode = GetDefaultItem();
    mPreSelectedNode = mSelectedNode;
}

void MCBFileBrowser::SaveAs()
{
    if (mUserDirectory.empty())
        CLOG("init", CLog::kDebug, "User folder is none. Can't save file.");
    if (mTextInputPopup == nullptr)
        return;
    // Copied into a string because the display name is a view into text owned elsewhere.
    const std::string initial = mSelectedNode != nullptr ? std::string(mSelectedNode->GetDisplayName()) : std::string();
    mTextInputPopup->Setup([this](const std::string& inText) { return ConfirmSaveAs(inText); }, "Save As", "", initial,
                           kMaxNameLength);
    mTextInputPopup->Open();
}

bool MCBFileBrowser::ConfirmSaveAs(const std::string& inText)
{
    if (inText.empty())
        return false;
    // The name becomes one file of the user directory: one path component, nothing reserved.
    const std::string file = inText + (mExtensions.empty() ? std::string() : mExtensions.front());
    // The length and character rules apply to the typed name, the component rule to the name with
    // its extension, since that is what gets joined to the folder. A refusal keeps the input open
    // for another try.
    if (CheckFileNameValidity(inText, kMaxNameLength) != 0 || !IsSinglePathComponent(file))
        return false;
    // Adds a separator only where one is needed: "/u" and "/u/" both give "/u/Pad.xml".
    const std::string target = mUserDirectory.empty() || mUserDirectory.back() == '/' ? mUserDirectory + file
                                                                                       : mUserDirectory + "/" + file;
    std::error_code error;
    // The status is taken without following links, so a symbolic link whose target is gone still
    // counts as an existing entry and leads to the question.
    if (fs::exists(fs::symlink_status(target, error)))
    {
        if (mConfirmationPopup != nullptr)
        {
            mConfirmationPopup->SetType(0);
            mConfirmationPopup->SetMessage("File '" + inText + "' already exists. Do you want to replace it?");
            // The target is captured by value because the handler runs after this function has
            // returned.
            mConfirmationPopup->SetButton(0, "Ok", [this, target] {
                SaveImpl(target);
                return true;
            }, true, true);
            mConfirmationPopup->SetButton(1, "Cancel", [] { return true; }, true, true);
            mConfirmationPopup->Open();
        }
        // Closes the text input while the question is open; the file is written from the Ok
        // handler.
        return true;
    }
    SaveImpl(target);
    if (mItemNameChangedSignal)
        (*mItemNameChangedSignal)(inText);
    return true;
}

// ---- deleting -----------------------------------------------------------------------------------------

void MCBFileBrowser::DeleteItemWithConfirmation(MCBTreeNode* inNode)
{
    if (inNode == nullptr)
        return;
    // Nodes that are not user folders, such as files, take the base class's confirmation. The rest
    // of this function removes a list entry.
    const auto* node = dynamic_cast<const MCBFileBrowserTreeNode*>(inNode);
    if (node == nullptr || !node->mIsUserFolder)
    {
        IMCBBrowser::DeleteItemWithConfirmation(inNode);
        return;
    }
    // Folders below a user folder are not list entries themselves, so a request for one of them
    // ends here.
    if (node->mDepth != 0 || !IsListedUserFolder(node->GetPath(false)) || mConfirmationPopup == nullptr)
        return;
    const std::string message = "Are you sure you want to remove this folder (it will not be deleted from the disk) ?";
    mConfirmationPopup->SetType(1);
    mConfirmationPopup->SetTitle("Remove Folder");
    mConfirmationPopup->SetMessage(message);
    mConfirmationPopup->FitToMessage(message);
    // Keeps the index path and the file path instead of the node pointer, because the tree may be
    // rebuilt while the popup is open. The node is looked up again on Ok.
    mConfirmationPopup->SetButton(0, "Ok", [this, at = inNode->GetIndexPath(), path = inNode->GetPath(false)] {
        if (DeleteItemAndUpdate(FindNodeAgain(at, path)))
            RefreshData();
        return true;
    }, true, true);
    mConfirmationPopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mConfirmationPopup->Open();
}

bool MCBFileBrowser::IsInsideUserContent(const std::string& inPath) const
{
    const fs::path target(inPath);
    const auto inside = [&target](const fs::path& inRoot) {
        return IsInsideFolder(boost::filesystem::path(inRoot.string()), boost::filesystem::path(target.string()));
    };
    if (std::any_of(mUserFolders.begin(), mUserFolders.end(), [&](const std::string& inFolder) { return inside(inFolder); }))
        return true;
    // With both halves in use the last root folder is the user's. Otherwise the first root folder
    // counts, minus paths with a "Factory" folder. Either way mRootFolders must not be empty.
    if (mUsesFactoryUserPath)
        return inside(fs::path(mBaseFolder) / mRootFolders.back());
    // Normalizing comes before the search, so "/r/x/../Factory/a.wav" is recognized as
    // "/r/Factory/a.wav" and rejected. The comparison is case-sensitive.
    return inside(fs::path(mBaseFolder) / mRootFolders.front()) &&
           target.lexically_normal().generic_string().find("/Factory/") == std::string::npos;
}

bool MCBFileBrowser::DeleteItem(MCBTreeNode* inNode)
{
    if (inNode == nullptr)
        return false;
    const std::string path = inNode->GetPath(false);
    // A listed folder of the first column only leaves the list, so this returns before the code
    // that removes from disk.
    if (inNode->mDepth == 0 && !inNode->IsLeaf() && IsListedUserFolder(path))
    {
        RemoveUserPath(path, false);
        return true;
    }
    std::error_code error;
    // Factory content stays as it is, and nothing outside the user's folders is ever removed.
    const bool allowed = !inNode->mIsFactory && IsInsideUserContent(path);
    // The short circuit keeps the disk untouched when the path is not allowed. The call removes a
    // file or an empty folder; a folder with content fails and sets the error.
    const bool removed = allowed && fs::remove(path, error);
    if (!removed)
    {
        // The reason stays empty when removal was allowed and raised no error, which means nothing
        // existed at that path.
        const std::string reason = !allowed ? "not inside the user's folders" : error ? error.message() : std::string();
        CLOG("MCBFileBrowser", CLog::kError, "Failed to remove file", path, "Error code:", reason);
    }
    return removed;
}

} // namespace Corvane::JuceCorvaneLib
