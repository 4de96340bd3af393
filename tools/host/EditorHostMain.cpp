// lumo-editor-host: opens a plug-in's editor (or those of several of its instances, side by side)
// in a window of the X server named by DISPLAY, waits until the editor shows a painted picture
// there, keeps it open for a while and closes it, as a small Linux host does. It keeps Xlib's default error handler, as many hosts do: any X error the
// plug-in causes ends the program with Xlib's message. A test tool on the headless host.

#include "tools/host/EditorWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const char* kUsage =
    "Usage: lumo-editor-host [--hold-ms N] [--times N] [--instances N] [--close-last-first] BUNDLE\n"
    "\n"
    "Opens the editor of the bundle's audio module in a window on $DISPLAY, waits until it shows\n"
    "a painted picture, keeps it open N ms (default 1000), closes it; --times opens it N times.\n"
    "--instances opens that many instances' editors at once, side by side, and closes them in\n"
    "the order they opened (the last first with --close-last-first).\n"
    "Exit status 0 when every opening showed the editor.\n";

// One opening of every editor: open, shown, held, closed. False with a reason on failure.
bool OpenShowClose(std::vector<std::unique_ptr<Corvane::Host::EditorWindow>>& ioEditors, bool inCloseLastFirst,
                   std::chrono::milliseconds inHold, std::string& outError)
{
    const auto opened = Clock::now();
    int x = 0;
    for (const auto& editor : ioEditors)
    {
        if (!editor->Open(outError, x))
            return false;
        x += editor->GetWidth() + 10;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    const auto allPainted = [&] {
        for (const auto& editor : ioEditors)
            if (!editor->IsPainted())
                return false;
        return true;
    };
    bool shown = false;
    while (!(shown = allPainted()) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (shown)
    {
        std::printf("editor shown after %lld ms\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - opened).count()));
        std::fflush(stdout);
        std::this_thread::sleep_for(inHold);
    }
    else
        outError = "the editor did not show a painted picture within 60 s";
    for (size_t i = 0; i < ioEditors.size(); ++i)
        ioEditors[inCloseLastFirst ? ioEditors.size() - 1 - i : i]->Close();
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    std::string bundle;
    long holdMs = 1000;
    long times = 1;
    long instances = 1;
    bool closeLastFirst = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if ((argument == "--hold-ms" || argument == "--times" || argument == "--instances") && i + 1 < argc)
            (argument == "--times" ? times : argument == "--instances" ? instances : holdMs) =
                std::strtol(argv[++i], nullptr, 10);
        else if (argument == "--close-last-first")
            closeLastFirst = true;
        else if (argument == "--help" || argument == "-h")
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        else
            bundle = argument;
    }
    if (bundle.empty() || holdMs < 0 || times < 1 || instances < 1)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "lumo-editor-host: cannot open the display\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<Corvane::Host::Vst3Module> module = Corvane::Host::Vst3Module::Load(bundle, &error);
    if (!module)
    {
        std::fprintf(stderr, "lumo-editor-host: %s\n", error.c_str());
        return 2;
    }
    Steinberg::IPtr<Corvane::Host::HostRunLoop> runLoop = Steinberg::owned(new Corvane::Host::HostRunLoop());
    std::vector<std::unique_ptr<Corvane::Host::Vst3Plugin>> plugins;
    for (long k = 0; k < instances; ++k)
    {
        plugins.push_back(Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error, "Lumo Editor Host", runLoop.get()));
        if (!plugins.back() || !plugins.back()->Prepare(48000.0, 256, &error))
        {
            std::fprintf(stderr, "lumo-editor-host: %s\n", error.c_str());
            return 2;
        }
    }
    bool ok = true;
    {
        std::vector<std::unique_ptr<Corvane::Host::EditorWindow>> editors;
        for (const auto& plugin : plugins)
            editors.push_back(std::make_unique<Corvane::Host::EditorWindow>(display, *plugin, *runLoop));
        for (long k = 0; k < times && ok; ++k)
            ok = OpenShowClose(editors, closeLastFirst, std::chrono::milliseconds(holdMs), error);
    }
    plugins.clear();
    runLoop->Stop();
    runLoop = nullptr;
    module.reset();
    XCloseDisplay(display);
    if (!ok)
    {
        std::fprintf(stderr, "lumo-editor-host: %s\n", error.c_str());
        return 3;
    }
    std::printf("editor opened, shown and closed %ld time(s)\n", times);
    return 0;
}
