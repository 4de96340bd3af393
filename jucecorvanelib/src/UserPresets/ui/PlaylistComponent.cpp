/*
 * Shows the current playlist as a column of rows, song headers and presets, and lets the user
 * select, load, copy, paste, delete and drag them. Item i in mItems stands for element i of
 * PlaylistController, and RefreshList rebuilds the rows from it. Clicks and keys change mSelected,
 * mSelectionKind and mKeyboardIndex, which the edit and drag methods then read. Edits go to the
 * controller, followed by RefreshCurrentPlaylist, as the old indices no longer fit. Drop positions
 * mean "after this element", with -1 for before the first and -2 for no place.
 */
#include "jucecorvanelib/src/UserPresets/ui/PlaylistComponent.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/widgets/DragContainer.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// ---- one preset ----

void PresetsDetailComponent::PaintContent(juce::Graphics& g)
{
    // The button's own text is switched off before the base class paints, since the number, name
    // and type are drawn here in columns of their own.
    GetDrawable().SetTextDisplay(false);
    Button::PaintContent(g);
    const int margin = int(GetScale() * 10.0f);
    const int numberWidth = int(GetScale() * 20.0f) + mFont.getStringWidth("9999");
    const int h = getHeight();
    g.setFont(mFont);
    g.setColour(mGrey);
    g.drawText(juce::String(mPreset.idx + 1), margin, 0, numberWidth, h, juce::Justification::centredLeft, false);
    // What is left beside the number column and both margins is split in thirds: two for the name,
    // one for the type. At scale 1, width 400 and "9999" 30 wide, numberWidth is 50 and third is
    // 110, so the name starts at 60 and the type runs from 280 to 390.
    const int third = (getWidth() - (numberWidth + 2 * margin)) / 3;
    g.setColour(GetToggleState() && !mActiveTextColour.isTransparent() ? mActiveTextColour : mTextColour);
    g.drawText(ToJuceString(mPreset.name), margin + numberWidth, 0, third * 2 - 4, h,
               juce::Justification::centredLeft, true);
    g.setColour(mGrey);
    g.drawText(ToJuceString(mPreset.type), margin + numberWidth + third * 2, 0, third, h,
               juce::Justification::centredLeft, true);
}

void SongDetailComponent::PaintContent(juce::Graphics& g)
{
    GetDrawable().SetTextDisplay(false);
    Button::PaintContent(g);
    g.setFont(mFont);
    g.setColour(juce::Colours::white);
    g.drawText(ToJuceString(mSong.name), int(GetScale() * 10.0f), 0, getWidth() - int(GetScale() * 20.0f),
               getHeight(), juce::Justification::centredLeft, true);
}

// ---- the editor ----

