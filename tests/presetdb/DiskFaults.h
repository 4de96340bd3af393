#pragma once

// The faults a user's disk meets, laid over one folder for as long as the object lives: a disk
// that is full, a disk mounted read-only, a folder the user may not write into. What the folder
// held stays readable under each. Needs root (a file system of its own, another user's rights):
// IsInPlace is false otherwise, with why in Problem.

#include "PresetDbTestUtils.h"

#include <boost/filesystem.hpp>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

enum class DiskFaultKind
{
    Full,
    ReadOnly,
    NoPermission
};

// The system's words for the fault, as a refused write names them.
const char* DiskFaultReason(DiskFaultKind kind);
// A name for test output: "Full", "ReadOnly", "NoPermission".
const char* DiskFaultName(DiskFaultKind kind);

class DiskFault
{
public:
    // The folder is made when it is missing. NoPermission leaves root's rights for the whole
    // process (WithoutRootRights over owner, which must hold the folder and every file the test
    // still writes) and takes the write right of the folder and of every folder below it.
    DiskFault(const boost::filesystem::path& folder, DiskFaultKind kind, const boost::filesystem::path& owner);
    ~DiskFault();
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;
    bool IsInPlace() const { return mInPlace; }
    const std::string& Problem() const { return mProblem; }

private:
    bool SetFolderModes(unsigned mode);

    boost::filesystem::path mFolder;
    bool mModesTaken = false;
    // The folder's own content while the fault's disk lies over it.
    boost::filesystem::path mKept;
    std::unique_ptr<SmallFileSystem> mDisk;
    std::unique_ptr<WithoutRootRights> mUser;
    bool mInPlace = false;
    std::string mProblem;
};

} // namespace Corvane::JuceCorvaneLib::Test
