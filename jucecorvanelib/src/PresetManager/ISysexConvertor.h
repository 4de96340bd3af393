#pragma once
// The product-independent face of a SysEx patch convertor: the preset manager's SysEx import reads
// a dump file through it and turns every patch into a preset.
//
// Threads: one caller at a time (the import runs its calls one after another on one thread); every
// result is a reference to a member that the next call of the same operation overwrites.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Declared only: the includers pass paths by reference, and the library's header is heavy.
namespace boost::filesystem
{
class path;
}

class ISysexConvertor
{
public:
    using FloatParams = std::vector<std::pair<std::string, float>>;
    using StringParams = std::vector<std::pair<std::string, std::string>>;

    // Reads the file and replaces the stored patches; true when at least one patch was read.
    virtual bool Load(const boost::filesystem::path& inPath) = 0;
    virtual int32_t GetPatchCount() = 0;
    // Indexes are not tested: callers pass only indexes below the patch count.
    virtual const std::string& GetPatchName(uint32_t inIndex) = 0;
    // Parameter name and normalised value pairs of the patch.
    virtual const FloatParams& Convert(uint32_t inIndex) { return mFloatParams; }
    virtual const StringParams& GetDefaultStringParams(uint32_t inIndex) { return mStringParams; }

protected:
    // The owner destroys a convertor through its concrete type.
    ~ISysexConvertor() = default;

private:
    FloatParams mFloatParams;
    StringParams mStringParams;
};
