// What a host shows of the product's parameters, read through the bundle as a host reads them:
// every parameter a host lists and automates reads in a unit or by the names of its steps, and the
// text it shows, typed back, is the same value.

#include "ProductBundle.h"

#include "tools/host/Vst3Module.h"

#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

std::string Text(IEditController& inController, ParamID inId, double inValue)
{
    String128 text{};
    EXPECT_EQ(inController.getParamStringByValue(inId, inValue, text), kResultTrue);
    return StringConvert::convert(text, 128);
}

bool IsNumber(const std::string& inText, double& outValue)
{
    char* end = nullptr;
    outValue = std::strtod(inText.c_str(), &end);
    return end != inText.c_str() && *end == '\0' && std::isfinite(outValue);
}

// The range each unit's numbers may take: a unit that reads outside it names another quantity.
struct UnitClass
{
    double mLowest;
    double mHighest;
};
const std::map<std::string, UnitClass> kUnitClasses = {
    {"%", {-100.0, 100.0}},     {"dB", {-140.0, 40.0}},  {"Hz", {0.0, 50000.0}},   {"s", {0.0, 30.0}},
    {"ms", {-50.0, 2000.0}},     {"deg", {0.0, 360.0}},   {"st", {-96.0, 96.0}},    {"cents", {-100.0, 100.0}},
    {"x", {0.1, 80.0}},         {":1", {1.0, 100.0}},    {"bits", {1.0, 16.0}},    {"dB/oct", {0.0, 48.0}},
    {"oct", {-4.0, 4.0}},       {"voices", {1.0, 32.0}},
};

// Continuous parameters that read as plain numbers, each with its reason.
const std::vector<std::pair<std::regex, const char*>> kPlainNumbers = {
    {std::regex("Filter( Core)? Q$"), "a filter's resonance reads as its Q"},
    {std::regex("Bit Crusher Scale$"), "the companding curve's factor, a number of its own"},
};

// Lists of numbers without a unit, each with its reason.
const std::vector<std::pair<std::regex, const char*>> kPlainSteps = {
    {std::regex("(Voices|Unison|Length \\d|Divider \\d|Octaves|Cycles|Repeat|Poles|Retrig Count|Velocity 1)$"),
     "a count of voices, steps, octaves, cycles or notes"},
    {std::regex("End Stage$|Stage \\d (Rate|Level)$|EG (Velocity|Key Follow)$"),
     "the eight-stage envelopes count stages, rates, levels and sensitivities as the synthesizer they follow"},
    {std::regex("^Arp User Scale( Weight \\d+)?$"), "the custom scale's notes as one number, a note's weight"},
};

// Texts that number a step without naming it.
const std::regex kGenericStep("^(Mode|Item|Step|Value|Choice|Type|Source) \\d+$");

// A step's text that reads as a number, with or without its unit after it.
bool IsReading(const std::string& inText)
{
    char* end = nullptr;
    std::strtod(inText.c_str(), &end);
    if (end == inText.c_str())
        return false;
    const std::string rest(end);
    return rest.empty() || (rest[0] == ' ' && kUnitClasses.count(rest.substr(1)) == 1);
}

// What some parameters are to the engine, which no unit of their own range tells: switches it reads
// as off below one half, buttons it acts on at each change, plain values it takes in a unit, what
// it writes itself for display, and the switches to the multi-point envelopes' synchronised copies,
// which no control edits (on, the line would play an empty envelope). Each row names every
// parameter it must match.
enum class Reading
{
    kOffOn,      // a list of two steps, "Off" and "On"
    kUnit,       // continuous, in mUnit
    kReadout     // kept at its id, neither listed nor automated by the host
};
struct ExpectedReading
{
    std::regex mTitle;
    Reading mReading;
    std::string mUnit;
    int mCount;
};
const std::vector<ExpectedReading> kExpectedReadings = {
    {std::regex("^Arp (On Off 1|Column Locked 1|Chord 1|Scale Lock)$"), Reading::kOffOn, "", 4},
    {std::regex("^Arp (Generate \\d|Clear Pitch|Clear Randomize)$"), Reading::kOffOn, "", 8},
    {std::regex("^FX \\d Phaser LFO Fade$"), Reading::kUnit, "s", 4},
    {std::regex("^FX \\d Reverb Excursion$"), Reading::kUnit, "ms", 4},
    {std::regex("^FX \\d Reverb Mod Rate$"), Reading::kUnit, "Hz", 4},
    {std::regex("^FX \\d Reverb Time Smoothing$"), Reading::kUnit, "s", 4},
    {std::regex("^S&H Fall Time$"), Reading::kUnit, "s", 1},
    {std::regex("^FX \\d Mod Param Display$"), Reading::kReadout, "", 4},
    {std::regex("^Line \\d Function \\d Sync Mode$"), Reading::kReadout, "", 8},
};

} // namespace

