// The plug-in state that the host keeps in its projects: one preset record written as a text
// archive, with reserved entries for what a preset does not carry. Reading is strict: a stream
// that cannot be parsed whole is refused and nothing of it is applied.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"
#include "vodizivudo/src/VST3/RecordValueMatch.h"

#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetUpgrade.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/LegacyMidiAssignments.h"
#include "vodizivudo/src/VST3/StateBrowserEntries.h"
#include "vodizivudo/src/VST3/StateDebugDump.h"
#include "vodizivudo/src/VST3/sdk/Vst2StateReader.h"
#include "vodizivudo/src/Params/StoredNormalized.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

namespace
{
using JuceCorvaneLib::PresetData;

constexpr std::string_view kArchiveHeader = "22 serialization::archive";
const std::string kModifiedKey = StateKeys::kModified;
const std::string kBaseControllerStateMidiConfigKey = StateKeys::kMidiConfig;

bool ReadRemaining(Steinberg::IBStream* inStream, std::string& outBytes)
{
    Steinberg::int64 start = 0, end = 0;
    if (inStream->tell(&start) != Steinberg::kResultOk ||
        inStream->seek(0, Steinberg::IBStream::kIBSeekEnd, &end) != Steinberg::kResultOk ||
        inStream->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr) != Steinberg::kResultOk || end < start)
        return false;
    outBytes.assign(size_t(end - start), '\0');
    Steinberg::int32 read = 0;
    if (!outBytes.empty() && inStream->read(outBytes.data(), Steinberg::int32(outBytes.size()), &read) !=
                                 Steinberg::kResultOk)
        return false;
    if (size_t(read) != outBytes.size())
    {
        CLOG("preset", 4, "error while reading in IBstream");
        return false;
    }
    return true;
}

