#pragma once
// ComboboxView: the visible part of combobox-like widgets. One line of text (the selected item,
// or a fixed "default-text"), cut to "nb-char-max" bytes, and optionally a drop-down glyph (a
// character of the icon font) at the right or left edge, which the text keeps clear of.
// ComboboxIconItem: the small component a combobox in icon mode puts into its menu per entry.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

class ComboboxView : public DeclarativeUI::SmartComponent
{
public:
    explicit ComboboxView(const std::string& inName);

    // Reads the view's attributes ("nb-char-max", "default-text", "text-displayed" and, with
    // "display-drop-down", the glyph's). CException for "responsive-drop-down" with a glyph
    // x offset.
    void SetUpDropDown(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // Shows an item's text: cut to the maximum, replaced by the default text when there is one;
    // "TextChanged" carries the cut text whether or not the shown text changed.
    void SetDisplayedText(const std::string& inText);
    // Keeps the text rectangle clear of the glyph.
    void UpdateTextArea();

    void PaintContent(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void UpdateLayout() override;
    void UpdateAfterChildrenLoading() override { UpdateTextArea(); }
    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;

    const std::string& GetDefaultText() const { return mDefaultText; }
    void SetDefaultText(const std::string& inText) { mDefaultText = inText; }
    bool IsGlyphDisplayed() const { return mGlyphDisplayed; }
    void SetGlyphColour(juce::Colour inColour) { mGlyphColour = inColour; }
    void SetGlyphHoverColour(juce::Colour inColour) { mGlyphHoverColour = inColour; }

protected:
    // Drawn over the content where the widget shows its MIDI assignment.
    virtual void PaintMidiOverlay(juce::Graphics& g) = 0;

private:
    std::string mDefaultText;
    int32_t mMaxCharacters = -1;
    bool mTextDisplayed = true;
    bool mGlyphDisplayed = false;
    std::string mGlyphText;
    int32_t mGlyphOffsetX = 0;
    int32_t mGlyphOffsetY = 0;
    juce::Colour mGlyphColour{0x00FFFFFFu};
    juce::Colour mGlyphHoverColour{0x00FFFFFFu};
    juce::Font mGlyphFont;
    bool mGlyphOnLeft = false;
    float mGlyphSize = -1.0f;
    bool mResponsiveGlyph = false;
    // The text rectangle as the attributes gave it, as fractions of the component's size.
    std::optional<juce::Rectangle<float>> mTextAreaFraction;
};

class ComboboxIconItem : public DeclarativeUI::SmartComponent
{
public:
    explicit ComboboxIconItem(const std::string& inName) : SmartComponent(inName) {}
    void PaintContent(juce::Graphics& g) override;
    bool mIsCurrent = false;
    // Set by the menu while it highlights the item.
    bool mHighlighted = false;
};

} // namespace Corvane::JuceCorvaneLib