PlaylistComponent* PlaylistComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared, PresetBrowserController* inController)
{
    if (inController == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    // A controller of another type gives a view with null mPlaylists: it stays empty, and the
    // methods test for that. Ownership passes to the caller on release.
    auto view = std::make_unique<PlaylistComponent>(inName, dynamic_cast<PlaylistController*>(inController->GetPlaylistController()));
    view->ReadViewAttributes(inNode, ioShared);
    return view.release();
}

// mAlive is the only lasting owner of its shared pointer, so weak pointers to it expire with the
// component. Posted messages use that to find out whether the view still exists.
PlaylistComponent::PlaylistComponent(const std::string& inName, PlaylistController* ioPlaylists)
    : UserPresetsViewBase(inName), mPlaylists(ioPlaylists), mAlive(std::make_shared<PlaylistComponent*>(this))
{
    using namespace DeclarativeUI;
    RegisterSignal("ItemDropped", SignatureIndexOf<void()>, &mItemDropped);
    RegisterSignal("RenamePresetDone", SignatureIndexOf<void(const std::string&)>, &mRenamePresetDone);
    RegisterSignal("RenamePlaylist", SignatureIndexOf<void()>, &mRenamePlaylist);
    RegisterSignal("DeletePlaylist", SignatureIndexOf<void()>, &mDeletePlaylist);
    RegisterSignal("ExportPlaylist", SignatureIndexOf<void()>, &mExportPlaylist);
    RegisterSlot<void()>("DeleteSelectedPresets", e_void_void, [this] {
        if (mPlaylists == nullptr || mPlaylists->GetLoadedIndex() < 0)
            return;
        // The slot acts on the loaded preset, whatever rows are selected. Selecting it first also
        // sets mKeyboardIndex, which a deletion of one item uses.
        OnSelectedElementChanged(mPlaylists->GetLoadedIndex());
        OpenPopupDeleteCurrentSelection();
    });
    RegisterSlot<void()>("CreateNewSong", e_void_void, [this] { OpenPopupAddSong(); });
    RegisterSlot<void()>("PlaylistMenuClicked", e_void_void, [this] { OpenPlaylistMenu(); });
    // Signals and slots are registered above even without a controller, so connections to them can
    // still be made. Only AddView and keyboard focus depend on it.
    if (mPlaylists == nullptr)
        return;
    mPlaylists->AddView(this);
    setWantsKeyboardFocus(true);
}

PlaylistComponent::~PlaylistComponent()
{
    if (mPlaylists != nullptr)
        mPlaylists->RemoveView(this);
}

void PlaylistComponent::InitAfterAllGUILoaded(SShared& ioShared)
{
    UserPresetsViewBase::InitAfterAllGUILoaded(ioShared);
    setVisible(true);
    const std::string name = getName().toStdString();
    const auto find = [&](const std::string& inName) -> DeclarativeUI::SmartComponent* {
        const auto found = ioShared.mSharedComponents.find(inName);
        return found != ioShared.mSharedComponents.end() ? found->second : nullptr;
    };
    // The zoomable component is required, and a missing one or one of the wrong type throws. The
    // two labels are optional and stay null when not found, which RefreshList allows for.
    DeclarativeUI::SmartComponent* zoomable = find(name + " Zoomable");
    if (zoomable == nullptr)
        throw CException("[playlistcomponent] Mandatory component " + name + " Zoomable not found.", __FILE__, __LINE__);
    mZoomable = dynamic_cast<ZoomableComponent*>(zoomable);
    if (mZoomable == nullptr)
        throw CException("[playlistcomponent] Mandatory component " + name + " Zoomable has wrong type.", __FILE__, __LINE__);
    mNameLabel = find(name + " Current Playlist Name");
    mInfoLabel = find(name + " Current Playlist Info");
    if (mPlaylists != nullptr)
        RefreshList();
}

void PlaylistComponent::RefreshList()
{
    // Old rows go first, so without a controller the view is left empty rather than showing stale
    // rows.
    ClearItems();
    if (mPlaylists == nullptr)
        return;
    if (mNameLabel != nullptr)
    {
        mNameLabel->SetText(mPlaylists->GetCurrentPlaylistName());
        mNameLabel->repaint();
    }
    if (mInfoLabel != nullptr)
    {
        mInfoLabel->SetText(mPlaylists->GetCurrentPlaylistName().empty() ? std::string() : mPlaylists->GetCurrentPlaylistInfo());
        mInfoLabel->repaint();
    }
    // One row is added for each element, in order and without gaps. Selection, drop targets and
    // the loaded index all rely on a row's position being its element index.
    for (const PlaylistElement& element : mPlaylists->GetElements())
    {
        const std::string itemName = getName().toStdString() + "_Item_" + std::to_string(mItems.size());
        if (element.isSong)
        {
            auto song = std::make_unique<SongDetailComponent>(itemName);
            song->mSong = PlaylistSong{element.songIdx, element.songKey, element.songName, element.songPresets};
            song->SetText(element.songName);
            AddItem(std::move(song));
            // A header: no background of its own in any state.
            Button& added = *mItems.back();
            Button::ToggleAttributes plain;
            plain.mBackgroundActive = juce::Colour(0x00000000u);
            added.SetToggleAttributes(plain);
        }
        else
        {
            auto preset = std::make_unique<PresetsDetailComponent>(itemName);
            preset->mPreset = element.preset;
            preset->mGrey = mTextGreyColour.isTransparent() ? juce::Colour(0xFFAEB6C4u) : mTextGreyColour;
            AddItem(std::move(preset));
        }
    }
    OnCurrentElementChanged(mPlaylists->GetLoadedIndex());
    UpdateItemsSelection();
    // Must come last: it gives each visible row its font and bounds, and the preset rows their
    // text colours, which their painting needs.
    UpdateLayout();
}

void PlaylistComponent::UpdateLayout()
{
    UserPresetsViewBase::UpdateLayout();
    const int h = int(GetScale() * float(mItemHeight));
    int y = 0;
    const TextDrawable& text = GetDrawable().GetTextDrawable();
    const juce::Font font = text.GetFont().withHeight(text.GetFontSize());
    for (const auto& item : mItems)
    {
        // A hidden row takes no space, so the rows below it move up.
        if (!item->isVisible())
            continue;
        if (auto* preset = dynamic_cast<PresetsDetailComponent*>(item.get()))
        {
            preset->mFont = font;
            preset->mTextColour = text.GetColour().isTransparent() ? juce::Colour(0xFFE6E9EFu) : text.GetColour();
            preset->mActiveTextColour = mTextActiveColour;
        }
        else if (auto* song = dynamic_cast<SongDetailComponent*>(item.get()))
            song->mFont = font.withHeight(std::clamp(font.getHeight() * 1.3f, 0.1f, 10000.0f)).boldened();
        item->setBounds(0, y, getWidth(), h);
        item->repaint();
        y += h;
    }
    // The view is as tall as its rows but no shorter than the given component, or 10 without one,
    // so a short playlist still leaves a drop area below its last row.
    const int least = mMinimumHeightComponent != nullptr ? mMinimumHeightComponent->getHeight() : 10;
    if (const int height = std::max(y, least); height != getHeight())
        setSize(getWidth(), height);
    repaint();
}

void PlaylistComponent::OnCurrentElementChanged(int32_t inIndex)
{
    for (size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->SetToggleState(int(i) == inIndex || mSelected.count(int(i)) != 0);
    repaint();
}

void PlaylistComponent::ShowElement(int32_t inIndex)
{
    // During a drop the list must not scroll under the pointer, so requests are ignored while
    // mDropping is set.
    if (mDropping || inIndex < 0 || size_t(inIndex) >= mItems.size() || mZoomable == nullptr)
        return;
    juce::Viewport& viewport = mZoomable->GetViewport();
    const juce::Rectangle<int> item = mItems[size_t(inIndex)]->getBounds();
    const int top = viewport.getViewPositionY();
    // A row already wholly in view causes no scrolling. Otherwise it is centred: a row from 400 to
    // 440 in a view 200 high gives position 420 - 100 = 320.
    if (top <= item.getY() && item.getBottom() <= top + viewport.getViewHeight())
        return;
    if (viewport.getViewedComponent() != nullptr)
        viewport.setViewPosition(0, item.getCentreY() - mZoomable->getHeight() / 2);
}

void PlaylistComponent::OnSelectedElementChanged(int32_t inIndex)
{
    mSelected.clear();
    mKeyboardIndex = inIndex;
    // An index out of range leaves nothing selected and the kind at kNone, so the kind never
    // describes a row that is not there.
    mSelectionKind = kNone;
    if (inIndex >= 0 && size_t(inIndex) < mItems.size())
    {
        mSelected.insert(inIndex);
        mSelectionKind = KindOf(inIndex);
    }
    UpdateItemsSelection();
}

int PlaylistComponent::KindOf(int inIndex) const
{
    if (inIndex < 0 || size_t(inIndex) >= mItems.size())
        return kNone;
    return dynamic_cast<const SongDetailComponent*>(mItems[size_t(inIndex)].get()) != nullptr ? kSongs : kPresets;
}

bool PlaylistComponent::IsItemSelected(int inIndex) const
{
    // A song header under a drag from elsewhere is lit as if selected, without entering mSelected.
    return inIndex == mDropTarget || mSelected.count(inIndex) != 0;
}

void PlaylistComponent::UpdateItemsSelection()
{
    // The base class goes first, so that the loaded row ends up lit even when it is not selected.
    UserPresetsViewBase::UpdateItemsSelection();
    // The loaded preset stays marked.
    if (mPlaylists != nullptr)
        if (const int loaded = mPlaylists->GetLoadedIndex(); loaded >= 0 && size_t(loaded) < mItems.size())
            mItems[size_t(loaded)]->SetToggleState(true);
}

void PlaylistComponent::OnItemClicked(int inIndex)
{
    if (mPlaylists != nullptr)
        mPlaylists->SelectElement(inIndex, false);
}

void PlaylistComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* button = dynamic_cast<Button*>(inComponent);
    if (button == nullptr || mDragHover)
        return;
    const int a = IndexOf(button);
    if (a < 0)
        return;
    const int kind = KindOf(a);
    const juce::ModifierKeys mods = inEvent.mods;
    bool activate = false;
    // Shift selects from the anchor, mKeyboardIndex, to the clicked row, and the anchor stays so
    // that the range can be changed by the next Shift click. Rows of the other kind are passed
    // over: in song, preset, preset, song, preset with the anchor at 1, a Shift click on 4 selects
    // 1, 2 and 4. With Command also held, the earlier selection is kept.
    if (mods.isShiftDown() && mKeyboardIndex >= 0)
    {
        if (!mods.isCommandDown())
            mSelected.clear();
        const int step = mKeyboardIndex <= a ? 1 : -1;
        // The step points from the anchor to the clicked row, so the loop always reaches it, and
        // tests for the end after handling it so that both ends are included.
        for (int i = mKeyboardIndex;; i += step)
        {
            if (KindOf(i) == mSelectionKind || mSelectionKind == kNone)
                mSelected.insert(i);
            if (i == a)
                break;
        }
        if (mSelectionKind == kNone)
            mSelectionKind = kind;
    }
    else if (mods.isCommandDown() && !mods.isPopupMenu())
    {
        if (mSelected.count(a) != 0)
        {
            mSelected.erase(a);
            // Taking a row out also drops the anchor, so a Shift click straight afterwards does
            // not select a range.
            mKeyboardIndex = -1;
            if (mSelected.empty())
                mSelectionKind = kNone;
            UpdateItemsSelection();
            return;
        }
        // Songs and presets are edited by different calls, so choosing a row of the other kind
        // starts a new selection.
        if (kind != mSelectionKind)
            mSelected.clear();
        mSelected.insert(a);
        mKeyboardIndex = a;
        mSelectionKind = kind;
    }
    else if (mods.isPopupMenu())
    {
        // An existing selection survives a right click, so the menu can act on all of it. The
        // clicked row becomes mKeyboardIndex, the target of actions on a single item.
        if (mSelected.empty())
            mSelected.insert(a);
        mKeyboardIndex = a;
        mSelectionKind = kind;
    }
    else
    {
        mSelected = {a};
        mKeyboardIndex = a;
        mSelectionKind = kind;
        activate = true;
    }
    if (mSelected.empty())
        mSelectionKind = kNone;
    UpdateItemsSelection();
    if (mods.isPopupMenu())
        OnItemRightClicked(button);
    else if (activate && kind == kPresets && !inEvent.mouseWasDraggedSinceMouseDown())
        OnItemClicked(a);
}

bool PlaylistComponent::keyPressed(const juce::KeyPress& inKey)
{
    if (mPlaylists == nullptr)
        return false;
    const int current = mPlaylists->GetLoadedIndex();
    const int count = int(mItems.size());
    const int code = inKey.getKeyCode();
    if ((code == juce::KeyPress::upKey || code == juce::KeyPress::downKey) && current != -1)
    {
        const int step = code == juce::KeyPress::upKey ? -1 : 1;
        // Arrows move from the loaded preset, not from the selection, and step over song headers:
        // with presets at 2 and 4 and a header at 3, Down from 2 loads 4. At either end nothing is
        // loaded, but the key still counts as handled.
        for (int e = current + step; e >= 0 && e < count; e += step)
            if (KindOf(e) == kPresets)
            {
                mPlaylists->SelectElement(e, false);
                break;
            }
        return true;
    }
    if (mSelected.empty())
        return false;
    const juce::ModifierKeys mods = inKey.getModifiers();
    // Delete works only without modifiers, so key combinations that include it are left to others.
    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) &&
        !(mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown()))
    {
        OpenPopupDeleteCurrentSelection();
        return true;
    }
    if (!mods.isCommandDown())
        return false;
    // The key code, not the text character: with Control held the latter is a control character.
    switch (juce::CharacterFunctions::toLowerCase(juce::juce_wchar(code)))
    {
        case 'c': CopyCurrentSelection(); return true;
        case 'd': DuplicateCurrentSelection(); return true;
        // mSelected is ordered, so its last entry is the lowest selected row on screen, and the
        // paste goes below it.
        case 'v': PasteItems(*mSelected.rbegin()); return true;
        default: return false;
    }
}

