#pragma once
// Button, elements "button" and "icon-button": the classic declarative button. It shows a state
// image, the look of its drawable with a second set of colours, texts and images for the on state
// and for hovering, an optional icon glyph drawn with an icon font and an optional switch thumb,
// and keeps an on/off state: a latching button toggles on each accepted click, a momentary one
// ("monostable") is on only while pressed. Every change is announced through its signals and
// its listeners; "ToggleStatus" also fires for a state set again unchanged.
//
// Colours given as transparent white (0x00FFFFFF) count as not given.
// Threads: message thread.

#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"

#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class Button : public ButtonBase
{
public:
    // What the element's toggle attributes give (read by ReadToggleAttributes).
    struct ToggleAttributes
    {
        std::string mImageOn, mImageHoverOn, mImageOff, mImageDisabled, mImageHoverOff;
        bool mIsToggle = true;
        bool mClickOnMouseDown = false;
        bool mRightClickOnly = false;
        bool mLeftClickOnly = false;
        juce::Colour mTextColourActive{kUnsetArgb}, mTextColourHover{kUnsetArgb}, mTextColourHoverActive{kUnsetArgb};
        juce::Colour mBackgroundActive{kUnsetArgb}, mBorderActive{kUnsetArgb}, mBorderHover{kUnsetArgb};
        juce::Colour mBorderHoverActive{kUnsetArgb}, mHoverActiveColour{kUnsetArgb};
        std::string mTextActive, mIconTextActive, mHoverText;
        bool mTextGlowActive = false;
        // Per drawable effect: on while off, on while on.
        std::vector<std::pair<bool, bool>> mFxStates;
    };

    struct IconAttributes
    {
        bool mHasIcon = false;
        std::string mText;
        std::string mFontName = "fontawesome-webfont.ttf";
        juce::Font mFont{14.0f};
        // Pixels while loading (0 or less: the label's font height); then a fraction of the width.
        float mSize = 0.0f;
        float mX = 0.0f, mY = 0.0f, mW = 0.0f, mH = 0.0f;   // fractions of the button's size
        float mMarginBefore = -1.0f, mMarginAfter = -1.0f;   // -1: not set
        float mTextMarginAfter = 0.0f;
        bool mVertical = false;
        bool mTextBeforeIcon = false;
        bool mMarginsNormalised = true;
        bool mAutoLayout = true;
        float mRotation = 0.0f;   // radians
    };

    struct SwitchAttributes
    {
        bool mOn = false;
        float mWidth = 0.0f, mHeight = 0.0f;
        juce::Colour mColour{kUnsetArgb};
        juce::Colour mInactiveColour{kUnsetArgb};
        bool mInactiveColourSet = false;
        int mPosition = 4;         // side flags: 1 top, 2 bottom, 4 left, 8 right
        int mPositionActive = 8;
        float mShadowRadius = 0.0f;
        juce::Colour mShadowColour{0x80000000u};
        float mShadowX = 0.0f, mShadowY = 0.0f;
        float mBorderThickness = 0.0f;
        juce::Colour mBorderColour{kUnsetArgb};
    };

    // The element's creator; the caller owns the result. Attribute errors throw CException.
    static Button* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    // The readers of the element's attributes (each falls back to the element's predefined style).
    static ToggleAttributes ReadToggleAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    static IconAttributes ReadIconAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    static void ReadSwitchAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared,
                                     SwitchAttributes& ioSwitch);
    // Reads the icon (for an icon element or "is-icon") and the switch ("switch") of the element.
    void ReadIconAndSwitch(const rapidxml::xml_node<char>* inNode, SShared& ioShared, bool inIsIconElement);

    Button(const std::string& inName, bool inIsToggle);
    ~Button() override;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void enablementChanged() override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void PaintDisabledOverlay(juce::Graphics& g) override;
    void UpdateLayout() override;
    ADrawable* GetCurrentDrawable() override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;

    bool GetToggleState() const override { return mToggleState; }
    void SetToggleState(bool inState) override;
    // The image that paints the state, null when none.
    juce::Image GetImageForState(bool inState) const;

    // Applies what the element's readers produced (the creator's order: toggle, icon, switch).
    void SetToggleAttributes(const ToggleAttributes& inAttributes);
    void SetIconAttributes(const IconAttributes& inIcon);
    void SetSwitchAttributes(const SwitchAttributes& inSwitch) { mSwitch = inSwitch; }

    // Attribute setters of the "button" section; each applies at once.
    void SetTextColourActive(juce::Colour inColour);
    void SetTextColourInactive(juce::Colour inColour);
    void SetTextActive(const std::string& inText);
    void SetTextInactive(const std::string& inText);
    void SetBackgroundColourActive(juce::Colour inColour);
    void SetBackgroundColourInactive(juce::Colour inColour);
    void SetBorderColourActive(juce::Colour inColour);
    void SetBorderColourInactive(juce::Colour inColour);
    void SetIconText(const std::string& inText);
    void SetIconSize(float inPixels);
    float GetIconSize() const;

    // A colour the button paints under its content, in place of its own background (transparent
    // white: none). The caller repaints.
    void SetOverrideColour(juce::Colour inColour);
    juce::Colour GetOverrideColour() const { return mOverrideColour; }

    bool IsToggle() const { return mIsToggle; }
    bool IsMomentary() const { return !mIsToggle; }
    const IconAttributes& GetIcon() const { return mIcon; }
    const SwitchAttributes& GetSwitch() const { return mSwitch; }
    // Where the switch thumb sits for the state, at the current size (scaled pixels).
    juce::Rectangle<float> GetSwitchThumbArea(bool inState) const;
    // Lays the icon glyph and the label out (after loading, layouts and icon changes).
    void UpdateFontHeight();

