// The sample browser's file operations: samples and folders imported into the user banks, the
// explorer-folder file, and the deletion of user banks, explorer entries and sample files. Every
// path built from a name stays inside the samples folder.
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowser.h"

#include "jucecorvanelib/src/SampleBrowser/SampleBrowserShared.h"
#include "jucecorvanelib/src/SampleBrowser/SampleFiles.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/GuiLog.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

using namespace SampleFiles;

// Copies one sample into the browsed bank, then optionally selects the copy and reloads the lists.
// The browsed bank decides the destination, so callers set it by browsing and not by an argument.
void NewSampleBrowser::ImportSample(const std::string& inPath, bool inRefresh, bool inSelect)
{
    // The switch has to come before the folder is built, because the path below is put together
    // from the browsed root and bank.
    if (!IsSoundDesignMode() && mBrowsedBankRoot == FactoryRoot())
        SwitchToBankList(false, mDefaultUserBank);
    // With the samples root "S", the browsed root "User/Kits" and the bank "Drums", the copy goes
    // to "S/User/Kits/Drums".
    const fs::path folder = mSamplesRoot + "/" + mBrowsedBankRoot + "/" + mBrowsedBank;
    const fs::path target = CopySample(inPath, folder, mSamplesRoot);
    // An empty target means that no copy was made. The selection is then left alone, while a
    // requested refresh still runs.
    if (!target.empty() && inSelect)
        OnSampleSelected(target.string(), false, 0);
    if (inRefresh)
        Refresh(false, true, true, false);
}

// Loads the explorer-folder file, finds the entry for the path, changes the tree in memory and
// writes the whole document back. Each early return leaves the file on disk untouched.
void NewSampleBrowser::UpdateExplorerFolderFile(const std::string& inPath, bool inAdd)
{
    const std::string file = mSamplesRoot + "/" + NewSampleBankList::kExplorerFolderFile;
    // The document and the buffer are declared outside the try block because root is used until
    // the save at the end, and its nodes belong to the document.
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    std::error_code error;
    const bool exists = fs::exists(file, error);
    // Removing from a missing file leaves nothing to do; adding creates the document instead.
    if (!exists && !inAdd)
        return;
    xml_tools::Node* root = nullptr;
    try
    {
        if (exists)
            root = xml_tools::LoadRootNode(file, document, buffer, true);
        else if ((root = xml_tools::CreateDocument(document)) == nullptr)
        {
            JCL_LOG_AT("internal", CLog::kError, "Error on creating ", file, " file.");
            return;
        }
    }
    catch (const std::exception&)
    {
        // Returning here keeps a file that cannot be parsed as it is, instead of replacing it with
        // a fresh one that holds a single entry.
        JCL_LOG_AT("internal", CLog::kError, "Cannot parse ", file, " file. File is corupted.");
        return;
    }
    if (root == nullptr)
        return;
    xml_tools::Node* found = nullptr;
    // Paths are compared as exact text, so "/a/Loops" and "/a/Loops/" count as two entries. The
    // loop ends at the first match.
    for (xml_tools::Node* entry = root->first_node("folderpath"); entry != nullptr && found == nullptr;
         entry = entry->next_sibling("folderpath"))
        if (const auto* path = entry->first_attribute("path"); path != nullptr && path->value() == inPath)
            found = entry;
    if (inAdd)
    {
        // A folder already listed is not added twice, and the file is not rewritten.
        if (found != nullptr)
            return;
        xml_tools::Node* entry = xml_tools::AddElement(*document, "folderpath", root);
        xml_tools::AddAttribute(*document, entry, "path", inPath);
    }
    else
    {
        if (found == nullptr)
            return;
        // Only the entry goes; the folder it names stays on the disk.
        root->remove_node(found);
        Fire(mRemovedFolder, inPath);
    }
    if (!xml_tools::SaveDocument(file, document))
        JCL_LOG_AT("internal", CLog::kError, "Cannot write ", file, " file.");
}

