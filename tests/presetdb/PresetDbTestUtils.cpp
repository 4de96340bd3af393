#include "PresetDbTestUtils.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

extern char** environ;

namespace Corvane::JuceCorvaneLib::Test
{

TempFolder::TempFolder()
{
    mPath = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("presetdb-%%%%-%%%%-%%%%");
    boost::filesystem::create_directories(mPath);
    mPath = boost::filesystem::canonical(mPath);
}

TempFolder::~TempFolder()
{
    boost::system::error_code error;
    boost::filesystem::remove_all(mPath, error);
}

std::string TrimLines(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string RunSqlite3(const std::string& database, const std::string& sql, bool sqlOnStdin)
{
    int output[2];
    int input[2];
    if (pipe(output) != 0 || pipe(input) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    // The product may hold a write open at that moment (a worker of its own): wait for it rather
    // than print nothing.
    std::vector<std::string> args = {"sqlite3", "-batch", "-cmd", ".timeout 10000", database};
    if (!sqlOnStdin)
        args.push_back(sql);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    close(input[0]);
    if (spawned != 0)
    {
        close(output[0]);
        close(input[1]);
        throw std::runtime_error("cannot run sqlite3");
    }
    if (sqlOnStdin)
    {
        size_t written = 0;
        while (written < sql.size())
        {
            const ssize_t n = write(input[1], sql.data() + written, sql.size() - written);
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
    }
    close(input[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(output[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(output[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

} // namespace Corvane::JuceCorvaneLib::Test
