/*
 * Builds the small XML document for a view without widgets, and keeps a fixed table of scales that
 * is searched by exact name.
 */
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::UIStrings
{

// The fragment is inserted as it is, without escaping, so it must be well-formed XML that can
// stand inside the root element.
std::string PlaceholderViewXml(std::string_view inFragment)
{
    std::string xml = R"(<components title="GUI" x="0" y="0" w="PW" h="PH">)";
    if (!inFragment.empty())
        xml += inFragment;
    else
        xml += std::string(R"(<smartcomponent title="message" center-x="PW/2" center-y="PH/2" w="FILL" h="20" )"
                           R"(text-color="BABABA" font-size="20" text=")") +
               std::string(kNoWidgetToShow) + "\"/>";
    // Added hidden in both cases, so a view built from either document has a component of this
    // title.
    xml += R"(<smartcomponent title="Toolbar_bottom_BG" x="0" y="0" w="PW" h="PH" hide="1" /> </components>)";
    return xml;
}

const std::array<Scale, 29>& Scales()
{
    // Bit 0 is the root. Major's 0xab5 has bits 0, 2, 4, 5, 7, 9 and 11 set, and its weights at
    // the other five positions are 1. Masks are not unique: Phrygian and "Acid Trap Style" share
    // 0x5ab and differ in weights, so a mask does not identify a scale. A new entry also changes
    // the array size here and in the header.
    static constexpr std::array<Scale, 29> kScales = {{
        {"Chromatic", 0xfff, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}},
        {"Major", 0xab5, {6, 1, 3, 1, 4, 2, 1, 4, 1, 2, 1, 3}},
        {"Natural Minor", 0x5ad, {6, 1, 3, 4, 1, 2, 1, 4, 3, 1, 3, 1}},
        {"Harmonic Minor", 0x9ad, {6, 1, 3, 4, 1, 2, 1, 4, 3, 1, 1, 3}},
        {"Melodic Minor", 0xaad, {6, 1, 2, 4, 1, 2, 1, 4, 1, 3, 1, 3}},
        {"Lydian", 0xad5, {6, 1, 2, 1, 4, 1, 4, 4, 1, 2, 1, 2}},
        {"Mixolydian", 0x6b5, {6, 1, 2, 1, 4, 3, 1, 4, 1, 2, 4, 1}},
        {"Dorian", 0x6ad, {6, 1, 2, 4, 1, 2, 1, 4, 1, 4, 3, 1}},
        {"Phrygian", 0x5ab, {6, 4, 1, 4, 1, 2, 1, 4, 2, 1, 3, 1}},
        {"Locrian", 0x56b, {6, 4, 1, 4, 1, 2, 4, 1, 2, 1, 3, 1}},
        {"Major Pentatonic", 0x295, {6, 1, 4, 1, 5, 1, 1, 5, 1, 4, 1, 1}},
        {"Minor Pentatonic", 0x4a9, {6, 1, 1, 5, 1, 4, 1, 5, 1, 1, 4, 1}},
        {"Blues", 0x4e9, {6, 1, 1, 5, 1, 4, 3, 5, 1, 1, 4, 3}},
        {"Fifth", 0x081, {6, 1, 1, 1, 1, 1, 1, 6, 1, 1, 1, 1}},
        {"Acid Trap Style", 0x5ab, {6, 5, 1, 4, 1, 2, 1, 5, 2, 1, 4, 1}},
        {"Pentacidic", 0x4a3, {6, 5, 1, 1, 1, 3, 1, 5, 1, 1, 5, 1}},
        {"All About The Bass", 0x5ab, {6, 3, 1, 3, 1, 2, 1, 3, 2, 1, 3, 1}},
        {"Fifth Cruiser", 0x5a9, {6, 1, 1, 2, 1, 4, 1, 5, 4, 1, 4, 1}},
        {"Acid Dreams", 0x6cd, {6, 1, 2, 2, 1, 1, 2, 3, 1, 2, 5, 1}},
        {"Wonky Acid", 0x209, {6, 1, 1, 5, 1, 1, 1, 1, 1, 5, 1, 1}},
        {"Diminished", 0x249, {6, 1, 1, 4, 1, 1, 4, 1, 1, 4, 1, 1}},
        {"Desert", 0x4b3, {6, 4, 1, 1, 5, 4, 1, 2, 1, 1, 4, 1}},
        {"Maj/Min", 0x499, {6, 1, 1, 5, 4, 1, 1, 3, 1, 1, 4, 1}},
        {"BlueAcid", 0x6bd, {6, 1, 2, 3, 3, 2, 1, 4, 1, 3, 4, 1}},
        {"Asian Penta", 0x295, {6, 1, 6, 1, 5, 1, 1, 5, 1, 5, 1, 1}},
        {"Contrasting Minor", 0x5ad, {6, 1, 2, 5, 1, 2, 1, 5, 2, 1, 3, 1}},
        {"Oriental", 0x6cd, {6, 1, 4, 2, 1, 1, 2, 4, 1, 4, 2, 1}},
        {"Japanese Thriller", 0x18d, {6, 1, 4, 3, 1, 1, 1, 4, 3, 1, 1, 1}},
        {"Swinggity", 0x4e9, {6, 1, 1, 5, 1, 4, 5, 4, 1, 1, 2, 1}},
    }};
    return kScales;
}

// The comparison is case-sensitive, so "major" finds nothing. A result points into the static
// table: it stays valid for the whole run and must not be freed.
const Scale* FindScale(std::string_view inName)
{
    // Must stay a reference: with a local copy the returned pointer would dangle.
    const auto& scales = Scales();
    const auto found =
        std::find_if(scales.begin(), scales.end(), [&](const Scale& inScale) { return inScale.mName == inName; });
    return found == scales.end() ? nullptr : &*found;
}

} // namespace Corvane::JuceCorvaneLib::UIStrings
