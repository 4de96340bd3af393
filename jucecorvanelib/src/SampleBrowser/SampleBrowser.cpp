// The first sample browser: its parameters and slots, its lists, the loaded and the shown bank
// and stepping.
#include "jucecorvanelib/src/SampleBrowser/SampleBrowser.h"

#include "jucecorvanelib/src/SampleBrowser/SampleBrowserShared.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/SampleBrowser/SampleFiles.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"

#include <filesystem>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<char>;
using namespace SampleFiles;

namespace
{
// Maps sample path parameters to an area, a bank and a sample name, and writes the user's choice
// back as a path. ParameterValueChanged splits a path into the loaded area, bank and name; the
// shown area and bank are held apart from these, so browsing does not alter what is loaded.
// Refresh brings both lists in line with the shown pair and marks the loaded sample if it belongs
// there. Create must be followed by UpdateAfterChildrenLoading, which finds the lists, and then by
// InitAfterAllGUILoaded, which reads the first path.
constexpr const char* kSampleBrowserSource = "SampleBrowser";

// A slot without a path is announced as "Empty", so listeners get a text they can display.
std::string StemOrEmpty(const std::string& inPath)
{
    return inPath.empty() ? std::string("Empty") : fs::path(inPath).stem().string();
}
} // namespace

// Builds the browser from the listed parameter ids, whose order carries the meaning: the slot
// selector, then one path per slot, then one additional parameter per slot. A single slot has no
// selector, and its path comes first. The caller owns the result.
SampleBrowser* SampleBrowser::Create(const Node* inNode, const std::string& inName, SShared& ioShared,
                                     std::function<bool()> inIsSoundDesignMode)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    if (ids.empty())
        throw CException("SampleBrowser : Sample path param must be a data.", kSampleBrowserSource, __LINE__);
    // Held by a unique_ptr because the checks below may throw.
    auto browser = std::unique_ptr<SampleBrowser>(new SampleBrowser(inName, ioShared, ids, std::move(inIsSoundDesignMode)));
    SampleBrowser& b = *browser;
    b.mSamplesRoot = ioShared.mSamplesManager != nullptr ? ioShared.mSamplesManager->GetRootFolder() : std::string();
    b.mDefaultBank = SampleBrowserShared::RequiredText(ioShared, "default-bank", inNode);
    b.mDefaultSample = SampleBrowserShared::RequiredText(ioShared, "default-sample", inNode);
    b.mDefaultUserBank = SampleBrowserShared::RequiredText(ioShared, "default-user-bank", inNode);
    b.mBankSubfolder = XMLUtils::GetResolvedStringAttribute(ioShared, "bank-subfolder", inNode, nullptr, {});
    b.mHasAdditionalParameters =
        XMLUtils::GetBoolAttribute("additional-parameters", inNode, nullptr, false, ioShared.mDoubleConstants);
    const int32_t count = int32_t(ids.size());
    // With additional parameters five ids are a selector and two pairs, and 5 / 2 = 2 slots.
    // Without them three ids are a selector and two paths, so 3 - 1 = 2.
    b.mNbSlots = count == 1 ? 1 : (b.mHasAdditionalParameters ? count / 2 : count - 1);
    b.mIsSingleSlot = b.mNbSlots == 1;
    // CurrentSlot turns the selector's steps directly into slot numbers, so a different count
    // would leave slots out of reach or several steps on one slot.
    if (!b.mIsSingleSlot && b.GetParamValueCount(int32_t(ids[0])) != b.mNbSlots)
        throw CException("SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples.",
                         kSampleBrowserSource, 63);
    // SampleParamId depends on mIsSingleSlot, so this check has to follow the slot count. The
    // paths are read and written as text, which is why data parameters are required.
    for (int32_t slot = 0; slot < b.mNbSlots; ++slot)
        if (!b.GetParameterController(b.SampleParamId(slot))->IsDataParameter())
            throw CException("SampleBrowser : Sample path param must be a data.", kSampleBrowserSource, 68);
    // Also catches a null samples manager, which gave an empty root above.
    if (b.mSamplesRoot.empty())
        throw CException("SampleBrowser : sample root folder not defined.", kSampleBrowserSource, 73);
    return browser.release();
}

