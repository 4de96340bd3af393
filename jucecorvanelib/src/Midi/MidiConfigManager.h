#pragma once
// The MIDI configuration manager: every configuration the system knows (the configuration list
// of factory and user configurations, the fallback list of hardware controllers), the two in
// force (the current configuration chosen by the user and the current fallback configuration of
// the connected hardware controller), MIDI learn's end point, the takeover memory and the
// listeners.
//
// Threads: the message thread edits, loads, saves and notifies. Two readers look controllers up
// and take them over: the controller's parameter path (bank 0) and the audio thread (bank 1),
// each bank by one thread. They read a lookup table that the message thread publishes after
// every change (MidiAssignmentLookup), the global takeover mode and per-controller reset flags,
// all atomically: no lock, no allocation. The takeover memory of a bank is touched only by the
// bank's own thread; the message thread only asks for resets.

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentLookup.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// A parameter name to its parameter id; -1 for an unknown name.
using MidiParamNameResolver = std::function<int32_t(const std::string&)>;

// The hardware-controller models whose default configurations the manager keeps.
enum MidiControllerModel : int32_t
{
    kMidiControllerModelCount = 16
};
const char* GetMidiControllerModelName(int32_t inModel);

// The three files of the system (free functions): the factory file in the resources folder, the
// user's configurations and the user's controller configurations in the writable "tmp" folder.
std::string GetFactoryPluginPrefMidiPath();
std::string GetPluginPrefMidiPath();
std::string GetControllersPrefMidiPath();