void PlaylistComponent::DeleteCurrentSelection(int inCount)
{
    if (mPlaylists == nullptr || (mSelected.empty() && mKeyboardIndex < 0))
        return;
    // A count above 1 means the whole selection; otherwise only mKeyboardIndex is deleted, even
    // when more rows are selected. Callers therefore have to pass the count the user agreed to.
    std::vector<int32_t> targets = inCount > 1 ? SelectionList() : std::vector<int32_t>{mKeyboardIndex};
    std::string failure;
    if (mSelectionKind == kSongs)
    {
        // Songs are deleted by name, so the names are collected before the call; rows that are not
        // songs or are out of range are passed over.
        std::vector<std::string> songs;
        for (int32_t index : targets)
            if (index >= 0 && size_t(index) < mItems.size())
                if (auto* song = dynamic_cast<SongDetailComponent*>(mItems[size_t(index)].get()))
                    songs.push_back(song->mSong.name);
        mPlaylists->DeleteSongs(mPlaylists->GetCurrentPlaylistName(), songs, &failure);
    }
    else
        mPlaylists->RemovePresets(targets, &failure);
    if (!failure.empty())
        OpenMessagePopup("Error", failure, false);
    // The selected indices belong to the list as it was before the deletion and would point at
    // other rows after the refresh.
    mSelected.clear();
    mSelectionKind = kNone;
    mPlaylists->RefreshCurrentPlaylist();
}

