/*
 * Renders or captures images and compares them pixel by pixel, with PNG files as references and as
 * evidence. MatchesPicture loads the reference from the source tree, PicturesMatch is given both
 * images, and both pass them to Compare, which counts differing pixels with ComparePictures and,
 * on a failure, writes the actual image and a DifferencePicture to the build tree. The update
 * variable makes MatchesPicture write references instead of failing, while PicturesMatch only
 * writes more files. Images are brought to ARGB before their pixels are compared, since the loops
 * read them as PixelARGB.
 */
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Corvane::Test {
namespace {

// References live in the source tree: family "knobs" and name "dial" give
// tests/knobs/pictures/dial.png.
juce::File ReferenceFile(const std::string& inFamily, const std::string& inName)
{
    return juce::File(LUMO_UI_SOURCE_DIR).getChildFile("tests").getChildFile(inFamily).getChildFile("pictures")
        .getChildFile(inName + ".png");
}

juce::File OutputFolder(const std::string& inFamily)
{
    return juce::File(LUMO_UI_BINARY_DIR).getChildFile("test-pictures").getChildFile(inFamily);
}

bool WritePng(const juce::Image& inImage, const juce::File& inFile)
{
    inFile.getParentDirectory().createDirectory();
    // FileOutputStream appends to an existing file, so without the deletion a new PNG would land
    // behind the old one.
    inFile.deleteFile();
    juce::FileOutputStream out(inFile);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(inImage, out);
}

bool UpdateRequested()
{
    const char* value = std::getenv("LUMO_UPDATE_PICTURES");
    // Only the exact text 1 turns updating on; an empty value or "true" leaves it off.
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// The colour channels are the stored ones, premultiplied by alpha, so a difference in a nearly
// transparent pixel counts for little.
int Channel(juce::PixelARGB p, int i)
{
    switch (i)
    {
    case 0: return p.getAlpha();
    case 1: return p.getRed();
    case 2: return p.getGreen();
    default: return p.getBlue();
    }
}

// The largest difference of the two pixels' channels.
int WorstChannelDifference(juce::PixelARGB inA, juce::PixelARGB inB)
{
    // Red 200 against 190 and green 50 against 53, with the rest equal, gives 10: the channels are
    // not added up, and the default tolerance of 12 accepts the pixel.
    int worst = 0;
    for (int c = 0; c < 4; ++c)
        worst = std::max(worst, std::abs(Channel(inA, c) - Channel(inB, c)));
    return worst;
}

::testing::AssertionResult Compare(const juce::Image& inActual, const juce::Image& inExpected,
                                   const std::string& inFamily, const std::string& inName,
                                   PictureTolerance inTolerance, const std::string& inExpectedText)
{
    const auto diff = ComparePictures(inActual, inExpected, inTolerance.mChannel);
    const bool sizesMatch = diff.mSizesMatch;
    // The sizes come first because the share is also 0 when nothing was compared. The limit itself
    // passes: with 0.004 allowed, a 100 by 100 picture may have 40 differing pixels, but not 41.
    if (sizesMatch && diff.mShare <= inTolerance.mShare)
        return ::testing::AssertionSuccess();

    const auto folder = OutputFolder(inFamily);
    const auto actualFile = folder.getChildFile(inName + ".actual.png");
    const auto diffFile = folder.getChildFile(inName + ".diff.png");
    WritePng(inActual.convertedToFormat(juce::Image::ARGB), actualFile);
    auto result = ::testing::AssertionFailure();
    result << "picture " << inFamily << "/" << inName << " differs from " << inExpectedText;
    if (!sizesMatch)
        result << ": size " << inActual.getWidth() << "x" << inActual.getHeight() << " instead of "
               << inExpected.getWidth() << "x" << inExpected.getHeight();
    else
    {
        // Written only when the sizes match, as DifferencePicture has no image to give otherwise.
        WritePng(DifferencePicture(inActual, inExpected, inTolerance.mChannel), diffFile);
        result << ": " << diff.mDifferingPixels << " pixels (" << diff.mShare * 100.0 << " %, allowed "
               << inTolerance.mShare * 100.0 << " %) differ by more than " << inTolerance.mChannel
               << ", at most " << diff.mMaxChannelDifference << "; difference: " << diffFile.getFullPathName();
    }
    result << "; actual: " << actualFile.getFullPathName();
    return result;
}

} // namespace

juce::Image RenderComponent(juce::Component& inComponent, float inScale)
{
    // The scale multiplies the pixel size: a 100 by 40 component at 2 gives 200 by 80 pixels.
    return inComponent.createComponentSnapshot(inComponent.getLocalBounds(), true, inScale)
        .convertedToFormat(juce::Image::ARGB);
}

juce::Image RenderPainted(int inWidth, int inHeight, const std::function<void(juce::Graphics&)>& inPaint,
                          juce::Colour inBackground)
{
    // A software image, whatever the default image type of the platform is.
    juce::Image image(juce::Image::ARGB, inWidth, inHeight, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    // Filled before inPaint runs, so whatever it leaves unpainted shows the background and not
    // transparency.
    g.fillAll(inBackground);
    inPaint(g);
    return image;
}

std::string SavePicture(const juce::Image& inImage, const std::string& inFamily, const std::string& inName)
{
    const juce::File file = OutputFolder(inFamily).getChildFile(inName + ".png");
    return WritePng(inImage, file) ? file.getFullPathName().toStdString() : std::string();
}

bool IsFlat(const juce::Image& inImage)
{
    const juce::Image::BitmapData pixels(inImage, juce::Image::BitmapData::readOnly);
    // The top-left pixel is what the others are held against, so the image needs at least one
    // pixel.
    const juce::Colour first = pixels.getPixelColour(0, 0);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour(x, y) != first)
                return false;
    return true;
}

juce::Image CaptureScreen(juce::Rectangle<int> inArea)
{
    const std::string name = UiSession::DisplayName();
    // Stops here because Xlib, given no name, would turn to the DISPLAY variable and perhaps
    // another screen.
    if (name.empty())
        return {};
    // A connection of its own, closed before returning. The XSync below covers only this
    // connection; drawing still queued on another has to be flushed by its owner.
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr)
        return {};
    XSync(display, False);
    // The area has to lie wholly within the root window, or the server answers with an error
    // instead of an image.
    XImage* x = XGetImage(display, DefaultRootWindow(display), inArea.getX(), inArea.getY(),
                          static_cast<unsigned>(inArea.getWidth()), static_cast<unsigned>(inArea.getHeight()),
                          AllPlanes, ZPixmap);
    // Every pixel is written below: the image is not cleared first.
    juce::Image image(juce::Image::ARGB, inArea.getWidth(), inArea.getHeight(), false, juce::SoftwareImageType());
    // When the read fails nothing fills the image, so the function returns a null one rather than
    // uncleared memory.
    if (x != nullptr)
    {
        // Opaque pixels, written as setPixelColour writes an opaque colour.
        juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
        const int width = inArea.getWidth(), height = inArea.getHeight();
        // A 32-bit little-endian image is read straight from its rows: the call per pixel
        // was most of a capture's time.
        const bool direct = x->bits_per_pixel == 32 && x->byte_order == LSBFirst && x->depth <= 32;
        // Its usual layout, red, green and blue in the low three bytes as in an opaque pixel's
        // word, is copied a row at a time with the alpha byte set over it.
        const bool sameLayout = direct && x->red_mask == 0xFF0000u && x->green_mask == 0xFF00u &&
                                x->blue_mask == 0xFFu && data.pixelStride == 4 &&
                                juce::PixelARGB(255, 1, 2, 3).getNativeARGB() == 0xFF010203u;
        // Masks off the bits above the depth: depth 24 gives 0xFFFFFF, which drops the padding
        // byte. Depth 32 is a case of its own because shifting a 32-bit value by 32 is undefined.
        const std::uint32_t depthBits = x->depth >= 32 ? 0xFFFFFFFFu : (std::uint32_t(1) << x->depth) - 1;
        for (int yy = 0; yy < height; ++yy)
        {
            juce::uint8* line = data.getLinePointer(yy);
            // Rows are stepped by bytes_per_line, not by width times 4, since X may pad them.
            const char* row = x->data + std::ptrdiff_t(yy) * x->bytes_per_line;
            if (sameLayout)
            {
                std::memcpy(line, row, size_t(width) * 4);
                auto* words = reinterpret_cast<std::uint32_t*>(line);
                // The top byte from the server carries no usable alpha, so it is set: 0x00102030
                // becomes 0xFF102030.
                for (int xx = 0; xx < width; ++xx)
                    words[xx] |= 0xFF000000u;
                continue;
            }
            for (int xx = 0; xx < width; ++xx)
            {
                // Copied with memcpy because the row is a plain char buffer, with no promise of
                // alignment for a 32-bit read.
                std::uint32_t word = 0;
                if (direct)
                    std::memcpy(&word, row + std::ptrdiff_t(xx) * 4, 4);
                const unsigned long pixel = direct ? (word & depthBits) : XGetPixel(x, xx, yy);
                // With the usual masks, 0x102030 splits into red 0x10, green 0x20 and blue 0x30.
                const auto r = static_cast<juce::uint8>((pixel & x->red_mask) >> 16);
                const auto g = static_cast<juce::uint8>((pixel & x->green_mask) >> 8);
                const auto b = static_cast<juce::uint8>(pixel & x->blue_mask);
                reinterpret_cast<juce::PixelARGB*>(line + xx * data.pixelStride)->setARGB(255, r, g, b);
            }
        }
        // Frees the pixel data along with the structure, so it has to come after the last row is
        // read.
        XDestroyImage(x);
    }
    XCloseDisplay(display);
    return x != nullptr ? image : juce::Image();
}

// An early return leaves mSizesMatch false and the counts at 0, which would otherwise look like a
// perfect match; callers have to test mSizesMatch before mShare.
PictureDifference ComparePictures(const juce::Image& inActual, const juce::Image& inExpected, int inChannelTolerance)
{
    PictureDifference result;
    if (!inActual.isValid() || !inExpected.isValid() || inActual.getBounds() != inExpected.getBounds())
        return result;
    result.mSizesMatch = true;
    // The same format on both sides makes the row comparison and the PixelARGB casts below
    // meaningful.
    const auto a = inActual.convertedToFormat(juce::Image::ARGB);
    const auto e = inExpected.convertedToFormat(juce::Image::ARGB);
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData de(e, juce::Image::BitmapData::readOnly);
    const int width = a.getWidth(), height = a.getHeight();
    for (int y = 0; y < height; ++y)
    {
        const juce::uint8* lineA = da.getLinePointer(y);
        const juce::uint8* lineE = de.getLinePointer(y);
        // Most rows of a picture match their reference byte for byte: nothing to count there.
        if (da.pixelStride == de.pixelStride && std::memcmp(lineA, lineE, size_t(width) * size_t(da.pixelStride)) == 0)
            continue;
        for (int x = 0; x < width; ++x)
        {
            const auto pa = *reinterpret_cast<const juce::PixelARGB*>(lineA + x * da.pixelStride);
            const auto pe = *reinterpret_cast<const juce::PixelARGB*>(lineE + x * de.pixelStride);
            const int worst = WorstChannelDifference(pa, pe);
            // Recorded for tolerated pixels too, so the maximum can be 7 while no pixel counts as
            // differing.
            result.mMaxChannelDifference = std::max(result.mMaxChannelDifference, worst);
            if (worst > inChannelTolerance)
                ++result.mDifferingPixels;
        }
    }
    // 50 differing pixels in a 200 by 100 picture give 0.0025, within the default share of 0.004.
    // Valid images have at least one pixel, so the divisor is not 0.
    result.mShare = static_cast<double>(result.mDifferingPixels) / (width * height);
    return result;
}

juce::Image DifferencePicture(const juce::Image& inActual, const juce::Image& inExpected, int inChannelTolerance)
{
    if (!inActual.isValid() || !inExpected.isValid() || inActual.getBounds() != inExpected.getBounds())
        return {};
    const auto a = inActual.convertedToFormat(juce::Image::ARGB);
    const auto e = inExpected.convertedToFormat(juce::Image::ARGB);
    juce::Image difference(juce::Image::ARGB, a.getWidth(), a.getHeight(), true, juce::SoftwareImageType());
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData de(e, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dd(difference, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = *reinterpret_cast<const juce::PixelARGB*>(da.getPixelPointer(x, y));
            const auto pe = *reinterpret_cast<const juce::PixelARGB*>(de.getPixelPointer(x, y));
            const int worst = WorstChannelDifference(pa, pe);
            if (worst > inChannelTolerance)
                dd.setPixelColour(x, y, juce::Colours::red);
            else
            {
                // Brightness runs from 0 to 1, so the grey reaches at most 80 of 255 and red
                // stands out even over a white picture. Alpha is taken out first, so a
                // half-transparent pixel is judged by its own colour.
                const auto level = static_cast<juce::uint8>(juce::Colour(pa.getUnpremultiplied()).getPerceivedBrightness() * 80);
                dd.setPixelColour(x, y, juce::Colour(level, level, level));
            }
        }
    return difference;
}

::testing::AssertionResult MatchesPicture(const juce::Image& inActual, const std::string& inFamily,
                                          const std::string& inName, PictureTolerance inTolerance)
{
    if (!inActual.isValid())
        return ::testing::AssertionFailure() << "picture " << inFamily << "/" << inName << ": nothing was rendered";
    const auto reference = ReferenceFile(inFamily, inName);
    if (UpdateRequested())
    {
        // A reference the picture still matches (within the test's tolerance) is kept as it is:
        // only the pictures a change has moved are written, so those are the ones to look at.
        if (reference.existsAsFile())
        {
            // A reference that cannot be decoded loads as a null image, never matches, and so is
            // written anew.
            const auto diff = ComparePictures(inActual, juce::ImageFileFormat::loadFrom(reference), inTolerance.mChannel);
            if (diff.mSizesMatch && diff.mShare <= inTolerance.mShare)
                return ::testing::AssertionSuccess();
        }
        if (!WritePng(inActual.convertedToFormat(juce::Image::ARGB), reference))
            return ::testing::AssertionFailure() << "cannot write " << reference.getFullPathName();
        // The test passes without a comparison here, so this line is what tells the developer that
        // a reference changed.
        std::printf("[pictures] wrote %s: look at it before committing\n", reference.getFullPathName().toRawUTF8());
        return ::testing::AssertionSuccess();
    }
    if (!reference.existsAsFile())
    {
        // The rendered picture is kept even without a reference, so there is something to look at
        // before one is made.
        WritePng(inActual.convertedToFormat(juce::Image::ARGB), OutputFolder(inFamily).getChildFile(inName + ".actual.png"));
        return ::testing::AssertionFailure()
               << "no reference picture " << reference.getFullPathName()
               << ": run the test with LUMO_UPDATE_PICTURES=1, look at the picture, commit it";
    }
    // If the file cannot be decoded, expected is null and Compare reports a size mismatch against
    // 0x0.
    const auto expected = juce::ImageFileFormat::loadFrom(reference);
    return Compare(inActual, expected, inFamily, inName, inTolerance, reference.getFullPathName().toStdString());
}

::testing::AssertionResult PicturesMatch(const juce::Image& inActual, const juce::Image& inExpected,
                                         const std::string& inFamily, const std::string& inName,
                                         PictureTolerance inTolerance)
{
    if (!inActual.isValid() || !inExpected.isValid())
        return ::testing::AssertionFailure() << "picture " << inFamily << "/" << inName << ": nothing was rendered";
    const auto result = Compare(inActual, inExpected, inFamily, inName, inTolerance, "the expected picture");
    // Compare writes the actual picture only on a failure; this covers the passing case as well.
    if (UpdateRequested())   // the developer looks at what was compared
        WritePng(inActual.convertedToFormat(juce::Image::ARGB),
                 OutputFolder(inFamily).getChildFile(inName + ".actual.png"));
    // The expected picture was made in the test and has no file of its own, so it is written
    // beside the actual one.
    if (!result || UpdateRequested())
        WritePng(inExpected.convertedToFormat(juce::Image::ARGB),
                 OutputFolder(inFamily).getChildFile(inName + ".expected.png"));
    // Updating does not change the verdict here, unlike in MatchesPicture: two pictures that
    // differ still fail.
    return result;
}

} // namespace Corvane::Test
