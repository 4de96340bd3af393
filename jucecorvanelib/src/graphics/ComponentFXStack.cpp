/*
 * Builds a component's effects from numbered XML attributes and recreates them for another
 * component. Both paths get their objects from MakeEffect, which constructs each one with its
 * component and drawable, so a copy is a new object made for the target. Reading then fills the
 * fields from attributes, while copying takes them from the source effect. An unknown type stops
 * the reading with an exception but costs a copy only that one effect.
 */
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib {

namespace {

// An effect of the type with the starting values of the reading; null for an unknown type.
std::unique_ptr<IComponentFX> MakeEffect(const std::string& inType, juce::Component& inComponent,
                                         const ADrawable& inDrawable)
{
    // A new effect type needs a branch here and a matching cast in ReadFromXML, which otherwise
    // throws. CopyTo passes the result of GetTypeName, so that must equal the name compared here.
    if (inType == ComponentDropShadow::kTypeName)
        return std::make_unique<ComponentDropShadow>(inComponent, inDrawable);
    if (inType == ComponentInnerShadow::kTypeName)
        return std::make_unique<ComponentInnerShadow>(inComponent, inDrawable);
    if (inType == ComponentDualInnerShadow::kTypeName)
        return std::make_unique<ComponentDualInnerShadow>(inComponent, inDrawable);
    return nullptr;
}

} // namespace

std::unique_ptr<ComponentFXStack> ComponentFXStack::ReadFromXML(juce::Component& inComponent,
                                                                const ADrawable& inDrawable,
                                                                const rapidxml::xml_node<char>* inNode,
                                                                const rapidxml::xml_node<char>* inFallback,
                                                                const SShared& inShared)
{
    const auto typeOf = [&](int i) {
        return XMLUtils::GetResolvedStringAttribute(inShared, "fx" + std::to_string(i), inNode, inFallback, "");
    };
    std::unique_ptr<ComponentFXStack> stack;
    // The numbers must be contiguous: with "fx1" and "fx3" declared, the lookup of "fx2" comes
    // back empty and only the first effect is made.
    for (int i = 1;; ++i)
    {
        const std::string type = typeOf(i);
        if (type.empty())
            break;
        if (!stack)
            stack = std::make_unique<ComponentFXStack>();
        // For the second effect this is "fx2-", so the cache flag is looked up as "fx2-use-cache";
        // an absent flag takes the default given at the call.
        const std::string p = "fx" + std::to_string(i) + "-";
        const auto flag = [&](const std::string& inName, bool inDefault) {
            return XMLUtils::GetOptionalPrefixedBool(inShared, inName, p, inNode, inFallback).value_or(inDefault);
        };
        std::unique_ptr<IComponentFX> effect = MakeEffect(type, inComponent, inDrawable);
        // The casts choose which fields to fill. An unknown type left effect null, which fails
        // every cast and ends in the throwing branch.
        if (auto* drop = dynamic_cast<ComponentDropShadow*>(effect.get()))
        {
            ShadowEffect::ReadFromXML(drop->mShadow, inNode, inFallback, inShared, p + "drop-");
            // Set after the reading so that naming the effect is enough to enable its shadow;
            // "fx<i>-on" switches the effect separately.
            drop->mShadow.mEnabled = true;
            drop->mAllowApproximation = flag("drop-shadow-allow-approximation", true);
        }
        else if (auto* inner = dynamic_cast<ComponentInnerShadow*>(effect.get()))
        {
            ShadowEffect::ReadFromXML(inner->mShadow, inNode, inFallback, inShared, p + "inner-");
            inner->mShadow.mEnabled = true;
            inner->mLayer = flag("inner-shadow-over-children", false) ? 2 : 1;
            inner->mAllowApproximation = flag("inner-shadow-allow-approximation", true);
        }
        else if (auto* dual = dynamic_cast<ComponentDualInnerShadow*>(effect.get()))
        {
            ShadowEffect::ReadFromXML(dual->mInnerShadow, inNode, inFallback, inShared, p + "dual-inner-");
            dual->mInnerShadow.mEnabled = true;
            dual->mLayer = flag("dual-inner-shadow-over-children", false) ? 2 : 1;
            // Only the inner shadow has attributes of its own. The drop shadow takes its colour,
            // radius and offset, so these lines must come after the reading above.
            dual->mDropShadow.mColour = dual->mInnerShadow.mColour;
            dual->mDropShadow.mRadius = dual->mInnerShadow.mRadius;
            dual->mDropShadow.mOffset = dual->mInnerShadow.mOffset;
            dual->mAllowApproximation = flag("dual-inner-shadow-allow-approximation", true);
        }
        else
            throw CException("[ComponentFXStack] Unknown fx type : " + type, __FILE__, __LINE__);
        effect->SetUseCache(flag("use-cache", true));
        effect->SetOn(flag("on", true));
        stack->Append(std::move(effect));
    }
    return stack;
}

// Effects already on the target stay, so copying twice gives it two sets. The target stack must
// not be this one, because appending would disturb the loop over mEffects.
void ComponentFXStack::CopyTo(juce::Component& inTarget, const ADrawable& inTargetDrawable,
                              std::unique_ptr<ComponentFXStack>& ioTargetStack) const
{
    // Made even when there is nothing to copy, so the target can end up with an empty stack where
    // reading would have given null.
    if (!ioTargetStack)
        ioTargetStack = std::make_unique<ComponentFXStack>();
    for (const auto& source : mEffects)
    {
        std::unique_ptr<IComponentFX> copy = MakeEffect(source->GetTypeName(), inTarget, inTargetDrawable);
        if (!copy)
        {
            CLOG("gui", CLog::kError, "ComponentFXStack", ":", 77, " [", "CopyTo", "] ",
                 "Trying to copy unknown FX type :", source->GetTypeName(),
                 ". Maybe you forgot to add it to the ComponentFXStack::CopyTo() method.");
            continue;
        }
        // The values common to all effects are copied here; CopyToImpl handles what belongs to the
        // concrete type.
        copy->mLayer = source->mLayer;
        copy->SetUseCache(source->mUseCache);
        copy->SetOn(source->mOn);
        source->CopyToImpl(*copy);
        ioTargetStack->Append(std::move(copy));
    }
}

} // namespace Corvane::JuceCorvaneLib
