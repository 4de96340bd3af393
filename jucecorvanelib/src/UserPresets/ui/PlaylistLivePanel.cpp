/*
 * Keeps a stage view in step with the playlist model: song entries, the preset column of the shown
 * song and the texts for the labels. The model counts song headers and presets in one element
 * list, while the entries count songs and presets separately, so the code converts between the
 * two. Input changes the model or mShownSong; OnPlaylistChanged rebuilds the entries and lets
 * OnCurrentElementChanged light the loaded preset. The shown song need not be the one whose preset
 * is loaded. Scroll requests and song clicks are posted, guarded by mAlive, because they may
 * rebuild the entries.
 */
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLivePanel.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLiveComponent.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kOwner = "liveplaylistpanel";
const juce::Colour kNone(0x00FFFFFFu);

template <class Kind>
Kind* RequiredAs(const SShared& inShared, const char* inName)
{
    auto* found = dynamic_cast<Kind*>(GetRequiredComponent(inShared, inName, kOwner, ""));
    if (found == nullptr)
        throw CException(std::string("[") + kOwner + "] Mandatory component " + inName + " has wrong type.",
                         "GetRequiredComponentAs", __LINE__);
    return found;
}

// Scrolls the viewport so that the entry's middle is in the middle of what it shows, unless the
// entry shows whole already.
void Centre(ZoomableComponent& ioZoomable, const juce::Component& inEntry)
{
    juce::Viewport& viewport = ioZoomable.GetViewport();
    if (viewport.getViewArea().contains(inEntry.getBoundsInParent()))
        return;
    // With a zoomable 400 high and an entry centred at 900 the view starts at 700, so 200 pixels
    // lie above the entry's middle and 200 below.
    viewport.setViewPosition(0, inEntry.getBounds().getCentreY() - ioZoomable.getHeight() / 2);
}
} // namespace

// The panel stays in a unique_ptr until its attributes are read, so a CException from a bad
// attribute destroys it; on success the caller owns the returned pointer.
PlaylistLivePanel* PlaylistLivePanel::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared, IPresetManager& ioManager)
{
    auto panel = std::make_unique<PlaylistLivePanel>(inName, ioManager);
    panel->ReadLiveItemAttributes(inNode, ioShared);
    return panel.release();
}

PlaylistLivePanel::PlaylistLivePanel(const std::string& inName, IPresetManager& ioManager)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mPresetManager(ioManager)
{
    // Throws without a browser controller, before AddListener below has registered the panel. A
    // playlist controller of another type leaves mPlaylists null, and the panel then stays empty
    // instead of failing.
    mPlaylists = dynamic_cast<PlaylistController*>(PresetBrowser::RequiredController(ioManager).GetPlaylistController());
    using namespace DeclarativeUI;
    using Text = void(const std::string&);
    RegisterSignal("song-name-changed", SignatureIndexOf<Text>, &mSongNameChanged);
    RegisterSignal("preset-name-changed", SignatureIndexOf<Text>, &mPresetNameChanged);
    RegisterSignal("preset-comments-changed", SignatureIndexOf<Text>, &mPresetCommentsChanged);
    RegisterSignal("song-preset-name-changed", SignatureIndexOf<Text>, &mSongPresetNameChanged);
    RegisterSlot<void()>("previous-preset", e_void_void, [this] { StepPreset(false); });
    RegisterSlot<void()>("next-preset", e_void_void, [this] { StepPreset(true); });
    RegisterSlot<void()>("previous-song", e_void_void, [this] {
        if (mShownSong > 0)
            ShowSong(mShownSong - 1);
    });
    RegisterSlot<void()>("next-song", e_void_void, [this] {
        if (IsValidSong(mShownSong + 1))
            ShowSong(mShownSong + 1);
    });
    setWantsKeyboardFocus(true);
    // A load ends after the model told its views: the comment comes with the preset manager.
    mPresetManager.AddListener(this);
}

