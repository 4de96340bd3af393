// The product's editor in the headless host under a private X server, as a Linux host shows it:
// the host gives the view an X11 parent window and a run loop through its frame, the editor's
// component is embedded in that window and painted there, and closing and reopening it leaves
// nothing behind and the reopened panel shows the values set while it was closed; two instances show their editors at once; a knob turned by the mouse is an edit
// the host sees, on the first screen and on the modulation matrix behind its tab; the effects'
// screens drawn through the view's OpenGL context look as the software path paints them; on a
// display without direct rendering the toolkit paints the panel, as OpenGL shows it.

#include "EditorHost.h"
#include "GestureChecks.h"

using namespace ProductTest;

namespace
{

TEST_F(EditorHost, OpensInTheHostWindowAndShowsThePanel)
{
    // Played as a live host plays (the engine draws the lines' cycles only then).
    std::string error;
    mPlugin->Unprepare();
    mPlugin->SetRealtime(true);
    ASSERT_TRUE(mPlugin->Prepare(kThreadsRate, kThreadsBlock, &error)) << error;
    OpenEditor();
    EXPECT_GT(mSize.getWidth(), 600);
    EXPECT_GT(mSize.getHeight(), 400);
    // Only the X11 embedding is offered on Linux.
    EXPECT_EQ(mView->isPlatformTypeSupported("NSView"), Steinberg::kResultFalse);
    EXPECT_EQ(mView->isPlatformTypeSupported(nullptr), Steinberg::kResultFalse);
    EXPECT_EQ(mView->attached(nullptr, kX11), Steinberg::kResultFalse);
    EXPECT_EQ(mWindow->CountChildren(), 1);
    // The host's run loop drives the plug-in's message loop while the frame is set.
    const uint64_t calls = mRunLoop->GetCallCount();
    EXPECT_TRUE(WaitFor([&] { return mRunLoop->GetCallCount() > calls + 5; }, 30s));
    // A few blocks while the editor shows: the waveform displays get the engine's cycles.
    std::vector<float> left(kThreadsBlock), right(kThreadsBlock);
    float* outputs[] = {left.data(), right.data()};
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(mPlugin->Process({}, {}, outputs, kThreadsBlock));
    const uint64_t played = mRunLoop->GetCallCount();
    EXPECT_TRUE(WaitFor([&] { return mRunLoop->GetCallCount() > played + 5; }, 30s));

    // The pointer off the panel: the message bar shows nothing.
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"mousemove", std::to_string(mSize.getWidth() / 2), std::to_string(mSize.getHeight() + 20)}));
    const juce::Image shot = Screenshot();
    ASSERT_TRUE(shot.isValid());
    EXPECT_FALSE(Corvane::Test::SavePicture(shot, "product", "editor-panel").empty());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(shot, "product", "editor-panel", {16, 0.01}));

    // The size the host asks for snaps to the panel's size.
    Steinberg::ViewRect bigger(0, 0, mSize.getWidth() + 300, mSize.getHeight() + 50);
    EXPECT_EQ(mView->checkSizeConstraint(&bigger), Steinberg::kResultOk);
    EXPECT_EQ(bigger.getWidth(), mSize.getWidth());
    EXPECT_EQ(bigger.getHeight(), mSize.getHeight());
}

TEST_F(EditorHost, ShowsTheCompressorScreenAndTheStageEditorsTheHostChooses)
{
    // The first slot holds the compressor and line 1's envelopes run on eight stages.
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    const struct
    {
        const char* mTitle;
        double mValue;
    } settings[] = {{"FX 1 Type", 8.0 / 9.0}, {"Line 1 Amp EG Mode", 0.0}, {"Line 1 DCW EG Mode", 0.0}};
    OpenEditor();
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"mousemove", std::to_string(mSize.getWidth() / 2), std::to_string(mSize.getHeight() + 20)}));
    const juce::Image before = Screenshot();
    for (const auto& setting : settings)
    {
        const Steinberg::Vst::ParamID id = FindParamByTitle(controller, setting.mTitle);
        ASSERT_NE(id, Steinberg::Vst::kNoParamId) << setting.mTitle;
        ASSERT_EQ(controller.setParamNormalized(id, setting.mValue), Steinberg::kResultOk);
    }
    // The host's switches reach the panel on later turns of the message loop.
    const juce::Image shot = SettledPictureShowing(before, "editor-panel-switched", {16, 0.01});
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(shot, "product", "editor-panel-switched", {16, 0.01}));
}