// A state's MIDI configuration is either the assignment lines of earlier versions or the
// configuration manager's XML document (a well-formed document whose top element is "rootnode");
// the manager decides on its content when the state is applied.
bool IsMidiConfigurationText(const std::string& inText)
{
    JuceCorvaneLib::MidiAssignmentConfig legacy;
    if (ReadLegacyMidiAssignmentText(inText, legacy))
        return true;
    try
    {
        const xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(inText, false);
        const xml_tools::Node* root = document->first_node();
        return root != nullptr && std::string_view(root->name(), root->name_size()) == "rootnode" &&
               root->next_sibling() == nullptr;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// The record as a preset: the entries only a plug-in state carries left out. The record is
// taken apart (a state holds thousands of values).
PresetData WithoutStateEntries(PresetData&& ioRecord)
{
    static constexpr std::string_view kStatePrefix = "__STATE__RESERVED__";
    PresetData preset;
    preset.mValues = std::move(ioRecord.mValues);
    preset.mId = ioRecord.mId;
    preset.mChildren = std::move(ioRecord.mChildren);
    preset.mChildrenSubLists = std::move(ioRecord.mChildrenSubLists);
    // In order, so each entry goes in at the end of the map.
    for (auto& entry : ioRecord.mDataValues)
        if (entry.first.compare(0, kStatePrefix.size(), kStatePrefix) != 0)
            preset.mDataValues.emplace_hint(preset.mDataValues.end(), entry.first, std::move(entry.second));
    return preset;
}

// The whole text must be one archive: trailing garbage is as wrong as a truncated record. Its
// values are read into the nodes of ioReused, which is left empty.
bool ParseArchive(const std::string& inText, PresetData& outRecord, std::map<std::string, float>& ioReused)
{
    try
    {
        std::istringstream in(inText);
        PresetData parsed = JuceCorvaneLib::ReadPresetArchive(in, std::exchange(ioReused, {}));
        std::string rest;
        if (in >> rest)
            return false;
        outRecord = std::move(parsed);
        return true;
    }
    catch (const std::exception& error)
    {
        CLOG("state", 3, "[readState] archive refused: ", error.what());
        return false;
    }
}
} // namespace

void BaseController::FillRecordWalk(std::vector<BaseParameter*>& outWalk) const
{
    outWalk.clear();
    for (Steinberg::int32 i = 0; i < parameters.getParameterCount(); ++i)
        if (auto* param = dynamic_cast<VstParam*>(parameters.getParameterByIndex(i)))
            outWalk.push_back(param);
    for (const auto& param : mSlotBanks[0][0].mInternalParameters)
        outWalk.push_back(param.get());
}

void BaseController::CollectParamValues(PresetData& ioRecord, uint64_t inFlags) const
{
    // Within a record's walk (a value applied there may save) the walk's order stays as it is.
    RecordValueMatch nested;
    RecordValueMatch& match = mRecordValueMatchInUse ? nested : mRecordValueMatch;
    std::vector<BaseParameter*>& walk = match.Parameters();
    FillRecordWalk(walk);
    // In name order each value goes in beside the one before: thousands of names are then not
    // each compared down the record's tree. Of one name the last parameter's value stays.
    auto floatHint = ioRecord.mValues.begin();
    auto dataHint = ioRecord.mDataValues.begin();
    // The parameters and their descriptors fetched some names ahead, as in a record's walk.
    constexpr size_t kAhead = 8;
    const std::vector<uint32_t>& byName = match.NameOrder();
    for (size_t k = 0; k < byName.size(); ++k)
    {
        if (k + 2 * kAhead < byName.size())
            walk[byName[k + 2 * kAhead]]->Prefetch();
        if (k + kAhead < byName.size())
        {
            const ParamDescriptor& ahead = walk[byName[k + kAhead]]->GetDescriptor();
            __builtin_prefetch(&ahead.mFlags);
            __builtin_prefetch(&ahead.mName);
        }
        const BaseParameter& param = *walk[byName[k]];
        const ParamDescriptor& descriptor = param.GetDescriptor();
        if ((descriptor.mFlags & inFlags) == 0)
            continue;
        const ParamValue& value = param.GetValue();
        if (value.IsFloat())
            floatHint = std::next(ioRecord.mValues.insert_or_assign(floatHint, descriptor.mName, value.GetFloat()));
        else
            dataHint = std::next(ioRecord.mDataValues.insert_or_assign(
                dataHint, descriptor.mName,
                std::string(reinterpret_cast<const char*>(value.GetData()), size_t(value.GetSize()))));
    }
}

PresetData BaseController::BuildStateRecord() const
{
    PresetData record;
    CollectParamValues(record, kFlagSavedInState);
    record.mId = mLastPresetData.mId;
    if (record.mId.mName.empty() || record.mId.mBank.empty())
    {
        record.mId.mName = "STATE";
        record.mId.mBank = "STATE";
    }
    record.mId.mInstrument = mInstrumentId;
    record.mChildren = mLastPresetData.mChildren;
    record.mChildrenSubLists = mLastPresetData.mChildrenSubLists;
    // The manager's mark: edits set it as the controller's does, and so do a load whose rules
    // changed values and a part selection, which only the manager hears of.
    const bool modified = mPresetManager ? mPresetManager->IsModified() : mPresetModified;
    record.mDataValues[kModifiedKey] = modified ? "1" : "0";
    // The browser's view state belongs to every saved state: no state is saved without it.
    if (mPresetManager)
        WriteBrowserViewEntries(record, record.mId.mIsFavorite);
    // The stand-alone application keeps its own MIDI configuration, unless it was edited or came
    // from a state.
    if (mHostName != "Standalone Corvane" || mMidiConfigFromState || mMidiConfigs->GetCurrentMidiConfig(false).modified)
        record.mDataValues[kBaseControllerStateMidiConfigKey] = mMidiConfigs->GetCurrentMidiConfigAsXmlString();
    return record;
}

Steinberg::tresult BaseController::getState(Steinberg::IBStream* state)
{
    if (RefusesHostCalls())
        return Steinberg::kResultFalse;
    const MessageLoopScope hold(mMessageLoop.get());
    CLOG("state", 0, "BaseController:", __LINE__, " [getState] ");
    if (state == nullptr)
        return Steinberg::kInvalidArgument;
    // The state holds what the processor plays, the values of blocks not yet handed over too.
    TakeProcessedHostValues();
    try
    {
        PresetData record = BuildStateRecord();
        CLOG("state", 1, "[getState] Bank:", record.mId.mBank, " Preset:", record.mId.mName);
        std::ostringstream out;
        JuceCorvaneLib::WritePresetArchive(out, record);
        std::string text = out.str();
        Steinberg::int32 written = 0;
        state->write(text.data(), Steinberg::int32(text.size()), &written);
        if (size_t(written) != text.size())
            CLOG("preset", 4, "error while writing in IBstream");
        DumpStateText(text, "debug_getStateController.bin");   // what the host was given
        return Steinberg::kResultOk;
    }
    catch (const std::exception& error)
    {
        CLOG("state", 4, "Condition failed  => false\nin file : BaseController:", __LINE__, "\n", error.what());
        return Steinberg::kResultFalse;
    }
}

Steinberg::tresult BaseController::ReadState(Steinberg::IBStream* inStream, PresetData& outRecord)
{
    CLOG("state", 0, "BaseController:", __LINE__, " [readState] ");
    if (inStream == nullptr)
    {
        CLOG("state", 2, "BaseController:", __LINE__, " [readState] Empty component state");
        return Steinberg::kInvalidArgument;
    }
    Steinberg::int64 start = 0;
    inStream->tell(&start);
    std::string bytes;
    if (!ReadRemaining(inStream, bytes))
        return Steinberg::kResultFalse;
    if (bytes.empty())
    {
        CLOG("state", 2, "BaseController:", __LINE__, " [readState] Size null");
        return Steinberg::kInvalidArgument;
    }
    inStream->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    Steinberg::Vst::Vst2State vst2;
    if (Steinberg::Vst::TryReadVst2State(inStream, vst2))
    {
        if (vst2.chunk.empty())
            return Steinberg::kResultFalse;
        bytes.assign(vst2.chunk.begin(), vst2.chunk.end());
    }
    PresetData parsed;
    std::map<std::string, float> reused;
    {
        std::lock_guard<std::mutex> lock(mReusedValuesMutex);
        reused.swap(mReusedStateValues);
    }
    bool ok = ParseArchive(bytes, parsed, reused);
    if (!ok && bytes.compare(0, kArchiveHeader.size(), kArchiveHeader) != 0)
    {
        // Other bytes before the archive: read from the header (the second when there are more).
        std::vector<size_t> headers;
        for (size_t at = bytes.find(kArchiveHeader); at != std::string::npos;
             at = bytes.find(kArchiveHeader, at + 1))
            headers.push_back(at);
        if (headers.empty())
            CLOG("preset", 4, "No VST3 State found in IBstream");
        else
            ok = ParseArchive(bytes.substr(headers.size() == 1 ? headers[0] : headers[1]), parsed, reused);
    }
    if (!ok)
        return Steinberg::kResultFalse;
    // Marks of a record read from a stream, never archived.
    parsed.mId.mRuntimeByte = 1;
    parsed.mId.mRuntimeText = parsed.mId.mInstrumentVersion;
    parsed.mId.mRuntimeFlag = 0;
    // A state saved by an older version or another instrument is brought up to date as a preset
    // file is; one the upgrade cannot handle is refused whole.
    try
    {
        JuceCorvaneLib::UpdatePresetData(parsed);
    }
    catch (const std::exception& error)
    {
        CLOG("state", 4, "Condition failed  => false\nin file : BaseController:", __LINE__, "\n", error.what());
        return Steinberg::kResultFalse;
    }
    outRecord = std::move(parsed);
    return Steinberg::kResultOk;
}

Steinberg::tresult BaseController::setState(Steinberg::IBStream* state)
{
    if (RefusesHostCalls())
        return Steinberg::kResultFalse;
    const MessageLoopScope hold(mMessageLoop.get());
    struct HostCall
    {
        explicit HostCall(bool& ioFlag) : mFlag(ioFlag), mWas(ioFlag) { mFlag = true; }
        ~HostCall() { mFlag = mWas; }
        bool& mFlag;
        const bool mWas;
    } inHostCall(mInHostSetState);
    CLOG("state", 0, "BaseController:", __LINE__, " [setState] ");
    // Values the blocks brought before this state are replaced by it.
    mProcessedHostValues.Clear();
    if (state == nullptr)
    {
        CLOG("state", 2, "BaseController:", __LINE__, " [setState] Empty state");
        return Steinberg::kResultOk;
    }
    try
    {
        const std::string dump = std::to_string(++mStateDumpCounter);
        DumpStateStream(state, "debug_setStateControllerIBStream" + dump + ".bin");
        Steinberg::int64 start = 0;
        std::string bytes;
        const bool read = state->tell(&start) == Steinberg::kResultOk && ReadRemaining(state, bytes) &&
                          state->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr) == Steinberg::kResultOk;
        if (read && IsAppliedStateAgain(bytes))
        {
            // The component's state and then the controller's, the same bytes: applying it again
            // would set every value, the engine and the marks to what they already are.
            CLOG("state", 1, "[setState] the state applied last, nothing changed since: kept as it is");
            mStateRestored = true;
            OnStateHook();
            return Steinberg::kResultOk;
        }
        PresetData record;
        const Steinberg::tresult result = ReadState(state, record);
        if (result != Steinberg::kResultOk)
        {
            CLOG("state", 3, "setState error", result);
            return result == Steinberg::kInvalidArgument ? Steinberg::kResultOk : result;
        }
        {
            // Values of the wrapper's component state complete the state, once.
            std::lock_guard<std::mutex> lock(mMessageMutex);
            if (mComponentStateRecord.mId.mRuntimeByte != 0)
            {
                for (const auto& [name, value] : mComponentStateRecord.mValues)
                    record.mValues[name] = value;
                mComponentStateRecord = PresetData();
            }
        }
        // The MIDI configuration is checked now so that a state with a malformed one is refused whole.
        const auto midi = record.mDataValues.find(kBaseControllerStateMidiConfigKey);
        if (midi != record.mDataValues.end() && !IsMidiConfigurationText(midi->second))
        {
            CLOG("state", 3, "setState error: malformed MIDI configuration");
            return Steinberg::kResultFalse;
        }
        if (const auto malformed = FindMalformedStateEntry(record))
        {
            CLOG("state", 3, "setState error: ", *malformed);
            return Steinberg::kResultFalse;
        }
        // Normalized values are numbers: a state that carries NaN or infinity is refused whole.
        for (const auto& [name, value] : record.mValues)
            if (!std::isfinite(value))
            {
                CLOG("state", 3, "setState error: value of ", name, " is not a number");
                return Steinberg::kResultFalse;
            }
        CLOG("state", 1, "[setState] Bank:", record.mId.mBank, " Preset:", record.mId.mName);
        DumpStateRecord(record, "debug_setStateController" + dump + ".bin");
        {
            std::lock_guard<std::mutex> lock(mMessageMutex);
            mStateRecord = std::move(record);
        }
        mStateRestored = true;
        mAppliedState.reset();
        if (IsMessageThread())
        {
            // A block rendered while the state is applied counts as one rendered after it.
            mBlockSinceStateApplied.store(false);
            if (!ApplyRestoredState())
                return Steinberg::kResultFalse;
            if (read)
                RememberAppliedState(std::move(bytes));
        }
        else
            PostMessageToMessageQueue(kApplyState, 2, kNoParamId, ParamValue(0.0f));
        OnStateHook();
        return Steinberg::kResultOk;
    }
    catch (const std::exception& error)
    {
        CLOG("state", 4, "Condition failed  => false\nin file : BaseController:", __LINE__, "\n", error.what());
        return Steinberg::kResultFalse;
    }
}

