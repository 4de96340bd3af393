/*
 * Adds a highlight ring and a cable count to the plain cable jacks. Each Create reads the jack's
 * own attributes and then those of its highlight, and hands the finished jack to the caller.
 * Painting runs the base jack first and the ring after it, so the ring lies on top. The ring's
 * flags and colour are read at paint time, so a change shows with the next repaint.
 */
#include "jucecorvanelib/src/widgets/StackableCableJacks.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

void CableJackHighlight::Paint(juce::Graphics& g, int inWidth, int inHeight) const
{
    if (!mHighlighted)
        return;
    // The ring's diameter is two thirds of the smaller side. A jack of 30 x 20 has d = 20, so the
    // ellipse starts at about (8.33, 3.33), is 13.33 across and centres on (15, 10). Its line is
    // 1.6 thick, or 2.4 when strong.
    const float d = float(std::min(inWidth, inHeight));
    const float x = float(inWidth / 2) - d / 3.0f;
    const float y = float(inHeight / 2) - d / 3.0f;
    g.setColour(mStrong ? mColour.interpolatedWith(juce::Colours::white, 0.4f) : mColour);
    g.drawEllipse(x, y, 2.0f * d / 3.0f, 2.0f * d / 3.0f, (mStrong ? 0.12f : 0.08f) * d);
}

void CableJackHighlight::Read(const Node* inNode, const Node* inStyle, const SShared& inShared)
{
    if (const auto* colour = XMLUtils::FindAttribute("highlight-color", inNode, inStyle))
        mColour = AColour::GetColourFromAttribute(colour, inShared);
}

void CableJackHighlight::RegisterSlot(DeclarativeUI::SmartComponent& ioJack)
{
    using Text = const std::string&;
    // The slot captures this highlight, so the highlight must stay at its address for as long as
    // the jack can be called. Being a member of that jack gives it the same lifetime.
    ioJack.RegisterSlot<void(Text)>("SetHighlightColor", DeclarativeUI::SignatureIndexOf<void(Text)>,
                                    [this](Text inText) { mColour = AColour::ParseSlotColour(inText); });
}

StackableCableInput* StackableCableInput::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = CableJackStyle(inNode, ioShared);
    auto jack = std::make_unique<StackableCableInput>(inName, ReadParamId(inNode, inName, ioShared));
    jack->ReadIndices(inNode, style);
    jack->mHighlight.Read(inNode, style, ioShared);
    return jack.release();
}

StackableCableInput::StackableCableInput(const std::string& inName, int32_t inParamId) : CableInput(inName, inParamId)
{
    // This default is set before Create calls Read, which replaces it when the attribute is given.
    mHighlight.mColour = juce::Colour(0x99FF0000u);
    mHighlight.RegisterSlot(*this);
}

StackableCableInput::~StackableCableInput() = default;

void StackableCableInput::PaintContent(juce::Graphics& g)
{
    CableInput::PaintContent(g);
    mHighlight.Paint(g, getWidth(), getHeight());
}

int32_t StackableCableInput::Connect()
{
    // The result is the count before the call, and one flag holds the whole count, so it is 0 even
    // if the jack was already taken.
    mFree = false;
    return 0;
}

StackableCableOutput* StackableCableOutput::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = CableJackStyle(inNode, ioShared);
    auto jack = std::make_unique<StackableCableOutput>(inName, ReadOutTarget(inNode, inName, ioShared));
    jack->ReadCableColour(inNode, style, ioShared);
    jack->mHighlight.Read(inNode, style, ioShared);
    // Without the attribute mStackMax stays 1, and CanConnect then refuses a second cable.
    if (const auto* stackMax = XMLUtils::FindAttribute("stack-max", inNode, style))
        jack->mStackMax =
            VodizivUdo::ArithmeticExpression::EvaluateInt(XMLUtils::AttributeText(stackMax), ioShared.mDoubleConstants);
    return jack.release();
}

StackableCableOutput::StackableCableOutput(const std::string& inName, std::string inOutTarget)
    : CableOutput(inName, std::move(inOutTarget))
{
    mHighlight.mColour = juce::Colour(0x9900FF29u);
    mHighlight.RegisterSlot(*this);
}

StackableCableOutput::~StackableCableOutput() = default;

void StackableCableOutput::PaintContent(juce::Graphics& g)
{
    CableOutput::PaintContent(g);
    mHighlight.Paint(g, getWidth(), getHeight());
}

} // namespace Corvane::JuceCorvaneLib