TEST_F(EditorHost, TheEffectScreensDrawnThroughOpenGLShowWhatTheSoftwarePathPaints)
{
    // The host puts each effect with a screen into the first slot: its page with its screen (the
    // filter screens' fills drawn with OpenGL into their textures), as the software path paints it.
    const SoftwareOpenGLAllowed openGL;
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    const Steinberg::Vst::ParamID type = FindParamByTitle(controller, "FX 1 Type");
    ASSERT_NE(type, Steinberg::Vst::kNoParamId);
    const juce::Rectangle<int> section = PanelBounds("Effects");
    ASSERT_FALSE(section.isEmpty());
    OpenEditor();
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"mousemove", std::to_string(mSize.getWidth() / 2), std::to_string(mSize.getHeight() + 20)}));
    const struct
    {
        int mType;
        std::string mPage;
    } pages[] = {{3, "Chorus"},    {4, "Phaser"},     {5, "Flanger"}, {6, "Filter"},
                 {1, "Reverb"},    {7, "Overdrive"},  {8, "Compressor"}, {2, "Delay"},
                 {9, "BitCrusher"}};
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.mPage);
        ASSERT_EQ(controller.setParamNormalized(type, page.mType / 9.0), Steinberg::kResultOk);
        const juce::Image painted = juce::ImageFileFormat::loadFrom(juce::File(
            std::string(LUMO_SOURCE_DIR) + "/tests/product/pictures/effect-page-" + page.mPage + ".png"));
        ASSERT_TRUE(painted.isValid());
        juce::Image drawn;
        WaitFor(
            [&] {
                drawn = SettledPicture(section);
                return Corvane::Test::ComparePictures(drawn, painted, 16).mShare < 0.01;
            },
            30s);
        EXPECT_TRUE(Corvane::Test::PicturesMatch(drawn, painted, "product", "editor-effect-page-" + page.mPage,
                                                 {16, 0.01}));
    }
}

TEST_F(EditorHost, WithoutDirectRenderingTheToolkitPaintsWhatOpenGLShows)
{
    // The private X server offers no direct rendering: the editor makes no OpenGL context (no
    // render thread of its own) and the toolkit paints the panel.
    const auto renderThreads = [] {
        const std::vector<std::string> names = ThreadNames();
        return std::count(names.begin(), names.end(), "OpenGL Renderer");
    };
    const auto before = renderThreads();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1260", "1010"}));
    OpenEditor();
    const juce::Image painted = Screenshot();
    ASSERT_TRUE(painted.isValid());
    EXPECT_EQ(renderThreads(), before);
    CloseEditor();
    // With the software rasteriser allowed the same panel comes through the view's OpenGL context.
    const SoftwareOpenGLAllowed openGL;
    OpenEditor();
    EXPECT_TRUE(WaitFor([&] { return renderThreads() > before; }, 10s));
    EXPECT_TRUE(Corvane::Test::PicturesMatch(Screenshot(), painted, "product", "editor-panel-opengl", {16, 0.01}));
}

