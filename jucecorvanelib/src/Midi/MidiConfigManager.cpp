/*
 * Keeps a main and a fallback list of MIDI configurations, each with a working copy that edits go
 * to. Selecting a name copies a list entry into the working copy, and StoreCurrentConfig files an
 * edited copy back. PublishLookup merges both copies into a new table, from which the LookUp
 * methods read by bank without touching the maps. Takeover resets travel as atomic flags that
 * ApplyTakeover consumes. Edits such as SetCCRange keep one order: change the entry, mark the copy
 * modified, publish the table, then tell the listeners.
 */
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "basictools/Log.h"

#include <algorithm>
#include <iterator>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The position in this table is the model number used throughout, and the text is what the user's
// file stores and FindControllerByName compares. Changing a spelling disconnects saved defaults
// from their model. The table must be filled completely, since a null entry could not be compared
// with a string.
const char* const kControllerModelNames[kMidiControllerModelCount] = {
    "Generic MIDI Controller", "Generic 9 Knobs", "Generic 9 Knobs + 9 Faders", "Quillet", "Dravik VST",
    "Tastra mk3", "Tastra mkII", "Tastra", "Tastra Essential mk3", "Tastra Essential", "Kibo 3", "Kibo mkII",
    "Kibo", "Pipit", "Factory", "Fennix"};
// The order must match the numbers GetFactoryLayoutIndex returns: 0 Generic, 1 Kibo 3, 2 Tastra.
const char* const kFactoryLayouts[] = {"Generic", "Kibo 3", "Tastra"};

// Both parts need checking before they are combined into one index, because a controller number
// that is too high would otherwise land on a controller of the next channel.
bool IsValidController(int32_t inCC, int32_t inChannel)
{
    return inCC >= 0 && inCC < MidiAssignmentConfig::kNbControllersPerChannel && inChannel >= 0 &&
           inChannel < MidiAssignmentConfig::kNbChannels;
}
} // namespace

const MidiConfigKey MidiConfigManager::kEmptyConfigKey{"Empty", true};
const MidiConfigKey MidiConfigManager::kGenericConfigKey{"Generic", true};

// An unknown model gives an empty text and not a null pointer, so the result can be used as a
// string directly.
const char* GetMidiControllerModelName(int32_t inModel)
{
    return inModel >= 0 && inModel < kMidiControllerModelCount ? kControllerModelNames[inModel] : "";
}

// The flags are set one by one because a default-constructed atomic has no defined value before
// C++20. Publishing here gives readers a table before the first configuration is loaded.
MidiConfigManager::MidiConfigManager()
{
    for (auto& bank : mTakeoverResets)
        for (auto& flag : bank)
            flag.store(false);
    PublishLookup();
}

MidiConfigManager::~MidiConfigManager() = default;

// Null is refused because notifications pass the listener on as a reference.
void MidiConfigManager::AddListener(IListener* inListener)
{
    if (inListener != nullptr)
        mListeners.insert(inListener);
}

void MidiConfigManager::RemoveListener(IListener* inListener)
{
    mListeners.erase(inListener);
}

// The reference leads to the working copy, not to the list entry. Changes made through it reach
// neither the lookup table nor the list until PublishLookup and StoreCurrentConfig run, and the
// latter skips a copy that is not marked modified.
MidiAssignmentConfig& MidiConfigManager::GetCurrentMidiConfig(bool inFallback)
{
    return Working(inFallback);
}

int32_t MidiConfigManager::FindMidiConfigIndex(const MidiConfigKey& inKey, const ConfigList& inList) const
{
    for (size_t i = 0; i < inList.size(); ++i)
        if (inList[i].Matches(inKey))
            return int32_t(i);
    return -1;
}

bool MidiConfigManager::ContainsMidiConfig(const MidiConfigKey& inKey, const ConfigList& inList) const
{
    return FindMidiConfigIndex(inKey, inList) != -1;
}

bool MidiConfigManager::HasMidiConfig(const MidiConfigKey& inKey) const
{
    return ContainsMidiConfig(inKey, mConfigs);
}

// The factory flag in the key is true because ReadMidiConfigFile marks controller configurations
// that way when it loads them.
bool MidiConfigManager::HasFallbackMidiConfig(const std::string& inName) const
{
    return ContainsMidiConfig({inName, true}, mFallbackConfigs);
}

