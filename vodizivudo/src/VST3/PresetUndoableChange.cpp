/*
 * Keeps both sides of a preset load and hands one of them, with its modified mark, to the apply
 * callback: Redo the later side, Undo the earlier.
 */
#include "vodizivudo/src/VST3/PresetUndoableChange.h"

namespace Corvane::VodizivUdo
{

PresetUndoableChange::PresetUndoableChange(Apply inApply, bool inWasModified, bool inModifiedAfter,
                                           JuceCorvaneLib::PresetData inBefore,
                                           JuceCorvaneLib::PresetData inAfter, int32_t inPart,
                                           std::string inNameBefore, std::string inNameAfter,
                                           const std::string& inText)
    : mApply(std::move(inApply)), mWasModified(inWasModified), mModifiedAfter(inModifiedAfter), mBefore(std::move(inBefore)),
      mAfter(std::move(inAfter)), mPart(inPart), mNameBefore(std::move(inNameBefore)),
      mNameAfter(std::move(inNameAfter))
{
    // The label reads mAfter because inAfter has been moved from by now. Part 2 with a preset
    // named Pad gives "Preset Load (Part 2) : Pad".
    if (!inText.empty())
        mText = inText;
    else if (mPart != 0)
        mText = "Preset Load (Part " + std::to_string(mPart) + ") : " + mAfter.mId.mName;
    else
        mText = "Preset Load : " + mAfter.mId.mName;
}

bool PresetUndoableChange::Redo()
{
    mApply(mAfter, mModifiedAfter);
    return true;
}

bool PresetUndoableChange::Undo()
{
    mApply(mBefore, mWasModified);
    return true;
}

} // namespace Corvane::VodizivUdo
