#pragma once
// Shadower, element "shadower": a container of exactly one widget that paints a soft black drop
// shadow under the child's rectangle, above its own background and under the child. With a
// toggle-button child the shadow can follow the button's state ("toggle-mode": 1 shows it while
// the button is off, any other non-zero mode while it is on, 0 ignores the state).
//
// Radius and offsets are given in pixels at the size the element has once its children are
// built; from then on they are fractions of its height, so the shadow follows zoom.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class Shadower : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    // The element's creator; the caller owns the result. Attribute errors throw CException.
    static Shadower* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    Shadower(const std::string& inName, float inRadius, juce::Point<float> inOffset, float inAlpha, bool inClipShadow);

    void onSmartComponentToggled(DeclarativeUI::SmartComponent* inChild) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMoved(DeclarativeUI::SmartComponent* inChild) override;
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* inChild, bool inShowing) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inChild) override;

    // Makes the sizes fractions of the height and listens to the only child; CException when the
    // element has not exactly one child.
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;

    bool IsShadowShown() const { return mShadowShown; }
    void SetToggleMode(int inMode) { mToggleMode = inMode; }
    // The shadow painted at the current height.
    juce::DropShadow GetShadow() const;

private:
    // The child's visibility, gated by its toggle state as the mode says.
    bool ComputeShown(DeclarativeUI::SmartComponent* inChild) const;
    // Sizes are per unit of height once normalised; at a height of 0 they stay pixels.
    float SizeFactor() const { return mNormalised ? float(getHeight()) : 1.0f; }

    bool mShadowShown = true;
    juce::Point<float> mShadowOffset;
    float mShadowRadius;
    float mShadowAlpha;
    bool mClipShadow;
    int mToggleMode = 1;
    bool mNormalised = false;
};

} // namespace Corvane::JuceCorvaneLib
