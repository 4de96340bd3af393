#pragma once
// The shape screens of a unit-height envelope drawn across their width, bent by one parameter:
// GrainShapeScreen ("grainshapescreen", a grain's window, nine shapes) and TranceGateShapeScreen
// ("trancegateshapescreen", one trance-gate step, five shapes). Parameters by title: "env-type" (the
// step index into the "shape-order", which lists shape codes), "env-param" (bends the shape) and
// "env-param-cont" (written by vertical drags, 1/600 per pixel, one edit a drag). The shape's area
// fades from the top of its band down to its base; the line in the background colour.
// OpenGL-rendered components: what they paint is kept in the view's OpenGL texture and painted
// again only on a change; in the texture the shape's area is filled with OpenGL (through the
// stencil buffer) under its line. Without OpenGL the toolkit paints it all, alike.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class EnvelopeShapeScreen : public OpenGLRenderedSmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;
    bool HasOpenGLLayer() const override { return true; }
    void RenderOpenGLIntoTexture(float inWidth, float inHeight) override;
    void PaintOverOpenGL(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    int32_t GetShapeCode() const { return mCode; }
    const std::vector<int32_t>& GetShapeOrder() const { return mOrder; }
    // The shape's value at t (0 .. 1) for a drawing of inWidth, its x counted from the left edge.
    virtual float ShapeValue(int32_t inCode, float inT, float inX, float inWidth) const = 0;
    // One value per pixel column (0 outside the margins).
    std::vector<float> Curve() const;

protected:
    // CException "<prefix> should declare at most <limit> shape indexes separated by ',' in the
    // shape-order attribute" for an empty list or a longer one.
    EnvelopeShapeScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams, size_t inShapes);
    static DeclarativeUI::ParamListDescription ReadParams(const rapidxml::xml_node<char>* inNode,
                                                          const std::string& inName, SShared& ioShared);
    void ReadShapeOrder(const rapidxml::xml_node<char>* inNode, SShared& ioShared, const std::string& inPrefix);
    virtual void Band(float inHeight, float& outBottom, float& outHeight) const = 0;
    virtual float FillAlpha() const = 0;
    juce::Path CurvePath(const std::vector<float>& inValues) const;

    float mValue = 0.0f;   // "env-param"

private:
    size_t mShapeCount;
    int32_t mCode = 0;
    std::vector<int32_t> mOrder;
    int mReferenceY = 0;
    bool mEditing = false;
};

class GrainShapeScreen : public EnvelopeShapeScreen
{
public:
    static GrainShapeScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);
    GrainShapeScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams);
    float ShapeValue(int32_t inCode, float inT, float inX, float inWidth) const override;

protected:
    void Band(float inHeight, float& outBottom, float& outHeight) const override;
    float FillAlpha() const override { return 76.0f / 255.0f; }
};

class TranceGateShapeScreen : public EnvelopeShapeScreen
{
public:
    static TranceGateShapeScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared);
    TranceGateShapeScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams);
    float ShapeValue(int32_t inCode, float inT, float inX, float inWidth) const override;

protected:
    void Band(float inHeight, float& outBottom, float& outHeight) const override;
    float FillAlpha() const override { return 50.0f / 255.0f; }
};

} // namespace Corvane::JuceCorvaneLib
