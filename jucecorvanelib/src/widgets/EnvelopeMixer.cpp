/*
 * Draws a path of five draggable points and turns mouse movement into parameter values. The
 * parameters hold the truth: mCoordinates is a copy refreshed by ReadCoordinates after a change,
 * and painting and hit testing work from that copy. ToView, PixelOf and SquareOf convert between
 * the unit square, the rotated view and pixels. A press picks the point and opens the edit
 * gestures, drags compute from the values saved at the press, and the release closes the same
 * gestures, with mGrabbed linking the three steps.
 */
#include "jucecorvanelib/src/widgets/EnvelopeMixer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/CurveAttributes.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The diamond fills 0..1 with a margin of 0.08 on every side.
constexpr float kMixerSpan = 1.16f, kMixerOrigin = -0.08f;
} // namespace

// Builds the component from its XML node and hands ownership to the caller as a raw pointer. Until
// the release at the end a unique_ptr holds it, so a missing image that throws does not leak it.
EnvelopeMixer* EnvelopeMixer::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    Attributes attributes;
    // Images are optional: without the attribute the path list stays empty and the handle loop
    // below registers nothing.
    if (XMLUtils::FindAttribute("img-path", inNode, style) != nullptr)
    {
        const std::string base = XMLUtils::GetResolvedStringAttribute(ioShared, "img-path", inNode, style, "");
        for (int i = 0; i < 5; ++i)
            attributes.mImagePaths.push_back(base + std::to_string(i) + "Off.png");
        for (int i = 0; i < 5; ++i)
            attributes.mImagePaths.push_back(base + std::to_string(i) + "On.png");
    }
    attributes.mPrecision = CurveAttributes::AtoiAttribute(inNode, style, "mouse-precision", -1);
    attributes.mFineTunePrecision = CurveAttributes::AtoiAttribute(inNode, style, "mouse-precision-finetune", -5);
    attributes.mComputeCoefficients =
        XMLUtils::GetBoolAttribute("compute-coeff", inNode, style, false, ioShared.mDoubleConstants);
    attributes.mLineColour =
        AColour::GetOptionalColourAttribute("line-color", inNode, style, ioShared).value_or(juce::Colour(0u));
    attributes.mHighlightColour =
        AColour::GetOptionalColourAttribute("hl-line-color", inNode, style, ioShared).value_or(juce::Colour(0u));
    static const char* kNames[10] = {"X0", "Y0", "X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};
    // Checked before construction because the constructor reads all ten coordinates straight away
    // through these ids. Ids from position 10 on are optional and not checked here.
    for (size_t k = 0; k < 10; ++k)
        if (k >= params.mParamIds.size() || params.mParamIds[k] == kNoParam)
            throw CException(std::string("EnvelopeMixer::Create : unable to find parameter attached to ") + kNames[k],
                             "jucecorvanelib/src/widgets/EnvelopeMixer", int(57 + 2 * k));
    auto mixer = std::make_unique<EnvelopeMixer>(inName, attributes, ioShared.mParamControllerGenerator, params.mParamIds);
    // The handles, in the order of their attributes: point i's grabbed image, then its other one.
    for (size_t i = 0; i < attributes.mImagePaths.size(); ++i)
    {
        // The path list holds five "Off" names and then five "On" names, while the image
        // attributes alternate between them. For i = 3 the point is 1 and the path is entry 6, the
        // "1On.png" one; PaintContent relies on this layout.
        const size_t point = i / 2;
        const std::string& path = attributes.mImagePaths[i % 2 == 0 ? point : point + 5];
        if (!mixer->SetImageAttribute("img-path" + std::to_string(i), path, false))
            throw CException("Can't find image " + path + " for envelopemixer " + inName, "Create", 698);
    }
    DeclarativeUI::IViewControlled::RegisterParamTooltip(mixer.get(), *mixer, ioShared.mParamTooltipManager, params);
    return mixer.release();
}

