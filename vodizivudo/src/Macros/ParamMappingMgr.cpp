// Lifecycle, slot records and queries of the macro and mapping manager.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "vodizivudo/src/Macros/MappingIds.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace Corvane::VodizivUdo
{
namespace
{
// Keeps, for each instrument slot, a record of which controls can drive parameters and which
// targets they currently drive, and answers queries about it. Init prepares the staged record of
// slot 0, BuildSlot fills a staged record from the instrument's descriptors, and SwapSlotRecords
// exchanges it with the one in force in mSlots. Within a family the lists run in parallel: index i
// in sources, targets, amounts and curves belongs to slot parameter i. The chosen target is itself
// stored as a parameter value in the host, so FindTargetAt reads it there, while
// CollectMappingsOfParam relies on the copy in mTargets. Several queries depend on mCurrentSlot,
// which BuildSlot changes.
template <class T>
T ValueAtOr(const std::vector<T>& inList, size_t inIndex, T inDefault)
{
    return inIndex < inList.size() ? inList[inIndex] : inDefault;
}
} // namespace

// Macro 3 gives "Macro3_Mapped". Because the name does not end in a digit, StripTrailingDigits
// leaves the macro number alone and takes off just a number that follows it: "Macro3_Mapped2"
// becomes "Macro3_Mapped".
std::string MacroFamilyName(size_t inMacroNumber)
{
    return "Macro" + std::to_string(inMacroNumber) + "_Mapped";
}

// Turns a numbered name into its family name, so "Foo12" becomes "Foo". A text made up entirely of
// digits, or an empty one, comes back unchanged, so a non-empty name never yields an empty family.
std::string StripTrailingDigits(const std::string& inText)
{
    size_t end = inText.size();
    // The cast matters: std::isdigit is undefined for negative values, which a plain char can hold
    // for non-ASCII text.
    while (end > 0 && std::isdigit(static_cast<unsigned char>(inText[end - 1])))
        --end;
    return end == 0 ? inText : inText.substr(0, end);
}

ParamMappingMgr::ParamMappingMgr(IMappingHost& inHost) : mHost(inHost)
{
    // Room for 100 entries is taken up front, so adding base values does not reallocate until that
    // number is passed.
    mBaseValues.reserve(100);
}

ParamMappingMgr::~ParamMappingMgr() = default;

// A second call returns true without looking at its arguments; another instrument is taken up here
// only after Terminate. The sources and macros go into the staged record of slot 0, and
// BuildSlot(0) later builds on them without creating them again.
bool ParamMappingMgr::Init(int32_t inInstrumentId, const std::string& inResourcesFolder)
{
    if (mInitialised)
        return true;
    for (uint32_t k = 0; k < kSlotCount; ++k)
        mSlots[k].mSlotIndex = mStagedSlots[k].mSlotIndex = int32_t(k);
    mSlots[0].mInstrumentId = mStagedSlots[0].mInstrumentId = inInstrumentId;
    InitMacroParameters(mStagedSlots[0], 0, inInstrumentId);
    // The configuration is loaded before InitMappableParameters, which looks up each control's
    // family in mMappedParams and drops the controls whose family it does not find.
    LoadConfig(inResourcesFolder);
    InitMappableParameters(mStagedSlots[0], 0, inInstrumentId);
    mInitialised = true;
    return true;
}

// Clears the slots while the manager still counts as initialised, then resets both flags. Init can
// then run again, and BuildSlot goes back to copying its result straight into mSlots.
void ParamMappingMgr::Terminate()
{
    for (uint32_t k = 0; k < kSlotCount; ++k)
        ClearSlot(k, false);
    mInitialised = false;
    mControllerReady = false;
}

// Collects the macro parameters of one instrument as absolute ids, which are the descriptor index
// plus the slot's offset. With no descriptors the three lists are left empty.
void ParamMappingMgr::InitMacroParameters(SlotRecord& ioRecord, uint32_t inSlot, int32_t inInstrumentId)
{
    ioRecord.mMacroParams.clear();
    ioRecord.mMacroNameParams.clear();
    ioRecord.mMacroNames.clear();
    const ParameterDescriptors* descriptors = mHost.GetInstrumentDescriptors(inInstrumentId);
    if (descriptors == nullptr)
        return;
    const uint32_t base = inSlot * kParamIdSlotFactor;
    // A mappable control counts as a macro from two mappings upwards; one with a single mapping
    // gets a source entry in InitMappableParameters but is not listed here.
    for (const auto& [index, descriptor] : descriptors->GetMappingRoleList())
        if ((descriptor->mMappingRoles & kRoleMappable) != 0 && descriptor->mNbMapping >= 2)
            ioRecord.mMacroParams.push_back(int32_t(index + base));
    for (const auto& [index, descriptor] : descriptors->GetMappingRoleList())
        if ((descriptor->mMappingRoles & kRoleMacroName) != 0)
            ioRecord.mMacroNameParams.push_back(int32_t(index + base));
    const size_t macros = ioRecord.mMacroParams.size();
    // A mismatch is just logged. An instrument without any name parameters is accepted silently.
    if (!ioRecord.mMacroNameParams.empty() && ioRecord.mMacroNameParams.size() != macros)
        CLOG("parameters", 4, "There is ", macros, " macro parameters, but there is ",
             ioRecord.mMacroNameParams.size(),
             " parameters to give the name of these macros. These numbers should be equal.");
    // Makes the name lists as long as the macro list, so one index serves all three. With 8 macros
    // and 6 name parameters the last two become kNoMapping; with 10 name parameters the last two
    // are cut off.
    ioRecord.mMacroNameParams.resize(macros, kNoMapping);
    ioRecord.mMacroNames.resize(macros);
}

// Rebuilds the source entries and empties the selector lists of a record. Selectors registered in
// this record before the call are forgotten and must be recorded again to be updated through it.
void ParamMappingMgr::InitMappableParameters(SlotRecord& ioRecord, uint32_t inSlot, int32_t inInstrumentId)
{
    ioRecord.mSources.clear();
    ioRecord.mLabels.clear();
    const ParameterDescriptors* descriptors = mHost.GetInstrumentDescriptors(inInstrumentId);
    if (descriptors == nullptr)
        return;
    for (const auto& [index, descriptor] : descriptors->GetMappingRoleList())
    {
        if ((descriptor->mMappingRoles & kRoleMappable) == 0)
            continue;
        const int32_t id = int32_t(index + inSlot * kParamIdSlotFactor);
        const std::string family = StripTrailingDigits(descriptor->mMappingParam);
        const MappedParam* definition = FindDefinition(family);
        // A control without a definition gets no entry at all, so later lookups such as FindSource
        // do not find it and report no mapping.
        if (definition == nullptr)
        {
            CLOG("parameters", 4, "Couldn't find parameter ", family,
                 " in the list of mapped parameters for instrument ", inInstrumentId, ".");
            continue;
        }
        // In slots other than 0 a source belongs to its own slot. In slot 0 the descriptor
        // decides, and a negative value there means that the source follows whichever slot the
        // query is about. The entry keeps a pointer to the definition, not a copy.
        ioRecord.mSources[id] = SourceEntry{definition, descriptor->mName, descriptor->mMappingParam,
                                            descriptor->mNbMapping,
                                            inSlot != 0 ? int32_t(inSlot) : descriptor->mMappedSlot};
        // Creates an empty selector list for the source. RecordParamSelector adds to existing
        // lists only, so without this entry no selector could register.
        ioRecord.mLabels.try_emplace(id);
    }
}

// Searches linearly and returns the first definition with exactly this name, or null. The pointer
// refers to the element inside mMappedParams, and source entries hold on to it, so those elements
// must stay in place while slot records use them.
const MappedParam* ParamMappingMgr::FindDefinition(const std::string& inName) const
{
    for (const MappedParam& definition : mMappedParams)
        if (definition.mName == inName)
            return &definition;
    return nullptr;
}

// Returns the family's type and the slot its targets lie in. A definition with destination -1
// takes the slot passed in. An unknown family throws, which also ends a BuildSlot in progress, so
// each mapping parameter needs either a definition or one of the two built-in family names.
ParamMappingMgr::FamilyType ParamMappingMgr::FindMappingFamilyType(const std::string& inName, int32_t inSlot) const
{
    if (inName == kDirectFamily || inName == kHardwareFamily)
        return {3, -1};
    const MappedParam* definition = FindDefinition(inName);
    if (definition == nullptr)
        throw CException("Can't find mapping family " + inName, "operator()", __LINE__);
    return {definition->mType, definition->mDestSlot == -1 ? inSlot : definition->mDestSlot};
}

// Finds a source by its own name, where an entry with a negative slot is treated as lying in
// inDefaultSlot. When BuildSlot passes the same slot twice, such an entry matches whatever the
// slot is. outId is written on success only.
bool ParamMappingMgr::FindSourceByName(const SlotRecord& inRecord, const std::string& inName, int32_t& outId,
                                       int32_t inSlot, int32_t inDefaultSlot) const
{
    for (const auto& [id, entry] : inRecord.mSources)
        if (entry.mName == inName && (entry.mSlot < 0 ? inDefaultSlot : entry.mSlot) == inSlot)
        {
            outId = id;
            return true;
        }
    return false;
}

// Finds the source that owns a numbered mapping parameter. A source names just its first one, and
// its mapping count tells how many consecutive numbers follow.
bool ParamMappingMgr::FindSourceByTargetName(const SlotRecord& inRecord, const std::string& inName, int32_t& outId,
                                             int32_t inSlot) const
{
    for (const auto& [id, entry] : inRecord.mSources)
    {
        // Entries with a negative slot are open to all slots; the others match their own slot
        // only.
        if (entry.mSlot >= 0 && entry.mSlot != inSlot)
            continue;
        bool match = entry.mMappingParam == inName;
        if (!match && entry.mNbMapping > 1 && StripTrailingDigits(entry.mMappingParam) == StripTrailingDigits(inName))
        {
            const std::string nameDigits = inName.substr(StripTrailingDigits(inName).size());
            const std::string firstDigits = entry.mMappingParam.substr(StripTrailingDigits(entry.mMappingParam).size());
            const long n = std::atol(nameDigits.c_str());
            const long first = std::atol(firstDigits.c_str());
            // A source with mapping parameter "Foo3" and 4 mappings owns Foo3 to Foo6: 3 <= 6 and
            // 6 < 7 match, while Foo7 fails. A name without a number counts as 0, because atol
            // gives 0 for an empty string.
            match = first <= n && n < first + long(entry.mNbMapping);
        }
        if (match)
        {
            outId = id;
            return true;
        }
    }
    return false;
}

// Builds the staged record of a slot, walking the instrument's descriptors once and sorting each
// into its family by role. The record in mSlots stays untouched while the controller is ready,
// until SwapSlotRecords. Returns false for a slot out of range, and throws on an unknown family or
// on unequal numbers of amounts and envelopes.
bool ParamMappingMgr::BuildSlot(uint32_t inSlot, int32_t inInstrumentId)
{
    if (inSlot >= kSlotCount)
        return false;
    // This has an effect beyond the build: FindTargetAt, GetMappingSlot and other queries use
    // mCurrentSlot from here on, before the new record is swapped in.
    mCurrentSlot = inSlot;
    SlotRecord& record = mStagedSlots[inSlot];
    record.mFamilies.clear();
    record.mSlotParams.clear();
    record.mSlotIndex = int32_t(inSlot);
    // Slot 0 never takes the empty path below: instrument 0 is stored there as 37. The descriptors
    // are still requested with the id that was passed in.
    const int32_t stored = inSlot == 0 && inInstrumentId == 0 ? 37 : inInstrumentId;
    if (stored == 0)
    {
        record.mInstrumentId = 0;
        return true;
    }
    // Slot 0 is left out because Init has already put its macros and sources into the staged
    // record; here just its families and slot parameters are rebuilt.
    if (inSlot != 0)
    {
        InitMacroParameters(record, inSlot, inInstrumentId);
        InitMappableParameters(record, inSlot, inInstrumentId);
    }
    const ParameterDescriptors* descriptors = mHost.GetInstrumentDescriptors(inInstrumentId);
    const uint32_t base = inSlot * kParamIdSlotFactor;
    // Sources are looked for in the record being built first, then in the other slots' current ones.
    std::vector<const SlotRecord*> searched{&record};
    for (uint32_t other = 0; other < kSlotCount; ++other)
        if (other != inSlot)
            searched.push_back(&mSlots[other]);
    if (descriptors != nullptr)
        for (const auto& [index, descriptor] : descriptors->GetMappingRoleList())
        {
            const uint64_t roles = descriptor->mMappingRoles;
            const int32_t id = int32_t(index + base);
            if ((roles & kRoleMappingParam) != 0)
            {
                // The parameter's name without its number is the family key, so Foo1, Foo2 and
                // Foo3 become three consecutive slot parameters of family Foo.
                const std::string key = StripTrailingDigits(descriptor->mName);
                MappingFamily& family = record.mFamilies[key];
                family.mSlotParams.push_back(id);
                const FamilyType type = FindMappingFamilyType(key, int32_t(inSlot));
                family.mType = type.first;
                // Families of type 3, which include the two built-in ones, are neither listened to
                // nor entered in mSlotParams, but they still get slot parameters and sources.
                if (type.first != 3)
                {
                    ListenTo(id);
                    // The reference remembers the family and the position within it, so the slot
                    // parameter leads back to its index in the parallel lists. The position is the
                    // size minus one because the id has just been added.
                    record.mSlotParams.try_emplace(
                        id, SlotParamRef{key, int32_t(family.mSlotParams.size() - 1), int32_t(inSlot), type.second});
                }
                int32_t source = kNoMapping;
                for (const SlotRecord* other : searched)
                    if (FindSourceByTargetName(*other, descriptor->mName, source, int32_t(inSlot)))
                        break;
                // Pushed even when no source was found, as kNoMapping, so that mSources stays
                // aligned with mSlotParams.
                family.mSources.push_back(source);
                continue;
            }
            // The parameters handled from here on accompany a mapping: amount, envelope, displays
            // and limits. Descriptors with none of these roles are skipped.
            if ((roles & (kRoleMappingAmount | kRoleMappingAmountEnv | kRoleMappingBaseValue |
                          kRoleMappingTotalValue | kRoleMappingMinValue | kRoleMappingMaxValue)) == 0)
                continue;
            int32_t source = kNoMapping;
            const SlotRecord* owner = nullptr;
            for (const SlotRecord* other : searched)
                if (FindSourceByName(*other, descriptor->mMappableParam, source, int32_t(inSlot), int32_t(inSlot)))
                {
                    owner = other;
                    break;
                }
            // The family is named by the definition of the record where the source was found.
            if (owner == nullptr || owner->mSources.at(source).mDefinition == nullptr)
                continue;
            const std::string& key = owner->mSources.at(source).mDefinition->mName;
            MappingFamily& family = record.mFamilies[key];
            family.mType = FindMappingFamilyType(key, int32_t(inSlot)).first;
            // The roles are tested in a fixed order and the first match wins, so a descriptor with
            // several of them lands in one list only. Each list fills in descriptor order, which
            // is what ties its entry i to slot parameter i.
            if ((roles & kRoleMappingAmount) != 0)
                family.mAmounts.push_back(id);
            else if ((roles & kRoleMappingAmountEnv) != 0)
            {
                // The number of choices of the family's first envelope parameter sets the point
                // count for all curves of that family.
                const uint64_t points = descriptor->mItemList != nullptr ? descriptor->mItemList->mTexts.size() : 0;
                if (family.mCurves.empty())
                    family.mPointCount = points;
                // A curve takes one point index, then the X values, then the Y values. With 3
                // points that makes 2 * 3 + 1 = 7 parameters: the first is the index, the next
                // three are X, the last three Y, and the eighth opens a new curve. The descriptors
                // must therefore come in this order.
                if (family.mCurves.empty() || uint64_t(family.mCurves.back().mTaken) >= 2 * family.mPointCount + 1)
                {
                    family.mCurves.emplace_back();
                    family.mCurves.back().mPointCount = family.mPointCount;
                }
                MacroEnvelope& curve = family.mCurves.back();
                if (curve.mTaken == 0)
                    curve.mPointIndexParam = id;
                else if (curve.mXParams.size() < curve.mPointCount)
                    curve.mXParams.push_back(id);
                else
                    curve.mYParams.push_back(id);
                ++curve.mTaken;
            }
            else if ((roles & kRoleMappingBaseValue) != 0)
                family.mBaseDisplays.push_back(id);
            else if ((roles & kRoleMappingTotalValue) != 0)
                family.mValueDisplays.push_back(id);
            else if ((roles & kRoleMappingMinValue) != 0)
                family.mMinimums.push_back(id);
            else
                family.mMaximums.push_back(id);
        }
    for (auto& [name, family] : record.mFamilies)
    {
        // Must be checked before the lists are resized below, since afterwards both have the same
        // length and a mismatch could no longer be seen.
        if (family.mAmounts.size() != family.mCurves.size())
            throw CException("Inconsistency between macro amount and envelopes size", "InitializeSlot", __LINE__);
        const size_t n = family.mSlotParams.size();
        // Brings the lists to one entry per slot parameter, padding with kNoMapping and cutting
        // off any surplus. Nothing above fills mTargets, so here it starts out with no target
        // anywhere.
        for (std::vector<int32_t>* list : {&family.mAmounts, &family.mTargets, &family.mBaseDisplays,
                                           &family.mValueDisplays, &family.mMinimums, &family.mMaximums,
                                           &family.mSources})
            list->resize(n, kNoMapping);
        family.mCurves.resize(n);
    }
    record.mInstrumentId = stored;
    // At start-up there is no record in force yet: the built one is the current one too.
    if (!mControllerReady)
        mSlots[inSlot] = record;
    return true;
}

// The two records trade places, so the one that was in force remains available in mStagedSlots
// until the slot is built again. A second call would bring it back.
void ParamMappingMgr::SwapSlotRecords(uint32_t inSlot)
{
    if (inSlot >= kSlotCount)
        return;
    const AudioPublishScope publish(*this);
    std::swap(mSlots[inSlot], mStagedSlots[inSlot]);
}

// Registers only when the parameter is not registered yet, so building a slot again does not ask
// the host to listen to the same id twice.
void ParamMappingMgr::ListenTo(int32_t inId)
{
    if (GetRegisteredParameter(uint32_t(inId)) == nullptr)
        mHost.Listen(uint32_t(inId), *this);
}

// Does nothing for an id that is not registered, so ClearSlot may pass the same target more than
// once.
void ParamMappingMgr::StopListening(int32_t inId)
{
    if (IParamListenerHost* parameter = GetRegisteredParameter(uint32_t(inId)))
    {
        parameter->RemoveListener(uint32_t(inId), this);
        mRegistrations.erase(uint32_t(inId));
    }
}

// Removes the mappings of one slot in two passes: first what the slot's own record holds, then the
// mappings in the other records whose target lies in this slot. Source entries and selector lists
// are kept, so the registered selectors can still be updated.
void ParamMappingMgr::ClearSlot(uint32_t inSlot, bool inUnmapSlot0Macros)
{
    if (inSlot >= kSlotCount)
        return;
    const AudioPublishScope publish(*this);
    if (mPanel != nullptr)
        mPanel->RebindSlot(inSlot);
    SlotRecord& cleared = mSlots[inSlot];
    // The selectors are told to show no target. Their pointers are used here without owning them,
    // so a selector has to be taken out with RemoveParamSelector before it is destroyed.
    for (auto& [source, labels] : cleared.mLabels)
        for (IParamSelectorLabel* label : labels)
            if (label != nullptr)
                label->ShowTarget(DescribeSelectorTarget(source, kNoMapping));
    // Forgets the base value kept for a target, if there is one. Leaving it would keep a base
    // value for a parameter that is no longer mapped.
    auto dropBase = [this](int32_t inId) {
        const auto it = std::find_if(mBaseValues.begin(), mBaseValues.end(),
                                     [inId](const auto& inPair) { return inPair.first == inId; });
        if (it != mBaseValues.end())
            mBaseValues.erase(it);
    };
    for (int32_t target : cleared.mMappedTargets)
    {
        StopListening(target);
        dropBase(target);
    }
    for (const auto& [id, ref] : cleared.mSlotParams)
        StopListening(id);
    cleared.mSlotParams.clear();
    cleared.mMappedTargets.clear();
    cleared.mFamilies.clear();
    cleared.mMacroParams.clear();
    cleared.mMacroNameParams.clear();
    cleared.mMacroNames.clear();
    // The cleared slot is visited too, but its families and targets are already empty, so the loop
    // finds work in the other records only. For the same reason inUnmapSlot0Macros changes nothing
    // when slot 0 itself is cleared.
    for (uint32_t r = 0; r < kSlotCount; ++r)
    {
        SlotRecord& record = mSlots[r];
        for (auto& [name, family] : record.mFamilies)
            for (size_t i = 0; i < family.mSlotParams.size(); ++i)
            {
                const int32_t target = ReadStoredId(family.mSlotParams[i]);
                const int32_t source = family.mSources[i];
                const ParamDescriptor* sourceDescriptor = source != kNoMapping ? mHost.GetDescriptor(uint32_t(source)) : nullptr;
                // With inUnmapSlot0Macros, the mappings of slot 0 whose source has more than one
                // mapping are removed as well, wherever their target lies.
                const bool forced = inUnmapSlot0Macros && r == 0 && sourceDescriptor != nullptr &&
                                    (sourceDescriptor->mMappingRoles & kRoleMappable) != 0 &&
                                    sourceDescriptor->mNbMapping > 1;
                if (target == kNoMapping || SlotOfId(target) >= kSlotCount)
                    continue;
                // When slot 1 is cleared, a mapping to a target in slot 1 goes and one to a target
                // in slot 2 stays, unless it is forced.
                if (SlotOfId(target) != inSlot && !forced)
                    continue;
                mMappingChanged.exchange(true);
                // The cached target is reset before the host is written, so whatever runs during
                // the write already finds the mapping gone.
                family.mTargets[i] = kNoMapping;
                WriteStoredId(family.mSlotParams[i], kNoMapping);
                // The target's present value is read back and set again through SetTargetValue.
                if (forced)
                    SetTargetValue(kOriginPropagate, target, ParamValue(ReadFloat(target)));
            }
        // Erasing invalidates the iterator, so the loop continues from the one erase returns and
        // advances by itself only when nothing was removed.
        for (auto it = record.mMappedTargets.begin(); it != record.mMappedTargets.end();)
            if (SlotOfId(*it) == inSlot)
            {
                StopListening(*it);
                dropBase(*it);
                it = record.mMappedTargets.erase(it);
            }
            else
                ++it;
    }
}

// A value that holds data instead of a float is logged and read as 0, so callers cannot tell it
// from a real 0.
float ParamMappingMgr::ReadFloat(int32_t inId) const
{
    const ParamValue value = mHost.GetValue(uint32_t(inId));
    if (!value.IsFloat())
    {
        CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
        return 0.0f;
    }
    return value.GetFloat();
}

// Target ids are kept as the raw bytes of an int32_t inside a data value, as WriteStoredId writes
// them. A float, or data shorter than four bytes, reads as kNoMapping.
int32_t ParamMappingMgr::ReadStoredId(int32_t inId) const
{
    const ParamValue value = mHost.GetValue(uint32_t(inId));
    int32_t stored = kNoMapping;
    if (!value.IsFloat() && value.GetSize() >= sizeof(stored))
        std::memcpy(&stored, value.GetData(), sizeof(stored));
    return stored;
}

// Ignores kNoMapping, so entries from the padded family lists can be passed without a check at the
// call.
void ParamMappingMgr::Write(int32_t inOrigin, int32_t inId, float inValue)
{
    if (inId != kNoMapping)
        mHost.WriteValue(inOrigin, uint32_t(inId), ParamValue(inValue));
}

// Unlike Write, this also accepts kNoMapping as the value: writing it is how ClearSlot removes a
// stored mapping.
void ParamMappingMgr::WriteStoredId(int32_t inId, int32_t inValue)
{
    ParamValue value;
    value.SetData(&inValue, sizeof(inValue));
    mHost.WriteValue(kOriginPropagate, uint32_t(inId), value);
}

// A parameter with exactly two choices counts as a switch; one without a descriptor or an item
// list does not.
bool ParamMappingMgr::IsSwitch(int32_t inId) const
{
    const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(inId));
    return descriptor != nullptr && descriptor->mItemList != nullptr && descriptor->mItemList->mTexts.size() == 2;
}