JuceCorvaneLib::PresetData BaseController::RestoredStateMarks() const
{
    PresetData marks;
    if (mPresetManager)
    {
        const PresetData& current = mPresetManager->GetCurrentPreset();
        marks.mId = current.mId;
        marks.mChildren = current.mChildren;
        marks.mChildrenSubLists = current.mChildrenSubLists;
        marks.mDataValues[kModifiedKey] = mPresetManager->IsModified() ? "1" : "0";
        WriteBrowserViewEntries(marks, mLastPresetData.mId.mIsFavorite);
    }
    if (mMidiConfigs)
        marks.mDataValues[kBaseControllerStateMidiConfigKey] = mMidiConfigs->GetCurrentMidiConfigAsXmlString();
    return marks;
}

void BaseController::WriteBrowserViewEntries(PresetData& ioRecord, bool inCurrentPresetLiked) const
{
    if (const auto* browser = FindBrowser(mPresetManager.get()))
        WriteBrowserStateEntries(*browser, inCurrentPresetLiked, ioRecord);
    else
        WriteKeptBrowserStateEntries(mKeptBrowserEntries, ioRecord);
}

void BaseController::RememberAppliedState(std::string&& inBytes)
{
    AppliedState applied;
    applied.mBytes = std::move(inBytes);
    applied.mMarks = RestoredStateMarks();
    applied.mValueChanges = BaseParameter::ValueChangeCount();
    applied.mUndoSteps = mUndoSystem.GetTransactionCount();
    mAppliedState = std::move(applied);
}

