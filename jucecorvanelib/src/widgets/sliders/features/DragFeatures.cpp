/*
 * Implements four features that change how a slider reacts to the mouse: sensitivity that depends
 * on the position, limits taken from other parameters, a double-click reset to a chosen value, and
 * stepped dragging. Each reads its settings in SetAttributes, from the element or its predefined
 * style, and its drag and mouse methods then work from those members and the slider returned by
 * GetSlider(). Values are normalised positions, except where discretization goes through the
 * parameter's mapping to plain units and back. SetAttributes has to run before the other methods,
 * as it sets the indices, margins and curve they use.
 */
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kDragFeaturesSource = "jucecorvanelib/src/widgets/sliders/features/DragFeatures";
constexpr float kDragFeaturesMaxFloat = std::numeric_limits<float>::max();

const Node* StyleOf(const Node* inNode, SShared& ioShared)
{
    return GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
}

// The normalised value of the parameter in slider direction.
float ValueOf(const ISlider& inSlider, int32_t inParamId)
{
    return inSlider.GetPosition(inParamId);
}
} // namespace

// Gives the index of the first parameter with the title, or -1. The index also fits the list of
// ids, because MakeSlider inserts a missing main parameter at the front of both lists.
int32_t FindParamTitle(const SParameterAttribute& inParameters, const std::string& inTitle)
{
    for (size_t i = 0; i < inParameters.mParamNames.size(); ++i)
        if (inParameters.mParamNames[i] == inTitle)
            return int32_t(i);
    return -1;
}

// ---- mapped sensitivity ----------------------------------------------------------------------------------

void WithMappedSensitivity::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    // The defaults given to the map repeat those SetAttributes falls back on, here and in the
    // features below; change them together.
    DefFeatureMember(ioMap, "bipolar-sensitivity", &WithMappedSensitivity::mBipolarSensitivity, false);
}

void WithMappedSensitivity::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                          const SParameterAttribute& /*inParameters*/)
{
    const Node* style = StyleOf(inNode, ioShared);
    const float minimum = XMLUtils::GetBoundedFloatAttribute(ioShared, "min-sensitivity", inNode, style, 0.004f, kDragFeaturesMaxFloat);
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(minimum > 0.0f))
        throw CException("(" + inName + ") WithMappedSensitivity: Invalid min sensitivity", kDragFeaturesSource, __LINE__);
    const float maximum = XMLUtils::GetBoundedFloatAttribute(ioShared, "max-sensitivity", inNode, style, 0.004f, kDragFeaturesMaxFloat);
    if (!(maximum > 0.0f))
        throw CException("(" + inName + ") WithMappedSensitivity: Invalid max sensitivity", kDragFeaturesSource, __LINE__);
    const std::string curve = XMLUtils::GetResolvedStringAttribute(ioShared, "sensitivity-mapping", inNode, style, "linear");
    MappingTools::PotardMappingUtils::SetMappingFromName(mSensitivityMapping, curve, -1, minimum, maximum);
    mBipolarSensitivity =
        XMLUtils::GetBoolAttribute("bipolar-sensitivity", inNode, style, false, ioShared.mDoubleConstants);
}

float WithMappedSensitivity::GetDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float /*inPosition*/)
{
    const ISlider& slider = GetSlider();
    float v = ValueOf(slider, inParamId);
    // Measures the distance from the default value, scaled to the length of the side the position
    // is on. With a default of 0.25, positions 0.625 (0.375 / 0.75) and 0.125 (0.125 / 0.25) both
    // give 0.5. Without a controller there is no default to read, and the plain position is used.
    if (mBipolarSensitivity && slider.HasParameterController())
    {
        const float d = slider.GetParameterController(inParamId)->GetDefaultValue();
        // A default of 1 leaves no room above it, so the test avoids dividing by zero. The other
        // branch needs none: a position from 0 up that lies below d implies d > 0.
        if (v >= d)
            v = d < 1.0f ? (v - d) / (1.0f - d) : 0.0f;
        else
            v = (d - v) / d;
    }
    float sensitivity = mSensitivityMapping.ToPlain(v);
    // One of the two flag bits is enough to make the drag sixteen times finer: 0.004 becomes
    // 0.00025.
    if ((inEvent.mods.getRawFlags() & 0x22) != 0)
        sensitivity *= 0.0625f;
    return sensitivity;
}

