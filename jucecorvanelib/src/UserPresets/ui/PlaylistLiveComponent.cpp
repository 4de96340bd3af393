/*
 * Turns a song's preset records into a stack of entry components and keeps the column's height
 * equal to that stack. SetSong discards the old entries and builds new ones with the current scale
 * and the attributes read in Create, so those must be read first. Later layouts only lay out the
 * existing entries and fit the column again.
 */
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLiveComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kContentViewportName = "Playlist Content Viewport";
}

PlaylistLiveComponent* PlaylistLiveComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     SShared& ioShared)
{
    auto column = std::make_unique<PlaylistLiveComponent>(inName);
    column->ReadLiveItemAttributes(inNode, ioShared);
    return column.release();
}

void PlaylistLiveComponent::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    const auto found = ioShared.mSharedComponents.find(kContentViewportName);
    mContentViewport = found == ioShared.mSharedComponents.end() ? nullptr : dynamic_cast<ZoomableComponent*>(found->second);
    // A missing viewport, or a component of another type under that name, stops the interface from
    // being built.
    if (mContentViewport == nullptr)
        throw CException("Cannot find zoomable parent of PlaylistLiveComponent(" + getName().toStdString() + ") named " +
                             kContentViewportName,
                         "InitAfterAllGUILoaded", 90);
}

void PlaylistLiveComponent::SetSong(const std::string& inName, int32_t inSongIndex,
                                    const std::vector<PlaylistPresetInfo>& inPresets)
{
    mSongName = inName;
    mPresets = inPresets;
    removeAllChildren();
    mEntries.clear();
    const float scale = GetScale();
    const int height = EntryHeight(mItemHeight, scale);
    const juce::Font font = GetDrawable().GetTextDrawable().GetFont().withHeight(EntryFontHeight(height));
    int y = 0;
    for (const PlaylistPresetInfo& preset : mPresets)
    {
        if (preset.name.empty() || preset.filePath.empty())
            continue;
        auto entry = std::make_unique<PresetLiveComponent>(preset.name);
        entry->mSongIndex = inSongIndex;
        // Keeps the record's own index, not the position in the column, so skipped presets do not
        // shift it.
        entry->mPresetIndex = preset.idx;
        entry->setVisible(true);
        entry->setBounds(0, y, getWidth(), height);
        entry->SetBackgroundColourInactive(GetDrawable().mBackground.GetColour());
        entry->SetText(preset.name);
        entry->SetToggleState(false);
        entry->GetDrawable().SetFont(font, true);
        // Has to precede the entry's layout, which reads the left margin set here.
        ApplyTo(*entry, scale);
        entry->UpdateLayout();
        addAndMakeVisible(*entry);
        // The next entry starts where this one ends: with a height of 60 they sit at 0, 60 and
        // 120, and a skipped preset leaves no gap.
        y = entry->getBottom();
        mEntries.push_back(std::move(entry));
    }
    FitToEntries(*this, mEntries.empty() ? 0 : mEntries.back()->getBottom());
}

void PlaylistLiveComponent::UpdateLayout()
{
    for (const auto& entry : mEntries)
        entry->UpdateLayout();
    SmartComponent::UpdateLayout();
    // Comes after the base layout so that the height taken from the entries has the last word.
    FitToEntries(*this, mEntries.empty() ? 0 : mEntries.back()->getBottom());
}

} // namespace Corvane::JuceCorvaneLib