// --- Queries ------------------------------------------------------------------------------------

const SourceEntry* ParamMappingMgr::FindSource(uint32_t inSource, uint32_t* outSlot) const
{
    for (uint32_t r = 0; r < kSlotCount; ++r)
    {
        const auto it = mSlots[r].mSources.find(int32_t(inSource));
        if (it != mSlots[r].mSources.end())
        {
            if (outSlot != nullptr)
                *outSlot = r;
            return &it->second;
        }
    }
    return nullptr;
}

// The definition's fixed destination comes first, then the source's own slot, and last the current
// slot for sources that belong to none.
int32_t ParamMappingMgr::DestinationSlotOf(const SourceEntry& inSource) const
{
    const int32_t dest = inSource.mDefinition != nullptr ? inSource.mDefinition->mDestSlot : -1;
    if (dest != -1)
        return dest;
    return inSource.mSlot >= 0 ? inSource.mSlot : int32_t(mCurrentSlot);
}

// This is how many mappings the source can have, not how many have a target. An unknown source
// gives 0.
uint64_t ParamMappingMgr::GetMappingCount(uint32_t inSource) const
{
    const SourceEntry* entry = FindSource(inSource);
    return entry != nullptr ? entry->mNbMapping : 0;
}

// Finds target number inIndex of a source by locating its slot parameter and reading the id the
// host stores there. A mapping that exists but has no target also returns false, and outTarget is
// kNoMapping in every failing case.
bool ParamMappingMgr::FindTargetAt(uint32_t inSource, size_t inIndex, int32_t& outTarget) const
{
    outTarget = kNoMapping;
    const SourceEntry* entry = FindSource(inSource);
    if (entry == nullptr || inIndex >= entry->mNbMapping || entry->mDefinition == nullptr)
        return false;
    const uint32_t lookup = entry->mSlot >= 0 ? uint32_t(entry->mSlot) : mCurrentSlot;
    if (lookup >= kSlotCount)
        return false;
    const auto family = mSlots[lookup].mFamilies.find(entry->mDefinition->mName);
    if (family == mSlots[lookup].mFamilies.end())
        return false;
    size_t seen = 0;
    // The counter advances on entries of this source only, since && stops at the first false test.
    // With sources {5, 9, 5}, source 5 and index 1, the match is i = 2.
    for (size_t i = 0; i < family->second.mSources.size(); ++i)
        if (family->second.mSources[i] == int32_t(inSource) && seen++ == inIndex)
        {
            const int32_t dest = entry->mDefinition->mDestSlot == -1 ? int32_t(lookup) : entry->mDefinition->mDestSlot;
            outTarget = ToAbsolute(ReadStoredId(family->second.mSlotParams[i]), dest);
            return outTarget != kNoMapping;
        }
    return false;
}

