/*
 * Shows the preset tags as rows with a coloured dot, a name and, in edit mode, a switch.
 * RebuildTagItems copies the tag controller's list into rows, UpdateLayout pushes geometry,
 * colours and the current tag into them, and PaintContent draws from those copies. A click sets
 * the browser's filter and the current tag, a drop adds presets to the row under the mouse, and
 * renames and switch flips are saved through TagFile. The liked button belongs to the browser but
 * is listened to here and counts as index -1. Menu and popup answers arrive later, so they keep
 * names and a weak pointer, not rows.
 */
#include "jucecorvanelib/src/UserPresets/ui/TagsListComponent.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetDragSource.h"
#include "jucecorvanelib/src/UserPresets/TagFile.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kRenameIcon = "\xEE\xA7\xBE";   // U+E9FE of the icon font
// Must not be 0, which the popup menu reports when it is dismissed without a choice.
constexpr int kRenameTagItem = 1;
} // namespace

// ---- one tag ----

void TagDetailComponent::PaintContent(juce::Graphics& g)
{
    // The base button paints first, so the dot, name and switch end up on top of whatever it
    // draws.
    Button::PaintContent(g);
    const int w = getWidth();
    const int h = getHeight();
    const int third = h / 3;
    // Alpha is forced to 1, so an eight-digit colour still gives an opaque dot. With an empty or
    // unreadable colour the dot takes whatever colour the graphics context already holds.
    if (!mColour.empty())
        if (const auto colour = AColour::ParseHexColour(mColour))
            g.setColour(colour->withAlpha(1.0f));
    const juce::Rectangle<float> dot{float(mDotX), float(third), float(third), float(third)};
    // A filled dot marks the current tag, a one-pixel ring the others.
    if (mCurrent)
        g.fillEllipse(dot);
    else
        g.drawEllipse(dot, 1.0f);
    // The name after the dot, in the item's text colour of the moment.
    const auto either = [](juce::Colour inColour, juce::Colour inFallback) { return inColour.isTransparent() ? inFallback : inColour; };
    // The toggled state wins over hovering, and a transparent active or hover colour counts as not
    // set and falls back to the plain text colour.
    g.setColour(GetToggleState() ? either(mActiveTextColour, mTextColour)
                : IsHovered()    ? either(mHoverTextColour, mTextColour)
                                 : mTextColour);
    g.setFont(mFont);
    // The text starts one dot width after the dot: with a height of 40 and mDotX 10, a third is
    // 13, the dot spans 10 to 23 and the name begins at 36.
    const int textX = mDotX + third + third;
    // In edit mode the name stops 4 pixels before the switch, at 156 in a row 200 wide instead of
    // 196. The clamp to 0 below keeps a very narrow row from asking for a negative width.
    const int textRight = mEditMode ? int(0.8f * float(w)) - 4 : w - 4;
    g.drawText(mDisplayName, textX, 0, std::max(0, textRight - textX), h, juce::Justification::centredLeft, true);
    if (!mEditMode)
        return;
    // The switch is placed in fractions of the row: a row of 200 x 40 gives a track at x 160, y
    // 12, 24 wide and 18.8 high.
    const juce::Rectangle<float> track(0.8f * float(w), 0.3f * float(h), 0.12f * float(w), 0.47f * float(h));
    g.setColour(mShownInMenu ? mSwitchColour : juce::Colour(0xFFC4C4C4u));
    g.fillRoundedRectangle(track, 0.25f * float(h));
    const float r = mKnobInset;
    const float d = 0.47f * float(h) - 2.0f * r;
    // The knob keeps the same inset at either end. With that track and an inset of 5 its diameter
    // is 8.8, so it sits at x 170.2 when the tag is shown in the menu and at 165 when it is not.
    const float x = mShownInMenu ? track.getRight() - r - d : track.getX() + r;
    g.setColour(juce::Colours::white);
    g.fillEllipse(x, 0.3f * float(h) + r, d, d);
}

// ---- the list ----

