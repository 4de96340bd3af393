/*
 * Shows the MIDI controller assignments of the manager's current configuration as rows, with
 * editors for channel, controller number, minimum and maximum. The manager holds the data: edits
 * go out through its setters, and its listener callbacks bring the changes back into mRows.
 * CurrentRowSources reads the configuration and BuildRowsFrom turns the result into rows. While
 * the list is hidden, a configuration change is kept in mDeferredRows, and BuildDeferredRows must
 * run before code relies on row indices. The selection and the pending row are indices into mRows,
 * so code that removes or reorders rows has to clear or remap both. In controller edit mode the
 * list works on the fallback configuration and ignores notifications for the other one.
 */
#include "jucecorvanelib/src/Midi/ui/MidiAssignmentResultList.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Wait between an assignment to an existing row and the rebuild of that row, so that the editor
// which caused it can finish its call first.
constexpr int kPendingRowPeriodMs = 50;
constexpr int kMenuMinimumWidth = 200;
// A configuration entry stores its range in steps up to 127, while rows and sliders work with 0 to
// 1: a stored 64 becomes 64 / 127, about 0.504.
constexpr float kSteps = 127.0f;
// White with alpha 0x16 (22 of 255), a tint of about 9 percent over the row.
const juce::Colour kSelectorHover{0x16FFFFFFu};

// Describes one column for both the header and the list. The width is a fraction of the list's
// width and is shared, so titles and cells line up; the justification may differ between the two.
struct ColumnShape
{
    const char* title;
    float width;
    int headerJustification;
    int listJustification;
};
// Channel, controller, parameter, minimum, maximum: the widths add up to the list's width.
const ColumnShape kColumns[] = {
    {"Ch", 0.10f, juce::Justification::centred, juce::Justification::centred},
    {"CC", 0.15f, juce::Justification::centred, juce::Justification::centred},
    {"Control", 0.35f, juce::Justification::centredLeft, juce::Justification::centredLeft},
    {"Min", 0.20f, juce::Justification::centredLeft, juce::Justification::centred},
    {"Max", 0.20f, juce::Justification::centredLeft, juce::Justification::centred},
};
constexpr int kColumnCount = int(std::size(kColumns));

// Builds the columns from kColumns for the header or for the list. The title goes into the
// header's columns alone, as the list gets its texts from GetCellText and its editors.
std::vector<ResultListColumn> MakeColumns(bool inHeader)
{
    std::vector<ResultListColumn> columns;
    for (const ColumnShape& shape : kColumns)
    {
        ResultListColumn column;
        if (inHeader)
        {
            column.mOptions = {shape.title};
            column.mOptionText = shape.title;
        }
        column.mWidthFraction = shape.width;
        column.mJustification = inHeader ? shape.headerJustification : shape.listJustification;
        columns.push_back(column);
    }
    return columns;
}
} // namespace

MidiAssignmentResultListHeader* MidiAssignmentResultListHeader::Create(const rapidxml::xml_node<char>* inNode,
                                                                       const std::string& inName, SShared& ioShared)
{
    return new MidiAssignmentResultListHeader(inName, ReadListStyle(inNode, inName, ioShared));
}

MidiAssignmentResultListHeader::MidiAssignmentResultListHeader(const std::string& inName,
                                                               const SResultListInfos& inStyle)
    : ResultListHeader(inName, inStyle)
{
    mColumns = MakeColumns(true);
}

// Reads the look of the sliders from the node, with the predefined style as the second source. The
// controller edit mode is read here as well and is the one attribute given a default (false); the
// others go through the "required" readers.
MidiSliderStyle MidiAssignmentResultList::ReadSliderStyle(const rapidxml::xml_node<char>* inNode,
                                                          const std::string& inName, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto colour = [&](const char* inAttribute) {
        return AColour::GetRequiredColourAttribute(inAttribute, inNode, style, ioShared, inName);
    };
    const auto number = [&](const char* inAttribute) {
        return XMLUtils::GetRequiredBoundedAttribute<float>(inAttribute, inNode, style, ioShared.mDoubleConstants,
                                                            std::numeric_limits<float>::max(), inName);
    };
    MidiSliderStyle slider;
    slider.margin = XMLUtils::GetRequiredBoundedAttribute<int32_t>("slider-margin", inNode, style,
                                                                   ioShared.mDoubleConstants,
                                                                   std::numeric_limits<int32_t>::max(), inName);
    slider.emptyColour = colour("slider-empty-color");
    slider.fillColour = colour("slider-fill-color");
    slider.borderColour = colour("slider-border-color");
    slider.borderThickness = number("slider-border-thickness");
    slider.textColour = colour("slider-text-color");
    slider.backgroundTransparency = number("slider-background-transparency");
    slider.controllerEditMode =
        XMLUtils::GetBoolAttribute("controller-edit-mode", inNode, style, false, ioShared.mDoubleConstants);
    return slider;
}

MidiAssignmentResultList* MidiAssignmentResultList::Create(const rapidxml::xml_node<char>* inNode,
                                                           const std::string& inName, SShared& ioShared,
                                                           IPresetManager* inPresetManager,
                                                           IMidiAssignmentManager& inManager)
{
    const SResultListInfos style = ReadListStyle(inNode, inName, ioShared);
    const MidiSliderStyle slider = ReadSliderStyle(inNode, inName, ioShared);
    return new MidiAssignmentResultList(inName, style, slider, inPresetManager, inManager,
                                        ioShared.mParamControllerGenerator);
}