bool BaseController::IsAppliedStateAgain(const std::string& inBytes)
{
    // The debug copies name every state applied: they are written as before.
    if (!mAppliedState || IsStateDebugDumpOn() || mAppliedState->mBytes != inBytes)
        return false;
    if (mBlockSinceStateApplied.load() || BaseParameter::ValueChangeCount() != mAppliedState->mValueChanges ||
        mUndoSystem.GetTransactionCount() != mAppliedState->mUndoSteps)
        return false;
    {
        // A wrapper's component state waits to be merged into the next state applied.
        std::lock_guard<std::mutex> lock(mMessageMutex);
        if (mStateRecord || mComponentStateRecord.mId.mRuntimeByte != 0)
            return false;
    }
    const PresetData marks = RestoredStateMarks();
    const PresetData& before = mAppliedState->mMarks;
    return marks.mId == before.mId && marks.mChildren == before.mChildren &&
           marks.mChildrenSubLists == before.mChildrenSubLists && marks.mDataValues == before.mDataValues;
}

Steinberg::tresult BaseController::setComponentState(Steinberg::IBStream* state)
{
    if (RefusesHostCalls())
        return Steinberg::kResultFalse;
    const MessageLoopScope hold(mMessageLoop.get());
    // Only one wrapper kind, in one host, passes a component state of its own.
    constexpr int32_t kHostCodeWithComponentState = 15;
    if (mHostName != "VST3-AU Wrapper" || mHostCode != kHostCodeWithComponentState)
        return Steinberg::kResultOk;
    try
    {
        PresetData record;
        const Steinberg::tresult result = ReadState(state, record);
        if (result == Steinberg::kResultOk)
        {
            std::lock_guard<std::mutex> lock(mMessageMutex);
            mComponentStateRecord = std::move(record);
        }
        return result;
    }
    catch (const std::exception& error)
    {
        CLOG("state", 4, "Condition failed  => false\nin file : BaseController:", __LINE__, "\n", error.what());
        return Steinberg::kResultFalse;
    }
}

