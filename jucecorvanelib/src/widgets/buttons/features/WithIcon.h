#pragma once
// The icon feature (type "icon"): an icon text (a glyph string) drawn with a text drawable of its
// own per state ("icon-", "icon-hover-", "icon-disable-", "icon-active-", "icon-hover-active-",
// "icon-disable-active-"), which inherits what it does not set from the button's text. By default
// icon and text form one group centred in the button with the icon on the left
// ("icon-auto-position", gap "icon-auto-position-padding"), and the icon takes the text colour of
// the state painted ("icon-linked-text-colors").
// Threads: message thread.

#include "jucecorvanelib/src/widgets/buttons/IButton.h"

namespace Corvane::JuceCorvaneLib
{

struct IconButton
{
    static constexpr const char* kType = "icon";
};

class WithIcon : public ButtonFeature
{
public:
    // The areas (x, y, width, height) of the icon and the text for a side (1 top, 2 bottom,
    // 4 left, 8 right) in a button of size (W, H), the icon measuring (iw, ih), the text (tw, th).
    struct Layout
    {
        juce::Rectangle<float> mIcon;
        juce::Rectangle<float> mText;
    };
    static Layout ComputeLayout(int inSide, float inWidth, float inHeight, juce::Point<float> inIconSize,
                                juce::Point<float> inTextSize, float inGap);

    void SetFeatureAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                              SShared& ioShared) override;
    void BeforePaintFeature() override;
    void PaintFeature(juce::Graphics& g) override;
    static DeclarativeUI::AttributesMap AddAttributesToMap(DeclarativeUI::AttributesMap inMap);

    // The icon drawable of the button's current state.
    TextDrawable& GetCurrentIcon();

    bool mLinkedTextColors = true;
    int mAutoPosition = 4;
    float mAutoPositionPadding = 10.0f;
    TextDrawable mIcon, mIconHover, mIconDisable, mIconActive, mIconHoverActive, mIconDisableActive;
};

} // namespace Corvane::JuceCorvaneLib
