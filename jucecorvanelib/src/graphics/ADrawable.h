#pragma once
// The composite drawable every component paints itself from: a background fill ("bg-"), a border
// stroke ("border-"), a text ("text-...") and a foreground fill ("fg-") inside the drawable's
// area, plus the shape settings that give those layers their outline: rounded corners and their
// size, the border switch, its sides and its inset. Each layer chains to the same layer of the
// parent drawable, so a hover look states only what differs.
//
// Painting order: background, text, border, foreground.
//
// Threads: the message thread.

#include "jucecorvanelib/src/graphics/FilledDrawable.h"
#include "jucecorvanelib/src/graphics/StrokeDrawable.h"
#include "jucecorvanelib/src/graphics/TextDrawable.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib {

class ADrawable : public IDrawable
{
public:
    using Sides = DrawableSides;
    using Shape = DrawableShape;
    using ShapeType = DrawableShapeType;

    ADrawable() = default;
    explicit ADrawable(const std::string& inName) : IDrawable(inName) {}
    // A copy takes every setting and no link: parent, handler and context are the owner's.
    ADrawable(const ADrawable& inOther);
    ADrawable& operator=(const ADrawable&) = delete;
    ~ADrawable() override = default;

    // Section "drawable": the layers' tables ("bg-", "fg-" and "border-" before their names, the
    // text's as they are), then the shape settings, "title" and the short text forms.
    static const DeclarativeUI::AttributesMap& GetClassAttributesMap();
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override { return GetClassAttributesMap(); }

    void Draw(juce::Graphics& g) override;
    void InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                     const std::string& inPrefix, bool inReadArea) override;
    void SetBounds(const juce::Rectangle<float>& inBounds) override;
    void SetArea(const juce::Rectangle<float>& inArea) override;
    // Links every layer to the same layer of the parent (null: no parent anywhere).
    void SetParent(IDrawable* inParent) override;
    ADrawable* GetParent() const override { return static_cast<ADrawable*>(mParent); }
    void SetContext(CorvaneContext* inContext) override;
    void SetRepaintHandler(RepaintHandler* inHandler) override;

    // The fill outline: the area inset by the border offset, with rounded corners when set.
    virtual Shape GetShape() const { return ComputeShape(std::nullopt); }
    // The outline inside the border.
    virtual Shape GetInnerShape() const;
    // The outline inside a border of that width: a rectangle or ellipse inset on every side, a
    // path shrunk into its bounds inset by the width.
    static Shape InsetShape(Shape inShape, float inBorderWidth);
    virtual void SetText(std::string_view inText) { mText.SetText(inText); }
    // The text of the nearest text layer that has one, else an empty text.
    virtual const std::string& GetText() const { return mText.GetText(); }
    const TextDrawable& GetTextDrawable() const { return mText; }
    virtual void SetTextColour(juce::Colour inColour) { mText.SetColour(inColour); }
    // Sets the text font (unless an equal one is there) and, when asked, its point height as the
    // font size.
    virtual void SetFont(const juce::Font& inFont, bool inAlsoSetFontSize);

    void SetBackgroundColour(juce::Colour inColour) { mBackground.SetColour(inColour); }

    // The outline of the fill for the area (the effective area when none).
    Shape ComputeShape(std::optional<juce::Rectangle<float>> inArea) const;
    // The centre line of the border stroke (a path), inset by half the thickness; only the
    // border's sides, following the rounded corners.
    Shape ComputeBorderPath(std::optional<float> inThickness, std::optional<juce::Rectangle<float>> inArea) const;
    void PaintText(juce::Graphics& g);
    void PaintStroke(juce::Graphics& g);
    // Fills the outline with a plain colour (nothing for a transparent one).
    void FillShape(juce::Graphics& g, juce::Colour inColour) const;
    // Strokes the border line with the colour and exactly that thickness, the other stroke
    // settings inherited from the border.
    void StrokeBorder(juce::Graphics& g, juce::Colour inColour, juce::Rectangle<float> inArea, float inThickness);

    // The sides of a text: a number (1 is all sides, any other none) or up to maxLetters letters
    // of a (all), t, b, l, r. CException for a bad text, naming the drawable.
    static int GetSidesFromAttribute(const std::string& inValue, const std::string& inDrawableName, int inMaxLetters);

    // Inherited shape settings, lengths times their holder's scale.
    float GetRoundedCornersSize() const
    {
        return InheritedLength(this, &ADrawable::mRoundedCornersSize).value_or(0.0f);
    }
    int GetRoundedCorners() const { return Inherited(this, &ADrawable::mRoundedCorners, 0); }
    bool HasRoundedCorners() const { return FindHolder(this, &ADrawable::mRoundedCorners) != nullptr; }
    bool GetBorderEnabled() const { return Inherited(this, &ADrawable::mBorderEnabled, false); }
    bool GetTextDisplay() const { return Inherited(this, &ADrawable::mTextDisplay, true); }
    float GetBorderOffset() const { return InheritedLength(this, &ADrawable::mBorderOffset).value_or(0.0f); }
    int GetBorderStyle() const { return Inherited(this, &ADrawable::mBorderStyle, int(Sides::All)); }

    // Setters notify only on a change; lengths are pixel values stored divided by the scale.
    void SetRoundedCornersSize(float inPixels) { Assign(mRoundedCornersSize, inPixels / GetScale()); }
    void SetRoundedCorners(int inSides) { Assign(mRoundedCorners, inSides); }
    void SetBorderEnabled(bool inEnabled) { Assign(mBorderEnabled, inEnabled); }
    void SetTextDisplay(bool inDisplay) { Assign(mTextDisplay, inDisplay); }
    void SetBorderOffset(float inPixels) { Assign(mBorderOffset, inPixels / GetScale()); }
    void SetBorderStyle(int inSides) { Assign(mBorderStyle, inSides); }

    FilledDrawable mBackground;
    StrokeDrawable mBorder;
    TextDrawable mText;
    FilledDrawable mForeground;

protected:
    std::optional<float> mRoundedCornersSize;   // unscaled
    std::optional<int> mRoundedCorners;
    std::optional<bool> mBorderEnabled;
    std::optional<bool> mTextDisplay;
    std::optional<float> mBorderOffset;   // unscaled
    std::optional<int> mBorderStyle;

private:
    // The four layers in their order (background, border, text, foreground).
    template <class F>
    void ForEachLayer(F&& inCall)
    {
        inCall(static_cast<IDrawable&>(mBackground));
        inCall(static_cast<IDrawable&>(mBorder));
        inCall(static_cast<IDrawable&>(mText));
        inCall(static_cast<IDrawable&>(mForeground));
    }
    // The layers' bounds follow the drawable's area; their pending absolute areas are re-applied.
    void PlaceLayers(const juce::Rectangle<float>& inArea);
    void ReadShortTextForms(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared);
};

} // namespace Corvane::JuceCorvaneLib