// Refuses sources with two or more mappings, for which one target would be ambiguous.
bool ParamMappingMgr::FindSingleTarget(uint32_t inSource, int32_t& outTarget) const
{
    const SourceEntry* entry = FindSource(inSource);
    return entry != nullptr && entry->mNbMapping < 2 && FindTargetAt(inSource, 0, outTarget);
}

// Lists the mappings that drive one target, across all slots, by comparing the cached mTargets.
// The list is emptied first, so an unmapped target gives an empty one.
void ParamMappingMgr::CollectMappingsOfParam(int32_t inTarget, SlotMappingList& outList) const
{
    outList.clear();
    if (inTarget == kNoMapping)
        return;
    for (uint32_t r = 0; r < kSlotCount; ++r)
        for (const auto& [name, family] : mSlots[r].mFamilies)
            for (size_t j = 0; j < family.mTargets.size(); ++j)
            {
                if (family.mTargets[j] != inTarget)
                    continue;
                const int32_t source = family.mSources[j];
                // Families of type 2 count only when their source is in slot 0's record and
                // belongs to the edited slot. A source without a slot is taken to belong to the
                // slot whose record is being searched.
                if (family.mType == 2)
                {
                    const auto it = mSlots[0].mSources.find(source);
                    if (it == mSlots[0].mSources.end() ||
                        (it->second.mSlot < 0 ? int32_t(r) : it->second.mSlot) != int32_t(mEditedSlot))
                        continue;
                }
                if (source == kNoMapping)
                    continue;
                MappingListEntry entry;
                entry.mSource = source;
                entry.mBaseDisplay = ValueAtOr(family.mBaseDisplays, j, kNoMapping);
                entry.mValueDisplay = ValueAtOr(family.mValueDisplays, j, kNoMapping);
                entry.mMinimum = ValueAtOr(family.mMinimums, j, kNoMapping);
                entry.mMaximum = ValueAtOr(family.mMaximums, j, kNoMapping);
                entry.mAmount = ValueAtOr(family.mAmounts, j, kNoMapping);
                if (!family.mCurves.empty())
                    entry.mCurve = family.mCurves.at(j);
                outList.push_back(entry);   // a 37th mapping on one target throws bad_alloc
            }
}

