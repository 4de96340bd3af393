#pragma once
// Helpers of the parameter tests: a log sink that records every line, scratch folders, and
// loading small parameter documents through the real load sequence.

#include "tests/common/LogCapture.h"
#include "vodizivudo/src/Params/ContentLoader.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"

#include <mutex>
#include <string>
#include <vector>

namespace ParamsTest
{

// Switches logging on for every category the parameter code uses and records the lines.
struct LogCapture : Corvane::Test::LogCapture
{
    LogCapture();
};

// A fresh folder under the build tree, removed at destruction.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string Write(const std::string& inName, const std::string& inText) const;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// Each loaded document needs its own instrument id, path and processor instance name: the
// registries and the once-per-path table live for the whole process.
uint32_t NextInstrumentId();
std::string NextProcessorName();

struct LoadResult
{
    int mCode = 0;
    uint32_t mInstrument = 0;
    std::string mPath;
    std::string mProcessor;
    Corvane::VodizivUdo::ParameterDescriptors* mTable = nullptr;

    const Corvane::VodizivUdo::ParamDescriptor* Find(const std::string& inName) const;
    // Index of a parameter in the table (throws when missing).
    uint32_t IndexOf(const std::string& inName) const;
};

// A main-instrument document: rootnode with the options, one processor node, the constants and
// lists given, the two mandatory VST parameters after the vst content, and the internal content.
std::string MainDocument(const std::string& inProcessor, const std::string& inVst, const std::string& inInternal = "",
                         const std::string& inRootChildren = "", const std::string& inRootAttributes = "");

// Writes the text as <name> in the folder and loads it once.
LoadResult Load(const ScratchFolder& inFolder, const std::string& inFileName, const std::string& inText,
                bool inMainInstrument = true, std::vector<std::string> inControllers = {});
// The same with a document built by MainDocument (the processor name filled in).
LoadResult LoadMain(const ScratchFolder& inFolder, const std::string& inVst, const std::string& inInternal = "",
                    const std::string& inRootChildren = "", const std::string& inRootAttributes = "");

} // namespace ParamsTest
