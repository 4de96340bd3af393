#pragma once
// The text layer of a drawable: the string a component shows, its font, size, colour,
// justification, rotation, layout mode, case and effects (glow, underline, mirror). Like the
// paint layers it takes every setting it does not set from the text layer of its parent, so a
// container can give the font and colour of all the texts inside it.
//
// Justification texts: an integer of juce::Justification flags (decimal, 0x hexadecimal or
// octal), or one or two letters of l, r, j, c (horizontal) and t, b (vertical); a missing
// direction is centred, so "c" is 36 and "tr" 10.
//
// Threads: the message thread.

#include "jucecorvanelib/src/graphics/IDrawable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib {

class TextDrawable : public IDrawable
{
public:
    enum class TextCase : int32_t
    {
        None = 0,
        Upper = 1,
        Lower = 2,
        Title = 3,
    };
    enum class Rotation : int32_t
    {
        Centre = 0,    // the pivot is the centre of the text rectangle
        TopLeft = 1,   // the pivot is its top-left corner
    };
    enum class LayoutMode : int32_t
    {
        SingleLine = 0,
        Multiline = 1,
        Fitted = 2,
    };

    static constexpr int32_t kDefaultJustification = 36;
    static constexpr int32_t kDefaultFittedMaxLines = 1000;
    static constexpr float kDefaultFontSize = 14.0f;

    using IDrawable::IDrawable;

    // Section "text-drawable": every "text-..." setting by name.
    static const DeclarativeUI::AttributesMap& GetClassAttributesMap();
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override { return GetClassAttributesMap(); }
    // The name under which the font registry knows the typeface of the font (the typeface's own
    // name when it knows none).
    static std::string GetFontName(const juce::Font& inFont);