SampleBrowser::SampleBrowser(const std::string& inName, SShared& ioShared, const std::vector<uint32_t>& inIds,
                             std::function<bool()> inIsSoundDesignMode)
    : ATopLevelComponent(inName, kCenterOnOpening), IViewControlled(ioShared.mParamControllerGenerator, inIds, this),
      mIsSoundDesignMode(std::move(inIsSoundDesignMode))
{
}

SampleBrowser::~SampleBrowser()
{
    // The buttons may outlive the browser, and must not call a listener that is gone.
    mButtons.StopListening(*this);
}

int32_t SampleBrowser::CurrentSlot()
{
    if (mIsSingleSlot)
        return 0;
    const DeclarativeUI::IParameterController* selector = GetParameterController(int32_t(GetParamIdFromIdx(0)));
    const int32_t values = selector->GetDiscreteValueCount();
    // Rounding rather than truncating matters, because a float just below a whole step would
    // otherwise land one slot too low. One value or none means slot 0.
    const int32_t index = values > 1 ? int32_t(std::lround(selector->GetValue() * float(values - 1))) : 0;
    return std::clamp(index, 0, mNbSlots - 1);
}

// With two slots the paths sit at positions 1 and 2, after the selector at 0.
int32_t SampleBrowser::SampleParamId(int32_t inSlot) const
{
    return int32_t(GetParamIdFromIdx(mIsSingleSlot ? 0 : inSlot + 1));
}

// With two slots, slot 1 gives 1 + 2 + 1 = position 4. The id exists just when
// mHasAdditionalParameters is set, so callers test that first.
int32_t SampleBrowser::AdditionalParamId(int32_t inSlot) const
{
    return int32_t(GetParamIdFromIdx(mIsSingleSlot ? 1 : inSlot + mNbSlots + 1));
}

// Finds the children by names built from the browser's title and wires them up. The factory bank
// list, the sample list and the close button are mandatory and their absence throws.
void SampleBrowser::UpdateAfterChildrenLoading()
{
    const std::string name = GetTitle();
    mFactoryBankList = dynamic_cast<SampleBankList*>(FindChild(name + "_FactoryBankList", true));
    if (mFactoryBankList == nullptr)
        throw CException("SampleBrowser : couldn't find sample factory bank list component.", kSampleBrowserSource, 170);
    mUserBankList = dynamic_cast<SampleBankList*>(FindChild(name + "_UserBankList", true));
    // The two bank lists get the same settings but opposite areas. The user list is optional and
    // is skipped when null.
    for (auto [list, factory] : {std::pair{mFactoryBankList, true}, std::pair{mUserBankList, false}})
        if (list != nullptr)
        {
            list->mOwner = this;
            list->mDefaultUserBank = mDefaultUserBank;
            list->mBankSubfolder = mBankSubfolder;
            list->mShowFactoryBanks = factory;
            list->mShowUserBanks = !factory;
            list->mIsSoundDesignMode = mIsSoundDesignMode;
        }
    mSampleList = dynamic_cast<SampleList*>(FindChild(name + "_SampleList", true));
    if (mSampleList == nullptr)
        throw CException("SampleBrowser : couldn't find sample list component.", kSampleBrowserSource, 193);
    mSampleList->mOwner = this;
    mSampleList->mDefaultSampleName = mDefaultSample;
    mSampleList->mIsSoundDesignMode = mIsSoundDesignMode;
    mButtons.mClose = FindChild(name + "_Close", true);
    if (mButtons.mClose == nullptr)
        throw CException("SampleBrowser : couldn't find close button.", kSampleBrowserSource, 203);
    mButtons.mImportFolder = FindChild(name + "_ImportFolder", true);
    mButtons.mImportSample = FindChild(name + "_ImportSample", true);
    // Must follow the three lookups above, since it works on the pointers they store.
    mButtons.Listen(*this);
    const bool user = mUserBankList != nullptr;
    // Each comparison is true when a button and the user list disagree, so the three exist
    // together or not at all.
    if ((mButtons.mImportFolder != nullptr) != user || (mButtons.mImportSample != nullptr) != user)
        throw CException("SampleBrowser : To support user sample, define all children " + name + "_UserBankList, " +
                             name + "_ImportFolder, " + name +
                             "_ImportSample. Define none of them to support only Factory samples",
                         kSampleBrowserSource, 226);
    mCurrentBankList = mFactoryBankList;
}