TEST_F(EditorHost, AKnobTurnedByTheMouseIsAnEditTheHostAndTheEngineHear)
{
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    const Steinberg::Vst::ParamID volume = FindParamByTitle(controller, "Master Volume");
    ASSERT_NE(volume, Steinberg::Vst::kNoParamId);
    const juce::Rectangle<int> knob = PanelBounds("Master Volume");
    ASSERT_FALSE(knob.isEmpty()) << "the panel has no control titled Master Volume";
    ASSERT_EQ(controller.setParamNormalized(volume, 0.2), Steinberg::kResultOk);
    OpenEditor();
    const juce::Image panel = Screenshot();
    const juce::Image before = panel.getClippedImage(knob);

    // The host's automation moves the knob on the screen.
    ASSERT_EQ(controller.setParamNormalized(volume, 0.4), Steinberg::kResultOk);
    const juce::Image moved = SettledPictureChangedIn(panel, knob).getClippedImage(knob);
    EXPECT_GT(Corvane::Test::ComparePictures(moved, before, 16).mDifferingPixels, 20);
    const double quiet = RenderNoteLevel(*mPlugin);
    mPlugin->GetHostContext()->TakeEdits();

    // A drag upwards with the X server's own mouse: one edit from begin to end, the value up.
    const std::vector<Corvane::Host::HostContext::Edit> edits = DragUp(knob.getCentre(), volume);
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().kind, 'b');
    for (size_t i = 1; i + 1 < edits.size(); ++i)
        EXPECT_EQ(edits[i].kind, 'p') << i;
    const double turned = controller.getParamNormalized(volume);
    EXPECT_GT(turned, 0.5);
    EXPECT_NEAR(edits[edits.size() - 2].value, turned, 1e-6);
    const double loud = RenderNoteLevel(*mPlugin);
    EXPECT_GT(loud, quiet * 1.5) << "loud " << loud << " quiet " << quiet;
}

TEST_F(EditorHost, TheMatrixTabShowsTheMatrixWhoseKnobsEditTheirRoutes)
{
    // The modulation section opens on its LFOs; a click on the Matrix tab shows the grid of routes.
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    const Steinberg::Vst::ParamID route = FindParamByTitle(controller, "Mod: Velocity > Line 2 Level");
    ASSERT_NE(route, Steinberg::Vst::kNoParamId);
    const juce::Rectangle<int> section = PanelBounds("Modulation");
    const juce::Rectangle<int> tab = PanelBounds("Modulation Matrix Tab");
    const juce::Rectangle<int> knob = PanelBounds("Matrix Cell 1 Line 2 Level");
    ASSERT_FALSE(section.isEmpty() || tab.isEmpty() || knob.isEmpty());
    OpenEditor();
    const auto pointerOff = [&] {
        return Corvane::Test::XdoTool(
            {"mousemove", std::to_string(mSize.getWidth() / 2), std::to_string(mSize.getHeight() + 20)});
    };
    ASSERT_TRUE(pointerOff());
    const juce::Image lfos = SettledPicture(section);
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"mousemove", std::to_string(tab.getCentreX()), std::to_string(tab.getCentreY())}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    ASSERT_TRUE(pointerOff());
    const auto changed = [&] {
        return Corvane::Test::ComparePictures(SettledPicture(section), lfos, 16).mDifferingPixels > 500;
    };
    ASSERT_TRUE(WaitFor(changed, 30s)) << "the Matrix tab did not change the section";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(section), "product", "editor-panel-matrix", {16, 0.01}));

    // A drag on a knob of the grid (the first page, velocity in the first column) is one edit of
    // its route, its amount up from none.
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(route), 0.5);
    mPlugin->GetHostContext()->TakeEdits();
    const std::vector<Corvane::Host::HostContext::Edit> edits = DragUp(knob.getCentre(), route);
    const double turned = controller.getParamNormalized(route);
    EXPECT_GT(turned, 0.6);
    ExpectOneGesture(edits, route, turned);
}

TEST_F(EditorHost, FollowsTheHostContentScale)
{
    OpenEditor();
    Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling(mView.get());
    ASSERT_TRUE(scaling);
    const size_t requests = mFrame->GetRequests().size();
    EXPECT_EQ(scaling->setContentScaleFactor(2.0f), Steinberg::kResultOk);
    // The view asks the host for twice the size and reports it.
    ASSERT_GT(mFrame->GetRequests().size(), requests);
    EXPECT_EQ(mFrame->GetRequests().back().getWidth(), 2 * mSize.getWidth());
    Steinberg::ViewRect scaled;
    ASSERT_EQ(mView->getSize(&scaled), Steinberg::kResultOk);
    EXPECT_EQ(scaled.getWidth(), 2 * mSize.getWidth());
    EXPECT_EQ(scaled.getHeight(), 2 * mSize.getHeight());
    EXPECT_EQ(scaling->setContentScaleFactor(0.0f), Steinberg::kResultFalse);
    EXPECT_EQ(scaling->setContentScaleFactor(1.0f), Steinberg::kResultOk);
    ASSERT_EQ(mView->getSize(&scaled), Steinberg::kResultOk);
    EXPECT_EQ(scaled.getWidth(), mSize.getWidth());
}