// ---- constrainer -----------------------------------------------------------------------------------------------

void WithParamConstrainer::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    DefFeatureMember(ioMap, "constrain-upper-margin", &WithParamConstrainer::mUpperMargin, 0.0f);
    DefFeatureMember(ioMap, "constrain-lower-margin", &WithParamConstrainer::mLowerMargin, 0.0f);
}

void WithParamConstrainer::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                         const SParameterAttribute& inParameters)
{
    mUpperIndex = FindParamTitle(inParameters, "constrain-upper");
    mLowerIndex = FindParamTitle(inParameters, "constrain-lower");
    // One of the two titles is enough; the other index stays -1 and its bound is then not updated.
    if (mUpperIndex == -1 && mLowerIndex == -1)
        throw CException("(" + inName +
                             ") WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" "
                             "or \"constrain-lower\"",
                         kDragFeaturesSource, __LINE__);
    const Node* style = StyleOf(inNode, ioShared);
    mUpperMargin = XMLUtils::GetBoundedFloatAttribute(ioShared, "constrain-upper-margin", inNode, style, 0.0f, kDragFeaturesMaxFloat);
    mLowerMargin = XMLUtils::GetBoundedFloatAttribute(ioShared, "constrain-lower-margin", inNode, style, 0.0f, kDragFeaturesMaxFloat);
}

// Folds "no such constraint" and "no parameter at this index" into -1, so callers compare with a
// single value.
int32_t WithParamConstrainer::IdAt(int32_t inIndex) const
{
    if (inIndex == -1)
        return -1;
    const uint32_t id = GetSlider().GetParamIdFromIdx(inIndex);
    return id == DeclarativeUI::IViewControlled::kNoParam ? -1 : int32_t(id);
}

void WithParamConstrainer::ParameterValueChanged(int32_t inParamId)
{
    // Needed because IdAt gives -1 for an absent constraint, which an id of -1 would match.
    if (inParamId == -1)
        return;
    // The bounds follow the other parameters as they move: an upper one at 0.75 with margin 0.125
    // limits the drag to 0.625.
    if (inParamId == IdAt(mUpperIndex))
        mUpperBound = ValueOf(GetSlider(), inParamId) - mUpperMargin;
    else if (inParamId == IdAt(mLowerIndex))
        mLowerBound = ValueOf(GetSlider(), inParamId) + mLowerMargin;
}

DraggedValue WithParamConstrainer::ComputeDraggedValue(int32_t inParamId, float inBase, float inDelta)
{
    // The limiting parameters are not limited by their own bounds.
    if (inParamId == IdAt(mUpperIndex) || inParamId == IdAt(mLowerIndex))
        return {ISlider::kNoDraggedValue, false};
    // The lower bound is applied last and so wins if the two cross: upper 0.25 and lower 0.5 give
    // 0.5. std::clamp would be undefined there.
    return {std::max(std::min(inBase + inDelta, mUpperBound), mLowerBound), false};
}

// ---- custom reset ----------------------------------------------------------------------------------------------

void WithCustomResetValue::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    DefFeatureMember(ioMap, "custom-reset-value", &WithCustomResetValue::mCustomResetValue, 0.5f);
}

void WithCustomResetValue::SetAttributes(const Node* inNode, const std::string& /*inName*/, SShared& ioShared,
                                         const SParameterAttribute& /*inParameters*/)
{
    mCustomResetValue = XMLUtils::GetBoundedFloatAttribute(ioShared, "custom-reset-value", inNode, StyleOf(inNode, ioShared),
                                                           0.5f, kDragFeaturesMaxFloat);
    // The slot holds a pointer to this feature, so it must not be called after the feature is
    // gone. Zero and negative values switch the custom reset off.
    GetSlider().RegisterSlot<void(int)>("UseCustomReset", DeclarativeUI::SignatureIndexOf<void(int)>,
                                        [this](int inValue) { mUseCustomReset = inValue > 0; });
}