// ---- copy and paste ----

void PlaylistComponent::CopyCurrentSelection()
{
    if (mPlaylists == nullptr)
        return;
    // The whole selection is copied only when the row last acted on is part of it. Otherwise that
    // row alone is copied, and the selection is left as it is.
    if (mSelected.count(mKeyboardIndex) != 0)
        mPlaylists->CopyElements(SelectionList());
    else
        mPlaylists->CopyElements({mKeyboardIndex});
}

void PlaylistComponent::PasteItems(int inAfter)
{
    if (inAfter < -1 || mPlaylists == nullptr)
        return;
    // The paste runs from a later message, by which time the view may have been deleted. The weak
    // pointer then fails to lock and nothing happens.
    std::weak_ptr<PlaylistComponent*> alive = mAlive;
    PostToMessageThread([alive, inAfter] {
        if (const auto self = alive.lock(); self && (*self)->mPlaylists != nullptr)
        {
            std::string failure;
            // A result of false with no failure text is passed over in silence; only a reported
            // failure opens a popup.
            if ((*self)->mPlaylists->PasteCopiedElements(inAfter, "", &failure))
                (*self)->mPlaylists->RefreshCurrentPlaylist();
            else if (!failure.empty())
                (*self)->OpenMessagePopup("Error", failure, false);
        }
    });
}

