/*
 * Draws a roll's selection against time, scaled so that the track's maximum length fills the
 * width. Create reads the length and the roll's name, InitSpecificFromXML the look, and
 * InitAfterAllGUILoaded then follows the named roll. From there the listener calls store the
 * latest notes and range and ask for a repaint; PaintContent works from those two stored values
 * and does not query the roll.
 */
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollRangeDisplay.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr float kMaxFloat = 3.4028235e38f;
} // namespace

FreePianoRollRangeDisplay* FreePianoRollRangeDisplay::Create(const Node* inNode, const std::string& inName,
                                                             SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const int32_t trackMax = XMLUtils::GetBoundedAttribute<int32_t>("track-max-length", inNode, style, 32,
                                                                    ioShared.mDoubleConstants, 2147483647);
    // "nb-notes" is read for the documents that give it; the capacity stays the roll's.
    XMLUtils::GetBoundedAttribute<int32_t>("nb-notes", inNode, style, int32_t(kFreePianoRollCapacity),
                                           ioShared.mDoubleConstants, 2147483647);
    // The clamp comes before the conversion: -1 cast to uint32_t would be a track of 4294967295
    // beats. A length of 0 is accepted and makes PaintContent draw nothing of its own.
    return new FreePianoRollRangeDisplay(inName, uint32_t(std::max(trackMax, 0)),
                                         XMLUtils::GetResolvedStringAttribute(ioShared, "free-piano-roll", inNode, style, ""));
}

FreePianoRollRangeDisplay::FreePianoRollRangeDisplay(const std::string& inName, uint32_t inTrackMaxLength,
                                                     std::string inRollName)
    : SmartComponent(inName), mTrackMaxLength(inTrackMaxLength), mRollName(std::move(inRollName))
{
}

void FreePianoRollRangeDisplay::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    const std::pair<const char*, juce::Colour*> colours[] = {
        {"range-color", &mLook.mRange}, {"selected-notes-color", &mLook.mSelectedNotes}, {"cursor-color", &mLook.mCursor}};
    // A colour that is not given leaves the default from Look in place. The sizes below get the
    // same effect by passing their current value as the default.
    for (const auto& [name, colour] : colours)
        if (const auto read = AColour::GetOptionalColourAttribute(name, inNode, inStyle, ioShared))
            *colour = *read;
    const std::pair<const char*, float*> sizes[] = {{"range-height", &mLook.mRangeHeight},
                                                    {"selected-notes-height", &mLook.mSelectedNotesHeight},
                                                    {"cursor-height", &mLook.mCursorHeight},
                                                    {"cursor-width", &mLook.mCursorWidth}};
    for (const auto& [name, size] : sizes)
        *size = XMLUtils::GetBoundedAttribute<float>(name, inNode, inStyle, *size, ioShared.mDoubleConstants, kMaxFloat);
}

void FreePianoRollRangeDisplay::InitAfterAllGUILoaded(SShared& ioShared)
{
    // Following by name is left to this step rather than done in the constructor, since the roll
    // has to exist to be found.
    Follow(ioShared, mRollName);
}

void FreePianoRollRangeDisplay::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    repaint();
}

void FreePianoRollRangeDisplay::OnNotesChanged(const FreePianoRollNoteList& inNotes)
{
    mNotes = inNotes;
    repaint();
}

void FreePianoRollRangeDisplay::OnRangeChanged(const FreePianoRollRange& inRange)
{
    mSelection = inRange;
    repaint();
}

void FreePianoRollRangeDisplay::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    if (mTrackMaxLength == 0)
        return;
    const float scale = GetScale(), h = float(getHeight());
    const float stepWidth = float(getWidth()) / float(mTrackMaxLength);
    if (mSelection.mStart == mSelection.mEnd)
    {
        const float x = mSelection.mStart * stepWidth, ch = mLook.mCursorHeight * scale;
        const float half = 0.5f * mLook.mCursorWidth * scale;
        g.setColour(mLook.mCursor);
        g.fillRect(juce::Rectangle<float>(x - 1.5f * scale, h - ch, 3.0f * scale, ch));
        juce::Path marker;
        // The triangle points down from the top of the cursor line: with a cursor width of 10 at
        // scale 1 it spans 5 pixels to each side and its tip lies 5 pixels lower.
        marker.addTriangle(x - half, h - ch, x + half, h - ch, x, h - ch + half);
        g.fillPath(marker);
    }
    else
    {
        float lo = mSelection.mStart, hi = mSelection.mEnd;
        // A reversed range counts as no range of its own. The bounds start inside out (33 and -1
        // for a track of 32), so the selected notes alone determine the bar.
        if (lo > hi)
        {
            lo = float(mTrackMaxLength) + 1.0f;
            hi = -1.0f;
        }
        for (const FreePianoRollNote& note : mNotes)
            if (note.IsSelected())
            {
                // A range of 4 to 8 with a selected note from 3.5 to 6 gives a bar from 3.5 to 8.
                lo = std::min(lo, note.mStart);
                hi = std::max(hi, note.End());
            }
        // Still false after a reversed range without selected notes, in which case no bar is
        // drawn.
        if (lo < hi)
        {
            g.setColour(mLook.mRange);
            g.fillRect(juce::Rectangle<float>(lo * stepWidth, 0.0f, (hi - lo) * stepWidth, mLook.mRangeHeight * scale));
        }
    }
    // Drawn last so that the small bars lie on top of the range bar, and outside the branch so
    // that they also appear beside a cursor.
    g.setColour(mLook.mSelectedNotes);
    for (const FreePianoRollNote& note : mNotes)
        if (note.IsSelected())
            g.fillRect(juce::Rectangle<float>(note.mStart * stepWidth, 0.0f, note.mLength * stepWidth,
                                              mLook.mSelectedNotesHeight * scale));
}

} // namespace Corvane::JuceCorvaneLib
