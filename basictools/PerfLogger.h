#pragma once

// Corvane::PerfLogger: timing of named stages of real-time work.
//
// A measuring point (Register) holds one column per stage. Start/Stop on a column time one
// run of the stage; when the logger is switched on ("PERF_LOGGER" 1, from the environment
// or "log.conf") the times are folded into per-column statistics, and a report thread
// ("PerfLogger") prints each finished period of two seconds to standard output, optionally
// with a text histogram of one column.
//
// Threads: Start, Stop and AddMeasure run on the measuring thread (one thread per column at a
// time) and take no lock, allocate nothing and use no atomic read-modify-write: real-time
// safe. Register and destroying a point: any non-real-time thread.
// Lock order: the logger's mutex, then a point's mutex. The logger lives while a point does.

#include "basictools/Singleton.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <x86intrin.h>

namespace Corvane
{

struct PerfLoggerConf
{
    bool enabled = false;
    bool colours = true;
    std::string histogramColumn;
    int32_t bars = 10;     // 1..20
    int32_t height = 4;    // at least 1
    int64_t histogramMin = 0;          // ns
    int64_t histogramMax = 1000000;    // ns
    float ratioMin = 0.0f;             // fraction, 1.0 = 100 %
    float ratioMax = 100.0f;
    int32_t charset = 0;               // 0 block heights, 1 shades, 2 ASCII
};

class PerfLogger : public CRefCountedSingleton<PerfLogger>, public PerfLoggerConf
{
public:
    static constexpr int32_t kMaxBars = 20;
    static constexpr size_t kOverflowBin = 20;    // at or above the maximum
    static constexpr size_t kUnderflowBin = 21;   // below the minimum
    using Histogram = std::array<std::atomic<int32_t>, 22>;

    struct Column
    {
        std::string name;
        int64_t start = 0;         // time-stamp counter of the running timing, 0 when none
        int64_t accumulated = 0;   // ns added to the next measurement
        int64_t budget = 0;        // ns; above 0 the column reports ratios to it
    };

    // Per column and buffer. Written by the measuring thread, read by the report thread
    // after the buffer swap; relaxed atomics keep each value whole.
    struct ColumnStats
    {
        std::atomic<bool> ratio{false};
        std::atomic<int64_t> minimum{INT64_MAX};
        std::atomic<int64_t> maximum{0};
        std::atomic<int64_t> total{0};
        std::atomic<double> ratioMinimum{0.0};
        std::atomic<double> ratioMaximum{0.0};
        std::atomic<double> ratioTotal{0.0};
        std::atomic<uint32_t> count{0};        // measurements, or those above the budget
        std::atomic<uint32_t> ratioCount{0};   // measurements in ratio mode
    };

    class MeasurePoint
    {
    public:
        ~MeasurePoint();
        MeasurePoint(const MeasurePoint&) = delete;
        MeasurePoint& operator=(const MeasurePoint&) = delete;

        // Measuring thread.
        void Start(uint32_t column) { mColumns[column].start = static_cast<int64_t>(__rdtsc()); }
        int64_t Stop(uint32_t column)
        {
            Column& c = mColumns[column];
            int64_t elapsed = c.accumulated;
            const bool running = c.start != 0;
            if (running)
                elapsed += static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(__rdtsc()) - c.start) *
                                                mTickPeriodUs * 1000.0);
            if (running || c.accumulated != 0)
                AddMeasure(column, elapsed);
            return elapsed;
        }
        void AddMeasure(uint32_t column, int64_t elapsedNs);

        // The owner sets budgets here before measuring.
        std::vector<Column>& Columns() { return mColumns; }
        int32_t Unit() const { return mUnit; }
        double TickPeriodMicroseconds() const { return mTickPeriodUs; }
        bool Enabled() const { return mEnabled; }
        bool HistogramActive() const { return mHistogramActive; }
        const PerfLoggerConf& HistogramSettings() const { return mHistogramSettings; }

    private:
        friend class PerfLogger;
        MeasurePoint(std::vector<std::string>&& names, int32_t unit);

        CRefCountedSingleton<PerfLogger>::Ref mRef;   // first: released last
        int32_t mUnit;
        const std::atomic<int32_t>* mCurrentBuffer;
        std::array<std::vector<ColumnStats>, 2> mStats;
        std::vector<Column> mColumns;
        std::mutex mMutex;
        double mTickPeriodUs = 1.0;
        bool mEnabled = false;
        std::array<Histogram, 2> mHistogram{};
        uint32_t mHistogramColumn = 0;
        bool mHistogramActive = false;
        PerfLoggerConf mHistogramSettings;
    };

    virtual ~PerfLogger();

    // Registers a point with one column per name; unit 0 ns, 1 us, 2 ms. Takes >= 10 ms
    // (calibration of the time-stamp counter).
    static std::unique_ptr<MeasurePoint> Register(std::vector<std::string> names, int32_t unit);

    // Settings from the environment (getenv) and from "log.conf" lines, messages to out.
    using EnvironmentLookup = std::function<const char*(const char*)>;
    static PerfLoggerConf ReadConf(const EnvironmentLookup& environment,
                                   const std::unordered_map<std::string, std::string>& fileSettings, std::ostream& out);
    // The "PERF_" lines of a configuration file.
    static std::unordered_map<std::string, std::string> ReadSettingsFile(std::istream& in);
    // A duration of the settings in nanoseconds; false (with a message) for a bad unit or size.
    static bool ConvertDuration(double number, const std::string& unit, int64_t& nanoseconds, std::ostream& out);

    // One report cycle: swaps the statistics buffers, waits for late measurements, writes the
    // finished period to out. The report thread runs this every two seconds.
    void ReportCycle(std::ostream& out);

    // The histogram of one point's buffer (exposed so that its drawing can be checked).
    static void DrawHistogram(std::ostream& out, const std::string& name, const int32_t (&counters)[22],
                              bool ratioMode, const PerfLoggerConf& settings, int32_t unit);

private:
    friend class CSingleton<PerfLogger>;
    PerfLogger();

    void ReportLoop();
    void StartReportThread();
    void ResetIdleBuffer(MeasurePoint& point, int32_t idle);
    void WritePoint(std::ostream& out, MeasurePoint& point, int32_t reported, size_t width);

    int64_t mReportPeriodMs = 2000;
    std::thread mReportThread;
    std::atomic<bool> mStop{false};
    std::atomic<int32_t> mCurrentBuffer{0};
    std::mutex mMutex;
    std::vector<MeasurePoint*> mPoints;
    std::mutex mSleepMutex;
    std::condition_variable mWake;
};

} // namespace Corvane
