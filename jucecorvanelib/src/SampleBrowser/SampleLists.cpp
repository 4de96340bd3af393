// The first sample browser's bank list and sample list: their rows, fill, layout, keys, selection
// by shown name and removal questions.
#include "jucecorvanelib/src/SampleBrowser/SampleLists.h"

#include "jucecorvanelib/src/AColour.h"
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

namespace
{
// The two selected colours of the first lists (white text, no border by default).
void ReadSelectedColours(NewSampleBrowserList& ioList, const Node* inNode, SShared& ioShared)
{
    // Each colour is replaced only when its attribute is found on the node or its predefined
    // style; otherwise the style keeps the colour it already had.
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    SampleItemStyle& s = ioList.GetStyle();
    s.displayIcon = false;
    if (const auto* attribute = XMLUtils::FindAttribute("text-color-selected", inNode, style))
        s.textColourSelected = AColour::GetColourFromAttribute(attribute, ioShared);
    if (const auto* attribute = XMLUtils::FindAttribute("border-color-selected", inNode, style))
        s.borderColourSelected = AColour::GetColourFromAttribute(attribute, ioShared);
    // This word is put into the delete questions, which add an "s" for the plural, so it should be
    // a singular noun: "sample" reads as "samples".
    ioList.mSampleKind = XMLUtils::GetResolvedStringAttribute(ioShared, "sample-type", inNode, nullptr, "sample");
}
} // namespace

// The logo needs both flags. The default sample row, for example, is built as factory content with
// inShowLogo false and so shows none.
SampleBrowserItem::SampleBrowserItem(const std::string& inName, bool inIsFactory, bool inShowLogo,
                                     const SampleItemStyle& inStyle, bool inIsRootItem, bool inSoundDesignMode)
    : NewSampleBrowserItem(inName, inIsFactory, false, inStyle, inIsRootItem, false, false, inSoundDesignMode)
{
    if (inIsFactory && inShowLogo)
    {
        mLogo = AddGlyph("_Logo", kFactoryBankGlyph, {});
        mLogo->setVisible(true);
    }
}

// Hovering lends the row the keyboard focus. The row's own wish for focus is saved here and put
// back by focusLost. A row that already has the focus returns early, because saving again would
// record the true set below instead of the original wish.
void SampleBrowserItem::OnMouseEnterGroup(const juce::MouseEvent& inEvent)
{
    NewSampleBrowserItem::OnMouseEnterGroup(inEvent);
    if (hasKeyboardFocus(false))
        return;
    mHadKeyboardFocusWish = getWantsKeyboardFocus() && isEnabled();
    // JUCE gives the focus only to a component that wants it, so the wish must be set before the
    // grab.
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
}

void SampleBrowserItem::focusLost(FocusChangeType)
{
    setWantsKeyboardFocus(mHadKeyboardFocusWish);
}

// ---- bank list --------------------------------------------------------------------------------

SampleBankList* SampleBankList::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // The unique_ptr frees the list if reading an attribute throws; after release() the caller
    // holds the raw pointer and must take ownership.
    auto list = std::make_unique<SampleBankList>(inName, ioShared);
    ReadSelectedColours(*list, inNode, ioShared);
    list->mIgnoredBanks = GetAttributeStringList(ioShared, "ignore-banks", inNode, nullptr, ",");
    list->mAdditionalElementName =
        XMLUtils::GetResolvedStringAttribute(ioShared, "additional-element-name", inNode, nullptr, {});
    return list.release();
}

// The signal exists only once it has been registered under this name, which is why the click
// handler tests the pointer before emitting. The list owns the signal and hands out a plain
// pointer to it.
bool SampleBankList::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "IsAdditionalElementClick")
        return NewSampleBankList::RegisterSignalImpl(inName);
    mIsAdditionalElementClick = std::make_unique<DeclarativeUI::Signal<void(int)>>();
    RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(int)>, mIsAdditionalElementClick.get());
    return true;
}

// A click on the bank that is already selected does nothing, so it neither emits the signal nor
// reports to the owner again. Otherwise the signal goes out before the selection changes. A row
// with an empty title is selected without a signal, which also keeps it from matching an empty
// mAdditionalElementName.
void SampleBankList::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    auto* row = dynamic_cast<NewSampleBrowserItem*>(inComponent);
    if (row == nullptr || row->GetTitle() == mSelectedName)
        return;
    if (!row->GetTitle().empty() && mIsAdditionalElementClick)
        (*mIsAdditionalElementClick)(row->GetTitle() == mAdditionalElementName ? 1 : 0);
    SelectItem(row, false);
}

