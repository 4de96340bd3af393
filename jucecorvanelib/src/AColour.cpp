/*
 * Turns colour texts from the user interface's XML into JUCE colours and keeps a table of named
 * colours. The attribute methods find an attribute and pass its value to GetColourFromString,
 * which tries a mix, a constant with an alpha percentage, a plain constant, and a hex value or
 * JUCE name. Constants come from the caller's SShared, while GetColour and SetColour work on the
 * object's own table; the two are not connected. Malformed attribute text throws, whereas
 * GetColour and ParseSlotColour fall back to a fixed colour.
 */
#include "jucecorvanelib/src/AColour.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <vector>

namespace Corvane::JuceCorvaneLib {
namespace {

// Opaque red, alpha byte first. GetColour returns it for an unknown name, so the caller cannot
// tell a miss from an entry that is really this red.
const juce::Colour kMissingColour(0xffff0000);

// Removes one outer pair of marks: "${accent}" has 9 characters and yields the 6 from index 2,
// "accent"; "{accent}" yields the same. Text such as "${a}-b", which does not end in a brace,
// comes back unchanged.
std::string StripReference(const std::string& inName)
{
    if (inName.size() > 1 && inName.compare(0, 2, "${") == 0 && inName.back() == '}')
        return inName.substr(2, inName.size() - 3);
    if (inName.size() > 1 && inName.front() == '{' && inName.back() == '}')
        return inName.substr(1, inName.size() - 2);
    return inName;
}

// Empty for text that does not start with a number and for a number too large for a float; stof
// throws in both cases.
std::optional<float> ParseFloat(const std::string& inText)
{
    try
    {
        size_t used = 0;
        const float value = std::stof(inText, &used);
        return value;
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

// Expands the references of inText; inWhole is the caller's text, for the error message.
std::string ExpandLenient(std::string_view inText, const StringConstants& inConstants, std::string_view inWhole)
{
    std::string out;
    size_t i = 0;
    while (i < inText.size())
    {
        if (inText.compare(i, 2, "${") != 0)
        {
            out += inText[i++];
            continue;
        }
        // Finds the brace that closes this reference by counting nested ones. In "${a${b}}" the
        // depth goes to 2 at index 3, back to 1 at index 6 and to 0 at index 7, which leaves
        // "a${b}" as the name.
        size_t depth = 1;
        size_t j = i + 2;
        while (j < inText.size())
        {
            if (inText.compare(j, 2, "${") == 0)
            {
                ++depth;
                j += 2;
                continue;
            }
            if (inText[j] == '}' && --depth == 0)
                break;
            ++j;
        }
        if (depth != 0)
            throw CException("Brackets mismatch in string: " + std::string(inWhole), __FILE__, __LINE__);
        // The name is expanded before the lookup: with b set to 1, "a${b}" becomes "a1".
        const std::string name = ExpandLenient(inText.substr(i + 2, j - i - 2), inConstants, inWhole);
        const auto found = inConstants.find(name);
        // The value goes in as it is, without expanding references inside it, so constants that
        // name each other cannot loop. An unknown name is written back as a reference, here
        // "${a1}".
        out += found != inConstants.end() ? found->second : "${" + name + "}";
        i = j + 1;
    }
    return out;
}

} // namespace

// Fixes the set of names: SetColour refuses a name that is not listed here, so a new one has to be
// added to this table. Values are ARGB, so 0x00FFFFFF is fully transparent.
AColour::AColour()
    : mNamedColours{
          {"combobox-text", juce::Colour(0xFFFFFFFF)},       {"combobox-bg", juce::Colour(0xFF050505)},
          {"popupmenu-bg", juce::Colour(0xFF2E3033)},        {"popupmenu-active-bg", juce::Colour(0xFF1B1C1F)},
          {"popupmenu-text", juce::Colour(0xFFF0F0F0)},      {"popupmenu-active-text", juce::Colour(0xFFFFFFFF)},
          {"popupmenu-separator-color", juce::Colour(0xFFF0F0F0)},
          {"popupmenu-header-color", juce::Colour(0xFFF0F0F0)},
          {"scrollbar-bg", juce::Colour(0x00FFFFFF)},        {"scrollbar-thumb", juce::Colour(0xFF878584)},
          {"label-passive", juce::Colour(0xFF7AACDE)},       {"label-active-blue", juce::Colour(0xFFBFDFFF)},
          {"label-active-orange", juce::Colour(0xFFFF9900)}, {"bg-darkblue", juce::Colour(0xFF0F1D2A)},
          {"embrix-darkgrey", juce::Colour(0xFF1A1A1A)},     {"embrix-grey", juce::Colour(0xFFD1D1D1)},
          {"embrix-blue", juce::Colour(0xFF008FF7)},         {"sc-default-text", juce::Colour(0xFF000000)},
          {"sc-hover", juce::Colour(0x00FFFFFF)},            {"window-bg", juce::Colour(0xFF27272D)},
          {"window-title-text", juce::Colour(0xFFB3B3B3)},   {"window-title-text-inactive", juce::Colour(0xFFB3B3B3)},
          {"window-title-bg", juce::Colour(0xFF111015)}}
{
}

juce::Colour AColour::GetColour(const std::string& inName) const
{
    const auto found = mNamedColours.find(inName);
    if (found != mNamedColours.end())
        return found->second;
    JCL_LOG_AT("gui", CLog::kError, "Colour ", inName, " not found.");
    return kMissingColour;
}

void AColour::SetColour(const std::string& inName, juce::Colour inColour)
{
    const auto found = mNamedColours.find(inName);
    // Unlike GetColour, which logs and goes on, an unknown name throws here and the table stays
    // unchanged.
    if (found == mNamedColours.end())
        throw CException("Colour " + inName + " not defined.", __FILE__, __LINE__);
    found->second = inColour;
}

// The order of the tests matters. A mix comes first because its operands may themselves contain a
// slash, and constants come before hex so that a constant may redefine a JUCE colour name. The
// letters "mix" or a slash anywhere in the text select their form, so names of constants must not
// contain them.
juce::Colour AColour::GetColourFromString(const SShared& inShared, const std::string& inText)
{
    if (inText.empty())
        throw CException("Attribute color empty", __FILE__, __LINE__);

    if (inText.find("mix") != std::string::npos)
    {
        // The first group takes as much as it can, so the text splits at its last two commas. In
        // "mix(mix(a,b,0.5),c,0.25)" it captures "mix(a,b,0.5)", then "c" and "0.25"; a nested mix
        // therefore belongs in the first operand.
        static const std::regex kMix(R"(mix\((.*),(.*),([+-]?([0-9]*[.])?[0-9]+)\))", std::regex::ECMAScript);
        std::smatch match;
        if (!std::regex_search(inText, match, kMix))
            throw CException("Attribute color malformed " + inText +
                                 ". Expecting color formated as mix(colorA,colorB,amountOfB).",
                             __FILE__, __LINE__);
        const auto a = GetColourFromString(inShared, match[1].str());
        const auto b = GetColourFromString(inShared, match[2].str());
        // The share of the second colour: 0 gives a, 1 gives b, and 1.5 is cut to 1.
        const float amount = std::clamp(ParseFloat(match[3].str()).value_or(0.0f), 0.0f, 1.0f);
        return a.interpolatedWith(b, amount);
    }

    if (inText.find('/') != std::string::npos)
    {
        std::vector<std::string> parts;
        SplitString(inText, parts, "/");
        const std::string malformed =
            "Attribute color malformed " + inText + ". Expecting color formated as COLOR_NAME/alpha_value.";
        if (parts.size() != 2)
            throw CException(malformed, __FILE__, __LINE__);
        // Only a constant may stand before the slash; a hex value is not parsed there.
        const auto constant = FindColourConstant(inShared, parts[0]);
        if (!constant)
            throw CException(parts[0] + " is not a valid color constant name.", __FILE__, __LINE__);
        const auto percent = ParseFloat(parts[1]);
        if (!percent)
            throw CException(malformed, __FILE__, __LINE__);
        const float p = std::clamp(*percent, 0.0f, 100.0f);
        // The percentage scales the constant's own alpha instead of replacing it: an alpha of 128
        // at 50 percent becomes 64. Rounding comes before the cast, which would otherwise cut a
        // product just below a whole number down by one.
        const float alpha = std::nearbyint(static_cast<float>(constant->getAlpha()) * 0.01f * p);
        return constant->withAlpha(static_cast<juce::uint8>(std::min(alpha, 255.0f)));
    }

    if (const auto constant = FindColourConstant(inShared, inText))
        return *constant;
    if (const auto hex = ParseHexColour(inText))
        return *hex;
    // The last attempt: the resolved text must be a hex value or a JUCE colour name, as constants
    // are not tried again.
    return ParseHexColourOrThrow(inShared.ResolveText(inText));
}

juce::Colour AColour::GetColourFromAttribute(const rapidxml::xml_attribute<char>* inAttribute, const SShared& inShared)
{
    if (inAttribute == nullptr)
        throw CException("Attribute color empty - should be tested before calling function", __FILE__, __LINE__);
    // The size is passed along because rapidxml can be told to leave its values without a
    // terminating zero.
    return GetColourFromString(inShared, std::string(inAttribute->value(), inAttribute->value_size()));
}

juce::Colour AColour::GetRequiredColourAttribute(std::string_view inName, const rapidxml::xml_node<char>* inNode,
                                                 const rapidxml::xml_node<char>* inFallback, const SShared& inShared,
                                                 std::string_view inContext)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inFallback);
    // Checked here because the name and the context are known here; GetColourFromAttribute could
    // report only that a colour is missing.
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, inContext);
    return GetColourFromAttribute(attribute, inShared);
}

