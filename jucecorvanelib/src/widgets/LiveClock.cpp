/*
 * Turns the changes of one parameter into a short history of angles and paints that history as a
 * dial. ParameterValueChanged pushes the new angle to the front of mAngles, keeps the run of
 * angles rising towards the newest and asks for a repaint; PaintContent only reads the deque. The
 * history advances once per reported change, so the trail's length follows the changes and not the
 * time.
 */
#include "jucecorvanelib/src/widgets/LiveClock.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kTurn = juce::MathConstants<float>::twoPi;
// A slice wider than a turn less about a thousandth of pi draws its arc alone.
constexpr float kWholeTurn = 6.2800436f;
} // namespace

LiveClock* LiveClock::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    return new LiveClock(inName, ioShared.mParamControllerGenerator, uint32_t(parameter.mParamId));
}

LiveClock::LiveClock(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
}

const DeclarativeUI::AttributesMap& LiveClock::GetAttributesMap() const
{
    static const DeclarativeUI::AttributesMap table("liveclock", SmartComponent::GetAttributesMap());
    return table;
}

void LiveClock::ParameterValueChanged(int32_t)
{
    const size_t index = mCurrentParamIdx >= 0 ? size_t(mCurrentParamIdx) : 0;
    const DeclarativeUI::IParameterController* controller =
        index < GetEntries().size() ? GetParameterControllerAtIndex(index) : nullptr;
    if (controller == nullptr)
        return;
    // Newest first, so index 0 is the hand and pop_back drops the oldest.
    mAngles.push_front(controller->GetValue() * kTurn);
    if (mAngles.size() > kHistory)
        mAngles.pop_back();
    // A value lower than the one before counts as a wrap, and the older angles move down a turn
    // together, which keeps the distances between them. From 0.95 to 0.05 the older 5.97 becomes
    // -0.31 and the new one is 0.31, so the slice sweeps 0.63 forwards.
    if (mAngles.size() >= 2 && mAngles[0] < mAngles[1])
        for (size_t i = 1; i < mAngles.size(); ++i)
            mAngles[i] -= kTurn;
    UpdateLayout();
    repaint();
}

void LiveClock::PaintContent(juce::Graphics& g)
{
    const float w = float(getWidth()), h = float(getHeight());
    const float cx = w / 2.0f, cy = h / 2.0f, rx = 0.4f * w, ry = h / 2.0f - 0.1f * w;
    const auto point = [&](float inAngle) {
        // Sine for x and minus cosine for y put 0 at the top and run clockwise, the convention of
        // addCentredArc, so slice edges and hand meet.
        return juce::Point<float>(cx + rx * std::sin(inAngle), cy - ry * std::cos(inAngle));
    };
    const juce::PathStrokeType stroke(0.11f * w, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const juce::Colour background = GetDrawable().mBackground.GetColour();
    g.setColour(background);
    g.fillEllipse(0.0f, 0.0f, w, h);
    const auto dark = [](juce::uint8 inChannel) { return juce::uint8(inChannel * 5 / 7); };
    g.setColour(juce::Colour(dark(background.getRed()), dark(background.getGreen()), dark(background.getBlue()),
                             background.getAlpha()));
    juce::Path mark;
    mark.startNewSubPath(cx, 1.0f);
    mark.lineTo(cx, cy);
    g.strokePath(mark, stroke);
    if (mAngles.empty())
        return;
    const juce::Colour foreground = GetDrawable().mForeground.GetColour();
    const size_t n = mAngles.size();
    for (size_t i = 1; i < n; ++i)
    {
        // Goes from the oldest pair to the newest with rising opacity: of 16 angles the first
        // slice has 1/16 of the foreground's alpha, the last 15/16. A single angle gives no slice,
        // only the hand.
        const float a = mAngles[n - i], b = mAngles[n - i - 1];
        juce::Path slice;
        slice.startNewSubPath(point(a));
        slice.addCentredArc(cx, cy, rx, ry, 0.0f, a, b);
        if (std::abs(a - b) <= kWholeTurn)
            slice.lineTo(cx, cy);
        slice.closeSubPath();
        const int alpha = std::min(255, juce::roundToInt(float(foreground.getAlpha()) * float(i) / float(n)));
        g.setColour(foreground.withAlpha(juce::uint8(alpha)));
        if (!g.isClipEmpty())
            g.fillPath(slice);
    }
    juce::Path hand;
    hand.startNewSubPath(cx, cy);
    hand.lineTo(point(mAngles.front()));
    g.setColour(foreground);
    g.strokePath(hand, stroke);
}

} // namespace Corvane::JuceCorvaneLib
