#pragma once
// The toggle-switch feature (type "toggle-switch"): the button's own looks paint the track and a
// thumb drawable per state ("switch-", "switch-hover-", "switch-disable-", "switch-active-",
// "switch-hover-active-", "switch-disable-active-") is painted over it, at the side "switch-pos"
// names while off and "switch-active-pos" while on, with an optional drop shadow
// ("switch-drop-shadow..."). The thumbs are placed once, as fractions of the button, and follow
// its size.
// Threads: message thread.

#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"

namespace Corvane::JuceCorvaneLib
{

struct ToggleSwitch
{
    static constexpr const char* kType = "toggle-switch";
};

class WithToggleSwitch : public ButtonFeature
{
public:
    WithToggleSwitch();

    void SetFeatureAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                              SShared& ioShared) override;
    void PaintFeature(juce::Graphics& g) override;
    void LayoutFeature() override;
    static DeclarativeUI::AttributesMap AddAttributesToMap(DeclarativeUI::AttributesMap inMap) { return inMap; }

    // The thumb's top-left corner for a side (1 top, 2 bottom, 4 left, 8 right; any other value
    // the top-left corner without margin) in a button of size (W, H) with a thumb of (w, h).
    static juce::Point<float> ThumbCorner(int inSide, float inWidth, float inHeight, float inThumbWidth,
                                          float inThumbHeight);
    // The thumb painted for the state, in the button's pixels.
    juce::Rectangle<float> GetThumbArea(bool inState) const;
    // The thumb drawable of the button's current state.
    ADrawable& GetCurrentThumb();

    ADrawable mSwitch, mSwitchHover, mSwitchDisable, mSwitchActive, mSwitchHoverActive, mSwitchDisableActive;
    int mSwitchPos = 4;
    int mSwitchActivePos = 8;
    DropShadowEffect mDropShadow;

private:
    juce::Rectangle<float> mOffArea{0.0f, 0.0f, 1.0f, 1.0f};   // fractions of the button
    juce::Rectangle<float> mOnArea{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Corvane::JuceCorvaneLib
