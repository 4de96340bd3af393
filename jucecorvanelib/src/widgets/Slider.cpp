// The simple slider: its element reader, values, drags, resets, typed values and texts.
#include "jucecorvanelib/src/widgets/Slider.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/XMLUtils.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/sliders/StripFrameCount.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kSliderSource = "jucecorvanelib/src/widgets/Slider";

// The position in this table is the Style value, since ParseStyle casts the index; this order and
// the enum's have to change together.
constexpr std::array<const char*, 9> kStyleNames = {
    "kRotaryKnob",       "kVerticalFader",   "kVerticalBar",           "kVerticalFaderAndBar", "kHorizontalFader",
    "kHorizontalBar",    "kHorizontalFaderAndBar", "kDraggableText", "kDraggableIcon"};

// Cuts 0 to 1 into inCount equal bands and returns the band's index. With 5 steps 0.5 gives 2, and
// 1.0 would give 5, so the clamp brings it to 4. A count below 1 gives 0.
int32_t StepOf(float inValue, int32_t inCount)
{
    if (inCount < 1)
        return 0;
    return std::clamp(int32_t(inValue * float(inCount)), 0, inCount - 1);
}

// Goes through the text format, so the rounded number is the one GetValueText would show at that
// precision.
float RoundedAt(int32_t inPrecision, float inValue)
{
    return std::stof(MappingTools::FormatValueWithPrecision(inPrecision, inValue));
}

// Screen coordinates let two events be subtracted even if the slider has moved between them.
juce::Point<int> ScreenPoint(const juce::MouseEvent& inEvent)
{
    return inEvent.eventComponent != nullptr ? inEvent.eventComponent->localPointToGlobal(inEvent.getPosition())
                                             : inEvent.getPosition();
}

bool IsUnsetColour(juce::Colour inColour)
{
    return inColour.getARGB() == 0x00FFFFFFu;
}

// The normalised value of a displayed (mapped) one.
float Unmapped(const MappingTools::MappingVariant& inMapping, float inValue)
{
    return inMapping.ToNormalized(inValue);
}
} // namespace

// ---- the element -------------------------------------------------------------------------------------------

Slider::Style Slider::ParseStyle(const std::string& inName)
{
    for (size_t i = 0; i < kStyleNames.size(); ++i)
        if (inName == kStyleNames[i])
            return Style(i);
    CLOG("description", 3, "unknown style :", inName, ", set it to default value kRotaryKnob");
    return kRotaryKnob;
}

