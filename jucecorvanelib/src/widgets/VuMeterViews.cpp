/*
 * Builds and paints two level meters that share the level, peak and orientation state of IVuMeter.
 * Create makes the meter and has SetAttributes read the element, falling back on its predefined
 * style. When a level or peak changes, NeedsRepaint filters out changes that would not show, and
 * PaintContent draws the bar first and the peak marker after it. SoftVuMeter paints one rectangle
 * per colour zone through PaintZone, while ImageVuMeter picks a strip image by a cached index or
 * reveals part of a single image.
 */
#include "jucecorvanelib/src/widgets/VuMeterViews.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/VuMeterImages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kVuMeterViewsSource = "jucecorvanelib/src/widgets/VuMeterViews";

// The unique_ptr frees the meter if SetAttributes throws; only a fully configured meter is
// released to the caller, who then owns it.
template <class Meter>
Meter* CreateMeter(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    auto meter = std::make_unique<Meter>(inName, ioShared.mParamControllerGenerator, uint32_t(parameters.mParamId));
    meter->SetAttributes(inNode, ioShared);
    return meter.release();
}

// The children of that name of the element, else of its style.
std::vector<const Node*> ChildrenOrStyles(const Node* inNode, const Node* inStyle, const char* inName)
{
    std::vector<const Node*> found;
    for (const Node* holder : {inNode, inStyle})
    {
        if (holder == nullptr)
            continue;
        for (const Node* child = holder->first_node(inName); child != nullptr; child = child->next_sibling(inName))
            found.push_back(child);
        // The two sources are not merged: a single matching child in the element hides all those
        // of the style.
        if (!found.empty())
            break;
    }
    return found;
}

// Moves each channel toward 255 by dividing its distance from white by 1 + inBacklight. A channel
// of 55 with a backlight of 1 becomes 255 - 200 / 2 = 155; a backlight of 0 changes nothing. Alpha
// is kept.
juce::Colour Lighter(juce::Colour inColour, float inBacklight)
{
    const auto towardWhite = [&](uint8_t c) { return uint8_t(255.0f - float(255 - c) / (1.0f + inBacklight)); };
    return juce::Colour(towardWhite(inColour.getRed()), towardWhite(inColour.getGreen()),
                        towardWhite(inColour.getBlue()), inColour.getAlpha());
}

} // namespace

// ---- SoftVuMeter -------------------------------------------------------------------------------

SoftVuMeter* SoftVuMeter::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    return CreateMeter<SoftVuMeter>(inNode, inName, ioShared);
}

void SoftVuMeter::SetAttributes(const Node* inNode, SShared& ioShared)
{
    IVuMeter::SetAttributes(inNode, ioShared);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    for (auto [name, member] : {std::pair{"backlight", &mBacklight}, std::pair{"glow", &mGlow},
                                std::pair{"glow-alpha", &mGlowAlpha}, std::pair{"separation-thickness", &mSeparationThickness}})
        *member = XMLUtils::GetBoundedFloatAttribute(ioShared, name, inNode, style, *member);

    // Thresholds are converted to display positions here, so that PaintContent can compare them
    // directly with the level and the peak.
    const auto read = [&](const Node* inChild, double inDefaultDb) {
        ColourThreshold zone;
        zone.mColour = AColour::GetRequiredColourAttribute("color", inChild, nullptr, ioShared, {});
        zone.mThreshold = DbToPosition(float(XMLUtils::GetDoubleAttribute(
            "threshold", inChild, nullptr, ioShared.mDoubleConstants, inDefaultDb, std::numeric_limits<double>::max())));
        zone.mGradientColour = AColour::GetOptionalColourAttribute("gradient-color", inChild, nullptr, ioShared);
        return zone;
    };
    // Clearing first keeps a second call from appending the same zones again. The zones keep their
    // document order and are not sorted, yet PaintContent stops at the first threshold at or above
    // the level, so they need to be listed in ascending order.
    mZones.clear();
    for (const Node* child : ChildrenOrStyles(inNode, style, "optionalcolor"))
        mZones.push_back(read(child, 0.0));
    if (const auto clipping = ChildrenOrStyles(inNode, style, "optionalclippingcolor"); !clipping.empty())
        mClipping = read(clipping.front(), 1.0);

    // The slots outlive this call, so they hold this check by copy. An index outside the zone list
    // is ignored; zone indices start at 0 with the first "optionalcolor", not with the
    // default-coloured part of the bar.
    const auto valid = [this](int inIndex) { return inIndex >= 0 && size_t(inIndex) < mZones.size(); };
    RegisterSlot<void(double, int)>("SetOptionalColorThresholdDB", DeclarativeUI::e_void_double_int,
                                    [this, valid](double inDb, int inIndex) {
                                        if (valid(inIndex))
                                            mZones[size_t(inIndex)].mThreshold = DbToPosition(float(inDb));
                                    });
    RegisterSlot<void(double, int)>("SetOptionalColorThreshold", DeclarativeUI::e_void_double_int,
                                    [this, valid](double inLevel, int inIndex) {
                                        if (valid(inIndex))
                                            mZones[size_t(inIndex)].mThreshold = LevelToPosition(float(inLevel));
                                    });
}

