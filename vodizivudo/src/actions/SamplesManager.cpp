/*
 * Keeps two parameters per sample in step: one stores a reference (text and folder index), the
 * other the full path for the processor. OnParamChanged receives changes from either side: a new
 * reference is resolved against the folder table and written out as a path, a new path is encoded
 * back into a reference. The mGuard flag keeps the manager's own writes from coming back as
 * changes. Create fills the parameter lists and the folder table that the other methods rely on.
 * Listeners hear the outcome of loading or checking a sample.
 */
#include "vodizivudo/src/actions/SamplesManager.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "vodizivudo/src/actions/ParamRuleCreators.h"
#include "vodizivudo/src/actions/RuleSupport.h"
#include "vodizivudo/src/actions/SampleExportHelper.h"
#include "vodizivudo/src/actions/SampleFolders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace Corvane::VodizivUdo
{

namespace
{
namespace fs = std::filesystem;
constexpr uint32_t kProcessorPathRewriteSource = 3;

// "Kick.WAV" gives ".wav", so the allowed extensions it is compared with have to be lower case and
// include the dot. The unsigned char matters because tolower is undefined for negative values.
std::string LowerExtension(const std::string& inPath)
{
    std::string extension = fs::path(inPath).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char inChar) { return char(std::tolower(inChar)); });
    return extension;
}

} // namespace

// Create throws for a non-zero instrument id that is not in this set.
bool UsesSamples(int32_t inInstrumentId)
{
    static const std::set<int32_t> instruments = {15, 22, 26, 34, 35, 52, 53, 60, 66, 67, 69, 71,
                                                  75, 77, 78, 82, 84, 86, 87, 89, 96, 101, 102};
    return instruments.count(inInstrumentId) != 0;
}

void RegisterSamplesRuleCreator()
{
    // Looking first makes repeated calls harmless: a creator that is already registered stays.
    if (ParamRuleCreators::Find("samplesmanager") == nullptr)
        ParamRuleCreators::Register("samplesmanager", [](const RuleCreation& inCreation) -> std::unique_ptr<IParamAction> {
            return SamplesManager::Create(inCreation);
        });
}

std::unique_ptr<SamplesManager> SamplesManager::Create(const RuleCreation& inCreation)
{
    const std::string instrument =
        JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::InstrumentId(inCreation.mInstrumentId), true);
    const SamplesManagerElement element = ReadSamplesManagerElement(inCreation.mNode, inCreation.mShared);
    std::unique_ptr<SamplesManager> rule(new SamplesManager(inCreation.mHost));
    rule->mSamplesFolder = JuceCorvaneLib::GetSamplesFolder(instrument);
    rule->mInstrumentId = inCreation.mInstrumentId;
    // Throws on an unknown name instead of skipping it, since a skipped entry would shift the
    // later ones against their partners in the other list.
    const auto idOf = [&](const std::string& inName) {
        const uint32_t id = RuleSupport::IdOf(inCreation, inName);
        if (id == RuleSupport::kNoId)
            throw CException("[SAMPLES MANAGER] unknown parameter " + inName, "operator()", 813);
        return id;
    };
    // The two lists run in parallel: position k in one belongs to position k in the other. Both
    // must have the same length and order, because PairIndex finds a position in one list that is
    // then used in the other.
    for (const std::string& name : element.sampleParamNames)
        rule->mSampleParamIds.push_back(idOf(name));
    for (const std::string& name : element.processorParamNames)
        rule->mProcessorParamIds.push_back(idOf(name));
    if (inCreation.mInstrumentId != 0 && !UsesSamples(inCreation.mInstrumentId))
        throw CException("[SamplesManager] You need to add the current instrumentId to `JuceCorvaneLib::UsesSamples`",
                         "SamplesManager", 38);
    // The host receives a plain pointer to the rule, so the checks above that throw and thereby
    // destroy the rule have to come before attaching.
    rule->mActionId = inCreation.mHost.TakeNextActionId();
    for (const uint32_t id : rule->mSampleParamIds)
        inCreation.mHost.AttachParamAction(id, rule.get());
    for (const uint32_t id : rule->mProcessorParamIds)
        inCreation.mHost.AttachParamAction(id, rule.get());
    rule->mFolders = std::make_unique<FilePathIndexer>();
    int32_t mainIndex = -1;
    // In the new table the main folder takes index 0, the index that the preset operations write
    // into rewritten references. It has to be added before other folders.
    rule->AddSampleFolder(rule->mSamplesFolder, mainIndex);
    rule->mExtensions = element.extensions.empty() ? std::vector<std::string>{".wav"} : element.extensions;
    rule->mExportSubfolders = element.exportSubfolders;
    rule->mIgnoreExportExtensions = element.ignoreExportExtensions;
    rule->mIgnoreExportFolders = element.ignoreExportFolders;
    rule->mFullInAppExport = element.fullInAppExport;
    return rule;
}

