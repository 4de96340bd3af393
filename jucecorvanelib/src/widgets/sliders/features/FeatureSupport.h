#pragma once
// What the feature mix-ins share: reading their attributes (on the element, then on its
// "predefined-style" element), the parameter id at a list index and the parameter's position.
// Threads: the message thread.

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <limits>
#include <string>

namespace Corvane::JuceCorvaneLib
{

// The attributes of one slider element and its style; absent attributes give the default.
class FeatureAttributes
{
public:
    using Node = rapidxml::xml_node<char>;
    static constexpr float kMaxFloat = std::numeric_limits<float>::max();

    FeatureAttributes(const Node* inNode, SShared& ioShared)
        : mNode(inNode), mStyle(GetStyleNode(ioShared, inNode->first_attribute("predefined-style"))), mShared(ioShared)
    {
    }

    bool Has(const char* inName) const { return XMLUtils::FindAttribute(inName, mNode, mStyle) != nullptr; }
    std::string Text(const char* inName, std::string_view inDefault = "") const
    {
        return XMLUtils::GetResolvedStringAttribute(mShared, inName, mNode, mStyle, inDefault);
    }
    float Number(const char* inName, float inDefault) const
    {
        return XMLUtils::GetBoundedFloatAttribute(mShared, inName, mNode, mStyle, inDefault, kMaxFloat);
    }
    template <class T>
    T Bounded(const char* inName, T inDefault, T inMax = std::numeric_limits<T>::max()) const
    {
        return XMLUtils::GetBoundedAttribute<T>(inName, mNode, mStyle, inDefault, mShared.mDoubleConstants, inMax);
    }
    bool Flag(const char* inName, bool inDefault) const
    {
        return XMLUtils::GetBoolAttribute(inName, mNode, mStyle, inDefault, mShared.mDoubleConstants);
    }
    juce::Colour Colour(const char* inName, juce::Colour inDefault) const
    {
        return AColour::GetOptionalColourAttribute(inName, mNode, mStyle, mShared).value_or(inDefault);
    }
    const Node* GetNode() const { return mNode; }
    const Node* GetStyle() const { return mStyle; }
    SShared& GetShared() const { return mShared; }

private:
    const Node* mNode;
    const Node* mStyle;
    SShared& mShared;
};

// The parameter id at a list index of the slider; -1 for -1, or outside the list (logged).
inline int32_t ParamIdAt(const ISlider& inSlider, int32_t inIndex)
{
    if (inIndex < 0)
        return -1;
    const uint32_t id = inSlider.GetParamIdFromIdx(inIndex);
    return id == DeclarativeUI::IViewControlled::kNoParam ? -1 : int32_t(id);
}

// Writes a position to a parameter as one edit of its own (begin, the write, end).
inline void WriteAsEdit(ISlider& ioSlider, int32_t inParamId, float inPosition)
{
    auto* controller = ioSlider.HasParameterController() ? ioSlider.GetParameterController(inParamId) : nullptr;
    if (controller == nullptr)
        return;
    controller->BeginGesture();
    ioSlider.SetValueWithMapping(inParamId, true, false, inPosition);
    controller->EndGesture();
}

// A tooltip entry of a parameter of the slider: its tooltip name and parameter name, the text.
inline DeclarativeUI::ParamDisplayInfo MakeDisplayEntry(ISlider& ioSlider, int32_t inParamId, std::string inText,
                                                        juce::Colour inColour, bool inShown)
{
    DeclarativeUI::ParamDisplayInfo info;
    info.mParamId = inParamId;
    info.mTitle = ioSlider.GetParamTooltipName(inParamId);
    info.mText = std::move(inText);
    info.mColour = inColour;
    info.mShown = inShown;
    info.mParamName = ioSlider.GetParamName(inParamId);
    return info;
}

} // namespace Corvane::JuceCorvaneLib