// Both arguments are ignored: mShowFactoryBanks and mShowUserBanks decide what is listed, and one
// list may hold both kinds.
void SampleBankList::Populate(bool, bool)
{
    const bool soundDesign = mIsSoundDesignMode && mIsSoundDesignMode();
    const auto add = [&](const std::string& inName, bool inFactory, bool inLogo, int64_t inIndex, bool inRemovable) {
        AddRow(std::make_unique<SampleBrowserItem>(inName, inFactory, inLogo, mStyle, false, soundDesign), inIndex,
               inRemovable);
    };
    // The slash belongs to the optional part, so an empty subfolder gives "/Factory" and "drums"
    // gives "/Factory/drums".
    const std::string sub = mBankSubfolder.empty() ? std::string() : "/" + mBankSubfolder;
    size_t factoryCount = 0;
    if (mShowFactoryBanks)
    {
        std::vector<std::string> names;
        // With an error_code, is_directory answers false for a missing or unreadable folder
        // instead of throwing, and the additional row can still be shown.
        std::error_code error;
        if (fs::is_directory(mFolder + "/Factory" + sub, error))
            names = ListBankFolders(mFolder + "/Factory" + sub);
        // The additional row goes in before the count is taken, so it is part of factoryCount and
        // gets the same factory flag and logo as the banks below it.
        if (!mAdditionalElementName.empty())
            names.insert(names.begin(), mAdditionalElementName);
        for (const std::string& name : names)
            add(name, true, true, -1, false);
        factoryCount = names.size();
    }
    if (!mShowUserBanks)
        return;
    const fs::path user = mFolder + "/User" + sub;
    std::vector<std::string> names;
    try
    {
        // The default bank is created before the folders are listed so that it appears on a first
        // run. Existing folders are left as they are. If creation fails, names stays empty and no
        // user row is added, while the factory rows remain.
        fs::create_directories(user);
        fs::create_directories(user / mDefaultUserBank);
        names = ListBankFolders(user.string());
    }
    catch (const fs::filesystem_error& e)
    {
        JCL_LOG_AT("sample", CLog::kError, "Failed to create sample default user bank directory: ", e.what());
    }
    // The default bank comes first among the user banks and, as factory content, keeps its folder.
    for (const std::string& name : names)
    {
        // The index factoryCount is the first place after the factory rows. With 3 factory rows
        // and user banks A, Default and B, A is added at 3, Default then goes in at 3 before it,
        // and B is appended.
        const bool isDefault = name == mDefaultUserBank;
        add(name, isDefault, false, isDefault ? int64_t(factoryCount) : -1, true);
    }
}

// Sizes follow from the width and are cut to whole pixels. A width of 200 gives rows 34 high and
// 183 wide with a pitch of 34 + 6 = 40, so they start at 0, 40, 80. The returned height has one
// spare pitch: 5 rows give 240, an empty list 40.
int SampleBankList::LayoutItems()
{
    const int w = getWidth();
    const int rowHeight = int(float(w) * 0.17f);
    const int pitch = rowHeight + int(float(rowHeight) * 0.2f);
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        mItems[i]->setBounds(0, int(i) * pitch, int(float(w) * 0.916f), rowHeight);
        ApplyItemStyle(*mItems[i]);
    }
    return int(mItems.size() + 1) * pitch;
}

void SampleBankList::SelectItem(NewSampleBrowserItem* inItem, bool)
{
    if (inItem == nullptr)
        return;
    if (mOwner != nullptr)
    {
        // The title is copied before the owner is called. Populate marks the default user bank as
        // factory, so the name test turns that flag back and the owner is told it is a user bank.
        // The row is used again for scrolling, so the callback must not destroy it.
        const std::string name = inItem->GetTitle();
        mOwner->OnBankSelected(name, inItem->mIsFactory && name != mDefaultUserBank);
        SelectByName(name, false);
    }
    ScrollToRow(*inItem);
    TakeKeyboardFocus();
}

void SampleBankList::SelectByName(const std::string& inName, bool)
{
    SelectByShownName(inName);
}

std::string SampleBankList::GetDeleteMessage(const std::string& inName)
{
    const std::string& t = mSampleKind;
    return "Are you sure you want to delete bank " + inName + " ? All presets using " + t +
           "s coming from this bank will be affected.\nIf any " + t +
           "s of this bank were used in the current preset, they will be removed from their slots.";
}

// ---- sample list ------------------------------------------------------------------------------

SampleList* SampleList::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const double height = XMLUtils::GetDoubleAttribute("item-height", inNode, nullptr, ioShared.mDoubleConstants, 30.0,
                                                       std::numeric_limits<double>::max());
    const std::string wildcard = XMLUtils::GetResolvedStringAttribute(ioShared, "wildcard", inNode, nullptr, "*.wav");
    auto list = std::make_unique<SampleList>(inName, ioShared);
    list->mStyle.itemHeight = float(height);
    ReadSelectedColours(*list, inNode, ioShared);
    // Adjacent separators count as one here.
    for (std::string& extension : ExtensionsOfWildcard(wildcard))
        if (!extension.empty())
            list->mExtensions.push_back(std::move(extension));
    return list.release();
}

