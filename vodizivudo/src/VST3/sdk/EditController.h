/*
 * Declares an edit controller whose default answers a derived class overrides where it has more to
 * offer; state, view, help and about box calls report nothing by default. The base keeps the
 * parameters and two pointers to the host's handler, and EditControllerEx1 puts units and program
 * lists on top. These containers start empty and are emptied again by terminate, the outer layer
 * first.
 */
#pragma once
// The edit controller base and its extension with units and program lists.

#include "vodizivudo/src/VST3/sdk/ComponentBase.h"
#include "vodizivudo/src/VST3/sdk/IEditController.h"
#include "vodizivudo/src/VST3/sdk/ParameterContainer.h"
#include "vodizivudo/src/VST3/sdk/Unit.h"

#include <map>
#include <vector>

namespace Steinberg::Vst {

// The declaration is enough here because the view notices pass the editor as a pointer.
class EditorView;

// Host calls arrive on the host's main thread; getParamNormalized may also come from others.
class EditController : public ComponentBase, public IEditController, public IEditController2
{
public:
    EditController() = default;
    ~EditController() override = default;

    tresult queryInterface(const TUID iid, void** obj) override;
    // Each interface base brings its own addRef and release; these overrides send them all to the
    // one count kept by the base class.
    REFCOUNT_METHODS(ComponentBase)

    tresult initialize(FUnknown* context) override;
    // Releases the parameters and the component handlers, then the host context.
    tresult terminate() override;

    // A controller that keeps state must override these three methods; the stream is not touched
    // here.
    tresult setComponentState(IBStream* state) override { return kNotImplemented; }
    tresult setState(IBStream* state) override { return kNotImplemented; }
    tresult getState(IBStream* state) override { return kNotImplemented; }
    int32 getParameterCount() override { return parameters.getParameterCount(); }
    tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult getParamStringByValue(ParamID tag, ParamValue valueNormalized, String128 string) override;
    tresult getParamValueByString(ParamID tag, TChar* string, ParamValue& valueNormalized) override;
    ParamValue normalizedParamToPlain(ParamID tag, ParamValue valueNormalized) override;
    ParamValue plainParamToNormalized(ParamID tag, ParamValue plainValue) override;
    ParamValue getParamNormalized(ParamID tag) override;
    tresult setParamNormalized(ParamID tag, ParamValue value) override;
    tresult setComponentHandler(IComponentHandler* handler) override;
    // Null means there is no editor; a derived class with a view returns it from its override.
    IPlugView* createView(FIDString name) override { return nullptr; }

    tresult setKnobMode(KnobMode mode) override;
    tresult openHelp(TBool onlyCheck) override { return kResultFalse; }
    tresult openAboutBox(TBool onlyCheck) override { return kResultFalse; }

    // Notices of the editor view (EditorView calls them).
    virtual void editorDestroyed(EditorView* editor) {}
    virtual void editorAttached(EditorView* editor) {}
    virtual void editorRemoved(EditorView* editor) {}

    // Forwards to the host's component handler; kResultFalse without one.
    virtual tresult beginEdit(ParamID tag);
    virtual tresult performEdit(ParamID tag, ParamValue valueNormalized);
    virtual tresult endEdit(ParamID tag);
    // This and the next three calls need componentHandler2 and answer kNotImplemented without it,
    // unlike the three edit calls above.
    virtual tresult startGroupEdit();
    virtual tresult finishGroupEdit();
    virtual tresult setDirty(TBool state);
    virtual tresult requestOpenEditor(FIDString name = "editor");

    // The tag-based methods look up through this virtual call, so one override can serve
    // parameters kept outside the container. The result is null for an unknown tag, and the
    // callers test for that.
    virtual Parameter* getParameterObject(ParamID tag) { return parameters.getParameter(tag); }
    virtual tresult getParameterInfoByTag(ParamID tag, ParameterInfo& info);
    // The pointer is borrowed: no reference is added, and it is null before setComponentHandler
    // and after terminate.
    IComponentHandler* getComponentHandler() const { return componentHandler.get(); }

    static KnobMode getHostKnobMode() { return hostKnobMode; }

protected:
    ParameterContainer parameters;
    IPtr<IComponentHandler> componentHandler;
    // Queried from componentHandler, so the two are set and cleared together.
    IPtr<IComponentHandler2> componentHandler2;
    static KnobMode hostKnobMode;
};

// Units and program lists are owned through counted pointers and handed to the host by index or by
// list id.
class EditControllerEx1 : public EditController, public IUnitInfo
{
public:
    EditControllerEx1() = default;
    ~EditControllerEx1() override;

    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(EditController)

    // Releases units and program lists, then the edit controller's resources.
    tresult terminate() override;

    // Releases and forgets every unit, then every program list.
    void removeAllUnitsAndProgramLists();
    // Takes over the caller's reference.
    bool addUnit(Unit* unit);
    // Takes over the caller's reference too. Both add methods return false just for a null
    // pointer, and nothing is stored then.
    bool addProgramList(ProgramList* list);
    // Returns a borrowed pointer, or null for an unknown id; it can dangle once the lists are
    // removed.
    ProgramList* getProgramList(ProgramListID listId) const;
    // Tells the host that a program's data changed (restartComponent with kParamValuesChanged).
    tresult notifyProgramListChange(ProgramListID listId, int32 programIndex = -1);

    int32 getUnitCount() override { return int32(units.size()); }
    tresult getUnitInfo(int32 unitIndex, UnitInfo& info) override;
    int32 getProgramListCount() override { return int32(programLists.size()); }
    tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
    tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;
    tresult getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId, String128 attributeValue) override;
    tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
    tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch, String128 name) override;
    UnitID getSelectedUnit() override { return selectedUnit; }
    tresult selectUnit(UnitID unitId) override;
    tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel, UnitID& unitId) override
    {
        // No bus is tied to a unit here, and unitId is left unwritten.
        return kResultFalse;
    }
    tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) override { return kResultFalse; }

protected:
    // The order of adding is the index order the host sees.
    std::vector<IPtr<Unit>> units;
    std::vector<IPtr<ProgramList>> programLists;
    // Maps a list id to its position in programLists. Positions stay right because lists are
    // appended or cleared as a whole; erasing a single one would shift those behind it.
    std::map<ProgramListID, size_t> programIndexMap;
    UnitID selectedUnit = kRootUnitId;
};

} // namespace Steinberg::Vst