// Registers with the manager at once, so notifications can arrive before InitAfterAllGUILoaded has
// run and while mAssignButton is still unset.
MidiAssignmentResultList::MidiAssignmentResultList(const std::string& inName, const SResultListInfos& inStyle,
                                                   const MidiSliderStyle& inSliderStyle,
                                                   IPresetManager* inPresetManager, IMidiAssignmentManager& inManager,
                                                   DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : ResultList(inName, inStyle, *this, {}), DeclarativeUI::ISmartComponentListener(inName + "_Listener"),
      mPresetManager(inPresetManager), mManager(inManager), mGenerator(inGenerator), mSliderStyle(inSliderStyle)
{
    mRows.emplace_back();   // the initial row, gone at the first rebuild
    mManager.AddListener(this);
    mColumns = MakeColumns(false);
    // Deleting is off in controller edit mode, in line with DeleteSelectedRows and the context
    // menu.
    mDeleteEnabled = !IsControllerEditMode();
    mExtraRows = 0;
    // A long step or parameter name scrolls while the pointer rests on its row.
    mScrollLongTexts = true;
    // Told when it stops showing because it or one of its parents was hidden (whether or not the
    // view is on the desktop).
    mShown = ShowingWatcher::VisibleBelowTop(*this);
    // The watcher can report the same state repeatedly, so mShown keeps the last one and OnHidden
    // runs just on the change from shown to hidden.
    mShowingWatcher = std::make_unique<ShowingWatcher>(*this, [this] {
        const bool shown = ShowingWatcher::VisibleBelowTop(*this);
        if (mShown && !shown)
            OnHidden();
        // Updated after OnHidden, so a configuration change that arrives while OnHidden runs still
        // takes the direct path in RebuildRowsWhenShown.
        mShown = shown;
        // Not while it leaves its parent (the view being taken down).
        if (mShown && getParentComponent() != nullptr)
            BuildDeferredRows();
    });
}

// Cuts off the callers first (timer, watcher, manager, button) and drops the rows afterwards, so
// that no callback reaches a list that is half taken down. mAssignButton is null here if the
// button went first, see onSmartComponentDestroyed.
MidiAssignmentResultList::~MidiAssignmentResultList()
{
    stopTimer();
    mShowingWatcher.reset();
    mManager.RemoveListener(this);
    if (mAssignButton != nullptr)
        mAssignButton->RemoveListener(this);
    mPendingRow.reset();
    mRows.clear();
}

// Without a generator this returns null. BuildRow then gives the row the parameter id -1, and
// GetCellText leaves its name empty.
std::unique_ptr<DeclarativeUI::IParameterController> MidiAssignmentResultList::MakeController(int32_t inParamId)
{
    if (mGenerator == nullptr)
        return nullptr;
    return mGenerator->CreateParameterController(uint32_t(inParamId), this, nullptr);
}

void MidiAssignmentResultList::InitAfterAllGUILoaded(SShared& ioShared)
{
    ResultList::InitAfterAllGUILoaded(ioShared);
    // The assign button is mandatory: a component of that name which is not a Button stops the
    // loading with an exception.
    DeclarativeUI::SmartComponent* found = GetRequiredComponent(ioShared, kAssignButtonName, {}, {});
    auto* button = dynamic_cast<Button*>(found);
    if (button == nullptr)
        throw CException(std::string("Mandatory component ") + kAssignButtonName + " has wrong type.", __FILE__,
                         __LINE__);
    mAssignButton = button;
    mAssignButton->AddListener(this);
    mRefreshing = true;
    UpdateLayout();
    mRefreshing = false;
    repaint();
    mListChanged();
    mPendingRow.reset();
}

// Gives the text the list draws itself. Minimum and maximum stay empty because the sliders show
// them. A column past the last one is a programming error and throws, whereas a row out of range
// gives an empty text.
std::string MidiAssignmentResultList::GetCellText(int inRow, int inColumn) const
{
    if (inColumn >= kColumnCount)
        throw CException("Out of bound column index in MidiAssignmentResultList", __FILE__, __LINE__);
    if (inRow < 0 || size_t(inRow) >= mRows.size())
        return {};
    const MidiAssignmentRow& row = mRows[size_t(inRow)];
    switch (inColumn)
    {
    case 0:
        // Channels are stored from 0 and shown from 1, so channel 0 reads "1" and channel 15 reads
        // "16". A row without a channel shows "-".
        return row.channel == -1 ? "-" : std::to_string(row.channel + 1);
    case 1:
        // The controller's editor shows it (a learn target's editor shows "-" until one is typed).
        return row.cc == -1 && row.ccEditor == nullptr ? "-" : "";
    case 2:
        if (row.paramController == nullptr)
            return {};
        // The display name wins; GetName steps in when it is empty.
        if (std::string name = row.paramController->GetDisplayName(); !name.empty())
            return name;
        return row.paramController->GetName();
    default:
        return {};
    }
}

// Creates a complete row with its controller and four editors, places the editors at inY and makes
// them children of the list. The row is not in mRows yet, so the caller must pass the y of the
// index where it will put it. inEntry may be null when the configuration has no such assignment.
MidiAssignmentRow MidiAssignmentResultList::BuildRow(std::unique_ptr<DeclarativeUI::IParameterController> inController,
                                                     const MidiCCAssignment* inEntry, int32_t inChannel, int32_t inCC,
                                                     int inY)
{
    const bool fallback = IsControllerEditMode();
    MidiAssignmentRow row;
    row.paramId = inController != nullptr ? int32_t(inController->GetParamId()) : -1;
    const std::string id = std::to_string(row.paramId);
    for (const bool isMax : {false, true})
    {
        auto slider = std::make_unique<MidiMinMaxSlider>("Param_" + id + (isMax ? "_Max_Slider" : "_Min_Slider"),
                                                         &mManager, inController.get(), inCC, inChannel, isMax,
                                                         fallback);
        slider->RefreshFromConfig();
        slider->GetDrawable().mText.SetJustification(juce::Justification::centredLeft);
        PlaceSlider(*slider, isMax ? 4 : 3, inY);
        (isMax ? row.maxSlider : row.minSlider) = std::move(slider);
    }
    row.channelSelector =
        std::make_unique<MidiAssignementChannel>("Channel_Selector_" + id, &mManager, inCC, inChannel, fallback);
    row.ccEditor = std::make_unique<MidiAssignementCC>("CC_Selector_" + id, &mManager, inCC, inChannel, fallback);
    PlaceSelectors(row.channelSelector.get(), *row.ccEditor, inY);
    // Moved this late because the sliders above take the raw pointer with get(), which would be
    // null after the move. The move leaves the controller at its address, so their pointer stays
    // good while the row owns it.
    row.paramController = std::move(inController);
    row.channel = inChannel;
    row.cc = inCC;
    if (inEntry != nullptr)
    {
        // Example: an entry with min 32 and max 96 gives a row from about 0.252 to 0.756. Without
        // an entry the row spans the full range 0 to 1.
        row.min = float(inEntry->min) / kSteps;
        row.max = float(inEntry->max) / kSteps;
    }
    else
    {
        row.min = 0.0f;
        row.max = 1.0f;
    }
    return row;
}

void MidiAssignmentResultList::SetRowFont(DeclarativeUI::SmartComponent& ioEditor) const
{
    // The list's font at the height its rows are drawn with (the drawable takes point sizes).
    const juce::Font font = ListFont(mFont, mFontSize * float(getWidth()));
    ioEditor.GetDrawable().mText.SetFont(font);
    // Measures how many pixels high a 100 point font is and derives the factor from that. If 100
    // points were 120 pixels, the factor would be 0.833 and an 18 pixel font would be set as 15
    // points. The lower limit of 1 keeps the division from running into zero.
    const float pointsPerPixel = 100.0f / std::max(1.0f, font.withPointHeight(100.0f).getHeight());
    ioEditor.GetDrawable().mText.SetFontSize(font.getHeight() * pointsPerPixel);
}

// Styles a slider and puts it into its column at inY. It is called for new sliders and again at
// each UpdateLayout, so it must stay repeatable.
void MidiAssignmentResultList::PlaceSlider(MidiMinMaxSlider& ioSlider, int inColumn, int inY)
{
    if (size_t(inColumn) >= mColumns.size())
        return;
    const ResultListColumn& column = mColumns[size_t(inColumn)];
    ioSlider.GetDrawable().SetBackgroundColour(juce::Colours::transparentBlack);
    ioSlider.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // Alpha 0: the fill stays invisible and the row shows the value as text.
    ioSlider.mFillColour = juce::Colour(0x00FFFFFFu);
    ioSlider.GetDrawable().SetTextColour(mSliderStyle.textColour);
    SetRowFont(ioSlider);
    // The margin is taken off both sides: a 100 pixel column with margin 4 leaves a slider 92
    // wide. One pixel of the row height stays free below it, and the limits at 0 cover columns
    // narrower than their margins.
    ioSlider.setBounds(column.mX + mSliderStyle.margin, inY, std::max(0, column.mWidth - 2 * mSliderStyle.margin),
                       std::max(0, GetRowHeight() - 1));
    // Added as a child the first time only; later layouts just move it.
    if (ioSlider.getParentComponent() != this)
        addAndMakeVisible(ioSlider);
    ioSlider.setVisible(true);
}

// Styles and places the channel and controller editors of a row. ioChannel is null for a learn
// target, which has no channel until a controller is assigned. Both editors are disabled in
// controller edit mode, where a row's channel and controller number are fixed.
void MidiAssignmentResultList::PlaceSelectors(MidiAssignementChannel* ioChannel, MidiAssignementCC& ioCC, int inY)
{
    if (mColumns.size() < 2)
        return;
    const int height = GetRowHeight();
    if (ioChannel != nullptr)
    {
        ioChannel->GetHoverDrawable().mBackground.SetColour(kSelectorHover);
        ioChannel->setBounds(mColumns[0].mX, inY, mColumns[0].mWidth, std::max(0, height - 1));
        ioChannel->setEnabled(!IsControllerEditMode());
    }
    // Must be read before the loop at the end adds the editor to the list. It limits
    // UpdateAfterChildrenLoading to the first placement, as this method runs again at each layout.
    const bool first = ioCC.getParentComponent() != this;
    SetRowFont(ioCC);
    ioCC.GetDrawable().SetBackgroundColour(juce::Colours::transparentBlack);
    ioCC.GetDrawable().mText.SetJustification(juce::Justification::centred);
    ioCC.GetHoverDrawable().mBackground.SetColour(kSelectorHover);
    ioCC.SetTextColour(GetDrawable().mText.GetColour());
    ioCC.setBounds(mColumns[1].mX, inY, mColumns[1].mWidth, height);
    // The editor shows the text (in the list's font) from now on, not the drawable.
    if (first)
        ioCC.UpdateAfterChildrenLoading();
    ioCC.GetEditor().setJustification(juce::Justification::centred);
    for (const int colour : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                             juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId})
        ioCC.GetEditor().setColour(colour, juce::Colours::transparentBlack);
    // Digits only, and three of them are enough for 127, the highest controller number in MIDI.
    ioCC.SetInputRestriction(3, "0123456789");
    ioCC.SetEditable(!IsControllerEditMode());
    ioCC.setEnabled(!IsControllerEditMode());
    ioCC.setMouseCursor(IsControllerEditMode() ? juce::MouseCursor::NormalCursor : juce::MouseCursor::IBeamCursor);
    // A row without a controller shows "-" until one is typed.
    ioCC.GetEditor().setTextToShowWhenEmpty("-", GetDrawable().mText.GetColour());
    for (juce::Component* child : {static_cast<juce::Component*>(ioChannel), static_cast<juce::Component*>(&ioCC)})
    {
        if (child == nullptr)
            continue;
        if (child->getParentComponent() != this)
            addAndMakeVisible(child);
        child->setVisible(true);
    }
}

