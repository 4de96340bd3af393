/*
 * Gathers timing figures from measure points and prints them periodically from a background
 * thread. Register builds a point, lists it under mMutex and starts the thread when it is the only
 * one listed; the point takes itself off the list when destroyed. AddMeasure writes into the
 * statistics buffer that the logger's mCurrentBuffer selects, while ReportLoop sleeps for one
 * period, calls ReportCycle and prints what it wrote. The settings are read in the logger's
 * constructor, from the environment and the first log.conf that opens.
 */
#include "basictools/PerfLogger.h"

#include "basictools/MultiThreadLoader.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <sys/time.h>
#include <unistd.h>
#include <utility>

namespace Corvane
{

namespace
{

// Each counter stands alone, so no ordering between them is needed. AddMeasure updates them with a
// separate load and store, which keeps counts exact only while one thread at a time writes a
// column.
constexpr auto kRelaxed = std::memory_order_relaxed;

// Opens "log.conf": resource folders first, then beside the deliverable, then two levels up.
std::unordered_map<std::string, std::string> ReadConfigurationFile()
{
    std::vector<std::string> candidates;
    std::string found;
    if (Resources::GetInstance()->FindFile("log.conf", found, false, false))
        candidates.push_back(found);
    // For "/opt/x/lib/libp.so" the candidates are "/opt/x/lib/log.conf" and "/opt/log.conf".
    const std::string folder = GetParentFolder(GetDyLibFullPath());
    // Relative candidates would be looked up in the current folder: left out.
    if (!folder.empty())
    {
        candidates.push_back(folder + "/log.conf");
        const std::string above = GetParentFolder(GetParentFolder(folder));
        if (!above.empty())
            candidates.push_back(above + "/log.conf");
    }
    for (const std::string& path : candidates)
    {
        std::ifstream file(path);
        if (file.is_open())
            return PerfLogger::ReadSettingsFile(file);
    }
    return {};
}

int64_t NowMicroseconds()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

// A tick count and the time it was read at. The time is the middle of two clock reads around the
// tick read, taken again when the thread was preempted between them: on a busy machine a
// preemption there would otherwise skew the calibration by its whole length.
std::pair<int64_t, double> ReadTicksAndTime()
{
    constexpr int64_t kTightMicroseconds = 20;
    std::pair<int64_t, double> best{0, 0.0};
    int64_t bestWidth = std::numeric_limits<int64_t>::max();
    // Ends at the first reading no wider than 20 microseconds, otherwise keeps the narrowest of
    // eight. Clock reads of 100 and 104 give a width of 4 and a time of 102.
    for (int attempt = 0; attempt < 8 && bestWidth > kTightMicroseconds; ++attempt)
    {
        const int64_t before = NowMicroseconds();
        const int64_t ticks = static_cast<int64_t>(__rdtsc());
        const int64_t after = NowMicroseconds();
        if (after - before < bestWidth)
        {
            bestWidth = after - before;
            best = {ticks, 0.5 * static_cast<double>(before + after)};
        }
    }
    return best;
}

// Gives microseconds per tick: 30,000,000 ticks over 10,000 microseconds make about 0.00033. The
// calling thread sleeps at least 10 milliseconds here. Register builds the point before it locks
// mMutex, so that pause does not hold up other users of the lock.
double CalibrateTickPeriod()
{
    const auto [ticks0, time0] = ReadTicksAndTime();
    usleep(10000);
    const auto [ticks1, time1] = ReadTicksAndTime();
    // Avoids a division by zero when the counter did not move.
    if (ticks1 == ticks0)
        return 1.0;
    return (time1 - time0) / static_cast<double>(ticks1 - ticks0);
}

} // namespace

PerfLogger::PerfLogger()
{
    const auto fileSettings = ReadConfigurationFile();
    std::ostringstream messages;
    static_cast<PerfLoggerConf&>(*this) = ReadConf([](const char* name) { return std::getenv(name); },
                                                   fileSettings, messages);
    if (!messages.str().empty())
        std::cout << messages.str() << std::flush;
}

PerfLogger::~PerfLogger()
{
    {
        // Setting the flag under the sleep mutex closes a gap: otherwise ReportLoop could test it,
        // miss the notification and sleep out a full period while the join below waits.
        std::lock_guard<std::mutex> lock(mSleepMutex);
        mStop.store(true);
    }
    mWake.notify_all();
    if (mReportThread.joinable())
        mReportThread.join();
}

// The point keeps a pointer to the logger's buffer index, so the logger must outlive it. A unit
// outside 0..2 is moved to the nearest bound.
PerfLogger::MeasurePoint::MeasurePoint(std::vector<std::string>&& names, int32_t unit)
    : mUnit(std::clamp(unit, 0, 2)), mCurrentBuffer(&PerfLogger::GetInstance()->mCurrentBuffer)
{
    PerfLogger* logger = PerfLogger::GetInstance();
    mEnabled = logger->enabled;
    for (auto& histogram : mHistogram)
        for (auto& bin : histogram)
            bin.store(0, kRelaxed);
    mTickPeriodUs = CalibrateTickPeriod();
    mColumns.reserve(names.size());
    for (std::string& name : names)
        mColumns.push_back(Column{std::move(name), 0, 0, 0});
    // Built at full size and moved in, because elements holding atomics cannot be copied or moved
    // one by one.
    for (auto& stats : mStats)
        stats = std::vector<ColumnStats>(mColumns.size());
}

PerfLogger::MeasurePoint::~MeasurePoint()
{
    PerfLogger* logger = PerfLogger::GetInstance();
    std::lock_guard<std::mutex> lock(logger->mMutex);
    auto& points = logger->mPoints;
    points.erase(std::remove(points.begin(), points.end(), this), points.end());
}

std::unique_ptr<PerfLogger::MeasurePoint> PerfLogger::Register(std::vector<std::string> names, int32_t unit)
{
    Ref callReference;
    PerfLogger* logger = GetInstance();

    std::optional<uint32_t> histogramColumn;
    if (!logger->histogramColumn.empty())
    {
        // Has to happen before names is moved into the point. Columns are created in the same
        // order, so the position found is also the column index.
        const auto found = std::find(names.begin(), names.end(), logger->histogramColumn);
        if (found != names.end())
            histogramColumn = static_cast<uint32_t>(found - names.begin());
    }
    std::unique_ptr<MeasurePoint> point(new MeasurePoint(std::move(names), unit));

    std::lock_guard<std::mutex> lock(logger->mMutex);
    // The list holds a bare pointer; the caller owns the point, and its destructor removes the
    // entry.
    logger->mPoints.push_back(point.get());
    // A failed thread start unwinds the lock first, then the point, which unregisters itself.
    if (logger->mPoints.size() == 1)
        logger->StartReportThread();
    if (histogramColumn)
    {
        point->mHistogramColumn = *histogramColumn;
        point->mHistogramActive = true;
        // Bounds are put in order on the point's own copy, leaving the logger's settings as
        // configured.
        PerfLoggerConf& s = point->mHistogramSettings;
        s = static_cast<const PerfLoggerConf&>(*logger);
        if (s.ratioMin > s.ratioMax)
            std::swap(s.ratioMin, s.ratioMax);
        // Equal bounds would make AddMeasure divide by zero: 2.0 and 2.0 become 2.0 and 3.0.
        if (s.ratioMin == s.ratioMax)
            s.ratioMax = s.ratioMin + 1.0f;
        if (s.histogramMax < s.histogramMin)
            std::swap(s.histogramMin, s.histogramMax);
        if (s.histogramMax == s.histogramMin)
        {
            // The largest int64 cannot be raised, so the lower bound moves down instead.
            if (s.histogramMax == std::numeric_limits<int64_t>::max())
                --s.histogramMin;
            else
                ++s.histogramMax;
        }
        for (auto& bin : point->mHistogram[static_cast<size_t>(logger->mCurrentBuffer.load())])
            bin.store(0, kRelaxed);
    }
    return point;
}

// Assigning to a std::thread that is still joinable ends the program, so a stopping thread is
// joined first and a running one is left alone. mStop is cleared before the start, or the new loop
// would leave at once.
void PerfLogger::StartReportThread()
{
    if (mReportThread.joinable() && mStop.load())
        mReportThread.join();
    if (mReportThread.joinable() || !enabled || mReportPeriodMs == 0)
        return;
    mStop.store(false);
    mReportThread = std::thread(&PerfLogger::ReportLoop, this);
}

// Records one value for a column, whose index must be below the number of columns. With a budget,
// count holds the overruns and ratioCount the measures; without one, count holds the measures. For
// a budget of 200 and t of 250 the ratio is 1.25 and both counts rise.
void PerfLogger::MeasurePoint::AddMeasure(uint32_t column, int64_t t)
{
    Column& c = mColumns[column];
    if (mEnabled)
    {
        const auto buffer = static_cast<size_t>(mCurrentBuffer->load(kRelaxed));
        ColumnStats& s = mStats[buffer][column];
        const int64_t budget = c.budget;
        double r = 0.0;
        if (budget > 0)
        {
            if (t > budget)
                s.count.store(s.count.load(kRelaxed) + 1, kRelaxed);
            r = static_cast<double>(t) / static_cast<double>(budget);
            s.ratioTotal.store(s.ratioTotal.load(kRelaxed) + r, kRelaxed);
            if (r < s.ratioMinimum.load(kRelaxed))
                s.ratioMinimum.store(r, kRelaxed);
            if (r > s.ratioMaximum.load(kRelaxed))
                s.ratioMaximum.store(r, kRelaxed);
            s.ratioCount.store(s.ratioCount.load(kRelaxed) + 1, kRelaxed);
        }
        else
        {
            if (t < s.minimum.load(kRelaxed))
                s.minimum.store(t, kRelaxed);
            if (t > s.maximum.load(kRelaxed))
                s.maximum.store(t, kRelaxed);
            // Saturates: a clock that jumped must not wrap the total into nonsense.
            const int64_t total = s.total.load(kRelaxed);
            // The limit is tested by subtraction, so the test cannot overflow: a total 5 below the
            // maximum plus a t of 10 gives the maximum.
            const int64_t sum = t > 0 && total > std::numeric_limits<int64_t>::max() - t ? std::numeric_limits<int64_t>::max()
                                : t < 0 && total < std::numeric_limits<int64_t>::min() - t ? std::numeric_limits<int64_t>::min()
                                                                                            : total + t;
            s.total.store(sum, kRelaxed);
            s.count.store(s.count.load(kRelaxed) + 1, kRelaxed);
        }
        if (mHistogramActive && column == mHistogramColumn)
        {
            const PerfLoggerConf& h = mHistogramSettings;
            size_t bin;
            if (budget > 0)
            {
                // The range includes its lower bound but not its upper one. With bounds 0.5 and
                // 1.5 and 10 bars, a ratio of 1.25 gives 7.5 and lands in bin 7.
                if (r < h.ratioMin)
                    bin = kUnderflowBin;
                else if (!(r < h.ratioMax))
                    bin = kOverflowBin;
                else
                    bin = static_cast<size_t>((r - h.ratioMin) * h.bars / (h.ratioMax - h.ratioMin));
            }
            else
            {
                if (t < h.histogramMin)
                    bin = kUnderflowBin;
                else if (t >= h.histogramMax)
                    bin = kOverflowBin;
                else
                    // In doubles: bounds of any size, and spans wider than int64, stay in range.
                    bin = static_cast<size_t>((static_cast<double>(t) - static_cast<double>(h.histogramMin)) * h.bars /
                                              (static_cast<double>(h.histogramMax) - static_cast<double>(h.histogramMin)));
            }
            bin = std::min(bin, kUnderflowBin);
            auto& counter = mHistogram[buffer][bin];
            counter.store(counter.load(kRelaxed) + 1, kRelaxed);
        }
    }
    // The column is reset for its next measure even when recording is disabled.
    c.start = 0;
    c.accumulated = 0;
}

void PerfLogger::ReportLoop()
{
    static const char kName[] = "PerfLogger";
    SetCurrentThreadName(kName, sizeof(kName) - 1);
    // The first report comes one period after the first point registered: a period has to pass
    // before there is anything to report.
    while (true)
    {
        {
            std::unique_lock<std::mutex> lock(mSleepMutex);
            // wait_for returns the flag's value: true ends the loop, false means the period ran
            // out. An early wake-up without the flag goes back to waiting. The block then releases
            // the mutex, so the destructor can set the flag while a report is being written.
            if (mWake.wait_for(lock, std::chrono::milliseconds(mReportPeriodMs), [this] { return mStop.load(); }))
                break;
        }
        // The report is collected first and written in one piece; an empty one prints nothing.
        std::ostringstream report;
        ReportCycle(report);
        if (!report.str().empty())
            std::cout << report.str() << std::flush;
    }
}

} // namespace Corvane