Slider::SSliderAttribute Slider::ReadAttributes(const Node* inNode, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    const std::string tag(inNode->name(), inNode->name_size());
    const auto find = [&](const char* inName) { return XMLUtils::FindAttribute(inName, inNode, style); };
    const auto text = [&](const char* inName) { return std::string(XMLUtils::AttributeText(find(inName))); };
    // Strict flags go through ParseBool with the tag and attribute name; loose ones are also given
    // the named constants. An absent attribute keeps the record's default.
    const auto strict = [&](const char* inName, bool& ioValue) {
        if (find(inName) != nullptr)
            ioValue = xml_tools::ParseBool(text(inName), tag, inName);
    };
    const auto loose = [&](const char* inName, bool& ioValue) {
        ioValue = XMLUtils::GetBoolAttribute(inName, inNode, style, ioValue, constants);
    };
    const auto expression = [&](const char* inName, double inDefault) {
        const auto* attribute = find(inName);
        return attribute == nullptr
                   ? inDefault
                   : VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(attribute), constants);
    };
    // Takes a plain number, not an expression. std::stoi throws on text that does not start with
    // one, and nothing here catches it.
    const auto integer = [&](const char* inName, int32_t inDefault) {
        return find(inName) == nullptr ? inDefault : std::stoi(text(inName));
    };
    SSliderAttribute record;
    if (find("style") != nullptr)
        record.mStyle = ParseStyle(text("style"));
    if (find("inner-width") != nullptr)
        record.mInnerWidth = std::stof(text("inner-width"));
    // The text may have decimals, which the cast cuts off: 2.7 becomes 2.
    if (find("shift-px") != nullptr)
        record.mShiftPx = int32_t(std::stof(text("shift-px")));
    strict("style-reverse", record.mStyleReverse);
    strict("circular", record.mCircular);
    strict("fine-tune", record.mFineTune);
    strict("follow-mouse", record.mFollowMouse);
    loose("unbounded-drag", record.mUnboundedDrag);
    record.mImageName = XMLUtils::GetResolvedStringAttribute(ioShared, "image", inNode, style, "");
    if (const auto* count = find("image-nb"))
    {
        std::string value(XMLUtils::AttributeText(count));
        // A literal count is tried first. Both errors std::stoi throws derive from
        // std::logic_error, so a constant's name ends up in the lookup below.
        try
        {
            record.mNbImages = std::stoi(value);
        }
        catch (const std::logic_error&)
        {
            record.mNbImages = int32_t(XMLUtils::GetDoubleConstantValue(ioShared, value));
        }
    }
    else if (!record.mImageName.empty())
    {
        // The frame count ends the image's name: "knob_64.png" has 64 frames.
        const auto count = FrameCountOfStripName(record.mImageName);
        // Only the rotary knob insists on a count; other styles go on with 0, which LoadImage
        // treats as a single image.
        record.mNbImages = count.value_or(0);
        if (!count && record.mStyle == kRotaryKnob)
            XMLUtils::CheckRequiredAttribute(nullptr, kSliderSource, __LINE__, "image-nb", {});
    }
    loose("show-ghost", record.mShowGhost);
    const auto* mapping = find("mapping");
    const auto* minimum = find("mapping-min");
    const auto* maximum = find("mapping-max");
    // One of the three is enough to ask for a mapping, and both bounds are then required; only the
    // curve has a default. The checks come before std::stof reads the bounds.
    if (mapping != nullptr || minimum != nullptr || maximum != nullptr)
    {
        XMLUtils::CheckRequiredAttribute(minimum, kSliderSource, __LINE__, "mapping-min", {});
        XMLUtils::CheckRequiredAttribute(maximum, kSliderSource, __LINE__, "mapping-max", {});
        MappingTools::PotardMappingUtils::SetMappingFromName(record.mMapping, mapping != nullptr ? text("mapping") : "linear",
                                                             -1, std::stof(text("mapping-min")),
                                                             std::stof(text("mapping-max")));
        // Tells Init to replace the parameter's own mapping with this one.
        record.mMappingSet = true;
    }
    record.mMappingPrecision = integer("mapping-precision", -1);
    record.mFineTunePrecision = integer("mapping-precision-finetune", -1);
    record.mAutomaticResetMs = int32_t(expression("automatic-reset-ms", -1.0));
    record.mFaderCursorSize = int32_t(expression("fader-cursor-size", 0.0));
    record.mDiscreteValueOffset = int32_t(expression("discrete-value-offset", 0.0));
    record.mOrigin = float(expression("origin", 0.0));
    record.mCroppingMin = integer("cropping-min", 0);
    record.mCroppingMax = integer("cropping-max", 0);
    return record;
}

Slider* Slider::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const SSliderAttribute record = ReadAttributes(inNode, ioShared);
    // The unique_ptr holds the slider until the last line, so an exception on the way, such as for
    // a missing image, frees it.
    auto slider = std::make_unique<Slider>(inName, record, ioShared.mParamControllerGenerator,
                                           uint32_t(parameters.mParamId));
    // The image goes in first because SetSizeFromImage below measures it, using the frame index
    // the constructor has already set.
    slider->LoadImage(record, inName);
    const auto* background = XMLUtils::FindAttribute("focused-bg-color", inNode, style);
    const auto* border = XMLUtils::FindAttribute("focused-border-color", inNode, style);
    // The focus colours count as a pair; one given alone is ignored.
    if (background != nullptr && border != nullptr)
    {
        slider->mFocusedBgColour = AColour::GetColourFromAttribute(background, ioShared);
        slider->mFocusedBorderColour = AColour::GetColourFromAttribute(border, ioShared);
    }
    slider->mTypeValue = XMLUtils::FindAttribute("type-value", inNode, style) != nullptr;
    slider->ReadClickOnMouseDown(inNode, style);
    slider->SetSizeFromImage("image");
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameters, *slider, false);
    slider->InitMidiAssignables(ioShared.mMidiAssignmentLookup);
    IViewControlled::RegisterParamTooltip(slider.get(), *slider, ioShared.mParamTooltipManager, parameters);
    return slider.release();
}

void Slider::LoadImage(const SSliderAttribute& inAttributes, const std::string& inName)
{
    const std::string& image = inAttributes.mImageName;
    // More than one frame means a strip; otherwise the name stands for a single image, and having
    // no name at all is allowed.
    if (inAttributes.mNbImages > 1)
    {
        if (!SetImageAttributeFromPath("image", image))
            throw CException("Can't find image strip " + image + " for slider " + inName, kSliderSource, __LINE__);
    }
    else if (!image.empty() && !SetImageAttribute("image", image, false))
        throw CException("Can't find image " + image + " for slider " + inName, kSliderSource, __LINE__);
}

Slider::Slider(const std::string& inName, const SSliderAttribute& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
    Init(inAttributes);
}

