// The sample browser's file operations: samples and folders imported into the user banks, the
// explorer-folder file, and the deletion of user banks, explorer entries and sample files. Every
// path built from a name stays inside the samples folder.
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowser.h"

#include "basictools/PathUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/GuiLog.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
// A path as the log writes it: quoted, a quote or an ampersand inside preceded by an ampersand.
std::string Quoted(const std::string& inPath)
{
    std::string text = "\"";
    for (const char c : inPath)
    {
        if (c == '"' || c == '&')
            text += '&';
        text += c;
    }
    return text + "\"";
}

// The first free name of the pattern: the path itself, else "(n)" inserted before the extension
// of a file or appended to a folder.
fs::path FreeName(const fs::path& inPath, bool inFolder)
{
    std::error_code error;
    fs::path candidate = inPath;
    for (int n = 1; fs::exists(candidate, error); ++n)
    {
        const std::string suffix = "(" + std::to_string(n) + ")";
        candidate = inFolder ? fs::path(inPath.string() + suffix)
                             : inPath.parent_path() / (inPath.stem().string() + suffix + inPath.extension().string());
    }
    return candidate;
}

// Whether the path lies strictly inside the folder (both made canonical as far as they exist).
bool Inside(const fs::path& inPath, const std::string& inFolder)
{
    if (inFolder.empty())
        return false;
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(inFolder, error);
    const fs::path path = fs::weakly_canonical(inPath, error);
    if (error)
        return false;
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end() && at != path.end() && !at->empty();
}

// A single folder name, not a path: no separator, not "." or "..".
bool IsPlainName(const std::string& inName)
{
    return !inName.empty() && inName != "." && inName != ".." && inName.find('/') == std::string::npos &&
           inName.find('\\') == std::string::npos;
}
} // namespace

void NewSampleBrowser::ImportSample(const std::string& inPath, bool inRefresh, bool inSelect)
{
    const std::string name = fs::path(inPath).filename().string();
    if (!IsSoundDesignMode() && mBrowsedBankRoot == FactoryRoot())
        SwitchToBankList(false, mDefaultUserBank);
    const fs::path folder = mSamplesRoot + "/" + mBrowsedBankRoot + "/" + mBrowsedBank;
    if (!IsPlainName(name) || !Inside(folder / name, mSamplesRoot))
    {
        JCL_LOG_AT("sample", CLog::kError, "Cannot copy file ", Quoted(inPath), " to ", (folder / name).string(),
                   ": the target lies outside the samples folder");
        if (inRefresh)
            Refresh(false, true, true, false);
        return;
    }
    std::error_code error;
    if (!fs::exists(folder, error) && !fs::create_directories(folder, error) && error)
        JCL_LOG_AT("sample", CLog::kError, "Cannot create directory ", Quoted(folder.string()), ": ", error.message());
    const fs::path target = FreeName(folder / name, false);
    error.clear();
    if (!fs::copy_file(inPath, target, fs::copy_options::none, error) || error)
        JCL_LOG_AT("sample", CLog::kError, "Cannot copy file ", Quoted(inPath), " to ", target.string(), ": ",
                   error.message());
    else if (inSelect)
        OnSampleSelected(target.string(), false, 0);
    if (inRefresh)
        Refresh(false, true, true, false);
}

void NewSampleBrowser::UpdateExplorerFolderFile(const std::string& inPath, bool inAdd)
{
    const std::string file = mSamplesRoot + "/" + NewSampleBankList::kExplorerFolderFile;
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    std::error_code error;
    const bool exists = fs::exists(file, error);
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
        JCL_LOG_AT("internal", CLog::kError, "Cannot parse ", file, " file. File is corupted.");
        return;
    }
    if (root == nullptr)
        return;
    xml_tools::Node* found = nullptr;
    for (xml_tools::Node* entry = root->first_node("folderpath"); entry != nullptr && found == nullptr;
         entry = entry->next_sibling("folderpath"))
        if (const auto* path = entry->first_attribute("path"); path != nullptr && path->value() == inPath)
            found = entry;
    if (inAdd)
    {
        if (found != nullptr)
            return;
        xml_tools::Node* entry = xml_tools::AddElement(*document, "folderpath", root);
        xml_tools::AddAttribute(*document, entry, "path", inPath);
    }
    else
    {
        if (found == nullptr)
            return;
        root->remove_node(found);
        Fire(mRemovedFolder, inPath);
    }
    if (!xml_tools::SaveDocument(file, document))
        JCL_LOG_AT("internal", CLog::kError, "Cannot write ", file, " file.");
}

