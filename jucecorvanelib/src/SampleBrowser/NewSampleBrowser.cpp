// The sample browser: its parameters, its lists, the loaded and the browsed bank, stepping, keys,
// signals and slots.
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowser.h"

#include "jucecorvanelib/src/SampleBrowser/SampleBrowserShared.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<char>;

namespace
{
constexpr const char* kSource = "NewSampleBrowser.cpp";

// Whether the start of the path names the same existing object as the root.
bool UnderRoot(const std::string& inPath, const std::string& inRoot)
{
    if (inRoot.empty())
        return false;
    std::error_code error;
    // The path is cut to the root's length, so for the root "/S" the path "/S/Factory/a.wav"
    // becomes "/S", and is compared as an object on disk rather than as text. An error, as for a
    // missing folder, counts as not under the root.
    return fs::equivalent(inPath.substr(0, std::min(inPath.size(), inRoot.size())), inRoot, error) && !error;
}
} // namespace

// Builds the browser and refuses a description it could not work with. The object stays in a
// unique_ptr until the last check has passed, so an exception frees it; the caller owns the
// returned pointer.
NewSampleBrowser* NewSampleBrowser::Create(const Node* inNode, const std::string& inName, SShared& ioShared,
                                           std::function<bool()> inIsSoundDesignMode)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    Params params;
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    for (size_t i = 0; i < parameters.mParamNames.size() && i < parameters.mParamIds.size(); ++i)
    {
        const std::string& title = parameters.mParamNames[i];
        const uint32_t id = parameters.mParamIds[i];
        if (title.rfind("sample-path", 0) == 0)
            params.mSamplePaths.push_back(id);
        else if (title == "cue-sample-path")
            params.mCue = int32_t(id);
        else if (title == "current-sample")
            params.mCurrentSample = int32_t(id);
    }
    // ActiveSamplePathId uses the current-sample value as an index into this list, so slots follow
    // ascending parameter ids, not the order in the XML.
    std::sort(params.mSamplePaths.begin(), params.mSamplePaths.end());
    // Every operation reads the active sample-path parameter: a browser without one is refused.
    if (params.mSamplePaths.empty())
        throw CException("SampleBrowser : no sample path param.", kSource, __LINE__);
    auto browser = std::unique_ptr<NewSampleBrowser>(
        new NewSampleBrowser(inName, ioShared, ids, std::move(params), std::move(inIsSoundDesignMode)));
    NewSampleBrowser& b = *browser;
    b.mSamplesRoot = ioShared.mSamplesManager != nullptr ? ioShared.mSamplesManager->GetRootFolder() : std::string();
    b.mDefaultBank = SampleBrowserShared::RequiredText(ioShared, "default-bank", inNode);
    b.mDefaultSample = SampleBrowserShared::RequiredText(ioShared, "default-sample", inNode);
    b.mDefaultUserBank = SampleBrowserShared::RequiredText(ioShared, "default-user-bank", inNode);
    b.mBankSubfolder = XMLUtils::GetResolvedStringAttribute(ioShared, "bank-subfolder", inNode, nullptr, {});
    // Value n of the current-sample parameter picks entry n of mSamplePaths, so both counts must
    // agree. -1 means there is no such parameter, and the first path is used throughout.
    if (b.mParams.mCurrentSample != -1 &&
        b.GetParamValueCount(b.mParams.mCurrentSample) != int32_t(b.mParams.mSamplePaths.size()))
        throw CException("SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples.",
                         kSource, __LINE__);
    for (uint32_t id : b.mParams.mSamplePaths)
        if (!b.GetParameterController(int32_t(id))->IsDataParameter())
            throw CException("SampleBrowser : Sample path param must be a data.", kSource, __LINE__);
    if (b.mSamplesRoot.empty())
        throw CException("SampleBrowser : sample root folder not defined.", kSource, __LINE__);
    return browser.release();
}

