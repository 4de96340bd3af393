// The image slider: its strips and their checks, the frame of a value, painting with overlays, the
// marker, and the alpha hit test.
#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/sliders/StripFrameCount.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Turns a parameter's position into a frame number and paints that frame with colour overlays.
// Loading reads the strip and its frame count, then the size, the hover strip, the marker and the
// warp table. A value change or a new painted parameter goes through ChooseFrame, which stores the
// 1-based frame in mCurrentImage; painting and the hit test read that number instead of computing
// it again. The marker strip has its own frame count and area.
constexpr const char* kImageSliderSource = "src/widgets/sliders/views/ImageSlider";
constexpr int32_t kImageSliderMaxInt = std::numeric_limits<int32_t>::max();

[[noreturn]] void Fail(const std::string& inMessage)
{
    throw CException(inMessage, kImageSliderSource, __LINE__);
}

// Splits 0..1 into inCount equal ranges numbered from 1: with 4 frames 0.5 gives 3, and 1.0, which
// would give 5, is clamped to 4. inCount must be at least 1, or the clamp bounds cross; the
// callers test this.
int32_t FrameOf(float inValue, int32_t inCount)
{
    return std::clamp(int32_t(float(inCount) * inValue), 0, inCount - 1) + 1;
}
} // namespace

void ImageSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const FeatureAttributes attributes(inNode, ioShared);
    const std::string name = GetTitle();
    const auto required = [&](const char* inAttribute) {
        XMLUtils::CheckRequiredAttribute(nullptr, kImageSliderSource, __LINE__, inAttribute, name);
    };
    if (!attributes.Has("image"))
        required("image");
    const std::string image = attributes.Text("image");
    const auto count = [&](const char* inAttribute, const std::string& inPath) {
        int32_t value = attributes.Bounded<int32_t>(inAttribute, -1, kImageSliderMaxInt);
        // -1 stands for no count given, and the count is then looked up from the strip's name. The
        // dereference below relies on required() throwing when the name gives none.
        if (value == -1)
        {
            const auto fromName = FrameCountOfStripName(inPath);
            if (!fromName)
                required(inAttribute);
            value = *fromName;
        }
        return value;
    };
    // The count comes before SetSizeFromImage, which uses it to choose between the whole image and
    // one frame.
    mImageNb = count("image-nb", image);
    if (!SetImageAttributeFromPath("image", image))
        Fail("Can't find image strip " + image + " for slider " + name);
    SetSizeFromImage("image");
    const std::string hover = attributes.Text("hover-image");
    mHasHoverImage = !hover.empty();
    if (mHasHoverImage && !SetImageAttributeFromPath("hover-image", hover))
        Fail("Can't find (hover) image strip " + hover + " for slider " + name);
    if (const std::string marker = attributes.Text("marker-image"); !marker.empty())
    {
        mMarkerImageNb = count("marker-image-nb", marker);
        if (!SetImageAttributeFromPath("marker-image", marker))
            Fail("Can't find marker image strip " + marker + " for slider " + name);
        mMarkerX = attributes.Bounded<int32_t>("marker-x", 0, kImageSliderMaxInt);
        mMarkerY = attributes.Bounded<int32_t>("marker-y", 0, kImageSliderMaxInt);
        int width = 0;
        int height = 0;
        // The size of the marker's first frame becomes the default for marker-w and marker-h, so
        // either attribute can be given alone.
        if (GetStripImageSizeAttribute("marker-image", 1, width, height))
        {
            mMarkerW = width;
            mMarkerH = height;
        }
        mMarkerW = attributes.Bounded<int32_t>("marker-w", mMarkerW, kImageSliderMaxInt);
        mMarkerH = attributes.Bounded<int32_t>("marker-h", mMarkerH, kImageSliderMaxInt);
    }
    if (const std::string table = attributes.Text("image-mapping-table"); !table.empty())
    {
        std::vector<std::string> parts;
        SplitString(table, parts, ",", true);
        std::vector<float> values;
        for (const std::string& part : parts)
            values.push_back(float(VodizivUdo::ArithmeticExpression::Evaluate(part, ioShared.mDoubleConstants)));
        // The mapping gets a copy because the values are kept in mTable too. Its
        // std::invalid_argument is turned into a CException, so a table it refuses never reaches
        // front() and back() below.
        try
        {
            mImageMapping.emplace(std::vector<float>(values));
        }
        catch (const std::invalid_argument& e)
        {
            Fail(e.what());
        }
        mTable = values;
        if (values.front() < 0.0f || values.back() > 1.0f)
            Fail("Can't read attribute image-mapping-table (must be bounded between 0 and 1) for slider " + name);
    }
}

