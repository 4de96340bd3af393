#pragma once
// The value of one attribute of a smart component or drawable, as the attribute tables pass it
// between getters, setters and callers that know an attribute only by name. It holds one of seven
// alternatives (bool, signed and unsigned 64-bit integers, double, an owned text, a reference to a
// text owned elsewhere, a colour) and converts implicitly to the type a setter writes, refusing
// what does not fit (std::out_of_range) or is of another kind (std::invalid_argument), with the
// offending value in the text. Text is never parsed and numbers never formatted by a conversion.
// Any thread; a value is as thread-safe as a std::string.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class AttributeValue
{
public:
    // The alternatives in index order; a string reference points at a text that outlives the value.
    using Storage = std::variant<bool, int64_t, uint64_t, double, std::string, const std::string*, juce::Colour>;

    AttributeValue() : mValue(false) {}
    AttributeValue(bool inValue) : mValue(inValue) {}
    AttributeValue(int inValue) : mValue(static_cast<int64_t>(inValue)) {}
    AttributeValue(long inValue) : mValue(static_cast<int64_t>(inValue)) {}
    AttributeValue(long long inValue) : mValue(static_cast<int64_t>(inValue)) {}
    AttributeValue(unsigned inValue) : mValue(static_cast<uint64_t>(inValue)) {}
    AttributeValue(unsigned long inValue) : mValue(static_cast<uint64_t>(inValue)) {}
    AttributeValue(unsigned long long inValue) : mValue(static_cast<uint64_t>(inValue)) {}
    AttributeValue(float inValue) : mValue(static_cast<double>(inValue)) {}
    AttributeValue(double inValue) : mValue(inValue) {}
    // A temporary text is kept as an owned copy.
    AttributeValue(std::string&& inValue) : mValue(std::move(inValue)) {}
    AttributeValue(const char* inValue) : mValue(std::string(inValue)) {}
    // A named text is referred to, not copied: it must outlive the value.
    AttributeValue(const std::string& inValue) : mValue(&inValue) {}
    AttributeValue(juce::Colour inValue) : mValue(inValue) {}
    // Enumerations by their underlying type.
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    AttributeValue(E inValue) : AttributeValue(static_cast<std::underlying_type_t<E>>(inValue))
    {
    }

    // The alternative's index (0 bool ... 6 colour).
    size_t GetIndex() const { return mValue.index(); }
    const Storage& GetStorage() const { return mValue; }

    operator bool() const;
    operator int64_t() const;
    operator uint64_t() const;
    operator int() const;
    operator unsigned() const;
    operator double() const;
    operator float() const;
    operator const std::string&() const;
    operator std::string_view() const;
    operator juce::Colour() const;

    // Named forms of the implicit conversions, for call sites where a conversion would be ambiguous.
    bool AsBool() const { return *this; }
    int AsInt() const { return *this; }
    unsigned AsUnsigned() const { return *this; }
    int64_t AsInt64() const { return *this; }
    uint64_t AsUInt64() const { return *this; }
    double AsDouble() const { return *this; }
    float AsFloat() const { return *this; }
    const std::string& AsString() const { return *this; }
    juce::Colour AsColour() const { return *this; }

    // The value as the refusal texts write it: text as is, bool "0"/"1", integers in decimal,
    // doubles with six decimals, colours as eight upper-case hexadecimal digits, alpha first.
    std::string Describe() const;

    // Same kind (owned and referenced texts are one kind) and same payload.
    bool operator==(const AttributeValue& inOther) const;
    bool operator!=(const AttributeValue& inOther) const { return !(*this == inOther); }

private:
    Storage mValue;
};

// The conversion of a value to the type a setter takes; enumerations through their underlying type.
template <typename T>
T ConvertAttributeValue(const AttributeValue& inValue)
{
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_enum_v<U>)
        return static_cast<U>(static_cast<std::underlying_type_t<U>>(inValue));
    else if constexpr (std::is_same_v<U, std::string>)
        return static_cast<const std::string&>(inValue);
    else if constexpr (std::is_same_v<U, juce::String>)
        return ToJuceString(static_cast<const std::string&>(inValue));
    else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>)
        return static_cast<U>(static_cast<int64_t>(inValue));
    else if constexpr (std::is_same_v<U, unsigned long> || std::is_same_v<U, unsigned long long>)
        return static_cast<U>(static_cast<uint64_t>(inValue));
    else
        return static_cast<U>(inValue);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