NewSampleBrowser::NewSampleBrowser(const std::string& inName, SShared& ioShared, const std::vector<uint32_t>& inIds,
                                   Params inParams, std::function<bool()> inIsSoundDesignMode)
    : SmartComponent(inName), ISmartComponentListener(inName),
      IViewControlled(ioShared.mParamControllerGenerator, inIds, this), mParams(std::move(inParams)),
      mIsSoundDesignMode(std::move(inIsSoundDesignMode))
{
}

NewSampleBrowser::~NewSampleBrowser()
{
    // The buttons may outlive the browser and would then call a destroyed listener. The opposite
    // order, a button going first, is handled in onSmartComponentDestroyed.
    mButtons.StopListening(*this);
}

std::string NewSampleBrowser::SubPath() const
{
    return mBankSubfolder.empty() ? std::string() : "/" + mBankSubfolder;
}

// Finds the child components by the browser's title and a suffix, such as "Browser_SampleList" for
// the title "Browser", and throws when one is missing. It must run before the lists are used, as
// ChooseSampleAt and ChooseBankAt do not check them for null.
void NewSampleBrowser::UpdateAfterChildrenLoading()
{
    const std::string name = GetTitle();
    mFactoryBankList = dynamic_cast<NewSampleBankList*>(FindChild(name + "_FactoryBankList", true));
    if (mFactoryBankList == nullptr)
        throw CException("SampleBrowser : couldn't find sample factory bank list component.", kSource, __LINE__);
    mUserBankList = dynamic_cast<NewSampleBankList*>(FindChild(name + "_UserBankList", true));
    if (mUserBankList == nullptr)
        throw CException("SampleBrowser : couldn't find sample user bank list component.", kSource, __LINE__);
    // Bank mode lists factory and user banks together, so mFactoryBankList covers both kinds;
    // mUserBankList shows the explorer folders instead.
    for (auto [list, bankMode] : {std::pair{mFactoryBankList, true}, std::pair{mUserBankList, false}})
    {
        list->mOwner = this;
        list->mDefaultUserBank = mDefaultUserBank;
        list->mBankSubfolder = mBankSubfolder;
        list->mBankMode = bankMode;
        list->mIsSoundDesignMode = mIsSoundDesignMode;
    }
    mSampleList = dynamic_cast<NewSampleList*>(FindChild(name + "_SampleList", true));
    if (mSampleList == nullptr)
        throw CException("SampleBrowser : couldn't find sample list component.", kSource, __LINE__);
    mSampleList->mOwner = this;
    mSampleList->mDefaultSampleName = mDefaultSample;
    mSampleList->mIsSoundDesignMode = mIsSoundDesignMode;
    for (auto [button, suffix, error] :
         {std::tuple{&mButtons.mClose, "_Close", "SampleBrowser : couldn't find close button."},
          std::tuple{&mButtons.mImportFolder, "_ImportFolder", "SampleBrowser : couldn't find import folder button."},
          std::tuple{&mButtons.mImportSample, "_ImportSample", "SampleBrowser : couldn't find import sample button."}})
    {
        *button = FindChild(name + suffix, true);
        if (*button == nullptr)
            throw CException(error, kSource, __LINE__);
        (*button)->AddListener(this);
    }
    mCurrentBankList = mFactoryBankList;
}

void NewSampleBrowser::InitAfterAllGUILoaded(SShared& ioShared)
{
    ParameterValueChanged(ActiveSamplePathId());
    const auto found = ioShared.mSharedComponents.find("MessagePopup");
    mMessagePopup = found != ioShared.mSharedComponents.end() ? dynamic_cast<IMessagePopup*>(found->second) : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
}

// Maps the normalised value to a slot: with four values, 0.667 * 3 rounds to 2 and gives the third
// path. The clamp keeps the index valid and needs the non-empty list that Create guarantees.
int32_t NewSampleBrowser::ActiveSamplePathId()
{
    if (mParams.mCurrentSample == -1)
        return int32_t(mParams.mSamplePaths[0]);
    const DeclarativeUI::IParameterController* controller = GetParameterController(mParams.mCurrentSample);
    const int32_t count = controller->GetDiscreteValueCount();
    int32_t index = count > 1 ? int32_t(std::lround(controller->GetValue() * float(count - 1))) : 0;
    index = std::clamp(index, 0, int32_t(mParams.mSamplePaths.size()) - 1);
    return int32_t(mParams.mSamplePaths[size_t(index)]);
}