// Lays out the base first, since PlaceSlider and PlaceSelectors read the position and width of the
// columns. A row's y follows from its index alone (row 3 at height 20 sits at 60), so this must
// run after rows were added, removed or moved.
void MidiAssignmentResultList::UpdateLayout()
{
    ResultList::UpdateLayout();
    const int height = GetRowHeight();
    for (size_t i = 0; i < mRows.size(); ++i)
    {
        MidiAssignmentRow& row = mRows[i];
        const int y = int(i) * height;
        // Editors can be missing: a learn target has no sliders and no channel selector, and an
        // unassigned row may have lost all four.
        if (row.minSlider)
            PlaceSlider(*row.minSlider, 3, y);
        if (row.maxSlider)
            PlaceSlider(*row.maxSlider, 4, y);
        if (row.ccEditor)
            PlaceSelectors(row.channelSelector.get(), *row.ccEditor, y);
    }
    repaint();
}

// Collects the assignments to show by scanning each channel and controller number of the current
// configuration. Controller edit mode leaves out entries that are not editable.
std::vector<MidiAssignmentResultList::RowSource> MidiAssignmentResultList::CurrentRowSources()
{
    const MidiAssignmentConfig& config = mManager.GetCurrentMidiConfig(IsControllerEditMode());
    std::vector<RowSource> sources;
    // By the flat controller index: by channel, then controller number, no sorting needed.
    for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
        {
            const MidiCCAssignment* entry = config.FindCC(cc, channel);
            if (entry == nullptr || (IsControllerEditMode() && !entry->editable))
                continue;
            sources.push_back({channel, cc, *entry});
        }
    return sources;
}

