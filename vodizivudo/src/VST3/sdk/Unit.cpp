/*
 * Implements units and program lists. A unit is one UnitInfo record, while a program list keeps
 * names and attribute maps in two vectors that share the program index. addProgram grows both, the
 * other program methods check the index before they use it, and getParameter turns the names into
 * a list parameter.
 */
#include "vodizivudo/src/VST3/sdk/Unit.h"

#include "vodizivudo/src/VST3/sdk/Parameter.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

namespace Steinberg::Vst {

Unit::Unit(const String128 name, UnitID unitId, UnitID parentUnitId, ProgramListID programListId)
{
    // Also clears the part of the name behind its terminator, which setName does not write.
    std::memset(&info, 0, sizeof(info));
    info.id = unitId;
    info.parentUnitId = parentUnitId;
    info.programListId = programListId;
    setName(name);
}

Unit::Unit(const UnitInfo& unitInfo) : info(unitInfo) {}

// Keeps at most 127 units plus the terminator; a null name becomes an empty one.
void Unit::setName(const String128 newName) { StringConvert::copy(newName, info.name); }

ProgramList::ProgramList(const String128 listName, ProgramListID listId, UnitID unit)
    : name(listName ? listName : u""), id(listId), unitId(unit)
{
}

tresult ProgramList::getInfo(ProgramListInfo& info)
{
    info.id = id;
    StringConvert::copy(name.c_str(), info.name);
    info.programCount = getCount();
    return kResultTrue;
}

int32 ProgramList::addProgram(const String128 programName)
{
    programNames.emplace_back(programName ? programName : u"");
    // Added in step with the name, because the attribute methods check their index against the
    // name count alone.
    programInfos.emplace_back();
    return getCount() - 1;
}

tresult ProgramList::getProgramName(int32 programIndex, String128 out)
{
    if (programIndex < 0 || programIndex >= getCount())
        return kResultFalse;
    StringConvert::copy(programNames[size_t(programIndex)].c_str(), out);
    return kResultTrue;
}

tresult ProgramList::setProgramName(int32 programIndex, const String128 newName)
{
    if (programIndex < 0 || programIndex >= getCount())
        return kResultFalse;
    programNames[size_t(programIndex)] = newName ? newName : u"";
    return kResultTrue;
}

tresult ProgramList::getProgramInfo(int32 programIndex, CString attributeId, String128 value)
{
    // A null attribute id is refused since no std::string key can be built from it.
    if (programIndex < 0 || programIndex >= getCount() || !attributeId)
        return kResultFalse;
    const auto& infos = programInfos[size_t(programIndex)];
    // Uses find because operator[] would insert an empty entry for an unknown attribute.
    auto it = infos.find(attributeId);
    if (it == infos.end())
        return kResultFalse;
    StringConvert::copy(it->second.c_str(), value);
    return kResultTrue;
}

bool ProgramList::setProgramInfo(int32 programIndex, CString attributeId, const String128 value)
{
    if (programIndex < 0 || programIndex >= getCount() || !attributeId)
        return false;
    // Adds or overwrites; a null value is stored as empty text, which getProgramInfo then finds.
    programInfos[size_t(programIndex)][attributeId] = value ? value : u"";
    return true;
}

Parameter* ProgramList::getParameter()
{
    auto* list = new StringListParameter(name.c_str(), ParamID(id), nullptr,
                                         ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsProgramChange,
                                         unitId);
    // Texts follow program order, so text 0 is program 0; programs added later do not reach this
    // parameter.
    for (const auto& programName : programNames)
        list->appendString(programName.c_str());
    return list;
}

} // namespace Steinberg::Vst
