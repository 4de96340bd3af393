/*
 * Shared base of the effect screens: layout, OpenGL drawing, toolkit painting and drags. Layout
 * and parameter changes update state under mGeometryLock and set a dirty flag; the next OpenGL
 * frame takes the same lock, lets the subclass rebuild its line strip and fill outline, and draws
 * them. Subclasses supply the margins, the geometry, the fill and the parameter for each drag
 * axis. Geometry has y pointing up, so toolkit painting flips it.
 */
#include "lumo/src/controller/gui/IFXScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::Lumo
{

using namespace juce::gl;

IFXScreen::IFXScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this)
{
    SetOpenGLRendered(true);
}

IFXScreen::~IFXScreen() = default;

// Takes no lock, because UpdateLayout calls it while holding mGeometryLock. Both repaint requests
// are needed: one for the toolkit's picture, one for the OpenGL pass.
void IFXScreen::MarkGeometryDirty()
{
    mGeometryDirty = true;
    repaint();
    TriggerOpenGLRepaint();
}

float IFXScreen::GetViewScale() const
{
    const CorvaneContext* context = GetDrawableContext();
    // Without a context the scale falls back to 1, so line widths remain usable.
    return context != nullptr ? context->mScale : 1.0f;
}

juce::Colour IFXScreen::GetLineColour() const
{
    return mDrawable.mForeground.GetColour();
}

// Covers the full component width, fading from alpha 76/255 (about 0.3) at the top of the inner
// area to 0 at the bottom. The lower edge runs from the margin at the left to inRightEdgeY at the
// right. DrawFill calls this inside the stencil, which cuts it to the outline.
void IFXScreen::DrawFadingFill(float inRightEdgeY) const
{
    const juce::Colour colour = GetLineColour();
    const float w = float(getWidth());
    const float top = mInnerSize.y + mMargins.y;
    const auto corner = [&](float inX, float inY, float inAlpha) {
        glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), inAlpha);
        glVertex2f(inX, inY);
    };
    glBegin(GL_QUADS);
    corner(0.0f, mMargins.y, 0.0f);
    corner(w, inRightEdgeY, 0.0f);
    corner(w, top, 76.0f / 255.0f);
    corner(0.0f, top, 76.0f / 255.0f);
    glEnd();
}

void IFXScreen::PaintLineOverFill(juce::Graphics& g, const std::vector<juce::Point<float>>& inPoints, float inBaseline,
                                  float inTop)
{
    // The background is painted before the point check, so a screen without a curve still gets its
    // colour.
    g.fillAll(mDrawable.mBackground.GetColour());
    if (inPoints.size() < 2)
        return;
    const float h = float(getHeight());
    juce::Path line;
    // Toolkit y points down: in a height of 100, a point at y = 10 is painted at 90.
    line.startNewSubPath(inPoints.front().x, h - inPoints.front().y);
    for (size_t i = 1; i < inPoints.size(); ++i)
        line.lineTo(inPoints[i].x, h - inPoints[i].y);
    // A copy of the line is closed along the baseline for the fill, while the line itself stays
    // open so that its stroke does not run round the area.
    juce::Path area(line);
    area.lineTo(inPoints.back().x, h - inBaseline);
    area.lineTo(inPoints.front().x, h - inBaseline);
    area.closeSubPath();
    const juce::Colour colour = GetLineColour();
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(76.0f / 255.0f), 0.0f, h - inTop, colour.withAlpha(0.0f),
                                           0.0f, h - inBaseline, false));
    g.fillPath(area);
    g.setColour(colour);
    g.strokePath(line, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void IFXScreen::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    const std::lock_guard<std::mutex> lock(mGeometryLock);
    ComputeMargins(float(getWidth()), float(getHeight()));
    // Depends on the margins just computed. A width of 200 with a margin of 12 on each side leaves
    // 176.
    mInnerSize = {float(getWidth()) - 2.0f * mMargins.x, float(getHeight()) - 2.0f * mMargins.y};
    // The frame buffers follow the new size at the next frame.
    mGlow.ReleaseFramebuffers();
    MarkGeometryDirty();
}

void IFXScreen::PaintContent(juce::Graphics& /*g*/)
{
    // Drawn by the view's OpenGL pass only.
}

