#pragma once
// The new-playlist button, element "newplaylistbutton" (a button's attributes): a click asks for
// a name (the first free "Playlist n") and makes an empty playlist with its first song; presets
// dropped on it (from a preset list) go into the playlist the name then makes; the slot
// "NewPlaylistFromToolbar" makes one of the rows selected in the browser (two or more) or of the
// current preset, "NewPlaylistFromResultList" one of the rows selected there. Slot "DragEnded" gives the button its plain look back after a drag.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetDragSource.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class PlaylistController;

class NewPlaylistButton : public Button,
                          public DeclarativeUI::ISmartComponentListener,
                          public PopupsHelper,
                          public juce::DragAndDropTarget
{
public:
    static NewPlaylistButton* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                     IPresetManager& ioManager);
    NewPlaylistButton(const std::string& inName, IPresetManager& ioManager, PlaylistController* ioPlaylists);
    ~NewPlaylistButton() override;

    void InitAfterAllGUILoaded(SShared& ioShared) override;
    // Opens the naming popup; the presets go into the playlist its name makes.
    void CreateNewPlaylist(std::vector<DraggedPreset> inPresets);
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragMove(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;

    bool IsDragHovered() const { return mDragHover; }

private:
    void ShowDragHover(bool inHover);

    IPresetManager& mManager;
    PlaylistController* mPlaylists;
    bool mDragHover = false;
};

} // namespace Corvane::JuceCorvaneLib
