/*
 * Builds GUI documents into live editors for display tests and reads back what they put on the
 * screen. TestEditor replaces its view and builder at each Rebuild, which its constructor also
 * runs. The fixture keeps one gui.xml in a temporary folder and owns the editors opened on it
 * until TearDown. A test calls WriteGui before OpenEditor, because the document is built while the
 * editor is constructed.
 */
#include "tests/builder/ViewTestSupport.h"

#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace Corvane::Test
{

// The three popups share one centre, so they overlap when shown together: 80 + 240 / 2 = 200
// across, and 60 + 130 / 2 = 55 + 140 / 2 = 125 down.
const char* const kPopupsDocument = R"(<gui><components x="0" y="0" w="PW" h="PH">
  <smartcomponent title="Panel" x="20" y="20" w="220" h="60" bg-color="FF3B4252" rounded-corners-size="8"
    text="Cutoff" text-color="FFFFFFFF" text-fontsize="18"/>
  <smartcomponent title="Strip" x="20" y="PYE+10" w="360" h="12" bg-color="FF88C0D0"/>
  <message-popup title="MessagePopup" x="80" y="60" w="240" h="130" bg-color="FF23252B" border-color="FF6A6F7A" border="1">
    <label title="MessagePopup Title Icon" x="10" y="8" w="20" h="22" text-color="FFE5A50A" text-font="Corvane.ttf"/>
    <label title="MessagePopup Title" x="34" y="8" w="196" h="22" text-color="FFFFFFFF" text-fontsize="16"/>
    <label title="MessagePopup Message" x="10" y="38" w="220" h="40" text-color="FFD8DEE9" text-multiline="1"/>
    <label title="MessagePopup Buttons 1" x="140" y="96" w="90" h="24" bg-color="FF5E81AC" text-color="FFFFFFFF"/>
    <label title="MessagePopup Buttons 2" x="10" y="96" w="90" h="24" bg-color="FF4C566A" text-color="FFFFFFFF"/>
  </message-popup>
  <text-input-popup title="TextInputPopup" x="80" y="60" w="240" h="130" bg-color="FF23252B" border-color="FF6A6F7A" border="1">
    <label title="TextInputPopup Title" x="10" y="8" w="220" h="22" text-color="FFFFFFFF" text-fontsize="16"/>
    <label title="TextInputPopup Message" x="10" y="34" w="220" h="10" text-color="FFD8DEE9"/>
    <textbox title="TextInputPopup Text Entry" x="10" y="50" w="220" h="26" editable="true" bg-color="FF1E1E1E"
             border="1" border-thickness="1" border-color="FF5A5A5A" focused-border-color="FF88C0D0"/>
    <label title="TextInputPopup Buttons 1" x="140" y="96" w="90" h="24" bg-color="FF5E81AC" text-color="FFFFFFFF"/>
    <label title="TextInputPopup Buttons 2" x="10" y="96" w="90" h="24" bg-color="FF4C566A" text-color="FFFFFFFF"/>
  </text-input-popup>
  <progressbar-popup title="ProgressBarPopup" x="80" y="55" w="240" h="140" bg-color="FF23252B" border-color="FF6A6F7A" border="1">
    <label title="ProgressBarPopup Title" x="10" y="8" w="220" h="22" text-color="FFFFFFFF" text-fontsize="16"/>
    <label title="ProgressBarPopup Message" x="10" y="34" w="220" h="18" text-color="FFD8DEE9"/>
    <progressbar title="ProgressBarPopup ProgressBar" x="10" y="76" w="220" h="18" bg-color="FF1E1E1E" fg-color="FF4F9D69"
                 text-color="FFFFFFFF" rounded-corners="a" rounded-corners-size="6"/>
    <label title="ProgressBarPopup Buttons 1" x="75" y="106" w="90" h="24" bg-color="FF4C566A" text-color="FFFFFFFF"/>
  </progressbar-popup>
</components></gui>)";

TestEditor::TestEditor(std::string inGuiPath, std::function<std::unique_ptr<JuceCorvaneLib::ViewComp>()> inMakeView,
                       std::map<uint32_t, TestParam> inParams, TestBuilder::CustomComponents inCustom)
    : BaseView(nullptr, nullptr, true), mGuiPath(std::move(inGuiPath)), mParams(std::move(inParams)),
      mMakeView(std::move(inMakeView)), mCustom(std::move(inCustom))
{
    setSize(400, 300);
    // mWithOpenGL is still false here, so this first build makes no OpenGL context.
    Rebuild();
    // The build above counted itself; from zero, mRebuilds tells only the later ones.
    mRebuilds = 0;
}