const DeclarativeUI::AttributesMap& SoftVuMeter::GetAttributesMap() const
{
    // Built once, on the first call, and then shared by all instances; that works because the
    // entries are member pointers rather than addresses inside one meter. The defaults repeat the
    // member initialisers in the class, so change both together.
    static const DeclarativeUI::AttributesMap table = [this] {
        DeclarativeUI::AttributesMap map("softvumeter", SmartComponent::GetAttributesMap());
        map.DefReadWrite("backlight", &SoftVuMeter::mBacklight, 0.0f)
            .DefReadWrite("glow", &SoftVuMeter::mGlow, 0.0f)
            .DefReadWrite("glow-alpha", &SoftVuMeter::mGlowAlpha, 0.2f)
            .DefReadWrite("separation-thickness", &SoftVuMeter::mSeparationThickness, 1.0f);
        return map;
    }();
    return table;
}

bool SoftVuMeter::NeedsRepaint(Which /*inWhich*/, float inOld, float inNew) const
{
    // A fall to zero repaints even when the old level covered less than one pixel.
    if (inNew == 0.0f && inOld != 0.0f)
        return true;
    const float length = float(Length());
    // Compares whole pixels along the bar. With a length of 200, going from 0.501 to 0.504 stays
    // at pixel 100 and is skipped, while 0.506 reaches pixel 101.
    if (int(inOld * length) == int(inNew * length))
        return false;
    return std::abs(inNew - inOld) > 0.00001f;
}

