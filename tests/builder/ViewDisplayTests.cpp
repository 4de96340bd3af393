// The root view and its popups in a window of the private X server: the OpenGL pass on Mesa's
// software OpenGL and the software painting without it, rebuilds, the error screen and popup, and
// the message and text-input popups taking their input by mouse and keys.
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/ProgressBarPopup.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TestEditor;
using Corvane::Test::UiSession;

namespace
{

// A driver that offers OpenGL 1 only.
class OldDriverView : public ViewComp
{
public:
    OldDriverView() : ViewComp("View Component") {}

protected:
    // Only the version text is replaced. Show still asks for a context in the usual way, so the
    // test covers the view's own decision to give it up.
    std::string ReadOpenGLVersion() override { return "1.4 (old driver)"; }
};

class ViewDisplay : public Corvane::Test::DisplayTest
{
protected:
    void SetUp() override
    {
        Corvane::Test::UseBuiltContent();
        // mkdtemp writes the final name over the six X, so this has to be a writable array. Each
        // test gets its own folder and its gui.xml cannot collide with that of another run.
        char pattern[] = "/tmp/builder-view-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override
    {
        // The editor goes before the folder that holds the document it was built from.
        mEditor.reset();
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(mFolder, ignored);
    }
    std::string Write(const std::string& inText)
    {
        const std::string path = mFolder + "/gui.xml";
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the path is returned. The name is fixed, so a second document in one test
        // replaces the first.
        std::ofstream(path) << inText;
        return path;
    }
    // The editor of the document on the desktop.
    TestEditor& Show(const std::string& inDocument, bool inOpenGL,
                     std::function<std::unique_ptr<ViewComp>()> inMakeView = {})
    {
        // The new editor is built before the assignment destroys an old one. A test that needs the
        // old one gone first resets mEditor itself.
        mEditor = std::make_unique<TestEditor>(Write(inDocument), std::move(inMakeView));
        mEditor->mWithOpenGL = inOpenGL;
        mEditor->setTopLeftPosition(30, 30);
        mEditor->addToDesktop(0);
        mEditor->setVisible(true);
        // The context comes last, once the editor has a native window and is visible.
        if (inOpenGL)
            mEditor->mView->CreateOpenGLContext();
        UiSession::RunFor(100ms);
        return *mEditor;
    }
    // Reads the pixels the window really shows, which includes what OpenGL drew; painting the
    // component into an image would only exercise the software path.
    juce::Image Screen() { return Corvane::Test::CaptureScreen(mEditor->getScreenBounds()); }
    template <class T>
    T& Popup(const std::string& inName)
    {
        // The name must belong to a shared component of type T in the document, as the cast result
        // is used directly. The reference ends with the editor or its next rebuild.
        return *dynamic_cast<T*>(mEditor->mTestBuilder->GetSharedComponent(inName));
    }
    juce::Point<float> CentreOf(juce::Component& inComponent)
    {
        // MouseClick is given the editor as its target, so the centre is converted from the
        // component's coordinates to the editor's.
        return mEditor->getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre()).toFloat();
    }
    void Type(const std::string& inText)
    {
        // Each char is sent as one key press with key code 0 and the character as its text, so
        // inText has to be plain ASCII.
        for (const char c : inText)
            Corvane::Test::PressKey(*mEditor, juce::KeyPress(0, juce::ModifierKeys(), juce::juce_wchar(c)));
    }

    std::string mFolder;
    std::unique_ptr<TestEditor> mEditor;
};

TEST_F(ViewDisplay, OpenGLRendersWhatTheSoftwarePathPaints)
{
    // Shown without OpenGL first, so that the reference picture and the later OpenGL picture come
    // from the same tree.
    TestEditor& editor = Show(Corvane::Test::kPopupsDocument, false);
    const juce::Image painted = Corvane::Test::RenderComponent(editor);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(painted, "builder", "root-view"));

