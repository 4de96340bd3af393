// The macro mapping file of the resources ("mapping.pref.xml") read by the mapping manager over a
// small parameter table, then its slot built and its mappings applied.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "tests/macros/MappingTestHost.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <filesystem>

namespace Corvane::Fuzz
{

int MacroMapping(const uint8_t* inData, size_t inSize)
{
    using namespace VodizivUdo;
    const std::string file = WriteInputFile(inData, inSize, "mapping.pref.xml");
    Testing::MappingTestHost host(true);
    ParamMappingMgr manager(host);
    try
    {
        manager.Init(Testing::kInstrument, std::filesystem::path(file).parent_path().string());
        manager.BuildSlot(0, Testing::kInstrument);
        manager.ApplyMappingsToAllSlots();
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