void MidiAssignmentResultList::RebuildRows()
{
    // The configuration is read afresh below. An older snapshot left here would replace the new
    // rows at the next BuildDeferredRows.
    mDeferredRows.reset();
    BuildRowsFrom(CurrentRowSources());
}

// Replaces the whole list. The new rows are built aside first, and rows.size() is then the index
// of the row being built, which gives its y.
void MidiAssignmentResultList::BuildRowsFrom(const std::vector<RowSource>& inSources)
{
    std::vector<MidiAssignmentRow> rows;
    for (const RowSource& source : inSources)
        rows.push_back(BuildRow(MakeController(source.entry.paramId), &source.entry, source.channel, source.cc,
                                GetRowHeight() * int(rows.size())));
    // The pending row and the selection hold indices into the old rows and mean nothing for the
    // new ones.
    mPendingRow.reset();
    mSelectedRows.clear();
    mRows = std::move(rows);
    OnRowsChanged();
    UpdateLayout();
}

// Returns the first row with this controller and channel, or -1. Do not call it with -1 for both:
// that would match the first unassigned row, whichever parameter it belongs to. HandleRowClick
// looks such rows up by parameter instead.
int MidiAssignmentResultList::FindRow(int32_t inCC, int32_t inChannel) const
{
    for (size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i].cc == inCC && mRows[i].channel == inChannel)
            return int(i);
    return -1;
}

// Rebuilds at once when shown, else stores what to build. A further change while hidden overwrites
// the snapshot, so just the last state gets editors. Until BuildDeferredRows runs, mRows still
// holds the old rows, which is why the handlers call it before they use an index.
void MidiAssignmentResultList::RebuildRowsWhenShown()
{
    if (mShown)
    {
        RebuildRows();
        return;
    }
    // Hidden: the rows (each with its editors) are built from the configuration as it is now once
    // the list shows, or first when a notification changes them; what the rebuild drops goes now.
    // A host restoring state after state behind a closed page builds no editors.
    mDeferredRows = CurrentRowSources();
    mPendingRow.reset();
    mSelectedRows.clear();
}

void MidiAssignmentResultList::BuildDeferredRows()
{
    if (!mDeferredRows)
        return;
    // Taken out and cleared before building, so that a nested call made during the build finds
    // nothing to do.
    const std::vector<RowSource> sources = std::move(*mDeferredRows);
    mDeferredRows.reset();
    BuildRowsFrom(sources);
}