// Unregisters the panel from the objects it listens to. The column and the button may have gone
// first; onSmartComponentDestroyed has then set their pointers to null, hence the checks.
PlaylistLivePanel::~PlaylistLivePanel()
{
    mPresetManager.RemoveListener(this);
    if (mPlaylists != nullptr)
        mPlaylists->RemoveView(this);
    ListenToPresetEntries(false);
    if (mPresetColumn != nullptr)
        mPresetColumn->RemoveListener(this);
    if (mChoosePlaylistButton != nullptr)
        mChoosePlaylistButton->RemoveListener(this);
    for (const auto& entry : mSongEntries)
        entry->RemoveListener(this);
}

// The partners are found by name, so the whole interface has to exist. Listening to the column and
// the button also tells the panel when they are destroyed. AddView comes last, so a callback from
// the model meets pointers that are already set.
void PlaylistLivePanel::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    setVisible(true);
    mSongViewport = RequiredAs<ZoomableComponent>(ioShared, "Playlist Live Viewport");
    mPresetColumn = RequiredAs<PlaylistLiveComponent>(ioShared, "Live Playlist Component");
    mPresetColumn->AddListener(this);
    mChoosePlaylistButton = GetRequiredComponent(ioShared, "Stage Choose Playlist Menu Button", kOwner, "");
    mChoosePlaylistButton->AddListener(this);
    if (mPlaylists != nullptr)
        mPlaylists->AddView(this);
}

void PlaylistLivePanel::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    OnPlaylistChanged();
}

// True also means that mPlaylists is set and the index fits GetCurrentSongs, so callers may use
// both unchecked.
bool PlaylistLivePanel::IsValidSong(int32_t inSong) const
{
    return mPlaylists != nullptr && inSong >= 0 && size_t(inSong) < mPlaylists->GetCurrentSongs().size();
}

// Searches the flat element list. If song 0 has two presets, its header is element 0, the presets
// are 1 and 2, and the header of song 1 is 3. Callers rely on a song's presets following its
// header in order, and must have checked mPlaylists.
int32_t PlaylistLivePanel::HeaderOfSong(int32_t inSong) const
{
    const auto& elements = mPlaylists->GetElements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].isSong && elements[i].songIdx == inSong)
            return int32_t(i);
    return -1;
}

void PlaylistLivePanel::ListenToPresetEntries(bool inListen)
{
    if (mPresetColumn == nullptr)
        return;
    for (const auto& entry : mPresetColumn->GetEntries())
        inListen ? entry->AddListener(this) : entry->RemoveListener(this);
}

// Destroys the old song entries, so it must not run inside a click callback of one of them. The
// panel stops listening to the column's entries before SetSong, which may replace them, and
// listens again afterwards.
void PlaylistLivePanel::OnPlaylistChanged()
{
    for (const auto& entry : mSongEntries)
        entry->RemoveListener(this);
    ListenToPresetEntries(false);
    removeAllChildren();
    mSongEntries.clear();
    if (mPlaylists == nullptr)
        return;
    const float scale = GetScale();
    // An item height of 60 at scale 1.5 gives entries of 90 pixels and a font height of 0.44 * 90
    // = 39.6.
    const int height = EntryHeight(mItemHeight, scale);
    const juce::Font font = GetDrawable().GetTextDrawable().GetFont().withHeight(EntryFontHeight(height));
    const std::vector<PlaylistSong>& songs = mPlaylists->GetCurrentSongs();
    int y = 0;
    for (const PlaylistSong& song : songs)
    {
        auto entry = std::make_unique<PlaylistLiveItem>(song.name);
        entry->setVisible(true);
        entry->setBounds(0, y, getWidth(), height);
        entry->SetBackgroundColourInactive(GetDrawable().mBackground.GetColour());
        entry->mRightMargin = float(height);
        entry->GetDrawable().SetFont(font, true);
        ApplyTo(*entry, scale);
        // Compares the song's idx with mShownSong, which other places use as a position in the
        // song list, so idx has to equal that position.
        entry->SetToggleState(song.idx == mShownSong);
        entry->SetText(song.name);
        entry->UpdateLayout();
        entry->repaint();
        entry->AddListener(this);
        addAndMakeVisible(*entry);
        y = entry->getBottom();
        mSongEntries.push_back(std::move(entry));
    }
    if (mPresetColumn != nullptr)
    {
        // With fewer songs than before, mShownSong can lie beyond the last one; the column and the
        // song label are then emptied and mShownSong is kept.
        if (!IsValidSong(mShownSong))
        {
            mPresetColumn->SetSong({}, -1, {});
            mSongNameChanged(std::string());
        }
        else
        {
            const PlaylistSong& song = songs[size_t(mShownSong)];
            mPresetColumn->SetSong(song.name, song.idx, song.presets);
            mSongNameChanged(song.name);
            // The cursor reached a preset of a song that was not shown then; the column has been
            // refilled since, so the highlight is tried again.
            if (mHighlightPending)
            {
                OnSelectedElementChanged(mPlaylists->GetCursorIndex());
                mHighlightPending = false;
            }
        }
        ListenToPresetEntries(true);
    }
    OnCurrentElementChanged(mPlaylists->GetLoadedIndex());
    FitToEntries(*this, y);
}

