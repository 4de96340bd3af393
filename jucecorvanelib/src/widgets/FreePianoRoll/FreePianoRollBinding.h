#pragma once
// What the free piano roll and its velocity lane share: their parameters by role, and the
// transport they both show (running, playback position, used track length) with the narrow
// strips that a change of it repaints.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SShared;

// The id of each role from the element's "param" list (kNoParam for a role it leaves out); a name
// that is no role throws the parameter list's CException.
std::vector<uint32_t> ReadRoleIds(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                  const std::vector<std::string>& inRoleNames);
// The distinct ids bound, in role order.
std::vector<uint32_t> BoundRoleIds(const std::vector<uint32_t>& inRoleIds);
// The role of the id, -1 (logged) for an id that is none of them.
int32_t RoleOfParam(const std::vector<uint32_t>& inRoleIds, int32_t inParamId, size_t inEntries);
// The index of the parameter's current value (its rounded value without names).
int32_t StepIndexOf(const DeclarativeUI::IParameterController& inController);

struct FreePianoRollTransport
{
    bool mPlaying = false;
    float mPosition = 0.0f;   // beats
    uint32_t mTrackLength = 0;

    // Each stores the value and repaints the strips it moves (of a component showing inBeats beats).
    void SetPlaying(bool inPlaying, juce::Component& ioShown, uint32_t inBeats, float inScale);
    void SetPosition(float inPosition, juce::Component& ioShown, uint32_t inBeats, float inScale);
    void SetTrackLength(uint32_t inLength, juce::Component& ioShown, uint32_t inBeats, float inScale);
};

// Repaints the strip from 2 x scale pixels left of the beat, inWidthBeats beats and 10 x scale
// pixels wide, over the component's height.
void RepaintBeats(juce::Component& ioShown, uint32_t inBeats, float inScale, float inBeat, float inWidthBeats = 0.0f);

} // namespace Corvane::JuceCorvaneLib