void MidiAssignmentResultList::OnMidiConfigChanged()
{
    RebuildRowsWhenShown();
}

void MidiAssignmentResultList::OnFallbackMidiConfigChanged()
{
    // The fallback configuration is on display in controller edit mode only.
    if (IsControllerEditMode())
        RebuildRowsWhenShown();
}

// Moves the list to a new learn target; -1 means none. It drops the old target's placeholder,
// moves the indices along, and then selects the row of the new parameter or appends a placeholder
// for it.
void MidiAssignmentResultList::OnMidiLearnParamChanged(int32_t inParamId, bool inFallback)
{
    if (inFallback != IsControllerEditMode())
        return;
    BuildDeferredRows();
    // Copied before the selection is cleared: the old indices are needed below to restore a
    // multiple selection.
    const std::vector<int> previous = mSelectedRows;
    ClearSelectionAndNotify();
    // The placeholder of the previous learn target goes; the indices of the others follow.
    std::vector<int> remap(mRows.size(), -1);
    std::vector<MidiAssignmentRow> kept;
    for (size_t i = 0; i < mRows.size(); ++i)
        if (!mRows[i].IsPlaceholder())
        {
            // Maps old indices to new ones. With an assigned row, a placeholder and another
            // assigned row, remap becomes {0, -1, 1}.
            remap[i] = int(kept.size());
            kept.push_back(std::move(mRows[i]));
        }
    // A pending rebuild goes when its row was a placeholder, and otherwise follows its row to the
    // new index.
    if (mPendingRow && remap[mPendingRow->index] == -1)
        mPendingRow.reset();
    else if (mPendingRow)
        mPendingRow->index = size_t(remap[mPendingRow->index]);
    mRows = std::move(kept);
    if (inParamId == -1)
    {
        UpdateLayout();
        return;
    }
    // Keeps a selection of two or more rows alive, so a click within it does not reduce it to one.
    // Rows of the new parameter are skipped here, as the target is selected further down. A single
    // selected row is simply replaced by the new target.
    if (previous.size() >= 2)
        for (const int index : previous)
            if (index >= 0 && size_t(index) < remap.size() && remap[size_t(index)] != -1 &&
                mRows[size_t(remap[size_t(index)])].paramId != inParamId)
                AddToSelection(remap[size_t(index)]);
    const auto found = std::find_if(mRows.begin(), mRows.end(),
                                    [&](const MidiAssignmentRow& inRow) { return inRow.paramId == inParamId; });
    if (found == mRows.end())
    {
        MidiAssignmentRow placeholder;
        placeholder.paramController = MakeController(inParamId);
        placeholder.paramId = inParamId;
        // Marks that there is no range yet.
        placeholder.min = placeholder.max = -1.0f;
        // Its controller can be typed instead of moved.
        placeholder.ccEditor = std::make_unique<MidiAssignementCC>("CC_Selector_" + std::to_string(inParamId), &mManager,
                                                                   -1, -1, IsControllerEditMode(), inParamId);
        // Gets no channel selector and no sliders; UpdateLayout skips what is missing. The size
        // before the push is the index of the new row.
        PlaceSelectors(nullptr, *placeholder.ccEditor, GetRowHeight() * int(mRows.size()));
        mRows.push_back(std::move(placeholder));
        AddToSelection(int(mRows.size()) - 1);
    }
    else
    {
        const int index = int(found - mRows.begin());
        AddToSelection(index);
        // A clicked row is already under the pointer, so scrolling would move it away.
        if (!mInRowClick)
            ScrollRowIntoView(index);
    }
    UpdateLayout();
}

// Follows an assignment made or removed in the manager. Parameter -1 means the controller lost its
// assignment: the row stays and shows "-". Otherwise the matching row is rebuilt a little later,
// or a new one is appended. The range arguments are not needed, as BuildRow reads the entry from
// the configuration.
void MidiAssignmentResultList::OnMidiCCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback,
                                                float /*inMin*/, float /*inMax*/)
{
    if (inFallback != IsControllerEditMode())
        return;
    BuildDeferredRows();
    if (inParamId == -1)
    {
        const int index = FindRow(inCC, inChannel);
        if (index < 0)
            return;
        MidiAssignmentRow& row = mRows[size_t(index)];
        if (IsRowSelected(index))
            RemoveFromSelection(index);
        // paramId is left as it was, so a new assignment of the same parameter finds this row
        // again.
        row.channel = -1;
        row.cc = -1;
        row.minSlider.reset();
        row.maxSlider.reset();
        // One of the two editors may be what triggered this call. Destroying it now would delete
        // an object whose method is still running, so both are kept and merely lose their
        // controller number.
        const bool editing = row.channelSelector && row.ccEditor && (row.channelSelector->mEditingAssignment || row.ccEditor->mEditingAssignment);
        if (editing)
            row.channelSelector->mCC = row.ccEditor->mCC = -1;
        else
        {
            row.channelSelector.reset();
            row.ccEditor.reset();
        }
        row.unassigned = true;
        UpdateLayout();
        return;
    }
    // Matches the same parameter or the same controller, so a row is reused both when a parameter
    // gets a new controller and when a controller gets a new parameter.
    const auto found = std::find_if(mRows.begin(), mRows.end(), [&](const MidiAssignmentRow& inRow) {
        return inRow.paramId == inParamId || (inRow.cc == inCC && inRow.channel == inChannel);
    });
    std::unique_ptr<DeclarativeUI::IParameterController> controller = MakeController(inParamId);
    // The new row goes to the end; the order by channel and controller comes back with the next
    // full rebuild.
    if (found == mRows.end())
    {
        const int y = GetRowHeight() * int(mRows.size());
        mRows.push_back(BuildRow(std::move(controller),
                                 mManager.GetCurrentMidiConfig(IsControllerEditMode()).FindCC(inCC, inChannel),
                                 inChannel, inCC, y));
        AddToSelection(int(mRows.size()) - 1);
        ScrollRowIntoView(int(mRows.size()) - 1);
    }
    else
    {
        // Rebuilt on the next turn of the message loop: the row's own editor may be what assigned it.
        mPendingRow = PendingRow{size_t(found - mRows.begin()), std::move(controller), inChannel, inCC};
        // Starting a running timer begins its period again, so the wait counts from the latest
        // assignment.
        startTimer(kPendingRowPeriodMs);
    }
    UpdateLayout();
}