void NewSampleBrowser::ImportFolder(const std::string& inPath, bool inRefresh)
{
    if (mUserListShown && mSampleList != nullptr)
    {
        mSampleList->SetFolder(inPath, inRefresh, false, false);
        UpdateExplorerFolderFile(inPath, true);
        mBrowsedBank = inPath;
        Refresh(true, true, false, false);
        return;
    }
    std::error_code error;
    if (!fs::is_directory(inPath, error))
    {
        JCL_LOG_AT("sample", CLog::kError, inPath, " is not a valid folder path.");
        return;
    }
    const std::string userRoot = mSamplesRoot + "/" + UserRoot();
    const std::string source = fs::path(inPath).lexically_normal().string();
    std::string name = fs::path(source).filename().string();
    if (name.empty())
        name = fs::path(source).parent_path().filename().string();
    if (!IsPlainName(name) || !Inside(fs::path(userRoot) / name, mSamplesRoot))
    {
        JCL_LOG_AT("sample", CLog::kError, inPath, " is not a valid folder path.");
        return;
    }
    const fs::path target = FreeName(fs::path(userRoot) / name, true);
    name = target.filename().string();
    if (!fs::create_directories(target, error) && error)
        JCL_LOG_AT("sample", CLog::kError, "Cannot create directory ", Quoted(target.string()), ": ", error.message());
    for (fs::directory_iterator it(inPath, error), end; !error && it != end; it.increment(error))
    {
        std::error_code status;
        if (!fs::is_regular_file(it->path(), status) || !HasAcceptedExtension(it->path().string(), mSampleList->GetExtensions()))
            continue;
        const fs::path destination = target / it->path().filename();
        std::error_code copy;
        if (!fs::copy_file(it->path(), destination, fs::copy_options::none, copy) || copy)
            JCL_LOG_AT("sample", CLog::kError, "Cannot copy ", Quoted(it->path().string()), " to ",
                       Quoted(destination.string()), ": ", copy.message());
    }
    SwitchToBankList(false, name);
    if (inRefresh)
        Refresh(true, true, true, false);
}

void NewSampleBrowser::AddSamples(const std::string& inPaths)
{
    const std::vector<std::string> parts = SplitAtSemicolons(inPaths);
    const bool single = parts.size() == 1;
    for (const std::string& part : parts)
        ImportSample(part, single, single);
    Refresh(false, true, true, false);
}

void NewSampleBrowser::AddMultipleSamples(const std::string& inPaths)
{
    std::string rest = inPaths;
    for (bool more = true; more;)
    {
        const size_t at = rest.find(';');
        more = at != std::string::npos;
        const std::string token = more ? rest.substr(0, at) : rest;
        std::error_code error;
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
    if (mUserListShown)
    {
        UpdateExplorerFolderFile(inBank, false);
        if (inBank.empty() || mBrowsedBank.find(inBank) != std::string::npos)
            mBrowsedBank.clear();
        Refresh(true, true, true, false);
        if (mCurrentBankList != nullptr && (inBank == mLoadedBank || mCurrentBankList->GetItemCount() == 0))
            mLoadedBank.clear();
        return;
    }
    // Only a user bank, named by one plain folder name, is ever deleted.
    const std::string userRoot = mSamplesRoot + "/" + UserRoot();
    const fs::path folder = fs::path(userRoot) / inBank;
    std::error_code error;
    if (!IsPlainName(inBank) || !Inside(folder, userRoot) || fs::is_symlink(folder, error) ||
        !fs::is_directory(folder, error))
    {
        JCL_LOG_AT("sample", CLog::kError, "Refused to delete the bank ", Quoted(inBank), ": not a user bank");
        return;
    }
    if (fs::remove_all(folder, error) == static_cast<std::uintmax_t>(-1) || error)
        return;
    if (inBank == mBrowsedBank)
        SwitchToBankList(true, mDefaultBank);
    if (inBank == mLoadedBank)
    {
        mLoadedBankRoot = FactoryRoot();
        mLoadedBank = mDefaultBank;
        mLoadedSamplePath.clear();
    }
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::kBankRemoved));
    Fire(mRemovedFolder, folder.string());
}

void NewSampleBrowser::OnSampleRemoved(const std::string& inPath)
{
    // Only a file the sample list shows, inside the folder it shows.
    bool listed = false;
    if (mSampleList != nullptr)
        for (const auto& row : mSampleList->GetItems())
            listed = listed || (row->GetTitle() == inPath && !row->mIsFolder && !row->mIsDefault);
    std::error_code error;
    if (inPath.empty() || !listed || !Inside(inPath, mSampleList->GetFolder()) || !fs::is_regular_file(inPath, error))
    {
        JCL_LOG_AT("sample", CLog::kError, "Refused to delete the sample ", Quoted(inPath));
        return;
    }
    if (!juce::File(inPath).deleteFile())
        return;
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::kSampleRemoved));
    Fire(mRemovedSample, inPath);
}

} // namespace Corvane::JuceCorvaneLib
