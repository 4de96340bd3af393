/*
 * Draws a spectrum with a marker at the Nyquist frequency and the curves of an optional pre-filter
 * and post-filter over it. Parameter changes update a few plain members, and Rebuild turns those
 * into a complete Layers snapshot that it swaps in under mLayerLock. The software painting and the
 * OpenGL rendering both read that snapshot, hold the lock while they draw, and get order and
 * strength from Strokes. Curves and marker need the first stream's band edges, so the timer
 * rebuilds once these appear. Drags move the continuous frequency and the jitter.
 */
#include "jucecorvanelib/src/widgets/filterScreen/LoFiFilterScreen.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/widgets/OpenGLPixelFrame.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Create stores the ids in this order and then reads them by Control value, so the order has to
// match that enum.
constexpr const char* kControlNames[LoFiFilterScreen::kControlCount] = {
    "freq", "freq-cont", "jitter", "pre-filter-on", "pre-filter-freq", "post-filter-on", "post-filter-freq"};

} // namespace

// Sorts the element's parameters into two streams and seven control roles by title. A missing
// stream or required control throws a CException that names it, before a screen exists.
LoFiFilterScreen* LoFiFilterScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto find = [&](const std::string& inTitle) -> std::optional<uint32_t> {
        // Names and ids are parallel lists; the double bound keeps the search inside the shorter
        // one. The first match counts when a title occurs twice.
        for (size_t i = 0; i < params.mParamNames.size() && i < params.mParamIds.size(); ++i)
            if (params.mParamNames[i] == inTitle)
                return params.mParamIds[i];
        return std::nullopt;
    };
    const auto idOf = [&](const std::string& inTitle) {
        if (const auto id = find(inTitle))
            return *id;
        throw CException(inTitle + " param not defined", __FILE__, __LINE__);
    };
    const std::vector<uint32_t> streams = {idOf("audio-input"), idOf("audio-output")};
    std::vector<uint32_t> controls;
    for (const char* name : kControlNames)
        controls.push_back(find(name).value_or(DeclarativeUI::IViewControlled::kNoParam));
    // A filter the effect lacks names neither of its parameters; the rest are required.
    for (const Control control : {kFreq, kFreqCont, kJitter})
        idOf(kControlNames[control]);
    // A filter is bound as a pair or not at all. With "pre-filter-on" present and
    // "pre-filter-freq" absent the two tests differ, and idOf is called with the absent title,
    // which throws.
    for (const auto& [on, cutoff] : {std::pair{kPreOn, kPreFreq}, std::pair{kPostOn, kPostFreq}})
        if ((controls[on] == DeclarativeUI::IViewControlled::kNoParam) !=
            (controls[cutoff] == DeclarativeUI::IViewControlled::kNoParam))
            idOf(kControlNames[controls[on] == DeclarativeUI::IViewControlled::kNoParam ? on : cutoff]);
    return new LoFiFilterScreen(inName, ioShared.mParamControllerGenerator, streams, controls);
}

namespace
{
// The ids of the bound roles.
std::vector<uint32_t> BoundIds(const std::vector<uint32_t>& inIds)
{
    std::vector<uint32_t> bound;
    for (const uint32_t id : inIds)
        if (id != DeclarativeUI::IViewControlled::kNoParam)
            bound.push_back(id);
    return bound;
}
} // namespace

// The base gets only the ids that exist, while mControls keeps all seven places, gaps included,
// because it is indexed by role.
LoFiFilterScreen::LoFiFilterScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<uint32_t>& inStreamIds, const std::vector<uint32_t>& inControlIds)
    : Spectrum(inName, inGenerator, inStreamIds, 4.0f, BoundIds(inControlIds)), mControls(inControlIds)
{
    using Text = const std::string&;
    RegisterSlot<void(Text)>("SetDisplayMode", DeclarativeUI::SignatureIndexOf<void(Text)>,
                             [this](Text inText) { SetDisplayMode(inText); });
}

LoFiFilterScreen::~LoFiFilterScreen()
{
    // Runs while mControls, mLayers and the lock still exist; they are destroyed as soon as this
    // body ends, and a call reaching the handlers here would need them.
    DisconnectIncoming();
}

void LoFiFilterScreen::InitSpecificFromXML(const rapidxml::xml_node<char>* inNode,
                                           const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    Spectrum::InitSpecificFromXML(inNode, inStyle, ioShared);
    ReadColourAttributeWithStates(mNyquistColour, "nyquist-color", inNode, inStyle, ioShared, this);
    mNyquistThickness = XMLUtils::GetBoundedFloatAttribute(ioShared, "nyquist-thickness", inNode, inStyle, 1.5f);
    ReadColourAttributeWithStates(mFilterColour, "filter-curve-color", inNode, inStyle, ioShared, this);
    mFilterThickness = XMLUtils::GetBoundedFloatAttribute(ioShared, "filter-curve-thickness", inNode, inStyle, 2.0f);
    // The default of 0 means that the "freq" parameter gives the sampling frequency itself; a
    // positive number is divided by the parameter's value instead.
    mFreqDivides = XMLUtils::GetBoundedFloatAttribute(ioShared, "freq-divides", inNode, inStyle, 0.0f);
}

