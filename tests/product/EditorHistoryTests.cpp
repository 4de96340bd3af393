// The undo history in the product's editor opened by the headless host from the bundle, on a
// private X server whose screen holds the largest size: two knob turns, Undo and Redo in the bar,
// then History widens the window by the list's strip at every size (the view asks the host for
// the wider window), where a click on a row jumps the history; the values are those the host
// reads.

#include "BoundElements.h"
#include "EditorHost.h"

using namespace ProductTest;

namespace
{

class EditorHistory : public EditorHostOwnSettings
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(3000, 1700); }

    double Value(Steinberg::Vst::ParamID inId) { return mPlugin->GetController()->getParamNormalized(inId); }
    bool HostReads(Steinberg::Vst::ParamID inId, double inValue)
    {
        return WaitFor([&] { return std::abs(Value(inId) - inValue) < 1e-6; }, 20s);
    }
    // A click with the X server's pointer at a point of the panel's layout at the zoom shown.
    void ClickAt(juce::Point<int> inLayout, double inZoom = 1.0)
    {
        const juce::Point<int> at(juce::roundToInt(inLayout.x * inZoom), juce::roundToInt(inLayout.y * inZoom));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}));
    }
    void PointerOff()
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "2950", "1590"}));
    }
    // The view's next request to the host: the window takes it; the request.
    Steinberg::ViewRect FollowNextRequest(size_t inRequestsBefore)
    {
        EXPECT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > inRequestsBefore; }, 30s));
        mSize = mFrame->GetRequests().back();
        mWindow->Resize(mSize.getWidth(), mSize.getHeight());
        return mSize;
    }
    // A zoom asks for the zoomed panel and then for it widened by the strip: the host follows the
    // requests until the last one is of that width.
    Steinberg::ViewRect FollowRequestsTo(size_t inRequestsBefore, int inWidth)
    {
        EXPECT_TRUE(WaitFor([&] {
            return mFrame->GetRequests().size() > inRequestsBefore && mFrame->GetRequests().back().getWidth() == inWidth;
        }, 30s));
        return FollowNextRequest(inRequestsBefore);
    }
    // The strip of the history list and the panel's right part beside it, once settled, at the zoom.
    juce::Image StripPicture(double inZoom)
    {
        const juce::Image before = Corvane::Test::CaptureScreen({0, 0, mSize.getWidth(), mSize.getHeight()});
        const juce::Rectangle<int> all(0, 0, mSize.getWidth(), mSize.getHeight());
        const juce::Image window = SettledPicture(all);
        const int left = juce::roundToInt(1000 * inZoom);
        return window.getClippedImage({left, 0, mSize.getWidth() - left, juce::roundToInt(400 * inZoom)});
    }
    // The row's centre in the panel's layout (the list shows its top rows).
    static juce::Point<int> Row(int inRow)
    {
        const juce::Rectangle<int> list = PanelBounds("Undo History List");
        return {list.getX() + 60, list.getY() + 24 * inRow + 12};
    }
};

} // namespace

TEST_F(EditorHistory, ButtonsAndTheWidenedListStepTheHistoryAtEverySize)
{
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    const Steinberg::Vst::ParamID volume = FindParamByTitle(controller, "Master Volume");
    const Steinberg::Vst::ParamID portamento = FindParamByTitle(controller, "Glide");
    ASSERT_NE(volume, Steinberg::Vst::kNoParamId);
    ASSERT_NE(portamento, Steinberg::Vst::kNoParamId);
    for (const char* title : {"Master Volume", "Portamento", "Undo", "Redo", "ShowHistory", "Undo History List"})
        ASSERT_FALSE(PanelBounds(title).isEmpty()) << title;
    OpenEditor();
    ASSERT_EQ(mSize.getWidth(), 1200);
    const auto historyOpens = UndoHistoryOpens();
    PointerOff();
    Screenshot();
    std::this_thread::sleep_until(historyOpens);

    // Two turns, each settled on the screen before the next (two steps of the history).
    const double volume0 = Value(volume), portamento0 = Value(portamento);
    ASSERT_GE(DragUp(PanelBounds("Master Volume").getCentre(), volume).size(), 3u);
    PointerOff();
    Screenshot();
    ASSERT_GE(DragUp(PanelBounds("Portamento").getCentre(), portamento).size(), 3u);
    const double volume1 = Value(volume), portamento1 = Value(portamento);
    ASSERT_GT(volume1, volume0);
    ASSERT_GT(portamento1, portamento0);

    // Undo takes the second turn back, Redo makes it again.
    ClickAt(PanelBounds("Undo").getCentre());
    EXPECT_TRUE(HostReads(portamento, portamento0));
    EXPECT_DOUBLE_EQ(Value(volume), volume1);
    ClickAt(PanelBounds("Redo").getCentre());
    EXPECT_TRUE(HostReads(portamento, portamento1));

    // History widens the window by the strip of the list.
    size_t requests = mFrame->GetRequests().size();
    ClickAt(PanelBounds("ShowHistory").getCentre());
    Steinberg::ViewRect size = FollowNextRequest(requests);
    EXPECT_EQ(size.getWidth(), 1460);
    EXPECT_EQ(size.getHeight(), 790);
    PointerOff();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(StripPicture(1.0), "product", "history-strip-100", {16, 0.01}));

    // The first row goes back before both turns, the last forward after them.
    ClickAt(Row(0));
    EXPECT_TRUE(HostReads(volume, volume0));
    EXPECT_TRUE(HostReads(portamento, portamento0));
    ClickAt(Row(2));
    EXPECT_TRUE(HostReads(volume, volume1));
    EXPECT_TRUE(HostReads(portamento, portamento1));

    // The zoom keys keep the strip: each size is widened by the strip at that size.
    ClickAt({1040, 428});
    const struct
    {
        double mZoom;
        int mWidth, mHeight;
        const char* mPicture;
    } sizes[] = {{1.5, 2190, 1185, "history-strip-150"}, {2.0, 2920, 1580, "history-strip-200"}};
    for (const auto& step : sizes)
    {
        SCOPED_TRACE(step.mPicture);
        requests = mFrame->GetRequests().size();
        ASSERT_TRUE(Corvane::Test::XdoTool({"key", "ctrl+plus"}));
        size = FollowRequestsTo(requests, step.mWidth);
        EXPECT_EQ(size.getWidth(), step.mWidth);
        EXPECT_EQ(size.getHeight(), step.mHeight);
        PointerOff();
        const juce::Image strip = StripPicture(step.mZoom);
        EXPECT_FALSE(Corvane::Test::SavePicture(strip, "product", step.mPicture).empty());
        EXPECT_TRUE(Corvane::Test::MatchesPicture(strip, "product", step.mPicture, {16, 0.01}));
        ClickAt({1040, 428}, step.mZoom);
    }

    // At 200 % a click on the first row still jumps; History narrows the window to the size's own.
    ClickAt(Row(0), 2.0);
    EXPECT_TRUE(HostReads(volume, volume0));
    requests = mFrame->GetRequests().size();
    ClickAt(PanelBounds("ShowHistory").getCentre(), 2.0);
    size = FollowNextRequest(requests);
    EXPECT_EQ(size.getWidth(), 2400);
    EXPECT_EQ(size.getHeight(), 1580);
}
