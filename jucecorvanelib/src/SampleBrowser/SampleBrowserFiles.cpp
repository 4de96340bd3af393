// The first sample browser's imports into the user banks and its deletions of user banks and
// samples; the file work is SampleFiles', which keeps every path inside the samples folder.
#include "jucecorvanelib/src/SampleBrowser/SampleBrowser.h"

#include "jucecorvanelib/src/SampleBrowser/SampleBrowserShared.h"
#include "jucecorvanelib/src/SampleBrowser/SampleFiles.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using namespace SampleFiles;

// Brings outside files and folders into the user banks and takes user banks and samples off the
// disk. The batch imports funnel into AddFolder and AddSample, whose refresh flag lets them copy
// everything first and re-read the lists at the end. A removal deletes on disk first; only when
// that succeeds does it post a message for the lists and fire the signal with the deleted path.
void SampleBrowser::AddFolder(const std::string& inFolder, bool inRefresh)
{
    const std::string bank =
        CopyFolderAsBank(inFolder, mSamplesRoot + "/User" + Suffix(), mSampleList->GetExtensions());
    if (bank.empty())
        return;
    ShowBankList(false, bank);
    if (inRefresh)
        Refresh(true, true);
}

void SampleBrowser::AddSample(const std::string& inFile, bool inRefresh, bool inSelect)
{
    // The switch to the default user bank has to come before the target is built, because the copy
    // goes to whatever area and bank are shown at that moment. In sound design mode a shown
    // factory bank stays the target.
    if (!IsSoundDesignMode() && mShownArea == "Factory" + Suffix())
        ShowBankList(false, mDefaultUserBank);
    const fs::path target = CopySample(inFile, mSamplesRoot + "/" + mShownArea + "/" + mShownBank, mSamplesRoot);
    // A failed copy returns an empty path, so nothing is selected then.
    if (!target.empty() && inSelect)
        OnSampleSelected(target.string(), false, 0);
    if (inRefresh)
        Refresh(false, true);
}

void SampleBrowser::AddSamples(const std::string& inList)
{
    std::vector<std::string> parts;
    for (std::string& part : SplitAtSemicolons(inList))
        if (!part.empty())
            parts.push_back(std::move(part));
    // Empty parts were dropped first, so they don't count here: one real file is refreshed and
    // selected at once, while several are only copied and none of them is selected.
    const bool one = parts.size() == 1;
    for (const std::string& part : parts)
        AddSample(part, one, one);
    Refresh(false, true);
}

void SampleBrowser::AddMultipleSamples(const std::string& inList)
{
    const std::vector<std::string> items = SplitAtSemicolons(inList);
    for (size_t i = 0; i < items.size(); ++i)
    {
        std::error_code error;
        // Failed queries count as false, so an entry that is neither a folder nor a file with an
        // accepted extension is passed over and the rest go on.
        if (fs::is_directory(items[i], error))
            AddFolder(items[i], false);
        else if (fs::is_regular_file(items[i], error) && HasAcceptedExtension(items[i], mSampleList->GetExtensions()))
            AddSample(items[i], false, i + 1 == items.size());
    }
    Refresh(true, true);
}

void SampleBrowser::OnBankRemoved(const std::string& inBank)
{
    // Only a deletion reported while the user list is current is carried out; the factory banks
    // are never touched from here.
    if (mCurrentBankList == nullptr || mCurrentBankList != mUserBankList)
        return;
    const fs::path folder = DeleteUserBank(mSamplesRoot + "/User" + Suffix(), inBank);
    if (folder.empty())
        return;
    if (inBank == mShownBank)
    {
        ShowBankList(false, mDefaultUserBank);
        if (mCurrentBankList != nullptr)
            mCurrentBankList->SelectByName(mDefaultUserBank, false);
    }
    // The loaded bank's folder is gone, so the record falls back to the default factory bank with
    // no sample name.
    if (inBank == mLoadedBank)
    {
        mLoadedArea = "Factory" + Suffix();
        mLoadedBank = mDefaultBank;
        mLoadedSampleName.clear();
    }
    // The message is delivered later from the message loop, after this call has returned, whereas
    // the signal below runs at once. JUCE takes ownership of the message.
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kBankRemoved));
    Fire(mRemovedFolder, folder.string());
}

void SampleBrowser::OnSampleRemoved(const std::string& inPath)
{
    if (!SampleBrowserShared::MayDeleteSample(mSampleList, inPath))
        return;
    if (!juce::File(inPath).deleteFile())
        return;
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kSampleRemoved));
    Fire(mRemovedSample, inPath);
}

} // namespace Corvane::JuceCorvaneLib
