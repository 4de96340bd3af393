#pragma once
// VelocityViewer ("velocityviewer"): a narrow vertical scale beside a velocity editor or keyboard
// that marks a selected velocity, or a selected range of two, with short lines on its right edge
// and their numbers beside them; velocity 1 sits near the bottom, 127 near the top, a band of
// "notes-height" (unscaled pixels, 20 by default) kept free at the top and the bottom. It reads
// no parameter: the slot "SetSelectedVelocityRange" (int, int) says what to show; 0, or a value
// above 127, shows nothing. Marks in the border colour, numbers in the text colour and font; no
// background of its own.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class VelocityViewer : public DeclarativeUI::SmartComponent
{
public:
    static VelocityViewer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    explicit VelocityViewer(const std::string& inName) : SmartComponent(inName) {}

    bool RegisterSlotImpl(const std::string& inName) override;
    void PaintContent(juce::Graphics& g) override;
    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;

    void SetSelectedVelocityRange(int inLow, int inHigh);
    int GetLowVelocity() const { return mLow; }
    int GetHighVelocity() const { return mHigh; }
    float GetNotesHeight() const { return mNotesHeight; }

    // Where things go in a viewer of the height: the mark of a velocity and the top of its label
    // of the height (the labels of a range are then kept apart and inside, see LabelTops).
    struct Placement
    {
        int mMarkLow = 0, mMarkHigh = 0;
        int mLabelLow = 0, mLabelHigh = 0;
    };
    static Placement Place(int inLow, int inHigh, int inHeight, float inNotesHeight, int inLabelHeight);

private:
    int mLow = 0;
    int mHigh = 0;
    float mNotesHeight = 20.0f;
};

} // namespace Corvane::JuceCorvaneLib