// An unknown key gives the shared empty configuration instead of an error; use HasMidiConfig to
// tell the two apart. The reference can become invalid when the list grows or an entry is deleted,
// so copy the result if it is needed beyond that.
const MidiAssignmentConfig& MidiConfigManager::GetMidiConfigFromList(const MidiConfigKey& inKey,
                                                                     const ConfigList& inList) const
{
    const int32_t index = FindMidiConfigIndex(inKey, inList);
    return index < 0 ? mEmptyConfig : inList[size_t(index)];
}

const MidiAssignmentConfig& MidiConfigManager::GetMidiConfig(const MidiConfigKey& inKey) const
{
    return GetMidiConfigFromList(inKey, mConfigs);
}

std::vector<std::string> MidiConfigManager::GetMidiConfigNames(bool inFactory) const
{
    std::vector<std::string> names;
    for (const MidiAssignmentConfig& config : mConfigs)
        if (config.factory == inFactory)
            names.push_back(config.GetName());
    return names;
}

const std::string& MidiConfigManager::GetControllerDefaultConfigName(int32_t inModel) const
{
    // The static string gives the returned reference something lasting to refer to when the model
    // is out of range.
    static const std::string kNone;
    return inModel >= 0 && inModel < kMidiControllerModelCount ? mControllerDefaultConfigNames[size_t(inModel)]
                                                               : kNone;
}

void MidiConfigManager::SetControllerDefaultConfigName(int32_t inModel, const std::string& inName)
{
    if (inModel >= 0 && inModel < kMidiControllerModelCount)
        mControllerDefaultConfigNames[size_t(inModel)] = inName;
}

void MidiConfigManager::StoreMidiConfig(const MidiConfigKey& inKey, MidiAssignmentConfig& ioConfig,
                                        bool inToFallbackList)
{
    StoreMidiConfigInList(inKey, ioConfig, inToFallbackList ? mFallbackConfigs : mConfigs);
}

void MidiConfigManager::StoreEditableAssignments(const MidiConfigKey& inKey, MidiAssignmentConfig& ioConfig,
                                                 bool inToFallbackList)
{
    StoreEditableAssignmentsInList(inKey, ioConfig, inToFallbackList ? mFallbackConfigs : mConfigs);
}

// Replaces the entry with that key or appends a new one. The configuration is stored as given and
// does not take on the key's name, so the key should be its own. The modified flag is cleared
// before the copy, so neither the caller's object nor the entry counts as edited.
void MidiConfigManager::StoreMidiConfigInList(const MidiConfigKey& inKey, MidiAssignmentConfig& ioConfig,
                                              ConfigList& ioList)
{
    ioConfig.modified = false;
    const int32_t index = FindMidiConfigIndex(inKey, ioList);
    if (index < 0)
        ioList.push_back(ioConfig);
    else
        ioList[size_t(index)] = ioConfig;
}

// Carries the user's changes over to a stored configuration without letting them alter its
// structure: entries are neither added nor removed, and those not marked editable stay as they
// are. Fields not listed below, such as takeover, nonExclusive and editable itself, also keep
// their stored values. A configuration that is not in the list is dropped.
void MidiConfigManager::StoreEditableAssignmentsInList(const MidiConfigKey& inKey, MidiAssignmentConfig& ioConfig,
                                                       ConfigList& ioList)
{
    const int32_t index = FindMidiConfigIndex(inKey, ioList);
    if (index < 0)
        return;
    ioConfig.modified = false;
    MidiAssignmentConfig& stored = ioList[size_t(index)];
    for (auto& [key, entry] : stored.ccAssignments)
    {
        if (!entry.editable)
            continue;
        const auto given = ioConfig.ccAssignments.find(key);
        // An editable controller that the given configuration does not mention counts as
        // unassigned. It is reset to no parameter and the full range of 0 to 127, but remains in
        // the map so that it can be assigned again.
        if (given == ioConfig.ccAssignments.end())
        {
            entry.paramId = -1;
            entry.min = 0;
            entry.max = 127;
            entry.isRelative = 0;
            entry.ignore = false;
            continue;
        }
        entry.paramId = given->second.paramId;
        entry.min = given->second.min;
        entry.max = given->second.max;
        // Only 1 counts as relative; another value, such as 2, is stored as 0.
        entry.isRelative = given->second.isRelative == 1 ? 1 : 0;
        entry.ignore = given->second.ignore;
    }
    for (bool nrpn : {true, false})
        for (auto& [key, entry] : stored.RPNs(nrpn))
        {
            if (!entry.editable)
                continue;
            const auto& givenMap = ioConfig.RPNs(nrpn);
            const auto given = givenMap.find(key);
            // Unlike a controller above, an RPN or NRPN that the given configuration does not
            // mention keeps its stored assignment.
            if (given == givenMap.end())
                continue;
            entry.paramId = given->second.paramId;
            entry.min = given->second.min;
            entry.max = given->second.max;
        }
}

