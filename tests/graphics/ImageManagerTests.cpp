// The image manager: strips written by our writer and read back, numbered frames, sizes from
// file headers, size constants and the caches.
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/ImageStripWriter.h"

#include "tests/common/LogCapture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/UiSession.h"

#include <fstream>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TempFolder;

namespace {

// Frame colours in strip order. Strip indexes start at 1, so frame n has the colour at n - 1.
const juce::Colour kFrameColours[] = {juce::Colours::red, juce::Colours::green, juce::Colours::blue};

// Writes a picture of one colour below the test's folder and returns its full path. Missing parent
// folders are made, so names such as "k/knob3.png" work. A failed write is reported as a test
// failure, but the path is still returned.
std::string WritePicture(const TempFolder& inFolder, const std::string& inName, juce::Colour inColour, int inWidth,
                         int inHeight, bool inJpeg = false)
{
    juce::Image image(juce::Image::RGB, inWidth, inHeight, true);
    image.clear(image.getBounds(), inColour);
    const auto file = juce::File(inFolder.Path(inName));
    file.getParentDirectory().createDirectory();
    // juce::FileOutputStream appends to an existing file, so an older picture of this name would
    // stay in front of the new one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    EXPECT_TRUE(inJpeg ? jpeg.writeImageToStream(image, out) : png.writeImageToStream(image, out));
    return file.getFullPathName().toStdString();
}

// Replaces the file with exactly these bytes; binary mode keeps line-end values from being
// translated. The stream closes on return, so the next reader sees the whole content.
void WriteBytes(const std::string& inPath, const std::vector<unsigned char>& inBytes)
{
    std::ofstream file(inPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(inBytes.data()), static_cast<std::streamsize>(inBytes.size()));
}

// A real 1 x 1 GIF.
const std::vector<unsigned char> kGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                         0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                                         0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                         0x44, 0x01, 0x00, 0x3B};

// Gives each test a new private folder and the process-wide image manager with an emptied cache.
// The manager outlives the test, so whatever else a test sets on it is carried into the next one.
class ImageManager : public Corvane::Test::UiTest
{
protected:
    // The manager is one shared object, and pictures cached by an earlier test would otherwise
    // answer for files that this test has yet to write.
    void SetUp() override
    {
        mManager = CorvaneImageManager::GetInstance();
        mManager->ClearCache();
    }
    // Writes three 12 x 8 PNG files in the order of kFrameColours and joins them into one strip
    // file of the given name, whose full path it returns. Frames 1, 2 and 3 are therefore red,
    // green and blue.
    std::string WriteStrip(const std::string& inName)
    {
        std::vector<std::string> frames;
        for (int i = 0; i < 3; ++i)
            frames.push_back(WritePicture(mFolder, "frames/f" + std::to_string(i) + ".png", kFrameColours[i], 12, 8));
        const std::string path = mFolder.Path(inName);
        std::string error;
        EXPECT_TRUE(WriteImageStrip(path, frames, error)) << error;
        return path;
    }
    TempFolder mFolder;
    // Points to the shared instance; the fixture does not own it and never deletes it.
    CorvaneImageManager* mManager = nullptr;
};

} // namespace

TEST_F(ImageManager, AStripWrittenByOurWriterIsReadBackByIndex)
{
    Corvane::Test::LogCapture log({"gui"}, "image_strips");
    const std::string strip = WriteStrip("knob.astr");
    // Indexes start at 1 for callers. The frame is checked for validity before its pixels are
    // read.
    for (uint32_t index = 1; index <= 3; ++index)
    {
        const auto& frame = mManager->GetImageFromStrip(strip, index);
        ASSERT_TRUE(frame.isValid()) << log.All();
        EXPECT_EQ(frame.getWidth(), 12);
        EXPECT_EQ(frame.getPixelAt(3, 3), kFrameColours[index - 1]);
    }
    // The size of a strip file is that of one frame, not of the three together.
    EXPECT_EQ(mManager->GetImageFileSize(strip), std::make_pair(12, 8));

    // The index is lowered by one before it is looked up and logged. For 0 the unsigned value
    // wraps round to 4294967295, and for 4 the message names 3, one past the last frame.
    EXPECT_FALSE(mManager->GetImageFromStrip(strip, 0).isValid());
    EXPECT_TRUE(log.Contains("Trying to read bad strip index 4294967295 in file '" + strip + "' containing 3 images."));
    EXPECT_FALSE(mManager->GetImageFromStrip(strip, 4).isValid());
    EXPECT_TRUE(log.Contains("Trying to read bad strip index 3 in file '" + strip + "' containing 3 images."));
    EXPECT_TRUE(log.Contains("image was not found : " + strip + "(" + strip + ")")) << log.All();

    // "name[index]" names one frame.
    EXPECT_EQ(mManager->LoadImage(strip + "[2]").getPixelAt(1, 1), kFrameColours[1]);
    // The text between the brackets must be a number; otherwise there is no image, and the log
    // names the whole text that was asked for.
    EXPECT_FALSE(mManager->LoadImage(strip + "[x]").isValid());
    EXPECT_TRUE(log.Contains("Cannot load specific image from strip file defined as " + strip + "[x]"));
}

