#pragma once
// A private X server for tests: Xvfb chooses a free display number itself (-displayfd), so
// parallel test processes never collide. It dies with the test process.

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

    // Starts Xvfb with one 24-bit screen of the given size; false with a reason when it fails.
    bool Start(int inWidth, int inHeight, std::string& outError);
    void Stop();
    bool IsRunning() const { return mPid > 0; }
    // ":N"
    const std::string& GetDisplayName() const { return mDisplayName; }

private:
    pid_t mPid = -1;
    std::string mDisplayName;
};

} // namespace Corvane::Test