const DeclarativeUI::AttributesMap& ImageSlider::GetAttributesMap() const
{
    using Map = DeclarativeUI::AttributesMap;
    static const Map table = [this] {
        Map map("imageslider", ISlider::GetAttributesMap());
        map.DefReadWrite("image-nb", &ImageSlider::mImageNb, 1)
            .DefReadWrite("marker-image-nb", &ImageSlider::mMarkerImageNb, 0)
            .DefReadWrite("marker-x", &ImageSlider::mMarkerX, 0)
            .DefReadWrite("marker-y", &ImageSlider::mMarkerY, 0)
            .DefReadWrite("marker-w", &ImageSlider::mMarkerW, 0)
            .DefReadWrite("marker-h", &ImageSlider::mMarkerH, 0);
        return map;
    }();
    return table;
}

// The table's entries are spread evenly over 0..1 and the two neighbours of the position are
// blended. With 0, 0.25, 1 and a position of 0.75, p is 1.5, so v is halfway from 0.25 to 1, which
// is 0.625, and a strip of 10 frames shows frame 7. At 1.0 i is already the last entry, so next
// repeats it instead of reading past the end.
int32_t ImageSlider::FrameOfValue() const
{
    float v = GetPosition(GetPaintedParamId());
    if (mImageMapping && mImageNb >= 1 && mTable.size() >= 2)
    {
        const auto n = int32_t(mTable.size());
        const float p = v * float(n - 1);
        const int32_t i = std::clamp(int32_t(p), 0, n - 1);
        const float f = p - float(i);
        const float next = i + 1 < n ? mTable[size_t(i + 1)] : mTable.back();
        v = mTable[size_t(i)] + (next - mTable[size_t(i)]) * f;
    }
    return mImageNb >= 1 ? FrameOf(v, mImageNb) : 1;
}

// Moves within one frame cause no repaint. mCurrentImage starts at 0, which is no frame's number,
// so the first call goes through; with an image count of 0 each call repaints.
void ImageSlider::ChooseFrame()
{
    const int32_t frame = mImageNb == 0 ? 1 : FrameOfValue();
    if (mImageNb != 0 && frame == mCurrentImage)
        return;
    mCurrentImage = frame;
    RepaintPaintedBounds();
}

void ImageSlider::ParameterValueChanged(int32_t inParamId)
{
    ISlider::ParameterValueChanged(inParamId);
    if (inParamId != GetPaintedParamId())
        return;
    ChooseFrame();
}

void ImageSlider::SetParamIdxToPaint(int32_t inIndex)
{
    ISlider::SetParamIdxToPaint(inIndex);
    ChooseFrame();
}

void ImageSlider::DrawImageWithOverlays(juce::Graphics& g, const juce::Image& inImage, juce::Rectangle<int> inArea,
                                        juce::Colour inTint)
{
    // With inFill true JUCE uses the image only as an alpha mask for the current colour, so an
    // overlay tints the opaque pixels and leaves the transparent ones alone. Later overlays cover
    // earlier ones, the disabled colour last.
    const auto draw = [&](bool inFill) {
        g.drawImage(inImage, inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), 0, 0,
                    inImage.getWidth(), inImage.getHeight(), inFill);
    };
    draw(false);
    const auto overlay = [&](juce::Colour inColour) {
        if (inColour.getAlpha() == 0)
            return;
        g.setColour(inColour);
        draw(true);
    };
    overlay(inTint);
    if (isEnabled() && isMouseOver(false))
        if (const auto hover = mHoverLook.Read().mBackground.GetOwnColour())
            overlay(*hover);
    if (const auto& foreground = GetCurrentDrawable()->mForeground.GetOwnColour())
        overlay(*foreground);
    if (!isEnabled() && !IsUnset(mDisableColour))
        overlay(mDisableColour);
}

