/*
 * Follows the performance logger from its settings to its printed report. ReadConf takes a
 * variable lookup and a map of file settings and writes complaints to a stream, so the settings
 * tests need neither the real environment nor a real file. The tests of measuring points go
 * through Register and the shared PerfLogger instance, which reads the real environment. There the
 * order matters: set the variables, register the points, run one ReportCycle to start a fresh
 * buffer, add measures, then report again.
 */
#include "basictools/PerfLogger.h"

#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>

using Corvane::PerfLogger;
using Corvane::PerfLoggerConf;

namespace
{

// Stands in for the process environment. The lookup captures this object and returns pointers into
// its map, so the object must outlive the lookup and the map must stay unchanged meanwhile. A
// missing name gives null while a variable set to nothing gives "", a difference ReadConf acts on.
struct Environment
{
    std::map<std::string, std::string> values;
    PerfLogger::EnvironmentLookup Lookup() const
    {
        return [this](const char* name) -> const char* {
            const auto found = values.find(name);
            return found == values.end() ? nullptr : found->second.c_str();
        };
    }
};

// Sets environment variables for the length of a test.
class ScopedEnvironment
{
public:
    explicit ScopedEnvironment(std::map<std::string, std::string> values) : mValues(std::move(values))
    {
        for (const auto& [name, value] : mValues)
            setenv(name.c_str(), value.c_str(), 1);
    }
    // Unsets the names instead of restoring earlier values, so points registered by later tests do
    // not pick up these settings.
    ~ScopedEnvironment()
    {
        for (const auto& entry : mValues)
            unsetenv(entry.first.c_str());
    }

private:
    std::map<std::string, std::string> mValues;
};

} // namespace