// A size that does not fit the screen is not offered to a host that asks: on this 1280x1024
// screen a host asking for 150 % hears the largest size that fits it.
TEST_F(EditorHost, AHostAskingForASizeLargerThanTheScreenHearsTheLargestThatFits)
{
    OpenEditor();
    Steinberg::ViewRect proposed(0, 0, 1800, 1219);
    ASSERT_EQ(mView->checkSizeConstraint(&proposed), Steinberg::kResultOk);
    EXPECT_EQ(proposed.getWidth(), 1200);
    EXPECT_EQ(proposed.getHeight(), 790);
}

TEST_F(EditorHost, ClosingAndReopeningTwentyTimesLeavesNothingBehind)
{
    // The first opening starts what the process keeps: the toolkit's timer and, once the view's
    // OpenGL context is made, the software GL driver's threads, all there by the first painted
    // panel.
    const SoftwareOpenGLAllowed openGL;
    // What the host's run loop held before any view opened it holds again once the last one
    // closed: the display connection opened meanwhile is watched only while a view shows.
    const size_t unopened = mRunLoop->GetRegistrationCount();
    OpenEditor();
    EXPECT_TRUE(WaitFor([&] { return mRunLoop->GetRegistrationCount() > unopened; }, 5s))
        << "the display connection is not watched while the view shows";
    ASSERT_TRUE(WaitFor([] { return HasThreadNamed("llvmpipe-0"); }, 5s));
    ASSERT_TRUE(Screenshot().isValid());
    CloseEditor();
    const std::vector<std::string> before = ThreadNames();
    const size_t threads = before.size();
    // The run loop watches the module's loop (its timer and wake-up) and the toolkit's descriptors.
    EXPECT_TRUE(WaitFor([&] { return mRunLoop->GetRegistrationCount() == unopened; }, 5s))
        << mRunLoop->GetRegistrationCount() << " registrations, " << unopened << " before the first view";
    for (int i = 0; i < 20; ++i)
    {
        OpenEditor();
        ASSERT_EQ(mWindow->CountChildren(), 1) << "opening " << i;
        std::this_thread::sleep_for(20ms);
        CloseEditor();
    }
    // The OpenGL render threads end with their contexts; the run loop keeps only its own timer.
    EXPECT_TRUE(WaitFor([&] { return ThreadNames().size() <= threads; }, 5s))
        << ThreadNames().size() << " threads, " << threads << " before: " << ::testing::PrintToString(ThreadNames()) << " / " << ::testing::PrintToString(before);
    EXPECT_TRUE(WaitFor([&] { return mRunLoop->GetRegistrationCount() == unopened; }, 5s))
        << mRunLoop->GetRegistrationCount() << " registrations, " << unopened << " before the first view";
}

