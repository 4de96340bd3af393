#pragma once
// "xml_data_loader": each item of a discrete source parameter has a small data file of
// destination rows and source columns; moving the source reads that item's file and writes
// its 8 x 6 bit matrix (6 bytes) into a data parameter for the engine.
// Threads: message thread (the file is read there, at each change of the source).

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class XMLDataLoader : public IParamAction
{
public:
    static constexpr size_t kMatrixBytes = 6;
    using Matrix = std::array<uint8_t, kMatrixBytes>;

    // Errors throw CException ("[XMLDataLoader] ..."), std::out_of_range from the attachment.
    static std::unique_ptr<XMLDataLoader> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;

    // The matrix a data file describes; false when a "dest" or "src" has no "id" (nothing to
    // write). Pairs outside 8 rows x sources 1..6 are left out. Parse errors throw.
    static bool ReadMatrix(rapidxml::xml_node<char>& inRoot, Matrix& outMatrix);

    const std::vector<std::string>& GetPaths() const { return mPaths; }

private:
    explicit XMLDataLoader(IParamRuleHost& inHost) : mHost(inHost) {}
    void Load(const std::string& inPath);

    IParamRuleHost& mHost;
    uint32_t mSourceId = 0;
    uint32_t mDataId = 0;
    std::vector<std::string> mPaths;
    float mLastSourceValue = -1.0f;
};

} // namespace Corvane::VodizivUdo
