#pragma once
// NewSampleBrowserList: the base of the sample browser's scrolling lists (the bank lists, the
// sample list and the folder explorer). It owns a column of NewSampleBrowserItem rows, keeps the
// selection, gives every row one look (SampleItemStyle: its own drawable's colours, font and
// insets and the shared XML attributes), scrolls its zoomable parent to a chosen row and asks the
// view's "MessagePopup" to confirm a row's removal. What the rows are, how they are placed and
// what choosing or deleting means belongs to the derived lists.
//
// Attributes of every derived element: "text-color-selected", "border-color-selected",
// "bg-color-selected", "item-height", "item-padding-x", "item-padding-y", "display-icon",
// "fontsize", "sample-icon", "folder-icon". Slots (text): "SetTextColorSelected",
// "SetBorderColorSelected", "SetBgColorSelected" (they only store; the next highlight uses them).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserItem.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;
class ZoomableComponent;
struct SShared;

// The look a list shares with its rows; colours equal to transparent white count as not set.
struct SampleItemStyle
{
    static constexpr uint32_t kUnset = 0x00FFFFFFu;
    juce::Font font;
    juce::Colour textColour{0xFFFFFFFFu};
    juce::Colour textColourSelected{0xFFFFFFFFu};
    int32_t justification = juce::Justification::left;
    int32_t textInset = 0;
    juce::Colour hoverColour{kUnset};
    float borderThickness = 0.0f;
    juce::Colour borderColour{kUnset};
    juce::Colour borderColourSelected{kUnset};
    juce::Colour bgColour{kUnset};
    juce::Colour bgColourSelected{kUnset};
    float cornerSize = 0.0f;
    bool showFileExtension = true;
    bool displayIcon = true;
    float itemHeight = 0.0f;   // unscaled
    float fontSize = 14.0f;    // unscaled
    float scale = 1.0f;
    float rightMargin = -1.0f;   // unscaled; negative: automatic
    float rowGap = -1.0f;        // unscaled; negative: none
    std::string sampleIcon = juce::String::charToString(juce::juce_wchar(0xEA16)).toStdString();
    std::string folderIcon = juce::String::charToString(juce::juce_wchar(0xE9F2)).toStdString();
};

class NewSampleBrowserList : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public NewSampleBrowserItem::Container
{
public:
    NewSampleBrowserList(const std::string& inName, SShared& ioShared);
    ~NewSampleBrowserList() override;

    void focusLost(FocusChangeType inCause) override;
    void UpdateAfterChildrenLoading() override;
    // Needs the view's "MessagePopup" and a zoomable component as the nearest smart parent; throws
    // std::runtime_error otherwise.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void ShowingChanged(bool inShowing) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    // The remove button of a row: the popup asks before DeleteItem runs.
    void onItemRemoved(NewSampleBrowserItem* inItem) override;

    // The named row gets the selected look, the others the normal one.
    virtual void SelectByName(const std::string& inName, bool inCue);
    virtual int64_t GetSelectedIndex(bool /*inSelected*/) const { return mSelectedIndex; }
    virtual void SetSelectedIndex(int64_t inIndex, bool /*inSelected*/) { mSelectedIndex = inIndex; }
    // Places the rows; the height the list needs.
    virtual int LayoutItems() = 0;
    // Adds the rows of mFolder.
    virtual void Populate(bool inIsFactory, bool inWithDefaultItem) = 0;
    virtual void DeleteItem(const std::string& inName) = 0;
    virtual void SelectItem(NewSampleBrowserItem* inItem, bool inConfirm) = 0;
    virtual std::string GetDeleteMessage(const std::string& inName) = 0;
    virtual void BeforeItemRemoved(NewSampleBrowserItem* /*inItem*/) {}