// Takes over a new path from the parameter side: derives the loaded bank and its root from the
// path, refreshes the selection and fires the signals for the active slot. A change of the slot
// parameter is handled as a change of the path that is now active. The cue parameter fires no
// signal, and path parameters of other slots are ignored, as their text is read once their slot is
// chosen.
void NewSampleBrowser::ParameterValueChanged(int32_t inParamId)
{
    if (inParamId == mParams.mCurrentSample && inParamId != -1)
    {
        ParameterValueChanged(ActiveSamplePathId());
        return;
    }
    const int32_t active = ActiveSamplePathId();
    const bool isCue = inParamId == mParams.mCue && inParamId != -1;
    if (inParamId != active && !isCue)
        return;
    const std::string data = ReadText(inParamId);
    const std::string S = SubPath();
    if (!data.empty())
    {
        const bool underRoot = UnderRoot(data, mSamplesRoot);
        (inParamId == active ? mLoadedSamplePath : mCueSamplePath) = data;
        fs::path folder = fs::path(data).parent_path();
        if (mUserListShown)
        {
            // Climbs from the sample's folder to the explorer folder it was chosen under:
            // "/x/Sounds/a/b/kick.wav" with depth 2 gives "/x/Sounds". The full path is kept, as
            // the explorer rows are named by it.
            for (uint64_t i = 0; i < mSelectedDepth; ++i)
                folder = folder.parent_path();
            mLoadedBank = folder.string();
        }
        else
            mLoadedBank = folder.filename().string();
        // With neither a sub-folder nor a cue parameter, "/S/Factory/Drums/kick.wav" gives bank
        // "Drums" and root "Factory". With the sub-folder "Perc", "/S/Factory/Perc/Drums/kick.wav"
        // gives root "Factory/Perc", read one level further up.
        const fs::path up = folder.parent_path();
        if (!S.empty())
            mLoadedBankRoot = mUserListShown ? up.string() : up.parent_path().filename().string() + S;
        else if (mParams.mCue == -1)
            mLoadedBankRoot = up.filename().string();
        // For a sample below the samples folder but outside the factory and user roots, the
        // default bank is taken.
        if (underRoot && mLoadedBankRoot != FactoryRoot() && mLoadedBankRoot != UserRoot())
        {
            mLoadedBank = mDefaultBank;
            mLoadedBankRoot = FactoryRoot();
        }
    }
    else
    {
        // Empty text stands for the default sample, which OnSampleSelected writes that way; its
        // home is the default bank of the factory root.
        if (!mDefaultSample.empty())
        {
            mLoadedBankRoot = FactoryRoot();
            mLoadedBank = mDefaultBank;
        }
        if (inParamId == active)
            mLoadedSamplePath = mDefaultSample;
    }
    if (isCue)
    {
        Refresh(false, false, false, true);
        return;
    }
    Refresh(false, false, false, false);
    Fire(mFileNameChanged, mLoadedSamplePath.empty() ? std::string("Empty") : fs::path(mLoadedSamplePath).stem().string());
    if (!mLoadedSamplePath.empty())
        Fire(mSamplePathChanged, mLoadedSamplePath);
}

