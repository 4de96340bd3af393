/*
 * Turns an image name from the XML attributes into a path and paints that image stretched over the
 * area, between the background and the stroke. The stored path is the key into the image manager:
 * parsing or the setter fills it, and Draw looks the image up anew on each paint, so no image
 * pointer is held here.
 */
#include "jucecorvanelib/src/graphics/DrawableImage.h"

#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib {

void DrawableImage::InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                                const std::string& inPrefix, bool inReadArea)
{
    ADrawable::InitFromXML(inNode, inStyleNode, inShared, inPrefix, inReadArea);
    const auto* attribute = XMLUtils::FindAttribute("bg-image", inNode, inStyleNode);
    if (attribute == nullptr)
        return;
    const std::string name = inShared.ResolveText(std::string_view(attribute->value(), attribute->value_size()));
    if (name.empty())
    {
        mImageName.clear();
        return;
    }
    std::string path;
    // Resolved into a local string, so a failed lookup leaves the previous path untouched.
    if (CorvaneImageManager::GetInstance()->ResolveImagePath(name, path, false, true))
        mImageName = path;
}

void DrawableImage::SetImagePath(const std::string& inPath)
{
    if (inPath == mImageName)
        return;
    mImageName = inPath;
    NotifyRepaint();
}

void DrawableImage::Draw(juce::Graphics& g)
{
    mBackground.FillShape(g, ComputeShape(std::nullopt));
    if (!mImageName.empty())
    {
        auto* manager = CorvaneImageManager::GetInstance();
        auto* entry = manager->FindImage(mImageName);
        if (entry == nullptr)
        {
            // A miss triggers one reload and a second lookup; if that finds nothing either, the
            // other layers still paint.
            manager->ReloadImage(mImageName);
            entry = manager->FindImage(mImageName);
        }
        if (entry != nullptr && entry->image.isValid())
        {
            // Confines the rounded clip to the image, so the stroke and text painted afterwards
            // are not cut by it.
            const juce::Graphics::ScopedSaveState state(g);
            if (HasRoundedCorners() && GetRoundedCorners() != 0 && GetRoundedCornersSize() > 0.0f)
                g.reduceClipRegion(GetShape().ToPath());
            g.drawImage(entry->image, GetArea(), juce::RectanglePlacement::stretchToFit, false);
        }
    }
    PaintStroke(g);
    PaintText(g);
    mForeground.FillShape(g, ComputeShape(std::nullopt));
}

} // namespace Corvane::JuceCorvaneLib
