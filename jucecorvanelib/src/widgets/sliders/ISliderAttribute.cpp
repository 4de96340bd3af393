// Reading the common slider attributes, and the small parsers the slider attributes share.
#include "jucecorvanelib/src/widgets/sliders/ISliderAttribute.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <array>
#include <limits>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// Location text given with __LINE__ to each CException raised here and to the required-attribute
// checks.
constexpr const char* kSource = "jucecorvanelib/src/widgets/sliders/ISlider";
constexpr float kMaxFloat = std::numeric_limits<float>::max();
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// Reads a plain integer, with -1 standing for an absent attribute. A written -1 gives the same
// result, so a caller that must tell the two apart has to look the attribute up itself, as
// SetAttributes does for mPrecisionGiven. The text goes straight to std::stoi, without the
// constants table the other numeric reads receive.
int32_t DecimalInt(const Node* inNode, const Node* inStyle, const char* inName)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    if (attribute == nullptr)
        return -1;
    try
    {
        return std::stoi(std::string(XMLUtils::AttributeText(attribute)));
    }
    catch (const std::logic_error&)
    {
        throw CException(std::string("attribute ") + inName + " is not an integer: '" +
                             std::string(XMLUtils::AttributeText(attribute)) + "'",
                         kSource, __LINE__);
    }
}

// Has no null test of its own: SetAttributes runs CheckRequiredAttribute on the attribute before
// calling it.
float DecimalFloat(const rapidxml::xml_attribute<char>* inAttribute, const char* inName)
{
    try
    {
        return std::stof(std::string(XMLUtils::AttributeText(inAttribute)));
    }
    catch (const std::logic_error&)
    {
        throw CException(std::string("attribute ") + inName + " is not a number: '" +
                             std::string(XMLUtils::AttributeText(inAttribute)) + "'",
                         kSource, __LINE__);
    }
}
} // namespace

// Writes into the record field by field, so an exception part way leaves the earlier fields
// already changed. Most reads pass the record's current value as the default, but the drag axis,
// both sensitivities, the release position, the two precisions and the snapping mode fall back to
// fixed or derived defaults, whatever the record held. On a fresh record the two kinds agree.
void ISliderAttribute::SetAttributes(const Node* inNode, SShared& ioShared, ISliderAttribute& ioRecord)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    // The field is both the default and the destination, so the defaults of these flags live in
    // the header's initialisers.
    const auto flag = [&](const char* inName, bool& ioValue) {
        ioValue = XMLUtils::GetBoolAttribute(inName, inNode, style, ioValue, constants);
    };
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, style, inDefault, kMaxFloat);
    };
    const auto integer = [&](const char* inName, int32_t inDefault) {
        return XMLUtils::GetBoundedAttribute<int32_t>(inName, inNode, style, inDefault, constants, kMaxInt);
    };
    const auto text = [&](const char* inName, std::string_view inDefault) {
        return XMLUtils::GetResolvedStringAttribute(ioShared, inName, inNode, style, inDefault);
    };
    // The length is passed because rapidxml names need not be zero-terminated. The text names the
    // element in the drag-release-pos error.
    const std::string context(inNode->name(), inNode->name_size());

    ioRecord.mDragDirection =
        XMLUtils::GetBoolAttribute("horizontal", inNode, style, false, constants) ? kHorizontal : kVertical;
    flag("reverse", ioRecord.mReverse);
    flag("fine-tune", ioRecord.mFineTune);
    flag("follow-mouse", ioRecord.mFollowMouse);
    ioRecord.mSensitivity = number("sensitivity", 0.004f);
    // Must follow the read of "sensitivity", since the default is a sixteenth of the value just
    // stored: 0.004 gives 0.00025, and an element with 0.008 gets 0.0005.
    ioRecord.mFineSensitivity = number("fine-sensitivity", ioRecord.mSensitivity * 0.0625f);
    // Empty text keeps the record's mask. "any" parses to 0, the same value as the field's own
    // default.
    if (const std::string fine = text("fine-modifiers", ""); !fine.empty())
        ioRecord.mFineModifiers = ParseMouseModifiers(fine);
    flag("discrete-auto-sensitivity", ioRecord.mDiscreteAutoSensitivity);
    flag("value-wrap", ioRecord.mValueWrap);
    ioRecord.mWheelItemsOffset = integer("wheel-nb-items-offset", ioRecord.mWheelItemsOffset);
    flag("use-wheel", ioRecord.mUseWheel);
    flag("discrete-wheel", ioRecord.mDiscreteWheel);
    ioRecord.mStandardTooltip = text("show-standard-tooltip", ioRecord.mStandardTooltip);
    flag("unbounded-drag", ioRecord.mUnboundedDrag);
    // The default word goes through the parser too, so an absent attribute gives kReleaseAtClick.
    ioRecord.mDragReleasePos = ParseDragReleasePos(text("drag-release-pos", "click"), context);
    flag("move-in-parent", ioRecord.mMoveInParent);
    ioRecord.mWheelMappedStep = float(XMLUtils::GetBoundedAttribute<double>(
        "discrete-wheel-step-mapped", inNode, style, double(ioRecord.mWheelMappedStep), constants,
        std::numeric_limits<double>::max()));

    const auto* mapping = XMLUtils::FindAttribute("mapping", inNode, style);
    const auto* minimum = XMLUtils::FindAttribute("mapping-min", inNode, style);
    const auto* maximum = XMLUtils::FindAttribute("mapping-max", inNode, style);
    // One of the three attributes is enough to ask for a custom mapping, and both bounds are then
    // required. Only the curve name is optional: bounds 20 and 200 alone give a "linear" mapping
    // from 20 to 200.
    if (mapping != nullptr || minimum != nullptr || maximum != nullptr)
    {
        XMLUtils::CheckRequiredAttribute(minimum, kSource, __LINE__, "mapping-min", {});
        XMLUtils::CheckRequiredAttribute(maximum, kSource, __LINE__, "mapping-max", {});
        const std::string name = mapping != nullptr ? std::string(XMLUtils::AttributeText(mapping)) : "linear";
        // Built in a local and assigned last, so a bad bound throws before mMapping or
        // mCustomMapping changes.
        MappingTools::MappingVariant record;
        MappingTools::PotardMappingUtils::SetMappingFromName(record, name, -1, DecimalFloat(minimum, "mapping-min"),
                                                             DecimalFloat(maximum, "mapping-max"));
        ioRecord.mMapping = record;
        ioRecord.mCustomMapping = true;
    }
    ioRecord.mMappingPrecision = DecimalInt(inNode, style, "mapping-precision");
    ioRecord.mFineTunePrecision = DecimalInt(inNode, style, "mapping-precision-finetune");
    // Tests presence rather than value, because -1 in the precision fields also means absent.
    ioRecord.mPrecisionGiven = XMLUtils::FindAttribute("mapping-precision", inNode, style) != nullptr ||
                               XMLUtils::FindAttribute("mapping-precision-finetune", inNode, style) != nullptr;
    ioRecord.mSnapToPrecision = ParseSnapToPrecision(text("snap-to-precision", "1"));
    ioRecord.mAutomaticResetMs = integer("automatic-reset-ms", ioRecord.mAutomaticResetMs);
    if (const auto* hover = XMLUtils::FindAttribute("hover-animation", inNode, style))
        ioRecord.mHoverAnimation =
            VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(hover), constants) != 0.0;
    ioRecord.mDiscreteValueOffset = integer("discrete-value-offset", ioRecord.mDiscreteValueOffset);
    flag("slider-tooltip", ioRecord.mSliderTooltip);
    // The flag is needed because 0, the field's initial value, is also a valid reset value.
    if (XMLUtils::FindAttribute("custom-reset-value", inNode, style) != nullptr)
    {
        ioRecord.mCustomResetValue = number("custom-reset-value", 0.0f);
        ioRecord.mCustomResetGiven = true;
    }
}

