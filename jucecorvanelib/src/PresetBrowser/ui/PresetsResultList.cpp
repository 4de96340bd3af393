/*
 * Holds the behaviour of the preset list: text and flags per row come in from outside, and the
 * list paints them, answers mouse and keyboard, and reports through signals, listeners and
 * callbacks. A press clears the drag flag, a move may start one drag, and the release is tested in
 * turn as the end of a drag, a menu click, a marker click, a heart click and then a plain click
 * for the base class. The drag flag, the dragged rows and the heart flag carry state between those
 * steps. Selected rows are indices in picking order, and new rows do not clear them here, so they
 * can point past the end and need a range check before use.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/TagsController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/DragContainer.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kStar = "\xEE\xA4\x80";          // U+E900
const char* const kHeart = "\xEE\xAA\xAD";         // U+EAAD
const char* const kHeartOutline = "\xEE\xAA\xAC";  // U+EAAC
const char* const kMarker = "\xEE\xA8\x8D";        // U+EA0D
constexpr const char* kIconFont = "Corvane.ttf";
} // namespace

PresetsResultList* PresetsResultList::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared)
{
    const SResultListInfos style = ReadListStyle(inNode, inName, ioShared);
    const rapidxml::xml_node<char>* styleNode = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto flag = [&](const char* inAttribute) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, styleNode, false, ioShared.mDoubleConstants);
    };
    // Name-only wins when both flags are set; with neither flag the list gets three columns.
    const ColumnsToDisplay display = flag("display-only-preset-name")  ? NameOnly
                                     : flag("display-only-two-columns") ? TwoColumns
                                                                         : ThreeColumns;
    // Held by a unique_ptr so that an exception from a later attribute read frees the list; the
    // release at the end passes ownership to the caller.
    auto list = std::make_unique<PresetsResultList>(inName, style, display);
    const auto number = [&](const char* inAttribute, int inDefault) {
        return XMLUtils::GetBoundedAttribute<int>(inAttribute, inNode, styleNode, inDefault, ioShared.mDoubleConstants,
                                                  std::numeric_limits<int>::max());
    };
    list->mFavoriteX = number("favorite-x", -1);
    list->mFeaturedIconOffset = number("featured-icon-middle-offset-x", 40);
    // Playlists are on when the constant is not defined at all; when it is defined, only exactly
    // 1.0 turns them on.
    const auto playlists = ioShared.mDoubleConstants.find("IS_USING_PLAYLISTS");
    list->mPlaylistsEnabled = playlists == ioShared.mDoubleConstants.end() || playlists->second == 1.0;
    return list.release();
}

// ResultList is the first base, so it receives *this before the other bases and the members are
// built. It may keep the reference but must not use the rows during its own construction.
PresetsResultList::PresetsResultList(const std::string& inName, const SResultListInfos& inStyle,
                                     ColumnsToDisplay inColumns, juce::Colour inFirstRowColour)
    : ResultList(inName, inStyle, *this, {}), mDisplay(inColumns), mFirstRowColour(inFirstRowColour)
{
    mNotifyPopupClicks = true;
    mRows.push_back({});   // the list starts with one empty row
    RegisterSignal("EscapePressed", DeclarativeUI::SignatureIndexOf<void()>, &mEscapePressed);
    RegisterSignal("NbPresetsChanged", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, &mCountChanged);
    RegisterSignal("CreateNewPlaylist", DeclarativeUI::SignatureIndexOf<void()>, &mCreateNewPlaylist);
    RegisterSignal("StartDraggingPreset", DeclarativeUI::SignatureIndexOf<void()>, &mStartDraggingPreset);
    RegisterSignal("StartDraggingPresetList", DeclarativeUI::SignatureIndexOf<void(int)>, &mStartDraggingPresetList);
    RegisterSignal("PresetDropped", DeclarativeUI::SignatureIndexOf<void()>, &mPresetDropped);
    RegisterSignal("OpenRecommendation", DeclarativeUI::SignatureIndexOf<void()>, &mOpenRecommendation);
    // Slot and signal share this name: calling the slot runs RevealSelection, which emits the
    // signal and then scrolls.
    RegisterSlot<void()>("OpenRecommendation", DeclarativeUI::e_void_void, [this] { RevealSelection(); });
    mColumns = MakePresetColumns(PresetColumnsLayout(inColumns), false);
}

void PresetsResultList::SetFirstRowHighlight(bool inOn)
{
    if (inOn == mFirstRowHighlight)
        return;
    mFirstRowHighlight = inOn;
    RepaintRow(0);
}

// A column past the end falls back to the last text of the row; a bad row or a negative column
// gives an empty string.
std::string PresetsResultList::GetCellText(int inRow, int inColumn) const
{
    if (inRow < 0 || inRow >= int(mRows.size()) || inColumn < 0)
        return {};
    const auto& texts = mRows[size_t(inRow)].mTexts;
    return texts[std::min(size_t(inColumn), texts.size() - 1)];
}

// The plural starts at two: 0 gives "0 preset", 1 gives "1 preset", 12 gives "12 presets".
std::string PresetsResultList::GetCountText() const
{
    const size_t count = mRows.size();
    return std::to_string(count) + " preset" + (count > 1 ? "s" : "");
}

void PresetsResultList::EmitCount()
{
    mCountChanged(GetCountText());
}

void PresetsResultList::OnRowsChanged()
{
    // The hovered index belongs to the old rows and would light up an unrelated preset among the
    // new ones.
    mHoveredRow = -1;
    mRefreshing = true;
    UpdateLayout();
    mRefreshing = false;
    repaint();
    // The title is brought up to date before the change and the count are announced, so a receiver
    // that reads it finds the new text.
    UpdateAccessibleTitle("", false);
    mListChanged();
    EmitCount();
}

void PresetsResultList::NotifySelectionChanged(const std::vector<int>& inRows)
{
    UpdateAccessibleTitle("", false);
    ResultList::NotifySelectionChanged(inRows);
}

void PresetsResultList::focusGained(FocusChangeType inCause)
{
    // Forced, so the texts are set even when the title is the same. The tag name enters the title
    // only here: the other calls in this class pass an empty prefix and, without a selection,
    // replace it by the plain count.
    UpdateAccessibleTitle(mController != nullptr ? mController->GetTagsController().GetCurrentTagDisplayName() : "", true);
    ResultList::focusGained(inCause);
    EmitCount();
}

void PresetsResultList::UpdateAccessibleTitle(const std::string& inPrefix, bool inForce)
{
    std::string title;
    std::string description;
    if (mSelectedRows.empty())
    {
        title = (inPrefix.empty() ? "" : inPrefix + " presets, ") + std::to_string(mRows.size()) + " presets found";
        description = getName().toStdString();
    }
    else
    {
        // The row picked last gives the title, not the lowest one: after picking row 5 and then
        // row 2, row 2 is named. If that index lies past the present rows, the old title stays.
        const int last = mSelectedRows.back();
        if (last < 0 || last >= int(mRows.size()))
            return;
        title = mRows[size_t(last)].mTexts[0] + (mRows[size_t(last)].mLiked ? ", liked" : "");
    }
    if (!inForce && getTitle().toStdString() == title)
        return;
    SetAccessibilityTexts(title, description, "", hasKeyboardFocus(false));
}

void PresetsResultList::InitAfterAllGUILoaded(SShared& ioShared)
{
    ResultList::InitAfterAllGUILoaded(ioShared);
    FindPopups(ioShared);
    EmitCount();
}

// With inNotify the change goes through SetSelection. Without it the indices are stored directly,
// so this branch has to do the scrolling, the title and the repaint itself. Only a single row is
// scrolled to, and the indices are stored unchecked.
void PresetsResultList::SelectRows(const std::vector<int32_t>& inRows, bool inNotify)
{
    const std::vector<int> rows(inRows.begin(), inRows.end());
    if (inNotify)
        SetSelection(rows, true);
    else
    {
        mSelectedRows = rows;
        if (rows.size() == 1)
            ScrollRowIntoView(rows.front());
        UpdateAccessibleTitle("", false);
        repaint();
    }
}

void PresetsResultList::ShowPendingRow(int32_t inRow, float)
{
    SetHighlightedRow(inRow);
}

void PresetsResultList::RefreshHeader(size_t, size_t)
{
    repaint();
}

// Rows out of range are skipped, and the listeners get copies of the rows taken after the change.
// They are called even when no row was in range, with an empty map.
void PresetsResultList::SetRowsLiked(const std::vector<int>& inRows, bool inLiked)
{
    std::unordered_map<int, SBrowserRow> changed;
    for (const int row : inRows)
        if (row >= 0 && row < int(mRows.size()))
        {
            mRows[size_t(row)].mLiked = inLiked;
            changed.emplace(row, mRows[size_t(row)]);
        }
    repaint();
    // Iterates over a copy of the set, so a listener may add or remove itself during the call.
    // Listeners of the plain base type are passed over.
    for (ResultList::IListener* listener : std::set<ResultList::IListener*>(mListeners))
        if (auto* presetListener = dynamic_cast<IListener*>(listener))
            presetListener->OnRowsLikedChanged(changed);
}

// The heart sits in the middle of the gap between the start of the first column and its text. With
// a margin of 10, mX 0 and mTextX 30 the centre is 10 + 15 = 25. Painting and hit testing both use
// this value, so they stay in step.
int PresetsResultList::HeartCentre() const
{
    if (mColumns.empty())
        return 0;
    const int margin = int(float(getWidth()) * mSideMargin);
    return margin + (mColumns[0].mTextX - mColumns[0].mX) / 2;
}

bool PresetsResultList::IsOnHeart(int inX) const
{
    // The hit zone is a quarter of the row height to each side, exclusive: with rows of 24 and the
    // centre at 25, x from 20 to 30 hits. A name-only list has no hearts.
    return mDisplay != NameOnly && std::abs(inX - HeartCentre()) < GetRowHeight() / 4;
}

int PresetsResultList::GetCurrentPresetRow() const
{
    if (!mMarkerMode || mController == nullptr || mController->GetPresetManager() == nullptr)
        return -1;
    const std::string& path = mController->GetPresetManager()->GetCurrentPresetPath();
    if (path.empty())
        return -1;
    const std::string key = mController->GetModel().GetPresetKeyByPath(path);
    const std::vector<PresetRow>& records = mController->GetFilters().mPresetList;
    // Row n of the list must be record n of the controller's query. The loop stops at the shorter
    // of the two, since their lengths can differ.
    for (size_t row = 0; row < records.size() && row < mRows.size(); ++row)
        if (!key.empty() && std::to_string(records[row].keyId) == key)
            return int(row);
    return -1;
}

int PresetsResultList::GetMarkerRow() const
{
    return mSelectedRows.size() == 1 ? mSelectedRows.front() : GetCurrentPresetRow();
}

bool PresetsResultList::IsOnMarker(int inX) const
{
    if (!mMarkerMode || mColumns.empty())
        return false;
    const int margin = int(float(getWidth()) * mSideMargin);
    // Mirrors the heart's gap at the right end and is open to the edge. For a width of 400, margin
    // 10, rows of 24 and a gap of 30, the limit is 400 - 10 - 6 - 15 = 369, so x from 370 on hits.
    return inX > getWidth() - margin - GetRowHeight() / 4 - (mColumns[0].mTextX - mColumns[0].mX) / 2;
}

void PresetsResultList::RevealSelection()
{
    if (mDragging)
        return;
    // Emitted before the selection is looked at, so it goes out even with nothing selected, and
    // the scroll below uses whatever selection the receivers leave behind.
    mOpenRecommendation();
    if (mSelectedRows.empty() || mScroller == nullptr)
        return;
    // The row picked first is used, which need not be the topmost. With rows of 24, row 7 scrolls
    // to 168; an index past the rows scrolls to the top. The horizontal position is kept.
    const int row = mSelectedRows.front();
    const int top = row >= 0 && row < int(mRows.size()) ? row * GetRowHeight() : 0;
    mScroller->ScrollTo({mScroller->GetViewport().getViewPositionX(), top});
}

void PresetsResultList::mouseDown(const juce::MouseEvent& inEvent)
{
    // A drag whose release never reached the list would otherwise leave the flag set, and the
    // release of this click would count as a drop.
    mDragging = false;
    ResultList::mouseDown(inEvent);
}

std::vector<DraggedPreset> PresetsResultList::GetDraggedPresetsOf(const std::vector<int>& inRows) const
{
    std::vector<DraggedPreset> presets;
    if (mRowPaths)
        for (std::string& path : mRowPaths(inRows))
            presets.push_back({std::move(path)});
    return presets;
}

std::string PresetsResultList::GetDraggedPresetPath()
{
    // The rows are checked again on each request because the list may be refilled while the drag
    // lasts.
    if (mDragRows.empty() || mDragRows.front() < 0 || size_t(mDragRows.front()) >= mRows.size())
        return {};
    const std::vector<DraggedPreset> first = GetDraggedPresetsOf({mDragRows.front()});
    return first.empty() ? std::string() : first.front().mPath;
}

void PresetsResultList::mouseDrag(const juce::MouseEvent& inEvent)
{
    ResultList::mouseDrag(inEvent);
    if (mDragging || inEvent.mods.isPopupMenu() || inEvent.getDistanceFromDragStart() < 6)
        return;
    // The row under the press counts, not the one under the pointer now: pressing on row 3 and
    // passing the threshold over row 4 drags row 3.
    const int row = RowAt(inEvent.getMouseDownY());
    auto* container = DragContainer::Find(this);
    if (row < 0 || row >= int(mRows.size()) || container == nullptr || container->IsDragRunning() || !mRowPaths)
        return;
    // Set before the drag is started, so that further moves do not start a second one and
    // RevealSelection does nothing meanwhile.
    mDragging = true;
    // The selection is kept in the order its rows were picked; a drag takes them in the list's.
    mDragRows = IsRowSelected(row) ? GetSelectedRows() : std::vector<int>{row};
    std::sort(mDragRows.begin(), mDragRows.end());
    // GetDraggedPresets reads mDragRows, so the rows must be chosen and sorted before this call.
    mPrepared = GetDraggedPresets();
    mPreparedValid = true;
    // The image: the first preset's name, and how many more come with it.
    std::string text = GetCellText(mDragRows.front(), 0);
    // Four rows starting with "Echo Pad" read "Echo Pad + 3".
    if (mDragRows.size() > 1)
        text += " + " + std::to_string(mDragRows.size() - 1);
    const juce::Font font(juce::Font(14.0f).withStyle(juce::Font::bold));
    // A text of 300 pixels would need 324 and is held to 320; a text too long for the image is
    // drawn with an ellipsis.
    const int width = std::min(320, font.getStringWidth(text) + 24);
    juce::Image image(juce::Image::ARGB, width, 26, true);
    {
        // The inner block ends the drawing context before the image is handed to the drag.
        juce::Graphics g(image);
        g.setColour(mBgActiveColour.withAlpha(0.88f));
        g.fillRoundedRectangle(image.getBounds().toFloat(), 4.0f);
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawText(text, image.getBounds().reduced(10, 0), juce::Justification::centredLeft, true);
    }
    // Within the plug-in's window: a drag image of its own window outlives the drop under some
    // hosts and takes the next presses.
    if (!container->StartDrag(kRowPresetDrag, this, juce::ScaledImage(image)))
    {
        // With the flag cleared, the coming release is handled as an ordinary click.
        mDragging = false;
        return;
    }
    // Told only once the drag is really running: first the count, then the extra signal for a
    // single preset.
    mStartDraggingPresetList(int(mDragRows.size()));
    if (mDragRows.size() == 1)
        mStartDraggingPreset();
}

void PresetsResultList::mouseUp(const juce::MouseEvent& inEvent)
{
    // The release that ends a drag is no click.
    if (std::exchange(mDragging, false))
    {
        // The flag is already cleared here, so a receiver may reveal the selection. The base class
        // does not see this release.
        mPresetDropped();
        if (mOnDragEnded)
            DragEnded();
        return;
    }
    if (inEvent.mods.isPopupMenu())
    {
        HandleRightClick(inEvent);
        return;
    }
    // A click on the marker of a selected row reveals the selection instead of clicking the row.
    if (const int row = RowAt(inEvent.y); IsOnMarker(inEvent.x) && row >= 0 && row < int(mRows.size()) && IsRowSelected(row))
    {
        RevealSelection();
        return;
    }
    // A click on the heart changes the liked flag, not the selection.
    mHeartClick = IsOnHeart(inEvent.x);
    // The earlier value is put back afterwards instead of plain false, so a freeze set elsewhere
    // outlasts a heart click.
    const bool frozen = mSelectionFrozen;
    if (mHeartClick)
        mSelectionFrozen = true;
    ResultList::mouseUp(inEvent);
    mSelectionFrozen = frozen;
    mHeartClick = false;
}

void PresetsResultList::HandleRowClick(int inClickType, int inRow, int inX, juce::ModifierKeys inModifiers)
{
    if (inRow < 0 || inRow >= int(mRows.size()))
        return;
    if (mHeartClick && IsOnHeart(inX))
    {
        // Cleared at once, so one release toggles the flag only once.
        mHeartClick = false;
        // Works on a copy, since listeners may change the selection. The clicked row decides for
        // all: with row 2 liked and row 5 not, both selected, the heart of row 5 likes both and
        // the heart of row 2 unlikes both.
        const std::vector<int> rows = IsRowSelected(inRow) ? mSelectedRows : std::vector<int>{inRow};
        SetRowsLiked(rows, !mRows[size_t(inRow)].mLiked);
        // The release that ended the heart click can never complete a double click.
        mLastClickedRow = -1;
        return;
    }
    ResultList::HandleRowClick(inClickType, inRow, inX, inModifiers);
}

// The tests run from the most specific to the general: playlist arrows, plain Escape, tag digits,
// the like shortcut, Delete, then the base class. Without a selection the digits and the like
// shortcut fall through to it.
bool PresetsResultList::keyPressed(const juce::KeyPress& inKey)
{
    const juce::ModifierKeys modifiers = inKey.getModifiers();
    // While a playlist is current the arrows step through it, not through the list: the
    // controller takes them first (by the codes of its key hook, up 0xF700 and down 0xF701).
    if (const int code = inKey.getKeyCode(); mController != nullptr && (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey) &&
                                             mController->HandlePlaylistArrowKey(code == juce::KeyPress::upKey ? 0xF700 : 0xF701))
        return true;
    if (inKey.getKeyCode() == juce::KeyPress::escapeKey && !modifiers.isAnyModifierKeyDown())
    {
        // The signal does not use up the key: the base class still handles Escape and decides the
        // result.
        mEscapePressed();
        return ResultList::keyPressed(inKey);
    }
    if (const int digit = TagDigit(inKey); digit > 0 && !mSelectedRows.empty())
    {
        // Places count from 0, so the digit 3 toggles place 2. The key is taken even when no
        // callback is set.
        if (mToggleMenuTag)
            mToggleMenuTag(digit - 1, mSelectedRows);
        return true;
    }
    // Both letter cases are accepted as key codes. The row picked first decides the new state for
    // the whole selection.
    if ((modifiers.isCommandDown() || modifiers.isCtrlDown()) && !modifiers.isAltDown() &&
        (inKey.getKeyCode() == 'L' || inKey.getKeyCode() == 'l') && !mSelectedRows.empty())
    {
        // A selection kept across a narrowing query may point past the rows now listed.
        if (const size_t first = size_t(mSelectedRows.front()); first < mRows.size())
            SetRowsLiked(mSelectedRows, !mRows[first].mLiked);
        return true;
    }
    // Under a tag its presets are shown: Delete takes them out of it.
    if (inKey.getKeyCode() == juce::KeyPress::deleteKey && mToggleCurrentTag && mToggleCurrentTag(mSelectedRows))
        return true;
    return ResultList::keyPressed(inKey);
}

// Key 5 of either block gives 5, which relies on the number pad codes being consecutive. Zero is
// never a digit here, so it can stand for no match.
int PresetsResultList::TagDigit(const juce::KeyPress& inKey)
{
    const juce::ModifierKeys modifiers = inKey.getModifiers();
    if (!(modifiers.isCommandDown() || modifiers.isCtrlDown()) || modifiers.isAltDown())
        return 0;
    const int code = inKey.getKeyCode();
    if (code >= '1' && code <= '9')
        return code - '0';
    if (code >= juce::KeyPress::numberPad1 && code <= juce::KeyPress::numberPad9)
        return code - juce::KeyPress::numberPad0;
    return 0;
}

void PresetsResultList::PaintContent(juce::Graphics& g)
{
    if (!mInitialised)
        return;
    // The base class paints the rows first, so the icons lie on top of them.
    ResultList::PaintContent(g);
    const int h = GetRowHeight();
    const int width = getWidth();
    const auto [first, last] = GetPaintedRows();
    if (mColumns.empty())
        return;
    const int margin = int(float(width) * mSideMargin);
    // The icon size follows the list's width: 400 wide with mFontSize 0.03 gives 12, times 1.3 is
    // 15.6.
    g.setFont(ListFont(kIconFont, float(width) * mFontSize * 1.3f));
    // The icons' texts are UTF-8: read as the toolkit reads a plain C string (one character a
    // byte), they name code points the icon font has no glyph for.
    const juce::String star = juce::String::fromUTF8(kStar);
    const juce::String heart = juce::String::fromUTF8(kHeart);
    const juce::String heartOutline = juce::String::fromUTF8(kHeartOutline);
    const int heartCentre = HeartCentre();
    // Measured back from the right end of the first column, with the offset scaled: margin 10,
    // column width 200, offset 40 and scale 1.5 give 210 - 60 = 150.
    const int starCentre = margin + mColumns[0].mWidth - int(GetScale() * float(mFeaturedIconOffset));
    // Found once before the loop, since looking up the loaded preset can walk all records.
    const int markerRow = mMarkerMode ? GetMarkerRow() : -1;
    for (int row = first; row < last; ++row)
    {
        // Indexed without a check, so the painted range must lie within mRows.
        const SBrowserRow& entry = mRows[size_t(row)];
        // Selection comes before hover, so a selected row keeps its active colour under the
        // pointer.
        const juce::Colour colour = IsRowSelected(row) ? mTextActiveColour
                                    : row == mHoveredRow ? mTextHoverColour
                                                         : GetDrawable().mText.GetColour();
        if (entry.mFeatured)
        {
            g.setColour(colour);
            g.drawText(star, starCentre - h / 2, row * h, h, h, juce::Justification::centred, false);
        }
        // The loaded preset's row gets no marker unless it is selected too, which matches mouseUp,
        // where the marker reacts only on selected rows.
        if (row == markerRow && IsRowSelected(row))
        {
            g.setColour(colour);
            g.drawText(juce::String::fromUTF8(kMarker), width - margin - h, row * h, h, h, juce::Justification::centred, false);
        }
        if (mDisplay == NameOnly)
            continue;
        if (entry.mLiked)
        {
            g.setColour(colour);
            g.drawText(heart, heartCentre - h / 2, row * h, h, h, juce::Justification::centred, false);
        }
        else if (row == mHoveredRow && !entry.mTexts[0].empty())
        {
            // The cast picks the overload that takes 0 to 255: 0x33 is 51, about 20 percent. The
            // outline only hints at where to click and is left out on a row without a name, such
            // as the initial empty one.
            g.setColour(mTextHoverColour.withAlpha(uint8_t(0x33)));
            g.drawText(heartOutline, heartCentre - h / 2, row * h, h, h, juce::Justification::centred, false);
        }
    }
    // Drawn after the loop so the frame lies over the icons, and only when row 0 is in the painted
    // range. The line is at least one pixel thick: scale 0.5 truncates to 0 and becomes 1.
    if (mFirstRowHighlight && first == 0 && last > 0)
    {
        g.setColour(mFirstRowColour);
        g.drawRect(0, 0, width, h, std::max(1, int(GetScale())));
    }
}

} // namespace Corvane::JuceCorvaneLib
