// The performance logger's periodic report: statistics lines and text histograms.

#include "basictools/PerfLogger.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <thread>

namespace Corvane
{

namespace
{

// Prints one finished measuring period. ReportCycle clears the idle statistics buffer, makes it
// current, waits briefly and then has WritePoint format the buffer just retired. Measuring threads
// take no lock, so this swap is what separates their writes from the report's reads. WritePoint
// prints the columns that have measurements and hands a plain copy of the histogram bins to
// DrawHistogram, which draws them as rows of text.
constexpr auto kRelaxed = std::memory_order_relaxed;

// Indexed by a point's unit, which is also the number of divisions by 1000 in InUnit; the two must
// stay in step.
const char* const kUnitTexts[] = {"ns", "us", "ms"};

// Glyphs from empty to full, per character set.
const std::vector<std::vector<std::string>> kGlyphSets = {
    {" ", "\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588"},
    {" ", "\u2591", "\u2592", "\u2593", "\u2588"},
    {" ", "_", ".", ":", "!", "|"},
};

const char* const kRed = "\33[1;31m";
const char* const kYellow = "\33[1;33m";
const char* const kGreen = "\33[1;32m";
const char* const kReset = "\33[0m";

// Each division drops the remainder: 1999999 ns in unit 2 gives 1.
int64_t InUnit(int64_t nanoseconds, int32_t unit)
{
    for (int32_t i = 0; i < unit; ++i)
        nanoseconds /= 1000;
    return nanoseconds;
}

std::string Duration(int64_t nanoseconds, int32_t unit)
{
    return std::to_string(InUnit(nanoseconds, unit)) + kUnitTexts[unit];
}

// An odd spare blank goes to the left: one character in width 4 gets two blanks before and one
// after. Longer labels are returned uncut.
std::string Centred(const std::string& label, size_t width)
{
    if (label.size() >= width)
        return label;
    const size_t free = width - label.size();
    return std::string((free + 1) / 2, ' ') + label + std::string(free / 2, ' ');
}

std::string RightAligned(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string OneDecimal(double value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << std::setw(4) << std::right << value;
    return text.str();
}

} // namespace

// Must run before the buffer becomes current, since clearing it afterwards would wipe new
// measurements. The ratio mode is fixed here from the budget, so one buffer does not mix modes if
// a budget changes later.
void PerfLogger::ResetIdleBuffer(MeasurePoint& point, int32_t idle)
{
    const auto buffer = static_cast<size_t>(idle);
    for (size_t c = 0; c < point.mColumns.size(); ++c)
    {
        ColumnStats& s = point.mStats[buffer][c];
        const bool ratio = point.mColumns[c].budget > 0;
        s.ratio.store(ratio, kRelaxed);
        // Starts at the largest value so that a measurement can only lower it.
        s.minimum.store(INT64_MAX, kRelaxed);
        s.maximum.store(0, kRelaxed);
        s.total.store(0, kRelaxed);
        s.ratioMinimum.store(DBL_MAX, kRelaxed);
        s.ratioMaximum.store(0.0, kRelaxed);
        s.ratioTotal.store(0.0, kRelaxed);
        s.count.store(0, kRelaxed);
        s.ratioCount.store(0, kRelaxed);
    }
    for (auto& bin : point.mHistogram[buffer])
        bin.store(0, kRelaxed);
}

void PerfLogger::ReportCycle(std::ostream& out)
{
    int32_t reported = 0;
    {
        // The lock is dropped before the sleep, so points may come or go meanwhile; the list is
        // therefore walked afresh under the second lock.
        std::lock_guard<std::mutex> lock(mMutex);
        const int32_t idle = 1 - mCurrentBuffer.load();
        for (MeasurePoint* point : mPoints)
            ResetIdleBuffer(*point, idle);
        // The exchange returns the index used until now: with 0 current, idle is 1, and buffer 0
        // is the one reported.
        reported = mCurrentBuffer.exchange(idle);
    }
    // Measurements that read the old index just before the swap finish meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::lock_guard<std::mutex> lock(mMutex);
    // The longest name over all points sets the padding, so the figures line up across the whole
    // report.
    size_t width = 0;
    for (MeasurePoint* point : mPoints)
    {
        std::lock_guard<std::mutex> pointLock(point->mMutex);
        for (const Column& column : point->mColumns)
            width = std::max(width, column.name.size());
    }
    // Collecting the text first allows a period without measurements to print nothing, not even a
    // blank line.
    std::ostringstream text;
    for (MeasurePoint* point : mPoints)
        WritePoint(text, *point, reported, width);
    if (!text.str().empty())
        out << text.str() << '\n' << std::flush;
}

// Called with the logger's mutex held; taking the point's mutex second follows the lock order.
void PerfLogger::WritePoint(std::ostream& out, MeasurePoint& point, int32_t reported, size_t width)
{
    std::lock_guard<std::mutex> pointLock(point.mMutex);
    const auto buffer = static_cast<size_t>(reported);
    for (size_t c = 0; c < point.mColumns.size(); ++c)
    {
        const ColumnStats& s = point.mStats[buffer][c];
        std::string name = point.mColumns[c].name;
        name.resize(std::max(width, name.size()), ' ');
        // Uses the mode stored with the buffer, not the present budget, because the figures were
        // gathered under that mode.
        if (s.ratio.load(kRelaxed))
        {
            // In ratio mode the divisor is ratioCount; count then holds just the measurements
            // above the budget.
            const uint32_t n = s.ratioCount.load(kRelaxed);
            if (n == 0)
                continue;
            const double highest = s.ratioMaximum.load(kRelaxed) * 100.0;
            // The first match wins, on the worst ratio of the period: 120 % is red, 55 % yellow,
            // 12 % green and 5 % uncoloured.
            const char* colour = !colours ? "" : highest >= 100 ? kRed : highest >= 40 ? kYellow : highest >= 10 ? kGreen : "";
            const char* reset = colours ? kReset : "";
            out << colour << name << reset << "| Avg: " << OneDecimal(s.ratioTotal.load(kRelaxed) * 100.0 / n)
                << "%, Min: " << OneDecimal(s.ratioMinimum.load(kRelaxed) * 100.0) << "%, Max: " << colour
                << OneDecimal(highest) << reset << "%. >100%: " << s.count.load(kRelaxed) << ", N: " << n << ".\n";
        }
        else
        {
            const uint32_t n = s.count.load(kRelaxed);
            if (n == 0)
                continue;
            // The average is an integer division in nanoseconds, before the change of unit.
            out << name << "| Avg: " << Duration(s.total.load(kRelaxed) / n, point.mUnit)
                << ", Min: " << Duration(s.minimum.load(kRelaxed), point.mUnit)
                << ", Max: " << Duration(s.maximum.load(kRelaxed), point.mUnit) << ", N: " << n << ".\n";
        }
    }
    if (point.mHistogramActive)
    {
        int32_t counters[22];
        for (size_t i = 0; i < 22; ++i)
            counters[i] = point.mHistogram[buffer][i].load(kRelaxed);
        const bool ratioMode = point.mStats[buffer][point.mHistogramColumn].ratio.load(kRelaxed);
        DrawHistogram(out, point.mColumns[point.mHistogramColumn].name, counters, ratioMode,
                      point.mHistogramSettings, point.mUnit);
    }
}

void PerfLogger::DrawHistogram(std::ostream& out, const std::string& name, const int32_t (&h)[22], bool ratioMode,
                               const PerfLoggerConf& settings, int32_t unit)
{
    const int32_t highest = *std::max_element(std::begin(h), std::end(h));
    // Besides skipping an empty histogram, this keeps rows above zero for the division below.
    if (highest <= 0)
        return;
    if (!name.empty())
        out << name << ":\n";
    const int32_t bars = std::clamp(settings.bars, 1, kMaxBars);
    // Rows never exceed the highest count, so step is at least 1: a highest count of 3 with height
    // 4 gives 3 rows.
    const int32_t rows = std::min(std::max(settings.height, 1), highest);
    const int32_t step = highest / rows;
    const auto& glyphs = kGlyphSets[static_cast<size_t>(std::clamp(settings.charset, 0, 2))];
    const auto glyphCount = static_cast<int32_t>(glyphs.size());

    const std::string unitText = ratioMode ? "%" : kUnitTexts[unit];
    const auto ratioLabel = [](double x) { return std::to_string(std::lround(x * 100.0)); };
    const auto timeLabel = [unit](int64_t t) { return std::to_string(InUnit(t, unit)); };
    const std::string minLabel = ratioMode ? ratioLabel(settings.ratioMin) : timeLabel(settings.histogramMin);
    const std::string maxLabel = ratioMode ? ratioLabel(settings.ratioMax) : timeLabel(settings.histogramMax);
    const size_t labelWidth = std::max(minLabel.size(), maxLabel.size());
    const std::string highestText = std::to_string(highest);
    const size_t axisWidth = std::max(highestText.size() + 1, unitText.size() + 2);

    const auto cell = [&](int32_t counter, int32_t row) {
        // The part of the counter above this row's bottom edge picks the glyph. With step 8 and 9
        // glyphs, a counter of 12 fills row 0, and in row 1 leaves 4, giving glyph 4 * 9 / 8 = 4.
        const int32_t v = counter - row * step;
        int32_t index;
        if (v <= 0)
            index = 0;
        else if (v >= step)
            index = glyphCount - 1;
        else
            index = v * glyphCount / step;
        // Keeps a small nonzero bin visible: with step 100 a count of 1 would otherwise round to a
        // blank.
        if (row == 0 && v > 0)
            index = std::max(index, 1);
        // Glyphs can take several bytes in UTF-8, so the run is built from strings rather than
        // from a repeated char.
        std::string run;
        for (size_t i = 0; i < labelWidth; ++i)
            run += glyphs[static_cast<size_t>(index)];
        return run;
    };
    for (int32_t row = rows - 1; row >= 0; --row)
    {
        out << RightAligned(row == rows - 1 ? highestText + "|" : "|", axisWidth);
        out << cell(h[kUnderflowBin], row);
        for (int32_t j = 0; j < bars; ++j)
            out << ' ' << cell(h[j], row);
        out << ' ' << cell(h[kOverflowBin], row) << "|\n";
    }
    // The offset places each label under the gap to the left of its bar, marking the bar's lower
    // limit; the maximum lands under the gap before the overflow cell.
    out << RightAligned(unitText + " |", axisWidth) << std::string(labelWidth / 2 + 1, ' ');
    for (int32_t j = 0; j < bars; ++j)
    {
        // Limits are interpolated in floating point, so the difference of extreme times cannot
        // overflow. For 0 to 1000000 ns, 10 bars and unit us, bar 3 is labelled 300.
        const std::string label =
            ratioMode ? ratioLabel(settings.ratioMin + (settings.ratioMax - settings.ratioMin) * static_cast<float>(j) /
                                                           static_cast<float>(bars))
                      : timeLabel(static_cast<int64_t>(
                            static_cast<double>(settings.histogramMin) +
                            (static_cast<double>(settings.histogramMax) - static_cast<double>(settings.histogramMin)) *
                                j / bars));
        out << Centred(label, labelWidth) << ' ';
    }
    // The trailing blanks complete the half cell left by the offset, so the closing bar lines up
    // with the rows above.
    out << Centred(maxLabel, labelWidth) << std::string((labelWidth + 1) / 2, ' ') << "|\n";
}

} // namespace Corvane