int32_t BaseController::setStateFromPresetData(PresetData& ioRecord, bool inRestoreModified)
{
    CLOG("state", 1, "In : BaseController:", __LINE__, " [setStateFromPresetData] ");
    if (!mPresetManager)
        return 0;
    // Without a browser (its user-interface XML could not be read) the sound and the rest of the
    // record are applied all the same, and the browser's view entries wait for the next save.
    JuceCorvaneLib::PresetBrowserController* browser = FindBrowser(mPresetManager.get());
    struct ApplyingState
    {
        std::atomic<bool>& mFlag;
        explicit ApplyingState(std::atomic<bool>& ioFlag) : mFlag(ioFlag) { mFlag = true; }
        ~ApplyingState() { mFlag = false; }
    } applying(mStateBeingApplied);
    if (browser != nullptr)
        ApplyBrowserStateEntries(*browser, ioRecord);
    else
    {
        CLOG("state", 2, "[setStateFromPresetData] no preset browser: its view entries are kept for the next save");
        KeepBrowserStateEntries(ioRecord, mKeptBrowserEntries);
    }
    bool restoreModified = false;
    const auto modified = ioRecord.mDataValues.find(kModifiedKey);
    if (modified != ioRecord.mDataValues.end() && inRestoreModified && mInitialised && modified->second == "1")
    {
        restoreModified = true;
        ioRecord.mDataValues.erase(modified);
    }
    ApplyPresetValues(ioRecord);
    RememberLastPreset(ioRecord);
    mPresetModified = restoreModified;
    // The browser, the hardware and the next preset operations read what is current from the
    // preset manager: the applied record becomes its current preset, parts included.
    if (&ioRecord != &mPresetManager->GetCurrentPreset())
    {
        mPresetManager->SetCurrentPreset(WithoutStateEntries(std::move(ioRecord)), std::string(), 0);
        std::map<std::string, float> replaced = mPresetManager->TakeReplacedValues();
        std::lock_guard<std::mutex> lock(mReusedValuesMutex);
        mReusedStateValues.swap(replaced);
    }
    if (restoreModified)
    {
        // Also tells the manager's listeners, which show the preset as edited.
        MarkPresetModified(0, 0, -1);
        if (IOutputHWManager* hardware = HardwareShowingPresets())
            hardware->RefreshScreen();
    }
    mUndoSystem.Clear();
    CLOG("state", 1, "Out : BaseController:", __LINE__, " [setStateFromPresetData] ");
    return 1;
}

