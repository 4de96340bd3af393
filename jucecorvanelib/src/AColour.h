#pragma once
// Named look-and-feel colours and the colour texts of the user-interface XML.
//
// Colour texts: JUCE colour names ("red"), hexadecimal ARGB or RGB ("#80FF0000", "0xFF0000",
// "FF0000"), colour constants of the build ("ACCENT", "{ACCENT}", "${ACCENT}"), a constant with
// another opacity in percent ("ACCENT/50") and a mix of two colours ("mix(colorA,colorB,amountOfB)");
// a string constant whose value is a colour text also works.
// Threads: the table belongs to the message thread; the static parsers work on any thread.

#include "basictools/Singleton.h"
#include "basictools/stlutils/StringUtils.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib {

struct SShared;

class AColour : public CSingleton<AColour>
{
public:
    virtual ~AColour() = default;

    // The named colour; an unknown name is logged and gives opaque red.
    juce::Colour GetColour(const std::string& inName) const;
    // Replaces a named colour; an unknown name throws CException "Colour <name> not defined.".
    void SetColour(const std::string& inName, juce::Colour inColour);

    static juce::Colour GetColourFromString(const SShared& inShared, const std::string& inText);
    static juce::Colour GetColourFromAttribute(const rapidxml::xml_attribute<char>* inAttribute,
                                               const SShared& inShared);
    static juce::Colour GetRequiredColourAttribute(std::string_view inName, const rapidxml::xml_node<char>* inNode,
                                                   const rapidxml::xml_node<char>* inFallback,
                                                   const SShared& inShared, std::string_view inContext);
    static std::optional<juce::Colour> GetOptionalColourAttribute(std::string_view inName,
                                                                  const rapidxml::xml_node<char>* inNode,
                                                                  const rapidxml::xml_node<char>* inFallback,
                                                                  const SShared& inShared);
    static std::optional<juce::Colour> FindColourConstant(const SShared& inShared, const std::string& inName);
    static std::optional<juce::Colour> ParseHexColour(const std::string& inText);
    static juce::Colour ParseHexColourOrThrow(const std::string& inText);
    // The text of a colour slot: one hexadecimal ARGB number (a 0x prefix allowed, what follows
    // the digits ignored, the low 32 bits used); transparent white when it holds no number or one
    // beyond 64 bits.
    static juce::Colour ParseSlotColour(const std::string& inText);
    // The colour texts of the attribute (of the element, else of the fallback), resolved and split
    // at every character of inSeparators (GetAttributeStringList), each read by
    // GetColourFromString; empty for a missing attribute.
    static std::vector<juce::Colour> GetAttributeColourList(const SShared& inShared, std::string_view inName,
                                                            const rapidxml::xml_node<char>* inNode,
                                                            const rapidxml::xml_node<char>* inFallback,
                                                            std::string_view inSeparators);

    // Destroys the instance (the application look-and-feel does so when it goes); the next
    // use builds a fresh one.
    static void DestroySingleton() { DestroyInstance(); }

private:
    friend class CSingleton<AColour>;
    AColour();

    std::map<std::string, juce::Colour> mNamedColours;
};

// ResolveStringMacros, except that a reference to an unknown name stays in the text as written.
std::string ResolveStringMacrosLenient(std::string_view inText, const StringConstants& inConstants);

} // namespace Corvane::JuceCorvaneLib