void LoFiFilterScreen::SetDisplayMode(const std::string& inText)
{
    if (inText == "pre-filter" || inText == "post-filter")
    {
        mMode = inText == "pre-filter" ? kPreFilter : kPostFilter;
        Rebuild();
    }
    else if (inText == "idle")
    {
        // Going idle only notes the time; timerCallback clears the mode once kIdleDelayMs has
        // passed. A second "idle" in that time starts the wait again. Other texts change nothing.
        mIdleTime = std::chrono::system_clock::now();
        mIdlePending = true;
    }
}

void LoFiFilterScreen::UpdateAfterChildrenLoading()
{
    Spectrum::UpdateAfterChildrenLoading();
    // The screen shows the effect's settings from the start, not only after their first change.
    for (const Control control : {kFreq, kPreOn, kPreFreq, kPostOn, kPostFreq})
        if (mControls[control] != kNoParam)
            ParameterValueChanged(int32_t(mControls[control]));
}

void LoFiFilterScreen::UpdateLayout()
{
    Spectrum::UpdateLayout();
    // The curves hold heights in pixels, so a new size makes the stored ones stale.
    Rebuild();
}

void LoFiFilterScreen::ParameterValueChanged(int32_t inParamId)
{
    // The first role of the parameter: one that is also the rate's or a filter's counts as that.
    const auto control = std::find(mControls.begin(), mControls.end(), uint32_t(inParamId));
    // The continuous frequency and the jitter serve only the drag here, so like the streams'
    // parameters they go to the base and cause no rebuild.
    if (inParamId == -1 || control == mControls.end() || control - mControls.begin() == kFreqCont ||
        control - mControls.begin() == kJitter)
    {
        Spectrum::ParameterValueChanged(inParamId);
        return;
    }
    const auto* controller = GetParameterController(inParamId);
    const float value = controller->GetValue();
    switch (int(control - mControls.begin()))
    {
    case kPreOn:
        mPreOn = value > 0.5f;
        break;
    case kPostOn:
        mPostOn = value > 0.5f;
        break;
    case kPreFreq:
        // Maps 0..1 to -4..4 octaves around the Nyquist frequency: 0.5 is the Nyquist frequency
        // itself, and 0.75 gives 2, four times as high.
        mPreOffset = value * 8.0f - 4.0f;
        break;
    case kPostFreq:
        mPostOffset = value * 8.0f - 4.0f;
        break;
    default:   // kFreq: the sampling frequency, or what divides the rate it names
        // Half the sampling frequency. With "freq-divides" at 44100 and a plain value of 4 the
        // rate is 11025 and the marker frequency 5512.5. The lower bound of 1e-6 keeps a value of
        // zero from dividing by zero.
        mNyquist = mFreqDivides > 0.0f ? mFreqDivides / std::max(controller->ToPlain(value), 1e-6f) * 0.5f
                                       : controller->ToPlain(value) * 0.5f;
        break;
    }
    Rebuild();
}

void LoFiFilterScreen::timerCallback()
{
    if (mIdlePending && std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() - mIdleTime)
                                .count() >= kIdleDelayMs)
    {
        mIdlePending = false;
        mMode = kNone;
        Rebuild();
    }
    // Asked before the base runs, since its timer step can bring the first band edges. Comparing
    // before and after makes the rebuild happen at that change and not at each tick.
    const bool hadMarker = MarkerX().has_value();
    Spectrum::timerCallback();
    // The marker and the curves follow the band edges once the first stream gave its rate.
    if (!hadMarker && MarkerX().has_value())
        Rebuild();
}

float LoFiFilterScreen::CutoffOf(float inOffset) const
{
    // The first stream's own maximum is used when there is one, the configured maximum otherwise.
    const float maximum = GetSpectrumCount() > 0 ? GetAnalysis(0).GetMaxFrequency() : GetSettings().mMaxFrequency;
    // An offset of -1 at a Nyquist frequency of 10000 gives 5000 Hz. The minimum is applied last,
    // so it wins if the two limits conflict.
    return std::max(std::min(std::exp2(inOffset) * mNyquist, maximum), GetSettings().mMinFrequency);
}