void SampleBrowser::InitAfterAllGUILoaded(SShared& ioShared)
{
    // Sends the current slot's path through the normal change handler, so the loaded names, the
    // lists and the file name signals start from the parameter's present value.
    ParameterValueChanged(SampleParamId(CurrentSlot()));
    const auto found = ioShared.mSharedComponents.find("MessagePopup");
    mMessagePopup = found != ioShared.mSharedComponents.end() ? dynamic_cast<IMessagePopup*>(found->second) : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
}

// Returns to the bank that was last shown, and falls back to the loaded one if none has been shown
// yet. Both lists are reloaded by force, since files may have changed while the browser was
// hidden.
void SampleBrowser::Open()
{
    if (mShownArea.empty() || mShownBank.empty())
        ShowLoadedBank(mLoadedArea, mLoadedBank);
    Refresh(true, true);
    setVisible(true);
    // Comes after setVisible because JUCE gives keyboard focus to a component only when it is
    // showing.
    OnFocusBankList();
}

// Hides the browser without resetting it, so the shown bank survives until the next Open.
// OnSampleSelected turns the wish for focus on again.
void SampleBrowser::Close()
{
    setWantsKeyboardFocus(false);
    setVisible(false);
}

// Sets the shown area, list and bank and announces the area, but fills no list: a Refresh has to
// follow.
void SampleBrowser::ShowBankList(bool inFactory, const std::string& inBank)
{
    mShownArea = (inFactory ? "Factory" : "User") + Suffix();
    mCurrentBankList = inFactory || mUserBankList == nullptr ? mFactoryBankList : mUserBankList;
    mShownBank = inBank;
    // A listener may answer the signal by calling ViewBankList. The flag makes that call return,
    // as it would otherwise replace mShownBank with the list's own selection.
    mIsSwitchingBankList = true;
    Fire(mSwitchedToFactoryBankList, inFactory ? 1 : 0);
    mIsSwitchingBankList = false;
}

void SampleBrowser::ShowLoadedBank(const std::string& inArea, const std::string& inBank)
{
    // With additional parameters, a state in which nothing is loaded stands for the default
    // factory bank.
    if (mHasAdditionalParameters && inArea.empty() && inBank.empty())
    {
        ShowBankList(true, mDefaultBank);
        return;
    }
    // The stored area carries the suffix, so the comparison must add it too.
    ShowBankList(inArea == "Factory" + Suffix(), inBank);
}

// Switches the area on request. Unlike ShowBankList it takes the bank from the list's own
// selection, or the default bank of that area if there is none, and refreshes at once.
void SampleBrowser::ViewBankList(bool inFactory)
{
    if (mIsSwitchingBankList)
        return;
    mShownArea = (inFactory ? "Factory" : "User") + Suffix();
    mCurrentBankList = inFactory || mUserBankList == nullptr ? mFactoryBankList : mUserBankList;
    mShownBank = mCurrentBankList->GetSelectedName();
    if (mShownBank.empty())
        mShownBank = inFactory ? mDefaultBank : mDefaultUserBank;
    Refresh(true, true);
}

void SampleBrowser::RefillList(NewSampleBrowserList& ioList, const std::string& inFolder, bool inForce,
                               bool inItemsAreFactory, bool inAddRootItem)
{
    std::error_code error;
    // A missing folder leaves the list as it is. The error_code form reports a failed query as
    // false instead of throwing.
    if (fs::exists(inFolder, error))
        ioList.SetFolder(inFolder, inForce, inItemsAreFactory, inAddRootItem);
}

// Brings the lists in line with the shown area and bank. The two flags force a reload of the banks
// and of the samples.
void SampleBrowser::Refresh(bool inReloadBanks, bool inReloadSamples)
{
    if (mHasAdditionalParameters)
        Fire(mAdditionalDisplaySelected, GetParameterController(AdditionalParamId(CurrentSlot()))->GetValue() != 0.0f ? 1 : 0);
    if (mCurrentBankList != nullptr)
    {
        RefillList(*mCurrentBankList, mSamplesRoot, inReloadBanks, true, false);
        // Follows the refill because the selection is looked up among the rows.
        mCurrentBankList->SelectByName(mShownBank, false);
    }
    mIsFactoryListShown = mCurrentBankList != nullptr && mCurrentBankList == mFactoryBankList;
    if (mSampleList == nullptr)
        return;
    // The row for the default sample belongs to one place: the default bank of the factory area,
    // and then only if that sample has a name.
    const bool addRoot = mIsFactoryListShown && mShownBank == mDefaultBank && !mDefaultSample.empty();
    // With root "/S", mShownArea "User" and mShownBank "Kit" the files come from "/S/User/Kit".
    RefillList(*mSampleList, mSamplesRoot + "/" + mShownArea + "/" + mShownBank, inReloadSamples, mIsFactoryListShown,
               addRoot);
    // Another bank can hold a file of the same name, so the name alone is not enough to mark a row
    // as loaded.
    if (mShownArea == mLoadedArea && mShownBank == mLoadedBank)
        mSampleList->SelectByName(mLoadedSampleName, false);
    else
        mSampleList->ClearSelection();
}

