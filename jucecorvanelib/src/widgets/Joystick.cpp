// The joystick: its creator, the frame of a position, drags of both parameters and the centring.
#include "jucecorvanelib/src/widgets/Joystick.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <utility>

#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kJoystickSource = "jucecorvanelib/src/widgets/Joystick";
// Radians, about 45 degrees. FrameOf turns by the negative angle and mouseDrag by the positive
// one, so the frame shown and the direction of a drag stay matched.
constexpr float kAngle = 0.78537899f;

// Side of the square grid, rounded down: 121 frames give 11, while 120 give 10, and then only the
// first 100 frames can be picked. Zero or a negative count gives 0, which FrameOf answers with
// frame 1.
int32_t GridSize(int32_t inCount)
{
    return inCount > 0 ? int32_t(std::sqrt(double(inCount))) : 0;
}
} // namespace

// Builds the joystick in a unique_ptr and releases it to the caller only at the end, so a throw on
// the way frees it. The count must be set before the image, because picking the first frame
// already needs the size of the grid.
Joystick* Joystick::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto find = [&](const char* inAttribute) { return XMLUtils::FindAttribute(inAttribute, inNode, style); };
    std::string image;
    int32_t count = 0;
    if (find("image") != nullptr)
    {
        image = XMLUtils::GetResolvedStringAttribute(ioShared, "image", inNode, style, "");
        const std::string name =
            juce::File::createFileWithoutCheckingPath(image).getFileNameWithoutExtension().toStdString();
        // The count comes from the text after the last underscore, or from the whole name without
        // one: "stick_121.png" gives 121. Leading digits are enough, so "stick_64b" gives 64.
        const std::string last = name.substr(name.rfind('_') == std::string::npos ? 0 : name.rfind('_') + 1);
        char* end = nullptr;
        const long value = std::strtol(last.c_str(), &end, 10);
        if (end != last.c_str())
            count = int32_t(value);
        else
        {
            // No digits at the start of that text: strtol leaves end where it began, and the count
            // has to come from image-nb, which is then required.
            const auto* given = find("image-nb");
            XMLUtils::CheckRequiredAttribute(given, kJoystickSource, __LINE__, "image-nb", {});
            count = int32_t(std::strtol(std::string(XMLUtils::AttributeText(given)).c_str(), nullptr, 10));
        }
    }
    std::optional<MappingTools::MappingVariant> mapping;
    // One of the three attributes is enough to replace the mapping, and both bounds then become
    // required; a missing name means "linear".
    if (find("mapping") != nullptr || find("mapping-min") != nullptr || find("mapping-max") != nullptr)
    {
        const auto* minimum = find("mapping-min");
        XMLUtils::CheckRequiredAttribute(minimum, kJoystickSource, __LINE__, "mapping-min", {});
        const auto* maximum = find("mapping-max");
        XMLUtils::CheckRequiredAttribute(maximum, kJoystickSource, __LINE__, "mapping-max", {});
        mapping.emplace();
        MappingTools::PotardMappingUtils::SetMappingFromName(
            *mapping, XMLUtils::GetResolvedStringAttribute(ioShared, "mapping", inNode, style, "linear"), -1,
            std::stof(std::string(XMLUtils::AttributeText(minimum))),
            std::stof(std::string(XMLUtils::AttributeText(maximum))));
    }
    const auto* precisionText = find("mapping-precision");
    const int32_t precision =
        precisionText != nullptr ? std::stoi(std::string(XMLUtils::AttributeText(precisionText))) : -1;
    const auto* rotate = find("rotate");
    const bool rotated = rotate != nullptr && xml_tools::ParseBool(XMLUtils::AttributeText(rotate), "joystick", "rotate");

    std::vector<uint32_t> ids = parameters.mParamIds;
    const auto main = uint32_t(parameters.mParamId);
    // The constructor takes index 0 as X and index 1 as Y, so the main parameter has to lead. A
    // list of 8, 9 with main 7 becomes 7, 8, 9, which makes 8 the Y axis.
    if (ids.empty() || ids.front() != main)
        ids.insert(ids.begin(), main);
    auto joystick = std::make_unique<Joystick>(inName, ioShared.mParamControllerGenerator, ids);
    joystick->mImageNb = count;
    joystick->mRotate = rotated;
    // Replaces, for both axes, the mappings that the constructor copied from the parameters.
    // Without mapping attributes each axis keeps its own.
    if (mapping)
        joystick->mMappingX = joystick->mMappingY = *mapping;
    // Set after the mapping, which would otherwise overwrite it. It also applies to mappings taken
    // from the parameters; -1 means not given and leaves their precision alone.
    if (precision != -1)
        joystick->mMappingX.precision = joystick->mMappingY.precision = precision;
    if (!image.empty())
    {
        if (!joystick->SetImageAttributeFromPath("image", image))
            throw CException("Can't find image " + image + " for joystick " + inName, kJoystickSource, __LINE__);
        // Picks the frame of the current values before SetSizeFromImage fetches that frame. The
        // argument is ignored, since both axes are read each time.
        joystick->ParameterValueChanged(-1);
        joystick->SetSizeFromImage("image");
    }
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameters, *joystick, false);
    joystick->InitMidiAssignables(ioShared.mMidiAssignmentLookup);
    IViewControlled::RegisterParamTooltip(joystick.get(), *joystick, ioShared.mParamTooltipManager, parameters);
    return joystick.release();
}