std::optional<float> LoFiFilterScreen::MarkerX() const
{
    // Without band edges there is no axis to place the frequency on, so there is no marker;
    // timerCallback relies on this to notice the first edges.
    if (GetSpectrumCount() == 0 || GetAnalysis(0).GetBandEdges().empty())
        return std::nullopt;
    return PositionOf(mNyquist);
}

// One point per band edge, with the edge's index as x and the height measured upwards from the
// bottom. Empty without a stream or edges, which both drawing methods skip.
std::vector<juce::Point<float>> LoFiFilterScreen::FilterCurve(float inOffset) const
{
    std::vector<juce::Point<float>> points;
    if (GetSpectrumCount() == 0)
        return points;
    const float fc = CutoffOf(inOffset);
    const float fc4 = fc * fc * fc * fc;
    const float h = float(getHeight());
    const auto& edges = GetAnalysis(0).GetBandEdges();
    for (size_t i = 0; i < edges.size(); ++i)
    {
        const float f = edges[i];
        // Far below the cutoff the ratio nears 1 and the curve lies at 0.9 of the height. At the
        // cutoff it is 0.5, giving (1 - 0.502) * 0.9 = 0.448. From about 1.31 times the cutoff the
        // height is negative, below the screen.
        points.push_back({float(i), (1.6666667f * std::log10(fc4 / (f * f * f * f + fc4)) + 1.0f) * 0.9f * h});
    }
    return points;
}

// The snapshot is built before the lock is taken, so drawing waits only for the move, and a frame
// sees old or new layers but no mixture. A filter that is off leaves its curve empty.
void LoFiFilterScreen::Rebuild()
{
    Layers layers;
    layers.mPreOn = mPreOn;
    layers.mPostOn = mPostOn;
    layers.mMode = mMode;
    layers.mMarker = MarkerX();
    if (mPreOn)
        layers.mPre = FilterCurve(mPreOffset);
    if (mPostOn)
        layers.mPost = FilterCurve(mPostOffset);
    {
        const std::lock_guard<std::mutex> lock(mLayerLock);
        mLayers = std::move(layers);
    }
    // Both are asked for, as the layers are drawn by PaintContent and by the OpenGL rendering.
    repaint();
    TriggerOpenGLRepaint();
}

// Lists the curves from back to front. The strokes point into inLayers, so they may be used only
// while that snapshot stays unchanged, which the callers ensure by holding mLayerLock.
std::vector<LoFiFilterScreen::Stroke> LoFiFilterScreen::Strokes(const Layers& inLayers)
{
    std::vector<Stroke> strokes;
    const auto post = [&](float inAlpha) {
        if (inLayers.mPostOn)
            strokes.push_back({&inLayers.mPost, inAlpha, true});
    };
    if (inLayers.mMode == kPreFilter)
    {
        // The pre-filter stands out: the post filter beneath it, at half strength.
        post(inLayers.mPreOn ? 0.5f : 1.0f);
        if (inLayers.mPreOn)
            strokes.push_back({&inLayers.mPre, 1.0f, false});
    }
    else
    {
        // Every mode but the pre-filter's ends here: the pre-filter is a faint line at a quarter
        // strength beneath the full post filter. Only the post filter has a filled area.
        if (inLayers.mPreOn)
            strokes.push_back({&inLayers.mPre, 0.25f, false});
        post(1.0f);
    }
    return strokes;
}

void LoFiFilterScreen::PaintContent(juce::Graphics& g)
{
    Spectrum::PaintContent(g);
    const float w = float(getWidth());
    const float h = float(getHeight());
    const juce::Colour colour = mFilterColour.GetColour();
    const std::lock_guard<std::mutex> lock(mLayerLock);
    for (const Stroke& stroke : Strokes(mLayers))
    {
        // An empty curve has no front point to start the path from.
        if (stroke.mCurve->empty())
            continue;
        juce::Path line;
        // Curve heights count from the bottom while the painting's y runs down, hence h - y. The
        // OpenGL version has y upwards and uses them directly.
        line.startNewSubPath(stroke.mCurve->front().x, h - stroke.mCurve->front().y);
        for (const auto& point : *stroke.mCurve)
            line.lineTo(point.x, h - point.y);
        if (stroke.mFilled)
        {
            // The area is closed on a copy, so the line stroked afterwards does not run along the
            // sides and the bottom.
            juce::Path area = line;
            area.lineTo(w, h);
            area.lineTo(0.0f, h);
            area.closeSubPath();
            // A fifth of the colour's alpha, cut to a whole number: 255 gives 51. It fades to
            // nothing at 85 % of the height, as the quad in the OpenGL version does.
            g.setGradientFill(juce::ColourGradient(colour.withAlpha(juce::uint8(int(0.2f * float(colour.getAlpha())))), 0.0f,
                                                   0.0f, colour.withAlpha(juce::uint8(0)), 0.0f, 0.85f * h, false));
            g.fillPath(area);
        }
        g.setColour(colour.withMultipliedAlpha(stroke.mAlpha));
        g.strokePath(line, juce::PathStrokeType(GetScale() * mFilterThickness));
    }
    if (mLayers.mMarker)
    {
        const float t = GetScale() * mNyquistThickness;
        g.setColour(mNyquistColour.GetColour());
        g.fillRect(*mLayers.mMarker - t / 2.0f, 0.0f, t, h);
    }
}

