// The folder explorer: listing a folder level into the rows, opening and closing folders in place,
// the remembered chain of open folders and the tree's keys.
#include "jucecorvanelib/src/SampleBrowser/SampleFolderExplorer.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<char>;

// Shows a folder tree as one flat list of rows in which the depth alone tells the nesting: an open
// folder's content follows it directly with greater depths. ListFolder inserts one level at an
// index, and Populate uses it for the top level and again for each remembered open folder.
// SelectItem opens and closes folders in place and rewrites that remembered chain, while files go
// on to the base list. The keys move the selected row and hand opening and choosing to the
// selection methods.
SampleFolderExplorer* SampleFolderExplorer::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const float offset = XMLUtils::GetBoundedFloatAttribute(ioShared, "folder-item-offsetx", inNode, nullptr, 20.0f);
    auto list = std::make_unique<SampleFolderExplorer>(inName, ioShared);
    list->mFolderItemOffsetX = offset;
    ReadListAttributes(*list, inNode, ioShared);
    return list.release();
}

void SampleFolderExplorer::ListFolder(const std::string& inFolder, size_t inIndex, uint64_t inDepth, bool inIsFactory)
{
    std::vector<std::string> folders, files;
    std::error_code error;
    // A folder that can't be read ends the loop at once and adds no rows.
    for (fs::directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code status;
        const std::string path = it->path().string();
        if (fs::is_directory(it->path(), status))
            folders.push_back(path);
        else if (HasAcceptedExtension(path, mExtensions))
            files.push_back(path);
    }
    // Folders come before files, each group sorted by plain character codes, so "B" precedes "a".
    // Inserted at index 3, two folders and one file take rows 3, 4 and 5.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    size_t at = inIndex;
    for (const std::string& folder : folders)
        AddItem(folder, at++, true, inDepth, inIsFactory);
    for (const std::string& file : files)
        AddItem(file, at++, false, inDepth, inIsFactory);
}

void SampleFolderExplorer::AddItem(const std::string& inName, size_t inIndex, bool inIsFolder, uint64_t inDepth,
                                   bool inIsFactory)
{
    NewSampleBrowserItem& row = AddRow(
        std::unique_ptr<NewSampleBrowserItem>(MakeRow(inName, inIsFactory, !mUserMode, false, inIsFolder, mUserMode)),
        int64_t(inIndex), true);
    row.mDepth = inDepth;
}

void SampleFolderExplorer::Populate(bool inIsFactory, bool)
{
    ListFolder(mFolder, 0, 0, inIsFactory);
    size_t k = 0;
    // The children are inserted right behind the matched row, so the scan meets them next, and the
    // size is read anew each round. With the chain Drums, Kicks and Drums at row 2, its children
    // start at row 3 and the search for Kicks goes on there.
    for (size_t i = 0; i < mItems.size() && k < mOpenPath.size(); ++i)
    {
        NewSampleBrowserItem& row = *mItems[i];
        if (fs::path(row.GetTitle()).filename() != fs::path(mOpenPath[k]))
            continue;
        row.SetExpandedGlyph(true);
        ListFolder(row.GetTitle(), i + 1, row.mDepth + 1, false);
        ++k;
    }
}

int SampleFolderExplorer::LayoutItems()
{
    return LayoutRows(mFolderItemOffsetX);
}

void SampleFolderExplorer::Relayout()
{
    // setBounds calls resized before it returns when the size changes, so the flag has to stay up
    // until after it. Only the height follows the rows; position and width are kept.
    mLayoutInProgress = true;
    const int height = LayoutItems();
    setBounds(getX(), getY(), getWidth(), height);
    mLayoutInProgress = false;
}