void BaseController::RememberLastPreset(const PresetData& inPreset)
{
    mLastPresetData.mId = inPreset.mId;
    mLastPresetData.mChildren = inPreset.mChildren;
    mLastPresetData.mChildrenSubLists = inPreset.mChildrenSubLists;
}

void BaseController::ApplyPresetValues(const PresetData& inPreset)
{
    const bool wasLoading = mPresetLoading;
    mPresetLoading = true;
    // The walk below is over the playing bank's parameters; a loader filling the other bank
    // reaches that bank's by their ids.
    const bool directly = GetLoadingBankIndex() == 0;
    // A value that applies another record within this walk matches that one apart.
    RecordValueMatch nested;
    RecordValueMatch& match = mRecordValueMatchInUse ? nested : mRecordValueMatch;
    // Sets a flag for a scope and gives it back its value after.
    struct FlagSet
    {
        bool& mFlag;
        bool mBefore;
        explicit FlagSet(bool& ioFlag) : mFlag(ioFlag), mBefore(ioFlag) { mFlag = true; }
        ~FlagSet() { mFlag = mBefore; }
    } inUse(mRecordValueMatchInUse);
    std::vector<BaseParameter*>& walk = match.Parameters();
    FillRecordWalk(walk);
    // Every parameter's value found by name in one pass over the record's values, which are in
    // name order, as the parameters are in the order kept from the last record.
    const std::vector<const float*>& floats = match.Match(inPreset.mValues);
    auto apply = [&](BaseParameter& ioParam, const float* inFound) {
        const ParamDescriptor& descriptor = ioParam.GetDescriptor();
        if (!descriptor.HasFlag(kFlagSavedInState) && !descriptor.HasFlag(kFlagSavedInPreset))
            return;
        ParamValue value = descriptor.mDefaultValue;
        if (value.IsFloat())
        {
            if (inFound == nullptr)
                return;
            // Stored values are normalized; anything else is brought back into range.
            value.SetFloat(StoredNormalized(*inFound, value.GetFloat()));
        }
        else
        {
            const auto found = inPreset.mDataValues.find(descriptor.mName);
            if (found == inPreset.mDataValues.end())
                return;
            value.SetData(found->second.data(), found->second.size());
        }
        if (directly)
            ApplyParamValueTo(SourceKind::kPresetLoad, ioParam, value);
        else
            ApplyParamValue(SourceKind::kPresetLoad, ioParam.GetId(), value);
    };
    {
        FlagSet applying(mApplyingRecord);
        // Each parameter and its descriptor are misses of their own: fetched some parameters
        // ahead, so that the misses overlap instead of following each other.
        constexpr size_t kAhead = 8;
        const size_t count = walk.size();
        for (size_t i = 0; i < count; ++i)
        {
            if (i + 2 * kAhead < count)
                walk[i + 2 * kAhead]->Prefetch();
            if (i + kAhead < count)
            {
                // The parts of a descriptor the walk reads, each on a line of its own.
                const ParamDescriptor& ahead = walk[i + kAhead]->GetDescriptor();
                __builtin_prefetch(&ahead.mMappingRoles);
                __builtin_prefetch(&ahead.mDefaultValue);
                __builtin_prefetch(&ahead.mFlags);
                __builtin_prefetch(&ahead.mSubPresetIndex);
            }
            apply(*walk[i], floats[i]);
        }
    }
    PublishForcedEngineValues();
    // All values at once, as a load: the engine settles on them without gliding from the old ones.
    BindSlotParametersToEngines(0, !mStateBeingApplied);
    mPresetLoading = wasLoading;
    // A host may hold its own locks through setState and take them again in restartComponent
    // (Ardour 7 loading a preset waits on itself for ever): within that call it is told on the
    // loop's next regular cycle.
    if (componentHandler && mInHostSetState)
        PostMessageToMessageQueue(kRestartComponent, Steinberg::Vst::kParamValuesChanged, kNoParamId,
                                  ParamValue(0.0f), false);
    else if (componentHandler)
        componentHandler->restartComponent(Steinberg::Vst::kParamValuesChanged);
}

