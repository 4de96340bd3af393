// lumo-console: a terminal for the remote console of a stand-alone instance (lumo-render --console):
// each command given as an argument, or else each line read from the standard input, is sent as
// one command, and the console's answer is printed. A test tool.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// Sends commands one at a time over a Unix stream socket and prints each answer. After connecting,
// main strictly alternates: WriteAll sends one Frame, ReadAnswer waits for the reply through
// ReadAll, and only then is the next command taken. Since a stream keeps no message boundaries,
// each message carries its body's length in four bytes, lowest first, in both directions.
constexpr char kSocketName[] = "/Corvane.Lumo V.control";
// Answers longer than the server's own frame limit are refused.
constexpr uint32_t kMaxFrame = 1u << 20;

const char* kUsage =
    "Usage: lumo-console [--socket PATH] [--source NAME] [COMMAND ...]\n"
    "\n"
    "Sends each COMMAND, or without any every line of the standard input, to the remote console of\n"
    "a stand-alone instance and prints its answer (\"help\" lists the commands). The instance is,\n"
    "for example, lumo-render --console SECONDS.\n"
    "\n"
    "  --socket PATH   the console's socket (default: /tmp/Corvane.Lumo V.control, or in the folder\n"
    "                  LUMO_CONSOLE_SOCKET_FOLDER names, as the instance's)\n"
    "  --source NAME   the sender's name in each message (default: lumo-console)\n"
    "\n"
    "Exit status: 0 at the end of the input, 1 when the console cannot be reached or closes.\n";

// send may take only part of the bytes: if 6 of 10 go out, the next turn sends 4 from offset 6.
// MSG_NOSIGNAL makes a closed connection an error return instead of a SIGPIPE that would end the
// process.
bool WriteAll(int inDescriptor, const std::string& inBytes)
{
    size_t done = 0;
    while (done < inBytes.size())
    {
        const ssize_t n = ::send(inDescriptor, inBytes.data() + done, inBytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// False also when the peer closes midway, as recv then gives 0. A count of 0 succeeds without a
// call, so an empty answer body is accepted.
bool ReadAll(int inDescriptor, char* outBytes, size_t inCount)
{
    size_t done = 0;
    while (done < inCount)
    {
        const ssize_t n = ::recv(inDescriptor, outBytes + done, inCount - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

std::string Frame(const std::string& inBody)
{
    std::string frame(4, '\0');
    // A body of 300 bytes (0x12C) gets the prefix 2C 01 00 00.
    for (size_t i = 0; i < 4; ++i)
        frame[i] = static_cast<char>((inBody.size() >> (8 * i)) & 0xFF);
    return frame + inBody;
}

// The answer's text (after its "message:" line start); false when the console closed.
bool ReadAnswer(int inDescriptor, std::string& outText)
{
    unsigned char length[4];
    if (!ReadAll(inDescriptor, reinterpret_cast<char*>(length), 4))
        return false;
    const uint32_t size = uint32_t(length[0]) | uint32_t(length[1]) << 8 | uint32_t(length[2]) << 16 | uint32_t(length[3]) << 24;
    // Checked before the allocation, since the length field could ask for almost 4 GiB.
    if (size > kMaxFrame)
        return false;
    std::string body(size, '\0');
    if (!ReadAll(inDescriptor, body.data(), size))
        return false;
    const size_t message = body.find("message:");
    outText = message == std::string::npos ? body : body.substr(message + 8);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const char* folder = std::getenv("LUMO_CONSOLE_SOCKET_FOLDER");
    // An empty variable counts as unset. --socket replaces this whole path, not just the folder.
    std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + kSocketName;
    std::string source = "lumo-console";
    std::vector<std::string> commands;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // The next argument is taken as the value even if it begins with a dash. Without a next
        // argument, either option ends in the unknown-option branch.
        if ((argument == "--socket" || argument == "--source") && i + 1 < argc)
            (argument == "--socket" ? path : source) = argv[++i];
        else if (argument == "--help" || argument == "-h")
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        else if (!argument.empty() && argument[0] == '-')
        {
            std::fprintf(stderr, "lumo-console: unknown option %s (see --help)\n", argument.c_str());
            return 1;
        }
        else
            commands.push_back(argument);
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused too, because sun_path must also hold the terminating zero copied below.
    if (path.size() >= sizeof(address.sun_path))
    {
        std::fprintf(stderr, "lumo-console: socket path too long\n");
        return 1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0 || ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        // Saved at once, because the stat call below may overwrite errno before the message is
        // made.
        const int error = errno;
        struct stat status{};
        // The console lets in its own user only.
        if (error == EACCES && ::stat(path.c_str(), &status) == 0 && status.st_uid != ::geteuid())
            std::fprintf(stderr,
                         "lumo-console: the console at %s is another user's (id %u), who alone can drive it: "
                         "for a console of your own, set LUMO_CONSOLE_SOCKET_FOLDER to a folder of yours for "
                         "lumo-render and lumo-console alike\n",
                         path.c_str(), unsigned(status.st_uid));
        else
            std::fprintf(stderr, "lumo-console: no console at %s: %s\n", path.c_str(), std::strerror(error));
        return 1;
    }
    std::string line;
    int status = 0;
    size_t next = 0;
    // With commands among the arguments the standard input is never read. From the input, a blank
    // line still counts as a command and is sent.
    const auto nextCommand = [&] {
        if (!commands.empty())
            return next < commands.size() ? (line = commands[next++], true) : false;
        return bool(std::getline(std::cin, line));
    };
    while (nextCommand())
    {
        std::string answer;
        // With the default source, the command help makes a body of 40 bytes, so the frame begins
        // with 28 00 00 00.
        if (!WriteAll(descriptor, Frame("source:" + source + "\nreply:1\nmessage:" + line)) || !ReadAnswer(descriptor, answer))
        {
            std::fprintf(stderr, "lumo-console: the console closed the connection\n");
            status = 1;
            break;
        }
        // The added newline keeps answers apart; flushing shows each one before the next command
        // is read, also through a pipe.
        std::cout << answer << (answer.empty() || answer.back() != '\n' ? "\n" : "") << std::flush;
    }
    ::close(descriptor);
    // Depends on the connection alone: an answer whose text reports an error still ends in 0.
    return status;
}