// Examines just the sources in the record of the target's own slot. A source appears once per
// mapping, so one that drives the target through two of its mappings is listed twice.
std::vector<int32_t> ParamMappingMgr::GetSourcesMappedTo(int32_t inTarget) const
{
    std::vector<int32_t> sources;
    const uint32_t slot = SlotOfId(inTarget);
    if (inTarget == kNoMapping || slot >= kSlotCount)
        return sources;
    for (const auto& [id, entry] : mSlots[slot].mSources)
        for (size_t i = 0; i < entry.mNbMapping; ++i)
        {
            int32_t target = kNoMapping;
            if (FindTargetAt(uint32_t(id), i, target) && target == inTarget)
                sources.push_back(id);
        }
    return sources;
}

int32_t ParamMappingMgr::GetMappingSlotParam(uint32_t inSource, size_t inIndex) const
{
    int32_t slotParam = kNoMapping;
    MappingListEntry entry;
    return GetMappingSlot(inSource, inIndex, slotParam, entry) ? slotParam : kNoMapping;
}

// Unlike FindTargetAt, this searches the families of the current slot even if the source belongs
// to another one, and it succeeds for a mapping that has no target yet. Both outputs are left
// alone on failure.
bool ParamMappingMgr::GetMappingSlot(uint32_t inSource, size_t inIndex, int32_t& outSlotParam,
                                     MappingListEntry& outEntry) const
{
    if (mCurrentSlot >= kSlotCount)
        return false;
    const uint32_t slot = SlotOfId(int32_t(inSource));
    if (slot >= kSlotCount)
        return false;
    const auto it = mSlots[slot].mSources.find(int32_t(inSource));
    if (it == mSlots[slot].mSources.end() || inIndex >= it->second.mNbMapping || it->second.mDefinition == nullptr)
        return false;
    const auto family = mSlots[mCurrentSlot].mFamilies.find(it->second.mDefinition->mName);
    if (family == mSlots[mCurrentSlot].mFamilies.end())
        return false;
    const MappingFamily& f = family->second;
    size_t seen = 0;
    for (size_t i = 0; i < f.mSources.size(); ++i)
        if (f.mSources[i] == int32_t(inSource) && seen++ == inIndex)
        {
            outSlotParam = f.mSlotParams[i];
            // Reset first, so that a curve from an earlier call does not remain when this family
            // has none at index i.
            outEntry = MappingListEntry{};
            outEntry.mSource = int32_t(inSource);
            outEntry.mBaseDisplay = ValueAtOr(f.mBaseDisplays, i, kNoMapping);
            outEntry.mValueDisplay = ValueAtOr(f.mValueDisplays, i, kNoMapping);
            outEntry.mMinimum = ValueAtOr(f.mMinimums, i, kNoMapping);
            outEntry.mMaximum = ValueAtOr(f.mMaximums, i, kNoMapping);
            outEntry.mAmount = ValueAtOr(f.mAmounts, i, kNoMapping);
            if (i < f.mCurves.size())
                outEntry.mCurve = f.mCurves[i];
            return true;
        }
    return false;
}

