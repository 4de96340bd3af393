/*
 * Draws a keyboard with one row for each note and turns drags on it into scrolling or vertical
 * zooming of a linked component. The settings come from XML, and the linked component is looked up
 * by name once the whole interface is loaded; until then a drag only records the pointer. Painting
 * and hovering share one geometry: the row height is the ruler's height divided by the note count,
 * with rows counted down from the highest note. A press stores the pointer's screen position,
 * which each drag event compares with its own and then replaces, so drags work in small steps.
 */
#include "jucecorvanelib/src/widgets/PianoRuler.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollNotes.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;
// The largest finite float, handed over with "max-zoom".
constexpr float kPianoRulerMaxFloat = 3.4028235e38f;
// Centred horizontally, at the bottom.
const juce::Justification kLabelJustification(20);
} // namespace

PianoRuler* PianoRuler::Create(const Node* /*inNode*/, const std::string& inName, SShared& /*ioShared*/)
{
    return new PianoRuler(inName);
}

PianoRuler::PianoRuler(const std::string& inName) : SmartComponent(inName)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void PianoRuler::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    // Each member's current value goes in with its attribute name, and a colour is replaced only
    // when its attribute yields one, so the black and white defaults otherwise stay.
    mZoomableName = XMLUtils::GetResolvedStringAttribute(ioShared, "zoomable-comp", inNode, inStyle, mZoomableName);
    mMinimumNote = XMLUtils::GetBoundedAttribute<int32_t>("minimum-midi-note", inNode, inStyle, mMinimumNote,
                                                          ioShared.mDoubleConstants, 2147483647);
    mNoteCount = XMLUtils::GetBoundedAttribute<int32_t>("nb-notes", inNode, inStyle, mNoteCount, ioShared.mDoubleConstants,
                                                        2147483647);
    mMaxZoom = XMLUtils::GetBoundedAttribute<float>("max-zoom", inNode, inStyle, mMaxZoom, ioShared.mDoubleConstants, kPianoRulerMaxFloat);
    if (const auto black = AColour::GetOptionalColourAttribute("black-keys-color", inNode, inStyle, ioShared))
        mBlackKeys = *black;
    if (const auto white = AColour::GetOptionalColourAttribute("white-keys-color", inNode, inStyle, ioShared))
        mWhiteKeys = *white;
}

void PianoRuler::InitAfterAllGUILoaded(SShared& ioShared)
{
    // The lookup waits for this stage because the zoomable component may be created after the
    // ruler. The cast gives null for a component of another type, which is reported here rather
    // than at the first drag.
    SmartComponent* found = GetRequiredComponent(ioShared, mZoomableName, "", "");
    mZoomable = dynamic_cast<ZoomableComponent*>(found);
    if (mZoomable == nullptr)
        throw CException("Mandatory component " + mZoomableName + " has wrong type.", "GetRequiredComponentAs", __LINE__);
}

bool PianoRuler::RegisterSlotImpl(const std::string& inName)
{
    // Names other than this one go on to the base class, so its slots stay available.
    if (inName != "SetHoveredNote")
        return SmartComponent::RegisterSlotImpl(inName);
    RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inNote) { SetHoveredNote(inNote); });
    return true;
}

void PianoRuler::SetHoveredNote(int32_t inNote)
{
    mHoveredNote = inNote;
    repaint();
}

std::string PianoRuler::NoteLabel(int32_t inNote)
{
    static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The second remainder keeps the index within 0 to 11 for negative notes too: -1 % 12 is -1,
    // and adding 12 gives 11, "B". For 61 the index is 1 and the octave 61 / 12 - 2 = 3, so the
    // label is "C#3".
    const int32_t pitchClass = ((inNote % 12) + 12) % 12;
    // Octaves counted from -2 (note 0 is C-2), the division rounding towards zero as written.
    return std::string(names[pitchClass]) + std::to_string(inNote / 12 - 2);
}

void PianoRuler::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    repaint();
}