SamplesManager::~SamplesManager() = default;

// ---- folders and references ------------------------------------------------------------------

bool SamplesManager::AddSampleFolder(const std::string& inPath, int32_t& outIndex)
{
    return mFolders && mFolders->Add(inPath, outIndex);
}

bool SamplesManager::SetSampleFolder(int32_t inIndex, const std::string& inPath)
{
    return mFolders && mFolders->Set(inIndex, inPath);
}

SampleResult SamplesManager::GetSampleFolder(int32_t inIndex, std::string& outPath) const
{
    return mFolders ? mFolders->Get(inIndex, outPath) : SampleResult::IndexerNotFound;
}

// Turns a full path into a reference below the first registered folder that contains it, in index
// order. With "/lib/kits" at index 0, "/lib/kits/a/kick.wav" becomes "a/kick.wav" with index 0,
// while "/lib/kits2/x.wav" does not match because a "2" follows the folder text. A path outside
// the folders is kept unchanged with index -1.
SamplesManager::AudioSample SamplesManager::EncodeSamplePath(const std::string& inPath) const
{
    // The path and the folders are both made canonical, so a file reached through a link still
    // matches its folder.
    const std::string canonical = WeaklyCanonicalPath(inPath);
    const int32_t count = mFolders ? mFolders->GetCount() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        std::string folder;
        if (GetSampleFolder(i, folder) != SampleResult::Success)
        {
            CLOG_ERROR("internal", "Unable to reconstruct path ", i, " ", CLogFileName(__FILE__), ":", __LINE__);
            continue;
        }
        folder = WeaklyCanonicalPath(folder);
        // A folder matches only up to an element boundary, so that the text resolves back to the file.
        if (folder.empty() || folder.size() > canonical.size() || canonical.compare(0, folder.size(), folder) != 0 ||
            (canonical.size() > folder.size() && canonical[folder.size()] != '/' && folder.back() != '/'))
            continue;
        std::string rest = canonical.substr(folder.size());
        // The rest starts with a separator unless the folder is "/" itself, which has already
        // consumed it.
        if (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        return AudioSample(rest, 0, i);
    }
    return AudioSample(inPath, 0, -1);
}

// Finds the file a reference stands for. Apart from -1 the stored index does not choose a folder:
// the folders are tried in index order and the first valid file wins. After a failure outPath
// holds the last candidate tried, or the bare text if no folder was tried, so that callers can
// report it.
SampleResult SamplesManager::ResolveSample(const AudioSample& inSample, std::string& outPath) const
{
    const std::string text = inSample.GetText();
    outPath = text;
    if (text.empty())
        return SampleResult::EmptySample;
    // An existing path outside the folders is taken as it is; the extension check below applies to
    // files found through the table.
    if (inSample.rootIndex == -1 && PathExists(text))
        return SampleResult::Success;
    if (!mFolders)
        return SampleResult::IndexerNotFound;
    if (mFolders->GetCapacity() <= 0 || mFolders->GetCount() <= 0)
        return SampleResult::PathNotFoundInIndexer;
    SampleResult result = SampleResult::PathNotFoundInIndexer;
    // Counts the registered folders passed, so that gaps from freed entries do not end the search
    // early. With folders at 0 and 3 the count is 2 and the loop runs from 0 to 3.
    int32_t found = 0;
    for (int32_t j = 0; result != SampleResult::Success && j < mFolders->GetCapacity() && found < mFolders->GetCount();
         ++j)
    {
        std::string folder;
        result = GetSampleFolder(j, folder);
        if (result != SampleResult::Success)
            continue;
        ++found;
        // A full text is searched below each folder as a whole (joined, not replacing the folder).
        const fs::path candidate = fs::path(folder) / fs::path(text).relative_path();
        outPath = candidate.string();
        std::error_code error;
        // The folder is checked before the file, so the result names the outermost cause. A
        // failure is overwritten by the result of the next folder.
        if (!PathExists(folder))
            result = SampleResult::PathDoesNotExist;
        else if (fs::is_regular_file(folder, error))
            result = SampleResult::InvalidFolderPathFormat;
        else if (!PathExists(candidate))
            result = SampleResult::FileNotFound;
        else if (std::find(mExtensions.begin(), mExtensions.end(), LowerExtension(outPath)) == mExtensions.end())
            result = SampleResult::InvalidFilenameFormat;
        else
            result = SampleResult::Success;
    }
    return result;
}

