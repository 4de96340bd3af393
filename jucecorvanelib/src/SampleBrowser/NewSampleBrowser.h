#pragma once
// NewSampleBrowser (element "newsamplebrowser"): chooses the sample file of the instrument's
// sample-path data parameters. Its XML children hold a factory bank list (N + "_FactoryBankList":
// the factory banks then the user banks below the samples folder), a user bank list
// (N + "_UserBankList": the explorer folders the user added), a sample list or folder explorer
// (N + "_SampleList") and the buttons N + "_Close", "_ImportFolder" and "_ImportSample". A chosen
// sample's path is written into the active sample-path parameter (a title beginning with
// "sample-path"; "current-sample" picks the slot), a cued one into "cue-sample-path"; a change of
// the parameters by any means selects the sample's bank and row. Keys and "LoadNext" /
// "LoadPrevious" step through the samples across banks. "AddSample", "AddSamples",
// "AddMultipleSamples" and "AddFolder" import into the user banks (never into the factory ones
// outside the sound-design mode); the lists' remove buttons delete user banks, explorer entries
// and sample files, always inside the samples folder.
//
// Attributes: "default-bank", "default-sample", "default-user-bank" (required), "bank-subfolder".
// Signals: "FileNameChanged", "SamplePathChanged", "RemovedSample", "RemovedFolder" (text),
// "SwitchedToFactoryBankList" (int), "OpenFolderNavigator", "OpenFileNavigator",
// "SampleDoubleClicked". Slots: "LoadNext", "LoadPrevious", "LoadingFailed", "CloseBrowser",
// "ClearSelection", "LoadInSampleRoot", "ViewFactoryBankList" (int), "AddSample", "AddSamples",
// "AddMultipleSamples", "AddFolder" (text).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserShared.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBankList.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib
{

class NewSampleBrowserMessage : public juce::Message
{
public:
    static constexpr int32_t kBankRemoved = 0, kSampleRemoved = 1;
    explicit NewSampleBrowserMessage(int32_t inKind) : mKind(inKind) {}
    int32_t mKind;
};

class NewSampleBrowser : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::IViewControlled,
                         public NewSampleBankList::Owner,
                         public NewSampleList::Owner,
                         public juce::MessageListener
{
public:
    static NewSampleBrowser* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared, std::function<bool()> inIsSoundDesignMode);
    ~NewSampleBrowser() override;

    bool keyPressed(const juce::KeyPress& inKey) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void Open() override;
    void Close() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    void OnBankSelected(const std::string& inBank, bool inFactory) override;
    void OnBankRemoved(const std::string& inBank) override;
    void OnFocusSampleList() override;
    void OnFocusBankList() override;
    void OnSampleSelected(const std::string& inPath, bool inIsDefault, uint64_t inDepth) override;
    void OnCueSampleSelected(const std::string& inPath, uint64_t inDepth) override;
    void OnSampleRemoved(const std::string& inPath) override;
    void OnSampleDoubleClicked(const std::string& inName) override;
    void handleMessage(const juce::Message& inMessage) override;

    void Refresh(bool inForceBankList, bool inForceSampleList, bool inUpdateSampleList, bool inCueSelection);
    // Moves the load (or cue) choice by -1, 0 or +1 sample, across banks.
    void StepSample(int inStep, bool inLoad);
    void ShowLoadingFailed(const std::string& inReason) { SampleBrowserShared::ShowLoadingFailed(mMessagePopup, inReason); }
    void ImportSample(const std::string& inPath, bool inRefresh, bool inSelect);
    void ImportFolder(const std::string& inPath, bool inRefresh);
    void AddSamples(const std::string& inPaths);
    void AddMultipleSamples(const std::string& inPaths);
    void LoadInSampleRoot(const std::string& inText);
    void ViewFactoryBankList(int inValue);

    const std::string& GetSamplesRoot() const { return mSamplesRoot; }
    const std::string& GetLoadedBank() const { return mLoadedBank; }
    const std::string& GetLoadedBankRoot() const { return mLoadedBankRoot; }
    const std::string& GetLoadedSamplePath() const { return mLoadedSamplePath; }
    const std::string& GetBrowsedBank() const { return mBrowsedBank; }
    const std::string& GetBrowsedBankRoot() const { return mBrowsedBankRoot; }
    NewSampleList* GetSampleList() const { return mSampleList; }
    NewSampleBankList* GetFactoryBankList() const { return mFactoryBankList; }
    NewSampleBankList* GetUserBankList() const { return mUserBankList; }
    NewSampleBankList* GetCurrentBankList() const { return mCurrentBankList; }

private:
    struct Params
    {
        std::vector<uint32_t> mSamplePaths;
        int32_t mCue = -1;
        int32_t mCurrentSample = -1;
    };
    NewSampleBrowser(const std::string& inName, SShared& ioShared, const std::vector<uint32_t>& inIds, Params inParams,
                     std::function<bool()> inIsSoundDesignMode);

    int32_t ActiveSamplePathId();
    std::string ReadText(int32_t inParamId) { return SampleBrowserShared::ReadText(*this, inParamId); }
    // "/" and the bank sub-folder, or nothing.
    std::string SubPath() const;
    std::string FactoryRoot() const { return "Factory" + SubPath(); }
    std::string UserRoot() const { return "User" + SubPath(); }
    void SwitchToBankList(bool inFactory, const std::string& inBank);
    bool IsSoundDesignMode() const { return mIsSoundDesignMode && mIsSoundDesignMode(); }
    // Writes the path into the parameter; false (with the error shown) for a path too long.
    bool WritePath(int32_t inParamId, const std::string& inPath)
    {
        return SampleBrowserShared::WritePath(*this, inParamId, inPath, mMessagePopup);
    }
    void ChooseSampleAt(int64_t inIndex, bool inLoad);
    // The bank list's row at the index becomes the browsed bank; true when the sample list then
    // holds samples.
    bool ChooseBankAt(int64_t inIndex, bool inLoad);
    void UpdateExplorerFolderFile(const std::string& inPath, bool inAdd);

    using TextSignal = DeclarativeUI::Signal<void(const std::string&)>;
    using IntSignal = DeclarativeUI::Signal<void(int)>;
    using VoidSignal = DeclarativeUI::Signal<void()>;
    template <class S, class... A>
    static void Fire(const std::unique_ptr<S>& inSignal, A&&... inArgs)
    {
        if (inSignal)
            (*inSignal)(std::forward<A>(inArgs)...);
    }

    Params mParams;
    std::function<bool()> mIsSoundDesignMode;
    std::string mSamplesRoot;
    std::string mLoadedBankRoot, mLoadedBank, mLoadedSamplePath, mCueSamplePath;
    std::string mBrowsedBankRoot, mBrowsedBank;
    bool mBrowsedBankIsFactory = false;
    std::string mDefaultBank, mDefaultSample, mDefaultUserBank, mBankSubfolder;
    NewSampleBankList* mCurrentBankList = nullptr;
    NewSampleList* mSampleList = nullptr;
    NewSampleBankList* mFactoryBankList = nullptr;
    NewSampleBankList* mUserBankList = nullptr;
    SampleBrowserShared::Buttons mButtons;
    IMessagePopup* mMessagePopup = nullptr;
    bool mSwitchingLists = false;
    bool mUserListShown = false;
    uint64_t mSelectedDepth = 0;
    std::unique_ptr<TextSignal> mFileNameChanged, mSamplePathChanged, mRemovedSample, mRemovedFolder;
    std::unique_ptr<IntSignal> mSwitchedToFactoryBankList;
    std::unique_ptr<VoidSignal> mOpenFolderNavigator, mOpenFileNavigator, mSampleDoubleClicked;
};

} // namespace Corvane::JuceCorvaneLib