TEST_F(ImageManager, BrokenStripFilesGiveNoImage)
{
    Corvane::Test::LogCapture log({"gui"}, "image_strips_broken");
    const std::string wrongMagic = mFolder.Path("wrong.astr");
    // Long enough for a header, but the fourth letter differs from the 'ASTR' that the next file
    // begins with.
    WriteBytes(wrongMagic, {'A', 'S', 'T', 'X', 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 24, 0, 0, 0});
    EXPECT_FALSE(mManager->GetImageFromStrip(wrongMagic, 1).isValid());
    // A file with other opening letters counts as not found, without a read error. The read error
    // is kept for a file that breaks off inside its header, as the six-byte one below does.
    EXPECT_FALSE(log.Contains("Failed to read image strip file"));
    EXPECT_TRUE(log.Contains("image was not found : " + wrongMagic));

    const std::string truncated = mFolder.Path("short.astr");
    WriteBytes(truncated, {'A', 'S', 'T', 'R', 0, 0});
    EXPECT_FALSE(mManager->GetImageFromStrip(truncated, 1).isValid());
    EXPECT_TRUE(log.Contains("Failed to read image strip file '" + truncated + "': truncated header")) << log.All();

    // A failed frame is retried once the file is good.
    const std::string later = mFolder.Path("later.astr");
    // The file does not exist yet. The failure must not be remembered: the same name is asked for
    // again below, with no cache cleared in between.
    EXPECT_FALSE(mManager->GetImageFromStrip(later, 1).isValid());
    WriteStrip("later.astr");
    EXPECT_TRUE(mManager->GetImageFromStrip(later, 1).isValid());
}

// A picture whose compressed rows are damaged (libpng stops at the chunk's checksum) once crashed
// the process from the PNG reader's error handler; each way of reading it now gives no image, and
// the reader still decodes a good picture afterwards. (A damaged JPEG that crashed libjpeg the same
// way is among the picture fuzz target's regression inputs.)
TEST_F(ImageManager, ADamagedPngGivesNoImageAndTheNextPictureStillLoads)
{
    const std::string damaged = WritePicture(mFolder, "damaged.png", juce::Colours::red, 40, 30);
    juce::MemoryBlock bytes;
    ASSERT_TRUE(juce::File(damaged).loadFileAsData(bytes));
    const auto* data = static_cast<const char*>(bytes.getData());
    const std::string text(data, bytes.getSize());
    // The text was built with an explicit length because PNG data holds zero bytes. The search
    // finds the name of the first data chunk.
    const size_t rows = text.find("IDAT");
    ASSERT_NE(rows, std::string::npos);
    std::vector<unsigned char> broken(data, data + bytes.getSize());
    // The chunk name takes four bytes, so rows + 4 is the first data byte and rows + 6 the third.
    // XOR with a value other than zero always changes the byte.
    broken[rows + 6] ^= 0x5A;   // inside the chunk's data: its checksum no longer matches
    WriteBytes(damaged, broken);
    std::string error;
    const std::string strip = mFolder.Path("damaged.astr");
    // The writer accepts the damaged frame, so the damage reaches the strip reader below instead
    // of being stopped here.
    ASSERT_TRUE(WriteImageStrip(strip, {damaged}, error)) << error;

    EXPECT_FALSE(mManager->LoadImage(damaged).isValid());
    EXPECT_FALSE(mManager->GetImageFromStrip(strip, 1).isValid());
    // This way goes past the image manager and straight to JUCE's own loader.
    EXPECT_FALSE(juce::ImageFileFormat::loadFrom(juce::File(damaged)).isValid());   // as a bank's picture is read

    const std::string good = WritePicture(mFolder, "good.png", juce::Colours::blue, 40, 30);
    EXPECT_EQ(mManager->LoadImage(good).getPixelAt(20, 15), juce::Colours::blue);
}

