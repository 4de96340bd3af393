// The user-interface fixture itself, offscreen: the message loop, pictures and input.
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "tests/uitest/Xvfb.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Corvane::Test;
using namespace std::chrono_literals;

namespace {

// A small scene without text, so that its picture depends on no installed font.
class Scene : public juce::Component
{
public:
    // The size is part of the tests below: 120 by 80 gives the 9600 pixels of the mismatch test,
    // and the reference picture was drawn at it.
    Scene() { setSize(120, 80); }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(0xff1b1b20));
        g.setColour(juce::Colour(0xff008ff7));
        g.fillRoundedRectangle(10.0f, 10.0f, 60.0f, 30.0f, 6.0f);
        g.setColour(juce::Colours::orange);
        g.drawEllipse(70.0f, 30.0f, 40.0f, 40.0f, 3.0f);
        juce::Path p;
        p.addTriangle(15.0f, 70.0f, 45.0f, 50.0f, 60.0f, 72.0f);
        g.setColour(juce::Colours::white.withAlpha(0.7f));
        g.fillPath(p);
    }
    void mouseDown(const juce::MouseEvent& e) override { mDown = e.position; }
    // Counts releases, so a press that became a drag counts as well; the test reads the count
    // before it drags.
    void mouseUp(const juce::MouseEvent&) override { ++mClicks; }
    void mouseDrag(const juce::MouseEvent& e) override { mDragTo = e.position; }
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& w) override { mWheel += w.deltaY; }
    // Returning true tells JUCE the key was used, so it is not offered to the parent components.
    bool keyPressed(const juce::KeyPress& k) override
    {
        mKey = k;
        return true;
    }
    juce::Point<float> mDown, mDragTo;
    int mClicks = 0;
    float mWheel = 0;
    juce::KeyPress mKey;
};

} // namespace

class UiFixture : public UiTest
{
};

