#pragma once
// The stage view's preset column, element "liveplaylistcomponent": one large entry a preset of
// the song the stage view shows, one under the other; the column is as high as its entries (1
// pixel and hidden without any). It scrolls inside the zoomable "Playlist Content Viewport",
// required when the interface is built. The panel ("liveplaylistpanel") fills it and listens to
// its entries.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistRecords.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLiveItems.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ZoomableComponent;

class PlaylistLiveComponent : public DeclarativeUI::SmartComponent, public PlaylistLiveItemAttributes
{
public:
    static PlaylistLiveComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    explicit PlaylistLiveComponent(const std::string& inName) : SmartComponent(inName) {}

    // The song's presets as entries; a preset without a name or a file gets none.
    void SetSong(const std::string& inName, int32_t inSongIndex, const std::vector<PlaylistPresetInfo>& inPresets);
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;

    const std::vector<std::unique_ptr<PresetLiveComponent>>& GetEntries() const { return mEntries; }
    ZoomableComponent* GetContentViewport() const { return mContentViewport; }
    const std::string& GetSongName() const { return mSongName; }

private:
    std::string mSongName;
    std::vector<PlaylistPresetInfo> mPresets;
    std::vector<std::unique_ptr<PresetLiveComponent>> mEntries;
    ZoomableComponent* mContentViewport = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
