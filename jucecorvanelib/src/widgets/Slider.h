#pragma once
// Slider, elements "knob" and "fader": the self-contained slider of nine drawing styles (a knob
// from an image strip, faders with a cursor image, bars, fader-and-bar combinations, a draggable
// text field with a text editor for typed values, a draggable icon). Bound to one parameter: it
// shows the parameter's value, changes it by vertical (horizontal styles: horizontal) drags of
// 250 pixels per range (4000 with ctrl or the right button), resets it by double click, glides
// back to the default after release ("automatic-reset-ms"), and a press-to-release is one edit.
// Threads: the message thread.

#include "basictools/math/mapping/MappingVariant.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class Slider;

// The glide back to the default: ceil(duration / 10) steps of 10 ms.
class TimerReset : public juce::Timer
{
public:
    explicit TimerReset(Slider* inSlider) : mSlider(inSlider) {}
    void timerCallback() override;

    Slider* mSlider;
    int32_t mDurationMs = -1;
    int32_t mRemainingSteps = 0;
    float mStartValue = 0.0f;
};

class Slider : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public juce::TextEditor::Listener
{
public:
    enum Style : int32_t
    {
        kRotaryKnob = 0,
        kVerticalFader = 1,
        kVerticalBar = 2,
        kVerticalFaderAndBar = 3,
        kHorizontalFader = 4,
        kHorizontalBar = 5,
        kHorizontalFaderAndBar = 6,
        kDraggableText = 7,
        kDraggableIcon = 8,
    };

    // The element's attributes as the reader found them.
    struct SSliderAttribute
    {
        std::string mImageName;
        int32_t mNbImages = 0;
        Style mStyle = kRotaryKnob;
        MappingTools::MappingVariant mMapping;
        int32_t mMappingPrecision = -1;
        int32_t mFineTunePrecision = -1;
        int32_t mAutomaticResetMs = -1;
        int32_t mFaderCursorSize = 0;
        bool mStyleReverse = false;
        bool mMappingSet = false;
        int32_t mDiscreteValueOffset = 0;
        float mOrigin = 0.0f;
        bool mFineTune = true;
        bool mFollowMouse = false;
        bool mUnboundedDrag = true;
        bool mCircular = false;
        bool mShowGhost = false;
        float mInnerWidth = 1.0f;
        int32_t mShiftPx = 0;
        int32_t mCroppingMin = 0;
        int32_t mCroppingMax = 0;
    };

    // The element's creator (tags "knob" and "fader"); the caller owns the result. Attribute and
    // image errors throw CException.
    static Slider* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    static SSliderAttribute ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The style of an exact name; an unknown name is logged and gives kRotaryKnob.
    static Style ParseStyle(const std::string& inName);

    Slider(const std::string& inName, const SSliderAttribute& inAttributes,
           DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);
    ~Slider() override;

    void ParameterValueChanged(int32_t inParamId) override;
    virtual void GhostValueChanged(float inValue);
    virtual std::string GetValueText(int32_t inParamId);
    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;
    // Applies a value as displayed (0..1): snapped to the steps or to the display precision.
    virtual void SetValueFromGui(float* ioValue);
    // Pixels of travel for the full range.
    virtual float GetDragSensitivity(const juce::MouseEvent& inEvent);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void inputAttemptWhenModal() override;
    bool RegisterSignalImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void SetSizeFromImage(const std::string& inImageAttribute) override;

    // The parameter's value as shown: snapped to the steps, reversed with "style-reverse".
    float GetDisplayedValue() const;
    // The mapped value of a displayed value.
    float Scaled(float inValue) const;
    Style GetStyle() const { return mStyle; }
    bool IsHorizontal() const { return mStyle == kHorizontalFader || mStyle == kHorizontalBar || mStyle == kHorizontalFaderAndBar; }
    juce::TextEditor* GetTextEditor() const { return mTextEditor.get(); }
    int32_t GetImageIndex() const { return mImageIndex; }
    // The fader cursor's rectangle for a value (the single cursor image's proportions).
    juce::Rectangle<int> GetCursorBounds(float inValue, const juce::Image& inCursor) const;

    bool mHasMoved = false;
    int32_t mNbImages = 0;
    int32_t mNbSteps = -1;
    int32_t mDragSteps = -1;
    float mGuiOldValueNormalized = 0.0f;
    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    Style mStyle = kRotaryKnob;
    bool mReverse = false;
    bool mCircular = false;
    int32_t mFaderCursorSize = 0;
    MappingTools::MappingVariant mMapping;
    float mFineRemainder = 0.0f;
    bool mFineTuneActive = false;
    bool mFineTune = true;
    bool mFollowMouse = false;
    TimerReset mResetTimer{this};
    // While set, drags leave the value alone (an action leads the gesture).
    bool mDragSuspended = false;
    // Set: a press jumps a fader or bar to the pressed point only outside its cursor, and only
    // with a cursor size. Cleared: every press of a fader or bar sets the value from its point.
    bool mJumpOnlyOutsideCursor = true;
    int32_t mDiscreteValueOffset = 0;
    float mOrigin = 0.0f;
    int32_t mImageIndex = 1;
    int32_t mCroppingMin = 0;
    int32_t mCroppingMax = 0;
    juce::Colour mFocusedBgColour{0x00FFFFFFu};
    juce::Colour mFocusedBorderColour{0x00FFFFFFu};
    bool mTypeValue = false;
    bool mShowGhost = false;
    float mGhostValue = -1.0f;
    int32_t mGhostImageIndex = 1;
    float mInnerWidth = 1.0f;
    int32_t mShiftPx = 0;
    int32_t mLoadHeight = 0;
    // Drags free and hide the pointer, which the release puts back on the handle.
    bool mClampDrag = true;
    bool mEditStarted = false;
    bool mLearnPress = false;   // the press went to MIDI learn

protected:
    void Init(const SSliderAttribute& inAttributes);
    // Loads the record's image (a strip when it has more than one frame) as "image"; CException for
    // an image that is not found.
    void LoadImage(const SSliderAttribute& inAttributes, const std::string& inName);
    float FineRemainderOf(float inScaled) const;
    void CloseTextEditor();
    void PaintStrip(juce::Graphics& g, float inValue);
    void PaintFallbackBar(juce::Graphics& g, float inValue);
    void PaintCursor(juce::Graphics& g, float inValue);
    bool IgnoresMouse() const { return !isEnabled() && !mReactToMouseWhenDisabled; }

    std::unique_ptr<DeclarativeUI::Signal<void(double, double)>> mValueScaledChanged;
    std::unique_ptr<juce::TextEditor> mTextEditor;
};

} // namespace Corvane::JuceCorvaneLib
