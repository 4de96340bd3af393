#pragma once
// FunctionGenerator ("function-generator"): moves one parameter along a periodic shape (square,
// linear, exponential, sine, cosine, pure sine, pure cosine, random), one value every
// "increment-time" milliseconds over cycles of "function-time", within "min-val".."max-val". A
// second parameter, when given, sets the cycle's length from its value (up to "max-time"); a
// cycle shorter than two ticks becomes a square. It runs from its creation until it goes.
// Threads: the message thread (the toolkit's timer).

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class FunctionGenerator : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Slots,
                          public juce::Timer
{
public:
    enum Shape : int32_t
    {
        kSquare,
        kLinear,
        kExponential,
        kSine,
        kCosine,
        kPureSine,
        kPureCosine,
        kRandom
    };
    struct Settings
    {
        int32_t mIncrementMs = 0;
        int32_t mFunctionMs = 0;
        int32_t mMaxMs = 10000;
        Shape mShape = kSquare;
        bool mReversed = false;
        float mMinimum = 0.0f;
        float mMaximum = 1.0f;
    };

    // CException for an increment of half the cycle or more, an unknown shape, a range whose
    // minimum is above its maximum, or more than two parameters.
    static FunctionGenerator* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    FunctionGenerator(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      const std::vector<uint32_t>& inParamIds, const Settings& inSettings);
    ~FunctionGenerator() override;

    void ParameterValueChanged(int32_t) override {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void timerCallback() override;

    // The next value (what a tick writes); with a rate parameter the cycle follows it first.
    float NextValue();
    int32_t GetFunctionMs() const { return mSettings.mFunctionMs; }

private:
    void FollowRate();

    Settings mSettings;
    float mCurrentValue;
    int32_t mStep = 0;
    int32_t mStepsPerCycle;
    Shape mCurrentShape;
    std::vector<uint32_t> mParamIds;
};

} // namespace Corvane::JuceCorvaneLib
