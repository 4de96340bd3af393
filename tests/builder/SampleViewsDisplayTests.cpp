// The sample views of a test GUI document on the private X server: a real file in a sample memory
// drawn by the viewer, the trim and loop markers over it and the zoom ruler above, painted in
// software and through the view's OpenGL context; a drag on the ruler with the X server's pointer
// zooms the viewer and the marker through the document's connections. The bar viewer's geometry,
// and the waveform viewer that loads the file its path parameter names.

#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "jucecorvanelib/src/widgets/SampleMarker.h"
#include "jucecorvanelib/src/widgets/SampleViewer.h"
#include "jucecorvanelib/src/widgets/SampleWaveformViewer.h"
#include "jucecorvanelib/src/widgets/ZoomRuler.h"
#include "libsndfile/include/sndfile_wrapper.h"
#include "tests/builder/SlotCalls.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/SoundFiles.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{
using namespace JuceCorvaneLib;

const char* const kSampleViewsDocument = R"(<gui>
<sharedcomponents>
  <multi_sample_memory title="Memory" memory-index="0"><multiple_params param="Path" title="sample-path-1"/></multi_sample_memory>
</sharedcomponents>
<components x="0" y="0" w="PW" h="PH">
  <smartcomponent title="Backdrop" x="0" y="0" w="PW" h="PH" bg-color="FF1B1B20"/>
  <zoomruler title="Ruler" x="20" y="10" w="360" h="32" bg-color="FF2E3440" fg-color="FFD8DEE9" text-color="FFD8DEE9"
      text-fontsize="11" max-value="2" display-mouse="1"/>
  <sampleviewer title="Viewer" x="20" y="50" w="360" h="200" memory-index="0" listen-slot="0" curve-color="FF88C0D0"/>
  <samplemarker title="Marker" x="20" y="50" w="360" h="200" fg-color="33D3D3D3" sample-marker-color="FFEBCB8B"
      loop-marker-color="FFA3BE8C" loop-fill-color="3088C0D0" with-bottom-line="1">
    <multiple_params param="Sample Start"/><multiple_params param="Sample End"/>
    <multiple_params param="Loop Start"/><multiple_params param="Loop End"/><multiple_params param="Loop Active"/>
  </samplemarker>
</components>
<actions>
  <connect signal="ZoomChanged" src="Ruler" slot="NewZoom" dest="Viewer"/>
  <connect signal="ZoomChanged" src="Ruler" slot="NewZoom" dest="Marker"/>
</actions>
</gui>)";

class SampleViews : public EditorPathsTest
{
protected:
    std::map<uint32_t, TestParam> Params() const
    {
        std::map<uint32_t, TestParam> params;
        params[1] = {"Path", {}, 0, 0.0f, std::string(300, '\0')};
        params[2] = {"Sample Start", {}, 0, 0.1f, {}};
        params[3] = {"Sample End", {}, 0, 0.9f, {}};
        params[4] = {"Loop Start", {}, 0, 0.3f, {}};
        params[5] = {"Loop End", {}, 0, 0.6f, {}};
        params[6] = {"Loop Active", {}, 0, 1.0f, {}};
        return params;
    }
    // The file into the memory's path parameter, and the marker told its parameters, as the
    // controller tells them after a preset load.
    void Load(TestEditor& ioEditor, const std::string& inFile)
    {
        std::string data(300, '\0');
        data.replace(0, inFile.size(), inFile);
        ioEditor.mTestBuilder->mParams[1].mData = data;
        ioEditor.mTestBuilder->FindSampleMemory(0)->ParameterValueChanged(1);
        for (int32_t id = 2; id <= 6; ++id)
            Marker(ioEditor).ParameterValueChanged(id);
    }
    template <class T>
    static T& Widget(TestEditor& inEditor, const char* inName)
    {
        return dynamic_cast<T&>(*inEditor.mTestBuilder->GetSharedComponent(inName));
    }
    static SampleMarker& Marker(TestEditor& inEditor) { return Widget<SampleMarker>(inEditor, "Marker"); }
    static SampleViewer& Viewer(TestEditor& inEditor) { return Widget<SampleViewer>(inEditor, "Viewer"); }
    static ZoomRuler& Ruler(TestEditor& inEditor) { return Widget<ZoomRuler>(inEditor, "Ruler"); }
};

