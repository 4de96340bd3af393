// The smart components' part of the view's OpenGL pass: each visible component gets a viewport
// and a scissor rectangle for its bounds (clipped by its ancestors'), components that draw with
// OpenGL draw into them, rotations turn the model-view matrix, and a frozen component and its
// descendants are skipped. Runs on the OpenGL render thread inside the view's render callback,
// which holds the context's lock.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

using namespace juce::gl;

namespace
{
void SetBlending()
{
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
}
} // namespace

// Draws this component if it uses OpenGL, then its visible children in order, then its overlay
// colour. inOffset is this component's position in the root, counted from the top. The clip and
// the transform pushed for a child are undone before the next one.
void SmartComponent::RenderOpenGLChildren(juce::Point<int> inOffset)
{
    // Must come before the test below, which reads the flag it updates.
    UpdateAncestorPaintsFromCache();
    CorvaneContext* context = mDrawableContext;
    if (mPaintFromCachedImage || mAncestorPaintsFromCache || context == nullptr)
        return;
    if (IsOpenGLRendered())
        RenderOpenGLWithinParentContext();

    // Without a root there is no height to flip against, so children are visited with no viewport
    // or clip of their own.
    if (context->mRoot == nullptr)
    {
        for (int i = 0; i < getNumChildComponents(); ++i)
            if (auto* child = dynamic_cast<SmartComponent*>(getChildComponent(i)); child != nullptr && child->isVisible())
                child->RenderOpenGLChildren(inOffset + child->getPosition());
        return;
    }
    const int rootHeight = context->mRoot->getHeight();
    for (int i = 0; i < getNumChildComponents(); ++i)
    {
        auto* child = dynamic_cast<SmartComponent*>(getChildComponent(i));
        if (child == nullptr || !child->isVisible())
            continue;
        const juce::Rectangle<int> area =
            child->getBoundsInParent().toFloat().transformedBy(context->mTransform).toNearestInt() + inOffset;
        // Read before the push, because the child's own rectangle is on the stack afterwards.
        const bool hadScissor = context->HasClipViewport();
        // OpenGL counts y from the bottom: in a root 600 high, a child at y 100 with height 50
        // gets y 600 - 100 - 50 = 450.
        context->PushClipViewport(area.withY(rootHeight - area.getY() - area.getHeight()));

        const juce::AffineTransform transform = child->getTransform();
        const bool transformed = !transform.isOnlyTranslation();
        const juce::AffineTransform previous = context->mTransform;
        const bool rotated = transformed && child->GetRotation() != 0.0f;
        if (rotated)
        {
            const auto centre = area.toFloat().getCentre();
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glTranslatef(centre.x, centre.y, 0.0f);
            glRotatef(-child->GetRotation(), 0.0f, 0.0f, 1.0f);
            glTranslatef(-centre.x, -centre.y, 0.0f);
        }
        // Set after the child's own area was computed, so it acts on the child's descendants:
        // their bounds go through the child's transform first, then the inherited one.
        if (transformed)
            context->mTransform = transform.followedBy(context->mTransform);

        const juce::Rectangle<int> scissor = context->GetTopScissor();
        // An empty clip skips the child with its whole subtree. With no clip before this child, it
        // is drawn whatever its rectangle.
        if (!hadScissor || (scissor.getWidth() > 0 && scissor.getHeight() > 0))
        {
            if (child->IsOpenGLRendered())
            {
                context->SetComponentViewport();
                glEnable(GL_LINE_SMOOTH);
                SetBlending();
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
            }
            child->RenderOpenGLChildren(area.getPosition());
        }

        if (rotated)
        {
            // Drawing the child can leave the projection matrix selected, so the mode is set
            // again; otherwise the pop would hit the wrong stack.
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
        }
        // Runs for a skipped child too, so that each push has its pop and siblings start from the
        // same state.
        context->mTransform = previous;
        context->PopClipViewport();
        if (child->IsOpenGLRendered())
            context->SetComponentViewport();
    }

    // Drawn after the children so that the colour lies over them; a fully transparent colour means
    // no overlay.
    if (mOpenGLOverlayColour.getAlpha() != 0)
    {
        context->SetComponentViewport();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // Maps one unit to one pixel of the component, so the quad from (0, 0) to its size fills
        // the viewport. The pushed matrix keeps the projection of the caller.
        glOrtho(0, getWidth(), 0, getHeight(), -1, 1);
        SetBlending();
        glColor4f(mOpenGLOverlayColour.getFloatRed(), mOpenGLOverlayColour.getFloatGreen(),
                  mOpenGLOverlayColour.getFloatBlue(), mOpenGLOverlayColour.getFloatAlpha());
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(float(getWidth()), 0.0f);
        glVertex2f(float(getWidth()), float(getHeight()));
        glVertex2f(0.0f, float(getHeight()));
        glEnd();
        glPopMatrix();
    }
}

// Does nothing for a component that has no context yet or isn't on screen.
void SmartComponent::TriggerOpenGLRepaint()
{
    if (mDrawableContext != nullptr && mDrawableContext->mOpenGLContext != nullptr && isShowing())
        mDrawableContext->mOpenGLContext->triggerRepaint();
}

// The flag only ever turns on here: one OpenGL component sets it, and others registered later
// can't clear it. The context must be set first, or nothing is recorded.
void SmartComponent::RegisterInContext()
{
    if (mDrawableContext != nullptr)
        mDrawableContext->mNeedsFullViewImage = mDrawableContext->mNeedsFullViewImage || IsOpenGLRendered();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