TEST(ProductHostTexts, SwitchesButtonsPlainValuesAndReadoutsReadAsTheEngineTakesThem)
{
    std::string error;
    auto module = Corvane::Host::Vst3Module::Load(ProductTest::ProductBundle(), &error);
    ASSERT_TRUE(module) << error;
    auto plugin = Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error);
    ASSERT_TRUE(plugin) << error;
    IEditController& controller = *plugin->GetController();

    std::vector<int> found(kExpectedReadings.size(), 0);
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(i, info), kResultOk);
        const std::string title = StringConvert::convert(info.title, 128);
        for (size_t row = 0; row < kExpectedReadings.size(); ++row)
        {
            const ExpectedReading& expected = kExpectedReadings[row];
            if (!std::regex_match(title, expected.mTitle))
                continue;
            SCOPED_TRACE(title);
            ++found[row];
            const bool listed = (info.flags & ParameterInfo::kCanAutomate) != 0 && (info.flags & ParameterInfo::kIsHidden) == 0;
            EXPECT_EQ(listed, expected.mReading != Reading::kReadout);
            if (expected.mReading == Reading::kOffOn)
            {
                EXPECT_EQ(info.stepCount, 1);
                EXPECT_EQ(Text(controller, info.id, 0.0), "Off");
                EXPECT_EQ(Text(controller, info.id, 1.0), "On");
            }
            else if (expected.mReading == Reading::kUnit)
            {
                EXPECT_EQ(info.stepCount, 0);
                EXPECT_EQ(StringConvert::convert(info.units, 128), expected.mUnit);
                // The engine takes the value as it is: the host reads the travel in the unit.
                for (const double value : {0.0, 0.25, 1.0})
                {
                    double number = -1.0;
                    ASSERT_TRUE(IsNumber(Text(controller, info.id, value), number));
                    EXPECT_NEAR(number, value, 1e-3);
                }
            }
        }
    }
    for (size_t row = 0; row < kExpectedReadings.size(); ++row)
        EXPECT_EQ(found[row], kExpectedReadings[row].mCount) << "row " << row;
}

TEST(ProductHostTexts, EveryAutomatableParameterReadsInItsUnitOrByItsStepsNames)
{
    std::string error;
    auto module = Corvane::Host::Vst3Module::Load(ProductTest::ProductBundle(), &error);
    ASSERT_TRUE(module) << error;
    auto plugin = Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error);
    ASSERT_TRUE(plugin) << error;
    IEditController& controller = *plugin->GetController();

    std::map<std::string, size_t> units;
    size_t lists = 0;
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(i, info), kResultOk);
        if ((info.flags & ParameterInfo::kCanAutomate) == 0 || (info.flags & ParameterInfo::kIsHidden) != 0)
            continue;
        const std::string title = StringConvert::convert(info.title, 128);
        const std::string unit = StringConvert::convert(info.units, 128);
        SCOPED_TRACE(title);
        EXPECT_EQ(title.find("Unused"), std::string::npos);
        if (info.stepCount > 0)
        {
            ++lists;
            std::set<std::string> names;
            bool readings = true;
            bool unitInTexts = false;
            for (int32 step = 0; step <= info.stepCount; ++step)
            {
                const std::string text = Text(controller, info.id, double(step) / double(info.stepCount));
                EXPECT_FALSE(text.empty()) << "step " << step;
                EXPECT_FALSE(std::regex_match(text, kGenericStep)) << text << " names no choice";
                double number = 0.0;
                if (IsReading(text))
                    unitInTexts = unitInTexts || !IsNumber(text, number);
                else
                {
                    readings = false;
                    // Two steps of one value may read alike (the engine's tables repeat some);
                    // two names may not.
                    EXPECT_TRUE(names.insert(text).second) << "two steps read " << text;
                }
            }
            if (!unit.empty())
                EXPECT_EQ(kUnitClasses.count(unit), 1u) << unit;
            // A list of numbers reads with its unit unless it counts something.
            bool plainSteps = false;
            for (const auto& [pattern, reason] : kPlainSteps)
                plainSteps = plainSteps || std::regex_search(title, pattern);
            if (readings && unit.empty() && !unitInTexts)
                EXPECT_TRUE(plainSteps) << "numbered steps without a unit";
            else
                EXPECT_FALSE(plainSteps) << "listed as plain steps, read with a unit or by name";
            continue;
        }
        bool plain = false;
        for (const auto& [pattern, reason] : kPlainNumbers)
            plain = plain || std::regex_search(title, pattern);
        EXPECT_NE(unit.empty(), !plain) << "unit \"" << unit << "\"";
        const auto found = kUnitClasses.find(unit);
        if (!unit.empty())
        {
            ASSERT_NE(found, kUnitClasses.end()) << "no such unit: " << unit;
            ++units[unit];
        }
        for (const double value : {0.0, 0.25, 0.5, 0.75, 1.0})
        {
            const std::string text = Text(controller, info.id, value);
            double number = 0.0;
            ASSERT_TRUE(IsNumber(text, number)) << text << " at " << value;
            if (found != kUnitClasses.end())
            {
                EXPECT_GE(number, found->second.mLowest - 1e-9) << text << " " << unit;
                EXPECT_LE(number, found->second.mHighest + 1e-9) << text << " " << unit;
            }
            // What a host shows, typed back, is the value shown.
            String128 typed{};
            StringConvert::convert(text, typed, 128);
            ParamValue back = -1.0;
            ASSERT_EQ(controller.getParamValueByString(info.id, typed, back), kResultTrue) << text;
            EXPECT_EQ(Text(controller, info.id, back), text);
        }
    }
    // The matrix's routes, the envelopes' times and the effects' levels among them.
    EXPECT_GT(units["%"], 1500u);
    EXPECT_GT(units["s"], 20u);
    EXPECT_GT(units["dB"], 20u);
    EXPECT_GT(units["Hz"], 50u);
    EXPECT_GT(lists, 300u);
}