void PlaylistComponent::DuplicateCurrentSelection()
{
    std::weak_ptr<PlaylistComponent*> alive = mAlive;
    PostToMessageThread([alive] {
        const auto self = alive.lock();
        if (!self || (*self)->mPlaylists == nullptr)
            return;
        PlaylistComponent& view = **self;
        // Copy and paste run within one message, so both see the same selection, and the copies
        // land after its last row.
        view.CopyCurrentSelection();
        std::string failure;
        if (!view.mSelected.empty() && view.mPlaylists->PasteCopiedElements(*view.mSelected.rbegin(), "", &failure))
            view.mPlaylists->RefreshCurrentPlaylist();
        else if (!failure.empty())
            view.OpenMessagePopup("Error", failure, false);
    });
}

// ---- dragging ----

void PlaylistComponent::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* button = dynamic_cast<Button*>(inComponent);
    // A press must move more than 6 pixels before it becomes a drag, so a slightly unsteady click
    // still selects.
    if (button == nullptr || std::lround(inEvent.getDistanceFromDragStart()) <= 6 || mPlaylists == nullptr)
        return;
    auto* container = DragContainer::Find(this);
    const int a = IndexOf(button);
    if (container == nullptr || container->IsDragRunning() || a < 0)
        return;
    // Dragging a selected row takes the whole selection along. An unselected row replaces the
    // selection first, or joins it when Command is held.
    if (mSelected.count(a) == 0)
    {
        if (inEvent.mods.isCommandDown())
            mSelected.insert(a);
        else
            mSelected = {a};
        mKeyboardIndex = a;
        mSelectionKind = KindOf(a);
        UpdateItemsSelection();
    }
    mPrepared.clear();
    mPreparedValid = false;
    // The elements are copied and their playlist noted at the start, because another playlist may
    // be shown by the time of the drop. MoveSelectionTo then pastes this copy instead of moving
    // rows.
    mPlaylists->CopyElements(SelectionList());
    mDragSourcePlaylist = mPlaylists->GetCurrentPlaylistName();
    // The selected items one below the other, as they sat in the list.
    int height = 0, before = 0;
    for (int index : mSelected)
    {
        height += mItems[size_t(index)]->getHeight();
        if (index < a)
            before += mItems[size_t(index)]->getHeight();
    }
    // A juce::Image needs a width and height above zero, hence the lower bound of 1.
    juce::Image image(juce::Image::ARGB, std::max(1, button->getWidth()), std::max(1, height), true);
    {
        juce::Graphics g(image);
        for (int index : mSelected)
        {
            Button& item = *mItems[size_t(index)];
            item.paintEntireComponent(g, false);
            // setOrigin is relative to the current origin, so each row is painted directly below
            // the one before, closing the gaps between rows that were apart in the list.
            g.setOrigin(0, item.getHeight());
        }
    }
    image.multiplyAllAlphas(0.7f);
    // Keeps the pressed row under the pointer. With rows 40 high, rows 2, 3 and 5 selected and row
    // 5 pressed at (12, 8), before is 80 and the offset is (-12, -88).
    const juce::Point<int> offset(-inEvent.getMouseDownX(), -(before + inEvent.getMouseDownY()));
    container->StartDrag(kDragPresetsFromPlaylists, this, juce::ScaledImage(image), false, &offset);
}

