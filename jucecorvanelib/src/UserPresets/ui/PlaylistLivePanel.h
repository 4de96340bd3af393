#pragma once
// The stage view of the current playlist, element "liveplaylistpanel": a column of large song
// entries (inside the zoomable "Playlist Live Viewport") beside the preset column "Live Playlist
// Component" of the shown song, and the button "Stage Choose Playlist Menu Button" that offers the
// instrument's playlists; all three are required when the interface is built. A click on a preset
// loads it, a click on a song shows it (and loads its first preset); the arrow keys and the slots
// "previous-preset", "next-preset", "previous-song", "next-song" step. The signals
// "song-name-changed", "preset-name-changed", "preset-comments-changed" and
// "song-preset-name-changed" (a text each) tell the labels what to show. The view follows the
// playlist model, whose view it is, and rebuilds its entries at every change and layout; the
// preset's comment is read again when the preset manager has the loaded preset.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLiveItems.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PlaylistController;
class PlaylistLiveComponent;
class ZoomableComponent;

class PlaylistLivePanel : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IPlaylistController::IView,
                          public IPresetManager::IListener,
                          public PlaylistLiveItemAttributes
{
public:
    static PlaylistLivePanel* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                     IPresetManager& ioManager);
    // Throws std::runtime_error without a preset browser controller.
    PlaylistLivePanel(const std::string& inName, IPresetManager& ioManager);
    ~PlaylistLivePanel() override;

    // CException when one of the three components is missing or of another kind.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    bool keyPressed(const juce::KeyPress& inKey) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    // IPlaylistController::IView
    void OnPlaylistChanged() override;
    void OnCurrentElementChanged(int32_t inIndex) override;
    void ShowElement(int32_t inIndex) override;
    void OnSelectedElementChanged(int32_t inIndex) override;

    // IPresetManager::IListener: the loaded preset's comment once its load has ended, when the
    // preset is one of the shown song's.
    void OnCurrentPresetChanged() override;

    // Scrolls the song (and the preset column) to the element, showing its song (posted).
    void AutoScrollToIndex(int32_t inIndex);
    void ShowSong(int32_t inSong);
    void StepPreset(bool inForward);

    int32_t GetShownSong() const { return mShownSong; }
    const std::vector<std::unique_ptr<PlaylistLiveItem>>& GetSongEntries() const { return mSongEntries; }
    PlaylistLiveComponent* GetPresetColumn() const { return mPresetColumn; }

private:
    void ListenToPresetEntries(bool inListen);
    void ShowChoosePlaylistMenu();
    bool IsValidSong(int32_t inSong) const;
    // The element of the song's header, -1 when none.
    int32_t HeaderOfSong(int32_t inSong) const;

    IPresetManager& mPresetManager;
    PlaylistController* mPlaylists = nullptr;
    ZoomableComponent* mSongViewport = nullptr;
    DeclarativeUI::SmartComponent* mChoosePlaylistButton = nullptr;
    PlaylistLiveComponent* mPresetColumn = nullptr;
    int32_t mShownSong = 0;
    bool mHighlightPending = false;
    DeclarativeUI::Signal<void(const std::string&)> mSongNameChanged;
    DeclarativeUI::Signal<void(const std::string&)> mPresetNameChanged;
    DeclarativeUI::Signal<void(const std::string&)> mPresetCommentsChanged;
    DeclarativeUI::Signal<void(const std::string&)> mSongPresetNameChanged;
    std::vector<std::unique_ptr<PlaylistLiveItem>> mSongEntries;
    // Posted tasks hold it weakly: they do nothing once the panel went.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
