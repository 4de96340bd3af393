// Prints the engine library's parameters, one a line, separated by tabs: index, "value" or "data",
// the starting normalised value and the name as the library reports them, then the engine's
// declaration of the index: kind ("plain", "stepped", "mapped" or "-"), step count, first step,
// step size, mapping type, minimum, maximum, curve order, curve centre, reversed (0 or 1).
// Input of the parameter-XML generator.

#include "vodizivudo/src/Params/tools/EngineParamCatalog.h"
#include "vodizivudo/src/Params/tools/EngineParamDeclarations.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace Corvane::VodizivUdo;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <path of libLumoProcessor>\n", argv[0]);
        return 2;
    }
    std::vector<EngineParam> params;
    std::string error;
    if (!ReadEngineParams(argv[1], params, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::vector<EngineParamDeclaration> declarations = ReadEngineDeclarations();
    static const char* const kKinds[] = {"-", "plain", "stepped", "mapped"};
    for (const auto& param : params)
    {
        std::printf("%u\t%s\t%.9g\t%s", param.mIndex, param.mIsData ? "data" : "value", param.mStart,
                    param.mName.c_str());
        if (param.mIndex < declarations.size())
        {
            const EngineParamDeclaration& d = declarations[param.mIndex];
            if (d.mName != param.mName)
            {
                std::fprintf(stderr, "index %u: the library names %s, the engine %s\n", param.mIndex,
                             param.mName.c_str(), d.mName.c_str());
                return 1;
            }
            std::printf("\t%s\t%u\t%.9g\t%.9g\t%d\t%.9g\t%.9g\t%.9g\t%.9g\t%d", kKinds[int(d.mKind)], d.mStepCount,
                        d.mFirst, d.mStep, d.mMappingType, d.mMin, d.mMax, d.mOrder, d.mCenter, d.mReversed ? 1 : 0);
        }
        std::printf("\n");
    }
    return 0;
}