// Replaces the row remembered by OnMidiCCAssigned with a newly built one.
void MidiAssignmentResultList::RefreshPendingRow()
{
    if (!mPendingRow)
        return;
    PendingRow pending = std::move(*mPendingRow);
    // Cleared before the work starts, so a pending row set during the rebuild is kept and not
    // wiped afterwards.
    mPendingRow.reset();
    // Rows may have been removed since the index was stored.
    if (pending.index >= mRows.size())
        return;
    const int y = GetRowHeight() * int(pending.index);
    const MidiCCAssignment* entry =
        mManager.GetCurrentMidiConfig(IsControllerEditMode()).FindCC(pending.cc, pending.channel);
    mRows[pending.index] = BuildRow(std::move(pending.controller), entry, pending.channel, pending.cc, y);
    // Selects the row only when nothing is selected, to leave the user's selection alone.
    if (mSelectedRows.empty())
        AddToSelection(int(pending.index));
    UpdateLayout();
}

void MidiAssignmentResultList::OnCCRangeChanged(int32_t inCC, int32_t inChannel, bool inFallback, float inMin,
                                                float inMax)
{
    if (inFallback != IsControllerEditMode())
        return;
    BuildDeferredRows();
    const int index = FindRow(inCC, inChannel);
    if (index >= 0)
    {
        MidiAssignmentRow& row = mRows[size_t(index)];
        row.min = inMin;
        row.max = inMax;
        // Leaves a slider alone that already shows about this value, such as one being dragged.
        // One step is 1 / 127, about 0.008, and stays below the limit; two steps, about 0.016,
        // pass it.
        if (row.minSlider && std::abs(row.minSlider->GetValue() - inMin) > 0.01f)
            row.minSlider->RefreshFromConfig();
        if (row.maxSlider && std::abs(row.maxSlider->GetValue() - inMax) > 0.01f)
            row.maxSlider->RefreshFromConfig();
    }
    repaint();
}

void MidiAssignmentResultList::mouseUp(const juce::MouseEvent& inEvent)
{
    // A right-click on a selected row acts on the whole selection.
    const int row = RowAt(inEvent.y);
    const bool keep = inEvent.mods.isPopupMenu() && row >= 0 && IsRowSelected(row);
    // The former value is put back afterwards instead of false, so a freeze set further out
    // survives.
    const bool frozen = mSelectionFrozen;
    mSelectionFrozen = frozen || keep;
    ResultList::mouseUp(inEvent);
    mSelectionFrozen = frozen;
}

// Lets the base handle the click and then opens the context menu for a popup click. mInRowClick is
// set meanwhile so that OnMidiLearnParamChanged does not scroll. The row index is checked after
// the base call, since the click can change the rows.
void MidiAssignmentResultList::HandleRowClick(int inClickType, int inRow, int inX, juce::ModifierKeys inModifiers)
{
    BuildDeferredRows();
    const bool wasInRowClick = std::exchange(mInRowClick, true);
    ResultList::HandleRowClick(inClickType, inRow, inX, inModifiers);
    mInRowClick = wasInRowClick;
    if (inClickType != PopupClick || inRow < 0 || size_t(inRow) >= mRows.size())
        return;
    // Rows without an assignment have no slider; their menu opens at the mouse position.
    juce::Component* anchor = mRows[size_t(inRow)].minSlider.get();
    juce::PopupMenu::Options options = juce::PopupMenu::Options().withMinimumWidth(kMenuMinimumWidth);
    if (anchor != nullptr)
        options = options.withTargetComponent(anchor);
    // The row is remembered by controller, channel and parameter and not by index, because the
    // menu answers later, when the index may belong to another row.
    const int32_t cc = mRows[size_t(inRow)].cc, channel = mRows[size_t(inRow)].channel;
    const int32_t paramId = mRows[size_t(inRow)].paramId;
    BuildContextMenu(inRow).showMenuAsync(
        options, [this, alive = std::weak_ptr<bool>(mAlive), cc, channel, paramId](int inChoice) {
            // The menu can outlive the list, so mAlive is tested before a member is touched.
            // Choice 0 means the menu was dismissed.
            if (alive.expired() || inChoice == 0)
                return;
            BuildDeferredRows();
            // The rows may have changed while the menu was open.
            int row = cc != -1 ? FindRow(cc, channel) : -1;
            for (size_t i = 0; row < 0 && i < mRows.size(); ++i)
                if (mRows[i].paramId == paramId)
                    row = int(i);
            if (row >= 0)
                RunContextChoice(inChoice, row);
        });
}