TEST_F(EditorHost, AReopenedEditorShowsTheValuesSetWhileClosedAndFollowsTheHost)
{
    // The interface outlives its view: values set while no view shows reach it all the same.
    const juce::Rectangle<int> knob = PanelBounds("Line 1 DCW");
    ASSERT_FALSE(knob.isEmpty());
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    const Steinberg::Vst::ParamID dcw = FindParamByTitle(controller, "Line 1 DCW");
    ASSERT_NE(dcw, Steinberg::Vst::kNoParamId);
    const double initial = controller.getParamNormalized(dcw);
    const double other = initial < 0.5 ? 0.9 : 0.1;
    // The pointer off the panel: no hover shows a value.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1260", "1010"}));
    const auto differing = [](const juce::Image& inA, const juce::Image& inB) {
        return Corvane::Test::ComparePictures(inA, inB, 16).mDifferingPixels;
    };
    OpenEditor();
    const juce::Image atStart = SettledPicture(knob);
    const juce::Image panelAtStart = Screenshot();
    CloseEditor();
    // What a closed editor gives back (the rasterised glyphs among it) is made again: the panel
    // is drawn as at the first opening.
    OpenEditor();
    const juce::Image reopened = Screenshot();
    EXPECT_FALSE(Corvane::Test::SavePicture(reopened, "product", "editor-reopened").empty());
    EXPECT_EQ(differing(reopened, panelAtStart), 0) << "the reopened editor draws otherwise than the first opening";
    CloseEditor();

    ASSERT_EQ(controller.setParamNormalized(dcw, other), Steinberg::kResultOk);
    OpenEditor();
    EXPECT_EQ(mWindow->CountChildren(), 1);
    EXPECT_GT(differing(SettledPicture(knob), atStart), 20) << "the reopened editor showed the value from before";
    ASSERT_EQ(controller.setParamNormalized(dcw, initial), Steinberg::kResultOk);
    EXPECT_TRUE(WaitFor([&] { return differing(SettledPicture(knob), atStart) == 0; }, 30s))
        << "the reopened editor's knob did not follow its host";
}

TEST_F(EditorHost, TwoInstancesShowTheirOwnEditorsAtOnce)
{
    // A second instance of the module in the same host and run loop, its editor in a window of its
    // own lower on the screen: the first panel's line 1 stays uncovered above it.
    const juce::Rectangle<int> knob = PanelBounds("Line 1 DCW");
    ASSERT_FALSE(knob.isEmpty());
    constexpr int kSecondY = 400;
    const juce::Rectangle<int> secondKnob = knob + juce::Point<int>(0, kSecondY);
    OpenEditor();
    std::unique_ptr<Vst3Plugin> second = PreparedInstance(*mModule, mRunLoop.get());
    ASSERT_TRUE(second);
    auto frame = Steinberg::owned(new HostPlugFrame());
    frame->SetRunLoop(mRunLoop.get());
    Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(second->GetController()->createView("editor"));
    ASSERT_TRUE(view);
    ASSERT_EQ(view->setFrame(frame.get()), Steinberg::kResultTrue);
    HostWindow window(mDisplay);
    window.Resize(mSize.getWidth(), mSize.getHeight());
    window.Move(0, kSecondY);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(window.GetId()), kX11), Steinberg::kResultOk);
    EXPECT_EQ(window.CountChildren(), 1);
    EXPECT_EQ(mWindow->CountChildren(), 1);
    // The pointer off both panels: no hover shows a value.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1260", "1010"}));

    const auto differing = [](const juce::Image& inA, const juce::Image& inB) {
        return Corvane::Test::ComparePictures(inA, inB, 16).mDifferingPixels;
    };
    Steinberg::Vst::IEditController& firstController = *mPlugin->GetController();
    Steinberg::Vst::IEditController& secondController = *second->GetController();
    const Steinberg::Vst::ParamID dcw = FindParamByTitle(firstController, "Line 1 DCW");
    ASSERT_NE(dcw, Steinberg::Vst::kNoParamId);
    const double initial = secondController.getParamNormalized(dcw);
    const double other = initial < 0.5 ? 0.9 : 0.1;
    const juce::Image firstAtStart = SettledPicture(knob), secondAtStart = SettledPicture(secondKnob);

    // Each knob follows its own instance's value.
    ASSERT_EQ(secondController.setParamNormalized(dcw, other), Steinberg::kResultOk);
    EXPECT_TRUE(WaitFor([&] { return differing(SettledPicture(secondKnob), secondAtStart) > 20; }, 30s))
        << "the second editor's knob did not follow its host";
    EXPECT_EQ(differing(SettledPicture(knob), firstAtStart), 0) << "the first editor showed the second's value";
    ASSERT_EQ(firstController.setParamNormalized(dcw, other), Steinberg::kResultOk);
    EXPECT_TRUE(WaitFor([&] { return differing(SettledPicture(knob), firstAtStart) > 20; }, 30s))
        << "the first editor's knob did not follow its host";

    // Closing the first editor leaves the second one working.
    CloseEditor();
    ASSERT_EQ(secondController.setParamNormalized(dcw, initial), Steinberg::kResultOk);
    EXPECT_TRUE(WaitFor([&] { return differing(SettledPicture(secondKnob), secondAtStart) == 0; }, 30s))
        << "the second editor stopped following its host once the first closed";
    EXPECT_EQ(window.CountChildren(), 1);
    view->removed();
    view->setFrame(nullptr);
    view = nullptr;
    EXPECT_EQ(window.CountChildren(), 0);
}

