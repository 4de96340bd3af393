#include "vodizivudo/src/Params/tools/EngineParamDeclarations.h"

#include "engine/core/Lumo.h"

#include <memory>

namespace Corvane::VodizivUdo
{

namespace
{

void Describe(const dsp::ModuleParam& inParam, EngineParamDeclaration& outDeclaration)
{
    using Kind = EngineParamDeclaration::Kind;
    if (inParam.mKind == dsp::ModuleParam::kPlainKind)
    {
        outDeclaration.mKind = Kind::kPlain;
        return;
    }
    if (inParam.mKind == dsp::ModuleParam::kSteppedKind)
    {
        outDeclaration.mKind = Kind::kStepped;
        outDeclaration.mStepCount = uint32_t(inParam.mStepCount);
        outDeclaration.mStep = inParam.mStepSize;
        outDeclaration.mFirst = inParam.mStepSize >= 0.0f ? inParam.mStepLow : inParam.mStepHigh;
        return;
    }
    outDeclaration.mKind = Kind::kMapped;
    outDeclaration.mMappingType = int32_t(inParam.mKind);
    outDeclaration.mMin = inParam.mStepLow;
    outDeclaration.mMax = inParam.mStepHigh;
    outDeclaration.mOrder = inParam.mMappingOrder;
    outDeclaration.mCenter = inParam.mMappingCenter;
    outDeclaration.mReversed = inParam.Mapping().reversed;
}

} // namespace

float EngineParamDeclaration::ToPlain(float inNormalized) const
{
    switch (mKind)
    {
    case Kind::kStepped:
    {
        dsp::ModuleParam param(mName, mStepCount, mFirst, mStep);
        return param.ToPlain(inNormalized);
    }
    case Kind::kMapped:
    {
        dsp::ModuleParam param(mName, MappingTools::PotardMappingType(mMappingType), mReversed, mMin, mMax, mOrder,
                               mCenter);
        return param.ToPlain(inNormalized);
    }
    default:
        return inNormalized;
    }
}

std::vector<EngineParamDeclaration> ReadEngineDeclarations()
{
    auto engine = std::make_unique<Processor::Lumo>();
    std::vector<EngineParamDeclaration> declarations(Processor::Lumo::kParameterCount);
    for (uint32_t i = 0; i < Processor::Lumo::kParameterCount; ++i)
    {
        EngineParamDeclaration& d = declarations[i];
        d.mIndex = i;
        char text[256] = {};
        dsp::ParamNameBuffer name(text, sizeof(text));
        engine->GetParameterName(i, name);
        d.mName = std::string(name.View());
        if (const dsp::ModuleParam* param = engine->FindParam(i))
        {
            Describe(*param, d);
            d.mStart = engine->GetParameterValue(i);
        }
    }
    return declarations;
}

} // namespace Corvane::VodizivUdo
