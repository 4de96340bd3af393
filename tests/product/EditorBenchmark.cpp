// bench_editor: what the product's editor and its silent blocks cost in a host, beside the minimal
// plug-in of the same toolkit (built from the same Debian package through the toolkit's own CMake
// API: what any plug-in of it costs) and the platform tests' small test synth, in the same run.
// On a private X server without a window manager each plug-in is loaded in a process of its own
// (BenchInstance.h), in interleaved rounds, so that the machine's load moves all alike: each round
// runs the three, starting with another one each round. Per case it prints the median over the
// rounds and their range, and the targets' ratios taken round by round.
// The first round's product also opens its editor a few times for the first paint, memory and
// threads. Figures go to standard output, with the load average before and after.

#include "BenchInstance.h"
#include "ProductBundle.h"
#include "RunProgram.h"

#include "tests/uitest/Xvfb.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const char* kUsage =
    "Usage: bench_editor [--rounds R] [--openings N] [--idle-seconds S]\n"
    "\n"
    "On a private X server, in R interleaved rounds (default 5), loads the product, the minimal plug-in of\n"
    "the same toolkit and the small test synth each in a process of its own and measures their CPU\n"
    "shares (over windows of S seconds, default 3): at rest, with silent blocks at real-time pace, and\n"
    "with the editor open and still beside them and without them. The first round's product opens its\n"
    "editor N times first (default 3) for the first paint, memory and threads.\n"
    "\n"
    "bench_editor --instance BUNDLE [--no-editor] [--settle-seconds S] --cold-blocks B\n"
    "plays B silent blocks of BUNDLE, each after other code and data filled the caches (with the editor\n"
    "open and still unless --no-editor), and prints nothing: a cache model under valgrind counts them.\n";

struct Plugin
{
    const char* mName;
    std::string mBundle;
    bool mHasEditor;
    double mSettleSeconds;
};

// Figures by name, one value a round.
using Figures = std::map<std::string, std::vector<double>>;

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double Median(std::vector<double> inValues)
{
    if (inValues.empty())
        return 0.0;
    std::sort(inValues.begin(), inValues.end());
    const size_t n = inValues.size();
    return n % 2 == 1 ? inValues[n / 2] : 0.5 * (inValues[n / 2 - 1] + inValues[n / 2]);
}

// "median (lowest-highest)", or "-" without values.
std::string Summary(const std::vector<double>& inValues, int inDecimals = 2)
{
    if (inValues.empty())
        return "-";
    char text[96];
    const auto [low, high] = std::minmax_element(inValues.begin(), inValues.end());
    std::snprintf(text, sizeof(text), "%.*f (%.*f-%.*f)", inDecimals, Median(inValues), inDecimals, *low, inDecimals,
                  *high);
    return text;
}

// Runs one plug-in's process and gathers its figures; other lines of its output are printed.
bool RunInstance(const Plugin& inPlugin, double inWindow, int inOpenings, const std::vector<std::string>& inEnvironment,
                 Figures& ioFigures)
{
    std::vector<std::string> arguments = {std::filesystem::read_symlink("/proc/self/exe").string(), "--instance",
                                          inPlugin.mBundle, "--idle-seconds", std::to_string(inWindow),
                                          "--settle-seconds", std::to_string(inPlugin.mSettleSeconds),
                                          "--openings", std::to_string(inOpenings)};
    if (!inPlugin.mHasEditor)
        arguments.push_back("--no-editor");
    std::string output;
    const int status = ProductTest::RunProgram(arguments, inEnvironment, output);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind("= ", 0) == 0)
        {
            std::istringstream fields(line.substr(2));
            std::string name;
            double value = 0;
            if (fields >> name >> value)
                ioFigures[name].push_back(value);
        }
        else
            std::printf("%s%s\n", line.rfind("  ", 0) == 0 ? "" : "  ", line.c_str());
    }
    if (status != 0)
        std::fprintf(stderr, "bench_editor: %s ended with status %d\n", inPlugin.mName, status);
    return status == 0;
}

// Per round, f of the figures of that round (the rounds every figure named has).
std::vector<double> PerRound(const std::vector<const std::vector<double>*>& inFigures,
                             const std::function<double(const std::vector<double>&)>& inF)
{
    size_t rounds = SIZE_MAX;
    for (const auto* figure : inFigures)
        rounds = std::min(rounds, figure->size());
    std::vector<double> values;
    for (size_t r = 0; r < rounds && rounds != SIZE_MAX; ++r)
    {
        std::vector<double> round;
        for (const auto* figure : inFigures)
            round.push_back((*figure)[r]);
        values.push_back(inF(round));
    }
    return values;
}