// Matching is exact and case-sensitive, and a word outside the table throws with the element's
// name in front.
ISliderAttribute::DragReleasePos ISliderAttribute::ParseDragReleasePos(const std::string& inText,
                                                                       const std::string& inContext)
{
    static constexpr std::array<std::pair<std::string_view, DragReleasePos>, 4> kNames = {{
        {"click", kReleaseAtClick},
        {"middle", kReleaseAtMiddle},
        {"value", kReleaseAtValue},
        {"clip-to-bounds", kReleaseClipToBounds},
    }};
    for (const auto& [name, value] : kNames)
        if (inText == name)
            return value;
    throw CException(inContext + ": unknown drag-release-pos : '" + inText + "'", kSource, __LINE__);
}

ISliderAttribute::SnapToPrecision ISliderAttribute::ParseSnapToPrecision(const std::string& inText)
{
    // Digits and words are aliases: "1" equals "all" and "0" equals "none". Other digits, such as
    // "2", throw.
    static constexpr std::array<std::pair<std::string_view, SnapToPrecision>, 6> kNames = {{
        {"1", kSnapAll},
        {"all", kSnapAll},
        {"0", kSnapNone},
        {"none", kSnapNone},
        {"main", kSnapMain},
        {"features", kSnapFeatures},
    }};
    for (const auto& [name, value] : kNames)
        if (inText == name)
            return value;
    throw CException("Unknown value for snap-to-precision: " + inText, kSource, __LINE__);
}

// Combines the words from left to right: "ctrl+left" gives 2 | 16 = 18, while "shift+any+alt"
// gives 4 because "any" drops the shift bit. Repeating a word changes nothing.
uint32_t ParseMouseModifiers(const std::string& inText)
{
    // Each word owns one bit, so the values can be OR-ed together. They are compared with raw
    // modifier flags, so they must not be renumbered.
    static constexpr std::array<std::pair<std::string_view, uint32_t>, 7> kNames = {{
        {"shift", 1},
        {"ctrl", 2},
        {"alt", 4},
        {"cmd", 8},
        {"left", 16},
        {"right", 32},
        {"middle", 64},
    }};
    if (inText.empty())
        return 0;
    std::vector<std::string> parts;
    Corvane::SplitString(inText, parts, "+");
    uint32_t mask = 0;
    for (const std::string& part : parts)
    {
        if (part == "any")
        {
            mask = 0;
            continue;
        }
        // Set by a table match; a part that matches no name rejects the whole text, even when
        // other parts were valid.
        bool known = false;
        for (const auto& [name, bit] : kNames)
            if (part == name)
            {
                mask |= bit;
                known = true;
            }
        if (!known)
            throw CException("unknown mouse modifier '" + part + "'", kSource, __LINE__);
    }
    return mask;
}

} // namespace Corvane::JuceCorvaneLib
