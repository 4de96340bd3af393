/*
 * Declares the records that group parameters and name programs. Units refer to their parent and
 * program list by id, not by pointer, so whoever creates them must keep the ids consistent.
 */
#pragma once
// Units (parameter groups) and program lists of an edit controller.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IEditController.h"

#include <map>
#include <string>
#include <vector>

namespace Steinberg::Vst {

// A forward declaration is enough, as getParameter only returns a pointer.
class Parameter;

class Unit : public FObject
{
public:
    Unit(const String128 name, UnitID unitId, UnitID parentUnitId = kRootUnitId, ProgramListID programListId = kNoProgramListId);
    explicit Unit(const UnitInfo& info);

    virtual const UnitInfo& getInfo() const { return info; }
    UnitID getID() const { return info.id; }
    // Changes this record alone: units that name the old id as their parent keep it.
    void setID(UnitID newID) { info.id = newID; }
    // Points into info, so a later setName changes the text behind it.
    const TChar* getName() const { return info.name; }
    void setName(const String128 newName);
    ProgramListID getProgramListID() const { return info.programListId; }
    void setProgramListID(ProgramListID newID) { info.programListId = newID; }

protected:
    UnitInfo info;
};

class ProgramList : public FObject
{
public:
    ProgramList(const String128 name, ProgramListID listId, UnitID unitId);

    virtual tresult getInfo(ProgramListInfo& info);
    ProgramListID getID() const { return id; }
    // The text belongs to the list, so the pointer must not outlive it.
    const TChar* getName() const { return name.c_str(); }
    int32 getCount() const { return int32(programNames.size()); }

    // Index of the new program.
    virtual int32 addProgram(const String128 name);
    virtual tresult getProgramName(int32 programIndex, String128 name);
    virtual tresult setProgramName(int32 programIndex, const String128 name);
    virtual tresult getProgramInfo(int32 programIndex, CString attributeId, String128 value);
    virtual bool setProgramInfo(int32 programIndex, CString attributeId, const String128 value);
    // No program has pitch names by default; a subclass that offers them overrides this and
    // getPitchName together.
    virtual tresult hasPitchNames(int32 programIndex) { return kResultFalse; }
    virtual tresult getPitchName(int32 programIndex, int16 midiPitch, String128 name) { return kResultFalse; }

    // A new list parameter (one text per program) whose id is the list id, for the caller to own.
    virtual Parameter* getParameter();

protected:
    std::u16string name;
    ProgramListID id;
    UnitID unitId;
    // The position is the program index, and getCount reads this vector.
    std::vector<std::u16string> programNames;
    // Attribute id to value for each program; must stay as long as programNames.
    std::vector<std::map<std::string, std::u16string>> programInfos;
};

} // namespace Steinberg::Vst
