// The step piano roll's painting: beats of four steps in two shades (black keys' rows darker when
// asked), the grid, the notes (labelled with their first parameter when asked), the outlines of
// the edited and selected notes, each row's track length and playback line, the inactive cover
// and the rubber band.
#include "jucecorvanelib/src/widgets/PianoRoll.h"

#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollNotes.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// The caller must have set the note colour already, as the bar uses whatever colour is current
// unless mParam2AsVelocity asks for one made from the second parameter. PaintContent sets mSteps
// once before its note loop and relies on this method to leave that colour in place.
void PianoRoll::DrawNote(juce::Graphics& g, const std::string& inLabel, juce::Justification inJustification, float inX,
                         float inY, float inLength, float inCellWidth, float inCellHeight, float inSecondParam)
{
    if (mLook.mParam2AsVelocity)
        g.setColour(GetNoteColour(inSecondParam));
    // The bar stops 0.05 of a cell short, so that a note directly followed by another keeps a
    // visible gap: length 1 fills 0.95 of a cell, length 0.5 fills 0.45.
    const float barWidth = (inLength - 0.05f) * inCellWidth;
    g.fillRect(juce::Rectangle<float>(inX, inY + 0.025f * inCellHeight, barWidth, 0.95f * inCellHeight));
    if (mLook.mShowParamInStep && IsBound(kParam1Role) && !inLabel.empty())
    {
        const TextDrawable& text = GetDrawable().GetTextDrawable();
        // A fully transparent text colour would make the label invisible, so white takes its
        // place.
        g.setColour(text.GetColour().isTransparent() ? juce::Colours::white : text.GetColour());
        g.setFont(text.GetFont());
        g.drawText(inLabel,
                   juce::Rectangle<int>(int(inX + 0.1f * inCellWidth), int(inY + 0.025f * inCellHeight),
                                        int(0.8f * barWidth), int(0.95f * inCellHeight)),
                   inJustification, true);
    }
    // The velocity colour or the label colour may have replaced the current one; without this line
    // the next note drawn would inherit it.
    g.setColour(mLook.mSteps);
}

