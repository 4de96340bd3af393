#pragma once
// The jacks of a patch panel, "cableinput" and "cableoutput": plain smart components (their look
// comes from their ordinary attributes) that carry what the cable manager reads of them. An input
// stores which output it is plugged into as a step of its parameter (the first of the element's
// parameter list); "none-index" is the step that means not connected and "bypass-index" the step
// that replaces the default connection (-1: none). An output stands for one connection target,
// "out-target" (one of the value names of the cable manager's target parameter, read from the
// element alone and required), and gives the colour of the cables drawn from it, "cable-color"
// (transparent black by default). The other attributes are looked up on the element, then on
// the predefined style it names.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class CableInput : public DeclarativeUI::SmartComponent
{
public:
    // The element's creator (the caller owns the result); errors throw CException.
    static CableInput* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    CableInput(const std::string& inName, int32_t inParamId);
    ~CableInput() override;

    int32_t GetParamId() const { return mParamId; }
    int32_t GetNoneIndex() const { return mNoneIndex; }
    int32_t GetBypassIndex() const { return mBypassIndex; }

protected:
    // What every input jack reads of its element: the parameter, and the predefined style the
    // element names (none without one) from which ReadIndices reads the two indices.
    static int32_t ReadParamId(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    void ReadIndices(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle);

private:
    int32_t mParamId;
    int32_t mNoneIndex = -1;
    int32_t mBypassIndex = -1;
};

class CableOutput : public DeclarativeUI::SmartComponent
{
public:
    static CableOutput* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    CableOutput(const std::string& inName, std::string inOutTarget);
    ~CableOutput() override;

    const std::string& GetOutTarget() const { return mOutTarget; }
    juce::Colour GetCableColour() const { return mCableColour; }

protected:
    // "out-target" of the element itself, resolved through the string constants; missing, it
    // throws CException "<name>: Attribute (out-target) required not defined".
    static std::string ReadOutTarget(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     const SShared& ioShared);
    void ReadCableColour(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                         const SShared& ioShared);

private:
    std::string mOutTarget;
    juce::Colour mCableColour{0u};
};

// The predefined style a jack's element names, as written (no constant resolution); null without
// one. An unknown name throws CException.
const rapidxml::xml_node<char>* CableJackStyle(const rapidxml::xml_node<char>* inNode, const SShared& inShared);

} // namespace Corvane::JuceCorvaneLib