void SoftVuMeter::PaintContent(juce::Graphics& g)
{
    const float level = std::clamp(mCurrentLevel, 0.0f, 1.0f);
    const float peak = std::clamp(mPeakLevel, 0.0f, 1.0f);
    // The peak counts as well as the level, so a held peak keeps the whole bar in the clipping
    // colour after the level has dropped.
    const bool clipping = mClipping.has_value() && std::max(level, peak) >= mClipping->mThreshold;
    ADrawable& drawable = GetDrawable();
    ColourThreshold fallback;
    fallback.mColour = drawable.mForeground.GetColour();
    if (drawable.mForeground.GetGradientEnabled())
        fallback.mGradientColour = drawable.mBackground.GetColour();

    // Zone 0 up to the first threshold in the default colour, zone i from threshold i - 1; each
    // ends at the level at the latest.
    for (size_t i = 0; i <= mZones.size(); ++i)
    {
        // With thresholds 0.6 and 0.8 and a level of 0.7, this paints 0 to 0.6 in the default
        // colour, then 0.6 to 0.7 in the colour of mZones[0], and stops because 0.8 is past the
        // level. Zone 0 is painted even at level 0, since it also fills the background. The last
        // pass uses the level itself as its end, so the loop stops there at the latest.
        const float start = i == 0 ? 0.0f : mZones[i - 1].mThreshold;
        const float next = i < mZones.size() ? mZones[i].mThreshold : level;
        const ColourThreshold& zone = clipping ? *mClipping : (i == 0 ? fallback : mZones[i - 1]);
        PaintZone(g, start, std::min(next, level), i == 0, zone);
        if (next >= level)
            break;
    }

    // A peak at or below the level would lie on the bar itself, so no cursor is drawn.
    if (!mShowPeak || peak <= level)
        return;
    juce::Colour cursor;
    // Past the first threshold the cursor takes the colour of the last listed zone whose threshold
    // is below the peak, unless a peak colour is set. Before it, the clipping colour comes first,
    // then the peak colour, then the foreground.
    if (!mZones.empty() && peak > mZones.front().mThreshold)
    {
        cursor = mZones.front().mColour;
        for (const ColourThreshold& zone : mZones)
            if (zone.mThreshold < peak)
                cursor = zone.mColour;
        cursor = mPeakColour.value_or(cursor);
    }
    else
        cursor = clipping ? mClipping->mColour : mPeakColour.value_or(fallback.mColour);
    const int length = Length(), breadth = mVertical ? getWidth() : getHeight();
    const int thickness = int(mPeakCursorFraction * float(length));
    // Vertical coordinates grow downward, so the position is flipped, and an inverted meter flips
    // it once more. At height 200, an upright peak of 0.75 gives 50; a cursor 4 pixels thick then
    // starts at 48, which centres it on the peak.
    float p = mVertical ? 1.0f - peak : peak;
    if (mInvert)
        p = 1.0f - p;
    const int along = int(p * float(length)) - thickness / 2;
    // The glow takes its fraction of the breadth on each side. A glow of 0.25 on a breadth of 40
    // leaves a cursor 20 wide at offset 10, in line with the band in PaintZone.
    const int across = int((1.0f - 2.0f * mGlow) * float(breadth));
    const int offset = (breadth - across) / 2;
    const juce::Rectangle<int> area =
        mVertical ? juce::Rectangle<int>(offset, along, across, thickness) : juce::Rectangle<int>(along, offset, thickness, across);
    if (mBacklight > 0.0f)
    {
        const auto a = area.toFloat();
        juce::ColourGradient fill = mVertical ? juce::ColourGradient(cursor, a.getX(), 0.0f, cursor, a.getRight(), 0.0f, false)
                                              : juce::ColourGradient(cursor, 0.0f, a.getY(), cursor, 0.0f, a.getBottom(), false);
        // Both ends of the gradient have the cursor colour, so the lighter midpoint shows as a
        // stripe along the middle of the meter.
        fill.addColour(0.5, Lighter(cursor, mBacklight));
        g.setGradientFill(fill);
    }
    else
        g.setColour(cursor);
    g.fillRect(area);
}