bool BaseController::LoadMonoStereoDefaultPreset(float inLayout)
{
    constexpr int32_t kReaperFamily = 10;
    if (!IsMessageThread())
    {
        PostMessageToMessageQueue(kLoadMonoStereoDefault, 0, kNoParamId, ParamValue(inLayout));
        return true;
    }
    const bool valid = inLayout == 1.0f || inLayout == 0.5f || (inLayout == 0.0f && mPluginHostType == kReaperFamily);
    if (!valid)
    {
        CLOG("preset", 3, "Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, will not load "
                          "a default preset.");
        return false;
    }
    if (mStateRestored)
        return false;
    // Each later name is tried only when the one before cannot be read.
    const std::vector<const char*> names = inLayout == 1.0f   ? std::vector<const char*>{"Mono", "Factory"}
                                           : inLayout == 0.5f ? std::vector<const char*>{"MonoToStereo", "Stereo", "Factory"}
                                                              : std::vector<const char*>{"Stereo", "Factory"};
    bool loaded = false;
    for (const char* name : names)
        if ((loaded = InitDefaultPreset(name)))
            break;
    if (!loaded)
    {
        CLOG("state", 3, "[loadMonoStereoDefault] no default preset for the bus layout ", inLayout);
        return false;
    }
    CLOG("state", 1, "[loadMonoStereoDefault] Bank:", mDefaultPreset.mId.mBank, " Preset:", mDefaultPreset.mId.mName);
    if (const ParameterDescriptors* descriptors = GetInstrumentDescriptors())
    {
        const auto& internal = descriptors->GetInternalDescriptors();
        for (uint32_t i = 0; i < internal.size(); ++i)
        {
            if (internal[i].mName != "Variations")
                continue;
            const uint32_t id = i | kInternalParamBit;
            BaseParameter* param = FindParameter(id);
            if (param == nullptr || !param->GetValue().IsFloat())
                continue;
            ParamValue layout(static_cast<float>(inLayout));
            param->SetValue(layout, SourceKind::kFramework, ParamNotifyMode::kAlways);
            NotifyListeners(id, param->GetValue(), SourceKind::kFramework);
        }
    }
    PresetData record = mDefaultPreset;
    try
    {
        setStateFromPresetData(record, false);
    }
    catch (const std::exception& error)
    {
        CLOG("state", 4, "[loadMonoStereoDefault] not applied: ", error.what());
        return false;
    }
    // After the default preset became the manager's current preset, whose identity then carries
    // the layout's variation.
    ApplyLayoutVariation(inLayout);
    return true;
}

bool BaseController::LoadPresetData(const PresetData& inPreset, int32_t inPart)
{
    if (!IsMessageThread() || !mInitialised)
        return false;
    BeginPresetLoadRecording(inPart);
    ApplyPresetValues(inPreset);
    RememberLastPreset(inPreset);
    // A preset loaded starts unmodified, for the manager too (its mark is the one a redo gives
    // back).
    mPresetModified = false;
    if (mPresetManager)
        mPresetManager->SetModified(false);
    EndPresetLoadRecording();
    return true;
}

} // namespace Corvane::VodizivUdo