// A chunk whose length runs past the end of the file (here 1.3 GB in a 40-byte file) ends the
// reading at the end: libpng once went on asking for the missing bytes in small pieces (some
// million reads, seconds of a frozen editor).
TEST_F(ImageManager, APngChunkLongerThanItsFileEndsTheReadingAtTheEnd)
{
    struct CountingStream : juce::MemoryInputStream
    {
        using juce::MemoryInputStream::MemoryInputStream;
        // Counts the calls, not the bytes, then reads as usual; many small requests past the end
        // would show up here.
        int read(void* outData, int inCount) override
        {
            ++mReads;
            return juce::MemoryInputStream::read(outData, inCount);
        }
        int mReads = 0;
    };
    // The PNG signature of eight bytes is followed by a chunk length of four and a chunk name of
    // four. The resize below leaves 24 more bytes in the file, far fewer than the length asks for.
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x51, 0x51, 0x51, 0x51, 'Q', 'Q', 'Q', 'Q'};
    bytes.resize(40, 'Q');
    // With false the stream reads straight from the vector and keeps no copy, so the vector must
    // stay alive and unchanged while the stream is used.
    CountingStream stream(bytes.data(), bytes.size(), false);
    EXPECT_FALSE(juce::PNGImageFormat().decodeImage(stream).isValid());
    // The number of calls is checked rather than the time taken, which would depend on the
    // machine.
    EXPECT_LT(stream.mReads, 10);
}

TEST_F(ImageManager, NumberedFramesServeUntilAStripFileExists)
{
    // Frame 3 of "knob.png" is the file "knob3.png": the number goes in front of the extension.
    // Neither "knob.png" itself nor a strip file exists at this point.
    WritePicture(mFolder, "k/knob3.png", juce::Colours::yellow, 5, 5);
    const std::string name = mFolder.Path("k/knob.png");
    EXPECT_EQ(mManager->GetImageFromStrip(name, 3).getPixelAt(1, 1), juce::Colours::yellow);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(mManager->GetImageSize(name, 3, width, height));
    EXPECT_EQ(width, 5);

    WriteStrip("k/knob.astr");
    // The yellow frame was already served under this name. After the reload the same name leads to
    // "knob.astr" beside it, so frame 3 turns from yellow 5 x 5 into blue 12 x 8.
    mManager->ReloadImageStrip(name);
    EXPECT_EQ(mManager->GetImageFromStrip(name, 3).getPixelAt(1, 1), kFrameColours[2]);
    EXPECT_TRUE(mManager->GetImageSize(name, 3, width, height));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 8);

    const struct
    {
        const char* name;
        // The expected rule: an extension is replaced, a closing slash is dropped, a strip name
        // stays as it is, and a dot inside a folder name does not count as an extension.
        const char* strip;
    } names[] = {{"knob.png", "knob.astr"}, {"knobs/", "knobs.astr"}, {"k.astr", "k.astr"}, {"a/b.c/knob", "a/b.c/knob.astr"}};
    for (const auto& n : names)
        EXPECT_EQ(mManager->GetStripFileName(n.name), n.strip) << n.name;
}

