// The bank column of the sample browser: the factory and user banks or the explorer folders, the
// arrow keys and the removal text.
#include "jucecorvanelib/src/SampleBrowser/NewSampleBankList.h"

#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<char>;

// An exception part way drops the entries read so far, so callers never get half a list.
std::vector<std::string> ReadExplorerFolders(const std::string& inFile)
{
    std::vector<std::string> folders;
    std::error_code error;
    if (!fs::exists(inFile, error))
        return folders;
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        if (!xml_tools::LoadDocument(inFile, document, buffer, false) || document == nullptr)
            return folders;
        const Node* root = document->first_node("rootnode");
        const Node* entry = root != nullptr ? root->first_node("folderpath") : nullptr;
        // Siblings that are no elements or lack a path attribute are passed over. The path is
        // copied into a string because rapidxml values point into storage that ends with this
        // function.
        for (; entry != nullptr; entry = entry->next_sibling())
            if (const auto* path = entry->first_attribute("path"); path != nullptr && entry->type() == rapidxml::node_element)
                folders.emplace_back(path->value(), path->value_size());
    }
    catch (const std::exception&)
    {
        JCL_LOG_AT("internal", CLog::kError, "Cannot parse ", NewSampleBankList::kExplorerFolderFile,
                   " file. File is corupted.");
        folders.clear();
    }
    return folders;
}

NewSampleBankList* NewSampleBankList::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // The unique_ptr holds the list while its attributes are read, so an exception there frees it;
    // release then hands ownership to the caller.
    auto list = std::make_unique<NewSampleBankList>(inName, ioShared);
    ReadAttributes(*list, inNode, ioShared);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    list->mIgnoredBanks = GetAttributeStringList(ioShared, "ignore-banks", inNode, style, ",");
    list->mSampleKind = XMLUtils::GetResolvedStringAttribute(ioShared, "sample-type", inNode, style, "sample");
    return list.release();
}

// directory_iterator throws fs::filesystem_error for a folder it cannot open, and PopulateBanks
// catches that around each call.
std::vector<std::string> NewSampleBankList::ListBankFolders(const std::string& inFolder) const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(inFolder))
    {
        std::error_code error;
        // With the error code, an entry that cannot be examined, such as a broken link, is skipped
        // instead of ending the listing.
        if (!fs::is_directory(entry.path(), error))
            continue;
        std::string name = entry.path().filename().string();
        if (std::find(mIgnoredBanks.begin(), mIgnoredBanks.end(), name) == mIgnoredBanks.end())
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void NewSampleBankList::Populate(bool, bool)
{
    if (mBankMode)
        PopulateBanks();
    else
        PopulateExplorerFolders();
}

// Factory and user banks are read in separate try blocks, so a failure in one leaves the rows of
// the other. A missing factory folder is passed over without a log entry, while missing user
// folders are created.
void NewSampleBankList::PopulateBanks()
{
    fs::path factory = fs::path(mFolder) / "Factory";
    fs::path user = fs::path(mFolder) / "User";
    if (!mBankSubfolder.empty())
    {
        factory /= mBankSubfolder;
        user /= mBankSubfolder;
    }
    std::vector<std::string> factoryNames;
    std::error_code error;
    if (fs::is_directory(factory, error))
    {
        try
        {
            factoryNames = ListBankFolders(factory.string());
        }
        catch (const fs::filesystem_error& e)
        {
            JCL_LOG_AT("sample", CLog::kError, "Cannot list the factory banks: ", e.what());
        }
    }
    for (const std::string& name : factoryNames)
        AddRow(std::unique_ptr<NewSampleBrowserItem>(MakeRow(name, true, true, false, true, false)), -1, false);
    std::vector<std::string> userNames;
    try
    {
        // Created before the listing, so that the default user bank is there to be listed on a
        // first run too; existing folders are left as they are. If this throws, userNames stays
        // empty.
        fs::create_directories(user);
        fs::create_directories(user / mDefaultUserBank);
        userNames = ListBankFolders(user.string());
    }
    catch (const fs::filesystem_error& e)
    {
        JCL_LOG_AT("sample", CLog::kError, "Failed to create sample default user bank directory: ", e.what());
    }
    for (const std::string& name : userNames)
    {
        const bool isDefault = name == mDefaultUserBank;
        // With three factory banks in rows 0 to 2 the default user bank goes to index 3, ahead of
        // user banks whose names sort before it.
        AddRow(std::unique_ptr<NewSampleBrowserItem>(MakeRow(name, false, true, isDefault, true, false)),
               isDefault ? int64_t(factoryNames.size()) : -1, true);
    }
}

void NewSampleBankList::PopulateExplorerFolders()
{
    // The whole path serves as the row's name, since NewSampleBrowser opens the chosen name
    // directly as a folder while it shows this list.
    for (const std::string& path : ReadExplorerFolders(mFolder + "/" + kExplorerFolderFile))
        AddRow(std::unique_ptr<NewSampleBrowserItem>(MakeRow(path, false, false, false, true, false)), -1, true);
}

// Returns the height of all rows plus one spare. An item height of 0 counts as unset, but gap and
// margin need a negative value for that, as 0 is a usable setting. At width 300 with nothing set,
// rows are 51 high and 275 wide with a pitch of 61, so three rows return 244.
int NewSampleBankList::LayoutItems()
{
    const float w = float(getWidth());
    const float s = GetScale();
    const SampleItemStyle& style = mStyle;
    const float h = style.itemHeight != 0.0f ? s * style.itemHeight : 0.17f * w;
    const float py = style.rowGap >= 0.0f ? s * style.rowGap : 0.2f * float(int(h));
    const float px = style.rightMargin >= 0.0f ? s * style.rightMargin : 0.084f * w;
    const int rowHeight = int(h);
    const int pitch = int(py) + rowHeight;
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        mItems[i]->setBounds(0, int(i) * pitch, int(w) - int(px), rowHeight);
        ApplyItemStyle(*mItems[i]);
    }
    return pitch * int(mItems.size() + 1);
}