// Brings the lists in line with the browsed and the loaded state. The bank list goes first,
// because its current row decides mBrowsedBankIsFactory, which the sample list is then filled
// with. The force flags are passed on to SetFolder; without inUpdateSampleList the sample list
// keeps its folder and only its selection changes.
void NewSampleBrowser::Refresh(bool inForceBankList, bool inForceSampleList, bool inUpdateSampleList,
                               bool inCueSelection)
{
    const std::string bank = mBrowsedBank.empty() ? mDefaultBank : mBrowsedBank;
    if (mCurrentBankList != nullptr)
    {
        mCurrentBankList->SetFolder(mSamplesRoot, inForceBankList, true, false);
        mCurrentBankList->SelectByName(bank, false);
        if (const NewSampleBrowserItem* current = mCurrentBankList->GetCurrentItem())
            mBrowsedBankIsFactory = current->mIsFactory;
    }
    if (mSampleList == nullptr)
        return;
    if (inUpdateSampleList)
    {
        // In user mode the bank name is already a full path; otherwise the folder is joined from
        // samples root, bank root and bank, such as "/S/Factory/Drums". The last argument is true
        // just for the factory default bank, and only with a default sample configured.
        if (mUserListShown)
            mSampleList->SetFolder(bank, inForceSampleList, false, false);
        else
            mSampleList->SetFolder(mSamplesRoot + "/" + mBrowsedBankRoot + "/" + bank, inForceSampleList,
                                   mBrowsedBankIsFactory,
                                   mBrowsedBankIsFactory && bank == mDefaultBank && !mDefaultSample.empty());
    }
    // The loaded sample is selected only while the browsed bank is the loaded one. Explorer banks
    // are full paths, so their roots need no comparison. A cue refresh for another bank leaves the
    // selection untouched, where a normal one clears it.
    const bool sameRoot = mUserListShown || mBrowsedBankRoot == mLoadedBankRoot;
    if (inCueSelection)
    {
        if (sameRoot && bank == mLoadedBank)
            mSampleList->SelectByName(mCueSamplePath, true);
    }
    else if (!sameRoot)
        mSampleList->ClearSelection();
    else if (bank == mLoadedBank)
        mSampleList->SelectByName(mLoadedSamplePath, false);
    else
        mSampleList->ClearSelection();
}

void NewSampleBrowser::ChooseSampleAt(int64_t inIndex, bool inLoad)
{
    if (NewSampleBrowserItem* row = mSampleList->GetItem(size_t(inIndex)))
    {
        mSampleList->SelectItem(row, inLoad);
        mSampleList->SetSelectedIndex(inIndex, inLoad);
    }
}

// Selecting the row runs through OnBankSelected and Refresh, which point the sample list at the
// new bank, so the result tells whether that bank has samples. StepSample relies on this to pass
// over empty banks.
bool NewSampleBrowser::ChooseBankAt(int64_t inIndex, bool inLoad)
{
    if (NewSampleBrowserItem* row = mCurrentBankList->GetItem(size_t(inIndex)))
    {
        mCurrentBankList->SelectItem(row, inLoad);
        mCurrentBankList->SetSelectedIndex(inIndex, inLoad);
    }
    return mSampleList->GetItemCount() > 0;
}

// Moves the choice by inStep rows and goes on into a neighbouring bank at either end. inLoad
// selects which index is read, the loaded or the cued one, and is handed on to the lists. With ten
// samples, step 1 from index 4 picks 5, while from index 9 it leaves the bank.
void NewSampleBrowser::StepSample(int inStep, bool inLoad)
{
    if (mSampleList == nullptr || mCurrentBankList == nullptr)
        return;
    int64_t i = mSampleList->GetSelectedIndex(inLoad);
    if (i == -1)
    {
        // With nothing selected, the browser returns to the loaded bank, where Refresh can select
        // the loaded sample as the starting point.
        mBrowsedBankRoot = mLoadedBankRoot;
        mBrowsedBank = mLoadedBank;
        Refresh(true, true, true, false);
        i = mSampleList->GetSelectedIndex(inLoad);
    }
    const int64_t n = int64_t(mSampleList->GetItemCount());
    const bool previous = i + inStep < 0;
    if (!previous && i + inStep < n)
    {
        const int64_t j = mSampleList->GetSelectedIndex(inLoad);
        ChooseSampleAt(j == -1 ? 0 : j + inStep, inLoad);
        return;
    }
    const int64_t m = int64_t(mCurrentBankList->GetItemCount());
    if (m == 0)
        return;
    // Banks without samples are passed over, at most once round all of them.
    int64_t steps = 0;
    int64_t b = mCurrentBankList->GetSelectedIndex(inLoad);
    for (bool found = false; !found;)
    {
        if (++steps > m + 1)
            return;
        int64_t nb;
        // Forward wraps round, so the step limit ends the search when no bank has samples.
        // Backward wraps only on its first step: with four empty banks, from bank 0 it tries 3, 2,
        // 1 and 0 and then gives up; from bank 2 it tries 1 and 0.
        if (!previous)
            nb = b == -1 ? 0 : (b + 1) % m;
        else if (steps == 1)
            nb = b == -1 ? 0 : (b == 0 ? m - 1 : b - 1);
        else if (b == 0)
            return;
        else
            nb = b == -1 ? 0 : b - 1;
        found = ChooseBankAt(nb, inLoad);
        b = nb;
    }
    // The loop ended on a bank with samples, so count is above 0 and the modulo is valid.
    const int64_t count = int64_t(mSampleList->GetItemCount());
    if (!previous)
    {
        const int64_t j = mSampleList->GetSelectedIndex(inLoad);
        ChooseSampleAt(j == -1 ? 0 : (j + 1) % count, inLoad);
    }
    else
    {
        const int64_t j = mSampleList->GetSelectedIndex(false);
        // Going back enters the bank from its end: with 12 samples and no selection, index 11 is
        // chosen.
        ChooseSampleAt(j == -1 || j == 0 ? count - 1 : j, inLoad);
    }
}