    // Shows the folder: the rows are rebuilt unless it is the one shown and inForce is false; a
    // path that does not exist leaves the list empty.
    void SetFolder(const std::string& inPath, bool inForce, bool inIsFactory, bool inWithDefaultItem);
    void ClearSelection();
    // The cue row (0 without one, else modulo the rows) is chosen and becomes the current index.
    void SelectCurrentItem(bool inConfirm);

    // The shared attributes of the derived elements into the style.
    static void ReadAttributes(NewSampleBrowserList& ioList, const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The style on one row, each setting written only when it changed.
    void ApplyItemStyle(NewSampleBrowserItem& ioRow) const;

    const std::vector<std::unique_ptr<NewSampleBrowserItem>>& GetItems() const { return mItems; }
    size_t GetItemCount() const { return mItems.size(); }
    NewSampleBrowserItem* GetItem(size_t inIndex) const
    {
        return inIndex < mItems.size() ? mItems[inIndex].get() : nullptr;
    }
    const std::string& GetFolder() const { return mFolder; }
    const std::string& GetSelectedName() const { return mSelectedName; }
    SampleItemStyle& GetStyle() { return mStyle; }
    const SampleItemStyle& GetStyle() const { return mStyle; }
    IMessagePopup* GetMessagePopup() const { return mMessagePopup; }
    ZoomableComponent* GetZoomableParent() const { return mZoomableParent; }

    // Whether factory content may be removed (the sound-design mode); asked at each row's creation.
    std::function<bool()> mIsSoundDesignMode;
    std::string mSampleKind = "sample";

protected:
    // A new row at the index (the end for -1): shown, a child, heard by the list; with
    // inRemovable the list hears its remove button.
    NewSampleBrowserItem& AddRow(std::unique_ptr<NewSampleBrowserItem> inRow, int64_t inIndex, bool inRemovable);
    NewSampleBrowserItem* MakeRow(const std::string& inName, bool inIsFactory, bool inIsBank, bool inIsDefault,
                                  bool inIsFolder, bool inTreeItem);
    void RemoveRowAt(size_t inIndex);
    // The row's look as selected or not (text, background, hover and, with inBorder, border).
    void SetRowLook(NewSampleBrowserItem& ioRow, bool inSelected, bool inBorder) const;
    static void SetRowBorder(NewSampleBrowserItem& ioRow, juce::Colour inColour);
    // The first browser's highlight: the rows whose shown name (without its extensions once the
    // rows hide them) is the name get the selected text and border colours, the last of them is
    // the selection; an empty name clears the selection.
    void SelectByShownName(const std::string& inName);
    // The zoomable parent scrolls towards the row's middle.
    void ScrollToRow(const NewSampleBrowserItem& inRow);
    // Takes the keyboard focus, remembering whether the list wanted it before.
    void TakeKeyboardFocus();
    // The drawable's font, inset, border and corners into the style.
    void ReadDrawableMetrics();
    // The rows of one height, placed from the left inset by their depth; the content height.
    int LayoutRows(float inIndentPerDepth);

    std::string mFolder;
    std::string mSelectedName;
    int64_t mSelectedIndex = -1;
    std::vector<std::unique_ptr<NewSampleBrowserItem>> mItems;
    SampleItemStyle mStyle;
    bool mLayoutInProgress = false;
    bool mPrevWantsKeyboardFocus = false;
    ZoomableComponent* mZoomableParent = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    SShared& mShared;
};

// The text with the ASCII letters A to Z lower-cased.
std::string ToLower(std::string inText);
// The parts between the ";" of the text, empty ones kept ("a;" gives "a" and "").
std::vector<std::string> SplitAtSemicolons(const std::string& inText);
// The extensions of a "wildcard" attribute: every "*" removed, lower-cased, split at ";" (empty
// pieces kept).
std::vector<std::string> ExtensionsOfWildcard(std::string inWildcard);
// Whether the lower-cased extension of the path is one of the extensions.
bool HasAcceptedExtension(const std::string& inPath, const std::vector<std::string>& inExtensions);

} // namespace Corvane::JuceCorvaneLib