void NewSampleBankList::SelectItem(NewSampleBrowserItem* inItem, bool)
{
    if (inItem == nullptr)
        return;
    // Set before the owner is told, because NewSampleBrowser::Refresh reads GetCurrentItem during
    // that call. The default user bank is reported as a user bank even if its row is marked
    // factory.
    mCurrentItem = inItem;
    if (mOwner != nullptr)
        mOwner->OnBankSelected(inItem->GetTitle(), inItem->mIsFactory && inItem->GetTitle() != mDefaultUserBank);
    ScrollToRow(*inItem);
    TakeKeyboardFocus();
}

void NewSampleBankList::SelectByName(const std::string& inName, bool inCue)
{
    NewSampleBrowserList::SelectByName(inName, inCue);
    // When the base class ends without a valid selected index, mCurrentItem keeps its former row.
    if (mSelectedIndex >= 0 && size_t(mSelectedIndex) < mItems.size())
        mCurrentItem = mItems[size_t(mSelectedIndex)].get();
}

bool NewSampleBankList::keyPressed(const juce::KeyPress& inKey)
{
    if (inKey.isKeyCode(juce::KeyPress::rightKey))
    {
        if (mOwner != nullptr)
            mOwner->OnFocusSampleList();
        return true;
    }
    const bool down = inKey.isKeyCode(juce::KeyPress::downKey);
    if (!down && !inKey.isKeyCode(juce::KeyPress::upKey))
        return false;
    const int64_t n = int64_t(mItems.size());
    if (n == 0)
        return true;
    const int64_t i = GetSelectedIndex(true);
    // With four rows, down from 3 gives 0 and up from 0 gives (0 - 1 + 4) % 4 = 3; with no
    // selection either key picks row 0. The empty list was handled above, so n is not 0 here.
    const int64_t j = i == -1 ? 0 : (down ? (i + 1) % n : (i - 1 + n) % n);
    SelectItem(mItems[size_t(j)].get(), true);
    SetSelectedIndex(j, true);
    return true;
}

void NewSampleBankList::DeleteItem(const std::string& inName)
{
    if (mOwner != nullptr)
        mOwner->OnBankRemoved(inName);
}

std::string NewSampleBankList::GetDeleteMessage(const std::string& inName)
{
    const std::string& t = mSampleKind;
    return "Are you sure you want to delete bank " + inName + "? All presets using " + t +
           "s coming from this bank will be affected.\nIf any " + t +
           "s of this bank were used in the current preset, they will be removed from their slots.";
}

void NewSampleBankList::BeforeItemRemoved(NewSampleBrowserItem* inItem)
{
    // The row is about to go; GetCurrentItem would otherwise return a dangling pointer.
    if (inItem == mCurrentItem)
        mCurrentItem = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
