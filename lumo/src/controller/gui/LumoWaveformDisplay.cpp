/*
 * Draws two blocks of float samples as one continuous line. Finished loading, a resize and a
 * change of either parameter all lead to Rebuild, which fetches both blocks through SamplesOf, has
 * BuildPath lay them out and keeps the result only if it differs from the stored path; painting
 * then just strokes that path. The height recorded in UpdateAfterChildrenLoading is the scale for
 * margin and thickness, and until it is positive no line is built or stroked.
 */
#include "lumo/src/controller/gui/LumoWaveformDisplay.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>

namespace Corvane::Lumo
{

LumoWaveformDisplay* LumoWaveformDisplay::Create(const ProductElementContext& inContext)
{
    const std::vector<uint32_t> ids = ReadParameterList(inContext);
    // Checked before construction because the constructor takes the first two ids with at().
    // Further ids go to the base class but are not drawn.
    if (ids.size() < 2)
        throw CException("Lumo Waveform display " + inContext.mTitle + " takes at least 2 parameters ",
                         "LumoWaveformDisplay", __LINE__);
    auto display = std::make_unique<LumoWaveformDisplay>(inContext.mTitle, inContext.mShared.mParamControllerGenerator,
                                                         ids);
    const auto* style = JuceCorvaneLib::GetStyleNode(inContext.mShared, inContext.mNode.first_attribute("predefined-style"));
    // Without the attribute the colour keeps its initial 0x00000000, which is fully transparent.
    if (const auto* colour = XMLUtils::FindAttribute("waveform-color", &inContext.mNode, style))
        display->mColour = JuceCorvaneLib::AColour::GetColourFromAttribute(colour, inContext.mShared);
    return display.release();
}

LumoWaveformDisplay::LumoWaveformDisplay(const std::string& inName,
                                         JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mFirstId(inParamIds.at(0)),
      mSecondId(inParamIds.at(1))
{
}

juce::Path LumoWaveformDisplay::BuildPath(float inWidth, float inHeight, float inReferenceHeight, Samples inLeft,
                                          Samples inRight)
{
    // The margin is 12 pixels at the reference height and grows with it. Built at height 100 and
    // shown at 448 x 200, margin is 24, inner 152 and half 200, so sample 1 lies at y 24, sample 0
    // at 100 and sample -1 at 176.
    const float margin = 12.0f * inHeight / inReferenceHeight;
    const float inner = std::trunc(inHeight - 2.0f * margin);
    const float half = std::trunc((inWidth - 2.0f * margin) / 2.0f);
    // -1 on the lower edge of the inner area, +1 on its upper edge.
    const auto y = [&](float inSample) { return (margin + inner) - (inSample / 2.0f + 0.5f) * inner; };
    juce::Path path;
    if (inLeft.mCount == 0)
    {
        // Without a left cycle the line starts on the centre line, so the right one still shows.
        path.startNewSubPath(margin, y(0.0f));
        if (inRight.mCount == 0)
            return path;
    }
    else
        path.startNewSubPath(margin, y(inLeft.mData[0]));
    // The count is not 0 here, since two empty cycles returned above. Both halves share this step,
    // and dividing by the count leaves the last sample one step short of its half's end: 100
    // samples over 200 pixels end at 198.
    const float step = half / float(inLeft.mCount != 0 ? inLeft.mCount : inRight.mCount);
    for (size_t i = 0; i < inLeft.mCount; ++i)
        path.lineTo(margin + float(i) * step, y(inLeft.mData[i]));
    // Continuing with lineTo joins the last left sample to the first right one, which keeps both
    // cycles in one sub-path.
    for (size_t i = 0; i < inRight.mCount; ++i)
        path.lineTo(margin + half + float(i) * step, y(inRight.mData[i]));
    return path;
}

LumoWaveformDisplay::Samples LumoWaveformDisplay::SamplesOf(uint32_t inParamId) const
{
    const JuceCorvaneLib::DeclarativeUI::DataBlock block = GetParameterController(int32_t(inParamId))->GetData();
    if (block.mData == nullptr)
        return {};
    // The samples are not copied: the result points into the controller's block, so it is used at
    // once and not stored. Bytes that don't fill a whole float are dropped by the division.
    return {reinterpret_cast<const float*>(block.mData), block.mSize / sizeof(float)};
}

void LumoWaveformDisplay::Rebuild()
{
    if (mReferenceHeight <= 0 || getHeight() <= 0)
        return;
    juce::Path path = BuildPath(float(getWidth()), float(getHeight()), float(mReferenceHeight), SamplesOf(mFirstId),
                                SamplesOf(mSecondId));
    if (path == mPath)
        return;
    mPath.swapWithPath(path);
    ++mRepaints;
    repaint();
}

void LumoWaveformDisplay::UpdateAfterChildrenLoading()
{
    // Has to precede Rebuild, which returns early while this is 0.
    mReferenceHeight = getHeight();
    // The cycles the engine reported before the view was built.
    Rebuild();
}

void LumoWaveformDisplay::resized()
{
    SmartComponent::resized();
    Rebuild();
}

void LumoWaveformDisplay::ParameterValueChanged(int32_t inParamId)
{
    if (uint32_t(inParamId) == mFirstId || uint32_t(inParamId) == mSecondId)
        Rebuild();
}

juce::Colour LumoWaveformDisplay::GetLineColour() const
{
    // The uint8_t cast selects the 0 to 255 overload of withAlpha instead of the float one; 0x33
    // is 51 of 255, or 20 percent.
    return isEnabled() ? mColour : mColour.withAlpha(uint8_t(0x33));
}

void LumoWaveformDisplay::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    if (mReferenceHeight <= 0)
        return;
    g.setColour(GetLineColour());
    g.strokePath(mPath, juce::PathStrokeType(7.0f * float(getHeight()) / float(mReferenceHeight),
                                             juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace Corvane::Lumo
