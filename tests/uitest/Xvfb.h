#pragma once
// A private X server for tests on a display number of the test process's own (from its process
// id), so parallel test programs never collide; Xvfb tells when it is ready (-displayfd). It dies
// with the test process.

#include <string>
#include <sys/types.h>

namespace Corvane::Test {

class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts Xvfb with one 24-bit screen of the given size, once more on another display when
    // the first start fails; false with the reason (its exit status and error output, or the
    // wait that ran out, or the missing program) when no start gave a display.
    bool Start(int inWidth, int inHeight, std::string& outError);
    void Stop();
    bool IsRunning() const { return mPid > 0; }
    // ":N"
    const std::string& GetDisplayName() const { return mDisplayName; }
    // Whether the server still runs or how it ended, and the last lines of its standard error.
    std::string Describe();

private:
    bool StartOnce(int inWidth, int inHeight, int inDisplay, std::string& outError);

    pid_t mPid = -1;
    bool mProgramMissing = false;
    int mErrorFd = -1;   // the server's standard error, in memory
    std::string mDisplayName;
};

} // namespace Corvane::Test