// The tick shows the state of the clicked row, even when the choice will act on several selected
// rows. A row without a controller counts as absolute.
juce::PopupMenu MidiAssignmentResultList::BuildContextMenu(int inRow) const
{
    const MidiAssignmentRow& row = mRows[size_t(inRow)];
    bool relative = false;
    if (row.cc != -1)
    {
        const MidiCCAssignment* entry =
            const_cast<IMidiAssignmentManager&>(mManager).GetCurrentMidiConfig(IsControllerEditMode()).FindCC(row.cc, row.channel);
        relative = entry != nullptr && entry->isRelative == 1;
    }
    juce::PopupMenu menu;
    menu.addItem(1, "Absolute", true, !relative);
    menu.addItem(2, "Relative", true, relative);
    menu.addItem(3, "Delete", !IsControllerEditMode(), false);
    // Changing the parameter works on one row with a real assignment, so it is offered for a
    // single selection only.
    if (mSelectedRows.size() == 1 && row.cc != -1 && row.channel != -1)
        menu.addItem(4, "Change Parameter", true, false);
    return menu;
}

// Carries out a menu choice: absolute, relative and delete act on the whole selection, whereas
// changing the parameter acts on inRow.
void MidiAssignmentResultList::RunContextChoice(int inChoice, int inRow)
{
    BuildDeferredRows();
    const bool fallback = IsControllerEditMode();
    if (inChoice == 1 || inChoice == 2)
    {
        CLOG("gui", 1, "Right-Click - Set Absolute/Relative");
        // Loops over a copy, because the manager's notifications can change the selection during
        // the loop.
        for (const int selected : std::vector<int>(mSelectedRows))
            if (selected >= 0 && size_t(selected) < mRows.size())
                mManager.SetCCRelative(inChoice == 2, mRows[size_t(selected)].cc, mRows[size_t(selected)].channel,
                                       fallback);
    }
    else if (inChoice == 3)
    {
        DeleteSelectedRows();
        UpdateLayout();
    }
    else if (inChoice == 4)
    {
        // A second menu follows, so the row is again remembered by its controller and looked up
        // once the parameter is chosen.
        ChooseParameterFromMenu([this, alive = std::weak_ptr<bool>(mAlive), cc = mRows[size_t(inRow)].cc,
                                 channel = mRows[size_t(inRow)].channel](int32_t inParam) {
            if (alive.expired())
                return;
            BuildDeferredRows();
            if (const int row = FindRow(cc, channel); row >= 0)
                ChangeParameter(row, inParam);
        });
    }
}

// Hands the row's controller over to another parameter. If that parameter has a row already, its
// assignment is released and the row removed first. Controller -1 releases a parameter from its
// controllers, including ones shown in other rows.
void MidiAssignmentResultList::ChangeParameter(int inRow, int32_t inNewParam)
{
    const bool fallback = IsControllerEditMode();
    const int32_t oldParam = mRows[size_t(inRow)].paramId;
    // Read before the manager is called: the release notification sets the row's cc and channel to
    // -1, and the erase below can shift inRow.
    const int32_t cc = mRows[size_t(inRow)].cc, channel = mRows[size_t(inRow)].channel;
    const auto holder = std::find_if(mRows.begin(), mRows.end(),
                                     [&](const MidiAssignmentRow& inRow) { return inRow.paramId == inNewParam; });
    if (holder != mRows.end())
    {
        mManager.SetMIDICCAssigned(inNewParam, -1, channel, fallback);
        const int removed = int(holder - mRows.begin());
        mSelectedRows.erase(std::remove(mSelectedRows.begin(), mSelectedRows.end(), removed), mSelectedRows.end());
        // Indices behind the removed row move up by one: with row 2 removed, a selection of 1 and
        // 4 becomes 1 and 3.
        for (int& selected : mSelectedRows)
            selected -= selected > removed ? 1 : 0;
        mPendingRow.reset();
        mRows.erase(mRows.begin() + removed);
    }
    else
        mRows[size_t(inRow)].paramId = inNewParam;
    // The old parameter lets go before the new one takes over. A row that already carries the new
    // id is found by it in OnMidiCCAssigned, although the release has set its cc to -1.
    mManager.SetMIDICCAssigned(oldParam, -1, channel, fallback);
    mManager.SetMIDICCAssigned(inNewParam, cc, channel, fallback);
    UpdateLayout();
}

// Lists the names and ids of the parameters that accept a MIDI controller. Each parameter gets a
// short-lived controller object just to be asked; without a preset manager or generator the list
// is empty.
std::vector<std::pair<std::string, int32_t>> MidiAssignmentResultList::AssignableParameters() const
{
    std::vector<std::pair<std::string, int32_t>> parameters;
    if (mPresetManager == nullptr || mGenerator == nullptr)
        return parameters;
    for (const uint32_t id : mPresetManager->GetParamIds(0))
    {
        const std::unique_ptr<DeclarativeUI::IParameterController> controller =
            mGenerator->CreateParameterController(id, nullptr, nullptr);
        if (controller == nullptr || !controller->IsMidiAssignable())
            continue;
        std::string name = controller->GetDisplayName();
        parameters.emplace_back(name.empty() ? controller->GetName() : name, int32_t(id));
    }
    return parameters;
}

