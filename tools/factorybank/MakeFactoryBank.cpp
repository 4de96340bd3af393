// Writes the factory bank's preset files from its description:
//   lumo-make-factory-bank <FactoryBank.json> <Lumo V.xml> <output folder>
// The checked-in bank lives in data/preset/Lumo V/Factory/<bank> (the folder scan takes the folder
// for the bank's name); a test keeps it equal to the output.

#include "tools/factorybank/FactoryBankBuilder.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace
{
void PrintUsage(std::FILE* inTo)
{
    std::fprintf(inTo, "usage: lumo-make-factory-bank <FactoryBank.json> <Lumo V.xml> <output folder>\n"
                       "Writes one preset file a preset of the description into the folder and prints each path.\n");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        PrintUsage(stdout);
        return 0;
    }
    if (argc != 4)
    {
        PrintUsage(stderr);
        return 2;
    }
    try
    {
        const auto& descriptors = Corvane::Lumo::LoadLumoDescriptors(argv[2]);
        const auto presets = Corvane::Lumo::ReadFactoryBank(argv[1], descriptors);
        for (const auto& path : Corvane::Lumo::WriteFactoryBank(presets, argv[3]))
            std::printf("%s\n", path.c_str());
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
