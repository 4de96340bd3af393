#pragma once
// What the image meters share ("imagevumeter" and "vumeter"): the foreground revealed band by
// band, the peak images cut from a "peak-image" strip and laid out along the meter, and the peak
// marker drawn from them, from one "peak-image", or as a filled cursor.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace Corvane::JuceCorvaneLib::VuMeterImages
{

struct PeakImage
{
    juce::Image mImage;
    float mStart = 0.0f;   // fractions of the meter's length
    float mSize = 0.0f;
};

// The part of the image that a band of the component shows: the band scaled to image pixels.
void DrawBand(juce::Graphics& g, const juce::Image& inImage, juce::Rectangle<int> inBand, int inWidth, int inHeight);

// Images 1 .. count - 1 of the component's "peak-image" strip, the last one first along the meter,
// each overlapping the next by the overlap (pixels); starts and sizes as fractions of the sum.
std::vector<PeakImage> BuildPeakImages(const DeclarativeUI::SmartComponent& inMeter, int32_t inImageCount, bool inVertical,
                                       int32_t inOverlap);

// Loads "fg-image" (a strip of that many images when above 1, else one image) and "peak-image"
// (the given one, else the foreground's own for one image, else the strip's last: "<path>[<n>]"
// for an image-strip file with inStripFileNames, else the path with n before its extension), one
// image or, from a strip of at least 2, the peak images it gives (returned). A missing image
// throws CException "Can't find image[ strip] <path> for vumeter <component>".
std::vector<PeakImage> LoadImages(DeclarativeUI::SmartComponent& ioMeter, const std::string& inForeground,
                                  std::string inPeak, int32_t inImageCount, bool inVertical, int32_t inOverlap,
                                  bool inStripFileNames);

// The 1-based strip image of a level, and the peak image index of a peak (-1: none).
int32_t StripIndex(int32_t inImageCount, float inLevel);
int32_t PeakIndex(int32_t inImageCount, float inPeak);

// What the peak marker is drawn from.
struct PeakMarker
{
    const std::vector<PeakImage>& mImages;
    int32_t mImageCount = 0;
    int32_t mImageIndex = 1;
    int32_t mPeakImageIndex = -1;
    bool mVertical = true;
    float mCursorFraction = 0.1f;
    // Drawn over the marker's band when the meter has no "peak-image" (none: nothing).
    std::optional<juce::Colour> mFill;
};
void PaintPeak(juce::Graphics& g, const DeclarativeUI::SmartComponent& inMeter, const PeakMarker& inMarker, float inPeak);

} // namespace Corvane::JuceCorvaneLib::VuMeterImages
