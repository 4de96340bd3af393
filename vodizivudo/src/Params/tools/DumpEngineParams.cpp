// Prints the engine library's parameters, one a line: index, "value" or "data", the starting
// normalised value and the name, separated by tabs. Input of the parameter-XML generator.

#include "vodizivudo/src/Params/tools/EngineParamCatalog.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <path of libLumoProcessor>\n", argv[0]);
        return 2;
    }
    std::vector<Corvane::VodizivUdo::EngineParam> params;
    std::string error;
    if (!Corvane::VodizivUdo::ReadEngineParams(argv[1], params, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const auto& param : params)
        std::printf("%u\t%s\t%.9g\t%s\n", param.mIndex, param.mIsData ? "data" : "value", param.mStart,
                    param.mName.c_str());
    return 0;
}
