/*
 * Checks the MD5 of streams against known digests, then the comparison of a file on disk with a
 * stream and its stated size, including empty content and a path that is a folder.
 */
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/SoundStore/ContentDigest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

TEST(StoreContentDigest, AFileMatchesAStreamOnlyWithTheSameSizeAndBytes)
{
    std::istringstream empty;
    EXPECT_EQ(ComputeStreamMd5(empty), "d41d8cd98f00b204e9800998ecf8427e");
    std::istringstream abc("abc");
    EXPECT_EQ(ComputeStreamMd5(abc), "900150983cd24fb0d6963f7d28e17f72");

    TempFolder folder;
    const std::string path = folder.File("file");
    std::ofstream(path, std::ios::binary) << "sample content";
    // The second case differs in one letter at equal length; the third has equal bytes but states
    // a size of 13 against the file's 14.
    const struct
    {
        std::string stream;
        uint64_t size;
        bool same;
    } cases[] = {{"sample content", 14, true}, {"sample contenT", 14, false}, {"sample content", 13, false}};
    for (const auto& c : cases)
    {
        std::istringstream in(c.stream);
        EXPECT_EQ(IsSameFileContent(path, in, c.size), c.same) << c.stream << " " << c.size;
    }
    const std::string emptyFile = folder.File("empty");
    std::ofstream(emptyFile).close();
    std::istringstream nothing;
    EXPECT_TRUE(IsSameFileContent(emptyFile, nothing, 0));
    std::istringstream any("x");
    // A folder as the path raises an error instead of counting as a mismatch.
    EXPECT_THROW(IsSameFileContent(folder.Path().string(), any, 1), boost::filesystem::filesystem_error);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
