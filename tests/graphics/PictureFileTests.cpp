// Pictures from outside files that the toolkit's readers must not see: GIFs that would send its GIF
// reader past its tables or the image, and headers naming more pixels than any picture of ours.
#include "cmake/juce/PictureLimits.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/PictureFiles.h"
#include "tests/common/Sanitizers.h"

#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/UiSession.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TempFolder;

namespace
{
using Bytes = std::vector<uint8_t>;

// An LZW code and the width it is written at.
struct Code
{
    int value;
    int bits;
};

void Word(Bytes& ioBytes, unsigned inValue)
{
    ioBytes.push_back(uint8_t(inValue & 0xFF));
    ioBytes.push_back(uint8_t(inValue >> 8));
}

// A GIF of one image over a four-colour palette (red, green, blue, white) whose data are the codes.
Bytes Gif(unsigned inWidth, unsigned inHeight, int inCodeSize, const std::vector<Code>& inCodes)
{
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    Word(gif, std::max(inWidth, 1u)); // the screen: the reader gives up by itself on an empty one
    Word(gif, std::max(inHeight, 1u));
    gif.insert(gif.end(), {0x81, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, ','});
    Word(gif, 0);
    Word(gif, 0);
    Word(gif, inWidth);
    Word(gif, inHeight);
    gif.push_back(0);
    gif.push_back(uint8_t(inCodeSize));
    Bytes data;
    uint32_t bits = 0;
    int count = 0;
    for (const Code& code : inCodes)
    {
        bits |= uint32_t(code.value) << count;
        for (count += code.bits; count >= 8; count -= 8, bits >>= 8)
            data.push_back(uint8_t(bits));
    }
    if (count > 0)
        data.push_back(uint8_t(bits));
    gif.push_back(uint8_t(data.size()));
    gif.insert(gif.end(), data.begin(), data.end());
    gif.insert(gif.end(), {0, ';'});
    return gif;
}

// Two by two: red, green / green, red (the second green and the last red from table entries).
const std::vector<Code> kTwoByTwo = {{4, 3}, {0, 3}, {1, 3}, {1, 3}, {0, 4}, {5, 4}};

std::string FaultOf(const Bytes& inBytes)
{
    juce::MemoryInputStream stream(inBytes.data(), inBytes.size(), false);
    return FindGifFault(stream);
}

std::string Write(const TempFolder& inFolder, const std::string& inName, const Bytes& inBytes)
{
    const std::string path = inFolder.Path(inName);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(inBytes.data()), std::streamsize(inBytes.size()));
    return path;
}

class PictureFiles : public Corvane::Test::UiTest
{
protected:
    void SetUp() override { CorvaneImageManager::GetInstance()->ClearCache(); }
    TempFolder mFolder;
};
} // namespace

TEST_F(PictureFiles, AGoodGifIsDecodedAndTheDamagedOnesAreRefusedBeforeTheReaderSeesThem)
{
    Bytes truncated = Gif(2, 2, 2, kTwoByTwo);
    truncated.resize(truncated.size() - 3); // inside the data block: no terminator
    // A damaged image behind a graphic control extension whose first sub-block is its terminator:
    // the reader reads the good image after it as one more sub-block, and decodes the damaged one.
    const size_t image = 25; // after the header and the palette
    const Bytes decoy = Gif(2, 2, 2, kTwoByTwo);
    const Bytes damaged = Gif(4, 1, 2, {{4, 3}, {0, 3}, {7, 3}});
    Bytes hidden(damaged.begin(), damaged.begin() + image);
    hidden.insert(hidden.end(), {'!', 0xF9, 0, uint8_t(decoy.size() - 1 - image)});
    hidden.insert(hidden.end(), decoy.begin() + image, decoy.end() - 1);
    hidden.push_back(0);
    hidden.insert(hidden.end(), damaged.begin() + image, damaged.end());
    const struct
    {
        const char* what;
        Bytes gif;
        const char* fault;
    } cases[] = {
        {"good", Gif(2, 2, 2, kTwoByTwo), ""},
        {"code size 12", Gif(2, 2, 12, kTwoByTwo), "its LZW code size 12 is outside 2 to 8"},
        {"code size 1", Gif(2, 2, 1, kTwoByTwo), "its LZW code size 1 is outside 2 to 8"},
        {"no width", Gif(0, 2, 2, kTwoByTwo), "its image has no pixels"},
        {"too large", Gif(20000, 2, 2, kTwoByTwo), "its image is too large (20000 x 2)"},
        {"entry not made", Gif(4, 1, 2, {{4, 3}, {0, 3}, {7, 3}}), "a code names a table entry not made yet"},
        {"first code no colour", Gif(4, 1, 2, {{4, 3}, {6, 3}}), "its first code after a clear is no colour"},
        {"two clears", Gif(4, 1, 2, {{4, 3}, {0, 3}, {4, 3}, {4, 3}, {1, 3}}), "a clear code follows a clear code"},
        {"ends early", Gif(4, 4, 2, {{4, 3}, {0, 3}, {5, 3}}), "it ends before its last pixel"},
        {"truncated", truncated, "its data ends inside the image"},
        {"hidden behind an extension", hidden, "a code names a table entry not made yet"},
        // The reader stops at the terminator, or at the last pixel, by itself.
        {"fewer codes than pixels", Gif(4, 4, 2, {{4, 3}, {0, 3}, {1, 3}}), ""},
        {"clears before the first pixel", Gif(2, 2, 2, {{4, 3}, {4, 3}, {0, 3}, {1, 3}, {1, 3}, {0, 4}}), ""},
        {"no GIF", Bytes{'G', 'I', 'F', '0', '0', '0', 1, 2, 3}, ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FaultOf(c.gif), c.fault) << c.what;
        const std::string path = Write(mFolder, std::string(c.what) + ".gif", c.gif);
        const juce::Image image = CorvaneImageManager::GetInstance()->LoadImage(path);
        EXPECT_EQ(image.isValid(), std::string(c.what) == "good" || std::string(c.what).find("pixel") != std::string::npos)
            << c.what;
    }
    const juce::Image good = DecodePictureFile(juce::File(mFolder.Path("good.gif")));
    ASSERT_TRUE(good.isValid());
    EXPECT_EQ(good.getPixelAt(0, 0), juce::Colours::red);
    EXPECT_EQ(good.getPixelAt(1, 0), juce::Colour(0, 255, 0));
    EXPECT_EQ(good.getPixelAt(0, 1), juce::Colour(0, 255, 0));
    EXPECT_EQ(good.getPixelAt(1, 1), juce::Colours::red);
}

