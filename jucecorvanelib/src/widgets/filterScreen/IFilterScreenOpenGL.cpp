// The filter screen's OpenGL layer: the fill under the curve, drawn into the screen's texture.

#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

void IFilterScreen::DrawFill(juce::Colour inColour, float inAlpha, float inWidth, float inHeight)
{
    glBegin(GL_QUADS);
    glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(), inAlpha);
    glVertex2f(0.0f, inHeight);
    glVertex2f(inWidth, inHeight);
    glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(), 0.0f);
    glVertex2f(inWidth, 0.15f * inHeight);
    glVertex2f(0.0f, 0.15f * inHeight);
    glEnd();
}

void IFilterScreen::RenderOpenGLIntoTexture(float inWidth, float inHeight)
{
    const std::vector<float>& values = GetValues();
    if (values.size() < 2)
        return;
    // x in half pixels: the points sit at their index.
    const float w2 = 2.0f * inWidth;
    glOrtho(0, w2, 0, inHeight, -1, 1);
    // The curve's points, then down below the bottom edge and back: the area under the curve.
    std::vector<float> area;
    area.reserve(2 * values.size() + 6);
    for (size_t i = 0; i < values.size(); ++i)
    {
        area.push_back(float(i));
        area.push_back(HeightOf(values[i], inHeight));
    }
    const float last = float(values.size() - 1);
    area.insert(area.end(), {last, -20.0f, 0.0f, -20.0f});
    const juce::Colour colour = GetFillColour();
    const float alpha = GetFillAlpha();
    OpenGLGraphicalUtility::StencilFill(
        area.data(), int(area.size() / 2), 0, 0, [&] { DrawFill(colour, alpha, w2, inHeight); }, GL_TRIANGLE_FAN);
    OpenGLGraphicalUtility::CheckGLError(__FILE__, __LINE__);
}

} // namespace Corvane::JuceCorvaneLib
