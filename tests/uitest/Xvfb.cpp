#include "tests/uitest/Xvfb.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace Corvane::Test {
namespace {

std::string ExitText(int inStatus)
{
    if (WIFEXITED(inStatus))
        return "exited with status " + std::to_string(WEXITSTATUS(inStatus));
    if (WIFSIGNALED(inStatus))
        return std::string("was killed by signal ") + strsignal(WTERMSIG(inStatus));
    return "stopped";
}

// The last lines the server wrote to its standard error.
std::string ErrorOutput(int inFd)
{
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;)
    {
        const ssize_t n = pread(inFd, buffer, sizeof(buffer), at);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    constexpr size_t kShown = 1500;
    if (text.size() > kShown)
        text = "..." + text.substr(text.size() - kShown);
    return text.empty() ? std::string("(nothing on its standard error)") : "its standard error: " + text;
}

// The display's number, of this process's own. Test programs in separate mount and network
// namespaces (a private /tmp each) see none of each other's displays, so Xvfb's own choice gives
// them all the same few numbers; but every server compiles its keymap into a file named after its
// number in one folder of the machine (/var/lib/xkb/server-N.xkm), and two servers of one number
// starting together take each other's file ("XKB: Failed to compile keymap", and the server
// exits). Process ids are unique across those namespaces; each start of the process takes the
// next of its numbers. Numbers stay below the 59536 Xvfb takes.
int NextDisplayNumber()
{
    static std::atomic<unsigned> starts{0};
    return 1000 + int((unsigned(getpid()) * 8u + starts++) % 58000u);
}

} // namespace

bool XvfbServer::Start(int inWidth, int inHeight, std::string& outError)
{
    // Only a missing program is not worth a second try, on another display.
    std::string first;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (StartOnce(inWidth, inHeight, NextDisplayNumber(), outError))
            return true;
        if (mProgramMissing)
            return false;
        if (attempt == 0)
            first = outError;
    }
    outError = "Xvfb did not start twice; first: " + first + "; then: " + outError;
    return false;
}

bool XvfbServer::StartOnce(int inWidth, int inHeight, int inDisplay, std::string& outError)
{
    Stop();
    mProgramMissing = false;
    // The display number comes on one pipe; the other stays empty unless exec fails, when the
    // child writes its errno there (close-on-exec closes it on success).
    int display[2];
    int exec[2];
    if (pipe2(display, O_CLOEXEC) != 0)
    {
        outError = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(exec, O_CLOEXEC) != 0)
    {
        outError = std::string("pipe: ") + std::strerror(errno);
        close(display[0]);
        close(display[1]);
        return false;
    }
    // The server's standard error, kept in memory to tell why it did not come up.
    const int errorFd = memfd_create("xvfb-stderr", MFD_CLOEXEC);
    const std::string screen = std::to_string(inWidth) + "x" + std::to_string(inHeight) + "x24";
    const std::string displayName = ":" + std::to_string(inDisplay);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
    {
        outError = std::string("fork: ") + std::strerror(errno);
        for (const int fd : {display[0], display[1], exec[0], exec[1], errorFd})
            if (fd >= 0)
                close(fd);
        return false;
    }
    if (pid == 0)
    {
        // The server must not outlive a test that crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(display[0]);
        close(exec[0]);
        const int writeFd = dup(display[1]);   // without close-on-exec
        const std::string fdText = std::to_string(writeFd);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDOUT_FILENO);
        dup2(errorFd >= 0 ? errorFd : devNull, STDERR_FILENO);
        std::vector<const char*> args = {"Xvfb", displayName.c_str(), "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(),
                                         "-nolisten", "tcp", "-noreset", "+extension", "GLX", nullptr};
        execvp("Xvfb", const_cast<char* const*>(args.data()));
        const int error = errno;
        (void)!write(exec[1], &error, sizeof(error));
        _exit(127);
    }
    close(display[1]);
    close(exec[1]);
    mPid = pid;

    int execError = 0;
    ssize_t got = 0;
    while ((got = read(exec[0], &execError, sizeof(execError))) < 0 && errno == EINTR)
    {
    }
    close(exec[0]);
    if (got == ssize_t(sizeof(execError)))
    {
        waitpid(mPid, nullptr, 0);
        mPid = -1;
        close(display[0]);
        if (errorFd >= 0)
            close(errorFd);
        mProgramMissing = true;
        outError = std::string("Xvfb could not be run (is the xvfb package installed?): ") + std::strerror(execError);
        return false;
    }

    // Xvfb writes its display number once it accepts connections. On a loaded machine that can
    // take long; the limit only keeps a hung server from hanging the test.
    std::string number;
    bool complete = false;
    int status = 0;
    bool exited = false;
    bool closed = false;
    const auto limit = std::chrono::seconds(120);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!complete && !exited && std::chrono::steady_clock::now() < deadline)
    {
        pollfd p{display[0], POLLIN, 0};
        if (!closed && poll(&p, 1, 100) > 0)
        {
            char buffer[32];
            const ssize_t n = read(display[0], buffer, sizeof(buffer));
            if (n > 0)
            {
                number.append(buffer, static_cast<size_t>(n));
                complete = number.find('\n') != std::string::npos;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // The pipe closed without a number: the server is going; its exit status follows.
            closed = true;
        }
        else if (closed)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        exited = waitpid(mPid, &status, WNOHANG) == mPid;
    }
    close(display[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (complete && !number.empty())
    {
        mErrorFd = errorFd;
        mDisplayName = ":" + number;
        return true;
    }
    if (exited)
    {
        mPid = -1;
        outError = "Xvfb on " + displayName + " " + ExitText(status) + " before it was ready";
    }
    else
        outError = "Xvfb on " + displayName + " was not ready within " + std::to_string(limit.count()) + " s" +
                   (number.empty() ? std::string() : " (only \"" + number + "\")");
    Stop();
    if (errorFd >= 0)
    {
        outError += "; " + ErrorOutput(errorFd);
        close(errorFd);
    }
    return false;
}

std::string XvfbServer::Describe()
{
    std::string state = "is not running";
    if (mPid > 0)
    {
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid)
        {
            mPid = -1;
            state = ExitText(status);
        }
        else
            state = "is still running";
    }
    return "Xvfb on " + mDisplayName + " " + state + (mErrorFd >= 0 ? "; " + ErrorOutput(mErrorFd) : std::string());
}

void XvfbServer::Stop()
{
    if (mErrorFd >= 0)
    {
        close(mErrorFd);
        mErrorFd = -1;
    }
    if (mPid <= 0)
        return;
    kill(mPid, SIGTERM);
    for (int i = 0; i < 200; ++i)
    {
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid)
        {
            mPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
}

} // namespace Corvane::Test
