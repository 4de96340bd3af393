#pragma once
// IMCBBrowser: the multi-column browser. It shows a data tree (MCBTreeNode) as a row of columns,
// one per level: column k lists the children of the node chosen in column k - 1. The browser's
// XML children are its templates (the column "list-template", the row "item-template", the
// "separator-template", rows and separators dedicated to named columns) and its declared columns;
// new columns are clones of the column template, placed side by side in the "list-container",
// and the "zoomable-component" around it scrolls, eased over "animation-duration-ms", so that
// the deepest column stays in view.
//
// With "pre-selection" (the default) clicks on folders and the arrow keys move a highlighted
// pre-selection; a leaf is chosen by return, a double click, "Validate", or a click when
// "select-on-click" or "close-on-click" applies. Choosing a leaf writes the bound parameters
// ("selected-item" its path, "selected-item-name" its display name; the "pre-selected-" pair for
// a pre-selection) and emits "ParentItemNameChanged", "FirstColumnItemNameChanged",
// "ItemNameChanged" and "ItemPathChanged". A dispatcher that drives the browser hears of every
// choice, click and close request through its Listener.
//
// Subclasses supply the tree (CreateDataTree), the node chosen after a rebuild
// (GetDefaultItem) and the deletion of an item's content (DeleteItem).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class IMessagePopup;
class IMCBBrowserItem;
class MCBBrowserListContainer;
class MCBSeparator;
class ZoomableComponent;

struct MCBItemInfo
{
    bool mIsFactory = true;
    bool mIsLeaf = true;
    bool mIsDeletable = true;
    std::string mText;
};

class IMCBBrowser : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::IViewControlledWithParamList,
                    public juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnBrowserSignal(IMCBBrowser* inBrowser, const std::string& inSignal, const std::string& inValue) = 0;
        virtual void OnBrowserClicked(IMCBBrowser* inBrowser) = 0;
        virtual void OnBrowserCloseRequested(IMCBBrowser* inBrowser) = 0;
    };

    // The parameter roles, in the order of the parameter list.
    enum Role : size_t
    {
        kSelectedItem = 0,
        kPreSelectedItem = 1,
        kSelectedItemName = 2,
        kPreSelectedItemName = 3,
        kLegacyActivated = 4,
    };
    static const std::vector<std::string>& RoleNames();
    static constexpr int kAnimationPeriodMs = 20;

    // The environment of the view the browser lives in (the builder's).
    struct Environment
    {
        // The view's top component: a click on it gives the browser the keyboard focus.
        DeclarativeUI::SmartComponent* mRootComponent = nullptr;
        std::function<bool()> mIsSoundDesignMode;
    };

    // Reads the browser attributes (element, then its style). CException as the attributes demand.
    IMCBBrowser(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                DeclarativeUI::ParamListDescription inParams, Environment inEnvironment);
    ~IMCBBrowser() override;

    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void Open() override;
    void Close() override;

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void timerCallback() override;
    virtual MCBItemInfo GetItemInfo(size_t inColumn, size_t inRow);
    virtual void DeleteItemWithConfirmation(MCBTreeNode* inNode);
    virtual bool DeleteItem(MCBTreeNode* inNode) = 0;
    virtual void SelectItem(MCBTreeNode* inNode, bool inPreSelect, bool inFromNavigation);
    virtual void SaveSelectedItem() = 0;
    virtual void SortDataTree() {}
    virtual MCBTreeNode* GetDefaultItem() = 0;
    virtual void CreateDataTree() = 0;

    // ---- construction and columns
    void RefreshData();
    MCBBrowserListContainer* GetOrCreateList(size_t inIndex, bool* outCreated = nullptr);
    void SetNumberOfColumns(size_t inCount);
    void UpdateListsFromSelection();
    void RepaintLists();
    MCBTreeNode* FindNodeForItem(size_t inColumn, size_t inRow);
    void CollectListContainers(std::vector<MCBBrowserListContainer*>& ioLists);
    // The dummy item, then the ordering files.
    void InsertDummyItem();
    void ApplyDataTreeFiles();
    void FilterDataTree(MCBTreeNode& ioNode);

    // ---- navigation and selection
    bool Navigate(int inStep, bool inPreSelect, bool inRotate, bool inDescendToLeaf);
    bool Previous();
    bool Next();
    bool NavigateToPrevious();
    bool NavigateToNext();
    bool NavigateToParentColumn(bool inPreSelect);
    bool NavigateToChildColumn(bool inPreSelect);
    void Validate();
    void Back();
    void ToggleVisibleBrowser();
    bool OnItemClicked(size_t inColumn, size_t inRow);
    void OnItemDoubleClicked();
    void SelectRandomObject();
    bool HasItem(const std::string& inPath);
    bool DeleteItemAndUpdate(MCBTreeNode* inNode);
    // The node of the tree now at that index path with that path; null when a rebuild since
    // took it away (a question asked before the rebuild must not reach a destroyed node).
    MCBTreeNode* FindNodeAgain(const std::vector<uint64_t>& inIndexPath, const std::string& inPath) const;
    void RemoveNodeFromTree(MCBTreeNode* inNode);
    void UpdateColumnsForNode(MCBTreeNode* inNode, bool inPreSelect);
    void EmitBrowserSignal(const std::string& inName, const std::string& inValue);
    void SetItemsBGActiveColor(const std::string& inText);

    MCBTreeNode* GetCurrentNode() const { return mUsePreSelection ? mPreSelectedNode : mSelectedNode; }
    MCBTreeNode* GetRootNode() const { return mRootNode.get(); }
    MCBTreeNode* GetSelectedNode() const { return mSelectedNode; }
    MCBTreeNode* GetPreSelectedNode() const { return mPreSelectedNode; }
    const std::vector<MCBBrowserListContainer*>& GetLists() const { return mLists; }
    size_t GetCurrentColumn() const { return mCurrentColumn; }
    bool IsSoundDesignMode() const { return mEnvironment.mIsSoundDesignMode && mEnvironment.mIsSoundDesignMode(); }
    bool IsAnimating() const { return mIsAnimating; }
    int32_t RoleId(Role inRole) const { return mParamIds[inRole]; }

    bool mIsLegacyActivated = false;
    bool mUseBrowsingRotation = false;
    bool mCloseOnEscape = true;
    bool mCloseOnDoubleClick = true;
    bool mCloseOnReturn = true;
    bool mCloseOnClick = true;
    bool mUsesFactoryUserPath = true;
    bool mDefaultIsFactory = true;
    bool mNotifyParamChange = true;
    std::string mRandomRestrictionFile;
    std::string mMergeSimilarNodeDelimiter;
    std::string mReorderFile;
    std::string mDummyItem;
    std::string mReorderUnlistedContent;
    std::string mUnlistedContentCategory;
    std::string mRegroupAndRenameFile;
    std::string mZoomableComponentName;
    std::string mListContainerName;
    std::string mListTemplateName;
    std::string mItemTemplateName;
    std::string mSeparatorTemplateName;
    bool mUsePreSelection = true;
    bool mSelectOnClick = true;
    bool mKeyboardEnabled = true;
    std::string mDefaultItem;
    bool mDefaultItemMissing = false;
    uint64_t mAnimationDurationMs = 250;
    int32_t mEasingType = 1;
    std::string mLeafIconText, mLeafIconTextActive, mNodeIconText, mNodeIconTextActive;
    Listener* mListener = nullptr;
    std::optional<std::function<bool(MCBTreeNode*)>> mNodeFilter;

