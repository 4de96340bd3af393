#include "tests/uitest/Xvfb.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace Corvane::Test {

bool XvfbServer::Start(int inWidth, int inHeight, std::string& outError)
{
    Stop();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
    {
        outError = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const std::string screen = std::to_string(inWidth) + "x" + std::to_string(inHeight) + "x24";
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
    {
        outError = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0)
    {
        // The server must not outlive a test that crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(fds[0]);
        const int writeFd = dup(fds[1]);   // without close-on-exec
        const std::string fdText = std::to_string(writeFd);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
        {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        std::vector<const char*> args = {"Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(),
                                         "-nolisten", "tcp", "-noreset", "+extension", "GLX", nullptr};
        execvp("Xvfb", const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(fds[1]);
    mPid = pid;

    // Xvfb writes its display number once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0)
        {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof(buffer));
            if (n <= 0)
                break;
            number.append(buffer, static_cast<size_t>(n));
            if (number.find('\n') != std::string::npos)
                break;
        }
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid)
        {
            mPid = -1;
            break;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (mPid < 0 || number.empty())
    {
        outError = "Xvfb did not start (is the xvfb package installed?)";
        Stop();
        return false;
    }
    mDisplayName = ":" + number;
    return true;
}

void XvfbServer::Stop()
{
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
