#pragma once
// CorvaneViewport: the scrolling viewport of the zoomable components. It tells its listeners of
// every change of its visible area, and scrolls by the mouse wheel (14 single steps a wheel unit,
// at least a pixel; Shift turns a vertical wheel into a horizontal scroll; nothing with Ctrl, Alt
// or Command held), handing what it did not use of the wheel on to its parent.
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace Corvane::JuceCorvaneLib
{

class CorvaneViewport : public juce::Viewport
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnVisibleAreaChanged(const juce::Rectangle<int>& inArea) = 0;
    };

    using juce::Viewport::Viewport;

    // Owners add and remove their listeners; the viewport deletes none.
    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }

    // The toolkit's, keeping what the wheel needs to know.
    void setScrollBarsShown(bool inVertical, bool inHorizontal, bool inVerticalWithoutBar = false,
                            bool inHorizontalWithoutBar = false);
    void setSingleStepSizes(int inStepX, int inStepY);

    void visibleAreaChanged(const juce::Rectangle<int>& inArea) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;

    // The pixels a wheel delta scrolls with a single step of inStep.
    static int WheelDistance(float inDelta, int inStep);

private:
    std::set<IListener*> mListeners;
    bool mScrollsVerticallyWithoutBar = false;
    bool mScrollsHorizontallyWithoutBar = false;
    int mStepX = 16;
    int mStepY = 16;
};

} // namespace Corvane::JuceCorvaneLib
