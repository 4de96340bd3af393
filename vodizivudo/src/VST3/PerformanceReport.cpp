// The performance report: one test suite named after the product, one test named after the last
// recording, and its data points (a name, a unit and the values), as JSON.
#include "vodizivudo/src/VST3/PerformanceManager.h"

#include "basictools/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

namespace Corvane::VodizivUdo
{

using Performance::AudioProcessingStatistics;
using Performance::RenderStatistics;

namespace
{
using Json = nlohmann::ordered_json;

constexpr char kPerformanceReportProductName[] = "Lumo V";

// Six significant digits, as the report has always written its numbers.
double Rounded(float inValue)
{
    // A float widened to double would print its binary error: 0.1f becomes 0.10000000149. Printing
    // it with %g gives "0.1", and parsing that back gives the double nearest 0.1, which the JSON
    // writer then prints short.
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(inValue));
    return std::strtod(text, nullptr);
}

// The ordered JSON type keeps insertion order, so name, unit and values appear in the report in
// the order they are assigned here.
Json DataPoint(const std::string& inName, const std::string& inUnit, Json inValues)
{
    Json point;
    point["name"] = inName;
    point["unit"] = inUnit;
    point["values"] = std::move(inValues);
    return point;
}

// The member pointer selects which float of the record to collect, so one template serves audio
// and render records alike. Starting from an explicit array makes an empty input come out as []
// rather than null.
template <class Record>
Json Values(const std::vector<Record>& inRecords, float Record::*inField)
{
    Json values = Json::array();
    for (const Record& record : inRecords)
        values.push_back(Rounded(record.*inField));
    return values;
}

std::string LocalDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, whereas std::localtime would share a static one
    // with other threads.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}
} // namespace

std::string PerformanceManagerImpl::BuildReport(Performance::DumpOptions inOptions) const
{
    // The mutex must be recursive, because DumpStatistics already holds it when it calls this
    // method.
    std::lock_guard<std::recursive_mutex> lock(mLock);
    CatchUp();
    Json points = Json::array();
    // A two-letter unit such as "ms" fills its array and leaves no terminator, so strnlen bounds
    // the length; "s" yields 1. The map is unordered, so the points come in no fixed order.
    if (inOptions.includeNamedDataPoints)
        for (const auto& [name, point] : mNamedDataPoints)
            points.push_back(DataPoint(name, std::string(point.unit.data(), strnlen(point.unit.data(), point.unit.size())),
                                       Json::array({Rounded(point.value)})));

    // One choice covers both channels: if only audio was recorded, the render values also come
    // from the recording and are empty, not taken from the history. This way one report never
    // mixes the two sources.
    const bool recordingMode = !inOptions.historyOnly && (!mAudio.recording.empty() || !mRender.recording.empty());
    const std::vector<AudioProcessingStatistics> audio = recordingMode ? mAudio.recording : mAudio.history.ToVector();
    const std::vector<RenderStatistics> render = recordingMode ? mRender.recording : mRender.history.ToVector();
    if (inOptions.includeAudio && !audio.empty())
    {
        points.push_back(DataPoint("AudioProcessing:total time", "ms", Values(audio, &AudioProcessingStatistics::totalTime)));
        Json samples = Json::array();
        // Equal block sizes collapse to one value: 512, 512, 512 is written as [512], while 512,
        // 512, 256 is written in full, one entry per block. Reading front() relies on the
        // emptiness check above.
        const bool same = std::all_of(audio.begin(), audio.end(), [&](const AudioProcessingStatistics& inRecord) {
            return inRecord.numSamples == audio.front().numSamples;
        });
        for (const AudioProcessingStatistics& record : audio)
            if (!same || samples.empty())
                samples.push_back(record.numSamples);
        points.push_back(DataPoint("AudioProcessing:NumSamples", "count", std::move(samples)));
        points.push_back(DataPoint("AudioProcessing:MainSlot", "us/sample", Values(audio, &AudioProcessingStatistics::mainSlot)));
        points.push_back(DataPoint("AudioProcessing:SlotA", "us/sample", Values(audio, &AudioProcessingStatistics::slotA)));
        points.push_back(DataPoint("AudioProcessing:SlotB", "us/sample", Values(audio, &AudioProcessingStatistics::slotB)));
    }
    if (inOptions.includeRender)
    {
        // Unlike the audio points, these are written even without any frames, each with an empty
        // values array.
        const std::pair<const char*, float RenderStatistics::*> fields[] = {
            {"RenderFrame", &RenderStatistics::renderFrame},
            {"RenderFrame::MessageManagerLock", &RenderStatistics::messageManagerLock},
            {"RenderFrame::Repaint", &RenderStatistics::repaint},
            {"RenderFrame::RenderOpenGL", &RenderStatistics::renderOpenGL},
            {"RenderFrame::SwapBuffers", &RenderStatistics::swapBuffers},
            {"GPU", &RenderStatistics::gpu}};
        for (const auto& [name, field] : fields)
            points.push_back(DataPoint(name, "ms", Values(render, field)));
    }

    Json test;
    test["name"] = mLastRecordingName.empty() ? std::string("Unnamed") : mLastRecordingName;
    test["dataPoints"] = std::move(points);
    Json suite;
    suite["name"] = kPerformanceReportProductName;
    suite["date"] = LocalDate();
    // Json::array forces a list of one element; a plain braced list leaves the library to deduce
    // the type.
    suite["tests"] = Json::array({std::move(test)});
    Json document;
    document["testSuites"] = Json::array({std::move(suite)});
    // Invalid UTF-8 in a name is replaced rather than refused.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool PerformanceManagerImpl::DumpStatistics(const char* inPath, Performance::DumpOptions inOptions, std::string* outError)
{
    // Held from building the report to clearing the recordings, so no record can be drained into a
    // recording in between and be cleared unreported. Other users of the lock wait during the file
    // write; the pushes take no lock.
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const std::string report = BuildReport(inOptions);
    std::string failure;
    if (inPath != nullptr && inPath[0] != '\0')
    {
        // The path is the user's, written as given (a device or a pipe included); only a write
        // that went through whole counts.
        errno = 0;
        // errno was reset so that an older error is not reported as this one's cause; EIO stands
        // in when the stream sets none. Opening already truncates an existing file.
        std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
        if (!file)
            failure = std::string("cannot open the file for writing: ") + std::strerror(errno != 0 ? errno : EIO);
        else
        {
            file << report;
            // Closing flushes what is still buffered, so an error such as a full disk may show
            // only here. The stream must therefore be tested after the close.
            file.close();
            if (!file)
                failure = std::string("cannot write the file: ") + std::strerror(errno != 0 ? errno : EIO);
        }
        if (!failure.empty())
            CLOG("performance", 4, "Failed to write the report to ", inPath, ": ", failure);
    }
    else
        CLOG("performance", 2, "Stats dump:\n", report);
    // Also assigned on success, which empties any text the caller's string held before.
    if (outError != nullptr)
        *outError = failure;
    // Histories and named values stay, so a following report falls back to the histories and the
    // name "Unnamed" until something is recorded again.
    if (inOptions.clearRecordings)
    {
        mAudio.recording.clear();
        mRender.recording.clear();
        mLastRecordingName.clear();
    }
    return failure.empty();
}

} // namespace Corvane::VodizivUdo