// Sorts a change into three cases: the slot selector, the path of the current slot, and the path
// of another slot. A change of an additional parameter matches none of them and does nothing here.
void SampleBrowser::ParameterValueChanged(int32_t inParamId)
{
    const std::string suffix = Suffix();
    if (!mIsSingleSlot && inParamId == int32_t(GetParamIdFromIdx(0)))
    {
        // While this is set, the path case below leaves the shown bank alone, so changing the slot
        // does not pull the user away from the bank being browsed.
        mIsChangingSlot = true;
        if (mHasAdditionalParameters)
        {
            const float v = GetParameterController(AdditionalParamId(CurrentSlot()))->GetValue();
            // Written as a negated comparison, so a NaN counts as off too. When off, the slot
            // stands for the default bank and its path is not read.
            if (!(v >= 0.5f))
            {
                mLoadedArea = "Factory" + suffix;
                mLoadedBank = mDefaultBank;
                ShowBankList(true, mDefaultBank);
                Refresh(true, true);
                // Cleared on this early way out as well; if it stayed set, later path changes
                // would no longer switch the shown bank.
                mIsChangingSlot = false;
                return;
            }
            if (mLoadedBank == mDefaultBank && mLoadedArea == "Factory" + suffix)
            {
                mLoadedBank = "Factory";
                // Set explicitly because the nested call below skips ShowLoadedBank during a slot
                // change.
                ShowBankList(true, "Factory");
            }
        }
        // Goes one level deep: the id passed on is that of a path, so the call cannot enter the
        // selector case again.
        ParameterValueChanged(SampleParamId(CurrentSlot()));
        mIsChangingSlot = false;
        return;
    }
    const int32_t slot = CurrentSlot();
    if (inParamId == SampleParamId(slot))
    {
        const std::string d = ReadText(inParamId);
        // An empty text stands for the default sample; OnSampleSelected writes it for the root
        // row.
        if (d.empty())
        {
            if (!mDefaultSample.empty())
            {
                mLoadedArea = "Factory" + suffix;
                mLoadedBank = mDefaultBank;
            }
            mLoadedSampleName = mDefaultSample;
        }
        else
        {
            const std::string p = d.substr(0, std::min(d.size(), mSamplesRoot.size()));
            std::error_code error;
            // Compares the leading part of the path with the root as files on disk, not as text,
            // so a different spelling of equal length still matches. A path that cannot be
            // examined counts as outside the root.
            const bool under = !p.empty() && d.size() >= mSamplesRoot.size() && fs::equivalent(p, mSamplesRoot, error) && !error;
            if (under)
            {
                // With root "/S", the path "/S/User/Kit/Kick.wav" leaves "/User/Kit/Kick.wav":
                // sample "Kick", bank "Kit", area "User" plus the suffix.
                const fs::path r = d.substr(mSamplesRoot.size());
                mLoadedSampleName = r.stem().string();
                const fs::path b = r.parent_path();
                mLoadedBank = b.filename().string();
                fs::path a = b.parent_path();
                // A bank subfolder lies between area and bank, so one more level has to be climbed
                // to reach the area.
                if (!mBankSubfolder.empty())
                    a = a.parent_path();
                mLoadedArea = a.filename().string() + suffix;
                // A folder under the root that is neither area has no list to appear in, so the
                // default factory bank is shown in its place.
                if (mLoadedArea != "Factory" + suffix && mLoadedArea != "User" + suffix)
                {
                    mLoadedBank = mDefaultBank;
                    mLoadedArea = "Factory" + suffix;
                }
            }
            else
            {
                // A file outside the root keeps its name for display, while the lists fall back to
                // the default bank.
                mLoadedSampleName = fs::path(d).stem().string();
                mLoadedBank = mDefaultBank;
                mLoadedArea = "Factory" + suffix;
            }
        }
        if (!mIsChangingSlot || mIsSingleSlot)
            ShowLoadedBank(mLoadedArea, mLoadedBank);
        Refresh(false, false);
        const std::string n = mLoadedSampleName.empty() ? std::string("Empty") : mLoadedSampleName;
        Fire(mFileNameChanged, n);
        Fire(mFileNameChangedOnIdx, n, int(slot));
        return;
    }
    if (mIsSingleSlot)
        return;
    // Another slot's path changes neither the loaded state nor the lists; just its name is
    // announced with its index.
    for (int32_t other = 0; other < mNbSlots; ++other)
        if (inParamId == SampleParamId(other))
            Fire(mFileNameChangedOnIdx, StemOrEmpty(ReadText(inParamId)), int(other));
}

