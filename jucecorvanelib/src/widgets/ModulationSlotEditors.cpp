/*
 * Implements the two pop-up editors for a model where a destination has a fixed number of slots,
 * each holding an amount and, at the next position, the chosen source. Step 0 means no source and
 * step n means source n - 1; an amount of 0.5 is neutral. The source editor finds, fills and
 * empties slots, while the destination editor lists where a source is used. Assign leaves a
 * parameter gesture open, which KeepAssignment, Unassign or the next Assign closes.
 */
#include "jucecorvanelib/src/widgets/ModulationSlotEditors.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

// ---- the source editor -------------------------------------------------------------------------

SourceEditorWithSlots* SourceEditorWithSlots::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     SShared& ioShared)
{
    const ParamListDescription description = ReadEditorParams(inNode, inName, ioShared, {});
    return new SourceEditorWithSlots(inNode, inName, ioShared, description);
}

// The slots base takes counts that the editor base has read, so the editor base must come first in
// the class's base list.
SourceEditorWithSlots::SourceEditorWithSlots(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared, const ParamListDescription& inParams)
    : SourceEditorBase(inNode, inName, ioShared),
      ModulationSlotsParamController(this, inParams, mDestCount, mSrcCount, mSrcLimit)
{
}

// Both conditions are needed: a slot with a source but a neutral amount counts as free, and Assign
// may overwrite it.
bool SourceEditorWithSlots::Carries(uint32_t inSlot, uint32_t inDest) const
{
    const size_t amount = AmountPosition(inSlot, inDest);
    return StepAt(amount + 1) != 0 && ValueAt(amount) != 0.5f;
}

std::vector<ModulationAssignment> SourceEditorWithSlots::GetAssignments(uint32_t inDest)
{
    std::vector<ModulationAssignment> assignments;
    if (inDest >= mSlotDestCount)
        return assignments;
    for (uint32_t slot = 0; slot < mSlotCount; ++slot)
        if (Carries(slot, inDest))
        {
            ModulationAssignment assignment;
            // Undoes the offset that reserves step 0 for no source: step 3 is source 2. Carries
            // has already ruled out step 0.
            assignment.mSource = uint8_t(StepAt(AmountPosition(slot, inDest) + 1) - 1);
            assignment.mAmountId = IdAt(AmountPosition(slot, inDest));
            assignments.push_back(assignment);
        }
    return assignments;
}

// Takes the lowest free slot and returns its amount id, by which the caller later keeps or removes
// the assignment. With all slots taken it returns nullopt, having written nothing and left an open
// gesture alone.
std::optional<int32_t> SourceEditorWithSlots::Assign(uint8_t inSource, uint32_t inDest)
{
    if (inDest >= mSlotDestCount)
        return std::nullopt;
    for (uint32_t slot = 0; slot < mSlotCount; ++slot)
    {
        if (Carries(slot, inDest))
            continue;
        const size_t amount = AmountPosition(slot, inDest);
        // Closes a gesture still open from an earlier Assign before mGesturePosition is
        // overwritten; its two controllers would otherwise never get their EndGesture.
        EndGesture();
        for (const size_t position : {amount, amount + 1})
            if (IParameterController* controller = GetParameterControllerAtIndex(position))
                controller->BeginGesture();
        mGesturePosition = amount;
        // Normalised with the same offset of one: source 2 of 8 is written as 3 / 8 = 0.375. The
        // test for zero avoids a division by zero.
        WriteAt(amount + 1, mSlotSrcCount == 0 ? 0.0f : float(inSource + 1) / float(mSlotSrcCount));
        // Starts 0.125 above neutral, because at 0.5 the slot would still count as free.
        WriteAt(amount, 0.625f);
        return IdAt(amount);
    }
    return std::nullopt;
}

