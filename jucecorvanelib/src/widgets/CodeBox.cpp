/*
 * Splits a text into coloured pieces in one pass and writes them one after another into the text
 * box's editor. ColourPieces only computes, so it can be used without an editor; SetColouredText
 * does the writing and then stores the plain text.
 */
#include "jucecorvanelib/src/widgets/CodeBox.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib
{

CodeBox* CodeBox::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    return new CodeBox(inName, GetTextBoxAttribute(inNode, ioShared));
}

std::vector<std::pair<std::string, juce::uint32>> CodeBox::ColourPieces(const std::string& inText)
{
    std::vector<std::pair<std::string, juce::uint32>> pieces;
    const auto add = [&](std::string inPiece, juce::uint32 inColour) {
        if (!inPiece.empty())
            pieces.emplace_back(std::move(inPiece), inColour);
    };
    // Start of the plain run not yet added; it is flushed before each quote or markup character
    // and once at the end. The text a="x/y" gives a plain, = as markup and "x/y" as a string, its
    // slash included.
    size_t plainStart = 0;
    size_t i = 0;
    while (i < inText.size())
    {
        const char c = inText[i];
        if (c == '"')
        {
            add(inText.substr(plainStart, i - plainStart), kTextColour);
            const size_t closing = inText.find('"', i + 1);
            // A quote that is never closed makes the whole rest a string.
            if (closing == std::string::npos)
            {
                add(inText.substr(i), kStringColour);
                return pieces;
            }
            add(inText.substr(i, closing - i + 1), kStringColour);
            i = closing + 1;
            plainStart = i;
        }
        else if (kMarkupCharacters.count(c) != 0)
        {
            add(inText.substr(plainStart, i - plainStart), kTextColour);
            add(std::string(1, c), kMarkupColour);
            plainStart = ++i;
        }
        else
            ++i;
    }
    add(inText.substr(plainStart), kTextColour);
    return pieces;
}

void CodeBox::SetColouredText(const std::string& inText)
{
    // Written as it is: no input filter applies.
    mEditor.setInputFilter(nullptr, false);
    mEditor.clear();
    for (const auto& [piece, colour] : ColourPieces(inText))
    {
        // The colour applies to text inserted after it is set, so it is set before each piece,
        // with the caret at the end to keep the order.
        mEditor.moveCaretToEnd();
        mEditor.setColour(juce::TextEditor::textColourId, juce::Colour(colour));
        mEditor.insertTextAtCaret(ToJuceString(piece));
    }
    mEditor.setInputFilter(mInputFilter.get(), false);
    SmartComponent::SetText(inText);
    // Without this, later text would take the colour of the last piece.
    mEditor.setColour(juce::TextEditor::textColourId, juce::Colour(kTextColour));
}

} // namespace Corvane::JuceCorvaneLib
