// Settings of the performance logger: environment variables and "PERF_" lines of "log.conf".

#include "basictools/PerfLogger.h"

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <limits>
#include <map>
#include <ostream>

namespace Corvane
{

namespace
{

// Turns text settings into a PerfLoggerConf. ReadSettingsFile gathers the "PERF_" lines of a
// configuration stream into a map, and ReadConf then asks the environment first and that map
// second for each setting. Histogram limits are split into number and unit, and ConvertDuration
// brings times to nanoseconds. An unknown charset or an unusable limit does not fail the read: a
// message goes to the given stream and a default takes its place.
const std::map<std::string, int32_t>& Charsets()
{
    static const std::map<std::string, int32_t> charsets = {{"", 0}, {"FillBlock", 0}, {"Shaded", 1}, {"Ascii", 2}};
    return charsets;
}

const std::map<std::string, int64_t>& UnitFactors()
{
    // "%" is absent on purpose of the lookup: ReadConf handles percentages before it converts
    // durations, so a "%" arriving here is refused as a bad unit.
    static const std::map<std::string, int64_t> factors = {
        {"s", 1000000000}, {"ns", 1}, {"us", 1000}, {"ms", 1000000}};
    return factors;
}

// strtod stops at the first character that is not part of a number, and the remainder is taken
// untrimmed as the unit: "250us" gives 250 and "us". Text without a leading number gives 0 and the
// whole text as unit.
void SplitNumber(const std::string& value, double& number, std::string& unit)
{
    char* end = nullptr;
    number = std::strtod(value.c_str(), &end);
    unit = end != nullptr ? std::string(end) : std::string();
}

} // namespace

// Writes nanoseconds on success alone, so callers must pick their own fallback when it returns
// false.
bool PerfLogger::ConvertDuration(double number, const std::string& unit, int64_t& nanoseconds, std::ostream& out)
{
    const auto tooBig = [&]() {
        out << "PerfLogger error: " << number << unit << " is too big for a measure duration." << std::endl;
        return false;
    };
    if (!(number < 9223372036854775808.0))   // 2^63 itself does not convert; NaN neither
        return tooBig();
    const auto factor = UnitFactors().find(unit);
    if (factor == UnitFactors().end())
    {
        out << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, ns, us, ms, s."
            << std::endl;
        return false;
    }
    // Very negative numbers saturate rather than overflow the conversion.
    const int64_t n = number <= -9223372036854775808.0 ? std::numeric_limits<int64_t>::min()
                                                       : static_cast<int64_t>(number);
    // Dividing the limits instead of multiplying n keeps the test itself from overflowing. For "s"
    // the largest accepted n is 9223372036.
    if (std::numeric_limits<int64_t>::max() / factor->second < n ||
        std::numeric_limits<int64_t>::min() / factor->second > n)
        return tooBig();
    nanoseconds = n * factor->second;
    return true;
}

PerfLoggerConf PerfLogger::ReadConf(const EnvironmentLookup& environment,
                                    const std::unordered_map<std::string, std::string>& fileSettings, std::ostream& out)
{
    // An environment variable that is set, even to nothing, hides the file's entry. When neither
    // source has the name, value keeps its previous content, so test the result before reading it.
    const auto lookup = [&](const char* name, std::string& value) {
        if (const char* fromEnvironment = environment(name))
        {
            value = fromEnvironment;
            return true;
        }
        const auto found = fileSettings.find(name);
        if (found == fileSettings.end())
            return false;
        value = found->second;
        return true;
    };

    PerfLoggerConf conf;
    std::string value;
    conf.enabled = lookup("PERF_LOGGER", value) && value == "1";
    conf.colours = !(lookup("PERF_LOGGER_COLOR", value) && value == "0");
    if (!lookup("PERF_HISTO", value) || value.empty())
        return conf;
    conf.histogramColumn = value;

    // The histogram has 20 bars between its overflow and underflow bins and at least one row.
    conf.height = lookup("PERF_HISTO_HEIGHT", value) && !value.empty() ? std::atoi(value.c_str()) : 4;
    // atoi gives 0 for text that is not a number, which becomes one row here.
    conf.height = std::max(conf.height, 1);
    conf.bars = lookup("PERF_HISTO_NB_BARS", value) && !value.empty() ? std::atoi(value.c_str()) : 10;
    conf.bars = std::clamp(conf.bars, 1, kMaxBars);

    if (lookup("PERF_HISTO_CHARSET", value))
    {
        const auto charset = Charsets().find(value);
        if (charset != Charsets().end())
        {
            conf.charset = charset->second;
        }
        else
        {
            out << "PerfLogger error: unknown PERF_HISTO_CHARSET : " << value << std::endl;
            conf.charset = 0;
        }
    }

    std::string minText;
    std::string maxText;
    const bool hasMin = lookup("PERF_HISTO_MIN", minText) && !minText.empty();
    const bool hasMax = lookup("PERF_HISTO_MAX", maxText) && !maxText.empty();
    // One missing limit discards the other too. Both the ratio and the time range get defaults,
    // because the column's budget, which decides between them, is not known here.
    if (!hasMin || !hasMax)
    {
        out << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is not empty."
            << std::endl;
        conf.ratioMin = 0.0f;
        conf.ratioMax = 1.0f;
        conf.histogramMin = 0;
        conf.histogramMax = 1000000;
        return conf;
    }
    double minNumber = 0.0;
    double maxNumber = 0.0;
    std::string minUnit;
    std::string maxUnit;
    SplitNumber(minText, minNumber, minUnit);
    SplitNumber(maxText, maxNumber, maxUnit);
    // The unit of the minimum selects percentage mode; limits are stored as fractions, so "40%"
    // becomes 0.4.
    if (minUnit == "%")
    {
        if (maxUnit != "%")
        {
            out << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit." << std::endl;
            maxNumber = 100.0;
        }
        conf.ratioMin = static_cast<float>(minNumber * 0.01);
        conf.ratioMax = static_cast<float>(maxNumber * 0.01);
        return conf;
    }
    int64_t nanoseconds = 0;
    // The limits fall back separately: a bad maximum becomes 1 ms while a good minimum is kept.
    conf.histogramMin = ConvertDuration(minNumber, minUnit, nanoseconds, out) ? nanoseconds : 0;
    conf.histogramMax = ConvertDuration(maxNumber, maxUnit, nanoseconds, out) ? nanoseconds : 1000000;
    return conf;
}

std::unordered_map<std::string, std::string> PerfLogger::ReadSettingsFile(std::istream& in)
{
    std::unordered_map<std::string, std::string> settings;
    std::string word;
    while (in >> word)
    {
        std::string rest;
        // The rest of the line must be consumed even for skipped lines, or its next word would be
        // read as a setting name.
        std::getline(in, rest);
        if (word[0] == '#' || word[0] == '/' || word.size() < 5 || word.compare(0, 5, "PERF_") != 0)
            continue;
        const size_t start = rest.find_first_not_of(" \t");
        rest = start == std::string::npos ? std::string() : rest.substr(start);
        std::string value;
        if (!rest.empty() && rest[0] == '"')
        {
            const size_t close = rest.find('"', 1);
            // Quotes let a value hold blanks, '#' and '/'. Without a closing quote the value runs
            // to the end of the line.
            value = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        }
        else
        {
            // An unquoted value ends at a blank, a comment character or the carriage return of a
            // Windows line end: "10us#x" yields "10us".
            value = rest.substr(0, rest.find_first_of(" \t#/\r"));
        }
        // When a name is repeated, the last line wins.
        settings[word] = value;
    }
    return settings;
}

} // namespace Corvane
