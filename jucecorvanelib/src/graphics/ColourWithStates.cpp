/*
 * Resolves a widget's colour at the moment of asking: reading fills in the colours and the owner
 * pointer, and GetColour then queries that owner's live state, so a state change needs no update
 * here. The owner is held by plain pointer and must outlive those calls.
 */
#include "jucecorvanelib/src/graphics/ColourWithStates.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib {

juce::Colour ColourWithStates::GetColour() const
{
    if (mOwner == nullptr)
        return juce::Colour(0x00000000);
    // A disabled widget without a disabled colour falls through to the hover test and then to the
    // normal colour.
    if (!mOwner->isEnabled() && mDisabled)
        return *mDisabled;
    if (mHover && mOwner->isMouseOver(false))
        return *mHover;
    return mNormal;
}

void ReadColourAttributeWithStates(ColourWithStates& ioTarget, const std::string& inName,
                                   const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                                   const SShared& inShared, const juce::Component* inOwner)
{
    if (const auto* normal = XMLUtils::FindAttribute(inName, inNode, inFallback))
        ioTarget.mNormal = AColour::GetColourFromAttribute(normal, inShared);
    const auto variant = [&](const char* inPrefix) -> std::optional<juce::Colour> {
        if (const auto* attribute = XMLUtils::FindAttribute(inPrefix + inName, inNode, inFallback))
            return AColour::GetColourFromAttribute(attribute, inShared);
        return std::nullopt;
    };
    ioTarget.mHover = variant("hover-");
    ioTarget.mDisabled = variant("disable-");
    ioTarget.mOwner = inOwner;
}

} // namespace Corvane::JuceCorvaneLib
