#include "basictools/math/mapping/PotardMappingFactory.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/PowerMappings.h"
#include "basictools/math/mapping/RangeMappings.h"
#include "basictools/math/mapping/TimeMappings.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace Corvane::MappingTools
{

namespace
{

using Build = void (*)(MappingVariant& record, float p1, float p2);

// Fixed constants of the "PotA" taper.
constexpr float kPotAK = 4.429489f;
constexpr float kPotAScale = 0.012064393f;

// Curve of each creation type, by type number.
const std::array<Build, 17> kBuildByType = {
    [](MappingVariant& r, float, float) { r.Emplace<LinearPotardMapping>(); },
    [](MappingVariant& r, float, float) { r.Emplace<LinearPotardMapping>(); },
    [](MappingVariant& r, float p1, float) { r.Emplace<PolynomialPotardMapping>(p1); },
    [](MappingVariant& r, float p1, float) { r.Emplace<InvPolynomialPotardMapping>(p1); },
    [](MappingVariant& r, float p1, float) { r.Emplace<ExponentialPotardMapping>(p1); },
    [](MappingVariant& r, float p1, float) { r.Emplace<BipolarExpPotardMapping>(p1); },
    [](MappingVariant& r, float p1, float) { r.Emplace<BipolarPolynomialPotardMapping>(p1); },
    [](MappingVariant& r, float p1, float p2) { r.Emplace<BipolarVariableCenterInvPowPotardMapping>(p1, p2); },
    [](MappingVariant& r, float, float) { r.Emplace<ExponentialPotardMapping>(kPotAK, kPotAScale); },
    [](MappingVariant& r, float, float) { r.Emplace<EnveloppeTimeMapping>(); },
    [](MappingVariant& r, float, float) { r.Emplace<MixerTimeMapping>(); },
    [](MappingVariant& r, float, float) { r.Emplace<VuMeterMapping>(); },
    [](MappingVariant& r, float p1, float) { r.Emplace<HarmonicMapping>(p1); },
    [](MappingVariant& r, float, float) { r.Emplace<ReversePotardMapping>(); },
    [](MappingVariant& r, float p1, float) { r.Emplace<PiecewiseLinearPotardMapping>(p1); },
    [](MappingVariant& r, float p1, float p2) { r.Emplace<InversePotardMapping>(p1, p2); },
    [](MappingVariant& r, float p1, float p2) { r.Emplace<SemiToneToFreqMapping>(p1, p2); },
};

} // namespace

void CreatePotardMapping(MappingVariant& record, PotardMappingType type, int32_t precision, float min, float max,
                         float p1, float p2)
{
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= static_cast<int32_t>(kBuildByType.size()))
        throw CException("Potard Mapping not found.", __FILE__, __LINE__);
    kBuildByType[static_cast<size_t>(index)](record, p1, p2);
    record.min = min;
    record.max = max;
    record.precision = precision;
    record.fineTunePrecision = precision;
    record.hasOwnRange = record.mapping->HasOwnRange();
    record.reversed = false;
    if (type == PotardMappingType::None)
    {
        record.min = 0.0f;
        record.max = 1.0f;
    }
}

std::string FormatValueWithPrecision(int32_t precision, float value)
{
    if (precision < 0)
    {
        const float magnitude = std::fabs(value);
        if (magnitude < 0.0005f)
            precision = 2;
        else if (magnitude < 1.0f)
            precision = 3;
        else if (magnitude < 10.0f)
            precision = 2;
        else if (magnitude < 100.0f)
            precision = 1;
        else
            precision = 0;
    }
    const float scale = std::pow(10.0f, static_cast<float>(precision));
    float rounded = std::round(value * scale) / scale;
    if (std::fabs(rounded) < 1.1920929e-7f)
        rounded = 0.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*f", precision, static_cast<double>(rounded));
    return buffer;
}

namespace PotardMappingUtils
{

namespace
{

// Names without parameters, compared before anything is parsed.
const std::map<std::string, PotardMappingType>& FixedNames()
{
    static const std::map<std::string, PotardMappingType> names = {
        {"PotA", PotardMappingType::PotA},
        {"EnveloppeTime", PotardMappingType::EnveloppeTime},
        {"MixerTime", PotardMappingType::MixerTime},
        {"VuMeter", PotardMappingType::VuMeter},
    };
    return names;
}

const std::map<std::string, PotardMappingType>& ParametricNames()
{
    static const std::map<std::string, PotardMappingType> names = {
        {"linear", PotardMappingType::Linear},
        {"reverse", PotardMappingType::Reverse},
        {"X", PotardMappingType::X},
        {"InvX", PotardMappingType::InvX},
        {"Exp", PotardMappingType::Exp},
        {"BipolarExp", PotardMappingType::BipolarExp},
        {"BipolarX", PotardMappingType::BipolarX},
        {"BipolarVariableCenterInvPow", PotardMappingType::BipolarVariableCenterInvPow},
        {"Harmonic", PotardMappingType::Harmonic},
        {"PiecewiseLinear", PotardMappingType::PiecewiseLinear},
        {"Inverse", PotardMappingType::Inverse},
        {"StToFreq", PotardMappingType::StToFreq},
    };
    return names;
}

} // namespace

void SetMappingFromName(MappingVariant& record, const std::string& text, int32_t precision, float min, float max)
{
    const size_t open = text.rfind('(');
    const std::string name = open == std::string::npos ? text : text.substr(0, open);

    float order = 1.0f;
    float center = 0.5f;
    const auto fixed = FixedNames().find(text);
    if (fixed == FixedNames().end() && open != std::string::npos)
    {
        // Up to, not including, the text's last character (the closing parenthesis).
        const std::string inner = open + 2 <= text.size() ? text.substr(open + 1, text.size() - open - 2) : "";
        const size_t comma = inner.rfind(',');
        try
        {
            if (comma == std::string::npos)
            {
                order = std::stof(inner);
            }
            else
            {
                order = std::stof(inner.substr(0, comma));
                center = std::stof(inner.substr(comma + 1));
            }
        }
        catch (const std::exception&)
        {
            throw CException("Not well formed mapping tag " + text +
                                 " - Expected: Type(Order,Center), where order is a float and type can be "
                                 "X,InvX,Exp,BipolarExp,BipolarX",
                             __FILE__, __LINE__);
        }
    }
    PotardMappingType type;
    if (fixed != FixedNames().end())
    {
        type = fixed->second;
    }
    else
    {
        const auto found = ParametricNames().find(name);
        if (found == ParametricNames().end())
            throw CException("Potard Mapping not found " + text, __FILE__, __LINE__);
        type = found->second;
    }
    CreatePotardMapping(record, type, precision, min, max, order, center);
}

} // namespace PotardMappingUtils

} // namespace Corvane::MappingTools
