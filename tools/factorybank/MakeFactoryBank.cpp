// Writes the factory bank's preset files from its description:
//   lumo-make-factory-bank <FactoryBank.json> <Lumo V.xml> <output folder>
// The checked-in bank lives in data/preset/Lumo V/Factory/<bank> (the folder scan takes the folder
// for the bank's name); a test keeps it equal to the output.

#include "tools/factorybank/FactoryBankBuilder.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s <FactoryBank.json> <Lumo V.xml> <output folder>\n", argv[0]);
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