int PlaylistComponent::GetDraggedPresetCount()
{
    return mSelectionKind == kPresets ? int(mSelected.size()) : 0;
}

std::string PlaylistComponent::GetDraggedPresetPath()
{
    if (CountDraggedPresets() <= 0 || mSelected.empty() || mPlaylists == nullptr)
        return {};
    // The first entry of the ordered selection is the topmost row, so its path stands for the
    // whole drag.
    const std::vector<PlaylistPresetInfo> lowest = mPlaylists->GetPresetsOfElements({*mSelected.begin()});
    return lowest.empty() ? std::string() : lowest.front().filePath;
}

std::vector<DraggedPreset> PlaylistComponent::GetDraggedPresets()
{
    std::vector<DraggedPreset> presets;
    if (mSelectionKind != kPresets || mPlaylists == nullptr)
        return presets;
    // Presets without a file path are left out, so the result can be shorter than
    // GetDraggedPresetCount.
    for (const PlaylistPresetInfo& preset : mPlaylists->GetPresetsOfElements(SelectionList()))
        if (!preset.filePath.empty())
            presets.push_back({preset.filePath});
    return presets;
}

bool PlaylistComponent::isInterestedInDragSource(const SourceDetails& inDetails)
{
    juce::Component* source = inDetails.sourceComponent.get();
    if (source == nullptr)
        return false;
    // The view's own drags carry the description refused below, so they have to be accepted before
    // that test.
    if (source == this)
        return true;
    return dynamic_cast<IPresetDragSource*>(source) != nullptr && inDetails.description.toString() != kDragPresetsFromPlaylists;
}

// Finds the element after which a drop at this point would go. With rows 40 high, y = 70 is in the
// lower half of row 1 and gives 1, while y = 50 is in its upper half and gives 0. Below the last
// row the result is the last index; an empty list gives -2.
int PlaylistComponent::GetInsertIndexAt(juce::Point<int> inPosition, bool inSongRule) const
{
    const int count = int(mItems.size());
    if (count == 0)
        return -2;
    const Button* previous = nullptr;
    for (int i = 0; i < count; ++i)
    {
        const Button& item = *mItems[size_t(i)];
        if (!item.isVisible())
            continue;
        juce::Rectangle<int> hit = item.getBounds();
        // The area of a row reaches up to the bottom of the visible row before it, so a point
        // between two rows still finds one.
        if (previous != nullptr)
            hit = hit.withTop(previous->getBottom()).withBottom(item.getBottom());
        if (hit.contains(inPosition))
        {
            const int h = item.getHeight();
            int result = i;
            // Only the top row can meet this test. Its upper half gives -1 when songs are
            // selected, so they can go to the very start; with presets it stays 0, after the first
            // element.
            if (inSongRule && mSelectionKind == kSongs && inPosition.y < h / 2)
                --result;
            if (i > 0 && inPosition.y < item.getY() + h / 2)
                --result;
            return result;
        }
        previous = &item;
    }
    if (inPosition.y >= getHeight() || inPosition.y >= mItems.back()->getBottom())
        return count - 1;
    return -2;
}