TagsListComponent* TagsListComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared, PresetBrowserController* inController)
{
    // The list keeps a reference to the controller, so it cannot be built without one.
    if (inController == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto list = std::make_unique<TagsListComponent>(inName, *inController);
    list->ReadViewAttributes(inNode, ioShared);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    list->mTagIconX = XMLUtils::GetBoundedAttribute<int>("tag-icon-x", inNode, style, 0, ioShared.mDoubleConstants,
                                                         std::numeric_limits<int>::max());
    if (auto colour = AColour::GetOptionalColourAttribute("switch-color", inNode, style, ioShared))
        list->mSwitchColour = *colour;
    // The caller takes ownership. Until here the unique_ptr frees the list if reading an attribute
    // throws.
    return list.release();
}

// Registers itself as the tag controller's view and loads the tags, but makes no rows yet: that
// waits for InitAfterAllGUILoaded, when the browser's liked button can be looked up as well.
TagsListComponent::TagsListComponent(const std::string& inName, PresetBrowserController& ioController)
    : UserPresetsViewBase(inName), mController(ioController), mTags(ioController.GetTagsController())
{
    mSeparator = false;
    setWantsKeyboardFocus(true);
    mTags.SetView(this);
    mTags.LoadTagsFromDatabase();
    using namespace DeclarativeUI;
    RegisterSignal("SelectTag", SignatureIndexOf<void(const std::string&)>, &mSelectTag);
    RegisterSignal("OpenTagsView", SignatureIndexOf<void()>, &mOpenTagsView);
    RegisterSignal("HideEditButton", SignatureIndexOf<void()>, &mHideEditButton);
    RegisterSignal("SetEditButtonText", SignatureIndexOf<void(const std::string&)>, &mSetEditButtonText);
    RegisterSignal("OpenAllSoundsView", SignatureIndexOf<void()>, &mOpenAllSoundsView);
    RegisterSignal("OpenFavoritesView", SignatureIndexOf<void()>, &mOpenFavoritesView);
    // Leaving the tags clears the current tag without touching a filter that has nothing to do
    // with tags: only Tag and Liked are turned back into All.
    RegisterSlot<void()>("ExitTagsMode", e_void_void, [this] {
        mTags.SetCurrentTag("", false);
        // The browser shows every preset again.
        const LibraryFilter shown = mController.GetLibraryFilter();
        if (shown == Library::Tag || shown == Library::Liked)
            mController.SetLibraryFilter(Library::All, false);
    });
    RegisterSlot<void()>("ToggleEditMode", e_void_void, [this] {
        mTags.SetEditMode(!mTags.IsEditMode());
        // The text names what the next click does, so it is read after the flip: entering edit
        // mode shows "Done", leaving it shows "Edit".
        mSetEditButtonText(mTags.IsEditMode() ? "Done" : "Edit");
        mTags.Reload();
    });
    // The button stays while editing, since it is also the way out of edit mode.
    RegisterSlot<void()>("ShouldHideEditButton", e_void_void, [this] {
        if (!mTags.IsEditMode())
            mHideEditButton();
    });
}

TagsListComponent::~TagsListComponent()
{
    // Another list may have registered itself in the meantime, and its registration must survive
    // this destructor.
    if (mTags.GetView() == this)
        mTags.SetView(nullptr);
    // The button is not owned here, so it must not be left with a pointer to a destroyed listener.
    if (mLikedButton != nullptr)
        mLikedButton->RemoveListener(this);
}

void TagsListComponent::InitAfterAllGUILoaded(SShared& ioShared)
{
    UserPresetsViewBase::InitAfterAllGUILoaded(ioShared);
    // Unhooking the previous button first keeps a repeated call from leaving this list registered
    // on a button it no longer tracks.
    if (mLikedButton != nullptr)
        mLikedButton->RemoveListener(this);
    mLikedButton = nullptr;
    if (auto* browser = dynamic_cast<PresetBrowser*>(mController.GetBrowserView()))
        mLikedButton = browser->GetLikedButton();
    if (mLikedButton != nullptr)
    {
        mLikedButton->AddListener(this);
        mLikedButton->setWantsKeyboardFocus(true);
    }
    RebuildTagItems(true);
}

// Makes the rows anew on request, then brings the views in line with the controller's current tag.
// Without inRecreate the existing rows stay and only the current tag and the layout are refreshed.
void TagsListComponent::RebuildTagItems(bool inRecreate)
{
    if (inRecreate)
    {
        ClearItems();
        for (const TagInfo& tag : mTags.GetTags())
        {
            // The number is the count of rows so far, so the names end in _Item_0, _Item_1 and so
            // on.
            auto item = std::make_unique<TagDetailComponent>(getName().toStdString() + "_Item_" + std::to_string(mItems.size()));
            item->mTagName = tag.name;
            item->mDisplayName = tag.display_name;
            item->mColour = tag.color;
            item->mShownInMenu = tag.show_in_menu;
            // PaintContent draws the name itself, shifted past the dot; the drawable's own text
            // would appear a second time.
            item->GetDrawable().SetTextDisplay(false);
            item->SetAccessibilityTexts(tag.display_name, "Opens the " + tag.display_name + " preset tag", {}, false);
            AddItem(std::move(item));
        }
    }
    // An empty display name while a current tag is still set means the tag can no longer be
    // resolved, for instance after it vanished from the list. The selection is then dropped and
    // all sounds are shown. With no current tag either, no view is opened.
    const std::string shown = mTags.GetCurrentTagDisplayName();
    if (!shown.empty())
    {
        if (shown == TagsController::kLikedTag)
            mOpenFavoritesView();
        else
            mOpenTagsView();
        mSelectTag(shown);
    }
    else if (!mTags.GetCurrentTag().empty())
    {
        mTags.SetCurrentTag("", false);
        mOpenAllSoundsView();
    }
    UpdateLayout();
}

// Stacks the visible rows from the top and refreshes every field PaintContent reads, so a change
// of scale, edit mode or current tag shows only after this has run.
void TagsListComponent::UpdateLayout()
{
    UserPresetsViewBase::UpdateLayout();
    const float scale = GetScale();
    const int h = int(scale * float(mItemHeight));
    int y = 0;
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        auto* item = dynamic_cast<TagDetailComponent*>(mItems[i].get());
        if (item == nullptr || !item->isVisible())
            continue;
        item->setBounds(0, y, getWidth(), h);
        item->mCurrent = item->mTagName == mTags.GetCurrentTag();
        item->mDotX = int(scale * float(mTagIconX));
        item->mSwitchColour = mSwitchColour;
        item->mKnobInset = scale * 5.0f;
        const TextDrawable& text = GetDrawable().GetTextDrawable();
        item->mFont = text.GetFont();
        item->mTextColour = text.GetColour().isTransparent() ? juce::Colour(0xFFC3C9D4u) : text.GetColour();
        item->mActiveTextColour = mTextActiveColour;
        item->mHoverTextColour = mTextHoverColour;
        item->mEditMode = mTags.IsEditMode();
        item->repaint();
        // Spacing is left out after the last item. Three visible rows of 30 with a scaled spacing
        // of 4 give 30 + 4 + 30 + 4 + 30 = 98.
        y += h;
        if (i + 1 < mItems.size())
            y += int(scale * mItemSpacing);
    }
    // An empty list keeps a height of 1 rather than 0. When there are rows but none is visible, y
    // stays 0 and the old height is kept.
    if (mItems.empty())
        setSize(getWidth(), 1);
    else if (y > 0 && y != getHeight())
        setSize(getWidth(), y);
    UpdateItemsSelection();
    repaint();
}

