#pragma once
// The corners that change the size of their parent by dragging; both stay in the parent's
// bottom-right corner whenever the parent is resized.
//   ScaleCornerComponent ("scalecornercomponent"): scales the whole editor. While dragged, the
//   parent keeps its aspect ratio between "min-scale" of its design size and its design size
//   (and the screen below it) and paints a snapshot of itself; at release the editor takes the
//   resolution whose width is closest to the size reached, over the base width widened by the
//   window resizers of "resizers" that are on.
//   ResizableCornerComponent ("resizablecornercomponent"): resizes the parent freely, only
//   vertically, only horizontally or keeping the aspect ratio of the press ("mode"), within the
//   declared limits.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/IWindowResizer.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct ResizeLimits
{
    int mMinWidth = 0;
    int mMaxWidth = 1073741823;
    int mMinHeight = 0;
    int mMaxHeight = 1073741823;
    double mAspectRatio = 0.0;

    // The bounds within the limits, the aspect ratio kept (the side that moved least gives way);
    // inCurrent is the component's size before.
    juce::Rectangle<int> Apply(juce::Rectangle<int> inTarget, juce::Rectangle<int> inCurrent) const;
};

// The height from the parent's top edge on the screen down to the lowest bottom of the displays'
// user areas.
int AvailableHeightBelow(const juce::Component& inComponent);

class CornerComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    explicit CornerComponent(const std::string& inName);
    ~CornerComponent() override;
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inParent) override;
    // A corner taken out of the parent it follows stops listening to it (the parent may go first).
    void parentHierarchyChanged() override;
    const ResizeLimits& GetLimits() const { return mLimits; }

protected:
    DeclarativeUI::SmartComponent* SmartParent() const;
    void ApplyToParent(juce::Rectangle<int> inTarget);

    ResizeLimits mLimits;
    DeclarativeUI::SmartComponent* mAttachedTo = nullptr;
};

class ScaleCornerComponent : public CornerComponent
{
public:
    // The widths of the builder's resolutions, in order, and how one of them is chosen.
    struct Resolutions
    {
        std::function<std::vector<int>()> mWidths;
        std::function<void(size_t)> mSelect;
    };

    static ScaleCornerComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared, Resolutions inResolutions);
    ScaleCornerComponent(const std::string& inName, Resolutions inResolutions);

    // The resolution whose width over the base width is closest to the scale (the lower on a
    // tie); 0 without resolutions.
    static size_t ClosestResolution(const std::vector<int>& inWidths, int inBaseWidth, double inScale);

    void UpdateAfterChildrenLoading() override;
    // Finds the window resizers among the view's components (other names are skipped).
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void PaintContent(juce::Graphics& g) override;

    float mMinScale = 0.25f;
    // "resizers": names separated by ",".
    std::vector<std::string> mResizerNames;
    const std::vector<IWindowResizer*>& GetResizers() const { return mResizers; }

private:
    juce::Rectangle<float> mPressBounds;
    int mBaseWidth = 0;
    Resolutions mResolutions;
    std::vector<IWindowResizer*> mResizers;
};

class ResizableCornerComponent : public CornerComponent
{
public:
    static ResizableCornerComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                            SShared& ioShared);
    using CornerComponent::CornerComponent;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void PaintContent(juce::Graphics& g) override;

    bool mKeepAspect = false;
    bool mHeightOnly = false;
    bool mWidthOnly = false;
    int mMinWidth = 0;
    int mMinHeight = 0;
    int mMaxHeight = 1073741823;

private:
    juce::Rectangle<int> mPressBounds;
};

} // namespace Corvane::JuceCorvaneLib
