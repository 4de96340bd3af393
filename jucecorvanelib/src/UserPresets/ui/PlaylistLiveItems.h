#pragma once
// The entries of the stage view and the look they share. A song entry ("PlaylistLiveItem") and a
// preset entry ("PresetLiveComponent", with the song and the preset it stands for) are toggle
// buttons; the panel and the preset column read their look from the element's attributes
// "item-text-color-active", "item-text-color-inactive", "item-bg-color-active",
// "item-hover-color", "item-height" (60) and "item-text-x-pos" (0), each from the element or its
// predefined style, and give it to every entry they make.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <rapidxml/rapidxml.hpp>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

// An entry whose text keeps clear of its left and right edges by the margins (scaled pixels).
class LiveEntry : public Button
{
public:
    explicit LiveEntry(const std::string& inName) : Button(inName, false) {}
    void UpdateLayout() override;
    float mLeftMargin = 0.0f;
    float mRightMargin = 0.0f;
};

class PlaylistLiveItem : public LiveEntry
{
public:
    using LiveEntry::LiveEntry;
};

class PresetLiveComponent : public LiveEntry
{
public:
    using LiveEntry::LiveEntry;
    int32_t mSongIndex = -1;
    int32_t mPresetIndex = -1;
};

struct PlaylistLiveItemAttributes
{
    juce::Colour mTextColourActive{0u};
    juce::Colour mTextColourInactive{0u};
    juce::Colour mBackgroundColourActive{0u};
    juce::Colour mHoverColour{0u};
    int mItemHeight = 60;
    int mTextX = 0;

    // A missing attribute keeps its value. CException for one of the wrong kind.
    void ReadLiveItemAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The entry's colours, justification and left margin at the scale.
    void ApplyTo(LiveEntry& ioEntry, float inScale) const;
    // The scaled entry height and the height of its font.
    static int EntryHeight(int inItemHeight, float inScale) { return int(inScale * float(inItemHeight)); }
    static float EntryFontHeight(int inEntryHeight) { return juce::jlimit(0.1f, 10000.0f, 0.44f * float(inEntryHeight)); }
    // The view as high as its entries (whose last ends at inBottom), or 1 pixel and hidden without
    // any.
    static void FitToEntries(juce::Component& ioView, int inBottom);
};

} // namespace Corvane::JuceCorvaneLib
