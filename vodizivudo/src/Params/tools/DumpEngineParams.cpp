// Prints the engine library's parameters, one a line, separated by tabs: index, "value" or "data",
// the starting normalised value and the name as the library reports them, then the engine's
// declaration of the index: kind ("plain", "stepped", "mapped" or "-"), step count, first step,
// step size, mapping type, minimum, maximum, curve order, curve centre, reversed (0 or 1).
// Then one "reading" line for each stepped setting whose steps the engine reads through a table:
// "reading", the parameter's name, the unit, and what each step means (a number in that unit, or
// the tempo division's label).
// Input of the parameter-XML generator.

#include "vodizivudo/src/Params/tools/EngineParamCatalog.h"
#include "vodizivudo/src/Params/tools/EngineParamDeclarations.h"

#include "engine/core/LumoTables.h"
#include "engine/voices/SettingReadings.h"

#include <cstdio>
#include <cstring>

namespace
{

void PrintReading(const char* inName, const char* inUnit, float (*inReading)(float))
{
    std::printf("reading\t%s\t%s", inName, inUnit);
    for (int step = 0; step < 100; ++step)
        std::printf("\t%.9g", inReading(float(step)));
    std::printf("\n");
}

void PrintReadings()
{
    using namespace Corvane::Lumo;
    PrintReading("Portamento", "ms", GlideTimeMs);
    PrintReading("VibratoRate", "Hz", VibratoRateHz);
    PrintReading("VibratoDelay", "ms", VibratoDelayMs);
    PrintReading("VibratoDepth", "st", VibratoDepthSemitones);
    const Corvane::Processor::SyncRateTable rates;
    std::printf("reading\tVibratoSyncRate\tnote");
    for (int step = 0; step < 14; ++step)
        std::printf("\t%s", rates.mLabels[size_t(VibratoSyncRateEntry(float(step)))].c_str());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Corvane::VodizivUdo;
    const char* const usage = "usage: lumo_dump_engine_params <path of libLumoProcessor>\n"
                              "Prints the engine library's parameters and the engine's declarations of them, one a line\n"
                              "(the input of the parameter-XML generator).\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::printf("%s", usage);
        return 0;
    }
    if (argc != 2)
    {
        std::fprintf(stderr, "%s", usage);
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
    PrintReadings();
    return 0;
}
