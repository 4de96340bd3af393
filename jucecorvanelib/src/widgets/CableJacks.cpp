/*
 * Builds the two kinds of patch jack from their XML elements and holds the values a cable manager
 * asks them for. Each Create finds the predefined style, reads what the constructor needs from the
 * element, and then fills in the optional attributes with the style as a fallback. Nothing here
 * reacts to the mouse or connects anything; after creation a jack's values are only read through
 * its getters.
 */
#include "jucecorvanelib/src/widgets/CableJacks.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cstdlib>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

const Node* CableJackStyle(const Node* inNode, const SShared& inShared)
{
    return GetStyleNodeFromMap(inNode->first_attribute("predefined-style"), inShared.mStyleNodes);
}

CableInput* CableInput::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = CableJackStyle(inNode, ioShared);
    // Held by a unique_ptr until the end, so the jack is freed if reading an attribute throws;
    // release then hands it to the caller.
    auto jack = std::make_unique<CableInput>(inName, ReadParamId(inNode, inName, ioShared));
    jack->ReadIndices(inNode, style);
    return jack.release();
}

CableInput::CableInput(const std::string& inName, int32_t inParamId) : SmartComponent(inName), mParamId(inParamId)
{
}

CableInput::~CableInput() = default;

int32_t CableInput::ReadParamId(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    return ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5).mParamId;
}

void CableInput::ReadIndices(const Node* inNode, const Node* inStyle)
{
    // Leading decimal digits after an optional sign; a text without digits gives 0.
    const auto index = [&](const char* inAttribute, int32_t& outIndex) {
        // An attribute found nowhere leaves the index at -1, whereas one without digits sets it to
        // 0: "12abc" gives 12, "abc" gives 0. The std::string supplies the terminating zero that
        // atoi needs.
        if (const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, inStyle))
            outIndex = std::atoi(std::string(XMLUtils::AttributeText(attribute)).c_str());
    };
    index("none-index", mNoneIndex);
    index("bypass-index", mBypassIndex);
}

CableOutput* CableOutput::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = CableJackStyle(inNode, ioShared);
    auto jack = std::make_unique<CableOutput>(inName, ReadOutTarget(inNode, inName, ioShared));
    jack->ReadCableColour(inNode, style, ioShared);
    return jack.release();
}

CableOutput::CableOutput(const std::string& inName, std::string inOutTarget)
    : SmartComponent(inName), mOutTarget(std::move(inOutTarget))
{
}

CableOutput::~CableOutput() = default;

std::string CableOutput::ReadOutTarget(const Node* inNode, const std::string& inName, const SShared& ioShared)
{
    // Looked up on the element alone, since two outputs sharing a style must still name their own
    // targets.
    const auto* target = inNode->first_attribute("out-target");
    XMLUtils::CheckRequiredAttribute(target, __FILE__, __LINE__, "out-target", inName);
    return ioShared.ResolveText(XMLUtils::AttributeText(target));
}

void CableOutput::ReadCableColour(const Node* inNode, const Node* inStyle, const SShared& ioShared)
{
    // Without the attribute the colour stays fully transparent, so cables from this output have no
    // colour of their own.
    if (const auto* colour = XMLUtils::FindAttribute("cable-color", inNode, inStyle))
        mCableColour = AColour::GetColourFromAttribute(colour, ioShared);
}

} // namespace Corvane::JuceCorvaneLib
