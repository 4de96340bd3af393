#pragma once
// The user-interface test session: JUCE's message system run on the test's own thread, with
// bounded waits, and (for tests that need a display) a private Xvfb server.
//
// Offscreen tests need no display: JUCE's software renderer paints into images. Tests that show
// windows, use OpenGL or send real X11 input call UiSession::StartWithDisplay() first; it starts
// an Xvfb server on a free display number, points DISPLAY at it and stops it when the test
// program ends. Any X error the test did not provoke fails it; a lost display ends the program at
// once, naming the test and the server's state. Put display tests in their own executable: JUCE
// connects to X once per process.

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace Corvane::Test {

class UiSession
{
public:
    // Initialises JUCE's GUI side once per process on the calling thread, which becomes the
    // message thread. Later calls do nothing.
    static void Start();
    // Starts a private Xvfb (once per process) with a screen of that size, then JUCE. Fails the
    // test when Xvfb cannot start.
    static void StartWithDisplay(int inWidth = 1280, int inHeight = 1024);
    // The DISPLAY text of the private server ("" when none runs).
    static std::string DisplayName();

    // Dispatches messages, timers and async calls for the given time.
    static void RunFor(std::chrono::milliseconds inTime);
    // Dispatches until the condition holds or the time is up; whether it held.
    static bool RunUntil(const std::function<bool()>& inCondition,
                         std::chrono::milliseconds inTimeout = std::chrono::milliseconds(5000));
};

// While one lives, X errors are counted instead of failing the running test: for a test that
// provokes them (with its display calls synced before it goes).
class XErrorsExpected
{
public:
    XErrorsExpected();
    ~XErrorsExpected();
    XErrorsExpected(const XErrorsExpected&) = delete;
    XErrorsExpected& operator=(const XErrorsExpected&) = delete;
    int Count() const;

private:
    int mBefore;
};

// Base fixtures: each suite starts the session it needs.
class UiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { UiSession::Start(); }
};

class DisplayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
};

} // namespace Corvane::Test