void NewSampleBrowser::OnBankSelected(const std::string& inBank, bool inFactory)
{
    mBrowsedBank = inBank;
    mBrowsedBankRoot = inFactory ? FactoryRoot() : UserRoot();
    Refresh(false, false, true, false);
}

void NewSampleBrowser::OnSampleSelected(const std::string& inPath, bool inIsDefault, uint64_t inDepth)
{
    // Stored before the write, because ParameterValueChanged climbs this many folders to find the
    // explorer folder of the new path. The default sample is written as empty text and turned back
    // into its name there.
    mSelectedDepth = inDepth;
    WritePath(ActiveSamplePathId(), inIsDefault ? std::string() : inPath);
}

void NewSampleBrowser::OnCueSampleSelected(const std::string& inPath, uint64_t inDepth)
{
    mSelectedDepth = inDepth;
    if (mParams.mCue == -1 || !WritePath(mParams.mCue, inPath))
        return;
    if (!hasKeyboardFocus(false))
    {
        // Close switches the wish for keyboard focus off, so it is switched on again before the
        // grab.
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
}

void NewSampleBrowser::OnSampleDoubleClicked(const std::string&)
{
    Close();
    Fire(mSampleDoubleClicked);
}

void NewSampleBrowser::LoadInSampleRoot(const std::string& inText)
{
    // Exactly one slash is accepted, as in "Drums/kick.wav"; a text with none or with more is
    // ignored. The bank is taken as a factory bank.
    const size_t slash = inText.find('/');
    if (slash == std::string::npos || inText.find('/', slash + 1) != std::string::npos)
        return;
    const std::string bank = inText.substr(0, slash);
    const std::string sample = inText.substr(slash + 1);
    OnBankSelected(bank, true);
    OnSampleSelected(sample, sample == mDefaultSample, 0);
}

void NewSampleBrowser::ViewFactoryBankList(int inValue)
{
    mUserListShown = inValue == 0;
    if (mSampleList != nullptr)
        mSampleList->mUserMode = inValue == 0;
    // SwitchToBankList has already set root, list and bank and fires a signal that may lead back
    // here, so only the mode flags are taken over then.
    if (mSwitchingLists)
        return;
    const std::string root = inValue > 0 ? FactoryRoot() : UserRoot();
    NewSampleBankList* list = inValue == 0 ? mUserBankList : mFactoryBankList;
    std::string bank = mCurrentBankList != nullptr ? mCurrentBankList->GetSelectedName() : std::string();
    if (bank.empty())
        bank = inValue > 0 ? mDefaultBank : mDefaultUserBank;
    if (root == mBrowsedBankRoot && list == mCurrentBankList && bank == mBrowsedBank)
        return;
    mBrowsedBankRoot = root;
    mCurrentBankList = list;
    mBrowsedBank = bank;
    Refresh(true, true, true, false);
}

// Points the browser at a given bank and reports the switch through the signal. mSwitchingLists is
// set around the signal so that ViewFactoryBankList does not replace the bank given here. The
// method does no Refresh itself.
void NewSampleBrowser::SwitchToBankList(bool inFactory, const std::string& inBank)
{
    mBrowsedBankRoot = inFactory ? FactoryRoot() : UserRoot();
    mCurrentBankList = mUserListShown ? mUserBankList : mFactoryBankList;
    mBrowsedBank = inBank;
    mSwitchingLists = true;
    Fire(mSwitchedToFactoryBankList, inFactory ? 1 : 0);
    mSwitchingLists = false;
}

bool NewSampleBrowser::keyPressed(const juce::KeyPress& inKey)
{
    // Escape closes the browser but does not return here: in bank mode it falls through to the
    // final return false, in user mode it goes on to the sample list.
    if (inKey.isKeyCode(juce::KeyPress::escapeKey))
        Close();
    if (mUserListShown)
        return mSampleList != nullptr && mSampleList->keyPressed(inKey);
    // The arrows pass inLoad as false and so only cue; Return then loads the cued row, or row 0
    // without one. The right arrow uses step 0, which chooses a selected row once more.
    if (inKey.isKeyCode(juce::KeyPress::upKey))
        StepSample(-1, false);
    else if (inKey.isKeyCode(juce::KeyPress::downKey))
        StepSample(1, false);
    else if (inKey.isKeyCode(juce::KeyPress::rightKey))
        StepSample(0, false);
    else if (inKey.isKeyCode(juce::KeyPress::returnKey))
    {
        if (mSampleList != nullptr && mCurrentBankList != nullptr)
        {
            const int64_t cue = mSampleList->GetSelectedIndex(false);
            ChooseSampleAt(cue == -1 ? 0 : cue, true);
        }
    }
    else
        return false;
    return true;
}

// Starts at the loaded bank, whatever was browsed before, and forces both lists. Focus is taken
// after setVisible, as JUCE gives none to a hidden component.
void NewSampleBrowser::Open()
{
    mBrowsedBankRoot = mLoadedBankRoot;
    mBrowsedBank = mLoadedBank;
    Refresh(true, true, true, false);
    OnFocusBankList();
    setVisible(true);
    if (!hasKeyboardFocus(false))
    {
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
}

void NewSampleBrowser::Close()
{
    setWantsKeyboardFocus(false);
    setVisible(false);
}

void NewSampleBrowser::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == nullptr)
        return;
    if (inComponent == mButtons.mClose)
        Close();
    else if (inComponent == mButtons.mImportFolder)
        Fire(mOpenFolderNavigator);
    else if (inComponent == mButtons.mImportSample)
        Fire(mOpenFileNavigator);
}

