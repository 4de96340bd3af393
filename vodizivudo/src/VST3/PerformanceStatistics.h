#pragma once
// The records the performance manager collects: one per host audio block, one per rendered
// editor frame, and named values; their aggregates and the options of a report.
// Threads: plain values.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::VodizivUdo::Performance
{

// One host block, pushed by the engine host after it processed the block.
struct AudioProcessingStatistics
{
    float totalTime = 0.0f;  // ms, the whole block
    float mainSlot = 0.0f;   // us per sample, 0 without a measurement
    float slotA = 0.0f;
    float slotB = 0.0f;
    float slotC = 0.0f;      // aggregated, not reported
    uint16_t numSamples = 0;
    uint16_t numInputs = 0;  // not read
    float sampleRate = 0.0f;
};

// One rendered editor frame, all in ms.
struct RenderStatistics
{
    float frameInterval = 0.0f; // aggregated, not reported
    float renderFrame = 0.0f;
    float messageManagerLock = 0.0f;
    float repaint = 0.0f;
    float renderOpenGL = 0.0f;
    float swapBuffers = 0.0f;
    float gpu = 0.0f;           // 0 until the first timer query answered
};

template <class Record>
struct StatisticsAggregate
{
    Record minimum{};
    Record maximum{};
    Record mean{};
};

// The last value set under a name, with its unit (two characters, NUL filled) and how often it
// was set (saturating).
struct NamedDataPoint
{
    std::array<char, 2> unit{};
    uint16_t count = 0;
    float value = 0.0f;
};

struct DumpOptions
{
    bool includeAudio = true;
    bool includeRender = true;
    bool includeNamedDataPoints = true;
    // The histories even when a recording holds records.
    bool historyOnly = false;
    // Both recordings and the last recording name emptied after the report.
    bool clearRecordings = true;
};

// The newest records, a full ring overwriting its oldest.
template <class Record>
class HistoryRing
{
public:
    explicit HistoryRing(size_t inCapacity) { Resize(inCapacity); }

    void Push(const Record& inRecord)
    {
        if (mRecords.empty())
            return;
        mRecords[(mStart + mSize) % mRecords.size()] = inRecord;
        if (mSize < mRecords.size())
            ++mSize;
        else
            mStart = (mStart + 1) % mRecords.size();
    }
    size_t Size() const { return mSize; }
    size_t Capacity() const { return mRecords.size(); }
    // Oldest first.
    const Record& At(size_t inIndex) const { return mRecords[(mStart + inIndex) % mRecords.size()]; }
    const Record& Newest() const { return At(mSize - 1); }
    // Keeps the newest min(size, capacity) records in their order.
    void Resize(size_t inCapacity)
    {
        std::vector<Record> kept;
        const size_t keep = std::min(mSize, inCapacity);
        for (size_t i = mSize - keep; i < mSize; ++i)
            kept.push_back(At(i));
        mRecords.assign(inCapacity, Record{});
        std::copy(kept.begin(), kept.end(), mRecords.begin());
        mStart = 0;
        mSize = keep;
    }
    std::vector<Record> ToVector() const
    {
        std::vector<Record> records;
        for (size_t i = 0; i < mSize; ++i)
            records.push_back(At(i));
        return records;
    }

private:
    std::vector<Record> mRecords;
    size_t mStart = 0;
    size_t mSize = 0;
};

} // namespace Corvane::VodizivUdo::Performance
