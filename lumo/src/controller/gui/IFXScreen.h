#pragma once
// The base of the product's effect screens: a smart component bound to parameters that draws,
// with OpenGL inside its view's pass, one line with a soft glow over a translucent fill of the
// area under it and shaded edges, and lets the user drag inside it to change up to two
// parameters, one per drag direction (1/750 per pixel; the first 15 pixels choose the direction,
// which then stays unless the other one leads by 2 pixels). It is never painted in software.
// Threads: the message thread; the OpenGL operations on the view's render thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/widgets/filterScreen/ScreenDrag.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Corvane::JuceCorvaneLib::Lumo
{

class IFXScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    IFXScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
              const std::vector<uint32_t>& inParamIds);
    ~IFXScreen() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Also tells the listeners (the message bar follows the value).
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // The parameters of the two directions; while dragged, the one the drag moves.
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    // None: the bar names the values only (a screen has no current parameter of its own).
    void GetParamDescriptionsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override { ioInfos.clear(); }
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;
    void ReleaseOpenGLResources();
    void OpenGLContextClosing() override;
    void UpdateLayout() override;

    // The drag's choice of direction.
    using Axis = ScreenDrag::Axis;
    Axis GetDragAxis() const { return mDrag.GetAxis(); }
    juce::Point<float> GetMargins() const { return mMargins; }
    juce::Point<float> GetInnerSize() const { return mInnerSize; }
    bool IsGeometryDirty() const { return mGeometryDirty; }
    const std::vector<juce::Point<float>>& GetFillOutline() const { return mFillOutline; }

protected:
    virtual void ComputeMargins(float /*inWidth*/, float /*inHeight*/) { mMargins = {}; }
    virtual void RebuildGeometry() = 0;
    virtual void DrawFill() = 0;
    virtual void DrawBackground() {}
    virtual void DrawContentLine();
    virtual void DrawOverlay() { DrawContentLine(); }
    virtual int32_t GetHorizontalDragParamId() { return -1; }
    virtual int32_t GetVerticalDragParamId() { return -1; }
    // The geometry is rebuilt before the next frame.
    void MarkGeometryDirty();
    // The foreground colour (the line's), from the drawable or the nearest parent that sets it.
    juce::Colour GetLineColour() const;
    // The fill under the line, in the GL pass (y up): 76/255 of the line's colour at the inner
    // area's top fading to none at the top edge of the quad, which lies at the bottom margin on the
    // left and at inRightEdgeY on the right.
    void DrawFadingFill(float inRightEdgeY) const;
    // The view's current scale (1 without a drawing context).
    float GetViewScale() const;
    // What the toolkit paints of a screen: the background, then the line through the points (y up
    // from the bottom edge, at least two) over the area between it and the baseline, which fades
    // from 76/255 of the line's opacity at the height inTop to none at the baseline.
    void PaintLineOverFill(juce::Graphics& g, const std::vector<juce::Point<float>>& inPoints, float inBaseline,
                           float inTop);

    // Guards what the message thread sets and the render thread draws: the geometry and the
    // values it is built from.
    std::mutex mGeometryLock;

    std::vector<float> mLineStrip;   // triangle strip of the thickened line
    std::vector<juce::Point<float>> mFillOutline;
    juce::Point<float> mMargins;
    juce::Point<float> mInnerSize;

private:
    OpenGLGraphicalUtility::GaussianBlur mGlow{8.0f, 1.0f};
    std::atomic<bool> mGeometryDirty{true};
    // The parameter a drag of each direction moves.
    ScreenDrag::ParamOfAxis DragParams();
    ScreenDrag mDrag;
};

} // namespace Corvane::JuceCorvaneLib::Lumo
