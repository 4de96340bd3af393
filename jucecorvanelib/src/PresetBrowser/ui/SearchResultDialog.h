#pragma once
// The floating suggestions of the preset search bar, element "search-result-dialog" (found by the
// bar under the name "SearchResultDialog"): for a search text, the preset types, subtypes, styles
// and banks whose names contain it, each a small label in the row of its category. A click or
// Return on a label makes its value a filter of the browser (or takes it away when it already is
// one) and empties the bar. The arrow keys walk the labels: Down to the next row, Up to the row
// before (from the first row back to the bar), Left and Right along a row.
//
// Its children name the eight rows: "<X> Filter Zone" (the row, shown when it has labels) around
// "<X> Filter Result" (a flex row that holds the labels), X being Instrument, Type, Subtype,
// Style, Banks, SoundStore, Designer and Artist. Only the type, subtype, style and bank rows are
// filled. Attributes "item-bg-color", "item-text-color", "item-text-color-active" (a value that is
// a filter now) and "search-result-width" (0: the bar's width); the labels' sizes "item-h",
// "item-gap", "item-padding", "char-width", "item-fontsize" and "item-rounded-corners-size".
// "pushes" names the components under it (separated by ';') that move down below it while it
// shows, the last giving up the height (see PushedDown). When a press elsewhere takes the keyboard
// from the bar and the labels, the dialog closes at that press's release: what the press landed on
// (a row of the list it pushes down) stays under the pointer until the release chooses it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PushedDown.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class SmartSearchBarPresetBrowser;

namespace SearchResults
{
constexpr size_t kCategoryCount = 9;
constexpr size_t kZoneCount = 8;
// The category's name in a label's component name ("Type", "Bank", ...); "" past the last.
const char* CategoryName(size_t inCategory);
// The row of the category's labels, and how many labels the row takes.
size_t ZoneOf(size_t inCategory);
size_t ZoneLimit(size_t inZone);
} // namespace SearchResults

// A value found for a category and what choosing it does: the value toggled in that category's
// filter of the controller.
struct SearchResultInfo
{
    // std::runtime_error "Filter callback not found" for a category past the last.
    SearchResultInfo(size_t inCategory, const std::string& inValue, PresetBrowserController* inController);
    void Apply() const;

    size_t mCategory;
    std::string mValue;
    std::function<void(const std::string&, PresetBrowserController*)> mCallback;
    PresetBrowserController* mController;
};

class SearchResultDialog;

// One label of the dialog; a press (or Return when focused) applies it through the search bar.
class SearchResultComponent : public DeclarativeUI::SmartComponent
{
public:
    SearchResultComponent(const std::string& inName, SearchResultInfo inInfo, int32_t inIndex, SmartSearchBarPresetBrowser* inBar);
    void mouseDown(const juce::MouseEvent& inEvent) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    SearchResultInfo mInfo;
    int32_t mIndex;
    SmartSearchBarPresetBrowser* mSearchBar;
};

class SearchResultDialog : public DeclarativeUI::SmartComponent
{
public:
    static SearchResultDialog* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared, PresetBrowserController& ioController);
    SearchResultDialog(const std::string& inName, PresetBrowserController& ioController);
    ~SearchResultDialog() override;

    // Binds the rows; std::runtime_error "SearchResultDialog not all mandatory Results component
    // have been found." or "... Zones component ..." when one is missing.
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void Close() override { HideResults(); }
    bool keyPressed(const juce::KeyPress& inKey) override;
    void focusOfChildComponentChanged(FocusChangeType inCause) override;

    // The labels for the text, the dialog's top left at (inX, inY) in its parent; shown when any
    // label was found, else hidden. A database error propagates.
    void ShowResults(const std::string& inText, int inX, int inY, int inWidth);
    // The statements ShowResults runs for the text, category after category (a category that
    // offers nothing has none).
    std::vector<SqlText> SuggestionStatements(const std::string& inText) const;
    // Hidden, no label selected.
    void HideResults();
    // The keyboard went elsewhere than the bar and the labels: hidden (through the bar when there
    // is one), at once, or once the press that took the keyboard is released.
    void HideWhenPressEnds();
    // Down: the first label, else the first of the next row (the last label from the last row).
    void SelectNextZone();
    void UpdateItemColours();
    // The row of the selected label; kZoneCount when none.
    size_t GetSelectedZone() const;
    void ClearSelection() { mSelected.reset(); }

    bool IsOpen() const { return mOpen; }
    std::optional<size_t> GetSelected() const { return mSelected; }
    const std::vector<SearchResultComponent*>& GetItems() const { return mItems; }
    int32_t GetVisibleRows() const { return mVisibleRows; }
    DeclarativeUI::SmartComponent* GetZone(size_t inZone) const { return mZones[inZone]; }
    DeclarativeUI::SmartComponent* GetResults(size_t inZone) const { return mResults[inZone]; }
    void SetSearchBar(SmartSearchBarPresetBrowser* inBar) { mSearchBar = inBar; }

    int32_t mItemGap = 10;
    int32_t mItemPadding = 30;
    int32_t mCharWidth = 16;
    int32_t mCornerRadius = 10;
    int32_t mItemHeight = 45;
    float mFontHeight = 28.0f;
    int32_t mItemMaxHeight = 45;
    juce::Colour mItemBgColour{0};
    std::array<juce::Colour, 2> mItemTextColours{juce::Colour(0), juce::Colour(0)};
    int32_t mSearchResultWidth = 0;

private:
    SqlText CategoryStatement(size_t inCategory, const std::string& inPattern) const;
    std::vector<std::unique_ptr<SearchResultComponent>> AddCategoryResults(size_t inCategory, const std::string& inPattern);
    bool PlaceLabel(SearchResultComponent& ioLabel, std::array<int, SearchResults::kZoneCount>& ioRowEnds);
    // The number of labels of each row, in row order.
    std::array<size_t, SearchResults::kZoneCount> CountsByZone() const;
    void Select(size_t inIndex);
    bool IsActiveFilter(const SearchResultInfo& inInfo) const;
    void HideUnlessFocused();

    // Hears the release of the press that took the keyboard away.
    struct PressEnd : juce::MouseListener
    {
        explicit PressEnd(SearchResultDialog& inDialog) : mDialog(inDialog) {}
        void mouseUp(const juce::MouseEvent&) override;
        SearchResultDialog& mDialog;
        bool mListening = false;
    };

    bool mOpen = false;
    PresetBrowserController& mController;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    std::array<DeclarativeUI::SmartComponent*, SearchResults::kZoneCount> mResults{};
    std::array<DeclarativeUI::SmartComponent*, SearchResults::kZoneCount> mZones{};
    std::vector<SearchResultComponent*> mItems;
    std::optional<size_t> mSelected;
    int32_t mVisibleRows = 0;
    int32_t mRowHeight = 0;
    PushedDown mPushed;
    PressEnd mPressEnd{*this};
};

} // namespace Corvane::JuceCorvaneLib
