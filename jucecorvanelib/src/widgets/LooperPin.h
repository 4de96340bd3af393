#pragma once
// LooperPin: one of the two invisible square pins that mark a loop's start (kind 0) and end
// (kind 1) over a curve editor. It turns its press, drag and release into calls on its owner,
// which decides where the pin may go, moves it and paints the loop. LooperPinAttributes are the
// six attributes that size and colour the pins and set the loop rules.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class LooperPin : public DeclarativeUI::SmartComponent
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void OnPinPressed(int inKind) = 0;
        virtual void OnPinReleased(int inKind) = 0;
        // Where the pin's top-left corner would be in its parent.
        virtual void OnPinDragged(int inKind, juce::Point<int> inTopLeft) = 0;
    };

    LooperPin(const std::string& inName, int inKind, Owner* inOwner);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    int GetKind() const { return mKind; }

private:
    int mKind;
    Owner* mOwner;
    juce::Point<int> mPressPosition;
};

struct LooperPinAttributes
{
    // "pin-size", "pin-color", "loop-color", "support-empty-loop", "loop-on-last-point" and
    // "pin-line-size" of the element or its predefined style; an absent one keeps its value.
    void ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The loop between the pins: a band of inHeight in the loop colour from half a pin below
    // inTop, the two pin lines and their flags (pointing into the loop) from inTop.
    void PaintLoop(juce::Graphics& g, const LooperPin& inStart, const LooperPin& inEnd, int inHeight, int inTop) const;

    float mPinSize = 0.07f;   // side of the pins as a fraction of the owner's height
    juce::Colour mPinColour{0xFFFFFFFFu};
    juce::Colour mLoopColour{0xFFFF0000u};
    bool mSupportEmptyLoop = false;
    bool mLoopOnLastPoint = false;
    float mPinLineSize = 1.77f;
};

} // namespace Corvane::JuceCorvaneLib
