/*
 * Sets up the header from its XML element, keeps its buttons lined up with the first column, and
 * passes button clicks on to the listeners. Create reads the attributes, then
 * UpdateAfterChildrenLoading must find the buttons before a click or a stored toggle state can
 * reach them; until then the button pointers are null and the placing code returns early. Clicks
 * and stored states end in the same two notify methods, told apart by a flag that says whether the
 * user acted. Columns and listeners live in mColumns and mListeners, which the base class also
 * uses.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultListHeader.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetColumns.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

// Returns a raw pointer that the caller takes over. Attributes are looked up on the element
// together with its predefined style node.
PresetsResultListHeader* PresetsResultListHeader::Create(const rapidxml::xml_node<char>* inNode,
                                                         const std::string& inName, SShared& ioShared)
{
    // Held by a unique_ptr until the end, so an exception while the attributes are read does not
    // leak the header.
    auto header = std::make_unique<PresetsResultListHeader>(inName, ReadListStyle(inNode, inName, ioShared));
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    header->SetDisplayTwoColumns(
        XMLUtils::GetBoolAttribute("display-only-two-columns", inNode, style, false, ioShared.mDoubleConstants));
    header->mFeaturedIconOffset = XMLUtils::GetBoundedAttribute<int>(
        "featured-icon-middle-offset-x", inNode, style, 40, ioShared.mDoubleConstants, std::numeric_limits<int>::max());
    return header.release();
}

// The signals are registered by address, so they have to stay members of this object. The
// three-column layout is set here so that mColumns is filled even when the header is constructed
// without Create.
PresetsResultListHeader::PresetsResultListHeader(const std::string& inName, const SResultListInfos& inStyle)
    : ResultListHeader(inName, inStyle)
{
    RegisterSignal("NumSelectedText", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, &mCountSignal);
    RegisterSignal("NumSelectedShowResultsText", DeclarativeUI::SignatureIndexOf<void(const std::string&)>,
                   &mShowResultsSignal);
    SetDisplayTwoColumns(false);
}

// Replaces mColumns as a whole: option indexes, texts and button pointers set on the old columns
// do not carry over, so choose the layout before filling them.
void PresetsResultListHeader::SetDisplayTwoColumns(bool inTwoColumns)
{
    mTwoColumns = inTwoColumns;
    mColumns = MakePresetColumns(inTwoColumns ? kPresetTwoColumns : kPresetThreeColumns, true);
}

// The base class goes first, then the buttons are looked up by the header's title plus a fixed
// suffix. A missing Favorites or Featured button throws, so later code may count on both once this
// has returned.
void PresetsResultListHeader::UpdateAfterChildrenLoading()
{
    ResultListHeader::UpdateAfterChildrenLoading();
    const std::string name = GetTitle();
    mFavoritesButton = dynamic_cast<Button*>(FindChild(name + " Favorites Button", true));
    if (mFavoritesButton == nullptr)
        throw CException("PRL component is missing : PRL Header Favorites Button", "UpdateAfterChildrenLoading", __LINE__);
    mFavoritesButton->AddListener(this);
    mFeaturedButton = dynamic_cast<Button*>(FindChild(name + " Featured Button", true));
    if (mFeaturedButton == nullptr)
        throw CException("PRL component is missing : PRL Header Featured Button", "UpdateAfterChildrenLoading", __LINE__);
    mFeaturedButton->AddListener(this);
    // Not checked: the random button may be absent, and mRandomButton is then null.
    mRandomButton = dynamic_cast<Button*>(FindChild(name + " Random", true));
    PlaceHeaderButtons();
}

void PresetsResultListHeader::UpdateLayout()
{
    ResultListHeader::UpdateLayout();
    PlaceHeaderButtons();
}

// Moves both buttons sideways only; their y stays as the layout set it. It runs again after every
// layout, since the margin depends on the current width.
void PresetsResultListHeader::PlaceHeaderButtons()
{
    if (mColumns.empty() || mFavoritesButton == nullptr || mFeaturedButton == nullptr)
        return;
    const int margin = int(float(getWidth()) * mSideMargin);
    const ResultListColumn& first = mColumns.front();
    // Centres the button on the first column's right edge, then shifts it left by the scaled
    // offset. With margin 20, column width 300, button width 20, scale 1 and offset 40, x is 20 +
    // 300 - 10 - 40 = 270.
    mFeaturedButton->setTopLeftPosition(margin + first.mWidth - mFeaturedButton->getWidth() / 2 -
                                            int(GetScale() * float(mFeaturedIconOffset)),
                                        mFeaturedButton->getY());
    // Centres the button in the space between the column's left edge and its text. With mX 0,
    // mTextX 40 and a button 16 wide, x is margin + 20 - 8.
    mFavoritesButton->setTopLeftPosition(margin + (first.mTextX - first.mX) / 2 - mFavoritesButton->getWidth() / 2,
                                         mFavoritesButton->getY());
}

// Twelve results with three selected give "12 presets ( 3 selected )" and "Show results (12)".
// Zero and one result both take the singular "preset", and a selection of one is not mentioned.
void PresetsResultListHeader::SetPresetCount(int inSelected, int inResults)
{
    mCountText = std::to_string(inResults) + " preset" + (inResults >= 2 ? "s" : "");
    if (inSelected >= 2)
        mCountText += " ( " + std::to_string(inSelected) + " selected )";
    mSubtitle = mCountText;
    mCountSignal(mCountText);
    mShowResultsSignal("Show results (" + std::to_string(inResults) + ")");
    repaint();
}

// Works on the option lists already in mColumns: there must be at least two columns, and each
// column reset here needs a non-empty option list, because front() is read without a check.
void PresetsResultListHeader::ResetColumns(int inThird)
{
    for (size_t index = 0; index < 2; ++index)
    {
        ResultListColumn& column = mColumns.at(index);
        column.mOptionIndex = 0;
        column.mOptionText = column.mOptions.front();
        if (column.mOptionButton != nullptr)
            column.mOptionButton->SetToggleState(false);
    }
    // With -1 the third column keeps its title and no listener is called; its option button is
    // still switched off further down.
    if (inThird != -1)
    {
        // at(2) throws when there is no third column, so it is read only in the three-column
        // layout. The listeners below are told the choice for column 2 in either layout.
        if (!mTwoColumns)
        {
            ResultListColumn& third = mColumns.at(2);
            third.mOptionIndex = 0;
            third.mOptionText = third.mOptions.front();
            if (inThird >= 0 && size_t(inThird) < third.mOptions.size())
            {
                third.mOptionIndex = uint32_t(inThird);
                third.mOptionText = third.mOptions[size_t(inThird)];
            }
        }
        // Loops over a copy of the set, so a listener that adds or removes listeners during the
        // call does not invalidate the iteration.
        for (ResultListHeader::IListener* listener : std::set<ResultListHeader::IListener*>(mListeners))
            listener->OnColumnOptionSelected(2, uint32_t(inThird), false);
    }
    if (!mTwoColumns && mColumns.at(2).mOptionButton != nullptr)
        mColumns[2].mOptionButton->SetToggleState(false);
    SetActiveColumn(0);
    repaint();
}

// The set holds base-class listeners; the cast picks out those that also know the preset toggles
// and passes over the others.
void PresetsResultListHeader::NotifyFeatured(bool inOn, bool inFromUser)
{
    for (ResultListHeader::IListener* listener : std::set<ResultListHeader::IListener*>(mListeners))
        if (auto* presetListener = dynamic_cast<IListener*>(listener))
            presetListener->OnFeaturedToggled(inOn, inFromUser);
}

void PresetsResultListHeader::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                      const juce::MouseEvent& inEvent)
{
    // The null test matters because a button pointer may itself be null: without it a null
    // component would match a missing button, which would then be dereferenced.
    if (inComponent != nullptr && inComponent == mFavoritesButton)
        NotifyFavorites(mFavoritesButton->GetToggleState(), true);
    else if (inComponent != nullptr && inComponent == mFeaturedButton)
        NotifyFeatured(mFeaturedButton->GetToggleState(), true);
    else
        ResultListHeader::onSmartComponentClicked(inComponent, inEvent);
}

// A negative or too large column gives an empty list instead of an exception.
std::vector<std::string> PresetsResultListHeader::GetColumnChoices(int32_t inColumn) const
{
    return inColumn >= 0 && size_t(inColumn) < mColumns.size() ? mColumns[size_t(inColumn)].mOptions
                                                                : std::vector<std::string>();
}

// Stores the index only: no listener is told, the shown text stays and nothing is repainted.
// SetColumnText sets the text and repaints.
void PresetsResultListHeader::SetColumnSelectedIndex(int32_t inColumn, int32_t inIndex)
{
    if (inColumn >= 0 && size_t(inColumn) < mColumns.size() && inIndex >= 0)
        mColumns[size_t(inColumn)].mOptionIndex = uint32_t(inIndex);
}

void PresetsResultListHeader::SetColumnText(int32_t inColumn, const std::string& inText)
{
    if (inColumn >= 0 && size_t(inColumn) < mColumns.size())
        mColumns[size_t(inColumn)].mOptionText = inText;
    repaint();
}

// Every value other than Favorites means the featured button. The result is null until the
// children have been loaded.
Button* PresetsResultListHeader::ToggleButton(Toggle inToggle) const
{
    return inToggle == Toggle::Favorites ? mFavoritesButton : mFeaturedButton;
}

bool PresetsResultListHeader::HasToggle(Toggle inToggle) const
{
    return ToggleButton(inToggle) != nullptr;
}

// Does nothing when the button has not been found. It calls no listener itself;
// NotifyToggleListeners is the separate step for that.
void PresetsResultListHeader::SetToggleState(Toggle inToggle, bool inOn)
{
    if (Button* button = ToggleButton(inToggle))
        button->SetToggleState(inOn);
}

void PresetsResultListHeader::NotifyFavorites(bool inOn, bool inFromUser)
{
    for (ResultListHeader::IListener* listener : std::set<ResultListHeader::IListener*>(mListeners))
        if (auto* presetListener = dynamic_cast<IListener*>(listener))
            presetListener->OnFavoritesToggled(inOn, inFromUser);
}

void PresetsResultListHeader::NotifyToggleListeners(Toggle inToggle, bool inOn)
{
    // The stored preferences, not the user: the listeners only rebuild the rows.
    if (inToggle == Toggle::Featured)
        NotifyFeatured(inOn, false);
    else
        NotifyFavorites(inOn, false);
}

} // namespace Corvane::JuceCorvaneLib
