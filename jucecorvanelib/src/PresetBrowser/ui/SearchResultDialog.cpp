/*
 * Shows search suggestions in rows under the search bar and lets the user apply one as a filter.
 * ShowResults turns the text into one limited query per category, makes a label for each name
 * found and places it in its category's row while there is room. mItems lists the placed labels in
 * row order and mSelected is an index into it, so both are reset together with the rows' children.
 * Clicks go through the search bar, arrow keys move mSelected, and losing the keyboard focus
 * closes the dialog once no mouse button is down.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/SearchResultDialog.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using FilterOf = SmartFilledController& (*)(PresetFilters&);

// A category's number is its position in kCategories. CategoryStatement casts that same number to
// SearchFilters::FiltersCategories, so the two orders have to stay in step.
struct Category
{
    const char* name;
    size_t zone;
    FilterOf filter;   // null: the store's categories, which this browser does not filter by
};

// Nine categories share eight zones: both store entries go to zone 5, so from there on category
// and zone numbers differ (Designer is category 7 in zone 6).
const Category kCategories[SearchResults::kCategoryCount] = {
    {"Instrument", 0, [](PresetFilters& f) -> SmartFilledController& { return f.mVariations; }},
    {"Type", 1, [](PresetFilters& f) -> SmartFilledController& { return f.mTypes; }},
    {"Subtype", 2, [](PresetFilters& f) -> SmartFilledController& { return f.mSubtypes; }},
    {"Style", 3, [](PresetFilters& f) -> SmartFilledController& { return f.mCharacteristics; }},
    {"Bank", 4, [](PresetFilters& f) -> SmartFilledController& { return f.mPacks; }},
    {"Store (Bank)", 5, nullptr},
    {"Store (Preset)", 5, nullptr},
    {"Designer", 6, [](PresetFilters& f) -> SmartFilledController& { return f.mDesigners; }},
    {"Artist", 7, [](PresetFilters& f) -> SmartFilledController& { return f.mArtists; }},
};

// Names the two components that each row needs in the layout. The limit caps the names queried per
// category; with 0 CategoryStatement builds no query at all.
struct Zone
{
    const char* results;
    const char* zone;
    const char* word;   // of the accessible title
    size_t limit;
};

// The artist row takes no label.
const Zone kZones[SearchResults::kZoneCount] = {
    {"Instrument Filter Result", "Instrument Filter Zone", "instrument", 3},
    {"Type Filter Result", "Type Filter Zone", "type", 3},
    {"Subtype Filter Result", "Subtype Filter Zone", "sub-type", 2},
    {"Style Filter Result", "Style Filter Zone", "style", 3},
    {"Banks Filter Result", "Banks Filter Zone", "bank", 2},
    {"SoundStore Filter Result", "SoundStore Filter Zone", "", 2},
    {"Designer Filter Result", "Designer Filter Zone", "designer", 2},
    {"Artist Filter Result", "Artist Filter Zone", "artist", 0},
};

// The categories the dialog asks for, in row order.
constexpr size_t kQueriedCategories[] = {1, 2, 3, 4};

// Called with one result row at a time. ioNames must be the vector of strings that
// AddCategoryResults passes; a null first column is skipped.
int ReadName(void* ioNames, int inCount, char** inValues, char**)
{
    if (inCount >= 1 && inValues[0] != nullptr)
        static_cast<std::vector<std::string>*>(ioNames)->emplace_back(inValues[0]);
    return 0;
}

// Presents a label to assistive technology as a button, since it can be activated.
class SearchResultAH : public DeclarativeUI::SmartComponent::SmartComponentAH
{
public:
    explicit SearchResultAH(DeclarativeUI::SmartComponent& inLabel)
        : SmartComponentAH(inLabel, juce::AccessibilityRole::button)
    {
    }
};
} // namespace

// An unknown category gives an empty name here, kZoneCount in ZoneOf, and an unknown zone gives a
// limit of 0. Callers test for these values before they index with them.
const char* SearchResults::CategoryName(size_t inCategory)
{
    return inCategory < kCategoryCount ? kCategories[inCategory].name : "";
}

size_t SearchResults::ZoneOf(size_t inCategory)
{
    return inCategory < kCategoryCount ? kCategories[inCategory].zone : kZoneCount;
}

size_t SearchResults::ZoneLimit(size_t inZone)
{
    return inZone < kZoneCount ? kZones[inZone].limit : 0;
}

// The category is checked before the table is indexed. The callback captures just the filter
// function and receives value and controller when called, so it holds no pointer to this object
// and stays valid when the info is moved.
SearchResultInfo::SearchResultInfo(size_t inCategory, const std::string& inValue, PresetBrowserController* inController)
    : mCategory(inCategory), mValue(inValue), mController(inController)
{
    if (inCategory >= SearchResults::kCategoryCount)
        throw std::runtime_error("Filter callback not found");
    const FilterOf filter = kCategories[inCategory].filter;
    mCallback = [filter](const std::string& inName, PresetBrowserController* ioController) {
        // A value that is a filter already is taken away again.
        if (filter != nullptr && ioController != nullptr)
            filter(ioController->GetFilters()).SelectItem(inName, true, true, true);
    };
}

// Works as a toggle: applying the same value twice leaves the filter as it was. Without a filter
// function or a controller nothing happens.
void SearchResultInfo::Apply() const
{
    mCallback(mValue, mController);
}

// The index given here is provisional; ShowResults numbers the label again when it is placed.
SearchResultComponent::SearchResultComponent(const std::string& inName, SearchResultInfo inInfo, int32_t inIndex,
                                             SmartSearchBarPresetBrowser* inBar)
    : SmartComponent(inName), mInfo(std::move(inInfo)), mIndex(inIndex), mSearchBar(inBar)
{
}

// Acts on the press, not the release, and finds its info through the dialog's item list by mIndex.
// That is why mIndex must equal the label's position in mItems.
void SearchResultComponent::mouseDown(const juce::MouseEvent&)
{
    if (mSearchBar == nullptr || mSearchBar->GetResultDialog() == nullptr)
        return;
    const auto& items = mSearchBar->GetResultDialog()->GetItems();
    if (mIndex < 0 || size_t(mIndex) >= items.size() || items[size_t(mIndex)] == nullptr)
        return;
    // The bar deletes this label when it empties the dialog: nothing of it is read afterwards.
    SmartSearchBarPresetBrowser* bar = mSearchBar;
    // The bar was copied to a local above because applying the result can destroy this label, and
    // mSearchBar with it.
    bar->ApplyResult(*items[size_t(mIndex)]);
    bar->FocusResultList();
}

std::unique_ptr<juce::AccessibilityHandler> SearchResultComponent::createAccessibilityHandler()
{
    return std::make_unique<SearchResultAH>(*this);
}

// The caller takes over the returned dialog. Most sizes use the member's own initial value as the
// default when the attribute is missing.
SearchResultDialog* SearchResultDialog::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared, PresetBrowserController& ioController)
{
    auto dialog = std::make_unique<SearchResultDialog>(inName, ioController);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // A colour that is not given becomes fully transparent.
    const auto colour = [&](std::string_view inAttribute) {
        return AColour::GetOptionalColourAttribute(inAttribute, inNode, style, ioShared).value_or(juce::Colour(0));
    };
    dialog->mItemBgColour = colour("item-bg-color");
    // Index 0 is the normal text colour, index 1 the one for a value that is already an active
    // filter; UpdateItemColours picks by that index.
    dialog->mItemTextColours = {colour("item-text-color"), colour("item-text-color-active")};
    const auto integer = [&](std::string_view inAttribute, int32_t inDefault) {
        return XMLUtils::GetBoundedAttribute<int32_t>(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants,
                                                      std::numeric_limits<int32_t>::max());
    };
    // Zero means that no width is set, and ShowResults then takes the width passed by its caller.
    dialog->mSearchResultWidth = integer("search-result-width", 0);
    dialog->mPushed.SetNames(XMLUtils::GetResolvedStringAttribute(ioShared, "pushes", inNode, style, ""));
    dialog->mItemHeight = integer("item-h", dialog->mItemHeight);
    dialog->mItemMaxHeight = dialog->mItemHeight;
    dialog->mItemGap = integer("item-gap", dialog->mItemGap);
    dialog->mItemPadding = integer("item-padding", dialog->mItemPadding);
    dialog->mCharWidth = integer("char-width", dialog->mCharWidth);
    dialog->mCornerRadius = integer("item-rounded-corners-size", dialog->mCornerRadius);
    dialog->mFontHeight = float(XMLUtils::GetBoundedAttribute<double>("item-fontsize", inNode, style,
                                                                      dialog->mFontHeight, ioShared.mDoubleConstants,
                                                                      1000.0));
    return dialog.release();
}

SearchResultDialog::SearchResultDialog(const std::string& inName, PresetBrowserController& ioController)
    : SmartComponent(inName), mController(ioController)
{
}

// The desktop may still hold a pointer to mPressEnd, which is a member and dies with the dialog.
SearchResultDialog::~SearchResultDialog()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(&mPressEnd);
}

// Looks up all result rows and zones and throws if one is missing, which is why the later code
// uses mResults and mZones mostly without null checks.
void SearchResultDialog::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    for (size_t zone = 0; zone < SearchResults::kZoneCount; ++zone)
        mResults[zone] = FindChild(kZones[zone].results, true);
    for (size_t zone = 0; zone < SearchResults::kZoneCount; ++zone)
        if (mResults[zone] == nullptr)
            throw std::runtime_error("SearchResultDialog not all mandatory Results component have been found.");
    for (size_t zone = 0; zone < SearchResults::kZoneCount; ++zone)
        mZones[zone] = FindChild(kZones[zone].zone, true);
    for (size_t zone = 0; zone < SearchResults::kZoneCount; ++zone)
        if (mZones[zone] == nullptr)
            throw std::runtime_error("SearchResultDialog not all mandatory Zones component have been found.");
    for (DeclarativeUI::SmartComponent* results : mResults)
    {
        // The rows and zones stay out of keyboard focus so that only the labels inside them take
        // it.
        results->setWantsKeyboardFocus(false);
        results->GetDrawable().SetBackgroundColour(juce::Colours::white.withAlpha(0.0f));
    }
    for (DeclarativeUI::SmartComponent* zone : mZones)
        zone->setWantsKeyboardFocus(false);
    setAlwaysOnTop(true);
}

// A new layout closes the dialog first, which also puts the pushed components back before the
// layout goes on.
void SearchResultDialog::UpdateLayout()
{
    HideResults();
    SmartComponent::UpdateLayout();
}

// Rebuilds everything on each call: empties the rows, queries, places the labels, then sizes and
// shows the dialog. inX and inY become its position in the parent; the text is the raw search
// text.
void SearchResultDialog::ShowResults(const std::string& inText, int inX, int inY, int inWidth)
{
    // This deletes the old labels, to which mItems holds plain pointers, so the list and the
    // selected index must be cleared along with it.
    for (DeclarativeUI::SmartComponent* results : mResults)
        results->DeleteAllNamedChildren();
    mItems.clear();
    mSelected.reset();
    mRowHeight = mZones[0]->getHeight();
    const float scale = GetScale();
    // A configured width of 400 at scale 1.5 gives 600. It has to be set before labels are placed,
    // as their fit is tested against the row's width.
    const int width = mSearchResultWidth != 0 ? int(float(mSearchResultWidth) * scale) : inWidth;
    setBounds(inX, inY, width, getHeight());

    const std::string pattern = MakeSqlLikePattern(inText);
    std::vector<std::unique_ptr<SearchResultComponent>> owned;
    for (const size_t category : kQueriedCategories)
        for (std::unique_ptr<SearchResultComponent>& label : AddCategoryResults(category, pattern))
            owned.push_back(std::move(label));
    std::array<int, SearchResults::kZoneCount> rowEnds{};
    for (std::unique_ptr<SearchResultComponent>& label : owned)
    {
        // The number counts only placed labels: if the label tried as number 3 finds no room, the
        // next one tried becomes number 3.
        label->mIndex = int32_t(mItems.size());
        // Once placed, the label belongs to its row, which deletes it through
        // DeleteAllNamedChildren. A refused label stays in owned and is destroyed on return.
        if (PlaceLabel(*label, rowEnds))
            mItems.push_back(label.release());
    }

    const auto counts = CountsByZone();
    mVisibleRows = 0;
    for (size_t zone = 0; zone < SearchResults::kZoneCount; ++zone)
    {
        mZones[zone]->setVisible(counts[zone] != 0);
        mVisibleRows += counts[zone] != 0 ? 1 : 0;
    }
    // Without any label the dialog closes, which also releases components pushed down by an
    // earlier search.
    if (mVisibleRows == 0)
    {
        HideResults();
        return;
    }
    // Rows without labels take no height: three filled rows of 24 make a dialog 72 high.
    setSize(getWidth(), mRowHeight * mVisibleRows);
    UpdateItemColours();
    setVisible(true);
    toFront(false);
    mOpen = true;
    // Must follow setSize, because getBottom depends on the number of rows. It is given in the
    // parent's coordinates, as Push expects.
    if (juce::Component* parent = getParentComponent())
        mPushed.Push(*parent, getBottom());
    for (DeclarativeUI::SmartComponent* results : mResults)
        results->UpdateLayout();
    repaint();
}

// Gives the statements that ShowResults would run for the same text. Both go through
// CategoryStatement, so the texts match; a change made to only one path would break that.
std::vector<SqlText> SearchResultDialog::SuggestionStatements(const std::string& inText) const
{
    const std::string pattern = MakeSqlLikePattern(inText);
    std::vector<SqlText> statements;
    for (const size_t category : kQueriedCategories)
        if (SqlText statement = CategoryStatement(category, pattern); !statement.empty())
            statements.push_back(std::move(statement));
    return statements;
}

// Returns an empty statement when the filters offer no query for the category or its zone has
// limit 0; callers skip it. Otherwise the zone's limit is appended, such as " LIMIT 3" for types.
SqlText SearchResultDialog::CategoryStatement(size_t inCategory, const std::string& inPattern) const
{
    const size_t zone = SearchResults::ZoneOf(inCategory);
    const SearchFilters::CategoryTable table =
        SearchFilters::GetCategoryTable(static_cast<SearchFilters::FiltersCategories>(inCategory));
    SqlText query = mController.GetFilters().GetCategorySuggestions(inPattern, table.table, table.column);
    if (query.empty() || SearchResults::ZoneLimit(zone) == 0)
        return SqlText();
    query += " LIMIT " + std::to_string(SearchResults::ZoneLimit(zone));
    return query;
}

// Makes the labels without placing them; they still belong to the returned vector. A label is
// named after category and value, such as "Type Bass Filter Result".
std::vector<std::unique_ptr<SearchResultComponent>> SearchResultDialog::AddCategoryResults(size_t inCategory,
                                                                                         const std::string& inPattern)
{
    std::vector<std::unique_ptr<SearchResultComponent>> labels;
    const SqlText query = CategoryStatement(inCategory, inPattern);
    if (query.empty())
        return labels;
    // Read with the search's refill, the rows are kept by now.
    std::vector<std::string> names;
    // Execute hands names to ReadName as an untyped pointer, so the type of names and the cast in
    // ReadName must change together.
    mController.GetFilters().GetKeptSuggestions().Execute(mController.GetDatabase(), query, &ReadName, &names);
    for (const std::string& name : names)
    {
        auto label = std::make_unique<SearchResultComponent>(
            std::string(kCategories[inCategory].name) + " " + name + " Filter Result",
            SearchResultInfo(inCategory, name, &mController), int32_t(labels.size()), mSearchBar);
        label->GetDrawable().mText.SetJustification(juce::Justification::centred);
        label->SetText(name);
        labels.push_back(std::move(label));
    }
    return labels;
}

// Returns false if the label does not fit, leaving the row and its end untouched, so a shorter
// label later on may still get in.
bool SearchResultDialog::PlaceLabel(SearchResultComponent& ioLabel, std::array<int, SearchResults::kZoneCount>& ioRowEnds)
{
    const size_t zone = SearchResults::ZoneOf(ioLabel.mInfo.mCategory);
    if (zone >= SearchResults::kZoneCount)
        return false;
    DeclarativeUI::SmartComponent& row = *mResults[zone];
    // An estimate from the number of bytes, not a measured text width. With mCharWidth 8 and
    // padding 16, "Bass" gets 4 * 8 + 16 = 48.
    const int labelWidth = int(ioLabel.mInfo.mValue.size()) * mCharWidth + mItemPadding;
    const float scale = GetScale();
    // The row lays its labels out from the left at the drawing scale, each followed by the gap:
    // the row's end is where its last label will end.
    const int step = int(scale * float(mItemGap + labelWidth));
    if (!row.GetNamedChildren().empty())
    {
        // Continuing at scale 1 with a gap of 10, the first "Bass" ends at 48 and a second would
        // end at 48 + 58 = 106. A row exactly 106 wide refuses it, as the end must lie inside the
        // row.
        if (ioRowEnds[zone] + step >= row.getWidth())
            return false;
        ioRowEnds[zone] += step;
    }
    else if (row.getWidth() <= 0)
        return false;
    else
        ioRowEnds[zone] = int(scale * float(labelWidth));

    DeclarativeUI::FlexItemSettings& flex = ioLabel.GetFlexItem();
    flex.alignSelf = juce::FlexItem::AlignSelf::center;
    flex.marginLeft = flex.marginTop = flex.marginBottom = 0;
    flex.marginRight = mItemGap;
    flex.maxHeight = mItemMaxHeight;
    flex.minWidth = labelWidth;
    ioLabel.setBounds(0, 0, labelWidth, mItemHeight);
    ioLabel.setVisible(true);
    row.addAndMakeVisible(ioLabel);
    row.AddNamedChild(&ioLabel);
    ioLabel.AttachToParentContext();
    ioLabel.GetDrawable().mText.SetFont(row.GetDrawable().mText.GetFont());
    ioLabel.GetDrawable().mText.SetFontSize(mFontHeight * scale);
    // Only a hover colour set on the dialog itself is handed down; otherwise the label keeps the
    // one it has.
    if (const auto hover = GetHoverLook().Read().mBackground.GetOwnColour())
        ioLabel.GetHoverDrawable().mBackground.SetColour(*hover);
    ioLabel.GetDrawable().SetRoundedCorners(15);
    ioLabel.GetDrawable().SetRoundedCornersSize(float(mCornerRadius) * scale);
    ioLabel.setWantsKeyboardFocus(true);
    const Zone& words = kZones[zone];
    // Zone 5 has an empty word in kZones and so needs its own phrase. A type label reads "Filter
    // by type : Bass. Press Enter to add this filter".
    const std::string prefix =
        zone == 5 ? std::string("Search in sound store") : std::string("Filter by ") + words.word;
    ioLabel.SetAccessibilityTexts(prefix + " : " + ioLabel.mInfo.mValue + ". Press Enter to add this filter", "", "",
                                  false);
    row.UpdateLayout();
    return true;
}

// Counts the labels actually placed in each row. Added up in zone order, the counts translate
// between an index in mItems and a row.
std::array<size_t, SearchResults::kZoneCount> SearchResultDialog::CountsByZone() const
{
    std::array<size_t, SearchResults::kZoneCount> counts{};
    for (size_t zone = 0; zone < SearchResults::kZoneCount; ++zone)
        counts[zone] = mResults[zone] != nullptr ? mResults[zone]->GetNamedChildren().size() : 0;
    return counts;
}

// Takes the highlight off, hides the dialog and lets the pushed components return. The labels stay
// in their rows until the next ShowResults, so mItems remains valid.
void SearchResultDialog::HideResults()
{
    mSelected.reset();
    UpdateItemColours();
    setVisible(false);
    mOpen = false;
    mPushed.Release();
}

// A value counts as active when it is in its filter's selection. Categories without a filter
// function, such as the store's, are never active.
bool SearchResultDialog::IsActiveFilter(const SearchResultInfo& inInfo) const
{
    // The selections the active filters are gathered from (the page need not show them).
    const FilterOf filter = inInfo.mCategory < SearchResults::kCategoryCount ? kCategories[inInfo.mCategory].filter : nullptr;
    return filter != nullptr && filter(mController.GetFilters()).mSelection.count(inInfo.mValue) != 0;
}

// The selected label gets the hover background and keeps its text colour; the others get the item
// background and a text colour that shows whether the value is an active filter.
void SearchResultDialog::UpdateItemColours()
{
    for (size_t index = 0; index < mItems.size(); ++index)
    {
        SearchResultComponent& label = *mItems[index];
        ADrawable& drawable = label.GetDrawable();
        if (mSelected == index)
        {
            const juce::Colour hover = label.GetHoverLook().Read().mBackground.GetColour();
            drawable.mBackground.SetColour(hover.isTransparent() ? juce::Colours::white.withAlpha(0.0f) : hover);
        }
        else
        {
            drawable.mBackground.SetColour(mItemBgColour);
            drawable.SetTextColour(mItemTextColours[IsActiveFilter(label.mInfo) ? 1 : 0]);
        }
        label.repaint();
    }
}

// Walks the rows, adding up their counts. With counts 0, 3, 2 and index 3, zone 1 covers indexes 0
// to 2, so the answer is zone 2. This relies on mItems being in zone order, which the ascending
// kQueriedCategories ensure. kZoneCount means no selection.
size_t SearchResultDialog::GetSelectedZone() const
{
    if (!mSelected.has_value())
        return SearchResults::kZoneCount;
    const auto counts = CountsByZone();
    size_t first = 0;
    for (size_t zone = 0; zone < SearchResults::kZoneCount; ++zone)
    {
        if (*mSelected < first + counts[zone])
            return zone;
        first += counts[zone];
    }
    return SearchResults::kZoneCount;
}

// An index past the end changes nothing. The label takes the keyboard focus, so further keys start
// from it.
void SearchResultDialog::Select(size_t inIndex)
{
    if (inIndex >= mItems.size())
        return;
    mSelected = inIndex;
    mItems[inIndex]->grabKeyboardFocus();
    UpdateItemColours();
}

// Without a selection this starts at the first label, which is how the down key enters the list.
void SearchResultDialog::SelectNextZone()
{
    if (!mSelected.has_value())
    {
        if (!mItems.empty())
            Select(0);
        return;
    }
    const size_t zone = GetSelectedZone();
    if (zone >= SearchResults::kZoneCount - 1)
        return;
    size_t index = *mSelected;
    // Steps on until the zone changes. With zones 1, 1, 1, 2, 2 it goes from index 1 to 3; from
    // the last row it ends on the last label.
    while (index + 1 < mItems.size() && SearchResults::ZoneOf(mItems[index]->mInfo.mCategory) == zone)
        ++index;
    Select(index);
}

// Handles plain arrow keys while the dialog is open. Tab goes to the base class, and other keys go
// to the search bar, so typing goes on there although a label has the focus.
bool SearchResultDialog::keyPressed(const juce::KeyPress& inKey)
{
    const bool plain = !inKey.getModifiers().isAnyModifierKeyDown();
    const int code = inKey.getKeyCode();
    const bool arrow = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey ||
                       code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey;
    if (plain && code == juce::KeyPress::tabKey)
        return SmartComponent::keyPressed(inKey);
    if (!plain || !arrow || !mOpen)
        return mSearchBar != nullptr && mSearchBar->keyPressed(inKey);
    if (code == juce::KeyPress::downKey)
        SelectNextZone();
    else if (code == juce::KeyPress::upKey)
    {
        const size_t zone = GetSelectedZone();
        const auto counts = CountsByZone();
        size_t firstShown = 0;
        while (firstShown < counts.size() && counts[firstShown] == 0)
            ++firstShown;
        // From the first row that has labels, or without a selection, up leaves the list and
        // returns the keyboard to the search bar.
        if (!mSelected.has_value() || zone <= firstShown)
        {
            mSelected.reset();
            if (mSearchBar != nullptr)
                mSearchBar->grabKeyboardFocus();
            UpdateItemColours();
        }
        else
        {
            // The first label of the row before.
            size_t first = 0;
            // Here zone lies below the first filled row, so the search upwards finds one. With
            // counts 0, 3, 0, 2 and zone 3, it passes the empty zone 2, stops at 1, and the labels
            // before that add up to index 0.
            size_t previous = zone;
            do
                --previous;
            while (previous > 0 && counts[previous] == 0);
            for (size_t z = 0; z < previous; ++z)
                first += counts[z];
            Select(first);
        }
    }
    else if (!mSelected.has_value())
        UpdateItemColours();
    else
    {
        // Along the labels, over those that do not show inside the dialog.
        const bool left = code == juce::KeyPress::leftKey;
        size_t index = *mSelected;
        // Moves through mItems as one sequence, so right from a row's last label goes to the next
        // row. If no label in that direction shows fully, the loop ends at the first or last one
        // and selects it.
        while (left ? index > 0 : index + 1 < mItems.size())
        {
            index = left ? index - 1 : index + 1;
            const juce::Component& label = *mItems[index];
            if (getLocalArea(label.getParentComponent(), label.getBounds()).getRight() <= getWidth())
                break;
        }
        Select(index);
    }
    return true;
}

// The true argument counts focus on child components too, so moving from one label to another does
// not close the dialog.
void SearchResultDialog::focusOfChildComponentChanged(FocusChangeType)
{
    // The focus went away from the labels (elsewhere than to the bar, which closes it itself).
    if (mOpen && !hasKeyboardFocus(true) && (mSearchBar == nullptr || !mSearchBar->hasKeyboardFocus(true)))
        HideWhenPressEnds();
}

// Hiding moves the pushed components back, which in the middle of a press would shift what lies
// under the pointer. With a button down, closing therefore waits for the release.
void SearchResultDialog::HideWhenPressEnds()
{
    if (!juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        HideUnlessFocused();
        return;
    }
    // Global listeners hear a release after the component pressed has handled it.
    if (!mPressEnd.mListening)
        juce::Desktop::getInstance().addGlobalMouseListener(&mPressEnd);
    // Records that the listener is registered, so several focus changes during one press add it
    // only once.
    mPressEnd.mListening = true;
}

// Removes itself first, so it serves a single release and the next press can register it again.
void SearchResultDialog::PressEnd::mouseUp(const juce::MouseEvent&)
{
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    mListening = false;
    mDialog.HideUnlessFocused();
}

void SearchResultDialog::HideUnlessFocused()
{
    // The press may have given the keyboard back to the bar or a label.
    if (!mOpen || hasKeyboardFocus(true) || (mSearchBar != nullptr && mSearchBar->hasKeyboardFocus(true)))
        return;
    // Closing goes through the bar when there is one, so that the bar takes part in it; a dialog
    // without a bar hides itself.
    if (mSearchBar != nullptr)
        mSearchBar->HideSuggestions();
    else
        HideResults();
}

} // namespace Corvane::JuceCorvaneLib
