/*
 * Writes diagnostic copies of the plug-in state in three forms: a record as an archive, finished
 * text, and the raw bytes of a host stream. Each entry point asks the log switch before doing any
 * work, then overwrites the file of the given name in the folder that DumpPath picks.
 */
#include "vodizivudo/src/VST3/StateDebugDump.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/UserFolders.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace Corvane::VodizivUdo
{

namespace
{
std::filesystem::path DumpPath(const std::string& inFileName)
{
    // An installed bundle is not written: the dumps go to the user's folder.
    const std::string resources = Resources::GetInstance()->GetResourcesFolder();
    return std::filesystem::path(IsBundleResourcesFolder(resources) ? GetWritableFolderBeside(resources) : resources) /
           inFileName;
}
} // namespace

bool IsStateDebugDumpOn()
{
    CLog* log = CLog::GetInstance();
    // Without a log object, dumps count as off.
    return log != nullptr && log->ShouldLog("state", CLog::kDebug);
}

void DumpStateRecord(const JuceCorvaneLib::PresetData& inRecord, const std::string& inFileName)
{
    if (!IsStateDebugDumpOn())
        return;
    try
    {
        JuceCorvaneLib::PresetData copy = inRecord;   // the writer brings the record's metadata up to date
        std::ofstream out(DumpPath(inFileName), std::ios::binary | std::ios::trunc);
        JuceCorvaneLib::WritePresetArchive(out, copy);
    }
    catch (const std::exception&)
    {
        // A diagnostic copy that cannot be written is simply missing.
    }
}

void DumpStateText(const std::string& inText, const std::string& inFileName)
{
    if (!IsStateDebugDumpOn())
        return;
    // A file that did not open makes the write do nothing, since standard streams throw only on
    // request.
    std::ofstream out(DumpPath(inFileName), std::ios::binary | std::ios::trunc);
    out.write(inText.data(), std::streamsize(inText.size()));
}

void DumpStateStream(Steinberg::IBStream* inStream, const std::string& inFileName)
{
    if (inStream == nullptr || !IsStateDebugDumpOn())
        return;
    Steinberg::int64 start = 0, end = 0;
    // The start position is noted before the seek to the end, as it gives both the length and the
    // place to return to.
    if (inStream->tell(&start) != Steinberg::kResultOk ||
        inStream->seek(0, Steinberg::IBStream::kIBSeekEnd, &end) != Steinberg::kResultOk)
        return;
    // An empty stream is only logged; no file is created or truncated for it.
    if (end == 0)
    {
        CLOG("state", 4, "Error when writing file to stream");
        inStream->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
        return;
    }
    // From position 100 to an end of 350 this is 250 bytes; a start at or past the end gives none
    // and leads to an empty file.
    std::vector<char> bytes(size_t(end > start ? end - start : 0));
    Steinberg::int32 read = 0;
    inStream->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    if (!bytes.empty())
        inStream->read(bytes.data(), Steinberg::int32(bytes.size()), &read);
    // The stream is put back before the file is opened, so the real reader finds it where the host
    // left it.
    inStream->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    std::ofstream out(DumpPath(inFileName), std::ios::binary | std::ios::trunc);
    // Writes the count the stream reported, so a short read does not pad the file with zeros.
    out.write(bytes.data(), std::streamsize(read));
}

} // namespace Corvane::VodizivUdo
