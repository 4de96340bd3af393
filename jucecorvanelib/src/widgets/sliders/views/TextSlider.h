#pragma once
// TextSlider, element "textslider": a parameter shown as text in the slider's drawable: its value
// with a chosen precision (or the raw position without "display-mapping"), the parameter's own
// text, one of its value names, or the text of an exact value ("text-for-value"), after a prefix
// and before a unit. Features draw on it as a thin span bar along the bottom (modulation,
// ghost), a second text line in the lower half ("value-marker") and gradient bars for ranges
// ("fuzzy-marker-span"). An arrow glyph may stand at its right edge.
//
// Typing: a press (or the keyboard focus) makes the slider take the keys; the first digit, minus
// or point opens a hidden editor over the text, which takes a number and a unit after it, and the
// return key turns the typed value into a value. A number without a unit is in the unit the value
// shows; one with a unit is that unit's, the unit shown or another of its quantity ("46.7 ms" or
// "0.0467 s" for a time shown in s, "2 kHz" for one in Hz, TypedValue.h); a unit of another
// quantity changes nothing. The value is: the name at or above it (or below it) in an ordered list
// of numeric value names, the name equal to it otherwise; among other names the numeric name
// typed, else where the names show values with units ("46.7 ms", "1.00 s") the step whose value
// is nearest, else the step of its integer part; or the mapped value of a continuous parameter; a
// text without a number changes nothing and the editor stays open.
// While the slider holds the keys and no editor is open, four corner brackets show it. A text
// slider beside another slider of the same parameter (the value under a knob) also takes the keys
// when that slider is pressed, so that a digit typed after a click on the knob opens the editor.
// While it waits for that key it holds the keyboard as a text field does (ITypedKeysControl).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/ITypedKeysControl.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class TextSlider : public ISlider, public juce::TextEditor::Listener, public ITypedKeysControl
{
public:
    static constexpr const char* kViewName = "textslider";
    // How the numeric value names of the painted parameter follow each other.
    enum NamesOrder : int32_t
    {
        kUnordered = 0,
        kIncreasing = 1,
        kDecreasing = 2,
    };
    // The characters of a typed number: the first of them opens the editor.
    static constexpr const char* kNumberCharacters = "-0.123456789";
    // The characters the editor takes: a number, a space and a unit after it.
    static constexpr const char* kTypedCharacters =
        "+-.0123456789 %abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int kTypedLength = 16;

    TextSlider(const std::string& inName, const ISliderAttribute& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds);
    ~TextSlider() override;

    // ---- toolkit and smart component ---------------------------------------------------------
    // A press notes whether it lands on the text and, once dispatched, hears presses elsewhere.
    void mouseDown(const juce::MouseEvent& inEvent) override;
    // A still press of more than 133 ms opens the editor ("show-text-editor-on-click").
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // Pinches go to the parent.
    void mouseMagnify(const juce::MouseEvent& inEvent, float inScale) override;
    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void focusGained(FocusChangeType inCause) override;
    void focusLost(FocusChangeType inCause) override;
    // Registers the slots, prepares the editor, analyses the value names and places the text.
    void UpdateAfterChildrenLoading() override;
    // Hears the presses of the first other slider of the same parameter among its siblings (or
    // their children).
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    // "text-color-hover".
    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;

    // ---- the slider ------------------------------------------------------------------------------
    // Rewrites the text when the painted parameter or its value differs from what the text shows,
    // or no text is shown yet: at a change told and before each paint.
    void ParameterValueChanged(int32_t inParamId) override;
    void PrePaint() override;
    void SetParamIdxToPaint(int32_t inIndex) override;
    // The span bar along the bottom, from the middle.
    void PaintValueSpan(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, bool inSymmetric,
                        float inStart, float inLength) override;
    // The position's text in the lower half ("value-marker" only).
    void PaintValueMarker(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, int32_t inParamId,
                          float inPosition) override;
    // A gradient bar from the minimum to the maximum ("fuzzy-marker-span"), else the mean's text.
    void PaintValueRange(juce::Graphics& g, const ValueRangeRecord& inRecord, juce::Colour inColour,
                         juce::Colour inOverlay, int32_t inParamId) override;
    // CException for a "text-for-value" without ";", "display-arrows" without "arrows-color" and
    // bounded numbers above their maximum.
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    // A press takes the keys; never takes the gesture.
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId) override;
    // Not after a press on the text.
    bool FeaturesMayHandleMouse() const override { return !mPressOnText; }

    // ---- the typing editor ---------------------------------------------------------------------
    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;
    bool WaitsForTypedKey() const override { return mKbdEditable && mHasKeyboardFocus && !mIsEditing; }
    void TakeKeyboardForTyping() override { TakeKeyboard(); }

    // The text the slider shows now (prefix included).
    std::string ComputeText();
    // The unit of the value shown: the one after the text's number, else the slider's ("unit") or
    // the parameter's (a step of Master Tune shows "-3" in cents; empty: none).
    std::string ShownUnit();
    // Applies a typed value; false when the text holds no number, a unit of another quantity or
    // it matched no value name (the editor stays open).
    bool ApplyTypedText(const std::string& inText);
    // The value-name analysis of the painted parameter.
    void AnalyseValueNames();
    juce::TextEditor& GetEditor() { return *mTextEditor; }
    // The slider whose presses give this one the keys (null: none).
    DeclarativeUI::SmartComponent* GetKeysFrom() const { return mKeysFrom.mFrom; }
    // The text area of the drawable and the brackets' height.
    juce::Rectangle<float> GetTextArea() const;
    int GetBracketsHeight() const { return mValueMarker ? (getHeight() + 1) / 2 : getHeight(); }
    // The arrow glyph's height.
    float GetArrowsHeight() const;

    bool mDisplayTooltip = false;
    bool mDisplayMapping = true;
    bool mDisplayUnit = false;
    std::string mUnit;
    bool mDisplayParamText = false;
    bool mAdaptPrecision = false;
    bool mShowTextEditorOnClick = false;
    std::vector<DeclarativeUI::ParamDisplayInfo> mParamInfos;
    uint32_t mPrecisionDisplayed = 3;
    bool mIsEditing = false;
    bool mHasKeyboardFocus = false;
    bool mKbdEditable = true;
    bool mNumericValueNames = false;
    int32_t mValueNamesOrder = kUnordered;
    std::map<float, std::string> mTextForValue;
    float mSpanHeight = 0.2f;
    bool mRoundedSpan = false;
    bool mBipolarSpanEqualThickness = false;
    bool mValueMarker = false;
    bool mFuzzyMarkerSpan = false;
    bool mDisplayArrows = false;
    juce::Colour mArrowsColour{0u};
    juce::Colour mArrowsHoverColour{0u};
    juce::Font mArrowsFont;
    std::string mArrowIcon;
    float mArrowsSize = -1.0f;
    bool mPressOnText = false;
    std::string mTextPrefix;