// Lists the parameters a source may be mapped to in its destination slot. If the definition's
// current page has entries, they decide together with the targets chosen by hand; otherwise the
// instrument's whole descriptor list is filtered with IsPlainMacroDestination.
std::vector<ParamMappingMgr::MappingCandidate> ParamMappingMgr::ListMappingCandidates(uint32_t inSource) const
{
    std::vector<MappingCandidate> candidates;
    uint32_t slot = 0;
    const SourceEntry* source = FindSource(inSource, &slot);
    if (source == nullptr || source->mDefinition == nullptr)
        return candidates;
    const int32_t dest = DestinationSlotOf(*source);
    const uint32_t lookup = dest >= 0 ? uint32_t(dest) : slot;
    const ParameterDescriptors* descriptors = mHost.GetInstrumentDescriptors(mSlots[lookup].mInstrumentId);
    if (descriptors == nullptr)
        return candidates;
    const uint32_t base = lookup * kParamIdSlotFactor;
    const std::vector<MappingDest>& page = GetCurrentPage(*source->mDefinition);
    if (!page.empty())
    {
        // The family's destinations, then the targets chosen by hand that it does not offer.
        std::vector<MappingDest> offered = page;
        const auto family = mSlots[mCurrentSlot].mFamilies.find(source->mDefinition->mName);
        if (family != mSlots[mCurrentSlot].mFamilies.end())
            for (const std::string& extra : family->second.mExtraTargetNames)
                offered.push_back(MappingDest{extra, std::string(), std::string(), true, {}, {}, {}});
        for (const MappingDest& entry : offered)
        {
            const auto index = descriptors->FindParamIndexByName(entry.mName);
            // The test on index has to come before the last one, which dereferences it. Names the
            // instrument does not know, "-" entries and those marked as not selectable are left
            // out.
            if (!entry.mSelectable || entry.mName == "-" || !index || GetMacroNumber(*index + base))
                continue;
            const ParamDescriptor& descriptor = descriptors->GetDescriptor(*index);
            MappingCandidate candidate = DescribeCandidate(*source, int32_t(*index + base), lookup, descriptor);
            if (!entry.mDisplayName.empty())
                candidate.mLabel = entry.mDisplayName;
            // A name given in the page replaces the generated label, and a candidate still without
            // a label is dropped.
            if (!candidate.mLabel.empty())
                candidates.push_back(std::move(candidate));
        }
        return candidates;
    }
    const auto& list = descriptors->GetVstDescriptors();
    for (uint32_t index = 0; index < list.size(); ++index)
    {
        const ParamDescriptor& descriptor = list[index];
        if (!IsPlainMacroDestination(descriptor))
            continue;
        MappingCandidate candidate = DescribeCandidate(*source, int32_t(index + base), lookup, descriptor);
        if (!candidate.mLabel.empty())
            candidates.push_back(std::move(candidate));
    }
    return candidates;
}

