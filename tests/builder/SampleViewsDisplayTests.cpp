// The sample views of a test GUI document on the private X server: a real file in a sample memory
// drawn by the viewer, the trim and loop markers over it and the zoom ruler above, painted in
// software and through the view's OpenGL context; a drag on the ruler with the X server's pointer
// zooms the viewer and the marker through the document's connections.

#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "jucecorvanelib/src/widgets/SampleMarker.h"
#include "jucecorvanelib/src/widgets/SampleViewer.h"
#include "jucecorvanelib/src/widgets/ZoomRuler.h"
#include "libsndfile/include/sndfile_wrapper.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/SoundFiles.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <fstream>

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

} // namespace
} // namespace Corvane::Test