void SampleFolderExplorer::SelectItem(NewSampleBrowserItem* inItem, bool inConfirm)
{
    if (inItem == nullptr)
        return;
    // The row is found by its title, a full path, and its index is kept as the selected row for
    // the keys. Rows added or removed by the folder come after it, so the index stays right.
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i]->GetTitle() == inItem->GetTitle())
        {
            mSelectedRow = int64_t(i);
            break;
        }
    if (!inItem->mIsFolder)
    {
        NewSampleList::SelectItem(inItem, inConfirm);
        return;
    }
    // Several branches can be open at once, but only the chain of the folder chosen last is
    // remembered, and only that one is reopened by Populate.
    mOpenPath.clear();
    // Cuts the list's own folder off the front: /s/User/Drums/Kicks under /s/User leaves
    // /Drums/Kicks, which gives the chain Drums, Kicks. The minimum keeps substr from throwing on
    // a title shorter than the folder.
    const std::string relative = inItem->GetTitle().substr(std::min(mFolder.size(), inItem->GetTitle().size()));
    for (const fs::path& element : fs::path(relative))
        if (element.string().size() >= 2)
            mOpenPath.push_back(element.string());
    if (inItem->mExpanded)
    {
        inItem->mCollapseRequested = true;
        // A folder being closed leaves the chain, which then ends at its parent: closing Kicks
        // keeps Drums open.
        if (!mOpenPath.empty())
            mOpenPath.pop_back();
    }
    else
        inItem->mExpandRequested = true;
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        NewSampleBrowserItem& row = *mItems[i];
        if (row.mExpandRequested)
        {
            row.mExpandRequested = false;
            // The list holds its rows by pointer, so the reference stays valid while this
            // insertion moves the entries, and the glyph can be set afterwards.
            ListFolder(row.GetTitle(), i + 1, row.mDepth + 1, false);
            row.SetExpandedGlyph(true);
        }
        else if (row.mCollapseRequested)
        {
            // The same index is removed again and again because the following rows move up. With
            // depths 0, 1, 2, 1, 0, closing the first row removes three rows, nested open folders
            // included, and stops at the next 0.
            while (i + 1 < mItems.size() && mItems[i + 1]->mDepth > row.mDepth)
                RemoveRowAt(i + 1);
            row.mCollapseRequested = false;
            row.SetExpandedGlyph(false);
        }
    }
    // The layout comes after all insertions and removals, as the height depends on the final rows.
    Relayout();
    TakeKeyboardFocus();
}

bool SampleFolderExplorer::keyPressed(const juce::KeyPress& inKey)
{
    // The row selected before the key is kept, so that its border can be reset once the selection
    // has moved.
    const int64_t r = mSelectedRow;
    if (r < 0 || size_t(r) >= mItems.size())
        return false;
    NewSampleBrowserItem* row = mItems[size_t(r)].get();
    // A folder row is selected without a report; only a file is cued to the owner.
    const auto cue = [this](int64_t inRow) {
        NewSampleBrowserItem& item = *mItems[size_t(inRow)];
        mSelectedRow = inRow;
        if (!item.mIsFolder && mOwner != nullptr)
            mOwner->OnCueSampleSelected(item.GetTitle(), item.mDepth);
    };
    if (inKey.isKeyCode(juce::KeyPress::upKey))
    {
        if (r > 0)
            cue(r - 1);
    }
    else if (inKey.isKeyCode(juce::KeyPress::downKey))
    {
        if (size_t(r) + 1 < mItems.size())
            cue(r + 1);
    }
    else if (inKey.isKeyCode(juce::KeyPress::leftKey))
    {
        // At the top level the key leaves the tree for the bank list. Deeper down it closes an
        // open folder, and on other rows it does nothing though the key still counts as handled.
        if (row->mDepth == 0)
        {
            if (mOwner != nullptr)
                mOwner->OnFocusBankList();
        }
        else if (row->mIsFolder && row->mExpanded)
            SelectItem(row, true);
    }
    else if (inKey.isKeyCode(juce::KeyPress::rightKey))
    {
        // On a file, right selects without confirming while return confirms. On a folder, right
        // only opens, whereas return also closes an open one.
        if (!row->mIsFolder)
            SelectCurrentItem(false);
        else if (!row->mExpanded)
            SelectItem(row, true);
    }
    else if (inKey.isKeyCode(juce::KeyPress::returnKey))
    {
        if (row->mIsFolder)
            SelectItem(row, true);
        else
            SelectCurrentItem(true);
    }
    else
        return false;
    if (mSelectedRow != r)
    {
        // The indexes are tested again because a folder closed by the key may have shortened the
        // list.
        if (size_t(r) < mItems.size())
        {
            SetRowBorder(*mItems[size_t(r)], mStyle.borderColour);
            mItems[size_t(r)]->repaint();
        }
        if (size_t(mSelectedRow) < mItems.size())
            SetRowBorder(*mItems[size_t(mSelectedRow)], mStyle.borderColourSelected);
    }
    // Runs even when the selection stayed, so the row is scrolled to and repainted after a folder
    // opened or closed as well.
    if (mSelectedRow >= 0 && size_t(mSelectedRow) < mItems.size())
    {
        ScrollToRow(*mItems[size_t(mSelectedRow)]);
        mItems[size_t(mSelectedRow)]->repaint();
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