void SourceEditorWithSlots::Unassign(int32_t inAmountId)
{
    for (uint32_t slot = 0; slot < mSlotCount; ++slot)
        for (uint32_t d = 0; d < mSlotDestCount; ++d)
        {
            const size_t amount = AmountPosition(slot, d);
            if (IdAt(amount) != inAmountId)
                continue;
            // Both values are reset before the gesture closes, so the undoing belongs to the same
            // gesture as the assignment. An amount id that matches no slot changes nothing.
            WriteAt(amount, 0.5f);
            WriteAt(amount + 1, 0.0f);
            if (mGesturePosition == amount)
                EndGesture();
            return;
        }
}

// The values were already written by Assign, so keeping them just means ending the gesture.
// Another assignment's id leaves it open.
void SourceEditorWithSlots::KeepAssignment(int32_t inId)
{
    if (mGesturePosition.has_value() && IdAt(*mGesturePosition) == inId)
        EndGesture();
}

// Does nothing when no gesture is open, so callers need not check. It covers the same two
// positions that Assign began.
void SourceEditorWithSlots::EndGesture()
{
    if (!mGesturePosition.has_value())
        return;
    for (const size_t position : {*mGesturePosition, *mGesturePosition + 1})
        if (IParameterController* controller = GetParameterControllerAtIndex(position))
            controller->EndGesture();
    mGesturePosition.reset();
}

// ---- the destination editor --------------------------------------------------------------------

DestinationEditorWithSlots* DestinationEditorWithSlots::Create(const rapidxml::xml_node<char>* inNode,
                                                               const std::string& inName, SShared& ioShared)
{
    const ParamListDescription description = ReadEditorParams(inNode, inName, ioShared, {});
    return new DestinationEditorWithSlots(inNode, inName, ioShared, description);
}

DestinationEditorWithSlots::DestinationEditorWithSlots(const rapidxml::xml_node<char>* inNode,
                                                       const std::string& inName, SShared& ioShared,
                                                       const ParamListDescription& inParams)
    : DestinationEditorBase(inNode, inName, ioShared),
      ModulationSlotsParamController(this, inParams, mDestCount, mSrcCount, mSrcLimit)
{
}

// First records the used slots of all sources in mUsedSlots, then picks those of the one asked
// for. Entries come by destination, then by slot, and a destination appears twice if two of its
// slots carry the source.
std::vector<DestinationEntry> DestinationEditorWithSlots::GetDestinationsOfSource(uint32_t inSource)
{
    mUsedSlots.clear();
    std::vector<DestinationEntry> entries;
    if (mSlotDestCount == 0 || mSlotCount == 0)
        return entries;
    for (uint32_t d = 0; d < mSlotDestCount; ++d)
        for (uint32_t slot = 0; slot < mSlotCount; ++slot)
        {
            const size_t amount = AmountPosition(slot, d);
            const int32_t step = StepAt(amount + 1);
            // The same test as SourceEditorWithSlots::Carries; the two must agree or the editors
            // would show different assignments.
            if (step != 0 && ValueAt(amount) != 0.5f)
                mUsedSlots.push_back({uint32_t(step - 1), d, slot});
        }
    for (const auto& [source, d, slot] : mUsedSlots)
        if (source == inSource)
        {
            const size_t amount = AmountPosition(slot, d);
            // In the full layout the source activations come first, then groups of three per slot
            // and destination, the activation last. With 8 sources and 4 destinations, slot 1 of
            // destination 2 is at 8 + 3 x (4 x 1 + 2) + 2 = 28.
            const int32_t activation = mFullLayout ? IdAt(mSlotSrcCount + 3 * (mSlotDestCount * slot + d) + 2) : -1;
            entries.push_back(
                {IdAt(amount), activation, int32_t(d), d < mDestNames.size() ? mDestNames[d] : std::string(), -1, -1});
        }
    return entries;
}

int32_t DestinationEditorWithSlots::GetSourceActivationParamId(uint32_t inSource)
{
    // The source's index is directly its position, as these activations open the full layout.
    return mFullLayout && inSource < mSlotSrcCount ? IdAt(inSource) : -1;
}

} // namespace Corvane::JuceCorvaneLib