// The current tag is always lit. Beyond it one more row may be: the one under a drag or, only when
// no drag hovers, the one the controller highlighted.
bool TagsListComponent::IsItemSelected(int inIndex) const
{
    if (inIndex >= 0 && size_t(inIndex) < mItems.size())
        if (auto* item = dynamic_cast<TagDetailComponent*>(mItems[size_t(inIndex)].get()))
            if (item->mTagName == mTags.GetCurrentTag())
                return true;
    if (mDragHover)
        return *mDragHover == inIndex;
    if (mControllerHighlight)
        return *mControllerHighlight == inIndex;
    return false;
}

void TagsListComponent::UpdateItemsSelection()
{
    UserPresetsViewBase::UpdateItemsSelection();
    // The liked button is not one of the rows, so its toggle state is set separately from the
    // current tag.
    if (auto* liked = dynamic_cast<Button*>(mLikedButton))
        liked->SetToggleState(mTags.GetCurrentTag() == TagsController::kLikedTag);
}

// At most one index is held: a new highlight replaces the old one, and switching off clears it
// whatever index is passed.
void TagsListComponent::SetHighlight(int32_t inIndex, bool inHighlighted)
{
    if (inHighlighted)
        mControllerHighlight = inIndex;
    else
        mControllerHighlight.reset();
}

void TagsListComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* button = dynamic_cast<Button*>(inComponent);
    if (button == nullptr)
        return;
    const int index = IndexOf(button);
    // The liked button has no context menu, so a right click on it acts like a left one. Releasing
    // the mouse after a drag is not a click and must not change the tag.
    if (inEvent.mods.isPopupMenu() && inComponent != mLikedButton)
        OnItemRightClicked(button);
    else if (!inEvent.mouseWasDraggedSinceMouseDown())
        OnItemClicked(index);
    // A click overrides any highlight set by the controller.
    mControllerHighlight.reset();
    UpdateItemsSelection();
}

void TagsListComponent::OnItemClicked(int inIndex)
{
    // Index -1 is the liked button, 0 and up are rows; anything else is ignored.
    if (inIndex < -1 || inIndex >= int(mItems.size()))
        return;
    if (inIndex == -1)
    {
        if (mLikedButton == nullptr)
            return;
        mController.SetLibraryFilter(Library::Liked, false);
        mTags.SetCurrentTag(TagsController::kLikedTag, true);
        mKeyboardIndex = -1;
        return;
    }
    auto* item = dynamic_cast<TagDetailComponent*>(mItems[size_t(inIndex)].get());
    if (item == nullptr)
        return;
    // While editing, a click only flips the switch; the filter and the current tag stay as they
    // are.
    if (mTags.IsEditMode())
    {
        ToggleShownInMenu(*item);
        return;
    }
    // The tag mode: the browser lists the presets that carry the tag.
    mController.SetCurrentTagName(item->mTagName);
    // Going from one tag to another leaves the filter at Tag, so the list is filtered again
    // explicitly for the new name.
    if (mController.GetLibraryFilter() == Library::Tag)
        mController.filterPresetList(true, true);
    else
        mController.SetLibraryFilter(Library::Tag, false);
    item->grabKeyboardFocus();
    mKeyboardIndex = inIndex;
    mTags.SetCurrentTag(item->mTagName, true);
}

// Reads the tag's file afresh, flips the stored flag and saves it, so the new value derives from
// the file and not from the row. A CException is only logged and leaves the row unchanged.
void TagsListComponent::ToggleShownInMenu(TagDetailComponent& ioItem)
{
    try
    {
        TagFile file(ioItem.mTagName, mController);
        const bool shown = !file.GetData().show_in_menu;
        file.GetData().show_in_menu = shown;
        // The row follows the file: a switch that could not be saved stays as it was.
        if (!file.Save(false))
        {
            OpenMessagePopup("Error", DescribeTagWriteFailure(file), false);
            return;
        }
        ioItem.mShownInMenu = shown;
        ioItem.repaint();
    }
    catch (const CException& error)
    {
        CLOG_ERROR("GUI", "[TagsListComponent::ToggleShownInMenu] ", error.what());
    }
}

void TagsListComponent::OnItemRightClicked(const Button* inItem)
{
    if (mTags.IsEditMode())
        return;
    juce::PopupMenu menu;
    menu.addItem(kRenameTagItem, "Rename");
    // The menu answers later (no modal loop in a plug-in); the item may be gone by then.
    const auto* tag = dynamic_cast<const TagDetailComponent*>(inItem);
    // The name is copied because the row may be rebuilt while the menu is open; the answer looks
    // the row up again by that name and does nothing to it if the tag is gone.
    const std::string tagName = tag != nullptr ? tag->mTagName : std::string();
    juce::Component::SafePointer<TagsListComponent> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(const_cast<Button*>(inItem)), [self, tagName](int inResult) {
        if (self == nullptr)
            return;
        if (inResult == kRenameTagItem)
            for (const auto& item : self->mItems)
                if (auto* found = dynamic_cast<TagDetailComponent*>(item.get()); found != nullptr && found->mTagName == tagName)
                {
                    self->OpenPopupRenameTag(*found);
                    return;
                }
        // Reached when the menu was dismissed or the tag is no longer listed.
        self->UpdateItemsSelection();
    });
}