TEST_F(SampleViews, ARealFileIsDrawnWithItsMarkersAndTheRulerZoomsThemByDrag)
{
    WriteGui(kSampleViewsDocument);
    const std::string file = mFolder + "/take.wav";
    WriteSoundFile(file, Sndfile::kFormatWav | Sndfile::kFormatPcm16, 2, 8000, 4000);

    TestEditor& software = OpenEditor(Params(), false, {40, 40});
    ASSERT_TRUE(software.mTestBuilder->GetLastError().empty()) << software.mTestBuilder->GetLastError();
    Load(software, file);
    EXPECT_EQ(Marker(software).GetMarkerValue(SampleMarker::TrimStart), 0.1f);
    EXPECT_TRUE(MatchesPicture(RenderComponent(software), "builder", "sample-views"));

    // Drawn through the view's OpenGL context: the marker's texture shows the same picture.
    TestEditor& opengl = OpenEditor(Params(), true, {460, 40});
    Load(opengl, file);
    EXPECT_TRUE(PicturesMatch(ScreenAfterFrame(opengl), RenderComponent(software), "builder",
                              "sample-views-opengl", PictureTolerance{24, 0.01}));

    // Dragging down on the ruler's middle zooms in around it: the viewer and the marker follow.
    ZoomRuler& ruler = Ruler(software);
    const juce::Point<int> from = ruler.localPointToGlobal(juce::Point<int>(180, 8));
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(from.x), std::to_string(from.y)}));
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    for (int step = 1; step <= 8; ++step)
    {
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(from.x), std::to_string(from.y + 6 * step)}));
        UiSession::RunFor(20ms);
    }
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Viewer(software).GetZoomEnd() - Viewer(software).GetZoomStart() < 0.9; },
                                    5s));
    EXPECT_NEAR(ruler.GetVisibleStart() + ruler.GetVisibleEnd(), 1.0, 1e-3);   // around the middle
    EXPECT_NEAR(Viewer(software).GetZoomStart(), ruler.GetVisibleStart(), 1e-6);
    EXPECT_TRUE(MatchesPicture(RenderComponent(software), "builder", "sample-views-zoomed"));

    // A double click shows the whole sample again.
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(from.x), std::to_string(from.y)}));
    ASSERT_TRUE(XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Viewer(software).GetZoomEnd() == 1.0; }, 5s));
    EXPECT_EQ(Viewer(software).GetZoomStart(), 0.0);
}

TEST_F(SampleViews, CurveAndMarkerColoursFollowTheStateAndChangeAtRunTime)
{
    std::string document = kSampleViewsDocument;
    const std::string curve = R"(curve-color="FF88C0D0")";
    document.replace(document.find(curve), curve.size(),
                     curve + R"( hover-curve-color="FFA3BE8C" disable-curve-color="FF4C566A")");
    WriteGui(document);
    const std::string file = mFolder + "/take.wav";
    WriteSoundFile(file, Sndfile::kFormatWav | Sndfile::kFormatPcm16, 2, 8000, 4000);
    TestEditor& editor = OpenEditor(Params(), false, {40, 40});
    Load(editor, file);
    SampleViewer& viewer = Viewer(editor);
    SampleMarker& marker = Marker(editor);
    // A point inside the first channel's band near the left edge (its ramp starts at -0.5); the
    // marker over the viewer is hidden for the viewer's colours.
    marker.setVisible(false);
    const auto middle = [&] {
        const juce::Point<int> at = editor.getLocalPoint(&viewer, juce::Point<int>(2, 144));
        return RenderComponent(editor).getPixelAt(at.x, at.y);
    };
    EXPECT_EQ(middle(), juce::Colour(0xFF88C0D0u));
    const juce::Point<int> over = viewer.localPointToGlobal(juce::Point<int>(200, 100));
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(over.x), std::to_string(over.y)}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return viewer.isMouseOver(false); }, 5s));
    EXPECT_EQ(middle(), juce::Colour(0xFFA3BE8Cu));
    editor.mView->setEnabled(false);   // an ancestor disabled: the disabled colour before the hover
    EXPECT_EQ(middle(), juce::Colour(0xFF4C566Au));
    editor.mView->setEnabled(true);
    ASSERT_TRUE(XdoTool({"mousemove", "1", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !viewer.isMouseOver(false); }, 5s));
    EXPECT_EQ(middle(), juce::Colour(0xFF88C0D0u));

    // The marker's colours as attributes: a new trim colour also paints the trim handles' lines.
    marker.setVisible(true);
    const auto& attributes = marker.GetAttributesMap();
    attributes.GetAttribute("sample-marker-color").mSetter(marker, juce::Colour(0xFFFF0000u));
    attributes.GetAttribute("loop-fill-color").mSetter(marker, juce::Colour(0x00000000u));
    EXPECT_EQ(attributes.GetAttribute("sample-marker-color").mGetter(marker).AsColour(), juce::Colour(0xFFFF0000u));
    EXPECT_EQ(attributes.GetAttribute("loop-marker-color").mGetter(marker).AsColour(), juce::Colour(0xFFA3BE8Cu));
    const juce::Image picture = RenderComponent(editor);
    for (const SampleMarker::MarkerKind kind : {SampleMarker::TrimStart, SampleMarker::TrimEnd})
    {
        const juce::Point<int> at =
            editor.getLocalPoint(&marker, juce::Point<int>(int(marker.XOf(marker.GetMarkerValue(kind))), 100));
        EXPECT_EQ(picture.getPixelAt(at.x, at.y), juce::Colour(0xFFFF0000u)) << kind;
    }
}

