#pragma once
// Stackable cable jacks, "stackable_cableinput" and "stackable_cableoutput": cable jacks that a
// caller managing stacked cables can count cables on and highlight. Towards the cable manager
// they are plain jacks. An input takes one cable; an output takes up to "stack-max" (an
// expression over the numeric constants, 1 by default). While highlighted a jack draws a ring of
// its highlight colour ("highlight-color"; red for inputs, green for outputs, both at alpha
// 0x99) centred over what its smart component paints: a third of its smaller side thick a
// twelfth, or, strongly highlighted, 40 % towards white and thicker. Slot "SetHighlightColor"
// (string: hexadecimal ARGB; text that is no number gives transparent white) sets the colour
// without a repaint. Attributes but "out-target" and "param" are looked up on the element, then
// on its predefined style.
// Threads: message thread.

#include "jucecorvanelib/src/widgets/CableJacks.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

// The cable count of a jack. Only Connect and Disconnect change it and nothing clamps it: a
// caller checks CanConnect before Connect and disconnects no more cables than it connected.
class IStackableCableIO
{
public:
    // Adds a cable; the count before it.
    virtual int32_t Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool CanConnect() const = 0;
    virtual int32_t GetConnectionCount() const = 0;

protected:
    ~IStackableCableIO() = default;
};

// The ring a stackable jack draws while highlighted.
struct CableJackHighlight
{
    bool mHighlighted = false;
    bool mStrong = false;   // thicker and lighter
    juce::Colour mColour;

    void Paint(juce::Graphics& g, int inWidth, int inHeight) const;
    // "highlight-color" of the element or its style, when given; registers "SetHighlightColor".
    void Read(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle, const SShared& inShared);
    void RegisterSlot(DeclarativeUI::SmartComponent& ioJack);
};

class StackableCableInput : public CableInput, public IStackableCableIO
{
public:
    static StackableCableInput* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    StackableCableInput(const std::string& inName, int32_t inParamId);
    ~StackableCableInput() override;

    void PaintContent(juce::Graphics& g) override;

    int32_t Connect() override;
    void Disconnect() override { mFree = true; }
    bool CanConnect() const override { return mFree; }
    int32_t GetConnectionCount() const override { return mFree ? 0 : 1; }

    CableJackHighlight& GetHighlight() { return mHighlight; }

private:
    CableJackHighlight mHighlight;
    bool mFree = true;
};

class StackableCableOutput : public CableOutput, public IStackableCableIO
{
public:
    static StackableCableOutput* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    StackableCableOutput(const std::string& inName, std::string inOutTarget);
    ~StackableCableOutput() override;

    void PaintContent(juce::Graphics& g) override;

    int32_t Connect() override { return mCableCount++; }
    void Disconnect() override { --mCableCount; }
    bool CanConnect() const override { return mCableCount < mStackMax; }
    int32_t GetConnectionCount() const override { return mCableCount; }

    int32_t GetStackMax() const { return mStackMax; }
    CableJackHighlight& GetHighlight() { return mHighlight; }

private:
    CableJackHighlight mHighlight;
    int32_t mCableCount = 0;
    int32_t mStackMax = 1;
};

} // namespace Corvane::JuceCorvaneLib
