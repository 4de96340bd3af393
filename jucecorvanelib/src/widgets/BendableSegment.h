#pragma once
// BendableSegment: the bend handle in the middle of a curved stage of an envelope editor. A
// vertical drag bends the stage by an exponential law (50 pixels per e-fold, ten times finer with
// the right button or Ctrl; dragging up always raises the stage's middle) and a double click
// straightens it. The pointer hides during the drag and shows again on the handle. The owner writes the bend into its parameter and places the handle.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

class BendableSegment : public DeclarativeUI::SmartComponent
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // The vertical position of the stage's point i (pixels).
        virtual int GetSegmentPointY(int inIndex) = 0;
        virtual void ApplySegmentBend(int inIndex) = 0;
        virtual void OnSegmentBendReset(int inIndex) = 0;
        virtual void UpdateSegment(int inIndex) = 0;
        virtual void NotifySegmentChanged(int /*inIndex*/, bool /*inDone*/) {}
        virtual float GetMaxBend() = 0;
        virtual void OnSegmentDragged(BendableSegment& ioSegment, int inIndex, juce::Point<int> inPosition,
                                      const juce::MouseEvent& inEvent) = 0;
        virtual void OnSegmentMouseUp(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnSegmentMouseDown(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) {}
    };

    BendableSegment(const std::string& inName, Owner* inOwner, int inIndex);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void PaintContent(juce::Graphics& g) override;

    // The new bend of a drag whose vertical offset from the press is now inOffset pixels.
    void BendFromDrag(bool inFine, float inOffset);
    int GetIndex() const { return mIndex; }

    juce::Colour mColour{0u};
    float mBend = 0.0f;
    float mLastDragOffset = 0.0f;
    bool mArrowsOnHoverOnly = false;

private:
    Owner* mOwner;
    int mIndex;
};

} // namespace Corvane::JuceCorvaneLib
