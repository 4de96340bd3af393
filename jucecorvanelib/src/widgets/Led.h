#pragma once
// Led ("led"): a lamp whose brightness is its parameter's value. Without an image: an ellipse in
// the background fill colour with an inner one in the foreground fill colour at the value's
// opacity (a margin of 0.15 of the width on every side); with "image" (on the element only): the
// usual look, then the image over the whole lamp at the value's opacity. Dark until its parameter
// first changes; each change is sent on as "ParameterValueChanged" (double).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class Led : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // CException "Can't find image <name> for Led <component>" for an image that does not load.
    static Led* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    Led(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);

    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    bool HasReceivedValue() const { return mValueReceived; }
    // The inner ellipse's alpha byte for the value: 0 at or below 0, 255 at or above 1.
    static uint8_t AlphaOf(float inValue);

private:
    float Value() const;

    bool mValueReceived = false;
};

} // namespace Corvane::JuceCorvaneLib