Slider::~Slider()
{
    // The timer stops first so that no tick calls into a slider being destroyed. A gesture still
    // open, from a drag or a reset glide, is then closed so that the controller gets an end for
    // its begin.
    mResetTimer.stopTimer();
    if (mEditStarted)
        if (auto* controller = HasParameterController() ? GetParameterController(-1) : nullptr)
            controller->EndGesture();
    DisconnectIncoming();
}

void Slider::Init(const SSliderAttribute& inAttributes)
{
    mNbImages = inAttributes.mNbImages;
    mStyle = inAttributes.mStyle;
    mReverse = inAttributes.mStyleReverse;
    mCircular = inAttributes.mCircular;
    mFaderCursorSize = inAttributes.mFaderCursorSize;
    mFineTune = inAttributes.mFineTune;
    mFollowMouse = inAttributes.mFollowMouse;
    mDiscreteValueOffset = inAttributes.mDiscreteValueOffset;
    mOrigin = inAttributes.mOrigin;
    mCroppingMin = inAttributes.mCroppingMin;
    mCroppingMax = inAttributes.mCroppingMax;
    mShowGhost = inAttributes.mShowGhost;
    // A width out of range does not go to the nearest bound: both 1.4 and -0.2 become 1.
    mInnerWidth = inAttributes.mInnerWidth < 0.0f || inAttributes.mInnerWidth > 1.0f ? 1.0f : inAttributes.mInnerWidth;
    mShiftPx = inAttributes.mShiftPx;
    if (mStyle == kDraggableText)
    {
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        // Password character 0 shows the text as typed. The filter lets through up to six
        // characters, such as -12.34, and belongs to the editor from here on. The editor stays
        // hidden until mouseDoubleClick shows it.
        mTextEditor = std::make_unique<juce::TextEditor>(juce::String(), juce::juce_wchar(0));
        mTextEditor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(6, "-0.123456789"), true);
        mTextEditor->setSelectAllWhenFocused(true);
        mTextEditor->setColour(juce::TextEditor::textColourId, juce::Colour(0xFFFF0000u));
        mTextEditor->setColour(juce::TextEditor::highlightColourId, juce::Colour(0x66FF9900u));
        mTextEditor->setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000u));
        addChildComponent(mTextEditor.get());
    }
    auto* controller = HasParameterController() ? GetParameterController(-1) : nullptr;
    // Only a discrete parameter sets mNbSteps; the methods below read -1 in it as continuous. The
    // offset shifts step numbers, so without steps it is refused.
    if (controller != nullptr && controller->IsDiscrete())
        mNbSteps = controller->GetDiscreteValueCount();
    else if (mDiscreteValueOffset != 0)
        throw CException("The slider attribute discrete-value-offset can be used only for discrete parameters.",
                         kSliderSource, __LINE__);
    using DeclarativeUI::SignatureIndexOf;
    RegisterSlot<void(int)>("Reverse", SignatureIndexOf<void(int)>, [this](int inValue) { mReverse = inValue > 0; });
    // This sets how mouse moves and clicks step, in mDragSteps; the parameter's own step count in
    // mNbSteps stays as it is.
    RegisterSlot<void(int)>("SetNbDiscretizationSteps", SignatureIndexOf<void(int)>,
                            [this](int inValue) { mDragSteps = inValue; });
    RegisterSlot<void(const std::string&)>("SetImage", SignatureIndexOf<void(const std::string&)>,
                                           [this](const std::string& inPath) {
                                               SetImageAttributeFromPath("image", inPath);
                                               repaint();
                                           });
    // Later assignments win: the parameter's mapping, then the element's, then the precision on
    // whichever is in place. A missing fine precision takes the coarse one, which leaves no fine
    // remainder.
    if (controller != nullptr)
        mMapping = controller->GetMapping();
    if (inAttributes.mMappingSet)
        mMapping = inAttributes.mMapping;
    if (inAttributes.mMappingPrecision != -1)
    {
        mMapping.precision = inAttributes.mMappingPrecision;
        mMapping.fineTunePrecision =
            inAttributes.mFineTunePrecision != -1 ? inAttributes.mFineTunePrecision : inAttributes.mMappingPrecision;
    }
    if (inAttributes.mAutomaticResetMs != -1)
        mResetTimer.mDurationMs = inAttributes.mAutomaticResetMs;
    // This comes last because the displayed value needs the direction and step count, and the
    // scaled one needs the mapping. The final call picks the first image frame or text.
    mGuiOldValueNormalized = GetDisplayedValue();
    mFineRemainder = FineRemainderOf(Scaled(mGuiOldValueNormalized));
    ParameterValueChanged(-1);
}

// ---- values -----------------------------------------------------------------------------------------------