TEST_F(EditorHost, TerminateReleasesTheEditorAHostStillHolds)
{
    OpenEditor();
    // A host that terminates before it releases the view: the view shows nothing from then on.
    mView->removed();
    mPlugin.reset();
    Steinberg::ViewRect size;
    EXPECT_EQ(mView->getSize(&size), Steinberg::kResultFalse);
    mView->setFrame(nullptr);
    mView = nullptr;
}

} // namespace

TEST_F(EditorHost, AScaledPanelIsDrawnWholeAtItsScale)
{
    // As a host with a user-interface scale opens the editor: the scale, the size it then asks
    // for, the window.
    const juce::Image reference = juce::ImageFileFormat::loadFrom(
        juce::File(std::string(LUMO_SOURCE_DIR) + "/tests/product/pictures/editor-panel.png"));
    ASSERT_TRUE(reference.isValid());
    mView = Steinberg::owned(mPlugin->GetController()->createView("editor"));
    ASSERT_TRUE(mView);
    ASSERT_EQ(mView->setFrame(mFrame.get()), Steinberg::kResultTrue);
    Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling(mView.get());
    ASSERT_TRUE(scaling);
    ASSERT_EQ(scaling->setContentScaleFactor(0.75f), Steinberg::kResultOk);
    ASSERT_EQ(mView->getSize(&mSize), Steinberg::kResultOk);
    ASSERT_EQ(mSize.getWidth(), juce::roundToInt(0.75f * float(reference.getWidth())));
    ASSERT_EQ(mView->onSize(&mSize), Steinberg::kResultOk);
    mWindow = std::make_unique<HostWindow>(mDisplay);
    mWindow->Resize(mSize.getWidth(), mSize.getHeight());
    ASSERT_EQ(mView->attached(reinterpret_cast<void*>(mWindow->GetId()), kX11), Steinberg::kResultOk);
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"mousemove", std::to_string(mSize.getWidth() / 2), std::to_string(mSize.getHeight() + 20)}));

    // The whole panel, smaller (the layout keeps no transform of its own, so the scale stays
    // through it), not its top left corner at full size. A loaded machine may pause while it
    // paints the panel: the picture is taken once the panel shows, or when the wait gives up.
    const juce::Image expected =
        reference.rescaled(mSize.getWidth(), mSize.getHeight(), juce::Graphics::highResamplingQuality);
    const juce::Rectangle<int> all(0, 0, mSize.getWidth(), mSize.getHeight());
    WaitFor([&] { return Corvane::Test::ComparePictures(Corvane::Test::CaptureScreen(all), expected, 48).mShare < 0.05; },
            30s);
    const juce::Image scaled = Screenshot();
    EXPECT_FALSE(Corvane::Test::SavePicture(scaled, "product", "editor-panel-scaled").empty());
    const Corvane::Test::PictureDifference difference = Corvane::Test::ComparePictures(scaled, expected, 48);
    EXPECT_TRUE(difference.mSizesMatch);
    EXPECT_LT(difference.mShare, 0.05) << difference.mDifferingPixels << " pixels differ";

    // Back at its own size while it shows: the panel as at first.
    ASSERT_EQ(scaling->setContentScaleFactor(1.0f), Steinberg::kResultOk);
    ASSERT_EQ(mView->getSize(&mSize), Steinberg::kResultOk);
    ASSERT_EQ(mView->onSize(&mSize), Steinberg::kResultOk);
    mWindow->Resize(mSize.getWidth(), mSize.getHeight());
    // The full-size paint follows the resize: picture it once it has arrived.
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPictureShowing(scaled, "editor-panel", {16, 0.01}), "product",
                                              "editor-panel", {16, 0.01}));
}

