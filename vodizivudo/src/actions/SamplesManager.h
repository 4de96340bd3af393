#pragma once
// The samples rule of a slot ("samplesmanager"): pairs each sample parameter (the stored sample
// reference, relative to one of its folders when it can be) with a processor path parameter (the
// file's full path, which the engine reads) and keeps each pair consistent both ways. It is the
// samples manager the sample widgets and the missing-sample popup reach (their interface) and
// the one the controller reaches (ours); every resolution is told to its listeners.
// Threads: message thread; its own writes come back synchronously and are ignored by a guard.

#include "jucecorvanelib/src/dialogs/ISamplesManager.h"
#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"
#include "vodizivudo/src/actions/ISamplesManager.h"
#include "vodizivudo/src/actions/SampleFolders.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class SamplesManager : public JuceCorvaneLib::ISamplesManager, public ISamplesManager, public IParamAction
{
public:
    using AudioSample = JuceCorvaneLib::AudioSample;

    // Throws CException for a wrong element, an unknown parameter or an instrument that does not
    // use samples.
    static std::unique_ptr<SamplesManager> Create(const RuleCreation& inCreation);
    ~SamplesManager() override;

    // ---- folders and references ----
    bool AddSampleFolder(const std::string& inPath, int32_t& outIndex);
    bool SetSampleFolder(int32_t inIndex, const std::string& inPath);
    SampleResult GetSampleFolder(int32_t inIndex, std::string& outPath) const;
    SampleResult ResolveSample(const AudioSample& inSample, std::string& outPath) const;
    AudioSample EncodeSamplePath(const std::string& inPath) const;

    // ---- the pairs ----
    // Resolves the sample into the processor path parameter (emptied when it does not resolve);
    // with inStoreSample also writes the reference into the sample parameter.
    SampleResult LoadSample(const AudioSample& inSample, uint32_t inSampleParamId, bool inStoreSample,
                            std::string& outPath);
    SampleResult SetSampleFromPath(const std::string& inPath, uint32_t inParamId, bool inUpdateProcessorPath);
    SampleResult SetProcessorPath(const std::string& inPath, uint32_t inParamId);
    AudioSample GetSample(uint32_t inParamId) const;
    const std::string& GetMainSamplesFolder() const { return mSamplesFolder; }
    const std::vector<uint32_t>& GetSampleParamIds() const { return mSampleParamIds; }
    const std::vector<uint32_t>& GetProcessorParamIds() const { return mProcessorParamIds; }
    const std::vector<std::string>& GetSampleExtensions() const { return mExtensions; }

    // After a preset load: every sample resolved again, its path written, the listeners told.
    void ReloadAllSamples();
    // Every sample resolved and told to the listeners; nothing written.
    void NotifyAllSamples();

    // ---- IParamAction ----
    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin) override;

    // ---- JuceCorvaneLib::ISamplesManager ----
    std::vector<int32_t> GetSampleIds() const override;
    std::vector<std::string> GetSupportedExtensions() const override { return mExtensions; }
    std::vector<std::string> GetSampleFolders() const override;
    std::string GetRootFolder() const override { return mSamplesFolder; }
    int32_t SetSamplePath(const std::string& inPath, int32_t inSampleId, bool inStore) override;
    void ReportSampleStatuses() override { NotifyAllSamples(); }
    AudioSample GetSample(int32_t inSampleId) const override { return GetSample(uint32_t(inSampleId)); }
    int32_t ResolveSamplePath(const AudioSample& inSample, std::string& outPath) override
    {
        return int32_t(ResolveSample(inSample, outPath));
    }

    // ---- VodizivUdo::ISamplesManager ----
    int32_t GetInstrumentId() const override { return mInstrumentId; }
    int32_t GetFolderIndex() const override { return mExtraFolderIndex; }
    bool AddRootFolder(const std::string& inPath) override { return AddSampleFolder(inPath, mExtraFolderIndex); }
    bool SetRootFolder(int32_t inIndex, const std::string& inPath) override { return SetSampleFolder(inIndex, inPath); }
    SampleExportHelper GetSampleExportHelper() const override;
    // The listeners move to the successor (each through its own replacement handling).
    void HandOverSampleUsers(VodizivUdo::ISamplesManager& ioSuccessor) override;

private:
    explicit SamplesManager(IParamRuleHost& ioHost) : mHost(ioHost) {}

    void SetSampleParamData(uint32_t inParamId, const void* inBytes, uint32_t inLength);
    void WritePath(uint32_t inParamId, const std::string& inPath, bool inWithTerminator);
    void LogMissingSample(const std::string& inPath, SampleResult inResult) const;
    void Tell(uint32_t inSampleParamId, SampleResult inResult, const std::string& inPath);
    int32_t PairIndex(const std::vector<uint32_t>& inIds, uint32_t inParamId) const;
    std::string ReadText(uint32_t inParamId) const;

    IParamRuleHost& mHost;
    std::unique_ptr<FilePathIndexer> mFolders;
    std::vector<uint32_t> mSampleParamIds;
    std::vector<uint32_t> mProcessorParamIds;
    std::vector<std::string> mExtensions;
    std::vector<std::string> mExportSubfolders;
    std::vector<std::string> mIgnoreExportExtensions;
    std::vector<std::string> mIgnoreExportFolders;
    bool mFullInAppExport = false;
    std::string mSamplesFolder;
    int32_t mExtraFolderIndex = -1;
    int32_t mInstrumentId = 0;
    bool mGuard = false;
};

// Whether the instrument's presets may hold samples.
bool UsesSamples(int32_t inInstrumentId);
// Registers the rule's creator for "samplesmanager" unless one is registered.
void RegisterSamplesRuleCreator();

} // namespace Corvane::VodizivUdo
