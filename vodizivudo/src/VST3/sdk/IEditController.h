/*
 * Declares how the host reads and changes parameters, programs and units, and how the controller
 * reports back. Parameter values are normalized to 0..1, with conversion to plain numbers and text
 * left to the controller. Changes from the host arrive through setParamNormalized, while edits
 * made in the editor go out through the IComponentHandler that setComponentHandler supplied.
 * ParameterInfo::unitId ties a parameter to a UnitInfo, whose programListId in turn names a
 * program list.
 */
#pragma once
// Edit-controller side interfaces: the controller, the host's component handler, MIDI mapping and
// unit information (travesty edit_controller.h and unit.h layouts). IEditController2 is not in
// travesty and is declared here with its published id and slot order.

#include "vodizivudo/src/VST3/sdk/IComponent.h"

#include <travesty/edit_controller.h>
#include <travesty/unit.h>

namespace Steinberg {
// Only pointers to it are used here, so the declaration suffices and the view header stays out.
class IPlugView;
}

namespace Steinberg::Vst {

using KnobMode = int32;
using CtrlNumber = int16;
using ProgramListID = int32;

// Bits that can be joined with OR in one restartComponent call, for example kLatencyChanged |
// kIoChanged.
enum RestartFlags {
    kReloadComponent = V3_RESTART_RELOAD_COMPONENT, kIoChanged = V3_RESTART_IO_CHANGED,
    kParamValuesChanged = V3_RESTART_PARAM_VALUES_CHANGED, kLatencyChanged = V3_RESTART_LATENCY_CHANGED,
    kParamTitlesChanged = V3_RESTART_PARAM_TITLES_CHANGED, kMidiCCAssignmentChanged = V3_RESTART_MIDI_CC_ASSIGNMENT_CHANGED,
    kNoteExpressionChanged = V3_RESTART_NOTE_EXPRESSION_CHANGED, kIoTitlesChanged = V3_RESTART_IO_TITLES_CHANGED,
    kPrefetchableSupportChanged = V3_RESTART_PREFETCHABLE_SUPPORT_CHANGED, kRoutingInfoChanged = V3_RESTART_ROUTING_INFO_CHANGED
};

constexpr UnitID kRootUnitId = 0;
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;
// All 32 bits set, reserved as the mark for no parameter; a real parameter must not use it.
// ParameterValueQueue holds it until setParamID is called.
constexpr ParamID kNoParamId = 0xFFFFFFFF;

struct ParameterInfo
{
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // 0 means continuous; otherwise the parameter has stepCount + 1 values. With 3 steps the
    // normalized values are 0, 1/3, 2/3 and 1.
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
    enum ParameterFlags {
        kNoFlags = 0, kCanAutomate = V3_PARAM_CAN_AUTOMATE, kIsReadOnly = V3_PARAM_READ_ONLY,
        kIsWrapAround = V3_PARAM_WRAP_AROUND, kIsList = V3_PARAM_IS_LIST, kIsHidden = V3_PARAM_IS_HIDDEN,
        kIsProgramChange = V3_PARAM_PROGRAM_CHANGE, kIsBypass = V3_PARAM_IS_BYPASS
    };
};
static_assert(sizeof(ParameterInfo) == sizeof(v3_param_info) && offsetof(ParameterInfo, flags) == offsetof(v3_param_info, flags));

// One gesture is beginEdit, one or more performEdit calls, then endEdit with the same id, so the
// host can record it as a single automation edit.
class IComponentHandler : public FUnknown
{
public:
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(int32 flags) = 0;
    LUMO_TRAVESTY_IID(v3_component_handler_iid);
};

class IComponentHandler2 : public FUnknown
{
public:
    virtual tresult setDirty(TBool state) = 0;
    virtual tresult requestOpenEditor(FIDString name = "editor") = 0;
    virtual tresult startGroupEdit() = 0;
    virtual tresult finishGroupEdit() = 0;
    LUMO_TRAVESTY_IID(v3_component_handler2_iid);
};

class IEditController : public IPluginBase
{
public:
    // Receives what IComponent::getState wrote, so that the controller can show the processor's
    // values; setState and getState below carry the controller's own data.
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual int32 getParameterCount() = 0;
    virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    // An array parameter is a pointer in C++: sizeof(string) is the size of a pointer, not 256
    // bytes, so bound writes by 128 units.
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
    virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    // The returned view carries a reference that the caller must release.
    virtual IPlugView* createView(FIDString name) = 0;
    LUMO_TRAVESTY_IID(v3_edit_controller_iid);
};

class IEditController2 : public FUnknown
{
public:
    enum KnobModes { kCircularMode = 0, kRelativCircularMode, kLinearMode };
    virtual tresult setKnobMode(KnobMode mode) = 0;
    // A nonzero onlyCheck asks whether help exists without opening it; openAboutBox works alike.
    virtual tresult openHelp(TBool onlyCheck) = 0;
    virtual tresult openAboutBox(TBool onlyCheck) = 0;
    LUMO_INTERFACE_IID(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
};

class IMidiMapping : public FUnknown
{
public:
    virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber, ParamID& id) = 0;
    LUMO_TRAVESTY_IID(v3_midi_mapping_iid);
};

struct UnitInfo
{
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};
static_assert(sizeof(UnitInfo) == sizeof(v3_unit_info) && offsetof(UnitInfo, programListId) == offsetof(v3_unit_info, program_list_id));

struct ProgramListInfo
{
    ProgramListID id;
    String128 name;
    int32 programCount;
};
static_assert(sizeof(ProgramListInfo) == sizeof(v3_program_list_info));

class IUnitInfo : public FUnknown
{
public:
    virtual int32 getUnitCount() = 0;
    virtual tresult getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 getProgramListCount() = 0;
    virtual tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    virtual tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
    virtual tresult getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId, String128 attributeValue) = 0;
    virtual tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch, String128 name) = 0;
    virtual UnitID getSelectedUnit() = 0;
    virtual tresult selectUnit(UnitID unitId) = 0;
    virtual tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel, UnitID& unitId) = 0;
    // Both kinds of id are int32, so the type does not tell which one was passed.
    virtual tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;
    LUMO_TRAVESTY_IID(v3_unit_information_iid);
};

} // namespace Steinberg::Vst