// Reads the loaded index from the model and ignores the argument, so a rebuild and a model
// callback end in the same state. A preset is lit and named if it belongs to the shown song;
// otherwise the text is, for example, "Intro : " instead of "Intro : Pad".
void PlaylistLivePanel::OnCurrentElementChanged(int32_t /*inIndex*/)
{
    if (mPlaylists == nullptr)
        return;
    const int32_t current = mPlaylists->GetLoadedIndex();
    const auto& elements = mPlaylists->GetElements();
    const bool isPreset = current >= 0 && size_t(current) < elements.size() && !elements[size_t(current)].isSong;
    const int32_t song = mPlaylists->GetSongOfElement(current).idx;
    const int32_t position = isPreset ? elements[size_t(current)].preset.idx : -1;
    if (mPresetColumn != nullptr)
        for (const auto& entry : mPresetColumn->GetEntries())
            if (entry->GetToggleState())
                entry->SetToggleState(false);
    std::string presetName;
    if (song == mShownSong && position != -1)
    {
        if (mPresetColumn != nullptr && size_t(position) < mPresetColumn->GetEntries().size())
            mPresetColumn->GetEntries()[size_t(position)]->SetToggleState(true);
        presetName = elements[size_t(current)].preset.name;
        mPresetCommentsChanged(mPresetManager.GetCurrentPreset().mId.mComment);
    }
    else
        mPresetCommentsChanged(std::string());
    mPresetNameChanged(presetName);
    const std::string shown = IsValidSong(mShownSong) ? mPlaylists->GetCurrentSongs()[size_t(mShownSong)].name : "";
    mSongPresetNameChanged(shown + " : " + presetName);
}

// Sends the comment alone, as the names come from the playlist. The conditions keep out the
// comment of a preset that the view does not show as loaded, such as one of another song.
void PlaylistLivePanel::OnCurrentPresetChanged()
{
    if (mPlaylists == nullptr || !mPlaylists->IsPlaylistMode())
        return;
    const int32_t current = mPlaylists->GetLoadedIndex();
    const auto& elements = mPlaylists->GetElements();
    if (current < 0 || size_t(current) >= elements.size() || elements[size_t(current)].isSong ||
        mPlaylists->GetSongOfElement(current).idx != mShownSong)
        return;
    mPresetCommentsChanged(mPresetManager.GetCurrentPreset().mId.mComment);
}

