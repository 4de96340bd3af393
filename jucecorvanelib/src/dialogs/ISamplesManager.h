#pragma once
// The samples of an instrument as the sample views and the missing-sample popup reach them: the
// ids it handles, the file types it accepts, the folders its samples may live in, and the path of
// a sample. Listeners hear each sample's status (a status report calls them for every id, in
// the order of the id list) and the manager's removal or replacement; a manager going away tells
// the listeners still registered, so none keeps a pointer to it.
// Threads: the message thread.

#include "jucecorvanelib/src/Preset/AudioSample.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ISamplesManager
{
public:
    // Sample statuses: found, missing or unresolved (2 to 6), of a type not accepted, none assigned.
    static constexpr int32_t kFound = 0, kWrongType = 7, kNoSample = 9;
    // Answers of SetSamplePath besides kFound: an id it does not handle, a path too long.
    static constexpr int32_t kUnknownId = 1, kEmptyPath = 9, kPathTooLong = 10;

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnSampleStatusChanged(int32_t inSampleId, int32_t inStatus, const std::string& inPath) = 0;
        virtual void OnSamplesManagerRemoved(ISamplesManager& inManager) = 0;
        virtual void OnSamplesManagerChanged(ISamplesManager& inOld, ISamplesManager& inNew) = 0;
    };

    virtual ~ISamplesManager()
    {
        for (IListener* listener : std::set<IListener*>(mListeners))
            listener->OnSamplesManagerRemoved(*this);
    }
    virtual std::vector<int32_t> GetSampleIds() const = 0;
    // Each with its leading dot.
    virtual std::vector<std::string> GetSupportedExtensions() const = 0;
    // The folders a copied sample may go to.
    virtual std::vector<std::string> GetSampleFolders() const = 0;
    // The instrument's samples folder, where the sample browser keeps its banks (empty: none).
    virtual std::string GetRootFolder() const
    {
        const std::vector<std::string> folders = GetSampleFolders();
        return folders.empty() ? std::string() : folders.front();
    }
    // The sample's new path (kept with the instrument when inStore); its status. It may tell the
    // listeners during the call.
    virtual int32_t SetSamplePath(const std::string& inPath, int32_t inSampleId, bool inStore) = 0;
    // Tells the listeners the status of every sample it handles.
    virtual void ReportSampleStatuses() = 0;
    // The reference a sample holds (the empty one for an id it does not handle), and the file it
    // names with its status (kNoSample for the empty reference).
    virtual AudioSample GetSample(int32_t /*inSampleId*/) const { return {}; }
    virtual int32_t ResolveSamplePath(const AudioSample& /*inSample*/, std::string& outPath)
    {
        outPath.clear();
        return kNoSample;
    }

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }

    std::set<IListener*> mListeners;
};

} // namespace Corvane::JuceCorvaneLib