protected:
    // Writes the text to the role's parameter when it is bound.
    void WriteTextParam(Role inRole, const std::string& inText, bool inNotify);
    std::string ReadTextParam(Role inRole);
    // The resources folder of the view, without a trailing separator.
    std::string ResourcesFolder() const;
    // Rebuilds the tree and reshapes it (dummy item, ordering files, filter, sort).
    void BuildTree();
    void RemovePendingLists();
    void PlaceColumn(MCBBrowserListContainer& ioList);
    void ChooseLeafForReal();

    SShared& mShared;
    Environment mEnvironment;
    DeclarativeUI::SmartComponent* mListContainer = nullptr;
    std::shared_ptr<MCBBrowserListContainer> mListTemplate;
    std::shared_ptr<IMCBBrowserItem> mItemTemplate;
    std::shared_ptr<MCBSeparator> mSeparatorTemplate;
    std::unique_ptr<MCBTreeNode> mRootNode;
    size_t mCurrentColumn = 0;
    std::vector<MCBBrowserListContainer*> mLists;
    std::vector<MCBBrowserListContainer*> mListsToRemove;
    std::vector<std::unique_ptr<MCBBrowserListContainer>> mCreatedLists;
    // The declared rows and separators stay alive: their copies point at their icon children.
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mDeclaredTemplates;
    ZoomableComponent* mZoomableComponent = nullptr;
    IMessagePopup* mConfirmationPopup = nullptr;
    using TextSignal = DeclarativeUI::Signal<void(const std::string&)>;
    std::unique_ptr<TextSignal> mItemNameChangedSignal;
    std::unique_ptr<TextSignal> mParentItemNameChangedSignal;
    std::unique_ptr<TextSignal> mFirstColumnItemNameChangedSignal;
    std::unique_ptr<TextSignal> mItemPathChangedSignal;
    MCBTreeNode* mPreSelectedNode = nullptr;
    MCBTreeNode* mSelectedNode = nullptr;
    bool mIsAnimating = false;
    int mAnimationStartX = 0;
    int mAnimationTargetX = 0;
    int64_t mAnimationStartTime = 0;
    int64_t mAnimationEndTime = 0;
    std::unordered_map<std::string, std::function<void(const std::string&)>> mSignalEmitters;
    bool mRebuilding = false;
    // While the browser writes its own parameters: their change is not news to it.
    bool mWritingParams = false;
};

} // namespace Corvane::JuceCorvaneLib
