// What host writes mean beyond a parameter value: program changes select presets of the preset
// browser's list, bank select picks playlists and songs.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <cmath>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kProgramChangeChannels = 16;

// A normalized MIDI value as the 0..127 number it carries, rounded half away from zero.
int32_t MidiNumberOf(float inNormalized)
{
    const float scaled = inNormalized * 127.0f;
    return int32_t(scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f);
}
} // namespace

bool BaseController::HandleProgramChangeParam(uint32_t inId, int32_t inChannelSetting, float inValue)
{
    const ParamDescriptor* descriptor = GetSlotParamDescriptor(inId);
    const auto first = GetReservedHostParamId(ReservedHost::kProgramChange, 0);
    if (descriptor == nullptr || (descriptor->mVstFlags & kVstProgramChange) != kVstProgramChange || !first ||
        inId < *first || inId - *first >= kProgramChangeChannels)
        return false;
    const int32_t channel = int32_t(inId - *first);
    CLOG("midi", 2, "Program Change message catch to select a preset chan ", channel, " val ", inValue);
    if (inChannelSetting != 0 && inChannelSetting - 1 != channel)
        return false;
    if (!mPresetManager)
        return true;
    mPresetManager->SendUsageEventSimple("Preset", "CC Program Change", false);
    // With a playlist current, the number counts its presets from the chosen song on.
    if (JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(*mPresetManager))
    {
        if (browser->IsPlaylistMode())
            browser->GetPlaylistController()->SelectEntryInSong(MidiNumberOf(inValue));
        else
            browser->LoadPresetAtIndex(MidiNumberOf(inValue));
    }
    return true;
}

Steinberg::tresult BaseController::HandleBankSelect(int32_t inController, int32_t inChannel, double inValue)
{
    const bool song = inController == 32;
    CLOG("midi", 2, song ? "Midi message catch to select a song " : "Midi message catch to select a playlist ",
         inController, " chan ", inChannel, " val ", float(inValue));
    if (mMidiChannelIndex != 0 && mMidiChannelIndex != inChannel + 1)
        return Steinberg::kResultOk;
    if (!mPresetManager)
    {
        CLOG("midi", 0, "[bank select] preset browser not available");
        return Steinberg::kResultOk;
    }
    mPresetManager->SendUsageEventSimple("Preset", song ? "CC LSB" : "CC MSB", false);
    // Numbers beyond the playlists or songs are ignored by the browser.
    if (JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(*mPresetManager))
    {
        const int32_t number = MidiNumberOf(float(inValue));
        if (song)
            browser->SetPlaylistSongCursor(number);
        else
            browser->SelectPlaylistByIndex(number);
    }
    return Steinberg::kResultOk;
}

} // namespace Corvane::VodizivUdo