ParamMappingMgr::MappingCandidate ParamMappingMgr::DescribeCandidate(const SourceEntry& inSource, int32_t inId,
                                                                     uint32_t inSlot, const ParamDescriptor& inDescriptor) const
{
    MappingCandidate candidate{inId, inDescriptor.mGroupName, std::string(), 0, std::string()};
    // A mapping control of a part is offered under that part; everything else under the instrument.
    if ((inDescriptor.mMappingRoles & kRoleMappable) != 0 && inDescriptor.mMappedSlot > 0)
        candidate.mPart = inDescriptor.mMappedSlot;
    if (inSource.mDefinition != nullptr && inSlot < inSource.mDefinition->mNames.size())
        candidate.mPrefix = inSource.mDefinition->mNames[inSlot];
    candidate.mLabel = GetParamDisplayName(inId, candidate.mPrefix, 0);
    return candidate;
}

// Adds a selector to the record in force. A source without an entry is ignored silently, so the
// slot has to be built before its selectors register.
void ParamMappingMgr::RecordParamSelector(uint32_t inSource, IParamSelectorLabel* inLabel)
{
    const uint32_t slot = SlotOfId(int32_t(inSource));
    if (slot >= kSlotCount)
        return;
    const auto it = mSlots[slot].mLabels.find(int32_t(inSource));
    if (it != mSlots[slot].mLabels.end())
        it->second.push_back(inLabel);
}

