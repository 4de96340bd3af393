/*
 * Loads a meter's foreground and peak images, converts levels to image numbers and draws the peak
 * marker. LoadImages settles which peak image to use and stores the images as attributes of the
 * component, so it has to run before painting. It returns pieces from BuildPeakImages only for a
 * peak strip, and PaintPeak takes an empty list as the sign to draw one image or a filled band. No
 * state is kept here.
 */
#include "jucecorvanelib/src/widgets/VuMeterImages.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::VuMeterImages
{

namespace
{
constexpr const char* kVuMeterImagesSource = "jucecorvanelib/src/widgets/VuMeterImages";
}

void DrawBand(juce::Graphics& g, const juce::Image& inImage, juce::Rectangle<int> inBand, int inWidth, int inHeight)
{
    // An empty band shows nothing, and a zero component size would divide by zero below.
    if (!inImage.isValid() || inBand.isEmpty() || inWidth <= 0 || inHeight <= 0)
        return;
    const int iw = inImage.getWidth(), ih = inImage.getHeight();
    // In a 50 x 200 component with a 100 x 400 image, a band at y 150 of height 50 shows the
    // image's rows from 300, 100 of them.
    const int sx = inBand.getX() * iw / inWidth, sy = inBand.getY() * ih / inHeight;
    // A thin band can round to zero image pixels, such as 1 * 100 / 200, so at least one is taken.
    const int sw = std::max(1, inBand.getWidth() * iw / inWidth), sh = std::max(1, inBand.getHeight() * ih / inHeight);
    g.drawImage(inImage, inBand.getX(), inBand.getY(), inBand.getWidth(), inBand.getHeight(), sx, sy, sw, sh);
}

std::vector<PeakImage> BuildPeakImages(const DeclarativeUI::SmartComponent& inMeter, int32_t inImageCount, bool inVertical,
                                       int32_t inOverlap)
{
    std::vector<PeakImage> images(size_t(std::max(0, inImageCount - 1)));
    float sum = 0.0f;
    // Runs from the highest strip image down, so that one starts at 0, the top of a vertical
    // meter. Each entry is still stored at its strip number minus 1, which is how peak indexes
    // find it.
    for (int32_t k = inImageCount - 1; k >= 1; --k)
    {
        PeakImage& entry = images[size_t(k - 1)];
        entry.mImage = inMeter.GetImageFromStripAttribute("peak-image", k);
        entry.mStart = sum;
        entry.mSize = float(inVertical ? entry.mImage.getHeight() : entry.mImage.getWidth());
        // The last piece has no successor to overlap and counts in full. Two 10-pixel pieces with
        // an overlap of 2 start at 0 and 8 and sum to 18.
        sum += k == 1 ? entry.mSize : entry.mSize - float(inOverlap);
    }
    // Images without size leave a sum of zero, and the division is then skipped.
    if (sum > 0.0f)
        for (PeakImage& entry : images)
        {
            entry.mStart /= sum;
            entry.mSize /= sum;
        }
    return images;
}

std::vector<PeakImage> LoadImages(DeclarativeUI::SmartComponent& ioMeter, const std::string& inForeground,
                                  std::string inPeak, int32_t inImageCount, bool inVertical, int32_t inOverlap,
                                  bool inStripFileNames)
{
    const std::string name = ioMeter.getName().toStdString();
    if (!inForeground.empty())
    {
        // A count above 1 loads the path as a strip, otherwise as one image; either failure ends
        // the loading.
        if (inImageCount > 1 && !ioMeter.SetImageAttributeFromPath("fg-image", inForeground))
            throw CException("Can't find image strip " + inForeground + " for vumeter " + name, kVuMeterImagesSource, __LINE__);
        if (inImageCount <= 1 && !ioMeter.SetImageAttribute("fg-image", inForeground, true))
            throw CException("Can't find image " + inForeground + " for vumeter " + name, kVuMeterImagesSource, __LINE__);
    }
    // One foreground image also serves as the peak, so the marker shows the matching part of it.
    if (inPeak.empty() && inImageCount < 2)
        inPeak = inForeground;
    else if (inPeak.empty() && inStripFileNames && juce::String(inForeground).endsWithIgnoreCase(".astr"))
        inPeak = inForeground + "[" + std::to_string(inImageCount) + "]";
    else if (inPeak.empty())
    {
        const size_t dot = inForeground.rfind('.');
        const size_t slash = inForeground.find_last_of('/');
        // The dot must follow the last slash to count as an extension. With 10 images
        // "ui/meter.png" becomes "ui/meter10.png", while "ui.v2/meter" becomes "ui.v2/meter10".
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        inPeak = inForeground.substr(0, hasExtension ? dot : inForeground.size()) + std::to_string(inImageCount) +
                 (hasExtension ? inForeground.substr(dot) : std::string());
    }
    if (inPeak.empty())
        return {};
    // A single image is tried first, and a strip only if that fails and there are at least 2
    // images.
    if (ioMeter.SetImageAttribute("peak-image", inPeak, false))
        return {};
    if (inImageCount >= 2 && ioMeter.SetImageAttributeFromPath("peak-image", inPeak))
        return BuildPeakImages(ioMeter, inImageCount, inVertical, inOverlap);
    throw CException("Can't find image " + inPeak + " for vumeter " + name, kVuMeterImagesSource, __LINE__);
}

int32_t StripIndex(int32_t inImageCount, float inLevel)
{
    // With 10 images a level of 0.55 gives image 6, 0 gives image 1, and 1.0 is held to image 10.
    return 1 + std::max(0, std::min(inImageCount - 1, int32_t(float(inImageCount) * inLevel)));
}

int32_t PeakIndex(int32_t inImageCount, float inPeak)
{
    // With 10 images a peak of 0.55 is step 5 and gives index 4, the entry of strip image 5. A
    // peak within the first step has no image and gives -1.
    const int32_t step = std::min(inImageCount - 1, int32_t(float(inImageCount) * inPeak));
    return step > 0 ? step - 1 : -1;
}

void PaintPeak(juce::Graphics& g, const DeclarativeUI::SmartComponent& inMeter, const PeakMarker& inMarker, float inPeak)
{
    const int w = inMeter.getWidth(), h = inMeter.getHeight();
    const int length = inMarker.mVertical ? h : w;
    if (!inMarker.mImages.empty())
    {
        // Peak index p belongs to the same step as level image p + 2, so the marker is hidden once
        // the level has reached that step.
        if (inMarker.mPeakImageIndex < 0 || size_t(inMarker.mPeakImageIndex) >= inMarker.mImages.size() ||
            inMarker.mImageIndex >= inMarker.mPeakImageIndex + 2)
            return;
        const PeakImage& entry = inMarker.mImages[size_t(inMarker.mPeakImageIndex)];
        const int start = int(entry.mStart * float(length));
        // Rounding up keeps a piece of any positive size at least one pixel long.
        const int size = int(std::ceil(entry.mSize * float(length)));
        const juce::Rectangle<int> band =
            inMarker.mVertical ? juce::Rectangle<int>(0, start, w, size) : juce::Rectangle<int>(start, 0, size, h);
        if (entry.mImage.isValid())
            g.drawImage(entry.mImage, band.getX(), band.getY(), band.getWidth(), band.getHeight(), 0, 0,
                        entry.mImage.getWidth(), entry.mImage.getHeight());
        return;
    }
    juce::Rectangle<int> band;
    if (inMarker.mImageCount < 2)
    {
        // On a height of 200, a peak of 0.75 with a fraction of 0.02 puts a 4-pixel cursor at y
        // 50. In a horizontal meter the cursor ends at the peak instead of starting there.
        const int thickness = int(float(length) * inMarker.mCursorFraction);
        band = inMarker.mVertical
                   ? juce::Rectangle<int>(0, int((1.0f - inPeak) * float(h)), w, thickness)
                   : juce::Rectangle<int>(int(inPeak * float(w) - float(w) * inMarker.mCursorFraction), 0, thickness, h);
    }
    else
    {
        if (inMarker.mPeakImageIndex == -1 || inMarker.mImageIndex >= inMarker.mPeakImageIndex + 2)
            return;
        // The length is shared by count - 1 bands. With 5 images and peak index 2 on a height of
        // 200, the vertical band starts at y 50 and is 50 high.
        const float c = 1.0f / float(inMarker.mImageCount - 1);
        const float step = float(inMarker.mPeakImageIndex + 1) * c;
        band = inMarker.mVertical
                   ? juce::Rectangle<int>(0, int(std::ceil((1.0f - step) * float(h))), w, int(std::ceil(c * float(h))))
                   : juce::Rectangle<int>(int(std::ceil(step * float(w))), 0, int(std::ceil(c * float(w))), h);
    }
    // DrawBand reveals the part of the peak image lying at the band, not the whole image squeezed
    // into it. The fill is used only when there is no valid image.
    if (const juce::Image image = inMeter.GetImageAttribute("peak-image"); image.isValid())
        DrawBand(g, image, band, w, h);
    else if (inMarker.mFill)
    {
        g.setColour(*inMarker.mFill);
        g.fillRect(band);
    }
}

} // namespace Corvane::JuceCorvaneLib::VuMeterImages
