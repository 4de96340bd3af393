#pragma once
// The rows of a multi-column browser's columns. IMCBBrowserItem is a toggling button that shows
// one tree node; MCBBrowserItem (element "MCBBrowsertextitem") is the concrete item. Items are
// declared as templates inside the browser element (their "list-names" name the columns they
// serve); each column clones its template once per row it shows, lazily. The column sets the
// item states (MCBItemState); the item reports its clicks to the column's browser, and a click on
// its delete icon (a child of the declared item named after it with "_DeleteIcon") asks the
// browser to delete its node. A pre-selected item shows the "*-color-pre-selected" colours in its
// toggled-on look; without them a pre-selection does not change the item's look.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class MCBBrowserListContainer;

enum MCBItemState : int
{
    kItemNormal = 0,
    kItemPreSelected = 1,
    kItemSelected = 2,
    kItemSelectedAndPreSelected = 3,
};

class IMCBBrowserItem : public Button, public DeclarativeUI::ISmartComponentListener
{
public:
    IMCBBrowserItem(const std::string& inName, SShared& ioShared, std::string inId);
    ~IMCBBrowserItem() override;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    // Keys always go on to the column and the browser.
    bool keyPressed(const juce::KeyPress&) override { return false; }
    void UpdateAfterChildrenLoading() override;
    // A plain button announces its state here; an item does not.
    void InitAfterAllGUILoaded(SShared&) override {}
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    virtual void SetSelected(bool inSelected);
    // A new item of the same class named "tmp" with that id, dressed like this one.
    virtual std::unique_ptr<IMCBBrowserItem> Clone(const std::string& inId) const = 0;
    virtual void SetItemState(const IMCBBrowserItem& inTemplate, int inState);
    virtual void SetItemText(const std::string& inName) = 0;
    virtual void CreateItemIcons(const IMCBBrowserItem& inTemplate, bool inIsLeaf, bool inIsDeletable);
    // "list-names", the toggle, pre-selected, icon and switch attributes of the element.
    virtual void InitFromXML(const rapidxml::xml_node<char>* inNode);

    // Places, names (after the template, "_" and the index; the template's name for -1) and
    // dresses a fresh clone. inSeparatorSize: the column's horizontal separator, scaled.
    void CopyFromTemplate(const IMCBBrowserItem& inTemplate, size_t inIndex, juce::Point<int> inSeparatorSize);
    void LayoutInList(const IMCBBrowserItem& inTemplate, juce::Point<int> inSeparatorSize);

    const std::vector<std::string>& GetListNames() const { return mListNames; }
    const std::string& GetId() const { return mId; }
    bool IsSelected() const { return mIsSelected; }
    SmartComponent* GetDeleteIcon() const { return mDeleteIcon; }
    SmartComponent* GetSubMenuIcon() const { return mSubMenuIcon; }
    const ToggleAttributes& GetToggleAttributes() const { return mToggleAttributes; }

    size_t mIndex = size_t(-1);
    MCBBrowserListContainer* mList = nullptr;
    // Factory content: the delete icon shows only in the sound-design mode.
    bool mIsFactory = true;

protected:
    void CopyLookFromTemplate(const IMCBBrowserItem& inTemplate);
    void CopyItemFieldsFrom(const IMCBBrowserItem& inTemplate);
    bool DeleteIconAllowed() const;
    static SmartComponent* MakeIcon(const SmartComponent& inTemplate, const std::string& inName, IMCBBrowserItem& ioOwner);

    std::string mId;
    SShared& mShared;
    bool mIsSelected = false;
    SmartComponent* mDeleteIcon = nullptr;
    SmartComponent* mSubMenuIcon = nullptr;
    SmartComponent* mSubMenuIconTemplate = nullptr;
    SmartComponent* mDeleteIconTemplate = nullptr;
    ToggleAttributes mToggleAttributes;
    bool mHasPreSelectedColours = false;
    juce::Colour mPreSelectedTextColour{kUnsetArgb};
    juce::Colour mPreSelectedBgColour{kUnsetArgb};
    juce::Colour mPreSelectedBorderColour{kUnsetArgb};
    std::vector<std::string> mListNames;
};

// The concrete item. Per-item state images: with "image-is-background", "<image-folder>/<key>_off",
// "_hover_off", "_on", "_hover_on" and "_pre_selected" with "image-extension" (the hover and
// pre-selected ones fall back to the plain off and on images), the key being the item's id in
// lower case or the image name the "item-conversion-file" gives it. The "_ItemIcon" child of the
// declared item is copied into every item with the SVG "<icon-folder>/<icon name>.svg" (the
// conversion file's icon name, "corvane" for a factory item without one when
// "use-default-factory-icon", else the key), tinted by the state; the "_SelectedIcon" child shows
// in place of the item icon while the item is selected.
//
// The conversion file: one line per item, "key;image name;icon name" (further fields ignored,
// lines with fewer or an empty key skipped, the first line of a key kept); "__SHARED__" and
// "IMG_SHARED_PATH_NORL8" in its path name the shared data folder and its images, a path without
// them is a resource file.
class MCBBrowserItem : public IMCBBrowserItem
{
public:
    static MCBBrowserItem* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    MCBBrowserItem(const std::string& inName, SShared& ioShared, std::string inId);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void SetSelected(bool inSelected) override;
    std::unique_ptr<IMCBBrowserItem> Clone(const std::string& inId) const override;
    void SetItemState(const IMCBBrowserItem& inTemplate, int inState) override;
    // The text after the last "/" ("." for a name ending with one).
    void SetItemText(const std::string& inName) override;
    void CreateItemIcons(const IMCBBrowserItem& inTemplate, bool inIsLeaf, bool inIsDeletable) override;
    void InitFromXML(const rapidxml::xml_node<char>* inNode) override;

    SmartComponent* GetItemIcon() const { return mItemIcon; }
    SmartComponent* GetSelectedIcon() const { return mSelectedIcon; }
    const std::unordered_map<std::string, std::string>& GetImageNames() const { return mImageNames; }
    const std::unordered_map<std::string, std::string>& GetIconNames() const { return mIconNames; }

protected:
    // A pre-selected item (on, not selected) shows its "img-pre-selected" image.
    juce::Image GetToggleImage(bool inState) const override;

private:
    void ReadItemConversionFile();

    std::string mImageFolder;
    std::string mImageExtension;
    bool mImageIsBackground = false;
    SmartComponent* mSelectedIcon = nullptr;
    SmartComponent* mSelectedIconTemplate = nullptr;
    std::string mIconFolder;
    SmartComponent* mItemIcon = nullptr;
    SmartComponent* mItemIconTemplate = nullptr;
    std::string mItemConversionFile;
    std::unordered_map<std::string, std::string> mImageNames;
    std::unordered_map<std::string, std::string> mIconNames;
    bool mUseDefaultFactoryIcon = true;
};

} // namespace Corvane::JuceCorvaneLib