// Changes what is shown, not what is loaded. The area stays as it is.
void SampleBrowser::OnBankSelected(const std::string& inBank, bool)
{
    mShownBank = inBank;
    Refresh(false, false);
}

void SampleBrowser::OnSampleSelected(const std::string& inPath, bool inIsRootItem, uint64_t)
{
    // The root row is written as an empty text, which ParameterValueChanged reads back as the
    // default sample. If the write fails, the focus stays where it was.
    if (!SampleBrowserShared::WritePath(*this, SampleParamId(CurrentSlot()), inIsRootItem ? std::string() : inPath,
                                        mMessagePopup))
        return;
    // False leaves children out of the test, so focus held by a list moves up to the browser,
    // whose keyPressed then steps through the samples.
    if (!hasKeyboardFocus(false))
    {
        // Close switched this off, and JUCE does not give focus to a component that does not want
        // it.
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
}

void SampleBrowser::OnSampleDoubleClicked(const std::string&)
{
    Close();
}

void SampleBrowser::ChooseRow(NewSampleBrowserList& ioList, int64_t inIndex)
{
    if (NewSampleBrowserItem* row = ioList.GetItem(size_t(inIndex)))
    {
        // Confirmed, so the row is loaded rather than cued. SelectItem may only report the row, so
        // the index from which the next step starts is stored after it.
        ioList.SelectItem(row, true);
        ioList.SetSelectedIndex(inIndex, true);
    }
}

// Steps from the loaded sample, and goes on into the neighbouring banks at either end of the list.
void SampleBrowser::LoadAdjacentSample(int inStep)
{
    // The step counts from the loaded sample, so a browser showing another bank first returns to
    // the loaded one.
    if (mShownArea != mLoadedArea || mShownBank != mLoadedBank)
    {
        ShowLoadedBank(mLoadedArea, mLoadedBank);
        Refresh(false, false);
    }
    if (mSampleList == nullptr || mCurrentBankList == nullptr)
        return;
    SampleList& s = *mSampleList;
    SampleBankList& b = *mCurrentBankList;
    const int64_t i = s.GetSelectedIndex(true);
    // With five samples, 4 + 1 = 5 and 0 - 1 = -1 both leave the list and move on to another bank.
    // With no selection, a step forwards gives -1 + 1 = 0, the first row.
    const int64_t t = i + inStep;
    if (t >= 0 && t < int64_t(s.GetItemCount()))
    {
        ChooseRow(s, i == -1 ? 0 : t);
        return;
    }
    const int64_t m = int64_t(b.GetItemCount());
    // Reached only with a target outside the list, so one that is not negative lies past the end.
    const bool forwards = t >= 0;
    // Empty banks are passed over, at most once round all of them (backwards down to the first).
    for (int64_t steps = 0; steps <= m; ++steps)
    {
        if (m == 0)
            return;
        // Read anew on each pass, because ChooseRow below moves the bank selection. With three
        // banks, forwards from 2 gives 3 % 3 = 0.
        const int64_t selected = b.GetSelectedIndex(true);
        int64_t next;
        if (selected == -1)
            next = 0;
        else if (forwards)
            next = (selected + 1) % m;
        else if (selected == 0)
        {
            // Going backwards may wrap from the first bank to the last on the first pass alone;
            // reaching the first bank later ends the search.
            if (steps > 0)
                return;
            next = m - 1;
        }
        else
            next = selected - 1;
        ChooseRow(b, next);
        // Relies on the chosen bank having come back through OnBankSelected, whose Refresh refills
        // the sample list, so this counts the new bank's samples.
        if (s.GetItemCount() > 0)
            break;
        // Gives up after the last permitted pass. The code after the loop therefore has at least
        // one sample, and the remainder by n is defined.
        if (steps == m)
            return;
    }
    const int64_t n = int64_t(s.GetItemCount());
    const int64_t j = s.GetSelectedIndex(true);
    // A selection exists here if the search came round to the loaded bank, where Refresh marks the
    // loaded sample. In a lone bank of five, 4 leads to 5 % 5 = 0.
    if (forwards)
        ChooseRow(s, j == -1 ? 0 : (j + 1) % n);
    else
        ChooseRow(s, j == -1 || j == 0 ? n - 1 : j);
}

void SampleBrowser::LoadInSampleRoot(const std::string& inText)
{
    std::vector<std::string> parts;
    // Slashes become semicolons, so either sign separates, and empty parts drop out: "/Kit/Kick"
    // and "Kit;Kick" both give two parts. Any other number of parts is ignored.
    for (const std::string& part : SplitAtSemicolons(juce::String(inText).replaceCharacter('/', ';').toStdString()))
        if (!part.empty())
            parts.push_back(part);
    if (parts.size() != 2)
        return;
    // The bank comes first, so that it is already the shown one when the sample is written.
    OnBankSelected(parts[0], true);
    OnSampleSelected(parts[1], parts[1] == mDefaultSample, 0);
}

void SampleBrowser::SetAdditional(float inValue)
{
    if (!mHasAdditionalParameters)
        return;
    DeclarativeUI::IParameterController* controller = GetParameterController(AdditionalParamId(CurrentSlot()));
    // Plug-in hosts group a parameter edit by its gesture, so the write has to lie between the
    // begin and the end.
    controller->BeginGesture();
    controller->SetValue(false, inValue);
    controller->EndGesture();
}

// The arrows step through the samples whenever the browser itself has the focus. Other keys return
// false and travel on to the parent.
bool SampleBrowser::keyPressed(const juce::KeyPress& inKey)
{
    if (inKey.isKeyCode(juce::KeyPress::upKey))
        LoadAdjacentSample(-1);
    else if (inKey.isKeyCode(juce::KeyPress::downKey))
        LoadAdjacentSample(1);
    else
        return false;
    return true;
}

void SampleBrowser::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    // The import buttons are null in a browser without user samples, so a null component would
    // compare equal to one of them.
    if (inComponent == nullptr)
        return;
    if (inComponent == mButtons.mClose)
        Close();
    else if (inComponent == mButtons.mImportFolder)
        Fire(mOpenFolderNavigator);
    else if (inComponent == mButtons.mImportSample)
        Fire(mOpenFileNavigator);
}