void MidiConfigManager::DeleteMidiConfig(const MidiConfigKey& inKey)
{
    const int32_t index = FindMidiConfigIndex(inKey, mConfigs);
    if (index >= 0)
    {
        // The entry is erased before the new selection so that the lookup works on the final list.
        // The working copy is a copy, so it is not affected until SetCurrentMidiConfigName
        // replaces it.
        mConfigs.erase(mConfigs.begin() + index);
        if (inKey.name == mCurrentConfigName)
            SetCurrentMidiConfigName(kEmptyConfigKey);
    }
    // The defaults per controller name user configurations, as SelectControllerDefaultConfig
    // shows, so deleting a factory configuration of the same name must leave them alone.
    if (!inKey.factory)
    {
        auto found = std::find(mControllerDefaultConfigNames.begin(), mControllerDefaultConfigNames.end(), inKey.name);
        if (found != mControllerDefaultConfigNames.end())
            found->clear();
    }
}

// Replaces the working copy, and edits in it that were not filed are lost; call
// StoreCurrentConfig(false) first to keep them. If the key is not found, the first entry of the
// list is copied instead, and with an empty list the working copy keeps its content under the new
// name. Takeover states survive when the same name is selected again.
void MidiConfigManager::SetCurrentMidiConfigName(const MidiConfigKey& inKey)
{
    if (inKey.name != mCurrentConfigName)
        ResetTakeoverStates();
    mCurrentConfigName = inKey.name;
    CLOG_NOTICE("midi", "SetCurrentMidiConfigName ", inKey.name);
    const int32_t index = FindMidiConfigIndex(inKey, mConfigs);
    if (index >= 0)
        mCurrentConfig = mConfigs[size_t(index)];
    else if (!mConfigs.empty())
        // The requested name stays: StoreCurrentConfig files the copy under it.
        mCurrentConfig = mConfigs.front();
    PublishLookup();
}

// Differs from the main selection in two ways: the old copy is written back to the list when the
// name changes, and an unknown name leads to the empty configuration with an empty name instead of
// the first entry. Selecting the same name again reloads the copy from the list and drops its
// edits.
void MidiConfigManager::SetCurrentFallbackMidiConfigName(const std::string& inName)
{
    const bool changed = inName != mCurrentFallbackConfigName;
    if (changed)
    {
        ResetTakeoverStates();
        // Edits of the old fallback copy are kept in the list.
        const int32_t old = FindMidiConfigIndex({mCurrentFallbackConfigName, true}, mFallbackConfigs);
        if (old >= 0)
            mFallbackConfigs[size_t(old)] = mCurrentFallbackConfig;
    }
    CLOG_NOTICE("midi", "SetCurrentFallbackMidiConfigName ", inName);
    const int32_t index = FindMidiConfigIndex({inName, true}, mFallbackConfigs);
    if (index >= 0)
    {
        mCurrentFallbackConfigName = inName;
        mCurrentFallbackConfig = mFallbackConfigs[size_t(index)];
    }
    else
    {
        mCurrentFallbackConfigName.clear();
        mCurrentFallbackConfig = mEmptyConfig;
    }
    PublishLookup();
    // Listeners are called after the table is published, so one that looks up an assignment from
    // its callback gets the new one. Being based on the requested name, the call also happens when
    // that name was not found.
    if (changed)
        ForEachListener([](IListener& inListener) { inListener.OnFallbackMidiConfigChanged(); });
}

// Makes a configuration current without putting it in the list. Clearing factory and setting
// modified lets a later StoreCurrentConfig(false) file it as a user configuration. The name has to
// be compared before it is overwritten, or the takeover states would not be reset.
void MidiConfigManager::InstallCurrentMidiConfig(const MidiAssignmentConfig& inConfig)
{
    if (inConfig.GetName() != mCurrentConfigName)
        ResetTakeoverStates();
    mCurrentConfig = inConfig;
    mCurrentConfigName = inConfig.GetName();
    mCurrentConfig.factory = false;
    mCurrentConfig.modified = true;
    PublishLookup();
}

