/*
 * Reads the settings of a periodic function from XML, then computes the next point of the curve on
 * each timer tick and writes it to the first bound parameter. Create checks the attributes and
 * builds the object, whose constructor starts the timer; from then on timerCallback calls
 * NextValue, which lets FollowRate run before it computes. The place in the cycle is mStep,
 * counted against mStepsPerCycle; with a second parameter bound, the cycle length and the shape in
 * force can both change between two ticks.
 */
#include "jucecorvanelib/src/actions/FunctionGenerator.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kFunctionGeneratorSource = "jucecorvanelib/src/actions/FunctionGenerator";
constexpr float kTwoPi = 6.2831853f;

// One generator of the toolkit for every function generator, seeded once.
juce::Random& SharedRandom()
{
    static juce::Random random;
    return random;
}
} // namespace

FunctionGenerator* FunctionGenerator::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    Settings settings;
    settings.mIncrementMs = std::atoi(xml_tools::GetAttribute(inNode, "increment-time").c_str());
    settings.mFunctionMs = std::atoi(xml_tools::GetAttribute(inNode, "function-time").c_str());
    // Integer halves: an increment of 10 is refused for a function time of 20 or 21 (10 >= 10) and
    // accepted for 22 (10 < 11), which leaves two steps per cycle.
    if (settings.mIncrementMs >= settings.mFunctionMs / 2)
        throw CException("Invalid increment time for this action", kFunctionGeneratorSource, __LINE__);
    const std::string type = xml_tools::GetAttribute(inNode, "function-type");
    const char* const names[] = {"square", "sine", "cosine", "linear", "exponential", "pure-sine", "pure-cosine", "random"};
    // Runs parallel to names and not in the enum's order; a new shape needs an entry at the same
    // place in both arrays.
    const Shape shapes[] = {kSquare, kSine, kCosine, kLinear, kExponential, kPureSine, kPureCosine, kRandom};
    const auto known = std::find(std::begin(names), std::end(names), type);
    if (known == std::end(names))
        throw CException("Invalid function type : " + type, kFunctionGeneratorSource, __LINE__);
    settings.mShape = shapes[known - std::begin(names)];
    if (const auto* reverse = inNode->first_attribute("reverse"))
        settings.mReversed = xml_tools::ParseBool(XMLUtils::AttributeText(reverse), inName, "reverse");
    if (const auto* maxTime = inNode->first_attribute("max-time"))
        settings.mMaxMs = std::atoi(std::string(XMLUtils::AttributeText(maxTime)).c_str());
    if (const auto* minimum = inNode->first_attribute("min-val"))
    {
        const float low = float(std::atof(std::string(XMLUtils::AttributeText(minimum)).c_str()));
        const float high = float(std::atof(xml_tools::GetAttribute(inNode, "max-val").c_str()));
        // The negated comparison also refuses a NaN bound, since comparing with NaN gives false.
        if (!(high >= low))
            throw CException("Invalid range : min is higher than max", kFunctionGeneratorSource, __LINE__);
        settings.mMinimum = std::max(low, 0.0f);
        settings.mMaximum = std::min(high, 1.0f);
    }
    if (ids.size() > 2)
        throw CException("Too many parameters attached to this function, only 2 parameters can be used", kFunctionGeneratorSource,
                         __LINE__);
    return new FunctionGenerator(inName, ioShared.mParamControllerGenerator, ids, settings);
}

FunctionGenerator::FunctionGenerator(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     const std::vector<uint32_t>& inParamIds, const Settings& inSettings)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inName), mSettings(inSettings),
      mCurrentValue(inSettings.mReversed ? inSettings.mMaximum : inSettings.mMinimum),
      mStepsPerCycle(inSettings.mFunctionMs / std::max(inSettings.mIncrementMs, 1)), mCurrentShape(inSettings.mShape),
      mParamIds(inParamIds)
{
    // Sets the cycle length from the rate parameter at once, so that GetFunctionMs already agrees
    // with it before the first tick.
    FollowRate();
    startTimer(std::max(mSettings.mIncrementMs, 1));
}

