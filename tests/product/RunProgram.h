#pragma once
// Runs another program the way the product tests need it: no shell, extra environment entries,
// and what it wrote to stdout and stderr collected; or started to run beside the test.

#include <string>
#include <sys/types.h>
#include <vector>

namespace ProductTest
{

// Runs the program (arguments[0], a path) with the arguments and the environment entries given
// ("NAME=value", in place of inherited ones of the same name); returns its exit status, -1 when it
// did not start or did not exit normally, and appends its output to outText.
int RunProgram(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment,
               std::string& outText);

// A program running beside the test in a process group of its own, its output written to a file;
// ended with its whole group when the object goes.
class RunningProgram
{
public:
    RunningProgram() = default;
    ~RunningProgram() { Stop(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // As RunProgram starts it; false when it did not start.
    bool Start(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment,
               const std::string& inOutputFile);
    // Whether it has not ended yet.
    bool IsRunning();
    // Once it ended: its exit status, -1 when a signal ended it.
    int GetExitStatus() const { return mExitStatus; }
    pid_t GetPid() const { return mPid; }
    // Ends the group (SIGTERM, then SIGKILL when it does not end within a few seconds).
    void Stop();

private:
    pid_t mPid = -1;
    bool mEnded = false;
    int mExitStatus = -1;
};

} // namespace ProductTest