float Slider::GetDisplayedValue() const
{
    // Gives the value in the direction the slider is drawn, starting from 0 without a controller.
    // A discrete one is snapped: 0.3 with 5 steps falls in step 1 and gives 0.25, or 0.75 when
    // reversed. A single step would divide by zero, so it is set to 0 before the reversal.
    auto* controller = HasParameterController() ? GetParameterController(-1) : nullptr;
    float v = controller != nullptr ? controller->GetValue() : 0.0f;
    if (mNbSteps >= 1 && controller != nullptr)
    {
        const int32_t n = controller->GetDiscreteValueCount();
        const int32_t index = n >= 1 ? StepOf(v, n) : 0;
        v = mNbSteps == 1 ? 0.0f : float(index) / float(mNbSteps - 1);
    }
    return mReverse ? 1.0f - v : v;
}

float Slider::Scaled(float inValue) const
{
    return mMapping.ToPlain(inValue);
}

float Slider::FineRemainderOf(float inScaled) const
{
    // The remainder is what the fine precision adds to the coarse one: with 0 and 2 decimals, 3.27
    // leaves 0.27. A precision of -1 means no rounding, so nothing is left over.
    if (mMapping.precision == -1)
        return 0.0f;
    return RoundedAt(mMapping.fineTunePrecision, inScaled) - RoundedAt(mMapping.precision, inScaled);
}

void Slider::SetValueFromGui(float* ioValue)
{
    auto* controller = HasParameterController() ? GetParameterController(-1) : nullptr;
    if (controller == nullptr)
        return;
    // The input is in the drawn direction, as GetDisplayedValue returns it, and is mirrored back
    // to the parameter's. The pointer is only read, so the caller's value stays unsnapped.
    const float m = mReverse ? 1.0f - *ioValue : *ioValue;
    float t = m;
    if (mNbSteps >= 1)
    {
        // With 5 steps 0.7 lands in step 3 and is sent as 0.75, which GetDisplayedValue reads back
        // as step 3. The signal carries the index.
        const int32_t index = StepOf(m, mNbSteps);
        t = mNbSteps == 1 ? 0.0f : float(index) / float(mNbSteps - 1);
        if (mDiscreteParameterValueChangedSignal)
            (*mDiscreteParameterValueChangedSignal)(index);
    }
    else if (mMapping.precision != -1)
    {
        const float x = Scaled(m);
        // Rounding is done in mapped units, not on 0 to 1. A coarse drag keeps the stored fine
        // digits: at a precision of 0, 5.4 rounds to 5 and a remainder of 0.27 makes it 5.27. Fine
        // tuning uses the finer rounding alone.
        float q = RoundedAt(mMapping.precision, x);
        if (mFineTuneActive)
            q = RoundedAt(mMapping.fineTunePrecision, x);
        else if (mFineRemainder != 0.0f)
            q += mFineRemainder;
        // Adding the remainder can pass the top of the mapping, such as 10.27 for a maximum of 10,
        // so the normalised result is clamped.
        t = std::clamp(Unmapped(mMapping, q), 0.0f, 1.0f);
    }
    SetNotifiedParamsValue(true, t);
    const auto id = int32_t(controller->GetParamId());
    // This signal exists only once RegisterSignalImpl has been asked for it. It carries the mapped
    // value, the two below the normalised one.
    if (mValueScaledChanged)
        (*mValueScaledChanged)(double(id), double(Scaled(t)));
    if (mParameterValueChangedSignal)
        (*mParameterValueChangedSignal)(double(t));
    if (mParameterValueChangedWithParamIdSignal)
        (*mParameterValueChangedWithParamIdSignal)(id, t);
}

void Slider::ParameterValueChanged(int32_t /*inParamId*/)
{
    const float v = GetDisplayedValue();
    // A discrete text slider shows the step's name. The list of names may be shorter than the step
    // count, and then the old text stays.
    if (mStyle == kDraggableText && mNbSteps != -1)
    {
        const auto& names = GetParameterController(-1)->GetValueNames();
        const size_t index = size_t(StepOf(v, mNbSteps));
        if (index < names.size() && names[index] != GetText())
            SetText(names[index]);
        repaint();
        return;
    }
    if (mNbImages != 0)
    {
        // Frames count from 1: with 64 of them 0.5 gives 33. Neighbouring values share a frame, so
        // an unchanged one needs no repaint.
        const int32_t frame = 1 + (mNbImages < 1 ? 0 : StepOf(v, mNbImages));
        if (frame == mImageIndex)
            return;
        mImageIndex = frame;
        repaint();
        return;
    }
    mImageIndex = 1;
    repaint();
}

void Slider::GhostValueChanged(float inValue)
{
    if (!mShowGhost)
        return;
    mGhostValue = inValue;
    if (inValue < 0.0f || mStyle == kDraggableText)
        return;
    // The frame is chosen as for the value but kept in its own index, so value and ghost can stand
    // on different frames.
    const int32_t frame = mNbImages >= 1 ? 1 + StepOf(inValue, mNbImages) : 1;
    if (mNbImages >= 1 && frame == mGhostImageIndex)
        return;
    mGhostImageIndex = frame;
    repaint();
}