void IFXScreen::DrawContentLine()
{
    // The strip is a flat list of x, y pairs, so four floats are two vertices; the same pairing
    // explains the division by two in the draw call.
    if (mLineStrip.size() < 4)
        return;
    const juce::Colour colour = GetLineColour();
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, mLineStrip.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(mLineStrip.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void IFXScreen::RenderOpenGLWithinParentContext()
{
    CorvaneContext* context = GetDrawableContext();
    if (context == nullptr || context->mOpenGLContext == nullptr)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    // Held until the frame ends, since the drawing reads mLineStrip, mFillOutline and the margins.
    // RebuildGeometry and DrawFill therefore run locked and must not lock again.
    const std::lock_guard<std::mutex> lock(mGeometryLock);
    // Reads and clears the flag in one step before rebuilding, so a mark set during the rebuild
    // survives for the next frame.
    if (mGeometryDirty.exchange(false))
        RebuildGeometry();
    // One unit is one component pixel with the origin at the bottom left, matching the geometry's
    // coordinates.
    const auto ortho = [&] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, w, 0, h, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    };
    context->SetComponentViewport();
    ortho();
    const juce::Colour background = mDrawable.mBackground.GetColour();
    glColor4f(background.getFloatRed(), background.getFloatGreen(), background.getFloatBlue(),
              background.getFloatAlpha());
    DrawBackground();
    if (!mFillOutline.empty())
    {
        std::vector<float> fan;
        fan.reserve(mFillOutline.size() * 2);
        for (const auto& point : mFillOutline)
            OpenGLGraphicalUtility::AppendPoint(fan, point);
        OpenGLGraphicalUtility::StencilFill(fan.data(), int(mFillOutline.size()), 0, 0, [this] { DrawFill(); },
                                            GL_TRIANGLE_FAN);
    }
    // The glow: the line blurred vertically into a frame buffer, then horizontally onto the screen.
    mGlow.mSigma = 8.0f * GetViewScale();
    mGlow.Apply(context, {0.0f, 0.0f, w, h}, [&] {
        glOrtho(0, w, 0, h, -1, 1);
        DrawContentLine();
    });
    // The glow works through a frame buffer, so the component's viewport and projection are set
    // again before the overlay and edge shade.
    context->SetComponentViewport();
    ortho();
    DrawOverlay();
    OpenGLGraphicalUtility::DrawEdgeShade(w, h, 30.0f * GetViewScale(), 30.0f * GetViewScale(), 0.6f);
}

void IFXScreen::ReleaseOpenGLResources()
{
    // Nested effect screens release theirs first, each recursing into its own children.
    for (auto* child : getChildren())
        if (auto* smart = dynamic_cast<IFXScreen*>(child))
            smart->ReleaseOpenGLResources();
    mGlow.ReleaseFramebuffers();
}

void IFXScreen::OpenGLContextClosing()
{
    SmartComponent::OpenGLContextClosing();
    ReleaseOpenGLResources();
}

void IFXScreen::mouseDown(const juce::MouseEvent& inEvent)
{
    // Without a generator there is no undo history to hand over, so the drag gets a null pointer.
    mDrag.Down(inEvent, mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr);
}

void IFXScreen::mouseDrag(const juce::MouseEvent& inEvent)
{
    mDrag.Drag(inEvent, *this, DragParams());
    SmartComponent::mouseDrag(inEvent);
}

ScreenDrag::ParamOfAxis IFXScreen::DragParams()
{
    // The parameter is looked up at each call, not stored, because a subclass may change its
    // answer, as the delay screen does with tempo sync. The function captures this and must not
    // outlive the screen.
    return [this](bool inHorizontal) { return inHorizontal ? GetHorizontalDragParamId() : GetVerticalDragParamId(); };
}

void IFXScreen::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    mDrag.ParamsToDisplay(*this, DragParams(), ioInfos);
}

void IFXScreen::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    ScreenDrag::RegisterTooltip(*this, *this, ioShared);
}

void IFXScreen::mouseUp(const juce::MouseEvent& inEvent)
{
    mDrag.Up(inEvent, *this, *this);
}

} // namespace Corvane::JuceCorvaneLib::Lumo
