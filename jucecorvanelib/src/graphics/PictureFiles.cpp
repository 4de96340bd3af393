#include "jucecorvanelib/src/graphics/PictureFiles.h"

#include "basictools/Log.h"
#include "cmake/juce/PictureLimits.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// Walks a GIF as the toolkit's reader does: the header, the palettes and extensions up to the first
// image, then that image's LZW codes up to its last pixel (the reader stops there).
class GifWalk
{
public:
    explicit GifWalk(juce::InputStream& inStream) : mStream(inStream) {}

    std::string Check()
    {
        std::array<uint8_t, 16> b{};
        // A damaged header, or data ending before the first image, makes the reader give up by
        // itself: only what it would go on to decode needs a look.
        if (!Read(b.data(), 6) || (std::memcmp(b.data(), "GIF87a", 6) != 0 && std::memcmp(b.data(), "GIF89a", 6) != 0))
            return {};
        if (!Read(b.data(), 7) || Word(b.data()) == 0 || Word(b.data() + 2) == 0)
            return {};
        if ((b[4] & 0x80) != 0 && !Skip(3 * (2 << (b[4] & 7))))
            return {};
        for (;;)
        {
            uint8_t mark = 0;
            if (!Read(&mark, 1) || mark == ';')
                return {};
            if (mark == '!')
            {
                // The reader takes a graphic control extension's first sub-block even when it is
                // the terminator, and then sub-blocks up to a terminator: after an empty one it
                // reads on into what follows.
                if (!Read(&mark, 1) || (mark == 0xF9 && !SkipBlock()) || !SkipBlocks())
                    return {};
                continue;
            }
            if (mark != ',')
                continue;
            if (!Read(b.data(), 9))
                return {};
            mWidth = Word(b.data() + 4);
            mHeight = Word(b.data() + 6);
            if (mWidth == 0 || mHeight == 0)
                return "its image has no pixels";
            if (!PictureLimits::Allowed(mWidth, mHeight))
                return "its image is too large (" + std::to_string(mWidth) + " x " + std::to_string(mHeight) + ")";
            if ((b[8] & 0x80) != 0 && !Skip(3 * (2 << (b[8] & 7))))
                return "its data ends before the image";
            uint8_t codeSize = 0;
            if (!Read(&codeSize, 1))
                return {};
            if (codeSize < 2 || codeSize > 8)
                return "its LZW code size " + std::to_string(codeSize) + " is outside 2 to 8";
            return CheckCodes(codeSize);
        }
    }

private:
    bool Read(void* outData, int inSize) { return mStream.read(outData, inSize) == inSize; }
    static unsigned Word(const uint8_t* inData) { return unsigned(inData[0]) | unsigned(inData[1]) << 8; }

    bool Skip(int inSize)
    {
        std::array<uint8_t, 768> skipped{};
        return Read(skipped.data(), inSize);
    }

    // One sub-block (the terminator too); false when the data ends first.
    bool SkipBlock(bool* outTerminator = nullptr)
    {
        uint8_t size = 0;
        if (!Read(&size, 1))
            return false;
        if (outTerminator != nullptr)
            *outTerminator = size == 0;
        return Skip(size);
    }

    // Sub-blocks up to their terminator; false when the data ends first.
    bool SkipBlocks()
    {
        for (bool terminator = false; !terminator;)
            if (!SkipBlock(&terminator))
                return false;
        return true;
    }

    // The next byte of the image's sub-blocks: kEnd at their terminator, kTruncated when the data
    // stops before it.
    static constexpr int kEnd = -1;
    static constexpr int kTruncated = -2;
    int NextByte()
    {
        if (mBlockAt == mBlockSize)
        {
            uint8_t size = 0;
            if (!Read(&size, 1))
                return kTruncated;
            if (size == 0)
                return kEnd;
            if (!Read(mBlock.data(), size))
                return kTruncated;
            mBlockSize = size;
            mBlockAt = 0;
        }
        return mBlock[mBlockAt++];
    }

    std::string CheckCodes(int inMinCodeSize)
    {
        const int clear = 1 << inMinCodeSize;
        const int end = clear + 1;
        const uint64_t pixels = uint64_t(mWidth) * mHeight;
        uint64_t written = 0;
        int codeSize = inMinCodeSize + 1;
        int next = clear + 2;
        int previous = -1; // none: the next code starts the table afresh
        bool started = false;
        uint32_t bits = 0;
        int bitCount = 0;
        std::array<uint32_t, kTableSize> lengths{}; // pixels each code stands for
        for (int colour = 0; colour < clear; ++colour)
            lengths[size_t(colour)] = 1;
        while (written < pixels)
        {
            while (bitCount < codeSize)
            {
                const int byte = NextByte();
                if (byte == kTruncated)
                    return "its data ends inside the image";
                if (byte == kEnd)
                    return {}; // the reader stops at the terminator with the pixels so far
                bits |= uint32_t(byte) << bitCount;
                bitCount += 8;
            }
            const int code = int(bits & ((1u << codeSize) - 1));
            bits >>= codeSize;
            bitCount -= codeSize;
            if (code == clear)
            {
                codeSize = inMinCodeSize + 1;
                next = clear + 2;
                // The reader skips clear codes only before the first pixel.
                if (previous < 0 && started)
                    return "a clear code follows a clear code";
                previous = -1;
                continue;
            }
            if (previous < 0)
            {
                if (code >= clear)
                    return "its first code after a clear is no colour";
                started = true;
                previous = code;
                ++written;
                continue;
            }
            // The reader takes an end code before the last pixel as one more code, and goes on
            // reading codes past the image's data.
            if (code == end)
                return "it ends before its last pixel";
            if (code > next)
                return "a code names a table entry not made yet";
            const uint32_t length = code < next ? lengths[size_t(code)] : lengths[size_t(previous)] + 1;
            written += length;
            if (next < kTableSize)
            {
                lengths[size_t(next)] = lengths[size_t(previous)] + 1;
                ++next;
                if (next == (1 << codeSize) && codeSize < kMaxCodeBits)
                    ++codeSize;
            }
            previous = code;
        }
        return {};
    }

    juce::InputStream& mStream;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    std::array<uint8_t, 256> mBlock{};
    int mBlockSize = 0;
    int mBlockAt = 0;
};
} // namespace

std::string FindGifFault(juce::InputStream& ioStream)
{
    const juce::int64 start = ioStream.getPosition();
    std::string fault = GifWalk(ioStream).Check();
    ioStream.setPosition(start);
    return fault;
}

juce::Image DecodePicture(juce::InputStream& ioStream, const std::string& inWhat)
{
    if (const std::string fault = FindGifFault(ioStream); !fault.empty())
    {
        CLOG_ERROR("gui", "The GIF picture '", inWhat, "' is not shown: ", fault);
        return {};
    }
    return juce::ImageFileFormat::loadFrom(ioStream);
}

juce::Image DecodePictureFile(const juce::File& inFile)
{
    juce::FileInputStream file(inFile);
    if (!file.openedOk())
        return {};
    juce::BufferedInputStream stream(file, 8192);
    return DecodePicture(stream, inFile.getFullPathName().toStdString());
}

juce::Image LoadPictureFile(const juce::File& inFile)
{
    const juce::int64 key = inFile.hashCode64();
    juce::Image image = juce::ImageCache::getFromHashCode(key);
    if (image.isNull())
    {
        image = DecodePictureFile(inFile);
        juce::ImageCache::addImageToCache(image, key);
    }
    return image;
}
} // namespace Corvane::JuceCorvaneLib
