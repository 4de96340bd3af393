#include "vodizivudo/src/Params/ParamsLog.h"

#include <cstring>

namespace Corvane::VodizivUdo::ParamsLog
{

std::string Origin(const char* inFile, int inLine, const char* inFunction)
{
    const char* slash = std::strrchr(inFile, '/');
    std::string name = slash != nullptr ? slash + 1 : inFile;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name + ":" + std::to_string(inLine) + " [" + inFunction + "] ";
}

} // namespace Corvane::VodizivUdo::ParamsLog
