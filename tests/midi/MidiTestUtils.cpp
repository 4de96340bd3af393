/*
 * Gives a test an empty folder tree, points the process-wide resources folder at it until the
 * object is destroyed, and reads and writes whole files in binary mode, so line ends stay as they
 * are.
 */
#include "tests/midi/MidiTestUtils.h"

#include "basictools/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Corvane::Test
{

MidiFolders::MidiFolders(const std::string& inName)
    : mRoot(std::string(LUMO_BINARY_DIR) + "/test-midi/" + inName),
      mPreviousResources(Corvane::Resources::GetInstance()->GetResourcesFolder())
{
    // Files left by an earlier run under the same name would otherwise show up in this one.
    std::filesystem::remove_all(mRoot);
    std::filesystem::create_directories(Resources());
    Corvane::Resources::GetInstance()->SetResourcesFolder(Resources());
}

MidiFolders::~MidiFolders()
{
    Corvane::Resources::GetInstance()->SetResourcesFolder(mPreviousResources);
}

void WriteTextFile(const std::string& inPath, const std::string& inText)
{
    // An output stream creates the file but not its missing folders.
    std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << inText;
}

std::string ReadTextFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string MidiDocument(const std::string& inElements)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n" + inElements + "\n</rootnode>\n";
}

} // namespace Corvane::Test