// ---- the pairs -------------------------------------------------------------------------------

int32_t SamplesManager::PairIndex(const std::vector<uint32_t>& inIds, uint32_t inParamId) const
{
    const auto found = std::find(inIds.begin(), inIds.end(), inParamId);
    return found == inIds.end() ? -1 : int32_t(found - inIds.begin());
}

// Writing a parameter can call OnParamChanged again, and the flag makes that call return at once.
// It is a flag and not a counter: it is down after this method even if OnParamChanged had raised
// it, so each write has to guard itself.
void SamplesManager::SetSampleParamData(uint32_t inParamId, const void* inBytes, uint32_t inLength)
{
    mGuard = true;
    ParamValue value;
    value.SetData(inBytes, inLength);
    mHost.SetParamValueWithSource(mActionId, inParamId, value);
    mGuard = false;
}

// "abc" is written as 3 bytes, or as 4 with the terminator. ReadText accepts both forms.
void SamplesManager::WritePath(uint32_t inParamId, const std::string& inPath, bool inWithTerminator)
{
    SetSampleParamData(inParamId, inPath.c_str(), uint32_t(inPath.size() + (inWithTerminator ? 1 : 0)));
}

// An unknown id, a float value or empty data gives a default sample instead of an error.
SamplesManager::AudioSample SamplesManager::GetSample(uint32_t inParamId) const
{
    if (PairIndex(mSampleParamIds, inParamId) < 0)
        return AudioSample();
    const ParamValue value = mHost.GetParamCurrentValue(inParamId);
    if (value.IsFloat() || value.GetSize() == 0)
        return AudioSample();
    return AudioSample(value.GetData(), uint32_t(value.GetSize()));
}

// Resolves the reference and passes the full path to the paired processor parameter. When that
// fails, the processor parameter is emptied so that it does not keep the previous sample's path,
// while outPath still tells the caller which path was meant.
SampleResult SamplesManager::LoadSample(const AudioSample& inSample, uint32_t inSampleParamId, bool inStoreSample,
                                        std::string& outPath)
{
    outPath.clear();
    const int32_t pair = PairIndex(mSampleParamIds, inSampleParamId);
    if (pair < 0)
        return SampleResult::InternalError;
    const uint32_t processor = mProcessorParamIds[size_t(pair)];
    const SampleResult result = ResolveSample(inSample, outPath);
    if (result != SampleResult::Success)
    {
        SetSampleParamData(processor, nullptr, 0);
        return result;
    }
    if (outPath.size() > 255)
    {
        SetSampleParamData(processor, nullptr, 0);
        return SampleResult::PathTooLong;
    }
    WritePath(processor, outPath, false);
    // The callers here pass false because the reference was just read from this very parameter.
    if (inStoreSample)
    {
        const std::string archive = AudioSample::Serialize(inSample);
        SetSampleParamData(inSampleParamId, archive.data(), uint32_t(archive.size()));
    }
    return SampleResult::Success;
}

