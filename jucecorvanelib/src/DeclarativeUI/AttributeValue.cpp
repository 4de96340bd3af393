/*
 * Converts an attribute value, held as one of several kinds, to the C++ type a caller asks for,
 * and compares two values. Each conversion branches on the kind held: one that makes no sense
 * throws std::invalid_argument, and a number outside the target's range throws std::out_of_range.
 * The narrow types first go through the 64-bit or double conversion and then check their own
 * limits. Describe supplies the value's text for the messages.
 */
#include "jucecorvanelib/src/DeclarativeUI/AttributeValue.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{

// These are compared with mValue.index(), so their order must be that of the variant's
// alternatives; a new alternative needs its place here and in each switch below.
enum Index : size_t
{
    kBool,
    kSigned,
    kUnsigned,
    kDouble,
    kOwned,
    kReference,
    kColour
};

bool IsText(size_t inIndex)
{
    return inIndex == kOwned || inIndex == kReference;
}

bool IsNumber(size_t inIndex)
{
    // Relies on the number kinds coming first; bool counts as a number here.
    return inIndex <= kDouble;
}

// Both powers of two are exact as doubles, whereas the largest int64_t and uint64_t would round up
// to them. The range tests therefore use "less than" against these limits.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

} // namespace

std::string AttributeValue::Describe() const
{
    switch (mValue.index())
    {
    case kBool: return std::get<bool>(mValue) ? "1" : "0";
    case kSigned: return std::to_string(std::get<int64_t>(mValue));
    case kUnsigned: return std::to_string(std::get<uint64_t>(mValue));
    // to_string writes six decimals, so 0.5 appears as "0.500000" and very small values as zero.
    case kDouble: return std::to_string(std::get<double>(mValue));
    case kOwned: return std::get<std::string>(mValue);
    // The text belongs to someone else and must still exist whenever this value is read.
    case kReference: return *std::get<const std::string*>(mValue);
    // Alpha is included, so opaque red gives "FFFF0000".
    default: return std::get<juce::Colour>(mValue).toDisplayString(true).toUpperCase().toStdString();
    }
}

AttributeValue::operator bool() const
{
    const size_t index = mValue.index();
    if (index == kBool)
        return std::get<bool>(mValue);
    if (index == kSigned)
        return std::get<int64_t>(mValue) != 0;
    if (index == kUnsigned)
        return std::get<uint64_t>(mValue) != 0;
    // Any non-zero number is true, including fractions such as 0.1 and NaN, which compares unequal
    // to zero.
    if (index == kDouble)
        return std::get<double>(mValue) != 0.0;
    // Text is refused whatever it says, even "1" or "true".
    if (IsText(index))
        throw std::invalid_argument("std::string attribute '" + Describe() + "' can't convert to bool.");
    throw std::invalid_argument("Colour attribute '" + Describe() + "' can't convert to bool");
}

AttributeValue::operator int64_t() const
{
    const size_t index = mValue.index();
    switch (index)
    {
    case kBool: return std::get<bool>(mValue) ? 1 : 0;
    case kSigned: return std::get<int64_t>(mValue);
    case kUnsigned:
    {
        const uint64_t v = std::get<uint64_t>(mValue);
        // The largest value accepted is 2^63 - 1; from 2^63 on, the cast could not keep the value.
        if (v < (uint64_t(1) << 63))
            return static_cast<int64_t>(v);
        throw std::out_of_range("Attribute value '" + Describe() + "' doesn't fit in an int64.");
    }
    case kDouble:
    {
        const double d = std::get<double>(mValue);
        // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2. NaN fails both
        // comparisons and so ends in the exception, as do infinities.
        if (d >= -kTwoTo63 && d < kTwoTo63)
            return static_cast<int64_t>(d);
        throw std::out_of_range("Attribute value '" + Describe() + "' doesn't fit in an int64.");
    }
    case kColour: throw std::invalid_argument("Colour attribute '" + Describe() + "' can't convert to int");
    default:
        throw std::invalid_argument("std::string attribute '" + Describe() +
                                    "' can't implicitly convert to int. Use ToInt()");
    }
}

AttributeValue::operator uint64_t() const
{
    const size_t index = mValue.index();
    switch (index)
    {
    case kBool: return std::get<bool>(mValue) ? 1 : 0;
    case kSigned:
    {
        const int64_t v = std::get<int64_t>(mValue);
        if (v >= 0)
            return static_cast<uint64_t>(v);
        throw std::out_of_range("Attribute value '" + Describe() + "' doesn't fit in an uint64.");
    }
    case kUnsigned: return std::get<uint64_t>(mValue);
    case kDouble:
    {
        const double d = std::get<double>(mValue);
        // Tested before the fraction is cut, so -0.5 is refused although it would become 0.
        if (d >= 0.0 && d < kTwoTo64)
            return static_cast<uint64_t>(d);
        throw std::out_of_range("Attribute value '" + Describe() + "' doesn't fit in an uint64.");
    }
    case kColour: throw std::invalid_argument("Colour attribute '" + Describe() + "' can't convert to int");
    default:
        throw std::invalid_argument("std::string attribute '" + Describe() +
                                    "' can't implicitly convert to unsigned. Use ToUnsigned()");
    }
}