void NewSampleBrowser::OnFocusSampleList()
{
    SampleBrowserShared::FocusSampleList(mSampleList);
}

void NewSampleBrowser::OnFocusBankList()
{
    SampleBrowserShared::FocusBankList(mCurrentBankList);
}

void NewSampleBrowser::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // A destroyed button is forgotten here, so that the destructor does not reach for it later.
    mButtons.Forget(inComponent);
}

// Runs from the JUCE message queue, so the callback that posted a removal has returned before rows
// are rebuilt. A removed sample forces the sample list, a removed bank the bank list.
void NewSampleBrowser::handleMessage(const juce::Message& inMessage)
{
    const auto* message = dynamic_cast<const NewSampleBrowserMessage*>(&inMessage);
    if (message == nullptr)
        return;
    if (message->mKind == NewSampleBrowserMessage::kSampleRemoved)
        Refresh(false, true, true, false);
    else if (message->mKind == NewSampleBrowserMessage::kBankRemoved)
        Refresh(true, false, true, false);
}

// Signal objects are made only when their name is registered, grouped by signature; registering a
// name again replaces the earlier object. Unknown names go to the base class.
bool NewSampleBrowser::RegisterSignalImpl(const std::string& inName)
{
    using DeclarativeUI::SignatureIndexOf;
    for (auto [name, signal] : {std::pair{"FileNameChanged", &mFileNameChanged}, std::pair{"SamplePathChanged", &mSamplePathChanged},
                                std::pair{"RemovedSample", &mRemovedSample}, std::pair{"RemovedFolder", &mRemovedFolder}})
        if (inName == name)
        {
            *signal = std::make_unique<TextSignal>();
            RegisterSignal(inName, SignatureIndexOf<void(const std::string&)>, signal->get());
            return true;
        }
    for (auto [name, signal] : {std::pair{"OpenFolderNavigator", &mOpenFolderNavigator},
                                std::pair{"OpenFileNavigator", &mOpenFileNavigator},
                                std::pair{"SampleDoubleClicked", &mSampleDoubleClicked}})
        if (inName == name)
        {
            *signal = std::make_unique<VoidSignal>();
            RegisterSignal(inName, SignatureIndexOf<void()>, signal->get());
            return true;
        }
    if (inName == "SwitchedToFactoryBankList")
    {
        mSwitchedToFactoryBankList = std::make_unique<IntSignal>();
        RegisterSignal(inName, SignatureIndexOf<void(int)>, mSwitchedToFactoryBankList.get());
        return true;
    }
    return SmartComponent::RegisterSignalImpl(inName);
}