Joystick::Joystick(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this)
{
    // An axis without a controller keeps its default mapping.
    for (int32_t axis = 0; axis < 2; ++axis)
        if (const auto* controller = GetParameterControllerAtIndex(size_t(axis)))
            (axis == 0 ? mMappingX : mMappingY) = controller->GetMapping();
    mGuiOldValueNormalizedX = Value(0);
    mGuiOldValueNormalizedY = Value(1);
}

// Normalised value of an axis. Without a controller it is 0.5, so the missing axis rests in the
// middle of the pad.
float Joystick::Value(int32_t inIndex) const
{
    const auto* controller = GetParameterControllerAtIndex(size_t(inIndex));
    return controller != nullptr ? controller->GetValue() : 0.5f;
}

float Joystick::Displayed(int32_t inIndex) const
{
    // The clamp keeps a value outside 0 to 1 from being mapped beyond the ends of the plain range.
    return (inIndex == 0 ? mMappingX : mMappingY).ToPlain(std::clamp(Value(inIndex), 0.0f, 1.0f));
}

// Turns the position into a column and a row of the grid and numbers the frames row by row. With
// 121 frames the centre (0.5, 0.5) gives column 5 and row 5, so frame 5 + 11 * 5 + 1 = 61.
int32_t Joystick::FrameOf(float inX, float inY, int32_t inCount, bool inRotate)
{
    const int32_t n = GridSize(inCount);
    if (n < 1)
        return 1;
    float u = inX;
    // Rows count downward while Y grows upward, so Y = 1 lands in row 0.
    float w = 1.0f - inY;
    if (inRotate)
    {
        const float c = std::cos(-kAngle);
        const float s = std::sin(-kAngle);
        // Turns the position about the centre and shrinks it by 1/sqrt(2), so the corners of the
        // square still fit in 0 to 1. X = 1, Y = 1 gives u = 1 and w = 0.5, the right tip of the
        // diamond; X = 0, Y = 1 gives u = 0.5 and w = 1, the bottom tip.
        u = 0.70710677f * (c * (inX - 0.5f) - s * (inY - 0.5f)) + 0.5f;
        w = 0.70710677f * (s * (inX - 0.5f) + c * (inY - 0.5f)) + 0.5f;
    }
    // A value of exactly 1 would give column n, one past the grid; the clamp puts it in the last
    // column.
    const int32_t column = std::clamp(int32_t(u * float(n)), 0, n - 1);
    const int32_t row = std::clamp(int32_t(w * float(n)), 0, n - 1);
    return column + n * row + 1;
}

