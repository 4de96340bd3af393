#pragma once
// SCList, element "sclist": its named children <list>_Item_1, <list>_Item_2 ... (up to the first
// missing number) become a selectable list. A click activates an item (Command toggles, Shift
// takes the range from the last active one), the arrow and page keys move the active item, the
// active items take "active-color", and "SCList_LastActive" (list name, index) tells which item is
// active; the clean button <item>_Clean of an item emits "SCList_CleanItem" (list name, index).
// With "fit-on-child-resize" the items are stretched to the list's width and stacked, and the
// list's height follows them.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SCList : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    struct SCListItem
    {
        bool mLaidOut = true;
        DeclarativeUI::SmartComponent* mComponent = nullptr;
        bool mOwned = false;
    };

    // The element's creator; a bad boolean throws CException.
    static SCList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    SCList(const std::string& inName, bool inWantsKeyboardFocus);
    ~SCList() override;

    virtual void SetLastActive(int inIndex, bool inNotify);
    virtual void ResetActiveItems();
    void ReorganizeToFit(int inFirst);
    DeclarativeUI::SmartComponent* GetCleanButton(DeclarativeUI::SmartComponent* inItem) const;
    // What an up, down, page-up or page-down key does (false for another key).
    bool HandleNavigationKey(int inKeyCode);

    bool keyStateChanged(bool inIsKeyDown) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    bool onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    int GetLastActiveIndex() const { return mLastActiveIndex; }
    const std::vector<int>& GetActiveIndices() const { return mActiveIndices; }
    const std::vector<SCListItem>& GetItems() const { return mItems; }
    uint64_t GetVisibleItemCount() const { return mVisibleItemCount; }

    bool mFitOnChildResize = false;
    juce::Colour mActiveColour{0u};
    bool mHighlightActive = false;
    bool mAllowEmptySelection = true;
    bool mAllowMultipleSelection = true;
    bool mKeepSelectionOrder = false;

private:
    void Colour(int inIndex, juce::Colour inColour);
    void EmitLastActive();

    int mLastActiveIndex = -1;
    std::vector<int> mActiveIndices;
    bool mReorganizing = false;
    juce::Colour mInactiveColour{0u};
    uint64_t mVisibleItemCount = 0;
    std::vector<SCListItem> mItems;
    DeclarativeUI::Signal<void(const std::string&, int)> mLastActiveSignal;
    DeclarativeUI::Signal<void(const std::string&, int)> mCleanItemSignal;
};

} // namespace Corvane::JuceCorvaneLib