bool WithCustomResetValue::HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId)
{
    if (inKind != ISlider::kDoubleClick || !mUseCustomReset || inEvent.mods.isCtrlDown())
        return false;
    ISlider& slider = GetSlider();
    if (!slider.HasParameterController())
        return false;
    slider.SetValueWithMapping(ioParamId, true, false, mCustomResetValue);
    return true;
}

// ---- discretization ----------------------------------------------------------------------------------------------

void WithDiscretization::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    DefFeatureMember(ioMap, "steps", &WithDiscretization::mNbDiscretizationSteps, -1);
    ioMap.DefAccessors(
        "apply-discretization-only-on", [](const WithDiscretization& f) { return f.mOnlyOnModifiers; },
        [](WithDiscretization& f, uint32_t inValue) { f.mOnlyOnModifiers = inValue; }, uint32_t(0));
    // Uses the same parser as SetAttributes, so modifier names mean the same through the map as in
    // the XML.
    ioMap.FindOrAdd("apply-discretization-only-on").mParser =
        DeclarativeUI::AttributesMap::WrapParser([](const std::string& inText) { return ParseMouseModifiers(inText); });
}

void WithDiscretization::SetAttributes(const Node* inNode, const std::string& /*inName*/, SShared& ioShared,
                                       const SParameterAttribute& /*inParameters*/)
{
    const Node* style = StyleOf(inNode, ioShared);
    mNbDiscretizationSteps = XMLUtils::GetBoundedAttribute<int32_t>("steps", inNode, style, -1, ioShared.mDoubleConstants,
                                                                    std::numeric_limits<int32_t>::max());
    const std::string modifiers =
        XMLUtils::GetResolvedStringAttribute(ioShared, "apply-discretization-only-on", inNode, style, "");
    if (!modifiers.empty())
        mOnlyOnModifiers = ParseMouseModifiers(modifiers);
    // The count is stored unchecked; ComputeDraggedValue offers no stepped value for counts below
    // 2.
    GetSlider().RegisterSlot<void(int)>("SetNbDiscretizationSteps", DeclarativeUI::SignatureIndexOf<void(int)>,
                                        [this](int inValue) { mNbDiscretizationSteps = inValue; });
}

DraggedValue WithDiscretization::ComputeDraggedValue(int32_t /*inParamId*/, float inBase, float inDelta)
{
    // Holding one of the required modifiers is enough, and a mask of 0 asks for none. The live
    // modifier state is read because no mouse event is passed in.
    if (mOnlyOnModifiers != 0 && (juce::ModifierKeys::currentModifiers.getRawFlags() & int(mOnlyOnModifiers)) == 0)
        return {ISlider::kNoDraggedValue, false};
    // Without movement the value stays where it is instead of jumping to the nearest step, and NaN
    // is kept out of the rounding.
    if (inDelta == 0.0f || std::isnan(inDelta))
        return {inBase, false};
    if (mNbDiscretizationSteps < 2)
        return {ISlider::kNoDraggedValue, false};
    const ISlider& slider = GetSlider();
    if (!slider.HasParameterController())
        return {ISlider::kNoDraggedValue, false};
    const MappingTools::MappingVariant mapping = slider.GetParameterController(-1)->GetMapping();
    const float top = mapping.ToPlain(1.0f);
    const float bottom = mapping.ToPlain(0.0f);
    const float x = mapping.ToPlain(inBase + inDelta);
    // Equal ends would make the next line divide by zero.
    if (top == bottom)
        return {ISlider::kNoDraggedValue, false};
    // The number of steps per plain unit. With 5 steps over a linear 0 to 100, k is 0.04; a drag
    // to 30 gives 1.2, rounds to 1 and lands on 25, position 0.25.
    const float k = float(mNbDiscretizationSteps - 1) / (top - bottom);
    const float q = std::round(x * k) / k;
    // Steps are multiples of 1/k counted from plain zero, so rounding can pass an end. With 3
    // steps over 10 to 50, k is 0.05 and 50 rounds to 60, which the clamp brings back to 1.
    const float r = std::clamp(mapping.ToNormalized(q), 0.0f, 1.0f);
    // A step other than the one the drag measures from restarts the measurement there (compared
    // as positions: display units would differ from a position at every step but on a 0..1 scale).
    return {r, r != inBase};
}

} // namespace Corvane::JuceCorvaneLib