// Lets the user type a new display name and writes it to the tag's file. The tag name, by which
// the file is opened, does not change.
void TagsListComponent::OpenPopupRenameTag(const TagDetailComponent& inItem)
{
    if (mTextInputPopup == nullptr)
        return;
    // Both names are copied into the callback, since inItem may no longer exist when the popup
    // answers.
    const std::string tagName = inItem.mTagName;
    const std::string oldName = inItem.mDisplayName;
    juce::Component::SafePointer<TagsListComponent> self(this);
    mTextInputPopup->Setup(
        [self, tagName, oldName](const std::string& inNewName) {
            if (self == nullptr)
                return true;
            // Confirming the unchanged name writes nothing; without this check it would be refused
            // below as already existing.
            if (inNewName == oldName)
            {
                self->mSelectTag(oldName);
                return true;
            }
            PresetBrowserModel& model = self->mController.GetModel();
            std::string error;
            // The old name is looked up again because the tag may have disappeared while the popup
            // was open. The first failing check decides the message, so a name that is both taken
            // and invalid is reported as taken.
            if (model.GetTagNameFromDisplayName(oldName).empty())
                error = "This tag does not exist";
            else if (!model.GetTagNameFromDisplayName(inNewName).empty())
                error = "This tag already exists";
            else if (const int validity = CheckNameValidity(inNewName); validity != 0)
                error = GetNameValidityMessage(validity, "Tag");
            if (!error.empty())
            {
                self->OpenMessagePopup("Error", error, false);
                return true;
            }
            try
            {
                TagFile file(tagName, self->mController);
                file.GetData().display_name = inNewName;
                if (!file.Save(false))
                {
                    file.GetData().display_name = oldName;
                    self->OpenMessagePopup("Error", DescribeTagWriteFailure(file), false);
                    return true;
                }
            }
            catch (const CException& failure)
            {
                CLOG_ERROR("GUI", "[TagsListComponent::OpenPopupRenameTag] ", failure.what());
            }
            // The reload comes before the signal, so that the new name is announced once the tags
            // have been read again.
            self->mTags.Reload();
            self->mSelectTag(inNewName);
            return true;
        },
        "Rename Tag", kRenameIcon, oldName, 32);
    mTextInputPopup->Open();
}

// ---- the keyboard ----

void TagsListComponent::MoveKeyboardTo(int inIndex)
{
    // Moves selection and focus only; the current tag and the filter change on a click, not here.
    // Any negative index means the liked button.
    mSelected = {inIndex};
    mKeyboardIndex = inIndex;
    if (inIndex < 0)
    {
        if (mLikedButton != nullptr)
            mLikedButton->grabKeyboardFocus();
    }
    else if (size_t(inIndex) < mItems.size())
        mItems[size_t(inIndex)]->grabKeyboardFocus();
}

bool TagsListComponent::keyPressed(const juce::KeyPress& inKey)
{
    const bool listFocused = hasKeyboardFocus(false);
    const int count = int(mItems.size());
    // Tab on a row returns the focus to the list itself; with the list already focused, the key
    // goes on to the base class.
    if (inKey.getKeyCode() == juce::KeyPress::tabKey && !listFocused)
    {
        grabKeyboardFocus();
        return true;
    }
    if (inKey.getKeyCode() == juce::KeyPress::downKey)
    {
        if (listFocused || mKeyboardIndex < -2)
            MoveKeyboardTo(-1);
        else
            MoveKeyboardTo(mKeyboardIndex + 1 < count ? mKeyboardIndex + 1 : -1);
        return true;
    }
    if (inKey.getKeyCode() == juce::KeyPress::upKey)
    {
        // Going up runs the ring backwards: from 0 to the liked button, and from there to the last
        // row. Without rows count - 1 is -1, so the focus stays on the liked button.
        if (listFocused)
            MoveKeyboardTo(-1);
        else if (mKeyboardIndex >= 0 && mKeyboardIndex <= count)
            MoveKeyboardTo(mKeyboardIndex - 1);
        else
            MoveKeyboardTo(count - 1);
        return true;
    }
    return UserPresetsViewBase::keyPressed(inKey);
}

