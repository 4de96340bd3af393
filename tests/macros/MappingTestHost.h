#pragma once
// A parameter table for the mapping manager's headless tests: one instrument with one macro of
// four mapping slots (target, amount, a three-point curve, range and displays per slot) and a
// few targets, as the product declares them, with the macros' names and the reserved parameters
// of the macro page. Writes are stored and heard by listeners the way the controller does it; the
// manager's own origins (8, 9) travel no further.

#include "vodizivudo/src/Macros/IMappingHost.h"
#include "vodizivudo/src/Params/IParamListener.h"

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo::Testing
{

constexpr int32_t kInstrument = 7;
constexpr int32_t kSlots = 4;
constexpr int32_t kPoints = 3;

class MappingTestHost : public IMappingHost, public IParamListenerHost
{
public:
    // Plain parameters: the macro, then the targets.
    static constexpr uint32_t kMacro = 0;
    static constexpr uint32_t kSecondMacro = 1;
    static constexpr uint32_t kCutoff = 2;     // continuous
    static constexpr uint32_t kSwitch = 3;     // two items
    static constexpr uint32_t kLevel = 4;      // continuous
    static constexpr uint32_t kDetune = 5;     // continuous

    // With a knob: controls of one mapping slot, as hardware controllers' knobs are declared:
    // "Knob" (family "Knob_Mapped"), "Direct" (the direct family) and "HwKnob" (the hardware
    // family); the test's mapping configuration must define their families (kKnobConfig).
    explicit MappingTestHost(bool inWithKnob = false)
    {
        AddPlain("Macro1", MacroDescriptor("Macro1"));
        AddPlain("Macro2", MacroDescriptor("Macro2"));
        AddPlain("Cutoff", Plain("Cutoff"));
        ParamDescriptor onOff = Plain("Switch");
        onOff.mItemList = mTable.CreateItemList();
        onOff.mItemList->mTexts = {"Off", "On"};
        AddPlain("Switch", onOff);
        AddPlain("Level", Plain("Level"));
        AddPlain("Detune", Plain("Detune"));
        for (const char* macro : {"Macro1", "Macro2"})
            for (int32_t k = 1; k <= kSlots; ++k)
                AddSlot(macro, k);
        for (const char* name : {"Macro1_Name", "Macro2_Name"})
        {
            ParamDescriptor text = Plain(name);
            text.mMappingRoles = kRoleMacroName;
            text.mDefaultValue.SetData(nullptr, 32);
            Add(ParameterDescriptors::List::kInternal, name, text, 0.0f);
            mValues[Id(name)] = text.mDefaultValue;
        }
        ParamDescriptor assignMode = Plain("MapAssignModeOn");
        assignMode.mItemList = mTable.CreateItemList();
        assignMode.mItemList->mTexts = {"Off", "On"};
        Add(ParameterDescriptors::List::kInternal, "MapAssignModeOn", assignMode, 0.0f);
        ParamDescriptor edited = Plain("Macro Edited");
        edited.mItemList = mTable.CreateItemList();
        edited.mItemList->mTexts = {"Macro 1", "Macro 2"};
        Add(ParameterDescriptors::List::kInternal, "Macro Edited", edited, 0.0f);
        Add(ParameterDescriptors::List::kInternal, "MIDI Assign", Plain("MIDI Assign"), 0.0f);
        Add(ParameterDescriptors::List::kInternal, "MacroAssignedParamIdChanged", Plain("MacroAssignedParamIdChanged"),
            0.0f);
        Add(ParameterDescriptors::List::kInternal, "CurrentMapAssignTargetParamId", Plain("CurrentMapAssignTargetParamId"),
            -1.0f);
        if (!inWithKnob)
            return;
        AddOneSlotControl("Knob", "Knob_Mapped1", kRoleMappable | kRoleMapAssignable);
        // A control linked directly to its target (the direct family, no amount), and the mark of
        // direct mappings changed by the musician.
        AddOneSlotControl("Direct", "__Mapped__1", kRoleMappable);
        Add(ParameterDescriptors::List::kInternal, "HardwareMappingChanged", Plain("HardwareMappingChanged"), 0.0f);
        // A hardware controller's knob, and the choice of the connected controller.
        AddOneSlotControl("HwKnob", "__HW_Mapped__1", kRoleMappable);
        ParamDescriptor controller = Plain("MIDI Controller");
        controller.mItemList = mTable.CreateItemList();
        controller.mItemList->mTexts = {"None", "Tastra"};
        Add(ParameterDescriptors::List::kInternal, "MIDI Controller", controller, 0.0f);
    }
    // The configuration that defines the direct family (its default destination Cutoff, or Level
    // while Switch is on), the hardware family (Cutoff, Detune with the Tastra) and the knob's family (its one destination: Cutoff), with the
    // instrument's links (the last node's): Cutoff switches Switch on (when off) and sets Level;
    // Detune's link names no parameter; Level is called Loudness while Switch is off.
    static constexpr const char* kKnobConfig =
        "<rootnode><param name=\"__Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\">"
        "<condition if=\"Switch\" discrete_value=\"1\" param=\"Level\" display_name=\"Lvl\"/></dest></param>"
        "<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\">"
        "<layout name=\"Tastra\" param=\"Detune\"/></dest></param>"
        "<param name=\"Knob_Mapped\" dest_slot=\"current\"><dest name=\"Cutoff\"/>"
        "<link name=\"Cutoff\" linked_param=\"Switch\" linked_value=\"1\" linked_if_value=\"0\" "
        "linked_param2=\"Level\" linked_value2=\"0.9\"/>"
        "<link name=\"Detune\" linked_param=\"Nothing\" linked_value=\"1\" linked_param2=\"Level\" "
        "linked_value2=\"0.1\"/>"
        "<display param=\"Level\" display_name=\"Loudness\" cond_param=\"Switch\" cond_discrete_value=\"0\"/>"
        "</param></rootnode>";
    // The slot edited ("MapControllerTab") with the hardware's three slot buttons and the split
    // point's mode; before the manager listens to its reserved parameters.
    void AddSlotSelection()
    {
        Add(ParameterDescriptors::List::kInternal, "MapControllerTab", Plain("MapControllerTab"), 0.0f);
        for (const char* button : {"ControllerTabSelect1", "ControllerTabSelect2", "ControllerTabSelect3"})
            Add(ParameterDescriptors::List::kInternal, button, Plain(button), 0.0f);
        Add(ParameterDescriptors::List::kInternal, "SplitPointMode", Plain("SplitPointMode"), 0.0f);
    }
    // The connected hardware controller's name ("MidiControllerName"); before the manager
    // listens to its reserved parameters.
    void AddControllerName()
    {
        ParamDescriptor name = Plain("MidiControllerName");
        name.mDefaultValue.SetData(nullptr, 64);
        Add(ParameterDescriptors::List::kInternal, "MidiControllerName", name, 0.0f);
        mValues[Id("MidiControllerName")] = name.mDefaultValue;
    }
    // What the preset browser answers to a slot chosen on the hardware (none: no preset manager),
    // and what it was asked.
    std::optional<bool> mBrowserTakesSlot;
    std::vector<std::pair<uint32_t, uint32_t>> mSlotRequests;
    std::optional<bool> AskBrowserToSelectSlot(uint32_t inCurrent, uint32_t inRequested) override
    {
        mSlotRequests.emplace_back(inCurrent, inRequested);
        return mBrowserTakesSlot;
    }
    // The edited preset's versions (none: no preset manager).
    std::optional<PresetVersion> mPresetVersion;
    std::optional<PresetVersion> GetEditedPresetVersion() const override { return mPresetVersion; }
    // The edited preset: a test's own record, or else the parameters' values as a host's state
    // brings them (read from a stream: the second mode byte set).
    std::optional<JuceCorvaneLib::PresetData> mPreset;
    const JuceCorvaneLib::PresetData* GetEditedPreset() const override
    {
        if (mPreset)
            return &*mPreset;
        mStatePreset = JuceCorvaneLib::PresetData();
        mStatePreset.mId.mInstrument = kInstrument;
        mStatePreset.mId.mRuntimeByte = 1;
        for (const auto& [name, id] : mIds)
        {
            const ParamValue& value = mValues.at(id);
            if (value.IsFloat())
                mStatePreset.mValues[name] = value.GetFloat();
            else
                mStatePreset.mDataValues[name].assign(reinterpret_cast<const char*>(value.GetData()), value.GetSize());
        }
        return &mStatePreset;
    }
    bool mRestoresEditedSlot = false;
    bool RestoresEditedSlot() const override { return mRestoresEditedSlot; }
    // The hardware controller's table of source values, when the controller has one.
    std::optional<std::map<uint32_t, float>> mHardwareValues;
    bool KeepsHardwareValues() const override { return mHardwareValues.has_value(); }
    void KeepHardwareValue(uint32_t inSource, float inValue) override { (*mHardwareValues)[inSource] = inValue; }
    // A continuous parameter by absolute id (bit 31 for an internal one), of a part (slot 1 or 2)
    // or of an older numbering; and an instrument of a part whose first macro "__Macro1" has the index.
    void AddParamAt(uint32_t inId)
    {
        mPartDescriptors.push_back(std::make_unique<ParamDescriptor>(Plain("Param" + std::to_string(inId))));
        mDescriptors[inId] = mPartDescriptors.back().get();
        mValues[inId] = ParamValue(0.5f);
    }
    void AddPartInstrument(int32_t inInstrument, uint32_t inFirstMacro)
    {
        ParameterDescriptors& table = mPartInstruments[inInstrument];
        while (table.GetVstDescriptors().size() < inFirstMacro)
            table.AddDescriptor(ParameterDescriptors::List::kVst, Plain("P" + std::to_string(table.GetVstDescriptors().size())),
                                table.NextIndex(ParameterDescriptors::List::kVst));
        table.AddDescriptor(ParameterDescriptors::List::kVst, Plain("__Macro1"), table.NextIndex(ParameterDescriptors::List::kVst));
    }
    // A macro's name as the editor's text box stores it: the text, zeros up to the size.
    void SetName(uint32_t inId, const std::string& inText)
    {
        std::string bytes = inText;
        bytes.resize(32, '\0');
        mValues[inId].SetData(bytes.data(), bytes.size());
    }
    // The records written into "MacroAssignedParamIdChanged": parameter id, flag.
    std::vector<std::pair<int32_t, int32_t>> mMarks;

    // --- The test's view ---
    uint32_t Id(const std::string& inName) const { return mIds.at(inName); }
    uint32_t SlotParam(const char* inKind, int32_t inSlot, const char* inMacro = "Macro1") const
    {
        return Id(std::string(inMacro) + "_" + inKind + std::to_string(inSlot));
    }
    uint32_t Curve(int32_t inSlot, const std::string& inPart, const char* inMacro = "Macro1") const
    {
        return Id(std::string(inMacro) + "_Curve" + std::to_string(inSlot) + "_" + inPart);
    }
    float Float(uint32_t inId) const { return mValues.at(inId).GetFloat(); }
    void Set(uint32_t inId, float inValue) { mValues[inId] = ParamValue(inValue); }
    void SetStored(uint32_t inId, int32_t inTarget)
    {
        mValues[inId].SetData(&inTarget, sizeof(inTarget));
    }
    int32_t Stored(uint32_t inId) const
    {
        int32_t target = -1;
        std::memcpy(&target, mValues.at(inId).GetData(), sizeof(target));
        return target;
    }
    // A change from outside the manager, heard as the controller tells its listeners.
    void Change(int32_t inOrigin, uint32_t inId, float inValue)
    {
        Set(inId, inValue);
        Notify(inId, inOrigin);
    }
    bool IsListened(uint32_t inId) const { return mListeners.count(inId) != 0; }

    std::vector<std::pair<uint32_t, int32_t>> mWrites;   // id, origin
    std::map<uint32_t, std::string> mTitles;             // what the host was told to show
    int mPresetModified = 0;
    std::vector<uint32_t> mGestures;

    // --- IMappingHost ---
    const ParameterDescriptors* GetInstrumentDescriptors(int32_t inInstrumentId) const override
    {
        if (const auto part = mPartInstruments.find(inInstrumentId); part != mPartInstruments.end())
            return &part->second;
        return inInstrumentId == kInstrument ? &mTable : nullptr;
    }
    int32_t GetSlotInstrumentId(uint32_t inSlot) const override { return inSlot == 0 ? kInstrument : 0; }
    const ParamDescriptor* GetDescriptor(uint32_t inId) const override
    {
        const auto it = mDescriptors.find(inId);
        return it != mDescriptors.end() ? it->second : nullptr;
    }
    ParamValue GetValue(uint32_t inId) const override
    {
        const auto it = mValues.find(inId);
        return it != mValues.end() ? it->second : ParamValue(0.0f);
    }
    void WriteValue(int32_t inOrigin, uint32_t inId, const ParamValue& inValue) override
    {
        if (mDescriptors.count(inId) == 0)
            return;
        mValues[inId] = inValue;
        mWrites.emplace_back(inId, inOrigin);
        if (inId == Id("MacroAssignedParamIdChanged") && inValue.GetSize() == 8)
        {
            int32_t record[2] = {0, 0};
            std::memcpy(record, inValue.GetData(), sizeof(record));
            mMarks.emplace_back(record[0], record[1]);
        }
        Notify(inId, inOrigin);
    }
    void BeginEdit(uint32_t inId) override
    {
        mEditing = true;
        mGestures.push_back(inId);
    }
    void EndEdit(uint32_t) override { mEditing = false; }
    bool IsEditing() const override { return mEditing; }
    bool Listen(uint32_t inId, IParamListener& inListener) override
    {
        if (mDescriptors.count(inId) == 0)
            return false;
        mListeners[inId] = &inListener;
        inListener.mRegistrations[inId] = this;
        return true;
    }
    std::optional<uint32_t> FindReservedParam(const std::string& inName) const override
    {
        const auto it = mIds.find(inName);
        return it != mIds.end() ? std::optional<uint32_t>(it->second) : std::nullopt;
    }
    void SetDisplayedName(uint32_t inId, const std::string& inText) override { mTitles[inId] = inText; }
    void MarkPresetModified() override { ++mPresetModified; }
    void RemoveListener(uint32_t inParamId, IParamListener*) override { mListeners.erase(inParamId); }

private:
    static ParamDescriptor Plain(const std::string& inName)
    {
        ParamDescriptor descriptor;
        descriptor.mName = inName;
        descriptor.mDisplayName = inName;
        return descriptor;
    }
    static ParamDescriptor MacroDescriptor(const std::string& inName)
    {
        ParamDescriptor descriptor = Plain(inName);
        descriptor.mMappingRoles = kRoleMappable | kRoleMapAssignable;
        descriptor.mMappingParam = inName + "_Mapped1";
        descriptor.mNbMapping = kSlots;
        return descriptor;
    }
    // A source of one mapping slot and its slot parameter (empty).
    void AddOneSlotControl(const std::string& inName, const std::string& inSlot, uint64_t inRoles)
    {
        ParamDescriptor control = Plain(inName);
        control.mMappingRoles = inRoles;
        control.mMappingParam = inSlot;
        control.mNbMapping = 1;
        AddPlain(inName, control);
        ParamDescriptor slot = Plain(inSlot);
        slot.mMappingRoles = kRoleMappingParam;
        slot.mMappableParam = inName;
        Add(ParameterDescriptors::List::kInternal, slot.mName, slot, 0.0f);
        SetStored(Id(slot.mName), -1);
    }
    void AddPlain(const std::string& inName, ParamDescriptor inDescriptor)
    {
        Add(ParameterDescriptors::List::kVst, inName, std::move(inDescriptor), 0.5f);
    }
    void AddRole(const std::string& inName, uint64_t inRole, const char* inMacro, int32_t inSlot, float inDefault,
                 ItemList* inItems = nullptr)
    {
        ParamDescriptor descriptor = Plain(inName);
        descriptor.mMappingRoles = inRole;
        descriptor.mMappableParam = inMacro;
        descriptor.mMappingIndex = inSlot - 1;
        descriptor.mItemList = inItems;
        Add(ParameterDescriptors::List::kInternal, inName, std::move(descriptor), inDefault);
    }
    void AddSlot(const char* inMacro, int32_t k)
    {
        const std::string stem = std::string(inMacro) + "_";
        ParamDescriptor target = Plain(stem + "Mapped" + std::to_string(k));
        target.mMappingRoles = kRoleMappingParam;
        target.mMappableParam = inMacro;
        const int32_t none = -1;
        target.mDefaultValue.SetData(&none, sizeof(none));
        Add(ParameterDescriptors::List::kInternal, target.mName, target, 0.0f);
        SetStored(Id(target.mName), -1);
        AddRole(stem + "Amount" + std::to_string(k), kRoleMappingAmount, inMacro, k, 1.0f);
        ItemList* points = mTable.CreateItemList();
        points->mTexts = {"1", "2", "3"};
        const std::string curve = stem + "Curve" + std::to_string(k) + "_";
        AddRole(curve + "Points", kRoleMappingAmountEnv, inMacro, k, 0.5f, points);
        for (const char* axis : {"X", "Y"})
            for (int32_t i = 1; i <= kPoints; ++i)
                AddRole(curve + axis + std::to_string(i), kRoleMappingAmountEnv, inMacro, k, i == 1 ? 0.0f : 1.0f);
        AddRole(stem + "Min" + std::to_string(k), kRoleMappingMinValue, inMacro, k, 0.0f);
        AddRole(stem + "Max" + std::to_string(k), kRoleMappingMaxValue, inMacro, k, 1.0f);
        AddRole(stem + "Base" + std::to_string(k), kRoleMappingBaseValue, inMacro, k, 0.0f);
        AddRole(stem + "Value" + std::to_string(k), kRoleMappingTotalValue, inMacro, k, 0.0f);
    }
    void Add(ParameterDescriptors::List inList, const std::string& inName, ParamDescriptor inDescriptor, float inValue)
    {
        const uint32_t index = mTable.NextIndex(inList);
        mTable.AddDescriptor(inList, std::move(inDescriptor), index);
        mIds[inName] = index;
        mValues[index] = ParamValue(inValue);
        const auto& list = inList == ParameterDescriptors::List::kVst ? mTable.GetVstDescriptors()
                                                                      : mTable.GetInternalDescriptors();
        mDescriptors[index] = &list.back();
    }
    void Notify(uint32_t inId, int32_t inOrigin)
    {
        const auto it = mListeners.find(inId);
        if (it != mListeners.end())
            it->second->OnParamChanged(inId, mValues[inId], inOrigin);
    }

    ParameterDescriptors mTable;
    std::map<int32_t, ParameterDescriptors> mPartInstruments;
    std::vector<std::unique_ptr<ParamDescriptor>> mPartDescriptors;
    std::map<std::string, uint32_t> mIds;
    std::map<uint32_t, const ParamDescriptor*> mDescriptors;
    std::map<uint32_t, ParamValue> mValues;
    std::map<uint32_t, IParamListener*> mListeners;
    bool mEditing = false;
    mutable JuceCorvaneLib::PresetData mStatePreset;
};

} // namespace Corvane::VodizivUdo::Testing