// Stores the reference without checking that the file exists; a missing file shows when the
// reference is resolved. With inUpdateProcessorPath false the result is Success even for an id
// that is not a sample parameter.
SampleResult SamplesManager::SetSampleFromPath(const std::string& inPath, uint32_t inParamId, bool inUpdateProcessorPath)
{
    const AudioSample sample = EncodeSamplePath(inPath);
    const int32_t pair = PairIndex(mSampleParamIds, inParamId);
    if (pair >= 0)
    {
        const std::string archive = AudioSample::Serialize(sample);
        SetSampleParamData(inParamId, archive.data(), uint32_t(archive.size()));
    }
    if (!inUpdateProcessorPath)
        return SampleResult::Success;
    if (pair < 0)
        return SampleResult::InternalError;
    const uint32_t processor = mProcessorParamIds[size_t(pair)];
    // The empty reference has already been stored above, so an empty path clears both parameters
    // of the pair.
    if (inPath.empty())
    {
        SetSampleParamData(processor, nullptr, 0);
        return SampleResult::EmptySample;
    }
    // 259 characters and the terminator make 260 bytes.
    if (inPath.size() > 259)
    {
        SetSampleParamData(processor, nullptr, 0);
        return SampleResult::PathTooLong;
    }
    WritePath(processor, inPath, true);
    return SampleResult::Success;
}

// Here the id is that of the processor parameter itself. The write is guarded, so the paired
// sample reference is not updated along with it.
SampleResult SamplesManager::SetProcessorPath(const std::string& inPath, uint32_t inParamId)
{
    if (inPath.size() > 259)
    {
        SetSampleParamData(inParamId, nullptr, 0);
        return SampleResult::PathTooLong;
    }
    WritePath(inParamId, inPath, true);
    return SampleResult::Success;
}

std::string SamplesManager::ReadText(uint32_t inParamId) const
{
    const ParamValue value = mHost.GetParamCurrentValue(inParamId);
    if (value.IsFloat() || value.GetSize() == 0)
        return {};
    const auto* begin = reinterpret_cast<const char*>(value.GetData());
    // Cuts at the first terminator, or takes the whole data if there is none.
    return std::string(begin, std::find(begin, begin + value.GetSize(), '\0'));
}

void SamplesManager::LogMissingSample(const std::string& inPath, SampleResult inResult) const
{
    CLOG_ERROR("preset", "Missing sample: ", inPath, ": ", SampleResultToString(inResult));
}

void SamplesManager::Tell(uint32_t inSampleParamId, SampleResult inResult, const std::string& inPath)
{
    // A listener may leave while it is told.
    for (IListener* listener : std::set<IListener*>(mListeners))
        if (mListeners.count(listener) != 0)
            listener->OnSampleStatusChanged(int32_t(inSampleParamId), int32_t(inResult), inPath);
}

void SamplesManager::OnParamChanged(uint32_t inParamId, const ParamValue&, int32_t)
{
    if (mGuard)
        return;
    mGuard = true;
    if (PairIndex(mSampleParamIds, inParamId) >= 0)
    {
        std::string path;
        const SampleResult result = LoadSample(GetSample(inParamId), inParamId, false, path);
        // An empty slot is a normal state and is not logged.
        if (result != SampleResult::Success && result != SampleResult::EmptySample && !path.empty())
            LogMissingSample(path, result);
        // LoadSample has written the processor parameter by now, which lowered the flag. A
        // parameter that a listener changes in response is therefore handled.
        Tell(inParamId, result, path);
        mGuard = false;
        return;
    }
    const int32_t pair = PairIndex(mProcessorParamIds, inParamId);
    if (pair >= 0)
    {
        std::string text = ReadText(inParamId);
        // A relative text is taken below the samples folder. An empty one stays empty and so
        // clears the sample further down.
        const bool absolute = fs::path(text).has_root_directory();
        if (!absolute && !text.empty())
            text = mSamplesFolder + "/" + text;
        const uint32_t sampleId = mSampleParamIds[size_t(pair)];
        std::string resolved;
        const SampleResult result = ResolveSample(GetSample(sampleId), resolved);
        // The reference is replaced only if it does not already lead to the same file. Comparing
        // canonical forms keeps a different spelling of the path from counting as a change. The
        // processor path is written again only for a relative text, since a full one is already in
        // the parameter.
        if (result != SampleResult::Success || WeaklyCanonicalPath(resolved) != WeaklyCanonicalPath(text))
            SetSampleFromPath(text, sampleId, !absolute);
        else if (!absolute)
        {
            ParamValue value;
            value.SetData(text.c_str(), text.size() + 1);
            // The reference fits, so just the relative text is replaced by the full path. This
            // write bypasses SetSampleParamData, but the flag raised at the top is still up
            // because nothing on this branch has lowered it.
            mHost.SetParamValueWithSource(kProcessorPathRewriteSource, inParamId, value);
        }
    }
    mGuard = false;
}

