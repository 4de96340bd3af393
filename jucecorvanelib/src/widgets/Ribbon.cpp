/*
 * Turns horizontal drags into values around a resting 0.5 and draws a cursor that follows the
 * finger or the parameter. mouseDown fixes the reference point and opens the gesture, mouseDrag
 * writes values relative to that point, and mouseUp writes the centre and closes the gesture. The
 * pressed, dragging and returning flags decide where CursorLeft takes the position from. A timer
 * hides the cursor once the value rests at the centre.
 */
#include "jucecorvanelib/src/widgets/Ribbon.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kRibbonSource = "jucecorvanelib/src/widgets/Ribbon";
// The centre is reached within this distance (normalised).
constexpr float kRibbonCentreTolerance = 0.0001f;
} // namespace

Ribbon* Ribbon::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    XMLUtils::CheckRequiredAttribute(XMLUtils::FindAttribute("image", inNode, style), kRibbonSource, __LINE__, "image", {});
    const std::string image = XMLUtils::GetResolvedStringAttribute(ioShared, "image", inNode, style, "");
    // The smart pointer frees the ribbon if the image lookup throws; release then hands ownership
    // to the caller.
    auto ribbon = std::make_unique<Ribbon>(inName, ioShared.mParamControllerGenerator, uint32_t(parameters.mParamId));
    if (!image.empty() && !ribbon->SetImageAttributeFromPath("image", image))
        throw CException("Can't find image " + image + " for ribbon " + inName, "Create", __LINE__);
    IViewControlled::RegisterParamTooltip(ribbon.get(), *ribbon, ioShared.mParamTooltipManager, parameters);
    return ribbon.release();
}

Ribbon::Ribbon(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
}

Ribbon::~Ribbon()
{
    stopTimer();
}

float Ribbon::Value() const
{
    // Without a controller the strip counts as resting at the centre, so the cursor can still be
    // hidden.
    return HasParameterController() ? GetParameterController(-1)->GetValue() : 0.5f;
}

int Ribbon::ImageWidth() const
{
    const juce::Image image = GetImageAttribute("image");
    return image.isValid() ? image.getWidth() : 0;
}

void Ribbon::mouseDown(const juce::MouseEvent& inEvent)
{
    if (HasParameterController())
        GetParameterController(-1)->BeginGesture();
    mShown = mPressed = true;
    const int width = getWidth();
    mTouchX = int32_t(std::lround(inEvent.position.x));
    // At width 200, a press at 3 becomes 0 and one at 197 becomes 200.
    if (float(mTouchX) <= 0.02f * float(width))
        mTouchX = 0;
    else if (float(mTouchX) >= 0.98f * float(width))
        mTouchX = width;
    repaint();
}

void Ribbon::mouseDrag(const juce::MouseEvent& inEvent)
{
    mDragging = true;
    const int travel = getWidth() - 1;
    if (travel <= 0)
        return;
    // A drag can continue outside the component, so the position is limited to the strip.
    const int t = inEvent.x < 0 ? 0 : std::min(inEvent.x, travel);
    // The left edge lags by a growing share of the image width: with travel 200 and an image 20
    // wide, t = 100 gives 90.
    mDragX = int32_t(float(t) - float(ImageWidth()) * float(t) / float(travel));
    // With travel 200 and the press at 50, t = 50 gives 200 / 400 = 0.5 and t = 150 gives 300 /
    // 400 = 0.75.
    const float value = float(t + travel - mTouchX) / float(2 * travel);
    SetNotifiedParamsValue(true, value);
}

void Ribbon::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    // Cleared before the centre is written, because ParameterValueChanged starts the hide timer
    // only when neither flag is set. mReturning keeps the cursor at the press point until a
    // notification arrives.
    mDragging = mPressed = false;
    mReturning = true;
    repaint();
    SetNotifiedParamsValue(false, 0.5f);
    if (HasParameterController())
        GetParameterController(-1)->EndGesture();
    startTimer(kHideDelayMs);
}

void Ribbon::ParameterValueChanged(int32_t /*inParamId*/)
{
    mShown = true;
    mReturning = false;
    if (!mDragging && !mPressed && std::abs(Value() - 0.5f) < kRibbonCentreTolerance)
    {
        startTimer(kHideDelayMs);
        return;
    }
    repaint();
}

void Ribbon::timerCallback()
{
    // JUCE timers repeat, so this makes it a single shot. A new press or a value off the centre
    // since the start keeps the cursor visible.
    stopTimer();
    if (mPressed || std::abs(Value() - 0.5f) >= kRibbonCentreTolerance)
        return;
    mShown = false;
    mTouchX = -1;
    repaint();
}

int32_t Ribbon::CursorLeft() const
{
    const int travel = getWidth() - 1;
    const int image = ImageWidth();
    if (mDragging)
        return mDragX;
    if (travel <= 0)
        return 0;
    // No drag position applies here, so the press point is used; -1, its value after hiding,
    // counts as 0.
    if (mPressed || mReturning)
    {
        const int t = mTouchX < 0 ? 0 : std::min(mTouchX, travel);
        return int32_t(float(t) - float(image) * float(t) / float(travel));
    }
    // Follows the value itself: 0 puts the left edge at 0, 1 at the travel less the image width.
    return int32_t(float(travel - image) * Value());
}

void Ribbon::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const juce::Image image = GetImageAttribute("image");
    if (!mShown || !image.isValid())
        return;
    g.drawImage(image, CursorLeft(), 0, getHeight(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

} // namespace Corvane::JuceCorvaneLib