TEST_F(UiFixture, MessageLoopRunsTimersAndAsyncCallsWithinABoundedWait)
{
    EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
    bool asyncRan = false;
    // This only queues the call. It runs inside RunUntil, which dispatches on this same thread, so
    // a plain bool is enough.
    juce::MessageManager::callAsync([&] { asyncRan = true; });
    EXPECT_TRUE(UiSession::RunUntil([&] { return asyncRan; }, 20000ms));

    struct Ticker : juce::Timer
    {
        int mTicks = 0;
        void timerCallback() override { ++mTicks; }
    } ticker;
    ticker.startTimer(10);
    // Three ticks of 10 ms need about 30 ms; the long limit is only for a loaded machine.
    EXPECT_TRUE(UiSession::RunUntil([&] { return ticker.mTicks >= 3; }, 20000ms));
    ticker.stopTimer();

    // A condition that never holds ends at its deadline.
    const auto start = std::chrono::steady_clock::now();
    // RunUntil tests the condition before the deadline and sleeps 1 ms when no message waits, so
    // false comes back soon after 50 ms. The 2 s checked below leave room for slow scheduling.
    EXPECT_FALSE(UiSession::RunUntil([] { return false; }, 50ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(UiFixture, SceneMatchesItsReferencePicture)
{
    Scene scene;
    EXPECT_TRUE(MatchesPicture(RenderComponent(scene), "uitest", "scene"));
}

TEST_F(UiFixture, AMismatchFailsAndWritesTheActualAndDifferencePictures)
{
    Scene scene;
    auto picture = RenderComponent(scene);
    // Copying a juce::Image shares its pixels, so without createCopy the green patch would be
    // painted into the expected picture too.
    const auto expected = picture.createCopy();
    {
        juce::Graphics g(picture);
        g.setColour(juce::Colours::green);
        // The patch covers background and a corner of the blue rectangle, both far from green, so
        // all 20 x 20 = 400 pixels differ, about 4 % of the picture.
        g.fillRect(0, 0, 20, 20);   // 400 of 9600 pixels
    }
    const auto result = PicturesMatch(picture, expected, "uitest", "mismatch-probe");
    ASSERT_FALSE(result);
    const std::string message = result.message();
    const auto folder = juce::File(LUMO_BINARY_DIR).getChildFile("test-pictures/uitest");
    EXPECT_NE(message.find(folder.getChildFile("mismatch-probe.diff.png").getFullPathName().toStdString()),
              std::string::npos) << message;
    EXPECT_NE(message.find("400 pixels"), std::string::npos) << message;
    const auto diff = juce::ImageFileFormat::loadFrom(folder.getChildFile("mismatch-probe.diff.png"));
    ASSERT_TRUE(diff.isValid());
    // (5, 5) lies inside the patch and (60, 60) outside it, so the pair shows that red marks the
    // change and does not cover the whole picture.
    EXPECT_EQ(diff.getPixelAt(5, 5), juce::Colours::red);
    EXPECT_NE(diff.getPixelAt(60, 60), juce::Colours::red);
    EXPECT_TRUE(folder.getChildFile("mismatch-probe.actual.png").existsAsFile());

    // Within the tolerance: a faint change of a few pixels passes.
    auto faint = expected.createCopy();
    // The pixel is plain background; its red value goes from 27 to about 29.
    faint.setPixelAt(3, 3, faint.getPixelAt(3, 3).brighter(0.01f));
    EXPECT_TRUE(PicturesMatch(faint, expected, "uitest", "faint-probe"));
    // A size change never matches.
    EXPECT_FALSE(PicturesMatch(expected.rescaled(60, 40), expected, "uitest", "size-probe"));
}

TEST_F(UiFixture, MouseWheelAndKeysReachTheComponentUnderThePoint)
{
    juce::Component top;
    top.setSize(200, 120);
    Scene scene;
    top.addAndMakeVisible(scene);
    // The scene now covers x 50 to 170 and y 20 to 100 of its parent, so (60, 30) in the parent is
    // (10, 10) in the scene.
    scene.setTopLeftPosition(50, 20);

    MouseClick(top, {60.0f, 30.0f});
    EXPECT_EQ(scene.mClicks, 1);
    EXPECT_EQ(scene.mDown, juce::Point<float>(10.0f, 10.0f));
    MouseClick(top, {10.0f, 10.0f});   // outside the scene
    EXPECT_EQ(scene.mClicks, 1);

    MouseDrag(top, {60.0f, 30.0f}, {190.0f, 110.0f});
    // (190, 110) less the offset (50, 20) is (140, 90), beyond the scene's own 120 x 80.
    EXPECT_EQ(scene.mDragTo, juce::Point<float>(140.0f, 90.0f));   // the drag stays with the scene

    MouseWheel(top, {100.0f, 50.0f}, 0.25f);
    EXPECT_FLOAT_EQ(scene.mWheel, 0.25f);

    EXPECT_TRUE(PressKey(scene, juce::KeyPress('a')));
    EXPECT_EQ(scene.mKey, juce::KeyPress('a'));
}

// A server that does not come up is named with what it said and how it ended, and is started once
// more (taking a fresh display); a missing program is said so and not tried again. Stand-ins for
// Xvfb on PATH play the server.
TEST(XvfbStart, AFailedStartIsReportedWithItsCauseAndTriedOnceMore)
{
    // The process id keeps test programs running side by side out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("xvfb-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string count = (folder / "starts").string();
    struct Case
    {
        const char* mName;
        std::string mScript;   // empty: no Xvfb on PATH
        bool mStarts;
        int mTries;
        std::vector<std::string> mSaid;
        std::vector<std::string> mNotSaid;
    };
    // In "killed", $$ is the shell's own process id, so the launched process itself dies by the
    // signal. In "fails once", the first launch counts 1 and exits; the second counts 2 and
    // becomes the real server through exec, keeping the process id and the inherited display pipe.
    // In "missing", PATH holds only an empty folder, so nothing is launched and the count stays 0.
    const std::vector<Case> cases = {
        {"always fails", "echo x >> " + count + "; echo 'Fatal server error: no screens' >&2; exit 1", false, 2,
         {"twice", "exited with status 1", "Fatal server error: no screens"}, {"package"}},
        {"killed", "echo x >> " + count + "; kill -9 $$", false, 2, {"killed by signal", "nothing on its standard error"}, {}},
        {"fails once", "echo x >> " + count + "; [ $(wc -l < " + count + ") -ge 2 ] && exec /usr/bin/Xvfb \"$@\"; exit 1",
         true, 2, {}, {}},
        {"missing", "", false, 0, {"could not be run", "xvfb package", "No such file"}, {"twice"}},
    };
    // Kept as a copy, since setenv may invalidate the pointer getenv returned.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::filesystem::remove(count);
        const std::filesystem::path bin = folder / c.mName;
        std::filesystem::create_directories(bin);
        if (!c.mScript.empty())
        {
            std::ofstream(bin / "Xvfb") << "#!/bin/sh\n" << c.mScript << "\n";
            std::filesystem::permissions(bin / "Xvfb", std::filesystem::perms::owner_all);
        }
        // The stand-ins' own commands come from the usual PATH, after them.
        setenv("PATH", (c.mScript.empty() ? bin.string() : bin.string() + ":" + path).c_str(), 1);
        XvfbServer server;
        std::string error;
        // The child looks Xvfb up on PATH during Start, so the changed PATH must stay until it
        // returns.
        EXPECT_EQ(server.Start(320, 240, error), c.mStarts) << error;
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(server.IsRunning(), c.mStarts);
        std::ifstream starts(count);
        EXPECT_EQ(int(std::count(std::istreambuf_iterator<char>(starts), {}, '\n')), c.mTries);
        for (const std::string& said : c.mSaid)
            EXPECT_NE(error.find(said), std::string::npos) << said << " in: " << error;
        for (const std::string& notSaid : c.mNotSaid)
            EXPECT_EQ(error.find(notSaid), std::string::npos) << notSaid << " in: " << error;
    }
    std::filesystem::remove_all(folder);
}

// Servers started together, in this program or in others beside it, each take a display of their own.
TEST(XvfbStart, ServersStartedTogetherTakeDisplaysOfTheirOwn)
{
    XvfbServer first;
    XvfbServer second;
    std::string error;
    ASSERT_TRUE(first.Start(320, 240, error)) << error;
    // The first server still runs here. Display numbers come from the process id and a counter, so
    // successive starts take neighbouring numbers, such as 1800 and 1801 for process 100 with the
    // counter at 0.
    ASSERT_TRUE(second.Start(320, 240, error)) << error;
    EXPECT_NE(first.GetDisplayName(), second.GetDisplayName());
}