// While the user list is shown the folder is used in place and only registered in the explorer
// file. Otherwise it is copied below the user root as a new bank.
void NewSampleBrowser::ImportFolder(const std::string& inPath, bool inRefresh)
{
    if (mUserListShown && mSampleList != nullptr)
    {
        mSampleList->SetFolder(inPath, inRefresh, false, false);
        UpdateExplorerFolderFile(inPath, true);
        // In the user list a bank is known by its full path, not by a plain folder name.
        mBrowsedBank = inPath;
        Refresh(true, true, false, false);
        return;
    }
    const std::string name = CopyFolderAsBank(inPath, mSamplesRoot + "/" + UserRoot(), mSampleList->GetExtensions());
    // An empty name means no bank was made, so the browsed bank stays as it was.
    if (name.empty())
        return;
    SwitchToBankList(false, name);
    if (inRefresh)
        Refresh(true, true, true, false);
}

void NewSampleBrowser::AddSamples(const std::string& inPaths)
{
    const std::vector<std::string> parts = SplitAtSemicolons(inPaths);
    // Only a lone path gets selected. For "a.wav;b.wav" both imports run without selection or
    // refresh, and the call at the end refreshes once.
    const bool single = parts.size() == 1;
    for (const std::string& part : parts)
        ImportSample(part, single, single);
    Refresh(false, true, true, false);
}

// Takes folders and files mixed in one list and refreshes all lists once at the end, since each
// import is told not to.
void NewSampleBrowser::AddMultipleSamples(const std::string& inPaths)
{
    std::string rest = inPaths;
    for (bool more = true; more;)
    {
        // For "a.wav;b.wav" the first pass finds the separator at 5, imports "a.wav" and keeps
        // "b.wav". The second finds none, so more is false and "b.wav" is imported and selected.
        const size_t at = rest.find(';');
        more = at != std::string::npos;
        const std::string token = more ? rest.substr(0, at) : rest;
        std::error_code error;
        // The overloads with an error code do not throw on a bad path. A token that is neither a
        // folder nor an accepted file is skipped, and the loop goes on.
        if (fs::is_directory(token, error))
            ImportFolder(token, false);
        else if (fs::is_regular_file(token, error) && mSampleList != nullptr &&
                 HasAcceptedExtension(token, mSampleList->GetExtensions()))
            ImportSample(token, false, !more);
        if (more)
            rest = rest.substr(at + 1);
    }
    Refresh(true, true, true, false);
}

void NewSampleBrowser::OnBankRemoved(const std::string& inBank)
{
    // In the user list a bank is just an explorer entry, so no folder is deleted on this branch.
    if (mUserListShown)
    {
        UpdateExplorerFolderFile(inBank, false);
        if (inBank.empty() || mBrowsedBank.find(inBank) != std::string::npos)
            mBrowsedBank.clear();
        Refresh(true, true, true, false);
        // The item count is read after the refresh, so that it reflects the list without the
        // removed entry.
        if (mCurrentBankList != nullptr && (inBank == mLoadedBank || mCurrentBankList->GetItemCount() == 0))
            mLoadedBank.clear();
        return;
    }
    // Only a user bank, named by one plain folder name, is ever deleted.
    const fs::path folder = DeleteUserBank(mSamplesRoot + "/" + UserRoot(), inBank);
    // An empty result means nothing was deleted, so the state stays and no signal is sent.
    if (folder.empty())
        return;
    if (inBank == mBrowsedBank)
        SwitchToBankList(true, mDefaultBank);
    // The loaded bank can differ from the browsed one, so it is tested on its own and falls back
    // to the default factory bank with no sample.
    if (inBank == mLoadedBank)
    {
        mLoadedBankRoot = FactoryRoot();
        mLoadedBank = mDefaultBank;
        mLoadedSamplePath.clear();
    }
    // The message queue takes ownership of the message and delivers it later, after this callback
    // has returned to the list that made the call.
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::kBankRemoved));
    Fire(mRemovedFolder, folder.string());
}

void NewSampleBrowser::OnSampleRemoved(const std::string& inPath)
{
    if (!SampleBrowserShared::MayDeleteSample(mSampleList, inPath))
        return;
    // JUCE also reports success for a file that no longer exists, so the lists are still told
    // about it. A failed deletion ends here without message or signal.
    if (!juce::File(inPath).deleteFile())
        return;
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::kSampleRemoved));
    Fire(mRemovedSample, inPath);
}

} // namespace Corvane::JuceCorvaneLib
