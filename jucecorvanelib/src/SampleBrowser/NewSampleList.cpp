// The sample list of the sample browser: the files of one folder, the plain and the cue choice,
// the keys, the separator lines and the removal question.
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<char>;

// Scans a folder into rows and turns clicks and keys into calls on mOwner. The attributes have to
// be read before the scan, because they decide which extensions Populate accepts. SelectItem marks
// no row itself: it reports the row to the owner, and SelectByName sets the name, the index and
// the look when it is called with a title. The selected and the cued position are kept side by
// side, and -1 stands for none.
NewSampleList::NewSampleList(const std::string& inName, SShared& ioShared) : NewSampleBrowserList(inName, ioShared) {}

void NewSampleList::ReadListAttributes(NewSampleList& ioList, const Node* inNode, SShared& ioShared)
{
    const std::string wildcard = XMLUtils::GetResolvedStringAttribute(ioShared, "wildcard", inNode, nullptr, "*.wav");
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    ioList.mUseCueItem = XMLUtils::GetBoolAttribute("use-cue-item", inNode, style, false, constants);
    ioList.mHighlightLastLine = XMLUtils::GetBoolAttribute("highlight-last-line", inNode, style, true, constants);
    ioList.mCloseOnItemDoubleClick = XMLUtils::GetBoolAttribute("close-on-item-double-click", inNode, style, false, constants);
    ReadAttributes(ioList, inNode, ioShared);
    // Tested after ReadAttributes, so a height still at zero by then becomes 30 and the rows do
    // not collapse.
    if (!(ioList.mStyle.itemHeight != 0.0f))
        ioList.mStyle.itemHeight = 30.0f;
    ioList.mExtensions = ExtensionsOfWildcard(wildcard);
    ioList.mSampleKind = XMLUtils::GetResolvedStringAttribute(ioShared, "sample-type", inNode, nullptr, "sample");
}

NewSampleList* NewSampleList::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // The unique_ptr frees the list if reading an attribute throws. After release the caller owns
    // the raw pointer.
    auto list = std::make_unique<NewSampleList>(inName, ioShared);
    ReadListAttributes(*list, inNode, ioShared);
    return list.release();
}

// The folder must exist, since this form of directory_iterator throws when it cannot open it.
// Subfolders are not entered.
std::vector<std::string> NewSampleList::ListSampleFiles() const
{
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(mFolder))
    {
        std::error_code error;
        // The error_code form answers false instead of throwing, so a dangling link or an
        // unreadable entry is skipped and the scan goes on.
        if (fs::is_regular_file(entry.path(), error) && HasAcceptedExtension(entry.path().string(), mExtensions))
            paths.push_back(entry.path().string());
    }
    // A directory iterator promises no order. Comparing bytes puts "B.wav" before "a.wav".
    std::sort(paths.begin(), paths.end());
    return paths;
}

void NewSampleList::Populate(bool inIsFactory, bool inWithDefaultItem)
{
    // Listing comes before the first AddRow, so a scan that throws adds no rows.
    const std::vector<std::string> paths = ListSampleFiles();
    // The default row goes in ahead of the files and shifts them by one: with three files they sit
    // at 1 to 3.
    if (inWithDefaultItem)
        AddRow(std::unique_ptr<NewSampleBrowserItem>(MakeRow(mDefaultSampleName, true, false, true, false, false)), -1,
               false);
    for (const std::string& path : paths)
        AddRow(std::unique_ptr<NewSampleBrowserItem>(MakeRow(path, inIsFactory, false, false, false, false)), -1, true);
}

int NewSampleList::LayoutItems()
{
    return LayoutRows(0.0f);
}

// Finds the row by its title and moves either the selection or the cue mark to it. If several rows
// share the title, they are all marked and the index is that of the last one.
void NewSampleList::SelectByName(const std::string& inName, bool inCue)
{
    if (inName.empty())
    {
        ClearSelection();
        return;
    }
    if (!inCue)
    {
        // Reset before the search, so a name that no row carries leaves nothing selected.
        mSelectedName.clear();
        mSelectedIndex = -1;
    }
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        NewSampleBrowserItem& row = *mItems[i];
        const bool equal = row.GetTitle() == inName;
        if (inCue)
        {
            if (equal)
            {
                mCueName = inName;
                mCueIndex = int64_t(i);
            }
            // Touches the border alone, so the row that is selected keeps its own look while the
            // cue moves.
            SetRowBorder(row, equal ? mStyle.borderColourSelected : mStyle.borderColour);
        }
        else
        {
            if (equal)
            {
                mSelectedName = inName;
                mSelectedIndex = int64_t(i);
            }
            // In a cue list the border marks only the cue.
            SetRowLook(row, equal, !mUseCueItem);
        }
        row.repaint();
    }
}