namespace
{
// A real picture of the format (a JPEG of 16 x 16 pixels, a PNG of one row of inWidth), its header
// then made to name inWidth x inHeight pixels.
Bytes PictureNaming(bool inJpeg, unsigned inWidth, unsigned inHeight)
{
    juce::Image image(juce::Image::RGB, inJpeg ? 16 : int(inWidth), inJpeg ? 16 : 1, true);
    juce::MemoryOutputStream out;
    if (inJpeg)
        juce::JPEGImageFormat().writeImageToStream(image, out);
    else
        juce::PNGImageFormat().writeImageToStream(image, out);
    Bytes bytes(static_cast<const uint8_t*>(out.getData()), static_cast<const uint8_t*>(out.getData()) + out.getDataSize());
    const auto bigEndian = [&](size_t inAt, unsigned inValue, int inSize) {
        for (int i = 0; i < inSize; ++i)
            bytes[inAt + size_t(i)] = uint8_t(inValue >> (8 * (inSize - 1 - i)));
    };
    if (inJpeg)
    {
        for (size_t at = 2; at + 9 < bytes.size(); ++at)
            if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) // the frame header: height then width
            {
                bigEndian(at + 5, inHeight, 2);
                bigEndian(at + 7, inWidth, 2);
                break;
            }
        return bytes;
    }
    bigEndian(16, inWidth, 4); // IHDR's data starts at 16; its checksum covers type and data
    bigEndian(20, inHeight, 4);
    bigEndian(29, unsigned(crc32(0, bytes.data() + 12, 17)), 4);
    return bytes;
}
} // namespace

// Headers naming 20000 x 20000 pixels (well inside what the libraries accept by themselves) had the
// readers allocate 1.2 to 1.6 GB before reading a row; with less memory at hand the JPEG and GIF
// readers crashed writing to the allocation that failed (libpng skips rows it has nowhere to put,
// but a file that holds them had it fill gigabytes). Here a child process decodes each with its
// address space kept well under that size: it ends normally with no picture.
TEST_F(PictureFiles, HeadersNamingMorePixelsThanTheLimitAreRefusedBeforeThePixelsAreAllocated)
{
#if defined(LUMO_ADDRESS_SANITIZER) || defined(LUMO_THREAD_SANITIZER)
    GTEST_SKIP() << "the sanitizers' runtime needs more address space than the limit leaves";
#else
    static_assert(!PictureLimits::Allowed(20000, 20000));
    const struct
    {
        const char* what;
        Bytes picture;
    } cases[] = {{"png", PictureNaming(false, 20000, 20000)},
                 {"jpeg", PictureNaming(true, 20000, 20000)},
                 {"gif", Gif(20000, 20000, 2, {{4, 3}, {0, 3}, {1, 3}, {1, 3}})}};
    for (const auto& c : cases)
    {
        const std::string path = Write(mFolder, std::string("huge.") + c.what, c.picture);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            rlimit current{};
            getrlimit(RLIMIT_AS, &current);
            std::ifstream status("/proc/self/statm");
            unsigned long pages = 0;
            status >> pages;
            const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
            const rlimit lower{limit, current.rlim_max};
            setrlimit(RLIMIT_AS, &lower);
            const bool decoded = DecodePictureFile(juce::File(path)).isValid();
            _exit(decoded ? 3 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": status " << status;
    }
    // The same pictures at their real size still load.
    EXPECT_TRUE(DecodePictureFile(juce::File(Write(mFolder, "real.png", PictureNaming(false, 16, 1)))).isValid());
    EXPECT_TRUE(DecodePictureFile(juce::File(Write(mFolder, "real.jpg", PictureNaming(true, 16, 16)))).isValid());
#endif
}
