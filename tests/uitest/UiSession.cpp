#include "tests/uitest/UiSession.h"
#include "tests/common/Sanitizers.h"
#include "tests/uitest/Xvfb.h"
#include "vodizivudo/src/VST3/sdk/juce/QueuedDisplayEvents.h"
#include "vodizivudo/src/VST3/sdk/juce/WindowManagerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace juce {
// JUCE's Linux message queue: dispatches one pending message, or returns false when none waits.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Corvane::Test {
namespace {

struct SessionState
{
    std::unique_ptr<XvfbServer> mXvfb;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuce;
};

SessionState& State()
{
    static SessionState state;
    return state;
}

// Shuts JUCE down, then the X server, after the last test of the program.
class SessionEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        State().mJuce.reset();
        if (State().mXvfb)
            State().mXvfb->Stop();
    }
};

// JUCE installs no X error handler in a plug-in (it leaves that to the host), and Xlib's default
// one ends the process. An error fails the running test, unless the test provokes it on purpose
// (XErrorsExpected); either way the test program goes on.
std::atomic<int> gExpectedScopes{0};
std::atomic<int> gExpectedErrors{0};

int ReportXError(Display* inDisplay, XErrorEvent* inEvent)
{
    char text[256] = {};
    XGetErrorText(inDisplay, inEvent->error_code, text, sizeof(text) - 1);
    if (gExpectedScopes.load() > 0)
    {
        ++gExpectedErrors;
        return 0;
    }
    std::fprintf(stderr, "[X11] error: %s (request %d, resource 0x%lx)\n", text, inEvent->request_code,
                 inEvent->resourceid);
    ADD_FAILURE() << "X error: " << text << " (request " << int(inEvent->request_code) << ", resource 0x"
                  << std::hex << inEvent->resourceid << ")";
    return 0;
}

// Xlib cannot go on without its display, and its own handler ends the process with exit(), whose
// static destructors then shut JUCE down under the running test's components and crash. The test
// program ends here instead, with the test that lost the display and the state of the server.
int ReportLostDisplay(Display*)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string during = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                               : std::string("no test");
    const std::string server = State().mXvfb ? State().mXvfb->Describe() : std::string("no private server");
    std::fprintf(stderr, "[X11] the connection to the display was lost in %s; %s\n", during.c_str(), server.c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

// Under AddressSanitizer the software OpenGL driver stays loaded until the program ends: the GL
// library unloads it when the display closes, and the leak check at exit could then neither name
// its allocations (tests/uitest/lsan-suppressions.txt) nor see what its globals still hold.
void KeepOpenGLDriverLoaded()
{
#if defined(LUMO_ADDRESS_SANITIZER)
    const char* configured = std::getenv("LIBGL_DRIVERS_PATH");
    for (const std::string folder : {std::string(configured != nullptr ? configured : ""),
                                     std::string("/usr/lib/x86_64-linux-gnu/dri"), std::string("/usr/lib64/dri"),
                                     std::string("/usr/lib/dri")})
        if (!folder.empty() && dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr)
            return;
#endif
}

void RegisterTearDownOnce()
{
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        ::testing::AddGlobalTestEnvironment(new SessionEnvironment);
    }
}

} // namespace

void UiSession::Start()
{
    auto& state = State();
    if (state.mJuce)
        return;
    RegisterTearDownOnce();
    // Offscreen tests draw without a display. Without DISPLAY, JUCE would connect to ":0.0",
    // which may be another test program's private server: when that one stops, Xlib ends this
    // process. A display name that cannot be parsed keeps JUCE headless.
    if (!state.mXvfb)
        setenv("DISPLAY", ":offscreen", 1);
    state.mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void UiSession::StartWithDisplay(int inWidth, int inHeight)
{
    auto& state = State();
    if (!state.mXvfb)
    {
        ASSERT_FALSE(state.mJuce) << "a display test must start its display before JUCE";
        RegisterTearDownOnce();
        state.mXvfb = std::make_unique<XvfbServer>();
        std::string error;
        ASSERT_TRUE(state.mXvfb->Start(inWidth, inHeight, error)) << error;
        setenv("DISPLAY", state.mXvfb->GetDisplayName().c_str(), 1);
        XSetErrorHandler(ReportXError);
        XSetIOErrorHandler(ReportLostDisplay);
        KeepOpenGLDriverLoaded();
    }
    Start();
    // Windows made here work on a server without a window manager, as the plug-in's do.
    Corvane::VodizivUdo::EnsureWindowManagerAtoms();
}

std::string UiSession::DisplayName()
{
    auto& state = State();
    return state.mXvfb && state.mXvfb->IsRunning() ? state.mXvfb->GetDisplayName() : std::string();
}

void UiSession::RunFor(std::chrono::milliseconds inTime)
{
    RunUntil([] { return false; }, inTime);
}

bool UiSession::RunUntil(const std::function<bool()>& inCondition, std::chrono::milliseconds inTimeout)
{
    const auto deadline = std::chrono::steady_clock::now() + inTimeout;
    for (;;)
    {
        if (inCondition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Display events an OpenGL render thread or a sync read into the connection's queue are
        // answered too, as the plug-in's message loop answers them.
        Corvane::VodizivUdo::DispatchQueuedDisplayEvents();
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

XErrorsExpected::XErrorsExpected() : mBefore(gExpectedErrors.load())
{
    ++gExpectedScopes;
}

XErrorsExpected::~XErrorsExpected()
{
    --gExpectedScopes;
}

int XErrorsExpected::Count() const
{
    return gExpectedErrors.load() - mBefore;
}

} // namespace Corvane::Test