    editor.mView->CreateOpenGLContext();
    // The frames are counted as they are rendered, so the first one has to be waited for; the long
    // limit allows for a slow start of software OpenGL.
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor.mView->GetFrameCount() >= 1; }, 20000ms))
        << "no OpenGL frames: is Mesa's GLX installed? context " << editor.mView->HasOpenGLContext() << " version "
        << editor.mView->GetOpenGLVersion();
    // Gives further frames time to reach the window before its pixels are read.
    UiSession::RunFor(300ms);
    EXPECT_TRUE(editor.mView->HasOpenGLContext());
    // A comparison of strings: "4.5" gives "4", which is not below "2". An empty version gives ""
    // and fails, so this also proves that a version was read.
    EXPECT_GE(editor.mView->GetOpenGLVersion().substr(0, 1), "2");
    EXPECT_EQ(editor.GetOpenGLVersion(), editor.mView->GetOpenGLVersion());
    EXPECT_TRUE(Corvane::Test::PicturesMatch(Screen(), painted, "builder", "root-view-opengl"));

    // "SetOpenGLRendering" with any value but 0 suspends the frames.
    const auto setRendering = boost::any_cast<std::function<void(int)>>(
        editor.mView->FindSlot("SetOpenGLRendering")->value);
    setRendering(1);
    EXPECT_FALSE(editor.mView->IsRenderingEnabled());
    setRendering(0);
    EXPECT_TRUE(editor.mView->IsRenderingEnabled());
}

TEST_F(ViewDisplay, AnOldDriverLeavesTheViewToSoftwarePainting)
{
    TestEditor& editor = Show(Corvane::Test::kPopupsDocument, true, [] { return std::make_unique<OldDriverView>(); });
    // The driver's version is only known once a context exists, so the view drops the context some
    // time after Show has returned.
    ASSERT_TRUE(UiSession::RunUntil([&] { return !editor.mView->HasOpenGLContext(); }, 20000ms));
    UiSession::RunFor(300ms);
    // The version text outlives the dropped context, so the editor can still report which driver
    // was found.
    EXPECT_EQ(editor.GetOpenGLVersion(), "1.4 (old driver)");
    EXPECT_TRUE(Corvane::Test::PicturesMatch(Screen(), Corvane::Test::RenderComponent(editor), "builder",
                                             "root-view-software"));
    // Without a base view there is nothing to attach a context to.
    ViewComp alone("alone");
    // Called on a view outside any editor, this has to return without creating anything.
    alone.CreateOpenGLContext();
    EXPECT_FALSE(alone.HasOpenGLContext());
}

TEST_F(ViewDisplay, TheViewIsNoTallerThanTheDisplayLeavesBelowIt)
{
    TestEditor& editor = Show(Corvane::Test::kPopupsDocument, false);
    ViewComp& view = *editor.mView;
    // The limit comes from the display that holds the view's top left corner, so that point is
    // converted to screen coordinates first.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(view.localPointToGlobal(
        juce::Point<int>()));
    ASSERT_NE(display, nullptr);
    view.SetSize(320, 5000);
    EXPECT_EQ(view.getWidth(), 320);
    // On a display with a usable height of 1080 and the view at y = 0, the request for 5000 would
    // end at 1080 - 0 - 22 = 1058.
    EXPECT_EQ(view.getHeight(), display->userArea.getHeight() - view.getY() - 22);
    // The requested height is kept apart from the applied one, so the limit does not lose what was
    // asked for.
    EXPECT_EQ(view.GetRequestedHeight(), 5000);
    EXPECT_EQ(editor.getHeight(), view.getHeight());
    view.SetSize(300, 200);
    // A height below the limit is applied as it is, and the earlier limited one leaves no trace.
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    EXPECT_EQ(view.GetRequestedHeight(), 200);
}

TEST_F(ViewDisplay, RequestsCloseTogetherGiveOneRebuildOfANewTree)
{
    TestEditor& editor = Show(Corvane::Test::kPopupsDocument, true);
    int rebuildAnnounced = 0;
    // A SafePointer turns null when its component is deleted, which later shows that the rebuild
    // replaced the view and did not refill it.
    juce::Component::SafePointer<ViewComp> first(editor.mView.get());
    first->RegisterSlot<void()>("Count", DeclarativeUI::e_void_void, [&] { ++rebuildAnnounced; });
    // The view is both sender and receiver here, so the counter needs no component of its own and
    // goes away with the old view.
    ASSERT_TRUE(DeclarativeUI::SignalConnector(*first, *first).Connect("GuiWillRebuild", "Count"));
    // Back to back, with no message dispatched between them: on a loaded machine one dispatched
    // paint can outlast the 200 ms window.
    for (int i = 0; i < 3; ++i)
        editor.RequestRebuild();
    // A request only announces the rebuild. All three announcements have been sent by now, while
    // the rebuild waits for messages to run.
    EXPECT_EQ(editor.mRebuilds, 0);
    EXPECT_EQ(rebuildAnnounced, 3);
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor.mRebuilds == 1; }, 20000ms));
    // Longer than the 200 ms window, so a second rebuild left over from the other requests would
    // have happened by the next check.
    UiSession::RunFor(300ms);
    EXPECT_EQ(editor.mRebuilds, 1);
    EXPECT_EQ(first.getComponent(), nullptr);
    EXPECT_NE(editor.mTestBuilder->GetSharedComponent("Panel"), nullptr);
    EXPECT_EQ(editor.mView->getParentComponent(), &editor);
    // The count is read from the new view, so this shows that the rebuilt view got a working
    // context of its own.
    EXPECT_TRUE(UiSession::RunUntil([&] { return editor.mView->GetFrameCount() >= 1; }, 20000ms));
}