// Resolves the stored references again and rewrites the processor paths. Changing the folder table
// does not do this by itself, so a new folder takes effect for existing references through this
// call.
void SamplesManager::ReloadAllSamples()
{
    for (const uint32_t id : mSampleParamIds)
    {
        std::string path;
        const SampleResult result = LoadSample(GetSample(id), id, false, path);
        if (result != SampleResult::Success && result != SampleResult::EmptySample && !path.empty())
            LogMissingSample(path, result);
        Tell(id, result, path);
    }
}

// Unlike ReloadAllSamples this writes no parameter and logs nothing; it just resolves and tells
// the listeners.
void SamplesManager::NotifyAllSamples()
{
    for (const uint32_t id : mSampleParamIds)
    {
        std::string path;
        const SampleResult result = ResolveSample(GetSample(id), path);
        Tell(id, result, path);
    }
}

// ---- the interfaces --------------------------------------------------------------------------

std::vector<int32_t> SamplesManager::GetSampleIds() const
{
    return std::vector<int32_t>(mSampleParamIds.begin(), mSampleParamIds.end());
}

// Free entries are left out, so a position in the result is not a folder index: folders at 0 and 3
// come back at positions 0 and 1.
std::vector<std::string> SamplesManager::GetSampleFolders() const
{
    std::vector<std::string> folders;
    for (int32_t i = 0; mFolders && i < mFolders->GetCapacity(); ++i)
        if (std::string folder; GetSampleFolder(i, folder) == SampleResult::Success)
            folders.push_back(folder);
    return folders;
}

// inStore decides whether the processor path is written too. The reference is stored in either
// case if the id is a sample parameter.
int32_t SamplesManager::SetSamplePath(const std::string& inPath, int32_t inSampleId, bool inStore)
{
    return int32_t(SetSampleFromPath(inPath, uint32_t(inSampleId), inStore));
}

void SamplesManager::HandOverSampleUsers(VodizivUdo::ISamplesManager& ioSuccessor)
{
    // A successor without the library's interface cannot be passed to the listeners, so they stay
    // with this manager.
    auto* successor = dynamic_cast<JuceCorvaneLib::ISamplesManager*>(&ioSuccessor);
    if (successor == nullptr || successor == this)
        return;
    // Iterates over a copy because the loop erases from the set. Listeners are removed here but
    // not added to the successor; registering there is left to them.
    for (IListener* listener : std::set<IListener*>(mListeners))
    {
        listener->OnSamplesManagerChanged(*this, *successor);
        mListeners.erase(listener);
    }
}

// Gives a copy of the settings for the preset operations, which later changes to the manager do
// not reach. The names follow the order of the ids, so slot k in the preset operations matches
// exportSubfolders[k].
SampleExportHelper SamplesManager::GetSampleExportHelper() const
{
    SampleExportHelper helper;
    for (const uint32_t id : mSampleParamIds)
        helper.sampleParamNames.push_back(mHost.GetParamDescOrDefault(id).mName);
    for (const uint32_t id : mProcessorParamIds)
        helper.processorParamNames.push_back(mHost.GetParamDescOrDefault(id).mName);
    helper.ignoreExportExtensions = mIgnoreExportExtensions;
    helper.ignoreExportFolders = mIgnoreExportFolders;
    helper.exportSubfolders = mExportSubfolders;
    helper.samplesFolder = mSamplesFolder;
    helper.fullInAppExport = mFullInAppExport;
    return helper;
}

} // namespace Corvane::VodizivUdo