bool NewSampleBrowser::RegisterSlotImpl(const std::string& inName)
{
    using Action = void (*)(NewSampleBrowser&);
    // The tables are static and shared by all browsers, so their entries take the browser as an
    // argument and the registered lambda supplies this instance.
    static const std::vector<std::pair<std::string_view, Action>> actions = {
        {"LoadNext", [](NewSampleBrowser& b) { b.StepSample(1, true); }},
        {"LoadPrevious", [](NewSampleBrowser& b) { b.StepSample(-1, true); }},
        {"LoadingFailed", [](NewSampleBrowser& b) { b.ShowLoadingFailed({}); }},
        {"CloseBrowser", [](NewSampleBrowser& b) { b.Close(); }},
        {"ClearSelection",
         [](NewSampleBrowser& b) {
             // Only the browser's own copy of the path is emptied; the parameter is not written.
             b.mLoadedSamplePath.clear();
             b.Refresh(true, true, true, false);
         }},
    };
    for (const auto& [name, action] : actions)
        if (name == inName)
        {
            RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this, action = action] { action(*this); });
            return true;
        }
    using TextAction = void (*)(NewSampleBrowser&, const std::string&);
    static const std::vector<std::pair<std::string_view, TextAction>> textActions = {
        {"LoadInSampleRoot", [](NewSampleBrowser& b, const std::string& t) { b.LoadInSampleRoot(t); }},
        {"AddSample", [](NewSampleBrowser& b, const std::string& t) { b.ImportSample(t, true, true); }},
        {"AddSamples", [](NewSampleBrowser& b, const std::string& t) { b.AddSamples(t); }},
        {"AddMultipleSamples", [](NewSampleBrowser& b, const std::string& t) { b.AddMultipleSamples(t); }},
        {"AddFolder", [](NewSampleBrowser& b, const std::string& t) { b.ImportFolder(t, true); }},
    };
    for (const auto& [name, action] : textActions)
        if (name == inName)
        {
            RegisterSlot<void(const std::string&)>(inName, DeclarativeUI::e_void_string,
                                                   [this, action = action](const std::string& inText) { action(*this, inText); });
            return true;
        }
    if (inName == "ViewFactoryBankList")
    {
        RegisterSlot<void(int)>(inName, DeclarativeUI::e_void_int, [this](int inValue) { ViewFactoryBankList(inValue); });
        return true;
    }
    return SmartComponent::RegisterSlotImpl(inName);
}

} // namespace Corvane::JuceCorvaneLib