void MidiConfigManager::MarkCurrentConfigModified(bool inFallback)
{
    if (inFallback)
    {
        mCurrentFallbackConfig.modified = true;
        return;
    }
    // This happens on the first edit only, as the factory flag is cleared with it. Only user
    // configurations count as taken: editing the factory "Generic" gives a user configuration also
    // called "Generic", or "Generic_1" if the user already has one of that name.
    if (!mCurrentConfig.modified && mCurrentConfig.factory)
    {
        // An edited factory configuration becomes a user configuration under a name no user
        // configuration has: storing it must not overwrite one.
        mCurrentConfig.SetName(FreeUserConfigName(mCurrentConfigName));
        mCurrentConfigName = mCurrentConfig.GetName();
        mCurrentConfig.factory = false;
    }
    mCurrentConfig.modified = true;
}

// Files the working copy in its list, replacing the entry of that key or appending one. An
// unmodified copy is left alone, so calling this without edits costs nothing. No table is
// published, because the assignments in the working copy do not change.
void MidiConfigManager::StoreCurrentConfig(bool inFallback)
{
    MidiAssignmentConfig& copy = Working(inFallback);
    if (!copy.modified)
        return;
    const MidiConfigKey key{inFallback ? mCurrentFallbackConfigName : mCurrentConfigName, false};
    ConfigList& list = inFallback ? mFallbackConfigs : mConfigs;
    // Cleared before the copy is stored, so that the list entry does not carry the flag either.
    copy.modified = false;
    // A copy selected under a name the list did not hold is filed under that name.
    copy.SetName(key.name);
    const int32_t index = FindMidiConfigIndex(key, list);
    if (index >= 0)
        list[size_t(index)] = copy;
    else
    {
        list.push_back(copy);
        CLOG_WARNING("midi", "Cannot find current midi config in list. A new one will be created.");
    }
}

// The table is published before the listeners are called, so that a lookup from a callback sees
// the new mode. If the controller has no entry, none is created, but the configuration is still
// marked modified and the listeners are still called.
void MidiConfigManager::SetCCRelative(bool inIsRelative, int32_t inCC, int32_t inChannel, bool inFallback)
{
    if (MidiCCAssignment* entry = Working(inFallback).FindCC(inCC, inChannel))
        entry->isRelative = inIsRelative ? 1 : 0;
    MarkCurrentConfigModified(inFallback);
    PublishLookup();
    ForEachListener([&](IListener& inListener) { inListener.OnCCRelativeChanged(inCC, inFallback); });
}

void MidiConfigManager::SetCCRange(int32_t inCC, int32_t inChannel, bool inFallback, float inMin, float inMax)
{
    Working(inFallback).SetCCRange(inCC, inChannel, inMin, inMax);
    MarkCurrentConfigModified(inFallback);
    PublishLookup();
    ForEachListener(
        [&](IListener& inListener) { inListener.OnCCRangeChanged(inCC, inChannel, inFallback, inMin, inMax); });
}

// The pointer to member lets the setters for editable and nonExclusive share one search. The
// result is false if the controller has no entry; none is created. The copy is not marked modified
// here, so StoreCurrentConfig files the flag only together with another edit.
bool MidiConfigManager::SetCCFlag(bool MidiCCAssignment::*inFlag, bool inValue, int32_t inCC, int32_t inChannel,
                                  bool inFallback)
{
    MidiCCAssignment* entry = Working(inFallback).FindCC(inCC, inChannel);
    if (entry != nullptr)
        entry->*inFlag = inValue;
    return entry != nullptr;
}

// Uses find instead of the map's index operator, which would add an empty assignment for a number
// that has none.
void MidiConfigManager::SetRPNFlag(bool MidiRPNAssignment::*inFlag, bool inValue, int32_t inNumber, int32_t inChannel,
                                   bool inIsNRPN, bool inFallback)
{
    auto& map = Working(inFallback).RPNs(inIsNRPN);
    const auto found = map.find(MidiAssignmentConfig::RPNKey(inNumber, inChannel));
    if (found != map.end())
        found->second.*inFlag = inValue;
}

bool MidiConfigManager::SetCCEditable(bool inEditable, int32_t inCC, int32_t inChannel, bool inFallback)
{
    return SetCCFlag(&MidiCCAssignment::editable, inEditable, inCC, inChannel, inFallback);
}

void MidiConfigManager::SetRPNEditable(bool inEditable, int32_t inNumber, int32_t inChannel, bool inIsNRPN,
                                       bool inFallback)
{
    SetRPNFlag(&MidiRPNAssignment::editable, inEditable, inNumber, inChannel, inIsNRPN, inFallback);
}