// Optional means that the attribute may be absent. One that is present but empty or malformed
// still throws.
std::optional<juce::Colour> AColour::GetOptionalColourAttribute(std::string_view inName,
                                                                const rapidxml::xml_node<char>* inNode,
                                                                const rapidxml::xml_node<char>* inFallback,
                                                                const SShared& inShared)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inFallback);
    if (attribute == nullptr)
        return std::nullopt;
    return GetColourFromAttribute(attribute, inShared);
}

// Looks the name up as written, then once more with string constants put in. With theme set to
// "dark", "${theme}-bg" misses at first and is then found as "dark-bg" in macro mode.
std::optional<juce::Colour> AColour::FindColourConstant(const SShared& inShared, const std::string& inName)
{
    const auto lookUp = [&](const std::string& name) -> std::optional<juce::Colour> {
        const auto found = inShared.mColourConstants.find(name);
        if (found == inShared.mColourConstants.end())
            return std::nullopt;
        return juce::Colour(found->second);
    };
    if (auto colour = lookUp(StripReference(inName)))
        return colour;
    const std::string substituted = inShared.mMacroMode ? ResolveStringMacrosLenient(inName, inShared.mStringConstants)
                                                        : ApplyStringConstants(inName, inShared.mStringConstants);
    // The marks are stripped again because the lenient expansion leaves unknown references in
    // place: "${a${b}}" with b set to 1 becomes "${a1}", and the colour constant "a1" is found.
    return lookUp(StripReference(substituted));
}