FunctionGenerator::~FunctionGenerator()
{
    stopTimer();
}

// Acts only with exactly two parameters; otherwise the length from the settings stays. With an
// increment of 10, a maximum of 10000 and a rate of 0.5, the cycle is 10 + 0.5 * 9990 = 5005 ms,
// or 500 steps. A rate of 0 leaves a single step, which forces the square.
void FunctionGenerator::FollowRate()
{
    if (mParamIds.size() != 2)
        return;
    // The rate parameter spans one tick (0) to "max-time" (1).
    const float rate = std::clamp(GetParameterController(int32_t(mParamIds[1]))->GetValue(), 0.0f, 1.0f);
    const int32_t increment = std::max(mSettings.mIncrementMs, 1);
    mSettings.mFunctionMs =
        increment + int32_t(std::lround(double(rate) * double(std::max(mSettings.mMaxMs - increment, 0))));
    mStepsPerCycle = mSettings.mFunctionMs / increment;
    mCurrentShape = mStepsPerCycle < 2 ? kSquare : mSettings.mShape;
}

float FunctionGenerator::NextValue()
{
    FollowRate();
    const float low = mSettings.mMinimum;
    const float high = mSettings.mMaximum;
    const bool reversed = mSettings.mReversed;
    // The exact comparison holds because the square itself assigns low or high; coming from
    // another shape, a value other than low goes to low first.
    const auto square = [&] { return mCurrentValue == low ? high : low; };
    // mStep runs from 0 to mStepsPerCycle inclusive: with 4 steps, a linear wave over 0 to 1 gives
    // 0, 0.25, 0.5, 0.75, 1, then this branch supplies the 0 of the next cycle and resumes at step
    // 1. A rate that shortens the cycle below the current step also ends up here.
    if (mStep > mStepsPerCycle)
    {
        switch (mCurrentShape)
        {
        case kCosine: mCurrentValue = high; break;
        case kSine: mCurrentValue = (low + high) / 2.0f; break;
        case kSquare: mCurrentValue = square(); break;
        default: mCurrentValue = reversed ? high : low; break;
        }
        mStep = 1;
        return mCurrentValue;
    }
    const float n = float(std::max(mStepsPerCycle, 1));
    const float phase = float(mStep) / n;
    const float angle = kTwoPi * float(mStep) / n;
    switch (mCurrentShape)
    {
    case kSquare: mCurrentValue = square(); break;
    case kLinear: mCurrentValue = reversed ? high + (low - high) * phase : low + (high - low) * phase; break;
    case kExponential:
    {
        // The curve stops just short of its target: at phase 1, e is about 0.007, so a rising 0 to
        // 1 range ends near 0.993.
        const float e = std::exp(-5.0f * phase);
        mCurrentValue = std::clamp(reversed ? low + e * (high - low) : low + (1.0f - e) * (high - low), low, high);
        break;
    }
    case kSine: mCurrentValue = (low + high + (high - low) * std::sin(angle)) / 2.0f; break;
    case kCosine: mCurrentValue = (low + high + (high - low) * std::cos(angle)) / 2.0f; break;
    case kPureSine: mCurrentValue = (high - low) * std::sin(angle); break;
    case kPureCosine: mCurrentValue = (high - low) * std::cos(angle); break;
    case kRandom: mCurrentValue = low + (high - low) * SharedRandom().nextFloat(); break;
    }
    ++mStep;
    return mCurrentValue;
}

void FunctionGenerator::timerCallback()
{
    // The pure waves swing below zero; a parameter takes what lies within its range.
    const float value = std::clamp(NextValue(), 0.0f, 1.0f);
    if (!mParamIds.empty())
        SetParamValue(int32_t(mParamIds[0]), true, value);
}

} // namespace Corvane::JuceCorvaneLib