// Searches the staged records as well, because a swap moves selector lists there and a later one
// could bring them back with a dangling pointer. Each occurrence is removed, even if the selector
// was recorded more than once.
void ParamMappingMgr::RemoveParamSelector(IParamSelectorLabel* inLabel)
{
    for (SlotRecord* records : {mSlots.data(), mStagedSlots.data()})
        for (uint32_t r = 0; r < kSlotCount; ++r)
            for (auto& [source, labels] : records[r].mLabels)
                labels.erase(std::remove(labels.begin(), labels.end(), inLabel), labels.end());
}

void ParamMappingMgr::UpdateMappingLabel(int32_t inSource, int32_t inTarget, int32_t inIndex)
{
    if (inSource == kNoMapping)
        return;
    const uint32_t slot = SlotOfId(inSource);
    if (slot >= kSlotCount)
        return;
    const auto source = mSlots[slot].mSources.find(inSource);
    const auto labels = mSlots[slot].mLabels.find(inSource);
    if (source == mSlots[slot].mSources.end() || labels == mSlots[slot].mLabels.end())
        return;
    const SelectorTarget shown = DescribeSelectorTarget(inSource, inTarget);
    // A selector with index -1 is not tied to a particular mapping and is updated only when its
    // source has exactly one.
    for (IParamSelectorLabel* label : labels->second)
        if (label->GetMappingIndex() == inIndex || (label->GetMappingIndex() == -1 && source->second.mNbMapping == 1))
            label->ShowTarget(shown);
}