int PlaylistComponent::GetDropIndex(juce::Point<int> inPosition) const
{
    const int r = GetInsertIndexAt(inPosition, true);
    if (r < -1)
        return -2;
    // The finer rule below is for songs during a drag. A position after the last element is
    // already a border between songs and is used as it is.
    if (mSelectionKind != kSongs || !mDragHover || r + 1 == int(mItems.size()) || mPlaylists == nullptr)
        return r;
    // Songs go between songs: before whichever header is nearer.
    const int32_t song = mPlaylists->GetSongOfElement(r).idx;
    const auto& elements = mPlaylists->GetElements();
    // b becomes the header of the song at the drop point, or the first header in the list when no
    // song matches; c is the next header, or b again when there is none.
    int b = -1;
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].isSong && (elements[i].songIdx == song || b < 0))
        {
            b = int(i);
            if (elements[i].songIdx == song)
                break;
        }
    int c = b;
    for (size_t i = size_t(b + 1); b >= 0 && i < elements.size(); ++i)
        if (elements[i].isSong)
        {
            c = int(i);
            break;
        }
    if (b < 0)
        return r;
    const int topB = mItems[size_t(b)]->getY();
    const int topC = mItems[size_t(c)]->getY();
    // The header index less 1 means "before that header". With headers in rows 0 and 4, 40 high,
    // their tops are 0 and 160: y = 60 is nearer the first and gives -1, y = 100 is nearer the
    // second and gives 3.
    return (inPosition.y - topB < topC - inPosition.y ? b : c) - 1;
}

void PlaylistComponent::ShowLineAt(int inY)
{
    auto& line = GetDraggingLine();
    // The line is 3 high and centred on the given place, but kept inside the view: at height 400,
    // y = 200 puts it at 199 and y = 400 at 397.
    line.setBounds(0, inY < 1 ? 0 : std::min(inY - 1, getHeight() - 3), getWidth(), 3);
    line.setVisible(true);
    line.toFront(false);
}

void PlaylistComponent::itemDragMove(const SourceDetails& inDetails)
{
    // Set before GetDropIndex is called, which applies the rule for songs only while this is true.
    mDragHover = true;
    juce::Component* source = inDetails.sourceComponent.get();
    const int count = int(mItems.size());
    if (source == this && !mPreparedValid)
    {
        const int a = GetDropIndex(inDetails.localPosition);
        if (a < -1)
            GetDraggingLine().setVisible(false);
        else if (a < count)
            ShowLineAt(a == -1 ? 0 : mItems[size_t(a)]->getBottom());
    }
    else
    {
        const int a = GetInsertIndexAt(inDetails.localPosition, true);
        // For presets from elsewhere, the header of the song that would receive them is lit
        // through mDropTarget. It is reset on each move, so no header stays lit when the pointer
        // leaves every song.
        mDropTarget = -1;
        if (a >= 0 && mPlaylists != nullptr)
        {
            const int32_t song = mPlaylists->GetSongOfElement(a).idx;
            const auto& elements = mPlaylists->GetElements();
            for (size_t i = 0; i < elements.size(); ++i)
                if (elements[i].isSong && elements[i].songIdx == song)
                {
                    mDropTarget = int(i);
                    break;
                }
        }
        UpdateItemsSelection();
        if (a < 0)
            GetDraggingLine().setVisible(false);
        else
            ShowLineAt(a + 1 < count ? mItems[size_t(a + 1)]->getY() + 1 : mItems.back()->getBottom());
        repaint();
    }
}

void PlaylistComponent::itemDragExit(const SourceDetails&)
{
    mDropTarget = -1;
    UpdateItemsSelection();
    GetDraggingLine().setVisible(false);
    mDragHover = false;
    repaint();
}

void PlaylistComponent::itemDropped(const SourceDetails& inDetails)
{
    // Held until the end so that reloading the playlist during the drop cannot scroll the list
    // through ShowElement.
    mDropping = true;
    mItemDropped();
    juce::Component* source = inDetails.sourceComponent.get();
    if (source == this && !mPreparedValid)
    {
        if (const int a = GetDropIndex(inDetails.localPosition); a >= -1)
            MoveSelectionTo(a);
    }
    else if (auto* presets = dynamic_cast<IPresetDragSource*>(source))
        DropPresets(inDetails.localPosition, *presets);
    // Clears the line and the hover state after the drop is handled, as GetDropIndex still needs
    // mDragHover.
    itemDragExit(inDetails);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mDropping = false;
}