TestEditor::~TestEditor()
{
    // The context goes while the view and builder still exist. The base view's pointers are then
    // cleared before their objects are destroyed, and the builder goes before the view it points
    // to.
    if (mView != nullptr)
        mView->DeleteOpenGLContext();
    SetViewComponent(nullptr);
    SetBuilder(nullptr);
    mTestBuilder.reset();
    mView.reset();
}

void TestEditor::Rebuild()
{
    ++mRebuilds;
    if (mView != nullptr)
        mView->DeleteOpenGLContext();
    SetViewComponent(nullptr);
    SetBuilder(nullptr);
    mTestBuilder.reset();
    // The new view is made before the assignment destroys the old one, so the two exist together
    // for a moment.
    mView = mMakeView ? mMakeView() : std::make_unique<JuceCorvaneLib::ViewComp>("View Component");
    mView->setSize(400, 300);
    mTestBuilder = std::make_unique<TestBuilder>(mView.get(), 0);
    // Set before BuildUI, which needs them. Each build starts from the editor's own parameters, so
    // values changed in the previous builder are lost.
    mTestBuilder->mParams = mParams;
    mTestBuilder->mCustomComponents = mCustom;
    SetBuilder(mTestBuilder.get());
    mTestBuilder->BuildUI(mGuiPath, "");
    // Pictures of the error show the document by its file name, not by its temporary folder.
    mTestBuilder->ShortenDocumentInError(mGuiPath);
    mView->SetBaseView(this);
    if (mWithOpenGL)
        mView->CreateOpenGLContext();
}

void EditorPathsTest::SetUp()
{
    UseBuiltContent();
    // mkdtemp writes the folder's name over the six X characters, so this must be a writable
    // array.
    char pattern[] = "/tmp/editor-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mFolder = pattern;
}

void EditorPathsTest::TearDown()
{
    mEditors.clear();
    std::error_code ignored;
    // With an error code given, a failed removal neither throws nor fails the test.
    std::filesystem::remove_all(mFolder, ignored);
}

void EditorPathsTest::WriteGui(const std::string& inDocument)
{
    // The temporary stream closes at the end of this statement, so the text is on file before an
    // editor reads it. Editors already open keep their old build until Rebuild.
    std::ofstream(mFolder + "/gui.xml") << inDocument;
}

TestEditor& EditorPathsTest::OpenEditor(const std::map<uint32_t, TestParam>& inParams, bool inOpenGL,
                                        juce::Point<int> inAt)
{
    // Editors are held by pointer, so references returned earlier stay valid as the vector grows.
    mEditors.push_back(std::make_unique<TestEditor>(mFolder + "/gui.xml", nullptr, inParams));
    TestEditor& editor = *mEditors.back();
    editor.setTopLeftPosition(inAt);
    editor.addToDesktop(0);
    editor.setVisible(true);
    // mWithOpenGL stays false, so a later Rebuild drops this context without making another unless
    // the test sets the flag.
    if (inOpenGL)
        editor.mView->CreateOpenGLContext();
    return editor;
}

juce::Image EditorPathsTest::ScreenAfterFrame(TestEditor& inEditor)
{
    // A frame counted as drawn may not have reached the server's copy of the window yet when the
    // screen is read, and a display may take its first frames to show its data: frames are drawn
    // until two in a row leave the same pixels on the screen (a view that keeps moving gets the
    // last of a few).
    juce::Image previous;
    for (int frame = 0; frame < 8; ++frame)
    {
        // Read before the repaint request: a frame drawn right after it would otherwise be counted
        // already, and the wait would miss it.
        const int64_t frames = inEditor.mView->GetFrameCount();
        if (juce::OpenGLContext* context = inEditor.mView->GetDrawingState().mOpenGLContext)
            context->triggerRepaint();
        if (!UiSession::RunUntil([&] { return inEditor.mView->GetFrameCount() > frames; }, std::chrono::seconds(20)))
        {
            ADD_FAILURE() << "no OpenGL frames: is Mesa's GLX installed? context " << inEditor.mView->HasOpenGLContext();
            break;
        }
        juce::Image screen = CaptureScreen(inEditor.getScreenBounds());
        // The first pass has nothing to compare with, so the earliest return is after the second
        // frame.
        if (previous.isValid() && ComparePictures(screen, previous, 0).mDifferingPixels == 0)
            return screen;
        previous = screen;
    }
    // Reached after eight frames without a matching pair, or after a timeout, possibly before any
    // capture.
    return previous.isValid() ? previous : CaptureScreen(inEditor.getScreenBounds());
}

} // namespace Corvane::Test
