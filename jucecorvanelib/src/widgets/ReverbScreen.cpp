/*
 * Builds a parameter-driven widget from an XML element, caches its parameter values and redraws
 * from that cache. Create settles the colour and the parameter ids; the constructor then loads the
 * starting values through ParameterValueChanged, the same path later notifications take. Painting
 * reads only the cached numbers and the component's bounds, so it never queries a controller.
 */
#include "jucecorvanelib/src/widgets/ReverbScreen.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

ReverbScreen* ReverbScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const juce::Colour colour = AColour::GetOptionalColourAttribute("color", inNode, style, ioShared)
                                    .value_or(juce::Colour(0xFF808080u));
    std::vector<uint32_t> ids = params.mParamIds;
    // The single id serves when no list was read; -1 means no parameter and leaves the list empty.
    if (ids.empty() && params.mParamId != -1)
        ids.push_back(uint32_t(params.mParamId));
    return new ReverbScreen(inName, colour, ioShared.mParamControllerGenerator, ids);
}

ReverbScreen::ReverbScreen(const std::string& inName, juce::Colour inColour,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mColour(inColour)
{
    // Loads the current values before the first paint; the handler ignores its argument, so the 0
    // selects nothing.
    ParameterValueChanged(0);
}

void ReverbScreen::ParameterValueChanged(int32_t /*inParamId*/)
{
    // The size, then the fill (a list of one has no fill).
    if (mParamControllers.size() > 0)
        mSize = GetParameterControllerAtIndex(0)->GetValue();
    if (mParamControllers.size() > 1)
        mFill = GetParameterControllerAtIndex(1)->GetValue();
    repaint();
}

int ReverbScreen::FillAlpha(float inFill)
{
    const float a = 0.5f * inFill;
    if (a <= 0.0f)
        return 0;
    if (a >= 1.0f)
        return 255;
    // Halves go to the even neighbour in the default rounding mode: fill 1 gives 127.5, hence 128,
    // and fill 0.5 gives 63.75, hence 64.
    return int(std::nearbyint(inFill * 127.5f));
}

void ReverbScreen::PaintContent(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Size 0 to 1 becomes a scale of 0.5 to 1. With width 200 and size 0.5, s is 0.75, fw 150, dx
    // 15 and l 25: the front spans x 25 to 160, the back x 53 to 174.
    const float s = 0.5f * mSize + 0.5f;
    const int fw = int(float(w) * s), fh = int(float(h) * s);
    const int dx = int(double(fw) * 0.1), dy = int(double(fh) * 0.1);
    const int l = (w - fw) / 2, t = (h - fh) / 2;
    const juce::Rectangle<float> front(float(l), float(t + dy), float(fw - dx), float(fh - dy));
    const juce::Rectangle<float> back(float(int(l + dx + 0.1 * (fw - dx))), float(t), float(int(0.9 * (fw - dx))),
                                      float(int(0.9 * (fh - dy))));
    juce::Path box;
    box.addRectangle(front);
    box.addRectangle(back);
    const auto join = [&](juce::Point<float> inFrom, juce::Point<float> inTo) {
        box.addLineSegment({inFrom, inTo}, 0.5f);
    };
    join(front.getTopLeft(), back.getTopLeft());
    join(front.getTopRight(), back.getTopRight());
    join(front.getBottomLeft(), back.getBottomLeft());
    join(front.getBottomRight(), back.getBottomRight());
    g.setColour(mColour.withAlpha(juce::uint8(FillAlpha(mFill))));
    g.fillPath(box);
    g.setColour(mColour);
    g.strokePath(box, juce::PathStrokeType(1.0f));
}

} // namespace Corvane::JuceCorvaneLib