TEST_F(ImageManager, SizesComeFromTheFileHeadersOfRealPictures)
{
    // Width and height differ, so a header read in the wrong order would show.
    const std::string png = WritePicture(mFolder, "a.png", juce::Colours::red, 31, 17);
    const std::string jpeg = WritePicture(mFolder, "a.jpg", juce::Colours::red, 40, 23, true);
    const std::string gif = mFolder.Path("a.gif");
    WriteBytes(gif, kGif);
    // Makes sure that the hand-written bytes really decode as a picture before their size is
    // checked.
    EXPECT_TRUE(juce::ImageFileFormat::loadFrom(juce::File(gif)).isValid());
    const std::string svg = mFolder.Write("a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
    const std::string tiny = mFolder.Path("tiny.png");
    // A PNG needs 24 bytes to reach the end of its height field: 8 for the signature, 8 for the
    // chunk's length and name, and 4 each for width and height. This file is one byte short.
    WriteBytes(tiny, std::vector<unsigned char>(23, 0x89));
    // A JPEG whose first segment claims more bytes than the file holds.
    const std::string corrupt = mFolder.Path("corrupt.jpg");
    // The segment length 0x7FFF is 32767, while the file has 64 bytes, so skipping the segment
    // leads past the end.
    std::vector<unsigned char> bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0x7F, 0xFF};
    bytes.resize(64, 0);
    WriteBytes(corrupt, bytes);

    const struct
    {
        std::string path;
        // No value means that no size could be read; it is not the same as a size of 0 x 0.
        std::optional<std::pair<int, int>> size;
    } cases[] = {{png, std::make_pair(31, 17)}, {jpeg, std::make_pair(40, 23)}, {gif, std::make_pair(1, 1)},
                 {svg, std::nullopt},          {tiny, std::nullopt},          {corrupt, std::nullopt},
                 {mFolder.Path("none.png"), std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(CorvaneImageManager::GetImageFileSize(c.path), c.size) << c.path;
}

TEST_F(ImageManager, ANewSizeConstantReloadsCachedPicturesFromTheOtherFolder)
{
    WritePicture(mFolder, "1x/logo.png", juce::Colours::red, 10, 10);
    WritePicture(mFolder, "2x/logo.png", juce::Colours::blue, 20, 20);
    // The cache key keeps the placeholder. The size constant is put in its place when the file is
    // looked up, so one key can lead to either folder.
    const std::string key = mFolder.Path("__SIZE__/logo.png");
    mManager->SetSizeConstant("1x");
    mManager->ReloadImage(key);
    ASSERT_NE(mManager->FindImage(key), nullptr);
    EXPECT_EQ(mManager->FindImage(key)->width, 10);
    // This entry has a size but no picture, and there is no such file in either folder.
    mManager->InsertImageSize(mFolder.Path("__SIZE__/size-only.png"), 7, 7);

    // Nothing is reloaded by hand here: setting the constant has to refresh the cached picture
    // itself, from 10 x 10 red to 20 x 20 blue.
    mManager->SetSizeConstant("2x");
    EXPECT_EQ(mManager->FindImage(key)->width, 20);
    EXPECT_EQ(mManager->FindImage(key)->image.getPixelAt(1, 1), juce::Colours::blue);
    // The entry without a picture has to survive the change, still with no image.
    EXPECT_FALSE(mManager->FindImage(mFolder.Path("__SIZE__/size-only.png"))->image.isValid());

    EXPECT_GT(mManager->mLoadTimeMicros, -1);
    mManager->ClearCaches();
    EXPECT_EQ(mManager->FindImage(key), nullptr);
    // Taken after ClearCaches as a starting value, since loading a picture again must not lower
    // the time. ClearCache, in contrast, sets it back to zero.
    const auto time = mManager->mLoadTimeMicros;
    mManager->ReloadImage(key);
    EXPECT_GE(mManager->mLoadTimeMicros, time);
    mManager->ClearCache();
    EXPECT_EQ(mManager->mLoadTimeMicros, 0);
}

TEST_F(ImageManager, ResolvingAStripPrefersTheFolderOfItsFirstFrame)
{
    // There is no "slider.png", just its first numbered frame. That frame is enough to settle the
    // folder, while the path handed back carries the name that was asked for.
    WritePicture(mFolder, "strips/slider1.png", juce::Colours::red, 4, 4);
    Resources::GetInstance()->AddNewResourcesPath(mFolder.Path("strips"));
    std::string path = "unchanged";
    ASSERT_TRUE(mManager->ResolveImagePath("slider.png", path, true, false));
    EXPECT_EQ(path, mFolder.Path("strips") + "/slider.png");
    // A failed lookup returns false and leaves the caller's path as it was.
    EXPECT_FALSE(mManager->ResolveImagePath("missing-picture.png", path, false, false));
    EXPECT_EQ(path, mFolder.Path("strips") + "/slider.png");
}

TEST_F(ImageManager, DrawablesAndForgottenFiles)
{
    const std::string svgName = mFolder.Path("icon.svg");
    EXPECT_EQ(mManager->GetDrawable(svgName), nullptr);   // missing: tried again later
    mFolder.Write("icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                              "<rect width=\"8\" height=\"8\" fill=\"#ff0000\"/></svg>");
    auto* drawable = mManager->GetDrawable(svgName);
    ASSERT_NE(drawable, nullptr);
    // The same pointer comes back, so the drawable was kept and not built a second time.
    EXPECT_EQ(mManager->GetDrawable(svgName), drawable);

    const std::string notSvg = mFolder.Write("not.svg", "plain text");
    // Unlike a missing file, a file that exists but is no SVG is remembered as a failure, so the
    // valid text written next is not picked up.
    EXPECT_EQ(mManager->GetDrawable(notSvg), nullptr);
    mFolder.Write("not.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>");
    EXPECT_EQ(mManager->GetDrawable(notSvg), nullptr);   // kept as null, not read again

    for (const char* key : {"/a/bank.png", "bank.png", "/x/y/other.png"})
        mManager->InsertImageSize(key, 1, 1);
    // Entries are matched by file name, whatever their folder: "/a/bank.png" and "bank.png" both
    // go, while "/x/y/other.png" stays although it shares the folder of the argument.
    mManager->ForgetImageFile("/x/y/bank.png");
    EXPECT_EQ(mManager->FindImage("/a/bank.png"), nullptr);
    EXPECT_EQ(mManager->FindImage("bank.png"), nullptr);
    EXPECT_NE(mManager->FindImage("/x/y/other.png"), nullptr);
}
