/*
 * Answers the host's parameter, edit and unit calls for a plug-in controller. Calls that carry a
 * parameter tag find their Parameter through getParameterObject and let it convert or store the
 * value. Edits travel the other way, to the handlers stored by setComponentHandler, and reach the
 * host until terminate drops them. EditControllerEx1 adds units and program lists; calls with a
 * list id are resolved through programIndexMap first.
 */
#include "vodizivudo/src/VST3/sdk/EditController.h"

namespace Steinberg::Vst {

// One value serves the whole process: setKnobMode on one controller changes what getHostKnobMode
// returns for all of them.
KnobMode EditController::hostKnobMode = IEditController2::kCircularMode;

// A match hands out a new reference that the caller must release. Other ids fall through to the
// base class.
tresult EditController::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IEditController::iid, IEditController)
    QUERY_INTERFACE(iid, obj, IEditController2::iid, IEditController2)
    return ComponentBase::queryInterface(iid, obj);
}

tresult EditController::initialize(FUnknown* context) { return ComponentBase::initialize(context); }

tresult EditController::terminate()
{
    parameters.removeAll();
    // Once both handlers are gone, beginEdit, performEdit and endEdit answer kResultFalse and the
    // calls through componentHandler2 answer kNotImplemented.
    componentHandler.reset();
    componentHandler2.reset();
    return ComponentBase::terminate();
}

tresult EditController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    // This looks up by position in the container. The tag methods use the virtual
    // getParameterObject instead, so overriding that does not change what this call finds.
    if (Parameter* p = parameters.getParameterByIndex(paramIndex))
    {
        info = p->getInfo();
        return kResultTrue;
    }
    return kResultFalse;
}

tresult EditController::getParameterInfoByTag(ParamID tag, ParameterInfo& info)
{
    if (Parameter* p = getParameterObject(tag))
    {
        info = p->getInfo();
        return kResultTrue;
    }
    return kResultFalse;
}

tresult EditController::getParamStringByValue(ParamID tag, ParamValue valueNormalized, String128 string)
{
    if (Parameter* p = getParameterObject(tag))
    {
        p->toString(valueNormalized, string);
        return kResultTrue;
    }
    return kResultFalse;
}

tresult EditController::getParamValueByString(ParamID tag, TChar* string, ParamValue& valueNormalized)
{
    // An unknown tag and a text the parameter does not accept both end as kResultFalse.
    if (Parameter* p = getParameterObject(tag))
        return p->fromString(string, valueNormalized) ? kResultTrue : kResultFalse;
    return kResultFalse;
}

ParamValue EditController::normalizedParamToPlain(ParamID tag, ParamValue valueNormalized)
{
    Parameter* p = getParameterObject(tag);
    // For an unknown tag the input comes back unconverted.
    return p ? p->toPlain(valueNormalized) : valueNormalized;
}

ParamValue EditController::plainParamToNormalized(ParamID tag, ParamValue plainValue)
{
    Parameter* p = getParameterObject(tag);
    return p ? p->toNormalized(plainValue) : plainValue;
}

ParamValue EditController::getParamNormalized(ParamID tag)
{
    Parameter* p = getParameterObject(tag);
    // An unknown tag also gives 0.0, so the result alone does not tell it from a parameter whose
    // value is zero.
    return p ? p->getNormalized() : 0.0;
}

tresult EditController::setParamNormalized(ParamID tag, ParamValue value)
{
    Parameter* p = getParameterObject(tag);
    if (!p)
        return kResultFalse;
    p->setNormalized(value);
    return kResultTrue;
}

tresult EditController::setComponentHandler(IComponentHandler* handler)
{
    if (componentHandler.get() == handler)
        return kResultTrue;
    componentHandler = handler;
    // The second interface is queried from the same handler and stays null when the handler lacks
    // it. Passing a null handler therefore clears both pointers.
    componentHandler2 = FUnknownPtr<IComponentHandler2>(handler);
    return kResultTrue;
}

tresult EditController::setKnobMode(KnobMode mode)
{
    // The range test relies on kCircularMode being the lowest and kLinearMode the highest mode
    // value; a rejected mode leaves the shared setting as it was.
    if (mode < kCircularMode || mode > kLinearMode)
        return kResultFalse;
    hostKnobMode = mode;
    return kResultTrue;
}