void Joystick::ParameterValueChanged(int32_t /*inParamId*/)
{
    const int32_t frame = FrameOf(Value(0), Value(1), mImageNb, mRotate);
    // Small changes often stay within one cell of the grid, and these cause no repaint.
    if (frame >= 1 && frame != mCurrentImage)
    {
        mCurrentImage = frame;
        RepaintPaintedBounds();
    }
}

void Joystick::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    // MIDI learn takes the press for X, or for Y with shift.
    if (auto* state = MidiStateOf(inEvent.mods.isShiftDown() ? 1 : 0); state != nullptr && state->HandlePress(inEvent))
        return;
    // Both parameters open a gesture even if the drag moves only one; mouseUp closes them as a
    // pair.
    for (int32_t axis = 0; axis < 2; ++axis)
        if (auto* controller = GetParameterControllerAtIndex(size_t(axis)))
            controller->BeginGesture();
    mGestureBegun = true;
    // mouseDrag works from these values and the press position, not from the previous drag event,
    // so rounding does not add up over a long drag.
    mGuiOldValueNormalizedX = Value(0);
    mGuiOldValueNormalizedY = Value(1);
    mPressPosition = inEvent.position;
    SmartComponent::mouseDown(inEvent);
}

void Joystick::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse() || MidiLearnTakesMouse())
        return;
    // From 0.5, 50 pixels to the right give 0.5 + 50 / 250 = 0.7, or 0.5125 in the fine mode.
    const float sensitivity = inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown() ? 4000.0f : 250.0f;
    float dx = float(std::lround(inEvent.position.x - mPressPosition.x));
    // Screen Y grows downward; the sign is turned so that dragging up raises the value.
    float dy = -float(std::lround(inEvent.position.y - mPressPosition.y));
    if (mRotate)
    {
        const float c = std::cos(kAngle);
        const float s = std::sin(kAngle);
        const float x = dx;
        const float y = -dy;
        // The factor sqrt(2) undoes the shrinking of the diamond. 25 pixels to the right become 25
        // on both axes, adding 0.1 to each; 25 pixels up raise X by 0.1 and lower Y by 0.1.
        dx = 1.4142135f * (c * x - s * y);
        dy = 1.4142135f * (s * x + c * y);
    }
    const float x = std::clamp(mGuiOldValueNormalizedX + dx / sensitivity, 0.0f, 1.0f);
    const float y = std::clamp(mGuiOldValueNormalizedY + dy / sensitivity, 0.0f, 1.0f);
    for (int32_t axis = 0; axis < 2; ++axis)
        if (auto* controller = GetParameterControllerAtIndex(size_t(axis)))
            controller->SetValue(true, axis == 0 ? x : y);
    if (CLog::GetInstance()->ShouldLog("gui_event", 2))
        CLOG("gui_event", 2, "Joystick::MouseDrag mGuiOldValueNormalizedX=", mGuiOldValueNormalizedX,
             " - mParamFloatValue=", Value(0), "\n[LOG] ## sensitivity = ", sensitivity, "\n[LOG] ## mouseDiffX = ",
             dx / sensitivity, "\n[LOG] ## offsetX = ", dx);
    SmartComponent::mouseDrag(inEvent);
}

void Joystick::mouseUp(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    // Only a press that began the gestures may end them: one taken by MIDI learn leaves the flag
    // false. Clearing it in the same step keeps a second release from ending them twice.
    if (std::exchange(mGestureBegun, false))
        for (int32_t axis = 0; axis < 2; ++axis)
            if (auto* controller = GetParameterControllerAtIndex(size_t(axis)))
                controller->EndGesture();
    SmartComponent::mouseUp(inEvent);
}