void SampleList::Populate(bool inIsFactory, bool inWithDefaultItem)
{
    // The optional default row is added first and is the only one flagged as root item; it cannot
    // be removed.
    const std::vector<std::string> paths = ListSampleFiles();
    const bool soundDesign = mIsSoundDesignMode && mIsSoundDesignMode();
    if (inWithDefaultItem)
        AddRow(std::make_unique<SampleBrowserItem>(mDefaultSampleName, true, false, mStyle, true, soundDesign), -1,
               false);
    for (const std::string& path : paths)
        AddRow(std::make_unique<SampleBrowserItem>(path, inIsFactory, false, mStyle, false, soundDesign), -1, true);
}

// This reports the row to the owner but does not write mSelectedIndex itself; keyPressed sets it
// after the call.
void SampleList::SelectItem(NewSampleBrowserItem* inItem, bool)
{
    if (inItem == nullptr)
        return;
    if (mOwner != nullptr)
        mOwner->OnSampleSelected(inItem->GetTitle(), inItem->mIsDefault, 0);
    ScrollToRow(*inItem);
    TakeKeyboardFocus();
}

void SampleList::SelectByName(const std::string& inName, bool)
{
    SelectByShownName(inName);
}

// Returning true consumes the key, even when there is nothing to act on; false lets JUCE offer it
// to the parent component.
bool SampleList::keyPressed(const juce::KeyPress& inKey)
{
    const bool down = inKey.isKeyCode(juce::KeyPress::downKey);
    if (down || inKey.isKeyCode(juce::KeyPress::upKey))
    {
        const int64_t n = int64_t(mItems.size());
        // An empty list must leave here, as the steps below take a remainder by n.
        if (n == 0)
            return true;
        const int64_t i = mSelectedIndex;
        // With no selection both arrows go to row 0. Adding n keeps the dividend from going
        // negative, since C++ would give -1 % 5 = -1: with 5 rows, up from 0 is (0 - 1 + 5) % 5 =
        // 4 and down from 4 is 5 % 5 = 0.
        const int64_t next = i == -1 ? 0 : (down ? (i + 1) % n : (i - 1 + n) % n);
        SelectItem(mItems[size_t(next)].get(), true);
        mSelectedIndex = next;
        return true;
    }
    if (inKey.isKeyCode(juce::KeyPress::leftKey))
    {
        if (mOwner != nullptr)
            mOwner->OnFocusBankList();
        return true;
    }
    if (inKey.isKeyCode(juce::KeyPress::returnKey))
    {
        if (mSelectedIndex != -1 && mOwner != nullptr)
            mOwner->OnSampleDoubleClicked(mSelectedName);
        return true;
    }
    return false;
}

void SampleList::onSmartComponentDoubleClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mOwner != nullptr && inComponent != nullptr)
        mOwner->OnSampleDoubleClicked(inComponent->GetTitle());
}

std::string SampleList::GetDeleteMessage(const std::string& inName)
{
    const std::string& k = mSampleKind;
    // stem() drops the folders and the last extension, so "drums/kick.wav" is asked about as
    // "kick".
    return "Are you sure you want to delete " + k + " " + fs::path(inName).stem().string() +
           " ? This will affect all presets using this " + k + ".\nIf this " + k +
           " was used in the current preset, it will be removed as well.";
}

// Each row gets a line along its top edge, and the last row one along its bottom edge as well, so
// neighbours share a single line.
void SampleList::PaintContent(juce::Graphics& g)
{
    if (mItems.empty())
        return;
    const ADrawable& drawable = GetDrawable();
    float thickness = 0.0f;
    if (drawable.GetBorderEnabled())
        thickness = std::max(drawable.mBorder.GetThickness() * drawable.GetScale(), 0.1f);
    // The thickness is cut to whole pixels: 1.8 draws one pixel, while a value below 1 or a
    // disabled border gives a height of 0 and paints nothing.
    const int t = int(thickness);
    const juce::Colour faint = mStyle.textColour.withAlpha(uint8_t(0x1A));
    const int64_t s = mSelectedIndex;
    // The lines above and below the selected row take the selected colour.
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        // The top line of row s + 1 is also the bottom line of row s, so with s = 2 the lines of
        // rows 2 and 3 are lit. The i > 0 test matters when nothing is selected: s = -1 would
        // otherwise light row 0.
        const bool lit = int64_t(i) == s || (i > 0 && int64_t(i) == s + 1);
        g.setColour(lit ? mStyle.textColourSelected : faint);
        g.fillRect(mItems[i]->getX(), mItems[i]->getY(), mItems[i]->getWidth(), t);
    }
    // The last row has no successor to draw its lower line, so that line is drawn and coloured
    // here.
    g.setColour(s == int64_t(mItems.size()) - 1 ? mStyle.textColourSelected : faint);
    const NewSampleBrowserItem& last = *mItems.back();
    g.fillRect(last.getX(), last.getY() + last.getHeight(), last.getWidth(), t);
}

} // namespace Corvane::JuceCorvaneLib