bool MidiConfigManager::SetCCNonExclusive(bool inNonExclusive, int32_t inCC, int32_t inChannel, bool inFallback)
{
    return SetCCFlag(&MidiCCAssignment::nonExclusive, inNonExclusive, inCC, inChannel, inFallback);
}

void MidiConfigManager::SetRPNNonExclusive(bool inNonExclusive, int32_t inNumber, int32_t inChannel, bool inIsNRPN,
                                           bool inFallback)
{
    SetRPNFlag(&MidiRPNAssignment::nonExclusive, inNonExclusive, inNumber, inChannel, inIsNRPN, inFallback);
}

// A controller number in range assigns the parameter to it. The number -1 instead takes the
// parameter off its controllers, and returns false if it had none. Another number, such as -2, is
// reported and refused without a change.
bool MidiConfigManager::SetMIDICCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback)
{
    CLOG_INFO("midi", "MidiConfigManager::SetMIDICCAssigned [CC ", inCC, ",Ch", inChannel, "]");
    MidiAssignmentConfig& config = Working(inFallback);
    if (inCC >= 0 && inCC < MidiAssignmentConfig::kNbControllersPerChannel)
    {
        if (inChannel < 0 || inChannel >= MidiAssignmentConfig::kNbChannels)
        {
            // The key would name another channel's controller.
            ReportMidiAssertion("channel < MidiAssignmentConfig::kNbChannels", __LINE__, "out of range channel");
            return false;
        }
        config.AssignCC(inCC, inChannel, uint32_t(inParamId), false, false);
        MarkCurrentConfigModified(inFallback);
        // The takeover state stems from the parameter this controller moved before, so takeover
        // has to start afresh for the new one.
        ResetTakeoverStates(inCC, inChannel);
        PublishLookup();
        NotifyMidiCCAssigned(inParamId, inCC, inChannel, inFallback, 0.0f, 1.0f);
        return true;
    }
    if (inCC != -1)
    {
        ReportMidiAssertion("false", __LINE__, "");
        return false;
    }
    // The pairs are held in a local copy because RemovePairForUnassign changes the configuration
    // during the loops below.
    const auto all = config.GetParamCCs(uint32_t(inParamId), false);
    if (all.empty())
        return false;
    // Pairs in this second list are kept when the final loop runs: if the parameter has
    // controllers 7 and 74 on one channel and only 74 is in this list, just 7 is removed. With an
    // empty list there is nothing to keep, and the whole first list goes.
    const auto shared = config.GetParamCCs(uint32_t(inParamId), true);
    if (shared.empty())
    {
        for (const auto& [cc, channel] : all)
            RemovePairForUnassign(cc, channel, inFallback);
        return true;
    }
    if (const MidiCCAssignment* entry = config.FindCC(-1, inChannel); entry != nullptr && entry->nonExclusive)
        return true;
    for (const auto& pair : all)
        if (std::find(shared.begin(), shared.end(), pair) == shared.end())
            RemovePairForUnassign(pair.first, pair.second, inFallback);
    return true;
}

// Publishes a table and calls the listeners for each pair, so unassigning a parameter from three
// controllers gives three notifications. Parameter -1 with the range 0 to 0 tells them that the
// controller is now free.
bool MidiConfigManager::RemovePairForUnassign(int32_t inCC, int32_t inChannel, bool inFallback)
{
    Working(inFallback).RemoveCCAssignment(inCC, inChannel);
    MarkCurrentConfigModified(inFallback);
    if (IsValidController(inCC, inChannel))
        ResetTakeoverStates(inCC, inChannel);
    PublishLookup();
    NotifyMidiCCAssigned(-1, inCC, inChannel, inFallback, 0.0f, 0.0f);
    return true;
}

void MidiConfigManager::NotifyMidiConfigChanged()
{
    ForEachListener([](IListener& inListener) { inListener.OnMidiConfigChanged(); });
}

void MidiConfigManager::NotifyMidiCCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback,
                                             float inMin, float inMax)
{
    ForEachListener([&](IListener& inListener) {
        inListener.OnMidiCCAssigned(inParamId, inCC, inChannel, inFallback, inMin, inMax);
    });
}