TEST_F(ViewDisplay, EachRequestAfterARebuildGivesAnotherNewTree)
{
    TestEditor& editor = Show(Corvane::Test::kPopupsDocument, true);
    for (int i = 1; i <= 3; ++i)
    {
        // Taken anew in each round, because the view it watches is the one the coming rebuild has
        // to delete.
        juce::Component::SafePointer<ViewComp> previous(editor.mView.get());
        editor.RequestRebuild();
        ASSERT_TRUE(UiSession::RunUntil([&] { return editor.mRebuilds == i; }, 20000ms)) << "rebuild " << i;
        EXPECT_EQ(previous.getComponent(), nullptr) << "rebuild " << i;
        EXPECT_EQ(editor.mView->getParentComponent(), &editor);
        // Waiting for a frame means that the next request meets a view that is already rendering,
        // so each further round also tears down a context in use.
        EXPECT_TRUE(UiSession::RunUntil([&] { return editor.mView->GetFrameCount() >= 1; }, 20000ms)) << "rebuild " << i;
    }
}

TEST_F(ViewDisplay, AFailedBuildShowsItsErrorInTheViewsPopupOrOnTheErrorScreen)
{
    // 13 is the length of "</components>". The closing tag is replaced by an unknown element
    // followed by the same tag, so the popups that precede it are already built when the build
    // fails.
    const std::string failing = std::string(Corvane::Test::kPopupsDocument)
                                    .replace(std::string(Corvane::Test::kPopupsDocument).find("</components>"), 13,
                                             "<sparkles title=\"K\"/></components>");
    TestEditor& editor = Show(failing, false);
    auto& popup = Popup<MessagePopup>("MessagePopup");
    // Loaded in spite of the failed build, because the view has a popup that can show the error.
    // The document without one, further down, ends with IsLoaded false.
    EXPECT_TRUE(editor.IsLoaded());
    EXPECT_TRUE(popup.isShowing());
    EXPECT_EQ(popup.GetTitle(), "Error") << editor.GetBuilder()->GetLastError();
    EXPECT_EQ(popup.GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(popup.GetButton(1)->GetText(), "Reinstall");
    // What the user can act on: which file, never where in the code it was found.
    EXPECT_EQ(popup.GetMessageComponent()->GetText(),
              "The plug-in's file gui.xml is damaged: it is not a document the panel can read.");
    UiSession::RunFor(100ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "error-popup"));
    Corvane::Test::MouseClick(editor, CentreOf(*popup.GetButton(0)));
    EXPECT_FALSE(popup.isVisible());

    // "Reinstall" opens the product's page, and only an https address.
    std::vector<std::string> opened;
    // Records the addresses instead of opening them. The opener is static and captures a local by
    // reference, so it has to be set back to nullptr before the test ends.
    DeclarativeUI::SmartComponent::sUrlOpener = [&](const std::string& inUrl) { opened.push_back(inUrl); };
    // The fourth entry begins with the letters of https but is no such address, so a check of the
    // first letters alone would let it through.
    for (const char* url : {"", "http://example.com/reinstall", "file:///etc/passwd", "HTTPS-less text", "javascript:x"})
    {
        editor.mTestBuilder->mResourcesUrl = url;
        editor.mView->Reinstall();
    }
    EXPECT_TRUE(opened.empty());
    editor.mTestBuilder->mResourcesUrl = "https://example.com/reinstall";
    popup.Open();
    // This time through the popup's button, which covers the way from the click to the opener. The
    // comparison below also requires that the address was opened exactly once.
    Corvane::Test::MouseClick(editor, CentreOf(*popup.GetButton(1)));
    DeclarativeUI::SmartComponent::sUrlOpener = nullptr;
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/reinstall"});
    EXPECT_FALSE(popup.isVisible());

    // Without a popup of its own the view shows the error screen, and opens no window of its own
    // (a top-level alert inside a host's window ends a host on a bare X server).
    mEditor.reset();
    TestEditor& bare = Show(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <smartcomponent title="Panel" x="20" y="20" w="220" h="60" bg-color="FF3B4252"/><sparkles title="K"/>
        </components></gui>)", false);
    EXPECT_FALSE(bare.IsLoaded());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // The old editor was destroyed before this one was shown, and the editor itself is no
    // TopLevelWindow, so a count above 0 would mean an alert window.
    EXPECT_EQ(juce::TopLevelWindow::getNumTopLevelWindows(), 0);
    UiSession::RunFor(100ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(bare), "builder", "error-screen"));
}