void ImageSlider::PaintContent(juce::Graphics& g)
{
    if (mImageNb <= 0)
        return;
    // drawImage applies the opacity of the current colour, so an opaque one is set before the
    // frame is drawn.
    g.setColour(juce::Colours::white);
    // The hover strip is read at the same frame number, so its frames must line up with those of
    // the main strip.
    const juce::Image frame =
        GetImageFromStripAttribute(mHasHoverImage && mIsMouseOver ? "hover-image" : "image", mCurrentImage);
    if (!frame.isValid())
        return;
    DrawImageWithOverlays(g, frame, getLocalBounds(), GetActiveMidiOverlayColour());
}

// Both axes scale by the height ratio, which keeps the marker's proportions: with a reference
// height of 100 and a height of 150, marker-x 10 becomes 15. Without a reference height the values
// are plain pixels.
juce::Rectangle<int> ImageSlider::GetMarkerArea() const
{
    const float s = mReferenceHeight > 0.0f ? float(getHeight()) / mReferenceHeight : 1.0f;
    return {int(float(mMarkerX) * s), int(float(mMarkerY) * s), int(float(mMarkerW) * s), int(float(mMarkerH) * s)};
}

void ImageSlider::PaintValueMarker(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay,
                                   int32_t /*inParamId*/, float inPosition)
{
    if (mMarkerImageNb <= 0)
        return;
    g.setColour(inColour);
    // The position goes straight to a frame; the mapping table applies to the main strip only.
    const juce::Image frame = GetImageFromStripAttribute("marker-image", FrameOf(inPosition, mMarkerImageNb));
    if (frame.isValid())
        DrawImageWithOverlays(g, frame, GetMarkerArea(), inOverlay);
}

void ImageSlider::RepaintMarkerChange(float /*inOldPosition*/, float /*inNewPosition*/)
{
    // The marker stays in one place and only its frame changes, so the two positions don't matter
    // here.
    const auto area = GetMarkerArea().getIntersection(getLocalBounds());
    if (!area.isEmpty())
        repaint(area);
}

bool ImageSlider::hitTest(int inX, int inY)
{
    if (!ISlider::hitTest(inX, inY))
        return false;
    if (mIgnoreAlphaInHitTest)
        return true;
    // The main strip decides even while the hover strip is shown. Without a usable frame the whole
    // component takes the mouse.
    const juce::Image frame = GetImageFromStripAttribute("image", mCurrentImage);
    if (!frame.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return true;
    // Component pixels become frame pixels: in a component 200 wide with a frame 50 wide, x 100
    // reads column 25.
    const int x = int(double(inX) * frame.getWidth() / getWidth());
    const int y = int(double(inY) * frame.getHeight() / getHeight());
    if (x < 0 || y < 0 || x >= frame.getWidth() || y >= frame.getHeight())
        return false;
    return frame.getPixelAt(x, y).getAlpha() >= 64;
}

void ImageSlider::SetSizeFromImage(const std::string& inImageAttribute)
{
    int width = 0;
    int height = 0;
    const bool found = mImageNb < 2 ? GetImageSizeAttribute(inImageAttribute, width, height)
                                    : GetStripImageSizeAttribute("image", 1, width, height);
    // A width or height already set is kept; only a missing one is taken from the image.
    if (found)
        setBounds(getX(), getY(), getWidth() > 0 ? getWidth() : width, getHeight() > 0 ? getHeight() : height);
}

void ImageSlider::mouseEnter(const juce::MouseEvent& inEvent)
{
    mIsMouseOver = true;
    ISlider::mouseEnter(inEvent);
}

void ImageSlider::mouseExit(const juce::MouseEvent& inEvent)
{
    mIsMouseOver = false;
    ISlider::mouseExit(inEvent);
}

} // namespace Corvane::JuceCorvaneLib
