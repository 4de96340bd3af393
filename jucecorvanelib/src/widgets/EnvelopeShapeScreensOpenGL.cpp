// The shape screens' OpenGL layer: the shape's area, drawn into the screen's texture.

#include "jucecorvanelib/src/widgets/EnvelopeShapeScreens.h"

#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

void EnvelopeShapeScreen::RenderOpenGLIntoTexture(float inWidth, float inHeight)
{
    const std::vector<float> values = Curve();
    if (values.size() < 2)
        return;
    glOrtho(0, inWidth, 0, inHeight, -1, 1);
    float bottom = 0.0f, height = 0.0f;
    Band(inHeight, bottom, height);
    // The shape's points, then back along its base.
    std::vector<float> area;
    area.reserve(2 * values.size() + 2);
    for (size_t i = 0; i < values.size(); ++i)
    {
        area.push_back(float(i));
        area.push_back(values[i] * height + bottom);
    }
    area.insert(area.end(), {0.0f, bottom});
    const juce::Colour colour = GetCurrentDrawable()->mBackground.GetColour();
    const float alpha = FillAlpha();
    // From the fill alpha at the top of the shape's band to nothing at its base.
    const auto fill = [&] {
        glBegin(GL_QUAD_STRIP);
        glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), alpha);
        glVertex2f(0.0f, bottom + height);
        glVertex2f(inWidth, bottom + height);
        glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), 0.0f);
        glVertex2f(0.0f, bottom);
        glVertex2f(inWidth, bottom);
        glEnd();
    };
    OpenGLGraphicalUtility::StencilFill(area.data(), int(area.size() / 2), 0, 0, fill, GL_TRIANGLE_FAN);
    OpenGLGraphicalUtility::CheckGLError(__FILE__, __LINE__);
}

} // namespace Corvane::JuceCorvaneLib