std::string Slider::GetValueText(int32_t inParamId)
{
    auto* controller = GetParameterController(inParamId);
    if (mNbSteps == -1 || !controller->IsDiscrete())
    {
        // The finer precision is used only when it adds something: with 0 and 2 decimals, 3.27
        // keeps its decimals while 3 is written without any.
        const float x = Scaled(controller->GetValue());
        return MappingTools::FormatValueWithPrecision(
            FineRemainderOf(x) != 0.0f ? mMapping.fineTunePrecision : mMapping.precision, x);
    }
    // An offset of 1 makes step 0 read 1; textEditorReturnKeyPressed takes it off again.
    return std::to_string(StepOf(GetDisplayedValue(), mNbSteps) + mDiscreteValueOffset);
}

bool Slider::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "ValueScaledChanged")
        return SmartComponent::RegisterSignalImpl(inName);
    // Created at the first request and kept for later ones, so a second request does not replace a
    // signal that already has listeners.
    if (mValueScaledChanged == nullptr)
    {
        mValueScaledChanged = std::make_unique<DeclarativeUI::Signal<void(double, double)>>();
        RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(double, double)>, mValueScaledChanged.get());
    }
    return true;
}

// ---- the mouse ----------------------------------------------------------------------------------------------

float Slider::GetDragSensitivity(const juce::MouseEvent& inEvent)
{
    // The result is the number of pixels that cover the whole range: 40 pixels are 0.16 at 250 but
    // 0.01 at 4000. It also decides mFineTuneActive, so mouseDrag has to call it before
    // SetValueFromGui. Following the mouse uses the slider's own length and rules out fine tuning.
    mFineTuneActive = false;
    if (mFollowMouse && mStyle != kDraggableText && mStyle != kDraggableIcon)
        return float(IsHorizontal() ? getWidth() : getHeight());
    if (mFineTune && (inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown()))
    {
        mFineTuneActive = true;
        return 4000.0f;
    }
    if (mNbSteps > 0 && mStyle == kVerticalFader)
        return 2.0f * float(getHeight());
    return 250.0f;
}

void Slider::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    DeclarativeUI::MidiAssignable* state = FindMidiAssignable(-1);
    // Remembered for the whole press, so that mouseDrag and mouseUp leave the parameter alone too.
    mLearnPress = state != nullptr && state->HandlePress(inEvent);
    if (mLearnPress)
        return;
    auto* controller = GetParameterController(-1);
    if (!mEditStarted)
    {
        controller->BeginGesture();
        mEditStarted = true;
    }
    // Taken before a jump or drag changes the value; SetValueFromGui adds it back after coarse
    // rounding.
    mFineRemainder = FineRemainderOf(Scaled(GetDisplayedValue()));
    const auto screen = ScreenPoint(inEvent);
    mLastMouseX = screen.x;
    mLastMouseY = screen.y;
    // The cursor size belongs to the height at load and grows with the slider: 20 at a load height
    // of 200 is 40 at 400.
    const float size = float(mFaderCursorSize) * float(getHeight()) / float(std::max(1, mLoadHeight));
    const bool vertical = mStyle == kVerticalFader || mStyle == kVerticalBar || mStyle == kVerticalFaderAndBar ||
                          mStyle == kDraggableIcon;
    if ((size > 0.0f || !mJumpOnlyOutsideCursor) && (vertical || IsHorizontal()))
    {
        const float extent = float(std::max(1, vertical ? getHeight() : getWidth()));
        // Event y grows downwards while the value grows upwards, hence 1 minus the fraction.
        float clicked = vertical ? std::clamp(1.0f - inEvent.position.y / extent, 0.0f, 1.0f)
                                 : inEvent.position.x / extent;
        // With mJumpOnlyOutsideCursor a press on the cursor does not jump: size 20 on 200 pixels
        // makes the half width 0.05, so at 0.5 a press at 0.53 changes nothing.
        if (!mJumpOnlyOutsideCursor || std::abs(clicked - GetDisplayedValue()) > size * 0.5f / extent)
            SetValueFromGui(&clicked);
    }
    // Read again because the jump may have been snapped or rounded; the drag goes on from the
    // value reached.
    mGuiOldValueNormalized = GetDisplayedValue();
    if (mClampDrag && inEvent.source.getType() == juce::MouseInputSource::InputSourceType::mouse)
    {
        // Unbounded movement lets a drag run on past the screen edge. The source is a light
        // handle, so enabling it through this copy affects the same pointer.
        juce::MouseInputSource source = inEvent.source;
        source.enableUnboundedMouseMovement(true, false);
    }
    SmartComponent::mouseDown(inEvent);
}

