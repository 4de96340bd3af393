#pragma once
// The macro and mapping manager: for each of the three instrument slots, which parameters are
// mapping sources (macros), which target each mapping slot drives, with which amount, range and
// curve, and the arithmetic that turns a source's value into its targets' values.
//
// A target keeps a base value; every mapping slot that drives it adds the source value passed
// through the slot's curve and scaled by the slot's amount A = 2a - 1; the sum is clamped to
// [0, 1]. Amounts, ranges, curve points and displays are plug-in parameters themselves, so
// presets and the host's state carry a mapping without any further file.
//
// Records: each slot has a current and a staged SlotRecord; InitializeSlot builds the staged
// one from the instrument's descriptors, SwapSlotRecords brings it into force.
// Threads: message thread only (the controller posts other threads' writes there).

#include "vodizivudo/src/Macros/AudioMappingTable.h"
#include "vodizivudo/src/Macros/IMappingHost.h"
#include "vodizivudo/src/Macros/MappingRecords.h"
#include "vodizivudo/src/VST3/IParamMappingManager.h"
#include "vodizivudo/src/actions/IParamAction.h"

#include <array>
#include <atomic>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace Corvane::VodizivUdo
{

class MacroContentPanelHooks;

class ParamMappingMgr : public IParamMappingManager, public IParamAction
{
public:
    static constexpr uint32_t kSlotCount = 3;
    // Origin codes of the manager's own writes: 8 shown only, 9 also told to the host and the
    // engine, 11 an edit gesture; 2 the propagation of a change.
    static constexpr int32_t kOriginPropagate = 2;
    static constexpr int32_t kOriginShown = 8;
    static constexpr int32_t kOriginTold = 9;
    static constexpr int32_t kOriginGesture = 11;

    explicit ParamMappingMgr(IMappingHost& inHost);
    ~ParamMappingMgr() override;

    // --- Lifecycle ---
    // Reads the mapping configuration of the resources folder once; true when already done.
    // Errors of the configuration throw CException.
    bool Init(int32_t inInstrumentId, const std::string& inResourcesFolder);
    void Terminate();
    bool IsInitialised() const { return mInitialised; }
    // The controller is ready: from now on ReloadSlots works.
    void SetControllerReady(bool inReady) { mControllerReady = inReady; }
    bool BuildSlot(uint32_t inSlot, int32_t inInstrumentId);
    void ClearSlot(uint32_t inSlot, bool inUnmapSlot0Macros);
    // Brings the stored mappings into force after start-up, a stored state (part 0) or a preset
    // loaded into a part (0: the whole preset, 1 or 2: that part): the slots the preset fills, in
    // the order parts first, each with the rebuilds DetectPresetMappings asks for; inAfterSlot
    // runs after each slot. Nothing before the controller is ready or while it applies a state.
    void ReloadSlots(uint32_t inPart = 0, const std::function<void()>& inAfterSlot = {});
    // The same without rebuilding anything from the defaults (the edited preset changed some
    // other way: saved, converted, put back by an undo): what the slots store comes into force.
    void ReloadStoredSlots();
    // Another hardware controller connected: the slots are reloaded as after the edited preset's
    // load, except that the macros keep what they store (the preset record may be older than the
    // musician's edits, and a controller has nothing to do with the macros).
    void ReloadForController();
    // Which rebuilds a load of a slot performs, from the edited preset: the direct and hardware
    // families' default destinations, the instrument's default macros, and the hardware family's
    // alternates; inPart is the part that was replaced (0: the whole preset).
    struct SlotLoadOptions
    {
        bool mMappings = false;
        bool mMacros = false;
        bool mAlternateHardware = false;
    };
    // ioAnyMacros is only ever set: a preset of its own macros holds values a load did not make.
    SlotLoadOptions DetectPresetMappings(const JuceCorvaneLib::PresetData& inPreset, uint32_t inPart, uint32_t inSlot,
                                         bool& ioAnyMacros) const;

    // --- Configuration (mapping.pref.xml) ---
    void LoadConfig(const std::string& inResourcesFolder);
    // The families of a node; false when the load stopped at an error (the family being read
    // is dropped then, those read before stay).
    bool LoadMappedParams(const rapidxml::xml_node<char>& inNode, const std::string& inPrefix, int32_t inRepetition);
    const std::vector<MappedParam>& GetDefinitions() const { return mMappedParams; }
    // The "instrument" children of a family: a page of destinations per instrument (by its id),
    // the instrument's own rules and default macros where it is the one of slot 0. False for an
    // unknown instrument name or an instrument without destinations (the multi-instrument
    // without any ends the list instead).
    bool LoadInstrumentMappings(const rapidxml::xml_node<char>& inParam, std::vector<std::vector<MappingDest>>& outPages);
    // The page of a family's destinations that applies in the current slot: 0 for a family of
    // one page, the current slot's instrument for one by instrument, the slot for one by slot
    // (another type throws std::out_of_range). GetCurrentPage: that page, empty when the family
    // has none for it.
    uint32_t GetCurrentMappingPage(int32_t inType) const;
    const std::vector<MappingDest>& GetCurrentPage(const MappedParam& inDefinition) const;
    const std::vector<MappingMacro>& GetDefaultMacros() const { return mDefaultMacros; }
    // A range or curve text: a number, or a formula of the target's value "_CUR_"; empty gives
    // the default, a failure -1 (logged).
    static float EvaluateMacroFormula(const std::string& inText, float inCurrent, float inDefault);
    // The instrument's links, display names, display rules and bipolar parameters: what the
    // last mapping node of the file says (the file describes the product's one instrument).
    const InstrumentMappingInfo& GetInstrumentInfo() const { return mInstrumentInfo; }

    // --- Records ---
    const SlotRecord& GetSlot(uint32_t inSlot) const { return mSlots.at(inSlot); }
    const SlotRecord& GetStagedSlot(uint32_t inSlot) const { return mStagedSlots.at(inSlot); }
    uint32_t GetEditedSlot() const { return mEditedSlot; }
    bool ConsumeMappingChanged() { return mMappingChanged.exchange(false); }

    // --- Queries ---
    // The family of a record's macro k (from 0); null when it has none.
    static const MappingFamily* FindMacroFamily(const SlotRecord& inRecord, size_t inMacro);
    // A copy of the edited macro's family ("Macro Edited") of slot 0, or of the edited slot;
    // false without "Macro Edited" or without such a family.
    bool CopySelectedMacroFamily(MappingFamily& outFamily) const;
    bool CopySelectedMacroFamilyOfEditedSlot(MappingFamily& outFamily) const;
    // Whether a macro of the edited slot drives a parameter, or an internal one.
    bool AnyMacroSlotMapped() const;
    bool AnyMacroSlotMappedToInternal() const;
    // Adds the id unless the list holds it; true when it did already.
    static bool AddUniqueId(std::vector<int32_t>& ioIds, int32_t inId);
    // The n-th target of a source (absolute id); false when the slot is empty.
    bool FindTargetAt(uint32_t inSource, size_t inIndex, int32_t& outTarget) const;
    // The only target of a source with one mapping slot.
    bool FindSingleTarget(uint32_t inSource, int32_t& outTarget) const;
    void CollectMappingsOfParam(int32_t inTarget, SlotMappingList& outList) const;
    std::vector<int32_t> GetSourcesMappedTo(int32_t inTarget) const;
    // The mapping slot n of a source: its slot parameter and its entry.
    bool GetMappingSlot(uint32_t inSource, size_t inIndex, int32_t& outSlotParam, MappingListEntry& outEntry) const;
    // The mapping-slot parameter of a source's n-th slot (-1 when there is none).
    int32_t GetMappingSlotParam(uint32_t inSource, size_t inIndex) const;
    uint64_t GetMappingCount(uint32_t inSource) const;

    // --- Arithmetic ---
    float EvaluateCurveContribution(const MappingListEntry& inEntry, int32_t inTarget) const;
    // A = 2a - 1 of an amount parameter (-1 for one holding data).
    float AmountOf(int32_t inAmountParam) const;
    CurvePoints ReadCurve(const MacroEnvelope& inCurve, int32_t inTarget) const;
    void ApplyModulation(int32_t inOrigin, int32_t inTarget, float inBase);
    void SetTargetValue(int32_t inOrigin, int32_t inTarget, const ParamValue& inValue);
    void PropagateSourceValue(uint32_t inSource, const ParamValue& inValue);
    void SetSourceParamValue(int32_t inOrigin, uint32_t inSource, const ParamValue& inValue);
    // The alternative of a destination that the slot's parameters choose: the first condition
    // that holds gives its parameter, display name and envelope; one that does not hold but has
    // an else parameter gives that; otherwise the destination itself.
    MappingDest SelectDestinationVariant(const MappingDest& inDefault, uint32_t inSlot) const;
    // The instrument's link rules after a control moved its target: the parameters linked to the
    // target take their values (a switched-off section turns on when a control reaches into it).
    void ApplyLinkedParams(int32_t inOrigin, int32_t inTarget);
    void OnRangeParamChanged(int32_t inOrigin, uint32_t inId, const ParamValue& inValue);
    void SetBaseValue(int32_t inId, float inBase);
    float GetOrAddBaseValue(int32_t inId, float inBase);
    std::optional<float> FindBaseValue(int32_t inId) const;
    void ResetMappingParams(const MappingListEntry& inEntry);
    // Makes the curve pass through (x, y); whether it changed.
    bool InsertCurvePoint(const MacroEnvelope& inCurve, float inX, float inY);

    // --- Edits ---
    // Maps a target into mapping slot n of a source (-1 clears the slot).
    // One step of the controller's history, made by the edit a gesture of the editor makes; the
    // mapping itself goes into the history as one change of the step.
    void SetMappedParameterModel(uint32_t inSource, int32_t inTarget, int32_t inIndex);
    // The same as an edit of the musician's: the edited preset is marked modified too.
    void SetMappedParameterModelAndNotify(uint32_t inSource, int32_t inTarget, int32_t inIndex);
    // Maps a parameter into the one mapping slot of the control being assigned (the current
    // target); a source that drives that control names the new target, which keeps its value.
    void AssignToMapAssignTarget(int32_t inTarget);
    // Maps, by parameter names, a target of the source's destination slot into mapping slot n of
    // a source of the current slot (-1: the only slot); a target that is a source itself stands
    // for its own target, inDepth levels deep. An unknown target clears the slot. False when the
    // source is unknown or the target's name is.
    bool MapByNames(const std::string& inSource, const std::string& inTarget, int32_t inIndex, int32_t inDepth);
    // A repair of presets of older versions, for their loaders: the slots of a macro whose stored
    // range reaches outside [0, 1] are mapped again, which gives them the whole range and keeps
    // their targets' values. The macro becomes the edited one. True when any slot was mapped again.
    // Not run on every load: a range's maximum is base + A, past 1 in many a sound mapping.
    bool FixMacroMappings(uint32_t inSlot, size_t inMacro);
    // The host's title of a source follows its only target (its own name without one); the
    // sources linked to it without an amount follow too.
    void RefreshMappedNames(int32_t inSource);
    void BeginUndoStep(const std::string& inName) { mHost.BeginUndoStep(inName); }
    void EndUndoStep() { mHost.EndUndoStep(); }

    // --- Editor ---
    // A parameter a source can be mapped to: the part it belongs to (0 the instrument, 1 and 2
    // the parts; 3 or more a declaration error, offered nowhere), its section, its label and the
    // part's prefix that a menu showing prefixes puts before the label.
    struct MappingCandidate
    {
        int32_t mId;
        std::string mGroup;
        std::string mLabel;
        int32_t mPart = 0;
        std::string mPrefix;
    };
    // The destinations of the source's family page and the targets chosen by hand it does not
    // offer, or, for a family without any, every
    // host-visible automatable parameter of the slot's instrument that is no mapping parameter
    // itself; in their order.
    std::vector<MappingCandidate> ListMappingCandidates(uint32_t inSource) const;
    void RecordParamSelector(uint32_t inSource, IParamSelectorLabel* inLabel);
    void RemoveParamSelector(IParamSelectorLabel* inLabel);
    void SetPanelHooks(MacroContentPanelHooks* inPanel) { mPanel = inPanel; }
    // The name a mapping shows for a parameter: a display rule of the instrument that holds, the
    // text of its display parameter, the name of what a one-slot control drives, a macro's name,
    // or its display name; with the family's prefix of the slot it lies in.
    std::string GetParamMappingLabel(int32_t inId, bool inWithPrefix = true) const;
    std::string GetParamDisplayName(int32_t inId, std::string& ioPrefix, int32_t inDepth) const;
    void UpdateMappingLabel(int32_t inSource, int32_t inTarget, int32_t inIndex);
    // What a selector of the source shows for that target (-1: none).
    SelectorTarget DescribeSelectorTarget(int32_t inSource, int32_t inTarget) const;
    // The edited preset holds two parts (a player's multi preset with both filled): the macro
    // panel names the part of a part's target.
    bool ShowsPartPrefixes() const;
    // The position (from 0) of a source among its slot's macros; none for another parameter.
    std::optional<size_t> GetMacroIndex(uint32_t inSource) const;
    // The number (from 1) of the macro a parameter is, or that the one-slot controls it drives
    // lead to; none for another parameter.
    std::optional<size_t> GetMacroNumber(uint32_t inId) const;
    // The first target of a source of its slot is driven by several mapping slots (a macro).
    bool TargetIsMultiSource(uint32_t inSource) const;
    // A source of its slot may be mapped again: its first target is no mapping source, or it has
    // none while the instrument itself is edited.
    bool CanRemapSource(uint32_t inSource) const;
    // Whether any mapping slot of a source holds a target.
    bool AnyMappingSlotUsed(uint32_t inSource) const;
    // The mappings of the current slot's families but the direct one, in the families' name
    // order: a hardware control with what it drives and what that drives in turn, and its
    // occurrence among the controls listed so far; a macro's slot with its index.
    struct CollectedMapping
    {
        int32_t mSource = kNoMapping;
        int32_t mTarget = kNoMapping;
        int32_t mSubTarget = kNoMapping;
        int32_t mIndex = 0;
    };
    std::vector<CollectedMapping> CollectMappings() const;
    // For debugging: a parameter, what it drives and what that drives in turn.
    void DumpParamMapping(uint32_t inId, std::ostream& outStream = std::cout) const;

    // --- Assign mode, the edited macro and the macros' names ---
    // Follows the reserved "MapAssignModeOn" and "Macro Edited" when the controller has them.
    void ListenToReservedParams();
    bool IsAssignModeOn() const override { return mMapAssignModeOn; }
    void SetAssignMode(bool inOn) override;
    // The macro of slot 0 the editor edits (from 0), as "Macro Edited" says; 0 without it.
    size_t GetEditedMacro() const;
    void SelectEditedMacro(size_t inMacro);
    // In assign mode, a parameter the musician touched: it becomes a destination of the edited
    // macro of the edited slot in the first of the free slots after its last used one, as one step
    // of the history, and assign mode ends. False when the macro drives it already (it is then
    // published as the one being worked on), has no such slot, or belongs to a part and the
    // parameter to the instrument itself.
    bool AssignParamToMacro(uint32_t inTarget) override;
    // A macro's name parameter changed: the macro's name follows (its text up to the first zero).
    void FollowParamInSelector(uint32_t inId) override { OnMacroNameChanged(inId); }
    void OnMacroNameChanged(uint32_t inId);
    // The name of slot 0's macro k, or its parameter's display name while it has none.
    std::string GetMacroDisplayName(size_t inMacro) const;

    // --- The target being edited ("CurrentMapAssignTargetParamId") ---
    // Publishes the id (-1: none) of the parameter the editor is working on: its control is
    // marked while assign mode is on. Keeps it as the current target too.
    void SetCurrentAssignTarget(int32_t inTarget);
    // The current target without publishing it.
    void KeepCurrentAssignTarget(int32_t inTarget) { mCurrentAssignTarget = inTarget; }
    int32_t GetCurrentAssignTarget() const { return mCurrentAssignTarget; }
    // What "CurrentMapAssignTargetParamId" holds (-1 for none, without the parameter, or for data).
    int32_t GetPublishedAssignTarget() const;
    // The current target for a source: a control of one mapping slot itself (its target when
    // it may not be assigned), none for a macro. Published when asked: the first target of that
    // control, -1 for none.
    int32_t UpdateCurrentAssignTarget(uint32_t inSource, bool inPublish);
    // A parameter of two or more steps.
    bool IsSteppedParam(int32_t inId) const;
    // The source's first target is a parameter of two or more steps.
    bool MapsToSteppedParam(uint32_t inSource) const;
    // The source's first target is no mapping source itself, or it has none in slot 0.
    bool HasPlainTarget(uint32_t inSource) const;
    // Asks the parameter's widgets to show it as chosen for a MIDI controller
    // ("CurrentParamIdSelectedForMidiCCAssignment").
    void SelectForMidiControllerAssignment(int32_t inTarget);
    MacroContentPanelHooks* GetPanelHooks() const { return mPanel; }
    // The part the preset manager edits (0: the whole instrument).
    void SetEditedPart(uint32_t inPart) { mHost.SetEditedPart(inPart); }
    // The name of a source of the current slot; empty for a parameter that is none.
    std::string GetSourceName(uint32_t inSource) const
    {
        const SourceEntry* source = FindSource(inSource);
        return source != nullptr ? source->mName : std::string();
    }
    // MIDI controllers are being learnt ("MIDI Assign" above 0).
    bool IsMidiAssignOn() const { return mMidiAssignParam != kNoMapping && ReadFloat(mMidiAssignParam) > 0.0f; }

    // --- The slot edited ("MapControllerTab") and the hardware's slot buttons ---
    // A slot chosen on the hardware, from the slot edited so far: when the preset browser takes
    // it, "MapControllerTab" moves to it. False without "MapControllerTab", a preset manager or
    // the browser's yes.
    bool SelectSlotFromHardware(uint32_t inCurrent, uint32_t inRequested) override;
    // While a slot button is held: whether it is slot's (the processing side reads it).
    bool IsPartSelected(uint32_t inSlot) const override
    {
        return inSlot < kSlotCount && mSlots[inSlot].mSlotButtonHeld;
    }
    // A held slot button served as a modifier of another hardware control: its release selects
    // no slot. The actions handled during one hold, each once (emptied when a button is let go).
    void SetSlotButtonConsumed() { mSlotButtonConsumed = true; }
    std::vector<int32_t>& GetHandledHardwareActions() { return mHandledHwActions; }

    // --- IParamListener ---
    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin) override;

    // --- IParamMappingManager ---
    std::optional<uint32_t> GetMappedParamId(uint32_t inId) const override;
    std::optional<uint32_t> GetMappedParamIdAt(const std::string& inMappingName, bool inPartParam) const override;
    void CollectListedParamIds(std::set<uint32_t>& outIds) const override;
    std::optional<uint32_t> GetMappedParamIdAt(uint32_t inId, size_t inIndex) const override;
    size_t GetMappingsOfParam(uint32_t inId, IParamMappingManager::MappingList& outEntries) const override;
    void ClearSlot(uint32_t inSlot) override { ClearSlot(inSlot, false); }
    void SwapSlotRecords(uint32_t inSlot) override;
    // While the editor view is built (true) the selectors and macro names are not refreshed, nor
    // the edited slot or the controller's name followed; false refreshes them all.
    void RefreshMappingDisplays(bool inSuspend) override;
    void RefreshMappings(uint32_t inPart, const std::string& inName) override;
    uint32_t GetCurrentSlot() const override { return mCurrentSlot; }
    void InitializeSlot(uint32_t inSlot, int32_t inInstrumentId) override { BuildSlot(inSlot, inInstrumentId); }
    void ApplyMappingsToAllSlots() override;
    bool IsBusy() const override { return mReloading || mApplying; }
    bool GenerateMacros(uint32_t inPart, uint64_t inIndex, bool inSingle) override;
    void ReloadSlotMacros(uint32_t inSlot, uint64_t inIndex, bool inSingle) override;
    bool HasMacroWithAssignedTarget() const override { return AnyMacroSlotMapped(); }
    bool HasMacroWithSpecialTarget() const override { return AnyMacroSlotMappedToInternal(); }
    void UpdateMacroDrivenParams(uint32_t inId) override;
    void UpdateMacroDrivenParamsFromSource(uint32_t inId, int32_t inSourceKind) override;
    void UpdateMappingTargets(uint32_t inId, int32_t inSourceKind) override;
    std::optional<uint32_t> FindDescriptorTarget(const ParamDescriptor& inDescriptor, uint32_t inId) const override;
    void UpdateTarget(uint32_t inTargetId, int32_t inSourceKind) override;
    IAudioParamMappings* GetAudioMappings() override { return &mAudioTable; }
    bool ExpandsForAudio(uint32_t inSource, uint32_t inTarget) const override;

    // --- The audio thread's side ---
    // What the audio thread would be given now: every source's targets with their bases, the
    // other slots' part and the driving slot's amount and curve at their current values.
    std::unique_ptr<AudioMappingSnapshot> DescribeForAudio() const;
    AudioMappingTable& GetAudioTable() { return mAudioTable; }

private:
    using FamilyType = std::pair<int32_t, int32_t>;   // family type, destination slot

    float ReadFloat(int32_t inId) const;
    // The number of macros "Macro Edited" chooses from (0 without it).
    size_t GetEditedMacroSteps() const;
    bool CopyEditedMacroFamilyOf(uint32_t inSlot, MappingFamily& outFamily) const;
    // Whether a stored target of the family's slots passes the test.
    bool AnySlotHolds(const MappingFamily& inFamily, const std::function<bool(int32_t)>& inTest) const;
    bool AnyMacroOfEditedSlotHolds(const std::function<bool(int32_t)>& inTest) const;
    int32_t ReadStoredId(int32_t inId) const;
    void Write(int32_t inOrigin, int32_t inId, float inValue);
    void WriteStoredId(int32_t inId, int32_t inValue);
    bool IsSwitch(int32_t inId) const;
    void StopListening(int32_t inId);
    void ListenTo(int32_t inId);
    const MappedParam* FindDefinition(const std::string& inName) const;
    const SourceEntry* FindSource(uint32_t inSource, uint32_t* outSlot = nullptr) const;
    // The source as the table of the slot its id lies in holds it.
    const SourceEntry* FindSourceInOwnSlot(uint32_t inSource) const;
    int32_t DestinationSlotOf(const SourceEntry& inSource) const;
    bool FindSourceByName(const SlotRecord& inRecord, const std::string& inName, int32_t& outId, int32_t inSlot,
                          int32_t inDefaultSlot) const;
    bool FindSourceByTargetName(const SlotRecord& inRecord, const std::string& inName, int32_t& outId,
                                int32_t inSlot) const;
    // The id of a parameter of a slot's instrument by name; -1 when it has none.
    int32_t FindParamOfSlot(uint32_t inSlot, const std::string& inName) const;
    bool HasRangeOutsideUnit(const MappingFamily& inFamily, size_t inIndex) const;
    void InitMacroParameters(SlotRecord& ioRecord, uint32_t inSlot, int32_t inInstrumentId);
    void InitMappableParameters(SlotRecord& ioRecord, uint32_t inSlot, int32_t inInstrumentId);
    FamilyType FindMappingFamilyType(const std::string& inName, int32_t inSlot) const;
    MappingCandidate DescribeCandidate(const SourceEntry& inSource, int32_t inId, uint32_t inSlot,
                                       const ParamDescriptor& inDescriptor) const;
    // inLoadMappings: the direct and hardware families' slots take their default destinations;
    // inLoadMacros: the macros are built from the instrument's default macros.
    // inOrigin: 4 for a preset or a state brought into force (ReloadSlots), which repairs the
    // macros' amounts too. inMacroOnly: only that macro (from 0) is built from the instrument's
    // defaults; the other families keep what they store.
    // inAlternateHardware: the hardware family's odd slots take their default destinations even
    // without inLoadMappings.
    void LoadCurrentSlot(uint32_t inSlot, bool inLoadMappings = false, bool inLoadMacros = false,
                         int32_t inOrigin = kOriginPropagate, std::optional<size_t> inMacroOnly = std::nullopt,
                         bool inAlternateHardware = false);
    // The hardware controller's manager keeps the source's value (when the controller has one).
    void KeepHardwareValue(int32_t inSource);
    // The repairs of targets that two-part presets saved by older versions of the preset player
    // number as those versions did; all off for other presets.
    struct OlderNumbering
    {
        bool mBefore520 = false;          // 60,000 ids a slot
        bool mPart22Macros = false;       // instrument 22's macros at indexes 1180 .. 1183
        bool mBefore585Macros = false;    // some instruments' macros internal, at indexes 142 .. 145
        int32_t mPart1 = 0;
        int32_t mPart2 = 0;
    };
    OlderNumbering FindOlderNumbering() const;
    // The target as this version numbers it (the same when no repair applies).
    int32_t RenumberOlderTarget(const OlderNumbering& inOlder, int32_t inTarget, int32_t inDestSlot) const;
    // A preset's macro slots whose amount holds one of its defaults (0.5, 1) take the amount their
    // range gives; slots with a base display keep their minimum as the target's base.
    void RepairMacroAmounts();
    void LoadDefaultMappingMacros(const rapidxml::xml_node<char>& inNode);
    // The same, with the rules its nodes give going into ioInfo.
    void LoadDefaultMappingMacros(const rapidxml::xml_node<char>& inNode, InstrumentMappingInfo& ioInfo);
    // One slot of a macro from the instrument's default macro: target, the macro's name, curve, range.
    void RebuildMacroSlot(SlotRecord& ioRecord, MappingFamily& ioFamily, const MappedParam& inDefinition, size_t inIndex,
                          int32_t inDestSlot, int32_t& ioTarget);
    void ApplyDefaultEnvelope(MappingFamily& ioFamily, size_t inIndex, int32_t inTarget, const MappingEnvelope& inEnvelope);
    struct TestedParam
    {
        float mValue = 0.0f;
        float mIndex = 0.0f;    // the value's step among the parameter's value names
        bool mHasData = false;  // a data value that is not empty (a sample reference)
    };
    std::optional<TestedParam> ReadTestedParam(uint32_t inSlot, const std::string& inName) const;
    bool ConditionHolds(const MappingCondition& inCondition, uint32_t inSlot) const;
    // One slot of the direct family during a load; false when the slot is not to be collected.
    bool LoadDirectSlot(MappingFamily& ioFamily, const MappedParam& inDefinition, size_t inIndex, int32_t inDestSlot,
                        bool inApplyDefaults, int32_t& ioTarget);
    // One slot of the hardware family during a load: its default destination, or the one the
    // connected controller's layout ("MIDI Controller") names.
    void LoadHardwareSlot(MappingFamily& ioFamily, const MappedParam& inDefinition, size_t inIndex, int32_t inDestSlot,
                          bool inApplyDefaults, int32_t& ioTarget);
    // The musician changed the direct mappings ("HardwareMappingChanged"): loads keep them.
    bool DirectMappingsLocked(uint32_t inSlot) const;
    bool WriteMappedValue(const SlotMappingList& inList, int32_t inTarget, float inBase, float inNew);
    void UpdateModulationDisplay(const SlotMappingList& inList, int32_t inTarget, float inBase, float inNew);
    void InitMappingCurve(MappingFamily& ioFamily, size_t inIndex, int32_t inTarget);
    // The source value at which the curve's active segments first reach y; none when none does.
    std::optional<float> FindCurveInput(const MacroEnvelope& inCurve, float inY) const;
    // The parameter that the hardware control of slot 0's macro k drives in a part; -1 for none.
    int32_t FindHardwareMappedTarget(size_t inMacro, uint32_t inPart) const;
    // Maps a target into the first of the free mapping slots at the end of slot 0's macro k.
    bool AssignToMacro(size_t inMacro, int32_t inTarget);
    // The same for the edited macro of the edited slot (AssignParamToMacro without its undo step).
    bool AssignToEditedMacro(int32_t inTarget);
    // Writes "CurrentMapAssignTargetParamId" (-1: none) without keeping the id as current target.
    void PublishAssignTarget(int32_t inTarget);
    // True when the change was one of the reserved parameters the manager follows.
    bool OnReservedParamChanged(int32_t inId, const ParamValue& inValue, int32_t inOrigin);
    // "MapControllerTab" and the slot buttons; true when the change was one of them.
    bool OnSlotSelectionChanged(int32_t inId, const ParamValue& inValue, int32_t inOrigin);
    void OnSlotButton(uint32_t inSlot, float inValue);
    void SetSplitPointMode(bool inOn);
    // Tells the widgets ("MacroAssignedParamIdChanged") which parameters the edited macro drives
    // while assign mode is on, and clears that when it ends.
    void MarkMacroDestinations();
    void ShowAssignModeInSelectors(bool inOn);
    void TellPanel() const;
    void PublishAudioMappings();
    // Publishes the description for the audio thread when the outermost operation that changes
    // mappings or values ends (operations call each other).
    struct AudioPublishScope
    {
        explicit AudioPublishScope(ParamMappingMgr& inManager);
        ~AudioPublishScope();
        ParamMappingMgr& mManager;
    };

    IMappingHost& mHost;
    std::vector<MappedParam> mMappedParams;
    InstrumentMappingInfo mInstrumentInfo;
    std::vector<MappingMacro> mDefaultMacros;
    std::vector<std::pair<int32_t, float>> mBaseValues;
    std::array<SlotRecord, kSlotCount> mSlots;
    std::array<SlotRecord, kSlotCount> mStagedSlots;
    MacroContentPanelHooks* mPanel = nullptr;
    uint32_t mEditedSlot = 0;
    uint32_t mCurrentSlot = 0;
    bool mInitialised = false;
    bool mControllerReady = false;
    bool mReloading = false;
    bool mApplying = false;
    bool mValuesChanged = false;
    bool mKeepStored = false;   // ReloadStoredSlots: nothing is rebuilt from the defaults
    bool mKeepMacros = false;   // ReloadForController: the macros are not rebuilt
    bool mDisplaysSuspended = false;
    int32_t mControllerNameParam = kNoMapping;   // "MidiControllerName"
    std::atomic<bool> mMappingChanged{false};
    int32_t mAudioPublishDepth = 0;
    // How deep SetSourceParamValue follows one-slot controls that drive one another.
    static constexpr int32_t kMaxSourceChain = 8;
    int32_t mSourceChainDepth = 0;
    int32_t mAssignModeParam = kNoMapping;
    int32_t mEditedMacroParam = kNoMapping;
    int32_t mMidiAssignParam = kNoMapping;
    int32_t mSlotTabParam = kNoMapping;          // "MapControllerTab": the edited slot in thirds
    int32_t mFirstSlotButtonParam = kNoMapping;  // "ControllerTabSelect1", the two others after it
    bool mSelectingSlotFromHardware = false;
    bool mSlotButtonsCombined = false;           // both parts' buttons held together
    bool mSlotButtonConsumed = false;
    std::vector<int32_t> mHandledHwActions;
    bool mMapAssignModeOn = false;
    int32_t mCurrentAssignTarget = kNoMapping;
    AudioMappingTable mAudioTable;
};

// What the macro panel of the editor offers the manager: refreshes after mapping changes.
class MacroContentPanelHooks
{
public:
    virtual ~MacroContentPanelHooks() = default;
    virtual void OnMappingsChanged() = 0;
    // The macros' toolbar controls are enabled while their macro drives something or MIDI
    // controllers are being learnt ("MIDI Assign").
    virtual void UpdateToolbarEnablement() {}
    // The mappings of the slot were reset: the panel's controls bind again to its parameters.
    virtual void RebindSlot(uint32_t /*inSlot*/) {}
    // What the panel asks the view to open or close, as its selectors ask it.
    virtual void OpenMacroPanel() {}
    virtual void CloseMacroPanel() {}
    virtual void OpenEditViewPanel(uint32_t /*inSlot*/) {}
};

// "Macro" + n + "_Mapped": the family of macro n (from 1).
std::string MacroFamilyName(size_t inMacroNumber);
// A copy without the run of decimal digits at the end (a name made only of digits stays whole).
std::string StripTrailingDigits(const std::string& inText);

} // namespace Corvane::VodizivUdo
