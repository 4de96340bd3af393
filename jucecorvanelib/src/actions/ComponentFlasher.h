#pragma once
// ComponentFlasher ("component-flasher"): tints components briefly to draw the eye. On request it
// blends a colour attribute of each registered component ("flash-type", for example "bg-color")
// towards the flash colour, over "fade-in" milliseconds, holds it for "hold" and fades back to the
// component's resting colour over "fade-out", in ticks of "refresh-rate" per second. A colour that
// something else changes during a flash is left as it is and no longer driven.
// Slots: "FlashComponents" and "FlashComponentsInt" (int, not used) flash every component,
// "FinishFlash" stops and restores the resting colours.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

struct ComponentFlasherAttributes
{
    juce::Colour mFlashColour = juce::Colours::white;   // always opaque
    float mFlashAlpha = 1.0f;                           // the strength of the flash
    uint32_t mFadeInSteps = 0;
    uint32_t mHoldSteps = 0;
    uint32_t mFadeOutSteps = 20;
    uint32_t mRefreshRate = 20;
    uint32_t mStep = 0;
    int32_t mPhase = 0;   // 0 fade-in, 1 hold, 2 fade-out
    bool mRefreshCompColourOnFlash = true;
};

class ComponentFlasher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         public juce::Timer,
                         public ComponentFlasherAttributes
{
public:
    struct FlashTarget
    {
        std::string mAttribute;
        juce::Colour mFlashColour;
        float mFlashAlpha = 1.0f;
        juce::Colour mRestingColour;
        juce::Colour mCurrentColour;
        bool mActive = false;
    };

    // CException for an unknown component, an attribute it does not have, or one that is not a
    // writable colour.
    static ComponentFlasher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);
    ComponentFlasher(const std::string& inName, const ComponentFlasherAttributes& inAttributes);
    ~ComponentFlasher() override;

    // Registers a component (again); transparent white: the flasher's own colour and strength.
    void AddComponent(DeclarativeUI::SmartComponent* inComponent, const std::string& inAttribute, juce::Colour inColour);
    void FlashComponent(DeclarativeUI::SmartComponent* inComponent);
    void StartFlash();
    void FinishFlash();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void timerCallback() override;

    const std::map<DeclarativeUI::SmartComponent*, FlashTarget>& GetTargets() const { return mTargets; }

private:
    static juce::Colour ReadColour(DeclarativeUI::SmartComponent& inComponent, const std::string& inAttribute);
    static void SetComponentColour(const std::string& inAttribute, DeclarativeUI::SmartComponent& ioComponent,
                                   juce::Colour inColour);
    void Restart();
    float Strength(float inAlpha) const;
    void StartTimer();

    std::map<DeclarativeUI::SmartComponent*, FlashTarget> mTargets;
};

} // namespace Corvane::JuceCorvaneLib
