#pragma once
// SampleBrowser (element "samplebrowser"): the first sample browser, a popup window over the bank
// lists N + "_FactoryBankList" and, for user samples, N + "_UserBankList" (then also the buttons
// N + "_ImportFolder" and N + "_ImportSample"), the sample list N + "_SampleList" and the button
// N + "_Close". "param" lists the sample parameter (one slot), or the slot selector and one sample
// parameter per slot, each slot with an additional two-state parameter after them when
// "additional-parameters" is on. Choosing a sample writes its path into the current slot's
// parameter; the browser follows the parameters to the sample's bank and tells its name. Keys,
// "LoadNext" and "LoadPrevious" step across banks; "AddFolder", "AddSample", "AddSamples" and
// "AddMultipleSamples" import into the user banks; the lists' remove buttons delete user banks
// and samples, always inside the samples folder.
//
// Attributes: "default-bank", "default-sample", "default-user-bank" (required), "bank-subfolder",
// "additional-parameters". Signals: "FileNameChanged", "RemovedSample", "RemovedFolder" (text),
// "FileNameChangedOnIdx" (text, int), "SwitchedToFactoryBankList", "AdditionalDisplaySelected"
// (int), "OpenFolderNavigator", "OpenFileNavigator". Slots: the four imports, "LoadInSampleRoot"
// (text), "LoadPrevious", "LoadNext", "LoadingFailed", "FactoryButtonClicked",
// "ViewFactoryBankList", "AdditionalParamTrigger" (int).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserShared.h"
#include "jucecorvanelib/src/SampleBrowser/SampleLists.h"
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib
{

class SampleBrowserMessage : public juce::Message
{
public:
    static constexpr int32_t kBankRemoved = 0, kSampleRemoved = 1;
    explicit SampleBrowserMessage(int32_t inKind) : mKind(inKind) {}
    int32_t mKind;
};

class SampleBrowser : public ATopLevelComponent,
                      public DeclarativeUI::IViewControlled,
                      public NewSampleBankList::Owner,
                      public NewSampleList::Owner,
                      public juce::MessageListener
{
public:
    static SampleBrowser* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                 std::function<bool()> inIsSoundDesignMode);
    ~SampleBrowser() override;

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

    // The bank lists' reports: a chosen bank, a confirmed bank deletion, the right arrow.
    void OnBankSelected(const std::string& inBank, bool inFactory) override;
    void OnBankRemoved(const std::string& inBank) override;
    void OnFocusSampleList() override;
    // The sample list's: the left arrow, a chosen sample, a confirmed deletion, a validation.
    void OnFocusBankList() override;
    void OnSampleSelected(const std::string& inPath, bool inIsRootItem, uint64_t inDepth) override;
    void OnCueSampleSelected(const std::string&, uint64_t) override {}
    void OnSampleRemoved(const std::string& inPath) override;
    void OnSampleDoubleClicked(const std::string& inName) override;
    void handleMessage(const juce::Message& inMessage) override;

    void Refresh(bool inReloadBanks, bool inReloadSamples);
    void LoadAdjacentSample(int inStep);
    void AddFolder(const std::string& inFolder, bool inRefresh);
    void AddSample(const std::string& inFile, bool inRefresh, bool inSelect);
    void AddSamples(const std::string& inList);
    void AddMultipleSamples(const std::string& inList);
    void LoadInSampleRoot(const std::string& inText);
    void ViewBankList(bool inFactory);
    void ShowLoadingFailed(const std::string& inReason) { SampleBrowserShared::ShowLoadingFailed(mMessagePopup, inReason); }

    const std::string& GetLoadedArea() const { return mLoadedArea; }
    const std::string& GetLoadedBank() const { return mLoadedBank; }
    const std::string& GetLoadedSampleName() const { return mLoadedSampleName; }
    const std::string& GetShownArea() const { return mShownArea; }
    const std::string& GetShownBank() const { return mShownBank; }
    SampleBankList* GetFactoryBankList() const { return mFactoryBankList; }
    SampleBankList* GetUserBankList() const { return mUserBankList; }
    SampleBankList* GetCurrentBankList() const { return mCurrentBankList; }
    SampleList* GetSampleList() const { return mSampleList; }

private:
    SampleBrowser(const std::string& inName, SShared& ioShared, const std::vector<uint32_t>& inIds,
                  std::function<bool()> inIsSoundDesignMode);

    std::string Suffix() const { return mBankSubfolder.empty() ? std::string() : "/" + mBankSubfolder; }
    int32_t CurrentSlot();
    int32_t SampleParamId(int32_t inSlot) const;
    int32_t AdditionalParamId(int32_t inSlot) const;
    std::string ReadText(int32_t inParamId) { return SampleBrowserShared::ReadText(*this, inParamId); }
    void ShowBankList(bool inFactory, const std::string& inBank);
    void ShowLoadedBank(const std::string& inArea, const std::string& inBank);
    void RefillList(NewSampleBrowserList& ioList, const std::string& inFolder, bool inForce, bool inItemsAreFactory,
                    bool inAddRootItem);
    void ChooseRow(NewSampleBrowserList& ioList, int64_t inIndex);
    void SetAdditional(float inValue);
    bool IsSoundDesignMode() const { return mIsSoundDesignMode && mIsSoundDesignMode(); }

    template <class S, class... A>
    static void Fire(const std::unique_ptr<S>& inSignal, A&&... inArgs)
    {
        if (inSignal)
            (*inSignal)(std::forward<A>(inArgs)...);
    }

    int32_t mNbSlots = 1;
    bool mIsSingleSlot = true;
    std::function<bool()> mIsSoundDesignMode;
    std::string mSamplesRoot;
    std::string mLoadedArea, mLoadedBank, mLoadedSampleName;
    std::unique_ptr<DeclarativeUI::Signal<void(const std::string&)>> mFileNameChanged, mRemovedSample, mRemovedFolder;
    std::unique_ptr<DeclarativeUI::Signal<void(const std::string&, int)>> mFileNameChangedOnIdx;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mOpenFolderNavigator, mOpenFileNavigator;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mSwitchedToFactoryBankList, mAdditionalDisplaySelected;
    std::string mShownArea, mShownBank;
    bool mIsFactoryListShown = false;
    std::string mDefaultBank, mDefaultSample, mDefaultUserBank, mBankSubfolder;
    SampleBankList* mCurrentBankList = nullptr;
    SampleList* mSampleList = nullptr;
    SampleBankList* mFactoryBankList = nullptr;
    SampleBankList* mUserBankList = nullptr;
    SampleBrowserShared::Buttons mButtons;
    IMessagePopup* mMessagePopup = nullptr;
    bool mIsChangingSlot = false;
    bool mIsSwitchingBankList = false;
    bool mHasAdditionalParameters = false;
};

} // namespace Corvane::JuceCorvaneLib