std::optional<juce::Colour> AColour::ParseHexColour(const std::string& inText)
{
    const juce::Colour white(0xffffffff);
    // White doubles as the answer for an unknown name, so a white result proves nothing and the
    // word itself is tested below.
    const auto named = juce::Colours::findColourForName(juce::String(inText), white);
    if (named != white)
        return named;
    if (inText == "white")
        return white;
    std::string_view digits(inText);
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    else if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    // Filtered first because stoul would also accept signs and leading spaces, and would stop
    // quietly at the first wrong character. Empty text passes this test and fails the length
    // check.
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return std::nullopt;
    if (digits.size() != 8 && digits.size() != 6)
        return std::nullopt;
    const auto value = static_cast<uint32_t>(std::stoul(std::string(digits), nullptr, 16));
    // Eight digits carry the alpha in front, and six get a full one: "1a2b3c" becomes 0xff1a2b3c.
    // Eight hex digits fit 32 bits, so stoul cannot overflow here.
    return juce::Colour(digits.size() == 8 ? value : (0xff000000u | value));
}

// Reads a bare hex number and gives transparent white when there is none or it is out of range;
// both exceptions of stoul are logic errors. No alpha is added: "ffffff" is 0x00ffffff, fully
// transparent, where ParseHexColour would make it opaque.
juce::Colour AColour::ParseSlotColour(const std::string& inText)
{
    try
    {
        return juce::Colour(static_cast<juce::uint32>(std::stoul(inText, nullptr, 16)));
    }
    catch (const std::logic_error&)
    {
        return juce::Colour(0x00FFFFFFu);
    }
}

juce::Colour AColour::ParseHexColourOrThrow(const std::string& inText)
{
    if (const auto colour = ParseHexColour(inText))
        return *colour;
    throw CException("Attribute color malformed " + inText, __FILE__, __LINE__);
}

// Keeps the order and any duplicates of the list. One malformed entry throws, and the colours
// before it are lost.
std::vector<juce::Colour> AColour::GetAttributeColourList(const SShared& inShared, std::string_view inName,
                                                          const rapidxml::xml_node<char>* inNode,
                                                          const rapidxml::xml_node<char>* inFallback,
                                                          std::string_view inSeparators)
{
    std::vector<juce::Colour> colours;
    for (const std::string& text : GetAttributeStringList(inShared, inName, inNode, inFallback, inSeparators))
        colours.push_back(GetColourFromString(inShared, text));
    return colours;
}

// Lenient about unknown names only, which stay in the text as references; a "${" without its
// closing brace still throws.
std::string ResolveStringMacrosLenient(std::string_view inText, const StringConstants& inConstants)
{
    if (inText.find("${") == std::string_view::npos)
        return std::string(inText);
    return ExpandLenient(inText, inConstants, inText);
}

} // namespace Corvane::JuceCorvaneLib