const char* const kWaveformsDocument = R"(<gui>
<sharedcomponents>
  <multi_sample_memory title="Memory" memory-index="0"><multiple_params param="Path" title="sample-path-1"/></multi_sample_memory>
</sharedcomponents>
<components x="0" y="0" w="PW" h="PH">
  <smartcomponent title="Backdrop" x="0" y="0" w="PW" h="PH" bg-color="FF1B1B20"/>
  <discretesampleviewer title="Bars" x="20" y="10" w="360" h="110" memory-index="0" listen-slot="0"
      curve-color="FFEBCB8B" bar-width="5" bar-padding="3" rounded-corners-size="2"/>
  <samplewaveformviewer title="Waveform" x="20" y="140" w="360" h="120" param="Wave Path" curve-color="FF88C0D0"
      glow-color="FF88C0D0"/>
</components>
</gui>)";

TEST(DiscreteSampleViewerBars, EachBarSpansTheColumnsUnderItOverBothChannels)
{
    // 20 columns, bars 6 wide and 4 apart: (20 + 4) / 10 = 2 bars over columns 0-9 and 10-19.
    std::array<std::vector<WaveformColumn>, 2> columns;
    for (int i = 0; i < 20; ++i)
    {
        columns[0].push_back({float(i), -0.25f, i == 3 ? 0.5f : 0.1f});
        columns[1].push_back({float(i), i == 12 ? -0.75f : 0.0f, 0.0f});
    }
    const float k = (100.0f - 6.0f) * 0.5f;
    auto bars = DiscreteSampleViewer::ComputeBars(columns, 100.0f, 6.0f, 4.0f);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_FLOAT_EQ(bars[0].x, 0.0f);
    EXPECT_FLOAT_EQ(bars[0].top, 50.0f - (0.5f * k + 3.0f));
    EXPECT_FLOAT_EQ(bars[0].bottom, 50.0f + 0.25f * k + 3.0f);
    EXPECT_FLOAT_EQ(bars[1].x, 10.0f);
    EXPECT_FLOAT_EQ(bars[1].top, 50.0f - (0.1f * k + 3.0f));
    EXPECT_FLOAT_EQ(bars[1].bottom, 50.0f + 0.75f * k + 3.0f);   // the second channel's minimum

    // A mono sample counts its one channel; columns without frames draw no bar.
    columns[1].clear();
    for (int i = 10; i < 20; ++i)
        columns[0][size_t(i)] = {float(i), std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    bars = DiscreteSampleViewer::ComputeBars(columns, 100.0f, 6.0f, 4.0f);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_FLOAT_EQ(bars[0].bottom, 50.0f + 0.25f * k + 3.0f);
    EXPECT_TRUE(DiscreteSampleViewer::ComputeBars(columns, 100.0f, 30.0f, 4.0f).empty());   // too narrow for one
}

class SampleWaveforms : public SampleViews
{
protected:
    std::map<uint32_t, TestParam> WaveformParams() const
    {
        std::map<uint32_t, TestParam> params = Params();
        params[7] = {"Wave Path", {}, 0, 0.0f, std::string(300, '\0')};
        return params;
    }
    static void SetPath(TestEditor& ioEditor, const std::string& inFile)
    {
        std::string data(300, '\0');
        data.replace(0, inFile.size(), inFile);
        ioEditor.mTestBuilder->mParams[7].mData = data;
        Waveform(ioEditor).ParameterValueChanged(7);
    }
    static SampleWaveformViewer& Waveform(TestEditor& inEditor) { return Widget<SampleWaveformViewer>(inEditor, "Waveform"); }
};

TEST_F(SampleWaveforms, TheViewerLoadsThePathOnceGrowsItsWaveformAndFollowsTheZoom)
{
    WriteGui(kWaveformsDocument);
    const std::string stereo = mFolder + "/take.wav";
    const std::string surround = mFolder + "/surround.wav";
    WriteSoundFile(stereo, Sndfile::kFormatWav | Sndfile::kFormatPcm16, 2, 8000, 4000);
    WriteSoundFile(surround, Sndfile::kFormatWav | Sndfile::kFormatPcm16, 3, 8000, 100);

    TestEditor& editor = OpenEditor(WaveformParams(), false, {40, 40});
    ASSERT_TRUE(editor.mTestBuilder->GetLastError().empty()) << editor.mTestBuilder->GetLastError();
    // The bars draw the same file through the sample memory.
    std::string data(300, '\0');
    data.replace(0, stereo.size(), stereo);
    editor.mTestBuilder->mParams[1].mData = data;
    editor.mTestBuilder->FindSampleMemory(0)->ParameterValueChanged(1);
    SampleWaveformViewer& viewer = Waveform(editor);
    std::vector<std::string> heard;
    DeclarativeUI::Slots listener;
    listener.RegisterSlot("Empty", DeclarativeUI::e_void_int,
                          std::function<void(int)>([&](int v) { heard.push_back("empty " + std::to_string(v)); }));
    listener.RegisterSlot("Length", DeclarativeUI::e_void_double_double, std::function<void(double, double)>([&](double f, double r) {
                              heard.push_back("length " + std::to_string(int(f)) + " at " + std::to_string(int(r)));
                          }));
    listener.RegisterSlot("Click", DeclarativeUI::e_void_void, std::function<void()>([&] { heard.push_back("click"); }));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(viewer, listener).Connect("EmptySample", "Empty"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(viewer, listener).Connect("SampleLengthAndSR", "Length"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(viewer, listener).Connect("ClickOnEmptyWaveform", "Click"));

    // A burst of changes loads once, on a later turn; a stereo file shows its second channel.
    SetPath(editor, stereo);
    SetPath(editor, stereo);
    EXPECT_TRUE(viewer.IsLoadPending());
    ASSERT_TRUE(UiSession::RunUntil([&] { return !viewer.IsLoadPending() && !viewer.IsGrowing(); }, 5s));
    EXPECT_EQ(heard, (std::vector<std::string>{"empty 0", "empty 0", "length 4000 at 8000"}));
    EXPECT_EQ(viewer.GetAmplitude(), 1.0f);
    EXPECT_FALSE(viewer.IsLineMode());
    ASSERT_EQ(viewer.GetTopEdge().size(), 359u);
    EXPECT_NEAR(viewer.GetTopEdge()[0], -SoundFileValue(0, 1), 1e-4);   // the highest of the second channel, negated
    SetPath(editor, stereo);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !viewer.IsLoadPending(); }, 5s));
    EXPECT_EQ(heard.size(), 4u);   // the same path again: no second load
    EXPECT_TRUE(MatchesPicture(RenderComponent(editor), "builder", "sample-bars-and-waveform"));

    // Fewer frames than pixels: a line through each frame; a frame or less: a flat line.
    // (The last 200.4 frames: the file ends before the right edge, which the line still reaches.)
    ASSERT_TRUE(CallSlot<void(double, double)>(viewer, "NewZoom", 0.0501, 0.9499));
    viewer.ComputeWaveform();
    EXPECT_TRUE(viewer.IsLineMode());
    ASSERT_EQ(viewer.GetPoints().size(), 201u);
    EXPECT_NEAR(viewer.GetPoints()[10].y, -SoundFileValue(3809, 1), 1e-4);
    EXPECT_FLOAT_EQ(viewer.GetPoints().back().x, 361.0f);
    ASSERT_TRUE(CallSlot<void(double, double)>(viewer, "NewZoom", 0.0002, 0.5));
    viewer.ComputeWaveform();
    EXPECT_EQ(viewer.GetPoints(), (std::vector<juce::Point<float>>{{0.0f, 0.0f}, {360.0f, 0.0f}}));

    // More than two channels is not loaded and the loaded sample stays.
    EXPECT_FALSE(viewer.LoadSampleFile(surround));
    EXPECT_EQ(viewer.GetFrameCount(), 4000.0);

    // No path: said at once, the samples go on the next turn, and a press asks for a file.
    heard.clear();
    SetPath(editor, "");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !viewer.IsLoadPending(); }, 5s));
    viewer.ComputeWaveform();
    EXPECT_TRUE(viewer.GetTopEdge().empty() && viewer.GetPoints().empty());
    const juce::Point<int> centre = viewer.localPointToGlobal(juce::Point<int>(180, 60));
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return heard.size() == 2; }, 5s));
    EXPECT_EQ(heard, (std::vector<std::string>{"empty 1", "click"}));
}

} // namespace
} // namespace Corvane::Test