protected:
    // The image painted for the toggle state (the state image of GetImageForState here).
    virtual juce::Image GetToggleImage(bool inState) const { return GetImageForState(inState); }
    // The click passes "left-click-only" and "right-click-only".
    bool PassesClickFilter(const juce::MouseEvent& inEvent) const;
    bool IsEnabledHere() const { return !IsDisabledHere(); }
    // The hover look's label colour for the state (applied only when a hover colour is given).
    void ApplyHoverTextColour(bool inState);
    // The normal and hover borders for the state.
    void UpdateToggleDisplay(bool inState);
    void ApplyStateTextColour(bool inState);
    void ApplyStateBackground(bool inState);
    bool HasDistinctHoverImage() const;
    static void SetBackgroundColourOfLook(ADrawable& ioLook, juce::Colour inColour);

    bool mIsToggle;
    juce::Colour mOverrideColour{kUnsetArgb};
    bool mToggleState = false;
    bool mRightClickOnly = false;
    bool mLeftClickOnly = false;
    bool mHasStateTextColours = false;
    juce::Colour mTextColour{kUnsetArgb};
    juce::Colour mTextColourActive{kUnsetArgb};
    juce::Colour mTextColourHover{kUnsetArgb};
    juce::Colour mTextColourHoverActive{kUnsetArgb};
    bool mHasStateBackgrounds = false;
    bool mHasStateBorders = false;
    juce::Colour mBackgroundColourActive{kUnsetArgb};
    juce::Colour mBackgroundColour{0u};
    juce::Colour mForegroundColour{0u};
    juce::Colour mBorderColourActive{kUnsetArgb};
    juce::Colour mBorderColour{0u};
    juce::Colour mBorderColourHover{kUnsetArgb};
    juce::Colour mBorderColourHoverActive{kUnsetArgb};
    juce::Colour mHoverBackgroundColour{kUnsetArgb};
    bool mHoverBackgroundCaptured = false;
    juce::Colour mHoverActiveColour{kUnsetArgb};
    std::string mTextActive;
    std::string mSavedText;
    std::string mIconTextActive;
    std::string mSavedIconText;
    std::string mHoverText;
    bool mTextGlowActive = false;
    IconAttributes mIcon;
    bool mAutoIconFontHeight = true;
    SwitchAttributes mSwitch;
    std::vector<std::pair<bool, bool>> mFxStates;

    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mToggleStateChangedSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mToggleStateChangedInvertedSignal;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mToggleOnSignal;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mToggleOffSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mToggleStatusSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mToggleStatusInvertedSignal;

private:
    void SwapLabelAndIcon(bool inState);
    void PaintStateImage(juce::Graphics& g);
    void PaintIcon(juce::Graphics& g);
    void PaintSwitch(juce::Graphics& g);
    juce::Rectangle<float> mIconArea;   // fractions, set by UpdateFontHeight
    bool mIconRightAligned = false;
};

} // namespace Corvane::JuceCorvaneLib
