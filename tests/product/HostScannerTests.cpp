// The product bundle scanned by a real VST3 host's plug-in scanner (Ardour's, from Debian's ardour
// package): the host finds the instrument with the factory's records and its buses. Skipped when
// the scanner is not installed.

#include "ProductBundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

std::string FindScanner()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", error))
    {
        const std::string name = entry.path().filename().string();
        const auto scanner = entry.path() / "ardour-vst3-scanner";
        if (name.rfind("ardour", 0) == 0 && std::filesystem::exists(scanner, error))
            return scanner.string();
    }
    return {};
}

// Runs the program with the arguments (no shell) and the extra environment entries; returns its
// exit status and what it wrote to stdout and stderr.
int RunProgram(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment, std::string& outText)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : inArguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment(inEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        outText.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(HostScanner, ArdourFindsTheInstrument)
{
#ifdef LUMO_SANITIZED_BUILD
    GTEST_SKIP() << "sanitizer build: the bundle needs the sanitizer runtime, which the real host does not load";
#endif
    const std::string scanner = FindScanner();
    if (scanner.empty())
        GTEST_SKIP() << "ardour-vst3-scanner is not installed (Debian package ardour): the real host's scan is not run";
    // The scanner writes its cache under the user's cache folder: one of this test's own.
    const auto home = std::filesystem::path(LUMO_BINARY_DIR) / ("scanner-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    std::string output;
    const int status = RunProgram({scanner, "-f", "-v", ProductTest::ProductBundle()},
                           {"LD_LIBRARY_PATH=" + std::filesystem::path(scanner).parent_path().string(),
                            "HOME=" + home.string(), "XDG_CACHE_HOME=" + (home / "cache").string()},
                           output);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);

    EXPECT_EQ(status, 0) << output;
    for (const char* expected : {"Class count: 2", "Found Plugin: Lumo V", "uid=\"436F72764156495356784C6D50726F63\"",
                                 "name=\"Lumo V\"", "vendor=\"Corvane\"", "category=\"Instrument|Synth\"",
                                 "version=\"1.9.4.6366\"", "n_outputs=\"2\"", "n_midi_inputs=\"1\""})
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}
