/*
 * Carries a parameter from its XML name to a partial repaint. ReadRoleIds yields one id per role,
 * BoundRoleIds reduces that list to the ids a widget registers, and RoleOfParam leads from a
 * changed id back to its role. The transport setters then compare the new value with the stored
 * one and, when they differ, invalidate the strips concerned through RepaintBeats.
 */
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollBinding.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/GuiLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

std::vector<uint32_t> ReadRoleIds(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                  const std::vector<std::string>& inRoleNames)
{
    const ParamListDescription params = ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, inRoleNames);
    const SmartComponent named(inName);
    std::vector<uint32_t> ids;
    for (int32_t id : IViewControlledWithParamList::GetParamIdsFromNames(
             &named, uint32_t(inRoleNames.size()), params.mSupportedNames, params.mIds, params.mTitles))
        ids.push_back(id == -1 ? IViewControlled::kNoParam : uint32_t(id));
    return ids;
}

// The first occurrence fixes the place: {5, kNoParam, 5, 9} becomes {5, 9}.
std::vector<uint32_t> BoundRoleIds(const std::vector<uint32_t>& inRoleIds)
{
    std::vector<uint32_t> bound;
    for (uint32_t id : inRoleIds)
        if (id != IViewControlled::kNoParam && std::find(bound.begin(), bound.end(), id) == bound.end())
            bound.push_back(id);
    return bound;
}

int32_t RoleOfParam(const std::vector<uint32_t>& inRoleIds, int32_t inParamId, size_t inEntries)
{
    // The first match counts, so a parameter bound to two roles acts for the earlier one.
    const auto role = std::find(inRoleIds.begin(), inRoleIds.end(), uint32_t(inParamId));
    if (role != inRoleIds.end())
        return int32_t(role - inRoleIds.begin());
    JCL_LOG_AT("gui", CLog::kWarning, "Cannot find param id " + std::to_string(inParamId) +
                                          " on the parameter controller list (size:" + std::to_string(inEntries) + ")");
    return -1;
}

int32_t StepIndexOf(const IParameterController& inController)
{
    const int32_t count = inController.GetDiscreteValueCount();
    const float value = inController.GetValue();
    // With 5 discrete values, 0.5 gives lround(0.5 x 4) = 2.
    return count > 1 ? int32_t(std::lround(value * float(count - 1))) : int32_t(std::lround(value));
}

void RepaintBeats(juce::Component& ioShown, uint32_t inBeats, float inScale, float inBeat, float inWidthBeats)
{
    const float pxPerBeat = inBeats > 0 ? float(ioShown.getWidth()) / float(inBeats) : 0.0f;
    // With 320 pixels for 32 beats at scale 1, beat 4 lies at 40 and pixels 38 to 48 are
    // repainted. The margins leave room for the rounding and thickness of a drawn line.
    ioShown.repaint(juce::Rectangle<float>(inBeat * pxPerBeat - 2.0f * inScale, 0.0f,
                                           inWidthBeats * pxPerBeat + 10.0f * inScale, float(ioShown.getHeight()))
                        .getSmallestIntegerContainer()
                        .getIntersection(ioShown.getLocalBounds()));
}

void FreePianoRollTransport::SetPlaying(bool inPlaying, juce::Component& ioShown, uint32_t inBeats, float inScale)
{
    if (inPlaying == mPlaying)
        return;
    mPlaying = inPlaying;
    RepaintBeats(ioShown, inBeats, inScale, mPosition);
}

void FreePianoRollTransport::SetPosition(float inPosition, juce::Component& ioShown, uint32_t inBeats, float inScale)
{
    if (inPosition == mPosition)
        return;
    // The strip at the old position is invalidated before mPosition changes, or the old line would
    // stay on screen.
    RepaintBeats(ioShown, inBeats, inScale, mPosition);
    mPosition = inPosition;
    RepaintBeats(ioShown, inBeats, inScale, mPosition);
}

void FreePianoRollTransport::SetTrackLength(uint32_t inLength, juce::Component& ioShown, uint32_t inBeats, float inScale)
{
    if (inLength == mTrackLength)
        return;
    const uint32_t old = mTrackLength;
    mTrackLength = inLength;
    // Going from 16 to 12 repaints 4 beats from beat 12; ordering the two lengths first keeps the
    // unsigned difference from wrapping.
    RepaintBeats(ioShown, inBeats, inScale, float(std::min(old, inLength)),
                 float(std::max(old, inLength) - std::min(old, inLength)));
}

} // namespace Corvane::JuceCorvaneLib