    void Draw(juce::Graphics& g) override;
    // Whether drawing would show nothing: no text, no size or a transparent colour.
    bool IsInvisible() const;
    // The font the text is drawn with: the inherited font at the inherited size (14 times the
    // top drawable's scale when none is set), with the spacing and underline.
    juce::Font GetFont() const;
    void InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                     const std::string& inPrefix, bool inReadArea) override;

    // The justification flags of a text (see above); CException for a bad text, naming the
    // drawable.
    static int GetJustificationFromAttribute(const std::string& inText, const std::string& inDrawableName);

    // Text layout: the given text placed in the text rectangle by the layout mode.
    void LayoutGlyphs(juce::GlyphArrangement& ioGlyphs, const std::string& inText, bool inAllowEllipsis) const;
    // The box of the laid out glyphs, whitespace included; empty for an empty text.
    juce::Rectangle<float> GetTextBounds(const std::string& inText, bool inAllowEllipsis) const;
    // The inherited text with the inherited case applied.
    std::string GetDisplayText() const;
    static std::string ApplyCase(std::string inText, TextCase inCase);

    // Inherited values.
    const std::string& GetText() const;
    juce::Colour GetColour() const { return Inherited(this, &TextDrawable::mColour, juce::Colour()); }
    // The size times the scale of its holder, else 14 times the top drawable's scale.
    float GetFontSize() const;
    float GetCharSpacing() const { return Inherited(this, &TextDrawable::mCharSpacing, 0.0f); }
    bool GetUnderline() const { return Inherited(this, &TextDrawable::mUnderline, false); }
    bool GetEllipsize() const { return Inherited(this, &TextDrawable::mEllipsize, false); }
    float GetRotation() const { return Inherited(this, &TextDrawable::mRotation, 0.0f); }
    Rotation GetRotationStyle() const { return Inherited(this, &TextDrawable::mRotationStyle, Rotation::Centre); }
    bool GetFlipHorizontally() const { return Inherited(this, &TextDrawable::mFlipHorizontally, false); }
    bool GetGlow() const { return Inherited(this, &TextDrawable::mGlow, false); }
    int32_t GetJustification() const
    {
        return Inherited(this, &TextDrawable::mJustification, kDefaultJustification);
    }
    TextCase GetCase() const { return Inherited(this, &TextDrawable::mCase, TextCase::None); }
    LayoutMode GetLayoutMode() const { return Inherited(this, &TextDrawable::mLayoutMode, LayoutMode::SingleLine); }
    int32_t GetFittedMaxLines() const
    {
        return Inherited(this, &TextDrawable::mFittedMaxLines, kDefaultFittedMaxLines);
    }
    float GetFittedMaxAmount() const { return Inherited(this, &TextDrawable::mFittedMaxAmount, 0.0f); }
    bool GetAutoReduceFontSize() const { return Inherited(this, &TextDrawable::mAutoReduceFontSize, false); }
    // The inherited font as set (none when no drawable of the chain sets one).
    const juce::Font* GetInheritedFont() const;

    // Setters notify only on a change.
    void SetText(std::string_view inText) { Assign(mText, std::string(inText)); }
    void SetColour(juce::Colour inColour) { Assign(mColour, inColour); }
    void SetFont(const juce::Font& inFont) { Assign(mFont, inFont); }
    // A size in pixels, stored divided by this drawable's scale.
    void SetFontSize(float inPixels) { Assign(mFontSize, inPixels / GetScale()); }
    void SetCharSpacing(float inSpacing) { Assign(mCharSpacing, inSpacing); }
    void SetUnderline(bool inUnderline) { Assign(mUnderline, inUnderline); }
    void SetEllipsize(bool inEllipsize) { Assign(mEllipsize, inEllipsize); }
    void SetRotation(float inRadians) { Assign(mRotation, inRadians); }
    void SetRotationStyle(Rotation inStyle) { Assign(mRotationStyle, inStyle); }
    void SetFlipHorizontally(bool inFlip) { Assign(mFlipHorizontally, inFlip); }
    void SetGlow(bool inGlow) { Assign(mGlow, inGlow); }
    void SetJustification(int32_t inFlags) { Assign(mJustification, inFlags); }
    void SetCase(TextCase inCase) { Assign(mCase, inCase); }
    void SetLayoutMode(LayoutMode inMode) { Assign(mLayoutMode, inMode); }
    void SetFittedMaxLines(int32_t inLines) { Assign(mFittedMaxLines, inLines); }
    void SetFittedMaxAmount(float inAmount) { Assign(mFittedMaxAmount, inAmount); }
    void SetAutoReduceFontSize(bool inReduce) { Assign(mAutoReduceFontSize, inReduce); }

    const std::optional<std::string>& GetOwnText() const { return mText; }
    const std::optional<juce::Font>& GetOwnFont() const { return mFont; }
    const std::optional<float>& GetOwnFontSize() const { return mFontSize; }
    const std::optional<juce::Colour>& GetOwnColour() const { return mColour; }

    void SetParent(IDrawable* inParent) override { mParent = dynamic_cast<TextDrawable*>(inParent); }
    TextDrawable* GetParent() const override { return static_cast<TextDrawable*>(mParent); }

private:
    void LayoutSingleLine(juce::GlyphArrangement& ioGlyphs, juce::Font inFont, const juce::String& inText,
                          juce::Rectangle<float> inArea, bool inEllipsis) const;
    void LayoutMultiline(juce::GlyphArrangement& ioGlyphs, const juce::Font& inFont, const juce::String& inText,
                         juce::Rectangle<float> inArea, bool inEllipsis) const;
    void LayoutFitted(juce::GlyphArrangement& ioGlyphs, juce::Font inFont, const juce::String& inText,
                      juce::Rectangle<float> inArea) const;

    std::optional<std::string> mText;
    std::optional<bool> mEllipsize;
    std::optional<juce::Font> mFont;
    std::optional<float> mFontSize;   // unscaled points
    std::optional<bool> mUnderline;
    std::optional<bool> mFlipHorizontally;
    std::optional<float> mCharSpacing;
    std::optional<juce::Colour> mColour;
    std::optional<bool> mGlow;
    std::optional<int32_t> mJustification;
    std::optional<TextCase> mCase;
    std::optional<float> mRotation;   // radians
    std::optional<Rotation> mRotationStyle;
    std::optional<LayoutMode> mLayoutMode;
    std::optional<int32_t> mFittedMaxLines;
    std::optional<float> mFittedMaxAmount;
    std::optional<bool> mAutoReduceFontSize;
};

} // namespace Corvane::JuceCorvaneLib
