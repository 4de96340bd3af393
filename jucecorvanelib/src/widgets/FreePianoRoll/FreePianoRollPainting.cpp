// The free piano roll's painting: bars of four beats with the scale's rows tinted and the black
// keys' rows darker, beat and row lines, the cursor, the drag guide, the notes coloured by
// velocity, the used track length, the playback line and the rubber band.
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRoll.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Scales each channel to five sixths, rounding down (200 becomes 166), and keeps the alpha.
juce::Colour Darkened(juce::Colour inColour)
{
    const auto channel = [](uint8_t inValue) { return uint8_t(int(inValue) * 5 / 6); };
    return juce::Colour(channel(inColour.getRed()), channel(inColour.getGreen()), channel(inColour.getBlue()),
                        inColour.getAlpha());
}
} // namespace

// Takes a velocity from 0 to 1 and fades the note colour for soft notes without losing it:
// saturation keeps at least 0.2 of its value and brightness 0.6. At 0.5 the factors are 0.6 and
// 0.8.
juce::Colour FreePianoRoll::GetNoteColour(float inVelocity) const
{
    const juce::Colour base = mColours.mNotes;
    const juce::Colour saturated =
        base.withSaturation(std::min(1.0f, base.getSaturation() * (0.2f + 0.8f * inVelocity)));
    return saturated.withBrightness(std::min(1.0f, saturated.getBrightness() * (0.6f + 0.4f * inVelocity)));
}

void FreePianoRoll::PaintContent(juce::Graphics& g)
{
    const float width = float(getWidth()), height = float(getHeight());
    const uint32_t beats = mModel.mTrackMaxLength, rows = mModel.mRows;
    // Both counts are divisors below.
    if (beats == 0 || rows == 0)
        return;
    const float pxPerBeat = width / float(beats), rowHeight = height / float(rows), scale = GetScale();

    // With fewer than four beats the bar count would be 0 and the bar width a division by zero.
    if (beats >= 4)
    {
        const uint32_t bars = beats / 4;
        const float barWidth = width / float(bars);
        for (uint32_t b = 0; b < bars; ++b)
            for (uint32_t r = 0; r < rows; ++r)
            {
                // Row 0 is the top row and holds the highest pitch: with a lowest note of 36 and
                // 24 rows, row 0 is 59 and row 23 is 36.
                const int32_t pitch = mModel.mMinMidiNote + int32_t(rows) - 1 - int32_t(r);
                juce::Colour colour = b % 2 == 0 ? mColours.mDark : mColours.mLight;
                if (mModel.mScaleIndex != 0 && IsInScale(pitch, mModel.mScaleIndex))
                    colour = colour.interpolatedWith(mColours.mNotes, 0.25f);
                // Darkening follows the scale tint, so a black key's row inside the scale shows
                // both.
                if (IsBlackKey(pitch))
                    colour = Darkened(colour);
                g.setColour(colour);
                g.fillRect(juce::Rectangle<float>(float(b) * barWidth, float(r) * rowHeight, barWidth, rowHeight));
            }
    }
    g.setColour(mColours.mLines);
    for (uint32_t i = 0; i < beats; ++i)
        g.fillRect(int(float(i) * pxPerBeat + 0.5f), 0, 1, getHeight());
    for (uint32_t i = 0; i < rows; ++i)
        g.fillRect(0, int(float(i) * rowHeight + 0.5f), getWidth(), 1);

    const FreePianoRollRange range = mModel.DisplayedRange();
    // An empty range is drawn as a cursor line centred on its beat; a range with some length gets
    // no mark here.
    if (range.mStart == range.mEnd)
    {
        g.setColour(mColours.mCursor);
        g.fillRect(juce::Rectangle<float>(range.mStart * pxPerBeat - 1.5f * scale, 0.0f, 3.0f * scale, height));
    }

    const FreePianoRollNoteList& notes = mModel.Current();
    const int32_t hovered = mModel.mHoveredIndex;
    // The guide follows the edge being dragged: the end while resizing the end, otherwise the
    // start. It doubles in width while snapping holds. The index is checked against the current
    // list before it is used.
    if (mModel.mEditing && hovered >= 0 && uint32_t(hovered) < notes.mCount)
    {
        const FreePianoRollNote& note = notes[size_t(hovered)];
        const float at = (mModel.mDragMode == FreePianoRollModel::kResizeEnd ? note.End() : note.mStart) * pxPerBeat;
        g.setColour(juce::Colours::black);
        g.fillRect(juce::Rectangle<float>(at, 0.0f, (mModel.mSnapEngaged && !mModel.mFineDrag ? 4.0f : 2.0f) * scale,
                                          height));
    }

    for (const FreePianoRollNote& note : notes)
    {
        // The same pitch-to-row mapping as the background, solved for the row: pitch 59 gives 24 +
        // 36 - 1 - 59 = 0. Notes shorter than 0.1 beat are drawn at that length so that they stay
        // visible.
        const juce::Rectangle<float> bar(note.mStart * pxPerBeat,
                                         float(int32_t(rows) + mModel.mMinMidiNote - 1 - int32_t(note.mPitch)) * rowHeight,
                                         std::max(note.mLength, 0.1f) * pxPerBeat, rowHeight);
        juce::Colour colour = GetNoteColour(float(note.mVelocity) / 127.0f);
        // Half a turn of the hue gives the complementary colour, which sets the note apart
        // whatever its velocity.
        if ((note.mFlags & FreePianoRollNote::kHighlighted) != 0)
            colour = colour.withRotatedHue(0.5f);
        g.setColour(colour);
        g.fillRect(bar);
        g.setColour(note.IsSelected() ? mColours.mEdited : juce::Colours::black);
        g.drawRect(bar, 1.0f);
    }

    float x = float(mModel.mTrackLength) * pxPerBeat;
    // A track length equal to the full width would put the line just past the last pixel column,
    // so it is pulled back inside.
    if (x == width)
        x -= 2.0f * scale;
    g.setColour(mColours.mTrackLength);
    g.fillRect(int(x), 0, 1, getHeight());
    g.setColour(mColours.mInactive);
    // Painted after the notes, so notes beyond the track length are covered by the inactive colour
    // too.
    g.fillRect(juce::Rectangle<float>(x + 1.0f, 0.0f, width - 1.0f - x, height));

    if (mTransport.mPlaying)
    {
        g.setColour(mColours.mPlayback);
        g.fillRect(int(mTransport.mPosition * pxPerBeat), 0, 1, getHeight());
    }
    if (mModel.mDragMode == FreePianoRollModel::kRubberBand)
    {
        const float* band = mModel.mBand;
        g.setColour(juce::Colours::white);
        // The band holds beat, row, width and height with rows counted from the bottom, so its top
        // edge on screen is rows - (row + height).
        g.drawRect(juce::Rectangle<float>(band[0] * pxPerBeat, (float(rows) - band[1] - band[3]) * rowHeight,
                                          band[2] * pxPerBeat, band[3] * rowHeight),
                   2.0f);
    }
}

} // namespace Corvane::JuceCorvaneLib