TEST(PerfLoggerSettings, SwitchesAndSources)
{
    struct Case
    {
        std::map<std::string, std::string> environment;
        std::unordered_map<std::string, std::string> file;
        bool enabled;
        bool colours;
    };
    // Only the exact text "1" switches the logger on; "true" and "01" do not. The environment
    // outranks the file even when its value is empty, so an empty PERF_LOGGER hides the file's "1"
    // and the logger stays off. Colours are on by default, survive an empty value and go off with
    // "0".
    const Case cases[] = {
        {{}, {}, false, true},
        {{{"PERF_LOGGER", "1"}}, {}, true, true},
        {{{"PERF_LOGGER", "true"}}, {}, false, true},
        {{{"PERF_LOGGER", "01"}}, {}, false, true},
        {{}, {{"PERF_LOGGER", "1"}, {"PERF_LOGGER_COLOR", "0"}}, true, false},
        {{{"PERF_LOGGER", ""}}, {{"PERF_LOGGER", "1"}}, false, true},
        {{{"PERF_LOGGER_COLOR", ""}}, {}, false, true},
        {{{"PERF_LOGGER_COLOR", "0"}}, {}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.environment) + testing::PrintToString(c.file));
        Environment environment{c.environment};
        std::ostringstream out;
        const PerfLoggerConf conf = PerfLogger::ReadConf(environment.Lookup(), c.file, out);
        EXPECT_EQ(conf.enabled, c.enabled);
        EXPECT_EQ(conf.colours, c.colours);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(PerfLoggerSettings, HistogramSettings)
{
    const std::string required =
        "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is not empty.\n";
    const std::string units =
        "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, ns, us, ms, s.\n";
    struct Case
    {
        std::map<std::string, std::string> environment;
        int64_t min;
        int64_t max;
        float ratioMin;
        float ratioMax;
        int32_t bars;
        int32_t height;
        int32_t charset;
        std::string messages;
    };
    const std::map<std::string, std::string> base = {{"PERF_HISTO", "voice"}};
    // Insertion into a map keeps keys that are already there, so a case could override the default
    // PERF_HISTO with its own.
    auto with = [&](std::map<std::string, std::string> extra) {
        extra.insert(base.begin(), base.end());
        return extra;
    };
    // Durations become nanoseconds from the whole part of the number: "1.5ms" gives 1000000. A
    // space before the unit is an error for that bound only, so "10 us" leaves the minimum at 0
    // while "2ms" is still read. Percentages fill the ratio fields instead, 20% as 0.2. The bar
    // count is held to 1 to 20, so 25 becomes 20 and 0 becomes 1, and a height of -3 becomes 1.
    // With PERF_HISTO empty the other histogram settings are ignored, so 50 bars stays at the
    // default 10.
    const Case cases[] = {
        {with({{"PERF_HISTO_MIN", "10us"}, {"PERF_HISTO_MAX", "2ms"}}), 10000, 2000000, 0.0f, 100.0f, 10, 4, 0, ""},
        {with({{"PERF_HISTO_MIN", "10 us"}, {"PERF_HISTO_MAX", "2ms"}}), 0, 2000000, 0.0f, 100.0f, 10, 4, 0, units},
        {with({{"PERF_HISTO_MIN", "1.5ms"}, {"PERF_HISTO_MAX", "3s"}}), 1000000, 3000000000, 0.0f, 100.0f, 10, 4, 0,
         ""},
        {with({{"PERF_HISTO_MIN", "50%"}, {"PERF_HISTO_MAX", "2ms"}}), 0, 1000000, 0.5f, 1.0f, 10, 4, 0,
         "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit.\n"},
        {with({{"PERF_HISTO_MIN", "20%"}, {"PERF_HISTO_MAX", "150%"}}), 0, 1000000, 0.2f, 1.5f, 10, 4, 0, ""},
        {with({{"PERF_HISTO_MIN", "1us"}}), 0, 1000000, 0.0f, 1.0f, 10, 4, 0, required},
        {with({{"PERF_HISTO_MIN", "1us"}, {"PERF_HISTO_MAX", ""}}), 0, 1000000, 0.0f, 1.0f, 10, 4, 0, required},
        {with({{"PERF_HISTO_MIN", "1us"}, {"PERF_HISTO_MAX", "2us"}, {"PERF_HISTO_NB_BARS", "25"},
               {"PERF_HISTO_HEIGHT", "-3"}, {"PERF_HISTO_CHARSET", "Shaded"}}),
         1000, 2000, 0.0f, 100.0f, 20, 1, 1, ""},
        {with({{"PERF_HISTO_MIN", "1us"}, {"PERF_HISTO_MAX", "2us"}, {"PERF_HISTO_NB_BARS", "0"},
               {"PERF_HISTO_HEIGHT", ""}, {"PERF_HISTO_CHARSET", "ascii"}}),
         1000, 2000, 0.0f, 100.0f, 1, 4, 0, "PerfLogger error: unknown PERF_HISTO_CHARSET : ascii\n"},
        {with({{"PERF_HISTO_MIN", "1us"}, {"PERF_HISTO_MAX", "20000000000s"}}), 1000, 1000000, 0.0f, 100.0f, 10, 4, 0,
         "PerfLogger error: 2e+10s is too big for a measure duration.\n"},
        {{{"PERF_HISTO", ""}, {"PERF_HISTO_NB_BARS", "50"}}, 0, 1000000, 0.0f, 100.0f, 10, 4, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.environment));
        Environment environment{c.environment};
        std::ostringstream out;
        const PerfLoggerConf conf = PerfLogger::ReadConf(environment.Lookup(), {}, out);
        EXPECT_EQ(conf.histogramMin, c.min);
        EXPECT_EQ(conf.histogramMax, c.max);
        EXPECT_FLOAT_EQ(conf.ratioMin, c.ratioMin);
        EXPECT_FLOAT_EQ(conf.ratioMax, c.ratioMax);
        EXPECT_EQ(conf.bars, c.bars);
        EXPECT_EQ(conf.height, c.height);
        EXPECT_EQ(conf.charset, c.charset);
        EXPECT_EQ(out.str(), c.messages);
    }
}

TEST(PerfLoggerSettings, ConfigurationFileLines)
{
    // Each line probes one parsing rule. Keys that do not start with PERF_, such as "gui" and
    // "PERF=1", leave no entry. A key ends at a space or tab but not at an equals sign, which
    // stays part of the key. Quotes keep the space in "voice process", and a missing closing quote
    // is accepted. A slash ends an unquoted value, so "10us/comment" gives "10us". The later
    // PERF_LOGGER line replaces the earlier one.
    std::istringstream file("# PERF_LOGGER 0\n"
                            "gui debug\n"
                            "PERF_LOGGER 1 # on\n"
                            "PERF_HISTO \"voice process\" trailing\n"
                            "PERF_HISTO_MIN\t10us/comment\n"
                            "PERF=1 x\n"
                            "PERF_HISTO_MAX=2ms yes\n"
                            "PERF_LOGGER 0\n"
                            "PERF_HISTO_CHARSET \"Ascii\n");
    const auto settings = PerfLogger::ReadSettingsFile(file);
    const std::unordered_map<std::string, std::string> expected = {
        {"PERF_LOGGER", "0"},
        {"PERF_HISTO", "voice process"},
        {"PERF_HISTO_MIN", "10us"},
        {"PERF_HISTO_MAX=2ms", "yes"},
        {"PERF_HISTO_CHARSET", "Ascii"},
    };
    EXPECT_EQ(settings, expected);
}