void PlaylistComponent::MoveSelectionTo(int inAfter)
{
    if (inAfter < -1 || mPlaylists == nullptr)
        return;
    const std::string playlist = mPlaylists->GetCurrentPlaylistName();
    std::string failure;
    try
    {
        if (mSelectionKind == kPresets)
        {
            // Within one playlist the presets are moved. If the shown playlist changed during the
            // drag, the elements copied at its start are pasted instead, and the source playlist
            // is not touched.
            if (mDragSourcePlaylist == playlist)
            {
                std::vector<PlaylistElement> elements = mPlaylists->GetElements();
                mPlaylists->MovePresets(playlist, elements, mPlaylists->GetPresetsOfElements(SelectionList()), inAfter, &failure);
            }
            else
                mPlaylists->PasteCopiedElements(inAfter, "", &failure);
        }
        else
        {
            // Songs are identified by index and key together, taken from the selected rows. The
            // target is turned from an element index into a song index, with -1 for before the
            // first song.
            std::vector<std::pair<int32_t, int32_t>> moved;
            for (int index : mSelected)
                if (auto* song = dynamic_cast<SongDetailComponent*>(mItems[size_t(index)].get()))
                    moved.emplace_back(song->mSong.idx, song->mSong.key);
            std::vector<PlaylistSong> songs = mPlaylists->GetCurrentSongs();
            const int32_t target = inAfter < 0 ? -1 : mPlaylists->GetSongOfElement(inAfter).idx;
            mPlaylists->MoveSongs(playlist, songs, moved, target, &failure);
        }
    }
    catch (const CException& error)
    {
        CLOG_ERROR("playlists", "[PlaylistComponent::MoveSelectionTo] ", error.what());
    }
    // Reached after an exception too: it is logged, and the list is still refreshed to show what
    // the controller now holds.
    if (!failure.empty())
        OpenMessagePopup("Error", failure, false);
    mSelected.clear();
    mSelectionKind = kNone;
    mPlaylists->RefreshCurrentPlaylist();
}

void PlaylistComponent::DropPresets(juce::Point<int> inPosition, IPresetDragSource& ioSource)
{
    // The place is worked out before anything is added, while the rows still match what the user
    // saw. Without a valid place or a current playlist, the presets are not taken from the source.
    const int a = GetDropIndex(inPosition);
    if (a < -1 || mPlaylists == nullptr)
        return;
    const std::string playlist = mPlaylists->GetCurrentPlaylistName();
    if (playlist.empty())
        return;
    std::vector<std::string> paths;
    for (DraggedPreset& preset : ioSource.TakeDraggedPresets())
        paths.push_back(std::move(preset.mPath));
    if (paths.empty())
        return;
    std::string failure;
    try
    {
        const size_t before = mPlaylists->GetElements().size();
        mPlaylists->AddPresets(paths, playlist, &failure);
        // Selects the playlist again before its elements are read, so the list read below can
        // include the added presets.
        mPlaylists->SetPlaylist(playlist);
        // The new presets are the last elements (those whose copy could be written): they go
        // where they were dropped.
        std::vector<PlaylistElement> elements = mPlaylists->GetElements();
        // Counts the elements really added, never below zero and never more than were dropped.
        // With 5 elements before, 3 paths and 7 elements after, one was not added: count is 2, and
        // elements 5 and 6 are moved.
        const size_t count = std::min(elements.size() - std::min(elements.size(), before), paths.size());
        std::vector<int32_t> moved;
        for (size_t i = elements.size() - count; i < elements.size(); ++i)
            moved.push_back(int32_t(i));
        // An error from adding is kept for the popup; moving may report its own only when there is
        // none yet.
        if (!moved.empty())
            mPlaylists->MovePresets(playlist, elements, mPlaylists->GetPresetsOfElements(moved), a, failure.empty() ? &failure : nullptr);
    }
    catch (const CException& error)
    {
        CLOG_ERROR("playlists", "[PlaylistComponent::DropPresets] ", error.what());
    }
    if (!failure.empty())
        OpenMessagePopup("Error", failure, false);
    mPlaylists->RefreshCurrentPlaylist();
}

} // namespace Corvane::JuceCorvaneLib