// Paints the part of the bar between two positions from 0 to 1. The zone is fitted to pixels,
// filled inside the rounded outline, then covered by the glow and the stroke. The first zone has
// to be painted before the others because it also lays down the background.
void SoftVuMeter::PaintZone(juce::Graphics& g, float inStart, float inEnd, bool inFirst, const ColourThreshold& inZone)
{
    const bool reversed = mVertical != mInvert;   // the bar grows toward smaller coordinates
    const float s = reversed ? 1.0f - inStart : inStart;
    const float e = reversed ? 1.0f - inEnd : inEnd;
    const float length = float(Length());
    const float breadth = float(mVertical ? getWidth() : getHeight());
    const float band = (1.0f - 2.0f * mGlow) * breadth;
    const float offset = (breadth - band) / 2.0f;
    // Maps a span along the meter and a span across it to a rectangle, so the code below needs no
    // separate geometry for each orientation.
    const auto alongAcross = [&](float inFrom, float inSize, float inAcross, float inAcrossSize) {
        return mVertical ? juce::Rectangle<float>(inAcross, inFrom, inAcrossSize, inSize)
                         : juce::Rectangle<float>(inFrom, inAcross, inSize, inAcrossSize);
    };
    const juce::Rectangle<float> track = alongAcross(0.0f, length, offset, band);
    ADrawable& drawable = GetDrawable();

    // In an upright vertical meter both ends give up half the separation. With length 200 and
    // separation 2, the zone from 0.5 to 0.75 covers y 51 to 99 and the next one starts at 49,
    // leaving a gap of 2. The first zone of a vertical meter keeps its outer end flush with the
    // edge.
    const float half = mSeparationThickness / 2.0f;
    const float a = s * length - (mVertical && inFirst ? 0.0f : half);
    const float b = e * length + half;
    // A reversed bar has its start at the larger coordinate. Taking the minimum and maximum also
    // keeps the size from going negative when a zone is shorter than its gap.
    const float from = std::min(a, b);
    const juce::Rectangle<float> zone = alongAcross(from, std::max(a, b) - from, offset, band);
    {
        // Limits the rounded clip to the fill; the glow and the stroke below reach outside the
        // band and would be cut off by it.
        juce::Graphics::ScopedSaveState state(g);
        if (const float corner = drawable.GetRoundedCornersSize(); corner > 0.0f)
        {
            // The clip follows the whole track and not the zone, so only the outer corners of the
            // meter are rounded and the inner boundaries stay straight.
            juce::Path clip;
            clip.addRoundedRectangle(track, corner);
            g.reduceClipRegion(clip);
        }
        // Only the first zone fills the track; doing so for a later one would paint over the zones
        // already drawn.
        if (inFirst)
        {
            g.setColour(drawable.mBackground.GetColour());
            g.fillRect(track);
        }
        // The backlight wins over a gradient colour: when both are set, the zone gets the stripe
        // and its mGradientColour is not used.
        if (mBacklight > 0.0f)
        {
            juce::ColourGradient fill =
                mVertical ? juce::ColourGradient(inZone.mColour, track.getX(), 0.0f, inZone.mColour, track.getRight(), 0.0f, false)
                          : juce::ColourGradient(inZone.mColour, 0.0f, track.getY(), inZone.mColour, 0.0f, track.getBottom(), false);
            fill.addColour(0.5, Lighter(inZone.mColour, mBacklight));
            g.setGradientFill(fill);
        }
        else if (inZone.mGradientColour)
            g.setGradientFill(mVertical ? juce::ColourGradient(inZone.mColour, 0.0f, zone.getY(), *inZone.mGradientColour,
                                                               0.0f, zone.getBottom(), false)
                                        : juce::ColourGradient(inZone.mColour, zone.getRight(), 0.0f,
                                                               *inZone.mGradientColour, zone.getX(), 0.0f, false));
        else
            g.setColour(inZone.mColour);
        g.fillRect(zone);
    }
    if (mGlow > 0.0f)
    {
        // An alpha of 255 with a glow alpha of 0.2 gives 51. The limit of 255 matters for factors
        // above 1, where 510 would wrap to 254 in a uint8_t.
        const juce::Colour glow =
            inZone.mColour.withAlpha(uint8_t(std::min(255L, std::lround(float(inZone.mColour.getAlpha()) * mGlowAlpha))));
        juce::ColourGradient fill = mVertical ? juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, 0.0f,
                                                                     juce::Colours::transparentBlack, breadth, 0.0f, false)
                                              : juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, 0.0f,
                                                                     juce::Colours::transparentBlack, 0.0f, breadth, false);
        // The colour rises from transparent at each edge to full glow at the border of the band
        // and stays level between the two stops, so it also tints the band itself.
        fill.addColour(double(mGlow), glow);
        fill.addColour(double(1.0f - mGlow), glow);
        g.setGradientFill(fill);
        g.fillRect(alongAcross(from, std::max(a, b) - from, 0.0f, breadth));
    }
    drawable.PaintStroke(g);
}

// ---- ImageVuMeter ------------------------------------------------------------------------------

ImageVuMeter* ImageVuMeter::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    return CreateMeter<ImageVuMeter>(inNode, inName, ioShared);
}