TEST_F(ViewDisplay, MessagePopupTakesItsAnswerByMouseAndKey)
{
    TestEditor& editor = Show(Corvane::Test::kPopupsDocument, false);
    auto& popup = Popup<MessagePopup>("MessagePopup");
    EXPECT_FALSE(popup.isVisible());
    std::string answers;
    // Sets the popup up from scratch for each question, so one answer cannot leave anything behind
    // for the next.
    const auto ask = [&] {
        popup.SetType(PopupFrame::kWarning);
        popup.SetMessage("Replace the preset Dusty Keys?");
        // The action's return value decides whether the popup closes: true closes it, and the
        // refusing action at the end of the test returns false.
        popup.SetButton(0, "Replace", [&] { answers += "replace;"; return true; }, true, true);
        popup.SetButton(1, "Cancel", [&] { answers += "cancel;"; return true; }, true, true);
        popup.Open();
        UiSession::RunFor(50ms);
    };
    ask();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "message-popup"));
    Corvane::Test::MouseClick(editor, CentreOf(*popup.GetButton(1)));
    EXPECT_FALSE(popup.isVisible());
    ask();
    // Return answers like a click on button 0, which adds "replace;" to the answers.
    Corvane::Test::PressKey(editor, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_FALSE(popup.isVisible());
    ask();
    Corvane::Test::PressKey(editor, juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(popup.isVisible());
    // Three questions but two answers: escape closed the last one without running either action.
    EXPECT_EQ(answers, "cancel;replace;");
    // A refusing action keeps the popup open.
    popup.SetButton(0, "Try", [] { return false; }, true, true);
    popup.Open();
    Corvane::Test::MouseClick(editor, CentreOf(*popup.GetButton(0)));
    EXPECT_TRUE(popup.isVisible());
}

TEST_F(ViewDisplay, TextInputPopupTakesTypedTextAndClosesOnOkCancelAndKeys)
{
    TestEditor& editor = Show(Corvane::Test::kPopupsDocument, false);
    auto& popup = Popup<TextInputPopup>("TextInputPopup");
    std::vector<std::string> received;
    bool accept = true;
    const auto open = [&](const std::string& inText) {
        // accept is captured by reference, so the test can change the verdict while the popup is
        // open. The final 12 is the most characters the entry takes.
        popup.Setup([&](const std::string& inName) { received.push_back(inName); return accept; }, "New bank", "",
                    inText, 12);
        popup.Open();
        // The entry starts editing some time after the popup opens, and keys typed before that
        // would miss it. A failed ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(UiSession::RunUntil([&] { return popup.GetTextEntry()->IsEditing(); }, 20000ms));
    };

    open("");
    Type("  My/Bank  ");
    // The slash is refused while typing but the outer spaces stay in the entry. They are removed
    // on the way to the callback, which receives "MyBank".
    EXPECT_EQ(popup.GetTextEntry()->GetEntryText(), "  MyBank  ");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "text-input-popup"));
    Corvane::Test::MouseClick(editor, CentreOf(*popup.GetButton(0)));
    EXPECT_FALSE(popup.isVisible());

    open("Keys");
    // Typed behind the proposed text: "Keys" and these 11 characters would make 15, so the entry
    // stops at "Keys 0123456".
    Type(" 0123456789");   // at most 12 characters
    accept = false;
    // The callback receives the name and refuses it, so the popup stays open with its text. The
    // second return sends the same name again, which is why it appears twice in the list below.
    Corvane::Test::PressKey(editor, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(popup.isVisible());
    accept = true;
    Corvane::Test::PressKey(editor, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_FALSE(popup.isVisible());

    open("x");
    Corvane::Test::PressKey(editor, juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(popup.isVisible());
    open("y");
    Corvane::Test::MouseClick(editor, CentreOf(*popup.GetButton(1)));
    EXPECT_FALSE(popup.isVisible());
    // "x" and "y" are missing because neither escape nor the second button calls the callback.
    EXPECT_EQ(received, (std::vector<std::string>{"MyBank", "Keys 0123456", "Keys 0123456"}));
}

// The entry takes the keyboard half a second after the popup opened, its proposed text selected:
// a click in the entry before then, and what was typed there, are kept.
TEST_F(ViewDisplay, TextTypedInTheEntryBeforeItsDelayedFocusStays)
{
    TestEditor& editor = Show(Corvane::Test::kPopupsDocument, false);
    auto& popup = Popup<TextInputPopup>("TextInputPopup");
    popup.Setup([](const std::string&) { return true; }, "New playlist", "", "Playlist 1", 32);
    popup.SelectProposedText();
    popup.Open();
    // A timer started after the popup's with a longer period fires after it.
    struct Later : juce::Timer
    {
        bool mFired = false;
        // A juce::Timer repeats until it is stopped, so it stops itself after the first call.
        void timerCallback() override { mFired = true, stopTimer(); }
    } later;
    // 800 ms lies beyond the popup's half second, so once this has fired the delayed focus has had
    // its turn.
    later.startTimer(800);
    Corvane::Test::MouseClick(editor, CentreOf(*popup.GetTextEntry()));
    ASSERT_TRUE(popup.GetTextEntry()->GetEditor().hasKeyboardFocus(false));
    // The proposed "Playlist 1" is selected so that the D replaces it.
    popup.GetTextEntry()->GetEditor().selectAll();
    Type("D");
    ASSERT_TRUE(UiSession::RunUntil([&] { return later.mFired; }, 20000ms));
    // Had the delayed focus selected the text again, these letters would have replaced the D and
    // left "rones".
    Type("rones");
    EXPECT_EQ(popup.GetTextEntry()->GetEntryText(), "Drones");
    popup.Close();
}

TEST_F(ViewDisplay, ProgressBarPopupShowsProgressAndCancelsOnlyByItsButton)
{
    TestEditor& editor = Show(Corvane::Test::kPopupsDocument, false);
    auto& popup = Popup<ProgressBarPopup>("ProgressBarPopup");
    ASSERT_NE(popup.GetProgressBar(), nullptr);
    double progress = 0.4;
    // The bar is given the address of progress, so the variable has to live as long as the bar
    // shows it; HideProgress at the end of the test releases it first.
    popup.GetProgressBar()->ShowProgress(&progress, true, "");
    popup.SetTitle("Importing");
    popup.SetMessage("Copying the bank's samples...");
    popup.Open();
    // The bar takes the value over while messages run, so the text is waited for: 0.4 becomes
    // "40%".
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup.GetProgressBar()->GetText() == "40%"; }, 5000ms));
    EXPECT_EQ(popup.GetButton(0)->GetText(), "Cancel");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "progress-popup"));

    // Neither a click beside the popup nor escape closes it.
    Corvane::Test::MouseClick(editor, {10.0f, 290.0f});
    Corvane::Test::PressKey(editor, juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(popup.isVisible());
    // A real click of the X server's pointer on Cancel.
    int cancels = 0;
    // Set while the popup is already open, so the button must look the callback up at the click.
    popup.SetCancelCallback([&] { ++cancels; });
    // xdotool moves the pointer in screen coordinates, unlike MouseClick, which takes the
    // editor's.
    const juce::Point<int> cancel = popup.GetButton(0)->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(cancel.x), std::to_string(cancel.y), "click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !popup.isVisible(); }, 20000ms));
    EXPECT_TRUE(popup.IsCancelled());
    EXPECT_EQ(cancels, 1);

    // Opened again it stays cancelled; without a callback Cancel still closes it.
    popup.SetCancelCallback({});
    popup.Open();
    EXPECT_TRUE(popup.IsCancelled());
    Corvane::Test::MouseClick(editor, CentreOf(*popup.GetButton(0)));
    EXPECT_FALSE(popup.isVisible());
    // Still 1: the empty callback has replaced the counting one, so the second cancel called
    // nothing.
    EXPECT_EQ(cancels, 1);
    popup.GetProgressBar()->HideProgress();
}

} // namespace