void Slider::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    if (mDragSuspended || mLearnPress)
    {
        SmartComponent::mouseDrag(inEvent);
        return;
    }
    const float sensitivity = GetDragSensitivity(inEvent);
    const auto screen = ScreenPoint(inEvent);
    // Right and up are positive; screen y grows downwards, so its difference is taken the other
    // way round.
    const int offset = IsHorizontal() ? screen.x - mLastMouseX : mLastMouseY - screen.y;
    if (offset != 0)
        mHasMoved = true;
    const float delta = float(offset) / sensitivity;
    float candidate = mGuiOldValueNormalized + delta;
    if (mDragSteps != -1)
    {
        // Stepped dragging waits for a tenth of the range. The last mouse position is not updated
        // on this early exit, so small moves add up, to 25 pixels at a sensitivity of 250.
        if (std::abs(delta) < 0.1f)
        {
            SmartComponent::mouseDrag(inEvent);
            return;
        }
        // One step at a time, whatever the distance: with 5 steps 0.5 is step 2, and moving up
        // gives 3 / 4 = 0.75.
        const int32_t index = StepOf(mGuiOldValueNormalized, mDragSteps);
        candidate = mDragSteps == 1 ? 0.0f
                                    : std::clamp(float(delta > 0.0f ? index + 1 : index - 1) / float(mDragSteps - 1),
                                                 0.0f, 1.0f);
    }
    if (mCircular)
    {
        // Wraps past an end to the other: 1.1 becomes 0.1 and -0.1 becomes 0.9. Exactly 1 stays 1.
        if (candidate > 1.0f)
            candidate = std::fmod(candidate, 1.0f);
        else if (candidate < 0.0f)
            candidate = 1.0f - std::fmod(-candidate, 1.0f);
    }
    candidate = std::clamp(candidate, 0.0f, 1.0f);
    // The unsnapped value is kept for the next move. Reading the parameter back instead would let
    // the rounding swallow small moves, and a slow drag could stay stuck on its step.
    mGuiOldValueNormalized = candidate;
    mLastMouseX = screen.x;
    mLastMouseY = screen.y;
    SetValueFromGui(&candidate);
    CLOG("gui_event", 2, "Slider::MouseDrag mGuiOldValueNormalized=", mGuiOldValueNormalized,
         " - mParamFloatValue=", GetDisplayedValue(), "\n[LOG] ## sensitivity = ", sensitivity,
         "\n[LOG] ## mouseDiff = ", delta, "\n[LOG] ## offset = ", offset);
    SmartComponent::mouseDrag(inEvent);
}

void Slider::mouseUp(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    if (std::exchange(mLearnPress, false))
    {
        SmartComponent::mouseUp(inEvent);
        return;
    }
    const float b = GetDisplayedValue();
    // With two drag steps a press without movement is a toggle. It comes before EndGesture so that
    // it belongs to the same edit.
    if (mDragSteps == 2 && !mHasMoved)
    {
        float toggled = b > 0.0f ? 0.0f : 1.0f;
        SetValueFromGui(&toggled);
    }
    if (mEditStarted)
    {
        GetParameterController(-1)->EndGesture();
        mEditStarted = false;
    }
    juce::MouseInputSource source = inEvent.source;
    if (source.isUnboundedMouseMovementEnabled())
        source.enableUnboundedMouseMovement(false, false);
    // The pointer may have strayed far during an unbounded drag, so it is put on the handle's
    // place for the current value; styles without a case below use the centre.
    if (mClampDrag && source.getType() == juce::MouseInputSource::InputSourceType::mouse && mHasMoved)
    {
        const int w = getWidth();
        const int h = getHeight();
        juce::Point<int> handle(w / 2, h / 2);
        const juce::Image cursor = mNbImages <= 1 ? GetImageAttribute("image") : juce::Image();
        switch (mStyle)
        {
        case kVerticalFader:
        case kVerticalFaderAndBar:
            if (cursor.isValid())
                handle = GetCursorBounds(b, cursor).getCentre();
            else
            {
                // The margin is 5 percent or half the cursor size, whichever is larger. At height
                // 200 without a cursor size m is 10, and 0.5 gives y = 200 - 10 - 90 = 100.
                const int m = int(std::max(float(h) * 0.05f, float(mFaderCursorSize) * 0.5f));
                handle = {w / 2, h - m - int(b * float(h - 2 * m))};
            }
            break;
        case kVerticalBar:
        case kDraggableIcon:
        {
            const int g = int(float(h) * 0.05f);
            handle = {w / 2, h - g - int(b * float(h - 2 * g))};
            break;
        }
        case kHorizontalFader:
        case kHorizontalFaderAndBar:
            if (cursor.isValid())
                handle = GetCursorBounds(b, cursor).getCentre();
            else
            {
                const int m = int(std::max(float(w) * 0.05f, float(mFaderCursorSize) * 0.5f));
                handle = {m + int(b * float(w - 2 * m)), h / 2};
            }
            break;
        case kHorizontalBar:
        {
            const int g = int(float(w) * 0.05f);
            handle = {g + int(b * float(w - 2 * g)), h / 2};
            break;
        }
        default:
            break;
        }
        source.setScreenPosition(localPointToGlobal(handle).toFloat());
    }
    mHasMoved = false;
    SmartComponent::mouseUp(inEvent);
    mResetTimer.stopTimer();
    // Prepares the glide to the default in steps of about 10 ms: 200 ms give 20 steps. The drag's
    // gesture is already closed above; timerCallback closes the new one.
    mResetTimer.mRemainingSteps = int32_t(std::ceil(float(mResetTimer.mDurationMs) * 0.1f));
    mResetTimer.mStartValue = GetDisplayedValue();
    if (mResetTimer.mDurationMs >= 1)
    {
        // The glide is one edit of its own.
        GetParameterController(-1)->BeginGesture();
        mEditStarted = true;
        mResetTimer.startTimer(std::min(mResetTimer.mDurationMs, 10));
    }
}