TEST(PerfLoggerSettings, DurationConversion)
{
    std::ostringstream out;
    int64_t ns = -1;
    EXPECT_TRUE(PerfLogger::ConvertDuration(1.5, "ms", ns, out));
    EXPECT_EQ(ns, 1000000);
    EXPECT_TRUE(PerfLogger::ConvertDuration(7, "ns", ns, out));
    EXPECT_EQ(ns, 7);
    // The largest int64 is about 9.22e18, so 1e19 ns is refused, and so is 9.3e9 s, which would be
    // 9.3e18 ns. The third call fails on its unknown unit and gets the other message.
    EXPECT_FALSE(PerfLogger::ConvertDuration(1e19, "ns", ns, out));
    EXPECT_FALSE(PerfLogger::ConvertDuration(9.3e9, "s", ns, out));
    EXPECT_FALSE(PerfLogger::ConvertDuration(1, "min", ns, out));
    EXPECT_EQ(out.str(),
              "PerfLogger error: 1e+19ns is too big for a measure duration.\n"
              "PerfLogger error: 9.3e+09s is too big for a measure duration.\n"
              "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, ns, us, ms, s.\n");
}

TEST(PerfLoggerReport, HistogramDrawing)
{
    PerfLoggerConf settings;
    settings.bars = 4;
    settings.height = 2;
    settings.histogramMin = 0;
    settings.histogramMax = 4000;
    settings.charset = 2;
    // The first slots are the bars, slot 20 counts values above the maximum and slot 21 those
    // below the minimum. The highest count, 4, fills both rows, so one count is worth half a row:
    // the first bar (1) is a lone colon, the second (4) two full marks, the third (2) one. The 3
    // in slot 20 is drawn right of the last label as a full mark under a half mark.
    const int32_t counters[22] = {1, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0};
    std::ostringstream out;
    PerfLogger::DrawHistogram(out, "voice", counters, false, settings, 1);
    EXPECT_EQ(out.str(), "voice:\n"
                         "  4|    |     :|\n"
                         "   |  : | |   ||\n"
                         "us | 0 1 2 3 4 |\n");

    // With nothing counted even the title is left out.
    const int32_t empty[22] = {};
    std::ostringstream none;
    PerfLogger::DrawHistogram(none, "voice", empty, false, settings, 1);
    EXPECT_EQ(none.str(), "");

    // Ratio labels, block glyphs, a label centred in a wider column.
    settings.bars = 2;
    settings.height = 1;
    settings.ratioMin = 0.0f;
    settings.ratioMax = 1.0f;
    settings.charset = 0;
    // The last slot holds a value below the minimum, drawn left of the label 0. The highest count
    // is 2, so with one row a count of 1 is a half block. Columns are three characters wide to fit
    // "100", and an empty name prints no title line.
    const int32_t ratios[22] = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::ostringstream ratio;
    PerfLogger::DrawHistogram(ratio, "", ratios, true, settings, 0);
    const std::string full = "\u2588\u2588\u2588";
    const std::string half = "\u2584\u2584\u2584";
    EXPECT_EQ(ratio.str(), " 2|" + half + " " + full + " " + half + "    |\n" + "% |   0   50 100  |\n");
}