// Shows the parameters in a menu and passes the chosen id on. It returns before the choice is
// made, so inChosen must check itself that what it captured still exists.
void MidiAssignmentResultList::ChooseParameterFromMenu(std::function<void(int32_t)> inChosen)
{
    auto parameters = std::make_shared<std::vector<std::pair<std::string, int32_t>>>(AssignableParameters());
    juce::PopupMenu menu;
    // Item ids start at 1 because 0 reports a dismissed menu: item 3 is the parameter at index 2.
    // The shared pointer keeps the list alive until the answer comes.
    for (size_t i = 0; i < parameters->size(); ++i)
        menu.addItem(int(i) + 1, (*parameters)[i].first);
    menu.showMenuAsync(juce::PopupMenu::Options(), [parameters, chosen = std::move(inChosen)](int inItem) {
        if (inItem > 0 && size_t(inItem) <= parameters->size())
            chosen((*parameters)[size_t(inItem) - 1].second);
    });
}

void MidiAssignmentResultList::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                       const juce::MouseEvent& /*inEvent*/)
{
    // Tests for null first, since a null component would otherwise equal a mAssignButton that is
    // already gone.
    if (inComponent == nullptr || inComponent != mAssignButton)
        return;
    ChooseParameterFromMenu([this, alive = std::weak_ptr<bool>(mAlive)](int32_t inParam) {
        if (!alive.expired())
            mManager.SetMidiLearnParam(inParam, IsControllerEditMode());
    });
    // The button drops its hover look while the menu covers it.
    mAssignButton->mouseExit(SyntheticMouseEvent());
}

void MidiAssignmentResultList::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent)
{
    // Keeps the destructor from calling RemoveListener on a button that no longer exists.
    if (inComponent == mAssignButton)
        mAssignButton = nullptr;
}

// Releases the parameters of the selected rows and removes those rows. Controller edit mode does
// not allow it.
void MidiAssignmentResultList::DeleteSelectedRows()
{
    if (IsControllerEditMode())
        return;
    BuildDeferredRows();
    // Copied after the deferred rows are built and before the manager is called, as its
    // notifications take rows out of mSelectedRows.
    std::vector<int> selected = mSelectedRows;
    // From the last row to the first, so that an erase does not shift the indices still to come:
    // 1, 4, 4 becomes 4, 1. The sorting is also what lets std::unique find the duplicates.
    std::sort(selected.rbegin(), selected.rend());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    mPendingRow.reset();
    for (const int index : selected)
    {
        if (index < 0 || size_t(index) >= mRows.size())
            continue;
        const MidiAssignmentRow& row = mRows[size_t(index)];
        // Unassigns every controller of that parameter.
        if (row.paramId != -1)
            mManager.SetMIDICCAssigned(row.paramId, -1, row.channel, false);
        // Checked again, because the notifications of the call above may have changed the rows.
        if (size_t(index) < mRows.size())
            mRows.erase(mRows.begin() + index);
    }
    ClearSelectionAndNotify();
    UpdateLayout();
}

// Handles Escape, select all (Ctrl or Cmd with A) and the delete keys, and leaves the rest to the
// base.
bool MidiAssignmentResultList::keyPressed(const juce::KeyPress& inKey)
{
    BuildDeferredRows();
    const int code = inKey.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
    {
        ClearSelectionAndNotify();
        // Escape also goes on to the base after the selection is cleared.
        return ResultList::keyPressed(inKey);
    }
    if ((code == 'A' || code == 'a') && inKey.getModifiers().isCommandDown())
    {
        // With the whole list selected, the same shortcut clears the selection.
        if (mSelectedRows.size() == mRows.size())
            ClearSelectionAndNotify();
        else
        {
            std::vector<int> all(mRows.size());
            for (size_t i = 0; i < all.size(); ++i)
                all[i] = int(i);
            SetSelection(all, false);
        }
        return true;
    }
    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
    {
        // The key is consumed without effect in controller edit mode. With an empty list it is
        // reported as unused, so that another component can have it.
        if (IsControllerEditMode())
            return true;
        if (mRows.empty())
            return false;
        DeleteSelectedRows();
        return true;
    }
    return ResultList::keyPressed(inKey);
}

// Ends MIDI learning when the list disappears and removes the rows without a controller, both
// learn targets and unassigned ones. Controller edit mode leaves everything as it is.
void MidiAssignmentResultList::OnHidden()
{
    if (IsControllerEditMode())
        return;
    // Each reaches every widget of the view: only what is set is cleared (the list goes hidden
    // again and again while the view is built).
    if (mManager.IsMidiLearnActive())
        mManager.SetMidiLearnActive(false);
    if (mManager.GetMidiLearnParam() != -1)
        mManager.SetMidiLearnParam(-1, false);
    // The selection and the pending row go before the rows are removed, since their indices would
    // no longer fit.
    ClearSelectionAndNotify();
    mPendingRow.reset();
    mRows.erase(std::remove_if(mRows.begin(), mRows.end(), [](const MidiAssignmentRow& inRow) { return inRow.cc == -1; }),
                mRows.end());
    UpdateLayout();
}

} // namespace Corvane::JuceCorvaneLib