void Joystick::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isCtrlDown() || MidiLearnTakesMouse())
        return;
    for (int32_t axis = 0; axis < 2; ++axis)
        if (auto* controller = GetParameterControllerAtIndex(size_t(axis)))
            controller->SetValue(true, 0.5f);
}

void Joystick::PaintContent(juce::Graphics& g)
{
    const juce::Image frame = GetImageFromStripAttribute("image", mCurrentImage);
    if (!frame.isValid() || mImageNb <= 0)
        return;
    g.drawImage(frame, getLocalBounds().toFloat());
    // The last argument makes drawImage use only the alpha of the frame and fill it with the
    // current colour, so the overlay follows the outline of the picture.
    if (PaintMidiOverlay(g, int32_t(GetParamIdFromIdx(0))))
        g.drawImage(frame, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
    if (isEnabled() && isMouseOver(false))
        if (const auto hover = mHoverLook.Read().mBackground.GetOwnColour(); hover && hover->getAlpha() != 0)
        {
            g.setColour(*hover);
            g.drawImage(frame, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
        }
}

bool Joystick::MidiLearnTakesMouse()
{
    for (int32_t axis = 0; axis < 2; ++axis)
        if (const auto* state = MidiStateOf(axis); state != nullptr && state->TakesMouse())
            return true;
    return false;
}

void Joystick::SetSizeFromImage(const std::string& inImageAttribute)
{
    const juce::Image frame = GetImageFromStripAttribute(inImageAttribute, mCurrentImage);
    if (!frame.isValid())
        return;
    // A width or height already set is kept; only one that is still zero is taken from the image.
    const int width = getWidth() > 0 ? getWidth() : frame.getWidth();
    const int height = getHeight() > 0 ? getHeight() : mImageNb < 2 ? frame.getHeight() : frame.getHeight() / mImageNb;
    setBounds(getX(), getY(), width, height);
}

const DeclarativeUI::AttributesMap& Joystick::GetAttributesMap() const
{
    using Map = DeclarativeUI::AttributesMap;
    // Built on the first call and shared by later ones. It starts from the base class's map, so
    // the common attributes stay available.
    static const Map table = [this] {
        Map map("joystick", SmartComponent::GetAttributesMap());
        map.DefReadWrite("image-nb", &Joystick::mImageNb, 0).DefReadWrite("rotate", &Joystick::mRotate, false);
        return map;
    }();
    return table;
}

void Joystick::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    // Cleared before the early return, so a joystick without a parameter leaves no old entries
    // behind. The pad gives one entry under its main parameter, with both axes in its text, such
    // as "X:0.250, Y:0.750".
    ioInfos.clear();
    const auto* controller = HasParameterController() ? GetParameterController(-1) : nullptr;
    if (controller == nullptr)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "X:%.3f, Y:%.3f", double(Displayed(0)), double(Displayed(1)));
    DeclarativeUI::ParamDisplayInfo info;
    info.mParamId = int32_t(controller->GetParamId());
    info.mTitle = GetParamTooltipName(-1);
    // The text is cut to 29 characters, which can shorten plain values with many digits.
    info.mText = std::string(text).substr(0, 29);
    info.mColour = mTooltipColour;
    info.mParamName = GetParamName(-1);
    ioInfos.push_back(std::move(info));
}

std::string Joystick::GetParamValueText(int32_t inParamId)
{
    // The axis of a parameter of the pad: its displayed value with its precision.
    int32_t axis = -1;
    // The search does not stop at the first match, so Y wins if both axes drive the same
    // parameter.
    for (int32_t index = 0; index < 2; ++index)
        if (const auto* controller = GetParameterControllerAtIndex(size_t(index));
            controller != nullptr && int32_t(controller->GetParamId()) == inParamId)
            axis = index;
    if (axis == -1)
        return MappingTools::FormatValueWithPrecision(-1, 0.0f);
    return MappingTools::FormatValueWithPrecision((axis == 0 ? mMappingX : mMappingY).precision, Displayed(axis));
}

} // namespace Corvane::JuceCorvaneLib
