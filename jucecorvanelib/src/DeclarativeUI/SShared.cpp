#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include "basictools/CException.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
template <class Table>
auto FindNamed(const Table& inTable, const std::string& inName)
{
    const auto found = inTable.find(inName);
    if (found == inTable.end())
        throw CException("'" + inName + "' not found in components and actions.", __FILE__, __LINE__);
    return found->second;
}
} // namespace

DeclarativeUI::Signals* SShared::GetSignalSource(const std::string& inName)
{
    return FindNamed(mSignalSources, inName);
}

DeclarativeUI::Slots* SShared::GetSlotTarget(const std::string& inName)
{
    return FindNamed(mSlotTargets, inName);
}

} // namespace Corvane::JuceCorvaneLib