// Decides which configuration answers for a controller. The fallback goes first, unless the
// current one is preferred and assigns this controller itself. A fallback named "Generic 9 Knobs +
// 9 Faders" or "Default" gives way to a current configuration that has a name, while one named
// "Tastra" does not. outAnswered points to the fallback if that one answered and is null if the
// current one did; PublishLookup relies on this.
MidiCCAssignmentInfo MidiConfigManager::GetCCAssignment(int32_t inCC, int32_t inChannel, bool inUseFallback,
                                                        const MidiAssignmentConfig** outAnswered) const
{
    if (outAnswered != nullptr)
        *outAnswered = nullptr;
    const MidiCCAssignment* own = mCurrentConfig.FindCC(inCC, inChannel);
    const bool currentHas = own != nullptr && own->paramId != -1;
    if (inUseFallback && !(mPreferCurrentConfig && currentHas))
    {
        MidiCCAssignmentInfo info = mCurrentFallbackConfig.GetCCAssignmentInfo(inCC, inChannel);
        const std::string fallbackName = mCurrentFallbackConfig.GetName();
        if (info.found && !fallbackName.empty())
            if ((fallbackName != "Generic 9 Knobs + 9 Faders" && fallbackName != "Default") ||
                mCurrentConfig.name[0] == '\0')
            {
                // An ignored controller is answered as not found, yet the fallback still counts as
                // the one that answered. The controller thus stays silent instead of reaching the
                // current configuration.
                if (info.ignore)
                    info.found = false;
                if (outAnswered != nullptr)
                    *outAnswered = &mCurrentFallbackConfig;
                return info;
            }
        // A read-only fallback has the last word: its answer is returned even when it holds
        // nothing for this controller, and the current configuration is not asked.
        if (!fallbackName.empty() && mCurrentFallbackConfig.readOnly)
        {
            if (outAnswered != nullptr)
                *outAnswered = &mCurrentFallbackConfig;
            return info;
        }
    }
    MidiCCAssignmentInfo info = mCurrentConfig.GetCCAssignmentInfo(inCC, inChannel);
    if (info.takeover == kTakeoverNone)
        info.takeover = GetGlobalTakeoverMode();
    return info;
}

// Builds a complete table aside and hands it over in one step. It copies what it needs, so later
// edits of the working copies stay invisible to the LookUp methods until this is called again. A
// method that changes an assignment has to end its change with this call.
void MidiConfigManager::PublishLookup()
{
    auto table = std::make_unique<MidiLookupTable>();
    for (int32_t i = 0; i < MidiAssignmentConfig::kNbAssignableControllers; ++i)
    {
        const MidiAssignmentConfig* answered = nullptr;
        // The index runs through the controllers of one channel before the next channel starts:
        // with N controllers per channel, index N + 7 is controller 7 on channel 1, counted from
        // 0. LookUpCCAssignment computes the same index in reverse.
        const int32_t cc = i % MidiAssignmentConfig::kNbControllersPerChannel;
        const int32_t channel = i / MidiAssignmentConfig::kNbControllersPerChannel;
        MidiLookupEntry& entry = table->entries[size_t(i)];
        entry.info = GetCCAssignment(cc, channel, true, &answered);
        entry.fromCurrent = answered == nullptr;
        // The global mode is read when the entry is used: it may change without a new table.
        if (entry.fromCurrent)
        {
            const MidiCCAssignment* own = mCurrentConfig.FindCC(cc, channel);
            // GetCCAssignment has already put the global mode in place of kTakeoverNone. The
            // configuration's own value is restored here so that LookUpCCAssignment can apply the
            // global mode valid at that moment.
            entry.info.takeover = own != nullptr ? own->takeover : int32_t(kTakeoverNone);
        }
    }
    for (bool nrpn : {false, true})
    {
        auto& keys = table->rpns[nrpn ? 1 : 0];
        // The fallback's pairs are added first and the stable sort keeps that order for equal
        // keys. If the fallback maps key 5 to parameter 10 and the current configuration maps 5 to
        // 20 and 6 to 30, the table holds 5 to 10 and 6 to 30.
        for (bool fallback : {true, false})
            for (const auto& [key, entry] : Working(fallback).RPNs(nrpn))
                if (entry.paramId != -1)
                    keys.emplace_back(key, entry.paramId);
        // The fallback configuration's entry of a key comes first and stays.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& inLeft, const auto& inRight) { return inLeft.first < inRight.first; });
        // std::unique keeps the first of several neighbours with one key, which is why the sort
        // must come before it.
        keys.erase(std::unique(keys.begin(), keys.end(),
                               [](const auto& inLeft, const auto& inRight) { return inLeft.first == inRight.first; }),
                   keys.end());
    }
    mLookup.Publish(std::move(table));
}