void SampleBrowser::OnFocusSampleList()
{
    SampleBrowserShared::FocusSampleList(mSampleList);
}

void SampleBrowser::OnFocusBankList()
{
    // Follows mCurrentBankList, so the focus goes to whichever area is being shown.
    SampleBrowserShared::FocusBankList(mCurrentBankList);
}

void SampleBrowser::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // Drops the pointer to a component that is going away, so the destructor does not try to stop
    // listening to it.
    mButtons.Forget(inComponent);
}

void SampleBrowser::handleMessage(const juce::Message& inMessage)
{
    const auto* message = dynamic_cast<const SampleBrowserMessage*>(&inMessage);
    if (message == nullptr)
        return;
    // A removed bank reloads both lists in the user area. A removed sample forces the sample list
    // alone, since the set of banks is unchanged.
    if (message->mKind == SampleBrowserMessage::kBankRemoved)
        ViewBankList(false);
    else if (message->mKind == SampleBrowserMessage::kSampleRemoved)
        Refresh(false, true);
}

// ---- signals and slots ----------------------------------------------------------------------------

bool SampleBrowser::RegisterSignalImpl(const std::string& inName)
{
    using DeclarativeUI::SignatureIndexOf;
    using TextSignal = DeclarativeUI::Signal<void(const std::string&)>;
    // A signal object is created when its name is asked for, and the member owns it while the
    // registry receives a plain pointer. The groups differ in their signature, which has to match
    // the registered index.
    for (auto [name, signal] : {std::pair{"FileNameChanged", &mFileNameChanged}, std::pair{"RemovedSample", &mRemovedSample},
                                std::pair{"RemovedFolder", &mRemovedFolder}})
        if (inName == name)
        {
            *signal = std::make_unique<TextSignal>();
            RegisterSignal(inName, SignatureIndexOf<void(const std::string&)>, signal->get());
            return true;
        }
    for (auto [name, signal] : {std::pair{"OpenFolderNavigator", &mOpenFolderNavigator},
                                std::pair{"OpenFileNavigator", &mOpenFileNavigator}})
        if (inName == name)
        {
            *signal = std::make_unique<DeclarativeUI::Signal<void()>>();
            RegisterSignal(inName, SignatureIndexOf<void()>, signal->get());
            return true;
        }
    // Both carry 1 or 0: whether the factory list is shown, and whether the additional parameter
    // is non-zero.
    for (auto [name, signal] : {std::pair{"SwitchedToFactoryBankList", &mSwitchedToFactoryBankList},
                                std::pair{"AdditionalDisplaySelected", &mAdditionalDisplaySelected}})
        if (inName == name)
        {
            *signal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
            RegisterSignal(inName, SignatureIndexOf<void(int)>, signal->get());
            return true;
        }
    if (inName == "FileNameChangedOnIdx")
    {
        mFileNameChangedOnIdx = std::make_unique<DeclarativeUI::Signal<void(const std::string&, int)>>();
        RegisterSignal(inName, SignatureIndexOf<void(const std::string&, int)>, mFileNameChangedOnIdx.get());
        return true;
    }
    return ATopLevelComponent::RegisterSignalImpl(inName);
}

