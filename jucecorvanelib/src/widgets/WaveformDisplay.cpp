/*
 * Draws one cycle of an oscillator shape that follows two parameters. Create pairs each parameter
 * id with a title, and ParameterValueChanged uses that title to decide whether a value sets the
 * shape or the phase. PaintContent then computes one sample per pixel column with Samples, places
 * them with SampleY, and strokes and fills the resulting path. UpdateAfterChildrenLoading must
 * have recorded the initial height for the stroke to scale with later resizing.
 */
#include "jucecorvanelib/src/widgets/WaveformDisplay.h"

#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

WaveformDisplay* WaveformDisplay::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(params);
    auto display = std::make_unique<WaveformDisplay>(inName, ioShared.mParamControllerGenerator, ids);
    const std::vector<std::string>& titles = params.mParamNames;
    // Titles are matched to ids by position, so the loop below would read past the shorter list
    // without this check. The unique_ptr frees the display when it throws.
    if (ids.size() != titles.size())
        throw std::runtime_error("The lists of param id and param name must have the same size");
    for (size_t i = 0; i < ids.size(); ++i)
        display->mTitles[int32_t(ids[i])] = titles[i];
    if (const auto* colour = XMLUtils::FindAttribute("wave-color", inNode, nullptr))
        display->mWaveColour = AColour::GetColourFromAttribute(colour, ioShared);
    display->mCentred = XMLUtils::GetBoolAttribute("centered", inNode, nullptr, true, ioShared.mDoubleConstants);
    if (const auto* colour = XMLUtils::FindAttribute("axis-color", inNode, nullptr))
        display->mAxisColour = AColour::GetColourFromAttribute(colour, ioShared);
    return display.release();
}

WaveformDisplay::WaveformDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this)
{
}

void WaveformDisplay::UpdateAfterChildrenLoading()
{
    // Reference height for the stroke widths in PaintContent.
    mHeightAtLoad = getHeight();
    UpdateLayout();
}

void WaveformDisplay::ParameterValueChanged(int32_t inParamId)
{
    const auto title = mTitles.find(inParamId);
    const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    if (title != mTitles.end() && controller != nullptr)
    {
        const float value = controller->GetValue();
        // The normalised value is spread over the five shapes and truncated: 0.5 gives 2, the
        // rising saw, and only 1.0 reaches 4, the square.
        if (title->second == "WaveForm")
            mWaveform = int32_t(value * 4.0f);
        else if (title->second == "Phase")
            mPhase = value;
    }
    repaint();
}

std::vector<float> WaveformDisplay::Samples(int32_t inShape, float inPhase, bool inCentred, int inWidth)
{
    if (inShape < kSine || inShape > kSquare || inWidth <= 0)
        return {};
    std::vector<float> samples(static_cast<size_t>(inWidth));
    // The saws start at their middle when centred; the triangle and the square when not.
    const float offset = inShape == kRisingSaw || inShape == kFallingSaw ? (inCentred ? 0.5f : 0.0f)
                                                                         : (inCentred ? 0.0f : 0.5f);
    for (int i = 0; i < inWidth; ++i)
    {
        const float x = float(i) / float(inWidth);
        // Wraps the shifted position back into one cycle: x 0.75 with phase 0.5 and offset 0 gives
        // 1.25, hence 0.25.
        const float t = std::fmod(x + inPhase + offset, 1.0f);
        float s = 0.0f;
        switch (inShape)
        {
        case kSine: s = std::sin((inCentred ? 6.2831855f : -6.2831855f) * (x + inPhase)); break;
        // The two slopes meet at 1 for t = 0.5, and the second returns to -1 as t nears 1, so the
        // cycle joins up without a step.
        case kTriangle: s = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t; break;
        case kRisingSaw: s = 2.0f * t - 1.0f; break;
        case kFallingSaw: s = 1.0f - 2.0f * t; break;
        default: s = t < 0.5f ? 1.0f : -1.0f; break;
        }
        samples[size_t(i)] = s;
    }
    return samples;
}

int WaveformDisplay::SampleY(float inSample, float inNorm, int inHeight)
{
    // At height 110 half is 50, so with a norm of 1 the samples -1, 0 and 1 land on y 5, 55 and
    // 105. inNorm must not be zero.
    const float half = float(inHeight - 10) * 0.5f;
    return int(inSample * half / inNorm + half) + 5;
}

void WaveformDisplay::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const juce::Graphics::ScopedSaveState state(g);
    const int w = getWidth();
    const int h = getHeight();
    g.setColour(mAxisColour);
    if (w > 0)
        g.fillRect(0, h / 2, w, 1);
    if (mCentred && h > 0)
        g.fillRect(w / 2, 0, 1, h);
    const std::vector<float> samples = Samples(mWaveform, mPhase, mCentred, w);
    if (samples.empty())
        return;
    // Starting at 1 rules out a division by zero in SampleY and leaves quiet shapes unscaled; only
    // magnitudes above 1 are scaled down.
    float norm = 1.0f;
    for (const float s : samples)
        norm = std::max(norm, std::abs(s));
    juce::Path path;
    // The lead-in runs at negative x, so its stroke stays left of the component.
    path.startNewSubPath(-100.0f, float(h));
    path.lineTo(-50.0f, float(SampleY(samples[0], norm, h)));
    for (size_t i = 0; i < samples.size(); ++i)
        path.lineTo(float(i), float(SampleY(samples[i], norm, h)));
    // A display loaded at height 100 and now 200 high gets k = 2, hence widths of 12 and 64.
    const float k = mHeightAtLoad > 0 ? float(h) / float(mHeightAtLoad) : 1.0f;
    ALookAndFeel::GetInstance()->StrokePathWithGlow(g, path, mWaveColour, 6.0f * k, 32.0f * k);
    // The path is closed only after stroking, so the closing edges are filled but get no outline.
    path.lineTo(float(w), float(h));
    path.closeSubPath();
    g.setColour(mWaveColour.withAlpha(juce::uint8(0x26)));
    g.fillPath(path);
}

} // namespace Corvane::JuceCorvaneLib
