#include "vodizivudo/src/actions/SampleExportHelper.h"

namespace Corvane::VodizivUdo
{

SampleExportOperations& GetSampleExportOperations()
{
    static SampleExportOperations operations;
    return operations;
}

} // namespace Corvane::VodizivUdo