// Marks the cursor's preset, which is separate from the lit, loaded one. Earlier marks are cleared
// before the index is acted on, so index 0, a negative one or one past the end just removes the
// highlight.
void PlaylistLivePanel::OnSelectedElementChanged(int32_t inIndex)
{
    if (mPlaylists == nullptr || mPresetColumn == nullptr)
        return;
    const auto& elements = mPlaylists->GetElements();
    const bool valid = inIndex > 0 && size_t(inIndex) < elements.size();
    const int32_t preset = valid ? elements[size_t(inIndex)].preset.idx : -1;
    const int32_t song = valid ? elements[size_t(inIndex)].preset.songIdx : -1;
    const auto& entries = mPresetColumn->GetEntries();
    for (const auto& entry : entries)
    {
        entry->SetOverrideColour(kNone);
        entry->repaint();
    }
    if (preset == -1 || song == -1)
        return;
    if (song != mShownSong)
    {
        // Shown once the song is: the next rebuild applies it.
        mHighlightPending = true;
        return;
    }
    if (preset < 0 || size_t(preset) >= entries.size())
        return;
    PresetLiveComponent& entry = *entries[size_t(preset)];
    entry.SetOverrideColour(entry.GetToggleState() ? mBackgroundColourActive : mHoverColour);
    entry.repaint();
}

void PlaylistLivePanel::ShowElement(int32_t inIndex)
{
    AutoScrollToIndex(inIndex);
}

// Turns the element into a song and a preset position at once and posts the rest. The entries may
// have changed when the task runs, so it tests both positions against them again.
void PlaylistLivePanel::AutoScrollToIndex(int32_t inIndex)
{
    if (mSongViewport == nullptr || mPlaylists == nullptr)
        return;
    const auto& elements = mPlaylists->GetElements();
    if (inIndex <= 0 || size_t(inIndex) >= elements.size())
        return;
    const int32_t preset = elements[size_t(inIndex)].preset.idx;
    const int32_t song = elements[size_t(inIndex)].preset.songIdx;
    if (song < 0 || size_t(song) >= mSongEntries.size())
        return;
    juce::MessageManager::callAsync([this, alive = std::weak_ptr<bool>(mAlive), preset, song] {
        if (alive.expired())
            return;
        // The song is shown first, because the rebuild fills the column with the presets that the
        // scrolling below looks up.
        if (song != mShownSong)
        {
            mShownSong = song;
            OnPlaylistChanged();
        }
        if (size_t(song) < mSongEntries.size())
            Centre(*mSongViewport, *mSongEntries[size_t(song)]);
        // The first preset of a song never scrolls the column.
        if (preset >= 1 && mPresetColumn != nullptr && mPresetColumn->GetContentViewport() != nullptr &&
            size_t(preset) < mPresetColumn->GetEntries().size())
            Centre(*mPresetColumn->GetContentViewport(), *mPresetColumn->GetEntries()[size_t(preset)]);
    });
}

// Loads the song's first preset, unless the loaded element already belongs to the song, and then
// shows the song. A song without presets is shown with nothing loaded. The first preset follows
// the header: header 3 gives element 4.
void PlaylistLivePanel::ShowSong(int32_t inSong)
{
    if (mPlaylists == nullptr)
        return;
    if (inSong >= 0 && inSong != mPlaylists->GetSongOfElement(mPlaylists->GetLoadedIndex()).idx)
    {
        const int32_t header = HeaderOfSong(inSong);
        if (IsValidSong(inSong) && !mPlaylists->GetCurrentSongs()[size_t(inSong)].presets.empty() && header >= 0)
            mPlaylists->SelectElement(header + 1, false);
    }
    if (inSong != mShownSong)
    {
        mShownSong = inSong;
        OnPlaylistChanged();
    }
}