tresult EditController::beginEdit(ParamID tag) { return componentHandler ? componentHandler->beginEdit(tag) : kResultFalse; }
tresult EditController::performEdit(ParamID tag, ParamValue v)
{
    return componentHandler ? componentHandler->performEdit(tag, v) : kResultFalse;
}
tresult EditController::endEdit(ParamID tag) { return componentHandler ? componentHandler->endEdit(tag) : kResultFalse; }
tresult EditController::startGroupEdit() { return componentHandler2 ? componentHandler2->startGroupEdit() : kNotImplemented; }
tresult EditController::finishGroupEdit() { return componentHandler2 ? componentHandler2->finishGroupEdit() : kNotImplemented; }
tresult EditController::setDirty(TBool state) { return componentHandler2 ? componentHandler2->setDirty(state) : kNotImplemented; }
tresult EditController::requestOpenEditor(FIDString name)
{
    return componentHandler2 ? componentHandler2->requestOpenEditor(name) : kNotImplemented;
}

EditControllerEx1::~EditControllerEx1() = default;

tresult EditControllerEx1::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IUnitInfo::iid, IUnitInfo)
    return EditController::queryInterface(iid, obj);
}

tresult EditControllerEx1::terminate()
{
    removeAllUnitsAndProgramLists();
    return EditController::terminate();
}

void EditControllerEx1::removeAllUnitsAndProgramLists()
{
    units.clear();
    programLists.clear();
    // The map must be emptied together with the lists, since a position left in it would point
    // past the end of programLists.
    programIndexMap.clear();
}

bool EditControllerEx1::addUnit(Unit* unit)
{
    if (!unit)
        return false;
    // Passing false keeps IPtr from adding a reference, so the vector ends up owning the one the
    // caller brought.
    units.emplace_back(unit, false);
    return true;
}

bool EditControllerEx1::addProgramList(ProgramList* list)
{
    if (!list)
        return false;
    // The size before the append is the new list's position: with two lists stored, the third gets
    // 2. A repeated id redirects lookups to the newer list, while the older one stays reachable by
    // index.
    programIndexMap[list->getID()] = programLists.size();
    programLists.emplace_back(list, false);
    return true;
}

ProgramList* EditControllerEx1::getProgramList(ProgramListID listId) const
{
    auto it = programIndexMap.find(listId);
    return it == programIndexMap.end() ? nullptr : programLists[it->second].get();
}

tresult EditControllerEx1::notifyProgramListChange(ProgramListID, int32)
{
    // Both arguments are unused: the host is not told which list or program changed.
    return componentHandler ? componentHandler->restartComponent(kParamValuesChanged) : kResultFalse;
}

tresult EditControllerEx1::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // The negative test has to come before the size_t cast below, which would turn -1 into a huge
    // index.
    if (unitIndex < 0 || unitIndex >= int32(units.size()))
        return kResultFalse;
    info = units[size_t(unitIndex)]->getInfo();
    return kResultTrue;
}

tresult EditControllerEx1::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    if (listIndex < 0 || listIndex >= int32(programLists.size()))
        return kResultFalse;
    return programLists[size_t(listIndex)]->getInfo(info);
}

tresult EditControllerEx1::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    ProgramList* list = getProgramList(listId);
    return list ? list->getProgramName(programIndex, name) : kResultFalse;
}

tresult EditControllerEx1::getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId, String128 value)
{
    ProgramList* list = getProgramList(listId);
    return list ? list->getProgramInfo(programIndex, attributeId, value) : kResultFalse;
}

tresult EditControllerEx1::hasProgramPitchNames(ProgramListID listId, int32 programIndex)
{
    ProgramList* list = getProgramList(listId);
    return list ? list->hasPitchNames(programIndex) : kResultFalse;
}

tresult EditControllerEx1::getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch, String128 name)
{
    ProgramList* list = getProgramList(listId);
    return list ? list->getPitchName(programIndex, midiPitch, name) : kResultFalse;
}

tresult EditControllerEx1::selectUnit(UnitID unitId)
{
    selectedUnit = unitId;
    return kResultTrue;
}

} // namespace Steinberg::Vst