void PianoRoll::PaintContent(juce::Graphics& g)
{
    const uint32_t rows = mGrid.Rows(), steps = mGrid.Steps();
    // Both counts are divisors below, so an empty grid has to leave here.
    if (rows == 0 || steps == 0)
        return;
    const float w = float(getWidth()), h = float(getHeight());
    const float cw = w / float(steps), ch = h / float(rows);

    // With fewer than four steps, beats would be 0 and the beat width a division by zero, so no
    // background is drawn.
    if (steps >= 4)
    {
        const uint32_t beats = steps / 4;
        const float bw = w / float(beats);
        for (uint32_t b = 0; b < beats; ++b)
            for (uint32_t r = 0; r < rows; ++r)
            {
                juce::Colour colour = b % 2 == 0 ? mLook.mDark : mLook.mLight;
                // Rows count downwards from the highest pitch, hence the subtraction: row 0 with
                // offset 0 gives 11, row 1 gives 10. The second modulo keeps a negative offset in
                // range; offset -1 at row 0 gives 11 - 11 = 0.
                const int32_t semitone = 11 - ((int32_t(r) + mLook.mKeyRowsOffset) % 12 + 12) % 12;
                if (mLook.mColorKeyRows && IsBlackKey(semitone))
                {
                    // Scales a channel to five sixths, cutting the fraction off: 100 becomes 83.
                    // Alpha is passed on unscaled, so a translucent background stays as
                    // translucent.
                    const auto darker = [](uint8_t inValue) { return uint8_t(float(inValue) * 0.8333333f); };
                    colour = juce::Colour(darker(colour.getRed()), darker(colour.getGreen()), darker(colour.getBlue()),
                                          colour.getAlpha());
                }
                g.setColour(colour);
                g.fillRect(juce::Rectangle<float>(float(b) * bw, float(r) * ch, bw, ch));
            }
    }
    g.setColour(mLook.mLines);
    for (uint32_t i = 0; i < steps; ++i)
        g.fillRect(int(float(i) * cw + 0.5f), 0, 1, getHeight());
    for (uint32_t i = 0; i < rows; ++i)
        g.fillRect(0, int(float(i) * ch + 0.5f), getWidth(), 1);

    g.setColour(mLook.mSteps);
    const bool labelled = mLook.mShowParamInStep && IsBound(kParam1Role);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t s = 0; s < steps; ++s)
        {
            // Only start cells hold a length, so a long note is drawn once, from its first cell.
            const float length = mGrid.Length(int32_t(r), int32_t(s));
            if (!(length > 0.0f))
                continue;
            const float x = float(s) * w / float(steps), y = float(r) * h / float(rows);
            const size_t cell = mGrid.Index(int32_t(r), int32_t(s));
            if (!labelled)
            {
                DrawNote(g, {}, juce::Justification::centred, x, y, length, cw, ch, 1.0f);
                continue;
            }
            // The second grid is read only when its role is bound; otherwise 1 is used.
            const float second = IsBound(kParam2Role) ? mGrid.mParam2[cell] : 1.0f;
            const float first = mGrid.mParam1[cell];
            if (mLook.mParam1AsNote)
            {
                // Scales the normalised value to a note number and rounds to the nearest: with a
                // count of 127, 0.5 gives 63.5 and so note 64. Justification 9 is JUCE's left plus
                // top, 36 below is centred both ways.
                const float index = std::round(first * float(GetNoteCount()));
                DrawNote(g, NoteName(int32_t(index)), juce::Justification(9), x, y, length, cw, ch, second);
                continue;
            }
            const DeclarativeUI::IParameterController* controller = RoleController(kParam1Role);
            const float plain = controller != nullptr ? controller->ToPlain(std::clamp(first, 0.0f, 1.0f)) : first;
            const long shown = std::lround(plain);
            if (shown != 0)
                DrawNote(g, std::to_string(shown), juce::Justification(36), x, y, length, cw, ch, second);
        }

    const bool withSelection = mGrid.mOptions.mMultiSelect && !mGrid.mSelection.empty();
    if (mGrid.mOptions.mStepEdit && mGrid.mEditedLength > 0.0f)
    {
        g.setColour(mLook.mEdited);
        // With a selection, each note is outlined at its pending place and stretched by the same
        // change as the edited note. If the press length was 2 and the edited length is now 3, a
        // selected note of length 1 gets an outline of 2 cells less the 0.05 gap.
        if (withSelection)
            for (const PianoRollCell& note : mGrid.mSelection)
                g.drawRect(juce::Rectangle<float>(w * float(note.mStep + mGrid.mStepOffset) / float(steps),
                                                  h * float(note.mRow + mGrid.mRowOffset) / float(rows) + 0.025f * ch,
                                                  (mGrid.mEditedLength - 0.05f - mGrid.mPressLength +
                                                   mGrid.Length(note.mRow, note.mStep)) * cw,
                                                  0.95f * ch),
                           1.0f);
        else
        {
            // The single edited note is held inside the grid, so its outline stays at the border
            // when the pending offset points further out.
            const int32_t row = std::clamp(mGrid.mEdited.mRow + mGrid.mRowOffset, 0, int32_t(rows) - 1);
            const int32_t step = std::clamp(mGrid.mEdited.mStep + mGrid.mStepOffset, 0, int32_t(steps) - 1);
            g.drawRect(juce::Rectangle<float>(w * float(step) / float(steps), h * float(row) / float(rows) + 0.025f * ch,
                                              (mGrid.mEditedLength - 0.05f) * cw, 0.95f * ch),
                       1.0f);
        }
    }

    for (uint32_t r = 0; r < rows; ++r)
    {
        const float y0 = float(r) * ch, y1 = float(r + 1) * ch;
        int x = int(mTrackLengths[r] * cw);
        // A track as long as the grid would put its line just past the last pixel column; one
        // pixel back keeps it visible, and the cover after it then has width 0.
        if (x == getWidth())
            --x;
        g.setColour(mLook.mTrackLength);
        g.fillRect(juce::Rectangle<float>(float(x), y0, 1.0f, y1 - y0));
        g.setColour(mLook.mInactive);
        g.fillRect(juce::Rectangle<float>(float(x + 1), y0, w - 1.0f - float(x), ch));
        if (mRunning)
        {
            // The step part is rounded like the grid lines, so at position 0 within a whole step
            // the playback line lies exactly on that step's line.
            const int at = int(mCurrentSteps[r] * cw + 0.5f) + int(mPositionsInStep[r] * cw);
            g.setColour(mLook.mPlayback);
            g.fillRect(juce::Rectangle<float>(float(at), y0, 1.0f, y1 - y0));
        }
    }
    // Covers what has been drawn so far; the rubber band and the selection outlines come later and
    // stay at full strength.
    if (!mActive)
    {
        g.setColour(mLook.mInactive);
        g.fillRect(getLocalBounds());
    }
    if (mEditMode == kRubberBand)
    {
        g.setColour(juce::Colours::white);
        // mBand is in cells, not pixels: first column, first row, number of columns, number of
        // rows.
        g.drawRect(juce::Rectangle<float>(w * float(mBand[0]) / float(steps), h * float(mBand[1]) / float(rows),
                                          float(mBand[2]) * cw, float(mBand[3]) * ch),
                   2.0f);
    }
    if (mGrid.mOptions.mMultiSelect)
    {
        g.setColour(mLook.mEdited);
        // These outlines use the stored cells and lengths without pending offsets, so during a
        // drag the old places stay marked beside the outlines of the new ones.
        for (const PianoRollCell& note : mGrid.mSelection)
            g.drawRect(juce::Rectangle<float>(w * float(note.mStep) / float(steps),
                                              h * float(note.mRow) / float(rows) + 0.025f * ch,
                                              (mGrid.Length(note.mRow, note.mStep) - 0.05f) * cw, 0.95f * ch),
                       1.0f);
    }
}

} // namespace Corvane::JuceCorvaneLib