void PianoRuler::PaintContent(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int32_t n = mNoteCount, min = mMinimumNote;
    // Leaves before the row height is divided by the count.
    if (n <= 0)
        return;
    const float kh = float(h) / float(n), hw = 0.5f * float(w);
    for (int32_t i = 0; i < n; ++i)
    {
        // Row 0 is the highest note, min + n - 1: with 128 notes from 0, the top row is 127 and
        // the bottom row 0.
        g.setColour(JuceCorvaneLib::IsBlackKey(min + n - 1 - i) ? mBlackKeys : mWhiteKeys);
        g.fillRect(juce::Rectangle<float>(hw, float(i) * kh, float(w), kh));
    }
    const TextDrawable& text = GetDrawable().GetTextDrawable();
    const juce::Colour textColour = text.GetColour();
    const juce::Colour strokeColour = GetDrawable().mBorder.GetColour();
    const juce::Font font = text.GetFont();
    g.setFont(font);
    // Measures a label as its glyphs' bounding box, rounded to whole pixels; x holds the width and
    // y the height.
    const auto size = [&](const std::string& inLabel) {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText(font, inLabel, 0.0f, 0.0f);
        const juce::Rectangle<float> box = glyphs.getBoundingBox(0, -1, true);
        return juce::Point<int>(int(std::lround(box.getWidth())), int(std::lround(box.getHeight())));
    };
    juce::Rectangle<int> hover;
    if (mHoveredNote >= 0)
    {
        const std::string label = NoteLabel(mHoveredNote);
        const juce::Point<int> box = size(label);
        // The lower edge of the hovered note's row. With a height of 512, 128 notes from 0 and
        // note 60, rows are 4 pixels high and the edge is at (128 - 60) * 4 = 272.
        const int yb = int(float(n + min - mHoveredNote) * kh + 0.5f);
        // The cast selects the 8-bit alpha overload: 204 of 255, about 80 percent opaque.
        g.setColour(textColour.withAlpha(uint8_t(0xCC)));
        g.drawText(label, juce::Rectangle<int>(0, yb - (box.y + 1), int(hw), box.y + 1), kLabelJustification, true);
        g.setColour(strokeColour);
        if (w > 0)
            g.fillRect(0, yb, w, 1);
        // Kept for the loop below, which drops a C label that would collide with this one. It
        // stays empty when no note is hovered.
        hover = {0, yb - (box.y + 1), box.x, box.y};
    }
    // Runs over row edges, one more than there are rows. Edge i is the lower edge of the row of
    // note min + n - i, so a line at C or F separates it from the B or E below, where two white
    // keys meet with no black key between them.
    for (int32_t i = 0; i <= n; ++i)
    {
        const int y = int(float(i) * kh + 0.5f);
        const int32_t note = min + n - i;
        const int32_t pitchClass = ((note % 12) + 12) % 12;
        if (pitchClass == 5)
        {
            g.setColour(strokeColour);
            if (hw < float(w))
                g.fillRect(juce::Rectangle<float>(hw, float(y), hw, 1.0f));
        }
        else if (pitchClass == 0)
        {
            const std::string label = "C" + std::to_string(note / 12 - 2);
            const juce::Point<int> box = size(label);
            const juce::Rectangle<int> labelBox(0, y - (box.y + 1), box.x, box.y);
            // Both boxes start at x = 0, so only their heights decide whether they overlap. The C
            // then keeps its line in the key half but loses its name and the line's left part;
            // this includes the case where the hovered note is that C.
            if (!hover.isEmpty() && !labelBox.isEmpty() && hover.intersects(labelBox))
            {
                g.setColour(strokeColour);
                if (hw < float(w))
                    g.fillRect(juce::Rectangle<float>(hw, float(y), float(w) - hw, 1.0f));
                continue;
            }
            g.setColour(textColour);
            g.drawText(label, juce::Rectangle<int>(0, y - (box.y + 1), int(hw), box.y + 1), kLabelJustification, true);
            g.setColour(strokeColour);
            if (w > 0)
                g.fillRect(0, y, w, 1);
        }
    }
}

void PianoRuler::mouseDown(const juce::MouseEvent& inEvent)
{
    // Screen coordinates keep the measured steps right even if the ruler itself moves during the
    // drag.
    mLastPointer = localPointToGlobal(inEvent.position).roundToInt();
}

void PianoRuler::mouseDrag(const juce::MouseEvent& inEvent)
{
    const juce::Point<int> at = localPointToGlobal(inEvent.position).roundToInt();
    // dx is positive to the left and dy positive downwards.
    const int dx = mLastPointer.x - at.x, dy = at.y - mLastPointer.y;
    mLastPointer = at;
    if (mZoomable == nullptr)
        return;
    // A tie counts as vertical, so only a step that is more horizontal than vertical zooms.
    if (std::abs(dx) <= std::abs(dy))
    {
        // The content follows the pointer, as a hand drags it.
        const juce::Point<int> view = mZoomable->GetViewport().getViewPosition();
        mZoomable->ScrollTo({view.x, view.y - dy});
        return;
    }
    SmartComponent* content = mZoomable->GetAttached();
    if (content == nullptr || content->getHeight() <= 0)
        return;
    const float most = GetScale() * float(content->GetDeclaredHeight()) * mMaxZoom;
    // Each pixel changes the height by one percent: 10 pixels to the right make dx -10 and the
    // factor 1.1. The cap stops growth at the declared height times the scale and the maximum
    // zoom.
    const float factor = std::min(most / float(content->getHeight()), 1.0f - 0.01f * float(dx));
    // With a factor of 1.1 and the pointer at y = 100, the top moves up by 10 pixels.
    const int top = content->getY() - int((factor - 1.0f) * inEvent.position.y);
    // The lower limit is applied last, so it wins over the zoom cap when the zoomable component is
    // the taller of the two.
    const int height = std::max(int(float(content->getHeight()) * factor), mZoomable->getHeight());
    content->setBounds(content->getX(), top, content->getWidth(), height);
}

} // namespace Corvane::JuceCorvaneLib