AttributeValue::operator int() const
{
    // The wide conversion rejects text and colours and cuts fractions, leaving only the range to
    // check: 3000000000 passes there but is refused here.
    const int64_t v = static_cast<int64_t>(*this);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw std::out_of_range("Attribute value '" + std::to_string(v) + "' doesn't fit in an int.");
    return static_cast<int>(v);
}

AttributeValue::operator unsigned() const
{
    // Negative numbers already throw in this step, so only the upper limit remains: 4294967295
    // passes and 4294967296 does not.
    const uint64_t v = static_cast<uint64_t>(*this);
    if (v > std::numeric_limits<unsigned>::max())
        throw std::out_of_range("Attribute value '" + std::to_string(v) + "' doesn't fit in an unsigned.");
    return static_cast<unsigned>(v);
}

AttributeValue::operator double() const
{
    const size_t index = mValue.index();
    switch (index)
    {
    case kBool: return std::get<bool>(mValue) ? 1.0 : 0.0;
    // Integers beyond 2^53 may be rounded to a neighbouring double: 9007199254740993 becomes
    // 9007199254740992.
    case kSigned: return static_cast<double>(std::get<int64_t>(mValue));
    case kUnsigned: return static_cast<double>(std::get<uint64_t>(mValue));
    case kDouble: return std::get<double>(mValue);
    case kColour: throw std::invalid_argument("Colour attribute '" + Describe() + "' can't convert to double");
    default:
        throw std::invalid_argument("std::string attribute '" + Describe() +
                                    "' can't implicitly convert to double. Use ToDouble()");
    }
}

AttributeValue::operator float() const
{
    const double d = static_cast<double>(*this);
    const double largest = static_cast<double>(std::numeric_limits<float>::max());
    // Infinities exceed the limit and are refused like NaN, which needs its own test because its
    // comparisons are false. Lost precision is accepted: 0.1 becomes the nearest float.
    if (std::isnan(d) || d > largest || d < -largest)
        throw std::out_of_range("Attribute value '" + std::to_string(d) + "' doesn't fit in a float.");
    return static_cast<float>(d);
}

AttributeValue::operator const std::string&() const
{
    const size_t index = mValue.index();
    // No copy is made: the reference points into this value or at the external string, and is
    // valid only as long as that text is.
    if (index == kOwned)
        return std::get<std::string>(mValue);
    if (index == kReference)
        return *std::get<const std::string*>(mValue);
    if (IsNumber(index))
        throw std::invalid_argument("Number attribute '" + Describe() +
                                    "' can't implicitly convert to string. Use ToString().");
    throw std::invalid_argument("Colour attribute '" + Describe() +
                                "' can't implicitly convert to string. Use ToString().");
}

AttributeValue::operator std::string_view() const
{
    // Goes through the string conversion, so it throws the same errors and the view has the same
    // lifetime limit.
    return static_cast<const std::string&>(*this);
}

AttributeValue::operator juce::Colour() const
{
    const size_t index = mValue.index();
    if (index == kColour)
        return std::get<juce::Colour>(mValue);
    if (IsNumber(index))
        throw std::invalid_argument("Number attribute '" + Describe() + "' can't convert to juce::Colour.");
    throw std::invalid_argument("std::string attribute '" + Describe() +
                                "' can't implicitly convert to Colour. Use ToColour()");
}

bool AttributeValue::operator==(const AttributeValue& inOther) const
{
    const size_t a = mValue.index();
    const size_t b = inOther.mValue.index();
    // Owned and referenced text are equal when their characters are, wherever they are stored.
    if (IsText(a) && IsText(b))
        return static_cast<std::string_view>(*this) == static_cast<std::string_view>(inOther);
    // Other kinds are not converted for the comparison: a signed 1, an unsigned 1, a double 1.0
    // and true all differ from one another.
    if (a != b)
        return false;
    switch (a)
    {
    case kBool: return std::get<bool>(mValue) == std::get<bool>(inOther.mValue);
    case kSigned: return std::get<int64_t>(mValue) == std::get<int64_t>(inOther.mValue);
    case kUnsigned: return std::get<uint64_t>(mValue) == std::get<uint64_t>(inOther.mValue);
    // Exact comparison without tolerance; a NaN value is not even equal to itself.
    case kDouble: return std::get<double>(mValue) == std::get<double>(inOther.mValue);
    default: return std::get<juce::Colour>(mValue).getARGB() == std::get<juce::Colour>(inOther.mValue).getARGB();
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