// With inConfirm a cue list loads the row instead of previewing it; in a plain list the flag makes
// no difference. Null and folder rows are ignored. Scrolling and focus follow even without an
// owner.
void NewSampleList::SelectItem(NewSampleBrowserItem* inItem, bool inConfirm)
{
    if (inItem == nullptr || inItem->mIsFolder)
        return;
    if (mOwner != nullptr)
    {
        if (mUseCueItem && !inConfirm)
            mOwner->OnCueSampleSelected(inItem->GetTitle(), inItem->mDepth);
        else
            mOwner->OnSampleSelected(inItem->GetTitle(), inItem->mIsDefault, inItem->mDepth);
    }
    ScrollToRow(*inItem);
    TakeKeyboardFocus();
}

bool NewSampleList::keyPressed(const juce::KeyPress& inKey)
{
    if (inKey.isKeyCode(juce::KeyPress::returnKey))
    {
        if (mSelectedIndex != -1 && mOwner != nullptr)
            mOwner->OnSampleSelected(mSelectedName, false, 0);
        // True even when there was nothing to choose: the key counts as used and JUCE does not
        // offer it to a parent.
        return true;
    }
    const bool up = inKey.isKeyCode(juce::KeyPress::upKey);
    if (up || inKey.isKeyCode(juce::KeyPress::downKey))
    {
        const int64_t n = int64_t(mItems.size());
        if (n == 0)
            return true;
        // False asks for the cue index, in a plain list too: it is the position from which the
        // arrow keys walk.
        const int64_t i = GetSelectedIndex(false);
        int64_t next = 0;
        if (i != -1)
        {
            if (up && i == 0)
                return true;
            // With five rows, down from 4 gives 5 % 5 = 0, while up from 0 has already returned.
            // The remainder also brings an index left over from a longer list back into range.
            next = up ? (i - 1) % n : (i + 1) % n;
        }
        SelectItem(mItems[size_t(next)].get(), false);
        // SelectItem stores no index, so the start for the next arrow key is written here.
        SetSelectedIndex(next, false);
        return true;
    }
    if (inKey.isKeyCode(juce::KeyPress::leftKey))
    {
        if (mOwner != nullptr)
            mOwner->OnFocusBankList();
        return true;
    }
    return false;
}

// In a cue list the sample is selected before the double click is reported, so an owner that
// closes on the second call has already received the choice. A plain list reports just the double
// click, as the click itself chose the row.
void NewSampleList::onSmartComponentDoubleClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    auto* row = dynamic_cast<NewSampleBrowserItem*>(inComponent);
    if (row == nullptr || mOwner == nullptr)
        return;
    if (mUseCueItem)
    {
        if (row->mIsFolder)
            return;
        mOwner->OnSampleSelected(row->GetTitle(), row->mIsDefault, row->mDepth);
        mOwner->OnSampleDoubleClicked(row->GetTitle());
    }
    else if (mCloseOnItemDoubleClick)
        mOwner->OnSampleDoubleClicked(row->GetTitle());
}

// Touches neither the file nor the rows; both are left to the owner.
void NewSampleList::DeleteItem(const std::string& inName)
{
    if (mOwner != nullptr)
        mOwner->OnSampleRemoved(inName);
}

std::string NewSampleList::GetDeleteMessage(const std::string& inName)
{
    const std::string& k = mSampleKind;
    // Drops the folder and the last extension: "/S/Kit/Kick.01.wav" is named "Kick.01" in the
    // question.
    const std::string stem = fs::path(inName).stem().string();
    return "Are you sure you want to delete " + k + " " + stem + "? This will affect all presets using this " + k +
           ".\nIf this " + k + " was used in the current preset, it will be removed as well.";
}

void NewSampleList::PaintContent(juce::Graphics& g)
{
    // The code below needs a last row for back(). With no rows the last index would also be -1,
    // the value that means no selection.
    if (mItems.empty())
        return;
    const ADrawable& drawable = GetDrawable();
    float thickness = 0.0f;
    if (drawable.GetBorderEnabled())
    {
        thickness = drawable.mBorder.GetThickness() * drawable.GetScale();
        if (thickness > 0.0f && thickness < 0.1f)
            thickness = 0.1f;
    }
    const int t = int(thickness);
    // The cast picks the overload that takes 0 to 255; 0x1A is 26, about a tenth of full opacity.
    g.setColour(mStyle.textColour.withAlpha(uint8_t(0x1A)));
    // One line on the top edge of each row, so neighbours share a line. The bottom edge of the
    // last row is drawn separately below, where it can take another colour.
    for (const auto& row : mItems)
        g.fillRect(row->getX(), row->getY(), row->getWidth(), t);
    if (mHighlightLastLine && mSelectedIndex == int64_t(mItems.size()) - 1)
        g.setColour(mStyle.textColourSelected);
    const NewSampleBrowserItem& last = *mItems.back();
    g.fillRect(last.getX(), last.getY() + last.getHeight(), last.getWidth(), t);
}

} // namespace Corvane::JuceCorvaneLib
