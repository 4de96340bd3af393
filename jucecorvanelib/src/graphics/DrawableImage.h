#pragma once
// A composite drawable that paints an image ("bg-image", through the image manager) stretched
// over its area between its background and its border, clipped to rounded corners when set.
// Threads: the message thread.

#include "jucecorvanelib/src/graphics/ADrawable.h"

#include <string>

namespace Corvane::JuceCorvaneLib {

class DrawableImage : public ADrawable
{
public:
    using ADrawable::ADrawable;

    // Background, image, border, text, foreground.
    void Draw(juce::Graphics& g) override;
    // The drawable's attributes, then "bg-image": empty clears the image; a name the image
    // manager cannot resolve keeps the previous one.
    void InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                     const std::string& inPrefix, bool inReadArea) override;

    const std::string& GetImageName() const { return mImageName; }
    // Paints the image file at that path from now on (empty: no image); repaints on a change.
    void SetImagePath(const std::string& inPath);

private:
    std::string mImageName;
};

} // namespace Corvane::JuceCorvaneLib