class MidiConfigManager
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnMidiConfigChanged() {}
        virtual void OnMidiLearnParamChanged(int32_t /*inParamId*/, bool /*inFallback*/) {}
        virtual void OnMidiCCAssigned(int32_t /*inParamId*/, int32_t /*inCC*/, int32_t /*inChannel*/,
                                      bool /*inFallback*/, float /*inMin*/, float /*inMax*/)
        {
        }
        virtual void OnCCRangeChanged(int32_t /*inCC*/, int32_t /*inChannel*/, bool /*inFallback*/, float /*inMin*/,
                                      float /*inMax*/)
        {
        }
        virtual void OnCCRelativeChanged(int32_t /*inCC*/, bool /*inFallback*/) {}
        virtual void OnFallbackMidiConfigChanged() {}
    };

    using ConfigList = std::vector<MidiAssignmentConfig>;
    static constexpr size_t kTakeoverBanks = 2;

    MidiConfigManager();
    virtual ~MidiConfigManager();
    MidiConfigManager(const MidiConfigManager&) = delete;
    MidiConfigManager& operator=(const MidiConfigManager&) = delete;

    virtual void DeleteMidiConfig(const MidiConfigKey& inKey);
    virtual void StoreMidiConfig(const MidiConfigKey& inKey, MidiAssignmentConfig& ioConfig, bool inToFallbackList);
    virtual void StoreEditableAssignments(const MidiConfigKey& inKey, MidiAssignmentConfig& ioConfig,
                                          bool inToFallbackList);
    virtual bool HasMidiConfig(const MidiConfigKey& inKey) const;
    virtual const MidiAssignmentConfig& GetMidiConfig(const MidiConfigKey& inKey) const;
    virtual std::vector<std::string> GetMidiConfigNames(bool inFactory) const;
    virtual int32_t GetMidiConfigCount() const { return int32_t(mConfigs.size()); }
    // Editing through this reference must be followed by PublishLookup.
    virtual MidiAssignmentConfig& GetCurrentMidiConfig(bool inFallback);
    virtual std::string GetCurrentMidiConfigName() const { return mCurrentConfigName; }
    virtual void SetCurrentMidiConfigName(const MidiConfigKey& inKey);
    virtual bool SaveMIDIConfigs(const std::string& inPath, bool inControllers);
    virtual bool SaveAllMIDIConfigs();
    virtual bool SaveMidiConfigToFile(MidiAssignmentConfig inConfig, const std::string& inPath, bool inToFallbackList);
    virtual bool SaveMidiConfig(const MidiAssignmentConfig& inConfig, bool inToResources);
    virtual bool LoadAllMIDIConfigs(bool inLoadFactory);
    // Reads the user's file again (another instance may have saved since) and keeps the
    // configuration being edited, its name and its flags as they are.
    bool ReloadUserMidiConfigs();
    virtual bool LoadMIDIConfigs(const std::string& inPath, bool inIsFactory);
    virtual std::string GetCurrentMidiConfigAsXmlString();
    virtual bool SetCurrentMidiConfigFromXmlString(const std::string& inText);
    virtual bool ExportCurrentMIDIConfigOnFile(const std::string& inPath, const std::string& inName);
    virtual bool ImportMIDIConfigFromFile(const std::string& inPath, std::string& outName);
    virtual void SetCurrentFallbackMidiConfigName(const std::string& inName);
    virtual std::string GetCurrentFallbackMidiConfigName() const { return mCurrentFallbackConfigName; }
    virtual bool LoadFallbackMIDIConfigs(const std::string& inPath, const MidiParamNameResolver& inResolver,
                                         bool inUser);
    virtual bool HasFallbackMidiConfig(const std::string& inName) const;
    // The controller configuration of that name; an empty one when there is none.
    const MidiAssignmentConfig& GetFallbackMidiConfig(const std::string& inName) const
    {
        return GetMidiConfigFromList({inName, true}, mFallbackConfigs);
    }
    virtual void SetCCRelative(bool inIsRelative, int32_t inCC, int32_t inChannel, bool inFallback);
    virtual void SetCCRange(int32_t inCC, int32_t inChannel, bool inFallback, float inMin, float inMax);
    virtual bool SetCCEditable(bool inEditable, int32_t inCC, int32_t inChannel, bool inFallback);
    virtual void SetRPNEditable(bool inEditable, int32_t inNumber, int32_t inChannel, bool inIsNRPN, bool inFallback);
    virtual bool SetCCNonExclusive(bool inNonExclusive, int32_t inCC, int32_t inChannel, bool inFallback);
    virtual void SetRPNNonExclusive(bool inNonExclusive, int32_t inNumber, int32_t inChannel, bool inIsNRPN,
                                    bool inFallback);
    virtual bool SetMIDICCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback);
    virtual void NotifyMidiConfigChanged();
    virtual void NotifyMidiCCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback, float inMin,
                                      float inMax);
    virtual int32_t FindMidiConfigIndex(const MidiConfigKey& inKey, const ConfigList& inList) const;
    virtual bool ContainsMidiConfig(const MidiConfigKey& inKey, const ConfigList& inList) const;
    virtual void StoreMidiConfigInList(const MidiConfigKey& inKey, MidiAssignmentConfig& ioConfig, ConfigList& ioList);
    virtual void StoreEditableAssignmentsInList(const MidiConfigKey& inKey, MidiAssignmentConfig& ioConfig,
                                                ConfigList& ioList);
    virtual const MidiAssignmentConfig& GetMidiConfigFromList(const MidiConfigKey& inKey,
                                                              const ConfigList& inList) const;
    virtual bool ReadMidiConfigFile(const std::string& inPath, bool inController,
                                    const MidiParamNameResolver& inResolver, bool inUser);

    // The configuration replaces the current working copy as a modified user configuration under
    // its own name (not added to the list); the caller notifies.
    void InstallCurrentMidiConfig(const MidiAssignmentConfig& inConfig);
    void MarkCurrentConfigModified(bool inFallback);
    void StoreCurrentConfig(bool inFallback);
    // Message thread: the lookup on the configurations themselves; outAnswered (when given) is
    // the fallback copy when it answered, else null.
    MidiCCAssignmentInfo GetCCAssignment(int32_t inCC, int32_t inChannel, bool inUseFallback,
                                         const MidiAssignmentConfig** outAnswered = nullptr) const;
    // Real-time safe: the answer of GetCCAssignment(cc, channel, true) from the published
    // table, read by the bank's thread (bank 0 the controller's path, bank 1 the audio thread).
    MidiCCAssignmentInfo LookUpCCAssignment(size_t inBank, int32_t inCC, int32_t inChannel) const;
    // Real-time safe, the same way: the parameter an RPN or NRPN drives (the fallback
    // configuration's, else the current one's), -1 when none.
    int32_t LookUpRpnParam(size_t inBank, int32_t inNumber, int32_t inChannel, bool inIsNrpn) const;
    // Real-time safe for the bank's own thread.
    bool ApplyTakeover(size_t inBank, int32_t inCC, int32_t inChannel, int32_t inMode, float& ioParamValue,
                       float inControllerValue);
    void SetTakeoverModeOnAllChannels(int32_t inMode, int32_t inCC);
    int32_t FindControllerByName(const std::string& inName) const;
    static int32_t GetFactoryLayoutIndex(const std::string& inName);
    void SelectControllerDefaultConfig(const std::string& inControllerName);
    static bool IsGenericMidiConfigName(const std::string& inName);
    // The name as a configuration keeps it: at most 127 bytes, never ending inside a UTF-8
    // character.
    static std::string CutConfigName(std::string_view inName);
    // The name cut to fit when no user configuration has it, else the first free one of
    // name_1, name_2 ... (the name cut so that its number fits): never another's name, nor
    // "Empty", which the user's file does not keep.
    std::string FreeUserConfigName(std::string_view inName) const;

    // Only None, Hook and Scale are taken (other values are ignored): Global is never stored.
    void SetGlobalTakeoverMode(int32_t inMode);
    int32_t GetGlobalTakeoverMode() const { return mGlobalTakeoverMode.load(std::memory_order_relaxed); }
    void SetPreferCurrentConfig(bool inPrefer);
    bool GetPreferCurrentConfig() const { return mPreferCurrentConfig; }
    // Every takeover state of both banks, or those of one controller, back to "no position known".
    void ResetTakeoverStates();
    void ResetTakeoverStates(int32_t inCC, int32_t inChannel);
    // A bank's state as its next takeover step will see it (read on the bank's thread).
    MidiTakeoverState GetTakeoverState(size_t inBank, int32_t inCC, int32_t inChannel) const;

    const ConfigList& GetConfigs() const { return mConfigs; }
    const ConfigList& GetFallbackConfigs() const { return mFallbackConfigs; }
    const MidiConfigKey& GetDefaultConfigKey() const { return mDefaultConfigKey; }
    const std::string& GetControllerDefaultConfigName(int32_t inModel) const;
    void SetControllerDefaultConfigName(int32_t inModel, const std::string& inName);

    void AddListener(IListener* inListener);
    void RemoveListener(IListener* inListener);

    // Builds the lookup table of the configurations in force and hands it to the readers.
    void PublishLookup();

    // Reads the "midiconfig" elements among inFirst and its following siblings into ioList.
    static void GetMidiConfigsFromXmlDocument(ConfigList& ioList, const rapidxml::xml_node<char>* inFirst,
                                              const MidiParamNameResolver& inResolver);

    static const MidiConfigKey kEmptyConfigKey;
    static const MidiConfigKey kGenericConfigKey;

