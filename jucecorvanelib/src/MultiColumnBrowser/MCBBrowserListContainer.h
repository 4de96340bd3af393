#pragma once
// The columns of a multi-column browser. MCBBrowserListContainer (element
// "MCBBrowserlistcontainer") is one column: a vertically scrolling list of rows whose content
// (named after the column with "_viewport") holds the items and separators, each placed by its
// own LayoutInList. The column knows its row count but creates items only around the visible
// rows (three pages from one page above the first visible row), when it is filled, when it
// scrolls and when a missing row is selected. It keeps a selected and a pre-selected row, sets
// the items' states and announces their texts ("SelectedItemText", "PreSelectedItemText").
// "number-of-column" lays the rows out several items wide (the browser then ignores keys).
// MCBSeparator (element "MCBItemseparator") is a separator template handed by the browser to
// the columns its "list-names" name: between rows, or with "is-vertical" between the items of a
// row.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class IMCBBrowser;

class MCBSeparator : public DeclarativeUI::SmartComponent
{
public:
    static MCBSeparator* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    MCBSeparator(const std::string& inName, SShared& ioShared) : SmartComponent(inName), mShared(ioShared) {}
    void InitFromXML(const rapidxml::xml_node<char>* inNode);
    // Dresses, names (template name, "_" and the index) and places a copy.
    void CopyFromTemplate(const MCBSeparator& inTemplate, size_t inIndex, size_t inColumns, int inItemHeight,
                          int inItemWidth);
    void LayoutInList(const MCBSeparator& inTemplate, size_t inColumns, int inItemHeight, int inItemWidth);
    std::unique_ptr<MCBSeparator> MakeCopy(const std::string& inName) const;

    std::vector<std::string> mListNames;
    size_t mIndex = 0;
    bool mIsVertical = false;
    SShared& mShared;
};

class MCBBrowserListContainer : public DeclarativeUI::SmartComponent
{
public:
    static MCBBrowserListContainer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared);
    MCBBrowserListContainer(const std::string& inName, SShared& ioShared);
    ~MCBBrowserListContainer() override;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void resized() override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void Open() override { setVisible(true); }
    void Close() override;

    // A new column with this one's look and size, no templates and no browser.
    std::unique_ptr<MCBBrowserListContainer> Clone(const std::string& inName) const;
    void SetItemCount(size_t inCount);
    void CreateVisibleItems(size_t inFirst);
    void SelectIndex(size_t inIndex, bool inAlsoPreSelect);
    void PreSelectIndex(size_t inIndex);
    // Shows the pre-selected row: centred, or keeping a margin above (upwards) or below it.
    void ScrollToPreSelected(bool inCentre, bool inUpwards);
    // Creates the rows around the view, then scrolls the least distance that shows the point.
    void ScrollTo(int inY);
    void SetItemsBGActiveColor(const std::string& inText);
    void RepaintItems();

    size_t GetItemCount() const { return mItems.size(); }
    IMCBBrowserItem* GetItem(size_t inIndex) const { return inIndex < mItems.size() ? mItems[inIndex] : nullptr; }
    SmartComponent* GetContent() const { return mContent; }
    juce::Viewport& GetViewport() { return mViewport; }
    int RowHeight() const;
    int RowsPerPage() const;

    IMCBBrowser* mBrowser = nullptr;
    std::unique_ptr<IMCBBrowserItem> mItemTemplate;
    std::unique_ptr<MCBSeparator> mHorizontalSeparatorTemplate;
    std::unique_ptr<MCBSeparator> mVerticalSeparatorTemplate;
    size_t mNumberOfColumns = 1;
    size_t mSelectedIndex = size_t(-1);
    size_t mPreSelectedIndex = size_t(-1);
    size_t mListIndex = size_t(-1);

private:
    class Viewport : public juce::Viewport
    {
    public:
        explicit Viewport(MCBBrowserListContainer& inOwner) : mOwner(inOwner) {}
        void visibleAreaChanged(const juce::Rectangle<int>& inArea) override;
        MCBBrowserListContainer& mOwner;
    };
    void ClearContent();
    juce::Point<int> ItemSize() const;
    juce::Point<int> SeparatorSize() const;
    void AddSeparatorBefore(size_t inIndex, int inItemHeight, int inItemWidth);

    SShared& mShared;
    Viewport mViewport{*this};
    SmartComponent* mContent = nullptr;
    std::vector<IMCBBrowserItem*> mItems;
    std::vector<std::unique_ptr<IMCBBrowserItem>> mOwnedItems;
    std::vector<std::unique_ptr<MCBSeparator>> mSeparators;
    std::unique_ptr<DeclarativeUI::Signal<void(const std::string&)>> mPreSelectedItemTextSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(const std::string&)>> mSelectedItemTextSignal;
};

} // namespace Corvane::JuceCorvaneLib