bool TagsListComponent::onSmartComponentArrowKey(DeclarativeUI::SmartComponent* inComponent, bool inUp)
{
    // Arrow keys pressed on the liked button enter the rows at the near end of the ring, up at the
    // last and down at the first. Without rows the key is reported as not handled.
    if (inComponent != mLikedButton || mItems.empty())
        return false;
    MoveKeyboardTo(inUp ? int(mItems.size()) - 1 : 0);
    return true;
}

void TagsListComponent::onSmartComponentFocusGained(DeclarativeUI::SmartComponent* inComponent)
{
    // Focus can reach the liked button by other ways than MoveKeyboardTo, and the next arrow key
    // must start from there.
    if (inComponent != nullptr && inComponent == mLikedButton)
        mKeyboardIndex = -1;
}

// ---- presets dropped on a tag ----

bool TagsListComponent::isInterestedInDragSource(const SourceDetails& inDetails)
{
    // Accepts a drag by the type of its source component; a source that has been deleted gives
    // null and is refused.
    return dynamic_cast<IPresetDragSource*>(inDetails.sourceComponent.get()) != nullptr;
}

void TagsListComponent::itemDragEnter(const SourceDetails&)
{
    // Forgetting an earlier hover makes the first move over a row count as a change.
    mDragHover.reset();
}

void TagsListComponent::itemDragMove(const SourceDetails& inDetails)
{
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        if (dynamic_cast<TagDetailComponent*>(mItems[i].get()) == nullptr || !mItems[i]->getBounds().contains(inDetails.localPosition))
            continue;
        // Moves within the same row end here, so selection and cursor are updated only when the
        // row changes.
        if (mDragHover == int(i))
            return;
        mDragHover = int(i);
        UpdateItemsSelection();
        mDragSource = inDetails.sourceComponent.get();
        if (mDragSource != nullptr)
            mDragSource->setMouseCursor(juce::MouseCursor::CopyingCursor);
        return;
    }
    // Between rows or outside them nothing is hovered, so a drop there adds nothing.
    mDragHover.reset();
    UpdateItemsSelection();
}

void TagsListComponent::itemDragExit(const SourceDetails& inDetails)
{
    if (auto* source = inDetails.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    mDragHover.reset();
    UpdateItemsSelection();
}

void TagsListComponent::itemDropped(const SourceDetails& inDetails)
{
    juce::Component* source = inDetails.sourceComponent.get();
    if (source != nullptr)
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    auto* presets = dynamic_cast<IPresetDragSource*>(source);
    // The presets are taken only when a row is hovered and the source is the one that hover was
    // recorded for.
    if (mDragHover && size_t(*mDragHover) < mItems.size() && presets != nullptr && source == mDragSource)
        if (auto* item = dynamic_cast<TagDetailComponent*>(mItems[size_t(*mDragHover)].get()))
        {
            std::vector<std::string> paths;
            for (DraggedPreset& preset : presets->TakeDraggedPresets())
                paths.push_back(std::move(preset.mPath));
            try
            {
                // A refused addition is shown to the user with its reason, while a CException is
                // only logged.
                if (std::string failure; !mTags.AddPresetsToTag(paths, item->mTagName, &failure))
                    OpenMessagePopup("Error", failure, false);
            }
            catch (const CException& error)
            {
                CLOG_ERROR("GUI", "[TagsListComponent::itemDropped] ", error.what());
            }
        }
    // The drag state is cleared whether or not presets were added, so nothing carries over into
    // the next drag.
    mDragHover.reset();
    mDragSource = nullptr;
    UpdateItemsSelection();
}

} // namespace Corvane::JuceCorvaneLib