bool SampleBrowser::RegisterSlotImpl(const std::string& inName)
{
    using Action = void (*)(SampleBrowser&);
    // The table is static and shared by all browsers, so its functions capture nothing and take
    // the browser as an argument. FactoryButtonClicked sets the additional parameter to 0 for the
    // default bank and to 1 for another one, the same meaning ParameterValueChanged gives it.
    static const std::vector<std::pair<std::string_view, Action>> actions = {
        {"LoadPrevious", [](SampleBrowser& b) { b.LoadAdjacentSample(-1); }},
        {"LoadNext", [](SampleBrowser& b) { b.LoadAdjacentSample(1); }},
        {"LoadingFailed", [](SampleBrowser& b) { b.ShowLoadingFailed({}); }},
        {"FactoryButtonClicked",
         [](SampleBrowser& b) { b.SetAdditional(b.mFactoryBankList->GetSelectedName() == b.mDefaultBank ? 0.0f : 1.0f); }},
    };
    for (const auto& [name, action] : actions)
        if (name == inName)
        {
            // The copy in the capture is needed because C++17 does not let a lambda capture a
            // structured binding directly.
            RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this, action = action] { action(*this); });
            return true;
        }
    using TextAction = void (*)(SampleBrowser&, const std::string&);
    static const std::vector<std::pair<std::string_view, TextAction>> textActions = {
        {"AddFolder", [](SampleBrowser& b, const std::string& t) { b.AddFolder(t, true); }},
        {"AddSample", [](SampleBrowser& b, const std::string& t) { b.AddSample(t, true, true); }},
        {"AddSamples", [](SampleBrowser& b, const std::string& t) { b.AddSamples(t); }},
        {"AddMultipleSamples", [](SampleBrowser& b, const std::string& t) { b.AddMultipleSamples(t); }},
        {"LoadInSampleRoot", [](SampleBrowser& b, const std::string& t) { b.LoadInSampleRoot(t); }},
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
        // Any value above 0 asks for the factory list. During ShowBankList the call has no effect,
        // which breaks the loop between signal and slot.
        RegisterSlot<void(int)>(inName, DeclarativeUI::e_void_int, [this](int inValue) { ViewBankList(inValue > 0); });
        return true;
    }
    if (inName == "AdditionalParamTrigger")
    {
        RegisterSlot<void(int)>(inName, DeclarativeUI::e_void_int,
                                [this](int inValue) { SetAdditional(inValue != 0 && mIsFactoryListShown ? 0.0f : 1.0f); });
        return true;
    }
    return ATopLevelComponent::RegisterSlotImpl(inName);
}

} // namespace Corvane::JuceCorvaneLib
