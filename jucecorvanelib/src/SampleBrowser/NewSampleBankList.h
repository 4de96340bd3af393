#pragma once
// NewSampleBankList (element "newsamplebanklist"): the bank column of the sample browser. In bank
// mode it lists the factory banks (the folders below "Factory" [/ bank sub-folder] of its folder)
// and then the user banks (below "User" [/ bank sub-folder], created with the default user bank
// when missing; the default bank right after the factory banks). In folder mode it lists the
// folders of "folder_explorer_path.xml" in its folder. "ignore-banks" (names separated by ",")
// are never listed. Its owner hears a chosen row, a confirmed removal and the right arrow; the
// up and down arrows move the choice, wrapping round.
// Threads: the message thread.

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

namespace Corvane::JuceCorvaneLib
{

class NewSampleBankList : public NewSampleBrowserList
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void OnBankSelected(const std::string& inName, bool inFactory) = 0;
        virtual void OnBankRemoved(const std::string& inName) = 0;
        virtual void OnFocusSampleList() = 0;
    };

    static constexpr const char* kExplorerFolderFile = "folder_explorer_path.xml";

    static NewSampleBankList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared);
    using NewSampleBrowserList::NewSampleBrowserList;

    bool keyPressed(const juce::KeyPress& inKey) override;
    void SelectByName(const std::string& inName, bool inCue) override;
    int LayoutItems() override;
    void Populate(bool inIsFactory, bool inWithDefaultItem) override;
    void DeleteItem(const std::string& inName) override;
    void SelectItem(NewSampleBrowserItem* inItem, bool inConfirm) override;
    std::string GetDeleteMessage(const std::string& inName) override;
    void BeforeItemRemoved(NewSampleBrowserItem* inItem) override;

    NewSampleBrowserItem* GetCurrentItem() const { return mCurrentItem; }
    // The sorted names of the folders in the folder (links to folders count), the ignored ones left out.
    std::vector<std::string> ListBankFolders(const std::string& inFolder) const;

    Owner* mOwner = nullptr;
    std::string mDefaultUserBank;
    std::string mBankSubfolder;
    std::vector<std::string> mIgnoredBanks;
    bool mBankMode = true;

private:
    void PopulateBanks();
    void PopulateExplorerFolders();

    NewSampleBrowserItem* mCurrentItem = nullptr;
};

// The paths of the "folderpath" entries of an explorer-folder file, in document order; none for a
// file that is missing, empty or damaged (logged).
std::vector<std::string> ReadExplorerFolders(const std::string& inFile);

} // namespace Corvane::JuceCorvaneLib