int32_t MidiConfigManager::LookUpRpnParam(size_t inBank, int32_t inNumber, int32_t inChannel, bool inIsNrpn) const
{
    return mLookup.ReadRpn(inBank, inIsNrpn, MidiAssignmentConfig::RPNKey(inNumber, inChannel));
}

// Reads from the published table instead of the configurations. A controller or channel out of
// range gives a default-constructed result.
MidiCCAssignmentInfo MidiConfigManager::LookUpCCAssignment(size_t inBank, int32_t inCC, int32_t inChannel) const
{
    if (!IsValidController(inCC, inChannel))
        return MidiCCAssignmentInfo{};
    const MidiLookupEntry entry =
        mLookup.Read(inBank, inChannel * MidiAssignmentConfig::kNbControllersPerChannel + inCC);
    MidiCCAssignmentInfo info = entry.info;
    // Only answers from the current configuration take on the global mode; kTakeoverNone from a
    // fallback stays as it is, just as in GetCCAssignment.
    if (entry.fromCurrent && info.takeover == kTakeoverNone)
        info.takeover = GetGlobalTakeoverMode();
    return info;
}

// Moves ioParamValue according to the takeover mode and keeps the state per bank and controller,
// so that one bank's movements do not disturb another's. An invalid bank, controller or channel
// returns false and leaves the value alone.
bool MidiConfigManager::ApplyTakeover(size_t inBank, int32_t inCC, int32_t inChannel, int32_t inMode,
                                      float& ioParamValue, float inControllerValue)
{
    // The global mode is never Global itself (SetGlobalTakeoverMode refuses it): one resolution.
    int32_t mode = inMode == kTakeoverGlobal ? GetGlobalTakeoverMode() : inMode;
    if (mode == kTakeoverGlobal)
        mode = kTakeoverNone;
    // This mode is given a throwaway state, so it needs no valid bank or controller and leaves the
    // stored states untouched.
    if (mode == kTakeoverLegacyRelative)
    {
        MidiTakeoverState unused;
        return Takeover(unused, mode, ioParamValue, inControllerValue);
    }
    if (inBank >= kTakeoverBanks)
        return false;
    const int32_t index = MidiAssignmentConfig::GetAssignableControllerIndex(inCC, inChannel);
    if (!IsValidController(inCC, inChannel))
        return false;
    MidiTakeoverState& state = mTakeoverStates[inBank][size_t(index)];
    // The exchange reads and clears the request in one atomic step. A reset asked for after it is
    // therefore not lost but takes effect on the next call. The state itself is replaced only
    // here, while the other methods just raise the flag.
    if (mTakeoverResets[inBank][size_t(index)].exchange(false))
        state = MidiTakeoverState{};
    return Takeover(state, mode, ioParamValue, inControllerValue);
}

// Only requests the reset: a state is cleared when ApplyTakeover next handles its controller in
// its bank.
void MidiConfigManager::ResetTakeoverStates()
{
    for (auto& bank : mTakeoverResets)
        for (auto& flag : bank)
            flag.store(true);
}

void MidiConfigManager::ResetTakeoverStates(int32_t inCC, int32_t inChannel)
{
    if (!IsValidController(inCC, inChannel))
        return;
    const size_t index = size_t(inChannel * MidiAssignmentConfig::kNbControllersPerChannel + inCC);
    for (auto& bank : mTakeoverResets)
        bank[index].store(true);
}

MidiTakeoverState MidiConfigManager::GetTakeoverState(size_t inBank, int32_t inCC, int32_t inChannel) const
{
    if (inBank >= kTakeoverBanks || !IsValidController(inCC, inChannel))
        return MidiTakeoverState{};
    const size_t index = size_t(inChannel * MidiAssignmentConfig::kNbControllersPerChannel + inCC);
    // A pending reset is already reported as a fresh state, but the flag stays up, because
    // clearing it is left to ApplyTakeover.
    return mTakeoverResets[inBank][index].load() ? MidiTakeoverState{} : mTakeoverStates[inBank][index];
}

// Values outside kTakeoverNone to kTakeoverScale are ignored and the earlier mode stays. Relaxed
// order is enough since no other data is handed over along with the number. No new table is
// needed, as the mode is applied when an entry is looked up.
void MidiConfigManager::SetGlobalTakeoverMode(int32_t inMode)
{
    if (inMode >= kTakeoverNone && inMode <= kTakeoverScale)
        mGlobalTakeoverMode.store(inMode, std::memory_order_relaxed);
}

// The preference is worked into the table by GetCCAssignment, so without a new table the change
// would not reach the lookups.
void MidiConfigManager::SetPreferCurrentConfig(bool inPrefer)
{
    mPreferCurrentConfig = inPrefer;
    PublishLookup();
}