void TimerReset::timerCallback()
{
    stopTimer();
    auto* controller = mSlider->GetParameterController(-1);
    // Mirrored because SetValueFromGui expects the drawn direction, as mStartValue already is.
    const float d = mSlider->mReverse ? 1.0f - controller->GetDefaultValue() : controller->GetDefaultValue();
    const float steps = std::ceil(float(mDurationMs) * 0.1f);
    // A straight line towards the default: from 1 to 0 in 20 steps the first tick gives 0.95, and
    // the last, with one step remaining, gives the default itself.
    float value = d + float(mRemainingSteps - 1) * (mStartValue - d) / steps;
    mSlider->SetValueFromGui(&value);
    if (mRemainingSteps >= 2)
    {
        // The difference can be zero or negative, as in 200 - 10 * 20, so the interval is raised
        // to at least 1 ms below.
        const int32_t interval = std::min(mDurationMs - 10 * mRemainingSteps, 10);
        --mRemainingSteps;
        startTimer(std::max(interval, 1));
        return;
    }
    if (mSlider->mEditStarted)
    {
        controller->EndGesture();
        mSlider->mEditStarted = false;
    }
}

void Slider::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (const DeclarativeUI::MidiAssignable* state = FindMidiAssignable(-1); state != nullptr && state->TakesMouse())
        return;
    auto* controller = GetParameterController(-1);
    if (mStyle != kDraggableText || !mTypeValue)
    {
        // A gesture already open, such as that of a reset glide, is reused and left for its owner
        // to end.
        const bool ownGesture = !mEditStarted;
        if (ownGesture)
            controller->BeginGesture();
        float value = controller->GetDefaultValue();
        // With Ctrl the value stays but loses its fine digits: with the remainder cleared,
        // SetValueFromGui rounds 3.27 to 3 at a precision of 0.
        if (inEvent.mods.isCtrlDown())
        {
            mFineTuneActive = false;
            mFineRemainder = 0.0f;
            value = GetDisplayedValue();
            value = mReverse ? 1.0f - value : value;
        }
        if (mNbSteps >= 1)
            value = mNbSteps == 1 ? 0.0f : float(StepOf(value, mNbSteps)) / float(mNbSteps - 1);
        // Up to here the value is in the parameter's direction; SetValueFromGui wants the drawn
        // one.
        value = mReverse ? 1.0f - value : value;
        SetValueFromGui(&value);
        if (ownGesture)
            controller->EndGesture();
    }
    else if (mTextEditor != nullptr && (isEnabled() || mReactToMouseWhenDisabled))
    {
        if (!IsUnsetColour(mFocusedBgColour))
            mTextEditor->setColour(juce::TextEditor::backgroundColourId, mFocusedBgColour);
        mTextEditor->setText(GetValueText(-1), false);
        mTextEditor->setVisible(true);
        mTextEditor->addListener(this);
        // While modal, clicks elsewhere reach inputAttemptWhenModal, which closes the editor. The
        // focus is not taken here because the editor, now visible, grabs it itself.
        if (!isCurrentlyModal())
            enterModalState(false);
        mTextEditor->grabKeyboardFocus();
        mTextEditor->setCaretVisible(true);
    }
    SmartComponent::mouseDoubleClick(inEvent);
}

// ---- typed values -------------------------------------------------------------------------------------------

