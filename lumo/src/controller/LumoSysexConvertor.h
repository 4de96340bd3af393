#pragma once
// The product's SysEx convertor: reads dump files of the emulated hardware synthesizer (a single
// patch of 263, 264 or 296 bytes, or a bank of 16, 32 or 64 patches) and converts each patch
// into the normalised parameter values of a preset.
//
// Threads: no lock; one caller at a time (the preset manager's import, on one thread).

#include "jucecorvanelib/src/PresetManager/ISysexConvertor.h"
#include "lumo/src/controller/SysexPatchRecord.h"

#include <string>
#include <vector>

namespace Corvane::Lumo
{

class LumoSysexConvertor : public ISysexConvertor
{
public:
    // Bank sizes in bytes; a bank file lies between kMinimumBankFileSize and kMaximumBankFileSize.
    static constexpr size_t kBank16FileSize = 4224;
    static constexpr size_t kBank32FileSize = 8448;
    static constexpr size_t kBank64FileSize = 18944;
    static constexpr size_t kMinimumBankFileSize = 4208;
    static constexpr size_t kMaximumBankFileSize = 22016;

    LumoSysexConvertor() = default;
    ~LumoSysexConvertor() = default;

    // Throws boost::filesystem::filesystem_error when the path's status cannot be read for another
    // reason than its absence.
    bool Load(const boost::filesystem::path& inPath) override;
    int32_t GetPatchCount() override { return mPatchCount; }
    const std::string& GetPatchName(uint32_t inIndex) override;
    const FloatParams& Convert(uint32_t inIndex) override;
    const StringParams& GetDefaultStringParams(uint32_t inIndex) override;

    // Why the last Load read no patch, or what it left out of a bank; empty when it read the
    // whole file.
    const std::string& GetLastError() const { return mLastError; }

private:
    bool ReadBankFile(const boost::filesystem::path& inPath, uint64_t inFileSize);
    bool ReadSinglePatchFile(const boost::filesystem::path& inPath, uint64_t inFileSize);
    void AppendRecord(const uint8_t* inBytes, size_t inLength);
    bool Fail(const std::string& inReason);
    void AppendLine(const SysexPatchRecord& inRecord, int inLine);

    int32_t mPatchCount = 0;
    std::string mPatchName;
    std::vector<SysexPatchRecord> mRecords;
    FloatParams mConvertedParams;
    StringParams mStringParams;
    std::string mLastError;
};

} // namespace Corvane::Lumo
