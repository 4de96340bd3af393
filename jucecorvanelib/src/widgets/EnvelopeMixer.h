#pragma once
// EnvelopeMixer ("envelopemixer"): a five-point path on the square of mixing positions shown
// turned by 45 degrees as a diamond ((0,0) left, (1,1) right, (1,0) top, (0,1) bottom). Ten
// parameters hold X0, Y0 .. X4, Y4; a press within 0.114 of a point grabs it and the drag moves
// it (one edit gesture of its X and Y), with "compute-coeff" also writing its four bilinear mixing
// weights (positions 10..13: (1-X)(1-Y), X(1-Y), XY, (1-X)Y). The slots "segment-<n>-hl" and
// "segment-<n>-no-hl" (n 1..4) highlight a segment; the first highlighted one shows. Handles are
// the images "img-path" + i + "Off.png" (grabbed) and "On.png" (the others).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <array>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class EnvelopeMixer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct Attributes
    {
        std::vector<std::string> mImagePaths;
        int mPrecision = -1;
        int mFineTunePrecision = -5;
        bool mComputeCoefficients = false;
        juce::Colour mLineColour{0u};
        juce::Colour mHighlightColour{0u};
    };

    // CException "EnvelopeMixer::Create : unable to find parameter attached to <X0..Y4>" for an
    // unbound coordinate, "Can't find image <path> for envelopemixer <name>" for a missing image.
    static EnvelopeMixer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    EnvelopeMixer(const std::string& inName, const Attributes& inAttributes,
                  DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // A point of the square on the view and in pixels; a pixel back on the square.
    static juce::Point<float> ToView(juce::Point<float> inSquare);
    juce::Point<int> PixelOf(juce::Point<float> inSquare) const;
    juce::Point<float> SquareOf(juce::Point<int> inPixel) const;
    juce::Point<float> GetPoint(int inIndex) const { return {mCoordinates[size_t(2 * inIndex)], mCoordinates[size_t(2 * inIndex + 1)]}; }
    int GetGrabbed() const { return mGrabbed; }
    // The segment drawn in the highlight colour (1..4), 0 for none.
    int GetHighlightedSegment() const;

private:
    bool Ignores() const { return !isEnabled() && !GetReactToMouseWhenDisabled(); }
    void ReadCoordinates();

    std::vector<uint32_t> mIds;
    Attributes mAttributes;
    int mCurrentPrecision = -1;
    juce::Point<float> mDragStartPointer;
    juce::Point<float> mDragStartValue;
    std::array<float, 10> mCoordinates{};
    std::array<bool, 4> mHighlights{};
    int mGrabbed = -1;
    juce::Point<float> mHandleRatios;
};

} // namespace Corvane::JuceCorvaneLib