private:
    // The painted parameter's value as text, unless the text shows it already.
    void ShowValue();
    void OpenEditor();
    void CloseEditor();
    // The text area narrowed for the marker line and the arrow glyph.
    void PlaceTextArea();
    void TakeKeyboard();
    // After a press on the slider it hears the presses anywhere: one on another component than
    // the editor closes the editor.
    struct OutsidePress : juce::MouseListener
    {
        explicit OutsidePress(TextSlider& inSlider) : mSlider(inSlider) {}
        // A press notes whether it lands on the text and, once dispatched, hears presses elsewhere.
    void mouseDown(const juce::MouseEvent& inEvent) override;
        TextSlider& mSlider;
    };

    // A press on the slider it hears gives this one the keys.
    struct KeysFrom : DeclarativeUI::ISmartComponentListener
    {
        explicit KeysFrom(TextSlider& inSlider) : ISmartComponentListener("TextSlider_KeysFrom"), mSlider(inSlider) {}
        void onSmartComponentMouseDown(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;
        void onSmartComponentDestroyed(DeclarativeUI::SmartComponent*) override { mFrom = nullptr; }
        TextSlider& mSlider;
        DeclarativeUI::SmartComponent* mFrom = nullptr;
    };

    std::unique_ptr<juce::TextEditor> mTextEditor;
    OutsidePress mOutsidePress{*this};
    KeysFrom mKeysFrom{*this};
    juce::int64 mPressTime = 0;
    juce::Point<float> mPressPosition;
    // The parameter and position the text was made for.
    int32_t mShownParamId = -1;
    float mShownPosition = -1.0f;
};

} // namespace Corvane::JuceCorvaneLib