int RunRounds(int inRounds, int inOpenings, double inWindow)
{
    Corvane::Test::XvfbServer server;
    std::string error;
    if (!server.Start(1280, 1024, error))
    {
        std::fprintf(stderr, "bench_editor: %s\n", error.c_str());
        return 2;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumo-bench-editor-" + std::to_string(::getpid()));
    const std::vector<std::string> environment = {"DISPLAY=" + server.GetDisplayName(),
                                                  "XDG_DATA_HOME=" + (data / "data").string(),
                                                  "XDG_CONFIG_HOME=" + (data / "config").string()};
    // The product's start-up fills its preset database in the background: it settles first.
    const Plugin plugins[] = {{"Lumo V", ProductTest::ProductBundle(), true, 3.0},
                              {"minimal toolkit plug-in", LUMO_MINIMAL_PLUGIN_BUNDLE, true, 1.0},
                              {"test synth", LUMO_TEST_SYNTH_BUNDLE, false, 0.5}};
    constexpr int kPlugins = 3;
    Figures figures[kPlugins];
    const std::string loadBefore = LoadAverage();
    std::printf("bench_editor: %d rounds, CPU shares over %.1f s windows; blocks of 64 frames at 48 kHz at "
                "real-time pace; load average before %s\n",
                inRounds, inWindow, loadBefore.c_str());
    int status = 0;
    for (int round = 0; round < inRounds; ++round)
        for (int k = 0; k < kPlugins; ++k)
        {
            const int p = (round + k) % kPlugins;
            if (!RunInstance(plugins[p], inWindow, p == 0 && round == 0 ? inOpenings : 0, environment, figures[p]))
                status = 1;
        }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);

    const auto row = [&](const char* inCase, const char* inFigure, int inDecimals = 2) {
        std::printf("| %s | %s | %s | %s |\n", inCase, Summary(figures[0][inFigure], inDecimals).c_str(),
                    Summary(figures[1][inFigure], inDecimals).c_str(), Summary(figures[2][inFigure], inDecimals).c_str());
    };
    std::printf("\n%% of a core, median over the rounds (lowest-highest); load average after %s\n\n", LoadAverage().c_str());
    std::printf("| case | Lumo V | minimal toolkit plug-in | test synth |\n|---|---|---|---|\n");
    row("editor open and still, silent blocks running: the instance's own", "still.instance");
    row("of which process calls", "still.process", 3);
    row("of which the host's run loop (its main thread)", "still.loop");
    row("its wake-ups a second", "still.loop.wakeups", 0);
    row("of which the toolkit's timer thread", "still.timer");
    row("its wake-ups a second", "still.timer.wakeups", 0);
    row("editor open and still, no process calls: the instance's own", "quiet.instance");
    row("of which the host's run loop", "quiet.loop");
    row("its wake-ups a second", "quiet.loop.wakeups", 0);
    row("silent blocks, no editor: process calls", "blocks.process", 3);
    row("the same: the instance's own", "blocks.instance", 3);
    row("silent blocks back to back, as a share at real-time pace", "b2b", 3);
    row("no editor, no blocks: the instance's own", "rest.instance", 3);

    // The targets, round by round (each round's figures met the same load).
    const auto ratio = [](const std::vector<double>& v) { return v[1] > 0.0 ? v[0] / v[1] : 0.0; };
    const auto difference = [](const std::vector<double>& v) { return v[0] - v[1]; };
    const std::vector<double> still = PerRound({&figures[0]["still.instance"], &figures[1]["still.instance"]}, ratio);
    const std::vector<double> open = PerRound({&figures[0]["still.process"], &figures[0]["blocks.process"]}, difference);
    const std::vector<double> synth = PerRound({&figures[0]["blocks.process"], &figures[2]["blocks.process"]}, ratio);
    const double stillMedian = Median(figures[0]["still.instance"]);
    std::printf("\nthe still editor beside silent blocks: %s times the minimal plug-in's (target 1.2 at most), "
                "%.2f %% of a core (target under 1.5 on a quiet machine)\n",
                Summary(still).c_str(), stillMedian);
    std::printf("silent blocks with the editor open: %s %% of a core more than with it closed (target 0.05 at most)\n",
                Summary(open, 3).c_str());
    std::printf("silent blocks: %s times the test synth's (target 1.5 at most)\n", Summary(synth).c_str());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 5;
    int openings = 3;
    double idleSeconds = 3.0;
    ProductTest::BenchInstanceOptions instance;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--rounds" && hasValue)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--openings" && hasValue)
            openings = std::max(0, std::atoi(argv[++i]));
        else if (argument == "--idle-seconds" && hasValue)
            idleSeconds = std::max(0.5, std::atof(argv[++i]));
        // One plug-in's process, started by the rounds.
        else if (argument == "--instance" && hasValue)
            instance.mBundle = argv[++i];
        else if (argument == "--settle-seconds" && hasValue)
            instance.mSettleSeconds = std::atof(argv[++i]);
        else if (argument == "--no-editor")
            instance.mHasEditor = false;
        else if (argument == "--cold-blocks" && hasValue)
            instance.mColdBlocks = std::max(1, std::atoi(argv[++i]));
        else
        {
            std::fputs(kUsage, argument == "--help" ? stdout : stderr);
            return argument == "--help" ? 0 : 2;
        }
    }
    if (!instance.mBundle.empty())
    {
        instance.mWindowSeconds = idleSeconds;
        instance.mOpenings = openings;
        return ProductTest::RunBenchInstance(instance);
    }
    return RunRounds(rounds, openings, idleSeconds);
}