TEST_F(EditorHost, TheScopePageShowsTheWaveformAndSpectrumOfAHeldNote)
{
    // Played as a live host plays, with the editor open: the Scope switch of the master section
    // shows the page, and a held A draws its waveform and its partials there.
    std::string error;
    mPlugin->Unprepare();
    mPlugin->SetRealtime(true);
    ASSERT_TRUE(mPlugin->Prepare(kThreadsRate, kThreadsBlock, &error)) << error;
    const juce::Rectangle<int> tab = PanelBounds("Output Scope Tab");
    const juce::Rectangle<int> scope = PanelBounds("Output Scope");
    const juce::Rectangle<int> spectrum = PanelBounds("Output Spectrum");
    const juce::Rectangle<int> page = PanelBounds("Output Scope Page");
    ASSERT_FALSE(tab.isEmpty() || scope.isEmpty() || spectrum.isEmpty() || page.isEmpty());
    OpenEditor();
    Screenshot();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(tab.getCentreX()), std::to_string(tab.getCentreY())}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"mousemove", std::to_string(mSize.getWidth() / 2), std::to_string(mSize.getHeight() + 20)}));
    const juce::Image quiet = SettledPicture(page);

    std::vector<float> left(kThreadsBlock), right(kThreadsBlock);
    float* outputs[] = {left.data(), right.data()};
    // The note holds its level, loud enough to fill the scope's height.
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    std::vector<Corvane::Host::ParameterChange> loud;
    for (const auto& [title, value] : {std::pair<const char*, double>{"Line 1 Amp EG Sustain", 1.0}, {"Master Volume", 0.7}})
    {
        const Steinberg::Vst::ParamID id = FindParamByTitle(controller, title);
        ASSERT_NE(id, Steinberg::Vst::kNoParamId) << title;
        ASSERT_EQ(controller.setParamNormalized(id, value), Steinberg::kResultOk);
        loud.push_back({id, 0, value});
    }
    ASSERT_TRUE(mPlugin->Process({}, loud, outputs, kThreadsBlock));
    // Rows of the area that hold a pixel brighter in green than in red by much: the trace's and
    // the spectrum's colour over the dark screens.
    const auto greenRows = [](const juce::Image& inImage, juce::Rectangle<int> inArea) {
        int rows = 0;
        for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
            for (int x = inArea.getX(); x < inArea.getRight(); ++x)
                if (const juce::Colour c = inImage.getPixelAt(x, y); c.getGreen() > 150 && c.getGreen() > c.getRed() + 80)
                {
                    ++rows;
                    break;
                }
        return rows;
    };
    const juce::Rectangle<int> scopeInPage = scope - page.getPosition();
    const juce::Rectangle<int> spectrumInPage = spectrum - page.getPosition();
    const int quietScopeRows = greenRows(quiet, scopeInPage);
    juce::Image playing;
    const auto start = std::chrono::steady_clock::now();
    int64_t played = 0;
    bool first = true;
    const bool shown = WaitFor(
        [&] {
            const double due = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * kThreadsRate;
            for (; double(played) < due; played += kThreadsBlock)
            {
                std::vector<Corvane::Host::MidiMessage> midi;
                if (first)
                    midi.push_back({0, {0x90, 57, 100}});
                first = false;
                if (!mPlugin->Process(midi, {}, outputs, kThreadsBlock))
                    return false;
            }
            playing = Corvane::Test::CaptureScreen(page);
            return greenRows(playing, scopeInPage) > quietScopeRows + 20 && greenRows(playing, spectrumInPage) > 30;
        },
        30s);
    EXPECT_FALSE(Corvane::Test::SavePicture(playing, "product", "editor-output-scope").empty());
    EXPECT_TRUE(shown) << "scope rows " << greenRows(playing, scopeInPage) << " (quiet " << quietScopeRows
                       << "), spectrum rows " << greenRows(playing, spectrumInPage);
}
