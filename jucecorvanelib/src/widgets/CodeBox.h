#pragma once
// CodeBox, element "codebox": a text box that shows markup (an XML fragment) in three colours:
// the markup characters < > / = in grey, quoted strings (quotes included) in dark orange, the rest
// in light blue. Never bound to a parameter.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/TextBox.h"

#include <set>

namespace Corvane::JuceCorvaneLib
{

class CodeBox : public TextBox
{
public:
    static constexpr juce::uint32 kMarkupColour = 0xFF808080;
    static constexpr juce::uint32 kStringColour = 0xFFFF8C00;
    static constexpr juce::uint32 kTextColour = 0xFFADD8E6;

    // The element's creator; attribute errors of the text box throw CException.
    static CodeBox* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    using TextBox::TextBox;
    // Replaces the editor's content by the text in colours; the text becomes the component text.
    void SetColouredText(const std::string& inText);

    // The pieces of a text and their colours, in order (empty pieces left out).
    static std::vector<std::pair<std::string, juce::uint32>> ColourPieces(const std::string& inText);

private:
    static inline const std::set<char> kMarkupCharacters = {'<', '>', '/', '='};
};

} // namespace Corvane::JuceCorvaneLib
