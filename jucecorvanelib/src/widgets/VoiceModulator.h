#pragma once
// VoiceModulator, element "voicemodulator": a container whose named children stand for voices (or
// any series of slots) and which lights the child a parameter designates by giving it the
// "active-color" foreground for 300 ms after the last change that concerns it. With a list of
// parameters each child has its own (lit when its value reaches 1); with one parameter its value
// selects the child. It draws nothing itself.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class VoiceModulator : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static VoiceModulator* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    VoiceModulator(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<uint32_t>& inParamIds, bool inPerParameter, juce::Colour inActiveColour);
    ~VoiceModulator() override;

    void UpdateAfterChildrenLoading() override;
    void ParameterValueChanged(int32_t inParamId) override;
    // Every lit child goes dark (the timer's end).
    void timerCallback() override;

    bool IsLit(size_t inChild) const { return inChild < mLit.size() && mLit[inChild]; }

private:
    void Light(size_t inChild);
    void Darken(size_t inChild);
    DeclarativeUI::SmartComponent* Child(size_t inChild) const;

    juce::Colour mActiveColour;
    juce::Colour mSavedColour{0u};
    uint32_t mFirstParamId;
    bool mPerParameter;
    int mLastLit = -1;
    std::vector<bool> mLit;
};

} // namespace Corvane::JuceCorvaneLib