protected:
    template <class F>
    void ForEachListener(F&& inCall)
    {
        // A listener may leave while it is told.
        const std::vector<IListener*> listeners(mListeners.begin(), mListeners.end());
        for (IListener* listener : listeners)
            if (mListeners.count(listener) != 0)
                inCall(*listener);
    }

private:
    MidiAssignmentConfig& Working(bool inFallback) { return inFallback ? mCurrentFallbackConfig : mCurrentConfig; }
    bool SetCCFlag(bool MidiCCAssignment::*inFlag, bool inValue, int32_t inCC, int32_t inChannel, bool inFallback);
    void SetRPNFlag(bool MidiRPNAssignment::*inFlag, bool inValue, int32_t inNumber, int32_t inChannel, bool inIsNRPN,
                    bool inFallback);
    bool RemovePairForUnassign(int32_t inCC, int32_t inChannel, bool inFallback);
    void StoreReadConfigs(ConfigList& ioRead, bool inController, bool inUser, const std::string& inPath,
                          bool& outOk);
    void ReadIncludes(const rapidxml::xml_node<char>* inRoot, const std::string& inPath,
                      const MidiParamNameResolver& inResolver, ConfigList& ioRead);

    MidiAssignmentConfig mEmptyConfig;
    std::string mCurrentConfigName;
    ConfigList mConfigs;
    MidiAssignmentConfig mCurrentConfig;
    MidiAssignmentConfig mCurrentFallbackConfig;
    std::string mCurrentFallbackConfigName;
    ConfigList mFallbackConfigs;
    bool mPreferCurrentConfig = false;
    std::array<std::string, kMidiControllerModelCount> mControllerDefaultConfigNames;
    MidiConfigKey mDefaultConfigKey;
    std::atomic<int32_t> mGlobalTakeoverMode{kTakeoverNone};
    // Owned by each bank's thread.
    std::array<std::array<MidiTakeoverState, MidiAssignmentConfig::kNbAssignableControllers>, kTakeoverBanks>
        mTakeoverStates{};
    // Set by the message thread, taken by the bank's thread before its next step.
    std::array<std::array<std::atomic<bool>, MidiAssignmentConfig::kNbAssignableControllers>, kTakeoverBanks>
        mTakeoverResets{};
    std::unordered_set<IListener*> mListeners;
    MidiAssignmentLookup mLookup;
};

} // namespace Corvane::JuceCorvaneLib
