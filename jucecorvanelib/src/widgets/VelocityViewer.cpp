#include "jucecorvanelib/src/widgets/VelocityViewer.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool Shown(int inVelocity)
{
    return inVelocity >= 1 && inVelocity <= 127;
}

// The share of the scale below the velocity: it divides by 127, so 127 lands one step below the
// top band's centre.
float Fraction(int inVelocity)
{
    return float(inVelocity - 1) / 127.0f;
}

int Mark(int inVelocity, float inHeight, float inNotesHeight)
{
    return int((inHeight - inNotesHeight / 2.0f) - Fraction(inVelocity) * (inHeight - inNotesHeight));
}

int LabelTop(int inVelocity, int inHeight, int inLabelHeight)
{
    return int(float(inHeight - inLabelHeight) - Fraction(inVelocity) * float(inHeight - inLabelHeight));
}
} // namespace

VelocityViewer* VelocityViewer::Create(const rapidxml::xml_node<char>*, const std::string& inName, SShared&)
{
    return new VelocityViewer(inName);
}

void VelocityViewer::InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>*,
                                         SShared& ioShared)
{
    mNotesHeight = XMLUtils::GetBoundedAttribute<float>("notes-height", inNode, nullptr, 20.0f, ioShared.mDoubleConstants,
                                                        std::numeric_limits<float>::max());
}

bool VelocityViewer::RegisterSlotImpl(const std::string& inName)
{
    if (inName != "SetSelectedVelocityRange")
        return SmartComponent::RegisterSlotImpl(inName);
    RegisterSlot<void(int, int)>(inName, DeclarativeUI::e_void_int_int,
                                 [this](int inLow, int inHigh) { SetSelectedVelocityRange(inLow, inHigh); });
    return true;
}

void VelocityViewer::SetSelectedVelocityRange(int inLow, int inHigh)
{
    mLow = inLow;
    mHigh = inHigh;
    repaint();
}

VelocityViewer::Placement VelocityViewer::Place(int inLow, int inHigh, int inHeight, float inNotesHeight, int inLabelHeight)
{
    Placement place;
    const float h = float(inHeight);
    place.mMarkLow = Mark(inLow, h, inNotesHeight);
    place.mMarkHigh = Mark(inHigh, h, inNotesHeight);
    int a = LabelTop(inLow, inHeight, inLabelHeight);
    int b = LabelTop(inHigh, inHeight, inLabelHeight);
    if (inLow != inHigh)
    {
        // Apart by a label's height, then inside the viewer.
        if (a - b < inLabelHeight)
        {
            const int half = (inLabelHeight - (a - b)) / 2;
            a += half;
            b -= half;
        }
        if (b < 0)
        {
            a -= b;
            b = 0;
        }
        if (const int last = inHeight - inLabelHeight; a > last)
        {
            b -= a - last;
            a = last;
        }
    }
    place.mLabelLow = a;
    place.mLabelHigh = b;
    return place;
}

void VelocityViewer::PaintContent(juce::Graphics& g)
{
    if (!Shown(mLow) || !Shown(mHigh))
        return;
    const int w = getWidth(), h = getHeight();
    const float notesHeight = mNotesHeight * GetScale();
    const ADrawable& drawable = GetDrawable();
    const juce::Font font = drawable.mText.GetFont();
    g.setFont(font);
    const juce::String low(mLow), high(mHigh);
    const int labelHeight = mLow == mHigh ? int(std::lround(font.getHeight())) + 1 : int(font.getHeight() + 1.0f);
    const Placement place = Place(mLow, mHigh, h, notesHeight, labelHeight);

    g.setColour(drawable.mBorder.GetColour());
    if (w > 0)
    {
        g.fillRect(0.8f * float(w), float(place.mMarkLow), 0.2f * float(w), 1.0f);
        if (mLow != mHigh)
            g.fillRect(0.8f * float(w), float(place.mMarkHigh), 0.2f * float(w), 1.0f);
    }
    g.setColour(drawable.mText.GetColour());
    const int x = int(0.25f * float(w)), width = int(0.7f * float(w));
    const auto label = [&](const juce::String& inText, int inTop) {
        g.drawText(inText, x, inTop, width, labelHeight, juce::Justification(20), true);
    };
    label(low, place.mLabelLow);
    if (mLow != mHigh)
        label(high, place.mLabelHigh);
}

} // namespace Corvane::JuceCorvaneLib