EnvelopeMixer::EnvelopeMixer(const std::string& inName, const Attributes& inAttributes,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mIds(inParamIds),
      mAttributes(inAttributes), mCurrentPrecision(inAttributes.mPrecision)
{
    SetClickOnMouseDown(true);
    for (int segment = 0; segment < 4; ++segment)
    {
        const std::string n = std::to_string(segment + 1);
        // Slot names count segments from 1, mHighlights from 0. Each flag is kept on its own, so
        // clearing one segment lets the next flagged one show.
        RegisterSlot<void()>("segment-" + n + "-hl", DeclarativeUI::SignatureIndexOf<void()>, [this, segment] {
            mHighlights[size_t(segment)] = true;
            repaint();
        });
    }
    for (int segment = 0; segment < 4; ++segment)
    {
        const std::string n = std::to_string(segment + 1);
        RegisterSlot<void()>("segment-" + n + "-no-hl", DeclarativeUI::SignatureIndexOf<void()>, [this, segment] {
            mHighlights[size_t(segment)] = false;
            repaint();
        });
    }
    // Loads the starting coordinates, which would otherwise stay at zero until a parameter
    // changes. The id is ignored, so -1 will do.
    ParameterValueChanged(-1);
}

void EnvelopeMixer::ReadCoordinates()
{
    for (size_t k = 0; k < 10; ++k)
        mCoordinates[k] = GetParameterController(int32_t(mIds[k]))->GetValue();
}

void EnvelopeMixer::ParameterValueChanged(int32_t /*inParamId*/)
{
    ReadCoordinates();
    repaint();
}

// Rotates the square so that its corners touch the middles of the view's sides: (0,0) goes to (0,
// 0.5), (1,0) to (0.5, 0) and (1,1) to (1, 0.5).
juce::Point<float> EnvelopeMixer::ToView(juce::Point<float> inSquare)
{
    return {(inSquare.x + inSquare.y) / 2.0f, (1.0f + inSquare.y - inSquare.x) / 2.0f};
}

// The view range -0.08..1.08 is spread over pixels 0 to size minus 1, and adding 0.5 before the
// cast rounds to the nearest pixel. At a width of 117 the left and right corners land on pixels 8
// and 108.
juce::Point<int> EnvelopeMixer::PixelOf(juce::Point<float> inSquare) const
{
    const juce::Point<float> v = ToView(inSquare);
    return {int(float(getWidth() - 1) * (v.x - kMixerOrigin) / kMixerSpan + 0.5f),
            int(float(getHeight() - 1) * (v.y - kMixerOrigin) / kMixerSpan + 0.5f)};
}

// Solves the ToView equations for x and y after undoing the margin. The result is not clamped, so
// pixels outside the diamond give coordinates outside 0..1. The lower bound of 1 on the size
// prevents a division by zero.
juce::Point<float> EnvelopeMixer::SquareOf(juce::Point<int> inPixel) const
{
    const float vx = kMixerSpan * float(inPixel.x) / float(std::max(1, getWidth())) + kMixerOrigin;
    const float vy = kMixerSpan * float(inPixel.y) / float(std::max(1, getHeight())) + kMixerOrigin;
    return {vx - vy + 0.5f, vx + vy - 0.5f};
}

int EnvelopeMixer::GetHighlightedSegment() const
{
    for (int segment = 0; segment < 4; ++segment)
        if (mHighlights[size_t(segment)])
            return segment + 1;
    return 0;
}

void EnvelopeMixer::UpdateAfterChildrenLoading()
{
    // The first image sets the size of all the handles, stored as a share of the component's size
    // so that they scale with it: a 20 pixel image in a width of 200 gives 0.1, hence 40 pixels at
    // a width of 400.
    const juce::Image image = GetImageAttribute("img-path0");
    mHandleRatios = image.isValid() && getWidth() > 0 && getHeight() > 0
                        ? juce::Point<float>(float(image.getWidth()) / float(getWidth()),
                                             float(image.getHeight()) / float(getHeight()))
                        : juce::Point<float>();
}

void EnvelopeMixer::PaintContent(juce::Graphics& g)
{
    const float t = 0.007f * float(getHeight());
    const int highlighted = GetHighlightedSegment();
    for (int segment = 1; segment <= 4; ++segment)
    {
        g.setColour(segment == highlighted ? mAttributes.mHighlightColour : mAttributes.mLineColour);
        g.drawLine(juce::Line<float>(PixelOf(GetPoint(segment - 1)).toFloat(), PixelOf(GetPoint(segment)).toFloat()), t);
    }
    const int w = int(float(getWidth()) * mHandleRatios.x), h = int(float(getHeight()) * mHandleRatios.y);
    // Handles come after the lines to lie on top of them, each centred on its point; where two
    // overlap, the higher index covers the lower.
    for (int i = 0; i < 5; ++i)
    {
        const juce::Image image = GetImageAttribute("img-path" + std::to_string(i == mGrabbed ? 2 * i : 2 * i + 1));
        if (!image.isValid())
            continue;
        const juce::Point<int> p = PixelOf(GetPoint(i));
        g.drawImage(image, p.x - w / 2, p.y - h / 2, w, h, 0, 0, image.getWidth(), image.getHeight());
    }
}

void EnvelopeMixer::mouseDown(const juce::MouseEvent& inEvent)
{
    if (Ignores())
        return;
    const juce::Point<float> r = SquareOf(inEvent.getPosition());
    int nearest = 0;
    float best = r.getDistanceSquaredFrom(GetPoint(0));
    for (int i = 1; i < 5; ++i)
        if (const float d = r.getDistanceSquaredFrom(GetPoint(i)); d < best)
        {
            best = d;
            nearest = i;
        }
    // The limit is a squared distance in square units, not pixels, so the reach grows with the
    // component. A miss still goes to the base class.
    if (best > 0.013f)
    {
        mGrabbed = -1;
        SmartComponent::mouseDown(inEvent);
        return;
    }
    mGrabbed = nearest;
    GetParameterController(int32_t(mIds[size_t(2 * nearest)]))->BeginGesture();
    GetParameterController(int32_t(mIds[size_t(2 * nearest + 1)]))->BeginGesture();
    // mouseUp ends gestures with this same condition and range; change both together, or a gesture
    // stays open or is ended without a start.
    if (mAttributes.mComputeCoefficients)
        for (size_t k = 10; k < 14 && k < mIds.size(); ++k)
            GetParameterController(int32_t(mIds[k]))->BeginGesture();
    // Value and pointer position are saved as a pair, so a press slightly beside the point does
    // not make it jump.
    mDragStartValue = GetPoint(nearest);
    mCurrentPrecision = inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown() ? mAttributes.mFineTunePrecision
                                                                                      : mAttributes.mPrecision;
    mDragStartPointer = r;
    repaint();
    SmartComponent::mouseDown(inEvent);
}

void EnvelopeMixer::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (Ignores())
        return;
    if (mGrabbed >= 0 && mCurrentPrecision != 0)
    {
        const juce::Point<float> r = SquareOf(inEvent.getPosition());
        const float p = float(mCurrentPrecision);
        // The divisor is negative by default, which turns start minus current into movement with
        // the pointer: -1 follows it one to one, and -5 turns a move of 0.2 into 0.04. A precision
        // of 0 is excluded above, as it would divide by zero.
        const float x = std::clamp(mDragStartValue.x + (mDragStartPointer.x - r.x) / p, 0.0f, 1.0f);
        const float y = std::clamp(mDragStartValue.y + (mDragStartPointer.y - r.y) / p, 0.0f, 1.0f);
        SetParamValue(int32_t(mIds[size_t(2 * mGrabbed)]), false, x);
        SetParamValue(int32_t(mIds[size_t(2 * mGrabbed + 1)]), false, y);
        if (mAttributes.mComputeCoefficients && mIds.size() >= 14)
        {
            // The weights belong to the corners (0,0), (1,0), (1,1) and (0,1) and add up to 1: x =
            // 0.25 and y = 0.5 give 0.375, 0.125, 0.125 and 0.375.
            const float weights[4] = {(1 - x) * (1 - y), x * (1 - y), x * y, (1 - x) * y};
            for (size_t k = 0; k < 4; ++k)
                SetParamValue(int32_t(mIds[10 + k]), false, weights[k]);
        }
        // Read back from the controllers, so the point is drawn where the parameters now stand.
        ReadCoordinates();
        repaint();
    }
    SmartComponent::mouseDrag(inEvent);
}

void EnvelopeMixer::mouseUp(const juce::MouseEvent& inEvent)
{
    if (Ignores())
        return;
    mDragStartPointer = {};
    if (mGrabbed >= 0)
    {
        GetParameterController(int32_t(mIds[size_t(2 * mGrabbed)]))->EndGesture();
        GetParameterController(int32_t(mIds[size_t(2 * mGrabbed + 1)]))->EndGesture();
        if (mAttributes.mComputeCoefficients)
            for (size_t k = 10; k < 14 && k < mIds.size(); ++k)
                GetParameterController(int32_t(mIds[k]))->EndGesture();
        // Cleared only after the gestures are closed, since their ids are worked out from it.
        mGrabbed = -1;
        repaint();
    }
    SmartComponent::mouseUp(inEvent);
}

} // namespace Corvane::JuceCorvaneLib