// Gathers what a selector shows for a source and its target. With no target it returns early, and
// just the macro state may have been set.
SelectorTarget ParamMappingMgr::DescribeSelectorTarget(int32_t inSource, int32_t inTarget) const
{
    SelectorTarget shown;
    // Whether the macro shown (the target's, or the source's own while it has none) drives
    // anything; nothing is said for a target that is no macro.
    const uint32_t shownParam = uint32_t(inTarget == kNoMapping ? inSource : inTarget);
    if (const ParamDescriptor* descriptor = mHost.GetDescriptor(shownParam); descriptor != nullptr && descriptor->mNbMapping >= 2)
        shown.mMacroDefined = AnyMappingSlotUsed(shownParam);
    if (inTarget == kNoMapping)
        return shown;
    // The prefix of the part the target lies in, as the source's family names it, then those of
    // the controls it is reached through.
    const SourceEntry* source = FindSource(uint32_t(inSource));
    const uint32_t targetSlot = SlotOfId(inTarget);
    if (source != nullptr && source->mDefinition != nullptr && targetSlot < source->mDefinition->mNames.size())
        shown.mPrefix = source->mDefinition->mNames[targetSlot];
    shown.mText = GetParamDisplayName(inTarget, shown.mPrefix, 0);
    if (targetSlot >= 1 && targetSlot < kSlotCount && ShowsPartPrefixes())
        shown.mPartPrefix = "P" + std::to_string(targetSlot) + " ";
    shown.mDefined = true;
    shown.mSteps = IsSwitch(inTarget) ? 2 : 0;
    // Bipolar: a range from below 0 to above 0, or a parameter the instrument's mapping file names so.
    if (const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(inTarget)))
        shown.mBipolar = (descriptor->mMapping.min < 0.0f && descriptor->mMapping.max > 0.0f) ||
                         std::find(mInstrumentInfo.mBipolarParams.begin(), mInstrumentInfo.mBipolarParams.end(),
                                   descriptor->mName) != mInstrumentInfo.mBipolarParams.end();
    return shown;
}

// Part prefixes such as "P2 " are shown only for a multi preset of one of two instruments with
// both parts occupied. With no edited preset the answer is no.
bool ParamMappingMgr::ShowsPartPrefixes() const
{
    const JuceCorvaneLib::PresetData* preset = mHost.GetEditedPreset();
    if (preset == nullptr)
        return false;
    const JuceCorvaneLib::PresetDataId& id = preset->mId;
    return id.mMode == JuceCorvaneLib::eMode_Multi && (id.mInstrument == 60 || id.mInstrument == 1) &&
           id.mInstrumentPart1 != 0 && id.mInstrumentPart2 != 0;
}

// Reaches the selectors of the current slot only, so those registered under other slots keep their
// state.
void ParamMappingMgr::ShowAssignModeInSelectors(bool inOn)
{
    if (mCurrentSlot >= kSlotCount)
        return;
    for (const auto& [source, labels] : mSlots[mCurrentSlot].mLabels)
        for (IParamSelectorLabel* label : labels)
            if (label != nullptr)
                label->ShowAssignMode(inOn);
}

void ParamMappingMgr::TellPanel() const
{
    if (mPanel != nullptr)
        mPanel->OnMappingsChanged();
}

// --- The controller's side ------------------------------------------------------------------------

std::optional<uint32_t> ParamMappingMgr::GetMappedParamId(uint32_t inId) const
{
    int32_t target = kNoMapping;
    if (FindSingleTarget(inId, target))
        return uint32_t(target);
    return std::nullopt;
}

std::optional<uint32_t> ParamMappingMgr::GetMappedParamIdAt(const std::string& inMappingName, bool inPartParam) const
{
    const int32_t slot = inPartParam ? int32_t(mEditedSlot) : 0;
    for (uint32_t r = 0; r < kSlotCount; ++r)
    {
        int32_t source = kNoMapping;
        int32_t target = kNoMapping;
        // A record where the source is found but has no target does not end the search; the next
        // slot is tried. Sources without a slot count as lying in the current one, so outside that
        // slot they do not match.
        if (FindSourceByName(mSlots[r], inMappingName, source, slot, int32_t(mCurrentSlot)) &&
            FindTargetAt(uint32_t(source), 0, target))
            return uint32_t(target);
    }
    return std::nullopt;
}

void ParamMappingMgr::CollectListedParamIds(std::set<uint32_t>& outIds) const
{
    outIds.clear();
    for (const SlotRecord& slot : mSlots)
        for (const auto& source : slot.mSources)
            outIds.insert(uint32_t(source.first));
}

std::optional<uint32_t> ParamMappingMgr::GetMappedParamIdAt(uint32_t inId, size_t inIndex) const
{
    int32_t target = kNoMapping;
    // Before Init and after Terminate this reports no mapping without searching.
    if (mInitialised && FindTargetAt(inId, inIndex, target))
        return uint32_t(target);
    return std::nullopt;
}

size_t ParamMappingMgr::GetMappingsOfParam(uint32_t inId, IParamMappingManager::MappingList& outEntries) const
{
    SlotMappingList list;
    CollectMappingsOfParam(int32_t(inId), list);
    // Fills no more entries than the caller's list can hold and returns how many were written;
    // those beyond the count keep their old contents.
    const size_t count = std::min(list.size(), outEntries.size());
    for (size_t i = 0; i < count; ++i)
    {
        outEntries[i].mSourceId = uint32_t(list[i].mSource);
        outEntries[i].mTargetId = inId;
    }
    return count;
}

} // namespace Corvane::VodizivUdo