// Applies to the main working copy only and skips channels where the controller has no entry. The
// table is published once after the loop instead of once per channel.
void MidiConfigManager::SetTakeoverModeOnAllChannels(int32_t inMode, int32_t inCC)
{
    for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        if (MidiCCAssignment* entry = mCurrentConfig.FindCC(inCC, channel))
            entry->takeover = inMode;
    PublishLookup();
}

// An unknown name is logged and an empty one is not, but both give model 0, the generic
// controller. The result is thus a valid index, which SelectControllerDefaultConfig uses without
// checking.
int32_t MidiConfigManager::FindControllerByName(const std::string& inName) const
{
    for (int32_t i = 0; i < kMidiControllerModelCount; ++i)
        if (inName == kControllerModelNames[i])
            return i;
    if (!inName.empty())
        CLOG_ERROR("midi", "Unknown midi controller name required ", inName);
    return 0;
}

// Searches for a part of the name, so whole families share a layout: "Tastra Essential mk3" gives
// 2 and "Generic 9 Knobs" gives 0. "Kibo mkII" does not contain "Kibo 3" and so falls through to
// 0, as does "Quillet".
int32_t MidiConfigManager::GetFactoryLayoutIndex(const std::string& inName)
{
    if (inName.find("Generic") != std::string::npos)
        return 0;
    if (inName.find("Kibo 3") != std::string::npos)
        return 1;
    if (inName.find("Tastra") != std::string::npos)
        return 2;
    return 0;
}

// The user's own default for the model goes before the factory layout. Without one, "Tastra mkII"
// gives layout 2 and selects the factory configuration "Tastra". Listeners are called after the
// selection, so they find the new configuration in place.
void MidiConfigManager::SelectControllerDefaultConfig(const std::string& inControllerName)
{
    const std::string& userName = mControllerDefaultConfigNames[size_t(FindControllerByName(inControllerName))];
    if (!userName.empty())
        SetCurrentMidiConfigName({userName, false});
    else
        SetCurrentMidiConfigName({kFactoryLayouts[GetFactoryLayoutIndex(inControllerName)], true});
    NotifyMidiConfigChanged();
}

// Limits a name to the bytes that fit in kNameSize with the terminating zero, counted in bytes and
// not in characters.
std::string MidiConfigManager::CutConfigName(std::string_view inName)
{
    // The test below looks at the first byte after the cut. With a limit of 4, "abc" followed by a
    // two-byte character has five bytes; the fifth is a continuation byte, so the size goes back
    // to 3 and "abc" remains.
    size_t size = std::min(inName.size(), MidiAssignmentConfig::kNameSize - 1);
    // Back to the first byte of a character the cut would split.
    if (size < inName.size())
        while (size > 0 && (static_cast<unsigned char>(inName[size]) & 0xC0) == 0x80)
            --size;
    return std::string(inName.substr(0, size));
}

// Returns the name itself, cut to size, if no user configuration has it, and otherwise the first
// free numbered one: with "Lead" and "Lead_1" taken it gives "Lead_2", and "Empty" becomes
// "Empty_1". Factory configurations of the same name do not count, since the factory flag is part
// of the key.
std::string MidiConfigManager::FreeUserConfigName(std::string_view inName) const
{
    // A user configuration named "Empty" would never be read back from the user's file.
    const auto taken = [this](const std::string& inCandidate) {
        return inCandidate == kEmptyConfigKey.name || HasMidiConfig({inCandidate, false});
    };
    const std::string cut = CutConfigName(inName);
    if (!taken(cut))
        return cut;
    // The loop needs no upper limit: the list is finite, and each round tries a different name.
    for (int32_t i = 1;; ++i)
    {
        const std::string suffix = "_" + std::to_string(i);
        // The base is shortened to make room for the suffix. Cutting after appending would remove
        // the number from a name of full length, and each round would then test the same text.
        const std::string candidate =
            CutConfigName(inName.substr(0, MidiAssignmentConfig::kNameSize - 1 - suffix.size())) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

// Compares whole names, unlike GetFactoryLayoutIndex: the layout name "Generic" alone is not among
// them and gives false.
bool MidiConfigManager::IsGenericMidiConfigName(const std::string& inName)
{
    return inName == "Generic 9 Knobs" || inName == "Generic 9 Knobs + 9 Faders" ||
           inName == "Generic MIDI Controller";
}

} // namespace Corvane::JuceCorvaneLib