// Moves to the next or previous preset across song borders, without wrapping. With header, preset,
// preset, header, preset and element 2 loaded, a forward step passes 3 and loads 4; with -1 loaded
// it starts at element 0. If just headers remain in that direction, the loop ends without loading.
void PlaylistLivePanel::StepPreset(bool inForward)
{
    if (mPlaylists == nullptr)
        return;
    const auto& elements = mPlaylists->GetElements();
    const auto count = int32_t(elements.size());
    const int32_t current = mPlaylists->GetLoadedIndex();
    if (inForward ? current >= count - 1 : current <= 0)
        return;
    // Song rows are passed, the model's current row following; the first preset row is loaded.
    for (int32_t i = current + (inForward ? 1 : -1); inForward ? i < count : i >= 0; i += inForward ? 1 : -1)
    {
        if (!elements[size_t(i)].isSong)
        {
            mPlaylists->SelectElement(i, false);
            return;
        }
        mPlaylists->SetLoadedIndex(i);
    }
}

// Takes the plain arrow keys even when there is no preset to step to; false leaves other keys, and
// arrows with a modifier, to JUCE's further handling.
bool PlaylistLivePanel::keyPressed(const juce::KeyPress& inKey)
{
    const bool plain = !inKey.getModifiers().isAnyModifierKeyDown();
    if (plain && inKey.getKeyCode() == juce::KeyPress::downKey)
        StepPreset(true);
    else if (plain && inKey.getKeyCode() == juce::KeyPress::upKey)
        StepPreset(false);
    else
        return false;
    return true;
}

void PlaylistLivePanel::ShowChoosePlaylistMenu()
{
    const std::vector<std::string> names = mPlaylists->GetPlaylistNames();
    const std::string current = mPlaylists->GetCurrentPlaylistName();
    juce::PopupMenu menu;
    // Item ids start at 1, as JUCE answers 0 for a dismissed menu.
    for (size_t i = 0; i < names.size(); ++i)
        menu.addItem(int(i) + 1, names[i], true, names[i] == current);
    // The names are copied into the callback, so a choice maps to the list that was offered even
    // if the playlists change meanwhile.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(mChoosePlaylistButton),
                       [this, alive = std::weak_ptr<bool>(mAlive), names, current](int inChoice) {
                           if (alive.expired() || inChoice < 1 || size_t(inChoice) > names.size())
                               return;
                           const std::string& chosen = names[size_t(inChoice) - 1];
                           if (chosen == current)
                               return;
                           mPlaylists->SetPlaylist(chosen);
                           StepPreset(true);
                       });
}

void PlaylistLivePanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == nullptr || mPlaylists == nullptr)
        return;
    if (inComponent == mChoosePlaylistButton)
    {
        ShowChoosePlaylistMenu();
        return;
    }
    if (auto* preset = dynamic_cast<PresetLiveComponent*>(inComponent))
    {
        const int32_t song = preset->mSongIndex;
        const int32_t position = preset->mPresetIndex;
        if (song < 0 || position < 0 || !IsValidSong(song) ||
            size_t(position) >= mPlaylists->GetCurrentSongs()[size_t(song)].presets.size())
            return;
        // Position 2 in a song whose header is element 3 is element 3 + 1 + 2 = 6.
        if (const int32_t header = HeaderOfSong(song); header >= 0)
            mPlaylists->SelectElement(header + 1 + position, false);
        return;
    }
    for (size_t i = 0; i < mSongEntries.size(); ++i)
        if (mSongEntries[i].get() == inComponent)
        {
            // The press toggled the entry; the shown song alone stays lit.
            mSongEntries[i]->SetToggleState(int32_t(i) == mShownSong);
            // ShowSong may destroy the entry whose click is still being handled, so it runs after
            // this callback has returned.
            juce::MessageManager::callAsync([this, alive = std::weak_ptr<bool>(mAlive), song = int32_t(i)] {
                if (!alive.expired())
                    ShowSong(song);
            });
            return;
        }
}

void PlaylistLivePanel::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent)
{
    // The column's entries have gone before it tells.
    if (inComponent == mPresetColumn)
        mPresetColumn = nullptr;
    else if (inComponent == mChoosePlaylistButton)
        mChoosePlaylistButton = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