void Slider::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    const std::string text = inEditor.getText().toStdString();
    try
    {
        // Parsing comes before BeginGesture, so text that is not a number opens no gesture and
        // leaves the parameter unchanged; the editor closes either way.
        float value = 0.0f;
        if (mNbSteps == -1)
            value = std::clamp(Unmapped(mMapping, std::stof(text)), 0.0f, 1.0f);
        else
        {
            // With offset 1 and 5 steps, a typed 3 means step 2 and gives 0.5. Numbers below the
            // first step or above the last go to the nearest end.
            const int32_t step = std::max(std::stoi(text) - mDiscreteValueOffset, 0);
            value = mNbSteps == 1 ? 0.0f : std::min(float(step) / float(mNbSteps - 1), 1.0f);
        }
        value = mReverse ? 1.0f - value : value;
        auto* controller = GetParameterController(-1);
        controller->BeginGesture();
        SetValueFromGui(&value);
        controller->EndGesture();
    }
    catch (const std::invalid_argument&)
    {
        std::cout << "std::invalid_argument" << std::endl;
    }
    catch (const std::out_of_range&)
    {
        std::cout << "std::out_of_range" << std::endl;
    }
    CloseTextEditor();
}

void Slider::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    CloseTextEditor();
}

void Slider::textEditorFocusLost(juce::TextEditor&)
{
    CloseTextEditor();
}

void Slider::inputAttemptWhenModal()
{
    if (mTextEditor != nullptr && mTextEditor->isVisible())
        CloseTextEditor();
}

void Slider::CloseTextEditor()
{
    if (mTextEditor == nullptr)
        return;
    if (!IsUnsetColour(mFocusedBgColour))
        mTextEditor->setColour(juce::TextEditor::backgroundColourId, mDrawable.mBackground.GetColour());
    if (isCurrentlyModal())
        exitModalState(0);
    // Removed before the editor is hidden, so that losing the focus by hiding does not call back
    // into this method.
    mTextEditor->removeListener(this);
    mTextEditor->setVisible(false);
    mTextEditor->setCaretVisible(false);
}

// ---- layout -------------------------------------------------------------------------------------------------

void Slider::UpdateAfterChildrenLoading()
{
    if (mTextEditor != nullptr)
    {
        if (!IsUnsetColour(mFocusedBgColour) || !IsUnsetColour(mFocusedBorderColour))
        {
            mTextEditor->setColour(juce::TextEditor::highlightedTextColourId,
                                   IsUnsetColour(mFocusedBgColour) ? mDrawable.mBackground.GetColour() : mFocusedBgColour);
            for (const int id : {int(juce::TextEditor::outlineColourId), int(juce::CaretComponent::caretColourId),
                                 int(juce::TextEditor::highlightColourId)})
                mTextEditor->setColour(id, mFocusedBorderColour);
            mTextEditor->setColour(juce::TextEditor::textColourId, mDrawable.mText.GetColour());
        }
        mTextEditor->applyFontToAllText(mDrawable.mText.GetFont());
    }
    // This is the reference height by which mouseDown scales the cursor size.
    mLoadHeight = getHeight();
    // The comparison relies on the fader and bar styles being consecutive in the enum. The setting
    // is corrected after the log entry, so the slider still takes presses on its whole area.
    if (mStyle >= kVerticalFader && mStyle <= kHorizontalFaderAndBar && !mIgnoreAlphaInHitTest && mNbImages <= 1)
    {
        CLOG("gui", CLog::kError, "The Fader/Bar slider ", GetTitle(),
             " with only one image should have the attribute alpha-hit-test to 0. The fader/bar is not supported "
             "in the hittest. ",
             kSliderSource, ":", __LINE__);
        mIgnoreAlphaInHitTest = true;
    }
}

void Slider::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (mTextEditor == nullptr)
        return;
    mTextEditor->setBounds(getLocalBounds());
    juce::Font font = mDrawable.mText.GetFont();
    // The text is kept to the editor's height plus 2: a font of 20 in an editor 14 high becomes
    // 16. The lower limit keeps the height above zero.
    font.setHeight(juce::jlimit(0.1f, 10000.0f, std::min(float(mTextEditor->getHeight() + 2), font.getHeight())));
    mTextEditor->applyFontToAllText(font);
}

void Slider::SetSizeFromImage(const std::string& inImageAttribute)
{
    int width = 0, height = 0;
    const bool found = mNbImages < 2 ? GetImageSizeAttribute(inImageAttribute, width, height)
                                     : GetStripImageSizeAttribute(inImageAttribute, mImageIndex, width, height);
    if (!found)
        return;
    // The image fills in only a missing dimension: a slider 80 wide with no height and a 64 by 64
    // frame becomes 80 by 64.
    setSize(getWidth() > 0 ? getWidth() : width, getHeight() > 0 ? getHeight() : height);
}

} // namespace Corvane::JuceCorvaneLib