void ImageVuMeter::SetAttributes(const Node* inNode, SShared& ioShared)
{
    // The base goes first because the inherited mVertical and mPeakHoldTicks are read below.
    IVuMeter::SetAttributes(inNode, ioShared);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The count has to be known before LoadImages. Throughout this class, 2 or more means a strip
    // with one image per step, and anything less means a single image revealed in part.
    mImageCount = XMLUtils::GetBoundedAttribute<int32_t>("image-nb", inNode, style, 0, ioShared.mDoubleConstants, kMax);
    const std::string foreground = XMLUtils::GetResolvedStringAttribute(ioShared, "fg-image", inNode, style, "");
    const int32_t overlap =
        XMLUtils::GetBoundedAttribute<int32_t>("peak-image-overlap", inNode, style, 0, ioShared.mDoubleConstants, kMax);
    const std::string peak = XMLUtils::GetResolvedStringAttribute(ioShared, "peak-image", inNode, style, "");
    mPeakImages = VuMeterImages::LoadImages(*this, foreground, peak, mImageCount, mVertical, overlap, false);
    // Without a hold time there is no peak marker, whatever peak image was given.
    mShowPeak = mPeakHoldTicks > 0;
}

bool ImageVuMeter::NeedsRepaint(Which inWhich, float inOld, float inNew) const
{
    // A single image is revealed continuously, so nearly any change shows. A strip looks different
    // only when the index changes, and level and peak have separate index functions.
    if (mImageCount < 2)
        return std::abs(inNew - inOld) > 0.00001f;
    using namespace VuMeterImages;
    return inWhich == Which::Level ? StripIndex(mImageCount, inOld) != StripIndex(mImageCount, inNew)
                                   : PeakIndex(mImageCount, inOld) != PeakIndex(mImageCount, inNew);
}

void ImageVuMeter::OnLevelChanged()
{
    // The index is cached here for PaintContent. With fewer than two images it keeps its initial
    // value and is not used to pick a strip image.
    if (mImageCount >= 2)
        mImageIndex = VuMeterImages::StripIndex(mImageCount, mCurrentLevel);
}

void ImageVuMeter::OnPeakChanged()
{
    if (mImageCount >= 2)
        mPeakImageIndex = VuMeterImages::PeakIndex(mImageCount, mPeakLevel);
}

void ImageVuMeter::PaintContent(juce::Graphics& g)
{
    const float level = std::clamp(mCurrentLevel, 0.0f, 1.0f);
    const float peak = std::clamp(mPeakLevel, 0.0f, 1.0f);
    const int w = getWidth(), h = getHeight();
    SmartComponent::PaintContent(g);
    if (mImageCount > 1)
    {
        const juce::Image strip = GetImageFromStripAttribute("fg-image", mImageIndex);
        if (strip.isValid())
            g.drawImage(strip, 0, 0, w, h, 0, 0, strip.getWidth(), strip.getHeight());
    }
    else if (const juce::Image image = GetImageAttribute("fg-image"); image.isValid())
    {
        juce::Rectangle<int> band;
        if (mVertical)
        {
            // At height 200 a level of 0.25 gives a band of 50 pixels, starting at y 150 so that
            // it rises from the bottom, or at 0 when inverted. The horizontal case mirrors this
            // from the left edge.
            const int size = int(level * float(h));
            band = {0, mInvert ? 0 : h - size, w, size};
        }
        else
        {
            const int size = int(level * float(w));
            band = {mInvert ? w - size : 0, 0, size, h};
        }
        VuMeterImages::DrawBand(g, image, band, w, h);
    }
    // Drawn last so that the marker lies over the images, and only while the peak is beyond the
    // level.
    if (mShowPeak && peak > level)
        VuMeterImages::PaintPeak(
            g, *this, {mPeakImages, mImageCount, mImageIndex, mPeakImageIndex, mVertical, mPeakCursorFraction, {}}, peak);
}

} // namespace Corvane::JuceCorvaneLib
