// Pictures of the drawables as the XML describes them: fills and strokes, gradients, texts, lines
// and images.
#include "jucecorvanelib/src/graphics/DrawableImage.h"
#include "jucecorvanelib/src/graphics/DrawableLine.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/DrawableSheets.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace {

class DrawablePictures : public UiTest
{
protected:
    void SetUp() override { UseBuiltContent(); }
};

} // namespace

TEST_F(DrawablePictures, FillsStrokesAndShapes)
{
    // Each cell leaves a gap of 5 on every side, so a drawable here has bounds of 80 x 50. Eight
    // drawables make two rows, a picture of 360 x 120.
    DrawableGrid grid(4, 90, 60);
    grid.Add<ADrawable>(R"(<d bg-color="#FF3A6EA5"/>)");
    grid.Add<ADrawable>(R"(<d bg-color="#FF3A6EA5" rounded-corners="t" rounded-corners-size="12")"
                        R"( border-thickness="2" border-color="#FFE8E8E8"/>)");
    // The area is read from the XML within the cell's bounds: 10 + 70 and 10 + 40 end exactly at
    // the right and bottom edges, 80 and 50.
    grid.Add<ADrawable>(R"(<d x="10" y="10" w="70" h="40" border-thickness="1.5" border-color="#FFFFC857")"
                        R"( border-dash-length="4"/>)");
    grid.Add<ADrawable>(R"(<d bg-color="#FF2E4057" border-style="tl" rounded-corners="a" rounded-corners-size="14")"
                        R"( border-thickness="3" border-color="#FF66D7D1" border-offset="4"/>)");
    grid.Add<ADrawable>(R"(<d bg-color="#FF444444" fg-color="#60FFFFFF" fg-x="0" fg-y="30" fg-h="30")"
                        R"( border-style="b" border-thickness="2" border-color="#FFFF6B6B"/>)");
    grid.Add<DrawableLine>(R"(<line x1="10" y1="50" x2="80" y2="10" line-thickness="3" line-color="#FFF4D35E"/>)");
    // The line runs to x 85 while the cell is clipped at 80, so its last 5 pixels are cut.
    grid.Add<DrawableLine>(R"(<line x1="5" y1="30" x2="85" y2="30" line-thickness="2" line-color="#FFEE964B")"
                           R"( line-dash-length="6"/>)");
    // A single fill layer is read here instead of a whole drawable, so the caller passes the "bg-"
    // prefix itself.
    auto& ellipse = grid.Add<FilledDrawable>(R"(<d bg-color="#FF8AC926"/>)", "bg-");
    // The shape is given in the cell's coordinates. The ellipse reaches down to 5 + 50 = 55, so
    // the clip at 50 cuts its lowest part.
    ellipse.SetShape({DrawableShapeType::Ellipse, {}, {15.0f, 5.0f, 60.0f, 50.0f}});
    EXPECT_TRUE(MatchesPicture(grid.Render(), "graphics", "drawable-fills-strokes"));
}

TEST_F(DrawablePictures, Gradients)
{
    EXPECT_TRUE(MatchesPicture(MakeGradientSheet()->Render(), "graphics", "drawable-gradients"));
}

TEST_F(DrawablePictures, Texts)
{
    EXPECT_TRUE(MatchesPicture(MakeTextSheet()->Render(), "graphics", "drawable-texts"));
}

TEST_F(DrawablePictures, ImagesAndChains)
{
    TempFolder folder;
    // The folder must exist first, as opening the output stream doesn't create missing parent
    // folders.
    folder.Folder().getChildFile("images").createDirectory();
    {
        // A checked picture with a diagonal, so stretching and clipping show.
        juce::Image checks(juce::Image::ARGB, 40, 40, true);
        juce::Graphics g(checks);
        // Sixteen squares of 10 pixels cover the 40 x 40 image, the colour alternating with the
        // parity of x + y.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                g.setColour((x + y) % 2 == 0 ? juce::Colour(0xffe0e0e0) : juce::Colour(0xff3a6ea5)),
                    g.fillRect(x * 10, y * 10, 10, 10);
        g.setColour(juce::Colour(0xffff595e));
        g.drawLine(0.0f, 0.0f, 40.0f, 40.0f, 3.0f);
        // The stream is destroyed at the end of the block, which flushes the file before a
        // drawable loads it.
        juce::FileOutputStream out(folder.Folder().getChildFile("images/checks.png"));
        juce::PNGImageFormat().writeImageToStream(checks, out);
    }
    // The relative image names in the XML below are looked up under this folder, so it has to be
    // registered before the cells are added.
    Corvane::Resources::GetInstance()->AddNewResourcesPath(folder.Folder().getFullPathName().toStdString() + "/");

    DrawableGrid grid(3, 100, 70);
    grid.Add<DrawableImage>(R"(<d bg-image="images/checks.png"/>)");
    grid.Add<DrawableImage>(R"(<d bg-image="images/checks.png" rounded-corners="a" rounded-corners-size="14")"
                            R"( border-thickness="2" border-color="#FFFFCA3A" text="Image")"
                            R"( font="Inter-SemiBold.ttf" text-color="#FF000000" fg-color="#30000000"/>)");
    // The test writes no file of this name, so the cell pictures what a drawable shows when its
    // image is not found.
    grid.Add<DrawableImage>(R"(<d x="20" y="10" w="60" h="50" bg-color="#FF444444" bg-image="images/none.png")"
                            R"( border-thickness="1" border-color="#FFFFFFFF"/>)");
    // A hover look over a normal one: only its background differs; text, font and border inherit.
    auto& normal = grid.Add<ADrawable>(R"(<d bg-color="#FF2E4057" text="Normal" font="Inter-Regular.ttf")"
                                       R"( text-color="#FFEDEDED" border-thickness="2" border-color="#FF66D7D1")"
                                       R"( rounded-corners-size="8"/>)");
    auto& hover = grid.Add<ADrawable>(R"(<d hover-bg-color="#FF4F6D8F"/>)", "hover-");
    // Linking after the read is enough, because inherited values are looked up when they are asked
    // for. The grid holds its drawables by pointer, so the address of normal stays valid as more
    // cells are added.
    hover.SetParent(&normal);
    auto& disabled = grid.Add<ADrawable>(R"(<d disable-text-color="#80EDEDED" disable-border-color="#40FFFFFF"/>)",
                                         "disable-");
    disabled.SetParent(&normal);
    EXPECT_TRUE(MatchesPicture(grid.Render(), "graphics", "drawable-images-chains"));
}
