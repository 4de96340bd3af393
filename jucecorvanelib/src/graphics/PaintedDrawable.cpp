/*
 * Replaces a fill or stroke layer's own colour, gradient switch and gradient with what the XML
 * gives, without notifying a repaint.
 */
#include "jucecorvanelib/src/graphics/PaintedDrawable.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/FilledDrawable.h"
#include "jucecorvanelib/src/graphics/StrokeDrawable.h"

namespace Corvane::JuceCorvaneLib {

template <class D>
void PaintedDrawable<D>::ReadPaintFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                                          const std::string& inPrefix)
{
    if (const auto* colour = XMLUtils::FindPrefixedAttribute("color", inPrefix, inNode, inStyleNode))
        mColour = AColour::GetColourFromAttribute(colour, inShared);
    else
        mColour.reset();
    mGradientEnabled = XMLUtils::GetOptionalPrefixedBool(inShared, "gradient", inPrefix, inNode, inStyleNode);
    if (Gradient::IsDefinedInXML(inNode, inStyleNode, inPrefix))
    {
        // Read into a fresh gradient, so nothing of an earlier own one survives a second read.
        Gradient gradient;
        gradient.InitFromXML(inNode, inStyleNode, inShared, {}, inPrefix);
        mGradient = gradient;
    }
    else
        mGradient.reset();
}

// The template's body is in this source file, so a layer class that uses it needs its
// instantiation here.
template class PaintedDrawable<FilledDrawable>;
template class PaintedDrawable<StrokeDrawable>;

} // namespace Corvane::JuceCorvaneLib
