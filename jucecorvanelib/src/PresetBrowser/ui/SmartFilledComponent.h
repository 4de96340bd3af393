#pragma once
// A filter panel of the preset browser, element "smartfilledcomponent": the items of its filter
// controller (types, banks, designers...) as a grid of toggles, "elem-by-row" a row and "item-h"
// high, the selected ones in "item-active-color", those that match nothing under the other filters
// faded and disabled ("not-matching" "obscure", the default) or left out ("hide"); the names are
// written as the panel's "text-justify" says (centred without it). A press selects the item
// alone, with Command it adds or removes it; the filter controller runs the preset query. The
// panel is as high as its rows, so that a zoomable container scrolls it.
// A panel whose items hold controls of their own (UseItemComponents) also keeps one tile
// component per shown item over the item's place: LayoutItem gives a tile its controls when it
// is placed, FillItem fills it for its item whenever the items are refilled or refreshed. A press
// on a tile outside its controls is the panel's.
// A panel with a filter controller and no item components takes the keys: the arrows move a focus ring from item to item
// (past the faded ones), Home and End go to the first and the last, Return or Space press the
// item as a click does (with Command it is added or removed); a click puts the ring there.
// A panel without a filter controller that SetItems fills is one the user chooses in (the save
// dialog's characteristics): a press, Return or Space turns an item on or off, and the added item
// " + " opens a field over itself where a new name is typed (Return adds it, chosen; Escape,
// leaving the field or an empty or known name adds nothing).
// With "last-element" (and its name, "last-element-name") one more item follows the names: no
// value, never drawn selected; a press on it emits "LastAdditionalElementClicked" alone.
// The panels of "smartfilledcomponent", "simplefilledcomponent" and their variants (types, banks,
// pictures, icons) show their items as editable buttons (not editable) named
// "<panel> filters button <n>" that draw themselves (SmartFilledButtons.cpp); the keys and their
// ring stay the panel's.
// Element "simplefilledcomponent" is such a panel filled by its slots (SmartFilledSignals.cpp):
// "FillWithNames" (text of names joined by ",", all chosen), "SelectedNames" (the names chosen),
// "ClearSelection", "ClearSelectionAndRefilter", "FocusFirstButton" and "GrabKeyboardFocus" (the
// keys to the panel, the ring on its first item or where it was). Signals: "AddOrRemoveNames" (a
// name the user turned on 1 or off 0, or typed), "SelectedNames" (the chosen names, sorted,
// joined by ","), "ElementClicked" and "ElementClickedString" (its name) on a press of an item;
// after a filling "IsEmpty" (1 when the panel was filled with no item) and "ComponentChanged"
// (the chosen names it shows, sorted, joined by ","); "Reorganized" after every layout.
// "UpdateListenersColor" after a filling and after "SetTextColorActive" (the slot that sets the
// chosen items' text colour, ARGB in hexadecimal): the colour for a title over the panel,
// "title-text-selected-color" while an item is chosen, "title-text-color" while none is (each
// falling back on the chosen or the panel's text colour).
// Paging ("max-rows", SmartFilledPaging.cpp): at most that many rows show, from the first shown
// item of the page on; "ScrollNext" and "ScrollPrevious" move the page by one item less than a row
// and tell "DisablePrevious" (1 on the first page) and "DisableNext" (1 when nothing follows);
// "ShowAll" 1 shows every item until "ShowAll" 0. A filling tells "DisableNext" and "HideSeeAll"
// (1 when all items fit in a row).
// A grid's cells fill the panel's width from its left edge, "padding" apart (at least a pixel,
// widened by what the division of the width leaves), the rows as far apart.
// Layout options (SmartFilledLayout.cpp): "elem-by-row" given at 0 or less lets the items flow in
// rows, each as wide as its name (at least twice its height), a row ending where the next item
// would pass the panel's width; "dynamic-width" makes a grid's items as wide as their names
// (at most their cells); "bottom-padding" leaves room under the rows (the panel then is
// (rows x (item-h + 1) + (rows + 1) x 2 x padding + item-h / 2) high, scaled, as the panel is
// (rows x (item-h + 1) + (rows + 1) x padding) without it, and 1 without rows). "element-resize"
// draws each item as its picture ("image-path") inside its cell at "element-bounds" ("x,y,w,h",
// unscaled), fully rounded, without its name; "display-title-out-of-element" writes each item's
// name in a title of its own at "title-bounds" from the item's corner ("title-fontsize-ratio" of
// the items' font, "title-justification"; "is-title-button": a button as wide as the name that a
// press chooses the item with), in "title-text-selected-color" while chosen, else
// "title-text-color". The icon attributes ("icon-text", "icon-font", "icon-fontsize", ...) give
// every item a glyph beside its name.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/IFilterPanel.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace Corvane::JuceCorvaneLib
{

class SmartFilledComponent : public DeclarativeUI::SmartComponent, public IFilterPanel
{
public:
    enum NotMatching : int
    {
        Show = 0,
        Obscure = 1,
        Hide = 2,
    };

    // A missing "item-h" throws CException. Its items are buttons (UseItemButtons).
    static SmartFilledComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    explicit SmartFilledComponent(const std::string& inName);
    ~SmartFilledComponent() override;

    // ---- what the filter controller asks ----
    void FillItems(const std::vector<std::string>& inNames, bool inKeepScroll, bool inNotify) override;
    // The item's picture in "image-path" (a prefix: "<image-path>[hover/]<name>.<image-type>",
    // else "default.<image-type>" there), resolved through the image manager; empty without one.
    std::string GetItemImage(const std::string& inName, bool inHover) override;
    void HighlightItem(int32_t inPosition, float inValue) override;
    void ScrollToItem(int32_t) override {}
    bool AcceptsUpdates() const override { return isEnabled(); }
    void ShowPanel(bool inShow) override { setVisible(inShow); }
    void SetPanelVisible(bool inVisible) override { setVisible(inVisible); }
    void SetShowOnlySelected(bool inOnlySelected) override;
    void RefreshItem(int32_t) override { RefreshAllItems(); }
    void RefreshAllItems() override;
    void Relayout() override { UpdateLayout(); }
    std::string GetPanelName() const override { return GetTitle(); }
    void RemoveFromParent() override;
    void EmitColourSignal() override {}
    std::string GetResolvedImageFolder() const override { return {}; }
    void ResetPanel() override;
    void SetModel(SmartFilledController* inController) override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void focusGained(FocusChangeType inCause) override;
    void focusLost(FocusChangeType inCause) override;
    // The shown item the keys act on, -1 for none.
    int GetFocusedItem() const { return mFocused; }
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void PaintContent(juce::Graphics& g) override;
    // The keys' ring over item buttons.
    void PaintOverlay(juce::Graphics& g) override;
    void UpdateLayout() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    // A button to the accessibility layer while the panel moves between its items with the arrows;
    // otherwise ignored (its items then stand in the layer by themselves).
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    // The keys to the panel, the ring on its first (else its last) reachable item.
    void FocusFirstOrLastItem(bool inFirst);

    // From now on the items are buttons drawn in the panel's colours (with the item's picture,
    // PaintItemPicture); a press on one is the panel's press of that item (the keys stay the
    // panel's). Buttons that hold controls of their own (LayoutItem gives them) leave the keys to
    // those controls, as item components do.
    void UseItemButtons(bool inHoldControls = false);
    bool UsesItemButtons() const { return mItemButtons; }

    // ---- paging ----
    // Whether only a page of the items shows ("max-rows" set and not all asked for).
    bool IsPaging() const { return mFirstVisible >= 0 && !mShowAll; }
    // The first and one past the last shown item on the page (all of them without paging).
    size_t GetPageStart() const;
    size_t GetPageEnd() const;
    bool IsOnPage(int inShownIndex) const;
    void ScrollPrevious();
    void ScrollNext();
    void ShowAll(bool inAll);
    // "SetTextColorActive": the chosen items' text colour (and the title's while one is chosen).
    void SetTextColourActive(juce::Colour inColour);
    // The colour "UpdateListenersColor" tells.
    juce::Colour GetListenersColour() const;

    // ---- choosing, without a filter controller ----
    // The item that types a new name, last of the items given.
    static constexpr const char* kAddItemLabel = " + ";
    static std::string GetAddItemLabel() { return kAddItemLabel; }
    // The "editable-characteristics" flag of an element holding characteristic viewers (on when
    // absent): whether they offer " + ".
    static bool ReadEditableCharacteristics(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The items to choose among, none chosen.
    void SetItems(const std::vector<std::string>& inNames);
    // Chooses the listed names among the items (others are left as they are).
    void SelectItems(const std::vector<std::string>& inNames);
    // The chosen names in the items' order (never " + ").
    std::vector<std::string> GetSelectedItems() const;
    // Chooses one name among the items, or leaves it.
    void SetItemChosen(const std::string& inName, bool inChosen);
    // Told of every name the user turns on or off (a typed new name: on); not of SelectItems.
    void SetChoiceListener(std::function<void(const std::string&, bool)> inListener) { mChoiceListener = std::move(inListener); }
    bool IsChoosing() const { return mChoosing; }
    // The field of a new name while it shows, else null.
    juce::TextEditor* GetNewItemEditor() const;

    // What a press without modifiers on the shown item of that index does; false without it.
    bool ClickItem(int inShownIndex);
    // The item drawn at the point (-1 for none) and where an item lies.
    int ItemAt(juce::Point<int> inPoint) const;
    juce::Rectangle<int> GetItemBounds(int inShownIndex) const;
    // The names the panel shows, in order.
    const std::vector<std::string>& GetShownItems() const { return mShown; }
    virtual bool IsItemSelected(const std::string& inName) const;
    virtual bool IsItemMatching(const std::string& inName) const;
    // The shown item is faded ("not-matching" "obscure", a name that matches nothing and is not
    // chosen; never the last element or " + "): disabled, no press or key stops on it.
    bool IsItemFaded(int inShownIndex) const;
    SmartFilledController* GetModel() const { return mModel; }
    // The tile of a shown item (null without item components or past the shown items), and the
    // first tile in use whose text is the item's name.
    DeclarativeUI::SmartComponent* GetItemComponent(size_t inShownIndex) const;
    DeclarativeUI::SmartComponent* FindItemComponent(const std::string& inName) const;

    int mElementsPerRow = 1;
    int mItemHeight = 0;
    std::string mImageFolder;
    std::string mImageType = "png";
    // After a click with a filter controller the keys go to the browser's result list.
    bool mFocusResultsAfterClick = false;
    // The arrows, Home and End move between the items (a panel whose items stand in the
    // accessibility layer by themselves leaves them to the view).
    bool mArrowKeyNavigation = true;
    // How an item's name is written in its place (none: as the panel's text is justified,
    // "text-justify", centred when it says nothing).
    std::optional<juce::Justification> mTextJustification;
    juce::Justification GetItemJustification() const;
    int mPadding = 0;
    int mCornerSize = 0;
    int mNotMatching = Obscure;
    juce::Colour mItemColour, mItemActiveColour, mItemHoverColour, mTextActiveColour, mTextHoverColour,
        mItemDisableColour;
    bool mLastElement = false;
    std::string mLastElementName;
    // The item buttons' borders, shown while the panel's own drawable shows a border: their
    // thickness in unscaled pixels, the chosen items' colour ("border-color-active"; none: the
    // chosen text colour) and the colour under the pointer ("border-hover-color"; none: the
    // chosen items' border at "highlight-alpha" opacity).
    int mItemBorderThickness = 0;
    juce::Colour mBorderActiveColour{0x00FFFFFFu}, mBorderHoverColour{0x00FFFFFFu};
    float mHighlightAlpha = 0.6f;
    // A chosen item's background under the pointer ("hover-active-color"; none: its chosen
    // colour); a disabled item's background and border ("item-bg-disable-color",
    // "item-border-disable-color"; none: its look in its state).
    juce::Colour mHoverActiveColour{0x00FFFFFFu}, mItemBgDisableColour{0x00FFFFFFu}, mItemBorderDisableColour{0x00FFFFFFu};
    // The items' pictures by state: chosen, not chosen, each under the pointer, disabled
    // ("item-bg-img-on", "-off", "-on-hover" (else the chosen one), "-off-hover" (else the other),
    // "-disable"); resolved when read, an unknown one refuses the element.
    std::string mItemImageOn, mItemImageOff, mItemImageOnHover, mItemImageOffHover, mItemImageDisable;
    // Lines between the rows ("separator", a number: on above 0) in "separator-color".
    bool mSeparator = false;
    juce::Colour mSeparatorColour{0x00FFFFFFu};
    // "item-hover-color" was given (without it the item the filter controller points at is drawn
    // in white at 0x66 over its fill).
    bool mItemHoverColourGiven = false;
    // Names longer than that many characters are shortened on their items
    // ("nb-char-before-ellipsize"; 0: never).
    int mDisplayLimit = 0;
    // A press with Command adds to the choice or takes from it ("multiple-selection-using-command").
    bool mCommandSelection = true;
    // A press may close the browser's filter panel ("close-on-click"; the filter controller decides).
    bool mCloseOnClick = true;
    // With a filter controller a press shows the item's description and nothing else
    // ("preview-panel"); without one it is ignored.
    bool mPreviewPanel = false;
    // The name the filter controller chooses once the view is built ("default-selected").
    std::string mDefaultSelected;
    // ---- layout options (see above) ----
    bool mFlowLayout = false;
    bool mDynamicWidth = false;
    // The items flow in one row and the panel is as wide as they are.
    bool mAdaptToChildrenWidth = false;
    // Of the flowing items, every one but the last element has room for a remove cross.
    bool mCrossRoom = false;
    int mFlowWidth = 0;
    bool mBottomPadding = false;
    bool mElementResize = false;
    std::array<int, 4> mElementBounds{0, 0, 0, 0};
    bool mTitleOutside = false;
    bool mTitleIsButton = false;
    std::array<int, 4> mTitleBounds{0, 0, 0, 0};
    float mTitleFontRatio = 1.0f;
    int mTitleJustification = 36;   // centred
    // The items' glyph; none without "icon-text".
    std::optional<Button::IconAttributes> mItemIcon;
    juce::Font mItemIconFont{14.0f};
    // The glyph's height in unscaled pixels ("icon-fontsize", else the panel's font size).
    float ItemIconPixels() const;
    // The outside title of a shown item; null without titles or past the shown items.
    DeclarativeUI::SmartComponent* GetItemTitle(size_t inShownIndex) const;
    // A title's colours over the panel ("UpdateListenersColor"); transparent white: none given.
    juce::Colour mTitleTextColour{0x00FFFFFFu}, mTitleTextSelectedColour{0x00FFFFFFu};
    // Rows a page ("max-rows", 0: no paging), the page's first shown item (-1 without paging) and
    // whether every item shows all the same.
    int mRowsPerPage = 0;
    int mFirstVisible = -1;
    bool mShowAll = true;
    // The shown item of that index is the last element.
    bool IsLastElement(int inShownIndex) const { return inShownIndex >= 0 && inShownIndex == mLastShown; }

protected:
    // The ring moved by a step from where it is (from before the first or after the last when
    // there is none), or to the first or last reachable item; scrolled into view.
    void MoveFocus(int inStep);
    void FocusEnd(bool inFirst);
    // The ring on the shown item (none for an index outside them); scrolled into view.
    void SetFocusedItem(int inShownIndex);
    // Reads the element's attributes into a panel made by the caller.
    static void ReadAttributes(SmartFilledComponent& ioPanel, const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // Drawn over the shown item of that index after its text; nothing here.
    virtual void PaintItemExtra(juce::Graphics&, juce::Rectangle<int>, juce::Colour, int /*inShownIndex*/) {}
    // Whether the last element shows after the names filled (always here).
    virtual bool ShowsLastElement(size_t /*inNameCount*/) const { return true; }
    void EmitLastElementClicked() { mLastElementClicked(); }
    // Where an item's name is written inside the item.
    virtual juce::Rectangle<int> GetItemTextBounds(juce::Rectangle<int> inItem) const;
    // Where the shown item of that index writes its name, inside its own bounds: a flowing item with
    // room for a remove cross writes it 24 (scaled) to the left, the cross at its right end.
    juce::Rectangle<int> GetItemLabelBounds(size_t inShownIndex, juce::Rectangle<int> inItem) const;
    // Whether the item's name is written (an item that is a picture may leave it out).
    virtual bool ShowsItemText(const std::string& /*inName*/) const { return true; }
    // Drawn over an item's fill before its text (its picture); nothing here.
    virtual void PaintItemPicture(juce::Graphics&, juce::Rectangle<int>, const std::string& /*inName*/, bool /*inMatching*/) {}
    // A press for a pop-up menu (the right button or Ctrl) on a shown item, or -1 outside the
    // items; true when the panel took it (it is then no selection press).
    virtual bool OnItemPopupMenu(int /*inShownIndex*/, const juce::MouseEvent& /*inEvent*/) { return false; }
    // The pointer entered an item button (or one of its controls) or left it; nothing here.
    virtual void OnItemButtonHover(DeclarativeUI::SmartComponent& /*inButton*/, bool /*inEntered*/) {}
    // Forgets the picture paths found so far (a picture file came or went).
    void ForgetItemImages() { mImageCache.clear(); }
    // Opens the field of a new name over the shown item (" + ").
    void StartNewItem(int inShownIndex);
    // A new name typed in the field and confirmed (not empty, not one of the items): here, while
    // choosing, it becomes an item chosen before " + ".
    virtual void AddTypedItem(const std::string& inName);
    // The field of a new name: its width in unscaled pixels (0: the item's) and text colour.
    int mNewItemWidth = 0;
    std::optional<juce::Colour> mNewItemTextColour;
    // From now on the shown items have tile components (a panel that never calls it has none).
    // (Their controls take the keys then, not the panel.)
    void UseItemComponents()
    {
        mUsesItemComponents = true;
        setWantsKeyboardFocus(false);
    }
    // A tile was just placed over the shown item of that index, and the tile of a shown item
    // shows that item; nothing here.
    virtual void LayoutItem(size_t inShownIndex);
    // The component of a shown item, made on first need: here a tile that leaves the clicks
    // outside its controls to the panel.
    virtual std::unique_ptr<DeclarativeUI::SmartComponent> MakeItemComponent(size_t inShownIndex);
    // The drawables the XML declares inside a panel of item components are those of one item, with
    // the place they take in it: they move from the panel into every item, each item its own copy.
    std::vector<std::pair<std::unique_ptr<IDrawable>, juce::Rectangle<float>>> mItemDrawables;
    // The item components draw their items themselves: the panel draws only its background.
    bool mItemComponentsDrawItems = false;
    // The tile of a shown item shows it: an item button takes its name, state and colours; other
    // tiles nothing here.
    virtual void FillItem(DeclarativeUI::SmartComponent& ioTile, const std::string& inName, bool inSelected);
    // Fills the tile of a shown item again.
    void UpdateItem(size_t inShownIndex);
    // Where the shown item of that index sits in the filled names.
    int FilledPosition(int inShownIndex) const;
    bool PressItem(int inShownIndex, bool inAdd);

private:
    // The layout options of the element (SmartFilledLayout.cpp).
    static void ReadLayoutAttributes(SmartFilledComponent& ioPanel, const rapidxml::xml_node<char>* inNode,
                                     const rapidxml::xml_node<char>* inStyle, SShared& ioShared);
    // Places the shown items in flowing rows (their cells in mFlowCells); the number of rows.
    int LayoutFlow();
    // The height of that many rows (with "bottom-padding"'s room under them).
    int RowsHeight(int inRows) const;
    // How wide an item's name is drawn, with the allowance for its corners and glyph.
    int NameWidth(const std::string& inName) const;
    // The outside title of the tile shows its item (made on first need), and lies by its item.
    void FillTitle(size_t inShownIndex, const std::string& inName, bool inSelected);
    void PlaceTitle(size_t inShownIndex);
    // The picture an "element-resize" item is drawn as.
    void PaintElementPicture(juce::Graphics& g, juce::Rectangle<int> inItem, const std::string& inName);
    // The panel hears the presses of the component as those of an item button.
    void ListenToItem(DeclarativeUI::SmartComponent& ioComponent);
    // A panel that leaves the arrows to the view puts its items into its accessibility layer,
    // in their order where the panel stands (at the start of the order when it is not in it).
    void StandInLayer(DeclarativeUI::SmartComponent& ioItem);
    // The panel is emptied: the keys leave the items that stand in the accessibility layer.
    void LetFocusLeaveItems();
    int mLayerInsertPosition = 0;
    // While the builder makes the children of its element the panel keeps the document's height
    // (the children are placed, and checked, inside it).
    bool mBuildingChildren = false;
    std::vector<juce::Rectangle<int>> mFlowCells;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mTitles;
    void FitHeightToItems();
    // Places the items again (the page, the tiles, the panel's height) and tells "Reorganized".
    void Reorganize();
    // The cell of the item at that place on the page.
    juce::Rectangle<int> GetCellBounds(int inPosition) const;
    // The paging signals and slots, and what a filling tells of the pages.
    void RegisterPagingSignals();
    void TellPagesFilled();
    void TellPageMoved();
    void TellListenersColour();
    // Whether the keys may stop on the shown item (a faded one they pass).
    bool IsReachable(int inShownIndex) const;
    void ShowFocusedItem();
    // The shown item scrolled into the view of the viewport the panel lies in (none: nothing).
    void ScrollItemIntoView(int inShownIndex);
    // Places a tile over every shown item (made on first need, hidden past the shown items).
    void PlaceItemComponents();
    void ToggleChosen(int inShownIndex);
    void EndNewItem(bool inAdd);

    SmartFilledController* mModel = nullptr;
    std::vector<std::string> mItems;
    std::vector<std::string> mShown;
    bool mShowOnlySelected = false;
    int mHovered = -1;
    int mHighlighted = -1;
    int mFocused = -1;
    DeclarativeUI::Signal<void(const std::string&)> mItemClicked;
    DeclarativeUI::Signal<void()> mLastElementClicked;
    DeclarativeUI::Signal<void(const std::string&, int)> mAddOrRemoveNames;
    DeclarativeUI::Signal<void(const std::string&)> mSelectedNamesSignal;
    DeclarativeUI::Signal<void()> mElementClicked;
    DeclarativeUI::Signal<void(const std::string&)> mElementClickedString;
    DeclarativeUI::Signal<void(int)> mIsEmpty;
    DeclarativeUI::Signal<void(const std::string&)> mComponentChanged;
    DeclarativeUI::Signal<void()> mReorganized;
    DeclarativeUI::Signal<void(int)> mDisablePrevious, mDisableNext, mHideSeeAll;
    DeclarativeUI::Signal<void(const std::string&)> mUpdateListenersColor;
    // After a filling: "IsEmpty" and "ComponentChanged" (the latter alone: TellShownSelection).
    void TellFilled();
    void TellShownSelection();
    // The panel's own signals and slots (SmartFilledSignals.cpp).
    void RegisterPanelSignals();
    // The chosen names (or the filter controller's selection), sorted, joined by ",".
    std::string JoinedSelection() const;
    // "FillWithNames", "SelectedNames", "ClearSelection": the names as the text gives them.
    void FillWithNames(const std::string& inText);
    void ApplySelectedNames(const std::string& inText);
    void ClearChosen(bool inRefilter);
    // A press on an item told: "ElementClicked", "ElementClickedString", "SelectedNames".
    void TellPressed(const std::string& inName);
    int mLastShown = -1;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mTiles;
    bool mUsesItemComponents = false;
    bool mChoosing = false;
    std::set<std::string> mChosen;
    std::unique_ptr<juce::TextEditor> mNewItemEditor;
    std::function<void(const std::string&, bool)> mChoiceListener;
    std::map<std::string, std::string> mImageCache;
    // The item buttons' presses come through it (held by its base: the panel's own units need
    // no definition of it to make and destroy the panel).
    class ItemButtonListener;
    class ItemButton;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mItemButtonListener;
    bool mItemButtons = false;
    bool mItemButtonsHoldControls = false;
    // Whether the panel itself takes the keys (not when its items' controls do).
    bool TakesKeys() const { return !mUsesItemComponents || (mItemButtons && !mItemButtonsHoldControls); }
    // Draws the item's picture and extra over an item button.
    void PaintOverItemButton(juce::Graphics& g, const DeclarativeUI::SmartComponent& inButton, juce::Colour inText);
    // The filter controller shows the description of the shown item (a press on a preview panel).
    void ShowItemDescription(int inShownIndex);
    // Where the line above each row after the first lies.
    std::vector<juce::Rectangle<int>> GetSeparatorBounds() const;
    // "highlight-alpha" as an opacity 0..255.
    juce::uint8 HighlightAlpha() const;
    // The shown index of an item tile, -1 for none.
    int TileIndex(const DeclarativeUI::SmartComponent* inTile) const;
    std::unique_ptr<DeclarativeUI::SmartComponent> MakeItemButton(size_t inShownIndex);
    void OnItemButtonPressed(DeclarativeUI::SmartComponent* inButton, const juce::MouseEvent& inEvent);
};

} // namespace Corvane::JuceCorvaneLib