TEST(PerfLoggerPoints, TimingWorksWhileTheLoggerIsOff)
{
    auto point = PerfLogger::Register({"block"}, 1);
    EXPECT_FALSE(point->Enabled());
    EXPECT_GT(point->TickPeriodMicroseconds(), 0.0);
    point->Start(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int64_t elapsed = point->Stop(0);
    // The lower limit is 1 ms short of the sleep to allow for clock conversion, and the upper one
    // leaves room for a busy machine.
    EXPECT_GE(elapsed, 4000000);
    EXPECT_LT(elapsed, 2000000000);
    EXPECT_EQ(point->Columns()[0].start, 0);
    EXPECT_EQ(point->Stop(0), 0);   // nothing running, nothing accumulated
    // Accumulated time is returned by Stop even when nothing is running, and is cleared by that
    // call.
    point->Columns()[0].accumulated = 1234;
    EXPECT_EQ(point->Stop(0), 1234);
    EXPECT_EQ(point->Columns()[0].accumulated, 0);
    std::ostringstream report;
    PerfLogger::GetInstance()->ReportCycle(report);
    EXPECT_EQ(report.str(), "");
}

TEST(PerfLoggerPoints, StatisticsAndRatiosAreReported)
{
    // Has to come before Register so that the points see the settings. PERF_HISTO names column
    // "a", so only the point holding that column gets a histogram.
    ScopedEnvironment environment({{"PERF_LOGGER", "1"}, {"PERF_LOGGER_COLOR", "0"}, {"PERF_HISTO", "a"},
                                   {"PERF_HISTO_MIN", "5us"}, {"PERF_HISTO_MAX", "5us"}});
    auto point = PerfLogger::Register({"a", "b"}, 1);
    auto other = PerfLogger::Register({"c"}, 0);
    EXPECT_TRUE(point->Enabled());
    EXPECT_TRUE(point->HistogramActive());
    EXPECT_FALSE(other->HistogramActive());
    EXPECT_EQ(point->HistogramSettings().histogramMin, 5000);
    EXPECT_EQ(point->HistogramSettings().histogramMax, 5001);   // equal bounds widened by one unit

    PerfLogger* logger = PerfLogger::GetInstance();
    // A budget turns the column's measures into ratios of it: 500 and 1500 against 1000 are
    // reported as 50% and 150%, averaging 100%, with one above 100%. Column 0 has none and stays
    // in time units: 2000, 4000 and 9000 ns average 5us.
    point->Columns()[1].budget = 1000;
    std::ostringstream discard;
    logger->ReportCycle(discard);   // the buffer measured next is prepared with the budget

    point->AddMeasure(0, 2000);
    point->AddMeasure(0, 4000);
    point->AddMeasure(0, 9000);
    point->AddMeasure(1, 500);
    point->AddMeasure(1, 1500);
    std::ostringstream report;
    logger->ReportCycle(report);
    const std::string text = report.str();
    // The cut is made at the histogram's title, so only the statistics lines are compared exactly.
    EXPECT_EQ(text.substr(0, text.find("a:\n")),
              "a| Avg: 5us, Min: 2us, Max: 9us, N: 3.\n"
              "b| Avg: 100.0%, Min: 50.0%, Max: 150.0%. >100%: 1, N: 2.\n");
    EXPECT_NE(text.find("a:\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');

    std::ostringstream quiet;
    // Reporting used up the measures, so a cycle without new ones prints nothing.
    logger->ReportCycle(quiet);
    EXPECT_EQ(quiet.str(), "");
}

// Durations at the ends of int64 (a clock that jumped, bounds typed by hand) saturate the total
// and fall into the histogram's end bins instead of overflowing.
TEST(PerfLoggerPoints, ExtremeDurationsAndBoundsDoNotOverflow)
{
    ScopedEnvironment environment({{"PERF_LOGGER", "1"}, {"PERF_LOGGER_COLOR", "0"}, {"PERF_HISTO", "a"},
                                   {"PERF_HISTO_MIN", "-9223372036854775807ns"},
                                   {"PERF_HISTO_MAX", "9223372036854775807ns"}});
    auto point = PerfLogger::Register({"a"}, 0);
    ASSERT_TRUE(point->HistogramActive());
    // Read as floating point, 9223372036854775807 rounds up to 2^63, one more than int64 can hold.
    // The bound is refused and the default maximum of 1000000 remains.
    EXPECT_LT(point->HistogramSettings().histogramMax, 1000001) << "2^63 ns is refused, not converted";
    PerfLogger* logger = PerfLogger::GetInstance();
    std::ostringstream discard;
    logger->ReportCycle(discard);

    const int64_t largest = std::numeric_limits<int64_t>::max();
    // Three of the four values are near the int64 limit, so a plain sum would wrap. A wrapped
    // negative total would show up as "Avg: -", and N: 4 shows that no measure was thrown away.
    for (const int64_t duration : {largest, largest, int64_t(1), largest - 1})
        point->AddMeasure(0, duration);
    std::ostringstream report;
    logger->ReportCycle(report);
    const std::string text = report.str();
    EXPECT_EQ(text.find("Avg: -"), std::string::npos) << text;
    EXPECT_NE(text.find("N: 4."), std::string::npos) << text;
}
