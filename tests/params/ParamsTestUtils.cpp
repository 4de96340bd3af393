/*
 * Turns parameter text into a loaded descriptor table for a test. LoadMain wraps fragments in a
 * full document under a fresh processor name, then Load writes it to the scratch folder, runs a
 * ContentLoader on it and fetches the table registered under a fresh instrument id. Atomic
 * counters supply the names and ids, so repeated loads in one process do not collide.
 */
#include "ParamsTestUtils.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <cstdio>
#include <unistd.h>
#include <string>

namespace ParamsTest
{
using namespace Corvane::VodizivUdo;

LogCapture::LogCapture()
    : Corvane::Test::LogCapture({"description", "parameters", "internal", "gui", "Preferences ", "timing"}, "params-test-log")
{
}

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> sCounter{0};
    // The process id separates test programs running at once, the counter separates folders within
    // one: the second folder of process 1234 ends in 1234_1.
    mPath = std::string(LUMO_BINARY_DIR) + "/params-scratch/" + std::to_string(::getpid()) + "_" +
            std::to_string(sCounter++);
    std::filesystem::create_directories(mPath);
}

ScratchFolder::~ScratchFolder()
{
    // With an error code, a failed removal is ignored instead of throwing out of the destructor,
    // which would end the program.
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
}

std::string ScratchFolder::Write(const std::string& inName, const std::string& inText) const
{
    const std::string path = mPath + "/" + inName;
    // The name may hold subfolders: for "a/b.xml" this creates "a" first, since opening a stream
    // creates no folders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream closes on return, so the text is flushed before the caller opens the path.
    std::ofstream file(path, std::ios::binary);
    file << inText;
    return path;
}

uint32_t NextInstrumentId()
{
    // Counting starts at 1, which keeps the first ids apart from the 0 of a default LoadResult.
    static std::atomic<uint32_t> sNext{1};
    return sNext++;
}

std::string NextProcessorName()
{
    static std::atomic<int> sNext{0};
    return "Engine" + std::to_string(sNext++);
}

const ParamDescriptor* LoadResult::Find(const std::string& inName) const
{
    if (mTable == nullptr)
        return nullptr;
    const auto index = mTable->FindParamIndexByName(inName);
    return index ? &mTable->GetDescriptor(*index) : nullptr;
}

uint32_t LoadResult::IndexOf(const std::string& inName) const
{
    // A null table and an unknown name both end as an empty optional, which stays distinct from
    // the valid index 0.
    const auto index = mTable != nullptr ? mTable->FindParamIndexByName(inName) : std::nullopt;
    if (!index)
        throw std::runtime_error("no parameter " + inName);
    return *index;
}

std::string MainDocument(const std::string& inProcessor, const std::string& inVst, const std::string& inInternal,
                         const std::string& inRootChildren, const std::string& inRootAttributes)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.2.3\" " + inRootAttributes +
           ">\n<processor instance=\"" + inProcessor + "\" libname=\"LumoProcessor\" libpath=\"/opt/lumo\"/>\n" +
           inRootChildren + "\n<vst>\n" + inVst +
           "\n<param name=\"VST3_CtrlAllSoundsOff\" automatable=\"0\"/>\n"
           "<param name=\"VST3_CtrlAllNotesOff\" automatable=\"0\"/>\n</vst>\n<internal>\n" +
           inInternal + "\n</internal>\n</rootnode>\n";
}

LoadResult Load(const ScratchFolder& inFolder, const std::string& inFileName, const std::string& inText,
                bool inMainInstrument, std::vector<std::string> inControllers)
{
    LoadResult result;
    result.mInstrument = NextInstrumentId();
    result.mPath = inFolder.Write(inFileName, inText);
    ContentLoader loader(result.mInstrument, inMainInstrument, std::move(inControllers));
    result.mCode = loader.LoadOnce(result.mPath, "TestHost");
    // The lookup runs whatever code the loader returned, so the table can be null; Find and
    // IndexOf both allow for that.
    result.mTable = InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(result.mInstrument);
    return result;
}

LoadResult LoadMain(const ScratchFolder& inFolder, const std::string& inVst, const std::string& inInternal,
                    const std::string& inRootChildren, const std::string& inRootAttributes)
{
    // The name is kept here because Load sees only finished text and leaves mProcessor empty.
    const std::string processor = NextProcessorName();
    LoadResult result =
        Load(inFolder, "Main.xml", MainDocument(processor, inVst, inInternal, inRootChildren, inRootAttributes));
    result.mProcessor = processor;
    return result;
}

} // namespace ParamsTest