void LoFiFilterScreen::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    Spectrum::RenderOpenGLWithinParentContext();
    // The base has drawn the spectrum by now; without a pixel frame nothing can be placed over it,
    // so the layers are left out for this frame.
    if (BeginPixelFrame(*this) == nullptr)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    const juce::Colour colour = mFilterColour.GetColour();
    const std::lock_guard<std::mutex> lock(mLayerLock);
    for (const Stroke& stroke : Strokes(mLayers))
    {
        if (stroke.mCurve->empty())
            continue;
        if (stroke.mFilled)
        {
            mVertices.clear();
            for (const auto& point : *stroke.mCurve)
                OpenGLGraphicalUtility::AppendPoint(mVertices, point);
            // Down to the bottom right corner, along the bottom and up to the first point again,
            // which closes the fan's outline.
            OpenGLGraphicalUtility::AppendPoint(mVertices, {w, 0.0f});
            OpenGLGraphicalUtility::AppendPoint(mVertices, {0.0f, 0.0f});
            OpenGLGraphicalUtility::AppendPoint(mVertices, {0.0f, stroke.mCurve->front().y});
            OpenGLGraphicalUtility::StencilFill(
                mVertices.data(), int(mVertices.size() / 2), 0, 0,
                [&] {
                    glBegin(GL_QUADS);
                    OpenGLGraphicalUtility::SetColour(colour.withAlpha(juce::uint8(int(0.2f * float(colour.getAlpha())))).getARGB());
                    glVertex2f(0.0f, h);
                    glVertex2f(w, h);
                    OpenGLGraphicalUtility::SetColour(colour.withAlpha(juce::uint8(0)).getARGB());
                    // Measured from the bottom, so 0.15 here is the same place as 0.85 from the
                    // top in PaintContent.
                    glVertex2f(w, 0.15f * h);
                    glVertex2f(0.0f, 0.15f * h);
                    glEnd();
                },
                GL_TRIANGLE_FAN);
        }
        // mVertices serves both steps, so the fill has to be drawn before the stroke's vertices
        // replace the area's.
        OpenGLGraphicalUtility::StrokePolyline(*stroke.mCurve, GetScale() * mFilterThickness, mVertices);
        DrawStrip(mVertices, colour.withMultipliedAlpha(stroke.mAlpha).getARGB());
    }
    if (mLayers.mMarker)
    {
        const float t = GetScale() * mNyquistThickness;
        // Half the thickness is taken off so that the marker is centred on its frequency.
        OpenGLGraphicalUtility::FillRect(*mLayers.mMarker - t / 2.0f, 0.0f, t, h, mNyquistColour.GetColour().getARGB());
    }
}

void LoFiFilterScreen::mouseDown(const juce::MouseEvent& inEvent)
{
    Spectrum::mouseDown(inEvent);
    mDrag.Down(inEvent, mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions()
                                                                 : nullptr);
}

void LoFiFilterScreen::mouseDrag(const juce::MouseEvent& inEvent)
{
    mDrag.Drag(inEvent, *this, DragParams());
    // Calls SmartComponent directly, so the spectrum's own drag handling is passed over; it comes
    // after the drag so that the new value is already set.
    SmartComponent::mouseDrag(inEvent);
}

ScreenDrag::ParamOfAxis LoFiFilterScreen::DragParams()
{
    // Both roles are required by Create, so a drag in either direction has a bound parameter.
    return [this](bool inHorizontal) { return int32_t(mControls[inHorizontal ? kFreqCont : kJitter]); };
}

void LoFiFilterScreen::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    mDrag.ParamsToDisplay(*this, DragParams(), ioInfos);
}

void LoFiFilterScreen::InitAfterAllGUILoaded(SShared& ioShared)
{
    Spectrum::InitAfterAllGUILoaded(ioShared);
    ScreenDrag::RegisterTooltip(*this, *this, ioShared);
}

void LoFiFilterScreen::mouseUp(const juce::MouseEvent& inEvent)
{
    mDrag.Up(inEvent, *this, *this);
}

} // namespace Corvane::JuceCorvaneLib
